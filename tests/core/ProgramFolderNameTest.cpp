// A program folder whose name holds an accented letter: the language file, its plain
// copy and the options file are all found through the one folder text.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"

TEST(ProgramFolderName, AccentedFolderHoldsLanguageAndOptionsFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString cartella = dir.path() + QStringLiteral("/Zarv\u00e9l/");
  ASSERT_TRUE(QDir().mkpath(cartella));
  ASSERT_TRUE(QFile::copy(TestSupport::ProgramDir() + "/Zarvel.lng", cartella + "Zarvel.lng"));

  const std::string salvataCartella = LoadSaveFile::CartellaProgramma;
  const std::string salvataCopia = LOADTXT2::FileLinguaTemporaneo;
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

  LoadSaveFile::CartellaProgramma = salvataCartella;
  LOADTXT2::FileLinguaTemporaneo = salvataCopia;
}
