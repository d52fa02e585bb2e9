/*
 * Wraps the platform style to draw keyboard focus as a solid frame in the WindowText colour, only
 * after the keyboard has moved the focus. A one-pixel frame replaces the focus rectangle, and a
 * two-pixel frame is drawn over a focused scroll bar or slider.
 */
#include "platform/StileProgramma.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace Platform {
namespace {

class StileProgramma : public QProxyStyle {
public:
  void drawPrimitive(PrimitiveElement pe, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    if (pe == PE_FrameFocusRect && o && (o->state & State_KeyboardFocusChange)) {
      Cornice(*o, *p, 1);
      return;
    }
    QProxyStyle::drawPrimitive(pe, o, p, w);
  }

  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* o, QPainter* p,
                          const QWidget* w) const override {
    QProxyStyle::drawComplexControl(cc, o, p, w);
    if ((cc == CC_ScrollBar || cc == CC_Slider) && o && (o->state & State_HasFocus) &&
        (o->state & State_KeyboardFocusChange))
      Cornice(*o, *p, 2);
  }

private:
  // A plain frame of the given width just inside the option's rectangle, in the colour of
  // the control's text.
  static void Cornice(const QStyleOption& o, QPainter& p, int spessore) {
    // A rectangle too small to hold both strips (width 4 at thickness 2) gets nothing drawn.
    if (o.rect.width() <= 2 * spessore || o.rect.height() <= 2 * spessore) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(o.palette.color(QPalette::WindowText));
    const QRect r = o.rect;
    p.drawRect(r.left(), r.top(), r.width(), spessore);
    // bottom() is top + height - 1, so for top 0, height 10 and thickness 2 the strip covers rows
    // 8 and 9. The side strips fit between the top and bottom strips.
    p.drawRect(r.left(), r.bottom() - spessore + 1, r.width(), spessore);
    p.drawRect(r.left(), r.top() + spessore, spessore, r.height() - 2 * spessore);
    p.drawRect(r.right() - spessore + 1, r.top() + spessore, spessore, r.height() - 2 * spessore);
    p.restore();
  }
};

} // namespace

void InstallaStileProgramma() { QApplication::setStyle(new StileProgramma); }

} // namespace Platform
