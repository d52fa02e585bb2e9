// The graph window's arithmetic: layout, notes box, zoom band and window, reader, enabling.
#include <gtest/gtest.h>

#include "GraficiTestSupport.h"
#include "graphs/GraficiBersaglio.h"
#include "graphs/GraficiDisegno.h"
#include "graphs/GraficiFinestra.h"

using namespace Grafici;
using GraficiProva::Fixture;

// Tests the graph window's geometry and pointer handling as plain arithmetic on the shared
// `Grafici` state, which the fixture resets before each test. `CalcolaLayout` turns outer and
// inner sizes into rectangles. `TrovaZonaNote` and `RidimensionaNote` pick and drag the notes
// box's handles. `TracciaBanda`, `BandaEClick` and `ConvertiZoom` clamp a zoom drag to the plot
// margins and turn its pixels into values. Each test sets the `Opzioni.ColoriScale` fields those
// calls read before calling them. The tests also cover the reader's figures, which buttons are
// enabled, and the choice of the first graph.
class GraficiFinestra : public Fixture {};

TEST_F(GraficiFinestra, Layout) {
  // Border 120 x 600 twips; status bar 375.
  const LayoutCurve l = CalcolaLayout(20000, 12000, 19880, 11400, 375, 3000, 420, 2000, 300);
  // The strip is 9945 twips wide in both calls, whatever the outer width, and is centred on half
  // the outer width: 10000 - 4972.5 = 5027.5.
  EXPECT_EQ(l.Comandi.Larghezza, 9945);
  EXPECT_DOUBLE_EQ(l.Comandi.Sinistra, 10000 - 9945 / 2.0);
  EXPECT_EQ(l.TitoloBottom.Sinistra, l.Comandi.Sinistra);
  EXPECT_EQ(l.TitoloBottom.Larghezza, l.Comandi.Larghezza);
  // The bottom title sits 405 twips above the command strip, at the same left and width.
  EXPECT_DOUBLE_EQ(l.TitoloBottom.Alto + 405, l.Comandi.Alto);
  // The strip's top is the inner height less 645 and the 375 status bar: 11400 - 645 - 375 =
  // 10380.
  EXPECT_DOUBLE_EQ(l.Comandi.Alto, 11400 - 645 - 375);
  // The plot width is the outer width less 1605, 1005 and the last argument 300: 20000 - 2910 =
  // 17090.
  EXPECT_DOUBLE_EQ(l.Grafico.Larghezza, 20000 - 1605 - 1005 - 300);
  EXPECT_EQ(l.Grafico.Alto, 645);
  // The plot height is what is left of 11400 after 645, the 375 bar, the 405 title gap, 360 and
  // the 645 top: 8970 twips.
  EXPECT_DOUBLE_EQ(l.Grafico.Altezza, 11400 - 645 - 375 - 405 - 360 - 645);
  EXPECT_EQ(l.AsseY.Altezza, l.Grafico.Altezza);
  // The button column is right-aligned on the inner width: 19880 - 1605 = 18275.
  EXPECT_EQ(l.Pulsantiera.Sinistra, 19880 - 1605);
  EXPECT_DOUBLE_EQ(l.AsseX.Larghezza, 19880 - 1605 - 1005);
  // The title label is centred on the inner width, 1500 left of 9940, so at 8440.
  EXPECT_DOUBLE_EQ(l.EtichettaTitolo.Sinistra, 19880 / 2.0 - 1500);
  // Never smaller than 12810 x 9510 outer; at that width the strip is centred.
  const LayoutCurve m = CalcolaLayout(9000, 5000, 8880, 4400, 375, 3000, 420, 2000, 300);
  // A 9000 x 5000 request is raised to the 12810 x 9510 floor, and every later field is laid out
  // on the raised size.
  EXPECT_EQ(m.LarghezzaEsterna, 12810);
  EXPECT_EQ(m.AltezzaEsterna, 9510);
  EXPECT_DOUBLE_EQ(m.Comandi.Sinistra, 12810 / 2.0 - 9945 / 2.0);
  // 12810 - 2910 = 9900, the same deductions as in the first call.
  EXPECT_DOUBLE_EQ(m.Grafico.Larghezza, 12810 - 1605 - 1005 - 300);
}

TEST_F(GraficiFinestra, NotesBoxZonesAndResize) {
  // Fifteen twips make one pixel here, so the 30-twip handle tolerance in the table is two pixels.
  const double W = 1935, H = 855; // 129 x 57 pixels
  struct Caso {
    double x, y;
    int zona;
  };
  // A point within 30 twips of a corner picks that corner (1 top-left, 2 bottom-left, 3 top-right,
  // 4 bottom-right). Past 30 along an edge it picks the edge (5 top, 6 bottom, 7 left, 8 right). 0
  // means inside the box or 31 twips beyond it.
  const Caso casi[] = {{-30, -30, 1},       {30, 30, 1}, {0, H + 30, 2}, {W + 30, -30, 3},
                       {W - 30, H - 30, 4}, {31, 0, 5},  {W - 31, H, 6}, {-30, 31, 7},
                       {W + 30, H - 31, 8}, {31, 31, 0}, {-31, 0, 0},    {W / 2, H / 2, 0}};
  for (const Caso& c : casi) EXPECT_EQ(TrovaZonaNote(c.x, c.y, W, H), c.zona) << c.x << "," << c.y;
  // Bottom-right corner dragged inside: 30 twips beyond the pointer, never size 0.
  Rettangolo b{150, 300, W, H};
  // Pointer offsets are relative to the box: a bottom-right drag to (600, 300) gives 600 + 30 by
  // 300 + 30.
  Rettangolo r = RidimensionaNote(4, b, 600, 300);
  EXPECT_EQ(r.Larghezza, 630);
  EXPECT_EQ(r.Altezza, 330);
  EXPECT_EQ(r.Sinistra, 150);
  // The pointer at (-40, -10) would give a width of -10; the result keeps the box's old size
  // instead.
  r = RidimensionaNote(4, b, -40, -10);
  EXPECT_EQ(r.Larghezza, W);
  EXPECT_EQ(r.Altezza, H);
  // Top-left corner: the edge lands on the pointer.
  r = RidimensionaNote(1, b, 100, 50);
  EXPECT_EQ(r.Sinistra, 250);
  EXPECT_EQ(r.Alto, 350);
  EXPECT_EQ(r.Larghezza, W - 100);
}

TEST_F(GraficiFinestra, ZoomBandAndWindow) {
  ColoriScale& c = Opzioni.ColoriScale;
  // `TracciaBanda` clamps to these margins: x between 1 and 700, y between 0 and 420.
  c.MargineSinistro = 1, c.Destra = 700, c.MargineAlto = 0, c.Basso = 420;
  struct Caso {
    float x0, y0, x, y;
    double l, w, t, h;
  };
  // Forward drags keep the press point. A drag up and left comes out one pixel right and down
  // (101, 51). The end at x 760 is cut at 700. The end at -5 is cut at the left margin 1. The end
  // at y 500 is cut at 420, giving 370 = 420 - 50.
  const Caso casi[] = {{100, 50, 300, 200, 100, 200, 50, 150},
                       {300, 200, 100, 50, 101, 200, 51, 150},
                       {500, 50, 760, 100, 500, 200, 50, 50},
                       {200, 50, -5, 100, 1, 200, 50, 50},
                       {200, 50, 210, 500, 200, 10, 50, 370}};
  for (const Caso& k : casi) {
    const Rettangolo r = TracciaBanda(k.x0, k.y0, k.x, k.y);
    EXPECT_EQ(r.Sinistra, k.l) << k.x;
    EXPECT_EQ(r.Larghezza, k.w) << k.x;
    EXPECT_EQ(r.Alto, k.t) << k.y;
    EXPECT_EQ(r.Altezza, k.h) << k.y;
  }
  // A press without movement, a one-pixel band and a flat drag are clicks.
  EXPECT_TRUE(BandaEClick(TracciaBanda(100, 50, 100, 50)));
  EXPECT_TRUE(BandaEClick(TracciaBanda(100, 50, 101, 51)));
  EXPECT_TRUE(BandaEClick(TracciaBanda(100, 50, 300, 50)));
  EXPECT_FALSE(BandaEClick(TracciaBanda(100, 50, 102, 52)));
  // Pixels to values with the last drawing's scale.
  c.XMin = 0, c.UnitaPerPixelX = 0.5f, c.UnitaPerPixelY = 0.1f;
  InizioScala = -2;
  ConvertiZoom(101, 301, 200, 50);
  EXPECT_FLOAT_EQ(ZoomXMin, 50);
  EXPECT_FLOAT_EQ(ZoomXMax, 150);
  EXPECT_FLOAT_EQ(ZoomYMin, 20);
  EXPECT_FLOAT_EQ(ZoomYMax, 35);
}

TEST_F(GraficiFinestra, ZoomInsideAZoomUsesTheZoomedScale) {
  // Slot 1 gets a 54 x 54 crank with a 110 rod, so the displacement graph has data to scale.
  GraficiProva::Cinematica(1, 54, 54, 110);
  BersaglioMemoria b(702, 421);
  int16_t a = 0, z = 0, x = 1;
  GraficoCorrente = GraficoSpostamento;
  DisegnaGrafico(b, a, z, x);
  const Rettangolo r1 = TracciaBanda(176, 50, 351, 300);
  // The band's left, right, bottom and top pixels become the zoom range, using the scale of the
  // full drawing just made.
  ConvertiZoom(static_cast<float>(r1.Sinistra), static_cast<float>(r1.Sinistra + r1.Larghezza),
               static_cast<float>(r1.Alto + r1.Altezza), static_cast<float>(r1.Alto));
  Zoom = true;
  // With `Zoom` set, the redraw scales to the zoomed range and leaves its own step in
  // `UnitaPerPixelX`.
  DisegnaGrafico(b, a, z, x);
  const float passo = Opzioni.ColoriScale.UnitaPerPixelX;
  // A step below 400 units over 700 pixels shows the redraw used the narrower zoomed range.
  EXPECT_LT(passo, 400.0f / 700);
  // Converting the whole plot area back must return the zoomed axis ends, so `ConvertiZoom`
  // follows the latest drawing's scale and not the first.
  ConvertiZoom(1, 701, 421, 0);
  EXPECT_NEAR(ZoomXMin, Opzioni.ColoriScale.XMin, 1e-3);
  EXPECT_NEAR(ZoomXMax, Opzioni.ColoriScale.XMax, 1e-2);
}

TEST_F(GraficiFinestra, ReaderArithmetic) {
  EXPECT_DOUBLE_EQ(DifferenzaLettura(50, 55, 100), 5);
  // The ratio is the percentage change from the first reading: (55 - 50) / 50 * 100 = 10. The
  // other way round it is -9.0909, kept to two decimals as -9.09.
  EXPECT_DOUBLE_EQ(RapportoLettura(50, 55), 10);
  EXPECT_DOUBLE_EQ(DifferenzaLettura(55, 50, 100), -5);
  EXPECT_DOUBLE_EQ(RapportoLettura(55, 50), -9.09);
  // The rounding is to tenths for the multiplier 10, and goes away from zero on both signs.
  EXPECT_DOUBLE_EQ(ArrotondaConfronto(2.37, 10), 2.4);
  EXPECT_DOUBLE_EQ(ArrotondaConfronto(-2.37, 10), -2.4);
  // A custom speed axis to 36000 rpm: a slider range beyond 16 bits.
  Opzioni.ColoriScale.XMin = 0;
  Opzioni.ColoriScale.XMax = 40000;
  FattoreX = 1;
  // With `FattoreX` at 1 the slider spans the axis as is, so 40000 must pass through without being
  // cut at 32767.
  const IntervalloCursore c = CalcolaIntervalloCursore();
  EXPECT_EQ(c.Minimo, 0);
  EXPECT_EQ(c.Massimo, 40000);
}

TEST_F(GraficiFinestra, EnablingAndHiding) {
  Generale::ProvaCorrente = 2;
  auto& p1 = Generale::Prove[1];
  auto& p2 = Generale::Prove[2];
  // -1 marks valid results. Slot 1 has them and the current slot 2 does not, so results are
  // disabled.
  p1.Simulazione.RisultatiValidi = -1;
  p2.Simulazione.RisultatiValidi = 0;
  AbilitazioniGrafico a = CalcolaAbilitazioni();
  EXPECT_FALSE(a.Risultati);
  EXPECT_FALSE(a.Simulazione);
  // Once slot 2 is hidden, only the visible slot 1 counts and results are enabled.
  ASSERT_TRUE(NascondiProva(2));
  a = CalcolaAbilitazioni();
  EXPECT_TRUE(a.Risultati);
  // The last visible test cannot be hidden.
  EXPECT_FALSE(NascondiProva(1));
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], 0);
  // A second `NascondiProva(2)` succeeds again and clears the flag, so the call toggles.
  ASSERT_TRUE(NascondiProva(2));
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[2], 0);
  // Simulation: one visible test with every page done.
  p1.Manovellismo.Inserito = p1.Alimentazione.Inserito = p1.Combustione.Inserito = p1.Scarico.Inserito = -1;
  p1.DistribuzioneInserita = p1.ConfigurazioneInserita = -1;
  EXPECT_TRUE(CalcolaAbilitazioni().Simulazione);
  // Area buttons follow the last loaded test, hidden or not.
  p1.Luci[LuceBoost].Presente = 1;
  p2.Luci[LuceScaricoPrincipale].Presente = 1;
  p2.Luci[LuceAspirazione].ValvolaRotante = -1;
  Opzioni.Flag.ProveNascoste[2] = -1;
  // Slot 1's boost port does not enable any of the areas checked; the pattern comes from slot 2
  // alone, though slot 2 is hidden.
  a = CalcolaAbilitazioni();
  EXPECT_TRUE(a.Aree[0]);
  EXPECT_FALSE(a.Aree[5]);
  EXPECT_TRUE(a.Aree[6]);
  // No visible test at all.
  Generale::ProvaCorrente = 0;
  a = CalcolaAbilitazioni();
  EXPECT_TRUE(a.Risultati && a.Configurazione && a.Luci);
  EXPECT_FALSE(a.Simulazione);
}

TEST_F(GraficiFinestra, FirstGraph) {
  Opzioni.ColoriScale.UltimoGrafico = GraficoCoppia;
  // Without valid results the torque graph is not kept: the choice falls back to displacement and
  // the stored last graph is rewritten.
  ScegliPrimoGrafico();
  EXPECT_EQ(GraficoCorrente, GraficoSpostamento);
  EXPECT_EQ(Opzioni.ColoriScale.UltimoGrafico, GraficoSpostamento);
  // With valid results in slot 1, performance and port-area graphs are kept and bring their group.
  Generale::Prove[1].Simulazione.RisultatiValidi = -1;
  const std::pair<int16_t, int16_t> casi[] = {{GraficoCoppia, GruppoPrestazioni},
                                              {GraficoAreaTravaso2, GruppoAreeTravasi},
                                              {GraficoAreaScarico1, GruppoAreeScarico}};
  for (auto [tipo, gruppo] : casi) {
    Opzioni.ColoriScale.UltimoGrafico = tipo;
    ScegliPrimoGrafico();
    EXPECT_EQ(GraficoCorrente, tipo);
    EXPECT_EQ(GruppoCorrente, gruppo);
  }
  // A stored value of 12 falls back to displacement in the kinematics group.
  Opzioni.ColoriScale.UltimoGrafico = 12;
  ScegliPrimoGrafico();
  EXPECT_EQ(GraficoCorrente, GraficoSpostamento);
  EXPECT_EQ(GruppoCorrente, GruppoCinematica);
}
