// Splash, main window, about box and companion programs under the offscreen platform.
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "shell/ABOUT_BOX.h"
#include "shell/Avvio.h"
#include "shell/FRMLOGO.h"
#include "shell/FRMMENU.h"
#include "shell/GeneraleProgrammi.h"

namespace {

// Fixture for the tests that need the main window shown. It builds an FRMMENU at 1024 x 768 and
// waits until the offscreen platform exposes it, so that the geometry, visibility and
// enabled-state checks run on a window that has been laid out.
struct ShellWindow : ShellTest::Fixture {
  void SetUp() override {
    Fixture::SetUp();
    // The texts are set up before FRMMENU is constructed. The caption checks further down expect
    // non-empty menu texts on the window exactly as it was built.
    ShellTest::TestiNoti();
    f = std::make_unique<FRMMENU>();
    f->resize(1024, 768);
    f->show();
    // An ASSERT inside SetUp ends the test at once if the window never appears within the wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
  }
  void TearDown() override {
    // Teardown runs in the reverse order of SetUp: the window is destroyed first, then the shared
    // program state is put back, and last the fixture's cartella is dropped.
    f.reset();
    ShellTest::StatoIniziale();
    cartella.reset();
  }
  std::unique_ptr<FRMMENU> f;
};

} // namespace

// The timer slot is called by hand, so the ticks are counted without waiting for them. The first
// tick does no work. The second tick runs the start-up callback once and leaves the timer stopped.
TEST(ShellSplash, StartUpWorkRunsOnceOnTheSecondTick) {
  int avvii = 0;
  auto* s = new FRMLOGO([&] { ++avvii; });
  // The QPointer becomes null if the splash deletes itself. This lets the final check and the
  // delete work either way, because deleting a null pointer does nothing.
  QPointer<FRMLOGO> guard(s);
  EXPECT_EQ(s->TimerLogo.interval(), 300);
  EXPECT_TRUE(s->TimerLogo.isActive());
  s->TimerLogo_Timer();
  EXPECT_EQ(avvii, 0); // the first tick only lets the picture paint
  s->TimerLogo_Timer();
  EXPECT_EQ(avvii, 1);
  EXPECT_FALSE(guard && guard->TimerLogo.isActive());
  delete guard.data();
}

// With the real 300 ms timer, the second tick comes at about 600 ms. The bound of 550 leaves room
// for timer slack.
TEST(ShellSplash, RealTimerFiresTheWorkAfterAboutSixHundredMilliseconds) {
  int avvii = 0;
  QElapsedTimer t;
  t.start();
  qint64 quando = 0;
  new FRMLOGO([&] {
    ++avvii;
    quando = t.elapsed();
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return avvii == 1; }, TestSupport::Attesa()));
  EXPECT_GE(quando, 550) << "the work waits for the second tick";
  // Nothing may happen: a timer left running would tick again 300 ms later.
  QTest::qWait(400);
  EXPECT_EQ(avvii, 1);
}

// Form_Activate rebuilds the title. It starts with the company and product names and ends with
// "Engine - [Main menu]" in the fixture's starting state. Once ProvaCorrente is 2, it ends with a
// count of the tests instead.
TEST_F(ShellWindow, CaptionShowsTheTestsOnActivation) {
  f->Form_Activate();
  const QString inizio = Platform::FromLatin1(App::CompanyName + " " + App::ProductName + " ");
  EXPECT_TRUE(f->windowTitle().startsWith(inizio)) << f->windowTitle().toStdString();
  EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("   Engine - [Main menu]")));
  Generale::ProvaCorrente = 2;
  f->Form_Activate();
  EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - 2 tests]")));
}

TEST_F(ShellWindow, EnablingFromPageFlagsWithHiddenTestAndRotaryValve) {
  DatiProva tutte;
  // Every section flag of test 1 is set to -1, so the only thing that can disable the items is the
  // hidden flag set below.
  tutte.Manovellismo.Inserito = tutte.Lamelle.Inserito = tutte.Alimentazione.Inserito = -1;
  tutte.Combustione.Inserito = tutte.Scarico.Inserito = -1;
  tutte.LuciInserite = tutte.ConfigurazioneInserita = tutte.DistanzeInserite = tutte.DistribuzioneInserita = -1;
  Generale::Prove[1] = tutte;
  // ProvaCorrente = 2 puts two tests in use while only test 1 is filled in. Hiding test 1 then
  // leaves nothing to work on.
  Generale::ProvaCorrente = 2;
  Grafici::Opzioni.Flag.ProveNascoste[1] = -1;
  Generale::AbilitaMenu();
  EXPECT_FALSE(f->MenuItem[2]->isEnabled());
  // InserimentoItem 7 to 15 inclusive, nine items. All of them follow the hidden flag of the only
  // filled test.
  for (size_t i = 7; i <= 15; ++i) EXPECT_FALSE(f->InserimentoItem[i]->isEnabled()) << i;
  EXPECT_FALSE(f->GraficiItem[1]->isEnabled());
  EXPECT_FALSE(f->Pulsanti[11]->isEnabled());
  EXPECT_FALSE(f->TabelleItem[1]->isEnabled());
  EXPECT_FALSE(f->Pulsanti[13]->isEnabled());
  EXPECT_FALSE(f->MenuItem[4]->isEnabled());
  EXPECT_FALSE(f->MenuItem[5]->isEnabled());
  EXPECT_FALSE(f->Pulsanti[4]->isEnabled());

  Grafici::Opzioni.Flag.ProveNascoste[1] = 0;
  Generale::AbilitaMenu();
  EXPECT_TRUE(f->MenuItem[2]->isEnabled());
  for (size_t i = 7; i <= 15; ++i) EXPECT_TRUE(f->InserimentoItem[i]->isEnabled()) << i;
  EXPECT_TRUE(f->Pulsanti[11]->isEnabled());

  // A fresh DatiProva with only LuciInserite and the intake port's ValvolaRotante set. The checks
  // below therefore follow from the port data alone.
  DatiProva rotante;
  rotante.Luci[LuceAspirazione].ValvolaRotante = -1;
  rotante.LuciInserite = -1;
  Generale::Prove[1] = rotante;
  Generale::ProvaCorrente = 1;
  Generale::AbilitaMenu();
  EXPECT_TRUE(f->InserimentoItem[12]->isEnabled());
  EXPECT_FALSE(f->InserimentoItem[11]->isEnabled());
  EXPECT_TRUE(f->IcnMenu[0]->isEnabled()) << "the port configuration page exists";
  EXPECT_TRUE(f->FileItem[23]->isEnabled());
}

// Form_Unload takes cancel by reference. Answering No sets cancel to -1 and keeps the window.
// Answering Yes does not return at all: it throws Platform::ProgramEnded.
TEST_F(ShellWindow, CloseAsksOnceThenEndsAndNoKeepsTheWindow) {
  TestSupport::ScriptedMessages msg;
  int16_t cancel = 0;
  msg.Answer(Platform::vbNo);
  f->Form_Unload(cancel);
  EXPECT_EQ(cancel, -1);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "Quit?");
  EXPECT_EQ(msg.Shown()[0].style, 35);

  // The window's own close box goes the same way.
  msg.Clear();
  msg.Answer(Platform::vbCancel);
  // The window's close() goes through the same prompt. Cancel makes close() return false and
  // leaves the window visible.
  EXPECT_FALSE(f->close());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(msg.Shown().size(), 1u);

  msg.Clear();
  msg.Answer(Platform::vbYes);
  cancel = 0;
  EXPECT_THROW(f->Form_Unload(cancel), Platform::ProgramEnded);
  EXPECT_EQ(msg.Shown().size(), 1u); // one untouched test: no save prompt
}

TEST_F(ShellWindow, CloseWithAnUnsavedTestOffersToSaveAndCancelKeepsRunning) {
  TestSupport::ScriptedMessages msg;
  Generale::ProvaCorrente = 2;
  // Marking test 2 unsaved, with two tests in use, brings up the second prompt. The two queued
  // answers are used in order: Yes to quit, then the answer to the save question.
  Generale::ProvaSalvata[2] = 0;
  msg.Answer(Platform::vbYes);
  msg.Answer(Platform::vbCancel);
  int16_t cancel = 0;
  f->Form_Unload(cancel);
  EXPECT_EQ(cancel, -1);
  ASSERT_EQ(msg.Shown().size(), 2u);
  EXPECT_EQ(msg.Shown()[1].prompt, "Save the changed tests?");
  EXPECT_EQ(msg.Shown()[1].style, 35);

  msg.Clear();
  msg.Answer(Platform::vbYes);
  // Yes to quit and then No to saving ends the program without saving.
  msg.Answer(Platform::vbNo);
  EXPECT_THROW(f->Form_Unload(cancel), Platform::ProgramEnded);
}

TEST_F(ShellWindow, IconRowsHaveEqualGapsAndTheFrameFollowsTheHoveredIcon) {
  f->setWindowState(Qt::WindowNoState);
  // The icons are placed when the window's background takes its new size.
  QWidget* sfondo = f->centralWidget();
  // The helper waits until the window has taken the requested size and the background is as wide
  // as the window, because the icons are placed only when the background is resized. expandedTo
  // gives the size actually expected when the request is below the minimum size.
  const auto ridimensiona = [&](QSize m) {
    f->resize(m);
    const QSize atteso = m.expandedTo(f->minimumSize());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return f->size() == atteso && sfondo->width() == f->width(); }, TestSupport::Attesa()))
        << m.width() << " x " << m.height();
  };
  ridimensiona(QSize(1200, 900));
  // The icon is hovered at 1200 x 900, before the resize to 1000 x 800. The frame checks after
  // that resize then show the frame following the icon to its new place.
  f->IcnMenu_MouseMove(2);
  EXPECT_TRUE(f->Bordo_Picture->isVisible());
  ridimensiona(QSize(1000, 800));
  const int H = sfondo->height(), h = f->IcnMenu[0]->height();
  // These are the gaps above the top row, between the rows and below the bottom row. For example,
  // H 700, h 200 and row tops at 100 and 400 give 100, 400 - 300 = 100 and 700 - 600 = 100.
  const int sopra = f->IcnMenu[0]->y(), tra = f->IcnMenu[2]->y() - (sopra + h), sotto = H - (f->IcnMenu[2]->y() + h);
  // A tolerance of 2 pixels allows for the integer rounding of the three gaps.
  EXPECT_NEAR(sopra, tra, 2);
  EXPECT_NEAR(tra, sotto, 2);
  EXPECT_EQ(f->IcnMenu[0]->x(), f->IcnMenu[2]->x());
  EXPECT_EQ(f->IcnMenu[1]->y(), f->IcnMenu[0]->y());
  EXPECT_TRUE(f->Bordo_Picture->geometry().contains(f->IcnMenu[2]->geometry()));
  EXPECT_EQ(f->Bordo_Picture->property("tag").toInt(), 2);

  // 500 x 400 is below the window's minimum, so the window keeps at least 800 x 600.
  ridimensiona(QSize(500, 400));
  EXPECT_GE(f->width(), 800);
  EXPECT_GE(f->height(), 600);
}

TEST(ShellAbout, ShowsNameAndVersionAndClosesWithEnterOrEscape) {
  ShellTest::TestiNoti();
  // Each key gets a freshly built dialog, so Return and Escape each have to hide the dialog on
  // their own.
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
    ABOUT_BOX b;
    EXPECT_EQ(b.windowTitle(), QStringLiteral("About"));
    // The program label is the product name in upper case. The version label is the product name
    // followed by Major.Minor.
    EXPECT_EQ(b.Lbl_Program->text(), Platform::FromLatin1(Platform::UCase(App::ProductName)));
    EXPECT_EQ(b.Lbl_Version->text(), Platform::FromLatin1(App::ProductName + " " + std::to_string(App::Major) + "." +
                                                          std::to_string(App::Minor)));
    EXPECT_EQ(b.Cmd_OK->text(), QStringLiteral("OK"));
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    b.CmdInfo->setFocus(); // even with another button focused, Enter means OK
    QTest::keyClick(&b, k);
    EXPECT_FALSE(b.isVisible()) << k;
  }
}

// With the SystemInfo setting deleted, AvviaInfoSistema starts nothing and shows exactly one
// OK-only message.
TEST(ShellAbout, SystemInfoWithoutAProgramSaysItIsNotAvailable) {
  TestSupport::UseProgramFolder();
  TestSupport::ScriptedMessages msg;
  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, "Programs", "SystemInfo");
  Generale::AvviaInfoSistema();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "Le informazioni sul sistema non sono attualmente disponibili.");
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbOKOnly);
}

TEST(ShellPrograms, MissingCompanionIsNamedAndAConfiguredOneStarts) {
  ShellTest::TestiNoti();
  TestSupport::UseProgramFolder();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The launch is judged by its effect: the script writes this marker file, so the file's
  // existence proves the script ran.
  const QString marker = dir.filePath(QStringLiteral("started"));
  // A path with a blank and a quote: taken as it is, never read by a shell.
  const QString script = dir.filePath(QStringLiteral("fen'ta prog.sh"));
  {
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(QStringLiteral("#!/bin/sh\necho ok > '%1'\n").arg(marker).toUtf8());
    s.close();
    // The owner-execute bit lets the script be started directly, with no interpreter named.
    s.setPermissions(s.permissions() | QFile::ExeOwner);
  }
  TestSupport::ScriptedMessages msg;
  // getenv can return null, so an unset PATH is kept as an empty string to restore at the end.
  const std::string vecchioPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // PATH holds only the temporary folder, so no program elsewhere on the system can stand in for
  // Fenta.
  setenv("PATH", dir.path().toLocal8Bit().constData(), 1); // nothing called fenta here

  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, "Programs", "Fenta");
  Generale::LanciaProgramma("Fenta");
  ASSERT_EQ(msg.Shown().size(), 1u);
  // The message names the program in upper case.
  EXPECT_EQ(msg.Shown()[0].prompt, "Program FENTA is not installed.");
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbExclamation);

  // A stale entry counts as missing.
  msg.Clear();
  Platform::SaveSetting(LoadSaveFile::NomeImpostazioni, "Programs", "Fenta", "/no/such/program");
  Generale::LanciaProgramma("Fenta");
  EXPECT_EQ(msg.Shown().size(), 1u);

  msg.Clear();
  // The setting holds the script's path with its blank and quote unchanged. The launch must start
  // it without a prompt.
  Platform::SavePathSetting(LoadSaveFile::NomeImpostazioni, "Programs", "Fenta", Platform::PathFromQString(script));
  Generale::LanciaProgramma("Fenta");
  EXPECT_TRUE(msg.Shown().empty());
  // AttendiChe polls for the marker, because the started program writes it on its own time.
  EXPECT_TRUE(TestSupport::AttendiChe([&] { return QFile::exists(marker); }, "the configured program to write its mark"));

  // On PATH, under its name in lower case.
  QFile::remove(marker);
  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, "Programs", "Drel");
  // Drel has no setting. A copy named in lower case on PATH is enough for LanciaProgramma("Drel")
  // to start it.
  ASSERT_TRUE(QFile::copy(script, dir.filePath(QStringLiteral("drel"))));
  Generale::LanciaProgramma("Drel");
  EXPECT_TRUE(msg.Shown().empty());
  EXPECT_TRUE(TestSupport::AttendiChe([&] { return QFile::exists(marker); }, "the program on PATH to write its mark"));

  setenv("PATH", vecchioPath.c_str(), 1);
  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, "Programs", "Fenta");
}

TEST(ShellPrograms, MissingManualIsReported) {
  ShellTest::TestiNoti();
  // MsgBox is resized to 80 entries so that index 79 exists to hold the expected message.
  LOADTXT2::MsgBox.resize(80);
  LOADTXT2::MsgBox[79] = "The manual could not be opened.";
  QTemporaryDir dir;
  // The folder is given with a trailing slash. The expected title is that folder followed by
  // Zarvel.Pdf, the file that is looked for and is not in the empty folder.
  LoadSaveFile::CartellaProgramma = Platform::PathFromQString(dir.path() + "/");
  TestSupport::ScriptedMessages msg;
  Generale::ApriManuale();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "The manual could not be opened.");
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(Platform::PathFromQString(dir.path()) + "/Zarvel.Pdf"));
  // The program folder is put back for the tests that run after this one.
  TestSupport::UseProgramFolder();
}

TEST_F(ShellWindow, MenusTakeTheLanguageCaptionsByPosition) {
  // Captions from the shipped "MnuMain" section: File 23 is Exit, 5 a separator.
  EXPECT_FALSE(f->MenuItem[0]->text().isEmpty());
  EXPECT_TRUE(f->FileItem[5]->isSeparator());
  EXPECT_FALSE(f->FileItem[23]->isSeparator());
  EXPECT_FALSE(f->FileItem[23]->text().isEmpty());
  EXPECT_FALSE(f->GuidaItem[3]->text().isEmpty());
  // A null menu() means the item opens no submenu.
  EXPECT_EQ(f->MenuItem[2]->menu(), nullptr); // the simulation menu acts on its own
  EXPECT_FALSE(f->FileItem[12]->isVisible());
  // Toolbar keys and the inert buttons.
  EXPECT_EQ(f->Pulsanti[4]->data().toString(), QStringLiteral("Salva"));
  // A null entry means there is no button at that position in Pulsanti.
  EXPECT_EQ(f->Pulsanti[6], nullptr);
  EXPECT_FALSE(f->Pulsanti[9]->isVisible());
  EXPECT_FALSE(f->Pulsanti[14]->isVisible());
}

// The port configuration page has no status bar of its own: its hints go to the main
// window's. Closed by the keyboard, with the pointer resting on the main window's status
// bar, it takes its hint with it: the panel shows the main window's own again.
TEST_F(ShellWindow, AClosedPagesHintLeavesTheMainStatusBar) {
  // The hint table is replaced with 120 empty entries. Entry 1 is the background hint and entry 11
  // is the hint of the page's close button.
  LOADTXT2::StatusBar.assign(120, "");
  LOADTXT2::StatusBar[1] = "background";
  LOADTXT2::StatusBar[11] = "closes the page";
  // The pointer rests on the status bar. After the page closes the pointer is over the main
  // window, so the main window's own hint is what should show.
  QCursor::setPos(f->StatusBar->mapToGlobal(f->StatusBar->rect().center()));
  QString suggerimento;
  bool vista = false;
  // The handler is installed before the trigger that opens the page. It hovers the close button,
  // reads the main window's panel while the page is still open, and then leaves the page with
  // Escape.
  TestSupport::AllaFinestraModale(QDialog::staticMetaObject, [&](QWidget* w) {
    auto* pagina = dynamic_cast<AREE_CONFIGURAZIONE_LUCI*>(w);
    ASSERT_TRUE(pagina) << w->objectName().toStdString();
    AREE_CONFIGURAZIONE_LUCI& p = *pagina;
    vista = true;
    const QPointF dentro(3, 3);
    QMouseEvent passa(QEvent::MouseMove, dentro, p.CmdChiudi->mapToGlobal(dentro), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(p.CmdChiudi, &passa);
    suggerimento = f->Pannelli[1]->text();
    QTest::keyClick(p.windowHandle(), Qt::Key_Escape);
  });
  ASSERT_TRUE(f->InserimentoItem[1]->isEnabled());
  f->InserimentoItem[1]->trigger();
  // vista proves that the handler actually ran on the page. Only then do the two hint checks below
  // mean anything.
  ASSERT_TRUE(vista);
  EXPECT_EQ(suggerimento.toStdString(), "closes the page") << "the page's hint, in the main window";
  EXPECT_EQ(f->Pannelli[1]->text().toStdString(), "background") << "the main window's own hint again";
}

TEST_F(ShellWindow, HintsFollowTheMouse) {
  LOADTXT2::StatusBar.assign(90, "");
  LOADTXT2::StatusBar[1] = "background";
  LOADTXT2::StatusBar[4] = "icon 2";
  LOADTXT2::StatusBar[84] = "toolbar";
  // Offscreen, a synthetic move of the pointer never reaches a child control: hover is
  // the mouse-move event the control receives, sent to it directly.
  auto passa = [](QWidget* w) {
    const QPointF p(5, 5);
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  };
  // The hints come from entries 1, 4 and 84 of the table set up above: background, icon 2 and
  // toolbar, in that order.
  passa(f->centralWidget());
  EXPECT_EQ(f->Pannelli[1]->text(), QStringLiteral("background"));
  EXPECT_FALSE(f->Bordo_Picture->isVisible());
  passa(f->IcnMenu[2]);
  EXPECT_EQ(f->Pannelli[1]->text(), QStringLiteral("icon 2"));
  EXPECT_TRUE(f->Bordo_Picture->isVisible());
  EXPECT_EQ(f->Bordo_Picture->property("tag").toInt(), 2);
  EXPECT_TRUE(f->Bordo_Picture->geometry().contains(f->IcnMenu[2]->geometry()));
  passa(f->Toolbar1);
  EXPECT_EQ(f->Pannelli[1]->text(), QStringLiteral("toolbar"));
}
