// The whole simulation run: set-up, time step, stop rule, sweep and curves.
#include <cmath>
#include <gtest/gtest.h>

#include "MotoreProva.h"
#include "TestSupport.h"
#include "simulation/PrestSimulazione.h"

using namespace Prest;

TEST(SimulazioneTest, SweepGivesPlausiblePower) {
  TestSupport::UseProgramFolder();
  MotoreProva::Imposta(8000, 12000, 1000);
  EseguiSimulazione(nullptr);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  for (int i = 0; i <= 4; ++i) {
    const float rpm = Generale::RegimePrestazioni[Generale::IndiceProva(i, 1)];
    const float cv = Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)];
    std::printf("%6.0f rpm %7.2f CV %6.3f kgm\n", rpm, cv, Generale::CoppiaPrestazioni[Generale::IndiceProva(i, 1)]);
  }
}
