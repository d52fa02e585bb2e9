/*
 * Builds the fixed-size measuring window and acts as the observer that LUCI::MisuraGruppoSagoma
 * reports to while it measures one port group. Showing the window queues a single measurement on
 * the event loop. The measurement draws into PicSviluppo's surface, fills the labels through
 * Etichette, hands over each frame through Fotogramma, pauses through Attendi and polls Interrotta
 * to stop early. Closing or rejecting sets chiusa_, which ends those waits and skips the final
 * refresh. Installa makes LUCI open the window through Apri, which runs it modally until the user
 * closes it.
 */
#include "portlayout/AREE_SAGOMA.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "project/Prove.h"

namespace {

using Platform::Twips;

// Creates one element of a named control array and places it in twips. It applies a colour style,
// an optional one-pixel black border and optional centring; the font is bold only when grassetto
// is set.
QLabel* Etichetta(QWidget* parent, const char* nome, int indice, const Twips& r, const char* colore, double punti,
                  bool grassetto, bool bordo, bool centrata) {
  auto* l = Platform::NewArrayControl<QLabel>(parent, nome, indice);
  Platform::PlaceTwips(l, r);
  l->setFont(Platform::RuntimeFont("MS Sans Serif", punti, grassetto));
  l->setStyleSheet(QString("color: %1;%2").arg(colore, bordo ? " border: 1px solid black;" : ""));
  if (centrata) l->setAlignment(Qt::AlignCenter);
  return l;
}

} // namespace

AREE_SAGOMA::AREE_SAGOMA(QWidget* parent) : QDialog(parent) {
  setObjectName("AREE_SAGOMA");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);
  setFixedSize(Platform::Pixels(11745), Platform::Pixels(8460) - 16);
  setWindowTitle("Inserimento sagome luci");

  Panel = Platform::NewControlAt<QFrame>(this, "Panel", Twips{30, 60, 11715, 7575});
  Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // The picture is sized in pixels from the LUCI constants rather than in twips, and it is cleared
  // to the background colour so the first paint shows an empty picture.
  PicSviluppo = Platform::NewControl<Platform::PictureBox>(Panel, "PicSviluppo", LUCI::LarghezzaSagomaPixel,
                                                           LUCI::AltezzaSagomaPixel);
  PicSviluppo->move(Platform::Pixels(60), Platform::Pixels(60));
  PicSviluppo->Surface().BackColor = LUCI::ColoreFondoSagoma;
  PicSviluppo->Surface().ForeColor = 0;
  PicSviluppo->Surface().Cls();

  // Labels 0 and 1 each pair a caption with a bordered, centred value box on the same row; label 2
  // is the larger red status line.
  LblDati[0] = Etichetta(this, "LblDati", 0, Twips{150, 7830, 3015, 315}, "blue", 9.75, true, false, false);
  LblValue[0] = Etichetta(this, "LblValue", 0, Twips{3180, 7770, 1125, 375}, "blue", 9.75, false, true, true);
  LblDati[1] = Etichetta(this, "LblDati", 1, Twips{5310, 7830, 1455, 315}, "blue", 9.75, true, false, false);
  LblValue[1] = Etichetta(this, "LblValue", 1, Twips{6780, 7770, 1125, 375}, "blue", 9.75, false, true, true);
  LblDati[2] = Etichetta(this, "LblDati", 2, Twips{8250, 7830, 3225, 315}, "red", 12, true, false, true);

  ImpostaTesto();
}

AREE_SAGOMA::~AREE_SAGOMA() = default;

void AREE_SAGOMA::ImpostaTesto() {
  using namespace LOADTXT2;
  // The group and test come from LUCI's globals, so they must be set before the window is built.
  const int g = LUCI::GruppoInCalcolo;
  const int t = LUCI::ProvaCalcolo;
  std::string nome;
  // Groups 3 to 5 share one text with the ordinal g − 2, so group 4 reads as 2°. Group 7 takes the
  // rotary-valve text only when the test index is valid and its intake's ValvolaRotante is
  // nonzero. Any other group leaves the name empty.
  switch (g) {
  case 1:
    nome = LOADTXT2::Testo(LOADTXT2::Common, 21) + " " + LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 9) + " " +
           LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 43);
    break;
  case 2:
    nome = LOADTXT2::Testo(LOADTXT2::Common, 21) + " " + LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 9) + " " +
           LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 44);
    break;
  case 3:
  case 4:
  case 5:
    nome = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 5) + " (" + std::to_string(g - 2) + "\xB0 " +
           LOADTXT2::Testo(LOADTXT2::DiagrammaDistribuzione, 4) + ")";
    break;
  case 6:
    nome = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 6) + " " + LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 47);
    break;
  case 7: {
    const bool valvola =
        Generale::ProvaValida(t) && Generale::Prove[size_t(t)].Luci[LuceAspirazione].ValvolaRotante != 0;
    nome = valvola ? LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 7) : LOADTXT2::Testo(LOADTXT2::Common, 20);
    break;
  }
  default:
    break;
  }
  const std::string titolo = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 64) + " " +
                             LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 35) + " " +
                             LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 36) + ": " + nome;
  Platform::SetText(this, Platform::UCase(titolo));
  Platform::SetText(LblDati[0], LOADTXT2::Testo(LOADTXT2::Quantity, 5) + " [\xB0]:");
  // Labels 1 and 2 stay empty until the measurement calls Etichette.
  LblDati[1]->clear();
  LblDati[2]->clear();
}

void AREE_SAGOMA::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The measurement starts once, after the window is on screen; repaints only show
  // the picture as it stands.
  if (!avviata_) {
    avviata_ = true;
    // A zero-delay timer lets the show finish and the window paint first, because the measurement
    // then runs synchronously on the GUI thread.
    QTimer::singleShot(0, this, &AREE_SAGOMA::Misura);
  }
}

void AREE_SAGOMA::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // The window asks for neither a minimise nor a maximise button, but some window
  // managers draw them all the same: a modal window minimised would leave the program
  // waiting with nothing on screen, so it comes straight back.
  if (e->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
    QTimer::singleShot(0, this, [this] {
      if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        if (!chiusa_) show();
      }
    });
}

void AREE_SAGOMA::Misura() {
  // A close that arrives before the timer fires skips the measurement entirely.
  if (chiusa_) return;
  ++misurazioni_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LUCI::MisuraGruppoSagoma(LUCI::GruppoInCalcolo, LUCI::ProvaCalcolo, PicSviluppo->Surface(), this);
  QApplication::restoreOverrideCursor();
  // terminata_ is set even when the measurement stopped because the window closed.
  terminata_ = true;
  if (!chiusa_) PicSviluppo->Refresh();
}

void AREE_SAGOMA::Etichette(const std::string& dati1, const std::string& stato, const std::string& valore0,
                            const std::string& valore1) {
  Platform::SetText(LblDati[1], dati1);
  Platform::SetText(LblDati[2], stato);
  Platform::SetText(LblValue[0], valore0);
  Platform::SetText(LblValue[1], valore1);
}

// The surface argument is not read; the picture box repaints from its own surface. The clock is
// restarted after each frame, so each frame holds at least MillisecondiFotogramma since the
// previous one ended (10 ms by default, in 1 ms sleeps).
void AREE_SAGOMA::Fotogramma(const Platform::ImageSurface&) {
  // Every frame is painted and stays on screen for its least time, the window's events
  // (a repaint, the close button) handled meanwhile.
  ++fotogrammi_;
  PicSviluppo->repaint();
  if (!ultimoFotogramma_.isValid()) ultimoFotogramma_.start();
  // Events are processed at least once even when the time has already passed, so a pending close
  // is seen before the next frame.
  do {
    QCoreApplication::processEvents();
    if (chiusa_ || ultimoFotogramma_.elapsed() >= MillisecondiFotogramma) break;
    QThread::msleep(1);
  } while (true);
  ultimoFotogramma_.restart();
}

void AREE_SAGOMA::Attendi(float secondi) {
  // The refresh comes first so the finished picture is visible during the pause.
  PicSviluppo->Refresh();
  // The window's own setting bounds the wait (the tests shorten it).
  const float attesa = std::min(secondi, SecondiAttesa);
  QElapsedTimer t;
  t.start();
  while (!chiusa_ && t.elapsed() < static_cast<qint64>(attesa * 1000)) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
}

void AREE_SAGOMA::closeEvent(QCloseEvent* e) {
  chiusa_ = true;
  QDialog::closeEvent(e);
}

void AREE_SAGOMA::reject() {
  // Rejecting, as well as the close box, must set chiusa_ so that Interrotta stops the
  // measurement.
  chiusa_ = true;
  QDialog::reject();
}

void AREE_SAGOMA::Apri() {
  // The window lives on the stack for the modal run and is destroyed when exec returns.
  AREE_SAGOMA finestra(QApplication::activeWindow());
  finestra.exec();
}

void AREE_SAGOMA::Installa() { LUCI::FinestraSagoma = &AREE_SAGOMA::Apri; }
