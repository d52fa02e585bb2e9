#pragma once
// The folders a test process may write, and the ones it must leave as it found them.
//
// Every test program runs with a HOME (holding a documents folder), a temporary folder and
// settings, cache, data and runtime folders of its own, inside one private folder that
// goes when the process ends: a test that saves into the program's default folder or makes
// a temporary folder never reaches the user's own. /tmp and /dev/shm stay the machine's,
// whoever runs the tests: nothing mounted over them hides the clone or its build.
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
  // Other processes write there too: an entry counts only once it has stayed beyond a
  // short wait (another process's passing file goes), when it is this user's and no other
  // process holds it open or works in it (a compiler's temporary file while it runs); the
  // private folders of the test processes running beside this one (named zarvel-test-...)
  // never count.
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

// The private folders of this test process; construct first thing in main(), before any
// thread and before the application object. Sets HOME, TMPDIR and the XDG folders.
class CartelleProcesso {
public:
  CartelleProcesso();
  // The folders the test main watches around each test; `radice`, `tmp` and `shm` replace
  // the filesystem root, /tmp and /dev/shm (the test support's own checks of them run on
  // folders of their own, so that what they leave on purpose meets no other process).
  std::vector<CartellaVigilata> DaVigilare(const QString& radice = QStringLiteral("/"),
                                           const QString& tmp = QStringLiteral("/tmp"),
                                           const QString& shm = QStringLiteral("/dev/shm")) const;

private:
  std::unique_ptr<QTemporaryDir> cartella_;
  QString home_, temporanea_;
};

} // namespace TestSupport
