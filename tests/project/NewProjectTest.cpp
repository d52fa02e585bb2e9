/*
 * Checks the reset of every test slot and the storing of a port configuration, both working on the
 * shared Generale, LUCI and table state. The fixture clears that state before each test;
 * RiempiProva fills a slot with values unlike the reset ones, so every check can tell a cleared
 * field from a kept one. The configuration test runs each case on a fresh state with slot 2
 * current, calls MemorizzaConfigurazione, and compares the six configuration words, the eight port
 * flags, the crossbar and valve flags, and the port colours.
 */
#include <gtest/gtest.h>

#include "ProjectTestSupport.h"
#include "project/AzzeraProve.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace {

class NewProject : public ::testing::Test {
protected:
  void SetUp() override { AzzeraStatoGlobale(); }
};

// A test as a file or the pages could leave it: every page completed.
void RiempiProva(int t) {
  // Each value differs from what AzzeraProve leaves; -1 is the true value of the int16 flags, as
  // in the reset checks below.
  DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  p.Versione = " 7. 0";
  p.NomeProdotto = "Zarvel";
  p.NomeFile = "x.zrv";
  p.NomeProva = "old";
  p.Note = "n";
  p.GradiCiclo = 1;
  // Besides the inputs, this sets derived figures (123.5 and 0.25) that the reset is expected to
  // keep.
  p.Manovellismo = {54, 54, 110, 12000, -1, 123.5f, 55, 1, 0.25f, -1};
  p.Combustione = {7, 20, 13, 0.9f, 43000, -1};
  p.Lamelle.Materiale = "A";
  p.Lamelle.NumeroPetali = 4;
  p.Lamelle.AspirazioneLamellare = -1;
  p.Lamelle.PresenzaStop = -1;
  p.Lamelle.Inserito = -1;
  p.Lamelle.FrequenzaPropria = 250;
  // Entries past the first (index 4, 8, 100, 200 below) show that whole arrays are cleared, not
  // just their head.
  p.Alimentazione.AngoloTravasi[4] = 9;
  p.Alimentazione.Riservato = 9;
  p.Alimentazione.Inserito = -1;
  p.Scarico.LunghezzeDivergente[8] = 9;
  p.Scarico.Inserito = -1;
  for (DatiLuce& l : p.Luci) {
    l.Presente = -1;
    l.Riservato = 3;
    l.Colore = 255;
    l.Parametri[0] = 100;
    l.Lato = "SX";
    l.Riservati2[100] = 1;
    l.TestoRiservato = "junk";
    l.Traversino = -1;
    l.PuntiEditor[200] = {1, 2};
    l.AltezzaSpazzata = 20;
    l.AltezzaEffettiva = 18;
    l.AngoloApertura = 95;
    l.AreaAlPMI = 300;
    l.AreaScaricoTravasi = 50;
  }
  p.LuciInserite = p.ConfigurazioneInserita = p.DistanzeInserite = p.DistribuzioneInserita = -1;
  p.Simulazione.RegimeFinale = 12000;
  p.Simulazione.Inserito = p.Simulazione.RisultatiValidi = -1;
}

// Slots 1 to 6 are filled, table rows 0, 180 and 1440 and several port-area entries are marked,
// and slot 4 is made current, so one reset call is checked against every slot and table at once.
TEST_F(NewProject, EmptiesEverySlot) {
  for (int t = 1; t <= 6; ++t) {
    RiempiProva(t);
    // Row 0 is marked to show it survives the reset, row 1440 to show the clearing reaches the
    // highest row used here.
    Generale::SpostamentoPistone[Generale::IndiceProva(0, t)] = 1;
    Generale::SpostamentoPistone[Generale::IndiceProva(1440, t)] = 2;
    Generale::VolumeSpazzato[Generale::IndiceProva(180, t)] = 3;
    Generale::AltezzaLuciAngolo[Generale::IndiceLuci(0, 7, t)] = 4;
    Generale::AreaLuciGrado[Generale::IndiceLuci(1440, 1, t)] = 5;
  }
  LUCI::AreaLuci[LUCI::IndiceAreaLuci(1, 0)] = 6;
  LUCI::AreaLuci[LUCI::IndiceAreaLuci(7, 1440)] = 7;
  LUCI::AreaLuci[LUCI::IndiceAreaLuci(8, 10)] = 8;
  // A current slot other than 1 shows the reset moves the current test back to 1.
  Generale::ProvaCorrente = 4;

  Calcoli::AzzeraProve();

  // After the reset the cycle length is 360 degrees in every slot, and the version and product
  // name survive.
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  for (int t = 1; t <= 6; ++t) {
    SCOPED_TRACE(t);
    const DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
    EXPECT_EQ(p.GradiCiclo, 360);
    EXPECT_EQ(p.NomeFile, "");
    EXPECT_EQ(p.Note, "");
    EXPECT_EQ(p.Versione, " 7. 0") << "the writer stamps it again";
    EXPECT_EQ(p.NomeProdotto, "Zarvel");
    // All eleven page and result flags of the slot must drop to 0.
    for (int16_t f : {p.Manovellismo.Inserito, p.Combustione.Inserito, p.Lamelle.Inserito, p.Alimentazione.Inserito,
                      p.Scarico.Inserito, p.LuciInserite, p.ConfigurazioneInserita, p.DistanzeInserite,
                      p.DistribuzioneInserita, p.Simulazione.Inserito, p.Simulazione.RisultatiValidi})
      EXPECT_EQ(f, 0);
    EXPECT_EQ(p.Manovellismo.Alesaggio, 0);
    EXPECT_EQ(p.Manovellismo.Importato, 0);
    EXPECT_EQ(p.Manovellismo.Cilindrata, 123.5f) << "derived figures wait for the kinematics";
    EXPECT_EQ(p.Manovellismo.Lambda, 0.25f);
    EXPECT_EQ(p.Combustione.PotereCalorifico, 0);
    EXPECT_EQ(p.Lamelle.Materiale, "");
    EXPECT_EQ(p.Lamelle.AspirazioneLamellare, 0);
    EXPECT_EQ(p.Lamelle.FrequenzaPropria, 250);
    EXPECT_EQ(p.Alimentazione.AngoloTravasi[4], 0);
    EXPECT_EQ(p.Alimentazione.Riservato, 0);
    EXPECT_EQ(p.Scarico.LunghezzeDivergente[8], 0);
    EXPECT_EQ(p.Simulazione.RegimeFinale, 0);
    for (const DatiLuce& l : p.Luci) {
      EXPECT_EQ(l.Presente, 0);
      EXPECT_EQ(l.Riservato, 0);
      EXPECT_EQ(l.Colore, 0);
      EXPECT_EQ(l.Parametri[0], 0);
      // Cleared ports are not all zero: the side becomes "0", the point step 1.0 and the reserved
      // text 80 spaces.
      EXPECT_EQ(l.Lato, "0");
      EXPECT_EQ(l.PassoPunti, 1.0f);
      EXPECT_EQ(l.Riservati2[100], 0);
      EXPECT_EQ(l.TestoRiservato, std::string(80, ' '));
      EXPECT_EQ(l.Traversino, 0);
      EXPECT_EQ(l.PuntiEditor[200].Y, 0);
      EXPECT_EQ(l.AltezzaSpazzata, 0);
      EXPECT_EQ(l.AltezzaEffettiva, 0);
      EXPECT_EQ(l.AngoloApertura, 0);
      EXPECT_EQ(l.AreaAlPMI, 300) << "area figures wait for the port calculation";
      EXPECT_EQ(l.AreaScaricoTravasi, 50);
    }
    EXPECT_EQ(Generale::SpostamentoPistone[Generale::IndiceProva(0, t)], 1) << "row 0 is not cleared";
    EXPECT_EQ(Generale::SpostamentoPistone[Generale::IndiceProva(1440, t)], 0);
    EXPECT_EQ(Generale::VolumeSpazzato[Generale::IndiceProva(180, t)], 0);
    EXPECT_EQ(Generale::AltezzaLuciAngolo[Generale::IndiceLuci(0, 7, t)], 0);
    EXPECT_EQ(Generale::AreaLuciGrado[Generale::IndiceLuci(1440, 1, t)], 0);
  }
  // Group 8 of LUCI::AreaLuci keeps its 8, showing the reset covers only groups 1 to 7.
  EXPECT_EQ(LUCI::AreaLuci[LUCI::IndiceAreaLuci(1, 0)], 0);
  EXPECT_EQ(LUCI::AreaLuci[LUCI::IndiceAreaLuci(7, 1440)], 0);
  EXPECT_EQ(LUCI::AreaLuci[LUCI::IndiceAreaLuci(8, 10)], 8) << "only groups 1 to 7";
}

// One configuration case: the page choice, the six words expected afterwards, the expected
// Presente flag of ports 0 to 7, and the expected Traversino of the main exhaust and boost ports
// and ValvolaRotante of the intake.
struct CasoConfigurazione {
  const char* nome;
  LUCI::SceltaConfigurazione scelta;
  std::array<int16_t, 6> parole; // bridge, aux, transfers, boost, intake, rotary valve
  std::array<int16_t, 8> presenti;
  int16_t traversinoScarico, traversinoBoost, valvola;
};

// Each case starts from a cleared state with slot 2 current, a reed intake marked on and every
// port 30 wide, so the checks show what MemorizzaConfigurazione changes and what it leaves.
TEST_F(NewProject, PortConfigurationFromThePageChoices) {
  using S = LUCI::SceltaConfigurazione;
  // The minimal case leaves ConfigTravasi 1 and only ports 0 and 2; the full case marks all eight
  // ports and both crossbars but no rotary valve; the third-pair case gives ConfigTravasi 3 with
  // port 4 present while port 3 stays absent.
  const CasoConfigurazione casi[] = {
      {"minimal",
       S{true, false, false, false, false, false, 0, 0, 0},
       {0, 0, 1, 0, 0, 0},
       {-1, 0, -1, 0, 0, 0, 0, 0},
       0,
       0,
       0},
      {"everything",
       S{false, true, true, true, true, true, 1, 1, 0},
       {1, 1, 3, 2, 2, 0},
       {-1, -1, -1, -1, -1, -1, -1, -1},
       -1,
       -1,
       0},
      {"boost without bridge",
       S{true, false, true, false, true, false, 0, 0, 0},
       {0, 0, 2, 1, 0, 0},
       {-1, 0, -1, -1, 0, -1, 0, 0},
       0,
       0,
       0},
      {"third pair without second",
       S{true, false, false, true, false, false, 0, 0, 0},
       {0, 0, 3, 0, 0, 0},
       {-1, 0, -1, 0, -1, 0, 0, 0},
       0,
       0,
       0},
      {"rotary valve without port shape",
       S{true, false, false, false, false, false, 0, 0, 1},
       {0, 0, 1, 0, 0, 1},
       {-1, 0, -1, 0, 0, 0, 0, 0},
       0,
       0,
       -1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    AzzeraStatoGlobale();
    Generale::ProvaCorrente = 2;
    DatiProva& p = Generale::Prove[2];
    // Preset to -1 so the rotary-valve case can show the reed intake is switched off, while every
    // other case leaves it on.
    p.Lamelle.AspirazioneLamellare = -1;
    for (DatiLuce& l : p.Luci) l.Larghezza = 30;
    LUCI::MemorizzaConfigurazione(c.scelta);
    EXPECT_EQ((std::array<int16_t, 6>{LUCI::ScaricoConTraversino, LUCI::ScarichiAusiliari, LUCI::ConfigTravasi,
                                      LUCI::ConfigBoost, LUCI::ConfigAspirazione, LUCI::ConfigValvolaRotante}),
              c.parole);
    for (size_t k = 0; k < 8; ++k) {
      EXPECT_EQ(p.Luci[k].Presente, c.presenti[k]) << k;
      // Visibile must always match Presente for each port.
      EXPECT_EQ(p.Luci[k].Visibile, c.presenti[k]) << k;
      EXPECT_EQ(p.Luci[k].Larghezza, 30) << "dimensions stay";
      EXPECT_EQ(Generale::Prove[1].Luci[k].Presente, 0) << "only the current test";
    }
    EXPECT_EQ(p.Luci[LuceScaricoPrincipale].Traversino, c.traversinoScarico);
    EXPECT_EQ(p.Luci[LuceBoost].Traversino, c.traversinoBoost);
    EXPECT_EQ(p.Luci[LuceAspirazione].ValvolaRotante, c.valvola);
    EXPECT_EQ(p.Lamelle.AspirazioneLamellare, c.valvola == -1 ? 0 : -1);
    // The expected colour depends only on the port index, whether or not that port is present, and
    // is the same in every case.
    const int32_t colori[] = {0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFFFFC0, 0xFFFFC0};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(p.Luci[k].Colore, colori[k]) << k;
  }
}

} // namespace
