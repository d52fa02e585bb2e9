#pragma once
// Start-up sequence (the splash's work) and shut-down of the program.
#include <cstdint>
#include <string>

namespace Avvio {

// The start-up work of the splash's second tick, in order, up to (not including)
// showing the main window: paths, language texts, units, options file (written with
// its defaults on the first run), pi, version text and the run-state reset.
void SequenzaAvvio();
// Steps 3 and 4 of the paths: the last project folder under "Mordax".
void LeggiUltimaCartella();
// Version text of the product, "7.0  " style.
std::string TestoVersione();
// One empty test, saved, not comparing, nothing loaded.
void AzzeraStatoEsecuzione();

} // namespace Avvio

namespace Generale {

// Writes the options file, deletes the plain language copy and ends the program.
[[noreturn]] void ChiudiProgramma();

} // namespace Generale
