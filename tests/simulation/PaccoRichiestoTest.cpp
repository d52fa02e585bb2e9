// An engine whose run steps a reed whatever the reed page's choice says (an intake
// extended by the boost port, a cylinder without an intake port) needs a reed pack: with
// the pack its road asks for it simulates to valid results on every intake arrangement the
// port configuration allows; with the pack left empty the run refuses it, naming the reed
// page, before any step is computed.
#include <gtest/gtest.h>
#include <string>

#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/ControlloProva.h"
#include "simulation/PrestSimulazione.h"

namespace {

// The piston-port reference engine with the configuration changed as the port
// configuration page allows it: the intake extended by the boost port (with the exhaust
// bridge and transfer pairs 1 to 3), or no intake port at all. The extension opens 70
// degrees before BDC, as the timing page proposes; a short sweep of three speeds.
struct Disposizione {
  const char* nome;
  bool prolungata, aspirazione, traversino;
  int travasi;
};

void Prepara(const Disposizione& d, bool pacco) {
  Generale::ProvaCorrente = 1;
  DatiProva& p = Generale::Prove[1];
  Banco::CreaMotore(0, p);
  DatiLuce& asp = p.Luci[LuceAspirazione];
  if (!d.aspirazione) asp.Presente = asp.Visibile = 0;
  DatiLuce& ext = p.Luci[LuceAspirazioneProlungata];
  if (d.prolungata) {
    ext.Presente = ext.Visibile = -1;
    ext.Larghezza = 30;
    ext.AngoloApertura = 70;
    ext.AngoloMassimaApertura = 180;
    p.Alimentazione.AngoloCondottoAspirazioneBoost = p.Alimentazione.AngoloCondottoAspirazione;
  }
  if (d.traversino) {
    p.Luci[LuceScaricoPrincipale].Traversino = -1;
    p.Luci[LuceScaricoPrincipale].LarghezzaTraversino = 4;
  }
  for (int c = 2; c <= d.travasi; ++c) {
    DatiLuce& t = p.Luci[static_cast<size_t>(LuceTravaso1 + c - 1)];
    t.Presente = t.Visibile = -1;
    t.Larghezza = 14;
    t.AngoloApertura = 60;
    t.AngoloMassimaApertura = 180;
    p.Alimentazione.LarghezzaTravasi[static_cast<size_t>(c)] = 14;
    p.Alimentazione.AngoloTravasi[static_cast<size_t>(c)] = 20;
  }
  p.Alimentazione.NumeroTravasi = static_cast<int16_t>(d.travasi);
  // The reed page's group, entered, as the road leaves it: the pack it asked for, or the
  // piston-port engine's empty one.
  if (pacco) Banco::PaccoLamellare(p.Lamelle);
  p.Simulazione.RegimeIniziale = 8000;
  p.Simulazione.RegimeFinale = 10000;
  p.Simulazione.PassoRegime = 1000;
  LUCI::RicaricaProve();
}

TEST(PaccoRichiesto, ARunThatStepsAReedHasAPackOrIsRefusedNamingTheReedPage) {
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua();
  const Disposizione disposizioni[] = {
      {"extended intake", true, true, false, 1},
      {"extended intake, bridge, pairs 2 and 3", true, true, true, 3},
      {"extended intake, pair 2", true, true, false, 2},
      {"no intake port", false, false, false, 1},
  };
  const std::string pagina = "REED VALVE";
  for (const Disposizione& d : disposizioni) {
    SCOPED_TRACE(d.nome);
    Prepara(d, true);
    ASSERT_TRUE(Entry::LamelleRichieste(Generale::Prove[1]));
    for (const auto& v : ControlloProva::ValoriRifiutati(Generale::Prove[1]))
      ADD_FAILURE() << "refused: " << v.pagina << ": " << v.valore << ": " << v.memorizzato;
    const Banco::CurvaRegressione curva = Banco::SimulaCurva();
    EXPECT_EQ(curva.valido, -1) << "the run ends with valid results";
    ASSERT_EQ(curva.punti.size(), 3u);
    for (const auto& punto : curva.punti) EXPECT_GT(punto[1], 1.0f) << punto[0] << " rpm";

    Prepara(d, false);
    const auto rifiutati = ControlloProva::ValoriRifiutati(Generale::Prove[1]);
    ASSERT_FALSE(rifiutati.empty()) << "an empty pack is refused";
    EXPECT_EQ(rifiutati[0].pagina.rfind(pagina, 0), 0u) << rifiutati[0].pagina;
    EXPECT_EQ(rifiutati[0].valore, LOADTXT2::Testo(LOADTXT2::FrmLamelle, 8)) << "the petal count, 0";
    EXPECT_EQ(rifiutati[0].memorizzato, "0");
  }
  // The piston-port engine itself steps no reed: its empty pack is no refusal.
  Banco::CreaMotore(0, Generale::Prove[1]);
  EXPECT_FALSE(Entry::LamelleRichieste(Generale::Prove[1]));
  EXPECT_TRUE(ControlloProva::ValoriRifiutati(Generale::Prove[1]).empty());
}

} // namespace

namespace {

// The least diameter the exhaust page takes for a convergent partition simulates on every
// reference engine over its speeds; a smaller one (a file's, an older version's import) is
// refused by the page's check and the run before any step, naming the exhaust page.
TEST(EstremiSimulati, TheConvergentsLeastDiameterSimulatesAndASmallerOneIsRefused) {
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua();
  for (int k = 0; k < 3; ++k) {
    for (float d : {0.05f, 0.04f, 0.01f}) {
      SCOPED_TRACE(testing::Message() << "engine " << k << ", diameter " << d);
      Generale::ProvaCorrente = 1;
      DatiProva& p = Generale::Prove[1];
      Banco::CreaMotore(k, p);
      p.Scarico.DiametriConvergente[static_cast<size_t>(p.Scarico.PartizioniConvergente)] = d;
      p.Simulazione.RegimeIniziale = 6000;
      p.Simulazione.RegimeFinale = 14000;
      p.Simulazione.PassoRegime = 2000;
      LUCI::RicaricaProve();
      const auto rifiutati = ControlloProva::ValoriRifiutati(p);
      if (d >= 0.05f) {
        EXPECT_TRUE(rifiutati.empty()) << rifiutati.front().pagina << ": " << rifiutati.front().valore;
        EXPECT_EQ(Banco::SimulaCurva().valido, -1);
      } else {
        ASSERT_EQ(rifiutati.size(), 1u);
        EXPECT_EQ(rifiutati[0].pagina, "EXHAUST PIPE");
        EXPECT_EQ(rifiutati[0].memorizzato, Generale::TestoEsatto(d) + " mm");
      }
    }
  }
}

} // namespace
