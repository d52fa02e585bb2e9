#include "tables/GrigliaFlex.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>

#include "platform/FormsKit.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace Tabelle {

namespace {
// Lines a test's name may take in a column's header: more would leave the grid too few rows.
constexpr int MassimoRigheNome = 5;
} // namespace

void ModelloGriglia::Imposta(DatiGriglia dati) {
  beginResetModel();
  dati_ = std::move(dati);
  intestazioni_.clear();
  endResetModel();
}

void ModelloGriglia::ImpostaIntestazioni(std::vector<QString> testi, const QFont& font) {
  intestazioni_ = std::move(testi);
  fontIntestazioni_ = font;
  if (dati_.Cols() > 0) emit headerDataChanged(Qt::Horizontal, 0, dati_.Cols() - 1);
}

QStringList RigheNomeIntestazione(const QFontMetrics& fm, const QString& nome, int larghezza, int massimo) {
  larghezza = std::max(1, larghezza);
  massimo = std::max(1, massimo);
  const QStringList parole = nome.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList righe;
  QString riga;
  qsizetype i = 0;
  for (; i < parole.size(); ++i) {
    const QString prova = riga.isEmpty() ? parole[i] : riga + QLatin1Char(' ') + parole[i];
    if (fm.horizontalAdvance(prova) <= larghezza) {
      riga = prova;
      continue;
    }
    if (!riga.isEmpty()) {
      righe << riga;
      riga.clear();
      if (righe.size() == massimo) break;
      --i; // the word starts the next line
      continue;
    }
    // A word wider than the column on a line of its own: cut in its middle, so that both
    // ends show (names of one test's variants differ at their ends).
    righe << fm.elidedText(parole[i], Qt::ElideMiddle, larghezza);
    if (righe.size() == massimo) {
      ++i;
      break;
    }
  }
  if (!riga.isEmpty() && righe.size() < massimo) righe << riga;
  // What did not find room shortens the last line.
  if (i < parole.size() && !righe.isEmpty()) {
    QString ultima = righe.takeLast();
    for (qsizetype k = i; k < parole.size(); ++k) ultima += QLatin1Char(' ') + parole[k];
    QString corta = fm.elidedText(ultima, Qt::ElideMiddle, larghezza);
    if (corta == ultima) corta = fm.elidedText(ultima + QStringLiteral(" \u2026"), Qt::ElideRight, larghezza);
    righe << corta;
  }
  if (righe.isEmpty()) righe << QString();
  return righe;
}

int ModelloGriglia::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, dati_.Rows() - dati_.FixedRows);
}

int ModelloGriglia::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : dati_.Cols(); }

QVariant ModelloGriglia::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = index.row() + dati_.FixedRows, c = index.column();
  switch (role) {
  case Qt::DisplayRole:
    return Platform::ShownText(dati_.TextMatrix(r, c));
  case Qt::TextAlignmentRole:
    return int(dati_.Centrata(c) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  case Qt::ForegroundRole:
    if (const int32_t col = dati_.Colore(r, c); col >= 0) return QBrush(Platform::RuntimeColor(col));
    return {};
  default:
    return {};
  }
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed cells are labels: shown, never selected.
  if (index.column() < dati_.FixedCols) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant ModelloGriglia::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  switch (role) {
  case Qt::DisplayRole: {
    if (section >= 0 && size_t(section) < intestazioni_.size()) return intestazioni_[size_t(section)];
    QStringList righe;
    for (int r = 0; r < dati_.FixedRows; ++r) righe << Platform::ShownText(dati_.TextMatrix(r, section));
    return righe.join(QLatin1Char('\n'));
  }
  case Qt::TextAlignmentRole:
    // Long names wrap inside their narrow columns.
    return int(Qt::AlignCenter | Qt::TextWordWrap);
  case Qt::FontRole:
    // The header draws on its viewport, whose font a style sheet of the window may leave at
    // the application's: the lines must be drawn in the font they were broken for.
    if (!intestazioni_.empty()) return fontIntestazioni_;
    return {};
  case Qt::ForegroundRole:
    if (dati_.FixedRows > 0)
      if (const int32_t col = dati_.Colore(0, section); col >= 0) return QBrush(Platform::RuntimeColor(col));
    return {};
  case Qt::BackgroundRole:
    if (dati_.FixedRows > 0 && dati_.SfondoColorato >= 0 && dati_.Colore(0, section) >= 0)
      return QBrush(Platform::RuntimeColor(dati_.SfondoColorato));
    return {};
  default:
    return {};
  }
}

GrigliaFlex::GrigliaFlex(QWidget* parent)
    : QTableView(parent), modello_(new ModelloGriglia(this)), fissa_(new QTableView(this)) {
  setModel(modello_);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  // By pixels, so a cell scrolled under the fixed columns comes out exactly.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(Platform::Pixels(240) + 2);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  setWordWrap(false);
  // The arrows move from cell to cell; Tab leaves the grid for the window's next control.
  setTabKeyNavigation(false);
  horizontalHeader()->setTextElideMode(Qt::ElideNone);
  // Plain figures under bold headers.
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25));
  horizontalHeader()->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));

  // The fixed columns: the same model in a view over the grid's left edge that follows
  // the grid's rows and never scrolls sideways.
  fissa_->setObjectName("GrigliaFissa");
  fissa_->setModel(modello_);
  fissa_->setFocusPolicy(Qt::NoFocus);
  fissa_->setSelectionMode(QAbstractItemView::NoSelection);
  fissa_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fissa_->verticalHeader()->hide();
  fissa_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  fissa_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  fissa_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  fissa_->horizontalHeader()->setHighlightSections(false);
  fissa_->horizontalHeader()->setSectionsClickable(false);
  fissa_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
  fissa_->horizontalHeader()->setFont(horizontalHeader()->font());
  fissa_->setFont(font());
  fissa_->setWordWrap(false);
  fissa_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fissa_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fissa_->setVerticalScrollMode(verticalScrollMode());
  fissa_->setFrameShape(QFrame::NoFrame);
  // Fixed cells in the grey of the header, as the grid control drew them.
  QPalette tavolozza = fissa_->palette();
  tavolozza.setColor(QPalette::Base, tavolozza.color(QPalette::Button));
  fissa_->setPalette(tavolozza);
  fissa_->viewport()->setPalette(tavolozza);
  fissa_->hide();
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fissa_->verticalScrollBar(), &QAbstractSlider::setValue);
  connect(fissa_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
}

void GrigliaFlex::keyPressEvent(QKeyEvent* e) {
  // Tab and Shift+Tab reach here only with Ctrl held (the widget moves the focus for the
  // others); Ctrl+Tab leaves the grid too.
  if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
    const bool avanti = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
    if (QWidget::focusNextPrevChild(avanti)) {
      e->accept();
      return;
    }
  }
  QTableView::keyPressEvent(e);
}

int GrigliaFlex::LarghezzaFissa() const {
  int w = 0;
  for (int c = 0; c < std::min(Dati().FixedCols, Dati().Cols()); ++c)
    if (!isColumnHidden(c)) w += columnWidth(c);
  return w;
}

void GrigliaFlex::PosizionaFissa() {
  const int w = LarghezzaFissa();
  fissa_->setVisible(w > 0);
  if (w == 0) return;
  fissa_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  fissa_->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
  fissa_->setGeometry(frameWidth(), frameWidth(), w,
                      viewport()->height() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0));
  fissa_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GrigliaFlex::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  PosizionaFissa();
}

void GrigliaFlex::updateGeometries() {
  QTableView::updateGeometries();
  PosizionaFissa();
}

// The cursor never enters the fixed columns; scrollTo brings the cell out from under them.
QModelIndex GrigliaFlex::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) {
  QModelIndex i = QTableView::moveCursor(azione, modificatori);
  if (i.isValid() && i.column() < Dati().FixedCols) {
    const int c = std::min(Dati().FixedCols, Dati().Cols() - 1);
    i = modello_->index(i.row(), c);
  }
  return i;
}

void GrigliaFlex::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (index.column() >= Dati().FixedCols) QTableView::scrollTo(index, hint);
  // A cell the scroll left under the fixed columns comes out from under them.
  if (index.isValid() && index.column() >= Dati().FixedCols) {
    const int x = visualRect(index).left();
    if (x < LarghezzaFissa()) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (LarghezzaFissa() - x));
  }
}

void GrigliaFlex::Imposta(DatiGriglia dati) {
  modello_->Imposta(std::move(dati));
  const DatiGriglia& d = Dati();
  for (int c = 0; c < d.Cols(); ++c) {
    const int w = d.ColWidth(c);
    setColumnHidden(c, w == 0);
    if (w > 0) setColumnWidth(c, Platform::Pixels(w));
  }
  // The header holds the fixed rows: the names above, broken into lines here, as narrow
  // as the style's margins and frame leave them, so that the style draws them as they are;
  // the unit below them, on a line of its own. A name too long for its lines is cut
  // short, so the unit line always shows under it. The header is as high as the most
  // lines a column has; the first row may ask for more height of its own.
  const QFontMetrics fm(horizontalHeader()->font());
  const int margine = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
  std::vector<QString> testi(size_t(std::max(0, d.Cols())));
  qsizetype righeTesto = 1;
  for (int c = 0; c < d.Cols(); ++c) {
    if (d.ColWidth(c) == 0) continue;
    const int larghezza = std::max(1, Platform::Pixels(d.ColWidth(c)) - 4 * margine - 8);
    QStringList righe;
    for (int r = 0; r < d.FixedRows; ++r) {
      const QString t = Platform::ShownText(d.TextMatrix(r, c));
      if (r + 1 < d.FixedRows) righe << RigheNomeIntestazione(fm, t, larghezza, MassimoRigheNome);
      else righe << fm.elidedText(t, Qt::ElideRight, larghezza);
    }
    righeTesto = std::max(righeTesto, righe.size());
    testi[size_t(c)] = righe.join(QLatin1Char('\n'));
  }
  modello_->ImpostaIntestazioni(std::move(testi), horizontalHeader()->font());
  const int righe = std::max(1, d.FixedRows);
  const int riga0 = d.RowHeight(0) > 0 ? Platform::Pixels(d.RowHeight(0)) : 0;
  // Room beyond the lines for the style's margins and the section's frame.
  const int bordi = std::max(8, 2 * margine + 6);
  const int altezza =
      std::max({int(righeTesto) * fm.lineSpacing(), riga0 + (righe - 1) * fm.height(), righe * fm.height()}) + bordi;
  horizontalHeader()->setFixedHeight(d.FixedRows > 0 ? altezza : 0);
  horizontalHeader()->setVisible(d.FixedRows > 0);
  for (int c = 0; c < d.Cols(); ++c) {
    const bool fissa = c < d.FixedCols && d.ColWidth(c) > 0;
    fissa_->setColumnHidden(c, !fissa);
    if (fissa) fissa_->setColumnWidth(c, columnWidth(c));
  }
  PosizionaFissa();
  if (modello_->rowCount() > 0 && d.Cols() > 0) {
    const int c = std::min(d.FixedCols, d.Cols() - 1);
    setCurrentIndex(modello_->index(0, c));
  }
}

GrigliaFlex::Angoli GrigliaFlex::Selezione() const {
  const int fr = Dati().FixedRows;
  Angoli a;
  const QModelIndex cur = currentIndex();
  a.row = a.rowSel = (cur.isValid() ? cur.row() : 0) + fr;
  a.col = a.colSel = cur.isValid() ? cur.column() : 0;
  const QItemSelection sel = selectionModel() ? selectionModel()->selection() : QItemSelection();
  if (sel.size() != 1 || !cur.isValid()) return a;
  const QItemSelectionRange& r = sel.first();
  if (r.top() == r.bottom() && r.left() == r.right()) return a;
  // The current index is the corner the drag ended on; the other corner is the anchor.
  a.rowSel = a.row;
  a.colSel = a.col;
  a.row = (cur.row() == r.top() ? r.bottom() : r.top()) + fr;
  a.col = cur.column() == r.left() ? r.right() : r.left();
  return a;
}

int GrigliaFlex::Row() const { return Selezione().row; }
int GrigliaFlex::Col() const { return Selezione().col; }
int GrigliaFlex::RowSel() const { return Selezione().rowSel; }
int GrigliaFlex::ColSel() const { return Selezione().colSel; }

void GrigliaFlex::Seleziona(int row, int col, int rowSel, int colSel) {
  const int fr = Dati().FixedRows;
  const QModelIndex a = modello_->index(row - fr, col), b = modello_->index(rowSel - fr, colSel);
  if (!a.isValid() || !b.isValid()) return;
  // The current index is left on the far corner, as a drag leaves it.
  selectionModel()->setCurrentIndex(b, QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
}

IstantaneaGriglia GrigliaFlex::Istantanea() const {
  IstantaneaGriglia g{Dati()};
  const Angoli a = Selezione();
  g.Row = a.row;
  g.Col = a.col;
  g.RowSel = a.rowSel;
  g.ColSel = a.colSel;
  return g;
}

} // namespace Tabelle
