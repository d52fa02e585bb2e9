#pragma once
#include <cstdint>
#include <optional>

namespace Platform {

// Rounding to the nearest integer with a half going to the even integer
// (600.5 -> 600, 601.5 -> 602). Never use std::round where the program says "rounded".
double RoundHalfEven(double x);
// RoundHalfEven as a 32-bit integer, clamped to the int32 range (NaN gives 0).
int32_t NInt(double x);
// Floor (Int).
double Int(double x);
// Truncation toward zero (Fix).
double Fix(double x);
// Half-to-even rounding into a 16-bit integer; nullopt when out of range or NaN.
std::optional<int16_t> ToInt16Checked(double x);
// Rounds x to the given number of decimals, half to even on the scaled value.
double RoundDecimals(double x, int decimals);

// 16-bit Booleans: -1 true, 0 false.
constexpr int16_t VbTrue = -1;
constexpr int16_t VbFalse = 0;
constexpr int16_t VbBool(bool b) { return b ? VbTrue : VbFalse; }

// 24-bit colours are &HBBGGRR: red in the low byte.
constexpr int32_t RGB(int r, int g, int b) { return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16); }
constexpr int ColorRed(int32_t c) { return c & 255; }
constexpr int ColorGreen(int32_t c) { return (c >> 8) & 255; }
constexpr int ColorBlue(int32_t c) { return (c >> 16) & 255; }

} // namespace Platform
