#pragma once
// Open-area laws of every port of a test and the area figures of its port records.
#include <array>
#include <cstdint>

struct DatiLuce;

namespace LUCI {

// Computes every port of test t: width law, bridge correction and integration (or the
// raster measurement for free outlines and the rotary valve), then the mean areas and
// the figures of each record. The caller has loaded t's port working values and run
// Grafici::CalcolaAltezzeLuci(t).
void CalcolaAreeLuci(int16_t t);
// Subtracts a bridge of width Lt with top and bottom corner radii Rt and Rb from the
// open width of group g (steps 0..720).
void CorreggiTraversino(int16_t g, float Lt, float Rt, float Rb);
// Mean areas of every group of test t, the exhaust and transfer opening steps and the
// blowdown means; g picks the record that receives the transfer opening step.
void CalcolaAreeMedie(int16_t t, int16_t g);
// Blowdown window of one test: from the step before the earlier exhaust opens (S) to the
// step before the first transfer opens (T), both quarter-degree steps (720 for a group
// that never opens), and the mean open area of the main (M[1]) and auxiliary (M[2])
// exhausts between them, mm2.
struct ScaricoLibero {
  float PassoScarico = 0;
  float PassoTravasi = 0;
  std::array<float, 3> AreaMedia{};
};
// From test t's stored area law (per quarter degree) and the presence of its port
// groups 1 to 6 (element g > 0: group g present).
ScaricoLibero CalcolaScaricoLibero(int16_t t, const std::array<int16_t, 9>& gruppi);
// The six area figures of record r from group g of test t, and the exhaust area at
// transfer opening in t's main-exhaust record.
void CalcolaParametriLuce(DatiLuce& r, int16_t g, int16_t t);

} // namespace LUCI
