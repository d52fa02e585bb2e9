#pragma once
// Port distances page: bridge widths and gaps between neighbouring ports, typed into
// boxes laid over a picture of the developed cylinder at the dimensions they stand for.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "core/CasellaNumerica.h"
#include "core/SuggerimentiStato.h"
#include "entry/PercorsoDati.h"
#include "portlayout/DistanzeRegole.h"

class AREE_DISPOLUCI : public QDialog {
public:
  AREE_DISPOLUCI();
  void ImpostaTesto();
  // Activation: box 4's limit from the bore, the bridges' from their ports' widths, then the boxes.
  void Attiva();
  void InitDati();
  bool ControlloVariabili();
  void CmdNext_Click() { Passo(Entry::Passo::Avanti); }
  void CmdPrevious_Click() { Passo(Entry::Passo::Indietro); }

  static Entry::Pagina Apri();
  Entry::Pagina Prossima() const { return prossima_; }

  Distanze::Limiti Limiti;
  std::array<Generale::CasellaNumerica*, Distanze::NumeroCaselle> TxtDati{};
  QWidget* PicDisegno;
  QLabel *LblDati, *LblNotice;
  QPushButton *CmdPrevious, *CmdNext;

protected:
  void showEvent(QShowEvent* e) override;

private:
  class Disegno;
  void Passo(Entry::Passo s);
  Entry::Pagina prossima_ = Entry::Pagina::Nessuna;
  Generale::SuggerimentiStato* suggerimenti_;
  bool attivata_ = false;
};
