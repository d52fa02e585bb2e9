#pragma once
// The homentropic pipe-end solution (gamma = 1.4) solved from its equations in double
// precision: what the boundary table holds at its keys, anywhere between them. In units
// where the sound speed of the gas beyond the end is 1, R is the incident ratio, phi the
// effective area ratio; the unknown is A, the end sound-speed ratio (the table value V),
// and U = 5 (R - A) is the end velocity, positive out of the pipe. Used to write the table
// and to check the pipe ends of a running engine.
#include <cmath>

namespace Prest::EstremoEsatto {

// Root of f on [lo, hi] by plain bisection; `decrescente` says f(lo) >= 0 >= f(hi)
// (else the reverse). Given explicitly, so that a double root at an end of the bracket,
// where f(lo) is 0 up to rounding, is still found.
template <class F> double Bisezione(F f, double lo, double hi, bool decrescente) {
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double v = f(mid);
    if ((v >= 0.0) == decrescente) lo = mid;
    else hi = mid;
  }
  return 0.5 * (lo + hi);
}

// Outflow (R > 1): gas leaves the pipe through the throat into the outside.
inline double Uscita(double R, double phi) {
  auto U = [R](double A) { return 5.0 * (R - A); };
  // Subsonic throat at the outside pressure (throat sound speed 1).
  auto gola2 = [&](double A) { return 5.0 * (A * A - 1.0) + U(A) * U(A); };
  auto subsonica = [&](double A) { return std::pow(A, 5) * U(A) - phi * std::sqrt(std::fmax(gola2(A), 0.0)); };
  const double a = Bisezione(subsonica, 1.0, R, true);
  if (gola2(a) <= 1.0) return a;
  // Choked throat: A_t^2 = (A^2 + 0.2 U^2) / 1.2, U_t = A_t. The equation has a second,
  // supersonic-pipe root; the root with U <= A lies in [5R/6, R] (a double root at
  // 5R/6 when phi = 1).
  auto strozzata = [&](double A) {
    const double at2 = (A * A + 0.2 * U(A) * U(A)) / 1.2;
    return std::pow(A, 5) * U(A) - phi * at2 * at2 * at2;
  };
  return Bisezione(strozzata, 5.0 * R / 6.0, R, true);
}

// Inflow (R < 1): outside gas enters the pipe.
inline double Entrata(double R, double phi) {
  auto subsonica = [&](double A) { return 5.0 * (A - R) - phi * std::sqrt(std::fmax(5.0 * (1.0 - A * A), 0.0)); };
  double a = Bisezione(subsonica, R, 1.0, false);
  if (a * a < 5.0 / 6.0) {
    const double k = phi / (1.2 * 1.2 * 1.2);
    auto strozzata = [&](double A) { return 5.0 * (A - R) * std::pow(A, 5) - k; };
    a = Bisezione(strozzata, R, 1.0, false);
  }
  // The inflow never exceeds the pipe-end sound speed: |U| <= A means A <= 1.25 R.
  if (a > 1.25 * R) a = 1.25 * R;
  return a;
}

// A at incident ratio R through the area ratio phi.
inline double Valore(double R, double phi) {
  if (phi == 0.0) return R; // a closed end reflects unchanged
  if (std::fabs(R - 1.0) < 1e-12) return 1.0;
  return R > 1.0 ? Uscita(R, phi) : Entrata(R, phi);
}

} // namespace Prest::EstremoEsatto
