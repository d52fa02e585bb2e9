#include "core/Percorsi.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "core/App.h"
#include "core/Programma.h"
#include "platform/Path.h"

namespace Generale {

void InizializzaPercorsi() {
  const QString cartella = QCoreApplication::applicationDirPath();
  QDir::setCurrent(cartella);
  // File names are case-sensitive here: the folder is kept as it is, as the file system's
  // bytes like every path the program holds, so a folder named in any script is found.
  std::string programma = Platform::PathFromQString(QDir::toNativeSeparators(cartella));
  const char separatore = QDir::separator().toLatin1();
  if (programma.empty() || programma.back() != separatore) programma += separatore;
  LoadSaveFile::CartellaProgramma = programma;
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
}

std::string CartellaDocumenti() {
  const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString cartella = !documenti.isEmpty() && QDir(documenti).exists() ? documenti : QDir::homePath();
  return Platform::PathFromQString(QDir::toNativeSeparators(cartella));
}

std::string CartellaOppureDocumenti(const std::string& cartella) {
  return cartella.empty() ? CartellaDocumenti() : cartella;
}

} // namespace Generale
