/*
 * Implements number texts and the numeric-box rules on a StatoCasella. Each filter first builds
 * the text the box would hold, by TestoRisultante or Sostituisci, both clamped through Limita,
 * then checks its shape and reads it with Platform::Val against the range; Rifiuta beeps and
 * returns -1 for any refusal. Display goes through FormattaNumero, which normalizes
 * Platform::Format output, while TestoNumero and LetturaNumero decide what a zero value shows.
 */
#include "core/GeneraleNumeri.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Text.h"
#include "platform/VbFormat.h"
#include "platform/VbVal.h"

namespace Generale {
namespace {

bool Cifra(char c) { return c >= '0' && c <= '9'; }
bool TastoCifra(int16_t tasto) { return tasto >= '0' && tasto <= '9'; }

// Caret and selection held inside the text, whatever the caller passed.
struct Posizione {
  int s; // characters before the caret
  int l; // selected characters after it
};
// Example: text "12.5" with cursore 7 and selezione 3 gives s 4, l 0; cursore 1 and selezione 9
// gives s 1, l 3.
Posizione Limita(const StatoCasella& c) {
  int n = static_cast<int>(c.testo.size());
  int s = std::clamp(c.cursore, 0, n);
  return {s, std::clamp(c.selezione, 0, n - s)};
}

// The filters compare in single precision; a reading beyond its range is infinite
// rather than an undefined conversion.
float Singolo(double v) {
  if (v > FLT_MAX) return INFINITY;
  if (v < -FLT_MAX) return -INFINITY;
  return static_cast<float>(v);
}

bool InIntervalloSingolo(const std::string& testo, float minimo, float massimo) {
  float v = Singolo(Platform::Val(testo));
  return minimo <= v && v <= massimo;
}
bool InIntervalloDoppio(const std::string& testo, double minimo, double massimo) {
  double v = Platform::Val(testo);
  return minimo <= v && v <= massimo;
}

int16_t Rifiuta() {
  Platform::Beep();
  return -1;
}

// Text with the selection replaced by `inserito`.
std::string Sostituisci(const StatoCasella& c, std::string_view inserito) {
  Posizione p = Limita(c);
  return c.testo.substr(0, p.s) + std::string(inserito) + c.testo.substr(p.s + p.l);
}

// A text the keys of a decimal box can build: an optional leading "-", digits and at
// most one point followed by at most `decimali` digits.
bool FormaDecimale(const std::string& t, int decimali) {
  // The point is searched after any sign. With decimali 2: "-12.34" passes, "-12.345" and "1-2"
  // fail, and "" or "-" alone pass.
  size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
  size_t punto = t.find('.', i);
  for (size_t k = i; k < t.size(); ++k)
    if (k != punto && !Cifra(t[k])) return false;
  return punto == std::string::npos || static_cast<int>(t.size() - punto - 1) <= decimali;
}

// A text that reads wholly as a number: blanks around, a sign, digits with one point,
// an optional exponent.
bool NumeroCompleto(std::string_view testo) {
  // Examples: " 12.5e-3 " and ".5" pass; "." fails with no digits, "1e" with an empty exponent,
  // "12abc" because the scan stops short of the end.
  std::string t = Platform::Trim(testo);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool cifre = false;
  while (i < t.size() && Cifra(t[i])) {
    ++i;
    cifre = true;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && Cifra(t[i])) {
      ++i;
      cifre = true;
    }
  }
  if (!cifre) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t inizio = i;
    while (i < t.size() && Cifra(t[i])) ++i;
    if (i == inizio) return false;
  }
  return i == t.size();
}

} // namespace

std::string NormalizzaNumero(std::string testo) {
  // Only the first comma is changed; e.g. ",5" becomes "0.5", and "-0," loses its point and then
  // its sign to show "0".
  size_t virgola = testo.find(',');
  if (virgola != std::string::npos) testo[virgola] = '.';
  if (!testo.empty() && testo.front() == '.') testo.insert(testo.begin(), '0');
  if (!testo.empty() && testo.back() == '.') testo.pop_back();
  // A value that rounds to nothing shows no sign ("-0.00" is 0.00).
  if (!testo.empty() && testo.front() == '-' && testo.find_first_not_of("0.", 1) == std::string::npos) {
    testo.erase(testo.begin());
    if (testo.empty()) testo = "0";
  }
  return testo;
}

std::string TestoEsatto(float valore) {
  char testo[32];
  const auto r = std::to_chars(testo, testo + sizeof testo, valore);
  return std::string(testo, r.ptr);
}

std::string TestoMemorizzato(float valore, std::string_view formato) {
  const std::string esatto = TestoEsatto(valore);
  const size_t punto = esatto.find('.'), puntoFormato = formato.find('.');
  if (formato.empty() || punto == std::string::npos || esatto.find_first_of("eE") != std::string::npos) return esatto;
  // Counts the '0' and '#' places after the pattern's point: against "##0.0##" (3) the exact
  // "21.010937" has 6 decimals and is formatted, while "54.5" stays exact.
  size_t decimaliFormato = 0;
  if (puntoFormato != std::string_view::npos)
    for (size_t i = puntoFormato + 1; i < formato.size() && (formato[i] == '0' || formato[i] == '#'); ++i)
      ++decimaliFormato;
  return esatto.size() - punto - 1 > decimaliFormato ? FormattaNumero(valore, formato) : esatto;
}

std::string FormattaNumero(double valore, std::string_view formato) {
  return NormalizzaNumero(Platform::Format(valore, formato));
}

std::string FormattaNumero(std::string_view valore, std::string_view formato) {
  // A text such as "12abc" is not read as its leading number: it is kept, only normalized.
  if (NumeroCompleto(valore)) return FormattaNumero(Platform::Val(valore), formato);
  return NormalizzaNumero(std::string(valore));
}

// A numeric fallback is never the empty string: it always stands in for a zero value.
std::string TestoNumero(const std::string&, double valore, std::string_view formato, int16_t, double riserva) {
  if (valore != 0) return FormattaNumero(valore, formato);
  return FormattaNumero(riserva, "##.0#");
}

std::string TestoNumero(const std::string& attuale, double valore, std::string_view formato, int16_t flag,
                        std::string_view riserva) {
  if (valore != 0) return FormattaNumero(valore, formato);
  if (!riserva.empty()) return FormattaNumero(riserva, "##.0#");
  if (flag == -1) return "0";
  if (flag == 0) return "";
  return attuale;
}

float Lettura::Interno(float fattore, float offset) const {
  if (esatto) return *esatto;
  // Example: "68" shown in °F, with fattore 1.8 and offset 32, gives (68 - 32) / 1.8 = 20.
  return (static_cast<float>(Platform::Val(testo)) - offset) / fattore;
}

Lettura LetturaNumero(double mostrato, float interno, std::string_view formato, double riserva) {
  // The record's 0 is a value never entered, whatever unit shows it: a stored 0 °C, shown
  // as 32 °F, opens with the default too, and a stored value shown as 0 is kept.
  if (interno == 0) return Lettura(TestoNumero(std::string(), 0, formato, 0, riserva));
  return Lettura(FormattaNumero(mostrato, formato), interno);
}

std::optional<std::string> TestoRisultante(const StatoCasella& c, int16_t tasto) {
  Posizione p = Limita(c);
  const std::string& t = c.testo;
  // Example on "123" with caret 1 and no selection: Backspace gives "23", Delete "13", '9' gives
  // "1923"; with a selection either delete key drops only the selection.
  if (tasto == TastoBackspace || tasto == TastoCanc) {
    if (p.l > 0) return t.substr(0, p.s) + t.substr(p.s + p.l);
    if (tasto == TastoBackspace && p.s > 0) return t.substr(0, p.s - 1) + t.substr(p.s);
    if (tasto == TastoCanc && p.s < static_cast<int>(t.size())) return t.substr(0, p.s) + t.substr(p.s + 1);
    return std::nullopt;
  }
  // Codes 32 to 255 are treated as typed characters; Enter (13) and any other code give nullopt.
  if (tasto >= 32 && tasto <= 255) return Sostituisci(c, std::string(1, static_cast<char>(tasto)));
  return std::nullopt;
}

int16_t FiltraTastoDecimale(const StatoCasella& c, float minimo, float massimo, int16_t decimali, int16_t tasto) {
  const bool cifra = TastoCifra(tasto);
  // Only digits, both delete keys, Enter, '-' and '.' pass this gate, and Enter is accepted
  // unchecked.
  if (!(cifra || tasto == TastoBackspace || tasto == TastoCanc || tasto == TastoInvio || tasto == '-' || tasto == '.'))
    return Rifiuta();
  if (tasto == TastoInvio) return 0;

  const Posizione p = Limita(c);
  const std::string& t = c.testo;
  const std::optional<std::string> r = TestoRisultante(c, tasto);
  const int punto = static_cast<int>(Platform::InStr(t, ".")); // 1-based, 0 when absent

  if (tasto == '.') {
    // With no point yet, the characters after the new point are counted: "1234" with caret 2 and
    // decimali 2 gives "12.34", 5 - 2 - 1 = 2, accepted; caret 1 gives three, refused.
    if (punto == 0) return static_cast<int>(r->size()) - p.s - 1 <= decimali ? 0 : Rifiuta();
    // A second point only replaces the first one, inside the selection.
    if (p.l > 0 && p.s + 1 <= punto && punto <= p.s + p.l && InIntervalloSingolo(*r, minimo, massimo)) return 0;
    return Rifiuta();
  }
  if (tasto == '-') {
    // A sign where no value of the range has one would be read as 0.
    if (p.s != 0 || minimo >= 0) return Rifiuta();
    // Without a selection a text already starting with '-' gets no second one; a selected leading
    // '-' may be replaced.
    if (p.l == 0 && !t.empty() && t[0] == '-') return Rifiuta();
    return InIntervalloSingolo(*r, minimo, massimo) ? 0 : Rifiuta();
  }
  if (tasto == TastoBackspace || tasto == TastoCanc) {
    // A key that deletes nothing passes; one whose result leaves the range is refused, e.g. "15"
    // losing its '1' with minimum 10.
    if (r && !InIntervalloSingolo(*r, minimo, massimo)) return Rifiuta();
    return 0;
  }
  // A digit.
  if (!InIntervalloSingolo(*r, minimo, massimo)) return Rifiuta();
  // With the caret at or after the point, decimals already typed outside the selection are
  // counted: "1.25" with caret 4 and decimali 2 gives 4 - 0 - 2 = 2, refused; digits before the
  // point are not limited here.
  if (punto > 0 && p.s >= punto && static_cast<int>(t.size()) - p.l - punto >= decimali) return Rifiuta();
  return 0;
}

int16_t FiltraTastoIntero(const StatoCasella& c, double minimo, double massimo, int16_t tasto) {
  // Only digits and the edit keys pass, so typing never brings a sign or point; the range is read
  // in double precision.
  if (!(TastoCifra(tasto) || tasto == TastoBackspace || tasto == TastoCanc || tasto == TastoInvio)) return Rifiuta();
  if (tasto == TastoInvio) return 0;
  const std::optional<std::string> r = TestoRisultante(c, tasto);
  if (r && !InIntervalloDoppio(*r, minimo, massimo)) return Rifiuta();
  return 0;
}

int16_t FiltraTestoDecimale(const StatoCasella& c, std::string_view inserito, float minimo, float massimo,
                            int16_t decimali) {
  const std::string r = Sostituisci(c, inserito);
  const bool segno = !r.empty() && r[0] == '-';
  // The whole result must have decimal form, so a pasted "1.2.3" or "e5" is refused; a leading
  // sign is refused when minimo is 0 or more.
  if (!FormaDecimale(r, decimali) || (segno && minimo >= 0) || !InIntervalloSingolo(r, minimo, massimo))
    return Rifiuta();
  return 0;
}

int16_t FiltraTestoIntero(const StatoCasella& c, std::string_view inserito, double minimo, double massimo) {
  const std::string r = Sostituisci(c, inserito);
  // Every character must be a digit, so "-3", "1.0" or " 12" is refused; an empty result passes
  // this test and is left to the range check.
  if (!std::all_of(r.begin(), r.end(), Cifra) || !InIntervalloDoppio(r, minimo, massimo)) return Rifiuta();
  return 0;
}

std::string SenzaRipetizioni(std::string_view testo) {
  std::vector<std::string> parole;
  size_t i = 0;
  // After each word is added, the longest run ending there that equals the run just before it,
  // compared in upper case, is cut: "a b a b" becomes "a b", "diameter Diameter" becomes
  // "diameter".
  while (i < testo.size()) {
    const size_t fine = std::min(testo.find(' ', i), testo.size());
    if (fine > i) parole.emplace_back(testo.substr(i, fine - i));
    i = fine + 1;
    for (size_t n = parole.size() / 2; n >= 1; --n) {
      const size_t k = parole.size();
      bool uguali = true;
      for (size_t j = 0; j < n && uguali; ++j)
        uguali = Platform::UCase(parole[k - n + j]) == Platform::UCase(parole[k - 2 * n + j]);
      if (uguali) {
        parole.resize(k - n);
        break;
      }
    }
  }
  std::string r;
  for (const std::string& p : parole) r += (r.empty() ? "" : " ") + p;
  return r;
}

std::string MessaggioValoreErrato(std::string_view nome, std::string_view condizione, bool maiuscolo) {
  const std::string n = SenzaRipetizioni(nome);
  std::string m = LOADTXT2::Testo(LOADTXT2::MsgBox, 1) + ": " + (maiuscolo ? Platform::UCase(n) : n) + ". ";
  if (!condizione.empty()) m += SenzaRipetizioni(condizione) + ". ";
  return m + LOADTXT2::Testo(LOADTXT2::MsgBox, 2);
}

// An empty condition adds no condition sentence to the message.
void SegnalaValoreErrato(std::string_view nome) { SegnalaValoreErrato(nome, {}); }

void SegnalaValoreErrato(std::string_view nome, std::string_view condizione) {
  Platform::Beep();
  Platform::MsgBox(MessaggioValoreErrato(nome, condizione), Platform::vbCritical | Platform::vbOKOnly);
}

} // namespace Generale
