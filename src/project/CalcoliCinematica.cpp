/*
 * Builds crank-slider tables at one-degree steps from 0 to 360 from bore D, stroke s, rod length L
 * and speed n. The tables hold displacement, velocity, first- and second-order acceleration, their
 * sum and swept volume, plus lambda, angular speed and displacement. The output is reset on every
 * call, so rejected input leaves all-zero tables and a false result. Separately it gives a reed
 * petal's natural frequency from its material code and its sizes, and rounds millionths.
 */
#include "project/CalcoliCinematica.h"

#include <cmath>

#include "platform/Rounding.h"

namespace Calcoli {

namespace {
constexpr double Pi = 3.14159265358979323846;
}

float CilindrataDa(float D, float s, float L, float n) {
  TabelleCinematica t;
  CalcolaTabelleCinematica(D, s, L, n, t);
  return t.Cilindrata;
}

bool CalcolaTabelleCinematica(float D, float s, float L, float n, TabelleCinematica& t) {
  t = TabelleCinematica{};
  // Rejects non-finite input, a stroke or rod that is not positive, and a lambda above 1. The bore
  // itself is not checked.
  if (!std::isfinite(D) || !std::isfinite(s) || !std::isfinite(L) || !std::isfinite(n) || !(s > 0.0f) || !(L > 0.0f) ||
      s / L / 2.0f > 1.0f)
    return false;

  // Lambda is half the stroke over the rod length; s = 54 and L = 100 give 0.27.
  const float lambda = (s / L) / 2.0f;
  // Converts revolutions per minute to radians per second; n = 6000 gives about 628.3.
  const float omega = static_cast<float>(n * Pi / 30.0);
  const double omega2 = static_cast<double>(omega) * omega;
  // omega² times half the stroke, divided by 1000 as the velocity and volume are.
  const float ampiezza = static_cast<float>(omega2 * (s / 2.0) / 1000.0);
  t.Lambda = lambda;
  t.Omega = omega;
  t.Ampiezza = ampiezza;

  for (int i = 0; i <= 180; ++i) {
    const double theta = i * Pi / 180.0;
    const double sn = std::sin(theta);
    // r is sqrt(1 - λ² sin²θ). It lies in 0..1 because λ ≤ 1 was checked.
    const float r = static_cast<float>(std::sqrt(1.0 - sn * sn * lambda * lambda));
    // Exact displacement from the top position: 0 at θ = 0 and s at θ = 180, where r is 1.
    const float x = static_cast<float>((s / 2.0) * (1.0 - std::cos(theta)) + L * (1.0 - r));
    // Velocity uses the series form r·ω·(sinθ + λ/2·sin2θ), not the exact derivative of x.
    const float v = static_cast<float>((sn + (lambda / 2.0) * std::sin(2.0 * theta)) *
                                       (static_cast<double>(omega) * s / 2.0) / 1000.0);
    const float a1 = static_cast<float>(ampiezza * std::cos(theta));
    const float a2 = static_cast<float>(lambda * static_cast<double>(ampiezza) * std::cos(2.0 * theta));
    t.Spostamento[i] = x;
    t.Velocita[i] = v;
    t.PrimoOrdine[i] = a1;
    t.SecondoOrdine[i] = a2;
    t.Accelerazione[i] = a2 + a1;
    t.Volume[i] = static_cast<float>(static_cast<double>(D) * D * (x / 1000.0) * (Pi / 4.0));
  }
  // The second half of the turn mirrors the first; the piston then moves up.
  for (int i = 181; i <= 360; ++i) {
    const int m = 360 - i;
    t.Spostamento[i] = t.Spostamento[m];
    t.Velocita[i] = -t.Velocita[m];
    t.PrimoOrdine[i] = t.PrimoOrdine[m];
    t.SecondoOrdine[i] = t.SecondoOrdine[m];
    t.Accelerazione[i] = t.Accelerazione[m];
    t.Volume[i] = t.Volume[m];
  }
  // D²/4 · s · π, with no 1/1000 factor here. D = s = 54 gives about 123672.
  t.Cilindrata = static_cast<float>((static_cast<double>(D) * D / 4.0) * s * Pi);
  return true;
}

// Only the codes "A", "C" and "V" have a density and modulus; any other code gives 0.
float FrequenzaPropriaPetalo(const std::string& materiale, float spessore, float larghezza, float lunghezzaLibera) {
  double rho = 0.0, e = 0.0;
  if (materiale == "A") {
    rho = 7800.0;
    e = 2.07e11;
  } else if (materiale == "C") {
    rho = 1380.0;
    e = 2.08e10;
  } else if (materiale == "V") {
    rho = 1850.0;
    e = 2.15e10;
  } else {
    return 0.0f;
  }
  // A thickness, width or free length that is not positive, or is NaN, gives 0.
  if (!(spessore > 0.0f) || !(larghezza > 0.0f) || !(lunghezzaLibera > 0.0f)) return 0.0f;
  const float h = spessore / 1000.0f;
  const float b = larghezza / 1000.0f;
  const float l = lunghezzaLibera / 1000.0f;
  // The second moment of a rectangular section: h³·b/12.
  const float inerzia = h * h * h * b / 12.0f;
  const double k = 1.875 / l;
  // f = (1.875/l)² · sqrt(E·I / (ρ·b·h)) / 2π, with b·h the section area.
  const double f = k * k * std::sqrt(e * inerzia / (b * (h * rho))) / (2.0 * Pi);
  // A non-finite result is reported as 0.
  return std::isfinite(f) ? static_cast<float>(f) : 0.0f;
}

float ArrotondaMilionesimi(double scalato) { return static_cast<float>(Platform::Int(scalato + 0.5) / 1e6); }

} // namespace Calcoli
