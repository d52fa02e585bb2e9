#include "project/ProveNonSalvate.h"

#include "platform/MessageService.h"
#include "project/Prove.h"

namespace Generale {

void SegnaProvaModificata(int16_t prova) {
  if (prova >= 1 && prova <= MassimoProve) ProvaSalvata[static_cast<size_t>(prova)] = 0;
}

int16_t ChiediSalvataggio(int16_t checkAll, const std::string& prompt, int stile) {
  auto nonSalvate = [checkAll] {
    if (checkAll == -1) {
      for (int i = 1; i <= ProvaCorrente && i <= MassimoProve; ++i)
        if (ProvaSalvata[static_cast<size_t>(i)] == 0) return true;
      return false;
    }
    if (ProvaCorrente < 1 || ProvaCorrente > MassimoProve) return false;
    return ProvaSalvata[static_cast<size_t>(ProvaCorrente)] != -1;
  };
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

} // namespace Generale
