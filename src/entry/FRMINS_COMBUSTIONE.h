#pragma once
// Combustion page: compression ratio, ignition advance, air-fuel ratio with its dial,
// combustion efficiency and heating value.
#include <array>

#include "entry/PaginaDati.h"
#include "platform/SurfacePicture.h"

class FRMINS_COMBUSTIONE : public Entry::PaginaDati {
public:
  FRMINS_COMBUSTIONE();
  void ImpostaTesto() override;
  void CaricaDati() override;
  bool ControlloVariabili() override;
  QWidget* CasellaRifiutata(int k) override;
  void MostraIntervallo(int16_t k);
  // A dial needle on the picture, in its own units (twips).
  void DisegnaIndicatore(Platform::PictureBox* pic, float mozzo, float lunghezza, float inizio, float fondoScala,
                         float valore, float spessore, int32_t colore);
  void TxtDatiCombustione_Change(int16_t index);

  std::array<Generale::CasellaNumerica*, 5> TxtDatiCombustione{};
  std::array<QLabel*, 7> LblDatiCombustione{};
  std::array<Platform::PictureBox*, 7> PicSfondo{}; // 4, 5, 6

private:
  QImage quadrante_; // the dial face a clear restores
};
