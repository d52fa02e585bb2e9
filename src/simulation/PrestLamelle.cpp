#include "simulation/PrestLamelle.h"

#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "core/PrestValori.h"
#include "platform/Rounding.h"
#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestFlussi.h"
#include "simulation/PrestStato.h"
#include "simulation/Quattro.h"

namespace Prest {

namespace {

// Modes 1..3 of a clamped-free beam: beta L, damping ratio, mass factor.
constexpr double BetaL[4] = {0, 1.875, 4.694, 7.855};
constexpr float Smorzamento[4] = {0, 0.25f, 0.25f, 0.1f};
constexpr float FattoreMassa[4] = {0, 1.8557f, 0.964f, 0.9983f};

float Seno(float gradi) { return static_cast<float>(std::sin(gradi * GradoRadiantiCalcolo)); }
float Coseno(float gradi) { return static_cast<float>(std::cos(gradi * GradoRadiantiCalcolo)); }

// Mode shapes of a clamped-free beam depend on the position only through xi = x / L'
// (beta_j x = betaL_j xi): they are tabulated once over xi in [0, 1.25] and interpolated,
// instead of four exponentials and two trigonometric functions per point, mode and call.
constexpr int CampioniForma = 4096;
constexpr double XiMassimo = 1.25;
// One row per sample holds modes 1..3 side by side (and a zero), so that a point's three
// shapes come from two neighbouring rows, interpolated two modes at a time.
alignas(32) std::array<std::array<double, 4>, CampioniForma + 1> TabellaForme{};
bool FormePronte = false;

double FormaEsatta(int j, double xi) {
  const double bl = BetaL[j];
  const double c = (std::sinh(bl) + std::sin(bl)) / (std::cosh(bl) + std::cos(bl));
  const double bx = bl * xi;
  return c * (std::cosh(bx) - std::cos(bx)) - (std::sinh(bx) - std::sin(bx));
}

void PreparaForme() {
  if (FormePronte) return;
  for (int m = 0; m <= CampioniForma; ++m)
    for (int j = 1; j <= 3; ++j) TabellaForme[m][j - 1] = FormaEsatta(j, XiMassimo * m / CampioniForma);
  FormePronte = true;
}

// Two lanes of double and four of single precision (GCC/Clang vector extension): the
// petal's points two or four at a time, lane by lane the same arithmetic as one point.
using Due = double __attribute__((vector_size(16)));
using DueSingoli = float __attribute__((vector_size(8)));

inline Due CaricaDue(const double* p) {
  Due v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline Quattro Radice(Quattro x) {
#if defined(__SSE__)
  return _mm_sqrt_ps(x);
#else
  for (int l = 0; l < 4; ++l) x[l] = std::sqrt(x[l]);
  return x;
#endif
}

// Work arrays of the dynamics, one entry per petal point (the set-up allows at most 1000
// segments, so at most 1001 points) and room for a vector reaching one point past the tip:
// the three mode shapes at the free points, and the deflection at each sub-step.
constexpr int PuntiMassimi = 1002;
alignas(16) double FormaModo1[PuntiMassimi + 2], FormaModo2[PuntiMassimi + 2], FormaModo3[PuntiMassimi + 2];
alignas(16) float Deflessioni[PuntiMassimi + 2];
// The segment projections of the geometry helpers.
alignas(16) float Proiezioni[PuntiMassimi + 2];

// Modes 1..3 at point i of abscissa x on a free length L' into the shape arrays; `scala`
// is CampioniForma / (XiMassimo L'), so that one position serves all three modes.
inline void Forme(int i, float x, float lunghezzaLibera, double scala) {
  const double u = static_cast<double>(x) * scala;
  if (!(u >= 0.0 && u < CampioniForma)) {
    const double xi = static_cast<double>(x) / lunghezzaLibera;
    FormaModo1[i] = FormaEsatta(1, xi);
    FormaModo2[i] = FormaEsatta(2, xi);
    FormaModo3[i] = FormaEsatta(3, xi);
    return;
  }
  const int m = static_cast<int>(u);
  const double f = u - m;
  const double* const a = TabellaForme[m].data();
  const double* const b = TabellaForme[m + 1].data();
  const Due a12 = CaricaDue(a), b12 = CaricaDue(b);
  const Due f12 = a12 + f * (b12 - a12);
  FormaModo1[i] = f12[0];
  FormaModo2[i] = f12[1];
  FormaModo3[i] = a[2] + f * (b[2] - a[2]);
}

// Modal acceleration of a damped mode under force F (the arithmetic of
// CalcolaAccelerazioneModale, inline for the Kutta-Merson stages).
inline double Accelerazione(float x, float v, float F, float M, float omega, float zeta) {
  return static_cast<double>(F) / M - 2.0 * zeta * omega * v - static_cast<double>(omega) * omega * x;
}

// Coefficients of the modal acceleration F / M - 2 zeta omega v - omega^2 x of one mode
// (double) or of modes 1 and 2 side by side (Due).
template <class T> struct CoefficientiModo { T forza, smorza, rigida; };
// The position and velocity the acceleration sees: rounded to single precision.
inline double Singolo(double d) { return static_cast<float>(d); }
inline Due Singolo(Due d) { return __builtin_convertvector(__builtin_convertvector(d, DueSingoli), Due); }

// One Kutta-Merson step of size hd of x'' = a(x, v) from (x, vel), the force held over the
// step: the new position qo and velocity vo. Each mode's step is a long chain of dependent
// operations; modes 1 and 2 run it as the two lanes of one vector and mode 3 alongside, the
// same arithmetic lane by lane.
template <class T> inline void PassoKuttaMerson(const CoefficientiModo<T>& c, T x, T vel, double hd, T& qo, T& vo) {
  auto acc = [&](T posizione, T velocita) {
    return c.forza - c.smorza * Singolo(velocita) - c.rigida * Singolo(posizione);
  };
  const T A1 = acc(x, vel);
  const T P2 = x + (hd / 3) * vel, U2 = vel + (hd / 3) * A1, A2 = acc(P2, U2);
  const T P3 = x + (hd / 6) * (vel + U2), U3 = vel + (hd / 6) * (A1 + A2), A3 = acc(P3, U3);
  const T P4 = x + (hd / 8) * (vel + 3 * U3), U4 = vel + (hd / 8) * (A1 + 3 * A3), A4 = acc(P4, U4);
  const T P5 = x + (hd / 2) * (vel - 3 * U3 + 4 * U4), U5 = vel + (hd / 2) * (A1 - 3 * A3 + 4 * A4);
  const T A5 = acc(P5, U5);
  qo = x + (hd / 6) * (vel + 4 * U4 + U5);
  vo = vel + (hd / 6) * (A1 + 4 * A4 + A5);
}

// Length of segment i (ending at point i): the last one may be shorter.
float Segmento(const Motore& mot, int i, int N, float ds) {
  return (i == N && mot.SegmentoParziale == 1) ? mot.SegmentoFinale : ds;
}

float Segno(float y) { return y > 0 ? 1.0f : (y < 0 ? -1.0f : 0.0f); }

// Rise of a segment limited to 0.9 of its length; a clamp at the tip rescales the modes.
void LimitaSalita(std::span<float> y, int i, int N, float s, float o, std::array<float, 4>& q) {
  if (std::fabs(y[i] - y[i - 1]) > s) {
    y[i] = y[i - 1] + Segno(y[i]) * 0.9f * s;
    if (i == N)
      for (int j = 1; j <= 3; ++j)
        if (o != 0.0f) q[j] = q[j] * y[N] / o;
  }
}

float Proiezione(float s, float dy) { return std::sqrt(std::fabs(s * s - dy * dy)); }

// Proiezioni[i] = Proiezione of segment i and its rise y[i] - y[i-1], for i = da..N, four
// segments at a time. With `salite` it returns false (the work left unfinished) as soon as
// a segment rises more than its length: LimitaSalita then changes the rises one after the
// other, and the caller takes the point-by-point form. Also false for more points than the
// work array holds.
bool ProiettaSegmenti(const Motore& mot, const float* y, int da, int N, float ds, bool salite) {
  if (N > PuntiMassimi) return false;
  const int interi = mot.SegmentoParziale == 1 ? N - 1 : N; // last segment of length ds
  const float s2 = ds * ds;
  int i = da;
  QuattroInteri salita = {0, 0, 0, 0};
  for (; i <= interi - 3; i += 4) {
    const Quattro d = Carica(y + i) - Carica(y + i - 1);
    salita |= Modulo(d) > ds;
    Scrivi(Proiezioni + i, Radice(Modulo(s2 - d * d)));
  }
  if (salite && (salita[0] | salita[1] | salita[2] | salita[3]) != 0) return false;
  for (; i <= N; ++i) {
    const float s = Segmento(mot, i, N, ds), d = y[i] - y[i - 1];
    if (salite && std::fabs(d) > s) return false;
    Proiezioni[i] = Proiezione(s, d);
  }
  return true;
}

// Copies the deflections d[da..a] into y and tells whether the point-by-point contact test
// has anything to do: with Sede, whether some deflection is at or below the seat (0),
// otherwise whether some reaches its stop height hs[i]. Four points at a time.
template <bool Sede> bool PrimaDiQuattro(const float* d, const float* hs, int da, int a, float* y) {
  int i = da;
  QuattroInteri contatto = {0, 0, 0, 0};
  for (; i <= a - 3; i += 4) {
    const Quattro v = Carica(d + i);
    Scrivi(y + i, v);
    if constexpr (Sede) contatto |= v <= 0.0f;
    else contatto |= v >= Carica(hs + i);
  }
  bool esito = (contatto[0] | contatto[1] | contatto[2] | contatto[3]) != 0;
  for (; i <= a; ++i) {
    y[i] = d[i];
    if constexpr (Sede) esito = esito || d[i] <= 0.0f;
    else esito = esito || d[i] >= hs[i];
  }
  return esito;
}

// Whether any of y[0..a] lies below the seat, four points at a time.
bool SottoSede(const float* y, int a) {
  int i = 0;
  QuattroInteri sotto = {0, 0, 0, 0};
  for (; i <= a - 3; i += 4) sotto |= Carica(y + i) < 0.0f;
  bool esito = (sotto[0] | sotto[1] | sotto[2] | sotto[3]) != 0;
  for (; i <= a; ++i) esito = esito || y[i] < 0.0f;
  return esito;
}

// x[i] = x[i-1] + Proiezioni[i] for i = da..N, the running sum kept in a register.
void SommaProiezioni(float* x, int da, int N) {
  float somma = x[da - 1];
  for (int i = da; i <= N; ++i) {
    somma = somma + Proiezioni[i];
    x[i] = somma;
  }
}

// tan and cos of a contact angle. The angle of stop point k is the same all run long, so
// each point keeps the pair of its angle; the return to the seat frame takes the angle the
// tangent frame was laid with (k = -1: the point may have moved since), the last pair asked for.
struct TrigonometriaAngolo {
  uint32_t angolo = 0x7fc00000u; // a NaN: no angle yet
  float tangente = 0.0f, coseno = 1.0f;
};
std::array<TrigonometriaAngolo, 22> TrigonometriaStop{};
TrigonometriaAngolo UltimaTrigonometria{};

void TrigonometriaContatto(int k, float alpha, float& ta, float& ca) {
  uint32_t bit;
  std::memcpy(&bit, &alpha, sizeof bit);
  const bool perPunto = k >= 0 && k < static_cast<int>(TrigonometriaStop.size());
  if (perPunto && TrigonometriaStop[static_cast<size_t>(k)].angolo == bit)
    UltimaTrigonometria = TrigonometriaStop[static_cast<size_t>(k)];
  else {
    if (UltimaTrigonometria.angolo != bit) UltimaTrigonometria = {bit, std::tan(alpha), std::cos(alpha)};
    if (perPunto) TrigonometriaStop[static_cast<size_t>(k)] = UltimaTrigonometria;
  }
  ta = UltimaTrigonometria.tangente;
  ca = UltimaTrigonometria.coseno;
}

} // namespace

int PuntiLamella(const Motore& mot) { return mot.SegmentiOltreArco + mot.SegmentiArco + mot.SegmentoParziale; }

void PreparaLamelle(Motore& mot) {
  const DatiLamelle& r = mot.Lamelle;
  const std::string& materiale = r.Materiale;
  if (materiale == "A") {
    mot.ModuloElastico = 2.07e11;
    mot.DensitaLamella = 7800.0f;
  } else if (materiale == "C") {
    mot.ModuloElastico = 2.08e10;
    mot.DensitaLamella = 1380.0f;
  } else if (materiale == "V") {
    mot.ModuloElastico = 2.15e10;
    mot.DensitaLamella = 1850.0f;
  }
  mot.NumeroPetali = r.NumeroPetali;
  mot.NumeroLuciLamelle = r.NumeroLuci;
  mot.LunghezzaLamella = r.LunghezzaLibera / 1000.0f;
  mot.LarghezzaLamella = r.LarghezzaPetalo / 1000.0f;
  mot.SpessoreLamella = r.Spessore / 1000.0f;
  mot.LarghezzaLuceLamelle = r.LarghezzaLuce / 1000.0f;
  mot.LunghezzaLuceLamelle = r.LunghezzaLuce / 1000.0f;
  mot.RaggioLuceLamelle = r.RaggioLuce / 1000.0f;
  mot.SemiangoloCuspide = r.SemiangoloCuspide;
  mot.PresenzaStop = std::string(1, r.PresenzaStop == -1 ? 'S' : 'N');
  mot.RaggioStop = r.RaggioStop / 1000.0f;
  const float hs = r.AltezzaStop / 1000.0f;
  for (int l = 1; l <= 21; ++l) mot.QuoteStop[l] = hs;
  const float b = mot.LarghezzaLamella, h = mot.SpessoreLamella, L = mot.LunghezzaLamella, R = mot.RaggioStop;
  const float Wp = mot.LarghezzaLuceLamelle, luci = mot.NumeroLuciLamelle;
  mot.MomentoInerziaLamella = static_cast<double>(b) * h * h * h / 12.0;
  const float pi = static_cast<float>(PiGreco);
  const float areaLuci =
      (mot.LunghezzaLuceLamelle * Wp - mot.RaggioLuceLamelle * mot.RaggioLuceLamelle * (1.0f - pi / 4.0f)) * luci *
      Seno(mot.SemiangoloCuspide);
  float limite;
  float ds;
  if (mot.PresenzaStop != "S") {
    limite = areaLuci;
    mot.QuoteStop[20] = limite / (Coseno(mot.SemiangoloCuspide) * luci * Wp);
    ds = L / 20.0f;
    mot.SegmentiArco = 20;
    mot.SegmentoParziale = 0;
    mot.SegmentiOltreArco = 0;
  } else {
    float areaStop = luci * Wp * hs * Coseno(mot.SemiangoloCuspide);
    const float theta = std::atan(std::sqrt((R / (R - hs)) * (R / (R - hs)) - 1.0f));
    mot.AngoloStop = theta;
    ds = 2.0f * R * std::sin(theta / 40.0f);
    for (int l = 1; l <= 20; ++l) {
      mot.QuoteStop[l] = R * (1.0f - std::cos(l * theta / 20.0f));
      mot.AscisseStop[l] = R * std::sin(l * theta / 20.0f);
    }
    const float n = L / ds;
    if (!std::isfinite(n) || n < 0.0f || n > 1000.0f) throw ErroreSimulazione("reed petal without segments");
    const float interi = static_cast<float>(Platform::Int(n));
    mot.SegmentiArco = 20;
    mot.SegmentiOltreArco = 0;
    if (n > 20.0f) {
      mot.SegmentiOltreArco = static_cast<int16_t>(interi - 20.0f);
      mot.SegmentoParziale = interi < n ? 1 : 0;
      mot.SegmentoFinale = L - interi * ds;
      const float e = L - 20.0f * ds;
      const float delta = 2.0f * std::atan((e / 2.0f) / std::sqrt(R * R - (e / 2.0f) * (e / 2.0f)));
      mot.QuoteStop[21] = R * (1.0f - std::cos(theta + delta));
      areaStop = luci * Wp * mot.QuoteStop[21] * Coseno(mot.SemiangoloCuspide);
    } else if (n == 20.0f) {
      mot.SegmentoParziale = 0;
    } else {
      mot.SegmentiArco = static_cast<int16_t>(interi);
      if (n > interi) {
        mot.SegmentoParziale = 1;
        mot.SegmentoFinale = L - interi * ds;
        const float f2 = mot.SegmentoFinale / 2.0f;
        const float delta = 2.0f * std::atan(f2 / std::sqrt(R * R - f2 * f2));
        const float psi = theta * mot.SegmentiArco / 20.0f + delta;
        for (int l = 21; l >= mot.SegmentiArco + 2; --l) {
          mot.QuoteStop[l] = mot.QuoteStop[l - 1];
          mot.AscisseStop[l] = mot.AscisseStop[l - 1];
        }
        mot.QuoteStop[mot.SegmentiArco + 1] = R * (1.0f - std::cos(psi));
        mot.AscisseStop[mot.SegmentiArco + 1] = R * std::sin(psi);
      } else {
        mot.SegmentoParziale = 0;
      }
    }
    limite = Minimo2(areaStop, areaLuci);
    mot.AreaAlloStop = areaStop;
  }
  mot.LunghezzaSegmento = ds;
  mot.AreaLuciLamelle = areaLuci;
  mot.LimiteAreaLamelle = limite;
  mot.AreaRiferimentoAspirazione = limite;
  mot.ConStopLamelle = mot.PresenzaStop == "S";
  PreparaForme();
}

void DimensionaLamella(const Motore& mot, Stato& st) {
  const size_t punti = static_cast<size_t>(PuntiLamella(mot)) + 1;
  st.QuoteLamella.assign(punti, 0.0f);
  st.AscisseLamella.assign(punti, 0.0f);
  st.QuoteLavoro.assign(punti, 0.0f);
  st.AscisseLibere.assign(punti, 0.0f);
  st.QuoteTangenti.assign(punti, 0.0f);
  st.AscisseTangenti.assign(punti, 0.0f);
}

void AzzeraLamella(const Motore& mot, Stato& st) {
  st.LamellaAperta = 0;
  st.IndiceStop = 0;
  st.IndiceSede = 0;
  std::fill(st.QuoteLamella.begin(), st.QuoteLamella.end(), 0.0f);
  st.AmpiezzeModali.fill(0.0f);
  st.VelocitaModali.fill(0.0f);
  MantieniLunghezzaLamella(mot, st.AscisseLamella, st.QuoteLamella, mot.LunghezzaSegmento, st.AmpiezzeModali);
}

double CalcolaAccelerazioneModale(float x, float v, float F, float M, float omega, float zeta) {
  return Accelerazione(x, v, F, M, omega, zeta);
}
double CosenoIperbolico(float x) {
  return (std::exp(static_cast<double>(x)) + std::exp(-static_cast<double>(x))) / 2.0;
}
double SenoIperbolico(float x) { return (std::exp(static_cast<double>(x)) - std::exp(-static_cast<double>(x))) / 2.0; }

void MantieniLunghezzaLamella(const Motore& mot, std::span<float> x, std::span<float> y, float ds,
                              std::array<float, 4>& q) {
  const int N = static_cast<int>(y.size()) - 1;
  x[0] = 0.0f;
  if (ProiettaSegmenti(mot, y.data(), 1, N, ds, true)) {
    SommaProiezioni(x.data(), 1, N);
    return;
  }
  const float o = y[N];
  for (int i = 1; i <= N; ++i) {
    const float s = Segmento(mot, i, N, ds);
    LimitaSalita(y, i, N, s, o, q);
    x[i] = x[i - 1] + Proiezione(s, y[i] - y[i - 1]);
  }
}

void RiallineaLamella(const Motore& mot, std::span<float> xs, std::span<const float> y, float ds, int16_t k) {
  const int N = static_cast<int>(y.size()) - 1;
  xs[k] = 0.0f;
  if (ProiettaSegmenti(mot, y.data(), k + 1, N, ds, false)) SommaProiezioni(xs.data(), k + 1, N);
  else
    for (int i = k + 1; i <= N; ++i) xs[i] = xs[i - 1] + Proiezione(Segmento(mot, i, N, ds), y[i] - y[i - 1]);
}

void AppoggiaLamellaFermo(const Motore& mot, Stato& st, std::array<float, 4>& q, std::array<float, 4>& v,
                          std::span<const float> y, std::span<const float> x, std::span<float> xs, std::span<float> hs,
                          int16_t k, float& alpha) {
  const int N = static_cast<int>(y.size()) - 1;
  const float ds = mot.LunghezzaSegmento;
  alpha = k * mot.AngoloStop / 20.0f;
  float ta, ca;
  TrigonometriaContatto(k, alpha, ta, ca);
  float* const Yt = st.QuoteTangenti.data();
  xs[k] = 0.0f;
  Yt[k] = 0.0f;
  // The deflections above the tangent, then the abscissae along it.
  const float xk = x[k], qk = mot.QuoteStop[k];
  int i = k + 1;
  for (; i <= N - 3; i += 4) Scrivi(Yt + i, ca * (Carica(&y[i]) - ((Carica(&x[i]) - xk) * ta + qk)));
  for (; i <= N; ++i) {
    const float T = (x[i] - xk) * ta + qk;
    Yt[i] = ca * (y[i] - T);
  }
  if (ProiettaSegmenti(mot, Yt, k + 1, N, ds, false)) SommaProiezioni(xs.data(), k + 1, N);
  else
    for (i = k + 1; i <= N; ++i) xs[i] = xs[i - 1] + Proiezione(Segmento(mot, i, N, ds), Yt[i] - Yt[i - 1]);
  const float ak = mot.AscisseStop[k];
  for (i = k + 1; i <= 17; i += 4)
    Scrivi(&hs[i], ca * (Carica(&mot.QuoteStop[i]) - ((Carica(&mot.AscisseStop[i]) - ak) * ta + qk)));
  for (; i <= 20; ++i) {
    const float T = (mot.AscisseStop[i] - ak) * ta + qk;
    hs[i] = ca * (mot.QuoteStop[i] - T);
  }
  for (int j = 1; j <= 3; ++j) {
    if (y[N] != 0.0f) q[j] = q[j] * Yt[N] / y[N];
    v[j] = v[j] * ca;
  }
}

void VincolaLamellaFermo(const Motore& mot, Stato& st, std::array<float, 4>& q, std::array<float, 4>& v,
                         std::span<float> y, std::span<float> x, int16_t& kPrecedente, int16_t k, float alpha) {
  const int N = static_cast<int>(y.size()) - 1;
  const float ds = mot.LunghezzaSegmento;
  float ta, ca;
  TrigonometriaContatto(-1, alpha, ta, ca);
  float* const Xt = st.AscisseTangenti.data();
  const float o = y[N];
  Xt[k] = 0.0f;
  if (ProiettaSegmenti(mot, y.data(), k + 1, N, ds, true)) {
    // The running sums stay in registers (the arrays could overlap as far as the compiler knows).
    float xt = 0.0f, xp = x[k], yp = y[k];
    for (int i = k + 1; i <= N; ++i) {
      const float yi = y[i], xtn = xt + Proiezioni[i];
      xp = xp + ((xtn - xt) - (yi - yp) * ta) * ca;
      Xt[i] = xtn;
      x[i] = xp;
      xt = xtn;
      yp = yi;
    }
  } else {
    for (int i = k + 1; i <= N; ++i) {
      const float s = Segmento(mot, i, N, ds);
      LimitaSalita(y, i, N, s, o, q);
      Xt[i] = Xt[i - 1] + Proiezione(s, y[i] - y[i - 1]);
      x[i] = x[i - 1] + ((Xt[i] - Xt[i - 1]) - (y[i] - y[i - 1]) * ta) * ca;
    }
  }
  y[k] = mot.QuoteStop[k];
  const float xk = x[k], qk = mot.QuoteStop[k];
  int i = k + 1;
  for (; i <= N - 3; i += 4) Scrivi(&y[i], Carica(&y[i]) / ca + qk + (Carica(&x[i]) - xk) * ta);
  for (; i <= N; ++i) y[i] = y[i] / ca + qk + (x[i] - xk) * ta;
  for (i = kPrecedente; i <= k; ++i) {
    y[i] = mot.QuoteStop[i];
    x[i] = mot.AscisseStop[i];
  }
  kPrecedente = k;
  for (int j = 1; j <= 3; ++j) {
    if (o != 0.0f) q[j] = q[j] * y[N] / o;
    v[j] = v[j] / ca;
  }
}

namespace {
// omega h beyond which the explicit step no longer follows a mode (the sub-step's own bound).
constexpr float ModoLentoMassimo = 1.0f;
} // namespace

void CalcolaDinamicaLamella(const Motore& mot, Stato& st, std::array<float, 4>& q, std::array<float, 4>& v,
                            float& tempo, float& passo, float dP, double I, float lunghezzaLibera, int16_t& indiceStop,
                            int16_t& indiceSede, std::span<const float> xs, std::span<const float> hs,
                            std::span<float> y) {
  // The elapsed time and the sub-step live in registers while the sub-steps run: the
  // writes to the deflections could otherwise reach them, as far as the compiler knows.
  float t = tempo, h = passo;
  const float passoTempo = st.PassoTempo;
  const int N = static_cast<int>(y.size()) - 1;
  if (N > PuntiMassimi) throw ErroreSimulazione("reed petal with too many points");
  const int k = indiceStop > 0 ? indiceStop : indiceSede;
  const float Lf = lunghezzaLibera;
  float F[4], M[4], omega[4], Q[4], V[4];
  double qn[4], vn[4];
  const float rigidezza = static_cast<float>(std::sqrt(
      mot.ModuloElastico * I / (static_cast<double>(mot.DensitaLamella) * mot.SpessoreLamella * mot.LarghezzaLamella)));
  for (int j = 1; j <= 3; ++j) {
    const float beta = static_cast<float>(BetaL[j]) / Lf;
    M[j] = FattoreMassa[j] * mot.NumeroPetali * mot.LarghezzaLamella * Lf * mot.SpessoreLamella * mot.DensitaLamella;
    // Open petals are loaded over their whole width, a closed one over the port openings.
    F[j] = st.LamellaAperta != 0 ? (2.0f / beta) * mot.NumeroPetali * dP * mot.LarghezzaLamella
                                 : (2.0f / beta) * dP * mot.NumeroLuciLamelle * mot.LarghezzaLuceLamelle;
    omega[j] = beta * beta * rigidezza;
    Q[j] = q[j];
    V[j] = v[j];
    qn[j] = Q[j];
    vn[j] = V[j];
  }
  const double scala = CampioniForma / (XiMassimo * Lf);
  for (int i = k + 1; i <= N; ++i) Forme(i, xs[i], Lf, scala);
  // The point past the tip, which the deflections' last pair may reach, carries no shape.
  FormaModo1[N + 1] = FormaModo2[N + 1] = FormaModo3[N + 1] = 0.0;
  // The modal acceleration's coefficients hold for the whole reed step: F / M, 2 zeta omega
  // and omega^2, each formed as Accelerazione forms it, once instead of at each stage.
  double forza[4], smorza[4], rigida[4];
  for (int j = 1; j <= 3; ++j) {
    forza[j] = static_cast<double>(F[j]) / M[j];
    smorza[j] = 2.0 * Smorzamento[j] * omega[j];
    rigida[j] = static_cast<double>(omega[j]) * omega[j];
  }
  auto acc = [&](int j, double x, double vel) {
    const double xf = static_cast<float>(x), vf = static_cast<float>(vel);
    return forza[j] - smorza[j] * vf - rigida[j] * xf;
  };
  const float hMinimo = passoTempo / 5.0f / 1024.0f;
  if (dP != 0.0f) {
    // Runge-Kutta-Nystroem estimate on mode 1; a halved sub-step stays halved for the
    // rest of the reed step. Near a static balance of the petal k1, k2 and k3 all tend
    // to 0 together and the ratio stays near 1 however small h gets, so the sub-step is
    // never made smaller than PassoTempo / 5 / 1024 (else the reed step would never end).
    double rapporto = 0.0;
    while (h > hMinimo) {
      const double hh = static_cast<double>(h) * h / 2.0;
      const double k1 = acc(1, Q[1], V[1]) * hh;
      const double xp = Q[1] + (h / 2.0) * V[1] + k1 / 4.0;
      const double k2 = acc(1, xp, V[1] + k1 / h) * hh;
      const double k3 = acc(1, xp, V[1] + k2 / h) * hh;
      if (k1 != k2) rapporto = std::fabs((k2 - k3) / (k1 - k2));
      if (rapporto > 0.05) h = h / 2.0f;
      if (!(rapporto > 0.05)) break;
    }
  }
  // The estimate watches mode 1 only. When the petal lies on the stop plate far out its
  // free part is short and mode 3 becomes so stiff (omega_3 h of several units) that the
  // Kutta-Merson step diverges and the amplitudes run away to infinity: the sub-step is
  // also halved until omega_3 h is at most 1, with the same floor.
  while (omega[3] * h > 1.0f && h > hMinimo) h = h / 2.0f;
  // A free part so short (a petal on the stop plate almost to its tip) that a mode stays
  // stiffer than the floor can follow: the explicit step would run its amplitude away.
  // Such a mode is far quicker than the sub-step and follows its load at once: it takes
  // its static deflection under the pressure of the step.
  bool statico[4] = {false, false, false, false};
  bool qualcheStatico = false;
  for (int j = 1; j <= 3; ++j) qualcheStatico |= statico[j] = omega[j] * h > ModoLentoMassimo;
  const int nA = mot.SegmentiArco == 20 ? 20 : mot.SegmentiArco + mot.SegmentoParziale;
  const int nE = mot.SegmentiArco + mot.SegmentoParziale;
  const bool conStop = mot.ConStopLamelle;
  // The deflection of every free point under the new amplitudes, once per sub-step: the
  // stop test and the seat test read the same values (again after a clamp at the tip has
  // rescaled the amplitudes).
  auto deflessioniSottopasso = [&] {
    const double a1 = qn[1], a2 = qn[2], a3 = qn[3];
    for (int i = k + 1; i <= N; i += 2) {
      const Due d = CaricaDue(FormaModo1 + i) * a1 + CaricaDue(FormaModo2 + i) * a2 + CaricaDue(FormaModo3 + i) * a3;
      const DueSingoli singoli = __builtin_convertvector(d, DueSingoli);
      std::memcpy(Deflessioni + i, &singoli, sizeof singoli);
    }
  };
  auto deflessione = [&](int i) { return Deflessioni[i]; };
  bool evento = false;
  const CoefficientiModo<Due> modi12{{forza[1], forza[2]}, {smorza[1], smorza[2]}, {rigida[1], rigida[2]}};
  const CoefficientiModo<double> modo3{forza[3], smorza[3], rigida[3]};
  while (t < passoTempo && !evento) {
    Due q12, v12;
    PassoKuttaMerson(modi12, Due{Q[1], Q[2]}, Due{V[1], V[2]}, h, q12, v12);
    PassoKuttaMerson(modo3, static_cast<double>(Q[3]), static_cast<double>(V[3]), h, qn[3], vn[3]);
    qn[1] = q12[0];
    qn[2] = q12[1];
    vn[1] = v12[0];
    vn[2] = v12[1];
    if (qualcheStatico)
      for (int j = 1; j <= 3; ++j)
        if (statico[j]) {
          qn[j] = forza[j] / rigida[j];
          vn[j] = 0.0;
        }
    for (int j = 1; j <= 3; ++j) {
      Q[j] = static_cast<float>(qn[j]);
      V[j] = static_cast<float>(vn[j]);
    }
    t = t + h;
    deflessioniSottopasso();
    bool controlloStop = false;
    if (conStop && indiceSede == 0) {
      controlloStop = true;
      // Mostly no point reaches the stop: the deflections are copied four at a time, and
      // only when some point reaches it does the point-by-point test run (over the same
      // deflections, so it gives what it would have given alone).
      if (PrimaDiQuattro<false>(Deflessioni, hs.data(), k + 1, nA, y.data()))
        for (int i = k + 1; i <= nA; ++i) {
          y[i] = deflessione(i);
          if (y[i] >= hs[i]) {
            if (i < nE - 1) {
              evento = true;
              indiceStop = static_cast<int16_t>(i);
            }
            if (i == nE) {
              const double scala = hs[i] / y[i];
              for (int j = 1; j <= 3; ++j) {
                qn[j] *= scala;
                if (vn[j] > 0) vn[j] = 0;
              }
              deflessioniSottopasso();
            }
            y[i] = hs[i];
          }
        }
    }
    if (indiceStop == 0) {
      if (PrimaDiQuattro<true>(Deflessioni, nullptr, k + 1, N, y.data()))
        for (int i = k + 1; i <= N; ++i) {
          y[i] = deflessione(i);
          if (y[i] <= 0.0f) {
            y[i] = 0.0f;
            if (vn[1] <= 0 && !evento && i < N - 1) {
              evento = true;
              indiceSede = static_cast<int16_t>(i);
            }
          }
        }
    } else if (controlloStop && N > nA) {
      std::memcpy(&y[nA + 1], Deflessioni + nA + 1, sizeof(float) * static_cast<size_t>(N - nA));
    }
    if (indiceStop == 0 && y[N] <= 0.0f) {
      y[N] = 0.0f;
      evento = true;
      indiceSede = 0;
      for (int j = 1; j <= 3; ++j) qn[j] = vn[j] = 0.0;
    }
  }
  y[k] = 0.0f;
  for (int j = 1; j <= 3; ++j) {
    q[j] = static_cast<float>(qn[j]);
    v[j] = static_cast<float>(vn[j]);
  }
  tempo = t;
  passo = h;
}

void AvanzaLamelle(const Motore& mot, Stato& st, float monte, float valle, std::array<float, 4>& q,
                   std::array<float, 4>& v, int16_t& indiceStop, int16_t& indiceSede, float& area,
                   std::vector<float>& y, std::vector<float>& x, float lunghezza) {
  const int N = static_cast<int>(y.size()) - 1;
  const float ds = mot.LunghezzaSegmento;
  const double I = mot.MomentoInerziaLamella;
  const float dP = (monte - valle) * mot.PressioneRiferimento;
  std::vector<float>& Y = st.QuoteLavoro;
  std::copy(y.begin(), y.end(), Y.begin());
  std::vector<float>& xs = st.AscisseLibere;
  float h = st.PassoTempo / 5.0f;
  float t = 0.0f;
  int16_t kPrecedente = indiceStop;
  const bool conStop = mot.ConStopLamelle;
  int16_t nessunStop = 0;
  while (t < st.PassoTempo) {
    if (!(h > 0.0f)) throw ErroreSimulazione("reed step without a time step");
    int16_t& stop = conStop ? indiceStop : nessunStop;
    if (conStop && indiceStop > 0) {
      const float Lf = lunghezza - indiceStop * ds;
      AppoggiaLamellaFermo(mot, st, q, v, Y, x, xs, st.QuoteContatto, indiceStop, st.AngoloContattoStop);
      CalcolaDinamicaLamella(mot, st, q, v, t, h, dP, I, Lf, indiceStop, indiceSede, xs, st.QuoteContatto, Y);
      VincolaLamellaFermo(mot, st, q, v, Y, x, kPrecedente, indiceStop, st.AngoloContattoStop);
    } else if (indiceSede > 0) {
      const float Lf = lunghezza - indiceSede * ds;
      RiallineaLamella(mot, xs, Y, ds, indiceSede);
      CalcolaDinamicaLamella(mot, st, q, v, t, h, dP, I, Lf, stop, indiceSede, xs, mot.QuoteStop, Y);
      MantieniLunghezzaLamella(mot, x, Y, ds, q);
    } else {
      CalcolaDinamicaLamella(mot, st, q, v, t, h, dP, I, lunghezza, stop, indiceSede, x, mot.QuoteStop, Y);
      MantieniLunghezzaLamella(mot, x, Y, ds, q);
    }
  }
  if (indiceStop <= N) std::copy(Y.begin() + indiceStop, Y.begin() + N + 1, y.begin() + indiceStop);
  if (indiceStop > 0 && v[1] <= 0.0f) indiceStop -= 1;
  // The seat holds a petal only while it presses on it: once its free part lifts, the petal
  // peels off the seat as it leaves the stop plate, one point per time step. Held at the
  // point where it last touched, a petal whose tip turned back short of the seat opened the
  // rest of the cycle with about half its length free, too stiff to lift more than a quarter
  // of its travel; whether the tip touched within the step or just missed it decided the
  // charge of the next cycle, which dropped by half (lamelle125 at 7,000 rpm: one cycle in
  // three to six, never at half the cell or half the time step).
  if (indiceSede > 0 && v[1] > 0.0f) indiceSede -= 1;
  if (y[N] < 0.0f) {
    std::fill(y.begin(), y.end(), 0.0f);
    q.fill(0.0f);
    v.fill(0.0f);
  } else if (SottoSede(y.data(), N - 1)) {
    bool alzati = false;
    for (int i = 0; i <= N - 1; ++i)
      if (y[i] < 0.0f) {
        y[i] = 0.0f;
        alzati = true;
      }
    if (alzati) MantieniLunghezzaLamella(mot, x, y, ds, q);
  }
  static CosenoFisso cosenoCuspide;
  area = std::fabs(mot.NumeroLuciLamelle * y[N] * mot.LarghezzaLuceLamelle * cosenoCuspide(mot.SemiangoloCuspide));
  if (area > mot.LimiteAreaLamelle) area = mot.LimiteAreaLamelle;
}

} // namespace Prest
