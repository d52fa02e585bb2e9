#pragma once
// Effective area ratio of the ports and the gas flow at a pipe end.
#include <string_view>
#include <vector>

#include "ports/LuciTabelle.h"
#include "project/CalcoliPrest.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"

namespace Prest {

// Ratio of the open area of the ports of one kind ("SCAR" exhaust, "TRAV" transfers and
// boost, "ASP" intake) at the current crank position, projected along its duct, times
// Cd, to the pipe's reference area Aref (m2). Any other kind gives 0.
void CalcolaAreaLuci(const std::vector<float>& aree, std::string_view tipo, float Aref, float& phi, float Cd);
// Flow at a pipe end whose gas has the temperature T of the volume it leaves.
// r1 > r2 is flow in the caller's positive direction.
void CalcolaFlussoLuce(float r1, float r2, float area, float T, float& h, float& u, float& portata, float& rho,
                       float Cd);
// Flow at the port end of the intake duct with the duct's own gas temperature T.
void CalcolaFlussoAspirazione(float r1, float r2, float area, float T, float& h, float& u, float& portata, float& rho,
                              float Cd);
// Mass flow (kg/s) through node (lambda, beta) of area `area` (m2) of a pipe whose gas has
// the reference temperature Tcondotto (K) and sound speed velSuono (m/s): the flow the
// pipe itself carries there, positive towards higher node numbers (gamma = 1.4).
float PortataNodo(float lambda, float beta, float area, float Tcondotto, float velSuono);
// Gas property laws of the flowing gas (T in K).
float GammaGas(float T);
float CalorSpecificoPressione(float T);
// Rounded quarter-degree step of IndiceAngolo, checked to lie in the tables (0..1440).
int PassoTabella(float indice);

} // namespace Prest
