#pragma once
// The calls from the project code into the group loaders, kinematics and port
// calculations, kept in one place.
#include <cstdint>

enum class GruppoRicarica { Manovellismo, Luci, Lamelle, Alimentazione, Combustione, Scarico, Simulazione };

namespace LoadSaveFile {
// Reloads group g of test t after a project file was opened (loader plus the
// recalculations that depend on it).
void RicaricaGruppo(GruppoRicarica g, int16_t t);
} // namespace LoadSaveFile

namespace Calcoli {
// The group loaders run for an emptied test slot t, in the order crank, port timing,
// reeds, intake, combustion, exhaust, simulation.
void CaricaProvaAzzerata(int16_t t);
// Every port figure of test t (heights, widths, areas and what is built on them) from its
// stored record, exactly as the reopening of its file computes them: the one
// recomputation that every road changing data the port figures follow ends in.
void RicalcolaLuci(int16_t t);
// The port areas of test t (LUCI::CalcolaAreeLuci, after its heights). The calculation
// writes a port's swept height into a window height of 0 ("the swept height"); a swept
// height that is no height (a timing the timing page refuses gives one below 0) is not
// kept as the window: the port keeps none, so that its window follows the timing once the
// timing is corrected.
void CalcolaAreeLuci(int16_t t);
// The intake of test t is not a reed valve (the working flag of the reed group).
void SegnaAspirazioneNonLamellare(int16_t t);
} // namespace Calcoli
