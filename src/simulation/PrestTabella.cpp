#include "simulation/PrestTabella.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/BinaryIO.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/LoadSaveFile.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestStato.h"

namespace Prest {

namespace {
// 1 / (key(k+1) - key(k)) of the rows and columns, set with the keys: the lookup at every
// pipe end and step multiplies instead of dividing.
std::array<float, 46> InversiRighe{};
std::array<float, 22> InversiColonne{};
// Loads of the table so far: a column interpolated from an earlier table is stale.
int64_t GenerazioneTabella = 0;
} // namespace

void LeggiTabellaEstremi() { LeggiTabellaEstremi(LoadSaveFile::CartellaProgramma + "prest.ini"); }

void LeggiTabellaEstremi(const std::string& percorso) {
  // Only the table's own bytes are read: whatever follows them is not the table's.
  QByteArray dati;
  const auto letto = Platform::BinaryReader::Load(Platform::PathToQString(percorso), dati,
                                                  std::numeric_limits<qint64>::max(), DimensioneFileTabella);
  if (!letto) {
    // What stands at the name, where the system's words would not say it.
    using Failure = Platform::BinaryReader::Failure;
    const std::string cosa = letto.failure == Failure::Missing    ? std::string("File not found")
                             : letto.failure == Failure::NotAFile ? std::string("not a regular file (a folder, a pipe, a device)")
                             : letto.failure == Failure::LinkLoop ? std::string("its links go round in a loop")
                                                                  : Platform::ToLatin1(letto.error);
    throw ErroreTabellaEstremi("boundary table " + Platform::PathInText(percorso) + ": " + cosa);
  }
  if (dati.size() < DimensioneFileTabella)
    throw ErroreTabellaEstremi("boundary table " + Platform::PathInText(percorso) + " is short");
  // Decode into a scratch table first: a damaged file leaves the loaded table as it was.
  std::array<std::array<float, 46>, 22> tabella{};
  qsizetype pos = 0;
  for (int colonna = 1; colonna <= ColonneTabella; ++colonna) {
    for (int riga = 1; riga <= RigheTabella; ++riga) {
      char testo[LarghezzaCampo];
      for (int i = 0; i < LarghezzaCampo; ++i) {
        const int codice = static_cast<unsigned char>(dati[pos++]) - ScostamentoTabella;
        if (codice < 0 || codice > 255)
          throw ErroreTabellaEstremi("boundary table " + Platform::PathInText(percorso) + " holds an invalid character");
        testo[i] = static_cast<char>(codice);
      }
      const double v = Platform::Val(std::string_view(testo, LarghezzaCampo));
      // "1E99" reads, but no single-precision value holds it: the table is damaged.
      if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        throw ErroreTabellaEstremi("boundary table " + Platform::PathInText(percorso) + " holds a value out of range");
      tabella[colonna][riga] = static_cast<float>(v);
    }
  }
  // The row keys must rise, or the lookup would divide by zero.
  for (int r = 2; r <= RigheTabella; ++r)
    if (!(tabella[1][r] > tabella[1][r - 1]))
      throw ErroreTabellaEstremi("boundary table " + Platform::PathInText(percorso) + " has row keys out of order");
  TabellaEstremi = tabella;
  ChiaviRighe.fill(0.0f);
  for (int r = 1; r <= RigheTabella; ++r) ChiaviRighe[r] = TabellaEstremi[1][r];
  ChiaviColonne.fill(0.0f);
  ChiaviColonne[1] = 0.0f;
  for (int k = 2; k <= ColonneTabella; ++k) ChiaviColonne[k] = ChiaviColonne[k - 1] + 0.05f;
  for (int r = 1; r < RigheTabella; ++r) InversiRighe[r] = 1.0f / (ChiaviRighe[r + 1] - ChiaviRighe[r]);
  for (int k = 1; k < ColonneTabella; ++k) InversiColonne[k] = 1.0f / (ChiaviColonne[k + 1] - ChiaviColonne[k]);
  ++GenerazioneTabella;
}

namespace {
// (p / pref)^(1/7) of the latest two pressures: within a time step the cylinder's pressure
// serves the exhaust and transfer ports, the crankcase's the intake and the transfer duct's
// far end, so each root is taken once.
struct RadiceSettima {
  float p[2] = {-1.0f, -1.0f}, pRif[2] = {0.0f, 0.0f}, P[2] = {0.0f, 0.0f};
  int prossimo = 0;
  float operator()(float pressione, float pressioneRiferimento) {
    // At an end open to the atmosphere P is exactly 1.
    if (pressione == pressioneRiferimento) return 1.0f;
    for (int i = 0; i < 2; ++i)
      if (p[i] == pressione && pRif[i] == pressioneRiferimento) return P[i];
    const float v = std::exp(std::log(pressione / pressioneRiferimento) * (1.0f / 7.0f));
    p[prossimo] = pressione;
    pRif[prossimo] = pressioneRiferimento;
    P[prossimo] = v;
    prossimo ^= 1;
    return v;
  }
};
RadiceSettima Radice;

// Near equal pressures the flow through an opening goes as the square root of R - 1, which
// a chord between rows 0.02 apart cannot follow: at a port's first and last steps the
// lookup gave a half to a sixth of the flow, and a rotary valve's backflow over the cycle
// 4 % too little. A wide opening (a port open wide, the pipes' far ends) passes a flow nearly
// linear in R - 1, but its reflected value lies so close to the outside's that the chord's
// small error in it is a large one in the flow: 8 % too little at an area ratio of 0.7 and R
// 0.999, 5 % at the cap of 0.95. So within 0.06 of R = 1, at every area ratio, the pipe end
// is solved from the table's own subsonic equations (the choked branches lie far from R = 1):
// two Newton steps from their solution for R near 1, which is exact to first order in R - 1.
constexpr float LimiteRRaffinato = 0.06f;

// std::fmax(x, 1e-18), NaN included, without the library call: the call made every live
// double of the Newton steps go through memory.
inline double AlmenoMinimo(double x) { return x > 1e-18 ? x : 1e-18; }

double EstremoVicinoAUno(double R, double phi) {
  if (R > 1.0) {
    // Outflow: A^5 U = phi sqrt(5 (A^2 - 1) + U^2), U = 5 (R - A), root in [1, R], where the
    // function falls through it. To first order in e = A - 1 and d = R - 1 it reads
    // (d - e)^2 = k e with k = 0.4 phi^2 / (1 - phi^2): the start. (From the table's value the
    // steps stopped short where A lies near 1, the root of a wide opening, whose function
    // turns sharply there: 1 to 2 % of the flow.)
    const double d = R - 1.0, k = 0.4 * phi * phi / AlmenoMinimo(1.0 - phi * phi);
    double lo = 1.0, hi = R;
    double A = 1.0 + 0.5 * ((2.0 * d + k) - std::sqrt(4.0 * d * k + k * k));
    if (!(A > lo && A < hi)) A = 0.5 * (lo + hi);
    for (int i = 0; i < 2; ++i) {
      const double U = 5.0 * (R - A);
      const double rg = std::sqrt(AlmenoMinimo(5.0 * (A * A - 1.0) + U * U));
      const double A4 = A * A * A * A;
      const double f = A4 * A * U - phi * rg;
      const double dF = 5.0 * A4 * U - 5.0 * A4 * A - phi * (5.0 * A - 5.0 * U) / rg;
      if (f > 0.0) lo = A;
      else hi = A;
      double nuovo = dF != 0.0 ? A - f / dF : 0.5 * (lo + hi);
      // At the root the step is nil and the point is a bound: keep it.
      if (!(nuovo >= lo && nuovo <= hi)) nuovo = 0.5 * (lo + hi);
      A = nuovo;
    }
    return A;
  }
  // Inflow: 5 (A - R) = phi t with t = sqrt(5 (1 - A^2)), the speed through the opening. In t
  // the equation 5 (sqrt(1 - t^2 / 5) - R) - phi t = 0 is smooth where A comes to 1 (in A its
  // slope is infinite there); it falls and is concave over [0, sqrt(5 (1 - R^2))], so the
  // steps reach the root from above and stay there. To first order in 1 - R,
  // t^2 / 2 + phi t = 5 (1 - R): the start.
  const double tmax = std::sqrt(AlmenoMinimo(5.0 * (1.0 - R * R)));
  double t = std::sqrt(phi * phi + 10.0 * (1.0 - R)) - phi;
  if (!(t > 0.0 && t < tmax)) t = tmax;
  for (int i = 0; i < 2; ++i) {
    const double a = std::sqrt(AlmenoMinimo(1.0 - 0.2 * t * t));
    const double g = 5.0 * (a - R) - phi * t;
    const double dg = -t / a - phi;
    double nuovo = t - g / dg;
    if (!(nuovo >= 0.0 && nuovo <= tmax)) nuovo = nuovo < 0.0 ? 0.0 : tmax;
    t = nuovo;
  }
  return std::sqrt(AlmenoMinimo(1.0 - 0.2 * t * t));
}
} // namespace

namespace {
// Column j of the lookup at area ratio phi (capped, finite) and its fraction t.
inline int ColonnaTabella(float phi, float& t) {
  // Truncation stands for the floor: a negative phi, whose truncation is one above its
  // floor, lands on column 1 either way.
  int j = static_cast<int>(phi / 0.05f) + 1;
  // Keep both interpolation partners inside the table (a ratio of 0.95 lands on the upper
  // partner with fraction 1).
  if (j < 1) j = 1;
  if (j > ColonneTabella - 1) j = ColonneTabella - 1;
  t = (phi - ChiaviColonne[j]) * InversiColonne[j];
  return j;
}

// The table interpolated between its columns at one area ratio, row by row: a pipe's far end
// keeps its ratio all run long (0.75, 0.9 or the cap), so its column is interpolated once,
// with the arithmetic of the lookup, and the lookup reads its two rows from it.
struct ColonnaFissa {
  uint32_t phi = 0x7fc00000u; // a NaN: no ratio yet
  int64_t generazione = -1;
  std::array<float, 46> v{};
};
std::array<ColonnaFissa, 4> ColonneFisse{};
int ProssimaColonna = 0;

const float* Colonna(float phi) {
  uint32_t bit;
  std::memcpy(&bit, &phi, sizeof bit);
  for (const ColonnaFissa& c : ColonneFisse)
    if (c.phi == bit && c.generazione == GenerazioneTabella) return c.v.data();
  ColonnaFissa& c = ColonneFisse[static_cast<size_t>(ProssimaColonna)];
  ProssimaColonna = (ProssimaColonna + 1) % static_cast<int>(ColonneFisse.size());
  float t;
  const int j = ColonnaTabella(phi, t);
  c.phi = bit;
  c.generazione = GenerazioneTabella;
  for (int r = 1; r <= RigheTabella; ++r)
    c.v[static_cast<size_t>(r)] = TabellaEstremi[j][r] + t * (TabellaEstremi[j + 1][r] - TabellaEstremi[j][r]);
  return c.v.data();
}

template <bool Fisso> inline void Estremo(const Motore& mot, float& riflessa, float& incidente, float& p, float& phi) {
  const float P = Radice(p, mot.PressioneRiferimento);
  if (phi > 0.95f) phi = 0.95f;
  float R = P == 1.0f ? incidente : incidente / P;
  if (R < 0.6f) R = 0.6f;
  // Beyond the last row the table has no data: the last row stands for every larger ratio.
  if (R > ChiaviRighe[RigheTabella]) R = ChiaviRighe[RigheTabella];
  // A state gone non-finite (a negative or infinite pressure, a damaged area) must not
  // reach the integer conversion of the table lookup.
  if (!std::isfinite(phi) || !std::isfinite(R) || !std::isfinite(P))
    throw ErroreNumerico("pipe end state is not finite");
  float V;
  if (phi > 0.0f && R != 1.0f && std::fabs(R - 1.0f) < LimiteRRaffinato) {
    V = static_cast<float>(EstremoVicinoAUno(R, phi));
  } else {
    // (R - 0.6 is never negative here: truncation is the floor; R at the last key lands on
    // the upper partner with fraction 1.)
    int k = static_cast<int>((R - 0.6f) / 0.02f) + 1;
    if (k < 1) k = 1;
    if (k > RigheTabella - 1) k = RigheTabella - 1;
    float vk, vk1;
    if constexpr (Fisso) {
      const float* const v = Colonna(phi);
      vk = v[k];
      vk1 = v[k + 1];
    } else {
      float t;
      const int j = ColonnaTabella(phi, t);
      vk = TabellaEstremi[j][k] + t * (TabellaEstremi[j + 1][k] - TabellaEstremi[j][k]);
      vk1 = TabellaEstremi[j][k + 1] + t * (TabellaEstremi[j + 1][k + 1] - TabellaEstremi[j][k + 1]);
    }
    const float u = (R - ChiaviRighe[k]) * InversiRighe[k];
    V = vk + u * (vk1 - vk);
  }
  riflessa = 2.0f * P * V - incidente;
}

} // namespace

void CalcolaEstremoCondotto(const Motore& mot, float& riflessa, float& incidente, float& p, float& phi) {
  Estremo<false>(mot, riflessa, incidente, p, phi);
}

void CalcolaEstremoFisso(const Motore& mot, float& riflessa, float& incidente, float& p, float& phi) {
  Estremo<true>(mot, riflessa, incidente, p, phi);
}

} // namespace Prest
