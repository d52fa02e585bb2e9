#pragma once
// Unit system: every quantity is held in one internal unit and shown in the unit the
// user chose for its kind. The tables below are indexed by GrandezzaUnita and rebuilt
// from the choices; readers convert with them and never in any other way.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Generale {

// Kinds of quantity: the index of every unit table.
enum GrandezzaUnita : int16_t {
  UnitaLunghezza = 1,            // millimetres
  UnitaVelocita = 2,             // metres per second
  UnitaAccelerazione = 3,        // metres per second squared
  UnitaMassa = 4,                // grams
  UnitaForza = 5,                // decanewtons
  UnitaSuperficie = 6,           // square millimetres
  UnitaCilindrata = 7,           // cubic centimetres
  UnitaTemperatura = 8,          // degrees Celsius
  UnitaPressione = 9,            // millibar (ambient pressure)
  UnitaAdimensionale = 10,       // dimensionless
  UnitaSollecitazioni = 11,      // decanewtons per square millimetre
  UnitaCoppia = 12,              // kilogram-force metres
  UnitaPressioneBar = 13,        // bar (cycle pressures)
  UnitaAngoloArea = 14,          // degrees x square millimetres
  UnitaAngoloAreaSpecifica = 15, // the same per cubic centimetre of displacement
  UnitaTempoArea = 16,           // seconds x square millimetres
  UnitaTempoAreaSpecifica = 17,  // the same per litre of displacement
  UnitaEnergiaSpecifica = 18,    // kilojoules per kilogram
  UnitaPotenza = 19,             // metric horsepower
};

// Entries 0 to 21; only 1 to 19 mean anything, the others are stored with them.
constexpr int PrimaVoceUnita = 0;
constexpr int UltimaVoceUnita = 21;
constexpr int NumeroVociUnita = UltimaVoceUnita + 1;

// The fuel's heating value is never converted: it is shown in its internal unit whatever
// the choice of UnitaEnergiaSpecifica.
inline const std::string SiglaPotereCalorifico = "kJ/kg";
// Chosen unit of each quantity, 0 being the internal unit.
inline std::array<int16_t, NumeroVociUnita> SceltaUnita{};
// Shown value = internal value x factor.
inline std::array<float, NumeroVociUnita> FattoreUnita{};
// Added after the factor for temperatures only: 32 in degrees Fahrenheit, else 0.
inline int16_t OffsetTemperatura = 0;
// Bracketed label beside boxes, axes and table headers, e.g. "[mm]".
inline std::array<std::string, NumeroVociUnita> EtichettaUnita{};
// Short symbol at the end of range hints and on graphs, e.g. "mm".
inline std::array<std::string, NumeroVociUnita> SiglaUnita{};
// Number pattern for FormattaNumero.
inline std::array<std::string, NumeroVociUnita> FormatoUnita{};
// Decimals the key filter lets the user type.
inline std::array<int16_t, NumeroVociUnita> DecimaliUnita{};
// Rounding multiplier used when graphs round, compare and interpolate values.
inline std::array<int16_t, NumeroVociUnita> ArrotondamentoUnita{};

// Settings of the choices: application LoadSaveFile::NomeImpostazioni, this section,
// keys ChiaveUnita + entry number.
inline const std::string SezioneUnita = "System";
inline const std::string ChiaveUnita = "Unit";

// Start-up: reads the choices, then builds the tables.
void InizializzaUnita();
// Every quantity in its internal unit, tables built: the choices before start-up reads the
// user's (the one state reset gives them back, so every test starts from them).
void UnitaInterne();
// Reads every choice 0 to 21 from the settings; an absent key gives 0.
void LeggiUnita();
// Writes every choice 0 to 21 to the settings.
void SalvaUnita();
// Rebuilds the rows of quantities 1 to 19 from their choices.
void CostruisciTabellaUnita();

// Internal value -> value shown in the chosen unit (temperatures add the offset).
float ValoreInUnita(int grandezza, float interno);
// Typed value in the chosen unit -> internal value.
float ValoreInterno(int grandezza, float mostrato);
// Internal value as shown text: converted, then formatted with the quantity's pattern.
std::string TestoInUnita(int grandezza, float interno);
// Range hint of a box: hint, " [", minimum, "; ", maximum, "] ", symbol; the limits are
// internal and shown converted.
std::string TestoIntervallo(std::string_view suggerimento, int grandezza, float minimo, float massimo);

// A range hint that says what the box's check takes. An end is a limit in the internal
// unit and whether the limit itself passes; the box is read as its check reads it:
// (number typed - offset) / factor in single precision, typed with `decimali` decimals.
// An end that follows another box's value names that box and its value (`origine`,
// "name = value unit"): where the ends leave no value, the range is told as that value, the
// one to put right, never as two crossed ends.
// A box of a test's pages as the check of a whole test names it: its page (numbered by
// project/ValoriRifiutati.h) and its number in that page's refusals.
struct Riferimento {
  int pagina = 0;
  int casella = 0;
  bool operator==(const Riferimento&) const = default;
};
// The boxes an end follows: a value the end refuses has the first of them that is refused
// too as its cause (its range says nothing until that one is put right).
using Seguite = std::vector<Riferimento>;
struct Estremo {
  double limite = 0;
  bool incluso = true;
  std::string origine = {};
  Seguite segue = {};
};
// An end whose limit passes the check, and one where only values beyond it pass.
inline Estremo Da(double limite, std::string origine = {}, Seguite segue = {}) {
  return {limite, true, std::move(origine), std::move(segue)};
}
inline Estremo Oltre(double limite, std::string origine = {}, Seguite segue = {}) {
  return {limite, false, std::move(origine), std::move(segue)};
}
struct ScalaCasella {
  float fattore = 1;
  float offset = 0;
  int16_t decimali = 2;
  std::string formato = "##0.0#";
  std::string sigla; // unit symbol after the range
};
// The scale of quantity g in the user's unit (factor, offset, typing decimals, pattern, symbol).
ScalaCasella ScalaDi(int grandezza);
// A plain number typed with the dimensionless decimals and pattern, then the symbol given;
// a whole number (a count, an engine speed) has no decimals to type, nor to show.
ScalaCasella ScalaNumero(std::string sigla, bool intero = false);
// One end as the hint shows it, in the pattern (with the decimals typed where it shows
// fewer): the value nearest the limit, on the box's typing grid, that the check takes; an
// excluded end, or one that the user's unit would put outside, lies a step inside it.
std::string TestoEstremo(const Estremo& e, bool minimo, const ScalaCasella& s);
// hint, " [", the lower end, "; ", the upper end, "] ", symbol.
std::string TestoIntervalloAmmesso(std::string_view suggerimento, const Estremo& minimo, const Estremo& massimo,
                                   const ScalaCasella& s);
// A box's range as its check takes it, with the scale the box shows it in: one value that
// both the hint and the range message are made from.
struct Ambito {
  Estremo minimo, massimo;
  ScalaCasella scala;
};
std::string TestoIntervalloAmmesso(std::string_view suggerimento, const Ambito& a);
// Whether a value (internal unit, single precision as the checks compare) passes both ends.
// A limit worked out in single precision (1.5 times a width typed in inches) that lies a
// few units of its last place from a value the box's typing grid shows exactly stands for
// that value: an end that includes it also takes that value typed.
bool AmmessoDa(const Ambito& a, float valore);
// Whether a value passes one end (a lower end when `minimo`) of a box of scale s, as
// AmmessoDa takes it.
bool EntroEstremo(const Estremo& e, bool minimo, float valore, const ScalaCasella& s);
// The boxes a value the range refuses follows: those of the end it does not pass (of both
// ends where the range holds no value, or the value passes them: a rule tying boxes).
Seguite SeguiteDa(const Ambito& a, float valore);
// Whether no value typed on the box's grid passes both ends (the lower end shown lies above
// the upper one): a value another box holds leaves this one none.
bool AmbitoVuoto(const Ambito& a);
// What a range message gives of the range its check takes: [MsgBox] 18, ": [", the lower
// end, "; ", the upper end, "]", and a blank and the unit's symbol when there is one; the
// ends as the hint shows them. A range that holds no value gives [MsgBox] 18, ": ", and
// what NessunValore says.
std::string CondizioneIntervallo(const Ambito& a);
// The same message for a value the range refuses, naming the value the end it does not pass
// follows when that end has one: "Allowed: [3.01; 54.0] mm while Bridge width = 3.0 mm".
std::string CondizioneIntervallo(const Ambito& a, float valore);
// A range that holds no value: [MsgBox] 104, then [MsgBox] 105 and the values its ends follow
// ("name = value unit"), joined by [MsgBox] 106.
std::string NessunValore(const Ambito& a);
// The origin of an end: another box's name and the value it holds, shown in its own scale.
std::string Origine(std::string_view nome, double valore, const ScalaCasella& s);
// What a box's key filter lets through of its range: up to the upper end its hint shows,
// from 0 or the lower end shown where that is negative; none where the range holds no value
// (the check then names the value to put right).
struct Digitabile {
  double minimo = 0, massimo = 0;
};
std::optional<Digitabile> DigitabileDa(const Ambito& a);

} // namespace Generale
