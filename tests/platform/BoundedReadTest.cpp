// The reader of whole files: a file is read only when it is a regular file no longer than
// the largest of its kind, and never waited on.
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/BinaryIO.h"

using Platform::BinaryReader;
using Failure = BinaryReader::Failure;

namespace {

QByteArray Byte(qsizetype n) {
  QByteArray b(n, '\0');
  for (qsizetype i = 0; i < n; ++i) b[i] = char('a' + i % 26);
  return b;
}

} // namespace

// The bound is the file's kind's: at it the file is read whole, one byte past it nothing
// of it is read and the size is told; `wanted` reads only the first bytes asked for.
TEST(BoundedRead, ReadsUpToTheLargestOfItsKindAndRefusesOneBytePast) {
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("f.bin"));
  constexpr qint64 largest = 1000;
  struct Caso {
    qsizetype size;
    qint64 wanted;
    Failure failure;
    qsizetype read;
  };
  const Caso casi[] = {
      {0, -1, Failure::None, 0},
      {999, -1, Failure::None, 999},
      {1000, -1, Failure::None, 1000},
      {1001, -1, Failure::TooLarge, 0},
      {1000, 10, Failure::None, 10},    // the first bytes only
      {5, 10, Failure::None, 5},        // fewer there than wanted
      {1001, 10, Failure::TooLarge, 0}, // still no file of its kind
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", wanted " << c.wanted);
    ASSERT_TRUE(TestSupport::ScriviFile(f, Byte(c.size)));
    QByteArray out("before");
    const BinaryReader::Loaded r = BinaryReader::Load(f, out, largest, c.wanted);
    EXPECT_EQ(r.failure, c.failure) << r.error.toStdString();
    EXPECT_EQ(r.size, c.size);
    const QByteArray atteso = c.failure == Failure::None ? Byte(c.size).left(c.read) : QByteArray("before");
    EXPECT_EQ(out, atteso) << "a refused file leaves nothing";
  }
}

// A name that leads to nothing or to something that is no regular file: refused, told
// apart, at once.
TEST(BoundedRead, OnlyRegularFilesAreRead) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath(QStringLiteral("pipe.zrv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString link = dir.filePath(QStringLiteral("link.zrv"));
  ASSERT_TRUE(QFile::link(pipe, link));
  struct Caso {
    QString path;
    Failure failure;
  };
  const Caso casi[] = {
      {dir.filePath(QStringLiteral("missing.zrv")), Failure::Missing},
      {dir.filePath(QStringLiteral("missing/inner.zrv")), Failure::Missing},
      {dir.path(), Failure::NotAFile},
      {pipe, Failure::NotAFile},
      {link, Failure::NotAFile},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.path.toStdString());
    QByteArray out;
    auto lettura = std::async(std::launch::async, [&] { return BinaryReader::Load(c.path, out, 1000); });
    if (lettura.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // Let the reader go: a writer on the pipe ends its wait.
      const int w = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) ::close(w);
      ADD_FAILURE() << "the reader waited on the pipe";
    }
    const BinaryReader::Loaded r = lettura.get();
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_FALSE(r.error.isEmpty());
  }
}

// A file that holds more when read than its size said when the reader looked (as one that
// grows while it is read): the reader stops one byte past the bound and refuses it, with
// what it read as the size, and nothing of it is taken. The kernel's account of this
// process's memory is such a file: a regular file whose size reads 0, holding kilobytes.
TEST(BoundedRead, AFileThatGrowsWhileReadIsCutOneBytePastItsBound) {
  struct stat st {};
  ASSERT_EQ(::stat("/proc/self/maps", &st), 0);
  ASSERT_TRUE(S_ISREG(st.st_mode));
  ASSERT_EQ(st.st_size, 0) << "a size smaller than what the file holds";
  for (const qint64 largest : {qint64(0), qint64(100), qint64(1000)}) {
    SCOPED_TRACE(largest);
    QByteArray out("before");
    const BinaryReader::Loaded r = BinaryReader::Load(QStringLiteral("/proc/self/maps"), out, largest);
    EXPECT_EQ(r.failure, Failure::TooLarge);
    EXPECT_EQ(r.size, largest + 1) << "read to one byte past the bound, no further";
    EXPECT_EQ(out, QByteArray("before"));
  }
}
