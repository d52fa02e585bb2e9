// Unit tables, conversions and the persistence of the unit choices.
#include <cmath>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/Settings.h"
#include "project/LoadSaveFile.h"

using namespace Generale;

namespace {

class UnitsTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::UseProgramFolder();
    Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, SezioneUnita);
    LOADTXT2::Etichette = {"", "[rpm]", "[deg x mm2]", "[deg x in2]", "[deg x mm2 / CC]", "[deg x in2 / CC]", "", "",
                           "", "",      "[s x mm2]",   "[s x in2]",   "[s x mm2 / lt]",   "[s x in2 / lt]"};
    SceltaUnita.fill(0);
    FattoreUnita.fill(0);
  }
  void TearDown() override { Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, SezioneUnita); }

  static void Scegli(int q, int16_t scelta) {
    SceltaUnita[q] = scelta;
    CostruisciTabellaUnita();
  }
};

struct RigaAttesa {
  int q;
  int16_t scelta;
  const char* etichetta;
  const char* sigla;
  double fattore;
  int16_t decimali;
  int16_t arrotondamento;
};

// The display rows, factors worked by hand (the number patterns are the table's own: the
// conversion tests below read them through the shown texts).
const RigaAttesa Righe[] = {
    {1, 0, "[mm]", "mm", 1, 2, 100},
    {1, 1, "[in]", "in", 0.0393700787, 3, 1000},
    {2, 0, "[m/s]", "m", 1, 2, 100},
    {2, 1, "[ft/s]", "ft", 3.2808399, 3, 1000},
    {3, 0, "[m/s\xB2]", "m/s\xB2", 1, 2, 100},
    {3, 1, "[G]", "G", 0.101971621, 2, 100},
    {3, 2, "[ft/s\xB2]", "ft/s\xB2", 3.2808399, 3, 1000},
    {4, 0, "[g]", "g", 1, 2, 100},
    {4, 1, "[oz]", "oz", 0.0352733686, 2, 100},
    {5, 0, "[DaN]", "N", 1, 0, 1},
    {5, 1, "[Kg]", "Kg", 1.01971621, 2, 100},
    {5, 2, "[Lb]", "Lb", 2.24808943, 3, 1000},
    {6, 0, "[mm\xB2]", "mm\xB2", 1, 2, 100},
    {6, 1, "[in\xB2]", "in\xB2", 0.0015500031, 3, 1000},
    {7, 0, "[CC]", "CC", 1, 1, 10},
    {7, 1, "[lt]", "lt", 0.001, 2, 100},
    {7, 2, "[in\xB3]", "in\xB3", 0.0610237441, 2, 100},
    {8, 0,
     "[\xB0"
     "C]",
     "\xB0"
     "C",
     1, 2, 100},
    {8, 1,
     "[\xB0"
     "F]",
     "\xB0"
     "F",
     1.8, 2, 100},
    {9, 0, "[mBar]", "mBar", 1, 1, 10},
    {9, 1, "[psi]", "psi", 0.0145038, 3, 1000},
    {10, 0, "[adm]", "adm", 1, 2, 100},
    {11, 0, "[DaN/mm\xB2]", "N/mm\xB2", 1, 0, 1},
    {11, 1, "[Kg/mm\xB2]", "Kg/mm\xB2", 1.01971621, 2, 100},
    {11, 2, "[Lb/in\xB2]", "Lb/in\xB2", 1450.37738, 3, 1000},
    {12, 0, "[Kg\xB7m]", "Kg\xB7m", 1, 2, 100},
    {12, 1, "[N\xB7m]", "N\xB7m", 9.80665, 0, 1},
    {12, 2,
     "[Lb\xB7"
     "ft]",
     "Lb\xB7"
     "ft",
     7.23301, 3, 1000},
    {13, 0, "[Bar]", "Bar", 1, 0, 10},
    {13, 1, "[psi]", "psi", 14.5038, 3, 1000},
    {14, 0, "[deg x mm2]", "\xB0 x mm\xB2", 1, 2, 100},
    {14, 1, "[deg x in2]", "\xB0 x in\xB2", 0.0015500031, 3, 1000},
    {15, 0, "[deg x mm2 / CC]", "\xB0 x mm\xB2 / CC", 1, 2, 100},
    {15, 1, "[deg x in2 / CC]", "\xB0 x in\xB2 / CC", 0.0015500031, 3, 1000},
    {16, 0, "[s x mm2]", "s x mm\xB2", 1, 2, 100},
    {16, 1, "[s x in2]", "s x in\xB2", 0.0015500031, 3, 1000},
    {17, 0, "[s x mm2 / lt]", "s x mm\xB2 / lt", 1, 2, 100},
    {17, 1, "[s x in2 / lt]", "s x in\xB2 / lt", 0.0015500031, 3, 1000},
    {18, 0, "[kJ/kg]", "kJ/kg", 1, 1, 10},
    {18, 1,
     "[Lb\xB7"
     "ft\xB2/s\xB2 / Lb]",
     "Lb\xB7"
     "ft/s\xB2/Lb",
     10.7639104, 1, 10},
    {19, 0, "[Cv]", "Cv", 1, 2, 100},
    {19, 1, "[Kw]", "Kw", 0.735499, 2, 100},
    {19, 2, "[Hp]", "Hp", 0.98632, 2, 100},
};

TEST_F(UnitsTest, EveryChoiceBuildsItsRow) {
  for (const RigaAttesa& r : Righe) {
    SCOPED_TRACE(testing::Message() << "quantity " << r.q << " choice " << r.scelta);
    Scegli(r.q, r.scelta);
    EXPECT_EQ(EtichettaUnita[r.q], r.etichetta);
    EXPECT_EQ(SiglaUnita[r.q], r.sigla);
    EXPECT_NEAR(FattoreUnita[r.q], r.fattore, r.fattore * 1e-6);
    EXPECT_FALSE(FormatoUnita[r.q].empty());
    EXPECT_EQ(DecimaliUnita[r.q], r.decimali);
    EXPECT_EQ(ArrotondamentoUnita[r.q], r.arrotondamento);
    EXPECT_EQ(OffsetTemperatura, r.q == UnitaTemperatura && r.scelta == 1 ? 32 : 0);
    Scegli(r.q, 0);
  }
}

TEST_F(UnitsTest, FirstRunShowsEveryQuantityInItsInternalUnit) {
  OffsetTemperatura = 99;
  InizializzaUnita();
  for (int q = UnitaLunghezza; q <= UnitaPotenza; ++q) {
    EXPECT_EQ(SceltaUnita[q], 0) << q;
    EXPECT_EQ(FattoreUnita[q], 1.0f) << q;
  }
  EXPECT_EQ(OffsetTemperatura, 0);
  EXPECT_EQ(EtichettaUnita[UnitaLunghezza], "[mm]");
  EXPECT_EQ(EtichettaUnita[UnitaAngoloArea], "[deg x mm2]");
  // Entries outside 1 to 19 have no row.
  EXPECT_EQ(FattoreUnita[20], 0.0f);
  EXPECT_EQ(DecimaliUnita[20], 0);
  EXPECT_EQ(FormatoUnita[0], "");
}

TEST_F(UnitsTest, ConversionsBothWays) {
  InizializzaUnita();
  Scegli(UnitaTemperatura, 1);
  EXPECT_EQ(ValoreInUnita(UnitaTemperatura, 20), 68.0f);
  EXPECT_EQ(TestoInUnita(UnitaTemperatura, 20), "68.0");
  EXPECT_FLOAT_EQ(ValoreInterno(UnitaTemperatura, 68), 20.0f);

  Scegli(UnitaLunghezza, 1);
  EXPECT_EQ(TestoInUnita(UnitaLunghezza, 30), "1.181");
  EXPECT_EQ(DecimaliUnita[UnitaLunghezza], 3);
  EXPECT_NEAR(ValoreInterno(UnitaLunghezza, 1.181f), 29.9974f, 1e-3);

  // The offset belongs to temperatures alone.
  Scegli(UnitaPotenza, 1);
  EXPECT_EQ(TestoInUnita(UnitaPotenza, 100), "73.55");
  EXPECT_NEAR(ValoreInterno(UnitaPotenza, 73.5499f), 100.0f, 1e-3);

  // Entries without a row pass values through instead of zeroing or dividing by 0.
  EXPECT_EQ(ValoreInUnita(20, 5), 5.0f);
  EXPECT_EQ(ValoreInterno(20, 5), 5.0f);
  EXPECT_EQ(ValoreInterno(-3, 5), 5.0f);
}

TEST_F(UnitsTest, RangeHintShowsConvertedLimitsAndSymbol) {
  InizializzaUnita();
  EXPECT_EQ(TestoIntervallo("Bore", UnitaLunghezza, 10, 100), "Bore [10.0; 100.0] mm");
  Scegli(UnitaLunghezza, 1);
  EXPECT_EQ(TestoIntervallo("Bore", UnitaLunghezza, 10, 100), "Bore [0.394; 3.937] in");
  Scegli(UnitaTemperatura, 1);
  EXPECT_EQ(TestoIntervallo("T", UnitaTemperatura, -10, 0), "T [14.0; 32.0] \xB0"
                                                            "F");
}

// A value another box holds, named as the cause of a range, reads as that box shows it: to
// the unit's decimals where it has more, as stored where it has fewer.
TEST_F(UnitsTest, ACauseNamesItsValueAsItsBoxShowsIt) {
  InizializzaUnita();
  EXPECT_EQ(Origine("B", 18, ScalaDi(UnitaLunghezza)), "B = 18 mm");
  EXPECT_EQ(Origine("B", 18.00004f, ScalaDi(UnitaLunghezza)), "B = 18.0 mm");
  Scegli(UnitaLunghezza, 1);
  EXPECT_EQ(Origine("B", 18, ScalaDi(UnitaLunghezza)), "B = 0.709 in");
  EXPECT_EQ(Origine("B", 1, ScalaDi(UnitaLunghezza)), "B = 0.039 in");
  EXPECT_EQ(Origine("B", 25.4f, ScalaDi(UnitaLunghezza)), "B = 1 in");
}

// An end worked out in single precision from a value typed in inches (1.5 times a width of
// 0.8 in, 30.48 mm) stands for the value the unit shows exactly, 1.2 in: the hint shows that
// end, and that value, typed, passes the check; a value a step beyond does not. An end the
// range excludes keeps its value out.
TEST_F(UnitsTest, AnEndExactInTheUnitShownIsThatValue) {
  InizializzaUnita();
  Scegli(UnitaLunghezza, 1);
  const ScalaCasella s = ScalaDi(UnitaLunghezza);
  const float f = FattoreUnita[UnitaLunghezza];
  const float limite = 1.5f * Lettura("0.8").Interno(f);
  auto interno = [f](const char* t) { return Lettura(t).Interno(f); };
  const Ambito a{Da(0), Da(limite), s};
  EXPECT_EQ(TestoEstremo(a.massimo, false, s), "1.2");
  EXPECT_TRUE(AmmessoDa(a, interno("1.2")));
  EXPECT_FALSE(AmmessoDa(a, interno("1.201")));
  EXPECT_EQ(DigitabileDa(a)->massimo, 1.2);
  const Ambito escluso{Da(0), Oltre(limite), s};
  EXPECT_EQ(TestoEstremo(escluso.massimo, false, s), "1.199");
  EXPECT_FALSE(AmmessoDa(escluso, interno("1.2")));
  // A lower end likewise, and a value with no number in it passes no end.
  const Ambito sotto{Da(limite), Da(100), s};
  EXPECT_EQ(TestoEstremo(sotto.minimo, true, s), "1.2");
  EXPECT_TRUE(AmmessoDa(sotto, interno("1.2")));
  EXPECT_FALSE(AmmessoDa(sotto, interno("1.199")));
  EXPECT_FALSE(AmmessoDa({Da(0), Da(limite), s}, std::nanf("")));
  EXPECT_FALSE(AmmessoDa({Da(0), Da(1e30), s}, INFINITY));
  // In millimetres the same end is the limit itself.
  Scegli(UnitaLunghezza, 0);
  EXPECT_EQ(TestoEstremo(Da(limite), false, ScalaDi(UnitaLunghezza)), "30.48");
}

// What a value out of range follows: the boxes of the end it does not pass, and that end's
// value named after the range.
TEST_F(UnitsTest, ARefusedValueFollowsTheEndItDoesNotPass) {
  InizializzaUnita();
  const ScalaCasella s = ScalaDi(UnitaLunghezza);
  const Riferimento ponte{3, 6}, alesaggio{1, 0};
  const Ambito a{Oltre(3, Origine("Bridge", 3, s), {ponte}), Da(54, Origine("Bore", 54, s), {alesaggio}), s};
  EXPECT_EQ(SeguiteDa(a, 2), Seguite{ponte});
  EXPECT_EQ(SeguiteDa(a, 3), Seguite{ponte});
  EXPECT_EQ(SeguiteDa(a, 60), Seguite{alesaggio});
  EXPECT_EQ(SeguiteDa(a, 10), (Seguite{ponte, alesaggio})) << "passed by both: a rule tying boxes";
  const Ambito vuoto{Oltre(60, {}, {ponte}), Da(54, {}, {alesaggio}), s};
  EXPECT_EQ(SeguiteDa(vuoto, 2), (Seguite{ponte, alesaggio})) << "no value: both ends";
  const std::string ammesso = LOADTXT2::Testo(LOADTXT2::MsgBox, 18) + ": [3.01; 54.0] mm";
  EXPECT_EQ(CondizioneIntervallo(a, 2), ammesso + " " + LOADTXT2::Testo(LOADTXT2::MsgBox, 105) + " Bridge = 3 mm");
  EXPECT_EQ(CondizioneIntervallo(a, 60), ammesso + " " + LOADTXT2::Testo(LOADTXT2::MsgBox, 105) + " Bore = 54 mm");
  EXPECT_EQ(CondizioneIntervallo(Ambito{Da(1), Da(54), s}, 60), LOADTXT2::Testo(LOADTXT2::MsgBox, 18) + ": [1.0; 54.0] mm");
}

TEST_F(UnitsTest, ChoicesSurviveARestart) {
  InizializzaUnita();
  SceltaUnita[UnitaLunghezza] = 1;
  SceltaUnita[UnitaTemperatura] = 1;
  SceltaUnita[UnitaPotenza] = 2;
  SceltaUnita[UnitaEnergiaSpecifica] = 1;
  SceltaUnita[21] = 2; // spare entries are kept with the others
  CostruisciTabellaUnita();
  SalvaUnita();
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "System", "Unit8"), "1");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "System", "Unit19"), "2");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "System", "Unit0"), "0");

  SceltaUnita.fill(0);
  FattoreUnita.fill(0);
  OffsetTemperatura = 0;
  InizializzaUnita();
  EXPECT_EQ(SceltaUnita[UnitaLunghezza], 1);
  EXPECT_EQ(SceltaUnita[UnitaPotenza], 2);
  EXPECT_EQ(SceltaUnita[21], 2);
  EXPECT_EQ(EtichettaUnita[UnitaPotenza], "[Hp]");
  EXPECT_EQ(EtichettaUnita[UnitaEnergiaSpecifica], "[Lb\xB7"
                                                   "ft\xB2/s\xB2 / Lb]");
  EXPECT_EQ(OffsetTemperatura, 32);
  EXPECT_EQ(TestoInUnita(UnitaTemperatura, 20), "68.0");
}

TEST_F(UnitsTest, StoredTextsReadAsRoundedChoicesOrFallBackToTheInternalUnit) {
  struct Caso {
    int q;
    const char* memorizzato;
    int16_t scelta;
  } casi[] = {
      {UnitaAccelerazione, "2", 2}, {UnitaAccelerazione, "1.5", 2}, // halves go to the even choice
      {UnitaCilindrata, "2.5", 2},  {UnitaCoppia, " 1", 1},
      {UnitaLunghezza, "7", 0},                             // not a choice of its quantity
      {UnitaForza, "-1", 0},        {UnitaMassa, "abc", 0}, // no number reads as 0
      {UnitaPotenza, "99999", 0},                           // beyond 16 bits
      {UnitaAdimensionale, "1", 0},                         // the only choice is 0
  };
  for (const Caso& c : casi) Platform::SaveSetting("Zarvel.ini", "System", "Unit" + std::to_string(c.q), c.memorizzato);
  InizializzaUnita();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.memorizzato);
    EXPECT_EQ(SceltaUnita[c.q], c.scelta);
    EXPECT_GT(FattoreUnita[c.q], 0.0f);
  }
  EXPECT_EQ(EtichettaUnita[UnitaLunghezza], "[mm]");
  EXPECT_EQ(EtichettaUnita[UnitaAccelerazione], "[ft/s\xB2]");
}

TEST_F(UnitsTest, AreaDerivedLabelsComeFromTheLanguageTexts) {
  for (int q : {UnitaAngoloArea, UnitaAngoloAreaSpecifica, UnitaTempoArea, UnitaTempoAreaSpecifica}) SceltaUnita[q] = 1;
  CostruisciTabellaUnita();
  EXPECT_EQ(EtichettaUnita[UnitaAngoloArea], LOADTXT2::Etichette[3]);
  EXPECT_EQ(EtichettaUnita[UnitaAngoloAreaSpecifica], LOADTXT2::Etichette[5]);
  EXPECT_EQ(EtichettaUnita[UnitaTempoArea], LOADTXT2::Etichette[11]);
  EXPECT_EQ(EtichettaUnita[UnitaTempoAreaSpecifica], LOADTXT2::Etichette[13]) << "per litre, in square inches";
  // Before the texts are loaded the labels are empty, never garbage.
  LOADTXT2::Etichette.clear();
  CostruisciTabellaUnita();
  EXPECT_EQ(EtichettaUnita[UnitaTempoArea], "");
}

} // namespace
