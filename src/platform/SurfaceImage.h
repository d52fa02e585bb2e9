#pragma once
// Drawing surface on an off-screen image: the surface behind every picture box and
// the raster of the area measurement. No antialiasing: every pixel holds exactly the
// colour drawn, so pixels can be read back and flood-filled up to an exact border.
#include <QImage>
#include <QRect>
#include <vector>

#include "platform/Surface.h"

namespace Platform {

class ImageSurface : public Surface {
public:
  // width x height pixels at dpi dots per inch (96: 15 twips per pixel), cleared to white.
  ImageSurface(int width, int height, double dpi = 96.0);

  int DeviceWidth() const override { return image_.width(); }
  int DeviceHeight() const override { return image_.height(); }
  double DpiX() const override { return dpi_; }
  double DpiY() const override { return dpi_; }

  // Changes the pixel size; the picture is cleared and the scale mode applied again.
  void Resize(int width, int height);
  const QImage& Image() const { return image_; }
  // Pixel colour (&HBBGGRR) in device pixels; -1 outside.
  int32_t PixelAt(int x, int y) const;
  // Flood fill in device pixels that also returns the filled runs (one row each).
  std::vector<QRect> FloodFillRuns(int x, int y, int32_t fill, int32_t border);
  // The pixels Line(x1, y1, x2, y2) would set with the present pen, those inside the
  // picture only, without drawing anything.
  std::vector<QPoint> LinePixels(double x1, double y1, double x2, double y2) const;

protected:
  void DevClear(int32_t colour) override;
  void DevLine(QPointF a, QPointF b, int32_t colour) override;
  void DevPolyline(const QPolygonF& pts, int32_t colour) override;
  void DevFillRect(QRectF r, int32_t colour) override;
  void DevPoint(QPointF p, int32_t colour) override;
  void DevText(QPointF topLeft, const QString& text) override;
  QSizeF DevTextSize(const QString& text) const override;
  int32_t DevPixel(int x, int y) const override { return PixelAt(x, y); }
  void DevFloodFill(int x, int y, int32_t fill, int32_t border) override;
  void DevImage(const QImage& image, const QRectF& device) override;

private:
  void SetPixel(int x, int y, uint32_t rgb);
  void PainterLine(QImage& target, QPointF a, QPointF b, int32_t colour) const;
  // False when a line a-b draws nothing; else a and b clipped to the picture and the pen.
  bool ClipLine(QPointF& a, QPointF& b) const;
  // The 1-pixel solid pen, drawn pixel by pixel; any other pen is the painter's.
  bool ThinSolidPen() const;
  QImage image_;
  double dpi_;
};

// Colour conversions between &HBBGGRR and QRgb.
uint32_t ToQRgb(int32_t colour);
int32_t FromQRgb(uint32_t rgb);

// 4-connected scan-line fill of every pixel reachable from (x, y) without crossing a
// pixel of exactly the border colour. Returns the filled pixels' runs as rectangles
// of one row each (empty when the seed is outside or on the border).
std::vector<QRect> FloodFillImage(QImage& image, int x, int y, uint32_t fill, uint32_t border);

// Clips the segment a-b to the rectangle r; false when nothing of it lies inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r);

} // namespace Platform
