#pragma once
// Picture box: a fixed-size widget that shows an image surface. Drawing goes to the
// surface; the widget repaints from it, so a repaint never redraws anything itself.
#include <QWidget>

#include "platform/SurfaceImage.h"

namespace Platform {

class PictureBox : public QWidget {
  Q_OBJECT
public:
  PictureBox(int width, int height, QWidget* parent = nullptr);
  ImageSurface& Surface() { return surface_; }
  const ImageSurface& Surface() const { return surface_; }
  // Shows what has been drawn so far.
  void Refresh();

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  ImageSurface surface_;
};

} // namespace Platform
