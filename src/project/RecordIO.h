#pragma once
// Records go to and come from files through one description per record: a function
// template called with a Platform::BinaryWriter and a const record to write, or with a
// Platform::BinaryReader and a record to read, so both directions share one member list.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/BinaryIO.h"

namespace RecordIO {

// One member of a numeric type.
template <class IO, class T> void Valore(IO& io, T& v) {
  using V = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<V, int16_t>) io.I16(v);
  else if constexpr (std::is_same_v<V, int32_t>) io.I32(v);
  else if constexpr (std::is_same_v<V, float>) io.F32(v);
  else if constexpr (std::is_same_v<V, double>) io.F64(v);
  else static_assert(sizeof(V) == 0, "no file form for this type");
}

// Several members of one type in a row.
template <class IO, class... T> void Valori(IO& io, T&... v) { (Valore(io, v), ...); }

// Elements of an array from element `da` (1 for arrays whose element 0 is not on file).
template <class IO, class A> void Elementi(IO& io, A& a, size_t da = 0) {
  for (size_t i = da; i < a.size(); ++i) Valore(io, a[i]);
}

} // namespace RecordIO
