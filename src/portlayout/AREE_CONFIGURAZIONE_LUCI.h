#pragma once
// Port configuration page: the schematic of the developed cylinder on which clicks and
// three check boxes choose the ports of the current test. The first page of the road.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>

#include "core/SuggerimentiStato.h"
#include "entry/PercorsoDati.h"
#include "portlayout/SchemaConfigurazione.h"

// A check box whose click is decided by the page: the designer's click goes between
// unticked and ticked, never to the greyed value the page alone sets.
class CasellaConfigurazione : public QCheckBox {
public:
  using QCheckBox::QCheckBox;
  std::function<void()> Click;

protected:
  void nextCheckState() override {
    if (Click) Click();
  }
};

class AREE_CONFIGURAZIONE_LUCI : public QDialog {
public:
  AREE_CONFIGURAZIONE_LUCI();
  void ImpostaTesto();
  // Rebuilds the schematic from the current test (activation).
  void CaricaDati();
  bool ControlloVariabili();
  void CmdNext_Click();
  void CmdChiudi_Click();

  // Shows the page over the main window; returns the page its step named.
  static Entry::Pagina Apri();
  Entry::Pagina Prossima() const { return prossima_; }
  const SchemaLuci::Stato& Stato() const { return stato_; }

  // Click areas, by their control names' indices.
  std::array<QLabel*, 6> LblLuceSca{}; // 0, 4, 5
  std::array<QLabel*, 6> LblTra{};     // 2..5
  std::array<QLabel*, 2> LblBoost{};
  std::array<QLabel*, 2> LblAsp{};
  QLabel* LblScreen;
  CasellaConfigurazione *ChkBoost, *ChkValvola, *ChkAsp;
  QGroupBox *FrmControl, *FrmLegenda;
  std::array<QLabel*, 3> LblLegenda{};
  QPushButton *CmdChiudi, *CmdNext;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  class Schema;
  void Mostra(); // puts the state on the controls
  void Bordi(QLabel* sopra);
  QLabel* Partner(const QLabel* l) const;
  // A click on an area, by the mouse or by Space or Enter on the marked port.
  void Clicca(QLabel* l);
  // The keyboard on the schematic: its ports (the first area of each pair), whether one
  // is offered now, the one marked, the mark drawn, and the arrows, Space and Enter.
  std::array<QLabel*, 6> Porti() const;
  static bool Offerto(const QLabel* l);
  int Indice(const QLabel* l) const;
  QLabel* PortoMarcato() const;
  void Marca();
  void Schema_KeyDown(int tasto);
  Schema* schema_;
  int marcato_ = 0; // in record order: 0 exhaust bridge .. 5 intake
  bool marcaVisibile_ = false;
  SchemaLuci::Stato stato_;
  Entry::Pagina prossima_ = Entry::Pagina::Nessuna;
  Generale::SuggerimentiStato* suggerimenti_;
  bool attivata_ = false;
};
