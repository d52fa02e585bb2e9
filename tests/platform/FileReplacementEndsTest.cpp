// What a save does where the user's path does not end at a regular file: a character
// device or a pipe that is read takes the bytes in place; a pipe nobody reads, a socket, a
// block device or a folder is refused, naming it; none of them is ever replaced by a file.
// A pipe whose reader leaves early or stalls fails the save with that cause, and ends no
// process. A save killed on the way leaves its temporary file, which the next save of that
// file removes, and nothing that only looks like one or is another user's. A file with other hard links is replaced
// under the name written: the other names keep the old content.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "platform/Signals.h"

using Platform::BinaryWriter;
using Platform::FileReplacement;
using Platform::WriteFailure;
using TestSupport::Contenuto;

namespace {

const QByteArray Nuovo("the new settings, written where the path leads");

QByteArray Nome(const QString& f) { return QFile::encodeName(f); }

// What stands at the path: its kind and, for a device, its numbers.
std::string Genere(const QString& f) {
  struct stat st {};
  if (::lstat(Nome(f).constData(), &st) != 0) return "nothing";
  if (S_ISREG(st.st_mode)) return "file";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISLNK(st.st_mode)) return "link";
  const std::string numeri = std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
  if (S_ISCHR(st.st_mode)) return "character device " + numeri;
  if (S_ISBLK(st.st_mode)) return "block device " + numeri;
  return "other";
}

// A socket bound at the path (through the folder's descriptor, so a long path fits the
// address); the descriptor, which the caller closes.
int SocketIn(const QString& cartella, const QString& nome) {
  const int dir = ::open(Nome(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_GE(dir, 0);
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const QByteArray p = "/proc/self/fd/" + QByteArray::number(dir) + "/" + Nome(nome);
  std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
  EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
  ::close(dir);
  return s;
}

// Saves `byte` (the new settings unless said) at f.
bool Salva(const QString& f, QString* errore, WriteFailure* perche, const QByteArray& byte = Nuovo) {
  BinaryWriter w;
  w.Bytes(byte.constData(), size_t(byte.size()));
  return w.SaveTo(f, errore, perche);
}

} // namespace

// Each end a path may lead to, directly or through a link: what the save answers, and
// that the end is still what it was and nothing else was made in the folder.
TEST(FileReplacementEnds, OnlyARegularFileIsEverReplaced) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString d = dir.path();
  const QString nulla = TestSupport::DispositivoNullo(d + "/null-device");
  ASSERT_EQ(::mkfifo(Nome(d + "/pipe").constData(), 0600), 0);
  const int socket = SocketIn(d, QStringLiteral("socket"));
  ASSERT_TRUE(QDir().mkdir(d + "/folder"));
  ASSERT_TRUE(QFile::link(d + "/null-device", d + "/link-to-null"));
  ASSERT_TRUE(QFile::link(d + "/pipe", d + "/link-to-pipe"));
  ASSERT_TRUE(QFile::link(d + "/socket", d + "/link-to-socket"));
  const bool blocco = ::mknod(Nome(d + "/block").constData(), S_IFBLK | 0600, ::makedev(7, 200)) == 0;
  if (!blocco) RecordProperty("block device", std::string("not made: ") + std::strerror(errno));

  struct Caso {
    QString percorso; // what the save is given
    QString fine;     // what it leads to
    bool riesce;
    WriteFailure perche;
    QString parole; // the writer's words for what it found there
  };
  const QString tubo = QStringLiteral("a pipe that nobody reads"), presa = QStringLiteral("a socket");
  std::vector<Caso> casi = {
      {d + "/null-device", nulla, true, WriteFailure::None, {}},
      {d + "/link-to-null", nulla, true, WriteFailure::None, {}},
      {d + "/pipe", d + "/pipe", false, WriteFailure::NotAFile, tubo}, // nobody reads it
      {d + "/link-to-pipe", d + "/pipe", false, WriteFailure::NotAFile, tubo},
      {d + "/socket", d + "/socket", false, WriteFailure::NotAFile, presa},
      {d + "/link-to-socket", d + "/socket", false, WriteFailure::NotAFile, presa},
      {d + "/folder", d + "/folder", false, WriteFailure::NotAFile, QString::fromLocal8Bit(std::strerror(EISDIR))},
  };
  if (blocco)
    casi.push_back({d + "/block", d + "/block", false, WriteFailure::NotAFile, QStringLiteral("a block device")});
  QStringList prima = QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.percorso.toStdString());
    const std::string genere = Genere(c.fine);
    QString errore;
    WriteFailure perche = WriteFailure::Other;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(Salva(c.percorso, &errore, &perche), c.riesce) << errore.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(1)) << "no wait on a pipe";
    if (!c.riesce) {
      EXPECT_EQ(perche, c.perche);
      EXPECT_EQ(errore, c.percorso + QStringLiteral(": ") + c.parole) << "the path named, and what stands there";
    }
    EXPECT_EQ(Genere(c.fine), genere) << "never replaced";
    EXPECT_EQ(QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), prima)
        << "nothing made or left beside it";
  }
  // A writer that reads its file back asks for regular files only: a device is refused.
  FileReplacement r(d + "/link-to-null", FileReplacement::Ends::RegularOnly);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Failure(), WriteFailure::NotAFile);
  EXPECT_EQ(r.ErrorString(), QStringLiteral("a character device"));
  EXPECT_EQ(Genere(nulla), "character device 1,3");
  ::close(socket);
}

// A pipe with a reader takes the bytes as a device does, in place; the pipe stays.
TEST(FileReplacementEnds, APipeThatIsReadTakesTheBytes) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(Nome(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(pipe, dir.filePath(QStringLiteral("link"))));
  const int lettore = ::open(Nome(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(lettore, 0);
  QString errore;
  EXPECT_TRUE(Salva(dir.filePath(QStringLiteral("link")), &errore, nullptr)) << errore.toStdString();
  char b[256] = {};
  const ssize_t n = ::read(lettore, b, sizeof b);
  EXPECT_EQ(QByteArray(b, int(std::max<ssize_t>(n, 0))), Nuovo);
  ::close(lettore);
  EXPECT_EQ(Genere(pipe), "pipe");
}

// A file with another hard link: the name written holds the new content, the other name
// the old, each a file of its own from then on.
TEST(FileReplacementEnds, OtherHardLinksKeepTheOldContent) {
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("engine.zrv")), altro = dir.filePath(QStringLiteral("copy.zrv"));
  ASSERT_TRUE(TestSupport::ScriviFile(f, "old"));
  ASSERT_EQ(::link(Nome(f).constData(), Nome(altro).constData()), 0);
  ASSERT_TRUE(Salva(f, nullptr, nullptr));
  EXPECT_EQ(Contenuto(f), Nuovo);
  EXPECT_EQ(Contenuto(altro), QByteArray("old"));
  struct stat st {};
  ASSERT_EQ(::stat(Nome(altro).constData(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}

// A save killed after it wrote its temporary file leaves it; the next save of the same
// file removes it, and leaves every other name: a temporary of a process still running,
// of another file, a name one digit short, a link and a folder named as a dead process's.
TEST(FileReplacementEnds, TheNextSaveRemovesWhatAKilledSaveLeft) {
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("engine.zrv"));
  ASSERT_TRUE(TestSupport::ScriviFile(f, "old"));
  const pid_t figlio = ::fork();
  ASSERT_GE(figlio, 0);
  if (figlio == 0) {
    FileReplacement r(f);
    if (r.Ok() && r.Write(Nuovo)) ::raise(SIGKILL);
    ::_exit(1);
  }
  int stato = 0;
  ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
  ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) << "the save was killed after its write";
  EXPECT_EQ(Contenuto(f), QByteArray("old")) << "the target whole";
  const QStringList lasciati = QDir(dir.path()).entryList({QStringLiteral("engine.zrv.*")}, QDir::Files);
  ASSERT_EQ(lasciati.size(), 1) << lasciati.join(u' ').toStdString();
  const QString morto = QString::number(figlio).rightJustified(10, u'0');
  EXPECT_TRUE(lasciati[0].startsWith("engine.zrv.zvtmp-" + morto + "-")) << lasciati[0].toStdString();

  const QString vivo = QString::number(::getppid()).rightJustified(10, u'0');
  const QStringList restano = {
      "engine.zrv.zvtmp-" + vivo + "-00abcd",             // a process still running
      "other.zrv.zvtmp-" + morto + "-00abcd",             // another file's
      "engine.zrv.zvtmp-" + morto.mid(1) + "-00abcd",     // one digit short
      "engine.zrv.zvtmp-" + morto + "-00abcd.bak",        // more after it
      "engine.zrv.zvtmp-" + morto + "-00ABCD",            // not as the writer names it
  };
  for (const QString& n : restano) ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath(n), "keep"));
  // Another user's, named as a dead process's: where this process may give a file away.
  const QString altrui = dir.filePath("engine.zrv.zvtmp-" + morto + "-00f00d");
  ASSERT_TRUE(TestSupport::ScriviFile(altrui, "theirs"));
  const bool dato = ::chown(Nome(altrui).constData(), ::geteuid() + 1000, ::getegid()) == 0;
  if (!dato) {
    RecordProperty("another user's temporary", std::string("not made: ") + std::strerror(errno));
    QFile::remove(altrui);
  }
  const QString collegamento = dir.filePath("engine.zrv.zvtmp-" + morto + "-00beef");
  ASSERT_TRUE(QFile::link(dir.filePath(restano[0]), collegamento));
  const QString cartella = dir.filePath("engine.zrv.zvtmp-" + morto + "-00cafe");
  ASSERT_TRUE(QDir().mkdir(cartella));

  ASSERT_TRUE(Salva(f, nullptr, nullptr));
  EXPECT_EQ(Contenuto(f), Nuovo);
  EXPECT_FALSE(QFile::exists(dir.filePath(lasciati[0]))) << "the killed save's temporary file is gone";
  for (const QString& n : restano) EXPECT_TRUE(QFile::exists(dir.filePath(n))) << n.toStdString();
  if (dato) {
    EXPECT_EQ(Contenuto(altrui), QByteArray("theirs")) << "another user's temporary stays";
  }
  EXPECT_TRUE(QFileInfo(collegamento).isSymLink());
  EXPECT_TRUE(QFileInfo(cartella).isDir());
}

namespace {
// A record more than a pipe's page (4,096 bytes) holds.
const QByteArray Grande(60000, 'r');
} // namespace

// A record larger than the pipe holds, saved through a link into a pipe whose reader takes
// a few bytes and leaves, or whose reader stops reading: the save fails, naming the path
// and the cause, within moments of the reader's leaving or of the wait for a stalled one;
// the pipe stays a pipe and nothing is made beside it.
TEST(FileReplacementEnds, APipeWhoseReaderLeavesOrStallsFailsTheSaveNamingIt) {
  struct Caso {
    const char* nome;
    int leggi; // the bytes the reader takes before it leaves; -1: it stalls
    WriteFailure perche;
  };
  const Caso casi[] = {
      {"a reader that leaves after 10 bytes", 10, WriteFailure::ReaderLeft},
      {"a reader that stalls", -1, WriteFailure::Stalled},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe")), link = dir.filePath(QStringLiteral("engine.zrv"));
    ASSERT_EQ(::mkfifo(Nome(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, link));
    TestSupport::LettoreTubo lettore(pipe, c.leggi);
    ASSERT_TRUE(lettore.Pronto());
    const QStringList prima = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QString errore;
    WriteFailure perche = WriteFailure::None;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_FALSE(Salva(link, &errore, &perche, Grande));
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(10));
    EXPECT_EQ(perche, c.perche) << errore.toStdString();
    EXPECT_TRUE(errore.startsWith(link)) << "the path named: " << errore.toStdString();
    if (c.leggi >= 0) {
      EXPECT_TRUE(lettore.Lasciato()) << "the reader took its bytes and left";
    }
    EXPECT_EQ(Genere(pipe), "pipe");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), prima);
  }
}

// A process that starts with SIGPIPE at its default action, as from a shell, and sets
// itself up as the program does: a save into a pipe whose reader leaves early fails and
// returns; the same process without that set-up is ended by the signal (what the program
// did before it had it).
TEST(FileReplacementEnds, AReaderThatLeavesEndsNoProcessSetUpAsTheProgramIs) {
  for (const bool impostato : {true, false}) {
    SCOPED_TRACE(impostato ? "the program's set-up" : "no set-up");
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(Nome(pipe).constData(), 0600), 0);
    TestSupport::LettoreTubo lettore(pipe, 10);
    ASSERT_TRUE(lettore.Pronto());
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
      std::signal(SIGPIPE, SIG_DFL);
      if (impostato) Platform::InstallSignalHandling();
      WriteFailure perche = WriteFailure::None;
      const bool riuscito = Salva(pipe, nullptr, &perche, Grande);
      ::_exit(riuscito ? 1 : perche == WriteFailure::ReaderLeft ? 0 : 2);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    if (impostato) {
      ASSERT_FALSE(WIFSIGNALED(stato)) << "ended by signal " << WTERMSIG(stato);
      EXPECT_EQ(WEXITSTATUS(stato), 0) << "1 = reported success, 2 = another cause";
    } else {
      EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGPIPE) << "the fault this set-up keeps away";
    }
  }
}

// The save writes to the very pipe it checked: a regular file put at the name between the
// check and the write is neither written nor cut, and the pipe's reader gets the bytes.
TEST(FileReplacementEnds, AFilePutAtTheNameAfterTheCheckIsNotWrittenInPlace) {
  QTemporaryDir dir;
  const QString nome = dir.filePath(QStringLiteral("engine.zrv")), spostato = dir.filePath(QStringLiteral("moved"));
  ASSERT_EQ(::mkfifo(Nome(nome).constData(), 0600), 0);
  const int lettore = ::open(Nome(nome).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(lettore, 0);
  FileReplacement r(nome);
  ASSERT_TRUE(r.Ok()) << r.ErrorString().toStdString();
  // The pipe moves aside; a file with its own bytes takes the name.
  ASSERT_EQ(::rename(Nome(nome).constData(), Nome(spostato).constData()), 0);
  const QByteArray proprio("the bytes of the file now at the name, longer than the record written");
  ASSERT_TRUE(TestSupport::ScriviFile(nome, proprio));
  EXPECT_TRUE(r.Write(Nuovo));
  EXPECT_TRUE(r.Commit());
  char b[256] = {};
  const ssize_t n = ::read(lettore, b, sizeof b);
  ::close(lettore);
  EXPECT_EQ(QByteArray(b, int(std::max<ssize_t>(n, 0))), Nuovo) << "the pipe checked took the bytes";
  EXPECT_EQ(Contenuto(nome), proprio) << "the file at the name is untouched";
  EXPECT_EQ(Genere(spostato), "pipe");
}
