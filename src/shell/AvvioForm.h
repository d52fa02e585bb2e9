#pragma once
// The whole start-up of the program up to its main window.
class FRMMENU;

namespace Avvio {
// Runs the start-up sequence, then creates and shows the main window (owned by the
// caller) with its caption and enabling.
FRMMENU* AvviaMenu();
// Brings a running main window to the front (asked by a second start).
void PortaInPrimoPiano(FRMMENU* f);
} // namespace Avvio
