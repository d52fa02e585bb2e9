// Crank kinematics per degree and the reed petal frequency.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "project/Calcoli.h"
#include "project/CalcoliCinematica.h"
#include "project/Prove.h"

namespace {

// Prova returns a reference into the shared Generale::Prove array, so anything written through it
// stays in global state for later tests; Tab reads row riga of slot t from a flat per-degree table
// through Generale::IndiceProva.
DatiProva& Prova(int t) { return Generale::Prove[static_cast<size_t>(t)]; }
float Tab(const std::vector<float>& v, int riga, int t) { return v[Generale::IndiceProva(riga, t)]; }

// Before each test, slot 2 gets bore 54, stroke 54, rod 110 and speed 14000, then the load runs
// before the kinematics update, so every TEST_F reads tables already filled for that engine.
class Kinematics : public ::testing::Test {
protected:
  void SetUp() override {
    Prova(2).Manovellismo.Alesaggio = 54;
    Prova(2).Manovellismo.Corsa = 54;
    Prova(2).Manovellismo.LunghezzaBiella = 110;
    Prova(2).Manovellismo.RegimeStudio = 14000;
    Calcoli::CaricaDatiManovellismo(2);
    Calcoli::AggiornaCinematica(2);
  }
};

TEST_F(Kinematics, ReferenceEngineFigures) {
  Calcoli::TabelleCinematica k;
  ASSERT_TRUE(Calcoli::CalcolaTabelleCinematica(54, 54, 110, 14000, k));
  EXPECT_NEAR(k.Lambda, 0.24545, 5e-6);
  EXPECT_NEAR(k.Omega, 1466.08, 0.01);
  EXPECT_NEAR(k.Ampiezza, 58033, 1);
  EXPECT_NEAR(k.Cilindrata, 123671.94, 0.05);

  EXPECT_NEAR(Calcoli::Cilindrata, 123671.94, 0.05);
  const auto& m = Prova(2).Manovellismo;
  EXPECT_NEAR(m.Cilindrata, 123.672, 5e-4);
  EXPECT_FLOAT_EQ(m.MetaBiella, 55);
  EXPECT_FLOAT_EQ(m.RapportoAlesaggioCorsa, 1);
  EXPECT_NEAR(m.Lambda, 0.24545, 5e-6);
  // The kinematics update leaves Generale::DatiPresenti at -1, the true value of these int16
  // flags.
  EXPECT_EQ(Generale::DatiPresenti, -1);

  // At 90° with r 27 and L 110: displacement 27 + 110·(1 − √(1 − λ²)) = 30.365, speed ω·r =
  // 39.584, and acceleration ω²r·(cos 90° + λ·cos 180°) = −58033·0.24545 = −14244.5.
  EXPECT_NEAR(Tab(Generale::SpostamentoPistone, 90, 2), 30.365, 5e-4);
  EXPECT_NEAR(Tab(Generale::VelocitaPistone, 90, 2), 39.584, 5e-4);
  EXPECT_NEAR(Tab(Generale::AccelerazionePistone, 90, 2), -14244.5, 1);
  // At 180° the piston has moved the whole stroke, and the swept volume equals the full
  // displacement in cm³.
  EXPECT_FLOAT_EQ(Tab(Generale::SpostamentoPistone, 180, 2), 54);
  EXPECT_NEAR(Tab(Generale::VolumeSpazzato, 180, 2), 123.672, 5e-4);
  // The first-order term at 0° is ω²·r written out: (14000·π/30)² times 54/2000 m.
  EXPECT_NEAR(Tab(Generale::AccelerazionePrimoOrdine, 0, 2),
              14000.0 * 14000 * 3.14159265 * 3.14159265 / 900 * 54 / 2000, 2);
  EXPECT_NEAR(Tab(Generale::AccelerazioneSecondoOrdine, 0, 2), 14244.5, 1);
  // The angle column holds its own row index, here 237 degrees.
  EXPECT_FLOAT_EQ(Tab(Generale::AngoloManovella, 237, 2), 237);
  // Other slots are untouched.
  EXPECT_EQ(Tab(Generale::SpostamentoPistone, 90, 1), 0);
}

// For each i from 181 to 360, row i must equal row 360 − i (270 against 90, 360 against 0);
// EXPECT_EQ on floats needs bit-for-bit equality, not just closeness, and speed must flip its
// sign.
TEST_F(Kinematics, SecondHalfMirrorsFirstWithSpeedReversed) {
  for (int i = 181; i <= 360; ++i) {
    const int m = 360 - i;
    SCOPED_TRACE(i);
    EXPECT_EQ(Tab(Generale::SpostamentoPistone, i, 2), Tab(Generale::SpostamentoPistone, m, 2));
    EXPECT_EQ(Tab(Generale::VelocitaPistone, i, 2), -Tab(Generale::VelocitaPistone, m, 2));
    EXPECT_EQ(Tab(Generale::AccelerazionePistone, i, 2), Tab(Generale::AccelerazionePistone, m, 2));
    EXPECT_EQ(Tab(Generale::AccelerazionePrimoOrdine, i, 2), Tab(Generale::AccelerazionePrimoOrdine, m, 2));
    EXPECT_EQ(Tab(Generale::AccelerazioneSecondoOrdine, i, 2), Tab(Generale::AccelerazioneSecondoOrdine, m, 2));
    EXPECT_EQ(Tab(Generale::VolumeSpazzato, i, 2), Tab(Generale::VolumeSpazzato, m, 2));
  }
  // Speed is zero at both dead centres and at the cycle's end, positive just before 180° and
  // negative just after.
  for (int i : {0, 180, 360}) EXPECT_NEAR(Tab(Generale::VelocitaPistone, i, 2), 0, 1e-5) << i;
  EXPECT_GT(Tab(Generale::VelocitaPistone, 179, 2), 0);
  EXPECT_LT(Tab(Generale::VelocitaPistone, 181, 2), 0);
}

// Each case gives a crank that cannot turn: zero stroke, zero rod, a rod of 20 shorter than the
// crank radius of 27, and a negative stroke; the table call must return false and leave every
// output at 0.
TEST(KinematicsRefused, CrankThatCannotTurnGivesZeros) {
  struct Caso {
    float s, L;
  } casi[] = {{0, 110}, {54, 0}, {54, 20}, {-5, 110}};
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.s << " " << c.L);
    Calcoli::TabelleCinematica k;
    EXPECT_FALSE(Calcoli::CalcolaTabelleCinematica(54, c.s, c.L, 14000, k));
    EXPECT_EQ(k.Cilindrata, 0);
    EXPECT_EQ(k.Lambda, 0);
    for (int i = 0; i <= 360; ++i) ASSERT_EQ(k.Spostamento[static_cast<size_t>(i)], 0);

    // Clearing every slot keeps one case's data from leaking into the next.
    Generale::Prove = {};
    Generale::Prove[1].Manovellismo = {54, c.s, c.L, 14000};
    Calcoli::CaricaDatiManovellismo(1);
    Calcoli::AggiornaCinematica(1);
    // Through the global path the bore/stroke ratio is 54/s only for a positive stroke and 0
    // otherwise, and Lambda must stay finite rather than become NaN or infinity.
    EXPECT_EQ(Generale::Prove[1].Manovellismo.RapportoAlesaggioCorsa, c.s > 0 ? 54 / c.s : 0);
    EXPECT_TRUE(std::isfinite(Generale::Prove[1].Manovellismo.Lambda));
  }
}

// Material "A", 0.3 thick, 20 wide and 30 free gives 277.4; an unknown or empty material code, or
// any zero dimension, gives 0.
TEST(ReedFrequency, PetalFrequencyByMaterial) {
  EXPECT_NEAR(Calcoli::FrequenzaPropriaPetalo("A", 0.3f, 20, 30), 277.4, 0.05);
  // Stiffer per mass than steel: carbon fibre rings higher than glass fibre.
  EXPECT_GT(Calcoli::FrequenzaPropriaPetalo("C", 0.3f, 20, 30), Calcoli::FrequenzaPropriaPetalo("V", 0.3f, 20, 30));
  struct Caso {
    const char* m;
    float h, b, l;
  } nulli[] = {{"X", 0.3f, 20, 30}, {"", 0.3f, 20, 30}, {"A", 0, 20, 30}, {"A", 0.3f, 0, 30}, {"A", 0.3f, 20, 0}};
  for (const auto& c : nulli)
    EXPECT_EQ(Calcoli::FrequenzaPropriaPetalo(c.m, c.h, c.b, c.l), 0) << c.m << c.h << c.b << c.l;
}

// The frequency is written only when AspirazioneLamellare is -1: with 0 the preset 123 stays, and
// with -1 the 277.4 from the direct call is stored; the load runs before each calculation.
TEST(ReedFrequency, StoredOnlyForReedIntakes) {
  Generale::Prove = {};
  auto& lam = Generale::Prove[3].Lamelle;
  lam = {};
  lam.Materiale = "A";
  lam.Spessore = 0.3f;
  lam.LarghezzaPetalo = 20;
  lam.LunghezzaLibera = 30;
  lam.FrequenzaPropria = 123;
  lam.AspirazioneLamellare = 0;
  Calcoli::CaricaDatiLamelle(3);
  Calcoli::CalcolaFrequenzaLamelle(3);
  EXPECT_EQ(lam.FrequenzaPropria, 123);

  lam.AspirazioneLamellare = -1;
  Calcoli::CaricaDatiLamelle(3);
  Calcoli::CalcolaFrequenzaLamelle(3);
  EXPECT_NEAR(lam.FrequenzaPropria, 277.4, 0.05);

  // A petal that cannot be computed stores 0, not the frequency of the test before.
  auto& altra = Generale::Prove[4].Lamelle;
  // Slot 4 starts as a copy of slot 3, including its stored 277.4, so the 0 shows the value is
  // replaced and not kept.
  altra = lam;
  altra.Materiale = "Q";
  Calcoli::CaricaDatiLamelle(4);
  Calcoli::CalcolaFrequenzaLamelle(4);
  EXPECT_EQ(altra.FrequenzaPropria, 0);
}

} // namespace
