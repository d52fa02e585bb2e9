#pragma once
// The forms kit's numeric box: a text box that takes only numbers within its range,
// shows a value in the unit the user chose for its quantity, reads the typed value back
// in the internal unit and gives the range hint for the status bar.
#include <QLineEdit>
#include <cstdint>
#include <string>
#include <string_view>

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
  void ImpostaCampo(Campo campo) { campo_ = std::move(campo); }
  void ImpostaIntervallo(float minimo, float massimo);

  // Shows an internal value in the chosen unit with the quantity's pattern; for 0 the
  // fallback or the flag applies as in MostraNumero.
  void Mostra(float interno, int16_t flag = -1, std::string_view riserva = "");
  // The typed value, converted to the internal unit.
  float Valore() const;
  // Range hint: hint, " [", minimum, "; ", maximum, "] ", unit symbol.
  std::string Intervallo() const;

  FiltroNumerico* Filtro() const { return filtro_; }

private:
  Campo campo_;
  FiltroNumerico* filtro_;
};

} // namespace Generale
