/*
 * Builds and shows the main window after the start-up sequence has run, and brings an existing
 * main window to the front when a second start asks.
 */
#include "core/AvvioForm.h"

#include "core/Avvio.h"
#include "core/AvvioIstanza.h"
#include "core/FRMMENU.h"

namespace Avvio {

FRMMENU* AvviaMenu() {
  SequenzaAvvio();
  auto* f = new FRMMENU();
  f->show();
  f->Form_Activate();
  qCInfo(lcShell) << "main window shown";
  return f;
}

void PortaInPrimoPiano(FRMMENU* f) {
  if (!f) return;
  if (f->isMinimized()) f->setWindowState((f->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  f->show();
  f->raise();
  f->activateWindow();
}

} // namespace Avvio
