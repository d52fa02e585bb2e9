// An older file imported over a reference engine, swept, saved in the current format and
// reopened sweeps the same curve: what the older file brought (the rotary valve's angle
// among it) goes into the saved file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <algorithm>

#include "platform/Path.h"
#include "../project/ImportOlderFileWriter.h"
#include "../shell/ShellTestSupport.h"
#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "ports/LuciTabelle.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "platform/Text.h"

namespace {

// Slot 1 as loaded, over a short range: three speeds are enough to see the reference area.
Banco::CurvaRegressione Sweep(float da = 9000, float a = 12000) {
  DatiSimulazione& s = Generale::Prove[1].Simulazione;
  s.RegimeIniziale = da;
  s.RegimeFinale = a;
  s.PassoRegime = (a - da) / 2;
  LUCI::RicaricaProve();
  return Banco::SimulaCurva();
}

// Whether a port group of slot 1 that the engine has opens no area at any step.
bool GruppoSenzaArea() {
  for (int g = 1; g <= 7; ++g) {
    if (LUCI::NumeroLuciGruppo[static_cast<size_t>(g)] <= 0) continue;
    float area = 0;
    for (int s = 0; s <= LUCI::UltimoPasso; ++s)
      area = std::max(area, Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, 1)]);
    if (!(area > 0)) return true;
  }
  return false;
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

namespace {

// What an older file gives: refused with its message, an engine with a port that opens no
// area (no curve), or an engine that sweeps.
enum class Esito { Rifiutato, SenzaArea, Percorre };
const char* Nome(Esito e) {
  return e == Esito::Rifiutato ? "refused" : e == Esito::SenzaArea ? "a port with no area" : "sweeps";
}

// A piston-port intake whose full opening lies at BDC, as a designer sets it: every port
// of the small engine opens.
FileVecchio MotorePiccoloAperto() {
  FileVecchio f = MotorePiccolo();
  f.maxAsp = 180;
  return f;
}

} // namespace

TEST(VersionePrecedenteSalvata, EverySeedFileSweepsTheSameCurveAfterSaveAndReopen) {
  // The program's folder holds the run's table; the tests go into a folder of their own.
  TestSupport::UseProgramFolder();
  QTemporaryDir progetti;
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(progetti.path());
  TestSupport::ScriptedMessages msg;
  const QDir semi(TestSupport::SourceDir() + QStringLiteral("/fuzz/corpus/versioneprecedente"));
  // Each seed's outcome, named: a seed whose outcome changes fails here, so none is
  // skipped in silence. The seeds' intakes are piston ports whose height comes out below
  // 0, or outlines on a straight line; the generated older files add a rotary valve that
  // gives no angle, one whose valve outline is a closed shape and a piston-port engine
  // whose ports all open.
  const std::map<QString, Esito> attesi = {
      {QStringLiteral("contorno_libero.zrp"), Esito::SenzaArea},
      {QStringLiteral("piccolo.zrp"), Esito::SenzaArea},
      {QStringLiteral("ponti_e_sezioni.zrp"), Esito::SenzaArea},
      {QStringLiteral("troncato.zrp"), Esito::Rifiutato},
      {QStringLiteral("valvola_rotante.zrp"), Esito::SenzaArea},
      {QStringLiteral("valvola_senza_angolo.zrp"), Esito::SenzaArea},
      {QStringLiteral("valvola_chiusa.zrp"), Esito::Percorre},
      {QStringLiteral("porta_aperta.zrp"), Esito::Percorre},
  };
  const std::map<QString, FileVecchio> generati = {
      {QStringLiteral("valvola_senza_angolo.zrp"), MotoreValvola(0)},
      {QStringLiteral("valvola_chiusa.zrp"), MotoreValvolaChiusa(35)},
      {QStringLiteral("porta_aperta.zrp"), MotorePiccoloAperto()},
  };
  QStringList nomi = semi.entryList({QStringLiteral("*.zrp")}, QDir::Files, QDir::Name);
  for (const auto& [nome, f] : generati) nomi << nome;
  ASSERT_EQ(static_cast<size_t>(nomi.size()), attesi.size()) << "every seed has its outcome";
  bool valvola = false;
  for (const QString& nome : nomi) {
    SCOPED_TRACE(nome.toStdString());
    ASSERT_TRUE(attesi.count(nome)) << "a seed with no outcome named";
    const Esito atteso = attesi.at(nome);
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
    const QString copia = Platform::PathToQString(dir + "/") + nome;
    if (semi.exists(nome)) ASSERT_TRUE(QFile::copy(semi.filePath(nome), copia));
    else ASSERT_TRUE(TestSupport::ScriviFile(copia, QByteArray::fromStdString(generati.at(nome).Testo())));
    msg.Clear();
    std::string c = dir, n = nome.toStdString();
    LUCI::ApriProva(c, n);
    if (Generale::Prove[1].Manovellismo.Importato != -1) {
      // A damaged seed is refused with its message and changes nothing.
      EXPECT_EQ(Nome(Esito::Rifiutato), std::string(Nome(atteso)));
      EXPECT_FALSE(msg.Shown().empty());
      continue;
    }
    const int16_t angolo = Generale::Prove[1].AngoloValvolaVersionePrecedente;
    const Banco::CurvaRegressione prima = Sweep();
    ASSERT_FALSE(prima.punti.empty());
    // A port that opens no area (a free outline on a straight line, a rotary valve's or a
    // transfer's; an intake whose height comes out below 0) leaves an engine that cannot
    // run: the run refuses it or ends in its error, and there is no curve to compare.
    if (Prest::ValvolaSenzaArea(1) != 0 || GruppoSenzaArea()) {
      EXPECT_EQ(Nome(Esito::SenzaArea), std::string(Nome(atteso)));
      EXPECT_EQ(prima.valido, 0) << "an engine with a port of no area";
      continue;
    }
    EXPECT_EQ(Nome(Esito::Percorre), std::string(Nome(atteso)));
    ASSERT_EQ(prima.valido, -1) << "the imported engine sweeps";
    valvola = valvola || angolo != 0;

    std::string d = dir, salvato = "salvato.zrv";
    int16_t uno = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(d, salvato, uno));
    ShellTest::StatoIniziale();
    LUCI::ApriProva(d, salvato);
    ASSERT_EQ(Generale::FileCaricato, -1);
    EXPECT_EQ(Generale::Prove[1].AngoloValvolaVersionePrecedente, angolo) << "the imported file's own angle";
    const Banco::CurvaRegressione dopo = Sweep();
    ASSERT_EQ(dopo.valido, -1) << "the saved engine sweeps";
    EXPECT_TRUE(prima == dopo) << Differenza(prima, dopo);
  }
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

// An older rotary-valve file with a closed valve outline, imported into a fresh program
// (whose other pages the user then fills, here with the rotary-valve engine's) and over
// each reference engine: the outline spans the width taken and every speed of the sweep
// gives positive power.
TEST(VersionePrecedenteSalvata, AClosedRotaryValveSweepsValidFreshAndOverEachEngine) {
  TestSupport::UseProgramFolder();
  QTemporaryDir progetti;
  TestSupport::ScriptedMessages msg;
  for (int k : {-1, 0, 1, 2}) {
    SCOPED_TRACE(k < 0 ? std::string("fresh program") : "over engine " + std::to_string(k));
    ShellTest::StatoIniziale();
    LoadSaveFile::CartellaCorrente = Platform::PathFromQString(progetti.path());
    if (k >= 0) ShellTest::ApriMotore(k);
    const float presa = k < 0 ? LarghezzaValvolaPredefinita : Generale::Prove[1].Luci[LuceAspirazione].Larghezza;
    const std::string dir = LoadSaveFile::CartellaCorrente;
    ASSERT_TRUE(TestSupport::ScriviFile(Platform::PathToQString(dir + "/valvola.zrp"),
                                        QByteArray::fromStdString(MotoreValvolaChiusa().Testo())));
    std::string c = dir, n = "valvola.zrp";
    LUCI::ApriProva(c, n);
    DatiProva& p = Generale::Prove[1];
    ASSERT_EQ(p.Manovellismo.Importato, -1);
    if (k < 0) {
      auto r = std::make_unique<DatiProva>();
      Banco::CreaMotore(2, *r);
      p.Lamelle = r->Lamelle;
      p.Alimentazione = r->Alimentazione;
      p.Combustione = r->Combustione;
      p.Scarico = r->Scarico;
      p.Simulazione = r->Simulazione;
      p.DistribuzioneInserita = -1;
    }
    const DatiLuce& v = p.Luci[LuceAspirazione];
    float x0 = 1e9f, x1 = -1e9f;
    for (int j = 0; j <= v.UltimoPunto; ++j) {
      x0 = std::min(x0, v.PuntiContorno[static_cast<size_t>(j)].X);
      x1 = std::max(x1, v.PuntiContorno[static_cast<size_t>(j)].X);
    }
    EXPECT_EQ(v.Larghezza, presa);
    EXPECT_NEAR(x1 - x0, presa, 1e-3) << "the outline spans the width taken";
    msg.Clear();
    const Banco::CurvaRegressione curva = Sweep();
    for (const auto& m : msg.Shown()) ADD_FAILURE() << m.prompt;
    ASSERT_EQ(curva.valido, -1);
    ASSERT_EQ(curva.punti.size(), 3u);
    for (const auto& punto : curva.punti) EXPECT_GT(punto[2], 0.0f) << "at " << punto[0] << " rpm";
  }
}
