#pragma once
// The fuzz targets' own mutation for the fixed-layout files: the integer comparisons the
// inputs make are recorded as the coverage reports them (the targets are linked with the
// coverage's comparison hooks wrapped): a third of the mutations each set a field to an
// operand of one of them, a sixth give a field a value at the edge of its type, a sixth
// probe which fields the comparisons read, the rest are libFuzzer's own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MutatoreCampi.h"

namespace Fuzz {

using LettoreCampi = std::vector<Campo> (*)(const uint8_t*, size_t);
size_t MutaStruttura(uint8_t* dati, size_t n, size_t massimo, unsigned seme, LettoreCampi campi);

} // namespace Fuzz
