// In a running engine each port passes, step by step, the mass that the pipe-end solution
// gives for the states on both sides, and each volume's energy balance closes over a cycle.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "VerificaLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

namespace {

// Reference engine k at one speed, 10 cycles, the last examined.
Banco::EsitoVerifica Verifica(int k, float regime) {
  TestSupport::UseProgramFolder();
  Generale::ProvaCorrente = 1;
  Banco::CreaMotore(k, Generale::Prove[1]);
  Generale::Prove[1].Simulazione.RegimeIniziale = Generale::Prove[1].Simulazione.RegimeFinale = regime;
  LUCI::RicaricaProve();
  Prest::LeggiTabellaEstremi();
  const Prest::Motore mot = Prest::CostruisciMotore(1);
  const auto st = std::make_unique<Prest::Stato>();
  Prest::IniziaStato(mot, *st);
  Prest::ImpostaRegime(mot, *st);
  return Banco::VerificaPunto(mot, *st, 10);
}

} // namespace

// Every port of the three reference engines near their peaks: over the cycle each
// junction's mass in each direction within 2 % of the exact pipe-end solution, and no
// step carrying a real share of the flow far off it (the lookup between the table's rows
// gave a half to a sixth of the flow at a port's first and last steps, and single steps
// carrying over 5 % of the peak flow were 20-38 % short).
TEST(PortateLuci, EachPortPassesTheMassOfTheExactPipeEnd) {
  const struct {
    int motore;
    float regime;
  } casi[] = {{0, 10200.0f}, {1, 10000.0f}, {2, 10000.0f}};
  for (const auto& c : casi) {
    const Banco::EsitoVerifica e = Verifica(c.motore, c.regime);
    for (const auto& g : e.giunzioni)
      for (int d = 0; d < 2; ++d) {
        const Banco::FlussoVerso& v = g.verso[static_cast<size_t>(d)];
        // Less than a milligram a cycle (the piston-port intake's backflow) says nothing.
        if (v.esatto < 1e-6) continue;
        SCOPED_TRACE(testing::Message() << Banco::Motori[c.motore].file << " " << g.nome << (d ? " in" : " out"));
        EXPECT_NEAR(v.tubo / v.esatto, 1.0, 0.02);
        EXPECT_LT(std::fabs(v.peggiore), 0.1);
      }
    // The energy each volume's gas took in, gave out and did is its change, within 0.2 %
    // of what flowed out (the open cylinder's temperature from a one-pass heat capacity
    // left 1.3-1.4 %).
    EXPECT_LT(std::fabs(e.carter.Residuo()), 0.002 * e.carter.uscita) << Banco::Motori[c.motore].file;
    EXPECT_LT(std::fabs(e.cilindroAperto.Residuo()), 0.002 * e.cilindroAperto.uscita) << Banco::Motori[c.motore].file;
  }
}
