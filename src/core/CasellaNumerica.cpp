#include "core/CasellaNumerica.h"

#include "core/FiltroNumerico.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/Text.h"
#include "platform/VbVal.h"

namespace Generale {
namespace {
bool DiUnita(int16_t g) { return g >= UnitaLunghezza && g <= UnitaPotenza; }
} // namespace

CasellaNumerica::CasellaNumerica(QWidget* parent, std::string_view nome, Campo campo)
    : QLineEdit(parent), campo_(std::move(campo)) {
  setObjectName(Platform::FromLatin1(nome));
  filtro_ = new FiltroNumerico(this, [this] {
    const Campo& c = campo_;
    if (!DiUnita(c.grandezza)) return FiltroNumerico::Regola{c.minimo, c.massimo, c.decimali, c.intero};
    return FiltroNumerico::Regola{ValoreInUnita(c.grandezza, c.minimo), ValoreInUnita(c.grandezza, c.massimo),
                                  DecimaliUnita[static_cast<size_t>(c.grandezza)], false};
  });
}

void CasellaNumerica::ImpostaIntervallo(float minimo, float massimo) {
  campo_.minimo = minimo;
  campo_.massimo = massimo;
}

void CasellaNumerica::Mostra(float interno, int16_t flag, std::string_view riserva) {
  if (DiUnita(campo_.grandezza))
    MostraNumero(this, ValoreInUnita(campo_.grandezza, interno), FormatoUnita[static_cast<size_t>(campo_.grandezza)],
                 flag, riserva);
  else MostraNumero(this, interno, campo_.formato, flag, riserva);
}

float CasellaNumerica::Valore() const {
  const float mostrato = static_cast<float>(Platform::Val(Platform::ToLatin1(text())));
  return DiUnita(campo_.grandezza) ? ValoreInterno(campo_.grandezza, mostrato) : mostrato;
}

std::string CasellaNumerica::Intervallo() const {
  if (DiUnita(campo_.grandezza))
    return TestoIntervallo(campo_.suggerimento, campo_.grandezza, campo_.minimo, campo_.massimo);
  return campo_.suggerimento + " [" + FormattaNumero(campo_.minimo, campo_.formato) + "; " +
         FormattaNumero(campo_.massimo, campo_.formato) + "] ";
}

} // namespace Generale
