// The graph window's Variations: a further test entered from the crank page. Left at
// once, it leaves no empty test behind.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/CURVE.h"
#include "shell/FRMMENU.h"

namespace {

using ShellTest::Guida;
using ShellTest::Premi;

struct Variazione : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    TestSupport::UseProgramFolder();
    ShellTest::ApriMotore(0);
  }
};

TEST_F(Variazione, ClosedAtOnceLeavesNoTestAndTheGraphsOfTheRealOne) {
  FRMMENU f;
  f.show(); // activated as the user finds it, which enables its menus
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f, TestSupport::Attesa()));
  const QString titolo = f.windowTitle();
  bool aree = false;
  {
    Guida g({{"CURVE", Premi("CmdSucc")},
             {"FRMINS_MANOV", Premi("CmdChiudi")},
             {"CURVE", [&aree](QWidget* w) {
                // Port areas need every visible test's ports: the real test's alone now.
                aree = w->findChild<QWidget*>("CmdGrandezza(16)")->isEnabled();
                static_cast<CURVE*>(w)->close();
              }}});
    f.GraficiItem[1]->trigger();
    EXPECT_EQ(Generale::ProvaCorrente, 1) << "no empty test stays loaded";
    EXPECT_EQ(f.windowTitle().toStdString(), titolo.toStdString()) << "the caption counts one test";
    f.GraficiItem[1]->trigger();
    EXPECT_TRUE(g.Finita());
  }
  EXPECT_TRUE(aree);

  // Confirmed unchanged, the copy is the same engine: it does not stay either.
  Guida g({{"CURVE", Premi("CmdSucc")}, {"FRMINS_MANOV", Premi("CmdNext")}, {"FRMDISTR", Premi("CmdChiudi")}});
  f.GraficiItem[1]->trigger();
  EXPECT_TRUE(g.Finita());
  EXPECT_EQ(Generale::ProvaCorrente, 1);
}

// A variation starts from the engine varied (its data, not its results) in the next slot:
// the crank page shows the test's own stroke and speed, and a changed stroke stays.
TEST_F(Variazione, StartsFromTheDataOfTheEngineVaried) {
  ShellTest::ApriMotore(2);
  // Swept: results of its own.
  DatiSimulazione& sim = Generale::Prove[1].Simulazione;
  sim.RisultatiValidi = -1;
  for (int i = 0; i <= LoadSaveFile::PuntiPrestazioni(sim); ++i) {
    const size_t k = Generale::IndiceProva(i, 1);
    Generale::RegimePrestazioni[k] = sim.RegimeIniziale + static_cast<float>(i) * sim.PassoRegime;
    Generale::PotenzaPrestazioni[k] = 10.0f + static_cast<float>(i);
    Generale::CoppiaPrestazioni[k] = 1.2f;
  }
  FRMMENU f;
  f.show(); // activated as the user finds it, which enables its menus
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f, TestSupport::Attesa()));
  std::string corsa, regime;
  Guida g({{"CURVE", Premi("CmdSucc")},
           {"FRMINS_MANOV",
            [&](QWidget* w) {
              auto* c = w->findChild<QLineEdit*>("TxtDati(1)");
              corsa = c->text().toStdString();
              regime = w->findChild<QLineEdit*>("TxtDati(3)")->text().toStdString();
              c->setFocus();
              c->selectAll();
              QTest::keyClicks(c, "56");
              ShellTest::Clicca(w->findChild<QWidget*>("CmdNext"));
            }},
           {"FRMDISTR", Premi("CmdChiudi")}});
  f.GraficiItem[1]->trigger();
  EXPECT_TRUE(g.Finita());
  EXPECT_EQ(corsa, "54.5");
  EXPECT_EQ(std::stod(regime), 11000.0) << regime;
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  const DatiProva& a = Generale::Prove[1];
  const DatiProva& b = Generale::Prove[2];
  EXPECT_EQ(b.Manovellismo.Corsa, 56.0f);
  EXPECT_EQ(b.Scarico.LunghezzaTotale, a.Scarico.LunghezzaTotale);
  EXPECT_EQ(b.Alimentazione.DiametroVenturi, a.Alimentazione.DiametroVenturi);
  EXPECT_EQ(b.Luci[LuceAspirazione].ValvolaRotante, -1);
  EXPECT_EQ(b.Luci[LuceScaricoPrincipale].Larghezza, a.Luci[LuceScaricoPrincipale].Larghezza);
  EXPECT_EQ(b.Simulazione.RegimeFinale, a.Simulazione.RegimeFinale);
  EXPECT_EQ(b.Simulazione.RisultatiValidi, 0) << "no results of its own";
  EXPECT_NE(b.NomeProva, a.NomeProva);
  EXPECT_TRUE(LoadSaveFile::PercorsoProva[2].empty()) << "no file of its own";
  EXPECT_EQ(Generale::ProvaSalvata[2], 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the varied test is as saved";
}

} // namespace
