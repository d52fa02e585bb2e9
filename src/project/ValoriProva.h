#pragma once
// Values a test's own record gives, computed from the record alone. The group loaders
// (Calcoli.h) copy them into the working variables of the test loaded last; the
// simulation's engine builder takes them straight from the record it simulates, so a
// run never depends on which test was loaded before it.
#include <array>
#include <cstdint>

#include "ports/ValoriLuci.h"
#include "project/DatiProva.h"

namespace Calcoli {

// Width of the transfer duct over the widest of its port, rounded to millionths; 1 (the
// duct as wide as its port) when the port gives no width.
float RapportoLarghezzaTravaso(float larghezzaCondotto, const DatiLuce& porta);
// Crankcase compression ratio of a displacement (mm3) and a crankcase volume (cm3);
// 0 without a volume.
float RapportoCompressioneCarterDa(float cilindrataMm3, float volumeCarter);
// Power offset (kW) the bench comparison of a test gives its sweeps: the bench value less
// the simulated calibration point, whatever their signs; 0 while the test holds no point.
float CorrezioneTaratura(const DatiSimulazione& s);
// Length of the exhaust pipe from the cylinder face to the end of the convergent cone
// (mm): the initial and central sections and the partitions within the stored counts.
// The exhaust page stores this total with the sections it is made of.
float TotaleScarico(const DatiScarico& s);
// A speed of the record as the run takes it (rpm): rounded half to even, 0 beyond 16 bits.
int16_t RegimeIntero(float regime);
// Combustion duration of every test, degrees of crank.
constexpr float DurataCombustione = 50.0f;

} // namespace Calcoli
