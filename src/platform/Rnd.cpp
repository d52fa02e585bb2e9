/*
 * Steps the 24-bit state and scales it into [0, 1).
 */
#include "platform/Rnd.h"

namespace Platform {

float Rnd::Next() {
  // Wrapping mod 2^32 leaves the masked low 24 bits exact.
  x_ = (x_ * 1140671485u + 12820163u) & 0xFFFFFFu;
  return static_cast<float>(x_) / 16777216.0f;
}

} // namespace Platform
