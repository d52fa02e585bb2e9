#pragma once
// Number formatting by the picture patterns the program uses ("##0.0##", "0.00", "#" ...).
#include <string>
#include <string_view>

namespace Platform {

// Formats v by a pattern of '#' (optional digit) and '0' (required digit), with an
// optional '.' and a literal prefix/suffix. Rounds half away from zero, always uses '.'
// as the decimal separator whatever the locale. A value that rounds to zero but was
// negative keeps its sign ("-.5" style output for -0.5 with "##.0#").
std::string Format(double v, std::string_view pattern);

} // namespace Platform
