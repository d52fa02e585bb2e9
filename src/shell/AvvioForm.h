#pragma once
// The whole start-up of the program up to its main window.
class FRMMENU;

namespace Avvio {
// Runs the start-up sequence, installs the port windows' openers, then creates and shows
// the main window (owned by the caller) with its caption and enabling.
FRMMENU* AvviaMenu();
// Brings a running main window to the front (asked by a second start).
void PortaInPrimoPiano(FRMMENU* f);
// The openers that the port windows install with their static Installa() (the measured
// areas' window, the shape dialog, the outline editor, the rotary-valve page): the
// start-up installs them once the state is reset, before the main window shows.
void InstallaAperture();
// What the windows hold, back to its value before start-up installs anything: no
// openers, the measuring window's default wait. The test main calls it with
// AzzeraStatoProgramma before every test, so fixtures clear none of it by hand; a test
// that needs an opener calls that window's Installa() (a main window made by a test
// installs none).
void AzzeraFinestre();
} // namespace Avvio
