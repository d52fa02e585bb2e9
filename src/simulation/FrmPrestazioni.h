#pragma once
// The simulation window: the speed sweep of the current test runs live in it. It shows
// the exhaust, intake and crankcase pressures over one revolution on a 16 x 8 grid with
// scales and timing markers, the speed, revolution and power, and lets the user pause,
// step, slow the animation, change the pressure scale, choose curves, drag the legend,
// read angle and pressure under the cursor, or close the window to abort.
#include <QDialog>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/DiagrammaSimulazione.h"
#include "simulation/FinestraSimulazione.h"

namespace Platform {
class PictureBox;
class Surface;
} // namespace Platform

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// PicGrafico (0): the plot frame, the dotted grid, the marker lines and the traces of
// the running revolution. Labels are child widgets over it. The traces are polylines
// kept apart from the empty plot, so clearing them leaves everything else.
class PianoDiagramma : public QWidget {
  Q_OBJECT
public:
  explicit PianoDiagramma(QWidget* parent);
  struct LineaMarcatore {
    float x = 0;
    QColor colore;
    bool visibile = false;
  };
  QRect Plot;
  std::vector<float> GrigliaY, GrigliaX;
  std::vector<LineaMarcatore> Marcatori;
  // The y of pressure ratio 1 of the intake and crankcase traces, drawn dotted across the
  // plot (they are plotted a quarter of the plot below the exhaust trace's axis); none
  // when negative.
  float BaseAmbiente = -1;
  std::array<std::vector<QPointF>, 3> Tracce; // exhaust, intake, crankcase
  std::function<void(QPoint)> MouseMosso;
  // Where the traces changed since the last repaint: bounds kept as plain numbers, as
  // the driver adds a segment at every step.
  void Sporca(float x1, float y1, float x2, float y2) {
    sporco_[0] = std::min({sporco_[0], x1, x2});
    sporco_[1] = std::min({sporco_[1], y1, y2});
    sporco_[2] = std::max({sporco_[2], x1, x2});
    sporco_[3] = std::max({sporco_[3], y1, y2});
  }
  void SporcaTutto() { Sporca(Plot.left(), Plot.top(), Plot.right(), Plot.bottom()); }
  // The changed area with a margin for the pen, and none left.
  QRect PrendiAreaSporca();
  // Paints since the window opened (for the benchmark and tests).
  int Disegni = 0;
  // The plot rectangle as it stands (frame, grid, markers, traces), for the printout.
  QImage ImmaginePlot() const;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  void Disegna(QPainter& p, const QRect& area) const;
  // Strips of the dotted grid and of each dash-dot marker, one pixel wide.
  mutable QImage rigaGriglia_, colonnaGriglia_, rigaAmbiente_;
  mutable std::vector<QImage> colonneMarcatori_;
  std::array<float, 4> sporco_{1e30f, 1e30f, -1e30f, -1e30f};
};

class FrmPrestazioni : public QDialog, public Prest::FinestraSimulazione {
  Q_OBJECT
public:
  explicit FrmPrestazioni(QWidget* owner = nullptr);
  ~FrmPrestazioni() override;

  // Shows the window maximized and modal over owner and runs the sweep of the current
  // test in it; returns when the sweep has ended or was aborted and the window is gone.
  // With a window given, it is used instead of a new one (the benchmark watches it).
  static void Esegui(QWidget* owner, FrmPrestazioni* finestra = nullptr);

  // The program's printer, reached through the shell: Stampa runs one job that draws
  // with the function given, as every printout of the program does (the printer checked,
  // a PDF file's name asked, a failure reported: false); Marchio prints the maker's logo
  // at the top right of the page and gives its rectangle. Empty: the printout says no printer.
  struct ServiziStampa {
    std::function<bool(const std::function<void(Platform::Surface&)>&)> Stampa;
    std::function<QRectF(Platform::Surface&)> Marchio;
    // Whether the printer's paper holds a page that needs at least what the function
    // given measures (cm) on it (its least width, and the height on a page of the width
    // given); where not, it has said so. Empty: any paper.
    std::function<bool(const std::function<QSizeF(Platform::Surface&, double)>&)> CartaBasta;
  };
  static inline ServiziStampa Stampante;

  // Layout for the present client size (pixels), then the saved legend.
  void DisponiControlli();
  void DisponiGeometria();
  // Layout again after a change of size from `prima`: traces, legend and markers follow.
  void RidisponiControlli(QSize prima);
  void DisponiLetture();
  void DisponiCursore();
  void ImpostaTesto();
  void Form_Activate();
  void TestoStato(const std::string& testo); // the run button's caption with its one key
  void CmdState_Click();
  void CmdStep_Click();
  void CmdChiudi_Click();
  void CmdCurve_Click();
  void CmdLamelle_Click();
  void CmdCloseLamelle_Click();
  void CmdDimension_Click();
  void Form_Resize();
  void CmdStampa_Click();
  void MostraDiagnostica(bool visibile);
  void TxtScalaV_Change();
  void SalvaImpostazioni();
  void CaricaImpostazioni();
  void MostraLettura(QPoint p);
  void NascondiToolTip();
  void Timer1_Timer();

  // FinestraSimulazione
  bool InPausa() const override;
  int VelocitaAnimazione() const override;
  void AttendiPasso() override;
  void MostraCiclo(int16_t ciclo, float regime) override;
  void MostraPotenza(float potenzaKW) override;
  void MostraAngolo(float gradi) override;
  bool CurvaAttiva(int curva) const override;
  void Linea(float x1, float y1, float x2, float y2, int32_t colore) override;
  void ScriviScalaPressione() override;
  void PosizionaMarcatori() override;
  float PreparaDiagramma(bool cancella) override;
  void DisegnaLamella() override;
  void Chiudi() override;
  void Concludi() override;
  // The sweep has ended and the window stays on its last diagram until closed.
  bool Conclusa() const { return concluso_; }

  float LarghezzaRiferimento = 0, AltezzaRiferimento = 0;
  int16_t PannelloIngrandito = 0;
  // Wall time of the last run of the driver in this window, s (for the benchmark).
  double SecondiSimulazione = 0;
  std::string NomeApplicazione;
  Prest::LayoutSimulazione Layout;

  PianoDiagramma* PicGrafico = nullptr;
  std::array<QLabel*, 17> LblYData{};
  std::array<QLabel*, 9> LblXData{};
  QLineEdit* TxtScalaV = nullptr;
  QLabel *LblApertScar = nullptr, *LblChiusScar = nullptr, *LblApertAsp = nullptr, *LblChiusAsp = nullptr;
  std::array<QLabel*, 2> LblPMI{}, LblPMS{};
  QLabel* lblToolTip = nullptr;
  // The caption of the intake and crankcase baseline: the ambient pressure they are
  // measured from.
  QLabel* LblAmbiente = nullptr;
  QTimer Timer1;
  QLabel *LblTiTolo = nullptr, *LblCiclo = nullptr, *LblCicloData = nullptr, *LblRegimeCalcolo = nullptr,
         *LblGiriCalcolo = nullptr, *LblRegimeIniz = nullptr, *LblGiriIniz = nullptr, *LblRegimeFin = nullptr,
         *LblGiriFin = nullptr, *LblPressione = nullptr, *LblPressioneYData = nullptr, *LblAngolo = nullptr,
         *LblAngoloData = nullptr, *LblAngoloXData = nullptr, *LblPotenza = nullptr, *LblPotenzaData = nullptr;
  std::array<QLabel*, 10> label{}; // legend
  QPushButton *CmdState = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr, *CmdCurve = nullptr,
              *CmdLamelle = nullptr, *CmdStep = nullptr;
  QScrollBar* HScVelocita = nullptr;
  QLabel *LblVelocita = nullptr, *LblVelMin = nullptr, *LblVelMax = nullptr;
  QFrame* PicSelCurve = nullptr;
  std::array<QCheckBox*, 10> ChkCurve{};
  // The reed panel: a picture in pixels with its title and two buttons over it.
  Platform::PictureBox* PicLamelle = nullptr;
  QLabel* LblLamelle = nullptr;
  QPushButton *CmdCloseLamelle = nullptr, *CmdDimension = nullptr;
  // Diagnostic read-outs and their captions, kept hidden.
  std::vector<QLabel*> LetturaDiagnostica, DidascaliaDiagnostica;
  std::array<QLabel*, 4> LblPMAX{};

protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void Colloca(QLabel* l, float left, float top);
  void PosizionaPannello(const QRect& r);
  // The intake and crankcase baseline at the pressure scale in force, with its caption.
  void PosizionaBaseAmbiente();
  // The x of each marker line drawn on the plot.
  std::vector<float> LineeMarcatori() const;
  float pressioneAmbiente_ = 0; // mbar, of the run's test
  void DisegnaPannello();
  bool pannelloDisegnato_ = false;
  bool inPausa_ = false;                              // CmdState's Tag is "STOP"
  std::array<bool, 3> curveAttive_{true, true, true}; // ChkCurve 0-2, asked at every step
  QTimer fotogrammi_;
  bool fotogrammiFermi_ = false; // stopped while paused with nothing to draw
  void RiprendiFotogrammi();
  bool chiusa_ = false;
  bool concluso_ = false;
  // The engine and the state of a finished sweep, kept while the window stays open on its
  // last diagram: the reed panel redraws from them once the run has let them go.
  std::shared_ptr<const Prest::Motore> motoreConcluso_;
  std::shared_ptr<const Prest::Stato> statoConcluso_;
  std::array<std::vector<QPointF>, 3> rivoluzioneIntera_; // the last whole revolution drawn
  bool attesa_ = false;                                   // the hourglass of the activation is up
  void TogliAttesa();
  int codiceToolTip_ = 0;
  QLabel* trascinata_ = nullptr;
  // The run of the driver in this window, started once by AvviaCorsa.
  std::function<void()> corsa_;
  bool corsaAvviata_ = false;
  void AvviaCorsa();
  QChar chiaveStato_;
};
