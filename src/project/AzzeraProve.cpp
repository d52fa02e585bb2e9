/*
 * Returns test slots to the state of a new project. AzzeraProva empties one slot group by group,
 * but keeps a few derived figures: the port areas, the reed frequency and whatever the crank group
 * holds beyond its inputs and flags. It then zeroes that slot's rows in the shared kinematics and
 * port tables, and only after that reloads the slot's working copies through CaricaProvaAzzerata.
 * AzzeraProve makes test 1 current and runs AzzeraProva over every slot from 1 to
 * Generale::MassimoProve.
 */
#include "project/AzzeraProve.h"

#include <algorithm>

#include "core/LOADTXT2.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace Calcoli {

namespace {

// A port record as the reset leaves it: the area figures survive until recomputed.
DatiLuce LuceAzzerata(const DatiLuce& vecchia) {
  // Fields not set below keep the defaults of a value-initialised DatiLuce.
  DatiLuce l;
  l.Lato = "0";
  l.PassoPunti = 1.0f;
  // The reserved text is refilled with spaces to its fixed length rather than emptied.
  l.TestoRiservato = std::string(LunghezzaTestoRiservatoLuce, ' ');
  l.AreaAlPMI = vecchia.AreaAlPMI;
  l.AreaMediaApertura = vecchia.AreaMediaApertura;
  l.AreaAngolo = vecchia.AreaAngolo;
  l.AreaAngoloSpecifica = vecchia.AreaAngoloSpecifica;
  l.AreaTempo = vecchia.AreaTempo;
  l.AreaTempoSpecifica = vecchia.AreaTempoSpecifica;
  l.AreaScaricoTravasi = vecchia.AreaScaricoTravasi;
  return l;
}

} // namespace

void AzzeraProva(int16_t t) {
  // t indexes Generale::Prove directly, so it must be a valid slot number.
  DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  LUCI::DistanzeProva(t) = {}; // the distances belong to the test

  // Crank group: the derived figures stay until the kinematics run again.
  DatiManovellismo& m = p.Manovellismo;
  m.Alesaggio = 0;
  m.Corsa = 0;
  m.LunghezzaBiella = 0;
  m.RegimeStudio = 0;
  m.Importato = 0;
  m.Inserito = 0;

  for (DatiLuce& l : p.Luci) l = LuceAzzerata(l);
  p.LuciInserite = 0;
  p.ConfigurazioneInserita = 0;
  p.DistanzeInserite = 0;
  p.DistribuzioneInserita = 0;

  // Reed group: the petal frequency stays.
  float frequenza = p.Lamelle.FrequenzaPropria;
  p.Lamelle = DatiLamelle{};
  p.Lamelle.FrequenzaPropria = frequenza;

  p.Alimentazione = DatiAlimentazione{};
  p.Combustione = DatiCombustione{};
  p.Scarico = DatiScarico{};
  p.Simulazione = DatiSimulazione{};
  p.AspirazionePrimaDellaProlungata.reset();
  p.Note.clear();
  p.NomeFile.clear();
  p.NomeProva.clear();
  p.GradiCiclo = 360;

  // The kinematics tables are cleared from row 1 and the port tables below from row 0. IndiceProva
  // and IndiceLuci place test t's rows in the shared arrays.
  for (int riga = 1; riga <= Generale::UltimaRiga; ++riga) {
    size_t k = Generale::IndiceProva(riga, t);
    for (auto* tabella :
         {&Generale::SpostamentoPistone, &Generale::VelocitaPistone, &Generale::AccelerazionePistone,
          &Generale::AccelerazionePrimoOrdine, &Generale::AccelerazioneSecondoOrdine, &Generale::VolumeSpazzato})
      (*tabella)[k] = 0;
  }

  for (int riga = 0; riga <= Generale::UltimaRiga; ++riga)
    for (int g = 1; g <= Generale::GruppiLuci; ++g) {
      size_t k = Generale::IndiceLuci(riga, g, t);
      Generale::AltezzaLuciAngolo[k] = 0;
      Generale::AreaLuciGrado[k] = 0;
    }
  for (int g = 1; g <= Generale::GruppiLuci; ++g) {
    // Each group's block of AreaLuci starts at IndiceAreaLuci(g, 0) and runs PassiAreaLuci
    // entries, so AreaLuci must already be sized for every group.
    auto inizio = LUCI::AreaLuci.begin() + static_cast<std::ptrdiff_t>(LUCI::IndiceAreaLuci(g, 0));
    std::fill(inizio, inizio + LUCI::PassiAreaLuci, 0.0f);
  }

  // Runs last, so the working copies are reloaded from the record after it has been emptied.
  CaricaProvaAzzerata(t);
}

void AzzeraProve() {
  Generale::ProvaCorrente = 1;
  DatiProva& prima = Generale::Prove[1];
  if (prima.NomeProva.empty()) prima.NomeProva = LOADTXT2::Testo(LOADTXT2::Tab, 3) + "1";
  for (int16_t t = 1; t <= Generale::MassimoProve; ++t) AzzeraProva(t);
}

} // namespace Calcoli
