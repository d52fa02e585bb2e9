#pragma once
// A small piston-port engine written as a test record with its port area law (about
// 125 cm3, expansion-chamber exhaust), for the tests of the whole simulation. The runs
// build their engine from it as they build any test's.
#include <algorithm>
#include <cmath>

#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "project/CalcoliCinematica.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

// The engine and the state that the tests build and step by hand, piece by piece.
inline Prest::Motore mot;
inline Prest::Stato st;

namespace MotoreProva {

inline DatiProva& Record(int t = 1) { return Generale::Prove[static_cast<size_t>(t)]; }
// The open area (mm2) of port group g at quarter-degree step s in the law measured for test t.
inline float& Legge(int g, int s, int t = 1) { return Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)]; }

// The engine of the current test built as a run builds it, and a fresh state on it.
inline void Prepara() {
  Prest::LeggiTabellaEstremi();
  mot = Prest::CostruisciMotore(Generale::ProvaCorrente);
  Prest::IniziaStato(mot, st);
}

// The crankcase volume (cm3) that gives the engine of test t the crankcase ratio r.
inline float VolumeCarterPer(float r, int t = 1) {
  const DatiManovellismo& m = Record(t).Manovellismo;
  Calcoli::TabelleCinematica k;
  Calcoli::CalcolaTabelleCinematica(m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio, k);
  return k.Cilindrata / 1000.0f / (r - 1.0f);
}

// A reed block of the reed page's least ports, `luci` of 1 mm square under eight petals, the
// page's other reed boxes as they allow.
inline void LamellePiccole(DatiLamelle& l, int luci) {
  l.NumeroPetali = 8;
  l.NumeroLuci = static_cast<int16_t>(luci);
  l.LarghezzaLuce = l.LunghezzaLuce = 1.0f;
  l.RaggioLuce = 0.5f;
  l.LarghezzaPetalo = 29.75f;
  l.Spessore = 0.25f;
  l.LunghezzaLibera = 45.0f;
  l.AltezzaStop = 20.0f;
  l.RaggioStop = 42.27f;
}

// A reed block with a stop plate on the intake of test t.
inline void Lamelle(int t = 1) {
  DatiLamelle& l = Record(t).Lamelle;
  Banco::PaccoLamellare(l);
  l.Materiale = "C";
  l.Inserito = -1;
}

inline void Imposta(float regimeIniziale = 8000, float regimeFinale = 12000, float passo = 1000, int t = 1) {
  Generale::ProvaCorrente = static_cast<int16_t>(t);
  DatiProva& p = Record(t);
  const std::string nome = p.NomeProva;
  p = DatiProva{};
  p.NomeProva = nome;
  p.Manovellismo = {54.0f, 54.5f, 110.0f, 12000};
  p.Manovellismo.Inserito = -1;

  // Exhaust opening 94, transfers 118 degrees after TDC; the intake port open 75 degrees
  // either side of TDC. Every port law grows with the piston travel past its edge.
  auto& luci = p.Luci;
  DatiLuce& scarico = luci[LuceScaricoPrincipale];
  scarico.Presente = -1;
  scarico.AngoloApertura = 180.0f - 94.0f;
  DatiLuce& travaso = luci[LuceTravaso1];
  travaso.Presente = -1;
  travaso.AngoloApertura = 180.0f - 118.0f;
  travaso.Forma = FormaRettangolo;
  travaso.Larghezza = 20.0f;
  DatiLuce& aspirazione = luci[LuceAspirazione];
  aspirazione.Presente = -1;
  aspirazione.AngoloApertura = 75.0f;
  aspirazione.AngoloMassimaApertura = 150.0f;
  p.LuciInserite = -1;
  const double r = 27.25, l = 110.0;
  auto corsa = [&](double gradi) {
    const double a = gradi * 3.14159265358979 / 180.0;
    return r * (1 - std::cos(a)) + l - std::sqrt(l * l - r * r * std::sin(a) * std::sin(a));
  };
  const double xScarico = corsa(94.0), xTravaso = corsa(118.0), xAspirazione = corsa(75.0);
  for (int g = 1; g <= 7; ++g)
    for (int s = 0; s <= 1440; ++s) Legge(g, s, t) = 0.0f;
  for (int s = 0; s <= 1440; ++s) {
    const double x = corsa(s / 4.0);
    Legge(1, s, t) = static_cast<float>(38.0 * std::clamp(x - xScarico, 0.0, 40.0));
    Legge(3, s, t) = static_cast<float>(40.0 * std::clamp(x - xTravaso, 0.0, 30.0));
    Legge(7, s, t) = static_cast<float>(36.0 * std::clamp(xAspirazione - x, 0.0, 30.0));
  }

  DatiAlimentazione& a = p.Alimentazione;
  a.AngoloTravasi[1] = 20.0f;
  a.LarghezzaTravasi[1] = 20.0f; // as wide as the port
  a.LunghezzaTravasi = 60.0f;
  a.LunghezzaCondottoAspirazione = 120.0f;
  a.DiametroVenturi = 28.0f;
  a.VolumeCarter = VolumeCarterPer(1.4f, t);
  a.Inserito = -1;
  p.Combustione = {7.5f, 18.0f, 12.5f, 0.9f, 44000.0};
  p.Combustione.Inserito = -1;
  DatiScarico& e = p.Scarico;
  e.LunghezzaIniziale = 120.0f;
  e.LunghezzeDivergente[1] = 300.0f;
  e.LunghezzaCentrale = 150.0f;
  e.LunghezzeConvergente[1] = 200.0f;
  e.LunghezzaFinale = 200.0f;
  e.PartizioniDivergente = 1;
  e.PartizioniConvergente = 1;
  e.DiametroInizialeIngresso = 36.0f;
  e.DiametroInizialeUscita = 40.0f;
  e.DiametriDivergente[1] = 95.0f;
  e.DiametriConvergente[1] = 22.0f;
  e.Inserito = -1;
  DatiSimulazione& s = p.Simulazione;
  s.TemperaturaAmbiente = 20.0f;
  s.PressioneAmbiente = 1013.0f;
  s.TemperaturaScaricoTaratura = 600.0f;
  s.RegimeTaratura = 10000;
  s.RegimeIniziale = regimeIniziale;
  s.RegimeFinale = regimeFinale;
  s.PassoRegime = passo;
  Banco::RichiesteSweep();
}

// What the pages ask of the ports that the laws above leave out (the exhaust's width, the
// angles of full opening): with it the main window's checks let the engine run.
inline void ComeDallePagine(int t = 1) {
  auto& luci = Record(t).Luci;
  luci[LuceScaricoPrincipale].Larghezza = 38.0f;
  luci[LuceScaricoPrincipale].AngoloMassimaApertura = 180.0f;
  luci[LuceTravaso1].AngoloMassimaApertura = 180.0f;
}

// porta125's changes that choke its header: a 50 mm exhaust opening as early as the timing
// page takes (149.99 degrees before BDC) over the narrowest header inlet its exhaust page
// takes (9 mm), swept from 6,000 to 12,000 rpm by 500. At the program's time step some of
// its points leave what the step can follow, and the run computes them again.
inline void StrozzaScarico(DatiProva& p) {
  p.Scarico.DiametroInizialeIngresso = 9;
  DatiLuce& scarico = p.Luci[LuceScaricoPrincipale];
  scarico.Larghezza = 50;
  scarico.AngoloApertura = 149.99f;
  scarico.AngoloMassimaApertura = 180;
  p.Simulazione.RegimeIniziale = 6000;
  p.Simulazione.RegimeFinale = 12000;
  p.Simulazione.PassoRegime = 500;
  p.Simulazione.Inserito = -1;
}

// The reed-valve reference engine made to barely breathe: a reed 9 mm free (its ports 8 mm
// long, its stop 1 mm high), petals meeting at a 0.01 degree wedge, the exhaust opening
// 149.99 degrees before BDC. Its mouth passes some 0.03 mg a cycle at 12,000 rpm, and it
// absorbs power at every speed.
inline void LamelleStrozzate(DatiProva& p) {
  p.Lamelle.LunghezzaLibera = 9;
  p.Lamelle.LunghezzaLuce = 8;
  p.Lamelle.AltezzaStop = 1;
  p.Lamelle.SemiangoloCuspide = 0.01f;
  p.Luci[LuceScaricoPrincipale].AngoloApertura = 149.99f;
  p.Luci[LuceScaricoPrincipale].AngoloMassimaApertura = 180;
}

} // namespace MotoreProva
