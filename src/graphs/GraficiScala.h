#pragma once
// Round axes: a start, at most ten divisions and a step of 1, 1.5, 2, 2.5, 3 or 5 times
// a power of ten, from the limits of the curves. Everything in single precision, step by
// step, so the edges of the bands fall where the stored graphs expect them.
#include <cstdint>

namespace Grafici {

// x scaled by powers of ten into 1..10 in magnitude, sign kept (0 and non-finite give 0).
float TrovaMantissa(float x);
// Smallest whole number not below x.
int32_t ArrotondaEccesso(float x);
// Axis start for a minimum: v rounded down to a multiple of half its leading decade.
float TrovaInizioScala(float v);
// A range rounded up by bands.
float ArrotondaIntervallo(float r);
// Number of divisions (at most massimo); range may come back widened.
int16_t TrovaDivisioni(float massimo, float inizio, float& intervallo, float arrotondamento, int16_t divisioniMax);
// Rounds one axis from minimum a, maximum b and rounding multiplier M.
void ArrotondaScala(float a, float b, float arrotondamento, float& inizio, float& passo, int16_t& divisioni);
// An axis that starts at a and ends at b exactly, as a designer typed it: the most
// divisions (at most ten) whose step is round, or, when none is, the count a rounded axis
// of the same range would have.
void ScalaEsatta(float a, float b, float arrotondamento, float& inizio, float& passo, int16_t& divisioni);
// The same with ArrotondamentoX, and with ArrotondamentoY (maximum first).
void ArrotondaScalaX(float minimo, float massimo, float& inizio, float& passo, int16_t& divisioni);
void ArrotondaScalaY(float massimo, float minimo, float& inizio, float& passo, int16_t& divisioni);
// Least and greatest element of v[da..a]; v[da] when a < da.
float TrovaMinimoVettore(const float* v, int da, int a);
float TrovaMassimoVettore(const float* v, int da, int a);

} // namespace Grafici
