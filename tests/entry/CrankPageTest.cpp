// The crank page in its window: loading, keys, hints and the frame buttons; and what
// follows from the crank it stores, however it is left.
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "../shell/ShellTestSupport.h"
#include "EntryTestSupport.h"
#include "FigureLuciTest.h"
#include "TestSupport.h"
#include "entry/FRMINS_MANOV.h"
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "project/Calcoli.h"
#include "project/CommonDialogForm.h"
#include "report/FRMREPORT.h"
#include "shell/ControlloProva.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "timing/FRMDISTR.h"

namespace {

using EntryTest::Scrivi;

class CrankPage : public ::testing::Test {
protected:
  void SetUp() override { EntryTest::AzzeraStato(); }
  static QString T(const QLineEdit* c) { return c->text(); }
};

TEST_F(CrankPage, NewTestShowsDefaultsInTheChosenUnit) {
  {
    FRMINS_MANOV p;
    p.show();
    EXPECT_EQ(T(p.TxtDati[0]), "54.0");
    EXPECT_EQ(T(p.TxtDati[1]), "54.0");
    EXPECT_EQ(T(p.TxtDati[2]), "110.0");
    EXPECT_EQ(T(p.TxtDati[3]), "14000.0");
    EXPECT_EQ(p.LblDati[0]->text(), "[FrmMANOV] 3 [mm]:");
    EXPECT_FALSE(p.CmdDati->isEnabled()) << "no summary report yet";
  }
  EntryTest::Unita(1);
  FRMINS_MANOV p;
  p.show();
  EXPECT_EQ(T(p.TxtDati[0]), "2.13");
  EXPECT_EQ(T(p.TxtDati[2]), "4.33");
  EXPECT_EQ(T(p.TxtDati[3]), "14000.0");
  Scrivi(p.TxtDati[0], "2");
  Scrivi(p.TxtDati[1], "4.1"); // the stroke box takes keys up to 4 in
  EXPECT_EQ(T(p.TxtDati[1]), "4.");
  Scrivi(p.TxtDati[2], "5");
  TestSupport::ScriptedMessages msg;
  p.CmdPrevious_Click();
  EXPECT_EQ(p.result(), QDialog::Accepted) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_NEAR(Generale::Prove[1].Manovellismo.Alesaggio, 50.8, 1e-4);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Inserito, 0);
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Configurazione);
}

TEST_F(CrankPage, FailedCheckKeepsTypedTextsAndStoresNothing) {
  FRMINS_MANOV p;
  p.show();
  Scrivi(p.TxtDati[0], "29.99");
  TestSupport::ScriptedMessages msg;
  p.CmdNext_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [FRMMANOV] 3. [MsgBox] 18: [30.0; 100.0] mm. [MsgBox] 2");
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(T(p.TxtDati[0]), "29.99");
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);

  // Save with a failing check opens no dialog.
  int salvataggi = 0;
  Entry::Servizi.SalvaCome = [&] { ++salvataggi; };
  p.CmdSalva_Click();
  EXPECT_EQ(salvataggi, 0);
  EXPECT_EQ(p.RichiestaSalvataggio, 0);
  Scrivi(p.TxtDati[0], "54");
  p.CmdSalva_Click();
  EXPECT_EQ(salvataggi, 1);
  EXPECT_TRUE(p.isVisible()) << "Save keeps the page open";
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Inserito, -1);
}

TEST_F(CrankPage, NextNamesTheTimingPage) {
  Generale::ProvaCorrente = 2;
  FRMINS_MANOV p;
  p.show();
  p.CmdNext_Click();
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Distribuzione);
  const DatiProva& d = Generale::Prove[2];
  EXPECT_EQ(d.Manovellismo.Inserito, -1);
  EXPECT_EQ(d.GradiCiclo, 360);
  EXPECT_EQ(d.NomeFile, "[Tab] 3 02");
  EXPECT_EQ(Generale::PaginaReport, 0);
}

TEST_F(CrankPage, CloseAfterTypingChangesNothing) {
  FRMINS_MANOV p;
  p.show();
  Scrivi(p.TxtDati[0], "60");
  p.CmdChiudi_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Nessuna);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
}

TEST_F(CrankPage, HintsAndDependentFilters) {
  FRMINS_MANOV p;
  p.show();
  p.MostraIntervallo(0);
  EXPECT_EQ(p.Pannello->text(), "[StatusBar] 26 [30.0; 100.0] mm");
  Scrivi(p.TxtDati[0], "");
  p.MostraIntervallo(1);
  EXPECT_EQ(p.Pannello->text(), "[MsgBox] 25");
  // With no bore the stroke box takes every key.
  Scrivi(p.TxtDati[1], "987654");
  EXPECT_EQ(T(p.TxtDati[1]), "987654");
}

// ---- the crank stored, through the main window ----

// porta125 in the program's main window, its crank page opened from the Input menu.
class CrankRoads : public FigureLuciTest::Strade {
protected:
  // Bore (unless null) and stroke typed over those shown, then `uscita` on the page.
  void Manovella(const char* alesaggio, const char* corsa, const std::function<void(FRMINS_MANOV&)>& uscita) {
    bool aperta = false;
    ShellTest::QuandoAperta<FRMINS_MANOV>([&](FRMINS_MANOV& p) {
      aperta = true;
      if (alesaggio) EntryTest::Scrivi(p.TxtDati[0], alesaggio);
      EntryTest::Scrivi(p.TxtDati[1], corsa);
      uscita(p);
    });
    ASSERT_TRUE(f_->InserimentoItem[7]->isEnabled());
    f_->InserimentoItem[7]->trigger();
    EXPECT_TRUE(aperta);
  }
  // The power of one speed point of the test in slot 1 (CV).
  float Potenza(float regime) {
    DatiSimulazione& s = Generale::Prove[1].Simulazione;
    s.RegimeIniziale = s.RegimeFinale = regime;
    s.PassoRegime = 200;
    Calcoli::CaricaDatiSimulazione(1);
    Prest::StatoSimulazione = 2;
    Prest::EseguiSimulazione(nullptr);
    EXPECT_EQ(s.RisultatiValidi, -1) << (msg_.Shown().empty() ? "" : msg_.Shown().back().prompt);
    return Generale::PotenzaPrestazioni[Generale::IndiceProva(0, 1)];
  }
};

// Every way out of the page stores the crank (Previous too), and every port figure that the
// graphs, tables, report and file read is then that of the crank stored: the same as the
// file's reopened in a fresh program. A Save from the page writes a file that a save after
// reopening leaves byte for byte.
TEST_F(CrankRoads, EveryWayOutLeavesThePortFiguresOfTheStrokeStored) {
  using Uscita = std::function<void(FRMINS_MANOV&)>;
  const QString salvata = File("strada.zrv");
  struct Caso {
    const char* nome;
    Uscita uscita;
    bool salva;
  };
  const Caso casi[] = {
      {"Next",
       [](FRMINS_MANOV& p) {
         ShellTest::QuandoAperta<FRMDISTR>([](FRMDISTR& d) { ShellTest::Clicca(d.CmdChiudi); });
         ShellTest::Clicca(p.CmdNext);
       },
       false},
      {"Previous",
       [](FRMINS_MANOV& p) {
         ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>(
             [](AREE_CONFIGURAZIONE_LUCI& c) { ShellTest::Clicca(c.CmdChiudi); });
         ShellTest::Clicca(p.CmdPrevious);
       },
       false},
      {"Data",
       [](FRMINS_MANOV& p) {
         TestSupport::QuandoAperta<FRMREPORT>([](FRMREPORT& r) { ShellTest::Clicca(r.CmdChiudi); });
         ShellTest::Clicca(p.CmdDati);
         ShellTest::Clicca(p.CmdChiudi);
       },
       false},
      {"Save",
       [](FRMINS_MANOV& p) {
         TestSupport::QuandoAperta<CommonDialog::DialogoFile>(
             [](CommonDialog::DialogoFile& d) { ShellTest::RispondiFile(&d, QStringLiteral("strada")); });
         ShellTest::Clicca(p.CmdSalva);
         ShellTest::Clicca(p.CmdChiudi);
       },
       true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Apri(0);
    Manovella(nullptr, "60", c.uscita);
    ASSERT_EQ(Generale::Prove[1].Manovellismo.Corsa, 60.0f) << "the stroke stored";
    EXPECT_EQ(QFile::exists(salvata), c.salva);
    Confronta("strada.zrv");
  }
}

// The stroke changed and saved from the page: a speed point run then gives the power the
// same file gives reopened in a fresh program.
TEST_F(CrankRoads, ASweepAfterTheStrokeChangedIsTheReopenedFiles) {
  TestSupport::UseProgramFolder(); // the boundary table beside the program
  Manovella(nullptr, "60", [](FRMINS_MANOV& p) {
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>(
        [](CommonDialog::DialogoFile& d) { ShellTest::RispondiFile(&d, QStringLiteral("corsa60")); });
    ShellTest::Clicca(p.CmdSalva);
    ShellTest::Clicca(p.CmdChiudi);
  });
  const float dopoPagina = Potenza(10200);
  f_.reset();
  FigureLuciTest::Riaperta(File("corsa60.zrv"));
  const float riaperta = Potenza(10200);
  std::cout << "power at 10200 rpm, CV: after the crank page " << dopoPagina << ", reopened " << riaperta << "\n";
  EXPECT_EQ(dopoPagina, riaperta);
}

// A crank that makes a value another page stored out of its range (the crankcase holds less
// than the new displacement) is stored and named with that value at once, not only when the
// file is next opened.
TEST_F(CrankRoads, AValueAnotherPageNowRefusesIsNamedWhenTheCrankIsStored) {
  Manovella("80", "65", [](FRMINS_MANOV& p) {
    ShellTest::QuandoAperta<FRMDISTR>([](FRMDISTR& d) { ShellTest::Clicca(d.CmdChiudi); });
    ShellTest::Clicca(p.CmdNext);
  });
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 80.0f) << "the crank is stored all the same";
  ASSERT_EQ(msg_.Shown().size(), 1u);
  const std::string& testo = msg_.Shown()[0].prompt;
  EXPECT_EQ(testo.rfind(LOADTXT2::Testo(LOADTXT2::MsgBox, 94), 0), 0u) << testo;
  EXPECT_NE(testo.find(LOADTXT2::Testo(LOADTXT2::FrmAlimentazione, 6)), std::string::npos) << testo;
  EXPECT_NE(testo.find("320"), std::string::npos) << "the volume stored: " << testo;
  EXPECT_EQ(testo.find(LOADTXT2::Testo(LOADTXT2::FrmAlimentazione, 3)), std::string::npos)
      << "the venturi fits the new bore: " << testo;

  // Stored again unchanged, nothing new is refused: no word.
  msg_.Clear();
  Manovella("80", "65", [](FRMINS_MANOV& p) {
    ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>(
        [](AREE_CONFIGURAZIONE_LUCI& c) { ShellTest::Clicca(c.CmdChiudi); });
    ShellTest::Clicca(p.CmdPrevious);
  });
  EXPECT_TRUE(msg_.Shown().empty()) << msg_.Shown()[0].prompt;
}


// A smaller bore leaves porta125's exhaust (40 mm) and intake (38 mm) wider than the
// cylinder: the crank page's list of values other pages now refuse names them with the
// venturi, and the run refuses the same ports, with the venturi corrected too.
TEST_F(CrankRoads, PortsWiderThanANewBoreAreNamedAndRefusedByTheRun) {
  Manovella("30", "54.5", [](FRMINS_MANOV& p) {
    ShellTest::QuandoAperta<FRMDISTR>([](FRMDISTR& d) { ShellTest::Clicca(d.CmdChiudi); });
    ShellTest::Clicca(p.CmdNext);
  });
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 30.0f);
  ASSERT_EQ(msg_.Shown().size(), 1u);
  const std::string& testo = msg_.Shown()[0].prompt;
  // Each as its box shows it, with the range its box's hint shows for the new bore.
  const std::string scarico = "Exhaust (main) - B: 40.0 mm (Allowed: [1.0; 30.0] mm)",
                    aspirazione = "Intake - B: 38.0 mm (Allowed: [1.0; 30.0] mm)";
  for (const std::string& atteso :
       {scarico, aspirazione, std::string("Carburettor venturi diameter: 30.0 mm (Allowed: [6.01; 26.99] mm)")})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << " in: " << testo;
  EXPECT_EQ(testo.find("Transfer"), std::string::npos) << "an 18 mm transfer fits: " << testo;

  Generale::Prove[1].Alimentazione.DiametroVenturi = 26;
  const std::string elenco = Generale::ElencoValoriRifiutati(ControlloProva::ValoriRifiutati(Generale::Prove[1]));
  EXPECT_NE(elenco.find(scarico), std::string::npos) << elenco;
  EXPECT_NE(elenco.find(aspirazione), std::string::npos) << elenco;
  EXPECT_EQ(elenco.find("venturi"), std::string::npos) << elenco;
}

} // namespace
