#pragma once
// Free-form outline editor: the designer draws, reshapes and smooths a port outline on a
// millimetre grid, or has it generated as an elliptical or rotary-valve guide, and
// stores it as shape 7 into the ports selected on the developed view. The state and
// the operations live in EditorContorno; this window shows them and feeds it the mouse.
#include <QDialog>
#include <array>
#include <functional>

#include "platform/SurfaceImage.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace Generale {
class CasellaNumerica;
class SuggerimentiStato;
} // namespace Generale

// The canvas: an image surface in pixels with the control-point markers painted over it.
class TelaContorno : public QWidget {
  Q_OBJECT
public:
  explicit TelaContorno(QWidget* parent);
  Platform::ImageSurface& Surface() { return surface_; }
  // A new size: the surface follows, cleared.
  void Dimensiona(int w, int h);
  std::function<void(int pulsante, float x, float y)> Premuto;
  std::function<void(int pulsanti, float x, float y)> Mosso;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  Platform::ImageSurface surface_;
};

class AREE_LUCIQUALSIASI : public QDialog {
  Q_OBJECT
public:
  explicit AREE_LUCIQUALSIASI(QWidget* parent = nullptr);
  ~AREE_LUCIQUALSIASI() override;

  // Opens the editor modally on the selected records of the current test, centred over
  // owner (the active window when null); the developed view is repainted after it.
  static void Apri(QWidget* owner = nullptr);
  // Installs the roads of the developed view and the shape dialog to the editor.
  static void Installa();
  // Save As of the project file with the editor as owner; installed by the main window.
  inline static std::function<void(QWidget* owner)> SalvaCome;

  void ImpostaTesto();
  void CaricaDati();
  // The width box shows the working copy's width.
  void MostraLarghezza();
  void Ridisegna();
  // The tool states of the model onto the buttons.
  void AggiornaStrumenti();

  void CmdTools_Click(int i);
  void CmdOK_Click();
  void CmdOKLarghezza_Click();
  void CmdRestore_Click();
  void OptAccuracy_Click(int i);
  void CmdOKAccuracy_Click();
  void CmdAccantonaAccuracy_Click();
  bool ControlloLarghezza();
  bool ControlloPrecisione();
  QString TestoIntervallo() const;

  QFrame* PanelTools = nullptr;
  QWidget* PicTools = nullptr;
  std::array<QToolButton*, 9> CmdTools{};
  QLabel* LblLarghezza = nullptr;
  Generale::CasellaNumerica* TxtB = nullptr;
  QPushButton* CmdOKLarghezza = nullptr;
  QPushButton* CmdRestore = nullptr;
  QLabel* LblX = nullptr;
  QLabel* LblY = nullptr;
  QPushButton* CmdOK = nullptr;
  TelaContorno* PicDisegno = nullptr;
  QFrame* PicAccuracy = nullptr;
  std::array<QLabel*, 2> LblAccuracy{};
  QToolButton* CmdAccantonaAccuracy = nullptr;
  std::array<QRadioButton*, 9> OptAccuracy{};
  QLineEdit* TxtXAccuracy = nullptr;
  QPushButton* CmdOKAccuracy = nullptr;

  // The 14 pictures of the tool list (index 1..14; 0 unused).
  static QIcon Immagine(int indice);

protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Attiva(bool apertura);
  void Disponi();
  void SistemaPannello(int altezza);
  void DisponiLetture(int margine, int hPannello);
  void MostraPannello();
  bool attivato_ = false;
  Generale::SuggerimentiStato* suggerimenti_ = nullptr;
};
