#pragma once
// The roads between the developed view and the port windows that live in other folders:
// each side installs its end at start-up, so neither includes the other.
#include <functional>

class QWidget;

namespace SviluppoLuci {

// Port shape dialog for the records of the current test whose Lato a port click set;
// shown modally, centred over owner, the window it is opened from (the active window when
// null). Installed by the dialog; the developed view's click calls it.
inline std::function<void(QWidget* owner)> ApriProgettoLuce;
// Repaint of the developed view (its picture's Paint); the dialog and the outline
// editor call it each time they close. Installed by the developed view.
inline std::function<void()> RidisegnaSviluppo;
// The free-form outline editor on the same selection, opened after the shape dialog
// has closed through its free-form button, modal over the dialog's owner. Installed by
// the editor.
inline std::function<void(QWidget* owner)> ApriEditorLibero;
// The rotary-valve port page, modal over owner. Installed by the page; while nobody has
// installed it the developed view hides its rotary-valve button and keeps its guard off,
// or an engine with a rotary valve could never leave the view.
inline std::function<void(QWidget* owner)> ApriValvolaRotante;
// The developed view's tools that open windows of other folders, installed by the shell:
// the graph window (the view has closed itself first), the port-height and port-area
// tables, and the summary report. A tool whose road is not installed stays disabled.
inline std::function<void()> ApriGrafici;
inline std::function<void()> ApriTabellaAltezze;
inline std::function<void()> ApriTabellaAree;
inline std::function<void()> ApriRiepilogo;

} // namespace SviluppoLuci
