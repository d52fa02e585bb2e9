// A bridged port opens its template's outline less the bridge's strip, on every template:
// the area law at every crank angle against an independent polygon clip of that outline,
// and the developed view's halves against the same clip, counted on the drawn picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

using Poligono = std::vector<std::pair<double, double>>; // (x, y), y down

double Area(const Poligono& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    a += u.first * v.second - v.first * u.second;
  }
  return a / 2;
}

// The part of p where a x + b y <= c (one pass of the Sutherland-Hodgman clip).
Poligono Taglia(const Poligono& p, double a, double b, double c) {
  Poligono q;
  auto dentro = [&](const std::pair<double, double>& u) { return a * u.first + b * u.second <= c; };
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    if (dentro(u)) q.push_back(u);
    if (dentro(u) != dentro(v)) {
      const double fu = a * u.first + b * u.second - c, fv = a * v.first + b * v.second - c;
      const double t = fu / (fu - fv);
      q.push_back({u.first + t * (v.first - u.first), u.second + t * (v.second - u.second)});
    }
  }
  return q;
}

// The part of p inside the convex polygon k.
Poligono TagliaConvesso(Poligono p, const Poligono& k) {
  const double verso = Area(k) > 0 ? 1 : -1;
  for (size_t i = 0; i < k.size() && !p.empty(); ++i) {
    const auto& u = k[i];
    const auto& v = k[(i + 1) % k.size()];
    // Inside lies left of u->v for a positive (counter-clockwise in x, y) polygon.
    const double a = verso * (v.second - u.second), b = -verso * (v.first - u.first);
    p = Taglia(p, a, b, a * u.first + b * u.second);
  }
  return p;
}

// The template's strokes chained end to end into one closed polygon, arcs in short chords.
Poligono Catena(const Disegno::Contorno& c) {
  std::vector<Poligono> pezzi;
  for (const Disegno::Tratto& t : c) {
    Poligono p;
    if (!t.arco) {
      p = {{t.x1, t.y1}, {t.x2, t.y2}};
    } else {
      const double r = std::abs(double(t.r));
      for (int i = 0; i <= 90; ++i) {
        const double a = (t.da + (t.a - t.da) * i / 90.0) * M_PI / 180;
        p.push_back({t.cx + r * std::cos(a), t.cy - r * std::sin(a)});
      }
    }
    // A sharp corner's arc is a point: it joins nothing.
    if (std::hypot(p.front().first - p.back().first, p.front().second - p.back().second) > 1e-9) pezzi.push_back(p);
  }
  Poligono catena = pezzi.front();
  pezzi.erase(pezzi.begin());
  auto vicino = [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
    return std::hypot(a.first - b.first, a.second - b.second) < 1e-4;
  };
  while (!pezzi.empty()) {
    bool trovato = false;
    for (size_t i = 0; i < pezzi.size() && !trovato; ++i) {
      Poligono p = pezzi[i];
      if (vicino(p.back(), catena.back())) std::reverse(p.begin(), p.end());
      if (!vicino(p.front(), catena.back())) continue;
      catena.insert(catena.end(), p.begin() + 1, p.end());
      pezzi.erase(pezzi.begin() + long(i));
      trovato = true;
    }
    EXPECT_TRUE(trovato) << "the template's strokes close";
    if (!trovato) break;
  }
  if (vicino(catena.front(), catena.back())) catena.pop_back();
  return catena;
}

// The template of port r, whole (no bridge), its top edge at 0 and its window H high.
Poligono Modello(const DatiLuce& r, double H) {
  const float B = r.Larghezza;
  if (r.Forma == FormaOvale) {
    Poligono p;
    for (int i = 0; i < 1000; ++i) {
      const double a = 2 * M_PI * i / 1000;
      p.push_back({B / 2 * std::cos(a), H / 2 + H / 2 * std::sin(a)});
    }
    return p;
  }
  const bool specchio = r.Forma != FormaRaccordata && r.SpecchioOrizzontale != 0;
  const std::array<float, 5> nessuno{};
  const bool insetti = r.Forma != FormaRaccordata;
  return Catena(Disegno::ContornoQuadrilatero(-B / 2, 0, B / 2, float(H), insetti ? r.ScostamentiX : nessuno,
                                              insetti ? r.ScostamentiY : nessuno, -r.Raggi(1), -r.Raggi(2),
                                              r.Raggi(3), r.Raggi(4), 0, specchio ? -1 : 0, 0));
}

// The bridge's strip t wide about x 0 from 0 to H, its ends flared by quarter circles of
// radius rt at the top and rb at the bottom.
Poligono Striscia(double t, double H, double rt, double rb) {
  Poligono p;
  auto quarto = [&](double cx, double cy, double r, double da, double a) {
    for (int i = 0; i <= 45; ++i) {
      const double f = (da + (a - da) * i / 45.0) * M_PI / 180;
      p.push_back({cx + r * std::cos(f), cy - r * std::sin(f)});
    }
  };
  // Down the left side, across the bottom, up the right side (y down).
  quarto(-t / 2 - rt, rt, rt, 90, 0);
  quarto(-t / 2 - rb, H - rb, rb, 0, -90);
  quarto(t / 2 + rb, H - rb, rb, 270, 180);
  quarto(t / 2 + rt, rt, rt, 180, 90);
  return p;
}

// What the port opens above depth d: its template's area there less the strip's.
struct Riferimento {
  Poligono modello, coperta; // the template, and the part of it the strip covers
  double Aperta(double d, int lato = -1) const {
    auto parte = [&](Poligono p) {
      p = Taglia(p, 0, 1, d);
      if (lato == 0) p = Taglia(p, 1, 0, 0);
      if (lato == 1) p = Taglia(p, -1, 0, 0);
      return std::abs(Area(p));
    };
    return parte(modello) - parte(coperta);
  }
};

Riferimento RiferimentoDi(const DatiLuce& r, double H) {
  const bool raccordata = r.Forma == FormaRaccordata;
  Riferimento rif{Modello(r, H), {}};
  const Poligono striscia =
      Striscia(r.LarghezzaTraversino, H, raccordata ? r.Raggi(4) : 0, raccordata ? r.Raggi(3) : 0);
  // The clip takes a convex window: the plain strip, or the rounded rectangle under a
  // strip flared to round the halves' inner corners (a template's rounded corner beside a
  // slanted side is no convex outline).
  rif.coperta = raccordata ? TagliaConvesso(striscia, rif.modello) : TagliaConvesso(rif.modello, striscia);
  return rif;
}

// A template as the shape dialog stores it on a record: width, insets (record corners 1 to
// 4: top-left, bottom-left, bottom-right, top-right), radii, mirror.
struct Caso {
  const char* id; // the case's name among the tests
  const char* nome;
  int16_t forma;
  float B;
  std::array<float, 5> X, Y;
  std::array<float, 4> raggi;
  bool specchiabile;
};
const Caso Casi[] = {
    {"RoundedRectangle", "rounded rectangle", FormaRaccordata, 20, {}, {}, {2, 3, 1, 2.5f}, false},
    {"IsoscelesTrapezoid", "isosceles trapezoid", FormaTrapezioIsoscele, 20, {0, 7, 0, 0, 7}, {}, {1, 2, 2, 1}, true},
    {"RightTrapezoidB40b20", "right trapezoid B40 b20", FormaTrapezioRettangolo, 40, {0, 0, 0, 0, 20}, {}, {}, true},
    {"RightTrapezoidRounded", "right trapezoid rounded", FormaTrapezioRettangolo, 24, {0, 0, 0, 0, 10}, {}, {1, 3, 2, 1.5f}, true},
    {"ChamferB16d2_15", "chamfer B16 d1 0 d2 15", FormaSmussata, 16, {0, 0.0001f, 0, 0, 15}, {}, {}, true},
    {"ChamferB16d2_8", "chamfer B16 d1 0 d2 8", FormaSmussata, 16, {0, 0.0001f, 0, 0, 8}, {}, {}, true},
    {"ChamferRounded", "chamfer rounded", FormaSmussata, 20, {0, 3, 0, 0, 5}, {}, {1, 1, 2, 1}, true},
    {"Quadrilateral", "quadrilateral", FormaQuadrilatero, 22, {0, 2, 0, 0, 6}, {0, 0, 0, 1, 3}, {1, 1, 1.5f, 1.5f}, true},
    {"OvalD10", "oval D 10.008", FormaOvale, 10.008f, {}, {}, {}, false},
    {"OvalD24", "oval D 24", FormaOvale, 24, {}, {}, {}, false},
};

// Bridges: 0.2 mm, half the width, and the greatest its range allows (4 mm, short of the width).
std::vector<float> Ponti(float B) { return {0.2f, B / 2, std::min(4.0f, B - 0.5f)}; }

class BridgedOutline : public ::testing::TestWithParam<size_t> {
protected:
  void SetUp() override {
    Generale::Prove = {};
    Banco::CreaMotore(0, Generale::Prove[1]);
    Generale::ProvaCorrente = 1;
  }
  static DatiLuce& Scarico() { return Generale::Prove[1].Luci[LuceScaricoPrincipale]; }
  static void Imposta(DatiLuce& l, const Caso& c, bool specchio, float ponte) {
    l.Forma = c.forma;
    l.Larghezza = c.B;
    l.ScostamentiX = c.X;
    l.ScostamentiY = c.Y;
    for (int i = 0; i < 4; ++i) l.Raggi(i + 1) = c.raggi[size_t(i)];
    l.SpecchioOrizzontale = specchio ? -1 : 0;
    l.SpecchioVerticale = 0;
    l.AltezzaEffettiva = 0; // the window is the swept height
    l.Traversino = -1;
    l.LarghezzaTraversino = ponte;
  }
};

// At every crank angle the run's law is the area of the outline less the strip above the
// crown, within 0.5 % of the port fully open; mirrored and not, at each bridge.
TEST_P(BridgedOutline, TheLawOpensTheOutlineLessTheStripAtEveryAngle) {
  const Caso& c = Casi[GetParam()];
  for (bool specchio : {false, true}) {
    if (specchio && !c.specchiabile) continue;
    for (float ponte : Ponti(c.B)) {
      SetUp();
      Imposta(Scarico(), c, specchio, ponte);
      LUCI::RicaricaProve();
      const DatiLuce& l = Scarico();
      const double H = l.AltezzaEffettiva;
      SCOPED_TRACE(std::string(c.nome) + (specchio ? ", mirrored" : "") + ", bridge " + std::to_string(ponte) +
                   ", H " + std::to_string(H));
      ASSERT_GT(H, 0);
      const Riferimento rif = RiferimentoDi(l, H);
      const double piena = rif.Aperta(H);
      ASSERT_GT(rif.Aperta(H, 0), 0) << "the left half opens";
      ASSERT_GT(rif.Aperta(H, 1), 0) << "the right half opens";
      int fuori = 0;
      for (int s = 0; s <= LUCI::UltimoPasso && fuori < 3; ++s) {
        const double d = std::clamp<double>(LUCI::AltezzaAperta(size_t(s), 1), 0, H);
        const double legge = Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 1, 1)];
        const double atteso = d > 0 ? rif.Aperta(d) : 0;
        if (std::abs(legge - atteso) > 0.005 * piena) {
          ++fuori;
          ADD_FAILURE() << "step " << s << " (" << s / 4.0 << " deg), crown " << d << " mm below the top: law "
                        << legge << " mm2, outline less strip " << atteso << " mm2 (fully open " << piena << ")";
        }
      }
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
    const float ponte = Ponti(c.B)[2];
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

    constexpr float k = 10; // pixels a millimetre
    Sviluppo::Dati d = Sviluppo::DatiCorrenti();
    d.distanze.fill(10);
    Sviluppo::Vista v;
    v.ScalaX = v.ScalaY = k;
    const float P = float(M_PI) * d.alesaggio / 2;
    v.CentroX = P + 20;
    v.CentroY = 70;
    Platform::ImageSurface s(int((2 * P + 40) * k), int(140 * k));
    s.BackColor = 0xFFFFFF;
    s.Cls();
    Sviluppo::DisegnaLuci(s, v, d);
    int meta = 0;
    for (const Sviluppo::Posto& posto : Sviluppo::Disposizione(v, d)) {
      if (posto.luce != LuceScaricoPrincipale && posto.luce != LuceBoost) continue;
      const DatiLuce& l = luci[size_t(posto.luce)];
      const Riferimento rif = RiferimentoDi(l, posto.altezza);
      const Disegno::SagomaLuce sagoma = Disegno::SagomaDiLuce(l, posto.altezza, true);
      for (int lato : {0, 1}) {
        ++meta;
        // Where the half lies on the picture: beside the axis, or at the opposite edge.
        const double origine =
            posto.luce == LuceScaricoPrincipale ? v.CentroX : lato == 1 ? v.CentroX - P : v.CentroX + P;
        // A seed inside the half: the middle of its widest row.
        double y = 0, larghezza = -1, x = 0;
        for (int i = 1; i < 200; ++i) {
          const double yy = posto.altezza * i / 200.0;
          const double a = lato == 0 ? -l.Larghezza / 2.0 : 0, b = lato == 0 ? 0 : l.Larghezza / 2.0;
          double da = 1e9, fino = -1e9;
          for (const auto& sp : sagoma.Spanne(yy))
            if (sp.second > a && sp.first < b) da = std::min(da, std::max(a, sp.first)), fino = std::max(fino, std::min(b, sp.second));
          if (fino - da > larghezza) larghezza = fino - da, y = yy, x = (da + fino) / 2;
        }
        ASSERT_GT(larghezza, 3 / k) << "a half wide enough to fill";
        const int px = int(std::lround((origine + x) * k)), py = int(std::lround((posto.alto + y) * k));
        if (s.PixelAt(px, py) != l.Colore) s.FloodFill(px, py, l.Colore, l.Colore);
        // The half's pixels, those on its drawn edge as half a pixel each.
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
        const double disegnata = (interni + 0.5 * bordo) / (double(k) * k);
        const double attesa = rif.Aperta(posto.altezza, lato);
        EXPECT_NEAR(disegnata, attesa, 0.01 * attesa + 0.5)
            << (posto.luce == LuceBoost ? "boost" : "main exhaust") << (lato == 0 ? " left" : " right")
            << " half: mm2 drawn against mm2 of the outline less the strip";
      }
    }
    EXPECT_EQ(meta, 4) << "both halves of the exhaust and of the boost";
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
    auto aperta = [&](double d) { return 2 * std::abs(Area(Taglia(meta, 0, 1, d))); };
    const double piena = aperta(H);
    int fuori = 0;
    for (int s = 0; s <= LUCI::UltimoPasso && fuori < 3; ++s) {
      const double d = std::clamp<double>(LUCI::AltezzaAperta(size_t(s), 1), 0, H);
      const double legge = Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 1, 1)];
      const double atteso = d > 0 ? aperta(d) : 0;
      if (std::abs(legge - atteso) > 0.005 * piena) {
        ++fuori;
        ADD_FAILURE() << "step " << s << ", crown " << d << " mm below the top: law " << legge
                      << " mm2, both halves " << atteso << " mm2 (fully open " << piena << ")";
      }
    }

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
