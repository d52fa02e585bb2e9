#pragma once
// The curve store every graph routine reads, the numbering of graph kinds, groups and
// X quantities, and the state the last drawing leaves for the reader, zoom and tables.
#include <array>
#include <cstdint>
#include <string>

#include "project/StatoEsecuzione.h"

namespace Grafici {

constexpr int MassimoPuntiCurva = 1440;
constexpr int NumeroCanali = 9; // 1..3 X quantities, 4..9 Y slots 1..6
constexpr int NumeroSlotY = 6;
constexpr int NumeroGrandezzeX = 3;
constexpr int MassimoCurvePerProva = 1;

// Graph kinds: values of GraficoCorrente and ColoriScale.UltimoGrafico (9..16 unused).
enum TipoGrafico : int16_t {
  GraficoSpostamento = 1,
  GraficoVelocita = 2,
  GraficoAccelerazione = 3,
  GraficoAccelerazione1 = 4,
  GraficoAccelerazione2 = 5,
  GraficoVolume = 6,
  GraficoPotenza = 7,
  GraficoCoppia = 8,
  GraficoAreaScarico1 = 17,
  GraficoAreaScarico2 = 18,
  GraficoAreaTravaso1 = 19,
  GraficoAreaTravaso2 = 20,
  GraficoAreaTravaso3 = 21,
  GraficoAreaBoost = 22,
  GraficoAreaAspirazione = 23,
};

enum GruppoGrafico : int16_t {
  GruppoCinematica = 1,
  GruppoPrestazioni = 2,
  GruppoAreeScarico = 3,
  GruppoAreeTravasi = 4,
};

enum GrandezzaAsseX : int16_t {
  AsseAngolo = 1,
  AsseRegime = 2,
  AsseTempo = 3,
};

// Where a drawing goes (DestinazioneDisegno).
enum DestinazioneGrafico : int16_t {
  DisegnoSuFinestra = 0,
  DisegnoSuAnteprimaFile = 1,
  DisegnoSuStampante = 2,
};

// One extreme (or mean, Y only) of a curve, internal units.
struct PuntoCurva {
  float X = 0;
  float Y = 0;
};

struct CanaleCurva {
  std::string Nome;
  std::array<float, MassimoPuntiCurva + 1> Valori{}; // points 1..1440, internal unit
  float FattoreUnita = 0;
  std::string Unita;
  std::string Formato;
  std::string Arrotondamento; // rounding multiplier as decimal text, e.g. "100"
  float Minimo = 0;           // axis limits: display units for Y, own unit for X
  float Massimo = 0;
};

using TabellaPunti = std::array<std::array<PuntoCurva, NumeroGrandezzeX + 1>, NumeroSlotY + 1>;

struct DatiCurva {
  int32_t Colore = 0;
  int16_t NumeroCicli = 0;
  int16_t NumeroPunti = 0;
  std::array<CanaleCurva, NumeroCanali + 1> Canali; // 1..9
  TabellaPunti Massimi{};                           // (Y slot 1..6, X quantity 1..3)
  TabellaPunti Minimi{};
  TabellaPunti Medie{};
};

// Element (test 1..6, curve 1).
using ArchivioDati = std::array<std::array<DatiCurva, MassimoCurvePerProva + 1>, 7>;

// The graph store (rebuilt at every window drawing) and the table store (one element at
// a time by the quantity table).
inline ArchivioDati ArchivioCurve;
inline ArchivioDati ArchivioTabella;

// ---- current graph ----
inline int16_t GraficoCorrente = GraficoSpostamento;
inline int16_t GruppoCorrente = GruppoCinematica;
inline int16_t CurvePerProva = 1;
inline int16_t PuntiGrafico = 0;
inline int16_t PrimoPunto = 1;
inline int16_t RaggioMarcatore = 1;
inline float FattoreX = 1;
inline float FattoreY = 1;
inline std::string UnitaX, UnitaY, FormatoX, FormatoY;
inline int16_t ArrotondamentoX = 1;
inline int16_t ArrotondamentoY = 1;
inline std::string TitoloGrafico, TitoloAsseX, SimboloAsseX, SimboloAsseY;

// ---- axis window of the last drawing (with ColoriScale.XMin ... in the options) ----
inline float PassoX = 0;
inline float PassoY = 0;
inline int16_t DivisioniX = 1;
inline int16_t DivisioniY = 1;
inline float InizioScala = 0;

// ---- zoom window (X in the X quantity's unit, Y in display units) ----
inline bool Zoom = false;
inline float ZoomXMin = 0, ZoomXMax = 0, ZoomYMin = 0, ZoomYMax = 0;

// Clears values, statistics and point counts of the graph store; names, unit fields,
// limits and colours stay for the next build to overwrite.
void AzzeraCurve();
// Y slot of a graph kind (a slot 1..6 maps to itself).
int16_t TrovaCanaleY(int16_t valore);
// Y channel headers of element (test, curve) for GruppoCorrente.
void ImpostaCanali(int16_t prova, int16_t curva);
// Unit fields of a channel from the unit tables of quantity q.
void ImpostaUnitaCanale(CanaleCurva& c, int q);
// The graph state back to a fresh program: empty stores, displacement graph, no zoom.
void AzzeraStatoGrafici();

// Element (t, c) of a store, checked against the store's bounds.
DatiCurva& Elemento(ArchivioDati& a, int t, int c);
const DatiCurva& Elemento(const ArchivioDati& a, int t, int c);

} // namespace Grafici
