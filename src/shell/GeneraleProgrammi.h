#pragma once
// Starting the companion programs, the manual and the system-information program.
#include <string>

namespace Generale {

// Starts a companion program ("Mordax", "Fenta", "Drel") without waiting for it; when
// it cannot be found or started, the warning naming it. It is found through the
// settings entry of its name (section "Programs" of the program's settings), else by
// its name on PATH (as given, then in lower case).
void LanciaProgramma(const std::string& nome);
// Path of the user manual in the program folder.
std::string PercorsoManuale();
// Opens the manual with the desktop's viewer; tells the user when that fails.
void ApriManuale();
// Starts the system-information program configured in the settings, or says that
// system information is not available.
void AvviaInfoSistema();

} // namespace Generale
