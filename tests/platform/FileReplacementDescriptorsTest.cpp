// A save whose path leads through a link the kernel keeps for a descriptor (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N) writes to what that descriptor holds, as the system opens
// it: a pipe that is read takes the bytes; one whose reader leaves, stops, reads too slowly
// or is not there fails the save naming that; a link to /dev/tty in a process that has no
// terminal is refused naming the terminal. And what is put at the name between the save's
// look-up and its open is neither opened nor written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/BinaryIO.h"

namespace Platform {
// A failure by its name in the test's messages.
void PrintTo(WriteFailure w, std::ostream* os) {
  static const char* const nomi[] = {
      "None",    "NoSpace",    "NoPermission", "NameTooLong", "NoFolder", "FolderNotWritable", "NotAFile", "LinkLoop",
      "Stalled", "ReaderLeft", "TooLarge",     "Other",       "TooSlow",     "Moved"};
  const auto i = static_cast<size_t>(w);
  *os << (i < std::size(nomi) ? nomi[i] : "?");
}
} // namespace Platform

using Platform::BinaryWriter;
using Platform::FileReplacement;
using Platform::WriteFailure;

namespace {

using Orologio = std::chrono::steady_clock;

QByteArray Nome(const QString& f) { return QFile::encodeName(f); }

// A record more than the test's pipes hold (one page, 4,096 bytes).
const QByteArray Grande(60000, 'd');

// The descriptor, besides standard output, under which the saver holds the pipe.
constexpr int Numero = 57;

// What a save in another process answered.
struct Esito {
  bool riuscito = false;
  WriteFailure perche = WriteFailure::None;
  qint64 byte = 0, ms = 0; // the pipe's progress as the save left it
  qint64 durata = 0;       // milliseconds from the save's start to its answer
  char errore[512] = {};
};

// How the program at the other end of the pipe reads.
enum class Lettura {
  Tutto,   // everything, to the end
  Lascia,  // ten bytes, then it closes its end
  Ferma,   // nothing, holding its end open
  Lenta,   // a byte every 100 ms
  Nessuno, // nobody: the reading end closed before the save
};

struct Caso {
  const char* nome;
  Lettura lettura;
  bool riesce;
  WriteFailure perche;
};

// Saves Grande at `percorso` in a child process whose standard output and descriptor
// Numero are the writing end of a pipe, read here as `lettura` says; gives the child's
// answer and what was read.
Esito SalvaNelTubo(const QString& percorso, Lettura lettura, QByteArray& letto) {
  Esito e;
  int dati[2], risposta[2];
  if (::pipe2(dati, O_CLOEXEC) != 0 || ::pipe2(risposta, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return e;
  }
  EXPECT_EQ(::fcntl(dati[1], F_SETPIPE_SZ, 4096), 4096) << "a pipe of one page";
  if (lettura == Lettura::Nessuno) ::close(std::exchange(dati[0], -1));
  const QByteArray nome = Nome(percorso);
  const pid_t figlio = ::fork();
  if (figlio == 0) {
    ::close(risposta[0]);
    if (dati[0] >= 0) ::close(dati[0]);
    if (::dup2(dati[1], STDOUT_FILENO) < 0 || ::dup2(dati[1], Numero) < 0) ::_exit(2);
    ::close(dati[1]);
    Esito r;
    const auto inizio = Orologio::now();
    FileReplacement f(QFile::decodeName(nome));
    r.riuscito = f.Ok() && f.Write(Grande) && f.Commit();
    r.durata = std::chrono::duration_cast<std::chrono::milliseconds>(Orologio::now() - inizio).count();
    r.perche = f.Failure();
    r.byte = Platform::LastPipeProgress().bytes;
    r.ms = Platform::LastPipeProgress().ms;
    const QByteArray testo = f.ErrorString().toUtf8().left(sizeof r.errore - 1);
    std::memcpy(r.errore, testo.constData(), size_t(testo.size()));
    ::_exit(::write(risposta[1], &r, sizeof r) == sizeof r ? 0 : 3);
  }
  ::close(dati[1]);
  ::close(risposta[1]);
  if (figlio < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return e;
  }
  // The reader, until the saver answers (or the deadline passes).
  const auto scadenza = Orologio::now() + std::chrono::milliseconds(TestSupport::AttesaMs);
  auto prossimo = Orologio::now();
  bool risposto = false;
  while (!risposto && Orologio::now() < scadenza) {
    const bool legge =
        dati[0] >= 0 && lettura != Lettura::Ferma && (lettura != Lettura::Lenta || Orologio::now() >= prossimo);
    pollfd p[2] = {{risposta[0], POLLIN, 0}, {legge ? dati[0] : -1, POLLIN, 0}};
    if (::poll(p, 2, lettura == Lettura::Lenta ? 10 : 1000) < 0 && errno != EINTR) break;
    if (p[0].revents) {
      risposto = ::read(risposta[0], &e, sizeof e) == sizeof e;
      break;
    }
    if (p[1].revents & (POLLIN | POLLHUP)) {
      char b[65536];
      const size_t quanti = lettura == Lettura::Lenta    ? 1
                            : lettura == Lettura::Lascia ? size_t(10 - letto.size())
                                                         : sizeof b;
      const ssize_t n = ::read(dati[0], b, quanti);
      if (n > 0) letto.append(b, int(n));
      prossimo = Orologio::now() + std::chrono::milliseconds(100);
      if (lettura == Lettura::Lascia && letto.size() >= 10) ::close(std::exchange(dati[0], -1));
    }
  }
  EXPECT_TRUE(risposto) << "the save did not answer within " << TestSupport::AttesaMs << " ms";
  // What is still in the pipe, once the saver is gone (a reader of everything reads on).
  if (!risposto) ::kill(figlio, SIGKILL);
  int stato = 0;
  ::waitpid(figlio, &stato, 0);
  if (dati[0] >= 0 && lettura == Lettura::Tutto) {
    char b[65536];
    for (ssize_t n; (n = ::read(dati[0], b, sizeof b)) > 0;) letto.append(b, int(n));
  }
  if (dati[0] >= 0) ::close(dati[0]);
  ::close(risposta[0]);
  return e;
}

// The link each case saves through, standing for the saver's pipe.
struct Via {
  const char* nome;
  const char* bersaglio;
};

void PrintTo(const Via& v, std::ostream* os) { *os << v.nome; }

class Descrittori : public ::testing::TestWithParam<Via> {};

} // namespace

// Each reader of the pipe the link leads to: the save answers as it would for that pipe
// reached by its own name, within moments of the reader's leaving or of the wait for one
// that stopped or reads too slowly (how far that one got named); nothing is made beside
// the link, which stays a link.
TEST_P(Descrittori, ASaveThroughALinkToADescriptorWritesToItsPipe) {
  const Caso casi[] = {
      {"a reader of everything", Lettura::Tutto, true, WriteFailure::None},
      {"a reader that leaves after 10 bytes", Lettura::Lascia, false, WriteFailure::ReaderLeft},
      {"a reader that stops", Lettura::Ferma, false, WriteFailure::Stalled},
      {"a reader taking a byte every 100 ms", Lettura::Lenta, false, WriteFailure::TooSlow},
      {"nobody reading", Lettura::Nessuno, false, WriteFailure::NotAFile},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(GetParam().nome) + ", " + c.nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("porta125.zrv"));
    ASSERT_TRUE(QFile::link(QString::fromLatin1(GetParam().bersaglio), link));
    QByteArray letto;
    const Esito e = SalvaNelTubo(link, c.lettura, letto);
    EXPECT_EQ(e.riuscito, c.riesce) << e.errore;
    EXPECT_EQ(e.perche, c.perche) << e.errore;
    switch (c.lettura) {
    case Lettura::Tutto:
      EXPECT_EQ(letto, Grande) << "the reader got " << letto.size() << " bytes";
      break;
    case Lettura::Lascia:
      EXPECT_EQ(letto.size(), 10);
      EXPECT_LT(e.durata, 2000) << "failed when the reader left, not after a wait";
      break;
    case Lettura::Ferma:
      EXPECT_TRUE(letto.isEmpty());
      EXPECT_GE(e.durata, 1900);
      EXPECT_LT(e.durata, 6000);
      EXPECT_NE(std::strstr(e.errore, "stopped reading; it took 0 bytes"), nullptr) << e.errore;
      break;
    case Lettura::Lenta: {
      // It took the bytes read here, less those of them still on their way, in two
      // seconds and more of waiting; the words say as much.
      EXPECT_GE(e.ms, 1900);
      EXPECT_LT(e.ms, 6000);
      EXPECT_GE(e.byte, 10);
      EXPECT_LE(e.byte, letto.size());
      const QString detto = QString::fromUtf8(e.errore);
      EXPECT_TRUE(detto.contains(
          QStringLiteral(" %1 bytes in %2 s, too slow to wait for").arg(e.byte).arg(double(e.ms) / 1000.0, 0, 'f', 1)))
          << e.errore;
      break;
    }
    case Lettura::Nessuno:
      EXPECT_STREQ(e.errore, "a pipe that nobody reads");
      EXPECT_LT(e.durata, 1000) << "no wait on a pipe nobody reads";
      break;
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("porta125.zrv")})
        << "nothing made beside the link";
  }
}

INSTANTIATE_TEST_SUITE_P(Collegamenti, Descrittori,
                         ::testing::Values(Via{"/dev/stdout", "/dev/stdout"}, Via{"/dev/fd/N", "/dev/fd/57"},
                                           Via{"/proc/self/fd/N", "/proc/self/fd/57"}),
                         [](const auto& info) {
                           return std::string(info.param.nome) == "/dev/stdout" ? std::string("DevStdout")
                                  : std::string(info.param.nome) == "/dev/fd/N" ? std::string("DevFd")
                                                                                : std::string("ProcSelfFd");
                         });

// A link to /dev/tty saved by a process that has no terminal (a new session): refused at
// once naming the terminal the process lacks, never a pipe; nothing made beside it. A
// link to a descriptor that is not open is refused as such.
TEST(FileReplacementDescriptors, ALinkToATerminalOrAClosedDescriptorNamesIt) {
  struct Caso {
    const char* nome;
    const char* bersaglio;
    WriteFailure perche;
    const char* detto;
  };
  const Caso casi[] = {
      {"/dev/tty without a terminal", "/dev/tty", WriteFailure::NotAFile,
       "the terminal of a program that has none (no controlling terminal)"},
      {"/dev/fd/N, N not open", "/dev/fd/58", WriteFailure::Other, "no file is open under that descriptor"},
      {"/proc/self/fd/N, N not open", "/proc/self/fd/58", WriteFailure::Other, "no file is open under that descriptor"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("engine.zrv"));
    ASSERT_TRUE(QFile::link(QString::fromLatin1(c.bersaglio), link));
    int risposta[2];
    ASSERT_EQ(::pipe2(risposta, O_CLOEXEC), 0);
    const QByteArray nome = Nome(link);
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
      ::close(risposta[0]);
      ::close(58);
      if (::setsid() < 0) ::_exit(2);
      Esito r;
      const auto inizio = Orologio::now();
      BinaryWriter w;
      w.Bytes(Grande.constData(), size_t(Grande.size()));
      QString errore;
      r.riuscito = w.SaveTo(QFile::decodeName(nome), &errore, &r.perche);
      r.durata = std::chrono::duration_cast<std::chrono::milliseconds>(Orologio::now() - inizio).count();
      const QByteArray testo = errore.toUtf8().left(sizeof r.errore - 1);
      std::memcpy(r.errore, testo.constData(), size_t(testo.size()));
      ::_exit(::write(risposta[1], &r, sizeof r) == sizeof r ? 0 : 3);
    }
    ::close(risposta[1]);
    Esito e;
    pollfd p{risposta[0], POLLIN, 0};
    const bool risposto = ::poll(&p, 1, TestSupport::AttesaMs) == 1 && ::read(risposta[0], &e, sizeof e) == sizeof e;
    if (!risposto) ::kill(figlio, SIGKILL);
    ::waitpid(figlio, nullptr, 0);
    ::close(risposta[0]);
    ASSERT_TRUE(risposto) << "the save did not answer";
    EXPECT_FALSE(e.riuscito);
    EXPECT_EQ(e.perche, c.perche) << e.errore;
    EXPECT_EQ(QString::fromUtf8(e.errore), link + QStringLiteral(": ") + QString::fromLatin1(c.detto));
    EXPECT_LT(e.durata, 1000);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("engine.zrv")});
  }
}

namespace {
// What the hook puts at the name between the save's look-up and its open.
std::function<void(const QString&)> Scambio;
void Chiama(const QString& nome) { Scambio(nome); }
} // namespace

// Between the look-up of the pipe at the name and its opening, another pipe with its own
// reader, or a regular file, takes the name: the save still writes to the pipe it looked
// up, whose reader gets every byte; the file is neither written nor cut, and the other
// pipe's reader never sees a writer come and go.
TEST(FileReplacementDescriptors, WhatTakesTheNameBetweenTheLookUpAndTheOpenIsNotOpened) {
  for (const bool tubo : {true, false}) {
    SCOPED_TRACE(tubo ? "another pipe with a reader" : "a regular file");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nome = dir.filePath(QStringLiteral("engine.zrv")), spostato = dir.filePath(QStringLiteral("moved")),
                  altro = dir.filePath(QStringLiteral("other"));
    ASSERT_EQ(::mkfifo(Nome(nome).constData(), 0600), 0);
    const int lettore = ::open(Nome(nome).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lettore, 0);
    const QByteArray proprio("the bytes of the file now at the name, longer than the record written");
    int altroLettore = -1;
    if (tubo) {
      ASSERT_EQ(::mkfifo(Nome(altro).constData(), 0600), 0);
      altroLettore = ::open(Nome(altro).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(altroLettore, 0);
    } else {
      ASSERT_TRUE(TestSupport::ScriviFile(altro, proprio));
    }
    int chiamate = 0;
    Scambio = [&](const QString& bersaglio) {
      ++chiamate;
      EXPECT_EQ(::rename(Nome(bersaglio).constData(), Nome(spostato).constData()), 0);
      EXPECT_EQ(::rename(Nome(altro).constData(), Nome(bersaglio).constData()), 0);
    };
    FileReplacement::BetweenLookUpAndOpen = &Chiama;
    const QByteArray piccolo("the record");
    bool riuscito = false;
    QString errore;
    {
      FileReplacement r(nome);
      FileReplacement::BetweenLookUpAndOpen = nullptr;
      riuscito = r.Ok() && r.Write(piccolo) && r.Commit();
      errore = r.ErrorString();
    }
    EXPECT_EQ(chiamate, 1) << "the window was reached";
    EXPECT_TRUE(riuscito) << errore.toStdString();
    char b[256] = {};
    const ssize_t n = ::read(lettore, b, sizeof b);
    ::close(lettore);
    EXPECT_EQ(QByteArray(b, int(std::max<ssize_t>(n, 0))), piccolo) << "the pipe looked up took the bytes";
    if (tubo) {
      // A reader sees the end of a pipe (POLLHUP) only once a writer has come and gone.
      pollfd p{altroLettore, POLLIN, 0};
      EXPECT_EQ(::poll(&p, 1, 0), 0) << "the other pipe's reader saw a writer: revents " << p.revents;
      ::close(altroLettore);
    } else {
      EXPECT_EQ(TestSupport::Contenuto(nome), proprio) << "the file at the name is untouched";
    }
  }
}
