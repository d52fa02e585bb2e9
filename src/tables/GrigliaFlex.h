#pragma once
// The grid of the table windows: a table view over the cells of a DatiGriglia, with the
// fixed header rows frozen as the view's header, the fixed columns frozen at the left in
// a view laid over the grid (it scrolls with the rows only; its cells are not selectable),
// hidden columns of width 0, widths in twips and the current cell and selection as the
// printout reads them.
#include <QAbstractTableModel>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QTableView>
#include <vector>

#include "tables/DatiGriglia.h"

namespace Tabelle {

class ModelloGriglia : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit ModelloGriglia(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  const DatiGriglia& Dati() const { return dati_; }
  // Replaces every cell at once (one reset of the view).
  void Imposta(DatiGriglia dati);
  // The header's text of each column as the grid lays it out (its lines broken where they
  // are drawn) and the font they were laid out in, which the header then draws them in;
  // without them a column's header is its fixed rows' texts, one a line.
  void ImpostaIntestazioni(std::vector<QString> testi, const QFont& font);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  DatiGriglia dati_;
  std::vector<QString> intestazioni_;
  QFont fontIntestazioni_;
};

// The lines a header name is drawn in, none wider than `larghezza` pixels in `fm`: broken
// at its blanks, a word too wide cut in its middle with an ellipsis, and at most `massimo`
// lines, the last cut in its middle where the name goes on, so that its end shows.
QStringList RigheNomeIntestazione(const QFontMetrics& fm, const QString& nome, int larghezza, int massimo);

class GrigliaFlex : public QTableView {
  Q_OBJECT
public:
  explicit GrigliaFlex(QWidget* parent = nullptr);

  const DatiGriglia& Dati() const { return modello_->Dati(); }
  // New content: cells, widths, header; the current cell goes back to the first data cell.
  void Imposta(DatiGriglia dati);

  int Rows() const { return Dati().Rows(); }
  int Cols() const { return Dati().Cols(); }
  // The current cell (the anchor of a dragged block) and the other corner, in grid rows
  // and columns (the header rows count).
  int Row() const;
  int Col() const;
  int RowSel() const;
  int ColSel() const;
  // Selects the block from (row, col) to (rowSel, colSel), (row, col) being the current cell.
  void Seleziona(int row, int col, int rowSel, int colSel);
  IstantaneaGriglia Istantanea() const;
  // The view over the fixed columns ("GrigliaFissa").
  QTableView* Fissa() const { return fissa_; }

protected:
  void resizeEvent(QResizeEvent* e) override;
  // Tab, Shift+Tab and Ctrl+Tab leave the grid for the window's next or previous control,
  // as in any dialog; the arrows move the cell.
  void keyPressEvent(QKeyEvent* e) override;
  QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void updateGeometries() override;

private:
  // Width in pixels of the fixed columns that are shown.
  int LarghezzaFissa() const;
  void PosizionaFissa();
  struct Angoli {
    int row = 0, col = 0, rowSel = 0, colSel = 0;
  };
  Angoli Selezione() const;
  ModelloGriglia* modello_;
  QTableView* fissa_;
};

} // namespace Tabelle
