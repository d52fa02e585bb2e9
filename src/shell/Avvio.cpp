#include "shell/Avvio.h"

#include <QDir>

#include "core/App.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/Percorsi.h"
#include "graphs/GraficiCurve.h"
#include "graphs/GraficiDisegno.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "portlayout/EditorContorno.h"
#include "project/AzzeraProve.h"
#include "project/AzzeraStato.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"
#include "simulation/PrestStato.h"
#include "tables/TabelleStato.h"

namespace Avvio {

void LeggiUltimaCartella() {
  // The folder the project files were last read or written in, kept under the program's
  // own name where the reader and writer store it; a folder kept only under the older
  // name still serves. With none, the dialogs start in the user's documents.
  const char separatore = QDir::separator().toLatin1();
  const std::string nessuna = Generale::CartellaDocumenti() + separatore;
  LoadSaveFile::UltimaCartellaSalvata =
      Platform::GetPathSetting(App::ProductName, "System", "LastDirectory",
                               Platform::GetPathSetting("Mordax", "System", "LastDirectory", nessuna));
  const std::string& u = LoadSaveFile::UltimaCartellaSalvata;
  LoadSaveFile::CartellaCorrente = u.empty() ? std::string() : u.substr(0, u.size() - 1);
}

void InstallaAvvisoImpostazioni() {
  // The folder, and the cause where the system gave one the user can act on.
  Platform::SetSettingsFailureHandler([](const std::string& cartella, Platform::WriteFailure perche) {
    std::string testo = LOADTXT2::Testo(LOADTXT2::MsgBox, 81) + " " + Platform::PathInText(cartella);
    if (perche != Platform::WriteFailure::Other) testo += "\n" + LUCI::MotivoScritturaFallita({}, perche);
    Platform::MsgBox(testo, Platform::vbExclamation);
  });
  // A store set aside: named, with the name it now has and why it was not read (at
  // start-up, once the main window shows).
  Platform::SetSettingsSetAsideHandler([](const Platform::SettingsSetAside& a) {
    const std::string testo = a.setAsideAs.empty() ? LOADTXT2::Testo(LOADTXT2::MsgBox, 113)
                                                   : LOADTXT2::Testo(LOADTXT2::MsgBox, 112) + "\n" +
                                                         Platform::PathInText(a.setAsideAs);
    Platform::MsgBox(testo + "\n" + LUCI::MotivoLetturaRifiutata(a.why, Platform::LargestSettingsStore),
                     Platform::vbExclamation, Platform::PathInText(a.store));
  });
}

std::string TestoVersione() {
  return Platform::FixedText(std::to_string(App::Major) + "." + std::to_string(App::Minor), 5);
}

void AzzeraStatoProgramma(Azzeramento modo) {
  if (modo == Azzeramento::NuovoProgetto) {
    Calcoli::AzzeraProve();
    Generale::AzzeraStatoEsecuzione();
    return;
  }
  Prest::AzzeraImpostazioni();
  LUCI::AzzeraStato();
  EditorContorno::AzzeraStato();
  Calcoli::AzzeraStato();
  Grafici::AzzeraStatoGrafici();
  Tabelle::AzzeraStato();
  Generale::AzzeraStato();  // ends with the run state
  Generale::UnitaInterne(); // start-up then reads the user's choices
}

void LeggiOpzioniAvvio() {
  LUCI::LeggiOpzioni();
  // First run: no options file, or one without options (or refused whole).
  if (Grafici::Opzioni.ColoriScale.AsseX == 0) LUCI::OpzioniPredefinite();
}

void SequenzaAvvio() {
  AzzeraStatoProgramma();
  Generale::InizializzaPercorsi();
  LeggiUltimaCartella();
  LOADTXT2::CaricaLingua(); // ends the program when the language file fails
  InstallaAvvisoImpostazioni();
  Grafici::DisegnaGraficoAnteprima = Grafici::DisegnaAnteprimaCorsa;
  Generale::InizializzaUnita();
  LeggiOpzioniAvvio();
  LoadSaveFile::VersioneProgramma = TestoVersione();
}

} // namespace Avvio

namespace Generale {

void ChiudiProgramma() {
  LUCI::SalvaOpzioni(); // a failure cannot stop the end
  LOADTXT2::CancellaFileLinguaTemporaneo();
  Platform::EndProgram(0);
}

} // namespace Generale
