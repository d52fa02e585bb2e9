// Paths as the file system's bytes: the two conversions, the Latin-1 rendering a record
// keeps, a path carried whole inside a shown text, and paths kept in the settings.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Text.h"

using namespace Platform;

namespace {
struct Nome {
  QString testo;
  bool latin1; // every character within Latin-1
};
const Nome Nomi[] = {
    {QStringLiteral("caf\u00e9"), true},
    {QStringLiteral("motore_\u00e8.zrv"), true},
    {QStringLiteral("with space"), true},
    {QStringLiteral("\u0141\u00f3d\u017a"), false},
    {QStringLiteral("\u041c\u043e\u0442\u043e\u0440\u044b"), false},
    {QStringLiteral("\u65e5\u672c"), false},
    {QStringLiteral("\u0141ukasz.zrv"), false},
};
} // namespace

TEST(Path, HeldAsTheFileSystemsBytesAndShownWhole) {
  for (const Nome& n : Nomi) {
    SCOPED_TRACE(n.testo.toStdString());
    const QString percorso = "/tmp/" + n.testo + "/a " + n.testo;
    const std::string byte = PathFromQString(percorso);
    EXPECT_EQ(QByteArray::fromStdString(byte), QFile::encodeName(percorso));
    EXPECT_EQ(PathToQString(byte), percorso);
    // A file made by that path is the file Qt names so.
    QTemporaryDir dir;
    const QString file = dir.filePath(n.testo);
    ASSERT_TRUE(QFile(PathToQString(PathFromQString(file))).open(QIODevice::WriteOnly));
    EXPECT_TRUE(QFile::exists(file));

    // The record's rendering: Latin-1, with '?' for what Latin-1 lacks.
    EXPECT_EQ(PathToLatin1(byte), ToLatin1(percorso));
    // Inside a text: a Latin-1 name is the text it always was; any name shows whole.
    const std::string testo = "Open " + PathInText(byte) + ": done";
    if (n.latin1) {
      EXPECT_EQ(testo, "Open " + ToLatin1(percorso) + ": done");
    }
    EXPECT_EQ(ShownText(testo), "Open " + percorso + ": done");
  }
  // Two paths in one text, and a text with none.
  const std::string due =
      PathInText(PathFromQString(Nomi[3].testo)) + " / " + PathInText(PathFromQString(Nomi[5].testo));
  EXPECT_EQ(ShownText(due), Nomi[3].testo + " / " + Nomi[5].testo);
  EXPECT_EQ(ShownText("caf\xe9"), QStringLiteral("caf\u00e9"));
  EXPECT_EQ(ShownText(""), QString());
}

// Paths kept in the settings come back as the same bytes; an entry an earlier version wrote
// as a Latin-1 text (a name within Latin-1, as the dialog gave it) reads as the same name,
// and one written as '?' for a letter it could not keep names no other file.
TEST(Path, SettingsKeepPathsAndReadOlderLatin1Entries) {
  for (const Nome& n : Nomi) {
    SCOPED_TRACE(n.testo.toStdString());
    const std::string percorso = PathFromQString("/home/u/" + n.testo + ".zrv");
    SavePathSetting("Zarvel.ini", "Recent Files", "RecentFile1", percorso);
    EXPECT_EQ(GetPathSetting("Zarvel.ini", "Recent Files", "RecentFile1"), percorso);
    // As an earlier version wrote it.
    SaveSetting("Zarvel.ini", "Recent Files", "RecentFile1", ToLatin1("/home/u/" + n.testo + ".zrv"));
    const std::string letto = GetPathSetting("Zarvel.ini", "Recent Files", "RecentFile1");
    if (n.latin1) {
      EXPECT_EQ(letto, percorso);
    } else {
      EXPECT_EQ(PathToQString(letto), QString::fromLatin1(ToLatin1("/home/u/" + n.testo + ".zrv")));
    }
  }
  EXPECT_EQ(GetPathSetting("Zarvel.ini", "Recent Files", "RecentFile9", "Not Used"), "Not Used");
  DeleteSetting("Zarvel.ini", "Recent Files");
}
