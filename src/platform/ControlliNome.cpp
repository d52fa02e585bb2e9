#include "platform/ControlliNome.h"

#include <QPainter>
#include <algorithm>

namespace Platform {

namespace {
// The label's room for its text: its contents less its margins and indent (-1: none).
QRect Spazio(const QLabel* l) {
  const int m = l->margin();
  return l->contentsRect().adjusted(m + std::max(0, l->indent()), m, -m, -m);
}
} // namespace

QStyleOptionComboBox ElencoNome::Opzione() const {
  QStyleOptionComboBox o;
  initStyleOption(&o);
  // The style draws the label a pixel inside the edit field at either side.
  const QRect campo = style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
  o.currentText = TestoNelloSpazio(o.currentText, o.fontMetrics, campo.width() - 2);
  return o;
}

QString ElencoNome::Mostrato() const { return Opzione().currentText; }

void ElencoNome::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  p.setPen(palette().color(QPalette::Text));
  const QStyleOptionComboBox o = Opzione();
  p.drawComplexControl(QStyle::CC_ComboBox, o);
  p.drawControl(QStyle::CE_ComboBoxLabel, o);
}

QString EtichettaNome::Mostrato() const { return TestoNelloSpazio(text(), fontMetrics(), Spazio(this).width()); }

void EtichettaNome::paintEvent(QPaintEvent* e) {
  const QString mostrato = Mostrato();
  if (mostrato == text()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  drawFrame(&p); // a frame the label shows (a focus box) stays
  style()->drawItemText(&p, Spazio(this), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), mostrato, foregroundRole());
}

} // namespace Platform
