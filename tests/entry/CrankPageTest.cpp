// The crank page in its window: loading, keys, hints and the frame buttons.
#include <QTest>
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "entry/FRMINS_MANOV.h"
#include "platform/Text.h"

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
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [FRMMANOV] 3. [MsgBox] 2");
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

} // namespace
