#pragma once
// Developed-view window: the unrolled cylinder wall with every port to scale, the tools
// around it (back, forward, symmetry, port tables, graphs, summary), Save and the
// rotary-valve button. A click on a port marks it and opens the port shape dialog.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <array>

#include "entry/PercorsoDati.h"
#include "platform/SurfacePicture.h"
#include "portlayout/SviluppoDisegno.h"

class AREE_FRMSVIL : public QDialog {
public:
  AREE_FRMSVIL();
  ~AREE_FRMSVIL() override;
  void ImpostaTesto();
  // Activation: when shown and when a window opened over this one closes.
  void Attiva();
  // The repaint: clear, frame and scale, ports. Public: the shape dialog and the outline
  // editor run it when they close.
  void PicSviluppo_Paint();
  void PicSviluppo_MouseMove(double x, double y);
  void PicSviluppo_Click();
  // The keyboard on the picture: arrows step the mark through the ports, Enter opens the
  // marked port's shape dialog.
  void PicSviluppo_KeyDown(int tasto);
  void ChkConfSimmetria_Click();
  bool ControlloValvolaRotante();
  // What the guard says: the rotary valve's page is to be opened, with its button, first.
  static std::string MessaggioValvolaRotante();
  void CmdTools_Click(int i);
  void CmdSalva_Click();
  void CmdValvolaRotante_Click();
  void ChiamaPrecedente();
  void ChiamaSuccessivo();

  // Shows the window maximized and modal; returns the page its step named.
  static Entry::Pagina Apri();
  Entry::Pagina Prossima() const { return prossima_; }
  // The window while it is open (the repaint hook reaches it).
  static AREE_FRMSVIL* Aperta();

  Sviluppo::Vista Vista;
  int16_t ValvolaRotanteInserita = 0;
  int16_t RichiestaSalvataggio = 0;

  QFrame* Panel;
  Platform::PictureBox* PicSviluppo;
  QLabel* LblInfo;
  QPushButton *CmdValvolaRotante, *CmdSalva;
  QFrame* PanelTools;
  QWidget* PicCommands;
  std::array<QPushButton*, 6> CmdTools{};
  QPushButton* ChkConfSimmetria;
  QStatusBar* StatusBar;
  std::array<QLabel*, 3> Pannelli{};

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Form_Resize();
  void Ricalcola();
  void Suggerisci(const QString& testo);
  bool ValvolaRotante() const;
  bool GuardiaAttiva() const;
  // Marks region r on the picture and opens the shape dialog for it.
  void ApriRegione(const Sviluppo::Regione& r);
  void DisegnaMarca();
  Entry::Pagina prossima_ = Entry::Pagina::Nessuna;
  bool graficiDopo_ = false;
  bool attivata_ = false;
  bool cornice_ = false; // a selection frame is on the picture
  int marcata_ = -1;      // the region the keyboard marks (index in Sviluppo::Regioni)
  bool marca_ = false;    // the mark shows: the picture has the keyboard focus
  QSize ultimaDimensione_;
};
