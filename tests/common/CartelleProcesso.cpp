#include "CartelleProcesso.h"

#include "platform/Path.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif
#include <unistd.h>


namespace TestSupport {

namespace {

// The private folders of the test processes running beside this one.
const QString PrefissoProcesso = QStringLiteral("zarvel-test-");

// A mount namespace of the process's own, where it may have one (as root): a device a test
// mounts (a full disk) goes with the process, even one that crashes or is killed before it
// unmounts. Nothing is mounted over the machine's folders: the process sees the files every
// other process sees, the clone and its build wherever they lie.
void SpazioMontaggiProprio() {
#ifdef __linux__
  if (unshare(CLONE_NEWNS) == 0) (void)mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
#endif
}

void Imposta(const char* variabile, const QString& valore) {
  setenv(variabile, QFile::encodeName(valore).constData(), 1);
}

} // namespace

QStringList Vigilanza::Elenco(const CartellaVigilata& c) const {
  QStringList nomi;
  const QDir::Filters filtri = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  const QDir base(c.percorso);
  if (c.tutta) {
    QDirIterator it(c.percorso, filtri, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      const QFileInfo f = it.fileInfo();
      const QString nome = base.relativeFilePath(f.filePath());
      nomi << (f.isDir() && !f.isSymLink() ? nome + u'/' : nome);
    }
  } else {
    for (const QFileInfo& f : base.entryInfoList(filtri)) {
      if (c.condivisa && f.fileName().startsWith(PrefissoProcesso)) continue;
      nomi << (f.isDir() && !f.isSymLink() ? f.fileName() + u'/' : f.fileName());
    }
  }
  nomi.sort();
  return nomi;
}

namespace {

// The entries of `cartella` (names as Elenco gives them, a folder's ending in '/') that a
// process other than this one holds open or works in: that process's own, as a compiler's
// temporary file is while it runs. Seen through /proc, for the processes this one may look
// into (all, as root; its user's own, as another user, whose files the owner check tells).
QSet<QString> AperteDaAltri(const QString& cartella) {
  QSet<QString> aperte;
  const QString base = QDir(cartella).absolutePath() + u'/';
  const QString io = QString::number(QCoreApplication::applicationPid());
  const QStringList processi = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : processi) {
    if (pid == io || pid.isEmpty() || !pid.front().isDigit()) continue;
    QStringList collegamenti{QStringLiteral("/proc/") + pid + QStringLiteral("/cwd")};
    const QString fd = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
    for (const QString& f : QDir(fd).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) collegamenti << fd + u'/' + f;
    for (const QString& l : collegamenti) {
      const QString bersaglio = QFile::symLinkTarget(l);
      if (!bersaglio.startsWith(base)) continue;
      const QString nome = bersaglio.mid(base.size()).section(u'/', 0, 0);
      aperte << nome << nome + u'/';
    }
  }
  return aperte;
}

} // namespace

void Vigilanza::Fotografa() {
  prima_.clear();
  for (const CartellaVigilata& c : cartelle_) prima_.push_back(Elenco(c));
}

std::vector<std::string> Vigilanza::Lasciati(int attesaMs) const {
  std::vector<std::string> messaggi;
  for (size_t i = 0; i < cartelle_.size() && i < prima_.size(); ++i) {
    const CartellaVigilata& c = cartelle_[i];
    // A folder this process cannot see would hide what a test leaves there.
    if (!QFileInfo(c.percorso).isDir()) {
      messaggi.push_back("the watch cannot see " + c.percorso.toStdString() + ", where a test must leave nothing (" +
                         c.etichetta + "): it is not visible in this process");
      continue;
    }
    auto nuove = [&] {
      QStringList n;
      for (const QString& f : Elenco(c))
        if (!prima_[i].contains(f)) n << f;
      return n;
    };
    QStringList n = nuove();
    if (c.condivisa && !n.isEmpty()) {
      // Another user's entry is not this process's; nor one another process holds open.
      const uint io = ::geteuid();
      auto proprie = [&](const QStringList& voci) {
        const QSet<QString> aperte = AperteDaAltri(c.percorso);
        QStringList r;
        for (const QString& f : voci) {
          const QFileInfo info(QDir(c.percorso).filePath(f));
          if (info.ownerId() == io && !aperte.contains(f)) r << f;
        }
        return r;
      };
      n = proprie(n);
      QElapsedTimer t;
      t.start();
      while (!n.isEmpty() && t.elapsed() < attesaMs) {
        QThread::msleep(50);
        QStringList ancora;
        for (const QString& f : proprie(nuove()))
          if (n.contains(f)) ancora << f; // stayed, and nobody else took it up, since it was first seen
        n = ancora;
      }
    }
    // Under a folder left behind, its contents are not named again.
    for (const QString& f : n) {
      const bool interna = std::any_of(n.begin(), n.end(), [&f](const QString& a) {
        return a != f && a.endsWith(u'/') && f.startsWith(a);
      });
      if (!interna) messaggi.push_back(c.etichetta + ": " + f.toStdString());
    }
  }
  return messaggi;
}

CartelleProcesso::CartelleProcesso() {
  SpazioMontaggiProprio();
  // The machine's /tmp and /dev/shm stay the ones every other process sees: a fresh pair
  // mounted over them would hide whatever lies there, the clone, its build and the
  // program's folder among them when the clone stands under /tmp. What a test leaves
  // there is told from other processes' files by the watch (CartellaVigilata::condivisa).
  const QString base = QDir::tempPath();
  cartella_ = std::make_unique<QTemporaryDir>(base + u'/' + PrefissoProcesso + QStringLiteral("XXXXXX"));
  if (!cartella_->isValid()) {
    std::fprintf(stderr, "no private folder for the test process under %s: %s\n", Platform::PathFromQString(base).c_str(),
                 qPrintable(cartella_->errorString()));
    std::exit(2);
  }
  const QDir d(cartella_->path());
  for (const char* c : {"home", "home/Documents", "tmp", "config", "cache", "data", "runtime"})
    if (!d.mkpath(QString::fromLatin1(c))) {
      std::fprintf(stderr, "the test process's folder %s cannot be made\n",
                   Platform::PathFromQString(d.filePath(QString::fromLatin1(c))).c_str());
      std::exit(2);
    }
  // Qt wants a runtime folder only its owner can enter.
  QFile::setPermissions(d.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  home_ = d.filePath(QStringLiteral("home"));
  temporanea_ = d.filePath(QStringLiteral("tmp"));
  Imposta("HOME", home_);
  Imposta("TMPDIR", temporanea_);
  Imposta("XDG_CONFIG_HOME", d.filePath(QStringLiteral("config")));
  Imposta("XDG_CACHE_HOME", d.filePath(QStringLiteral("cache")));
  Imposta("XDG_DATA_HOME", d.filePath(QStringLiteral("data")));
  Imposta("XDG_RUNTIME_DIR", d.filePath(QStringLiteral("runtime")));
}

std::vector<CartellaVigilata> CartelleProcesso::DaVigilare(const QString& radice, const QString& tmp,
                                                           const QString& shm) const {
  std::vector<CartellaVigilata> v = {
      {radice, "left at the filesystem root", false, true},
      {home_, "left in the home folder", true, false},
      {tmp, "left in the temporary folder /tmp", false, true},
      {temporanea_, "left in the temporary folder", false, false},
  };
  if (QDir(shm).exists()) v.push_back({shm, "left in the shared-memory folder /dev/shm", false, true});
  return v;
}

} // namespace TestSupport
