#pragma once
// Rules of the two simulation data pages (speed range; ambient and calibration data):
// the limits that follow the typed speeds, the texts the boxes open with, the typing
// rule and the range hint of each box, and each page's check. Pure: box texts in, the
// values to store or the name of the first failing rule out. The unit tables are read
// as they stand.
#include <array>
#include <cstdint>
#include <string>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "project/DatiProva.h"

namespace Prest {

// Typing rule of one box: the key filter's minimum, maximum and decimals.
struct RegolaCasellaSimulazione {
  double minimo = 0;
  double massimo = 0;
  int16_t decimali = 0;
};

// ---- Speed-range page ----

// The moving limits of the speed page, rpm.
struct LimitiRegimi {
  int16_t RegimeFinaleMinimo = 1000; // lowest allowed highest speed
  int16_t PassoMinimo = 0;
  int16_t PassoMassimo = 0;
};

// Lowest allowed highest speed after box 0 changed: 1000, or the lowest speed and the least
// step above it, so that the step always has a range.
int16_t RegimeFinaleMinimo(const std::string& testoIniziale);
// Step limits after box 0 or box 1 changed.
void LimitiPasso(const std::string& testoIniziale, const std::string& testoFinale, LimitiRegimi& limiti);

// Texts of boxes 0..2 at opening, from the stored record (defaults 2000, 12000, 250).
std::array<std::string, 3> TestiRegimi(const DatiSimulazione& d);
// Key rule of box i (0..2): what its range lets through (Generale::DigitabileDa).
RegolaCasellaSimulazione RegolaRegimi(int i, const LimitiRegimi& limiti);
// The range box i takes, with the limits as they stand: the one description of the page's
// limits, which its check, its hint, its key filter and the run read.
Generale::Ambito AmbitoRegimi(int i, const LimitiRegimi& limiti);
// Status-bar range hint of box i: hint, " [", min, "; ", max, "] ", unit.
std::string IntervalloRegimi(int i, const LimitiRegimi& limiti);

struct EsitoRegimi {
  std::string nome; // failing rule's name for the message; empty when valid
  std::string condizione; // the range the failing rule checks, as the message gives it
  int casella = -1;  // the failing rule's box (0..2)
  int16_t iniziale = 0, finale = 0, passo = 0;
  bool Valido() const { return nome.empty(); }
};
// The check, in rule order; the first failure only.
EsitoRegimi ControllaRegimi(const std::array<std::string, 3>& testi, const LimitiRegimi& limiti);
// Stores a valid result; true when the record changed.
bool MemorizzaRegimi(DatiSimulazione& d, const EsitoRegimi& e);
// What the page opens with and accepts when OK is pressed without typing: its opening
// texts, the limits its boxes set from them, its check.
EsitoRegimi RegimiAccettati(const DatiSimulazione& d);

// ---- Ambient and calibration page ----

constexpr int CaselleTaratura = 7;

// Texts of boxes 0..6 at opening, in the user's units with the defaults for a shown 0;
// each carries the stored value it shows.
std::array<Generale::Lettura, CaselleTaratura> TestiTaratura(const DatiSimulazione& d);
// Key rule of box i (0..6), in the user's units: up to the upper end its hint shows, and
// reaching 0 (or the lower end shown below it), so that every value the check takes can be
// typed digit by digit in every unit.
RegolaCasellaSimulazione RegolaTaratura(int i);
// The range box i takes, the one description of the page's limits (its check, hint, key
// filter and the run read it), and its hint.
Generale::Ambito AmbitoTaratura(int i);
std::string IntervalloTaratura(int i);
// The simulated power (kW) and torque (N m) of the calibration run in the user's power
// and torque units; empty unless a comparison is awaited.
std::string TestoPotenzaSimulata(const DatiSimulazione& d);
std::string TestoCoppiaSimulata(const DatiSimulazione& d);
// A power of the run (kW) in the user's power unit.
std::string TestoPotenza(float potenzaKW);

struct EsitoTaratura {
  std::string nome; // failing rule's name; empty when valid
  std::string condizione; // the range the failing rule checks, as the message gives it
  int casella = -1;  // the failing rule's box (0..6)
  float temperatura = 0, pressione = 0, umidita = 0;
  int16_t regime = 0;
  float scarico = 0;
  int16_t suPotenza = 0; // -1 power option, 0 torque option
  float banco = 0;       // bench value of the chosen option, internal unit (bench mode only)
  bool Valido() const { return nome.empty(); }
};
// The check; confrontoBanco -1 is the bench mode, which also checks the chosen bench box.
// A box still showing its stored value gives that value exactly.
EsitoTaratura ControllaTaratura(const std::array<Generale::Lettura, CaselleTaratura>& testi, int16_t confrontoBanco,
                                bool suPotenza);
// Stores a valid result (the bench value only in bench mode); true when the record changed.
bool MemorizzaTaratura(DatiSimulazione& d, const EsitoTaratura& e, int16_t confrontoBanco);
// A comparison left without its bench value: the calibration goes back to what `prima`
// held (its speed and exhaust-gas temperature, the bench values and the option, the
// simulated point and whether a comparison is awaited), so that no correction pairs an
// earlier bench value with a later run. The ambient data keep what the page stored.
// True when the record changed.
bool RipristinaTaratura(DatiSimulazione& d, const DatiSimulazione& prima);

} // namespace Prest
