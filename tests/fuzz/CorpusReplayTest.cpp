// Every file of the fuzz corpus goes through its reader, as the fuzz targets run it: a
// file that once made a reader crash or break its promises stays a test for good. The
// corpus holds the reference engines, the shipped data files, an options file as the
// program writes it, options files longer than one (refused whole at start-up, which then
// takes the first-run options: what the options target found when it skipped them) and
// small damaged files.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <set>

#include "AnteprimaFuzz.h"
#include "LettoriFuzz.h"
#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/ValoriRifiutati.h"

namespace {

struct Lettore {
  const char* cartella; // under fuzz/corpus, named as the fuzz target fuzz_<cartella>
  std::string (*leggi)(const uint8_t*, size_t);
};

// The readers' folder is the test's own: it goes when the test ends.
struct Preparati : ::testing::Test {
  void SetUp() override { Fuzz::Prepara(); }
  void TearDown() override { Fuzz::Termina(); }
};
struct CorpusReplay : ::testing::WithParamInterface<Lettore>, Preparati {};

} // namespace

TEST_P(CorpusReplay, EveryFileKeepsTheReadersPromises) {
  const QDir cartella(TestSupport::SourceDir() + "/fuzz/corpus/" + GetParam().cartella);
  const QStringList file = cartella.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(file.isEmpty()) << cartella.path().toStdString();
  for (const QString& nome : file) {
    QFile f(cartella.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    const QByteArray dati = f.readAll();
    const std::string errore =
        GetParam().leggi(reinterpret_cast<const uint8_t*>(dati.constData()), static_cast<size_t>(dati.size()));
    EXPECT_EQ(errore, "") << GetParam().cartella << "/" << nome.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Lettori, CorpusReplay,
                         ::testing::Values(Lettore{"progetto", Fuzz::Progetto},
                                           Lettore{"versioneprecedente", Fuzz::VersionePrecedente},
                                           Lettore{"lingua", Fuzz::Lingua},
                                           Lettore{"tabellaestremi", Fuzz::TabellaEstremi},
                                           Lettore{"opzioni", Fuzz::Opzioni}, Lettore{"anteprima", Fuzz::Anteprima}),
                         [](const auto& info) { return std::string(info.param.cartella); });

// The readers run the pages' own checks on every test they read, as the program does, and
// the project seeds hold a value that each page the check covers refuses (crank, port
// timing, reed, intake, combustion, exhaust, calibration, speed range): the fuzzer starts
// from every kind of refusal.
using CorpusReplaySeeds = Preparati;
TEST_F(CorpusReplaySeeds, EveryPageRefusesAValueOfAProjectSeed) {
  TestSupport::CartellaProgrammaPrivata lingua; // the pages' names
  const QDir cartella(TestSupport::SourceDir() + "/fuzz/corpus/progetto");
  std::set<std::string> pagine;
  for (const QString& nome : cartella.entryList(QDir::Files, QDir::Name)) {
    QFile f(cartella.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    Platform::BinaryReader r(f.readAll());
    DatiProva p;
    if (!LoadSaveFile::LeggiDatiProva(r, p) || !LoadSaveFile::ValoriFiniti(p)) continue;
    for (const Generale::ValoreRifiutato& v : Generale::ValoriRifiutati(p)) pagine.insert(v.pagina);
  }
  EXPECT_EQ(pagine.size(), 8u) << "pages refusing a seed's value: " << pagine.size();
}
