/*
 * Builds the program's start and its window resets. AvviaMenu runs SequenzaAvvio, installs the
 * port windows' openers, then creates, shows and activates the main window, and reports any
 * settings store set aside over that window. PortaInPrimoPiano raises a running main window.
 * AzzeraFinestre sets the openers back to null and the measuring window's wait and frame timing
 * back to their initial values.
 */
#include "shell/AvvioForm.h"

#include "platform/Settings.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portlayout/AREE_SAGOMA.h"
#include "portlayout/AREE_VALVOLA_ROTANTE.h"
#include "portlayout/SviluppoLuci.h"
#include "ports/AreeSagomaMisura.h"
#include "portshape/AREE_MENULUCI.h"
#include "shell/Avvio.h"
#include "shell/AvvioIstanza.h"
#include "shell/FRMMENU.h"

namespace Avvio {

FRMMENU* AvviaMenu() {
  SequenzaAvvio();
  // After the reset, which removes them.
  InstallaAperture();
  auto* f = new FRMMENU();
  f->show();
  f->Form_Activate();
  qCInfo(lcShell) << "main window shown";
  // A settings store the start set aside, told over the main window.
  Platform::TellSettingsSetAside();
  return f;
}

void PortaInPrimoPiano(FRMMENU* f) {
  if (!f) return;
  // A minimized window comes back maximized, and its other state flags are kept.
  if (f->isMinimized()) f->setWindowState((f->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  f->show();
  f->raise();
  f->activateWindow();
}

void InstallaAperture() {
  AREE_SAGOMA::Installa();
  AREE_MENULUCI::Installa();
  AREE_LUCIQUALSIASI::Installa();
  AREE_VALVOLA_ROTANTE::Installa();
}

void AzzeraFinestre() {
  LUCI::FinestraSagoma = nullptr;
  SviluppoLuci::ApriProgettoLuce = nullptr;
  SviluppoLuci::ApriEditorLibero = nullptr;
  SviluppoLuci::ApriValvolaRotante = nullptr;
  AREE_SAGOMA::SecondiAttesa = AREE_SAGOMA::SecondiAttesaIniziali;
  AREE_SAGOMA::MillisecondiFotogramma = AREE_SAGOMA::MillisecondiFotogrammaIniziali;
}

} // namespace Avvio
