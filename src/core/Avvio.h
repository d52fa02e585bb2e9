#pragma once
// Start-up sequence (the splash's work) and shut-down of the program.
#include <cstdint>
#include <functional>
#include <string>

namespace LoadSaveFile {
// "LastDirectory" as read at start-up, with its trailing separator.
inline std::string UltimaCartellaSalvata;
// Major "." minor, left-aligned in 5 characters; printed by the simulation printouts.
inline std::string VersioneProgramma;
} // namespace LoadSaveFile

namespace Generale {
// -1 while the page-layout preview is open.
inline int16_t AnteprimaStampaAperta = 0;
} // namespace Generale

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

// The rule the prompt below relies on: every change to a test's data or results (a data
// page stored, an import, simulation results, notes) marks that test unsaved; only
// opening it from or saving it to a file marks it saved. Whoever changes a test calls this.
void SegnaProvaModificata(int16_t prova);

// The unsaved-tests prompt. checkAll -1 examines tests 1..ProvaCorrente, 0 only the
// current one. Returns cancel: -1 when the caller must stop (Cancel, or tests still
// unsaved after Save As), 0 to go on.
int16_t ChiediSalvataggio(int16_t checkAll, const std::string& prompt, int stile);
// Opens the Save As dialog for the prompt; set by the main window.
inline std::function<void()> SalvaComeDaPrompt;

// Writes the options file, deletes the plain language copy and ends the program.
[[noreturn]] void ChiudiProgramma();

} // namespace Generale
