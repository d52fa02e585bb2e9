#include "platform/Rounding.h"

#include <cmath>
#include <limits>

namespace Platform {

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  double f = std::floor(x);
  double diff = x - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int32_t NInt(double x) {
  // Inside the int32 range the floor comes from an integer conversion: the raster
  // measurements round millions of coordinates, and the calls of std::floor cost most of
  // that time. The tie rule is RoundHalfEven's.
  if (x > -2147483648.0 && x < 2147483647.0) {
    int64_t f = static_cast<int64_t>(x);
    if (static_cast<double>(f) > x) --f;
    const double diff = x - static_cast<double>(f);
    if (diff > 0.5 || (diff == 0.5 && f % 2 != 0)) ++f;
    return static_cast<int32_t>(f);
  }
  if (std::isnan(x)) return 0;
  double r = RoundHalfEven(x);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

std::optional<int16_t> ToInt16Checked(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  double r = RoundHalfEven(x);
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<int16_t>(r);
}

double RoundDecimals(double x, int decimals) {
  double m = std::pow(10.0, decimals);
  return RoundHalfEven(x * m) / m;
}

} // namespace Platform
