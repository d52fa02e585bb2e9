#pragma once
// The program's own pictures, drawn in code: splash, toolbar images, the large icon
// buttons' pictures, the background tile and the window icon.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Artwork {

// Splash picture with the product name, company and version.
QPixmap ImmagineLogo();
// Image i (1..16) of the main window's toolbar; a null icon for the placeholders.
QIcon ImmagineToolbar(int i);
// Key of toolbar image i ("Nuovo", "Apri", ...; empty for the placeholders).
QString ChiaveToolbar(int i);
// Picture of large icon button i (0 ports, 1 to 3 the companion programs).
QPixmap ImmagineIcona(int i, int lato);
// Background tile of the main window.
QPixmap TileSfondo();
// Window icon of every form.
QIcon IconaProgramma();

} // namespace Artwork
