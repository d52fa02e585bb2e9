#pragma once
// Keyboard order of a window: Tab goes through the controls a user works (buttons,
// fields, lists and tables, tab strips, sliders) in the order they are read, and the
// focus starts in the first field, or on the first control of a window without one.
//
// The reading order cuts the window as a reader does: whatever lies wholly above the rest
// is read first (rows, top to bottom), else whatever lies wholly left of the rest
// (columns, left to right), and each part is cut again; a frame (any widget holding
// controls, or lying wholly over a panel) is read whole in its place. Two rows or columns
// may overlap by a few pixels and still count as apart.
#include <vector>

class QWidget;

namespace Platform {

// Whether the user works w in its window: a shown, enabled button, field, list or table,
// tab strip with more than one tab, or slider; a read-only text box that takes the focus
// (to select and copy what it shows) or a label that takes it (working as a button).
// Parts of another control (a spin box's or combo box's line, a scroll area's bars, a tab strip's
// arrows) and a tool bar's buttons, which the menus repeat, are not controls of their own.
bool ControlloUtente(const QWidget* w);
// Whether w takes typed text: an editable line, text, spin or combo box.
bool CampoDiTesto(const QWidget* w);

// The window's controls in reading order.
std::vector<QWidget*> ControlliInOrdine(QWidget* finestra);

// Sets the window's Tab order to the reading order of the controls shown now; with
// `primo`, the focus also goes to the first field (the first control when there is none),
// its text selected. A window calls it once its fields hold their values.
// A window calls it when it is shown, and again when it shows other controls. With
// `solo`, only it or the controls inside it move, each to follow the control it is read
// after (a panel of ours inside a dialog whose own order is kept).
void OrdinaTab(QWidget* finestra, bool primo = true, const QWidget* solo = nullptr);

} // namespace Platform
