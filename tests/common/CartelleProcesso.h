#pragma once
// The folders a test process may write, and the ones it must leave as it found them.
//
// Every test program runs with a HOME (holding a documents folder), a temporary folder and
// settings, cache, data and runtime folders of its own, inside one private folder that
// goes when the process ends: a test that saves into the program's default folder or makes
// a temporary folder never reaches the user's own. It sees no printer of the machine: the
// print system's server is named as a socket of its own folder, where none listens.
//
// The filesystem root, the built program's folder, /tmp and /dev/shm are the process's own
// too, where it may have a mount namespace (as root, or as an ordinary user through a user
// namespace): a root of the process's own in memory holding the machine's top-level folders
// and files (so that everything under them is the machine's), a view of the program's
// folder in memory holding its entries, and fresh empty /tmp and /dev/shm. A new entry at
// one of these places is seen by the process and its children alone and goes with them; the
// folders the process works from (the source, the build, the program's folder, its temporary
// folder, its working folder) are bound back at their own paths when they lie under /tmp.
// The paths it is given to write to (a report file or folder named by --gtest_output, even
// the default one in the working folder; a ZARVEL_ variable's path) reach the machine's
// folders: under /tmp they are bound back, and in the program's folder or at the root,
// whose entries are all bound, a report's entry is made first (a variable's must exist); a
// given path that cannot reach them is refused at start, naming it. Where no namespace can
// be had, these four are the machine's and are not watched: the test command says so once,
// naming the /tmp and /dev/shm the process uses.
//
// The test main watches the root, the program's folder, that HOME, the temporary folders
// and the shared-memory folder around each test (Vigilanza): a test that leaves a new entry
// in one fails, naming it, and the entry is removed, so that the next test (and the next
// run) finds the folder as before.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A folder a test must leave as it found it; every one watched is the process's own.
struct CartellaVigilata {
  QString percorso;
  std::string etichetta; // "left in the home folder", the start of the failure's message
  bool tutta = false;    // every entry under it, not only its own
};

class Vigilanza {
public:
  explicit Vigilanza(std::vector<CartellaVigilata> cartelle) : cartelle_(std::move(cartelle)) {}
  // What the folders hold now: a test's start.
  void Fotografa();
  // One message per entry new since Fotografa, "<etichetta>: <name>" (a folder's name ends
  // in '/'; under a folder watched whole, the path within it, and only the outermost new
  // entry). Each entry named is removed (never crossing into another filesystem mounted
  // below it); one that cannot be is named as staying.
  std::vector<std::string> Lasciati();

private:
  QStringList Elenco(const CartellaVigilata& c) const;
  std::vector<CartellaVigilata> cartelle_;
  std::vector<QStringList> prima_;
};

// Whether this process has the root, the program's folder, /tmp and /dev/shm of its own;
// when not, why not (what the system answered) and which it uses.
struct CartelleCondivise {
  bool proprie = false;
  std::string perche;
};

// The private folders of this test process; construct first thing in main(), before any
// thread and before the application object, with main's arguments (the paths they give
// under /tmp are bound back). Sets HOME, TMPDIR, the XDG folders and the print system's
// server. A given path that cannot reach the machine's /tmp ends the process with a
// message naming it.
class CartelleProcesso {
public:
  CartelleProcesso(int argc = 0, char** argv = nullptr);
  // The root, the program's folder, /tmp and /dev/shm: this process's own, or the
  // machine's (then left unwatched).
  static const CartelleCondivise& Condivise();
  // The line the test command prints once about them.
  static std::string Avviso();
  // The folders the test main watches around each test: HOME and the temporary folder, and
  // the root, the program's folder, /tmp and /dev/shm where they are the process's own.
  std::vector<CartellaVigilata> DaVigilare() const;
  // Empties the settings folder (XDG_CONFIG_HOME: the program's settings store, the
  // toolkit's own settings, the user's folder names), as a process under ctest finds it.
  static void AzzeraImpostazioni();
  // Removes the private folder at once (never crossing into a device mounted below it), from
  // any thread: the near-limit stop does before it ends the process, which then leaves
  // nothing in the temporary folder it was given.
  static void RimuoviSubito();

private:
  std::unique_ptr<QTemporaryDir> cartella_;
  QString home_, temporanea_;
};

// A device in memory (tmpfs, with the mount options `opzioni`, e.g. "size=64k") a test
// mounts at `cartella` (a full disk): only in a mount namespace of the process's own, where
// it goes with the process even when the test dies before it unmounts; never in one it
// shares with the machine or its parent. Whether it was mounted; the test unmounts it.
bool MontaInMemoria(const QString& cartella, const char* opzioni);

} // namespace TestSupport
