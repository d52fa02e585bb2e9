#pragma once
// The port configuration schematic as a state: which shapes are shown, which click areas
// respond, and the three check boxes (0 unticked, 1 ticked, 2 greyed). The rules of the
// clicks and of the boxes are functions on this state, so the page is a thin view of it.
#include <array>

#include "project/ConfigurazioneLuci.h"
#include "project/DatiProva.h"

namespace SchemaLuci {

struct Casella {
  int valore = 0;
  bool abilitata = true;
};

struct Stato {
  // Shapes: LuceSca 0 (the filler between the exhaust halves: shown = no bridge), 4, 5
  // (auxiliary exhausts); LuceTra 2..5 (pairs 2, 3); Boost 0, 1 (halves), 2, 3 (bridge
  // strips); LuceAsp 0, 1 (intake halves), 2, 3 (extension as boost).
  std::array<bool, 6> LuceSca{true, true, true, false, false, false};
  std::array<bool, 6> LuceTra{true, true, false, false, false, false};
  std::array<bool, 4> Boost{};
  std::array<bool, 4> LuceAsp{};
  // Click areas: the third pair's and the boost's respond; the intake's are shown.
  bool LblTra3Abilitate = true;
  bool LblBoostAbilitate = true;
  bool LblAspVisibili = true;
  Casella ChkBoost, ChkValvola, ChkAsp;
};

// The schematic of a test's port records (every activation).
Stato Carica(const std::array<DatiLuce, 8>& luci);

// Clicks on the click areas; lato is the element index (4 or 5, 2 or 3, 0 or 1...).
void ClickScarico(Stato& s);
void ClickAusiliari(Stato& s, int lato);
void ClickTravaso2(Stato& s, int lato);
void ClickTravaso3(Stato& s, int lato);
void ClickBoost(Stato& s, int lato);
void ClickAspirazione(Stato& s, int lato);

// A value change of a box, by the designer or by the page, runs the box's handler.
void ImpostaBoost(Stato& s, int valore);
void ImpostaAsp(Stato& s, int valore);
void ImpostaValvola(Stato& s, int valore);
// A designer's click on a box: an enabled box goes between 0 and 1 (never to greyed).
void CliccaBoost(Stato& s);
void CliccaAsp(Stato& s);
void CliccaValvola(Stato& s);

// What Next stores.
LUCI::SceltaConfigurazione Scelta(const Stato& s);

} // namespace SchemaLuci
