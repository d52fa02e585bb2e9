// What the build ships for the shell: the manual beside the program and the texts it reads.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TestSupport.h"

TEST(ShellManual, TheBuildShipsAReadablePdfManual) {
  const QString pdf = TestSupport::ProgramDir() + "/Zarvel.Pdf";
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
  EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 0));
  const QString testo = TestSupport::TestoPdf(pdf);
  for (const char* voce : {"User manual", "Entering an engine", "Zarvel.ini", ".zrv", "Units", "Mordax"})
    EXPECT_TRUE(testo.contains(QString::fromLatin1(voce))) << voce;
}

TEST(ShellTexts, TheTextsTheShellReadsByComputedNumberAreWritten) {
  // Reads with a literal number are checked from the sources (LanguageReads); these
  // are the ones whose number the code computes.
  ShellTest::CartellaPrivata cartella;
  struct Voce {
    const LOADTXT2::Sezione* sezione;
    const char* nome;
    std::vector<int> numeri;
  };
  const Voce voci[] = {
      {&LOADTXT2::Common, "Common", {7, 8, 9, 10}},      // the large buttons' captions, 7 + index
      {&LOADTXT2::StatusBar, "StatusBar", {2, 3, 4, 5}}, // their hints, 2 + index
      {&LOADTXT2::FrmMANOV, "FrmMANOV", {3, 4, 5}},      // the Open preview's crank legend
  };
  for (const Voce& v : voci)
    for (int n : v.numeri) {
      const std::string& t = LOADTXT2::Testo(*v.sezione, n);
      EXPECT_FALSE(t.empty()) << v.nome << " " << n;
      EXPECT_NE(t.front(), '(') << v.nome << " " << n << ": " << t; // "(Section n)" stands for a missing text
    }
  for (int n = 1; n <= 16; ++n) {
    if (n == 6 || n == 10 || n == 12 || n == 15) continue; // toolbar gaps
    EXPECT_FALSE(LOADTXT2::Testo(LOADTXT2::LabelsMenu, n).empty()) << n;
  }
}
