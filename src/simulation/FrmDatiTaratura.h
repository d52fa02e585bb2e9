#pragma once
// Ambient and calibration page of the current test. Mode 1 (ambient): ambient data,
// calibration speed and exhaust-gas temperature; OK runs a calibration point. Mode 2
// (bench): after the user chose to compare, shows the simulated power and torque and
// takes the bench power or torque; OK stores it, which sets the power correction of the
// sweep, and goes on to the speed-range page.
#include <QRadioButton>
#include <array>
#include <cstdint>

#include "simulation/PaginaDatiSimulazione.h"

class QGroupBox;

class FrmDatiTaratura : public PaginaDatiSimulazione {
  Q_OBJECT
public:
  explicit FrmDatiTaratura(QWidget* parent = nullptr);

  // Shows the page modally, centred over owner, and carries out what its OK starts;
  // returns how the page was left (Previous leads back along the data-entry road).
  // In bench mode `bancoLasciato` (when given) tells whether the page was left with no bench
  // figure going with the run's point: by Close (Esc, the close box), or by any road but OK
  // with no bench figure typed for this speed (the box still showing the earlier one).
  static Uscita Apri(QWidget* owner, bool* bancoLasciato = nullptr);
  static void Mostra(QWidget* owner) { Apri(owner); }

  void ImpostaTesto();
  void InitDati();
  void CaricaDati();
  int16_t ControlloVariabili();
  void MostraIntervallo(int16_t index);
  void OptTaratura_Click();
  void CmdOK_Click();
  void CmdPrevious_Click();
  void CmdChiudi_Click() override;

  // 1 ambient mode, 2 bench mode; decided from the stored comparison flag.
  int16_t ModoTaratura = 1;

  QGroupBox* FrmDatiAmbientali = nullptr;
  QGroupBox* FrmDatiTaraturaFrame = nullptr; // the frame named like the form
  std::array<QLabel*, 7> LblDatiSimulazione{};
  std::array<Generale::CasellaNumerica*, 7> TxtDati{};
  QLabel* LblCorrezione = nullptr;
  QLabel* LblPotenzaSimulata = nullptr;
  QLabel* LblCoppiaSimulata = nullptr;
  std::array<QRadioButton*, 2> OptTaratura{};
  std::array<QPushButton*, 1> CmdPrevious{};
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdChiudi = nullptr;
};
