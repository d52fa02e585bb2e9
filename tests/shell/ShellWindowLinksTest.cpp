// The main window links the graph window's and the report's commands to the windows
// other subsystems provide.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "ShellTestSupport.h"
#include "graphs/CURVE.h"
#include "report/FRMREPORT.h"
#include "shell/FRMMENU.h"

namespace {

struct ShellWindowLinks : ::testing::Test {
  std::unique_ptr<ShellTest::CartellaPrivata> cartella;
  void SetUp() override {
    cartella = std::make_unique<ShellTest::CartellaPrivata>();
    ShellTest::StatoIniziale();
  }
};

// Counts the graph windows shown modally while f runs, closing each at once.
int FinestreGraficiAperte(const std::function<void()>& f) {
  int aperte = 0;
  QTimer t;
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&aperte] {
    if (QWidget* w = QApplication::activeModalWidget(); w && qobject_cast<CURVE*>(w)) {
      ++aperte;
      static_cast<QDialog*>(w)->reject();
    }
  });
  t.start();
  f();
  QTest::qWait(50);
  return aperte;
}

} // namespace

TEST_F(ShellWindowLinks, GraphWindowCommandsReachTheSimulationAndTimingPages) {
  FRMMENU f;
  EXPECT_TRUE(static_cast<bool>(Grafici::Comandi.Simulazione));
  EXPECT_TRUE(static_cast<bool>(Grafici::Comandi.Distribuzione));
  EXPECT_TRUE(static_cast<bool>(Grafici::Comandi.Riepilogo));
  ASSERT_TRUE(static_cast<bool>(Grafici::MostraGraficiDaReport));
}

TEST_F(ShellWindowLinks, ReportGraphButtonOpensTheGraphWindowOnlyWhenNoneIsOpen) {
  FRMMENU f;
  ASSERT_TRUE(static_cast<bool>(Grafici::MostraGraficiDaReport));
  EXPECT_EQ(FinestreGraficiAperte([] { Grafici::MostraGraficiDaReport(); }), 1);

  // Opened from the graph window's Tables menu: that window is still open beneath.
  CURVE sotto;
  sotto.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sotto));
  EXPECT_EQ(FinestreGraficiAperte([] { Grafici::MostraGraficiDaReport(); }), 0);
}

TEST_F(ShellWindowLinks, ClosingTheMainWindowDropsTheLinks) {
  { FRMMENU f; }
  EXPECT_FALSE(static_cast<bool>(Grafici::Comandi.Simulazione));
  EXPECT_FALSE(static_cast<bool>(Grafici::MostraGraficiDaReport));
}
