#pragma once
// Shared by the shell's tests: a program folder of its own with the built language file
// loaded, and the run state of one untouched test.
#include <QFile>
#include <QTemporaryDir>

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

// The program folder is a temporary one holding a copy of the built language file, so
// parallel test processes never share the decoded plain copy or the options file; the
// current project folder is the same folder.
struct CartellaPrivata {
  QTemporaryDir dir;
  CartellaPrivata() {
    QFile::copy(TestSupport::ProgramDir() + "/Zarvel.lng", dir.filePath(QStringLiteral("Zarvel.lng")));
    LoadSaveFile::CartellaProgramma = Platform::ToLatin1(dir.path() + "/");
    LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
    LoadSaveFile::CartellaCorrente = Platform::ToLatin1(dir.path());
    LOADTXT2::CaricaLingua();
  }
  ~CartellaPrivata() { LOADTXT2::CancellaFileLinguaTemporaneo(); }
  std::string Percorso(const char* nome) const { return Platform::ToLatin1(dir.filePath(QString::fromLatin1(nome))); }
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
