// Test processes run headless and keep their settings in a private folder, so they
// never touch a real user's settings or each other's.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

#include "TestSupport.h"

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
  return RUN_ALL_TESTS();
}
