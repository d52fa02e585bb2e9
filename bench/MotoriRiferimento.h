#pragma once
// The three reference engines of the benchmark, as test records.
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "project/DatiProva.h"

namespace Banco {

struct MotoreRiferimento {
  const char* file; // project file name in bench/motori
  const char* descrizione;
};

constexpr MotoreRiferimento Motori[3] = {
    {"porta125.zrv", "125 cm3 piston-port intake, expansion chamber"},
    {"lamelle125.zrv", "125 cm3 reed valve with stop plate into the crankcase"},
    {"rotante125.zrv", "125 cm3 rotary valve, variable exhaust timing"},
};

// The reed block of the reed-valve reference engine: four carbon petals, a stop plate.
void PaccoLamellare(DatiLamelle& l);
// Fills the record of reference engine k (0..2).
void CreaMotore(int k, DatiProva& p);
// The port distances kept beside that record, as the distances page stores them for it:
// its boxes' stored values (none entered) and the spare distance, always 2 mm.
std::array<float, 7> DistanzeMotore(int k);

// The robustness set: engines perturbed from the reference engines within the data pages'
// ranges, each with a random speed range up to 23,000 rpm. Engine k of the set is
// reference engine k % 3 perturbed by the k-th draw from a generator seeded with
// SemeRobustezza.
constexpr uint32_t SemeRobustezza = 20261212u;
void PerturbaMotore(std::mt19937& gen, DatiProva& p);

// The convergence set: engines a designer could draw from the reference engines. Every
// dimension, ratio and angle of the crank, ports, ducts and exhaust within +-15 % of the
// reference engine's (port timings +-8 degrees), the exhaust's diameters still in the order its
// page requires, the reference engine's speed range, ambient and reed block. Engine k is
// reference engine k % 3 perturbed by the k-th draw from a generator seeded with
// SemeConvergenza.
constexpr uint32_t SemeConvergenza = 20261213u;
void PerturbaMotoreVicino(std::mt19937& gen, DatiProva& p);
// Engine k of the convergence set.
void MotoreConvergenza(int k, DatiProva& p);
} // namespace Banco
