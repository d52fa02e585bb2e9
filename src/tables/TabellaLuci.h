#pragma once
// Building the port-height and port-area tables of the test loaded last: one row per
// step of crank angle from 0 to 360 degrees, one column per present port group, values
// read unchanged from the port tables and shown in the user's unit.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/DatiGriglia.h"

namespace Tabelle {

enum class GenereLuci { Altezze, Aree };

// Row step of the options 0..4 (0.25, 0.5, 1, 5, 10 degrees) in quarter-degree steps.
int PassoQuartiDiGrado(int opzione);

// A column of the table: its port group (0 for the crank angle) and two header texts.
struct ColonnaLuci {
  int Gruppo = 0;
  std::string Titolo, Unita;
};
// The columns of test `prova` in their order: the block angle, main exhaust, transfer
// pair 1 (shown when both ports are present), the auxiliary exhausts between the main
// exhaust and transfer pair 1, then transfer pairs 2 and 3, the boost port and the intake
// port; an extended intake shares the intake's group and has no column of its own.
std::vector<ColonnaLuci> ColonneLuci(GenereLuci genere, int16_t prova);

// The grid at a step of `passoQuarti` quarter degrees (1, 2, 4, 20 or 40). With no port
// present the header rows and the data rows are empty.
DatiGriglia CostruisciTabellaLuci(GenereLuci genere, int16_t prova, int passoQuarti);

// The window caption: item 18 (heights) or 63 (areas) of "FrmConfLuci".
std::string TitoloTabellaLuci(GenereLuci genere);

} // namespace Tabelle
