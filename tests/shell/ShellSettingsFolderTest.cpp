// A settings folder that cannot be written: the user hears of it once per session, with
// the folder and the cause named, and the program goes on (the project file is saved and
// opened). A store set aside, or held, is told with the name it now has and why it was
// not read.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/Settings.h"
#include "project/ProjectFile.h"
#include "project/RecentFiles.h"
#include "shell/Avvio.h"

namespace {

// The program's settings in a folder of the test's own while the object lives.
class CartellaImpostazioniDiProva : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
  }
  void TearDown() override {
    qputenv("XDG_CONFIG_HOME", prima_);
    Platform::SetSettingsFailureHandler(nullptr);
    Platform::SetSettingsSetAsideHandler(nullptr);
  }
  QByteArray prima_ = qgetenv("XDG_CONFIG_HOME");
  QTemporaryDir config_;
};

// The settings store's folder is taken by a plain file, so no settings file can be made.
class CartellaImpostazioniBloccata : public CartellaImpostazioniDiProva {
protected:
  void SetUp() override {
    CartellaImpostazioniDiProva::SetUp();
    QFile blocco(config_.filePath(QStringLiteral("KORVA-DELTI")));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
  }
  std::string Cartella() const { return Platform::PathFromQString(QDir::toNativeSeparators(config_.filePath("KORVA-DELTI"))); }
};

// The settings store's folder, empty: the program's notices of what it finds there.
class AvvisoImpostazioni : public CartellaImpostazioniDiProva {
protected:
  void SetUp() override {
    CartellaImpostazioniDiProva::SetUp();
    ASSERT_TRUE(QDir().mkpath(config_.filePath(QStringLiteral("KORVA-DELTI"))));
  }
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
  // The folder, and why: no folder can stand there.
  EXPECT_EQ(m.prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 81) + " " + Platform::PathInText(Cartella()) + "\n" +
                          LOADTXT2::Testo(LOADTXT2::MsgBox, 103));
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

// The notice of a store set aside names the store (its title), the name it now has and
// why it was not read: too large (its size and the largest), no regular file, links that
// go round in a loop, damaged. One that could not be set aside says so, and why.
TEST_F(AvvisoImpostazioni, AStoreSetAsideIsToldWithItsNewNameAndWhy) {
  ShellTest::CartellaPrivata programma;
  Avvio::InstallaAvvisoImpostazioni();
  const QString store = config_.filePath(QStringLiteral("KORVA-DELTI/Zarvel.ini"));
  const QString accanto = store + QStringLiteral(".unreadable");
  auto testo = [](int n) { return LOADTXT2::Testo(LOADTXT2::MsgBox, n); };
  struct Caso {
    const char* nome;
    std::function<void()> pianta;
    bool tenuto; // every name beside it taken: held, not set aside
    std::string perche;
  };
  const Caso casi[] = {
      {"one byte past the largest",
       [&] { ASSERT_TRUE(TestSupport::ScriviFile(store, "[System]\n;" + QByteArray(1048577 - 11, 'c') + "\n")); },
       false, testo(108) + "\n1048577 > 1048576"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0); }, false, testo(111)},
      {"links that go round in a loop",
       [&] {
         ASSERT_TRUE(QFile::link(store + ".other", store));
         ASSERT_TRUE(QFile::link(store, store + ".other"));
       },
       false, testo(114)},
      {"damaged", [&] { ASSERT_TRUE(TestSupport::ScriviFile(store, QByteArray(100, '\0'))); }, false, testo(118)},
      {"damaged, every name beside it taken",
       [&] {
         ASSERT_TRUE(TestSupport::ScriviFile(store, QByteArray(100, '\0')));
         for (int n = 0; n < 100; ++n)
           ASSERT_TRUE(TestSupport::ScriviFile(accanto + (n ? "-" + QString::number(n) : QString()), "taken"));
       },
       true, testo(118)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(QDir(config_.filePath(QStringLiteral("KORVA-DELTI"))).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(config_.filePath(QStringLiteral("KORVA-DELTI"))));
    Platform::ForgetSettingsStores(); // each case a new start
    c.pianta();
    TestSupport::ScriptedMessages messaggi;
    EXPECT_EQ(Platform::GetSetting("Zarvel", "System", "Unit1", "none"), "none");
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    const Platform::MessageRequest& m = messaggi.Shown()[0];
    EXPECT_EQ(m.title, Platform::PathInText(Platform::PathFromQString(store)));
    const std::string detto = c.tenuto ? testo(113) : testo(112) + "\n" + Platform::PathInText(Platform::PathFromQString(accanto));
    EXPECT_EQ(m.prompt, detto + "\n" + c.perche);
    EXPECT_EQ(m.style & Platform::vbExclamation, Platform::vbExclamation);
  }
}
