// The scrambled language file: its key, the build tool that writes it and the decoder.
#include <QProcess>
#include <QRandomGenerator>
#include <set>
#include <sys/stat.h>

#include "LanguageFixture.h"
#include "core/DECODWIN.h"
#include "platform/MessageService.h"

namespace {

using Fixture = LanguageFolder;

// One record as the tool writes it: text, end marker, filler, scrambled.
std::string Record(const std::string& text) {
  std::string r = text + static_cast<char>(145);
  r.resize(110, '\0');
  return DECODWIN::XorStringhe(r, DECODWIN::CostruisciChiave());
}

std::vector<std::string> ReadLines(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<std::string> lines;
  for (const QByteArray& l : f.readAll().split('\n')) lines.push_back(l.toStdString());
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

} // namespace

TEST(LanguageKey, SameOnEveryRunAndReversible) {
  const std::string key = DECODWIN::CostruisciChiave();
  ASSERT_EQ(key.size(), 110u);
  EXPECT_EQ(DECODWIN::CostruisciChiave(), key);
  // A key of a few repeated codes would leave the text readable.
  EXPECT_GT(std::set<char>(key.begin(), key.end()).size(), 60u);

  const std::string text = "Port timing \xB0 [MsgBox] \x91 end";
  const std::string scrambled = DECODWIN::XorStringhe(text, key);
  EXPECT_EQ(scrambled.size(), text.size());
  EXPECT_NE(scrambled, text);
  EXPECT_EQ(DECODWIN::XorStringhe(scrambled, key), text);
  EXPECT_EQ(DECODWIN::XorStringhe(std::string("\x0F\xF0", 2), std::string("\xFF\xFF", 2)), std::string("\xF0\x0F", 2));
  // Past the end of a short key the text is left as it is.
  EXPECT_EQ(DECODWIN::XorStringhe("abc", std::string(1, '\x01')), "`bc");
}

class LanguageTool : public LanguageFolder {
protected:
  // Runs the build tool on a source folder written by the test.
  int Compile(const std::vector<std::pair<std::string, std::string>>& files, std::string* errors = nullptr) {
    QDir(dir_.path()).mkdir("src");
    for (const auto& [name, text] : files) Write("src/" + name, text);
    QProcess p;
    p.start(TestSupport::ProgrammaCostruito(QStringLiteral("lngc")), {Path("src"), Path("Zarvel.lng")});
    EXPECT_TRUE(p.waitForFinished(30000));
    if (errors) *errors = p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
};

TEST_F(LanguageTool, CompileThenDecodeGivesTheSourceLinesBack) {
  const std::string maxText(109, 'm');
  ASSERT_EQ(Compile({{"sections.txt", "# order\nAlpha\n\nBeta\n"},
                     {"Alpha.txt", "# comment\n1|First text\n\n2|  padded  \r\n3|" + maxText + "\n"},
                     // UTF-8 source: the degree sign becomes its Latin-1 code.
                     {"Beta.txt", "1|Angle 90\xC2\xB0\n2|a=b,c\n"}}),
            0);
  EXPECT_EQ(QFileInfo(Path("Zarvel.lng")).size(), 9 * 110);

  DECODWIN::DecodificaFileLingua(Folder() + "Zarvel");
  const std::vector<std::string> expected = {"[Alpha]", "First text",   "  padded  ", maxText, "",
                                             "[Beta]",  "Angle 90\xB0", "a=b,c",      ""};
  EXPECT_EQ(ReadLines(Path("Zarvel@@.lng")), expected);

  // The sections read back through the section reader too.
  LOADTXT2::Sezione alpha, beta;
  LOADTXT2::LeggiSezione("Alpha", alpha);
  LOADTXT2::LeggiSezione("Beta", beta);
  EXPECT_EQ(alpha, (LOADTXT2::Sezione{"", "First text", "padded", maxText}));
  EXPECT_EQ(beta, (LOADTXT2::Sezione{"", "Angle 90\xB0", "a=b,c"}));
}

TEST_F(LanguageTool, RefusesSourcesTheReaderWouldMisread) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"110 characters", "1|ok\n2|" + std::string(110, 'x') + "\n", "Alpha.txt:2: text of 110 characters; at most 109"},
      {"a gap", "1|a\n3|c\n", "Alpha.txt:2: text 3 found where text 2 was expected"},
      {"a repeated number", "1|a\n1|b\n", "text 1 found where text 2"},
      {"not starting at 1", "2|b\n", "text 2 found where text 1"},
      {"no number", "hello\n", "Alpha.txt:1: expected a line \"N|text\""},
      {"an empty text", "1|a\n2|   \n", "Alpha.txt:2: empty text"},
      {"the end marker", "1|a\xC2\x91z\n", "code 145"},
      {"another section's header", "1|see [Beta] below\n", "section header [Beta]"},
      {"a character outside Latin-1", "1|\xE2\x82\xAC 5\n", "U+20AC has no Latin-1 code"},
  };
  for (const Case& c : cases) {
    QFile::remove(Path("Zarvel.lng"));
    std::string errors;
    EXPECT_EQ(Compile({{"sections.txt", "Alpha\nBeta\n"}, {"Alpha.txt", c.text}, {"Beta.txt", "1|b\n"}}, &errors), 1)
        << c.what;
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ": " << errors;
    EXPECT_FALSE(QFile::exists(Path("Zarvel.lng"))) << c.what;
  }
  std::string errors;
  EXPECT_EQ(Compile({{"sections.txt", "Alpha\nGamma\n"}, {"Alpha.txt", "1|a\n"}}, &errors), 1);
  EXPECT_NE(errors.find("Gamma.txt: cannot be read"), std::string::npos) << errors;
}

TEST_F(Fixture, DecoderKeepsOnlyRecordsWithTheMarker) {
  std::string noMarker(110, 'x');
  noMarker = DECODWIN::XorStringhe(noMarker, DECODWIN::CostruisciChiave());
  Write("Zarvel.lng", Record("[S]") + Record("one") + noMarker + Record("") + Record("after the end") +
                          Record("two\x91hidden") + std::string(60, 'p')); // a partial record is skipped
  DECODWIN::DecodificaFileLingua(Folder() + "Zarvel");
  EXPECT_EQ(ReadLines(Path("Zarvel@@.lng")), (std::vector<std::string>{"[S]", "one", "", "after the end", "two"}));
  // The empty record ends the section it falls in.
  LOADTXT2::Sezione s;
  LOADTXT2::LeggiSezione("S", s);
  EXPECT_EQ(s, (LOADTXT2::Sezione{"", "one"}));
}

TEST_F(Fixture, MissingLanguageFileIsReportedAndNotCreated) {
  TestSupport::ScriptedMessages messages;
  EXPECT_THROW(LOADTXT2::CaricaLingua(), Platform::ProgramEnded);
  EXPECT_EQ(OnlyMessage(messages), Platform::PathInText(Folder() + "Zarvel.lng") + ": File not Found!");
  EXPECT_EQ(messages.Shown().front().style, Platform::vbOKOnly);
  EXPECT_FALSE(QFile::exists(Path("Zarvel.lng")));
  EXPECT_FALSE(QFile::exists(Path("Zarvel@@.lng")));
}

// A folder or a pipe in place of the file (neither can be read, even by a privileged
// user): the message names the file and says it is no regular file, at once.
TEST_F(Fixture, ALanguageFileThatIsNoRegularFileIsNamedAsSuch) {
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a folder");
    QDir(dir_.path()).rmdir("Zarvel.lng");
    QFile::remove(Path("Zarvel.lng"));
    if (pipe) {
      ASSERT_EQ(::mkfifo(QFile::encodeName(Path("Zarvel.lng")).constData(), 0600), 0);
    } else {
      ASSERT_TRUE(QDir(dir_.path()).mkdir("Zarvel.lng"));
    }
    TestSupport::ScriptedMessages messages;
    EXPECT_THROW(LOADTXT2::CaricaLingua(), Platform::ProgramEnded);
    EXPECT_EQ(OnlyMessage(messages), Platform::PathInText(Folder() + "Zarvel.lng") +
                                         ": not a regular file (a folder, a pipe, a device, a socket): it is not read.");
    EXPECT_FALSE(QFile::exists(Path("Zarvel@@.lng")));
  }
}

TEST_F(Fixture, RandomBytesFindNoLinguaSection) {
  QRandomGenerator random(20261212);
  std::string bytes(110 * 40, '\0');
  for (char& c : bytes) c = static_cast<char>(random.bounded(256));
  Write("Zarvel.lng", bytes);
  TestSupport::ScriptedMessages messages;
  EXPECT_THROW(LOADTXT2::CaricaLingua(), Platform::ProgramEnded);
  EXPECT_EQ(OnlyMessage(messages), Platform::PathInText(Folder() + "Zarvel.lng") + ": [Lingua] section not Found!");
  // The program ends after the message, and the plain copy goes with it.
  EXPECT_FALSE(QFile::exists(Path("Zarvel@@.lng")));
  EXPECT_TRUE(QFile::exists(Path("Zarvel.lng")));
  LOADTXT2::CancellaFileLinguaTemporaneo(); // already gone: no error
}

TEST_F(Fixture, StalePlainCopyIsReplacedBeforeDecoding) {
  WritePlainCopy({"[Lingua]", "OLD", ""});
  Write("Zarvel.lng", Record("[Other]") + Record("x") + Record(""));
  TestSupport::ScriptedMessages messages;
  EXPECT_THROW(LOADTXT2::CaricaLingua(), Platform::ProgramEnded);
  EXPECT_EQ(OnlyMessage(messages), Platform::PathInText(Folder() + "Zarvel.lng") + ": [Lingua] section not Found!");
  EXPECT_FALSE(QFile::exists(Path("Zarvel@@.lng")));
}
