#pragma once
// Numeric text boxes: showing a number in a box and holding what the user types, deletes
// or pastes to a number within the box's range and decimals.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/GeneraleNumeri.h"

class QLineEdit;
class QKeyEvent;
class QContextMenuEvent;
class QString;

namespace Generale {

// Text, caret and selection of a box (the selection's start as caret, as the filters expect).
StatoCasella StatoDi(const QLineEdit* casella);

// Puts a number into a box; for a value of 0 shows the fallback or applies the flag (see TestoNumero).
void MostraNumero(QLineEdit* casella, double valore, std::string_view formato, int16_t flag, double riserva);
void MostraNumero(QLineEdit* casella, double valore, std::string_view formato, int16_t flag,
                  std::string_view riserva = "");

// The keystroke filters on a box: 0 accepted, -1 refused after a beep.
int16_t FiltraTastoDecimale(QLineEdit* casella, float minimo, float massimo, int16_t decimali, int16_t tasto);
int16_t FiltraTastoIntero(QLineEdit* casella, double minimo, double massimo, int16_t tasto);

// Event filter of one numeric box. Typed characters go through FiltraTastoDecimale or
// FiltraTastoIntero, the Delete key as TastoCanc; pasted, cut and context-menu edits are
// held to the same rule; caret keys pass untouched. The box owns it.
// A refused edit beeps (in the filters) and, since a beep is often muted, shows the box's
// hint as a tooltip at the box and signals it (the page's status bar shows it too).
class FiltroNumerico : public QObject {
  Q_OBJECT
public:
  struct Regola {
    double minimo = 0;
    double massimo = 0;
    int16_t decimali = 0;
    bool intero = false; // FiltraTastoIntero instead of FiltraTastoDecimale
  };
  // The rule is asked at every key, so limits may follow units or other boxes.
  FiltroNumerico(QLineEdit* casella, std::function<Regola()> regola);

  static FiltroNumerico* Decimale(QLineEdit* casella, float minimo, float massimo, int16_t decimali);
  static FiltroNumerico* Intero(QLineEdit* casella, double minimo, double massimo);

  // The text shown when an edit is refused (the box's range hint); without one, or when
  // it gives nothing, the rule's range "[minimum; maximum]".
  void ImpostaSuggerimento(std::function<QString()> testo) { suggerimento_ = std::move(testo); }
  QString TestoRifiuto() const;

signals:
  // An edit of the box was refused; testo is what the tooltip shows.
  void Rifiutato(const QString& testo);

protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
  // The rule's verdict on a key; a refusal is shown.
  int16_t Filtra(const StatoCasella& stato, int16_t tasto);
  void Segnala();
  bool TastoPremuto(QKeyEvent* tasto);
  // Replaces the selection by text when the result passes; false when refused.
  bool Inserisci(const QString& testo);
  // Deletes a span as the Delete key would with that span selected.
  bool CancellaTratto(int inizio, int lunghezza);
  void MenuContestuale(QContextMenuEvent* evento);

  QLineEdit* casella_;
  std::function<Regola()> regola_;
  std::function<QString()> suggerimento_;
};

} // namespace Generale
