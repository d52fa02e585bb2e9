#pragma once
// Window captions set on a form.
#include <string>

class QWidget;

namespace Generale {

// Caption of the main window and of the graph window (see TitoloFinestra).
void ImpostaTitoloFinestra(const std::string& testo, QWidget* form);
// Caption = text followed by the loaded-test suffix.
void ImpostaTitoloProve(const std::string& testo, QWidget* form);

} // namespace Generale
