/*
 * Reads curves from an ArchivioDati through Grafici::Elemento by test and curve number. Channels
 * are 1-based, Y slots 1..6 map to channels 4..9, and every index is clamped into the stored
 * arrays before reading. Estremo scans one Y channel for the best value under a comparison and
 * pairs it with the X value at that point. InterpolaCurva finds the segment containing x and hands
 * it to InterpolaArrotondato, which calls InterpolaLineare.
 */
#include "graphs/GraficiStatistiche.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"
#include "platform/VbVal.h"

namespace Generale {

using Grafici::ArchivioDati;
using Grafici::CanaleCurva;
using Grafici::DatiCurva;
using Grafici::PuntoCurva;

namespace {

const CanaleCurva& Canale(const DatiCurva& e, int k) {
  // An out-of-range k reads the nearest end channel instead of leaving the array.
  return e.Canali[static_cast<size_t>(std::clamp(k, 1, Grafici::NumeroCanali))];
}
const CanaleCurva& CanaleY(const DatiCurva& e, int slot) { return Canale(e, std::clamp(slot, 1, 6) + 3); }
float Valore(const CanaleCurva& c, int i) {
  return c.Valori[static_cast<size_t>(std::clamp(i, 1, Grafici::MassimoPuntiCurva))];
}

template <class Meglio>
PuntoCurva Estremo(const ArchivioDati& a, int inizio, int fine, int prova, int curva, int slot, int q, Meglio meglio) {
  const DatiCurva& e = Grafici::Elemento(a, prova, curva);
  const CanaleCurva& y = CanaleY(e, slot);
  // The range is clipped to 1..MassimoPuntiCurva, and one left empty returns a default PuntoCurva.
  const int primo = std::max(inizio, 1);
  const int ultimo = std::min(fine, Grafici::MassimoPuntiCurva);
  if (ultimo < primo) return PuntoCurva{};
  int posizione = primo;
  float estremo = Valore(y, primo);
  for (int i = primo + 1; i <= ultimo; ++i) {
    const float v = Valore(y, i);
    if (meglio(v, estremo)) {
      estremo = v;
      posizione = i;
    }
  }
  return PuntoCurva{Valore(Canale(e, q), posizione), estremo};
}

} // namespace

PuntoCurva TrovaMassimoCurva(const ArchivioDati& a, int16_t inizio, int16_t fine, int16_t prova, int16_t curva,
                             int16_t slot, int16_t q) {
  return Estremo(a, inizio, fine, prova, curva, slot, q, [](float v, float e) { return v > e; });
}

PuntoCurva TrovaMinimoCurva(const ArchivioDati& a, int16_t inizio, int16_t fine, int16_t prova, int16_t curva,
                            int16_t slot, int16_t q) {
  return Estremo(a, inizio, fine, prova, curva, slot, q, [](float v, float e) { return v < e; });
}

float CalcolaMediaCurva(const ArchivioDati& a, float primo, float ultimo, int16_t prova, int16_t curva, int16_t slot,
                        int16_t) {
  const DatiCurva& e = Grafici::Elemento(a, prova, curva);
  // A curve without points has no mean; 0 keeps the value pages and limits finite.
  if (e.NumeroPunti <= 0) return 0.0f;
  const CanaleCurva& y = CanaleY(e, slot);
  // The rounded endpoints bound the sum, but the divisor is NumeroPunti. Example: with 100 points
  // and a constant 2, summing points 1..50 gives 100 / 100 = 1.
  const int da = std::max(Platform::NInt(primo), 1);
  const int a_ = std::min(Platform::NInt(ultimo), Grafici::MassimoPuntiCurva);
  float somma = 0.0f;
  for (int i = da; i <= a_; ++i) somma = somma + Valore(y, i);
  return somma / static_cast<float>(e.NumeroPunti);
}

float InterpolaLineare(float x1, float y1, float x2, float y2, float x) {
  const float d = x2 - x1;
  if (d == 0.0f) return y1;
  const float pendenza = (y2 - y1) / d;
  const float prodotto = pendenza * (x - x1);
  const float somma = y1 + prodotto;
  return somma;
}

float InterpolaArrotondato(const ArchivioDati& a, float x, int16_t i, int16_t prova, int16_t curva, int16_t slot,
                           int16_t q) {
  const DatiCurva& e = Grafici::Elemento(a, prova, curva);
  const CanaleCurva& cx = Canale(e, q);
  const CanaleCurva& cy = CanaleY(e, slot);
  // Valore clamps at MassimoPuntiCurva, not at NumeroPunti.
  return InterpolaLineare(Valore(cx, i), Valore(cy, i), Valore(cx, i + 1), Valore(cy, i + 1), x);
}

float InterpolaCurva(const ArchivioDati& a, float x, int16_t& indice, int16_t prova, int16_t curva, int16_t slot,
                     int16_t q) {
  const DatiCurva& e = Grafici::Elemento(a, prova, curva);
  const CanaleCurva& cx = Canale(e, q);
  const CanaleCurva& cy = CanaleY(e, slot);
  const int n = std::clamp<int>(e.NumeroPunti, 0, Grafici::MassimoPuntiCurva);
  // A rounding text below 1 would divide by zero; such a channel is compared unrounded.
  double m = Platform::Val(cx.Arrotondamento);
  if (!(m >= 1.0)) m = 1.0;
  // Adds 0.5 and truncates with Fix at 1/m. Example: with a rounding text of 100, X values of
  // 12.344 and 12.3449 both compare as 12.34.
  auto r = [m](float v) { return Platform::Fix(static_cast<double>(v) * m + 0.5) / m; };
  if (n >= 1) {
    const double rx = r(x);
    // The ends are compared rounded, so a reading at the axis start or end lands on the first or
    // last point even when the float X differs slightly. Interior segments use the raw values.
    if (r(Valore(cx, 1)) == rx) {
      indice = 1;
      return Valore(cy, 1);
    }
    if (r(Valore(cx, n)) == rx) {
      indice = static_cast<int16_t>(n);
      return Valore(cy, n);
    }
  }
  // indice follows the segment under test, and fewer than two points skip the loop.
  for (int i = 1; i <= n - 1; ++i) {
    indice = static_cast<int16_t>(i);
    if (Valore(cx, i) <= x && x <= Valore(cx, i + 1))
      return InterpolaArrotondato(a, x, static_cast<int16_t>(i), prova, curva, slot, q);
  }
  indice = static_cast<int16_t>(n);
  return 0.0f;
}

} // namespace Generale
