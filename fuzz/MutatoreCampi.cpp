#include "MutatoreCampi.h"

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>

#include "platform/BinaryIO.h"
#include "project/DatiProva.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"

namespace Fuzz {

namespace {

using Platform::BinaryReader;

std::vector<Campo>* letti = nullptr;

void Annota(const BinaryReader::Field& f) {
  letti->push_back({static_cast<size_t>(f.offset), static_cast<uint8_t>(f.size), f.floating});
}

// The fields the reader called by leggi reads, told by the reader itself.
template <class F> std::vector<Campo> Campi(const uint8_t* dati, size_t n, F leggi) {
  std::vector<Campo> campi;
  letti = &campi;
  BinaryReader::Observer = Annota;
  BinaryReader r(QByteArray::fromRawData(reinterpret_cast<const char*>(dati), static_cast<qsizetype>(n)));
  leggi(r);
  BinaryReader::Observer = nullptr;
  letti = nullptr;
  return campi;
}

// The files are little-endian, as the machines the fuzz targets run on.
static_assert(std::endian::native == std::endian::little);

template <class T> T Letto(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T> void Scritto(uint8_t* p, T v) { std::memcpy(p, &v, sizeof v); }

// Integers and floating values of a field's width.
int64_t Intero(const uint8_t* p, uint8_t byte) {
  return byte == 2 ? Letto<int16_t>(p) : byte == 4 ? Letto<int32_t>(p) : Letto<int64_t>(p);
}

void ScriviIntero(uint8_t* p, uint8_t byte, int64_t v) {
  if (byte == 2) Scritto(p, static_cast<int16_t>(v));
  else if (byte == 4) Scritto(p, static_cast<int32_t>(v));
  else Scritto(p, v);
}

double Mobile(const uint8_t* p, uint8_t byte) { return byte == 4 ? Letto<float>(p) : Letto<double>(p); }

void ScriviMobile(uint8_t* p, uint8_t byte, double v) {
  if (byte != 4) return Scritto(p, v);
  // A value past the range of a single becomes an infinity, as a file can hold.
  if (std::fabs(v) > std::numeric_limits<float>::max()) Scritto(p, v > 0 ? INFINITY : -INFINITY);
  else Scritto(p, static_cast<float>(v));
}

// Whether v is a value of a signed field of that width (an unsigned comparison of the
// same bits is taken as the signed value, as the comparisons are recorded).
bool StaNelCampo(int64_t v, uint8_t byte) {
  if (byte == 2) return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<uint16_t>::max();
  if (byte == 4) return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<uint32_t>::max();
  return true;
}

void ValoreIntero(uint8_t* p, uint8_t byte, std::minstd_rand& caso) {
  const int bit = byte * 8;
  const int64_t minimo = bit == 64 ? std::numeric_limits<int64_t>::min() : -(int64_t{1} << (bit - 1));
  const int64_t massimo = bit == 64 ? std::numeric_limits<int64_t>::max() : (int64_t{1} << (bit - 1)) - 1;
  const int64_t v = Intero(p, byte);
  const auto daSpostare = static_cast<int64_t>(caso() % 16 + 1);
  int64_t nuovo = v;
  switch (caso() % 6) {
  case 0:
    nuovo = v ^ (int64_t{1} << (caso() % static_cast<unsigned>(bit)));
    break;
  case 1:
    nuovo = v + (caso() % 2 ? daSpostare : -daSpostare);
    break;
  case 2: {
    const int64_t estremi[] = {0, 1, -1, minimo, massimo, minimo + 1, massimo - 1, 0x7f, 0x80, 0xff, 0x100, 0x7fff};
    nuovo = estremi[caso() % std::size(estremi)];
    break;
  }
  case 3:
    nuovo = static_cast<int64_t>((uint64_t{caso()} << 32) ^ caso());
    break;
  case 4:
    nuovo = -v;
    break;
  default:
    nuovo = v * 2;
    break;
  }
  ScriviIntero(p, byte, nuovo);
}

void ValoreMobile(uint8_t* p, uint8_t byte, const std::vector<Campo>& campi, const uint8_t* dati,
                  std::minstd_rand& caso) {
  const double v = Mobile(p, byte);
  const bool singolo = byte == 4;
  double nuovo = v;
  switch (caso() % 7) {
  case 0: {
    const double estremi[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.5,
                              NAN,
                              INFINITY,
                              -INFINITY,
                              singolo ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max(),
                              singolo ? std::numeric_limits<float>::lowest() : std::numeric_limits<double>::lowest(),
                              singolo ? std::numeric_limits<float>::min() : std::numeric_limits<double>::min(),
                              singolo ? std::numeric_limits<float>::denorm_min()
                                      : std::numeric_limits<double>::denorm_min(),
                              1e6,
                              -1e6,
                              1e-6};
    nuovo = estremi[caso() % std::size(estremi)];
    break;
  }
  case 1: {
    const double fattori[] = {2.0, 0.5, 10.0, 0.1, 1000.0, 0.001};
    nuovo = v * fattori[caso() % std::size(fattori)];
    break;
  }
  case 2:
    nuovo = -v;
    break;
  case 3:
    nuovo = v + (caso() % 2 ? 1.0 : -1.0);
    break;
  case 4:
    nuovo = static_cast<double>(static_cast<int>(caso() % 2001) - 1000);
    break;
  case 5: {
    // Another field's value: the sizes of one engine are often compared with each other.
    const Campo& altro = campi[caso() % campi.size()];
    if (altro.mobile) nuovo = Mobile(dati + altro.posizione, altro.byte);
    break;
  }
  default: {
    // A bit of the value itself: sign, exponent or mantissa.
    uint64_t bit = 0;
    std::memcpy(&bit, p, byte);
    bit ^= uint64_t{1} << (caso() % (byte * 8u));
    std::memcpy(p, &bit, byte);
    return;
  }
  }
  ScriviMobile(p, byte, nuovo);
}

} // namespace

std::vector<Campo> CampiProgetto(const uint8_t* dati, size_t n) {
  return Campi(dati, n, [](BinaryReader& r) {
    auto p = std::make_unique<DatiProva>();
    if (!LoadSaveFile::LeggiDatiProva(r, *p)) return;
    // The performance points and the port distances, all singles, to the end.
    float v;
    while (r.Remaining() >= 4) r.F32(v);
  });
}

std::vector<Campo> CampiOpzioni(const uint8_t* dati, size_t n) {
  return Campi(dati, n, [](BinaryReader& r) {
    auto o = std::make_unique<OpzioniGrafici>();
    LUCI::LeggiOpzioniGrafici(r, *o);
  });
}

bool Guida::MossaConfronto(uint8_t* dati, const std::vector<Campo>& campi, std::span<const Confronto> confronti,
                           std::minstd_rand& caso) {
  // The integer fields by the value they hold.
  std::unordered_map<int64_t, std::vector<uint32_t>> perValore;
  for (size_t i = 0; i < campi.size(); ++i)
    if (!campi[i].mobile)
      perValore[Intero(dati + campi[i].posizione, campi[i].byte)].push_back(static_cast<uint32_t>(i));
  // Each comparison with an operand some field holds, or whose field is known, is as
  // likely as any other, however many fields hold the operand: the one that guards a
  // rare value is not drowned by the loops. Every other move takes one whose field is
  // known, when there is one: those are the checks of the fields themselves.
  struct Scelta {
    const Confronto* c;
    bool primo;        // the field holds operand a (else b)
    int64_t noto = -1; // the field it reads, when learnt
  };
  std::vector<Scelta> scelte;
  for (const Confronto& c : confronti) {
    if (c.posto == 0 || c.a == c.b) continue;
    if (c.costante) {
      const auto appreso = appresi_.find(c.posto);
      if (appreso != appresi_.end() && appreso->second < campi.size() && !campi[appreso->second].mobile)
        scelte.push_back({&c, false, appreso->second});
      else if (perValore.count(c.b)) scelte.push_back({&c, false});
      continue;
    }
    if (perValore.count(c.a)) scelte.push_back({&c, true});
    if (perValore.count(c.b)) scelte.push_back({&c, false});
  }
  if (scelte.empty()) return false;
  const auto noti = std::partition(scelte.begin(), scelte.end(), [](const Scelta& x) { return x.noto >= 0; });
  const size_t quantiNoti = static_cast<size_t>(noti - scelte.begin());
  const Scelta& s = quantiNoti > 0 && caso() % 2 ? scelte[caso() % quantiNoti] : scelte[caso() % scelte.size()];
  uint32_t indice = 0;
  if (s.noto >= 0) {
    indice = static_cast<uint32_t>(s.noto);
  } else {
    const std::vector<uint32_t>& indici = perValore[s.primo ? s.c->a : s.c->b];
    indice = indici[caso() % indici.size()];
  }
  const Campo& campo = campi[indice];
  int64_t nuovo = s.primo ? s.c->b : s.c->a;
  // Mostly the other operand itself; now and then one either side of it, for a check
  // that compares with < or >.
  switch (caso() % 8) {
  case 0:
    nuovo += 1;
    break;
  case 1:
    nuovo -= 1;
    break;
  default:
    break;
  }
  if (!StaNelCampo(nuovo, campo.byte)) return false;
  ScriviIntero(dati + campo.posizione, campo.byte, nuovo);
  Prova(indice, nuovo);
  return true;
}

void Guida::Prova(uint32_t campo, int64_t valore) {
  // A value that many fields and loops hold tells nothing of where it came from.
  if (valore < -2 || valore > 2) provati_[valore] = campo;
}

void Guida::Sonda(uint8_t* dati, const std::vector<Campo>& campi, std::minstd_rand& caso) {
  std::vector<uint32_t> interi;
  for (size_t i = 0; i < campi.size(); ++i)
    if (!campi[i].mobile) interi.push_back(static_cast<uint32_t>(i));
  const size_t quanti = std::min<size_t>(interi.size(), size_t{1} << (caso() % 5));
  for (size_t k = 0; k < quanti; ++k) {
    // A field not yet taken, and a value not yet given, between 1,000 and 31,000 either
    // side of 0: in the range of every field, and seldom a file's or a loop's.
    std::swap(interi[k], interi[k + caso() % (interi.size() - k)]);
    int64_t valore = 0;
    do {
      valore = (1000 + static_cast<int64_t>(caso() % 30000)) * (caso() % 2 ? 1 : -1);
    } while (provati_.count(valore));
    ScriviIntero(dati + campi[interi[k]].posizione, campi[interi[k]].byte, valore);
    Prova(interi[k], valore);
  }
}

bool Guida::Muta(uint8_t* dati, size_t n, const std::vector<Campo>& campi, std::span<const Confronto> confronti,
                 Mossa mossa, std::minstd_rand& caso) {
  const bool fatta = Applica(dati, n, campi, confronti, mossa, caso);
  // A probe tells only when the value can have come from its field alone: no other
  // integer field holds it, and no comparison saw it before.
  if (!provati_.empty()) {
    std::unordered_map<int64_t, int> quanti;
    for (const Campo& c : campi)
      if (!c.mobile) ++quanti[Intero(dati + c.posizione, c.byte)];
    for (auto p = provati_.begin(); p != provati_.end();) p = quanti[p->first] > 1 ? provati_.erase(p) : std::next(p);
    for (const Confronto& c : confronti)
      if (c.posto != 0) provati_.erase(c.b);
  }
  return fatta;
}

bool Guida::Applica(uint8_t* dati, size_t n, const std::vector<Campo>& campi, std::span<const Confronto> confronti,
                    Mossa mossa, std::minstd_rand& caso) {
  provati_.clear();
  if (campi.empty()) return false;
  for (const Campo& c : campi)
    if (c.posizione + c.byte > n) return false; // the fields of another input
  if (mossa == Mossa::Confronto) return MossaConfronto(dati, campi, confronti, caso);
  if (mossa == Mossa::Sonda) {
    Sonda(dati, campi, caso);
    return !provati_.empty();
  }
  const auto indice = static_cast<uint32_t>(caso() % campi.size());
  const Campo& c = campi[indice];
  if (c.mobile) {
    ValoreMobile(dati + c.posizione, c.byte, campi, dati, caso);
  } else {
    ValoreIntero(dati + c.posizione, c.byte, caso);
    Prova(indice, Intero(dati + c.posizione, c.byte));
  }
  return true;
}

void Guida::Osserva(std::span<const Confronto> confronti, uint32_t giro) {
  if (provati_.empty()) return;
  for (const Confronto& c : confronti) {
    if (c.posto == 0 || !c.costante || c.giro != giro || c.a == c.b) continue;
    const auto p = provati_.find(c.b);
    if (p != provati_.end()) appresi_[c.posto] = p->second;
  }
  provati_.clear();
}

} // namespace Fuzz
