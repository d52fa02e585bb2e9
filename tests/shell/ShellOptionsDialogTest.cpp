// The main window's File items 4 and 14 open the options dialog's close-tests and units
// pages; with no graph window on screen their hints reach the main window's status bar.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/FUNZIONI.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "project/AbilitaMenu.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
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

namespace {

enum class Risposta { Annulla, No, SiESalva, SiMaAnnullaSalva };

// Close tests with two tests opened from their files in one folder, test 2 changed since.
struct ChiudiProveCambiate : ShellOptionsDialog {
  TestSupport::ScriptedMessages msg;
  // The test's own folder, which exists only once the fixture's start has made it.
  std::string cartellaProve;
  void SetUp() override {
    ShellOptionsDialog::SetUp();
    cartellaProve = LoadSaveFile::CartellaCorrente;
    ASSERT_FALSE(cartellaProve.empty());
  }
  void Apri() {
    for (int k : {0, 1}) ShellTest::ScriviMotore(k);
    ShellTest::StatoIniziale();
    using namespace std::string_literals;
    CommonDialog::ApriFileMultipli(cartellaProve, "lamelle125.zrv\0porta125.zrv"s);
    ASSERT_EQ(Generale::ProvaCorrente, 2);
    Generale::Prove[2].Note = "changed on the bench";
    Generale::SegnaProvaModificata(2);
    Generale::AbilitaMenu();
  }
  // Close tests with the given boxes unticked; whether the page stayed open after OK.
  bool Chiudi(FRMMENU& m, std::initializer_list<int> via) {
    bool aperta = false;
    AlDialogo([&](FUNZIONI* f) {
      for (int i : via) ShellTest::Clicca(f->ChkCurva[static_cast<size_t>(i)]);
      ShellTest::Clicca(f->CmdOKChiudi);
      aperta = f->isVisible();
      if (aperta) f->reject();
    });
    m.FileItem[4]->trigger();
    return aperta;
  }
};

} // namespace

// A changed test that Close tests would drop is asked about first, as New and Exit ask:
// Cancel keeps everything, No drops it, Yes saves it through Save As; a test left unsaved
// there is not dropped.
TEST_F(ChiudiProveCambiate, AsksBeforeAChangedTestIsDropped) {
  const struct {
    Risposta risposta;
    const char* nome;
    bool chiusa;      // test 2 dropped
    bool nelFile;     // its change written to its file
  } casi[] = {
      {Risposta::Annulla, "Cancel", false, false},
      {Risposta::No, "No", true, false},
      {Risposta::SiESalva, "Yes, saved", true, true},
      {Risposta::SiMaAnnullaSalva, "Yes, Save As cancelled", false, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Apri();
    if (HasFailure()) return;
    FRMMENU m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    msg.Clear();
    msg.Answer(c.risposta == Risposta::Annulla ? Platform::vbCancel
               : c.risposta == Risposta::No    ? Platform::vbNo
                                               : Platform::vbYes);
    bool salvaCome = false;
    if (c.risposta == Risposta::SiESalva || c.risposta == Risposta::SiMaAnnullaSalva) {
      TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
        salvaCome = true;
        if (c.risposta == Risposta::SiESalva) {
          msg.Answer(Platform::vbYes); // replace porta125.zrv
          ShellTest::Clicca(d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save));
        }
        d.reject();
      });
    }
    const bool aperta = Chiudi(m, {2});
    ASSERT_GE(msg.Shown().size(), 1u);
    EXPECT_EQ(msg.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 5));
    EXPECT_EQ(msg.Shown()[0].style, Platform::vbYesNoCancel | Platform::vbQuestion);
    EXPECT_EQ(salvaCome, c.risposta == Risposta::SiESalva || c.risposta == Risposta::SiMaAnnullaSalva);
    EXPECT_EQ(Generale::ProvaCorrente, c.chiusa ? 1 : 2);
    EXPECT_EQ(aperta, !c.chiusa) << "the page stays while nothing was closed";
    QByteArray dati = TestSupport::Contenuto(Platform::PathToQString(cartellaProve) + "/porta125.zrv");
    DatiProva letta;
    Platform::BinaryReader r(dati);
    ASSERT_TRUE(LoadSaveFile::LeggiDatiProva(r, letta));
    EXPECT_EQ(Platform::Trim(letta.Note) == "changed on the bench", c.nelFile);
  }
}

// Nothing is asked where nothing is lost: a saved test dropped, a changed one kept.
TEST_F(ChiudiProveCambiate, AsksNothingWhenNoChangeIsLost) {
  Apri();
  FRMMENU m;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  msg.Clear();
  EXPECT_FALSE(Chiudi(m, {1}));
  EXPECT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "the changed test, now in slot 1, is still unsaved";
}
