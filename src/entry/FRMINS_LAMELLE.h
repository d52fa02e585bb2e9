#pragma once
// Reed-valve pack page: reed or not, stop plate or not, petal material, counts and the
// petal, port and stop dimensions.
#include <QRadioButton>
#include <array>

#include "entry/PaginaDati.h"
#include "entry/RegoleDati.h"
#include "platform/SurfacePicture.h"

class FRMINS_LAMELLE : public Entry::PaginaDati {
public:
  FRMINS_LAMELLE();
  void ImpostaTesto() override;
  void InitDati() override;
  void CaricaDati() override;
  bool ControlloVariabili() override;
  QWidget* CasellaRifiutata(int k) override;
  void MostraIntervallo(int16_t k);
  void OptAspLamellare_Click();
  void OptStop_Click();
  void TxtDatiPaccoLamellare_Change(int16_t k);
  // Every limit that follows other boxes, from the boxes and the stop choice as they stand.
  void AggiornaLimiti();

  std::array<Generale::CasellaNumerica*, 11> TxtDatiPaccoLamellare{};
  std::array<QLabel*, 16> LblDatiPaccoLamellare{};
  std::array<QRadioButton*, 2> OptAspLamellare{}, OptStop{};
  std::array<QRadioButton*, 3> OptMaterialePetali{};
  std::array<QWidget*, 2> PicSfondo{};
  Entry::LimitiLamelle Limiti;

private:
  std::string Materiale() const;
  Entry::SceltaLamelle Scelta() const;
};
