#include "CartelleProcesso.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "platform/Path.h"
#ifdef __linux__
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#endif
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

void Imposta(const char* variabile, const QString& valore) {
  setenv(variabile, QFile::encodeName(valore).constData(), 1);
}

std::string Errore(const std::string& che) { return che + ": " + std::strerror(errno); }

std::string Reale(const std::string& percorso) {
  char* r = ::realpath(percorso.c_str(), nullptr);
  if (!r) return {};
  std::string s(r);
  std::free(r);
  return s;
}

std::string Cartella(const std::string& percorso) {
  const size_t barra = percorso.rfind('/');
  return barra == 0 ? "/" : percorso.substr(0, barra);
}

bool Sotto(const std::string& percorso, const std::string& cartella) {
  return percorso.size() > cartella.size() + 1 && percorso.compare(0, cartella.size() + 1, cartella + '/') == 0;
}

// The program's folder the test support uses, as the system names it (empty when missing).
std::string CartellaProgramma() { return Reale(QFile::encodeName(ProgramDir()).toStdString()); }

// A path the process is given to write to: a report file or folder (--gtest_output), or a
// ZARVEL_ variable's path (a folder for pictures, a file to save).
struct Dato {
  std::string come;                             // as given, for messages
  std::string percorso;                         // absolute
  enum Tipo { File, Cartella, Esistente } tipo; // File, Cartella: made when missing
};

std::string Assoluto(const std::string& p) {
  const QString q = QFile::decodeName(p.c_str());
  return QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(q))).toStdString();
}

std::vector<Dato> PercorsiDati(int argc, char** argv) {
  std::vector<Dato> dati;
  // GoogleTest's report: "xml" or "json", then ':' and a file, or a folder ending in '/';
  // alone, test_detail.xml in the working folder.
  auto rapporto = [&dati](const std::string& come, const std::string& valore) {
    const size_t due = valore.find(':');
    const std::string p = due == std::string::npos ? "test_detail." + valore : valore.substr(due + 1);
    if (p.empty()) return;
    const bool cartella = p.back() == '/';
    dati.push_back({come, Assoluto(p), cartella ? Dato::Cartella : Dato::File});
  };
  constexpr std::string_view opzione = "--gtest_output=";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.compare(0, opzione.size(), opzione) == 0) rapporto(a, a.substr(opzione.size()));
  }
  if (const char* g = std::getenv("GTEST_OUTPUT"); g && *g) rapporto(std::string("GTEST_OUTPUT=") + g, g);
  // The program's folder a run of the support's checks is given is one the process works
  // from, not one it writes to.
  for (char** e = environ; e && *e; ++e) {
    const std::string v = *e;
    const size_t uguale = v.find('=');
    if (v.compare(0, 7, "ZARVEL_") == 0 && uguale != std::string::npos && v.size() > uguale + 1 &&
        v[uguale + 1] == '/' && v.compare(0, uguale, "ZARVEL_CARTELLA_PROVE") != 0)
      dati.push_back({v, Assoluto(v.substr(uguale + 1)), Dato::Esistente});
  }
  return dati;
}

// The folders the process works from, as the system names them: the source, the program's
// folder (the built one, or the one a run of the support's own checks is given), the folder
// the program itself lies in, the temporary folder and the working folder; the X server's
// sockets, for a run on a real display.
std::vector<std::string> CartelleDiLavoro() {
  std::vector<std::string> v = {ZARVEL_SOURCE_DIR, QFile::encodeName(ProgramDir()).toStdString(), "/tmp/.X11-unix"};
  if (const char* x = std::getenv("TMPDIR"); x && *x) v.emplace_back(x);
  if (char* qui = ::getcwd(nullptr, 0)) {
    v.emplace_back(qui);
    std::free(qui);
  }
  const std::string eseguibile = Reale("/proc/self/exe");
  if (!eseguibile.empty()) v.push_back(Cartella(eseguibile));
  return v;
}

// (device, inode) of the places a test process may have of its own, as this process sees
// them: what the fallback compares with the machine's.
struct Impronte {
  struct Una {
    const char* nome;
    dev_t dispositivo = 0;
    ino_t inode = 0;
  };
  std::vector<Una> luoghi;
  static Impronte Ora() {
    Impronte i;
    for (const char* p : {"/", "/tmp", "/dev/shm"}) {
      struct stat s {};
      Una u{p};
      if (::stat(p, &s) == 0) {
        u.dispositivo = s.st_dev;
        u.inode = s.st_ino;
      }
      i.luoghi.push_back(u);
    }
    return i;
  }
  // Which /tmp and /dev/shm (and root) this process uses, against the machine's ones.
  std::string Usate(const Impronte& macchina) const {
    std::string diverse;
    for (size_t k = 0; k < luoghi.size(); ++k)
      if (luoghi[k].dispositivo != macchina.luoghi[k].dispositivo || luoghi[k].inode != macchina.luoghi[k].inode)
        diverse += std::string(diverse.empty() ? "" : ", ") + luoghi[k].nome;
    return diverse.empty() ? "it uses the machine's /tmp and /dev/shm"
                           : "it does not use the machine's " + diverse + " (a failed set-up left it another)";
  }
};

#ifdef __linux__
bool ScriviFileSistema(const char* percorso, const std::string& testo) {
  const int fd = ::open(percorso, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, testo.data(), testo.size()) == static_cast<ssize_t>(testo.size());
  ::close(fd);
  return ok;
}

// The support's own checks make a step of the set-up fail, to see what the fallback does.
bool Guasto(const char* passo) {
  const char* g = std::getenv("ZARVEL_GUASTO_SPAZIO");
  if (!g || std::strcmp(g, passo) != 0) return false;
  errno = EPERM;
  return true;
}

bool CreaCammino(const std::string& percorso) {
  for (size_t i = 1; i != std::string::npos; i = percorso.find('/', i + 1)) {
    const std::string parte = percorso.substr(0, percorso.find('/', i + 1));
    if (::mkdir(parte.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (parte == percorso) break;
  }
  return true;
}

// Makes `qui` stand for `la` (seen through the descriptor's folder): a folder or a file bound
// there with what is mounted below it, a symbolic link copied.
bool Riporta(int cartella, const std::string& nome, const std::string& qui) {
  struct stat s {};
  if (::fstatat(cartella, nome.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(s.st_mode)) {
    std::string bersaglio(4096, '\0');
    const ssize_t n = ::readlinkat(cartella, nome.c_str(), bersaglio.data(), bersaglio.size() - 1);
    if (n < 0) return false;
    bersaglio.resize(static_cast<size_t>(n));
    return ::symlink(bersaglio.c_str(), qui.c_str()) == 0;
  }
  if (S_ISDIR(s.st_mode)) {
    if (::mkdir(qui.c_str(), 0755) != 0 && errno != EEXIST) return false;
  } else {
    const int fd = ::open(qui.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  const std::string la = "/proc/self/fd/" + std::to_string(cartella) + '/' + nome;
  return ::mount(la.c_str(), qui.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
}

// Every entry of the folder `elenco` (open for reading; `cartella` the same folder, as a
// path descriptor) made to stand in `qui`, but the names `salta` holds; the first failure,
// when one fails.
std::string RiportaTutto(int elenco, int cartella, const std::string& qui, const std::vector<std::string>& salta) {
  DIR* d = ::fdopendir(::dup(elenco));
  if (!d) return Errore("reading " + qui);
  std::string errore;
  while (const dirent* e = ::readdir(d)) {
    const std::string nome = e->d_name;
    if (nome == "." || nome == ".." || std::find(salta.begin(), salta.end(), nome) != salta.end()) continue;
    if (!Riporta(cartella, nome, qui + '/' + nome)) {
      errore = Errore("binding " + nome + " into " + qui);
      break;
    }
  }
  ::closedir(d);
  return errore;
}

// A folder in memory standing in place of `originale` (its mode, and its owner where this
// process may give it): not writable where the original is not writable by this process.
void ComeOriginale(const std::string& qui, const struct stat& originale, bool scrivibile) {
  ::chmod(qui.c_str(), (originale.st_mode & 07777) & (scrivibile ? 07777 : ~0222u));
  if (::chown(qui.c_str(), originale.st_uid, originale.st_gid) != 0) {
    // In a user namespace only this process's own user is mapped: the folder stays its.
  }
}

// What is bound back into the process's own /tmp from the machine's: its path below /tmp,
// whether a folder, and how it was given (empty for the folders the process works from).
struct Riportata {
  std::string relativa;
  bool cartella = true;
  std::string come;
};

// Makes `percorso` in the machine's folders, as the path given asks: a file (empty) or a
// folder with the folders above it; the failure, when it cannot be.
std::string Crea(const std::string& percorso, bool cartella) {
  if (cartella) return CreaCammino(percorso) ? std::string() : Errore(percorso + " cannot be made");
  if (!CreaCammino(Cartella(percorso))) return Errore(Cartella(percorso) + " cannot be made");
  const int fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Errore(percorso + " cannot be made");
  ::close(fd);
  return {};
}

// What the process must bind back under `tmp`: the folders it works from that lie there
// and the paths it is given there, the outermost only. A given path reaches the machine's
// folders: under /tmp its part is bound back; in the program's folder or at the root, whose
// entries are all bound, its entry there is made first when missing (a report file or
// folder is made; a ZARVEL_ variable's path must exist). One that cannot is refused:
// `rifiuto` names it and why.
std::vector<Riportata> DaRiportare(const std::string& tmp, const std::string& programma, const std::vector<Dato>& dati,
                                   std::string& rifiuto) {
  std::vector<Riportata> r;
  for (const std::string& c : CartelleDiLavoro()) {
    const std::string reale = Reale(c);
    if (Sotto(reale, tmp)) r.push_back({reale.substr(tmp.size() + 1), true, {}});
  }
  for (const Dato& d : dati) {
    // The part of it that exists, as the system names it, and the rest.
    std::string esiste = d.percorso, resto;
    while (esiste != "/" && ::access(esiste.c_str(), F_OK) != 0) {
      resto = esiste.substr(esiste.rfind('/')) + resto;
      esiste = Cartella(esiste);
    }
    const std::string base = Reale(esiste);
    const std::string reale = (base == "/" ? std::string() : base) + resto;
    // The place of the process's own it lies in, the innermost.
    const bool inProgramma = !programma.empty() && (reale == programma || Sotto(reale, programma));
    const std::string luogo = inProgramma ? programma : reale == tmp || Sotto(reale, tmp) ? tmp : "/";
    const std::string nomeLuogo = inProgramma    ? "the program's folder " + programma
                                  : luogo == tmp ? std::string("the machine's /tmp")
                                                 : std::string("the machine's root");
    if (reale == luogo) {
      rifiuto = d.come + ": " + nomeLuogo +
                " itself, which this test process has of its own: what it wrote there would go with it (name a folder "
                "in it, or elsewhere)";
      return {};
    }
    const std::string relativa = reale.substr(luogo == "/" ? 1 : luogo.size() + 1);
    const std::string voce = (luogo == "/" ? std::string() : luogo) + '/' + relativa.substr(0, relativa.find('/'));
    const bool cartella = d.tipo == Dato::Cartella || (d.tipo == Dato::Esistente && resto.empty() && [&] {
                            struct stat st {};
                            return ::stat(reale.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
                          }());
    if (d.tipo == Dato::Esistente && (luogo == tmp ? Reale(esiste) == tmp : ::access(voce.c_str(), F_OK) != 0)) {
      rifiuto =
          d.come + ": nothing of " + d.percorso + " exists in " + nomeLuogo +
          ", which this test process has of its own: what it wrote there would go with it (make it first, or name "
          "a path elsewhere)";
      return {};
    }
    if (d.tipo != Dato::Esistente) {
      // A report: made in the machine's folder (its folder, when it lies below /tmp).
      const bool soloCartella = luogo == tmp && d.tipo == Dato::File && Cartella(reale) != tmp;
      const std::string e = soloCartella                         ? Crea(Cartella(reale), true)
                            : ::access(reale.c_str(), F_OK) == 0 ? std::string()
                                                                 : Crea(reale, d.tipo == Dato::Cartella);
      if (!e.empty()) {
        rifiuto = d.come + ": " + e + " in " + nomeLuogo;
        return {};
      }
    }
    if (luogo != tmp) continue; // its entry there is bound with the others
    // Below /tmp: what exists of it now, bound back.
    const std::string porta = d.tipo == Dato::Esistente ? Reale(esiste)
                              : d.tipo == Dato::File    ? (Cartella(reale) == tmp ? reale : Cartella(reale))
                                                        : reale;
    r.push_back({porta.substr(tmp.size() + 1), porta != reale || cartella, d.come});
  }
  std::sort(r.begin(), r.end(), [](const Riportata& a, const Riportata& b) { return a.relativa < b.relativa; });
  std::vector<Riportata> esterne;
  for (const Riportata& c : r)
    if (esterne.empty() || !(c.relativa == esterne.back().relativa ||
                             (esterne.back().cartella && c.relativa.compare(0, esterne.back().relativa.size() + 1,
                                                                            esterne.back().relativa + '/') == 0)))
      esterne.push_back(c);
  return esterne;
}

struct Descrittori {
  std::vector<int> fd;
  int Apri(const std::string& percorso, int modo) {
    const int f = ::open(percorso.c_str(), modo | O_DIRECTORY | O_CLOEXEC);
    if (f >= 0) fd.push_back(f);
    return f;
  }
  ~Descrittori() {
    for (int f : fd) ::close(f);
  }
};

// A mount namespace of the process's own (through a user namespace of its own where the
// process may not make one otherwise), whose root, program's folder, /tmp and /dev/shm are
// the process's own and go with it. A device a test mounts (a full disk) goes with the
// process too, even one that crashes or is killed before it unmounts. Where a step fails,
// what was mounted is taken down again (all of it hangs below the new root) and the process
// goes on with the machine's folders; `rifiuto` names a given path that cannot reach the
// machine's folders.
CartelleCondivise SpazioMontaggiProprio(const std::vector<Dato>& dati, bool& programmaProprio, std::string& rifiuto) {
  CartelleCondivise esito;
  const Impronte macchina = Impronte::Ora();
  auto ripiego = [&](const std::string& perche) {
    esito.perche = perche + "; " + Impronte::Ora().Usate(macchina);
    return esito;
  };
  const uid_t utente = ::geteuid();
  const gid_t gruppo = ::getegid();
  const bool radiceScrivibile = ::access("/", W_OK) == 0;
  const std::string tmp = Reale("/tmp");
  if (tmp != "/tmp") return ripiego("/tmp leads to " + tmp + ", which is not a folder at the root");
  // What the given paths need is made with the process's own rights, before a namespace
  // gives it others; a refusal holds only where the namespace is made.
  const std::string programma = CartellaProgramma();
  const bool programmaScrivibile = !programma.empty() && ::access(programma.c_str(), W_OK) == 0;
  std::string rifiutato;
  const std::vector<Riportata> riportate = DaRiportare(tmp, programma, dati, rifiutato);
  bool spazioUtente = false;
  if (Guasto("unshare") || ::unshare(CLONE_NEWNS) != 0) {
    const std::string primo = Errore("unshare of a mount namespace");
    if (Guasto("unshare") || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return ripiego(primo + "; " + Errore("unshare of a user namespace"));
    spazioUtente = true;
    // The process keeps its own user and group: the one user mapped in its namespace.
    // Without its maps it would be nobody, and could make no file at all.
    if (!ScriviFileSistema("/proc/self/setgroups", "deny") ||
        !ScriviFileSistema("/proc/self/uid_map", std::to_string(utente) + ' ' + std::to_string(utente) + " 1") ||
        !ScriviFileSistema("/proc/self/gid_map", std::to_string(gruppo) + ' ' + std::to_string(gruppo) + " 1")) {
      std::fprintf(stderr, "%s\n", Errore("the test process's user namespace cannot map its user").c_str());
      std::exit(2);
    }
  }
  // Nothing mounted here reaches the machine.
  if (Guasto("privati") || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return ripiego(Errore("making the mounts private"));
  if (!rifiutato.empty()) {
    rifiuto = rifiutato;
    return ripiego("a path given cannot reach the machine's folders");
  }
  Descrittori fd;
  const int radice = fd.Apri("/", O_PATH), elencoRadice = fd.Apri("/", O_RDONLY);
  const int vecchiaTmp = fd.Apri(tmp, O_PATH), qui = fd.Apri(".", O_PATH);
  const int cartellaProgramma = programma.empty() ? -1 : fd.Apri(programma, O_PATH);
  const int elencoProgramma = programma.empty() ? -1 : fd.Apri(programma, O_RDONLY);
  if (radice < 0 || elencoRadice < 0 || vecchiaTmp < 0 || qui < 0)
    return ripiego(Errore("opening the root, /tmp or the working folder"));
  char* lavoro = ::getcwd(nullptr, 0);
  const std::string cwd = lavoro ? lavoro : "/";
  std::free(lavoro);

  // The new root is made in memory on the machine's /tmp, whose contents stay reachable
  // through its descriptor; everything below hangs from it.
  bool montata = false;
  auto annulla = [&](const std::string& perche) {
    if (::fchdir(qui) != 0) {
      // Where the working folder cannot be entered again, the process stays where it is.
    }
    if (montata) ::umount2(tmp.c_str(), MNT_DETACH);
    return ripiego(perche);
  };
  const std::string nuova = tmp;
  if (Guasto("radice") || ::mount("tmpfs", nuova.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
    return annulla(Errore("mounting a root of its own"));
  montata = true;
  // The machine's top-level folders and files, but /tmp: the process's own, empty.
  if (const std::string e = RiportaTutto(elencoRadice, radice, nuova, {"tmp"}); !e.empty()) return annulla(e);
  if (::mkdir((nuova + "/tmp").c_str(), 01777) != 0) return annulla(Errore("making /tmp in the root of its own"));
  if (Guasto("tmp") || ::mount("tmpfs", (nuova + "/tmp").c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return annulla(Errore("mounting a temporary folder of its own on /tmp"));
  for (const Riportata& r : riportate) {
    const std::string dove = nuova + "/tmp/" + r.relativa;
    const std::string la = "/proc/self/fd/" + std::to_string(vecchiaTmp) + '/' + r.relativa;
    bool fatto = CreaCammino(r.cartella ? dove : Cartella(dove));
    if (fatto && !r.cartella) {
      const int f = ::open(dove.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      fatto = f >= 0 && ::close(f) == 0;
    }
    fatto = fatto && !Guasto(r.come.empty() ? "riporta" : "riporta-dato") &&
            ::mount(la.c_str(), dove.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
    if (!fatto) {
      const std::string perche = Errore("binding /tmp/" + r.relativa + " back");
      if (!r.come.empty()) rifiuto = r.come + ": " + perche;
      return annulla(perche);
    }
  }
  if (Guasto("shm") || ::mount("tmpfs", (nuova + "/dev/shm").c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return annulla(Errore("mounting a shared-memory folder of its own on /dev/shm"));
  // The program's folder: its entries bound in a folder in memory.
  if (cartellaProgramma >= 0 && elencoProgramma >= 0) {
    const std::string dove = nuova + programma;
    struct stat originale {};
    if (::fstat(cartellaProgramma, &originale) != 0) return annulla(Errore("reading " + programma));
    if (Guasto("programma") || ::mount("tmpfs", dove.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
      return annulla(Errore("mounting a program's folder of its own on " + programma));
    if (const std::string e = RiportaTutto(elencoProgramma, cartellaProgramma, dove, {}); !e.empty()) return annulla(e);
    ComeOriginale(dove, originale, programmaScrivibile);
  }
  struct stat radiceMacchina {};
  if (::fstat(radice, &radiceMacchina) != 0) return annulla(Errore("reading the root"));
  ComeOriginale(nuova, radiceMacchina, radiceScrivibile);
  // The working folder, in the new root.
  if (::access((nuova + cwd).c_str(), X_OK) != 0) return annulla(Errore("reaching the working folder " + cwd));
  if (::chdir(nuova.c_str()) != 0 || Guasto("pivot") || ::syscall(SYS_pivot_root, ".", ".") != 0)
    return annulla(Errore("making it the root"));
  // The machine's root, which now lies over the new one, goes.
  ::umount2(".", MNT_DETACH);
  if (::chdir(cwd.c_str()) != 0) {
    std::fprintf(stderr, "%s\n", Errore("the test process cannot reach its working folder " + cwd).c_str());
    std::exit(2);
  }
  if (spazioUtente) {
    // The namespace's maker holds every capability in it: over the files of its own user,
    // too, which a test that a file's permissions refuse must still be refused. It keeps
    // only the one that mounts in its own namespace (a full or read-only device of a
    // test's own), which overrides no file's permissions.
    __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct nessuna[2] = {};
    nessuna[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective = nessuna[CAP_TO_INDEX(CAP_SYS_ADMIN)].permitted =
        CAP_TO_MASK(CAP_SYS_ADMIN);
    if (::syscall(SYS_capset, &testa, nessuna) != 0) {
      std::fprintf(stderr, "%s\n", Errore("the test process cannot drop its namespace's capabilities").c_str());
      std::exit(2);
    }
  }
  programmaProprio = cartellaProgramma >= 0;
  esito.proprie = true;
  return esito;
}
#endif

int RimuoviVoce(const char* percorso, const struct stat*, int tipo, FTW*) {
  if (tipo == FTW_DP || tipo == FTW_DNR) ::rmdir(percorso);
  else ::unlink(percorso);
  return 0; // what cannot go is named by the caller
}

// Removes what a test left, never crossing into another filesystem mounted below it;
// whether it is gone.
bool Rimuovi(const std::string& p) {
  ::nftw(p.c_str(), RimuoviVoce, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
  struct stat s {};
  return ::lstat(p.c_str(), &s) != 0;
}
bool Rimuovi(const QString& percorso) { return Rimuovi(QFile::encodeName(percorso).toStdString()); }

// The process's private folder, as the system names it, set once before any thread.
std::string& CartellaPrivata() {
  static std::string cartella;
  return cartella;
}
// Its settings folder.
QString& CartellaImpostazioni() {
  static QString cartella;
  return cartella;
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

std::vector<std::string> Vigilanza::Lasciati() {
  std::vector<std::string> messaggi;
  for (size_t i = 0; i < cartelle_.size() && i < prima_.size(); ++i) {
    const CartellaVigilata& c = cartelle_[i];
    // A folder this process cannot see would hide what a test leaves there.
    if (!QFileInfo(c.percorso).isDir()) {
      messaggi.push_back("the watch cannot see " + c.percorso.toStdString() + ", where a test must leave nothing (" +
                         c.etichetta + "): it is not visible in this process");
      continue;
    }
    QStringList nuove;
    for (const QString& f : Elenco(c))
      if (!prima_[i].contains(f)) nuove << f;
    // Under a folder left behind, its contents are not named again.
    for (const QString& f : nuove) {
      const bool interna = std::any_of(
          nuove.begin(), nuove.end(), [&f](const QString& a) { return a != f && a.endsWith(u'/') && f.startsWith(a); });
      if (interna) continue;
      std::string m = c.etichetta + ": " + f.toStdString();
      if (!Rimuovi(QDir(c.percorso).filePath(f))) m += " (it could not be removed, and stays)";
      messaggi.push_back(m);
    }
  }
  return messaggi;
}

namespace {
CartelleCondivise& StatoCondivise() {
  static CartelleCondivise stato{false, "no mount namespace was asked for"};
  return stato;
}
bool& ProgrammaProprio() {
  static bool proprio = false;
  return proprio;
}
} // namespace

const CartelleCondivise& CartelleProcesso::Condivise() { return StatoCondivise(); }

std::string CartelleProcesso::Avviso() {
  const CartelleCondivise& c = Condivise();
  if (c.proprie)
    return "Each test process has /, the program's folder, /tmp and /dev/shm of its own (a mount namespace): a test "
           "fails for what it leaves there, and what it left goes.";
  return "/, the program's folder, /tmp and /dev/shm are not watched: a test process cannot have them of its own here "
         "(" +
         c.perche + "), and what other programs write there cannot be told from what a test leaves.";
}

CartelleProcesso::CartelleProcesso(int argc, char** argv) {
#ifdef __linux__
  std::string rifiuto;
  StatoCondivise() = SpazioMontaggiProprio(PercorsiDati(argc, argv), ProgrammaProprio(), rifiuto);
  if (!rifiuto.empty()) {
    std::fprintf(stderr, "%s: refused, %s\n", argc > 0 ? argv[0] : "test program", rifiuto.c_str());
    std::exit(2);
  }
#else
  (void)argc;
  (void)argv;
#endif
  const QString base = QDir::tempPath();
  cartella_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zarvel-test-XXXXXX"));
  if (!cartella_->isValid()) {
    std::fprintf(stderr, "no private folder for the test process under %s: %s\n", Platform::PathFromQString(base).c_str(),
                 qPrintable(cartella_->errorString()));
    std::exit(2);
  }
  CartellaPrivata() = QFile::encodeName(cartella_->path()).toStdString();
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
  CartellaImpostazioni() = d.filePath(QStringLiteral("config"));
  Imposta("XDG_CONFIG_HOME", CartellaImpostazioni());
  Imposta("XDG_CACHE_HOME", d.filePath(QStringLiteral("cache")));
  Imposta("XDG_DATA_HOME", d.filePath(QStringLiteral("data")));
  Imposta("XDG_RUNTIME_DIR", d.filePath(QStringLiteral("runtime")));
  // No printer of the machine: the print system's client asks its server at a socket of
  // this folder, where none listens (and, finding no server, looks for no printer on the
  // network either).
  // A socket's path longer than a socket address holds (107 bytes: a temporary folder deep
  // in a build or in a run's own folders) would be cut short by the client, reaching
  // whatever socket lies at the shorter path: then the folder is named through this
  // process's descriptor of it, a path of a few bytes.
  QString servizio = d.filePath(QStringLiteral("runtime/cups.sock"));
#ifdef __linux__
  if (QFile::encodeName(servizio).size() >= 108) {
    const int runtime = ::open(QFile::encodeName(d.filePath(QStringLiteral("runtime"))).constData(),
                               O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (runtime >= 0)
      servizio = QStringLiteral("/proc/%1/fd/%2/cups.sock").arg(::getpid()).arg(runtime);
  }
#endif
  Imposta("CUPS_SERVER", servizio);
}

void CartelleProcesso::AzzeraImpostazioni() {
  if (CartellaImpostazioni().isEmpty()) return;
  const QDir d(CartellaImpostazioni());
  for (const QString& voce : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (!Rimuovi(d.filePath(voce)))
      ADD_FAILURE() << "the settings folder keeps " << voce.toStdString() << " from an earlier test: it cannot be removed";
}

void CartelleProcesso::RimuoviSubito() {
  if (!CartellaPrivata().empty()) Rimuovi(CartellaPrivata());
}

bool MontaInMemoria(const QString& cartella, const char* opzioni) {
#ifdef __linux__
  return CartelleProcesso::Condivise().proprie &&
         ::mount("tmpfs", QFile::encodeName(cartella).constData(), "tmpfs", MS_NOSUID | MS_NODEV, opzioni) == 0;
#else
  (void)cartella;
  (void)opzioni;
  return false;
#endif
}

std::vector<CartellaVigilata> CartelleProcesso::DaVigilare() const {
  std::vector<CartellaVigilata> v = {
      {home_, "left in the home folder", true},
      {temporanea_, "left in the temporary folder", false},
  };
  // Only this process and its children write into its own root, program's folder, /tmp
  // and /dev/shm.
  if (Condivise().proprie) {
    v.push_back({QStringLiteral("/"), "left at the filesystem root", false});
    if (ProgrammaProprio()) v.push_back({ProgramDir(), "left in the program's folder", false});
    v.push_back({QStringLiteral("/tmp"), "left in the temporary folder /tmp", false});
    v.push_back({QStringLiteral("/dev/shm"), "left in the shared-memory folder /dev/shm", false});
  }
  return v;
}

} // namespace TestSupport
