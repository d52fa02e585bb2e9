#pragma once
// The page-layout window: the printed graph page as a miniature of the paper, on which
// the user marks the page areas, drags them, resizes or types the graph area, views
// each area's content, chooses the company logo, edits the test's notes, the print
// font, the grid density and colour and the line widths, sets up the printer, restores
// the defaults and prints. Every way out stores the layout into the options file.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "report/GraficoStampato.h"

namespace Generale {
class SuggerimentiStato;
}

namespace Grafici {

// The print font as the font dialog edits it.
struct FontStampa {
  std::string Nome;
  bool Grassetto = false, Corsivo = false, Barrato = false, Sottolineato = false;
  double Dimensione = 10;
  int32_t Colore = 0;
};

// What the window needs of the main window and of the dialogs. The shell installs the
// logo services; the dialogs default to Qt's and tests answer them. A dialog returns
// nothing when the user cancels.
struct ServiziImpaginazione {
  std::function<void()> ScegliLogo;      // the main window's logo choice
  std::function<void()> TogliSpuntaLogo; // clears the main window's logo menu check
  std::function<std::optional<FontStampa>(const FontStampa&)> DialogoFont;
  std::function<std::optional<int32_t>(int32_t)> DialogoColore;
};
inline ServiziImpaginazione ServiziAnteprima;

// Opens the page-layout window modally over the main window; returns when it closes.
// grafico is the graph window when it is opened from there (Grafici::AnteprimaDaGrafici 1),
// null from the main window.
void ChiamaAnteprima(FinestraStampaGrafico* grafico);

} // namespace Grafici

class PREVIEW;

// An area label of the miniature page: its mouse goes to the window's handlers in twips.
class EtichettaArea : public QLabel {
  Q_OBJECT
public:
  EtichettaArea(PREVIEW* finestra, int indice, QWidget* parent);
  int Indice() const { return indice_; }

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  PREVIEW* finestra_;
  int indice_;
};

// The up-down control beside a width box: steps its number between 1 and 10.
class UpDownLarghezza : public QWidget {
  Q_OBJECT
public:
  UpDownLarghezza(QLineEdit* casella, QWidget* parent);
  void Passo(int delta);

private:
  QLineEdit* casella_;
};

class PREVIEW : public QDialog {
  Q_OBJECT
public:
  explicit PREVIEW(Grafici::FinestraStampaGrafico* grafico, QWidget* parent = nullptr);
  ~PREVIEW() override;

  // Scale of the miniature page.
  static constexpr double Scala = 178.857;

  void Form_Activate();
  void DisegnaPagina();
  void ImpostaTesto();
  // Sets Top, Height, Left and Width (twips) of area label k (0..10) or outline (100 + k).
  void PosizionaArea(int k, double top, double height, double left, double width);
  // Takes the window's four choices into the layout and stores it in the options file.
  void SalvaImpostazioniStampa();

  void CmdImposta_Click();
  void CmdCambiaTxt_Click();
  void CmdOK_Click();
  void CmdFont_Click();
  void CmdChiudi_Click();
  void CmdStampa_Click();
  void CmdOriginali_Click();
  void ChkPaginaStampa_Click(int k);
  void LblColore_Click();
  void TxtSpessore_LostFocus(QLineEdit* casella);

  // ---- area editing (mouse positions in twips inside the label / the page / the window) ----
  void RilevaBordoArea(int pulsante, double x, double y, double w, double h);
  void LblAreaStampa_MouseDown(int k, int pulsante, double x, double y);
  void LblAreaStampa_MouseMove(int k, int pulsante, double x, double y);
  void LblAreaStampa_MouseUp(int k);
  // The pointer has left area k's label: the resize outline of its edge goes with it.
  void LblAreaStampa_Leave(int k);
  void LblAreaStampa_DblClick(int k);
  void PicPage_MouseMove();
  void PicPage_DragDrop(double x, double y);
  void Form_DragOver(double x, double y);
  void SpostaArea(int k, double left, double top);
  void CMDOK2_Click();
  // When an edge of the layout lies off the paper in the printer, lists every such edge
  // with the paper's size and returns true.
  bool SegnalaBordiFuoriCarta();
  void CmdOK3_Click();
  // The area being dragged, -1 when none.
  int AreaTrascinata() const { return trascinata_; }
  // Rectangle (twips within the page) of area label k or of outline 100 + k.
  QRectF Rettangolo(int k) const;
  // A rectangle of the miniature page (twips) moved, or cut where it is larger, to lie on
  // the paper.
  QRectF SullaPagina(QRectF r) const;

  int16_t StatoBordo = 0;
  double PresaX = 0, PresaY = 0;
  double SinistraRegistrata = 0, AltoRegistrato = 0;

  QFrame* PanelCommand0;
  QFrame* PanelCommand1;
  QPushButton *CmdImposta, *CmdCambiaTxt, *CmdFont, *CmdChiudi, *CmdStampa, *CmdOriginali;
  QTabWidget* SSTabGrafico;
  std::array<QLabel*, 6> LblGestioneArea{};
  std::array<QLineEdit*, 4> TxtMargini{}; // 0 left, 1 right, 2 top, 3 bottom
  QPushButton* CMDOK2;
  QLabel* LblSpessore;
  QLineEdit* TxtSpessore;
  UpDownLarghezza* UpDownSpessoreCurve;
  QComboBox* ComboGriglia;
  QFrame* SSPanelColore;
  QLabel* LblColore;
  QLabel* LblSpessoreGriglia;
  QLineEdit* TxtSpessoreGriglia;
  UpDownLarghezza* UpDownSpessoreGriglia;
  std::array<QCheckBox*, 7> ChkPaginaStampa{}; // 0, 1, 5, 6
  QWidget* PicPage;
  QLabel* LblPage;
  QLabel* ImageLogo;
  std::array<EtichettaArea*, 11> LblAreaStampa{}; // 0, 1, 2, 5, 6, 10
  std::array<QFrame*, 13> Box{};                  // 0..6, 12
  QGroupBox* FrmChange;
  QLabel* LblChange0;
  QPlainTextEdit* TxtNote;
  QPushButton* CmdOK;
  QGroupBox* FrmVisu;
  QWidget* PicVisu;
  std::array<QLabel*, 7> LblVisu{};
  QPlainTextEdit* TxtVisu;
  QPushButton* CmdOK3;
  QLabel* Toolbar;

protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  // While an area is dragged the window has the mouse: the drag's moves and its release
  // land here.
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void Costruisci();
  void ImpostaSuggerimenti();
  void MostraEtichetta(int k, bool visibile);
  void ColoreSwatch(int32_t colore);
  // Ends a drag that was not dropped on the page: nothing moved, the labels as before.
  void AnnullaTrascinamento();
  void MostraEtichetteDopoTrascinamento();
  // A drag's move and release at a point of the window (pixels).
  void TrascinaVerso(QPoint pos);
  void RilasciaIn(QPoint pos);
  void FineTrascinamento();
  Grafici::FinestraStampaGrafico* grafico_;
  Generale::SuggerimentiStato* suggerimenti_ = nullptr;
  std::array<QRectF, 113> rettangoli_{}; // twips; 0..10 labels, 100..112 outlines
  int32_t coloreGriglia_ = 0;
  int trascinata_ = -1;
  QPoint pressione_; // where the drag's press was, pixels within the page
  bool chiuso_ = false;
};
