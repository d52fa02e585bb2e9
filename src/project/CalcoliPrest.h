#pragma once
// Simulation values the group loaders and the reed frequency write.
#include <cstdint>

namespace Prest {
inline float DurataCombustione = 0.0f; // combustion duration, degrees
inline float CorrezionePotenza = 0.0f; // calibration power offset, kW
inline float FrequenzaLamella = 0.0f;  // reed petal natural frequency, Hz
} // namespace Prest
