#pragma once
// Little-endian record files written and read member by member.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Platform {

// Why a file could not be written, as far as the user can do something about it: the
// device has no room left, the folder or file may not be written (no permission, a
// read-only device), the name is longer than the file system holds, the folder is not
// there; the file may be written but its folder may not (FolderNotWritable: the new file
// is made whole beside the old one, so it needs the folder); the path leads to something
// that is no regular file and is not written (NotAFile: a folder, a pipe nobody reads, a
// socket, a block device, a terminal the process does not have); the path's links go round
// in a loop (LinkLoop); the program reading a pipe stopped taking the bytes (Stalled), took
// them too slowly to wait for (TooSlow: LastPipeProgress says how far it got) or closed it
// before they were all written (ReaderLeft); the bytes are more than the largest file of
// their kind the program reads back (TooLarge: the writer's own bound); the file at the
// name was moved, renamed or removed by another program as the save began (Moved: the
// name no longer stands for the file the save looked up there); anything else is Other.
enum class WriteFailure {
  None,
  NoSpace,
  NoPermission,
  NameTooLong,
  NoFolder,
  FolderNotWritable,
  NotAFile,
  LinkLoop,
  Stalled,
  ReaderLeft,
  TooLarge,
  Other,
  TooSlow,
  Moved
};
// The failure a system error number (errno) stands for.
WriteFailure WriteFailureOf(int systemError);

// How far the program reading a pipe got when a write gave up on it (Stalled, TooSlow):
// the bytes it took and the milliseconds since the first byte was written.
struct PipeProgress {
  qint64 bytes = 0;
  qint64 ms = 0;
};
// The last write's that gave up on a pipe's reader (what its message names).
PipeProgress LastPipeProgress();

// A file written under a temporary name in the folder of the file it replaces, by this
// object (Write) or by another writer that takes only a file name (a printer); once it is
// whole, Commit puts it in that file's place in one step. Until then the file it replaces
// stays as it was, and a replacement that is not committed leaves nothing behind. The
// temporary name is never longer than the file system allows a name: a target whose name
// is as long as it may be is written like any other.
//
// The end is what the system opens at the path: every link followed, and a link the
// kernel keeps for a descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N) leads to the
// pipe, device or file that descriptor holds, whatever text it reads as. A regular file
// (or nothing yet) is replaced under its own name in its folder, the one the path leads to
// through every link (a link left dangling has its target made); the links stay. A file
// that no folder names there (a deleted file held open) is not written. The temporary file has the permissions of the
// file it replaces from its first byte (a new file: those the umask gives), and its owner
// and group where the process may give them.
//
// Only a regular file is ever replaced. Where the path ends at a character device (a link
// to /dev/null, a terminal) or at a pipe that has a reader, the bytes are written to it
// as to any device, in place: nothing is made, renamed or removed, and a link to
// /dev/null throws the bytes away. The end is looked up once and what it is read from
// that lookup; the bytes go to the very end looked up, opened through the look-up's own
// descriptor and never by the name again (whatever is put at the name meanwhile, a file or
// another pipe, is neither written nor opened), and it stays open from then to the last
// byte, so the program reading a pipe sees one writer come and go. A reader that takes no
// room's worth of bytes for two seconds fails the write: Stalled when it took nothing in
// that time, TooSlow when it took a few (LastPipeProgress: how many, in how long); one
// that closes the pipe before the end fails it too (ReaderLeft; the process must not be
// ended by SIGPIPE for it, see InstallSignalHandling). A writer that needs a file it can
// read back (the printer, a working copy) asks for regular files only. A folder, a pipe
// nobody reads, a socket, a block device, the terminal of a process that has none or
// anything else is refused (WriteFailure::NotAFile).
//
// A file that has other names (hard links) is replaced under the name written: the new
// file is a new file, and the other names keep the old content. A file moved, renamed or
// removed by another program between the look-up and the check that the name still stands
// for it is not written (WriteFailure::Moved); the file moved keeps its content.
//
// The temporary name is the target's, the marker ".zvtmp-", the process id (ten digits)
// and six random hexadecimal digits. A process killed while it saves leaves its temporary
// file behind; the next save of the same file removes every temporary of that file that
// is this user's own and whose process is gone, and nothing else.
class FileReplacement {
public:
  // Makes the temporary file, empty. A target that exists and may not be written is not
  // replaced; neither is one whose folder may not be written (FolderNotWritable): writing
  // it in place could leave neither the old bytes nor the new ones after a failure.
  enum class Ends { DevicesToo, RegularOnly };
  explicit FileReplacement(QString target, Ends ends = Ends::DevicesToo);
  // While set, called with the target between the look-up of what stands at the name and
  // its opening for writing (a device or pipe opened in place, a regular file's replacement
  // made beside it), so that a test can change what stands at the name just then.
  // The program never sets it.
  static inline void (*BetweenLookUpAndOpen)(const QString& target) = nullptr;
  // While set, called with what the name leads to when it is looked up again to see that it
  // still stands for the regular file first looked up, so that a test can make it another
  // device's file with the same inode number (two file systems the test may not have).
  // The program never sets it.
  static inline void (*NameLookedUpAgain)(struct stat& named) = nullptr;
  ~FileReplacement(); // removes the temporary file unless committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False when the temporary file could not be made, or the device or pipe opened
  // (Failure() says why).
  bool Ok() const { return !temporary_.isEmpty() || direct_ >= 0; }
  const QString& Target() const { return target_; }
  const QString& TemporaryPath() const { return temporary_; }
  // Writes the bytes into the temporary file, from its start; false when the device
  // refuses any of them.
  bool Write(const QByteArray& bytes);
  // Syncs the temporary file to disk and renames it over the file it replaces; the folder
  // is synced after. False when anything fails
  // (the temporary file is then gone and the target unchanged).
  bool Commit();
  // Why the last step failed (None while none did), and the system's words for it.
  WriteFailure Failure() const { return failure_; }
  const QString& ErrorString() const { return errorString_; }

private:
  void Fail(int systemError);
  // Opens the device or pipe looked up (end, of that mode and device number) to be written
  // in place, or refuses it.
  void OpenInPlace(int end, mode_t mode, dev_t rdev, Ends ends);
  QString target_;
  QString temporary_;
  int direct_ = -1;      // the device or pipe written in place, open from the check on
  bool written_ = false; // a direct write took every byte
  WriteFailure failure_ = WriteFailure::None;
  QString errorString_;
};

// A write that failed: why, and the writer's own words for what it found (the system's
// words, or what stood at the path), which a message gives after the program's.
struct WriteRefusal {
  WriteFailure why = WriteFailure::None;
  QString words;
};

class BinaryWriter {
public:
  void I16(int16_t v);
  void I32(int32_t v);
  void F32(float v);
  void F64(double v);
  void Bytes(const void* p, size_t n);
  void Text(const std::string& s);                // 16-bit count + bytes
  void FixedText(const std::string& s, size_t n); // exactly n bytes, blank padded
  const QByteArray& Data() const { return buf_; }
  qsizetype Size() const { return buf_.size(); }
  // Writes the buffer atomically (FileReplacement: a temporary file in the same folder,
  // then a rename). Returns false and sets error (the path and the system's reason) and
  // why when anything fails; the target is then unchanged.
  bool SaveTo(const QString& path, QString* error = nullptr, WriteFailure* why = nullptr) const;
  // The same; a failure gives why and the writer's own words for it.
  bool SaveTo(const QString& path, WriteRefusal& refusal) const;

private:
  QByteArray buf_;
};

// Reads from a byte buffer with bounds checks. After any failed read Ok() is false,
// every later read fails too, and the target of the failed read is left unchanged.
class BinaryReader {
public:
  // One number about to be read: where it starts, its size in bytes, whether floating.
  struct Field {
    qsizetype offset;
    size_t size;
    bool floating;
  };
  // While set, told of every number any reader reads (not a text's count), so that a
  // tool can learn a file's layout from the program's own reader (the fuzz targets
  // mutate whole fields with it). The program never sets it.
  static inline void (*Observer)(const Field&) = nullptr;

  explicit BinaryReader(QByteArray data) : buf_(std::move(data)) {}
  // The longest variable text a count holds (a longer one is cut on writing).
  static constexpr int LongestText = 32767;

  // Why a file was not read: not there, not a regular file (a folder, a pipe, a device),
  // longer than the largest file of its kind, its path's links going round in a loop, or
  // refused by the system. Damaged is never the reader's own answer: a caller that finds
  // bytes no file of its kind holds gives it.
  enum class Failure { None, Missing, NotAFile, TooLarge, LinkLoop, Unreadable, Damaged };
  struct Loaded {
    Failure failure = Failure::None;
    qint64 size = 0; // the file's size in bytes (for one that grew while read: at least)
    QString error;   // the system's words, or what was wrong
    bool device = false; // NotAFile: a character device (a link to /dev/null)
    explicit operator bool() const { return failure == Failure::None; }
  };
  // Reads a regular file whole into out, when it is no longer than `largest` bytes; a
  // longer one is refused before anything of it is read, and one that grows past it while
  // read is refused too. With `wanted` (0 or more) only that many first bytes are read.
  // Never waits on a file that has no end (a pipe, a device): only regular files are read.
  static Loaded Load(const QString& path, QByteArray& out, qint64 largest, qint64 wanted = -1);
  // The same, the path given by the file system's own bytes (a name that is no UTF-8 text,
  // which no QString holds).
  static Loaded LoadBytes(const QByteArray& name, QByteArray& out, qint64 largest, qint64 wanted = -1);
  static bool LoadFile(const QString& path, QByteArray& out, qint64 largest, QString* error = nullptr);

  bool I16(int16_t& v);
  bool I32(int32_t& v);
  bool F32(float& v);
  bool F64(double& v);
  bool Bytes(void* p, size_t n);
  // 16-bit count + bytes; a negative count or one past the end of the data fails.
  bool Text(std::string& s);
  bool FixedText(std::string& s, size_t n);
  bool Skip(size_t n);

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  qsizetype Pos() const { return pos_; }
  qsizetype Size() const { return buf_.size(); }
  qsizetype Remaining() const { return buf_.size() - pos_; }
  bool AtEnd() const { return pos_ >= buf_.size(); }
  void Seek(qsizetype p) {
    if (p >= 0 && p <= buf_.size()) pos_ = p;
    else ok_ = false;
  }

private:
  bool Take(void* p, size_t n);
  QByteArray buf_;
  qsizetype pos_ = 0;
  bool ok_ = true;
};

} // namespace Platform
