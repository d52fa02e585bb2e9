#pragma once
// Start-up paths: the working folder and the path globals of the program folder.

namespace Generale {

// Makes the program folder (the executable's folder) the working folder, so that
// relative file names resolve there, and sets LoadSaveFile::CartellaProgramma
// (with a trailing separator) and LoadSaveFile::NomeImpostazioni.
void InizializzaPercorsi();

} // namespace Generale
