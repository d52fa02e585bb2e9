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

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#ifdef __linux__
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#endif
#include <unistd.h>


namespace TestSupport {

namespace {

void Imposta(const char* variabile, const QString& valore) {
  setenv(variabile, QFile::encodeName(valore).constData(), 1);
}

std::string Errore(const char* che) { return std::string(che) + ": " + std::strerror(errno); }

#ifdef __linux__
bool ScriviFileSistema(const char* percorso, const std::string& testo) {
  const int fd = ::open(percorso, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, testo.data(), testo.size()) == static_cast<ssize_t>(testo.size());
  ::close(fd);
  return ok;
}

std::string Reale(const std::string& percorso) {
  char* r = ::realpath(percorso.c_str(), nullptr);
  if (!r) return {};
  std::string s(r);
  std::free(r);
  return s;
}

// The folders the process works from, as the system names them: the source, the program's
// folder (the built one, or the one a run of the support's own checks is given), the
// folder the program itself lies in, the temporary folder and the working folder (and the
// root stand-in a run of the support's checks is given); the X server's sockets, for a run
// on a real display.
std::vector<std::string> CartelleDiLavoro() {
  std::vector<std::string> v = {ZARVEL_SOURCE_DIR, ZARVEL_PROGRAM_DIR, "/tmp/.X11-unix"};
  for (const char* e : {"ZARVEL_CARTELLA_PROVE", "ZARVEL_RADICE_PROVE", "TMPDIR"})
    if (const char* x = std::getenv(e); x && *x) v.emplace_back(x);
  if (char* qui = ::getcwd(nullptr, 0)) {
    v.emplace_back(qui);
    std::free(qui);
  }
  const std::string eseguibile = Reale("/proc/self/exe");
  if (!eseguibile.empty()) v.push_back(eseguibile.substr(0, eseguibile.rfind('/')));
  return v;
}

// Those of `cartelle` that lie under `tmp` (the real /tmp), each as its path within it, the
// outermost only.
std::vector<std::string> SottoTmp(const std::vector<std::string>& cartelle, const std::string& tmp) {
  std::vector<std::string> r;
  for (const std::string& c : cartelle) {
    const std::string reale = Reale(c);
    if (reale.size() > tmp.size() + 1 && reale.compare(0, tmp.size() + 1, tmp + '/') == 0)
      r.push_back(reale.substr(tmp.size() + 1));
  }
  std::sort(r.begin(), r.end());
  std::vector<std::string> esterne;
  for (const std::string& c : r)
    if (esterne.empty() || !(c.compare(0, esterne.back().size() + 1, esterne.back() + '/') == 0 || c == esterne.back()))
      esterne.push_back(c);
  return esterne;
}

bool CreaCammino(const std::string& percorso) {
  for (size_t i = 1; i != std::string::npos; i = percorso.find('/', i + 1)) {
    const std::string parte = percorso.substr(0, percorso.find('/', i + 1));
    if (::mkdir(parte.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (parte == percorso) break;
  }
  return true;
}

// A mount namespace of the process's own (through a user namespace of its own where the
// process may not make one otherwise), with empty /tmp and /dev/shm that go with the
// process, the folders it works from bound back into /tmp. A device a test mounts (a full
// disk) goes with the process too, even one that crashes or is killed before it unmounts.
CartelleCondivise SpazioMontaggiProprio() {
  CartelleCondivise esito;
  const uid_t utente = ::geteuid();
  const gid_t gruppo = ::getegid();
  bool spazioUtente = false;
  if (::unshare(CLONE_NEWNS) != 0) {
    const std::string primo = Errore("unshare of a mount namespace");
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      esito.perche = primo + "; " + Errore("unshare of a user namespace");
      return esito;
    }
    spazioUtente = true;
    // The process keeps its own user and group: the one user mapped in its namespace.
    if (!ScriviFileSistema("/proc/self/setgroups", "deny") ||
        !ScriviFileSistema("/proc/self/uid_map", std::to_string(utente) + ' ' + std::to_string(utente) + " 1") ||
        !ScriviFileSistema("/proc/self/gid_map", std::to_string(gruppo) + ' ' + std::to_string(gruppo) + " 1")) {
      esito.perche = Errore("the user namespace's maps");
      return esito;
    }
  }
  // Nothing mounted here reaches the machine.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    esito.perche = Errore("making the mounts private");
    return esito;
  }
  const std::string tmp = Reale("/tmp");
  const std::vector<std::string> riportate = SottoTmp(CartelleDiLavoro(), tmp);
  const int vecchia = ::open(tmp.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  auto annulla = [&](const std::string& perche) {
    ::umount2("/dev/shm", MNT_DETACH);
    ::umount2(tmp.c_str(), MNT_DETACH);
    esito.perche = perche;
    return esito;
  };
  if (vecchia < 0) return annulla(Errore("opening /tmp"));
  struct Chiudi {
    int fd;
    ~Chiudi() { ::close(fd); }
  } chiudi{vecchia};
  if (::mount("tmpfs", tmp.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return annulla(Errore("mounting a temporary folder of its own on /tmp"));
  for (const std::string& r : riportate) {
    const std::string qui = tmp + '/' + r;
    const std::string la = "/proc/self/fd/" + std::to_string(vecchia) + '/' + r;
    if (!CreaCammino(qui) || ::mount(la.c_str(), qui.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
      return annulla(Errore(("binding " + qui + " back").c_str()));
  }
  if (::mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return annulla(Errore("mounting a shared-memory folder of its own on /dev/shm"));
  if (spazioUtente) {
    // The namespace's maker holds every capability in it: over the files of its own user,
    // too, which a test that a file's permissions refuse must still be refused.
    __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct dati[2] = {};
    if (::syscall(SYS_capset, &testa, dati) != 0) return annulla(Errore("dropping the namespace's capabilities"));
  }
  esito.proprie = true;
  return esito;
}
#endif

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

namespace {
CartelleCondivise& StatoCondivise() {
  static CartelleCondivise stato{false, "no mount namespace was asked for"};
  return stato;
}
} // namespace

const CartelleCondivise& CartelleProcesso::Condivise() { return StatoCondivise(); }

std::string CartelleProcesso::Avviso() {
  const CartelleCondivise& c = Condivise();
  if (c.proprie)
    return "Each test process has /tmp and /dev/shm of its own (a mount namespace): a test fails for what it leaves there.";
  return "/tmp and /dev/shm are not watched: a test process cannot have them of its own here (" + c.perche +
         "), and what other programs write there cannot be told from what a test leaves.";
}

CartelleProcesso::CartelleProcesso() {
#ifdef __linux__
  StatoCondivise() = SpazioMontaggiProprio();
#endif
  const QString base = QDir::tempPath();
  cartella_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zarvel-test-XXXXXX"));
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

std::vector<CartellaVigilata> CartelleProcesso::DaVigilare(const QString& radice) const {
  std::vector<CartellaVigilata> v = {
      {radice, "left at the filesystem root", false, true},
      {home_, "left in the home folder", true, false},
      {temporanea_, "left in the temporary folder", false, false},
  };
  // Only this process and its children write into its own /tmp and /dev/shm.
  if (Condivise().proprie) {
    v.push_back({QStringLiteral("/tmp"), "left in the temporary folder /tmp", false, false});
    v.push_back({QStringLiteral("/dev/shm"), "left in the shared-memory folder /dev/shm", false, false});
  }
  return v;
}

} // namespace TestSupport
