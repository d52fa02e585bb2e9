// An older file imported over a reference engine, swept, saved in the current format and
// reopened sweeps the same curve: what the older file brought (the rotary valve's angle
// among it) goes into the saved file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>
#include <string>

#include "../project/ImportOlderFileWriter.h"
#include "../shell/ShellTestSupport.h"
#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "platform/Text.h"

namespace {

// Slot 1 as loaded, over a short range: three speeds are enough to see the reference area.
Banco::CurvaRegressione Sweep() {
  DatiSimulazione& s = Generale::Prove[1].Simulazione;
  s.RegimeIniziale = 9000;
  s.RegimeFinale = 12000;
  s.PassoRegime = 1500;
  LUCI::RicaricaProve();
  return Banco::SimulaCurva();
}

std::string Differenza(const Banco::CurvaRegressione& a, const Banco::CurvaRegressione& b) {
  if (a.punti.size() != b.punti.size()) return "points " + std::to_string(a.punti.size()) + " / " +
                                                std::to_string(b.punti.size());
  for (size_t i = 0; i < a.punti.size(); ++i)
    for (size_t v = 0; v < 4; ++v)
      if (std::bit_cast<uint32_t>(a.punti[i][v]) != std::bit_cast<uint32_t>(b.punti[i][v]))
        return "point " + std::to_string(i) + " value " + std::to_string(v) + ": " + std::to_string(a.punti[i][v]) +
               " / " + std::to_string(b.punti[i][v]);
  return "valid " + std::to_string(a.valido) + " / " + std::to_string(b.valido);
}

} // namespace

TEST(VersionePrecedenteSalvata, EverySeedFileSweepsTheSameCurveAfterSaveAndReopen) {
  // The program's folder holds the run's table; the tests go into a folder of their own.
  TestSupport::UseProgramFolder();
  QTemporaryDir progetti;
  LoadSaveFile::CartellaCorrente = Platform::ToLatin1(progetti.path());
  TestSupport::ScriptedMessages msg;
  const QDir semi(TestSupport::SourceDir() + QStringLiteral("/fuzz/corpus/versioneprecedente"));
  QStringList nomi = semi.entryList({QStringLiteral("*.zrp")}, QDir::Files, QDir::Name);
  ASSERT_FALSE(nomi.isEmpty());
  // And an older rotary-valve file that gives no angle.
  const FileVecchio senzaAngolo = MotoreValvola(0);
  nomi << QStringLiteral("valvola_senza_angolo.zrp");
  int importati = 0;
  bool valvola = false;
  for (const QString& nome : nomi) {
    SCOPED_TRACE(nome.toStdString());
    ShellTest::StatoIniziale();
    ShellTest::ApriMotore(2); // the rotary-valve engine
    const std::string dir = LoadSaveFile::CartellaCorrente;
    // The slot holds an imported test saved with its valve angle, as reopened from its file.
    {
      Generale::Prove[1].AngoloValvolaVersionePrecedente = 35;
      std::string d = dir, n = "angolo.zrv";
      int16_t uno = 1;
      ASSERT_TRUE(LoadSaveFile::SalvaProva(d, n, uno));
      LUCI::ApriProva(d, n);
      ASSERT_EQ(Generale::Prove[1].AngoloValvolaVersionePrecedente, 35);
    }
    const QString copia = QString::fromStdString(dir + "/") + nome;
    if (semi.exists(nome)) ASSERT_TRUE(QFile::copy(semi.filePath(nome), copia));
    else ASSERT_TRUE(TestSupport::ScriviFile(copia, QByteArray::fromStdString(senzaAngolo.Testo())));
    msg.Clear();
    std::string c = dir, n = nome.toStdString();
    LUCI::ApriProva(c, n);
    // A damaged seed is refused with its message and changes nothing: no curve to compare.
    if (!msg.Shown().empty()) continue;
    ++importati;
    const int16_t angolo = Generale::Prove[1].AngoloValvolaVersionePrecedente;
    valvola = valvola || angolo != 0;
    const Banco::CurvaRegressione prima = Sweep();
    ASSERT_FALSE(prima.punti.empty());

    std::string d = dir, salvato = "salvato.zrv";
    int16_t uno = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(d, salvato, uno));
    ShellTest::StatoIniziale();
    LUCI::ApriProva(d, salvato);
    ASSERT_EQ(Generale::FileCaricato, -1);
    EXPECT_EQ(Generale::Prove[1].AngoloValvolaVersionePrecedente, angolo) << "the imported file's own angle";
    const Banco::CurvaRegressione dopo = Sweep();
    EXPECT_TRUE(prima == dopo) << Differenza(prima, dopo);
  }
  EXPECT_GE(importati, 3);
  EXPECT_TRUE(valvola) << "no seed brought a rotary-valve angle";
}

// The angle's place on file: 4 reserved bytes of the intake port record, whole degrees
// within +-360 only; whatever else a file holds there reads as no angle, and a test with
// no angle writes the bytes it read back unchanged.
TEST(VersionePrecedenteSalvata, TheAngleLivesInTheIntakeRecordsReservedBytes) {
  auto scrivi = [](const DatiProva& p) {
    Platform::BinaryWriter w;
    LoadSaveFile::ScriviDatiProva(w, p);
    return w.Data();
  };
  auto leggi = [](const QByteArray& b) {
    auto p = std::make_unique<DatiProva>();
    Platform::BinaryReader r(b);
    EXPECT_TRUE(LoadSaveFile::LeggiDatiProva(r, *p));
    return p;
  };
  auto p = std::make_unique<DatiProva>();
  p->AngoloValvolaVersionePrecedente = -35;
  const auto letta = leggi(scrivi(*p));
  EXPECT_EQ(letta->AngoloValvolaVersionePrecedente, -35);
  EXPECT_EQ(p->Luci[LuceAspirazione].Riservato, 0.0f) << "the record in memory is left alone";
  EXPECT_EQ(scrivi(*letta), scrivi(*p));
  const auto vuota = std::make_unique<DatiProva>();
  EXPECT_EQ(scrivi(*p).size(), scrivi(*vuota).size()) << "no byte added";

  struct Caso {
    float riservato;
    int16_t angolo;
  } casi[] = {{0, 0}, {35, 35}, {360, 360}, {-360, -360}, {361, 0}, {35.5f, 0}, {1e30f, 0}, {std::nanf(""), 0}};
  for (const Caso& k : casi) {
    auto q = std::make_unique<DatiProva>();
    q->Luci[LuceAspirazione].Riservato = k.riservato;
    const QByteArray b = scrivi(*q);
    EXPECT_EQ(leggi(b)->AngoloValvolaVersionePrecedente, k.angolo) << k.riservato;
    EXPECT_EQ(scrivi(*leggi(b)), b) << k.riservato << ": written back unchanged";
  }
}
