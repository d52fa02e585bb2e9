/*
 * Clears away temporary folders that killed processes of this user left behind, then names this
 * process's own. The constructor scans the temporary folder for entries shaped exactly as prefix,
 * ten-digit process id, '-' and six letters or digits. It removes each one that is a directory,
 * belongs to this user and whose process is gone, and only then hands QTemporaryDir its template.
 * PidAtStart, PidDigits and LeftByAGoneProcess are shared with the save code's cleanup of stale
 * temporary files.
 */
#include "platform/Avanzi.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {
constexpr qsizetype Digits = 10;

// Signal 0 sends nothing and only checks the process; EPERM means it exists under another user, so
// it still counts as alive.
bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The shape QTemporaryDir gives the six characters it adds: letters and digits.
bool LettersAndDigits(QByteArrayView v) {
  for (const char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// Removes what lies under the folder's descriptor and the folder itself, never following a
// link and never crossing into another device mounted below it.
void RemoveTree(int parent, const char* name, dev_t device) {
  const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (DIR* dir = ::fdopendir(fd)) {
    while (const dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st {};
      // Entries on another device are skipped so removal never crosses a mount point; entries that
      // cannot be stat'ed are left alone.
      if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != device) continue;
      if (S_ISDIR(st.st_mode)) RemoveTree(fd, e->d_name, device);
      else ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(dir); // closes fd
  } else {
    ::close(fd);
  }
  ::unlinkat(parent, name, AT_REMOVEDIR);
}
} // namespace

long long PidAtStart(QByteArrayView rest) {
  // The size check makes index 10 readable: "0000012345-ab" gives 12345, and any non-digit among
  // the first ten gives -1.
  if (rest.size() <= Digits || rest[Digits] != '-') return -1;
  for (qsizetype k = 0; k < Digits; ++k)
    if (rest[k] < '0' || rest[k] > '9') return -1;
  return rest.first(Digits).toLongLong();
}

QByteArray PidDigits() { return QByteArray::number(static_cast<qlonglong>(::getpid())).rightJustified(Digits, '0'); }

bool LeftByAGoneProcess(long long pid, uid_t owner) {
  // A -1 from PidAtStart fails pid > 0, and the INT_MAX bound keeps the cast to pid_t exact.
  return owner == ::geteuid() && pid > 0 && pid <= INT_MAX && pid != ::getpid() && !Alive(static_cast<pid_t>(pid));
}

OwnTemporaryFolder::OwnTemporaryFolder(const QString& prefix)
    : folder_([&prefix] {
        const QString temporary = QDir::tempPath();
        const QByteArray start = QFile::encodeName(prefix);
        if (DIR* dir = ::opendir(QFile::encodeName(temporary).constData())) {
          const int fd = ::dirfd(dir);
          while (const dirent* e = ::readdir(dir)) {
            const QByteArrayView name(e->d_name);
            // Length is prefix + 10 digits + '-' + 6, so names of any other length are never
            // touched.
            if (!name.startsWith(start) || name.size() != start.size() + Digits + 1 + 6) continue;
            const QByteArrayView rest = name.sliced(start.size());
            if (!LettersAndDigits(rest.last(6))) continue;
            struct stat st {};
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
            if (LeftByAGoneProcess(PidAtStart(rest), st.st_uid)) RemoveTree(fd, e->d_name, st.st_dev);
          }
          ::closedir(dir);
        }
        return temporary + u'/' + prefix + QString::fromLatin1(PidDigits()) + QStringLiteral("-XXXXXX");
      }()) {}

} // namespace Platform
