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
// Power offset (kW) the bench comparison of a test gives its sweeps: 0 unless the test
// holds a bench value and the simulated calibration point it was compared with.
float CorrezioneTaratura(const DatiSimulazione& s);
// A speed of the record as the run takes it (rpm): rounded half to even, 0 beyond 16 bits.
int16_t RegimeIntero(float regime);
// Length of an exhaust pipe from the cylinder face to the end of its convergent cone: the
// initial and central sections and the partitions within the counts (n divergent, m
// convergent); neither the tail pipe nor the duct inside the cylinder counts. The lengths
// are summed in this order, in whatever unit they are given.
float SommaTrattiScarico(float iniziale, float centrale, const std::array<float, 9>& divergenti, int n,
                         const std::array<float, 5>& convergenti, int m);
// The total length of a test's exhaust (mm), as its page stores it.
float LunghezzaTotaleDaTratti(const DatiScarico& s);
// Combustion duration of every test, degrees of crank.
constexpr float DurataCombustione = 50.0f;

} // namespace Calcoli
