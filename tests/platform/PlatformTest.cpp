/*
 * Tests the program's platform helpers, one group per header: number formatting and parsing,
 * rounding, Latin-1 text helpers, binary reading and writing, settings, and the message service.
 * Each test builds its own inputs. The settings tests read and write the user's real settings
 * file, so each removes the keys or sections it wrote before it ends. The binary tests work inside
 * a temporary folder, which is deleted with it.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/VbFormat.h"
#include "platform/VbVal.h"

using namespace Platform;

TEST(Format, PatternsTheProgramUses) {
  struct Case {
    double v;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {0.5, "##0.0##", "0.5"},
      {0.85, "##.0#", ".85"},
      {14000, "##.0#", "14000.0"},
      {-0.5, "##.0#", "-.5"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {54, "##0.0##", "54.0"},
      {1.23456, "##0.0##", "1.235"},
      {2.675, "0.00", "2.68"},
      {0, "#", ""},
      {0, "##0.0", "0.0"},
      {5, "#.##", "5."},
      {3.14159, "###.00", "3.14"},
      {12345.6, "#####", "12346"},
      {7, "00", "07"},
      {0.05, "000.00", "000.05"},
      {99.99, "##0.0", "100.0"},
      {0.9996, "0.000", "1.000"},
      {1e-7, "##0.0##", "0.0"},
      {123.4, "###", "123"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.v, c.pattern), c.expected) << c.v << " " << c.pattern;
}

// The locale name is copied because the string setlocale returns may be overwritten by the next
// call. If neither comma locale exists, the test still runs under the C locale. The original
// locale is restored at the end so later tests are not affected.
TEST(Format, SameUnderDecimalCommaLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "it_IT.UTF-8")) std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(Format(0.85, "##.0#"), ".85");
  EXPECT_EQ(Format(-0.5, "##.0#"), "-.5");
  EXPECT_DOUBLE_EQ(Val("1.25"), 1.25);
  std::setlocale(LC_ALL, saved.c_str());
}

// Val stops at the first character that cannot continue a number. "1.2.3" gives 1.2 and "1e" gives
// 1, because an exponent with no digits is dropped. Blanks inside the number are skipped, so "1 2"
// reads as 12.
TEST(Val, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double v;
  };
  const Case cases[] = {{"", 0},        {"-", 0},      {".", 0},          {"  12.5", 12.5}, {"-3.25abc", -3.25},
                        {"1.2.3", 1.2}, {"1e3", 1000}, {"2.5E-1x", 0.25}, {"1 2", 12},      {"+7", 7},
                        {"abc", 0},     {"1e", 1},     {".5", 0.5},       {"-.5", -0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.v) << c.text;
}

// NInt rounds halves to even (600.5 to 600, 601.5 to 602), Int rounds down and Fix cuts toward
// zero. ToInt16Checked rounds before it checks the range: 32767.6 would become 32768, so it gives
// no value. RGB puts red in the low byte, so pure blue is 0xFF0000.
TEST(Rounding, HalfToEvenAndFriends) {
  EXPECT_EQ(NInt(600.5), 600);
  EXPECT_EQ(NInt(601.5), 602);
  EXPECT_EQ(NInt(-0.5), 0);
  EXPECT_EQ(NInt(-1.5), -2);
  EXPECT_EQ(NInt(2.4999), 2);
  EXPECT_EQ(Int(-1.5), -2);
  EXPECT_EQ(Fix(-1.5), -1);
  EXPECT_EQ(ToInt16Checked(32767.4).value(), 32767);
  EXPECT_FALSE(ToInt16Checked(32767.6).has_value());
  EXPECT_FALSE(ToInt16Checked(-40000).has_value());
  EXPECT_FALSE(ToInt16Checked(std::nan("")).has_value());
  EXPECT_DOUBLE_EQ(RoundDecimals(1.4946875, 6), 1.494688);
  EXPECT_EQ(RGB(255, 0, 0), 255);
  EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
}

// NInt saturates at the int32 ends and gives 0 for NaN. A tie at the ends still goes to even:
// -2147483647.5 gives -2147483648. That minimum is written as -2147483647 - 1 because the literal
// 2147483648 does not fit an int before it is negated.
TEST(Rounding, NIntAtTiesAndAtTheEndsOfItsRange) {
  struct Case {
    double x;
    int32_t n;
  };
  const Case cases[] = {
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {2.5, 2},
      {-2.5, -2},
      {3.5, 4},
      {-3.5, -4},
      {-0.7, -1},
      {-1e-300, 0},
      {1e9 + 0.5, 1000000000},
      {2147483646.5, 2147483646},
      {2147483646.7, 2147483647},
      {2147483647.4, 2147483647},
      {1e300, 2147483647},
      {-2147483647.5, -2147483648},
      {-2147483648.4, -2147483647 - 1},
      {-1e300, -2147483647 - 1},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NInt(c.x), c.n) << c.x;
  EXPECT_EQ(NInt(std::numeric_limits<double>::infinity()), 2147483647);
  EXPECT_EQ(NInt(-std::numeric_limits<double>::infinity()), -2147483647 - 1);
}

// Mid and InStr count from 1: "[Tab]" starts at the fourth character of "abc[Tab]x". FixedText
// pads with blanks or cuts to exactly the given width.
TEST(Text, FixedAndTrim) {
  EXPECT_EQ(FixedText("abc", 5), "abc  ");
  EXPECT_EQ(FixedText("abcdef", 3), "abc");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(UCase("alesaggio\xe0"), "ALESAGGIO\xc0");
  EXPECT_EQ(Mid("abcdef", 3, 2), "cd");
  EXPECT_EQ(InStr("abc[Tab]x", "[Tab]"), 4);
  // The literal is split in two because "\xb0C" would read C as a third hex digit of the escape.
  EXPECT_EQ(ToLatin1(FromLatin1("\xb0"
                                "C")),
            "\xb0"
            "C");
}

TEST(BinaryIO, RoundTripAndShortRead) {
  BinaryWriter w;
  w.I16(-2);
  w.I32(123456);
  w.F32(1.5f);
  w.F64(-2.25);
  w.Text("Zarvel");
  w.FixedText("ab", 4);
  // Text takes a 16-bit count plus its 6 bytes, and FixedText takes its full 4 bytes, padded with
  // blanks.
  ASSERT_EQ(w.Size(), 2 + 4 + 4 + 8 + 2 + 6 + 4);
  BinaryReader r(w.Data());
  int16_t a = 0;
  int32_t b = 0;
  float c = 0;
  double d = 0;
  std::string t, f;
  EXPECT_TRUE(r.I16(a) && r.I32(b) && r.F32(c) && r.F64(d) && r.Text(t) && r.FixedText(f, 4));
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 123456);
  EXPECT_EQ(c, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(t, "Zarvel");
  EXPECT_EQ(f, "ab  ");
  EXPECT_TRUE(r.AtEnd());

  // One byte short: the failed read reports an error and leaves its target unchanged.
  QByteArray shortData = w.Data().left(w.Size() - 1);
  BinaryReader s(shortData);
  // The skip stops at the FixedText, which now has only 3 of its 4 bytes. After that failure even
  // the 2-byte I16 fails, so an error stays set once it happens.
  s.Skip(2 + 4 + 4 + 8 + 2 + 6);
  std::string g = "keep";
  EXPECT_FALSE(s.FixedText(g, 4));
  EXPECT_EQ(g, "keep");
  EXPECT_FALSE(s.Ok());
  int16_t h = 9;
  EXPECT_FALSE(s.I16(h));
  EXPECT_EQ(h, 9);

  // A text whose count runs past the end of the data is refused.
  BinaryWriter bad;
  // The count says 100 bytes, but only 3 follow it.
  bad.I16(100);
  bad.Bytes("abc", 3);
  BinaryReader br(bad.Data());
  std::string x = "old";
  EXPECT_FALSE(br.Text(x));
  EXPECT_EQ(x, "old");
}

TEST(BinaryIO, SaveIsAtomic) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.bin");
  BinaryWriter w;
  w.I32(7);
  ASSERT_TRUE(w.SaveTo(path));
  QByteArray back;
  ASSERT_TRUE(BinaryReader::LoadFile(path, back, 1 << 20));
  EXPECT_EQ(back, w.Data());
  QString err;
  WriteFailure why = WriteFailure::None;
  EXPECT_FALSE(w.SaveTo(dir.filePath("missing/deeper/a.bin"), &err, &why));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_EQ(why, WriteFailure::NoFolder);
  EXPECT_FALSE(BinaryReader::LoadFile(dir.filePath("nothing.bin"), back, 1 << 20));
}

// A name as long as the file system holds (255 bytes, in two scripts) is written, and
// written over, like any other, its temporary file never a name the folder could not
// hold; one byte longer is refused as a name too long. Nothing else is left in the folder.
TEST(BinaryIO, SavesUnderANameAsLongAsTheFileSystemHolds) {
  QTemporaryDir dir;
  BinaryWriter w;
  w.I32(7);
  // Ł takes two UTF-8 bytes and 試 takes three, so 127 × 2 + 1 and 85 × 3 both come to 255 bytes.
  // Adding "b" makes 256.
  for (const QString& nome : {QString(127, QChar(0x0141)) + QStringLiteral("a"), QString(85, QChar(0x8a66))}) {
    SCOPED_TRACE(nome.toStdString());
    ASSERT_EQ(QFile::encodeName(nome).size(), 255);
    const QString path = dir.filePath(nome);
    WriteFailure why = WriteFailure::Other;
    ASSERT_TRUE(w.SaveTo(path, nullptr, &why));
    EXPECT_EQ(why, WriteFailure::None);
    ASSERT_TRUE(w.SaveTo(path)) << "written over";
    QByteArray back;
    ASSERT_TRUE(BinaryReader::LoadFile(path, back, 1 << 20));
    EXPECT_EQ(back, w.Data());
    EXPECT_FALSE(w.SaveTo(path + QStringLiteral("b"), nullptr, &why));
    EXPECT_EQ(why, WriteFailure::NameTooLong);
    // Only the saved file is left, so no temporary file survived either the write or the refused
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{nome});
    // The file is removed so the next name starts from an empty folder and the list check stays
    // exact.
    QFile::remove(path);
  }
}

TEST(Settings, ReadWriteDelete) {
  EXPECT_EQ(GetSetting("Zarvel.ini", "System", "Unit1", "Not Used"), "Not Used");
  SaveSetting("Zarvel.ini", "System", "Unit1", "2");
  EXPECT_EQ(GetSetting("Zarvel.ini", "System", "Unit1", "Not Used"), "2");
  DeleteSetting("Zarvel.ini", "System", "Unit1");
  DeleteSetting("Zarvel.ini", "System", "Unit1"); // a missing key is no error
  EXPECT_EQ(GetSetting("Zarvel.ini", "System", "Unit1", "x"), "x");
}

TEST(Settings, SeveralKeysAreWrittenOnlyWhenOneChanges) {
  const std::vector<std::pair<std::string, std::string>> chiavi = {{"A", "1"}, {"B", "x y"}};
  SaveSettings("Zarvel.ini", "Prova", chiavi);
  EXPECT_EQ(GetSetting("Zarvel.ini", "Prova", "A"), "1");
  EXPECT_EQ(GetSetting("Zarvel.ini", "Prova", "B"), "x y");
  // The file is replaced by a new one at every write: its inode tells whether it was.
  // ("Zarvel.ini" names the file Zarvel.ini.)
  const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, "KORVA-DELTI", "Zarvel").fileName();
  auto inode = [&] {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
  };
  const auto primo = inode();
  ASSERT_NE(primo, 0u) << file.toStdString();
  SaveSettings("Zarvel.ini", "Prova", chiavi);
  EXPECT_EQ(inode(), primo) << "nothing changed, nothing written";
  SaveSettings("Zarvel.ini", "Prova", {{"A", "1"}, {"B", "z"}});
  EXPECT_NE(inode(), primo);
  EXPECT_EQ(GetSetting("Zarvel.ini", "Prova", "B"), "z");
  DeleteSetting("Zarvel.ini", "Prova");
}

TEST(MessageService, ScriptedAnswersAndDefaults) {
  TestSupport::ScriptedMessages msgs;
  msgs.Answer(vbNo);
  EXPECT_EQ(MsgBox("Save?", vbYesNoCancel + vbQuestion, "T"), vbNo);
  EXPECT_EQ(MsgBox("Again?", vbYesNo + vbDefaultButton2), vbNo);
  EXPECT_EQ(MsgBox("Info"), vbOK);
  ASSERT_EQ(msgs.Shown().size(), 3u);
  EXPECT_EQ(msgs.Shown()[0].title, "T");
  EXPECT_EQ(DefaultAnswer(vbYesNoCancel), vbYes);
  // The count is compared to its value before the call, not to a fixed number.
  int before = BeepCount();
  Beep();
  EXPECT_EQ(BeepCount(), before + 1);
}
