#pragma once
// Window captions: the product header and the suffix naming the loaded tests.
#include <cstdint>
#include <string>

namespace Generale {

// Caption start shared by every window: company, blank, product, blank, major.minor.
std::string IntestazioneTitolo();
// Full caption: header, three blanks, [Menu] 2, " - [", text, the test suffix, "]".
std::string TitoloFinestra(const std::string& testo);
// text followed by the loaded-test suffix (" - path" or " - n [Common] 34").
std::string TitoloProve(const std::string& testo);
// The name of test t as the windows show it: a test saved under or read from a file whose
// name Latin-1 cannot render keeps only that name's rendering in its record, so while the
// test belongs to that file it is shown under the file's real name (a text for the
// captions' setters, Platform::PathInText); any other test under its record's name.
std::string NomeProvaMostrato(int16_t t);
// The file name of test t (with its extension) as the windows show it, by the same rule.
std::string NomeFileMostrato(int16_t t);
// The test name `nome` of a record read from the file at `percorso`, shortened as
// AbbreviaTesto shortens it to `massimo` characters, by the same rule.
std::string NomeAbbreviatoMostrato(const std::string& percorso, const std::string& nome, int16_t massimo);

} // namespace Generale
