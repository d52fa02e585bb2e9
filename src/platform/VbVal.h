#pragma once
#include <string_view>

namespace Platform {

// Numeric reading of a text: leading blanks, an optional sign, digits, one '.',
// an optional exponent (E or D, optional sign, digits). Reading stops at the first
// character that does not fit; blanks inside the number are
// skipped. An empty text, "-" or "." give 0.
double Val(std::string_view text);

} // namespace Platform
