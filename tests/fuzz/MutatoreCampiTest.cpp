// The fuzz targets' field mutation on the reference files: the layout it learns from the
// program's own readers matches what the writers write, a comparison's operand reaches
// the field that holds the other one, and no move touches bytes outside one field.
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "MutatoreCampi.h"
#include "TestSupport.h"
#include "platform/BinaryIO.h"
#include "project/DatiProva.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"

namespace {

std::vector<uint8_t> Corpus(const char* percorso) {
  QFile f(TestSupport::SourceDir() + "/fuzz/corpus/" + percorso);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return {b.begin(), b.end()};
}

QByteArray Byte(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

std::unique_ptr<DatiProva> Record(const std::vector<uint8_t>& file) {
  auto p = std::make_unique<DatiProva>();
  Platform::BinaryReader r(Byte(file));
  if (!LoadSaveFile::LeggiDatiProva(r, *p)) return nullptr;
  return p;
}

// The reed petals of a project file, or Rifiutato for a file the reader refuses.
constexpr int Rifiutato = std::numeric_limits<int>::min();
int Petali(const std::vector<uint8_t>& file) {
  const auto p = Record(file);
  return p ? p->Lamelle.NumeroPetali : Rifiutato;
}

// The file after one move; empty when the move found nothing to change.
std::vector<uint8_t> Mossa(Fuzz::Guida& guida, const std::vector<uint8_t>& file, const std::vector<Fuzz::Campo>& campi,
                           std::span<const Fuzz::Confronto> confronti, Fuzz::Mossa mossa, std::minstd_rand& caso) {
  std::vector<uint8_t> m = file;
  if (!guida.Muta(m.data(), m.size(), campi, confronti, mossa, caso)) return {};
  return m;
}

// Where two files of one size differ: the first and one past the last differing byte.
std::pair<size_t, size_t> Differenza(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t da = a.size(), a_ = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      da = std::min(da, i);
      a_ = i + 1;
    }
  return {da, a_};
}

// The field of campi that holds every differing byte, or nullptr.
const Fuzz::Campo* CampoDi(const std::vector<Fuzz::Campo>& campi, std::pair<size_t, size_t> d) {
  for (const Fuzz::Campo& c : campi)
    if (c.posizione <= d.first && d.second <= c.posizione + c.byte) return &c;
  return nullptr;
}

} // namespace

TEST(MutatoreCampi, TheLayoutIsTheOneTheWritersWrite) {
  for (const char* nome : {"progetto/porta125.zrv", "progetto/lamelle125.zrv", "progetto/rotante125.zrv"}) {
    SCOPED_TRACE(nome);
    const std::vector<uint8_t> file = Corpus(nome);
    ASSERT_FALSE(file.empty());
    const std::vector<Fuzz::Campo> campi = Fuzz::CampiProgetto(file.data(), file.size());
    ASSERT_GT(campi.size(), 1000u);
    // In file order, apart, and to the end: the points and distances follow the record.
    for (size_t i = 1; i < campi.size(); ++i)
      ASSERT_LE(campi[i - 1].posizione + campi[i - 1].byte, campi[i].posizione) << i;
    EXPECT_EQ(campi.back().posizione + campi.back().byte, file.size());
    // One member written anew by the writer changes the bytes of exactly one field of its
    // width and kind.
    auto p = Record(file);
    ASSERT_TRUE(p);
    struct Caso {
      const char* membro;
      void (*cambia)(DatiProva&);
      uint8_t byte;
      bool mobile;
    };
    const Caso casi[] = {
        {"reed petals", [](DatiProva& d) { d.Lamelle.NumeroPetali = 7919; }, 2, false},
        {"bore", [](DatiProva& d) { d.Manovellismo.Alesaggio = 71.25f; }, 4, true},
        {"last transfer angle", [](DatiProva& d) { d.Alimentazione.AngoloTravasi.back() = 33.0f; }, 4, true},
    };
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.membro);
      DatiProva cambiata = *p;
      c.cambia(cambiata);
      Platform::BinaryWriter prima, dopo;
      LoadSaveFile::ScriviDatiProva(prima, *p);
      LoadSaveFile::ScriviDatiProva(dopo, cambiata);
      std::vector<uint8_t> a(prima.Data().begin(), prima.Data().end()), b(dopo.Data().begin(), dopo.Data().end());
      ASSERT_EQ(a.size(), b.size());
      const auto d = Differenza(a, b);
      ASSERT_LT(d.first, d.second);
      const Fuzz::Campo* campo = CampoDi(campi, d);
      ASSERT_NE(campo, nullptr) << "bytes " << d.first << "-" << d.second;
      EXPECT_EQ(campo->byte, c.byte);
      EXPECT_EQ(campo->mobile, c.mobile);
    }
  }
  // The options file as the program writes it.
  OpzioniGrafici o;
  o.Stampa.SpessoreCurve = 2;
  Platform::BinaryWriter w;
  LUCI::ScriviOpzioniGrafici(w, o);
  o.Stampa.SpessoreCurve = 7919;
  Platform::BinaryWriter w2;
  LUCI::ScriviOpzioniGrafici(w2, o);
  std::vector<uint8_t> a(w.Data().begin(), w.Data().end()), b(w2.Data().begin(), w2.Data().end());
  const std::vector<Fuzz::Campo> campi = Fuzz::CampiOpzioni(a.data(), a.size());
  const Fuzz::Campo* campo = CampoDi(campi, Differenza(a, b));
  ASSERT_NE(campo, nullptr);
  EXPECT_EQ(campo->byte, 2);
  EXPECT_FALSE(campo->mobile);
}

// A check that compares one 16-bit member with a value no byte mutation is likely to
// make: the move gives a field that holds the member's value the compared one, and the
// field it picks is now and then the member's own; once a probe has shown which field
// the check reads, the first move that picks the check sets that field.
TEST(MutatoreCampi, AComparedConstantReachesTheFieldTheCheckReads) {
  for (const char* nome : {"progetto/porta125.zrv", "progetto/lamelle125.zrv"}) {
    SCOPED_TRACE(nome);
    const std::vector<uint8_t> file = Corpus(nome);
    const std::vector<Fuzz::Campo> campi = Fuzz::CampiProgetto(file.data(), file.size());
    const int16_t petali = static_cast<int16_t>(Petali(file));
    ASSERT_NE(Petali(file), Rifiutato);
    // The check among others of the reader: loops and checks of values no field holds.
    const std::vector<Fuzz::Confronto> confronti = {
        {0x1000, 7919, petali, true, 1}, {0x2000, 31001, 31002, false, 1}, {0x3000, -29999, 29999, true, 1}};
    unsigned primo = 0;
    for (unsigned seme = 1; seme <= 5000 && primo == 0; ++seme) {
      Fuzz::Guida guida;
      std::minstd_rand caso(seme);
      const std::vector<uint8_t> m = Mossa(guida, file, campi, confronti, Fuzz::Mossa::Confronto, caso);
      ASSERT_FALSE(m.empty()) << "seed " << seme;
      const auto d = Differenza(file, m);
      const Fuzz::Campo* campo = CampoDi(campi, d);
      ASSERT_NE(campo, nullptr) << "seed " << seme << ": bytes " << d.first << "-" << d.second;
      ASSERT_FALSE(campo->mobile);
      ASSERT_NE(Petali(m), Rifiutato) << "seed " << seme << ": the move made a file the reader refuses";
      if (Petali(m) == 7919) primo = seme;
    }
    EXPECT_NE(primo, 0u);
    // No operand any field holds, no field known: nothing to do, and nothing changed.
    const std::vector<Fuzz::Confronto> estranei = {{0x1000, 7919, 12345, true, 1}, {0x2000, 31001, 31002, false, 1}};
    Fuzz::Guida guida;
    std::minstd_rand caso(7);
    std::vector<uint8_t> m = file;
    EXPECT_FALSE(guida.Muta(m.data(), m.size(), campi, estranei, Fuzz::Mossa::Confronto, caso));
    EXPECT_EQ(m, file);
    // A probe: a move gives the petals' field 4321 (the operand of another check).
    const std::vector<Fuzz::Confronto> sonda = {{0x4000, 4321, petali, true, 1}};
    auto sondaSuiPetali = [&] {
      for (unsigned seme = 1; seme <= 5000; ++seme) {
        std::minstd_rand c(seme);
        if (Petali(Mossa(guida, file, campi, sonda, Fuzz::Mossa::Confronto, c)) == 4321) return true;
      }
      return false;
    };
    ASSERT_TRUE(sondaSuiPetali());
    // What an earlier run saw, or a constant equal to its operand, teaches nothing.
    const std::vector<Fuzz::Confronto> vista = {
        {0x1000, 7919, 4321, true, 2}, {0x5000, 4321, 4321, true, 2}, {0x6000, 77, 4321, true, 3}};
    guida.Osserva(vista, 3);
    ASSERT_EQ(guida.Appresi().size(), 1u);
    EXPECT_EQ(guida.Appresi().count(0x6000), 1u);
    guida.Osserva(vista, 2); // the probe is spent
    EXPECT_EQ(guida.Appresi().size(), 1u);
    // The probe again, and in the run after it the petals' check (0x1000) saw 4321.
    ASSERT_TRUE(sondaSuiPetali());
    guida.Osserva(vista, 2);
    EXPECT_EQ(guida.Appresi().size(), 2u); // 0x1000 learnt beside 0x6000, not 0x5000
    EXPECT_EQ(guida.Appresi().count(0x1000), 1u);
    const std::vector<Fuzz::Confronto> dopo = {{0x1000, 7919, 999, true, 4}, {0x2000, 31001, 31002, false, 4}};
    int giusti = 0;
    for (unsigned seme = 1; seme <= 40; ++seme) {
      std::minstd_rand c(seme);
      const int v = Petali(Mossa(guida, file, campi, dopo, Fuzz::Mossa::Confronto, c));
      EXPECT_TRUE(v >= 7918 && v <= 7920) << "seed " << seme << ": " << v;
      giusti += v == 7919;
    }
    EXPECT_GT(giusti, 20); // mostly the constant itself, now and then one either side
  }
}

// A probe gives several integer fields values of their own at once: a check that saw
// one of them in the run after it reads that field.
TEST(MutatoreCampi, AProbeTeachesWhichFieldACheckReads) {
  const std::vector<uint8_t> file = Corpus("progetto/porta125.zrv");
  const std::vector<Fuzz::Campo> campi = Fuzz::CampiProgetto(file.data(), file.size());
  int sondati = 0;
  for (unsigned seme = 1; seme <= 200; ++seme) {
    Fuzz::Guida guida;
    std::minstd_rand caso(seme);
    const std::vector<uint8_t> m = Mossa(guida, file, campi, {}, Fuzz::Mossa::Sonda, caso);
    ASSERT_FALSE(m.empty()) << "seed " << seme;
    // Only integer fields changed, each to a value no other one got, rare in files.
    std::vector<int64_t> dati;
    for (const Fuzz::Campo& c : campi) {
      if (std::equal(m.begin() + static_cast<long>(c.posizione), m.begin() + static_cast<long>(c.posizione + c.byte),
                     file.begin() + static_cast<long>(c.posizione)))
        continue;
      ASSERT_FALSE(c.mobile) << "seed " << seme;
      int16_t v;
      std::memcpy(&v, m.data() + c.posizione, 2);
      EXPECT_GE(std::abs(v), 1000);
      dati.push_back(v);
    }
    ASSERT_GE(dati.size(), 1u);
    ASSERT_LE(dati.size(), 16u);
    std::sort(dati.begin(), dati.end());
    EXPECT_EQ(std::adjacent_find(dati.begin(), dati.end()), dati.end()) << "seed " << seme;
    const int petali = Petali(m);
    ASSERT_NE(petali, Rifiutato) << "seed " << seme << ": the probe made a file the reader refuses";
    if (petali == Petali(file)) continue;
    ++sondati;
    const std::vector<Fuzz::Confronto> vista = {{0x1000, 7919, petali, true, 5}};
    guida.Osserva(vista, 5);
    const std::vector<Fuzz::Confronto> dopo = {{0x1000, 7919, 999, true, 6}};
    const int v = Petali(Mossa(guida, file, campi, dopo, Fuzz::Mossa::Confronto, caso));
    EXPECT_TRUE(v >= 7918 && v <= 7920) << "seed " << seme << ": " << v;
  }
  EXPECT_GT(sondati, 5);
}

TEST(MutatoreCampi, AValueMoveChangesOneFieldOnlyAndNeverReadsPastTheInput) {
  const std::vector<uint8_t> file = Corpus("progetto/lamelle125.zrv");
  const std::vector<Fuzz::Campo> campi = Fuzz::CampiProgetto(file.data(), file.size());
  int cambiati = 0;
  for (unsigned seme = 1; seme <= 3000; ++seme) {
    Fuzz::Guida guida;
    std::minstd_rand caso(seme);
    const std::vector<uint8_t> m = Mossa(guida, file, campi, {}, Fuzz::Mossa::Valore, caso);
    ASSERT_FALSE(m.empty()) << "seed " << seme;
    if (m == file) continue; // a value that was already there
    ++cambiati;
    ASSERT_NE(CampoDi(campi, Differenza(file, m)), nullptr) << "seed " << seme;
  }
  EXPECT_GT(cambiati, 1500); // most moves change something
  // The layout of a longer input than the one given: refused, nothing written.
  std::vector<uint8_t> corto(file.begin(), file.begin() + 1000);
  const std::vector<uint8_t> prima = corto;
  std::minstd_rand caso(1);
  Fuzz::Guida guida;
  EXPECT_FALSE(guida.Muta(corto.data(), corto.size(), campi, {}, Fuzz::Mossa::Valore, caso));
  EXPECT_EQ(corto, prima);
  // A file cut inside its record has the fields before the cut only.
  const std::vector<Fuzz::Campo> tagliati = Fuzz::CampiProgetto(corto.data(), corto.size());
  ASSERT_FALSE(tagliati.empty());
  EXPECT_LE(tagliati.back().posizione + tagliati.back().byte, corto.size());
  EXPECT_LT(tagliati.size(), campi.size());
}
