#pragma once
// The three reference engines of the benchmark, as test records.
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

// The robustness set: engines perturbed from the reference engines within the data pages'
// ranges, each with a random speed range up to 23,000 rpm. Engine k of the set is
// reference engine k % 3 perturbed by the k-th draw from a generator seeded with
// SemeRobustezza.
constexpr uint32_t SemeRobustezza = 20261212u;
void PerturbaMotore(std::mt19937& gen, DatiProva& p);
} // namespace Banco
