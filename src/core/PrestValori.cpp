/*
 * Float maximum and minimum of two or three values, plus rounding up done as the negated floor of
 * the negated value.
 */
#include "core/PrestValori.h"

#include <cmath>

namespace Prest {

float Massimo2(float a, float b) { return a > b ? a : b; }
float Massimo3(float a, float b, float c) {
  const float m = a > b ? a : b;
  return c > m ? c : m;
}
float Minimo2(float a, float b) { return a < b ? a : b; }
float Minimo3(float a, float b, float c) {
  const float m = a < b ? a : b;
  return c < m ? c : m;
}
// -floor(-2.3) = -(-3) = 3, while -floor(-2.0) = 2, so whole numbers stay as they are.
float ArrotondaEccesso(float x) { return -std::floor(-x); }

} // namespace Prest
