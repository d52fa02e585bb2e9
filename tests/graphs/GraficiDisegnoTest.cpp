// Axes, grid, renderer and curve tracing on a recording target and a recorded page.
#include <QRectF>
#include <cmath>
#include <gtest/gtest.h>

#include "GraficiTestSupport.h"
#include "graphs/GraficiBersaglio.h"
#include "graphs/GraficiDisegno.h"

using namespace Grafici;
using GraficiProva::Fixture;
using Platform::SurfaceCall;

namespace {

std::vector<SurfaceCall> Linee(Platform::RecordingSurface& s, int32_t colore) {
  std::vector<SurfaceCall> r;
  for (const SurfaceCall& c : s.CallsOf("Line"))
    if (c.colour == colore) r.push_back(c);
  return r;
}
bool Verticale(const SurfaceCall& c) { return c.args[0] == c.args[2]; }

void Disegna(BersaglioGrafico& b, Platform::Surface* stampante = nullptr) {
  int16_t a = 0, z = 0;
  DisegnaGrafico(b, a, z, Opzioni.ColoriScale.AsseX, stampante);
}

// Every pixel of a colour inside the plot.
int Pixel(BersaglioMemoria& b, int32_t colore) {
  int n = 0;
  const QImage& img = b.Registrazione().Image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (b.Registrazione().PixelAt(x, y) == colore) ++n;
  return n;
}

// A page surface in centimetres with the graph area from 1 to 20 cm across, 3 to 20 down.
struct Pagina {
  Platform::RecordingSurface s{827, 1169, 100.0};
  Pagina() {
    s.SetScaleMode(Platform::vbCentimeters);
    PaginaStampa& p = Opzioni.Stampa;
    p.Sinistro[AreaGrafico] = 1;
    p.Destro[AreaGrafico] = 20;
    p.Superiore[AreaGrafico] = 3;
    p.Inferiore[AreaGrafico] = 20;
  }
};

} // namespace

class GraficiAssi : public Fixture {
protected:
  // A 700 x 420 plot frame and an axis window set by hand.
  void Finestra(float xmin, int nx, float passoX, float ymin, int ny, float passoY) {
    ColoriScale& c = Opzioni.ColoriScale;
    c.MargineSinistro = 1, c.Destra = 701, c.Larghezza = 700, c.MargineAlto = 0, c.Basso = 420, c.Altezza = 420;
    c.XMin = xmin, DivisioniX = static_cast<int16_t>(nx), PassoX = passoX, c.XMax = xmin + nx * passoX;
    InizioScala = ymin, DivisioniY = static_cast<int16_t>(ny), PassoY = passoY, c.YMin = ymin;
    c.YMax = ymin + ny * passoY;
  }
  BersaglioMemoria b{702, 421};
};

TEST_F(GraficiAssi, LabelsShownForTheDivisionsOnly) {
  Finestra(0, 4, 90, 0, 4, 10);
  FattoreX = 1;
  FormatoX = "##0.0#";
  DisegnaAsseX(b, b.Grafico());
  DisegnaAsseY(0, 10, "##0.0", b, b.Grafico());
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(b.Etichetta(Asse::X, i).Visibile, i <= 4) << i;
    EXPECT_EQ(b.Etichetta(Asse::Y, i).Visibile, i <= 4) << i;
  }
  EXPECT_EQ(b.Etichetta(Asse::X, 4).Testo, "360.0");
  EXPECT_EQ(b.Etichetta(Asse::Y, 4).Testo, "40.0");
  EXPECT_TRUE(b.Etichetta(Asse::X, 2).Grassetto);
  // Label 0 at 90 twips, label i centred on i x width / n + 30.
  EXPECT_EQ(b.Etichetta(Asse::X, 0).Sinistra, 90);
  EXPECT_DOUBLE_EQ(b.Etichetta(Asse::X, 2).Sinistra, 2 * 702 * 15 / 4.0 + 30 - 855 / 2.0);
  // Y label 0 bottom-aligned, label i at the i-th tick's height.
  EXPECT_DOUBLE_EQ(b.Etichetta(Asse::Y, 0).Alto, (421 * 15 + 120) - 195);
  EXPECT_DOUBLE_EQ(b.Etichetta(Asse::Y, 1).Alto, 3 * 421 * 15 / 4.0);
  EXPECT_TRUE(b.StrisciaVisibile(Striscia::AsseX));
  EXPECT_TRUE(b.StrisciaVisibile(Striscia::AsseY));
  EXPECT_EQ(SimboloAsseX, "\xB0");
}

TEST_F(GraficiAssi, TickValuesRoundHalfUp) {
  EXPECT_DOUBLE_EQ(ValoreTacca(1, 0, 2.25f, 10), 2.3);
  EXPECT_DOUBLE_EQ(ValoreTacca(1, 0, 2.25f, 100), 2.25);
  EXPECT_DOUBLE_EQ(ValoreTacca(1, 0, -2.25f, 10), -2.2);
  // Single-precision noise of an imperial scale never shows, at the quantity's 3 decimals.
  struct Caso {
    int i;
    float inizio, passo;
    double atteso;
  };
  const Caso casi[] = {{0, -14999.992f, 5000.0f, -15000}, {3, -14999.992f, 5000.0f, 0}, {8, 0.0f, 20000.002f, 160000},
                       {2, -15000.0f, 5000.0f, -5000},    {3, 0.0f, 0.125f, 0.375},     {5, -0.5f, 0.25f, 0.75}};
  for (const Caso& c : casi)
    EXPECT_DOUBLE_EQ(ValoreTacca(c.i, c.inizio, c.passo, 1000), c.atteso) << c.i << " " << c.inizio;
  Finestra(0, 1, 1, -14999.992f, 4, 5000.0f);
  ArrotondamentoY = 1000;
  DisegnaAsseY(-14999.992f, 5000.0f, "##0.0##", b, b.Grafico());
  EXPECT_EQ(b.Etichetta(Asse::Y, 0).Testo, "-15000.0");
  EXPECT_EQ(b.Etichetta(Asse::Y, 3).Testo, "0.0");
  Finestra(0, 1, 1, 0, 1, 2.25f);
  ArrotondamentoY = 10;
  DisegnaAsseY(0, 2.25f, "##0.0#", b, b.Grafico());
  EXPECT_EQ(b.Etichetta(Asse::Y, 1).Testo, "2.3");
  ArrotondamentoY = 100;
  DisegnaAsseY(0, 2.25f, "##0.0#", b, b.Grafico());
  EXPECT_EQ(b.Etichetta(Asse::Y, 1).Testo, "2.25");
  ArrotondamentoY = 10;
  DisegnaAsseY(-2.25f, 1, "##0.0#", b, b.Grafico());
  EXPECT_EQ(b.Etichetta(Asse::Y, 0).Testo, "-2.2");
}

TEST_F(GraficiAssi, ScreenGrid) {
  auto& rec = b.Registrazione();
  const ColoriScale& c = Opzioni.ColoriScale;
  Opzioni.Stampa.GrigliaFitta = -1;
  Finestra(0, 10, 36, 0, 5, 10);
  DisegnaGriglia(rec, 0, 10);
  int verticali = 0, larghe = 0;
  for (const SurfaceCall& l : Linee(rec, c.ColoreGriglia))
    if (Verticale(l)) {
      ++verticali;
      EXPECT_EQ(l.drawWidth, (verticali % 5 == 0) ? 2 : 1) << verticali;
      larghe += l.drawWidth == 2;
      EXPECT_EQ(l.drawStyle, Platform::vbDot);
    }
  EXPECT_EQ(verticali, 50);
  EXPECT_EQ(larghe, 10);

  // Grid off: the two axis lines only.
  rec.ClearCalls();
  Opzioni.Flag.Griglia = 0;
  DisegnaGriglia(rec, 0, 10);
  ASSERT_EQ(rec.CallsOf("Line").size(), 2u);
  for (const SurfaceCall& l : rec.CallsOf("Line")) {
    EXPECT_EQ(l.colour, c.ColoreAssi);
    EXPECT_EQ(l.drawWidth, 2);
  }

  // The vertical zero line of an axis from -2.5 to 6.5 lies at 2.5 / 9 of the width.
  rec.ClearCalls();
  Opzioni.Flag.Griglia = -1;
  Opzioni.Stampa.GrigliaFitta = 0;
  Finestra(-2.5f, 9, 1, 0, 5, 10);
  DisegnaGriglia(rec, 0, 10);
  const auto assi = Linee(rec, c.ColoreAssi);
  ASSERT_EQ(assi.size(), 4u);
  EXPECT_TRUE(Verticale(assi[3]));
  EXPECT_NEAR(assi[3].args[0], 1 + 700 * 2.5 / 9, 1e-3);
  // A step of 0: the zero lines lie on the axis lines, nothing infinite is drawn.
  rec.ClearCalls();
  Finestra(7, 10, 0, 7, 10, 0);
  DisegnaGriglia(rec, 7, 0);
  for (const SurfaceCall& l : rec.CallsOf("Line"))
    for (double v : l.args) EXPECT_TRUE(std::isfinite(v));
  const auto zero = Linee(rec, c.ColoreAssi);
  EXPECT_EQ(zero[2].args[1], 420);
  EXPECT_EQ(zero[3].args[0], 1);
}

TEST_F(GraficiAssi, PaperGrid) {
  Pagina pg;
  Generale::ImpostaRiquadroStampa();
  const PaginaStampa& p = Opzioni.Stampa;
  EXPECT_FLOAT_EQ(p.MargineSinistroStampa, 3);
  EXPECT_FLOAT_EQ(p.DestraStampa, 18.5f);
  EXPECT_FLOAT_EQ(p.LarghezzaStampa, 15.5f);
  Opzioni.Stampa.GrigliaFitta = -1;
  Opzioni.Stampa.ColoreGriglia = 0x808080;
  Opzioni.Flag.Griglia = 0; // paper keeps its grid
  DestinazioneDisegno = DisegnoSuStampante;
  DivisioniX = 10;
  DivisioniY = 4;
  DisegnaGriglia(pg.s, 0, 1);
  int fini = 0, nere = 0;
  for (const SurfaceCall& l : pg.s.CallsOf("Line")) {
    if (!Verticale(l)) continue;
    if (l.colour == 0x808080) {
      ++fini;
      EXPECT_EQ(l.drawWidth, 3);
    } else if (l.colour == 0 && l.drawWidth == 2) {
      ++nere;
    }
  }
  EXPECT_EQ(fini, 40);
  EXPECT_EQ(nere, 10);
}

class GraficiRenderer : public Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    GraficiProva::Cinematica(1, 54, 54, 110);
  }
  BersaglioMemoria b{702, 421};
};

TEST_F(GraficiRenderer, DefaultColours) {
  const ColoriScale& c = Opzioni.ColoriScale;
  EXPECT_EQ(c.ColoreSfondo, 0);
  EXPECT_EQ(c.ColoreGriglia, 0xC0C0C0);
  EXPECT_EQ(c.ColoreAssi, 0xFFFFFF);
  EXPECT_EQ(c.ColoreEtichette, 0x00FF00);
  EXPECT_EQ(c.ColoreTitoli, 0xFF8080);
  const int32_t prove[] = {0xFF, 0xFF00, 0xFFFF00, 0x0080FF, 0xFF0000, 0xFF00FF};
  for (size_t t = 1; t <= 6; ++t) {
    EXPECT_EQ(c.ColoriProve[t], prove[t - 1]);
    EXPECT_EQ(c.ColoriCurve[t], prove[t - 1]);
  }
}

TEST_F(GraficiRenderer, WindowDrawingSetsFrameTitlesAndGlobals) {
  GraficoCorrente = GraficoSpostamento;
  Disegna(b);
  const ColoriScale& c = Opzioni.ColoriScale;
  EXPECT_EQ(c.MargineSinistro, 1);
  EXPECT_EQ(c.Destra, 701);
  EXPECT_EQ(c.Larghezza, 700);
  EXPECT_EQ(c.MargineAlto, 0);
  EXPECT_EQ(c.Basso, 421);
  EXPECT_EQ(c.UltimoGrafico, 1);
  EXPECT_EQ(c.AsseX, AsseAngolo);
  EXPECT_EQ(b.TestoTitolo(Titolo::Grafico), "Piston travel [mm]");
  EXPECT_EQ(TitoloGrafico, "Piston travel [mm]");
  EXPECT_EQ(b.TestoTitolo(Titolo::Bottom), "Crank angle [\xB0]");
  EXPECT_EQ(TitoloAsseX, "Crank angle [\xB0]");
  EXPECT_EQ(SimboloAsseY, "mm");
  EXPECT_EQ(b.FontTitolo(Titolo::Grafico), "Times New Roman");
  EXPECT_EQ(b.abilitazioni, 1);
  EXPECT_EQ(c.XMin, 0);
  EXPECT_EQ(c.XMax, 400);
  EXPECT_EQ(DivisioniX, 8);
  EXPECT_EQ(c.YMax, 60);
  EXPECT_GT(Pixel(b, 0xFF), 500); // the red curve
  // Power of a test: speed on X whatever X quantity was chosen, and the curve traced
  // against the speed the renderer chose.
  Opzioni.ColoriScale.AsseX = AsseTempo;
  GraficiProva::Prestazioni(
      1, 2000, 12000, 250, [](int i) { return 5.0f + i; }, [](int) { return 1.0f; });
  GraficoCorrente = GraficoPotenza;
  GruppoCorrente = GruppoPrestazioni;
  Disegna(b);
  EXPECT_EQ(Opzioni.ColoriScale.AsseX, AsseRegime);
  EXPECT_EQ(SimboloAsseX, "RPM");
  EXPECT_EQ(SimboloAsseY, Generale::SiglaUnita[Generale::UnitaPotenza]);
  // The red curve spans the plot's width: neither missing nor a vertical line.
  auto colonneRosse = [&] {
    const QImage& img = b.Registrazione().Image();
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (b.Registrazione().PixelAt(x, y) == 0xFF) {
          ++n;
          break;
        }
    return n;
  };
  EXPECT_GT(colonneRosse(), 500) << "the power curve";
  // Back to piston travel after the speed axis: crank angle on X again.
  GraficoCorrente = GraficoSpostamento;
  GruppoCorrente = GruppoCinematica;
  Disegna(b);
  EXPECT_EQ(Opzioni.ColoriScale.AsseX, AsseAngolo);
  EXPECT_GT(colonneRosse(), 500) << "the piston-travel curve";
}

TEST_F(GraficiRenderer, UnusedKindsClearThePlotAndKeepTitles) {
  GraficoCorrente = GraficoSpostamento;
  Disegna(b);
  const float fx = FattoreX;
  GraficoCorrente = 12;
  Disegna(b);
  EXPECT_EQ(Pixel(b, 0xFF), 0);
  EXPECT_EQ(b.TestoTitolo(Titolo::Grafico), "Piston travel [mm]");
  EXPECT_EQ(TitoloGrafico, "Piston travel [mm]");
  EXPECT_EQ(FattoreX, fx);
  EXPECT_EQ(Opzioni.ColoriScale.UltimoGrafico, 12);
}

// The axes span the curves drawn: a hidden test's neither shows nor widens them.
TEST_F(GraficiRenderer, AHiddenTestIsNotDrawnNorWidensTheAxes) {
  GraficiProva::Cinematica(2, 54, 80, 130);
  Generale::ProvaCorrente = 2;
  Opzioni.Flag.ProveNascoste[2] = -1;
  GraficoCorrente = GraficoSpostamento;
  Disegna(b);
  EXPECT_EQ(Opzioni.ColoriScale.YMax, 60); // the visible 54 mm stroke alone
  EXPECT_GT(Pixel(b, 0xFF), 300);
  EXPECT_EQ(Pixel(b, 0xFF00), 0);
  Opzioni.Flag.ProveNascoste[2] = 0;
  Disegna(b);
  EXPECT_EQ(Opzioni.ColoriScale.YMax, 80); // shown, its 80 mm stroke widens the axis
  EXPECT_GT(Pixel(b, 0xFF00), 300);
}

TEST_F(GraficiRenderer, HigherNumberedTestLiesOnTop) {
  GraficiProva::Cinematica(2, 54, 54, 110); // the same curve twice
  Generale::ProvaCorrente = 2;
  GraficoCorrente = GraficoSpostamento;
  Disegna(b);
  EXPECT_EQ(Pixel(b, 0xFF), 0);
  EXPECT_GT(Pixel(b, 0xFF00), 500);
}

TEST_F(GraficiRenderer, PrintoutKeepsTheWindowsZoomAndAxis) {
  GraficoCorrente = GraficoSpostamento;
  Zoom = true;
  ZoomXMin = 123.4f, ZoomXMax = 187.9f, ZoomYMin = 10, ZoomYMax = 40;
  Disegna(b);
  EXPECT_NEAR(Opzioni.ColoriScale.XMin, 100, 1e-4);
  EXPECT_NEAR(Opzioni.ColoriScale.XMax, 190, 1e-4);
  Pagina pg;
  Opzioni.ColoriScale.AsseX = AsseAngolo;
  DestinazioneDisegno = DisegnoSuStampante;
  Disegna(b, &pg.s);
  DestinazioneDisegno = DisegnoSuFinestra;
  EXPECT_EQ(Opzioni.ColoriScale.AsseX, AsseAngolo);
  EXPECT_NEAR(Opzioni.ColoriScale.XMin, 100, 1e-4);
  EXPECT_NEAR(Opzioni.ColoriScale.XMax, 190, 1e-4);
  // The printed X labels are the window's, the title centred on the graph area.
  std::vector<std::string> testi;
  for (const SurfaceCall& c : pg.s.CallsOf("Print")) testi.push_back(c.text);
  EXPECT_NE(std::find(testi.begin(), testi.end(), "100.0"), testi.end());
  EXPECT_NE(std::find(testi.begin(), testi.end(), "190.0"), testi.end());
  const auto stampe = pg.s.CallsOf("Print");
  const auto titolo =
      std::find_if(stampe.begin(), stampe.end(), [](const SurfaceCall& c) { return c.text == "Piston travel [mm]"; });
  ASSERT_NE(titolo, stampe.end());
  pg.s.FontSize = 14;
  pg.s.FontBold = true;
  EXPECT_NEAR(titolo->args[0] + pg.s.TextWidth("Piston travel [mm]") / 2, 10.5, 0.2);
  // The curve is red, SpessoreCurve + 8 printer pixels wide, inside the printed frame.
  const auto rosse = Linee(pg.s, 0xFF);
  ASSERT_FALSE(rosse.empty());
  for (const SurfaceCall& l : rosse) {
    EXPECT_EQ(l.drawWidth, 10);
    EXPECT_GE(std::min(l.args[0], l.args[2]), 3 - 1e-4);
    EXPECT_LE(std::max(l.args[0], l.args[2]), 18.5 + 1e-4);
  }
}

class GraficiTraccia : public Fixture {
protected:
  std::vector<PrimitivaCurva> Clip(std::vector<float> x, std::vector<float> y) {
    std::vector<PrimitivaCurva> r;
    ClippaCurva(x.data(), y.data(), static_cast<int>(x.size()), FinestraCurva{0, 10, 0, 10}, r);
    return r;
  }
};

TEST_F(GraficiTraccia, ClippingCases) {
  // Entering from below: a dot on the bottom edge at the crossing, then the line.
  auto r = Clip({0, 2, 4}, {-2, 2, 6});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_TRUE(r[0].Punto);
  EXPECT_FLOAT_EQ(r[0].x1, 1);
  EXPECT_FLOAT_EQ(r[0].y1, 0);
  EXPECT_FALSE(r[1].Punto);
  EXPECT_FLOAT_EQ(r[1].x2, 2);
  // Leaving right: ends at XMax; when that crossing is above, on the top edge.
  r = Clip({8, 12}, {5, 7});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FLOAT_EQ(r[1].x2, 10);
  EXPECT_FLOAT_EQ(r[1].y2, 6);
  r = Clip({8, 12}, {8, 16});
  EXPECT_FLOAT_EQ(r[1].x2, 9);
  EXPECT_FLOAT_EQ(r[1].y2, 10);
  // Both ends outside, across the window: nothing.
  EXPECT_TRUE(Clip({-5, 15}, {5, 5}).empty());
  // On the edges is inside.
  r = Clip({0, 10}, {10, 0});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FLOAT_EQ(r[1].x2, 10);
  // A vertical segment is cut at its abscissa; a horizontal one at its ordinate.
  r = Clip({3, 3}, {5, 14});
  EXPECT_FLOAT_EQ(r[1].x2, 3);
  EXPECT_FLOAT_EQ(r[1].y2, 10);
  r = Clip({-4, 5}, {7, 7});
  EXPECT_FLOAT_EQ(r[0].x1, 0);
  EXPECT_FLOAT_EQ(r[0].y1, 7);
  // One point: a dot. Out and back: a gap between exit and entry.
  r = Clip({5}, {5});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].Punto);
  r = Clip({5, 5, 5}, {5, 15, 5});
  ASSERT_EQ(r.size(), 4u);
  EXPECT_FLOAT_EQ(r[1].y2, 10);
  EXPECT_TRUE(r[2].Punto);
  EXPECT_FLOAT_EQ(r[2].y1, 10);
}

TEST_F(GraficiTraccia, BlackIsDrawnRedAndLinesAreTwoPixels) {
  GraficiProva::Cinematica(1, 54, 54, 110);
  Opzioni.ColoriScale.ColoriProve[1] = 0;
  BersaglioMemoria b(702, 421);
  GraficoCorrente = GraficoSpostamento;
  Disegna(b);
  EXPECT_EQ(Elemento(ArchivioCurve, 1, 1).Colore, 255);
  const auto rosse = Linee(b.Registrazione(), 255);
  ASSERT_FALSE(rosse.empty());
  for (const SurfaceCall& l : rosse) EXPECT_EQ(l.drawWidth, 2);
  EXPECT_NEAR(Opzioni.ColoriScale.UnitaPerPixelX, 400.0f / 700, 1e-6);
}

TEST_F(GraficiTraccia, FlatCurves) {
  GraficiProva::Cinematica(1, 54, 54, 110);
  BersaglioMemoria b(702, 421);
  GraficoCorrente = GraficoSpostamento;
  // Flat at 7.2 mm: eleven equal labels, the curve above the window is not drawn.
  for (int i = 0; i <= 360; ++i) Generale::SpostamentoPistone[Generale::IndiceProva(i, 1)] = 7.2f;
  Disegna(b);
  EXPECT_EQ(DivisioniY, 10);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(b.Etichetta(Asse::Y, i).Testo, "7.0");
  EXPECT_TRUE(Linee(b.Registrazione(), 0xFF).empty());
  EXPECT_TRUE(b.Registrazione().CallsOf("PSet").empty());
  // Flat at 0 (a port the test lacks): the curve lies on the bottom axis line.
  for (int i = 0; i <= 360; ++i) Generale::SpostamentoPistone[Generale::IndiceProva(i, 1)] = 0;
  b.Registrazione().ClearCalls();
  Disegna(b);
  const auto rosse = Linee(b.Registrazione(), 0xFF);
  ASSERT_FALSE(rosse.empty());
  for (const SurfaceCall& l : rosse) {
    EXPECT_EQ(l.args[1], 421);
    EXPECT_EQ(l.args[3], 421);
  }
  // A zero X span: axes and labels, no curve, nothing infinite.
  Zoom = true;
  ZoomXMin = ZoomXMax = 50;
  ZoomYMin = 0, ZoomYMax = 10;
  b.Registrazione().ClearCalls();
  Disegna(b);
  EXPECT_TRUE(Linee(b.Registrazione(), 0xFF).empty());
  EXPECT_FALSE(b.Registrazione().CallsOf("Line").empty());
  for (const SurfaceCall& c : b.Registrazione().Calls())
    for (double v : c.args) EXPECT_TRUE(std::isfinite(v)) << c.op;
}

TEST_F(GraficiTraccia, PreviewDrawsTheBrowsedFileAndIgnoresHiddenFlags) {
  ASSERT_TRUE(Calcoli::CalcolaTabelleCinematica(54, 54.5f, 110, 10000, CinematicaAnteprima));
  Opzioni.Flag.ProveNascoste[1] = -1;
  Generale::ProvaCorrente = 3;
  BersaglioMemoria b(400, 300);
  b.Grafico().BackColor = 0;
  b.Grafico().Cls();
  DestinazioneDisegno = DisegnoSuAnteprimaFile;
  GraficoCorrente = GraficoSpostamento;
  Opzioni.ColoriScale.AsseX = AsseAngolo;
  Disegna(b);
  DestinazioneDisegno = DisegnoSuFinestra;
  EXPECT_EQ(DivisioniY, 6);
  EXPECT_EQ(b.Etichetta(Asse::Y, 0).Testo, "0.0");
  EXPECT_EQ(b.Etichetta(Asse::Y, 6).Testo, "60.0");
  EXPECT_EQ(DivisioniX, 8);
  EXPECT_EQ(b.Etichetta(Asse::X, 8).Testo, "400.0");
  EXPECT_EQ(b.TestoTitolo(Titolo::Bottom), "Crank angle [\xB0]");
  // At 180 degrees the curve stands at 54.5 of 60 mm.
  const double x = 1 + 398.0 * 180 / 400, y = 300 - 300.0 * 54.5 / 60;
  bool rosso = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      rosso |= b.Registrazione().PixelAt(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == 0xFF;
  EXPECT_TRUE(rosso);
}

TEST_F(GraficiTraccia, TravelPreviewLeavesTheLoadedTestsAsTheyWere) {
  GraficiProva::Cinematica(1, 60, 70, 120);
  GraficoCorrente = GraficoCoppia;
  Opzioni.ColoriScale.UltimoGrafico = GraficoCoppia;
  Opzioni.ColoriScale.AsseX = AsseRegime;
  const std::vector<float> spostamento = Generale::SpostamentoPistone;
  BersaglioMemoria b(400, 300);
  DatiManovellismo m;
  m.Alesaggio = 54, m.Corsa = 54.5f, m.LunghezzaBiella = 110, m.RegimeStudio = 9000;
  ASSERT_TRUE(DisegnaAnteprimaCorsa(b, m));
  EXPECT_EQ(b.Etichetta(Asse::Y, 6).Testo, "60.0");
  EXPECT_EQ(Opzioni.ColoriScale.AsseX, AsseRegime);
  EXPECT_EQ(Opzioni.ColoriScale.UltimoGrafico, GraficoCoppia);
  EXPECT_EQ(GraficoCorrente, GraficoCoppia);
  EXPECT_EQ(DestinazioneDisegno, DisegnoSuFinestra);
  EXPECT_EQ(Generale::SpostamentoPistone, spostamento);
  EXPECT_GT(Pixel(b, 0xFF), 200);
  // A crank that cannot turn draws nothing.
  BersaglioMemoria vuoto(400, 300);
  m.LunghezzaBiella = 0;
  EXPECT_FALSE(DisegnaAnteprimaCorsa(vuoto, m));
  EXPECT_EQ(Pixel(vuoto, 0xFF), 0);
}

// On paper the X axis's figures and title stay inside the graph area, whatever room the
// area leaves under the frame (the A5-across default: its bottom 10.69 cm, the general data's
// frame a third of a centimetre under it), and on a narrow frame the figures that would
// stand over each other give way: every second one prints, the first and last always.
TEST_F(GraficiRenderer, PrintedXAxisKeepsInsideTheGraphAreaAndItsFiguresApart) {
  GraficoCorrente = GraficoSpostamento;
  Opzioni.ColoriScale.AsseX = AsseAngolo;
  struct Caso {
    const char* nome;
    float destra, fondo; // cm
  } casi[] = {{"A5 across", 12.3f, 10.69f}, {"a narrow frame", 5.3f, 10.69f}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Pagina pg;
    PaginaStampa& p = Opzioni.Stampa;
    p.Sinistro[AreaGrafico] = 0.5f;
    p.Destro[AreaGrafico] = caso.destra;
    p.Superiore[AreaGrafico] = 2.5f;
    p.Inferiore[AreaGrafico] = caso.fondo;
    Disegna(b); // the window's graph first: its curves and titles
    DestinazioneDisegno = DisegnoSuStampante;
    Disegna(b, &pg.s);
    DestinazioneDisegno = DisegnoSuFinestra;
    std::vector<QRectF> cifre;
    bool titolo = false;
    for (const SurfaceCall& c : pg.s.CallsOf("Print")) {
      pg.s.FontName = c.fontName;
      pg.s.FontSize = c.fontSize;
      pg.s.FontBold = c.bold;
      const QRectF r(c.args[0], c.args[1], pg.s.TextWidth(c.text), pg.s.TextHeight(c.text));
      if (r.top() < p.BassoStampa) continue; // the graph's title and the Y figures
      EXPECT_LE(r.bottom(), caso.fondo + 1e-6) << "\"" << c.text << "\" below the graph area";
      if (c.text.find('[') != std::string::npos) titolo = true;
      else cifre.push_back(r);
    }
    EXPECT_TRUE(titolo) << "the X title printed";
    ASSERT_GE(cifre.size(), 2u);
    for (size_t i = 1; i < cifre.size(); ++i)
      EXPECT_LE(cifre[i - 1].right(), cifre[i].left()) << "figures " << i << " and " << i + 1 << " apart";
  }
}
