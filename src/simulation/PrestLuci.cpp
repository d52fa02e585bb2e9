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
  const int32_t d = Platform::NInt(gradi);
  if (d < 0 || d > 360) throw ErroreSimulazione("crank degree outside the reed-area table");
  return d;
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
  LambdaScarico[1] = BetaScarico[1];
}

void TravasoChiuso() {
  RapportoAreaTravaso = 0;
  PortataTravaso = 0;
  LambdaTravaso[1] = BetaTravaso[1];
}

void AspirazioneChiusa() {
  RapportoAreaAspirazione = 0;
  PortataAspirazione = 0;
  PortataLamelleCilindro = 0;
  LambdaAspirazione[1] = BetaAspirazione[1];
}

void ScaricoAperto() {
  float velocita, densita;
  CalcolaAreaLuci(LUCI::AreaLuci, "SCAR", AreaIngressoScarico, RapportoAreaScarico, 0.8f);
  CalcolaEstremoCondotto(LambdaScarico[1], BetaScarico[1], PressioneCilindro, RapportoAreaScarico);
  CalcolaFlussoLuce(LambdaScarico[1], BetaScarico[1], AreaFlussoScarico, TemperaturaCilindro, EntalpiaScarico, velocita,
                    PortataScarico, densita, 0.75f);
}

void TravasoAperto() {
  float densita;
  const float r = PressioneCilindro / PressioneRiferimento;
  CalcolaAreaLuci(LUCI::AreaLuci, "TRAV", AreaCondottoTravaso, RapportoAreaTravaso, 0.8f);
  CalcolaEstremoCondotto(LambdaTravaso[1], BetaTravaso[1], PressioneCilindro, RapportoAreaTravaso);
  const float T = RapportoPressioneTravaso <= r ? TemperaturaCilindro : TemperaturaCarter;
  CalcolaFlussoLuce(BetaTravaso[1], LambdaTravaso[1], AreaCondottoTravaso, T, EntalpiaTravaso, VelocitaTravaso,
                    PortataTravaso, densita, 0.75f);
  AggiornaLavaggio(RapportoPressioneTravaso, VelocitaTravaso, AreaCondottoTravaso, PortataTravaso, r);
}

void AspirazioneAperta() {
  float velocita, densita;
  const float r = PressioneCarter / PressioneRiferimento;
  const bool ingresso = RapportoPressioneAspirazione > r;
  CalcolaAreaLuci(LUCI::AreaLuci, "ASP", AreaRiferimentoAspirazione, RapportoAreaAspirazione, ingresso ? 0.9f : 0.8f);
  CalcolaEstremoCondotto(LambdaAspirazione[1], BetaAspirazione[1], PressioneCarter, RapportoAreaAspirazione);
  if (ingresso)
    CalcolaFlussoAspirazione(BetaAspirazione[1], LambdaAspirazione[1], AreaRiferimentoAspirazione,
                             TemperaturaAspirazione, EntalpiaAspirazione, velocita, PortataAspirazione, densita, 0.9f);
  else
    CalcolaFlussoLuce(BetaAspirazione[1], LambdaAspirazione[1], AreaRiferimentoAspirazione, TemperaturaCarter,
                      EntalpiaAspirazione, velocita, PortataAspirazione, densita, 0.75f);
}

namespace {
// Reed flow from node 1 of the intake duct into a volume at pressure p and temperature T
// through the reference area `area`: the reed area this degree, the boundary, the flow.
void FlussoLamelle(float p, float T, float area, float& entalpia, float& velocita, float& portata) {
  float densita;
  const bool ingresso = RapportoPressioneAspirazione > p / PressioneRiferimento;
  RiportaAreaLamelle();
  RapportoAreaAspirazione = 0.7f * TabellaAreaLamelle[GradoCorrente()] / area / 1e6f;
  CalcolaEstremoCondotto(LambdaAspirazione[1], BetaAspirazione[1], p, RapportoAreaAspirazione);
  if (ingresso)
    CalcolaFlussoAspirazione(BetaAspirazione[1], LambdaAspirazione[1], area, TemperaturaAspirazione, entalpia,
                             velocita, portata, densita, 0.8f);
  else
    CalcolaFlussoLuce(BetaAspirazione[1], LambdaAspirazione[1], area, T, entalpia, velocita, portata, densita, 0.7f);
}
} // namespace

void FlussoLamelleCarter() {
  float velocita;
  FlussoLamelle(PressioneCarter, TemperaturaCarter, AreaRiferimentoAspirazione, EntalpiaAspirazione, velocita,
                PortataAspirazione);
}

void FlussoLamelleCilindro() {
  float entalpia;
  FlussoLamelle(PressioneCilindro, TemperaturaCilindro, AreaAspirazioneProlungata, entalpia, VelocitaLamelleCilindro,
                PortataLamelleCilindro);
  // The reed flow enters the cylinder's balance together with the transfer flow.
  PortataTravaso = PortataTravaso + PortataLamelleCilindro;
  AggiornaLavaggio(RapportoPressioneAspirazione, VelocitaLamelleCilindro, AreaAspirazioneProlungata,
                   PortataLamelleCilindro, PressioneCilindro / PressioneRiferimento);
}

void AggiornaLavaggio(float p, float u, float A, float portata, float r) {
  RapportoPressioniTravaso = p / r;
  IncrementoLavaggio = RapportoPressioniTravaso * u * A * PassoTempo / VolumeCilindro;
  ErogazioneTravasi = ErogazioneTravasi + portata * PassoTempo / MassaRiferimento;
  // While more gas has gone back into the duct than has come out since TDC, nothing changes.
  if (ErogazioneTravasi >= 0.0f) {
    RapportoLavaggio = RapportoLavaggio + IncrementoLavaggio;
    RendimentoLavaggio = 1.0f - static_cast<float>(std::exp(CoefficienteLavaggio * RapportoLavaggio + CostanteLavaggio));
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
  if (x > CorsaAperturaScarico) ScaricoAperto(); else ScaricoChiuso();
  if (x > CorsaAperturaTravasi) TravasoAperto(); else TravasoChiuso();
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
