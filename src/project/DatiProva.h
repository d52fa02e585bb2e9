#pragma once
// The test record: one engine design with everything entered for it. Members are in
// file order and of their file types; arrays with elements "1..n" keep element 0
// unused (it is not on file).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "project/DatiLuce.h"

struct DatiManovellismo {
  float Alesaggio = 0;       // mm
  float Corsa = 0;           // mm
  float LunghezzaBiella = 0; // mm, centre to centre
  int16_t RegimeStudio = 0;  // rpm
  int16_t Importato = 0;     // -1 after an import from an older file
  float Cilindrata = 0;      // cm3, written by the kinematics
  float MetaBiella = 0;      // mm, written by the kinematics
  float RapportoAlesaggioCorsa = 0;
  float Lambda = 0;
  int16_t Inserito = 0; // page flag
};

struct DatiCombustione {
  float RapportoCompressione = 0;
  float AnticipoAccensione = 0; // degrees before TDC
  float RapportoAriaBenzina = 0;
  float RendimentoCombustione = 0; // 0..1
  double PotereCalorifico = 0;     // kJ/kg
  int16_t Inserito = 0;
};

struct DatiLamelle {
  std::string Materiale; // "A" steel, "C" carbon fibre, "V" glass fibre
  int16_t NumeroPetali = 0;
  float LunghezzaLibera = 0;
  float LarghezzaPetalo = 0;
  float Spessore = 0;
  int16_t NumeroLuci = 0;
  float LunghezzaLuce = 0;
  float LarghezzaLuce = 0;
  float RaggioLuce = 0;
  float SemiangoloCuspide = 0;
  float AltezzaStop = 0;
  float RaggioStop = 0;
  int16_t AspirazioneLamellare = 0;
  int16_t PresenzaStop = 0;
  int16_t Inserito = 0;
  float FrequenzaPropria = 0; // Hz
};

struct DatiAlimentazione {
  float DiametroVenturi = 0;
  float LunghezzaCondottoAspirazione = 0;
  float AngoloCondottoAspirazione = 0;
  float AngoloCondottoAspirazioneBoost = 0;
  float VolumeCarter = 0; // cm3
  float AnticipoValvolaRotante = 0;
  float LunghezzaTravasi = 0;
  std::array<float, 4> LarghezzaTravasi{}; // elements 1..3
  std::array<float, 5> AngoloTravasi{};    // elements 1..4 (4 is only cleared)
  float Riservato = 0;
  float AngoloBoost = 0;
  int16_t NumeroTravasi = 0;
  int16_t Inserito = 0;
  float RapportoCompressioneCarter = 0; // written by the intake loader
};

struct DatiScarico {
  int16_t PartizioniDivergente = 0;
  int16_t PartizioniConvergente = 0;
  int16_t RegimeFaseMinima = 0;
  int16_t RegimeFaseMassima = 0;
  float AngoloFaseMinima = 0;
  float AngoloCondottoScarico = 0;
  float LunghezzaCondottoCilindro = 0;
  float DiametroInizialeIngresso = 0;
  float DiametroInizialeUscita = 0;
  float LunghezzaIniziale = 0;
  float LunghezzaFinale = 0;
  float LunghezzaCentrale = 0;
  std::array<float, 9> DiametriDivergente{};   // elements 1..8
  std::array<float, 5> DiametriConvergente{};  // elements 1..4
  std::array<float, 9> LunghezzeDivergente{};  // elements 1..8
  std::array<float, 5> LunghezzeConvergente{}; // elements 1..4
  float LunghezzaTotale = 0;
  int16_t FasaturaVariabile = 0;
  int16_t Inserito = 0;
};

// Speed range, ambient and calibration data and the result flags of a test.
struct DatiSimulazione {
  float RegimeIniziale = 0;             // rpm
  float RegimeFinale = 0;               // rpm
  float PassoRegime = 0;                // rpm
  float TemperaturaAmbiente = 0;        // degrees C
  float PressioneAmbiente = 0;          // mbar
  float UmiditaRelativa = 0;            // %
  float RegimeTaratura = 0;             // rpm
  float TemperaturaScaricoTaratura = 0; // degrees C
  float PotenzaBanco = 0;
  float CoppiaBanco = 0;
  float PotenzaSimulata = 0; // kW
  float CoppiaSimulata = 0;  // N m
  int16_t TaraturaSuPotenza = 0;
  int16_t ConfrontoBanco = 0;
  int16_t Inserito = 0;
  int16_t RisultatiValidi = 0;
  bool operator==(const DatiSimulazione&) const = default;
};

constexpr int NumeroTipiLuce = 8;

// The intake as it stood before the port configuration page extended it with a boost port:
// the reed group (the extension makes it a pack, whatever was chosen), the extension's own
// record (its timing and heights, which the pages then fill) and the two duct angles, which
// the intake page then shows and stores as one. Removing the extension gives them back.
struct AspirazioneSenzaProlungata {
  DatiLamelle Lamelle;
  DatiLuce Prolungata;
  float AngoloCondottoAspirazione = 0;
  float AngoloCondottoAspirazioneBoost = 0;
};

struct DatiProva {
  std::string Versione; // fixed text of 5 characters on file
  std::string NomeProdotto;
  std::string NomeFile;
  std::string NomeProva;
  std::string Note;
  int16_t GradiCiclo = 0;
  DatiManovellismo Manovellismo;
  DatiCombustione Combustione;
  DatiLamelle Lamelle;
  DatiAlimentazione Alimentazione;
  DatiScarico Scarico;
  std::array<DatiLuce, NumeroTipiLuce> Luci{}; // TipoLuce order
  int16_t LuciInserite = 0;
  int16_t ConfigurazioneInserita = 0;
  int16_t DistanzeInserite = 0;
  int16_t DistribuzioneInserita = 0;
  DatiSimulazione Simulazione;
  // The rotary-valve angle an imported older file gives (degrees); 0 for a test entered in
  // this program. It places the valve's reference area. On file it has no field: it is kept
  // in the intake port record's reserved 4 bytes (LoadSaveFile::ScriviDatiProva).
  int16_t AngoloValvolaVersionePrecedente = 0;
  // Set when the extension was added to this engine while the program held it, cleared when
  // it is removed again (LUCI::MemorizzaConfigurazione); a test read from a file or emptied
  // has none. Not on file.
  std::shared_ptr<const AspirazioneSenzaProlungata> AspirazionePrimaDellaProlungata;
};

// Bytes on file (texts counted without their characters).
constexpr int DimensioneDatiManovellismoFile = 34;
constexpr int DimensioneDatiCombustioneFile = 26;
constexpr int DimensioneDatiLamelleFile = 52;
constexpr int DimensioneDatiAlimentazioneFile = 72;
constexpr int DimensioneDatiScaricoFile = 144;
constexpr int DimensioneDatiSimulazioneFile = 56;
constexpr int DimensioneDatiProvaFile = 60839;
