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
#include <QLineEdit>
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
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "simulation/PrestTabella.h"
#include <pwd.h>
#include <sys/mount.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// This test program run on one test of its own (a disabled one): its exit code and output.
struct Esito {
  int codice = -1;
  std::string uscita;
};
// `programma` runs in place of this program (a copy of it); `utente` names an ordinary user
// the run is made as (by setpriv, from root); `pulito` starts it with the environment a
// test program gets from ctest, not this process's (which names its own private folders).
struct ComeEseguire {
  QString programma;
  QString utente;
  bool pulito = false;
};
Esito Esegui(const char* prova, const QStringList& ambiente = {}, const ComeEseguire& come = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (come.pulito) {
    env = QProcessEnvironment();
    for (const char* v : {"PATH", "LANG", "LC_ALL", "QT_QPA_PLATFORM", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (qEnvironmentVariableIsSet(v)) env.insert(QString::fromLatin1(v), qEnvironmentVariable(v));
  }
  for (const QString& v : ambiente) env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  const QString programma = come.programma.isEmpty() ? QCoreApplication::applicationFilePath() : come.programma;
  QStringList argomenti{QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=SupportoProve.") + prova};
  if (come.utente.isEmpty()) {
    p.start(programma, argomenti);
  } else {
    const passwd* u = getpwnam(come.utente.toLocal8Bit().constData());
    if (!u) return {-1, "no user " + come.utente.toStdString() + " on this machine"};
    argomenti = QStringList{QStringLiteral("--reuid=") + QString::number(u->pw_uid),
                            QStringLiteral("--regid=") + QString::number(u->pw_gid), QStringLiteral("--clear-groups"),
                            QStringLiteral("--"), programma} +
                argomenti;
    p.start(QStringLiteral("setpriv"), argomenti);
  }
  Esito e;
  if (!p.waitForStarted(TestSupport::AttesaMs)) {
    e.uscita = "did not start: " + p.errorString().toStdString();
    return e;
  }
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

size_t Volte(const std::string& testo, const std::string& parte) {
  size_t n = 0;
  for (size_t i = testo.find(parte); i != std::string::npos; i = testo.find(parte, i + 1)) ++n;
  return n;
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
// is its alone.
TEST(SupportoProve, TheProcessHasFoldersOfItsOwn) {
  const QDir home = QDir::home();
  const QString privata = QFileInfo(home.absolutePath()).absolutePath();
  EXPECT_TRUE(QFileInfo(privata).fileName().startsWith(QLatin1String("zarvel-test-"))) << privata.toStdString();
  for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
    EXPECT_EQ(QFileInfo(qEnvironmentVariable(v)).absolutePath().toStdString(), privata.toStdString()) << v;
  EXPECT_EQ(QDir::tempPath().toStdString(), qEnvironmentVariable("TMPDIR").toStdString());
  EXPECT_EQ(Generale::CartellaDocumenti(), Platform::PathFromQString(home.filePath(QStringLiteral("Documents"))));
}

// A clone may lie anywhere, /tmp among the places, and be tested by root or by an
// ordinary user: a test program started as ctest starts it, whose program folder lies in
// the machine's /tmp under a name with a space and an accent, and whose temporary folder
// has both too, sees that folder, loads the language and the boundary table from its
// copies, and fails a test for a file it leaves there and for one it leaves in its own
// /tmp. From root, the same run is made as the ordinary user "nobody" too (whose /tmp is
// its own through a user namespace).
TEST(SupportoProve, AProgramFolderUnderTmpIsSeenAndWatchedByRootAndByAUser) {
  QTemporaryDir base(QStringLiteral("/tmp/zarvel-test-XXXXXX")); // under /tmp, whoever runs
  ASSERT_TRUE(base.isValid()) << base.errorString().toStdString();
  const QDir d(base.path());
  const QString programma = d.filePath(QStringLiteral("program folder \u00e9"));
  const QString temporanea = d.filePath(QStringLiteral("tmp \u00e9"));
  ASSERT_TRUE(d.mkpath(programma) && d.mkpath(temporanea));
  const QString prodotto = QString::fromStdString(App::ProductName);
  for (const QString& f : {prodotto + ".lng", QStringLiteral("prest.ini"), prodotto + ".Pdf"})
    TestSupport::CopiaDalProgramma(f, QDir(programma).filePath(f));
  // The program itself, copied where an ordinary user may run it.
  const QString copia = d.filePath(QStringLiteral("test_support"));
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copia));
  const auto tutti = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  for (const QString& c : {base.path(), programma, temporanea}) ASSERT_TRUE(QFile::setPermissions(c, tutti)) << c.toStdString();
  ASSERT_TRUE(QFile::setPermissions(copia, tutti & ~(QFile::WriteGroup | QFile::WriteOther)));

  std::vector<std::pair<std::string, ComeEseguire>> utenti = {{"as " + std::string(getuid() == 0 ? "root" : "this user"),
                                                               {copia, {}, true}}};
  if (getuid() == 0) utenti.push_back({"as the ordinary user nobody", {copia, QStringLiteral("nobody"), true}});
  for (const auto& [chi, come] : utenti) {
    SCOPED_TRACE(chi);
    const QString nome = QStringLiteral("lasciato-") + QString::number(&come - &utenti.front().second);
    const Esito e = Esegui("DISABLED_UsaLaCartellaELascia",
                           {"ZARVEL_LASCIA=file:" + nome, "ZARVEL_CARTELLA_PROVE=" + programma, "TMPDIR=" + temporanea,
                            "QT_QPA_PLATFORM=offscreen"},
                           come);
    EXPECT_TRUE(QFileInfo::exists(QDir(programma).filePath(nome))) << "the run did not leave its file: " << e.uscita;
    EXPECT_EQ(e.codice, 1) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "left in the program's folder: " + nome.toStdString()), 1u) << e.uscita;
    // Its /tmp is its own, as this process's is: the file it left there fails it, and went
    // with it.
    const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
    EXPECT_EQ(Volte(e.uscita, "left in the temporary folder /tmp: " + nome.toStdString()), proprie ? 1u : 0u) << e.uscita;
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/") + nome));
    EXPECT_EQ(Volte(e.uscita, "Failure"), proprie ? 2u : 1u) << "the files left are the run's only failures: " << e.uscita;
    QFile::remove(QDir(programma).filePath(nome));
  }
  // Nothing the runs made stays in the temporary folder they were given.
  EXPECT_TRUE(QDir(temporanea).isEmpty()) << QDir(temporanea).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                                                 .join(u' ')
                                                 .toStdString();
}

TEST(SupportoProve, DISABLED_UsaLaCartellaELascia) {
  TestSupport::UseProgramFolder();
  // The folders given hold the accent: paths made from them are the program's own.
  EXPECT_TRUE(QDir::tempPath().contains(QStringLiteral("/tmp \u00e9/"))) << QDir::tempPath().toStdString();
  LOADTXT2::CaricaLingua();
  EXPECT_FALSE(LOADTXT2::Testo(LOADTXT2::MsgBox, 1).empty()) << "the language loaded from the copy";
  Prest::LeggiTabellaEstremi(); // throws, naming the file, when it cannot be read
  {
    TestSupport::CartellaProgrammaPrivata privata;
    EXPECT_FALSE(LOADTXT2::Testo(LOADTXT2::MsgBox, 1).empty()) << "the language loaded from the private copy";
  }
  const QString nome = qEnvironmentVariable("ZARVEL_LASCIA").section(u':', 1);
  ASSERT_FALSE(nome.isEmpty());
  ASSERT_TRUE(TestSupport::ScriviFile(QDir(TestSupport::ProgramDir()).filePath(nome), "x"));
  if (TestSupport::CartelleProcesso::Condivise().proprie) {
    ASSERT_TRUE(TestSupport::ScriviFile(QStringLiteral("/tmp/") + nome, "x"));
  }
}

// A device a test mounts (a full disk) goes with its process, even when the process dies
// before it unmounts: nothing stays mounted in the clone, which could then not be removed.
TEST(SupportoProve, AMountOfATestThatDiesGoesWithItsProcess) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString montaggio = d.filePath(QStringLiteral("device")), temporanea = d.filePath(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkpath(montaggio) && QDir().mkpath(temporanea));
  // The run's own folders, which its sudden end leaves, go with d.
  const Esito e = Esegui("DISABLED_MontaEMuore", {"ZARVEL_MONTA=" + montaggio, "TMPDIR=" + temporanea});
  EXPECT_EQ(e.codice, 3) << e.uscita;
  QFile montaggi(QStringLiteral("/proc/self/mounts"));
  ASSERT_TRUE(montaggi.open(QIODevice::ReadOnly));
  const QByteArray tabella = montaggi.readAll();
  EXPECT_FALSE(tabella.contains(QFile::encodeName(montaggio))) << tabella.toStdString();
  // Where the run could mount (as root), it did.
  if (getuid() == 0) {
    EXPECT_NE(e.uscita.find("mounted"), std::string::npos) << e.uscita;
  }
}

TEST(SupportoProve, DISABLED_MontaEMuore) {
  const QByteArray dove = qgetenv("ZARVEL_MONTA");
  const bool montato = ::mount("tmpfs", dove.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
  std::printf("%s\n", montato ? "mounted" : "not mounted");
  std::fflush(stdout);
  std::_Exit(3); // dies without unmounting
}

// What the test support needs and cannot have ends the test at once with one message
// naming the path and the cause; nothing after it runs.
TEST(SupportoProve, AProgramFolderTheSupportCannotUseEndsTheTestNamingIt) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString mancante = d.filePath(QStringLiteral("gone/bin"));
  const QString senzaTabella = d.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(senzaTabella));
  TestSupport::CopiaDalProgramma(QStringLiteral("Zarvel.lng"), QDir(senzaTabella).filePath(QStringLiteral("Zarvel.lng")));
  const struct {
    const char* prova;
    QString cartella;
    std::string messaggio;
  } casi[] = {
      {"DISABLED_UsaLaCartella", mancante, "program folder " + mancante.toStdString() + " is not visible in this process"},
      {"DISABLED_UsaLaCartella", senzaTabella,
       "program folder " + senzaTabella.toStdString() + " holds no prest.ini (the build makes it: target zarvel_data)"},
      {"DISABLED_UsaLaCartellaPrivata", mancante, "program folder " + mancante.toStdString() + " is not visible in this process"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.prova) + " " + c.cartella.toStdString());
    const Esito e = Esegui(c.prova, {"ZARVEL_CARTELLA_PROVE=" + c.cartella});
    EXPECT_EQ(e.codice, 1) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, c.messaggio), 1u) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "reached"), 0u) << e.uscita;
  }
}

TEST(SupportoProve, DISABLED_UsaLaCartella) {
  TestSupport::UseProgramFolder();
  ADD_FAILURE() << "reached after the program folder was taken";
}

TEST(SupportoProve, DISABLED_UsaLaCartellaPrivata) {
  TestSupport::CartellaProgrammaPrivata privata;
  ADD_FAILURE() << "reached after the program folder was taken";
}

// A check that fails ends its test: a modal window left open after it (a question nobody
// answers now) is closed, naming it, and a wait for the program gives up within seconds.
TEST(SupportoProve, AFailedTestClosesTheModalWindowsLeftAndWaitsNoMore) {
  const Esito e = Esegui("DISABLED_FallisceEAttende");
  EXPECT_EQ(e.codice, 1) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "closed QDialog \"lasciata\" \"Save the test?\": a modal window left open after a failed check"),
            1u)
      << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "waited "), 1u) << e.uscita;
  const size_t at = e.uscita.find("waited ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(std::stoi(e.uscita.substr(at + 7)), TestSupport::AttesaDopoFallimentoMs + 2000) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "the window QFileDialog did not come up within 2 s"), 1u) << e.uscita;
}

TEST(SupportoProve, DISABLED_FallisceEAttende) {
  ADD_FAILURE() << "a failed check";
  QDialog lasciata;
  lasciata.setObjectName(QStringLiteral("lasciata"));
  lasciata.setWindowTitle(QStringLiteral("Save the test?"));
  lasciata.exec(); // nobody answers it
  QElapsedTimer t;
  t.start();
  (void)QTest::qWaitFor([] { return false; }, TestSupport::Attesa());
  ADD_FAILURE() << "waited " << t.elapsed() << " ms";
  TestSupport::QuandoAperta<QFileDialog>([](QFileDialog&) {});
  (void)QTest::qWaitFor([] { return false; }, TestSupport::AttesaDopoFallimentoMs + 1000);
}

// A modal window nobody answers, with no check failed before it (a question the test did
// not expect): the test fails within the wait naming the window, which closes, and the
// test goes on to its end instead of waiting for its time limit.
TEST(SupportoProve, AModalWindowNobodyAnswersFailsItsTestWithinTheWait) {
  QElapsedTimer t;
  t.start();
  const Esito e = Esegui("DISABLED_NessunoRisponde");
  EXPECT_EQ(e.codice, 1) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "closed QDialog \"senza-risposta\" \"Replace the file?\": a modal window nobody answered within 20 s"),
            1u)
      << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "went on after the window closed"), 1u) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "Failure"), 2u) << e.uscita;
  EXPECT_LT(t.elapsed(), TestSupport::AttesaMs + 15000) << e.uscita;
}

TEST(SupportoProve, DISABLED_NessunoRisponde) {
  QDialog d;
  d.setObjectName(QStringLiteral("senza-risposta"));
  d.setWindowTitle(QStringLiteral("Replace the file?"));
  d.exec(); // nobody answers it
  ADD_FAILURE() << "went on after the window closed";
}

// What a test leaves at the filesystem root, in its HOME or documents folder, in the
// temporary folders or in the shared-memory folder fails it, naming the entry; a run of
// this program leaves each in turn (the root being a folder of the run's own; /tmp and
// /dev/shm the run's own, which go with it). Where a process cannot have /tmp and /dev/shm
// of its own, they are not watched, and the test command says why.
TEST(SupportoProve, WhatATestLeavesOutsideItsOwnFoldersFailsIt) {
  const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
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
    const bool condivisa = c.dove == std::string("tmp") || c.dove == std::string("shm");
    if (condivisa && !proprie) {
      EXPECT_EQ(e.codice, 0) << "unwatched here: " << e.uscita;
      EXPECT_THAT(TestSupport::CartelleProcesso::Avviso(), ::testing::HasSubstr("are not watched"));
      continue;
    }
    EXPECT_EQ(e.codice, 1) << e.uscita;
    const size_t voce = e.uscita.find(c.voce);
    ASSERT_NE(voce, std::string::npos) << e.uscita;
    const size_t riga = e.uscita.rfind('\n', voce) + 1;
    EXPECT_EQ(e.uscita.compare(riga, c.cartella.size(), c.cartella), 0) << e.uscita.substr(riga, voce - riga);
    // What the run left in its own /tmp and /dev/shm went with it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/") + nome) || QFileInfo::exists(QStringLiteral("/dev/shm/") + nome));
  }
}

TEST(SupportoProve, DISABLED_LasciaFuori) {
  const QString lascia = qEnvironmentVariable("ZARVEL_LASCIA");
  const QString dove = lascia.section(u':', 0, 0), nome = lascia.section(u':', 1);
  ASSERT_FALSE(nome.isEmpty());
  // The root stands in a folder of the run's own; /tmp and /dev/shm are written only where
  // they are the run's own.
  const QString radice = qEnvironmentVariable("ZARVEL_RADICE_PROVE");
  ASSERT_FALSE(radice.isEmpty() || QDir(radice).isRoot()) << "never at the real root";
  const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
  if (dove == QLatin1String("radice")) {
    ASSERT_TRUE(TestSupport::ScriviFile(radice + u'/' + nome, "x"));
  } else if (dove == QLatin1String("home")) {
    ASSERT_TRUE(TestSupport::ScriviFile(QDir::home().filePath(QStringLiteral("Documents/")) + nome, "x"));
  } else if (dove == QLatin1String("temporanea")) {
    // As a temporary folder made with new and never deleted stays.
    ASSERT_TRUE(QDir(QDir::tempPath()).mkdir(nome));
  } else if (!proprie) {
    return; // the machine's /tmp and /dev/shm: nothing of a test's goes there
  } else if (dove == QLatin1String("tmp")) {
    ASSERT_TRUE(TestSupport::ScriviFile(QStringLiteral("/tmp/") + nome, "x"));
  } else {
    ASSERT_TRUE(QDir(QStringLiteral("/dev/shm")).mkdir(nome));
  }
}

// Another process's files in /tmp (a linker's, written, closed and removed seconds later,
// as another build makes them) never count against a test: a run that takes longer than
// they stay passes while they come and go beside it.
TEST(SupportoProve, AnotherProcesssFilesInTmpNeverCountAgainstATest) {
  QProcess linker;
  linker.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), QStringLiteral("echo pronto; for i in $(seq 1 25); do "
                                                     "for e in res cdtor.c cdtor.o; do f=$(mktemp /tmp/ccXXXXXXXX.$e); "
                                                     "(sleep 4; rm -f \"$f\") & done; sleep 0.1; done; wait")});
  ASSERT_TRUE(linker.waitForReadyRead(TestSupport::AttesaMs)) << "the writer did not start";
  const Esito e = Esegui("DISABLED_DuraTreSecondi");
  linker.waitForFinished(TestSupport::AttesaMs);
  EXPECT_EQ(e.codice, 0) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "left in"), 0u) << e.uscita;
}

TEST(SupportoProve, DISABLED_DuraTreSecondi) {
  QElapsedTimer t;
  t.start();
  (void)QTest::qWaitFor([&] { return t.elapsed() > 3000; }, 5000);
}

// In a folder other processes write too, an entry that goes again within the wait is
// another's passing file; under a
// folder watched whole, a folder left is named once, not with what it holds.
TEST(SupportoProve, AFolderSharedWithOtherProcessesCountsOnlyWhatStays) {
  QTemporaryDir condivisa, tutta;
  TestSupport::Vigilanza v({{condivisa.path(), "left in the shared folder", false, true},
                            {tutta.path(), "left in the whole folder", true, false}});
  v.Fotografa();
  ASSERT_TRUE(TestSupport::ScriviFile(condivisa.filePath(QStringLiteral("resta")), "x"));
  ASSERT_TRUE(TestSupport::ScriviFile(condivisa.filePath(QStringLiteral("passa")), "x"));
  // Another test process's private folder too: the watch exempts none.
  ASSERT_TRUE(QDir(condivisa.path()).mkdir(QStringLiteral("zarvel-test-accanto")));
  ASSERT_TRUE(QDir(tutta.path()).mkpath(QStringLiteral("cartella/dentro")));
  ASSERT_TRUE(TestSupport::ScriviFile(tutta.filePath(QStringLiteral("cartella/dentro/file")), "x"));
  // Another process's: a file it holds open and a folder it works in.
  ASSERT_TRUE(QDir(condivisa.path()).mkdir(QStringLiteral("in-uso")));
  ASSERT_TRUE(TestSupport::ScriviFile(condivisa.filePath(QStringLiteral("aperto")), "x"));
  QProcess tiene;
  tiene.setWorkingDirectory(condivisa.filePath(QStringLiteral("in-uso")));
  tiene.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exec 3<../aperto; echo pronto; exec sleep 60")});
  ASSERT_TRUE(tiene.waitForReadyRead(TestSupport::AttesaMs)) << "the other process did not start";
  std::thread altro([&] {
    QThread::msleep(300);
    QFile::remove(condivisa.filePath(QStringLiteral("passa")));
  });
  const std::vector<std::string> lasciati = v.Lasciati(3000);
  altro.join();
  tiene.kill();
  tiene.waitForFinished();
  EXPECT_THAT(lasciati, ::testing::ElementsAre("left in the shared folder: resta", "left in the shared folder: zarvel-test-accanto/",
                                               "left in the whole folder: cartella/"));
}

// Typing reaches the box as a keyboard gives it, key by key, whatever the script: a path
// under a folder named with an accent is typed like any other.
TEST(SupportoProve, TypingGivesEveryCharacterAKeyEvent) {
  QLineEdit e;
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  int tasti = 0;
  QObject::connect(&e, &QLineEdit::textEdited, [&tasti] { ++tasti; });
  const QString testo = QStringLiteral("/tmp/a folder \u00e9/\u0141\u00f3d\u017a/\u041c\u043e\u0442\u043e\u0440\u044b/\u65e5\u672c.zrv");
  TestSupport::Digita(&e, testo);
  EXPECT_EQ(e.text().toStdString(), testo.toStdString());
  EXPECT_EQ(tasti, testo.size()) << "one key event a character";
  e.clear();
  e.setFocus();
  TestSupport::Digita(e.windowHandle(), testo);
  EXPECT_EQ(e.text().toStdString(), testo.toStdString()) << "through the window, to the control with the focus";
}
