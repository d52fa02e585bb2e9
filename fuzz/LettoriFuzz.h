#pragma once
// The readers of the files a user can hand the program, each run on one input as the
// program runs it: the project file (opened beside and in place of loaded engines, with
// the reload of every loaded test), the older project file, the language file, the
// pipe-end boundary table and the options file; and the Open dialog's preview, which
// reads every file the user clicks (AnteprimaFuzz.h). The fuzz targets and the corpus
// replay test share these entries. Each returns an empty text when the reader kept its
// promises, else what it broke: a refused file that changed a loaded test, an option out
// of range, a plain language copy left behind.
#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// Before any input: a private program folder, message boxes answered with their default
// button, the end of the program caught, and the pages' checks of a whole test installed
// as the main window installs them. The settings folder is the process's (the fuzz
// target's and the test main's give it one of its own before anything reads a setting:
// the settings keep the folder they first found).
void Prepara();
// The folder Prepara made goes, with the engines loaded from it (a test's end; a fuzz
// target's folder goes when it ends).
void Termina();
// The private program folder (no trailing separator) and a file written there.
std::string Cartella();
void Scrivi(const std::string& nome, const uint8_t* dati, size_t n);

// What a refused file must leave as it was: each loaded test and the slot after them as
// the project file holds it (record, performance points, port distances), every slot's
// path and saved flag, the current folder and file name, and the current test.
struct StatoCaricato {
  std::array<QByteArray, 7> prove;
  std::array<std::string, 7> percorsi;
  std::array<int16_t, 7> salvata{};
  std::string cartella, nome;
  int16_t corrente = 0;
  static StatoCaricato Attuale();
  // What differs from another state, for the finding's message; empty when nothing.
  std::string Differenza(const StatoCaricato& prima) const;
};

// The reference engines loaded as a user has them: the piston-port engine opened in test 1
// and the reed-valve engine compared beside it in test 2, the first with unsaved changes.
// Loaded once per process (again when a reset took them away); Ripristina puts them back
// after an input that was taken.
const StatoCaricato& MotoriCaricati();
void Ripristina();

std::string Progetto(const uint8_t* dati, size_t n);
std::string VersionePrecedente(const uint8_t* dati, size_t n);
std::string Lingua(const uint8_t* dati, size_t n);
std::string TabellaEstremi(const uint8_t* dati, size_t n);
std::string Opzioni(const uint8_t* dati, size_t n);

} // namespace Fuzz
