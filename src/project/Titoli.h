#pragma once
// Window captions: the product header and the suffix naming the loaded tests.
#include <string>

namespace Generale {

// Caption start shared by every window: company, blank, product, blank, major.minor.
std::string IntestazioneTitolo();
// Full caption: header, three blanks, [Menu] 2, " - [", text, the test suffix, "]".
std::string TitoloFinestra(const std::string& testo);
// text followed by the loaded-test suffix (" - path" or " - n [Common] 34").
std::string TitoloProve(const std::string& testo);

} // namespace Generale
