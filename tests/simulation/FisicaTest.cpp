// Physics routines of the cycle simulation: pipes, volumes, port flows, helpers.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "FlussoCono.h"
#include "MotoreProva.h"
#include "TestSupport.h"
#include "core/PrestValori.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "simulation/PrestCondotti.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestFlussi.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"
#include "simulation/PrestVolumi.h"

using namespace Prest;

TEST(ValoriTest, MaximaMinimaAndCeiling) {
  EXPECT_EQ(Massimo3(1, 3, 2), 3);
  EXPECT_EQ(Massimo3(5, 3, 7), 7);
  EXPECT_EQ(Massimo2(-1, -2), -1);
  EXPECT_EQ(Minimo3(2, 2, 5), 2);
  EXPECT_EQ(Minimo3(4, 3, 1), 1);
  EXPECT_EQ(Minimo2(-1, 0), -1);
  EXPECT_EQ(ArrotondaEccesso(2.0f), 2);
  EXPECT_EQ(ArrotondaEccesso(2.1f), 3);
  EXPECT_EQ(ArrotondaEccesso(-2.1f), -2);
  // A run sets pi to the 12-digit value of the simulation; both agree to it.
  EXPECT_NEAR(PiGreco, 4.0 * std::atan(1.0), 1e-11);
  EXPECT_DOUBLE_EQ(GradoRadianti, 4.0 * std::atan(1.0) / 180.0);
}

TEST(CondottiTest, NodeCounts) {
  mot.LunghezzaCellaRiferimento = 30.0f;
  struct Case {
    float L, Ta, Tb;
    int n;
  };
  const Case cases[] = {{300, 600, 600, 11},
                        {315, 600, 600, 11},
                        {316, 600, 600, 12},
                        {0, 600, 600, 1},
                        {300, 1200, 300, 21}}; // a hotter reference lengthens the mesh: x = 300 x 2 / 30
  for (const auto& c : cases) {
    int n = 0;
    CalcolaNumeroCelle(mot, n, c.L, c.Ta, c.Tb);
    EXPECT_EQ(n, c.n) << c.L;
  }
}

TEST(CondottiTest, NodeAreasRunLinearly) {
  std::vector<float> A(10), dA(10);
  CalcolaAreeCelle(0.02f, 0.04f, 2, 4, dA, A);
  const float pi = static_cast<float>(PiGreco);
  EXPECT_FLOAT_EQ(A[2], pi * 0.02f * 0.02f / 4);
  EXPECT_FLOAT_EQ(A[3], pi * 0.03f * 0.03f / 4);
  EXPECT_FLOAT_EQ(A[4], pi * 0.04f * 0.04f / 4);
  EXPECT_FLOAT_EQ(dA[2], A[3] - A[2]);
  EXPECT_FLOAT_EQ(dA[3], A[4] - A[3]);
  // A single-node section takes its start diameter instead of dividing by zero.
  CalcolaAreeCelle(0.05f, 0.01f, 6, 6, dA, A);
  EXPECT_FLOAT_EQ(A[6], pi * 0.05f * 0.05f / 4);
}

namespace {

// A straight pipe of n nodes and diameter d, advanced by the time step's scheme.
struct Tubo {
  int n;
  std::vector<float> l, b, A, dA, sorgente, attrito;
  Tubo(int nodi, float d)
      : n(nodi), l(nodi + 1, 1.0f), b(nodi + 1, 1.0f), A(nodi + 1), dA(nodi + 1), sorgente(nodi + 1),
        attrito(nodi + 1) {
    DimensionaCondotti(st, nodi, nodi);
    Aree(d, d);
  }
  void Aree(float d1, float d2, float dx = 0.03f) {
    CalcolaAreeCelle(d1, d2, 1, n, dA, A);
    PreparaCelle(1, n, dx, 1.4f, A, sorgente, attrito);
  }
  // One step at the stability margin; with `storia`, the pipe keeps its earlier states as
  // the program's pipes do (slow characteristics followed back in time).
  void Passo(float dx, float aRef, float margine = 0.9f, StoriaCondotto* storia = nullptr) {
    st.PassoTempo = 1.0f;
    LimitaPassoTempo(st, l, b, n, aRef, dx, 1.4f);
    st.PassoTempo *= margine;
    st.RapportoCourant = CourantCondotto(st, aRef, dx);
    AvanzaCondotto(st, 1, n, 1.4f, l, b, sorgente, attrito, {}, storia);
  }
  // Centroid (in nodes) of the excess of one Riemann variable over 1.
  static double Baricentro(const std::vector<float>& v, int n) {
    double s = 0, sx = 0;
    for (int i = 1; i <= n; ++i) {
      s += v[i] - 1.0;
      sx += (v[i] - 1.0) * i;
    }
    return sx / s;
  }
};

} // namespace

TEST(CondottiTest, PipeAtRestStaysAtRest) {
  st.RegimeCorrente = 6000;
  Tubo t(30, 0.03f);
  // A varying area too: rest is kept whatever the areas.
  t.Aree(0.02f, 0.05f);
  AzzeraCondotto(t.l, t.b, t.n);
  st.PassoTempo = 1.0f;
  LimitaPassoTempo(st, t.l, t.b, t.n, 340.0f, 0.03f, 1.4f);
  EXPECT_FLOAT_EQ(st.PassoTempo, 0.03f / 340.0f) << "a Courant number of 1";
  st.PassoTempo *= 0.9f;
  EXPECT_FLOAT_EQ(CourantCondotto(st, 340.0f, 0.03f), 0.9f);
  for (int s = 0; s < 200; ++s) t.Passo(0.03f, 340.0f);
  for (int i = 1; i <= t.n; ++i) {
    EXPECT_FLOAT_EQ(t.l[i], 1.0f);
    EXPECT_FLOAT_EQ(t.b[i], 1.0f);
  }
}

TEST(CondottiTest, StepSizesFollowTheStabilityLimit) {
  st.RegimeCorrente = 6000;
  std::vector<float> l(5, 1.0f), b(5, 1.0f);
  l[2] = 1.2f; // U = 0.5, A = 1.1: c = 1 / 1.6
  st.PassoTempo = 1.0f;
  LimitaPassoTempo(st, l, b, 4, 500.0f, 0.03f, 1.4f);
  EXPECT_NEAR(st.PassoTempo, 0.03f / 500.0f / 1.6f, 1e-10);
  EXPECT_NEAR(st.PassoAngolo, 6 * 6000 * st.PassoTempo, 1e-6);
  // A second pipe whose cells are crossed faster lowers the step further; a slower one
  // leaves it, and each pipe then advances with its own Courant number.
  const float primo = st.PassoTempo;
  std::vector<float> quiete(5, 1.0f);
  LimitaPassoTempo(st, quiete, quiete, 4, 340.0f, 0.03f, 1.4f);
  EXPECT_FLOAT_EQ(st.PassoTempo, primo);
  LimitaPassoTempo(st, quiete, quiete, 4, 340.0f, 0.01f, 1.4f);
  EXPECT_FLOAT_EQ(st.PassoTempo, 0.01f / 340.0f);
  EXPECT_NEAR(st.PassoAngolo, 6 * 6000 * st.PassoTempo, 1e-6);
  EXPECT_FLOAT_EQ(CourantCondotto(st, 340.0f, 0.01f), 1.0f);
  EXPECT_FLOAT_EQ(CourantCondotto(st, 500.0f, 0.03f), 500.0f * 0.01f / 340.0f / 0.03f);
}

TEST(CondottiTest, PulseTravelsAtTheSpeedOfSound) {
  st.RegimeCorrente = 6000;
  const float aRef = 500.0f, dx = 0.03f;
  Tubo t(100, 0.03f);
  for (int i = 15; i <= 25; ++i) t.l[i] = 1.0f + 0.001f * std::sin(3.14159f * (i - 15) / 10.0f);
  const double x0 = Tubo::Baricentro(t.l, t.n) * dx;
  double tempo = 0;
  for (int s = 0; s < 60; ++s) {
    t.Passo(dx, aRef);
    tempo += st.PassoTempo;
  }
  const double velocita = (Tubo::Baricentro(t.l, t.n) * dx - x0) / tempo;
  // Small-amplitude wave: speed A + U = a_ref (1 + 0.0005 + 0.0025) at the crest, a_ref on average.
  EXPECT_NEAR(velocita / aRef, 1.0, 0.02);
}

TEST(CondottiTest, APulseIsNotSmearedMoreWhenTheStepIsSmaller) {
  // A pressure pulse running 1.25 m down a straight pipe between closed ends, at the
  // program's stability margin and at smaller ones. With the feet in space the straight line
  // between two nodes smears it by dx (1 - C) / 2 per step: a smaller step smears it more.
  // Following the slow characteristics back in time keeps it as sharp at every step.
  st.RegimeCorrente = 6000;
  const float aRef = 500.0f, dx = 0.03f;
  auto corri = [&](float margine, bool nelTempo, double& velocita) {
    Tubo t(60, 0.04f);
    std::fill(t.attrito.begin(), t.attrito.end(), 0.0f);
    for (int i = 10; i <= 20; ++i) t.l[i] = 1.0f + 0.02f * std::sin(3.14159f * (i - 10) / 10.0f);
    const double x0 = Tubo::Baricentro(t.l, t.n) * dx;
    StoriaCondotto storia;
    storia.Dimensiona(t.n);
    double tempo = 0;
    while (tempo < 0.0025) {
      t.Passo(dx, aRef, margine, nelTempo ? &storia : nullptr);
      t.l[1] = t.b[1]; // closed ends
      t.b[t.n] = t.l[t.n];
      tempo += st.PassoTempo;
    }
    velocita = (Tubo::Baricentro(t.l, t.n) * dx - x0) / tempo;
    return *std::max_element(t.l.begin() + 1, t.l.end()) - 1.0f;
  };
  double v = 0;
  const float spazio = corri(0.9f, false, v);
  for (float margine : {0.45f, 0.3f}) {
    const float tempo = corri(margine, true, v);
    // Measured: 0.0159 at 0.9 (every foot in space there), 0.0182 and 0.0188 with the
    // smaller steps, 0.0094 and 0.0085 with every foot in space.
    EXPECT_GT(tempo, 0.98f * spazio) << margine;
    EXPECT_LE(tempo, 0.02f) << margine << ": the pulse grew";
    EXPECT_NEAR(v / aRef, 1.0, 0.02) << margine;
    EXPECT_LT(corri(margine, false, v), 0.7f * spazio) << margine << ": the check would see no smearing";
  }
}

// Mass flux through node i of a homentropic pipe, in units of p_ref a_ref / (R T_ref):
// density A^5, velocity (lambda - beta) / (gamma - 1), times the node's area.
double FlussoNodo(const std::vector<float>& l, const std::vector<float>& b, const std::vector<float>& A, int i) {
  const double a = (l[i] + b[i]) / 2.0;
  return std::pow(a, 5) * (l[i] - b[i]) / 0.4 * A[i];
}

TEST(CondottiTest, SteadyFlowThroughConesKeepsItsMassFlux) {
  TestSupport::UseProgramFolder();
  mot.LunghezzaCellaRiferimento = 30.0f;
  LeggiTabellaEstremi();
  mot.PressioneRiferimento = 100000.0f;
  st.RegimeCorrente = 6000;
  const float aRef = 500.0f;
  // Diverging and converging cones of an expansion chamber at the 30 mm cells, gas driven
  // from a plenum at node 1 into the open air at node n (diffusers gently: a strong
  // pressure ratio chokes their narrow end).
  struct Cono {
    float d1, d2, L, plenum;
  };
  const Cono coni[] = {{0.044f, 0.118f, 0.300f, 1.005f}, {0.040f, 0.095f, 0.300f, 1.01f},
                       {0.118f, 0.060f, 0.300f, 1.05f},  {0.095f, 0.040f, 0.200f, 1.05f},
                       {0.118f, 0.044f, 0.300f, 1.005f}, {0.060f, 0.060f, 0.300f, 1.05f}};
  for (const auto& c : coni) {
    int n = 0;
    CalcolaNumeroCelle(mot, n, c.L * 1000.0f, 600.0f, 600.0f);
    const float dx = c.L / static_cast<float>(n - 1);
    Tubo t(n, c.d1);
    t.Aree(c.d1, c.d2, dx);
    for (int s = 0; s < 20000; ++s) {
      t.Passo(dx, aRef);
      float p = c.plenum * mot.PressioneRiferimento, phi = 1.0f;
      CalcolaEstremoCondotto(mot, t.l[1], t.b[1], p, phi);
      p = mot.PressioneRiferimento;
      phi = 1.0f;
      CalcolaEstremoCondotto(mot, t.b[n], t.l[n], p, phi);
    }
    const double ingresso = FlussoNodo(t.l, t.b, t.A, 1);
    ASSERT_GT(ingresso, 0.0) << c.d1 << " -> " << c.d2;
    for (int i = 2; i <= n; ++i)
      EXPECT_NEAR(FlussoNodo(t.l, t.b, t.A, i) / ingresso, 1.0, 0.03) << c.d1 << " -> " << c.d2 << " node " << i;
  }
}

TEST(CondottiTest, AStrongTaperKeepsItsMassFluxAtTheProgramsMesh) {
  // Short strong cones as an exhaust of their own at the program's 30 mm cells, meshed and
  // stepped as the run does, steady flow from a plenum into the open air. At the reference
  // mesh a 30 mm cell of the 118 -> 22 mm cone spans an area ratio of 4.4: with the area
  // term taken at the feet, the cone let out 1.53 times the gas it took in, its reverse
  // 0.46. Split and sub-stepped with the term still taken at the feet, the converging cones
  // kept their mass at the gentle drive but let out 5 % less than they took in at a plenum
  // of 1.2 (an outlet Mach number of 0.5, ordinary in a tail pipe) and 9 % less at 1.5; with
  // the term integrated over each cell, every node of the converging cones is within 0.4 %
  // of the inlet, of the diffusers within 0.9 % (the bound here is 2 %). A diffuser is
  // driven gently: in steady isentropic flow the narrow inlet of the exhaust's 40 -> 70 and
  // 70 -> 110 mm sections chokes above a plenum of 1.026 and 1.042, that of 36 -> 40 mm
  // above 1.241, that of 22 -> 118 mm above 1.0003, and a choked diffuser carries a shock
  // that the method cannot. The drives here that pass it (1.05, 1.005) check only that the
  // method keeps its mass: its inlet stays well below sonic speed, which the flow would not.
  TestSupport::UseProgramFolder();
  LeggiTabellaEstremi();
  struct Cono {
    float d1, d2, L, prima, dopo; // m, mm: a straight pipe before and after (0: none)
    std::vector<float> plenum;    // times the outside pressure (0: 1.05 converging, 1.005 diverging)
  };
  const std::vector<float> forte = {1.05f, 1.2f, 1.5f};
  const Cono coni[] = {{0.118f, 0.022f, 120, 0, 0, forte}, {0.074f, 0.022f, 120, 0, 0, forte},
                       {0.110f, 0.022f, 240, 0, 0, forte}, {0.118f, 0.022f, 120, 90, 90, forte},
                       {0.022f, 0.118f, 120, 0, 0, {0}},   {0.036f, 0.040f, 100, 0, 0, {1.05f, 1.2f}},
                       {0.040f, 0.070f, 150, 0, 0, {1.05f}}, {0.070f, 0.110f, 180, 0, 0, {1.05f}}};
  for (const auto& c : coni) {
    for (float plenum : c.plenum) {
      const Banco::EsitoCono e = Banco::FlussoCono(c.d1, c.d2, c.L, c.prima, c.dopo, 30.0f, plenum);
      EXPECT_GT(e.ingresso, 0.0) << c.d1 << " -> " << c.d2;
      EXPECT_LT(e.peggiore, 0.02) << c.d1 << " -> " << c.d2 << " over " << c.L << " mm, plenum " << plenum
                                  << ", Mach " << e.mach;
      if (std::fabs(c.d2 - c.d1) > 0.05f) {
        EXPECT_GE(e.regioni, 1) << c.d1 << " -> " << c.d2 << ": no cell split";
      }
    }
  }
  // The cells taken whole at the reference mesh show the fault (a node's flux 25 % off).
  LimiteAreaCella = 0.0f;
  const Banco::EsitoCono intere = Banco::FlussoCono(0.118f, 0.022f, 120, 0, 0, 30.0f);
  LimiteAreaCella = 0.4f;
  EXPECT_GT(intere.peggiore, 0.15) << "the check would see no fault";
}

// The plenum above which a diffuser chokes, worked from isentropic flow: the outlet's
// subsonic Mach number M from A/A* = the area ratio, the plenum (1 + (g - 1) / 2 M^2)^(g / (g - 1)).
TEST(CondottiTest, ADiffuserChokesAboveThePlenumOfASonicInlet) {
  struct Caso {
    double rapporto, gamma, plenum, tolleranza;
  };
  const Caso casi[] = {
      // The exhaust's diffusers to the digits quoted for them at gamma 1.4. An area ratio of
      // exactly 1.74 gives 1.0931; the 1.094 quoted with it belongs to 1.730 .. 1.737.
      {2.0, 1.4, 1.067, 5e-4},
      {2.47, 1.4, 1.042, 5e-4},
      {3.06, 1.4, 1.026, 5e-4},
      {1.74, 1.4, 1.0931, 5e-5},
      {1.736, 1.4, 1.094, 5e-4},
      {std::pow(40.0 / 36.0, 2), 1.4, 1.2410, 5e-5}, // M 0.5640
      {std::pow(118.0 / 22.0, 2), 1.4, 1.000283, 1e-6}, // M 0.02012
      {2.0, 1.3, 1.0636, 5e-5},                         // another gas: M 0.3090
      // Barely widening: sonic at both ends, the critical ratio 1.2^3.5.
      {1.0 + 1e-10, 1.4, 1.892929, 1e-4},
  };
  for (const Caso& c : casi)
    EXPECT_NEAR(Banco::PlenumStrozzamento(c.rapporto, c.gamma), c.plenum, c.tolleranza)
        << "area ratio " << c.rapporto << " gamma " << c.gamma;
  // A straight or converging pipe has no such plenum: its outlet chokes at the pipe end.
  for (double r : {1.0, 0.5, 0.0, std::nan("")}) EXPECT_TRUE(std::isinf(Banco::PlenumStrozzamento(r))) << r;
  // The cone table's rows that printed finite figures unmarked: 70 -> 110 and 40 -> 70 mm at
  // a plenum of 1.2, 36 -> 40 mm at 1.5 (but not at 1.2).
  EXPECT_GT(1.2, Banco::PlenumStrozzamento(std::pow(110.0 / 70.0, 2)));
  EXPECT_GT(1.2, Banco::PlenumStrozzamento(std::pow(70.0 / 40.0, 2)));
  EXPECT_GT(1.5, Banco::PlenumStrozzamento(std::pow(40.0 / 36.0, 2)));
  EXPECT_LT(1.2, Banco::PlenumStrozzamento(std::pow(40.0 / 36.0, 2)));
}

// The area step that stands for the narrow end of a cone its cells cannot follow: from the
// characteristic arriving at each side, the state of each side as the cone's own cells
// would take the gas through it (without loss: the mass and the stagnation enthalpy alike
// on both sides), choked where the narrow side reaches sonic speed; at rest nothing moves,
// and a weak wave is reflected and passed on as by an abrupt change of area.
TEST(CondottiTest, AnAreaStepJoinsItsSidesAsItsConeWould) {
  constexpr double k = 0.2;
  struct Lato {
    double A, U;
  };
  auto stato = [](double l, double b) { return Lato{(l + b) / 2.0, (l - b) / (2.0 * k)}; };
  struct Caso {
    const char* nome;
    float lambdaS, betaD, fS, fD;
    int strozzata;   // 0 subsonic, 1 the narrow side sonic
    bool conEnergia; // the stagnation enthalpy kept too (not where a jet leaves the narrow side sonic)
  };
  const Caso casi[] = {
      {"at rest", 1.0f, 1.0f, 1.0f, 16.0f, 0, true},
      {"out of the narrow side", 1.02f, 1.0f, 1.0f, 16.0f, 0, true},
      {"into the narrow side", 1.0f, 1.02f, 1.0f, 16.0f, 0, true},
      {"out of the narrow side, mirrored", 1.0f, 1.02f, 16.0f, 1.0f, 0, true},
      {"into the narrow side, mirrored", 1.02f, 1.0f, 16.0f, 1.0f, 0, true},
      {"jet choked", 1.3f, 1.0f, 1.0f, 16.0f, 1, false},
      {"jet choked, mirrored", 1.0f, 1.3f, 16.0f, 1.0f, 1, false},
      {"intake choked", 1.0f, 1.5f, 1.0f, 16.0f, 1, true},
      {"intake choked, mirrored", 1.5f, 1.0f, 16.0f, 1.0f, 1, true},
      {"a tail pipe of 0.05 mm under a belly of 110 mm", 1.0f, 1.5f, 1.0f, 4.84e6f, 1, true},
      {"a header of 0.5 mm opening into 500 mm", 1.25f, 1.0f, 1.0f, 1e6f, 1, false},
  };
  for (const Caso& c : casi) {
    float lambdaS = c.lambdaS, betaS = 0, lambdaD = 0, betaD = c.betaD;
    RisolviGradino(lambdaS, betaS, lambdaD, betaD, c.fS, c.fD);
    // Only a narrow side the gas enters sonic has its arriving characteristic replaced.
    if (!(c.strozzata && c.conEnergia)) {
      EXPECT_EQ(lambdaS, c.lambdaS) << c.nome;
      EXPECT_EQ(betaD, c.betaD) << c.nome;
    }
    const Lato s = stato(lambdaS, betaS), d = stato(lambdaD, betaD);
    // (The outgoing values are single precision: a side's velocity is known to about 1e-6,
    // which on the wide side of a huge step is more than the whole flow.)
    const double massaS = c.fS * std::pow(s.A, 5) * s.U, massaD = c.fD * std::pow(d.A, 5) * d.U;
    EXPECT_NEAR(massaS, massaD, 1e-4 * std::fabs(massaS) + 1e-6 * std::max(c.fS, c.fD)) << c.nome;
    if (c.conEnergia) {
      EXPECT_NEAR(s.A * s.A + k * s.U * s.U, d.A * d.A + k * d.U * d.U, 1e-5) << c.nome;
    }
    const Lato stretta = c.fS < c.fD ? s : d;
    const double mach = std::fabs(stretta.U) / stretta.A;
    if (c.strozzata) {
      EXPECT_NEAR(mach, 1.0, 1e-5) << c.nome;
    } else {
      EXPECT_LT(mach, 1.0) << c.nome;
    }
    if (c.lambdaS == c.betaD) {
      EXPECT_FLOAT_EQ(betaS, 1.0f) << c.nome;
      EXPECT_FLOAT_EQ(lambdaD, 1.0f) << c.nome;
    }
  }
  // Gas driven into or out of the narrow side across every area ratio the pages make (a
  // header barely narrower than the cone after its step, a narrow header under a wide belly,
  // a tail of 0.05 mm under 500 mm), up to twice the
  // reference sound speed (some 36 times the pressure): at most sonic there, the mass alike,
  // and the stagnation enthalpy too but where a sonic jet leaves the narrow side. (Newton's
  // method from the state of equal pressures left the wide side's root for one of no gas.)
  for (double rapporto : {1.12, 1.4, 16.0, 1e2, 1e4, 1e6, 1e8})
    for (float spinta : {1.2f, 1.5f, 2.0f})
      for (bool entra : {true, false})
        for (bool stretta : {true, false}) {
          // The narrow side left (stretta) or right; the gas from the right (entra, with the
          // narrow side left) or from the left.
          const float fS = stretta ? 1.0f : float(rapporto), fD = stretta ? float(rapporto) : 1.0f;
          const bool daDestra = entra == stretta;
          float lambdaS = daDestra ? 1.0f : spinta, betaS = 0, lambdaD = 0, betaD = daDestra ? spinta : 1.0f;
          const std::string nome = std::string(entra ? "into" : "out of") + " the narrow side, " +
                                   (stretta ? "left" : "right") + ", ratio " + std::to_string(rapporto) + ", drive " +
                                   std::to_string(spinta);
          ASSERT_NO_THROW(RisolviGradino(lambdaS, betaS, lambdaD, betaD, fS, fD)) << nome;
          const Lato s = stato(lambdaS, betaS), d = stato(lambdaD, betaD);
          const Lato n = stretta ? s : d, w = stretta ? d : s;
          const double mach = std::fabs(n.U) / n.A;
          EXPECT_LE(mach, 1.0 + 1e-4) << nome;
          const double machLarga = std::fabs(w.U) / w.A;
          EXPECT_LE(machLarga, 1.0 + 1e-4) << nome << ": the wide side past sonic speed";
          // Out of the narrow side, a jet the wide side cannot take even sonic (a small step
          // under a strong drive) gives it what it can, sonic; any other keeps the mass.
          const double massaS = fS * std::pow(s.A, 5) * s.U, massaD = fD * std::pow(d.A, 5) * d.U;
          if (entra || machLarga < 1.0 - 1e-4) {
            // (the wide side's velocity known to about 1e-6 in single precision)
            EXPECT_NEAR(massaS, massaD, 1e-4 * std::fabs(massaS) + 1e-6 * std::max(fS, fD) * std::pow(w.A, 5)) << nome;
          } else {
            EXPECT_GT(std::fabs(stretta ? massaS : massaD), std::fabs(stretta ? massaD : massaS)) << nome;
          }
          if (entra || mach < 1.0 - 1e-4) {
            EXPECT_NEAR(n.A * n.A + k * n.U * n.U, w.A * w.A + k * w.U * w.U, 1e-5) << nome;
          }
        }
  // A weak wave from either side: reflected by (F1 - F2) / (F1 + F2) of its strength,
  // passed on by 2 F1 / (F1 + F2), F1 the side it comes from.
  const float e = 1e-4f;
  for (float f1 : {1.0f, 16.0f}) {
    const float f2 = 17.0f - f1;
    float arrivata = 1.0f + e, riflessa = 0, passata = 0, ferma = 1.0f;
    RisolviGradino(arrivata, riflessa, passata, ferma, f1, f2);
    EXPECT_NEAR((riflessa - 1.0f) / e, (f1 - f2) / (f1 + f2), 2e-3) << f1;
    EXPECT_NEAR((passata - 1.0f) / e, 2.0f * f1 / (f1 + f2), 2e-3) << f1;
  }
  float uno = 1.0f, b = 0, l = 0, altro = 1.0f, meno = -3.0f, menoAltro = -3.0f;
  EXPECT_THROW(RisolviGradino(uno, b, l, altro, 0.0f, 1.0f), ErroreSimulazione);
  EXPECT_THROW(RisolviGradino(meno, b, l, menoAltro, 1.0f, 2.0f), ErroreSimulazione);
}

// Steady flow from a plenum through cones too strong for their cells at the program's mesh,
// meshed and stepped as the run does: each ends or starts in an area step, and every node
// of the pipe, the step's two too, carries the inlet's mass flux.
TEST(CondottiTest, ConesTooStrongForTheirCellsKeepTheirMassFluxAcrossTheirStep) {
  TestSupport::UseProgramFolder();
  LeggiTabellaEstremi();
  struct Cono {
    float d1, d2, L, prima, dopo, plenum;
  };
  // The cones with straight pipes on both sides have their step inside the pipe; without a
  // pipe before a widening cone the step is the port end's restriction, without one after a
  // narrowing cone the outlet's.
  const Cono coni[] = {{0.110f, 0.022f, 30, 90, 90, 1.2f},
                       {0.110f, 0.022f, 30, 90, 90, 1.5f},
                       {0.009f, 0.100f, 16, 90, 90, 1.005f},
                       {0.009f, 0.100f, 16, 0, 90, 1.005f},
                       {0.110f, 0.012f, 60, 0, 0, 1.5f}};
  for (const Cono& c : coni) {
    const Motore m = Banco::ScaricoSolo(c.d1, c.d2, c.L, c.prima, c.dopo, 30.0f);
    const auto s = std::make_unique<Stato>();
    Banco::PreparaScaricoSolo(m, *s);
    const bool ingresso = c.d1 < c.d2 && c.prima == 0, uscita = c.d1 > c.d2 && c.dopo == 0;
    EXPECT_EQ(s->NumeroGradiniScarico, ingresso || uscita ? 0 : 1) << c.d1 << " -> " << c.d2;
    EXPECT_EQ(s->RapportoIngressoScarico < 1.0f, ingresso) << c.d1 << " -> " << c.d2 << ": the step at the port";
    EXPECT_EQ(s->RapportoUscitaScarico < 1.0f, uscita) << c.d1 << " -> " << c.d2 << ": the step at the outlet";
    const Banco::EsitoCono e = Banco::FlussoCono(c.d1, c.d2, c.L, c.prima, c.dopo, 30.0f, c.plenum);
    EXPECT_GT(e.ingresso, 0.0) << c.d1 << " -> " << c.d2;
    EXPECT_LT(e.peggiore, 0.02) << c.d1 << " -> " << c.d2 << " over " << c.L << " mm, plenum " << c.plenum;
  }
  // A belly closed by a tail pipe of 0.05 mm, its gas driven hard into the tail through the
  // step: sonic where it enters, the tail's wall friction (six times what slows a flow to
  // rest within a step, at 30 mm cells) taken at what a step can follow. The flow stays a
  // flow: every node finite, none past sonic speed.
  for (float plenum : {1.2f, 1.5f, 2.0f}) {
    Banco::EsitoCono e{};
    EXPECT_NO_THROW(e = Banco::FlussoCono(0.110f, 0.00005f, 30, 90, 220, 30.0f, plenum)) << plenum;
    EXPECT_TRUE(std::isfinite(e.mach) && e.mach <= 1.0 + 1e-3) << plenum << ": Mach " << e.mach;
  }
}

TEST(CondottiTest, AClosedChamberKeepsItsGasThroughStrongWaves) {
  st.RegimeCorrente = 6000;
  // An expansion chamber's belly and tail cone (110 -> 22 mm) closed at both ends, with a
  // strong pressure pulse bouncing in it: the characteristics alone gain or lose gas; with
  // the content kept, what it holds after 3,000 steps is what it held at the start.
  const float dx = 0.03f, aRef = 500.0f;
  auto corri = [&](bool conserva) {
    Tubo t(12, 0.11f);
    t.Aree(0.11f, 0.022f, dx);
    for (int i = 2; i <= 5; ++i) t.l[i] = t.b[i] = 1.06f; // about 1.5 bar in the belly
    st.PassoTempo = 1.0f;
    double contenuto = ContenutoCondotto(t.l, t.b, t.A, t.n, dx);
    const double inizio = contenuto;
    for (int s = 0; s < 3000; ++s) {
      t.Passo(dx, aRef);
      t.l[1] = t.b[1]; // closed ends reflect without a flow
      t.b[t.n] = t.l[t.n];
      if (conserva) ConservaMassaCondotto(st, t.l, t.b, t.A, t.n, dx, aRef, contenuto);
    }
    return ContenutoCondotto(t.l, t.b, t.A, t.n, dx) / inizio;
  };
  const double senza = corri(false), con = corri(true);
  // Measured: the characteristics alone end with 1.37 times the gas.
  EXPECT_GT(std::fabs(senza - 1.0), 0.05) << "the characteristics alone keep the gas: the check would see nothing";
  EXPECT_NEAR(con, 1.0, 1e-5);
}

// A pipe whose ends let out within a step more gas than it holds: its nodes no longer follow
// its gas, and the point is computed again (counting again from the nodes made gas).
TEST(CondottiTest, APipeWhoseEndsLetOutMoreThanItHoldsIsANumericalFault) {
  st.RegimeCorrente = 6000;
  const float dx = 0.03f, aRef = 350.0f;
  Tubo t(3, 0.03f);
  double contenuto = ContenutoCondotto(t.l, t.b, t.A, t.n, dx);
  // Gas rushing out of node 1 (towards lower nodes) for a step of a tenth of a second.
  t.l[1] = 0.8f;
  t.b[1] = 1.2f;
  st.PassoTempo = 0.1f;
  std::string causa = "no fault";
  try {
    ConservaMassaCondotto(st, t.l, t.b, t.A, t.n, dx, aRef, contenuto);
  } catch (const ErroreNumerico& e) {
    causa = e.what();
  }
  EXPECT_EQ(causa, CausaCondottoScoperto);
}

TEST(CondottiTest, ClosedEndReflectsCompressionOpenEndRarefaction) {
  TestSupport::UseProgramFolder();
  LeggiTabellaEstremi();
  mot.PressioneRiferimento = 100000.0f;
  st.RegimeCorrente = 6000;
  const float aRef = 500.0f, dx = 0.03f;
  for (bool aperto : {false, true}) {
    Tubo t(40, 0.03f);
    for (int i = 20; i <= 30; ++i) t.l[i] = 1.0f + 0.02f * std::sin(3.14159f * (i - 20) / 10.0f);
    float minimo = 1.0f, massimo = 1.0f;
    for (int s = 0; s < 40; ++s) {
      t.Passo(dx, aRef);
      t.l[1] = t.b[1]; // port end closed
      float p = mot.PressioneRiferimento, phi = aperto ? 0.9f : 0.0f;
      CalcolaEstremoCondotto(mot, t.b[t.n], t.l[t.n], p, phi);
      for (int i = 1; i <= t.n; ++i) {
        minimo = std::min(minimo, t.b[i]);
        massimo = std::max(massimo, t.b[i]);
      }
    }
    if (aperto) {
      EXPECT_LT(minimo, 0.99f) << "open end returns a rarefaction";
      EXPECT_LT(massimo, 1.001f);
    } else {
      EXPECT_GT(massimo, 1.015f) << "closed end returns a compression";
      EXPECT_GT(minimo, 0.999f);
    }
  }
}

TEST(CondottiTest, ShockCorrection) {
  // Subsonic nodes are left alone; a supersonic node gets the subsonic state behind a
  // normal shock with its flow direction kept.
  std::vector<float> l = {0, 1.2f, 1.6f, 0.4f}, b = {0, 1.0f, 0.4f, 1.6f};
  CorreggiUrto(l, b, 1, 3, 1.4f);
  EXPECT_FLOAT_EQ(l[1], 1.2f);
  EXPECT_FLOAT_EQ(b[1], 1.0f);
  // Node 2: A = 1, U = 3, M = 3 -> behind the shock M2 = 0.4752, static temperature ratio 2.679.
  const float A2 = (l[2] + b[2]) / 2, U2 = (l[2] - b[2]) / 0.4f;
  EXPECT_NEAR(U2 / A2, 0.4752, 1e-3);
  EXPECT_NEAR(A2 * A2, std::pow(10.333, 0.4 / 1.4), 1e-3); // isentropic factor of the pressure ratio
  EXPECT_NEAR(l[3], b[2], 1e-6);                           // mirrored node: same state, flow the other way
  EXPECT_NEAR(b[3], l[2], 1e-6);
  // M exactly 1 is corrected but stays put.
  std::vector<float> l1 = {0, 1.2f}, b1 = {0, 0.8f};
  CorreggiUrto(l1, b1, 1, 1, 1.4f);
  EXPECT_NEAR(l1[1], 1.2f, 1e-5);
  EXPECT_NEAR(b1[1], 0.8f, 1e-5);
}

namespace {
void CombustioneDiProva() {
  mot.RendimentoCombustione = 1.0f;
  mot.PotereCalorifico = 1000.0; // kJ/kg
  mot.RapportoAriaBenzina = 1.0f;
  st.RendimentoLavaggio = 1.0f;
  st.ErogazioneTravasi = 1.0f; // 1 kg delivered: far more than the charge
  mot.MassaRiferimento = 1.0f;
  mot.DurataCombustione = 50.0f;
  mot.AnticipoAccensione = 20.0f; // theta_s 340, theta_e 390
  st.ChiusuraScarico = 266.0f;
  mot.Gamma = 1.4f;
  mot.CostanteGas = 287.0f;
  mot.EsponentePolitropico = {1.25f, 1.35f};
  st.AzzeraCombustione = 1;
}
} // namespace

TEST(VolumiTest, ClosedCylinderHeatRelease) {
  CombustioneDiProva();
  float m = 0.001f; // Q = 1 x 1000 kJ/kg x 1000 x 0.001 kg / 1 = 1000 J
  float p1 = 1e6f, p2 = 0, T1 = 0, T2 = 0, V1 = 1e-4f, V2 = 1e-4f, W = 0;
  st.AngoloCiclo = 266.0f;
  st.PassoAngolo = 1.0f;
  CalcolaCilindroChiuso(mot, st, p1, p2, T1, T2, V1, V2, m, W);
  EXPECT_FLOAT_EQ(st.CaloreCiclo, 1000.0f);
  EXPECT_NEAR(st.RilascioMassimo, 51.43f, 0.005f);
  EXPECT_EQ(st.AzzeraCombustione, 0);
  EXPECT_FLOAT_EQ(T2, p2 * V2 / (287.0f * m));
  struct Case {
    float theta, q;
  };
  const Case cases[] = {{340 + 50.0f / 3, 36000.0f / 700}, {390 - 50.0f / 3, 36000.0f / 700 / 6}};
  for (const auto& c : cases) {
    st.AngoloCiclo = c.theta;
    CalcolaCilindroChiuso(mot, st, p1, p2, T1, T2, V1, V2, m, W);
    EXPECT_NEAR(st.RilascioCalore, c.q, 0.01f) << c.theta;
  }
  // No heat exactly at the start or end of combustion (constant volume: p unchanged).
  for (float theta : {340.0f, 390.0f}) {
    st.AngoloCiclo = theta;
    const float prima = p1;
    CalcolaCilindroChiuso(mot, st, p1, p2, T1, T2, V1, V2, m, W);
    EXPECT_FLOAT_EQ(p2, prima) << theta;
    EXPECT_EQ(W, 0.0f);
  }
}

TEST(VolumiTest, TrappedFreshChargeIsAtMostTheDeliveredMass) {
  // Exhaust gas pushed back into the cylinder is no fresh charge: a cycle burns at most
  // what the ports delivered since TDC (and nothing when more went back than came in).
  struct Case {
    float erogata, calore;
  };
  const Case cases[] = {{0.002f, 1000.0f}, {0.0006f, 600.0f}, {-0.0001f, 0.0f}};
  for (const auto& c : cases) {
    CombustioneDiProva();
    st.ErogazioneTravasi = c.erogata / 0.0002f;
    mot.MassaRiferimento = 0.0002f;
    float m = 0.001f, p1 = 1e6f, p2 = 0, T1 = 0, T2 = 0, V1 = 1e-4f, V2 = 1e-4f, W = 0;
    st.AngoloCiclo = 266.0f;
    st.PassoAngolo = 1.0f;
    CalcolaCilindroChiuso(mot, st, p1, p2, T1, T2, V1, V2, m, W);
    EXPECT_NEAR(st.CaloreCiclo, c.calore, 0.01f) << c.erogata;
  }
}

TEST(VolumiTest, ReleasedHeatSumsToQAsTheStepShrinks) {
  double errorePrecedente = 1e9;
  for (float passo : {2.0f, 0.5f, 0.1f}) {
    CombustioneDiProva();
    float m = 0.001f, p1 = 1e6f, p2 = 0, T1 = 0, T2 = 0, V1 = 1e-4f, V2 = 1e-4f, W = 0;
    st.PassoAngolo = passo;
    double calore = 0;
    for (st.AngoloCiclo = 266.0f; st.AngoloCiclo < 400.0f; st.AngoloCiclo += passo) {
      const float prima = p1;
      CalcolaCilindroChiuso(mot, st, p1, p2, T1, T2, V1, V2, m, W);
      calore += (p2 - prima) * V2 / 0.4;
    }
    const double errore = std::fabs(calore - 1000.0);
    EXPECT_LT(errore, errorePrecedente) << passo;
    errorePrecedente = errore;
  }
  EXPECT_LT(errorePrecedente, 5.0);
}

TEST(VolumiTest, PolytropicExponents) {
  CombustioneDiProva();
  st.RendimentoLavaggio = 0.0f; // no fresh charge, no heat
  for (auto [theta, n] : {std::pair{360.0f, 1.25}, std::pair{361.0f, 1.35}, std::pair{300.0f, 1.25}}) {
    float m = 0.001f, p1 = 1e5f, p2 = 0, T1 = 0, T2 = 0, V1 = 2e-4f, V2 = 2e-4f, W = 0;
    st.AngoloCiclo = 266.0f; // the cycle's charge set-up, at constant volume
    CalcolaCilindroChiuso(mot, st, p1, p2, T1, T2, V1, V2, m, W);
    V2 = 1e-4f;
    st.AngoloCiclo = theta;
    CalcolaCilindroChiuso(mot, st, p1, p2, T1, T2, V1, V2, m, W);
    EXPECT_NEAR(p2, 1e5 * std::pow(2.0, n), 1.0) << theta;
    EXPECT_NEAR(W, (1e5f + p2) * (-1e-4f) / 2, 1e-3);
    EXPECT_FLOAT_EQ(p1, p2);
    EXPECT_FLOAT_EQ(V1, 1e-4f);
  }
}

TEST(VolumiTest, OpenVolumeBalances) {
  mot.CostanteGas = 287.0f;
  st.PassoTempo = 1e-5f;
  // No flow and a fixed volume: T and m are kept, p = R m T / V, no work.
  float p1 = 123456.0f, p2 = 0, T1 = 400.0f, T2 = 0, V1 = 3e-4f, V2 = 3e-4f, m1 = 3e-4f, m2 = 0;
  float zero = 0, h = 0, W = 1;
  CalcolaVolumeAperto(mot, st, p1, p2, T1, T2, V1, V2, m1, m2, zero, zero, h, h, W);
  EXPECT_NEAR(T2, 400.0f, 1e-3);
  EXPECT_FLOAT_EQ(m2, 3e-4f);
  EXPECT_NEAR(p2, 287.0f * 3e-4f * 400.0f / 3e-4f, 0.05f);
  EXPECT_EQ(W, 0.0f);
  // A negative outflow brings mass in, with its energy at hOut.
  float mOut = -2.0f, hOut = CalorSpecificoVolume(400.0f) * 400.0f, mIn = 0, hIn = 0;
  const float mPrima = m1;
  CalcolaVolumeAperto(mot, st, p1, p2, T1, T2, V1, V2, m1, m2, mIn, mOut, hIn, hOut, W);
  EXPECT_FLOAT_EQ(m2, mPrima + 2.0f * 1e-5f);
  EXPECT_GT(p2, 287.0f * mPrima * 400.0f / 3e-4f);
  EXPECT_FLOAT_EQ(m1, m2);
  // Expansion with no flow cools the gas and does positive work.
  float V3 = 3.3e-4f, Tprima = T1;
  CalcolaVolumeAperto(mot, st, p1, p2, T1, T2, V1, V3, m1, m2, zero, zero, h, h, W);
  EXPECT_LT(T2, Tprima);
  EXPECT_GT(W, 0.0f);
}

TEST(FlussiTest, PipeEndFlows) {
  mot.PressioneRiferimento = 100000.0f;
  mot.CostanteGas = 287.0f;
  float h, u, m, rho;
  CalcolaFlussoLuce(mot, 1.0f, 1.0f, 1e-3f, 500.0f, h, u, m, rho, 0.75f);
  EXPECT_EQ(u, 0.0f);
  EXPECT_EQ(m, 0.0f);
  EXPECT_NEAR(rho, 100000.0f / (287.0f * 500.0f), 1e-5);
  EXPECT_NEAR(h, 481.17 * std::pow(500.0, 0.125) * 500.0, 0.5);
  CalcolaFlussoAspirazione(mot, 1.0f, 1.0f, 1e-3f, 300.0f, h, u, m, rho, 0.9f);
  EXPECT_NEAR(h, 481.17 * std::pow(300.0, 0.125) * 300.0, 0.5);
  EXPECT_EQ(m, 0.0f);
  // Flow follows the sign of r1 - r2 and scales with Cd and area.
  float m2;
  CalcolaFlussoLuce(mot, 1.02f, 0.98f, 1e-3f, 500.0f, h, u, m, rho, 0.75f);
  EXPECT_GT(u, 0.0f);
  EXPECT_NEAR(m, u * 0.75f * 1e-3f * rho, 1e-7);
  CalcolaFlussoLuce(mot, 0.98f, 1.02f, 2e-3f, 500.0f, h, u, m2, rho, 0.75f);
  EXPECT_NEAR(m2, -2 * m, 1e-6);
  EXPECT_NEAR(GammaGas(300.0f), 1.7847 / std::pow(300.0, 0.0417), 1e-6);
}

TEST(FlussiTest, PortAreaRatios) {
  mot.ProvaSimulata = 1;
  std::vector<float> aree(LUCI::PassiAreaLuci * LUCI::GruppiAreaLuci, 0.0f);
  mot.NumeroLuciGruppo = {};
  for (int s = 0; s <= 1440; ++s) {
    aree[LUCI::IndiceAreaLuci(1, s)] = 2.0f * s; // exhaust grows with the step
    aree[LUCI::IndiceAreaLuci(2, s)] = 1.0f * s;
    aree[LUCI::IndiceAreaLuci(3, s)] = -100.0f; // mirrored half: the absolute value counts
    aree[LUCI::IndiceAreaLuci(7, s)] = static_cast<float>(s);
  }
  mot.AngoloCondottoScarico = 0.0f;
  mot.AngoloTravaso1 = 60.0f;
  mot.RapportoLarghezzaTravaso1 = 0.5f;
  mot.AngoloCondottoAspirazione = 0.0f;
  st.AperturaScarico = 100.0f; // step 400
  st.IndiceAngolo = 600.0f;
  float phi = -1;
  CalcolaAreaLuci(mot, st, aree, "SCAR", 1e-3f, phi, 0.8f);
  EXPECT_NEAR(phi, (1200 - 800) / 1e6 * 0.8 / 1e-3, 1e-6); // area open past the opening angle only
  mot.NumeroLuciGruppo[2] = 1;
  CalcolaAreaLuci(mot, st, aree, "SCAR", 1e-3f, phi, 0.8f);
  EXPECT_NEAR(phi, (400 + 200) / 1e6 * 0.8 / 1e-3, 1e-6);
  st.IndiceAngolo = 400.0f;
  CalcolaAreaLuci(mot, st, aree, "SCAR", 1e-3f, phi, 0.8f);
  EXPECT_EQ(phi, 0.0f);
  CalcolaAreaLuci(mot, st, aree, "TRAV", 1e-4f, phi, 0.8f);
  EXPECT_NEAR(phi, 100 / 1e6 * 0.5 * 0.5 * 0.8 / 1e-4, 1e-5);
  CalcolaAreaLuci(mot, st, aree, "XYZ", 1e-4f, phi, 0.8f);
  EXPECT_EQ(phi, 0.0f);
  CalcolaAreaLuci(mot, st, aree, "ASP", 1e-4f, phi, 1.0f);
  EXPECT_EQ(phi, 0.0f); // intake group absent
  mot.NumeroLuciGruppo[7] = 1;
  mot.ConfigValvolaRotante = 1;
  mot.AperturaValvolaRotante = 100.0f;
  mot.AnticipoValvolaRotante = 100.0f; // same timing: e = i
  CalcolaAreaLuci(mot, st, aree, "ASP", 1e-4f, phi, 1.0f);
  EXPECT_NEAR(phi, 400 / 1e6 / 1e-4, 1e-5);
  mot.AnticipoValvolaRotante = 0.0f; // e = 400 - 400 = 0
  CalcolaAreaLuci(mot, st, aree, "ASP", 1e-4f, phi, 1.0f);
  EXPECT_EQ(phi, 0.0f);
  mot.AnticipoValvolaRotante = -10.0f; // e = -40 wraps to 1400
  CalcolaAreaLuci(mot, st, aree, "ASP", 1e-4f, phi, 1.0f);
  EXPECT_NEAR(phi, 1400 / 1e6 / 1e-4, 1e-4);
  mot.ConfigValvolaRotante = 0;
  mot.NumeroLuciGruppo = {};
}
