#include "simulation/FrmPrestazioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "core/App.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/Programma.h"
#include "platform/ChiaviAccesso.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/Prove.h"
#include "project/Titoli.h"
#include "project/ValoriProva.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/PagineSimulazione.h"
#include "simulation/PannelloLamelle.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/StampaDiagramma.h"

namespace {

const std::string& P(int n) { return LOADTXT2::Testo(LOADTXT2::FrmPrestazioni, n); }
// Colours are 0x00BBGGRR.
// Text colour, and a ground when given, through the palette: style sheets would put
// every widget of the window through the slow style-sheet style.
void Tinta(QWidget* w, int32_t testo, std::optional<QColor> sfondo = std::nullopt) {
  QPalette p = w->palette();
  for (auto ruolo : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(ruolo, Platform::RuntimeColor(testo));
  if (sfondo) {
    // The role the widget fills its ground with (a check box's is the button colour).
    p.setColor(w->backgroundRole(), *sfondo);
    w->setAutoFillBackground(true);
  }
  w->setPalette(p);
}
// A label with a one-pixel box in its text colour on the given ground.
void Riquadro(QLabel* l, int32_t testo, QColor sfondo) {
  Tinta(l, testo, sfondo);
  l->setFrameShape(QFrame::Box);
  l->setLineWidth(1);
}

// The curves of the selector and legend: drawn colour and legend colour.
constexpr std::array<int32_t, 10> ColoriCurve = {0x0000FF, 0xFF0000, 0x008000, 0x000080, 0x800000,
                                                 0xFF00FF, 0xC0C000, 0x00C000, 0x00FFFF, 0x000000};
constexpr int32_t ColoreLegenda8 = 0x0080FF;
constexpr int32_t Rosso = 0x0000FF, Blu = 0xFF0000, Verde = 0x008000;
// The intake and crankcase baseline and its caption: dark blue, apart from the grey grid.
constexpr int32_t ColoreAmbiente = 0x800000;

const char SezioneImpostazioni[] = "Settings";
// The animation slider's place, kept between runs whatever their end.
const char ChiaveVelocita[] = "SimulationSpeed";

// Legend label i's design place, in pixels of the window at its reference size: a
// column at the plot's upper right, inside it.
QPoint PostoLegenda(size_t i, float larghezzaRiferimento) {
  const int larghezzaBox = static_cast<int>(larghezzaRiferimento) - 240 / Prest::TwipPerPixel;
  const int destraPlot = larghezzaBox - Prest::BandaDestraPixel;
  return {destraPlot - 150, Prest::AltoPlotPixel + 6 + 16 * static_cast<int>(i)};
}

// A dotted or dash-dot line as a strip of pixels one wide: '1' is a pixel in the colour,
// '0' a transparent one, the pattern starting at the strip's first pixel. The plot draws
// its grid and markers with these strips: the painter's dashed pens cost tens of
// milliseconds on a plot this size, and a whole-plot image of the empty grid costs as
// much again on its first drawing (fresh memory).
QImage Striscia(int lunghezza, bool verticale, QRgb colore, std::string_view motivo) {
  lunghezza = std::max(1, lunghezza);
  QImage img(verticale ? 1 : lunghezza, verticale ? lunghezza : 1, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  for (int k = 0; k < lunghezza; ++k)
    if (motivo[static_cast<size_t>(k) % motivo.size()] == '1')
      img.setPixel(verticale ? 0 : k, verticale ? k : 0, colore);
  return img;
}

// Parts of the graphics library built for AVX can return with the upper halves of the
// vector registers still in use. The simulation's SSE code then pays a state-transition
// penalty on every instruction until they are cleared: with the window painting its
// frames, the sweep stepped about three times slower than headless. Cleared after every
// turn of the event loop that the driver takes.
void LiberaRegistriVettoriali() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) __asm__ volatile("vzeroupper");
#endif
}

} // namespace

PianoDiagramma::PianoDiagramma(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PicGrafico"));
  setMouseTracking(true);
  setAutoFillBackground(false);
  // Every paint covers its whole rectangle: the window's ground is not painted under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (auto& t : Tracce) t.reserve(2048);
}

void PianoDiagramma::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // A read-out changing outside the plot repaints only its own white ground.
  if (!e->rect().intersects(Plot)) {
    p.fillRect(e->rect(), Qt::white);
    return;
  }
  Disegna(p, e->rect());
  ++Disegni;
}

QImage PianoDiagramma::ImmaginePlot() const {
  QImage immagine(Plot.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  QPainter p(&immagine);
  p.translate(-Plot.topLeft());
  Disegna(p, Plot);
  return immagine;
}

void PianoDiagramma::Disegna(QPainter& p, const QRect& area) const {
  const int sinistra = Plot.left(), destra = Plot.left() + Plot.width() - 1;
  const int alto = Plot.top(), basso = Plot.top() + Plot.height() - 1;
  if (rigaGriglia_.width() != destra - sinistra + 1 || colonnaGriglia_.height() != basso - alto + 1 ||
      colonneMarcatori_.size() != Marcatori.size()) {
    const QRgb grigio = qRgb(0x80, 0x80, 0x80);
    rigaGriglia_ = Striscia(destra - sinistra + 1, false, grigio, "10");
    rigaAmbiente_ = Striscia(destra - sinistra + 1, false, Platform::RuntimeColor(ColoreAmbiente).rgb(), "1100");
    colonnaGriglia_ = Striscia(basso - alto + 1, true, grigio, "10");
    colonneMarcatori_.clear();
    for (const LineaMarcatore& m : Marcatori)
      colonneMarcatori_.push_back(Striscia(basso - alto + 1, true, m.colore.rgb(), "111111110011100"));
  }
  // The empty plot: white ground, black frame, dotted grid, dash-dot markers, in that
  // order (the grid's dots lie over the frame where they meet it).
  p.fillRect(area, Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(Plot.adjusted(0, 0, -1, -1));
  auto dentro = [&](int x, int y, const QImage& striscia) {
    if (area.intersects(QRect(QPoint(x, y), striscia.size()))) p.drawImage(x, y, striscia);
  };
  for (float y : GrigliaY) dentro(sinistra, static_cast<int>(y), rigaGriglia_);
  for (float x : GrigliaX) dentro(static_cast<int>(x), alto, colonnaGriglia_);
  for (size_t i = 0; i < Marcatori.size() && i < colonneMarcatori_.size(); ++i)
    if (Marcatori[i].visibile) dentro(static_cast<int>(Marcatori[i].x), alto, colonneMarcatori_[i]);
  if (BaseAmbiente >= alto && BaseAmbiente <= basso) dentro(sinistra, static_cast<int>(BaseAmbiente), rigaAmbiente_);
  p.setClipRect(Plot.intersected(area));
  for (size_t c = 0; c < Tracce.size(); ++c) {
    if (Tracce[c].size() < 2) continue;
    p.setPen(QPen(Platform::RuntimeColor(ColoriCurve[c]), 1));
    p.drawPolyline(Tracce[c].data(), static_cast<int>(Tracce[c].size()));
  }
}

QRect PianoDiagramma::PrendiAreaSporca() {
  if (sporco_[0] > sporco_[2]) return {};
  const auto giu = [](float v) { return static_cast<int>(std::floor(v)); };
  const QRect r(QPoint(giu(sporco_[0]) - 2, giu(sporco_[1]) - 2), QPoint(giu(sporco_[2]) + 3, giu(sporco_[3]) + 3));
  sporco_ = {1e30f, 1e30f, -1e30f, -1e30f};
  return r;
}

void PianoDiagramma::mouseMoveEvent(QMouseEvent* e) {
  if (MouseMosso) MouseMosso(e->position().toPoint());
  QWidget::mouseMoveEvent(e);
}

FrmPrestazioni::FrmPrestazioni(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FrmPrestazioni"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowModality(Qt::ApplicationModal);
  {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    setPalette(p);
    setAutoFillBackground(true);
  }
  PicGrafico = new PianoDiagramma(this);
  PicGrafico->MouseMosso = [this](QPoint p) { MostraLettura(p); };
  auto etichetta = [this](QWidget* parent, int32_t colore, bool bordo, Qt::Alignment a) {
    auto* l = new QLabel(parent);
    if (bordo) Riquadro(l, colore, Qt::white);
    else Tinta(l, colore);
    l->setAlignment(a);
    l->setMouseTracking(true);
    l->installEventFilter(this);
    return l;
  };
  for (auto& l : LblYData) {
    l = etichetta(PicGrafico, 0, true, Qt::AlignRight | Qt::AlignVCenter);
    l->resize(48, Prest::AltezzaEtichettaPixel);
  }
  for (auto& l : LblXData) {
    l = etichetta(PicGrafico, 0, true, Qt::AlignCenter);
    l->resize(Prest::LarghezzaEtichettaXPixel, Prest::AltezzaEtichettaPixel);
  }
  TxtScalaV = new QLineEdit(PicGrafico);
  TxtScalaV->setObjectName(QStringLiteral("TxtScalaV"));
  TxtScalaV->resize(49, 19);
  connect(TxtScalaV, &QLineEdit::textChanged, this, [this] { TxtScalaV_Change(); });
  auto marcatore = [&](int32_t colore) {
    QLabel* l = etichetta(PicGrafico, colore, false, Qt::AlignCenter);
    l->hide();
    return l;
  };
  LblApertScar = marcatore(Rosso);
  LblChiusScar = marcatore(Rosso);
  LblApertAsp = marcatore(Blu);
  LblChiusAsp = marcatore(Blu);
  for (size_t k = 0; k < 2; ++k) {
    LblPMI[k] = marcatore(Verde);
    LblPMS[k] = marcatore(Verde);
  }
  PicGrafico->Marcatori = {{0, Platform::RuntimeColor(Rosso), false}, {0, Platform::RuntimeColor(Blu), false},
                           {0, Platform::RuntimeColor(Blu), false},   {0, Platform::RuntimeColor(Verde), false},
                           {0, Platform::RuntimeColor(Verde), false}, {0, Platform::RuntimeColor(Verde), false},
                           {0, Platform::RuntimeColor(Verde), false}};
  LblAmbiente = etichetta(PicGrafico, ColoreAmbiente, false, Qt::AlignRight | Qt::AlignBottom);
  LblAmbiente->setObjectName(QStringLiteral("LblAmbiente"));
  LblAmbiente->hide();
  lblToolTip = etichetta(PicGrafico, 0, true, Qt::AlignLeft);
  Riquadro(lblToolTip, 0, QColor(0xFF, 0xFF, 0));
  lblToolTip->hide();
  // Frames: at most one repaint of the plot per display refresh, however fast the run.
  fotogrammi_.setInterval(16);
  connect(&fotogrammi_, &QTimer::timeout, this, [this] {
    const QRect area = PicGrafico->PrendiAreaSporca().intersected(Layout.ShpGrafico);
    if (!area.isEmpty()) PicGrafico->update(area);
    // Paused with nothing to draw: the timer rests until the traces grow again.
    else if (inPausa_) {
      fotogrammi_.stop();
      fotogrammiFermi_ = true;
    }
  });
  fotogrammi_.start();
  Timer1.setInterval(500);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  auto lettura = [&](const char* nome, bool grassetto) {
    QLabel* l = etichetta(PicGrafico, 0, false, Qt::AlignLeft | Qt::AlignVCenter);
    l->setObjectName(QString::fromLatin1(nome));
    if (grassetto) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    return l;
  };
  auto valore = [&](const char* nome, int larghezza) {
    QLabel* l = etichetta(PicGrafico, 0, true, Qt::AlignCenter);
    l->setObjectName(QString::fromLatin1(nome));
    l->resize(larghezza, 19);
    return l;
  };
  LblTiTolo = lettura("LblTiTolo", true);
  LblRegimeIniz = lettura("LblRegimeIniz", false);
  LblGiriIniz = valore("LblGiriIniz", 60);
  LblRegimeFin = lettura("LblRegimeFin", false);
  LblGiriFin = valore("LblGiriFin", 60);
  LblRegimeCalcolo = lettura("LblRegimeCalcolo", false);
  LblGiriCalcolo = valore("LblGiriCalcolo", 60);
  LblCiclo = lettura("LblCiclo", false);
  LblCicloData = valore("LblCicloData", 40);
  LblPressione = lettura("LblPressione", true);
  LblPressioneYData = valore("LblPressioneYData", 60);
  Riquadro(LblPressioneYData, 0, QColor(0xE0, 0xE0, 0xE0));
  LblAngolo = lettura("LblAngolo", true);
  LblAngoloData = valore("LblAngoloData", 60);
  LblAngoloXData = valore("LblAngoloXData", 60);
  Riquadro(LblAngoloXData, 0, QColor(0xE0, 0xE0, 0xE0));
  LblPotenza = lettura("LblPotenza", false);
  LblPotenzaData = valore("LblPotenzaData", 70);
  for (size_t i = 0; i < label.size(); ++i) {
    const int32_t colore = i == 8 ? ColoreLegenda8 : ColoriCurve[i];
    label[i] = etichetta(PicGrafico, colore, false, Qt::AlignLeft);
    // On the white plot, a ground of its own only for a colour that would not read there.
    if (!Platform::ContrastoLeggibile(colore, 0xFFFFFF))
      Tinta(label[i], colore, Platform::RuntimeColor(Platform::SfondoLeggibile(colore, 0xFFFFFF)));
    label[i]->setCursor(Qt::SizeAllCursor);
    label[i]->hide(); // shown when the settings are read
  }

  // The bottom row takes the keyboard like any window's buttons: Tab reaches each, Space
  // presses it, and each has an access key.
  auto pulsante = [this](const char* nome) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
  };
  CmdState = pulsante("CmdState");
  CmdState->setProperty("Tag", QStringLiteral("PLAY"));
  CmdStampa = pulsante("CmdStampa");
  CmdStampa->setEnabled(false);
  CmdChiudi = pulsante("CmdChiudi");
  CmdCurve = pulsante("CmdCurve");
  CmdLamelle = pulsante("CmdLamelle");
  CmdLamelle->setText(QStringLiteral("Lamelle"));
  CmdLamelle->setEnabled(false);
  CmdStep = pulsante("CmdStep");
  CmdStep->setText(QStringLiteral("Step"));
  CmdStep->setEnabled(false);
  connect(CmdState, &QPushButton::clicked, this, &FrmPrestazioni::CmdState_Click);
  connect(CmdStep, &QPushButton::clicked, this, &FrmPrestazioni::CmdStep_Click);
  connect(CmdChiudi, &QPushButton::clicked, this, &FrmPrestazioni::CmdChiudi_Click);
  connect(CmdCurve, &QPushButton::clicked, this, &FrmPrestazioni::CmdCurve_Click);
  connect(CmdStampa, &QPushButton::clicked, this, &FrmPrestazioni::CmdStampa_Click);
  connect(CmdLamelle, &QPushButton::clicked, this, &FrmPrestazioni::CmdLamelle_Click);
  HScVelocita = new QScrollBar(Qt::Horizontal, this);
  HScVelocita->setObjectName(QStringLiteral("HScVelocita"));
  HScVelocita->setRange(0, 20000);
  HScVelocita->setSingleStep(50);
  HScVelocita->setPageStep(500);
  {
    const std::string v = Platform::GetSetting(App::ProductName, SezioneImpostazioni, ChiaveVelocita, "Not Used");
    HScVelocita->setValue(v == "Not Used" ? 20000 : std::clamp(static_cast<int>(Platform::Val(v)), 0, 20000));
  }
  HScVelocita->setFocusPolicy(Qt::StrongFocus);
  LblVelocita = new QLabel(this);
  LblVelocita->setAlignment(Qt::AlignCenter);
  LblVelMin = new QLabel(this);
  LblVelMin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblVelMax = new QLabel(this);
  LblVelMax->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The slider's words only name its ends: a click near them reaches whatever lies below.
  for (QLabel* l : {LblVelocita, LblVelMin, LblVelMax}) {
    l->setObjectName(l == LblVelocita ? QStringLiteral("LblVelocita")
                     : l == LblVelMin ? QStringLiteral("LblVelMin")
                                      : QStringLiteral("LblVelMax"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  PicSelCurve = new QFrame(this);
  PicSelCurve->setObjectName(QStringLiteral("PicSelCurve"));
  PicSelCurve->setFrameShape(QFrame::Box);
  PicSelCurve->setAutoFillBackground(true);
  PicSelCurve->resize(Platform::Pixels(2415), Platform::Pixels(2505));
  PicSelCurve->hide();
  for (size_t i = 0; i < ChkCurve.size(); ++i) {
    auto* c = new QCheckBox(PicSelCurve);
    c->setObjectName(QStringLiteral("ChkCurve%1").arg(i));
    c->setGeometry(6, 4 + 16 * static_cast<int>(i), PicSelCurve->width() - 10, 16);
    // Each curve's name in its colour, on a ground of its own where the panel's would not
    // let it read (the cylinder temperature's yellow).
    const QColor c0 = PicSelCurve->palette().color(QPalette::Window);
    const int32_t pannello = Platform::RGB(c0.red(), c0.green(), c0.blue());
    Tinta(c, ColoriCurve[i], Platform::RuntimeColor(Platform::SfondoLeggibile(ColoriCurve[i], pannello)));
    c->setChecked(i < 3);
    c->setEnabled(i < 3); // only the pressures are drawn
    ChkCurve[i] = c;
    if (i < 3) connect(c, &QCheckBox::toggled, this, [this, i](bool si) { curveAttive_[i] = si; });
  }
  // The reed panel, hidden until the driver first draws it.
  PicLamelle = new Platform::PictureBox(1, 1, this);
  PicLamelle->setObjectName(QStringLiteral("PicLamelle"));
  PicLamelle->Surface().BackColor = 0xE0E0E0;
  PicLamelle->Surface().Cls();
  PicLamelle->hide();
  LblLamelle = new QLabel(PicLamelle);
  LblLamelle->setObjectName(QStringLiteral("LblLamelle"));
  LblLamelle->setAlignment(Qt::AlignCenter);
  {
    QFont f = LblLamelle->font();
    f.setBold(true);
    f.setPointSizeF(12);
    LblLamelle->setFont(f);
  }
  Tinta(LblLamelle, 0xC00000);
  LblLamelle->setAttribute(Qt::WA_TransparentForMouseEvents);
  CmdCloseLamelle = new QPushButton(QStringLiteral("X"), PicLamelle);
  CmdCloseLamelle->setObjectName(QStringLiteral("CmdCloseLamelle"));
  CmdCloseLamelle->setStyleSheet(
      QStringLiteral("QPushButton { background: #FF0000; color: white; font-weight: bold; font-size: 9.75pt;"
                     " border: 1px solid #404040; }"));
  CmdDimension = new QPushButton(PicLamelle);
  CmdDimension->setObjectName(QStringLiteral("CmdDimension"));
  CmdDimension->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
  for (QPushButton* b : {CmdCloseLamelle, CmdDimension}) {
    b->resize(345 / Prest::TwipPerPixel, 345 / Prest::TwipPerPixel);
    b->setAutoDefault(false);
  }

  connect(CmdCloseLamelle, &QPushButton::clicked, this, &FrmPrestazioni::CmdCloseLamelle_Click);
  connect(CmdDimension, &QPushButton::clicked, this, &FrmPrestazioni::CmdDimension_Click);

  // The pointer over the window, its buttons, the curve selector and the reed panel takes
  // back the hourglass of the activation.
  for (QWidget* w : std::initializer_list<QWidget*>{this, CmdState, CmdStampa, CmdChiudi, CmdCurve, CmdLamelle, CmdStep,
                                                    PicSelCurve, PicLamelle}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  for (QCheckBox* c : ChkCurve) {
    c->setMouseTracking(true);
    c->installEventFilter(this);
  }

  // Diagnostic read-outs of the cycle: built, kept hidden.
  const char* letture[] = {"LblPressioneMax", "LblCYMEP", "LblCMEP",    "LblDC",      "LblData",     "LblCCMEP",
                           "LblPMEP",         "LblFMEP",  "LblAreaAsp", "LblAreaSca", "LblAreaGAsp", "LblAreaGSca",
                           "LblCEAsp",        "LblCESca", "LblHAsp",    "LblHSca",    "LblTCilindro"};
  for (size_t k = 0; k < std::size(letture); ++k) {
    QLabel* v = valore(letture[k], 48);
    LetturaDiagnostica.push_back(v);
    QLabel* d = lettura(("Label" + std::to_string(k + 1)).c_str(), false);
    d->setText(QString::fromLatin1(letture[k] + 3));
    d->adjustSize();
    DidascaliaDiagnostica.push_back(d);
  }
  for (size_t k = 0; k < LblPMAX.size(); ++k) {
    LblPMAX[k] = lettura(("LblPMAX" + std::to_string(k)).c_str(), false);
    LblPMAX[k]->hide();
  }
  MostraDiagnostica(false);
  setMinimumSize(Prest::LarghezzaMinimaFinestra, Prest::AltezzaMinimaFinestra);
  // Reference size: the window as laid out at design.
  LarghezzaRiferimento = 14010.0f / Prest::TwipPerPixel;
  AltezzaRiferimento = 7260.0f / Prest::TwipPerPixel;
}

void FrmPrestazioni::MostraDiagnostica(bool visibile) {
  for (QLabel* l : LetturaDiagnostica) l->setVisible(visibile);
  for (QLabel* l : DidascaliaDiagnostica) l->setVisible(visibile);
  for (size_t i = 0; i <= 8; ++i) label[i]->setVisible(visibile);
  for (size_t i = 3; i <= 9; ++i) ChkCurve[i]->setEnabled(visibile);
  CmdStep->setVisible(true);
}

FrmPrestazioni::~FrmPrestazioni() {
  Prest::PannelloLamelleAttivo = 0;
  TogliAttesa();
}

void FrmPrestazioni::Colloca(QLabel* l, float left, float top) {
  l->move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void FrmPrestazioni::DisponiControlli() {
  DisponiGeometria();
  CaricaImpostazioni();
}

void FrmPrestazioni::DisponiGeometria() {
  Layout = Prest::DisponiControlli(width(), height());
  const Prest::LayoutSimulazione& g = Layout;
  PicGrafico->setGeometry(g.PicGrafico);
  PicGrafico->Plot = g.ShpGrafico;
  QPushButton* riga[7] = {nullptr, CmdState, CmdStampa, CmdChiudi, CmdCurve, CmdLamelle, CmdStep};
  for (size_t i = 1; i < 7; ++i) riga[i]->setGeometry(g.Riga[i]);
  PicSelCurve->move(CmdCurve->x(), CmdCurve->y() - PicSelCurve->height());
  DisponiCursore();
  Prest::DiagrammaSinistra = g.DiagrammaSinistra;
  Prest::DiagrammaAlto = g.DiagrammaAlto;
  Prest::DiagrammaBasso = g.DiagrammaBasso;
  Prest::DiagrammaDestra = g.DiagrammaDestra;
  Prest::DiagrammaDimensioni = g.DiagrammaDimensioni;
  Prest::PixelPerGrado = g.PixelPerGrado;
  PicGrafico->GrigliaY.assign(g.GrigliaOrizzontale.begin() + 1, g.GrigliaOrizzontale.end());
  PicGrafico->GrigliaX.assign(g.GrigliaVerticale.begin() + 1, g.GrigliaVerticale.end());
  PicGrafico->update();
  const float sinistraY = g.DiagrammaSinistra - LblYData[0]->width() - 4;
  for (size_t i = 0; i < 17; ++i) Colloca(LblYData[i], sinistraY, g.TopEtichetteY[i]);
  TxtScalaV->move(LblYData[16]->x(), LblYData[16]->y() - 1);
  for (size_t i = 0; i < 9; ++i)
    Colloca(LblXData[i], g.CentroEtichetteX[i] - LblXData[i]->width() / 2.0f, g.TopEtichetteX[i]);
  DisponiLetture();
}

void FrmPrestazioni::RidisponiControlli(QSize prima) {
  const QRect vecchio = Layout.ShpGrafico;
  DisponiGeometria();
  const QRect& nuovo = Layout.ShpGrafico;
  // The traces drawn so far, carried to the new plot: they scale with it.
  const double kx = nuovo.width() / static_cast<double>(std::max(1, vecchio.width()));
  const double ky = nuovo.height() / static_cast<double>(std::max(1, vecchio.height()));
  for (auto* tracce : {&PicGrafico->Tracce, &rivoluzioneIntera_})
    for (auto& t : *tracce)
      for (QPointF& p : t)
        p = QPointF(nuovo.left() + (p.x() - vecchio.left()) * kx, nuovo.top() + (p.y() - vecchio.top()) * ky);
  // The legend keeps its places in proportion to the window.
  for (QLabel* l : label)
    Colloca(l, l->x() * static_cast<float>(width()) / static_cast<float>(std::max(1, prima.width())),
            l->y() * static_cast<float>(height()) / static_cast<float>(std::max(1, prima.height())));
  if (LblChiusScar->isVisible()) PosizionaMarcatori();
  PosizionaBaseAmbiente();
  PicGrafico->SporcaTutto();
  PicGrafico->update();
}

// The animation slider between its two words, each sized to its text, clear of Pause.
void FrmPrestazioni::DisponiCursore() {
  auto larghezza = [](const QLabel* l) {
    return l->text().isEmpty() ? 0 : l->fontMetrics().horizontalAdvance(l->text()) + 2;
  };
  const Prest::PostoCursore p =
      Prest::DisponiCursore(Layout.Riga[0], Layout.Riga[1].left(), larghezza(LblVelMin), larghezza(LblVelMax));
  HScVelocita->setGeometry(p.cursore);
  LblVelMin->setGeometry(p.minimo);
  LblVelMax->setGeometry(p.massimo);
  LblVelocita->setGeometry(p.cursore.left(), p.cursore.top() - 16, p.cursore.width(), 16);
}

// Titles and read-outs around the plot, sized to their captions.
void FrmPrestazioni::DisponiLetture() {
  const Prest::LayoutSimulazione& g = Layout;
  // Titles and read-outs above the plot; the cursor and power read-outs below it.
  LblTiTolo->move(8, 4);
  LblTiTolo->adjustSize();
  const int rigaAlta = 30;
  LblPressione->adjustSize();
  LblPressione->move(4, rigaAlta);
  LblPressioneYData->move(LblPressione->x() + LblPressione->width() + 4, LblPressione->y() - 1);
  int x = LblPressioneYData->x() + LblPressioneYData->width() + 24;
  for (auto [didascalia, dato] : {std::pair{LblRegimeIniz, LblGiriIniz}, std::pair{LblRegimeFin, LblGiriFin},
                                  std::pair{LblRegimeCalcolo, LblGiriCalcolo}, std::pair{LblCiclo, LblCicloData}}) {
    didascalia->adjustSize();
    didascalia->move(x, rigaAlta);
    dato->move(x + didascalia->width() + 4, rigaAlta - 1);
    x = dato->x() + dato->width() + 24;
  }
  const float topLettura = g.TopEtichetteX[8] + Prest::AltezzaEtichettaPixel + 11;
  // Centred under the plot's right edge, but whole inside the diagram box.
  Colloca(LblPotenzaData,
          std::min(g.DiagrammaDestra - LblPotenzaData->width() / 2.0f,
                   static_cast<float>(PicGrafico->width() - LblPotenzaData->width() - 2)),
          topLettura);
  LblPotenza->adjustSize();
  Colloca(LblPotenza, LblPotenzaData->x() - LblPotenza->width() - 2, topLettura + 1);
  LblAngoloXData->move(LblXData[6]->x(), static_cast<int>(topLettura));
  LblAngoloData->move(LblXData[5]->x(), static_cast<int>(topLettura));
  LblAngolo->adjustSize();
  Colloca(LblAngolo, LblAngoloData->x() - LblAngolo->width() - 2, topLettura + 1);
  // The diagnostic row (hidden) along the read-out row.
  for (size_t k = 0; k < LetturaDiagnostica.size(); ++k) {
    const float sinistra = g.DiagrammaSinistra + 56.0f * static_cast<float>(k);
    Colloca(LetturaDiagnostica[k], sinistra, topLettura + LetturaDiagnostica[k]->height() / 2.0f);
    Colloca(DidascaliaDiagnostica[k], sinistra, topLettura - DidascaliaDiagnostica[k]->height() / 2.0f);
  }
}

void FrmPrestazioni::ImpostaTesto() {
  using namespace Generale;
  Platform::SetText(LblTiTolo, App::CompanyName + " " + App::ProductName + " v" +
                                   Platform::Trim(LoadSaveFile::VersioneProgramma) + ": " +
                                   Platform::UCase(LOADTXT2::Testo(LOADTXT2::Simulazione, 2)));
  LblTiTolo->adjustSize();
  const std::string& rpm = LOADTXT2::Testo(LOADTXT2::Etichette, 1);
  Platform::SetText(LblCiclo, P(3));
  Platform::SetText(LblRegimeCalcolo, P(1) + " " + rpm);
  Platform::SetText(LblRegimeIniz, LOADTXT2::Testo(LOADTXT2::Simulazione, 3) + " " + rpm);
  Platform::SetText(LblRegimeFin, LOADTXT2::Testo(LOADTXT2::Simulazione, 4) + " " + rpm);
  Platform::SetText(LblPressione, P(2) + " " + EtichettaUnita[UnitaPressioneBar]);
  Platform::SetText(LblPotenza, LOADTXT2::Testo(LOADTXT2::Quantity, 43) + " " + EtichettaUnita[UnitaPotenza]);
  Platform::SetText(LblAngolo, LOADTXT2::Testo(LOADTXT2::Quantity, 5) + " [\xB0]");
  QLabel* marcatori[4] = {LblApertScar, LblApertAsp, LblChiusScar, LblChiusAsp};
  for (int i = 0; i < 4; ++i) Platform::SetText(marcatori[i], P(4 + i));
  for (size_t k = 0; k < 2; ++k) {
    Platform::SetText(LblPMS[k], LOADTXT2::Testo(LOADTXT2::Common, 25));
    Platform::SetText(LblPMI[k], LOADTXT2::Testo(LOADTXT2::Common, 26));
  }
  for (QLabel* l : {LblApertScar, LblApertAsp, LblChiusScar, LblChiusAsp, LblPMI[0], LblPMI[1], LblPMS[0], LblPMS[1]})
    l->adjustSize();
  Platform::SetText(LblVelocita, P(17));
  Platform::SetText(LblVelMin, P(18));
  Platform::SetText(LblVelMax, P(19));
  DisponiCursore();
  for (size_t i = 0; i < 10; ++i) {
    const std::string& nome = i < 9 ? P(static_cast<int>(i) + 8) : P(25);
    Platform::SetText(ChkCurve[i], nome);
    Platform::SetText(label[i], Platform::LCase(nome));
    label[i]->adjustSize();
  }
  Platform::SetText(CmdStampa, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 1));
  Platform::SetText(CmdChiudi, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 3));
  Platform::SetText(CmdCurve, P(22) + " " + Platform::LCase(LOADTXT2::Testo(LOADTXT2::Common, 37)));
  // Pause and Run are one button: one key, a letter both captions have, so that the key
  // stays with the button as the run pauses and goes on, and no key moves from one
  // command to another with the state.
  chiaveStato_ = QChar();
  const QString pausa = Platform::FromLatin1(P(20)), corsa = Platform::FromLatin1(P(21));
  for (QChar c : pausa)
    if (c.isLetterOrNumber() && corsa.contains(c, Qt::CaseInsensitive)) {
      chiaveStato_ = c.toUpper();
      break;
    }
  TestoStato(P(20));
  Platform::SetText(LblLamelle, LOADTXT2::Testo(LOADTXT2::FrmLamelle, 17) + " " +
                                    Platform::LCase(LOADTXT2::Testo(LOADTXT2::FrmLamelle, 28)));
  Platform::SetText(LblPMAX[0], P(23) + " " + EtichettaUnita[UnitaPressioneBar]);
  Platform::SetText(LblPMAX[1], P(24) + " [\xB0]");
  DisponiLetture();
}

void FrmPrestazioni::Form_Activate() {
  Prest::Interrompi = 0;
  NomeApplicazione = App::ProductName;
  // The hourglass while the window is laid out and the run starts; the pointer over the
  // window and its buttons gives it back.
  if (!attesa_) QApplication::setOverrideCursor(Qt::WaitCursor);
  attesa_ = true;
  DisponiControlli();
  ImpostaTesto();
  Prest::ScalaPressione = 2;
  TxtScalaV->setText(QStringLiteral("2"));
  TxtScalaV_Change(); // the box may already have held "2"
  // The speed range the run will sweep: the current test's, as its engine takes it.
  const DatiProva& prova = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  // The run takes its ambient pressure from the record as it stands.
  pressioneAmbiente_ = prova.Simulazione.PressioneAmbiente;
  PosizionaBaseAmbiente();
  auto giri = [](float x) { return QString::number(Calcoli::RegimeIntero(x)); };
  LblGiriIniz->setText(giri(prova.Simulazione.RegimeIniziale));
  LblGiriFin->setText(giri(prova.Simulazione.RegimeFinale));
  Prest::PannelloLamelleAttivo = 0;
  PannelloIngrandito = 0;
  PicLamelle->hide();
  Form_Resize();
  CmdLamelle->setEnabled(prova.Lamelle.AspirazioneLamellare != 0);
  Prest::StatoSimulazione = 2;
  Prest::SimulazioneNascosta = 0;
  // Every button, the scale box and the delay slider are reached by Tab too, in reading
  // order; the focus starts on Pause, so that Space pauses at once.
  Platform::OrdinaTab(this, false);
  CmdState->setFocus();
}

void FrmPrestazioni::Esegui(QWidget* owner, FrmPrestazioni* data) {
  // The sweep's check comes before the window: a refusal's message stands over the window
  // that asked for the run, never behind an empty window that covers the screen (the
  // window manager may put the window up after the message).
  Prest::StatoSimulazione = 2;
  if (!Prest::CorsaAmmessa(nullptr)) return;
  Prest::EsecuzioneInCorso esecuzione;
  std::unique_ptr<FrmPrestazioni> propria;
  if (!data) propria = std::make_unique<FrmPrestazioni>(owner);
  FrmPrestazioni* w = data ? data : propria.get();
  QScreen* schermo = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (schermo) w->setGeometry(schermo->availableGeometry());
  // The driver yields twice per step, tens of thousands of times a second: the events
  // are taken at most every 2 ms, often enough for every click and frame.
  auto ultimo = std::chrono::steady_clock::now();
  Platform::YieldHandler prima = Platform::SetYieldHandler([&ultimo] {
    const auto ora = std::chrono::steady_clock::now();
    if (ora - ultimo < std::chrono::milliseconds(2)) return;
    ultimo = ora;
    QCoreApplication::processEvents();
    LiberaRegistriVettoriali();
  });
  // The sweep starts once, inside the window's modal loop, after the window stands on
  // the screen with its first frame drawn; the window is released only after the driver
  // has returned.
  w->corsa_ = [w] {
    LiberaRegistriVettoriali(); // the first frame was just painted
    const auto inizio = std::chrono::steady_clock::now();
    Prest::EseguiSimulazione(w);
    w->SecondiSimulazione = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    // A finished sweep stays on the screen until the user closes the window.
    if (!w->concluso_ || w->chiusa_) w->done(QDialog::Accepted);
  };
  QTimer::singleShot(0, w, [w] {
    w->Form_Activate();
    QWindow* finestra = w->windowHandle();
    if (finestra && !finestra->isExposed() && !w->chiusa_) {
      // The first expose paints the whole window; the sweep follows it. A platform that
      // never exposes the window does not hold the run back for long.
      finestra->installEventFilter(w);
      QTimer::singleShot(1000, w, [w] { w->AvviaCorsa(); });
      return;
    }
    if (finestra && finestra->isExposed()) w->repaint();
    w->AvviaCorsa();
  });
  w->exec();
  Platform::SetYieldHandler(std::move(prima));
  propria.reset();
}

void FrmPrestazioni::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Laid out once for its run, the window follows a later change of its size (a screen
  // of another size): every control stays inside it.
  if (!Layout.ShpGrafico.isNull() && e->oldSize().isValid() && e->oldSize() != e->size())
    RidisponiControlli(e->oldSize());
  Form_Resize();
}

void FrmPrestazioni::Form_Resize() { PosizionaPannello(Prest::PostoPannelloLamelle(width(), height(), false)); }

void FrmPrestazioni::PosizionaPannello(const QRect& r) {
  if (PicLamelle->size() != r.size()) {
    PicLamelle->setFixedSize(r.size());
    PicLamelle->Surface().Resize(r.width(), r.height());
    // A new size starts a blank picture: the petal as it stands is drawn again at once.
    if (pannelloDisegnato_) DisegnaPannello();
  }
  PicLamelle->move(r.topLeft());
  const int w = r.width();
  LblLamelle->setGeometry(0, 0, w, 25);
  CmdCloseLamelle->move(w - CmdCloseLamelle->width(), 0);
  CmdDimension->move(w - CmdCloseLamelle->width() - CmdDimension->width(), 0);
}

void FrmPrestazioni::CmdLamelle_Click() {
  if (Prest::PannelloLamelleAttivo == 0) Prest::PannelloLamelleAttivo = -1;
  // No revolution comes after a finished sweep: the petal shows as the run left it.
  if (concluso_ && statoConcluso_) DisegnaLamella();
}

void FrmPrestazioni::CmdCloseLamelle_Click() {
  if (Prest::PannelloLamelleAttivo != -1) return;
  Prest::PannelloLamelleAttivo = 0;
  PicLamelle->hide();
  PannelloIngrandito = 0;
}

void FrmPrestazioni::CmdDimension_Click() {
  if (PannelloIngrandito == -1) {
    Form_Resize();
    CmdDimension->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    PannelloIngrandito = 0;
  } else {
    PosizionaPannello(Prest::PostoPannelloLamelle(width(), height(), true));
    CmdDimension->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    PannelloIngrandito = -1;
  }
  PicLamelle->raise();
}

void FrmPrestazioni::DisegnaPannello() {
  const Prest::Motore* mot = MotoreCorsa() ? MotoreCorsa() : motoreConcluso_.get();
  const Prest::Stato* st = StatoCorsa() ? StatoCorsa() : statoConcluso_.get();
  if (!mot || !st) return;
  Prest::DisegnaLamella(PicLamelle->Surface(), *mot, *st);
  PicLamelle->Refresh();
  pannelloDisegnato_ = true;
}

void FrmPrestazioni::DisegnaLamella() {
  if (!PicLamelle->isVisible()) {
    PicLamelle->show();
    PicLamelle->raise();
  }
  DisegnaPannello();
}

void FrmPrestazioni::CmdStampa_Click() {
  if (!CmdStampa->isEnabled()) return;
  if (!Stampante.Stampa) {
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 11) + ".", Platform::vbCritical);
    return;
  }
  Prest::DatiStampaDiagramma d;
  d.immagine = PicGrafico->ImmaginePlot();
  d.plot = Layout.ShpGrafico;
  d.titolo = App::ProductName + " v" + Platform::Trim(LoadSaveFile::VersioneProgramma);
  // The test by its file's real name where its record holds only that name's rendering.
  d.nomeProva = Platform::Trim(Generale::NomeProvaMostrato(Generale::ProvaCorrente));
  auto testo = [](const QLabel* l) { return Platform::ToLatin1(l->text()); };
  d.titoloPressione = testo(LblPressione);
  d.titoloAngolo = testo(LblAngolo);
  for (size_t i = 0; i < 17; ++i) d.etichetteY[i] = testo(LblYData[i]);
  for (size_t i = 0; i < 9; ++i) d.etichetteX[i] = testo(LblXData[i]);
  // The Wiebe function (9) is never in the printed legend.
  for (size_t i = 0; i <= 8; ++i)
    if (ChkCurve[i]->isChecked()) d.legenda.emplace_back(Platform::ToLatin1(ChkCurve[i]->text()), ColoriCurve[i]);
  if (LblAmbiente->isVisible()) {
    d.ambiente = testo(LblAmbiente);
    d.yAmbiente = PicGrafico->BaseAmbiente;
    d.coloreAmbiente = ColoreAmbiente;
    d.tracce = PicGrafico->Tracce; // what the image shows
    d.lineeMarcatori = LineeMarcatori();
  }
  d.ciclo = testo(LblCiclo) + " " + testo(LblCicloData);
  d.regime = testo(LblRegimeCalcolo) + ": " + testo(LblGiriCalcolo);
  // Markers hidden on screen (the second dead centres) stand nowhere on the plot.
  auto marcatore = [&](const QLabel* l, int32_t colore, bool puntoMorto) {
    if (!l->isVisible()) return;
    d.marcatori.push_back({testo(l), static_cast<float>(l->x()), colore, puntoMorto});
  };
  marcatore(LblApertScar, Rosso, false);
  marcatore(LblChiusScar, Rosso, false);
  marcatore(LblApertAsp, Blu, false);
  marcatore(LblChiusAsp, Blu, false);
  for (size_t k = 0; k < 2; ++k) {
    marcatore(LblPMI[k], Verde, true);
    marcatore(LblPMS[k], Verde, true);
  }
  // A paper too small for the page is refused before any sheet or file name.
  if (Stampante.CartaBasta && !Stampante.CartaBasta([&](Platform::Surface& s, double larghezza) {
        return Prest::CartaMinimaDiagramma(s, d, QSizeF(6.4, 2), larghezza);
      }))
    return;
  // The job asks the PDF file's name (when it prints to one) before the first output.
  Stampante.Stampa([&](Platform::Surface& s) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Prest::StampaDiagramma(s, d, Stampante.Marchio);
    QApplication::restoreOverrideCursor();
  });
  PicGrafico->update(); // the file dialog covered the diagram
}

void FrmPrestazioni::TestoStato(const std::string& testo) {
  QString t = Platform::FromLatin1(testo);
  const qsizetype i = chiaveStato_.isNull() ? -1 : t.indexOf(chiaveStato_, 0, Qt::CaseInsensitive);
  if (i >= 0) t.insert(i, u'&');
  CmdState->setText(t);
  Platform::ChiaviMancanti(this);
}

void FrmPrestazioni::CmdState_Click() {
  const bool inCorsa = CmdState->property("Tag").toString() == QLatin1String("PLAY");
  CmdState->setProperty("Tag", inCorsa ? QStringLiteral("STOP") : QStringLiteral("PLAY"));
  inPausa_ = inCorsa;
  TestoStato(P(inCorsa ? 21 : 20));
  CmdStampa->setEnabled(inCorsa);
  CmdStep->setEnabled(inCorsa);
}

void FrmPrestazioni::CmdStep_Click() { Prest::PassoSingolo = Prest::PassoSingolo == 0 ? -1 : 0; }

void FrmPrestazioni::CmdChiudi_Click() {
  // After the end of the sweep Close only leaves; before it, it aborts the run.
  if (!concluso_) Prest::Interrompi = -1;
  Chiudi();
}

void FrmPrestazioni::reject() { CmdChiudi_Click(); }

void FrmPrestazioni::CmdCurve_Click() {
  const bool apri = CmdCurve->property("Tag").toString() != QLatin1String("ON");
  CmdCurve->setProperty("Tag", apri ? QStringLiteral("ON") : QStringLiteral("OFF"));
  // A curve's box that had the keyboard hands it back to the button of the list.
  if (!apri && PicSelCurve->isAncestorOf(focusWidget())) CmdCurve->setFocus();
  PicSelCurve->setVisible(apri);
  if (apri) PicSelCurve->raise();
}

void FrmPrestazioni::keyPressEvent(QKeyEvent* e) {
  // Esc with the curve list open closes the list, as it closes any open list: the window
  // and its run stay. Otherwise Esc is Close.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && PicSelCurve->isVisible()) {
    CmdCurve_Click();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void FrmPrestazioni::TxtScalaV_Change() {
  ScriviScalaPressione();
  PicGrafico->update();
}

void FrmPrestazioni::SalvaImpostazioni() {
  if (Prest::Interrompi != 0) return;
  const float sw = std::max(1, width()), sh = std::max(1, height());
  // The 30 keys go to the settings file in one write.
  std::vector<std::pair<std::string, std::string>> chiavi;
  for (size_t i = 0; i < label.size(); ++i) {
    const std::string n = std::to_string(i);
    const float top = label[i]->y() * AltezzaRiferimento / sh;
    const float left = label[i]->x() * LarghezzaRiferimento / sw;
    chiavi.emplace_back("SimulationTopLabel" + n, Generale::FormattaNumero(top, "0.###"));
    chiavi.emplace_back("SimulationLeftLabel" + n, Generale::FormattaNumero(left, "0.###"));
    chiavi.emplace_back("SimulationViewPlot" + n, ChkCurve[i]->isChecked() ? "1" : "0");
  }
  Platform::SaveSettings(NomeApplicazione, SezioneImpostazioni, chiavi);
}

void FrmPrestazioni::CaricaImpostazioni() {
  const std::string app = App::ProductName;
  for (size_t i = 0; i < label.size(); ++i) {
    const std::string n = std::to_string(i);
    const std::string top = Platform::GetSetting(app, SezioneImpostazioni, "SimulationTopLabel" + n, "Not Used");
    const std::string left = Platform::GetSetting(app, SezioneImpostazioni, "SimulationLeftLabel" + n, "Not Used");
    const std::string vista = Platform::GetSetting(app, SezioneImpostazioni, "SimulationViewPlot" + n, "Not Used");
    const QPoint posto = PostoLegenda(i, LarghezzaRiferimento);
    float y = static_cast<float>(posto.y()), x = static_cast<float>(posto.x());
    // A place of (0, 0) was saved by runs that never placed their legend: it counts as none.
    const bool salvato =
        top != "Not Used" && left != "Not Used" && (Platform::Val(top) != 0 || Platform::Val(left) != 0);
    if (salvato) {
      y = static_cast<float>(Platform::Val(top));
      x = static_cast<float>(Platform::Val(left));
    }
    Colloca(label[i], width() * x / LarghezzaRiferimento, height() * y / AltezzaRiferimento);
    if (vista != "Not Used") {
      // Any value but 0 ticks the curve (a tri-state value is never stored).
      ChkCurve[i]->setChecked(Platform::Val(vista) != 0);
      label[i]->setVisible(ChkCurve[i]->isChecked());
    } else {
      // No saved choice (a first run, a fresh settings folder): the curves ticked by
      // default, the three pressures, have their names on the plot from the start.
      label[i]->setVisible(i < 3 && ChkCurve[i]->isChecked());
    }
  }
}

void FrmPrestazioni::MostraLettura(QPoint p) {
  NascondiToolTip();
  TxtScalaV->hide();
  const auto r = Prest::LetturaCursore(static_cast<float>(p.x()), static_cast<float>(p.y()), Layout.ShpGrafico,
                                       Fasatura().AperturaScarico, Prest::ScalaPressione,
                                       Generale::FattoreUnita[Generale::UnitaPressioneBar]);
  PicGrafico->setCursor(r ? Qt::CrossCursor : Qt::ArrowCursor);
  LblAngoloXData->setText(r ? Platform::FromLatin1(r->angolo) : QString());
  LblPressioneYData->setText(r ? Platform::FromLatin1(r->pressione) : QString());
}

void FrmPrestazioni::NascondiToolTip() {
  lblToolTip->hide();
  Timer1.stop();
}

void FrmPrestazioni::Timer1_Timer() {
  QLabel* l = nullptr;
  int testo = 0;
  switch (codiceToolTip_) {
  case 1:
    l = LblApertScar;
    testo = 1;
    break;
  case 2:
    l = LblApertAsp;
    testo = 2;
    break;
  case 3:
    l = LblChiusScar;
    testo = 3;
    break;
  case 4:
    l = LblChiusAsp;
    testo = 4;
    break;
  case 5:
  case 6:
    l = LblPMI[static_cast<size_t>(codiceToolTip_ - 5)];
    testo = 5;
    break;
  case 7:
  case 8:
    l = LblPMS[static_cast<size_t>(codiceToolTip_ - 7)];
    testo = 6;
    break;
  default:
    return;
  }
  Platform::SetText(lblToolTip, LOADTXT2::Testo(LOADTXT2::ToolTip, testo));
  lblToolTip->adjustSize();
  lblToolTip->move(l->x() + l->width(), l->y());
  lblToolTip->show();
  lblToolTip->raise();
}

void FrmPrestazioni::AvviaCorsa() {
  if (windowHandle()) windowHandle()->removeEventFilter(this);
  if (corsaAvviata_) return;
  corsaAvviata_ = true;
  // From a zero-delay timer: an expose is painted before the timer fires.
  QTimer::singleShot(0, this, [this] { corsa_(); });
}

bool FrmPrestazioni::eventFilter(QObject* o, QEvent* e) {
  if (o == windowHandle()) {
    if (e->type() == QEvent::Expose && windowHandle()->isExposed()) AvviaCorsa();
    return false;
  }
  if (attesa_ && (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress) && !qobject_cast<QLabel*>(o))
    TogliAttesa();
  auto* l = qobject_cast<QLabel*>(o);
  if (!l) return QDialog::eventFilter(o, e);
  const auto indice = [&](const auto& v) { return std::find(v.begin(), v.end(), l) - v.begin(); };
  if (e->type() == QEvent::MouseMove && !trascinata_) {
    const std::pair<QLabel*, int> codici[] = {{LblApertScar, 1}, {LblApertAsp, 2}, {LblChiusScar, 3}, {LblChiusAsp, 4},
                                              {LblPMI[0], 5},    {LblPMI[1], 6},   {LblPMS[0], 7},    {LblPMS[1], 8}};
    for (auto [m, codice] : codici)
      if (m == l) {
        codiceToolTip_ = codice;
        if (!Timer1.isActive()) Timer1.start();
        // Taken here: passed on, the plot under the label would hide the tooltip again.
        return true;
      }
    if (l == lblToolTip || indice(LblXData) < 9) NascondiToolTip();
    if (indice(LblYData) < 17) {
      NascondiToolTip();
      if (l == LblYData[16]) {
        TxtScalaV->show();
        TxtScalaV->raise();
        // Taken here: passed on, the move would reach the plot, which hides the box again.
        return true;
      }
    }
  }
  // Legend labels: pressed, dragged, dropped centred on the drop point.
  const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
  if (mouse && indice(label) < 10) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
      trascinata_ = l;
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && trascinata_ == l) {
      const QPoint p = PicGrafico->mapFromGlobal(m->globalPosition().toPoint());
      l->move(p.x() - l->width() / 2, p.y() - l->height() / 2);
      trascinata_ = nullptr;
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// ---- what the driver uses ----

bool FrmPrestazioni::InPausa() const {
  // Asked at every step: the button's state is mirrored in a flag.
  if (!inPausa_) return false;
  // Paused: wait for the next event instead of polling.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  LiberaRegistriVettoriali();
  return inPausa_;
}

int FrmPrestazioni::VelocitaAnimazione() const { return HScVelocita->value(); }

void FrmPrestazioni::AttendiPasso() {
  const int attesa = 20000 - HScVelocita->value();
  if (attesa <= 0) return;
  const auto fine = std::chrono::steady_clock::now() + std::chrono::microseconds(attesa);
  for (;;) {
    QCoreApplication::processEvents();
    LiberaRegistriVettoriali();
    const auto ora = std::chrono::steady_clock::now();
    if (ora >= fine || Prest::Interrompi == -1) return;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(fine - ora, std::chrono::milliseconds(1)));
  }
}

void FrmPrestazioni::MostraCiclo(int16_t ciclo, float regime) {
  LblCicloData->setText(QString::number(ciclo));
  LblGiriCalcolo->setText(QString::number(static_cast<long>(regime)));
}

void FrmPrestazioni::MostraPotenza(float potenzaKW) {
  Platform::SetText(LblPotenzaData, Prest::TestoPotenza(potenzaKW));
}

void FrmPrestazioni::MostraAngolo(float gradi) { LblAngoloData->setText(QString::number(static_cast<long>(gradi))); }

bool FrmPrestazioni::CurvaAttiva(int curva) const {
  return curva >= 0 && curva < 3 && curveAttive_[static_cast<size_t>(curva)];
}

void FrmPrestazioni::Linea(float x1, float y1, float x2, float y2, int32_t colore) {
  const size_t c = colore == Rosso ? 0 : colore == Blu ? 1 : 2;
  auto& t = PicGrafico->Tracce[c];
  if (t.empty() || t.back() != QPointF(x1, y1)) t.emplace_back(x1, y1);
  t.emplace_back(x2, y2);
  // Repainted by the frame timer, at the display's pace, only where the traces grew.
  PicGrafico->Sporca(x1, y1, x2, y2);
  RiprendiFotogrammi();
}

void FrmPrestazioni::RiprendiFotogrammi() {
  if (!fotogrammiFermi_) return;
  fotogrammiFermi_ = false;
  fotogrammi_.start();
}

void FrmPrestazioni::ScriviScalaPressione() {
  Prest::ScalaPressione = static_cast<float>(Platform::Val(Platform::ToLatin1(TxtScalaV->text())));
  const auto angoli = Prest::EtichetteAngoli(Fasatura().AperturaScarico);
  for (size_t a = 0; a < 9; ++a) Platform::SetText(LblXData[a], angoli[a]);
  const auto pressioni =
      Prest::EtichettePressione(Prest::ScalaPressione, Generale::FattoreUnita[Generale::UnitaPressioneBar]);
  for (size_t i = 0; i < 17; ++i) Platform::SetText(LblYData[i], pressioni[i]);
  PosizionaBaseAmbiente();
}

void FrmPrestazioni::PosizionaBaseAmbiente() {
  const QRect& plot = Layout.ShpGrafico;
  // The pressure axis reads the exhaust trace, ratio r at r bar: the ambient pressure stands
  // where that axis reads it.
  const float bar = pressioneAmbiente_ / 1000.0f;
  const Prest::BasiTraccia basi =
      Prest::BasiDiagramma(static_cast<float>(plot.top()), static_cast<float>(plot.height()), Prest::ScalaPressione);
  const float y = basi.scarico + (1.0f - bar) * basi.scala;
  const bool dentro = y >= Prest::DiagrammaAlto && y <= Prest::DiagrammaBasso && pressioneAmbiente_ > 0;
  PicGrafico->BaseAmbiente = dentro ? y : -1;
  PicGrafico->update(plot);
  if (!dentro) {
    LblAmbiente->hide();
    return;
  }
  Platform::SetText(LblAmbiente,
                    P(41) + " " +
                        Generale::FormattaNumero(bar * Generale::FattoreUnita[Generale::UnitaPressioneBar], "#.##") +
                        " " + Generale::EtichettaUnita[Generale::UnitaPressioneBar]);
  LblAmbiente->adjustSize();
  // By its line, where no trace drawn and no marker line crosses it: the intake trace runs
  // about this line.
  const auto& tracce = rivoluzioneIntera_[1].empty() ? PicGrafico->Tracce : rivoluzioneIntera_;
  const QPointF posto = Prest::PostoDidascalia(y, Prest::DiagrammaSinistra + 4, Prest::DiagrammaDestra - 4,
                                               static_cast<float>(LblAmbiente->width()),
                                               static_cast<float>(LblAmbiente->height()), tracce, LineeMarcatori(),
                                               2, Prest::DiagrammaAlto + 2, Prest::DiagrammaBasso - 2);
  Colloca(LblAmbiente, static_cast<float>(posto.x()), static_cast<float>(posto.y()));
  LblAmbiente->show();
}

std::vector<float> FrmPrestazioni::LineeMarcatori() const {
  std::vector<float> x;
  for (const auto& m : PicGrafico->Marcatori)
    if (m.visibile) x.push_back(m.x);
  return x;
}

void FrmPrestazioni::PosizionaMarcatori() {
  const float basso = Prest::DiagrammaBasso;
  const Prest::FasaturaMostrata f = Fasatura();
  auto x = [&f](float theta) {
    return Prest::XMarcatore(theta, f.AperturaScarico, Prest::DiagrammaSinistra, Prest::PixelPerGrado);
  };
  const float angoli[6] = {f.ChiusuraScarico, f.AperturaAspirazione, f.ChiusuraAspirazione, 180.0f, 360.0f, 0.0f};
  QLabel* etichette[6] = {LblApertScar, LblChiusScar, LblApertAsp, LblChiusAsp, LblPMI[0], LblPMS[0]};
  auto& linee = PicGrafico->Marcatori;
  std::vector<float> sinistre{Prest::DiagrammaSinistra - LblApertScar->width() / 2.0f},
      larghezze{float(LblApertScar->width())};
  for (size_t i = 0; i < 5; ++i) {
    linee[i].x = x(angoli[i]);
    linee[i].visibile = true;
    sinistre.push_back(linee[i].x - etichette[i + 1]->width() / 2.0f);
    larghezze.push_back(static_cast<float>(etichette[i + 1]->width()));
  }
  // Each name under its marker, apart from its neighbours (two markers a few degrees
  // apart, as the dead centre and an opening) and inside the plot's width, clear of the
  // pressure labels on its left.
  const std::vector<float> posti =
      Prest::SpaziaEtichette(sinistre, larghezze, 4.0f, Prest::DiagrammaSinistra, Prest::DiagrammaDestra);
  for (size_t i = 0; i < 6; ++i) {
    Colloca(etichette[i], posti[i], basso);
    etichette[i]->show();
  }
  // Reed petals alone mark no intake angle: they open with the pressures.
  linee[1].visibile = linee[2].visibile = f.AspirazioneFissa;
  LblApertAsp->setVisible(f.AspirazioneFissa);
  LblChiusAsp->setVisible(f.AspirazioneFissa);
  // One revolution is plotted: the second dead centres coincide with the first.
  linee[5].visibile = linee[6].visibile = false;
  LblPMI[1]->hide();
  LblPMS[1]->hide();
  // The marker lines lie inside the plot; their labels repaint themselves as they move.
  PicGrafico->update(Layout.ShpGrafico);
  PosizionaBaseAmbiente(); // its caption clear of the lines where they now stand
}

float FrmPrestazioni::PreparaDiagramma(bool cancella) {
  const Prest::BasiTraccia b =
      Prest::BasiDiagramma(static_cast<float>(Layout.ShpGrafico.top()), static_cast<float>(Layout.ShpGrafico.height()),
                           Prest::ScalaPressione);
  Prest::BaseScarico = b.scarico;
  Prest::BaseAspirazione = b.aspirazione;
  // The set-up places the markers before it has worked out the intake timing: the first
  // revolution of the run places them again, on the angles of this run.
  if (!cancella) PosizionaMarcatori();
  if (cancella) {
    // The revolution just drawn is whole: the finished window shows it, not the part of
    // a revolution the run ends in.
    rivoluzioneIntera_ = PicGrafico->Tracce;
    for (auto& t : PicGrafico->Tracce) t.clear();
    PosizionaBaseAmbiente(); // the caption clear of the revolution just drawn
    PicGrafico->SporcaTutto();
    RiprendiFotogrammi();
  }
  return b.scala;
}

void FrmPrestazioni::TogliAttesa() {
  if (!attesa_) return;
  attesa_ = false;
  QApplication::restoreOverrideCursor();
}

void FrmPrestazioni::Concludi() {
  // A window nobody sees (a calibration run) closes as before.
  if (!isVisible() || Prest::SimulazioneNascosta == 1) {
    Chiudi();
    return;
  }
  concluso_ = true;
  if (MotoreCorsa() && StatoCorsa()) {
    motoreConcluso_ = std::make_shared<const Prest::Motore>(*MotoreCorsa());
    statoConcluso_ = std::make_shared<const Prest::Stato>(*StatoCorsa());
  }
  inPausa_ = false;
  CmdState->setEnabled(false);
  CmdStep->setEnabled(false);
  CmdStampa->setEnabled(true);
  // Tab takes Print in its place among the buttons now enabled; Close has the focus.
  Platform::OrdinaTab(this, false);
  CmdChiudi->setFocus();
  LblTiTolo->setText(LblTiTolo->text() + QStringLiteral(" - ") + Platform::FromLatin1(P(26)));
  LblTiTolo->adjustSize();
  if (std::any_of(rivoluzioneIntera_.begin(), rivoluzioneIntera_.end(), [](const auto& t) { return !t.empty(); }))
    PicGrafico->Tracce = rivoluzioneIntera_;
  PicGrafico->SporcaTutto();
  RiprendiFotogrammi();
  TogliAttesa();
}

void FrmPrestazioni::Chiudi() {
  if (chiusa_) return;
  chiusa_ = true;
  TogliAttesa();
  Platform::SaveSetting(App::ProductName, SezioneImpostazioni, ChiaveVelocita, std::to_string(HScVelocita->value()));
  SalvaImpostazioni();
  PannelloIngrandito = 0;
  Prest::PannelloLamelleAttivo = 0;
  NascondiToolTip();
  hide();
  // Closed before the sweep began: the driver starts only to see the abort.
  if (!corsaAvviata_ && corsa_) AvviaCorsa();
}
