#pragma once
// The values of a test that the data pages' own checks refuse. A project file holds what
// its writer put there: a value no page would store (an ambient pressure of 0, a bore of
// 1e30) still reads as a number. Opening or importing such a test says which values its
// pages refuse, and loads it so that they can be corrected there; a run refuses it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GeneraleUnita.h"
#include "project/DatiProva.h"

namespace Generale {

// The pages of a test as the check of a whole test numbers them in a box's reference
// (Riferimento::pagina, core/GeneraleUnita.h); each box keeps the number of its page's
// refusals. The shape dialog's boxes are numbered per port: TxtDati(k) as k, the radius
// R1..R4 as 10..13.
enum PaginaProva : int {
  PaginaManovellismo = 1,
  PaginaFasatura,
  PaginaDistanze,
  PaginaValvolaRotante,
  PaginaLamelle,
  PaginaAlimentazione,
  PaginaCombustione,
  PaginaScarico,
  PaginaTaratura,
  PaginaRegimi,
  PaginaLuce = 100, // + TipoLuce
};
constexpr int CasellaRaggio = 10; // + the radius 0..3 (R1..R4) on a port's page
inline Riferimento CasellaProva(int pagina, int casella) { return {pagina, casella}; }
inline Riferimento CasellaLuce(int luce, int casella) { return {PaginaLuce + luce, casella}; }
// The crank's boxes the other pages' ranges follow.
inline const Riferimento Alesaggio{PaginaManovellismo, 0}, Corsa{PaginaManovellismo, 1},
    LunghezzaBiella{PaginaManovellismo, 2};
// What a port's swept height follows: the crank's stroke and rod, and the timing boxes of
// its group (the intake's its opening and full opening, its extension also its own opening).
Seguite AltezzaSpazzataSegue(int luce);

struct ValoreRifiutato {
  std::string pagina; // the page's name, as its title bar reads
  std::string valore; // the value's name, as the page's own message names it
  bool regimi = false; // the speed-range page (a run asks for it itself)
  // The value as the test stores it, in the user's unit with the unit's symbol ("0 mbar");
  // empty when the refusal is of no one box.
  std::string memorizzato;
  // What the page's check says the value must be, as its message gives it: the range its
  // hint shows ("Allowed: [a; b] unit") or, where a rule ties boxes, that rule.
  std::string ammesso;
  // The page shows its default in place of the stored value (a 0): the page looks right,
  // and only confirming it stores the value shown.
  bool predefinito = false;
  // The value (its name) this one's range follows from, when that one is refused too: this
  // one may hold the engine's own value, and the user corrects the cause first. It is
  // listed after it.
  std::string causa;
  // The refused box, and the boxes the end of its range that refuses it follows (its
  // range function says which): AssegnaCause names the cause from them.
  Riferimento casella;
  Seguite segue;
};

// Names each value's cause: the first box its refusal follows that is refused too (never
// one whose own cause leads back to it), and lists each value right after its cause.
void AssegnaCause(std::vector<ValoreRifiutato>& valori);

// The checks of the pages, applied to a record as the pages would load it: they live with
// the pages, above this folder, and the program installs them. Not installed, nothing is
// refused.
inline std::function<std::vector<ValoreRifiutato>(const DatiProva&)> ControlloPagine;
// The checks a run asks for: every page whose group it reads, entered or not (installed
// with ControlloPagine).
inline std::function<std::vector<ValoreRifiutato>(const DatiProva&)> ControlloCorsa;

std::vector<ValoreRifiutato> ValoriRifiutati(const DatiProva& p);
std::vector<ValoreRifiutato> ValoriRifiutatiCorsa(const DatiProva& p);
// The list of refused values, one a line: "page: value: stored value (what the page
// allows)", and what the page shows in its place; a value whose range follows from another
// refused value names that one instead of its range.
std::string ElencoValoriRifiutati(const std::vector<ValoreRifiutato>& valori);
// The values of a record that are no number (NaN) or an infinity, as the pages that show
// them name them: each refused as any value is, its stored value given as "not a number",
// "infinity" or "minus infinity" ([MsgBox] 99 to 101). A page names the first value it
// refuses: one no page shows, or that follows another a page refuses, is not listed. The
// pages' checks are `controllo` (the ones the program installs, ControlloPagine, when none
// is given: a tool that installs none passes its own).
using Controllo = std::function<std::vector<ValoreRifiutato>(const DatiProva&)>;
std::vector<ValoreRifiutato> ValoriNonNumeri(const DatiProva& p, const Controllo& controllo = {});
// Their list as ElencoValoriRifiutati gives it; when the pages name none (the values are
// in the results of a run, the port layout, or fields no page shows), a line saying so.
std::string ElencoValoriNonNumeri(const DatiProva& p, const Controllo& controllo = {});
// After test t was opened or imported from `percorso`: one message listing the values its
// pages refuse, when there are any.
void SegnalaValoriRifiutati(int16_t t, const std::string& percorso);
// After a page stored test t, whose record was `prima` before: one message listing the
// values of its other pages that their checks refuse now and did not before (their range
// follows from a value just stored), so that the user corrects them there at once rather
// than learn of them when the file is next opened.
void SegnalaNuoviValoriRifiutati(int16_t t, const DatiProva& prima);
// Test t's record as a window found it, to list after its store (Segnala) what other pages
// now refuse: every window that stores values another page's range follows says so at once.
class PrimaDelSalvataggio {
public:
  explicit PrimaDelSalvataggio(int16_t t);
  void Segnala() const;

private:
  int16_t t_;
  std::unique_ptr<DatiProva> prima_;
};

} // namespace Generale
