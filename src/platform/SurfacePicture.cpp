/*
 * A fixed-size widget showing a 96-dpi ImageSurface. Refresh schedules a repaint, and paintEvent
 * copies the image over the whole opaque widget.
 */
#include "platform/SurfacePicture.h"

#include <QPainter>

namespace Platform {

PictureBox::PictureBox(int width, int height, QWidget* parent) : QWidget(parent), surface_(width, height, 96.0) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::Refresh() { update(); }

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_.Image());
}

} // namespace Platform
