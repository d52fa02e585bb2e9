// Fills answered from a picture's runs must be the pixel flood fill's, pixel for pixel,
// with a line laid over the picture and moved between questions as the area measurement
// moves it.
#include <QPoint>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

#include "DrawingTestSupport.h"
#include "platform/SpanFill.h"
#include "platform/SurfaceImage.h"

using namespace Platform;
using namespace DrawingTest;

namespace {

// A picture (pixel scale) with what a pixel fill finds hard: a ring with a hole, a
// concave hook whose pocket opens only round a wall, one-pixel diagonals a 4-connected
// fill must not slip through, a patch already in the fill colour, and a colour one step
// from the border colour.
ImageSurface Picture() {
  ImageSurface s(120, 90);
  s.Cls();
  s.Circle(30, 30, 22, kBlack);
  s.Circle(30, 30, 9, kBlack);
  const QPoint hook[] = {{60, 5},  {115, 5}, {115, 60}, {70, 60},  {70, 20},  {100, 20}, {100, 45}, {85, 45},
                         {85, 32}, {78, 32}, {78, 52},  {108, 52}, {108, 12}, {60, 12},  {60, 5}};
  s.PSet(hook[0].x(), hook[0].y(), kBlack);
  for (const QPoint& p : hook) s.LineTo(p.x(), p.y(), kBlack);
  s.Line(5, 60, 40, 85, kBlack);
  s.LineTo(55, 62, kBlack);
  s.LineTo(5, 60, kBlack);
  s.Line(88, 24, 95, 28, kRed, LineBox::Filled);
  s.Line(20, 70, 30, 72, 0x000001, LineBox::Filled);
  return s;
}

struct Case {
  const char* what;
  double x1, y1, x2, y2; // the line laid over the picture
  std::vector<QPoint> seeds;
};

} // namespace

TEST(SpanFill, FillsExactlyWhatThePixelFillFills) {
  const ImageSurface base = Picture();
  const Case cases[] = {
      {"ring, its hole and the hook's pocket", -10, -10, -5, -5, {{30, 30}, {12, 30}, {90, 40}}},
      {"a diagonal cuts the ring and the hook", 0, 0, 119, 89, {{12, 30}, {45, 30}, {90, 40}, {66, 55}}},
      {"a steep line closes the hook's mouth", 103, 0, 104, 89, {{90, 40}, {112, 30}}},
      {"line off the picture, seeds outside and on the border", 50, -20, 130, -3, {{-1, 5}, {8, 30}, {120, 5}}},
      {"seed on the line fills nothing, then the pocket", 0, 40, 119, 40, {{10, 40}, {90, 36}}},
      {"the red patch and the near-black strip", 0, 70, 119, 65, {{91, 26}, {25, 71}, {80, 80}}},
      {"the same part twice", 30, 0, 30, 89, {{12, 30}, {12, 40}, {40, 10}}},
  };
  // One run reader for every case: each new line must undo the last one and its fills.
  SpanFill runs(base.Image(), kBlack, kRed);
  int filled = 0;
  for (const Case& c : cases) {
    ImageSurface expected = base;
    expected.Line(c.x1, c.y1, c.x2, c.y2, kBlack);
    runs.SetOverlay(base.LinePixels(c.x1, c.y1, c.x2, c.y2));
    for (const QPoint& q : c.seeds) {
      expected.FloodFill(q.x(), q.y(), kRed, kBlack);
      runs.Fill(q.x(), q.y());
    }
    int differ = 0;
    for (int y = -1; y <= base.DeviceHeight(); ++y)
      for (int x = -1; x <= base.DeviceWidth(); ++x)
        if (runs.PixelAt(x, y) != expected.PixelAt(x, y)) ++differ;
    EXPECT_EQ(differ, 0) << c.what;
    filled += CountColour(expected, kRed);
  }
  EXPECT_GT(filled, 7 * 500); // the cases fill real areas, not a few pixels
}

TEST(SpanFill, LinePixelsAreThePixelsTheLineSets) {
  struct Pen {
    int width;
    int16_t style;
  };
  const Pen pens[] = {{1, vbSolid}, {1, vbInsideSolid}, {3, vbSolid}, {1, vbDash}, {1, vbInvisible}};
  const double lines[][4] = {{3, 4, 90, 31},   {10, 70, 14, 2},     {-40, 10, 150, 60},
                             {50, 50, 50, 50}, {-30, -30, -5, -40}, {0, 89.5, 119.5, 0}};
  for (const Pen& pen : pens)
    for (const auto& l : lines) {
      ImageSurface s(120, 90);
      s.Cls();
      s.SetDrawWidth(pen.width);
      s.SetDrawStyle(pen.style);
      s.Line(l[0], l[1], l[2], l[3], kBlack);
      std::set<std::pair<int, int>> drawn, listed;
      for (int y = 0; y < s.DeviceHeight(); ++y)
        for (int x = 0; x < s.DeviceWidth(); ++x)
          if (s.PixelAt(x, y) == kBlack) drawn.emplace(x, y);
      for (const QPoint& p : s.LinePixels(l[0], l[1], l[2], l[3])) listed.emplace(p.x(), p.y());
      EXPECT_EQ(listed, drawn) << pen.width << " " << pen.style << " line " << l[0] << "," << l[1];
    }
}
