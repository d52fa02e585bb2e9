#include "simulation/PrestCondotti.h"

#include <cmath>

#include "platform/Rounding.h"
#include "simulation/PrestStato.h"

namespace Prest {

void CalcolaNumeroCelle(int& n, float L, float Ta, float Tb) {
  const float x = L * std::sqrt(Ta / Tb) / LunghezzaCellaRiferimento;
  const float intero = static_cast<float>(Platform::Int(x));
  n = static_cast<int>(intero);
  if (x - intero > 0.5f) n += 1;
  n += 1;
}

void CalcolaAreeCelle(float D1, float D2, int primo, int ultimo, std::span<float> dA, std::span<float> A) {
  const float pi = static_cast<float>(PiGreco);
  for (int i = primo; i <= ultimo; ++i) {
    // A section of a single node has no length to run over: it takes its start diameter.
    const float D = ultimo == primo ? D1 : D1 + (D2 - D1) * static_cast<float>(i - primo) / static_cast<float>(ultimo - primo);
    A[i] = pi * D * D / 4.0f;
  }
  for (int i = primo; i <= ultimo - 1; ++i) dA[i] = A[i + 1] - A[i];
}

void AzzeraCondotto(std::span<float> lambda, std::span<float> beta, int n) {
  for (int i = 1; i <= n; ++i) {
    lambda[i] = 1.0f;
    beta[i] = 1.0f;
  }
}

void LimitaPassoTempo(std::span<const float> lambda, std::span<const float> beta, int n, float velSuono,
                      float passoCella, float gamma) {
  float c = 1.0f;
  for (int i = 1; i <= n; ++i) {
    const float limite = 1.0f / (std::fabs(lambda[i] - beta[i]) / (gamma - 1.0f) + (lambda[i] + beta[i]) / 2.0f);
    if (limite < c) c = limite;
  }
  // The limit is a time, not a Courant number: the pipes' cells are crossed in slightly
  // different times (their node counts are rounded), and every pipe must advance by the
  // same time as the crank and the volumes.
  const float passo = c * passoCella / velSuono;
  if (passo < PassoTempo) PassoTempo = passo;
  PassoAngolo = 6.0f * RegimeCorrente * PassoTempo;
}

float CourantCondotto(float velSuono, float passoCella) { return PassoTempo * velSuono / passoCella; }

void AvanzaCondotto(int primo, int ultimo, float passoCella, float gamma, std::span<float> lambda,
                    std::span<float> beta, std::span<const float> dA, std::span<const float> A) {
  const float C = RapportoCourant;
  const float k1 = (gamma + 1.0f) / (2.0f * (gamma - 1.0f));
  const float k2 = (3.0f - gamma) / (2.0f * (gamma - 1.0f));
  const float pi = static_cast<float>(PiGreco);
  for (int i = primo; i <= ultimo - 1; ++i) {
    const float a = C * lambda[i + 1] * beta[i];
    const float b = C * lambda[i] * beta[i + 1];
    const float DR = 1.0f + C * (k1 * (lambda[i + 1] - lambda[i]) - k2 * (beta[i + 1] - beta[i]));
    const float lambdaR = (lambda[i + 1] + k2 * (a - b)) / DR;
    const float betaR = (beta[i + 1] + k1 * (a - b)) / DR;
    const float DS = 1.0f + C * (k1 * (beta[i] - beta[i + 1]) - k2 * (lambda[i] - lambda[i + 1]));
    const float lambdaS = (lambda[i] + k1 * (a - b)) / DS;
    const float betaS = (beta[i] + k2 * (a - b)) / DS;
    const float Dm = std::sqrt(2.0f * (A[i] + A[i + 1]) / pi);
    const float f = 0.004f * passoCella / (Dm * (gamma - 1.0f));
    const float areaRelativa = dA[i] / (4.0f * A[i]);
    float dLambda = 0.0f;
    float d = lambdaR - betaR;
    float s = lambdaR + betaR;
    if (d != 0.0f) dLambda = C * (-f * d * std::fabs(d) * (1.0f - 2.0f * d / s) - d * s * areaRelativa);
    float dBeta = 0.0f;
    d = lambdaS - betaS;
    s = lambdaS + betaS;
    if (d != 0.0f) dBeta = C * (f * d * std::fabs(d) * (1.0f + 2.0f * d / s) - d * s * areaRelativa);
    LambdaNuovo[i + 1] = lambdaR + dLambda;
    BetaNuovo[i] = betaS + dBeta;
  }
  for (int i = primo; i <= ultimo - 1; ++i) {
    lambda[i + 1] = LambdaNuovo[i + 1];
    beta[i] = BetaNuovo[i];
  }
}

void CorreggiUrto(std::span<float> lambda, std::span<float> beta, int primo, int ultimo, float gamma) {
  const float g1 = gamma - 1.0f;
  for (int i = primo; i <= ultimo; ++i) {
    const float l = lambda[i];
    const float b = beta[i];
    const float M = 2.0f * std::fabs(l - b) / (g1 * (l + b));
    if (M < 1.0f) continue;
    const float M2q = M * M;
    const float M2 = std::sqrt((M2q + 2.0f / g1) / (M2q * 2.0f * gamma / g1 - 1.0f));
    const float pi2 = M2q * 2.0f * gamma / (gamma + 1.0f) - g1 / (gamma + 1.0f);
    const float E = static_cast<float>(std::pow(static_cast<double>(pi2), g1 / (2.0 * gamma))) * (l + b);
    const float piu = E * (2.0f / g1 + M2) * g1 / 4.0f;
    const float meno = E * (2.0f / g1 - M2) * g1 / 4.0f;
    if (l > b) {
      lambda[i] = piu;
      beta[i] = meno;
    } else {
      lambda[i] = meno;
      beta[i] = piu;
    }
  }
}

} // namespace Prest
