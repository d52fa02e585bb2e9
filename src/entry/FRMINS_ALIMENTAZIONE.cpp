/*
 * Builds the intake and transfer-duct data page. Two line drawings carry the labels and numeric
 * boxes, and four options choose which transfer pair, or the boost port, the shared width and
 * angle boxes show. InitDati enables the options from the test's ports, computes Limiti and then
 * calls CaricaDati, which fills every box from the current test's record. The box rules and hints
 * read Limiti when they are asked, so they rely on that order. ControlloVariabili reads all boxes,
 * shown or hidden, checks them against Limiti and stores them; CasellaRifiutata brings a refused
 * box into view by choosing its pair.
 */
#include "entry/FRMINS_ALIMENTAZIONE.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/CalcoliCinematica.h"
#include "project/CalcoliVariabili.h"
#include "project/Prove.h"

using namespace Entry;

namespace {
// Shorthands for the page texts, the port-configuration texts and the conversion factors of the
// length and displacement units; the factors are read at each call, so the units in force are
// used.
const std::string& TA(int n) { return LOADTXT2::Testo(LOADTXT2::FrmAlimentazione, n); }
const std::string& CL(int n) { return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, n); }
float FL() { return Generale::FattoreUnita[Generale::UnitaLunghezza]; }
float FV() { return Generale::FattoreUnita[Generale::UnitaCilindrata]; }

// Line art: the carburettor and intake duct (left), a transfer duct (right).
class Disegno : public QWidget {
public:
  // travaso chooses which of the two drawings paintEvent makes; the widget keeps no other state.
  Disegno(bool travaso, QWidget* genitore) : QWidget(genitore), travaso_(travaso) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(245, 245, 250));
    // The coordinates below are in twips, 15 to a pixel, so a pen width of 30 is two pixels and 15
    // is one.
    p.scale(1.0 / 15, 1.0 / 15);
    p.setPen(QPen(QColor(40, 40, 40), 30));
    if (!travaso_) {
      // Cylinder, crankcase and an intake duct with its venturi.
      p.setBrush(QColor(215, 215, 215));
      p.drawRect(QRectF(4300, 800, 2000, 3000));
      p.drawEllipse(QRectF(4000, 3800, 2600, 2300));
      p.setBrush(QColor(255, 255, 210));
      p.drawPolygon(QPolygonF({{600, 4300}, {4300, 4300}, {4300, 5000}, {600, 5000}}));
      p.setBrush(QColor(190, 190, 200));
      p.drawPolygon(QPolygonF({{1500, 4300}, {1900, 4500}, {2300, 4300}}));
      p.drawPolygon(QPolygonF({{1500, 5000}, {1900, 4800}, {2300, 5000}}));
      // The red lines span the duct's length beneath it and the gap between the two wedge tips at
      // the venturi.
      p.setPen(QPen(Qt::red, 15));
      p.drawLine(600, 5300, 4300, 5300);
      p.drawLine(1900, 4500, 1900, 4800);
    } else {
      // Cylinder wall with a transfer duct rising from the crankcase to its port.
      p.setBrush(QColor(215, 215, 215));
      p.drawRect(QRectF(3800, 2300, 1600, 4600));
      p.setBrush(QColor(190, 210, 255));
      QPainterPath d;
      d.moveTo(2000, 6900);
      d.cubicTo(2000, 4000, 2600, 3200, 3800, 3000);
      d.lineTo(3800, 3600);
      d.cubicTo(3000, 3800, 2700, 4500, 2700, 6900);
      d.closeSubpath();
      p.drawPath(d);
      p.setPen(QPen(Qt::red, 15));
      // The red line spans the duct's mouth at the cylinder wall, where the path meets x 3800
      // between y 3000 and 3600.
      p.drawLine(3700, 3000, 3700, 3600);
    }
  }

private:
  bool travaso_;
};
} // namespace

// Index 0 of PicSfondo stays null; pictures 1 and 2 hold the intake controls and the transfer
// controls.
FRMINS_ALIMENTAZIONE::FRMINS_ALIMENTAZIONE() : PaginaDati(Pagina::Alimentazione, 14475, 9210) {
  setObjectName("FRMINS_ALIMENTAZIONE");
  PicSfondo[1] = new Disegno(false, this);
  PicSfondo[1]->setObjectName(Platform::ControlName("PicSfondo", 1));
  Platform::PlaceTwips(PicSfondo[1], {180, 180, 7000, 7700});
  PicSfondo[2] = new Disegno(true, this);
  PicSfondo[2]->setObjectName(Platform::ControlName("PicSfondo", 2));
  Platform::PlaceTwips(PicSfondo[2], {7350, 180, 6945, 7700});

  // The decimals are captured by value in the rules below, so the rules keep the decimals in force
  // when the page is built.
  const int16_t decL = Generale::DecimaliUnita[Generale::UnitaLunghezza];
  const int16_t decA = Generale::DecimaliUnita[Generale::UnitaAdimensionale];
  const int16_t decV = Generale::DecimaliUnita[Generale::UnitaCilindrata];
  // Every box's filter reads the range its check takes.
  auto regola = [this](int k, int16_t decimali) {
    // The range is worked out at each call from Limiti and the current unit factors, so a rule
    // follows Limiti as InitDati sets it.
    return [this, k, decimali] { return Regola(AmbitoAlimentazione(k, Limiti, FL(), FV()), decimali); };
  };
  // Boxes 0 and 1 are lengths, box 2 is an angle, box 3 is a volume and box 4 is an angle; the
  // decimals follow that kind.
  std::function<Generale::FiltroNumerico::Regola()> regole[5] = {regola(0, decL), regola(1, decL), regola(2, decA),
                                                                  regola(3, decV), regola(4, decA)};
  // Box tops in twips, listed by box index: box 4 (the rotary-valve advance) sits at 3900, above
  // box 3 (the crankcase volume) at 6000. Each label is placed 480 above its box.
  const int yb[5] = {600, 1700, 2800, 6000, 3900};
  for (int k = 0; k < 5; ++k) {
    LblDatiAlimentazione[static_cast<size_t>(k)] =
        Etichetta(PicSfondo[1], "LblDatiAlimentazione", k, 150, yb[k] - 480, 4500, 480);
    TxtDatiAlimentazione[static_cast<size_t>(k)] =
        Casella(PicSfondo[1], "TxtDatiAlimentazione", k, 1500, yb[k], 1215, 345, regole[k]);
    // MostraIntervallo writes the range into the panel, which is then read back as the hint. When
    // there is no range text, the panel keeps what it already showed, and the hint returns that.
    auto hint = [this, k] {
      MostraIntervallo(static_cast<int16_t>(k));
      return Platform::ToLatin1(Pannello->text());
    };
    Suggerimento(TxtDatiAlimentazione[static_cast<size_t>(k)], hint);
    Suggerimento(LblDatiAlimentazione[static_cast<size_t>(k)], hint);
  }
  // Label 5 names the section view; its hint works the same way, with code 5.
  LblDatiAlimentazione[5] = Etichetta(PicSfondo[1], "LblDatiAlimentazione", 5, 600, 7200, 3000, 300);
  Suggerimento(LblDatiAlimentazione[5], [this] {
    MostraIntervallo(5);
    return Platform::ToLatin1(Pannello->text());
  });

  // The group keeps the four options exclusive and is owned by the page.
  auto* gruppo = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    // Options 0 to 2 are transfer pairs 1 to 3, and option 3 is the boost port.
    auto* o = Platform::NewArrayControl<QRadioButton>(PicSfondo[2], "OptSceltaCoppiaTravasi", i);
    Platform::PlaceTwips(o, {120, 120 + 360 * i, 2600, 330});
    // An absent pair's option shows that it cannot be chosen.
    o->setStyleSheet(
        i < 3 ? "QRadioButton { background: #000080; color: white; } QRadioButton:disabled { color: #8080A0; }"
              : "QRadioButton { background: #00FFFF; color: #0000FF; } QRadioButton:disabled { color: #808080; }");
    gruppo->addButton(o);
    // clicked comes only from the user or click(), never from setChecked, so code that checks an
    // option calls this handler itself.
    connect(o, &QRadioButton::clicked, this, [this, i] { OptSceltaCoppiaTravasi_Click(static_cast<int16_t>(i)); });
    Suggerimento(o, [] { return LOADTXT2::Testo(LOADTXT2::StatusBar, 138); });
    OptSceltaCoppiaTravasi[static_cast<size_t>(i)] = o;
  }
  LblTitoloTravaso = Etichetta(PicSfondo[2], "LblTitoloTravaso", -1, 3000, 150, 3800, 330);
  LblTitoloTravaso->setStyleSheet("color: #000080;");
  LblDatiTravaso[0] = Etichetta(PicSfondo[2], "LblDatiTravaso", 0, 150, 1750, 3500, 480);
  // Left of the transfer duct's drawing, over as many lines as the caption needs.
  LblDatiTravaso[1] = Etichetta(PicSfondo[2], "LblDatiTravaso", 1, 150, 4700, 1750, 680);
  LblDatiTravaso[1]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  LblDatiTravaso[2] = Etichetta(PicSfondo[2], "LblDatiTravaso", 2, 4200, 4300, 2700, 700);
  LblDatiTravaso[3] = Etichetta(PicSfondo[2], "LblDatiTravaso", 3, 4200, 2400, 2000, 480);
  LblDatiTravaso[4] = Etichetta(PicSfondo[2], "LblDatiTravaso", 4, 150, 5750, 1750, 300);
  LblLarghezzaLuce = Etichetta(PicSfondo[2], "LblLarghezzaLuce", -1, 5500, 2880, 1000, 345);
  LblLarghezzaLuce->setFrameShape(QFrame::Box);
  LblLarghezzaLuce->setAlignment(Qt::AlignCenter);
  TxtLunghezzaTravaso = Casella(PicSfondo[2], "TxtLunghezzaTravaso", -1, 600, 5380, 1215, 345,
                                regola(CasellaLunghezzaTravasi, decL));
  // The three width boxes share one place, as the four angle boxes do below;
  // OptSceltaCoppiaTravasi_Click shows only the chosen pair's box.
  for (int i = 0; i < 3; ++i)
    TxtLarghezzaTravaso[static_cast<size_t>(i)] =
        Casella(PicSfondo[2], "TxtLarghezzaTravaso", i, 600, 2230, 1215, 345, regola(CasellaLarghezzaTravaso + i, decL));
  // The angle boxes take the length decimals, as they always have.
  for (int i = 0; i < 4; ++i)
    TxtAngoloTravaso[static_cast<size_t>(i)] =
        Casella(PicSfondo[2], "TxtAngoloTravaso", i, 4500, 5000, 1215, 345, regola(CasellaAngoloTravaso + i, decL));
  // The hint code of a width box is its pair index, 0 to 2.
  for (int i = 0; i < 3; ++i)
    Suggerimento(TxtLarghezzaTravaso[static_cast<size_t>(i)], [this, i] {
      MostraIntervalloTravasi(static_cast<int16_t>(i));
      return Platform::ToLatin1(Pannello->text());
    });
  // By the calls below, code 3 gives the duct-length range and code 4 the angle range, the same
  // for every angle box.
  auto codice = [this](int c) {
    return [this, c] {
      MostraIntervalloTravasi(static_cast<int16_t>(c));
      return Platform::ToLatin1(Pannello->text());
    };
  };
  Suggerimento(TxtLunghezzaTravaso, codice(3));
  for (auto* c : TxtAngoloTravaso) Suggerimento(c, codice(4));
  // CoppiaSelezionata is read when the hint is asked, so this hint follows the pair chosen at that
  // moment.
  Suggerimento(LblDatiTravaso[0], [this] {
    MostraIntervalloTravasi(CoppiaSelezionata);
    return Platform::ToLatin1(Pannello->text());
  });
  Suggerimento(LblDatiTravaso[1], codice(3));
  Suggerimento(LblDatiTravaso[2], codice(4));
  for (int i : {1, 2})
    Suggerimento(PicSfondo[static_cast<size_t>(i)], [] { return LOADTXT2::Testo(LOADTXT2::StatusBar, 8); });

  FilaTasti(14475);
  SuggerimentiCornice(8, 138);
}

// Sets every caption from the language texts in the current units; the texts are Latin-1 strings.
void FRMINS_ALIMENTAZIONE::ImpostaTesto() {
  const std::string& uL = Generale::EtichettaUnita[Generale::UnitaLunghezza];
  const std::string& coppia = LOADTXT2::Testo(LOADTXT2::DiagrammaDistribuzione, 4);
  Platform::SetText(this, Platform::UCase(TA(1)));
  // The "\xB0" byte is the Latin-1 degree sign, used here as an ordinal mark: option 0 reads
  // CL(5), then "(1", the sign and the pair word.
  for (int i = 0; i < 3; ++i)
    Platform::SetText(OptSceltaCoppiaTravasi[static_cast<size_t>(i)],
                      CL(5) + " (" + std::to_string(i + 1) + "\xB0" + coppia + ")");
  Platform::SetText(OptSceltaCoppiaTravasi[3], CL(6) + " " + CL(47));
  Platform::SetText(LblDatiAlimentazione[0], TA(3) + " " + uL + ":");
  Platform::SetText(LblDatiAlimentazione[1], TA(4) + " " + LOADTXT2::Testo(LOADTXT2::Common, 20) + " " + uL + ":");
  Platform::SetText(LblDatiAlimentazione[2],
                    TA(5) + " " + LOADTXT2::Testo(LOADTXT2::Common, 20) + " / " + TA(10) + " [\xB0]:");
  Platform::SetText(LblDatiAlimentazione[3], TA(6) + " " + Generale::EtichettaUnita[Generale::UnitaCilindrata] + ":");
  Platform::SetText(LblDatiAlimentazione[4], TA(15) + " " + LOADTXT2::Testo(LOADTXT2::Common, 27) + " [\xB0]:");
  Platform::SetText(LblDatiAlimentazione[5], Platform::UCase(TA(11) + " A-A"));
  Platform::SetText(LblDatiTravaso[3], TA(14) + " " + uL + ": ");
  Platform::SetText(LblDatiTravaso[4], "(" + Platform::LCase(TA(17)) + ")");
}

// Prepares the page for the current test; it must run before CaricaDati, which it calls at its
// end.
void FRMINS_ALIMENTAZIONE::InitDati() {
  const DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  // The port order (pairs 1 to 3, then boost) matches the option order, and each option is enabled
  // from its port's Presente flag.
  const int luci[4] = {LuceTravaso1, LuceTravaso2, LuceTravaso3, LuceBoost};
  for (int i = 0; i < 4; ++i)
    OptSceltaCoppiaTravasi[static_cast<size_t>(i)]->setEnabled(p.Luci[static_cast<size_t>(luci[i])].Presente != 0);
  // setChecked emits no clicked, so the handler is called directly to show pair 1's boxes and
  // texts.
  OptSceltaCoppiaTravasi[0]->setChecked(true);
  OptSceltaCoppiaTravasi_Click(0);
  // The displacement of this test's crank, as the run's check takes it.
  const DatiManovellismo& m = p.Manovellismo;
  // Limiti has to be set here, before the boxes are loaded or typed into, because their rules and
  // hints read it.
  Limiti = CalcolaLimitiAlimentazione(
      m.Alesaggio, Calcoli::CilindrataDa(m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio), p);
  // -1 is the stored true value; the advance box and its label show only for a rotary valve.
  const bool valvola = p.Luci[LuceAspirazione].ValvolaRotante == -1;
  LblDatiAlimentazione[4]->setVisible(valvola);
  TxtDatiAlimentazione[4]->setVisible(valvola);
  CaricaDati();
}

// Fills every box, shown or hidden, from the test's record. Each stored value is scaled by the
// factor argument, while the last argument is given already in display units (times f or FV()).
void FRMINS_ALIMENTAZIONE::CaricaDati() {
  DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  DatiAlimentazione& d = p.Alimentazione;
  // Opening the page writes the transfer count into the record.
  d.NumeroTravasi = NumeroTravasi(p);
  OptSceltaCoppiaTravasi[0]->setChecked(true);
  const std::string& pl = Generale::FormatoUnita[Generale::UnitaLunghezza];
  const std::string& pa = Generale::FormatoUnita[Generale::UnitaAdimensionale];
  const std::string& pv = Generale::FormatoUnita[Generale::UnitaCilindrata];
  const float f = FL();
  const bool inserito = d.Inserito == -1;
  // A stored group keeps a stored duct angle of 0 (it passes its rule).
  auto angolo = [&](Generale::CasellaNumerica* c, float v, double riserva) {
    // Otherwise Mostra takes the value with factor 1, since angles are not converted between
    // units.
    if (inserito && v == 0) ImpostaTestoCasella(c, Generale::Lettura(Generale::FormattaNumero(0.0, pa), 0.0f));
    else Mostra(c, v, 1, pa, riserva);
  };
  Mostra(TxtDatiAlimentazione[0], d.DiametroVenturi, f, pl, 32 * f);
  Mostra(TxtDatiAlimentazione[1], d.LunghezzaCondottoAspirazione, f, pl, 180 * f);
  // Box 2 shows the intake angle; when a prolonged intake port is present, it is loaded again with
  // the boost angle instead.
  angolo(TxtDatiAlimentazione[2], d.AngoloCondottoAspirazione, 15);
  if (p.Luci[LuceAspirazioneProlungata].Presente == -1)
    angolo(TxtDatiAlimentazione[2], d.AngoloCondottoAspirazioneBoost, 15);
  Mostra(TxtDatiAlimentazione[3], d.VolumeCarter, FV(), pv, 520 * FV());
  // The advance is loaded only for a rotary valve, the only case in which its box is shown.
  if (p.Luci[LuceAspirazione].ValvolaRotante == -1)
    Mostra(TxtDatiAlimentazione[4], d.AnticipoValvolaRotante, 1, pa, 15);
  Mostra(TxtLunghezzaTravaso, d.LunghezzaTravasi, f, pl, 70 * f);
  for (int c = 1; c <= 3; ++c) {
    // An absent pair cannot be chosen: its boxes keep what is stored (a stored 0 too), so
    // that the check, which stores every pair's boxes, puts back what was there.
    const DatiLuce& l = p.Luci[static_cast<size_t>(LuceTravaso1 + c - 1)];
    const bool presente = l.Presente == -1;
    // The record's arrays are indexed 1 to 3, while the boxes run 0 to 2. For a present pair the
    // last value is its port width less 2 (a port of 20 gives 18 * f); an absent pair gets 0.
    Mostra(TxtLarghezzaTravaso[static_cast<size_t>(c - 1)], d.LarghezzaTravasi[static_cast<size_t>(c)], f, pl,
           presente ? (l.Larghezza - 2) * f : 0.0);
    Mostra(TxtAngoloTravaso[static_cast<size_t>(c - 1)], d.AngoloTravasi[static_cast<size_t>(c)], 1, pa,
           presente ? 2.0 : 0.0);
  }
  // The boost port's angle goes to the fourth angle box.
  Mostra(TxtAngoloTravaso[3], d.AngoloBoost, 1, pa, 2);
}

// Indexes outside 0 to 3 are ignored. Every width and angle box is hidden and disabled first, so
// no box of a pair that is not chosen stays in view.
void FRMINS_ALIMENTAZIONE::OptSceltaCoppiaTravasi_Click(int16_t i) {
  if (i < 0 || i > 3) return;
  for (int k = 0; k < 3; ++k) {
    TxtLarghezzaTravaso[static_cast<size_t>(k)]->setVisible(false);
    TxtLarghezzaTravaso[static_cast<size_t>(k)]->setEnabled(false);
    TxtAngoloTravaso[static_cast<size_t>(k)]->setVisible(false);
    TxtAngoloTravaso[static_cast<size_t>(k)]->setEnabled(false);
  }
  TxtAngoloTravaso[3]->setVisible(false);
  TxtAngoloTravaso[3]->setEnabled(false);
  LblDatiTravaso[0]->setEnabled(false);
  // The title is the option's own text in upper case, converted back to Latin-1 for
  // Platform::UCase.
  Platform::SetText(LblTitoloTravaso,
                    Platform::UCase(Platform::ToLatin1(OptSceltaCoppiaTravasi[static_cast<size_t>(i)]->text())));
  // This value is read later by the hint of LblDatiTravaso[0].
  CoppiaSelezionata = i;
  const DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  const std::string& pl = Generale::FormatoUnita[Generale::UnitaLunghezza];
  if (i < 3) {
    TxtLarghezzaTravaso[static_cast<size_t>(i)]->setVisible(true);
    TxtLarghezzaTravaso[static_cast<size_t>(i)]->setEnabled(true);
    TxtAngoloTravaso[static_cast<size_t>(i)]->setVisible(true);
    TxtAngoloTravaso[static_cast<size_t>(i)]->setEnabled(true);
    LblDatiTravaso[0]->setEnabled(true);
    // The chosen port's width from the test, in display length units.
    Platform::SetText(LblLarghezzaLuce,
                      Generale::FormattaNumero(p.Luci[static_cast<size_t>(LuceTravaso1 + i)].Larghezza * FL(), pl));
  } else {
    // The boost port has no duct width of its own: pair 1's box shows greyed.
    TxtLarghezzaTravaso[0]->setVisible(true);
    TxtAngoloTravaso[3]->setVisible(true);
    TxtAngoloTravaso[3]->setEnabled(true);
    Platform::SetText(LblLarghezzaLuce, Generale::FormattaNumero(p.Luci[LuceBoost].Larghezza * FL(), pl));
  }
  // The pair word CL(5) or the boost word CL(6) goes into the three captions below.
  const std::string W = i < 3 ? CL(5) : CL(6);
  const std::string& uL = Generale::EtichettaUnita[Generale::UnitaLunghezza];
  Platform::SetText(LblDatiTravaso[0], TA(7) + " " + W + " (" + TA(9) + ") " + uL + ":");
  Platform::SetText(LblDatiTravaso[1], TA(8) + " " + W + " " + uL + (i < 3 ? ":" : ": "));
  Platform::SetText(LblDatiTravaso[2], TA(5) + " " + W + " / " + TA(10) + " [\xB0]:");
  // The pair's boxes shown now take their places in the Tab order.
  if (isVisible()) Platform::OrdinaTab(this, false);
}

// Maps a check's box code to its box. Codes 0 to 4 are the intake boxes. Width codes run from
// CasellaLarghezzaTravaso for pairs 0 to 2, and angle codes run from CasellaAngoloTravaso for
// pairs 0 to 3; the width codes are taken to lie below the angle codes.
QWidget* FRMINS_ALIMENTAZIONE::CasellaRifiutata(int k) {
  if (k >= 0 && k < 5) return TxtDatiAlimentazione[static_cast<size_t>(k)];
  if (k == CasellaLunghezzaTravasi) return TxtLunghezzaTravaso;
  // A pair's width and angle show while the pair is chosen: the refused one is chosen.
  const bool larghezza = k >= CasellaLarghezzaTravaso && k < CasellaAngoloTravaso;
  // For example, CasellaAngoloTravaso + 3 gives c = 3: the boost option is chosen and
  // TxtAngoloTravaso[3] is returned. A code that gives a negative or too large c returns null.
  const int c = k - (larghezza ? CasellaLarghezzaTravaso : CasellaAngoloTravaso);
  if (c < 0 || c > 3 || (larghezza && c > 2)) return nullptr;
  // The pair is checked and its handler called, so the returned box is shown and enabled.
  OptSceltaCoppiaTravasi[static_cast<size_t>(c)]->setChecked(true);
  OptSceltaCoppiaTravasi_Click(static_cast<int16_t>(c));
  return larghezza ? TxtLarghezzaTravaso[static_cast<size_t>(c)] : TxtAngoloTravaso[static_cast<size_t>(c)];
}

// Reads every box, hidden pairs included, so the check stores each pair's value as it was loaded.
bool FRMINS_ALIMENTAZIONE::ControlloVariabili() {
  TestiAlimentazione t;
  for (size_t k = 0; k < 5; ++k) t.dati[k] = Leggi(TxtDatiAlimentazione[k]);
  t.lunghezzaTravasi = Leggi(TxtLunghezzaTravaso);
  for (size_t k = 0; k < 3; ++k) t.larghezze[k] = Leggi(TxtLarghezzaTravaso[k]);
  for (size_t k = 0; k < 4; ++k) t.angoli[k] = Leggi(TxtAngoloTravaso[k]);
  DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  // The check's result goes to Memorizza with the record and its loader; the page returns
  // Memorizza's answer.
  const auto e = ControllaAlimentazione(t, Limiti, p, FL(), FV());
  return Memorizza(e, p.Alimentazione, Calcoli::CaricaDatiAlimentazione);
}

// When the range text is empty, the panel is left as it is.
void FRMINS_ALIMENTAZIONE::MostraIntervallo(int16_t k) {
  const std::string t = IntervalloAlimentazione(k, Limiti, FL(), FV());
  if (!t.empty()) Suggerisci(t);
}

// Unlike MostraIntervallo, this passes on the text even when it is empty.
void FRMINS_ALIMENTAZIONE::MostraIntervalloTravasi(int16_t codice) {
  Suggerisci(IntervalloTravasi(codice, Limiti, FL()));
}
