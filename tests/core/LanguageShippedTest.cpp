// The language file the build ships: every section loads, the texts the program reads
// exist, and the menus fit the menu bars of the windows.
#include <QCoreApplication>
#include <QStringDecoder>

#include "platform/Path.h"
#include "LanguageFixture.h"
#include "core/App.h"
#include "core/Percorsi.h"
#include "platform/Text.h"

namespace {

// Texts of one section's source file, as Latin-1, element n = text n.
std::vector<std::string> SourceTexts(const std::string& section) {
  // Reads data/lang/<section>.txt as UTF-8 and returns the Latin-1 text after the first bar of
  // each kept line, in file order; the number before the bar is not checked, and element 0 is a
  // blank filler so that text n sits at index n.
  QFile f(TestSupport::SourceDir() + "/data/lang/" + QString::fromStdString(section) + ".txt");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << section;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(f.readAll());
  std::vector<std::string> texts = {""};
  for (QString line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    const qsizetype bar = line.indexOf('|');
    // Empty lines also have no bar, so they drop out here along with comments.
    if (line.startsWith('#') || bar < 0) continue;
    texts.push_back(Platform::ToLatin1(line.mid(bar + 1)));
  }
  return texts;
}

// Gives the trimmed names in sections.txt, skipping blank lines and lines that start with "#".
std::vector<std::string> SectionList() {
  std::vector<std::string> names;
  QFile f(TestSupport::SourceDir() + "/data/lang/sections.txt");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.trimmed().isEmpty() && !line.startsWith('#')) names.push_back(line.trimmed().toStdString());
  return names;
}

} // namespace

class LanguageShipped : public LanguageFolder {
protected:
  void SetUp() override {
    // The base SetUp must run first: it points the program folder at the temporary folder, where
    // CaricaLingua then looks for Zarvel.lng.
    LanguageFolder::SetUp();
    // A private copy of the shipped file: other test processes may be loading it too.
    const QString shipped = TestSupport::ProgramDir() + "/" + QString::fromStdString(App::ProductName) + ".lng";
    ASSERT_TRUE(QFile::copy(shipped, Path("Zarvel.lng"))) << shipped.toStdString();
    LOADTXT2::CaricaLingua();
  }
};

TEST_F(LanguageShipped, EverySectionLoadsWithItsSourceTexts) {
  const std::vector<std::string> sections = SectionList();
  // sections.txt also lists MnuMain and MnuCurve, which are not text sections, hence the two extra
  // names.
  ASSERT_EQ(sections.size(), LOADTXT2::SezioniTesti().size() + 2); // and the two menu sections
  for (const auto& s : LOADTXT2::SezioniTesti()) {
    EXPECT_NE(std::find(sections.begin(), sections.end(), s.Nome), sections.end()) << s.Nome;
    std::vector<std::string> expected = SourceTexts(s.Nome);
    // The reader strips each text, so "  padded  " in a source file loads as "padded"; the
    // expected texts are trimmed the same way.
    for (auto& t : expected) t = Platform::Trim(t);
    EXPECT_EQ(*s.Testi, expected) << s.Nome;
  }
}

TEST_F(LanguageShipped, MenusFitTheItemArraysOfTheWindows) {
  struct Bar {
    const char* section;
    std::vector<int> items;
  };
  // Each number is the item count of one menu, left to right; 0 means that menu has a caption but
  // no items.
  const Bar bars[] = {
      // File, input data, simulation, functions, graphs, tables, help
      {"MnuMain", {23, 15, 0, 5, 3, 7, 3}},
      // File, curve info, scale, options, graphs, tables, help
      {"MnuCurve", {23, 9, 4, 4, 12, 8, 3}},
  };
  for (const Bar& b : bars) {
    LOADTXT2::LeggiMenu(b.section);
    const auto menus = LOADTXT2::MenuLetti();
    // Element 0 of MenuLetti is not a menu, so three menus give a size of 4.
    ASSERT_EQ(menus.size(), b.items.size() + 1) << b.section;
    for (size_t k = 1; k < menus.size(); ++k) {
      // Voci[0] is unused as well, so the item count is the size minus one.
      EXPECT_EQ(static_cast<int>(menus[k].Voci.size()) - 1, b.items[k - 1]) << b.section << " menu " << k;
      EXPECT_FALSE(menus[k].Titolo.empty()) << b.section << " menu " << k;
      for (size_t e = 1; e < menus[k].Voci.size(); ++e)
        EXPECT_FALSE(menus[k].Voci[e].empty()) << b.section << " menu " << k << " item " << e;
    }
  }
  LOADTXT2::LeggiMenu("MnuMain");
  const auto main = LOADTXT2::MenuLetti();
  EXPECT_EQ(main[1].Voci[23], "E&xit");
  EXPECT_EQ(main[1].Voci[5], "-");
  EXPECT_EQ(main[3].Titolo, "&Simulation");
}

// SetUp's load leaves the plain copy in the temporary folder; the clean-up removes only that copy
// and keeps the scrambled file.
TEST_F(LanguageShipped, ShutDownCleanUpLeavesNoPlainCopy) {
  EXPECT_EQ(LOADTXT2::FileLinguaTemporaneo, Folder() + "Zarvel@@.lng");
  EXPECT_TRUE(QFile::exists(Path("Zarvel@@.lng")));
  LOADTXT2::CancellaFileLinguaTemporaneo();
  EXPECT_FALSE(QFile::exists(Path("Zarvel@@.lng")));
  EXPECT_TRUE(QFile::exists(Path("Zarvel.lng")));
}

// InizializzaPercorsi also makes the executable's folder the current one, even when the program
// starts elsewhere. Both globals are restored at the end because other tests share them.
TEST(LanguagePaths, ProgramFolderIsTheExecutablesFolder) {
  const QString before = QDir::currentPath();
  const std::string savedFolder = LoadSaveFile::CartellaProgramma;
  QDir::setCurrent(QDir::tempPath());
  Generale::InizializzaPercorsi();
  const QString program = QCoreApplication::applicationDirPath();
  EXPECT_EQ(LoadSaveFile::CartellaProgramma, Platform::PathFromQString(QDir::toNativeSeparators(program + "/")));
  EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(program).canonicalPath());
  EXPECT_EQ(QDir(program).canonicalPath(), QDir(TestSupport::ProgramDir()).canonicalPath());
  EXPECT_EQ(LoadSaveFile::NomeImpostazioni, "Zarvel.ini");
  QDir::setCurrent(before);
  LoadSaveFile::CartellaProgramma = savedFolder;
}
