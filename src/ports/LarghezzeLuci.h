#pragma once
// Open-width laws of the parametric port outlines and the integration of width over
// open height into the group's open-area law. Each law fills LUCI::LarghezzaAperta of
// group g for steps 0..720 from LUCI::AltezzaAperta, the effective height
// LUCI::AltezzaEffettivaLuci(g) and the port height at BDC LUCI::AltezzaLuci(g), already
// multiplied by the number n of equal ports. A degenerate outline gives width 0.
#include <array>
#include <cstdint>
#include <functional>

#include "ports/Disegno.h"
#include "ports/SagomaLuce.h"

namespace Grafici {

using AltezzeEffettive = std::array<float, 9>;
// The area a port's outline opens between two depths below its top edge (mm, the first
// not below the second), times the number of ports.
using AreaTraProfondita = std::function<double(double, double)>;

// Rectangle of width B with top corner radius R1 and bottom corner radius R2
// (radii and chords taken to whole millimetres).
void CalcolaLarghezzaRettangolare(int16_t g, float B, float R1, float R2, const AltezzeEffettive& altezze, int16_t n);
// Circle whose diameter is the effective height; larghezza is set to that height.
void CalcolaLarghezzaCircolare(int16_t g, float& larghezza, const AltezzeEffettive& altezze, int16_t n);
// An oval of width B: the ellipse of B and the effective height H; the circle law of H when
// B is H, and for B 0 (an oval stored with no width); no width at all for B below 0 (a
// bridge as wide as the port).
void CalcolaLarghezzaOvale(int16_t g, float B, const AltezzeEffettive& altezze, int16_t n);
// The outline of a template as the developed view draws it (its top edge at 0, y down): at
// each open height the width of the outline there (Disegno::LarghezzaContorno).
void CalcolaLarghezzaContorno(int16_t g, const Disegno::Contorno& contorno, int16_t n);
// The same for a port's whole outline (Disegno::SagomaDiLuce: a bridged one less its strip);
// the area it opens between two depths, for the integration.
void CalcolaLarghezzaSagoma(int16_t g, const Disegno::SagomaLuce& sagoma, int16_t n);
AreaTraProfondita AreaSagoma(const Disegno::SagomaLuce& sagoma, int16_t n);
// Trapezoidal integration of the width over the open height into LUCI::AreaLuci of
// group g for steps 0..720, mirrored about BDC (step 1440 - s = step s); with `area` the
// outline's own area between the open heights instead. Group 7 is re-based so that its
// magnitude is the intake's open area near TDC (intake present) and the extended intake's
// near BDC (extension present, re-based at step nint(1440 - 4 x intake timing)).
void IntegraAreaGruppo(int16_t g, bool aspirazionePresente, bool prolungataPresente,
                       const AreaTraProfondita& area = {});

} // namespace Grafici
