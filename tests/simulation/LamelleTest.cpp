// Reed-petal model: set-up geometry, and the petal's response to a pressure difference.
#include <cmath>
#include <string>
#include <gtest/gtest.h>

#include "MotoreProva.h"
#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestLamelle.h"
#include "simulation/PrestStato.h"

using namespace Prest;

namespace {

void PaccoLamellare(const char* stop, float lunghezzaMm) {
  mot.ProvaSimulata = 1;
  DatiLamelle& l = mot.Lamelle;
  l.Materiale = "A";
  l.NumeroPetali = 2;
  l.NumeroLuci = 2;
  l.Spessore = 0.3f;
  l.LarghezzaPetalo = 22.0f;
  l.LunghezzaLibera = lunghezzaMm;
  l.LarghezzaLuce = 18.0f;
  l.LunghezzaLuce = 25.0f;
  l.RaggioLuce = 2.0f;
  l.SemiangoloCuspide = 30.0f;
  l.PresenzaStop = std::string(stop) == "S" ? -1 : 0;
  l.RaggioStop = 60.0f;
  l.AltezzaStop = 8.0f;
  mot.PressioneRiferimento = 100000.0f;
  PreparaLamelle(mot);
  DimensionaLamella(mot, st);
}

// Chord of one twentieth of the stop arc, computed as the set-up does.
float Corda() {
  const float R = 0.06f, hs = 0.008f;
  const float theta = std::atan(std::sqrt((R / (R - hs)) * (R / (R - hs)) - 1.0f));
  return 2.0f * R * std::sin(theta / 40.0f);
}

// Petal length (mm) whose length in chords is exactly n in single precision.
float LunghezzaInCorde(float n) {
  float mm = n * Corda() * 1000.0f;
  for (int i = 0; i < 64 && (mm / 1000.0f) / Corda() != n; ++i)
    mm = std::nextafter(mm, (mm / 1000.0f) / Corda() < n ? 1e9f : 0.0f);
  return mm;
}

} // namespace

TEST(LamelleTest, SegmentsAgainstTheStopArc) {
  PaccoLamellare("S", LunghezzaInCorde(20.0f));
  EXPECT_EQ(mot.SegmentiArco, 20);
  EXPECT_EQ(mot.SegmentoParziale, 0);
  EXPECT_EQ(PuntiLamella(mot), 20);
  EXPECT_FLOAT_EQ(mot.QuoteStop[21], 0.008f);
  EXPECT_NEAR(mot.QuoteStop[20], 0.008f, 1e-6); // the arc ends at the stop height
  EXPECT_EQ(st.QuoteLamella.size(), 21u);

  PaccoLamellare("S", 12.4f * Corda() * 1000.0f);
  EXPECT_EQ(mot.SegmentiArco, 12);
  EXPECT_EQ(mot.SegmentoParziale, 1);
  EXPECT_EQ(PuntiLamella(mot), 13);
  // The tip lies on the arc between arc points 12 and the old 13, which moved to 14.
  EXPECT_GT(mot.QuoteStop[13], mot.QuoteStop[12]);
  EXPECT_LT(mot.QuoteStop[13], mot.QuoteStop[14]);
  EXPECT_NEAR(mot.QuoteStop[14], 0.06f * (1 - std::cos(13 * mot.AngoloStop / 20)), 1e-7);

  PaccoLamellare("S", 23.6f * Corda() * 1000.0f);
  EXPECT_EQ(mot.SegmentiOltreArco, 3);
  EXPECT_EQ(mot.SegmentoParziale, 1);
  EXPECT_EQ(PuntiLamella(mot), 24);
  EXPECT_GT(mot.QuoteStop[21], 0.008f);
  EXPECT_NEAR(mot.SegmentoFinale, 0.6f * Corda(), 1e-6);
  // A later run without a stop plate starts over with 20 segments.
  PaccoLamellare("N", 30.0f);
  EXPECT_EQ(PuntiLamella(mot), 20);
  EXPECT_NEAR(mot.LunghezzaSegmento, 0.0015f, 1e-8);
}

TEST(LamelleTest, FlowAreaLimits) {
  PaccoLamellare("N", 30.0f);
  const float areaLuci = (0.025f * 0.018f - 0.002f * 0.002f * (1 - 3.14159265f / 4)) * 2 * 0.5f;
  EXPECT_NEAR(mot.AreaLuciLamelle, areaLuci, 1e-9);
  EXPECT_NEAR(mot.AreaRiferimentoAspirazione, areaLuci, 1e-9);
  PaccoLamellare("S", 30.0f);
  EXPECT_NEAR(mot.AreaAlloStop, 2 * 0.018f * 0.008f * std::cos(30 * 3.14159265f / 180), 1e-8);
  EXPECT_FLOAT_EQ(mot.AreaRiferimentoAspirazione, std::min(mot.AreaAlloStop, mot.AreaLuciLamelle));
}

namespace {
// Steps the petal with a pressure ratio difference sequence; returns the areas.
std::vector<float> Muovi(float (*differenza)(int), int passi) {
  AzzeraLamella(mot, st);
  st.PassoTempo = 2e-5f;
  std::vector<float> aree;
  for (int s = 0; s < passi; ++s) {
    float area = -1;
    AvanzaLamelle(mot, st, 1.0f + differenza(s), 1.0f, st.AmpiezzeModali, st.VelocitaModali, st.IndiceStop,
                  st.IndiceSede, area, st.QuoteLamella, st.AscisseLamella, mot.LunghezzaLamella);
    st.LamellaAperta = area != 0.0f ? 1 : 0;
    aree.push_back(area);
  }
  return aree;
}
} // namespace

TEST(LamelleTest, PetalOpensUnderPressureAndNeverGoesNegative) {
  auto aperta = [](int) { return 0.3f; };
  auto alterna = [](int s) { return 0.4f * std::sin(s * 0.01f); };
  auto chiusa = [](int) { return -0.3f; };
  for (const char* stop : {"N", "S"}) {
    PaccoLamellare(stop, 30.0f);
    const auto aree = Muovi(aperta, 3000);
    EXPECT_GT(aree.back(), 0.0f) << stop;
    for (float a : aree) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LE(a, mot.AreaRiferimentoAspirazione);
    }
    for (float y : st.QuoteLamella) EXPECT_GE(y, 0.0f);
    if (std::string(stop) == "N") {
      // A large load lifts the unstopped petal until the area reaches the port-area cap.
      const auto forte = Muovi([](int) { return 1.0f; }, 3000);
      EXPECT_FLOAT_EQ(*std::max_element(forte.begin(), forte.end()), mot.AreaRiferimentoAspirazione);
    } else {
      // The stop plate holds the tip near the stop height.
      EXPECT_LT(st.QuoteLamella.back(), mot.QuoteStop[21] * 1.3f);
    }
    const auto onde = Muovi(alterna, 3000);
    for (float a : onde) EXPECT_GE(a, 0.0f);
    for (float y : st.QuoteLamella) EXPECT_GE(y, 0.0f);
    const auto chiuse = Muovi(chiusa, 500);
    for (float a : chiuse) EXPECT_EQ(a, 0.0f) << stop;
  }
}

TEST(LamelleTest, ModalHelpers) {
  EXPECT_NEAR(CosenoIperbolico(1.0f), std::cosh(1.0), 1e-7);
  EXPECT_NEAR(SenoIperbolico(-2.0f), std::sinh(-2.0), 1e-6);
  EXPECT_NEAR(CalcolaAccelerazioneModale(0.001f, 0.5f, 10.0f, 2.0f, 100.0f, 0.25f),
              5.0 - 2 * 0.25 * 100 * 0.5 - 100.0 * 100 * 0.001, 1e-4);
  // A flat petal of 20 segments lies at x_i = i ds; a clamp limits a rise to 0.9 ds.
  mot.SegmentoParziale = 0;
  std::vector<float> x(21), y(21, 0.0f);
  std::array<float, 4> q{0, 1, 1, 1};
  MantieniLunghezzaLamella(mot, x, y, 0.001f, q);
  EXPECT_NEAR(x[20], 0.02f, 1e-7);
  y[20] = 0.005f;
  MantieniLunghezzaLamella(mot, x, y, 0.001f, q);
  EXPECT_NEAR(y[20], 0.0009f, 1e-8);
  EXPECT_NEAR(q[1], 0.0009f / 0.005f, 1e-5); // the modes follow the clamped tip
}

namespace {
// Petal lengths (mm) of a stop plate of 60 mm radius and 8 mm height, in chords of its arc:
// exactly 20, shorter than the arc with a partial tip segment, longer than the arc.
struct Petalo {
  const char* stop;
  float mm;
};
std::vector<Petalo> PetaliDiProva() {
  return {
      {"S", LunghezzaInCorde(20.0f)}, {"S", 12.4f * Corda() * 1000.0f}, {"S", 23.6f * Corda() * 1000.0f}, {"N", 30.0f}};
}
// Length of segment i as the petal's set-up fixed it.
float LunghezzaTratto(int i, int N) {
  return i == N && mot.SegmentoParziale == 1 ? mot.SegmentoFinale : mot.LunghezzaSegmento;
}
} // namespace

TEST(LamelleTest, EverySegmentKeepsItsLengthAtEveryPointCount) {
  for (const Petalo& p : PetaliDiProva()) {
    PaccoLamellare(p.stop, p.mm);
    const int N = PuntiLamella(mot);
    const float ds = mot.LunghezzaSegmento;
    // A bent petal whose rises stay below the segment length, then the same with one point
    // lifted by more than its segment in the middle of the petal.
    for (bool salto : {false, true}) {
      std::vector<float> x(N + 1), y(N + 1), xs(N + 1);
      for (int i = 1; i <= N; ++i) y[i] = 0.6f * ds * std::sin(0.4f * i) * i / N;
      const int m = N / 2;
      if (salto) y[m] = y[m - 1] + 1.5f * ds;
      std::array<float, 4> q{0, 1, 1, 1};
      MantieniLunghezzaLamella(mot, x, y, ds, q);
      if (salto) {
        EXPECT_FLOAT_EQ(y[m] - y[m - 1], 0.9f * ds) << N; // the rise is limited to 0.9 ds
      }
      EXPECT_EQ(x[0], 0.0f);
      for (int i = 1; i <= N; ++i) {
        const float s = LunghezzaTratto(i, N);
        EXPECT_NEAR(std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]), s, 2e-5f * ds) << N << " point " << i;
      }
      // Measured from a seat contact at point 3: the same segments, from 0 there.
      RiallineaLamella(mot, xs, y, ds, 3);
      EXPECT_EQ(xs[3], 0.0f);
      for (int i = 4; i <= N; ++i) EXPECT_NEAR(xs[i] - xs[i - 1], x[i] - x[i - 1], 2e-5f * ds) << N << " point " << i;
    }
  }
}

TEST(LamelleTest, ContactFramesTakeTheAngleTheyAreGiven) {
  auto piega = [](std::vector<float>& x, std::vector<float>& y) {
    const int N = PuntiLamella(mot);
    x.assign(N + 1, 0.0f);
    y.assign(N + 1, 0.0f);
    for (int i = 1; i <= N; ++i) y[i] = 0.3f * mot.LunghezzaSegmento * i;
    std::array<float, 4> q{0, 1, 1, 1};
    MantieniLunghezzaLamella(mot, x, y, mot.LunghezzaSegmento, q);
  };
  auto unitarie = [] { return std::array<float, 4>{0, 1, 1, 1}; };
  // The arc height at point 10 above the tangent at point k, for the angle alpha.
  auto sopraTangente = [](int k, float alpha) {
    return std::cos(alpha) *
           (mot.QuoteStop[10] - ((mot.AscisseStop[10] - mot.AscisseStop[k]) * std::tan(alpha) + mot.QuoteStop[k]));
  };
  PaccoLamellare("S", 30.0f);
  std::vector<float> x, y, xs(PuntiLamella(mot) + 1);
  std::array<float, 22> hs{};
  piega(x, y);
  std::array<float, 4> q = unitarie(), v4 = unitarie(), v6 = unitarie();
  float alpha4 = 0, alpha6 = 0;
  AppoggiaLamellaFermo(mot, st, q, v4, y, x, xs, hs, 4, alpha4);
  EXPECT_EQ(alpha4, 4 * mot.AngoloStop / 20.0f);
  EXPECT_EQ(v4[1], std::cos(alpha4)); // velocities turn into the tangent frame
  EXPECT_EQ(hs[10], sopraTangente(4, alpha4));
  // A contact event moves the stop index to 6 within the step: the way back to the seat
  // frame must use the angle the tangent frame was laid with, whatever was laid since.
  AppoggiaLamellaFermo(mot, st, q, v6, y, x, xs, hs, 6, alpha6);
  EXPECT_EQ(hs[10], sopraTangente(6, alpha6));
  int16_t kPrecedente = 4;
  std::array<float, 4> ritorno = unitarie();
  VincolaLamellaFermo(mot, st, q, ritorno, y, x, kPrecedente, 6, alpha4);
  EXPECT_EQ(ritorno[1], 1.0f / std::cos(alpha4));
  EXPECT_EQ(kPrecedente, 6);
  // Another stop plate in a later run: its own angles, not the first plate's.
  mot.Lamelle.RaggioStop = 40.0f;
  PreparaLamelle(mot);
  DimensionaLamella(mot, st);
  piega(x, y);
  xs.assign(PuntiLamella(mot) + 1, 0.0f);
  float alphaNuovo = 0;
  std::array<float, 4> vNuovo = unitarie();
  AppoggiaLamellaFermo(mot, st, q, vNuovo, y, x, xs, hs, 4, alphaNuovo);
  EXPECT_NE(alphaNuovo, alpha4);
  EXPECT_EQ(vNuovo[1], std::cos(alphaNuovo));
  EXPECT_EQ(hs[10], sopraTangente(4, alphaNuovo));
}

TEST(LamelleTest, StopPlateHoldsPetalsOfEveryLength) {
  for (const Petalo& p : PetaliDiProva()) {
    if (std::string(p.stop) != "S") continue;
    PaccoLamellare(p.stop, p.mm);
    const int N = PuntiLamella(mot);
    // The tip's place on the arc: the last arc point of a petal shorter than the arc.
    const float cima = mot.QuoteStop[static_cast<size_t>(std::min(N, 21))];
    float massimo = 0.0f;
    Muovi([](int) { return 1.0f; }, 1500);
    for (int s = 0; s < 500; ++s) {
      float area = 0;
      AvanzaLamelle(mot, st, 2.0f, 1.0f, st.AmpiezzeModali, st.VelocitaModali, st.IndiceStop, st.IndiceSede, area,
                    st.QuoteLamella, st.AscisseLamella, mot.LunghezzaLamella);
      st.LamellaAperta = 1;
      massimo = std::max(massimo, st.QuoteLamella[static_cast<size_t>(N)]);
      for (float y : st.QuoteLamella) ASSERT_GE(y, 0.0f) << N;
    }
    EXPECT_GT(st.IndiceStop, 0) << N; // the petal lies on the plate
    EXPECT_GT(massimo, 0.8f * cima) << N;
    EXPECT_LT(massimo, 1.3f * cima) << N;
  }
}

// The shortest petals the reed page takes under the lowest stop plate: lying on the plate
// almost to its tip, the free part left is a fraction of a millimetre, and its higher modes
// are stiffer than the least sub-step can follow. Pressed on the plate and then pulled back
// by the pressure of a closing step, the petal stays finite and within its travel.
TEST(LamelleTest, APetalOnTheStopAlmostToItsTipStaysFinite) {
  for (float lunghezza : {2.25f, 3.0f, 5.0f}) {
    PaccoLamellare("S", lunghezza);
    DatiLamelle& l = mot.Lamelle;
    l.Materiale = "C";
    l.Spessore = 0.25f;
    l.LarghezzaPetalo = 16.57f;
    l.NumeroLuci = 8;
    l.LarghezzaLuce = 1.0f;
    l.LunghezzaLuce = 1.0f;
    l.RaggioLuce = 0.5f;
    l.AltezzaStop = 0.08f;
    l.RaggioStop = 62.36f;
    PreparaLamelle(mot);
    DimensionaLamella(mot, st);
    const int N = PuntiLamella(mot);
    AzzeraLamella(mot, st);
    bool finita = true;
    int sulloStop = 0;
    for (int s = 0; s < 3000 && finita; ++s) {
      st.PassoTempo = s % 7 == 0 ? 3e-5f : 4.5e-5f;
      // Pressed far harder than a crankcase presses (so that it lies on the plate almost to
      // its tip, as a duct's wave against ports of a few mm2 can lay it), then pulled shut,
      // then pressed again.
      const float differenza = (s / 300) % 2 == 0 ? 30.0f : -0.35f;
      float area = -1;
      AvanzaLamelle(mot, st, 1.0f + differenza, 1.0f, st.AmpiezzeModali, st.VelocitaModali, st.IndiceStop,
                    st.IndiceSede, area, st.QuoteLamella, st.AscisseLamella, mot.LunghezzaLamella);
      st.LamellaAperta = area != 0.0f ? 1 : 0;
      sulloStop += st.IndiceStop > N / 2;
      finita = std::isfinite(area) && area >= 0.0f && area <= mot.AreaRiferimentoAspirazione;
      for (int j = 1; j <= 3; ++j) finita = finita && std::isfinite(st.AmpiezzeModali[static_cast<size_t>(j)]);
      EXPECT_TRUE(finita) << lunghezza << " mm, step " << s << ": area " << area << ", stop at " << st.IndiceStop;
    }
    EXPECT_GT(sulloStop, 0) << lunghezza << " mm: the petal lies on the plate beyond half its length";
    for (float y : st.QuoteLamella) EXPECT_LE(y, 1.3f * mot.QuoteStop[21]) << lunghezza;
  }
}

TEST(LamelleTest, APetalThatLiftsPeelsOffItsSeat) {
  // A petal whose middle lies on the seat while its tip, turned back short of it, rises
  // again under an opening load: nothing holds it to the seat, and it opens as a petal
  // lifted from its root does, not as one of half its length.
  for (const char* stop : {"N", "S"}) {
    PaccoLamellare(stop, 30.0f);
    const int N = PuntiLamella(mot);
    auto apertura = [&](int16_t sede) {
      AzzeraLamella(mot, st);
      st.PassoTempo = 2e-5f;
      st.LamellaAperta = 1;
      st.IndiceSede = sede;
      st.AmpiezzeModali[1] = 2e-5f; // the tip some 0.04 mm above the seat, at rest
      float massimo = 0.0f;
      for (int s = 0; s < 400; ++s) {
        float area = 0.0f;
        AvanzaLamelle(mot, st, 1.2f, 1.0f, st.AmpiezzeModali, st.VelocitaModali, st.IndiceStop, st.IndiceSede, area,
                      st.QuoteLamella, st.AscisseLamella, mot.LunghezzaLamella);
        massimo = std::max(massimo, st.QuoteLamella[static_cast<size_t>(N)]);
      }
      return massimo;
    };
    const float libera = apertura(0);
    const float appoggiata = apertura(static_cast<int16_t>(N / 2));
    EXPECT_EQ(st.IndiceSede, 0) << stop;
    EXPECT_GT(libera, 0.002f) << stop;
    EXPECT_GT(appoggiata, 0.9f * libera) << stop;
  }
}
