#pragma once
// New project: empties the six test slots and leaves one test loaded.

namespace Calcoli {
void AzzeraProve();
} // namespace Calcoli
