#include "simulation/PrestCondotti.h"

#include <cmath>
#include <cstring>

#include "platform/Rounding.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestStato.h"

namespace Prest {

void CalcolaNumeroCelle(int& n, float L, float Ta, float Tb) {
  const float x = L * std::sqrt(Ta / Tb) / LunghezzaCellaRiferimento;
  // A damaged length or temperature must not reach the integer conversion.
  if (!std::isfinite(x) || x < 0.0f || x > 1e6f) throw ErroreSimulazione("a pipe length without a node count");
  const float intero = static_cast<float>(Platform::Int(x));
  n = static_cast<int>(intero);
  if (x - intero > 0.5f) n += 1;
  n += 1;
}

void CalcolaAreeCelle(float D1, float D2, int primo, int ultimo, std::span<float> dA, std::span<float> A) {
  const float pi = static_cast<float>(PiGreco);
  for (int i = primo; i <= ultimo; ++i) {
    // A section of a single node has no length to run over: it takes its start diameter.
    const float D =
        ultimo == primo ? D1 : D1 + (D2 - D1) * static_cast<float>(i - primo) / static_cast<float>(ultimo - primo);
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

namespace {

// Four lanes of single precision (GCC/Clang vector extension): the interior step of four
// neighbouring cells at once, the same arithmetic lane by lane as the single-cell form.
using Quattro = float __attribute__((vector_size(16)));

inline float Modulo(float x) { return std::fabs(x); }
inline Quattro Modulo(Quattro x) { return x < 0.0f ? -x : x; }

inline Quattro Carica(const float* p) {
  Quattro v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Scrivi(float* p, Quattro v) { std::memcpy(p, &v, sizeof v); }

} // namespace

void LimitaPassoTempo(std::span<const float> lambda, std::span<const float> beta, int n, float velSuono,
                      float passoCella, float gamma) {
  // The least of 1 / (|U| + A) over the nodes is 1 over the greatest |U| + A: one division
  // per pipe. Four nodes at a time, the last four ending the pipe exactly.
  const float k = 1.0f / (gamma - 1.0f);
  float massimo = 1.0f;
  const float* const l = lambda.data();
  const float* const b = beta.data();
  if (n >= 4) {
    Quattro m = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 1;; i += 4) {
      if (i > n - 3) i = n - 3;
      const Quattro li = Carica(l + i), bi = Carica(b + i);
      const Quattro v = Modulo(li - bi) * k + (li + bi) * 0.5f;
      m = v > m ? v : m;
      if (i == n - 3) break;
    }
    for (int j = 0; j < 4; ++j) massimo = m[j] > massimo ? m[j] : massimo;
  } else {
    for (int i = 1; i <= n; ++i) {
      const float v = std::fabs(l[i] - b[i]) * k + (l[i] + b[i]) * 0.5f;
      massimo = v > massimo ? v : massimo;
    }
  }
  // The limit is a time, not a Courant number: the pipes' cells are crossed in slightly
  // different times (their node counts are rounded), and every pipe must advance by the
  // same time as the crank and the volumes.
  const float passo = passoCella / (massimo * velSuono);
  if (passo < PassoTempo) PassoTempo = passo;
  PassoAngolo = 6.0f * RegimeCorrente * PassoTempo;
}

float CourantCondotto(float velSuono, float passoCella) { return PassoTempo * velSuono / passoCella; }

void PreparaCelle(int primo, int ultimo, float passoCella, float gamma, std::span<const float> A,
                  std::span<float> sorgente, std::span<float> attrito) {
  const double pi = PiGreco;
  for (int i = primo; i <= ultimo - 1; ++i) {
    const double a1 = A[i], a2 = A[i + 1];
    if (!(a1 > 0.0 && a2 > 0.0) || !std::isfinite(a1) || !std::isfinite(a2))
      throw ErroreSimulazione("a pipe cell without area");
    // The area term integrated over the cell. The first-order dA / A(i) loses mass in every
    // converging or diverging cell (a steady flow through a cone would not keep rho u A);
    // the logarithm of the area ratio, its exact integral, keeps it.
    sorgente[i] = static_cast<float>(std::log(a2 / a1) / 4.0);
    const double Dm = std::sqrt(2.0 * (a1 + a2) / pi);
    attrito[i] = static_cast<float>(0.004 * passoCella / (Dm * (gamma - 1.0)));
  }
}

namespace {

// One interior cell between nodes i (l0, b0) and i+1 (l1, b1): the new lambda of node i+1
// and the new beta of node i.
template <class T>
inline void Cella(T l0, T l1, T b0, T b1, T f, T g, T C, float k1, float k2, T& lambdaNuovo, T& betaNuovo) {
  const T ab = C * (l1 * b0 - l0 * b1); // a - b
  const T DR = 1.0f + C * (k1 * (l1 - l0) - k2 * (b1 - b0));
  const T DS = 1.0f + C * (k1 * (b0 - b1) - k2 * (l0 - l1));
  // The feet of the two characteristics, each a numerator over DR or DS. Their differences
  // d and sums s share that denominator, so 2 d / s is the ratio of the numerators: the
  // four reciprocals (DR, DS and the two numerator sums) come from a single division of
  // their product. Every factor is close to 1 (a Courant number below 1, sound-speed
  // ratios near 1), so the product stays well inside single precision.
  const T lR = l1 + k2 * ab, bR = b1 + k1 * ab;
  const T lS = l0 + k1 * ab, bS = b0 + k2 * ab;
  const T sR = lR + bR, sS = lS + bS;
  const T pR = DR * sR, pS = DS * sS;
  const T inv = 1.0f / (pR * pS);
  const T invR = pS * inv, invS = pR * inv; // 1 / (DR sR), 1 / (DS sS)
  const T iR = sR * invR, iS = sS * invS;   // 1 / DR, 1 / DS
  const T dR = (lR - bR) * iR, dS = (lS - bS) * iS;
  // Wall friction (coefficient 0.004, factor 1 -/+ 2 d / s) and the area change of the
  // cell, at the foot of each characteristic; where d = 0 both vanish.
  const T dLambda = C * dR * (-f * Modulo(dR) * (1.0f - 2.0f * (lR - bR) * DR * invR) - sR * iR * g);
  const T dBeta = C * dS * (f * Modulo(dS) * (1.0f + 2.0f * (lS - bS) * DS * invS) - sS * iS * g);
  lambdaNuovo = lR * iR + dLambda;
  betaNuovo = bS * iS + dBeta;
}

} // namespace

void AvanzaCondotto(int primo, int ultimo, float gamma, std::span<float> lambda, std::span<float> beta,
                    std::span<const float> sorgente, std::span<const float> attrito, std::span<const float> courant) {
  const float C = RapportoCourant;
  // Cells of one length share the pipe's Courant number; cells of their own length scale it.
  static const NodiScaricoArray uguali = [] {
    NodiScaricoArray a;
    a.fill(1.0f);
    return a;
  }();
  const float* const rc = courant.empty() ? uguali.data() : courant.data();
  const float k1 = (gamma + 1.0f) / (2.0f * (gamma - 1.0f));
  const float k2 = (3.0f - gamma) / (2.0f * (gamma - 1.0f));
  float* const lambdaNuovo = LambdaNuovo.data();
  float* const betaNuovo = BetaNuovo.data();
  const float* const l = lambda.data();
  const float* const b = beta.data();
  const float* const fc = attrito.data();
  const float* const gc = sorgente.data();
  const int celle = ultimo - primo;
  if (celle >= 4) {
    // Four cells at a time; the last four cells end the pipe exactly, overlapping cells
    // already done, which only recomputes the same values (every cell reads the state
    // before the step).
    for (int i = primo;; i += 4) {
      if (i > ultimo - 4) i = ultimo - 4;
      Quattro ln, bn;
      Cella(Carica(l + i), Carica(l + i + 1), Carica(b + i), Carica(b + i + 1), Carica(fc + i), Carica(gc + i),
            C * Carica(rc + i), k1, k2, ln, bn);
      Scrivi(lambdaNuovo + i + 1, ln);
      Scrivi(betaNuovo + i, bn);
      if (i == ultimo - 4) break;
    }
  } else {
    for (int i = primo; i <= ultimo - 1; ++i)
      Cella(l[i], l[i + 1], b[i], b[i + 1], fc[i], gc[i], C * rc[i], k1, k2, lambdaNuovo[i + 1], betaNuovo[i]);
  }
  // Only then the new values replace the old: every cell read the state before the step.
  // (Four at a time, the last four ending exactly; the overlap copies the same values.)
  float* const lw = lambda.data();
  float* const bw = beta.data();
  if (celle >= 4) {
    for (int i = primo;; i += 4) {
      if (i > ultimo - 4) i = ultimo - 4;
      Scrivi(lw + i + 1, Carica(lambdaNuovo + i + 1));
      Scrivi(bw + i, Carica(betaNuovo + i));
      if (i == ultimo - 4) break;
    }
  } else {
    for (int i = primo; i <= ultimo - 1; ++i) {
      lw[i + 1] = lambdaNuovo[i + 1];
      bw[i] = betaNuovo[i];
    }
  }
}

namespace {
void CorreggiNodo(float& lambda, float& beta, float gamma) {
  const float g1 = gamma - 1.0f;
  const float l = lambda;
  const float b = beta;
  // M = 2 |l - b| / ((gamma - 1)(l + b)) < 1, tested without the division: almost every
  // node is subsonic.
  if (l + b <= 0.0f || 2.0f * std::fabs(l - b) < g1 * (l + b)) return;
  const float M = 2.0f * std::fabs(l - b) / (g1 * (l + b));
  const float M2q = M * M;
  const float M2 = std::sqrt((M2q + 2.0f / g1) / (M2q * 2.0f * gamma / g1 - 1.0f));
  const float pi2 = M2q * 2.0f * gamma / (gamma + 1.0f) - g1 / (gamma + 1.0f);
  const float E = static_cast<float>(std::pow(static_cast<double>(pi2), g1 / (2.0 * gamma))) * (l + b);
  const float piu = E * (2.0f / g1 + M2) * g1 / 4.0f;
  const float meno = E * (2.0f / g1 - M2) * g1 / 4.0f;
  if (l > b) {
    lambda = piu;
    beta = meno;
  } else {
    lambda = meno;
    beta = piu;
  }
}
} // namespace

void CorreggiUrto(std::span<float> lambda, std::span<float> beta, int primo, int ultimo, float gamma) {
  const float g1 = gamma - 1.0f;
  float* const l = lambda.data();
  float* const b = beta.data();
  int i = primo;
  // Four nodes at a time are tested together; only a group that holds a node at or above
  // sonic speed (or an unphysical one) is looked at node by node.
  for (; i + 3 <= ultimo; i += 4) {
    const Quattro li = Carica(l + i), bi = Carica(b + i);
    const Quattro somma = li + bi;
    const auto lento = (somma > 0.0f) & (2.0f * Modulo(li - bi) < g1 * somma);
    if (lento[0] && lento[1] && lento[2] && lento[3]) continue;
    for (int j = i; j < i + 4; ++j) CorreggiNodo(l[j], b[j], gamma);
  }
  for (; i <= ultimo; ++i) CorreggiNodo(l[i], b[i], gamma);
}

double ContenutoCondotto(std::span<const float> lambda, std::span<const float> beta, std::span<const float> aree, int n,
                         float passoCella, std::span<const float> pesi) {
  const float* const l = lambda.data();
  const float* const b = beta.data();
  const float* const F = aree.data();
  if (!pesi.empty()) {
    const float* const w = pesi.data();
    Quattro parziale = {0.0f, 0.0f, 0.0f, 0.0f};
    int i = 1;
    for (; i + 3 <= n; i += 4) {
      const Quattro A = 0.5f * (Carica(l + i) + Carica(b + i));
      const Quattro A2 = A * A;
      parziale += A2 * A2 * A * Carica(F + i) * Carica(w + i);
    }
    double somma = static_cast<double>(parziale[0]) + parziale[1] + parziale[2] + parziale[3];
    for (; i <= n; ++i) {
      const float A = 0.5f * (l[i] + b[i]);
      const float A2 = A * A;
      somma += static_cast<double>(A2 * A2 * A * F[i] * w[i]);
    }
    return somma * passoCella;
  }
  // Four nodes at a time in single precision (each term is exact to 1e-7, the content is
  // wanted to 1e-6), the partial sums added in double.
  Quattro parziale = {0.0f, 0.0f, 0.0f, 0.0f};
  int i = 1;
  for (; i + 3 <= n; i += 4) {
    const Quattro A = 0.5f * (Carica(l + i) + Carica(b + i));
    const Quattro A2 = A * A;
    parziale += A2 * A2 * A * Carica(F + i);
  }
  double somma = static_cast<double>(parziale[0]) + parziale[1] + parziale[2] + parziale[3];
  auto nodo = [&](int j) {
    const float A = 0.5f * (l[j] + b[j]);
    const float A2 = A * A;
    return static_cast<double>(A2 * A2 * A * F[j]);
  };
  for (; i <= n; ++i) somma += nodo(i);
  // The two end nodes hold half a cell each.
  somma -= 0.5 * (nodo(1) + nodo(n));
  return somma * passoCella;
}

double ConservaMassaCondotto(std::span<float> lambda, std::span<float> beta, std::span<const float> aree, int n,
                             float passoCella, float velSuono, double& contenuto, bool correggi,
                             std::span<const float> pesi) {
  // The characteristics carry the Riemann variables, not the mass: where the waves are
  // strong (the belly and the tail cone of an expansion chamber) the nodes gain or lose a
  // little gas at every step, a few per cent of what crosses the pipe in a cycle. The
  // content the ends allow is kept instead, through the flows the volumes also see
  // (rho u F of the end nodes, the volumes' own junction flows).
  auto flusso = [&](int i) {
    const double A = 0.5 * (static_cast<double>(lambda[i]) + beta[i]);
    const double A2 = A * A;
    return A2 * A2 * A * 2.5 * (static_cast<double>(lambda[i]) - beta[i]) * velSuono * aree[i];
  };
  const double atteso = contenuto + static_cast<double>(PassoTempo) * (flusso(1) - flusso(n));
  contenuto = atteso;
  if (!correggi) return 0.0;
  const double attuale = ContenutoCondotto(lambda, beta, aree, n, passoCella, pesi);
  if (!(attuale > 0.0) || !(atteso > 0.0)) throw ErroreSimulazione("a pipe without gas");
  // Density ratio k spread over every node: A grows by k^(1/5). The change of a few steps
  // is of order 1e-4, where two terms of the series are exact in single precision.
  const double e = atteso / attuale - 1.0;
  const double fattore = std::fabs(e) < 1e-3 ? 1.0 + e / 5.0 - 2.0 * e * e / 25.0 : std::pow(1.0 + e, 0.2);
  const float f = static_cast<float>(fattore - 1.0);
  // lambda and beta each gain f A, which keeps lambda - beta (the velocity).
  float* const l = lambda.data();
  float* const b = beta.data();
  int i = 1;
  for (; i + 3 <= n; i += 4) {
    const Quattro li = Carica(l + i), bi = Carica(b + i);
    const Quattro dA = (f * 0.5f) * (li + bi);
    Scrivi(l + i, li + dA);
    Scrivi(b + i, bi + dA);
  }
  for (; i <= n; ++i) {
    const float dA = f * 0.5f * (l[i] + b[i]);
    l[i] += dA;
    b[i] += dA;
  }
  return e;
}

} // namespace Prest
