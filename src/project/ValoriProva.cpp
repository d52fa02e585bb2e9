#include "project/ValoriProva.h"

#include <algorithm>

#include "platform/Rounding.h"
#include "project/CalcoliCinematica.h"

namespace Calcoli {

float RapportoLarghezzaTravaso(float larghezzaCondotto, const DatiLuce& porta) {
  const float porto = LUCI::LarghezzaMassimaTravaso(porta);
  if (!(porto > 0.0f)) return 1.0f;
  return ArrotondaMilionesimi(static_cast<double>(larghezzaCondotto) / porto * 1e6);
}

float RapportoCompressioneCarterDa(float cilindrataMm3, float volumeCarter) {
  if (volumeCarter == 0.0f) return 0.0f;
  return ArrotondaMilionesimi((cilindrataMm3 / 1000.0 + volumeCarter) * 1e6 / volumeCarter);
}

float TotaleScarico(const DatiScarico& s) {
  const int n = std::clamp<int>(s.PartizioniDivergente, 0, 8), m = std::clamp<int>(s.PartizioniConvergente, 0, 4);
  float somma = s.LunghezzaIniziale + s.LunghezzaCentrale;
  for (size_t k = 1; k <= static_cast<size_t>(n); ++k) somma += s.LunghezzeDivergente[k];
  for (size_t k = 1; k <= static_cast<size_t>(m); ++k) somma += s.LunghezzeConvergente[k];
  return somma;
}

int16_t RegimeIntero(float regime) { return Platform::ToInt16Checked(regime).value_or(0); }

float CorrezioneTaratura(const DatiSimulazione& s) {
  // The offset lasts as long as the test holds the simulated calibration point its bench
  // value was compared with (declining the comparison clears it). Whatever their signs, the
  // two sides give the difference: an engine that absorbs power at the calibration speed is
  // corrected as much as one that gives it, and a bench figure of 0 is a figure.
  if (s.PotenzaSimulata == 0.0f && s.CoppiaSimulata == 0.0f) return 0.0f;
  // The run gives kW and N m; the bench values are held in CV and kgf m: both sides are
  // compared in the run's units.
  if (s.TaraturaSuPotenza == -1) return s.PotenzaBanco * 0.735499f - s.PotenzaSimulata;
  // a torque difference in N m turned into kW at the calibration speed
  return (s.CoppiaBanco * 9.80665f - s.CoppiaSimulata) / 9551.0f * s.RegimeTaratura;
}

} // namespace Calcoli
