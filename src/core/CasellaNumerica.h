#pragma once
// The forms kit's numeric box: a text box that takes only numbers within its range,
// shows a value in the unit the user chose for its quantity, reads the typed value back
// in the internal unit and gives the range hint for the status bar.
#include <QLineEdit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"

namespace Generale {

class FiltroNumerico;

class CasellaNumerica : public QLineEdit {
public:
  // What the box holds.
  struct Campo {
    int16_t grandezza = 0; // GrandezzaUnita of the quantity; 0 for a plain number
    float minimo = 0;      // limits in the internal unit
    float massimo = 0;
    int16_t decimali = 0;     // plain numbers: decimals the user may type
    bool intero = false;      // plain numbers: whole numbers only
    std::string formato;      // plain numbers: display pattern (FormattaNumero)
    std::string suggerimento; // hint text the range follows
  };

  // objectName is nome; the filter follows the unit tables at every key, so a change of
  // unit needs no new box.
  CasellaNumerica(QWidget* parent, std::string_view nome, Campo campo);

  const Campo& Dati() const { return campo_; }
  void ImpostaCampo(Campo campo) {
    campo_ = std::move(campo);
    ambito_.reset();
  }
  void ImpostaIntervallo(float minimo, float massimo);
  // The range the box's check takes, which its hint shows: the keys then take up to the
  // upper end the hint shows (in the scale it shows it in), from 0 or the lower end when
  // that lies below 0 (a key cannot refuse the "0" of "0.3"), and a refused key shows the
  // same hint. A range that holds no value filters nothing but the number's form: the
  // check names the value to put right. Until ImpostaCampo or ImpostaIntervallo.
  void ImpostaAmbito(const Ambito& ambito) { ambito_ = ambito; }

  // Shows an internal value in the chosen unit with the quantity's pattern; for 0 the
  // fallback or the flag applies as in MostraNumero. The box keeps the value it shows.
  void Mostra(float interno, int16_t flag = -1, std::string_view riserva = "");
  // Puts a text into the box; with a stored value, the box keeps it while its text stays.
  void Imposta(const Lettura& l);
  // The text, and the stored value the box was given while the text is still the one
  // shown with it.
  Lettura Leggi() const;
  // The value in the internal unit: the stored value shown, or the typed one converted.
  float Valore() const;
  // Range hint: hint, " [", minimum, "; ", maximum, "] ", unit symbol.
  std::string Intervallo() const;

  FiltroNumerico* Filtro() const { return filtro_; }

private:
  Campo campo_;
  std::optional<Ambito> ambito_;
  FiltroNumerico* filtro_;
};

// The memory behind Imposta and Leggi, for any text box that shows stored values: the
// text the box was given with its stored value (internal unit), and that value while the
// text is still the same.
void ImpostaLettura(QLineEdit* casella, const Lettura& l);
Lettura LeggiLettura(const QLineEdit* casella);

} // namespace Generale
