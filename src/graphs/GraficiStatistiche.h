#pragma once
// Extremes, means and values at an abscissa of a stored curve, in single precision.
#include <cstdint>

#include "graphs/GraficiCurve.h"

namespace Generale {

// Greatest (least) Y of slot s over points inizio..fine (indexes below 1 start at 1),
// with the abscissa of X quantity q where it first occurs.
Grafici::PuntoCurva TrovaMassimoCurva(const Grafici::ArchivioDati& a, int16_t inizio, int16_t fine, int16_t prova,
                                      int16_t curva, int16_t slot, int16_t q);
Grafici::PuntoCurva TrovaMinimoCurva(const Grafici::ArchivioDati& a, int16_t inizio, int16_t fine, int16_t prova,
                                     int16_t curva, int16_t slot, int16_t q);
// Sum of Y over the rounded index range divided by the curve's point count (0 for a
// curve without points).
float CalcolaMediaCurva(const Grafici::ArchivioDati& a, float primo, float ultimo, int16_t prova, int16_t curva,
                        int16_t slot, int16_t q);
// Y at abscissa x: end points matched at the X quantity's rounding, the interior by
// segment; 0 outside. indice is left at the segment used (1 or n at the ends, n when
// nothing matched).
float InterpolaCurva(const Grafici::ArchivioDati& a, float x, int16_t& indice, int16_t prova, int16_t curva,
                     int16_t slot, int16_t q);
// Y at x on the segment from point i to point i + 1.
float InterpolaArrotondato(const Grafici::ArchivioDati& a, float x, int16_t i, int16_t prova, int16_t curva,
                           int16_t slot, int16_t q);
// y1 + (y2 - y1) / (x2 - x1) * (x - x1); y1 when x2 = x1.
float InterpolaLineare(float x1, float y1, float x2, float y2, float x);

} // namespace Generale
