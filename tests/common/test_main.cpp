// Test processes run headless and keep their settings in a private folder, so they
// never touch a real user's settings or each other's.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "report/Stampante.h"
#include "shell/Avvio.h"

namespace {
// Every test starts from the state the program starts with, whatever the tests before
// it in the same process left behind (shuffled runs show that none relies on another).
class StatoPulito : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    Avvio::AzzeraStatoProgramma();
    // A print to the PDF choice asks its file name: unanswered, a test cancels it rather
    // than wait on a dialog.
    Grafici::SetChiediFilePdf([](const QString&) { return std::optional<QString>(); });
  }
};
} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir configHome;
  setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
  // Qt wants a private runtime folder (mode 0700, as QTemporaryDir makes it); without one
  // every test process warns about it.
  QTemporaryDir runtimeDir;
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  TestSupport::InstallDefaults();
  ::testing::UnitTest::GetInstance()->listeners().Append(new StatoPulito);
  return RUN_ALL_TESTS();
}
