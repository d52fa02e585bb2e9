/*
 * Runs a numeric text box whose key filter asks for its rule at every key: from a set Ambito, from
 * a unit quantity converted into the chosen unit, or from plain limits. Values shown with Mostra
 * or Imposta are stored in two widget properties beside the text, so Valore returns the exact
 * internal value while the text is unchanged. Once the text is edited, the typed text is converted
 * back to the internal unit.
 */
#include "core/CasellaNumerica.h"

#include <algorithm>
#include <cfloat>

#include "core/FiltroNumerico.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/Text.h"
#include "platform/VbVal.h"

namespace Generale {
namespace {
// Only codes from UnitaLunghezza to UnitaPotenza are unit quantities; 0 and every other code are
// plain numbers.
bool DiUnita(int16_t g) { return g >= UnitaLunghezza && g <= UnitaPotenza; }
} // namespace

CasellaNumerica::CasellaNumerica(QWidget* parent, std::string_view nome, Campo campo)
    : QLineEdit(parent), campo_(std::move(campo)) {
  setObjectName(Platform::FromLatin1(nome));
  // When the Ambito has no typable range, the rule spans ±FLT_MAX with 9 decimals, so only the
  // number's form is checked. A unit quantity's limits are converted into the displayed unit and
  // use that unit's decimals.
  filtro_ = new FiltroNumerico(this, [this] {
    if (ambito_) {
      const auto d = DigitabileDa(*ambito_);
      if (!d) return FiltroNumerico::Regola{-FLT_MAX, FLT_MAX, 9, false};
      return FiltroNumerico::Regola{d->minimo, d->massimo, ambito_->scala.decimali, false};
    }
    const Campo& c = campo_;
    if (!DiUnita(c.grandezza)) return FiltroNumerico::Regola{c.minimo, c.massimo, c.decimali, c.intero};
    return FiltroNumerico::Regola{ValoreInUnita(c.grandezza, c.minimo), ValoreInUnita(c.grandezza, c.massimo),
                                  DecimaliUnita[static_cast<size_t>(c.grandezza)], false};
  });
  // A refused key shows the box's range, unless its page gives a hint of its own.
  filtro_->ImpostaSuggerimento([this] { return Platform::FromLatin1(Intervallo()); });
}

void CasellaNumerica::ImpostaIntervallo(float minimo, float massimo) {
  campo_.minimo = minimo;
  campo_.massimo = massimo;
  // Clearing the Ambito makes both the filter and the hint fall back to the limits of the Campo.
  ambito_.reset();
}

void CasellaNumerica::Mostra(float interno, int16_t flag, std::string_view riserva) {
  const bool unita = DiUnita(campo_.grandezza);
  const float mostrato = unita ? ValoreInUnita(campo_.grandezza, interno) : interno;
  MostraNumero(this, mostrato, unita ? FormatoUnita[static_cast<size_t>(campo_.grandezza)] : campo_.formato, flag,
               riserva);
  // A fallback or an emptied box stands for no stored value.
  Lettura l(Platform::ToLatin1(text()));
  // Shown 0 with a fallback or a non-default flag, the box holds that text and no stored value.
  // For example, Mostra(0, -1, "n/a") stores nothing, while Mostra(0) stores 0.
  if (mostrato != 0 || (riserva.empty() && flag == -1)) l.esatto = interno;
  ImpostaLettura(this, l);
}

void CasellaNumerica::Imposta(const Lettura& l) { ImpostaLettura(this, l); }

Lettura CasellaNumerica::Leggi() const { return LeggiLettura(this); }

float CasellaNumerica::Valore() const {
  const Lettura l = Leggi();
  // The stored value avoids the rounding of the display: 1.2345 shown as "1.23" reads back 1.2345
  // until the text changes.
  if (l.esatto) return *l.esatto;
  const float mostrato = static_cast<float>(Platform::Val(l.testo));
  return DiUnita(campo_.grandezza) ? ValoreInterno(campo_.grandezza, mostrato) : mostrato;
}

std::string CasellaNumerica::Intervallo() const {
  // The Ambito's hint takes precedence, then the unit range with its symbol, then the plain
  // pattern.
  if (ambito_) return TestoIntervalloAmmesso(campo_.suggerimento, *ambito_);
  if (DiUnita(campo_.grandezza))
    return TestoIntervallo(campo_.suggerimento, campo_.grandezza, campo_.minimo, campo_.massimo);
  return campo_.suggerimento + " [" + FormattaNumero(campo_.minimo, campo_.formato) + "; " +
         FormattaNumero(campo_.massimo, campo_.formato) + "] ";
}

namespace {
constexpr const char* PropMostrato = "zarvelTestoMostrato";
constexpr const char* PropEsatto = "zarvelValoreMostrato";
} // namespace

void ImpostaLettura(QLineEdit* c, const Lettura& l) {
  c->setText(Platform::FromLatin1(l.testo));
  c->setProperty(PropMostrato, c->text());
  c->setProperty(PropEsatto, l.esatto ? QVariant(*l.esatto) : QVariant());
}

Lettura LeggiLettura(const QLineEdit* c) {
  Lettura l(Platform::ToLatin1(c->text()));
  const QVariant esatto = c->property(PropEsatto);
  // The stored value counts only while the text still equals the text saved with it, so any edit
  // drops it.
  if (esatto.isValid() && c->property(PropMostrato).toString() == c->text()) l.esatto = esatto.toFloat();
  return l;
}

} // namespace Generale
