#pragma once
// Building the table window's grid: kind 1, the curve of the graph on show for every
// visible test against the graph's X quantity; kind 2, the six crank-mechanism quantities
// of one test against crank angle. Both at every stored point or at a step of the X
// quantity. Pure of widgets: the window shows the grid, tests and the benchmark call
// these directly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/DatiGriglia.h"

namespace Tabelle {

// The X values of the stepped rows from xIniziale by `passo`, in single precision: a row
// follows while 10 x X is not greater than 10 x (xFinale - passo), so there is always one
// row and the last is the first X past xFinale - passo. No rows for a step that is not
// positive; at most MassimoRighePasso rows.
constexpr int MassimoRighePasso = 200000;
std::vector<float> RigheAPasso(float xIniziale, float xFinale, float passo);

// The step list: the every-point entry (text 6 of "Tab"), then "0.5", "1", "2", "5"; a
// kind-1 table of several visible tests against crank angle has no every-point entry.
// A kind-1 table against engine speed lists every point, then 50, 100, 250 and 500 rpm.
std::vector<std::string> VociPasso(int16_t tipo, int16_t proveVisibili);
// The caption of the step list: "Step" and the unit of the table's X quantity.
std::string EtichettaPasso(int16_t tipo);
// True when the list has no every-point entry.
bool SenzaTuttiIPunti(int16_t tipo, int16_t proveVisibili);
// The list index that a remembered full-list index selects, and the full-list index a
// list index is remembered as.
int IndiceListaDaMemoria(int16_t memoria, int16_t tipo, int16_t proveVisibili);
int16_t MemoriaDaIndiceLista(int indice, int16_t tipo, int16_t proveVisibili);
// The remembered step of the window's X quantity: kind 1 that of ColoriScale.AsseX,
// kind 2 the crank angle's.
int16_t& MemoriaPasso(int16_t tipo);
// The step of a list text, in the X quantity's internal unit; 0 for the every-point entry.
float PassoDaTesto(std::string_view testo);

// The tests a kind-1 table fills: 1..ProvaCorrente not hidden.
std::vector<int16_t> ProveVisibili();

struct TabellaCostruita {
  DatiGriglia Griglia;
  // The window caption, when the build sets one.
  bool ConTitolo = false;
  std::string Titolo;
};

// The whole grid of a table of kind `tipo` for test `prova` (kind 2, and kind 1 with one
// visible test) at step `passo` (0 every point). A kind-1 table against engine speed has
// the speed's name and unit over its X column and, at every point, a row for each speed
// any visible test simulated. Sets Grafici::PuntiGrafico to 360 when
// it is 0; a stepped kind-2 build loads the test's entry of Grafici::ArchivioTabella.
TabellaCostruita CostruisciTabella(int16_t tipo, int16_t prova, float passo);

// The tab-separated kind-2 row of test `prova` at whole degree `grado` (0..360).
std::string RigaCinematica(int16_t prova, int grado);

} // namespace Tabelle
