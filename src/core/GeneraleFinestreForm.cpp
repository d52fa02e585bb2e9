/*
 * Applies the placement arithmetic to Qt widgets, converting QRect with Da for PosizioneCentrata,
 * and sets rounded geometry or a styled frame on controls.
 */
#include "core/GeneraleFinestreForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/GeneraleFinestre.h"
#include "platform/Rounding.h"

namespace Generale {
namespace {
Rettangolo Da(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
} // namespace

void CentraForm(QWidget* owner, QWidget* form) {
  if (!form) return;
  // The screen comes from the owner, else the form, else the primary one; with none, an 800x600
  // area at the origin is used.
  QScreen* screen = owner ? owner->screen() : form->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect schermo = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  // Without an owner the form centres on the available screen area.
  const QRect o = owner ? owner->frameGeometry() : schermo;
  const QSize s = form->frameGeometry().size();
  const Rettangolo r = PosizioneCentrata(Da(o), s.width(), s.height(), Da(schermo));
  form->move(r.left, r.top);
}

void PosizionaControllo(QWidget* controllo, float top, float left, double height, float width) {
  if (!controllo) return;
  // setGeometry takes x, y, width, height, so left and top are passed swapped against this
  // function's own parameter order.
  controllo->setGeometry(Platform::NInt(left), Platform::NInt(top), Platform::NInt(width), Platform::NInt(height));
}

void PosizionaForm(QWidget* form, float top, float left, double height, float width) {
  PosizionaControllo(form, top, left, height, width);
}

void MostraBordoIcona(QWidget* controllo, int16_t tag, QFrame* bordo, const QColor& colore) {
  if (!controllo || !bordo) return;
  constexpr int fuori = 5; // outside the button, so the 3-pixel border shows whole
  bordo->hide();
  bordo->setGeometry(controllo->geometry().adjusted(-fuori, -fuori, fuori, fuori));
  bordo->setStyleSheet(QStringLiteral("QFrame { border: 3px solid %1; background: transparent; }").arg(colore.name()));
  bordo->setProperty("tag", static_cast<int>(tag));
  bordo->show();
  // Lowered so the control stays drawn above its own frame.
  bordo->lower();
}

} // namespace Generale
