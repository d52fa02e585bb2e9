#pragma once
// Working values of the simulated test that the simulation reads: the crank, duct,
// combustion, reed and simulation groups (module Calcoli) and the port configuration,
// timing and area tables (module LUCI). The loaders that fill them live elsewhere;
// this header declares the members the simulation needs until their own headers exist.
#include <array>
#include <cstdint>
#include <string>

namespace LUCI {
// Open area of each port group (mm2) by quarter-degree step 0..1440 (TDC at 0, BDC at
// 720) and group 1..7 of the current test; negative values are mirrored halves.
using TabellaAreeLuci = std::array<std::array<float, 9>, 1441>;
inline TabellaAreeLuci AreaLuci{};
// Piston travel from TDC (mm) by test 0..6 and quarter-degree step 0..1440.
inline std::array<std::array<float, 1441>, 7> CorsaPistoneQuarti{};
inline std::array<int16_t, 9> NumeroLuciGruppo{};
inline int16_t ScarichiAusiliari = 0, ConfigTravasi = 0, ConfigBoost = 0, ConfigAspirazione = 0,
               ConfigValvolaRotante = 0;
inline float AngoloInizioScarico = 0, AngoloInizioScaricoAusiliario = 0, AngoloInizioTravaso1 = 0,
             AngoloInizioTravaso2 = 0, AngoloInizioTravaso3 = 0, AngoloInizioBoost = 0,
             AngoloInizioAspirazioneProlungata = 0, FasaturaAspirazione = 0, MassimaAperturaAspirazione = 0,
             AperturaValvolaRotante = 0, AngoloValvolaVersionePrecedente = 0, DurataValvolaRotante = 0;
} // namespace LUCI

namespace Calcoli {
inline float Alesaggio = 0, Corsa = 0, LunghezzaTravasi = 0;
inline float AngoloTravaso1 = 0, AngoloTravaso2 = 0, AngoloTravaso3 = 0, AngoloBoost = 0;
inline float RapportoLarghezzaTravaso1 = 0, RapportoLarghezzaTravaso2 = 0, RapportoLarghezzaTravaso3 = 0;
inline float AngoloCondottoAspirazione = 0, AngoloCondottoAspirazioneBoost = 0;
// Exhaust duct angle of each test 0..6.
inline std::array<float, 7> AngoloCondottoScarico{};
inline std::string FasaturaVariabile = "N", AspirazioneLamellare = "N";
inline float TemperaturaAmbiente = 0, PressioneAmbiente = 0, TemperaturaScaricoTaratura = 0;
inline int16_t RegimeTaratura = 0, RegimeIniziale = 0, RegimeFinale = 0, PassoRegime = 0;
inline float RendimentoCombustione = 0, RapportoAriaBenzina = 0;
inline double PotereCalorifico = 0; // kJ/kg
// Reed pack.
inline std::string MaterialePetali = "A", PresenzaStop = "N";
inline int16_t NumeroPetali = 0, NumeroLuciLamelle = 0;
inline float LunghezzaLiberaPetali = 0, LarghezzaPetali = 0, SpessorePetali = 0, LarghezzaLuciLamelle = 0,
             LunghezzaLuciLamelle = 0, RaggioLuciLamelle = 0, SemiangoloCuspide = 0, RaggioStop = 0,
             AltezzaStop = 0;
} // namespace Calcoli
