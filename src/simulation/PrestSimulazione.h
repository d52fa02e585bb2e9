#pragma once
// The engine-cycle simulation of one test: set-up, the crank-angle time step, the run
// control over cycles and speeds, and the performance curves.
#include <cstdint>

#include "project/DatiProva.h"
#include "simulation/FinestraSimulazione.h"

namespace Prest {

// Runs a calibration point (StatoSimulazione 0 or 1) or the speed sweep (2) of test
// Generale::ProvaCorrente. finestra may be null: a headless run.
void EseguiSimulazione(FinestraSimulazione* finestra);
// True when the speed range of s is one the speed-range page accepts, or a single speed
// with a positive step (a one-point run).
bool IntervalloRegimiAccettabile(const DatiSimulazione& s);

// Pieces of the run, callable on their own from a test or the benchmark.
void ImpostaSimulazione(FinestraSimulazione* finestra); // once per run
void CopiaDatiProva();
void CalcolaGeometria();
void CalcolaAreeRiferimento(FinestraSimulazione* finestra);
void CalcolaTemperature();
void ImpostaRegime(); // before every speed point
void CalcolaFasaturaVariabile();
// One time step; true when the stop rule ends the speed point.
bool AvanzaPasso(FinestraSimulazione* finestra);
// Stop rule at bottom dead centre for revolution counter C.
bool RegolaArresto(int16_t C);
void MediaUltimiCicli(FinestraSimulazione* finestra);
// Writes the performance curves from the speed points computed so far (1..ultimoPunto).
void ScriviCurve(int ultimoPunto);

// Counters of the last run, for progress reports.
inline int64_t PassiEseguiti = 0;

} // namespace Prest
