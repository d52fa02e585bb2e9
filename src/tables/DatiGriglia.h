#pragma once
// The cells of a table grid as text, with what the table windows and the printout use of
// a grid: row and column counts, fixed header rows and columns, rows added whole from a
// tab-separated text, cell text colours, column widths in twips and centred columns.
// Pure data: the window shows it through a view, the printout reads a snapshot of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tabelle {

class DatiGriglia {
public:
  // An empty grid of one row and `colonne` columns (at least 1).
  explicit DatiGriglia(int colonne = 2);

  int Rows() const { return static_cast<int>(celle_.size()); }
  int Cols() const { return colonne_; }
  // Fewer rows drop the last ones, more add empty ones.
  void SetRows(int n);
  // Fewer columns drop cells, more add empty ones; widths of new columns 0.
  void SetCols(int n);
  int FixedRows = 0;
  int FixedCols = 0;
  // Background of the fixed cells whose first-row text has a colour of its own (the
  // graph's background, on which the test colours were chosen to read); -1 the grid's own.
  int32_t SfondoColorato = -1;

  // Adds a row whose cells are the tab-separated parts of `testo` (cells beyond the
  // column count are dropped, missing ones empty), before row `indice`, or at the end
  // when indice is -1 or past the last row.
  void AddItem(std::string_view testo, int indice = -1);
  void RemoveItem(int indice);

  const std::string& TextMatrix(int riga, int colonna) const;
  void SetTextMatrix(int riga, int colonna, std::string testo);
  // Text colour of a cell, &HBBGGRR; -1 the grid's own.
  int32_t Colore(int riga, int colonna) const;
  void SetColore(int riga, int colonna, int32_t colore);

  // Width in twips; 0 hides the column.
  int ColWidth(int colonna) const;
  void SetColWidth(int colonna, int twips);
  // Height of a row in twips; 0 the grid's own.
  int RowHeight(int riga) const;
  void SetRowHeight(int riga, int twips);
  // Whether the data cells of a column are centred (fixed cells always are).
  bool Centrata(int colonna) const;
  void SetCentrata(int colonna, bool centrata);

private:
  struct Riga {
    std::vector<std::string> testi;
    std::vector<int32_t> colori;
    int altezza = 0;
  };
  Riga RigaVuota() const;
  bool Dentro(int riga, int colonna) const;
  int colonne_ = 1;
  std::vector<Riga> celle_;
  std::vector<int> larghezze_;
  std::vector<char> centrate_;
};

// A copy of the grid with the current cell and the opposite corner of the selection:
// what the printout prints from.
struct IstantaneaGriglia {
  DatiGriglia Celle;
  int Row = 0, Col = 0;       // the current cell
  int RowSel = 0, ColSel = 0; // the other corner of the selection
};

// The cells of a tab-separated row text.
std::vector<std::string> CelleDiRiga(std::string_view testo);

} // namespace Tabelle
