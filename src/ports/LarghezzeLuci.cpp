#include "ports/LarghezzeLuci.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"
#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"

namespace Grafici {

namespace {

using Platform::NInt;

// The frame shared by every law: width 0 where the port is closed, the law's width
// times the number of ports where it is open; a non-finite width counts as 0. Past the
// window's lower edge (an open height beyond the effective height H, when H lies above
// the piston's lowest uncovering) the window has no width: the area stops growing there.
template <typename Legge> void ApplicaLegge(int16_t g, int16_t n, Legge legge) {
  const float H = LUCI::AltezzaEffettivaLuci[static_cast<size_t>(g)];
  for (int s = 0; s <= LUCI::PassoPMI; ++s) {
    float w = 0.0f;
    const float d = LUCI::AltezzaAperta(s, g);
    if (d > 0.0f && d <= H) {
      w = legge(d);
      if (!std::isfinite(w)) w = 0.0f;
      w = n * w;
    }
    LUCI::LarghezzaAperta(s, g) = w;
  }
}

void AzzeraLarghezze(int16_t g) {
  for (int s = 0; s <= LUCI::PassoPMI; ++s) LUCI::LarghezzaAperta(s, g) = 0.0f;
}

// Chord of a circle of radius r at depth d from its end, to whole millimetres.
float CordaIntera(float d, int32_t r) {
  return static_cast<float>(NInt(2.0 * std::sqrt(std::fabs(static_cast<double>(d) * (2.0 * r - d)))));
}

} // namespace

void CalcolaLarghezzaRettangolare(int16_t g, float B, float R1, float R2, const AltezzeEffettive& altezze, int16_t n) {
  const float H = altezze[g];
  const float HB = LUCI::AltezzaLuci[g];
  const float inizioFondo = H - R2;
  ApplicaLegge(g, n, [&](float d) {
    float w = 0.0f;
    const float e = H - d;
    if (d < R1) {
      const int32_t r = NInt(R1);
      w = B - 2.0f * r + CordaIntera(d, r);
    }
    if (R1 <= d && d <= inizioFondo) w = B;
    if (inizioFondo < d && d <= HB) {
      const int32_t r = NInt(R2);
      w = B - 2.0f * r + CordaIntera(e, r);
    }
    return w;
  });
}

void CalcolaLarghezzaCircolare(int16_t g, float& larghezza, const AltezzeEffettive& altezze, int16_t n) {
  const float H = altezze[g];
  larghezza = H;
  const float HB = LUCI::AltezzaLuci[g];
  const float meta = H / 2.0f;
  const int32_t r = NInt(meta);
  const float inizioFondo = H - static_cast<float>(r);
  ApplicaLegge(g, n, [&](float d) {
    float w = 0.0f;
    const float e = H - d;
    if (d < meta) w = H - 2.0f * r + CordaIntera(d, r);
    // Where the radius rounds below half the height (H = 9 gives r = 4), the heights from
    // the middle down to the lower arc belong to neither arc: they are the circle's
    // widest band, as wide as its diameter. A circle under 1 mm (r = 0) is all such band.
    if (meta <= d && d <= inizioFondo) w = H;
    if (d == static_cast<float>(r)) w = H;
    if (inizioFondo < d && d <= HB) w = H - 2.0f * r + CordaIntera(e, r);
    return w;
  });
}

void CalcolaLarghezzaOvale(int16_t g, float B, const AltezzeEffettive& altezze, int16_t n) {
  if (B < 0) {
    AzzeraLarghezze(g);
    return;
  }
  const float H = altezze[g];
  if (B == 0 || B == H) {
    float diametro = 0;
    CalcolaLarghezzaCircolare(g, diametro, altezze, n);
    return;
  }
  // The ellipse's chord at depth d below its top: B sqrt(1 - (1 - 2d/H)^2).
  ApplicaLegge(g, n, [&](float d) {
    const double u = 1.0 - 2.0 * static_cast<double>(d) / H;
    return static_cast<float>(B * std::sqrt(std::max(0.0, 1.0 - u * u)));
  });
}

void CalcolaLarghezzaContorno(int16_t g, const Disegno::Contorno& contorno, int16_t n) {
  ApplicaLegge(g, n, [&](float d) { return static_cast<float>(Disegno::LarghezzaContorno(contorno, d)); });
}

void CalcolaLarghezzaSagoma(int16_t g, const Disegno::SagomaLuce& sagoma, int16_t n) {
  ApplicaLegge(g, n, [&](float d) { return static_cast<float>(sagoma.Larghezza(d)); });
}

AreaTraProfondita AreaSagoma(const Disegno::SagomaLuce& sagoma, int16_t n) {
  return [sagoma, n](double da, double a) { return n * sagoma.Area(da, a); };
}

void IntegraAreaGruppo(int16_t g, bool aspirazionePresente, bool prolungataPresente, const AreaTraProfondita& area) {
  auto A = [](int s, int gruppo) -> float& { return LUCI::AreaLuci[LUCI::IndiceAreaLuci(gruppo, s)]; };
  auto& W = LUCI::LarghezzaAperta;
  auto& h = LUCI::AltezzaAperta;
  constexpr int P = LUCI::PassoPMI;
  constexpr int U = LUCI::UltimoPasso;
  // The window's lower edge: the crown passing below it uncovers nothing more.
  const float H = LUCI::AltezzaEffettivaLuci[static_cast<size_t>(g)];
  auto aperta = [&](int s) { return std::min(h(s, g), H); };
  A(0, g) = 0.0f;
  if (area) {
    // The outline's own area above the crown, summed in double: each step adds the band the
    // crown has passed since the step before.
    double somma = 0;
    for (int s = 1; s <= P; ++s) {
      const float da = std::max(0.0f, aperta(s - 1)), a = std::max(0.0f, aperta(s));
      somma += a >= da ? area(da, a) : -area(a, da); // the intake's height falls from TDC
      A(s, g) = static_cast<float>(somma);
    }
  }
  for (int s = 1; s <= P && !area; ++s) {
    // A closed step has no width of its own: across the port's edge the crown meets
    // the width of the open step, so a rectangle integrates to exactly B x H. So does a
    // step past the window's lower edge, across that edge.
    float w0 = W(s - 1, g), w1 = W(s, g);
    if (h(s - 1, g) <= 0.0f || h(s - 1, g) > H) w0 = w1;
    if (h(s, g) <= 0.0f || h(s, g) > H) w1 = w0;
    A(s, g) = A(s - 1, g) + std::fabs(w0 + w1) * (aperta(s) - aperta(s - 1)) / 2.0f;
  }
  for (int s = 0; s <= P; ++s) {
    A(U - s, g) = A(s, g);
    W(U - s, g) = W(s, g);
  }
  if (g != 7) return;
  // The intake's height falls from TDC, so its raw integral is negative: re-base it on
  // BDC (and the extension on the intake's closing step) so each port reads its own area.
  auto riporta = [&](int riferimento) {
    for (int s = 0; s <= P; ++s) A(s, 7) = A(riferimento, 7) - A(s, 7);
    for (int i = 1; i <= P; ++i) A(U + 1 - i, 7) = A(i - 1, 7);
  };
  if (aspirazionePresente) riporta(P);
  if (prolungataPresente) riporta(std::clamp<int32_t>(Platform::NInt(U - 4.0 * LUCI::FasaturaAspirazione), 0, U));
}

} // namespace Grafici
