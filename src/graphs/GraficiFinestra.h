#pragma once
// The arithmetic of the graph window, apart from its widgets: the layout of its strips,
// the notes box's grab zones and resizing, the zoom band and window, the reader's slider
// range and comparisons, and which commands the loaded tests allow.
#include <array>
#include <cstdint>

namespace Grafici {

// ---- layout (twips) ----
struct Rettangolo {
  double Sinistra = 0, Alto = 0, Larghezza = 0, Altezza = 0;
};
struct LayoutCurve {
  double LarghezzaEsterna = 0, AltezzaEsterna = 0; // after the minimum size
  Rettangolo TitoloGrafico, AsseY, Pulsantiera, Comandi, TitoloBottom, AsseX, Grafico;
  Rettangolo EtichettaTitolo, EtichettaBottom; // inside their strips
};
constexpr double LarghezzaMinimaCurve = 12810, AltezzaMinimaCurve = 9510;
constexpr double AltezzaTitolo = 645, LarghezzaAsseY = 1005, LarghezzaPulsantiera = 1605, AltezzaComandi = 645,
                 AltezzaTitoloBottom = 405, AltezzaAsseX = 360, LarghezzaComandi = 9945;
// Places the strips for a window of the given outer and client size; the title labels
// keep their size (w x h) and are centred.
LayoutCurve CalcolaLayout(double larghezzaEsterna, double altezzaEsterna, double larghezzaInterna,
                          double altezzaInterna, double altezzaStato, double larghezzaTitolo, double altezzaTitoloLbl,
                          double larghezzaBottom, double altezzaBottomLbl);

// ---- notes box (twips relative to the box's top-left corner) ----
// Grab zone 1..8 (corners before edges, +-30 twips), 0 none.
int16_t TrovaZonaNote(double x, double y, double larghezza, double altezza);
// The box (left, top, width, height in twips) after the pointer moved to (x, y) with
// zone z held.
Rettangolo RidimensionaNote(int16_t zona, Rettangolo box, double x, double y);

// ---- zoom (pixels of the plot) ----
// The rubber band from the press (x0, y0) to the pointer (x, y), clipped to the frame.
Rettangolo TracciaBanda(float x0, float y0, float x, float y);
// Zoom window from the band's edges (left, right, bottom, top) with the last drawing's scale.
void ConvertiZoom(float sinistra, float destra, float basso, float alto);
// A band at most one pixel wide or high is a click, never a zoom window.
bool BandaEClick(const Rettangolo& banda);

// ---- reader ----
inline int16_t LettoreAttivo = -1;
inline int16_t LettoreDaClick = 0;
inline std::array<int16_t, 7> ProveScelte{};
inline int16_t NumeroScelte = 0;
inline int16_t PrimaProvaScelta = 0;
inline int16_t ConfrontoAttivo = 0;
inline int16_t LetturaMemorizzata = 0;
inline float XMemorizzata = 0;
inline std::array<float, 7> ValoriMemorizzati{};
inline int16_t ZoomInCorso = 0;
inline float ZoomInizioX = 0, ZoomInizioY = 0;

// Tests 1..ProvaCorrente not hidden.
int16_t ContaProveVisibili();
struct IntervalloCursore {
  int32_t Minimo = 0, Massimo = 0;
};
// Slider range: the axis window times FattoreX, whole steps, 32 bits.
IntervalloCursore CalcolaIntervalloCursore();
// v rounded at multiplier R, halves away from zero.
double ArrotondaConfronto(double v, int r);
// Difference w - u rounded at R; ratio (w - u) / u in per cent rounded to 2 decimals.
double DifferenzaLettura(double u, double w, int r);
double RapportoLettura(double u, double w);

// ---- commands ----
struct AbilitazioniGrafico {
  bool Risultati = true, Simulazione = false, Configurazione = true, Luci = true;
  bool AlcuniRisultati = false; // at least one visible test has results
  std::array<bool, 7> Aree{}; // OptAree(0..6), from the last loaded test
};
AbilitazioniGrafico CalcolaAbilitazioni();
// The window's first graph: power group for a test with results on the kind drawn last
// (area kinds draw as themselves), else piston travel. Sets GraficoCorrente and GruppoCorrente.
void ScegliPrimoGrafico();
// Group of a drawable kind (0 for the others).
int16_t GruppoDi(int16_t tipo);
// Hides or shows test i; false (nothing changed) when it is the last visible test.
bool NascondiProva(int16_t prova);

} // namespace Grafici
