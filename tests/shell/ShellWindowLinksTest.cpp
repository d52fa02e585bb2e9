// The main window links the graph window's and the report's commands to the windows
// other subsystems provide.
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "entry/FRMINS_SCARICO.h"
#include "entry/PercorsoDati.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "report/FRMREPORT.h"
#include "shell/FRMMENU.h"
#include "simulation/FrmDatiTaratura.h"
#include "tables/TabelleVie.h"

namespace {

struct ShellWindowLinks : ShellTest::Fixture {};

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
  QTest::qWait(50); // nothing may happen: no graph window comes up after the command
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

// Tests closed in the graph window: the main window's caption follows the count at once.
TEST_F(ShellWindowLinks, MainCaptionFollowsTestsClosedInTheGraphWindow) {
  FRMMENU f;
  f.show();
  const std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori");
  const char* motori[] = {"porta125.zrv", "lamelle125.zrv", "rotante125.zrv", "porta125.zrv"};
  for (int16_t t = 1; t <= 4; ++t) {
    std::string nome = motori[t - 1];
    Generale::ModoConfronto = t > 1 ? -1 : 0;
    Generale::ProvaCorrente = t;
    std::string c = cartella;
    LUCI::ApriProva(c, nome);
    ASSERT_EQ(Generale::ProvaCorrente, t);
  }
  f.Form_Activate();
  const QString prove = Platform::FromLatin1(" " + LOADTXT2::Testo(LOADTXT2::Common, 34) + "]");
  ASSERT_TRUE(f.windowTitle().endsWith(" - 4" + prove)) << f.windowTitle().toStdString();
  QString durante;
  TestSupport::QuandoAperta<CURVE>([&f, &durante](CURVE& c) {
    TestSupport::QuandoAperta<FUNZIONI>([](FUNZIONI& d) {
      d.ChkCurva[3]->setChecked(false);
      d.ChkCurva[4]->setChecked(false);
      d.CmdOKChiudi_Click();
    });
    c.FileItem_Click(4);
    durante = f.windowTitle();
    c.reject();
  });
  f.GraficiItem_Click(1);
  EXPECT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_TRUE(durante.endsWith(" - 2" + prove)) << durante.toStdString();
  EXPECT_TRUE(f.windowTitle().endsWith(" - 2" + prove)) << f.windowTitle().toStdString();
}

// The port tables' Graphs button with the graph window beneath: no second window; the
// one beneath comes back maximised.
TEST_F(ShellWindowLinks, PortTableGraphsButtonMaximisesTheGraphWindowBeneath) {
  FRMMENU f;
  ASSERT_TRUE(static_cast<bool>(Tabelle::Vie.ApriGrafici));
  CURVE sotto;
  sotto.showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sotto));
  ASSERT_FALSE(sotto.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(FinestreGraficiAperte([] { Tabelle::Vie.ApriGrafici(); }), 0);
  EXPECT_TRUE(sotto.windowState() & Qt::WindowMaximized);
}

TEST_F(ShellWindowLinks, ClosingTheMainWindowDropsTheLinks) {
  { FRMMENU f; }
  EXPECT_FALSE(static_cast<bool>(Grafici::Comandi.Simulazione));
  EXPECT_FALSE(static_cast<bool>(Grafici::MostraGraficiDaReport));
}

TEST_F(ShellWindowLinks, CalibrationPageStandsOnTheRoadAfterTheExhaustPage) {
  FRMMENU f;
  ASSERT_TRUE(Entry::PaginaRegistrata(Entry::Pagina::Taratura));
  // The reference piston-port engine, whose calibration data pass the page's checks.
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "porta125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  Generale::Prove[1].Simulazione.Inserito = 0;
  // Input item 15 opens the calibration page; its Previous stores it and walks back to
  // the exhaust page, which is then closed.
  std::vector<QString> viste;
  QTimer t;
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&viste] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    const QString nome = dynamic_cast<FRMINS_SCARICO*>(w) ? "FRMINS_SCARICO" : w->metaObject()->className();
    if (!viste.empty() && viste.back() == nome) return;
    viste.push_back(nome);
    if (auto* p = qobject_cast<FrmDatiTaratura*>(w)) p->CmdPrevious[0]->click();
    else static_cast<QDialog*>(w)->reject();
  });
  t.start();
  f.ChiamaTaratura();
  t.stop();
  ASSERT_EQ(viste.size(), 2u);
  EXPECT_EQ(viste[0], "FrmDatiTaratura");
  EXPECT_EQ(viste[1], "FRMINS_SCARICO");
  EXPECT_EQ(Generale::Prove[1].Simulazione.Inserito, -1);
}
