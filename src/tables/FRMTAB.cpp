/*
 * Runs the modal table window for the kind found in Generale::TipoTabella: a grid above a raised
 * panel with the step list, the test list and a print button, and a status line for hints at the
 * foot. Loading fills both lists with signals blocked, restores the step last used for this kind,
 * sizes the window and builds the table for the first visible test. After that, each change of
 * step or test rebuilds the grid. resizeEvent stacks the status line, the panel and the grid from
 * the bottom up. The lists only scroll, and done stores the chosen step for the next opening.
 */
#include "tables/FRMTAB.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "core/App.h"
#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "platform/ChiaviAccesso.h"
#include "platform/ControlliNome.h"
#include "platform/FormsKit.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "project/Titoli.h"
#include "tables/TabellaGrandezze.h"
#include "tables/TabelleStato.h"
#include "tables/TabelleVie.h"

namespace L = LOADTXT2;
using Platform::Twips;

namespace {

// Sizes in twips: the window's least width and height, then the heights of the command panel and
// of the status line.
constexpr int LarghezzaMinima = 5580;
constexpr int AltezzaMinima = 6525;
constexpr int AltezzaComandi = 1485;
constexpr int AltezzaBarra = 360;

// Colours arrive as &HBBGGRR, so the low byte is red: 0x0000FF gives #ff0000.
QString ColoreCss(int32_t c) {
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Lists that only move: Page Up, Page Down, Up and Down; nothing can be typed.
bool TastoAmmesso(int k) {
  return k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Up || k == Qt::Key_Down;
}

// A drop-down list as wide as its longest entry, with room for the item's margins and
// the scroll bar of a long list.
void LarghezzaElenco(QComboBox* c) {
  // Entries are measured with the view's font, since that is the font the popup list draws them
  // in.
  const QFontMetrics fm(c->view()->font());
  int w = 0;
  for (int i = 0; i < c->count(); ++i) w = std::max(w, fm.horizontalAdvance(c->itemText(i)));
  // Two average characters plus 24 pixels leave room for the item's margins.
  w += 2 * fm.averageCharWidth() + 24;
  // A list with more entries than its visible rows shows a scroll bar, so the bar's width is
  // added.
  if (c->count() > c->maxVisibleItems()) w += c->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  c->view()->setMinimumWidth(std::max(w, c->width()));
  // The box itself grows to show its longest entry where the panel leaves room.
  if (QWidget* p = c->parentWidget()) {
    // spazio runs from the box's left edge to 8 pixels short of the panel's right edge. The box
    // grows towards voluto within that room and never shrinks: with spazio 200, w 150, a bar of 16
    // and a width of 100, it becomes 166.
    const int spazio = p->width() - c->x() - 8;
    const int voluto = w + c->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (voluto > c->width()) c->resize(std::min(voluto, std::max(spazio, c->width())), c->height());
  }
}
} // namespace

// tipo_ copies the global kind at construction, so TipoTabella must be set before the window is
// created.
FRMTAB::FRMTAB(QWidget* parent) : QDialog(parent), tipo_(Generale::TipoTabella) {
  setObjectName(QStringLiteral("FRMTAB"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("FRMTAB{background:#c0c0c0}"));
  setMinimumSize(Platform::Pixels(LarghezzaMinima), Platform::Pixels(AltezzaMinima));
  setMouseTracking(true);

  Griglia = Platform::NewControl<Tabelle::GrigliaFlex>(this, "Griglia");
  SSComandi = Platform::NewControl<QFrame>(this, "SSComandi");
  SSComandi->setFrameShape(QFrame::Panel);
  SSComandi->setFrameShadow(QFrame::Raised);
  PicComandi = Platform::NewControl<QWidget>(SSComandi, "PicComandi");
  // PicComandi keeps this fixed size, and resizeEvent centres it in the panel.
  PicComandi->resize(Platform::Twips{0, 0, 5205, 1305}.Pixels().size());
  LblPasso = Platform::NewControlAt<QLabel>(PicComandi, "LblPasso", Twips{0, 60, 1515, 285});
  LblPasso->setStyleSheet(QStringLiteral("color:#ff0000"));
  ComboPasso = Platform::NewControlAt<QComboBox>(PicComandi, "ComboPasso", Twips{1560, 30, 1155, 315});
  ComboPasso->setStyleSheet(QStringLiteral("color:#ff0000"));
  LblSceltaProva = Platform::NewControlAt<QLabel>(PicComandi, "LblSceltaProva", Twips{0, 390, 1545, 285});
  {
    QFont f = LblSceltaProva->font();
    f.setUnderline(true);
    LblSceltaProva->setFont(f);
  }
  ComboProva = Platform::NewControlAt<Platform::ElencoNome>(PicComandi, "ComboProva", Twips{1560, 360, 2685, 315});
  ComboProva->setStyleSheet(QStringLiteral("color:#0000ff"));
  CommandStampa = Platform::NewControlAt<QPushButton>(PicComandi, "CommandStampa", Twips{1890, 900, 1365, 345});
  Toolbar = Platform::NewControl<QLabel>(this, "Toolbar");
  Toolbar->setFrameShape(QFrame::Panel);
  Toolbar->setFrameShadow(QFrame::Sunken);
  Toolbar->setAlignment(Qt::AlignCenter);
  Toolbar->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, false));
  PicLogoKorva = Platform::NewControl<QLabel>(this, "PicLogoKorva");
  PicLogoKorva->hide();

  // The drop-down lists show whole entries, wider than their boxes if need be.
  ComboPasso->view()->setTextElideMode(Qt::ElideNone);
  ComboProva->view()->setTextElideMode(Qt::ElideNone);
  for (QComboBox* c : {ComboPasso, ComboProva}) {
    c->setEditable(false);
    // With the filter installed, the lists take only the keys eventFilter lets through.
    c->installEventFilter(this);
  }
  for (QWidget* w : {static_cast<QWidget*>(Griglia->viewport()), static_cast<QWidget*>(LblPasso),
                     static_cast<QWidget*>(LblSceltaProva), static_cast<QWidget*>(CommandStampa)}) {
    // Mouse tracking sends moves to the filter even with no button held, so each control shows its
    // hint as the pointer passes over it.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  connect(ComboPasso, &QComboBox::currentIndexChanged, this, [this] { ComboPasso_Click(); });
  connect(ComboProva, &QComboBox::currentIndexChanged, this, [this] { ComboProva_Click(); });
  connect(CommandStampa, &QPushButton::clicked, this, [this] { CommandStampa_Click(); });
  // A missing print route disables the button, so its click never reaches an empty function.
  CommandStampa->setEnabled(static_cast<bool>(Tabelle::Vie.Stampa));
  // The captions name their lists: Alt and the caption's key goes to the list.
  LblPasso->setBuddy(ComboPasso);
  LblSceltaProva->setBuddy(ComboProva);

  // The content is built in the constructor, so the window is full before exec shows it.
  Form_Load();
}

void FRMTAB::Form_Load() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // InCaricamento makes ComboProva_Click ignore index changes while the load runs.
  InCaricamento = true;
  RiempiCombo();
  PreparaTabella();
  InCaricamento = false;
  QApplication::restoreOverrideCursor();
}

void FRMTAB::ColoreEtichettaProva(int16_t prova) {
  // The test number is clamped to 1..6 before it indexes the colour table.
  const int32_t c = Grafici::Opzioni.ColoriScale.ColoriProve[size_t(std::clamp<int>(prova, 1, 6))];
  LblSceltaProva->setStyleSheet(QStringLiteral("color:%1").arg(ColoreCss(c)));
}

void FRMTAB::RiempiCombo() {
  const std::vector<int16_t> visibili = Tabelle::ProveVisibili();
  ProveVisibili = static_cast<int16_t>(visibili.size());
  Platform::SetText(CommandStampa, L::Testo(L::Common, 4));
  Platform::SetText(LblSceltaProva, L::Testo(L::Common, 17));
  // With signals blocked, clear and addItem cannot rebuild the table before ProvaTabella and the
  // step are set. The blockers last until this method returns.
  const QSignalBlocker b1(ComboProva), b2(ComboPasso);
  ComboProva->clear();
  // Each entry carries its test number as data, which ComboProva_Click reads back.
  for (int16_t i : visibili) ComboProva->addItem(Platform::ShownText(Generale::NomeProvaMostrato(i)), int(i));
  // With no visible test the test loaded last is the one shown.
  ProvaTabella = visibili.empty() ? std::clamp<int16_t>(Generale::ProvaCorrente, 1, 6) : visibili.front();
  if (!visibili.empty()) ComboProva->setCurrentIndex(0);
  ColoreEtichettaProva(ProvaTabella);
  ComboPasso->clear();
  // The step entries depend on the kind and on how many tests are visible.
  for (const std::string& v : Tabelle::VociPasso(tipo_, ProveVisibili)) ComboPasso->addItem(Platform::FromLatin1(v));
  Platform::SetText(LblPasso, Tabelle::EtichettaPasso(tipo_));
  Platform::ChiaviMancanti(this);
  // The stored step is mapped to an index of this list by kind and visible-test count, and done
  // maps the index back.
  IndicePasso = static_cast<int16_t>(Tabelle::IndiceListaDaMemoria(Tabelle::MemoriaPasso(tipo_), tipo_, ProveVisibili));
  ComboPasso->setCurrentIndex(IndicePasso);
  // Widths are fitted only after filling, because they depend on the entries.
  for (QComboBox* c : {ComboPasso, ComboProva}) LarghezzaElenco(c);
  // The visible-quantities table with several tests hides the test list and its caption. With one
  // test they show but stay disabled.
  if (tipo_ == Generale::TabellaGrandezzeVisualizzate) {
    const bool piu = ProveVisibili > 1;
    ComboProva->setVisible(!piu);
    LblSceltaProva->setVisible(!piu);
    ComboProva->setEnabled(false);
    LblSceltaProva->setEnabled(false);
  } else {
    // For other kinds, the test list can be used only when there is more than one test to choose
    // from.
    ComboProva->setEnabled(ProveVisibili > 1);
    LblSceltaProva->setEnabled(ProveVisibili > 1);
  }
}

void FRMTAB::PreparaTabella() {
  DimensionaFinestra(tipo_);
  CostruisciTabella(ProvaTabella);
}

void FRMTAB::DimensionaFinestra(int16_t tipo) {
  int larghezza = 8080;
  if (tipo == Generale::TabellaGrandezzeVisualizzate)
    larghezza = ProveVisibili >= 2 ? 1500 * (ProveVisibili + 1) + 600 : LarghezzaMinima;
  QWidget* attiva = QApplication::activeWindow();
  // The height is three quarters of the active window's height, or of the screen's available
  // height when no window is active, or of 600 pixels when there is no screen.
  int altezzaAttiva = attiva ? attiva->height() : (screen() ? screen()->availableGeometry().height() : 600);
  const int altezza = altezzaAttiva * 3 / 4;
  const int w = std::max(Platform::Pixels(larghezza), Platform::Pixels(LarghezzaMinima));
  const int h = std::max(altezza, Platform::Pixels(AltezzaMinima));
  setFixedSize(w, h);
  if (attiva) Generale::CentraForm(attiva, this);
  // Centring sets only x, and the top is then placed 600 twips down.
  move(x(), Platform::Pixels(600));
}

void FRMTAB::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int barra = Platform::Pixels(AltezzaBarra), comandi = Platform::Pixels(AltezzaComandi);
  // The layout goes from the bottom: the status line at the foot, the panel above it, and the grid
  // from the top down to 200 twips above the panel, clamped at 0.
  Toolbar->setGeometry(0, height() - barra, width(), barra);
  SSComandi->setGeometry(0, height() - barra - comandi, width(), comandi);
  PicComandi->move((SSComandi->width() - PicComandi->width()) / 2, (SSComandi->height() - PicComandi->height()) / 2);
  Griglia->setGeometry(0, 0, width(), std::max(0, SSComandi->y() - Platform::Pixels(200)));
}

void FRMTAB::CostruisciTabella(int16_t prova) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The step is read from the list's current text, not from IndicePasso.
  Passo = Tabelle::PassoDaTesto(Platform::ToLatin1(ComboPasso->currentText()));
  Tabelle::TabellaCostruita t = Tabelle::CostruisciTabella(tipo_, prova, Passo);
  // The window's title is replaced only when the built table carries one.
  if (t.ConTitolo) Platform::SetText(this, t.Titolo);
  Griglia->Imposta(std::move(t.Griglia));
  ++Costruzioni;
  QApplication::restoreOverrideCursor();
}

void FRMTAB::ComboPasso_Click() {
  // An empty list reports -1, which is stored as 0.
  IndicePasso = static_cast<int16_t>(std::max(0, ComboPasso->currentIndex()));
  CostruisciTabella(ProvaTabella);
}

void FRMTAB::ComboProva_Click() {
  if (InCaricamento) return;
  const int t = ComboProva->currentData().toInt();
  // Numbers outside 1..6 are ignored, and so is reselecting the test already shown, so the table
  // is not rebuilt for nothing.
  if (t < 1 || t > 6 || t == ProvaTabella) return;
  ProvaTabella = static_cast<int16_t>(t);
  ColoreEtichettaProva(ProvaTabella);
  CostruisciTabella(ProvaTabella);
}

Tabelle::IntestazioneStampa FRMTAB::IntestazioneStampa() const {
  Tabelle::IntestazioneStampa t;
  t.Titolo = Platform::UCase(App::ProductName) + ":    " + L::Testo(L::Curve, 3);
  t.ConRigaFile = true;
  // The file of every test the table shows: the shown tests' columns of a table of several,
  // else the test chosen.
  std::vector<int16_t> prove{std::clamp<int16_t>(ProvaTabella, 1, 6)};
  if (tipo_ == Generale::TabellaGrandezzeVisualizzate && ProveVisibili > 1) prove = Tabelle::ProveVisibili();
  // Each test adds one line: Preview text 27, a colon and the test's shown file name.
  for (int16_t p : prove) t.RigheFile.push_back(L::Testo(L::Preview, 27) + ": " + Generale::NomeFileMostrato(p));
  return t;
}

void FRMTAB::CommandStampa_Click() {
  // The print is made for ProvaTabella, the test chosen in the list.
  Tabelle::StampaDaFinestra(this, Griglia->Istantanea(), IntestazioneStampa(), ProvaTabella);
}

void FRMTAB::Suggerimento(QWidget* fuoco, int n) {
  Platform::SetText(Toolbar, L::Testo(L::StatusBar, n));
  // Focus moves to the control under the pointer only when it is enabled and visible.
  if (fuoco && fuoco->isEnabled() && fuoco->isVisible()) fuoco->setFocus();
}

void FRMTAB::mouseMoveEvent(QMouseEvent* e) {
  // Moves over a control that lets them pass arrive here too: only the window's own
  // background shows the window's hint.
  if (!childAt(e->position().toPoint())) Suggerimento(this, 85);
  QDialog::mouseMoveEvent(e);
}

bool FRMTAB::eventFilter(QObject* o, QEvent* e) {
  if ((o == ComboPasso || o == ComboProva) &&
      (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
    const auto* tasto = static_cast<QKeyEvent*>(e);
    const int k = tasto->key();
    // Access keys (Alt+letter) belong to the window.
    if (TastoAmmesso(k) || (tasto->modifiers() & Qt::AltModifier)) return false;
    // Enter, Escape and Tab keep their meaning for the window; every other key is dropped.
    if (k == Qt::Key_Escape || k == Qt::Key_Tab || k == Qt::Key_Backtab) return false;
    // Accepting a ShortcutOverride keeps window shortcuts from taking the key. The KeyPress that
    // follows is then swallowed by returning true.
    e->accept();
    return e->type() == QEvent::KeyPress;
  }
  if (e->type() == QEvent::MouseMove) {
    // Each caption points both its hint and the focus at its list.
    if (o == Griglia->viewport()) Suggerimento(Griglia, 85);
    else if (o == LblPasso) Suggerimento(ComboPasso, 86);
    else if (o == LblSceltaProva) Suggerimento(ComboProva, 87);
    else if (o == CommandStampa) Suggerimento(CommandStampa, 88);
  }
  return QDialog::eventFilter(o, e);
}

void FRMTAB::done(int r) {
  // Every way of closing passes through done, so the step in use is stored for this kind before
  // the window ends.
  Tabelle::MemoriaPasso(tipo_) = Tabelle::MemoriaDaIndiceLista(IndicePasso, tipo_, ProveVisibili);
  QDialog::done(r);
}

void FRMTAB::ChiamaTabella(QWidget* owner, int16_t tipo) {
  // The kind is passed through the global, which the constructor reads.
  Generale::TipoTabella = tipo;
  FRMTAB finestra(owner);
  Generale::CentraForm(owner, &finestra);
  finestra.exec();
}
