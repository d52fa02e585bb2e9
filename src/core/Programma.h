#pragma once
// Program-wide names the core services read: where the program lives, the settings
// application name and the version text.
#include <string>

namespace LoadSaveFile {
// Program folder (the executable's folder) with a trailing separator.
inline std::string CartellaProgramma;
// Settings application name: product name followed by ".ini".
inline std::string NomeImpostazioni;
// Major "." minor, left-aligned in 5 characters; printed by the simulation printouts.
inline std::string VersioneProgramma;
} // namespace LoadSaveFile
