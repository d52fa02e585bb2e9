#include "project/ImportaVersionePrecedente.h"

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "project/PathHelpers.h"

namespace LUCI {

int16_t ImportaVersionePrecedente(std::string& cartella, std::string& nome) {
  // Older files cannot be converted yet: they are reported like an unreadable file.
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 24), Platform::vbCritical, UnisciPercorso(cartella, nome));
  return 0;
}

} // namespace LUCI
