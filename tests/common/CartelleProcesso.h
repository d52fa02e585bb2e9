#pragma once
// The folders a test process may write, and the ones it must leave as it found them.
//
// Every test program runs with a HOME (holding a documents folder), a temporary folder and
// settings, cache, data and runtime folders of its own, inside one private folder that
// goes when the process ends: a test that saves into the program's default folder or makes
// a temporary folder never reaches the user's own.
//
// /tmp and /dev/shm are the process's own too, where it may have a mount namespace (as
// root, or as an ordinary user through a user namespace): a fresh pair of empty folders
// that it and its children alone see and that go with it, where the folders the process
// works from (the source, the build, the program's folder, its temporary folder) are bound
// back at their own paths when they lie under /tmp. What another process writes there (a
// linker's temporary files, another test run's) then never meets the watch. Where no
// namespace can be had, /tmp and /dev/shm are the machine's and are not watched: the test
// command says so once.
//
// The test main watches the filesystem root, that HOME, the temporary folders and the
// shared-memory folder around each test (Vigilanza), as it watches the built program's
// folder: a test that leaves a new entry in one fails, naming it.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A folder a test must leave as it found it.
struct CartellaVigilata {
  QString percorso;
  std::string etichetta; // "left in the home folder", the start of the failure's message
  bool tutta = false;    // every entry under it, not only its own
  // Other processes may write there too (the filesystem root): an entry counts only once it
  // has stayed beyond a short wait (another process's passing file goes), when it is this
  // user's and no other process holds it open or works in it.
  bool condivisa = false;
};

class Vigilanza {
public:
  explicit Vigilanza(std::vector<CartellaVigilata> cartelle) : cartelle_(std::move(cartelle)) {}
  // What the folders hold now: a test's start.
  void Fotografa();
  // One message per entry new since Fotografa, "<etichetta>: <name>" (a folder's name ends
  // in '/'; under a folder watched whole, the path within it, and only the outermost new
  // entry). A shared folder's new entries are looked at again for up to attesaMs.
  std::vector<std::string> Lasciati(int attesaMs = 2000) const;

private:
  QStringList Elenco(const CartellaVigilata& c) const;
  std::vector<CartellaVigilata> cartelle_;
  std::vector<QStringList> prima_;
};

// Whether this process has /tmp and /dev/shm of its own; when not, why not (what the
// system answered).
struct CartelleCondivise {
  bool proprie = false;
  std::string perche;
};

// The private folders of this test process; construct first thing in main(), before any
// thread and before the application object. Sets HOME, TMPDIR and the XDG folders.
class CartelleProcesso {
public:
  CartelleProcesso();
  // /tmp and /dev/shm: this process's own, or the machine's (then left unwatched).
  static const CartelleCondivise& Condivise();
  // The line the test command prints once about them.
  static std::string Avviso();
  // The folders the test main watches around each test; `radice` replaces the filesystem
  // root (the test support's own check of it runs on a folder of its own, so that what it
  // leaves on purpose meets no other process). /tmp and /dev/shm are watched where they are
  // the process's own.
  std::vector<CartellaVigilata> DaVigilare(const QString& radice = QStringLiteral("/")) const;

private:
  std::unique_ptr<QTemporaryDir> cartella_;
  QString home_, temporanea_;
};

} // namespace TestSupport
