/*
 * Pure arithmetic behind the graph window. CalcolaLayout turns the outer and client sizes into
 * strip rectangles. TrovaZonaNote and RidimensionaNote work as a pair: the zone found at the press
 * decides which edges later pointer moves drag. TracciaBanda, BandaEClick and ConvertiZoom carry a
 * rubber band from pixels into the Zoom limits, using the scale the last drawing left in
 * Opzioni.ColoriScale. The remaining functions read the shared Opzioni flags and Generale::Prove
 * to count visible tests, enable commands, pick the first graph and toggle a test's hidden flag.
 */
#include "graphs/GraficiFinestra.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "graphs/GraficiCurve.h"
#include "platform/Rounding.h"
#include "project/DatiLuce.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"

namespace Grafici {

LayoutCurve CalcolaLayout(double we, double he, double wi, double hi, double stato, double lt, double ht, double lb,
                          double hb) {
  LayoutCurve l;
  // The window never gets smaller than its minimum; the client follows the outer size.
  if (we <= LarghezzaMinimaCurve) {
    // Example: an outer width of 12000 is raised to 12810, and the client width grows by the same
    // 810, so strips placed from wi keep their distance from the frame.
    wi += LarghezzaMinimaCurve - we;
    we = LarghezzaMinimaCurve;
  }
  if (he <= AltezzaMinimaCurve) {
    hi += AltezzaMinimaCurve - he;
    he = AltezzaMinimaCurve;
  }
  l.LarghezzaEsterna = we;
  l.AltezzaEsterna = he;
  // basso is the top of the command strip. The bottom title and the X axis stack directly above
  // it, and the plot takes what remains below the top title. Example: hi 9000 and stato 300 give
  // basso 8055 and a plot height of 8055 - 405 - 360 - 645 = 6645.
  const double basso = hi - AltezzaComandi - stato;
  const double altezzaGrafico = basso - AltezzaTitoloBottom - AltezzaAsseX - AltezzaTitolo;
  l.TitoloGrafico = {0, 0, we, AltezzaTitolo};
  // The command strip and the bottom title are centred on the outer width we, while the axis and
  // button strips are measured from the client width wi.
  l.Comandi = {we / 2 - LarghezzaComandi / 2, basso, LarghezzaComandi, AltezzaComandi};
  l.TitoloBottom = {l.Comandi.Sinistra, basso - AltezzaTitoloBottom, LarghezzaComandi, AltezzaTitoloBottom};
  l.AsseX = {LarghezzaAsseY, basso - AltezzaTitoloBottom - AltezzaAsseX, wi - LarghezzaPulsantiera - LarghezzaAsseY,
             AltezzaAsseX};
  l.AsseY = {0, AltezzaTitolo, LarghezzaAsseY, altezzaGrafico};
  l.Pulsantiera = {wi - LarghezzaPulsantiera, AltezzaTitolo, LarghezzaPulsantiera, altezzaGrafico};
  l.Grafico = {LarghezzaAsseY, AltezzaTitolo, we - LarghezzaPulsantiera - LarghezzaAsseY - 300, altezzaGrafico};
  // Label rectangles are relative to their own strip. The title label is centred on wi and the
  // title height, and the bottom label on LarghezzaComandi and the bottom title height.
  l.EtichettaTitolo = {wi / 2 - lt / 2, AltezzaTitolo / 2 - ht / 2, lt, ht};
  l.EtichettaBottom = {LarghezzaComandi / 2 - lb / 2, AltezzaTitoloBottom / 2 - hb / 2, lb, hb};
  return l;
}

// Each band is 60 twips wide, centred on an edge. The edge zones 5..8 also need the other
// coordinate between 30 and size - 30. Example: in a 1000 x 1000 box, (20, 500) has sx true and su
// and giu false, so it is zone 7.
int16_t TrovaZonaNote(double x, double y, double w, double h) {
  auto in = [](double v, double a, double b) { return v >= a && v <= b; };
  const bool sx = in(x, -30, 30), dx = in(x, w - 30, w + 30), su = in(y, -30, 30), giu = in(y, h - 30, h + 30);
  if (sx && su) return 1;
  if (sx && giu) return 2;
  if (dx && su) return 3;
  if (dx && giu) return 4;
  if (in(x, 30, w - 30) && su) return 5;
  if (in(x, 30, w - 30) && giu) return 6;
  if (sx && in(y, 30, h - 30)) return 7;
  if (dx && in(y, 30, h - 30)) return 8;
  return 0;
}

// x and y are relative to the box's top-left corner. Dragging a left or top edge shifts the origin
// by the pointer and shrinks the size by the same amount. A right or bottom edge sets the size to
// the pointer plus 30. Each change applies only while the size stays positive, e.g. zone 8 with x
// 400 gives W 430.
Rettangolo RidimensionaNote(int16_t zona, Rettangolo b, double x, double y) {
  double& L = b.Sinistra;
  double& T = b.Alto;
  double& W = b.Larghezza;
  double& H = b.Altezza;
  switch (zona) {
  case 1:
    if (x < W && y < H) H -= y, W -= x, T += y, L += x;
    break;
  case 2:
    if (x < W && y > 0) H = y + 30, W -= x, L += x;
    break;
  case 3:
    if (x > 0 && y < H) H -= y, W = x + 30, T += y;
    break;
  case 4:
    if (x > 0 && y > 0) H = y + 30, W = x + 30;
    break;
  case 5:
    if (y < H) H -= y, T += y;
    break;
  case 6:
    if (y > 0) H = y + 30;
    break;
  case 7:
    if (x < W) W -= x, L += x;
    break;
  case 8:
    if (x > 0) W = x + 30;
    break;
  default:
    break;
  }
  return b;
}

namespace {
// One side of the band: start and size from the press v0 to the pointer v, clipped to
// the frame on the side the pointer leaves it.
std::pair<double, double> LatoBanda(float v0, float v, float minimo, float massimo) {
  // Dragging back from the press starts the band one pixel past the pointer. Example: v0 100 and v
  // 60 inside the frame give start 61 and size 40.
  double inizio = v < v0 ? v + 1 : v0;
  if (v > massimo) return {inizio, massimo - inizio};
  if (v < minimo) return {minimo, v0 - minimo + 1};
  return {inizio, std::fabs(v - v0)};
}
} // namespace

Rettangolo TracciaBanda(float x0, float y0, float x, float y) {
  const ColoriScale& c = Opzioni.ColoriScale;
  Rettangolo r;
  std::tie(r.Sinistra, r.Larghezza) = LatoBanda(x0, x, c.MargineSinistro, c.Destra);
  std::tie(r.Alto, r.Altezza) = LatoBanda(y0, y, c.MargineAlto, c.Basso);
  return r;
}

void ConvertiZoom(float l, float r, float b, float t) {
  const ColoriScale& c = Opzioni.ColoriScale;
  // Pixels are mapped back to axis units with the scale stored at the last drawing. X counts from
  // the left margin onto XMin. Y pixels are flipped against Basso after the top margin is removed,
  // so the band's bottom edge b gives ZoomYMin.
  ZoomXMin = (l - c.MargineSinistro) * c.UnitaPerPixelX + c.XMin;
  ZoomXMax = (r - c.MargineSinistro) * c.UnitaPerPixelX + c.XMin;
  ZoomYMin = (c.Basso - (b - c.MargineAlto)) * c.UnitaPerPixelY + InizioScala;
  ZoomYMax = (c.Basso - (t - c.MargineAlto)) * c.UnitaPerPixelY + InizioScala;
}

bool BandaEClick(const Rettangolo& b) { return b.Larghezza <= 1 || b.Altezza <= 1; }

int16_t ContaProveVisibili() {
  int16_t n = 0;
  // Index 0 is never read, and ProvaCorrente is clamped to 6.
  for (int i = 1; i <= std::clamp<int>(Generale::ProvaCorrente, 0, 6); ++i)
    if (Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] == 0) ++n;
  return n;
}

IntervalloCursore CalcolaIntervalloCursore() {
  const ColoriScale& c = Opzioni.ColoriScale;
  return {Platform::NInt(static_cast<double>(c.XMin * FattoreX)),
          Platform::NInt(static_cast<double>(c.XMax * FattoreX))};
}

double ArrotondaConfronto(double v, int r) {
  const double m = r >= 1 ? r : 1;
  // r below 1 counts as 1, which gives whole results. Example: v -1.25 with r 10 gives floor(12.5
  // + 0.5) / 10 = 1.3, then the sign is restored: -1.3.
  const double a = std::floor(std::fabs(v) * m + 0.5) / m;
  return v < 0 ? -a : a;
}

double DifferenzaLettura(double u, double w, int r) { return ArrotondaConfronto(w - u, r); }

// The ratio is taken against u, the first test. Example: u 4 and w 5 give 25.
double RapportoLettura(double u, double w) { return ArrotondaConfronto((w - u) / u * 100.0, 100); }

// Only visible tests set the four command flags. A visible test without valid results clears
// Risultati, and one with results sets AlcuniRisultati. Simulazione is set when a test has all six
// inputs marked -1. Configurazione and Luci start true and are cleared by any visible test that
// lacks them.
AbilitazioniGrafico CalcolaAbilitazioni() {
  AbilitazioniGrafico a;
  const int n = std::clamp<int>(Generale::ProvaCorrente, 0, 6);
  for (int i = 1; i <= n; ++i) {
    if (Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0) continue;
    const DatiProva& p = Generale::Prove[static_cast<size_t>(i)];
    if (p.Simulazione.RisultatiValidi == 0) a.Risultati = false;
    else a.AlcuniRisultati = true;
    if (p.Manovellismo.Inserito == -1 && p.DistribuzioneInserita == -1 && p.ConfigurazioneInserita == -1 &&
        p.Alimentazione.Inserito == -1 && p.Combustione.Inserito == -1 && p.Scarico.Inserito == -1)
      a.Simulazione = true;
    if (p.ConfigurazioneInserita == 0) a.Configurazione = false;
    if (p.LuciInserite == 0) a.Luci = false;
  }
  // This loop reads hidden tests too and rewrites Aree on each pass, so the areas come from test n
  // alone.
  for (int i = 1; i <= n; ++i) {
    const DatiProva& p = Generale::Prove[static_cast<size_t>(i)];
    for (size_t k = 0; k <= 5; ++k) a.Aree[k] = p.Luci[k].Presente != 0;
    a.Aree[6] = p.Luci[LuceAspirazione].Presente != 0 || p.Luci[LuceAspirazione].ValvolaRotante == -1;
  }
  return a;
}

int16_t GruppoDi(int16_t tipo) {
  if (tipo >= 1 && tipo <= 6) return GruppoCinematica;
  if (tipo == GraficoPotenza || tipo == GraficoCoppia) return GruppoPrestazioni;
  if (tipo == GraficoAreaScarico1 || tipo == GraficoAreaScarico2) return GruppoAreeScarico;
  if (tipo >= GraficoAreaTravaso1 && tipo <= GraficoAreaAspirazione) return GruppoAreeTravasi;
  return 0;
}

void ScegliPrimoGrafico() {
  ColoriScale& c = Opzioni.ColoriScale;
  const int t = std::clamp<int>(Generale::ProvaCorrente, 1, 6);
  const int16_t gruppo = GruppoDi(c.UltimoGrafico);
  // The last kind is reused only when the current test (clamped to 1..6) has valid results (-1)
  // and the kind belongs to a group. Otherwise UltimoGrafico is reset as well.
  if (Generale::Prove[static_cast<size_t>(t)].Simulazione.RisultatiValidi == -1 && gruppo != 0) {
    GraficoCorrente = c.UltimoGrafico;
    GruppoCorrente = gruppo;
  } else {
    GraficoCorrente = GraficoSpostamento;
    GruppoCorrente = GruppoCinematica;
    c.UltimoGrafico = GraficoSpostamento;
  }
}

// -1 marks a hidden test and 0 a visible one. Showing always succeeds. Hiding is refused while the
// count, taken before any change, finds one visible test. i outside 1..6 changes nothing.
bool NascondiProva(int16_t i) {
  if (i < 1 || i > 6) return false;
  int16_t& nascosta = Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)];
  if (nascosta != 0) {
    nascosta = 0;
    return true;
  }
  if (ContaProveVisibili() == 1) return false;
  nascosta = -1;
  return true;
}

} // namespace Grafici
