#pragma once
// The unsaved-test rule and the prompt that protects unsaved tests.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Generale {

// The rule the prompt below relies on: every change to a test's data or results (a data
// page stored, an import, simulation results, notes) marks that test unsaved; only
// opening it from or saving it to a file marks it saved. Whoever changes a test calls this.
void SegnaProvaModificata(int16_t prova);

// The unsaved-tests prompt. checkAll -1 examines tests 1..ProvaCorrente, 0 only the
// current one. Returns cancel: -1 when the caller must stop (Cancel, or tests still
// unsaved after Save As), 0 to go on.
int16_t ChiediSalvataggio(int16_t checkAll, const std::string& prompt, int stile);
// The same prompt for the loaded tests whose entry in prove (1..6) is non-zero: the tests
// a command is about to drop.
int16_t ChiediSalvataggioProve(const std::array<int16_t, 7>& prove, const std::string& prompt, int stile);
// Opens the Save As dialog for the prompt; set by the main window.
inline std::function<void()> SalvaComeDaPrompt;

} // namespace Generale
