// Rules of the speed-range and calibration pages, on numbers worked by hand.
#include <gtest/gtest.h>
#include <optional>

#include "../shell/ShellTestSupport.h"
#include "IntervalliTest.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/VbVal.h"
#include "simulation/PagineSimulazione.h"

using namespace Prest;

namespace {

class PagineSimulazione : public ::testing::Test {
protected:
  ShellTest::CartellaPrivata cartella;
  void SetUp() override { Unita(0, 0, 0, 0); }
  // Temperature, pressure, power and torque choices (0 the internal units).
  static void Unita(int16_t temperatura, int16_t pressione, int16_t potenza, int16_t coppia) {
    Generale::SceltaUnita.fill(0);
    Generale::SceltaUnita[Generale::UnitaTemperatura] = temperatura;
    Generale::SceltaUnita[Generale::UnitaPressione] = pressione;
    Generale::SceltaUnita[Generale::UnitaPotenza] = potenza;
    Generale::SceltaUnita[Generale::UnitaCoppia] = coppia;
    Generale::CostruisciTabellaUnita();
  }
  static std::string Sim(int n) { return LOADTXT2::Testo(LOADTXT2::Simulazione, n); }
  static LimitiRegimi Limiti(const std::string& a, const std::string& b) {
    LimitiRegimi l;
    l.RegimeFinaleMinimo = RegimeFinaleMinimo(a);
    LimitiPasso(a, b, l);
    return l;
  }
};

} // namespace

TEST_F(PagineSimulazione, NewTestSpeedsAndTheirLimits) {
  const auto testi = TestiRegimi(DatiSimulazione{});
  EXPECT_EQ(testi[0], "2000.0");
  EXPECT_EQ(testi[1], "12000.0");
  EXPECT_EQ(testi[2], "250.0");
  const LimitiRegimi l = Limiti(testi[0], testi[1]);
  EXPECT_EQ(l.RegimeFinaleMinimo, 2005) << "the lowest speed and the least step";
  EXPECT_EQ(l.PassoMinimo, 233); // CInt(10000 / 43)
  EXPECT_EQ(l.PassoMassimo, 10000);
  EXPECT_EQ(RegolaRegimi(1, l).massimo, 23000);
  EXPECT_EQ(RegolaRegimi(2, l).massimo, 10000);
  EXPECT_EQ(IntervalloRegimi(1, l), LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [2005; 23000] RPM");
  EXPECT_EQ(IntervalloRegimi(2, l), LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [233; 10000] ");
  const EsitoRegimi e = ControllaRegimi(testi, l);
  ASSERT_TRUE(e.Valido()) << e.nome;
  DatiSimulazione d;
  EXPECT_TRUE(MemorizzaRegimi(d, e));
  EXPECT_FALSE(MemorizzaRegimi(d, e)) << "the same values change nothing";
  EXPECT_EQ(d.RegimeFinale, 12000);
  d.RegimeIniziale = 6000;
  EXPECT_EQ(TestiRegimi(d)[0], "6000.0");
}

TEST_F(PagineSimulazione, SpeedChecksNameTheFirstFailingRule) {
  struct Caso {
    const char *a, *b, *c;
    int regola; // 0 valid, else the Simulazione text of the failing box
  };
  const Caso casi[] = {
      {"5000", "5000", "4", 4}, // equal speeds would leave no step
      {"5000", "5000", "0", 4},      {"5000", "5004", "5", 4},
      {"5000", "5005", "5", 0},      {"800", "12000", "250", 3}, // lowest speed refused ...
      {"22501", "23000", "250", 3},  {"2000", "23001", "250", 4},
      {"2000", "1999", "250", 4},    {"2000", "12000", "232", 5},
      {"2000", "12000", "10001", 5}, {"99999", "12000", "250", 3}, // no 16-bit number: refused by its rule, not wrapped
      {"2000", "12000", "40000", 5}, {"abc", "12000", "250", 3},
      {"1000", "23000", "10000", 0},
  };
  for (const Caso& c : casi) {
    const EsitoRegimi e = ControllaRegimi({c.a, c.b, c.c}, Limiti(c.a, c.b));
    const std::string atteso = c.regola ? Sim(c.regola) + " " + Sim(15) : "";
    EXPECT_EQ(e.nome, atteso) << c.a << " " << c.b << " " << c.c;
  }
  EXPECT_EQ(Limiti("5000", "5000").PassoMinimo, 5);
  EXPECT_EQ(Limiti("5000", "5000").PassoMassimo, 0);
  EXPECT_EQ(Limiti("800", "12000").RegimeFinaleMinimo, 1000);
  EXPECT_EQ(Limiti("6000", "5000").PassoMassimo, -1000);
}

TEST_F(PagineSimulazione, SpeedsAreStoredRoundedHalfToEven) {
  const EsitoRegimi e = ControllaRegimi({"2500.5", "12001.5", "250.5"}, Limiti("2500.5", "12001.5"));
  ASSERT_TRUE(e.Valido());
  EXPECT_EQ(e.iniziale, 2500);
  EXPECT_EQ(e.finale, 12002);
  EXPECT_EQ(e.passo, 250);
  EXPECT_EQ(ControllaRegimi({"2501.5", "12000", "250"}, Limiti("2501.5", "12000")).iniziale, 2502);
}

TEST_F(PagineSimulazione, NewTestCalibrationTexts) {
  const auto t = TestiTaratura(DatiSimulazione{});
  const char* attesi[7] = {"20.0", "1020.0", "50.0", "9750.0", "450.0", "0.0", "0.0"};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(t[i].testo, attesi[i]) << i;
  EXPECT_EQ(IntervalloTaratura(1), LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [750.1; 1099.9] mBar");
  EXPECT_EQ(IntervalloTaratura(3), LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [1000; 23000] RPM");
  // In degrees Fahrenheit a stored 0 is still a value never entered, though it shows as
  // 32: the defaults 20 and 450 degrees C, as 68 and 842 degrees F; what the box opens
  // with is what the check takes. A stored value that shows as 0 (-160/9 degrees C) is
  // kept, not replaced by a default.
  Unita(1, 0, 0, 0);
  const auto f = TestiTaratura(DatiSimulazione{});
  EXPECT_EQ(f[0].testo, "68.0");
  EXPECT_EQ(f[4].testo, "842.0");
  EXPECT_FALSE(f[0].esatto.has_value());
  DatiSimulazione freddo;
  freddo.TemperaturaAmbiente = freddo.TemperaturaScaricoTaratura = -160.0f / 9.0f;
  const auto g = TestiTaratura(freddo);
  for (size_t i : {0u, 4u}) {
    EXPECT_EQ(g[i].esatto, std::optional<float>(-160.0f / 9.0f)) << i;
    EXPECT_EQ(Platform::Val(g[i].testo), 0) << g[i].testo;
  }
  // Typing reaches down to 0 (the check's 14 would refuse every first digit) and up to the
  // end the hint shows; in degrees C it reaches down to the check's lower end.
  EXPECT_NEAR(RegolaTaratura(0).minimo, 0, 1e-4);
  EXPECT_NEAR(RegolaTaratura(0).massimo, 103.99, 1e-4);
  Unita(0, 0, 0, 0);
  EXPECT_NEAR(RegolaTaratura(0).minimo, -9.99, 1e-4);
  EXPECT_NEAR(RegolaTaratura(0).massimo, 39.99, 1e-4);
}

TEST_F(PagineSimulazione, CalibrationBoundaries) {
  const std::array<Generale::Lettura, 7> buoni = {"20", "1020", "50", "9750", "450", "0", "0"};
  struct Caso {
    int casella;
    const char* testo;
    int16_t confronto;
    bool potenza;
    std::string nome; // empty: accepted
  };
  const std::string scarico = LOADTXT2::Testo(LOADTXT2::Quantity, 47) + " " + Sim(16);
  const Caso casi[] = {
      {0, "-10", 0, false, Sim(6)},
      {0, "40", 0, false, Sim(6)},
      {0, "39.9", 0, false, ""},
      {1, "750", 0, false, Sim(7)},
      {1, "1100", 0, false, Sim(7)},
      {2, "0", 0, false, ""},
      {2, "100", 0, false, ""},
      {2, "100.1", 0, false, Sim(8)},
      {3, "1000", 0, false, ""},
      {3, "23000", 0, false, ""},
      {3, "999", 0, false, Sim(9)},
      {3, "40000", 0, false, Sim(9)},
      {4, "200", 0, false, scarico},
      {4, "1000", 0, false, scarico},
      {5, "500", -1, true, ""},
      {5, "0", -1, true, ""},
      {5, "500.1", -1, true, Sim(10)},
      {6, "100", -1, false, ""},
      {6, "100.1", -1, false, Sim(11)},
      // Mode 1 reads neither bench box; mode 2 only the chosen one.
      {5, "9999", 0, true, ""},
      {6, "9999", 0, false, ""},
      {6, "9999", -1, true, ""},
      {5, "9999", -1, false, ""},
  };
  for (const Caso& c : casi) {
    auto testi = buoni;
    testi[static_cast<size_t>(c.casella)] = c.testo;
    EXPECT_EQ(ControllaTaratura(testi, c.confronto, c.potenza).nome, c.nome)
        << c.casella << " " << c.testo << " mode " << c.confronto;
  }
}

TEST_F(PagineSimulazione, CalibrationStoresInternalUnitsAndOnlyTheChosenBenchValue) {
  Unita(1, 0, 1, 0); // degrees F, kW
  DatiSimulazione d;
  d.CoppiaBanco = 7;
  const EsitoTaratura e = ControllaTaratura({"68", "1020", "50", "9750.5", "842", "14.71", "3"}, -1, true);
  ASSERT_TRUE(e.Valido()) << e.nome;
  EXPECT_TRUE(MemorizzaTaratura(d, e, -1));
  EXPECT_NEAR(d.TemperaturaAmbiente, 20, 1e-4);
  EXPECT_NEAR(d.TemperaturaScaricoTaratura, 450, 1e-3);
  EXPECT_EQ(d.RegimeTaratura, 9750);
  EXPECT_EQ(d.TaraturaSuPotenza, -1);
  EXPECT_NEAR(d.PotenzaBanco, 20, 0.001); // 14.71 kW in CV
  EXPECT_EQ(d.CoppiaBanco, 7);
  EXPECT_FALSE(MemorizzaTaratura(d, e, -1));
  // Mode 1 leaves both bench values.
  DatiSimulazione m;
  EXPECT_TRUE(MemorizzaTaratura(m, ControllaTaratura({"68", "1020", "50", "9750", "842", "14.71", "3"}, 0, true), 0));
  EXPECT_EQ(m.PotenzaBanco, 0);
}

TEST_F(PagineSimulazione, SimulatedValuesShownInTheUsersUnits) {
  DatiSimulazione d;
  d.PotenzaSimulata = 14;
  d.CoppiaSimulata = 14.0f * 9551.0f / 9750.0f;
  EXPECT_EQ(TestoPotenzaSimulata(d), "") << "nothing while no comparison is awaited";
  d.ConfrontoBanco = -1;
  EXPECT_EQ(TestoPotenzaSimulata(d), "19.03");
  EXPECT_EQ(TestoCoppiaSimulata(d), "1.4"); // kgf m, "##0.0#"
  Unita(0, 0, 1, 1);
  EXPECT_EQ(TestoPotenzaSimulata(d), "14.00");
  EXPECT_EQ(TestoCoppiaSimulata(d), "13.714");
}

// Every box's hint against its check, in the internal units and in the other choices
// (degrees Fahrenheit, psi, horsepower and torque units): the ends pass, a typed step beyond
// is refused, and the unit is the box's. Speeds are whole numbers.
TEST_F(PagineSimulazione, EveryRangeHintSaysWhatItsCheckTakes) {
  using Generale::DecimaliUnita, Generale::SiglaUnita;
  using TestSupport::IntervalloConcorda;
  for (int16_t scelta : {0, 1, 2}) {
    Unita(scelta, scelta, scelta, scelta);
    const std::string caso = " in units " + std::to_string(scelta);
    const std::array<std::string, 3> regimi{"6000", "13000", "250"};
    const LimitiRegimi limiti = Limiti(regimi[0], regimi[1]);
    for (int i = 0; i < 3; ++i)
      IntervalloConcorda(IntervalloRegimi(i, limiti), i < 2 ? "RPM" : "", 0,
                         [&](const std::string& t) {
                           auto c = regimi;
                           c[static_cast<size_t>(i)] = t;
                           return ControllaRegimi(c, limiti).nome;
                         },
                         "speed box " + std::to_string(i) + caso);

    // A stored record: a new test's 0 °C is no default in degrees Fahrenheit.
    DatiSimulazione d;
    d.TemperaturaAmbiente = 20;
    d.PressioneAmbiente = 1020;
    d.UmiditaRelativa = 50;
    d.RegimeTaratura = 9750;
    d.TemperaturaScaricoTaratura = 450;
    d.PotenzaBanco = 20;
    d.CoppiaBanco = 1.5f;
    const auto taratura = TestiTaratura(d);
    const int gradi = DecimaliUnita[Generale::UnitaTemperatura];
    const std::string sigla[7] = {SiglaUnita[Generale::UnitaTemperatura],
                                  SiglaUnita[Generale::UnitaPressione],
                                  "%",
                                  "RPM",
                                  SiglaUnita[Generale::UnitaTemperatura],
                                  SiglaUnita[Generale::UnitaPotenza],
                                  SiglaUnita[Generale::UnitaCoppia]};
    const int decimali[7] = {gradi,
                             DecimaliUnita[Generale::UnitaPressione],
                             DecimaliUnita[Generale::UnitaAdimensionale],
                             0,
                             gradi,
                             DecimaliUnita[Generale::UnitaPotenza],
                             DecimaliUnita[Generale::UnitaCoppia]};
    for (int i = 0; i < CaselleTaratura; ++i)
      IntervalloConcorda(IntervalloTaratura(i), sigla[i], decimali[i],
                         [&](const std::string& t) {
                           auto c = taratura;
                           c[static_cast<size_t>(i)] = t;
                           // The bench boxes are checked in the bench mode, the one of the option.
                           return ControllaTaratura(c, -1, i != 6).nome;
                         },
                         "calibration box " + std::to_string(i) + caso);
  }
}
