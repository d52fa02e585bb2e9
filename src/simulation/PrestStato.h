#pragma once
// The cycle simulation's data: the engine a run simulates (Motore, built once per run
// and read-only while it steps) and the state the run steps (Stato, owned by the run).
// What stays at namespace level is constant or is a request of the windows to the run.
// Single precision unless stated; every array is fixed here or sized once per run.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/PrestCostanti.h"
#include "project/DatiProva.h"

namespace Prest {

// ---- Constants -------------------------------------------------------------------
// The radians per degree the simulation routines use.
constexpr double GradoRadiantiCalcolo = PiGreco / 180.0;
constexpr int MassimoIndiceRegime = 23000;
// Cycle limit of a speed point: enough for the pipes' waves and the reed to settle at
// every point of the reference engines that settles at all.
constexpr int16_t LimiteCicli = 40;
// The settle rule compares the means of a point's last GruppiAssestati groups of
// CicliGruppo cycles; a settled or periodic point's power is the mean of those
// CicliAssestati cycles. Twelve: on 60 engines drawn within 15 % of the reference engines,
// two halves of four cycles stored 166 of 1,980 points more than 0.5 % from the mean of
// their cycles 21-40 (one 6.5 % off), three groups of four 35 (none beyond 1.3 %), for a
// third more cycles.
constexpr int CicliGruppo = 4;
constexpr int GruppiAssestati = 3;
constexpr int CicliAssestati = CicliGruppo * GruppiAssestati;
// A point that has not settled by the limit still wanders, around a level its last cycles
// show: the mean of its last 20, the half of the limit that the start of the point leaves
// alone. Against the mean of the last four, it cuts the change a 10 ppm change of an input
// makes by two thirds (engines within 15 % of the reference engines, 91 such points: median
// 0.28 -> 0.10 %, 90th percentile 1.12 -> 0.61 %; 12 and 16 cycles 0.14 and 0.13 %; 24, which
// reaches back into the start of the slowest points, 0.08 %).
constexpr int CicliMediaInstabile = 20;
// The most a speed point's whole-engine balance may miss (the gas it held at its start plus
// what entered, against what it held at its end plus what left) over what passed through
// it (at least a displacement of ambient gas, MassaRiferimento): beyond it the point is no
// result (ChiudiPunto). A point that made or lost gas at a boundary misses by its own size;
// a sound one by the little its pipes' nodes drift between their corrections (some 0.2 % at
// the most).
constexpr double BilancioPuntoMassimo = 0.01;
// The causes of a point that is no result, as the run's message names them.
inline constexpr const char* CausaBilancio = "the gas the engine held and passed does not balance";
inline constexpr const char* CausaPotenzaCarica = "a power the fuel of the charge taken in cannot give";
inline constexpr const char* CausaCondottoScoperto = "a pipe gave more gas than it held";
// Node arrays of the pipes (entry 0 holds no node), sized from the run's meshes once per run
// (DimensionaCondotti) and never inside a time step.
using NodiCondotto = std::vector<float>;
// The most nodes a pipe may have: a mesh finer than this would take hours per speed point
// (the finest the program is measured at, a 3.75 mm cell, gives the reference exhausts some
// 300 nodes and the longest ducts the pages accept under 300).
constexpr int LimiteNodiCondotto = 4000;
// Mass (kg) through each junction over the running cycle and over the last whole cycle:
// intake mouth, intake into its volume, crankcase into the transfer duct, transfer port
// into the cylinder (with a reed flow into it), cylinder into the exhaust, exhaust outlet.
enum Giunzione { Imbocco, Aspirazione, TravasoCarter, Travaso, Scarico, UscitaScarico, NumeroGiunzioni };

// ---- Requests of the windows to the run ----------------------------------------------
inline int16_t StatoSimulazione = 0; // 0 calibration to do, 1 calibration done, 2 sweep, 3 past the last speed
inline int16_t SimulazioneNascosta = 0;
// The stop a window (or the tests' near-limit stop, from a thread of its own) asks of the run.
inline std::atomic<int16_t> Interrompi = 0;
inline int16_t PassoSingolo = 0;
inline int16_t PannelloLamelleAttivo = 0;
// Set-up parameters of the numerics that tests may vary (the program keeps them): the
// reference cell length (mm) and the margin on the pipes' stability limit; and, for the
// benchmark's refinement checks, a fixed number of revolutions per point (0: the stop rule).
inline float CellaImpostata = 30.0f, MargineStabilita = 0.9f;
// The largest |ln(A(i+1)/A(i))| a whole exhaust cell may have: the cells of a cone whose
// narrow end exceeds it are split (into parts of at most twice that ratio) and advance in
// sub-steps of the time step (0: no split). Split, the strong cones of the reference engines
// and 118 -> 22, 74 -> 22 mm over 120 mm keep a steady flow's mass within 0.2 % at 30 mm cells
// up to an outlet Mach number of 0.7; whole, a 118 -> 22 mm cone at 30 mm cells made 54 % more
// gas than entered it.
inline float LimiteAreaCella = 0.4f;
// The fewest cells a duct is given (0: as the reference cell gives them); a duct of fewer
// cells has each split, and advances in sub-steps of the time step with its feet in space.
// Its cells whole and followed back in time as every pipe's are, a short duct moves less with
// the mesh than split (engines within 15 % of the reference engines: 28 of 100 within 5 % at
// every refinement whole, 24 split), at no extra cost.
inline int CelleMinimeCondotto = 0;
inline int16_t CicliFissi = 0;

// ---- Live diagram: the plot's geometry and the trace bases, set by the window ---------
inline float DiagrammaSinistra = 0, DiagrammaAlto = 0, DiagrammaBasso = 0, DiagrammaDestra = 0;
inline std::array<float, 2> DiagrammaDimensioni{};
inline float PixelPerGrado = 0, ScalaPressione = 2;
inline float BaseScarico = 0, BaseAspirazione = 0;

// The values above back to what the program starts with.
void AzzeraImpostazioni();

// ---- The engine ----------------------------------------------------------------------
// Every input of the simulation in its SI units (lengths in m unless named Mm), built
// from a test by CostruisciMotore.
struct Motore {
  int16_t ProvaSimulata = 1; // the test slot the engine was built from
  std::string Nome;          // the test's file and name, as a run's account names it
  bool ModelloReed = false;

  // Values copied from the test.
  float AnticipoValvolaRotante = 0; // degrees before TDC
  float AnticipoAccensione = 0;     // degrees before TDC
  float RapportoCompressione = 0, RapportoCompressioneCarter = 0;
  int16_t RegimeFaseMinima = 0, RegimeFaseMassima = 0;
  float AngoloFaseMinima = 0;               // whole degrees before BDC
  std::array<float, 17> LunghezzeScarico{}; // 1..16, mm (the meshes are laid out in mm)
  std::array<float, 16> DiametriScarico{};  // 1..15, m
  int16_t PartizioniDivergente = 0, PartizioniConvergente = 0;
  float LunghezzaAspirazioneMm = 0, DiametroVenturiMm = 0;
  DatiLamelle Lamelle; // the reed block as entered (mm)

  // Working values of the test as the run reads them (degrees, mm unless stated).
  // The port law: the open area (mm2) of each port group 0..8 at every quarter-degree
  // step, one row of 1441 steps per group (LUCI::IndiceAreaLuci), and the piston travel.
  std::string AspirazioneLamellare = "N"; // "S": the intake has a reed block
  std::vector<float> AreaLuci;
  std::array<float, 1441> CorsaPistoneQuarti{};
  std::array<int16_t, 9> NumeroLuciGruppo{};
  int16_t ScarichiAusiliari = 0, ConfigTravasi = 0, ConfigBoost = 0, ConfigAspirazione = 0, ConfigValvolaRotante = 0;
  float AngoloInizioScarico = 0, AngoloInizioScaricoAusiliario = 0, AngoloInizioTravaso1 = 0, AngoloInizioTravaso2 = 0,
        AngoloInizioTravaso3 = 0, AngoloInizioBoost = 0, AngoloInizioAspirazioneProlungata = 0;
  float FasaturaAspirazione = 0, MassimaAperturaAspirazione = 0;
  float AperturaValvolaRotante = 0, DurataValvolaRotante = 0;
  int16_t AngoloValvolaVersionePrecedente = 0;
  float AngoloCondottoScarico = 0, AngoloCondottoAspirazione = 0, AngoloCondottoAspirazioneBoost = 0;
  float AngoloTravaso1 = 0, AngoloTravaso2 = 0, AngoloTravaso3 = 0, AngoloBoost = 0;
  float RapportoLarghezzaTravaso1 = 0, RapportoLarghezzaTravaso2 = 0, RapportoLarghezzaTravaso3 = 0;
  float Alesaggio = 0, Corsa = 0, LunghezzaTravasi = 0;
  float RendimentoCombustione = 0, RapportoAriaBenzina = 0;
  double PotereCalorifico = 0;
  bool FasaturaVariabile = false;
  // Ambient (C, mbar), calibration and the speed range (rpm).
  float TemperaturaAmbiente = 0, PressioneAmbiente = 0, TemperaturaScaricoTaratura = 0;
  int16_t RegimeTaratura = 0, RegimeIniziale = 0, RegimeFinale = 0, PassoRegime = 0;

  // Reference state, geometry, timing.
  std::array<float, 2> EsponentePolitropico{1.25f, 1.35f}; // compression, expansion
  std::string ModelloLavaggio = "C1";
  float Gamma = 1.4f, GammaScarico = 1.3f, CostanteGas = 287.0f;
  float PressioneRiferimento = 101325.0f, TemperaturaRiferimento = 293.0f, DensitaRiferimento = 0, MassaRiferimento = 0;
  float LunghezzaCellaRiferimento = 30.0f; // mm
  float FattoreAreaTravaso = 1.4f, RapportoImbocco = 1.0f;
  float AreaPistone = 0, Cilindrata = 0, VolumeMinimoCarter = 0, LunghezzaScarico = 0;
  float AreaIngressoScarico = 0, AreaFlussoScarico = 0;
  float LunghezzaCondottoTravaso = 0, LunghezzaCondottoAspirazione = 0, DiametroVenturi = 0, AreaVenturi = 0;
  float AreaCondottoTravaso = 0, DiametroCondottoTravaso = 0;
  float AreaRiferimentoTravasi = 0, AreaRiferimentoAspirazione = 0, AreaAspirazioneProlungata = 0,
        DiametroAspirazione = 0;
  // The most the reed block lets through: its ports, or the gap under its stop plate.
  float LimiteAreaLamelle = 0;
  float PassoAperturaScarico = 0;
  float AngoloAperturaTravasi = 0, CorsaAperturaTravasi = 0, CorsaAperturaAspirazione = 0;
  float AperturaAspirazione = 0, ChiusuraAspirazione = 0;
  float CoefficienteLavaggio = -1.6993f, CostanteLavaggio = 0.3053f; // b1, b0
  float DurataCombustione = 0;                                       // degrees
  float CorrezionePotenza = 0;                                       // calibration power offset, kW

  // Reed valve.
  int16_t NumeroPetali = 0, NumeroLuciLamelle = 0;
  float LunghezzaLamella = 0, LarghezzaLamella = 0, SpessoreLamella = 0, LarghezzaLuceLamelle = 0,
        LunghezzaLuceLamelle = 0, RaggioLuceLamelle = 0, SemiangoloCuspide = 0, RaggioStop = 0;
  std::string PresenzaStop = "N";
  double ModuloElastico = 0, MomentoInerziaLamella = 0;
  float DensitaLamella = 0, LunghezzaSegmento = 0, SegmentoFinale = 0, AngoloStop = 0;
  int16_t SegmentiArco = 20, SegmentiOltreArco = 0, SegmentoParziale = 0;
  std::array<float, 22> QuoteStop{}, AscisseStop{};
  float AreaLuciLamelle = 0, AreaAlloStop = 0;
  bool ConStopLamelle = false; // the petals have a stop plate
};

// ---- The state of a run ----------------------------------------------------------------
// A pipe's node states at its latest steps, for the interior step that follows each
// characteristic back to the neighbouring node (AvanzaCondotto): a ring of Livelli rows, one
// state of every node each (node i of row r at r * Riga + i), row `testa` the one the next
// step fills with the state it starts from, `passi` the time step that left each row (and
// `inversi` its reciprocal), `validi` how many earlier states are held. A speed point starts with none.
struct StoriaCondotto {
  static constexpr int Livelli = 16;
  int Riga = 0; // the nodes of a row, with room for a four-node load at the last node
  std::vector<float> lambda, beta;
  std::array<float, Livelli> passi{}, inversi{};
  int testa = 0, validi = 0;
  // Room for a pipe of up to `nodi` nodes, no state held.
  void Dimensiona(int nodi);
};

// A run of exhaust cells split finer than the time step's cell (a strong cone), nodes
// primo..ultimo: they advance by `sottopassi` sub-steps in each time step.
struct RegioneSottopassi {
  int primo = 0, ultimo = 0, sottopassi = 1;
};

struct Stato {
  // ---- Run control ----
  float RegimeCorrente = 0; // rpm
  int32_t IndiceRegime = 0; // 0 calibration result, 1.. sweep points, at most 23000
  int16_t ContatoreCicli = 0;
  int16_t MaxCicli = LimiteCicli;
  int16_t CicloCorrente = 1;
  int64_t PassiEseguiti = 0;    // time steps of the run so far
  // Time steps of the cycle running, and whether the latest step brought the pipes' nodes to
  // the gas their ends let through (every eighth step of a cycle).
  int PassiCiclo = 0;
  bool MassaCorretta = false;
  int UltimoPuntoCalcolato = 0; // highest sweep point stored by the run
  // Points of the run computed again at a smaller time step (their state left what the step
  // follows, ErroreNumerico), what stopped the first of them at the step before and its
  // speed (rpm); and how many times the point running (or the last one) was started again.
  int PuntiRipresi = 0;
  const char* CausaPrimaRipresa = nullptr;
  float RegimePrimaRipresa = 0;
  int RipresePunto = 0;
  std::array<float, LimiteCicli + 2> PmiCilindroCiclo{}, PmeCarterCiclo{}, PmeCiclo{}, PotenzaCiclo{};
  // Whether the last speed point stopped settled (its power settled, PotenzaAssestata, and
  // its last cycle's gas balanced), or periodic (its cycles alternating cleanly between two
  // powers: the point is their mean), and the power change over its last three cycles (kW),
  // for the benchmark.
  bool PuntoAssestato = false;
  bool PuntoPeriodico = false;
  float VariazionePotenzaPunto = 0;
  // Power of each speed point (kW) by speed index 0..23000, sized once per run.
  std::vector<float> PotenzaRegime;

  // ---- Timing and gas temperatures of the speed point ----
  float RapportoCompressioneEffettivo = 0, AperturaScarico = 0, ChiusuraScarico = 0, CorsaAperturaScarico = 0;
  float PassoAperturaFaseMinima = 0, PassoAperturaVariabile = 0;
  float TemperaturaScarico = 0, TemperaturaTravaso = 0, TemperaturaAspirazione = 0;
  float VelSuonoScarico = 0, VelSuonoTravaso = 0, VelSuonoAspirazione = 0;
  float VolumeUtile = 0, VolumeCamera = 0, AttritoPme = 0;

  // ---- Pipes ----
  NodiCondotto LambdaScarico, BetaScarico, AreeScarico, DifferenzeAreeScarico;
  NodiCondotto LambdaTravaso, BetaTravaso, AreeTravaso, DifferenzeAreeTravaso;
  NodiCondotto LambdaAspirazione, BetaAspirazione, AreeAspirazione, DifferenzeAreeAspirazione;
  // Per-cell constants of each mesh (cell i between nodes i and i+1), set with the mesh:
  // the area term and the friction factor of the interior step.
  NodiCondotto SorgenteScarico, AttritoScarico;
  NodiCondotto SorgenteTravaso, AttritoTravaso, SorgenteAspirazione, AttritoAspirazione;
  int NodiScarico = 0, NodiTravaso = 0, NodiAspirazione = 0;
  float PassoCellaScarico = 0, PassoCellaTravaso = 0, PassoCellaAspirazione = 0;
  // The exhaust's cells are sized per section so that every join of two sections falls on a
  // node: PassoCellaScarico is its shortest cell (the one that sets the stability limit),
  // CourantCelleScarico(i) the ratio of that cell to cell i (the cell's Courant number over
  // the pipe's), PesiNodiScarico(i) the length node i stands for over PassoCellaScarico (half
  // of each cell beside it). The ducts are one section each, of equal cells.
  NodiCondotto CourantCelleScarico, PesiNodiScarico;
  // The exhaust's runs of split cells that take sub-steps (a cell's Courant ratio above is
  // then that of one sub-step), and their state at the start of the step.
  std::array<RegioneSottopassi, 16> RegioniScarico{};
  int NumeroRegioniScarico = 0;
  // The exhaust's area steps (a cone narrowing faster than its cells can follow, GradinoCono):
  // nodes GradiniScarico(k) and the one after it stand at one place, joined by a cell of no
  // length (no area term, no friction, a Courant ratio of 0), and RisolviGradino joins their
  // states after each interior step. A step at an end of the pipe is that end's restriction
  // instead: the port's area ratio and the outlet's are scaled by these ratios (1: no step).
  std::array<int, 17> GradiniScarico{};
  int NumeroGradiniScarico = 0;
  float RapportoIngressoScarico = 1.0f, RapportoUscitaScarico = 1.0f;
  NodiCondotto LambdaRegione, BetaRegione;
  // An intake duct whose area changes more than its cells follow (DividiAspirazione): the
  // port's area ratio and the mouth's are scaled by these ratios of each opening's area to
  // its node's (1: the duct's cone as entered).
  float RapportoIngressoAspirazione = 1.0f, RapportoUscitaAspirazione = 1.0f;
  // A duct of few cells has them split (`Parti*` each); it then advances in its run's sub-steps.
  RegioneSottopassi RegioneTravaso, RegioneAspirazione;
  int PartiTravaso = 1, PartiAspirazione = 1;
  // Scratch of the interior step, shared by the three pipes: the new (or predicted) values,
  // what the first pass leaves for the second, the cells that have a second pass
  // (AvanzaCondotto), and a Courant ratio of 1 for pipes of equal cells.
  NodiCondotto LambdaNuovo, BetaNuovo;
  NodiCondotto MezzoLambda, FattoreLambda, MezzoBeta, FattoreBeta;
  std::vector<int> CelleLente;
  NodiCondotto CourantUguali;
  StoriaCondotto StoriaScarico, StoriaTravaso, StoriaAspirazione;
  // Gas content of each pipe that its ends allow (ConservaMassaCondotto), in units of the
  // pipe's reference density (m3).
  double ContenutoScarico = 0, ContenutoTravaso = 0, ContenutoAspirazione = 0;
  float RapportoCourant = 1.0f;

  // ---- Angles and step ----
  float AngoloCiclo = 0, AngoloGiro = 0, IndiceAngolo = 0;
  float PassoAngolo = 0, PassoTempo = 0;
  float CorsaPistone = 0;

  // ---- Cylinder and crankcase ----
  float PressioneCilindro = 0, TemperaturaCilindro = 0, VolumeCilindro = 0, MassaCilindro = 0;
  float PressioneCilindroNuova = 0, TemperaturaCilindroNuova = 0, VolumeCilindroNuovo = 0, MassaCilindroNuova = 0;
  float PressioneCarter = 0, TemperaturaCarter = 0, VolumeCarter = 0, MassaCarter = 0;
  float PressioneCarterNuova = 0, TemperaturaCarterNuova = 0, VolumeCarterNuovo = 0, MassaCarterNuova = 0;
  float LavoroCilindro = 0, LavoroCarter = 0, PmeCarterAccumulata = 0, PmiCilindroAccumulata = 0;
  float RapportoPressioneCarter = 1, RapportoPressioneAspirazione = 1, RapportoPressioneCilindro = 1,
        RapportoPressioneScarico = 1, RapportoPressioneTravaso = 1;

  // Combustion state of the closed cylinder.
  int16_t AzzeraCombustione = 1;
  float CaricaFresca = 0, CaloreCiclo = 0, RilascioMassimo = 0, InizioCombustione = 0, FineCombustione = 0,
        RilascioCalore = 0, RilascioPrecedente = 0;
  float PrimoTerzoCombustione = 0, SecondoTerzoCombustione = 0; // theta1, theta2
  std::array<float, 4> PendenzeRilascio{};                      // 1..3: 3w/D, 5w/(2D), w/(2D)

  // ---- Port flows and scavenging ----
  float RapportoAreaScarico = 0, RapportoAreaTravaso = 0, RapportoAreaAspirazione = 0;
  float PortataScarico = 0, EntalpiaScarico = 0, PortataTravaso = 0, EntalpiaTravaso = 0, VelocitaTravaso = 0;
  float PortataAspirazione = 0, EntalpiaAspirazione = 0, PortataLamelleCilindro = 0, VelocitaLamelleCilindro = 0;
  float PortataTravasoCarter = 0, EntalpiaTravasoCarter = 0;
  // Which openings the coupling of this step left open (their flows follow the boundaries),
  // and whether the intake gas runs into its volume: 0 closed, 1 to the crankcase, 2 to the cylinder.
  bool ScaricoApertoPasso = false, TravasoApertoPasso = false;
  int16_t AspirazioneApertaPasso = 0;
  // The cycle angle of the latest step in which a port was open to the cylinder: the closed
  // cylinder's charge is that of the first steps after it.
  float AngoloCilindroAperto = 0;
  // Flows at the pipes' open ends, kg/s: into the intake mouth and out of the exhaust outlet.
  float PortataImbocco = 0, PortataUscitaScarico = 0;
  // Mass through each junction (kg) in the cycle running, the last complete one and the
  // one before it.
  std::array<double, NumeroGiunzioni> MasseCiclo{}, MasseUltimoCiclo{}, MassePenultimoCiclo{};
  // ---- The whole engine's gas over a speed point, and its charge's energy ----
  // The gas the engine holds when the point starts (kg, GasMotore: the cylinder, the crankcase
  // and the three pipes).
  double GasInizioPunto = 0;
  // The gas that may be fresh (kg: the cylinder's, the crankcase's and its two ducts', all
  // but the exhaust's) when the point starts (slot 1) and at the end of each cycle slot
  // after it; the gas that entered at the intake mouth over each slot (what
  // entered, not what it gave back: gas pushed out of the mouth may be burnt gas, while the
  // fuel enters only with the gas taken in), and over the cycle running.
  std::array<double, LimiteCicli + 2> GasFrescoCiclo{}, GasAspiratoCiclo{};
  double GasAspiratoCorrente = 0;
  // Over the point so far (kg): the gas in at the intake mouth and out of the exhaust outlet
  // (net), and what passed: the mean of the two ends' flows taken either way.
  double GasEntratoPunto = 0, GasUscitoPunto = 0, GasPassatoPunto = 0;
  // The last point's whole-engine balance, (held at its start + in - held at its end - out)
  // over what passed (at least MassaRiferimento), and the most power (kW) the charge over
  // the cycles its power is the mean of can give (PotenzaCarica); the same of every speed
  // point by speed index, sized with PotenzaRegime.
  double BilancioPunto = 0;
  float PotenzaCaricaPunto = 0;
  std::vector<float> BilancioRegime, PotenzaCaricaRegime;
  float RapportoPressioniTravaso = 0, IncrementoLavaggio = 0, ErogazioneTravasi = 0, RapportoLavaggio = 0,
        RendimentoLavaggio = 0;

  // ---- Reed valve ----
  // Petal state, sized 0..N once per run.
  std::vector<float> QuoteLamella, AscisseLamella;
  std::array<float, 4> AmpiezzeModali{}, VelocitaModali{};
  int16_t IndiceStop = 0, IndiceSede = 0, LamellaAperta = 0;
  // Work arrays of the reed step, sized with the petal.
  std::vector<float> QuoteLavoro, AscisseLibere, QuoteTangenti, AscisseTangenti;
  std::array<float, 22> QuoteContatto{};
  float AngoloContattoStop = 0;
  float AreaFlussoLamelle = 0, PressioneValle = 0;
  // Effective reed flow area (mm2) per whole crank degree after TDC.
  std::array<float, 361> TabellaAreaLamelle{};

  // ---- Trace of the live diagram ----
  float PuntoTraccia = 1, PixelPerGradoGiro = 0, ScalaTraccia = 0;
  float TracciaX0 = 0, PrecedenteX = 0;
  std::array<float, 3> PrecedenteY{};
};

// Sizes every pipe array of `st` for an exhaust of up to `nodiScarico` nodes and ducts of
// up to `nodiCondotti` (each at least 2), with no state held in the pipes' stores. Throws
// ErroreSimulazione past LimiteNodiCondotto.
void DimensionaCondotti(Stato& st, int nodiScarico, int nodiCondotti);

} // namespace Prest
