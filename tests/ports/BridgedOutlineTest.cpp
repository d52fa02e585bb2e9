// A bridged port opens its template's outline less the bridge's strip, on every template
// typed into the shape dialog: the area law at every crank angle against a polygon clip of
// the outline worked out from the typed numbers, and the developed view's halves against the
// same clip, counted on the drawn picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ContornoDigitato.h"
#include "MotoriRiferimento.h"
#include "platform/SurfaceImage.h"
#include "portlayout/SviluppoDisegno.h"
#include "ports/Disegno.h"
#include "ports/LuciTabelle.h"
#include "ports/SagomaLuce.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

using namespace ContornoDigitato;

// A template as typed into the shape dialog, and whether it has a left-right mirror option.
struct Caso {
  const char* id; // the case's name among the tests
  const char* nome;
  Misure misure;
  bool specchiabile;
};
const Caso Casi[] = {
    {"RoundedRectangle", "rounded rectangle", {FormaRaccordata, 20, {}, {2, 3, 1, 2.5}}, false},
    {"IsoscelesTrapezoid", "isosceles trapezoid", {FormaTrapezioIsoscele, 20, {6}, {1, 2, 2, 1}}, false},
    {"RightTrapezoidB40b20", "right trapezoid B40 b20", {FormaTrapezioRettangolo, 40, {20}, {}}, true},
    {"RightTrapezoidRounded", "right trapezoid rounded", {FormaTrapezioRettangolo, 24, {14}, {1, 3, 2, 1.5}}, true},
    {"ChamferB16d2_15", "chamfer B16 d1 0 d2 15", {FormaSmussata, 16, {0, 15}, {}}, true},
    {"ChamferB16d2_8", "chamfer B16 d1 0 d2 8", {FormaSmussata, 16, {0, 8}, {}}, true},
    {"ChamferRounded", "chamfer rounded", {FormaSmussata, 20, {3, 5}, {1, 1, 2, 1}}, true},
    {"Quadrilateral", "quadrilateral", {FormaQuadrilatero, 22, {2, 6, 3, 1}, {1, 1, 1.5, 1.5}}, true},
    {"OvalD10", "oval D 10.008", {FormaOvale, 10.008, {}, {}}, false},
    {"OvalD24", "oval D 24", {FormaOvale, 24, {}, {}}, false},
};

// The half `lato` (0 left, 1 right of the port's middle) of a bridged port drawn on the
// view, in mm2: filled from a seed inside it (the middle of its widest row), its pixels
// counted, those on its drawn edge as half a pixel each. The main exhaust's halves lie beside
// its axis; a port opposite the exhaust straddles the cut, its right half at the frame's left
// edge and its left half at the right edge.
double MetaDisegnata(VistaDisegnata& vista, const Sviluppo::Posto& posto, const DatiLuce& l, int lato) {
  const float k = vista.vista.ScalaX, cx = vista.vista.CentroX, P = vista.P;
  Platform::ImageSurface& s = vista.img;
  const Disegno::SagomaLuce sagoma = Disegno::SagomaDiLuce(l, posto.altezza, true);
  const double origine = posto.luce == LuceScaricoPrincipale ? cx : lato == 1 ? cx - P : cx + P;
  double y = 0, larghezza = -1, x = 0;
  for (int i = 1; i < 200; ++i) {
    const double yy = posto.altezza * i / 200.0;
    const double a = lato == 0 ? -l.Larghezza / 2.0 : 0, b = lato == 0 ? 0 : l.Larghezza / 2.0;
    double da = 1e9, fino = -1e9;
    for (const auto& sp : sagoma.Spanne(yy))
      if (sp.second > a && sp.first < b) da = std::min(da, std::max(a, sp.first)), fino = std::max(fino, std::min(b, sp.second));
    if (fino - da > larghezza) larghezza = fino - da, y = yy, x = (da + fino) / 2;
  }
  if (!(larghezza > 3 / k)) {
    ADD_FAILURE() << "no half wide enough to fill";
    return 0;
  }
  const int px = int(std::lround((origine + x) * k)), py = int(std::lround((posto.alto + y) * k));
  if (s.PixelAt(px, py) != l.Colore) s.FloodFill(px, py, l.Colore, l.Colore);
  const int x1 = int(std::floor((origine + (lato == 0 ? -l.Larghezza / 2.0 : 0)) * k)) - 1;
  const int x2 = int(std::ceil((origine + (lato == 0 ? 0 : l.Larghezza / 2.0)) * k)) + 1;
  const int y1 = int(std::floor(posto.alto * k)) - 1, y2 = int(std::ceil(posto.basso * k)) + 1;
  double interni = 0, bordo = 0;
  for (int yy = y1; yy <= y2; ++yy)
    for (int xx = x1; xx <= x2; ++xx) {
      if ((lato == 0 ? xx >= origine * k : xx < origine * k) || s.PixelAt(xx, yy) != l.Colore) continue;
      bool lato2 = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        lato2 = lato2 || s.PixelAt(xx + dx, yy + dy) != l.Colore;
      (lato2 ? bordo : interni) += 1;
    }
  return (interni + 0.5 * bordo) / (double(k) * k);
}

// Bridges: 0.2 mm, half the width, and the greatest its range allows (4 mm, short of the width).
std::vector<float> Ponti(double B) { return {0.2f, float(B / 2), std::min(4.0f, float(B) - 0.5f)}; }

class BridgedOutline : public ::testing::TestWithParam<size_t> {
protected:
  void SetUp() override {
    Generale::Prove = {};
    Banco::CreaMotore(0, Generale::Prove[1]);
    Generale::ProvaCorrente = 1;
  }
  static DatiLuce& Scarico() { return Generale::Prove[1].Luci[LuceScaricoPrincipale]; }
  // The template typed into the dialog for port l, its window the swept height, bridged.
  static void Imposta(DatiLuce& l, const Caso& c, bool specchio, float ponte) {
    Misure m = c.misure;
    m.h = specchio;
    std::array<AnteprimaForma::Schema, 6> schemi;
    Memorizza(l, m, schemi);
    l.AltezzaEffettiva = 0;
    l.Traversino = -1;
    l.LarghezzaTraversino = ponte;
  }
  static Riferimento RiferimentoCaso(const Caso& c, bool specchio, const DatiLuce& l, double H) {
    Misure m = c.misure;
    m.h = specchio;
    return RiferimentoDi(m, H, l.LarghezzaTraversino);
  }
};

// At every crank angle the run's law is the area of the outline less the strip above the
// crown, within 0.5 % of the port fully open; mirrored and not, at each bridge.
TEST_P(BridgedOutline, TheLawOpensTheOutlineLessTheStripAtEveryAngle) {
  const Caso& c = Casi[GetParam()];
  for (bool specchio : {false, true}) {
    if (specchio && !c.specchiabile) continue;
    for (float ponte : Ponti(c.misure.B)) {
      SetUp();
      Imposta(Scarico(), c, specchio, ponte);
      LUCI::RicaricaProve();
      const DatiLuce& l = Scarico();
      const double H = l.AltezzaEffettiva;
      SCOPED_TRACE(std::string(c.nome) + (specchio ? ", mirrored" : "") + ", bridge " + std::to_string(ponte) +
                   ", H " + std::to_string(H));
      ASSERT_GT(H, 0);
      const Riferimento rif = RiferimentoCaso(c, specchio, l, H);
      const double piena = rif.Aperta(H);
      ASSERT_GT(rif.Aperta(H, 0), 0) << "the left half opens";
      ASSERT_GT(rif.Aperta(H, 1), 0) << "the right half opens";
      LeggeDelloScarico([&](double d) { return rif.Aperta(d); }, H);
      EXPECT_NEAR(l.AreaAlPMI, piena, 0.005 * piena) << "the record's area at BDC";
    }
  }
}

// The developed view draws those halves: each filled on the picture and its pixels counted
// gives the clipped outline's half, for the main exhaust beside its axis and for a boost
// straddling the cut (its right half at the frame's left edge, its left half at the right).
TEST_P(BridgedOutline, TheDevelopedViewDrawsTheSameHalves) {
  const Caso& c = Casi[GetParam()];
  for (bool specchio : {false, true}) {
    if (specchio && !c.specchiabile) continue;
    const float ponte = Ponti(c.misure.B)[2];
    auto& luci = Generale::Prove[1].Luci;
    Imposta(luci[LuceScaricoPrincipale], c, specchio, ponte);
    Imposta(luci[LuceBoost], c, specchio, ponte);
    luci[LuceBoost].Presente = luci[LuceBoost].Visibile = -1;
    luci[LuceBoost].Colore = 0x00C000;
    luci[LuceBoost].AngoloApertura = 58;
    luci[LuceBoost].AngoloMassimaApertura = 180;
    LUCI::RicaricaProve();
    // Nothing else at the frame's edges: the intake's pieces meet the boost's on the BDC line.
    luci[LuceAspirazione].Presente = 0;
    SCOPED_TRACE(std::string(c.nome) + (specchio ? ", mirrored" : "") + ", bridge " + std::to_string(ponte));

    VistaDisegnata vista(10);
    int meta = 0;
    for (const Sviluppo::Posto& posto : Sviluppo::Disposizione(vista.vista, vista.dati)) {
      if (posto.luce != LuceScaricoPrincipale && posto.luce != LuceBoost) continue;
      const DatiLuce& l = luci[size_t(posto.luce)];
      const Riferimento rif = RiferimentoCaso(c, specchio, l, posto.altezza);
      for (int lato : {0, 1}) {
        ++meta;
        const double disegnata = MetaDisegnata(vista, posto, l, lato);
        const double attesa = rif.Aperta(posto.altezza, lato);
        EXPECT_NEAR(disegnata, attesa, 0.01 * attesa + 0.5)
            << (posto.luce == LuceBoost ? "boost" : "main exhaust") << (lato == 0 ? " left" : " right")
            << " half: mm2 drawn against mm2 of the outline less the strip";
      }
    }
    EXPECT_EQ(meta, 4) << "both halves of the exhaust and of the boost";
  }
}

// An intake an older file gives split by a bridge (a plain rectangle, or a rounded one with
// sharp corners) is measured, drawn and clicked as one port less its bridge's strip: fully
// open it opens its width less the bridge times its window's height, the developed view's two
// pieces at the frame's edges hold that area, and the strip at the cut selects nothing.
TEST(BridgedIntake, IsDrawnAndSelectedAsItIsMeasured) {
  for (int16_t forma : {int16_t(FormaRettangolo), int16_t(FormaRaccordata)}) {
    SCOPED_TRACE(forma == FormaRettangolo ? "rectangle" : "rounded rectangle");
    Generale::Prove = {};
    Banco::CreaMotore(0, Generale::Prove[1]);
    Generale::ProvaCorrente = 1;
    DatiLuce& l = Generale::Prove[1].Luci[LuceAspirazione];
    l.Forma = forma;
    l.Traversino = -1;
    l.LarghezzaTraversino = 4;
    LUCI::RicaricaProve();
    const double aperta = (l.Larghezza - 4.0) * l.AltezzaEffettiva;
    ASSERT_GT(aperta, 0);
    EXPECT_NEAR(l.AreaAlPMI, aperta, 0.005 * aperta) << "fully open";

    VistaDisegnata vista(10);
    const Sviluppo::Posto posto = vista.Posto(LuceAspirazione);
    EXPECT_NEAR(MetaDisegnata(vista, posto, l, 0) + MetaDisegnata(vista, posto, l, 1), aperta, 0.01 * aperta + 1)
        << "mm2 drawn in the two pieces";
    Sviluppo::Vista& v = vista.vista;
    v.MouseY = (posto.alto + posto.basso) / 2 * v.ScalaY;
    for (float x : {0.5f, 1.9f}) {
      v.MouseX = (v.CentroX - vista.P + x) * v.ScalaX;
      EXPECT_TRUE(Sviluppo::RegioniColpite(v, vista.dati).empty()) << x << " mm inside the left edge, over the bridge";
    }
    v.MouseX = (v.CentroX - vista.P + 2.5f) * v.ScalaX;
    const auto colpite = Sviluppo::RegioniColpite(v, vista.dati);
    ASSERT_EQ(colpite.size(), 1u);
    EXPECT_EQ(colpite[0].luce, LuceAspirazione);
    EXPECT_EQ(colpite[0].codice, "SX");
  }
}

// A free outline of a bridged port is one half's, as the outline editor draws it beside the
// bridge: the run opens it twice (its raster measure, within 0.5 % of the port fully open
// at every angle), and the developed view draws it in each half's place beside the bridge.
TEST(BridgedFreeOutline, OpensTwiceItsHalfAndIsDrawnBesideTheBridge) {
  constexpr float B = 30;
  for (float ponte : Ponti(B)) {
    Generale::Prove = {};
    Banco::CreaMotore(0, Generale::Prove[1]);
    Generale::ProvaCorrente = 1;
    DatiLuce& l = Generale::Prove[1].Luci[LuceScaricoPrincipale];
    LUCI::RicaricaProve();
    const float H = l.AltezzaSpazzata, w = (B - ponte) / 2;
    // A half with a slanted top, in mm about the half's middle, y up.
    const std::vector<std::pair<float, float>> vertici = {
        {-w / 2 + w / 3, H / 2}, {w / 2, H / 2 - H / 4}, {w / 2, -H / 2}, {-w / 2, -H / 2}};
    l.Forma = FormaLibera;
    l.Larghezza = B;
    l.Traversino = -1;
    l.LarghezzaTraversino = ponte;
    l.AltezzaEffettiva = 0;
    l.PassoPunti = 1;
    l.UltimoPunto = 39;
    for (int i = 0; i < 40; ++i) {
      const auto& p = vertici[size_t(i / 10)];
      const auto& q = vertici[size_t((i / 10 + 1) % 4)];
      const float f = (i % 10) / 10.0f;
      l.PuntiContorno[size_t(i)] = {p.first + (q.first - p.first) * f, p.second + (q.second - p.second) * f};
    }
    LUCI::RicaricaProve();
    SCOPED_TRACE("bridge " + std::to_string(ponte));
    Poligono meta;
    for (const auto& v : vertici) meta.push_back({v.first, H / 2 - v.second}); // y down from the top
    // Both halves.
    LeggeDelloScarico([&](double d) { return 2 * std::abs(Area(Taglia(meta, 0, 1, d))); }, H);

    // Drawn: each half's outline lies in its place, from the bridge's edge to the port's.
    constexpr float k = 10;
    Sviluppo::Dati dati = Sviluppo::DatiCorrenti();
    Sviluppo::Vista v;
    v.ScalaX = v.ScalaY = k;
    v.CentroX = 100;
    v.CentroY = 70;
    Platform::ImageSurface img(2000, 1400);
    img.BackColor = 0xFFFFFF;
    img.Cls();
    Generale::Prove[1].Luci[LuceScaricoAusiliario].Presente = 0;
    Sviluppo::DisegnaLuci(img, v, dati);
    for (int lato : {0, 1}) {
      int x1 = 1 << 30, x2 = -1;
      const int da = lato == 0 ? int((v.CentroX - B) * k) : int(v.CentroX * k) + 1;
      const int fino = lato == 0 ? int(v.CentroX * k) - 1 : int((v.CentroX + B) * k);
      for (int y = int((v.CentroY - H - 1) * k); y <= int((v.CentroY + 1) * k); ++y)
        for (int x = da; x <= fino; ++x)
          if (img.PixelAt(x, y) == l.Colore) x1 = std::min(x1, x), x2 = std::max(x2, x);
      const double dentro = lato == 0 ? v.CentroX - ponte / 2 : v.CentroX + ponte / 2;
      const double fuori2 = lato == 0 ? v.CentroX - B / 2 : v.CentroX + B / 2;
      EXPECT_NEAR(lato == 0 ? x2 / k : x1 / k, dentro, 0.15) << (lato == 0 ? "left" : "right") << " half's inner edge";
      EXPECT_NEAR(lato == 0 ? x1 / k : x2 / k, fuori2, 0.15) << (lato == 0 ? "left" : "right") << " half's outer edge";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, BridgedOutline, ::testing::Range(size_t(0), std::size(Casi)),
                         [](const auto& info) { return std::string(Casi[info.param].id); });

} // namespace
