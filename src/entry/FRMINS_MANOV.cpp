/*
 * Crank-mechanism data page with four boxes: bore, stroke, rod length and study speed. Each box's
 * input filter and range hint are rebuilt from all four boxes' current texts whenever they are
 * used, so one box's range can follow what is typed in the others. CaricaDati fills the boxes from
 * the current test. ControlloVariabili turns the texts into stored values, or into a refusal that
 * CasellaRifiutata maps back to a box. A stored change that alters the test's fingerprint reruns
 * the dependent calculations in a fixed order, and paintEvent draws the mechanism behind the
 * boxes.
 */
#include "entry/FRMINS_MANOV.h"

#include <QPainter>
#include <memory>

#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Caricatori.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"

using namespace Entry;

FRMINS_MANOV::FRMINS_MANOV() : PaginaDati(Pagina::Manovellismo, 10770, 7215) {
  setObjectName("FRMINS_MANOV");
  setStyleSheet("FRMINS_MANOV { background: #E9E0E0; }");
  // Box and caption rectangles in twips (x, y, width, height), indexed like TxtDati: bore, stroke,
  // rod length, study speed.
  const int pos[4][4] = {
      {5550, 420, 1215, 345}, {7410, 1890, 1215, 345}, {1980, 4200, 1215, 345}, {8700, 5100, 1215, 345}};
  const int lbl[4][4] = {
      {3690, 450, 1845, 255}, {7110, 1620, 1845, 255}, {1650, 3720, 1845, 465}, {8250, 4440, 2115, 615}};
  for (int k = 0; k < 4; ++k) {
    TxtDati[static_cast<size_t>(k)] =
        Casella(this, "TxtDati", k, pos[k][0], pos[k][1], pos[k][2], pos[k][3], [this, k] {
          // The rule runs when the filter needs it, so the unit factor and the other boxes' texts
          // are read then, not at construction. Box 3 takes no decimals; the lengths take the
          // length unit's decimals.
          const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
          const int16_t dec = k == 3 ? 0 : Generale::DecimaliUnita[Generale::UnitaLunghezza];
          return Regola(AmbitoManovellismo(k, Testi(), f), dec);
        });
    auto* l = Etichetta(this, "LblDati", k, lbl[k][0], lbl[k][1], lbl[k][2], lbl[k][3]);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet("background: #0000FF; color: #00FFFF;");
    LblDati[static_cast<size_t>(k)] = l;
    // Box and caption show the same range hint: MostraIntervallo writes it to the panel and the
    // hint returns the panel's text. When the range text is empty, the panel keeps what it showed
    // before.
    Suggerimento(TxtDati[static_cast<size_t>(k)], [this, k] {
      MostraIntervallo(static_cast<int16_t>(k));
      return Platform::ToLatin1(Pannello->text());
    });
    Suggerimento(l, [this, k] {
      MostraIntervallo(static_cast<int16_t>(k));
      return Platform::ToLatin1(Pannello->text());
    });
  }
  // The command buttons move to this page's own places, given in twips and converted by Px.
  CmdDati->setGeometry(Px(270), Px(180), Px(1485), Px(495));
  CmdSalva->setGeometry(Px(270), Px(720), Px(1485), Px(495));
  CmdChiudi->setGeometry(Px(9090), Px(180), Px(1485), Px(495));
  CmdPrevious->setGeometry(Px(270), Px(6180), Px(1485), Px(495));
  CmdNext->setGeometry(Px(9120), Px(6180), Px(1485), Px(495));
  SuggerimentiCornice(7, 117);
}

std::array<Generale::Lettura, 4> FRMINS_MANOV::Testi() const {
  std::array<Generale::Lettura, 4> t;
  for (size_t k = 0; k < 4; ++k) t[k] = Leggi(TxtDati[k]);
  return t;
}

void FRMINS_MANOV::ImpostaTesto() {
  Platform::SetText(
      this, Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmMANOV, 1) + " - " + LOADTXT2::Testo(LOADTXT2::FrmMANOV, 2)));
  const std::string& u = Generale::EtichettaUnita[Generale::UnitaLunghezza];
  for (int k = 0; k < 3; ++k)
    Platform::SetText(LblDati[static_cast<size_t>(k)], LOADTXT2::Testo(LOADTXT2::FrmMANOV, 3 + k) + " " + u + ":");
  Platform::SetText(LblDati[3],
                    LOADTXT2::Testo(LOADTXT2::FrmMANOV, 6) + " " + LOADTXT2::Testo(LOADTXT2::Etichette, 1) + ":");
}

void FRMINS_MANOV::CaricaDati() {
  const DatiManovellismo& d = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)].Manovellismo;
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  const std::string& p = Generale::FormatoUnita[Generale::UnitaLunghezza];
  // Each call gets the stored value, the factor from internal to shown units, and a proposal for a
  // new test already scaled by f. With factor 1, a new bore proposes 54.
  Mostra(TxtDati[0], d.Alesaggio, f, p, 54 * f);
  Mostra(TxtDati[1], d.Corsa, f, p, 54 * f);
  Mostra(TxtDati[2], d.LunghezzaBiella, f, p, 110 * f);
  Mostra(TxtDati[3], d.RegimeStudio, 1, p, 14000);
}

QWidget* FRMINS_MANOV::CasellaRifiutata(int k) {
  return k >= 0 && k < 4 ? TxtDati[static_cast<size_t>(k)] : nullptr;
}

bool FRMINS_MANOV::ControlloVariabili() {
  const auto e = ControllaManovellismo(Testi(), Generale::FattoreUnita[Generale::UnitaLunghezza]);
  // A refusal marks its box and keeps the page open; nothing is stored.
  if (const auto* r = std::get_if<Rifiuto>(&e)) {
    Rifiuta(*r);
    return false;
  }
  const int16_t t = Generale::ProvaCorrente;
  DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  // This copy of the whole test is taken before storing. It is needed both to tell whether
  // anything changed and to report values that become refused compared with it.
  const auto prima = std::make_unique<DatiProva>(p);
  MemorizzaManovellismo(p.Manovellismo, std::get<ValoriManovellismo>(e));
  Calcoli::CaricaDatiManovellismo(t);
  // Equal fingerprints mean the stored values did not change, so the dependent figures stay as
  // they were.
  if (LoadSaveFile::ImprontaProva(p) != LoadSaveFile::ImprontaProva(*prima)) {
    // Whatever left the page (Previous too), what follows from the crank follows the
    // values stored, in the order the reopening of the file computes it: the
    // displacement, the port figures, the crankcase ratio.
    Calcoli::AggiornaCinematica(t);
    Calcoli::AggiornaLuci(t);
    // The feed data are recomputed only for a test whose feed page was stored (Inserito -1).
    if (p.Alimentazione.Inserito == -1) Calcoli::CaricaDatiAlimentazione(t);
    Generale::SegnalaNuoviValoriRifiutati(t, *prima);
  }
  return true;
}

void FRMINS_MANOV::MostraIntervallo(int16_t k) {
  const std::string t = IntervalloManovellismo(k, Testi(), Generale::FattoreUnita[Generale::UnitaLunghezza]);
  if (!t.empty()) Suggerisci(t);
}

// Line art of the mechanism: cylinder, piston, connecting rod and crank, each box beside
// the dimension it names.
void FRMINS_MANOV::paintEvent(QPaintEvent* e) {
  // The base painting runs first, so the line art lands over it.
  QDialog::paintEvent(e);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPen bordo(QColor(40, 40, 40), 2);
  p.setPen(bordo);
  // Cylinder walls and head.
  p.drawLine(Px(4200), Px(900), Px(4200), Px(3000));
  p.drawLine(Px(7200), Px(900), Px(7200), Px(3000));
  p.drawLine(Px(4200), Px(900), Px(7200), Px(900));
  // Piston.
  p.setBrush(QColor(190, 190, 200));
  p.drawRect(Px(4260), Px(1800), Px(2880), Px(900));
  // Crank circle and pin.
  p.setBrush(Qt::NoBrush);
  const QPointF albero(Px(5700), Px(5100));
  p.drawEllipse(albero, Px(900), Px(900));
  // The crank pin sits 636 twips right of and above the shaft centre. That is 636 × √2 ≈ 899 twips
  // away, so it lies on the 900-twip crank circle at 45 degrees.
  const QPointF perno(Px(6336), Px(4464));
  // Connecting rod from the gudgeon pin to the crank pin.
  p.setPen(QPen(QColor(60, 60, 60), 6));
  // The gudgeon pin at (5700, 2250) is the piston's centre: 4260 + 2880/2 across and 1800 + 900/2
  // down.
  p.drawLine(QPointF(Px(5700), Px(2250)), perno);
  p.setPen(bordo);
  p.drawLine(albero, perno);
  p.setBrush(Qt::black);
  // The pin dots have a radius of 4 pixels, not scaled by Px.
  p.drawEllipse(albero, 4, 4);
  p.drawEllipse(perno, 4, 4);
  p.drawEllipse(QPointF(Px(5700), Px(2250)), 4, 4);
  // Dimension lines: bore across the top, stroke at the right, rod along the left.
  p.setPen(QPen(Qt::red, 1));
  p.drawLine(Px(4200), Px(780), Px(7200), Px(780));
  // The stroke line spans 1800 twips, twice the 900-twip crank radius. The rod line runs from the
  // gudgeon height 2250 to the crank pin height 4464.
  p.drawLine(Px(7320), Px(1800), Px(7320), Px(3600));
  p.drawLine(Px(3300), Px(2250), Px(3300), Px(4464));
}
