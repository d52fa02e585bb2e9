#pragma once
#include <string>

namespace Platform {
// Installs the QMessageBox presenter, the application beep and the event-loop yield.
// titoloPredefinito (Latin-1) titles every message box that names no title of its own.
void InstallWidgetServices(const std::string& titoloPredefinito);
} // namespace Platform
