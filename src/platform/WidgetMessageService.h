#pragma once
namespace Platform {
// Installs the QMessageBox presenter, the application beep and the event-loop yield.
void InstallWidgetServices();
}
