/*
 * Routes group reloads to their loaders and keeps the port figures in step with the test record.
 * RicalcolaLuci stores a fingerprint of the record it computed from, and AggiornaLuci skips a
 * recalculation while that fingerprint still matches.
 */
#include "project/Caricatori.h"

#include <array>
#include <string>

#include "ports/AltezzeLuci.h"
#include "ports/AreeLuci.h"
#include "ports/AreeSagoma.h"
#include "ports/LuciTabelle.h"
#include "project/Calcoli.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace LoadSaveFile {

void RicaricaGruppo(GruppoRicarica g, int16_t t) {
  switch (g) {
  case GruppoRicarica::Manovellismo:
    Calcoli::CaricaDatiManovellismo(t);
    Calcoli::AggiornaCinematica(t);
    break;
  // Ports go through RicalcolaLuci so the fingerprint AggiornaLuci compares is refreshed as well.
  case GruppoRicarica::Luci:
    Calcoli::RicalcolaLuci(t);
    break;
  case GruppoRicarica::Lamelle:
    Calcoli::CaricaDatiLamelle(t);
    Calcoli::CalcolaFrequenzaLamelle(t);
    break;
  case GruppoRicarica::Alimentazione:
    Calcoli::CaricaDatiAlimentazione(t);
    break;
  case GruppoRicarica::Combustione:
    Calcoli::CaricaDatiCombustione(t);
    break;
  case GruppoRicarica::Scarico:
    Calcoli::CaricaDatiScarico(t);
    break;
  case GruppoRicarica::Simulazione:
    Calcoli::CaricaDatiSimulazione(t);
    break;
  }
}

} // namespace LoadSaveFile

namespace Calcoli {

void RicalcolaLuci(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  if (Generale::Prove[static_cast<size_t>(t)].Manovellismo.Inserito == -1) {
    CaricaDatiManovellismo(t);
    AggiornaCinematica(t);
  }
  CaricaFasatureLuci(t);
  CaricaDatiLuci(t);
  Grafici::CalcolaAltezzeLuci(t);
  CalcolaAreeLuci(t);
  // Saved per slot once every port step has run; a later AggiornaLuci with an equal fingerprint
  // does nothing.
  Generale::ImprontaCalcoloLuci[static_cast<size_t>(t)] =
      LoadSaveFile::ImprontaProva(Generale::Prove[static_cast<size_t>(t)]).toStdString();
}

void CalcolaAreeLuci(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  // Marks ports whose window height is 0 before the calculation, which may write the swept height
  // into it.
  std::array<bool, NumeroTipiLuce> senza{};
  for (size_t k = 0; k < luci.size(); ++k) senza[k] = luci[k].AltezzaEffettiva == 0.0f;
  LUCI::CalcolaAreeLuci(t);
  // A marked port keeps that window only when its swept height is above 0; a negative or NaN swept
  // height sets it back to 0.
  for (size_t k = 0; k < luci.size(); ++k)
    if (senza[k] && !(luci[k].AltezzaSpazzata > 0.0f)) luci[k].AltezzaEffettiva = 0.0f;
}

void AggiornaLuci(int16_t t) {
  if (!Generale::ProvaValida(t)) return;
  const DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  if (p.LuciInserite != -1) return;
  if (LoadSaveFile::ImprontaProva(p).toStdString() == Generale::ImprontaCalcoloLuci[static_cast<size_t>(t)]) return;
  // Held for the duration of the call so the raster areas are measured without showing the window.
  LUCI::SagomaSenzaFinestra nascosta;
  RicalcolaLuci(t);
}

void CaricaProvaAzzerata(int16_t t) {
  CaricaDatiManovellismo(t);
  CaricaFasatureLuci(t);
  CaricaDatiLamelle(t);
  CaricaDatiAlimentazione(t);
  CaricaDatiCombustione(t);
  CaricaDatiScarico(t);
  CaricaDatiSimulazione(t);
}


void SegnaAspirazioneNonLamellare(int16_t t) {
  if (t >= 1 && t <= 6) AspirazioneLamellare[static_cast<size_t>(t)] = std::string(1, 'N');
}

} // namespace Calcoli
