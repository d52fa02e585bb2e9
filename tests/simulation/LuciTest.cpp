// Port coupling: closed openings, scavenging model, rotary-valve window, reed-area carry.
#include <cmath>
#include <gtest/gtest.h>

#include "MotoreProva.h"
#include "simulation/PrestLuci.h"
#include "simulation/PrestStato.h"

using namespace Prest;

TEST(LuciTest, ScavengingModelC1) {
  mot.CoefficienteLavaggio = -1.6993f;
  mot.CostanteLavaggio = 0.3053f;
  st.PassoTempo = 1.0f;
  st.VolumeCilindro = 1.0f;
  mot.MassaRiferimento = 1.0f;
  struct Case {
    float sr, efficienza;
  };
  // Below the law's zero (about 0.18) perfect mixing, 1 - exp(-sr), takes over: never a
  // negative efficiency.
  const Case cases[] = {{0.5f, 0.4198f}, {1.0f, 0.7519f}, {1.5f, 0.8939f}, {0.0f, 0.0f},
                        {0.1f, 0.0952f}, {0.2f, 0.1813f}, {-0.1f, 0.0f}};
  for (const auto& c : cases) {
    RegistraPMS(st);
    // One delivery of scavenge ratio sr: p/r = 1, u A dt / V = sr, delivered mass > 0.
    AggiornaLavaggio(mot, st, 1.0f, c.sr, 1.0f, 0.001f, 1.0f);
    EXPECT_NEAR(st.RapportoLavaggio, c.sr, 1e-6);
    EXPECT_NEAR(st.RendimentoLavaggio, c.efficienza, 1e-4) << c.sr;
  }
  // Gas flowing back since TDC adds nothing and keeps the efficiency.
  RegistraPMS(st);
  AggiornaLavaggio(mot, st, 1.0f, 0.5f, 1.0f, 0.001f, 1.0f);
  const float prima = st.RendimentoLavaggio;
  AggiornaLavaggio(mot, st, 1.0f, -0.3f, 1.0f, -0.002f, 1.0f);
  EXPECT_LT(st.ErogazioneTravasi, 0.0f);
  EXPECT_NEAR(st.RapportoLavaggio, 0.5f, 1e-6);
  EXPECT_EQ(st.RendimentoLavaggio, prima);
  // TDC restarts the counters but keeps the efficiency.
  RegistraPMS(st);
  EXPECT_EQ(st.RapportoLavaggio, 0.0f);
  EXPECT_EQ(st.ErogazioneTravasi, 0.0f);
  EXPECT_EQ(st.RendimentoLavaggio, prima);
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
  DimensionaCondotti(st, 2, 2);
  st.LambdaScarico[1] = 1.3f, st.BetaScarico[1] = 1.1f, st.PortataScarico = 5, st.RapportoAreaScarico = 0.4f;
  st.LambdaTravaso[1] = 0.9f, st.BetaTravaso[1] = 1.05f, st.PortataTravaso = 5;
  st.LambdaAspirazione[1] = 0.8f, st.BetaAspirazione[1] = 0.95f, st.PortataAspirazione = 5,
  st.PortataLamelleCilindro = 5;
  ScaricoChiuso(st);
  TravasoChiuso(st);
  AspirazioneChiusa(st);
  EXPECT_EQ(st.LambdaScarico[1], st.BetaScarico[1]);
  EXPECT_EQ(st.LambdaTravaso[1], st.BetaTravaso[1]);
  EXPECT_EQ(st.LambdaAspirazione[1], st.BetaAspirazione[1]);
  EXPECT_EQ(st.PortataScarico + st.PortataTravaso + st.PortataAspirazione + st.PortataLamelleCilindro, 0.0f);
  EXPECT_EQ(st.RapportoAreaScarico, 0.0f);
}
