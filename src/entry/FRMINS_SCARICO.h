#pragma once
// Exhaust-pipe page: header, divergent cone, central section, convergent cone, tail,
// duct angle and variable exhaust timing, with the pipe's partitions drawn live.
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <array>

#include "entry/PaginaDati.h"
#include "entry/RegoleDati.h"
#include "platform/SurfacePicture.h"

class FRMINS_SCARICO : public Entry::PaginaDati {
public:
  FRMINS_SCARICO();
  void ImpostaTesto() override;
  void CaricaDati() override;
  void InitDati() override;
  bool ControlloVariabili() override;
  QWidget* CasellaRifiutata(int k) override;
  void MostraIntervallo(int16_t codice);
  // Both cones' partition lines; cone -1 convergent, 0 divergent; one/pair highlight line L.
  void DisegnaSettori(int16_t cono, int16_t una, int16_t coppia, int16_t L);
  void OptFasaturaVariabileScarico_Click();
  void IcnMenu_Click();

  // The boxes' texts and limits with the live rules.
  Entry::PaginaScarico Modello;
  int16_t PartizioneDivergenteCorrente = 1, PartizioneConvergenteCorrente = 1;

  QWidget* Picture1;
  Platform::PictureBox* PicSfondo;
  std::array<Generale::CasellaNumerica*, 6> TxtDatiScarico{};
  std::array<QLabel*, 9> LblDatiScarico{};
  Generale::CasellaNumerica *TxtL_cilindro, *TxtDI_iniz, *TxtDF_iniz, *TxtL_iniz, *TxtL_centr, *TxtL_fin;
  std::array<Generale::CasellaNumerica*, 9> TxtDF_div{}, TxtL_div{};   // 1..8
  std::array<Generale::CasellaNumerica*, 5> TxtDF_conv{}, TxtL_conv{}; // 1..4
  QLabel* LblDF_fin;
  std::array<QLabel*, 4> LblTrattoIniziale{};
  std::array<QLabel*, 2> LblTrattoFinale{};
  std::array<QLabel*, 3> LblTrattoDivergente{}, LblTrattoConvergente{};
  QLabel *LblInfoScarico, *LblLunghezzaMarmitta;
  std::array<QRadioButton*, 2> OptFasaturaVariabileScarico{};
  std::array<QGroupBox*, 2> FrmScarico{};
  QToolButton* IcnMenu;

protected:
  // A click on the tail pipe's diameter, a caption, puts the cursor in the box that gives it.
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Collega(Generale::CasellaNumerica* c, Entry::CasellaScarico tipo, int k);
  void Sfondo();
  void MostraPartizioni();
  void AggiornaTotale();
  float F() const;
  QImage kept_; // the schematic a clear restores
};
