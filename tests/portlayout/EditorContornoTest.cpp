// The outline editor's model: canvas geometry, drawing, control points, smoothing, the
// two guides, storing, the precision and width checks, and the raster areas of the
// outlines it makes. A 1000 x 600 canvas throughout.
#include <cmath>
#include <gtest/gtest.h>

#include "platform/MessageService.h"
#include "platform/SurfaceImage.h"
#include "IntervalliTest.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "portlayout/EditorContorno.h"
#include "ports/AreeSagomaMisura.h"

namespace {

using namespace EditorContorno;

constexpr float kW = 1000, kH = 600;

DatiLuce Porta(float larghezza, float altezza, float traversino = 0) {
  DatiLuce l;
  l.Presente = -1;
  l.Colore = 0x0000FF;
  l.Larghezza = larghezza;
  l.AltezzaSpazzata = altezza;
  l.PassoPunti = 1;
  if (traversino > 0) {
    l.Traversino = -1;
    l.LarghezzaTraversino = traversino;
  }
  l.Lato = "C";
  return l;
}

// A rotary-valve intake record, selected, with its timing and its disc 30 mm below.
DatiLuce Valvola(float larghezza, float altezza, float apertura, float durata) {
  DatiLuce v = Porta(larghezza, altezza);
  v.ValvolaRotante = -1;
  v.AperturaValvolaRotante() = apertura;
  v.DurataValvolaRotante() = durata;
  v.DistanzaAsse = 30;
  v.Lato = "SX";
  return v;
}

class EditorModello : public ::testing::Test {
protected:
  // The editor opened on one selected record (the main exhaust unless told).
  void Apri(const DatiLuce& l, int k = LuceScaricoPrincipale) {
    luci[size_t(k)] = l;
    EditorContorno::Apri(e, s, luci, kW, kH, 54);
  }
  // A polygon clicked in drawing mode and closed with a right click.
  void Poligono(const std::vector<PuntoLuce>& mm) {
    for (const PuntoLuce& p : mm) {
      const PuntoLuce px = MmInPixel(e, p.X, p.Y);
      MouseDown(e, s, PulsanteSinistro, px.X, px.Y);
    }
    MouseDown(e, s, PulsanteDestro, 0, 0);
  }
  int32_t Pixel(const PuntoLuce& px) const { return s.PixelAt(int(std::lround(px.X)), int(std::lround(px.Y))); }

  Stato& e = Editor;
  std::array<DatiLuce, 8> luci{};
  Platform::ImageSurface s{int(kW), int(kH)};
};

double AreaPoligono(const DatiLuce& l) {
  double a = 0;
  for (int i = 0; i <= l.UltimoPunto; ++i) {
    const PuntoLuce& p = l.PuntiContorno[size_t(i)];
    const PuntoLuce& q = l.PuntiContorno[size_t(i == l.UltimoPunto ? 0 : i + 1)];
    a += double(p.X) * q.Y - double(q.X) * p.Y;
  }
  return std::abs(a) / 2;
}

TEST_F(EditorModello, ScalesGridAndReadout) {
  Apri(Porta(20, 12));
  EXPECT_FLOAT_EQ(e.ScalaPixelX, 50);
  EXPECT_FLOAT_EQ(e.ScalaPixelY, 50);
  EXPECT_FLOAT_EQ(e.OrigineX, 500);
  EXPECT_FLOAT_EQ(e.OrigineY, 300);
  const Griglia g = CalcolaGriglia(e, 6, 8);
  EXPECT_EQ(g.n, 11);
  EXPECT_EQ(g.m, 7);
  // Axes, whole and half millimetre lines both ways; labels 2n + 2m + "0".
  EXPECT_EQ(g.linee.size(), size_t(2 + 2 * 11 + 2 * 7 + 2 * 11 + 2 * 7));
  EXPECT_EQ(g.etichette.size(), size_t(2 * 11 + 2 * 7 + 1));
  ASSERT_EQ(g.scatola.size(), 4u);
  EXPECT_FLOAT_EQ(g.scatola[0].X, 1000); // a plain port's box lies on the border
  EXPECT_FLOAT_EQ(g.scatola[2].Y, 600);
  const auto [x, y] = Coordinate(e, 750, 150);
  EXPECT_EQ(x, "X [mm]: 5.0");
  EXPECT_EQ(y, "Y [mm]: 3.0");
  // Grid and port box are drawn: a whole-millimetre line 1 mm right of the centre.
  EXPECT_EQ(s.PixelAt(550, 110), 0xFF00FF);
  EXPECT_EQ(s.PixelAt(500, 110), 0x000000);

  Apri(Porta(20, 12, 4));
  EXPECT_FLOAT_EQ(e.ScalaPixelX, 125);
  EXPECT_EQ(CalcolaGriglia(e, 6, 8).n, 6);
}

TEST_F(EditorModello, UnshowablePortHasNoScalesAndIgnoresClicks) {
  for (DatiLuce l : {Porta(0, 12), Porta(20, 0), Porta(4, 12, 4)}) {
    Apri(l);
    EXPECT_EQ(e.ScalaPixelX, 0);
    EXPECT_TRUE(CalcolaGriglia(e, 6, 8).linee.empty());
    MouseDown(e, s, PulsanteSinistro, 100, 100);
    EXPECT_EQ(e.NumeroPunti, 0);
    EXPECT_EQ(s.PixelAt(500, 300), s.BackColor); // no axes either
  }
}

TEST_F(EditorModello, CornerClicksDrawTheWholePort) {
  Apri(Porta(20, 12));
  ASSERT_EQ(e.ModoEditor, ModoDisegno);
  const PuntoLuce angoli[4] = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}};
  const PuntoLuce attesi[4] = {{-10, 6}, {10, 6}, {10, -6}, {-10, -6}};
  for (int i = 0; i < 4; ++i) {
    MouseDown(e, s, PulsanteSinistro, angoli[i].X, angoli[i].Y);
    EXPECT_EQ(e.Strumenti[0].abilitato, i >= 2) << i;
    EXPECT_EQ(e.Strumenti[0].immagine, i >= 2 ? 3 : 4) << i;
    EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[size_t(i)].X, attesi[i].X);
    EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[size_t(i)].Y, attesi[i].Y);
  }
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 3);
  EXPECT_EQ(e.NumeroPunti, 4);
  EXPECT_NEAR(AreaPoligono(e.LuceEditor), 240, 1e-3);
}

TEST_F(EditorModello, RightClickClosesFromThreePoints) {
  Apri(Porta(20, 12));
  MouseDown(e, s, PulsanteSinistro, 300, 200);
  MouseDown(e, s, PulsanteSinistro, 700, 200);
  MouseDown(e, s, PulsanteDestro, 0, 0);
  EXPECT_EQ(e.ModoEditor, ModoDisegno);
  // Open polygon: no segment yet from point 1 back to point 0's neighbour below.
  MouseDown(e, s, PulsanteSinistro, 500, 500);
  EXPECT_NE(s.PixelAt(400, 350), 0x0000FF); // the closing segment 2 -> 0 is not drawn yet
  MouseDown(e, s, PulsanteDestro, 0, 0);
  EXPECT_EQ(e.ModoEditor, ModoChiuso);
  EXPECT_EQ(e.DisegnoAttivo, 0);
  EXPECT_EQ(s.PixelAt(400, 350), 0x0000FF); // closing segment from (500, 500) to (300, 200)
  EXPECT_FALSE(e.Strumenti[0].abilitato);
  for (int i : {1, 2, 3, 4, 5, 8}) EXPECT_TRUE(e.Strumenti[size_t(i)].abilitato) << i;
}

TEST_F(EditorModello, NearestShownMarker) {
  Apri(Porta(20, 12));
  Poligono({{0, 0}, {0.2f, 0}, {0, -3}});
  auto& m = e.Marcatori;
  m[0] = {true, true, 500, 300};
  m[1] = {true, true, 510, 300};
  m[2] = {true, false, 505, 300}; // hidden: passed over
  EXPECT_EQ(TrovaPuntiControllo(e, 505, 300), 0);
  EXPECT_EQ(TrovaPuntiControllo(e, 509, 300), 1);
  m[0].visibile = m[1].visibile = false;
  EXPECT_EQ(TrovaPuntiControllo(e, 505, 300), 0);
}

TEST_F(EditorModello, InsertAndDeleteKeepThePolygon) {
  Apri(Porta(20, 12));
  Poligono({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  ClickStrumento(e, s, 2);
  e.PuntoSelezionato = 3;
  const PuntoLuce nuovo = MmInPixel(e, -8, 0);
  MouseDown(e, s, PulsanteSinistro, nuovo.X, nuovo.Y);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 4);
  EXPECT_EQ(e.NumeroPunti, 5);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[4].X, -8);
  EXPECT_TRUE(e.Marcatori[4].visibile);
  EXPECT_EQ(e.ModoEditor, ModoChiuso); // one insertion per choice of the tool

  // Deleting point 0 of four.
  Apri(Porta(20, 12));
  Poligono({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  ClickStrumento(e, s, 3);
  e.PuntoSelezionato = 0;
  MouseDown(e, s, PulsanteSinistro, 0, 0);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 2);
  EXPECT_EQ(e.NumeroPunti, 3);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[0].X, 5);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[0].Y, -5);
  // Three points are the least: the next deletion is refused with a beep.
  const int beep = Platform::BeepCount();
  ClickStrumento(e, s, 3);
  EXPECT_FALSE(CancellaPuntoControllo(e, s));
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 2);
  EXPECT_EQ(Platform::BeepCount(), beep + 1);
}

TEST_F(EditorModello, TheOutlineHoldsAtMost401Points) {
  Apri(Porta(20, 12));
  for (int i = 0; i < 401; ++i) ASSERT_TRUE(AggiungiPuntoDisegno(e, s, 100 + i, 100 + (i % 7)));
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 400);
  EXPECT_FALSE(AggiungiPuntoDisegno(e, s, 50, 50));
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 400);
  EXPECT_EQ(e.NumeroPunti, 401);
  ChiudiCurva(e, s);
  EXPECT_FALSE(InserisciPuntoControllo(e, s, 10, 10));
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 400);
}

TEST_F(EditorModello, SmoothingAndItsUndo) {
  Apri(Porta(20, 12));
  Poligono({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const DatiLuce prima = e.LuceEditor;
  ClickStrumento(e, s, 4);
  EXPECT_EQ(e.ModoEditor, ModoLisciato);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 3);
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(e.LuceEditor.PuntiContorno[size_t(i)].X, prima.PuntiContorno[size_t(i)].X) << i;
    EXPECT_EQ(e.LuceEditor.PuntiContorno[size_t(i)].Y, prima.PuntiContorno[size_t(i)].Y) << i;
  }
  EXPECT_NEAR(e.LuceEditor.PuntiContorno[2].X, 6.667, 1e-3);
  EXPECT_NEAR(e.LuceEditor.PuntiContorno[2].Y, 6.667, 1e-3);
  EXPECT_NEAR(e.LuceEditor.PuntiEditor[2].X, MmInPixel(e, 20.0f / 3, 0).X, 1e-2);
  // No drag after smoothing until the markers are shown again.
  MouseMove(e, s, PulsanteSinistro, 900, 500);
  EXPECT_NEAR(e.LuceEditor.PuntiContorno[2].X, 6.667, 1e-3);
  MouseDown(e, s, PulsanteDestro, 0, 0);
  EXPECT_EQ(e.ModoEditor, ModoChiuso);
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(e.LuceEditor.PuntiContorno[size_t(i)].X, prima.PuntiContorno[size_t(i)].X) << i;
    EXPECT_EQ(e.LuceEditor.PuntiEditor[size_t(i)].Y, prima.PuntiEditor[size_t(i)].Y) << i;
  }
  // Three points are not changed.
  Apri(Porta(20, 12));
  Poligono({{0, 0}, {10, 0}, {10, 10}});
  const DatiLuce tre = e.LuceEditor;
  ClickStrumento(e, s, 4);
  EXPECT_EQ(e.LuceEditor.PuntiContorno[2].X, tre.PuntiContorno[2].X);
}

TEST_F(EditorModello, DragFollowsOnlyTheLeftButton) {
  Apri(Porta(20, 12));
  Poligono({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  ClickStrumento(e, s, 1);
  const PuntoLuce p2 = e.LuceEditor.PuntiEditor[2];
  for (int pulsanti : {0, int(PulsanteDestro), int(PulsanteSinistro | PulsanteDestro)}) {
    MouseMove(e, s, pulsanti, p2.X + 3, p2.Y);
    EXPECT_EQ(e.PuntoSelezionato, 2);
    EXPECT_EQ(e.LuceEditor.PuntiEditor[2].X, p2.X) << pulsanti;
  }
  MouseMove(e, s, PulsanteSinistro, p2.X + 3, p2.Y);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiEditor[2].X, p2.X + 3);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[2].X, 5 + 3.0f / 50);
  EXPECT_FLOAT_EQ(e.Marcatori[2].cx, p2.X + 3);
}

TEST_F(EditorModello, EllipticalGuide) {
  Apri(Porta(30, 20));
  ClickStrumento(e, s, 6);
  const auto& c = e.LuceEditor.PuntiContorno;
  const std::pair<int, PuntoLuce> attesi[] = {{0, {15, 0}}, {90, {0, 10}}, {180, {-15, 0}}, {270, {0, -10}}};
  for (const auto& [i, p] : attesi) {
    EXPECT_NEAR(c[size_t(i)].X, p.X, 1e-4) << i;
    EXPECT_NEAR(c[size_t(i)].Y, p.Y, 1e-4) << i;
  }
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 360);
  EXPECT_EQ(e.NumeroPunti, 361);
  EXPECT_EQ(e.ModoEditor, ModoGuidaEllittica);
  EXPECT_EQ(e.LuceEditor.StatoEditor(), 1.0f);
  EXPECT_TRUE(e.Strumenti[8].abilitato);
  EXPECT_TRUE(e.PannelloPrecisioneVisibile);
  EXPECT_EQ(e.GuidaGenerata, -1);

  Apri(Porta(30, 20, 4));
  ClickStrumento(e, s, 6);
  EXPECT_NEAR(e.LuceEditor.PuntiContorno[0].X, 6.5, 1e-5);

  // The precision chooses the points that carry markers.
  struct Caso {
    float passo;
    int marcatori;
  };
  for (const Caso& k : {Caso{7, 52}, Caso{1, 361}, Caso{0, 1}}) {
    Apri(Porta(30, 20));
    e.LuceEditor.PassoPunti = k.passo;
    ClickStrumento(e, s, 6);
    int n = 0;
    for (int i = 0; i <= 360; ++i)
      if (e.Marcatori[size_t(i)].esiste && e.Marcatori[size_t(i)].visibile) {
        ++n;
        if (k.passo > 0) {
          EXPECT_EQ(i % int(k.passo), 0) << i;
        }
      }
    EXPECT_EQ(n, k.marcatori) << k.passo;
    EXPECT_FLOAT_EQ(e.Marcatori[0].cx, e.LuceEditor.PuntiEditor[0].X);
  }
}

TEST_F(EditorModello, PrecisionNotDividing360StillClosesAfterADrag) {
  Apri(Porta(30, 20));
  e.LuceEditor.PassoPunti = 25;
  ClickStrumento(e, s, 6);
  // Drag marker 100 a little: the whole outline is drawn again.
  const PuntoLuce p = e.LuceEditor.PuntiEditor[100];
  MouseMove(e, s, PulsanteSinistro, p.X, p.Y - 4);
  EXPECT_EQ(e.ModoEditor, ModoChiuso);
  // The chord from 350 to 360 degrees, at its middle.
  const PuntoLuce a = e.LuceEditor.PuntiEditor[350], b = e.LuceEditor.PuntiEditor[360];
  EXPECT_EQ(Pixel({(a.X + b.X) / 2, (a.Y + b.Y) / 2}), 0x0000FF);
}

TEST_F(EditorModello, RotaryValveGuide) {
  DatiLuce v = Valvola(30, 20, 80, 160);
  Apri(v, LuceAspirazione);
  // Generated at opening, without markers, then the drawing entry state.
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 340);
  EXPECT_EQ(e.ModoEditor, ModoDisegno);
  EXPECT_FALSE(e.Marcatori[80].esiste);
  EXPECT_TRUE(e.Strumenti[7].visibile);
  EXPECT_FALSE(e.Strumenti[6].visibile);
  EXPECT_TRUE(e.Strumenti[8].abilitato);

  ClickStrumento(e, s, 7);
  const auto& c = e.LuceEditor.PuntiContorno;
  EXPECT_EQ(e.NumeroPunti, 341);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 340);
  EXPECT_EQ(e.ModoEditor, ModoGuidaValvola);
  EXPECT_EQ(e.LuceEditor.GuidaValvola(), 1.0f);
  const std::pair<int, PuntoLuce> attesi[] = {{80, {0, 10}}, {250, {0, -7}}, {340, {4.5f, -10}}};
  for (const auto& [i, p] : attesi) {
    EXPECT_NEAR(c[size_t(i)].X, p.X, 1e-4) << i;
    EXPECT_NEAR(c[size_t(i)].Y, p.Y, 1e-4) << i;
  }
  EXPECT_NEAR(AreaPoligono(e.LuceEditor), 388.5, 0.1);
  // The guide is drawn in the port colour.
  EXPECT_EQ(Pixel(e.LuceEditor.PuntiEditor[80]), v.Colore);

  // Dragging marker 80 changes point 80 of both arrays only.
  const DatiLuce prima = e.LuceEditor;
  const PuntoLuce p80 = prima.PuntiEditor[80];
  MouseMove(e, s, PulsanteSinistro, p80.X + 2, p80.Y + 3);
  for (int i = 0; i <= 400; ++i) {
    const bool mosso = c[size_t(i)].X != prima.PuntiContorno[size_t(i)].X ||
                       c[size_t(i)].Y != prima.PuntiContorno[size_t(i)].Y ||
                       e.LuceEditor.PuntiEditor[size_t(i)].Y != prima.PuntiEditor[size_t(i)].Y;
    EXPECT_EQ(mosso, i == 80) << i;
  }

  // A long timing: the outer arc would start at -110 degrees, below the port's lower edge,
  // so it is held at -65 and runs to 190; the inner arc keeps to its upper half, 180 back
  // to 0. At one degree that is 256 + 181 points, too many for 401; at two degrees
  // 129 + 91 fit, both arcs' ends included.
  v.AperturaValvolaRotante() = 100;
  v.DurataValvolaRotante() = 300;
  Apri(v, LuceAspirazione);
  ClickStrumento(e, s, 7);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 219);
  EXPECT_EQ(e.NumeroPunti, 220);
  const std::pair<int, PuntoLuce> lunga[] = {
      {0, {6.3393f, -9.0631f}},     // outer start, -65 degrees
      {1, {6.8099f, -8.9101f}},     // -63: the two-degree step
      {128, {-14.7721f, -1.7365f}}, // outer end, 190
      {129, {-4.5f, -10.0f}},       // inner start, 180
      {130, {-4.4973f, -9.8953f}},  // 178
      {219, {4.5f, -10.0f}},        // inner end, 0
  };
  for (const auto& [i, p] : lunga) {
    EXPECT_NEAR(c[size_t(i)].X, p.X, 1e-3) << i;
    EXPECT_NEAR(c[size_t(i)].Y, p.Y, 1e-3) << i;
  }
}

TEST_F(EditorModello, GuidesKeepTheirOwnResolution) {
  // The ellipse just generated at precision 25 shows every point: the canvas at point 12
  // lies on the drawn outline, not 12 pixels outside the chord from point 0 to point 25.
  Apri(Porta(30, 20));
  e.LuceEditor.PassoPunti = 25;
  ClickStrumento(e, s, 6);
  for (int i : {12, 100, 190, 350})
    EXPECT_EQ(Pixel(e.LuceEditor.PuntiEditor[size_t(i)]), 0x0000FF) << i;

  // The rotary guide measures the same whatever precision the record held before.
  DatiLuce v = Valvola(30, 20, 80, 160);
  Platform::ImageSurface pic(LUCI::LarghezzaSagomaPixel, LUCI::AltezzaSagomaPixel);
  std::vector<float> aree;
  for (float passo : {1.0f, 10.0f, 25.0f}) {
    v.PassoPunti = passo;
    luci = {};
    Apri(v, LuceAspirazione);
    ClickStrumento(e, s, 7);
    ASSERT_TRUE(MemorizzaForma(e, luci));
    EXPECT_EQ(luci[LuceAspirazione].PassoPunti, 1.0f) << passo;
    std::array<float, 721> passata{};
    ASSERT_TRUE(LUCI::MisuraPassaggioValvola(pic, luci[LuceAspirazione], passata, nullptr));
    aree.push_back(passata[720]);
  }
  EXPECT_NEAR(aree[0], 388.5, 0.02 * 388.5);
  EXPECT_FLOAT_EQ(aree[1], aree[0]);
  EXPECT_FLOAT_EQ(aree[2], aree[0]);
}

// Whether the closed polygon of the outline's points meets itself anywhere but at the
// shared corner of two neighbouring sides.
bool PoligonoSemplice(const DatiLuce& l) {
  const int n = l.UltimoPunto + 1;
  auto P = [&](int i) { return l.PuntiContorno[size_t(i % n)]; };
  auto verso = [](PuntoLuce a, PuntoLuce b, PuntoLuce c) {
    const double v = (double(b.X) - a.X) * (double(c.Y) - a.Y) - (double(b.Y) - a.Y) * (double(c.X) - a.X);
    return (v > 0) - (v < 0);
  };
  auto sopra = [](PuntoLuce a, PuntoLuce b, PuntoLuce c) { // c on segment ab, when collinear
    return std::min(a.X, b.X) <= c.X && c.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= c.Y &&
           c.Y <= std::max(a.Y, b.Y);
  };
  for (int i = 0; i < n; ++i)
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue; // the closing side meets side 0 at point 0
      const PuntoLuce a = P(i), b = P(i + 1), c = P(j), d = P(j + 1);
      const int o1 = verso(a, b, c), o2 = verso(a, b, d), o3 = verso(c, d, a), o4 = verso(c, d, b);
      if (o1 * o2 < 0 && o3 * o4 < 0) return false;
      if ((o1 == 0 && sopra(a, b, c)) || (o2 == 0 && sopra(a, b, d)) || (o3 == 0 && sopra(c, d, a)) ||
          (o4 == 0 && sopra(c, d, b)))
        return false;
    }
  return true;
}

TEST_F(EditorModello, RotaryGuideNeverCrossesItself) {
  // The reference rotary-valve intake, 42 x 18 mm.
  Apri(Valvola(42, 18, 140, 210), LuceAspirazione);
  const float a = 21, b = 9;
  struct Fasatura {
    float apertura, durata;
  };
  std::vector<Fasatura> casi{{140, 210}, {80, 160}, {100, 300}, {200, 300}, {0, 1},    {200, 10},
                             {170, 200}, {30, 60},  {0, 300},   {120, 100}, {150, 150}, {200, 1}};
  for (int A = 0; A <= 200; A += 20)
    for (int D = 10; D <= 300; D += 20) casi.push_back({float(A), float(D)});
  for (const Fasatura& f : casi) {
    TracciaGuidaValvolaRotante(e, s, false, f.apertura, f.durata);
    const DatiLuce& l = e.LuceEditor;
    ASSERT_GE(l.UltimoPunto, 2) << f.apertura << " " << f.durata;
    ASSERT_LE(l.UltimoPunto, 400) << f.apertura << " " << f.durata;
    EXPECT_TRUE(PoligonoSemplice(l)) << f.apertura << " " << f.durata;
    // Within the port's box, which the editor's canvas and the measured picture show.
    for (int i = 0; i <= l.UltimoPunto; ++i) {
      const PuntoLuce& p = l.PuntiContorno[size_t(i)];
      EXPECT_TRUE(std::abs(p.X) <= a + 1e-4f && p.Y <= b + 1e-4f && p.Y >= -b - 1e-4f)
          << f.apertura << " " << f.durata << " point " << i;
    }
  }
  // The long timing keeps its whole open period on the outer arc: 20 to 230 degrees.
  TracciaGuidaValvolaRotante(e, s, false, 140, 210);
  const auto& c = e.LuceEditor.PuntiContorno;
  const double g = 3.14159265358979323846 / 180;
  EXPECT_NEAR(c[0].X, a * std::cos(20 * g), 1e-4);
  EXPECT_NEAR(c[0].Y, b * std::sin(20 * g), 1e-4);
  EXPECT_NEAR(c[210].X, a * std::cos(230 * g), 1e-4);
  EXPECT_NEAR(c[210].Y, b * std::sin(230 * g), 1e-4);
  // The timing page's default: the outer arc 10 to 170 degrees, the inner 179 back to 0.
  TracciaGuidaValvolaRotante(e, s, false, 80, 160);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 340);
  EXPECT_NEAR(c[250].X, 0, 1e-4);       // the inner arc's top, 90 degrees
  EXPECT_NEAR(c[250].Y, 0.3f * b - b, 1e-4);
}

TEST_F(EditorModello, ResizeRedrawsTheSameOutlineOnTheNewGrid) {
  Apri(Porta(20, 12));
  MouseDown(e, s, PulsanteSinistro, 250, 150); // (-5, 3)
  MouseDown(e, s, PulsanteSinistro, 750, 150);
  Layout(e, s, 500, 300);
  EXPECT_EQ(e.NumeroPunti, 2);
  EXPECT_EQ(e.ModoEditor, ModoDisegno);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiEditor[0].X, 125);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiEditor[0].Y, 75);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[0].X, -5);
}

TEST_F(EditorModello, UndoOfASmoothingAfterAResizeFollowsTheNewGrid) {
  Apri(Porta(20, 12));
  Poligono({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
  ClickStrumento(e, s, 4);
  Layout(e, s, 500, 300);
  MouseDown(e, s, PulsanteDestro, 0, 0);
  EXPECT_EQ(e.ModoEditor, ModoChiuso);
  // Every point back where its millimetres put it on the new grid: (-5, -5) mm at
  // (125, 275) on 500 x 300, not at the old canvas's (250, 550).
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiEditor[0].X, 125);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiEditor[0].Y, 275);
  for (int i = 0; i <= 3; ++i) {
    const PuntoLuce& c = e.LuceEditor.PuntiContorno[size_t(i)];
    const PuntoLuce atteso = MmInPixel(e, c.X, c.Y);
    EXPECT_FLOAT_EQ(e.LuceEditor.PuntiEditor[size_t(i)].X, atteso.X) << i;
    EXPECT_FLOAT_EQ(e.LuceEditor.PuntiEditor[size_t(i)].Y, atteso.Y) << i;
  }
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[2].X, 5);
  // The outline is drawn on the new grid: the middle of its right side is in the port colour.
  EXPECT_EQ(Pixel(MmInPixel(e, 5, 0)), 0x0000FF);
  // A drag after the undo takes the marker that stands on the point.
  ClickStrumento(e, s, 1);
  const PuntoLuce p2 = e.LuceEditor.PuntiEditor[2];
  EXPECT_FLOAT_EQ(e.Marcatori[2].cx, p2.X);
  EXPECT_FLOAT_EQ(e.Marcatori[2].cy, p2.Y);
  MouseMove(e, s, PulsanteSinistro, p2.X + 5, p2.Y);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[2].X, 5 + 5.0f / 25);
  EXPECT_FLOAT_EQ(e.LuceEditor.PuntiContorno[2].Y, 5);
}

TEST_F(EditorModello, EntryStates) {
  // A stored hand outline: editing, markers 1..last shown, marker 0 hidden.
  DatiLuce mano = Porta(20, 12);
  mano.UltimoPunto = 3;
  mano.PuntiContorno[1] = {5, 0};
  mano.PuntiContorno[2] = {5, 5};
  mano.PuntiContorno[3] = {0, 5};
  Apri(mano);
  EXPECT_EQ(e.ModoEditor, ModoInserimento);
  EXPECT_FALSE(e.Marcatori[0].visibile);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(e.Marcatori[size_t(i)].visibile) << i;
  EXPECT_FLOAT_EQ(e.Marcatori[1].cx, 750);
  // A stored elliptical guide: drawing state, point tools off, store on.
  DatiLuce guida = mano;
  guida.StatoEditor() = 1;
  Apri(guida);
  EXPECT_EQ(e.ModoEditor, ModoDisegno);
  for (int i = 0; i <= 4; ++i) EXPECT_FALSE(e.Strumenti[size_t(i)].abilitato) << i;
  EXPECT_TRUE(e.Strumenti[8].abilitato);
  EXPECT_FALSE(e.Marcatori[1].esiste);
  // The first click over it starts an empty outline; the guide flag stays.
  MouseDown(e, s, PulsanteSinistro, 100, 100);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 0);
  EXPECT_EQ(e.LuceEditor.PassoPunti, 1.0f);
  EXPECT_EQ(e.LuceEditor.PuntiContorno[3].X, 0);
  EXPECT_EQ(e.LuceEditor.StatoEditor(), 1.0f);
  EXPECT_FALSE(e.Strumenti[8].abilitato);
}

TEST_F(EditorModello, StoringWritesEverySelectedRecord) {
  DatiLuce a = Porta(20, 12), b = Porta(20, 12);
  a.Lato = "SX";
  b.Lato = "DX";
  b.PuntiContorno[200] = {7, 7};
  luci[LuceTravaso1] = a;
  luci[LuceTravaso2] = b;
  luci[LuceTravaso2].Lato.clear(); // not selected
  EditorContorno::Apri(e, s, luci, kW, kH, 54);
  Poligono({{-5, -5}, {5, -5}, {0, 5}});
  luci[LuceTravaso2].Lato = "DX";
  EXPECT_TRUE(MemorizzaForma(e, luci));
  for (int k : {LuceTravaso1, LuceTravaso2}) {
    const DatiLuce& r = luci[size_t(k)];
    EXPECT_EQ(r.Forma, FormaLibera);
    EXPECT_EQ(r.UltimoPunto, 2);
    EXPECT_FLOAT_EQ(r.PuntiContorno[2].Y, 5);
    EXPECT_EQ(r.PassoPunti, 1.0f);
  }
  EXPECT_FLOAT_EQ(luci[LuceTravaso2].PuntiContorno[200].X, 7); // points above stay
  EXPECT_EQ(luci[LuceScaricoPrincipale].Forma, 0);
  EXPECT_FALSE(MemorizzaForma(e, luci)); // the same outline again changes nothing
}

TEST_F(EditorModello, WidthChangeClearsTheOutline) {
  luci[LuceTravaso1] = Porta(20, 12);
  luci[LuceTravaso1].Lato = "SX";
  luci[LuceTravaso1 + 1] = Porta(22, 12);
  luci[LuceTravaso1 + 1].Lato = "DX";
  EditorContorno::Apri(e, s, luci, kW, kH, 54);
  EXPECT_FLOAT_EQ(e.LarghezzaOriginale, 22); // the later record
  Poligono({{-5, -5}, {5, -5}, {0, 5}});
  e.NuovaLarghezza = 40;
  ApplicaLarghezza(e, s, luci);
  EXPECT_FLOAT_EQ(luci[LuceTravaso1].Larghezza, 40);
  EXPECT_FLOAT_EQ(luci[LuceTravaso1 + 1].Larghezza, 40);
  EXPECT_EQ(e.LuceEditor.UltimoPunto, 0);
  EXPECT_FLOAT_EQ(e.ScalaPixelX, 25);
  EXPECT_FALSE(e.Strumenti[8].abilitato);
  EXPECT_EQ(e.ModoEditor, ModoDisegno);
}

TEST(EditorControlli, PrecisionOptionsAndTypedPrecision) {
  EXPECT_EQ(OpzionePrecisione(0), 0);
  EXPECT_EQ(OpzionePrecisione(1), 0);
  EXPECT_EQ(OpzionePrecisione(10), 3);
  EXPECT_EQ(OpzionePrecisione(30), 7);
  EXPECT_EQ(OpzionePrecisione(7), 8);
  struct Caso {
    const char* testo;
    int atteso; // 0: refused
  };
  for (const Caso& c : {Caso{"2.5", 2}, Caso{"3.5", 4}, Caso{"7", 7}, Caso{"120", 120}, Caso{"0.4", 0}, Caso{"121", 0},
                        Caso{"", 0}, Caso{"40000", 0}, Caso{"1e9", 0}, Caso{"-3", 0}}) {
    const auto p = LeggiPrecisione(c.testo);
    EXPECT_EQ(p.value_or(0), c.atteso) << c.testo;
  }
}

TEST(EditorControlli, RotaryValveRulesInOrder) {
  struct Caso {
    float w, h, d;
    int regola;
  };
  // Bore 54 mm.
  for (const Caso& c :
       {Caso{30, 10, 5, 0}, Caso{30, 60, 100, 0}, Caso{30, 9.99f, 50, 3}, Caso{30, 60.01f, 50, 3},
        Caso{30, 20, 4.99f, 4}, Caso{30, 20, 100.01f, 4}, Caso{54, 20, 50, 2}, Caso{0, 20, 50, 2}, Caso{0, 0, 0, 2}})
    EXPECT_EQ(ControllaValvola(c.w, c.h, c.d, 54), c.regola) << c.w << " " << c.h << " " << c.d;
  EXPECT_TRUE(LarghezzaValida(1, 54));
  EXPECT_TRUE(LarghezzaValida(54, 54));
  EXPECT_FALSE(LarghezzaValida(0.5f, 54));
  EXPECT_FALSE(LarghezzaValida(54.01f, 54));
}

// The page's hints say what its check takes, in millimetres and in inches: the width's 0
// and the bore are refused, so neither is offered.
TEST(EditorControlli, RotaryValveHintsSayWhatTheCheckTakes) {
  for (int16_t scelta : {0, 1}) {
    Generale::SceltaUnita.fill(0);
    Generale::SceltaUnita[Generale::UnitaLunghezza] = scelta;
    Generale::CostruisciTabellaUnita();
    const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
    const std::array<float, 3> valori{30, 20, 50};
    for (int k = 0; k < 3; ++k)
      TestSupport::IntervalloConcorda(
          IntervalloValvola(k, valori[0], 54), Generale::SiglaUnita[Generale::UnitaLunghezza],
          Generale::DecimaliUnita[Generale::UnitaLunghezza],
          [&](const std::string& t) {
            auto v = valori;
            v[static_cast<size_t>(k)] = Generale::Lettura(t).Interno(f);
            const int regola = ControllaValvola(v[0], v[1], v[2], 54);
            return regola == 0 ? std::string() : "rule " + std::to_string(regola);
          },
          "rotary valve box " + std::to_string(k) + " in units " + std::to_string(scelta));
    // A width the check refuses (0, the bore) sets no range of its own: the height's hint
    // gives the heights some width it takes allows, not "[0.0; 0.0]".
    for (float w : {0.0f, 54.0f})
      TestSupport::IntervalloConcorda(
          IntervalloValvola(1, w, 54), Generale::SiglaUnita[Generale::UnitaLunghezza],
          Generale::DecimaliUnita[Generale::UnitaLunghezza],
          [&](const std::string& t) {
            const float h = Generale::Lettura(t).Interno(f);
            // the narrowest width that takes it, the valve's least width at least
            const float larghezza = std::min(std::max(h / 2, LarghezzaValvolaMinima), std::nextafter(54.0f, 0.0f));
            return ControllaValvola(larghezza, h, 50, 54) == 0 ? std::string() : "no width takes it";
          },
          "rotary valve height with width " + std::to_string(w) + " in units " + std::to_string(scelta));
  }
  Generale::UnitaInterne();
}

TEST_F(EditorModello, GuidesMeasureAsDrawn) {
  Apri(Porta(30, 20));
  ClickStrumento(e, s, 6);
  DatiLuce ellisse = Porta(30, 20);
  ASSERT_TRUE(MemorizzaForma(e, luci));
  ellisse = luci[LuceScaricoPrincipale];
  Platform::ImageSurface pic(LUCI::LarghezzaSagomaPixel, LUCI::AltezzaSagomaPixel);
  LUCI::ProfiloSagoma profilo;
  ASSERT_TRUE(LUCI::MisuraProfiloContorno(pic, ellisse, profilo, nullptr));
  EXPECT_NEAR(profilo.AreaTotale(), 471.2, 0.02 * 471.2);

  DatiLuce v = Valvola(30, 20, 80, 160);
  luci = {};
  Apri(v, LuceAspirazione);
  ASSERT_TRUE(MemorizzaForma(e, luci));
  std::array<float, 721> passata{};
  ASSERT_TRUE(LUCI::MisuraPassaggioValvola(pic, luci[LuceAspirazione], passata, nullptr));
  std::array<float, LUCI::NumeroPassi> legge{};
  LUCI::LeggeValvola(passata, 2, legge);
  EXPECT_NEAR(*std::max_element(legge.begin(), legge.end()), 2 * 388.5, 0.02 * 2 * 388.5);
}

} // namespace
