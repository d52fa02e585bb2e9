#include "simulation/PrestSimulazione.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/PrestValori.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "ports/AltezzeLuci.h"
#include "ports/LuciTabelle.h"
#include "ports/ValoriLuci.h"
#include "project/CalcoliCinematica.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/ValoriProva.h"
#include "project/ValoriRifiutati.h"
#include "simulation/CronacaCorsa.h"
#include "simulation/PrestCondotti.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestFlussi.h"
#include "simulation/PrestLamelle.h"
#include "simulation/PrestLuci.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"
#include "simulation/PrestVolumi.h"

namespace Prest {

namespace {

// Runs started so far: a calibration run learns from it whether its follow-up forms
// ran a sweep of their own.
int64_t EsecuzioniAvviate = 0;

// The pressure ratio of a node from its sound-speed ratio (gamma = 1.4): A^7.
float Potenza7(float a) {
  const float a2 = a * a;
  return a2 * a2 * a2 * a;
}

float Coseno(float gradi) { return static_cast<float>(std::cos(gradi * GradoRadiantiCalcolo)); }
float Seno(float gradi) { return static_cast<float>(std::sin(gradi * GradoRadiantiCalcolo)); }

// |area| of group g at step s, m2.
float AreaGruppo(const Motore& mot, int s, int g) { return std::fabs(mot.AreaLuci[LUCI::IndiceAreaLuci(g, s)]) / 1e6f; }

// Piston travel (m) of the current test at a quarter-degree step (rounded, checked).
float Corsa(const Motore& mot, float passo) {
  return mot.CorsaPistoneQuarti[static_cast<size_t>(PassoTabella(passo))] / 1000.0f;
}

int Nodi(const Motore& mot, float lunghezzaMm, float Ta, float Tb) {
  int n = 0;
  CalcolaNumeroCelle(mot, n, lunghezzaMm, Ta, Tb);
  return n;
}

// Calls sezione(length mm, start diameter, end diameter) for every section of the exhaust
// the test uses, from the port to the outlet.
template <class F> void PerSezioneScarico(const Motore& mot, F&& sezione) {
  const auto& D = mot.DiametriScarico;
  const auto& L = mot.LunghezzeScarico;
  if (L[1] != 0.0f) sezione(L[1], D[1], D[1]);
  sezione(L[2], D[1], D[2]);
  sezione(L[3], D[2], D[3]);
  for (int j = 2; j <= 8; ++j) {
    if (mot.PartizioniDivergente > j - 1) sezione(L[2 + j], D[2 + j - 1], D[2 + j]);
  }
  if (L[11] != 0.0f) sezione(L[11], D[10], D[11]);
  sezione(L[12], D[11], D[12]);
  for (int j = 2; j <= 4; ++j) {
    if (mot.PartizioniConvergente > j - 1) sezione(L[11 + j], D[11 + j - 1], D[11 + j]);
  }
  sezione(L[16], D[15], D[15]);
}

// Into how many equal parts each of a section's `celle` cells, diameter d1 to d2 (m), is
// split. A whole cell whose narrow end's |ln(A(i+1)/A(i))| exceeds LimiteAreaCella takes its
// area term too coarsely (over a 30 mm cell of a 118 -> 22 mm cone over 120 mm, an area ratio
// of 4.4, the velocity triples, and steady flow left the cone with 54 % more gas than entered
// it). Split cells integrate the term over the cell (the sub-steps' Simpson rule) and keep a
// steady flow's mass within 0.2 % up to twice that ratio: they are split into the fewest
// parts, at least two, that keep it, since the sub-steps cost parts squared.
//
// The parts cost their square in cell-steps (as many sub-steps as parts), and a cone whose
// narrow end is a fraction of a millimetre (a tail pipe of 0.05 mm under a 110 mm belly)
// would want hundreds: no more than PartiMassime are made (GradinoCono below takes the rest).
double PartiNecessarie(int celle, float d1, float d2) {
  const double dmin = std::min(d1, d2), passo = std::fabs(static_cast<double>(d2) - d1) / std::max(celle, 1);
  if (!(LimiteAreaCella > 0.0f) || !(dmin > 0.0) || !(passo > 0.0) || !std::isfinite(passo)) return 1;
  // Within a bound B when 2 ln(1 + passo / (parts dmin)) <= B.
  if (2.0 * std::log1p(passo / dmin) <= LimiteAreaCella * (1.0 + 1e-9)) return 1;
  return std::max(2.0, std::ceil(passo / (dmin * std::expm1(LimiteAreaCella)) - 1e-9));
}
int PartiCella(int celle, float d1, float d2) {
  return static_cast<int>(std::min(PartiNecessarie(celle, d1, d2), 64.0));
}

// The most parts the cells of a section of `celle` cells are split into: a section's
// sub-steps take at most SottopassiSezione cell-steps per step of the reference mesh
// (parts squared times cells), and never fewer than two parts (the reference engines' cones
// take two over eight cells).
constexpr int SottopassiSezione = 64;
int PartiMassime(int celle) {
  return std::max(2, static_cast<int>(std::sqrt(static_cast<double>(SottopassiSezione) / std::max(celle, 1))));
}

// A cone whose narrow end its cells cannot follow within PartiMassime parts: its narrow end
// is an area step (two nodes at one place, RisolviGradino) to the diameter from which they
// can, and the cone runs from there to its wide end over the section's whole length. The
// narrowing the step stands for is shorter than a part of a cell: its gas crosses it in a
// fraction of the time step, as a nozzle does, and holds next to nothing; followed with the
// cone's cells, it took hundreds of sub-steps per step and its flow, turning sonic where the
// area fell by 28 over one part, left the step's range (a tail pipe of 0.05 mm). Returns that
// diameter, 0 for a cone its cells follow.
float GradinoCono(int celle, float d1, float d2) {
  if (celle < 1 || PartiNecessarie(celle, d1, d2) <= PartiMassime(celle)) return 0.0f;
  // P parts suffice for a narrow end d when (D - d) / (celle d) <= P (e^B - 1), D the wide end.
  const double P = PartiMassime(celle), larga = std::max(d1, d2);
  return static_cast<float>(larga / (1.0 + celle * P * std::expm1(LimiteAreaCella)) * (1.0 + 1e-6));
}

// Into how many parts each cell of a duct of `nodi` nodes, diameter d1 to d2 (m), is split:
// at least CelleMinimeCondotto cells in all. A duct whose split cells would still widen
// by more than an area ratio of e (|ln(A(i+1)/A(i))| above 1, a port of a few mm2 opening
// into a carburettor-sized duct) keeps its whole cells: split, their sub-steps of feet in
// space emptied such a duct when they took the area term at the foot, while its whole cells
// take the slow path that averages the term over the cell.
int PartiCondotto(int nodi, float d1, float d2) {
  const int celle = nodi - 1;
  if (celle < 1 || celle >= CelleMinimeCondotto) return 1;
  const int parti = (CelleMinimeCondotto + celle - 1) / celle;
  const double dmin = std::min(d1, d2), passo = std::fabs(static_cast<double>(d2) - d1) / (celle * parti);
  if (dmin > 0.0 && 2.0 * std::log1p(passo / dmin) > 1.0) return 1;
  return parti;
}

// How the intake duct's `nodi` nodes (before a split), diameter d1 at its port end to d2 at
// its mouth (m), are meshed: their diameters at the two ends, and the area ratio of each end's
// opening to its node (1 where they are alike). A duct whose area changes more over a cell
// than the cell follows (a rotary valve's window of 7,900 mm2 onto a venturi of 92 mm2 over
// a 15 mm duct, an area ratio of 85 in its one cell) took the area term of that cell as no
// integral of anything: its port end let out within a few steps more gas than the duct
// held, and the run made the rest (77 to 700 kW from 125 cm3). Split as a strong exhaust
// cone is, its parts still needed their gas put right by a third every few steps. Such a
// duct is short beside the waves (its gas crosses it within a few degrees): it runs, in its
// whole cells, from its wide end towards its narrow one as far as a cell follows
// (LimiteAreaCella per cell), and its narrow end is an area step there, that end's opening a
// restriction of its node, as a strong exhaust cone's step at an end is. The gas it holds is
// the real cone's: the cone of the cells is narrowed by one factor until it holds as much,
// and the opening at its wide end is then wider than its node (its area ratio capped at
// 0.95 of the node, as any opening as wide as its pipe). Ducts the cells follow keep their cone.
struct CondottoDiviso {
  float d1 = 0, d2 = 0;
  float ingresso = 1.0f, uscita = 1.0f; // area ratios of the port end's and the mouth's openings to their nodes
};
CondottoDiviso DividiAspirazione(int nodi, float d1, float d2) {
  CondottoDiviso c{d1, d2};
  const int celle = nodi - 1;
  const double larga = std::max(d1, d2), stretta = std::min(d1, d2);
  // The narrowest end the cells follow: the narrow end's cell within the bound.
  const double seguita = larga / (1.0 + celle * std::expm1(0.5 * LimiteAreaCella)) * (1.0 + 1e-6);
  if (celle < 1 || !(stretta > 0.0) || stretta >= seguita) return c;
  // The gas each holds: the real cone's volume over its length, and the cells' (their nodes'
  // areas, the end nodes half a cell each), per unit length; by the same scale in diameter.
  const double reale = (larga * larga + larga * stretta + stretta * stretta) / 3.0;
  double celleCono = 0.0;
  for (int i = 0; i <= celle; ++i) {
    const double d = larga + (seguita - larga) * i / celle;
    celleCono += (i == 0 || i == celle ? 0.5 : 1.0) * d * d / celle;
  }
  const double k = std::min(1.0, std::sqrt(reale / celleCono));
  const float dLarga = static_cast<float>(k * larga), dStretta = static_cast<float>(k * seguita);
  const auto rapporto = [](double aperta, float nodo) {
    return static_cast<float>(aperta * aperta / (double(nodo) * nodo));
  };
  if (d1 < d2) {
    c = {dStretta, dLarga, rapporto(d1, dStretta), rapporto(d2, dLarga)};
  } else {
    c = {dLarga, dStretta, rapporto(d1, dLarga), rapporto(d2, dStretta)};
  }
  return c;
}

// Sub-steps of a run of cells split into `parti` (their Courant ratio to the reference
// mesh's): as many as keep them within the program's margin of 0.9 at the run's margin.
int Sottopassi(float parti) {
  constexpr float CourantSottopassi = 0.9f;
  return std::max(1, static_cast<int>(std::ceil(parti * MargineStabilita / CourantSottopassi - 1e-4f)));
}

// How many times a point that leaves what the step can follow is computed again, each at
// half the time step of the last.
constexpr int RipreseMinorPasso = 2;

// The hottest exhaust gas a speed point takes (K).
constexpr float TemperaturaScaricoMassima = 1173.0f;

void Pausa(FinestraSimulazione* finestra) {
  if (!finestra) return;
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < fine) Platform::DoEvents();
}

void InizioTraccia(Stato& st, FinestraSimulazione* finestra) {
  st.PuntoTraccia = 1;
  st.TracciaX0 = DiagrammaSinistra;
  st.PixelPerGradoGiro = (DiagrammaDestra - DiagrammaSinistra) / 360.0f;
  st.ScalaTraccia = finestra->PreparaDiagramma(st.ContatoreCicli > 1 || st.IndiceRegime > 1);
}

void DisegnaPunto(Stato& st, FinestraSimulazione* finestra) {
  const float x =
      static_cast<float>(Platform::Int((st.AngoloGiro - st.AperturaScarico) * st.PixelPerGradoGiro)) + st.TracciaX0;
  const float y[3] = {BaseScarico - (st.RapportoPressioneScarico - 1.0f) * st.ScalaTraccia,
                      BaseAspirazione - (st.RapportoPressioneAspirazione - 1.0f) * st.ScalaTraccia,
                      BaseAspirazione - (st.RapportoPressioneCarter - 1.0f) * st.ScalaTraccia};
  constexpr int32_t colori[3] = {255, 0xFF0000, 0x8000};
  if (st.PuntoTraccia != 1)
    for (int c = 0; c < 3; ++c)
      if (finestra->CurvaAttiva(c)) finestra->Linea(st.PrecedenteX, st.PrecedenteY[c], x, y[c], colori[c]);
  st.PrecedenteX = x;
  for (int c = 0; c < 3; ++c) st.PrecedenteY[c] = y[c];
  st.PuntoTraccia += 1;
}

void FineCiclo(const Motore& mot, Stato& st, FinestraSimulazione* finestra) {
  st.AngoloCiclo -= 360.0f;
  if (finestra) finestra->MostraCiclo(st.ContatoreCicli, st.RegimeCorrente);
  st.CicloCorrente += 1;
  const int c = st.CicloCorrente;
  if (c >= static_cast<int>(st.PotenzaCiclo.size())) throw ErroreSimulazione("cycle slots exhausted");
  st.PmeCarterCiclo[c] = st.PmeCarterAccumulata;
  st.PmiCilindroCiclo[c] = st.PmiCilindroAccumulata;
  st.PmeCiclo[c] = st.PmiCilindroCiclo[c] + st.PmeCarterCiclo[c] - st.AttritoPme;
  st.PotenzaCiclo[c] =
      static_cast<float>(static_cast<double>(st.PmeCiclo[c]) * mot.Cilindrata * st.RegimeCorrente / 60.0 / 1000.0);
  st.PmeCarterAccumulata = 0;
  st.PmiCilindroAccumulata = 0;
  st.GasAspiratoCiclo[c] = st.GasAspiratoCorrente;
  st.GasAspiratoCorrente = 0;
  st.GasFrescoCiclo[c] = st.MassaCilindro + GasCarterCondotti(mot, st);
  st.MassePenultimoCiclo = st.MasseUltimoCiclo;
  st.MasseUltimoCiclo = st.MasseCiclo;
  st.MasseCiclo.fill(0.0);
  st.PassiCiclo = 0;
}

// Reed valve of the time step (sub-step 16).
void PassoLamelle(const Motore& mot, Stato& st, FinestraSimulazione* finestra) {
  const float a = 4.0f * mot.AperturaAspirazione;
  const float b = 4.0f * mot.AngoloInizioAspirazioneProlungata;
  const float theta = st.IndiceAngolo;
  const float pInt = st.RapportoPressioneAspirazione, pCc = st.RapportoPressioneCarter,
              pCyl = st.RapportoPressioneCilindro;
  const int16_t config = mot.ConfigAspirazione;
  if (finestra) finestra->MostraAngolo(theta / 4.0f);
  if (!(st.LamellaAperta == 1 || pCc < pInt || (config == 2 && pCyl < pInt))) return;
  const bool portaAperta = theta <= a || theta >= 1440.0f - a;
  auto passo = [&](float valle) {
    AvanzaLamelle(mot, st, pInt, valle, st.AmpiezzeModali, st.VelocitaModali, st.IndiceStop, st.IndiceSede,
                  st.AreaFlussoLamelle, st.QuoteLamella, st.AscisseLamella, mot.LunghezzaLamella);
  };
  if (config == 0) {
    passo(pCc);
  } else if (config == 1) {
    st.PressioneValle = portaAperta ? pCc : pInt;
    if (st.LamellaAperta == 1 || st.PressioneValle != pInt) passo(st.PressioneValle);
  } else if (config == 2) {
    if (portaAperta) {
      passo(pCc);
    } else {
      st.PressioneValle = (b <= theta && theta <= 1440.0f - b) ? pCyl : pInt;
      if (st.LamellaAperta == 1 || st.PressioneValle != pInt) passo(st.PressioneValle);
    }
  }
  const float A = st.AreaFlussoLamelle;
  const int d = GradoCorrente(st);
  if (A == 0.0f) {
    st.TabellaAreaLamelle[d] = 0;
    st.LamellaAperta = 0;
    return;
  }
  static CosenoFisso cosenoAspirazione, cosenoBoost, cosenoAspirazioneA;
  auto areaPorta = [&](float coseno) { return AreaGruppo(mot, PassoTabella(theta), 7) * 1e6f * coseno; };
  if (config == 0) {
    st.TabellaAreaLamelle[d] = A * 1e6f;
  } else if (config == 1 || (config == 2 && portaAperta)) {
    st.TabellaAreaLamelle[d] = Minimo2(areaPorta(cosenoAspirazione(mot.AngoloCondottoAspirazione)), A * 1e6f);
  } else if (config == 2 && b < theta && theta < 1440.0f - b) {
    const float cBoost = cosenoBoost(mot.AngoloCondottoAspirazioneBoost);
    st.TabellaAreaLamelle[d] =
        Minimo2(areaPorta(cBoost), A * cosenoAspirazioneA(mot.AngoloCondottoAspirazione) * cBoost * 1e6f);
  }
  st.LamellaAperta = 1;
}

void ControllaStato(Stato& st) {
  const bool valido = std::isfinite(st.PressioneCilindro) && std::isfinite(st.TemperaturaCilindro) &&
                      std::isfinite(st.PressioneCarter) && std::isfinite(st.TemperaturaCarter) &&
                      st.MassaCilindro > 0.0f && st.MassaCarter > 0.0f && st.TemperaturaCilindro > 0.0f &&
                      st.TemperaturaCarter > 0.0f && std::isfinite(st.LambdaScarico[1]) &&
                      std::isfinite(st.BetaScarico[1]);
  if (!valido) throw ErroreNumerico("the engine state is no longer physical");
}

} // namespace

// ---- Set-up -------------------------------------------------------------------------

void CopiaDatiProva(const DatiProva& p, const std::vector<float>& areaLuci, Motore& mot) {
  const DatiManovellismo& m = p.Manovellismo;
  const DatiAlimentazione& a = p.Alimentazione;
  const DatiCombustione& c = p.Combustione;
  const DatiScarico& e = p.Scarico;
  const DatiSimulazione& s = p.Simulazione;
  mot.Nome = p.NomeFile.empty() || p.NomeProva.empty() ? p.NomeFile + p.NomeProva
                                                        : p.NomeFile + " \"" + p.NomeProva + "\"";
  // The crank: bore and stroke, the displacement its kinematics give, the piston travel.
  mot.Alesaggio = m.Alesaggio;
  mot.Corsa = m.Corsa;
  Calcoli::TabelleCinematica cinematica;
  Calcoli::CalcolaTabelleCinematica(m.Alesaggio, m.Corsa, m.LunghezzaBiella, static_cast<float>(m.RegimeStudio), cinematica);
  Grafici::TabellaCorsaPistone(m.Corsa, m.LunghezzaBiella, mot.CorsaPistoneQuarti);

  mot.AnticipoValvolaRotante = a.AnticipoValvolaRotante;
  mot.RapportoCompressioneCarter = Calcoli::RapportoCompressioneCarterDa(cinematica.Cilindrata, a.VolumeCarter);
  mot.RapportoCompressione = c.RapportoCompressione;
  mot.AnticipoAccensione = c.AnticipoAccensione;
  mot.RegimeFaseMinima = e.RegimeFaseMinima;
  mot.RegimeFaseMassima = e.RegimeFaseMassima;
  mot.AngoloFaseMinima = static_cast<float>(Platform::RoundHalfEven(e.AngoloFaseMinima));
  const float lunghezze[17] = {0,
                               e.LunghezzaCondottoCilindro,
                               e.LunghezzaIniziale,
                               e.LunghezzeDivergente[1],
                               e.LunghezzeDivergente[2],
                               e.LunghezzeDivergente[3],
                               e.LunghezzeDivergente[4],
                               e.LunghezzeDivergente[5],
                               e.LunghezzeDivergente[6],
                               e.LunghezzeDivergente[7],
                               e.LunghezzeDivergente[8],
                               e.LunghezzaCentrale,
                               e.LunghezzeConvergente[1],
                               e.LunghezzeConvergente[2],
                               e.LunghezzeConvergente[3],
                               e.LunghezzeConvergente[4],
                               e.LunghezzaFinale};
  for (int i = 1; i <= 16; ++i) mot.LunghezzeScarico[i] = lunghezze[i];
  mot.PartizioniDivergente = e.PartizioniDivergente;
  mot.PartizioniConvergente = e.PartizioniConvergente;
  mot.DiametriScarico[1] = e.DiametroInizialeIngresso;
  mot.DiametriScarico[2] = e.DiametroInizialeUscita;
  for (int j = 1; j <= 8; ++j) mot.DiametriScarico[2 + j] = e.DiametriDivergente[j];
  mot.DiametriScarico[11] = mot.PartizioniDivergente >= 1 && mot.PartizioniDivergente <= 8
                                ? e.DiametriDivergente[static_cast<size_t>(mot.PartizioniDivergente)]
                                : 0.0f;
  for (int j = 1; j <= 4; ++j) mot.DiametriScarico[11 + j] = e.DiametriConvergente[j];
  mot.LunghezzaAspirazioneMm = a.LunghezzaCondottoAspirazione;
  mot.DiametroVenturiMm = a.DiametroVenturi;
  mot.AspirazioneLamellare = p.Lamelle.AspirazioneLamellare == -1 ? "S" : "N";
  mot.Lamelle = p.Lamelle;
  // The port law measured for the test, and its port set and timing.
  mot.AreaLuci = areaLuci;
  const LUCI::ParoleLuci parole = LUCI::ParoleDaLuci(p.Luci);
  mot.NumeroLuciGruppo = LUCI::GruppiDaParole(parole);
  mot.ScarichiAusiliari = parole.ScarichiAusiliari;
  mot.ConfigTravasi = parole.ConfigTravasi;
  mot.ConfigBoost = parole.ConfigBoost;
  mot.ConfigAspirazione = parole.ConfigAspirazione;
  mot.ConfigValvolaRotante = parole.ConfigValvolaRotante;
  const LUCI::FasatureLuci f = LUCI::FasatureDaLuci(p.Luci);
  mot.AngoloInizioScarico = 180.0f - f.FasaturaScarico;
  mot.AngoloInizioScaricoAusiliario = 180.0f - f.FasaturaScaricoAusiliario;
  mot.AngoloInizioTravaso1 = 180.0f - f.FasaturaTravaso1;
  mot.AngoloInizioTravaso2 = 180.0f - f.FasaturaTravasi[0];
  mot.AngoloInizioTravaso3 = 180.0f - f.FasaturaTravasi[1];
  mot.AngoloInizioBoost = 180.0f - f.FasaturaBoost;
  mot.AngoloInizioAspirazioneProlungata = 180.0f - f.FasaturaAspirazioneProlungata;
  mot.FasaturaAspirazione = f.FasaturaAspirazione;
  mot.MassimaAperturaAspirazione = f.MassimaAperturaAspirazione;
  mot.AperturaValvolaRotante = f.AperturaValvolaRotante;
  mot.DurataValvolaRotante = f.DurataValvolaRotante;
  mot.AngoloValvolaVersionePrecedente = p.AngoloValvolaVersionePrecedente;
  // The directions of the ports and ducts, the transfer ducts' widths over their ports'.
  mot.AngoloCondottoScarico = e.AngoloCondottoScarico;
  mot.AngoloCondottoAspirazione = a.AngoloCondottoAspirazione;
  mot.AngoloCondottoAspirazioneBoost = a.AngoloCondottoAspirazioneBoost;
  mot.AngoloTravaso1 = a.AngoloTravasi[1];
  mot.AngoloTravaso2 = a.AngoloTravasi[2];
  mot.AngoloTravaso3 = a.AngoloTravasi[3];
  mot.AngoloBoost = a.AngoloBoost;
  mot.RapportoLarghezzaTravaso1 = Calcoli::RapportoLarghezzaTravaso(a.LarghezzaTravasi[1], p.Luci[LuceTravaso1]);
  mot.RapportoLarghezzaTravaso2 = Calcoli::RapportoLarghezzaTravaso(a.LarghezzaTravasi[2], p.Luci[LuceTravaso2]);
  mot.RapportoLarghezzaTravaso3 = Calcoli::RapportoLarghezzaTravaso(a.LarghezzaTravasi[3], p.Luci[LuceTravaso3]);
  mot.LunghezzaTravasi = a.LunghezzaTravasi;
  // The combustion.
  mot.RendimentoCombustione = c.RendimentoCombustione;
  mot.RapportoAriaBenzina = c.RapportoAriaBenzina;
  mot.PotereCalorifico = c.PotereCalorifico;
  mot.FasaturaVariabile = e.FasaturaVariabile == -1;
  mot.DurataCombustione = Calcoli::DurataCombustione;
  mot.CorrezionePotenza = Calcoli::CorrezioneTaratura(s);
  // Ambient, calibration and the speed range.
  mot.TemperaturaAmbiente = s.TemperaturaAmbiente;
  mot.PressioneAmbiente = s.PressioneAmbiente;
  mot.TemperaturaScaricoTaratura = s.TemperaturaScaricoTaratura;
  mot.RegimeTaratura = Calcoli::RegimeIntero(s.RegimeTaratura);
  mot.RegimeIniziale = Calcoli::RegimeIntero(s.RegimeIniziale);
  mot.RegimeFinale = Calcoli::RegimeIntero(s.RegimeFinale);
  mot.PassoRegime = Calcoli::RegimeIntero(s.PassoRegime);
}

void CalcolaGeometria(Motore& mot) {
  const float pi = static_cast<float>(PiGreco);
  const float D = mot.Alesaggio / 1000.0f, S = mot.Corsa / 1000.0f;
  mot.AreaPistone = D * (D * pi) / 4.0f;
  mot.Cilindrata = mot.AreaPistone * S;
  if (mot.RapportoCompressioneCarter - 1.0f == 0.0f) throw ErroreSimulazione("crankcase compression ratio of 1");
  mot.VolumeMinimoCarter = mot.Cilindrata / (mot.RapportoCompressioneCarter - 1.0f);
  // The exhaust lengths stay in millimetres for the meshes; the diameters become metres.
  for (int i = 1; i <= 15; ++i) mot.DiametriScarico[i] /= 1000.0f;
  // Cones and sections the pipe does not use take the diameter of the one before.
  auto& DS = mot.DiametriScarico;
  for (int j = 2; j <= 8; ++j)
    if (!(mot.PartizioniDivergente > j - 1)) DS[2 + j] = DS[2 + j - 1];
  if (mot.LunghezzeScarico[11] == 0.0f) DS[11] = DS[10];
  for (int j = 2; j <= 4; ++j)
    if (!(mot.PartizioniConvergente > j - 1)) DS[11 + j] = DS[11 + j - 1];
  mot.AreaIngressoScarico = pi * mot.DiametriScarico[1] * mot.DiametriScarico[1] / 4.0f;
  const float dFlusso = mot.LunghezzeScarico[1] != 0.0f ? mot.DiametriScarico[1] : mot.DiametriScarico[2];
  mot.AreaFlussoScarico = pi * dFlusso * dFlusso / 4.0f;
  mot.LunghezzaCondottoTravaso = mot.LunghezzaTravasi / 1000.0f;
  mot.LunghezzaCondottoAspirazione = mot.LunghezzaAspirazioneMm / 1000.0f;
  mot.DiametroVenturi = mot.DiametroVenturiMm / 1000.0f;
  mot.AreaVenturi = pi * mot.DiametroVenturi * mot.DiametroVenturi / 4.0f;
  if (mot.ModelloReed) PreparaLamelle(mot);
}

// The greatest ratio of the venturi's area to the intake duct's at the port.
constexpr float RapportoDiffusoreAspirazione = 16.0f;
// The piston's area over the least transfer duct's.
constexpr float RapportoCondottoTravaso = 32.0f;

void CalcolaAreeRiferimento(Motore& mot) {
  const auto& n = mot.NumeroLuciGruppo;
  mot.AreaRiferimentoTravasi =
      AreaGruppo(mot, LUCI::PassoPMI, 3) * Coseno(mot.AngoloTravaso1) * mot.RapportoLarghezzaTravaso1;
  if (n[4] > 0)
    mot.AreaRiferimentoTravasi +=
        AreaGruppo(mot, LUCI::PassoPMI, 4) * Coseno(mot.AngoloTravaso2) * mot.RapportoLarghezzaTravaso2;
  if (n[5] > 0)
    mot.AreaRiferimentoTravasi +=
        AreaGruppo(mot, LUCI::PassoPMI, 5) * Coseno(mot.AngoloTravaso3) * mot.RapportoLarghezzaTravaso3;
  if (n[6] > 0) mot.AreaRiferimentoTravasi += AreaGruppo(mot, LUCI::PassoPMI, 6) * Coseno(mot.AngoloBoost);

  if (mot.AspirazioneLamellare == "N" && mot.ConfigAspirazione == 1) {
    mot.AreaRiferimentoAspirazione = AreaGruppo(mot, 0, 7) * Coseno(mot.AngoloCondottoAspirazione);
  } else if (mot.ConfigValvolaRotante == 1) {
    // The step comes from the rotary-valve angle of an imported older file; the angle is
    // cyclic, so the step is taken round the table. A test entered in this program has
    // no such angle and the step falls on the valve's opening edge, where the area is
    // 0: the reference is then the fully open valve, the largest area of its law.
    int32_t s = Platform::NInt(4.0 * (2.0 * mot.AngoloValvolaVersionePrecedente + 360.0 - mot.AperturaValvolaRotante));
    s = ((s % 1440) + 1440) % 1440;
    float area = AreaGruppo(mot, s, 7);
    if (area == 0.0f)
      for (int p = 0; p <= LUCI::UltimoPasso; ++p) area = Massimo2(area, AreaGruppo(mot, p, 7));
    mot.AreaRiferimentoAspirazione = area * Coseno(mot.AngoloCondottoAspirazione);
  }
  // (A reed block: its set-up has put its flow-area limit in AreaRiferimentoAspirazione, and
  // keeps it in LimiteAreaLamelle, the most the petals open.)
  // The intake duct runs from its port end to the venturi. A port or a reed block of a few
  // mm2 under a carburettor-sized venturi would make it a cone no 1-D flow follows (an area
  // ratio of hundreds over a few centimetres): its port end is then taken as wide as such a
  // duct can be, a sixteenth of the venturi's area, and the port or the reed a restriction
  // at that end (its flow ratio to the duct stays below 1). Ordinary intakes lie far within
  // it; an intake that opens nothing stays without a duct, which the run cannot compute.
  if (mot.AreaRiferimentoAspirazione > 0.0f)
    mot.AreaRiferimentoAspirazione =
        Massimo2(mot.AreaRiferimentoAspirazione, mot.AreaVenturi / RapportoDiffusoreAspirazione);
  if (n[8] > 0)
    mot.AreaAspirazioneProlungata =
        mot.AreaRiferimentoAspirazione *
        std::fabs(Seno(90.0f - mot.AngoloCondottoAspirazione - mot.AngoloCondottoAspirazioneBoost));
  mot.DiametroAspirazione = std::sqrt(4.0f * mot.AreaRiferimentoAspirazione / static_cast<float>(PiGreco));

  float sE = 4.0f * mot.AngoloInizioScarico;
  if (mot.ScarichiAusiliari == 1) sE = Minimo2(sE, 4.0f * mot.AngoloInizioScaricoAusiliario);
  mot.PassoAperturaScarico = sE;

  float sT = 4.0f * mot.AngoloInizioTravaso1;
  if (mot.ConfigTravasi > 1) {
    sT = Minimo2(sT, 4.0f * mot.AngoloInizioTravaso2);
    if (mot.ConfigTravasi > 2) {
      sT = Minimo2(sT, 4.0f * mot.AngoloInizioTravaso3);
      if (mot.ConfigBoost > 0) sT = Minimo2(sT, 4.0f * mot.AngoloInizioBoost);
    }
  }
  if (n[8] > 0) sT = Minimo2(sT, 4.0f * mot.AngoloInizioAspirazioneProlungata);
  mot.AngoloAperturaTravasi = sT / 4.0f;
  mot.CorsaAperturaTravasi = Corsa(mot, sT);

  if (mot.ConfigAspirazione == 1) {
    mot.CorsaAperturaAspirazione = Corsa(mot, 4.0f * mot.FasaturaAspirazione);
    mot.AperturaAspirazione = mot.FasaturaAspirazione;
  } else if (mot.ConfigValvolaRotante == 1) {
    mot.AperturaAspirazione = mot.AnticipoValvolaRotante;
  } else if (mot.ConfigAspirazione == 2) {
    mot.AperturaAspirazione = mot.FasaturaAspirazione;
  }
  mot.ChiusuraAspirazione = mot.AperturaAspirazione + mot.MassimaAperturaAspirazione;

  struct Modello {
    const char* nome;
    float b1, b0;
  };
  static constexpr Modello modelli[] = {{"UNIFLOW", -1.7827f, 0.2094f}, {"SCRE", -1.6709f, 0.1899f},
                                        {"C1", -1.6993f, 0.3053f},      {"YAM6", -1.3516f, 0.1435f},
                                        {"CD", -1.0104f, -0.117f},      {"QUBCR", -1.6325f, 0.1397f}};
  for (const auto& m : modelli)
    if (mot.ModelloLavaggio == m.nome) {
      mot.CoefficienteLavaggio = m.b1;
      mot.CostanteLavaggio = m.b0;
    }
}

void CalcolaTemperature(const Motore& mot, Stato& st) {
  st.TemperaturaScarico = (mot.TemperaturaScaricoTaratura + 273.0f) + 0.05f * (st.RegimeCorrente - mot.RegimeTaratura);
  if (st.TemperaturaScarico < 623.0f) st.TemperaturaScarico = 623.0f;
  if (st.TemperaturaScarico > TemperaturaScaricoMassima) st.TemperaturaScarico = TemperaturaScaricoMassima;
  st.TemperaturaTravaso = mot.TemperaturaAmbiente + 300.0f;
  st.TemperaturaAspirazione = mot.TemperaturaAmbiente + 280.0f;
  st.VelSuonoScarico = std::sqrt(mot.Gamma * mot.CostanteGas * st.TemperaturaScarico);
  st.VelSuonoTravaso = std::sqrt(mot.Gamma * mot.CostanteGas * st.TemperaturaTravaso);
  st.VelSuonoAspirazione = std::sqrt(mot.Gamma * mot.CostanteGas * st.TemperaturaAspirazione);
}

std::vector<float> LeggeAreeProva(int t) {
  std::vector<float> aree(LUCI::PassiAreaLuci * LUCI::GruppiAreaLuci, 0.0f);
  if (!Generale::ProvaValida(static_cast<int16_t>(t))) return aree;
  for (int g = 1; g <= 7; ++g)
    for (int s = 0; s <= LUCI::UltimoPasso; ++s)
      aree[LUCI::IndiceAreaLuci(g, s)] = Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)];
  return aree;
}

Motore CostruisciMotore(int prova) {
  return CostruisciMotore(Generale::Prove[static_cast<size_t>(prova)], LeggeAreeProva(prova),
                          static_cast<int16_t>(prova));
}

Motore CostruisciMotore(const DatiProva& prova, const std::vector<float>& areaLuci, int16_t slot) {
  Motore mot;
  mot.ProvaSimulata = slot;
  CopiaDatiProva(prova, areaLuci, mot);
  mot.ModelloReed = (mot.AspirazioneLamellare == "S" || mot.ConfigAspirazione != 1) && mot.ConfigValvolaRotante == 0;
  CalcolaGeometria(mot);
  CalcolaAreeRiferimento(mot);
  mot.FattoreAreaTravaso = 1.4f;
  // The transfer duct follows its ports' area at BDC; ports that barely open (a window of
  // a few hundredths of a millimetre) would make it a tube of a few mm2 between the
  // cylinder and the crankcase, whose waves no step holds. The duct is then as wide as a
  // thirty-second of the piston, and the ports a restriction at its end; the engines'
  // ordinary transfers lie far above it.
  mot.AreaCondottoTravaso = Massimo2(1.4f * mot.AreaRiferimentoTravasi, mot.AreaPistone / RapportoCondottoTravaso);
  mot.DiametroCondottoTravaso = std::sqrt(4.0f * mot.AreaCondottoTravaso / static_cast<float>(PiGreco));
  mot.RapportoImbocco = 1.0f;
  mot.GammaScarico = 1.3f;
  mot.Gamma = 1.4f;
  mot.CostanteGas = 287.0f;
  mot.PressioneRiferimento = mot.PressioneAmbiente * 101325.0f / 1020.0f;
  mot.TemperaturaRiferimento = mot.TemperaturaAmbiente + 273.0f;
  mot.DensitaRiferimento = mot.PressioneRiferimento / (mot.CostanteGas * mot.TemperaturaRiferimento);
  mot.MassaRiferimento = mot.Cilindrata * mot.DensitaRiferimento;
  mot.LunghezzaCellaRiferimento = CellaImpostata;
  mot.LunghezzaScarico = 0.0f;
  for (int i = 1; i <= 16; ++i) mot.LunghezzaScarico += mot.LunghezzeScarico[i] / 1000.0f;
  return mot;
}

// Nodes of the exhaust mesh (the exhaust's cells do not depend on the gas temperature).
int NodiScaricoMesh(const Motore& mot) {
  int nodi = 1;
  PerSezioneScarico(mot, [&](float lunghezzaMm, float d1, float d2) {
    const int celle = Nodi(mot, lunghezzaMm, 1.0f, 1.0f) - 1;
    const float gradino = GradinoCono(celle, d1, d2);
    nodi += gradino > 0.0f ? celle * PartiMassime(celle) + 1 : celle * PartiCella(celle, d1, d2);
    // (each section's count is bounded before it is summed)
    if (nodi > LimiteNodiCondotto) throw ErroreSimulazione("an exhaust of too many nodes");
  });
  return nodi;
}

void IniziaStato(const Motore& mot, Stato& st) {
  st = Stato{};
  st.RegimeCorrente = (StatoSimulazione == 0 || StatoSimulazione == 1) ? mot.RegimeTaratura : mot.RegimeIniziale;
  st.RapportoCompressioneEffettivo = mot.RapportoCompressione;
  st.AperturaScarico = mot.PassoAperturaScarico / 4.0f;
  st.ChiusuraScarico = 360.0f - st.AperturaScarico;
  st.CorsaAperturaScarico = Corsa(mot, mot.PassoAperturaScarico);
  st.PotenzaRegime.assign(MassimoIndiceRegime + 1, 0.0f);
  st.BilancioRegime.assign(MassimoIndiceRegime + 1, 0.0f);
  st.PotenzaCaricaRegime.assign(MassimoIndiceRegime + 1, 0.0f);
  if (mot.ModelloReed) DimensionaLamella(mot, st);
  CalcolaTemperature(mot, st);
  // The pipes' arrays once for the whole run: the exhaust's node count depends on its
  // lengths alone, the ducts' grows with the exhaust temperature, which a point takes
  // within 623..1173 K.
  const int nodiScarico = NodiScaricoMesh(mot);
  // (a duct of fewer cells than CelleMinimeCondotto is split into fewer than twice as many)
  const int nodiCondotti =
      std::max({Nodi(mot, mot.LunghezzaTravasi, TemperaturaScaricoMassima, st.TemperaturaTravaso),
                Nodi(mot, mot.LunghezzaAspirazioneMm, TemperaturaScaricoMassima, st.TemperaturaAspirazione),
                2 * std::max(CelleMinimeCondotto, 0) + 1});
  DimensionaCondotti(st, nodiScarico, nodiCondotti);
}

void CalcolaFasaturaVariabile(const Motore& mot, Stato& st) {
  st.PassoAperturaFaseMinima = 4.0f * (180.0f - mot.AngoloFaseMinima);
  const float n = st.RegimeCorrente;
  if (n <= mot.RegimeFaseMinima) {
    st.PassoAperturaVariabile = st.PassoAperturaFaseMinima;
  } else if (n >= mot.RegimeFaseMassima) {
    st.PassoAperturaVariabile = mot.PassoAperturaScarico;
  } else {
    st.PassoAperturaVariabile =
        st.PassoAperturaFaseMinima - (st.PassoAperturaFaseMinima - mot.PassoAperturaScarico) /
                                         static_cast<float>(mot.RegimeFaseMassima - mot.RegimeFaseMinima) *
                                         (n - mot.RegimeFaseMinima);
  }
  st.AperturaScarico = st.PassoAperturaVariabile / 4.0f;
  st.ChiusuraScarico = 360.0f - st.AperturaScarico;
  st.CorsaAperturaScarico = Corsa(mot, st.PassoAperturaVariabile);
  st.RapportoCompressioneEffettivo =
      mot.RapportoCompressione * Corsa(mot, st.PassoAperturaVariabile) / Corsa(mot, mot.PassoAperturaScarico);
}

void ImpostaMeshScarico(const Motore& mot, Stato& st) {
  // Consecutive sections share their boundary node.
  const float Ts = st.TemperaturaScarico;
  const float pi = static_cast<float>(PiGreco);
  auto area = [pi](float d) { return pi * d * d / 4.0f; };
  int ultimo = 1;
  // Each section keeps its own length: its cells share it equally, so the joins of the
  // sections (the ends of the cones) fall on nodes wherever the mesh is refined. A section
  // too short for a cell of its own lends its length to the section before it (the first,
  // to the one after), which keeps the pipe's length. A strong cone's cells are split
  // (PartiCella): `parti` cells of the section make one cell of the reference mesh. A cone
  // too strong for them starts or ends in an area step (GradinoCono): its cells are then
  // primo..ultimo and the step's cell of no length lies just before or after them.
  struct Sezione {
    int primo, ultimo, parti;
    float lunghezza; // m
  };
  std::array<Sezione, 17> sezioni{};
  int numeroSezioni = 0;
  float senzaCelle = 0.0f;
  st.NumeroGradiniScarico = 0;
  st.RapportoIngressoScarico = st.RapportoUscitaScarico = 1.0f;
  auto sezione = [&](float lunghezzaMm, float d1, float d2) {
    const int primo = ultimo;
    const int celle = Nodi(mot, lunghezzaMm, Ts, Ts) - 1;
    const float gradino = GradinoCono(celle, d1, d2);
    const int parti = gradino > 0.0f ? PartiMassime(celle) : PartiCella(celle, d1, d2);
    ultimo = primo + celle * parti + (gradino > 0.0f ? 1 : 0);
    if (static_cast<size_t>(ultimo) + 4 > st.AreeScarico.size())
      throw ErroreSimulazione("an exhaust mesh beyond its arrays");
    int primoCono = primo, ultimoCono = ultimo;
    if (gradino > 0.0f && d1 < d2) {
      // Widening from the step at its start. At the port the step is the port's restriction.
      if (primo == 1) {
        ultimo -= 1;
        st.RapportoIngressoScarico = area(d1) / area(gradino);
      } else {
        st.AreeScarico[static_cast<size_t>(primo)] = area(d1);
        st.GradiniScarico[static_cast<size_t>(st.NumeroGradiniScarico++)] = primo;
        primoCono = primo + 1;
      }
      CalcolaAreeCelle(gradino, d2, primoCono, ultimo, st.DifferenzeAreeScarico, st.AreeScarico);
      ultimoCono = ultimo;
    } else if (gradino > 0.0f) {
      // Narrowing to the step at its end.
      ultimoCono = ultimo - 1;
      CalcolaAreeCelle(d1, gradino, primo, ultimoCono, st.DifferenzeAreeScarico, st.AreeScarico);
      st.AreeScarico[static_cast<size_t>(ultimo)] = area(d2);
      st.GradiniScarico[static_cast<size_t>(st.NumeroGradiniScarico++)] = ultimoCono;
    } else {
      CalcolaAreeCelle(d1, d2, primo, ultimo, st.DifferenzeAreeScarico, st.AreeScarico);
    }
    const float lunghezza = std::max(lunghezzaMm, 0.0f) / 1000.0f;
    if (ultimo == primo) {
      if (numeroSezioni > 0) sezioni[static_cast<size_t>(numeroSezioni - 1)].lunghezza += lunghezza;
      else senzaCelle += lunghezza;
      return;
    }
    sezioni[static_cast<size_t>(numeroSezioni++)] = {primoCono, ultimoCono, parti, lunghezza + senzaCelle};
    senzaCelle = 0.0f;
  };
  PerSezioneScarico(mot, sezione);
  st.NodiScarico = ultimo;
  // A step at the outlet (the sections after it too short for a cell) is the outlet's restriction.
  if (st.NumeroGradiniScarico > 0 &&
      st.GradiniScarico[static_cast<size_t>(st.NumeroGradiniScarico - 1)] == st.NodiScarico - 1) {
    st.RapportoUscitaScarico =
        st.AreeScarico[static_cast<size_t>(st.NodiScarico)] / st.AreeScarico[static_cast<size_t>(st.NodiScarico - 1)];
    st.NodiScarico -= 1;
    st.NumeroGradiniScarico -= 1;
  }
  if (st.NodiScarico < 2) throw ErroreSimulazione("a pipe without length");
  // The time step's cell is the shortest of the reference mesh: split cells take sub-steps
  // instead, so they do not hold every other cell of the pipe to a smaller step.
  float cellaMinima = std::numeric_limits<float>::max();
  for (int k = 0; k < numeroSezioni; ++k) {
    const Sezione& z = sezioni[static_cast<size_t>(k)];
    cellaMinima = std::min(cellaMinima, z.lunghezza * static_cast<float>(z.parti) / static_cast<float>(z.ultimo - z.primo));
  }
  if (!(cellaMinima > 0.0f) || !std::isfinite(cellaMinima)) throw ErroreSimulazione("a pipe without length");
  st.PassoCellaScarico = cellaMinima;
  // Consecutive split sections make one run of sub-steps (an area step between them ends it).
  st.NumeroRegioniScarico = 0;
  std::array<int, 17> sottopassi{};
  for (int k = 0; k < numeroSezioni;) {
    if (sezioni[static_cast<size_t>(k)].parti == 1) {
      sottopassi[static_cast<size_t>(k++)] = 1;
      continue;
    }
    int fine = k;
    float rapportoMassimo = 0.0f;
    for (; fine < numeroSezioni && sezioni[static_cast<size_t>(fine)].parti > 1 &&
           (fine == k || sezioni[static_cast<size_t>(fine)].primo == sezioni[static_cast<size_t>(fine - 1)].ultimo);
         ++fine) {
      const Sezione& z = sezioni[static_cast<size_t>(fine)];
      rapportoMassimo = std::max(rapportoMassimo, cellaMinima * static_cast<float>(z.ultimo - z.primo) / z.lunghezza);
    }
    const int m = Sottopassi(rapportoMassimo);
    for (int j = k; j < fine; ++j) sottopassi[static_cast<size_t>(j)] = m;
    if (m > 1)
      st.RegioniScarico[static_cast<size_t>(st.NumeroRegioniScarico++)] = {
          sezioni[static_cast<size_t>(k)].primo, sezioni[static_cast<size_t>(fine - 1)].ultimo, m};
    k = fine;
  }
  std::fill(st.PesiNodiScarico.begin(), st.PesiNodiScarico.end(), 0.0f);
  for (int k = 0; k < numeroSezioni; ++k) {
    const Sezione& z = sezioni[static_cast<size_t>(k)];
    const float cella = z.lunghezza / static_cast<float>(z.ultimo - z.primo);
    PreparaCelle(z.primo, z.ultimo, cella, mot.Gamma, st.AreeScarico, st.SorgenteScarico, st.AttritoScarico);
    for (int i = z.primo; i < z.ultimo; ++i) {
      st.CourantCelleScarico[static_cast<size_t>(i)] =
          cellaMinima / cella / static_cast<float>(sottopassi[static_cast<size_t>(k)]);
      st.PesiNodiScarico[static_cast<size_t>(i)] += 0.5f * cella / cellaMinima;
      st.PesiNodiScarico[static_cast<size_t>(i + 1)] += 0.5f * cella / cellaMinima;
    }
  }
  // A step's cell has no length: the interior step leaves its two outgoing characteristics
  // as they were (a Courant number of 0, no area term, no friction), for RisolviGradino.
  for (int k = 0; k < st.NumeroGradiniScarico; ++k) {
    const auto i = static_cast<size_t>(st.GradiniScarico[static_cast<size_t>(k)]);
    st.CourantCelleScarico[i] = st.SorgenteScarico[i] = st.AttritoScarico[i] = 0.0f;
  }
}

void RisolviGradiniScarico(Stato& st) {
  for (int k = 0; k < st.NumeroGradiniScarico; ++k) {
    const auto i = static_cast<size_t>(st.GradiniScarico[static_cast<size_t>(k)]);
    RisolviGradino(st.LambdaScarico[i], st.BetaScarico[i], st.LambdaScarico[i + 1], st.BetaScarico[i + 1],
                   st.AreeScarico[i], st.AreeScarico[i + 1]);
  }
}

void ImpostaRegime(const Motore& mot, Stato& st) {
  if (mot.FasaturaVariabile) CalcolaFasaturaVariabile(mot, st);
  st.VolumeUtile = mot.AreaPistone * st.CorsaAperturaScarico;
  if (st.RapportoCompressioneEffettivo - 1.0f == 0.0f) throw ErroreSimulazione("compression ratio of 1");
  st.VolumeCamera = st.VolumeUtile / (st.RapportoCompressioneEffettivo - 1.0f);

  ImpostaMeshScarico(mot, st);
  const float Ts = st.TemperaturaScarico;

  st.NodiTravaso = Nodi(mot, mot.LunghezzaTravasi, Ts, st.TemperaturaTravaso);
  st.NodiAspirazione = Nodi(mot, mot.LunghezzaAspirazioneMm, Ts, st.TemperaturaAspirazione);
  const int partiTravaso = PartiCondotto(st.NodiTravaso, mot.DiametroCondottoTravaso, mot.DiametroCondottoTravaso);
  const CondottoDiviso aspirazione =
      DividiAspirazione(st.NodiAspirazione, mot.DiametroAspirazione, mot.DiametroVenturi);
  const int partiAspirazione = PartiCondotto(st.NodiAspirazione, aspirazione.d1, aspirazione.d2);
  st.RapportoIngressoAspirazione = aspirazione.ingresso;
  st.RapportoUscitaAspirazione = aspirazione.uscita;
  st.NodiTravaso = (st.NodiTravaso - 1) * partiTravaso + 1;
  st.NodiAspirazione = (st.NodiAspirazione - 1) * partiAspirazione + 1;
  st.RegioneTravaso = {1, st.NodiTravaso, Sottopassi(static_cast<float>(partiTravaso))};
  st.RegioneAspirazione = {1, st.NodiAspirazione, Sottopassi(static_cast<float>(partiAspirazione))};
  st.PartiTravaso = partiTravaso;
  st.PartiAspirazione = partiAspirazione;
  if (static_cast<size_t>(std::max(st.NodiTravaso, st.NodiAspirazione)) + 4 > st.AreeTravaso.size())
    throw ErroreSimulazione("a duct mesh beyond its arrays");
  if (st.NodiScarico < 2 || st.NodiTravaso < 2 || st.NodiAspirazione < 2)
    throw ErroreSimulazione("a pipe without length");
  st.PassoCellaAspirazione = mot.LunghezzaCondottoAspirazione / static_cast<float>(st.NodiAspirazione - 1);
  st.PassoCellaTravaso = mot.LunghezzaCondottoTravaso / static_cast<float>(st.NodiTravaso - 1);
  CalcolaAreeCelle(mot.DiametroCondottoTravaso, mot.DiametroCondottoTravaso, 1, st.NodiTravaso,
                   st.DifferenzeAreeTravaso, st.AreeTravaso);
  CalcolaAreeCelle(aspirazione.d1, aspirazione.d2, 1, st.NodiAspirazione, st.DifferenzeAreeAspirazione,
                   st.AreeAspirazione);
  PreparaCelle(1, st.NodiTravaso, st.PassoCellaTravaso, mot.Gamma, st.AreeTravaso, st.SorgenteTravaso,
               st.AttritoTravaso);
  PreparaCelle(1, st.NodiAspirazione, st.PassoCellaAspirazione, mot.Gamma, st.AreeAspirazione, st.SorgenteAspirazione,
               st.AttritoAspirazione);

  const float S = mot.Corsa / 1000.0f;
  st.AttritoPme = S * 100.0f * st.RegimeCorrente;
  st.PmiCilindroCiclo.fill(0);
  st.PmeCarterCiclo.fill(0);
  st.PmeCiclo.fill(0);
  st.PotenzaCiclo.fill(0);

  st.AzzeraCombustione = 1;
  st.VolumeCilindro = st.VolumeUtile + st.VolumeCamera;
  st.VolumeCarter = (S - st.CorsaAperturaScarico) * mot.AreaPistone + mot.VolumeMinimoCarter;
  st.CicloCorrente = 1;
  st.PmeCarterAccumulata = st.PmiCilindroAccumulata = st.RendimentoLavaggio = st.ErogazioneTravasi =
      st.RapportoLavaggio = 0;
  st.PressioneCilindro = st.RapportoCompressioneEffettivo * mot.PressioneRiferimento / 2.0f;
  const float densitaCilindro = st.PressioneCilindro / (mot.CostanteGas * 1900.0f);
  st.MassaCilindro = st.VolumeCilindro * densitaCilindro;
  st.TemperaturaCilindro = st.PressioneCilindro * st.VolumeCilindro / (mot.CostanteGas * st.MassaCilindro);
  // The closed cylinder reads its trapped mass from the end-of-step value, which only an
  // open step writes: a point must not start from the previous point's mass.
  st.MassaCilindroNuova = st.MassaCilindro;
  st.PressioneCarter = mot.RapportoCompressioneCarter * 0.9f * mot.PressioneRiferimento;
  const float densitaCarter = st.PressioneCarter / (mot.CostanteGas * st.TemperaturaTravaso);
  st.MassaCarter = st.VolumeCarter * densitaCarter;
  st.TemperaturaCarter = st.PressioneCarter * st.VolumeCarter / (mot.CostanteGas * st.MassaCarter);
  st.MasseCiclo.fill(0.0);
  st.PassiCiclo = 0;
  st.ScaricoApertoPasso = st.TravasoApertoPasso = false;
  st.AspirazioneApertaPasso = 0;
  st.AngoloCilindroAperto = 0;
  st.PortataScarico = st.PortataTravaso = st.PortataAspirazione = st.PortataLamelleCilindro = 0;
  AzzeraCondotto(st.LambdaScarico, st.BetaScarico, st.NodiScarico);
  AzzeraCondotto(st.LambdaTravaso, st.BetaTravaso, st.NodiTravaso);
  AzzeraCondotto(st.LambdaAspirazione, st.BetaAspirazione, st.NodiAspirazione);
  // The stored states belong to the previous point's meshes.
  st.StoriaScarico.validi = st.StoriaTravaso.validi = st.StoriaAspirazione.validi = 0;
  MisuraContenuti(st);
  st.GasFrescoCiclo.fill(0.0);
  st.GasAspiratoCiclo.fill(0.0);
  st.GasInizioPunto = GasMotore(mot, st);
  st.GasFrescoCiclo[1] = st.MassaCilindro + GasCarterCondotti(mot, st);
  st.GasEntratoPunto = st.GasUscitoPunto = st.GasPassatoPunto = st.GasAspiratoCorrente = 0.0;
  st.AngoloCiclo = st.AngoloGiro = st.AperturaScarico;
  st.IndiceAngolo = 4.0f * st.AperturaScarico;
  st.ContatoreCicli = 1;
  CronacaCorsa::Punto(mot.Nome, mot.ProvaSimulata, st.RegimeCorrente);
  if (mot.ModelloReed) {
    st.TabellaAreaLamelle.fill(0.0f);
    st.LamellaAperta = 0;
    st.IndiceStop = 0;
    st.IndiceSede = 0;
    if (mot.ConfigAspirazione > 0) AspirazioneChiusa(st);
    AzzeraLamella(mot, st);
  }
}

float GasCarterCondotti(const Motore& mot, const Stato& st) {
  const double pR = static_cast<double>(mot.PressioneRiferimento) / mot.CostanteGas;
  return static_cast<float>(st.MassaCarter + st.ContenutoTravaso * pR / st.TemperaturaTravaso +
                            st.ContenutoAspirazione * pR / st.TemperaturaAspirazione);
}

double GasMotore(const Motore& mot, const Stato& st) {
  // A pipe's content is in units of its reference density, p_ref / (R T) of its temperature.
  const double pR = static_cast<double>(mot.PressioneRiferimento) / mot.CostanteGas;
  return static_cast<double>(st.MassaCilindro) + st.MassaCarter +
         ContenutoCondotto(st.LambdaScarico, st.BetaScarico, st.AreeScarico, st.NodiScarico, st.PassoCellaScarico,
                           st.PesiNodiScarico) *
             pR / st.TemperaturaScarico +
         ContenutoCondotto(st.LambdaTravaso, st.BetaTravaso, st.AreeTravaso, st.NodiTravaso, st.PassoCellaTravaso) *
             pR / st.TemperaturaTravaso +
         ContenutoCondotto(st.LambdaAspirazione, st.BetaAspirazione, st.AreeAspirazione, st.NodiAspirazione,
                           st.PassoCellaAspirazione) *
             pR / st.TemperaturaAspirazione;
}

void MisuraContenuti(Stato& st) {
  st.ContenutoScarico = ContenutoCondotto(st.LambdaScarico, st.BetaScarico, st.AreeScarico, st.NodiScarico,
                                          st.PassoCellaScarico, st.PesiNodiScarico);
  st.ContenutoTravaso =
      ContenutoCondotto(st.LambdaTravaso, st.BetaTravaso, st.AreeTravaso, st.NodiTravaso, st.PassoCellaTravaso);
  st.ContenutoAspirazione = ContenutoCondotto(st.LambdaAspirazione, st.BetaAspirazione, st.AreeAspirazione,
                                              st.NodiAspirazione, st.PassoCellaAspirazione);
}

// ---- Time step ----------------------------------------------------------------------

namespace {

// The last GruppiAssestati groups of CicliGruppo cycles ending at cycle C: the spread of
// their means, and of all their cycles, or of each parity's (a point that alternates between
// two cycles holds each parity still).
struct GruppiCicli {
  float media = 0, escursioneMedie = 0, escursione = 0, escursionePari = 0, escursioneDispari = 0;
};

bool LeggiGruppi(const Stato& st, int16_t C, GruppiCicli& g) {
  // (the first cycle's power is in slot 2)
  if (C < CicliAssestati + 1 || C >= static_cast<int16_t>(st.PotenzaCiclo.size())) return false;
  float massimo[2] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  float minimo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  std::array<float, GruppiAssestati> somme{};
  for (int i = 0; i < CicliAssestati; ++i) {
    const float p = st.PotenzaCiclo[static_cast<size_t>(C - i)];
    somme[static_cast<size_t>(i / CicliGruppo)] += p;
    massimo[i & 1] = Massimo2(massimo[i & 1], p);
    minimo[i & 1] = Minimo2(minimo[i & 1], p);
  }
  const auto [piccola, grande] = std::minmax_element(somme.begin(), somme.end());
  g.escursioneMedie = (*grande - *piccola) / CicliGruppo;
  float somma = 0;
  for (float x : somme) somma += x;
  g.media = somma / CicliAssestati;
  g.escursionePari = massimo[0] - minimo[0];
  g.escursioneDispari = massimo[1] - minimo[1];
  g.escursione = Massimo2(massimo[0], massimo[1]) - Minimo2(minimo[0], minimo[1]);
  return true;
}

// Where a point's cycles go, not where they pass: the means of the last three groups of four
// cycles within 0.4 % of one another (never below 1 W for a point whose power is near zero).
// A power still climbing or falling by more than 0.05 % a cycle is not settled: a drift of
// 0.1 to 0.2 % a cycle, which a rule of four cycles within 1 % accepted, left stored points
// 1 to 4 % from where their cycles went by cycle 40. Three groups, not two halves: a power
// that falls into a trough and climbs out of it gives two halves of equal mean, and a point
// stored there lay 1.3 % below its level.
bool MedieConcordi(const GruppiCicli& g) {
  return g.escursioneMedie <= Massimo2(0.004f * std::fabs(g.media), 0.001f);
}

// The spread the cycles of a settled point, or of each parity of a periodic one, stay
// within: 2 % of the mean (2 W near zero). A point that holds still for a dozen cycles and
// then loses a third of its power every few cycles is not settled while it holds still: the
// twelve cycles that span a drop are beyond it.
float EscursioneAmmessa(const GruppiCicli& g) { return Massimo2(0.02f * std::fabs(g.media), 0.002f); }

} // namespace

bool PotenzaAssestata(const Stato& st, int16_t C) {
  GruppiCicli g;
  return LeggiGruppi(st, C, g) && MedieConcordi(g) && g.escursione <= EscursioneAmmessa(g);
}

namespace {

// What the intake mouth took in against what the exhaust outlet gave out: a settled
// engine passes the same gas, within 3 % (and within 0.3 % of the reference mass for a
// point that passes almost none, where 3 % would be noise).
bool GasBilanciato(const Motore& mot, double imbocco, double uscita) {
  const double tolleranza =
      std::max(0.03 * std::max(std::fabs(imbocco), std::fabs(uscita)), 0.003 * static_cast<double>(mot.MassaRiferimento));
  return std::fabs(uscita - imbocco) <= tolleranza;
}

} // namespace

bool GasAssestato(const Motore& mot, const Stato& st) {
  return GasBilanciato(mot, st.MasseUltimoCiclo[Imbocco], st.MasseUltimoCiclo[UscitaScarico]);
}

bool PeriodoDue(const Motore& mot, const Stato& st, int16_t C) {
  // The groups' means agree as a settled point's do (each group holds two cycles of each
  // parity), and each parity's cycles stay within the settled spread while all of them do
  // not: the cycles alternate between two levels.
  GruppiCicli g;
  if (!LeggiGruppi(st, C, g) || !MedieConcordi(g)) return false;
  const float ammessa = EscursioneAmmessa(g);
  if (g.escursione <= ammessa || g.escursionePari > ammessa || g.escursioneDispari > ammessa) return false;
  // The period's gas balances over its two cycles.
  return GasBilanciato(mot, st.MasseUltimoCiclo[Imbocco] + st.MassePenultimoCiclo[Imbocco],
                       st.MasseUltimoCiclo[UscitaScarico] + st.MassePenultimoCiclo[UscitaScarico]);
}

bool RegolaArresto(const Motore& mot, Stato& st, int16_t C) {
  if (CicliFissi > 0) return C >= std::min(CicliFissi, st.MaxCicli);
  if (C >= st.MaxCicli) return true;
  if (C >= static_cast<int16_t>(st.PotenzaCiclo.size())) throw ErroreSimulazione("cycle slots exhausted");
  // A point also waits until its gas has settled: the power can hold still for a few cycles
  // while the pipes are still filling or emptying.
  if (PotenzaAssestata(st, C) && GasAssestato(mot, st)) return true;
  // A point whose cycles alternate between two powers would otherwise run to the limit.
  return PeriodoDue(mot, st, C);
}

namespace {
// One step of a duct: of its own cells with its stored states, or, split into sub-steps,
// all of it in `regione`'s sub-steps (feet in space).
void AvanzaCondottoDiviso(Stato& st, const RegioneSottopassi& regione, float velSuono, float passoCella, float gamma,
                          std::span<float> lambda, std::span<float> beta, std::span<const float> sorgente,
                          std::span<const float> attrito, StoriaCondotto& storia) {
  const int m = regione.sottopassi;
  st.RapportoCourant = CourantCondotto(st, velSuono, passoCella) / static_cast<float>(m);
  if (m == 1) {
    AvanzaCondotto(st, regione.primo, regione.ultimo, gamma, lambda, beta, sorgente, attrito, {}, &storia);
    return;
  }
  AvanzaCondotto(st, regione.primo, regione.ultimo, gamma, lambda, beta, sorgente, attrito, {}, nullptr,
                 std::span<const RegioneSottopassi>(&regione, 1));
}
} // namespace

bool AvanzaPasso(const Motore& mot, Stato& st, FinestraSimulazione* finestra) {
  // 1. Step size: the least time the three pipes allow, with a margin of 0.9. The pipes,
  // the crank and the volumes all advance by this one time, each pipe with its own
  // Courant number; a pipe that ran on a scaled clock would carry its waves at a wrong
  // speed and detune the whole engine.
  st.PassoTempo = std::numeric_limits<float>::max();
  // (a split duct by its cells before the split: it takes sub-steps)
  LimitaPassoTempo(st, st.LambdaTravaso, st.BetaTravaso, st.NodiTravaso, st.VelSuonoTravaso,
                   st.PassoCellaTravaso * static_cast<float>(st.PartiTravaso), mot.Gamma);
  LimitaPassoTempo(st, st.LambdaAspirazione, st.BetaAspirazione, st.NodiAspirazione, st.VelSuonoAspirazione,
                   st.PassoCellaAspirazione * static_cast<float>(st.PartiAspirazione), mot.Gamma);
  LimitaPassoTempo(st, st.LambdaScarico, st.BetaScarico, st.NodiScarico, st.VelSuonoScarico, st.PassoCellaScarico,
                   mot.GammaScarico);
  st.PassoTempo *= MargineStabilita;
  st.PassoAngolo = 6.0f * st.RegimeCorrente * st.PassoTempo;
  if (!(st.PassoAngolo > 0.0f) || !std::isfinite(st.PassoAngolo)) {
    // With the point's speed and sound speeds in order, a step of no time comes from a pipe
    // whose state went past every bound.
    const float dati = st.RegimeCorrente * st.VelSuonoScarico * st.VelSuonoTravaso * st.VelSuonoAspirazione;
    if (dati > 0.0f && std::isfinite(dati)) throw ErroreNumerico("no crank-angle step");
    throw ErroreSimulazione("no crank-angle step");
  }
  // 2. Angles.
  st.AngoloCiclo += st.PassoAngolo;
  st.AngoloGiro += st.PassoAngolo;
  st.IndiceAngolo += 4.0f * st.PassoAngolo;
  if (st.IndiceAngolo > 1440.0f) st.IndiceAngolo -= 1440.0f;
  // 3.-6. Revolution, cycle end, TDC and BDC events.
  if (st.AngoloGiro > st.AperturaScarico + 360.0f) {
    st.ContatoreCicli += 1;
    CronacaCorsa::Ciclo(st.ContatoreCicli);
    if (PannelloLamelleAttivo == -1 && finestra && mot.ModelloReed) finestra->DisegnaLamella();
    st.AngoloGiro -= 360.0f;
  }
  if (st.AngoloCiclo > 540.0f) FineCiclo(mot, st, finestra);
  if (360.0f < st.AngoloCiclo && st.AngoloCiclo <= 360.0f + st.PassoAngolo) RegistraPMS(st);
  if (180.0f < st.AngoloGiro && st.AngoloGiro <= 180.0f + st.PassoAngolo && RegolaArresto(mot, st, st.ContatoreCicli))
    return true;
  // 7. Kinematics.
  const float S = mot.Corsa / 1000.0f;
  st.CorsaPistone = Corsa(mot, st.IndiceAngolo);
  st.VolumeCilindroNuovo = st.CorsaPistone * mot.AreaPistone + st.VolumeCamera;
  st.VolumeCarterNuovo = (S - st.CorsaPistone) * mot.AreaPistone + mot.VolumeMinimoCarter;
  // 8. Pipe interiors.
  st.RapportoCourant = CourantCondotto(st, st.VelSuonoScarico, st.PassoCellaScarico);
  AvanzaCondotto(st, 1, st.NodiScarico, mot.Gamma, st.LambdaScarico, st.BetaScarico, st.SorgenteScarico,
                 st.AttritoScarico, st.CourantCelleScarico, &st.StoriaScarico,
                 std::span<const RegioneSottopassi>(st.RegioniScarico.data(),
                                                    static_cast<size_t>(st.NumeroRegioniScarico)));
  RisolviGradiniScarico(st);
  AvanzaCondottoDiviso(st, st.RegioneTravaso, st.VelSuonoTravaso, st.PassoCellaTravaso, mot.Gamma, st.LambdaTravaso,
                       st.BetaTravaso, st.SorgenteTravaso, st.AttritoTravaso, st.StoriaTravaso);
  AvanzaCondottoDiviso(st, st.RegioneAspirazione, st.VelSuonoAspirazione, st.PassoCellaAspirazione, mot.Gamma,
                       st.LambdaAspirazione, st.BetaAspirazione, st.SorgenteAspirazione, st.AttritoAspirazione,
                       st.StoriaAspirazione);
  // 9. Far ends.
  float pRif = mot.PressioneRiferimento;
  float rapporto =
      (st.LambdaScarico[st.NodiScarico] >= st.BetaScarico[st.NodiScarico] ? 0.9f : 0.75f) * st.RapportoUscitaScarico;
  CalcolaEstremoFisso(mot, st.BetaScarico[st.NodiScarico], st.LambdaScarico[st.NodiScarico], pRif, rapporto);
  // (a venturi its duct's cells do not follow is an opening of its own at the mouth's node)
  rapporto = st.RapportoUscitaAspirazione == 1.0f
                 ? mot.RapportoImbocco
                 : std::fmin(mot.RapportoImbocco, 0.95f) * st.RapportoUscitaAspirazione;
  CalcolaEstremoFisso(mot, st.BetaAspirazione[st.NodiAspirazione], st.LambdaAspirazione[st.NodiAspirazione], pRif,
                         rapporto);
  rapporto = st.LambdaTravaso[st.NodiTravaso] >= st.BetaTravaso[st.NodiTravaso] ? 0.9f : 0.75f;
  CalcolaEstremoFisso(mot, st.BetaTravaso[st.NodiTravaso], st.LambdaTravaso[st.NodiTravaso], st.PressioneCarter,
                         rapporto);
  // 10. Ports.
  AccoppiaLuci(mot, st);
  // 11. Shock correction.
  CorreggiUrto(st.LambdaScarico, st.BetaScarico, 1, st.NodiScarico, mot.Gamma);
  CorreggiUrto(st.LambdaTravaso, st.BetaTravaso, 1, st.NodiTravaso, mot.Gamma);
  CorreggiUrto(st.LambdaAspirazione, st.BetaAspirazione, 1, st.NodiAspirazione, mot.Gamma);
  // 12. Flows through the junctions, each computed once from the pipe end it leaves or
  // enters, after the shock correction has set the end nodes.
  FlussiLuci(mot, st);
  {
    const double dt = st.PassoTempo;
    st.MasseCiclo[Imbocco] += st.PortataImbocco * dt;
    st.MasseCiclo[Aspirazione] += (st.PortataAspirazione + st.PortataLamelleCilindro) * dt;
    st.MasseCiclo[TravasoCarter] += st.PortataTravasoCarter * dt;
    st.MasseCiclo[Travaso] += (st.PortataTravaso - st.PortataLamelleCilindro) * dt;
    st.MasseCiclo[Scarico] += st.PortataScarico * dt;
    st.MasseCiclo[UscitaScarico] += st.PortataUscitaScarico * dt;
    st.GasEntratoPunto += st.PortataImbocco * dt;
    st.GasAspiratoCorrente += std::max(st.PortataImbocco, 0.0f) * dt;
    st.GasUscitoPunto += st.PortataUscitaScarico * dt;
    st.GasPassatoPunto += 0.5 * (std::fabs(st.PortataImbocco) + std::fabs(st.PortataUscitaScarico)) * dt;
  }
  // Each pipe keeps the gas its ends let through: its content follows the end flows at
  // every step, and every eighth step of a cycle (some 90 per cycle) the nodes are brought
  // to it. Counted within the cycle, the corrections fall where they fell in the cycle
  // before: counted over the run, they moved from cycle to cycle by the steps a cycle takes
  // beyond a multiple of eight, which kept many points wandering, and made a point's power
  // depend on the steps of the points the sweep ran before it (a point swept from the range's
  // start and the same point started alone differed by up to 13 %).
  const bool correggi = (st.PassiCiclo & 7) == 7;
  st.MassaCorretta = correggi;
  ++st.PassiCiclo;
  ConservaMassaCondotto(st, st.LambdaScarico, st.BetaScarico, st.AreeScarico, st.NodiScarico, st.PassoCellaScarico,
                        st.VelSuonoScarico, st.ContenutoScarico, correggi, st.PesiNodiScarico, &st.StoriaScarico);
  ConservaMassaCondotto(st, st.LambdaTravaso, st.BetaTravaso, st.AreeTravaso, st.NodiTravaso, st.PassoCellaTravaso,
                        st.VelSuonoTravaso, st.ContenutoTravaso, correggi, {}, &st.StoriaTravaso);
  ConservaMassaCondotto(st, st.LambdaAspirazione, st.BetaAspirazione, st.AreeAspirazione, st.NodiAspirazione,
                        st.PassoCellaAspirazione, st.VelSuonoAspirazione, st.ContenutoAspirazione, correggi, {},
                        &st.StoriaAspirazione);
  // 13.-14. Crankcase and cylinder.
  CalcolaVolumeAperto(mot, st, st.PressioneCarter, st.PressioneCarterNuova, st.TemperaturaCarter,
                      st.TemperaturaCarterNuova, st.VolumeCarter, st.VolumeCarterNuovo, st.MassaCarter,
                      st.MassaCarterNuova, st.PortataAspirazione, st.PortataTravasoCarter, st.EntalpiaAspirazione,
                      st.EntalpiaTravasoCarter, st.LavoroCarter);
  // The cylinder exchanges gas through every port open to it: an exhaust that a variable
  // timing opens after the transfers (or the boost port's reed) must not leave the
  // transfer flow counted by the duct and not by the cylinder.
  if (st.ScaricoApertoPasso || st.TravasoApertoPasso || st.AspirazioneApertaPasso == 2) {
    st.AngoloCilindroAperto = st.AngoloCiclo;
    CalcolaVolumeAperto(mot, st, st.PressioneCilindro, st.PressioneCilindroNuova, st.TemperaturaCilindro,
                        st.TemperaturaCilindroNuova, st.VolumeCilindro, st.VolumeCilindroNuovo, st.MassaCilindro,
                        st.MassaCilindroNuova, st.PortataTravaso, st.PortataScarico, st.EntalpiaTravaso,
                        st.EntalpiaScarico, st.LavoroCilindro);
  } else {
    CalcolaCilindroChiuso(mot, st, st.PressioneCilindro, st.PressioneCilindroNuova, st.TemperaturaCilindro,
                          st.TemperaturaCilindroNuova, st.VolumeCilindro, st.VolumeCilindroNuovo, st.MassaCilindroNuova,
                          st.LavoroCilindro);
  }
  ControllaStato(st);
  // 15. Volume and intake ratios.
  st.RapportoPressioneCarter = st.PressioneCarterNuova / mot.PressioneRiferimento;
  const float aA = (st.LambdaAspirazione[1] + st.BetaAspirazione[1]) / 2.0f;
  st.RapportoPressioneAspirazione = Potenza7(aA);
  st.RapportoPressioneCilindro = st.PressioneCilindroNuova / mot.PressioneRiferimento;
  // 16. Reed valve.
  if (mot.ModelloReed) PassoLamelle(mot, st, finestra);
  // 17. Mean-pressure sums (not before cycle angle 180 in the first revolution).
  if (!(st.ContatoreCicli == 1 && st.AngoloCiclo < 180.0f)) {
    st.PmeCarterAccumulata += st.LavoroCarter / mot.Cilindrata;
    st.PmiCilindroAccumulata += st.LavoroCilindro / mot.Cilindrata;
  }
  // 18. Node ratios for the next step and the traces.
  const float aE = (st.LambdaScarico[1] + st.BetaScarico[1]) / 2.0f;
  st.RapportoPressioneScarico = Potenza7(aE);
  const float aT = (st.LambdaTravaso[1] + st.BetaTravaso[1]) / 2.0f;
  st.RapportoPressioneTravaso = Potenza7(aT);
  // 19. Traces.
  if (finestra) {
    if (st.AngoloGiro <= st.AperturaScarico + st.PassoAngolo + 0.01f) InizioTraccia(st, finestra);
    else DisegnaPunto(st, finestra);
  }
  ++st.PassiEseguiti;
  return false;
}

// ---- Run control -------------------------------------------------------------------

int PrimoCicloMedia(const Motore& mot, Stato& st) {
  const int C = st.ContatoreCicli;
  // A settled or periodic point takes the mean of the cycles the rule looked at (a whole
  // number of periods), and one that reached the cycle limit still moving the mean of its
  // last CicliMediaInstabile (of all its cycles when it ran fewer: the first is in slot 2).
  st.PuntoAssestato = PotenzaAssestata(st, static_cast<int16_t>(C)) && GasAssestato(mot, st);
  st.PuntoPeriodico = !st.PuntoAssestato && PeriodoDue(mot, st, static_cast<int16_t>(C));
  const int primo = std::max(st.PuntoAssestato || st.PuntoPeriodico ? C - CicliAssestati + 1
                                                                    : C - CicliMediaInstabile + 1,
                             std::min(2, C));
  if (primo < 0 || C >= static_cast<int>(st.PotenzaCiclo.size()))
    throw ErroreSimulazione("a speed point without cycles");
  return primo;
}

float PotenzaCarica(const Motore& mot, const Stato& st, int primo, int C) {
  if (primo < 2 || C < primo || C >= static_cast<int>(st.GasFrescoCiclo.size())) return 0.0f;
  // The charge: at most the gas that entered at the mouth over the cycles, and all the gas
  // that may have been fresh when they began (the cylinder's, the crankcase's and its ducts':
  // a point still settling burns gas they held, the crankcase's first filling too).
  double carica = st.GasFrescoCiclo[static_cast<size_t>(primo - 1)];
  for (int c = primo; c <= C; ++c) carica += st.GasAspiratoCiclo[static_cast<size_t>(c)];
  carica /= C - primo + 1;
  // Its fuel's heat, as the closed cylinder releases it from a fresh charge.
  const double calore = static_cast<double>(mot.RendimentoCombustione) * mot.PotereCalorifico * 1000.0 *
                        std::max(carica, 0.0) / mot.RapportoAriaBenzina;
  // The most work a joule released in the closed cylinder gives: released at TDC, the gas
  // expands polytropically (exponent n) from the chamber to the exhaust's opening, r times
  // larger, and the pressure the heat added, (gamma - 1) dQ / V, does the work
  // (gamma - 1) / (n - 1) (1 - r^(1 - n)) dQ. Released before TDC it is compressed first
  // and gives less, after TDC it expands less. The cylinder's compression and expansion
  // without heat (exponents 1.25 and 1.35) give a loop of negative work, the crankcase pumps
  // and friction takes its share: the brake power is below this share of the fuel's heat.
  const double n = mot.EsponentePolitropico[1], r = std::max(1.0f, st.RapportoCompressioneEffettivo);
  const double lavoro = (mot.Gamma - 1.0) / (n - 1.0) * (1.0 - std::pow(r, 1.0 - n));
  return static_cast<float>(calore * lavoro * st.RegimeCorrente / 60.0 / 1000.0);
}

void ChiudiPunto(const Motore& mot, Stato& st) {
  const int C = st.ContatoreCicli;
  const int primo = PrimoCicloMedia(mot, st);
  const double scarto = st.GasInizioPunto + st.GasEntratoPunto - GasMotore(mot, st) - st.GasUscitoPunto;
  // Over what passed, or a displacement of ambient gas where less passed (an engine whose
  // ports never open passes nothing, and its volumes' masses still round).
  st.BilancioPunto = scarto / std::max(st.GasPassatoPunto, static_cast<double>(mot.MassaRiferimento));
  st.PotenzaCaricaPunto = PotenzaCarica(mot, st, primo, C);
  // A point whose engine made or lost gas, or gave more power than its charge's fuel can,
  // is no result: a smaller step may compute it soundly (ErroreNumerico), else the run ends
  // naming it. The pipes' nodes meet the gas their ends let through every eighth step, so
  // a sound point ends within some 0.2 % of what passed.
  if (!(std::fabs(st.BilancioPunto) <= BilancioPuntoMassimo)) throw ErroreNumerico(CausaBilancio);
  float potenza = 0.0f;
  for (int c = primo; c <= C; ++c)
    potenza += st.PotenzaCiclo[static_cast<size_t>(c)] / static_cast<float>(C - primo + 1);
  if (!(potenza <= st.PotenzaCaricaPunto)) throw ErroreNumerico(CausaPotenzaCarica);
}

void MediaUltimiCicli(const Motore& mot, Stato& st, FinestraSimulazione* finestra) {
  const int k = st.IndiceRegime;
  if (k < 0 || k > MassimoIndiceRegime) throw ErroreSimulazione("speed index above 23000");
  const int C = st.ContatoreCicli;
  float& p = st.PotenzaRegime[static_cast<size_t>(k)];
  p = 0;
  const int primo = PrimoCicloMedia(mot, st);
  for (int c = primo; c <= C; ++c) p += st.PotenzaCiclo[c] / static_cast<float>(C - primo + 1);
  st.BilancioRegime[static_cast<size_t>(k)] = static_cast<float>(st.BilancioPunto);
  st.PotenzaCaricaRegime[static_cast<size_t>(k)] = st.PotenzaCaricaPunto;
  st.VariazionePotenzaPunto = Massimo3(st.PotenzaCiclo[C], st.PotenzaCiclo[C - 1], st.PotenzaCiclo[C - 2]) -
                              Minimo3(st.PotenzaCiclo[C], st.PotenzaCiclo[C - 1], st.PotenzaCiclo[C - 2]);
  if (StatoSimulazione == 2 || StatoSimulazione == 3) p += mot.CorrezionePotenza;
  if (k > st.UltimoPuntoCalcolato) st.UltimoPuntoCalcolato = k;
  if (finestra) finestra->MostraPotenza(p);
}

void ScriviCurve(const Motore& mot, const Stato& st, int ultimoPunto) {
  const int t = mot.ProvaSimulata;
  const DatiSimulazione& s = Generale::Prove[t].Simulazione;
  if (s.PassoRegime == 0) return;
  const int32_t n = Platform::NInt((s.RegimeFinale - s.RegimeIniziale) / s.PassoRegime);
  if (n > Generale::UltimaRiga) throw ErroreSimulazione("more than 1441 curve points");
  for (int i = 0; i <= n && i + 1 <= ultimoPunto; ++i) {
    float regime = mot.RegimeIniziale + i * s.PassoRegime;
    if (regime > mot.RegimeFinale) regime = mot.RegimeFinale;
    const float potenza = st.PotenzaRegime[static_cast<size_t>(i + 1)];
    Generale::RegimePrestazioni[Generale::IndiceProva(i, t)] = regime;
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, t)] = potenza / 0.735499f;
    Generale::CoppiaPrestazioni[Generale::IndiceProva(i, t)] = potenza * 9551.1f / regime / 9.80665f;
  }
}

bool IntervalloRegimiAccettabile(const DatiSimulazione& s) {
  const double a = s.RegimeIniziale, b = s.RegimeFinale, passo = s.PassoRegime;
  if (!(a >= 1000.0 && a <= 22500.0)) return false;
  if (!(b >= std::max(1000.0, a) && b <= 23000.0)) return false;
  const double d = b - a;
  if (!(passo > 0.0)) return false;
  // One speed only: a single point whatever the step, as a calibration-speed check uses it.
  if (d == 0.0) return true;
  return passo >= Platform::RoundHalfEven(std::max(200.0, d) / 43.0) && passo <= Platform::RoundHalfEven(d);
}

int ValvolaSenzaArea(int t) {
  if (!Generale::ProvaValida(static_cast<int16_t>(t))) return 0;
  const DatiLuce& v = Generale::Prove[static_cast<size_t>(t)].Luci[LuceAspirazione];
  if (v.ValvolaRotante != -1) return 0;
  for (int s = 0; s <= LUCI::UltimoPasso; ++s)
    if (Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 7, t)] > 0.0f) return 0;
  if (!(v.Larghezza > 0)) return 2;
  if (!(v.AltezzaSpazzata > 0)) return 3;
  return 6;
}

std::vector<Generale::ValoreRifiutato> RifiutiSimulazione(int t, std::vector<Generale::ValoreRifiutato> rifiutati) {
  std::erase_if(rifiutati, [](const Generale::ValoreRifiutato& v) { return v.regimi; });
  // The rotary valve is the intake's only way in. A value its page refuses is named already,
  // and is why it opens nothing.
  const std::string pagina = Platform::UCase(LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 1));
  const bool nominata =
      std::any_of(rifiutati.begin(), rifiutati.end(), [&](const Generale::ValoreRifiutato& v) { return v.pagina == pagina; });
  if (const int n = ValvolaSenzaArea(t); n != 0 && !nominata) {
    Generale::ValoreRifiutato valvola;
    valvola.pagina = pagina;
    valvola.valore = LOADTXT2::Testo(LOADTXT2::ValvolaRotante, n);
    rifiutati.push_back(valvola);
  }
  return rifiutati;
}

void EseguiSimulazione(FinestraSimulazione* finestra) {
  // The run's state, some hundred kilobytes: on the heap, once per run.
  const auto st = std::make_unique<Stato>();
  EseguiSimulazione(finestra, *st);
}

bool CorsaAmmessa(FinestraSimulazione* finestra) {
  const int t = Generale::ProvaCorrente;
  // A run that steps over speeds needs a range the speed-range page would accept: a step
  // of 0, say, would repeat the same speed until the curves overflow. Such a run does not
  // start; the page opens so the range can be mended (a headless run only says so).
  // A calibration run needs only its calibration speed, which its page has checked: the
  // range of a new test is still empty then.
  const bool calibrazioneSola = StatoSimulazione == 0 || StatoSimulazione == 1;
  if (!calibrazioneSola && !IntervalloRegimiAccettabile(Generale::Prove[t].Simulazione)) {
    Generale::SegnalaValoreErrato(LOADTXT2::Testo(LOADTXT2::Simulazione, 1));
    if (finestra) {
      const int64_t prima = EsecuzioniAvviate;
      finestra->MostraDatiSimulazione();
      // The page's own run, when it started one, has finished and closed the window.
      if (EsecuzioniAvviate == prima) finestra->Chiudi();
    }
    ++EsecuzioniAvviate;
    return false;
  }
  // An engine whose pages refuse a value of it (a file holds what its writer put there, a
  // page never entered holds its zeros) is not run: the message names each value and its
  // page. The speed range is the run's own question above.
  const std::vector<Generale::ValoreRifiutato> rifiutati =
      RifiutiSimulazione(t, Generale::ValoriRifiutatiCorsa(Generale::Prove[t]));
  if (!rifiutati.empty()) {
    Platform::Beep();
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 84) + "\n" + Generale::ElencoValoriRifiutati(rifiutati),
                     Platform::vbCritical | Platform::vbOKOnly);
    if (finestra) finestra->Chiudi();
    ++EsecuzioniAvviate;
    return false;
  }
  return true;
}

namespace {

// The message of a fault that ends a run: the calculation error, the speed it stopped at
// (regime, rpm; none when negative) and the fault's own words.
std::string CausaErroreCorsa(const std::exception& e, float regime) {
  // Out of memory has no words of its own worth showing; every other fault's are the cause.
  std::string cosa = dynamic_cast<const std::bad_alloc*>(&e) ? std::string("not enough memory") : std::string(e.what());
  if (cosa.empty()) cosa = "an unexpected fault";
  std::string testo = LOADTXT2::Testo(LOADTXT2::MsgBox, 27) + " ";
  if (regime >= 0.0f && std::isfinite(regime))
    return testo + std::to_string(std::lround(regime)) + " " + LOADTXT2::Testo(LOADTXT2::Unita, 1) + ": " + cosa;
  cosa[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cosa[0])));
  return testo + cosa;
}

} // namespace

void EseguiSimulazione(FinestraSimulazione* finestra, Stato& st) {
  ++EsecuzioniAvviate;
  const int t = Generale::ProvaCorrente;
  if (!CorsaAmmessa(finestra)) return;
  // Results of an earlier run stop being valid: the test is no longer as saved.
  if (Generale::Prove[t].Simulazione.RisultatiValidi != 0) Generale::SegnaProvaModificata(static_cast<int16_t>(t));
  Generale::Prove[t].Simulazione.RisultatiValidi = 0;
  Motore mot;
  // The window follows the run's engine and state while it runs.
  struct Collegamento {
    FinestraSimulazione* finestra;
    ~Collegamento() {
      if (finestra) finestra->Collega(nullptr, nullptr);
    }
  } collegamento{finestra};
  bool errore = false;
  bool conRegime = false; // the run has reached its first speed
  std::string causa;      // what the user can mend, when the failure says it
  try {
    LeggiTabellaEstremi();
    mot = CostruisciMotore(t);
    conRegime = true;
    IniziaStato(mot, st);
    if (finestra) {
      finestra->Collega(&mot, &st);
      if (SimulazioneNascosta == 0) {
        finestra->ScriviScalaPressione();
        finestra->PosizionaMarcatori();
        finestra->SalvaDiagrammaVuoto();
      }
    }
    st.IndiceRegime = 1;
    // A point whose state leaves what the step can follow (ErroreNumerico) is computed again
    // from its start at half the time step, then at a quarter. (A header choked by a port
    // several times its area, whose flow turns sonic where a steep cone begins: the first
    // sub-stepped cell then swings from step to step until the state is no longer a number;
    // at a smaller step it settles.) Any other fault is the same at any step and ends the
    // run at once. Every point that runs at the margin set runs exactly as before; the copy
    // of the state is made before the first point, so no step allocates. The state counts
    // the points computed again and keeps the cause and speed of the first.
    const float margine = MargineStabilita;
    struct RipristinaMargine {
      float valore;
      ~RipristinaMargine() { MargineStabilita = valore; }
    } ripristina{margine};
    const auto inizioPunto = std::make_unique<Stato>(st);
    for (;;) {
      st.RipresePunto = 0;
      *inizioPunto = st;
      for (int ripresa = 0;; ++ripresa) {
        try {
          ImpostaRegime(mot, st);
          for (;;) {
            Platform::DoEvents();
            if (Interrompi == -1) return;
            if (PassoSingolo == 0) {
              if (finestra && finestra->InPausa()) continue;
              Platform::DoEvents();
            }
            if (AvanzaPasso(mot, st, finestra)) break;
            if (finestra) finestra->AttendiPasso();
            if (PassoSingolo == -1) PassoSingolo = 0;
          }
          ChiudiPunto(mot, st);
          break;
        } catch (const ErroreNumerico& e) {
          if (ripresa == RipreseMinorPasso) throw;
          // The run counts the point once, and keeps what stopped the first it computed again.
          if (ripresa == 0) {
            Stato& inizio = *inizioPunto;
            if (inizio.PuntiRipresi++ == 0) {
              inizio.CausaPrimaRipresa = e.what();
              inizio.RegimePrimaRipresa = inizio.RegimeCorrente;
            }
          }
          ++inizioPunto->RipresePunto;
          st = *inizioPunto;
          MargineStabilita *= 0.5f;
        }
      }
      MargineStabilita = margine;
      if (StatoSimulazione == 0 || StatoSimulazione == 1) {
        StatoSimulazione = 1;
        st.IndiceRegime = 0;
        MediaUltimiCicli(mot, st, finestra);
        // A headless calibration run stores its point and ends: there is no one to ask.
        if (!finestra) return;
        Pausa(finestra);
        DatiSimulazione& s = Generale::Prove[t].Simulazione;
        const float potenza = st.PotenzaRegime[0];
        const std::string domanda =
            LOADTXT2::Testo(LOADTXT2::MsgBox, 29) + ": " +
            Generale::FormattaNumero(potenza / 0.735499f * Generale::FattoreUnita[19], Generale::FormatoUnita[19]) +
            " " + Generale::EtichettaUnita[19] + " @ " + std::to_string(static_cast<long>(s.RegimeTaratura)) + " " +
            LOADTXT2::Testo(LOADTXT2::Unita, 1) + ". " + LOADTXT2::Testo(LOADTXT2::MsgBox, 32);
        const int64_t prima = EsecuzioniAvviate;
        Generale::SegnaProvaModificata(static_cast<int16_t>(t));
        if (Platform::MsgBox(domanda, Platform::vbYesNo) == Platform::vbYes) {
          s.ConfrontoBanco = -1;
          s.PotenzaSimulata = potenza;
          s.CoppiaSimulata = potenza * 9551.0f / s.RegimeTaratura;
          finestra->MostraDatiTaratura();
        } else {
          // Declined: no comparison, so no offset from an earlier one either.
          s.ConfrontoBanco = 0;
          s.PotenzaSimulata = 0;
          s.CoppiaSimulata = 0;
          finestra->MostraDatiSimulazione();
        }
        if (Interrompi == -1) return;
        // The forms ran a sweep of their own, which finished with its own curves and
        // flag: this run has nothing left to do.
        if (EsecuzioniAvviate != prima) return;
        // The calibration form may have stored a new power offset for the sweep to add.
        mot.CorrezionePotenza = Calcoli::CorrezioneTaratura(s);
        // Stepping on needs a range the pages would accept; without one the run ends
        // with its calibration point.
        if (!IntervalloRegimiAccettabile(s)) return;
        // Otherwise the stepping goes on from the calibration speed itself: the next
        // point is asked about with that speed in its question.
      } else {
        MediaUltimiCicli(mot, st, finestra);
        // A step of 0 would compute the same point until the speed index runs out.
        if (mot.PassoRegime <= 0) throw ErroreSimulazione("a sweep without a speed step");
        st.RegimeCorrente += mot.PassoRegime;
      }
      if (st.RegimeCorrente <= mot.RegimeFinale) {
        st.IndiceRegime += 1;
        CalcolaTemperature(mot, st);
        continue;
      }
      // The last point runs exactly at the last speed when the range is not a whole
      // number of steps.
      if (st.RegimeCorrente < mot.RegimeFinale + mot.PassoRegime) {
        st.RegimeCorrente = mot.RegimeFinale;
        st.IndiceRegime += 1;
        CalcolaTemperature(mot, st);
        continue;
      }
      StatoSimulazione = 3;
      Pausa(finestra);
      break;
    }
  } catch (const ErroreTabellaEstremi& e) {
    errore = true;
    causa = e.what();
  } catch (const std::exception& e) {
    // Any other fault (a point the step cannot compute soundly even at the smaller steps, a
    // mesh beyond its arrays, a pipe without length, ...): the speed it stopped at, once the
    // run has one, and why.
    errore = true;
    causa = CausaErroreCorsa(e, conRegime ? st.RegimeCorrente : -1.0f);
  }
  if (errore) {
    Platform::MsgBox(causa + ". " + LOADTXT2::Testo(LOADTXT2::MsgBox, 28), Platform::vbExclamation);
    if (SimulazioneNascosta == 1) SimulazioneNascosta = 0;
  }
  // The finish: curves from the points this run computed, the flag, the window.
  Generale::SegnaProvaModificata(static_cast<int16_t>(t));
  try {
    ScriviCurve(mot, st, st.UltimoPuntoCalcolato);
    Generale::Prove[t].Simulazione.RisultatiValidi = errore ? 0 : -1;
  } catch (const std::exception& e) {
    // (the curves of the whole sweep: no one speed)
    if (!errore)
      Platform::MsgBox(CausaErroreCorsa(e, -1.0f) + ". " + LOADTXT2::Testo(LOADTXT2::MsgBox, 28), Platform::vbExclamation);
    Generale::Prove[t].Simulazione.RisultatiValidi = 0;
  }
  // A sweep that ran to its end leaves its window on the last diagram; any other end
  // closes it.
  if (finestra) {
    if (!errore && StatoSimulazione == 3) finestra->Concludi();
    else finestra->Chiudi();
  }
}

} // namespace Prest
