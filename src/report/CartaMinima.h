#pragma once
// The least paper a printout needs, against the paper in the program's printer: a printout
// that the paper cannot hold is refused before any sheet, with a message that names the
// paper and the least printable area the printout needs.
#include <QSizeF>
#include <functional>
#include <string>

#include "platform/Surface.h"
#include "report/PaginaStampaLayout.h"

namespace Grafici {

// The least printable width and height (cm) a printout needs, measured on a surface of the
// printer in centimetres (its fonts, its width): nothing is drawn on it.
using MisuraMinima = std::function<QSizeF(Platform::Surface&)>;

// Whether `minima` fits printable paper `carta` (a hundredth of a millimetre spare).
bool CartaContiene(AreaStampabile carta, QSizeF minima);
// The refusal: that nothing was printed, the paper by name and way up with its printable
// area, and the least area the printout needs.
std::string MessaggioCartaPiccola(const std::string& carta, AreaStampabile area, QSizeF minima);
// The paper in the program's printer by name and way up ("A7 upright").
std::string NomeCartaStampante();
// Measures the printout on the program's printer (at `risoluzione` dots per inch where above
// 0) and, where its paper cannot hold it, shows the refusal and returns false.
bool CartaBasta(const MisuraMinima& minima, int risoluzione = 0);

} // namespace Grafici
