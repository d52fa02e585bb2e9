#pragma once
// File-state globals: program folder, settings name, current folder and file names.
#include <string>

namespace LoadSaveFile {
// Program folder (the executable's folder) with a trailing separator.
inline std::string CartellaProgramma;
// Settings application name: product name followed by ".ini".
inline std::string NomeImpostazioni;
} // namespace LoadSaveFile
