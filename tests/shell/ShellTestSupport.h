#pragma once
// Shared by the shell's tests: a program folder of its own with the built language file
// loaded, and the run state of one untouched test.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "TestSupport.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "shell/Avvio.h"

namespace ShellTest {

// The program's state as at start-up in the same project folder (tests start there
// anyway; this serves within a test), and no test hidden in the graphs (an option).
inline void StatoIniziale() {
  const std::string cartella = LoadSaveFile::CartellaCorrente;
  Avvio::AzzeraStatoProgramma();
  LoadSaveFile::CartellaCorrente = cartella;
  Grafici::Opzioni.Flag.ProveNascoste.fill(0);
}

using CartellaPrivata = TestSupport::CartellaProgrammaPrivata;

// The shell fixtures' start: a private program folder, then the start-up state in it.
struct Fixture : ::testing::Test {
  std::unique_ptr<CartellaPrivata> cartella;
  void SetUp() override {
    cartella = std::make_unique<CartellaPrivata>();
    StatoIniziale();
  }
};

// Texts with known values for exact comparisons.
inline void TestiNoti() {
  LOADTXT2::Menu.assign(3, "");
  LOADTXT2::Menu[1] = "Main menu";
  LOADTXT2::Menu[2] = "Engine";
  LOADTXT2::Common.assign(35, "");
  LOADTXT2::Common[1] = "OK";
  LOADTXT2::Common[34] = "tests";
  LOADTXT2::MsgBox.assign(30, "");
  LOADTXT2::MsgBox[5] = "Save the changed tests?";
  LOADTXT2::MsgBox[7] = "Quit?";
  LOADTXT2::MsgBox[15] = "Program";
  LOADTXT2::MsgBox[16] = "is not installed.";
  LOADTXT2::AboutBox.assign(3, "");
  LOADTXT2::AboutBox[1] = "About";
}

} // namespace ShellTest
