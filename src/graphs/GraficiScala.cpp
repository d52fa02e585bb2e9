/*
 * Builds rounded axis scales in float arithmetic. ArrotondaScala takes its start from
 * TrovaInizioScala and rounds the range up with ArrotondaIntervallo. It then lets TrovaDivisioni
 * pick a division count whose step has a round mantissa, widening the range when needed. Finally
 * it drops divisions that lie wholly past the maximum. ScalaEsatta keeps the typed limits and only
 * searches for a count, and the X and Y wrappers feed in the global rounding multipliers.
 */
#include "graphs/GraficiScala.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphs/GraficiCurve.h"

namespace Grafici {

namespace {

// floor, so negatives go toward minus infinity: IntF(-1.5) is -2.
float IntF(float x) { return std::floor(x); }

} // namespace

float TrovaMantissa(float x) {
  if (!std::isfinite(x)) return 0.0f;
  while (std::fabs(x) > 10.0f) x = x / 10.0f;
  if (x == 0.0f) return x;
  while (std::fabs(x) < 1.0f) {
    x = x * 10.0f;
    if (std::fabs(x) > 10.0f) return TrovaMantissa(x); // cannot happen for finite x; kept safe
  }
  return x;
}

int32_t ArrotondaEccesso(float x) {
  // Ceiling as minus the floor of minus x, in double so the int32 limits compare exactly. NaN
  // fails both tests and gives the minimum.
  const double v = -std::floor(-static_cast<double>(x));
  if (!(v >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(v <= std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

float TrovaInizioScala(float v) {
  const float m = TrovaMantissa(v);
  if (m == 0.0f) return 0.0f;
  const float f = m - IntF(m);
  float c;
  // Example: 345 has mantissa 3.45 with fraction below 0.5, so c is floor(3.95) = 3 and the start
  // is 3 * 345 / 3.45 = 300. For 370, m 3.7 gives c 3.5 and a start of 350. For -345, c is -3.5,
  // giving -350.
  if (m > 0.0f) c = f < 0.5f ? IntF(m + 0.5f) : IntF(m) + 0.5f;
  else c = f < 0.5f ? static_cast<float>(ArrotondaEccesso(m - 0.5f)) : static_cast<float>(ArrotondaEccesso(m)) - 0.5f;
  const float prodotto = c * v;
  return prodotto / m;
}

float ArrotondaIntervallo(float r) {
  // One band: whole multiples of u above, or half steps when the fraction allows.
  auto banda = [r](float u, bool mezzi) {
    // Example: r 2340 gives q 2.34, whose fraction is at most 0.5, so the result is 2500. r 2700
    // gives 3000. From 5000 upward there are no halves, so 6200 becomes 7000. Below 20 the range
    // is rounded up to a whole number, and a negative or NaN range gives 0.
    const float q = r / u;
    const float f = q - IntF(q);
    if (mezzi && f <= 0.5f) return (IntF(q) + 0.5f) * u;
    return static_cast<float>(ArrotondaEccesso(q)) * u;
  };
  if (!(r >= 0.0f)) return 0.0f;
  if (r >= 5000.0f) return banda(1000.0f, false);
  if (r >= 2000.0f) return banda(1000.0f, true);
  if (r >= 500.0f) return banda(100.0f, false);
  if (r >= 200.0f) return banda(100.0f, true);
  if (r >= 50.0f) return banda(10.0f, false);
  if (r >= 20.0f) return banda(10.0f, true);
  return static_cast<float>(ArrotondaEccesso(r));
}

int16_t TrovaDivisioni(float b, float inizio, float& intervallo, float arrotondamento, int16_t divisioniMax) {
  const int N = divisioniMax;
  // A range near zero or non-finite, or a maximum below 1, returns the maximum count unchanged.
  if (intervallo <= 0.001f || !std::isfinite(intervallo) || N < 1) return divisioniMax;
  int n = N;
  bool accettato = false;
  bool allargato = false;
  float k = 1.0f;
  // Every pass either accepts or moves n; the bound only guards against values that
  // never settle (it is far above what any finite range needs).
  for (int giri = 0; !accettato && giri < 1000; ++giri) {
    const float d = intervallo / static_cast<float>(n);
    const float m = TrovaMantissa(d);
    k = m != 0.0f ? d / m : 1.0f;
    const float nf = static_cast<float>(n);
    // A round mantissa is accepted as it is. A mantissa just under a round value widens the range
    // so the step becomes that value times k, the power of ten. Otherwise the next pass tries one
    // division fewer. Example: 47 falls from 10 divisions to 2, where step 23.5 has mantissa 2.35,
    // and the range becomes 50.
    if (m == 1.0f || m == 1.5f || m == 2.0f || m == 2.5f || m == 3.0f || m == 5.0f || m == 10.0f) {
      accettato = true;
    } else if (m >= 4.75f && m <= 5.0f) {
      intervallo = k * 5.0f * nf;
      accettato = true;
    } else if (m >= 2.75f && m <= 3.0f) {
      intervallo = k * 3.0f * nf;
      accettato = true;
    } else if (m >= 2.25f && m <= 2.5f) {
      intervallo = k * 2.5f * nf;
      accettato = true;
    } else if (m >= 1.75f && m <= 2.0f) {
      intervallo = 2.0f * k * nf;
      accettato = true;
    } else if (m >= 1.25f && m <= 1.5f) {
      intervallo = k * 1.5f * nf;
      accettato = true;
    } else {
      --n;
    }
    // When every count down to zero has failed, the loop restarts at N with allargato set. From
    // then on the mantissa is rounded up to the next half or whole value instead of being tested.
    if (allargato) {
      const float fm = m - IntF(m);
      const float w = fm <= 0.5f ? IntF(m) + 0.5f : static_cast<float>(ArrotondaEccesso(m));
      intervallo = static_cast<float>(n) * k * w;
      accettato = true;
    } else if (n == 0) {
      allargato = true;
      n = N;
    }
    if (accettato) {
      // t is the span from start to maximum, rounded at the multiplier. If the range falls short
      // of it, the pass is undone: from N one division is removed, otherwise the range is scaled
      // by (n + 1) / n and n grows by one.
      const float t = IntF((b - inizio) * arrotondamento + 0.5f) / arrotondamento;
      if (t > intervallo) {
        accettato = false;
        allargato = false;
        if (n == N) {
          --n;
        } else {
          intervallo = intervallo * static_cast<float>(n + 1) / static_cast<float>(n);
          ++n;
        }
      }
    }
    if (n < 1) n = 1; // a widened pass that lost its last count keeps one division
  }
  const float q = intervallo / k / static_cast<float>(n);
  while (n <= N / 2 && q == IntF(q)) n *= 2;
  return static_cast<int16_t>(n);
}

void ArrotondaScala(float a, float b, float arrotondamento, float& inizio, float& passo, int16_t& divisioni) {
  if (!(arrotondamento >= 1.0f)) arrotondamento = 1.0f;
  inizio = TrovaInizioScala(a);
  float intervallo = ArrotondaIntervallo(b - a);
  int n = TrovaDivisioni(b, inizio, intervallo, arrotondamento, 10);
  passo = intervallo / static_cast<float>(n);
  while (n > 1 && static_cast<float>(n) * passo + inizio - b > passo) --n;
  divisioni = static_cast<int16_t>(n);
}

void ScalaEsatta(float a, float b, float arrotondamento, float& inizio, float& passo, int16_t& divisioni) {
  inizio = a;
  const float intervallo = b - a;
  // An empty, inverted or non-finite range falls back to a rounded axis.
  if (!(intervallo > 0.0f) || !std::isfinite(intervallo)) {
    ArrotondaScala(a, b, arrotondamento, inizio, passo, divisioni);
    return;
  }
  // Round steps, 4 among them (0..360 in nine divisions of 40).
  static constexpr float tonde[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 10.0f};
  for (int n = 10; n >= 2; --n) {
    // The 1e-4 relative tolerance absorbs the float error of the division.
    const float m = std::fabs(TrovaMantissa(intervallo / static_cast<float>(n)));
    for (float t : tonde)
      if (std::fabs(m - t) <= 1e-4f * t) {
        divisioni = static_cast<int16_t>(n);
        passo = intervallo / static_cast<float>(n);
        return;
      }
  }
  float inizioTondo = 0, passoTondo = 0;
  int16_t n = 10;
  ArrotondaScala(a, b, arrotondamento, inizioTondo, passoTondo, n);
  // Only the count is taken from the rounded axis; start and step stay tied to a and b.
  divisioni = std::clamp<int16_t>(n, 1, 10);
  passo = intervallo / static_cast<float>(divisioni);
}

void ArrotondaScalaX(float minimo, float massimo, float& inizio, float& passo, int16_t& divisioni) {
  ArrotondaScala(minimo, massimo, static_cast<float>(ArrotondamentoX), inizio, passo, divisioni);
}

void ArrotondaScalaY(float massimo, float minimo, float& inizio, float& passo, int16_t& divisioni) {
  // Y callers pass the maximum first, so the order is swapped back here.
  ArrotondaScala(minimo, massimo, static_cast<float>(ArrotondamentoY), inizio, passo, divisioni);
}

float TrovaMinimoVettore(const float* v, int da, int a) {
  // Bounds are inclusive and unchecked; the caller keeps da..a inside v.
  float r = v[da];
  for (int i = da + 1; i <= a; ++i)
    if (v[i] < r) r = v[i];
  return r;
}

float TrovaMassimoVettore(const float* v, int da, int a) {
  float r = v[da];
  for (int i = da + 1; i <= a; ++i)
    if (v[i] > r) r = v[i];
  return r;
}

} // namespace Grafici
