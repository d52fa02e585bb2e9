#pragma once
// Port timing page: the timing angles of every port group beside the live timing
// diagram, with the crank-angle readout under the pointer and the printout.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSizeF>
#include <QStatusBar>
#include <array>
#include <functional>

#include "core/CasellaNumerica.h"
#include "core/SuggerimentiStato.h"
#include "entry/PercorsoDati.h"
#include "platform/SurfacePicture.h"
#include "timing/DiagrammaDistribuzione.h"

class FRMDISTR : public QDialog {
public:
  FRMDISTR();
  void ImpostaTesto();
  void ColoraFasi();
  // Prepares the page for mode 1 (edit) or 0 (view) before it is shown.
  void AttivaDati(int16_t modo);
  void CaricaDati();
  bool ControlloVariabili();
  // Activation: when shown and when a window opened over the page closes.
  void Attiva();
  void Disegna();
  void Form_Resize();
  void CmdOK_Click();
  void CmdNext_Click() { Passo(Entry::Passo::Avanti); }
  void CmdPrevious_Click() { Passo(Entry::Passo::Indietro); }
  void CmdSalva_Click();
  void CmdChiudi_Click();
  void CmdStampa_Click();
  void PicDiagramma_MouseMove(double x, double y);

  Entry::Pagina Prossima() const { return prossima_; }
  int16_t RichiestaSalvataggio = 0;
  int16_t Modo = 1;

  std::array<Generale::CasellaNumerica*, 15> TxtDati{};
  std::array<QLabel*, 8> LblFasi{};
  std::array<QLabel*, 7> LblApertura{};
  std::array<QGroupBox*, 3> PanelDati{};
  std::array<QWidget*, 2> PanelLaterale{};
  QGroupBox* Panel;
  Platform::PictureBox* PicDiagramma;
  std::array<QLabel*, 2> LblPuntiMorti{};
  QPushButton *CmdOK, *CmdChiudi, *CmdPrevious, *CmdNext, *CmdStampa, *CmdSalva;
  QStatusBar* StatusBar;
  QLabel* Pannello;

  // Shows the page over the main window in a mode; returns the page its step named.
  static Entry::Pagina ChiamaDistribuzione(int16_t modo);
  // Prints one page through the program's printer at a resolution: the shell installs
  // it; it composes on the page surface and reports whether the job printed.
  static inline std::function<bool(int, const std::function<void(Platform::Surface&)>&)> StampaPagina;
  // Whether the printer's paper holds a page that needs at least what `minima` measures
  // (cm) on it at a resolution (its least width, and the height on a page of the width
  // given); where not, it has said so. Installed by the shell.
  static inline std::function<bool(const std::function<QSizeF(Platform::Surface&, double)>& minima, int)> CartaBasta;

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  Distribuzione::Testi Testi() const;
  void Passo(Entry::Passo s);
  void Layout();
  void DisegnaFrecce();
  Entry::Pagina prossima_ = Entry::Pagina::Nessuna;
  Generale::SuggerimentiStato* suggerimenti_;
  QSize ultimaDimensione_;
  bool inRidimensiona_ = false;
  bool attivata_ = false;
  bool caricata_ = false; // the first load of the angles, after the page was shown
};
