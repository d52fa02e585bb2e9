#pragma once
// The readers of the files a user can hand the program, each run on one input as the
// program runs it: the project file (with the reload of every loaded test), the older
// project file, the language file, the pipe-end boundary table and the options file.
// The fuzz targets and the corpus replay test share these entries. Each returns an
// empty text when the reader kept its promises, else what it broke: a refused file that
// changed the state, an option out of range, a plain language copy left behind.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// Once per process, before any input: a private program folder and settings folder,
// message boxes answered with their default button, the end of the program caught.
void Prepara();

std::string Progetto(const uint8_t* dati, size_t n);
std::string VersionePrecedente(const uint8_t* dati, size_t n);
std::string Lingua(const uint8_t* dati, size_t n);
std::string TabellaEstremi(const uint8_t* dati, size_t n);
std::string Opzioni(const uint8_t* dati, size_t n);

} // namespace Fuzz
