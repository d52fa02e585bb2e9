#pragma once
// The three reference engines of the benchmark, as test records.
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

// Fills the record of reference engine k (0..2).
void CreaMotore(int k, DatiProva& p);
} // namespace Banco
