/*
 * Runs the start-up sequence in a fixed order: paths, last folder, language, units, options (with
 * defaults on a first run), pi and version text, then resets the run state. It also keeps the
 * per-test saved flags in ProvaSalvata, which SegnaProvaModificata clears and ChiediSalvataggio
 * reads before work could be lost. ChiudiProgramma writes the options and deletes the plain
 * language copy before the process ends.
 */
#include "core/Avvio.h"

#include <QDir>
#include <cmath>

#include "core/App.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/Percorsi.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "simulation/PrestStato.h"

namespace Avvio {

void LeggiUltimaCartella() {
  LoadSaveFile::UltimaCartellaSalvata =
      Platform::GetSetting("Mordax", "System", "LastDirectory", LoadSaveFile::CartellaProgramma);
  const std::string& u = LoadSaveFile::UltimaCartellaSalvata;
  // Drops the trailing separator, so "/home/u/" becomes "/home/u". The empty check keeps an empty
  // setting empty, since substr(0, size - 1) would wrap round on an empty string.
  LoadSaveFile::CartellaCorrente = u.empty() ? std::string() : u.substr(0, u.size() - 1);
}

std::string TestoVersione() {
  // With Major 7 and Minor 0 this gives "7.0" padded to 5 characters, "7.0  ".
  return Platform::FixedText(std::to_string(App::Major) + "." + std::to_string(App::Minor), 5);
}

void AzzeraStatoEsecuzione() {
  Generale::ProvaCorrente = 1;
  Generale::AnteprimaStampaAperta = 0;
  Generale::FileCaricato = 0;
  Generale::ProvaSalvata[1] = -1;
  Generale::ModoConfronto = 0;
  Grafici::DestinazioneDisegno = 0;
}

void SequenzaAvvio() {
  Generale::InizializzaPercorsi();
  LeggiUltimaCartella();
  LOADTXT2::CaricaLingua(); // ends the program when the language file fails
  Generale::InizializzaUnita();
  LUCI::LeggiOpzioni();
  // First run: no options file, or one without options.
  if (Grafici::Opzioni.ColoriScale.AsseX == 0) LUCI::OpzioniPredefinite();
  Prest::PiGreco = 4.0 * std::atan(1.0);
  Prest::GradoRadianti = Prest::PiGreco / 180.0;
  LoadSaveFile::VersioneProgramma = TestoVersione();
  AzzeraStatoEsecuzione();
}

} // namespace Avvio

namespace Generale {

void SegnaProvaModificata(int16_t prova) {
  // Test numbers outside 1..MassimoProve are ignored, and index 0 is never marked.
  if (prova >= 1 && prova <= MassimoProve) ProvaSalvata[static_cast<size_t>(prova)] = 0;
}

int16_t ChiediSalvataggio(int16_t checkAll, const std::string& prompt, int stile) {
  auto nonSalvate = [checkAll] {
    // With -1, a test counts as unsaved only when its flag is 0. For the current test alone, any
    // flag other than -1 counts.
    if (checkAll == -1) {
      for (int i = 1; i <= ProvaCorrente && i <= MassimoProve; ++i)
        if (ProvaSalvata[static_cast<size_t>(i)] == 0) return true;
      return false;
    }
    if (ProvaCorrente < 1 || ProvaCorrente > MassimoProve) return false;
    return ProvaSalvata[static_cast<size_t>(ProvaCorrente)] != -1;
  };
  if (!nonSalvate()) return 0;
  // No, and any answer other than Cancel or Yes, lets the caller go on. Yes with no Save As
  // handler set falls through to the same recheck.
  switch (Platform::MsgBox(prompt, stile)) {
    case Platform::vbCancel: return -1;
    case Platform::vbYes:
      if (SalvaComeDaPrompt) SalvaComeDaPrompt();
      // A test still unsaved after the dialog would be lost by the caller: stop it.
      return nonSalvate() ? -1 : 0;
    default: return 0;
  }
}

void ChiudiProgramma() {
  // The options are written before the end, and the plain language copy is deleted last, so
  // nothing is left behind.
  LUCI::SalvaOpzioni(); // a failure cannot stop the end
  LOADTXT2::CancellaFileLinguaTemporaneo();
  Platform::EndProgram(0);
}

} // namespace Generale
