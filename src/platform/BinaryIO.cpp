#include "platform/BinaryIO.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

#include "platform/Avanzi.h"

namespace Platform {

namespace {
template <typename T> void PutLE(QByteArray& b, T v) {
  unsigned char tmp[sizeof(T)];
  std::memcpy(tmp, &v, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(tmp, tmp + sizeof(T));
  b.append(reinterpret_cast<const char*>(tmp), sizeof(T));
}
} // namespace

void BinaryWriter::I16(int16_t v) { PutLE(buf_, v); }
void BinaryWriter::I32(int32_t v) { PutLE(buf_, v); }
void BinaryWriter::F32(float v) { PutLE(buf_, v); }
void BinaryWriter::F64(double v) { PutLE(buf_, v); }
void BinaryWriter::Bytes(const void* p, size_t n) {
  buf_.append(static_cast<const char*>(p), static_cast<qsizetype>(n));
}

void BinaryWriter::Text(const std::string& s) {
  // The count is a 16-bit integer: longer texts are cut at 32767 characters.
  size_t n = std::min<size_t>(s.size(), BinaryReader::LongestText);
  I16(static_cast<int16_t>(n));
  Bytes(s.data(), n);
}

void BinaryWriter::FixedText(const std::string& s, size_t n) {
  std::string f = s.substr(0, std::min(n, s.size()));
  f.resize(n, ' ');
  Bytes(f.data(), n);
}

namespace {
// The new name lives in the folder: sync it too, so a power cut keeps the rename.
void SyncFolder(const QString& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The longest name, in bytes, the file system of the folder holds.
size_t LongestName(const QByteArray& folder) {
  const long n = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : 255;
}

// The name's first bytes, at most n, not ending inside a character.
QByteArray Cut(const QByteArray& name, size_t n) {
  if (static_cast<size_t>(name.size()) <= n) return name;
  qsizetype end = static_cast<qsizetype>(n);
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.left(end);
}
} // namespace

WriteFailure WriteFailureOf(int systemError) {
  switch (systemError) {
  case 0:
    return WriteFailure::None;
  case ENOSPC:
  case EDQUOT:
    return WriteFailure::NoSpace;
  case EACCES:
  case EPERM:
  case EROFS:
    return WriteFailure::NoPermission;
  case ENAMETOOLONG:
    return WriteFailure::NameTooLong;
  case ENOENT:
  case ENOTDIR:
    return WriteFailure::NoFolder;
  case ELOOP:
    return WriteFailure::LinkLoop;
  case EPIPE:
    return WriteFailure::ReaderLeft;
  default:
    return WriteFailure::Other;
  }
}

namespace {
// What stands where a regular file was wanted, in the writer's words.
QString KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return QStringLiteral("a pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISBLK(mode)) return QStringLiteral("a block device");
  if (S_ISCHR(mode)) return QStringLiteral("a character device");
  return QStringLiteral("not a regular file");
}
} // namespace

void FileReplacement::Fail(int systemError) {
  failure_ = WriteFailureOf(systemError);
  if (failure_ == WriteFailure::None) failure_ = WriteFailure::Other;
  errorString_ = QString::fromLocal8Bit(std::strerror(systemError));
}

namespace {
// The file a path leads to through every link, each relative link read from its own
// folder; a path that leads to nothing (a new file, a dangling link's target) ends the
// chain. Fails with ELOOP on a chain that goes round or runs too long.
bool FileOfPath(QByteArray& path, int& systemError) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    // A link the kernel keeps for a descriptor says 64 bytes whatever the path it holds:
    // the text is read again into more room until it fits.
    QByteArray to;
    ssize_t n = 0;
    for (qsizetype room = st.st_size > 0 ? st.st_size + 1 : 256;; room *= 2) {
      to.resize(room);
      n = ::readlink(path.constData(), to.data(), static_cast<size_t>(room));
      if (n >= 0 && n < room) break;
      if (n < 0 || room > PATH_MAX) {
        systemError = n < 0 ? errno : ENAMETOOLONG;
        return false;
      }
    }
    to.truncate(n);
    if (to.startsWith('/')) {
      path = to;
    } else {
      const qsizetype slash = path.lastIndexOf('/');
      path = slash < 0 ? to : path.left(slash + 1) + to;
    }
  }
  systemError = ELOOP;
  return false;
}
} // namespace

namespace {
// The temporary's name: the target's (cut where the whole would pass the longest name),
// the marker, the process id in ten digits, '-' and six hexadecimal digits.
constexpr char Marker[] = ".zvtmp-";
constexpr size_t PidWidth = 10, RandomDigits = 6;
constexpr size_t SuffixLength = sizeof Marker - 1 + PidWidth + 1 + RandomDigits;

// Removes the temporaries of the target's name that a process of this user left when it
// was killed: a regular file of this user's whose name is exactly the temporary name of
// this target for a process id that is no running process. Anything else in the folder
// stays, another user's temporaries too (their saves are theirs to finish or clean).
void RemoveStale(const QByteArray& folder, const QByteArray& start) {
  DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
  if (!dir) return;
  const int fd = ::dirfd(dir);
  const QByteArray prefix = start + Marker;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArrayView name(e->d_name);
    if (name.size() != prefix.size() + qsizetype(PidWidth + 1 + RandomDigits) || !name.startsWith(prefix)) continue;
    const QByteArrayView rest = name.sliced(prefix.size());
    bool shape = true;
    for (size_t k = PidWidth + 1; k < PidWidth + 1 + RandomDigits && shape; ++k)
      shape = (rest[k] >= '0' && rest[k] <= '9') || (rest[k] >= 'a' && rest[k] <= 'f');
    const long long pid = PidAtStart(rest);
    if (!shape || pid < 0) continue;
    struct stat st {};
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (LeftByAGoneProcess(pid, st.st_uid)) ::unlinkat(fd, e->d_name, 0);
  }
  ::closedir(dir);
}

// What WriteAll answers for a pipe whose reader took nothing for two seconds, and for one
// that took a few bytes in that time but made no room for more.
constexpr int Stall = ETIMEDOUT;
constexpr int Slow = ETIME;

// The bytes waiting in a pipe for its reader (either end asks it).
qint64 Queued(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

PipeProgress LastProgress;

// Writes every byte to an open device or pipe; a pipe that makes no room for two seconds
// fails the write rather than keep the program waiting: Stall when its reader took nothing
// in that time, Slow when it took some (how many in all, since the first byte: *progress).
// A pipe its reader closed fails with EPIPE (the process ignores SIGPIPE).
int WriteAll(int fd, const char* p, size_t left, PipeProgress* progress = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  struct stat st {};
  const bool pipe = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
  qint64 written = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const qint64 before = pipe ? Queued(fd) : 0;
      pollfd w{fd, POLLOUT, 0};
      const int r = ::poll(&w, 1, 2000);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return errno;
      if (r == 0) {
        // A pipe's reader taking a byte now and then frees no room (a pipe makes room a
        // page at a time): it is too slow to wait for, rather than stopped.
        const qint64 after = pipe ? Queued(fd) : 0;
        if (progress) {
          progress->bytes = std::max<qint64>(written - after, 0);
          progress->ms =
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        }
        return after < before ? Slow : Stall;
      }
      continue;
    }
    // A write that takes nothing and says nothing is a device that has no room.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    p += n;
    written += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}
} // namespace

PipeProgress LastPipeProgress() { return LastProgress; }

FileReplacement::FileReplacement(QString target, Ends ends) {
  target_ = target;
  const QByteArray asked = QFile::encodeName(target);
  // The end is looked up once, as the system opens the path (every link followed; a link
  // the kernel keeps for a descriptor, /dev/stdout or /proc/self/fd/N, to what that
  // descriptor holds, though its text may read "pipe:[82609]"), opened for nothing (no
  // pipe's reader sees a writer, no device acts on it), and what it is is read from that
  // descriptor.
  const int end = ::open(asked.constData(), O_PATH | O_CLOEXEC);
  if (end < 0 && errno != ENOENT) {
    Fail(errno); // a link loop, a folder that may not be searched, a name too long, ...
    return;
  }
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{end};
  struct stat old {};
  const bool exists = end >= 0;
  if (exists && ::fstat(end, &old) != 0) {
    Fail(errno);
    return;
  }
  if (BetweenLookUpAndOpen) BetweenLookUpAndOpen(target_);
  if (exists && !S_ISREG(old.st_mode)) {
    OpenInPlace(end, old.st_mode, old.st_rdev, ends);
    return;
  }
  // A regular file (or nothing yet) is replaced under the name the user's path leads to:
  // every link is followed and stays a link.
  QByteArray path = asked;
  if (int error = 0; !FileOfPath(path, error)) {
    Fail(error);
    return;
  }
  target_ = QFile::decodeName(path);
  const qsizetype slash = path.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray() : path.left(std::max<qsizetype>(slash, 1));
  const QByteArray name = path.mid(slash + 1);
  // A name the file system cannot hold is refused as such, before anything is made.
  const size_t longest = LongestName(folder);
  if (static_cast<size_t>(name.size()) > longest) {
    Fail(ENAMETOOLONG);
    return;
  }
  // A file the user keeps from being written (no write permission) is not replaced. A name
  // that leads nowhere by now is the next check's to tell: the file went since its look-up.
  if (exists && ::access(path.constData(), W_OK) != 0 && errno != ENOENT) {
    Fail(errno);
    return;
  }
  // The name must stand for the very file looked up (the same device and inode): one
  // reached through a descriptor that no folder names (a deleted file held open) has no
  // name to be replaced under, and one that another program moved, renamed or removed since
  // its look-up is not replaced by what the name leads to now.
  if (struct stat named{}; exists) {
    const bool there = ::stat(path.constData(), &named) == 0;
    if (there && NameLookedUpAgain) NameLookedUpAgain(named);
    if (!there || named.st_dev != old.st_dev || named.st_ino != old.st_ino) {
      Fail(ENOENT);
      if (old.st_nlink == 0) {
        failure_ = WriteFailure::Other;
        errorString_ = QStringLiteral("a file that no folder names (held open by a program), which cannot be replaced");
      } else {
        failure_ = WriteFailure::Moved;
        errorString_ = there ? QStringLiteral("another file stands at the name now")
                             : QStringLiteral("nothing stands at the name now");
      }
      return;
    }
  }
  // A new file cannot be made among a process's descriptors (/dev/fd/9 where 9 is not open).
  if (struct statfs fs{};
      !exists && ::statfs(folder.isEmpty() ? "." : folder.constData(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
    Fail(EBADF);
    errorString_ = QStringLiteral("no file is open under that descriptor");
    return;
  }
  const QByteArray start = path.left(slash + 1) + Cut(name, longest - SuffixLength);
  RemoveStale(folder, Cut(name, longest - SuffixLength));
  // Created here rather than by the writer, exclusively, under a name no other file has,
  // never with more permissions than the file it replaces has: nobody the old file kept
  // out reads the new one while it is written. A new file gets what the umask gives.
  const mode_t mode = exists ? (old.st_mode & 0777) : 0666;
  const QByteArray pid = PidDigits();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray candidate =
        start + Marker + pid + '-' +
        QByteArray::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16).rightJustified(RandomDigits, '0');
    const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporary_ = QFile::decodeName(candidate);
      if (exists) {
        // The owner and group first (a change of owner clears the set-id bits), each where
        // the process may set it; then the whole mode, which the umask may have narrowed.
        // A file the process could not give back to its owner is the process's own: its
        // owner (the process) may read and write it, nobody else more than before.
        const bool proprietario = ::fchown(fd, old.st_uid, old.st_gid) == 0 || old.st_uid == ::geteuid();
        if (!proprietario) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(fd, (old.st_mode & 07777) | (proprietario ? 0 : S_IRUSR | S_IWUSR)) != 0) {
          Fail(errno);
          ::close(fd);
          ::unlink(candidate.constData());
          temporary_.clear();
          return;
        }
      }
      ::close(fd);
      return;
    }
    if (errno != EEXIST) {
      const int error = errno;
      // A file the user may write in a folder the user may not: the folder is the cause.
      if (exists && (error == EACCES || error == EPERM)) {
        Fail(error);
        failure_ = WriteFailure::FolderNotWritable;
      } else {
        Fail(error);
      }
      return;
    }
  }
  Fail(EEXIST);
}

void FileReplacement::OpenInPlace(int end, mode_t mode, dev_t rdev, Ends ends) {
  // Never replaced: a character device, or a pipe with a reader, is written in place;
  // anything else is refused.
  const bool device = S_ISCHR(mode) || S_ISFIFO(mode);
  if (!device || ends == Ends::RegularOnly) {
    Fail(S_ISDIR(mode) ? EISDIR : EINVAL);
    failure_ = WriteFailure::NotAFile;
    if (!S_ISDIR(mode)) errorString_ = KindOf(mode);
    return;
  }
  // Opened to be written through the look-up's own descriptor, not by the name again: what
  // stands at the name by now is not opened (another pipe's reader would see a writer come
  // and go), and the bytes go to the very end looked up. Kept until the last byte; a pipe
  // nobody reads is refused now, rather than waited on.
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(end);
  const int fd = ::open(self.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    Fail(error);
    if (error == ENOENT) {
      failure_ = WriteFailure::Other;
      errorString_ = QStringLiteral("/proc is not mounted: a device or pipe cannot be opened as looked up");
    } else if (error == ENXIO) {
      failure_ = WriteFailure::NotAFile;
      errorString_ = S_ISFIFO(mode) ? QStringLiteral("a pipe that nobody reads")
                     : rdev == ::makedev(5, 0)
                         ? QStringLiteral("the terminal of a program that has none (no controlling terminal)")
                         : QStringLiteral("a device that is not there");
    }
    return;
  }
  // A pipe made by pipe() opens whether or not anyone reads it: one whose reader has gone
  // is refused as a named one is.
  if (pollfd w{fd, POLLOUT, 0}; S_ISFIFO(mode) && ::poll(&w, 1, 0) == 1 && (w.revents & POLLERR)) {
    ::close(fd);
    Fail(EPIPE);
    failure_ = WriteFailure::NotAFile;
    errorString_ = QStringLiteral("a pipe that nobody reads");
    return;
  }
  direct_ = fd;
}

FileReplacement::~FileReplacement() {
  if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
  if (direct_ >= 0) ::close(direct_);
}

bool FileReplacement::Write(const QByteArray& bytes) {
  if (direct_ >= 0) {
    // In place, as to any device, through the descriptor checked: nothing made, nothing
    // truncated, nothing synced (a device such as /dev/null has nothing to sync).
    written_ = false;
    PipeProgress progress;
    const int error = WriteAll(direct_, bytes.constData(), static_cast<size_t>(bytes.size()), &progress);
    if (error == Stall || error == Slow) {
      Fail(error);
      LastProgress = progress;
      const QString took = QStringLiteral("%1 bytes in %2 s").arg(progress.bytes).arg(progress.ms / 1000.0, 0, 'f', 1);
      failure_ = error == Stall ? WriteFailure::Stalled : WriteFailure::TooSlow;
      errorString_ = error == Stall ? "the program reading the pipe stopped reading; it took " + took
                                    : "the program reading the pipe took " + took + ", too slow to wait for";
      return false;
    }
    if (error != 0) {
      Fail(error);
      return false;
    }
    written_ = true;
    return true;
  }
  if (temporary_.isEmpty()) return false;
  const int fd = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    Fail(errno);
    return false;
  }
  if (const int error = WriteAll(fd, bytes.constData(), static_cast<size_t>(bytes.size())); error != 0) {
    Fail(error);
    ::close(fd);
    return false;
  }
  // A full disk may show only when the bytes go out, at the sync or the close.
  if (::fsync(fd) != 0) {
    Fail(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

bool FileReplacement::Commit() {
  if (direct_ >= 0) {
    // The reader of a pipe sees its end now.
    ::close(std::exchange(direct_, -1));
    return written_;
  }
  if (temporary_.isEmpty()) return false;
  const QByteArray from = QFile::encodeName(temporary_), to = QFile::encodeName(target_);
  const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    Fail(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  // What stands at the target now must still be a regular file (or nothing): a device or a
  // pipe put there since the replacement began is never renamed over.
  struct stat now {};
  if (::stat(to.constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
    Fail(EINVAL);
    failure_ = WriteFailure::NotAFile;
    errorString_ = QStringLiteral("not a regular file");
    return false;
  }
  if (::rename(from.constData(), to.constData()) != 0) {
    Fail(errno);
    return false;
  }
  temporary_.clear();
  SyncFolder(target_);
  return true;
}

bool BinaryWriter::SaveTo(const QString& path, WriteRefusal& refusal) const {
  FileReplacement r(path);
  const bool ok = r.Ok() && r.Write(buf_) && r.Commit();
  refusal.why = r.Failure();
  refusal.words = ok ? QString() : r.ErrorString();
  return ok;
}

bool BinaryWriter::SaveTo(const QString& path, QString* error, WriteFailure* why) const {
  WriteRefusal refusal;
  const bool ok = SaveTo(path, refusal);
  if (why) *why = refusal.why;
  if (!ok && error) *error = path + QStringLiteral(": ") + refusal.words;
  return ok;
}

BinaryReader::Loaded BinaryReader::Load(const QString& path, QByteArray& out, qint64 largest, qint64 wanted) {
  return LoadBytes(QFile::encodeName(path), out, largest, wanted);
}

BinaryReader::Loaded BinaryReader::LoadBytes(const QByteArray& name, QByteArray& out, qint64 largest, qint64 wanted) {
  Loaded r;
  auto fail = [&r](Failure f, int systemError) {
    r.failure = f;
    r.error = QString::fromLocal8Bit(std::strerror(systemError));
    return r;
  };
  // Only a regular file has an end: a pipe or a device is not opened at all (opening a
  // pipe waits for a writer), and one put in its place before the open is not read.
  struct stat st {};
  if (::stat(name.constData(), &st) != 0)
    return fail(errno == ENOENT || errno == ENOTDIR ? Failure::Missing
                : errno == ELOOP                    ? Failure::LinkLoop
                                                    : Failure::Unreadable,
                errno);
  if (!S_ISREG(st.st_mode)) {
    r.device = S_ISCHR(st.st_mode);
    return fail(Failure::NotAFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  r.size = st.st_size;
  if (st.st_size > largest) return fail(Failure::TooLarge, EFBIG);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return fail(errno == ENOENT ? Failure::Missing : errno == ELOOP ? Failure::LinkLoop : Failure::Unreadable, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) return fail(Failure::Unreadable, errno);
  if (!S_ISREG(st.st_mode)) return fail(Failure::NotAFile, EINVAL);
  r.size = st.st_size;
  if (st.st_size > largest) return fail(Failure::TooLarge, EFBIG);
  // At most `largest` bytes and one more, which shows a file grown past its kind.
  const qint64 limit = wanted >= 0 ? std::min(wanted, largest) : largest + 1;
  QByteArray data;
  data.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, limit)));
  char chunk[65536];
  while (data.size() < limit) {
    const ssize_t n = ::read(fd, chunk, static_cast<size_t>(std::min<qint64>(sizeof chunk, limit - data.size())));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(Failure::Unreadable, errno);
    if (n == 0) break;
    data.append(chunk, n);
  }
  if (wanted < 0 && data.size() > largest) {
    r.size = std::max<qint64>(data.size(), st.st_size);
    return fail(Failure::TooLarge, EFBIG);
  }
  if (wanted < 0) r.size = data.size();
  out = std::move(data);
  return r;
}

bool BinaryReader::LoadFile(const QString& path, QByteArray& out, qint64 largest, QString* error) {
  const Loaded r = Load(path, out, largest);
  if (!r && error) *error = r.failure == Failure::Missing ? QStringLiteral("File not found") : r.error;
  return bool(r);
}

bool BinaryReader::Take(void* p, size_t n) {
  if (!ok_ || n > static_cast<size_t>(Remaining())) {
    ok_ = false;
    return false;
  }
  std::memcpy(p, buf_.constData() + pos_, n);
  pos_ += static_cast<qsizetype>(n);
  return true;
}

// A number in little-endian order; one that is a member (not a text's count) is told to
// the observer.
template <typename T>
static bool GetLE(BinaryReader& r, T& v, bool (BinaryReader::*take)(void*, size_t), bool member = true) {
  unsigned char tmp[sizeof(T)];
  if (member && BinaryReader::Observer && r.Ok() && r.Remaining() >= static_cast<qsizetype>(sizeof(T)))
    BinaryReader::Observer({r.Pos(), sizeof(T), std::is_floating_point_v<T>});
  if (!(r.*take)(tmp, sizeof(T))) return false;
  if constexpr (std::endian::native == std::endian::big) std::reverse(tmp, tmp + sizeof(T));
  std::memcpy(&v, tmp, sizeof(T));
  return true;
}

bool BinaryReader::I16(int16_t& v) { return GetLE(*this, v, &BinaryReader::Bytes); }
bool BinaryReader::I32(int32_t& v) { return GetLE(*this, v, &BinaryReader::Bytes); }
bool BinaryReader::F32(float& v) { return GetLE(*this, v, &BinaryReader::Bytes); }
bool BinaryReader::F64(double& v) { return GetLE(*this, v, &BinaryReader::Bytes); }
bool BinaryReader::Bytes(void* p, size_t n) { return Take(p, n); }

bool BinaryReader::Text(std::string& s) {
  int16_t n = 0;
  qsizetype start = pos_;
  if (!GetLE(*this, n, &BinaryReader::Bytes, false)) return false;
  if (n < 0 || n > Remaining()) {
    pos_ = start;
    ok_ = false;
    return false;
  }
  std::string tmp(static_cast<size_t>(n), '\0');
  if (n > 0 && !Take(tmp.data(), static_cast<size_t>(n))) return false;
  s = std::move(tmp);
  return true;
}

bool BinaryReader::FixedText(std::string& s, size_t n) {
  std::string tmp(n, ' ');
  if (n > 0 && !Take(tmp.data(), n)) return false;
  s = std::move(tmp);
  return true;
}

bool BinaryReader::Skip(size_t n) {
  if (!ok_ || n > static_cast<size_t>(Remaining())) {
    ok_ = false;
    return false;
  }
  pos_ += static_cast<qsizetype>(n);
  return true;
}

} // namespace Platform
