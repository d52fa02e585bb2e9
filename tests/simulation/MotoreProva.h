#pragma once
// A small piston-port engine written straight into the working values and port tables
// (about 125 cm3, expansion-chamber exhaust), for the tests of the whole simulation.
#include <algorithm>
#include <cmath>

#include "CurveRiferimento.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliPrest.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

// The engine and the state that the tests build and step by hand, piece by piece.
inline Prest::Motore mot;
inline Prest::Stato st;

namespace MotoreProva {

// The engine of the current test built as a run builds it, and a fresh state on it.
inline void Prepara() {
  Prest::LeggiTabellaEstremi();
  mot = Prest::CostruisciMotore(Generale::ProvaCorrente);
  Prest::IniziaStato(mot, st);
}

inline void Imposta(float regimeIniziale = 8000, float regimeFinale = 12000, float passo = 1000, int t = 1) {
  Generale::ProvaCorrente = static_cast<int16_t>(t);
  Calcoli::Alesaggio = 54.0f;
  Calcoli::Corsa = 54.5f;
  const double r = 27.25, l = 110.0;
  auto corsa = [&](double gradi) {
    const double a = gradi * 3.14159265358979 / 180.0;
    return r * (1 - std::cos(a)) + l - std::sqrt(l * l - r * r * std::sin(a) * std::sin(a));
  };
  const double xScarico = corsa(94.0), xTravaso = corsa(118.0), xAspirazione = corsa(75.0);
  std::fill(LUCI::AreaLuci.begin(), LUCI::AreaLuci.end(), 0.0f);
  for (int s = 0; s <= 1440; ++s) {
    const double x = corsa(s / 4.0);
    LUCI::CorsaPistoneQuarti[t][s] = static_cast<float>(x);
    LUCI::AreaLuci[LUCI::IndiceAreaLuci(1, s)] = static_cast<float>(38.0 * std::clamp(x - xScarico, 0.0, 40.0));
    LUCI::AreaLuci[LUCI::IndiceAreaLuci(3, s)] = static_cast<float>(40.0 * std::clamp(x - xTravaso, 0.0, 30.0));
    LUCI::AreaLuci[LUCI::IndiceAreaLuci(7, s)] = static_cast<float>(36.0 * std::clamp(xAspirazione - x, 0.0, 30.0));
  }
  LUCI::NumeroLuciGruppo = {};
  LUCI::NumeroLuciGruppo[1] = 1;
  LUCI::NumeroLuciGruppo[3] = 1;
  LUCI::NumeroLuciGruppo[7] = 1;
  LUCI::ScarichiAusiliari = 0;
  LUCI::ConfigTravasi = 1;
  LUCI::ConfigBoost = 0;
  LUCI::ConfigAspirazione = 1;
  LUCI::ConfigValvolaRotante = 0;
  LUCI::AngoloInizioScarico = 94.0f;
  LUCI::AngoloInizioTravaso1 = 118.0f;
  LUCI::FasaturaAspirazione = 75.0f;
  LUCI::MassimaAperturaAspirazione = 150.0f;
  Calcoli::AspirazioneLamellare[t] = "N";
  Calcoli::AngoloCondottoScarico[t] = 0.0f;
  Calcoli::AngoloTravaso1 = 20.0f;
  Calcoli::RapportoLarghezzaTravaso1 = 1.0f;
  Calcoli::AngoloCondottoAspirazione = 0.0f;
  Calcoli::LunghezzaTravasi = 60.0f;
  Calcoli::AnticipoValvolaRotante[t] = 0.0f;
  Calcoli::RapportoCompressioneCarter[t] = 1.4f;
  Calcoli::RapportoCompressione[t] = 7.5f;
  Calcoli::AnticipoAccensione[t] = 18.0f;
  Calcoli::FasaturaVariabile = "N";
  Calcoli::LunghezzaCondottoCilindro[t] = 0.0f;
  Calcoli::LunghezzaIniziale[t] = 120.0f;
  Calcoli::LunghezzaDivergente1[t] = 300.0f;
  Calcoli::LunghezzaCentrale[t] = 150.0f;
  Calcoli::LunghezzaConvergente1[t] = 200.0f;
  Calcoli::LunghezzaFinale[t] = 200.0f;
  Calcoli::PartizioniDivergente[t] = 1;
  Calcoli::PartizioniConvergente[t] = 1;
  Calcoli::DiametroInizialeIngresso[t] = 36.0f;
  Calcoli::DiametroInizialeUscita[t] = 40.0f;
  Calcoli::DiametroDivergente1[t] = 95.0f;
  Calcoli::DiametroConvergente1[t] = 22.0f;
  Calcoli::LunghezzaCondottoAspirazione[t] = 120.0f;
  Calcoli::DiametroVenturi[t] = 28.0f;
  Calcoli::RapportoAriaBenzina = 12.5f;
  Calcoli::RendimentoCombustione = 0.9f;
  Calcoli::PotereCalorifico = 44000.0;
  Prest::DurataCombustione = 50.0f;
  Calcoli::TemperaturaAmbiente = 20.0f;
  Calcoli::PressioneAmbiente = 1013.0f;
  Calcoli::TemperaturaScaricoTaratura = 600.0f;
  Calcoli::RegimeTaratura = 10000;
  Calcoli::RegimeIniziale = static_cast<int16_t>(regimeIniziale);
  Calcoli::RegimeFinale = static_cast<int16_t>(regimeFinale);
  Calcoli::PassoRegime = static_cast<int16_t>(passo);
  DatiSimulazione& s = Generale::Prove[t].Simulazione;
  s.RegimeIniziale = regimeIniziale;
  s.RegimeFinale = regimeFinale;
  s.PassoRegime = passo;
  s.RegimeTaratura = 10000;
  Banco::RichiesteSweep();
}

} // namespace MotoreProva
