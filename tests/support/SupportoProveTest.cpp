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
#include <QThread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "CartelleProcesso.h"
#include "TestSupport.h"
#include "core/Percorsi.h"
#include "platform/Text.h"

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

// A test process has a HOME, a documents folder (the program's folder for projects when
// none was used), a temporary folder and settings folders of its own, in one folder that
// is its alone (the temporary folder is /tmp itself where that is the process's own).
TEST(SupportoProve, TheProcessHasFoldersOfItsOwn) {
  const QDir home = QDir::home();
  const QString privata = QFileInfo(home.absolutePath()).absolutePath();
  EXPECT_TRUE(QFileInfo(privata).fileName().startsWith(QLatin1String("zarvel-test-"))) << privata.toStdString();
  for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    EXPECT_EQ(QFileInfo(qEnvironmentVariable(v)).absolutePath().toStdString(), privata.toStdString()) << v;
  const QString tmp = qEnvironmentVariable("TMPDIR");
  if (qEnvironmentVariableIsSet("ZARVEL_TEMPORANEE_PROPRIE")) EXPECT_EQ(tmp.toStdString(), "/tmp");
  else EXPECT_EQ(QFileInfo(tmp).absolutePath().toStdString(), privata.toStdString());
  EXPECT_EQ(QDir::tempPath().toStdString(), tmp.toStdString());
  EXPECT_EQ(Generale::CartellaDocumenti(), Platform::ToLatin1(home.filePath(QStringLiteral("Documents"))));
}

// What a test leaves at the filesystem root, in its HOME or documents folder, in the
// temporary folders or in the shared-memory folder fails it, naming the entry; a run of
// this program leaves each in turn (the root being a folder of the run's own).
TEST(SupportoProve, WhatATestLeavesOutsideItsOwnFoldersFailsIt) {
  // The temporary folder is /tmp itself where the process has a /tmp of its own.
  const struct {
    const char* dove;
    std::string cartella, voce;
  } casi[] = {
      {"radice", "left at the filesystem root", ": lasciato-radice"},
      {"home", "left in the home folder", ": Documents/lasciato-home"},
      {"temporanea", "left in the temporary folder", ": lasciato-temporanea/"},
      {"tmp", "left in the temporary folder /tmp", ": lasciato-tmp"},
      {"shm", "left in the shared-memory folder /dev/shm", ": lasciato-shm/"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.dove);
    QTemporaryDir radice;
    const QString nome = QStringLiteral("lasciato-") + QLatin1String(c.dove);
    const Esito e = Esegui("DISABLED_LasciaFuori", {QStringLiteral("ZARVEL_LASCIA=") + c.dove + u':' + nome,
                                                   "ZARVEL_RADICE_PROVE=" + radice.path()});
    // Where the run could not have /tmp and /dev/shm of its own, they are this process's.
    for (const char* d : {"/tmp/", "/dev/shm/"}) {
      QDir(QLatin1String(d) + nome).removeRecursively();
      QFile::remove(QLatin1String(d) + nome);
    }
    EXPECT_EQ(e.codice, 1) << e.uscita;
    const size_t voce = e.uscita.find(c.voce);
    ASSERT_NE(voce, std::string::npos) << e.uscita;
    const size_t riga = e.uscita.rfind('\n', voce) + 1;
    EXPECT_EQ(e.uscita.compare(riga, c.cartella.size(), c.cartella), 0) << e.uscita.substr(riga, voce - riga);
  }
}

TEST(SupportoProve, DISABLED_LasciaFuori) {
  const QString lascia = qEnvironmentVariable("ZARVEL_LASCIA");
  const QString dove = lascia.section(u':', 0, 0), nome = lascia.section(u':', 1);
  ASSERT_FALSE(nome.isEmpty());
  if (dove == QLatin1String("radice")) {
    const QString radice = qEnvironmentVariable("ZARVEL_RADICE_PROVE");
    ASSERT_FALSE(radice.isEmpty() || QDir(radice).isRoot()) << "never at the real root";
    ASSERT_TRUE(TestSupport::ScriviFile(radice + u'/' + nome, "x"));
  } else if (dove == QLatin1String("home")) {
    ASSERT_TRUE(TestSupport::ScriviFile(QDir::home().filePath(QStringLiteral("Documents/")) + nome, "x"));
  } else if (dove == QLatin1String("temporanea")) {
    // As a temporary folder made with new and never deleted stays.
    ASSERT_TRUE(QDir(QDir::tempPath()).mkdir(nome));
  } else if (dove == QLatin1String("tmp")) {
    ASSERT_TRUE(TestSupport::ScriviFile(QStringLiteral("/tmp/") + nome, "x"));
  } else {
    ASSERT_TRUE(QDir(QStringLiteral("/dev/shm")).mkdir(nome));
  }
}

// In a folder other processes write too, an entry that goes again within the wait is
// another's passing file, and the test processes' private folders never count; under a
// folder watched whole, a folder left is named once, not with what it holds.
TEST(SupportoProve, AFolderSharedWithOtherProcessesCountsOnlyWhatStays) {
  QTemporaryDir condivisa, tutta;
  TestSupport::Vigilanza v({{condivisa.path(), "left in the shared folder", false, true},
                            {tutta.path(), "left in the whole folder", true, false}});
  v.Fotografa();
  ASSERT_TRUE(TestSupport::ScriviFile(condivisa.filePath(QStringLiteral("resta")), "x"));
  ASSERT_TRUE(TestSupport::ScriviFile(condivisa.filePath(QStringLiteral("passa")), "x"));
  ASSERT_TRUE(QDir(condivisa.path()).mkdir(QStringLiteral("zarvel-test-accanto")));
  ASSERT_TRUE(QDir(tutta.path()).mkpath(QStringLiteral("cartella/dentro")));
  ASSERT_TRUE(TestSupport::ScriviFile(tutta.filePath(QStringLiteral("cartella/dentro/file")), "x"));
  std::thread altro([&] {
    QThread::msleep(300);
    QFile::remove(condivisa.filePath(QStringLiteral("passa")));
  });
  const std::vector<std::string> lasciati = v.Lasciati(3000);
  altro.join();
  EXPECT_THAT(lasciati, ::testing::ElementsAre("left in the shared folder: resta", "left in the whole folder: cartella/"));
}
