#include "project/ImportaVersionePrecedente.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/App.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "ports/AltezzeLuci.h"
#include "ports/AreeLuci.h"
#include "project/AbilitaMenu.h"
#include "project/Calcoli.h"
#include "project/Caricatori.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/RecentFiles.h"
#include "project/ValoriRifiutati.h"
#include "project/VersionePrecedente.h"

namespace LUCI {

namespace {

// The name the imported test is saved under: the older file itself is never overwritten
// in the current format.
std::string NomeFormatoCorrente(const std::string& nome) {
  return (NomeVersionePrecedente(nome) ? Platform::Left(nome, static_cast<long>(nome.size()) - 4) : nome) + ".zrv";
}

// The rotary-valve distance that stopped the reading, as the pages' refusals name a value:
// page, value, the value stored in the user's unit and the page's range.
std::string DistanzaValvolaRifiutata(float distanza) {
  Generale::ValoreRifiutato v;
  v.pagina = Platform::UCase(LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 1));
  v.valore = LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 4);
  const Generale::ScalaCasella l = Generale::ScalaDi(Generale::UnitaLunghezza);
  // As the page's box shows it, to the unit's decimals.
  v.memorizzato = Generale::TestoInUnita(Generale::UnitaLunghezza, distanza) + " " + l.sigla;
  v.ammesso =
      Generale::CondizioneIntervallo({Generale::Da(DistanzaValvolaMinima), Generale::Da(DistanzaValvolaMassima), l});
  return Generale::ElencoValoriRifiutati({v});
}

} // namespace

bool NomeVersionePrecedente(const std::string& nome) { return Platform::UCase(Platform::Right(nome, 4)) == ".ZRP"; }

qint64 DimensioneMassimaFileAperto(const std::string& nome) {
  return NomeVersionePrecedente(nome) ? std::max(LoadSaveFile::DimensioneMassimaFileProva(), DimensioneMassimaVersionePrecedente())
                    : LoadSaveFile::DimensioneMassimaFileProva();
}

bool ConvertiVersionePrecedente(const QByteArray& dati, const std::string& nome, int16_t t, std::string& prese,
                                std::string& rifiuto) {
  prese.clear();
  rifiuto.clear();
  // The whole file is read and checked before anything loaded changes.
  auto f = std::make_unique<FileVersionePrecedente>();
  std::string errore;
  if (!LeggiVersionePrecedente(std::string_view(dati.constData(), static_cast<size_t>(dati.size())), *f, errore)) {
    // Where the reading stopped and why (a value, counted from the file's first, that is no
    // number, out of range, or missing where the file ends early).
    rifiuto = LOADTXT2::Testo(LOADTXT2::MsgBox, 122) + " " + errore + ".";
    // A value the user can look up in the older version: the message names it, as stored,
    // with the range the rotary-valve page takes.
    if (f->DistanzaValvolaRifiutata) rifiuto += "\n" + DistanzaValvolaRifiutata(f->DistanzaAsseValvola);
    return false;
  }

  ApplicaVersionePrecedente(*f);
  int16_t prova = t;
  DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  // Another engine in the slot: the intake it held before an extension is not this one's.
  p.AspirazionePrimaDellaProlungata.reset();
  // The run opens a rotary valve at the intake group's opening, which the import otherwise
  // leaves as the slot held it: a slot whose intake has none (a piston-port engine's) would
  // have its page show a default in its place, and another valve be simulated. It takes the
  // older file's.
  const bool anticipo = f->ConfigValvolaRotante == 1 && p.Alimentazione.AnticipoValvolaRotante == 0.0f &&
                        f->AperturaValvolaRotante > 0.0f;
  if (anticipo) p.Alimentazione.AnticipoValvolaRotante = f->AperturaValvolaRotante;
  p.LuciInserite = Platform::VbTrue;
  Calcoli::ConvertiLuciVersionePrecedente(prova);
  Calcoli::AggiornaCinematica(t);
  Grafici::CalcolaAltezzeLuci(t);
  // The older file gives no window height of its own: every port opens over its swept
  // height, as the recomputation of a reopened file takes it (none from a refused timing).
  Calcoli::CalcolaAreeLuci(t);
  if (p.Alimentazione.Inserito == Platform::VbTrue) Calcoli::CaricaDatiAlimentazione(t);
  p.Manovellismo.Inserito = Platform::VbTrue;
  p.Manovellismo.Importato = Platform::VbTrue;
  p.ConfigurazioneInserita = Platform::VbTrue;
  p.LuciInserite = Platform::VbTrue;
  // The imported engine is the older file's, not the one the slot held: it shows in
  // legends and the Save dialog under that file's name, as a test saved under a name takes
  // it (the default name when the file has none).
  const std::string proprio = NomeFormatoCorrente(nome);
  p.NomeFile = Platform::PathToLatin1(proprio);
  p.NomeProva = Platform::PathToLatin1(proprio.substr(0, proprio.size() - 4));
  Calcoli::ImpostaNomeProva(t);
  // The results belong to the engine the slot held: the imported one has none yet (its
  // simulation settings stay). The calibration's comparison was made with that engine's
  // simulated power, so it goes with them.
  p.Simulazione.RisultatiValidi = 0;
  p.Simulazione.ConfrontoBanco = 0;
  p.Simulazione.PotenzaSimulata = 0;
  p.Simulazione.CoppiaSimulata = 0;

  // What the import took where the older file or the slot had nothing: the width its
  // rotary valve's outline was drawn with (the older file gives none), to be checked on
  // the rotary-valve page, and the valve's opening the intake page now holds.
  if (LarghezzaValvolaMancante(*f)) {
    const float w = p.Luci[LuceAspirazione].Larghezza;
    const size_t u = Generale::UnitaLunghezza;
    prese += LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 5) + " " +
             Generale::FormattaNumero(w * Generale::FattoreUnita[u], Generale::FormatoUnita[u]) + " " +
             Generale::SiglaUnita[u];
  }
  if (anticipo) {
    if (!prese.empty()) prese += "\n";
    prese += LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 7) + " " +
             Generale::FormattaNumero(p.Alimentazione.AnticipoValvolaRotante,
                                      Generale::FormatoUnita[Generale::UnitaAdimensionale]) +
             "\xB0 " + LOADTXT2::Testo(LOADTXT2::Common, 27);
  }
  return true;
}

int16_t ImportaVersionePrecedente(std::string& cartella, std::string& nome) {
  std::string percorso = UnisciPercorso(cartella, nome);
  auto segnala = [&percorso] {
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 24), Platform::vbCritical, Platform::PathInText(percorso));
  };
  const int16_t t = Generale::ProvaCorrente;
  QByteArray dati;
  if (!Generale::ProvaValida(t)) {
    segnala();
    LoadSaveFile::RimuoviRecente(percorso);
    return 0;
  }
  const qint64 massimo = DimensioneMassimaVersionePrecedente();
  if (const auto letto = Platform::BinaryReader::Load(Platform::PathToQString(percorso), dati, massimo); !letto) {
    // Named as the reader found it. A file too large for its kind is there: it keeps its
    // place in the recent files. A pipe, a device or a folder leaves them as a missing file
    // does.
    Platform::MsgBox(MotivoLetturaRifiutata(letto, massimo), Platform::vbCritical, Platform::PathInText(percorso));
    if (letto.failure != Platform::BinaryReader::Failure::TooLarge) LoadSaveFile::RimuoviRecente(percorso);
    return 0;
  }

  // A damaged file still exists, so it keeps its place in the recent files.
  std::string prese, rifiuto;
  if (!ConvertiVersionePrecedente(dati, nome, t, prese, rifiuto)) {
    Platform::MsgBox(rifiuto, Platform::vbCritical, Platform::PathInText(percorso));
    return 0;
  }
  if (Generale::AvvisoAbilitaMenu) Generale::AvvisoAbilitaMenu();

  // An import is an open whose result no file holds yet: File > Save asks for its name
  // like that of a new test (the Save dialog proposes the test's name in the older file's
  // folder, and asks before replacing a file), and a file of the slot's earlier test is
  // never written with it. Kept for the user: the older file's folder for the next
  // dialogs and the next start, and the older file among the recent files, from where it
  // is imported again.
  Generale::FileCaricato = Platform::VbTrue;
  Generale::ProvaSalvata[static_cast<size_t>(t)] = Platform::VbFalse;
  LoadSaveFile::PercorsoProva[static_cast<size_t>(t)].clear();
  LoadSaveFile::NomeImportato[static_cast<size_t>(t)] = NomeFormatoCorrente(nome);
  LoadSaveFile::CartellaCorrente = cartella;
  Platform::SavePathSetting(App::ProductName, "System", "LastDirectory", cartella + "/");
  LoadSaveFile::AggiungiRecente(percorso);
  if (!prese.empty())
    Platform::MsgBox(prese, Platform::vbInformation | Platform::vbOKOnly, Platform::PathInText(percorso));
  Generale::SegnalaValoriRifiutati(t, percorso);
  return Platform::VbTrue;
}

} // namespace LUCI
