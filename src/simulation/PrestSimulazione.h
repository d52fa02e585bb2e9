#pragma once
// The engine-cycle simulation of one test: set-up, the crank-angle time step, the run
// control over cycles and speeds, and the performance curves.
#include <cstdint>
#include <vector>

#include "project/DatiProva.h"
#include "project/ValoriRifiutati.h"
#include "simulation/FinestraSimulazione.h"
#include "simulation/PrestStato.h"

namespace Prest {

// Runs a calibration point (StatoSimulazione 0 or 1) or the speed sweep (2) of test
// Generale::ProvaCorrente. finestra may be null: a headless run. The run builds its
// engine from the test and steps a state of its own; the second form steps the caller's
// state object instead, which then shows what the run left (a benchmark reads it).
void EseguiSimulazione(FinestraSimulazione* finestra);
void EseguiSimulazione(FinestraSimulazione* finestra, Stato& st);
// Whether the run above may start for the current test as it stands: its speed range
// (for a sweep) and every value its pages take. When not, the message says why, the
// window given (none: headless) opens the speed-range page or closes, and false; the
// refusal counts as a run asked for, so that a calibration run whose page asked for it
// ends as after a sweep of its own.
bool CorsaAmmessa(FinestraSimulazione* finestra);
// True when the speed range of s is one the speed-range page accepts, or a single speed
// with a positive step (a one-point run).
bool IntervalloRegimiAccettabile(const DatiSimulazione& s);
// For test t whose intake is a rotary valve that opens no area (its area law is 0 at every
// step): the rotary-valve page's text naming what to mend (2 the width, 3 the height,
// 6 the outline); 0 when the valve opens, or the test has none. A run refuses such a test.
int ValvolaSenzaArea(int t);
// What a run of test t refuses, each value named with its page, given what the pages'
// checks refuse of its record: those values (the speed range, which a run asks for itself,
// apart) and a rotary valve that opens no area (unless its page refuses one of its values,
// the cause). Empty: the test can run.
std::vector<Generale::ValoreRifiutato> RifiutiSimulazione(int t, std::vector<Generale::ValoreRifiutato> pagine);

// The engine of a test: every input of a run, built from the test's record and the port
// area law measured for it (mm2 per group and quarter-degree step, LUCI::IndiceAreaLuci
// layout) alone; `slot` is the test slot the run writes its results to. Reads no working
// value of the test loaded last, so a test's curve never depends on what was loaded
// before it.
Motore CostruisciMotore(const DatiProva& prova, const std::vector<float>& areaLuci, int16_t slot);
// The engine of loaded test slot `prova`: its record and the law measured for it.
Motore CostruisciMotore(int prova);
// The port area law measured for loaded test slot t (Generale::AreaLuciAngolo).
std::vector<float> LeggeAreeProva(int t);
// Pieces of the engine's construction.
void CopiaDatiProva(const DatiProva& p, const std::vector<float>& areaLuci, Motore& mot);
void CalcolaGeometria(Motore& mot);
void CalcolaAreeRiferimento(Motore& mot);

// A fresh state of a run on engine mot at its first speed.
void IniziaStato(const Motore& mot, Stato& st);
void CalcolaTemperature(const Motore& mot, Stato& st);
void ImpostaRegime(const Motore& mot, Stato& st); // before every speed point
// The exhaust's mesh at the point's exhaust temperature (part of ImpostaRegime), into arrays
// sized for NodiScaricoMesh(mot) nodes: nodes, areas, cell constants, Courant ratios, node
// weights and the runs of sub-stepped cells.
void ImpostaMeshScarico(const Motore& mot, Stato& st);
int NodiScaricoMesh(const Motore& mot);
// The exhaust's area steps (Stato::GradiniScarico) joined after its interior step, before its ends.
void RisolviGradiniScarico(Stato& st);
void CalcolaFasaturaVariabile(const Motore& mot, Stato& st);
// Each pipe's gas content from its nodes, which the mass correction keeps from then on.
void MisuraContenuti(Stato& st);
// One time step; true when the stop rule ends the speed point.
bool AvanzaPasso(const Motore& mot, Stato& st, FinestraSimulazione* finestra);
// Stop rule at bottom dead centre for revolution counter C: the power settled
// (PotenzaAssestata) and the last cycle's gas balanced, or a two-cycle period, or the cycle
// limit (with CicliFissi set, that count alone).
bool RegolaArresto(const Motore& mot, Stato& st, int16_t C);
// The last cycle's intake mouth and exhaust outlet masses within 3 % of each other.
bool GasAssestato(const Motore& mot, const Stato& st);
// The means of the last GruppiAssestati groups of CicliGruppo cycles within 0.4 % of one
// another, and all those cycles within 2 % of their mean: the point has settled.
bool PotenzaAssestata(const Stato& st, int16_t C);
// The last CicliAssestati cycles' powers alternate between two levels, each level's cycles
// within the settled spread and the groups' means in agreement, and the period's two
// cycles' gas balances.
bool PeriodoDue(const Motore& mot, const Stato& st, int16_t C);
// The gas the crankcase and its two ducts hold (kg), as the ducts' counts have it.
float GasCarterCondotti(const Motore& mot, const Stato& st);
// The gas the engine holds (kg): the cylinder's, the crankcase's and each pipe's, its nodes'
// content at the pipe's reference density.
double GasMotore(const Motore& mot, const Stato& st);
// The first cycle slot of those whose mean is the power of a point that ends now (slot
// ContatoreCicli the last): the settle rule's cycles of a settled or periodic point (which it
// records in PuntoAssestato, PuntoPeriodico), the last CicliMediaInstabile of any other.
int PrimoCicloMedia(const Motore& mot, Stato& st);
// The most brake power (kW) that the charge of cycle slots primo..C can give (the gas that
// entered at the mouth over them, and all the gas but the exhaust's when they began): the
// heat of its fuel times the share of it the closed cylinder's expansion can turn into work.
float PotenzaCarica(const Motore& mot, const Stato& st, int primo, int C);
// End of a speed point's stepping: its whole-engine balance and the power its charge can give
// (st.BilancioPunto, st.PotenzaCaricaPunto).
void ChiudiPunto(const Motore& mot, Stato& st);
// End of a speed point: its power from the last cycles into st.PotenzaRegime.
void MediaUltimiCicli(const Motore& mot, Stato& st, FinestraSimulazione* finestra);
// Writes the performance curves of the engine's test from the speed points computed so
// far (1..ultimoPunto).
void ScriviCurve(const Motore& mot, const Stato& st, int ultimoPunto);

} // namespace Prest
