/*
 * Resets the table window's kind and the three remembered steps to their start values.
 */
#include "tables/TabelleStato.h"

namespace Tabelle {

void AzzeraStato() {
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  Grafici::PassoTabellaAngolo = 0;
  Grafici::PassoTabellaRegime = 0;
  Grafici::PassoTabellaTempo = 0;
}

} // namespace Tabelle
