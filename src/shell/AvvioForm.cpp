#include "shell/AvvioForm.h"

#include "shell/Avvio.h"
#include "shell/AvvioIstanza.h"
#include "shell/FRMMENU.h"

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
