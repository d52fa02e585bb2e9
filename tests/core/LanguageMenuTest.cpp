// Menu sections: the field reader and the menu parser.
#include "LanguageFixture.h"
#include "platform/MessageService.h"
#include "platform/Text.h"

namespace {

// Caption and items of parsed menu k, stripped, as a window puts them on its menu bar.
std::vector<std::string> MenuAt(int k) {
  const auto menus = LOADTXT2::MenuLetti();
  if (k >= static_cast<int>(menus.size())) return {"<no menu>"};
  std::vector<std::string> out = {menus[static_cast<size_t>(k)].Titolo};
  const auto& items = menus[static_cast<size_t>(k)].Voci;
  out.insert(out.end(), items.begin() + 1, items.end());
  return out;
}

} // namespace

TEST(LanguageMenuField, ReadsUpToTheSeparator) {
  struct Case {
    std::string text;
    const char* sep;
    int16_t start;
    const char* token;
    int16_t more;
    int16_t next;
  };
  const Case cases[] = {
      {"File=New,Open", "=", 1, "File", -1, 6},
      {"New,Open", ",", 1, "New", -1, 5},
      {"New,Open", ",", 5, "Open", 0, 9},
      {"File", "=", 1, "File", 0, 5},  // no separator: the whole text, nothing follows
      {"File=", "=", 1, "File", 0, 6}, // nothing after the separator
      {"New, Open", ",", 5, " Open", 0, 10},
      {" B,C", ",", 1, " B", 0, 4}, // the leading blank shortens the reading: C is lost
      {"", ",", 1, " ", 0, 2},      // beyond the text a blank is taken
      {"A,B  ", ",", 3, "B", 0, 4}, // the trailing blanks lie past the end
  };
  for (const Case& c : cases) {
    int16_t start = c.start;
    std::string token = "old";
    EXPECT_EQ(LOADTXT2::EstraiCampo(c.text, c.sep, start, token), c.more) << "[" << c.text << "]";
    EXPECT_EQ(token, c.token) << "[" << c.text << "]";
    EXPECT_EQ(start, c.next) << "[" << c.text << "]";
  }
}

using LanguageMenu = LanguageFolder;

TEST_F(LanguageMenu, ParsesCaptionsItemsAndContinuations) {
  WritePlainCopy({"[MnuOther]", "X=Y", "", "[MnuTest]", "A=B,C", "A=D, E", "F", "G=", "H=I,-,J  ", "", "Z=never read"});
  LOADTXT2::LeggiMenu("MnuTest");
  ASSERT_EQ(LOADTXT2::NumeroMenu, 4);
  EXPECT_EQ(MenuAt(1), (std::vector<std::string>{"A", "B", "C", "D", "E"})); // continued, numbered on
  EXPECT_EQ(MenuAt(2), (std::vector<std::string>{"F"}));                     // no "="
  EXPECT_EQ(MenuAt(3), (std::vector<std::string>{"G"}));                     // nothing after "="
  EXPECT_EQ(MenuAt(4), (std::vector<std::string>{"H", "I", "-", "J"}));
  // The tables hold 50-character fixed texts.
  EXPECT_EQ(LOADTXT2::TestiMenu[1].Titolo, Platform::FixedText("A", 50));
  EXPECT_EQ(LOADTXT2::TestiMenu[1].Voci[4], Platform::FixedText(" E", 50));
}

TEST_F(LanguageMenu, BlanksWhereTheFormatForbidsThem) {
  WritePlainCopy({"[MnuTest]", "A= B,C", "B=  X,YZW", " K=L,M", "Caption=" + std::string(120, 'q'), ""});
  LOADTXT2::LeggiMenu("MnuTest");
  ASSERT_EQ(LOADTXT2::NumeroMenu, 4);
  EXPECT_EQ(MenuAt(1), (std::vector<std::string>{"A", "B"}));       // one blank after "=": C dropped
  EXPECT_EQ(MenuAt(2), (std::vector<std::string>{"B", "X", "Y"}));  // two blanks: ZW cut off
  EXPECT_EQ(MenuAt(3), (std::vector<std::string>{"K", "=L", "M"})); // items start at the "="
  // Lines are cut to 110 characters and items to 50.
  EXPECT_EQ(MenuAt(4), (std::vector<std::string>{"Caption", std::string(50, 'q')}));
}

TEST_F(LanguageMenu, IgnoresThe31stMenuAndThe31stItem) {
  std::vector<std::string> lines = {"[MnuTest]"};
  std::string items;
  for (int e = 1; e <= 25; ++e) items += (e > 1 ? "," : "") + std::to_string(e);
  lines.push_back("M1=" + items);
  lines.push_back("M1=26,27,28,29,30,31,32");
  for (int k = 2; k <= 31; ++k) lines.push_back("M" + std::to_string(k) + "=x" + std::to_string(k));
  lines.push_back("");
  WritePlainCopy(lines);

  LOADTXT2::LeggiMenu("MnuTest");
  EXPECT_EQ(LOADTXT2::NumeroMenu, 30);
  EXPECT_EQ(LOADTXT2::NumeroVociMenu[1], 30);
  EXPECT_EQ(MenuAt(1).back(), "30");
  EXPECT_EQ(MenuAt(30), (std::vector<std::string>{"M30", "x30"}));
}

TEST_F(LanguageMenu, EveryParseStartsAfresh) {
  WritePlainCopy({"[MnuBig]", "A=1,2,3", "B=4,5", "C=6", "", "[MnuSmall]", "P=", "Q", "", "[MnuEmpty]", ""});
  LOADTXT2::LeggiMenu("MnuBig");
  ASSERT_EQ(LOADTXT2::NumeroMenu, 3);
  // Menus without items count none, whatever the parse before left in the tables.
  LOADTXT2::LeggiMenu("MnuSmall");
  EXPECT_EQ(LOADTXT2::NumeroMenu, 2);
  EXPECT_EQ(LOADTXT2::NumeroVociMenu[1], 0);
  EXPECT_EQ(LOADTXT2::NumeroVociMenu[2], 0);
  EXPECT_EQ(MenuAt(1), (std::vector<std::string>{"P"}));
  LOADTXT2::LeggiMenu("MnuEmpty");
  EXPECT_EQ(LOADTXT2::NumeroMenu, 0);
  EXPECT_EQ(LOADTXT2::MenuLetti().size(), 1u);
}

TEST_F(LanguageMenu, MissingMenuSectionEndsTheProgram) {
  WritePlainCopy({"[mnumain]", "A=B", ""});
  TestSupport::ScriptedMessages messages;
  EXPECT_THROW(LOADTXT2::LeggiMenu("MnuMain"), Platform::ProgramEnded);
  EXPECT_EQ(OnlyMessage(messages), Platform::PathInText(Folder() + "Zarvel.lng") + ": [MnuMain] section not Found!");
}
