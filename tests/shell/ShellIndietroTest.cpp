// Previous on the speed-range page and on the calibration page goes back to the exhaust
// page, wherever the page was opened from: the Simulation menu, the input menu, the road
// from the exhaust page, the bench mode's OK, or a calibration run's question.
#include <QPushButton>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "core/GeneraleReport.h"
#include "core/GeneraleUnita.h"
#include "platform/MessageService.h"
#include "shell/FRMMENU.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

using ShellTest::Guida;
using ShellTest::Premi;

struct Indietro : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    TestSupport::UseProgramFolder(); // the calibration run reads the boundary table there
    Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    ShellTest::ApriMotore(0);
  }
  void TearDown() override { Platform::SetYieldHandler(nullptr); }
};

TEST_F(Indietro, PreviousOnTheSimulationPagesLeadsToTheExhaustPage) {
  const auto previous = Premi("CmdPrevious(0)");
  const auto chiudi = Premi("CmdChiudi");
  struct Caso {
    const char* nome;
    int16_t confronto; // the calibration page's mode: 0 ambient, -1 bench
    int risposta;      // the calibration run's question; 0 when none is asked
    std::function<void(FRMMENU&)> apri;
    std::vector<Guida::Passo> passi;
  };
  const Caso casi[] = {
      {"speed range from the Simulation menu",
       0,
       0,
       [](FRMMENU& f) { f.MenuItem[2]->trigger(); },
       {{"FRMDATISIMULAZIONE", previous}, {"FRMINS_SCARICO", chiudi}}},
      {"calibration from the input menu",
       0,
       0,
       [](FRMMENU& f) { f.InserimentoItem[15]->trigger(); },
       {{"FrmDatiTaratura", previous}, {"FRMINS_SCARICO", chiudi}}},
      {"calibration on the road from the exhaust page",
       0,
       0,
       [](FRMMENU& f) { f.InserimentoItem[14]->trigger(); },
       {{"FRMINS_SCARICO", Premi("CmdNext")}, {"FrmDatiTaratura", previous}, {"FRMINS_SCARICO", chiudi}}},
      {"speed range after the bench mode's OK",
       -1,
       0,
       [](FRMMENU& f) { f.InserimentoItem[15]->trigger(); },
       {{"FrmDatiTaratura", Premi("CmdOK")}, {"FRMDATISIMULAZIONE", previous}, {"FRMINS_SCARICO", chiudi}}},
      {"speed range after a calibration run, compared with no bench",
       0,
       Platform::vbNo,
       [](FRMMENU& f) { f.InserimentoItem[15]->trigger(); },
       {{"FrmDatiTaratura", Premi("CmdOK")}, {"FRMDATISIMULAZIONE", previous}, {"FRMINS_SCARICO", chiudi}}},
      {"bench page after a calibration run",
       0,
       Platform::vbYes,
       [](FRMMENU& f) { f.InserimentoItem[15]->trigger(); },
       {{"FrmDatiTaratura", Premi("CmdOK")}, {"FrmDatiTaratura", previous}, {"FRMINS_SCARICO", chiudi}}},
      {"speed range after a calibration run and the bench page's OK",
       0,
       Platform::vbYes,
       [](FRMMENU& f) { f.InserimentoItem[15]->trigger(); },
       {{"FrmDatiTaratura", Premi("CmdOK")},
        {"FrmDatiTaratura", Premi("CmdOK")},
        {"FRMDATISIMULAZIONE", previous},
        {"FRMINS_SCARICO", chiudi}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    FRMMENU f;
    Generale::Prove[1].Simulazione.ConfrontoBanco = c.confronto;
    Generale::Prove[1].Simulazione.RisultatiValidi = 0;
    Generale::PaginaReport = 0;
    msg.Clear();
    if (c.risposta) msg.Answer(c.risposta);
    const int avviate = Prest::EsecuzioneInCorso::Avviate();
    Guida g(c.passi);
    g.Ignora("FrmAvanzamentoSimulazione"); // the window a calibration run may show
    c.apri(f);
    EXPECT_TRUE(g.Finita()) << "the exhaust page did not open";
    EXPECT_EQ(Generale::PaginaReport, 2) << "Previous leaves the report on the simulation's page";
    // Only the calibration run the case asked for: going back starts no sweep.
    EXPECT_EQ(Prest::EsecuzioneInCorso::Avviate() - avviate, c.risposta ? 1 : 0);
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
    EXPECT_EQ(Generale::Prove[1].Simulazione.Inserito, -1);
  }
}

} // namespace
