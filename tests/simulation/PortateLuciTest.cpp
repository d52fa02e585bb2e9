// In a running engine each port passes, step by step, the mass that the pipe-end solution
// gives for the states on both sides, and each volume's energy balance closes over a cycle.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "VerificaLuci.h"
#include "project/ConfigurazioneLuci.h"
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

// The trapping efficiency is the fresh charge over all the gas that entered the cylinder:
// through the transfer ports and, on an engine whose reed block feeds the cylinder through a
// boost port too, through the reed. Over a settled cycle that gas is what the exhaust port
// let out; the transfer ports' alone fell short of it by the reed's share (here 18 %, and
// the efficiency read 0.89 for 0.74).
TEST(PortateLuci, TrappingCountsAllGasEnteringTheCylinder) {
  // The piston-port reference engine with a reed block that feeds the crankcase through its
  // intake port and the cylinder through a boost port opening 40 degrees before BDC.
  TestSupport::UseProgramFolder();
  Generale::ProvaCorrente = 1;
  DatiProva& p = Generale::Prove[1];
  Banco::CreaMotore(0, p);
  Banco::PaccoLamellare(p.Lamelle);
  p.Lamelle.AspirazioneLamellare = -1;
  p.Lamelle.Materiale = "C";
  p.Lamelle.Inserito = -1;
  DatiLuce& prolungata = p.Luci[LuceAspirazioneProlungata];
  prolungata = p.Luci[LuceAspirazione];
  prolungata.Presente = -1;
  prolungata.AngoloApertura = 40.0f;
  p.Alimentazione.AngoloCondottoAspirazioneBoost = 30.0f;
  p.Simulazione.RegimeIniziale = p.Simulazione.RegimeFinale = 10000.0f;
  Banco::RichiesteSweep();
  LUCI::RicaricaProve();
  Prest::LeggiTabellaEstremi();
  const Prest::Motore m = Prest::CostruisciMotore(1);
  ASSERT_EQ(m.ConfigAspirazione, 2);
  const auto stato = std::make_unique<Prest::Stato>();
  Prest::IniziaStato(m, *stato);
  Prest::ImpostaRegime(m, *stato);
  const Banco::EsitoVerifica e = Banco::VerificaPunto(m, *stato, 16);
  // The reed's share is real here, so a count that leaves it out would show.
  EXPECT_GT(e.erogataLamelleCilindro, 0.1 * e.ErogataCilindro());
  EXPECT_NEAR(e.ErogataCilindro() / stato->MasseUltimoCiclo[Prest::Scarico], 1.0, 0.03);
  EXPECT_GT(e.RendimentoIntrappolamento(), 0.0);
  EXPECT_LE(e.RendimentoIntrappolamento(), 1.0);
}
