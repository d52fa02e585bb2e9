/*
 * Builds the combustion data page: five numeric boxes in a column with right-aligned labels, and
 * three white pictures drawn once at construction with a cylinder, an air-fuel dial and a fuel
 * drop. The dial's image without a needle is kept in quadrante_. Each change to the air-fuel box
 * restores that image and draws a needle at the typed ratio. CaricaDati fills the boxes from the
 * current test, ControlloVariabili checks and stores them, and CasellaRifiutata maps a refused box
 * code to its box.
 */
#include "entry/FRMINS_COMBUSTIONE.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Prove.h"

using namespace Entry;

namespace {
const std::string& TC(int n) { return LOADTXT2::Testo(LOADTXT2::FrmCombustione, n); }
} // namespace

FRMINS_COMBUSTIONE::FRMINS_COMBUSTIONE() : PaginaDati(Pagina::Combustione, 14475, 9210) {
  setObjectName("FRMINS_COMBUSTIONE");
  const int16_t dec = Generale::DecimaliUnita[Generale::UnitaAdimensionale];
  for (int k = 0; k < 5; ++k) {
    // The rows are 600 twips apart: box 0 at 300, box 4 at 2700.
    const int y = 300 + 600 * k;
    LblDatiCombustione[static_cast<size_t>(k)] = Etichetta(this, "LblDatiCombustione", k, 240, y, 4800, 345);
    LblDatiCombustione[static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The filter reads the range the check takes: the advance may be typed negative.
    auto* c = Casella(this, "TxtDatiCombustione", k, 5160, y, 1215, 345,
                      [dec, k] { return Regola(AmbitoCombustione(k), dec); });
    TxtDatiCombustione[static_cast<size_t>(k)] = c;
    // Every box gets a change handler, but only box 2 acts on it.
    Cambio[c] = [this, k] { TxtDatiCombustione_Change(static_cast<int16_t>(k)); };
    auto hint = [this, k] {
      MostraIntervallo(static_cast<int16_t>(k));
      return Platform::ToLatin1(Pannello->text());
    };
    Suggerimento(c, hint);
    Suggerimento(LblDatiCombustione[static_cast<size_t>(k)], hint);
  }
  // Twips rectangles for pictures 4, 5 and 6; they are converted to pixels with Px for the picture
  // size and position.
  const Platform::Twips quadri[3] = {{7200, 300, 6900, 3300}, {240, 3600, 4545, 4155}, {5100, 3600, 9000, 4155}};
  for (int i = 0; i < 3; ++i) {
    auto* p = Platform::NewArrayControl<Platform::PictureBox>(this, "PicSfondo", 4 + i, Px(quadri[i].width),
                                                              Px(quadri[i].height));
    p->move(Px(quadri[i].left), Px(quadri[i].top));
    // Twips scale and a white background, then cleared, so the image is filled before anything is
    // drawn on it.
    p->Surface().SetScaleMode(Platform::vbTwips);
    p->Surface().BackColor = 0xFFFFFF;
    p->Surface().Cls();
    PicSfondo[static_cast<size_t>(4 + i)] = p;
    Suggerimento(p, [] { return LOADTXT2::Testo(LOADTXT2::StatusBar, 8); });
  }
  LblDatiCombustione[5] = Etichetta(PicSfondo[4], "LblDatiCombustione", 5, 150, 100, 6600, 345);
  LblDatiCombustione[6] = Etichetta(PicSfondo[5], "LblDatiCombustione", 6, 150, 3700, 4245, 345);
  LblDatiCombustione[6]->setAlignment(Qt::AlignCenter);
  // If IntervalloCombustione gives no text for code 5 or 6, the panel keeps its current text, and
  // the hint returns that.
  for (int k : {5, 6}) {
    Suggerimento(LblDatiCombustione[static_cast<size_t>(k)], [this, k] {
      MostraIntervallo(static_cast<int16_t>(k));
      return Platform::ToLatin1(Pannello->text());
    });
  }

  // Compression: a cylinder with the trapped volume shaded above the piston.
  {
    // Drawn straight into the surface image, in twips at 15 to a pixel.
    QImage& img = const_cast<QImage&>(PicSfondo[4]->Surface().Image());
    QPainter p(&img);
    p.scale(1.0 / 15, 1.0 / 15);
    p.setPen(QPen(QColor(40, 40, 40), 30));
    p.drawLine(2400, 700, 2400, 3000);
    p.drawLine(4500, 700, 4500, 3000);
    p.drawLine(2400, 700, 4500, 700);
    // The shaded trapped volume sits above the grey piston, and the red line at the right spans
    // its height, from 730 to 1430.
    p.fillRect(QRectF(2430, 730, 2040, 700), QColor(255, 200, 120));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(2430, 1430, 2040, 800));
    p.setPen(QPen(Qt::red, 15));
    p.drawLine(4700, 730, 4700, 1430);
  }
  // The air-fuel dial: a scale of one turn for twice the stoichiometric ratio, 14.7 at the top.
  {
    QImage& img = const_cast<QImage&>(PicSfondo[5]->Surface().Image());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(1.0 / 15, 1.0 / 15);
    const QPointF c(4545 / 2.0, 4155 / 2.0);
    p.setPen(QPen(QColor(40, 40, 40), 30));
    p.setBrush(QColor(235, 235, 245));
    p.drawEllipse(c, 1300, 1300);
    QFont f = Platform::RuntimeFont("Arial", 8);
    p.setFont(f);
    for (int v = 10; v <= 20; v += 2) {
      // One turn covers a ratio of 29.4. The -90 offset, together with the minus on the sine (y
      // grows downward), puts 14.7 at the top, and values rise counterclockwise: 10 lands at 32.4
      // degrees, up and right, and 20 at 154.9 degrees, up and left.
      const double a = (v * 360 / 29.4 - 90) * M_PI / 180;
      const QPointF d(std::cos(a), -std::sin(a));
      // Ticks run from radius 1150 to the rim at 1300 twips; the number sits further in, at 950.
      p.drawLine(c + d * 1150, c + d * 1300);
      p.save();
      p.translate(c + d * 950);
      // Scaling back to pixels keeps the 8-point text and its 40 by 16 rectangle from being shrunk
      // by the 1/15 scale.
      p.scale(15, 15);
      p.drawText(QRectF(-20, -8, 40, 16), Qt::AlignCenter, QString::number(v));
      p.restore();
    }
  }
  // Fuel: a drop.
  {
    QImage& img = const_cast<QImage&>(PicSfondo[6]->Surface().Image());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(1.0 / 15, 1.0 / 15);
    p.setPen(QPen(QColor(40, 40, 40), 30));
    p.setBrush(QColor(255, 220, 80));
    QPainterPath goccia;
    goccia.moveTo(4500, 600);
    goccia.cubicTo(5400, 1900, 5800, 2500, 4500, 3500);
    goccia.cubicTo(3200, 2500, 3600, 1900, 4500, 600);
    p.drawPath(goccia);
  }
  // The dial as drawn, with no needle; each needle draw starts from a copy of it.
  quadrante_ = PicSfondo[5]->Surface().Image().copy();

  FilaTasti(14475);
  SuggerimentiCornice(8, 139);
}

void FRMINS_COMBUSTIONE::ImpostaTesto() {
  Platform::SetText(this, Platform::UCase(TC(1)));
  Platform::SetText(LblDatiCombustione[0], TC(3) + " (" + TC(8) + "):");
  Platform::SetText(LblDatiCombustione[1], TC(4) + " (" + LOADTXT2::Testo(LOADTXT2::Common, 27) + ") [\xB0]:");
  Platform::SetText(LblDatiCombustione[2], TC(5) + ":");
  // The efficiency is a plain fraction; the heating value is never converted and its
  // text carries the internal unit.
  Platform::SetText(LblDatiCombustione[3], TC(6) + ":");
  Platform::SetText(LblDatiCombustione[4], TC(7) + " [" + Generale::SiglaPotereCalorifico + "]:");
  Platform::SetText(LblDatiCombustione[5], TC(3) + " (" + TC(8) + ")");
  Platform::SetText(LblDatiCombustione[6], TC(5) + " " + TC(9) + ": 14.7");
}

// Every value is shown with factor 1 and the adimensional format, since none of these is converted
// between units.
void FRMINS_COMBUSTIONE::CaricaDati() {
  const DatiCombustione& d = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)].Combustione;
  const std::string& p = Generale::FormatoUnita[Generale::UnitaAdimensionale];
  Mostra(TxtDatiCombustione[0], d.RapportoCompressione, 1, p, 8.46);
  // A stored group keeps an advance of 0 (it passes its rule).
  if (d.Inserito == -1 && d.AnticipoAccensione == 0)
    ImpostaTestoCasella(TxtDatiCombustione[1], Generale::Lettura("0.0", 0.0f));
  else Mostra(TxtDatiCombustione[1], d.AnticipoAccensione, 1, p, 10);
  Mostra(TxtDatiCombustione[2], d.RapportoAriaBenzina, 1, p, 13);
  Mostra(TxtDatiCombustione[3], d.RendimentoCombustione, 1, p, 0.85);
  Mostra(TxtDatiCombustione[4], d.PotereCalorifico, 1, p, 44000);
}

// Codes 0 to 4 are the boxes; any other code gives null.
QWidget* FRMINS_COMBUSTIONE::CasellaRifiutata(int k) {
  return k >= 0 && k < 5 ? TxtDatiCombustione[static_cast<size_t>(k)] : nullptr;
}

// Reads all five boxes and checks them against the stored record; the page returns Memorizza's
// answer.
bool FRMINS_COMBUSTIONE::ControlloVariabili() {
  std::array<Generale::Lettura, 5> t;
  for (size_t k = 0; k < 5; ++k) t[k] = Leggi(TxtDatiCombustione[k]);
  DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  const auto e = ControllaCombustione(t, p.Combustione);
  return Memorizza(e, p.Combustione, Calcoli::CaricaDatiCombustione);
}

// When the range text is empty, the panel is left as it is.
void FRMINS_COMBUSTIONE::MostraIntervallo(int16_t k) {
  const std::string t = IntervalloCombustione(k);
  if (!t.empty()) Suggerisci(t);
}

// Only the air-fuel box, index 2, moves the needle. Its start of -90 and full scale of 29.4 match
// the dial's ticks, so the needle points at that ratio's place on the scale.
void FRMINS_COMBUSTIONE::TxtDatiCombustione_Change(int16_t index) {
  if (index != 2) return;
  DisegnaIndicatore(PicSfondo[5], 200, 800, -90, 29.4f, Numero(Testo(TxtDatiCombustione[2])), 3, 255);
}

// Restores the dial without a needle first, so each call erases the last needle; a null quadrante_
// leaves the image as it is. PuntaIndicatore gives the hub centre and the tip from the surface's
// scale size, the length and the value. The drawing width is set back to 1 afterwards for later
// drawing, and Refresh shows the result.
void FRMINS_COMBUSTIONE::DisegnaIndicatore(Platform::PictureBox* pic, float mozzo, float lunghezza, float inizio,
                                           float fondoScala, float valore, float spessore, int32_t colore) {
  auto& s = pic->Surface();
  QImage& img = const_cast<QImage&>(s.Image());
  if (!quadrante_.isNull()) img = quadrante_.copy();
  s.SetDrawWidth(std::round(spessore));
  const Lancetta l = PuntaIndicatore(s.ScaleWidth(), s.ScaleHeight(), lunghezza, inizio, fondoScala, valore);
  s.Circle(l.cx, l.cy, mozzo, colore);
  s.Line(l.cx, l.cy, l.x, l.y, colore);
  s.SetDrawWidth(1);
  pic->Refresh();
}
