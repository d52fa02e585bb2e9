#include "shell/GeneraleProgrammi.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"

namespace Generale {
namespace {

const char SezioneProgrammi[] = "Programs";

bool Eseguibile(const QString& p) {
  QFileInfo f(p);
  return f.isFile() && f.isExecutable();
}

// The entry as configured, or PATH; an entry that no longer leads to a program counts
// as missing so the user gets the warning instead of nothing.
QString Trova(const std::string& chiave, const std::string& nome) {
  const std::string voce =
      Platform::Trim(Platform::GetPathSetting(LoadSaveFile::NomeImpostazioni, SezioneProgrammi, chiave));
  if (!voce.empty()) {
    const QString p = Platform::PathToQString(voce);
    if (Eseguibile(p)) return p;
  }
  if (nome.empty()) return {};
  for (const std::string& n : {nome, Platform::LCase(nome)}) {
    const QString p = QStandardPaths::findExecutable(Platform::FromLatin1(n));
    if (!p.isEmpty()) return p;
  }
  return {};
}

} // namespace

void LanciaProgramma(const std::string& nome) {
  const QString p = Trova(nome, nome);
  // An argument vector, never a shell: the path is not interpreted.
  if (!p.isEmpty() && QProcess::startDetached(p, {}, QFileInfo(p).absolutePath())) return;
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 15) + " " + Platform::UCase(nome) + " " +
                       LOADTXT2::Testo(LOADTXT2::MsgBox, 16),
                   Platform::vbExclamation);
}

std::string PercorsoManuale() { return LoadSaveFile::CartellaProgramma + "Zarvel.Pdf"; }

void ApriManuale() {
  const std::string percorso = PercorsoManuale();
  const QString p = Platform::PathToQString(percorso);
  if (QFileInfo(p).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(p))) return;
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 79), Platform::vbExclamation, Platform::PathInText(percorso));
}

void AvviaInfoSistema() {
  // No system-information program comes with the desktop: only a configured one.
  const QString p = Trova("SystemInfo", "");
  if (!p.isEmpty() && QProcess::startDetached(p, {}, QFileInfo(p).absolutePath())) return;
  Platform::MsgBox("Le informazioni sul sistema non sono attualmente disponibili.", Platform::vbOKOnly);
}

} // namespace Generale
