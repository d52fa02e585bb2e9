// The benchmark's writer (zarvel_bench --scrivi) where the first engine's name links to
// /dev/stdout, /dev/fd/N or /proc/self/fd/N: the record goes to the pipe the run's
// descriptor holds, as the shell's `zarvel_bench --scrivi D | wc -c` expects; a reader that
// leaves, stops or reads too slowly fails the run in the program's words for that; a link
// to /dev/tty in a run that has no terminal is refused naming the terminal.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "TestSupport.h"
#include "core/LOADTXT2.h"

namespace {

using Orologio = std::chrono::steady_clock;

// The descriptor, besides standard output, under which the run holds the pipe.
constexpr int Numero = 57;

enum class Lettura { Tutto, Lascia, Ferma, Lenta };

struct Corsa {
  bool finito = false;
  QProcess::ExitStatus stato = QProcess::NormalExit;
  int codice = -1;
  std::string err;
  QByteArray letto; // what came through the pipe
};

// zarvel_bench --scrivi into `cartella`, its standard output and descriptor Numero the
// writing end of a pipe of one page read here as `lettura` says, SIGPIPE at its default
// action as from a shell.
Corsa ScriviNelTubo(const QString& cartella, Lettura lettura) {
  Corsa c;
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return c;
  }
  EXPECT_EQ(::fcntl(tubo[1], F_SETPIPE_SZ, 4096), 4096);
  QProcess p;
  p.setWorkingDirectory(cartella);
  const int scrittura = tubo[1];
  p.setChildProcessModifier([scrittura] {
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(scrittura, STDOUT_FILENO);
    ::dup2(scrittura, Numero);
  });
  p.start(TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")), {QStringLiteral("--scrivi"), cartella});
  ::close(tubo[1]);
  int lettore = tubo[0];
  const auto scadenza = Orologio::now() + std::chrono::milliseconds(TestSupport::AttesaMs);
  auto prossimo = Orologio::now();
  while (p.state() != QProcess::NotRunning && Orologio::now() < scadenza) {
    const bool legge =
        lettore >= 0 && lettura != Lettura::Ferma && (lettura != Lettura::Lenta || Orologio::now() >= prossimo);
    pollfd q{legge ? lettore : -1, POLLIN, 0};
    ::poll(&q, 1, 10);
    if (q.revents & (POLLIN | POLLHUP)) {
      char b[65536];
      const size_t quanti = lettura == Lettura::Lenta    ? 1
                            : lettura == Lettura::Lascia ? size_t(10 - c.letto.size())
                                                         : sizeof b;
      const ssize_t n = ::read(lettore, b, quanti);
      if (n > 0) c.letto.append(b, int(n));
      prossimo = Orologio::now() + std::chrono::milliseconds(100);
      if (lettura == Lettura::Lascia && c.letto.size() >= 10) ::close(std::exchange(lettore, -1));
    }
    p.waitForFinished(1);
  }
  c.finito = p.state() == QProcess::NotRunning || p.waitForFinished(0);
  if (!c.finito) {
    p.kill();
    p.waitForFinished();
  }
  if (lettore >= 0 && lettura == Lettura::Tutto) {
    char b[65536];
    for (ssize_t n; (n = ::read(lettore, b, sizeof b)) > 0;) c.letto.append(b, int(n));
  }
  if (lettore >= 0) ::close(lettore);
  c.stato = p.exitStatus();
  c.codice = p.exitCode();
  c.err = p.readAllStandardError().toStdString();
  return c;
}

QStringList Voci(const QString& cartella) {
  return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

class BancoDescrittori : public ::testing::TestWithParam<const char*> {};

} // namespace

// Each reader of the run's pipe: one reading everything gets the record as the writer
// writes it into a file, and the run ends well; one that leaves, stops, or takes a byte
// every 100 ms ends the run with status 1 (never by SIGPIPE), the file named with the
// program's words for that reader (the slow one's bytes and seconds in them); the link
// stays a link.
TEST_P(BancoDescrittori, TheRecordGoesToThePipeTheLinkStandsFor) {
  TestSupport::CartellaProgrammaPrivata programma; // the program's texts
  QTemporaryDir riferimento;
  ASSERT_TRUE(riferimento.isValid());
  {
    QProcess p;
    p.start(TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")),
            {QStringLiteral("--scrivi"), riferimento.path()});
    ASSERT_TRUE(p.waitForFinished(TestSupport::AttesaMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  const QByteArray record = TestSupport::Contenuto(riferimento.filePath(QStringLiteral("porta125.zrv")));
  ASSERT_GT(record.size(), 4096) << "the record is more than the pipe holds";
  // The slow reader's words, its numbers anywhere.
  QString lento = QRegularExpression::escape(QString::fromStdString(LOADTXT2::Testo(LOADTXT2::MsgBox, 123)));
  lento.replace(QStringLiteral("\\%1"), QStringLiteral("(\\d+)"))
      .replace(QStringLiteral("\\%2"), QStringLiteral("(\\d+\\.\\d)"));
  struct Caso {
    const char* nome;
    Lettura lettura;
    int testo; // the program's words for the failure; 0: none
  };
  const Caso casi[] = {
      {"a reader of everything", Lettura::Tutto, 0},
      {"a reader that leaves after 10 bytes", Lettura::Lascia, 116},
      {"a reader that stops", Lettura::Ferma, 115},
      {"a reader taking a byte every 100 ms", Lettura::Lenta, 123},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(GetParam()) + ", " + c.nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nome = dir.filePath(QStringLiteral("porta125.zrv"));
    ASSERT_TRUE(QFile::link(QString::fromLatin1(GetParam()), nome));
    const Corsa u = ScriviNelTubo(dir.path(), c.lettura);
    ASSERT_TRUE(u.finito) << "zarvel_bench --scrivi did not end";
    ASSERT_EQ(u.stato, QProcess::NormalExit) << "ended by a signal: " << u.codice << "\n" << u.err;
    EXPECT_EQ(u.codice, c.testo ? 1 : 0) << u.err;
    EXPECT_TRUE(QFileInfo(nome).isSymLink());
    if (!c.testo) {
      EXPECT_TRUE(u.letto.startsWith(record)) << "the pipe got " << u.letto.size() << " bytes";
      EXPECT_EQ(Voci(dir.path()), Voci(riferimento.path())) << "the other engines written as files";
      continue;
    }
    const std::string detto = nome.toStdString() + ": ";
    if (c.testo == 123) {
      // Its figures said once: the line ends with the program's words.
      const QRegularExpressionMatch m =
          QRegularExpression(QRegularExpression::escape(QString::fromStdString(detto)) + lento + u'$',
                             QRegularExpression::MultilineOption)
              .match(QString::fromStdString(u.err));
      ASSERT_TRUE(m.hasMatch()) << u.err;
      EXPECT_GE(m.captured(1).toLongLong(), 10) << "the bytes it took";
      EXPECT_LE(m.captured(1).toLongLong(), u.letto.size());
      EXPECT_GE(m.captured(2).toDouble(), 1.9) << "the seconds it had";
    } else {
      EXPECT_NE(u.err.find(detto + LOADTXT2::Testo(LOADTXT2::MsgBox, c.testo)), std::string::npos) << u.err;
    }
    EXPECT_EQ(Voci(dir.path()), QStringList{QStringLiteral("porta125.zrv")}) << "nothing else written";
  }
}

INSTANTIATE_TEST_SUITE_P(Collegamenti, BancoDescrittori,
                         ::testing::Values("/dev/stdout", "/dev/fd/57", "/proc/self/fd/57"), [](const auto& info) {
                           const std::string n = info.param;
                           return n == "/dev/stdout" ? std::string("DevStdout")
                                  : n == "/dev/fd/57" ? std::string("DevFd")
                                                     : std::string("ProcSelfFd");
                         });

// A run in a session of its own (no terminal) whose first engine's name links to /dev/tty:
// status 1, the file named, the program's words for a file it does not replace and the
// cause: the terminal the run lacks, not a pipe.
TEST(BancoScrittura, ALinkToATerminalARunLacksIsRefusedNamingIt) {
  TestSupport::CartellaProgrammaPrivata programma;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString nome = dir.filePath(QStringLiteral("porta125.zrv"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/tty"), nome));
  QProcess p;
  p.setChildProcessModifier([] { ::setsid(); });
  p.start(TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")), {QStringLiteral("--scrivi"), dir.path()});
  ASSERT_TRUE(p.waitForFinished(TestSupport::AttesaMs));
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitCode(), 1) << err;
  EXPECT_NE(err.find(nome.toStdString() + ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 110) +
                     " (the terminal of a program that has none (no controlling terminal))"),
            std::string::npos)
      << err;
  EXPECT_EQ(Voci(dir.path()), QStringList{QStringLiteral("porta125.zrv")});
}
