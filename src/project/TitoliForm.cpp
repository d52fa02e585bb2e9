#include "project/TitoliForm.h"

#include <QWidget>

#include "platform/Text.h"
#include "project/Titoli.h"

namespace Generale {

void ImpostaTitoloFinestra(const std::string& testo, QWidget* form) {
  if (form) form->setWindowTitle(Platform::FromLatin1(TitoloFinestra(testo)));
}

void ImpostaTitoloProve(const std::string& testo, QWidget* form) {
  if (form) form->setWindowTitle(Platform::FromLatin1(TitoloProve(testo)));
}

} // namespace Generale
