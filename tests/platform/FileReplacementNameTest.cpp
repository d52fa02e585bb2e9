// A save replaces the regular file its name stood for when the save looked it up, and that
// file alone. One that another program moves away, removes or puts another file in the
// place of as the save begins is not written, nothing is made at the name, the files keep
// their bytes, and the failure says what stands at the name now; a file of another device
// with the same inode number is another file. A deleted file still held open, reached
// through a link to its descriptor, has no name to be replaced under and is refused saying
// so; while a folder names it, it is replaced under that name, however long its path.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/BinaryIO.h"

using Platform::FileReplacement;
using Platform::WriteFailure;

namespace {

QByteArray Nome(const QString& f) { return QFile::encodeName(f); }

const QByteArray Vecchio("the engine as it was saved before"), Nuovo("the engine as it is now");

// What the hooks do at the test's moments (the writer takes plain functions).
std::function<void(const QString&)> DopoRicerca;
std::function<void(struct stat&)> DiNuovo;
void ChiamaDopoRicerca(const QString& nome) { DopoRicerca(nome); }
void ChiamaDiNuovo(struct stat& st) { DiNuovo(st); }

// Both hooks set while it lives, cleared when it goes (the next test finds none).
struct Ganci {
  Ganci() {
    FileReplacement::BetweenLookUpAndOpen = &ChiamaDopoRicerca;
    FileReplacement::NameLookedUpAgain = &ChiamaDiNuovo;
  }
  ~Ganci() {
    FileReplacement::BetweenLookUpAndOpen = nullptr;
    FileReplacement::NameLookedUpAgain = nullptr;
    DopoRicerca = nullptr;
    DiNuovo = nullptr;
  }
};

QStringList Voci(const QString& cartella) {
  return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

struct Esito {
  bool riuscito = false;
  WriteFailure perche = WriteFailure::None;
  std::string parole;
};

Esito Salva(const QString& percorso) {
  Platform::BinaryWriter w;
  w.Bytes(Nuovo.constData(), size_t(Nuovo.size()));
  Platform::WriteRefusal r;
  Esito e;
  e.riuscito = w.SaveTo(percorso, r);
  e.perche = r.why;
  e.parole = r.words.toStdString();
  return e;
}

} // namespace

// What another program does to the file at the name between the save's look-up and its
// check that the name still stands for it: the save fails as Moved, saying what stands at
// the name, and every file keeps its bytes; nothing else is made in the folder.
TEST(FileReplacementName, AFileMovedOrReplacedAsTheSaveBeginsIsNotWritten) {
  struct Caso {
    const char* nome;
    std::function<void(const QString& nome, const QString& cartella)> dopoRicerca;
    std::function<void(struct stat&)> diNuovo;
    const char* parole;
    QStringList voci;             // the folder's entries after the save
    QList<QByteArray> contenuti;  // their bytes
  };
  const QString altro = QStringLiteral("another file put at the name");
  const Caso casi[] = {
      {"moved away",
       [](const QString& n, const QString& c) { ASSERT_EQ(::rename(Nome(n).constData(), Nome(c + "/moved.zrv").constData()), 0); },
       nullptr,
       "nothing stands at the name now",
       {QStringLiteral("moved.zrv")},
       {Vecchio}},
      {"removed", [](const QString& n, const QString&) { ASSERT_EQ(::unlink(Nome(n).constData()), 0); }, nullptr,
       "nothing stands at the name now", {}, {}},
      {"moved away and another file put at the name",
       [&altro](const QString& n, const QString& c) {
         ASSERT_EQ(::rename(Nome(n).constData(), Nome(c + "/moved.zrv").constData()), 0);
         ASSERT_TRUE(TestSupport::ScriviFile(n, altro.toUtf8()));
       },
       nullptr,
       "another file stands at the name now",
       {QStringLiteral("engine.zrv"), QStringLiteral("moved.zrv")},
       {altro.toUtf8(), Vecchio}},
      // The same inode number on another device (a file system mounted over the folder):
      // another file, though the number matches.
      {"the same inode on another device", nullptr, [](struct stat& st) { st.st_dev += 1; },
       "another file stands at the name now", {QStringLiteral("engine.zrv")}, {Vecchio}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nome = dir.filePath(QStringLiteral("engine.zrv"));
    ASSERT_TRUE(TestSupport::ScriviFile(nome, Vecchio));
    Esito e;
    int chiamate = 0;
    {
      Ganci ganci;
      DopoRicerca = [&](const QString& bersaglio) {
        ++chiamate;
        EXPECT_EQ(bersaglio, nome);
        if (c.dopoRicerca) c.dopoRicerca(bersaglio, dir.path());
      };
      DiNuovo = [&](struct stat& st) {
        if (c.diNuovo) c.diNuovo(st);
      };
      e = Salva(nome);
    }
    EXPECT_EQ(chiamate, 1) << "the moment after the look-up was reached";
    EXPECT_FALSE(e.riuscito);
    EXPECT_EQ(e.perche, WriteFailure::Moved) << e.parole;
    EXPECT_EQ(e.parole, c.parole);
    ASSERT_EQ(Voci(dir.path()), c.voci) << "nothing made beside them";
    for (qsizetype k = 0; k < c.voci.size(); ++k)
      EXPECT_EQ(TestSupport::Contenuto(dir.filePath(c.voci[k])), c.contenuti[k]) << c.voci[k].toStdString();
  }
}

// A file a program holds open, saved through a link to that descriptor (/proc/self/fd/N,
// /dev/fd/N), in a folder whose path is longer than the 64 bytes the kernel says such a
// link holds. While a folder names the file, it is replaced under that name: the new bytes
// are there, the descriptor keeps the old file. Once deleted, no folder names it, so there
// is no name to replace it under: refused saying so, at once, the file held open keeping
// its bytes. Nothing is made beside the link, which stays a link.
TEST(FileReplacementName, AFileHeldOpenIsReplacedUnderItsNameOrRefusedOnceDeleted) {
  for (const char* via : {"/proc/self/fd/", "/dev/fd/"})
    for (const bool cancellato : {false, true}) {
      SCOPED_TRACE(std::string(via) + (cancellato ? ", deleted" : ", named"));
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString lunga = dir.filePath(QStringLiteral("a folder whose path is longer than sixty-four bytes"));
      ASSERT_TRUE(QDir().mkdir(lunga));
      const QString tenutoNome = lunga + QStringLiteral("/held.zrv");
      ASSERT_GT(Nome(tenutoNome).size(), 64);
      ASSERT_TRUE(TestSupport::ScriviFile(tenutoNome, Vecchio));
      const int tenuto = ::open(Nome(tenutoNome).constData(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(tenuto, 0) << std::strerror(errno);
      if (cancellato) {
        ASSERT_EQ(::unlink(Nome(tenutoNome).constData()), 0);
      }
      const QString link = dir.filePath(QStringLiteral("engine.zrv"));
      ASSERT_TRUE(QFile::link(QString::fromLatin1(via) + QString::number(tenuto), link));
      const Esito e = Salva(link);
      char b[256] = {};
      const ssize_t n = ::pread(tenuto, b, sizeof b, 0);
      ::close(tenuto);
      EXPECT_EQ(QByteArray(b, int(std::max<ssize_t>(n, 0))), Vecchio) << "the file held open keeps its bytes";
      if (cancellato) {
        EXPECT_FALSE(e.riuscito);
        EXPECT_EQ(e.perche, WriteFailure::Other) << e.parole;
        EXPECT_EQ(e.parole, "a file that no folder names (held open by a program), which cannot be replaced");
        EXPECT_TRUE(Voci(lunga).isEmpty()) << "nothing made in its folder";
      } else {
        EXPECT_TRUE(e.riuscito) << e.parole;
        EXPECT_EQ(TestSupport::Contenuto(tenutoNome), Nuovo) << "replaced under its name";
        EXPECT_EQ(Voci(lunga), QStringList{QStringLiteral("held.zrv")});
      }
      EXPECT_TRUE(QFileInfo(link).isSymLink());
      EXPECT_EQ(Voci(dir.path()), (QStringList{QStringLiteral("a folder whose path is longer than sixty-four bytes"),
                                               QStringLiteral("engine.zrv")}))
          << "nothing made beside the link";
    }
}
