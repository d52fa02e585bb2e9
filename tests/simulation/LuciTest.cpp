// Port coupling: closed openings, scavenging model, rotary-valve window, reed-area carry.
#include <cmath>
#include <gtest/gtest.h>

#include "simulation/PrestLuci.h"
#include "simulation/PrestStato.h"

using namespace Prest;

TEST(LuciTest, ScavengingModelC1) {
  CoefficienteLavaggio = -1.6993f;
  CostanteLavaggio = 0.3053f;
  PassoTempo = 1.0f;
  VolumeCilindro = 1.0f;
  MassaRiferimento = 1.0f;
  struct Case {
    float sr, efficienza;
  };
  // Below the law's zero (about 0.18) perfect mixing, 1 - exp(-sr), takes over: never a
  // negative efficiency.
  const Case cases[] = {{0.5f, 0.4198f}, {1.0f, 0.7519f}, {1.5f, 0.8939f}, {0.0f, 0.0f},
                        {0.1f, 0.0952f}, {0.2f, 0.1813f}, {-0.1f, 0.0f}};
  for (const auto& c : cases) {
    RegistraPMS();
    // One delivery of scavenge ratio sr: p/r = 1, u A dt / V = sr, delivered mass > 0.
    AggiornaLavaggio(1.0f, c.sr, 1.0f, 0.001f, 1.0f);
    EXPECT_NEAR(RapportoLavaggio, c.sr, 1e-6);
    EXPECT_NEAR(RendimentoLavaggio, c.efficienza, 1e-4) << c.sr;
  }
  // Gas flowing back since TDC adds nothing and keeps the efficiency.
  RegistraPMS();
  AggiornaLavaggio(1.0f, 0.5f, 1.0f, 0.001f, 1.0f);
  const float prima = RendimentoLavaggio;
  AggiornaLavaggio(1.0f, -0.3f, 1.0f, -0.002f, 1.0f);
  EXPECT_LT(ErogazioneTravasi, 0.0f);
  EXPECT_NEAR(RapportoLavaggio, 0.5f, 1e-6);
  EXPECT_EQ(RendimentoLavaggio, prima);
  // TDC restarts the counters but keeps the efficiency.
  RegistraPMS();
  EXPECT_EQ(RapportoLavaggio, 0.0f);
  EXPECT_EQ(ErogazioneTravasi, 0.0f);
  EXPECT_EQ(RendimentoLavaggio, prima);
}

TEST(LuciTest, RotaryValveWindow) {
  struct Case {
    float phi;
    int stato;
  };
  const Case cases[] = {{271, 1}, {359, 1}, {0, 1}, {109, 1}, {111, 0}, {200, 0}, {269, 0}, {270, -1}, {110, -1}};
  for (const auto& c : cases) EXPECT_EQ(StatoValvolaRotante(c.phi, 90, 200), c.stato) << c.phi;
}

TEST(LuciTest, ClosedOpeningsReflectAndCarryNoFlow) {
  LambdaScarico[1] = 1.3f, BetaScarico[1] = 1.1f, PortataScarico = 5, RapportoAreaScarico = 0.4f;
  LambdaTravaso[1] = 0.9f, BetaTravaso[1] = 1.05f, PortataTravaso = 5;
  LambdaAspirazione[1] = 0.8f, BetaAspirazione[1] = 0.95f, PortataAspirazione = 5, PortataLamelleCilindro = 5;
  ScaricoChiuso();
  TravasoChiuso();
  AspirazioneChiusa();
  EXPECT_EQ(LambdaScarico[1], BetaScarico[1]);
  EXPECT_EQ(LambdaTravaso[1], BetaTravaso[1]);
  EXPECT_EQ(LambdaAspirazione[1], BetaAspirazione[1]);
  EXPECT_EQ(PortataScarico + PortataTravaso + PortataAspirazione + PortataLamelleCilindro, 0.0f);
  EXPECT_EQ(RapportoAreaScarico, 0.0f);
}
