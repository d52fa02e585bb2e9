#include "simulation/PrestCondotti.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/Rounding.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestStato.h"
#include "simulation/Quattro.h"

namespace Prest {

void CalcolaNumeroCelle(const Motore& mot, int& n, float L, float Ta, float Tb) {
  const float x = L * std::sqrt(Ta / Tb) / mot.LunghezzaCellaRiferimento;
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

void LimitaPassoTempo(Stato& st, std::span<const float> lambda, std::span<const float> beta, int n, float velSuono,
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
  if (passo < st.PassoTempo) st.PassoTempo = passo;
  st.PassoAngolo = 6.0f * st.RegimeCorrente * st.PassoTempo;
}

float CourantCondotto(const Stato& st, float velSuono, float passoCella) {
  return st.PassoTempo * velSuono / passoCella;
}

namespace {
constexpr double AttritoCellaMassimo = 1.0;
} // namespace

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
    // The wall friction over the cell, at most AttritoCellaMassimo: the step takes it
    // explicitly, and a factor f slows a flow of |lambda - beta| = d by some C f d^2 a step,
    // which above about 1 / d reverses the flow within the step and then grows without bound
    // (a tail pipe of 0.05 mm, f = 6 at 30 mm cells, fed sonic gas by its area step). Only a
    // pipe narrower than about 0.3 mm at 30 mm cells reaches it; its flow is next to nothing.
    const double Dm = std::sqrt(2.0 * (a1 + a2) / pi);
    attrito[i] = static_cast<float>(std::min(0.004 * passoCella / (Dm * (gamma - 1.0)), AttritoCellaMassimo));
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

// The earlier states a step can reach back to: four steps at the program's stability margin,
// which serves every foot of a Courant number down to 0.2 (slower characteristics take the
// foot in space). A smaller margin takes smaller steps, whose slow characteristics fall below
// 0.2 in proportion: the ring then reaches back over as many more steps, so that the feet in
// time cover the same span of time and a finer step does not hand those characteristics to the
// straight line in space, which smears a wave more the smaller the step (one perturbed engine's
// peak fell by 17 % at half the margin with four steps, and moved by 2 % with eight).
constexpr int PassiIndietroMassimi = StoriaCondotto::Livelli - 1;
int PassiIndietro() {
  if (MargineStabilita >= 0.9f) return 4; // the program's margin: no division in its steps
  const int passi = static_cast<int>(std::ceil(4.0f * 0.9f / MargineStabilita - 1e-4f));
  return passi < 4 ? 4 : passi > PassiIndietroMassimi ? PassiIndietroMassimi : passi;
}
// Every characteristic that crosses less than a whole cell in a step (at a stable step, all of
// them) is followed back in time to the neighbouring node. Two instants at one node smear a
// wave (2C - 1) / C times as much as the straight line between the two nodes in space (C the
// Courant number, from 1/2 to 1), and the path's area and friction terms are averaged over its
// two ends instead of taken at the foot. With feet in space above half a cell, engines within
// 15 % of the reference engines moved single points by a median 8.4 % when the cell was
// quartered (the flank above the exhaust resonance stood 8-11 % above the fine meshes' answer);
// with every foot in time, by 5.1 %.
constexpr float CourantNelTempo = 1.0f;
// The largest area term |g| / w a foot in time takes over its crossing (g the cell's
// ln(A(i+1)/A(i)) / 4, 1 / w the crossing time in steps over the Courant number): the
// predicted and corrected stage stays well inside its stable range (2 |g| / w below 2).
constexpr float AreaPercorsoMassima = 0.25f;

// Times back from the start of the step to each stored state (cumulato[k], the state k steps
// back), with 1 / the spacing of each pair, the first row of each pair, and the time beyond
// which a foot takes the next pair (infinite past the pairs held): the same for every node.
struct TempiStoria {
  float cumulato[PassiIndietroMassimi + 1];
  float inverso[PassiIndietroMassimi];
  float soglia[PassiIndietroMassimi];
  const float* righeL[PassiIndietroMassimi + 1];
  const float* righeB[PassiIndietroMassimi + 1];
  int livelli;          // pairs of states held (0: none)
  float courantMassimo; // feet of characteristics at or above it are taken in space
  float limitePrimaCoppia; // a foot at most this far back lies between the first pair of rows
};

// Lane j of a value of one lane or four.
inline float Corsia(float v, int) { return v; }
inline float Corsia(Quattro v, int j) { return v[j]; }
inline void Imposta(float& v, int, float x) { v = x; }
inline void Imposta(Quattro& v, int j, float x) { v[j] = x; }

// The state of node `nodo` (+ lane) `tau` seconds before the start of the step, linear in
// time between the two stored states around it. A lane whose characteristic is not moving
// towards the node (c <= 0) or whose foot lies before the oldest stored state is not done.
__attribute__((always_inline)) inline unsigned PiedeNelTempo(const TempiStoria& t, int nodo, float c, float tau,
                                                             float& lf, float& bf) {
  if (!(c > 0.0f) || !(c < t.courantMassimo) || !(tau <= t.cumulato[t.livelli])) return 0;
  if (tau < 0.0f) tau = 0.0f;
  int k = 0;
  while (tau > t.soglia[k]) ++k;
  const float th = (tau - t.cumulato[k]) * t.inverso[k];
  const float *la = t.righeL[k] + nodo, *lb = t.righeL[k + 1] + nodo;
  const float *ba = t.righeB[k] + nodo, *bb = t.righeB[k + 1] + nodo;
  lf = *la + th * (*lb - *la);
  bf = *ba + th * (*bb - *ba);
  return 1;
}

__attribute__((always_inline)) inline unsigned PiedeNelTempo(const TempiStoria& t, int nodo, Quattro c, Quattro tau,
                                                             Quattro& lf, Quattro& bf) {
  // Almost every foot lies within the latest step (a characteristic crossing more than half a
  // cell): the same interpolation as below with the first pair of rows for all four lanes. (A
  // characteristic slower than a cell per step has its foot after the start of the step, tau > 0.)
  if (Tutte((c > 0.0f) & (c < t.courantMassimo) & (tau > 0.0f) & (tau <= t.limitePrimaCoppia))) {
    const Quattro th = (tau - t.cumulato[0]) * t.inverso[0];
    const Quattro la = Carica(t.righeL[0] + nodo), lb = Carica(t.righeL[1] + nodo);
    const Quattro ba = Carica(t.righeB[0] + nodo), bb = Carica(t.righeB[1] + nodo);
    lf = la + th * (lb - la);
    bf = ba + th * (bb - ba);
    return 15u;
  }
  const auto valida = (c > 0.0f) & (c < t.courantMassimo) & (tau <= t.cumulato[t.livelli]);
  if (!Qualcuna(valida)) return 0;
  const Quattro tp = tau > 0.0f ? tau : Quattro{0.0f, 0.0f, 0.0f, 0.0f};
  // Neighbouring cells almost always reach back by the same number of steps: one pair of
  // rows then serves all four lanes with whole loads.
  const float primo = valida[0] ? tp[0] : valida[1] ? tp[1] : valida[2] ? tp[2] : tp[3];
  int k = 0;
  while (primo > t.soglia[k]) ++k;
  const float basso = t.cumulato[k];
  const auto stessa = ((tp >= basso) & (tp <= t.soglia[k])) | ~valida;
  if (Tutte(stessa)) {
    const Quattro th = (tp - basso) * t.inverso[k];
    const Quattro la = Carica(t.righeL[k] + nodo), lb = Carica(t.righeL[k + 1] + nodo);
    const Quattro ba = Carica(t.righeB[k] + nodo), bb = Carica(t.righeB[k + 1] + nodo);
    lf = valida ? la + th * (lb - la) : lf;
    bf = valida ? ba + th * (bb - ba) : bf;
  } else {
    for (int j = 0; j < 4; ++j) {
      if (!valida[j]) continue;
      float tj = tp[j];
      int kj = 0;
      while (tj > t.soglia[kj]) ++kj;
      const float th = (tj - t.cumulato[kj]) * t.inverso[kj];
      const float *la = t.righeL[kj] + nodo + j, *lb = t.righeL[kj + 1] + nodo + j;
      const float *ba = t.righeB[kj] + nodo + j, *bb = t.righeB[kj + 1] + nodo + j;
      lf[j] = *la + th * (*lb - *la);
      bf[j] = *ba + th * (*bb - *ba);
    }
  }
  return (valida[0] ? 1u : 0u) | (valida[1] ? 2u : 0u) | (valida[2] ? 4u : 0u) | (valida[3] ? 8u : 0u);
}

// Pass one of an interior cell between nodes i and i+1 with each characteristic followed
// back over the whole cell to the neighbouring node, whose state at that earlier time is
// interpolated between the stored steps. A straight line between two nodes in space smears
// a wave by dx (1 - C) / 2 per step, which grows as the time step falls (a halved step
// smeared the pressure waves of an expansion chamber enough to move single speed points by
// 20-40%); between two instants at one node the smearing shrinks with the step instead.
// The area and friction terms S of the path are the mean of their values at its two ends:
// this pass gives the foot's share (`mezzo`, with the factor `q` the arriving end's value
// will take) and the value the step predicts at the arriving node; FineCella adds the
// arriving end once every node has its prediction. Returns the lanes done (bit j: lambda of
// node i+1+j, bit 4+j: beta of node i+j).
template <class T> __attribute__((always_inline)) inline unsigned
CellaNelTempo(const TempiStoria& t, int i, T l0, T l1, T b0, T b1, T f, T g, T Cc, float k1, float k2, float passo,
              T& lambdaPrevisto, T& betaPrevisto, T& mezzoL, T& qL, T& mezzoB, T& qB) {
  const T sl = l0 + l1, sb = b0 + b1;
  // Characteristic speeds over the cell (sound-speed units): u + a and a - u.
  const T cl = Cc * (0.5f * (k1 * sl - k2 * sb));
  const T cb = Cc * (0.5f * (k1 * sb - k2 * sl));
  // Crossing the cell takes 1 / c steps: the foot is (1 / c - 1) steps before this one starts.
  // (Both reciprocals from one division, as below for the friction terms.)
  const T cl1 = cl > 0.0f ? cl : 1.0f, cb1 = cb > 0.0f ? cb : 1.0f;
  const T r = 1.0f / (cl1 * cb1);
  const T il = cb1 * r, ib = cl1 * r;
  // The path terms are taken over the whole crossing, 1 / w = Cc / c times the step's: where
  // the area changes strongly over the cell (an area term of the order of 2 |g| per unit of
  // that time) one predicted and corrected stage over so long a time would overshoot, so
  // those characteristics keep their foot in space, whose terms run over a single step.
  const T ag = Modulo(g) * Cc;
  const T zero = 0.0f * cl;
  T lfl = l0, bfl = b0, lfb = l1, bfb = b1;
  const unsigned fl = PiedeNelTempo(t, i, ag * il <= AreaPercorsoMassima ? cl : zero, passo * (il - 1.0f), lfl, bfl);
  const unsigned fb =
      PiedeNelTempo(t, i + 1, ag * ib <= AreaPercorsoMassima ? cb : zero, passo * (ib - 1.0f), lfb, bfb);
  // Along lambda: d lambda = (1 / w) S, S = d (-f |d| (1 - 2 d / s) - s g), d = lambda - beta,
  // s = lambda + beta; 1 / w = Cc / c. Along beta: S = d (f |d| (1 + 2 d / s) - s g).
  const T dl = lfl - bfl, sul = lfl + bfl, db = lfb - bfb, sub = lfb + bfb;
  const T rs = 1.0f / (sul * sub);
  {
    const T q = Cc * il;
    const T S = q * (dl * (-f * Modulo(dl) * (1.0f - 2.0f * dl * sub * rs) - sul * g));
    lambdaPrevisto = lfl + S;
    mezzoL = lfl + 0.5f * S;
    qL = 0.5f * q;
  }
  {
    const T q = Cc * ib;
    const T S = q * (db * (f * Modulo(db) * (1.0f + 2.0f * db * sul * rs) - sub * g));
    betaPrevisto = bfb + S;
    mezzoB = bfb + 0.5f * S;
    qB = 0.5f * q;
  }
  return fl | (fb << 4);
}

// Pass two over cell j: the arriving ends' shares of the path terms, lambda's at node j+1
// (predicted state l1, b1), beta's at node j (l0, b0), added to what pass one left.
template <class T>
inline void FineCella(T mezzoL, T qL, T mezzoB, T qB, T l0, T b0, T l1, T b1, T f, T g, T& lambda, T& beta) {
  const T dl = l1 - b1, sul = l1 + b1, db = l0 - b0, sub = l0 + b0;
  const T rs = 1.0f / (sul * sub);
  lambda = mezzoL + qL * (dl * (-f * Modulo(dl) * (1.0f - 2.0f * dl * sub * rs) - sul * g));
  beta = mezzoB + qB * (db * (f * Modulo(db) * (1.0f + 2.0f * db * sul * rs) - sub * g));
}

} // namespace

namespace {

// What every cell of one pipe's step shares.
struct PassoCondotto {
  int primo, ultimo;
  float k1, k2, C, passo;
  const float *l, *b, *fc, *gc, *rc;
  float *lw, *bw;
  // The scratch of the step: new (or predicted) values, and what pass one leaves for pass two.
  float *ln, *bn, *mL, *qL, *mB, *qB;
  int* lente; // the first cell of each group that has a second pass
  // Runs of split cells that advance in sub-steps after the step (AvanzaRegione): the step
  // need not compute their inner cells, whose values the run's sub-steps replace.
  std::span<const RegioneSottopassi> regioni;
};

// Whether the four cells from i lie inside a run of sub-steps, away from its first and last
// cell (their predicted states are read by the neighbouring cells' second pass).
inline bool DentroRegione(const PassoCondotto& p, int i) {
  for (const RegioneSottopassi& r : p.regioni)
    if (i > r.primo && i + 3 < r.ultimo - 1) return true;
  return false;
}

// Every foot in space, at the time the step starts: the new values of all cells, then the
// copy over the old (every cell read the state before the step). Four cells at a time; the
// last four end the pipe exactly, overlapping cells already done, which only recomputes or
// copies the same values.
// A value of one lane, or the four from `p`.
template <class T> inline T Leggi(const float* p) {
  if constexpr (sizeof(T) == sizeof(float)) return *p;
  else return Carica(p);
}

// The new values of every cell, `cella(i, lambda, beta)` giving the new lambda of node i+1
// and beta of node i (of one cell, or of the four from i), into the step's scratch, then
// over the old.
template <class F> inline void NuoviValori(const PassoCondotto& p, F cella) {
  const int primo = p.primo, ultimo = p.ultimo, celle = ultimo - primo;
  float* const lambdaNuovo = p.ln;
  float* const betaNuovo = p.bn;
  if (celle >= 4) {
    for (int i = primo;; i += 4) {
      if (i > ultimo - 4) i = ultimo - 4;
      Quattro ln, bn;
      cella(i, ln, bn);
      Scrivi(lambdaNuovo + i + 1, ln);
      Scrivi(betaNuovo + i, bn);
      if (i == ultimo - 4) break;
    }
    for (int i = primo;; i += 4) {
      if (i > ultimo - 4) i = ultimo - 4;
      Scrivi(p.lw + i + 1, Carica(lambdaNuovo + i + 1));
      Scrivi(p.bw + i, Carica(betaNuovo + i));
      if (i == ultimo - 4) break;
    }
  } else {
    for (int i = primo; i <= ultimo - 1; ++i) cella(i, lambdaNuovo[i + 1], betaNuovo[i]);
    for (int i = primo; i <= ultimo - 1; ++i) {
      p.lw[i + 1] = lambdaNuovo[i + 1];
      p.bw[i] = betaNuovo[i];
    }
  }
}

__attribute__((noinline)) void AvanzaNelloSpazio(const PassoCondotto& p) {
  const float *l = p.l, *b = p.b, *fc = p.fc, *gc = p.gc, *rc = p.rc;
  const float C = p.C, k1 = p.k1, k2 = p.k2;
  NuoviValori(p, [&](int i, auto& ln, auto& bn) {
    using T = std::decay_t<decltype(ln)>;
    Cella(Leggi<T>(l + i), Leggi<T>(l + i + 1), Leggi<T>(b + i), Leggi<T>(b + i + 1), Leggi<T>(fc + i),
          Leggi<T>(gc + i), C * Leggi<T>(rc + i), k1, k2, ln, bn);
  });
}

// The path terms of the two characteristics at a node (l, b) per cell crossed: each one's
// d (-/+ f |d| (1 -/+ 2 d / s) - s g) over its speed (u + a for lambda, a - u for beta, in
// units of the reference sound speed; one near zero is held at VelocitaMinimaTermini, so
// that a node near sonic speed gives no infinite share). They are linear in the cell's
// friction factor f and area term g: the coefficients of f and of g of each.
constexpr float VelocitaMinimaTermini = 0.05f;
template <class T>
inline void CoefficientiNodo(T l, T b, float k1, float k2, T& fLambda, T& gLambda, T& fBeta, T& gBeta) {
  const T d = l - b, s = l + b;
  T cl = k1 * l - k2 * b, cb = k1 * b - k2 * l;
  cl = cl > VelocitaMinimaTermini ? cl : VelocitaMinimaTermini + 0.0f * cl;
  cb = cb > VelocitaMinimaTermini ? cb : VelocitaMinimaTermini + 0.0f * cb;
  const T r = 1.0f / (s * cl * cb);
  const T ds = 2.0f * d * cl * cb * r; // 2 d / s
  const T fd = d * Modulo(d);
  const T il = s * cb * r, ib = s * cl * r; // 1 / cl, 1 / cb
  fLambda = -fd * (1.0f - ds) * il;
  gLambda = -d * s * il;
  fBeta = fd * (1.0f + ds) * ib;
  gBeta = -d * s * ib;
}

// The feet of a cell's two characteristics in space (as in Cella, without the path terms):
// the value of lambda at its foot and of beta at its, and the parts of the cell each crosses
// in the step, their speeds at the feet times C.
template <class T>
inline void PiediNelloSpazio(T l0, T l1, T b0, T b1, T C, float k1, float k2, T& lambdaPiede, T& betaPiede,
                             T& parteLambda, T& parteBeta) {
  const T ab = C * (l1 * b0 - l0 * b1);
  const T DR = 1.0f + C * (k1 * (l1 - l0) - k2 * (b1 - b0));
  const T DS = 1.0f + C * (k1 * (b0 - b1) - k2 * (l0 - l1));
  const T inv = 1.0f / (DR * DS);
  const T iR = DS * inv, iS = DR * inv;
  lambdaPiede = (l1 + k2 * ab) * iR;
  betaPiede = (b0 + k2 * ab) * iS;
  // (k1 lR - k2 bR = k1 l1 - k2 b1 at the lambda foot, and likewise for beta)
  parteLambda = C * (k1 * l1 - k2 * b1) * iR;
  parteBeta = C * (k1 * b0 - k2 * l0) * iS;
}

// One sub-step of a run of split cells, feet in space. The path terms each characteristic
// gathers are its mean term per cell over the whole cell, at the start of the sub-step, times
// the part of the cell it crosses: in a steady flow the change over a cell is then the
// integral of the term over the cell, as when a whole cell is followed back in time. The
// integral is Simpson's rule, with the middle state from the cubic through the two nodes
// whose slopes are the nodes' own terms: the flow of a strong cone speeds up sharply over its
// narrow end's last cells, where the term taken at the foot alone left a steady flow at an
// outlet Mach number of 0.5-0.7 a cone of sub-stepped cells 5-9 % short of its inlet flow, and
// the trapezoidal rule up to 8 % above it; with Simpson's rule within 0.2 %. The nodes'
// coefficients (CoefficientiNodo) go into the step's scratch first, the new values next,
// then over the old.
__attribute__((noinline)) void SottopassoNelloSpazio(const PassoCondotto& p) {
  const int primo = p.primo, ultimo = p.ultimo;
  const float *l = p.l, *b = p.b, *fc = p.fc, *gc = p.gc, *rc = p.rc;
  const float C = p.C, k1 = p.k1, k2 = p.k2;
  float *const fL = p.mL, *const gL = p.qL, *const fB = p.mB, *const gB = p.qB;
  if (ultimo - primo >= 4) {
    for (int i = primo;; i += 4) {
      if (i > ultimo - 3) i = ultimo - 3;
      Quattro a, c, e, h;
      CoefficientiNodo(Carica(l + i), Carica(b + i), k1, k2, a, c, e, h);
      Scrivi(fL + i, a);
      Scrivi(gL + i, c);
      Scrivi(fB + i, e);
      Scrivi(gB + i, h);
      if (i == ultimo - 3) break;
    }
  } else {
    for (int i = primo; i <= ultimo; ++i) CoefficientiNodo(l[i], b[i], k1, k2, fL[i], gL[i], fB[i], gB[i]);
  }
  NuoviValori(p, [&](int i, auto& lp, auto& bp) {
    using T = std::decay_t<decltype(lp)>;
    const T l0 = Leggi<T>(l + i), l1 = Leggi<T>(l + i + 1), b0 = Leggi<T>(b + i), b1 = Leggi<T>(b + i + 1);
    const T f = Leggi<T>(fc + i), g = Leggi<T>(gc + i);
    T lf, bf, tl, tb, flm, glm, fbm, gbm;
    PiediNelloSpazio(l0, l1, b0, b1, C * Leggi<T>(rc + i), k1, k2, lf, bf, tl, tb);
    const T pl0 = Leggi<T>(fL + i) * f + Leggi<T>(gL + i) * g, pb0 = Leggi<T>(fB + i) * f + Leggi<T>(gB + i) * g;
    const T pl1 = Leggi<T>(fL + i + 1) * f + Leggi<T>(gL + i + 1) * g;
    const T pb1 = Leggi<T>(fB + i + 1) * f + Leggi<T>(gB + i + 1) * g;
    // Over the cell lambda gains its term per cell, beta (running the other way) loses its.
    CoefficientiNodo(0.5f * (l0 + l1) + 0.125f * (pl0 - pl1), 0.5f * (b0 + b1) - 0.125f * (pb0 - pb1), k1, k2, flm,
                     glm, fbm, gbm);
    lp = lf + tl * (1.0f / 6.0f) * (pl0 + 4.0f * (flm * f + glm * g) + pl1);
    bp = bf + tb * (1.0f / 6.0f) * (pb0 + 4.0f * (fbm * f + gbm * g) + pb1);
  });
}

// Pass one for a cell: its feet followed back in time, the foot's share of the path terms
// and the predicted state. A lane whose characteristic crosses a whole cell or more, whose
// foot lies beyond the stored steps (a Courant number below 0.2 at the program's margin), or
// whose cell's area term is too strong for the whole crossing, takes its foot in space; its
// value is final (no arriving share).
template <class T> inline void CellaLenta(const PassoCondotto& p, const TempiStoria& t, int i, T l0, T l1, T b0, T b1,
                                          T f, T g, T Cc, T& lp, T& bp, T& ml, T& ql, T& mb, T& qb) {
  const unsigned fatte = CellaNelTempo(t, i, l0, l1, b0, b1, f, g, Cc, p.k1, p.k2, p.passo, lp, bp, ml, ql, mb, qb);
  constexpr unsigned tutte = sizeof(T) == sizeof(float) ? 0x11u : 0xffu;
  if (fatte == tutte) return;
  T ls, bs;
  Cella(l0, l1, b0, b1, f, g, Cc, p.k1, p.k2, ls, bs);
  constexpr int corsie = sizeof(T) / sizeof(float);
  for (int j = 0; j < corsie; ++j) {
    if (!(fatte & (1u << j))) {
      Imposta(lp, j, Corsia(ls, j));
      Imposta(ml, j, Corsia(ls, j));
      Imposta(ql, j, 0.0f);
    }
    if (!(fatte & (16u << j))) {
      Imposta(bp, j, Corsia(bs, j));
      Imposta(mb, j, Corsia(bs, j));
      Imposta(qb, j, 0.0f);
    }
  }
}

// The step with the pipe's earlier states at hand. Pass one gives every cell's predicted
// values (its feet followed back in time) and copies the state the step starts from into the
// ring row `riga*`; pass two adds the arriving ends' shares of the path terms. The inner
// cells of a run of sub-steps are left to the run.
__attribute__((noinline)) void AvanzaNelTempo(const PassoCondotto& p, const TempiStoria& t, float* rigaL,
                                              float* rigaB) {
  const int primo = p.primo, ultimo = p.ultimo, celle = ultimo - primo;
  const float *l = p.l, *b = p.b, *fc = p.fc, *gc = p.gc, *rc = p.rc;
  const float C = p.C;
  float* const lambdaNuovo = p.ln;
  float* const betaNuovo = p.bn;
  float* const mL = p.mL;
  float* const qL = p.qL;
  float* const mB = p.mB;
  float* const qB = p.qB;
  int* const lente = p.lente;
  int nLente = 0;
  if (celle >= 4) {
    for (int i = primo;; i += 4) {
      if (i > ultimo - 4) i = ultimo - 4;
      const Quattro l0 = Carica(l + i), l1 = Carica(l + i + 1), b0 = Carica(b + i), b1 = Carica(b + i + 1);
      Scrivi(rigaL + i, l0);
      Scrivi(rigaB + i, b0);
      if (DentroRegione(p, i)) {
        if (i == ultimo - 4) break;
        continue;
      }
      const Quattro f = Carica(fc + i), g = Carica(gc + i), Cc = C * Carica(rc + i);
      Quattro lp, bp, ml, ql, mb, qb;
      CellaLenta(p, t, i, l0, l1, b0, b1, f, g, Cc, lp, bp, ml, ql, mb, qb);
      Scrivi(mL + i + 1, ml);
      Scrivi(qL + i + 1, ql);
      Scrivi(mB + i, mb);
      Scrivi(qB + i, qb);
      lente[nLente++] = i;
      Scrivi(lambdaNuovo + i + 1, lp);
      Scrivi(betaNuovo + i, bp);
      if (i == ultimo - 4) break;
    }
  } else {
    for (int i = primo; i <= ultimo - 1; ++i) {
      rigaL[i] = l[i];
      rigaB[i] = b[i];
      const float Cc = C * rc[i];
      CellaLenta(p, t, i, l[i], l[i + 1], b[i], b[i + 1], fc[i], gc[i], Cc, lambdaNuovo[i + 1], betaNuovo[i], mL[i + 1],
                 qL[i + 1], mB[i], qB[i]);
      lente[nLente++] = i;
    }
  }
  rigaL[ultimo] = l[ultimo];
  rigaB[ultimo] = b[ultimo];
  // The end nodes' other variable is the boundary's, set after the step: there the arriving
  // state of pass two keeps the one the step starts from.
  const float lPrimo = l[primo], bUltimo = b[ultimo];
  // Only then the new values replace the old: every cell read the state before the step.
  if (celle >= 4) {
    for (int i = primo;; i += 4) {
      if (i > ultimo - 4) i = ultimo - 4;
      Scrivi(p.lw + i + 1, Carica(lambdaNuovo + i + 1));
      Scrivi(p.bw + i, Carica(betaNuovo + i));
      if (i == ultimo - 4) break;
    }
  } else {
    for (int i = primo; i <= ultimo - 1; ++i) {
      p.lw[i + 1] = lambdaNuovo[i + 1];
      p.bw[i] = betaNuovo[i];
    }
  }
  if (nLente == 0) return;
  // Pass two: the arriving ends' shares of the path terms, from the states pass one
  // predicted (lambda arrives at node i+1 over cell i, beta at node i).
  lambdaNuovo[primo] = lPrimo;
  betaNuovo[ultimo] = bUltimo;
  for (int k = 0; k < nLente; ++k) {
    const int i = lente[k];
    if (celle >= 4) {
      Quattro ln, bn;
      FineCella(Carica(mL + i + 1), Carica(qL + i + 1), Carica(mB + i), Carica(qB + i), Carica(lambdaNuovo + i),
                Carica(betaNuovo + i), Carica(lambdaNuovo + i + 1), Carica(betaNuovo + i + 1), Carica(fc + i),
                Carica(gc + i), ln, bn);
      Scrivi(p.lw + i + 1, ln);
      Scrivi(p.bw + i, bn);
    } else {
      FineCella(mL[i + 1], qL[i + 1], mB[i], qB[i], lambdaNuovo[i], betaNuovo[i], lambdaNuovo[i + 1], betaNuovo[i + 1],
                fc[i], gc[i], p.lw[i + 1], p.bw[i]);
    }
  }
}

} // namespace

namespace {

// The sub-steps of one run of split cells, nodes a..z, from the state at the start of the
// step (the work arrays wl, wb); the pipe's own arrays hold the end of the step everywhere
// else, and get the run's new values.
void AvanzaRegione(const PassoCondotto& passo, const RegioneSottopassi& r, float* wl, float* wb) {
  const int a = r.primo, z = r.ultimo, m = r.sottopassi;
  // The variables entering the run, at the start and at the end of the step (an end of the
  // pipe keeps its value: the boundary sets it after the step).
  const float la0 = wl[a], la1 = passo.lw[a], bz0 = wb[z], bz1 = passo.bw[z];
  PassoCondotto q = passo;
  q.primo = a;
  q.ultimo = z;
  q.l = q.lw = wl;
  q.b = q.bw = wb;
  for (int k = 1; k <= m; ++k) {
    SottopassoNelloSpazio(q);
    const float th = static_cast<float>(k) / static_cast<float>(m);
    wl[a] = la0 + th * (la1 - la0);
    wb[z] = bz0 + th * (bz1 - bz0);
  }
  std::memcpy(passo.lw + a + 1, wl + a + 1, static_cast<size_t>(z - a) * sizeof(float));
  std::memcpy(passo.bw + a, wb + a, static_cast<size_t>(z - a) * sizeof(float));
}

} // namespace

void AvanzaCondotto(Stato& st, int primo, int ultimo, float gamma, std::span<float> lambda, std::span<float> beta,
                    std::span<const float> sorgente, std::span<const float> attrito, std::span<const float> courant,
                    StoriaCondotto* storia, std::span<const RegioneSottopassi> regioni) {
  // The arrays must hold the pipe: sized with the run's meshes (DimensionaCondotti).
  const size_t serve = static_cast<size_t>(ultimo) + 1;
  if (ultimo < primo + 1 || st.LambdaNuovo.size() < serve + 3 || lambda.size() < serve || beta.size() < serve ||
      sorgente.size() < serve || attrito.size() < serve || (!courant.empty() && courant.size() < serve) ||
      st.CourantUguali.size() < serve || (storia && storia->Riga < ultimo + 4) ||
      (!regioni.empty() && st.LambdaRegione.size() < serve + 3))
    throw ErroreSimulazione("a pipe mesh beyond its arrays");
  PassoCondotto p;
  p.primo = primo;
  p.ultimo = ultimo;
  p.k1 = (gamma + 1.0f) / (2.0f * (gamma - 1.0f));
  p.k2 = (3.0f - gamma) / (2.0f * (gamma - 1.0f));
  p.C = st.RapportoCourant;
  p.passo = st.PassoTempo;
  p.l = lambda.data();
  p.b = beta.data();
  p.fc = attrito.data();
  p.gc = sorgente.data();
  // Cells of one length share the pipe's Courant number; cells of their own length scale it.
  p.rc = courant.empty() ? st.CourantUguali.data() : courant.data();
  p.lw = lambda.data();
  p.bw = beta.data();
  p.ln = st.LambdaNuovo.data();
  p.bn = st.BetaNuovo.data();
  p.mL = st.MezzoLambda.data();
  p.qL = st.FattoreLambda.data();
  p.mB = st.MezzoBeta.data();
  p.qB = st.FattoreBeta.data();
  p.lente = st.CelleLente.data();
  for (const RegioneSottopassi& r : regioni)
    if (r.primo < primo || r.ultimo > ultimo || r.ultimo < r.primo + 1 || r.sottopassi < 1)
      throw ErroreSimulazione("a run of sub-steps outside its pipe");
  // A pipe that is one run of sub-steps (a split duct) takes them in place: its ends keep
  // their values until the boundaries set them after the step.
  if (!storia && regioni.size() == 1 && regioni[0].primo == primo && regioni[0].ultimo == ultimo) {
    for (int k = 0; k < regioni[0].sottopassi; ++k) SottopassoNelloSpazio(p);
    return;
  }
  for (const RegioneSottopassi& r : regioni) {
    const size_t n = static_cast<size_t>(r.ultimo - r.primo + 1);
    std::memcpy(st.LambdaRegione.data() + r.primo, lambda.data() + r.primo, n * sizeof(float));
    std::memcpy(st.BetaRegione.data() + r.primo, beta.data() + r.primo, n * sizeof(float));
  }
  if (!storia) {
    AvanzaNelloSpazio(p);
    for (const RegioneSottopassi& r : regioni) AvanzaRegione(p, r, st.LambdaRegione.data(), st.BetaRegione.data());
    return;
  }
  // The times back from the start of the step to the stored states, the same for every node.
  // The state the step starts from is the pipe's own arrays (row 0); it goes into the ring
  // row `testa` for the steps that follow.
  StoriaCondotto& h = *storia;
  constexpr int L = StoriaCondotto::Livelli;
  const int R = h.Riga;
  float* const rigaL = h.lambda.data() + h.testa * R;
  float* const rigaB = h.beta.data() + h.testa * R;
  TempiStoria t; // (every field a step reads is set below)
  const int indietro = PassiIndietro();
  t.livelli = h.validi < indietro ? h.validi : indietro;
  if (t.livelli == 0) {
    // No earlier state (a point's first step): every foot in space.
    const size_t n = static_cast<size_t>(ultimo - primo + 1);
    std::memcpy(rigaL + primo, p.l + primo, n * sizeof(float));
    std::memcpy(rigaB + primo, p.b + primo, n * sizeof(float));
    AvanzaNelloSpazio(p);
  } else {
    t.courantMassimo = CourantNelTempo;
    t.righeL[0] = p.l;
    t.righeB[0] = p.b;
    t.cumulato[0] = 0.0f;
    for (int k = 0; k < indietro; ++k) t.soglia[k] = std::numeric_limits<float>::infinity();
    float cumulato = 0.0f;
    for (int k = 0; k < t.livelli; ++k) {
      const int r = (h.testa - k - 1) & (L - 1);
      t.righeL[k + 1] = h.lambda.data() + r * R;
      t.righeB[k + 1] = h.beta.data() + r * R;
      cumulato += h.passi[static_cast<size_t>(r)];
      t.cumulato[k + 1] = cumulato;
      t.inverso[k] = h.inversi[static_cast<size_t>(r)];
      if (k + 1 < t.livelli) t.soglia[k] = cumulato;
    }
    t.limitePrimaCoppia = t.soglia[0] < t.cumulato[t.livelli] ? t.soglia[0] : t.cumulato[t.livelli];
    p.regioni = regioni;
    AvanzaNelTempo(p, t, rigaL, rigaB);
  }
  // The state just stored becomes the latest earlier one for the next step.
  h.passi[static_cast<size_t>(h.testa)] = p.passo;
  h.inversi[static_cast<size_t>(h.testa)] = 1.0f / p.passo;
  h.testa = (h.testa + 1) & (L - 1);
  if (h.validi < L - 1) ++h.validi;
  for (const RegioneSottopassi& r : regioni) AvanzaRegione(p, r, st.LambdaRegione.data(), st.BetaRegione.data());
}

void RisolviGradino(float& lambdaSinistra, float& betaSinistra, float& lambdaDestra, float& betaDestra, float fSinistra,
                    float fDestra) {
  // lambda = A + k U, beta = A - k U (A the sound speed, U the velocity towards the outlet,
  // both over the pipe's reference sound speed); the mass flow goes as F A^5 U, the
  // stagnation enthalpy as A^2 + k U^2.
  constexpr double k = 0.2;
  const double lS = lambdaSinistra, bD = betaDestra, FS = fSinistra, FD = fDestra;
  if (!(FS > 0.0) || !(FD > 0.0)) throw ErroreSimulazione("an area step without area");
  auto senzaGas = [] { return ErroreNumerico("an area step without gas"); };
  const bool strettaSinistra = FS < FD;
  const double Fn = strettaSinistra ? FS : FD, Fw = strettaSinistra ? FD : FS;
  double AS, US, AD, UD; // the state of each side
  auto uscenti = [&] {
    if (!(AS > 0.0) || !(AD > 0.0) || !std::isfinite(AS + US + AD + UD)) throw senzaGas();
    betaSinistra = static_cast<float>(AS - k * US);
    lambdaDestra = static_cast<float>(AD + k * UD);
  };
  // Both characteristics of a side (where the gas enters the narrow side sonic, its state
  // is the step's alone: nothing reaches a sonic throat from downstream).
  auto tutti = [&] {
    uscenti();
    lambdaSinistra = static_cast<float>(AS + k * US);
    betaDestra = static_cast<float>(AD - k * UD);
  };
  // First the state of equal pressures: F_s (lambda_s - A) = F_d (A - beta_d).
  const double A = (FS * lS + FD * bD) / (FS + FD);
  if (!(A > 0.0) || !std::isfinite(A)) throw senzaGas();
  US = (lS - A) / k;
  UD = (A - bD) / k;
  // The gas leaves the side of the higher pressure: s = +1 towards the outlet.
  const double s = US >= 0.0 ? 1.0 : -1.0;
  // From there, mass and stagnation enthalpy alike on both sides (the cone the step stands
  // for, whose cells take their gas without loss), by Newton's method.
  bool risolto = false;
  for (int i = 0; i < 40 && !risolto; ++i) {
    const double aS = lS - k * US, aD = bD + k * UD;
    if (!(aS > 0.0) || !(aD > 0.0)) break;
    const double aS4 = aS * aS * aS * aS, aD4 = aD * aD * aD * aD;
    const double r0 = FS * aS4 * aS * US - FD * aD4 * aD * UD;
    const double r1 = aS * aS + k * US * US - aD * aD - k * UD * UD;
    const double J00 = FS * aS4 * (aS - 5.0 * k * US), J01 = -FD * aD4 * (aD + 5.0 * k * UD);
    const double J10 = 2.0 * k * (US - aS), J11 = -2.0 * k * (aD + UD);
    const double det = J00 * J11 - J01 * J10;
    if (!(std::fabs(det) > 0.0)) break;
    const double dS = (r0 * J11 - r1 * J01) / det, dD = (J00 * r1 - J10 * r0) / det;
    US -= dS;
    UD -= dD;
    risolto = std::fabs(dS) + std::fabs(dD) <= 1e-9 * (std::fabs(US) + std::fabs(UD) + 1e-12);
  }
  AS = lS - k * US;
  AD = bD + k * UD;
  // A solution whose narrow side stays below sonic speed; else the flow is choked there.
  if (risolto && AS > 0.0 && AD > 0.0 && std::fabs(strettaSinistra ? US : UD) < (strettaSinistra ? AS : AD))
    return uscenti();
  const double cn = strettaSinistra ? lS : bD, cw = strettaSinistra ? bD : lS;
  if (!(cn > 0.0) || !(cw > 0.0) || !std::isfinite(cn + cw)) throw senzaGas();
  // The wide side's speed t = |U_w| in the direction of the flow, from its arriving
  // characteristic and the mass: a root of F(t) = F_w a^5 t - m, rising from below 0 at t = 0
  // to the wide side's own sonic speed, found by Newton's method kept within that bracket
  // (halving it where a step would leave it).
  auto radice = [](auto F, double alto) {
    double basso = 0.0, t = 0.0;
    for (int i = 0; i < 100; ++i) {
      const auto [f, df] = F(t);
      if (f < 0.0) basso = t;
      else alto = t;
      double nuovo = df > 0.0 ? t - f / df : basso;
      if (!(nuovo > basso && nuovo < alto)) nuovo = 0.5 * (basso + alto);
      if (std::fabs(nuovo - t) <= 1e-12 * (t + 1e-12) || alto - basso <= 1e-12 * alto) return nuovo;
      t = nuovo;
    }
    return t;
  };
  double An, Aw, t;
  const bool esce = strettaSinistra == (s > 0.0);
  if (esce) {
    // Out of the narrow side: sonic from its own arriving state (c = A + k A); the wide side,
    // downstream, takes that mass with its arriving characteristic (a = c_w + k t) below sonic
    // speed. Where even sonic it cannot (a step of little area ratio under a strong drive),
    // the jet would expand supersonic and stand in a shock, which homentropic flow does not
    // carry: the wide side then takes what it can, sonic. (Set supersonic, the wide node
    // left the step's range a few steps later.)
    An = cn / (1.0 + k);
    const double m = Fn * std::pow(An, 6);
    t = radice(
        [&](double x) {
          const double a = cw + k * x, a4 = a * a * a * a;
          return std::pair{Fw * a4 * a * x - m, Fw * a4 * (a + 5.0 * k * x)};
        },
        cw / (1.0 - k));
    Aw = cw + k * t;
  } else {
    // Into the narrow side: sonic at the wide side's stagnation enthalpy H (A_n^2 = H / (1 + k)),
    // with the wide side's mass, upstream (a = c_w - k t): F_w a^5 t = F_n A_n^6.
    t = radice(
        [&](double x) {
          const double a = cw - k * x, a4 = a * a * a * a;
          const double h = (a * a + k * x * x) / (1.0 + k);
          return std::pair{Fw * a4 * a * x - Fn * h * h * h,
                           Fw * a4 * (a - 5.0 * k * x) - 6.0 * k * Fn * h * h * (x - a) / (1.0 + k)};
        },
        cw / (1.0 + k));
    Aw = cw - k * t;
    An = std::sqrt((Aw * Aw + k * t * t) / (1.0 + k));
  }
  const double U = s * t;
  (strettaSinistra ? AS : AD) = An;
  (strettaSinistra ? US : UD) = s * An;
  (strettaSinistra ? AD : AS) = Aw;
  (strettaSinistra ? UD : US) = U;
  if (esce) uscenti();
  else tutti();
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
    if (Tutte(lento)) continue;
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

namespace {
// Nodes 1..n of one pipe state: the density of every node times (1 + f)^5, the velocities
// kept (lambda and beta each gain f A).
void ScalaDensita(float* l, float* b, int n, float f) {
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
}
} // namespace

double ConservaMassaCondotto(const Stato& st, std::span<float> lambda, std::span<float> beta,
                             std::span<const float> aree, int n, float passoCella, float velSuono, double& contenuto,
                             bool correggi, std::span<const float> pesi, StoriaCondotto* storia) {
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
  const double atteso = contenuto + static_cast<double>(st.PassoTempo) * (flusso(1) - flusso(n));
  contenuto = atteso;
  if (!correggi) return 0.0;
  const double attuale = ContenutoCondotto(lambda, beta, aree, n, passoCella, pesi);
  if (!(attuale > 0.0)) throw ErroreNumerico("a pipe without gas");
  // Ends that let out more gas than the pipe held: the nodes no longer follow the gas (a
  // duct of one cell whose area changed 85-fold over it did, before DividiAspirazione gave it
  // a cone its cells follow). Counting again from the nodes' content made the gas they still
  // showed: the point is computed again at a smaller step, or named.
  if (!(atteso > 0.0)) throw ErroreNumerico(CausaCondottoScoperto);
  // Density ratio k spread over every node: A grows by k^(1/5). The change of a few steps
  // is of order 1e-4, where two terms of the series are exact in single precision.
  const double e = atteso / attuale - 1.0;
  const double fattore = std::fabs(e) < 1e-3 ? 1.0 + e / 5.0 - 2.0 * e * e / 25.0 : std::pow(1.0 + e, 0.2);
  const float f = static_cast<float>(fattore - 1.0);
  // lambda and beta each gain f A, which keeps lambda - beta (the velocity).
  ScalaDensita(lambda.data(), beta.data(), n, f);
  // The stored states a later step may reach back to get the same factor: a foot in time
  // between a corrected state and an uncorrected one would take back part of the correction.
  if (storia) {
    StoriaCondotto& h = *storia;
    constexpr int L = StoriaCondotto::Livelli;
    const int R = h.Riga;
    const int indietro = PassiIndietro();
    const int righe = h.validi < indietro ? h.validi : indietro;
    for (int k = 1; k <= righe; ++k) {
      const int r = (h.testa - k) & (L - 1);
      ScalaDensita(h.lambda.data() + r * R, h.beta.data() + r * R, n, f);
    }
  }
  return e;
}

} // namespace Prest
