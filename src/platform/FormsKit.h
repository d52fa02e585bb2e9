#pragma once
// The forms kit, platform half: what every window uses to build its controls the way
// the forms runtime laid them out.
// - Geometry: positions and sizes are given in twips, 15 to a pixel on the screen.
// - Fonts: the runtime's font names (MS Sans Serif, Arial, Times New Roman, ...) map to
//   installed families of the same metrics.
// - Controls: NewControl sets objectName to the control's given name, "Name(i)" for
//   element i of a control array, so tests and name look-ups find every control.
// - Texts: the program's texts are Latin-1; SetText puts one on any control.
// - Picture controls are Platform::PictureBox (platform/SurfacePicture.h).
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Colori.h"

class QFontMetrics;
class QLabel;
class QObject;
class QStatusBar;

namespace Platform {

constexpr int TwipsPerPixel = 15;

// Screen pixels of a twips length (truncated, as the runtime placed controls).
constexpr int Pixels(int twips) { return twips / TwipsPerPixel; }

// A rectangle in twips: left, top, width, height.
struct Twips {
  int left = 0, top = 0, width = 0, height = 0;
  QRect Pixels() const {
    return QRect(Platform::Pixels(left), Platform::Pixels(top), Platform::Pixels(width), Platform::Pixels(height));
  }
};

// Places a control at a rectangle given in twips.
void PlaceTwips(QWidget* control, const Twips& r);

// After a message that refused what a box holds: the box takes the keyboard focus again,
// its text selected, so the value is typed anew where the message points (the button
// that ran the check would keep it otherwise).
void TornaAllaCasella(QWidget* casella);

// Shows a hint as a tooltip at a point of the screen for ms milliseconds, for the control
// it speaks of. The pointer goes through it: a click where it stands reaches whatever lies
// beneath (it often stands over the next box of a column, which the user goes on to).
void MostraSuggerimento(QWidget* controllo, const QPoint& globale, const QString& testo, int ms);

// The installed family standing in for one of the runtime's font names; a name not
// known is kept as it is.
QString FontFamily(std::string_view runtimeName);
// A font by the runtime's name and size in points.
QFont RuntimeFont(std::string_view runtimeName, double points, bool bold = false, bool italic = false,
                  bool underline = false);

// Object name of a control, or of element index of a control array.
QString ControlName(std::string_view name, int index = -1);

// Creates a control of type W with its given name; a control array element also
// carries its index in the property "Index".
template <typename W, typename... Args> W* NewControl(QWidget* parent, std::string_view name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(ControlName(name));
  return w;
}
template <typename W, typename... Args>
W* NewControlAt(QWidget* parent, std::string_view name, const Twips& r, Args&&... args) {
  W* w = NewControl<W>(parent, name, std::forward<Args>(args)...);
  PlaceTwips(w, r);
  return w;
}
template <typename W, typename... Args>
W* NewArrayControl(QWidget* parent, std::string_view name, int index, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(ControlName(name, index));
  w->setProperty("Index", index);
  return w;
}

// A colour of the forms runtime (&HBBGGRR, as the record and the options hold it).
QColor RuntimeColor(int32_t colour);

// Puts a Latin-1 text on a control: the caption of a label, button, check, option,
// frame, action, text box or window (a top-level widget gets it as its title).
void SetText(QObject* control, std::string_view latin1);

// A text as it fits `larghezza` pixels drawn in the font: whole where it fits, else cut in
// its middle with an ellipsis where characters are left out (NelloSpazio measured by the
// font), so that a control shows what room it has of a name and says that it is cut.
QString TestoNelloSpazio(const QString& testo, const QFontMetrics& fm, int larghezza);

// Readable captions on coloured backgrounds: platform/Colori.h.

// The three sunken panels of a window's own status bar: 0 the hints (it stretches),
// 1 the date, 2 the time, kept current by a clock that lives with the bar.
std::array<QLabel*, 3> PannelliStato(QStatusBar* barra);

} // namespace Platform
