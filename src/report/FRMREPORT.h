#pragma once
// Report window: the input and derived data of one loaded test, one data group per tab,
// with the port-area measures on the ports tab. Modal; opened by Grafici::ChiamaRiepilogo.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

#include "report/RigheReport.h"
#include "report/StampaReport.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace Generale {
class SuggerimentiStato;
}

namespace Grafici {
// Opens the report on tab Generale::PaginaReport, test 1 shown; returns when it closes.
void ChiamaRiepilogo();

// Where the report leads on. Each shows its window modally and returns when it closes;
// the graph window's does nothing when that window is already open beneath the report.
// Set by the windows that provide them; unset, the button only closes the report.
inline std::function<void()> MostraGraficiDaReport;
inline std::function<void()> MostraTabellaManovellismoDaReport; // table of kind 2
inline std::function<void()> MostraTabellaAreeLuciDaReport;     // port-area table
} // namespace Grafici

class FRMREPORT : public QDialog {
  Q_OBJECT

public:
  explicit FRMREPORT(QWidget* parent = nullptr);

  int16_t ProvaMostrata = 0;
  int16_t MisuraScelta = 0;

  void ImpostaTesto();
  void ChkSceltaTest_Click(int16_t index);
  void OptSceltaArea_Click(int16_t index);
  void SSTab_MouseDown();
  void CmdGrafico_Click();
  void CmdTabulato_Click();
  void CmdStampa_Click();
  void CmdChiudi_Click();
  void CmdNext_Click();
  void CmdPrev_Click();

  // What the window shows now, as the printout reads it.
  ReportStampa::Contenuto ContenutoMostrato() const;

  std::array<QPushButton*, 7> ChkSceltaTest{}; // 1..6
  QTabWidget* SSTab = nullptr;
  std::array<QGroupBox*, 10> PanelDati{};
  std::array<QLabel*, RigheReport::NumeroRighe> LblDati{};
  std::array<QLabel*, RigheReport::NumeroRighe> LblValori{};
  std::array<QPushButton*, RigheReport::NumeroMisure> OptSceltaArea{};
  QLabel* LblRapportoAree = nullptr;
  QPushButton* CmdPrev = nullptr;
  QPushButton* CmdNext = nullptr;
  QPushButton* CmdGrafico = nullptr;
  QPushButton* CmdTabulato = nullptr;
  QPushButton* CmdStampa = nullptr;
  QPushButton* CmdChiudi = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* PannelloStato = nullptr;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Form_Activate();
  void AbilitaGraficoTabella();
  void CreaRighe(int pannello, std::initializer_list<int> righe, int inizio = 0);
  void ChiudiPoi(const std::function<void()>& apri);
  RigheReport::Testi Nomi() const;
  Generale::SuggerimentiStato* suggerimenti_ = nullptr;
  bool attivato_ = false;
};
