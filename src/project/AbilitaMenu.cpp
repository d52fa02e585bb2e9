/*
 * Turns the visible tests' page flags into the main window's enable flags; a flag is on when any
 * shown test allows it (-1 counts as set), and AbilitaMenu only calls the installed refresh.
 */
#include "project/AbilitaMenu.h"

namespace Generale {

Abilitazioni CalcolaAbilitazioni(const std::vector<PagineProva>& prove, int16_t datiPresenti) {
  Abilitazioni a;
  const bool dati = datiPresenti == -1;
  auto t = [](int16_t f) { return f == -1; };
  for (const PagineProva& p : prove) {
    if (p.nascosta) continue;
    // Simulation needs one single test with all six of these pages set.
    a.simulazione |= t(p.manovellismo) && t(p.distribuzione) && t(p.configurazione) && t(p.alimentazione) &&
                     t(p.combustione) && t(p.scarico);
    a.menuGrafici |= dati || t(p.combustione);
    a.menuTabelle |= dati || t(p.lamelle) || t(p.combustione);
    a.inserimento[7] |= t(p.configurazione);
    a.inserimento[8] |= t(p.manovellismo);
    a.inserimento[9] |= t(p.distribuzione);
    a.inserimento[10] |= t(p.distanze);
    a.inserimento[11] |= p.valvolaRotante == 0 && t(p.luci);
    // A rotary-valve test enables item 12 from its port page instead of its reeds.
    a.inserimento[12] |= p.valvolaRotante != 0 ? t(p.luci) : t(p.lamelle);
    a.inserimento[13] |= t(p.alimentazione);
    a.inserimento[14] |= t(p.combustione);
    a.inserimento[15] |= t(p.scarico);
    a.finestraGrafici |= t(p.manovellismo);
    a.tabellaGrandezze |= t(p.manovellismo);
  }
  // Saving ignores the tests and follows datiPresenti alone.
  a.salva = dati;
  return a;
}

void AbilitaMenu() {
  if (AvvisoAbilitaMenu) AvvisoAbilitaMenu();
}

} // namespace Generale
