#pragma once
// Four lanes of single precision (GCC/Clang vector extension, no intrinsics): the pipes'
// interior step and the petal's points work on four neighbours at once, the same arithmetic
// lane by lane as the one-value form.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Prest {

using Quattro = float __attribute__((vector_size(16)));
// Lane masks (all bits set where a comparison holds), and four whole numbers.
using QuattroInteri = std::int32_t __attribute__((vector_size(16)));

inline Quattro Carica(const float* p) {
  Quattro v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Scrivi(float* p, Quattro v) { std::memcpy(p, &v, sizeof v); }

// |x| by clearing the sign bit, as std::fabs does (also for -0): one operation where a
// comparison and a choice take three or four.
inline float Modulo(float x) { return std::fabs(x); }
inline Quattro Modulo(Quattro x) {
  QuattroInteri b;
  std::memcpy(&b, &x, sizeof b);
  b &= 0x7fffffff;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// Whether any lane, or every lane, of a mask is set.
inline bool Qualcuna(QuattroInteri m) {
  std::uint64_t a[2];
  std::memcpy(a, &m, sizeof a);
  return (a[0] | a[1]) != 0;
}
inline bool Tutte(QuattroInteri m) {
  std::uint64_t a[2];
  std::memcpy(a, &m, sizeof a);
  return (a[0] & a[1]) == ~std::uint64_t{0};
}

} // namespace Prest
