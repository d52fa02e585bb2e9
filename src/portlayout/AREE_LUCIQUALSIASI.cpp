/*
 * Runs an interactive editor for the outline of the current test's port. TelaContorno keeps an
 * off-screen surface that EditorContorno draws on. It paints that surface with the control-point
 * markers over it and passes presses and moves back through its Premuto and Mosso callbacks.
 * AREE_LUCIQUALSIASI builds the tool buttons, the width box and the precision panel, and lays them
 * out on every resize. Each action goes to an EditorContorno function working on the shared Editor
 * state, followed by AggiornaStrumenti and a repaint. Apri shows the dialog modally, then
 * recomputes the port figures, reports refused values and asks the developed view to redraw;
 * Installa publishes Apri as SviluppoLuci::ApriEditorLibero.
 */
#include "portlayout/AREE_LUCIQUALSIASI.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "core/CasellaNumerica.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "core/Testo.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "portlayout/EditorContorno.h"
#include "portlayout/SviluppoLuci.h"
#include "project/CalcoliVariabili.h"
#include "project/Caricatori.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/ValoriRifiutati.h"

namespace {

using EditorContorno::Editor;
using Platform::Pixels;
using Platform::Twips;

// The tool panel's height is in twips and goes through Pixels; the precision panel's heights are
// already pixels, and CmdAccantonaAccuracy_Click tells folded from open by comparing the height
// with kPannelloChiuso.
constexpr int kAltezzaPannello = 615; // PanelTools, twips
constexpr int kPannelloAperto = 273;  // precision panel, pixels
constexpr int kPannelloChiuso = 25;
constexpr int32_t kFondoTela = 0xC0C0C0;

// Factor and number format of the chosen length unit; widths are kept in internal units and
// multiplied by Fattore only for display.
float Fattore() { return Generale::FattoreUnita[Generale::UnitaLunghezza]; }
const std::string& Formato() { return Generale::FormatoUnita[Generale::UnitaLunghezza]; }

// Returns a reference, so changes the editor makes reach the ports stored in Generale::Prove.
auto& LuciCorrenti() { return Generale::Prove[size_t(Generale::ProvaCorrente)].Luci; }

// Maps Qt buttons to the editor's bit flags. A press passes only the button that changed; a move
// passes every button held, so PulsanteSinistro alone means only the left one is down.
int Pulsanti(Qt::MouseButtons b) {
  int p = 0;
  if (b & Qt::LeftButton) p |= EditorContorno::PulsanteSinistro;
  if (b & Qt::RightButton) p |= EditorContorno::PulsanteDestro;
  if (b & Qt::MiddleButton) p |= EditorContorno::PulsanteCentrale;
  return p;
}

} // namespace

// ---- canvas ----

TelaContorno::TelaContorno(QWidget* parent) : QWidget(parent), surface_(1, 1, 96.0) {
  setObjectName("PicDisegno");
  // Tracking lets moves with no button reach Mosso, so the coordinate readouts follow the pointer.
  setMouseTracking(true);
  // Dimensiona keeps the surface the widget's size and paintEvent covers it with the image, so Qt
  // need not clear first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_.SetScaleMode(Platform::vbPixels);
  surface_.BackColor = kFondoTela;
  surface_.Cls();
}

// Sizes are clamped to 1 so an empty layout still gives a valid surface. The surface is resized
// only on a real change, but it is cleared on every call, so the drawing must be redone afterwards
// (Layout in resizeEvent, Apri in Attiva).
void TelaContorno::Dimensiona(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (surface_.DeviceWidth() != w || surface_.DeviceHeight() != h) surface_.Resize(w, h);
  surface_.SetScaleMode(Platform::vbPixels);
  surface_.Cls();
}

void TelaContorno::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_.Image());
  // The control-point markers lie over the drawing, as shapes over a picture.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // The markers are painted at paint time and never drawn into the surface, so moving one needs
  // only update(), not a redraw of the outline.
  const float r = EditorContorno::LatoMarcatore / 2;
  for (const auto& m : Editor.Marcatori)
    if (m.esiste && m.visibile) p.drawEllipse(QRectF(m.cx - r, m.cy - r, 2 * r, 2 * r));
}

void TelaContorno::mousePressEvent(QMouseEvent* e) {
  // The callbacks are set by the owning dialog; until then events are ignored.
  if (Premuto) Premuto(Pulsanti(e->button()), float(e->position().x()), float(e->position().y()));
}

void TelaContorno::mouseMoveEvent(QMouseEvent* e) {
  if (Mosso) Mosso(Pulsanti(e->buttons()), float(e->position().x()), float(e->position().y()));
}

// ---- editor ----

AREE_LUCIQUALSIASI::AREE_LUCIQUALSIASI(QWidget* parent) : QDialog(parent) {
  setObjectName("AREE_LUCIQUALSIASI");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, false));
  setWindowTitle("LUCI: Procedura grafica interattiva");
  setMouseTracking(true);
  resize(Pixels(11160), Pixels(7575));

  PicDisegno = new TelaContorno(this);
  PicDisegno->Premuto = [this](int pulsante, float x, float y) {
    // A press can change the editor's mode and tool states, so the buttons are refreshed and the
    // canvas repainted each time.
    EditorContorno::MouseDown(Editor, PicDisegno->Surface(), pulsante, x, y);
    AggiornaStrumenti();
    PicDisegno->update();
  };
  PicDisegno->Mosso = [this](int pulsanti, float x, float y) {
    PicDisegno->setCursor(Qt::CrossCursor);
    const auto [testoX, testoY] = EditorContorno::Coordinate(Editor, x, y);
    Platform::SetText(LblX, testoX);
    Platform::SetText(LblY, testoY);
    // The mode is read before MouseMove so that a mode change caused by the move also refreshes.
    // Plain hovering neither repaints nor touches the tools, and a drag refreshes only when the
    // left button is the only one held.
    const int16_t modo = Editor.ModoEditor;
    EditorContorno::MouseMove(Editor, PicDisegno->Surface(), pulsanti, x, y);
    if (pulsanti == EditorContorno::PulsanteSinistro || modo != Editor.ModoEditor) {
      AggiornaStrumenti();
      PicDisegno->update();
    }
  };

  PanelTools = Platform::NewControl<QFrame>(this, "PanelTools");
  PanelTools->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelTools->setMouseTracking(true);
  // Moves over the dialog and the tool panel pass through eventFilter, which blanks the readouts
  // once the pointer is off the canvas.
  PanelTools->installEventFilter(this);
  installEventFilter(this);
  PicTools = Platform::NewControlAt<QWidget>(PanelTools, "PicTools", Twips{0, 0, 6975, 525});

  // X positions in twips of the nine tools. Tools 6 and 7 share one spot; which of them is visible
  // follows Editor.Strumenti.
  const int xTools[9] = {750, 1350, 1950, 2550, 3150, 4350, 150, 150, 3750};
  for (int i = 0; i < 9; ++i) {
    auto* b = Platform::NewArrayControl<QToolButton>(PicTools, "CmdTools", i);
    Platform::PlaceTwips(b, {xTools[i], 0, 525, 525});
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(false);
    connect(b, &QToolButton::clicked, this, [this, i] { CmdTools_Click(i); });
    CmdTools[size_t(i)] = b;
  }
  // Tools 5..7 get their fixed pictures 15..17 here; the others get theirs from AggiornaStrumenti.
  for (int i : {5, 6, 7}) CmdTools[size_t(i)]->setIcon(Immagine(10 + i));

  LblLarghezza = Platform::NewControlAt<QLabel>(PicTools, "LblLarghezza", Twips{5010, 0, 1695, 255});
  LblLarghezza->setTextFormat(Qt::PlainText);
  // The range given here is replaced in Attiva by ImpostaIntervallo(0, LarghezzaMassima).
  Generale::CasellaNumerica::Campo campo;
  campo.grandezza = Generale::UnitaLunghezza;
  campo.massimo = 1;
  TxtB = new Generale::CasellaNumerica(PicTools, "TxtB", campo);
  Platform::PlaceTwips(TxtB, {5010, 210, 1005, 285});
  TxtB->setAlignment(Qt::AlignCenter);
  TxtB->setStyleSheet("color: #0000C0; background-color: white;");
  CmdOKLarghezza = Platform::NewControlAt<QPushButton>(PicTools, "CmdOKLarghezza", Twips{6120, 210, 435, 315}, "OK");
  CmdRestore = Platform::NewControlAt<QPushButton>(PicTools, "CmdRestore", Twips{6570, 210, 375, 315}, "=");
  // Without auto-default, Enter in a box does not press these buttons.
  for (auto* b : {CmdOKLarghezza, CmdRestore}) b->setAutoDefault(false);
  connect(CmdOKLarghezza, &QPushButton::clicked, this, &AREE_LUCIQUALSIASI::CmdOKLarghezza_Click);
  connect(CmdRestore, &QPushButton::clicked, this, &AREE_LUCIQUALSIASI::CmdRestore_Click);

  auto lettura = [this](const char* nome) {
    // Only the size is set here; DisponiLetture places the readouts and sets their width and font.
    auto* l = Platform::NewControlAt<QLabel>(PanelTools, nome, Twips{0, 0, 1185, 345});
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  LblX = lettura("LblX");
  LblY = lettura("LblY");
  CmdOK = Platform::NewControlAt<QPushButton>(PanelTools, "CmdOK", Twips{0, 0, 1515, 495}, "OK");
  CmdOK->setAutoDefault(false);
  connect(CmdOK, &QPushButton::clicked, this, &AREE_LUCIQUALSIASI::CmdOK_Click);

  // The precision panel, in the bottom-left corner of the canvas.
  PicAccuracy = Platform::NewControl<QFrame>(PicDisegno, "PicAccuracy");
  PicAccuracy->setFrameStyle(QFrame::Box | QFrame::Plain);
  PicAccuracy->setAutoFillBackground(true);
  // The panel lies on the canvas but is no part of it: the default pointer, not the cross.
  PicAccuracy->setCursor(Qt::ArrowCursor);
  // A provisional place; SistemaPannello anchors the panel to the canvas's bottom edge in Disponi.
  PicAccuracy->setGeometry(0, 0, Pixels(1395), kPannelloAperto);
  LblAccuracy[0] = Platform::NewArrayControl<QLabel>(PicAccuracy, "LblAccuracy", 0);
  Platform::PlaceTwips(LblAccuracy[0], {0, 0, 1305, 315});
  LblAccuracy[0]->setStyleSheet("color: white; background-color: #0000FF;");
  LblAccuracy[0]->setTextFormat(Qt::PlainText);
  CmdAccantonaAccuracy = Platform::NewControl<QToolButton>(PicAccuracy, "CmdAccantonaAccuracy");
  CmdAccantonaAccuracy->setGeometry(Pixels(930), 0, Pixels(375), Pixels(315));
  CmdAccantonaAccuracy->setIcon(Immagine(1));
  connect(CmdAccantonaAccuracy, &QToolButton::clicked, this, &AREE_LUCIQUALSIASI::CmdAccantonaAccuracy_Click);
  // The eight fixed point steps, then "X", which takes its value from TxtXAccuracy; index 8 is the
  // free option throughout.
  const char* gradi[9] = {"1", "2", "5", "10", "15", "20", "25", "30", "X"};
  for (int i = 0; i < 9; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(PicAccuracy, "OptAccuracy", i);
    Platform::PlaceTwips(o, {60, 330 + 300 * i, 1155, 285});
    Platform::SetText(o, std::string(gradi[i]) + " \xB0");
    connect(o, &QRadioButton::clicked, this, [this, i] { OptAccuracy_Click(i); });
    OptAccuracy[size_t(i)] = o;
  }
  TxtXAccuracy = Platform::NewControlAt<QLineEdit>(PicAccuracy, "TxtXAccuracy", Twips{630, 2730, 615, 285});
  TxtXAccuracy->setAlignment(Qt::AlignCenter);
  TxtXAccuracy->setStyleSheet("color: #000080;");
  LblAccuracy[1] = Platform::NewArrayControl<QLabel>(PicAccuracy, "LblAccuracy", 1);
  // The whole range under the free precision's box, across the panel.
  Platform::PlaceTwips(LblAccuracy[1], {60, 3030, 1245, 285});
  LblAccuracy[1]->setAlignment(Qt::AlignCenter);
  LblAccuracy[1]->setTextFormat(Qt::PlainText);
  CmdOKAccuracy = Platform::NewControlAt<QPushButton>(PicAccuracy, "CmdOKAccuracy", Twips{330, 3480, 615, 405}, "OK");
  CmdOKAccuracy->setAutoDefault(false);
  connect(CmdOKAccuracy, &QPushButton::clicked, this, &AREE_LUCIQUALSIASI::CmdOKAccuracy_Click);
  // AggiornaStrumenti shows it only when Editor.PannelloPrecisioneVisibile.
  PicAccuracy->hide();

  suggerimenti_ = new Generale::SuggerimentiStato(this, nullptr);
  // The hint text is built when it is asked for, so it follows the current LarghezzaMassima.
  suggerimenti_->Aggiungi(LblLarghezza, [this] { return TestoIntervallo(); });
  suggerimenti_->Aggiungi(TxtB, [this] { return TestoIntervallo(); });

  ImpostaTesto();
}

AREE_LUCIQUALSIASI::~AREE_LUCIQUALSIASI() = default;

void AREE_LUCIQUALSIASI::ImpostaTesto() {
  Platform::SetText(this, Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 48)));
  CmdOK->setText(Testo(LOADTXT2::FrmTastiComuni, 2));
  CmdOKLarghezza->setText(Testo(LOADTXT2::FrmTastiComuni, 2));
  CmdOKAccuracy->setText(Testo(LOADTXT2::FrmTastiComuni, 2));
  CmdTools[0]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 49));
  CmdTools[1]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 50));
  CmdTools[2]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 51));
  CmdTools[3]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 52));
  CmdTools[4]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 53));
  CmdTools[5]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 54));
  CmdTools[6]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 55));
  CmdTools[7]->setToolTip(Testo(LOADTXT2::FrmConfLuci, 29));
  CmdTools[8]->setToolTip(Testo(LOADTXT2::Common, 15));
  LblLarghezza->setText(Testo(LOADTXT2::FrmAlimentazione, 14) + " " +
                        Platform::FromLatin1(Generale::EtichettaUnita[Generale::UnitaLunghezza]) + ":");
  LblAccuracy[0]->setText("  " + Testo(LOADTXT2::FrmConfLuci, 71));
  // The free precision's range label comes from the same AmbitoPrecisione that ControlloPrecisione
  // reports against.
  const Generale::Ambito precisione = EditorContorno::AmbitoPrecisione();
  Platform::SetText(LblAccuracy[1], "(" + Generale::FormattaNumero(precisione.minimo.limite, "#") + "-" +
                                        Generale::FormattaNumero(precisione.massimo.limite, "#") + ")");
}

// With no owner the active window is used. PrimaDelSalvataggio is taken before the dialog runs and
// reports afterwards. The editor lives in an inner block, so it is destroyed before the figures
// are recalculated.
void AREE_LUCIQUALSIASI::Apri(QWidget* owner) {
  if (!owner) owner = QApplication::activeWindow();
  const Generale::PrimaDelSalvataggio prima(Generale::ProvaCorrente);
  {
    AREE_LUCIQUALSIASI editor(owner);
    Generale::CentraForm(owner, &editor);
    editor.exec();
  }
  // An outline stored, or a width applied before the close box: the figures follow, and
  // what other pages now refuse of the port's new width is said.
  Calcoli::AggiornaLuci(Generale::ProvaCorrente);
  prima.Segnala();
  // The developed-view hook may be unset; the redraw is then skipped.
  if (SviluppoLuci::RidisegnaSviluppo) SviluppoLuci::RidisegnaSviluppo();
}

void AREE_LUCIQUALSIASI::Installa() {
  SviluppoLuci::ApriEditorLibero = [](QWidget* owner) { Apri(owner); };
}

void AREE_LUCIQUALSIASI::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // attivato_ makes the setup run on the first show only.
  if (attivato_) return;
  attivato_ = true;
  // Always maximised: the canvas takes the whole screen.
  if (QScreen* schermo = screen()) setGeometry(schermo->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  // Layout comes before Attiva so EditorContorno::Apri receives the real canvas size.
  Disponi();
  Attiva(true);
  Platform::OrdinaTab(this);
}

void AREE_LUCIQUALSIASI::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Disponi();
  // Before activation only the widgets move. After it, the editor must lay out again, because
  // Dimensiona has cleared the surface.
  if (attivato_) {
    EditorContorno::Layout(Editor, PicDisegno->Surface(), float(PicDisegno->width()), float(PicDisegno->height()));
    PicDisegno->update();
  }
}

void AREE_LUCIQUALSIASI::Disponi() {
  const int W = width(), H = height();
  const int hPannello = Pixels(kAltezzaPannello);
  const int bordo = Pixels(60);
  // The canvas is inset 60 twips at the top left, and its height leaves room for the bottom tool
  // panel plus 180 twips.
  PicDisegno->setGeometry(bordo, bordo, std::max(W - Pixels(180), 1), std::max(H - hPannello - Pixels(180), 1));
  PicDisegno->Dimensiona(PicDisegno->width(), PicDisegno->height());
  PanelTools->setGeometry(0, H - hPannello, W, hPannello);
  // The margin is 1.584% of the width: for example, W = 1000 gives 15 pixels.
  const int margine = int(W * 0.01584);
  PicTools->move(W / 2 - PicTools->width() / 2, (hPannello - PicTools->height()) / 2);
  DisponiLetture(margine, hPannello);
  CmdOK->move(W - margine - CmdOK->width(), (hPannello - CmdOK->height()) / 2);
  // A new canvas opens the precision panel again in its corner.
  SistemaPannello(kPannelloAperto);
  CmdAccantonaAccuracy->setIcon(Immagine(1));
}

// The readout labels as wide as their longest reading (a coordinate of three digits and its
// sign) in the font installed in place of the form's, at least their design width; where
// the room left of the tools is short (a narrow screen) the two share it in a smaller type,
// so that a reading is never cut and no tool lies under them.
void AREE_LUCIQUALSIASI::DisponiLetture(int margine, int hPannello) {
  // The room is half of what lies left of the tools after the margin and two gaps. Example: tools
  // at x = 400, margine 15 and a 4-pixel gap give (400 - 15 - 8) / 2 = 188 per label.
  const int spazio = Pixels(60);
  const int stanza = std::max(0, (PicTools->x() - margine - 2 * spazio) / 2);
  QFont carattere = font();
  const qreal punti = carattere.pointSizeF();
  int larghezza = 0;
  // Steps down half a point at a time, to 5 at least. If no size fits, the width measured at the
  // last size tried is kept.
  for (qreal p = punti; p >= 5; p -= 0.5) {
    carattere.setPointSizeF(p);
    const QFontMetrics m(carattere);
    larghezza = m.horizontalAdvance(QStringLiteral("X [mm]: -000.0")) + 2 * LblX->frameWidth() + m.averageCharWidth();
    if (larghezza <= stanza) break;
  }
  // The design width of 1185 twips is a floor only while the room allows it; a narrow screen keeps
  // the measured width.
  larghezza = std::max(larghezza, std::min(Pixels(1185), stanza));
  for (QLabel* l : {LblX, LblY}) {
    l->setFont(carattere);
    l->resize(larghezza, l->height());
  }
  LblX->move(margine, (hPannello - LblX->height()) / 2);
  LblY->move(LblX->x() + LblX->width() + spazio, LblX->y());
}

void AREE_LUCIQUALSIASI::SistemaPannello(int altezza) {
  // Anchored to the canvas's bottom edge with its width unchanged, so folding it to 25 pixels
  // leaves only its header row.
  PicAccuracy->setGeometry(0, PicDisegno->height() - altezza, PicAccuracy->width(), altezza);
}

void AREE_LUCIQUALSIASI::Attiva(bool apertura) {
  // The widest outline follows the bore of the test in front.
  const float alesaggio = Generale::Prove[size_t(Generale::ProvaCorrente)].Manovellismo.Alesaggio;
  // The first show opens the editor on the port at the canvas size; the return from the save
  // dialog resumes it with Riattiva instead.
  if (apertura)
    EditorContorno::Apri(Editor, PicDisegno->Surface(), LuciCorrenti(), float(PicDisegno->width()),
                         float(PicDisegno->height()), alesaggio);
  else EditorContorno::Riattiva(Editor, PicDisegno->Surface(), LuciCorrenti(), alesaggio);
  CaricaDati();
  // The width box accepts 0 up to the largest width the editor allows for this bore.
  TxtB->ImpostaIntervallo(0, Editor.LarghezzaMassima);
  AggiornaStrumenti();
  PicDisegno->update();
}

void AREE_LUCIQUALSIASI::MostraLarghezza() {
  const DatiLuce& l = Editor.LuceEditor;
  // Shows the width in the user's unit and keeps the raw value beside it.
  TxtB->Imposta(Generale::Lettura(Generale::FormattaNumero(l.Larghezza * Fattore(), Formato()), l.Larghezza));
}

void AREE_LUCIQUALSIASI::CaricaDati() {
  const DatiLuce& l = Editor.LuceEditor;
  MostraLarghezza();
  // The stored point step picks its option. Option 8 means a free value, which is also written
  // into the box.
  const int opzione = EditorContorno::OpzionePrecisione(l.PassoPunti);
  if (opzione == 8) Platform::SetText(TxtXAccuracy, Generale::FormattaNumero(l.PassoPunti, "#"));
  OptAccuracy[size_t(opzione)]->setChecked(true);
  // setChecked does not emit clicked, so the option's handler is run by hand to set the precision
  // state.
  OptAccuracy_Click(opzione);
}

void AREE_LUCIQUALSIASI::AggiornaStrumenti() {
  for (int i = 0; i < 9; ++i) {
    const EditorContorno::Strumento& t = Editor.Strumenti[size_t(i)];
    QToolButton* b = CmdTools[size_t(i)];
    b->setEnabled(t.abilitato);
    b->setVisible(t.visibile);
    // An icon is replaced only when the tool names a picture above 0.
    if (t.immagine > 0) b->setIcon(Immagine(t.immagine));
  }
  // The width controls show only for a port that is no rotary valve.
  const bool larghezza = Editor.LuceEditor.ValvolaRotante == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{LblLarghezza, TxtB, CmdOKLarghezza, CmdRestore})
    w->setVisible(larghezza);
  PicAccuracy->setVisible(Editor.PannelloPrecisioneVisibile);
}

void AREE_LUCIQUALSIASI::Ridisegna() {
  EditorContorno::Ridisegna(PicDisegno->Surface(), Editor);
  PicDisegno->update();
}

void AREE_LUCIQUALSIASI::CmdTools_Click(int i) {
  // Tool 8 stores and saves. SalvaDopoOK = -1 sends CmdOK_Click down its save branch and is reset
  // to 0 at once, so a later OK closes as usual.
  if (i == 8) {
    Editor.SalvaDopoOK = -1;
    CmdOK_Click();
    Editor.SalvaDopoOK = 0;
    return;
  }
  EditorContorno::ClickStrumento(Editor, PicDisegno->Surface(), i);
  // Tool 6 also sets the fold button back to picture 1.
  if (i == 6) CmdAccantonaAccuracy->setIcon(Immagine(1));
  AggiornaStrumenti();
  PicDisegno->update();
}

void AREE_LUCIQUALSIASI::CmdOK_Click() {
  LblX->clear();
  LblY->clear();
  PicDisegno->unsetCursor();
  // A polygon needs three points: nothing is stored and the editor stays open.
  if (!EditorContorno::ContornoMemorizzabile(Editor)) {
    Platform::Beep();
    return;
  }
  // The test is marked modified only when MemorizzaForma reports a change.
  if (EditorContorno::MemorizzaForma(Editor, LuciCorrenti())) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  if (Editor.SalvaDopoOK == -1) {
    // The file written holds the figures of the outline just stored.
    Calcoli::AggiornaLuci(Generale::ProvaCorrente);
    if (SalvaCome) SalvaCome(this);
    // Back from the program's own dialog: the activation steps run again.
    Attiva(false);
    return;
  }
  // accept() ends exec() in Apri, which then updates the figures.
  accept();
}

QString AREE_LUCIQUALSIASI::TestoIntervallo() const {
  return Platform::FromLatin1(Generale::TestoIntervalloAmmesso(
      LOADTXT2::Testo(LOADTXT2::StatusBar, 26), EditorContorno::AmbitoLarghezza(Editor.LarghezzaMassima)));
}

bool AREE_LUCIQUALSIASI::ControlloLarghezza() {
  // A valid value goes to NuovaLarghezza for ApplicaLarghezza. A bad one is reported with its
  // range and the focus goes back to the box.
  const float w = TxtB->Valore();
  if (EditorContorno::LarghezzaValida(w, Editor.LarghezzaMassima)) {
    Editor.NuovaLarghezza = w;
    return true;
  }
  Generale::SegnalaValoreErrato(
      LOADTXT2::Testo(LOADTXT2::FrmAlimentazione, 14),
      Generale::CondizioneIntervallo(EditorContorno::AmbitoLarghezza(Editor.LarghezzaMassima)));
  Platform::TornaAllaCasella(TxtB);
  return false;
}

void AREE_LUCIQUALSIASI::CmdOKLarghezza_Click() {
  if (!ControlloLarghezza()) return;
  // With an outline present (UltimoPunto not 0), the width applies only after a Yes to the
  // question; any other answer keeps it.
  if (Editor.LuceEditor.UltimoPunto != 0 &&
      Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 35), Platform::vbYesNo | Platform::vbCritical) !=
          Platform::vbYes) {
    // The outline stays, and with it the width it was drawn for: the box shows that again.
    MostraLarghezza();
    return;
  }
  // Compared before ApplicaLarghezza, which would make the widths equal; only the selected ports
  // count, and the first difference settles it.
  bool cambiata = false;
  for (int k : EditorContorno::Selezionati(LuciCorrenti()))
    cambiata = cambiata || LuciCorrenti()[size_t(k)].Larghezza != Editor.NuovaLarghezza;
  EditorContorno::ApplicaLarghezza(Editor, PicDisegno->Surface(), LuciCorrenti());
  if (cambiata) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  AggiornaStrumenti();
  PicDisegno->update();
}

void AREE_LUCIQUALSIASI::CmdRestore_Click() {
  // Puts the original width in the box and goes through the same check, question and apply as OK.
  TxtB->Imposta(Generale::Lettura(Generale::FormattaNumero(Editor.LarghezzaOriginale * Fattore(), Formato()),
                                  Editor.LarghezzaOriginale));
  CmdOKLarghezza_Click();
}

void AREE_LUCIQUALSIASI::OptAccuracy_Click(int i) {
  TxtXAccuracy->setEnabled(false);
  // PrecisioneLibera = 10000 marks the free option for CmdOKAccuracy_Click. A preset takes its
  // step from the table at once, while the free value is read only on OK.
  Editor.PrecisioneLibera = 0;
  if (i < 8) {
    Editor.Precisione = EditorContorno::Precisioni[size_t(i)];
  } else {
    Editor.PrecisioneLibera = 10000;
    TxtXAccuracy->setEnabled(true);
  }
}

bool AREE_LUCIQUALSIASI::ControlloPrecisione() {
  // An empty optional means the text did not parse or lies outside AmbitoPrecisione.
  const auto p = EditorContorno::LeggiPrecisione(Platform::ToLatin1(TxtXAccuracy->text()));
  if (p) {
    Editor.Precisione = *p;
    // Both the working precision and the port's stored step take the value.
    Editor.LuceEditor.PassoPunti = float(*p);
    return true;
  }
  Generale::SegnalaValoreErrato(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 71),
                                Generale::CondizioneIntervallo(EditorContorno::AmbitoPrecisione()));
  Platform::TornaAllaCasella(TxtXAccuracy);
  return false;
}

void AREE_LUCIQUALSIASI::CmdOKAccuracy_Click() {
  // The free option is validated first; a preset's step goes straight to the port.
  if (Editor.PrecisioneLibera == 10000) {
    if (!ControlloPrecisione()) return;
  } else {
    Editor.LuceEditor.PassoPunti = float(Editor.Precisione);
  }
  // The new step takes effect through tool 6, exactly as if it had been clicked.
  CmdTools_Click(6);
}

void AREE_LUCIQUALSIASI::CmdAccantonaAccuracy_Click() {
  // Folded is told by height alone; picture 2 shows while folded, picture 1 while open.
  const bool chiuso = PicAccuracy->height() == kPannelloChiuso;
  SistemaPannello(chiuso ? kPannelloAperto : kPannelloChiuso);
  CmdAccantonaAccuracy->setIcon(Immagine(chiuso ? 1 : 2));
}

bool AREE_LUCIQUALSIASI::eventFilter(QObject* o, QEvent* e) {
  // The filter sits only on the dialog and the tool panel, so moves over the canvas never come
  // here. The event is always passed on.
  if (e->type() == QEvent::MouseMove && (o == this || o == PanelTools)) {
    LblX->clear();
    LblY->clear();
    PicDisegno->unsetCursor();
  }
  return QDialog::eventFilter(o, e);
}

QIcon AREE_LUCIQUALSIASI::Immagine(int indice) {
  // 1, 2: the panel's fold button; 3..14: tools 0..4 and 8, enabled then disabled;
  // 15..17: tools 5..7, whose pictures never change.
  QPixmap pm(28, 28);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Even pictures from 4 to 14 are the disabled versions, drawn in grays.
  const bool spento = indice >= 3 && indice <= 14 && indice % 2 == 0;
  const QColor inchiostro = spento ? QColor(150, 150, 150) : QColor(0, 0, 128);
  const QColor accento = spento ? QColor(170, 170, 170) : QColor(200, 0, 0);
  p.setPen(QPen(inchiostro, 2));
  auto punto = [&p](double x, double y, const QColor& c) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), 3, 3);
    p.restore();
  };
  // Picture 9 gives (9 - 3) / 2 = 3, delete, enabled; 10 gives the same tool disabled; 13 and 14
  // give tool 8; 15..17 give 5..7.
  const int strumento = indice <= 2 ? -1 : indice <= 12 ? (indice - 3) / 2 : indice <= 14 ? 8 : indice - 10;
  switch (strumento) {
  case -1: // fold (1) or open (2) the panel
    p.setPen(QPen(Qt::black, 2));
    if (indice == 1) p.drawLine(7, 20, 21, 20);
    else p.drawRect(7, 8, 14, 12);
    break;
  case 0: { // close the polygon
    p.drawPolyline(QPolygonF({{5, 20}, {10, 6}, {22, 9}, {23, 22}}));
    p.setPen(QPen(accento, 2, Qt::DashLine));
    p.drawLine(23, 22, 5, 20);
    break;
  }
  case 1: { // edit by control points
    QPainterPath c(QPointF(4, 22));
    c.cubicTo(8, 2, 20, 26, 24, 6);
    p.drawPath(c);
    for (QPointF q : {QPointF(4, 22), QPointF(14, 14), QPointF(24, 6)}) punto(q.x(), q.y(), accento);
    break;
  }
  case 2: // insert a control point
  case 3: // delete a control point
    p.drawLine(3, 20, 25, 20);
    punto(14, 20, inchiostro);
    p.setPen(QPen(accento, 2));
    p.drawLine(9, 9, 19, 9); // minus, and with the upright a plus
    // The upright is added only for insert, turning the minus into a plus.
    if (strumento == 2) p.drawLine(14, 4, 14, 14);
    break;
  case 4: { // smooth
    p.setPen(QPen(inchiostro, 1, Qt::DotLine));
    p.drawPolyline(QPolygonF({{3, 22}, {10, 6}, {18, 22}, {25, 6}}));
    p.setPen(QPen(accento, 2));
    QPainterPath c(QPointF(3, 22));
    c.cubicTo(8, 4, 13, 4, 14, 14);
    c.cubicTo(15, 24, 20, 24, 25, 6);
    p.drawPath(c);
    break;
  }
  // Tools 5..7 use fixed colours and are never drawn in gray.
  case 5: // clear the outline
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawEllipse(QRectF(5, 7, 18, 14));
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(6, 6, 22, 22);
    p.drawLine(22, 6, 6, 22);
    break;
  case 6: // elliptical guide
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawEllipse(QRectF(3, 7, 22, 14));
    for (QPointF q : {QPointF(25, 14), QPointF(14, 7), QPointF(3, 14), QPointF(14, 21)})
      punto(q.x(), q.y(), QColor(200, 0, 0));
    break;
  case 7: { // rotary-valve guide
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawArc(QRectF(3, 4, 22, 20), 20 * 16, 140 * 16);
    p.drawArc(QRectF(10, 17, 8, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 10.5), QPointF(10, 21));
    p.drawLine(QPointF(23.5, 10.5), QPointF(18, 21));
    break;
  }
  case 8: // store and save
    p.setPen(QPen(inchiostro, 2));
    p.drawRect(5, 5, 18, 18);
    p.fillRect(QRectF(9, 5, 10, 7), inchiostro);
    p.drawRect(9, 15, 10, 8);
    break;
  default:
    break;
  }
  return QIcon(pm);
}
