#pragma once
// What the two simulation data pages share: a fixed modal page laid out in twips,
// numeric boxes whose key rule is asked at every key, the hint panel of the status bar
// fed on mouse moves, and the way the page was left.
#include <QDialog>
#include <functional>
#include <string>

#include "platform/FormsKit.h"
#include "simulation/PagineSimulazione.h"

class QLabel;
class QPushButton;
class QStatusBar;
namespace Generale {
class CasellaNumerica;
class SuggerimentiStato;
} // namespace Generale

class PaginaDatiSimulazione : public QDialog {
  Q_OBJECT
public:
  // How the page was left: the opener acts on it once the page is gone.
  enum class Uscita { Chiudi, OK, Previous };
  Uscita Esito() const { return esito_; }

  QStatusBar* StatusBar = nullptr;
  QLabel* Pannello = nullptr; // status-bar panel 1

  // Previous on either page asks for the exhaust page, wherever the page was opened from:
  // the road, a menu, the bench mode's OK or a calibration run's question (whose run it
  // ends). Whoever opened the outermost of them looks once they have all closed: true
  // when the last of these pages to close was left with Previous.
  static bool IndietroRichiesto();

protected:
  // The client area is the controls' area (twips, below the title bar) with the status
  // bar under it.
  PaginaDatiSimulazione(QWidget* parent, const char* nome, int larghezzaTwip, int altezzaTwip);

  // Element i of LblDatiSimulazione.
  QLabel* Etichetta(QWidget* parent, int i, const Platform::Twips& r);
  // Element i of TxtDati: a numeric box, blue, centred, with the key rule given (its
  // limits can be moved later through the box).
  Generale::CasellaNumerica* Casella(QWidget* parent, int i, const Platform::Twips& r,
                                     const Prest::RegolaCasellaSimulazione& regola);
  QPushButton* Pulsante(const char* nome, const Platform::Twips& r);
  // The picture button back to the page before (CmdPrevious(0)).
  QPushButton* PulsantePrevious(const Platform::Twips& r);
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
  // Once the page shows its values, the first box has the focus with its text selected.
  void showEvent(QShowEvent* e) override;

private:
  Uscita esito_ = Uscita::Chiudi;
  bool uscendo_ = false;
  bool mostrata_ = false;
  Generale::SuggerimentiStato* suggerimenti_ = nullptr;
};
