#include "entry/FRMINS_LAMELLE.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>

#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Prove.h"

using namespace Entry;

namespace {
const std::string& TL(int n) { return LOADTXT2::Testo(LOADTXT2::FrmLamelle, n); }

// The reed block seen from the side with its petals, and one port seen from A.
class SfondoLamelle : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(245, 245, 250));
    p.scale(1.0 / 15, 1.0 / 15);
    p.setPen(QPen(QColor(40, 40, 40), 30));
    // Reed block wedge, apex to the right.
    p.setBrush(QColor(200, 200, 210));
    p.drawPolygon(QPolygonF({{6000, 1500}, {10500, 3000}, {6000, 4500}}));
    // Petals along the wedge faces, and the stop plates curving away from them.
    p.setPen(QPen(QColor(0, 0, 160), 45));
    p.drawLine(QPointF(6200, 1450), QPointF(10400, 2850));
    p.drawLine(QPointF(6200, 4550), QPointF(10400, 3150));
    p.setPen(QPen(QColor(150, 0, 0), 45));
    p.setBrush(Qt::NoBrush);
    QPainterPath stop;
    stop.moveTo(6200, 1300);
    stop.quadTo(8500, 1500, 10400, 1500);
    p.drawPath(stop);
    // One port seen from A, rounded corners.
    p.setPen(QPen(QColor(40, 40, 40), 30));
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(1100, 1900, 1900, 3300), 150, 150);
    // Dimension lines of the port.
    p.setPen(QPen(Qt::red, 15));
    p.drawLine(1100, 4700, 3000, 4700);
    p.drawLine(3300, 1900, 3300, 5200);
  }
};
} // namespace

FRMINS_LAMELLE::FRMINS_LAMELLE() : PaginaDati(Pagina::Lamelle, 14475, 9210) {
  setObjectName("FRMINS_LAMELLE");
  const int16_t decA = Generale::DecimaliUnita[Generale::UnitaAdimensionale];
  const int16_t decL = Generale::DecimaliUnita[Generale::UnitaLunghezza];
  auto regola = [this, decA, decL](int k) {
    return [this, k, decA, decL] {
      const bool adim = k == 0 || k == 1 || k == 8;
      return Regola(AmbitoLamelle(k, Materiale(), Limiti, Generale::FattoreUnita[Generale::UnitaLunghezza]),
                    adim ? decA : decL);
    };
  };
  PicSfondo[0] = new SfondoLamelle(this);
  PicSfondo[0]->setObjectName(Platform::ControlName("PicSfondo", 0));
  Platform::PlaceTwips(PicSfondo[0], {180, 660, 14055, 6435});
  // Top row outside the picture, at the places of the design; the ports' caption wraps
  // onto two lines in the room left of its box.
  LblDatiPaccoLamellare[0] = Etichetta(this, "LblDatiPaccoLamellare", 0, 240, 270, 2000, 285);
  TxtDatiPaccoLamellare[0] = Casella(this, "TxtDatiPaccoLamellare", 0, 2280, 240, 795, 285, regola(0));
  LblDatiPaccoLamellare[1] = Etichetta(this, "LblDatiPaccoLamellare", 1, 3210, 150, 1995, 480);
  LblDatiPaccoLamellare[1]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  TxtDatiPaccoLamellare[1] = Casella(this, "TxtDatiPaccoLamellare", 1, 5250, 240, 795, 285, regola(1));
  LblDatiPaccoLamellare[13] = Etichetta(this, "LblDatiPaccoLamellare", 13, 7680, 270, 1590, 285);
  LblDatiPaccoLamellare[13]->setStyleSheet("color: #FF0000;");
  auto* materiali = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(this, "OptMaterialePetali", i);
    Platform::PlaceTwips(o, {9300 + 1650 * i, 240, 1635, 285});
    o->setStyleSheet("background: #FF0000; color: #FFFF00;");
    materiali->addButton(o);
    OptMaterialePetali[static_cast<size_t>(i)] = o;
  }
  // Boxes on the picture at the places of the design; each label beside its box, where
  // the drawing leaves room (inside the port, next to its width line, for the width).
  struct Posto {
    int x, y;              // box
    int lx, ly, lw, lh;    // label
    Qt::Alignment allinea; // label text
  };
  const Qt::Alignment sopra = Qt::AlignHCenter | Qt::AlignBottom, destra = Qt::AlignLeft | Qt::AlignVCenter;
  const Posto posti[11] = {{},
                           {},
                           {180, 1470, 0, 1020, 2000, 450, sopra},
                           {3000, 2400, 3840, 2400, 2100, 285, destra},
                           {210, 4470, 1150, 4200, 1800, 480, sopra},
                           {2130, 5460, 2970, 5400, 2200, 480, destra},
                           {3750, 3270, 3400, 2790, 2500, 450, Qt::AlignLeft | Qt::AlignBottom},
                           {9870, 2760, 10710, 2760, 2700, 285, destra},
                           {12750, 2190, 12055, 1740, 2000, 450, sopra},
                           {5730, 1170, 5130, 720, 2000, 450, sopra},
                           {9330, 360, 6800, 360, 2480, 285, Qt::AlignRight | Qt::AlignVCenter}};
  for (int k = 2; k <= 10; ++k) {
    const Posto& p = posti[k];
    TxtDatiPaccoLamellare[static_cast<size_t>(k)] =
        Casella(PicSfondo[0], "TxtDatiPaccoLamellare", k, p.x, p.y, 795, 285, regola(k));
    TxtDatiPaccoLamellare[static_cast<size_t>(k)]->setStyleSheet("color: #0000FF;");
    LblDatiPaccoLamellare[static_cast<size_t>(k)] =
        Etichetta(PicSfondo[0], "LblDatiPaccoLamellare", k, p.lx, p.ly, p.lw, p.lh);
    LblDatiPaccoLamellare[static_cast<size_t>(k)]->setAlignment(p.allinea);
  }
  LblDatiPaccoLamellare[14] = Etichetta(PicSfondo[0], "LblDatiPaccoLamellare", 14, 6500, 4700, 3000, 300);
  LblDatiPaccoLamellare[15] = Etichetta(PicSfondo[0], "LblDatiPaccoLamellare", 15, 600, 900, 3000, 300);
  for (int k : {14, 15}) LblDatiPaccoLamellare[static_cast<size_t>(k)]->setStyleSheet("color: #008000;");
  LblDatiPaccoLamellare[12] = Etichetta(PicSfondo[0], "LblDatiPaccoLamellare", 12, 11100, 5520, 2940, 240);
  LblDatiPaccoLamellare[12]->setStyleSheet("color: #0000FF;");
  auto* stop = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(PicSfondo[0], "OptStop", i);
    Platform::PlaceTwips(o, {i == 0 ? 11850 : 12480, 5760, 615, 285});
    stop->addButton(o);
    connect(o, &QRadioButton::toggled, this, [this](bool) { OptStop_Click(); });
    OptStop[static_cast<size_t>(i)] = o;
  }
  PicSfondo[1] = Platform::NewArrayControl<QWidget>(PicSfondo[0], "PicSfondo", 1);
  Platform::PlaceTwips(PicSfondo[1], {5250, 5550, 2985, 645});
  PicSfondo[1]->setAutoFillBackground(true);
  PicSfondo[1]->setStyleSheet("background: white;");
  LblDatiPaccoLamellare[11] = Etichetta(PicSfondo[1], "LblDatiPaccoLamellare", 11, 0, 0, 2985, 240);
  LblDatiPaccoLamellare[11]->setAlignment(Qt::AlignCenter);
  LblDatiPaccoLamellare[11]->setStyleSheet("color: #0000FF;");
  auto* lamellare = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(PicSfondo[1], "OptAspLamellare", i);
    Platform::PlaceTwips(o, {i == 0 ? 870 : 1500, 240, 615, 285});
    lamellare->addButton(o);
    connect(o, &QRadioButton::toggled, this, [this](bool) { OptAspLamellare_Click(); });
    OptAspLamellare[static_cast<size_t>(i)] = o;
  }

  for (int k = 0; k <= 10; ++k) {
    auto* c = TxtDatiPaccoLamellare[static_cast<size_t>(k)];
    Cambio[c] = [this, k] { TxtDatiPaccoLamellare_Change(static_cast<int16_t>(k)); };
    auto hint = [this, k] {
      MostraIntervallo(static_cast<int16_t>(k));
      return Platform::ToLatin1(Pannello->text());
    };
    Suggerimento(c, hint);
    Suggerimento(LblDatiPaccoLamellare[static_cast<size_t>(k)], hint);
  }
  Suggerimento(PicSfondo[0], [] { return LOADTXT2::Testo(LOADTXT2::StatusBar, 8); });
  for (int k = 11; k <= 15; ++k)
    Suggerimento(LblDatiPaccoLamellare[static_cast<size_t>(k)], [] { return LOADTXT2::Testo(LOADTXT2::StatusBar, 8); });

  FilaTasti(14475);
  SuggerimentiCornice(8, 137);
}

std::string FRMINS_LAMELLE::Materiale() const {
  if (OptMaterialePetali[2]->isChecked()) return "V";
  if (OptMaterialePetali[1]->isChecked()) return "C";
  return "A";
}

SceltaLamelle FRMINS_LAMELLE::Scelta() const {
  SceltaLamelle s;
  const DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  s.lamellare = OptAspLamellare[0]->isChecked() || LamelleRichieste(p);
  s.stop = OptStop[0]->isChecked();
  s.materiale = Materiale();
  return s;
}

void FRMINS_LAMELLE::ImpostaTesto() {
  const std::string& u = Generale::EtichettaUnita[Generale::UnitaLunghezza];
  Platform::SetText(this, Platform::UCase(TL(1)));
  for (int i = 0; i < 3; ++i) Platform::SetText(OptMaterialePetali[static_cast<size_t>(i)], TL(5 + i));
  for (auto* o : {OptAspLamellare[0], OptStop[0]}) Platform::SetText(o, LOADTXT2::Testo(LOADTXT2::Common, 35));
  for (auto* o : {OptAspLamellare[1], OptStop[1]}) Platform::SetText(o, LOADTXT2::Testo(LOADTXT2::Common, 36));
  auto& L = LblDatiPaccoLamellare;
  Platform::SetText(L[0], TL(8) + ":");
  Platform::SetText(L[1], TL(9) + ":");
  Platform::SetText(L[2], TL(10) + " " + u + ":");
  Platform::SetText(L[3], TL(11) + " " + u + ":");
  for (int k = 4; k <= 7; ++k) Platform::SetText(L[static_cast<size_t>(k)], TL(12 + k - 4) + " " + u + ": ");
  Platform::SetText(L[8], TL(16) + " [\xB0]: ");
  Platform::SetText(L[9], TL(24) + " " + u + ": ");
  Platform::SetText(L[10], TL(23) + " " + u + ": ");
  Platform::SetText(L[11], TL(25));
  Platform::SetText(L[12], TL(26));
  Platform::SetText(L[13], TL(4) + ": ");
  Platform::SetText(L[14], Platform::UCase(TL(3)));
  Platform::SetText(L[15], Platform::UCase(TL(18)));
}

void FRMINS_LAMELLE::InitDati() {
  OptMaterialePetali[0]->setChecked(true);
  CaricaDati();
}

void FRMINS_LAMELLE::CaricaDati() {
  const DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  const DatiLamelle& d = p.Lamelle;
  if (d.Materiale == "C") OptMaterialePetali[1]->setChecked(true);
  else if (d.Materiale == "V") OptMaterialePetali[2]->setChecked(true);
  // A test from a file, in comparison, or whose group was stored shows its choices; a
  // test being entered starts from a reed valve with a stop plate. An engine whose run
  // steps a reed whatever the choice (an extended intake, no intake port) has no choice:
  // it asks for the pack.
  if (LamelleRichieste(p)) {
    PicSfondo[1]->setVisible(false);
    OptAspLamellare[0]->setChecked(true);
    OptStop[d.Inserito == -1 && d.AspirazioneLamellare == -1 && d.PresenzaStop != -1 ? 1 : 0]->setChecked(true);
  } else if (Generale::FileCaricato == -1 || Generale::ModoConfronto == -1 || d.Inserito == -1) {
    PicSfondo[1]->setVisible(true);
    OptAspLamellare[d.AspirazioneLamellare == -1 ? 0 : 1]->setChecked(true);
    OptStop[d.PresenzaStop == -1 ? 0 : 1]->setChecked(true);
  } else {
    PicSfondo[1]->setVisible(false);
    OptAspLamellare[0]->setChecked(true);
    PicSfondo[1]->setVisible(p.Luci[LuceAspirazione].Presente == -1);
    OptStop[0]->setChecked(true);
  }
  OptAspLamellare_Click();
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  const std::string& pa = Generale::FormatoUnita[Generale::UnitaAdimensionale];
  const std::string& pl = Generale::FormatoUnita[Generale::UnitaLunghezza];
  auto& T = TxtDatiPaccoLamellare;
  Mostra(T[0], d.NumeroPetali, 1, pa, 4);
  Mostra(T[1], d.NumeroLuci, 1, pa, 4);
  Mostra(T[2], d.LarghezzaPetalo, f, pl, 17 * f);
  Mostra(T[3], d.Spessore, f, pl, 0.25 * f);
  Mostra(T[4], d.LarghezzaLuce, f, pl, 15 * f);
  Mostra(T[5], d.LunghezzaLuce, f, pl, 30 * f);
  // A stored pack's square corner (radius 0, within the box's range) shows as stored, not
  // as the new pack's proposal.
  if (d.Inserito == -1 && d.AspirazioneLamellare == -1 && d.RaggioLuce == 0)
    ImpostaTestoCasella(T[6], Generale::Lettura(Generale::FormattaNumero(0.0, pl), 0.0f));
  else Mostra(T[6], d.RaggioLuce, f, pl, 0.5 * f);
  Mostra(T[7], d.LunghezzaLibera, f, pl, 32 * f);
  Mostra(T[8], d.SemiangoloCuspide, 1, pa, 30);
  Mostra(T[9], d.AltezzaStop, f, pl, 7 * f);
  Mostra(T[10], d.RaggioStop, f, pl, 60 * f);
}

void FRMINS_LAMELLE::OptAspLamellare_Click() {
  const bool si = OptAspLamellare[0]->isChecked();
  for (int k = 0; k <= 8; ++k) {
    TxtDatiPaccoLamellare[static_cast<size_t>(k)]->setEnabled(si);
    LblDatiPaccoLamellare[static_cast<size_t>(k)]->setEnabled(si);
  }
  for (int k : {11, 13}) LblDatiPaccoLamellare[static_cast<size_t>(k)]->setEnabled(si);
  for (auto* o : OptStop) o->setEnabled(si);
  for (auto* o : OptMaterialePetali) o->setEnabled(si);
  CmdDati->setEnabled(si && RiepilogoDisponibile());
  if (!si) OptStop[1]->setChecked(true);
  OptStop_Click();
}

void FRMINS_LAMELLE::OptStop_Click() {
  const bool si = OptAspLamellare[0]->isChecked() && OptStop[0]->isChecked();
  for (int k : {9, 10}) {
    TxtDatiPaccoLamellare[static_cast<size_t>(k)]->setEnabled(si);
    LblDatiPaccoLamellare[static_cast<size_t>(k)]->setEnabled(si);
  }
  // The free length's least value follows the stop plate.
  AggiornaLimiti();
}

void FRMINS_LAMELLE::TxtDatiPaccoLamellare_Change(int16_t) { AggiornaLimiti(); }

void FRMINS_LAMELLE::AggiornaLimiti() {
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  // The limits follow the same values the check reads (a box still showing its stored
  // value gives that value), every box as it stands whichever changed: the counts, the
  // petal width, the port's width and length, the free length, the stop plate and its
  // radius; while the radius is below its least value (refused first), the height shows
  // the range of that least value, never an empty one.
  auto v = [this, f](int i) { return Leggi(TxtDatiPaccoLamellare[static_cast<size_t>(i)]).Interno(f); };
  auto conteggio = [this](int i) {
    return Intero16(Leggi(TxtDatiPaccoLamellare[static_cast<size_t>(i)]).testo).value_or(0);
  };
  Limiti = CalcolaLimitiLamelle(v(4), v(5), v(7), v(10), OptStop[0]->isChecked(), conteggio(0), conteggio(1), v(2));
}

QWidget* FRMINS_LAMELLE::CasellaRifiutata(int k) {
  return k >= 0 && k < 11 ? TxtDatiPaccoLamellare[static_cast<size_t>(k)] : nullptr;
}

bool FRMINS_LAMELLE::ControlloVariabili() {
  std::array<Generale::Lettura, 11> t;
  for (size_t k = 0; k < 11; ++k) t[k] = Leggi(TxtDatiPaccoLamellare[k]);
  DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  const auto e = ControllaLamelle(t, Scelta(), Limiti, Generale::FattoreUnita[Generale::UnitaLunghezza], p.Lamelle);
  return Memorizza(e, p.Lamelle, Calcoli::CaricaDatiLamelle);
}

void FRMINS_LAMELLE::MostraIntervallo(int16_t k) {
  const std::string t = IntervalloLamelle(k, Materiale(), Limiti, Generale::FattoreUnita[Generale::UnitaLunghezza]);
  if (!t.empty()) Suggerisci(t);
}
