#include "CaricaProva.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/GeneraleNumeri.h"
#include "platform/BinaryIO.h"
#include "platform/Path.h"
#include "ports/AreeSagoma.h"
#include "project/AzzeraProve.h"
#include "project/Calcoli.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ImportaVersionePrecedente.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"
#include "shell/ControlloProva.h"
#include "simulation/PagineSimulazione.h"
#include "simulation/PrestSimulazione.h"

// Shown as the program shows it: a path PathInText carried in it by its real name.
std::string Terminale(const std::string& testo) { return Platform::ShownText(testo).toLocal8Bit().toStdString(); }

bool CaricaFile(const QString& percorso, double* ms) { return CaricaFile(Platform::PathFromQString(percorso), ms); }

bool CaricaFile(const std::string& percorso, double* ms) {
  const auto inizio = std::chrono::steady_clock::now();
  // Named as the program names a path in its messages.
  const std::string nome = Terminale(Platform::PathInText(percorso));
  // Read as Open reads it, by the program's own reader and bound, and refused in the
  // program's words; by the name's own bytes, which a name that is not UTF-8 text needs.
  QByteArray dati;
  const qint64 massimo = LUCI::DimensioneMassimaFileAperto(percorso);
  if (const auto letto = Platform::BinaryReader::LoadBytes(QByteArray::fromStdString(percorso), dati, massimo); !letto) {
    std::fprintf(stderr, "%s: %s\n", nome.c_str(), Terminale(LUCI::MotivoLetturaRifiutata(letto, massimo)).c_str());
    return false;
  }
  // The file as Open takes it: what the program refuses to open is not simulated.
  auto file = std::make_unique<LoadSaveFile::FileProva>();
  const LoadSaveFile::EsitoFileProva esito = LoadSaveFile::LeggiFileProva(dati, *file);
  switch (esito) {
  case LoadSaveFile::EsitoFileProva::Letto:
    break;
  case LoadSaveFile::EsitoFileProva::SenzaFirma:
    // An older project file, which Open imports.
    if (LUCI::NomeVersionePrecedente(percorso)) break;
    [[fallthrough]];
  case LoadSaveFile::EsitoFileProva::Troncato:
  case LoadSaveFile::EsitoFileProva::TroppiPunti:
    // In the program's words: why Open refuses it.
    std::fprintf(stderr, "%s: %s\n", nome.c_str(), Terminale(LoadSaveFile::MotivoFileProvaRifiutato(esito)).c_str());
    return false;
  case LoadSaveFile::EsitoFileProva::NonFinito:
    // Named as the program names them when it refuses to open the file.
    std::fprintf(stderr, "%s: the program does not open it: it holds values that are no number:%s\n", nome.c_str(),
                 Terminale(Generale::ElencoValoriNonNumeri(file->prova, ControlloProva::ValoriRifiutati)).c_str());
    return false;
  }
  Generale::ProvaCorrente = 1;
  if (esito == LoadSaveFile::EsitoFileProva::Letto) {
    Generale::Prove[1] = file->prova;
    LUCI::DistanzeProva(1) = file->distanze;
  } else {
    // Open imports an older file over what its slot holds, the crank and the ports alone:
    // the slot's other pages stay. Each file here is the only engine, so it is imported as
    // Open imports it after File > New, into a slot emptied as New empties it (its other
    // pages empty, which the run's check names); what the import took is told as the
    // program tells it.
    Calcoli::AzzeraProva(1);
    std::string prese, rifiuto;
    const LUCI::SagomaSenzaFinestra senzaFinestra;
    if (!LUCI::ConvertiVersionePrecedente(dati, percorso, 1, prese, rifiuto)) {
      std::fprintf(stderr, "%s: %s\n", nome.c_str(), Terminale(rifiuto).c_str());
      return false;
    }
    if (!prese.empty()) std::printf("%s\n", Terminale(prese).c_str());
  }
  LUCI::RicaricaProve();
  // An engine whose run the program refuses is not run (the speed range has its own
  // treatment below).
  const auto rifiutati = Prest::RifiutiSimulazione(1, ControlloProva::ValoriRifiutatiCorsa(Generale::Prove[1]));
  if (!rifiutati.empty()) {
    std::fprintf(stderr, "%s: the pages refuse these values:%s\n", nome.c_str(),
                 Terminale(Generale::ElencoValoriRifiutati(rifiutati)).c_str());
    return false;
  }
  DatiSimulazione& sim = Generale::Prove[1].Simulazione;
  auto regimiRifiutati = [&](const std::string& perche) {
    std::fprintf(stderr, "%s: the speed-range page refuses the test's range %g-%g rpm by %g (%s)\n", nome.c_str(),
                 sim.RegimeIniziale, sim.RegimeFinale, sim.PassoRegime, Terminale(perche).c_str());
    return false;
  };
  if (sim.Inserito == -1) {
    // An entered range is the run's own: one its page refuses sends the program's run to
    // the page instead.
    const Prest::EsitoRegimi e = Prest::RegimiAccettati(sim);
    if (!Prest::IntervalloRegimiAccettabile(sim)) return regimiRifiutati(e.Valido() ? "the run's check" : e.nome);
  } else {
    // The reload takes the simulation group only from a test whose page was entered; the
    // program's sweep of any other test goes through the speed-range page, which opens
    // with the record's range (its defaults for a 0) and stores what its check accepts.
    const Prest::EsitoRegimi e = Prest::RegimiAccettati(sim);
    if (!e.Valido()) return regimiRifiutati(e.nome);
    Prest::MemorizzaRegimi(sim, e);
    Calcoli::CaricaDatiSimulazione(1);
  }
  if (ms) *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
  return true;
}
