// Curve store, statistics and interpolation, and the builders on worked engine data.
#include <gtest/gtest.h>

#include "GraficiTestSupport.h"
#include "graphs/GraficiCostruttori.h"
#include "graphs/GraficiStatistiche.h"

using namespace Grafici;
using GraficiProva::Fixture;

namespace {
// E(t) is test t's element of the curve store, at second index 1. V reaches one value: channel 1
// is the angle X, channel 2 the speed X, and channels 4 and up are the Y slots.
DatiCurva& E(int t) { return Elemento(ArchivioCurve, t, 1); }
float& V(int t, int canale, int punto) {
  return E(t).Canali[static_cast<size_t>(canale)].Valori[static_cast<size_t>(punto)];
}
} // namespace

class GraficiStore : public Fixture {};

// Values 1 to 6 map to themselves, and larger values wrap into 1..6 as (v − 1) mod 6 + 1: 23 gives
// 5 and 24 gives 6. Zero stays 0.
TEST_F(GraficiStore, TrovaCanaleY) {
  const std::pair<int16_t, int16_t> casi[] = {{0, 0},  {6, 6},  {7, 1},  {12, 6}, {13, 1},
                                              {18, 6}, {19, 1}, {23, 5}, {24, 6}};
  for (auto [v, atteso] : casi) EXPECT_EQ(TrovaCanaleY(v), atteso) << v;
}

// Clearing empties counts, values and the Y of every extreme, and the X of maxima and minima.
// Colour, channel headers, unit factor and limits are left as they were.
TEST_F(GraficiStore, AzzeraCurveKeepsHeadersAndLimits) {
  DatiCurva& e = E(2);
  e.Colore = 0x123456;
  e.NumeroPunti = 360;
  e.NumeroCicli = 1;
  CanaleCurva& c = e.Canali[5];
  c.Nome = "name";
  c.Unita = "[u]";
  c.Formato = "0.0";
  c.Arrotondamento = "10";
  c.FattoreUnita = 2.5f;
  c.Minimo = -3;
  c.Massimo = 9;
  c.Valori[7] = 42;
  e.Massimi[2][1] = {1, 2};
  e.Minimi[3][2] = {3, 4};
  e.Medie[4][3] = {5, 6};
  AzzeraCurve();
  EXPECT_EQ(e.NumeroPunti, 0);
  EXPECT_EQ(e.NumeroCicli, 0);
  EXPECT_EQ(c.Valori[7], 0);
  EXPECT_EQ(e.Massimi[2][1].X, 0);
  EXPECT_EQ(e.Massimi[2][1].Y, 0);
  EXPECT_EQ(e.Minimi[3][2].Y, 0);
  EXPECT_EQ(e.Medie[4][3].Y, 0);
  EXPECT_EQ(e.Medie[4][3].X, 5); // the abscissa of a mean is not touched
  EXPECT_EQ(e.Colore, 0x123456);
  EXPECT_EQ(c.Nome, "name");
  EXPECT_EQ(c.Unita, "[u]");
  EXPECT_EQ(c.Formato, "0.0");
  EXPECT_EQ(c.Arrotondamento, "10");
  EXPECT_EQ(c.FattoreUnita, 2.5f);
  EXPECT_EQ(c.Minimo, -3);
  EXPECT_EQ(c.Massimo, 9);
}

// Names of channels 4..9 are reset to "kept" before each group, so a name written by the previous
// group is not taken as written by this one.
TEST_F(GraficiStore, ImpostaCanaliWritesTheGroupsChannels) {
  struct Caso {
    int16_t gruppo;
    std::vector<int> scritti;
  };
  const Caso casi[] = {{GruppoCinematica, {4, 5, 6, 7, 8, 9}},
                       {GruppoPrestazioni, {4, 5}},
                       {GruppoAreeScarico, {8, 9}},
                       {GruppoAreeTravasi, {4, 5, 6, 7, 8}}};
  for (const Caso& c : casi) {
    for (int k = 4; k <= 9; ++k) E(1).Canali[static_cast<size_t>(k)].Nome = "kept";
    GruppoCorrente = c.gruppo;
    ImpostaCanali(1, 1);
    for (int k = 4; k <= 9; ++k) {
      const bool scritto = std::find(c.scritti.begin(), c.scritti.end(), k) != c.scritti.end();
      EXPECT_EQ(E(1).Canali[static_cast<size_t>(k)].Nome != "kept", scritto)
          << "group " << c.gruppo << " channel " << k;
    }
  }
  GruppoCorrente = GruppoCinematica;
  ImpostaCanali(1, 1);
  EXPECT_EQ(E(1).Canali[4].Nome, "Piston travel");
  EXPECT_EQ(E(1).Canali[4].Unita, "[mm]");
  EXPECT_EQ(E(1).Canali[4].Arrotondamento, "100"); // two decimals
  EXPECT_EQ(E(1).Canali[7].Nome, "Acceleration 1st order");
  EXPECT_EQ(E(1).Canali[9].Nome, "Volume (swept)");
  GruppoCorrente = GruppoPrestazioni;
  ImpostaCanali(1, 1);
  EXPECT_EQ(E(1).Canali[4].Nome, "Power");
  EXPECT_EQ(E(1).Canali[5].Nome, "Torque");
  GruppoCorrente = GruppoAreeScarico;
  ImpostaCanali(1, 1);
  EXPECT_EQ(E(1).Canali[8].Nome, "Area: Exhaust port (main)");
  EXPECT_EQ(E(1).Canali[8].Unita, "[mm\xB2]");
}

// The intake channel takes the rotary-valve name only while ProvaCorrente is 1 and slot 1 has the
// valve (−1). With ProvaCorrente 2, or with the valve off, it falls back to the port name.
TEST_F(GraficiStore, IntakeNamedAfterTheRotaryValveOnlyWithOneValveTest) {
  GruppoCorrente = GruppoAreeTravasi;
  Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = -1;
  ImpostaCanali(1, 1);
  EXPECT_EQ(E(1).Canali[8].Nome, "Area: Rotary valve");
  Generale::ProvaCorrente = 2;
  ImpostaCanali(1, 1);
  EXPECT_EQ(E(1).Canali[8].Nome, "Area: port Intake");
  Generale::ProvaCorrente = 1;
  Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = 0;
  ImpostaCanali(1, 1);
  EXPECT_EQ(E(1).Canali[8].Nome, "Area: port Intake");
  EXPECT_EQ(E(1).Canali[4].Nome, "Area: Transfer ports 1\xB0 pair");
}

// Channel 1 gets Arrotondamento "10", so abscissas are compared at one decimal.
class GraficiStatistiche : public Fixture {
protected:
  // A curve of n points: X channel 1 = point index x 1.5, Y slot 1 = f(i).
  template <class F> void Curva(int n, F f) {
    // Channel 2 is i × 100, so a search on X channel 2 reports the speed-like abscissa of the same
    // point.
    E(1).NumeroPunti = static_cast<int16_t>(n);
    for (int i = 1; i <= n; ++i) {
      V(1, 1, i) = static_cast<float>(i) * 1.5f;
      V(1, 2, i) = static_cast<float>(i) * 100.0f;
      V(1, 4, i) = f(i);
    }
    E(1).Canali[1].Arrotondamento = "10";
  }
};

TEST_F(GraficiStatistiche, Extremes) {
  // Points 10 and 200 tie at 9, and point 360 alone is −4.
  Curva(360, [](int i) { return (i == 10 || i == 200) ? 9.0f : (i == 360 ? -4.0f : 1.0f); });
  auto mx = Generale::TrovaMassimoCurva(ArchivioCurve, 0, 360, 1, 1, 1, 1);
  EXPECT_EQ(mx.Y, 9.0f);
  EXPECT_EQ(mx.X, 15.0f); // the first of two equal maxima, point 10
  // The last argument picks the X channel: 2 reports point 10 as 10 × 100 = 1000.
  EXPECT_EQ(Generale::TrovaMassimoCurva(ArchivioCurve, 0, 360, 1, 1, 1, 2).X, 1000.0f);
  auto mn = Generale::TrovaMinimoCurva(ArchivioCurve, 0, 360, 1, 1, 1, 1);
  EXPECT_EQ(mn.Y, -4.0f);
  EXPECT_EQ(mn.X, 540.0f); // the last point

  // On a flat curve, both searches stop at the first point, X = 1.5.
  Curva(50, [](int) { return 7.2f; });
  EXPECT_EQ(Generale::TrovaMassimoCurva(ArchivioCurve, 0, 50, 1, 1, 1, 1).X, 1.5f);
  EXPECT_EQ(Generale::TrovaMinimoCurva(ArchivioCurve, 0, 50, 1, 1, 1, 1).X, 1.5f);

  // Every value is negative, peaking at −10 at point 3, so X = 3 × 1.5 = 4.5. The maximum is not
  // floored at 0.
  Curva(5, [](int i) { return -10.0f - static_cast<float>((i - 3) * (i - 3)); });
  auto neg = Generale::TrovaMassimoCurva(ArchivioCurve, 0, 5, 1, 1, 1, 1);
  EXPECT_EQ(neg.Y, -10.0f);
  EXPECT_EQ(neg.X, 4.5f);
}

TEST_F(GraficiStatistiche, MeanDividesByThePointCount) {
  // The sum is divided by NumeroPunti, not by the span summed. Points 1..180 of 2 add up to 360,
  // and 360 / 360 = 1.0. A reversed range (200 to 100) gives 0.
  Curva(360, [](int i) { return i <= 180 ? 2.0f : 4.0f; });
  EXPECT_FLOAT_EQ(Generale::CalcolaMediaCurva(ArchivioCurve, 1, 360, 1, 1, 1, 1), 3.0f);
  EXPECT_FLOAT_EQ(Generale::CalcolaMediaCurva(ArchivioCurve, 1, 180, 1, 1, 1, 1), 1.0f);
  EXPECT_EQ(Generale::CalcolaMediaCurva(ArchivioCurve, 200, 100, 1, 1, 1, 1), 0.0f);
  E(1).NumeroPunti = 0; // no points: a mean of 0, never a division by zero
  EXPECT_EQ(Generale::CalcolaMediaCurva(ArchivioCurve, 1, 0, 1, 1, 1, 1), 0.0f);
}

TEST_F(GraficiStatistiche, Interpolation) {
  // Abscissas 0..360 by 1 over 361 points, Y = 2x + 1; M = 10.
  E(1).NumeroPunti = 361;
  E(1).Canali[1].Arrotondamento = "10";
  for (int i = 1; i <= 361; ++i) {
    V(1, 1, i) = static_cast<float>(i - 1);
    V(1, 4, i) = 2.0f * static_cast<float>(i - 1) + 1.0f;
  }
  int16_t indice = 0;
  // Near the ends, a value that rounds at one decimal onto the first or last abscissa returns that
  // point's Y exactly. 359.96 gives 721 rather than 720.92, and 0.02 gives 1 rather than 1.04.
  EXPECT_EQ(Generale::InterpolaCurva(ArchivioCurve, 359.96f, indice, 1, 1, 1, 1), 721.0f);
  EXPECT_EQ(indice, 361);
  EXPECT_FLOAT_EQ(Generale::InterpolaCurva(ArchivioCurve, 100.0f, indice, 1, 1, 1, 1), 201.0f);
  EXPECT_EQ(indice, 100); // segment k - 1 of the interior point k = 101
  // Inside the curve, 10.25 is interpolated linearly without rounding: 2 × 10.25 + 1 = 21.5.
  EXPECT_FLOAT_EQ(Generale::InterpolaCurva(ArchivioCurve, 10.25f, indice, 1, 1, 1, 1), 21.5f);
  EXPECT_EQ(Generale::InterpolaCurva(ArchivioCurve, 0.02f, indice, 1, 1, 1, 1), 1.0f);
  EXPECT_EQ(indice, 1);
  // Outside 0..360 the result is 0, with the index left at the last point.
  EXPECT_EQ(Generale::InterpolaCurva(ArchivioCurve, 400.0f, indice, 1, 1, 1, 1), 0.0f);
  EXPECT_EQ(indice, 361);
  EXPECT_EQ(Generale::InterpolaCurva(ArchivioCurve, -5.0f, indice, 1, 1, 1, 1), 0.0f);
  EXPECT_EQ(indice, 361);
  // Two points on one abscissa: the first one's Y.
  V(1, 1, 51) = 49.0f;
  V(1, 4, 50) = 500.0f;
  V(1, 4, 51) = 900.0f;
  EXPECT_EQ(Generale::InterpolaCurva(ArchivioCurve, 49.0f, indice, 1, 1, 1, 1), 500.0f);

  // The arguments are x1, y1, x2, y2, x. A zero-width segment returns y1, and (0,0)–(10,100) at
  // 2.5 gives 25.
  EXPECT_EQ(Generale::InterpolaLineare(0, 1, 0, 5, 3), 1.0f);
  EXPECT_EQ(Generale::InterpolaLineare(0, 0, 10, 100, 2.5f), 25.0f);
}

class GraficiCostruttori : public Fixture {
protected:
  // Every builder test starts from slot 1 kinematic tables built from 54, 54 and 110.
  void SetUp() override {
    Fixture::SetUp();
    GraficiProva::Cinematica(1, 54, 54, 110);
  }
};

// Point i holds row i − 1, so the X runs from 0 to 359 and point 181 is row 180. Slot 1 draws in
// colour 0x0000FF.
TEST_F(GraficiCostruttori, KinematicsCurveHas360PointsFromRowZero) {
  GraficoCorrente = GraficoSpostamento;
  GruppoCorrente = GruppoCinematica;
  Generale::CalcolaCurve(nullptr, 1, 1);
  EXPECT_EQ(E(1).NumeroPunti, 360);
  EXPECT_EQ(E(1).NumeroCicli, 0);
  EXPECT_EQ(PuntiGrafico, 360);
  EXPECT_EQ(V(1, 1, 1), 0.0f);
  EXPECT_EQ(V(1, 1, 360), 359.0f);
  EXPECT_EQ(V(1, 4, 1), Generale::SpostamentoPistone[Generale::IndiceProva(0, 1)]);
  EXPECT_EQ(V(1, 9, 181), Generale::VolumeSpazzato[Generale::IndiceProva(180, 1)]);
  EXPECT_NEAR(V(1, 9, 181), 123.67f, 0.01f); // 54 x 54 swept volume at BDC
  EXPECT_EQ(E(1).Colore, 0x0000FF);
  EXPECT_EQ(E(1).Canali[1].Minimo, 0.0f);
  EXPECT_EQ(E(1).Canali[1].Massimo, 359.0f);
  EXPECT_FLOAT_EQ(E(1).Canali[4].Massimo, 54.0f);
  EXPECT_EQ(E(1).Canali[4].Minimo, 0.0f);
}

TEST_F(GraficiCostruttori, PowerCurveCountsAndEmptySweep) {
  GraficoCorrente = GraficoPotenza;
  GruppoCorrente = GruppoPrestazioni;
  // Every simulated speed is a point: N intervals, N + 1 points.
  const std::pair<float, int> casi[] = {{12000, 41}, {12125, 41}, {12375, 43}};
  for (auto [fine, n] : casi) {
    GraficiProva::Prestazioni(
        1, 2000, fine, 250, [](int i) { return 10.0f + i; }, [](int i) { return 1.0f + 0.01f * i; });
    Generale::CalcolaCurve(nullptr, 1, 1);
    EXPECT_EQ(E(1).NumeroPunti, n) << fine;
  }
  // Point i is row i - 1, the same row in every channel: no speed is left out.
  GraficiProva::Prestazioni(
      1, 2000, 12000, 250, [](int i) { return 10.0f + i; }, [](int i) { return 1.0f + i; });
  Generale::CalcolaCurve(nullptr, 1, 1);
  // Channels 2, 4 and 5 all read the same row: point 1 is row 0 at 2000 rpm, and point 41 is row
  // 40, with torque 1 + 40 = 41.
  EXPECT_EQ(V(1, 2, 1), 2000.0f);
  EXPECT_EQ(V(1, 4, 1), 10.0f);
  EXPECT_EQ(V(1, 2, 2), 2250.0f);
  EXPECT_EQ(V(1, 4, 2), 11.0f);
  EXPECT_EQ(V(1, 2, 41), 12000.0f);
  EXPECT_EQ(V(1, 5, 41), 41.0f);
  EXPECT_EQ(E(1).Canali[2].Massimo, 12000.0f);
  EXPECT_EQ(E(1).Canali[2].Minimo, 2000.0f);
  // No usable speed step: an empty curve with mean 0, no fault.
  GraficiProva::Prestazioni(
      2, 2000, 12000, 0, [](int) { return 5.0f; }, [](int) { return 5.0f; });
  Generale::CalcolaCurve(nullptr, 2, 1);
  EXPECT_EQ(E(2).NumeroPunti, 0);
  EXPECT_EQ(E(2).Medie[1][1].Y, 0.0f);
}

TEST_F(GraficiCostruttori, ZoomAndCustomLimits) {
  GraficoCorrente = GraficoVelocita;
  GruppoCorrente = GruppoCinematica;
  Zoom = true;
  ZoomXMin = 20, ZoomXMax = 80, ZoomYMin = -3, ZoomYMax = 7;
  // Zoom limits override every Y channel 4..9, and both X channels: angle and speed.
  Generale::CalcolaCurve(nullptr, 1, 1);
  for (int k = 4; k <= 9; ++k) {
    EXPECT_EQ(E(1).Canali[static_cast<size_t>(k)].Minimo, -3.0f) << k;
    EXPECT_EQ(E(1).Canali[static_cast<size_t>(k)].Massimo, 7.0f) << k;
  }
  EXPECT_EQ(E(1).Canali[1].Minimo, 20.0f);
  EXPECT_EQ(E(1).Canali[2].Massimo, 80.0f);
  Zoom = false;
  // Custom limits are internal (mm): shown in inches they are divided by 25.4.
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::CostruisciTabellaUnita();
  Opzioni.Flag.ScalaPersonalizzata = -1;
  auto& cs = Opzioni.ColoriScale;
  cs.YMinPersonalizzato[1] = 10;
  cs.YMaxPersonalizzato[1] = 50.8f;
  // Without marking slot 1 as set for kinematics, the range would not apply to this graph (see the
  // next test).
  ImpostaGruppoScalaY(Opzioni.Flag, 1, GruppoCinematica); // as the dialog stores it
  Generale::CalcolaCurve(nullptr, 1, 1);
  EXPECT_NEAR(E(1).Canali[4].Minimo, 10 / 25.4f, 1e-6);
  EXPECT_NEAR(E(1).Canali[4].Massimo, 2.0f, 1e-6);
}

// A custom range shares its slot with other graphs' quantities (Y slot 1: the piston
// travel, the power, the first transfer port's area) and one flag with every range: a
// graph takes only a range set for it that runs upward, and scales any other axis on its
// data.
TEST_F(GraficiCostruttori, ACustomRangeAppliesOnlyToWhatItWasSetFor) {
  GraficiProva::Prestazioni(
      1, 6000, 14000, 250, [](int i) { return 7.59f + 0.5f * i - 0.0176f * i * i; }, [](int) { return 1.2f; });
  struct Caso {
    const char* nome;
    int16_t grafico, gruppo; // the graph built
    int16_t impostataPer;    // the group the Y range of slot 1 was set for (0: none)
    float minimo, massimo;
    bool xImpostata; // the range of the graph's X quantity was set
    bool applicata;
  };
  const Caso casi[] = {
      {"travel, set on the travel", GraficoSpostamento, GruppoCinematica, GruppoCinematica, 10, 50.8f, true, true},
      {"power, set on the travel", GraficoPotenza, GruppoPrestazioni, GruppoCinematica, 10, 50.8f, true, false},
      {"power, never set (the builder's defaults)", GraficoPotenza, GruppoPrestazioni, 0, 0, 0, false, false},
      {"power, start at its end", GraficoPotenza, GruppoPrestazioni, GruppoPrestazioni, 7.5f, 7.5f, true, false},
      {"power, start above its end", GraficoPotenza, GruppoPrestazioni, GruppoPrestazioni, 7.59f, 5.881f, true, false},
      {"power, set on the power", GraficoPotenza, GruppoPrestazioni, GruppoPrestazioni, 5, 30, true, true},
      {"transfer 1, set on the power", GraficoAreaTravaso1, GruppoAreeTravasi, GruppoPrestazioni, 5, 30, true, false},
  };
  // Flags and scale are reset for each case, so no range or group mark from an earlier case leaks
  // in.
  for (const Caso& c : casi) {
    Opzioni.Flag = FlagGrafici{};
    Opzioni.Flag.ScalaPersonalizzata = -1;
    auto& cs = Opzioni.ColoriScale;
    cs = ColoriScale{};
    cs.YMinPersonalizzato[1] = c.minimo;
    cs.YMaxPersonalizzato[1] = c.massimo;
    ImpostaGruppoScalaY(Opzioni.Flag, 1, c.impostataPer);
    // Performance graphs use the speed axis, and all others use the angle axis. Their custom X
    // ranges (8000–12000 and 10–100) are set only when xImpostata is true.
    const int q = c.gruppo == GruppoPrestazioni ? AsseRegime : AsseAngolo;
    cs.XMinPersonalizzato[static_cast<size_t>(q)] = q == AsseRegime ? 8000.0f : 10.0f;
    cs.XMaxPersonalizzato[static_cast<size_t>(q)] = q == AsseRegime ? 12000.0f : 100.0f;
    ImpostaScalaX(Opzioni.Flag, q, c.xImpostata);
    GraficoCorrente = c.grafico;
    GruppoCorrente = c.gruppo;
    Generale::CalcolaCurve(nullptr, 1, 1);
    const CanaleCurva& y = E(1).Canali[4];
    const CanaleCurva& x = E(1).Canali[static_cast<size_t>(q)];
    if (c.applicata) {
      EXPECT_EQ(y.Minimo, c.minimo) << c.nome;
      EXPECT_EQ(y.Massimo, c.massimo) << c.nome;
    } else {
      // A range not applied leaves the Y limits at the curve's own extremes, stored in
      // Minimi[1][3] and Massimi[1][3].
      EXPECT_EQ(y.Minimo, E(1).Minimi[1][3].Y) << c.nome << ": scaled on the data";
      EXPECT_EQ(y.Massimo, E(1).Massimi[1][3].Y) << c.nome << ": scaled on the data";
    }
    if (c.xImpostata) {
      EXPECT_EQ(x.Minimo, cs.XMinPersonalizzato[static_cast<size_t>(q)]) << c.nome;
    } else {
      EXPECT_EQ(x.Minimo, q == AsseRegime ? 6000.0f : 0.0f) << c.nome << ": X on the data";
      EXPECT_EQ(x.Massimo, q == AsseRegime ? 14000.0f : 359.0f) << c.nome << ": X on the data";
    }
  }
}

TEST_F(GraficiCostruttori, CustomDefaultsFillOnlyZeroLimits) {
  GraficoCorrente = GraficoSpostamento;
  GruppoCorrente = GruppoCinematica;
  Opzioni.Flag.ScalaPersonalizzata = -1;
  auto& cs = Opzioni.ColoriScale;
  // Building with custom scale on fills each zero limit with a default from the data: X end 360,
  // acceleration rows 1 and 360, and swept volume row 360.
  Generale::CalcolaCurve(nullptr, 1, 1);
  EXPECT_EQ(cs.XMaxPersonalizzato[1], 360.0f);
  EXPECT_EQ(cs.YMinPersonalizzato[3], Generale::AccelerazionePistone[Generale::IndiceProva(1, 1)]);
  EXPECT_EQ(cs.YMaxPersonalizzato[3], Generale::AccelerazionePistone[Generale::IndiceProva(360, 1)]);
  EXPECT_EQ(cs.YMinPersonalizzato[1], 0.0f);
  EXPECT_EQ(cs.YMaxPersonalizzato[6], Generale::VolumeSpazzato[Generale::IndiceProva(360, 1)]);
  const ColoriScale prima = cs;
  // New kinematics with other values; limits already nonzero must keep the first build's defaults.
  GraficiProva::Cinematica(1, 60, 70, 120);
  Generale::CalcolaCurve(nullptr, 1, 1);
  EXPECT_EQ(cs.YMaxPersonalizzato[3], prima.YMaxPersonalizzato[3]);
  EXPECT_EQ(cs.XMaxPersonalizzato[1], prima.XMaxPersonalizzato[1]);
  EXPECT_EQ(cs.YMinPersonalizzato[1], 0.0f);
  // A range the user set keeps the start of 0 that was typed.
  cs.YMinPersonalizzato[4] = 0;
  cs.YMaxPersonalizzato[4] = 5000;
  ImpostaGruppoScalaY(Opzioni.Flag, 4, GruppoCinematica);
  Generale::CalcolaCurve(nullptr, 1, 1);
  EXPECT_EQ(cs.YMinPersonalizzato[4], 0.0f);
}

// The preview builds from its own table, not from slot 1. It has 361 points with X from 0 to 360,
// one cycle, and point 181 is table index 180.
TEST_F(GraficiCostruttori, PreviewAndTableBuilders) {
  ASSERT_TRUE(Calcoli::CalcolaTabelleCinematica(54, 54.5f, 110, 10000, CinematicaAnteprima));
  Generale::CalcolaCurvaAnteprima(nullptr, 1, 1);
  EXPECT_EQ(E(1).NumeroPunti, 361);
  EXPECT_EQ(E(1).NumeroCicli, 1);
  EXPECT_EQ(V(1, 1, 361), 360.0f);
  EXPECT_EQ(V(1, 4, 181), CinematicaAnteprima.Spostamento[180]);
  EXPECT_EQ(E(1).Canali[1].Massimo, 360.0f);
  EXPECT_FLOAT_EQ(E(1).Canali[4].Massimo, 54.5f);

  // The table copy has 360 points and one cycle. X reads 1..360 with unit factor 10, while point 1
  // holds row 0 and point 360 holds row 359 of the swept volume.
  CaricaCurvaTabella(1, 1, 6, 360);
  const DatiCurva& T = Elemento(ArchivioTabella, 1, 1);
  EXPECT_EQ(T.NumeroPunti, 360);
  EXPECT_EQ(T.NumeroCicli, 1);
  EXPECT_EQ(T.Canali[1].Valori[1], 1.0f);
  EXPECT_EQ(T.Canali[1].Valori[360], 360.0f);
  EXPECT_EQ(T.Canali[1].FattoreUnita, 10.0f);
  EXPECT_EQ(T.Canali[9].Valori[1], Generale::VolumeSpazzato[Generale::IndiceProva(0, 1)]);
  EXPECT_EQ(T.Canali[9].Valori[360], Generale::VolumeSpazzato[Generale::IndiceProva(359, 1)]);
  EXPECT_EQ(T.Canali[9].Unita, "[CC]");
}
