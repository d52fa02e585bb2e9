#pragma once
// Window helpers that act on widgets: placing a form over its owner and the highlight
// frame of the large icon buttons.
#include <QColor>
#include <cstdint>

class QFrame;
class QWidget;

namespace Generale {

// Centres form over owner, keeps it inside the screen (see PosizioneCentrata); its size
// is not changed.
void CentraForm(QWidget* owner, QWidget* form);
// Sets top, left, height and width of a control (pixels), in that order.
void PosizionaControllo(QWidget* controllo, float top, float left, double height, float width);
// The same on a form.
void PosizionaForm(QWidget* form, float top, float left, double height, float width);
// Puts the highlight frame around a control, a few pixels outside it on every side.
void MostraBordoIcona(QWidget* controllo, int16_t tag, QFrame* bordo, const QColor& colore);

} // namespace Generale
