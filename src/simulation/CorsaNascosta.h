#pragma once
// The calibration run of the simulation driver, on no window: the driver computes the
// calibration speed with nothing shown (the pointer busy over the window it was started
// from), asks its question and opens the follow-up page (bench data or speed range) over
// that window. While it computes, clicks, keys and requests to close a window are set
// aside, as a modal window would set them aside: nothing may start, open or close a test
// under the run.
#include <QCursor>

#include "simulation/FinestraSimulazione.h"

class QWidget;

class CorsaNascosta : public Prest::FinestraSimulazione {
public:
  // Runs the driver (its state set for a hidden calibration run) and returns when the run
  // and the pages it opened have ended: true when the user chose to compare and then left
  // the bench page with no bench figure typed for this run (Close, or Previous with the
  // earlier figure still shown), so that no bench value went with the run's point.
  static bool Esegui(QWidget* owner);

  void MostraDatiTaratura() override;
  void MostraDatiSimulazione() override;

private:
  explicit CorsaNascosta(QWidget* owner) : owner_(owner) {}
  template <class F> void PaginaSeguente(F mostra);
  // The busy pointer over the owner while the run computes, and the owner's own back.
  void Occupa();
  void Libera();
  QWidget* owner_;
  bool occupato_ = false, avevaPuntatore_ = false;
  bool bancoAnnullato_ = false;
  QCursor puntatore_;
};
