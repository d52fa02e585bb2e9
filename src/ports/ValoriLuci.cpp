/*
 * Reduces a test's port records to the figures other code reads: configuration words, per-group
 * port counts, opening angles with swept heights, which records have area figures, and a
 * transfer's widest width. ParoleDaLuci condenses the records into small integer words, and
 * GruppiDaParole expands those words into counts per area group. FasatureDaLuci reads timings and
 * heights, with 0 for absent ports. Bridge splits come from Disegno::DivisaDaTraversino, so these
 * words agree with the outline and area code.
 */
#include "ports/ValoriLuci.h"

#include <algorithm>

#include "ports/SagomaLuce.h"

namespace LUCI {

namespace {
// Any non-zero flag counts as present.
bool Presente(const DatiLuce& l) { return l.Presente != 0; }
} // namespace

ParoleLuci ParoleDaLuci(const std::array<DatiLuce, NumeroTipiLuce>& luci) {
  ParoleLuci p;
  // The bridges as the area law and the developed view split the ports.
  p.ScaricoConTraversino = Disegno::DivisaDaTraversino(LuceScaricoPrincipale, luci[LuceScaricoPrincipale]) ? 1 : 0;
  p.ScarichiAusiliari = Presente(luci[LuceScaricoAusiliario]) ? 1 : 0;
  // The highest present transfer decides: a present third transfer gives 3 even when the second is
  // absent.
  p.ConfigTravasi = Presente(luci[LuceTravaso3]) ? 3 : Presente(luci[LuceTravaso2]) ? 2 : 1;
  // A bridged boost (2) outranks a plain present one (1).
  p.ConfigBoost = Disegno::DivisaDaTraversino(LuceBoost, luci[LuceBoost]) ? 2 : Presente(luci[LuceBoost]) ? 1 : 0;
  // A present extended intake gives 2 whatever the intake's own flag is.
  p.ConfigAspirazione = Presente(luci[LuceAspirazioneProlungata]) ? 2 : Presente(luci[LuceAspirazione]) ? 1 : 0;
  p.ConfigValvolaRotante = luci[LuceAspirazione].ValvolaRotante == -1 ? 1 : 0;
  return p;
}

std::array<int16_t, 9> GruppiDaParole(const ParoleLuci& parole) {
  std::array<int16_t, 9> n{};
  n[1] = 1;
  n[2] = parole.ScarichiAusiliari;
  n[3] = 1;
  // ConfigTravasi is the number of transfer pairs.
  n[4] = parole.ConfigTravasi >= 2 ? 1 : 0;
  n[5] = parole.ConfigTravasi >= 3 ? 1 : 0;
  n[6] = parole.ConfigBoost;
  n[7] = parole.ConfigAspirazione;
  // A rotary valve (1) replaces group 7's count; group 8 is 2 only with the extended intake.
  if (parole.ConfigValvolaRotante > 0) n[7] = parole.ConfigValvolaRotante;
  n[8] = parole.ConfigAspirazione == 2 ? 2 : 0;
  return n;
}

FasatureLuci FasatureDaLuci(const std::array<DatiLuce, NumeroTipiLuce>& luci) {
  FasatureLuci f;
  // `g` indexes AltezzaLuci by area group, and an absent port writes 0 to all three outputs.
  auto fasi = [&](int k, bool presente, float& fasatura, float& massima, int g) {
    const DatiLuce& l = luci[static_cast<size_t>(k)];
    fasatura = presente ? l.AngoloApertura : 0.0f;
    massima = presente ? l.AngoloMassimaApertura : 0.0f;
    f.AltezzaLuci[static_cast<size_t>(g)] = presente ? l.AltezzaSpazzata : 0.0f;
  };
  fasi(LuceScaricoPrincipale, true, f.FasaturaScarico, f.MassimaAperturaScarico, 1);
  // Here the auxiliary exhaust counts only with its flag exactly -1, not with any non-zero value
  // as Presente takes.
  fasi(LuceScaricoAusiliario, luci[LuceScaricoAusiliario].Presente == -1, f.FasaturaScaricoAusiliario,
       f.MassimaAperturaScaricoAusiliario, 2);
  fasi(LuceTravaso1, true, f.FasaturaTravaso1, f.MassimaAperturaTravaso1, 3);
  fasi(LuceTravaso2, Presente(luci[LuceTravaso2]), f.FasaturaTravasi[0], f.MassimaAperturaTravasi[0], 4);
  fasi(LuceTravaso3, Presente(luci[LuceTravaso3]), f.FasaturaTravasi[1], f.MassimaAperturaTravasi[1], 5);
  fasi(LuceBoost, Presente(luci[LuceBoost]), f.FasaturaBoost, f.MassimaAperturaBoost, 6);

  const DatiLuce& asp = luci[LuceAspirazione];
  const DatiLuce& prol = luci[LuceAspirazioneProlungata];
  const bool valvola = asp.ValvolaRotante == -1;
  f.AperturaValvolaRotante = valvola ? asp.AperturaValvolaRotante() : 0.0f;
  f.DurataValvolaRotante = valvola ? asp.DurataValvolaRotante() : 0.0f;
  f.MassimaAperturaAspirazione = Presente(asp) ? asp.AngoloMassimaApertura : 0.0f;
  // Group 7's swept height is the intake's, overwritten below by the extension's when that is
  // present.
  f.AltezzaLuci[7] = Presente(asp) ? asp.AltezzaSpazzata : 0.0f;
  f.FasaturaAspirazioneProlungata = Presente(prol) ? prol.AngoloApertura : 0.0f;
  if (Presente(prol)) f.AltezzaLuci[7] = prol.AltezzaSpazzata;
  // An intake opened only by its extension takes the extension's timing.
  f.FasaturaAspirazione = asp.AngoloApertura > 0.0f ? asp.AngoloApertura
                          : prol.AngoloApertura > 0.0f ? prol.AngoloApertura
                                                       : 0.0f;
  return f;
}

bool LuceCalcolata(const std::array<DatiLuce, NumeroTipiLuce>& luci, int k) {
  // An index outside the record array yields false rather than reading past it.
  if (k < 0 || k >= NumeroTipiLuce) return false;
  const DatiLuce& l = luci[static_cast<size_t>(k)];
  switch (k) {
  case LuceScaricoPrincipale:
  case LuceTravaso1:
    return true;
  case LuceScaricoAusiliario:
    return l.Presente == -1;
  case LuceAspirazione:
    return Presente(l) || l.ValvolaRotante == -1;
  default:
    return Presente(l);
  }
}

float LarghezzaMassimaTravaso(const DatiLuce& porta) {
  // For these shapes the wider of the two widths wins, so Larghezza 20 with Quote(1) 24 gives 24.
  switch (porta.Forma) {
  case FormaTrapezioRettangolo:
  case FormaTrapezioIsoscele:
  case FormaSmussata:
    return std::max(porta.Larghezza, porta.Quote(1));
  default:
    return porta.Larghezza;
  }
}

} // namespace LUCI
