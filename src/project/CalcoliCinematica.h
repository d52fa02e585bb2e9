#pragma once
// Crank kinematics per whole degree and the reed petal's first natural frequency,
// as plain computations on their inputs.
#include <array>
#include <string>

namespace Calcoli {

// Piston kinematics at crank angles 0..360 (row = degrees after TDC).
struct TabelleCinematica {
  float Lambda = 0.0f;                    // stroke / (2 x rod)
  float Omega = 0.0f;                     // crank speed, rad/s
  float Ampiezza = 0.0f;                  // first-order acceleration amplitude, m/s2
  float Cilindrata = 0.0f;                // displacement, mm3
  std::array<float, 361> Spostamento{};   // mm from TDC
  std::array<float, 361> Velocita{};      // m/s, positive on the way down
  std::array<float, 361> Accelerazione{}; // m/s2, first plus second order
  std::array<float, 361> PrimoOrdine{};
  std::array<float, 361> SecondoOrdine{};
  std::array<float, 361> Volume{}; // cm3 swept from TDC
};

// Fills t from bore D, stroke s, rod L (mm) and speed n (rpm). A mechanism that cannot
// turn (stroke or rod not above 0, rod shorter than half the stroke, values not finite)
// leaves every value of t at 0 and returns false.
bool CalcolaTabelleCinematica(float D, float s, float L, float n, TabelleCinematica& t);
// The displacement (mm3) bore D, stroke s, rod L and speed n give, as the tables hold it
// (0 for a mechanism that cannot turn).
float CilindrataDa(float D, float s, float L, float n);

// First bending frequency (Hz) of a cantilever petal of the given material code
// ("A" steel, "C" carbon fibre, "V" glass fibre), thickness, width and free length (mm).
// 0 when it cannot be computed (unknown material, a dimension not above 0).
float FrequenzaPropriaPetalo(const std::string& materiale, float spessore, float larghezza, float lunghezzaLibera);

// A ratio already scaled by 10^6, rounded half up and scaled back: the six decimals
// the loaders store their ratios with.
float ArrotondaMilionesimi(double scalato);

} // namespace Calcoli
