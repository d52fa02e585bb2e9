#pragma once
// Printout of a report tab: a centred title, the tab's section headings and one line
// per row whose value is not "-", name at the left and value at the right; the exhaust
// tab adds the engine-and-pipe sketch. It prints the texts the window shows (names,
// values, panel captions) by row index. A tab prints on one page: where its lines would not
// fit the printable area at their sizes, the whole page is set smaller, down to a least
// scale; a paper that cannot hold it even so is refused before printing (CartaMinima).
#include <QSizeF>
#include <array>
#include <string>

#include "platform/Surface.h"
#include "report/RigheReport.h"

namespace ReportStampa {

// What the window shows: row names and values, captions of its ten panels.
struct Contenuto {
  RigheReport::Testi Nomi;
  RigheReport::Testi Valori;
  std::array<std::string, 10> Pannelli;
};

// Title of the printed page of a tab, in upper case.
std::string TitoloStampa(int scheda);

// The least printable width (cm) tab `scheda` needs, and the least height on a page
// `larghezza` wide (no narrower than that least width): its texts at the least scale, in the
// surface's fonts (set to centimetres); nothing is drawn, and the surface's width plays no part.
QSizeF CartaMinima(Platform::Surface& s, int scheda, int misura, const Contenuto& c, double larghezza);

// Prints tab `scheda` on the surface (its scale becomes centimetres), on one page: the
// ports tab prints the second section only with the mean measure. lunghezzaTotale is the
// total exhaust length (mm) of the test shown, for the sketch's caption. Returns the
// scale the page was set at: 1 where it fits at its own sizes, less where the paper is
// too short or too narrow for them.
double StampaScheda(Platform::Surface& s, int scheda, int misura, const Contenuto& c, float lunghezzaTotale);

} // namespace ReportStampa
