/*
 * Sets a form's caption to the text from TitoloFinestra or TitoloProve, passed through
 * Platform::ShownText; a null form is left alone.
 */
#include "project/TitoliForm.h"

#include <QWidget>

#include "platform/Path.h"
#include "project/Titoli.h"

namespace Generale {

void ImpostaTitoloFinestra(const std::string& testo, QWidget* form) {
  if (form) form->setWindowTitle(Platform::ShownText(TitoloFinestra(testo)));
}

void ImpostaTitoloProve(const std::string& testo, QWidget* form) {
  if (form) form->setWindowTitle(Platform::ShownText(TitoloProve(testo)));
}

} // namespace Generale
