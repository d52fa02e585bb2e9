// Test processes run headless and keep their settings in a private folder, so they
// never touch a real user's settings or each other's.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/CartellaRuntime.h"
#include "platform/Signals.h"
#include "report/Stampante.h"
#include "shell/Avvio.h"
#include "shell/AvvioForm.h"

namespace {
// Every test starts from the state the program starts with, whatever the tests before
// it in the same process left behind (shuffled runs show that none relies on another).
class StatoPulito : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    Avvio::AzzeraStatoProgramma();
    Avvio::AzzeraFinestre();
    // A print to the PDF choice asks its file name: unanswered, a test cancels it rather
    // than wait on a dialog.
    Grafici::SetChiediFilePdf([](const QString&) { return std::optional<QString>(); });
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
  TestSupport::InstallDefaults();
  ::testing::UnitTest::GetInstance()->listeners().Append(new StatoPulito);
  return RUN_ALL_TESTS();
}
