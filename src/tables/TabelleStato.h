#pragma once
// What the tables keep between openings for the program run: the kind of table the
// table window shows and the step chosen last for each X quantity. Written to no file.
#include <cstdint>

namespace Generale {

// Kinds of the table window (values of TipoTabella).
enum GenereTabella : int16_t {
  TabellaGrandezzeVisualizzate = 1, // the curve of the graph on show, one column per visible test
  TabellaGrandezzeCalcolate = 2,    // the six crank-mechanism quantities of one test
};
// Written only by the opener of the table window.
inline int16_t TipoTabella = TabellaGrandezzeCalcolate;

} // namespace Generale

namespace Grafici {

// Index into the full five-entry step list (every point, 0.5, 1, 2, 5), one per X
// quantity: crank angle, engine speed, time.
inline int16_t PassoTabellaAngolo = 0;
inline int16_t PassoTabellaRegime = 0;
inline int16_t PassoTabellaTempo = 0;

} // namespace Grafici

namespace Tabelle {
// The tables' state back to the start of a run.
void AzzeraStato();
} // namespace Tabelle
