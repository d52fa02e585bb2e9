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
#include <QImage>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "CartelleProcesso.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "core/Percorsi.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "report/Stampante.h"
#include "simulation/CronacaCorsa.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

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
  QStringList argomenti; // more, after the test's filter
  QString cartella;      // the working folder (this process's, unless given)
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
  if (!come.cartella.isEmpty()) p.setWorkingDirectory(come.cartella);
  const QString programma = come.programma.isEmpty() ? QCoreApplication::applicationFilePath() : come.programma;
  QStringList argomenti = QStringList{QStringLiteral("--gtest_also_run_disabled_tests"),
                                      QStringLiteral("--gtest_filter=SupportoProve.") + prova} +
                          come.argomenti;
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

// Whether this process's root is a folder in memory (its own, in a namespace), not the
// machine's: the support's checks write at the root only there.
bool RadiceInMemoria() {
  struct statfs s {};
  return ::statfs("/", &s) == 0 && s.f_type == TMPFS_MAGIC;
}
// Whether a test can leave anything at the root: an ordinary user may not write there, in
// a root of the process's own as at the machine's.
bool RadiceScrivibile() { return ::access("/", W_OK) == 0; }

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

// A test that leaves a file or a folder beside the built program fails, naming it, and the
// entry goes with the test's process: a second run fails the same way. The run watches a
// folder of its own in place of the built program's (it is the run's own all the same: no
// other process ever sees what it leaves there).
TEST(SupportoProve, WhatATestLeavesInTheProgramsFolderFailsItAndGoes) {
  const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
  for (const QString& tipo : {QStringLiteral("cartella"), QStringLiteral("file")}) {
    QTemporaryDir bin;
    const QString nome = QStringLiteral("lasciato-") + tipo;
    for (int volta = 1; volta <= 2; ++volta) {
      SCOPED_TRACE(tipo.toStdString() + ", run " + std::to_string(volta));
      const Esito e = Esegui("DISABLED_LasciaNellaCartella",
                             {"ZARVEL_LASCIA=" + tipo + ':' + nome, "ZARVEL_CARTELLA_PROVE=" + bin.path()});
      if (!proprie) {
        EXPECT_EQ(e.codice, 0) << "unwatched here: " << e.uscita;
        QDir(bin.filePath(nome)).removeRecursively();
        QFile::remove(bin.filePath(nome));
        continue;
      }
      EXPECT_EQ(e.codice, 1) << e.uscita;
      const std::string atteso =
          "left in the program's folder: " + nome.toStdString() + (tipo == QLatin1String("cartella") ? "/" : "");
      EXPECT_EQ(Volte(e.uscita, atteso + "\n"), 1u) << e.uscita;
      EXPECT_FALSE(QFileInfo::exists(bin.filePath(nome))) << "the entry stayed after the run";
    }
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
    ASSERT_TRUE(bin.mkpath(nome + QStringLiteral("/dentro")));
    ASSERT_TRUE(TestSupport::ScriviFile(bin.filePath(nome + QStringLiteral("/dentro/file")), "x"));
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
// /tmp, neither of which stays. From root, the same run is made as the ordinary user
// "nobody" too (whose namespace comes through a user namespace).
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

  std::vector<std::pair<std::string, ComeEseguire>> utenti = {
      {"as " + std::string(getuid() == 0 ? "root" : "this user"), {copia, {}, true, {}, {}}}};
  if (getuid() == 0) utenti.push_back({"as the ordinary user nobody", {copia, QStringLiteral("nobody"), true, {}, {}}});
  const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
  for (size_t k = 0; k < utenti.size(); ++k) {
    const auto& [chi, come] = utenti[k];
    SCOPED_TRACE(chi);
    // A name of this run's own: the machine's /tmp may hold another run's.
    const QString nome = QStringLiteral("lasciato-%1-%2").arg(QCoreApplication::applicationPid()).arg(k);
    const Esito e = Esegui("DISABLED_UsaLaCartellaELascia",
                           {"ZARVEL_LASCIA=file:" + nome, "ZARVEL_CARTELLA_PROVE=" + programma, "TMPDIR=" + temporanea,
                            "QT_QPA_PLATFORM=offscreen"},
                           come);
    EXPECT_EQ(e.codice, proprie ? 1 : 0) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "reached its end"), 1u) << e.uscita;
    // Its root, program's folder and /tmp are its own, as this process's are: the files it
    // left there fail it, and went with it.
    EXPECT_EQ(Volte(e.uscita, "left in the program's folder: " + nome.toStdString()), proprie ? 1u : 0u) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "left in the temporary folder /tmp: " + nome.toStdString()), proprie ? 1u : 0u) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "Failure"), proprie ? 2u : 0u)
        << "the files left are the run's only failures: " << e.uscita;
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/") + nome));
    if (proprie) {
      EXPECT_FALSE(QFileInfo::exists(QDir(programma).filePath(nome))) << "the file left in the program's folder stayed";
    }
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
  // Only where they are the run's own: the machine's folders get nothing of a test's.
  if (TestSupport::CartelleProcesso::Condivise().proprie) {
    ASSERT_TRUE(TestSupport::ScriviFile(QDir(TestSupport::ProgramDir()).filePath(nome), "x"));
    ASSERT_TRUE(TestSupport::ScriviFile(QStringLiteral("/tmp/") + nome, "x"));
  }
  std::printf("reached its end\n");
}

// A device a test mounts (a full disk, through MontaInMemoria) goes with its process, even
// when the process dies before it unmounts: nothing stays mounted in the clone, which could
// then not be removed. A run without a namespace of its own (its set-up made to fail)
// mounts nothing: it would stay in the namespace it shares when the run dies.
TEST(SupportoProve, AMountOfATestThatDiesGoesWithItsProcess) {
  for (const QString& guasto : {QString(), QStringLiteral("unshare")}) {
    SCOPED_TRACE(guasto.isEmpty() ? "a namespace of its own" : "none");
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString montaggio = d.filePath(QStringLiteral("device")), temporanea = d.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(montaggio) && QDir().mkpath(temporanea));
    // The run's own folders, which its sudden end leaves, go with d.
    const Esito e = Esegui("DISABLED_MontaEMuore",
                           {"ZARVEL_MONTA=" + montaggio, "TMPDIR=" + temporanea, "ZARVEL_GUASTO_SPAZIO=" + guasto});
    EXPECT_EQ(e.codice, 3) << e.uscita;
    QFile montaggi(QStringLiteral("/proc/self/mounts"));
    ASSERT_TRUE(montaggi.open(QIODevice::ReadOnly));
    const QByteArray tabella = montaggi.readAll();
    EXPECT_FALSE(tabella.contains(QFile::encodeName(montaggio))) << tabella.toStdString();
    ::umount2(QFile::encodeName(montaggio).constData(), MNT_DETACH); // what a failure left
    // Where the run could mount (in a namespace of its own, as root or as any user), it did.
    const bool puo = guasto.isEmpty() && TestSupport::CartelleProcesso::Condivise().proprie;
    EXPECT_EQ(Volte(e.uscita, "not mounted"), puo ? 0u : 1u) << e.uscita;
  }
}

TEST(SupportoProve, DISABLED_MontaEMuore) {
  const QByteArray dove = qgetenv("ZARVEL_MONTA");
  // As a full disk is mounted: only in a namespace of the run's own.
  const bool montato = TestSupport::MontaInMemoria(QFile::decodeName(dove), "size=64k");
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

// A table of cases whose first case fails: that case's page, left open, and its modal
// question close at its end, each named, its wait for a window that never came ends with it,
// and the second case runs as the first would have: its window answered, its wait the full
// one, nothing of the first case in front. Every failure belongs to the first case.
TEST(SupportoProve, AFailedCaseClosesWhatItOpenedAndTheNextCaseRunsAsTheFirst) {
  const Esito e = Esegui("DISABLED_CasiDiUnaTabella");
  EXPECT_EQ(e.codice, 1) << e.uscita;
  for (const char* atteso :
       {"a failed check of the first case",
        "closed QDialog \"domanda\" \"Save the test?\": a modal window left open after a failed check",
        "the window QFileDialog was waited for, but did not come up before the case ended",
        "closed QWidget \"pagina\" \"Timing\": left open by this failed case", "the second case ran"})
    EXPECT_EQ(Volte(e.uscita, atteso), 1u) << atteso << "\n" << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "Failure"), 4u) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "first case"), 5u) << "each failure traced to the first case:\n" << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "second case:"), 0u) << e.uscita;
}

TEST(SupportoProve, DISABLED_CasiDiUnaTabella) {
  QWidget pagina;
  for (const char* caso : {"first case", "second case"}) {
    SCOPED_TRACE(caso);
    TestSupport::CasoTabella c;
    if (caso == std::string("first case")) {
      pagina.setObjectName(QStringLiteral("pagina"));
      pagina.setWindowTitle(QStringLiteral("Timing"));
      pagina.show();
      TestSupport::QuandoAperta<QFileDialog>([](QFileDialog&) {});
      ADD_FAILURE() << "a failed check of the first case";
      QDialog domanda;
      domanda.setObjectName(QStringLiteral("domanda"));
      domanda.setWindowTitle(QStringLiteral("Save the test?"));
      domanda.exec(); // nobody answers it
      continue;
    }
    EXPECT_FALSE(pagina.isVisible()) << "second case: the first case's page still open";
    EXPECT_EQ(TestSupport::Attesa(), TestSupport::AttesaMs) << "second case: a wait cut short";
    QDialog risposta;
    TestSupport::QuandoAperta<QDialog>([](QDialog& d) { d.accept(); });
    EXPECT_EQ(risposta.exec(), QDialog::Accepted) << "second case: its window was not answered";
    std::printf("the second case ran\n");
  }
}

// A modal window nobody answers, with no check failed before it (a question the test did
// not expect): the test fails within the wait naming the window, which closes, and the
// test goes on to its end instead of waiting for its time limit.
TEST(SupportoProve, AModalWindowNobodyAnswersFailsItsTestWithinTheWait) {
  QElapsedTimer t;
  t.start();
  // The child's wait is shortened to 3 s of the 20 s a test's own window is given: the same
  // guard, without the test waiting out 20 s.
  const Esito e = Esegui("DISABLED_NessunoRisponde", {QStringLiteral("ZARVEL_ATTESA_MUTA_MS=3000")});
  EXPECT_EQ(e.codice, 1) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "closed QDialog \"senza-risposta\" \"Replace the file?\": a modal window nobody answered within 3 s"),
            1u)
      << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "went on after the window closed"), 1u) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "Failure"), 2u) << e.uscita;
  EXPECT_GE(t.elapsed(), 3000) << "the window closed before its wait: " << e.uscita;
  EXPECT_LT(t.elapsed(), 3000 + 15000) << e.uscita;
}

TEST(SupportoProve, DISABLED_NessunoRisponde) {
  QDialog d;
  d.setObjectName(QStringLiteral("senza-risposta"));
  d.setWindowTitle(QStringLiteral("Replace the file?"));
  d.exec(); // nobody answers it
  ADD_FAILURE() << "went on after the window closed";
}

// What a test leaves at the filesystem root, in its HOME or documents folder, in the
// temporary folders or in the shared-memory folder fails it, naming the entry, which goes:
// a run of this program leaves each in turn (the root, /tmp and /dev/shm being the run's
// own, which go with it). Where a process cannot have them of its own, they are not
// watched, and the test command says why.
TEST(SupportoProve, WhatATestLeavesOutsideItsOwnFoldersFailsIt) {
  const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
  const struct {
    const char* dove;
    std::string cartella, prima, dopo; // the entry named: prima + its name + dopo
  } casi[] = {
      {"radice", "left at the filesystem root", "", ""},
      {"home", "left in the home folder", "Documents/", ""},
      {"temporanea", "left in the temporary folder", "", "/"},
      {"tmp", "left in the temporary folder /tmp", "", ""},
      {"shm", "left in the shared-memory folder /dev/shm", "", "/"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.dove);
    // A name of this run's own: the machine's folders may hold another run's.
    const QString nome =
        QStringLiteral("lasciato-%1-%2").arg(QLatin1String(c.dove)).arg(QCoreApplication::applicationPid());
    const std::string voce = c.prima + nome.toStdString() + c.dopo;
    const Esito e = Esegui("DISABLED_LasciaFuori", {QStringLiteral("ZARVEL_LASCIA=") + c.dove + u':' + nome});
    const bool macchina = c.dove != std::string("home") && c.dove != std::string("temporanea");
    if (macchina && !proprie) {
      EXPECT_EQ(e.codice, 0) << "unwatched here: " << e.uscita;
      EXPECT_THAT(TestSupport::CartelleProcesso::Avviso(), ::testing::HasSubstr("are not watched"));
      continue;
    }
    if (c.dove == std::string("radice") && !RadiceScrivibile()) {
      EXPECT_EQ(e.codice, 0) << "nothing can be left at the root: " << e.uscita;
      continue;
    }
    EXPECT_EQ(e.codice, 1) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, c.cartella + ": " + voce + "\n"), 1u) << e.uscita;
    // What the run left at the root, in its own /tmp and /dev/shm went with it.
    for (const char* dove : {"/", "/tmp/", "/dev/shm/"})
      EXPECT_FALSE(QFileInfo::exists(QLatin1String(dove) + nome)) << dove << nome.toStdString();
  }
}

TEST(SupportoProve, DISABLED_LasciaFuori) {
  const QString lascia = qEnvironmentVariable("ZARVEL_LASCIA");
  const QString dove = lascia.section(u':', 0, 0), nome = lascia.section(u':', 1);
  ASSERT_FALSE(nome.isEmpty());
  // The root, /tmp and /dev/shm are written only where they are the run's own.
  const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
  if (dove == QLatin1String("home")) {
    ASSERT_TRUE(TestSupport::ScriviFile(QDir::home().filePath(QStringLiteral("Documents/")) + nome, "x"));
  } else if (dove == QLatin1String("temporanea")) {
    // As a temporary folder made with new and never deleted stays.
    ASSERT_TRUE(QDir(QDir::tempPath()).mkdir(nome));
  } else if (!proprie) {
    return; // the machine's root, /tmp and /dev/shm: nothing of a test's goes there
  } else if (dove == QLatin1String("radice")) {
    ASSERT_TRUE(RadiceInMemoria()) << "never at the machine's root";
    if (!RadiceScrivibile()) return; // as at the machine's: an ordinary user writes nothing there
    ASSERT_TRUE(TestSupport::ScriviFile(QStringLiteral("/") + nome, "x"));
  } else if (dove == QLatin1String("tmp")) {
    ASSERT_TRUE(TestSupport::ScriviFile(QStringLiteral("/tmp/") + nome, "x"));
  } else {
    ASSERT_TRUE(QDir(QStringLiteral("/dev/shm")).mkpath(nome + QStringLiteral("/dentro")));
  }
}

// Another process's files in /tmp (a linker's, written, closed and removed seconds later,
// as another build makes them) never count against a test: a run that takes longer than
// they stay passes while they come and go beside it. The writer is a thread of this process
// that keeps its own clock (a shell loop forking for every file took over 24 s on a loaded
// machine, outlived the wait for it and left its last files to this test).
TEST(SupportoProve, AnotherProcesssFilesInTmpNeverCountAgainstATest) {
  using Orologio = std::chrono::steady_clock;
  std::promise<void> pronto;
  std::future<void> iniziato = pronto.get_future();
  std::thread linker([&pronto] {
    std::deque<std::pair<Orologio::time_point, std::string>> fatti;
    const auto togli = [&fatti](Orologio::time_point fino) {
      while (!fatti.empty() && fatti.front().first <= fino) {
        ::unlink(fatti.front().second.c_str());
        fatti.pop_front();
      }
    };
    const Orologio::time_point inizio = Orologio::now();
    for (int i = 0; i < 25; ++i) {
      for (const char* estensione : {".res", ".cdtor.c", ".cdtor.o"}) {
        std::string nome = std::string("/tmp/ccXXXXXXXX") + estensione;
        const int fd = ::mkstemps(nome.data(), int(std::strlen(estensione)));
        if (fd < 0) continue; // the test's own check below sees no file made
        ::close(fd);
        fatti.emplace_back(Orologio::now() + std::chrono::seconds(4), nome);
      }
      if (i == 0) pronto.set_value();
      togli(Orologio::now());
      std::this_thread::sleep_until(inizio + (i + 1) * std::chrono::milliseconds(100));
    }
    while (!fatti.empty()) {
      std::this_thread::sleep_until(fatti.front().first);
      togli(Orologio::now());
    }
  });
  const bool partito = iniziato.wait_for(std::chrono::milliseconds(TestSupport::AttesaMs)) == std::future_status::ready;
  const Esito e = partito ? Esegui("DISABLED_DuraTreSecondi") : Esito{-1, "not run"};
  linker.join();
  ASSERT_TRUE(partito) << "the writer of files in /tmp made none within " << TestSupport::AttesaMs << " ms";
  EXPECT_EQ(e.codice, 0) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "left in"), 0u) << e.uscita;
}

TEST(SupportoProve, DISABLED_DuraTreSecondi) {
  std::printf("pronto\n"); // its folders are looked at: the test has begun
  std::fflush(stdout);
  QElapsedTimer t;
  t.start();
  (void)QTest::qWaitFor([&] { return t.elapsed() > 3000; }, 5000);
}

// An entry left is named once, the outermost only under a folder watched whole, and
// removed; left again, it is named again (so a second run fails the same way). What lies
// in another filesystem mounted inside a folder left is never removed: the folder is named
// as staying.
TEST(SupportoProve, AnEntryLeftIsNamedAndRemoved) {
  QTemporaryDir cartella, tutta;
  TestSupport::Vigilanza v(
      {{cartella.path(), "left in the folder", false}, {tutta.path(), "left in the whole folder", true}});
  const auto lascia = [&] {
    ASSERT_TRUE(TestSupport::ScriviFile(cartella.filePath(QStringLiteral("file")), "x"));
    ASSERT_TRUE(QDir(cartella.path()).mkpath(QStringLiteral("sotto/dentro")));
    ASSERT_TRUE(TestSupport::ScriviFile(cartella.filePath(QStringLiteral("sotto/dentro/file")), "x"));
    ASSERT_TRUE(QDir(tutta.path()).mkpath(QStringLiteral("cartella/dentro")));
    ASSERT_TRUE(TestSupport::ScriviFile(tutta.filePath(QStringLiteral("cartella/dentro/file")), "x"));
  };
  for (int volta = 1; volta <= 2; ++volta) {
    SCOPED_TRACE(volta);
    v.Fotografa();
    lascia();
    EXPECT_THAT(v.Lasciati(), ::testing::ElementsAre("left in the folder: file", "left in the folder: sotto/",
                                                     "left in the whole folder: cartella/"));
    EXPECT_TRUE(QDir(cartella.path()).isEmpty());
    EXPECT_TRUE(QDir(tutta.path()).isEmpty());
  }
  // A device mounted inside a folder left (where this process may mount one).
  v.Fotografa();
  ASSERT_TRUE(QDir(cartella.path()).mkpath(QStringLiteral("con-device/dispositivo")));
  const QByteArray dispositivo = QFile::encodeName(cartella.filePath(QStringLiteral("con-device/dispositivo")));
  if (!TestSupport::MontaInMemoria(QFile::decodeName(dispositivo), "size=64k")) {
    QDir(cartella.filePath(QStringLiteral("con-device"))).removeRecursively();
    GTEST_SKIP() << "no device can be mounted here";
  }
  ASSERT_TRUE(TestSupport::ScriviFile(cartella.filePath(QStringLiteral("con-device/dispositivo/dato")), "x"));
  EXPECT_THAT(v.Lasciati(),
              ::testing::ElementsAre("left in the folder: con-device/ (it could not be removed, and stays)"));
  EXPECT_TRUE(QFileInfo::exists(cartella.filePath(QStringLiteral("con-device/dispositivo/dato"))));
  ::umount2(dispositivo.constData(), MNT_DETACH);
}

// A path given to a test program reaches the machine's folders, though the process has its
// own /tmp, root and program's folder: a report named by --gtest_output or by GTEST_OUTPUT
// in the environment (a file in a folder under /tmp not made yet, a file right in /tmp, a
// folder under /tmp, the default file in the working folder that is the program's folder as
// ctest runs it, a folder there, a file at the root), a folder under /tmp a ZARVEL_ variable
// names. One that cannot is refused at start, naming it: a ZARVEL_ variable's path of which
// nothing exists in the machine's /tmp (what the run wrote there would go with it), a report
// whose folder cannot be bound back (named by the option or the variable), a report at a
// root the user may not write.
TEST(SupportoProve, APathGivenReachesTheMachinesFoldersOrIsRefused) {
  const bool proprie = TestSupport::CartelleProcesso::Condivise().proprie;
  const QString proprio = QString::number(QCoreApplication::applicationPid());
  QTemporaryDir foto(QStringLiteral("/tmp/zarvel-test-XXXXXX")), rapporti(QStringLiteral("/tmp/zarvel-test-XXXXXX")),
      bin;
  ASSERT_TRUE(foto.isValid() && rapporti.isValid() && bin.isValid());
  const QString nuova = rapporti.filePath(QStringLiteral("nuova"));
  const QString diretto = QStringLiteral("/tmp/zarvel-rapporto-") + proprio + QStringLiteral(".xml");
  const QString radice = QStringLiteral("/zarvel-rapporto-") + proprio + QStringLiteral(".xml");
  // At the root only where it is this process's own, which the run's root is made from.
  const bool allaRadice = RadiceInMemoria() && RadiceScrivibile();
  struct Caso {
    const char* cosa;
    QString argomento; // an option, or GTEST_OUTPUT=... for the environment
    QString file;      // where the report lands
  };
  const QString altra = rapporti.filePath(QStringLiteral("dall-ambiente"));
  std::vector<Caso> casi = {
      {"a report in a folder not made yet", "--gtest_output=xml:" + nuova + "/r.xml", nuova + "/r.xml"},
      {"a report right in /tmp", "--gtest_output=xml:" + diretto, diretto},
      {"a folder of reports", "--gtest_output=xml:" + rapporti.path() + "/", rapporti.filePath("test_support.xml")},
      {"the default report in the program's folder", QStringLiteral("--gtest_output=xml"),
       bin.filePath("test_detail.xml")},
      {"a folder of reports in the program's folder", QStringLiteral("--gtest_output=xml:rapporti/"),
       bin.filePath("rapporti/test_support.xml")},
      {"a report in a folder not made yet, named in the environment", "GTEST_OUTPUT=xml:" + altra + "/r.xml",
       altra + "/r.xml"},
      {"a folder of reports under /tmp, named in the environment", "GTEST_OUTPUT=json:" + altra + "/json/",
       altra + "/json/test_support.json"},
  };
  if (allaRadice) casi.push_back({"a report at the root", "--gtest_output=xml:" + radice, radice});
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cosa);
    ComeEseguire come;
    QStringList ambiente = {"ZARVEL_SCREENSHOTS=" + foto.path(), "ZARVEL_CARTELLA_PROVE=" + bin.path()};
    if (c.argomento.startsWith(QLatin1String("GTEST_OUTPUT="))) ambiente << c.argomento;
    else come.argomenti = {c.argomento};
    come.cartella = bin.path();
    const Esito e = Esegui("DISABLED_Fotografa", ambiente, come);
    EXPECT_EQ(e.codice, 0) << e.uscita;
    EXPECT_TRUE(TestSupport::Contenuto(c.file).contains("testsuites"))
        << "no report at " << c.file.toStdString() << ": " << e.uscita;
    EXPECT_TRUE(QFileInfo::exists(foto.filePath(QStringLiteral("foto.png"))))
        << "the picture in " << foto.path().toStdString();
  }
  QFile::remove(diretto);
  QFile::remove(radice);
  if (!proprie) return; // the machine's folders: every path reaches them
  const QString niente = QStringLiteral("/tmp/zarvel-niente-") + proprio + QStringLiteral("/foto");
  const Esito senza = Esegui("DISABLED_Fotografa", {"ZARVEL_SCREENSHOTS=" + niente});
  EXPECT_EQ(senza.codice, 2) << senza.uscita;
  EXPECT_EQ(Volte(senza.uscita, "refused, ZARVEL_SCREENSHOTS=" + niente.toStdString() + ": nothing of " +
                                    niente.toStdString() + " exists in the machine's /tmp"),
            1u)
      << senza.uscita;
  ComeEseguire come;
  const QString rapporto = QStringLiteral("/tmp/zarvel-rapporto-") + proprio + QStringLiteral("/r.xml");
  come.argomenti = {"--gtest_output=xml:" + rapporto};
  const Esito legata = Esegui("DISABLED_Fotografa", {QStringLiteral("ZARVEL_GUASTO_SPAZIO=riporta-dato")}, come);
  EXPECT_EQ(legata.codice, 2) << legata.uscita;
  EXPECT_EQ(Volte(legata.uscita, "refused, --gtest_output=xml:" + rapporto.toStdString() +
                                     ": binding /tmp/zarvel-rapporto-" + proprio.toStdString() + " back: "),
            1u)
      << legata.uscita;
  const Esito legataAmbiente = Esegui("DISABLED_Fotografa", {QStringLiteral("ZARVEL_GUASTO_SPAZIO=riporta-dato"),
                                                             "GTEST_OUTPUT=xml:" + rapporto});
  EXPECT_EQ(legataAmbiente.codice, 2) << legataAmbiente.uscita;
  EXPECT_EQ(Volte(legataAmbiente.uscita, "refused, GTEST_OUTPUT=xml:" + rapporto.toStdString() +
                                             ": binding /tmp/zarvel-rapporto-" + proprio.toStdString() + " back: "),
            1u)
      << legataAmbiente.uscita;
  QDir(QFileInfo(rapporto).absolutePath()).removeRecursively();
  if (RadiceInMemoria() && !RadiceScrivibile()) {
    come.argomenti = {"--gtest_output=xml:" + radice};
    const Esito radiceChiusa = Esegui("DISABLED_Fotografa", {}, come);
    EXPECT_EQ(radiceChiusa.codice, 2) << radiceChiusa.uscita;
    EXPECT_EQ(Volte(radiceChiusa.uscita, "refused, --gtest_output=xml:" + radice.toStdString() + ": " +
                                             radice.toStdString() + " cannot be made: "),
              1u)
        << radiceChiusa.uscita;
  }
}

TEST(SupportoProve, DISABLED_Fotografa) {
  QImage immagine(4, 4, QImage::Format_RGB32);
  immagine.fill(Qt::red);
  TestSupport::Fotografia(immagine, QStringLiteral("foto.png"));
}

namespace {
// The stat of a place, as "device:inode".
std::string Impronta(const char* percorso) {
  struct stat s {};
  if (::stat(percorso, &s) != 0) return "none";
  return std::to_string(s.st_dev) + ':' + std::to_string(s.st_ino);
}
} // namespace

// Where a step of the set-up of a namespace fails, the process undoes what it did, and
// only that: it goes on with the root, /tmp and /dev/shm its parent has, and says so.
TEST(SupportoProve, WithoutANamespaceTheProcessUndoesWhatItDidAndSaysWhichFoldersItUses) {
  // A temporary folder under /tmp, which a namespace binds back.
  QTemporaryDir temporanea(QStringLiteral("/tmp/zarvel-test-XXXXXX"));
  ASSERT_TRUE(temporanea.isValid());
  const std::string qui = "/ " + Impronta("/") + ", /tmp " + Impronta("/tmp") + ", /dev/shm " + Impronta("/dev/shm");
  for (const char* passo : {"unshare", "privati", "radice", "tmp", "riporta", "shm", "programma", "pivot"}) {
    SCOPED_TRACE(passo);
    const Esito e = Esegui("DISABLED_DiceLeCartelle", {QStringLiteral("ZARVEL_GUASTO_SPAZIO=") + QLatin1String(passo),
                                                       "TMPDIR=" + temporanea.path()});
    EXPECT_EQ(e.codice, 0) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "/, the program's folder, /tmp and /dev/shm are not watched"), 1u) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "it uses the machine's /tmp and /dev/shm)"), 1u) << e.uscita;
    EXPECT_EQ(Volte(e.uscita, "uses: " + qui + "\n"), 1u) << e.uscita;
  }
  EXPECT_TRUE(QDir(temporanea.path()).isEmpty());
}

TEST(SupportoProve, DISABLED_DiceLeCartelle) {
  std::printf("%s\nuses: / %s, /tmp %s, /dev/shm %s\n", TestSupport::CartelleProcesso::Avviso().c_str(),
              Impronta("/").c_str(), Impronta("/tmp").c_str(), Impronta("/dev/shm").c_str());
}

namespace {
// A socket nobody should reach, made in folder `cartella` as cups.sock: counts who connects,
// and hangs up on them. A socket's path must fit the address it is bound to (107 bytes),
// which a temporary folder deep in a build or a run's own folders need not: cut short, it
// would make the socket elsewhere (a stray entry beside the folder, named by its first
// letters) and name a path where none listens. So the socket is named by a path of a few
// bytes that reaches the folder from any process of the machine, this process's descriptor
// of it; Percorso() gives it.
class Ascolto {
public:
  explicit Ascolto(const QString& cartella) {
    dir_ = ::open(QFile::encodeName(cartella).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    percorso_ = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(dir_) + "/cups.sock";
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const bool entra = percorso_.size() < sizeof a.sun_path;
    if (entra) std::memcpy(a.sun_path, percorso_.data(), percorso_.size());
    pronto_ = dir_ >= 0 && entra && fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
              ::listen(fd_, 8) == 0;
    filo_ = std::thread([this] {
      while (!fine_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        ++connessioni_;
        ::close(c);
      }
    });
  }
  ~Ascolto() {
    fine_ = true;
    filo_.join();
    ::close(fd_);
    if (dir_ >= 0) ::close(dir_);
  }
  QString Percorso() const { return QFile::decodeName(percorso_.c_str()); }
  bool Pronto() const { return pronto_; }
  int Connessioni() const { return connessioni_; }

private:
  int fd_ = -1, dir_ = -1;
  std::string percorso_;
  bool pronto_ = false;
  std::atomic<bool> fine_{false};
  std::atomic<int> connessioni_{0};
  std::thread filo_;
};
} // namespace

// A test sees no printer of the machine, whatever the machine's print system names: a test
// program whose environment names a print server and a default printer (as a desk's does)
// never reaches the server, and the program, asking the system as it does when it runs,
// finds no printer: its printouts go to the PDF choice.
TEST(SupportoProve, ATestProcessSeesNoPrinterOfTheMachine) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  Ascolto server(d.path());
  ASSERT_TRUE(server.Pronto()) << server.Percorso().toStdString() << ": " << std::strerror(errno);
  // The server is reached by the path the child's environment names: a client's call counts.
  {
    QLocalSocket cliente;
    cliente.connectToServer(server.Percorso());
    EXPECT_TRUE(cliente.waitForConnected(TestSupport::AttesaMs)) << server.Percorso().toStdString();
  }
  ASSERT_TRUE(TestSupport::AttendiChe([&server] { return server.Connessioni() == 1; }, "the client's call counted"));
  // The child's folders lie deep, as in a run's own folders: the socket it names for itself
  // has a path too long to hold whole.
  const QString profonda = d.filePath(QString(110, u'p'));
  ASSERT_TRUE(QDir().mkpath(profonda));
  const Esito e = Esegui("DISABLED_CercaStampanti", {"CUPS_SERVER=" + server.Percorso(), QStringLiteral("PRINTER=Desk"),
                                                     "TMPDIR=" + profonda});
  EXPECT_EQ(e.codice, 0) << e.uscita;
  EXPECT_EQ(server.Connessioni(), 1) << "the test program asked the print server its environment named";
}

TEST(SupportoProve, DISABLED_CercaStampanti) {
  // The print server the process names is a socket of its own runtime folder, by a path that
  // a socket address holds whole (cut short, it could reach another socket).
  const QString servizio = qEnvironmentVariable("CUPS_SERVER");
  EXPECT_LT(QFile::encodeName(servizio).size(), 108) << servizio.toStdString();
  EXPECT_EQ(QFileInfo(QFileInfo(servizio).path()).canonicalFilePath(),
            QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).canonicalFilePath())
      << servizio.toStdString();
  EXPECT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty());
  EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());
  // The program as it runs: its printers asked of the system.
  const Grafici::StampantiMacchina prima = Grafici::SetStampantiMacchina(Grafici::StampantiDelSistema());
  Grafici::StampaSuStampanteDiSistema();
  EXPECT_TRUE(Grafici::StampaPdf());
  Grafici::SetStampantiMacchina(prima);
  Grafici::StampaSuStampanteDiSistema();
}

// A modal window nobody answers that redraws itself for ever (a busy indicator) is closed
// once the wait for work is over, a failure naming it; the test goes on to its end. (The
// run shortens the wait for work to 3 s.)
TEST(SupportoProve, AModalWindowThatRedrawsItselfClosesWithinTheWaitForWork) {
  QElapsedTimer t;
  t.start();
  const Esito e = Esegui("DISABLED_RidisegnaDaSe", {QStringLiteral("ZARVEL_ATTESA_LAVORO_MS=3000")});
  EXPECT_EQ(e.codice, 1) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "closed QDialog \"ridisegna\" \"Working...\": a modal window nobody answered for 3 s while "
                            "it went on working (drawing anew)"),
            1u)
      << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "went on after the window closed"), 1u) << e.uscita;
  EXPECT_LT(t.elapsed(), TestSupport::AttesaMs) << e.uscita;
}

TEST(SupportoProve, DISABLED_RidisegnaDaSe) {
  QDialog d;
  d.setObjectName(QStringLiteral("ridisegna"));
  d.setWindowTitle(QStringLiteral("Working..."));
  QTimer ridisegna;
  QObject::connect(&ridisegna, &QTimer::timeout, &d, [&d] { d.update(); });
  ridisegna.start(50);
  d.exec(); // nobody answers it
  ADD_FAILURE() << "went on after the window closed";
}

// A simulation run that never ends, with no window in front, is stopped near the test's
// time limit: the test fails naming itself and the run (its engine, speed and cycle), the run
// stops and the test ends, rather than being killed without a word. (The run shortens the
// limit to 10 s; its time is measured here, from its start to its end.)
TEST(SupportoProve, ARunThatNeverEndsIsStoppedNearTheTimeLimitNamingIt) {
  QElapsedTimer orologio;
  orologio.start();
  const Esito e = Esegui("DISABLED_CorsaSenzaFine", {QStringLiteral("ZARVEL_LIMITE_PROVA_MS=10000")});
  const qint64 durata = orologio.elapsed();
  EXPECT_EQ(e.codice, 1) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "SupportoProve.DISABLED_CorsaSenzaFine has run "), 1u) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, " of its time limit of 10 s; going on: a simulation run, its last step at motore di prova "
                            "(test 2) at 7000 rpm, cycle 3 (asked to stop, every window closed)"),
            1u)
      << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "the run ended"), 1u) << e.uscita;
  EXPECT_LT(durata, 10000) << "the process ran past its limit, timed from its start to its end: " << e.uscita;
}

TEST(SupportoProve, DISABLED_CorsaSenzaFine) {
  Prest::EsecuzioneInCorso corsa;
  Prest::CronacaCorsa::Punto("motore di prova", 2, 7000);
  for (int ciclo = 2; ciclo <= 3; ++ciclo) Prest::CronacaCorsa::Ciclo(ciclo);
  // A run's loop, which only its stop ends.
  while (Prest::Interrompi != -1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  std::printf("the run ended\n");
}

// A test that no stop reaches ends too, named, within its limit: one that spins with no event
// loop, one that steps a simulation headless without looking at the stop (as a sweep stepped
// from outside does), and one whose run goes on with an event loop but never sees the stop (a
// run paused where Stop cannot reach it). Each is reported failed, as GoogleTest reports a
// failure, naming it and what went on, and its process ends before the limit measured here
// (10 s from its start to its end). The three run side by side.
TEST(SupportoProve, ATestNoStopReachesIsNamedAndEndedWithinTheLimit) {
  constexpr int limiteMs = 10000;
  struct Caso {
    const char* prova;
    std::string inCorso; // what the messages name as going on
    bool avanza;         // the run went on stepping after the stop
  };
  const Caso casi[] = {
      {"DISABLED_GiraSenzaFine", "no simulation run stepped in it", false},
      {"DISABLED_PassiSenzaFine", "a simulation run, its last step at porta125.zrv", true},
      {"DISABLED_CorsaInPausa", "a simulation run, its last step at motore in pausa (test 3) at 4500 rpm, cycle 7",
       false},
  };
  struct Corsa {
    std::unique_ptr<QProcess> processo = std::make_unique<QProcess>();
    QElapsedTimer orologio;
  };
  std::vector<Corsa> corse(std::size(casi));
  for (size_t i = 0; i < corse.size(); ++i) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZARVEL_LIMITE_PROVA_MS"), QString::number(limiteMs));
    QProcess& p = *corse[i].processo;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    corse[i].orologio.start();
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=SupportoProve.") + QString::fromLatin1(casi[i].prova)});
  }
  for (size_t i = 0; i < corse.size(); ++i) {
    const Caso& c = casi[i];
    SCOPED_TRACE(c.prova);
    QProcess& p = *corse[i].processo;
    const bool finito = p.waitForFinished(limiteMs * 3);
    const qint64 durata = corse[i].orologio.elapsed();
    if (!finito) {
      p.kill();
      p.waitForFinished();
    }
    const std::string uscita = p.readAll().toStdString();
    ASSERT_TRUE(finito) << "did not end in " << limiteMs * 3 / 1000 << " s: " << uscita;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << uscita;
    EXPECT_EQ(p.exitCode(), 1) << uscita;
    const std::string nome = std::string("SupportoProve.") + c.prova;
    EXPECT_EQ(Volte(uscita, nome + " has run "), 1u) << uscita;
    EXPECT_EQ(Volte(uscita, " of its time limit of 10 s; going on: " + c.inCorso), 1u) << uscita;
    EXPECT_EQ(Volte(uscita, nome + " has not ended "), 1u) << uscita;
    EXPECT_EQ(Volte(uscita, " into its time limit of 10 s, "), 1u) << uscita;
    EXPECT_EQ(Volte(uscita, "after it was asked to stop; going on: " + c.inCorso), 1u) << uscita;
    EXPECT_EQ(Volte(uscita, ": the test process ends here\n[  FAILED  ] " + nome + " ("), 1u) << uscita;
    EXPECT_EQ(Volte(uscita, ", which went on stepping after the stop: "), c.avanza ? 1u : 0u) << uscita;
    EXPECT_LT(durata, limiteMs) << "the process ran past its limit, timed from its start to its end: " << uscita;
  }
}

TEST(SupportoProve, DISABLED_GiraSenzaFine) {
  std::atomic<unsigned long> giri{0};
  for (;;) giri.fetch_add(1, std::memory_order_relaxed);
}

TEST(SupportoProve, DISABLED_PassiSenzaFine) {
  TestSupport::UseProgramFolder();
  Prest::LeggiTabellaEstremi();
  Generale::ProvaCorrente = 1;
  Banco::CreaMotore(0, Generale::Prove[1]);
  LUCI::RicaricaProve();
  const Prest::Motore mot = Prest::CostruisciMotore(1);
  const auto st = std::make_unique<Prest::Stato>();
  Prest::IniziaStato(mot, *st);
  st->IndiceRegime = 1;
  // Each point's end starts it anew: a sweep that never ends, and never asks about a stop.
  for (;;) {
    Prest::ImpostaRegime(mot, *st);
    while (!Prest::AvanzaPasso(mot, *st, nullptr)) {
    }
  }
}

TEST(SupportoProve, DISABLED_CorsaInPausa) {
  Prest::EsecuzioneInCorso corsa;
  Prest::CronacaCorsa::Punto("motore in pausa", 3, 4500);
  Prest::CronacaCorsa::Ciclo(7);
  for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// What one test process leaves at its root and in its program's folder never fails a test
// running beside it: each has its own. A run that lasts three seconds passes while another,
// given the same program's folder, leaves a file at its root and one in that folder and
// keeps them there until the first has ended.
TEST(SupportoProve, WhatATestLeavesNeverFailsATestBesideIt) {
  if (!TestSupport::CartelleProcesso::Condivise().proprie) GTEST_SKIP() << TestSupport::CartelleProcesso::Avviso();
  QTemporaryDir bin, segnali;
  ASSERT_TRUE(bin.isValid() && segnali.isValid());
  const QString fine = segnali.filePath(QStringLiteral("fine"));
  auto avvia = [&](QProcess& p, const char* prova, const QString& lascia) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZARVEL_CARTELLA_PROVE"), bin.path());
    env.insert(QStringLiteral("ZARVEL_LASCIA"), lascia);
    env.insert(QStringLiteral("ZARVEL_FINE"), fine);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                      QStringLiteral("--gtest_filter=SupportoProve.") + prova});
  };
  auto attendi = [](QProcess& p, QByteArray& uscita, const char* segno, const char* cosa) {
    return TestSupport::AttendiChe(
        [&] {
          uscita += p.readAll();
          return uscita.contains(segno) || p.state() == QProcess::NotRunning;
        },
        cosa);
  };
  QProcess accanto, lascia;
  QByteArray daAccanto, daLascia;
  avvia(accanto, "DISABLED_DuraTreSecondi", {});
  ASSERT_TRUE(attendi(accanto, daAccanto, "pronto", "the run beside to start its test"));
  const QString nome = QStringLiteral("lasciato-accanto-") + QString::number(QCoreApplication::applicationPid());
  avvia(lascia, "DISABLED_LasciaEAttende", nome);
  EXPECT_TRUE(attendi(lascia, daLascia, "lasciato", "the other run to leave its files")) << daLascia.toStdString();
  EXPECT_TRUE(attendi(accanto, daAccanto, "[  ", "the run beside to end its test"));
  ASSERT_TRUE(accanto.state() == QProcess::NotRunning || accanto.waitForFinished(TestSupport::AttesaMs))
      << "the run beside did not end";
  daAccanto += accanto.readAll();
  TestSupport::ScriviFile(fine, "x");
  ASSERT_TRUE(lascia.state() == QProcess::NotRunning || lascia.waitForFinished(TestSupport::AttesaMs))
      << "the other run did not end";
  daLascia += lascia.readAll();
  EXPECT_EQ(accanto.exitCode(), 0) << daAccanto.toStdString();
  EXPECT_EQ(Volte(daAccanto.toStdString(), "left "), 0u) << daAccanto.toStdString();
  EXPECT_EQ(Volte(daLascia.toStdString(), "left at the filesystem root: " + nome.toStdString() + "\n"),
            RadiceScrivibile() ? 1u : 0u)
      << daLascia.toStdString();
  EXPECT_EQ(Volte(daLascia.toStdString(), "left in the program's folder: " + nome.toStdString() + "\n"), 1u)
      << daLascia.toStdString();
}

TEST(SupportoProve, DISABLED_LasciaEAttende) {
  const QString nome = qEnvironmentVariable("ZARVEL_LASCIA"), fine = qEnvironmentVariable("ZARVEL_FINE");
  ASSERT_FALSE(nome.isEmpty() || fine.isEmpty());
  ASSERT_TRUE(TestSupport::ScriviFile(QDir(TestSupport::ProgramDir()).filePath(nome), "x"));
  if (!RadiceInMemoria()) {
    ADD_FAILURE() << "never at the machine's root";
  } else if (RadiceScrivibile()) {
    ASSERT_TRUE(TestSupport::ScriviFile(QStringLiteral("/") + nome, "x"));
  }
  std::printf("lasciato\n");
  std::fflush(stdout);
  // Whatever failed before: its files stay until the run beside has ended.
  EXPECT_TRUE(
      TestSupport::AttendiChe([&] { return QFileInfo::exists(fine); }, "the run beside to end", TestSupport::AttesaMs));
}

// Every test starts on a machine without printers, whatever a test before it in the same
// process gave the program: the second of two tests in one run, after one that leaves a
// stand-in printer behind, prints to the PDF choice, which asks the file's name.
TEST(SupportoProve, EveryTestStartsOnAMachineWithoutPrinters) {
  ComeEseguire come;
  come.argomenti = {QStringLiteral(
      "--gtest_filter=SupportoProve.DISABLED_LasciaUnaStampante:SupportoProve.DISABLED_NessunaStampante")};
  const Esito e = Esegui("DISABLED_LasciaUnaStampante", {}, come);
  EXPECT_EQ(e.codice, 0) << e.uscita;
  EXPECT_EQ(Volte(e.uscita, "[       OK ]"), 2u) << e.uscita;
}

TEST(SupportoProve, DISABLED_LasciaUnaStampante) {
  Grafici::SetStampantiMacchina(
      TestSupport::StampanteSostituta(QDir(QDir::tempPath()).filePath(QStringLiteral("desk.pdf"))));
  Grafici::StampaSuStampanteDiSistema(); // and never given back
}

TEST(SupportoProve, DISABLED_NessunaStampante) {
  int chiesti = 0;
  Grafici::SetChiediFilePdf([&](const QString&) {
    ++chiesti;
    return std::optional<QString>();
  });
  {
    Grafici::LavoroStampa lavoro;
    lavoro.Pagina().Print("page", true);
  }
  EXPECT_EQ(chiesti, 1) << "the printout went to a printer without its file's name being asked";
}

// The clock of a wait for a window: a simulation run that goes on keeps it open, but only
// for the wait for work since the last window came; without a run it is over at its wait.
TEST(SupportoProve, ARunKeepsAWaitForAWindowOpenOnlyForTheWaitForWork) {
  TestSupport::OrologioAttesa senza(200, 800);
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(TestSupport::AttendiChe([&] { return senza.Scaduta(); }, "the wait without a run to end"));
  EXPECT_LT(t.elapsed(), 800);
  EXPECT_EQ(senza.Durata().find("simulation"), std::string::npos) << senza.Durata();

  TestSupport::OrologioAttesa con(200, 800);
  Prest::EsecuzioneInCorso corsa;
  t.restart();
  ASSERT_TRUE(TestSupport::AttendiChe([&] { return con.Scaduta(); }, "the wait with a run to end"));
  EXPECT_GE(t.elapsed(), 800 + 200 - 50);
  EXPECT_NE(con.Durata().find("a simulation run going on meanwhile"), std::string::npos) << con.Durata();
  // A window came: the wait starts again, the run keeping it open once more.
  con.Avanza();
  EXPECT_FALSE(con.Scaduta());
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
