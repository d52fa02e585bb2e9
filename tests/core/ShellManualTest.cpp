// The manual the build lays out beside the program, where Help opens it.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "TestSupport.h"

TEST(ShellManual, TheBuildShipsAReadablePdfManual) {
  // The manual is looked for beside the program under this exact name.
  const QString pdf = TestSupport::ProgramDir() + "/Zarvel.Pdf";
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
  // The first five bytes must be the PDF header.
  EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // Without pdftotext, only the header check above is made.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QProcess p;
  // The "-" output argument sends the extracted text to standard output.
  p.start(pdftotext, {pdf, QStringLiteral("-")});
  // The extraction is given up to 20 seconds.
  ASSERT_TRUE(p.waitForFinished(20000));
  const QString testo = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* voce : {"User manual", "Entering an engine", "Zarvel.ini", ".zrv", "Units", "Mordax"})
    EXPECT_TRUE(testo.contains(QString::fromLatin1(voce))) << voce;
}
