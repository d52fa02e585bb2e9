#pragma once
// Start-up sequence (the splash's work) and shut-down of the program.
#include <cstdint>
#include <string>

namespace Avvio {

// The start-up work of the splash's second tick, in order, up to (not including)
// showing the main window: paths, language texts, units, options file (written with
// its defaults on the first run), pi, version text and the run-state reset.
void SequenzaAvvio();
// Reads the options file; a first run, or a file that was not read, takes the first-run
// defaults (and writes them).
void LeggiOpzioniAvvio();
// Steps 3 and 4 of the paths: the last project folder under "Mordax".
void LeggiUltimaCartella();
// Has a settings folder that cannot be written reported once per session, with a
// message naming the folder; the program goes on without the settings.
void InstallaAvvisoImpostazioni();
// Version text of the product, "7.0  " style.
std::string TestoVersione();

// What the one reset of the program's state leaves.
enum class Azzeramento {
  Completo,      // every module that owns state as the program starts
  NuovoProgetto, // the New command: see AzzeraStatoProgramma
};
// The one reset of the program's state: start-up, New and every test's set-up call it.
// Completo puts every module that owns state (Prest, LUCI, Calcoli, the Generale
// records and tables, the run and file state, Grafici, the outline editor, the tables)
// back to what the program starts with, and every unit choice to its internal unit
// (start-up then reads the user's). NuovoProgetto empties the test records as New always has (the area figures of
// the port records, the reed frequency and the program-wide port distances stay until
// recomputed, so a project saved after New holds what it always held), then resets the
// run state. A module that gains state adds its reset here.
void AzzeraStatoProgramma(Azzeramento modo = Azzeramento::Completo);

} // namespace Avvio

namespace Generale {

// Writes the options file, deletes the plain language copy and ends the program.
[[noreturn]] void ChiudiProgramma();

} // namespace Generale
