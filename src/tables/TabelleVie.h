#pragma once
// Where the table windows lead and what they print with: windows and services of other
// folders, installed by the shell at start-up (the tables include none of them). A
// button whose road is not installed stays disabled.
#include <functional>

#include "platform/Surface.h"
#include "tables/StampaGriglia.h"

namespace Tabelle {

struct VieTabelle {
  // The graph window, maximized; nothing when it is already open beneath the table.
  std::function<void()> ApriGrafici;
  // The developed view; nothing when it is already open beneath the table.
  std::function<void()> ApriSviluppo;
  // One printout on the program's printer: the printer check (which reports a missing
  // printer), the paper against the least the printout needs (`minima`, measured on the
  // printer: its least width, and the height it needs on a page of the width given; a paper
  // too small is refused saying so, before any sheet), then `componi`
  // draws on the job's page; false when nothing was printed. `prova` is the test printed
  // (1 to 6), whose name a PDF file is proposed under.
  std::function<bool(const std::function<void(Platform::Surface&)>& componi, int16_t prova,
                     const std::function<QSizeF(Platform::Surface&, double)>& minima)>
      Stampa;
  // The logo and the rectangle outline of the program's printouts.
  ServiziPagina Pagina;
};
inline VieTabelle Vie;

} // namespace Tabelle

class QWidget;

namespace Tabelle {
// The Print button of a table window: the grid of test `prova` (the first of the tests a
// table of several shows) printed on the program's printer, the window disabled and the
// hourglass shown while it prints. Nothing without a printer road.
void StampaDaFinestra(QWidget* finestra, const IstantaneaGriglia& griglia, const IntestazioneStampa& intestazione,
                      int16_t prova);
} // namespace Tabelle
