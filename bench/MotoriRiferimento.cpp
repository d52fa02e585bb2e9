/*
 * Fills the test records of the benchmark's three reference engines and derives two families of
 * perturbed engines from them. CreaMotore clears the record, writes what all three share, then
 * engine k's intake and speed range, then every port's colour. The perturbation functions change
 * that record in place with draws from the caller's std::mt19937, so an engine is reproduced only
 * by rebuilding its reference engine and replaying the same draws in the same order.
 */
#include "MotoriRiferimento.h"

#include <algorithm>
#include <cmath>

#include "SettoreValvola.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ValoriProva.h"

namespace Banco {

namespace {

// Marks a piston port present and visible (-1 is the records' true value, 0 false) with shape 0.
void Porta(DatiLuce& l, float larghezza, float fasatura, int32_t colore) {
  l.Presente = -1;
  l.Visibile = -1;
  l.Forma = 0;
  l.Larghezza = larghezza;
  l.AngoloApertura = fasatura;      // degrees before the dead centre
  l.AngoloMassimaApertura = 180.0f; // fully open at the dead centre
  l.Colore = colore;
}

} // namespace

void PaccoLamellare(DatiLamelle& l) {
  l.AspirazioneLamellare = -1;
  l.NumeroPetali = 4;
  l.Spessore = 0.4f;
  l.LarghezzaPetalo = 18.0f;
  l.LunghezzaLibera = 32.0f;
  l.NumeroLuci = 4;
  l.LarghezzaLuce = 15.0f;
  l.LunghezzaLuce = 28.0f;
  l.RaggioLuce = 2.0f;
  l.SemiangoloCuspide = 25.0f;
  l.PresenzaStop = -1;
  l.RaggioStop = 50.0f;
  l.AltezzaStop = 9.0f;
}

// The argument is unused: all three engines share one set, with only element 1 non-zero.
std::array<float, 7> DistanzeMotore(int) { return {0, 2, 0, 0, 0, 0, 0}; }

void CreaMotore(int k, DatiProva& p) {
  // Resets every field first, so nothing of the engine previously in the slot survives when
  // Prove[1] is rebuilt for each engine.
  p = DatiProva{};
  p.Versione = " 7. 0";
  p.NomeProdotto = "Zarvel";
  // What Save As gives the record: the file's name (and the test's, here a description).
  p.NomeFile = Motori[k].file;
  p.NomeProva = Motori[k].descrizione;
  p.GradiCiclo = 360;
  auto& m = p.Manovellismo;
  m.Alesaggio = 54.0f;
  m.Corsa = 54.5f;
  m.LunghezzaBiella = 110.0f;
  m.RegimeStudio = 11000;
  m.Inserito = -1;
  auto& c = p.Combustione;
  c.RapportoCompressione = 7.5f;
  c.AnticipoAccensione = 18.0f;
  c.RapportoAriaBenzina = 12.5f;
  c.RendimentoCombustione = 0.9f;
  c.PotereCalorifico = 44000.0;
  c.Inserito = -1;
  auto& a = p.Alimentazione;
  a.DiametroVenturi = 30.0f;
  a.LunghezzaCondottoAspirazione = 130.0f;
  a.AngoloCondottoAspirazione = 0.0f;
  a.VolumeCarter = 320.0f;
  a.LunghezzaTravasi = 70.0f;
  // These arrays are indexed from 1 with element 0 unused; the single transfer duct is element 1,
  // matching NumeroTravasi.
  a.LarghezzaTravasi = {0, 18.0f, 0, 0};
  a.AngoloTravasi = {0, 20.0f, 0, 0, 0};
  a.NumeroTravasi = 1;
  a.Inserito = -1;
  auto& s = p.Scarico;
  // The partition counts say how many 1-based diameter and length entries below are read, and the
  // perturbation loops walk exactly that many. The diameters run 36, 40, 70, 110, then 22.
  s.PartizioniDivergente = 2;
  s.PartizioniConvergente = 1;
  s.AngoloCondottoScarico = 0.0f;
  s.LunghezzaCondottoCilindro = 40.0f;
  s.DiametroInizialeIngresso = 36.0f;
  s.DiametroInizialeUscita = 40.0f;
  s.LunghezzaIniziale = 100.0f;
  s.DiametriDivergente = {0, 70.0f, 110.0f, 0, 0, 0, 0, 0, 0};
  s.LunghezzeDivergente = {0, 150.0f, 180.0f, 0, 0, 0, 0, 0, 0};
  s.LunghezzaCentrale = 120.0f;
  s.DiametriConvergente = {0, 22.0f, 0, 0, 0};
  s.LunghezzeConvergente = {0, 240.0f, 0, 0, 0};
  s.LunghezzaFinale = 220.0f;
  // Needs every length above already set; any later length change must recompute it, as both
  // perturbation functions do.
  s.LunghezzaTotale = Calcoli::TotaleScarico(s); // as the exhaust page stores it
  s.Inserito = -1;
  auto& sim = p.Simulazione;
  sim.TemperaturaAmbiente = 20.0f;
  sim.PressioneAmbiente = 1013.0f;
  sim.UmiditaRelativa = 50.0f;
  sim.RegimeTaratura = 11000.0f;
  sim.TemperaturaScaricoTaratura = 620.0f;
  sim.Inserito = -1;
  auto& l = p.Lamelle;
  l.Materiale = "C";
  l.Inserito = -1;

  Porta(p.Luci[LuceScaricoPrincipale], 40.0f, 84.0f, ColoreLuceScarico);
  Porta(p.Luci[LuceTravaso1], 18.0f, 62.0f, ColoreLuceTravaso);
  switch (k) {
  case 0: // piston-port intake: 41 speed points
    Porta(p.Luci[LuceAspirazione], 38.0f, 80.0f, ColoreLuceAspirazione);
    sim.RegimeIniziale = 6000.0f;
    sim.RegimeFinale = 14000.0f;
    sim.PassoRegime = 200.0f;
    break;
  // (12000 − 5000) / 250 + 1 = 29 speed points; no Porta call is made for the intake here.
  case 1: // reed valve with a stop plate straight into the crankcase
    PaccoLamellare(l);
    sim.RegimeIniziale = 5000.0f;
    sim.RegimeFinale = 12000.0f;
    sim.PassoRegime = 250.0f;
    break;
  default: { // rotary valve and variable exhaust timing
    // The intake is no piston port but the disc valve's port: its record is absent as a
    // piston port and carries the valve's timing, dimensions and outline instead.
    DatiLuce& v = p.Luci[LuceAspirazione];
    v.Presente = 0;
    v.Visibile = 0;
    v.Colore = ColoreLuceAspirazione;
    v.ValvolaRotante = -1;
    v.AperturaValvolaRotante() = 140.0f;
    v.DurataValvolaRotante() = 210.0f;
    PortaValvola(v, 42.0f, 18.0f, 10.0f);
    // A rotary valve is no reed valve: the developed view's Next leaves the reed group so.
    l.AspirazioneLamellare = 0;
    l.PresenzaStop = 0;
    l.Inserito = 0;
    a.AnticipoValvolaRotante = 140.0f;
    s.FasaturaVariabile = -1;
    s.AngoloFaseMinima = 78.0f;
    s.RegimeFaseMinima = 7000;
    s.RegimeFaseMassima = 10500;
    sim.RegimeIniziale = 6000.0f;
    sim.RegimeFinale = 13000.0f;
    sim.PassoRegime = 250.0f;
    break;
  }
  }
  p.LuciInserite = -1;
  p.ConfigurazioneInserita = -1;
  p.DistanzeInserite = -1;
  p.DistribuzioneInserita = -1;
  // The port configuration page gives every port its kind's colour, absent ones too (the
  // timing page draws their buttons in it): a test entered in the program has them all.
  for (int l = LuceScaricoPrincipale; l <= LuceAspirazioneProlungata; ++l)
    p.Luci[static_cast<size_t>(l)].Colore = l <= LuceScaricoAusiliario ? ColoreLuceScarico
                                            : l <= LuceBoost            ? ColoreLuceTravaso
                                                                        : ColoreLuceAspirazione;
}

// Compression, advance, duct lengths, ambient and speeds are drawn afresh; the rest are scaled.
// The single scalaAlesaggio draw also scales the transfer width, exhaust inlet diameter and port
// widths, so they follow the bore.
void PerturbaMotore(std::mt19937& gen, DatiProva& p) {
  auto U = [&](double a, double b) { return static_cast<float>(std::uniform_real_distribution<double>(a, b)(gen)); };
  const float scalaAlesaggio = U(0.85, 1.15);
  p.Manovellismo.Alesaggio *= scalaAlesaggio;
  p.Manovellismo.Corsa *= U(0.85, 1.15);
  p.Manovellismo.LunghezzaBiella = p.Manovellismo.Corsa * U(1.8, 2.4);
  p.Combustione.RapportoCompressione = U(6.0, 9.0);
  p.Combustione.AnticipoAccensione = U(10.0, 30.0);
  p.Alimentazione.LunghezzaCondottoAspirazione = U(50.0, 499.0);
  p.Alimentazione.LunghezzaTravasi = U(15.0, 200.0);
  p.Alimentazione.DiametroVenturi *= U(0.8, 1.2);
  p.Alimentazione.LarghezzaTravasi[1] *= scalaAlesaggio * U(0.85, 1.15);
  auto& s = p.Scarico;
  s.LunghezzaCondottoCilindro *= U(0.5, 1.5);
  s.LunghezzaIniziale *= U(0.8, 1.2);
  s.DiametroInizialeIngresso *= scalaAlesaggio * U(0.9, 1.1);
  s.DiametroInizialeUscita = s.DiametroInizialeIngresso * U(1.0, 1.2);
  for (int j = 1; j <= 2; ++j) {
    s.LunghezzeDivergente[static_cast<size_t>(j)] *= U(0.8, 1.2);
    s.DiametriDivergente[static_cast<size_t>(j)] *= U(0.85, 1.15);
  }
  s.LunghezzaCentrale *= U(0.5, 1.5);
  s.LunghezzeConvergente[1] *= U(0.8, 1.2);
  s.DiametriConvergente[1] *= U(0.85, 1.15);
  s.LunghezzaFinale *= U(0.6, 1.4);
  s.LunghezzaTotale = Calcoli::TotaleScarico(s);
  for (int g : {LuceScaricoPrincipale, LuceTravaso1, LuceAspirazione}) {
    DatiLuce& l = p.Luci[static_cast<size_t>(g)];
    // Absent ports, such as the rotary valve's intake (Presente 0), take no draws, so the number
    // of draws per call depends on the engine; adding or reordering any draw shifts every later
    // engine.
    if (l.Presente != -1) continue;
    l.AngoloApertura += U(-8.0, 8.0);
    l.Larghezza *= scalaAlesaggio * U(0.85, 1.15);
  }
  auto& sim = p.Simulazione;
  sim.TemperaturaAmbiente = U(-9.0, 39.0);
  sim.PressioneAmbiente = U(760.0, 1090.0);
  sim.TemperaturaScaricoTaratura = U(300.0, 900.0);
  // Start 12000 and a draw of 5000 give 17000, a step of 500 (11 points) and calibration at 14500.
  // The range is never below 1000 rpm, so the 200 floor acts below 2000: 1500 gives 150, raised to
  // 200.
  sim.RegimeIniziale = std::round(U(1000.0, 20000.0));
  sim.RegimeFinale = std::min(23000.0f, sim.RegimeIniziale + std::round(U(1000.0, 9000.0)));
  sim.PassoRegime = std::max(200.0f, std::round((sim.RegimeFinale - sim.RegimeIniziale) / 10.0f));
  sim.RegimeTaratura = std::round((sim.RegimeIniziale + sim.RegimeFinale) / 2.0f);
}

// Every factor U() is drawn from 0.85 to 1.15.
void PerturbaMotoreVicino(std::mt19937& gen, DatiProva& p) {
  auto U = [&]() { return static_cast<float>(std::uniform_real_distribution<double>(0.85, 1.15)(gen)); };
  auto& m = p.Manovellismo;
  m.Alesaggio *= U();
  m.Corsa *= U();
  m.LunghezzaBiella *= U();
  p.Combustione.RapportoCompressione *= U();
  p.Combustione.AnticipoAccensione *= U();
  auto& a = p.Alimentazione;
  a.DiametroVenturi *= U();
  a.LunghezzaCondottoAspirazione *= U();
  a.VolumeCarter *= U();
  a.LunghezzaTravasi *= U();
  a.LarghezzaTravasi[1] *= U();
  auto& s = p.Scarico;
  s.LunghezzaCondottoCilindro *= U();
  s.LunghezzaIniziale *= U();
  s.DiametroInizialeIngresso *= U();
  // The max and min calls keep the diameters in order after their draws: an inlet drawn to 41.4
  // and an outlet drawn to 36 leaves the outlet at 41.4. `precedente` carries the last diameter
  // from the diverging into the converging partitions.
  s.DiametroInizialeUscita = std::max(s.DiametroInizialeUscita * U(), s.DiametroInizialeIngresso);
  float precedente = s.DiametroInizialeUscita;
  for (int j = 1; j <= s.PartizioniDivergente; ++j) {
    const auto k = static_cast<size_t>(j);
    s.LunghezzeDivergente[k] *= U();
    s.DiametriDivergente[k] = std::max(s.DiametriDivergente[k] * U(), precedente);
    precedente = s.DiametriDivergente[k];
  }
  s.LunghezzaCentrale *= U();
  for (int j = 1; j <= s.PartizioniConvergente; ++j) {
    const auto k = static_cast<size_t>(j);
    s.LunghezzeConvergente[k] *= U();
    s.DiametriConvergente[k] = std::min(s.DiametriConvergente[k] * U(), precedente);
    precedente = s.DiametriConvergente[k];
  }
  s.LunghezzaFinale *= U();
  s.LunghezzaTotale = Calcoli::TotaleScarico(s);
  for (int g : {LuceScaricoPrincipale, LuceTravaso1, LuceAspirazione}) {
    DatiLuce& l = p.Luci[static_cast<size_t>(g)];
    if (l.Presente != -1) continue;
    l.AngoloApertura += std::uniform_real_distribution<float>(-8.0f, 8.0f)(gen);
    l.Larghezza *= U();
  }
}

void MotoreConvergenza(int k, DatiProva& p) {
  // Engines 0 to k are built in turn on one generator, since each engine's draw count varies with
  // its ports and engine k's draws can only be reached by replaying the earlier ones. Each
  // CreaMotore clears what the previous engine left in p.
  std::mt19937 gen(SemeConvergenza);
  for (int j = 0; j <= k; ++j) {
    CreaMotore(j % 3, p);
    PerturbaMotoreVicino(gen, p);
  }
}

} // namespace Banco
