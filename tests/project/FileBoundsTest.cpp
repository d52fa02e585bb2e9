// Every reader of a file the program is given reads it only up to the largest file of its
// kind: a file of exactly that size is read (and taken or refused for what it holds), one
// byte more is refused before it is read with a message naming the file and its size, and
// so is a sparse file of 2 GB in a process whose address space is too small to hold it.
// Nothing loaded changes when a file is refused.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ImportOlderFileWriter.h"
#include "ProjectTestSupport.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/DECODWIN.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "project/CommonDialog.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/VersionePrecedente.h"

namespace {

using TestSupport::Contenuto;

// A file of exactly `size` bytes: `inizio`, then a hole (zeros) up to the size.
void FileDi(const QString& f, const QByteArray& inizio, qint64 size) {
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << f.toStdString();
  ASSERT_LE(inizio.size(), size) << f.toStdString() << ": the content is longer than the file";
  ASSERT_EQ(file.write(inizio), inizio.size());
  ASSERT_TRUE(file.resize(size));
}

// The largest project file there can be: every text as long as its count holds, the most
// curve points a test has. The program's own writer writes it.
QByteArray FileProvaMassimo() {
  DatiProva& p = Generale::Prove[2];
  p = DatiProva{};
  const std::string lungo(size_t(Platform::BinaryReader::LongestText), 'x');
  p.NomeProdotto = App::ProductName + std::string(lungo.size() - App::ProductName.size(), ' ');
  p.Versione = LoadSaveFile::VersioneFile();
  p.NomeFile = p.NomeProva = p.Note = p.Lamelle.Materiale = lungo;
  for (DatiLuce& l : p.Luci) l.Lato = lungo;
  p.Manovellismo.Inserito = -1;
  p.Manovellismo.Alesaggio = 54;
  p.Manovellismo.Corsa = 54.5f;
  p.Manovellismo.LunghezzaBiella = 110;
  p.Simulazione.RegimeIniziale = 1000;
  p.Simulazione.PassoRegime = 10;
  p.Simulazione.RegimeFinale = 1000 + 10.0f * Generale::UltimaRiga;
  p.Simulazione.RisultatiValidi = -1;
  const QByteArray b = LoadSaveFile::ContenutoFileProva(2);
  p = DatiProva{};
  return b;
}

// The largest language file there can be: every section the language holds (the build's
// list of them) with its header, its most lines (a menu section its most menus of the most
// items, one line each) and the empty line that ends it, one record per line.
QByteArray FileLinguaMassimo() {
  const std::string chiave = DECODWIN::CostruisciChiave();
  auto record = [&](const std::string& testo) {
    std::string r = testo + char(DECODWIN::MarcatoreFineRiga);
    r.resize(size_t(DECODWIN::LunghezzaRecord), ' ');
    return QByteArray::fromStdString(DECODWIN::XorStringhe(r, chiave));
  };
  QByteArray b;
  const QStringList sezioni =
      QString::fromUtf8(Contenuto(QStringLiteral(ZARVEL_SOURCE_DIR "/data/lang/sections.txt"))).split(u'\n');
  for (const QString& riga : sezioni) {
    const QString nome = riga.trimmed();
    if (nome.isEmpty() || nome.startsWith(u'#')) continue;
    const bool menu = nome.startsWith(QStringLiteral("Mnu"));
    b += record("[" + nome.toStdString() + "]");
    const int righe = menu ? LOADTXT2::MassimoMenu * LOADTXT2::MassimoMenu : LOADTXT2::MassimoTesti;
    for (int i = 0; i < righe; ++i) b += record(menu ? "Menu=Item" : "text " + std::to_string(i));
    b += record("");
  }
  return b;
}

struct Lettore {
  const char* nome;
  const char* file; // in the program folder
  std::function<qint64()> massimo;
  // The file's content at its largest, a file the reader takes.
  std::function<QByteArray(qint64 massimo)> contenuto;
  // Runs the reader on the file: true when it took what the file holds.
  std::function<bool(const std::string& cartella)> leggi;
};

std::vector<Lettore> Lettori() {
  return {
      {"project file", "engine.zrv", [] { return LoadSaveFile::DimensioneMassimaFileProva(); },
       [](qint64) { return FileProvaMassimo(); },
       [](const std::string& c) {
         std::string cartella = c, nome = "engine.zrv";
         LUCI::ApriProva(cartella, nome);
         return Generale::Prove[1].NomeProva.size() == size_t(Platform::BinaryReader::LongestText);
       }},
      {"older project file", "engine.zrp", [] { return LUCI::DimensioneMassimaVersionePrecedente(); },
       [](qint64) { return QByteArray::fromStdString(MotorePiccolo().Testo()); },
       [](const std::string& c) {
         std::string cartella = c, nome = "engine.zrp";
         LUCI::ApriProva(cartella, nome);
         return Generale::Prove[1].NomeProva == "engine";
       }},
      {"options file", "Zarvel.ini", [] { return LUCI::DimensioneFileOpzioni(); },
       [](qint64) {
         const OpzioniGrafici prima = Grafici::Opzioni;
         Grafici::Opzioni.ColoriScale.AsseX = 3;
         LUCI::SalvaOpzioni();
         Grafici::Opzioni = prima;
         return Contenuto(Platform::PathToQString(LUCI::PercorsoOpzioni()));
       },
       [](const std::string&) {
         LUCI::LeggiOpzioni();
         return Grafici::Opzioni.ColoriScale.AsseX == 3;
       }},
      {"language file", "Zarvel.lng", [] { return LOADTXT2::DimensioneMassimaFileLingua(); },
       [](qint64) { return FileLinguaMassimo(); },
       [](const std::string& c) { return DecodificaLingua(c + "/Zarvel"); }},
  };
}

class FileBounds : public ::testing::Test {
protected:
  void SetUp() override {
    AzzeraStatoGlobale();
    cartellaPrima_ = LoadSaveFile::CartellaProgramma;
    ASSERT_TRUE(dir_.isValid());
    cartella_ = Platform::PathFromQString(dir_.path());
    LoadSaveFile::CartellaProgramma = cartella_ + "/";
    LOADTXT2::FileLinguaTemporaneo = cartella_ + "/Zarvel@@.lng";
    Platform::SetEndHandler([](int code) { throw Platform::ProgramEnded{code}; });
    // The texts of the messages, from the build's language file.
    LOADTXT2::MsgBox.assign(109, "");
    LOADTXT2::MsgBox[24] = "The file cannot be opened";
    LOADTXT2::MsgBox[108] = "This file is larger than any file of its kind, so it is not read.";
  }
  void TearDown() override {
    LoadSaveFile::CartellaProgramma = cartellaPrima_;
    LOADTXT2::FileLinguaTemporaneo = linguaPrima_;
    Platform::SetEndHandler(nullptr);
  }
  // An unsaved test in slot 1 and options in memory that a refused file must not touch.
  void StatoDaTenere() {
    Generale::Prove[1] = DatiProva{};
    Generale::Prove[1].NomeProva = "unsaved bench test";
    Generale::ProvaSalvata[1] = 0;
    Generale::ProvaCorrente = 1;
    Grafici::Opzioni.ColoriScale.AsseX = 2;
  }
  // What a refused file leaves: the state as StatoDaTenere made it ("" when it is so).
  static std::string Perso() {
    std::string s;
    if (Generale::Prove[1].NomeProva != "unsaved bench test") s += " the unsaved test";
    if (Generale::ProvaSalvata[1] != 0) s += " its unsaved mark";
    if (Grafici::Opzioni.ColoriScale.AsseX != 2) s += " the options";
    return s;
  }
  QTemporaryDir dir_;
  std::string cartella_, cartellaPrima_;
  std::string linguaPrima_ = LOADTXT2::FileLinguaTemporaneo;
};

// The message that refuses a file too large: its path as the title, its size in the text.
::testing::AssertionResult RifiutoPerDimensione(const std::vector<Platform::MessageRequest>& shown,
                                               const std::string& percorso, qint64 size) {
  if (shown.size() != 1) return ::testing::AssertionFailure() << shown.size() << " messages";
  const std::string tutto = shown[0].title + " | " + shown[0].prompt;
  if (tutto.find(Platform::PathInText(percorso)) == std::string::npos)
    return ::testing::AssertionFailure() << "no path in: " << tutto;
  if (shown[0].prompt.find(std::to_string(size)) == std::string::npos)
    return ::testing::AssertionFailure() << "no size " << size << " in: " << tutto;
  if (shown[0].prompt.find(LOADTXT2::MsgBox[108]) == std::string::npos &&
      shown[0].prompt.find("larger than") == std::string::npos)
    return ::testing::AssertionFailure() << "not told it is too large: " << tutto;
  return ::testing::AssertionSuccess();
}

} // namespace

// At the largest of its kind every reader reads the file and takes it; one byte more is
// refused with the message, and nothing loaded changes.
TEST_F(FileBounds, EachReaderTakesItsLargestFileAndRefusesOneByteMore) {
  for (const Lettore& l : Lettori()) {
    SCOPED_TRACE(l.nome);
    const QString f = dir_.filePath(QString::fromLatin1(l.file));
    const std::string percorso = Platform::PathFromQString(f);
    const qint64 massimo = l.massimo();
    const QByteArray contenuto = l.contenuto(massimo);
    // The largest file of its kind is the bound (the older project file's is worked out in
    // figures below: the largest such file is 26 MB of values that must all hold).
    if (QString::fromLatin1(l.nome) != QStringLiteral("older project file")) {
      EXPECT_EQ(contenuto.size(), massimo) << "the largest file of its kind is the bound";
    }

    FileDi(f, contenuto, massimo);
    StatoDaTenere();
    {
      TestSupport::ScriptedMessages msg;
      EXPECT_TRUE(l.leggi(cartella_)) << "the largest file is read and taken";
      for (const auto& m : msg.Shown()) ADD_FAILURE() << "message: " << m.title << " | " << m.prompt;
    }

    FileDi(f, contenuto, massimo + 1);
    StatoDaTenere();
    TestSupport::ScriptedMessages msg;
    EXPECT_FALSE(l.leggi(cartella_)) << "one byte more";
    EXPECT_TRUE(RifiutoPerDimensione(msg.Shown(), percorso, massimo + 1));
    EXPECT_EQ(Perso(), "") << "lost:";
  }
}

// A sparse file of 2 GB, in a process whose address space holds 1.5 GB: every reader tells
// of it within a second, and the process goes on with nothing lost (it would end on a
// failed allocation if the file were read).
TEST_F(FileBounds, ATwoGigabyteFileIsRefusedAtOnceUnderAnAddressSpaceLimit) {
  constexpr qint64 dueGB = qint64(2) << 30;
  for (const Lettore& l : Lettori()) {
    SCOPED_TRACE(l.nome);
    const QString f = dir_.filePath(QString::fromLatin1(l.file));
    const std::string percorso = Platform::PathFromQString(f);
    FileDi(f, l.contenuto(l.massimo()), dueGB);
    StatoDaTenere();
    // What the child found: 0 all well, 1 took the file, 2 no message naming file and size,
    // 3 something lost, 4 not within a second, 5 ran out of memory.
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
#ifndef __SANITIZE_ADDRESS__
      rlimit limite{};
      ::getrlimit(RLIMIT_AS, &limite);
      limite.rlim_cur = rlim_t(3) << 29; // 1.5 GB
      if (::setrlimit(RLIMIT_AS, &limite) != 0) ::_exit(10);
#endif
      // Under AddressSanitizer the process has reserved terabytes of address space for its
      // shadow memory, and no allocation at all fits under such a limit: there the child
      // runs without it, and a reader that read the file still fails on what it took.
      int esito = 5; // the reader threw (no memory left for the file)
      try {
        TestSupport::ScriptedMessages msg;
        const auto inizio = std::chrono::steady_clock::now();
        const bool preso = l.leggi(cartella_);
        const auto durata = std::chrono::steady_clock::now() - inizio;
        if (preso) esito = 1;
        else if (!RifiutoPerDimensione(msg.Shown(), percorso, dueGB)) esito = 2;
        else if (!Perso().empty()) esito = 3;
        else if (durata > std::chrono::seconds(1)) esito = 4;
        else esito = 0;
      } catch (...) {
      }
      ::_exit(esito);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_FALSE(WIFSIGNALED(stato)) << "the reader's process was ended by signal " << WTERMSIG(stato);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0)
        << "1 took the file, 2 no message naming file and size, 3 something lost, 4 not within a second, "
           "5 ran out of memory, 10 no limit";
    QFile::remove(f);
  }
}

// The Open dialog's preview reads the record alone: the largest project file shows, one
// byte more shows nothing (it would not open) and asks nothing.
TEST_F(FileBounds, ThePreviewReadsNoFileLargerThanAProjectFile) {
  const QString f = dir_.filePath(QStringLiteral("engine.zrv"));
  const QByteArray contenuto = FileProvaMassimo();
  TestSupport::ScriptedMessages msg;
  FileDi(f, contenuto, LoadSaveFile::DimensioneMassimaFileProva());
  EXPECT_TRUE(CommonDialog::LeggiAnteprima(Platform::PathFromQString(f)));
  EXPECT_EQ(CommonDialog::ProvaAnteprima.NomeProva.size(), size_t(Platform::BinaryReader::LongestText));
  FileDi(f, contenuto, LoadSaveFile::DimensioneMassimaFileProva() + 1);
  EXPECT_FALSE(CommonDialog::LeggiAnteprima(Platform::PathFromQString(f)));
  FileDi(f, contenuto, qint64(2) << 30);
  EXPECT_FALSE(CommonDialog::LeggiAnteprima(Platform::PathFromQString(f)));
  EXPECT_TRUE(msg.Shown().empty());
}

// The bounds as the formats give them: a record of 60,839 bytes with its thirteen texts
// empty, each text at most 32,767 characters, 1,441 points of three values and seven
// distances; both records of the options file.
TEST(FileBoundsDerivation, TheLargestProjectAndOptionsFiles) {
  EXPECT_EQ(LoadSaveFile::DimensioneMassimaRecordProva(), 60839 + 13 * 32767);
  EXPECT_EQ(LoadSaveFile::DimensioneMassimaFileProva(), 60839 + 13 * 32767 + 1441 * 12 + 28);
  EXPECT_EQ(LUCI::DimensioneFileOpzioni(), 680 + 22);
}

// The older project file's bound from its format, in figures: a header of 23 values, the
// group table 27, the timing 24, the piston travel 1,441, seven groups' heights 7 x 1,442,
// shape data 7 x 1,445, open areas and widths 2 x 7 x 1,441, the blowdown figures 32,
// section 18 11, sections 21 and 22 8 + 32,767 x 13 and 8 + 32,767 x 19 (the most rows,
// each of its columns); each value 24 characters wide with its line end, and the one free
// text at its longest with its quotes. The language file: 28 text sections of 181 lines
// and two menu sections of 30 x 30, each with its header and end line, 110 bytes a line.
TEST(FileBoundsDerivation, TheLargestOlderProjectAndLanguageFiles) {
  constexpr qint64 valori = 23 + 27 + 24 + 1441 + 7 * 1442 + 7 * 1445 + 2 * 7 * 1441 + 32 + 11 + (8 + 32767 * 13) +
                            (8 + 32767 * 19);
  EXPECT_EQ(LUCI::DimensioneMassimaVersionePrecedente(), valori * 24 + 32767 + 2);
  EXPECT_EQ(LUCI::DimensioneMassimaVersionePrecedente(), 26204793);
  EXPECT_EQ(LOADTXT2::DimensioneMassimaFileLingua(), (28 * (1 + 181 + 1) + 2 * (1 + 30 * 30 + 1)) * 110);
}
