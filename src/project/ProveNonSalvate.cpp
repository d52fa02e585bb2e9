#include "project/ProveNonSalvate.h"

#include "platform/MessageService.h"
#include "project/Prove.h"

namespace Generale {

void SegnaProvaModificata(int16_t prova) {
  if (prova >= 1 && prova <= MassimoProve) ProvaSalvata[static_cast<size_t>(prova)] = 0;
}

namespace {

// Asks while nonSalvate holds: Yes opens Save As, after which the caller stops if it
// still holds.
int16_t Chiedi(const std::function<bool()>& nonSalvate, const std::string& prompt, int stile) {
  if (!nonSalvate()) return 0;
  switch (Platform::MsgBox(prompt, stile)) {
  case Platform::vbCancel:
    return -1;
  case Platform::vbYes:
    if (SalvaComeDaPrompt) SalvaComeDaPrompt();
    // A test still unsaved after the dialog would be lost by the caller: stop it.
    return nonSalvate() ? -1 : 0;
  default:
    return 0;
  }
}

} // namespace

int16_t ChiediSalvataggio(int16_t checkAll, const std::string& prompt, int stile) {
  if (checkAll == -1) {
    std::array<int16_t, 7> tutte{};
    tutte.fill(1);
    return ChiediSalvataggioProve(tutte, prompt, stile);
  }
  return Chiedi(
      [] {
        if (ProvaCorrente < 1 || ProvaCorrente > MassimoProve) return false;
        return ProvaSalvata[static_cast<size_t>(ProvaCorrente)] != -1;
      },
      prompt, stile);
}

int16_t ChiediSalvataggioProve(const std::array<int16_t, 7>& prove, const std::string& prompt, int stile) {
  return Chiedi(
      [&prove] {
        for (int i = 1; i <= ProvaCorrente && i <= MassimoProve; ++i)
          if (prove[static_cast<size_t>(i)] != 0 && ProvaSalvata[static_cast<size_t>(i)] == 0) return true;
        return false;
      },
      prompt, stile);
}

} // namespace Generale
