// Drawing routines: arcs, ring sectors, lines, text, rectangles, port outlines,
// smoothing and the pause.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "DrawingTestSupport.h"
#include "platform/MessageService.h"
#include "platform/SurfaceRecording.h"
#include "ports/Disegno.h"

using namespace Platform;

using namespace DrawingTest;

namespace {

struct Pt {
  double x, y;
};
// End points of the recorded lines, in order.
std::vector<std::pair<Pt, Pt>> Lines(const RecordingSurface& s) {
  std::vector<std::pair<Pt, Pt>> out;
  for (const auto& c : s.CallsOf("Line")) out.push_back({{c.args[0], c.args[1]}, {c.args[2], c.args[3]}});
  return out;
}

} // namespace

TEST(DrawingPrimitives, PieClosesHalfCircleAndFillsIt) {
  RecordingSurface s(200, 200);
  s.Cls();
  Disegno::DisegnaArco(s, 100, 100, 25, 1, 90, 270, 2, 1, 1, kBlack, kRed, -1, -1, 0);
  // Radii negated for the pie, in radians; the radius multiplied by kx.
  const auto arc = s.CallsOf("Arc").at(0);
  EXPECT_NEAR(arc.args[2], 50, 1e-6);
  EXPECT_NEAR(arc.args[3], -M_PI / 2, 1e-6);
  EXPECT_NEAR(arc.args[4], -3 * M_PI / 2, 1e-6);
  // The diameter closes the left half: the fill (seeded inside the slice, since the
  // centre lies on its radii) stays left of it.
  EXPECT_EQ(s.PixelAt(100, 80), kBlack);
  EXPECT_EQ(s.PixelAt(75, 100), kRed);
  EXPECT_EQ(s.PixelAt(75, 60), kRed);
  EXPECT_EQ(s.PixelAt(125, 100), kWhite);
  EXPECT_EQ(s.PixelAt(10, 10), kWhite);
  EXPECT_EQ(s.DrawWidth(), 1);

  // Without the pie flag the half circle stays open.
  s.Cls();
  Disegno::DisegnaArco(s, 100, 100, 25, 1, 90, 270, 2, 1, 1, kBlack, kRed, 0, 0, 0);
  EXPECT_EQ(s.PixelAt(100, 80), kWhite);
  EXPECT_EQ(s.PixelAt(50, 100), kBlack);

  // A pie side at 0 degrees is drawn too (no negative zero): the quarter is closed.
  s.Cls();
  Disegno::DisegnaArco(s, 0, 0, 50, 1, 0, 90, 1, 1, 1, kBlack, kRed, -1, 0, -1);
  EXPECT_EQ(s.PixelAt(125, 100), kBlack);
  EXPECT_EQ(s.PixelAt(100, 75), kBlack);
}

TEST(DrawingPrimitives, ArcAspectAndCentredOrigin) {
  ImageSurface s(300, 200);
  s.Cls();
  s.SetDrawWidth(3);
  // Centred: (0, 0) is the middle of the surface; aspect 0.5 is half as tall as wide.
  Disegno::DisegnaArco(s, 0, 0, 80, 0.5f, 0, 360, 1, 1, 1, kBlack, 0, 0, 0, -1);
  EXPECT_EQ(Extent(s, kBlack), QRect(70, 60, 161, 81));
  EXPECT_EQ(s.DrawWidth(), 3); // pen width restored
}

TEST(DrawingPrimitives, RingSectorBelowCentreFillsFromBelow) {
  RecordingSurface s(300, 300);
  s.Cls();
  Disegno::DisegnaSettoreAnello(s, 150, 150, 100, 60, 200, 340, 1, 1, 1, kBlack, kRed, 0, -1, 0);
  const auto fills = s.CallsOf("FloodFill");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].args, (std::vector<double>{150, 245}));
  EXPECT_EQ(fills[0].border, kBlack);
  // The band below the centre is filled, the centre and the band above are not.
  EXPECT_EQ(s.PixelAt(150, 230), kRed);
  EXPECT_EQ(s.PixelAt(150, 150), kWhite);
  EXPECT_EQ(s.PixelAt(150, 70), kWhite);
  // The arcs lie inside the band: pen 2w at radii R - w and K + w.
  const auto arcs = s.CallsOf("Arc");
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0].args[2], 99, 1e-6);
  EXPECT_NEAR(arcs[1].args[2], 61, 1e-6);
  EXPECT_EQ(arcs[0].drawWidth, 2);
  EXPECT_EQ(s.DrawWidth(), 1);

  // An upper sector seeds above the centre; the edge flag adds the thin radii.
  s.ClearCalls();
  Disegno::DisegnaSettoreAnello(s, 0, 0, 100, 60, 30, 150, 1, 1, 1, kBlack, kRed, -1, -1, -1);
  EXPECT_EQ(s.CallsOf("FloodFill").at(0).args, (std::vector<double>{150, 55}));
  int thin = 0;
  for (const auto& c : s.CallsOf("Line"))
    if (c.drawWidth == 1 && c.args[0] == 150 && c.args[1] == 150) ++thin;
  EXPECT_EQ(thin, 2);
}

TEST(DrawingPrimitives, PointInRectangle) {
  struct Case {
    float x1, y1, x2, y2, px, py, kx, ky;
    int16_t expected;
  } cases[] = {
      {10, 20, 40, 60, 25, 30, 1, 1, -1}, // inside
      {10, 20, 40, 60, 10, 30, 1, 1, -1}, // on the left edge
      {10, 20, 40, 60, 40, 60, 1, 1, -1}, // on the bottom-right corner
      {10, 20, 40, 60, 41, 30, 1, 1, 0},  // right of it
      {10, 20, 40, 60, 50, 90, 2, 2, -1}, // inside once scaled
      {40, 20, 10, 60, 25, 30, 1, 1, 0},  // reversed corners contain nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(Disegno::PuntoInRettangolo(c.x1, c.y1, c.x2, c.y2, c.px, c.py, c.kx, c.ky), c.expected)
        << c.px << "," << c.py;
}

TEST(DrawingPrimitives, LinesByEndsAndPolar) {
  RecordingSurface s(200, 200);
  s.SetDrawStyle(vbDot);
  Disegno::DisegnaLinea(s, 20, 30, 0, 0, 10, 90, 2, 3, 4, vbDash, kBlack, -1);
  auto l = s.CallsOf("Line").at(0);
  EXPECT_NEAR(l.args[0], 40, 1e-5);
  EXPECT_NEAR(l.args[1], 90, 1e-5);
  EXPECT_NEAR(l.args[2], 40, 1e-4); // ends 10 units below the start, scaled
  EXPECT_NEAR(l.args[3], 120, 1e-4);
  EXPECT_EQ(l.drawWidth, 4);
  EXPECT_EQ(l.drawStyle, vbDash);
  EXPECT_EQ(s.DrawStyle(), vbDot);
  EXPECT_EQ(s.DrawWidth(), 1);
  Disegno::DisegnaLinea(s, 1, 2, 3, 4, 10, 90, 1, 1, 1, 0, kBlack, 0);
  EXPECT_EQ(s.CallsOf("Line").at(1).args, (std::vector<double>{1, 2, 3, 4}));
}

TEST(DrawingPrimitives, TextRestoresSurfaceSettings) {
  RecordingSurface s(400, 300);
  s.Cls();
  s.ForeColor = 0x123456;
  s.FontName = "Liberation Serif";
  s.FontSize = 9;
  s.FontBold = false;
  s.FontItalic = true;
  s.FontStrikethru = false;
  Disegno::ScriviTesto(s, 100, 50, "Port", 2, 1, kRed, "Liberation Sans", 10, -1, 0, -1, -1, -1);
  const auto p = s.CallsOf("Print").at(0);
  EXPECT_EQ(p.colour, kRed);
  EXPECT_EQ(p.fontName, "Liberation Sans");
  EXPECT_FLOAT_EQ(p.fontSize, 20); // size x kx
  EXPECT_TRUE(p.bold);
  EXPECT_FALSE(p.italic);
  EXPECT_TRUE(p.strikethru);
  EXPECT_EQ(s.ForeColor, 0x123456);
  EXPECT_EQ(s.FontName, "Liberation Serif");
  EXPECT_FLOAT_EQ(s.FontSize, 9);
  EXPECT_FALSE(s.FontBold);
  EXPECT_TRUE(s.FontItalic);
  EXPECT_FALSE(s.FontStrikethru);
  // Centred on (200, 50), framed one tenth larger on each side.
  const double cx = p.args[0], cy = p.args[1];
  const auto frame = s.CallsOf("Line");
  ASSERT_EQ(frame.size(), 4u);
  const double left = frame[0].args[0], right = frame[0].args[2];
  EXPECT_NEAR((left + right) / 2, 200, 1e-3);
  EXPECT_LT(left, cx);
  EXPECT_NEAR(200 - cx, (right - left) / 2 / 1.2, 1e-3);
  EXPECT_NEAR(frame[1].args[1], 50 - (50 - cy) * 1.2, 1e-3);
  // Without the centred flag the top-left corner is the point.
  Disegno::ScriviTesto(s, 10, 20, "a", 1, 1, kBlack, "Liberation Sans", 8, 0, 0, 0, 0, 0);
  EXPECT_EQ(s.CallsOf("Print").at(1).args, (std::vector<double>{10, 20}));
}

TEST(DrawingPrimitives, RectangleCornerAndCentreModes) {
  RecordingSurface s(100, 100);
  s.Cls();
  float w = 0, h = 0;
  Disegno::DisegnaRettangolo(s, 10, 20, 40, 60, w, h, 1, 1, 2, kBlack, kRed, -1, -1);
  EXPECT_FLOAT_EQ(w, 30);
  EXPECT_FLOAT_EQ(h, 40);
  const auto l = Lines(s);
  ASSERT_EQ(l.size(), 4u);
  // top left to right, right downwards, bottom right to left, left upwards
  EXPECT_EQ(l[0].first.x, 10);
  EXPECT_EQ(l[0].second.x, 40);
  EXPECT_EQ(l[1].second.y, 60);
  EXPECT_EQ(l[2].second.x, 10);
  EXPECT_EQ(l[3].second.y, 20);
  EXPECT_EQ(s.CallsOf("FloodFill").at(0).args, (std::vector<double>{25, 40}));
  EXPECT_EQ(s.PixelAt(25, 40), kRed);
  EXPECT_EQ(s.PixelAt(5, 5), kWhite);
  // Centre mode keeps the caller's size.
  s.ClearCalls();
  w = 20, h = 10;
  Disegno::DisegnaRettangolo(s, 50, 50, 0, 0, w, h, 1, 1, 1, kBlack, kRed, 0, 0);
  EXPECT_EQ(Lines(s)[0].first.x, 40);
  EXPECT_EQ(Lines(s)[0].first.y, 45);
  EXPECT_FLOAT_EQ(w, 20);
  // A box without height is not filled (its fill would flood the picture).
  s.Cls();
  Disegno::DisegnaRettangolo(s, 10, 20, 40, 20, w, h, 1, 1, 1, kBlack, kRed, -1, -1);
  EXPECT_TRUE(s.CallsOf("FloodFill").empty());
  EXPECT_EQ(s.PixelAt(5, 5), kWhite);
}

TEST(DrawingOutlines, RoundedRectangleCorners) {
  // Left radii negated: every corner arc lies inside the box.
  ImageSurface s(700, 600);
  s.Cls();
  float w = 0, h = 0;
  Disegno::DisegnaLuceRaccordata(s, 10, 10, 60, 50, w, h, -2, -2, 2, 2, 10, 10, 1, kBlack, kRed, -1, -1);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(Extent(s, kBlack), QRect(100, 100, 501, 401));
  for (QPoint corner : {QPoint(100, 100), QPoint(600, 100), QPoint(100, 500), QPoint(600, 500)})
    EXPECT_EQ(s.PixelAt(corner.x(), corner.y()), kWhite) << corner.x() << "," << corner.y();
  EXPECT_EQ(s.PixelAt(350, 300), kRed);
  EXPECT_EQ(s.PixelAt(101, 101), kWhite); // cut off by the rounded corner, outside the fill

  // Radii as they are put the left arcs outside the box.
  s.Cls();
  Disegno::DisegnaLuceRaccordata(s, 10, 10, 60, 50, w, h, 2, 2, 2, 2, 10, 10, 1, kBlack, 0, -1, 0);
  EXPECT_LT(Extent(s, kBlack).left(), 100);

  // Radii 0 draw the plain rectangle.
  RecordingSurface r(100, 100);
  r.Cls();
  Disegno::DisegnaLuceRaccordata(r, 10, 10, 60, 50, w, h, 0, 0, 0, 0, 1, 1, 1, kBlack, 0, -1, 0);
  EXPECT_EQ(Extent(r, kBlack), QRect(10, 10, 51, 41));
  EXPECT_EQ(r.PixelAt(10, 10), kBlack);
}

TEST(DrawingOutlines, QuadrilateralInsetsMirrorAndBridge) {
  const std::array<float, 5> none{};
  // No insets: the same pixels as the rounded rectangle in corner mode.
  ImageSurface a(700, 600), b(700, 600);
  a.Cls();
  b.Cls();
  float w = 0, h = 0;
  Disegno::DisegnaLuceRaccordata(a, 10, 10, 60, 50, w, h, -3, -2, 4, 1, 10, 10, 1, kBlack, kRed, -1, -1);
  Disegno::DisegnaLuceQuadrilatera(b, 10, 10, 60, 50, none, none, -3, -2, 4, 1, 10, 10, 0, 1, kBlack, kRed, -1, 0, 0,
                                   0);
  EXPECT_TRUE(a.Image() == b.Image());

  // Mirror: the top-right inset moves to the top-left corner.
  RecordingSurface s(700, 600);
  std::array<float, 5> X{};
  X[4] = 5;
  Disegno::DisegnaLuceQuadrilatera(s, 10, 10, 60, 50, X, none, 0, 0, 0, 0, 1, 1, 0, 1, kBlack, 0, 0, -1, 0, 0);
  auto top = Lines(s).at(0);
  EXPECT_EQ(top.first.x, 15);
  EXPECT_EQ(top.second.x, 60);
  s.ClearCalls();
  Disegno::DisegnaLuceQuadrilatera(s, 10, 10, 60, 50, X, none, 0, 0, 0, 0, 1, 1, 0, 1, kBlack, 0, 0, 0, 0, 0);
  top = Lines(s).at(0);
  EXPECT_EQ(top.first.x, 10);
  EXPECT_EQ(top.second.x, 55);

  // Bridge of 4: the gap runs from xm - 2 to xm + 2 about the middle (35).
  s.ClearCalls();
  s.Cls();
  Disegno::DisegnaLuceQuadrilatera(s, 10, 10, 60, 50, none, none, 0, 0, 0, 0, 1, 1, 4, 1, kBlack, 0, 0, 0, 0, -1);
  int gapSides = 0;
  for (const auto& [p, q] : Lines(s)) {
    if (p.x == q.x && (p.x == 33 || p.x == 37)) {
      ++gapSides;
      EXPECT_EQ(std::min(p.y, q.y), 10);
      EXPECT_EQ(std::max(p.y, q.y), 50);
    }
    EXPECT_FALSE(p.x > 33 && p.x < 37) << p.x;
  }
  EXPECT_EQ(gapSides, 2);
  EXPECT_EQ(s.PixelAt(35, 10), kWhite);
  EXPECT_EQ(s.PixelAt(33, 30), kBlack);
  EXPECT_EQ(s.PixelAt(37, 30), kBlack);
}

namespace {
DatiLuce Contorno(int ultimo, float passo) {
  DatiLuce l;
  l.UltimoPunto = static_cast<int16_t>(ultimo);
  l.PassoPunti = passo;
  for (int i = 0; i <= ultimo; ++i) l.PuntiContorno[size_t(i)] = {float(i), float(-i % 3)};
  return l;
}
} // namespace

TEST(DrawingOutlines, FreeOutlineJoinsEveryStepAndCloses) {
  struct Case {
    int ultimo;
    float passo;
    std::vector<int> joined; // points the joined lines end at, then the closing line 0 -> last
  } cases[] = {
      {6, 1, {1, 2, 3, 4, 5, 6}},
      {20, 5, {5, 10, 15, 20}},
      {22, 5, {5, 10, 15, 20, 22}}, // the last point is joined although the step misses it
      {0, 5, {}},
  };
  for (const auto& c : cases) {
    RecordingSurface s(100, 100);
    const DatiLuce l = Contorno(c.ultimo, c.passo);
    Disegno::DisegnaContornoLuce(s, l, 50, 50, 2, 3, kBlack);
    const auto pset = s.CallsOf("PSet");
    ASSERT_EQ(pset.size(), 1u);
    EXPECT_EQ(pset[0].args, (std::vector<double>{50, 50}));
    const auto lines = Lines(s);
    ASSERT_EQ(lines.size(), c.joined.size() + 1) << c.ultimo;
    for (size_t k = 0; k < c.joined.size(); ++k) {
      const auto& pt = l.PuntiContorno[size_t(c.joined[k])];
      EXPECT_FLOAT_EQ(lines[k].second.x, 50 + pt.X * 2);
      EXPECT_FLOAT_EQ(lines[k].second.y, 50 - pt.Y * 3);
      if (k > 0) {
        EXPECT_EQ(lines[k].first.x, lines[k - 1].second.x); // from the current position
      }
    }
    const auto& close = lines.back();
    const auto& last = l.PuntiContorno[size_t(c.ultimo)];
    EXPECT_EQ(close.first.x, 50);
    EXPECT_EQ(close.first.y, 50);
    EXPECT_FLOAT_EQ(close.second.x, 50 + last.X * 2);
  }
}

TEST(DrawingOutlines, FreeOutlineWithStepMissingLastPointIsClosed) {
  // A square of 23 points whose step 5 ends at point 20: the fill must not leak.
  DatiLuce l;
  l.UltimoPunto = 22;
  l.PassoPunti = 5;
  const float sq[][2] = {{-20, 20}, {20, 20}, {20, -20}, {-20, -20}};
  for (int i = 0; i <= 22; ++i) {
    const float t = i / 22.0f * 4;
    const int k = std::min(3, int(t));
    const float f = t - k;
    const auto& a = sq[k];
    const auto& b = sq[(k + 1) % 4];
    l.PuntiContorno[size_t(i)] = {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f};
  }
  ImageSurface s(100, 100);
  s.Cls();
  Disegno::DisegnaContornoLuce(s, l, 50, 50, 1, 1, kBlack);
  s.FloodFill(50, 50, kRed, kBlack);
  EXPECT_EQ(s.PixelAt(50, 50), kRed);
  EXPECT_EQ(s.PixelAt(2, 2), kWhite);
}

TEST(DrawingOutlines, SmoothingMovingAverage) {
  struct Case {
    std::vector<float> in, out;
  } cases[] = {
      {{0, 0, 0, 3, 0, 0}, {0, 0, 1, 1, 1, 0}},
      {{3, 6, 9}, {3, 6, 9}},             // last index below 3: unchanged
      {{9, 0, 3, 6, 0}, {9, 0, 3, 3, 0}}, // 0, 1 and last stay; averages of unsmoothed values
  };
  for (const auto& c : cases) {
    std::array<PuntoLuce, NumeroPuntiContorno> src{}, dst{};
    for (size_t i = 0; i < c.in.size(); ++i) src[i] = {c.in[i], 2 * c.in[i]};
    Disegno::LisciaContorno(src, dst, 1, 2, static_cast<int16_t>(c.in.size() - 1));
    for (size_t i = 0; i < c.in.size(); ++i) {
      EXPECT_FLOAT_EQ(dst[i].X, c.out[i]) << i;
      EXPECT_FLOAT_EQ(dst[i].Y, 2 * c.out[i]) << i;
    }
    EXPECT_FLOAT_EQ(src[2].X, c.in[2]); // source untouched
  }
}

TEST(DrawingPrimitives, PauseWaitsWhileYielding) {
  auto previous = Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
  bool fired = false;
  QTimer::singleShot(50, [&] { fired = true; });
  QElapsedTimer t;
  t.start();
  Calcoli::Pausa(0.3f);
  const qint64 ms = t.elapsed();
  Platform::SetYieldHandler(previous);
  EXPECT_GE(ms, 300);
  EXPECT_LT(ms, 1500);
  EXPECT_TRUE(fired);
  // No pause at all: not one turn of the event loop.
  int turni = 0;
  previous = Platform::SetYieldHandler([&turni] { ++turni; });
  Calcoli::Pausa(0);
  Calcoli::Pausa(-2);
  Platform::SetYieldHandler(previous);
  EXPECT_EQ(turni, 0);
}
