// Writes the pipe-end boundary table "prest.ini" into the program folder.
//
// Each entry is the homentropic pipe-end solution (gamma = 1.4) for an incident ratio
// R through an effective area ratio phi, in units where the sound speed of the gas
// beyond the end is 1. The unknown is A, the end sound-speed ratio (the table value V);
// U = 5 (R - A) is the end velocity, positive out of the pipe.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "simulation/PrestTabella.h"

namespace {

// Root of f on [lo, hi] by plain bisection; `decreasing` says f(lo) >= 0 >= f(hi)
// (else the reverse). Given explicitly, so that a double root at an end of the bracket,
// where f(lo) is 0 up to rounding, is still found.
template <class F> double Bisect(F f, double lo, double hi, bool decreasing) {
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double v = f(mid);
    if ((v >= 0.0) == decreasing) lo = mid; else hi = mid;
  }
  return 0.5 * (lo + hi);
}

// Outflow (R > 1): gas leaves the pipe through the throat into the outside.
double Outflow(double R, double phi) {
  auto U = [R](double A) { return 5.0 * (R - A); };
  // Subsonic throat at the outside pressure (throat sound speed 1).
  auto throatSpeed2 = [&](double A) { return 5.0 * (A * A - 1.0) + U(A) * U(A); };
  auto subsonic = [&](double A) { return std::pow(A, 5) * U(A) - phi * std::sqrt(std::fmax(throatSpeed2(A), 0.0)); };
  const double a = Bisect(subsonic, 1.0, R, true);
  if (throatSpeed2(a) <= 1.0) return a;
  // Choked throat: A_t^2 = (A^2 + 0.2 U^2) / 1.2, U_t = A_t. The equation has a second,
  // supersonic-pipe root; the root with U <= A lies in [5R/6, R] (a double root at
  // 5R/6 when phi = 1).
  auto choked = [&](double A) {
    const double at2 = (A * A + 0.2 * U(A) * U(A)) / 1.2;
    return std::pow(A, 5) * U(A) - phi * at2 * at2 * at2;
  };
  return Bisect(choked, 5.0 * R / 6.0, R, true);
}

// Inflow (R < 1): outside gas enters the pipe.
double Inflow(double R, double phi) {
  auto subsonic = [&](double A) { return 5.0 * (A - R) - phi * std::sqrt(std::fmax(5.0 * (1.0 - A * A), 0.0)); };
  double a = Bisect(subsonic, R, 1.0, false);
  if (a * a < 5.0 / 6.0) {
    const double k = phi / (1.2 * 1.2 * 1.2);
    auto choked = [&](double A) { return 5.0 * (A - R) * std::pow(A, 5) - k; };
    a = Bisect(choked, R, 1.0, false);
  }
  // The inflow never exceeds the pipe-end sound speed: |U| <= A means A <= 1.25 R.
  if (a > 1.25 * R) a = 1.25 * R;
  return a;
}

double Entry(double R, double phi) {
  if (phi == 0.0) return R; // a closed end reflects unchanged
  if (std::fabs(R - 1.0) < 1e-12) return 1.0;
  return R > 1.0 ? Outflow(R, phi) : Inflow(R, phi);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prestgen <output file>\n");
    return 2;
  }
  std::string out;
  out.reserve(Prest::DimensioneFileTabella);
  for (int col = 1; col <= Prest::ColonneTabella; ++col) {
    const double phi = Prest::PassoChiaveColonna * (col - 1);
    for (int row = 1; row <= Prest::RigheTabella; ++row) {
      const double R = Prest::PrimaChiaveRiga + Prest::PassoChiaveRiga * (row - 1);
      char field[32];
      std::snprintf(field, sizeof field, "%8.6f", Entry(R, phi));
      for (int i = 0; i < Prest::LarghezzaCampo; ++i)
        out.push_back(static_cast<char>(static_cast<unsigned char>(field[i]) + Prest::ScostamentoTabella));
    }
  }
  // Written beside the target and renamed, so a failed run never leaves half a table.
  const std::string target = argv[1];
  const std::string temp = target + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) { std::perror(temp.c_str()); return 1; }
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::perror(target.c_str());
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
