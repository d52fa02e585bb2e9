// The graph state back to a fresh program: empty stores, the displacement graph, no
// zoom, no reader choice, no previewed crank.
#include "graphs/FunzioniGrafici.h"
#include "graphs/GraficiCostruttori.h"
#include "graphs/GraficiCurve.h"
#include "graphs/GraficiFinestra.h"

namespace Grafici {

// Resets every graph global to its starting value: each entry of each test in both curve stores is
// emptied, the displacement graph of the kinematic group is chosen, scale factors and rounding go
// back to 1, units, formats and titles are cleared, zoom and its band end, no reader is active
// (-1), no tests are chosen, and the previewed kinematic tables are emptied.
void AzzeraStatoGrafici() {
  for (auto* a : {&ArchivioCurve, &ArchivioTabella})
    for (auto& prova : *a)
      for (auto& e : prova) e = DatiCurva{};
  GraficoCorrente = GraficoSpostamento;
  PaginaFunzioni = 0;
  GruppoCorrente = GruppoCinematica;
  CurvePerProva = 1;
  PuntiGrafico = 0;
  PrimoPunto = 1;
  RaggioMarcatore = 1;
  FattoreX = FattoreY = 1;
  UnitaX.clear();
  UnitaY.clear();
  FormatoX.clear();
  FormatoY.clear();
  ArrotondamentoX = ArrotondamentoY = 1;
  TitoloGrafico.clear();
  TitoloAsseX.clear();
  SimboloAsseX.clear();
  SimboloAsseY.clear();
  PassoX = PassoY = 0;
  DivisioniX = DivisioniY = 1;
  InizioScala = 0;
  Zoom = false;
  ZoomXMin = ZoomXMax = ZoomYMin = ZoomYMax = 0;
  ZoomInCorso = 0;
  ZoomInizioX = ZoomInizioY = 0;
  LettoreAttivo = -1;
  LettoreDaClick = 0;
  ProveScelte.fill(0);
  NumeroScelte = 0;
  PrimaProvaScelta = 0;
  ConfrontoAttivo = 0;
  LetturaMemorizzata = 0;
  XMemorizzata = 0;
  ValoriMemorizzati.fill(0);
  CinematicaAnteprima = Calcoli::TabelleCinematica{};
}

} // namespace Grafici
