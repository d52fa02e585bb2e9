#pragma once
// Crank-mechanism page: bore, stroke, connecting rod and the speed of the piston study.
#include <array>

#include "entry/PaginaDati.h"

class FRMINS_MANOV : public Entry::PaginaDati {
public:
  FRMINS_MANOV();
  void ImpostaTesto() override;
  void CaricaDati() override;
  bool ControlloVariabili() override;
  QWidget* CasellaRifiutata(int k) override;
  void MostraIntervallo(int16_t k);

  std::array<Generale::CasellaNumerica*, 4> TxtDati{};
  std::array<QLabel*, 4> LblDati{};

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  std::array<Generale::Lettura, 4> Testi() const;
};
