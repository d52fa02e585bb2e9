#include "simulation/PrestVolumi.h"

#include <cmath>

#include "ports/LuciTabelle.h"
#include "project/CalcoliPrest.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "simulation/PrestStato.h"

namespace Prest {

float CalorSpecificoVolume(float T) { return 269.49f * std::exp(0.1667f * std::log(T)); }

void CalcolaCilindroChiuso(float& p1, float& p2, float& T1, float& T2, float& V1, float& V2, float& m, float& W) {
  if (AzzeraCombustione == 1) {
    RilascioPrecedente = 0;
    RilascioCalore = 0;
    CaricaFresca = 0;
    CaloreCiclo = 0;
    RilascioMassimo = 0;
  }
  const float theta = AngoloCiclo;
  const float n = theta <= 360.0f ? EsponentePolitropico[0] : EsponentePolitropico[1];
  const float D = DurataCombustione;
  if (theta <= ChiusuraScarico + 5.0f) {
    // The charge trapped when the exhaust port has closed sets this cycle's heat.
    CaricaFresca = RendimentoLavaggio * m;
    // The trapped mass also holds exhaust gas that a returning pressure wave pushed back
    // into the cylinder, which the scavenging efficiency would count as fresh: the charge
    // can hold no more fresh gas than the ports delivered since top dead centre.
    const float erogata = ErogazioneTravasi * MassaRiferimento;
    // With the junctions conserving mass this still binds: over 300 perturbed engines the
    // trapped charge times the efficiency exceeded the delivery by up to 12%, and after a
    // net backflow since TDC there is no fresh delivery at all.
    if (CaricaFresca > erogata) CaricaFresca = erogata > 0.0f ? erogata : 0.0f;
    CaloreCiclo = static_cast<float>(Calcoli::RendimentoCombustione * Calcoli::PotereCalorifico * 1000.0 *
                                     CaricaFresca / Calcoli::RapportoAriaBenzina);
    InizioCombustione = 360.0f - AnticipoAccensione;
    FineCombustione = InizioCombustione + D;
    PrimoTerzoCombustione = InizioCombustione + D / 3.0f;
    SecondoTerzoCombustione = FineCombustione - D / 3.0f;
    // Triangle-and-tail rate law whose integral over D is Q.
    RilascioMassimo = 36.0f * CaloreCiclo / (14.0f * D);
    PendenzeRilascio[1] = 3.0f * RilascioMassimo / D;
    PendenzeRilascio[2] = 5.0f * RilascioMassimo / (2.0f * D);
    PendenzeRilascio[3] = RilascioMassimo / (2.0f * D);
  }
  bool rilascio = false;
  float dQ = 0.0f;
  if (theta > InizioCombustione && theta < FineCombustione) {
    if (theta <= PrimoTerzoCombustione) RilascioCalore = PendenzeRilascio[1] * (theta - InizioCombustione);
    else if (theta <= SecondoTerzoCombustione)
      RilascioCalore = RilascioMassimo / 6.0f + PendenzeRilascio[2] * (SecondoTerzoCombustione - theta);
    else RilascioCalore = PendenzeRilascio[3] * (FineCombustione - theta);
    dQ = (RilascioCalore + RilascioPrecedente) * PassoAngolo / 2.0f;
    rilascio = true;
  }
  p2 = p1 * std::exp(n * std::log(V1 / V2));
  if (rilascio) p2 += dQ * (Gamma - 1.0f) / V2;
  T2 = p2 * V2 / (CostanteGas * m);
  W = (p1 + p2) * (V2 - V1) / 2.0f;
  RilascioPrecedente = RilascioCalore;
  p1 = p2;
  T1 = T2;
  V1 = V2;
  AzzeraCombustione = 0;
}

void CalcolaVolumeAperto(float& p1, float& p2, float& T1, float& T2, float& V1, float& V2, float& m1, float& m2,
                         float& mIn, float& mOut, float& hIn, float& hOut, float& W) {
  const float dmIn = mIn * PassoTempo;
  const float dmOut = mOut * PassoTempo;
  m2 = m1 + dmIn - dmOut;
  const float cv1 = CalorSpecificoVolume(T1);
  const float E = cv1 * m1 * T1 + hIn * dmIn - hOut * dmOut - p1 * (V2 - V1);
  const float Tstima = E / (m2 * cv1);
  T2 = E / (m2 * CalorSpecificoVolume(Tstima));
  p2 = CostanteGas * m2 * T2 / V2;
  W = (p1 + p2) * (V2 - V1) / 2.0f;
  p1 = p2;
  T1 = T2;
  m1 = m2;
  V1 = V2;
}

} // namespace Prest
