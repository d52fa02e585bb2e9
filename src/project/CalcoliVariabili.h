#pragma once
// Working variables of the data groups: what the port geometry, the simulation, the
// graphs, tables and report read instead of the test record. Arrays indexed 1..6 hold
// every loaded test (element 0 unused); single values describe the test loaded last.
#include <array>
#include <cstdint>
#include <string>

namespace Calcoli {

template <typename T> using PerProva = std::array<T, 7>;

// Crank group (single values).
inline float Alesaggio = 0.0f;
inline float Corsa = 0.0f;
inline float LunghezzaBiella = 0.0f;
inline float RegimeStudio = 0.0f;
// Displacement in mm3 of the test whose kinematics ran last.
inline float Cilindrata = 0.0f;

// Reed group (per test). The two flags hold "S" (yes) or "N" (no).
inline PerProva<std::string> MaterialePetali{};
inline PerProva<std::string> AspirazioneLamellare{};
inline PerProva<std::string> PresenzaStop{};
inline PerProva<int16_t> NumeroPetali{};
inline PerProva<int16_t> NumeroLuciLamelle{};
inline PerProva<float> LunghezzaLiberaPetali{};
inline PerProva<float> LarghezzaPetali{};
inline PerProva<float> SpessorePetali{};
inline PerProva<float> LunghezzaLuciLamelle{};
inline PerProva<float> LarghezzaLuciLamelle{};
inline PerProva<float> RaggioLuciLamelle{};
inline PerProva<float> SemiangoloCuspide{};
inline PerProva<float> RaggioStop{};
inline PerProva<float> AltezzaStop{};

// Intake and transfer-duct group.
inline PerProva<float> DiametroVenturi{};
inline PerProva<float> LunghezzaCondottoAspirazione{};
inline PerProva<float> VolumeCarter{};
inline PerProva<float> AnticipoValvolaRotante{};
inline PerProva<float> RapportoCompressioneCarter{};
inline float AngoloCondottoAspirazione = 0.0f;
inline float AngoloCondottoAspirazioneBoost = 0.0f;

// Combustion group.
inline PerProva<float> RapportoCompressione{};
inline PerProva<float> AnticipoAccensione{};
inline double PotereCalorifico = 0.0;

// Exhaust group.
inline std::string FasaturaVariabile = "N";
inline PerProva<float> AngoloFaseMinima{};
inline PerProva<int32_t> RegimeFaseMinima{};
inline PerProva<int16_t> RegimeFaseMassima{};
inline PerProva<float> AngoloCondottoScarico{};
inline PerProva<float> PartizioniDivergente{};
inline PerProva<float> PartizioniConvergente{};
inline PerProva<float> DiametroInizialeIngresso{};
inline PerProva<float> DiametroInizialeUscita{};
inline PerProva<float> DiametroDivergente1{}, DiametroDivergente2{}, DiametroDivergente3{}, DiametroDivergente4{},
    DiametroDivergente5{}, DiametroDivergente6{}, DiametroDivergente7{}, DiametroDivergente8{};
inline PerProva<float> DiametroUltimoDivergente{};
inline PerProva<float> DiametroConvergente1{}, DiametroConvergente2{}, DiametroConvergente3{}, DiametroConvergente4{};
inline PerProva<float> LunghezzaCondottoCilindro{};
inline PerProva<float> LunghezzaIniziale{};
inline PerProva<float> LunghezzaDivergente1{}, LunghezzaDivergente2{}, LunghezzaDivergente3{}, LunghezzaDivergente4{},
    LunghezzaDivergente5{}, LunghezzaDivergente6{}, LunghezzaDivergente7{}, LunghezzaDivergente8{};
inline PerProva<float> LunghezzaCentrale{};
inline PerProva<float> LunghezzaConvergente1{}, LunghezzaConvergente2{}, LunghezzaConvergente3{},
    LunghezzaConvergente4{};
inline PerProva<float> LunghezzaFinale{};
inline PerProva<float> LunghezzaTotale{};
inline float LunghezzaTotaleScarico = 0.0f;

// Simulation group (single values).
inline int16_t RegimeIniziale = 0;
inline int16_t RegimeFinale = 0;
inline int16_t PassoRegime = 0;
inline int16_t RegimeTaratura = 0;

} // namespace Calcoli
