#pragma once
// Project files of the older version: a text stream of values that is read whole
// into a scratch structure, checked, and only then applied to the working values and
// converted into the port records of a test.
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ports/LuciTabelle.h"
#include "project/DatiLuce.h"

namespace LUCI {

// Group entries of the older file: 0 unused, 1..7 as GruppoLuce, 8 the extended intake.
constexpr int EntrateVersionePrecedente = 9;
// Values per quarter-degree table of the older file.
constexpr int ValoriTabellaVersionePrecedente = 1441;
// Study speed given to a test whose older file has none.
constexpr int16_t RegimeStudioPredefinito = 14000;
// Units of the older outline editor: a port's width (half the width beside a bridge)
// spans this many units horizontally and its swept height this many vertically.
constexpr float UnitaLarghezzaEditorPrecedente = 11835.0f;
constexpr float UnitaAltezzaEditorPrecedente = 8475.0f;

// Everything the import keeps of an older file.
struct FileVersionePrecedente {
  // Header.
  int16_t ScaricoConTraversino = 0;
  int16_t ScarichiAusiliari = 0;
  int16_t ConfigTravasi = 1;
  int16_t ConfigBoost = 0;
  int16_t ConfigAspirazione = 0;
  int16_t AspirazioneConTraversino = 0;
  int16_t ConfigValvolaRotante = 0;
  float Alesaggio = 0, Corsa = 0, LunghezzaBiella = 0;
  // Section switches S15..S22 at their own numbers.
  std::array<int16_t, 23> Sezioni{};
  // Group table, entries 0..8.
  std::array<int16_t, EntrateVersionePrecedente> NumeroLuci{};
  std::array<int16_t, EntrateVersionePrecedente> Forma{};
  // Timing of groups 1..6: timing angle, angle of maximum opening, opening crank angle.
  std::array<float, 7> Fasatura{}, MassimaApertura{}, AngoloInizio{};
  float FasaturaAspirazione = 0, MassimaAperturaAspirazione = 0;
  float FasaturaAspirazioneProlungata = 0, AngoloInizioAspirazioneProlungata = 0;
  float AperturaValvolaRotante = 0, DurataValvolaRotante = 0;
  // Port height of groups 1..7.
  std::array<float, 8> AltezzaLuci{};
  // Shape data of groups 1..7: the dimensions, whether the file gave the group's width,
  // the outline step and the outline points (point j at index j, present when flagged).
  std::array<QuoteVersionePrecedente, 8> Quote{};
  std::array<bool, 8> LarghezzaLetta{};
  std::array<float, 8> Passo{};
  std::array<std::vector<PuntoLuce>, 8> Contorno{};
  std::array<std::vector<bool>, 8> PuntoLetto{};
  bool ValvolaLetta = false;
  float DistanzaAsseValvola = 0;
  // The reading stopped at a valve distance outside the rotary-valve page's range
  // (DistanzaAsseValvola holds it): the refusal names it.
  bool DistanzaValvolaRifiutata = false;
  int16_t AngoloValvola = 0;
  // Engine speed of the study, 0 when the file gives none.
  int16_t RegimeStudio = 0;

  bool Esiste(int g) const { return NumeroLuci[static_cast<size_t>(g)] >= 1; }
};

// The largest older file: the most values its sections can hold, each as wide as the
// older version wrote a value. A longer file is no older project file and is not read.
qint64 DimensioneMassimaVersionePrecedente();

// Reads the whole older file from its text. False on a malformed file (a missing value,
// a value of the wrong type, a count, angle or step out of range); `errore` then tells
// what was wrong and where.
bool LeggiVersionePrecedente(std::string_view testo, FileVersionePrecedente& f, std::string& errore);

// Whether the file's intake is a rotary valve drawn as a free outline whose width the
// file does not give (the older format writes the intake's width for a piston port only);
// the second form asks the working values of the file applied last.
bool LarghezzaValvolaMancante(const FileVersionePrecedente& f);
bool LarghezzaValvolaMancante();

// Puts a file that was read whole into the crank and port working values.
void ApplicaVersionePrecedente(const FileVersionePrecedente& f);

// Import-own working values kept for the conversion: the intake split by a bridge
// (1 yes) and, per group 1..7, which outline points the file gave.
inline int16_t AspirazioneConTraversinoVersionePrecedente = 0;
inline std::array<std::vector<bool>, 8> PuntiLettiVersionePrecedente{};

} // namespace LUCI

namespace Calcoli {
// Writes the crank and port working values of an older file into the record of `test`:
// presence, crank, timing, shapes, dimensions and free outlines. A port that is no free
// outline keeps no outline points. A rotary valve whose width the file does not give
// takes the width the record's intake had, else LarghezzaValvolaPredefinita (and, where
// the intake had none, the height AltezzaValvolaPredefinita and the file's distance from
// the crankshaft).
void ConvertiLuciVersionePrecedente(int16_t& test);
} // namespace Calcoli
