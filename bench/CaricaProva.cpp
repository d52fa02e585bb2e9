#include "CaricaProva.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>

#include "platform/BinaryIO.h"
#include "project/Calcoli.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/ControlloProva.h"
#include "simulation/PagineSimulazione.h"

bool CaricaFile(const QString& percorso, double* ms) {
  const auto inizio = std::chrono::steady_clock::now();
  QByteArray dati;
  QString errore;
  if (!Platform::BinaryReader::LoadFile(percorso, dati, &errore)) {
    std::fprintf(stderr, "%s: %s\n", percorso.toStdString().c_str(), errore.toStdString().c_str());
    return false;
  }
  Platform::BinaryReader r(dati);
  Generale::ProvaCorrente = 1;
  if (!LoadSaveFile::LeggiDatiProva(r, Generale::Prove[1])) {
    std::fprintf(stderr, "%s: not a readable test\n", percorso.toStdString().c_str());
    return false;
  }
  LUCI::RicaricaProve();
  // An engine its pages refuse is not run, as the program does not run it (the speed range
  // has its own treatment below).
  auto rifiutati = ControlloProva::ValoriRifiutati(Generale::Prove[1]);
  std::erase_if(rifiutati, [](const Generale::ValoreRifiutato& v) { return v.regimi; });
  if (!rifiutati.empty()) {
    std::fprintf(stderr, "%s: the pages refuse these values:%s\n", percorso.toStdString().c_str(),
                 Generale::ElencoValoriRifiutati(rifiutati).c_str());
    return false;
  }
  // The reload takes the simulation group only from a test whose page was entered; the
  // program's sweep of any other test goes through the speed-range page, which opens with
  // the record's range (its defaults for a 0) and stores what its check accepts.
  DatiSimulazione& sim = Generale::Prove[1].Simulazione;
  if (sim.Inserito != -1) {
    const Prest::EsitoRegimi e = Prest::RegimiAccettati(sim);
    if (!e.Valido()) {
      std::fprintf(stderr, "%s: the speed range page refuses the test's range %.0f-%.0f rpm by %.0f (%s)\n",
                   percorso.toStdString().c_str(), sim.RegimeIniziale, sim.RegimeFinale, sim.PassoRegime,
                   e.nome.c_str());
      return false;
    }
    Prest::MemorizzaRegimi(sim, e);
    Calcoli::CaricaDatiSimulazione(1);
  }
  if (ms) *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count();
  return true;
}
