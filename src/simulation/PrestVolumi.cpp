#include "simulation/PrestVolumi.h"

#include <cmath>

#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"
#include "simulation/PrestStato.h"

namespace Prest {

namespace {
// cv(T) = 269.49 T^0.1667 J/(kg K).
constexpr float CoefficienteCv = 269.49f;
constexpr float EsponenteCv = 0.1667f;
} // namespace

float CalorSpecificoVolume(float T) { return CoefficienteCv * std::exp(EsponenteCv * std::log(T)); }

void CalcolaCilindroChiuso(const Motore& mot, Stato& st, float& p1, float& p2, float& T1, float& T2, float& V1,
                           float& V2, float& m, float& W) {
  if (st.AzzeraCombustione == 1) {
    st.RilascioPrecedente = 0;
    st.RilascioCalore = 0;
    st.CaricaFresca = 0;
    st.CaloreCiclo = 0;
    st.RilascioMassimo = 0;
  }
  const float theta = st.AngoloCiclo;
  const float n = theta <= 360.0f ? mot.EsponentePolitropico[0] : mot.EsponentePolitropico[1];
  const float D = mot.DurataCombustione;
  if (theta <= std::fmax(st.ChiusuraScarico, st.AngoloCilindroAperto) + 5.0f) {
    // The charge trapped when the exhaust port (or a transfer the exhaust's variable timing
    // left open after it) has closed sets this cycle's heat.
    st.CaricaFresca = st.RendimentoLavaggio * m;
    // The trapped mass also holds exhaust gas that a returning pressure wave pushed back
    // into the cylinder, which the scavenging efficiency would count as fresh: the charge
    // can hold no more fresh gas than the ports delivered since top dead centre.
    const float erogata = st.ErogazioneTravasi * mot.MassaRiferimento;
    // At a settled point the scavenging efficiency does not claim more than was delivered
    // (the bound held none of 8,444 settled points of 1,000 perturbed engines): it acts in
    // the first cycles of a point, and after a net backflow since TDC, when there is no
    // fresh delivery at all.
    if (st.CaricaFresca > erogata) st.CaricaFresca = erogata > 0.0f ? erogata : 0.0f;
    st.CaloreCiclo = static_cast<float>(mot.RendimentoCombustione * mot.PotereCalorifico * 1000.0 * st.CaricaFresca /
                                        mot.RapportoAriaBenzina);
    st.InizioCombustione = 360.0f - mot.AnticipoAccensione;
    st.FineCombustione = st.InizioCombustione + D;
    st.PrimoTerzoCombustione = st.InizioCombustione + D / 3.0f;
    st.SecondoTerzoCombustione = st.FineCombustione - D / 3.0f;
    // Triangle-and-tail rate law whose integral over D is Q.
    st.RilascioMassimo = 36.0f * st.CaloreCiclo / (14.0f * D);
    st.PendenzeRilascio[1] = 3.0f * st.RilascioMassimo / D;
    st.PendenzeRilascio[2] = 5.0f * st.RilascioMassimo / (2.0f * D);
    st.PendenzeRilascio[3] = st.RilascioMassimo / (2.0f * D);
  }
  bool rilascio = false;
  float dQ = 0.0f;
  if (theta > st.InizioCombustione && theta < st.FineCombustione) {
    if (theta <= st.PrimoTerzoCombustione) st.RilascioCalore = st.PendenzeRilascio[1] * (theta - st.InizioCombustione);
    else if (theta <= st.SecondoTerzoCombustione)
      st.RilascioCalore = st.RilascioMassimo / 6.0f + st.PendenzeRilascio[2] * (st.SecondoTerzoCombustione - theta);
    else st.RilascioCalore = st.PendenzeRilascio[3] * (st.FineCombustione - theta);
    dQ = (st.RilascioCalore + st.RilascioPrecedente) * st.PassoAngolo / 2.0f;
    rilascio = true;
  }
  p2 = p1 * std::exp(n * std::log(V1 / V2));
  if (rilascio) p2 += dQ * (mot.Gamma - 1.0f) / V2;
  T2 = p2 * V2 / (mot.CostanteGas * m);
  W = (p1 + p2) * (V2 - V1) / 2.0f;
  st.RilascioPrecedente = st.RilascioCalore;
  p1 = p2;
  T1 = T2;
  V1 = V2;
  st.AzzeraCombustione = 0;
}

void CalcolaVolumeAperto(const Motore& mot, const Stato& st, float& p1, float& p2, float& T1, float& T2, float& V1,
                         float& V2, float& m1, float& m2, float& mIn, float& mOut, float& hIn, float& hOut, float& W) {
  const float dmIn = mIn * st.PassoTempo;
  const float dmOut = mOut * st.PassoTempo;
  m2 = m1 + dmIn - dmOut;
  const float cv1 = CalorSpecificoVolume(T1);
  const float E = cv1 * m1 * T1 + hIn * dmIn - hOut * dmOut - p1 * (V2 - V1);
  // cv(T) T = 269.49 T^1.1667, so the temperature whose energy is E follows in closed
  // form; a fixed-point pass from cv(T1) left 1.3-1.4 % of the blowdown's energy behind.
  T2 = std::exp(std::log(E / (m2 * CoefficienteCv)) / (1.0f + EsponenteCv));
  p2 = mot.CostanteGas * m2 * T2 / V2;
  W = (p1 + p2) * (V2 - V1) / 2.0f;
  p1 = p2;
  T1 = T2;
  m1 = m2;
  V1 = V2;
}

} // namespace Prest
