// The whole simulation run: set-up, time step, stop rule, sweep, curves and run control.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CurveRiferimento.h"
#include "MotoreProva.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "simulation/PrestCondotti.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestTabella.h"

using namespace Prest;

namespace {

constexpr float Segno = -999.0f; // marks curve points a run must not touch

void SegnaCurve() {
  for (int i = 0; i <= 1440; ++i) {
    Generale::RegimePrestazioni[Generale::IndiceProva(i, 1)] = Segno;
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)] = Segno;
    Generale::CoppiaPrestazioni[Generale::IndiceProva(i, 1)] = Segno;
  }
}

float Regime(int i) { return Generale::RegimePrestazioni[Generale::IndiceProva(i, 1)]; }
float Potenza(int i) { return Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)]; }

// Sweeps test 1 as it stands, its port figures measured, headless on `stato`: the message
// the run showed, empty when none.
std::string SweepProva(Stato& stato) {
  LUCI::RicaricaProve();
  StatoSimulazione = 2;
  Interrompi = 0;
  PassoSingolo = 0;
  TestSupport::ScriptedMessages msg;
  EseguiSimulazione(nullptr, stato);
  return msg.Shown().empty() ? std::string() : msg.Shown().front().prompt;
}

class SimulazioneTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::UseProgramFolder();
    LOADTXT2::MsgBox.assign(40, "");
    LOADTXT2::MsgBox[27] = "Error";
    LOADTXT2::MsgBox[28] = "in the run.";
    LOADTXT2::Unita.assign(5, "");
    LOADTXT2::Unita[1] = "rpm";
  }
  void TearDown() override { Platform::SetYieldHandler(nullptr); }
};

} // namespace

TEST_F(SimulazioneTest, SweepGivesPlausibleDeterministicCurves) {
  MotoreProva::Imposta(8000, 12000, 1000);
  SegnaCurve();
  EseguiSimulazione(nullptr, st);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  std::vector<float> prima;
  for (int i = 0; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(Regime(i), 8000.0f + 1000.0f * i);
    // A 125 cm3 piston-port engine: between 5 and 60 CV over its range.
    EXPECT_GT(Potenza(i), 5.0f) << i;
    EXPECT_LT(Potenza(i), 60.0f) << i;
    prima.push_back(Potenza(i));
  }
  EXPECT_EQ(Regime(5), Segno);
  EseguiSimulazione(nullptr, st);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(Potenza(i), prima[i]) << "two runs give identical curves";
}

TEST_F(SimulazioneTest, SpeedPointsAndCurvePoints) {
  struct Case {
    float finale;
    int punti;
    int curve;
    float ultimo;
  };
  const Case cases[] = {{12000, 35, 34, 11900}, {12100, 35, 35, 12100}};
  for (const auto& c : cases) {
    MotoreProva::Imposta(2000, c.finale, 300);
    SegnaCurve();
    EseguiSimulazione(nullptr, st);
    EXPECT_GT(st.PotenzaRegime[c.punti], 0.0f) << c.finale;
    EXPECT_EQ(st.PotenzaRegime[c.punti + 1], 0.0f) << c.finale << ": no point past the last";
    EXPECT_EQ(st.UltimoPuntoCalcolato, c.punti) << c.finale;
    EXPECT_FLOAT_EQ(Regime(c.curve - 1), c.ultimo);
    EXPECT_EQ(Regime(c.curve), Segno);
    EXPECT_FLOAT_EQ(Regime(0), 2000.0f);
  }
}

namespace {

// Cycle powers 2..C for the rule tests: `n` cycles from a generator of the cycle number.
template <class F> std::vector<float> Serie(int n, F f) {
  std::vector<float> v;
  for (int c = 2; c < 2 + n; ++c) v.push_back(static_cast<float>(f(c)));
  return v;
}

// The cycles the reed-valve reference engine gave at 7,000 rpm while a petal could stay
// held on its seat for a whole opening: a dozen cycles that hold still, then every third to
// sixth cycle loses a third to half of its power.
const std::vector<float> LamelleSettemila = {
    5.921f, 6.745f, 6.686f, 6.658f, 6.656f, 6.595f, 6.617f, 6.592f, 6.555f, 6.569f, 6.569f, 6.564f, 6.526f,
    6.739f, 2.817f, 6.929f, 6.471f, 6.819f, 3.550f, 6.947f, 6.639f, 3.666f, 6.913f, 6.656f, 3.627f, 6.899f,
    6.655f, 3.707f, 6.875f, 6.481f, 6.721f, 4.596f, 6.827f, 5.618f, 6.712f, 6.486f, 6.735f, 3.032f, 6.931f};

} // namespace

TEST_F(SimulazioneTest, StopRule) {
  struct Case {
    const char* nome;
    std::vector<float> potenze; // cycles 2..C
    int16_t stop;               // the first cycle the rule stops at
  };
  // A point stops when the means of its last three groups of four cycles lie within 0.4 % of
  // one another and all twelve cycles within 2 % of their mean, or at the cycle limit.
  const Case cases[] = {
      {"steady from the start", Serie(39, [](int) { return 20.6; }), 13},
      {"a start, then steady", Serie(39, [](int c) { return c < 5 ? 15.0 : 20.6; }), 16},
      {"wandering by 1.6 %", Serie(39, [](int c) { return 20.6 + 0.16 * std::sin(2.3 * c); }), 14},
      {"wandering by 2.4 %", Serie(39, [](int c) { return 20.6 + 0.25 * std::sin(2.3 * c); }), 40},
      // A falling power (a kart engine: 4.95 to 4.72 kW over 40 cycles) and a climbing one
      // are not settled, however close their cycles lie.
      {"falling by 0.12 % a cycle", Serie(39, [](int c) { return 4.95 - 0.0059 * c; }), 40},
      {"climbing by 0.06 % a cycle", Serie(39, [](int c) { return 20.0 + 0.012 * c; }), 40},
      {"falling, then level", Serie(39, [](int c) { return 20.0 + 0.1 * std::max(0, 20 - c); }), 29},
      // Into a trough and out of it: two halves of twelve cycles have the same mean.
      {"falling, then climbing", Serie(39, [](int c) { return 20.0 + 0.05 * std::abs(c - 14); }), 40},
      {"climbing to the end", Serie(39, [](int c) { return 9.5 + 0.2 * c; }), 40},
      // A plateau before the drops.
      {"reed engine at 7,000 rpm", LamelleSettemila, 40},
      {"near zero", Serie(39, [](int c) { return 0.0005 * std::sin(2.3 * c); }), 13},
      {"negative, steady", Serie(39, [](int) { return -0.5; }), 13},
  };
  for (const auto& c : cases) {
    mot.ModelloReed = false;
    st.MaxCicli = LimiteCicli;
    st.MasseUltimoCiclo.fill(0); // no gas: balanced
    st.MassePenultimoCiclo.fill(0);
    st.PotenzaCiclo.fill(0);
    for (size_t i = 0; i < c.potenze.size(); ++i) st.PotenzaCiclo[i + 2] = c.potenze[i];
    int16_t C = 2;
    while (C < LimiteCicli && !RegolaArresto(mot, st, C)) ++C;
    EXPECT_EQ(C, c.stop) << c.nome;
    EXPECT_TRUE(RegolaArresto(mot, st, LimiteCicli)) << c.nome;
  }
  // A fixed number of revolutions (the benchmark's refinement check): only the count ends a point.
  CicliFissi = 12;
  st.PotenzaCiclo.fill(20.0f);
  EXPECT_FALSE(RegolaArresto(mot, st, 11));
  EXPECT_TRUE(RegolaArresto(mot, st, 12));
}

namespace {

// The state at the end of a speed point whose last cycles had the given powers (the last
// is cycle C) and whose last two cycles passed the given masses (mg) through the intake
// mouth and the exhaust outlet.
struct FinePunto {
  std::vector<float> potenze;
  double imbocco, uscita, imboccoPrima, uscitaPrima;
};
int16_t Prepara(const FinePunto& f) {
  mot.ModelloReed = false;
  mot.MassaRiferimento = 150e-6f;
  mot.CorrezionePotenza = 0;
  st.MaxCicli = LimiteCicli;
  st.PotenzaCiclo.fill(0);
  const auto C = static_cast<int16_t>(f.potenze.size() + 1);
  for (size_t i = 0; i < f.potenze.size(); ++i) st.PotenzaCiclo[i + 2] = f.potenze[i];
  st.MasseUltimoCiclo.fill(0);
  st.MassePenultimoCiclo.fill(0);
  st.MasseUltimoCiclo[Imbocco] = f.imbocco * 1e-6;
  st.MasseUltimoCiclo[UscitaScarico] = f.uscita * 1e-6;
  st.MassePenultimoCiclo[Imbocco] = f.imboccoPrima * 1e-6;
  st.MassePenultimoCiclo[UscitaScarico] = f.uscitaPrima * 1e-6;
  st.ContatoreCicli = C;
  st.IndiceRegime = 1;
  st.PotenzaRegime.assign(3, 0.0f);
  st.BilancioRegime.assign(3, 0.0f);
  st.PotenzaCaricaRegime.assign(3, 0.0f);
  return C;
}

} // namespace

// A point whose power holds still still runs while its last cycle's gas is off balance:
// the pipes are still filling or emptying (seen: a point stopped after 5 cycles with the
// mouth and the outlet 14 % apart).
TEST_F(SimulazioneTest, SettledPointAlsoBalancesItsGas) {
  struct Case {
    double imbocco, uscita;
    bool stop;
  };
  const Case cases[] = {
      {50.0, 50.0, true},  {50.0, 51.4, true},  {50.0, 48.6, true}, {50.0, 57.0, false},
      {50.0, 52.0, false}, {57.0, 50.0, false}, {-3.0, 3.0, false},
      // Almost no gas: within 0.3 % of the reference mass (0.45 mg) is balance enough.
      {0.1, 0.4, true},
  };
  for (const auto& c : cases) {
    const int16_t C = Prepara({Serie(13, [](int c) { return c % 3 ? 20.6 : 20.5; }), c.imbocco, c.uscita, c.imbocco,
                               c.uscita});
    EXPECT_EQ(RegolaArresto(mot, st, C), c.stop) << c.imbocco << " " << c.uscita;
    MediaUltimiCicli(mot, st, nullptr);
    EXPECT_EQ(st.PuntoAssestato, c.stop) << c.imbocco << " " << c.uscita;
    EXPECT_FALSE(st.PuntoPeriodico);
  }
  // At the cycle limit an unbalanced point stops, unsettled, with the mean of its last 20
  // cycles, which leaves its start out: it wanders around 20.5 kW after a start at 15.
  std::vector<float> lunga(LimiteCicli - 1 - CicliMediaInstabile, 15.0f);
  for (int i = 0; i < CicliMediaInstabile; ++i) lunga.push_back(20.5f + 0.4f * std::sin(2.3f * static_cast<float>(i)));
  const int16_t C = Prepara({lunga, 50.0, 57.0, 50.0, 57.0});
  ASSERT_EQ(C, LimiteCicli);
  EXPECT_TRUE(RegolaArresto(mot, st, C));
  MediaUltimiCicli(mot, st, nullptr);
  EXPECT_FALSE(st.PuntoAssestato);
  EXPECT_FALSE(st.PuntoPeriodico);
  float media = 0;
  for (int i = 0; i < CicliMediaInstabile; ++i) media += lunga[lunga.size() - 1 - static_cast<size_t>(i)];
  EXPECT_NEAR(st.PotenzaRegime[1], media / CicliMediaInstabile, 1e-4f);
  EXPECT_NEAR(st.PotenzaRegime[1], 20.5f, 0.1f);
  // A settled point stores the mean of the twelve cycles the rule looked at.
  const auto dodici = Serie(CicliAssestati, [](int c) { return c % 3 ? 20.6 : 20.5; });
  std::vector<float> assestata = {15.0f};
  assestata.insert(assestata.end(), dodici.begin(), dodici.end());
  const int16_t S = Prepara({assestata, 50.0, 50.0, 50.0, 50.0});
  EXPECT_TRUE(RegolaArresto(mot, st, S));
  MediaUltimiCicli(mot, st, nullptr);
  EXPECT_TRUE(st.PuntoAssestato);
  float somma = 0;
  for (float p : dodici) somma += p;
  EXPECT_FLOAT_EQ(st.PotenzaRegime[1], somma / CicliAssestati);
  // Such a point runs to the limit and stores the mean of its cycles 21-40, 5.94 kW, not
  // the 6.69 kW of the cycles before the drops.
  const int16_t L = Prepara({LamelleSettemila, 50.0, 50.0, 50.0, 50.0});
  ASSERT_EQ(L, LimiteCicli);
  MediaUltimiCicli(mot, st, nullptr);
  EXPECT_FALSE(st.PuntoAssestato);
  EXPECT_FALSE(st.PuntoPeriodico);
  EXPECT_NEAR(st.PotenzaRegime[1], 5.94f, 0.005f);
}

// A point's power does not depend on where its sweep started: the last speed of a sweep and
// a sweep of that speed alone give the same bits. The pipes' mass correction counted the
// steps of the whole run, so it fell elsewhere in a point's cycles after every other point
// (on engines within 15 % of the reference engines, a point swept from the start of the range
// and started alone were up to 13 % apart).
TEST_F(SimulazioneTest, APointDoesNotDependOnWhereTheSweepStarted) {
  MotoreProva::Imposta(7000, 11000, 1000);
  SegnaCurve();
  EseguiSimulazione(nullptr, st);
  std::array<float, 5> dalBasso{};
  for (int i = 0; i < 5; ++i) dalBasso[static_cast<size_t>(i)] = Potenza(i);
  for (int i = 1; i < 5; ++i) {
    const float regime = 7000.0f + 1000.0f * static_cast<float>(i);
    MotoreProva::Record().Simulazione.RegimeIniziale = MotoreProva::Record().Simulazione.RegimeFinale = regime;
    SegnaCurve();
    EseguiSimulazione(nullptr, st);
    EXPECT_EQ(Regime(0), regime);
    EXPECT_EQ(Potenza(0), dalBasso[static_cast<size_t>(i)]) << regime << " rpm";
  }
}

// A point whose cycles alternate between two powers is periodic: it stops as soon as twelve
// cycles show the period and takes their mean, instead of running to the cycle limit and
// being called unsettled.
TEST_F(SimulazioneTest, PeriodicPointIsRecognised) {
  struct Case {
    const char* nome;
    std::vector<float> potenze;
    double imbocco, uscita, imboccoPrima, uscitaPrima;
    bool periodico;
  };
  const auto alterna = [](double basso, double alto, double deriva = 0, double rumore = 0) {
    return Serie(CicliAssestati, [=](int c) {
      return (c % 2 ? alto : basso) + deriva * c + rumore * std::sin(2.3 * c);
    });
  };
  const Case cases[] = {
      {"clean period", alterna(15.8, 18.1), 48.0, 52.0, 52.0, 48.0, true},
      {"period with noise", alterna(15.8, 18.1, 0, 0.1), 50.0, 50.5, 50.0, 50.5, true},
      // The two cycles' gas balances though each cycle alone does not: the period's gas.
      {"period's gas off", alterna(15.8, 18.1), 48.0, 52.0, 48.0, 52.0, false},
      {"drifting", alterna(15.8, 18.1, 0.1), 50.0, 50.0, 50.0, 50.0, false},
      {"one level wanders", alterna(15.8, 18.1, 0, 0.3), 50.0, 50.0, 50.0, 50.0, false},
      {"ten cycles only", Serie(10, [](int c) { return c % 2 ? 18.1 : 15.8; }), 50.0, 50.0, 50.0, 50.0, false},
  };
  for (const auto& c : cases) {
    const int16_t C = Prepara({c.potenze, c.imbocco, c.uscita, c.imboccoPrima, c.uscitaPrima});
    EXPECT_EQ(RegolaArresto(mot, st, C), c.periodico) << c.nome;
    MediaUltimiCicli(mot, st, nullptr);
    EXPECT_EQ(st.PuntoPeriodico, c.periodico) << c.nome;
    EXPECT_FALSE(st.PuntoAssestato) << c.nome;
    if (c.periodico) {
      float somma = 0;
      for (float p : c.potenze) somma += p;
      EXPECT_FLOAT_EQ(st.PotenzaRegime[1], somma / CicliAssestati) << c.nome;
    }
  }
  // A steady point is settled, not periodic.
  const int16_t C = Prepara({Serie(CicliAssestati, [](int) { return 18.1; }), 48.0, 52.0, 48.0, 52.0});
  EXPECT_FALSE(PeriodoDue(mot, st, C));
}

// In a whole sweep every point that ends before the cycle limit ends settled with its gas
// balanced, or periodic. On this engine of the regression set points stopped whose power
// held still for three cycles while the pipes were still filling or emptying.
TEST_F(SimulazioneTest, EveryPointEndsSettledOrPeriodicWithItsGasBalanced) {
  Generale::ProvaCorrente = 1;
  Banco::MotoreRegressione(14, Generale::Prove[1]);
  LUCI::RicaricaProve();
  Banco::RichiesteSweep();
  MotoreProva::Prepara();
  int punto = 0, punti = 0;
  int16_t cicli = 0;
  auto chiudi = [&] {
    if (punto < 1) return;
    ++punti;
    SCOPED_TRACE(testing::Message() << "point " << punto << " after " << cicli << " revolutions");
    if (cicli >= LimiteCicli) return;
    EXPECT_TRUE(st.PuntoAssestato || st.PuntoPeriodico);
    if (st.PuntoAssestato) {
      EXPECT_TRUE(GasAssestato(mot, st));
    }
  };
  Platform::SetYieldHandler([&] {
    if (st.IndiceRegime != punto) {
      chiudi();
      punto = st.IndiceRegime;
    }
    cicli = st.ContatoreCicli;
  });
  EseguiSimulazione(nullptr, st);
  chiudi();
  EXPECT_GT(punti, 5);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
}

TEST_F(SimulazioneTest, CurvesFromPower) {
  MotoreProva::Imposta(10000, 10000, 500);
  MotoreProva::Prepara();
  st.PotenzaRegime[1] = 20.0f;
  ScriviCurve(mot, st, 1);
  EXPECT_NEAR(Potenza(0), 27.19f, 0.005f);
  EXPECT_NEAR(Generale::CoppiaPrestazioni[Generale::IndiceProva(0, 1)], 1.948f, 0.0005f);
}

TEST_F(SimulazioneTest, AbortLeavesCurvesUntouched) {
  MotoreProva::Imposta(8000, 9000, 1000);
  SegnaCurve();
  TestSupport::ScriptedMessages messaggi;
  int passi = 0;
  Platform::SetYieldHandler([&] {
    if (++passi == 500) Interrompi = -1;
  });
  EseguiSimulazione(nullptr, st);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
  EXPECT_EQ(Regime(0), Segno);
  EXPECT_EQ(Potenza(0), Segno);
  EXPECT_TRUE(messaggi.Shown().empty());
}

TEST_F(SimulazioneTest, RunsThatChangeResultsMarkTheTestUnsaved) {
  // flag before the run, abort after how many yields (0: none), saved mark after it
  struct Case {
    int16_t valido;
    int interrompi;
    int16_t salvata;
  };
  const Case cases[] = {{0, 0, 0}, {-1, 500, 0}, {0, 500, -1}};
  for (const auto& c : cases) {
    MotoreProva::Imposta(8000, 9000, 1000);
    Generale::Prove[1].Simulazione.RisultatiValidi = c.valido;
    Generale::ProvaSalvata[1] = -1;
    int passi = 0;
    Platform::SetYieldHandler([&] {
      if (c.interrompi && ++passi == c.interrompi) Interrompi = -1;
    });
    EseguiSimulazione(nullptr, st);
    Interrompi = 0;
    EXPECT_EQ(Generale::ProvaSalvata[1], c.salvata) << c.valido << " " << c.interrompi;
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, c.interrompi ? 0 : -1);
  }
}

TEST_F(SimulazioneTest, ErrorWarnsOnceAndWritesOnlyComputedPoints) {
  MotoreProva::Imposta(8000, 12000, 1000);
  EseguiSimulazione(nullptr, st); // every point holds a value of an earlier run
  SegnaCurve();
  TestSupport::ScriptedMessages messaggi;
  // The fault strikes in the third speed point.
  Platform::SetYieldHandler([] {
    if (st.IndiceRegime == 3 && st.ContatoreCicli == 2) throw ErroreSimulazione("injected");
  });
  EseguiSimulazione(nullptr, st);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  // Its speed and its cause, whatever kind of fault it is.
  EXPECT_EQ(messaggi.Shown()[0].prompt, "Error 10000 rpm: injected. in the run.");
  EXPECT_EQ(messaggi.Shown()[0].style & Platform::vbExclamation, Platform::vbExclamation);
  EXPECT_FLOAT_EQ(Regime(1), 9000.0f);
  EXPECT_EQ(Regime(2), Segno) << "a point the failed run did not reach keeps its old value";
  EXPECT_EQ(Potenza(4), Segno);
}

// A point whose state leaves what the step follows (ErroreNumerico: a pressure, a pipe's gas
// or a pipe end gone negative or no number) is computed again from its start at half the
// step, then at a quarter; any other fault (a mesh beyond its arrays, a crank step outside
// the port tables, ...) is the same at any step and ends the run at once. The run counts the
// points it computed again and keeps the first one's cause and speed; the margin is the
// program's again after each point.
TEST_F(SimulazioneTest, OnlyAFaultASmallerStepCanCureComputesAPointAgainAndTheRunCountsIt) {
  struct Caso {
    const char* nome;
    bool numerico;
    int volte;              // times the fault strikes each point it strikes
    std::vector<int> punti; // the speed points it strikes (at their second revolution)
    int lanci, ripresi;     // faults raised, points computed again
    bool valido;
  };
  const Caso casi[] = {
      {"a state gone past every bound, once", true, 1, {2}, 1, 1, true},
      {"the same at half the step too", true, 2, {2}, 2, 1, true},
      {"the same at every step", true, 99, {2}, 3, 1, false},
      {"two points, each once", true, 1, {1, 3}, 2, 2, true},
      {"a mesh beyond its arrays", false, 99, {2}, 1, 0, false},
  };
  for (const Caso& c : casi) {
    MotoreProva::Imposta(8000, 10000, 1000);
    TestSupport::ScriptedMessages messaggi;
    std::map<int, int> colpi;
    int lanci = 0;
    std::vector<float> margini, attesi; // the margin each fault struck at, and the one due
    Platform::SetYieldHandler([&] {
      if (st.ContatoreCicli != 2 || std::find(c.punti.begin(), c.punti.end(), st.IndiceRegime) == c.punti.end() ||
          colpi[st.IndiceRegime] >= c.volte)
        return;
      margini.push_back(MargineStabilita);
      attesi.push_back(c.numerico ? 0.9f / float(1 << colpi[st.IndiceRegime]) : 0.9f);
      ++colpi[st.IndiceRegime];
      ++lanci;
      if (!c.numerico) throw ErroreSimulazione("a mesh beyond its arrays");
      throw ErroreNumerico(st.IndiceRegime == 1 ? "the first" : "a later one");
    });
    EseguiSimulazione(nullptr, st);
    Platform::SetYieldHandler(nullptr);
    EXPECT_EQ(lanci, c.lanci) << c.nome;
    EXPECT_EQ(st.PuntiRipresi, c.ripresi) << c.nome;
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, c.valido ? -1 : 0) << c.nome;
    EXPECT_EQ(messaggi.Shown().size(), c.valido ? 0u : 1u) << c.nome;
    EXPECT_EQ(MargineStabilita, 0.9f) << c.nome;
    for (size_t i = 0; i < margini.size(); ++i) EXPECT_EQ(margini[i], attesi[i]) << c.nome << ", fault " << i;
    if (c.ripresi == 0) {
      EXPECT_EQ(st.CausaPrimaRipresa, nullptr) << c.nome;
      continue;
    }
    ASSERT_NE(st.CausaPrimaRipresa, nullptr) << c.nome;
    EXPECT_STREQ(st.CausaPrimaRipresa, c.punti.front() == 1 ? "the first" : "a later one") << c.nome;
    EXPECT_EQ(st.RegimePrimaRipresa, 8000.0f + 1000.0f * float(c.punti.front() - 1)) << c.nome;
  }
}

TEST_F(SimulazioneTest, DamagedSetUpTakesTheErrorPath) {
  MotoreProva::Imposta(8000, 9000, 1000);
  TestSupport::ScriptedMessages messaggi;
  const std::string cartella = LoadSaveFile::CartellaProgramma;
  LoadSaveFile::CartellaProgramma = "/nonexistent/";
  EseguiSimulazione(nullptr, st);
  LoadSaveFile::CartellaProgramma = cartella;
  EXPECT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
  MotoreProva::Record().Alimentazione.VolumeCarter = 1e30f; // a crankcase ratio of 1
  EseguiSimulazione(nullptr, st);
  // A fault of the engine's build names its cause (there is no speed yet).
  EXPECT_EQ(messaggi.Shown().size(), 2u);
  EXPECT_EQ(messaggi.Shown()[1].prompt, "Error Crankcase compression ratio of 1. in the run.");
  MotoreProva::Record().Alimentazione.VolumeCarter = MotoreProva::VolumeCarterPer(1.4f);
  // A damaged length, and a pipe of more nodes than any mesh the program runs (200 m): the
  // speed whose mesh failed, and why.
  size_t attesi = 2;
  for (const auto& [lunghezza, detto] :
       {std::pair{std::numeric_limits<float>::quiet_NaN(), "Error 8000 rpm: a pipe length without a node count. in the run."},
        std::pair{200000.0f, "Error 8000 rpm: an exhaust of too many nodes. in the run."}}) {
    MotoreProva::Record().Scarico.LunghezzaFinale = lunghezza;
    EseguiSimulazione(nullptr, st);
    ASSERT_EQ(messaggi.Shown().size(), ++attesi) << lunghezza;
    EXPECT_EQ(messaggi.Shown().back().prompt, detto);
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << lunghezza;
  }
}

// A boundary table the run cannot use: the message names the file and what is wrong
// with it, so the user knows what to mend.
TEST_F(SimulazioneTest, ABoundaryTableFaultNamesTheFileAndWhatIsWrong) {
  QFile originale(TestSupport::ProgramDir() + "/prest.ini");
  ASSERT_TRUE(originale.open(QIODevice::ReadOnly));
  const QByteArray tabella = originale.readAll();
  auto campo = [&](int n, const char* testo) {
    QByteArray t = tabella;
    for (int i = 0; i < LarghezzaCampo; ++i)
      t[n * LarghezzaCampo + i] = static_cast<char>(testo[i] + ScostamentoTabella);
    return t;
  };
  struct Caso {
    const char* nome;
    std::optional<QByteArray> file; // none: no file at all
    const char* cosa;
  };
  const Caso casi[] = {
      {"missing", std::nullopt, ": File not found"},
      {"short", tabella.left(100), " is short"},
      {"a value no single-precision number holds", campo(50, "1E99    "), " holds a value out of range"},
      {"a byte below the code offset", campo(7, "\xF0       "), " holds an invalid character"},
  };
  for (const Caso& c : casi) {
    MotoreProva::Imposta(8000, 9000, 1000);
    QTemporaryDir cartella;
    const std::string percorso = Platform::PathFromQString(cartella.path()) + "/prest.ini";
    if (c.file) {
      QFile f(Platform::PathToQString(percorso));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(*c.file);
    }
    LoadSaveFile::CartellaProgramma = Platform::PathFromQString(cartella.path()) + "/";
    TestSupport::ScriptedMessages messaggi;
    EseguiSimulazione(nullptr);
    TestSupport::UseProgramFolder();
    ASSERT_EQ(messaggi.Shown().size(), 1u) << c.nome;
    EXPECT_EQ(messaggi.Shown()[0].prompt, "boundary table " + Platform::PathInText(percorso) + c.cosa + ". in the run.") << c.nome;
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << c.nome;
  }
}

using MotoreProva::Lamelle;

TEST_F(SimulazioneTest, CyclesPerPoint) {
  // No point stops before the fifth revolution nor goes past the cycle limit.
  struct Case {
    bool reed;
    float inizio, fine, passo;
    size_t punti;
    int massimo;
  };
  const Case cases[] = {{false, 3000, 12000, 1500, 7, LimiteCicli}, {true, 6000, 11000, 2500, 3, LimiteCicli}};
  for (const auto& c : cases) {
    MotoreProva::Imposta(c.inizio, c.fine, c.passo);
    if (c.reed) {
      MotoreProva::Record().Luci[LuceAspirazione].Presente = 0;
      Lamelle();
    }
    std::vector<int> cicli;
    int16_t ultimo = 0;
    Platform::SetYieldHandler([&] {
      if (st.ContatoreCicli < ultimo) cicli.push_back(ultimo);
      ultimo = st.ContatoreCicli;
    });
    EseguiSimulazione(nullptr, st);
    cicli.push_back(ultimo);
    EXPECT_EQ(CostruisciMotore(1).ModelloReed, c.reed);
    ASSERT_EQ(cicli.size(), c.punti) << c.reed;
    for (int n : cicli) {
      EXPECT_GE(n, 5) << c.reed;
      EXPECT_LE(n, c.massimo) << c.reed;
    }
  }
}

TEST_F(SimulazioneTest, HeadlessCalibrationStoresPointZero) {
  MotoreProva::Imposta(8000, 9000, 1000);
  StatoSimulazione = 0;
  EseguiSimulazione(nullptr, st);
  EXPECT_EQ(StatoSimulazione, 1);
  EXPECT_EQ(st.IndiceRegime, 0);
  EXPECT_GT(st.PotenzaRegime[0], 1.0f);
  EXPECT_EQ(st.UltimoPuntoCalcolato, 0) << "no sweep point";
  EXPECT_FLOAT_EQ(st.RegimeCorrente, 10000.0f);
}

TEST_F(SimulazioneTest, RunsWorkOnTheCurrentTest) {
  // Test 1 holds values that cannot run (compression ratios of 1): the run of test 3
  // must read and write test 3 alone.
  MotoreProva::Imposta(8000, 9000, 1000);
  SegnaCurve();
  MotoreProva::Record().Combustione.RapportoCompressione = 1.0f;
  MotoreProva::Record().Alimentazione.VolumeCarter = 1e30f; // a crankcase ratio of 1
  MotoreProva::Imposta(8000, 9000, 1000, 3);
  TestSupport::ScriptedMessages messaggi;
  StatoSimulazione = 0;
  EseguiSimulazione(nullptr, st);
  EXPECT_GT(st.PotenzaRegime[0], 1.0f);
  StatoSimulazione = 2;
  EseguiSimulazione(nullptr, st);
  EXPECT_TRUE(messaggi.Shown().empty());
  EXPECT_EQ(Generale::Prove[3].Simulazione.RisultatiValidi, -1);
  for (int i = 0; i <= 1; ++i) {
    EXPECT_FLOAT_EQ(Generale::RegimePrestazioni[Generale::IndiceProva(i, 3)], 8000.0f + 1000.0f * i);
    EXPECT_GT(Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 3)], 1.0f);
    EXPECT_EQ(Regime(i), Segno);
  }
}

TEST_F(SimulazioneTest, SetUpOfMeshesTemperaturesAndTiming) {
  MotoreProva::Imposta(8000, 9000, 1000);
  StatoSimulazione = 2;
  // The cells as the reference mesh lays them out (a strong cone's split has a test of its own).
  const float limite = LimiteAreaCella;
  LimiteAreaCella = 0.0f;
  MotoreProva::Prepara();
  ImpostaRegime(mot, st);
  LimiteAreaCella = limite;
  // One divergent and one convergent partition, no central section or cylinder duct.
  for (int i = 4; i <= 11; ++i) EXPECT_FLOAT_EQ(mot.DiametriScarico[i], 0.095f) << i;
  for (int i = 13; i <= 15; ++i) EXPECT_FLOAT_EQ(mot.DiametriScarico[i], 0.022f) << i;
  int atteso = 1;
  for (float L : {120.0f, 300.0f, 150.0f, 200.0f, 200.0f}) {
    int n;
    CalcolaNumeroCelle(mot, n, L, st.TemperaturaScarico, st.TemperaturaScarico);
    atteso += n - 1;
  }
  EXPECT_EQ(st.NodiScarico, atteso);
  EXPECT_FLOAT_EQ(st.AreeScarico[st.NodiScarico], 3.14159265f * 0.022f * 0.022f / 4);
  EXPECT_FLOAT_EQ(st.AperturaScarico, 94.0f);
  EXPECT_FLOAT_EQ(st.ChiusuraScarico, 266.0f);
  EXPECT_FLOAT_EQ(mot.AngoloAperturaTravasi, 118.0f);
  EXPECT_FLOAT_EQ(mot.ChiusuraAspirazione, 75.0f + 150.0f);
  EXPECT_NEAR(mot.PressioneRiferimento, 1013.0f * 101325.0f / 1020.0f, 0.01f);
  // Exhaust temperature follows the speed around the calibration point, within 623..1173 K.
  struct Case {
    float regime, T;
  };
  const Case cases[] = {{10000, 873}, {10500, 898}, {30000, 1173}, {0, 623}};
  for (const auto& c : cases) {
    st.RegimeCorrente = c.regime;
    CalcolaTemperature(mot, st);
    EXPECT_FLOAT_EQ(st.TemperaturaScarico, c.T) << c.regime;
  }
  EXPECT_FLOAT_EQ(st.TemperaturaTravaso, 320.0f);
  EXPECT_FLOAT_EQ(st.TemperaturaAspirazione, 300.0f);
}

TEST_F(SimulazioneTest, CrankcaseMassBalanceOverAConvergedCycle) {
  MotoreProva::Imposta(9000, 9000, 1000);
  StatoSimulazione = 2;
  MotoreProva::Prepara();
  st.MaxCicli = 100;
  ImpostaRegime(mot, st);
  double entrata = 0, uscita = 0;
  int16_t ciclo = st.CicloCorrente;
  std::vector<std::pair<double, double>> cicli;
  for (int passo = 0; passo < 200000 && cicli.size() < 15; ++passo) {
    AvanzaPasso(mot, st, nullptr);
    if (st.CicloCorrente != ciclo) {
      cicli.push_back({entrata, uscita});
      entrata = uscita = 0;
      // Keep the run going past the cycle limit: the stop rule never sees cycle 5.
      st.CicloCorrente = ciclo = 1;
      st.ContatoreCicli = 2;
    }
    entrata += static_cast<double>(st.PortataAspirazione) * st.PassoTempo;
    uscita += static_cast<double>(st.PortataTravasoCarter) * st.PassoTempo;
  }
  ASSERT_EQ(cicli.size(), 15u);
  // Over the three cycles the driver averages (a cycle ends at the first step past BDC,
  // so one cycle alone carries up to a step of the transfer flow more or less).
  double in = 0, out = 0;
  for (size_t c = cicli.size() - 3; c < cicli.size(); ++c) {
    in += cicli[c].first;
    out += cicli[c].second;
  }
  EXPECT_GT(in, 0.0);
  EXPECT_NEAR(out / in, 1.0, 0.01);
}

namespace {
// Runs one speed point of the test engine past its stop rule for `cicli` cycles and
// returns the junction masses summed over its last three cycles.
std::array<double, NumeroGiunzioni> MasseUltimiTreCicli(float regime, int cicli) {
  MotoreProva::Imposta(regime, regime, 1000);
  StatoSimulazione = 2;
  MotoreProva::Prepara();
  ImpostaRegime(mot, st);
  std::array<double, NumeroGiunzioni> somma{};
  int16_t ciclo = st.CicloCorrente;
  int fatti = 0;
  for (int passo = 0; passo < 400000 && fatti < cicli; ++passo) {
    AvanzaPasso(mot, st, nullptr);
    if (st.CicloCorrente != ciclo) {
      ++fatti;
      if (fatti > cicli - 3)
        for (int g = 0; g < NumeroGiunzioni; ++g)
          somma[static_cast<size_t>(g)] += st.MasseUltimoCiclo[static_cast<size_t>(g)];
      // Keep the run going past the cycle limit: the stop rule never sees cycle 5.
      st.CicloCorrente = ciclo = 1;
      st.ContatoreCicli = 2;
    }
  }
  EXPECT_EQ(fatti, cicli);
  return somma;
}
} // namespace

TEST_F(SimulazioneTest, SweepPointAgreesWithALongRun) {
  for (float regime : {8000.0f, 9000.0f, 10000.0f}) {
    MotoreProva::Imposta(regime, regime, 1000);
    EseguiSimulazione(nullptr, st);
    const float sweep = st.PotenzaRegime[1];
    // The same point run on for 40 cycles: the mean of cycles 30 to 40.
    StatoSimulazione = 2;
    MotoreProva::Prepara();
    ImpostaRegime(mot, st);
    int16_t ciclo = st.CicloCorrente;
    int fatti = 0;
    double somma = 0;
    for (int passo = 0; passo < 400000 && fatti < 40; ++passo) {
      AvanzaPasso(mot, st, nullptr);
      if (st.CicloCorrente != ciclo) {
        ++fatti;
        if (fatti >= 30) somma += st.PotenzaCiclo[static_cast<size_t>(st.CicloCorrente)];
        st.CicloCorrente = ciclo = 1;
        st.ContatoreCicli = 2;
      }
    }
    ASSERT_EQ(fatti, 40);
    const double lunga = somma / 11.0;
    EXPECT_NEAR(sweep / lunga, 1.0, 0.03) << regime;
  }
}

TEST_F(SimulazioneTest, MassIsConservedFromIntakeMouthToExhaustOutlet) {
  for (float regime : {7000.0f, 9000.0f, 11000.0f}) {
    const auto m = MasseUltimiTreCicli(regime, 30);
    ASSERT_GT(m[Imbocco], 0.0) << regime;
    // Each junction passes on what it takes: the volumes' contents repeat cycle after cycle.
    EXPECT_NEAR(m[Aspirazione] / m[TravasoCarter], 1.0, 0.03) << regime;
    EXPECT_NEAR(m[TravasoCarter] / m[Travaso], 1.0, 0.03) << regime;
    EXPECT_NEAR(m[Travaso] / m[Scarico], 1.0, 0.03) << regime;
    // And the pipes pass on what enters them.
    EXPECT_NEAR(m[Imbocco] / m[Aspirazione], 1.0, 0.03) << regime;
    EXPECT_NEAR(m[UscitaScarico] / m[Scarico], 1.0, 0.03) << regime;
  }
}

TEST_F(SimulazioneTest, PowerHardlyMovesWithAFinerMeshOrStep) {
  auto potenza = [](float regime, float cella, float margine) {
    MotoreProva::Imposta(regime, regime, 1000);
    CellaImpostata = cella;
    MargineStabilita = margine;
    EseguiSimulazione(nullptr, st);
    CellaImpostata = 30.0f;
    MargineStabilita = 0.9f;
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
    return st.PotenzaRegime[1];
  };
  // (At 11,000 rpm this engine has two cycle patterns, and which one a run settles on
  // depends on where it starts: that point is no measure of the numerics.)
  for (float regime : {7000.0f, 9000.0f}) {
    const float base = potenza(regime, 30.0f, 0.9f);
    const float cella = potenza(regime, 15.0f, 0.9f);
    const float passo = potenza(regime, 30.0f, 0.45f);
    // Measured: half cell -1.2% and -1.7% (the cone joins stay on nodes as the mesh is
    // refined), half margin -2.3% and -1.5% (-1.4% and -1.0% while the tail cone's split cells
    // lost 1-5 % of a steady flow; with every foot in space it was +15% and +11%: the
    // straight line between two nodes smears more at a lower Courant number; with the tail
    // cone's and the short ducts' cells taken whole, +3.5% and +4.6%).
    EXPECT_NEAR(cella / base, 1.0, 0.05) << regime;
    EXPECT_NEAR(passo / base, 1.0, 0.03) << regime;
    // The halved margin moves the point as little at the half cell (measured -1.2% and -0.8%).
    const float passoCellaMezza = potenza(regime, 15.0f, 0.45f);
    EXPECT_NEAR(passoCellaMezza / cella, 1.0, 0.02) << regime;
  }
}

class SimulazioneRaffinata : public SimulazioneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SimulazioneRaffinata, ReferenceEnginesHardlyMoveWithAFinerMeshOrStep) {
  // Each reference engine swept as the program sweeps it, with the cell halved, the cell
  // quartered and the stability margin halved: the peak power stays within 5 % (measured
  // 2.2-4.5 %; 2.1-4.1 % while points stopped on four cycles within 1 %, within 3.0 % while
  // the tail cone's split cells lost 1-5 % of a steady flow), every point above a fifth of
  // the peak within 10 % (measured 4.5-7.6 % on porta125 and rotante125, 7.3-8.3 % on
  // lamelle125; 8.9-9.7 % at its 7,250 rpm while a reed petal could stay held on
  // its seat; 4.3-8.6 % while points stopped on four cycles, 7.2-7.7 % while the
  // tail cone lost gas, 6.4-6.8 % before the pipe ends near equal pressures were solved at
  // every area ratio). With the feet in space
  // above half a cell, the flank above the exhaust resonance stood 8-11 % above the fine
  // meshes' answer and single points moved by up to 8.8 %; with every foot in space the halved
  // margin moved them by 22-42 %.
  auto curva = [](const char* file, float cella, float margine) {
    StatoSimulazione = 2;
    CellaImpostata = cella;
    MargineStabilita = margine;
    EseguiSimulazione(nullptr, st);
    CellaImpostata = 30.0f;
    MargineStabilita = 0.9f;
    const DatiSimulazione& sim = Generale::Prove[1].Simulazione;
    EXPECT_EQ(sim.RisultatiValidi, -1) << file;
    const int punti = static_cast<int>(std::lround((sim.RegimeFinale - sim.RegimeIniziale) / sim.PassoRegime)) + 1;
    return std::vector<float>(st.PotenzaRegime.begin() + 1, st.PotenzaRegime.begin() + 1 + punti);
  };
  // One engine a case, each its own test.
  for (const char* file : {GetParam()}) {
    std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = file;
    Generale::ProvaCorrente = 1;
    LUCI::ApriProva(cartella, nome);
    ASSERT_EQ(Generale::FileCaricato, -1) << file;
    const std::vector<float> base = curva(file, 30.0f, 0.9f);
    const float picco = *std::max_element(base.begin(), base.end());
    EXPECT_GT(picco, 5.0f) << file;
    struct Variante {
      const char* nome;
      float cella, margine, punti;
    };
    for (const Variante& v : {Variante{"cell/2", 15.0f, 0.9f, 0.10f}, Variante{"cell/4", 7.5f, 0.9f, 0.10f},
                              Variante{"margin/2", 30.0f, 0.45f, 0.10f}}) {
      const std::vector<float> c = curva(file, v.cella, v.margine);
      ASSERT_EQ(c.size(), base.size()) << file << " " << v.nome;
      EXPECT_NEAR(*std::max_element(c.begin(), c.end()) / picco, 1.0, 0.05) << file << " " << v.nome;
      for (size_t i = 0; i < base.size(); ++i)
        if (base[i] > 0.2f * picco) {
          EXPECT_NEAR(c[i] / base[i], 1.0, v.punti) << file << " " << v.nome << " point " << i;
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MotoriRiferimento, SimulazioneRaffinata,
                         ::testing::Values("porta125.zrv", "lamelle125.zrv", "rotante125.zrv"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           const std::string f = i.param;
                           return f.substr(0, f.find('.'));
                         });

TEST_F(SimulazioneTest, AReedEngineKeepsTheChargeOfEveryCycle) {
  // The reed engine at 7,000 rpm run for the whole cycle limit: once its first cycles are
  // past, every cycle gives the power of its neighbours (measured 6.46-6.57 kW over cycles
  // 14-40). While a petal stayed held where its middle had touched the seat, one cycle in
  // three to six filled the crankcase with a quarter of the gas and the next cycle gave
  // 2.8-4.6 kW.
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "lamelle125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  DatiSimulazione& sim = Generale::Prove[1].Simulazione;
  sim.RegimeIniziale = sim.RegimeFinale = 7000.0f;
  StatoSimulazione = 2;
  CicliFissi = LimiteCicli;
  EseguiSimulazione(nullptr, st);
  CicliFissi = 0;
  ASSERT_EQ(sim.RisultatiValidi, -1);
  const int ultimo = st.CicloCorrente;
  ASSERT_GE(ultimo, 40);
  double media = 0;
  for (int c = 14; c <= ultimo; ++c) media += st.PotenzaCiclo[static_cast<size_t>(c)] / (ultimo - 13.0);
  for (int c = 14; c <= ultimo; ++c) EXPECT_NEAR(st.PotenzaCiclo[static_cast<size_t>(c)] / media, 1.0, 0.05) << c;
}

TEST_F(SimulazioneTest, AHalvedStepStillFollowsSlowCharacteristicsBackInTime) {
  // An engine within 15 % of the rotary-valve reference engine whose exhaust runs fast: at
  // half the stability margin its slow characteristics cross less than a fifth of a cell per
  // step. When the stored states reached back over four steps whatever the step, those
  // characteristics took the straight line in space, and the peak fell by 17 % (single
  // points by up to 58 %); reaching back over the same time keeps the peak within 2 %.
  Banco::MotoreConvergenza(59, Generale::Prove[1]);
  Generale::ProvaCorrente = 1;
  LUCI::RicaricaProve();
  auto picco = [this](float margine) {
    StatoSimulazione = 2;
    MargineStabilita = margine;
    EseguiSimulazione(nullptr, st);
    MargineStabilita = 0.9f;
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1) << margine;
    return *std::max_element(st.PotenzaRegime.begin(), st.PotenzaRegime.end());
  };
  const float base = picco(0.9f);
  EXPECT_GT(base, 15.0f);
  EXPECT_NEAR(picco(0.45f) / base, 1.0, 0.03);
}

TEST_F(SimulazioneTest, AnIntakeDuctThatWidensStronglyRunsAWholeSweep) {
  // An intake port of 2 mm2 at most under a 28 mm venturi: the duct's port end is taken
  // as wide as a duct that widens to the venturi can be (a quarter of its diameter), the
  // port a restriction there. Its slow characteristics must not take the first cell's
  // whole area term in one go (the sweep stopped with a pipe emptied).
  for (float margine : {0.9f, 0.45f}) {
    MotoreProva::Imposta(1000, 9000, 1000);
    for (int s = 0; s <= 1440; ++s) MotoreProva::Legge(7, s) *= 0.002f;
    MargineStabilita = margine;
    EseguiSimulazione(nullptr, st);
    MargineStabilita = 0.9f;
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1) << margine;
    EXPECT_NEAR(CostruisciMotore(1).DiametroAspirazione, 0.028f / 4, 1e-6f);
  }
}

// The shortest intake ducts the page takes are a cell or two long: under a venturi wider
// than the port, a whole cell widening some sixteen-fold passed within a step more at its
// open end than the duct held, and the count of its gas restarted from its nodes, making
// gas. Its cells now widen no more than a cell follows, the port a restriction of the first
// node: the sweep gives valid results, every point's gas balanced.
TEST_F(SimulazioneTest, ShortIntakeDuctsUnderAWideVenturiRunAWholeSweep) {
  for (float lunghezza : {15.01f, 17.33f, 19.5f, 23.69f}) {
    for (float fattore : {0.002f, 0.01f, 0.05f, 0.2f}) {
      MotoreProva::Imposta(1000, 23000, 2000);
      DatiProva& p = MotoreProva::Record();
      p.Alimentazione.LunghezzaCondottoAspirazione = lunghezza;
      p.Alimentazione.DiametroVenturi = 48.0f;
      for (int s = 0; s <= 1440; ++s) MotoreProva::Legge(7, s) *= fattore;
      TestSupport::ScriptedMessages msg;
      EseguiSimulazione(nullptr, st);
      EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1)
          << lunghezza << " mm, intake x " << fattore
          << (msg.Shown().empty() ? std::string() : ": " + msg.Shown().front().prompt);
      for (int i = 1; i < st.NodiAspirazione; ++i)
        EXPECT_LE(std::fabs(std::log(st.AreeAspirazione[i + 1] / st.AreeAspirazione[i])), LimiteAreaCella * 1.001f)
            << lunghezza << " mm, intake x " << fattore << ", cell " << i;
      for (int k = 1; k <= st.UltimoPuntoCalcolato; ++k)
        EXPECT_LE(std::fabs(st.BilancioRegime[k]), BilancioPuntoMassimo) << lunghezza << " mm, point " << k;
    }
  }
}

// The same for a reed block whose ports are a few mm2 (the page's least ports, 1 x 1 mm)
// under a wide venturi: the duct's end is as wide as the venturi lets a duct be, and the
// petals still open no more than their ports.
TEST_F(SimulazioneTest, AReedBlockOfTinyPortsUnderAWideVenturiRunsAWholeSweep) {
  for (int luci : {2, 8}) {
    Generale::ProvaCorrente = 1;
    DatiProva& p = Generale::Prove[1];
    Banco::CreaMotore(1, p);
    DatiLamelle& l = p.Lamelle;
    MotoreProva::LamellePiccole(l, luci);
    p.Alimentazione.DiametroVenturi = 30.0f;
    p.Alimentazione.LunghezzaCondottoAspirazione = 130.0f;
    p.Simulazione.RegimeIniziale = 5000;
    p.Simulazione.RegimeFinale = 6000;
    p.Simulazione.PassoRegime = 500;
    LUCI::RicaricaProve();
    Banco::RichiesteSweep();
    MotoreProva::Prepara();
    EXPECT_NEAR(mot.DiametroAspirazione, 30.0f / 4 / 1000, 1e-6) << luci;
    EXPECT_LT(mot.LimiteAreaLamelle, 1e-5f) << luci;
    TestSupport::ScriptedMessages msg;
    EseguiSimulazione(nullptr, st);
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1)
        << luci << " ports" << (msg.Shown().empty() ? std::string() : ": " + msg.Shown().front().prompt);
    for (float a : st.TabellaAreaLamelle) EXPECT_LE(a, mot.LimiteAreaLamelle * 1e6f * 1.0001f) << luci;
  }
}

// Transfers that barely open (a window of a few hundredths of a millimetre: the timing
// page's least openings) under a crankcase and a cylinder of ordinary size: the transfer
// duct is as wide as a thirty-second of the piston, the ports a restriction at its end, and
// a sweep gives valid results.
TEST_F(SimulazioneTest, TransfersThatBarelyOpenRunAWholeSweep) {
  for (float fattore : {0.002f, 0.01f}) {
    MotoreProva::Imposta(2000, 6000, 2000);
    for (int s = 0; s <= 1440; ++s) MotoreProva::Legge(3, s) *= fattore;
    MotoreProva::Prepara();
    EXPECT_FLOAT_EQ(mot.AreaCondottoTravaso, mot.AreaPistone / 32.0f) << fattore;
    TestSupport::ScriptedMessages msg;
    EseguiSimulazione(nullptr, st);
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1)
        << "transfers x " << fattore << (msg.Shown().empty() ? std::string() : ": " + msg.Shown().front().prompt);
  }
}

// An intake port that barely opens (a circle of a few hundredths of a millimetre, a few
// thousandths of a mm2): its duct is as wide as the venturi allows a duct to narrow, the
// port a restriction at its end, and a sweep gives valid results.
TEST_F(SimulazioneTest, AnIntakeThatBarelyOpensRunsAWholeSweep) {
  MotoreProva::Imposta(2000, 6000, 2000);
  float piena = 0;
  for (int s = 0; s <= 1440; ++s) piena = std::max(piena, MotoreProva::Legge(7, s));
  ASSERT_GT(piena, 0.0f);
  for (int s = 0; s <= 1440; ++s) MotoreProva::Legge(7, s) *= 0.003f / piena;
  MotoreProva::Prepara();
  EXPECT_FLOAT_EQ(mot.AreaRiferimentoAspirazione, mot.AreaVenturi / 16.0f);
  TestSupport::ScriptedMessages msg;
  EseguiSimulazione(nullptr, st);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1)
      << (msg.Shown().empty() ? std::string() : msg.Shown().front().prompt);
}

// porta125 with the widest exhaust opening the timing page takes (149.99 degrees before
// BDC, at full pressure), 50 mm wide, under the narrowest header inlet its exhaust page
// takes (9 mm): the header chokes, its flow turns sonic where its cone begins, and at the
// program's time step that cone's first cells swing from step to step until the state is
// no longer a number. The run computes such a point again from its start at a smaller
// step: every point of the sweep is valid, and the margin is the program's again after it.
TEST_F(SimulazioneTest, AHeaderChokedByAnEarlyExhaustRunsItsPointsAtASmallerStep) {
  Generale::ProvaCorrente = 1;
  Banco::CreaMotore(0, Generale::Prove[1]);
  DatiProva& p = Generale::Prove[1];
  MotoreProva::StrozzaScarico(p);
  const auto stato = std::make_unique<Stato>();
  const std::string messaggio = SweepProva(*stato);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1) << messaggio;
  EXPECT_EQ(MargineStabilita, 0.9f);
  // The run tells the points it computed again, and what stopped the first at the program's step.
  EXPECT_GE(stato->PuntiRipresi, 1);
  ASSERT_NE(stato->CausaPrimaRipresa, nullptr);
  std::printf("%d points computed again, the first at %.0f rpm: %s\n", stato->PuntiRipresi, stato->RegimePrimaRipresa,
              stato->CausaPrimaRipresa);
  const int punti = LoadSaveFile::PuntiPrestazioni(p.Simulazione);
  ASSERT_EQ(punti, 12);
  for (int i = 0; i <= punti; ++i) {
    EXPECT_TRUE(std::isfinite(Potenza(i))) << "point " << i;
    EXPECT_GT(Potenza(i), 0.0f) << "point " << i;
  }
}

// The narrowest header inlet the exhaust page takes on the reference engines (half the
// widest transfer, 9 mm; 0.355 in typed in inches) with the narrowest tail pipe it takes
// (0.05 mm; 0.002 in), on each engine, and rotante125 so with its exhaust opening moved to
// 70 degrees before BDC (its minimum phase with it): every run stopped with a calculation
// error, the tail cone's narrow end split into 64 parts whose flow went sonic where the area
// fell 28-fold over one part. Its narrow end is now an area step: every sweep gives valid
// results, a power at every point (below zero: the engine cannot breathe through 0.05 mm),
// and the exhaust takes fewer than 200 cell-steps per time step. So do the steepest
// cones the page takes (a 9 mm header opening into a divergent of 500 mm, and a header
// widening from 9 to 500 mm over 16 mm, a step at the port).
TEST_F(SimulazioneTest, TheNarrowestHeaderWithTheLeastTailPipeRunsAWholeSweep) {
  struct Caso {
    const char* nome;
    int motore;
    float ingresso, uscita, divergente, lunghezzaIniziale, coda, scarico; // mm; 0: as the engine has it
  };
  const Caso casi[] = {
      {"porta125", 0, 9, 0, 0, 0, 0.05f, 0},
      {"lamelle125", 1, 9, 0, 0, 0, 0.05f, 0},
      {"rotante125", 2, 9, 0, 0, 0, 0.05f, 0},
      {"rotante125 in inches, exhaust at 70", 2, 0.355f * 25.4f, 0, 0, 0, 0.002f * 25.4f, 70},
      {"rotante125, inlet 20 mm", 2, 20, 0, 0, 0, 0.05f, 0},
      {"rotante125, inlet 36 mm", 2, 36, 0, 0, 0, 0.05f, 0},
      {"rotante125, 9 mm into 500 mm", 2, 9, 9, 500, 0, 0, 0},
      {"rotante125, 9 to 500 mm over 16 mm", 2, 9, 500, 500, 16, 0, 0},
  };
  for (const Caso& c : casi) {
    Generale::ProvaCorrente = 1;
    DatiProva& p = Generale::Prove[1];
    Banco::CreaMotore(c.motore, p);
    DatiScarico& e = p.Scarico;
    e.DiametroInizialeIngresso = c.ingresso;
    if (c.uscita > 0) e.DiametroInizialeUscita = c.uscita;
    if (c.divergente > 0) e.DiametriDivergente[1] = e.DiametriDivergente[2] = c.divergente;
    if (c.lunghezzaIniziale > 0) e.LunghezzaIniziale = c.lunghezzaIniziale;
    if (c.coda > 0) e.DiametriConvergente[1] = c.coda;
    if (c.scarico > 0) p.Luci[LuceScaricoPrincipale].AngoloApertura = e.AngoloFaseMinima = c.scarico;
    const auto stato = std::make_unique<Stato>();
    const std::string messaggio = SweepProva(*stato);
    EXPECT_EQ(p.Simulazione.RisultatiValidi, -1) << c.nome << ": " << messaggio;
    const int punti = LoadSaveFile::PuntiPrestazioni(p.Simulazione);
    for (int i = 0; i <= punti; ++i) EXPECT_TRUE(std::isfinite(Potenza(i))) << c.nome << ", point " << i;
    const Stato& st = *stato;
    EXPECT_TRUE(st.NumeroGradiniScarico >= 1 || st.RapportoIngressoScarico < 1.0f) << c.nome << ": no area step";
    int lavoro = st.NodiScarico - 1;
    for (int r = 0; r < st.NumeroRegioniScarico; ++r)
      lavoro += (st.RegioniScarico[r].ultimo - st.RegioniScarico[r].primo) * st.RegioniScarico[r].sottopassi;
    // (the reference exhausts take some 70; split into 64 parts, the 0.05 mm cone took 32,768)
    EXPECT_LT(lavoro, 200) << c.nome << ": exhaust cell-steps per step";
  }
}

TEST_F(SimulazioneTest, LongestDuctsThePagesAcceptRunAWholeSweep) {
  MotoreProva::Imposta(6000, 23000, 1000);
  DatiProva& p = MotoreProva::Record();
  p.Alimentazione.LunghezzaCondottoAspirazione = 499.0f;
  p.Alimentazione.LunghezzaTravasi = 200.0f;
  p.Simulazione.TemperaturaAmbiente = -9.9f;
  p.Simulazione.TemperaturaScaricoTaratura = 999.0f;
  EseguiSimulazione(nullptr, st);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  EXPECT_LE(static_cast<size_t>(st.NodiAspirazione) + 1, st.LambdaAspirazione.size()) << "sized for the run";
  EXPECT_GT(st.NodiAspirazione, 30);
}

TEST_F(SimulazioneTest, RotaryValveReferenceAreaForATestEnteredHere) {
  MotoreProva::Imposta(8000, 9000, 1000);
  DatiLuce& valvola = MotoreProva::Record().Luci[LuceAspirazione];
  valvola.Presente = 0;
  valvola.ValvolaRotante = -1;
  valvola.AperturaValvolaRotante() = 130.0f;
  valvola.DurataValvolaRotante() = 200.0f;
  // Valve law: open from 130 before TDC to 70 after it, 600 mm2 fully open.
  for (int s = 0; s <= 1440; ++s) {
    const float a = s / 4.0f;
    MotoreProva::Legge(7, s) = (a > 230.0f || a < 70.0f) ? 600.0f : 0.0f;
  }
  MotoreProva::Prepara();
  EXPECT_NEAR(mot.AreaRiferimentoAspirazione, 600e-6f, 1e-9);
  EXPECT_GT(mot.DiametroAspirazione, 0.0f);
  SegnaCurve();
  EseguiSimulazione(nullptr, st);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  EXPECT_GT(Potenza(0), 1.0f);
}

TEST_F(SimulazioneTest, ReedConfigurations) {
  // Reed before the piston-controlled intake port, and reed feeding both the crankcase
  // through the intake port and the cylinder through a boost port extending it.
  for (int config : {1, 2}) {
    MotoreProva::Imposta(7000, 11000, 2000);
    Lamelle();
    if (config == 2) {
      DatiLuce& prolungata = MotoreProva::Record().Luci[LuceAspirazioneProlungata];
      prolungata.Presente = -1;
      prolungata.AngoloApertura = 180.0f - 125.0f;
      MotoreProva::Record().Alimentazione.AngoloCondottoAspirazioneBoost = 30.0f;
    }
    SegnaCurve();
    EseguiSimulazione(nullptr, st);
    const Motore m = CostruisciMotore(1);
    EXPECT_TRUE(m.ModelloReed);
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1) << config;
    for (int i = 0; i <= 2; ++i) {
      EXPECT_GT(Potenza(i), 2.0f) << config << " " << i;
      EXPECT_LT(Potenza(i), 60.0f) << config << " " << i;
    }
    if (config == 2) {
      EXPECT_NEAR(m.AreaAspirazioneProlungata, m.AreaRiferimentoAspirazione * std::cos(30 * 3.14159265 / 180), 1e-9);
    }
    for (float a : st.TabellaAreaLamelle) EXPECT_GE(a, 0.0f);
  }
}

TEST_F(SimulazioneTest, ReedEngineAndVariableExhaustTiming) {
  // The same engine breathing through a reed block with a stop plate straight into the
  // crankcase, and with a variable exhaust timing.
  MotoreProva::Imposta(6000, 11000, 2500);
  DatiProva& p = MotoreProva::Record();
  p.Luci[LuceAspirazione].Presente = 0;
  Lamelle();
  p.Scarico.FasaturaVariabile = -1;
  p.Scarico.AngoloFaseMinima = 80.0f; // opens at 100 degrees ATDC at low speed
  p.Scarico.RegimeFaseMinima = 7000;
  p.Scarico.RegimeFaseMassima = 10000;
  SegnaCurve();
  EseguiSimulazione(nullptr, st);
  EXPECT_TRUE(CostruisciMotore(1).ModelloReed);
  EXPECT_EQ(st.MaxCicli, LimiteCicli);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  for (int i = 0; i <= 2; ++i) {
    EXPECT_GT(Potenza(i), 2.0f) << i;
    EXPECT_LT(Potenza(i), 60.0f) << i;
  }
  // At the last speed the timing is the port's own: opening at 94 degrees.
  EXPECT_FLOAT_EQ(st.AperturaScarico, 94.0f);
  mot = CostruisciMotore(1);
  st.RegimeCorrente = 6000;
  CalcolaFasaturaVariabile(mot, st);
  EXPECT_FLOAT_EQ(st.AperturaScarico, 100.0f);
  EXPECT_GT(st.RapportoCompressioneEffettivo, 7.5f); // a lower port top traps a longer stroke
  st.RegimeCorrente = 8500;                          // half-way: 97 degrees
  CalcolaFasaturaVariabile(mot, st);
  EXPECT_FLOAT_EQ(st.AperturaScarico, 97.0f);
}

// A variable exhaust timing whose least phase opens the exhaust after the transfers (the
// page takes any phase down to 0 degrees before BDC): while the transfers alone are open,
// the cylinder still exchanges their gas with the duct. The gas of the cylinder, the
// crankcase and the transfer duct changes only by what the intake and the exhaust pass,
// and a sweep over the speeds of that phase gives valid results.
TEST_F(SimulazioneTest, AnExhaustOpeningAfterTheTransfersKeepsTheGasTheTransfersPass) {
  for (float fase : {20.0f, 50.0f}) {
    MotoreProva::Imposta(4000, 6000, 1000);
    DatiProva& p = MotoreProva::Record();
    p.Scarico.FasaturaVariabile = -1;
    p.Scarico.AngoloFaseMinima = fase; // the transfers open 62 degrees before BDC
    p.Scarico.RegimeFaseMinima = 7000;
    p.Scarico.RegimeFaseMassima = 10000;
    StatoSimulazione = 2;
    MotoreProva::Prepara();
    st.RegimeCorrente = 5000;
    ImpostaRegime(mot, st);
    ASSERT_GT(st.CorsaAperturaScarico, mot.CorsaAperturaTravasi) << fase;
    // The duct's count is of density over the reference density.
    auto gas = [] {
      return double(st.MassaCilindro) + st.MassaCarter +
             st.ContenutoTravaso * mot.PressioneRiferimento / (mot.CostanteGas * st.TemperaturaTravaso);
    };
    const double inizio = gas();
    double scambiato = 0, scarto = 0;
    int soloTravasi = 0;
    for (int passo = 0; passo < 200000 && st.ContatoreCicli < 8; ++passo) {
      AvanzaPasso(mot, st, nullptr);
      scambiato += (double(st.PortataAspirazione) - st.PortataScarico) * st.PassoTempo;
      scarto = std::max(scarto, std::fabs(gas() - inizio - scambiato));
      soloTravasi += st.TravasoApertoPasso && !st.ScaricoApertoPasso;
    }
    EXPECT_EQ(st.ContatoreCicli, 8) << fase;
    EXPECT_GT(soloTravasi, 100) << fase;
    EXPECT_LT(scarto, 1e-4 * inizio) << fase << " degrees: the gas the engine holds drifts from what its ends passed";

    MotoreProva::Imposta(3000, 7000, 2000);
    MotoreProva::Record().Scarico = p.Scarico;
    EseguiSimulazione(nullptr, st);
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1) << fase;
  }
}

namespace {
// Centroid of the excess of one Riemann variable over 1, in cells of the pipe's shortest
// length; `courant` holds each cell's Courant ratio (that length over the cell's), or is null
// for a pipe of equal cells.
double Baricentro(const float* v, int n, const float* courant = nullptr) {
  double s = 0, sx = 0, x = 0;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) x += courant ? 1.0 / courant[i - 1] : 1.0;
    s += v[i] - 1.0;
    sx += (v[i] - 1.0) * x;
  }
  return sx / s;
}
} // namespace

TEST_F(SimulazioneTest, PipesKeepTheEnginesClock) {
  // Every pipe must carry its waves at its own speed of sound in the engine's time: a pipe
  // whose clock runs slow detunes the exhaust and the ducts.
  MotoreProva::Imposta(9000, 9000, 1000);
  DatiProva& p = MotoreProva::Record();
  p.Alimentazione.LunghezzaTravasi = 300.0f; // long ducts, so that a pulse has room to travel
  p.Alimentazione.LunghezzaCondottoAspirazione = 300.0f;
  // A straight exhaust: an area change would reshape the pulse.
  p.Scarico.DiametroInizialeUscita = p.Scarico.DiametriDivergente[1] = p.Scarico.DiametriConvergente[1] = 36.0f;
  StatoSimulazione = 2;
  MotoreProva::Prepara();
  st.MaxCicli = 15;
  ImpostaRegime(mot, st);
  // 20 degrees after TDC: exhaust and transfer ports closed, the intake port shut by an
  // area of 0, and a crankcase so large that it stays at the reference pressure.
  st.AngoloCiclo = st.AngoloGiro = 380.0f;
  st.IndiceAngolo = 80.0f;
  for (int s = 0; s <= 1440; ++s) mot.AreaLuci[LUCI::IndiceAreaLuci(7, s)] = 0.0f;
  mot.VolumeMinimoCarter = st.VolumeCarter = 1.0f;
  st.PressioneCarter = mot.PressioneRiferimento;
  st.TemperaturaCarter = 320.0f;
  st.MassaCarter = st.PressioneCarter * st.VolumeCarter / (mot.CostanteGas * st.TemperaturaCarter);
  struct Tubo {
    const char* nome;
    float* lambda;
    int n;
    float dx, a;
    const float* courant;
  };
  const Tubo tubi[] = {
      {"exhaust", st.LambdaScarico.data(), st.NodiScarico, st.PassoCellaScarico, st.VelSuonoScarico,
       st.CourantCelleScarico.data()},
      {"transfer", st.LambdaTravaso.data(), st.NodiTravaso, st.PassoCellaTravaso, st.VelSuonoTravaso, nullptr},
      {"intake", st.LambdaAspirazione.data(), st.NodiAspirazione, st.PassoCellaAspirazione, st.VelSuonoAspirazione,
       nullptr}};
  double inizio[3];
  for (int k = 0; k < 3; ++k) {
    ASSERT_GE(tubi[k].n, 16) << tubi[k].nome;
    for (int i = 3; i <= 9; ++i) tubi[k].lambda[i] = 1.0f + 0.001f * std::sin(3.14159f * (i - 3) / 6.0f);
    inizio[k] = Baricentro(tubi[k].lambda, tubi[k].n, tubi[k].courant);
  }
  // The pulses are gas the pipes hold from the start.
  MisuraContenuti(st);
  double tempo = 0;
  for (int s = 0; s < 6; ++s) {
    ASSERT_FALSE(AvanzaPasso(mot, st, nullptr));
    tempo += st.PassoTempo;
  }
  for (int k = 0; k < 3; ++k) {
    const double percorso = (Baricentro(tubi[k].lambda, tubi[k].n, tubi[k].courant) - inizio[k]) * tubi[k].dx;
    EXPECT_NEAR(percorso / tempo / tubi[k].a, 1.0, 0.02) << tubi[k].nome;
  }
}

TEST_F(SimulazioneTest, StepAtRestIsNineTenthsOfTheQuickestCell) {
  // Pipes at rest cross a cell in dx / a; the step takes 0.9 of the quickest, so the
  // quickest pipe runs at a Courant number of 0.9 and the crank turns with that time. A
  // short duct whose cells are split counts by its cells before the split and runs the
  // split ones in sub-steps, each within that Courant number.
  // (The program keeps short ducts whole; the split is a numerics setting of the benchmark.)
  CelleMinimeCondotto = 8;
  MotoreProva::Imposta(9000, 9000, 1000);
  StatoSimulazione = 2;
  MotoreProva::Prepara();
  ImpostaRegime(mot, st);
  CelleMinimeCondotto = 0;
  EXPECT_GT(st.PartiTravaso, 1) << "a transfer duct of few cells: the split is not seen";
  const float tempi[] = {st.PassoCellaScarico / st.VelSuonoScarico,
                         st.PassoCellaTravaso * st.PartiTravaso / st.VelSuonoTravaso,
                         st.PassoCellaAspirazione * st.PartiAspirazione / st.VelSuonoAspirazione};
  const float minimo = *std::min_element(std::begin(tempi), std::end(tempi));
  const float angolo = st.AngoloCiclo;
  ASSERT_FALSE(AvanzaPasso(mot, st, nullptr));
  EXPECT_FLOAT_EQ(st.PassoTempo, 0.9f * minimo);
  EXPECT_FLOAT_EQ(st.PassoAngolo, 6.0f * 9000.0f * st.PassoTempo);
  EXPECT_FLOAT_EQ(st.AngoloCiclo, angolo + st.PassoAngolo);
  const float courant[] = {
      CourantCondotto(st, st.VelSuonoScarico, st.PassoCellaScarico),
      CourantCondotto(st, st.VelSuonoTravaso, st.PassoCellaTravaso) / st.RegioneTravaso.sottopassi,
      CourantCondotto(st, st.VelSuonoAspirazione, st.PassoCellaAspirazione) / st.RegioneAspirazione.sottopassi};
  EXPECT_FLOAT_EQ(*std::max_element(std::begin(courant), std::end(courant)), 0.9f);
  for (float c : courant) EXPECT_LE(c, 0.9f + 1e-6f);
}

TEST_F(SimulazioneTest, ExhaustSectionJoinsFallOnNodesAtEveryCellLength) {
  // The cone ends are where the pipe reflects its waves: a mesh that moves them with the
  // cell length retunes the pipe when it is refined. Every join of two sections (where the
  // diameter's taper changes) must sit at its section's distance from the port, and the
  // pipe keep its length, whether its sections divide into whole cells or not (200 mm
  // sections at 30 mm cells).
  for (float cella : {30.0f, 15.0f, 40.0f}) {
    MotoreProva::Imposta(9000, 9000, 1000);
    CellaImpostata = cella;
    StatoSimulazione = 2;
    MotoreProva::Prepara();
    ImpostaRegime(mot, st);
    CellaImpostata = 30.0f;
    std::vector<double> giunti; // m from the port
    double somma = 0;
    for (int i = 1; i <= 16; ++i) {
      if (mot.LunghezzeScarico[i] <= 0.0f) continue;
      somma += mot.LunghezzeScarico[i] / 1000.0;
      giunti.push_back(somma);
    }
    // A cell's Courant ratio is that of one of its sub-steps where it takes them.
    std::vector<int> sottopassi(static_cast<size_t>(st.NodiScarico) + 1, 1);
    for (int r = 0; r < st.NumeroRegioniScarico; ++r)
      for (int i = st.RegioniScarico[r].primo; i < st.RegioniScarico[r].ultimo; ++i)
        sottopassi[i] = st.RegioniScarico[r].sottopassi;
    std::vector<double> x(static_cast<size_t>(st.NodiScarico) + 1, 0.0), d(x.size(), 0.0);
    for (int i = 1; i <= st.NodiScarico; ++i) {
      if (i > 1) x[i] = x[i - 1] + st.PassoCellaScarico / (st.CourantCelleScarico[i - 1] * sottopassi[i - 1]);
      d[i] = std::sqrt(4.0 * st.AreeScarico[i] / 3.14159265358979);
    }
    EXPECT_NEAR(x[st.NodiScarico], somma, 1e-4) << cella;
    int trovati = 0;
    for (int i = 2; i < st.NodiScarico; ++i) {
      if (std::fabs(d[i + 1] - 2.0 * d[i] + d[i - 1]) < 1e-5) continue; // inside a section
      ++trovati;
      const double piuVicino = *std::min_element(
          giunti.begin(), giunti.end(), [&](double a, double b) { return std::fabs(a - x[i]) < std::fabs(b - x[i]); });
      EXPECT_NEAR(x[i], piuVicino, 1e-4) << cella << " mm cells, node " << i;
    }
    EXPECT_EQ(trovati, static_cast<int>(giunti.size()) - 1) << cella;
    // The stability limit is set by the shortest cell of the reference mesh; the split cells
    // of the tail cone take sub-steps instead (each within it).
    EXPECT_GE(st.NumeroRegioniScarico, 1) << cella;
    for (int i = 1; i < st.NodiScarico; ++i) EXPECT_LE(st.CourantCelleScarico[i], 1.0f + 1e-6f);
  }
}

TEST_F(SimulazioneTest, ARangeTheSpeedRangePageWouldRefuseDoesNotRun) {
  LOADTXT2::MsgBox[1] = "Value out of range";
  LOADTXT2::MsgBox[2] = "Please correct it.";
  if (LOADTXT2::Simulazione.size() < 2) LOADTXT2::Simulazione.resize(2);
  LOADTXT2::Simulazione[1] = "Speed range";
  struct Finestra : FinestraSimulazione {
    int pagine = 0, chiusa = 0;
    void MostraDatiSimulazione() override { ++pagine; }
    void Chiudi() override { ++chiusa; }
  };
  struct Caso {
    const char* nome;
    float inizio, fine, passo;
  };
  const Caso casi[] = {
      {"step 0", 2000, 12000, 0},
      {"negative step", 2000, 12000, -250},
      {"step above the range", 8000, 9000, 1500},
      {"step below the page's least", 2000, 12000, 100},
      {"one speed, step 0", 9000, 9000, 0},
      {"first speed too low", 500, 9000, 250},
      {"last speed too high", 20000, 24000, 500},
  };
  for (const Caso& c : casi) {
    MotoreProva::Imposta(8000, 9000, 1000);
    DatiSimulazione& s = Generale::Prove[1].Simulazione;
    s.RegimeIniziale = c.inizio;
    s.RegimeFinale = c.fine;
    s.PassoRegime = c.passo;
    s.RisultatiValidi = -1;
    SegnaCurve();
    st.PassiEseguiti = 0;
    for (Finestra* f : {static_cast<Finestra*>(nullptr), new Finestra}) {
      TestSupport::ScriptedMessages messaggi;
      EseguiSimulazione(f, st);
      ASSERT_EQ(messaggi.Shown().size(), 1u) << c.nome;
      EXPECT_EQ(messaggi.Shown()[0].prompt, "Value out of range: SPEED RANGE. Please correct it.") << c.nome;
      EXPECT_EQ(st.PassiEseguiti, 0) << c.nome << ": nothing ran";
      EXPECT_EQ(s.RisultatiValidi, -1) << c.nome << ": the results of the file stay";
      EXPECT_EQ(Regime(0), Segno) << c.nome;
      if (f) {
        EXPECT_EQ(f->pagine, 1) << c.nome << ": the speed-range page opens";
        EXPECT_EQ(f->chiusa, 1) << c.nome;
        delete f;
      }
    }
  }
  // The edges of what the page accepts still run.
  EXPECT_TRUE(IntervalloRegimiAccettabile({.RegimeIniziale = 2000, .RegimeFinale = 12000, .PassoRegime = 233}));
  EXPECT_FALSE(IntervalloRegimiAccettabile({.RegimeIniziale = 2000, .RegimeFinale = 12000, .PassoRegime = 232}));
  EXPECT_TRUE(IntervalloRegimiAccettabile({.RegimeIniziale = 22500, .RegimeFinale = 23000, .PassoRegime = 500}));
  EXPECT_TRUE(IntervalloRegimiAccettabile({.RegimeIniziale = 8000, .RegimeFinale = 8200, .PassoRegime = 5}));
  EXPECT_TRUE(IntervalloRegimiAccettabile({.RegimeIniziale = 9000, .RegimeFinale = 9000, .PassoRegime = 250}));
  EXPECT_FALSE(IntervalloRegimiAccettabile({.RegimeIniziale = 9000, .RegimeFinale = 8000, .PassoRegime = 250}));
}
