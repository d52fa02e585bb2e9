// Every port template's area as the developed view draws it, measured on its picture,
// against the area its width law opens fully: what the run computes is the shape the
// designer sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "MotoriRiferimento.h"
#include "platform/SurfaceImage.h"
#include "portlayout/SviluppoDisegno.h"
#include "portshape/AnteprimaForma.h"
#include "portshape/ProgettoLuce.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

using Generale::Lettura;
Lettura Esatto(float v) { return Lettura(Generale::TestoEsatto(v), v); }

// A template as the shape dialog takes it: its boxes 2 to 9 (mm; the top widths of the
// trapezoids are given as what they leave off the width), its radii R1..R4, its mirrors.
struct Modello {
  const char* nome;
  int16_t forma;
  std::array<float, 8> quote;
  std::array<float, 4> raggi;
  bool specchioH = false, specchioV = false;
};

// Port `luce` of test 1 stored as the shape dialog stores template m, width B and effective
// height H, after the dialog's own check took it; with a bridge 3 mm wide when asked.
void Memorizza(DatiProva& p, int luce, const Modello& m, float B, float H, bool ponte) {
  ProgettoLuce::Maschera k;
  k.FormaScelta = m.forma;
  k.SpecchioOrizzontale = m.specchioH ? -1 : 0;
  k.SpecchioVerticale = m.specchioV ? -1 : 0;
  k.Dati[0] = Esatto(B);
  k.Dati[1] = Esatto(H);
  for (size_t i = 0; i < 8; ++i) k.Dati[i + 2] = Esatto(m.quote[i]);
  if (m.forma == FormaTrapezioRettangolo) k.Dati[2] = Esatto(B - m.quote[0]);
  if (m.forma == FormaTrapezioIsoscele) k.Dati[3] = Esatto(B - m.quote[1]);
  for (auto& r : k.Raccordi)
    for (size_t i = 0; i < 4; ++i) r[i] = Esatto(m.raggi[i]);
  k.LimiteAltezza = p.Manovellismo.Corsa;
  k.LimiteLarghezza = p.Manovellismo.Alesaggio;
  DatiLuce& l = p.Luci[size_t(luce)];
  k.AltezzaSpazzata = l.AltezzaSpazzata;
  // The insets the dialog's picture works out for the template.
  AnteprimaForma::Caselle c{};
  for (size_t i = 0; i < c.size(); ++i) c[i] = ProgettoLuce::Lunghezza(k.Dati[i], 1);
  std::array<AnteprimaForma::Schema, 6> schemi;
  for (int16_t f = 1; f <= 6; ++f)
    schemi[size_t(f - 1)] = AnteprimaForma::SchemaIniziale(f, AnteprimaForma::MisuraFissa(90, 195));
  AnteprimaForma::AggiornaAnteprima(m.forma, c, m.specchioH, m.specchioV, schemi, k.Scostamenti);
  const auto errore = ProgettoLuce::ControlloVariabili(k, 1);
  ASSERT_FALSE(errore) << "the dialog refuses " << errore->Nome;
  l.Lato = "C";
  ProgettoLuce::MemorizzaForma(l, m.forma, k, 1);
  l.Traversino = ponte ? -1 : 0;
  l.LarghezzaTraversino = ponte ? 3.0f : 0.0f;
}

// The area of port `luce` as the developed view draws it at k pixels a millimetre, above
// the piston crown at BDC (the view's BDC line): each copy's outline filled, the pixels of
// the port's colour above the crown's row counted, those on the outline's edge as half.
double AreaDisegnata(const DatiProva& p, int luce, float k) {
  Sviluppo::Dati d = Sviluppo::DatiCorrenti();
  d.prova = &p;
  d.distanze.fill(10); // the ports clear of each other
  Sviluppo::Vista v;
  v.ScalaX = v.ScalaY = k;
  v.CentroX = 70;
  v.CentroY = 70;
  Platform::ImageSurface s(static_cast<int>(140 * k), static_cast<int>(140 * k));
  s.BackColor = 0xFFFFFF;
  s.Cls();
  Sviluppo::DisegnaLuci(s, v, d);
  const int32_t colore = p.Luci[size_t(luce)].Colore;
  for (const Sviluppo::Posto& posto : Sviluppo::Disposizione(v, d)) {
    if (posto.luce != luce) continue;
    const float fondo = std::min(posto.basso, v.CentroY);
    for (int i = 0; i < posto.copie; ++i) {
      const Sviluppo::Copia& c = posto.copia[size_t(i)];
      const int x = static_cast<int>(std::lround((c.x1 + c.x2) / 2 * k));
      const int y = static_cast<int>(std::lround((posto.alto + fondo) / 2 * k));
      if (s.PixelAt(x, y) != colore) s.FloodFill(x, y, colore, colore);
    }
  }
  const int corona = static_cast<int>(std::lround(v.CentroY * k));
  double interni = 0, bordo = 0;
  for (int y = 0; y < corona; ++y)
    for (int x = 0; x < s.DeviceWidth(); ++x) {
      if (s.PixelAt(x, y) != colore) continue;
      bool lato = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        lato = lato || s.PixelAt(x + dx, y + dy) != colore;
      (lato ? bordo : interni) += 1;
    }
  return (interni + 0.5 * bordo) / (double(k) * k);
}

// Every template, as the shape dialog stores it, on porta125's main exhaust (whole and split
// by a bridge) and its first transfer pair (two ports): width and height unequal, the window
// below, at and beyond the swept height. Fully open, the area the run computes is the area of
// the outline the developed view draws (within what a picture of 10 pixels a millimetre
// measures).
TEST(TemplateAreas, EveryTemplateOpensTheAreaTheDevelopedViewDraws) {
  const Modello modelli[] = {
      {"rectangle", FormaRettangolo, {}, {}},
      {"right trapezoid", FormaTrapezioRettangolo, {6}, {}},
      {"right trapezoid, rounded, mirrored", FormaTrapezioRettangolo, {6}, {2, 3, 1, 2}, true},
      {"isosceles trapezoid", FormaTrapezioIsoscele, {0, 8}, {}},
      {"isosceles trapezoid, rounded", FormaTrapezioIsoscele, {0, 8}, {2, 3, 3, 2}},
      {"chamfered", FormaSmussata, {0, 0, 3, 3}, {}},
      {"chamfered, rounded", FormaSmussata, {0, 0, 3, 3}, {1, 2, 2, 1}},
      {"chamfered, mirrored both ways", FormaSmussata, {0, 0, 3, 3}, {}, true, true},
      {"quadrilateral", FormaQuadrilatero, {0, 0, 0, 0, 3, 4, 3, 4}, {}},
      {"quadrilateral, rounded", FormaQuadrilatero, {0, 0, 0, 0, 2, 2, 2, 2}, {1, 1, 1, 1}},
      {"rounded rectangle", FormaRaccordata, {}, {3, 3, 3, 3}},
      {"rounded rectangle, uneven radii", FormaRaccordata, {}, {2, 4, 1, 3}},
      {"oval", FormaOvale, {}, {}},
  };
  struct Porta {
    const char* nome;
    int luce;
    bool ponte;
    float larghezza;
  } porte[] = {
      {"main exhaust 40 wide", LuceScaricoPrincipale, false, 40},
      {"main exhaust 14 wide", LuceScaricoPrincipale, false, 14},
      {"main exhaust 40 wide with a bridge", LuceScaricoPrincipale, true, 40},
      {"first transfer pair 18 wide", LuceTravaso1, false, 18},
  };
  for (const Porta& porta : porte)
    for (const Modello& m : modelli)
      for (float fattore : {0.6f, 1.0f, 1.3f}) {
        DatiProva p;
        Banco::CreaMotore(0, p);
        Generale::Prove = {};
        Generale::Prove[1] = p;
        Generale::ProvaCorrente = 1;
        LUCI::RicaricaProve();
        const float hS = Generale::Prove[1].Luci[size_t(porta.luce)].AltezzaSpazzata;
        const float H = fattore == 1.0f ? hS : fattore * hS;
        SCOPED_TRACE(std::string(porta.nome) + ", " + m.nome + ", H " + std::to_string(H) + " (swept " +
                     std::to_string(hS) + ")");
        ASSERT_NE(porta.larghezza, H);
        ASSERT_NO_FATAL_FAILURE(Memorizza(Generale::Prove[1], porta.luce, m, porta.larghezza, H, porta.ponte));
        LUCI::RicaricaProve();
        const double legge = Generale::AreaLuciAngolo[Generale::IndiceLuci(720, GruppoDiLuce(porta.luce), 1)];
        const double disegnata = AreaDisegnata(Generale::Prove[1], porta.luce, 10);
        EXPECT_GT(disegnata, 0);
        EXPECT_NEAR(legge, disegnata, 0.006 * disegnata + 0.3) << "mm2 fully open against mm2 drawn";
      }
}

} // namespace
