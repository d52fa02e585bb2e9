/*
 * Shows the splash picture centred on a full-screen dark window under a wait cursor, then runs the
 * start-up work on the second timer tick and closes. The first tick only sets primoTick_, so the
 * picture is painted before the work begins; cursore_ records whether the wait cursor is still
 * set, so it is restored once, by the tick or else by the destructor.
 */
#include "shell/FRMLOGO.h"

#include <QApplication>
#include <QScreen>

#include "shell/Artwork.h"
#include "shell/AvvioIstanza.h"

FRMLOGO::FRMLOGO(std::function<void()> avvio) : avvio_(std::move(avvio)) {
  // Borderless, full screen, not in the task bar.
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  // Closing the form after the start-up work deletes it.
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(20, 30, 50));
  setPalette(pal);
  ImageLogo = new QLabel(this);
  TimerLogo.setInterval(300);
  connect(&TimerLogo, &QTimer::timeout, this, &FRMLOGO::TimerLogo_Timer);
  Form_Load();
}

FRMLOGO::~FRMLOGO() {
  if (cursore_) QApplication::restoreOverrideCursor();
}

void FRMLOGO::Form_Load() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cursore_ = true;
  const QPixmap logo = Artwork::ImmagineLogo();
  ImageLogo->setPixmap(logo);
  ImageLogo->resize(logo.size());
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // With no screen at all, the window is sized 1024 by 768.
  const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
  setGeometry(g);
  ImageLogo->move((g.width() - logo.width()) / 2, (g.height() - logo.height()) / 2);
  TimerLogo.start();
}

void FRMLOGO::TimerLogo_Timer() {
  if (primoTick_) {
    TimerLogo.stop(); // first, so the work cannot start twice
    qCInfo(lcShell) << "start-up sequence";
    if (avvio_) avvio_();
    if (cursore_) {
      QApplication::restoreOverrideCursor();
      cursore_ = false;
    }
    close();
    return;
  }
  primoTick_ = -1;
}
