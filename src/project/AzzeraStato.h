#pragma once
// One reset per module that owns state: every module value back to what the program
// starts with. What is read from files or settings at start-up (language texts, units,
// options, the program folder) is configuration, not state, and stays. Avvio gathers
// these resets into the one reset of the program's state.

namespace LUCI {
// Port working values, tables, configuration words and distances, import leftovers.
void AzzeraStato();
} // namespace LUCI

namespace Calcoli {
// Working values of the data groups.
void AzzeraStato();
} // namespace Calcoli

namespace Generale {
// The six test records and the per-test tables, the Open dialog's scratch record and
// the file state (current folder, names, paths of the tests); then the run state.
void AzzeraStato();
// Run state: one empty test, saved, not comparing, nothing loaded, no file of its own,
// no preview open, the graphs drawing on their window.
void AzzeraStatoEsecuzione();
} // namespace Generale
