// A project file the program will not open, opened as a user does through File > Open
// (the dialog, a path typed, Return), File > Compare and the File menu's recent entry: the
// message names the cause the reader found (cut short, a range of more curve points than a
// test has, no project file of this program, an older file whose reading stopped at a
// value) under the file's path, and the loaded tests stay as they were.
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

#include "../project/ImportOlderFileWriter.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/CommonDialogForm.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "shell/FRMMENU.h"

namespace {

enum class Via { Apri, Confronta, Recente };

struct Caso {
  const char* nome; // the file's name in the folder
  QByteArray byte;
  std::string inizio, fine; // what the message starts and ends with
};

// The reference engine's project file as the program writes it, and the length of its record.
QByteArray Motore(qsizetype* record = nullptr) {
  DatiProva p;
  Banco::CreaMotore(0, p);
  if (record) *record = LoadSaveFile::ImprontaProva(p).size();
  Generale::Prove[6] = p;
  return LoadSaveFile::ContenutoFileProva(6);
}

// The cases: each file and what its message says.
std::vector<Caso> Casi() {
  qsizetype record = 0;
  const QByteArray motore = Motore(&record);
  // Its speed range made 0 to 100,000 rpm by 1 with results: more points than a test has.
  QByteArray punti = motore;
  auto f32 = [&punti](qsizetype at, float v) { std::memcpy(punti.data() + at, &v, sizeof v); };
  const qsizetype simulazione = record - 56; // its last group: twelve f32, four i16
  f32(simulazione, 0.0f);
  f32(simulazione + 4, 100000.0f);
  f32(simulazione + 8, 1.0f);
  const int16_t vero = -1;
  std::memcpy(punti.data() + record - 2, &vero, sizeof vero);
  std::mt19937 gen(112u);
  QByteArray caso(60000, '\0');
  for (char& c : caso) c = static_cast<char>(gen());
  const QByteArray immagine = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(200, '\x7f');
  const std::string vecchio = MotorePiccolo().Testo();
  const std::string troncato = LOADTXT2::Testo(LOADTXT2::MsgBox, 119), troppi = LOADTXT2::Testo(LOADTXT2::MsgBox, 120),
                    estraneo = LOADTXT2::Testo(LOADTXT2::MsgBox, 121),
                    precedente = LOADTXT2::Testo(LOADTXT2::MsgBox, 122) + " value ";
  return {
      {"cut-in-its-record.zrv", motore.left(record / 2), troncato, troncato},
      {"cut-in-its-distances.zrv", motore.left(motore.size() - 10), troncato, troncato},
      {"too-many-points.zrv", punti, troppi, troppi},
      {"random.zrv", caso, estraneo, estraneo},
      {"picture.zrv", immagine, estraneo, estraneo},
      {"older-named-zrv.zrv", QByteArray::fromStdString(vecchio), estraneo, estraneo},
      {"cut-older.zrp", QByteArray::fromStdString(vecchio.substr(0, vecchio.size() / 2)), precedente,
       ": the file ends before its last section."},
      {"random-older.zrp", caso.left(2000), precedente + "1: ", "."},
  };
}

void PrintTo(Via v, std::ostream* os) { *os << (v == Via::Apri ? "File > Open" : v == Via::Confronta ? "File > Compare" : "the recent entry"); }

struct ShellCauseApertura : ShellTest::Fixture, ::testing::WithParamInterface<Via> {};

} // namespace

TEST_P(ShellCauseApertura, EachFileRefusedNamesTheCauseTheReaderFound) {
  const Via via = GetParam();
  TestSupport::ScriptedMessages msg;
  // A test loaded, the one a refused file must leave as it was.
  ShellTest::ApriMotore(1);
  const QByteArray caricato = LoadSaveFile::ImprontaProva(Generale::Prove[1]);
  auto f = ShellTest::FinestraPrincipale();
  Generale::AbilitaMenu();
  for (const Caso& c : Casi()) {
    SCOPED_TRACE(c.nome);
    const std::string percorso = LoadSaveFile::CartellaCorrente + "/" + c.nome;
    const QString file = Platform::PathToQString(percorso);
    if (via == Via::Recente) {
      // Saved there once (so among the recent files), then damaged or replaced.
      Generale::Prove[2] = Generale::Prove[1];
      std::string cartella = LoadSaveFile::CartellaCorrente, nome = c.nome;
      int16_t due = 2;
      ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, due));
      f->AggiornaMenuRecenti();
    }
    ASSERT_TRUE(TestSupport::ScriviFile(file, c.byte));
    msg.Clear();
    const int16_t prima = Generale::ProvaCorrente;
    if (via == Via::Recente) {
      ASSERT_EQ(f->FileItem[16]->text(), file) << "the newest recent file";
      f->FileItem[16]->trigger();
    } else {
      TestSupport::QuandoAperta<CommonDialog::DialogoFile>([&](CommonDialog::DialogoFile& d) {
        TestSupport::Digita(d.windowHandle(), file);
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
      });
      QAction* voce = f->FileItem[via == Via::Apri ? 2 : 3];
      ASSERT_TRUE(voce->isEnabled());
      voce->trigger();
    }
    ASSERT_EQ(msg.Shown().size(), 1u);
    const auto& m = msg.Shown()[0];
    EXPECT_EQ(m.title, Platform::PathInText(percorso));
    EXPECT_EQ(m.style & 0x70, Platform::vbCritical);
    EXPECT_TRUE(m.prompt.starts_with(c.inizio) && m.prompt.ends_with(c.fine))
        << m.prompt << "\n  should start with: " << c.inizio << "\n  and end with: " << c.fine;
    EXPECT_EQ(Generale::ProvaCorrente, prima) << "the loaded tests' count";
    EXPECT_TRUE(LoadSaveFile::ImprontaProva(Generale::Prove[1]) == caricato) << "the loaded test changed";
    // A file that is there but refused keeps its place in the recent files.
    if (via == Via::Recente) {
      EXPECT_EQ(f->FileItem[16]->text(), file);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Vie, ShellCauseApertura, ::testing::Values(Via::Apri, Via::Confronta, Via::Recente),
                         [](const ::testing::TestParamInfo<Via>& i) {
                           return std::string(i.param == Via::Apri ? "Open" : i.param == Via::Confronta ? "Compare"
                                                                                                       : "Recent");
                         });
