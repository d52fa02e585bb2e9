#include "simulation/PrestLuci.h"

#include <cmath>

#include "platform/Rounding.h"
#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestFlussi.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

namespace Prest {

namespace {

int GradoTabella(float gradi) {
  if (!(gradi >= -0.5f && gradi <= 360.5f)) throw ErroreSimulazione("crank degree outside the reed-area table");
  return static_cast<int>(ArrotondaPari(gradi));
}

// The reed area of this degree is the one the reed step of the previous time step left.
void RiportaAreaLamelle(Stato& st) {
  const float theta = st.IndiceAngolo;
  const float precedente =
      theta - 4.0f * st.PassoAngolo < 0.0f ? theta / 4.0f + 360.0f - st.PassoAngolo : theta / 4.0f - st.PassoAngolo;
  st.TabellaAreaLamelle[GradoCorrente(st)] = st.TabellaAreaLamelle[GradoTabella(precedente)];
}

bool PortaAspirazioneAperta(const Motore& mot, Stato& st) {
  const float a = 4.0f * mot.AperturaAspirazione;
  return st.IndiceAngolo <= a || st.IndiceAngolo >= 1440.0f - a;
}

bool AspirazioneProlungataAperta(const Motore& mot, Stato& st) {
  const float b = 4.0f * mot.AngoloInizioAspirazioneProlungata;
  return b <= st.IndiceAngolo && st.IndiceAngolo <= 1440.0f - b;
}

// An intake duct whose port end is not its first node's area (DividiAspirazione): the port's
// area ratio to that end, at most 0.95 of it, referred to the first node, whose area is the
// end's over RapportoIngressoAspirazione (the boundary takes at most 0.95 of the node).
void RestringiIngressoAspirazione(Stato& st) {
  if (st.RapportoIngressoAspirazione != 1.0f)
    st.RapportoAreaAspirazione = std::fmin(st.RapportoAreaAspirazione, 0.95f) * st.RapportoIngressoAspirazione;
}

} // namespace

int GradoCorrente(Stato& st) { return GradoTabella(st.IndiceAngolo / 4.0f); }

void ScaricoChiuso(Stato& st) {
  st.RapportoAreaScarico = 0;
  st.PortataScarico = 0;
  st.ScaricoApertoPasso = false;
  st.LambdaScarico[1] = st.BetaScarico[1];
}

void TravasoChiuso(Stato& st) {
  st.RapportoAreaTravaso = 0;
  st.PortataTravaso = 0;
  st.TravasoApertoPasso = false;
  st.LambdaTravaso[1] = st.BetaTravaso[1];
}

void AspirazioneChiusa(Stato& st) {
  st.RapportoAreaAspirazione = 0;
  st.PortataAspirazione = 0;
  st.PortataLamelleCilindro = 0;
  st.AspirazioneApertaPasso = 0;
  st.LambdaAspirazione[1] = st.BetaAspirazione[1];
}

// Every opening's flow factor (the discharge of the flow through it) enters once, in the
// effective area ratio that the pipe end's boundary sees, together with the area factor of
// the port. The mass that then crosses the junction is the flow the pipe end carries
// (FlussiLuci), the same on both sides: a second factor on the volume's side would take
// from the volume gas that never enters the pipe, or give it gas the pipe never lost.

void ScaricoAperto(const Motore& mot, Stato& st) {
  CalcolaAreaLuci(mot, st, mot.AreaLuci, "SCAR", mot.AreaIngressoScarico, st.RapportoAreaScarico, 0.8f * 0.75f);
  // A header that starts with an area step (ImpostaMeshScarico): the gas passes the port and
  // the header's inlet, at most as much as an opening of 0.95 of that inlet, into the pipe's
  // first node, wider by RapportoIngressoScarico.
  if (st.RapportoIngressoScarico != 1.0f)
    st.RapportoAreaScarico = std::fmin(st.RapportoAreaScarico, 0.95f) * st.RapportoIngressoScarico;
  CalcolaEstremoCondotto(mot, st.LambdaScarico[1], st.BetaScarico[1], st.PressioneCilindro, st.RapportoAreaScarico);
  st.ScaricoApertoPasso = true;
}

void TravasoAperto(const Motore& mot, Stato& st) {
  CalcolaAreaLuci(mot, st, mot.AreaLuci, "TRAV", mot.AreaCondottoTravaso, st.RapportoAreaTravaso, 0.8f * 0.75f);
  CalcolaEstremoCondotto(mot, st.LambdaTravaso[1], st.BetaTravaso[1], st.PressioneCilindro, st.RapportoAreaTravaso);
  st.TravasoApertoPasso = true;
}

void AspirazioneAperta(const Motore& mot, Stato& st) {
  const float r = st.PressioneCarter / mot.PressioneRiferimento;
  const bool ingresso = st.RapportoPressioneAspirazione > r;
  CalcolaAreaLuci(mot, st, mot.AreaLuci, "ASP", mot.AreaRiferimentoAspirazione, st.RapportoAreaAspirazione,
                  ingresso ? 0.9f * 0.9f : 0.8f * 0.75f);
  RestringiIngressoAspirazione(st);
  CalcolaEstremoCondotto(mot, st.LambdaAspirazione[1], st.BetaAspirazione[1], st.PressioneCarter,
                         st.RapportoAreaAspirazione);
  st.AspirazioneApertaPasso = 1;
}

namespace {
// Reed boundary at node 1 of the intake duct against a volume at pressure p through the
// reference area `area`: the reed area this degree with its area and flow factors.
void FlussoLamelle(const Motore& mot, Stato& st, float p, float area) {
  const bool ingresso = st.RapportoPressioneAspirazione > p / mot.PressioneRiferimento;
  RiportaAreaLamelle(st);
  st.RapportoAreaAspirazione = 0.7f * (ingresso ? 0.8f : 0.7f) * st.TabellaAreaLamelle[GradoCorrente(st)] / area / 1e6f;
  RestringiIngressoAspirazione(st);
  CalcolaEstremoCondotto(mot, st.LambdaAspirazione[1], st.BetaAspirazione[1], p, st.RapportoAreaAspirazione);
}

// Specific enthalpy (J/kg) of the gas of a pipe end node, the pipe's reference
// temperature T raised by the isentropic factor A^2 of the node.
float EntalpiaNodo(float lambda, float beta, float T) {
  const float A = 0.5f * (lambda + beta);
  const float Tn = T * A * A;
  return CalorSpecificoPressione(Tn) * Tn;
}
float EntalpiaVolume(float T) { return CalorSpecificoPressione(T) * T; }
} // namespace

void FlussoLamelleCarter(const Motore& mot, Stato& st) {
  FlussoLamelle(mot, st, st.PressioneCarter, mot.AreaRiferimentoAspirazione);
  st.AspirazioneApertaPasso = 1;
}

void FlussoLamelleCilindro(const Motore& mot, Stato& st) {
  FlussoLamelle(mot, st, st.PressioneCilindro, mot.AreaAspirazioneProlungata);
  st.AspirazioneApertaPasso = 2;
}

void FlussiLuci(const Motore& mot, Stato& st) {
  // Exhaust port: positive out of the cylinder, into the pipe (towards node 2).
  if (st.ScaricoApertoPasso) {
    st.PortataScarico = PortataNodo(mot, st.LambdaScarico[1], st.BetaScarico[1], st.AreeScarico[1],
                                    st.TemperaturaScarico, st.VelSuonoScarico);
    st.EntalpiaScarico = st.PortataScarico >= 0.0f
                             ? EntalpiaVolume(st.TemperaturaCilindro)
                             : EntalpiaNodo(st.LambdaScarico[1], st.BetaScarico[1], st.TemperaturaScarico);
  }
  // Transfer port: positive into the cylinder, out of node 1. The gas that the duct
  // delivers is the crankcase's; what it takes back is the cylinder's.
  float energia = 0.0f;
  if (st.TravasoApertoPasso) {
    st.PortataTravaso = -PortataNodo(mot, st.LambdaTravaso[1], st.BetaTravaso[1], st.AreeTravaso[1],
                                     st.TemperaturaTravaso, st.VelSuonoTravaso);
    st.VelocitaTravaso = (st.BetaTravaso[1] - st.LambdaTravaso[1]) * 2.5f * st.VelSuonoTravaso;
    st.EntalpiaTravaso = EntalpiaVolume(st.PortataTravaso >= 0.0f ? st.TemperaturaCarter : st.TemperaturaCilindro);
    energia = st.PortataTravaso * st.EntalpiaTravaso;
    AggiornaLavaggio(mot, st, st.RapportoPressioneTravaso, st.VelocitaTravaso, mot.AreaCondottoTravaso,
                     st.PortataTravaso, st.PressioneCilindro / mot.PressioneRiferimento);
  }
  // Intake: positive out of node 1 into its volume.
  if (st.AspirazioneApertaPasso != 0) {
    const float m = -PortataNodo(mot, st.LambdaAspirazione[1], st.BetaAspirazione[1], st.AreeAspirazione[1],
                                 st.TemperaturaAspirazione, st.VelSuonoAspirazione);
    const float Tvolume = st.AspirazioneApertaPasso == 1 ? st.TemperaturaCarter : st.TemperaturaCilindro;
    const float h = m >= 0.0f ? EntalpiaNodo(st.LambdaAspirazione[1], st.BetaAspirazione[1], st.TemperaturaAspirazione)
                              : EntalpiaVolume(Tvolume);
    if (st.AspirazioneApertaPasso == 1) {
      st.PortataAspirazione = m;
      st.EntalpiaAspirazione = h;
      st.PortataLamelleCilindro = 0;
    } else {
      st.PortataAspirazione = 0;
      // The reed flow joins the cylinder's inflow with the transfer flow; the mean
      // enthalpy of the two keeps the energy each carries.
      st.PortataLamelleCilindro = m;
      st.VelocitaLamelleCilindro = (st.BetaAspirazione[1] - st.LambdaAspirazione[1]) * 2.5f * st.VelSuonoAspirazione;
      st.PortataTravaso += m;
      energia += m * h;
      st.EntalpiaTravaso = st.PortataTravaso != 0.0f ? energia / st.PortataTravaso : h;
      AggiornaLavaggio(mot, st, st.RapportoPressioneAspirazione, st.VelocitaLamelleCilindro,
                       mot.AreaAspirazioneProlungata, m, st.PressioneCilindro / mot.PressioneRiferimento);
    }
  }
  // Transfer duct's crankcase end: positive out of the crankcase, into node n.
  const int n = st.NodiTravaso;
  st.PortataTravasoCarter = -PortataNodo(mot, st.LambdaTravaso[n], st.BetaTravaso[n], st.AreeTravaso[n],
                                         st.TemperaturaTravaso, st.VelSuonoTravaso);
  st.EntalpiaTravasoCarter = st.PortataTravasoCarter >= 0.0f
                                 ? EntalpiaVolume(st.TemperaturaCarter)
                                 : EntalpiaNodo(st.LambdaTravaso[n], st.BetaTravaso[n], st.TemperaturaTravaso);
  // The open ends, for the mass balance of the engine.
  st.PortataImbocco =
      -PortataNodo(mot, st.LambdaAspirazione[st.NodiAspirazione], st.BetaAspirazione[st.NodiAspirazione],
                   st.AreeAspirazione[st.NodiAspirazione], st.TemperaturaAspirazione, st.VelSuonoAspirazione);
  st.PortataUscitaScarico = PortataNodo(mot, st.LambdaScarico[st.NodiScarico], st.BetaScarico[st.NodiScarico],
                                        st.AreeScarico[st.NodiScarico], st.TemperaturaScarico, st.VelSuonoScarico);
}

void AggiornaLavaggio(const Motore& mot, Stato& st, float p, float u, float A, float portata, float r) {
  st.RapportoPressioniTravaso = p / r;
  st.IncrementoLavaggio = st.RapportoPressioniTravaso * u * A * st.PassoTempo / st.VolumeCilindro;
  st.ErogazioneTravasi = st.ErogazioneTravasi + portata * st.PassoTempo / mot.MassaRiferimento;
  // While more gas has gone back into the duct than has come out since TDC, nothing changes.
  if (st.ErogazioneTravasi >= 0.0f) {
    st.RapportoLavaggio = st.RapportoLavaggio + st.IncrementoLavaggio;
    // The fitted law falls below zero for small scavenge ratios (below 0.18 for "C1"),
    // outside the range it was fitted on: a negative efficiency would burn a negative
    // charge and drive the cylinder pressure below zero after TDC. Perfect mixing,
    // 1 - exp(-SR), is the least any scavenging achieves; the efficiency is the greater
    // of the two, and none while gas has flowed back.
    const float legge = 1.0f - std::exp(mot.CoefficienteLavaggio * st.RapportoLavaggio + mot.CostanteLavaggio);
    const float miscela = 1.0f - std::exp(-st.RapportoLavaggio);
    st.RendimentoLavaggio = std::fmax(0.0f, std::fmax(legge, miscela));
  }
}

void RegistraPMS(Stato& st) {
  st.ErogazioneTravasi = 0;
  st.RapportoLavaggio = 0;
}

int StatoValvolaRotante(float phi, float o, float D) {
  if (phi > 360.0f - o || phi < D - o) return 1;
  if (D - o < phi && phi < 360.0f - o) return 0;
  return -1;
}

void AccoppiaLuci(const Motore& mot, Stato& st) {
  const float x = st.CorsaPistone;
  if (x > st.CorsaAperturaScarico) ScaricoAperto(mot, st);
  else ScaricoChiuso(st);
  if (x > mot.CorsaAperturaTravasi) TravasoAperto(mot, st);
  else TravasoChiuso(st);
  if (mot.ModelloReed) {
    const int16_t config = mot.ConfigAspirazione;
    if (config == 0) {
      if (st.LamellaAperta != 0) {
        FlussoLamelleCarter(mot, st);
        return;
      }
    } else if (config == 1) {
      if (PortaAspirazioneAperta(mot, st)) {
        FlussoLamelleCarter(mot, st);
        return;
      }
    } else if (config == 2) {
      if (PortaAspirazioneAperta(mot, st)) {
        FlussoLamelleCarter(mot, st);
        return;
      }
      if (AspirazioneProlungataAperta(mot, st)) {
        FlussoLamelleCilindro(mot, st);
        return;
      }
    } else {
      return;
    }
    AspirazioneChiusa(st);
    st.TabellaAreaLamelle[GradoCorrente(st)] = 0;
    return;
  }
  if (mot.ConfigValvolaRotante == 1) {
    const int stato = StatoValvolaRotante(st.IndiceAngolo / 4.0f, mot.AnticipoValvolaRotante, mot.DurataValvolaRotante);
    if (stato == 1) AspirazioneAperta(mot, st);
    else if (stato == 0) AspirazioneChiusa(st);
    return;
  }
  if (x < mot.CorsaAperturaAspirazione) AspirazioneAperta(mot, st);
  else if (x > mot.CorsaAperturaAspirazione) AspirazioneChiusa(st);
}

} // namespace Prest
