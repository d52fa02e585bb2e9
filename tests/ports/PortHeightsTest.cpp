// Piston travel per quarter degree, open heights, port heights at BDC, default widths.
#include <algorithm>
#include <gtest/gtest.h>

#include "ports/AltezzeLuci.h"
#include "ports/LuciTabelle.h"
#include "project/Calcoli.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace {

// Reads the open-height table at step s of group g. Steps are quarter degrees: step 360 is 90
// degrees, 720 is BDC and 1440 closes the turn.
float H(int s, int g) { return LUCI::AltezzaAperta(static_cast<size_t>(s), static_cast<size_t>(g)); }

// Fills slot 2 with a 54 x 54 crank, a 110 rod and 14,000 rpm. It sets the main exhaust, the first
// transfer pair and the intake present (-1); the other ports keep whatever the slot held.
class PortHeights : public ::testing::Test {
protected:
  void SetUp() override {
    // Slot 2 is made current so the per-test tables are written at index 2.
    // BdcPortOpensHoldsAndCloses checks that slot 1's entry stays 0.
    Generale::ProvaCorrente = 2;
    auto& p = Generale::Prove[2];
    p.Manovellismo = {54, 54, 110, 14000};
    auto& sc = p.Luci[LuceScaricoPrincipale];
    sc.Presente = -1;
    sc.AngoloApertura = 90; // opens 90 degrees after TDC
    // 4 x 150.125 = 600.5, which rounds to step 600, so the held full height starts right after
    // step 600.
    sc.AngoloMassimaApertura = 150.125f;
    auto& tr = p.Luci[LuceTravaso1];
    tr.Presente = -1;
    tr.AngoloApertura = 60;
    tr.AngoloMassimaApertura = 180;
    auto& asp = p.Luci[LuceAspirazione];
    asp.Presente = -1;
    asp.AngoloApertura = 60; // open from 300 to 60 degrees through TDC
    asp.AngoloMassimaApertura = 180;
  }
  // The records are loaded into the working values before the heights are built from them. A
  // record edited in a test takes effect only through this pair of calls.
  void Calcola() {
    Calcoli::CaricaDatiLuci(2);
    Grafici::CalcolaAltezzeLuci(2);
  }
};

TEST_F(PortHeights, PistonTravelPerQuarterDegreeAtTheTestSlot) {
  Calcola();
  const auto& c = LUCI::CorsaPistoneQuarti[2];
  EXPECT_EQ(c[0], 0);
  // At 90 degrees the travel is 27 + 110 - sqrt(110^2 - 27^2) = 137 - 106.635 = 30.365, past half
  // the stroke.
  EXPECT_NEAR(c[360], 30.365, 5e-4);
  EXPECT_FLOAT_EQ(c[720], 54);
  // The table is symmetric about BDC, which is step 720.
  for (int s = 0; s <= 720; ++s) ASSERT_NEAR(c[static_cast<size_t>(1440 - s)], c[static_cast<size_t>(s)], 1e-4) << s;
}

TEST_F(PortHeights, BdcPortOpensHoldsAndCloses) {
  Calcola();
  // Height 0 at the opening angle (step 360) and above 0 one step later.
  EXPECT_EQ(H(359, 1), 0);
  EXPECT_EQ(H(360, 1), 0);
  EXPECT_GT(H(361, 1), 0);
  // Fully open from 150.125 degrees: steps 601..839 hold step 600 (nint(600.5) = 600).
  EXPECT_GT(H(600, 1), H(599, 1));
  for (int s = 601; s <= 839; ++s) ASSERT_EQ(H(s, 1), H(600, 1)) << s;
  // The hold ends at step 839 and the height falls after it. Closing mirrors the opening at 1440 -
  // 360 = 1080, so step 1081 is closed.
  EXPECT_LT(H(841, 1), H(600, 1));
  EXPECT_EQ(H(1081, 1), 0);
  // Maximum opening 180: rises to BDC and falls symmetrically.
  EXPECT_GT(H(720, 3), H(719, 3));
  EXPECT_NEAR(H(721, 3), H(719, 3), 1e-4);
  // Port heights at BDC, also written into the records.
  const float x90 = Grafici::CorsaPistone(54, 110, 90);
  EXPECT_FLOAT_EQ(LUCI::AltezzaLuci[1], H(720, 1));
  // Since the port is held fully open from 150 degrees, its height at BDC is the travel at 150
  // minus the travel at 90.
  EXPECT_NEAR(LUCI::AltezzaLuci[1], Grafici::CorsaPistone(54, 110, 150) - x90, 1e-4);
  EXPECT_EQ(Generale::Prove[2].Luci[LuceScaricoPrincipale].AltezzaSpazzata, LUCI::AltezzaLuci[1]);
  EXPECT_EQ(Generale::AltezzaLuciAngolo[Generale::IndiceLuci(600, 1, 2)], H(600, 1));
  EXPECT_EQ(Generale::AltezzaLuciAngolo[Generale::IndiceLuci(600, 1, 1)], 0);
  EXPECT_EQ(LUCI::AngoloInizioScarico, 90);
  EXPECT_EQ(LUCI::AngoloInizioTravaso1, 120);
}

TEST_F(PortHeights, HoldStartingOnItsOwnStepUsesThatStep) {
  // 4 x 150.175 = 600.7 rounds to 601, the first held step itself: it keeps its own
  // height instead of whatever an earlier computation left in the table.
  Generale::Prove[2].Luci[LuceScaricoPrincipale].AngoloMassimaApertura = 150.175f;
  // A stale value that the computation must overwrite.
  LUCI::AltezzaAperta(601, 1) = 999;
  Calcola();
  EXPECT_GT(H(601, 1), H(600, 1));
  EXPECT_LT(H(601, 1), 54);
  for (int s = 602; s <= 839; ++s) ASSERT_EQ(H(s, 1), H(601, 1)) << s;
}

TEST_F(PortHeights, IntakeAroundTdcAndExtensionAroundBdc) {
  Calcola();
  const float x60 = Grafici::CorsaPistone(54, 110, 60);
  EXPECT_NEAR(H(0, 7), x60, 1e-5); // largest at TDC
  // 60 degrees is step 240.
  EXPECT_NEAR(H(240, 7), 0, 1e-5); // closes at 60 degrees
  EXPECT_EQ(H(241, 7), 0);
  EXPECT_EQ(H(720, 7), 0);
  EXPECT_NEAR(H(1440, 7), H(0, 7), 1e-4);
  EXPECT_NEAR(Generale::Prove[2].Luci[LuceAspirazione].AltezzaSpazzata, x60, 1e-5);

  // A maximum opening of 150 holds the full height within 30 degrees of TDC.
  Generale::Prove[2].Luci[LuceAspirazione].AngoloMassimaApertura = 150;
  Calcola();
  // A maximum opening of 150 leaves 30 degrees either side of TDC. The held height is the travel
  // at 60 minus the travel at 30.
  const float pieno = x60 - Grafici::CorsaPistone(54, 110, 30);
  EXPECT_FLOAT_EQ(H(0, 7), pieno);
  EXPECT_FLOAT_EQ(H(119, 7), pieno);
  EXPECT_GT(H(121, 7), H(200, 7));

  // With the extended intake, group 7 carries both ports.
  auto& prol = Generale::Prove[2].Luci[LuceAspirazioneProlungata];
  prol.Presente = -1;
  prol.AngoloApertura = 50;
  Calcola();
  EXPECT_EQ(LUCI::NumeroLuciGruppo[8], 2);
  // The extension opens 50 degrees before BDC, at 130 degrees, which is step 520.
  EXPECT_EQ(H(520, 7), 0);
  EXPECT_GT(H(521, 7), 0);
  EXPECT_NEAR(H(720, 7), 54 - Grafici::CorsaPistone(54, 110, 130), 1e-4);
  // The group's height at BDC adds the extension's height at BDC to the intake's height at TDC.
  EXPECT_FLOAT_EQ(LUCI::AltezzaLuci[7], H(720, 7) + H(0, 7));
  EXPECT_EQ(prol.AltezzaSpazzata, H(720, 7));

  prol.Presente = 0;
  Calcola();
  EXPECT_EQ(LUCI::NumeroLuciGruppo[8], 0);
}

TEST_F(PortHeights, RotaryValveKeepsTheIntakeHeight) {
  auto& asp = Generale::Prove[2].Luci[LuceAspirazione];
  asp.Presente = 0;
  asp.ValvolaRotante = -1;
  // With the rotary valve flag set and the intake absent, this preset swept height must survive
  // the computation.
  asp.AltezzaSpazzata = 17;
  Calcola();
  EXPECT_EQ(asp.AltezzaSpazzata, 17);
  EXPECT_EQ(LUCI::NumeroLuciGruppo[7], 1);
}

TEST_F(PortHeights, GroupCountsFromTheConfiguration) {
  struct Caso {
    bool coppia2, coppia3;
    int16_t n4, n5;
  } casi[] = {{false, false, 0, 0}, {true, false, 1, 0}, {true, true, 1, 1}, {false, true, 1, 1}};
  for (const auto& c : casi) {
    Generale::Prove[2].Luci[LuceTravaso2].Presente = c.coppia2 ? -1 : 0;
    Generale::Prove[2].Luci[LuceTravaso3].Presente = c.coppia3 ? -1 : 0;
    Calcola();
    EXPECT_EQ(LUCI::NumeroLuciGruppo[4], c.n4) << c.coppia2 << c.coppia3;
    EXPECT_EQ(LUCI::NumeroLuciGruppo[5], c.n5) << c.coppia2 << c.coppia3;
  }
  EXPECT_EQ(LUCI::NumeroLuciGruppo[1], 1);
  EXPECT_EQ(LUCI::NumeroLuciGruppo[3], 1);
  EXPECT_EQ(LUCI::NumeroLuciGruppo[2], 0);
}

TEST_F(PortHeights, CrankThatCannotTurnGivesNoHeights) {
  // With a rod length of 0 the crank cannot turn, so every height in groups 1 to 7 must stay 0.
  Generale::Prove[2].Manovellismo.LunghezzaBiella = 0;
  Calcola();
  for (int s = 0; s <= 1440; ++s)
    for (int g = 1; g <= 7; ++g) ASSERT_EQ(H(s, g), 0) << s << " " << g;
}

TEST_F(PortHeights, DefaultWidthsFromTheBore) {
  auto& p = Generale::Prove[2];
  p.Manovellismo.Alesaggio = 50;
  p.Luci[LuceScaricoAusiliario].Presente = -1;
  // A width already stored is kept; only widths of 0 receive defaults.
  p.Luci[LuceBoost].Larghezza = 12; // set by the user: kept
  Calcola();
  const float c = static_cast<float>(3.14159265358979 * 50);
  const float l = c / 12;
  EXPECT_NEAR(p.Luci[LuceScaricoPrincipale].Larghezza, 27.634, 5e-4);
  EXPECT_NEAR(p.Luci[LuceScaricoAusiliario].Larghezza, 2 * l / 3, 1e-5);
  EXPECT_NEAR(p.Luci[LuceTravaso2].Larghezza, l + l / 18, 1e-5);
  EXPECT_NEAR(p.Luci[LuceAspirazione].Larghezza, 2 * l, 1e-5);
  EXPECT_EQ(p.Luci[LuceBoost].Larghezza, 12);

  // Every width is cleared and the auxiliary exhaust removed. The main exhaust then gets pi x 50 /
  // 5 = 31.416, wider than the 27.634 it got beside the auxiliary.
  for (auto& luce : p.Luci) luce.Larghezza = 0;
  p.Luci[LuceScaricoAusiliario].Presente = 0;
  Grafici::ImpostaLarghezzeLuci(2);
  EXPECT_NEAR(p.Luci[LuceScaricoPrincipale].Larghezza, 31.416, 5e-4);
  EXPECT_NEAR(p.Luci[LuceBoost].Larghezza, c / 10, 1e-5);
}

} // namespace
