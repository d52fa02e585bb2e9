#pragma once
// The forms kit's hint sink: as the mouse moves over a control, and as a box (a text or
// spin box) takes the keyboard focus, panel 1 of the status bar shows that control's hint. A page with a status bar of
// its own passes its panel; a page without one feeds the main window's (which installs PannelloPrincipale).
#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "core/LOADTXT2.h"

class QLabel;
class QWidget;

namespace Generale {

class CasellaNumerica;

// Set by the main window while it exists: shows a text in its status-bar panel 1.
inline std::function<void(const QString&)> PannelloPrincipale;

class SuggerimentiStato : public QObject {
public:
  // Hints go to pannello, or to the main window's panel 1 when pannello is null.
  explicit SuggerimentiStato(QObject* owner, QLabel* pannello = nullptr);

  // The hint of a control, asked when the mouse moves over it (and when a box gets the
  // focus, or refuses a key: then the box shows it as a tooltip too).
  void Aggiungi(QWidget* controllo, std::function<QString()> testo);
  // Text n of a language section.
  void Aggiungi(QWidget* controllo, const LOADTXT2::Sezione& sezione, int n);
  // A numeric box shows its range hint.
  void Aggiungi(CasellaNumerica* casella);

  // Puts a text into the panel now.
  void Mostra(const QString& testo);

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  // Whether the pointer of a move or entry into o stands on a control inside o that has a
  // hint of its own.
  bool SottoUnAltro(QObject* o, QEvent* e) const;

  QLabel* pannello_;
  std::map<QObject*, std::function<QString()>> testi_;
};

} // namespace Generale
