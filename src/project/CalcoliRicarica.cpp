/*
 * Reloads each completed data group of test d in the order crank, ports, reeds, intake,
 * combustion, exhaust, simulation, calling dopoGruppo after each group that ran; nothing runs for
 * an invalid test.
 */
#include "ports/AltezzeLuci.h"
#include "ports/AreeLuci.h"
#include "ports/LuciTabelle.h"
#include "project/Calcoli.h"
#include "project/Prove.h"

namespace Calcoli {

void RicaricaProva(int16_t d, const std::function<void()>& dopoGruppo) {
  if (!Generale::ProvaValida(d)) return;
  auto fatto = [&]() {
    if (dopoGruppo) dopoGruppo();
  };
  const DatiProva& p = Generale::Prove[static_cast<size_t>(d)];
  if (p.Manovellismo.Inserito == -1) {
    CaricaDatiManovellismo(d);
    AggiornaCinematica(d);
    fatto();
  }
  if (p.LuciInserite == -1) {
    CaricaFasatureLuci(d);
    CaricaDatiLuci(d);
    Grafici::CalcolaAltezzeLuci(d);
    LUCI::CalcolaAreeLuci(d);
    fatto();
  }
  // The reed group has no completion check: its loader and frequency run for every valid test,
  // followed by dopoGruppo.
  CaricaDatiLamelle(d);
  CalcolaFrequenzaLamelle(d);
  fatto();
  if (p.Alimentazione.Inserito == -1) {
    CaricaDatiAlimentazione(d);
    fatto();
  }
  if (p.Combustione.Inserito == -1) {
    CaricaDatiCombustione(d);
    fatto();
  }
  if (p.Scarico.Inserito == -1) {
    CaricaDatiScarico(d);
    fatto();
  }
  if (p.Simulazione.Inserito == -1) {
    CaricaDatiSimulazione(d);
    fatto();
  }
}

} // namespace Calcoli
