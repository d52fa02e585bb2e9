#pragma once
// Speed-range page: lowest speed, highest speed and step of the current test's sweep.
// Its limits follow the speeds as they are typed. OK stores and starts the sweep,
// Previous stores and goes back, Close stores nothing and aborts a run that waits.
#include <array>
#include <cstdint>

#include "simulation/PaginaDatiSimulazione.h"

class FRMDATISIMULAZIONE : public PaginaDatiSimulazione {
  Q_OBJECT
public:
  explicit FRMDATISIMULAZIONE(QWidget* parent = nullptr);

  // Shows the page modally, centred over owner, for the current test; after an OK runs
  // the sweep. Returns when the page and what it started have ended.
  static void Mostra(QWidget* owner);
  // The sweep of the current test with the stored speeds, on its window.
  static void AvviaSimulazione(QWidget* owner);

  void ImpostaTesto();
  void InitDati();
  void CaricaDati();
  // -1 when the values were valid and stored.
  int16_t ControlloVariabili();
  void MostraIntervallo(int16_t index);
  void TxtDati_Change(int16_t index);
  void CmdOK_Click();
  void CmdPrevious_Click();
  void CmdChiudi_Click() override;

  // The moving limits (form variables), rpm.
  const Prest::LimitiRegimi& Limiti() const { return limiti_; }

  std::array<QLabel*, 3> LblDatiSimulazione{};
  std::array<Generale::CasellaNumerica*, 3> TxtDati{};
  std::array<QPushButton*, 1> CmdPrevious{};
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdChiudi = nullptr;

private:
  Prest::LimitiRegimi limiti_;
};
