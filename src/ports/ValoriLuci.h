#pragma once
// Values a test's port records give, computed from the records alone. The loaders copy
// them into the working variables of the test loaded last; the simulation's engine
// builder takes them straight from the test it simulates.
#include <array>
#include <cstdint>

#include "project/DatiProva.h"

namespace LUCI {

// The port configuration words of a record.
struct ParoleLuci {
  int16_t ScaricoConTraversino = 0;
  int16_t ScarichiAusiliari = 0;
  int16_t ConfigTravasi = 1;
  int16_t ConfigBoost = 0;
  int16_t ConfigAspirazione = 0;
  int16_t ConfigValvolaRotante = 0;
};
ParoleLuci ParoleDaLuci(const std::array<DatiLuce, NumeroTipiLuce>& luci);
// Ports per area group (1..7) and the extended intake on its own (8).
std::array<int16_t, 9> GruppiDaParole(const ParoleLuci& parole);

// Opening angles (degrees before BDC), maximum-opening spans and swept heights of a
// record's ports; an absent port reads 0.
struct FasatureLuci {
  float FasaturaScarico = 0, MassimaAperturaScarico = 0;
  float FasaturaScaricoAusiliario = 0, MassimaAperturaScaricoAusiliario = 0;
  float FasaturaTravaso1 = 0, MassimaAperturaTravaso1 = 0;
  std::array<float, 2> FasaturaTravasi{}, MassimaAperturaTravasi{};
  float FasaturaBoost = 0, MassimaAperturaBoost = 0;
  float AperturaValvolaRotante = 0, DurataValvolaRotante = 0;
  float MassimaAperturaAspirazione = 0;
  float FasaturaAspirazioneProlungata = 0;
  float FasaturaAspirazione = 0;
  std::array<float, 8> AltezzaLuci{}; // groups 1..7
};
FasatureLuci FasatureDaLuci(const std::array<DatiLuce, NumeroTipiLuce>& luci);

// Whether port record k (TipoLuce) has area figures of its own: the main exhaust and the
// main transfer always, the intake record also as the rotary valve, the others when
// present. A port without them shows none and counts in no total.
bool LuceCalcolata(const std::array<DatiLuce, NumeroTipiLuce>& luci, int k);

// Widest of the widths a transfer port's outline gives (mm): a plain outline its width,
// a trapezoid family also its second width; a free outline its record width.
float LarghezzaMassimaTravaso(const DatiLuce& porta);

} // namespace LUCI
