#pragma once
// What a process of this program leaves when it is killed before it cleans up: a save's
// temporary file, a tool's temporary folder. Each is named with its process's id in ten
// digits, so that a later process can tell a killed process's leftover from a running
// one's, and removes it only when it is this user's own and its process is gone.
#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

namespace Platform {

// The ten digits of a process id that start `rest`, followed by '-' (the names this
// program gives its temporaries); -1 when `rest` does not start so.
long long PidAtStart(QByteArrayView rest);
// The ten digits of this process's id.
QByteArray PidDigits();
// Whether a leftover named for process `pid` and owned by `owner` may be removed: it is
// this user's own, and its process is not this one and no longer running. Another user's
// leftover is theirs, whatever its process.
bool LeftByAGoneProcess(long long pid, uid_t owner);

// A temporary folder of this process's own, in the temporary folder (TMPDIR):
// `prefix`, the process id in ten digits, '-' and six letters or digits; only the
// process may enter it, and it goes with the object. Made after every folder of the same
// shape that a killed process of this user left there was removed.
class OwnTemporaryFolder {
public:
  explicit OwnTemporaryFolder(const QString& prefix);
  bool IsValid() const { return folder_.isValid(); }
  QString Path() const { return folder_.path(); }

private:
  QTemporaryDir folder_;
};

} // namespace Platform
