// Raster measurement of free outlines and of the rotary valve, checked against
// outlines whose area is known exactly.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "core/LOADTXT2.h"
#include "ports/AreeSagoma.h"
#include "ports/AreeSagomaMisura.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

using namespace LUCI;

namespace {

// A closed polygon outline sampled into n points (in mm, origin at the port's centre).
DatiLuce Poligono(const std::vector<std::pair<float, float>>& vertici, int n) {
  DatiLuce l;
  l.Forma = FormaLibera;
  l.PassoPunti = 1;
  l.UltimoPunto = static_cast<int16_t>(n - 1);
  const size_t k = vertici.size();
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) * k / n;
    const size_t a = static_cast<size_t>(t);
    const float f = t - a;
    const auto& p = vertici[a % k];
    const auto& q = vertici[(a + 1) % k];
    l.PuntiContorno[size_t(i)] = {p.first + (q.first - p.first) * f, p.second + (q.second - p.second) * f};
  }
  return l;
}

DatiLuce Rettangolo(float B, float H) {
  DatiLuce l = Poligono({{-B / 2, H / 2}, {B / 2, H / 2}, {B / 2, -H / 2}, {-B / 2, -H / 2}}, 40);
  l.Larghezza = B;
  l.AltezzaSpazzata = H;
  return l;
}

DatiLuce Cerchio(float R, float H) {
  DatiLuce l;
  l.Forma = FormaLibera;
  l.PassoPunti = 1;
  l.UltimoPunto = 199;
  for (int i = 0; i < 200; ++i) {
    const double a = 2 * M_PI * i / 200;
    l.PuntiContorno[size_t(i)] = {float(R * std::cos(a)), float(R * std::sin(a))};
  }
  l.Larghezza = 2 * R;
  l.AltezzaSpazzata = H;
  return l;
}

// Open heights of a BDC port: closed to step 400, then rising linearly to H at BDC.
void AltezzeLineari(int g, float H) {
  for (int s = 0; s <= 1440; ++s) {
    const int q = s <= 720 ? s : 1440 - s;
    AltezzaAperta(size_t(s), size_t(g)) = H * std::clamp((q - 400) / 320.0f, 0.0f, 1.0f);
  }
}

class RasterArea : public ::testing::Test {};

} // namespace

TEST_F(RasterArea, RectangleLawFollowsOpenHeight) {
  const float B = 40, H = 24;
  Generale::Prove[1].Luci[LuceScaricoPrincipale] = Rettangolo(B, H);
  AltezzeLineari(1, H);
  GruppoInCalcolo = 1;
  ProvaCalcolo = 1;
  MisuraAreaSagoma();
  auto law = [](int s) { return AreaLuci[IndiceAreaLuci(1, s)]; };
  EXPECT_NEAR(law(720), B * H, 0.02 * B * H);
  for (int s = 0; s <= 1440; ++s) {
    const float h = AltezzaAperta(size_t(s), 1);
    EXPECT_LE(law(s), 1.02f * B * H) << s;
    if (h > 0.05f * H) {
      EXPECT_NEAR(law(s), B * h, 0.02 * B * h) << s;
    }
    if (h == 0) {
      EXPECT_EQ(law(s), 0) << s;
    }
    EXPECT_EQ(law(s), law(1440 - s));
    EXPECT_EQ(Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 1, 1)], law(s));
  }
  for (int d = 0; d <= 360; ++d) EXPECT_EQ(Generale::AreaLuciGrado[Generale::IndiceLuci(d, 1, 1)], law(4 * d));
}

TEST_F(RasterArea, CircleProfileMatchesSegmentAreas) {
  const float R = 10, H = 20;
  const DatiLuce c = Cerchio(R, H);
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  ProfiloSagoma p;
  ASSERT_TRUE(MisuraProfiloContorno(pic, c, p, nullptr));
  const double full = M_PI * R * R;
  EXPECT_NEAR(p.AreaTotale(), full, 0.02 * full);
  // Area of the circle above a chord at depth d below its top.
  for (double d : {5.0, 10.0, 15.0}) {
    const double h = d, seg = R * R * std::acos((R - h) / R) - (R - h) * std::sqrt(2 * R * h - h * h);
    EXPECT_NEAR(p.AreaA(float(d)), seg, 0.02 * full) << d;
  }
  EXPECT_EQ(p.AreaA(-1), 0);
  EXPECT_EQ(p.AreaA(100), p.AreaTotale());
}

TEST_F(RasterArea, OutlineNotCoveringTheMiddleIsMeasuredInEveryPart) {
  // A U open at the top: above the bottom of its notch the crown crosses two prongs and
  // the picture's middle lies outside the outline. Each prong counts; the notch, though
  // inside the picture, does not.
  DatiLuce u = Poligono({{-20, 12}, {-6, 12}, {-6, 0}, {6, 0}, {6, 12}, {20, 12}, {20, -12}, {-20, -12}}, 200);
  u.Larghezza = 40;
  u.AltezzaSpazzata = 24;
  // An outline off the middle: a 10 x 24 bar at the port's right edge.
  DatiLuce bar = Poligono({{10, 12}, {20, 12}, {20, -12}, {10, -12}}, 80);
  bar.Larghezza = 40;
  bar.AltezzaSpazzata = 24;
  struct Case {
    const DatiLuce* outline;
    std::vector<std::pair<float, float>> depthArea;
  } cases[] = {
      {&u, {{4, 28 * 4}, {8, 28 * 8}, {16, 28 * 12 + 40 * 4}, {20, 28 * 12 + 40 * 8}, {24, 816}}},
      {&bar, {{4, 40}, {12, 120}, {24, 240}}},
  };
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  for (const auto& c : cases) {
    ProfiloSagoma p;
    ASSERT_TRUE(MisuraProfiloContorno(pic, *c.outline, p, nullptr));
    const float full = c.depthArea.back().second;
    for (const auto& [d, area] : c.depthArea) EXPECT_NEAR(p.AreaA(d), area, 0.02 * full) << full << " at " << d;
  }
}

TEST_F(RasterArea, BridgedHalfCountsTwice) {
  // One half of a bridged port fills the picture width; its area counts twice, for a
  // bridge flag of -1 and of 1 alike.
  for (int16_t flag : {int16_t(-1), int16_t(1)}) {
    DatiLuce half = Rettangolo(20, 24);
    half.Traversino = flag;
    half.Larghezza = 44;
    half.LarghezzaTraversino = 4;
    Generale::Prove[1].Luci[LuceScaricoPrincipale] = half;
    AltezzeLineari(1, 24);
    Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
    ASSERT_TRUE(MisuraGruppoSagoma(1, 1, pic, nullptr));
    EXPECT_NEAR(ScalaX, (LarghezzaSagomaMm - 1) / 20, 1e-4);
    EXPECT_NEAR(AreaLuci[IndiceAreaLuci(1, 720)], 2 * 20 * 24, 0.02 * 2 * 20 * 24) << flag;
  }
}

TEST_F(RasterArea, RotaryValveLawFallsFromFullAreaAtTdc) {
  const float B = 30, H = 20;
  DatiLuce v = Rettangolo(B, H);
  v.ValvolaRotante = -1;
  v.DistanzaAsse = 30;
  Generale::Prove[1].Luci[LuceAspirazione] = v;
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  std::array<float, 721> passata{};
  ASSERT_TRUE(MisuraPassaggioValvola(pic, v, passata, nullptr));
  EXPECT_NEAR(passata[720], B * H, 0.02 * B * H);
  // The edge passes the rectangle's middle when it stands straight up (90 degrees).
  EXPECT_NEAR(passata[360], B * H / 2, 0.02 * B * H);

  ASSERT_TRUE(MisuraGruppoSagoma(7, 1, pic, nullptr));
  auto law = [](int s) { return AreaLuci[IndiceAreaLuci(7, s)]; };
  EXPECT_NEAR(law(0), 2 * B * H, 0.02 * 2 * B * H);
  EXPECT_EQ(law(720), 0);
  for (int s = 1; s <= 720; ++s) EXPECT_LE(law(s), law(s - 1)) << s;
  EXPECT_EQ(law(100), law(1340));
  EXPECT_EQ(Generale::AreaLuciAngolo[Generale::IndiceLuci(0, 7, 1)], law(0));
}

// A valve measured again gives the figures of a fresh measurement of the record as it is
// now: a record changed in anything the measurement reads is measured anew, one changed
// back gives its first figures again, and a window still sees every frame.
TEST_F(RasterArea, ARotaryValveMeasuredAgainGivesTheFiguresOfItsRecordAsItIsNow) {
  DimenticaPassaggiValvola();
  DatiLuce base = Rettangolo(30, 20);
  base.ValvolaRotante = -1;
  base.DistanzaAsse = 30;
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  auto misura = [&](const DatiLuce& r) {
    std::array<float, 721> passata{};
    EXPECT_TRUE(MisuraPassaggioValvola(pic, r, passata, nullptr));
    return passata;
  };
  const auto primo = misura(base);
  ASSERT_GT(primo[720], 500.0f);
  const struct {
    const char* cosa;
    std::function<void(DatiLuce&)> cambia;
  } casi[] = {
      {"the disc 1 mm farther", [](DatiLuce& r) { r.DistanzaAsse += 1; }},
      {"a point of the outline moved", [](DatiLuce& r) { r.PuntiContorno[10].Y -= 2; }},
      {"a narrower port, same points", [](DatiLuce& r) { r.Larghezza = 25; }},
      {"a lower swept height, same points", [](DatiLuce& r) { r.AltezzaSpazzata = 16; }},
      {"a point moved, but only every other point joined",
       [](DatiLuce& r) {
         r.PuntiContorno[10].Y -= 2;
         r.PassoPunti = 3;
       }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.cosa);
    DatiLuce r = base;
    c.cambia(r);
    const auto dopo = misura(r);
    DimenticaPassaggiValvola();
    const auto fresca = misura(r);
    EXPECT_EQ(dopo, fresca);
    EXPECT_NE(dopo, primo) << "the change gives other figures";
    EXPECT_EQ(misura(base), primo) << "the record changed back";
  }
  // With a window the frames are drawn and shown, not taken from before.
  struct Conta : OsservatoreSagoma {
    int fotogrammi = 0;
    void Etichette(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void Fotogramma(const Platform::ImageSurface&) override { ++fotogrammi; }
    void Attendi(float) override {}
    bool Interrotta() const override { return false; }
  } conta;
  std::array<float, 721> passata{};
  ASSERT_TRUE(MisuraPassaggioValvola(pic, base, passata, &conta));
  EXPECT_EQ(passata, primo);
  EXPECT_GE(conta.fotogrammi, 721);
}

TEST_F(RasterArea, IntakeAndExtensionShareGroupSeven) {
  // A piston intake open about TDC (fully at TDC, closed from 60 degrees) and its
  // extension open about BDC: each sets the steps of its own window.
  const float Bi = 30, Hi = 20, Be = 20, He = 10;
  auto& L = Generale::Prove[1].Luci;
  L[LuceAspirazione] = Rettangolo(Bi, Hi);
  L[LuceAspirazioneProlungata] = Rettangolo(Be, He);
  L[LuceAspirazioneProlungata].Presente = -1;
  const float fasatura = FasaturaAspirazione;
  FasaturaAspirazione = 60;
  for (int s = 0; s <= 1440; ++s) {
    const int q = s <= 720 ? s : 1440 - s;
    float h = Hi * std::clamp(1 - q / 200.0f, 0.0f, 1.0f);
    if (q > 240) h = He * std::clamp((q - 600) / 120.0f, 0.0f, 1.0f);
    AltezzaAperta(size_t(s), 7) = h;
  }
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  ASSERT_TRUE(MisuraGruppoSagoma(7, 1, pic, nullptr));
  FasaturaAspirazione = fasatura;
  auto law = [](int s) { return AreaLuci[IndiceAreaLuci(7, s)]; };
  EXPECT_NEAR(law(0), Bi * Hi, 0.02 * Bi * Hi);
  EXPECT_NEAR(law(100), Bi * Hi / 2, 0.02 * Bi * Hi);
  EXPECT_EQ(law(220), 0);
  EXPECT_EQ(law(500), 0);
  EXPECT_NEAR(law(660), Be * He / 2, 0.02 * Be * He);
  EXPECT_NEAR(law(720), Be * He, 0.02 * Be * He);
  EXPECT_EQ(law(1340), law(100));
}

TEST_F(RasterArea, MeasurementsOfEachGroup) {
  auto& L = Generale::Prove[1].Luci;
  L[LuceScaricoPrincipale].Traversino = -1;
  L[LuceBoost].Traversino = 0;
  L[LuceAspirazione].ValvolaRotante = -1;
  L[LuceAspirazioneProlungata].Presente = -1;
  L[LuceAspirazioneProlungata].Traversino = 1;
  struct Case {
    int g;
    std::vector<MisuraSagoma> m;
  } cases[] = {
      {1, {{0, 2, false}}},
      {2, {{1, 2, false}}},
      {5, {{4, 2, false}}},
      {6, {{5, 1, false}}},
      {7, {{6, 2, true}, {7, 2, false}}},
      {0, {}},
      {8, {}},
  };
  for (const auto& c : cases) {
    const auto m = MisureGruppo(c.g, 1);
    ASSERT_EQ(m.size(), c.m.size()) << c.g;
    for (size_t i = 0; i < m.size(); ++i) {
      EXPECT_EQ(m[i].record, c.m[i].record) << c.g;
      EXPECT_EQ(m[i].mezzi, c.m[i].mezzi) << c.g;
      EXPECT_EQ(m[i].valvola, c.m[i].valvola) << c.g;
    }
  }
  L[LuceAspirazione].ValvolaRotante = 0;
  L[LuceAspirazione].Traversino = 0;
  L[LuceAspirazioneProlungata].Presente = 0;
  const auto m = MisureGruppo(7, 1);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_FALSE(m[0].valvola);
  EXPECT_EQ(m[0].mezzi, 1);
}

TEST_F(RasterArea, DegenerateOutlineMeasuresNothing) {
  DatiLuce l = Rettangolo(20, 20);
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  ProfiloSagoma p;
  for (auto change : {+[](DatiLuce& r) { r.Larghezza = 0; }, +[](DatiLuce& r) { r.AltezzaSpazzata = 0; },
                      +[](DatiLuce& r) { r.Traversino = -1, r.LarghezzaTraversino = r.Larghezza; }}) {
    DatiLuce r = l;
    change(r);
    EXPECT_FALSE(MisuraProfiloContorno(pic, r, p, nullptr));
    EXPECT_EQ(p.AreaTotale(), 0);
  }
  // Every point in one place: no row crosses it, the area is 0.
  DatiLuce punto = l;
  for (auto& q : punto.PuntiContorno) q = {0, 0};
  EXPECT_TRUE(MisuraProfiloContorno(pic, punto, p, nullptr));
  EXPECT_EQ(p.AreaTotale(), 0);
}

TEST_F(RasterArea, DamagedOutlinesAreMeasuredWithoutHangingOrCrashing) {
  // Values a damaged file can carry. A point without a value once sent the row search
  // over every int, a port a hair wide asked billions of samples a row, one a hair high
  // more rows than an int holds, and one kilometres high billions of samples a ray.
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    void (*damage)(DatiLuce&, float, float);
  } cases[] = {
      {"point without a value", [](DatiLuce& r, float nan, float) { r.PuntiContorno[10].Y = nan; }},
      {"infinite point", [](DatiLuce& r, float, float inf) { r.PuntiContorno[30].X = inf; }},
      {"hair-wide port", [](DatiLuce& r, float, float) { r.Larghezza = 1e-30f; }},
      {"hair-high port", [](DatiLuce& r, float, float) { r.AltezzaSpazzata = 1e-30f; }},
      {"kilometres high", [](DatiLuce& r, float, float) { r.AltezzaSpazzata = 1e30f; }},
  };
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  for (const Case& c : cases) {
    DatiLuce r = Cerchio(12, 24);
    r.DistanzaAsse = 5;
    c.damage(r, nan, inf);
    ProfiloSagoma p;
    MisuraProfiloContorno(pic, r, p, nullptr);
    for (float a : p.area) EXPECT_TRUE(std::isfinite(a) && a >= 0) << c.what;
    std::array<float, 721> passata{};
    MisuraPassaggioValvola(pic, r, passata, nullptr);
    for (float a : passata) EXPECT_TRUE(std::isfinite(a) && a >= 0) << c.what;
  }
}

namespace {
class Spettatore : public OsservatoreSagoma {
public:
  int chiudiDopo = -1;
  int fotogrammi = 0;
  std::vector<std::string> stati;
  float attesa = -1;
  void Etichette(const std::string&, const std::string& stato, const std::string&, const std::string&) override {
    if (stati.empty() || stati.back() != stato) stati.push_back(stato);
  }
  void Fotogramma(const Platform::ImageSurface&) override { ++fotogrammi; }
  bool Interrotta() const override { return chiudiDopo >= 0 && fotogrammi >= chiudiDopo; }
  void Attendi(float s) override { attesa = s; }
};
} // namespace

TEST_F(RasterArea, ShownMeasurementStatesAndClosing) {
  const LOADTXT2::Sezione frmConfLuci = LOADTXT2::FrmConfLuci, common = LOADTXT2::Common;
  LOADTXT2::FrmConfLuci.assign(71, "");
  LOADTXT2::Common.assign(34, "");
  LOADTXT2::FrmConfLuci[65] = "measuring";
  LOADTXT2::FrmConfLuci[67] = "open";
  LOADTXT2::FrmConfLuci[68] = "closing";
  LOADTXT2::FrmConfLuci[70] = "closed";
  LOADTXT2::Common[25] = "wait";
  LOADTXT2::Common[26] = "done";
  const DatiLuce r = Rettangolo(40, 24);
  Platform::ImageSurface pic(LarghezzaSagomaPixel, AltezzaSagomaPixel);
  ProfiloSagoma p;
  Spettatore s;
  ASSERT_TRUE(MisuraProfiloContorno(pic, r, p, &s));
  EXPECT_EQ(s.attesa, 3.0f);
  // Rows inside the margins at the outline's top and bottom leave the state as it was.
  const std::vector<std::string> expected{"",     "measuring", "open",   "open wait",
                                          "open", "closing",   "closed", "closed  done"};
  EXPECT_EQ(s.stati, expected);

  // Closing the window ends the showing (no frame more, no pause, no replay); the rest is
  // measured off-screen, so the law is whole.
  Generale::Prove[1].Luci[LuceScaricoPrincipale] = r;
  AltezzeLineari(1, 24);
  AreaLuci[IndiceAreaLuci(1, 720)] = 123;
  Spettatore chiuso;
  chiuso.chiudiDopo = 50;
  EXPECT_TRUE(MisuraGruppoSagoma(1, 1, pic, &chiuso));
  EXPECT_NEAR(AreaLuci[IndiceAreaLuci(1, 720)], 40 * 24, 0.02 * 40 * 24);
  EXPECT_EQ(chiuso.fotogrammi, 50);
  EXPECT_EQ(chiuso.attesa, -1.0f);
  LOADTXT2::FrmConfLuci = frmConfLuci;
  LOADTXT2::Common = common;
}
