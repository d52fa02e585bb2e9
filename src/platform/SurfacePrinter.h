#pragma once
// Drawing surface on a printer page (a real printer or a PDF file). Everything drawn
// is also drawn on a coarse shadow image of the page, so that a flood fill can find
// its closed region there; the region is then filled on the page as one path.
#include <QPainter>
#include <memory>

#include "platform/SurfaceImage.h"

class QPrinter;

namespace Platform {

class PrinterSurface : public Surface {
public:
  // The printer must be set up (page, margins, resolution, output) before this.
  explicit PrinterSurface(QPrinter& printer);
  ~PrinterSurface() override;

  int DeviceWidth() const override { return width_; }
  int DeviceHeight() const override { return height_; }
  double DpiX() const override { return dpi_; }
  double DpiY() const override { return dpi_; }

  bool IsActive() const { return painter_.isActive(); }
  void NewPage();
  // Finishes the document (also done by the destructor).
  void EndDoc();

protected:
  void DevClear(int32_t colour) override;
  void DevLine(QPointF a, QPointF b, int32_t colour) override;
  void DevPolyline(const QPolygonF& pts, int32_t colour) override;
  void DevFillRect(QRectF r, int32_t colour) override;
  void DevPoint(QPointF p, int32_t colour) override;
  void DevText(QPointF topLeft, const QString& text) override;
  QSizeF DevTextSize(const QString& text) const override;
  int32_t DevPixel(int x, int y) const override;
  void DevFloodFill(int x, int y, int32_t fill, int32_t border) override;

private:
  QPen Pen(int32_t colour) const;
  void SyncShadow();
  QPrinter& printer_;
  QPainter painter_;
  int width_ = 1, height_ = 1;
  double dpi_ = 96;
  double shadowFactor_ = 1; // shadow pixels per device pixel
  std::unique_ptr<ImageSurface> shadow_;
};

} // namespace Platform
