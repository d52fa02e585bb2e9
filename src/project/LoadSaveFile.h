#pragma once
// File-state globals: current folder and file names, the path of each test slot.
#include <array>
#include <cstdint>
#include <string>

#include "core/Programma.h"

namespace LoadSaveFile {
// Folder last used for a project file (without a trailing separator) and its file name.
inline std::string CartellaCorrente;
inline std::string NomeFileCorrente;
// "LastDirectory" as read at start-up, with its trailing separator.
inline std::string UltimaCartellaSalvata;
// Full path of the file of each test slot 1..6 (slot 0 unused). Save writes a test back
// to this path, so whatever moves a test to another slot moves its path with it.
inline std::array<std::string, 7> PercorsoProva;
// The file name (the file system's bytes, no folder) an imported test takes until it is
// saved: the older file's own name with the current extension. Its record's fields hold
// only that name's Latin-1 rendering, which names no file; this is the name the windows
// show and the Save dialog proposes. Empty for every other test; it moves with its slot.
inline std::array<std::string, 7> NomeImportato;
// How many times each test slot 1..6 has been written to a file in this run: a window that
// marks a record for a while tells by it whether its marks went into a file meanwhile.
inline std::array<uint32_t, 7> ScrittureProva{};
} // namespace LoadSaveFile
