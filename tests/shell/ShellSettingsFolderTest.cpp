// A settings folder that cannot be written: the user hears of it once per session, with
// the folder named, and the program goes on (the project file is saved and opened).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "platform/Settings.h"
#include "project/ProjectFile.h"
#include "project/RecentFiles.h"

namespace {

// The settings store's folder is taken by a plain file, so no settings file can be made.
class CartellaImpostazioniBloccata : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    QFile blocco(config_.filePath(QStringLiteral("KORVA-DELTI")));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
  }
  void TearDown() override {
    qputenv("XDG_CONFIG_HOME", prima_);
    Platform::SetSettingsFailureHandler(nullptr);
    Platform::SetSettingsSetAsideHandler(nullptr);
  }
  QByteArray prima_ = qgetenv("XDG_CONFIG_HOME");
  std::string Cartella() const { return Platform::PathFromQString(QDir::toNativeSeparators(config_.filePath("KORVA-DELTI"))); }
  QTemporaryDir config_;
};

} // namespace

TEST_F(CartellaImpostazioniBloccata, SaidOnceNamingTheFolderThenTheProgramGoesOn) {
  ShellTest::CartellaPrivata programma;
  Avvio::InstallaAvvisoImpostazioni();
  TestSupport::ScriptedMessages messaggi;

  std::string cartella = Platform::PathFromQString(programma.dir.path()), nome = "engine.zrv";
  int16_t prova = 1;
  Generale::Prove[1].NomeProva = "settings test";
  ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, prova)); // writes the last folder and the recent files
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  const Platform::MessageRequest& m = messaggi.Shown()[0];
  EXPECT_EQ(m.prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 81) + " " + Platform::PathInText(Cartella()));
  EXPECT_EQ(m.style & Platform::vbExclamation, Platform::vbExclamation);
  EXPECT_TRUE(QFile::exists(programma.dir.filePath("engine.zrv")));

  // Every later write of the session fails as quietly as before.
  Generale::Prove[1] = {};
  LUCI::ApriProva(cartella, nome);
  std::string altro = programma.Percorso("other.zrv");
  LoadSaveFile::AggiungiRecente(altro);
  EXPECT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_EQ(Generale::Prove[1].NomeProva, "settings test") << "the file opens";
}
