#pragma once
// Little-endian record files written and read member by member.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

class QSaveFile;

namespace Platform {

// Puts a QSaveFile in place only when every byte written reached the disk: the buffer
// is flushed and checked first, and the folder is synced after the rename. On failure
// the target is unchanged, the temporary file is gone and error holds the path and why;
// diskFull tells whether the device refused the bytes for want of space.
bool CommitFully(QSaveFile& f, QString* error = nullptr, bool* diskFull = nullptr);

// A file that another writer (one that takes only a file name, as a printer does) writes
// under a temporary name in the folder of the file it replaces; once it is checked whole,
// Commit puts it in that file's place in one step. Until then the file it replaces stays
// as it was, and a replacement that is not committed leaves nothing behind.
class FileReplacement {
public:
  // Makes the temporary file, empty, with the permissions a new file of the folder gets.
  explicit FileReplacement(QString target);
  ~FileReplacement(); // removes the temporary file unless committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False when the temporary file could not be made (a folder that cannot be written).
  bool Ok() const { return !temporary_.isEmpty(); }
  const QString& Target() const { return target_; }
  const QString& TemporaryPath() const { return temporary_; }
  // Syncs the temporary file to disk, gives it the permissions of the file it replaces
  // and renames it over that file; the folder is synced after. False when anything fails
  // (the temporary file is then gone and the target unchanged).
  bool Commit();

private:
  QString target_;
  QString temporary_;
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
  // Writes the buffer atomically (temporary file in the same folder, then rename).
  // Returns false and sets error when anything fails; the target is then unchanged.
  // diskFull tells whether the device refused the bytes for want of space.
  bool SaveTo(const QString& path, QString* error = nullptr, bool* diskFull = nullptr) const;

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
  static bool LoadFile(const QString& path, QByteArray& out, QString* error = nullptr);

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
