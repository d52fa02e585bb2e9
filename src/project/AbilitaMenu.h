#pragma once
// The enabling rules of the main window's commands and the call that applies them.
// Pages and loaders call AbilitaMenu(); the main window installs what it does.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Generale {

// The page flags of one loaded test that the enabling rules read.
struct PagineProva {
  bool nascosta = false;      // hidden in the graphs
  int16_t manovellismo = 0;   // crank page
  int16_t distribuzione = 0;  // timing angles
  int16_t configurazione = 0; // port configuration
  int16_t distanze = 0;       // distances between ports
  int16_t luci = 0;           // port design
  int16_t lamelle = 0;        // reed pack
  int16_t alimentazione = 0;  // intake
  int16_t combustione = 0;    // combustion
  int16_t scarico = 0;        // exhaust
  int16_t valvolaRotante = 0; // intake through a rotary valve
};

// What the flag-driven commands of the main window may do.
struct Abilitazioni {
  bool simulazione = false;           // simulation menu
  bool menuGrafici = false;           // graphs menu
  bool menuTabelle = false;           // tables menu
  std::array<bool, 16> inserimento{}; // input items 7 to 15 (index = item)
  bool finestraGrafici = false;       // graphs item 1, toolbar 11
  bool tabellaGrandezze = false;      // tables item 1, toolbar 13
  bool salva = false;                 // File 6 and 7, toolbar 4 and 7
};

// The enabling rules over tests 1..n (element 0 is test 1). datiPresenti is -1 when a
// test holds data.
Abilitazioni CalcolaAbilitazioni(const std::vector<PagineProva>& prove, int16_t datiPresenti);

// Enables the main window's menus and toolbar buttons from the page flags of the tests;
// nothing while no main window has installed AvvisoAbilitaMenu.
void AbilitaMenu();
// Set by the main window: refreshes its menus (called after each group reloaded).
inline std::function<void()> AvvisoAbilitaMenu;

} // namespace Generale
