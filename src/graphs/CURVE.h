#pragma once
// The graph window: one graph kind at a time for every visible loaded test, with the
// kind buttons, the port-area choice, the command strip, the notes box over the plot,
// zoom by a dragged rectangle and the curve reader. It is a drawing target of the
// graph renderer.
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <array>
#include <functional>

#include "graphs/GraficiBersaglio.h"
#include "graphs/GraficiFinestra.h"
#include "platform/SurfacePicture.h"

class CURVE;

namespace Grafici {

// Commands whose windows other parts of the program build. The shell (or whichever of
// two parts lands second) sets them; a command without its hook stays disabled.
struct ComandiGrafici {
  std::function<void()> Nuovo;                       // File 1 (the window then closes)
  std::function<void()> Apri;                        // File 2
  std::function<void(QWidget*)> Compara;             // File 3
  std::function<void()> Salva;                       // File 6
  std::function<void(QWidget*)> SalvaCome;           // File 7
  std::function<void(CURVE&)> ImpostaStampante;      // File 10
  std::function<void(CURVE&)> Anteprima;             // File 11
  std::function<void(CURVE&)> Stampa;                // File 12, CmdPulsantiera(14)
  std::function<void(int16_t)> Funzioni;             // options dialog page 1..11
  std::function<void()> Distribuzione;               // Grafici 12: timing diagram
  std::function<void(int16_t)> Tabella;              // Tabelle 1, 2
  std::function<void()> TabellaAltezze, TabellaAree; // Tabelle 4, 5
  std::function<void()> Riepilogo;                   // Tabelle 7
  std::function<void()> Simulazione;                 // CmdPulsantiera(6), after the window closes
  std::function<void()> Dati;                        // CmdDati: the crank page, after it closes
  std::function<void()> Variazione;                  // CmdSucc: a further test from the crank page
  std::function<void(QWidget*)> Guida;               // ? 1
  std::function<void()> Informazioni;                // ? 3
};
inline ComandiGrafici Comandi;

// Opens the graph window maximized and modal over owner; returns when it closes.
void ApriFinestraGrafici(QWidget* owner);

} // namespace Grafici

// The plot: a picture box whose image the renderer draws, with the reader's marks and
// the zoom band painted over it so they come and go without a redraw.
class PicGraficoCurve : public Platform::PictureBox {
  Q_OBJECT
public:
  explicit PicGraficoCurve(QWidget* parent);
  void Ridimensiona(int w, int h);
  struct Segno {
    bool Visibile = false;
    QPointF a, b;
    int32_t Colore = 0x80FF;
    int Spessore = 2;
    bool Punteggiato = false; // the value pages' markers
  };
  std::array<Segno, 7> LineInfo{}; // 0 memorised X, 1..6 read points
  bool Shape1Visibile = false;
  Grafici::Rettangolo Shape1; // pixels
  int32_t ColoreShape1 = 0xC0C0C0;
  std::function<void(QMouseEvent*, int)> Mouse; // 0 press, 1 move, 2 release

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override {
    if (Mouse) Mouse(e, 0);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (Mouse) Mouse(e, 1);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (Mouse) Mouse(e, 2);
  }
};

class CURVE : public QDialog, public Grafici::BersaglioGrafico {
  Q_OBJECT
public:
  explicit CURVE(QWidget* parent = nullptr);
  ~CURVE() override;

  void Form_Load();
  void Form_Resize();
  void Form_Activate();
  // File entries 16 to 22 from the stored recent files.
  void MostraRecenti();
  void ImpostaFinestra();
  void ImpostaTesto();
  void GraficiItem_Click(int16_t k);
  void FileItem_Click(int16_t i);
  void InfoItem_Click(int16_t i);
  void ScalaItem_Click(int16_t i);
  void OpzioniItem_Click(int16_t i);
  void TabelleItem_Click(int16_t i);
  void GuidaItem_Click(int16_t i);
  void CmdGrandezza_Click(int16_t i) { GraficiItem_Click(static_cast<int16_t>(i + 1)); }
  void CmdPulsantiera_Click(int16_t i);
  void OptAree_Click(int16_t i);
  void CmdDati_Click();
  void CmdSucc_Click();
  // Redraw of the current kind.
  void Ridisegna();
  // The plot's mouse: zoom band, click to read, right click.
  void IniziaZoom(int pulsante, float x, float y);
  void TracciaZoom(int pulsante, float x, float y);
  void ConcludiZoom(int pulsante, float x, float y);
  void ChiamaLettore();
  void CaricaNote();
  void SalvaNote();
  void ApplicaColori();
  // Hides or shows a test and redraws; a beep when it is the last visible one.
  void NascondiProva(int16_t i);
  void Suggerimento(int n);

  // ---- drawing target ----
  Platform::Surface& Grafico() override { return PicGrafico->Surface(); }
  Grafici::MisureGrafico Misure() const override;
  void ImpostaEtichetta(Grafici::Asse asse, int i, const Grafici::EtichettaAsse& e) override;
  void NascondiEtichetta(Grafici::Asse asse, int i) override;
  void MostraStriscia(Grafici::Striscia s) override;
  void ImpostaTitolo(Grafici::Titolo t, const std::string& testo) override;
  std::string TestoTitolo(Grafici::Titolo t) const override;
  void ImpostaFontTitolo(Grafici::Titolo t, const std::string& famiglia) override;
  void AbilitaComandiGrafico() override;
  void Attesa(bool on) override;

  QMenuBar* Menu;
  std::array<QMenu*, 8> MenuItem{}; // 1 File, 2 Info, 3 Scala, 4 Opzioni, 5 Grafici, 6 Tabelle, 7 ?
  std::array<QAction*, 24> FileItem{};
  std::array<QAction*, 10> InfoItem{};
  std::array<QAction*, 5> ScalaItem{};
  std::array<QAction*, 5> OpzioniItem{};
  std::array<QAction*, 13> GraficiItem{};
  std::array<QAction*, 9> TabelleItem{};
  std::array<QAction*, 4> GuidaItem{};

  QWidget* Client;
  QWidget* PicTitleGrafico;
  QLabel* LblTitleGrafico;
  QWidget* PicAsseY;
  std::array<QLabel*, 11> LblY1{};
  PicGraficoCurve* PicGrafico;
  QPlainTextEdit* TxtLegenda;
  QWidget* PicAsseX;
  std::array<QLabel*, 11> LblX{};
  QWidget* PicTitleBottom;
  QLabel* LblTitleBottom;
  QWidget* PicPulsantiera;
  std::array<QPushButton*, 17> CmdGrandezza{};
  std::array<QRadioButton*, 7> OptAree{};
  QWidget* PicCommand;
  std::array<QPushButton*, 16> CmdPulsantiera{};
  QPushButton* CmdSucc;
  QPushButton* CmdDati;
  QStatusBar* StatusBar;
  QLabel* Pannello;
  QLabel* PicSfondo;
  QLabel* PicLogoKorva;

  int16_t ZonaNote = 0;
  float PresaNoteX = 0, PresaNoteY = 0;
  bool TrascinaNote = false;

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void CostruisciMenu();
  void Dopo(const std::function<void()>& f); // runs f, then the activation steps
  void Chiudi();
  void AvvisoSimulazione(bool prestazioni);
  QString avvisoSimulazione_; // the notice on the status bar, while it stands
  bool primaVolta_ = true;
  int16_t modoConfrontoPrecedente_ = 0, fileCaricatoPrecedente_ = 0;
};
