// Text sections of the plain copy: where a section starts and ends, and the limits.
#include "LanguageFixture.h"
#include "platform/MessageService.h"

using LanguageSection = LanguageFolder;

TEST_F(LanguageSection, ReadsTheTextsUpToTheFirstEmptyLine) {
  WritePlainCopy(
      {"[Other]", "not this", "", "notes about [Tab] here", "  first  ", "second", "   ", "[Next]", "third", ""});
  LOADTXT2::Sezione tab = {"", "stale 1", "stale 2", "stale 3", "stale 4"};
  LOADTXT2::LeggiSezione(" Tab ", tab); // the name is stripped
  // Any line holding the bracketed name starts the section; a blank line ends it.
  EXPECT_EQ(tab, (LOADTXT2::Sezione{"", "first", "second"}));

  LOADTXT2::Sezione next;
  LOADTXT2::LeggiSezione("Next", next);
  EXPECT_EQ(next, (LOADTXT2::Sezione{"", "third"}));
  EXPECT_EQ(LOADTXT2::Testo(next, 1), "third");
  for (int n : {-1, 0, 2, 500}) EXPECT_EQ(LOADTXT2::Testo(next, n), "") << n;
}

TEST_F(LanguageSection, KeepsAtMost181TextsOfAtMost110Characters) {
  std::vector<std::string> lines = {"[Long]"};
  for (int n = 1; n <= 200; ++n) lines.push_back("text " + std::to_string(n));
  lines[1] = "   " + std::string(107, 'a') + std::string(20, 'b');  // 130 characters
  lines[2] = std::string(105, 'c') + std::string(10, ' ') + "tail"; // blanks at the cut
  lines.push_back("");
  lines.push_back("[After]");
  lines.push_back("after");
  WritePlainCopy(lines);

  LOADTXT2::Sezione s;
  LOADTXT2::LeggiSezione("Long", s);
  ASSERT_EQ(s.size(), 182u);
  EXPECT_EQ(s[1], std::string(107, 'a')); // cut to 110, then stripped
  EXPECT_EQ(s[2], std::string(105, 'c'));
  EXPECT_EQ(s[181], "text 181");
  // The dropped lines are still read up to the empty line.
  LOADTXT2::Sezione after;
  LOADTXT2::LeggiSezione("After", after);
  EXPECT_EQ(after, (LOADTXT2::Sezione{"", "after"}));
}

// The messages name the user's language file: the plain copy goes with the program.
TEST_F(LanguageSection, FailuresNameTheLanguageFileAndEndTheProgram) {
  struct Case {
    const char* what;
    int kind;
    std::string message;
  };
  const std::string path = Platform::PathInText(Folder() + "Zarvel.lng"); // as a message names it
  const Case cases[] = {
      {"missing section", 0, path + ": [MsgBox] section not Found!"},
      {"missing plain copy", 1, path + ": File not Found!"},
      {"folder in its place", 2,
       path + ": its working copy " + Platform::PathInText(Folder() + "Zarvel@@.lng") + " is not a regular file."},
  };
  for (const Case& c : cases) {
    QFile::remove(Path("Zarvel@@.lng"));
    QDir(dir_.path()).rmdir("Zarvel@@.lng");
    if (c.kind == 0) WritePlainCopy({"[msgbox]", "case counts", "", "[Common]", "x", ""});
    if (c.kind == 2) {
      ASSERT_TRUE(QDir(dir_.path()).mkdir("Zarvel@@.lng"));
    }
    TestSupport::ScriptedMessages messages;
    LOADTXT2::Sezione s;
    EXPECT_THROW(LOADTXT2::LeggiSezione("MsgBox", s), Platform::ProgramEnded) << c.what;
    EXPECT_EQ(OnlyMessage(messages), c.message) << c.what;
  }
}

TEST_F(LanguageSection, LoadStopsAtTheFirstMissingSection) {
  std::vector<std::string> lines;
  for (const auto& s : LOADTXT2::SezioniTesti()) {
    if (std::string(s.Nome) == "Unita") continue;
    lines.push_back(std::string("[") + s.Nome + "]");
    lines.push_back(std::string("text of ") + s.Nome);
    lines.push_back("");
  }
  WritePlainCopy(lines);
  LOADTXT2::Tab = {"", "untouched"};
  TestSupport::ScriptedMessages messages;
  EXPECT_THROW(LOADTXT2::CaricaTesti(), Platform::ProgramEnded);
  EXPECT_EQ(OnlyMessage(messages), Platform::PathInText(Folder() + "Zarvel.lng") + ": [Unita] section not Found!");
  EXPECT_EQ(LOADTXT2::Testo(LOADTXT2::Quantity, 1), "text of Quantity");
  EXPECT_EQ(LOADTXT2::Testo(LOADTXT2::Tab, 1), "untouched"); // sections after it are not read
}
