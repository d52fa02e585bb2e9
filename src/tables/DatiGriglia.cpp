/*
 * Keeps a grid's cells as rows of texts and colours, plus a width and a centring flag for each
 * column, and bounds-checks every access. Reads outside the grid give an empty string, colour -1
 * or size 0, and writes outside it change nothing. Every row is made by RigaVuota, so each row's
 * vectors match the column count, and SetCols resizes them in every row together with the
 * per-column vectors. Rows added from text are split on tabs by CelleDiRiga.
 */
#include "tables/DatiGriglia.h"

#include <algorithm>

namespace Tabelle {

namespace {
// A static empty string lets TextMatrix return a reference even for a cell outside the grid.
const std::string vuoto;
}

std::vector<std::string> CelleDiRiga(std::string_view testo) {
  std::vector<std::string> celle;
  size_t inizio = 0;
  for (;;) {
    const size_t tab = testo.find('\t', inizio);
    // The text is split at every tab and empty parts are kept: "a\t\tb" gives "a", "", "b". An
    // empty text gives one empty cell, so the result is never empty.
    celle.emplace_back(testo.substr(inizio, tab == std::string_view::npos ? std::string_view::npos : tab - inizio));
    if (tab == std::string_view::npos) break;
    inizio = tab + 1;
  }
  return celle;
}

DatiGriglia::DatiGriglia(int colonne) {
  // At least one column is kept, so every row has a cell.
  colonne_ = std::max(1, colonne);
  larghezze_.assign(static_cast<size_t>(colonne_), 0);
  centrate_.assign(static_cast<size_t>(colonne_), 0);
  // A new grid starts with one empty row.
  celle_.push_back(RigaVuota());
}

DatiGriglia::Riga DatiGriglia::RigaVuota() const {
  Riga r;
  r.testi.resize(static_cast<size_t>(colonne_));
  // Colours start at -1, which means the grid's own colour.
  r.colori.assign(static_cast<size_t>(colonne_), -1);
  return r;
}

bool DatiGriglia::Dentro(int riga, int colonna) const {
  return riga >= 0 && riga < Rows() && colonna >= 0 && colonna < colonne_;
}

void DatiGriglia::SetRows(int n) {
  n = std::max(0, n);
  // n is clamped to 0 first, so a negative count empties the grid.
  if (n < Rows()) celle_.resize(static_cast<size_t>(n));
  while (Rows() < n) celle_.push_back(RigaVuota());
}

// Resizing keeps the existing cells, so after shrinking and growing back, the dropped cells return
// empty with colour -1.
void DatiGriglia::SetCols(int n) {
  colonne_ = std::max(1, n);
  for (Riga& r : celle_) {
    r.testi.resize(static_cast<size_t>(colonne_));
    r.colori.resize(static_cast<size_t>(colonne_), -1);
  }
  larghezze_.resize(static_cast<size_t>(colonne_), 0);
  centrate_.resize(static_cast<size_t>(colonne_), 0);
}

void DatiGriglia::AddItem(std::string_view testo, int indice) {
  Riga r = RigaVuota();
  std::vector<std::string> celle = CelleDiRiga(testo);
  // Only as many cells are copied as both sides have. With 3 columns, "a\tb\tc\td" keeps a, b and
  // c, while "a" leaves the other two cells empty.
  for (size_t c = 0; c < celle.size() && c < r.testi.size(); ++c) r.testi[c] = std::move(celle[c]);
  // Any index outside 0..Rows()-1 appends the row, not only -1.
  if (indice < 0 || indice >= Rows()) celle_.push_back(std::move(r));
  else celle_.insert(celle_.begin() + indice, std::move(r));
}

void DatiGriglia::RemoveItem(int indice) {
  if (indice >= 0 && indice < Rows()) celle_.erase(celle_.begin() + indice);
}

const std::string& DatiGriglia::TextMatrix(int riga, int colonna) const {
  return Dentro(riga, colonna) ? celle_[size_t(riga)].testi[size_t(colonna)] : vuoto;
}

void DatiGriglia::SetTextMatrix(int riga, int colonna, std::string testo) {
  if (Dentro(riga, colonna)) celle_[size_t(riga)].testi[size_t(colonna)] = std::move(testo);
}

int32_t DatiGriglia::Colore(int riga, int colonna) const {
  return Dentro(riga, colonna) ? celle_[size_t(riga)].colori[size_t(colonna)] : -1;
}

void DatiGriglia::SetColore(int riga, int colonna, int32_t colore) {
  if (Dentro(riga, colonna)) celle_[size_t(riga)].colori[size_t(colonna)] = colore;
}

int DatiGriglia::ColWidth(int colonna) const {
  return colonna >= 0 && colonna < colonne_ ? larghezze_[size_t(colonna)] : 0;
}

void DatiGriglia::SetColWidth(int colonna, int twips) {
  // A negative width becomes 0, which hides the column.
  if (colonna >= 0 && colonna < colonne_) larghezze_[size_t(colonna)] = std::max(0, twips);
}

int DatiGriglia::RowHeight(int riga) const { return riga >= 0 && riga < Rows() ? celle_[size_t(riga)].altezza : 0; }

void DatiGriglia::SetRowHeight(int riga, int twips) {
  if (riga >= 0 && riga < Rows()) celle_[size_t(riga)].altezza = std::max(0, twips);
}

bool DatiGriglia::Centrata(int colonna) const {
  return colonna >= 0 && colonna < colonne_ && centrate_[size_t(colonna)] != 0;
}

void DatiGriglia::SetCentrata(int colonna, bool centrata) {
  if (colonna >= 0 && colonna < colonne_) centrate_[size_t(colonna)] = centrata ? 1 : 0;
}

} // namespace Tabelle
