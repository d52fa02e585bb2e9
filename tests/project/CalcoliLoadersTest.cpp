// Group loaders: plain copies, derived ratios, defaults and the port working values.
#include <gtest/gtest.h>
#include <memory>

#include "core/LOADTXT2.h"
#include "ports/LuciTabelle.h"
#include "project/AzzeraProve.h"
#include "project/Calcoli.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ValoriProva.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

DatiProva& Prova(int t) { return Generale::Prove[static_cast<size_t>(t)]; }

class Loaders : public ::testing::Test {
protected:
  void SetUp() override {
    Generale::Prove = {};
    LUCI::LarghezzaLuceTravaso1 = LUCI::SecondaLarghezzaLuceTravaso1 = LUCI::TerzaLarghezzaLuceTravaso1 = 0;
    LUCI::LarghezzaLuciTravasi = LUCI::SecondaLarghezzaLuciTravasi = LUCI::TerzaLarghezzaLuciTravasi = {};
  }
  // A test with every port present, as the configuration page leaves it.
  static void TuttePresenti(int t) {
    for (auto& l : Prova(t).Luci) l.Presente = l.Visibile = -1;
  }
};

TEST_F(Loaders, CrankcaseCompressionRatio) {
  Calcoli::Cilindrata = 123671.94f;
  auto& a = Prova(1).Alimentazione;
  a.VolumeCarter = 250;
  Calcoli::CaricaDatiAlimentazione(1);
  EXPECT_FLOAT_EQ(Calcoli::RapportoCompressioneCarter[1], 1.494688f);
  EXPECT_FLOAT_EQ(a.RapportoCompressioneCarter, 1.494688f);

  // No crankcase volume: the working value is 0 and the record keeps its ratio.
  a.VolumeCarter = 0;
  a.RapportoCompressioneCarter = 1.3f;
  Calcoli::CaricaDatiAlimentazione(1);
  EXPECT_EQ(Calcoli::RapportoCompressioneCarter[1], 0);
  EXPECT_FLOAT_EQ(a.RapportoCompressioneCarter, 1.3f);
}

TEST_F(Loaders, TransferWidthRatiosFromThePortWidths) {
  // A rectangular 25 mm main transfer: the 20 mm duct is 0.8 of it.
  auto& tr = Prova(1).Luci[LuceTravaso1];
  tr.Forma = FormaRettangolo;
  tr.Larghezza = 25;
  EXPECT_FLOAT_EQ(Calcoli::RapportoLarghezzaTravaso(20, tr), 0.8f);

  // A trapezoid second pair: the widest of its widths counts; six decimals, half up. The
  // port loader still files the widths in the older format's slots.
  auto& t2 = Prova(1).Luci[LuceTravaso2];
  t2.Presente = -1;
  t2.Forma = FormaTrapezioIsoscele;
  t2.Larghezza = 24;
  t2.Quote(1) = 30;
  EXPECT_FLOAT_EQ(Calcoli::RapportoLarghezzaTravaso(18, t2), 0.6f);
  EXPECT_FLOAT_EQ(Calcoli::RapportoLarghezzaTravaso(20, t2), 0.666667f);
  Calcoli::CaricaDatiLuci(1);
  EXPECT_FLOAT_EQ(LUCI::SecondaLarghezzaLuciTravasi[1], 24);
  EXPECT_FLOAT_EQ(LUCI::TerzaLarghezzaLuciTravasi[1], 30);

  // A port that gives no width leaves the duct as wide as the port, whatever another
  // port or test gave before.
  auto& t3 = Prova(1).Luci[LuceTravaso3];
  t3.Forma = FormaLibera;
  t3.Larghezza = 0;
  EXPECT_FLOAT_EQ(Calcoli::RapportoLarghezzaTravaso(16, t3), 1.0f);
}

TEST_F(Loaders, CalibrationOffset) {
  // Bench values are held in CV and kgf m, the run's in kW and N m: the correction is kW.
  auto& s = Prova(1).Simulazione;
  s.ConfrontoBanco = -1;
  s.TaraturaSuPotenza = 0;
  s.CoppiaBanco = 1.5f;
  s.PotenzaSimulata = 14;
  s.CoppiaSimulata = 14.0f * 9551.0f / 9750.0f; // 13.714 N m
  s.RegimeTaratura = 9750;
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(s), 1.016, 0.001);

  s.TaraturaSuPotenza = -1;
  s.PotenzaBanco = 20;
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(s), 0.710, 0.001);

  // The offset stays with the test once the form has left bench mode.
  s.ConfrontoBanco = 0;
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(s), 0.710, 0.001);
  // A bench figure of 0 and a calibration point that absorbs power are figures like any:
  // -0.06 CV simulated at 1000 rpm against 9 kgf m on the bench gives +9.29 kW.
  s.PotenzaBanco = 0;
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(s), -14.0, 1e-4);
  s.TaraturaSuPotenza = 0;
  s.CoppiaBanco = 9;
  s.RegimeTaratura = 1000;
  s.PotenzaSimulata = -0.06f * 0.735499f;
  s.CoppiaSimulata = s.PotenzaSimulata * 9551.0f / 1000.0f;
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(s), 9.285, 0.001);
  // The power road likewise: -0.06 CV simulated against 2 CV on the bench gives 2.06 CV,
  // and the run adds it to every point.
  s.TaraturaSuPotenza = -1;
  s.PotenzaBanco = 2;
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(s), 2.06 * 0.735499, 1e-4);
  const auto mot = std::make_unique<Prest::Motore>();
  Prest::CopiaDatiProva(Prova(1), Prest::LeggeAreeProva(1), *mot);
  EXPECT_NEAR(mot->CorrezionePotenza, 2.06 * 0.735499, 1e-4);
  // Without the simulated point (the comparison declined) there is no offset, never one
  // another test had.
  s.PotenzaSimulata = s.CoppiaSimulata = 0;
  EXPECT_EQ(Calcoli::CorrezioneTaratura(s), 0.0f);
}

TEST_F(Loaders, SimulationSpeedsRoundHalfToEven) {
  auto& s = Prova(1).Simulazione;
  s.RegimeIniziale = 6000.5f;
  s.RegimeFinale = 12001.5f;
  s.PassoRegime = 250.4f;
  s.RegimeTaratura = 1e9f; // beyond 16 bits: refused as 0
  Calcoli::CaricaDatiSimulazione(1);
  EXPECT_EQ(Calcoli::RegimeIniziale, 6000);
  EXPECT_EQ(Calcoli::RegimeFinale, 12002);
  EXPECT_EQ(Calcoli::PassoRegime, 250);
  EXPECT_EQ(Calcoli::RegimeTaratura, 0);
}

TEST_F(Loaders, CombustionValuesAreCopied) {
  Prova(1).Combustione = {11.5f, 18, 12.5f, 0.9f, 43000.0};
  Calcoli::CaricaDatiCombustione(1);
  EXPECT_FLOAT_EQ(Calcoli::RapportoCompressione[1], 11.5f);
  EXPECT_EQ(Calcoli::PotereCalorifico, 43000.0);
}

TEST_F(Loaders, ReedAndExhaustFlagsAndLastDivergentDiameter) {
  auto& lam = Prova(2).Lamelle;
  lam.AspirazioneLamellare = -1;
  lam.PresenzaStop = 0;
  lam.Materiale = "C";
  Calcoli::CaricaDatiLamelle(2);
  EXPECT_EQ(Calcoli::AspirazioneLamellare[2], "S");
  EXPECT_EQ(Calcoli::PresenzaStop[2], "N");
  EXPECT_EQ(Calcoli::MaterialePetali[2], "C");

  auto& sc = Prova(2).Scarico;
  sc.FasaturaVariabile = -1;
  sc.DiametriDivergente = {0, 40, 50, 60, 70, 80, 90, 100, 110};
  sc.LunghezzaTotale = 900;
  for (int16_t n : {3, 0, 9}) {
    sc.PartizioniDivergente = n;
    Calcoli::CaricaDatiScarico(2);
    EXPECT_FLOAT_EQ(Calcoli::DiametroUltimoDivergente[2], n == 3 ? 60 : 0) << n;
  }
  EXPECT_EQ(Calcoli::FasaturaVariabile, "S");
  EXPECT_FLOAT_EQ(Calcoli::DiametroDivergente8[2], 110);
  EXPECT_FLOAT_EQ(Calcoli::LunghezzaTotaleScarico, 900);
}

TEST_F(Loaders, IntakeDuctAngleFollowsTheExtendedIntake) {
  auto& a = Prova(1).Alimentazione;
  a.AngoloCondottoAspirazione = 30;
  a.AngoloCondottoAspirazioneBoost = 45;
  Calcoli::AngoloCondottoAspirazione = Calcoli::AngoloCondottoAspirazioneBoost = -1;
  Calcoli::CaricaDatiAlimentazione(1);
  EXPECT_EQ(Calcoli::AngoloCondottoAspirazione, 30);
  EXPECT_EQ(Calcoli::AngoloCondottoAspirazioneBoost, -1);
  Prova(1).Luci[LuceAspirazioneProlungata].Presente = -1;
  Calcoli::CaricaDatiAlimentazione(1);
  EXPECT_EQ(Calcoli::AngoloCondottoAspirazioneBoost, 45);
}

TEST_F(Loaders, TestNameDefault) {
  LOADTXT2::Tab = {"", "x", "y", "Test "};
  Calcoli::CaricaDatiManovellismo(3);
  EXPECT_EQ(Prova(3).NomeProva, "Test 3");
  Prova(4).NomeProva = "Mine";
  Calcoli::CaricaDatiLuci(4);
  EXPECT_EQ(Prova(4).NomeProva, "Mine");
}

TEST_F(Loaders, ExtendedIntakeLendsItsTimingToTheIntake) {
  auto& asp = Prova(1).Luci[LuceAspirazione];
  auto& prol = Prova(1).Luci[LuceAspirazioneProlungata];
  asp.Presente = prol.Presente = -1;
  asp.AngoloApertura = 0;
  asp.AngoloMassimaApertura = 150;
  prol.AngoloApertura = 62;
  Calcoli::CaricaFasatureLuci(1);
  EXPECT_EQ(LUCI::FasaturaAspirazione, 62);
  EXPECT_EQ(asp.AngoloMassimaApertura, 180);
  EXPECT_EQ(LUCI::FasaturaAspirazioneProlungata, 62);
}

TEST_F(Loaders, NothingOfThePreviousTestLeaks) {
  // Test 1 has every port, a bridged exhaust and boost and a rotary valve.
  TuttePresenti(1);
  for (auto& l : Prova(1).Luci) {
    l.AngoloApertura = 40;
    l.AngoloMassimaApertura = 150;
    l.AltezzaSpazzata = 9;
  }
  Prova(1).Luci[LuceScaricoPrincipale].Traversino = -1;
  Prova(1).Luci[LuceBoost].Traversino = -1;
  Prova(1).Luci[LuceAspirazione].ValvolaRotante = -1;
  Prova(1).Luci[LuceAspirazione].AperturaValvolaRotante() = 140;
  Prova(1).Luci[LuceAspirazione].DurataValvolaRotante() = 200;
  Calcoli::CaricaDatiLuci(1);
  EXPECT_EQ(LUCI::ScaricoConTraversino, 1);
  EXPECT_EQ(LUCI::ScarichiAusiliari, 1);
  EXPECT_EQ(LUCI::ConfigTravasi, 3);
  EXPECT_EQ(LUCI::ConfigBoost, 2);
  EXPECT_EQ(LUCI::ConfigAspirazione, 2);
  EXPECT_EQ(LUCI::ConfigValvolaRotante, 1);
  EXPECT_EQ(LUCI::AperturaValvolaRotante, 140);
  EXPECT_EQ(LUCI::FasaturaTravasi[1], 40);

  // Test 2 has only the two ports every engine has.
  Prova(2).Luci[LuceScaricoPrincipale].Presente = Prova(2).Luci[LuceTravaso1].Presente = -1;
  Prova(2).Luci[LuceTravaso1].AngoloApertura = 60;
  Calcoli::CaricaDatiLuci(2);
  EXPECT_EQ(LUCI::ScaricoConTraversino, 0);
  EXPECT_EQ(LUCI::ScarichiAusiliari, 0);
  EXPECT_EQ(LUCI::ConfigTravasi, 1);
  EXPECT_EQ(LUCI::ConfigBoost, 0);
  EXPECT_EQ(LUCI::ConfigAspirazione, 0);
  EXPECT_EQ(LUCI::ConfigValvolaRotante, 0);
  EXPECT_EQ(LUCI::FasaturaTravaso1, 60);
  for (float v : {LUCI::FasaturaScaricoAusiliario, LUCI::MassimaAperturaScaricoAusiliario, LUCI::FasaturaTravasi[0],
                  LUCI::FasaturaTravasi[1], LUCI::MassimaAperturaTravasi[1], LUCI::FasaturaBoost,
                  LUCI::AperturaValvolaRotante, LUCI::DurataValvolaRotante, LUCI::MassimaAperturaAspirazione,
                  LUCI::FasaturaAspirazioneProlungata, LUCI::FasaturaAspirazione})
    EXPECT_EQ(v, 0);
  for (int g : {2, 4, 5, 6, 7}) EXPECT_EQ(LUCI::AltezzaLuci[static_cast<size_t>(g)], 0) << g;
}

TEST_F(Loaders, OlderFormatShapeCodesAndRadii) {
  const int16_t forme[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  const int16_t attese[8] = {0, 2, 2, 2, 7, 1, 3, 9};
  TuttePresenti(1);
  for (size_t k = 0; k < 8; ++k) {
    auto& l = Prova(1).Luci[k];
    l.Forma = forme[k];
    for (int i = 1; i <= 4; ++i) l.Raggi(i) = static_cast<float>(i);
  }
  Calcoli::CaricaDatiLuci(1);
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(LUCI::FormaVersionePrecedente[k + 1], attese[k]) << k;
    // Rectangles and ovals lose their corner radii; the other shapes keep them.
    const bool senzaRaggi = forme[k] == FormaRettangolo || forme[k] == FormaOvale;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Prova(1).Luci[k].Raggi(i), senzaRaggi ? 0 : i) << k << " " << i;
  }

  // All rectangles: every record's radii become 0.
  for (auto& l : Prova(2).Luci) {
    l.Forma = FormaRettangolo;
    for (int i = 1; i <= 4; ++i) l.Raggi(i) = 2;
  }
  Calcoli::CaricaDatiLuci(2);
  for (const auto& l : Prova(2).Luci)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(l.Raggi(i), 0);
}

TEST_F(Loaders, OlderFormatDimensionsOfABridgedPort) {
  auto& sc = Prova(1).Luci[LuceScaricoPrincipale];
  sc.Forma = FormaRaccordata;
  sc.Traversino = -1;
  sc.Larghezza = 40;
  sc.LarghezzaTraversino = 4;
  for (int i = 1; i <= 4; ++i) sc.Raggi(i) = static_cast<float>(i);
  auto& au = Prova(1).Luci[LuceScaricoAusiliario];
  au.Presente = -1;
  au.Forma = FormaQuadrilatero;
  au.Larghezza = 12;
  au.Quote(3) = 2.5f;
  for (int i = 1; i <= 4; ++i) au.Raggi(i) = 10.0f * i;
  Calcoli::CaricaDatiLuci(1);
  const auto& q1 = LUCI::QuoteGruppoVersionePrecedente[1];
  EXPECT_EQ(q1.w, 40);
  EXPECT_EQ(q1.t, 4);
  EXPECT_EQ(q1.t1, 1);
  EXPECT_EQ(q1.t2, 2);
  EXPECT_EQ(q1.r1, 3); // beside a bridge the port's own corner is R3
  EXPECT_EQ(q1.r2, 4);
  EXPECT_EQ(LUCI::LarghezzaLuceScarico, 40);
  const auto& q2 = LUCI::QuoteGruppoVersionePrecedente[2];
  EXPECT_EQ(q2.w, 12);
  EXPECT_EQ(q2.d, 2.5f);
  EXPECT_EQ(q2.r1, 10);
  EXPECT_EQ(q2.r2, 20); // auxiliary exhausts and transfers take R2
  EXPECT_EQ(LUCI::LarghezzaLuceScaricoAusiliario, 12);
}

TEST_F(Loaders, FreeOutlinePointsIntoTheOlderTable) {
  auto& l = Prova(1).Luci[LuceTravaso1];
  l.Forma = FormaLibera;
  for (int i = 0; i <= 400; ++i)
    l.PuntiContorno[static_cast<size_t>(i)] = {static_cast<float>(i), -static_cast<float>(i)};
  LUCI::NumeroPuntiContorno = 7;
  LUCI::PassoPuntiVersionePrecedente[3] = 0; // a step of 0 is taken as 1
  LUCI::ContorniVersionePrecedente.Fill(-99);
  Calcoli::CaricaDatiLuci(1);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(LUCI::ContorniVersionePrecedente(static_cast<size_t>(i), 5), i);
    EXPECT_EQ(LUCI::ContorniVersionePrecedente(static_cast<size_t>(i), 6), -i);
  }
  EXPECT_EQ(LUCI::ContorniVersionePrecedente(8, 5), -99);
  LUCI::PassoPuntiVersionePrecedente[3] = 3;
  LUCI::ContorniVersionePrecedente.Fill(-99);
  Calcoli::CaricaDatiLuci(1);
  EXPECT_EQ(LUCI::ContorniVersionePrecedente(4, 5), 4);
  EXPECT_EQ(LUCI::ContorniVersionePrecedente(2, 5), -99);
}

} // namespace

namespace {

TEST(NewProjectLoaders, ResetLeavesEmptyWorkingValues) {
  LOADTXT2::Tab = {"", "", "", "Test "};
  for (size_t t = 1; t <= 6; ++t) {
    Generale::Prove[t].Lamelle.AspirazioneLamellare = -1;
    Generale::Prove[t].Alimentazione.DiametroVenturi = 28;
  }
  Calcoli::AspirazioneLamellare.fill("S");
  Calcoli::AzzeraProve();
  for (size_t t = 1; t <= 6; ++t) {
    EXPECT_EQ(Generale::Prove[t].NomeProva, "Test " + std::to_string(t));
    EXPECT_EQ(Calcoli::AspirazioneLamellare[t], "N");
    EXPECT_EQ(Calcoli::DiametroVenturi[t], 0);
  }
  // The single values describe slot 6.
  EXPECT_EQ(Calcoli::Alesaggio, 0);
}

} // namespace
