#pragma once
// Builders of the curve store: the curve of one test for the current graph, the Open
// dialog's travel preview, and one element of the table store.
#include <cstdint>
#include <vector>

#include "core/GeneraleUnita.h"
#include "graphs/GraficiCurve.h"
#include "project/CalcoliCinematica.h"

namespace Grafici {
class BersaglioGrafico;

// Kinematics of the file the Open dialog previews, computed apart from the loaded tests.
inline Calcoli::TabelleCinematica CinematicaAnteprima;

// Colour curve c of test t is built in: the test's colour.
int32_t TrovaColoreCurva(BersaglioGrafico* form, int16_t prova, int16_t curva);
// Speed-interval count of a test's sweep, 0 when the sweep has no usable range
// (no step, or a count outside 1..1440).
int16_t IntervalliRegime(int16_t prova);
// Kinematics table of quantity k (1 piston travel .. 6 swept volume); none for another k.
const std::vector<float>* TabellaCinematica(int k);
// Unit quantity of kinematics quantity k (1..6).
inline constexpr int UnitaCinematica[7] = {0,
                                           Generale::UnitaLunghezza,
                                           Generale::UnitaVelocita,
                                           Generale::UnitaAccelerazione,
                                           Generale::UnitaAccelerazione,
                                           Generale::UnitaAccelerazione,
                                           Generale::UnitaCilindrata};
// The custom ranges a graph takes while the custom scale is on: the range of its Y slot s
// when it was set for that slot in the graph's group, the range of its X quantity q when
// it was set, each only when it runs upward. Any other axis is scaled on the data: a
// range set on another graph, one never set (the defaults the builder fills in), or one
// with its start at or above its end.
bool ScalaYApplicata(int s, int gruppo);
bool ScalaXApplicata(int q);
// Element (test, column) of the table store: kinematics quantity 1..6 over n points.
void CaricaCurvaTabella(int16_t prova, int16_t colonna, int16_t grandezza, int16_t punti);

} // namespace Grafici

namespace Generale {
// Curve of test t for GraficoCorrente / GruppoCorrente into the graph store.
void CalcolaCurve(Grafici::BersaglioGrafico* form, int16_t prova, int16_t curva, int16_t riserva = 0);
// Piston travel over 0..360 degrees of the previewed file (Grafici::CinematicaAnteprima).
void CalcolaCurvaAnteprima(Grafici::BersaglioGrafico* form, int16_t prova, int16_t curva, int16_t riserva = 0);
} // namespace Generale
