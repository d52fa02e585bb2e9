// The rotary-valve intake through the program's own measured valve law: the raster
// measurement of a disc-valve port against its exact area, and the reference engine
// of the benchmark loaded through the reload chain and simulated on that law.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

#include "CurveRiferimento.h"
#include "MotoreProva.h"
#include "MotoriRiferimento.h"
#include "SettoreValvola.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "ports/AreeSagomaMisura.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ValoriRifiutati.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

float Legge(int s) { return LUCI::AreaLuci[LUCI::IndiceAreaLuci(7, s)]; }

Generale::ValoreRifiutato Rifiutato(const std::string& pagina, const std::string& valore) {
  Generale::ValoreRifiutato v;
  v.pagina = pagina;
  v.valore = valore;
  return v;
}

class RotaryValveEngine : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::UseProgramFolder();
    LOADTXT2::MsgBox.assign(40, "");
    LOADTXT2::MsgBox[27] = "Error";
    LOADTXT2::MsgBox[28] = "in the run.";
    LUCI::FinestraSagoma = nullptr; // measure off-screen
    Generale::ProvaCorrente = 1;
    Banco::CreaMotore(2, Generale::Prove[1]); // the rotary-valve reference engine
    // One speed point is enough to see the law carry the engine.
    auto& s = Generale::Prove[1].Simulazione;
    s.RegimeIniziale = 10000.0f;
    s.RegimeFinale = 10000.0f;
    s.PassoRegime = 250.0f;
  }
  static void Esegui() { Banco::SimulaSenzaFinestra(st); }
};

} // namespace

// Sectors about the disc centre: the edge sweeps their area at a constant rate between
// their two radial sides, and every frame in between must add its share. A frame whose
// ray found no fill seed, or seeded the fill outside the port, lost its share.
TEST(RotaryValveMeasure, SectorAreaIsSweptFrameByFrame) {
  using Caso = std::tuple<float, float, float>; // width, height, axis distance (mm)
  for (auto [W, H, d] : std::vector<Caso>{{42, 18, 10}, {42, 18, 30}, {30, 30, 10}, {20, 20, 60}}) {
    SCOPED_TRACE(testing::Message() << W << " x " << H << ", axis " << d);
    DatiLuce v;
    v.ValvolaRotante = -1;
    Banco::PortaValvola(v, W, H, d);
    const Banco::SettoreValvola settore(W, H, d);
    const double area = settore.Area();
    Platform::ImageSurface pic(LUCI::LarghezzaSagomaPixel, LUCI::AltezzaSagomaPixel);
    std::array<float, 721> passata{};
    ASSERT_TRUE(LUCI::MisuraPassaggioValvola(pic, v, passata, nullptr));
    EXPECT_NEAR(passata[720], area, 0.02 * area);
    EXPECT_NEAR(passata[360], area / 2, 0.02 * area); // straight up: half the sector
    const double passo = (std::pow(settore.esterno, 2) - std::pow(settore.interno, 2)) / 2 * 0.25 * M_PI / 180;
    const double lato = settore.beta * 180 / M_PI;
    int persi = 0;
    for (int n = 1; n <= 720; ++n) {
      const double theta = n / 4.0;
      if (std::fabs(theta - 90) > lato - 1) continue; // the sides themselves
      if (std::fabs((passata[size_t(n)] - passata[size_t(n - 1)]) - passo) > 0.05 * passo) ++persi;
    }
    EXPECT_EQ(persi, 0);
  }
}

TEST_F(RotaryValveEngine, MeasuredLawRunsToValidPower) {
  const DatiLuce& v = Generale::Prove[1].Luci[LuceAspirazione];
  ASSERT_EQ(v.ValvolaRotante, -1);
  ASSERT_EQ(v.Presente, 0);
  LUCI::RicaricaProve();
  ASSERT_EQ(LUCI::ConfigValvolaRotante, 1);

  // Both halves of the port, fully open at TDC, covered by BDC, mirrored about it.
  const double area = 2 * Banco::SettoreValvola(v.Larghezza, v.AltezzaSpazzata, v.DistanzaAsse).Area();
  EXPECT_NEAR(Legge(0), area, 0.02 * area);
  EXPECT_EQ(Legge(720), 0.0f);
  for (int s = 1; s <= 720; ++s) {
    ASSERT_LE(Legge(s), Legge(s - 1)) << s;
    ASSERT_EQ(Legge(1440 - s), Legge(s)) << s;
  }

  TestSupport::ScriptedMessages messaggi;
  Esegui();
  EXPECT_TRUE(messaggi.Shown().empty());
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  const float kW = st.PotenzaRegime[1];
  ASSERT_TRUE(std::isfinite(kW));
  // A 125 cm3 racing engine at 10000 rpm.
  EXPECT_GT(kW, 5.0f);
  EXPECT_LT(kW, 40.0f);
}

// A valve that opens no area (no height, an outline that encloses nothing) gives
// the engine no intake: the run is refused before it starts, with the message of the other
// refused values naming the rotary-valve page and what to mend there.
TEST_F(RotaryValveEngine, ValveThatOpensNoAreaIsRefusedBeforeTheRun) {
  LOADTXT2::MsgBox.resize(90);
  LOADTXT2::MsgBox[84] = "This engine cannot be simulated.";
  LOADTXT2::ValvolaRotante.assign(10, "");
  LOADTXT2::ValvolaRotante[1] = "Rotary-valve port";
  LOADTXT2::ValvolaRotante[2] = "Greatest port width";
  LOADTXT2::ValvolaRotante[3] = "Greatest port height";
  LOADTXT2::ValvolaRotante[6] = "Port outline (it opens no area)";
  struct Caso {
    const char* nome;
    std::function<void(DatiLuce&)> guasta;
    int testo;
  };
  const Caso casi[] = {
      {"no height", [](DatiLuce& v) { v.AltezzaSpazzata = 0; }, 3},
      {"an outline on one line",
       [](DatiLuce& v) {
         for (int j = 0; j <= v.UltimoPunto; ++j) v.PuntiContorno[static_cast<size_t>(j)].Y = 0;
       },
       6},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Banco::CreaMotore(2, Generale::Prove[1]);
    auto& s = Generale::Prove[1].Simulazione;
    s.RegimeIniziale = s.RegimeFinale = 10000.0f;
    s.PassoRegime = 250.0f;
    c.guasta(Generale::Prove[1].Luci[LuceAspirazione]);
    LUCI::RicaricaProve();
    for (int p = 0; p <= 1440; ++p) ASSERT_EQ(Legge(p), 0.0f) << p;

    TestSupport::ScriptedMessages messaggi;
    Esegui();
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    EXPECT_EQ(messaggi.Shown()[0].prompt,
              "This engine cannot be simulated.\n" +
                  Generale::ElencoValoriRifiutati({Rifiutato("ROTARY-VALVE PORT", LOADTXT2::ValvolaRotante[c.testo])}))
        << "refused before it starts, naming the rotary-valve page";
    EXPECT_EQ(messaggi.Shown()[0].style & Platform::vbCritical, Platform::vbCritical);
  }
}
