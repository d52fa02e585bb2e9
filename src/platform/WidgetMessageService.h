#pragma once
#include <QString>
#include <string>

namespace Platform {
// The text a message box shows: word joiners (U+2060) hold every number together (its
// sign, decimal point, thousands separators and exponent), which the line breaking would
// otherwise split after a point ("[179." on one line, "81; 180.0]" on the next).
QString NumeriInteri(const QString& testo);
// Installs the QMessageBox presenter, the application beep and the event-loop yield.
// titoloPredefinito (Latin-1) titles every message box that names no title of its own.
void InstallWidgetServices(const std::string& titoloPredefinito);
} // namespace Platform
