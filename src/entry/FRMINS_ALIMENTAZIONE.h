/*
 * Declares the intake page: its labels and boxes grouped by purpose, and two state fields, Limiti
 * and the chosen pair.
 */
#pragma once
// Intake and transfer-duct page: venturi, intake duct, crankcase volume, rotary-valve
// opening, and the transfer ducts pair by pair.
#include <QRadioButton>
#include <array>

#include "entry/PaginaDati.h"
#include "entry/RegoleDati.h"

class FRMINS_ALIMENTAZIONE : public Entry::PaginaDati {
public:
  FRMINS_ALIMENTAZIONE();
  void ImpostaTesto() override;
  void InitDati() override;
  void CaricaDati() override;
  bool ControlloVariabili() override;
  QWidget* CasellaRifiutata(int k) override;
  void MostraIntervallo(int16_t k);
  void MostraIntervalloTravasi(int16_t codice);
  void OptSceltaCoppiaTravasi_Click(int16_t i);

  std::array<Generale::CasellaNumerica*, 5> TxtDatiAlimentazione{};
  std::array<QLabel*, 6> LblDatiAlimentazione{};
  std::array<QRadioButton*, 4> OptSceltaCoppiaTravasi{};
  QLabel* LblTitoloTravaso;
  std::array<QLabel*, 5> LblDatiTravaso{};
  QLabel* LblLarghezzaLuce;
  Generale::CasellaNumerica* TxtLunghezzaTravaso;
  // The three width boxes share one place on the page; only the chosen pair's box is shown.
  std::array<Generale::CasellaNumerica*, 3> TxtLarghezzaTravaso{};
  std::array<Generale::CasellaNumerica*, 4> TxtAngoloTravaso{};
  // Index 0 stays null.
  std::array<QWidget*, 3> PicSfondo{}; // 1, 2
  // Computed by InitDati; read by the box rules and range hints whenever they are asked.
  Entry::LimitiAlimentazione Limiti;
  // 0 to 2 is a transfer pair, 3 is the boost port.
  int16_t CoppiaSelezionata = 0;
};
