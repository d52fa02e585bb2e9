#pragma once
// Rows of the report of a test: the name and value text of every row, and the port-area
// measures of the ports tab. Row indexes: crank 0-6, intake 7-19, combustion 20-24, reed
// valve 25-37, exhaust 38-79, ports 87-110 (89-99 the measure, 100-110 the plain names
// of 89-99 and the second column of the mean measure). The window only puts these texts
// into its labels; the printout reads them back by row index.
#include <array>
#include <cstdint>
#include <string>

#include "project/DatiProva.h"

namespace RigheReport {

constexpr int NumeroRighe = 111;
using Testi = std::array<std::string, NumeroRighe>;

// Tabs of the report.
enum SchedaReport : int16_t {
  SchedaManovellismo = 0,
  SchedaLuci = 1,
  SchedaLamelle = 2,
  SchedaAlimentazione = 3,
  SchedaCombustione = 4,
  SchedaScarico = 5,
};
constexpr int NumeroSchede = 6;

// Port-area measures of the ports tab (the index of their option buttons).
enum MisuraArea : int16_t {
  MisuraAreaMassima = 0,
  MisuraAreaMedia = 1,
  MisuraAreaAngolo = 2,
  MisuraAreaAngoloSpecifica = 3,
  MisuraAreaTempo = 4,
  MisuraAreaTempoSpecifica = 5,
};
constexpr int NumeroMisure = 6;

// Names of every row, built from the language texts and the unit labels in force.
// Rows 89 to 99 and 71 to 79 are empty; 100 to 110 hold the plain names of 89 to 99.
Testi NomiRighe();
// Title of tab s (its language text) and whether test p has the data of that tab.
std::string TitoloScheda(int scheda);
bool SchedaAbilitata(const DatiProva& p, int scheda);

// Values of every row the fill writes (0-70, 87, 88) for test p, in the user's units;
// "-" where the row's own field is 0 (except the combustion rows and row 87).
void RiempiValori(const DatiProva& p, Testi& valori);

// Blowdown of the test shown: S and T in quarter-degree steps, M1 and M2 (mm2) the mean
// open areas of the main and auxiliary exhausts between them.
struct Blowdown {
  double S = 0, T = 0;
  double M1 = 0, M2 = 0;
};

// The blowdown of loaded test t, from its stored area law and its own ports.
Blowdown BlowdownProva(int16_t t);
// Displacement at BDC of loaded test t (cm3), from its kinematics table.
double VolumeProva(int16_t t);

// What the ports tab shows for a measure.
struct VistaMisura {
  std::string Titolo;          // panel caption
  bool SecondaColonna = false; // mean measure: rows 100-110 and the ratio header shown
};
// Unit quantity of measure m (GrandezzaUnita).
int GrandezzaMisura(int misura);
// Writes the names of rows 89-99 (from the plain names in `nomi` 100-110) and the values
// of rows 89-99 (and 100-110 for the mean measure) for measure m of test p; V is the
// displacement (cm3) and N the study speed (rpm) used by the blowdown figures.
VistaMisura MostraMisura(int misura, const DatiProva& p, const Blowdown& b, double V, double N, Testi& nomi,
                         Testi& valori);
// Header of the ratio column of the mean measure.
std::string IntestazioneRapporto();

} // namespace RigheReport
