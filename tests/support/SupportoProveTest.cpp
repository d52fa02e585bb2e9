// The test support itself: the driver of modal windows and the test main's checks at a
// test's end. A check that cannot fail guards nothing, so each is shown failing: within a
// test through GoogleTest's reporter, or in a run of this program on one disabled test,
// read back from its output.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "TestSupport.h"

namespace {

// This test program run on one test of its own (a disabled one): its exit code and output.
struct Esito {
  int codice = -1;
  std::string uscita;
};
Esito Esegui(const char* prova, const QStringList& ambiente = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& v : ambiente) env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=SupportoProve.") + prova});
  Esito e;
  if (!p.waitForFinished(TestSupport::AttesaMs * 3)) {
    p.kill();
    p.waitForFinished();
    e.uscita = "did not end";
    return e;
  }
  e.codice = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  e.uscita = p.readAll().toStdString();
  return e;
}

} // namespace

// The wait for a window that never comes, while another modal window is up (the test's
// own code blocked in it): it fails within its deadline naming both, and closes the one
// in front so that the test goes on to its end.
TEST(SupportoProve, AWindowThatNeverComesFailsWithinTheDeadlineNamingIt) {
  bool risposto = false;
  QElapsedTimer t;
  const auto fallimenti = TestSupport::FallimentiDurante([&] {
    TestSupport::QuandoAperta<QFileDialog>([&](QFileDialog&) { risposto = true; }, 1000);
    t.start();
    QDialog altra;
    altra.setObjectName(QStringLiteral("altra"));
    altra.exec();
  });
  EXPECT_LT(t.elapsed(), 1000 + 2000) << "the modal window in front was closed this long after the deadline";
  EXPECT_GE(t.elapsed(), 1000 - 100);
  EXPECT_FALSE(risposto);
  ASSERT_EQ(fallimenti.size(), 1u);
  EXPECT_NE(fallimenti[0].find("the window QFileDialog did not come up within 1 s; in front: QDialog \"altra\""),
            std::string::npos)
      << fallimenti[0];
  // Failed, the test's later windows are closed as they come, not waited on.
  QDialog dopo;
  t.restart();
  dopo.exec();
  EXPECT_LT(t.elapsed(), 2000);
}

// The window that comes is answered once, a window of the type asked or of a class that
// derives from it; nothing fails and the wait ends.
TEST(SupportoProve, TheWindowThatComesIsAnsweredOnce) {
  struct Derivata : QFileDialog {};
  int risposte = 0;
  const auto fallimenti = TestSupport::FallimentiDurante([&] {
    TestSupport::QuandoAperta<QFileDialog>([&](QFileDialog& d) {
      ++risposte;
      d.reject();
    });
    Derivata d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.exec();
    // A second window of the type is not the wait's: it stays until closed here.
    QFileDialog seconda;
    seconda.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(300, &seconda, &QDialog::reject);
    seconda.exec();
    TestSupport::FineAttese();
  });
  EXPECT_EQ(risposte, 1);
  EXPECT_TRUE(fallimenti.empty()) << fallimenti.front();
}

// A wait still open when its test ends fails that test, naming the window, and is gone:
// a later test's window of that type is not answered by it.
TEST(SupportoProve, AWaitOpenAtTheTestsEndFailsItAndAnswersNoLaterWindow) {
  bool risposto = false;
  const auto fallimenti = TestSupport::FallimentiDurante([&] {
    TestSupport::QuandoAperta<QFileDialog>([&](QFileDialog&) { risposto = true; });
    TestSupport::FineAttese();
  });
  ASSERT_EQ(fallimenti.size(), 1u);
  EXPECT_NE(fallimenti[0].find("the window QFileDialog was waited for, but did not come up before the test ended"),
            std::string::npos)
      << fallimenti[0];
  QFileDialog d;
  d.setOption(QFileDialog::DontUseNativeDialog);
  QTimer::singleShot(300, &d, &QDialog::reject);
  d.exec();
  EXPECT_FALSE(risposto);

  // The same, through the test main at a real test's end.
  const Esito e = Esegui("DISABLED_LasciaUnAttesa");
  EXPECT_EQ(e.codice, 1) << e.uscita;
  EXPECT_NE(e.uscita.find("the window QFileDialog was waited for, but did not come up before the test ended"),
            std::string::npos)
      << e.uscita;
}

TEST(SupportoProve, DISABLED_LasciaUnAttesa) {
  TestSupport::QuandoAperta<QFileDialog>([](QFileDialog&) {});
}

// A test that leaves a file or a folder beside the built program fails, naming it. The run
// watches a folder of its own in place of the built program's, which the test processes
// running beside it watch.
TEST(SupportoProve, WhatATestLeavesInTheProgramsFolderFailsIt) {
  for (const QString& tipo : {QStringLiteral("cartella"), QStringLiteral("file")}) {
    QTemporaryDir bin;
    const QString nome = QStringLiteral("lasciato-") + tipo;
    const Esito e = Esegui("DISABLED_LasciaNellaCartella",
                           {"ZARVEL_LASCIA=" + tipo + ':' + nome, "ZARVEL_CARTELLA_PROVE=" + bin.path()});
    const QFileInfo lasciato(bin.filePath(nome));
    ASSERT_TRUE(lasciato.exists()) << nome.toStdString() << ": the run did not leave it";
    EXPECT_EQ(lasciato.isDir(), tipo == QLatin1String("cartella"));
    EXPECT_EQ(e.codice, 1) << e.uscita;
    const std::string atteso = "left in the program's folder: " + nome.toStdString() + (lasciato.isDir() ? "/" : "");
    EXPECT_NE(e.uscita.find(atteso), std::string::npos) << e.uscita;
  }
}

TEST(SupportoProve, DISABLED_LasciaNellaCartella) {
  const QString lascia = qEnvironmentVariable("ZARVEL_LASCIA");
  const QString nome = lascia.section(u':', 1);
  ASSERT_FALSE(nome.isEmpty());
  const QDir bin(TestSupport::ProgramDir());
  ASSERT_NE(bin.absolutePath(), QDir(QString::fromUtf8(ZARVEL_PROGRAM_DIR)).absolutePath())
      << "never beside the built program";
  if (lascia.startsWith(QLatin1String("cartella"))) {
    ASSERT_TRUE(bin.mkdir(nome));
  } else {
    ASSERT_TRUE(TestSupport::ScriviFile(bin.filePath(nome), "x"));
  }
}
