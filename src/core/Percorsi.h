#pragma once
// Start-up paths: the working folder and the path globals of the program folder; the
// folder the file dialogs start in when none has been used.
#include <string>

namespace Generale {

// Makes the program folder (the executable's folder) the working folder, so that
// relative file names resolve there, and sets LoadSaveFile::CartellaProgramma
// (with a trailing separator) and LoadSaveFile::NomeImpostazioni.
void InizializzaPercorsi();

// The user's documents folder (the XDG documents folder), else the home folder: where the
// file dialogs start when no folder has been used, never the program's folder, which may
// not be writable and is no place for a user's tests. No trailing separator.
std::string CartellaDocumenti();
// The folder given, or the documents folder when it is empty.
std::string CartellaOppureDocumenti(const std::string& cartella);

} // namespace Generale
