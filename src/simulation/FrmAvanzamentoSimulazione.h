#pragma once
// A small modal window that carries a run of the simulation driver: it shows the speed,
// the revolution and the power of the last point; its Close (and Esc) aborts the run.
// After a calibration point it opens the follow-up pages for the driver.
#include <QDialog>
#include <cstdint>

#include "simulation/FinestraSimulazione.h"

class QLabel;
class QPushButton;

class FrmAvanzamentoSimulazione : public QDialog, public Prest::FinestraSimulazione {
  Q_OBJECT
public:
  explicit FrmAvanzamentoSimulazione(QWidget* owner = nullptr);

  // Runs the driver (state already set) on a new window shown modally over owner; the
  // window is released once the driver has returned.
  static void Esegui(QWidget* owner);

  QLabel* LblGiriCalcolo = nullptr;
  QLabel* LblCicloData = nullptr;
  QLabel* LblPotenzaData = nullptr;
  QPushButton* CmdChiudi = nullptr;

  // FinestraSimulazione
  void MostraCiclo(int16_t ciclo, float regime) override;
  void MostraPotenza(float potenzaKW) override;
  void MostraDatiTaratura() override;
  void MostraDatiSimulazione() override;
  void Chiudi() override;

protected:
  void reject() override;

private:
  void PaginaSeguente(void (*mostra)(QWidget*));
  QWidget* owner_;
};
