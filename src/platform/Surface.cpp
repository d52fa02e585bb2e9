/*
 * Maps a user coordinate system onto a device's pixels and draws in it. left_, top_, width_ and
 * height_ set the units, every conversion scales by device size over extent, and each drawing call
 * converts its points for the Dev methods. Drawing calls leave CurrentX and CurrentY where they
 * ended, and LineTo and Print continue from there.
 */
#include "platform/Surface.h"

#include <QFont>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

namespace Platform {

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
}

// At 96 dpi a twip is 96/1440 ≈ 0.067 pixels; any other mode counts as pixels.
double Surface::PixelsPerUnitOfMode(int16_t mode, bool horizontal) const {
  const double dpi = horizontal ? DpiX() : DpiY();
  switch (mode) {
  case vbTwips:
    return dpi / 1440.0;
  case vbPoints:
    return dpi / 72.0;
  case vbInches:
    return dpi;
  case vbMillimeters:
    return dpi / 25.4;
  case vbCentimeters:
    return dpi / 2.54;
  default:
    return 1.0; // pixels
  }
}

// Recomputes the present mode's extent from the device's present size; a user scale falls back to
// pixels.
void Surface::ResetScale() { SetScaleMode(scaleMode_ == vbUser ? int16_t(vbPixels) : scaleMode_); }

void Surface::SetScaleMode(int16_t mode) {
  if (mode == vbUser) {
    scaleMode_ = vbUser;
    return;
  }
  if (mode != vbTwips && mode != vbPoints && mode != vbPixels && mode != vbInches && mode != vbMillimeters &&
      mode != vbCentimeters)
    mode = vbPixels;
  scaleMode_ = mode;
  left_ = 0;
  top_ = 0;
  // An 800-pixel device at 96 dpi in inches is 800/96 ≈ 8.33 units wide, starting at 0.
  width_ = DeviceWidth() / PixelsPerUnitOfMode(mode, true);
  height_ = DeviceHeight() / PixelsPerUnitOfMode(mode, false);
}

void Surface::SetScaleLeft(double v) {
  scaleMode_ = vbUser;
  left_ = v;
}
void Surface::SetScaleTop(double v) {
  scaleMode_ = vbUser;
  top_ = v;
}
// A zero extent would make every conversion divide by zero: such a setting is ignored.
void Surface::SetScaleWidth(double v) {
  scaleMode_ = vbUser;
  if (v != 0) width_ = v;
}
void Surface::SetScaleHeight(double v) {
  scaleMode_ = vbUser;
  if (v != 0) height_ = v;
}

// Equal coordinates keep the former extent. A y2 below y1 gives a negative height, which turns the
// vertical axis upside down.
void Surface::Scale(double x1, double y1, double x2, double y2) {
  scaleMode_ = vbUser;
  left_ = x1;
  top_ = y1;
  if (x2 != x1) width_ = x2 - x1;
  if (y2 != y1) height_ = y2 - y1;
}

// fx and fy are pixels per unit: 400 pixels at fx 2 gives width 200, and centred puts left at -100
// so that 0 is mid-device.
void Surface::ScaleFactors(double fx, double fy, bool centred) {
  if (fx == 0 || fy == 0) return;
  scaleMode_ = vbUser;
  width_ = DeviceWidth() / fx;
  height_ = DeviceHeight() / fy;
  left_ = centred ? -width_ / 2 : 0;
  top_ = centred ? -height_ / 2 : 0;
}

// This is negative when the extent is negative, so the text measures below take its magnitude.
double Surface::PixelsPerUnitX() const { return DeviceWidth() / width_; }
double Surface::PixelsPerUnitY() const { return DeviceHeight() / height_; }
double Surface::ToDeviceX(double x) const { return (x - left_) * PixelsPerUnitX(); }
double Surface::ToDeviceY(double y) const { return (y - top_) * PixelsPerUnitY(); }
double Surface::FromDeviceX(double px) const { return left_ + px / PixelsPerUnitX(); }
double Surface::FromDeviceY(double py) const { return top_ + py / PixelsPerUnitY(); }

void Surface::SetDrawWidth(double w) {
  // Rounded with NInt and held to 1..32767, so a zero or negative width draws one pixel wide.
  const int32_t n = NInt(w);
  drawWidth_ = static_cast<int16_t>(std::clamp<int32_t>(n, 1, 32767));
}

void Surface::Cls() {
  DevClear(BackColor);
  CurrentX = left_;
  CurrentY = top_;
}

void Surface::Line(double x1, double y1, double x2, double y2, int32_t colour, LineBox box) {
  const QPointF a(ToDeviceX(x1), ToDeviceY(y1));
  const QPointF b(ToDeviceX(x2), ToDeviceY(y2));
  switch (box) {
  case LineBox::None:
    DevLine(a, b, colour);
    break;
  case LineBox::Box:
    DevLine(a, QPointF(b.x(), a.y()), colour);
    DevLine(QPointF(b.x(), a.y()), b, colour);
    DevLine(b, QPointF(a.x(), b.y()), colour);
    DevLine(QPointF(a.x(), b.y()), a, colour);
    break;
  case LineBox::Filled:
    DevFillRect(QRectF(a, b).normalized(), colour);
    break;
  }
  CurrentX = x2;
  CurrentY = y2;
}

void Surface::LineTo(double x2, double y2, int32_t colour, LineBox box) {
  Line(CurrentX, CurrentY, x2, y2, colour, box);
}

void Surface::PSet(double x, double y, int32_t colour) {
  DevPoint(QPointF(ToDeviceX(x), ToDeviceY(y)), colour);
  CurrentX = x;
  CurrentY = y;
}

int32_t Surface::Point(double x, double y) const {
  const double dx = ToDeviceX(x), dy = ToDeviceY(y);
  // A non-finite device coordinate reads as -1 instead of reaching NInt.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return -1;
  return DevPixel(NInt(dx), NInt(dy));
}

Surface::ArcShape Surface::ArcGeometry(double x, double y, double radius, double start, double end, double aspect,
                                       bool full) const {
  ArcShape s;
  s.centre = QPointF(ToDeviceX(x), ToDeviceY(y));
  const double base = std::abs(radius * PixelsPerUnitX());
  // A zero, negative, NaN or infinite aspect counts as 1.
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1.0;
  // The aspect squeezes the other axis: base 100 at aspect 0.5 gives rx 100 and ry 50; at aspect 2
  // it gives rx 50 and ry 100.
  const double rx = aspect <= 1.0 ? base : base / aspect;
  const double ry = aspect <= 1.0 ? base * aspect : base;
  double a0 = std::abs(start), a1 = std::abs(end);
  // A negative angle asks for a radius line from the centre to that end; its magnitude is the
  // angle.
  s.radiusAtStart = !full && start < 0;
  s.radiusAtEnd = !full && end < 0;
  if (full || a0 == a1) {
    a0 = 0;
    a1 = kTwoPi;
  } else if (a1 < a0) {
    a1 += kTwoPi;
  }
  const double span = a1 - a0;
  // About one point per two pixels of arc: a full circle of radius 100 takes ceil(628.3/2) = 315
  // segments, always between 8 and 4096.
  const int n = std::clamp(static_cast<int>(std::ceil(span * std::max(rx, ry) / 2.0)), 8, 4096);
  s.arc.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + span * i / n;
    // Device y grows downward, so the sine is subtracted and angles run counterclockwise on
    // screen.
    s.arc << QPointF(s.centre.x() + rx * std::cos(a), s.centre.y() - ry * std::sin(a));
  }
  // A zero radius leaves a single point, which DrawArcShape draws as a dot.
  if (rx == 0 && ry == 0) s.arc = QPolygonF{s.centre};
  return s;
}

void Surface::DrawArcShape(const ArcShape& s, int32_t colour) {
  if (s.arc.size() == 1) {
    DevPoint(s.centre, colour);
    return;
  }
  DevPolyline(s.arc, colour);
  if (s.radiusAtStart) DevLine(s.centre, s.arc.front(), colour);
  if (s.radiusAtEnd) DevLine(s.centre, s.arc.back(), colour);
}

void Surface::Circle(double x, double y, double radius, int32_t colour, double aspect) {
  DrawArcShape(ArcGeometry(x, y, radius, 0, 0, aspect, true), colour);
  CurrentX = x;
  CurrentY = y;
}

void Surface::Arc(double x, double y, double radius, int32_t colour, double start, double end, double aspect) {
  DrawArcShape(ArcGeometry(x, y, radius, start, end, aspect, false), colour);
  CurrentX = x;
  CurrentY = y;
}

Qt::PenStyle Surface::PenStyleOf(int16_t drawWidth, int16_t drawStyle) {
  if (drawStyle == vbInvisible) return Qt::NoPen;
  // Dashed and dotted styles apply only to width 1; wider pens draw solid.
  if (drawWidth != 1) return Qt::SolidLine;
  switch (drawStyle) {
  case vbDash:
    return Qt::DashLine;
  case vbDot:
    return Qt::DotLine;
  case vbDashDot:
    return Qt::DashDotLine;
  case vbDashDotDot:
    return Qt::DashDotDotLine;
  default:
    return Qt::SolidLine;
  }
}

// A path PathInText put into a text is drawn by its real name.
QString Surface::ToQString(const std::string& latin1) { return ShownText(latin1); }

QFont Surface::CurrentFont() const {
  QFont f(ToQString(FontName));
  f.setPointSizeF(FontSize > 0 ? FontSize : 8.25);
  f.setBold(FontBold);
  f.setItalic(FontItalic);
  f.setStrikeOut(FontStrikethru);
  f.setUnderline(FontUnderline);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

void Surface::Print(const std::string& text, bool newLine) {
  const QString t = ToQString(text);
  DevText(QPointF(ToDeviceX(CurrentX), ToDeviceY(CurrentY)), t);
  const QSizeF sz = DevTextSize(t);
  if (newLine) {
    CurrentX = left_;
    // A new line returns to the left edge and drops by the text height in units: 16 pixels at 2
    // pixels per unit adds 8.
    CurrentY += sz.height() / PixelsPerUnitY();
  } else {
    CurrentX += sz.width() / PixelsPerUnitX();
  }
}

double Surface::TextWidth(const std::string& text) const {
  return DevTextSize(ToQString(text)).width() / std::abs(PixelsPerUnitX());
}

std::string Surface::TextInWidth(const std::string& text, double width) const {
  return NelloSpazio(
      text, [this](const std::string& t) { return DevTextSize(ToQString(t)).width(); },
      width * std::abs(PixelsPerUnitX()));
}

double Surface::TextHeight(const std::string& text) const {
  return DevTextSize(ToQString(text)).height() / std::abs(PixelsPerUnitY());
}

void Surface::FloodFill(int px, int py, int32_t fill, int32_t border) { DevFloodFill(px, py, fill, border); }

void Surface::StretchImage(const QImage& image, const QRectF& device) {
  // A null image, or a rectangle without positive width and height, draws nothing.
  if (image.isNull() || !device.isValid()) return;
  DevImage(image, device);
}

void Surface::NewPage() {
  // Only the current point returns to the top-left of the scale; nothing is cleared.
  CurrentX = left_;
  CurrentY = top_;
}

} // namespace Platform
