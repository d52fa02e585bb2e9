#pragma once
// New project: empties the six test slots and leaves one test loaded.
#include <cstdint>

namespace Calcoli {
void AzzeraProve();
// Empties slot t as New does (its working copies reloaded empty).
void AzzeraProva(int16_t t);
} // namespace Calcoli
