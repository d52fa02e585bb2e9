#pragma once
// Printout of a report tab: a centred title, the tab's section headings and one line
// per row whose value is not "-", name at the left and value at the right; the exhaust
// tab adds the engine-and-pipe sketch. It prints the texts the window shows (names,
// values, panel captions) by row index. Rows that would fall below the printable area
// go on at the top of a new page.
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

// Prints tab `scheda` on the surface (its scale becomes centimetres): the ports tab
// prints the second section only with the mean measure. lunghezzaTotale is the total
// exhaust length (mm) of the test shown, for the sketch's caption.
void StampaScheda(Platform::Surface& s, int scheda, int misura, const Contenuto& c, float lunghezzaTotale);

// The two layouts, on the current page in centimetres.
void StampaReport(Platform::Surface& s, const std::string& titolo, int primaRiga1, int ultimaRiga1, int primaRiga2,
                  int ultimaRiga2, int pannello1, int pannello2, bool secondaSezione, const Contenuto& c);
void StampaReportScarico(Platform::Surface& s, const std::string& titolo, int primaRiga, int ultimaRiga, int pannello,
                         const Contenuto& c, float lunghezzaTotale);

} // namespace ReportStampa
