#pragma once
// File-state globals: program folder, settings name, current folder and file names.
#include <array>
#include <string>

namespace LoadSaveFile {
// Program folder (the executable's folder) with a trailing separator.
inline std::string CartellaProgramma;
// Settings application name: product name followed by ".ini".
inline std::string NomeImpostazioni;
// Folder last used for a project file (without a trailing separator) and its file name.
inline std::string CartellaCorrente;
inline std::string NomeFileCorrente;
// Full path of the file of each test slot 1..6 (slot 0 unused). Save writes a test back
// to this path, so whatever moves a test to another slot moves its path with it.
inline std::array<std::string, 7> PercorsoProva;
} // namespace LoadSaveFile
