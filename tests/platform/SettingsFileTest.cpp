// The settings file: the program's own INI text reads and writes what Qt's INI format
// does (so files of earlier builds read the same), the product's two application names
// share one file, and the file an earlier build named twice over moves across once.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Settings.h"
#include "platform/SettingsIni.h"
#include "platform/Text.h"

namespace {

// Keys and values as the program stores them (and some it never does), each a way an
// INI text can go wrong: separators, quotes, escapes, blanks, '@', non-ASCII, controls.
QSettings::SettingsMap Campione() {
  QSettings::SettingsMap m;
  const QString valori[] = {
      QString(),
      QStringLiteral("2"),
      QStringLiteral("/home/user/engines with blanks/porta 125.zrv"),
      QStringLiteral("a,b"),
      QStringLiteral("a;b"),
      QStringLiteral("x=y"),
      QStringLiteral(" leading"),
      QStringLiteral("trailing "),
      QStringLiteral("  "),
      QStringLiteral("quote \" inside"),
      QStringLiteral("back\\slash\\"),
      QStringLiteral("notes\nover two lines\r\nand a tab\t."),
      QStringLiteral("@at the start"),
      QStringLiteral("@@twice"),
      QStringLiteral("@String(looks typed)"),
      QString::fromLatin1("\xE0\xE8\xEC\xF2\xF9 \xB0 \xB5m \xA3"),
      QString::fromLatin1("\x01\x1F"
                          "a control then hex digits: \x02"
                          "ab"),
      QString(QChar(0)) + QStringLiteral("1 NUL first"),
      QStringLiteral("[not a section]"),
      QStringLiteral("%41 and \\x41 as text"),
      QStringLiteral("\"quoted already\""),
      QStringLiteral("; not a comment"),
  };
  const QString sezioni[] = {QStringLiteral("Recent Files"),    QStringLiteral("System"),  QStringLiteral("TextMemo"),
                             QStringLiteral("Se\xE7\xE3o/sub"), QStringLiteral("General"), QString()};
  int k = 0;
  for (const QString& sezione : sezioni)
    for (const QString& v : valori) {
      const QString chiave = QStringLiteral("Key %1.x-y_z").arg(k++);
      m.insert(sezione.isEmpty() ? chiave : sezione + u'/' + chiave, v);
    }
  return m;
}

} // namespace

TEST(SettingsIni, ReadsAndWritesWhatQtsIniFormatDoes) {
  QTemporaryDir dir;
  const QSettings::SettingsMap campione = Campione();
  // Written by Qt, read by the program.
  {
    QSettings qt(dir.filePath("qt.ini"), QSettings::IniFormat);
    for (auto it = campione.constBegin(); it != campione.constEnd(); ++it) qt.setValue(it.key(), it.value());
    qt.sync();
    ASSERT_EQ(qt.status(), QSettings::NoError);
  }
  const QSettings::SettingsMap letti = Platform::ParseIni(TestSupport::Contenuto(dir.filePath("qt.ini")));
  EXPECT_EQ(letti.keys(), campione.keys());
  for (auto it = campione.constBegin(); it != campione.constEnd(); ++it)
    EXPECT_EQ(letti.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();

  // Written by the program, read by Qt and by the program.
  const QByteArray testo = Platform::IniText(campione);
  ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath("nostro.ini"), testo));
  QSettings qt(dir.filePath("nostro.ini"), QSettings::IniFormat);
  EXPECT_EQ(qt.status(), QSettings::NoError);
  EXPECT_EQ(qt.allKeys().size(), campione.size());
  const QSettings::SettingsMap riletti = Platform::ParseIni(testo);
  for (auto it = campione.constBegin(); it != campione.constEnd(); ++it) {
    EXPECT_EQ(qt.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_EQ(riletti.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
  }
}

TEST(SettingsIni, HandWrittenTextReadsAsQtReadsIt) {
  // Comments, blank lines, CRLF, blanks around keys and values, a quoted value running
  // over a line end, a continued line, a list, a line without '=' and a BOM.
  const QByteArray testo = "\xEF\xBB\xBF; a comment\r\n\r\n[One]\r\n  spaced key  =  spaced value  \r\n"
                           "quoted=\"a\nb\" ; after\r\ncontinued=first\\\r\nsecond\r\nlist=a, \"b,c\" ,d\r\n"
                           "no equals here\r\nempty=\r\n[Two%20Words]\nk=\\x41\\101\\?\n";
  QTemporaryDir dir;
  ASSERT_TRUE(TestSupport::ScriviFile(dir.filePath("mano.ini"), testo));
  QSettings qt(dir.filePath("mano.ini"), QSettings::IniFormat);
  const QSettings::SettingsMap nostri = Platform::ParseIni(testo);
  QStringList chiaviQt = qt.allKeys();
  chiaviQt.sort();
  EXPECT_EQ(nostri.keys(), chiaviQt);
  for (const QString& k : chiaviQt) EXPECT_EQ(nostri.value(k), qt.value(k)) << k.toStdString();
  EXPECT_EQ(nostri.value("One/spaced key").toString().toStdString(), "spaced value");
  EXPECT_EQ(nostri.value("One/list").toStringList(), (QStringList{"a", "b,c", "d"}));
}

// The program's settings in a folder of their own while the object lives.
class CartellaImpostazioni : public ::testing::Test {
protected:
  void SetUp() override { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path()); }
  void TearDown() override {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
  }
  QString File(const QString& nome) const { return config_.filePath(QStringLiteral("KORVA-DELTI/") + nome); }
  QTemporaryDir config_;
};

// The unit choices and recent files ("Zarvel.ini") and the last folder, notes and
// simulation choices ("Zarvel") live in the one file Zarvel.ini.
TEST_F(CartellaImpostazioni, TheProductsTwoNamesShareOneFile) {
  Platform::SaveSetting("Zarvel.ini", "Recent Files", "RecentFile1", "/a/b.zrv");
  Platform::SaveSetting("Zarvel", "System", "LastDirectory", "/a/");
  Platform::SaveSetting("Zarvel.ini", "System", "Unit1", "2");
  EXPECT_EQ(QDir(config_.filePath("KORVA-DELTI")).entryList(QDir::Files), QStringList{"Zarvel.ini"});
  const QSettings::SettingsMap m = Platform::ParseIni(TestSupport::Contenuto(File("Zarvel.ini")));
  EXPECT_EQ(m.value("Recent Files/RecentFile1").toString().toStdString(), "/a/b.zrv");
  EXPECT_EQ(m.value("System/LastDirectory").toString().toStdString(), "/a/");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1"), "2");
}

// A name's settings are its file's alone: what the company-wide file holds (written under
// no product name) never stands in for a key the product's file lacks, so a section the
// program deletes stays deleted.
TEST_F(CartellaImpostazioni, ANamesSettingsAreItsFilesAlone) {
  Platform::SaveSetting("", "Recent Files", "RecentFile1", "/other/a.zrv");
  Platform::SaveSetting("", "Recent Files", "RecentFile2", "/other/b.zrv");
  Platform::SaveSetting("Zarvel.ini", "Recent Files", "RecentFile1", "/mine/c.zrv");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile2", "none"), "none");
  Platform::DeleteSetting("Zarvel.ini", "Recent Files", "");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile1", "none"), "none") << "deleted";
  EXPECT_EQ(Platform::GetSetting("", "Recent Files", "RecentFile2", "none"), "/other/b.zrv")
      << "the company-wide file keeps its own";
}

// An earlier build kept the unit choices and recent files in Zarvel.ini.ini (and before
// that, the notes). At the first reading they move into Zarvel.ini, where a key the file
// already holds keeps its value; the old file then goes, so the move happens once.
TEST_F(CartellaImpostazioni, TheDoubledOldNameMovesAcrossOnce) {
  Platform::SaveSetting("Zarvel", "TextMemo", "Text", "newer notes");
  Platform::SaveSetting("Zarvel", "System", "LastDirectory", "/engines/");
  const QString vecchio = File("Zarvel.ini.ini");
  {
    // As the earlier build wrote it: Qt's own INI format under the application name "Zarvel.ini".
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "KORVA-DELTI", "Zarvel.ini");
    ASSERT_EQ(s.fileName(), vecchio);
    s.setValue("System/Unit1", "2");
    s.setValue("System/Unit10", "1");
    s.setValue("Recent Files/RecentFile1", QString::fromLatin1("/engines/porta \xE0, 125.zrv"));
    s.setValue("Recent Files/RecentFile2", "/engines/lamelle125.zrv");
    s.setValue("TextMemo/Text", "older notes");
    s.setValue("TextMemo/Width", "150");
  }
  ASSERT_TRUE(QFile::exists(vecchio));

  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile1"), "/engines/porta \xE0, 125.zrv");
  EXPECT_FALSE(QFile::exists(vecchio)) << "moved, then gone";
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile2"), "/engines/lamelle125.zrv");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "System", "Unit1"), "2");
  EXPECT_EQ(Platform::GetSetting("Zarvel.ini", "System", "Unit10"), "1");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "LastDirectory"), "/engines/");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "TextMemo", "Text"), "newer notes") << "the file's own key stays";
  EXPECT_EQ(Platform::GetSetting("Zarvel", "TextMemo", "Width"), "150");
  // The moved keys are in the file itself, not only in this process's memory.
  const QSettings::SettingsMap m = Platform::ParseIni(TestSupport::Contenuto(File("Zarvel.ini")));
  EXPECT_EQ(m.value("System/Unit1").toString().toStdString(), "2");
  EXPECT_EQ(m.size(), 7);
}

// The recent files are one ordered list: the file's own entries (the newer) come first,
// then the old file's that it lacks, whatever their case, six at most.
TEST_F(CartellaImpostazioni, TheOldRecentFilesMergeBehindTheNewerOnes) {
  struct Caso {
    QStringList nuovi, vecchi, attesi;
  };
  const QString a = "/e/porta125.zrv", b = "/e/lamelle125.zrv", c = "/e/rotante125.zrv";
  const Caso casi[] = {
      {{a}, {b, a}, {a, b}},
      {{a}, {"/E/PORTA125.zrv", b}, {a, b}},
      {{}, {b, a}, {b, a}},
      {{a, b}, {}, {a, b}},
      {{"/1", "/2", "/3", "/4", "/5"}, {"/6", "/7", c}, {"/1", "/2", "/3", "/4", "/5", "/6"}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nuovi.join(' ').toStdString() + " + " + k.vecchi.join(' ').toStdString());
    QFile::remove(File("Zarvel.ini"));
    for (int n = 0; n < k.nuovi.size(); ++n)
      Platform::SaveSetting("Zarvel.ini", "Recent Files", "RecentFile" + std::to_string(n + 1),
                            k.nuovi[n].toStdString());
    Platform::SaveSetting("Zarvel", "System", "LastDirectory", "/e/");
    {
      QSettings s(QSettings::IniFormat, QSettings::UserScope, "KORVA-DELTI", "Zarvel.ini");
      for (int n = 0; n < k.vecchi.size(); ++n) s.setValue(QStringLiteral("Recent Files/RecentFile%1").arg(n + 1), k.vecchi[n]);
    }
    QStringList letti;
    for (int n = 1; n <= 6; ++n) {
      const std::string v = Platform::GetSetting("Zarvel.ini", "Recent Files", "RecentFile" + std::to_string(n), "Not Used");
      if (v != "Not Used") letti << QString::fromStdString(v);
    }
    EXPECT_EQ(letti.join(" | ").toStdString(), k.attesi.join(" | ").toStdString());
    EXPECT_FALSE(QFile::exists(File("Zarvel.ini.ini")));
  }
}
