/*
 * Turns crank-position port areas into effective area ratios and pipe-end states into velocity,
 * enthalpy, density and mass flow. CalcolaAreaLuci reads the quarter-degree port tables through
 * PassoTabella, which throws outside 0..1440. The flow functions share one rule: A = (r1 + r2) / 2
 * is the sound-speed ratio, density goes as A^5 and velocity as (r1 - r2) / (gamma - 1).
 */
#include "simulation/PrestFlussi.h"

#include <cmath>

#include "platform/Rounding.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestStato.h"

namespace Prest {

namespace {
// a^5 with three multiplications instead of a pow call.
float Potenza5(float a) {
  const float a2 = a * a;
  return a2 * a2 * a;
}
} // namespace

// Fixed powers by their cheaper exact forms: T^0.125 is three square roots.
float GammaGas(float T) { return 1.7847f * std::exp(-0.0417f * std::log(T)); }
float CalorSpecificoPressione(float T) { return 481.17f * std::sqrt(std::sqrt(std::sqrt(T))); }

float CosenoFisso::operator()(float gradi) {
  // The conversion factor is compared as well, so a change of GradoRadiantiCalcolo also refreshes
  // the cached cosine.
  if (gradi != gradi_ || GradoRadiantiCalcolo != fattore_) {
    gradi_ = gradi;
    fattore_ = GradoRadiantiCalcolo;
    valore_ = static_cast<float>(std::cos(gradi * GradoRadiantiCalcolo));
  }
  return valore_;
}

void CalcolaAreaLuci(const Motore& mot, const Stato& st, const std::vector<float>& aree, std::string_view tipo,
                     float Aref, float& phi, float Cd) {
  const int i = PassoTabella(st.IndiceAngolo);
  float a = 0.0f;
  if (tipo == "SCAR") {
    // Exhaust area counts from the exhaust-opening step, AperturaScarico degrees times 4: the
    // table value there is taken off the current one.
    const int iEO = PassoTabella(4.0f * st.AperturaScarico);
    static CosenoFisso coseno;
    const float c = coseno(mot.AngoloCondottoScarico);
    // Dividing by 1e6 puts the table areas in the m2 of Aref.
    a = std::fabs(aree[LUCI::IndiceAreaLuci(1, i)] - aree[LUCI::IndiceAreaLuci(1, iEO)]) / 1e6f * c;
    if (mot.NumeroLuciGruppo[2] > 0)
      a += std::fabs(aree[LUCI::IndiceAreaLuci(2, i)] - aree[LUCI::IndiceAreaLuci(2, iEO)]) / 1e6f * c;
  } else if (tipo == "TRAV") {
    static CosenoFisso coseno[4];
    a = std::fabs(aree[LUCI::IndiceAreaLuci(3, i)]) / 1e6f * coseno[0](mot.AngoloTravaso1) *
        mot.RapportoLarghezzaTravaso1;
    if (mot.NumeroLuciGruppo[4] > 0)
      a += std::fabs(aree[LUCI::IndiceAreaLuci(4, i)]) / 1e6f * coseno[1](mot.AngoloTravaso2) *
           mot.RapportoLarghezzaTravaso2;
    if (mot.NumeroLuciGruppo[5] > 0)
      a += std::fabs(aree[LUCI::IndiceAreaLuci(5, i)]) / 1e6f * coseno[2](mot.AngoloTravaso3) *
           mot.RapportoLarghezzaTravaso3;
    if (mot.NumeroLuciGruppo[6] > 0)
      a += std::fabs(aree[LUCI::IndiceAreaLuci(6, i)]) / 1e6f * coseno[3](mot.AngoloBoost);
  } else if (tipo == "ASP") {
    if (mot.NumeroLuciGruppo[7] > 0) {
      float area;
      if (mot.ConfigValvolaRotante == 1) {
        // The area law was computed for the valve timing of the port page; shift it to
        // the timing of the simulated test.
        float e = st.IndiceAngolo + 4.0f * (mot.AnticipoValvolaRotante - mot.AperturaValvolaRotante);
        if (e < 0.0f) e += 1440.0f;
        if (e > 1440.0f) e -= 1440.0f;
        area = aree[LUCI::IndiceAreaLuci(7, PassoTabella(e))];
      } else {
        area = aree[LUCI::IndiceAreaLuci(7, i)];
      }
      static CosenoFisso coseno;
      a = std::fabs(area) / 1e6f * coseno(mot.AngoloCondottoAspirazione);
    }
  } else {
    // An unknown kind returns before Cd is applied.
    phi = 0.0f;
    return;
  }
  phi = a * Cd / Aref;
}

float PortataNodo(const Motore& mot, float lambda, float beta, float area, float Tcondotto, float velSuono) {
  const float A = 0.5f * (lambda + beta);
  const float A2 = A * A;
  // Homentropic density at gamma 1.4: the reference density times A^5.
  const float rho = mot.PressioneRiferimento * (A2 * A2 * A) / (mot.CostanteGas * Tcondotto);
  // Velocity is (lambda - beta) a / (gamma - 1), with 1 / 0.4 = 2.5. For lambda 1.1 and beta 0.9,
  // A = 1 and u = 0.5 velSuono.
  return rho * (lambda - beta) * 2.5f * velSuono * area;
}

void CalcolaFlussoLuce(const Motore& mot, float r1, float r2, float area, float T, float& h, float& u, float& portata,
                       float& rho, float Cd) {
  const float gT = GammaGas(T);
  const float A = (r1 + r2) / 2.0f;
  // T is the local temperature, so the reference temperature is T / A^2, and aRif follows from it.
  const float Trif = T / (A * A);
  const float aRif = std::sqrt(mot.CostanteGas * gT * Trif);
  u = (r1 - r2) * aRif / (gT - 1.0f);
  h = CalorSpecificoPressione(T) * T;
  rho = mot.PressioneRiferimento * Potenza5(A) / (mot.CostanteGas * Trif);
  portata = u * Cd * area * rho;
}

void CalcolaFlussoAspirazione(const Motore& mot, float r1, float r2, float area, float T, float& h, float& u,
                              float& portata, float& rho, float Cd) {
  const float gT = GammaGas(T);
  // T is already the duct's reference temperature, so the local enthalpy carries A^2 T.
  const float a = std::sqrt(mot.CostanteGas * gT * T);
  const float A = (r1 + r2) / 2.0f;
  u = (r1 - r2) * a / (gT - 1.0f);
  h = CalorSpecificoPressione(T) * A * A * T;
  rho = mot.PressioneRiferimento * Potenza5(A) / (mot.CostanteGas * T);
  portata = u * Cd * area * rho;
}

} // namespace Prest
