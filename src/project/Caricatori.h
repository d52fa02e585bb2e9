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
// Every port figure of test t (heights, widths, areas, mean areas, blowdown, angle- and
// time-areas) from its stored record, exactly as the reopening of its file computes them:
// the crank kinematics first when its crank page was completed (the specific figures
// divide by the displacement), then the port loaders, heights and areas. Raster areas
// show in the measuring window when one is installed.
void RicalcolaLuci(int16_t t);
// The end of every road that may change data the port figures follow (a page's store, a
// port window closed): when test t's ports were entered (the reopening recomputes them
// only then) and its record is not the one they were last computed from, RicalcolaLuci(t)
// with the raster areas measured off-screen, since the user asked for no measurement.
void AggiornaLuci(int16_t t);
// The port areas of test t (LUCI::CalcolaAreeLuci, after its heights). The calculation
// writes a port's swept height into a window height of 0 ("the swept height"); a swept
// height that is no height (a timing the timing page refuses gives one below 0) is not
// kept as the window: the port keeps none, so that its window follows the timing once the
// timing is corrected.
void CalcolaAreeLuci(int16_t t);
// The intake of test t is not a reed valve (the working flag of the reed group).
void SegnaAspirazioneNonLamellare(int16_t t);
} // namespace Calcoli
