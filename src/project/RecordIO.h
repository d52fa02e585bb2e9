#pragma once
// Arrays of record members written and read element by element, from element `da`
// (1 for the arrays whose element 0 is not on file).
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/BinaryIO.h"

namespace RecordIO {

template <size_t N> void ScriviI16(Platform::BinaryWriter& w, const std::array<int16_t, N>& a, size_t da = 0) {
  for (size_t i = da; i < N; ++i) w.I16(a[i]);
}
template <size_t N> void ScriviI32(Platform::BinaryWriter& w, const std::array<int32_t, N>& a, size_t da = 0) {
  for (size_t i = da; i < N; ++i) w.I32(a[i]);
}
template <size_t N> void ScriviF32(Platform::BinaryWriter& w, const std::array<float, N>& a, size_t da = 0) {
  for (size_t i = da; i < N; ++i) w.F32(a[i]);
}
template <size_t N> bool LeggiI16(Platform::BinaryReader& r, std::array<int16_t, N>& a, size_t da = 0) {
  for (size_t i = da; i < N; ++i) r.I16(a[i]);
  return r.Ok();
}
template <size_t N> bool LeggiI32(Platform::BinaryReader& r, std::array<int32_t, N>& a, size_t da = 0) {
  for (size_t i = da; i < N; ++i) r.I32(a[i]);
  return r.Ok();
}
template <size_t N> bool LeggiF32(Platform::BinaryReader& r, std::array<float, N>& a, size_t da = 0) {
  for (size_t i = da; i < N; ++i) r.F32(a[i]);
  return r.Ok();
}

} // namespace RecordIO
