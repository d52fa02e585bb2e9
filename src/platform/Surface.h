#pragma once
// Drawing surface with picture-box semantics: a scale (pixels, twips, points, inches,
// millimetres, centimetres or a user scale), a current position, pen width and style,
// fore and back colours, a font, and the drawing operations every window uses. The
// coordinate and geometry rules live here once; implementations only put pixels on
// their device (an image, a printer page) or record the calls.
//
// Colours are 24-bit &HBBGGRR values (Platform::RGB). Angles of arcs are radians,
// counter-clockwise as seen on the device; a negative angle also draws the radius.
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <string>

class QFont;
class QImage;

namespace Platform {

enum ScaleModes : int16_t {
  vbUser = 0,
  vbTwips = 1,
  vbPoints = 2,
  vbPixels = 3,
  vbInches = 5,
  vbMillimeters = 6,
  vbCentimeters = 7,
};

enum DrawStyles : int16_t {
  vbSolid = 0,
  vbDash = 1,
  vbDot = 2,
  vbDashDot = 3,
  vbDashDotDot = 4,
  vbInvisible = 5,
  vbInsideSolid = 6,
};

// What Line draws between its two corners: a line, a box outline, or a filled box.
enum class LineBox { None, Box, Filled };

class Surface {
public:
  virtual ~Surface() = default;

  // ---- device ----
  virtual int DeviceWidth() const = 0;  // pixels
  virtual int DeviceHeight() const = 0; // pixels
  virtual double DpiX() const = 0;
  virtual double DpiY() const = 0;
  double TwipsPerPixelX() const { return 1440.0 / DpiX(); }
  double TwipsPerPixelY() const { return 1440.0 / DpiY(); }

  // ---- scale ----
  int16_t ScaleMode() const { return scaleMode_; }
  // A predefined mode resets the origin to the top-left corner; vbUser keeps the scale.
  void SetScaleMode(int16_t mode);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleWidth() const { return width_; }
  double ScaleHeight() const { return height_; }
  // Each setter switches to the user scale, as on a picture box.
  void SetScaleLeft(double v);
  void SetScaleTop(double v);
  void SetScaleWidth(double v);
  void SetScaleHeight(double v);
  // User scale with (x1, y1) at the top-left corner and (x2, y2) at the bottom-right.
  void Scale(double x1, double y1, double x2, double y2);
  // User scale of fx device pixels per unit horizontally and fy vertically (negative fy
  // makes y grow upwards); with centred the origin is the middle of the device.
  void ScaleFactors(double fx, double fy, bool centred);
  // Conversions between scale units and device pixels (fractional).
  double ToDeviceX(double x) const;
  double ToDeviceY(double y) const;
  double FromDeviceX(double px) const;
  double FromDeviceY(double py) const;
  // Device pixels per scale unit (signed).
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;

  // ---- state ----
  double CurrentX = 0;
  double CurrentY = 0;
  int16_t DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(double w); // whole pixels, at least 1
  int16_t DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(int16_t s) { drawStyle_ = s; }
  int32_t ForeColor = 0;
  int32_t BackColor = 0xFFFFFF;
  std::string FontName = "Liberation Sans";
  float FontSize = 8.25f; // points
  bool FontBold = false;
  bool FontItalic = false;
  bool FontStrikethru = false;
  bool FontUnderline = false;

  // ---- drawing (coordinates in scale units) ----
  // Clears to the back colour; the current position returns to the top-left corner.
  virtual void Cls();
  // Line (or box) from (x1, y1) to (x2, y2); the current position moves to (x2, y2).
  virtual void Line(double x1, double y1, double x2, double y2, int32_t colour, LineBox box = LineBox::None);
  // Line (or box) from the current position.
  void LineTo(double x2, double y2, int32_t colour, LineBox box = LineBox::None);
  // A point as wide as the pen; the current position moves there.
  virtual void PSet(double x, double y, int32_t colour);
  // Colour of the pixel under (x, y); -1 outside the device.
  virtual int32_t Point(double x, double y) const;
  // Full circle or ellipse. aspect = vertical / horizontal radius; below 1 the radius is
  // the horizontal one, above 1 the vertical one (both measured in horizontal units).
  virtual void Circle(double x, double y, double radius, int32_t colour, double aspect = 1.0);
  // Arc from start to end (radians, counter-clockwise); a negative angle also draws the
  // radius from the centre to that end. Equal magnitudes draw the full ellipse.
  virtual void Arc(double x, double y, double radius, int32_t colour, double start, double end, double aspect = 1.0);
  // Text at the current position in the fore colour and font. Without a new line the
  // current position moves to the end of the text, with one to the start of the next line.
  virtual void Print(const std::string& text, bool newLine = false);
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;
  // The text as it fits `width` scale units in the current font, measured in device pixels
  // as it prints: whole, or cut in its middle with an ellipsis (Platform::NelloSpazio).
  std::string TextInWidth(const std::string& text, double width) const;
  // Fills, from a seed given in device pixels, every 4-connected pixel up to pixels of
  // exactly the border colour. A seed outside the device or on the border does nothing.
  virtual void FloodFill(int px, int py, int32_t fill, int32_t border);
  // The whole image stretched onto a rectangle given in device pixels.
  virtual void StretchImage(const QImage& image, const QRectF& device);
  // Starts a new page where the device has pages (a printer); elsewhere nothing happens.
  // The current position returns to the top-left corner in either case.
  virtual void NewPage();

  // Qt pen style of a draw style; styles apply to one-pixel pens only, as on a picture box.
  static Qt::PenStyle PenStyleOf(int16_t drawWidth, int16_t drawStyle);
  // Builds the font the surface draws text with.
  QFont CurrentFont() const;
  static QString ToQString(const std::string& latin1);

protected:
  Surface() = default;
  // Sets up the scale once the device size is known.
  void ResetScale();

  // Device-level hooks, coordinates in fractional device pixels.
  virtual void DevClear(int32_t colour) = 0;
  virtual void DevLine(QPointF a, QPointF b, int32_t colour) = 0;
  virtual void DevPolyline(const QPolygonF& pts, int32_t colour) = 0;
  virtual void DevFillRect(QRectF r, int32_t colour) = 0;
  virtual void DevPoint(QPointF p, int32_t colour) = 0;
  virtual void DevText(QPointF topLeft, const QString& text) = 0;
  virtual QSizeF DevTextSize(const QString& text) const = 0;
  virtual int32_t DevPixel(int x, int y) const = 0;
  virtual void DevFloodFill(int x, int y, int32_t fill, int32_t border) = 0;
  virtual void DevImage(const QImage& image, const QRectF& device) = 0;

  // The polyline of an arc in device pixels and its radii, shared by every device.
  struct ArcShape {
    QPolygonF arc;
    bool radiusAtStart = false;
    bool radiusAtEnd = false;
    QPointF centre;
  };
  ArcShape ArcGeometry(double x, double y, double radius, double start, double end, double aspect, bool full) const;
  void DrawArcShape(const ArcShape& s, int32_t colour);

private:
  double PixelsPerUnitOfMode(int16_t mode, bool horizontal) const;
  int16_t scaleMode_ = vbPixels;
  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  int16_t drawWidth_ = 1;
  int16_t drawStyle_ = vbSolid;
};

// Keeps a surface's font (name, size, bold, italic, strikethrough, underline) and puts
// it back when it goes out of scope: a routine that writes in its own font leaves the
// caller's font as it found it.
class FontSalvato {
public:
  explicit FontSalvato(Surface& s)
      : s_(s), nome_(s.FontName), dimensione_(s.FontSize), grassetto_(s.FontBold), corsivo_(s.FontItalic),
        barrato_(s.FontStrikethru), sottolineato_(s.FontUnderline) {}
  ~FontSalvato() {
    s_.FontName = nome_;
    s_.FontSize = dimensione_;
    s_.FontBold = grassetto_;
    s_.FontItalic = corsivo_;
    s_.FontStrikethru = barrato_;
    s_.FontUnderline = sottolineato_;
  }
  FontSalvato(const FontSalvato&) = delete;
  FontSalvato& operator=(const FontSalvato&) = delete;

private:
  Surface& s_;
  std::string nome_;
  float dimensione_;
  bool grassetto_, corsivo_, barrato_, sottolineato_;
};

} // namespace Platform
