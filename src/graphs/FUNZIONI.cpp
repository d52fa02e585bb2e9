/*
 * Backs the graph options dialog, whose pages are the values at the markers (maxima, minima,
 * means), the X quantity, the X and Y ranges, the units, hiding and closing tests, the tests' data
 * and notes, and the colours. The constructor builds every control once on nine hidden panels,
 * then Prepara picks a page: it fills it, shows its panel, fixes the dialog's size in twips,
 * centres it and sets the language texts. The pages read and write the shared options (Opzioni),
 * the loaded tests (Generale::Prove, Generale::ProvaCorrente) and the curve archive. When a graph
 * window is open, changes redraw it, and the value pages draw markers on its plot that done()
 * clears. ChiamaFunzioni opens one modal dialog per call and discards it on return.
 */
#include "graphs/FUNZIONI.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/CasellaNumerica.h"
#include "core/FiltroNumerico.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "core/Testo.h"
#include "graphs/CURVE.h"
#include "graphs/GraficiCurve.h"
#include "graphs/GraficiFinestra.h"
#include "platform/ControlliNome.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/Titoli.h"

using namespace Grafici;

namespace {

const std::string& Txt(const LOADTXT2::Sezione& s, int n) { return LOADTXT2::Testo(s, n); }
// Qc and DaQc convert between the packed int32 colour and QColor through the platform's channel
// accessors, so a colour goes there and back unchanged.
QColor Qc(int32_t c) { return QColor(Platform::ColorRed(c), Platform::ColorGreen(c), Platform::ColorBlue(c)); }
int32_t DaQc(const QColor& c) { return Platform::RGB(c.red(), c.green(), c.blue()); }
std::string Num(int i) { return std::to_string(i); }

// The ground of the value pages' cells.
constexpr int32_t ColoreCelleValori = 0xFFC0C0;

// Without setAutoFillBackground a child widget does not paint its palette's Window colour, and the
// ground would not show.
void Sfondo(QWidget* w, int32_t c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qc(c));
  w->setAutoFillBackground(true);
  w->setPalette(p);
}
// Three colour roles are set so that one call colours labels (WindowText), push buttons
// (ButtonText) and check or edit boxes (Text) alike.
void ColoreTesto(QWidget* w, int32_t c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Qc(c));
  p.setColor(QPalette::ButtonText, Qc(c));
  p.setColor(QPalette::Text, Qc(c));
  w->setPalette(p);
}

// Looks among the top-level widgets by object name and takes only a visible one, so null means
// there is no main window to centre on or to own the dialog.
QWidget* FinestraPrincipale() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("FRMMENU") && w->isVisible()) return w;
  return nullptr;
}

// The first visible graph window, or null when none is open; every caller handles null, so the
// dialog also works with no graph window.
CURVE* FinestraGraficiAperta() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<CURVE*>(w); c && c->isVisible()) return c;
  return nullptr;
}

// A button that stays pressed, in the look of the tests' selector buttons.
QString StileTest(int32_t colore) {
  // The colour passed in is the only thing that varies: checked buttons get a darker inset ground,
  // and disabled ones grey text whatever the test's colour.
  return QStringLiteral("QPushButton{background:#c0c0c0;color:%1;border:2px outset #e0e0e0}"
                        "QPushButton:checked{background:#a8a8a8;border:2px inset #808080}"
                        "QPushButton:disabled{color:#808080}")
      .arg(Qc(colore).name());
}

// Dimensiona subtracts these from the outer size a page asks for, to get the client area that
// setFixedSize takes.
constexpr double BordoOrizzontale = 120, BordoVerticale = 390; // the frame of a fixed dialog, twips

} // namespace

// ---- construction ----------------------------------------------------------------------

FUNZIONI::FUNZIONI(CURVE* grafico, QWidget* parent) : QDialog(parent), grafico_(grafico) {
  setObjectName("FUNZIONI");
  // A fixed-size dialog with only a title and a close button: each page sets its own size through
  // Dimensiona.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25));
  // Nine panels, indexed 1 to 9 with slot 0 unused, all start hidden, and Prepara shows the one
  // that suits the page.
  for (int i = 1; i <= 9; ++i) {
    QWidget* p = Platform::NewArrayControl<QWidget>(this, "PicFunzioni", i);
    p->setAutoFillBackground(true);
    p->hide();
    PicFunzioni[static_cast<size_t>(i)] = p;
  }
  // Only these panels get a fixed grey ground here; the hide and close pages' panels are painted
  // with the graph background in RigheProve.
  Sfondo(PicFunzioni[1], 0xC0C0C0);
  Sfondo(PicFunzioni[3], 0xC0C0C0);
  Sfondo(PicFunzioni[4], 0xC0C0C0);
  Sfondo(PicFunzioni[8], 0xC0C0C0);
  // Hints go to the graph window's status bar, or to the main window's without it.
  suggerimenti_ = new Generale::SuggerimentiStato(this, grafico_ ? grafico_->Pannello : nullptr);
  CostruisciValori();
  CostruisciAsseEScala();
  CostruisciUnita();
  CostruisciProve();
  CostruisciDati();
  CostruisciColori();
  // Hints come last because they attach to controls that the Costruisci steps create; run earlier,
  // they would reach pointers not yet set.
  Suggerimenti();
}

// Two rows of six boxed cells, X values above and Y values below, one column per test at 855
// twips; for example test 3's cells start at 2490 + 2 × 855 = 4200 twips.
void FUNZIONI::CostruisciValori() {
  QWidget* p = PicFunzioni[1];
  LblTitle = Platform::NewControlAt<QLabel>(p, "LblTitle", {0, 0, 3000, 255});
  LblTitle->setAlignment(Qt::AlignCenter);
  LblTitle->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  LblGrdX = Platform::NewControlAt<QLabel>(p, "LblGrdX", {90, 360, 2415, 255});
  LblGrdY = Platform::NewControlAt<QLabel>(p, "LblGrdY", {90, 600, 2415, 255});
  const QFont grassetto = Platform::RuntimeFont("MS Sans Serif", 8.25, true);
  for (int i = 1; i <= 6; ++i) {
    for (int riga = 0; riga < 2; ++riga) {
      QLabel* l = Platform::NewArrayControl<QLabel>(p, riga == 0 ? "LblValueX" : "LblValueY", i);
      Platform::PlaceTwips(l, {2490 + 855 * (i - 1), riga == 0 ? 360 : 600, 855, 255});
      l->setAlignment(Qt::AlignCenter);
      l->setFont(grassetto);
      l->setFrameShape(QFrame::Box);
      Sfondo(l, ColoreCelleValori);
      (riga == 0 ? LblValueX : LblValueY)[static_cast<size_t>(i)] = l;
    }
  }
}

void FUNZIONI::CostruisciAsseEScala() {
  QWidget* p = PicFunzioni[2];
  const QFont grande = Platform::RuntimeFont("MS Sans Serif", 12, true);
  const int top[3] = {1200, 720, 210};
  const char* testi[3] = {"Angolo camma [\xB0]", "Angolo Durata [\xB0]", "Angolo di manovella [\xB0]"};
  // Option i stands for X quantity i + 1 (see CmdOkGrandezzaAsseX_Click). The tops run in reverse,
  // so option 2 sits highest.
  for (int i = 0; i < 3; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(p, "OptAsseX", i);
    Platform::PlaceTwips(o, {240, top[i], 3885, 375});
    o->setFont(grande);
    ColoreTesto(o, 0x0000FF);
    Platform::SetText(o, testi[i]);
    OptAsseX[static_cast<size_t>(i)] = o;
  }
  CmdOkGrandezzaAsseX = Platform::NewControlAt<QPushButton>(p, "CmdOkGrandezzaAsseX", {3030, 1620, 1215, 375});
  Platform::SetText(CmdOkGrandezzaAsseX, "&OK");
  connect(CmdOkGrandezzaAsseX, &QPushButton::clicked, this, &FUNZIONI::CmdOkGrandezzaAsseX_Click);

  QWidget* s = PicFunzioni[3];
  const QFont medio = Platform::RuntimeFont("MS Sans Serif", 9.75, true);
  // Two captions, one for each end of the range. The label to box mapping depends on the page
  // shown (see the hints).
  for (int i = 0; i < 2; ++i) {
    QLabel* l = Platform::NewArrayControl<QLabel>(s, "LblGestioneRange", i);
    Platform::PlaceTwips(l, {90, i == 0 ? 180 : 630, 2685, 255});
    l->setFont(medio);
    ColoreTesto(l, 0x0000FF);
    LblGestioneRange[static_cast<size_t>(i)] = l;
  }
  // Boxes 0 and 1 hold the X minimum and maximum, boxes 2 and 3 the Y ones. Even boxes go on the
  // upper line and odd boxes on the lower one, and MostraScala hides the pair that the page does
  // not use, so both pairs share two positions.
  for (int i = 0; i < 4; ++i) {
    QLineEdit* t = Platform::NewArrayControl<QLineEdit>(s, "TxtGestioneRange", i);
    Platform::PlaceTwips(t, {2790, i % 2 == 0 ? 150 : 630, 915, 315});
    t->setTextMargins(0, 0, 0, 0);
    t->setStyleSheet("QLineEdit{padding:0px 1px;}"); // the longest axis ends fit the box
    TxtGestioneRange[static_cast<size_t>(i)] = t;
    // Typing and deleting keep the box within what the axis allows.
    new Generale::FiltroNumerico(t, [this, i] {
      // The rule is built again on every edit from the texts of all four boxes, so each box's
      // bounds and decimals come from LimitiCasellaScala given the whole range as it now stands.
      const LimitiCasella l = LimitiCasellaScala(i, TestiRange());
      return Generale::FiltroNumerico::Regola{l.Minimo, l.Massimo, l.Decimali, false};
    });
  }
  // A checkable push button serves as the Automatic toggle: checked, the four boxes are disabled
  // (ChkScalaAutomatica_Click).
  ChkScalaAutomatica = Platform::NewControlAt<QPushButton>(s, "ChkScalaAutomatica", {90, 1320, 2295, 405});
  ChkScalaAutomatica->setCheckable(true);
  // Enter in a limit box confirms the limits: it never toggles Automatic.
  ChkScalaAutomatica->setAutoDefault(false);
  connect(ChkScalaAutomatica, &QPushButton::clicked, this, &FUNZIONI::ChkScalaAutomatica_Click);
  CmdOKPersonalizzaAsse = Platform::NewControlAt<QPushButton>(s, "CmdOKPersonalizzaAsse", {2520, 1320, 1215, 405});
  Platform::SetText(CmdOKPersonalizzaAsse, "&OK");
  connect(CmdOKPersonalizzaAsse, &QPushButton::clicked, this, &FUNZIONI::CmdOKPersonalizzaAsse_Click);
}

// Ten frames, one per measured quantity, each holding GruppiUnita[f].Opzioni radio buttons.
// Buttons that share a frame are exclusive under Qt, so each frame keeps at most one choice.
void FUNZIONI::CostruisciUnita() {
  QWidget* p = PicFunzioni[4];
  // left, top, width, height of each frame, by frame number
  const Platform::Twips cornici[10] = {{60, 120, 4815, 1215},   {90, 1440, 4785, 1215},   {90, 2760, 4785, 1575},
                                       {90, 4440, 4785, 1575},  {4920, 6120, 4785, 1575}, {90, 6120, 4785, 1485},
                                       {4950, 120, 4785, 1215}, {4980, 1440, 4785, 1245}, {4950, 2790, 4785, 1575},
                                       {4920, 4440, 4785, 1545}};
  const char* nomi[10] = {"OptUnit\xE0Lunghezza",
                          "OptUnit\xE0Velocit\xE0",
                          "OptUnit\xE0"
                          "Accelerazione",
                          "OptUnit\xE0Potenza",
                          "OptUnit\xE0"
                          "Cilindrata",
                          "OptUnit\xE0"
                          "Coppia",
                          "OptUnit\xE0Temperatura",
                          "OptUnit\xE0Pressione",
                          "OptUnit\xE0Superficie",
                          "OptUnit\xE0Sollecitazioni"};
  const QFont grande = Platform::RuntimeFont("MS Sans Serif", 12, true);
  // Slots past a frame's option count are not filled here, and every later loop tests a slot for
  // null before using it.
  for (size_t f = 0; f < 10; ++f) {
    auto* g = Platform::NewArrayControl<QGroupBox>(p, "FrameUnita", static_cast<int>(f));
    Platform::PlaceTwips(g, cornici[f]);
    g->setFont(grande);
    g->setStyleSheet("QGroupBox{color:#0000ff;}");
    FrameUnita[f] = g;
    const int opzioni = GruppiUnita[f].Opzioni;
    for (int i = 0; i < opzioni; ++i) {
      int top = opzioni == 2 ? (i == 0 ? 360 : 780) : 360 + 360 * i;
      if (f == 5) top = i == 0 ? 360 : i == 1 ? 690 : 1050;
      const int left = (f == 1 && i == 0) ? 150 : 120;
      const int alto = (f == 0 && i == 1) ? 300 : 375;
      auto* o = new QRadioButton(g);
      // These buttons are named as "name(i)" with an Index property, set directly on each button
      // created inside its frame.
      o->setObjectName(Platform::FromLatin1(std::string(nomi[f]) + "(" + Num(i) + ")"));
      o->setProperty("Index", i);
      Platform::PlaceTwips(o, {left, top, 4550, alto});
      o->setFont(grande);
      o->setStyleSheet("QRadioButton{color:#ff0000;}");
      OptUnita[f][static_cast<size_t>(i)] = o;
    }
  }
  // Two preset buttons at the bottom left and bottom right. The OK button between them confirms
  // what is checked.
  for (int i = 0; i < 2; ++i) {
    CmdUnit[static_cast<size_t>(i)] = Platform::NewArrayControl<QPushButton>(p, "CmdUnit", i);
    Platform::PlaceTwips(CmdUnit[static_cast<size_t>(i)], {i == 0 ? 90 : 7620, 7920, 2115, 405});
    connect(CmdUnit[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { CmdUnit_Click(static_cast<int16_t>(i)); });
  }
  CmdOKUnita = Platform::NewControlAt<QPushButton>(p, "CmdOKUnit\xE0", {4200, 7920, 1455, 405});
  CmdOKUnita->setObjectName(Platform::FromLatin1("CmdOKUnit\xE0"));
  Platform::SetText(CmdOKUnita, "&OK");
  connect(CmdOKUnita, &QPushButton::clicked, this, &FUNZIONI::CmdOKUnita_Click);
}

// Six rows for each of two pages: labels that hide or show a test, and check boxes that keep a
// test when the tests are closed. The check boxes start checked, meaning keep, and a fresh dialog
// is built on each opening, so every test starts kept.
void FUNZIONI::CostruisciProve() {
  const QFont grassetto = Platform::RuntimeFont("MS Sans Serif", 8.25, true);
  for (int i = 1; i <= 6; ++i) {
    // A name longer than its line is cut in its middle, so that names alike at their start
    // stay apart.
    QLabel* l = Platform::NewArrayControl<Platform::EtichettaNome>(PicFunzioni[5], "LblEscludiCurva", i);
    l->setFont(grassetto);
    l->setAutoFillBackground(true);
    // A label has no click of its own. eventFilter turns mouse presses and keys on these labels
    // into LblEscludiCurva_Click.
    l->setCursor(Qt::PointingHandCursor);
    // Each line is reached by the keyboard too: Space or Enter hides or shows its test.
    l->setFocusPolicy(Qt::StrongFocus);
    l->installEventFilter(this);
    l->hide();
    LblEscludiCurva[static_cast<size_t>(i)] = l;
    QCheckBox* c = Platform::NewArrayControl<Platform::CasellaNome>(PicFunzioni[6], "ChkCurva", i);
    c->setFont(grassetto);
    c->setChecked(true);
    c->setAutoFillBackground(true);
    c->hide();
    ChkCurva[static_cast<size_t>(i)] = c;
  }
  // MostraChiudiProve places this button once the page's height is known.
  CmdOKChiudi = Platform::NewControlAt<QPushButton>(PicFunzioni[6], "CmdOKChiudi", {0, 0, 675, 315});
  Platform::SetText(CmdOKChiudi, "&OK");
  connect(CmdOKChiudi, &QPushButton::clicked, this, &FUNZIONI::CmdOKChiudi_Click);
}

// A bar of six test selector buttons, a data box of thirteen rows (row 0 the file name, rows 1 to
// 12 a caption and a boxed value, 270 twips apart) and a notes box.
void FUNZIONI::CostruisciDati() {
  QWidget* p = PicFunzioni[7];
  const QFont grassetto = Platform::RuntimeFont("MS Sans Serif", 8.25, true);
  BarraTest = Platform::NewControlAt<QWidget>(p, "BarraTest", {60, 0, 8625, 405});
  for (int i = 1; i <= 6; ++i) {
    QPushButton* b = Platform::NewArrayControl<QPushButton>(BarraTest, "ChkSceltaTest", i);
    Platform::PlaceTwips(b, {90 + (i - 1) * 1410, 30, 1400, 315});
    b->setCheckable(true);
    b->setFont(grassetto);
    connect(b, &QPushButton::clicked, this, [this, i] { ChkSceltaTest_Click(static_cast<int16_t>(i)); });
    ChkSceltaTest[static_cast<size_t>(i)] = b;
  }
  SSLegendaDati = Platform::NewControlAt<QGroupBox>(p, "SSLegendaDati", {60, 480, 5235, 3915});
  SSLegendaNote = Platform::NewControlAt<QGroupBox>(p, "SSLegendaNote", {5340, 450, 3345, 3915});
  for (int i = 0; i <= 12; ++i) {
    QLabel* d = Platform::NewArrayControl<QLabel>(SSLegendaDati, "LblDati", i);
    // Value 0 is the test's file name: a long one is cut in its middle.
    QLabel* v = i == 0 ? Platform::NewArrayControl<Platform::EtichettaNome>(SSLegendaDati, "LblValori", i)
                       : Platform::NewArrayControl<QLabel>(SSLegendaDati, "LblValori", i);
    if (i == 0) {
      Platform::PlaceTwips(d, {60, 270, 1600, 255});
      Platform::PlaceTwips(v, {1710, 300, 3465, 255});
    } else {
      // For example row 12 sits at 570 + 11 × 270 = 3540 twips, inside the 3915-twip box.
      const int top = 570 + (i - 1) * 270;
      Platform::PlaceTwips(d, {60, top, 4050, 285});
      Platform::PlaceTwips(v, {4140, top, 1035, 255});
      v->setFrameShape(QFrame::Box);
      v->setAlignment(Qt::AlignCenter);
    }
    d->setFont(grassetto);
    LblDati[static_cast<size_t>(i)] = d;
    LblValori[static_cast<size_t>(i)] = v;
  }
  TxtNote = Platform::NewControlAt<QPlainTextEdit>(SSLegendaNote, "TxtNote", {90, 270, 3135, 3555});
  TxtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtNote->setTabChangesFocus(true); // Tab leaves the notes for the next control
  TxtNote->setStyleSheet("QPlainTextEdit{background:#FFFFC0;color:black;}");
  // Edits go back into the selected test's notes at once, through TxtNote_Change.
  connect(TxtNote, &QPlainTextEdit::textChanged, this, &FUNZIONI::TxtNote_Change);
}

void FUNZIONI::CostruisciColori() {
  QWidget* p = PicFunzioni[8];
  const QFont grassetto = Platform::RuntimeFont("MS Sans Serif", 8.25, true);
  // Command buttons 0 to 6 are handled by ScegliColore. Index 1 shows the six per-test buttons
  // built below, which stay hidden until then.
  for (int i = 0; i <= 6; ++i) {
    QPushButton* b = Platform::NewArrayControl<QPushButton>(p, "CmdColor", i);
    Platform::PlaceTwips(b, {120, 150 + i * 480, 2475, 435});
    connect(b, &QPushButton::clicked, this, [this, i] { ScegliColore(static_cast<int16_t>(i)); });
    CmdColor[static_cast<size_t>(i)] = b;
  }
  for (int i = 1; i <= 6; ++i) {
    QPushButton* b = Platform::NewArrayControl<QPushButton>(p, "LabCambiaColore", i);
    Platform::PlaceTwips(b, {3000, 120 + (i - 1) * 270, 2175, 285});
    b->setFont(grassetto);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, i] { LabCambiaColore_Click(static_cast<int16_t>(i)); });
    LabCambiaColore[static_cast<size_t>(i)] = b;
  }
  CmdOKColori = Platform::NewControlAt<QPushButton>(p, "CmdOKColori", {3480, 3030, 1335, 435});
  // OK only closes the page: each colour is stored, and if need be applied, as soon as it is
  // picked.
  connect(CmdOKColori, &QPushButton::clicked, this, [this] { accept(); });
}

// ---- hints ----------------------------------------------------------------------------

void FUNZIONI::Suggerisci(QWidget* w, std::function<QString()> testo, bool ancheMenu) {
  // The texts are functions called when a hint is shown, so they follow the current language texts
  // and page. The extra copy to the main window's bar goes only when a graph window exists;
  // without one the constructor already points the hints at the main window.
  if (ancheMenu && grafico_) {
    // The unit page's hints reach the main window's status bar as well.
    suggerimenti_->Aggiungi(w, [testo] {
      const QString t = testo();
      if (Generale::PannelloPrincipale) Generale::PannelloPrincipale(t);
      return t;
    });
  } else {
    suggerimenti_->Aggiungi(w, std::move(testo));
  }
}

void FUNZIONI::Suggerimenti() {
  // sb(n) makes a function for status-bar text n. Panels 1 to 7 get texts 45 to 51, and only panel
  // 4 (the units) also goes to the main window.
  auto sb = [](int n) { return [n] { return Testo(LOADTXT2::StatusBar, n); }; };
  for (int i = 1; i <= 7; ++i) Suggerisci(PicFunzioni[static_cast<size_t>(i)], sb(44 + i), i == 4);
  Suggerisci(PicFunzioni[8], [] { return Testo(LOADTXT2::StatusBar, 52) + " " + Testo(LOADTXT2::StatusBar, 53); });
  Suggerisci(OptAsseX[0], [] { return QString(); });
  Suggerisci(OptAsseX[1], [] { return QString(); });
  Suggerisci(OptAsseX[2], sb(61));
  Suggerisci(ChkScalaAutomatica, sb(64));
  Suggerisci(CmdOkGrandezzaAsseX, sb(77));
  Suggerisci(CmdOKPersonalizzaAsse, sb(77));
  for (int i = 0; i < 4; ++i)
    Suggerisci(TxtGestioneRange[static_cast<size_t>(i)],
               [this, i] { return Platform::FromLatin1(SuggerimentoScala(i, TestiRange())); });
  // A label gives the hint of the box it names on the page shown.
  for (int i = 0; i < 2; ++i)
    Suggerisci(LblGestioneRange[static_cast<size_t>(i)], [this, i] {
      // On the Y page label 0 describes box 2 and label 1 box 3; on any other page labels 0 and 1
      // describe boxes 0 and 1.
      const int casella = (PaginaFunzioni == PaginaScalaY ? 2 : 0) + i;
      return Platform::FromLatin1(SuggerimentoScala(casella, TestiRange()));
    });
  Suggerisci(CmdUnit[0], sb(57), true);
  Suggerisci(CmdUnit[1], sb(58), true);
  Suggerisci(CmdOKUnita, sb(59), true);
  for (int i = 1; i <= 6; ++i) {
    const auto s = static_cast<size_t>(i);
    Suggerisci(LblEscludiCurva[s], sb(60));
    Suggerisci(ChkCurva[s], sb(78));
    Suggerisci(ChkSceltaTest[s],
               [i] { return Testo(LOADTXT2::StatusBar, 65) + QString::fromLatin1(" n\xB0 ") + QString::number(i); });
    Suggerisci(LabCambiaColore[s], [i] {
      return Testo(LOADTXT2::StatusBar, 79) + " " + QString::number(i) + " " + Testo(LOADTXT2::StatusBar, 80);
    });
  }
  Suggerisci(CmdOKChiudi, sb(74));
  Suggerisci(SSLegendaDati, sb(62));
  Suggerisci(SSLegendaNote, sb(63));
  Suggerisci(TxtNote, sb(63));
  Suggerisci(CmdColor[0], [] { return Testo(LOADTXT2::StatusBar, 66) + " " + Testo(LOADTXT2::StatusBar, 73); });
  Suggerisci(CmdColor[1], sb(67));
  for (int i = 2; i <= 5; ++i)
    Suggerisci(CmdColor[static_cast<size_t>(i)],
               [i] { return Testo(LOADTXT2::StatusBar, 66 + i) + " " + Testo(LOADTXT2::StatusBar, 73); });
  Suggerisci(CmdColor[6], sb(72));
  Suggerisci(CmdOKColori, sb(75));
}

// ---- opening --------------------------------------------------------------------------

void FUNZIONI::Dimensiona(double altezza, double larghezza) {
  // The outer size is kept in twips, and the fixed client size is that size less the frame. The
  // X-axis page's 2550 × 4800, for example, gives a client area of 4680 × 2160 twips, then
  // converted to pixels.
  AltezzaTwips = altezza;
  LarghezzaTwips = larghezza;
  setFixedSize(Platform::Pixels(static_cast<int>(larghezza - BordoOrizzontale)),
               Platform::Pixels(static_cast<int>(altezza - BordoVerticale)));
}

void FUNZIONI::Prepara(int16_t pagina) {
  // The page number is stored first: ImpostaTesto, Form_Activate, the hints and done() all branch
  // on it.
  PaginaFunzioni = pagina;
  for (int i = 1; i <= 9; ++i) PicFunzioni[static_cast<size_t>(i)]->hide();
  // The X-axis, scale and unit pages have fixed sizes and are sized here after their Mostra step.
  // The other pages size themselves inside their Mostra step, because their size depends on the
  // loaded tests.
  auto pannello = [this](int i, double h, double w) {
    Dimensiona(h, w);
    PicFunzioni[static_cast<size_t>(i)]->setGeometry(0, 0, Platform::Pixels(static_cast<int>(w)),
                                                     Platform::Pixels(static_cast<int>(h)));
    PicFunzioni[static_cast<size_t>(i)]->show();
  };
  switch (pagina) {
  case PaginaMassimi:
  case PaginaMinimi:
  case PaginaMedie:
    MostraValori(pagina);
    break;
  case PaginaAsseX:
    MostraAsseX();
    pannello(2, 2550, 4800);
    break;
  case PaginaScalaX:
  case PaginaScalaY:
    MostraScala(pagina);
    pannello(3, 2265, 3990);
    break;
  case PaginaUnita:
    MostraUnita();
    pannello(4, 9030, 9930);
    break;
  case PaginaNascondiProve:
    MostraNascondiProve();
    break;
  case PaginaChiudiProve:
    MostraChiudiProve();
    break;
  case PaginaDatiProve:
    MostraDatiProve();
    break;
  case PaginaColori:
    MostraColori();
    break;
  default:
    // An unknown page gets a plain size and shows no panel.
    Dimensiona(2000, 3000);
    break;
  }
  QWidget* principale = FinestraPrincipale();
  // Centred over the main window when it is visible, otherwise over the dialog's owner.
  Generale::CentraForm(principale ? principale : parentWidget(), this);
  // Texts are set after the page is filled. On the data page Form_Activate also selects test 1
  // again, after its texts are in place.
  Form_Activate();
  Platform::OrdinaTab(this);
  if (pagina == PaginaScalaX || pagina == PaginaScalaY) {
    // Automatic, then the limits it opens when released, then OK: the order in which a
    // range is set. The chain passes over the boxes while Automatic holds them disabled.
    QWidget* prima = ChkScalaAutomatica;
    for (QLineEdit* t : TxtGestioneRange)
      if (!t->isHidden()) {
        setTabOrder(prima, t);
        prima = t;
      }
    setTabOrder(prima, CmdOKPersonalizzaAsse);
  }
}

void FUNZIONI::Form_Activate() {
  // Since Form_Activate runs after the page is filled, it sets only captions the Mostra steps do
  // not set. The value pages keep the X caption MostraValori set, because only the title and
  // window text are set here.
  ImpostaTesto();
  if (PaginaFunzioni == PaginaDatiProve) {
    ChkSceltaTest[1]->setChecked(true);
    ChkSceltaTest_Click(1);
  }
  // Options 1 and 2 are enabled again on every opening; this code never disables them.
  OptAsseX[1]->setEnabled(true);
  OptAsseX[2]->setEnabled(true);
}

void FUNZIONI::ImpostaTesto() {
  auto c = [](int n) { return Txt(LOADTXT2::Curve, n); };
  switch (PaginaFunzioni) {
  case PaginaMassimi:
  case PaginaMinimi:
  case PaginaMedie:
    Platform::SetText(this, c(15));
    // The three value pages are consecutive page numbers, so one text number offset gives each its
    // title.
    Platform::SetText(LblTitle, c(10 + PaginaFunzioni));
    break;
  case PaginaScalaX:
  case PaginaScalaY: {
    // X page texts are 18 to 20 and Y page texts 22 to 24: the window title, then the two range
    // captions. Text 21, Automatic, is shared by both pages.
    const int base = PaginaFunzioni == PaginaScalaX ? 18 : 22;
    Platform::SetText(this, c(base));
    Platform::SetText(LblGestioneRange[0], c(base + 1));
    Platform::SetText(LblGestioneRange[1], c(base + 2));
    Platform::SetText(ChkScalaAutomatica, c(21));
    break;
  }
  case PaginaUnita: {
    auto u = [](int n) { return Txt(LOADTXT2::Unita, n); };
    auto q = [](int n) { return Txt(LOADTXT2::Quantity, n); };
    Platform::SetText(this, u(9));
    const std::string cornici[10] = {u(38), q(2), q(3), q(43), q(8), q(44), q(18), q(17), u(39), u(41)};
    for (size_t f = 0; f < 10; ++f) Platform::SetText(FrameUnita[f], cornici[f]);
    const std::string x = " x ";
    // Each option's caption is a language word plus a unit symbol. The third entry is empty for
    // frames with two options, and those slots are skipped by the null test below.
    const std::array<std::array<std::string, 3>, 10> opzioni{{
        {u(11) + " [mm]", u(12) + " [in]", ""},
        {u(13) + " [m/s]", u(14) + " [ft/s]", ""},
        {u(15) + " [m/s\xB2]", u(16) + " [G]", u(17) + " [ft/s\xB2]"},
        {u(50) + " [Cv]", u(51) + " [Kw]", u(52) + " [Hp]"},
        {u(25) + " [CC]", u(26) + " [l]", u(27) + " [in\xB3]"},
        {u(20) + x + u(4) + " [Kg\xB7m]", u(22) + " [N\xB7m]",
         u(21) + x + u(5) +
             " [Lb\xB7"
             "ft]"},
        {u(28) + " [\xB0"
                 "C]",
         u(29) + " [\xB0"
                 "F]",
         ""},
        {u(32) + " [mBar]", u(33) + " [PSI]", ""},
        {u(18) + " [mm\xB2]", u(19) + " [in\xB2]", ""},
        {u(35) + " [DaN/mm\xB2]", u(36) + " [Kg/mm\xB2]", u(37) + " [Lb/mm\xB2]"},
    }};
    for (size_t f = 0; f < 10; ++f)
      for (size_t i = 0; i < 3; ++i)
        if (OptUnita[f][i]) Platform::SetText(OptUnita[f][i], opzioni[f][i]);
    Platform::SetText(CmdUnit[0], u(45));
    Platform::SetText(CmdUnit[1], u(46));
    break;
  }
  case PaginaNascondiProve:
    Platform::SetText(this, c(27));
    break;
  case PaginaDatiProve: {
    Platform::SetText(this, c(28));
    Platform::SetText(SSLegendaDati, c(28));
    Platform::SetText(SSLegendaNote, Txt(LOADTXT2::Common, 18));
    for (int i = 1; i <= 6; ++i)
      Platform::SetText(ChkSceltaTest[static_cast<size_t>(i)], Txt(LOADTXT2::Tab, 3) + " " + Num(i));
    auto m = [](int n) { return Txt(LOADTXT2::FrmMANOV, n); };
    // The captions show the units now chosen, so a change of units on the unit page shows here on
    // the next opening.
    const std::string& lunghezza = Generale::EtichettaUnita[Generale::UnitaLunghezza];
    const std::string prima = " " + Txt(LOADTXT2::Common, 27) + " [\xB0]:";
    const std::string righe[13] = {Txt(LOADTXT2::Common, 19),
                                   m(3) + " " + lunghezza + ":",
                                   m(4) + " " + lunghezza + ":",
                                   m(5) + " " + lunghezza + ":",
                                   m(6) + "  " + Txt(LOADTXT2::Unita, 1) + ":",
                                   m(8) + " " + Generale::EtichettaUnita[Generale::UnitaMassa] + ":",
                                   "Rotating mass " + Generale::EtichettaUnita[Generale::UnitaMassa] + ":",
                                   m(9) + " " + Generale::EtichettaUnita[Generale::UnitaSuperficie] + ":",
                                   m(11) + ":",
                                   m(12) + ":",
                                   m(13) + ":",
                                   m(14) + prima,
                                   m(18) + prima};
    for (size_t i = 0; i < 13; ++i) Platform::SetText(LblDati[i], righe[i]);
    break;
  }
  case PaginaColori:
    Platform::SetText(this, c(32));
    for (int i = 0; i <= 6; ++i) Platform::SetText(CmdColor[static_cast<size_t>(i)], c(33 + i));
    Platform::SetText(CmdOKColori, "&" + Txt(LOADTXT2::Common, 1));
    break;
  default:
    break;
  }
}

void FUNZIONI::done(int r) {
  // The markers live exactly as long as a value page is open.
  if (grafico_ && PaginaFunzioni >= PaginaMassimi && PaginaFunzioni <= PaginaMedie) {
    // Every mark is cleared, the memorised X at index 0 included, along with the dotted style the
    // value pages set. The plot is only repainted, not redrawn.
    for (auto& s : grafico_->PicGrafico->LineInfo) {
      s.Visibile = false;
      s.Punteggiato = false;
    }
    grafico_->PicGrafico->update();
  }
  QDialog::done(r);
}

bool FUNZIONI::eventFilter(QObject* o, QEvent* e) {
  // Only the six test labels are handled here; every other object, and any event not consumed
  // below, goes on to QDialog::eventFilter.
  for (int i = 1; i <= 6; ++i) {
    QLabel* l = LblEscludiCurva[static_cast<size_t>(i)];
    if (o != l) continue;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
      // Only the left button hides or shows; other buttons fall through to the base filter.
      if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) break;
      LblEscludiCurva_Click(static_cast<int16_t>(i));
      return true;
    case QEvent::KeyPress: {
      const int tasto = static_cast<QKeyEvent*>(e)->key();
      if (tasto == Qt::Key_Space || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
        LblEscludiCurva_Click(static_cast<int16_t>(i));
        return true;
      }
      // The arrows walk the lines of the loaded tests, as they walk a list.
      const int passo = tasto == Qt::Key_Down ? 1 : tasto == Qt::Key_Up ? -1 : 0;
      const int j = i + passo;
      // The move happens only onto a visible line inside 1 to 6. Up and Down are consumed even at
      // either end, so they never leave the list.
      if (passo != 0 && j >= 1 && j <= 6 && LblEscludiCurva[static_cast<size_t>(j)]->isVisible())
        LblEscludiCurva[static_cast<size_t>(j)]->setFocus(Qt::TabFocusReason);
      if (passo != 0) return true;
      break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // The line with the focus is boxed in its test's colour.
      l->setFrameStyle(e->type() == QEvent::FocusIn ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
      break;
    default:
      break;
    }
  }
  return QDialog::eventFilter(o, e);
}

int32_t FUNZIONI::ColoreProva(int i) const {
  // The colour the test's curve was drawn in; without a graph window, the test's colour.
  if (grafico_) return Elemento(ArchivioCurve, i, 1).Colore;
  return Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(std::clamp(i, 1, 6))];
}

// ---- pages 1 to 3 ---------------------------------------------------------------------

void FUNZIONI::MostraValori(int16_t pagina) {
  // With no test loaded the clamp still gives one column, so the page keeps its layout.
  const int16_t n = std::clamp<int16_t>(Generale::ProvaCorrente, 1, 6);
  const double w = LarghezzaPaginaValori(pagina, n);
  Dimensiona(1400, w);
  // The panel is 170 twips narrower than the dialog's outer width and 1400 twips high.
  PicFunzioni[1]->setGeometry(0, 0, Platform::Pixels(static_cast<int>(w - 120 - 50)), Platform::Pixels(1400));
  LblTitle->setGeometry(0, 0, PicFunzioni[1]->width(), LblTitle->height());
  PicFunzioni[1]->show();
  for (int i = 1; i <= 6; ++i) {
    // The means page shows no per-test X values: its X cells 1 and 2 hold the range instead (see
    // below), and only the loaded tests' Y cells appear.
    LblValueX[static_cast<size_t>(i)]->setVisible(pagina != PaginaMedie);
    LblValueY[static_cast<size_t>(i)]->setVisible(pagina != PaginaMedie || i <= n);
  }
  if (pagina == PaginaMedie) {
    LblValueX[1]->show();
    LblValueX[2]->show();
  }
  Platform::SetText(LblGrdX, pagina == PaginaMedie ? Txt(LOADTXT2::Curve, 17) : TitoloAsseX);
  Platform::SetText(LblGrdY, TitoloGrafico);
  const ColoriScale& c = Opzioni.ColoriScale;
  // s is the Y slot of the last graph drawn and q the X quantity, both clamped so they index the
  // points table safely.
  const auto s = static_cast<size_t>(std::clamp<int16_t>(TrovaCanaleY(c.UltimoGrafico), 0, NumeroSlotY));
  const auto q = static_cast<size_t>(std::clamp<int16_t>(c.AsseX, 0, NumeroGrandezzeX));
  for (int i = 1; i <= n; ++i) {
    const DatiCurva& d = Elemento(ArchivioCurve, i, 1);
    const TabellaPunti& t = pagina == PaginaMassimi ? d.Massimi : pagina == PaginaMinimi ? d.Minimi : d.Medie;
    const PuntoCurva p = t[s][q];
    // A hidden test's values are shown in grey, while its marker below keeps the test's own
    // colour.
    const int32_t colore = Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0 ? 0x808080 : d.Colore;
    // A test colour that does not read on the cells' pale ground (cyan, yellow, red) gets
    // a ground of its own.
    const int32_t fondo = Platform::SfondoLeggibile(colore, ColoreCelleValori);
    QLabel* y = LblValueY[static_cast<size_t>(i)];
    Platform::SetText(y, Generale::FormattaNumero(FattoreY * p.Y, FormatoY));
    ColoreTesto(y, colore);
    Sfondo(y, fondo);
    if (pagina != PaginaMedie) {
      QLabel* x = LblValueX[static_cast<size_t>(i)];
      Platform::SetText(x, Generale::FormattaNumero(FattoreX * p.X, FormatoX));
      ColoreTesto(x, colore);
      Sfondo(x, fondo);
    }
    if (grafico_) {
      // Test i's marker is a dotted horizontal line, 1 pixel wide, at the value's height, from the
      // left margin to the right edge. The paint event draws it over the plot.
      PicGraficoCurve::Segno& m = grafico_->PicGrafico->LineInfo[static_cast<size_t>(i)];
      const float yp = OrdinataMarcatore(p.Y);
      m.a = QPointF(c.MargineSinistro, yp);
      m.b = QPointF(c.Destra, yp);
      m.Colore = d.Colore;
      m.Spessore = 1;
      m.Punteggiato = true;
      m.Visibile = true;
    }
  }
  if (pagina == PaginaMedie) {
    // The range the means were taken over: the last loaded test's.
    for (int i = 1; i <= n; ++i) {
      const CanaleCurva& x = Elemento(ArchivioCurve, i, 1).Canali[q];
      Platform::SetText(LblValueX[1], Generale::FormattaNumero(FattoreX * x.Minimo, FormatoX));
      Platform::SetText(LblValueX[2], Generale::FormattaNumero(FattoreX * x.Massimo, FormatoX));
    }
    // The two range cells get white text on a ground on which white reads.
    for (size_t k : {size_t{1}, size_t{2}}) {
      ColoreTesto(LblValueX[k], 0xFFFFFF);
      Sfondo(LblValueX[k], Platform::SfondoLeggibile(0xFFFFFF, ColoreCelleValori));
    }
  }
  if (grafico_) grafico_->PicGrafico->update();
}

// ---- page 4 -------------------------------------------------------------------------------

void FUNZIONI::MostraAsseX() {
  const int16_t q = Opzioni.ColoriScale.AsseX;
  // A quantity outside 1 to 3 leaves the options as they were.
  if (q >= 1 && q <= 3) OptAsseX[static_cast<size_t>(q - 1)]->setChecked(true);
}

void FUNZIONI::CmdOkGrandezzaAsseX_Click() {
  // At most one option is checked, since the three share a parent. With none checked, the X
  // quantity stays as it was.
  for (int i = 0; i < 3; ++i)
    if (OptAsseX[static_cast<size_t>(i)]->isChecked()) Opzioni.ColoriScale.AsseX = static_cast<int16_t>(i + 1);
  if (grafico_) grafico_->Ridisegna();
  accept();
}

// ---- pages 5 and 6 ----------------------------------------------------------------------

std::array<std::string, 4> FUNZIONI::TestiRange() const {
  std::array<std::string, 4> t;
  // All four texts are read, the hidden pair included, since the checks and limits take the whole
  // range.
  for (size_t i = 0; i < 4; ++i) t[i] = Platform::ToLatin1(TxtGestioneRange[i]->text());
  return t;
}

void FUNZIONI::MostraScala(int16_t pagina) {
  // setChecked does not emit clicked, so the handler is called by hand to enable or disable the
  // boxes to match.
  ChkScalaAutomatica->setChecked(Opzioni.Flag.ScalaPersonalizzata == 0);
  ChkScalaAutomatica_Click();
  const std::array<std::string, 4> testi = TestiScala();
  for (size_t i = 0; i < 4; ++i) {
    // A box showing a stored custom end gives it back exactly while its text stays.
    const Generale::Lettura personalizzata = ScalaPersonalizzataMostrata(static_cast<int>(i));
    Generale::ImpostaLettura(TxtGestioneRange[i],
                             personalizzata.testo == testi[i] ? personalizzata : Generale::Lettura(testi[i]));
    // The X page shows boxes 0 and 1, the Y page boxes 2 and 3.
    TxtGestioneRange[i]->setVisible((pagina == PaginaScalaX) == (i < 2));
  }
  // Enter in a limit box presses OK, which checks the values and stores them.
  CmdOKPersonalizzaAsse->setDefault(true);
}

void FUNZIONI::ChkScalaAutomatica_Click() {
  const bool automatica = ChkScalaAutomatica->isChecked();
  for (QLineEdit* t : TxtGestioneRange) t->setEnabled(!automatica);
}

bool FUNZIONI::ControlloVariabiliScala(float& xMin, float& xMax, float& yMin, float& yMax) {
  ValoriScala v;
  // A nonzero result is the number of the language text that names the fault.
  const int16_t errore = VerificaScala(TestiRange(), PaginaFunzioni, v);
  if (errore != 0) {
    Generale::SegnalaValoreErrato(Txt(LOADTXT2::Curve, errore));
    // Text 25 names the page's lower limit, 26 its upper one.
    Platform::TornaAllaCasella(
        TxtGestioneRange[static_cast<size_t>((PaginaFunzioni == PaginaScalaX ? 0 : 2) + (errore == 26 ? 1 : 0))]);
    return false;
  }
  // A box whose text still matches a stored custom end gives that stored value, not its rounded
  // text. The outputs are written only when the check succeeds.
  float* valori[4] = {&v.XMin, &v.XMax, &v.YMin, &v.YMax};
  for (size_t i = 0; i < 4; ++i)
    if (const auto esatto = Generale::LeggiLettura(TxtGestioneRange[i]).esatto) *valori[i] = *esatto;
  xMin = v.XMin, xMax = v.XMax, yMin = v.YMin, yMax = v.YMax;
  return true;
}

void FUNZIONI::CmdOKPersonalizzaAsse_Click() {
  ColoriScale& c = Opzioni.ColoriScale;
  if (ChkScalaAutomatica->isChecked()) {
    // Automatic: the disabled boxes are neither checked nor stored. Every axis goes back
    // on its data, so no range stays marked as set: a custom range typed later on one
    // axis must not bring back an old one on another.
    Opzioni.Flag.ScalaPersonalizzata = 0;
    Opzioni.Flag.ScaleImpostate = {0, 0, 0};
  } else {
    float a = 0, b = 0, y0 = 0, y1 = 0;
    // A failed check has already signalled the error and moved the focus, so the dialog stays open
    // for a correction.
    if (!ControlloVariabiliScala(a, b, y0, y1)) return;
    Opzioni.Flag.ScalaPersonalizzata = -1;
    // q is the X quantity and s the Y slot of the last graph, clamped to 0 to 6 to index the
    // custom-range tables.
    const auto q = static_cast<size_t>(std::clamp<int16_t>(c.AsseX, 0, 6));
    const auto s = static_cast<size_t>(std::clamp<int16_t>(TrovaCanaleY(c.UltimoGrafico), 0, 6));
    // Only the axis of the page belongs to the range typed: the X page sets the graph's X
    // quantity, the Y page its Y slot in its group. The other axis, and with it every
    // other graph that shares it, stays as it was.
    if (PaginaFunzioni == PaginaScalaX) {
      c.XMinPersonalizzato[q] = a;
      c.XMaxPersonalizzato[q] = b;
      // Marks the X range of quantity q as set, so later drawing uses it.
      ImpostaScalaX(Opzioni.Flag, static_cast<int>(q), true);
    } else {
      c.YMinPersonalizzato[s] = y0;
      c.YMaxPersonalizzato[s] = y1;
      // The Y range is marked as set for slot s within the last graph's group.
      ImpostaGruppoScalaY(Opzioni.Flag, static_cast<int>(s), GruppoDi(c.UltimoGrafico));
    }
  }
  // With a graph window open, the new range shows at once; the dialog closes either way.
  if (grafico_) grafico_->Ridisegna();
  accept();
}

// ---- page 7 -------------------------------------------------------------------------------

void FUNZIONI::MostraUnita() {
  Platform::SetText(this, Txt(LOADTXT2::Unita, 9));
  // A negative entry means no option in that frame is checked.
  const SpunteUnita s = SpunteDaScelte(Generale::SceltaUnita);
  for (size_t f = 0; f < 10; ++f)
    if (s[f] >= 0) OptUnita[f][static_cast<size_t>(s[f])]->setChecked(true);
  CmdOKUnita->setDefault(true);
  CmdOKUnita->setAutoDefault(true);
}

void FUNZIONI::CmdUnit_Click(int16_t indice) {
  // What is checked now is read first, -1 where a frame has no choice, so a preset can depend on
  // the current choices.
  SpunteUnita attuali{};
  for (size_t f = 0; f < 10; ++f) {
    attuali[f] = -1;
    for (size_t i = 0; i < 3; ++i)
      if (OptUnita[f][i] && OptUnita[f][i]->isChecked()) attuali[f] = static_cast<int16_t>(i);
  }
  const SpunteUnita nuove = PresetUnita(indice, attuali);
  // Only frames with a valid preset choice change; the others keep what the user checked.
  for (size_t f = 0; f < 10; ++f)
    if (nuove[f] >= 0 && OptUnita[f][static_cast<size_t>(nuove[f])])
      OptUnita[f][static_cast<size_t>(nuove[f])]->setChecked(true);
}

void FUNZIONI::CmdOKUnita_Click() {
  SpunteUnita spunte{};
  for (size_t f = 0; f < 10; ++f) {
    spunte[f] = -1;
    for (size_t i = 0; i < 3; ++i)
      if (OptUnita[f][i] && OptUnita[f][i]->isChecked()) spunte[f] = static_cast<int16_t>(i);
  }
  // The unit table is rebuilt and saved only when ConfermaUnita accepts the choice; the dialog
  // closes in either case.
  if (ConfermaUnita(spunte, Generale::SceltaUnita)) {
    Generale::CostruisciTabellaUnita();
    Generale::SalvaUnita();
  }
  accept();
}

// ---- page 8 -------------------------------------------------------------------------------

void FUNZIONI::SegnaBarrato(int i) {
  QLabel* l = LblEscludiCurva[static_cast<size_t>(i)];
  QFont f = l->font();
  // A hidden test's name is shown struck out.
  f.setStrikeOut(Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0);
  l->setFont(f);
}

void FUNZIONI::RigheProve(int16_t pagina, const std::array<QWidget*, 7>& righe) {
  // One line per loaded test, in its colour over the graph background.
  const int16_t n = std::clamp<int16_t>(Generale::ProvaCorrente, 1, 6);
  // Lines past the loaded tests are hidden; each shown line is 255 twips high, one under another.
  for (int i = 1; i <= 6; ++i) righe[static_cast<size_t>(i)]->setVisible(i <= n);
  for (int i = 1; i <= n; ++i) {
    QWidget* r = righe[static_cast<size_t>(i)];
    Platform::PlaceTwips(r, {0, (i - 1) * 255, 6135, 255});
    Platform::SetText(r, Generale::NomeProvaMostrato(static_cast<int16_t>(i)));
    ColoreTesto(r, ColoreProva(i));
    // A test colour that would not read on the graph background gets a line it reads on.
    Sfondo(r, Platform::SfondoLeggibile(ColoreProva(i), Opzioni.ColoriScale.ColoreSfondo));
  }
  // The page's height follows the number of tests. Dimensiona comes first, so that width() below
  // already holds the new fixed width.
  const double h = AltezzaPaginaProve(pagina, n);
  Dimensiona(h, 6135);
  // A line ends at the dialog's edge, within its frame: a name cut to the line shows its end.
  for (int i = 1; i <= n; ++i) {
    QWidget* r = righe[static_cast<size_t>(i)];
    // Both widths are in pixels; a line wider than the dialog is cut back to it.
    r->resize(std::min(r->width(), width()), r->height());
  }
  QWidget* p = PicFunzioni[static_cast<size_t>(PannelloPagina(pagina))];
  p->setGeometry(0, 0, Platform::Pixels(6135), Platform::Pixels(static_cast<int>(h)));
  Sfondo(p, Opzioni.ColoriScale.ColoreSfondo);
  p->show();
}

void FUNZIONI::MostraNascondiProve() {
  std::array<QWidget*, 7> righe{};
  // The page's labels are copied into an array of QWidget pointers, the type RigheProve takes.
  std::copy(LblEscludiCurva.begin(), LblEscludiCurva.end(), righe.begin());
  RigheProve(PaginaNascondiProve, righe);
  for (int i = 1; i <= Generale::ProvaCorrente && i <= 6; ++i) SegnaBarrato(i);
}

void FUNZIONI::LblEscludiCurva_Click(int16_t i) {
  // A line beyond the loaded tests does nothing.
  if (i < 1 || i > Generale::ProvaCorrente) return;
  if (grafico_) {
    // The graph window hides or shows the test and redraws, beeping itself when this is the last
    // visible test. Without a window, Grafici::NascondiProva reports that case by returning false.
    grafico_->NascondiProva(i);
  } else if (!Grafici::NascondiProva(i)) {
    Platform::Beep();
  }
  SegnaBarrato(i);
}

// ---- page 9 -------------------------------------------------------------------------------

void FUNZIONI::MostraChiudiProve() {
  std::array<QWidget*, 7> righe{};
  std::copy(ChkCurva.begin(), ChkCurva.end(), righe.begin());
  // The lines and the dialog's size are set first, so the button can be centred on the final size.
  RigheProve(PaginaChiudiProve, righe);
  // Bottom centre of the page.
  CmdOKChiudi->move(width() / 2 - CmdOKChiudi->width() / 2, height() - CmdOKChiudi->height());
}

void FUNZIONI::CmdOKChiudi_Click() {
  const int16_t n = std::clamp<int16_t>(Generale::ProvaCorrente, 1, 6);
  SlotProve tieni{};
  int16_t chiusi = 0;
  for (int i = 1; i <= n; ++i) {
    // tieni marks with 1 each test to keep; chiusi counts the unchecked ones.
    tieni[static_cast<size_t>(i)] = ChkCurva[static_cast<size_t>(i)]->isChecked() ? 1 : 0;
    chiusi += tieni[static_cast<size_t>(i)] == 0;
  }
  // With, say, three tests all unchecked, chiusi = 3 = n: closing every test is refused with a
  // message, and the page stays open.
  if (chiusi == n) {
    Platform::Beep();
    Platform::MsgBox(Txt(LOADTXT2::MsgBox, 34), Platform::vbCritical);
    return;
  }
  // A changed test would be lost with its slot: asked as New and Exit ask. Cancel, or a
  // test still unsaved after Save As, closes nothing and leaves the page open.
  SlotProve chiudi{};
  // chiudi is the reverse of tieni: it marks with 1 each test to be closed, so only those are
  // asked about.
  for (int i = 1; i <= n; ++i) chiudi[static_cast<size_t>(i)] = tieni[static_cast<size_t>(i)] == 0 ? 1 : 0;
  if (Generale::ChiediSalvataggioProve(chiudi, Txt(LOADTXT2::MsgBox, 5),
                                       Platform::vbYesNoCancel | Platform::vbQuestion) != 0)
    return;
  // Runs only once the save question has been answered so that nothing is lost.
  ChiudiProve(tieni, 1);
  accept();
}

// ---- page 10 ------------------------------------------------------------------------------

void FUNZIONI::MostraDatiProve() {
  Dimensiona(4900, 8800);
  PicFunzioni[7]->setGeometry(0, 0, Platform::Pixels(8800), Platform::Pixels(4900));
  for (int i = 1; i <= 6; ++i) {
    QPushButton* b = ChkSceltaTest[static_cast<size_t>(i)];
    // Every selector starts disabled and unchecked, styled in its test's colour, and only the
    // loaded tests' selectors are enabled again.
    b->setEnabled(false);
    b->setChecked(false);
    b->setStyleSheet(StileTest(ColoreProva(i)));
  }
  for (int i = 1; i <= Generale::ProvaCorrente && i <= 6; ++i) ChkSceltaTest[static_cast<size_t>(i)]->setEnabled(true);
  ChkSceltaTest[1]->setChecked(true);
  ChkSceltaTest_Click(1);
  PicFunzioni[7]->show();
}

void FUNZIONI::ChkSceltaTest_Click(int16_t k) {
  if (k < 1 || k > 6) return;
  // The six buttons are made exclusive here: the one clicked is checked and the others cleared, so
  // a second click cannot uncheck it.
  for (int i = 1; i <= 6; ++i) ChkSceltaTest[static_cast<size_t>(i)]->setChecked(i == k);
  ProvaScelta = k;
  for (QLabel* l : LblDati) ColoreTesto(l, ColoreProva(k));
  const DatiProva& p = Generale::Prove[static_cast<size_t>(k)];
  auto lunghezza = [](float v) {
    return Generale::FormattaNumero(Generale::FattoreUnita[Generale::UnitaLunghezza] * v,
                                    Generale::FormatoUnita[Generale::UnitaLunghezza]);
  };
  Platform::SetText(LblValori[0], Generale::NomeFileMostrato(k));
  Platform::SetText(LblValori[1], lunghezza(p.Manovellismo.Alesaggio));
  Platform::SetText(LblValori[2], lunghezza(p.Manovellismo.Corsa));
  Platform::SetText(LblValori[3], lunghezza(p.Manovellismo.LunghezzaBiella));
  Platform::SetText(LblValori[4], Generale::FormattaNumero(p.Manovellismo.RegimeStudio,
                                                           Generale::FormatoUnita[Generale::UnitaAdimensionale]));
  // Rows 5 to 12 always show a dash here.
  for (size_t i = 5; i <= 12; ++i) Platform::SetText(LblValori[i], "-");
  // The flag tells TxtNote_Change that this text comes from the test, so loading notes does not
  // count as an edit.
  riempiNote_ = true;
  Platform::SetText(TxtNote, p.Note);
  riempiNote_ = false;
}

void FUNZIONI::TxtNote_Change() {
  // Changes are ignored while notes are being loaded or while no test is selected.
  if (riempiNote_ || ProvaScelta < 1 || ProvaScelta > 6) return;
  std::string& nota = Generale::Prove[static_cast<size_t>(ProvaScelta)].Note;
  const std::string testo = Platform::ToLatin1(TxtNote->toPlainText());
  // A text equal to the stored one does not mark the test as changed.
  if (testo == nota) return;
  nota = testo;
  // Notes belong to the test: exit and close now ask before they are lost.
  Generale::SegnaProvaModificata(ProvaScelta);
}

// ---- page 11 ------------------------------------------------------------------------------

void FUNZIONI::MostraColori() {
  Dimensiona(4000, 5415);
  PicFunzioni[8]->setGeometry(0, 0, Platform::Pixels(5415), Platform::Pixels(4000));
  for (int i = 1; i <= 6; ++i) {
    QPushButton* b = LabCambiaColore[static_cast<size_t>(i)];
    // Each per-test button shows a row of dashes in its test's colour and stays hidden until
    // colour command 1 shows it.
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(Qc(ColoreProva(i)).name()));
    Platform::SetText(b, "-------------");
    b->hide();
  }
  PicFunzioni[8]->show();
}

std::optional<int32_t> FUNZIONI::Colore(int32_t iniziale) {
  // A set hook replaces the Qt colour dialog. Either way, an empty result means cancel, and the
  // caller keeps the old colour.
  if (ScegliColoreDialogo) return ScegliColoreDialogo(iniziale, this);
  const QColor c = QColorDialog::getColor(Qc(iniziale), this);
  if (!c.isValid()) return std::nullopt;
  return DaQc(c);
}

void FUNZIONI::ScegliColore(int16_t i) {
  // Any command hides the per-test buttons; only command 1 shows them again, for the loaded tests.
  for (int k = 1; k <= 6; ++k) LabCambiaColore[static_cast<size_t>(k)]->hide();
  ColoriScale& c = Opzioni.ColoriScale;
  if (i == 1) {
    for (int k = 1; k <= Generale::ProvaCorrente && k <= 6; ++k) LabCambiaColore[static_cast<size_t>(k)]->show();
    return;
  }
  // Command 6 restores the original colours and, with a graph window open, applies and redraws
  // them without asking for a colour.
  if (i == 6) {
    Generale::ImpostaColoriOriginari();
    if (grafico_) {
      grafico_->ApplicaColori();
      grafico_->Ridisegna();
    }
    return;
  }
  // campo is the colour field that commands 0 and 2 to 5 change. Any other index returns without
  // doing anything.
  int32_t* campo = nullptr;
  int32_t iniziale = 0;
  switch (i) {
  case 0:
    campo = &c.ColoreSfondo;
    // The background starts from what the plot shows when a graph window is open.
    iniziale = grafico_ ? grafico_->PicGrafico->Surface().BackColor : c.ColoreSfondo;
    break;
  case 2:
    campo = &c.ColoreAssi;
    iniziale = c.ColoreAssi;
    break;
  case 3:
    campo = &c.ColoreTitoli;
    iniziale = c.ColoreTitoli;
    break;
  case 4:
    campo = &c.ColoreEtichette;
    iniziale = c.ColoreEtichette;
    break;
  case 5:
    campo = &c.ColoreGriglia;
    iniziale = c.ColoreGriglia;
    break;
  default:
    return;
  }
  const std::optional<int32_t> scelto = Colore(iniziale);
  if (!scelto) return;
  *campo = *scelto;
  // Without a graph window the colour is only stored; the axis colour (2) is only stored as well.
  if (!grafico_ || i == 2) return;
  grafico_->ApplicaColori();
  // A new background clears the plot to it; the graph comes back over it at once.
  if (i == 0) grafico_->Ridisegna();
  grafico_->update();
}

void FUNZIONI::LabCambiaColore_Click(int16_t i) {
  if (i < 1 || i > 6) return;
  int32_t& colore = Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(i)];
  // The test's colour is changed in the options at once. Only its button's text colour is updated
  // here, and nothing is redrawn.
  const std::optional<int32_t> scelto = Colore(colore);
  if (!scelto) return;
  colore = *scelto;
  LabCambiaColore[static_cast<size_t>(i)]->setStyleSheet(
      QStringLiteral("QPushButton{color:%1;}").arg(Qc(colore).name()));
}

// ---- opener ---------------------------------------------------------------------------

void Grafici::ChiamaFunzioni(int16_t pagina) { ChiamaFunzioni(pagina, FinestraGraficiAperta()); }

void Grafici::ChiamaFunzioni(int16_t pagina, CURVE* grafico) {
  // The dialog is modal over the open graph window, or over the main window when none is open. It
  // lives on the stack, so every opening builds new controls.
  QWidget* proprietario = grafico ? static_cast<QWidget*>(grafico) : FinestraPrincipale();
  FUNZIONI dialogo(grafico, proprietario);
  dialogo.Prepara(pagina);
  dialogo.exec();
}
