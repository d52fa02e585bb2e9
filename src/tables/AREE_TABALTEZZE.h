#pragma once
// The port-height and port-area tables of the test loaded last: crank angle from 0 to
// 360 degrees at the step chosen (0.25 to 10 degrees) against every present port group.
// One design with two sets of parameters; from either the user prints the grid, goes on
// to the developed view or to the graph window, or closes it. Modal.
#include <QDialog>
#include <array>
#include <cstdint>

#include "tables/GrigliaFlex.h"
#include "tables/StampaGriglia.h"
#include "tables/TabellaLuci.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace Generale {
class SuggerimentiStato;
}

class FinestraTabellaLuci : public QDialog {
  Q_OBJECT
public:
  // Where the window was left for.
  enum class Uscita { Chiudi, Sviluppo, Grafici };

  FinestraTabellaLuci(Tabelle::GenereLuci genere, QWidget* parent);

  // Centres the window over owner and shows it modally; when it was left for the graph
  // window or the developed view, that road follows once it has closed.
  static void Apri(QWidget* owner, Tabelle::GenereLuci genere);

  void ImpostaTesto();
  void OptPasso_Click(int16_t indice);
  void CmdStampa_Click();
  void CmdSviluppo_Click();
  void CmdGrafici_Click();
  void CmdChiudi_Click();
  Tabelle::IntestazioneStampa IntestazioneStampa() const;

  Tabelle::GenereLuci Genere;
  int PassoTabella = 4;
  Uscita Esito = Uscita::Chiudi;

  Tabelle::GrigliaFlex* Grid;
  QPushButton* CmdStampa;
  QPushButton* CmdSviluppo;
  QPushButton* CmdGrafici;
  QPushButton* CmdChiudi;
  QGroupBox* FrmPasso;
  std::array<QRadioButton*, 5> OptPasso{};
  QLabel* PicLogoKorva;

protected:
  void showEvent(QShowEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  Generale::SuggerimentiStato* suggerimenti_;
  bool attivato_ = false;
};

// The open height of every present port group.
class AREE_TABALTEZZE : public FinestraTabellaLuci {
  Q_OBJECT
public:
  explicit AREE_TABALTEZZE(QWidget* parent = nullptr) : FinestraTabellaLuci(Tabelle::GenereLuci::Altezze, parent) {}
};

// The open area of every present port group.
class AREE_TABAREE : public FinestraTabellaLuci {
  Q_OBJECT
public:
  explicit AREE_TABAREE(QWidget* parent = nullptr) : FinestraTabellaLuci(Tabelle::GenereLuci::Aree, parent) {}
};
