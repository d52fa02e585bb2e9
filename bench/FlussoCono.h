#pragma once
// Steady flow through a cone, meshed and stepped as a run meshes and steps its exhaust: the
// benchmark's cone table and the pipe tests share it.

#include "simulation/PrestStato.h"

namespace Banco {

// An engine whose exhaust is a straight pipe of `prima` mm and diameter d1, a cone d1 -> d2
// (m) over L mm and a straight pipe of `dopo` mm, at the reference cell `cella` (mm), and
// the gas of its exhaust at rest at 600 K, meshed as a run meshes it.
Prest::Motore ScaricoSolo(float d1, float d2, float L, float prima, float dopo, float cella);
void PreparaScaricoSolo(const Prest::Motore& mot, Prest::Stato& st);
// One time step of that exhaust's interior and its area steps at the margin
// MargineStabilita, a_ref 500 m/s (the ends are the caller's).
void PassoScaricoSolo(Prest::Stato& st);

struct EsitoCono {
  double uscita = 0;   // outlet/inlet mass flux
  double peggiore = 0; // largest |flux(i) / flux(1) - 1| over the nodes
  double ingresso = 0; // inlet flux, units of p_ref a_ref / (R T_ref) m2
  double mach = 0;     // the largest Mach number of a node
  int celle = 0, regioni = 0; // cells, runs of sub-stepped cells
};

// A cone of diameter d1 -> d2 (m) over L mm, with straight pipes of `prima` mm before and
// `dopo` mm after it, as the exhaust of an engine of that alone at the reference cell
// `cella` (mm), the gas driven from a plenum at the port end into the open air, some 120
// crossings of the pipe (after 60, a cone between straight pipes was still settling at the
// finer cells once the pipe ends near equal pressures were solved exactly). The plenum holds `plenum` times p_ref (0: 1.05 p_ref into a
// converging cone, 1.005 into a diverging one). The boundary table must be loaded. Throws
// Prest::ErroreSimulazione when the flow breaks down.
EsitoCono FlussoCono(float d1, float d2, float L, float prima, float dopo, float cella, float plenum = 0.0f);

// The plenum pressure, in times the outside's, above which a diffuser of outlet/inlet area
// ratio `rapportoAree` chokes: isentropic flow of ratio of specific heats `gamma` reaches
// sonic speed at the narrow inlet while the wide outlet meets the outside pressure at the
// subsonic Mach number whose A/A* is that ratio. A stronger drive puts a shock in the
// diffuser, which a homentropic method cannot carry. Infinite for a ratio of 1 or less: a
// straight or converging pipe chokes at its outlet, where the pipe end carries it.
double PlenumStrozzamento(double rapportoAree, double gamma = 1.4);

} // namespace Banco
