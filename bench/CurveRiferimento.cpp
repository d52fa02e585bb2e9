/*
 * Builds the regression engines, runs windowless sweeps of test 1, and stores or compares the
 * resulting curves. MotoreRegressione fills a test with engine j. SimulaCurva sets the sweep
 * flags, runs the simulation, and collects each point's speed, kernel power, power and torque.
 * ScriviCurva writes those four floats as hex bit patterns, LeggiCurve parses them back in order,
 * and operator== compares them bit for bit, so a curve that is written and read back again
 * compares equal.
 */
#include "CurveRiferimento.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>

#include "MotoriRiferimento.h"
#include "platform/Rounding.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace Banco {

// For j of 3 or more, a fresh generator seeded with SemeRobustezza replays j-2 build-and-perturb
// rounds. Engine j is therefore the same whatever order engines are requested in. For example, j =
// 4 perturbs engine 0, then overwrites p with a perturbed engine 1, using draws that come after
// the first round's.
void MotoreRegressione(int j, DatiProva& p) {
  if (j < 3) {
    CreaMotore(j, p);
    return;
  }
  std::mt19937 gen(SemeRobustezza);
  for (int k = 0; k <= j - 3; ++k) {
    CreaMotore(k % 3, p);
    PerturbaMotore(gen, p);
  }
}

// Floats are compared by their bit patterns, so NaN matches NaN and 0 differs from -0, matching
// the hex that ScriviCurva writes.
bool CurvaRegressione::operator==(const CurvaRegressione& o) const {
  if (valido != o.valido || punti.size() != o.punti.size()) return false;
  for (size_t i = 0; i < punti.size(); ++i)
    for (size_t v = 0; v < 4; ++v)
      if (std::bit_cast<uint32_t>(punti[i][v]) != std::bit_cast<uint32_t>(o.punti[i][v])) return false;
  return true;
}

void RichiesteSweep() {
  Prest::StatoSimulazione = 2;
  Prest::SimulazioneNascosta = 0;
  Prest::Interrompi = 0;
  Prest::PassoSingolo = 0;
}

void SimulaSenzaFinestra(Prest::Stato& st) {
  RichiesteSweep();
  Prest::EseguiSimulazione(nullptr, st);
}

CurvaRegressione SimulaCurva() {
  const auto st = std::make_unique<Prest::Stato>();
  Generale::ProvaCorrente = 1;
  SimulaSenzaFinestra(*st);
  CurvaRegressione c;
  const DatiSimulazione& s = Generale::Prove[1].Simulazione;
  c.valido = s.RisultatiValidi;
  // This is the count of speed steps, rounded. For example, 3000 to 12000 rpm by 250 gives 36, so
  // i runs over the 37 points from 0 to 36.
  const int n = Platform::NInt((s.RegimeFinale - s.RegimeIniziale) / s.PassoRegime);
  for (int i = 0; i <= n; ++i) {
    const size_t k = Generale::IndiceProva(i, 1);
    // A run refused before it started has no points of its own.
    const size_t j = static_cast<size_t>(i + 1);
    c.punti.push_back({Generale::RegimePrestazioni[k], j < st->PotenzaRegime.size() ? st->PotenzaRegime[j] : 0.0f,
                       Generale::PotenzaPrestazioni[k], Generale::CoppiaPrestazioni[k]});
  }
  return c;
}

void ScriviCurva(std::ostream& out, int j, const CurvaRegressione& c) {
  char riga[96];
  std::snprintf(riga, sizeof riga, "engine %d valid %d points %zu\n", j, c.valido, c.punti.size());
  out << riga;
  for (size_t i = 0; i < c.punti.size(); ++i) {
    const auto& p = c.punti[i];
    std::snprintf(riga, sizeof riga, "%zu %08x %08x %08x %08x\n", i, std::bit_cast<uint32_t>(p[0]),
                  std::bit_cast<uint32_t>(p[1]), std::bit_cast<uint32_t>(p[2]), std::bit_cast<uint32_t>(p[3]));
    out << riga;
  }
}

// Returns false when an engine header's number differs from the count of curves read so far, when
// a point comes before any header, or when a point's index is not the next one. Blank lines and
// lines starting with # are skipped.
bool LeggiCurve(std::istream& in, std::vector<CurvaRegressione>& curve) {
  std::string riga;
  while (std::getline(in, riga)) {
    if (riga.empty() || riga[0] == '#') continue;
    std::istringstream r(riga);
    if (riga.rfind("engine", 0) == 0) {
      std::string parola;
      int j = 0, valido = 0;
      size_t n = 0;
      r >> parola >> j >> parola >> valido >> parola >> n;
      if (!r || j != static_cast<int>(curve.size())) return false;
      curve.emplace_back();
      curve.back().valido = static_cast<int16_t>(valido);
      continue;
    }
    if (curve.empty()) return false;
    size_t i = 0;
    uint32_t v[4];
    // The index is read as decimal before std::hex switches the stream to hex for the four bit
    // patterns. Each line gets a fresh stream, so the next index is again read as decimal.
    r >> i >> std::hex >> v[0] >> v[1] >> v[2] >> v[3];
    if (!r || i != curve.back().punti.size()) return false;
    curve.back().punti.push_back({std::bit_cast<float>(v[0]), std::bit_cast<float>(v[1]), std::bit_cast<float>(v[2]),
                                  std::bit_cast<float>(v[3])});
  }
  return true;
}

} // namespace Banco
