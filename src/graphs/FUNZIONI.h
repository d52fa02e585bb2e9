#pragma once
// The graph options dialog: one modal window whose pages show the extremes and means of
// the current graph, choose the X quantity and custom axis ranges, the program's units,
// hide, close and describe tests, and choose the graph colours. Created afresh at every
// opening, so every control starts from its initial state.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "graphs/FunzioniGrafici.h"

class CURVE;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace Generale {
class SuggerimentiStato;
}

namespace Grafici {
// Opens the dialog on a page over the open graph window (or the main window when no
// graph window is open) and returns when it closes.
void ChiamaFunzioni(int16_t pagina);
void ChiamaFunzioni(int16_t pagina, CURVE* grafico);
// The colour chooser: the chosen colour (&HBBGGRR) or nothing on Cancel. The program
// uses the colour dialog; tests answer in its place.
using SceltaColore = std::function<std::optional<int32_t>(int32_t iniziale, QWidget* proprietario)>;
inline SceltaColore ScegliColoreDialogo;
} // namespace Grafici

class FUNZIONI : public QDialog {
  Q_OBJECT
public:
  // grafico: the graph window the pages act on, null when the main window opens the dialog.
  explicit FUNZIONI(CURVE* grafico, QWidget* parent = nullptr);

  // Fills, sizes and centres the dialog for a page, then runs the activation steps.
  void Prepara(int16_t pagina);
  void Form_Activate();
  void ImpostaTesto();

  // Page routines.
  void MostraValori(int16_t pagina);
  void MostraAsseX();
  void MostraScala(int16_t pagina);
  void MostraUnita();
  void MostraNascondiProve();
  void MostraChiudiProve();
  void MostraDatiProve();
  void MostraColori();

  // Handlers.
  void CmdOkGrandezzaAsseX_Click();
  void ChkScalaAutomatica_Click();
  void CmdOKPersonalizzaAsse_Click();
  bool ControlloVariabiliScala(float& xMin, float& xMax, float& yMin, float& yMax);
  void CmdUnit_Click(int16_t indice);
  void CmdOKUnita_Click();
  void LblEscludiCurva_Click(int16_t i);
  void CmdOKChiudi_Click();
  void ChkSceltaTest_Click(int16_t k);
  void TxtNote_Change();
  void ScegliColore(int16_t i);
  void LabCambiaColore_Click(int16_t i);

  // Outer size in twips as the pages set it (frame included).
  double LarghezzaTwips = 0, AltezzaTwips = 0;
  int16_t ProvaScelta = 0;

  std::array<QWidget*, 10> PicFunzioni{}; // 1..9
  // Page 1-3
  QLabel* LblTitle = nullptr;
  QLabel *LblGrdX = nullptr, *LblGrdY = nullptr;
  std::array<QLabel*, 7> LblValueX{}, LblValueY{};
  // Page 4
  std::array<QRadioButton*, 3> OptAsseX{};
  QPushButton* CmdOkGrandezzaAsseX = nullptr;
  // Pages 5, 6
  std::array<QLabel*, 2> LblGestioneRange{};
  std::array<QLineEdit*, 4> TxtGestioneRange{};
  QPushButton* ChkScalaAutomatica = nullptr; // graphical check box
  QPushButton* CmdOKPersonalizzaAsse = nullptr;
  // Page 7
  std::array<QGroupBox*, 10> FrameUnita{};
  std::array<std::array<QRadioButton*, 3>, 10> OptUnita{}; // by frame, option index
  std::array<QPushButton*, 2> CmdUnit{};
  QPushButton* CmdOKUnita = nullptr;
  // Page 8
  std::array<QLabel*, 7> LblEscludiCurva{};
  // Page 9
  std::array<QCheckBox*, 7> ChkCurva{};
  QPushButton* CmdOKChiudi = nullptr;
  // Page 10
  QWidget* BarraTest = nullptr;
  std::array<QPushButton*, 7> ChkSceltaTest{};
  QGroupBox* SSLegendaDati = nullptr;
  QGroupBox* SSLegendaNote = nullptr;
  std::array<QLabel*, 13> LblDati{}, LblValori{};
  QPlainTextEdit* TxtNote = nullptr;
  // Page 11
  std::array<QPushButton*, 7> CmdColor{};
  std::array<QPushButton*, 7> LabCambiaColore{};
  QPushButton* CmdOKColori = nullptr;

protected:
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Dimensiona(double altezza, double larghezza); // twips, frame included
  void RigheProve(int16_t pagina, const std::array<QWidget*, 7>& righe);
  void CostruisciValori();
  void CostruisciAsseEScala();
  void CostruisciUnita();
  void CostruisciProve();
  void CostruisciDati();
  void CostruisciColori();
  void Suggerimenti();
  void Suggerisci(QWidget* w, std::function<QString()> testo, bool ancheMenu = false);
  std::array<std::string, 4> TestiRange() const;
  int32_t ColoreProva(int i) const;
  void SegnaBarrato(int i);
  std::optional<int32_t> Colore(int32_t iniziale);

  CURVE* grafico_;
  Generale::SuggerimentiStato* suggerimenti_ = nullptr;
  bool riempiNote_ = false;
};
