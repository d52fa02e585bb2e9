#pragma once
// Piston travel per quarter degree, open height of every port group, port heights at
// BDC and default port widths of a test.
#include <array>
#include <cstdint>
#include <functional>

namespace Grafici {

// Group counts, opening angles, piston travel, open heights, port heights at BDC, the
// records' swept heights and Generale::AltezzaLuciAngolo of test t, then the default
// widths. Reads the crank and port working values loaded for t (Calcoli::CaricaDatiLuci).
// A crank that cannot turn (stroke or rod not above 0, rod shorter than half the
// stroke) gives travel and heights 0.
void CalcolaAltezzeLuci(int16_t t);
// Gives every port record of test t whose width is exactly 0 a width from the bore.
void ImpostaLarghezzeLuci(int16_t t);
// Integrates group g of the test being computed (LUCI::ProvaCalcolo) into its area law
// and publishes it into the per-test tables of that test: its widths, or with `area` the
// area its outline opens between two depths.
void IntegraAreaLuce(int16_t g, const std::function<double(double, double)>& area = {});

// Piston travel from TDC (mm) at crank angle a (degrees) for stroke S and rod L.
float CorsaPistone(float S, float L, float a);
// The travel at every quarter-degree step 0..1440; all 0 for a crank that cannot turn.
void TabellaCorsaPistone(float S, float L, std::array<float, 1441>& corsa);

} // namespace Grafici
