/*
 * Puts the surface's device calls onto an RGB32 image with no antialiasing, so every pixel reads
 * back exactly as drawn. Lines are clipped to the image plus a margin; a one-pixel solid pen is
 * set pixel by pixel with Bresenham, and any other pen is drawn by QPainter. LinePixels reports
 * what a line would set without drawing it. FloodFillImage is the scan-line fill behind
 * DevFloodFill and FloodFillRuns.
 */
#include "platform/SurfaceImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Rounding.h"

namespace Platform {

uint32_t ToQRgb(int32_t colour) { return qRgb(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)); }
int32_t FromQRgb(uint32_t rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Each (p, q) pair is one edge: p is how the segment moves against it and q is the start's
// distance inside it. A segment that is parallel to an edge (p zero) and outside it (q negative)
// is rejected. Otherwise t0 rises on entering edges and t1 falls on leaving ones. Example: a at x
// -10 and b at x 10 against left 0 give p -20, q -10, t 0.5, so a moves to x 0.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return false;
  // Liang-Barsky
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
  }
  // The start is kept because b's new position is also measured from the unclipped a.
  const QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

ImageSurface::ImageSurface(int width, int height, double dpi) : dpi_(dpi > 0 ? dpi : 96.0) { Resize(width, height); }

void ImageSurface::Resize(int width, int height) {
  image_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  // The image stores its resolution per metre: 96 / 0.0254 is about 3779.5, which rounds to 3780.
  const int dpm = static_cast<int>(std::lround(dpi_ / 0.0254));
  image_.setDotsPerMeterX(dpm);
  image_.setDotsPerMeterY(dpm);
  image_.fill(ToQRgb(BackColor));
  ResetScale();
}

int32_t ImageSurface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
  return FromQRgb(image_.pixel(x, y));
}

void ImageSurface::SetPixel(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
}

void ImageSurface::DevClear(int32_t colour) { image_.fill(ToQRgb(colour)); }

// The ends are rounded to whole pixels, as Bresenham rounds them, and drawn with the surface's
// width and PenStyleOf style, with round caps and no antialiasing.
void ImageSurface::PainterLine(QImage& target, QPointF a, QPointF b, int32_t colour) const {
  QPainter p(&target);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor::fromRgb(ToQRgb(colour)));
  pen.setWidth(DrawWidth());
  pen.setCapStyle(Qt::RoundCap);
  pen.setStyle(PenStyleOf(DrawWidth(), DrawStyle()));
  p.setPen(pen);
  p.drawLine(QPoint(NInt(a.x()), NInt(a.y())), QPoint(NInt(b.x()), NInt(b.y())));
}

namespace {

// Bresenham, both ends included: 8-connected, so a 4-connected fill never leaks through.
template <class F> void Bresenham(QPointF a, QPointF b, F&& pixel) {
  int x0 = NInt(a.x()), y0 = NInt(a.y());
  const int x1 = NInt(b.x()), y1 = NInt(b.y());
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // err tracks dx + dy with dy negative. Tracing (0,0) to (2,1): dx 2, dy -1, err 1. Then e2 2
  // steps both ways to (1,1), and e2 4 steps x only to (2,1), so three pixels are set.
  int err = dx + dy;
  for (;;) {
    pixel(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

} // namespace

// The clip rectangle is the image grown by the pen width plus two pixels on every side. A wide pen
// centred just outside still paints its edge inside, and far ends come near before rounding.
bool ImageSurface::ClipLine(QPointF& a, QPointF& b) const {
  if (DrawStyle() == vbInvisible) return false;
  const double margin = DrawWidth() + 2.0;
  return ClipSegment(a, b, QRectF(-margin, -margin, image_.width() + 2 * margin, image_.height() + 2 * margin));
}

bool ImageSurface::ThinSolidPen() const {
  return DrawWidth() == 1 && (DrawStyle() == vbSolid || DrawStyle() == vbInsideSolid);
}

void ImageSurface::DevLine(QPointF a, QPointF b, int32_t colour) {
  if (!ClipLine(a, b)) return;
  if (!ThinSolidPen()) {
    PainterLine(image_, a, b, colour);
    return;
  }
  const uint32_t rgb = ToQRgb(colour);
  Bresenham(a, b, [&](int x, int y) { SetPixel(x, y, rgb); });
}

// This converts from scale units itself, then clips and chooses the pen path exactly as DevLine
// does, so its pixels agree with Line. The bounds test drops steps into the clip margin.
std::vector<QPoint> ImageSurface::LinePixels(double x1, double y1, double x2, double y2) const {
  std::vector<QPoint> pixels;
  QPointF a(ToDeviceX(x1), ToDeviceY(y1)), b(ToDeviceX(x2), ToDeviceY(y2));
  if (!ClipLine(a, b)) return pixels;
  const int w = image_.width(), h = image_.height();
  if (ThinSolidPen()) {
    Bresenham(a, b, [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < w && y < h) pixels.emplace_back(x, y);
    });
    return pixels;
  }
  // A wide or dashed pen is the painter's: its pixels are read back from a blank copy.
  QImage scratch(image_.size(), QImage::Format_RGB32);
  // The line is drawn in colour 0 on white, and every pixel whose low 24 bits are not white counts
  // as set; alpha is masked off before the comparison.
  scratch.fill(Qt::white);
  PainterLine(scratch, a, b, 0);
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu) pixels.emplace_back(x, y);
  }
  return pixels;
}

void ImageSurface::DevPolyline(const QPolygonF& pts, int32_t colour) {
  for (qsizetype i = 1; i < pts.size(); ++i) DevLine(pts[i - 1], pts[i], colour);
}

void ImageSurface::DevFillRect(QRectF r, int32_t colour) {
  if (!std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top()) || !std::isfinite(r.bottom()))
    return;
  // Edges are rounded, clamped to one pixel past the image, then cut to it, with right and bottom
  // inclusive. A rectangle wholly outside leaves x0 > x1 or y0 > y1, so nothing is set.
  const int x0 = std::max(0, static_cast<int>(std::clamp<double>(NInt(r.left()), -1, image_.width())));
  const int x1 =
      std::min(image_.width() - 1, static_cast<int>(std::clamp<double>(NInt(r.right()), -1, image_.width())));
  const int y0 = std::max(0, static_cast<int>(std::clamp<double>(NInt(r.top()), -1, image_.height())));
  const int y1 =
      std::min(image_.height() - 1, static_cast<int>(std::clamp<double>(NInt(r.bottom()), -1, image_.height())));
  const uint32_t rgb = ToQRgb(colour);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) SetPixel(x, y, rgb);
}

void ImageSurface::DevPoint(QPointF p, int32_t colour) {
  if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
  if (DrawWidth() <= 1) {
    SetPixel(NInt(p.x()), NInt(p.y()), ToQRgb(colour));
    return;
  }
  // A round dot as wide as the pen.
  const double r = DrawWidth() / 2.0;
  const int cx = NInt(p.x()), cy = NInt(p.y());
  // Every pixel within half the pen width of the rounded centre is set. For width 3, r is 1.5, so
  // only the 3x3 square is set, because (2,0) gives 4 > 2.25.
  const int n = static_cast<int>(std::ceil(r));
  const uint32_t rgb = ToQRgb(colour);
  for (int y = -n; y <= n; ++y)
    for (int x = -n; x <= n; ++x)
      if (x * x + y * y <= r * r) SetPixel(cx + x, cy + y, rgb);
}

void ImageSurface::DevText(QPointF topLeft, const QString& text) {
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QFont f = CurrentFont();
  p.setFont(f);
  p.setPen(QColor::fromRgb(ToQRgb(ForeColor)));
  // The metrics use the image as their device, so the dots per metre set in Resize decide the
  // font's pixel size. drawText places text by its baseline, hence the ascent.
  const QFontMetricsF fm(f, &image_);
  p.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), text);
}

QSizeF ImageSurface::DevTextSize(const QString& text) const {
  const QFontMetricsF fm(CurrentFont(), &image_);
  return QSizeF(fm.horizontalAdvance(text), fm.height());
}

void ImageSurface::DevFloodFill(int x, int y, int32_t fill, int32_t border) { FloodFillRuns(x, y, fill, border); }

void ImageSurface::DevImage(const QImage& image, const QRectF& device) {
  QPainter p(&image_);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(device, image);
}

std::vector<QRect> ImageSurface::FloodFillRuns(int x, int y, int32_t fill, int32_t border) {
  return FloodFillImage(image_, x, y, ToQRgb(fill), ToQRgb(border));
}

std::vector<QRect> FloodFillImage(QImage& image, int x, int y, uint32_t fill, uint32_t border) {
  std::vector<QRect> runs;
  const int w = image.width(), h = image.height();
  // Alpha is forced to 0xFF in both colours and in every pixel compared, so the border matches on
  // RGB alone.
  border |= 0xFF000000u;
  fill |= 0xFF000000u;
  if (x < 0 || y < 0 || x >= w || y >= h) return runs;
  // One detach and one pointer for the whole fill: scanLine() checks for a detach at
  // every call, which cost half the time of measuring a free outline.
  uchar* const bits = image.bits();
  const qsizetype riga = image.bytesPerLine();
  auto px = [&](int xx, int yy) -> QRgb& { return reinterpret_cast<QRgb*>(bits + yy * riga)[xx]; };
  if (x < 0 || y < 0 || x >= w || y >= h || (px(x, y) | 0xFF000000u) == border) return runs;
  // Visited marks keep a fill colour already present from stopping or looping the fill.
  std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
  auto open = [&](int xx, int yy) {
    return !seen[static_cast<size_t>(yy) * w + xx] && (px(xx, yy) | 0xFF000000u) != border;
  };
  std::vector<QPoint> stack{QPoint(x, y)};
  while (!stack.empty()) {
    const QPoint s = stack.back();
    stack.pop_back();
    // A queued point may have been filled by another run before it is popped, so it is tested
    // again.
    if (!open(s.x(), s.y())) continue;
    int l = s.x(), r = s.x();
    while (l > 0 && open(l - 1, s.y())) --l;
    while (r < w - 1 && open(r + 1, s.y())) ++r;
    for (int i = l; i <= r; ++i) {
      seen[static_cast<size_t>(s.y()) * w + i] = 1;
      px(i, s.y()) = fill;
    }
    runs.emplace_back(l, s.y(), r - l + 1, 1);
    // Only the first pixel of each open stretch above and below the run is pushed, and the
    // widening of that point's own run reaches the rest. For example, a row open at 2..4 and at 7
    // pushes 2 and 7.
    for (int ny : {s.y() - 1, s.y() + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        if (open(i, ny)) {
          if (!inRun) stack.emplace_back(i, ny);
          inRun = true;
        } else {
          inRun = false;
        }
      }
    }
  }
  return runs;
}

} // namespace Platform
