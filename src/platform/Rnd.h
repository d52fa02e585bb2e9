#pragma once
#include <cstdint>

namespace Platform {

// The program's pseudo-random generator: a 24-bit linear congruential generator
// (x = x * 1140671485 + 12820163 mod 2^24) giving values in [0, 1).
class Rnd {
public:
  explicit Rnd(uint32_t seed = 327680) : x_(seed & 0xFFFFFF) {}
  void Seed(uint32_t seed) { x_ = seed & 0xFFFFFF; }
  float Next();

private:
  uint32_t x_;
};

} // namespace Platform
