#include "simulation/PrestStato.h"

#include "project/CalcoliPrest.h"
#include "simulation/FinestraSimulazione.h"

namespace Prest {

void AzzeraImpostazioni() {
  StatoSimulazione = 0;
  SimulazioneNascosta = 0;
  Interrompi = 0;
  PassoSingolo = 0;
  PannelloLamelleAttivo = 0;
  CellaImpostata = 30.0f;
  MargineStabilita = 0.9f;
  CicliFissi = 0;
  DiagrammaSinistra = DiagrammaAlto = DiagrammaBasso = DiagrammaDestra = 0;
  DiagrammaDimensioni = {};
  PixelPerGrado = 0;
  ScalaPressione = 2;
  BaseScarico = BaseAspirazione = 0;
  DurataCombustione = 0.0f;
  CorrezionePotenza = 0.0f;
  FrequenzaLamella = 0.0f;
}

void FinestraSimulazione::Collega(const Motore* motore, const Stato* stato) {
  // What the window marks stays with it when the run ends.
  fasatura_ = Fasatura();
  motore_ = motore;
  stato_ = stato;
}

FasaturaMostrata FinestraSimulazione::Fasatura() const {
  if (!motore_ || !stato_) return fasatura_;
  return {stato_->AperturaScarico, stato_->ChiusuraScarico, motore_->AperturaAspirazione, motore_->ChiusuraAspirazione};
}

} // namespace Prest
