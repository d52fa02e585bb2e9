#pragma once
// Two-dimensional table with fixed bounds 0..N1-1 and 0..N2-1, laid out with
// the first index running fastest (flat j * N1 + i), as the flat tables are indexed.
#include <array>
#include <cassert>
#include <cstddef>

namespace Platform {

template <typename T, std::size_t N1, std::size_t N2> struct VbArray2 {
  std::array<T, N1 * N2> v{};
  T& operator()(std::size_t i, std::size_t j) {
    assert(i < N1 && j < N2);
    return v[j * N1 + i];
  }
  const T& operator()(std::size_t i, std::size_t j) const {
    assert(i < N1 && j < N2);
    return v[j * N1 + i];
  }
  void Fill(const T& x) { v.fill(x); }
};

} // namespace Platform
