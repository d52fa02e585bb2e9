#pragma once
// What the Open and Save As dialogs do with the user's choice: open several files into
// the test slots, save the selected test under a name, and the preview's record checks.
#include <cstdint>
#include <string>

#include "project/DatiProva.h"

namespace LoadSaveFile {
// -1 while the file dialog is Save As (its panel is the test selector), 0 for Open.
inline int16_t ModoSalvaCome = 0;
} // namespace LoadSaveFile

namespace CommonDialog {

// The test the Save As selector has chosen (1..6).
inline int16_t ProvaSelezionata = 1;

// Element n (1-based) of a list separated by separatore; the last element runs to the
// end; "" when there is none; a list without separator is its own element 1.
std::string EstraiElemento(const std::string& lista, int n, const std::string& separatore);
// Opens each name of the NUL-separated list from cartella into the test slots: the first
// replaces the tests (outside compare mode), the following ones are compared; a file
// that fails leaves the count as it was; no slot beyond the sixth.
void ApriFileMultipli(const std::string& cartella, const std::string& nomi);
// Save As of the selected test under cartella/nome; the test takes the name as its own.
// False when nothing was written: the test's names are then as they were.
bool SalvaConNome(std::string cartella, std::string nome);
// Reads block 1 of a project file into the preview's scratch record. True when it is a
// file of this program whose crank page was completed, i.e. worth a preview. Nothing of
// the loaded tests changes.
bool LeggiAnteprima(const std::string& percorso);

} // namespace CommonDialog
