#include "platform/BinaryIO.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <type_traits>
#include <unistd.h>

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
  size_t n = std::min<size_t>(s.size(), 32767);
  I16(static_cast<int16_t>(n));
  Bytes(s.data(), n);
}

void BinaryWriter::FixedText(const std::string& s, size_t n) {
  std::string f = s.substr(0, std::min(n, s.size()));
  f.resize(n, ' ');
  Bytes(f.data(), n);
}

namespace {
// Whether the device refused a file's bytes for want of space: the one write error Qt
// keeps apart (the system's "no space left on device").
bool SpaceRefused(const QFileDevice& f) { return f.error() == QFileDevice::ResourceError; }

// The new name lives in the folder: sync it too, so a power cut keeps the rename.
void SyncFolder(const QString& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
} // namespace

bool CommitFully(QSaveFile& f, QString* error, bool* diskFull) {
  const QString path = f.fileName();
  if (diskFull) *diskFull = false;
  auto fail = [&](const QString& why) {
    if (error) *error = path + QStringLiteral(": ") + why;
    if (diskFull) *diskFull = SpaceRefused(f);
    f.cancelWriting(); // the temporary file goes with f; the target is untouched
    return false;
  };
  // Written bytes may still sit in the device's buffer: a full disk shows only when they
  // go out, and the commit would put a short file in place of the original.
  if (!f.flush() || f.error() != QFileDevice::NoError) return fail(f.errorString());
  if (!f.commit()) {
    if (error) *error = path + QStringLiteral(": ") + f.errorString();
    if (diskFull) *diskFull = SpaceRefused(f);
    return false;
  }
  SyncFolder(path);
  return true;
}

FileReplacement::FileReplacement(QString target) : target_(std::move(target)) {
  // A link is followed: the file it names is replaced, the link stays.
  const QFileInfo link(target_);
  if (link.isSymLink()) target_ = link.symLinkTarget();
  // Created here rather than by the writer, exclusively and with the mode of a new file
  // (the umask applies), under a name no other file has.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name =
        target_ + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      temporary_ = name;
      return;
    }
    if (errno != EEXIST) return;
  }
}

FileReplacement::~FileReplacement() {
  if (!temporary_.isEmpty()) QFile::remove(temporary_);
}

bool FileReplacement::Commit() {
  if (temporary_.isEmpty()) return false;
  const QByteArray from = QFile::encodeName(temporary_), to = QFile::encodeName(target_);
  bool ok = true;
  // The file it replaces keeps its permissions (as a QSaveFile does).
  const QFileInfo old(target_);
  if (old.exists()) ok = QFile::setPermissions(temporary_, old.permissions());
  const int fd = ok ? ::open(from.constData(), O_RDONLY | O_CLOEXEC) : -1;
  ok = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  ok = ok && ::rename(from.constData(), to.constData()) == 0;
  if (!ok) return false; // the destructor removes the temporary file
  temporary_.clear();
  SyncFolder(target_);
  return true;
}

bool BinaryWriter::SaveTo(const QString& path, QString* error, bool* diskFull) const {
  if (diskFull) *diskFull = false;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = path + QStringLiteral(": ") + f.errorString();
    if (diskFull) *diskFull = SpaceRefused(f);
    return false;
  }
  if (f.write(buf_) != buf_.size()) {
    if (error) *error = path + QStringLiteral(": ") + f.errorString();
    if (diskFull) *diskFull = SpaceRefused(f);
    f.cancelWriting();
    return false;
  }
  return CommitFully(f, error, diskFull);
}

bool BinaryReader::LoadFile(const QString& path, QByteArray& out, QString* error) {
  QFileInfo fi(path);
  if (!fi.exists() || !fi.isFile()) {
    if (error) *error = QStringLiteral("File not found");
    return false;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  out = f.readAll();
  return true;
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
