// Open-width laws, area integration, bridge correction, mean areas and area figures.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ports/AltezzeLuci.h"
#include "ports/AreeLuci.h"
#include "ports/Disegno.h"
#include "ports/LarghezzeLuci.h"
#include "ports/LuciTabelle.h"
#include "project/Calcoli.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

float W(int s, int g) { return LUCI::LarghezzaAperta(static_cast<size_t>(s), static_cast<size_t>(g)); }
float A(int s, int g) { return LUCI::AreaLuci[LUCI::IndiceAreaLuci(g, s)]; }
float AT(int s, int g, int t) { return Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)]; }

// Open heights d(1), d(2), ... at steps 1, 2, ... of group g (0 elsewhere), with
// effective height H and port height at BDC HB.
void Altezze(int g, const std::vector<float>& d, float H, float HB) {
  for (int s = 0; s <= 1440; ++s) LUCI::AltezzaAperta(static_cast<size_t>(s), static_cast<size_t>(g)) = 0;
  for (size_t i = 0; i < d.size(); ++i) LUCI::AltezzaAperta(i + 1, static_cast<size_t>(g)) = d[i];
  LUCI::AltezzaEffettivaLuci[static_cast<size_t>(g)] = H;
  LUCI::AltezzaLuci[static_cast<size_t>(g)] = HB;
}

TEST(WidthLaws, RectangleWithRoundedCorners) {
  struct Caso {
    float R1, R2, H, HB, d, atteso;
  } casi[] = {
      {0, 0, 10, 10, 5, 20},       {0, 0, 10, 10, 10, 20},      {0, 0, 10, 12, 11, 0}, // past the window's lower edge
      {0, 0, 10, 12, 10.25f, 0},   {0, 0, 10, 12, 10.75f, 0}, {0, 0, 10.5f, 12, 10.5f, 20},
      {0.4f, 0, 10, 10, 0.2f, 20}, {0.4f, 0, 10, 10, 0.3f, 21},                         // r = 0: B + nint(2d)
      {3, 3, 10, 10, 1, 18},       {3, 3, 10, 10, 5, 20},       {3, 3, 10, 10, 9, 18},  {0, 0, 10, 10, 0, 0},
      {0, 0, 10, 10, -1, 0}, // closed
  };
  for (const auto& c : casi) {
    Altezze(1, {c.d}, c.H, c.HB);
    Grafici::CalcolaLarghezzaRettangolare(1, 20, c.R1, c.R2, LUCI::AltezzaEffettivaLuci, 1);
    EXPECT_EQ(W(1, 1), c.atteso) << c.R1 << " " << c.R2 << " " << c.d;
    Grafici::CalcolaLarghezzaRettangolare(1, 20, c.R1, c.R2, LUCI::AltezzaEffettivaLuci, 2);
    EXPECT_EQ(W(1, 1), 2 * c.atteso);
  }
}

TEST(WidthLaws, CircleIsOpenAcrossItsMiddle) {
  // r = nint(4.5) = 4: the band from the middle (4.5) down to the lower arc (5) lies on
  // neither arc and is the diameter wide, as at d = r; a circle under a millimetre has
  // r = 0 and is all such band, so a port that small still opens.
  struct Caso {
    float H;
    std::vector<float> d, attesi;
  } casi[] = {
      {9, {2, 4, 4.5f, 4.75f, 5, 7}, {8, 9, 9, 9, 9, 8}},
      {0.056f, {0.01f, 0.028f, 0.04f, 0.0559f}, {0.056f, 0.056f, 0.056f, 0.056f}},
  };
  for (const Caso& c : casi) {
    Altezze(6, c.d, c.H, c.H);
    float larghezza = 30;
    Grafici::CalcolaLarghezzaCircolare(6, larghezza, LUCI::AltezzaEffettivaLuci, 1);
    EXPECT_EQ(larghezza, c.H);
    for (size_t i = 0; i < c.d.size(); ++i)
      EXPECT_EQ(W(static_cast<int>(i) + 1, 6), c.attesi[i]) << c.H << " " << c.d[i];
  }
}

// An oval is the ellipse of its width and height; of equal width and height, or with no
// width stored, the circle law's own widths; a bridge as wide as the port leaves none.
TEST(WidthLaws, OvalIsTheEllipseOfItsWidthAndHeight) {
  Altezze(6, {1, 2.5f, 5, 9.75f, 10}, 10, 10);
  Grafici::CalcolaLarghezzaOvale(6, 30, LUCI::AltezzaEffettivaLuci, 1);
  const float attesi[] = {18, 25.980762f, 30, 9.367497f, 0};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(W(i + 1, 6), attesi[i], 1e-4) << "step " << i + 1;
  Grafici::CalcolaLarghezzaOvale(6, 30, LUCI::AltezzaEffettivaLuci, 2);
  EXPECT_NEAR(W(3, 6), 60, 1e-4);
  for (float B : {0.0f, 10.0f}) {
    Grafici::CalcolaLarghezzaOvale(6, B, LUCI::AltezzaEffettivaLuci, 1);
    std::vector<float> ovale;
    for (int s = 1; s <= 5; ++s) ovale.push_back(W(s, 6));
    float larghezza = 0;
    Grafici::CalcolaLarghezzaCircolare(6, larghezza, LUCI::AltezzaEffettivaLuci, 1);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(ovale[size_t(s - 1)], W(s, 6)) << "B " << B << " step " << s;
  }
  Grafici::CalcolaLarghezzaOvale(6, -1, LUCI::AltezzaEffettivaLuci, 1);
  for (int s = 0; s <= 720; ++s) ASSERT_EQ(W(s, 6), 0) << s;
}

// The templates with corner insets and the rounded rectangle open as wide as their outline
// is drawn, against widths worked by hand from the drawn corners. y runs down from the
// window's top edge; the lowest edge has its width, the top none.
TEST(WidthLaws, TemplatesOpenAsWideAsTheirOutlineIsDrawn) {
  using Disegno::ContornoQuadrilatero;
  using Disegno::LarghezzaContorno;
  const std::array<float, 5> nessuno{};
  // Isosceles trapezoid 30 wide at the bottom, insets of 5 at the top: 20 there.
  const auto trapezio = ContornoQuadrilatero(-15, 0, 15, 10, {0, 5, 0, 0, 5}, nessuno, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_NEAR(LarghezzaContorno(trapezio, 0), 0, 1e-9);
  EXPECT_NEAR(LarghezzaContorno(trapezio, 2.5), 22.5, 1e-5);
  EXPECT_NEAR(LarghezzaContorno(trapezio, 5), 25, 1e-5);
  EXPECT_NEAR(LarghezzaContorno(trapezio, 10), 30, 1e-5);
  EXPECT_NEAR(LarghezzaContorno(trapezio, 10.5), 0, 1e-9);
  // The same split by a bridge 4 wide.
  const auto ponte = ContornoQuadrilatero(-15, 0, 15, 10, {0, 5, 0, 0, 5}, nessuno, 0, 0, 0, 0, 4, 0, -1);
  EXPECT_NEAR(LarghezzaContorno(ponte, 5), 21, 1e-5);
  // The quadrilateral 40 x 20 as the dialog lays out d1..d4 = 3, 4, 3, 4: corners
  // (-17, 0), (-20, 20), (20, 16), (16, 3).
  const auto quadro = ContornoQuadrilatero(-20, 0, 20, 20, {0, 3, 0, 0, 4}, {0, 0, 0, 4, 3}, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_NEAR(LarghezzaContorno(quadro, 1), (-17 + 11.0) - (-17 - 0.15), 1e-4) << "under the falling top edge";
  EXPECT_NEAR(LarghezzaContorno(quadro, 10), (16 + 4 * 7 / 13.0) - (-18.5), 1e-4);
  EXPECT_NEAR(LarghezzaContorno(quadro, 18), 0 - (-19.7), 1e-4) << "above the rising bottom edge";
  // A rounded rectangle 20 x 10: top-left radius 3, bottom-right 2 (left radii negated,
  // as the drawing takes them).
  const auto raccordato = ContornoQuadrilatero(-10, 0, 10, 10, nessuno, nessuno, -3, 0, 2, 0, 0, 0, 0);
  EXPECT_NEAR(LarghezzaContorno(raccordato, 1), 10 - (-7 - std::sqrt(5.0)), 1e-5);
  EXPECT_NEAR(LarghezzaContorno(raccordato, 5), 20, 1e-5);
  EXPECT_NEAR(LarghezzaContorno(raccordato, 9.5), (8 + std::sqrt(1.75)) - (-10), 1e-5);
  // A port with no width opens nothing.
  const auto nulla = ContornoQuadrilatero(0, 0, 0, 10, nessuno, nessuno, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(LarghezzaContorno(nulla, 5), 0);

  // Through the frame every law shares: n ports, nothing past the window's lower edge.
  Altezze(3, {2.5f, 10, 10.5f}, 10, 12);
  Grafici::CalcolaLarghezzaContorno(3, trapezio, 2);
  EXPECT_NEAR(W(1, 3), 45, 1e-4);
  EXPECT_NEAR(W(2, 3), 60, 1e-4);
  EXPECT_EQ(W(3, 3), 0);
}

TEST(AreaIntegration, FullyUncoveredRectangleAndMirror) {
  std::vector<float> d(720);
  for (int s = 1; s <= 720; ++s) d[static_cast<size_t>(s - 1)] = s <= 360 ? 0.0f : (s - 360) * 10.0f / 360.0f;
  Altezze(1, d, 10, 10);
  Grafici::CalcolaLarghezzaRettangolare(1, 24, 0, 0, LUCI::AltezzaEffettivaLuci, 1);
  Grafici::IntegraAreaGruppo(1, false, false);
  EXPECT_NEAR(A(720, 1), 240, 1e-3);
  EXPECT_EQ(A(360, 1), 0);
  for (int s = 0; s <= 720; ++s) {
    ASSERT_EQ(A(1440 - s, 1), A(s, 1)) << s;
    ASSERT_EQ(W(1440 - s, 1), W(s, 1)) << s;
  }
}

TEST(BridgeCorrection, PlainAndRoundedBridge) {
  Altezze(1, {1, 5, 9.5f}, 10, 10);
  Grafici::CalcolaLarghezzaRettangolare(1, 30, 0, 0, LUCI::AltezzaEffettivaLuci, 1);
  LUCI::CorreggiTraversino(1, 4, 0, 0);
  EXPECT_FLOAT_EQ(W(1, 1), 26);
  EXPECT_FLOAT_EQ(W(2, 1), 26);
  Grafici::CalcolaLarghezzaRettangolare(1, 30, 0, 0, LUCI::AltezzaEffettivaLuci, 1);
  LUCI::CorreggiTraversino(1, 4, 2, 2);
  EXPECT_NEAR(W(1, 1), 30 - (4 - 2 * std::sqrt(3.0)) - 4, 1e-5);
  EXPECT_FLOAT_EQ(W(2, 1), 26);
  EXPECT_NEAR(W(3, 1), 30 - (4 - 2 * std::sqrt(0.5 * 3.5)) - 4, 1e-5);
}

// A whole engine: 54 x 54, rod 110, 14,000 rpm; exhaust opening 90 degrees after TDC,
// transfers at 120, intake open 60 degrees either side of TDC; all rectangles.
class PortAreas : public ::testing::Test {
protected:
  void SetUp() override {
    Generale::Prove = {};
    Generale::ProvaCorrente = 1;
    Prepara(1, 30);
  }
  static void Prepara(int t, float larghezzaScarico) {
    auto& p = Generale::Prove[static_cast<size_t>(t)];
    p.Manovellismo = {54, 54, 110, 14000};
    p.Manovellismo.Inserito = -1;
    p.LuciInserite = -1;
    Porta(t, LuceScaricoPrincipale, 90, larghezzaScarico);
    Porta(t, LuceTravaso1, 60, 15);
    Porta(t, LuceAspirazione, 60, 20);
  }
  // Port k of test t present, a rectangle opening `fase` degrees before its dead centre.
  static DatiLuce& Porta(int t, int k, float fase, float larghezza) {
    auto& l = Generale::Prove[static_cast<size_t>(t)].Luci[static_cast<size_t>(k)];
    l.Presente = -1;
    l.AngoloApertura = fase;
    l.AngoloMassimaApertura = 180;
    l.Larghezza = larghezza;
    return l;
  }
  static float Somma(int da, int a, int g, int t) {
    double s = 0;
    for (int i = da; i <= a; ++i) s += AT(i, g, t);
    return static_cast<float>(s);
  }
};

TEST_F(PortAreas, LawsMeansAndOpeningSteps) {
  LUCI::RicaricaProve();
  const auto& luci = Generale::Prove[1].Luci;
  const float hS = 54 - Grafici::CorsaPistone(54, 110, 90);
  // The effective height 0 became the swept height.
  EXPECT_FLOAT_EQ(luci[LuceScaricoPrincipale].AltezzaEffettiva, luci[LuceScaricoPrincipale].AltezzaSpazzata);
  EXPECT_NEAR(AT(720, 1, 1), 30 * hS, 1e-2);
  EXPECT_NEAR(AT(720, 3, 1), 2 * 15 * (54 - Grafici::CorsaPistone(54, 110, 120)), 1e-2);
  for (int s = 0; s <= 720; ++s) ASSERT_EQ(AT(1440 - s, 1, 1), AT(s, 1, 1));
  EXPECT_EQ(Generale::AreaLuciGrado[Generale::IndiceLuci(180, 1, 1)], AT(720, 1, 1));

  // Opening steps: exhaust at 360, no auxiliary exhaust (720), transfers at 480.
  EXPECT_EQ(luci[LuceScaricoPrincipale].PassoApertura, 360);
  EXPECT_EQ(luci[LuceScaricoAusiliario].PassoApertura, 720);
  EXPECT_EQ(LUCI::PassoAperturaScarico, 360);
  EXPECT_EQ(LUCI::PassoAperturaTravasi, 480);
  // A port opening at step k averages steps k..720.
  EXPECT_FLOAT_EQ(LUCI::AreaMediaLuci[1], Somma(361, 720, 1, 1) / 360);
  EXPECT_FLOAT_EQ(LUCI::AreaMediaLuci[3], Somma(481, 720, 3, 1) / 240);
  EXPECT_FLOAT_EQ(LUCI::AreaMediaScaricoLibero[1], Somma(360, 480, 1, 1) / 120);
  EXPECT_EQ(LUCI::AreaMediaScaricoLibero[2], 0);
  // The intake, open about TDC, reads its open area; closing at step 240 it averages 0..239.
  EXPECT_NEAR(AT(0, 7, 1), 20 * Grafici::CorsaPistone(54, 110, 60), 1e-2);
  EXPECT_EQ(AT(240, 7, 1), 0);
  EXPECT_GT(AT(239, 7, 1), 0);
  EXPECT_FLOAT_EQ(LUCI::AreaMediaLuci[7], Somma(0, 239, 7, 1) / 240);
  EXPECT_EQ(Generale::StatoCalcoloLuci[1], 2);
}

TEST_F(PortAreas, AreaFigures) {
  LUCI::RicaricaProve();
  const float V = Generale::VolumeSpazzato[Generale::IndiceProva(180, 1)];
  EXPECT_NEAR(V, 123.672, 5e-4);
  for (int k : {LuceScaricoPrincipale, LuceTravaso1, LuceAspirazione}) {
    const auto& r = Generale::Prove[1].Luci[static_cast<size_t>(k)];
    const int g = GruppoDiLuce(k);
    SCOPED_TRACE(k);
    // The largest open area: at BDC, but for the intake, fully open at TDC.
    EXPECT_EQ(r.AreaAlPMI, Generale::AreaLuciGrado[Generale::IndiceLuci(k == LuceAspirazione ? 0 : 180, g, 1)]);
    EXPECT_EQ(r.AreaMediaApertura, LUCI::AreaMediaLuci[static_cast<size_t>(g)]);
    const float durata = k == LuceScaricoPrincipale ? 180.0f : k == LuceTravaso1 ? 120.0f : 120.0f;
    EXPECT_FLOAT_EQ(r.AreaAngolo, durata * r.AreaMediaApertura);
    EXPECT_FLOAT_EQ(r.AreaAngoloSpecifica, r.AreaAngolo / V);
    EXPECT_FLOAT_EQ(r.AreaTempo, r.AreaAngolo / 6 / 14000);
    EXPECT_FLOAT_EQ(r.AreaTempoSpecifica, r.AreaAngolo / 6 / 14000 / V * 1000);
  }
  EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AreaScaricoTravasi, AT(480, 1, 1));
  EXPECT_NEAR(Generale::Prove[1].Luci[LuceAspirazione].AreaAlPMI, 20 * Grafici::CorsaPistone(54, 110, 60), 1e-2);

  // No study speed and no kinematics: the figures that divide by them are 0.
  Generale::Prove[1].Manovellismo.Inserito = 0;
  Generale::Prove[1].Manovellismo.RegimeStudio = 0;
  std::fill(Generale::VolumeSpazzato.begin(), Generale::VolumeSpazzato.end(), 0.0f);
  LUCI::RicaricaProve();
  const auto& r = Generale::Prove[1].Luci[LuceScaricoPrincipale];
  EXPECT_GT(r.AreaAngolo, 0);
  EXPECT_EQ(r.AreaAngoloSpecifica, 0);
  EXPECT_EQ(r.AreaTempo, 0);
  EXPECT_EQ(r.AreaTempoSpecifica, 0);
}

// A window whose effective height lies below, at or above the piston's lowest uncovering
// (the swept height), in every width law with a bridge or without: fully open it never
// opens more than the box that holds the window (its widest width by its height), and a
// plain rectangle fully uncovered opens exactly its width by its height. A window above the
// swept height opens only what the piston uncovers.
TEST_F(PortAreas, APortNeverOpensMoreThanItsWindowInAnyWidthLaw) {
  auto& sc = Generale::Prove[1].Luci[LuceScaricoPrincipale];
  LUCI::RicaricaProve();
  const float hS = sc.AltezzaSpazzata; // 23.635 mm
  ASSERT_GT(hS, 20);
  struct Legge {
    const char* nome;
    int16_t forma;
    float larghezza, larghezzaMassima; // B, and the widest width of the window
    float insetto, r1, r2, caduta;     // top insets, top and bottom radii, fall of the top edge
    bool traversino;
  } leggi[] = {
      {"rectangle", FormaRettangolo, 30, 30, 0, 0, 0, 0, false},
      {"bridged rectangle", FormaRettangolo, 30, 26, 0, 0, 0, 0, true},
      {"rounded rectangle", FormaRaccordata, 30, 30, 0, 3, 4, 0, false},
      {"oval", FormaOvale, 30, 30, 0, 0, 0, 0, false},
      {"bridged oval", FormaOvale, 30, 26, 0, 0, 0, 0, true},
      {"trapezoid", FormaTrapezioIsoscele, 30, 30, 5, 2, 3, 0, false},
      {"right trapezoid", FormaTrapezioRettangolo, 30, 30, 8, 0, 0, 0, false},
      {"chamfered", FormaSmussata, 30, 30, 4, 0, 0, 0, false},
      {"quadrilateral", FormaQuadrilatero, 30, 30, 0, 1, 2, 6, false},
  };
  const float altezze[] = {0.4f * hS, hS, 1.3f * hS};
  for (const Legge& l : leggi)
    for (float H : altezze) {
      SCOPED_TRACE(std::string(l.nome) + " H " + std::to_string(H) + " swept " + std::to_string(hS));
      sc.Forma = l.forma;
      sc.Larghezza = l.larghezza;
      sc.Misure = {};
      sc.ScostamentiX = {};
      sc.ScostamentiY = {};
      sc.Raggi(1) = l.r1;
      sc.Raggi(2) = l.r2;
      sc.ScostamentiX[1] = sc.ScostamentiX[4] = l.forma == FormaTrapezioRettangolo ? 0 : l.insetto;
      if (l.forma == FormaTrapezioRettangolo) sc.ScostamentiX[4] = l.insetto;
      sc.ScostamentiY[4] = l.caduta;
      sc.Traversino = l.traversino ? -1 : 0;
      sc.LarghezzaTraversino = l.traversino ? 4 : 0;
      sc.AltezzaEffettiva = H;
      LUCI::RicaricaProve();
      const float aperta = std::min(H, hS);
      const float finestra = l.larghezzaMassima * aperta;
      // No width past the window's lower edge.
      int oltre = 0;
      for (int s = 0; s <= 720; ++s) {
        const float d = Generale::AltezzaLuciAngolo[Generale::IndiceLuci(s, 1, 1)];
        if (d > H) {
          ++oltre;
          ASSERT_EQ(W(s, 1), 0) << "step " << s << " open height " << d;
        }
      }
      EXPECT_EQ(oltre > 0, H < hS) << "the crown passes the lower edge only of a window above the swept height";
      EXPECT_LE(AT(720, 1, 1), finestra + 1e-2f) << "window " << finestra;
      EXPECT_GT(AT(720, 1, 1), 0.5f * finestra);
      EXPECT_EQ(sc.AreaAlPMI, AT(720, 1, 1));
      if (l.forma == FormaRettangolo) {
        EXPECT_NEAR(AT(720, 1, 1), finestra, 1e-2f) << "B x H";
      }
    }
}

// A window a few thousandths of a millimetre short of the swept height (the swept height
// as the shape dialog shows it) opens as the swept height, the record keeping its own
// value: a port that opens in a step or two would otherwise pass its lower edge at every
// open step and open nothing.
TEST_F(PortAreas, AWindowAHairShortOfTheSweptHeightIsTheSweptHeight) {
  auto& sc = Generale::Prove[1].Luci[LuceScaricoPrincipale];
  for (float fase : {90.0f, 2.5f}) {
    sc.AngoloApertura = fase;
    sc.AltezzaEffettiva = 0;
    LUCI::RicaricaProve();
    const float hS = sc.AltezzaSpazzata;
    const float intera = AT(720, 1, 1);
    SCOPED_TRACE("opening " + std::to_string(fase) + " swept " + std::to_string(hS));
    ASSERT_GT(intera, 0.5f * 30 * hS);
    for (float scarto : {-0.004f, 0.004f}) {
      sc.AltezzaEffettiva = hS + scarto;
      LUCI::RicaricaProve();
      EXPECT_EQ(AT(720, 1, 1), intera) << scarto;
      EXPECT_EQ(sc.AltezzaEffettiva, hS + scarto);
    }
  }
}

TEST_F(PortAreas, TransfersBeforeTheExhaustLeaveNoBlowdown) {
  Generale::Prove[1].Luci[LuceTravaso1].AngoloApertura = 100; // opens at 80 degrees
  LUCI::RicaricaProve();
  EXPECT_EQ(LUCI::PassoAperturaTravasi, 320);
  EXPECT_EQ(LUCI::AreaMediaScaricoLibero[1], 0);
  EXPECT_TRUE(std::isfinite(LUCI::AreaMediaScaricoLibero[1]));
}

TEST_F(PortAreas, ShapesThroughTheDriver) {
  auto& tr = Generale::Prove[1].Luci[LuceTravaso1];
  const float h3 = 54 - Grafici::CorsaPistone(54, 110, 120);
  // An isosceles trapezoid 30 wide at the bottom with top insets of 5: 20 at the top.
  tr.Forma = FormaTrapezioIsoscele;
  tr.Larghezza = 30;
  tr.ScostamentiX[1] = tr.ScostamentiX[4] = 5;
  LUCI::RicaricaProve();
  EXPECT_NEAR(AT(720, 3, 1), 2 * 25 * h3, 0.05);
  // A right-angled one with only its top-right inset: the same top width.
  tr.Forma = FormaTrapezioRettangolo;
  tr.ScostamentiX[1] = 0;
  tr.ScostamentiX[4] = 10;
  LUCI::RicaricaProve();
  EXPECT_NEAR(AT(720, 3, 1), 2 * 25 * h3, 0.05);
  // An oval fully uncovered opens its ellipse, the width its own.
  tr.Forma = FormaOvale;
  tr.Larghezza = 30;
  LUCI::RicaricaProve();
  EXPECT_EQ(tr.Larghezza, 30);
  EXPECT_NEAR(AT(720, 3, 1), 2 * M_PI / 4 * 30 * h3, 0.01 * 2 * 30 * h3);
  // A free outline has no width law: without a measurement its law is 0.
  tr.Forma = FormaLibera;
  LUCI::RicaricaProve();
  for (int s = 0; s <= 1440; ++s) ASSERT_EQ(AT(s, 3, 1), 0) << s;
  EXPECT_EQ(LUCI::AreaMediaLuci[3], 0);
}

TEST_F(PortAreas, BridgedExhaust) {
  auto& sc = Generale::Prove[1].Luci[LuceScaricoPrincipale];
  const float hS = 54 - Grafici::CorsaPistone(54, 110, 90);
  sc.Traversino = -1;
  sc.LarghezzaTraversino = 4;
  LUCI::RicaricaProve();
  EXPECT_EQ(LUCI::ScaricoConTraversino, 1);
  EXPECT_NEAR(AT(720, 1, 1), (30 - 4) * hS, 1e-2);
  // Any other bridge flag is set too (a 16-bit Boolean): the same halves, as the developed
  // view draws them, never a port without area.
  sc.Traversino = 1;
  LUCI::RicaricaProve();
  EXPECT_NEAR(AT(720, 1, 1), (30 - 4) * hS, 1e-2);
}

TEST_F(PortAreas, RotaryValveMeanRunsThroughTdc) {
  LUCI::ConfigValvolaRotante = 1;
  LUCI::NumeroLuciGruppo = {0, 1, 0, 1, 0, 0, 0, 1, 0};
  LUCI::AperturaValvolaRotante = 140;
  LUCI::DurataValvolaRotante = 200;
  for (int s = 0; s <= 1440; ++s)
    for (int g = 1; g <= 7; ++g)
      Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, 1)] = g == 7 ? static_cast<float>(s) : 0.0f;
  LUCI::CalcolaAreeMedie(1, 7);
  const double atteso = (Somma(880, 1440, 7, 1) + Somma(1, 240, 7, 1)) / 801.0;
  EXPECT_NEAR(LUCI::AreaMediaLuci[7], atteso, 1e-2);
  LUCI::ConfigValvolaRotante = 0;
}

TEST_F(PortAreas, ExtendedIntakeMeanAfterTheIntakeCloses) {
  Porta(1, LuceAspirazioneProlungata, 50, 10);
  LUCI::RicaricaProve();
  EXPECT_EQ(LUCI::NumeroLuciGruppo[8], 2);
  // Intake near TDC, extension near BDC, both as magnitudes of group 7.
  EXPECT_GT(AT(0, 7, 1), 0);
  EXPECT_EQ(AT(400, 7, 1), 0);
  EXPECT_NEAR(AT(720, 7, 1), 10 * (54 - Grafici::CorsaPistone(54, 110, 130)), 0.05);
  EXPECT_FLOAT_EQ(LUCI::AreaMediaLuci[8], Somma(521, 720, 7, 1) / 200);
}

TEST_F(PortAreas, TestsRecomputedInOrderKeepTheirOwnTables) {
  Prepara(2, 20);
  Generale::Prove[2].Luci[LuceScaricoAusiliario].Presente = -1;
  Generale::Prove[2].Luci[LuceScaricoAusiliario].AngoloApertura = 85;
  Generale::Prove[2].Luci[LuceScaricoAusiliario].AngoloMassimaApertura = 180;
  Generale::Prove[2].Luci[LuceScaricoAusiliario].Larghezza = 5;
  Generale::ProvaCorrente = 2;
  // Test 1 was computed before with an auxiliary exhaust in its slot's tables.
  for (int s = 0; s <= 1440; ++s) Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 2, 1)] = 99;
  LUCI::RicaricaProve();
  const float hS = 54 - Grafici::CorsaPistone(54, 110, 90);
  EXPECT_NEAR(AT(720, 1, 1), 30 * hS, 1e-2);
  EXPECT_NEAR(AT(720, 1, 2), 20 * hS, 1e-2);
  EXPECT_EQ(AT(720, 2, 1), 0);
  EXPECT_GT(AT(720, 2, 2), 0);
  EXPECT_NEAR(LUCI::CorsaPistoneQuarti[1][360], 30.365, 5e-4);
  EXPECT_NEAR(LUCI::CorsaPistoneQuarti[2][360], 30.365, 5e-4);
  // The working values describe the current test, computed last.
  EXPECT_EQ(LUCI::ScarichiAusiliari, 1);
  EXPECT_EQ(A(720, 1), AT(720, 1, 2));
  EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoAusiliario].PassoApertura, 720);
  EXPECT_EQ(Generale::Prove[2].Luci[LuceScaricoAusiliario].PassoApertura, 380);
}

} // namespace

namespace {

// A port removed after its figures were computed keeps none (its outline and timing stay,
// for the day it is added again).
TEST_F(PortAreas, ARemovedPortKeepsNoFigures) {
  DatiLuce& pair2 = Porta(1, LuceTravaso2, 58, 12);
  LUCI::RicaricaProve();
  ASSERT_GT(pair2.AreaAlPMI, 0);
  ASSERT_GT(pair2.AreaTempoSpecifica, 0);
  pair2.Presente = 0;
  LUCI::RicaricaProve();
  for (float f : {pair2.AreaAlPMI, pair2.AreaMediaApertura, pair2.AreaAngolo, pair2.AreaAngoloSpecifica,
                  pair2.AreaTempo, pair2.AreaTempoSpecifica})
    EXPECT_EQ(f, 0);
  EXPECT_EQ(pair2.Larghezza, 12);
  EXPECT_EQ(pair2.AngoloApertura, 58);
  EXPECT_EQ(AT(720, 4, 1), 0);
}

// The end of a road recomputes the figures of an entered test whose record changed since
// they were computed, and of no other.
TEST_F(PortAreas, ARoadsEndRecomputesOnlyAChangedRecord) {
  LUCI::RicaricaProve();
  const float prima = AT(720, 1, 1);
  Generale::AreaLuciAngolo[Generale::IndiceLuci(720, 1, 1)] = -1; // a mark the recomputation clears
  Calcoli::AggiornaLuci(1);
  EXPECT_EQ(AT(720, 1, 1), -1) << "the record is the one the figures came from";
  Generale::Prove[1].Luci[LuceScaricoPrincipale].Larghezza = 33;
  Calcoli::AggiornaLuci(1);
  EXPECT_NEAR(AT(720, 1, 1), prima * 33 / 30, 1e-2) << "a width stored: the figures follow it";
  Generale::Prove[1].LuciInserite = 0;
  Generale::Prove[1].Luci[LuceScaricoPrincipale].Larghezza = 30;
  Calcoli::AggiornaLuci(1);
  EXPECT_NEAR(AT(720, 1, 1), prima * 33 / 30, 1e-2) << "ports not entered: a reopening computes nothing either";
}

} // namespace
