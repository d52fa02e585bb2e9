// A program folder named in any script: the language file, its plain copy, the options
// file and the simulation's boundary table are all found through the one folder path, and
// the documents folder of a home named so is the real one.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "core/Percorsi.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "simulation/PrestTabella.h"

namespace {
// The program folder and the language copy's path go back to what they were.
struct CartellaRipristinata {
  const std::string cartella = LoadSaveFile::CartellaProgramma;
  const std::string copia = LOADTXT2::FileLinguaTemporaneo;
  ~CartellaRipristinata() {
    LoadSaveFile::CartellaProgramma = cartella;
    LOADTXT2::FileLinguaTemporaneo = copia;
  }
};
} // namespace

TEST(ProgramFolderName, AnyScriptHoldsLanguageOptionsAndBoundaryTable) {
  const CartellaRipristinata ripristino;
  for (const QString& nome : {QStringLiteral("Zarv\u00e9l"), QStringLiteral("\u0141\u00f3d\u017a"),
                              QStringLiteral("\u041c\u043e\u0442\u043e\u0440\u044b"), QStringLiteral("\u65e5\u672c"),
                              QStringLiteral("with space")}) {
    SCOPED_TRACE(nome.toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cartella = dir.path() + "/" + nome + "/bin/";
    ASSERT_TRUE(QDir().mkpath(cartella));
    for (const char* file : {"Zarvel.lng", "prest.ini"})
      ASSERT_TRUE(QFile::copy(TestSupport::ProgramDir() + "/" + file, cartella + file));
    LoadSaveFile::CartellaProgramma = Platform::PathFromQString(cartella);

    TestSupport::ScriptedMessages messaggi;
    EXPECT_NO_THROW(LOADTXT2::CaricaLingua());
    EXPECT_TRUE(messaggi.Shown().empty()) << (messaggi.Shown().empty() ? "" : messaggi.Shown()[0].prompt);
    EXPECT_FALSE(LOADTXT2::Testo(LOADTXT2::Lingua, 1).empty());
    EXPECT_TRUE(QFile::exists(cartella + "Zarvel@@.lng"));
    LOADTXT2::CancellaFileLinguaTemporaneo();
    EXPECT_FALSE(QFile::exists(cartella + "Zarvel@@.lng"));

    EXPECT_TRUE(LUCI::OpzioniPredefinite());
    EXPECT_EQ(QFile(cartella + "Zarvel.ini").size(), 702);
    EXPECT_NO_THROW(Prest::LeggiTabellaEstremi());
    // Nothing was written anywhere but in the folder named.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{nome});
  }
}

// A language file missing from such a folder is named as it is, not as its Latin-1 rendering.
TEST(ProgramFolderName, AMissingLanguageFileIsNamedByItsRealPath) {
  QTemporaryDir dir;
  const QString cartella = dir.path() + QStringLiteral("/\u0141\u00f3d\u017a/");
  ASSERT_TRUE(QDir().mkpath(cartella));
  const CartellaRipristinata ripristino;
  LoadSaveFile::CartellaProgramma = Platform::PathFromQString(cartella);
  TestSupport::ScriptedMessages messaggi;
  EXPECT_THROW(LOADTXT2::CaricaLingua(), Platform::ProgramEnded);
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_EQ(Platform::ShownText(messaggi.Shown()[0].prompt), cartella + "Zarvel.lng: File not Found!");
}

// HOME named beyond Latin-1: the documents folder proposed is that home (or its documents
// folder), a folder that exists.
TEST(ProgramFolderName, TheDocumentsFolderOfAHomeInAnyScriptIsTheRealOne) {
  QTemporaryDir dir;
  const QString casa = dir.path() + QStringLiteral("/home-\u0141ukasz");
  ASSERT_TRUE(QDir().mkpath(casa));
  const QByteArray prima = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(casa));
  const QString documenti = Platform::PathToQString(Generale::CartellaDocumenti());
  qputenv("HOME", prima);
  EXPECT_TRUE(documenti == casa || documenti.startsWith(casa + "/")) << documenti.toStdString();
  EXPECT_TRUE(QDir(documenti).exists()) << documenti.toStdString();
}
