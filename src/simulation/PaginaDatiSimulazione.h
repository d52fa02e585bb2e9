#pragma once
// What the two simulation data pages share: a fixed modal page laid out in twips,
// numeric boxes whose key rule is asked at every key, the hint panel of the status bar
// fed on mouse moves, and the way the page was left.
#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "simulation/PagineSimulazione.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class PaginaDatiSimulazione : public QDialog {
  Q_OBJECT
public:
  // How the page was left: the opener acts on it once the page is gone.
  enum class Uscita { Chiudi, OK, Previous };
  Uscita Esito() const { return esito_; }

  QStatusBar* StatusBar = nullptr;
  QLabel* Pannello = nullptr; // status-bar panel 1

  // Design positions are twips; the screen has 15 twips per pixel.
  static QRect Twip(int x, int y, int w, int h);

protected:
  // The client area is the controls' area (twips, below the title bar) with the status
  // bar under it.
  PaginaDatiSimulazione(QWidget* parent, const char* nome, int larghezzaTwip, int altezzaTwip);

  QLabel* Etichetta(QWidget* parent, QRect r);
  // A numeric box: blue, centred; the rule is asked at every key.
  QLineEdit* Casella(QWidget* parent, QRect r, std::function<Prest::RegolaCasellaSimulazione()> regola);
  QPushButton* Pulsante(QRect r);
  // The picture button back to the page before.
  QPushButton* PulsantePrevious(QRect r);
  // The hint shown while the mouse is over a widget (asked when it is shown).
  void Suggerimento(QWidget* w, std::function<std::string()> testo);
  // Leaves the page with the given exit.
  void Esci(Uscita u);
  // Previous after a passed check: the group is entered, the report opens on its tab, an
  // unnamed test gets a name, the menus follow.
  void EsciConPrevious();
  // Close, Esc and the title bar's close button all end the page as Close does.
  void reject() override;
  virtual void CmdChiudi_Click() = 0;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  Uscita esito_ = Uscita::Chiudi;
  bool uscendo_ = false;
  std::map<QObject*, std::function<std::string()>> suggerimenti_;
};
