#include "CartelleProcesso.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

namespace TestSupport {

namespace {

// The private folders of the test processes running beside this one.
const QString PrefissoProcesso = QStringLiteral("zarvel-test-");

// Set for the processes a test starts: they share the test's own /tmp and /dev/shm (a
// fresh pair would hide the test's folders from them).
constexpr char MarcaTemporanee[] = "ZARVEL_TEMPORANEE_PROPRIE";

// A mount namespace of the process's own with fresh /tmp and /dev/shm: only a process that
// may mount gets one; the others watch the machine's folders (CartellaVigilata::condivisa).
bool TemporaneeProprie() {
  if (qEnvironmentVariableIsSet(MarcaTemporanee)) return true;
#ifdef __linux__
  if (unshare(CLONE_NEWNS) != 0) return false;
  // Nothing mounted here may reach the machine's own namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  for (const char* c : {"/tmp", "/dev/shm"})
    if (mount("tmpfs", c, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) return false;
  setenv(MarcaTemporanee, "1", 1);
  return true;
#else
  return false;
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

void Vigilanza::Fotografa() {
  prima_.clear();
  for (const CartellaVigilata& c : cartelle_) prima_.push_back(Elenco(c));
}

std::vector<std::string> Vigilanza::Lasciati(int attesaMs) const {
  std::vector<std::string> messaggi;
  for (size_t i = 0; i < cartelle_.size() && i < prima_.size(); ++i) {
    const CartellaVigilata& c = cartelle_[i];
    auto nuove = [&] {
      QStringList n;
      for (const QString& f : Elenco(c))
        if (!prima_[i].contains(f)) n << f;
      return n;
    };
    QStringList n = nuove();
    if (c.condivisa && !n.isEmpty()) {
      QElapsedTimer t;
      t.start();
      while (!n.isEmpty() && t.elapsed() < attesaMs) {
        QThread::msleep(50);
        QStringList ancora;
        for (const QString& f : nuove())
          if (n.contains(f)) ancora << f; // stayed since it was first seen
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
  private_ = TemporaneeProprie();
  // In a /tmp of its own the folders cost the machine nothing, and the temporary folder
  // is /tmp itself: paths as short as a user's (a single instance's socket and a logo's
  // name on file have length limits).
  const QString base = private_ ? QStringLiteral("/tmp") : QDir::tempPath();
  cartella_ = std::make_unique<QTemporaryDir>(base + u'/' + PrefissoProcesso + QStringLiteral("XXXXXX"));
  if (!cartella_->isValid()) {
    std::fprintf(stderr, "no private folder for the test process under %s\n", qPrintable(base));
    std::abort();
  }
  const QDir d(cartella_->path());
  for (const char* c : {"home", "home/Documents", "tmp", "config", "cache", "data", "runtime"})
    if (!d.mkpath(QString::fromLatin1(c))) std::abort();
  // Qt wants a runtime folder only its owner can enter.
  QFile::setPermissions(d.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  home_ = d.filePath(QStringLiteral("home"));
  temporanea_ = private_ ? QStringLiteral("/tmp") : d.filePath(QStringLiteral("tmp"));
  Imposta("HOME", home_);
  Imposta("TMPDIR", temporanea_);
  Imposta("XDG_CONFIG_HOME", d.filePath(QStringLiteral("config")));
  Imposta("XDG_CACHE_HOME", d.filePath(QStringLiteral("cache")));
  Imposta("XDG_DATA_HOME", d.filePath(QStringLiteral("data")));
  Imposta("XDG_RUNTIME_DIR", d.filePath(QStringLiteral("runtime")));
}

std::vector<CartellaVigilata> CartelleProcesso::DaVigilare(const QString& radice) const {
  std::vector<CartellaVigilata> v = {
      {radice, "left at the filesystem root", false, true},
      {home_, "left in the home folder", true, false},
      {QStringLiteral("/tmp"), "left in the temporary folder /tmp", false, !private_},
  };
  if (temporanea_ != QLatin1String("/tmp")) v.push_back({temporanea_, "left in the temporary folder", false, false});
  if (QDir(QStringLiteral("/dev/shm")).exists())
    v.push_back({QStringLiteral("/dev/shm"), "left in the shared-memory folder /dev/shm", false, !private_});
  return v;
}

} // namespace TestSupport
