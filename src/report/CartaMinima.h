#pragma once
// The least paper a printout needs, against the paper in the program's printer: a printout
// that the paper cannot hold is refused before any sheet, with a message that names the
// paper and the least printable area the printout needs.
#include <QSizeF>
#include <functional>
#include <string>

#include "platform/Surface.h"
#include "report/PaginaStampaLayout.h"

class QPrinter;

namespace Grafici {

// What a printout needs of the paper, measured on a surface of the printer in centimetres
// (its fonts; nothing is drawn on it, and its own width plays no part): the least printable
// width (cm) the printout needs, and the least printable height on a page `larghezza` wide,
// or, where `larghezza` is less than the least width, on a page of the least width. The
// height a printout needs depends on the width it is laid out in (lines that wrap, columns
// side by side), so a need is always a width and the height at it.
using MisuraMinima = std::function<QSizeF(Platform::Surface&, double larghezza)>;

// The area (cm) a printout is laid out on for a paper of printable area `carta` (cm): the
// printer keeps a paper's size in whole points and lays a page out in whole dots, so it can
// be a little less than the paper's.
using AreaStampata = std::function<AreaStampabile(AreaStampabile carta)>;
// That area on printer `p` at `risoluzione` dots per inch (its own where 0), with its margins.
AreaStampabile AreaStampataSu(const QPrinter& p, int risoluzione, AreaStampabile carta);

// Whether a page laid out on `pagina` (cm) holds the printout: as wide as its least width,
// and as high as it needs at the page's own width (a wider page may need less).
bool CartaBastaPer(const MisuraMinima& minima, Platform::Surface& s, AreaStampabile pagina);
// The least paper (cm, in the hundredths a message names) the printout needs: the least
// width whose page (`stampata`) holds its least width, no less than `almeno`, then the least
// height whose page holds the height it needs at that page's width. The printout prints on a
// paper of exactly that printable area; one a hundredth narrower or shorter is too small.
QSizeF CartaMinimaNominata(const MisuraMinima& minima, Platform::Surface& s, const AreaStampata& stampata,
                           double almeno = 0);
// The refusal: that nothing was printed, the paper by name and way up with its printable
// area, and the least area the printout needs.
std::string MessaggioCartaPiccola(const std::string& carta, AreaStampabile area, QSizeF minima);
// The paper in the program's printer by name and way up ("A7 upright").
std::string NomeCartaStampante();
// Measures the printout on the program's printer (at `risoluzione` dots per inch where above
// 0) and, where the page its paper gives cannot hold it (CartaBastaPer), shows the refusal
// naming the least paper (CartaMinimaNominata) and returns false.
bool CartaBasta(const MisuraMinima& minima, int risoluzione = 0);

} // namespace Grafici
