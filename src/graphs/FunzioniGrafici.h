#pragma once
// The rules of the graph options dialog apart from its widgets: which panel a page
// shows and how wide the value pages are, the markers of the value pages, the custom
// axis check and key limits, the unit choice, and closing tests (the slots compacted
// with everything each test owns).
#include <array>
#include <cstdint>
#include <string>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"

namespace Grafici {

// Page of the options dialog shown last (1..12); kept after the dialog closes.
inline int16_t PaginaFunzioni = 0;

enum PaginaOpzioni : int16_t {
  PaginaMassimi = 1,
  PaginaMinimi = 2,
  PaginaMedie = 3,
  PaginaAsseX = 4,
  PaginaScalaX = 5,
  PaginaScalaY = 6,
  PaginaUnita = 7,
  PaginaNascondiProve = 8,
  PaginaChiudiProve = 9,
  PaginaDatiProve = 10,
  PaginaColori = 11,
  PaginaTabQuery = 12,
};

// Panel PicFunzioni(1..8) of a page; 0 for a page with no panel.
int16_t PannelloPagina(int16_t pagina);
// Outer width in twips of a value page (1..3) for n loaded tests.
double LarghezzaPaginaValori(int16_t pagina, int16_t prove);
constexpr double LarghezzaCellaValori = 855;
// Height in twips of the hide-tests (8) or close-tests (9) page for n tests.
double AltezzaPaginaProve(int16_t pagina, int16_t prove);

// Pixel row of a value's marker on the plot the last drawing left (value in internal units).
float OrdinataMarcatore(float valore);

// ---- custom axes (pages 5 and 6) ----
struct ValoriScala {
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0; // internal units
};
// Checks the pair the page shows (5: X boxes 0 and 1, 6: Y boxes 2 and 3), in the units
// typed, against the current axis ends; returns 0 when it passes, else the number of the
// "Curve" text that names the failure (25 or 26). All four values are returned divided by
// their factors, whichever pair was checked.
int16_t VerificaScala(const std::array<std::string, 4>& testi, int16_t pagina, ValoriScala& valori);
// Box i (0..3: X start and end, Y start and end) showing the stored custom end of the
// graph on show: the text the dialog gives it and the value (internal unit).
Generale::Lettura ScalaPersonalizzataMostrata(int casella);
// Decimals a range box accepts for an axis rounding multiplier.
int16_t DecimaliArrotondamento(int16_t moltiplicatore);
struct LimitiCasella {
  float Minimo = 0, Massimo = 0;
  int16_t Decimali = 0;
};
// What typing may leave in range box 0..3, the other boxes holding testi.
LimitiCasella LimitiCasellaScala(int casella, const std::array<std::string, 4>& testi);
// The range hint of box 0..3: "Allowed range: [min; max] symbol".
std::string SuggerimentoScala(int casella, const std::array<std::string, 4>& testi);
// Texts of the four boxes on showing pages 5 and 6.
std::array<std::string, 4> TestiScala();

// ---- units (page 7) ----
// The option groups by frame number: quantity and number of options.
struct GruppoUnita {
  int16_t Grandezza;
  int16_t Opzioni;
};
constexpr std::array<GruppoUnita, 10> GruppiUnita{{{Generale::UnitaLunghezza, 2},
                                                   {Generale::UnitaVelocita, 2},
                                                   {Generale::UnitaAccelerazione, 3},
                                                   {Generale::UnitaPotenza, 3},
                                                   {Generale::UnitaCilindrata, 3},
                                                   {Generale::UnitaCoppia, 3},
                                                   {Generale::UnitaTemperatura, 2},
                                                   {Generale::UnitaPressione, 2},
                                                   {Generale::UnitaSuperficie, 2},
                                                   {Generale::UnitaSollecitazioni, 3}}};
// Ticked option of each frame; -1 for none.
using SpunteUnita = std::array<int16_t, 10>;
// The options the page ticks for the present choices (a choice outside its group ticks none).
SpunteUnita SpunteDaScelte(const std::array<int16_t, Generale::NumeroVociUnita>& scelte);
// The metric (0) or imperial (1) preset; any other index leaves the ticks.
SpunteUnita PresetUnita(int16_t indice, const SpunteUnita& attuali);
// Commits the ticks into the choices, with the followers of pressure, area and power;
// true when any choice changed.
bool ConfermaUnita(const SpunteUnita& spunte, std::array<int16_t, Generale::NumeroVociUnita>& scelte);

// ---- closing tests ----
using SlotProve = std::array<int16_t, 7>; // elements 1..6
template <typename T> void ScambiaValori(T& a, T& b) {
  T t = std::move(a);
  a = std::move(b);
  b = std::move(t);
}
// Exchanges everything two slots hold: record, kinematics, port and performance tables,
// port working tables and state, reed/intake/exhaust working copies, file path, saved
// and hidden flags.
void ScambiaProve(int16_t a, int16_t b);
// Moves the test of slot ordine(i) into slot i for i = primo .. n - 1 by exchanges.
void OrdinaProve(const SlotProve& ordine, int16_t primo, int16_t n);
// The order that lists the kept slots first, then the closed ones, each ascending.
SlotProve OrdineChiusura(const SlotProve& tieni, int16_t primo, int16_t n);
// Keeps the slots flagged 1 (from primo up to the loaded count), moves them down in
// order, sets the count; the freed slots become empty tests without a path, the working
// copies of the kept ones are reloaded from their records.
void ChiudiProve(const SlotProve& tieni, int16_t primo);

} // namespace Grafici
