/*
 * Tests that older-format project files which are damaged are refused with a reason, and that
 * importing them changes nothing. Each case alters one part of a sound base file; the reader alone
 * is run first to get its reason, then the file is written to disk and imported through
 * ImportaVersionePrecedente. The import must show exactly one critical message repeating that
 * reason, with the path as its title. Slot 1, the working values, the current file name and the
 * recent-file entry must all stay as they were. Two further tests check that the base file itself
 * reads, and that a missing file is dropped from the recent files.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "ImportOlderFileWriter.h"
#include "ProjectTestSupport.h"
#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ImportaVersionePrecedente.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "project/VersionePrecedente.h"

namespace {

// The base file has the main exhaust, a transfer pair drawn as a free outline with step 2, and the
// intake. Sections 17, 18 and 21 are switched on, so the speed, the quoted notes and two rows of
// section 21 are all written and each can be damaged.
FileVecchio Sano() {
  FileVecchio f;
  f.g[1] = {.numero = 1, .codice = 1, .altezza = 28, .w = 40, .r1 = 3, .r2 = 4};
  f.g[3] = {.numero = 2, .codice = 9, .altezza = 15, .w = 18, .s = 2};
  f.g[7] = {.numero = 1, .codice = 1, .altezza = 20, .w = 30, .r1 = 5, .r2 = 6};
  f.fasi[1] = {94, 180, 86};
  f.fasi[3] = {64, 180, 116};
  f.fasAsp = 75;
  f.maxAsp = 5;
  f.S[17] = 1;
  f.regime = 9000;
  f.S[18] = 1;
  f.S[21] = 1;
  f.righe21 = 2;
  return f;
}

// Only the first match is replaced. The EXPECT_NE fails the case if the fragment is absent, so no
// case runs on the unchanged text by mistake. The fragment ",54,54.5," is the bore and stroke of
// the base file.
std::string Sostituisci(std::string s, const std::string& da, const std::string& a) {
  const size_t p = s.find(da);
  EXPECT_NE(p, std::string::npos) << da;
  if (p != std::string::npos) s.replace(p, da.size(), a);
  return s;
}

// Serializes the whole slot in the current format, so that two records compare byte for byte.
QByteArray Record(const DatiProva& p) {
  Platform::BinaryWriter w;
  LoadSaveFile::ScriviDatiProva(w, p);
  return w.Data();
}

TEST(ImportDamagedFiles, EachIsReportedAndChangesNothing) {
  const std::string sano = Sano().Testo();
  // Copies the base file, applies one change to it and returns the text.
  auto con = [](auto modifica) {
    FileVecchio f = Sano();
    modifica(f);
    return f.Testo();
  };
  struct Caso {
    const char* nome;
    std::string testo;
    const char* motivo; // part of the reader's explanation
  };
  // "Truncated at the last value" cuts before the last quoted row text of section 21. The notes
  // case keeps only "\"not", leaving the quote open.
  const Caso casi[] = {
      {"empty", "", "ends before"},
      {"truncated in the tables", sano.substr(0, sano.size() / 2), "ends before"},
      {"truncated at the last value", sano.substr(0, sano.rfind("\"v")), "ends before"},
      {"text without its closing quote", sano.substr(0, sano.find("notes") + 3), "closing quote"},
      {"more rows counted than written", con([](FileVecchio& f) {
         // The count promises 500 rows, but only 3 follow, so the text runs out.
         f.righe21 = 500;
         f.righe21Scritte = 3;
       }),
       "ends before"},
      {"negative row count", con([](FileVecchio& f) { f.righe21 = -1; }), "number of rows"},
      {"text for the bore", Sostituisci(sano, ",54,54.5,", ",abc,54.5,"), "not a number"},
      {"quoted number for the stroke", Sostituisci(sano, ",54,54.5,", ",54,\"54.5\","), "not a number"},
      {"number with two points", Sostituisci(sano, ",54,54.5,", ",54,54.5.1,"), "not a number"},
      {"whole number beyond 16 bits", con([](FileVecchio& f) { f.regime = 40000; }), "out of range"},
      {"exhaust timing above 180", con([](FileVecchio& f) { f.fasi[1][0] = 200; }), "angle out of range"},
      {"negative angle of maximum opening", con([](FileVecchio& f) { f.fasi[3][1] = -4; }), "angle out of range"},
      {"rotary-valve duration above 360", con([](FileVecchio& f) {
         // The writer emits the valve's opening and duration only when valvola is 1.
         f.valvola = 1;
         f.durata = 400;
         f.aspirazione = 0;
       }),
       "rotary-valve angle"},
      {"four transfer pairs", con([](FileVecchio& f) { f.travasi = 4; }), "transfer pairs"},
      {"no transfer pair", con([](FileVecchio& f) { f.travasi = 0; }), "transfer pairs"},
      {"shape code 12", con([](FileVecchio& f) { f.g[3].codice = 12; }), "shape code"},
      {"negative port count", con([](FileVecchio& f) { f.g[1].numero = -1; }), "number of ports"},
      {"negative port height", con([](FileVecchio& f) { f.g[1].altezza = -3; }), "dimension"},
      {"negative study speed", con([](FileVecchio& f) { f.regime = -5; }), "engine speed"},
      {"zero bore", con([](FileVecchio& f) { f.alesaggio = 0; }), "bore"},
      {"section switch 2", con([](FileVecchio& f) { f.S[19] = 2; }), "section switch"},
  };

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Global state is reset for each case, so no case sees what another left behind.
    AzzeraStatoGlobale();
    LUCI::FileVersionePrecedente letto;
    std::string errore;
    EXPECT_FALSE(LUCI::LeggiVersionePrecedente(c.testo, letto, errore));
    EXPECT_NE(errore.find(c.motivo), std::string::npos) << errore;

    // What the slot and the working values held before must survive the failed import.
    DatiProva& p = Generale::Prove[1];
    // These values differ from any the import would write, so a change by the failed import shows
    // in the checks below.
    p.NomeProva = "kept";
    p.Manovellismo.Alesaggio = 66;
    p.Luci[LuceTravaso1].Forma = FormaSmussata;
    p.Luci[LuceTravaso1].PuntiEditor[1] = {5, 5};
    const QByteArray prima = Record(p);
    LUCI::ConfigTravasi = 2;
    LUCI::FasaturaScarico = 77;
    LUCI::FormaVersionePrecedente[3] = 4;
    Calcoli::Alesaggio = 66;
    Generale::ProvaSalvata[1] = -1;

    const std::string nome = "bad.zrp";
    const std::string percorso = Platform::PathFromQString(dir.path()) + "/" + nome;
    QFile file(Platform::PathToQString(percorso));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.testo.data(), static_cast<qint64>(c.testo.size()));
    file.close();
    std::string pr = percorso;
    // The existing file is listed before the import; the last check requires it to remain listed.
    LoadSaveFile::AggiungiRecente(pr);

    TestSupport::ScriptedMessages msg;
    std::string cartella = Platform::PathFromQString(dir.path()), n = nome;
    // A result of 0 means nothing was imported.
    EXPECT_EQ(LUCI::ImportaVersionePrecedente(cartella, n), 0);
    ASSERT_EQ(msg.Shown().size(), 1u);
    // Where the reading stopped, and why.
    EXPECT_EQ(msg.Shown()[0].prompt, "Older file stopped at " + errore + ".");
    EXPECT_EQ(msg.Shown()[0].style, Platform::vbCritical);
    EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(percorso));

    EXPECT_EQ(Record(Generale::Prove[1]), prima);
    EXPECT_EQ(LUCI::ConfigTravasi, 2);
    EXPECT_EQ(LUCI::FasaturaScarico, 77.0f);
    EXPECT_EQ(LUCI::FormaVersionePrecedente[3], 4);
    EXPECT_EQ(Calcoli::Alesaggio, 66.0f);
    EXPECT_EQ(Generale::FileCaricato, 0);
    EXPECT_EQ(Generale::ProvaSalvata[1], -1);
    EXPECT_TRUE(LoadSaveFile::NomeFileCorrente.empty());
    // The file is damaged but still exists, so unlike a missing file it stays among the recent
    // files.
    EXPECT_EQ(LoadSaveFile::TrovaRecente(pr), 1) << "a damaged file still exists";
  }
}

TEST(ImportDamagedFiles, SoundBaseFileImports) {
  // The table above damages this file: it must import as it stands.
  AzzeraStatoGlobale();
  LUCI::FileVersionePrecedente letto;
  std::string errore;
  EXPECT_TRUE(LUCI::LeggiVersionePrecedente(Sano().Testo(), letto, errore)) << errore;
  // 9000 comes from section 17, the last part read before the notes and rows, so the whole text
  // lined up.
  EXPECT_EQ(letto.RegimeStudio, 9000);
}

// Here the file is never written: the import fails with a critical message, and the file's entry
// leaves the recent files.
TEST(ImportDamagedFiles, MissingFileLeavesTheRecentFiles) {
  AzzeraStatoGlobale();
  QTemporaryDir dir;
  std::string cartella = Platform::PathFromQString(dir.path()), nome = "gone.zrp";
  std::string percorso = cartella + "/" + nome;
  LoadSaveFile::AggiungiRecente(percorso);
  TestSupport::ScriptedMessages msg;
  EXPECT_EQ(LUCI::ImportaVersionePrecedente(cartella, nome), 0);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].style, Platform::vbCritical);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(percorso));
  EXPECT_EQ(LoadSaveFile::TrovaRecente(percorso), 0);
  EXPECT_EQ(Generale::FileCaricato, 0);
}

} // namespace
