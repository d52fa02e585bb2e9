#pragma once
// The regression set of the simulation: the three reference engines and the robustness
// engines, each swept headless, with every speed point's results kept bit for bit.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "project/DatiProva.h"
#include "simulation/PrestStato.h"

namespace Banco {

// Engine j of the set into p: 0..2 the reference engines, 3.. the robustness engines
// (engine 3 + k is the k-th of PerturbaMotore's draws).
void MotoreRegressione(int j, DatiProva& p);

// One run's results as the graphs read them: per point the speed (rpm), the power (kW),
// the power in the curve's unit (CV) and the torque; and the run's validity flag.
struct CurvaRegressione {
  int16_t valido = 0;
  std::vector<std::array<float, 4>> punti;
  bool operator==(const CurvaRegressione& o) const;
};

// The requests of the program's sweep: stepping over speeds, shown, not interrupted, not
// single-stepped, without a calibration offset.
void RichiesteSweep();
// One headless sweep of test Generale::ProvaCorrente as loaded (LUCI::RicaricaProve done),
// as the program's sweep runs it; st holds what the run left.
void SimulaSenzaFinestra(Prest::Stato& st);
// Sweeps test slot 1 as loaded, headless, and returns its curve.
CurvaRegressione SimulaCurva();

// Text form, one line per point: engine, point, then each value's bit pattern in hex.
void ScriviCurva(std::ostream& out, int j, const CurvaRegressione& c);
// Reads every curve of a file written by ScriviCurva; false on a malformed line.
bool LeggiCurve(std::istream& in, std::vector<CurvaRegressione>& curve);

} // namespace Banco
