/*
 * Keeps the port schematic's click and check-box rules as plain functions over one Stato, so the
 * page only shows that state. Carica builds a fresh state from a test's eight records. Each Click
 * function toggles a shape group and then re-applies the box enabling. Each Imposta function is a
 * box's handler: it acts only on a real value change. Abilita ties enabling to the greyed value 2.
 * Scelta reads back the first element of each group for storing.
 */
#include "portlayout/SchemaConfigurazione.h"

#include "ports/SagomaLuce.h"

namespace SchemaLuci {

namespace {

// The boxes' rule after their enabled state is set: a disabled box is greyed, a greyed
// box that becomes possible is ticked.
void Abilita(Stato& s, Casella Stato::*c, bool abilitata, void (*imposta)(Stato&, int)) {
  (s.*c).abilitata = abilitata;
  // Greying goes through the handler so its side effects run. Re-enabling a greyed box ticks it (2
  // becomes 1), while a 0 or 1 box keeps its value.
  if (!abilitata) imposta(s, 2);
  else if ((s.*c).valore == 2) imposta(s, 1);
}
void AbilitaBoost(Stato& s, bool a) { Abilita(s, &Stato::ChkBoost, a, ImpostaBoost); }
void AbilitaAsp(Stato& s, bool a) { Abilita(s, &Stato::ChkAsp, a, ImpostaAsp); }
void AbilitaValvola(Stato& s, bool a) { Abilita(s, &Stato::ChkValvola, a, ImpostaValvola); }

} // namespace

void ImpostaBoost(Stato& s, int v) {
  // The early return means setting the same value runs no side effects, so a box already at 0
  // leaves its strips untouched.
  if (s.ChkBoost.valore == v) return;
  s.ChkBoost.valore = v;
  // Value 2 (greyed) leaves the bridge strips as they were.
  if (v == 1) s.Boost[2] = s.Boost[3] = true;
  else if (v == 0) s.Boost[2] = s.Boost[3] = false;
}

void ImpostaAsp(Stato& s, int v) {
  if (s.ChkAsp.valore == v) return;
  s.ChkAsp.valore = v;
  s.LuceAsp[2] = s.LuceAsp[3] = v == 1;
  // The boost click area responds only while the intake extension is not shown as boost.
  s.LblBoostAbilitate = !s.LuceAsp[2];
}

void ImpostaValvola(Stato& s, int v) {
  if (s.ChkValvola.valore == v) return;
  s.ChkValvola.valore = v;
  s.LblAspVisibili = v != 1;
}

void CliccaBoost(Stato& s) {
  // A greyed but enabled box (2) goes to 1 on click, since it is not 1.
  if (s.ChkBoost.abilitata) ImpostaBoost(s, s.ChkBoost.valore == 1 ? 0 : 1);
}
void CliccaAsp(Stato& s) {
  if (s.ChkAsp.abilitata) ImpostaAsp(s, s.ChkAsp.valore == 1 ? 0 : 1);
}
void CliccaValvola(Stato& s) {
  if (s.ChkValvola.abilitata) ImpostaValvola(s, s.ChkValvola.valore == 1 ? 0 : 1);
}

Stato Carica(const std::array<DatiLuce, 8>& l) {
  Stato s;
  // The page is new at each opening: boxes at 0, every shape as designed.
  s.ChkBoost = s.ChkValvola = s.ChkAsp = Casella{};
  s.LuceSca[0] = !Disegno::DivisaDaTraversino(LuceScaricoPrincipale, l[0]);
  s.LuceSca[4] = s.LuceSca[5] = l[1].Visibile != 0;
  s.LuceTra[2] = s.LuceTra[3] = l[3].Visibile != 0;
  if (l[3].Visibile == 0) s.LblTra3Abilitate = l[3].Presente != 0;
  s.LuceTra[4] = s.LuceTra[5] = l[4].Visibile != 0;
  s.Boost[0] = s.Boost[1] = l[5].Visibile != 0;
  s.Boost[2] = s.Boost[3] = Disegno::DivisaDaTraversino(LuceBoost, l[5]);
  s.LuceAsp[0] = s.LuceAsp[1] = l[6].Visibile != 0;
  s.LuceAsp[2] = s.LuceAsp[3] = l[7].Visibile != 0;
  s.LblBoostAbilitate = l[7].Presente != -1;
  // The handlers run before the enabling, so a box that ends up disabled is greyed (2) rather than
  // left at 0 or 1.
  ImpostaBoost(s, Disegno::DivisaDaTraversino(LuceBoost, l[5]) ? 1 : 0);
  AbilitaBoost(s, l[5].Visibile != 0);
  // Value 1 overrides the extension shapes and the boost click area set just above; value 0
  // changes nothing, because the box is already 0.
  ImpostaAsp(s, l[7].Presente == -1 ? 1 : 0);
  // With flags -1 (yes) and 0 (no), this is true only when the intake is present and the boost is
  // not.
  AbilitaAsp(s, ((~l[5].Presente) & l[6].Presente) != 0);
  ImpostaValvola(s, l[6].ValvolaRotante == -1 ? 1 : 0);
  AbilitaValvola(s, l[6].Presente != -1);
  return s;
}

void ClickScarico(Stato& s) { s.LuceSca[0] = !s.LuceSca[0]; }

void ClickAusiliari(Stato& s, int lato) {
  const bool via = s.LuceSca[static_cast<size_t>(lato)];
  // Both auxiliary exhausts follow the clicked one, flipped together.
  s.LuceSca[4] = s.LuceSca[5] = !via;
}

void ClickTravaso2(Stato& s, int lato) {
  if (s.LuceTra[static_cast<size_t>(lato)]) {
    // Hiding the second pair also hides the third and locks the third pair's click area.
    for (int i = 2; i <= 5; ++i) s.LuceTra[static_cast<size_t>(i)] = false;
    s.LblTra3Abilitate = false;
  } else {
    s.LuceTra[2] = s.LuceTra[3] = true;
    s.LblTra3Abilitate = true;
  }
}

void ClickTravaso3(Stato& s, int lato) {
  if (!s.LblTra3Abilitate) return;
  const bool via = s.LuceTra[static_cast<size_t>(lato)];
  s.LuceTra[4] = s.LuceTra[5] = !via;
}

void ClickBoost(Stato& s, int lato) {
  if (!s.LblBoostAbilitate) return;
  const bool via = s.Boost[static_cast<size_t>(lato)];
  s.Boost[0] = s.Boost[1] = !via;
  AbilitaBoost(s, s.Boost[0]);
  // The intake box is possible only with the intake shown and no boost.
  AbilitaAsp(s, s.LuceAsp[0] && !s.Boost[0]);
}

void ClickAspirazione(Stato& s, int lato) {
  if (!s.LblAspVisibili) return;
  if (s.LuceAsp[static_cast<size_t>(lato)]) {
    s.LuceAsp = {};
  } else {
    s.LuceAsp[0] = s.LuceAsp[1] = true;
    // The extension follows the intake box's tick when the intake reappears.
    s.LuceAsp[2] = s.LuceAsp[3] = s.ChkAsp.valore == 1;
  }
  AbilitaAsp(s, s.LuceAsp[0] && !s.Boost[0]);
  AbilitaValvola(s, !s.LuceAsp[0]);
  s.LblBoostAbilitate = !s.LuceAsp[2];
}

LUCI::SceltaConfigurazione Scelta(const Stato& s) {
  LUCI::SceltaConfigurazione c;
  c.RaccordoScaricoVisibile = s.LuceSca[0];
  c.ScarichiAusiliariVisibili = s.LuceSca[4];
  c.Travaso2Visibile = s.LuceTra[2];
  c.Travaso3Visibile = s.LuceTra[4];
  c.BoostVisibile = s.Boost[0];
  c.AspirazioneVisibile = s.LuceAsp[0];
  c.ChkBoost = s.ChkBoost.valore;
  c.ChkAsp = s.ChkAsp.valore;
  c.ChkValvola = s.ChkValvola.valore;
  return c;
}

} // namespace SchemaLuci
