// One instance only: two real processes of the built program, each with private
// runtime and settings folders and a program folder of their own.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "TestSupport.h"

namespace {

struct Programma {
  // The runtime folder holds the instance's socket, whose path may have no more than 107
  // bytes: it lies in the machine's /tmp, as short as a login session's, wherever the clone
  // and its temporary folder lie (the name marks it a test process's own).
  QTemporaryDir cartella, runtime{QStringLiteral("/tmp/zarvel-test-XXXXXX")}, config;
  QString eseguibile;

  bool Prepara() {
    eseguibile = cartella.filePath(QStringLiteral("zarvel"));
    TestSupport::CopiaDalProgramma(QStringLiteral("zarvel"), eseguibile);
    TestSupport::CopiaDalProgramma(QStringLiteral("Zarvel.lng"), cartella.filePath(QStringLiteral("Zarvel.lng")));
    return runtime.isValid() &&
           QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // registro: the shell's progress lines on, both channels merged; otherwise standard
  // error alone, as a user's terminal shows it.
  std::unique_ptr<QProcess> Avvia(bool registro = true, std::function<void()> nelFiglio = {}) {
    auto p = std::make_unique<QProcess>();
    if (nelFiglio) p->setChildProcessModifier(nelFiglio);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (registro) env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zarvel.shell.info=true"));
    else env.remove(QStringLiteral("QT_LOGGING_RULES"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(registro ? QProcess::MergedChannels : QProcess::SeparateChannels);
    p->start(eseguibile, {});
    return p;
  }
};

// Reads the process output until it contains text (or the time runs out).
bool Attendi(QProcess& p, QByteArray& uscita, const char* testo, int ms = TestSupport::AttesaMs) {
  QElapsedTimer t;
  t.start();
  while (!uscita.contains(testo) && t.elapsed() < ms) {
    p.waitForReadyRead(100);
    uscita += p.readAll();
  }
  return uscita.contains(testo);
}

} // namespace

TEST(ShellInstance, SecondStartBringsTheFirstToTheFrontAndEnds) {
  Programma prog;
  ASSERT_TRUE(prog.Prepara()) << "the program is built with its test program";

  auto primo = prog.Avvia();
  QByteArray uscita1;
  ASSERT_TRUE(Attendi(*primo, uscita1, "main window shown")) << uscita1.toStdString();
  // The first run wrote the options file (702 bytes) before showing the main window,
  // and decoded its plain language copy beside the program.
  EXPECT_EQ(QFileInfo(prog.cartella.filePath(QStringLiteral("Zarvel.ini"))).size(), 702);
  EXPECT_TRUE(QFile::exists(prog.cartella.filePath(QStringLiteral("Zarvel@@.lng"))));

  auto secondo = prog.Avvia();
  ASSERT_TRUE(secondo->waitForFinished(TestSupport::AttesaMs));
  const QByteArray uscita2 = secondo->readAll();
  EXPECT_EQ(secondo->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(secondo->exitCode(), 0);
  EXPECT_TRUE(uscita2.contains("asked it to come to the front")) << uscita2.toStdString();
  EXPECT_FALSE(uscita2.contains("start-up sequence")) << uscita2.toStdString();
  EXPECT_TRUE(Attendi(*primo, uscita1, "brought the main window to the front")) << uscita1.toStdString();

  // On a terminal the hand-over says so in one line.
  auto quarto = prog.Avvia(false);
  ASSERT_TRUE(quarto->waitForFinished(TestSupport::AttesaMs));
  EXPECT_EQ(quarto->exitCode(), 0);
  EXPECT_EQ(quarto->readAllStandardError(),
            QByteArray("Zarvel is already running: it was asked to come to the front, and this start ends.\n"));
  EXPECT_TRUE(quarto->readAllStandardOutput().isEmpty());

  // A killed first instance leaves a stale lock: the next start takes it over.
  primo->kill();
  primo->waitForFinished(5000);
  auto terzo = prog.Avvia();
  QByteArray uscita3;
  EXPECT_TRUE(Attendi(*terzo, uscita3, "main window shown")) << uscita3.toStdString();
  terzo->kill();
  terzo->waitForFinished(5000);
}

// Under a file-size limit smaller than the plain language copy the program is not ended
// by the kernel at its first write past the limit: it says that the copy cannot be written
// and waits for the user, like on a full disk.
TEST(ShellInstance, AFileSizeLimitDoesNotKillTheProgram) {
  Programma prog;
  ASSERT_TRUE(prog.Prepara()) << "the program is built with its test program";
  auto p = prog.Avvia(true, [] {
    // An ignored signal stays ignored across exec, and this test process ignores it: the
    // program starts from the default, as from a shell, and must set itself up.
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit l{};
    ::getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = 2048;
    ::setrlimit(RLIMIT_FSIZE, &l);
  });
  ASSERT_TRUE(p->waitForStarted(TestSupport::AttesaMs));
  // The start-up sequence writes the plain language copy at once, past the limit: a
  // program the signal ends is gone within moments; this one stays on its message.
  QByteArray uscita;
  ASSERT_TRUE(Attendi(*p, uscita, "start-up sequence")) << uscita.toStdString();
  EXPECT_FALSE(p->waitForFinished(1000)) << "ended with status " << p->exitStatus() << ", code " << p->exitCode()
                                         << ": " << (uscita + p->readAll()).toStdString();
  p->kill();
  p->waitForFinished(5000);
  // The message stands after the partial copy was dropped: nothing of it is left.
  EXPECT_EQ(QDir(prog.cartella.path()).entryList({QStringLiteral("Zarvel@@*")}, QDir::Files | QDir::Hidden),
            QStringList());
}

// Whatever lies at the settings store the program starts: a sparse file of 2 GB (under an
// address-space limit that would not hold it), a pipe nobody writes, a folder. The main
// window shows within the usual wait, and what lay there is set aside whole beside the
// store, under a name that says so.
TEST(ShellInstance, TheProgramStartsWhateverLiesAtItsSettingsStore) {
  struct Caso {
    const char* nome;
    std::function<bool(const QString&)> pianta;
    bool limite;
  };
  const Caso casi[] = {
      {"2 GB", [](const QString& f) {
         QFile file(f);
         return file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30);
       }, true},
      {"a pipe", [](const QString& f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; }, false},
      {"a folder", [](const QString& f) { return QDir().mkdir(f); }, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Programma prog;
    ASSERT_TRUE(prog.Prepara()) << "the program is built with its test program";
    const QString store = prog.config.filePath(QStringLiteral("KORVA-DELTI/Zarvel.ini"));
    ASSERT_TRUE(QDir().mkpath(prog.config.filePath(QStringLiteral("KORVA-DELTI"))));
    ASSERT_TRUE(c.pianta(store));
    auto p = prog.Avvia(true, c.limite ? std::function<void()>([] {
#ifndef __SANITIZE_ADDRESS__
      rlimit l{};
      ::getrlimit(RLIMIT_AS, &l);
      l.rlim_cur = rlim_t(3) << 29; // 1.5 GB
      ::setrlimit(RLIMIT_AS, &l);
#endif
    })
                                           : std::function<void()>());
    QByteArray uscita;
    EXPECT_TRUE(Attendi(*p, uscita, "main window shown")) << uscita.toStdString();
    p->kill();
    p->waitForFinished(5000);
    EXPECT_TRUE(QFileInfo::exists(store + QStringLiteral(".unreadable"))) << "set aside";
    EXPECT_FALSE(QFileInfo(store).exists() && !QFileInfo(store).isFile()) << "no longer in the store's place";
  }
}
