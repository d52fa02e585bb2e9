/*
 * Builds and runs the graph window, a dialog whose strips (plot title, Y axis, plot, X axis,
 * quantity column, command rows, status bar) are laid out in twips by CalcolaLayout and placed in
 * pixels at 15 twips per pixel. The Grafici globals hold the graph chosen, the zoom and the reader
 * state. Menu items, quantity buttons and port options set those globals and call Ridisegna, which
 * hands this window to DisegnaGrafico as its drawing target through Misure, ImpostaEtichetta and
 * the other target methods. Commands that open other windows go through the Comandi callbacks, and
 * most run through Dopo so captions, recent files and the title are read again afterwards. Closing
 * through done makes every test visible again and saves the notes box that the constructor loaded
 * from the settings.
 */
#include "graphs/CURVE.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "graphs/GraficiDisegno.h"
#include "graphs/LETTORE.h"
#include "platform/ChiaviAccesso.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/RecentFiles.h"
#include "project/Titoli.h"
#include "project/TitoliForm.h"

using namespace Grafici;

namespace {

// Layout and drawing measures are kept in twips, and Px rounds them to the nearest pixel: 450
// twips gives 30 px, and 855 gives 57 px.
constexpr double Tw = 15.0; // twips per pixel
int Px(double twips) { return static_cast<int>(std::lround(twips / Tw)); }
// Shorthand for text n of a section. The Testo overload below, which takes a widget, sets its text
// colour instead.
const std::string& Testo(const LOADTXT2::Sezione& s, int n) { return LOADTXT2::Testo(s, n); }

// Places a widget at a rectangle given in twips. Each edge and size is rounded on its own, so a
// right edge can land a pixel away from Px of left plus width.
void Posiziona(QWidget* w, const Rettangolo& r) {
  w->setGeometry(Px(r.Sinistra), Px(r.Alto), Px(r.Larghezza), Px(r.Altezza));
}

// Window and Base both take the colour, so plain widgets and edit fields fill alike. A child
// widget paints its ground only with auto-fill on.
void Sfondo(QWidget* w, int32_t c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Platform::RuntimeColor(c));
  p.setColor(QPalette::Base, Platform::RuntimeColor(c));
  w->setAutoFillBackground(true);
  w->setPalette(p);
}
// Sets the text colour of labels (WindowText) and buttons (ButtonText) alike and leaves the ground
// as it is.
void Testo(QWidget* w, int32_t c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Platform::RuntimeColor(c));
  p.setColor(QPalette::ButtonText, Platform::RuntimeColor(c));
  w->setPalette(p);
}

// Aligns the label and lets the strip behind it show through, so the ground seen is the strip's
// colour set by ApplicaColori.
QLabel* Etichetta(QLabel* l, Qt::Alignment a) {
  l->setAlignment(a);
  l->setAttribute(Qt::WA_TranslucentBackground);
  return l;
}

// The port groups' colours in the graph window's port list.
constexpr std::array<int32_t, 7> ColoriAree = {0x0000FF, 0x8080FF, 0xFF0000, 0xFF8080, 0xFFC0C0, 0xC0C000, 0xFFFF80};

// The settings section, under the product's name, that holds the notes box's place, size, text and
// visibility. CaricaNote reads it and SalvaNote writes it.
const char* const SettoreNote = "TextMemo";

} // namespace

// ---------------------------------------------------------------------------------------

PicGraficoCurve::PicGraficoCurve(QWidget* parent) : Platform::PictureBox(8, 8, parent) {
  setObjectName("PicGrafico");
  // With tracking on, moves with no button held also reach the Mouse handler, which refreshes the
  // status hint on each of them.
  setMouseTracking(true);
}

// Keeps the widget at least 8×8 px, the size the constructor gives it. The surface is resized only
// when its size differs, and the widget is fixed to that size so the layout cannot stretch it away
// from the surface.
void PicGraficoCurve::Ridimensiona(int w, int h) {
  w = std::max(w, 8), h = std::max(h, 8);
  if (Surface().DeviceWidth() != w || Surface().DeviceHeight() != h) Surface().Resize(w, h);
  setFixedSize(w, h);
}

// The surface is painted first, then the LineInfo segments and the zoom band over it. The overlay
// goes on the widget and leaves the surface image as it was.
void PicGraficoCurve::paintEvent(QPaintEvent* e) {
  Platform::PictureBox::paintEvent(e);
  QPainter p(this);
  for (const Segno& s : LineInfo) {
    if (!s.Visibile) continue;
    // Pens wider than 2 px get round caps, and thinner ones flat caps.
    QPen pen(Platform::RuntimeColor(s.Colore), s.Spessore, s.Punteggiato ? Qt::DotLine : Qt::SolidLine,
             s.Spessore > 2 ? Qt::RoundCap : Qt::FlatCap);
    p.setPen(pen);
    // A segment whose two ends coincide is drawn as a single point.
    if (s.a == s.b) p.drawPoint(s.a);
    else p.drawLine(s.a, s.b);
  }
  // The zoom band is drawn as an outline only, in the grid colour that ApplicaColori gives
  // ColoreShape1.
  if (Shape1Visibile) {
    p.setPen(QPen(Platform::RuntimeColor(ColoreShape1), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(Shape1.Sinistra, Shape1.Alto, Shape1.Larghezza, Shape1.Altezza));
  }
}

// ---------------------------------------------------------------------------------------

CURVE::CURVE(QWidget* parent) : QDialog(parent) {
  setObjectName("CURVE");
  setWindowTitle("Grafici");
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setWindowFlag(Qt::WindowMinimizeButtonHint);
  // Starts at the minimum size in pixels. ApriFinestraGrafici maximizes the window before it is
  // shown.
  resize(Px(LarghezzaMinimaCurve), Px(AltezzaMinimaCurve));
  Menu = Platform::NewControl<QMenuBar>(this, "Menu");
  Client = Platform::NewControl<QWidget>(this, "Client");
  // Colour 0 holds only until ApplicaColori paints the scale's background.
  Sfondo(Client, 0);

  PicTitleGrafico = Platform::NewControl<QWidget>(Client, "PicTitleGrafico");
  LblTitleGrafico = Etichetta(Platform::NewControl<QLabel>(PicTitleGrafico, "LblTitleGrafico"), Qt::AlignCenter);
  LblTitleGrafico->setFont(Platform::RuntimeFont("Times New Roman", 18, true));
  // Form_Resize later sets the width from the plot's width. The height is 30 px (450 twips).
  LblTitleGrafico->resize(600, Px(450));

  PicAsseY = Platform::NewControl<QWidget>(Client, "PicAsseY");
  // Y tick labels, each 57×13 px. They stay hidden until ImpostaEtichetta shows the ones a graph
  // uses.
  for (size_t i = 0; i < LblY1.size(); ++i) {
    LblY1[i] = Etichetta(Platform::NewArrayControl<QLabel>(PicAsseY, "LblY1", static_cast<int>(i)),
                         Qt::AlignRight | Qt::AlignVCenter);
    LblY1[i]->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
    LblY1[i]->resize(Px(855), Px(195));
    LblY1[i]->hide();
  }
  PicGrafico = new PicGraficoCurve(Client);
  TxtLegenda = Platform::NewControl<QPlainTextEdit>(PicGrafico, "TxtLegenda");
  TxtLegenda->setStyleSheet("QPlainTextEdit { background: #FFFFC0; color: black; }");
  TxtLegenda->setGeometry(0, 0, 129, 57);
  // The notes box's mouse events go through eventFilter, which moves and resizes the box. Tracking
  // lets the cursor show a resize edge before any button is pressed.
  TxtLegenda->viewport()->installEventFilter(this);
  TxtLegenda->viewport()->setMouseTracking(true);
  PicLogoKorva = Platform::NewControl<QLabel>(PicGrafico, "PicLogoKorva");
  PicLogoKorva->hide();

  PicAsseX = Platform::NewControl<QWidget>(Client, "PicAsseX");
  for (size_t i = 0; i < LblX.size(); ++i) {
    // These are children of Client rather than of the X strip: ImpostaEtichetta places them
    // against the strip's origin so the last label is not clipped by the strip.
    LblX[i] = Etichetta(Platform::NewArrayControl<QLabel>(Client, "LblX", static_cast<int>(i)), Qt::AlignCenter);
    LblX[i]->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
    LblX[i]->resize(Px(855), Px(195));
    LblX[i]->hide();
  }
  PicTitleBottom = Platform::NewControl<QWidget>(Client, "PicTitleBottom");
  LblTitleBottom = Etichetta(Platform::NewControl<QLabel>(PicTitleBottom, "LblTitleBottom"), Qt::AlignCenter);
  LblTitleBottom->setFont(Platform::RuntimeFont("Times New Roman", 12, true));
  LblTitleBottom->resize(Px(9945) - 8, Px(300));

  PicPulsantiera = Platform::NewControl<QWidget>(Client, "PicPulsantiera");
  const QFont piccolo = Platform::RuntimeFont("MS Sans Serif", 8.25);
  // Top of each quantity button in twips. A -1 puts the slot at y 0 hidden, so slots 8..15 exist
  // only to keep the numbering and never show, while slot 16 sits below slot 5.
  const int yGrandezza[17] = {870, 1230, 1590, 1950, 2310, 2670, 90, 450, -1, -1, -1, -1, -1, -1, -1, -1, 3090};
  for (int i = 0; i < 17; ++i) {
    auto* b = Platform::NewArrayControl<QPushButton>(PicPulsantiera, "CmdGrandezza", i);
    b->setFont(piccolo);
    Platform::PlaceTwips(b, {0, std::max(yGrandezza[i], 0), 1575, 375});
    b->setVisible(yGrandezza[i] >= 0);
    // Each button passes its own index, which CmdGrandezza_Click receives as its argument.
    connect(b, &QPushButton::clicked, this, [this, i] { CmdGrandezza_Click(static_cast<int16_t>(i)); });
    CmdGrandezza[static_cast<size_t>(i)] = b;
  }
  // Tops in twips of the seven port-group options, one under another beneath the quantity buttons.
  const int yAree[7] = {3510, 3750, 4020, 4290, 4560, 4830, 5070};
  for (int i = 0; i < 7; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(PicPulsantiera, "OptAree", i);
    o->setFont(piccolo);
    // From near the column's left edge across its width: the English captions ("Exhaust
    // (main)") do not fit from x 270. The graph's background behind them, as their colours expect.
    Platform::PlaceTwips(o, {60, yAree[i], 1530, 255});
    o->setAutoFillBackground(true);
    // The caption takes its port group's colour, and ApplicaColori later picks a ground on which
    // that colour reads.
    Testo(o, ColoriAree[static_cast<size_t>(i)]);
    // The options show only for the port-area graphs: GraficiItem 10 or 17, or ImpostaFinestra
    // when a port-area graph is current.
    o->hide();
    connect(o, &QRadioButton::clicked, this, [this, i] { OptAree_Click(static_cast<int16_t>(i)); });
    OptAree[static_cast<size_t>(i)] = o;
  }

  PicCommand = Platform::NewControl<QWidget>(Client, "PicCommand");
  // Left edge of each command button in twips. Slots 0..7 form the top row and 8..15 a row 300
  // twips below it. Slots 4 and 5 are -1, hidden here and again in AbilitaComandiGrafico.
  const int xRiga[16] = {210, 1410, 2610, 3810, -1, -1, 5010, 6210, 210, 1410, 2610, 3810, 5010, 6210, 7410, 8610};
  for (int i = 0; i < 16; ++i) {
    auto* b = Platform::NewArrayControl<QPushButton>(PicCommand, "CmdPulsantiera", i);
    b->setFont(piccolo);
    Platform::PlaceTwips(b, {std::max(xRiga[i], 0), i < 8 ? 0 : 300, 1230, 315});
    b->setVisible(xRiga[i] >= 0);
    connect(b, &QPushButton::clicked, this, [this, i] { CmdPulsantiera_Click(static_cast<int16_t>(i)); });
    CmdPulsantiera[static_cast<size_t>(i)] = b;
  }
  const QFont grassetto = Platform::RuntimeFont("MS Sans Serif", 9.75, true);
  // Sits right after top-row slot 7: 6210 + 1230 = 7440. CmdDati follows at 7440 + 1200 = 8640.
  CmdSucc = Platform::NewControlAt<QPushButton>(PicCommand, "CmdSucc", {7440, 0, 1200, 315});
  CmdSucc->setFont(grassetto);
  CmdSucc->setStyleSheet("QPushButton { background: #00FF00; color: black; } QPushButton:disabled { color: #606060; }");
  connect(CmdSucc, &QPushButton::clicked, this, &CURVE::CmdSucc_Click);
  CmdDati = Platform::NewControlAt<QPushButton>(PicCommand, "CmdDati", {8640, 0, 1185, 315});
  CmdDati->setFont(grassetto);
  CmdDati->setStyleSheet("QPushButton { background: #FFFF00; color: black; } QPushButton:disabled { color: #606060; }");
  connect(CmdDati, &QPushButton::clicked, this, &CURVE::CmdDati_Click);

  StatusBar = Platform::NewControl<QStatusBar>(Client, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setStyleSheet("QStatusBar { background: palette(window); }");
  Pannello = Platform::NewControl<QLabel>(StatusBar, "Pannello");
  // The panel takes all the bar's stretch, so the hints have its whole width.
  StatusBar->addWidget(Pannello, 1);
  PicSfondo = Platform::NewControl<QLabel>(Client, "PicSfondo");
  PicSfondo->hide();
  // Every strip stays hidden until the first Form_Resize has placed it, so none shows at its
  // default geometry.
  for (QWidget* w : {PicTitleGrafico, PicAsseY, static_cast<QWidget*>(PicGrafico), PicAsseX, PicTitleBottom, PicCommand,
                     static_cast<QWidget*>(StatusBar)})
    w->hide();
  // Hints into the window's own status bar.
  auto* suggerimenti = new Generale::SuggerimentiStato(this, Pannello);
  // Hint 81 goes over the window and its plain areas, 82 over each quantity button, 27..42 over
  // the sixteen commands in order, and 43 and 44 over CmdDati and CmdSucc.
  for (QWidget* w :
       {static_cast<QWidget*>(this), Client, PicPulsantiera, PicTitleBottom, static_cast<QWidget*>(PicGrafico)})
    suggerimenti->Aggiungi(w, LOADTXT2::StatusBar, 81);
  for (QPushButton* b : CmdGrandezza) suggerimenti->Aggiungi(b, LOADTXT2::StatusBar, 82);
  for (int i = 0; i < 16; ++i)
    suggerimenti->Aggiungi(CmdPulsantiera[static_cast<size_t>(i)], LOADTXT2::StatusBar, 27 + i);
  suggerimenti->Aggiungi(CmdDati, LOADTXT2::StatusBar, 43);
  suggerimenti->Aggiungi(CmdSucc, LOADTXT2::StatusBar, 44);

  // tipo 0 is a press, 1 a move and 2 a release. pulsante is 2 when the right button is pressed or
  // released, or held during a move. It is 1 for any other press or release and for a move with
  // the left button held, and 0 for a move with neither held. A move with both buttons held gives
  // 2, so it traces no band.
  PicGrafico->Mouse = [this](QMouseEvent* e, int tipo) {
    const int pulsante = (e->button() == Qt::RightButton || (tipo == 1 && (e->buttons() & Qt::RightButton)))
                             ? 2
                             : (tipo == 1 ? ((e->buttons() & Qt::LeftButton) ? 1 : 0) : 1);
    const float x = static_cast<float>(e->position().x()), y = static_cast<float>(e->position().y());
    if (tipo == 0) IniziaZoom(pulsante, x, y);
    if (tipo == 1) {
      // Every move over the plot puts hint 81 back into the status bar.
      Suggerimento(81);
      TracciaZoom(pulsante, x, y);
    }
    if (tipo == 2) ConcludiZoom(pulsante, x, y);
  };
  // The menus must exist before Form_Load, because CaricaNote sets the check of OpzioniItem[2].
  CostruisciMenu();
  Form_Load();
  // The recent files follow the stored list whoever changes it (an open from here that
  // fails drops its file while this window stays).
  LoadSaveFile::AvvisiMenuRecenti[this] = [this] { MostraRecenti(); };
}

// Removes the recent-files callback so the store never calls into a destroyed window.
CURVE::~CURVE() { LoadSaveFile::AvvisiMenuRecenti.erase(this); }

// Creates seven menus whose captions are their numbers, with the item counts in voci;
// Form_Activate later sets the real captions. Each item is stored at its 1-based index, with
// element 0 unused, and reports that index to its menu's click handler, which switches on it.
void CURVE::CostruisciMenu() {
  const int voci[8] = {0, 23, 9, 4, 4, 12, 8, 3};
  const char* nomi[8] = {"",         "FileItem", "InfoItem", "ScalaItem", "OpzioniItem", "GraficiItem", "TabelleItem",
                         "GuidaItem"};
  // Menu 7 and any other number fall to the default branch and get GuidaItem.
  auto arr = [this](int m) -> QAction** {
    switch (m) {
    case 1:
      return FileItem.data();
    case 2:
      return InfoItem.data();
    case 3:
      return ScalaItem.data();
    case 4:
      return OpzioniItem.data();
    case 5:
      return GraficiItem.data();
    case 6:
      return TabelleItem.data();
    default:
      return GuidaItem.data();
    }
  };
  for (int m = 1; m <= 7; ++m) {
    MenuItem[static_cast<size_t>(m)] = Menu->addMenu(QString::number(m));
    QAction** a = arr(m);
    for (int i = 1; i <= voci[m]; ++i) {
      QAction* v = MenuItem[static_cast<size_t>(m)]->addAction(QString::number(i));
      v->setObjectName(Platform::ControlName(nomi[m], i));
      v->setProperty("Index", i);
      a[i] = v;
      connect(v, &QAction::triggered, this, [this, m, i] {
        const auto k = static_cast<int16_t>(i);
        switch (m) {
        case 1:
          FileItem_Click(k);
          break;
        case 2:
          InfoItem_Click(k);
          break;
        case 3:
          ScalaItem_Click(k);
          break;
        case 4:
          OpzioniItem_Click(k);
          break;
        case 5:
          GraficiItem_Click(k);
          break;
        case 6:
          TabelleItem_Click(k);
          break;
        default:
          GuidaItem_Click(k);
          break;
        }
      });
    }
  }
  // The grid and notes items are toggles, and their handlers read isChecked after the click.
  OpzioniItem[1]->setCheckable(true);
  OpzioniItem[2]->setCheckable(true);
  // This item is hidden but still mapped by ScalaItem_Click and still enabled by
  // AbilitaComandiGrafico.
  ScalaItem[1]->setVisible(false);
}

// ---- load, layout, activation ----------------------------------------------------------

void CURVE::Form_Load() { CaricaNote(); }

// Resizes before the first show are ignored, since showEvent lays out the window itself then.
void CURVE::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (!primaVolta_) Form_Resize();
}

void CURVE::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only the first show lays out, activates and orders the tab focus. Later shows do nothing more.
  if (primaVolta_) {
    primaVolta_ = false;
    Form_Resize();
    Form_Activate();
    Platform::OrdinaTab(this);
  }
}

// Lays out the strips in twips, places them in pixels and shows them. It ends in ImpostaFinestra,
// so every resize draws the graph again from the options and ends any zoom.
void CURVE::Form_Resize() {
  // Must be paired with Attesa(false) below, because override cursors stack and one left unpaired
  // would stay.
  Attesa(true);
  const int menu = Menu->sizeHint().height();
  Menu->setGeometry(0, 0, width(), menu);
  Client->setGeometry(0, menu, width(), height() - menu);
  const int stato = StatusBar->sizeHint().height();
  // Outer = the window with its frame; the client is the area below the menu bar.
  const QRect f = frameGeometry();
  // The frame widths in twips, with the menu height counted in the vertical border, so the outer
  // height passed equals the frame's. For example, height 700, menu 20 and frame 731 give 680 + 51
  // = 731 px.
  const double bordoW = (f.width() - width()) * Tw, bordoH = (f.height() - height() + menu) * Tw;
  const LayoutCurve l =
      CalcolaLayout(Client->width() * Tw + bordoW, Client->height() * Tw + bordoH, Client->width() * Tw,
                    Client->height() * Tw, stato * Tw, LblTitleGrafico->width() * Tw, LblTitleGrafico->height() * Tw,
                    LblTitleBottom->width() * Tw, LblTitleBottom->height() * Tw);
  // The minimum sizes are outer sizes in twips. The frame is taken off to get the widget's own
  // minimum, which never goes below 100 px.
  const int minimoW = Px(LarghezzaMinimaCurve) - (f.width() - width()),
            minimoH = Px(AltezzaMinimaCurve) - (f.height() - height());
  setMinimumSize(std::max(minimoW, 100), std::max(minimoH, 100));
  // A window below its minimum is set back to it; the resize that follows lays it out.
  if (!isMaximized() && (width() < minimumWidth() || height() < minimumHeight()))
    resize(std::max(width(), minimumWidth()), std::max(height(), minimumHeight()));
  Posiziona(PicTitleGrafico, l.TitoloGrafico);
  Posiziona(PicAsseY, l.AsseY);
  Posiziona(PicPulsantiera, l.Pulsantiera);
  Posiziona(PicCommand, l.Comandi);
  Posiziona(PicTitleBottom, l.TitoloBottom);
  Posiziona(PicAsseX, l.AsseX);
  // The plot is moved and then sized through Ridimensiona, since its size is fixed and its surface
  // must match it.
  PicGrafico->move(Px(l.Grafico.Sinistra), Px(l.Grafico.Alto));
  PicGrafico->Ridimensiona(Px(l.Grafico.Larghezza), Px(l.Grafico.Altezza));
  // The label is as wide as the plot but keeps the centre the layout gives it, so its left edge
  // moves back by half the extra width. A layout width of 400 px and a label of 600 px put it 100
  // px further left.
  LblTitleGrafico->setFixedWidth(std::max(100, Px(l.Grafico.Larghezza)));
  LblTitleGrafico->move(Px(l.EtichettaTitolo.Sinistra) -
                            (LblTitleGrafico->width() - Px(l.EtichettaTitolo.Larghezza)) / 2,
                        Px(l.EtichettaTitolo.Alto));
  Posiziona(LblTitleBottom, l.EtichettaBottom);
  // The status bar runs along the client's bottom edge, across its whole width.
  StatusBar->setGeometry(0, Client->height() - stato, Client->width(), stato);
  for (QWidget* w : {PicTitleGrafico, PicAsseY, static_cast<QWidget*>(PicGrafico), PicAsseX, PicTitleBottom, PicCommand,
                     PicPulsantiera, static_cast<QWidget*>(StatusBar)})
    w->show();
  Attesa(false);
  // Runs after placing, because the drawing reads the new widget sizes through Misure.
  ImpostaFinestra();
}

// Reads this window's menu texts and sets each menu's title and items, then the button texts, the
// recent files and the window title. It runs at the first show and after every command through
// Dopo.
void CURVE::Form_Activate() {
  LOADTXT2::LeggiMenu("MnuCurve");
  const auto menu = LOADTXT2::MenuLetti();
  // Must match the counts in CostruisciMenu, since the loop indexes the item arrays it filled.
  const int voci[8] = {0, 23, 9, 4, 4, 12, 8, 3};
  std::array<QAction**, 8> arr{nullptr,
                               FileItem.data(),
                               InfoItem.data(),
                               ScalaItem.data(),
                               OpzioniItem.data(),
                               GraficiItem.data(),
                               TabelleItem.data(),
                               GuidaItem.data()};
  // Menus and items beyond what was read keep the captions they already have.
  for (int m = 1; m <= 7 && static_cast<size_t>(m) < menu.size(); ++m) {
    Platform::SetText(MenuItem[static_cast<size_t>(m)]->menuAction(), menu[static_cast<size_t>(m)].Titolo);
    for (int i = 1; i <= voci[m] && static_cast<size_t>(i) < menu[static_cast<size_t>(m)].Voci.size(); ++i) {
      const std::string& c = menu[static_cast<size_t>(m)].Voci[static_cast<size_t>(i)];
      // An item whose text is "-" becomes a separator. Setting it on each pass lets an item change
      // kind when the texts change.
      arr[static_cast<size_t>(m)][i]->setSeparator(c == "-");
      // A separator has no caption: the style would draw it beside the line.
      Platform::SetText(arr[static_cast<size_t>(m)][i], c == "-" ? std::string() : c);
    }
  }
  ImpostaTesto();
  // With a single test loaded, this replaces the caption ImpostaTesto just gave option 6: text 48
  // when that test's intake has ValvolaRotante == -1, and 29 otherwise.
  if (Generale::ProvaCorrente == 1)
    Platform::SetText(
        OptAree[6], Testo(LOADTXT2::Quantity, Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante == -1 ? 48 : 29));
  MostraRecenti();
  Generale::ImpostaTitoloFinestra(Testo(LOADTXT2::Curve, 1), this);
}

// Recent entries 1..6 go to FileItem 16..21. Each is hidden when empty and keeps its path in the
// action's data for FileItem_Click. Item 22 shows only when some entry exists.
void CURVE::MostraRecenti() {
  // Recent files from the store, as the main window shows them.
  const auto recenti = LoadSaveFile::ElencoRecenti();
  bool alcuno = false;
  for (int i = 1; i <= 6; ++i) {
    const std::string& r = recenti[static_cast<size_t>(i)];
    QAction* a = FileItem[static_cast<size_t>(15 + i)];
    a->setVisible(!r.empty());
    Platform::SetText(a, std::to_string(i) + " " + Platform::PathInText(r));
    a->setData(Platform::PathToQString(r));
    alcuno |= !r.empty();
  }
  FileItem[22]->setVisible(alcuno);
}

void CURVE::ImpostaTesto() {
  using LOADTXT2::Quantity;
  auto q = [](int n) { return Testo(LOADTXT2::Quantity, n); };
  // The quantity buttons give what the Graphs menu's items give (each with its key
  // there): their keys come last.
  const int g[8] = {1, 2, 3, -1, -2, 7, 43, 44};
  for (int i = 0; i < 8; ++i) {
    // A positive entry is a quantity text. -1 and -2 join text 4 with text 9 or 10 after a dot: -1
    // gives q(4) + ". " + q(9).
    std::string c = g[i] > 0 ? q(g[i]) : q(4) + ". " + q(g[i] == -1 ? 9 : 10);
    Platform::SetText(CmdGrandezza[static_cast<size_t>(i)], c);
  }
  Platform::SetText(CmdGrandezza[16], q(31));
  for (QPushButton* b : CmdGrandezza)
    if (b) Platform::ChiaveFacoltativa(b, 2);
  Platform::SetText(OptAree[0], q(26));
  Platform::SetText(OptAree[1], q(27));
  for (int i = 0; i < 3; ++i)
    Platform::SetText(OptAree[static_cast<size_t>(2 + i)], q(28) + " " + std::to_string(i + 1) + "\xB0");
  Platform::SetText(OptAree[5], Testo(LOADTXT2::FrmConfLuci, 6));
  Platform::SetText(OptAree[6], q(29));
  // Pairs of command-button index and text number in the Curve section. Buttons 6 and 11..15 take
  // their texts from other sections below.
  const std::pair<int, int> curve[] = {{0, 8}, {1, 9}, {2, 10}, {3, 7}, {7, 6}, {8, 5}, {9, 3}, {10, 2}};
  for (auto [i, n] : curve) Platform::SetText(CmdPulsantiera[static_cast<size_t>(i)], Testo(LOADTXT2::Curve, n));
  Platform::SetText(CmdPulsantiera[6], Testo(LOADTXT2::Simulazione, 2));
  const std::pair<int, int> comuni[] = {{11, 13}, {12, 14}, {13, 15}, {14, 4}, {15, 2}};
  for (auto [i, n] : comuni) Platform::SetText(CmdPulsantiera[static_cast<size_t>(i)], Testo(LOADTXT2::Common, n));
  Platform::SetText(CmdDati, Testo(LOADTXT2::Curve, 41));
  Platform::SetText(CmdSucc, Testo(LOADTXT2::Curve, 42));
  // The buttons that give what a menu item gives have their keys after Simulation, Data
  // and Variations, which no menu has; all are chosen together, around the menus' keys
  // (Alt+S is the Scale menu's).
  for (size_t i = 0; i < CmdPulsantiera.size(); ++i)
    if (CmdPulsantiera[i] && i != 6) Platform::ChiaveFacoltativa(CmdPulsantiera[i]);
  Platform::ChiaviDistinte(this);
}

void CURVE::keyPressEvent(QKeyEvent* e) {
  // The window closes by its Exit and its title bar only: Esc would lose zoom and hidden
  // tests without a word.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Brings the window back to the options: notes visibility, no overlay, grid and notes checks,
// colours, and then the graph. A port-area graph shows the options and checks its own one; any
// other replays the Graphs item stored as the last chosen.
void CURVE::ImpostaFinestra() {
  TxtLegenda->setVisible(Opzioni.Flag.NoteVisibili == -1);
  PicGrafico->Shape1Visibile = false;
  for (auto& s : PicGrafico->LineInfo) s.Visibile = false;
  OpzioniItem[1]->setChecked(Opzioni.Flag.Griglia == -1);
  OpzioniItem[2]->setChecked(Opzioni.Flag.NoteVisibili == -1);
  ApplicaColori();
  ScegliPrimoGrafico();
  // Port-area graphs are numbered from GraficoAreaScarico1 on, so GraficoAreaScarico1 + 3 checks
  // OptAree[3].
  if (GraficoCorrente >= GraficoAreaScarico1) {
    for (QRadioButton* o : OptAree) o->show();
    OptAree_Click(static_cast<int16_t>(GraficoCorrente - GraficoAreaScarico1));
  } else {
    GraficiItem_Click(Opzioni.ColoriScale.UltimoGrafico);
  }
  PicLogoKorva->hide();
  // Zoom state is cleared once the graph has been chosen and drawn.
  Zoom = false;
  ZoomInCorso = 0;
}

// Paints each strip's ground, the port options, the labels and the titles from the scale colours.
// It also sets the plot's background and band colour, and copies the test colours into the curve
// colours.
void CURVE::ApplicaColori() {
  const ColoriScale& c = Opzioni.ColoriScale;
  for (QWidget* w : {static_cast<QWidget*>(this), Client, PicTitleGrafico, PicTitleBottom, PicAsseY, PicCommand,
                     PicAsseX, PicPulsantiera})
    Sfondo(w, c.ColoreSfondo);
  // Each port's caption in its colour on the graph's ground where it reads there, otherwise
  // on a ground of its own; the option's circle keeps the light field its dot shows on.
  for (size_t i = 0; i < OptAree.size(); ++i) {
    QRadioButton* o = OptAree[i];
    QPalette p = o->palette();
    // The role a button fills its ground with (the button colour, not the window's).
    p.setColor(o->backgroundRole(), Platform::RuntimeColor(Platform::SfondoLeggibile(ColoriAree[i], c.ColoreSfondo)));
    // The circle's field and its dot, not the graph's ground the panel passes down.
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    o->setAutoFillBackground(true);
    o->setPalette(p);
  }
  for (QLabel* l : LblX) Testo(l, c.ColoreEtichette);
  for (QLabel* l : LblY1) Testo(l, c.ColoreEtichette);
  Testo(LblTitleGrafico, c.ColoreTitoli);
  Testo(LblTitleBottom, c.ColoreTitoli);
  PicGrafico->Surface().BackColor = c.ColoreSfondo;
  // Curves 1..6 take the colours of tests 1..6, so each test draws in its own colour.
  for (size_t i = 1; i <= 6; ++i) Opzioni.ColoriScale.ColoriCurve[i] = c.ColoriProve[i];
  PicGrafico->ColoreShape1 = c.ColoreGriglia;
  // The graph colours are the plot's, not the menu bar's: it keeps the system's menu
  // colours, every role set so the window's palette never reaches it.
  QPalette sistema = QApplication::palette(Menu);
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto gruppo = static_cast<QPalette::ColorGroup>(g);
      const auto ruolo = static_cast<QPalette::ColorRole>(r);
      sistema.setColor(gruppo, ruolo, sistema.color(gruppo, ruolo));
    }
  Menu->setPalette(sistema);
  for (QMenu* m : Menu->findChildren<QMenu*>()) m->setPalette(sistema);
}

// ---- commands --------------------------------------------------------------------------

void CURVE::Ridisegna() {
  // Power and torque need the results of every visible test. Whatever changed the tests
  // shown (the window's opening, Open, Compare with, Close tests, Hide tests), the window
  // shows the piston travel while one lacks them, as it opens for a test without them,
  // never a power graph without that test's curve.
  if (GruppoCorrente == GruppoPrestazioni && !CalcolaAbilitazioni().Risultati) {
    // Falls back to the travel graph of the kinematic group, the one the window opens on.
    GruppoCorrente = GruppoCinematica;
    GraficoCorrente = GraficoSpostamento;
  }
  DestinazioneDisegno = DisegnoSuFinestra;
  // The X quantity goes by reference: the renderer sets it for the graph kind and the
  // tracing reads what it set.
  int16_t a = 0, z = 0;
  DisegnaGrafico(*this, a, z, Opzioni.ColoriScale.AsseX);
  PicGrafico->Refresh();
}

// Items 1..6 are kinematic graphs and 7 and 8 performance ones, and GraficoCorrente takes the item
// number itself. Items 10 and 17 only show the port options and keep the graph until one is
// picked. Item 12 opens the distribution window. The options are hidden first, so any other item
// leaves them hidden.
void CURVE::GraficiItem_Click(int16_t k) {
  for (QRadioButton* o : OptAree) o->hide();
  if (k >= 1 && k <= 8) {
    GruppoCorrente = k <= 6 ? GruppoCinematica : GruppoPrestazioni;
    GraficoCorrente = k;
    Ridisegna();
  } else if (k == 10 || k == 17) {
    for (QRadioButton* o : OptAree) o->show();
  } else if (k == 12) {
    if (Comandi.Distribuzione) Dopo(Comandi.Distribuzione);
  }
}

// Option i selects graph GraficoAreaScarico1 + i. Options 0 and 1 belong to the exhaust-area group
// and 2..6 to the transfer group.
void CURVE::OptAree_Click(int16_t i) {
  OptAree[static_cast<size_t>(std::clamp<int>(i, 0, 6))]->setChecked(true);
  GraficoCorrente = static_cast<int16_t>(GraficoAreaScarico1 + i);
  GruppoCorrente = i <= 1 ? GruppoAreeScarico : GruppoAreeTravasi;
  Ridisegna();
}

// Runs a command, then Form_Activate, so captions, texts, recent files and the title are read
// again after the command's window closes.
void CURVE::Dopo(const std::function<void()>& f) {
  f();
  Form_Activate();
}

// Goes through done, so every test is made visible again and the notes are saved whichever command
// closes the window.
void CURVE::Chiudi() { done(QDialog::Accepted); }

void CURVE::FileItem_Click(int16_t i) {
  auto titolo = [this] { Generale::ImpostaTitoloFinestra(Testo(LOADTXT2::Curve, 1), this); };
  switch (i) {
  case 1:
    if (Comandi.Nuovo) {
      Comandi.Nuovo();
      // A new project closes the graph window once it is made.
      Chiudi();
    }
    break;
  case 2:
  case 3: {
    if (i == 2 && !Comandi.Apri) break;
    if (i == 3 && !Comandi.Compara) break;
    // FileCaricato is saved and cleared, so -1 after the command means this open loaded a file;
    // otherwise the old value goes back. caricate is 0 for Open and the number of loaded tests for
    // Compare, so comparing with 2 tests loaded makes slots 3..6 visible.
    const int16_t prima = Generale::FileCaricato;
    const int16_t caricate = i == 2 ? 0 : Generale::ProvaCorrente;
    Generale::FileCaricato = 0;
    Dopo([this, i] { i == 2 ? Comandi.Apri() : Comandi.Compara(this); });
    // A test opened from here comes up visible, whatever its slot held before; the tests
    // a comparison keeps stay as the user left them.
    const bool aperte = Generale::FileCaricato == -1;
    if (aperte)
      for (size_t t = static_cast<size_t>(caricate) + 1; t <= 6; ++t) Opzioni.Flag.ProveNascoste[t] = 0;
    else Generale::FileCaricato = prima;
    Ridisegna();
    titolo();
    break;
  }
  case 4:
    if (Comandi.Funzioni) {
      Dopo([] { Comandi.Funzioni(9); });
      Ridisegna();
      titolo();
    }
    break;
  case 6:
    if (Comandi.Salva) Dopo(Comandi.Salva);
    break;
  case 7:
    if (Comandi.SalvaCome) Dopo([this] { Comandi.SalvaCome(this); });
    break;
  case 10:
    if (Comandi.ImpostaStampante) Dopo([this] { Comandi.ImpostaStampante(*this); });
    break;
  case 11:
    if (Comandi.Anteprima) Dopo([this] { Comandi.Anteprima(*this); });
    break;
  case 12:
    if (Comandi.Stampa) Dopo([this] { Comandi.Stampa(*this); });
    break;
  case 14:
    if (Comandi.Funzioni) {
      Dopo([] { Comandi.Funzioni(7); });
      Ridisegna();
    }
    break;
  case 16:
  case 17:
  case 18:
  case 19:
  case 20:
  case 21: {
    // The compare mode and the load flag are saved and cleared. A ChiediSalvataggio result of 0
    // goes on to open the file as test 1. If nothing is loaded, both flags go back as -1 or 0 from
    // the saved values. After a load, every test is shown, the zoom ends, the texts are read again
    // and the graph is redrawn.
    modoConfrontoPrecedente_ = Generale::ModoConfronto;
    fileCaricatoPrecedente_ = Generale::FileCaricato;
    Generale::ModoConfronto = 0;
    Generale::FileCaricato = 0;
    if (Generale::ChiediSalvataggio(-1, Testo(LOADTXT2::MsgBox, 5), Platform::vbYesNoCancel | Platform::vbQuestion) ==
        0) {
      // The path comes from the item's data, set by MostraRecenti, and EstraiNomeFile splits it
      // into file name and folder.
      std::string percorso =
          Platform::Trim(Platform::PathFromQString(FileItem[static_cast<size_t>(i)]->data().toString()));
      std::string cartella;
      LoadSaveFile::NomeFileCorrente = LUCI::EstraiNomeFile(percorso, cartella);
      LoadSaveFile::CartellaCorrente = cartella;
      Generale::ProvaCorrente = 1;
      LUCI::ApriProva(LoadSaveFile::CartellaCorrente, LoadSaveFile::NomeFileCorrente);
    }
    if (Generale::FileCaricato != -1) {
      Generale::ModoConfronto = modoConfrontoPrecedente_ != 0 ? -1 : 0;
      Generale::FileCaricato = fileCaricatoPrecedente_ != 0 ? -1 : 0;
      break;
    }
    for (size_t t = 1; t <= 6; ++t) Opzioni.Flag.ProveNascoste[t] = 0;
    ZoomInCorso = 0;
    Zoom = false;
    Form_Activate();
    Ridisegna();
    break;
  }
  case 23:
    Chiudi();
    break;
  default:
    break;
  }
}

// Item 5 opens the reader. Items 1, 2, 3, 7 and 9 open pages 1, 2, 3, 10 and 8 of the functions
// window, and any other item does nothing. Only item 9 redraws the graph afterwards.
void CURVE::InfoItem_Click(int16_t i) {
  if (i == 5) {
    ChiamaLettore();
    return;
  }
  const int pagina = i == 1 ? 1 : i == 2 ? 2 : i == 3 ? 3 : i == 7 ? 10 : i == 9 ? 8 : 0;
  if (pagina == 0 || !Comandi.Funzioni) return;
  Dopo([pagina] { Comandi.Funzioni(static_cast<int16_t>(pagina)); });
  if (i == 9) Ridisegna();
}

// Items 1, 3 and 4 open pages 4, 5 and 6 of the functions window; any other item does nothing.
void CURVE::ScalaItem_Click(int16_t i) {
  const int pagina = i == 1 ? 4 : i == 3 ? 5 : i == 4 ? 6 : 0;
  if (pagina != 0 && Comandi.Funzioni) Dopo([pagina] { Comandi.Funzioni(static_cast<int16_t>(pagina)); });
}

// The grid and notes toggles store -1 or 0, as the options hold them, and item 4 opens page 11.
// All three redraw the graph; any other item returns without drawing.
void CURVE::OpzioniItem_Click(int16_t i) {
  if (i == 1) {
    Opzioni.Flag.Griglia = OpzioniItem[1]->isChecked() ? -1 : 0;
  } else if (i == 2) {
    Opzioni.Flag.NoteVisibili = OpzioniItem[2]->isChecked() ? -1 : 0;
    TxtLegenda->setVisible(Opzioni.Flag.NoteVisibili == -1);
  } else if (i == 4) {
    if (!Comandi.Funzioni) return;
    Dopo([] { Comandi.Funzioni(11); });
  } else {
    return;
  }
  Ridisegna();
}

// Items 1 and 2 open the table with that index, and 4, 5 and 7 run their own command. f stays
// empty when the command is not set, so nothing runs.
void CURVE::TabelleItem_Click(int16_t i) {
  std::function<void()> f;
  if ((i == 1 || i == 2) && Comandi.Tabella) f = [i] { Comandi.Tabella(i); };
  if (i == 4) f = Comandi.TabellaAltezze;
  if (i == 5) f = Comandi.TabellaAree;
  if (i == 7) f = Comandi.Riepilogo;
  if (f) Dopo(f);
}

void CURVE::GuidaItem_Click(int16_t i) {
  // Help is given this window and runs without Dopo, so the texts are not read again after it.
  if (i == 1 && Comandi.Guida) Comandi.Guida(this);
  if (i == 3 && Comandi.Informazioni) Dopo(Comandi.Informazioni);
}

// Each button forwards to a menu item: 0..2 to Info 1..3, 3 to the reader, 7 to File 14, 8 to Info
// 9, 9 to Table 1, 10 to Info 7, and 11..15 to File 2, 3, 7, 12 and 23. Button 6 closes the window
// before the simulation runs.
void CURVE::CmdPulsantiera_Click(int16_t i) {
  switch (i) {
  case 0:
  case 1:
  case 2:
    InfoItem_Click(static_cast<int16_t>(i + 1));
    break;
  case 3:
    InfoItem_Click(5);
    break;
  case 6:
    if (Comandi.Simulazione) {
      Chiudi();
      Comandi.Simulazione();
    }
    break;
  case 7:
    FileItem_Click(14);
    break;
  case 8:
    InfoItem_Click(9);
    break;
  case 9:
    TabelleItem_Click(1);
    break;
  case 10:
    InfoItem_Click(7);
    break;
  case 11:
    FileItem_Click(2);
    break;
  case 12:
    FileItem_Click(3);
    break;
  case 13:
    FileItem_Click(7);
    break;
  case 14:
    FileItem_Click(12);
    break;
  case 15:
    FileItem_Click(23);
    break;
  default:
    break;
  }
}

void CURVE::CmdDati_Click() {
  if (!Comandi.Dati) return;
  // The window closes before the data command runs.
  Chiudi();
  Comandi.Dati();
}

void CURVE::CmdSucc_Click() {
  // Does nothing once MassimoProve tests are loaded, the same bound under which
  // AbilitaComandiGrafico enables the button.
  if (!Comandi.Variazione || Generale::ProvaCorrente >= Generale::MassimoProve) return;
  Chiudi();
  Comandi.Variazione();
}

void CURVE::NascondiProva(int16_t i) {
  // Beeps when Grafici::NascondiProva refuses to hide the test, and redraws only when it accepts.
  if (!Grafici::NascondiProva(i)) {
    Platform::Beep();
    return;
  }
  Ridisegna();
}

// With data present (DatiPresenti -1), the graph commands follow the CalcolaAbilitazioni results.
// Then, whatever the data, each command follows whether its callback is set.
void CURVE::AbilitaComandiGrafico() {
  const AbilitazioniGrafico a = CalcolaAbilitazioni();
  if (Generale::DatiPresenti == -1) {
    for (int i = 0; i <= 5; ++i) CmdGrandezza[static_cast<size_t>(i)]->setEnabled(true);
    for (int i = 1; i <= 6; ++i) GraficiItem[static_cast<size_t>(i)]->setEnabled(true);
    // Offered only while every visible test has results: a power graph is drawn for all.
    const bool prestazioni = a.Risultati;
    for (int i : {6, 7}) CmdGrandezza[static_cast<size_t>(i)]->setEnabled(prestazioni);
    for (int i : {7, 8}) GraficiItem[static_cast<size_t>(i)]->setEnabled(prestazioni);
    AvvisoSimulazione(prestazioni);
    CmdPulsantiera[6]->setEnabled(a.Simulazione && Comandi.Simulazione);
    GraficiItem[10]->setEnabled(a.Luci);
    CmdGrandezza[16]->setEnabled(a.Luci);
    for (size_t k = 0; k < 7; ++k) OptAree[k]->setEnabled(a.Aree[k]);
    GraficiItem[12]->setEnabled(a.Configurazione && Comandi.Distribuzione);
    TabelleItem[4]->setEnabled(a.Configurazione && Comandi.TabellaAltezze);
    TabelleItem[5]->setEnabled(a.Configurazione && Comandi.TabellaAree);
    // Slots 4 and 5 stay hidden every time the commands are enabled.
    CmdPulsantiera[4]->hide();
    CmdPulsantiera[5]->hide();
    CmdSucc->setEnabled(Generale::ProvaCorrente < Generale::MassimoProve && Comandi.Variazione);
  }
  // Commands whose windows are not connected stay disabled; File 8 and Tabelle 8 have no action.
  const bool funzioni = static_cast<bool>(Comandi.Funzioni);
  for (int i : {1, 2, 3, 7, 9}) InfoItem[static_cast<size_t>(i)]->setEnabled(funzioni);
  for (int i : {1, 3, 4}) ScalaItem[static_cast<size_t>(i)]->setEnabled(funzioni);
  OpzioniItem[4]->setEnabled(funzioni);
  for (int i : {0, 1, 2, 7, 8, 10}) CmdPulsantiera[static_cast<size_t>(i)]->setEnabled(funzioni);
  FileItem[4]->setEnabled(funzioni);
  FileItem[14]->setEnabled(funzioni);
  FileItem[1]->setEnabled(static_cast<bool>(Comandi.Nuovo));
  FileItem[2]->setEnabled(static_cast<bool>(Comandi.Apri));
  CmdPulsantiera[11]->setEnabled(static_cast<bool>(Comandi.Apri));
  // Comparing adds a test: with six loaded there is no slot for it, as in the main window.
  const bool compara = Comandi.Compara && Generale::ProvaCorrente < Generale::MassimoProve;
  FileItem[3]->setEnabled(compara);
  CmdPulsantiera[12]->setEnabled(compara);
  FileItem[6]->setEnabled(static_cast<bool>(Comandi.Salva));
  FileItem[7]->setEnabled(static_cast<bool>(Comandi.SalvaCome));
  CmdPulsantiera[13]->setEnabled(static_cast<bool>(Comandi.SalvaCome));
  FileItem[8]->setEnabled(false);
  FileItem[10]->setEnabled(static_cast<bool>(Comandi.ImpostaStampante));
  FileItem[11]->setEnabled(static_cast<bool>(Comandi.Anteprima));
  FileItem[12]->setEnabled(static_cast<bool>(Comandi.Stampa));
  CmdPulsantiera[14]->setEnabled(static_cast<bool>(Comandi.Stampa));
  TabelleItem[1]->setEnabled(static_cast<bool>(Comandi.Tabella));
  TabelleItem[2]->setEnabled(static_cast<bool>(Comandi.Tabella));
  CmdPulsantiera[9]->setEnabled(static_cast<bool>(Comandi.Tabella));
  TabelleItem[7]->setEnabled(static_cast<bool>(Comandi.Riepilogo));
  TabelleItem[8]->setEnabled(false);
  CmdDati->setEnabled(static_cast<bool>(Comandi.Dati));
  // Applied after the data block, so a missing callback keeps the button disabled even where the
  // data rules enabled it.
  if (!Comandi.Variazione) CmdSucc->setEnabled(false);
  if (!Comandi.Simulazione) CmdPulsantiera[6]->setEnabled(false);
  GuidaItem[1]->setEnabled(static_cast<bool>(Comandi.Guida));
  GuidaItem[3]->setEnabled(static_cast<bool>(Comandi.Informazioni));
}

// ---- zoom and reader --------------------------------------------------------------------

void CURVE::IniziaZoom(int pulsante, float x, float y) {
  // Starts only with the left button. It marks a band in progress (ZoomInCorso -1) and starts a
  // zero-size band at the press.
  if (pulsante != 1) return;
  ZoomInCorso = -1;
  ZoomInizioX = x;
  ZoomInizioY = y;
  PicGrafico->Shape1 = {x, y, 0, 0};
  PicGrafico->Shape1Visibile = true;
  PicGrafico->update();
}

void CURVE::TracciaZoom(int pulsante, float x, float y) {
  // Redraws the band from the press point to the pointer while the left button is held.
  // TracciaBanda gives the rectangle from those two corners.
  if (pulsante != 1 || ZoomInCorso == 0) return;
  PicGrafico->Shape1 = TracciaBanda(ZoomInizioX, ZoomInizioY, x, y);
  PicGrafico->Shape1Visibile = true;
  PicGrafico->update();
}

void CURVE::ConcludiZoom(int pulsante, float, float) {
  if (pulsante == 1 && ZoomInCorso != 0) {
    const Rettangolo& b = PicGrafico->Shape1;
    const auto l = static_cast<float>(b.Sinistra), t = static_cast<float>(b.Alto);
    // Passes the band's left, right, bottom and top edges in plot pixels. The bottom comes before
    // the top because y grows downward.
    ConvertiZoom(l, l + static_cast<float>(b.Larghezza), t + static_cast<float>(b.Altezza), t);
    // A band that BandaEClick takes for a click opens the reader instead of zooming.
    // LettoreDaClick is -1 only during that call, and the X start is raised to the scale's XMin
    // first.
    if (!BandaEClick(b)) {
      Zoom = true;
      PicGrafico->Shape1Visibile = false;
      Ridisegna();
    } else {
      LettoreDaClick = -1;
      PicGrafico->Shape1Visibile = false;
      PicGrafico->update();
      if (CmdPulsantiera[3]->isEnabled()) {
        if (ZoomXMin < Opzioni.ColoriScale.XMin) ZoomXMin = Opzioni.ColoriScale.XMin;
        ChiamaLettore();
      }
      LettoreDaClick = 0;
    }
  } else if (pulsante == 2) {
    if (Zoom) {
      ZoomInCorso = 0;
      Zoom = false;
      Ridisegna();
    } else {
      MenuItem[5]->popup(QCursor::pos());
    }
  }
}

void CURVE::ChiamaLettore() {
  // The reader runs modally on this window. The texts are read again once it closes.
  LETTORE lettore(*this);
  lettore.exec();
  Form_Activate();
}

// ---- notes box ----------------------------------------------------------------------------

void CURVE::CaricaNote() {
  const std::string& app = App::ProductName;
  // Reads the box's place and size in pixels from the settings: 129×57 at the origin by default,
  // with width and height at least 8.
  auto num = [&](const char* k, const char* d) { return Platform::Val(Platform::GetSetting(app, SettoreNote, k, d)); };
  TxtLegenda->setGeometry(static_cast<int>(num("Left", "0")), static_cast<int>(num("Top", "0")),
                          std::max(8, static_cast<int>(num("Width", "129"))),
                          std::max(8, static_cast<int>(num("Height", "57"))));
  Platform::SetText(TxtLegenda, Platform::GetSetting(app, SettoreNote, "Text", ""));
  const std::string visibile = Platform::GetSetting(app, SettoreNote, "Visible", "True");
  // The box is visible when the stored value is "True" or "-1", and the box follows the menu
  // check.
  OpzioniItem[2]->setChecked(visibile == "True" || visibile == "-1");
  TxtLegenda->setVisible(OpzioniItem[2]->isChecked());
}

void CURVE::SalvaNote() {
  const std::string& app = App::ProductName;
  const QRect g = TxtLegenda->geometry();
  Platform::SaveSetting(app, SettoreNote, "Left", std::to_string(g.left()));
  Platform::SaveSetting(app, SettoreNote, "Top", std::to_string(g.top()));
  Platform::SaveSetting(app, SettoreNote, "Width", std::to_string(g.width()));
  Platform::SaveSetting(app, SettoreNote, "Height", std::to_string(g.height()));
  // The text is stored in Latin-1, as ToLatin1 gives it.
  Platform::SaveSetting(app, SettoreNote, "Text", Platform::ToLatin1(TxtLegenda->toPlainText()));
  // Records visibility relative to the plot, so a window already hidden still stores the box's own
  // state.
  Platform::SaveSetting(app, SettoreNote, "Visible", TxtLegenda->isVisibleTo(PicGrafico) ? "True" : "False");
}

// Moves and resizes the notes box. Positions in twips go to TrovaZonaNote, which gives 0 for the
// inside and 1..8 for a corner or edge, in the order of the cursor table. A left press inside
// starts a move, and the press still reaches the text. A press on an edge or corner is consumed,
// so the moves after it resize the box. The release ends both.
bool CURVE::eventFilter(QObject* o, QEvent* e) {
  if (o == TxtLegenda->viewport()) {
    auto* m = dynamic_cast<QMouseEvent*>(e);
    if (!m) return QDialog::eventFilter(o, e);
    const QRect g = TxtLegenda->geometry();
    // The pointer is mapped from the viewport to the whole box, frame included, so the zones are
    // measured against the box's outer edges.
    const QPointF p = TxtLegenda->viewport()->mapTo(TxtLegenda, m->position().toPoint());
    const double x = p.x() * Tw, y = p.y() * Tw;
    const bool sinistro = (m->buttons() & Qt::LeftButton) != 0;
    if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
      ZonaNote = TrovaZonaNote(x, y, g.width() * Tw, g.height() * Tw);
      if (ZonaNote == 0) {
        PresaNoteX = static_cast<float>(p.x());
        PresaNoteY = static_cast<float>(p.y());
        TrascinaNote = true;
        TxtLegenda->viewport()->setCursor(Qt::ArrowCursor);
      }
      return ZonaNote != 0;
    }
    if (e->type() == QEvent::MouseMove) {
      if (TrascinaNote && sinistro) {
        const QPoint q = TxtLegenda->mapTo(PicGrafico, p.toPoint());
        // Keeps the grab point under the pointer: the pointer mapped into the plot, minus the
        // offset recorded at the press.
        TxtLegenda->move(static_cast<int>(q.x() - PresaNoteX), static_cast<int>(q.y() - PresaNoteY));
        return true;
      }
      // Without a button held, or while inside, the zone is found again and only the cursor
      // changes. The event still reaches the text.
      if (!sinistro || ZonaNote == 0) {
        ZonaNote = TrovaZonaNote(x, y, g.width() * Tw, g.height() * Tw);
        static const Qt::CursorShape forme[9] = {Qt::IBeamCursor,     Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                 Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeHorCursor};
        TxtLegenda->viewport()->setCursor(forme[ZonaNote]);
        return false;
      }
      // Resizes the box in twips through RidimensionaNote and keeps it at least 1 px wide and
      // high.
      const Rettangolo r =
          RidimensionaNote(ZonaNote, {g.left() * Tw, g.top() * Tw, g.width() * Tw, g.height() * Tw}, x, y);
      TxtLegenda->setGeometry(Px(r.Sinistra), Px(r.Alto), std::max(1, Px(r.Larghezza)), std::max(1, Px(r.Altezza)));
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      // The release ends any move or resize and puts the text cursor back.
      TrascinaNote = false;
      ZonaNote = 0;
      TxtLegenda->viewport()->setCursor(Qt::IBeamCursor);
    }
    return QDialog::eventFilter(o, e);
  }
  return QDialog::eventFilter(o, e);
}

// Power and torque grey: the status bar says which visible tests wait for their simulation.
void CURVE::AvvisoSimulazione(bool prestazioni) {
  std::string nomi;
  if (!prestazioni)
    for (int i = 1; i <= std::clamp<int>(Generale::ProvaCorrente, 0, 6); ++i) {
      const DatiProva& p = Generale::Prove[static_cast<size_t>(i)];
      if (Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0 || p.Simulazione.RisultatiValidi != 0) continue;
      std::string nome = Platform::Trim(Generale::NomeProvaMostrato(static_cast<int16_t>(i)));
      if (nome.empty()) nome = Testo(LOADTXT2::Tab, 3) + " " + std::to_string(i);
      nomi += (nomi.empty() ? "" : ", ") + nome;
    }
  const QString avviso =
      nomi.empty() ? QString() : Platform::ShownText(Testo(LOADTXT2::StatusBar, 142) + " " + nomi + ".");
  // The grey buttons tell it too, on the pointer: a hint may have taken the bar since.
  for (int i : {6, 7}) CmdGrandezza[static_cast<size_t>(i)]->setToolTip(avviso);
  // A hint shown since stays; an old notice goes when the buttons come back.
  if (!avviso.isEmpty()) Pannello->setText(avviso);
  else if (!avvisoSimulazione_.isEmpty() && Pannello->text() == avvisoSimulazione_) Pannello->clear();
  // Kept so the next call can tell this notice in the bar apart from a hint shown since.
  avvisoSimulazione_ = avviso;
}

void CURVE::Suggerimento(int n) { Platform::SetText(Pannello, Testo(LOADTXT2::StatusBar, n)); }

// ---- drawing target -----------------------------------------------------------------------

MisureGrafico CURVE::Misure() const {
  // Sizes in twips for the renderer. The label sizes are read from label 0 of each axis.
  MisureGrafico m;
  m.LarghezzaGrafico = PicGrafico->width() * Tw;
  m.AltezzaGrafico = PicGrafico->height() * Tw;
  m.LarghezzaEtichettaX = LblX[0]->width() * Tw;
  m.AltezzaEtichettaX = LblX[0]->height() * Tw;
  m.LarghezzaAsseY = PicAsseY->width() * Tw;
  m.AltezzaAsseY = PicAsseY->height() * Tw;
  m.LarghezzaEtichettaY = LblY1[0]->width() * Tw;
  m.AltezzaEtichettaY = LblY1[0]->height() * Tw;
  return m;
}

void CURVE::ImpostaEtichetta(Asse asse, int i, const EtichettaAsse& e) {
  // The index is clamped to 0..10, so any index outside that range sets the label at the nearer
  // end.
  QLabel* l = (asse == Asse::X ? LblX : LblY1)[static_cast<size_t>(std::clamp(i, 0, 10))];
  QFont f = l->font();
  // The weight is set for each label, so the renderer can make single labels bold.
  f.setBold(e.Grassetto);
  l->setFont(f);
  Platform::SetText(l, e.Testo);
  if (asse == Asse::Y) {
    // Right-aligned up to the plot, the top edge at the tick.
    l->setGeometry(0, Px(e.Alto), PicAsseY->width() - 6, Px(e.Altezza));
  } else {
    // The X labels live on the client over their strip, so the last one, centred on the
    // plot's right end, is not cut by the strip's edge.
    l->setGeometry(PicAsseX->x() + Px(e.Sinistra), PicAsseX->y() + Px(e.Alto), Px(e.Larghezza), Px(e.Altezza));
    // Raised above the X strip and the plot, its siblings on the client, so neither covers it.
    l->raise();
  }
  l->setVisible(e.Visibile);
}

void CURVE::NascondiEtichetta(Asse asse, int i) {
  (asse == Asse::X ? LblX : LblY1)[static_cast<size_t>(std::clamp(i, 0, 10))]->hide();
}

void CURVE::MostraStriscia(Striscia s) {
  switch (s) {
  case Striscia::AsseX:
    PicAsseX->show();
    break;
  case Striscia::AsseY:
    PicAsseY->show();
    break;
  case Striscia::TitoloGrafico:
    PicTitleGrafico->show();
    break;
  case Striscia::TitoloBottom:
    PicTitleBottom->show();
    break;
  }
}

void CURVE::ImpostaTitolo(Titolo t, const std::string& testo) {
  Platform::SetText(t == Titolo::Grafico ? LblTitleGrafico : LblTitleBottom, testo);
}

std::string CURVE::TestoTitolo(Titolo t) const {
  // Reads the title back in Latin-1, the encoding the other text helpers take.
  return Platform::ToLatin1((t == Titolo::Grafico ? LblTitleGrafico : LblTitleBottom)->text());
}

void CURVE::ImpostaFontTitolo(Titolo t, const std::string& famiglia) {
  QLabel* l = t == Titolo::Grafico ? LblTitleGrafico : LblTitleBottom;
  QFont f = l->font();
  // The family name goes through Platform::FontFamily before it is applied.
  f.setFamily(Platform::FontFamily(famiglia));
  l->setFont(f);
}

void CURVE::Attesa(bool on) {
  // Override cursors stack, so each true must be followed by one false.
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void CURVE::done(int r) {
  // Every test is visible the next time; the notes box keeps its place and text.
  for (size_t t = 1; t <= 6; ++t) Opzioni.Flag.ProveNascoste[t] = 0;
  // Every close comes through here: Chiudi, and the title bar through reject.
  SalvaNote();
  QDialog::done(r);
}

void Grafici::ApriFinestraGrafici(QWidget* owner) {
  // Modal and maximized. The dialog ends with this stack frame, and its destructor removes the
  // recent-files callback.
  CURVE finestra(owner);
  finestra.setWindowState(Qt::WindowMaximized);
  finestra.exec();
}
