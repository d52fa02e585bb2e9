#pragma once
// The table window: the curve of the graph on show for every visible test (kind 1) or
// the six crank-mechanism quantities of one test (kind 2) as a grid, at a step chosen
// from a list that is remembered for the run; in kind 2 the test is chosen from a list.
// Modal; its Print button prints the grid, whole or the selected block.
#include <QDialog>
#include <cstdint>
#include <string>

#include "tables/GrigliaFlex.h"
#include "tables/StampaGriglia.h"

class QComboBox;
class QLabel;
class QPushButton;
class QFrame;

class FRMTAB : public QDialog {
  Q_OBJECT
public:
  // tipo: Generale::GenereTabella. Loads the window (lists, size, first table).
  explicit FRMTAB(QWidget* parent = nullptr);

  // Stores the kind, centres the window over owner and shows it modally; returns when it closes.
  static void ChiamaTabella(QWidget* owner, int16_t tipo);

  void RiempiCombo();
  void PreparaTabella();
  void DimensionaFinestra(int16_t tipo);
  void CostruisciTabella(int16_t prova);
  void ComboPasso_Click();
  void ComboProva_Click();
  void CommandStampa_Click();
  // The title and the line under it of the printout.
  Tabelle::IntestazioneStampa IntestazioneStampa() const;

  int16_t ProvaTabella = 1;
  int16_t ProveVisibili = 0;
  int16_t IndicePasso = 0;
  float Passo = 0;
  bool InCaricamento = false;
  // Builds of the grid so far (the tests count them).
  int Costruzioni = 0;

  Tabelle::GrigliaFlex* Griglia;
  QFrame* SSComandi;
  QWidget* PicComandi;
  QLabel* LblPasso;
  QComboBox* ComboPasso;
  QLabel* LblSceltaProva;
  QComboBox* ComboProva; // a Platform::ElencoNome: the chosen test's name cut in its middle to the box
  QPushButton* CommandStampa;
  QLabel* Toolbar;
  QLabel* PicLogoKorva;

protected:
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void done(int r) override;

private:
  void Form_Load();
  void Suggerimento(QWidget* fuoco, int n);
  void ColoreEtichettaProva(int16_t prova);
  int16_t tipo_ = 0;
};
