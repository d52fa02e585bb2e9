// Test processes run headless and keep their settings in a private folder, so they
// never touch a real user's settings or each other's.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Programma.h"
#include "platform/CartellaRuntime.h"
#include "platform/Settings.h"
#include "platform/Signals.h"
#include "platform/StileProgramma.h"
#include "report/Stampante.h"
#include "shell/Avvio.h"
#include "shell/AvvioForm.h"

namespace {
// Every test starts from the state the program starts with, whatever the tests before
// it in the same process left behind (shuffled runs show that none relies on another).
class StatoPulito : public ::testing::EmptyTestEventListener {
  // The folder the program runs from, as the build left it: a test that leaves a file
  // or a folder there (a plain language copy, an options file, a temporary folder) fails.
  static QStringList CartellaProgramma() {
    QStringList nomi;
    for (const QFileInfo& f : QDir(TestSupport::ProgramDir())
                                  .entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      nomi << (f.isDir() ? f.fileName() + u'/' : f.fileName());
    return nomi;
  }
  QStringList cartella_;
  void OnTestStart(const ::testing::TestInfo&) override {
    cartella_ = CartellaProgramma();
    Avvio::AzzeraStatoProgramma();
    Avvio::AzzeraFinestre();
    // The printer as the program finds it at start: a fixed PDF file an earlier test
    // chose would take every job without its name being asked, and a paper or an
    // orientation an earlier test's printer dialog stored would be the new printer's.
    if (!LoadSaveFile::NomeImpostazioni.empty())
      Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, Grafici::SezioneStampante);
    Grafici::StampaSuStampanteDiSistema();
    // A print to the PDF choice asks its file name: unanswered, a test cancels it rather
    // than wait on a dialog.
    Grafici::SetChiediFilePdf([](const QString&) { return std::optional<QString>(); });
  }
  // Nothing a test wrote stays for the next one, nor beside the built program.
  void OnTestEnd(const ::testing::TestInfo&) override {
    TestSupport::FineAttese();
    TestSupport::LeaveProgramFolder();
    for (const QString& f : CartellaProgramma())
      if (!cartella_.contains(f)) ADD_FAILURE() << "left in the program's folder: " << f.toStdString();
  }
};
} // namespace

int main(int argc, char** argv) {
  // The program's own signal set-up: a test that writes under a file-size limit fails
  // like the program, with a report, instead of ending the test process.
  Platform::InstallSignalHandling();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir configHome;
  setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
  Platform::CartellaRuntimePrivata runtimeDir;
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  Platform::InstallaStileProgramma(); // the program's look, as main() sets it
  TestSupport::InstallDefaults();
  // Appended after the result printer, it hears of a test's end first (the ends go in
  // the reverse order): a failure found there counts in the test's result.
  ::testing::UnitTest::GetInstance()->listeners().Append(new StatoPulito);
  return RUN_ALL_TESTS();
}
