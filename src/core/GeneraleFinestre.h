#pragma once
// Window helpers of the shell that need no widgets: text shortening, form placement
// arithmetic, the main window's caption and the enabling rules of its commands.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Generale {

// A text longer than max (max > 9) becomes its first third, "..." and its last third.
std::string AbbreviaTesto(const std::string& testo, int16_t max);

struct Rettangolo {
  int left = 0, top = 0, width = 0, height = 0;
};

// Where a form of the given size goes when centred over its owner: moved left or up so
// that it does not pass the screen's right or bottom edge, then held at 0 so a form
// larger than the screen shows its top-left corner (title bar and first controls).
Rettangolo PosizioneCentrata(const Rettangolo& owner, int formWidth, int formHeight,
                             const Rettangolo& schermo);

// Caption start shared by every window: company, blank, product, blank, major.minor.
std::string IntestazioneTitolo();
// Full caption: header, three blanks, [Menu] 2, " - [", text, the test suffix, "]".
std::string TitoloFinestra(const std::string& testo);
// text followed by the loaded-test suffix (" - path" or " - n [Common] 34").
std::string TitoloProve(const std::string& testo);

// The page flags of one loaded test that the enabling rules read.
struct PagineProva {
  bool nascosta = false;       // hidden in the graphs
  int16_t manovellismo = 0;    // crank page
  int16_t distribuzione = 0;   // timing angles
  int16_t configurazione = 0;  // port configuration
  int16_t distanze = 0;        // distances between ports
  int16_t luci = 0;            // port design
  int16_t lamelle = 0;         // reed pack
  int16_t alimentazione = 0;   // intake
  int16_t combustione = 0;     // combustion
  int16_t scarico = 0;         // exhaust
  int16_t valvolaRotante = 0;  // intake through a rotary valve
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

} // namespace Generale
