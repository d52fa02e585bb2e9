// What a save does where the user's path does not end at a regular file: a character
// device or a pipe that is read takes the bytes in place; a pipe nobody reads, a socket, a
// block device or a folder is refused, naming it; none of them is ever replaced by a file.
// A save killed on the way leaves its temporary file, which the next save of that file
// removes, and nothing that only looks like one. A file with other hard links is replaced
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

// A character device that throws bytes away, at the path: a node of its own (major 1,
// minor 3) where the process may make one; else a link to the machine's /dev/null, which
// a process that may not make a device node may not replace either. The path that ends at
// the device, which must stay one.
QString NullaIn(const QString& f) {
  if (::mknod(Nome(f).constData(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return f;
  EXPECT_EQ(::symlink("/dev/null", Nome(f).constData()), 0) << std::strerror(errno);
  return QStringLiteral("/dev/null");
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

bool Salva(const QString& f, QString* errore, WriteFailure* perche) {
  BinaryWriter w;
  w.Bytes(Nuovo.constData(), size_t(Nuovo.size()));
  return w.SaveTo(f, errore, perche);
}

} // namespace

// Each end a path may lead to, directly or through a link: what the save answers, and
// that the end is still what it was and nothing else was made in the folder.
TEST(FileReplacementEnds, OnlyARegularFileIsEverReplaced) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString d = dir.path();
  const QString nulla = NullaIn(d + "/null-device");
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
  };
  std::vector<Caso> casi = {
      {d + "/null-device", nulla, true, WriteFailure::None},
      {d + "/link-to-null", nulla, true, WriteFailure::None},
      {d + "/pipe", d + "/pipe", false, WriteFailure::NotAFile}, // nobody reads it
      {d + "/link-to-pipe", d + "/pipe", false, WriteFailure::NotAFile},
      {d + "/socket", d + "/socket", false, WriteFailure::NotAFile},
      {d + "/link-to-socket", d + "/socket", false, WriteFailure::NotAFile},
      {d + "/folder", d + "/folder", false, WriteFailure::NotAFile},
  };
  if (blocco) casi.push_back({d + "/block", d + "/block", false, WriteFailure::NotAFile});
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
      EXPECT_TRUE(errore.startsWith(c.percorso)) << "the path named: " << errore.toStdString();
    }
    EXPECT_EQ(Genere(c.fine), genere) << "never replaced";
    EXPECT_EQ(QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), prima)
        << "nothing made or left beside it";
  }
  // A writer that reads its file back asks for regular files only: a device is refused.
  FileReplacement r(d + "/link-to-null", FileReplacement::Ends::RegularOnly);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Failure(), WriteFailure::NotAFile);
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
  const QString collegamento = dir.filePath("engine.zrv.zvtmp-" + morto + "-00beef");
  ASSERT_TRUE(QFile::link(dir.filePath(restano[0]), collegamento));
  const QString cartella = dir.filePath("engine.zrv.zvtmp-" + morto + "-00cafe");
  ASSERT_TRUE(QDir().mkdir(cartella));

  ASSERT_TRUE(Salva(f, nullptr, nullptr));
  EXPECT_EQ(Contenuto(f), Nuovo);
  EXPECT_FALSE(QFile::exists(dir.filePath(lasciati[0]))) << "the killed save's temporary file is gone";
  for (const QString& n : restano) EXPECT_TRUE(QFile::exists(dir.filePath(n))) << n.toStdString();
  EXPECT_TRUE(QFileInfo(collegamento).isSymLink());
  EXPECT_TRUE(QFileInfo(cartella).isDir());
}
