#pragma once
// Number display and the keystroke rules of numeric text boxes. Pure logic on a box's
// text, caret and selection; the widget side lives in FiltroNumerico.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Generale {

// Key codes the filters take besides the typed characters.
constexpr int16_t TastoBackspace = 8;
constexpr int16_t TastoInvio = 13;
// The Delete key, passed from key-down: no character has this code.
constexpr int16_t TastoCanc = -8;

// What a numeric box holds: its Latin-1 text, the caret (characters before it) and the
// length of the selection, which starts at the caret.
struct StatoCasella {
  std::string testo;
  int cursore = 0;
  int selezione = 0;
};

// Fix-ups after pattern formatting so every number shows a point: the first "," becomes
// ".", a leading "." gets a "0", a trailing "." is dropped.
std::string NormalizzaNumero(std::string testo);
// The one number-to-text routine of the program.
std::string FormattaNumero(double valore, std::string_view formato);
// A text value: formatted as a number when it reads wholly as one, else kept as it is.
std::string FormattaNumero(std::string_view valore, std::string_view formato);
// The shortest text that reads back (Platform::Val) as exactly this single-precision
// value, whatever the unit tables hold: "75", "54.5", "1e+30".
std::string TestoEsatto(float valore);

// A stored value named in a message, as a box of pattern `formato` shows it: rounded by
// the pattern where the value has more decimals than the pattern shows ("21.011" for
// 21.010937); otherwise its exact text, which reads as the box does ("60" for 60.0, an
// overflowing "1e+30" as such).
std::string TestoMemorizzato(float valore, std::string_view formato);

// The text MostraNumero puts into a box now holding `attuale`: the value formatted; for a
// value of 0 the fallback formatted by "##.0#", or with no fallback "0" (flag -1), ""
// (flag 0) or the text unchanged (any other flag).
std::string TestoNumero(const std::string& attuale, double valore, std::string_view formato, int16_t flag,
                        double riserva);
std::string TestoNumero(const std::string& attuale, double valore, std::string_view formato, int16_t flag,
                        std::string_view riserva = "");

// The text the box would hold after the key; nullopt when the key changes nothing
// (Backspace at the start, Delete at the end, both without a selection) or is not an
// editing key.
std::optional<std::string> TestoRisultante(const StatoCasella& casella, int16_t tasto);

// A numeric box's text as the rule that checks and stores it reads it. While the text is
// still the one the window showed for a stored value, `esatto` holds that value in the
// internal unit, and the rule takes it as it is: a value read back from its rounded text
// (2.126 in for 54 mm) would change the record on every confirmation of the page.
struct Lettura {
  std::string testo;
  std::optional<float> esatto;
  Lettura() = default;
  Lettura(std::string t, std::optional<float> e = std::nullopt) : testo(std::move(t)), esatto(e) {}
  Lettura(const char* t) : testo(t) {}
  // The value in the internal unit: the stored one shown, else the number the text starts
  // with, less the offset, divided by the factor (in single precision).
  float Interno(float fattore = 1, float offset = 0) const;
  bool operator==(const Lettura&) const = default;
};
// The text a box opens with for a stored value (`interno`, shown as `mostrato` in the
// pattern), carrying the stored value; for a stored 0 (never entered), whatever it shows
// as, the fallback as TestoNumero gives it, carrying nothing.
Lettura LetturaNumero(double mostrato, float interno, std::string_view formato, double riserva);

// Keystroke filters: 0 accepted, -1 refused (after a beep).
int16_t FiltraTastoDecimale(const StatoCasella& casella, float minimo, float massimo, int16_t decimali, int16_t tasto);
int16_t FiltraTastoIntero(const StatoCasella& casella, double minimo, double massimo, int16_t tasto);

// Text pasted (or otherwise inserted at once) over the selection: accepted only when the
// whole resulting text is a number of the box's kind within the range and decimals.
int16_t FiltraTestoDecimale(const StatoCasella& casella, std::string_view inserito, float minimo, float massimo,
                            int16_t decimali);
int16_t FiltraTestoIntero(const StatoCasella& casella, std::string_view inserito, double minimo, double massimo);

// The one message of a value out of its range: [MsgBox] 1, ": ", the name (in upper case
// unless told otherwise), ". ", the condition it breaks and ". " when there is one, then
// [MsgBox] 2. Names are put together from language texts that may each carry a word of
// the other ("venturi diameter" and "diameter"): a run of words said twice in a row is
// said once.
std::string MessaggioValoreErrato(std::string_view nome, std::string_view condizione = {}, bool maiuscolo = true);
// The words of a text, with a run that repeats the run just before it said once.
std::string SenzaRipetizioni(std::string_view testo);
// Beep, then the critical message naming the value that failed its range check, and the
// condition it breaks when one is given.
void SegnalaValoreErrato(std::string_view nome);
void SegnalaValoreErrato(std::string_view nome, std::string_view condizione);

} // namespace Generale
