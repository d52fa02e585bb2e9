// The graph window's Variations: a further test entered from the crank page. Left at
// once, it leaves no empty test behind.
#include <QPushButton>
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
  f.Form_Activate();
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

  // A variation whose crank page stored its values stays as the second test.
  Guida g({{"CURVE", Premi("CmdSucc")}, {"FRMINS_MANOV", Premi("CmdNext")}, {"FRMDISTR", Premi("CmdChiudi")}});
  f.GraficiItem[1]->trigger();
  EXPECT_TRUE(g.Finita());
  EXPECT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_EQ(Generale::Prove[2].Manovellismo.Inserito, -1);
}

} // namespace
