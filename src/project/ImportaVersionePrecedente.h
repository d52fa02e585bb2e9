#pragma once
// Import of an older project file into slot Generale::ProvaCorrente.
#include <cstdint>
#include <string>

namespace LUCI {
// -1 when the file was read and converted, 0 when it could not be.
int16_t ImportaVersionePrecedente(std::string& cartella, std::string& nome);
} // namespace LUCI
