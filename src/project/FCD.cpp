/*
 * Builds the panel that sits beside the file list of the Open and Save As dialogs, and Form_Load
 * picks one of two layouts from LoadSaveFile::ModoSalvaCome as it stands when the panel is
 * constructed. In Open it shows a toggle button, a graph area and a legend: the preview reads the
 * browsed file through CommonDialog::LeggiAnteprima into CommonDialog::ProvaAnteprima, then lets
 * Grafici::DisegnaGraficoAnteprima draw its crank travel. The renderer calls back into Grafico,
 * Misure, ImpostaEtichetta, MostraStriscia and the title methods to draw and place its labels. In
 * Save As only a selector of loaded tests shows, and its choice is written to
 * CommonDialog::ProvaSelezionata and passed to the dialog's callbacks.
 */
#include "project/FCD.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/GeneraleFinestre.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/ControlliNome.h"
#include "platform/FormsKit.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "project/CommonDialog.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"
#include "project/Titoli.h"

namespace {
// The X-label strip begins this many pixels left of the plot, so a first label centred on the
// first tick still fits; PicGrafico_Resize and ImpostaEtichetta must use the same value.
constexpr int RientroAsseX = 20; // pixels of the X-label strip left of the plot

// A test's button in the Save As selector: its text and hint are the test's name whole; it
// asks for no more room than a name of some twelve characters takes (the selector's title
// takes as much), so that a long name never widens the panel beyond the share the dialog
// gives it (a third of the list area), and draws a longer name cut in its middle.
class PulsanteProva : public Platform::PulsanteNome {
public:
  using Platform::PulsanteNome::PulsanteNome;
  // Both hints go through Limitata, so neither the preferred nor the minimum width of a long name
  // can widen the layout.
  QSize sizeHint() const override { return Limitata(QPushButton::sizeHint()); }
  QSize minimumSizeHint() const override { return Limitata(QPushButton::minimumSizeHint()); }

private:
  // Keeps the height and caps the width at twelve average characters: with an average of 6 px the
  // cap is 72 px, and a hint already under it is returned unchanged.
  QSize Limitata(QSize s) const {
    s.setWidth(std::min(s.width(), fontMetrics().averageCharWidth() * 12));
    return s;
  }
};
} // namespace

FCD::FCD(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);

  // Checkable: its checked state decides in TB_ButtonClick whether the graph and legend show.
  TB = Platform::NewControl<QToolButton>(this, "TB");
  Platform::SetText(TB, LOADTXT2::Testo(LOADTXT2::Common, 58));
  TB->setCheckable(true);
  connect(TB, &QToolButton::clicked, this, &FCD::TB_ButtonClick);
  v->addWidget(TB, 0, Qt::AlignLeft);

  // Graph area: the renderer draws the piston travel here, with its axes and titles.
  Picture1 = Platform::NewControl<QWidget>(this, "Picture1");
  Picture1->setAutoFillBackground(true);
  // The graph area never shrinks below 260 by 200 pixels, so PicGrafico_Resize's subtractions keep
  // a usable plot.
  Picture1->setMinimumSize(260, 200);
  PicTitleGrafico = Platform::NewControl<QWidget>(Picture1, "PicTitleGrafico");
  LblTitleGrafico = Platform::NewControl<QLabel>(PicTitleGrafico, "LblTitleGrafico");
  LblTitleGrafico->setAlignment(Qt::AlignCenter);
  LblTitleGrafico->setFont(Platform::RuntimeFont("Times New Roman", 9.75, true));
  // The 200 by 120 size is only a start; PicGrafico_Resize sets the real one from Picture1 on each
  // resize.
  PicGrafico = Platform::NewControl<Platform::PictureBox>(Picture1, "PicGrafico", 200, 120);
  PicGrafico->Surface().BackColor = 0; // black, as the graph area around it
  PicGrafico->Surface().Cls();
  PicTitleBottom = Platform::NewControl<QWidget>(Picture1, "PicTitleBottom");
  LblTitleBottom = Platform::NewControl<QLabel>(PicTitleBottom, "LblTitleBottom");
  LblTitleBottom->setAlignment(Qt::AlignCenter);
  LblTitleBottom->setFont(Platform::RuntimeFont("Times New Roman", 8.25, true));
  PicAsseX = Platform::NewControl<QWidget>(Picture1, "PicAsseX");
  PicAsseY = Platform::NewControl<QWidget>(Picture1, "PicAsseY");
  // Eleven labels per axis, hidden until the renderer fills and shows them through
  // ImpostaEtichetta.
  for (int i = 0; i < 11; ++i) {
    LblX[static_cast<size_t>(i)] = Platform::NewArrayControl<QLabel>(PicAsseX, "LblX", i);
    LblX[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
    LblY1[static_cast<size_t>(i)] = Platform::NewArrayControl<QLabel>(PicAsseY, "LblY1", i);
    LblY1[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* e : {LblX[static_cast<size_t>(i)], LblY1[static_cast<size_t>(i)]}) {
      e->setFont(Platform::RuntimeFont("MS Sans Serif", 6.75, true));
      e->resize(Platform::Pixels(450), Platform::Pixels(195));
      e->hide();
    }
  }
  // Resizes of Picture1 reach PicGrafico_Resize through eventFilter.
  Picture1->installEventFilter(this);
  v->addWidget(Picture1, 1);

  // Legend under the graph, 117 pixels high: name, bore, stroke, rod and study speed
  // one above the other, the notes beside them.
  PicLegenda = Platform::NewControl<QWidget>(this, "PicLegenda");
  PicLegenda->setFixedHeight(AltezzaLegenda);
  auto* righe = new QHBoxLayout(PicLegenda);
  righe->setContentsMargins(2, 2, 2, 2);
  auto* l = new QVBoxLayout;
  l->setSpacing(0);
  righe->addLayout(l);
  // Label 0 (the name) is bold; only labels 0 to 4 go into the column, and any further label is
  // created on the legend without a place in the layout.
  for (size_t i = 0; i < LblLeg.size(); ++i) {
    LblLeg[i] = Platform::NewArrayControl<QLabel>(PicLegenda, "LblLeg", static_cast<int>(i));
    LblLeg[i]->setAlignment(Qt::AlignCenter);
    LblLeg[i]->setStyleSheet(QStringLiteral("color: red;"));
    LblLeg[i]->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, i == 0));
    if (i < 5) l->addWidget(LblLeg[i]);
  }
  TxtLegNote = Platform::NewControl<QPlainTextEdit>(PicLegenda, "TxtLegNote");
  TxtLegNote->setReadOnly(true);
  righe->addWidget(TxtLegNote, 1);
  v->addWidget(PicLegenda);

  // Test selector of Save As.
  FrameSelezione = Platform::NewControl<QGroupBox>(this, "FrameSelezione");
  Platform::SetText(FrameSelezione, LOADTXT2::Testo(LOADTXT2::Common, 59));
  FrameSelezione->setStyleSheet(QStringLiteral("QGroupBox { color: red; font-weight: bold; }"));
  auto* s = new QVBoxLayout(FrameSelezione);
  auto* gruppo = new QButtonGroup(this);
  gruppo->setExclusive(true);
  // Six buttons with group ids and OptCurva slots 1..6; slot 0 of OptCurva stays unused.
  for (int16_t i = 1; i <= 6; ++i) {
    auto* b = Platform::NewArrayControl<PulsanteProva>(FrameSelezione, "OptCurva", i);
    Platform::SetText(b, LOADTXT2::Testo(LOADTXT2::Tab, 3) + " " + std::to_string(i));
    b->setCheckable(true);
    // A choice is no command: Enter after it saves, through the dialog's own button.
    b->setAutoDefault(false);
    b->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
    gruppo->addButton(b, i);
    s->addWidget(b);
    OptCurva[static_cast<size_t>(i)] = b;
    // i is captured by value, so each button reports its own test number.
    connect(b, &QPushButton::clicked, this, [this, i] { OptCurva_Click(i); });
  }
  s->addStretch(1);
  v->addWidget(FrameSelezione, 1);

  // Runs inside the constructor, so the Save As mode must already be set when the panel is built.
  Form_Load();
}

void FCD::Form_Load() {
  // -1 is the true value of the mode flag; any other value gives the Open layout.
  const bool salva = LoadSaveFile::ModoSalvaCome == -1;
  TB->setVisible(!salva);
  Picture1->setVisible(!salva);
  PicLegenda->setVisible(!salva);
  FrameSelezione->setVisible(salva);
  // Open starts with the preview on and empty, until a file is browsed.
  if (!salva) {
    TB->setChecked(true);
    PulisciAnteprima();
    return;
  }
  // Buttons past ProvaCorrente are hidden: with ProvaCorrente 3, buttons 1 to 3 show the tests'
  // names and 4 to 6 are hidden.
  for (int16_t j = 1; j <= 6; ++j) {
    QPushButton* b = OptCurva[static_cast<size_t>(j)];
    if (j > Generale::ProvaCorrente) {
      b->hide();
      continue;
    }
    Platform::SetText(b, Generale::NomeProvaMostrato(j));
    // The hint holds the name whole, since the button may draw it cut in the middle.
    b->setToolTip(b->text());
    const QColor c = Platform::RuntimeColor(Grafici::Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(j)]);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: black; } QPushButton:checked { border: 3px solid black; }")
            .arg(c.name()));
  }
  // The dialog proposes the current test's name: start with that test chosen, so the
  // name shown and the test written agree until the user picks another.
  const int16_t corrente = std::clamp<int16_t>(Generale::ProvaCorrente, 1, 6);
  OptCurva[static_cast<size_t>(corrente)]->setChecked(true);
  CommonDialog::ProvaSelezionata = corrente;
  // The extension OptCurva_Click appends when the dialog gives no ProponiProva callback.
  stExt = ".zrv";
}

// Records the choice, then prefers the dialog's ProponiProva callback; without it, it puts the
// button's text plus stExt in the name box, e.g. "Engine A" becomes "Engine A.zrv".
void FCD::OptCurva_Click(int16_t index) {
  CommonDialog::ProvaSelezionata = index;
  OptCurva[static_cast<size_t>(index)]->setChecked(true);
  if (ProponiProva) ProponiProva(index);
  else if (ImpostaNomeFile) ImpostaNomeFile(OptCurva[static_cast<size_t>(index)]->text() + Platform::FromLatin1(stExt));
}

// Unchecking only hides the graph and legend, so the last drawing remains for when they show
// again; checking redraws from the dialog's current selection, when that callback is set.
void FCD::TB_ButtonClick() {
  const bool acceso = TB->isChecked();
  Picture1->setVisible(acceso);
  PicLegenda->setVisible(acceso);
  if (acceso && SelezioneCorrente) {
    std::string cartella, nome;
    LUCI::DividiPercorso(Platform::Trim(Platform::PathFromQString(SelezioneCorrente())), cartella, nome);
    MostraAnteprima(cartella, nome);
  }
}

// Clears every text the preview wrote and blanks the surface; Refresh makes the blank drawing
// appear at once.
void FCD::PulisciAnteprima() {
  for (QLabel* l : {LblTitleGrafico, LblTitleBottom}) l->clear();
  for (QLabel* l : LblX) l->clear();
  for (QLabel* l : LblY1) l->clear();
  for (QLabel* l : LblLeg) l->clear();
  TxtLegNote->clear();
  PicGrafico->Surface().Cls();
  PicGrafico->Refresh();
}

// Clears first, so an empty name, a missing file or a failed read all leave an empty preview
// rather than the previous file's.
void FCD::MostraAnteprima(std::string cartella, std::string nome) {
  PulisciAnteprima();
  if (nome.empty() || LUCI::EsisteFile(cartella, nome, "") == 0) return;
  if (!CommonDialog::LeggiAnteprima(LUCI::UnisciPercorso(cartella, nome))) return;
  Platform::SetText(LblTitleGrafico, LOADTXT2::Testo(LOADTXT2::Quantity, 1) + " " + Generale::EtichettaUnita[1]);
  Platform::SetText(LblTitleBottom, LOADTXT2::Testo(LOADTXT2::Quantity, 5) + " [\xB0]");
  // The options' colours, then the travel of the browsed file's own crank.
  const ColoriScale& c = Grafici::Opzioni.ColoriScale;
  // Auto-fill is needed for the Window colour of the palette to be painted at all.
  for (QWidget* w : {Picture1, PicTitleGrafico, PicTitleBottom, PicAsseX, PicAsseY}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Platform::RuntimeColor(c.ColoreSfondo));
    w->setAutoFillBackground(true);
    w->setPalette(p);
  }
  auto primoPiano = [](QLabel* l, int32_t colore) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Platform::RuntimeColor(colore));
    l->setPalette(p);
  };
  for (size_t i = 0; i < 11; ++i) {
    primoPiano(LblX[i], c.ColoreEtichette);
    primoPiano(LblY1[i], c.ColoreEtichette);
  }
  primoPiano(LblTitleGrafico, c.ColoreTitoli);
  primoPiano(LblTitleBottom, c.ColoreTitoli);
  PicGrafico->Surface().BackColor = c.ColoreSfondo;
  PicGrafico->Surface().Cls();
  // Without a renderer the area keeps only its background colour, but the legend is still filled.
  if (Grafici::DisegnaGraficoAnteprima)
    Grafici::DisegnaGraficoAnteprima(*this, CommonDialog::ProvaAnteprima.Manovellismo);
  PicGrafico->Refresh();
  MostraLegendaAnteprima(CommonDialog::ProvaAnteprima, LUCI::UnisciPercorso(cartella, nome));
}

void FCD::MostraLegendaAnteprima(const DatiProva& prova, const std::string& percorso) {
  const DatiManovellismo& m = prova.Manovellismo;
  // Lengths are shown in the unit of slot 1, multiplied by its factor and formatted with its
  // format.
  auto misura = [](int testo, float valore) {
    return LOADTXT2::Testo(LOADTXT2::FrmMANOV, testo) + " " + Generale::EtichettaUnita[1] + ": " +
           Generale::FormattaNumero(Generale::FattoreUnita[1] * valore, Generale::FormatoUnita[1]);
  };
  // The name shown is cut to 15 characters by NomeAbbreviatoMostrato, from the path and the test's
  // own name.
  Platform::SetText(LblLeg[0], Generale::NomeAbbreviatoMostrato(percorso, prova.NomeProva, 15));
  Platform::SetText(LblLeg[1], misura(3, m.Alesaggio));
  Platform::SetText(LblLeg[2], misura(4, m.Corsa));
  Platform::SetText(LblLeg[3], misura(5, m.LunghezzaBiella));
  Platform::SetText(LblLeg[4], LOADTXT2::Testo(LOADTXT2::FrmMANOV, 24) + " " + LOADTXT2::Testo(LOADTXT2::Etichette, 1) +
                                   ": " + Generale::FormattaNumero(m.RegimeStudio, Generale::FormatoUnita[10]));
  TxtLegNote->setVisible(true);
  Platform::SetText(TxtLegNote, prova.Note);
}

// ---- the preview's graph area ----------------------------------------------------------

bool FCD::eventFilter(QObject* o, QEvent* e) {
  // The event is still passed on to the base class, so filtering never consumes it.
  if (o == Picture1 && e->type() == QEvent::Resize) PicGrafico_Resize();
  return QWidget::eventFilter(o, e);
}

// Example: a Picture1 of 300 by 250 gives w = max(300 - 44 - 14, 40) = 242 and h = max(250 - 22 -
// 14 - 18 - 4, 30) = 192; the floors of 40 and 30 keep the plot alive in a very small panel.
void FCD::PicGrafico_Resize() {
  // The plot fills the panel inside room for the titles and the axis labels.
  constexpr int titolo = 22, asseY = 44, asseX = 14, bottom = 18, margine = 4;
  const int w = std::max(Picture1->width() - asseY - 14, 40);
  const int h = std::max(Picture1->height() - titolo - asseX - bottom - margine, 30);
  // The surface is resized only when its size really changes.
  if (PicGrafico->Surface().DeviceWidth() != w || PicGrafico->Surface().DeviceHeight() != h) {
    PicGrafico->Surface().Resize(w, h);
    PicGrafico->setFixedSize(w, h);
  }
  PicGrafico->move(asseY, titolo);
  PicTitleGrafico->setGeometry(PicGrafico->x(), 0, w, titolo);
  LblTitleGrafico->setGeometry(0, 0, w, titolo);
  const int topBottom = Picture1->height() - bottom - Platform::Pixels(60);
  PicTitleBottom->setGeometry(PicGrafico->x(), topBottom, w, bottom);
  LblTitleBottom->setGeometry(0, 0, w, bottom);
  // The strip reaches from RientroAsseX left of the plot to the right edge of Picture1.
  PicAsseX->setGeometry(PicGrafico->x() - RientroAsseX, topBottom - asseX,
                        Picture1->width() - PicGrafico->x() + RientroAsseX, asseX);
  PicAsseY->setGeometry(0, titolo - 6, asseY - 2, h + Platform::Pixels(120));
}

Platform::Surface& FCD::Grafico() { return PicGrafico->Surface(); }

// The renderer measures in twips, so each pixel size is multiplied by TwipsPerPixel.
Grafici::MisureGrafico FCD::Misure() const {
  constexpr double tw = Platform::TwipsPerPixel;
  return {PicGrafico->width() * tw, PicGrafico->height() * tw, LblX[0]->width() * tw,  LblX[0]->height() * tw,
          PicAsseY->width() * tw,   PicAsseY->height() * tw,   LblY1[0]->width() * tw, LblY1[0]->height() * tw};
}

void FCD::ImpostaEtichetta(Grafici::Asse asse, int i, const Grafici::EtichettaAsse& e) {
  // The index is clamped to 0..10, so a number out of range moves an end label rather than reading
  // outside the array.
  QLabel* l = (asse == Grafici::Asse::X ? LblX : LblY1)[static_cast<size_t>(std::clamp(i, 0, 10))];
  QFont f = l->font();
  f.setBold(e.Grassetto);
  l->setFont(f);
  Platform::SetText(l, e.Testo);
  // Y labels span the Y strip less 3 pixels and take their height and top from the renderer.
  if (asse == Grafici::Asse::Y)
    l->setGeometry(0, Platform::Pixels(static_cast<int>(e.Alto)), PicAsseY->width() - 3,
                   Platform::Pixels(static_cast<int>(e.Altezza)));
  else {
    // The panel is narrow: every X label, the first too, is centred on its tick, so the
    // first does not run into the second. The strip starts RientroAsseX left of the plot.
    const double sinistra = i == 0 ? 30 - e.Larghezza / 2 : e.Sinistra;
    l->setGeometry(RientroAsseX - 2 + Platform::Pixels(static_cast<int>(sinistra)),
                   Platform::Pixels(static_cast<int>(e.Alto)), Platform::Pixels(static_cast<int>(e.Larghezza)),
                   Platform::Pixels(static_cast<int>(e.Altezza)));
  }
  l->setVisible(e.Visibile);
}

// The same clamp as ImpostaEtichetta.
void FCD::NascondiEtichetta(Grafici::Asse asse, int i) {
  (asse == Grafici::Asse::X ? LblX : LblY1)[static_cast<size_t>(std::clamp(i, 0, 10))]->hide();
}

void FCD::MostraStriscia(Grafici::Striscia s) {
  switch (s) {
  case Grafici::Striscia::AsseX:
    PicAsseX->show();
    break;
  case Grafici::Striscia::AsseY:
    PicAsseY->show();
    break;
  case Grafici::Striscia::TitoloGrafico:
    PicTitleGrafico->show();
    break;
  case Grafici::Striscia::TitoloBottom:
    PicTitleBottom->show();
    break;
  }
}

void FCD::ImpostaTitolo(Grafici::Titolo t, const std::string& testo) {
  Platform::SetText(t == Grafici::Titolo::Grafico ? LblTitleGrafico : LblTitleBottom, testo);
}

// The title's text is returned in Latin-1, matching how SetText receives titles.
std::string FCD::TestoTitolo(Grafici::Titolo t) const {
  return Platform::ToLatin1((t == Grafici::Titolo::Grafico ? LblTitleGrafico : LblTitleBottom)->text());
}

void FCD::ImpostaFontTitolo(Grafici::Titolo t, const std::string& famiglia) {
  QLabel* l = t == Grafici::Titolo::Grafico ? LblTitleGrafico : LblTitleBottom;
  QFont f = l->font();
  f.setFamily(Platform::FromLatin1(famiglia));
  l->setFont(f);
}
