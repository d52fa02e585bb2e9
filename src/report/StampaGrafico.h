#pragma once
// The graph printout: the graph window's graph on pages laid out by the print page
// layout, one page for one test, a summary page and one page per test for several.
#include "report/GraficoStampato.h"

namespace Grafici {

// Asks, checks the page against the paper (not while the page-layout window is open),
// prints through the program's printer and redraws the graph window afterwards (not
// after the fit question).
void StampaGrafico(FinestraStampaGrafico& f);

} // namespace Grafici
