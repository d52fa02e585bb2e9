// The file writer replaces the very file the user's path leads to, through every link,
// with the permissions, owner and group of the file it replaces from the temporary file's
// first byte; a file in a folder that may not be written is refused naming the folder.
// The cases work run by an ordinary user or by the administrator: what only the
// administrator may do (give a file another owner) is checked where the process may do it,
// and the folder the user may not write is tried in a child process without the
// administrator's power to override permissions.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

std::string Ottale(mode_t m) { return "0" + QString::number(m, 8).rightJustified(3, u'0').toStdString(); }

const QByteArray Vecchio("the old engine");
const QByteArray Nuovo("the new engine, longer than the old one");

bool Salva(const QString& path, WriteFailure* why = nullptr) {
  BinaryWriter w;
  w.Bytes(Nuovo.constData(), size_t(Nuovo.size()));
  return w.SaveTo(path, nullptr, why);
}

void Collega(const QString& link, const QString& to) {
  ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(link).constData()), 0)
      << link.toStdString() << " -> " << to.toStdString() << ": " << std::strerror(errno);
}

QString Destinazione(const QString& link) {
  char b[4096];
  const ssize_t n = ::readlink(QFile::encodeName(link).constData(), b, sizeof b);
  return n < 0 ? QString() : QFile::decodeName(QByteArray(b, n));
}

// Every name in the folder and below, links as links (no temporary file may remain).
QStringList Nomi(const QString& cartella) {
  QStringList l;
  std::function<void(const QString&)> giro = [&](const QString& sotto) {
    const QDir d(cartella + "/" + sotto);
    for (const QFileInfo& i : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
      const QString nome = sotto.isEmpty() ? i.fileName() : sotto + "/" + i.fileName();
      l << nome;
      if (i.isDir() && !i.isSymLink()) giro(nome);
    }
  };
  giro(QString());
  l.sort();
  return l;
}

// A file's permissions in octal, as they are written ("0640"); "none" when it is not there.
std::string Modo(const QString& f) {
  struct stat st {};
  if (::stat(QFile::encodeName(f).constData(), &st) != 0) return "none";
  return Ottale(st.st_mode & 07777);
}

} // namespace

// Links in chains, relative and absolute, across folders, left dangling, going round.
TEST(FileReplacement, ReplacesTheFileThePathLeadsToThroughEveryLink) {
  struct Caso {
    const char* nome;
    // Makes the links and files in the folder; the path saved is "a".
    std::function<void(const QString& d)> prepara;
    bool salvato;
    WriteFailure perche;
    const char* scritto; // the file that must hold the new bytes, relative to the folder
  };
  const std::vector<Caso> casi = {
      {"two links, absolute",
       [](const QString& d) {
         ASSERT_TRUE(TestSupport::ScriviFile(d + "/real", Vecchio));
         Collega(d + "/b", d + "/real");
         Collega(d + "/a", d + "/b");
       },
       true, WriteFailure::None, "real"},
      {"relative links across folders",
       [](const QString& d) {
         ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("sub")) && QDir(d).mkpath(QStringLiteral("other")));
         ASSERT_TRUE(TestSupport::ScriviFile(d + "/other/real", Vecchio));
         Collega(d + "/sub/b", QStringLiteral("../other/real"));
         Collega(d + "/a", QStringLiteral("sub/b"));
       },
       true, WriteFailure::None, "other/real"},
      {"a link through a linked folder",
       [](const QString& d) {
         ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("other")));
         ASSERT_TRUE(TestSupport::ScriviFile(d + "/other/real", Vecchio));
         Collega(d + "/via", QStringLiteral("other"));
         Collega(d + "/a", QStringLiteral("via/real"));
       },
       true, WriteFailure::None, "other/real"},
      {"a dangling link: its target is made",
       [](const QString& d) { Collega(d + "/a", QStringLiteral("new")); }, true, WriteFailure::None, "new"},
      {"a dangling chain into another folder",
       [](const QString& d) {
         ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("sub")));
         Collega(d + "/sub/b", QStringLiteral("new"));
         Collega(d + "/a", QStringLiteral("sub/b"));
       },
       true, WriteFailure::None, "sub/new"},
      {"a dangling link into a folder that is not there",
       [](const QString& d) { Collega(d + "/a", QStringLiteral("missing/new")); }, false, WriteFailure::NoFolder,
       nullptr},
      {"two links going round",
       [](const QString& d) {
         Collega(d + "/a", QStringLiteral("b"));
         Collega(d + "/b", QStringLiteral("a"));
       },
       false, WriteFailure::LinkLoop, nullptr},
      {"a link to itself", [](const QString& d) { Collega(d + "/a", QStringLiteral("a")); }, false,
       WriteFailure::LinkLoop, nullptr},
      {"a folder of the path going round",
       [](const QString& d) {
         Collega(d + "/via", QStringLiteral("via2"));
         Collega(d + "/via2", QStringLiteral("via"));
         Collega(d + "/a", QStringLiteral("via/new"));
       },
       false, WriteFailure::LinkLoop, nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString d = dir.path();
    c.prepara(d);
    // The links as they were, and every other name.
    QStringList prima = Nomi(d);
    std::vector<std::pair<QString, QString>> collegamenti;
    for (const QString& n : prima)
      if (QFileInfo(d + "/" + n).isSymLink()) collegamenti.emplace_back(n, Destinazione(d + "/" + n));
    WriteFailure why = WriteFailure::Other;
    EXPECT_EQ(Salva(d + "/a", &why), c.salvato);
    EXPECT_EQ(why, c.perche);
    for (const auto& [n, to] : collegamenti) {
      EXPECT_TRUE(QFileInfo(d + "/" + n).isSymLink()) << n.toStdString() << " stays a link";
      EXPECT_EQ(Destinazione(d + "/" + n).toStdString(), to.toStdString()) << n.toStdString();
    }
    if (c.scritto) {
      const QString scritto = d + "/" + c.scritto;
      EXPECT_FALSE(QFileInfo(scritto).isSymLink());
      EXPECT_EQ(Contenuto(scritto), Nuovo) << c.scritto;
      EXPECT_EQ(Contenuto(d + "/a"), Nuovo) << "read through the user's path";
      if (!prima.contains(QString::fromLatin1(c.scritto))) prima << QString::fromLatin1(c.scritto);
      prima.sort();
    }
    EXPECT_EQ(Nomi(d), prima) << "nothing else made, nothing left behind";
  }
}

// The temporary file has the mode of the file it replaces before a byte is in it: nobody
// the old file kept out may read the new one while it is written. A new file takes what
// the umask gives.
TEST(FileReplacement, TheTemporaryFileHasTheTargetsModeFromItsFirstByte) {
  struct Caso {
    mode_t vecchio; // 0 for no file there
    mode_t umask;
    mode_t atteso;
  };
  const Caso casi[] = {
      {0600, 022, 0600}, {0640, 022, 0640}, {0604, 022, 0604}, {0755, 022, 0755}, {0666, 022, 0666},
      {0640, 077, 0640}, {0, 022, 0644},    {0, 077, 0600},    {0, 002, 0664},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << std::oct << "mode 0" << c.vecchio << ", umask 0" << c.umask);
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("engine.zrv"));
    if (c.vecchio) {
      ASSERT_TRUE(TestSupport::ScriviFile(f, Vecchio));
      ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), c.vecchio), 0);
    }
    const mode_t umaskPrima = ::umask(c.umask);
    {
      FileReplacement r(f);
      ASSERT_TRUE(r.Ok()) << r.ErrorString().toStdString();
      EXPECT_EQ(Modo(r.TemporaryPath()), Ottale(c.atteso)) << "the empty temporary file";
      ASSERT_TRUE(r.Write(Nuovo));
      EXPECT_EQ(Modo(r.TemporaryPath()), Ottale(c.atteso)) << "written";
      ASSERT_TRUE(r.Commit());
    }
    ::umask(umaskPrima);
    EXPECT_EQ(Modo(f), Ottale(c.atteso));
    EXPECT_EQ(Contenuto(f), Nuovo);
  }
}

// The owner and group stay: the administrator gives a file of another user back to that
// user; an ordinary user keeps each group of its own that the file has.
TEST(FileReplacement, KeepsOwnerAndGroupWhereTheProcessMaySetThem) {
  struct Proprietario {
    uid_t uid;
    gid_t gid;
  };
  std::vector<Proprietario> casi = {{::geteuid(), ::getegid()}};
  if (::geteuid() == 0) {
    casi.push_back({12345, 23456});
    casi.push_back({0, 23456});
    casi.push_back({12345, 0});
  } else {
    std::vector<gid_t> gruppi(size_t(std::max(0, ::getgroups(0, nullptr))));
    gruppi.resize(size_t(std::max(0, ::getgroups(int(gruppi.size()), gruppi.data()))));
    for (gid_t g : gruppi) casi.push_back({::geteuid(), g});
  }
  for (const Proprietario& p : casi) {
    SCOPED_TRACE(testing::Message() << "owner " << p.uid << ", group " << p.gid);
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("engine.zrv"));
    ASSERT_TRUE(TestSupport::ScriviFile(f, Vecchio));
    const QByteArray nome = QFile::encodeName(f);
    ASSERT_EQ(::chmod(nome.constData(), 0660), 0);
    ASSERT_EQ(::chown(nome.constData(), p.uid, p.gid), 0) << std::strerror(errno);
    ASSERT_TRUE(Salva(f));
    struct stat st {};
    ASSERT_EQ(::stat(nome.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, p.uid);
    EXPECT_EQ(st.st_gid, p.gid);
    EXPECT_EQ(Modo(f), "0660");
    EXPECT_EQ(Contenuto(f), Nuovo);
  }
}

namespace {

// Runs f in a child process without the power to override permissions or give files
// away (the administrator's: as an ordinary user there is none to drop); the child's exit
// status.
int SenzaScavalcarePermessi(const std::function<int()>& f) {
  const pid_t figlio = ::fork();
  if (figlio == 0) {
    __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct dati[2]{};
    if (::syscall(SYS_capget, &testa, dati) != 0) ::_exit(90);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN}) {
      dati[cap / 32].effective &= ~(1u << (cap % 32));
      dati[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    if (::syscall(SYS_capset, &testa, dati) != 0) ::_exit(91);
    int esito = 98;
    try {
      esito = f();
    } catch (...) {
    }
    ::_exit(esito);
  }
  int stato = 0;
  if (figlio < 0 || ::waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato)) return 99;
  return WEXITSTATUS(stato);
}

} // namespace

// A file the user may write in a folder the user may not: not written in place (a failure
// half way would leave neither the old bytes nor the new), refused naming the folder as
// the cause; a new file there is refused for want of permission. A folder the user may
// write takes either.
TEST(FileReplacement, AFolderThatMayNotBeWrittenIsNamedAsTheCause) {
  struct Caso {
    const char* nome;
    mode_t cartella;
    bool esiste;
    WriteFailure perche;
  };
  const Caso casi[] = {
      {"a file in a read-only folder", 0555, true, WriteFailure::FolderNotWritable},
      {"a new file in a read-only folder", 0555, false, WriteFailure::NoPermission},
      {"a file in a folder that may be written", 0755, true, WriteFailure::None},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString cartella = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(cartella));
    const QString f = cartella + QStringLiteral("/engine.zrv");
    if (c.esiste) {
      ASSERT_TRUE(TestSupport::ScriviFile(f, Vecchio));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), c.cartella), 0);
    const QStringList prima = Nomi(cartella);
    // 1: the save's result, 2: its reason, differ from the case's.
    const int esito = SenzaScavalcarePermessi([&] {
      WriteFailure why = WriteFailure::Other;
      const bool ok = Salva(f, &why);
      if (ok != (c.perche == WriteFailure::None)) return 1;
      return why == c.perche ? 0 : 2;
    });
    ::chmod(QFile::encodeName(cartella).constData(), 0755);
    EXPECT_EQ(esito, 0) << "1: saved or refused against the case, 2: another reason, 9x: no child or it threw";
    if (c.perche != WriteFailure::None) {
      EXPECT_EQ(Nomi(cartella), prima) << "nothing made";
      if (c.esiste) {
        EXPECT_EQ(Contenuto(f), Vecchio);
      }
    } else {
      EXPECT_EQ(Contenuto(f), Nuovo);
    }
  }
}

// A file of another owner that the process may write through its group: the process
// cannot give the new file back to that owner, so the file becomes the process's, which
// may then read and write it; the group keeps its permissions and nobody else gets more.
// Only the administrator can make such a file here: the ordinary user tries a file of its
// own, which it keeps as it was.
TEST(FileReplacement, AFileThatCannotBeGivenBackIsTheWritersToReadAndWrite) {
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("engine.zrv"));
  ASSERT_TRUE(TestSupport::ScriviFile(f, Vecchio));
  const QByteArray nome = QFile::encodeName(f);
  const bool amministratore = ::geteuid() == 0;
  const uid_t altro = amministratore ? 12345 : ::geteuid();
  ASSERT_EQ(::chown(nome.constData(), altro, ::getegid()), 0);
  ASSERT_EQ(::chmod(nome.constData(), amministratore ? 0064 : 0664), 0);
  // 1: not saved, 2: unreadable by the process afterwards.
  const int esito = SenzaScavalcarePermessi([&] {
    if (!Salva(f)) return 1;
    return Contenuto(f) == Nuovo ? 0 : 2;
  });
  EXPECT_EQ(esito, 0) << "1: not saved, 2: not readable by the process that wrote it, 9x: no child or it threw";
  struct stat st {};
  ASSERT_EQ(::stat(nome.constData(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid()) << "the process's";
  EXPECT_EQ(st.st_gid, ::getegid());
  EXPECT_EQ(Modo(f), "0664");
}
