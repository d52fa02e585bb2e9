/*
 * Checks how a test slot is written to and read back from a project file. Blocco1 serializes one
 * DatiProva into memory. SalvaProva writes that record, then a curve block of 12 bytes per point
 * only when results exist, then 28 bytes of port distances. The fixture clears global state and
 * gives each test its own temporary folder. Salva and Apri pass a copy of the folder, so nothing
 * the callee does to its arguments can change cartella_. Most tests check exact byte offsets, or
 * the global state after a save or an open.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "platform/Path.h"
#include "ProjectTestSupport.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "project/AbilitaMenu.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"

namespace {

// A file that cannot be opened reads as an empty array, so a missing file shows up as size 0 in a
// comparison.
QByteArray LeggiTutto(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Truncate drops any longer old content. Because the helper returns void, a failed ASSERT only
// leaves the helper, and the calling test goes on.
void ScriviTutto(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(b);
}

// These bytes are what a file holds before its curve block and distances, so tests build whole
// files by appending 28 bytes.
QByteArray Blocco1(const DatiProva& p) {
  Platform::BinaryWriter w;
  LoadSaveFile::ScriviDatiProva(w, p);
  return w.Data();
}

// A test with something in every group and every port record, all page flags 0.
DatiProva ProvaCompleta() {
  // Values sit at the last indices of their arrays, such as point 400 with UltimoPunto 400 and
  // Parametri[20]. This lets a round trip show a missing or shifted element.
  DatiProva p;
  p.NomeFile = "kart.zrv";
  p.NomeProva = "Kart 125";
  // The byte 0xE8 must survive the round trip unchanged.
  p.Note = "note\xe8";
  p.GradiCiclo = 360;
  p.Manovellismo.Alesaggio = 54;
  p.Manovellismo.Corsa = 54.5f;
  p.Manovellismo.LunghezzaBiella = 110;
  p.Manovellismo.RegimeStudio = 12000;
  p.Manovellismo.Lambda = 0.25f;
  p.Combustione.PotereCalorifico = 43500.25;
  p.Lamelle.Materiale = "C";
  p.Lamelle.NumeroPetali = 4;
  p.Lamelle.FrequenzaPropria = 321.5f;
  p.Alimentazione.LarghezzaTravasi = {0, 11, 12, 13};
  p.Alimentazione.AngoloTravasi = {0, 21, 22, 23, 24};
  p.Alimentazione.RapportoCompressioneCarter = 1.45f;
  p.Scarico.DiametriDivergente[8] = 98;
  p.Scarico.LunghezzeConvergente[4] = 77;
  p.Scarico.LunghezzaTotale = 900;
  for (int k = 0; k < 8; ++k) {
    DatiLuce& l = p.Luci[static_cast<size_t>(k)];
    l.Presente = -1;
    l.Colore = 0xFF0000 + k;
    l.Parametri[20] = 20.5f + static_cast<float>(k);
    // Only port 2 carries a side text, so every port record after it starts 3 bytes later.
    l.Lato = k == 2 ? "TSX" : "";
    l.Misure[10] = 3;
    // Eighty blanks are the content TextsMoveEverythingBehindThem expects in the reserved text.
    l.TestoRiservato = std::string(80, ' ');
    l.ScostamentiY[4] = 4.5f;
    l.UltimoPunto = 400;
    l.PuntiContorno[400] = {1.5f, -2.5f};
    l.PuntiEditor[0] = {7, 8};
    l.AreaScaricoTravasi = 99.5f + static_cast<float>(k);
  }
  p.Simulazione.RegimeIniziale = 2000;
  p.Simulazione.RegimeFinale = 12000;
  p.Simulazione.PassoRegime = 250;
  p.Simulazione.CoppiaSimulata = 1.25f;
  return p;
}

class ProjectFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The code under test keeps its state in globals and settings, so each test starts from that
    // reset.
    AzzeraStatoGlobale();
    ASSERT_TRUE(dir_.isValid());
    cartella_ = Platform::PathFromQString(dir_.path());
  }
  // Saves test slot under name in the temporary folder and returns the file content.
  QByteArray Salva(int16_t slot, std::string nome) {
    std::string c = cartella_;
    // EXPECT rather than ASSERT: a failed save still reads the file back, and gets an empty array
    // if none was written.
    EXPECT_TRUE(LoadSaveFile::SalvaProva(c, nome, slot));
    return LeggiTutto(Percorso(nome));
  }
  QString Percorso(const std::string& nome) const { return Platform::PathToQString(cartella_ + "/" + nome); }
  void Apri(std::string nome) {
    std::string c = cartella_;
    LUCI::ApriProva(c, nome);
  }
  QTemporaryDir dir_;
  std::string cartella_;
};

TEST_F(ProjectFile, RecordLayoutWithEmptyTexts) {
  DatiProva p;
  p.Manovellismo.Alesaggio = 54;
  p.Manovellismo.Inserito = -1;
  p.Combustione.RapportoCompressione = 7.5f;
  p.Combustione.Inserito = -1;
  p.Lamelle.NumeroPetali = 4;
  p.Lamelle.FrequenzaPropria = 300;
  p.Alimentazione.DiametroVenturi = 28;
  p.Alimentazione.RapportoCompressioneCarter = 1.4f;
  p.Scarico.PartizioniDivergente = 3;
  p.Scarico.Inserito = -1;
  p.Luci[0].Presente = -1;
  p.Luci[0].Colore = 0x0000FF;
  p.Luci[0].Traversino = -1;
  p.Luci[0].PuntiContorno[0].X = 5;
  p.Luci[0].PuntiEditor[0].X = 6;
  p.Luci[0].AltezzaSpazzata = 17;
  p.Luci[0].AreaScaricoTravasi = 33;
  p.Luci[7].AreaScaricoTravasi = 34;
  p.LuciInserite = -1;
  p.DistribuzioneInserita = -1;
  p.Simulazione.RegimeIniziale = 2000;
  p.Simulazione.RisultatiValidi = -1;
  QByteArray b = Blocco1(p);
  // 60839 is the record size when every text is empty. The offsets below hold only for that
  // layout.
  ASSERT_EQ(b.size(), 60839);

  struct F {
    qsizetype off;
    float v;
  };
  // Port record 0 starts at 343 and each port record is 7554 bytes long. So 343 + 7 * 7554 + 7550
  // is the same field in port 7 (value 34) as 343 + 7550 in port 0 (value 33).
  for (F c : {F{15, 54}, F{49, 7.5f}, F{123, 300}, F{127, 28}, F{195, 1.4f}, F{343 + 1098, 5}, F{343 + 4306, 6},
              F{343 + 7514, 17}, F{343 + 7550, 33}, F{343 + 7 * 7554 + 7550, 34}, F{60783, 2000}})
    EXPECT_EQ(F32A(b, c.off), c.v) << "offset " << c.off;
  struct I {
    qsizetype off;
    int16_t v;
  };
  // The flags set to -1 in the test read back as -1, and fields left unset read as 0.
  for (I c : {I{47, -1}, I{73, -1}, I{75, 0}, I{77, 4}, I{199, 3}, I{341, -1}, I{343, -1}, I{343 + 1054, -1},
              I{60775, -1}, I{60777, 0}, I{60781, -1}, I{60837, -1}})
    EXPECT_EQ(I16A(b, c.off), c.v) << "offset " << c.off;
  // The colour is stored as a 32-bit integer at offset 6 of the port record.
  EXPECT_EQ(I32A(b, 343 + 6), 0x0000FF);
}

TEST_F(ProjectFile, TextsMoveEverythingBehindThem) {
  DatiProva p;
  EXPECT_EQ(Blocco1(p).size(), 60839);
  p.Lamelle.Materiale = "A";
  p.Luci[3].Lato = "DX";
  p.Luci[3].AreaScaricoTravasi = 8;
  QByteArray b = Blocco1(p);
  // "A" adds one byte and "DX" adds two, so the record grows by 3.
  EXPECT_EQ(b.size(), 60839 + 3);
  // Port record 3 starts 3 * 7554 after the first, one byte later for the material.
  qsizetype luce3 = 343 + 1 + 3 * 7554;
  // A text is stored as an int16 count followed by its bytes: count 2 at port offset 112, "DX"
  // from 114.
  EXPECT_EQ(I16A(b, luce3 + 112), 2);
  EXPECT_EQ(b.mid(luce3 + 114, 2), "DX");
  // Fields behind the side text move by its 2 bytes; the material byte is already counted in
  // luce3.
  EXPECT_EQ(F32A(b, luce3 + 2 + 7550), 8);
  EXPECT_EQ(b.mid(luce3 + 2 + 974, 80), QByteArray(80, ' ')) << "reserved text padded with blanks";
}

TEST_F(ProjectFile, FileSizeAndStamps) {
  Generale::Prove[1].NomeProva = "abc";
  Generale::Prove[1].Luci[5].Lato = "C";
  LUCI::DistanzeProva(1) = {1, 2, 3, 4, 5, 6, 7};
  QByteArray b = Salva(1, "a.zrv");
  // 60867 is the 60839-byte record plus 28 bytes of distances. Then add 6 for "Zarvel", which
  // saving puts in NomeProdotto, 3 for "abc" and 1 for "C".
  EXPECT_EQ(b.size(), 60867 + 6 + 3 + 1);
  EXPECT_EQ(b.left(5), " 7. 0");
  EXPECT_EQ(LoadSaveFile::VersioneFile(), " 7. 0");
  // The 5-byte version stamp comes first, then the product name's count 6 at offset 5 and its
  // bytes from offset 7.
  EXPECT_EQ(I16A(b, 5), 6);
  EXPECT_EQ(b.mid(7, 6), "Zarvel");
  EXPECT_EQ(Generale::Prove[1].NomeProdotto, "Zarvel");
  EXPECT_EQ(Generale::Prove[1].Versione, " 7. 0");
  // The distances are the last seven floats: the first (1) sits at size - 28 and the last (7) at
  // size - 4.
  EXPECT_EQ(F32A(b, b.size() - 28), 1);
  EXPECT_EQ(F32A(b, b.size() - 4), 7);
}

TEST_F(ProjectFile, PerformanceCurveBlock) {
  DatiSimulazione& s = Generale::Prove[2].Simulazione;
  s.RegimeIniziale = 2000;
  s.RegimeFinale = 12000;
  s.PassoRegime = 250;
  s.RisultatiValidi = -1;
  for (int i = 0; i <= 40; ++i) {
    // IndiceProva(i, 2) places point i of slot 2 in the curve arrays shared by all slots.
    Generale::RegimePrestazioni[Generale::IndiceProva(i, 2)] = 2000.0f + 250.0f * static_cast<float>(i);
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 2)] = static_cast<float>(i);
    Generale::CoppiaPrestazioni[Generale::IndiceProva(i, 2)] = -static_cast<float>(i);
  }
  QByteArray b = Salva(2, "c.zrv");
  // The record grows by 6 bytes for "Zarvel", and the curve block follows it directly.
  const qsizetype record = 60839 + 6;
  // 2000 to 12000 in steps of 250 is 40 steps, so 41 points of 12 bytes (speed, power, torque)
  // make 492 bytes.
  ASSERT_EQ(b.size(), record + 492 + 28);
  EXPECT_EQ(F32A(b, record), 2000);
  EXPECT_EQ(F32A(b, record + 40 * 12), 12000);
  EXPECT_EQ(F32A(b, record + 40 * 12 + 4), 40);
  EXPECT_EQ(F32A(b, record + 40 * 12 + 8), -40);

  // The count is the range over the step rounded half to even (2.5 -> 2, 1.5 -> 2);
  // the flag alone does not bring the block without a range, a step or results.
  struct Caso {
    float ini, fin, passo;
    int16_t valido;
    qsizetype blocco2;
  };
  // 100 / 40 = 2.5 rounds to 2 steps, giving 3 points. 150 / 100 = 1.5 also gives 2 steps. 100 /
  // 80 = 1.25 gives 1 step, so 2 points. A zero range, flag 0, step 0 or an end below the start
  // write no block.
  for (Caso c : {Caso{2000, 2000, 250, -1, 0}, Caso{2000, 12000, 250, 0, 0}, Caso{2000, 12000, 0, -1, 0},
                 Caso{2000, 2100, 40, -1, 3 * 12}, Caso{2000, 2150, 100, -1, 3 * 12}, Caso{2000, 2100, 80, -1, 2 * 12},
                 Caso{2000, 1000, 250, -1, 0}}) {
    // Each case starts from a default DatiSimulazione, so no field carries over from the case
    // before.
    s = DatiSimulazione{};
    s.RegimeIniziale = c.ini;
    s.RegimeFinale = c.fin;
    s.PassoRegime = c.passo;
    s.RisultatiValidi = c.valido;
    EXPECT_EQ(Salva(2, "c.zrv").size(), record + c.blocco2 + 28) << c.ini << " " << c.fin << " " << c.passo;
  }
}

// A save marks the file as loaded and the slot as saved. It records the folder, name and slot
// path, puts the file first among the recent files (index 0 is unused) and stores the folder with
// a trailing slash.
TEST_F(ProjectFile, SaveSetsFileStateAndRecentFiles) {
  QByteArray b = Salva(1, "s.zrv");
  std::string percorso = cartella_ + "/s.zrv";
  EXPECT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  EXPECT_EQ(LoadSaveFile::CartellaCorrente, cartella_);
  EXPECT_EQ(LoadSaveFile::NomeFileCorrente, "s.zrv");
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], percorso);
  EXPECT_EQ(LoadSaveFile::ElencoRecenti()[1], percorso);
  EXPECT_EQ(Platform::GetPathSetting("Zarvel", "System", "LastDirectory"), cartella_ + "/");
}

TEST_F(ProjectFile, SavingOverALongerFileLeavesOnlyTheNewContent) {
  ScriviTutto(Percorso("o.zrv"), QByteArray(70000, 'x'));
  // The new file holds 60873 bytes rather than the 70000 written before, so saving replaces the
  // whole old content.
  EXPECT_EQ(Salva(1, "o.zrv").size(), 60867 + 6);
}

TEST_F(ProjectFile, WriteReadWriteGivesIdenticalBytes) {
  Generale::Prove[1] = ProvaCompleta();
  Generale::Prove[1].Simulazione.RisultatiValidi = -1;
  for (int i = 0; i <= 40; ++i)
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)] = 1.5f * static_cast<float>(i);
  LUCI::DistanzeProva(1) = {1, 2, 3, 4, 5, 6, 7.5f};
  QByteArray primo = Salva(1, "r.zrv");

  // Global state is cleared between the save and the open, so every value checked below comes from
  // the file.
  AzzeraStatoGlobale();
  Apri("r.zrv");
  EXPECT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Generale::Prove[1].Note, "note\xe8");
  EXPECT_EQ(Generale::Prove[1].Luci[2].Lato, "TSX");
  EXPECT_EQ(Generale::Prove[1].Luci[7].PuntiContorno[400].Y, -2.5f);
  EXPECT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(40, 1)], 60);
  EXPECT_EQ(LUCI::DistanzeProva(1)[6], 7.5f);
  // Opening also fills the preview copy of the test.
  EXPECT_EQ(CommonDialog::ProvaAnteprima.NomeProva, "Kart 125");
  // Saving what was read gives the same bytes as the first save.
  EXPECT_EQ(Salva(1, "r2.zrv"), primo);
}

TEST_F(ProjectFile, OpenIntoCurrentSlotReloadsEveryLoadedTest) {
  Generale::Prove[1] = ProvaCompleta();
  Generale::Prove[1].Manovellismo.Inserito = -1;
  Generale::Prove[1].LuciInserite = -1;
  Generale::Prove[1].Scarico.Inserito = -1;
  Salva(1, "t.zrv");

  AzzeraStatoGlobale();
  // Slot 1 holds an unsaved test, and the current slot is 2, so the file goes into slot 2.
  Generale::Prove[1].Combustione.Inserito = -1; // test already loaded in slot 1, not saved
  Generale::ProvaSalvata[1] = 0;
  Generale::ProvaCorrente = 2;
  int chiamate = 0;
  // Each call is counted; the expected count matches one call per group loader that runs, summed
  // over both slots.
  Generale::AvvisoAbilitaMenu = [&chiamate] { ++chiamate; };
  Apri("t.zrv");
  EXPECT_EQ(Generale::Prove[2].NomeProva, "Kart 125");
  // The reed loader, which always runs, names the unnamed test of slot 1.
  EXPECT_EQ(Generale::Prove[1].NomeProva, "Test #1");
  // Slot 1: reeds and combustion; slot 2: crank, ports, reeds, exhaust.
  EXPECT_EQ(chiamate, 2 + 4);
  // Only the test read matches a file: the unsaved test of slot 1 stays unsaved.
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  EXPECT_EQ(Generale::ProvaSalvata[2], -1);
  EXPECT_EQ(LoadSaveFile::PercorsoProva[2], cartella_ + "/t.zrv");
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], "");
}

TEST_F(ProjectFile, SignatureCheck) {
  struct Caso {
    const char* firma;
    const char* nome;
    bool accettato;
  };
  // Blanks around the signature are accepted. A different letter case, an extra character or an
  // empty name is refused.
  for (Caso c : {Caso{"Zarvel", "f.zrv", true}, Caso{"Zarvel   ", "f.zrv", true}, Caso{"  Zarvel", "f.zrv", true},
                 Caso{"zarvel", "f.zrv", false}, Caso{"", "f.zrv", false}, Caso{"Zarvel2", "f.zrv", false}}) {
    AzzeraStatoGlobale();
    DatiProva p;
    p.NomeProdotto = c.firma;
    p.NomeProva = "firmata";
    // 28 zero bytes complete the file as its distances.
    ScriviTutto(Percorso(c.nome), Blocco1(p) + QByteArray(28, '\0'));
    TestSupport::ScriptedMessages msg;
    Apri(c.nome);
    EXPECT_EQ(Generale::Prove[1].NomeProva == "firmata", c.accettato) << c.firma;
    // A refused file shows exactly one message, and an accepted one shows none.
    EXPECT_EQ(msg.Shown().size(), c.accettato ? 0u : 1u) << c.firma;
  }
}

TEST_F(ProjectFile, FileWithoutSignatureGoesToImportOnlyWithOlderExtension) {
  std::string zrp = cartella_ + "/OLD.ZRP";
  std::string zrv = cartella_ + "/old.zrv";
  ScriviTutto(Platform::PathToQString(zrp), "1,0,0,2,0,1,0,0,54.0,54.5,110.0\r\n");
  ScriviTutto(Platform::PathToQString(zrv), "1,0,0,2,0,1,0,0,54.0,54.5,110.0\r\n");
  LoadSaveFile::AggiungiRecente(zrp);
  // zrv is added last, so it sits at position 1 and zrp at 2.
  LoadSaveFile::AggiungiRecente(zrv);

  TestSupport::ScriptedMessages msg;
  Apri("OLD.ZRP");
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(zrp));
  // The import does not move zrp in the recent list.
  EXPECT_EQ(LoadSaveFile::TrovaRecente(zrp), 2) << "the import decides about the recent files";

  Apri("old.zrv");
  ASSERT_EQ(msg.Shown().size(), 2u);
  EXPECT_EQ(msg.Shown()[1].prompt, "Not a project file");
  EXPECT_EQ(msg.Shown()[1].style, Platform::vbCritical);
  EXPECT_EQ(msg.Shown()[1].title, Platform::PathInText(zrv));
  EXPECT_EQ(LoadSaveFile::TrovaRecente(zrv), 1) << "a file that exists keeps its place, as an older one does";
  // Neither open marks a file as loaded.
  EXPECT_EQ(Generale::FileCaricato, 0);
}

TEST_F(ProjectFile, MissingFileIsReportedAndLeavesTheRecentFiles) {
  std::string percorso = cartella_ + "/nothing.zrv";
  LoadSaveFile::AggiungiRecente(percorso);
  TestSupport::ScriptedMessages msg;
  Apri("nothing.zrv");
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(percorso));
  // A missing file is taken off the recent list.
  EXPECT_EQ(LoadSaveFile::TrovaRecente(percorso), 0);
  EXPECT_EQ(Generale::FileCaricato, 0);
}

TEST_F(ProjectFile, StepZeroReadsWithoutResults) {
  DatiProva p = ProvaCompleta();
  p.NomeProdotto = "Zarvel";
  p.Simulazione.PassoRegime = 0;
  p.Simulazione.RisultatiValidi = -1;
  ScriviTutto(Percorso("z.zrv"), Blocco1(p) + QByteArray(28, '\0'));
  Generale::RegimePrestazioni[0] = 123;
  Apri("z.zrv");
  EXPECT_EQ(Generale::FileCaricato, -1);
  // With step 0 the file still reads, but the results flag is cleared and no curve point is read.
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
  EXPECT_EQ(Generale::RegimePrestazioni[0], 123) << "no curve points were read";
}

TEST_F(ProjectFile, DamagedFilesChangeNothing) {
  Generale::Prove[1] = ProvaCompleta();
  Generale::Prove[1].Simulazione.RisultatiValidi = -1;
  for (int i = 0; i <= 40; ++i)
    Generale::RegimePrestazioni[Generale::IndiceProva(i, 1)] = 1000.0f + static_cast<float>(i);
  LUCI::DistanzeProva(1) = {9, 9, 9, 9, 9, 9, 9};
  const QByteArray buono = Salva(1, "good.zrv");
  // fine1 is where the curve starts: 41 points of 12 bytes before the 28 distance bytes.
  const qsizetype fine1 = buono.size() - 28 - 41 * 12;

  // Damaged copies of the good file.
  QByteArray lungo = buono;
  // The last 56 bytes of the record hold the start speed (offset 0), the end speed (+4) and the
  // step (+8). 0 to 5000 in steps of 1 is 5001 points. Appending 5001 * 12 bytes makes the file
  // long enough, so only the point count can be refused.
  PonF32(lungo, fine1 - 56 + 4, 5000); // RegimeFinale: 5000 points from 0 in steps of 1
  PonF32(lungo, fine1 - 56, 0);
  PonF32(lungo, fine1 - 56 + 8, 1);
  lungo.append(QByteArray(5001 * 12, '\0'));
  QByteArray testoLungo = buono;
  // Offset 13 is the count of the first text after "Zarvel" (7 + 6). 32767 runs past the end of
  // the file.
  PonI16(testoLungo, 13, 32767); // NomeFile count
  QByteArray latoLungo = buono;
  // Header texts "Zarvel", 8, 8 and 5 characters, material "C".
  const qsizetype luce0 = 15 + 6 + 8 + 8 + 5 + 34 + 26 + 52 + 1 + 72 + 144;
  // Port 0 has an empty side text, so its count 0 can be replaced by 20000, which runs past the
  // end.
  ASSERT_EQ(I16A(buono, luce0 + 112), 0);
  PonI16(latoLungo, luce0 + 112, 20000);
  QByteArray negativo = buono;
  PonI16(negativo, 13, -5);
  // Values that are no number: in the record, in the curve and in the distances.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Offset of the bore: 15 plus the 27 bytes of header texts.
  const qsizetype manovellismo = 15 + 6 + 8 + 8 + 5;
  const qsizetype scarico = luce0 - 144;
  // Copies the good file and overwrites one float at off.
  auto con = [&buono](qsizetype off, float v) {
    QByteArray b = buono;
    PonF32(b, off, v);
    return b;
  };
  QByteArray caloreNan = buono;
  const double nan64 = std::numeric_limits<double>::quiet_NaN();
  // PotereCalorifico is a double, so it takes a 64-bit NaN.
  std::memcpy(caloreNan.data() + manovellismo + 34 + 16, &nan64, 8); // PotereCalorifico

  struct Caso {
    const char* nome;
    QByteArray dati;
  };
  const Caso casi[] = {
      {"empty", QByteArray()},
      {"signature only", buono.left(13)},
      {"cut in the record", buono.left(30000)},
      {"cut in the curve", buono.left(fine1 + 100)},
      {"cut in the distances", buono.left(buono.size() - 1)},
      {"text count past the end", testoLungo},
      {"port text count past the end", latoLungo},
      {"negative text count", negativo},
      {"5000 curve points", lungo},
      {"bore NaN", con(manovellismo, nan)},
      {"bore infinite", con(manovellismo, -inf)},
      {"pipe length NaN", con(scarico + 8 + 8, nan)},
      {"heating value NaN", caloreNan},
      {"port width infinite", con(luce0 + 104, inf)},
      {"outline point NaN", con(luce0 + 1098 + 8 * 17, nan)},
      {"curve power NaN", con(fine1 + 12 * 5 + 4, nan)},
      {"distance infinite", con(buono.size() - 28 + 12, inf)},
  };

  AzzeraStatoGlobale();
  Generale::Prove[1].NomeProva = "kept";
  Generale::Prove[1].Manovellismo.Alesaggio = 40;
  Generale::RegimePrestazioni[Generale::IndiceProva(3, 1)] = 77;
  LUCI::DistanzeProva(1) = {1, 2, 3, 4, 5, 6, 7};
  Generale::ProvaSalvata[1] = 0;
  // Slot 1 is taken as file bytes, to compare after each refused open.
  const QByteArray prima = LoadSaveFile::ContenutoFileProva(1);
  for (const Caso& c : casi) {
    ScriviTutto(Percorso("bad.zrv"), c.dati);
    TestSupport::ScriptedMessages msg;
    Apri("bad.zrv");
    ASSERT_EQ(msg.Shown().size(), 1u) << c.nome;
    EXPECT_EQ(msg.Shown()[0].style, Platform::vbCritical) << c.nome;
    EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(cartella_ + "/bad.zrv")) << c.nome;
    // A refused open leaves the test, the curve, the flags and the slot path as they were.
    EXPECT_EQ(LoadSaveFile::ContenutoFileProva(1), prima) << c.nome;
    EXPECT_EQ(Generale::RegimePrestazioni[Generale::IndiceProva(3, 1)], 77) << c.nome;
    EXPECT_EQ(Generale::FileCaricato, 0) << c.nome;
    EXPECT_EQ(Generale::ProvaSalvata[1], 0) << c.nome;
    EXPECT_EQ(LoadSaveFile::PercorsoProva[1], "") << c.nome;
  }
  // Finite values outside any page's range, and reserved space, are the file format's
  // business: such files read.
  QByteArray riservato = con(luce0 + 2, nan);
  PonF32(riservato, luce0 + 166 + 4 * 50, inf);
  for (const QByteArray& b : {con(manovellismo, 1e30f), riservato}) {
    ScriviTutto(Percorso("odd.zrv"), b);
    Apri("odd.zrv");
    EXPECT_EQ(Generale::FileCaricato, -1);
    // Cleared so the next open has to set the flag again.
    Generale::FileCaricato = 0;
  }
  // The last file read was riservato, built from the good file, whose bore is 54.
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 54.0f);

  // The good file itself reads, and bytes after the distances are ignored.
  ScriviTutto(Percorso("bad.zrv"), buono + QByteArray("tail"));
  Apri("bad.zrv");
  EXPECT_EQ(Generale::FileCaricato, -1);
  // Point 40 holds 1000 + 40: the bytes "tail" after the distances did not stop the read.
  EXPECT_EQ(Generale::RegimePrestazioni[Generale::IndiceProva(40, 1)], 1040);
}

TEST_F(ProjectFile, SavingIntoMissingFolders) {
  std::string nuova = cartella_ + "/new";
  std::string nome = "n.zrv";
  int16_t slot = 1;
  // A single missing folder level is created.
  EXPECT_TRUE(LoadSaveFile::SalvaProva(nuova, nome, slot));
  EXPECT_TRUE(QFileInfo::exists(Platform::PathToQString(nuova + "/n.zrv")));

  std::string profonda = cartella_ + "/a/b";
  Generale::ProvaSalvata[1] = 0;
  TestSupport::ScriptedMessages msg;
  // Two missing levels are refused. Nothing is created, the message is titled with the full path,
  // the slot stays unsaved, the path stays out of the recent list and the slot keeps its earlier
  // path.
  EXPECT_FALSE(LoadSaveFile::SalvaProva(profonda, nome, slot));
  EXPECT_FALSE(QFileInfo::exists(Platform::PathToQString(cartella_ + "/a")));
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(profonda + "/n.zrv"));
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  std::string rifiutato = msg.Shown()[0].title;
  EXPECT_EQ(LoadSaveFile::TrovaRecente(rifiutato), 0);
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], nuova + "/n.zrv");
}

TEST_F(ProjectFile, RangeBeyondTheCurvesIsNotSaved) {
  DatiSimulazione& s = Generale::Prove[1].Simulazione;
  s.RegimeFinale = 1441;
  s.PassoRegime = 1;
  s.RisultatiValidi = -1;
  std::string c = cartella_, nome = "big.zrv";
  int16_t slot = 1;
  TestSupport::ScriptedMessages msg;
  // From 0 to 1441 in steps of 1 is 1442 points. The save is refused with a message before any
  // file is written.
  EXPECT_FALSE(LoadSaveFile::SalvaProva(c, nome, slot));
  EXPECT_EQ(msg.Shown().size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(Percorso("big.zrv")));
  s.RegimeFinale = 1440;
  // 1440 steps give 1441 points of 12 bytes.
  EXPECT_EQ(Salva(1, "big.zrv").size(), 60867 + 6 + 1441 * 12);
}

} // namespace
