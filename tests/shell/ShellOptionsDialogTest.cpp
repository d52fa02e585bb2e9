// The main window's File items 4 and 14 open the options dialog's close-tests and units
// pages; with no graph window on screen their hints reach the main window's status bar.
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/FUNZIONI.h"
#include "project/AbilitaMenu.h"
#include "project/Prove.h"
#include "shell/FRMMENU.h"

namespace {

struct ShellOptionsDialog : ShellTest::Fixture {
  // The unit page stores the user's choice in the settings, which outlive the test: the
  // tests after this one start from metric units again.
  void TearDown() override {
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    Generale::SalvaUnita();
  }
};

// Runs f on the options dialog once it is shown modally.
void AlDialogo(std::function<void(FUNZIONI*)> f) {
  TestSupport::QuandoAperta<FUNZIONI>([f](FUNZIONI& w) { f(&w); });
}

} // namespace

TEST_F(ShellOptionsDialog, FileItemsOpenTheUnitsAndCloseTestsPages) {
  FRMMENU m;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  Generale::AbilitaMenu();
  ASSERT_TRUE(m.FileItem[4]->isEnabled());
  ASSERT_TRUE(m.FileItem[14]->isEnabled());
  QString suggerimento;
  AlDialogo([&suggerimento, &m](FUNZIONI* f) {
    QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(f->CmdUnit[1], &entra);
    suggerimento = m.Pannelli[1]->text();
    QTest::mouseClick(f->CmdUnit[1], Qt::LeftButton);
    QTest::mouseClick(f->CmdOKUnita, Qt::LeftButton);
  });
  m.FileItem[14]->trigger();
  EXPECT_EQ(Grafici::PaginaFunzioni, Grafici::PaginaUnita);
  EXPECT_EQ(Generale::SceltaUnita[Generale::UnitaLunghezza], 1);
  EXPECT_EQ(suggerimento.toStdString(), LOADTXT2::Testo(LOADTXT2::StatusBar, 58));

  Generale::ProvaCorrente = 2;
  Generale::ModoConfronto = -1;
  Generale::Prove[2].NomeProva = "second";
  AlDialogo([](FUNZIONI* f) {
    f->ChkCurva[1]->setChecked(false);
    QTest::mouseClick(f->CmdOKChiudi, Qt::LeftButton);
  });
  m.FileItem[4]->trigger();
  EXPECT_EQ(Grafici::PaginaFunzioni, Grafici::PaginaChiudiProve);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::ModoConfronto, 0);
  EXPECT_EQ(Generale::Prove[1].NomeProva, "second");
}
