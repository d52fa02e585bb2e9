#include "simulation/PrestLuci.h"

#include <cmath>

#include "platform/Rounding.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliPrest.h"
#include "project/CalcoliVariabili.h"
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
void RiportaAreaLamelle() {
  const float theta = IndiceAngolo;
  const float precedente =
      theta - 4.0f * PassoAngolo < 0.0f ? theta / 4.0f + 360.0f - PassoAngolo : theta / 4.0f - PassoAngolo;
  TabellaAreaLamelle[GradoCorrente()] = TabellaAreaLamelle[GradoTabella(precedente)];
}

bool PortaAspirazioneAperta() {
  const float a = 4.0f * AperturaAspirazione;
  return IndiceAngolo <= a || IndiceAngolo >= 1440.0f - a;
}

bool AspirazioneProlungataAperta() {
  const float b = 4.0f * LUCI::AngoloInizioAspirazioneProlungata;
  return b <= IndiceAngolo && IndiceAngolo <= 1440.0f - b;
}

} // namespace

int GradoCorrente() { return GradoTabella(IndiceAngolo / 4.0f); }

void ScaricoChiuso() {
  RapportoAreaScarico = 0;
  PortataScarico = 0;
  ScaricoApertoPasso = false;
  LambdaScarico[1] = BetaScarico[1];
}

void TravasoChiuso() {
  RapportoAreaTravaso = 0;
  PortataTravaso = 0;
  TravasoApertoPasso = false;
  LambdaTravaso[1] = BetaTravaso[1];
}

void AspirazioneChiusa() {
  RapportoAreaAspirazione = 0;
  PortataAspirazione = 0;
  PortataLamelleCilindro = 0;
  AspirazioneApertaPasso = 0;
  LambdaAspirazione[1] = BetaAspirazione[1];
}

// Every opening's flow factor (the discharge of the flow through it) enters once, in the
// effective area ratio that the pipe end's boundary sees, together with the area factor of
// the port. The mass that then crosses the junction is the flow the pipe end carries
// (FlussiLuci), the same on both sides: a second factor on the volume's side would take
// from the volume gas that never enters the pipe, or give it gas the pipe never lost.

void ScaricoAperto() {
  CalcolaAreaLuci(LUCI::AreaLuci, "SCAR", AreaIngressoScarico, RapportoAreaScarico, 0.8f * 0.75f);
  CalcolaEstremoCondotto(LambdaScarico[1], BetaScarico[1], PressioneCilindro, RapportoAreaScarico);
  ScaricoApertoPasso = true;
}

void TravasoAperto() {
  CalcolaAreaLuci(LUCI::AreaLuci, "TRAV", AreaCondottoTravaso, RapportoAreaTravaso, 0.8f * 0.75f);
  CalcolaEstremoCondotto(LambdaTravaso[1], BetaTravaso[1], PressioneCilindro, RapportoAreaTravaso);
  TravasoApertoPasso = true;
}

void AspirazioneAperta() {
  const float r = PressioneCarter / PressioneRiferimento;
  const bool ingresso = RapportoPressioneAspirazione > r;
  CalcolaAreaLuci(LUCI::AreaLuci, "ASP", AreaRiferimentoAspirazione, RapportoAreaAspirazione,
                  ingresso ? 0.9f * 0.9f : 0.8f * 0.75f);
  CalcolaEstremoCondotto(LambdaAspirazione[1], BetaAspirazione[1], PressioneCarter, RapportoAreaAspirazione);
  AspirazioneApertaPasso = 1;
}

namespace {
// Reed boundary at node 1 of the intake duct against a volume at pressure p through the
// reference area `area`: the reed area this degree with its area and flow factors.
void FlussoLamelle(float p, float area) {
  const bool ingresso = RapportoPressioneAspirazione > p / PressioneRiferimento;
  RiportaAreaLamelle();
  RapportoAreaAspirazione = 0.7f * (ingresso ? 0.8f : 0.7f) * TabellaAreaLamelle[GradoCorrente()] / area / 1e6f;
  CalcolaEstremoCondotto(LambdaAspirazione[1], BetaAspirazione[1], p, RapportoAreaAspirazione);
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

void FlussoLamelleCarter() {
  FlussoLamelle(PressioneCarter, AreaRiferimentoAspirazione);
  AspirazioneApertaPasso = 1;
}

void FlussoLamelleCilindro() {
  FlussoLamelle(PressioneCilindro, AreaAspirazioneProlungata);
  AspirazioneApertaPasso = 2;
}

void FlussiLuci() {
  // Exhaust port: positive out of the cylinder, into the pipe (towards node 2).
  if (ScaricoApertoPasso) {
    PortataScarico = PortataNodo(LambdaScarico[1], BetaScarico[1], AreeScarico[1], TemperaturaScarico, VelSuonoScarico);
    EntalpiaScarico = PortataScarico >= 0.0f ? EntalpiaVolume(TemperaturaCilindro)
                                             : EntalpiaNodo(LambdaScarico[1], BetaScarico[1], TemperaturaScarico);
  }
  // Transfer port: positive into the cylinder, out of node 1. The gas that the duct
  // delivers is the crankcase's; what it takes back is the cylinder's.
  float energia = 0.0f;
  if (TravasoApertoPasso) {
    PortataTravaso =
        -PortataNodo(LambdaTravaso[1], BetaTravaso[1], AreeTravaso[1], TemperaturaTravaso, VelSuonoTravaso);
    VelocitaTravaso = (BetaTravaso[1] - LambdaTravaso[1]) * 2.5f * VelSuonoTravaso;
    EntalpiaTravaso = EntalpiaVolume(PortataTravaso >= 0.0f ? TemperaturaCarter : TemperaturaCilindro);
    energia = PortataTravaso * EntalpiaTravaso;
    AggiornaLavaggio(RapportoPressioneTravaso, VelocitaTravaso, AreaCondottoTravaso, PortataTravaso,
                     PressioneCilindro / PressioneRiferimento);
  }
  // Intake: positive out of node 1 into its volume.
  if (AspirazioneApertaPasso != 0) {
    const float m = -PortataNodo(LambdaAspirazione[1], BetaAspirazione[1], AreeAspirazione[1], TemperaturaAspirazione,
                                 VelSuonoAspirazione);
    const float Tvolume = AspirazioneApertaPasso == 1 ? TemperaturaCarter : TemperaturaCilindro;
    const float h = m >= 0.0f ? EntalpiaNodo(LambdaAspirazione[1], BetaAspirazione[1], TemperaturaAspirazione)
                              : EntalpiaVolume(Tvolume);
    if (AspirazioneApertaPasso == 1) {
      PortataAspirazione = m;
      EntalpiaAspirazione = h;
      PortataLamelleCilindro = 0;
    } else {
      PortataAspirazione = 0;
      // The reed flow joins the cylinder's inflow with the transfer flow; the mean
      // enthalpy of the two keeps the energy each carries.
      PortataLamelleCilindro = m;
      VelocitaLamelleCilindro = (BetaAspirazione[1] - LambdaAspirazione[1]) * 2.5f * VelSuonoAspirazione;
      PortataTravaso += m;
      energia += m * h;
      EntalpiaTravaso = PortataTravaso != 0.0f ? energia / PortataTravaso : h;
      AggiornaLavaggio(RapportoPressioneAspirazione, VelocitaLamelleCilindro, AreaAspirazioneProlungata, m,
                       PressioneCilindro / PressioneRiferimento);
    }
  }
  // Transfer duct's crankcase end: positive out of the crankcase, into node n.
  const int n = NodiTravaso;
  PortataTravasoCarter =
      -PortataNodo(LambdaTravaso[n], BetaTravaso[n], AreeTravaso[n], TemperaturaTravaso, VelSuonoTravaso);
  EntalpiaTravasoCarter = PortataTravasoCarter >= 0.0f
                              ? EntalpiaVolume(TemperaturaCarter)
                              : EntalpiaNodo(LambdaTravaso[n], BetaTravaso[n], TemperaturaTravaso);
  // The open ends, for the mass balance of the engine.
  PortataImbocco = -PortataNodo(LambdaAspirazione[NodiAspirazione], BetaAspirazione[NodiAspirazione],
                                AreeAspirazione[NodiAspirazione], TemperaturaAspirazione, VelSuonoAspirazione);
  PortataUscitaScarico = PortataNodo(LambdaScarico[NodiScarico], BetaScarico[NodiScarico], AreeScarico[NodiScarico],
                                     TemperaturaScarico, VelSuonoScarico);
}

void AggiornaLavaggio(float p, float u, float A, float portata, float r) {
  RapportoPressioniTravaso = p / r;
  IncrementoLavaggio = RapportoPressioniTravaso * u * A * PassoTempo / VolumeCilindro;
  ErogazioneTravasi = ErogazioneTravasi + portata * PassoTempo / MassaRiferimento;
  // While more gas has gone back into the duct than has come out since TDC, nothing changes.
  if (ErogazioneTravasi >= 0.0f) {
    RapportoLavaggio = RapportoLavaggio + IncrementoLavaggio;
    // The fitted law falls below zero for small scavenge ratios (below 0.18 for "C1"),
    // outside the range it was fitted on: a negative efficiency would burn a negative
    // charge and drive the cylinder pressure below zero after TDC. Perfect mixing,
    // 1 - exp(-SR), is the least any scavenging achieves; the efficiency is the greater
    // of the two, and none while gas has flowed back.
    const float legge = 1.0f - std::exp(CoefficienteLavaggio * RapportoLavaggio + CostanteLavaggio);
    const float miscela = 1.0f - std::exp(-RapportoLavaggio);
    RendimentoLavaggio = std::fmax(0.0f, std::fmax(legge, miscela));
  }
}

void RegistraPMS() {
  ErogazioneTravasi = 0;
  RapportoLavaggio = 0;
}

int StatoValvolaRotante(float phi, float o, float D) {
  if (phi > 360.0f - o || phi < D - o) return 1;
  if (D - o < phi && phi < 360.0f - o) return 0;
  return -1;
}

void AccoppiaLuci() {
  const float x = CorsaPistone;
  if (x > CorsaAperturaScarico) ScaricoAperto();
  else ScaricoChiuso();
  if (x > CorsaAperturaTravasi) TravasoAperto();
  else TravasoChiuso();
  if (ModelloReed) {
    const int16_t config = LUCI::ConfigAspirazione;
    if (config == 0) {
      if (LamellaAperta != 0) {
        FlussoLamelleCarter();
        return;
      }
    } else if (config == 1) {
      if (PortaAspirazioneAperta()) {
        FlussoLamelleCarter();
        return;
      }
    } else if (config == 2) {
      if (PortaAspirazioneAperta()) {
        FlussoLamelleCarter();
        return;
      }
      if (AspirazioneProlungataAperta()) {
        FlussoLamelleCilindro();
        return;
      }
    } else {
      return;
    }
    AspirazioneChiusa();
    TabellaAreaLamelle[GradoCorrente()] = 0;
    return;
  }
  if (LUCI::ConfigValvolaRotante == 1) {
    const int stato = StatoValvolaRotante(IndiceAngolo / 4.0f, AnticipoValvolaRotante, LUCI::DurataValvolaRotante);
    if (stato == 1) AspirazioneAperta();
    else if (stato == 0) AspirazioneChiusa();
    return;
  }
  if (x < CorsaAperturaAspirazione) AspirazioneAperta();
  else if (x > CorsaAperturaAspirazione) AspirazioneChiusa();
}

} // namespace Prest
