#pragma once
// Effective area ratio of the ports and the gas flow at a pipe end.
#include <string_view>
#include <vector>

#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"
#include "simulation/PrestErrore.h"

namespace Prest {

struct Motore;
struct Stato;

// Ratio of the open area of the ports of one kind ("SCAR" exhaust, "TRAV" transfers and
// boost, "ASP" intake) at the current crank position, projected along its duct, times
// Cd, to the pipe's reference area Aref (m2). Any other kind gives 0.
void CalcolaAreaLuci(const Motore& mot, const Stato& st, const std::vector<float>& aree, std::string_view tipo,
                     float Aref, float& phi, float Cd);
// Flow at a pipe end whose gas has the temperature T of the volume it leaves.
// r1 > r2 is flow in the caller's positive direction.
void CalcolaFlussoLuce(const Motore& mot, float r1, float r2, float area, float T, float& h, float& u, float& portata,
                       float& rho, float Cd);
// Flow at the port end of the intake duct with the duct's own gas temperature T.
void CalcolaFlussoAspirazione(const Motore& mot, float r1, float r2, float area, float T, float& h, float& u,
                              float& portata, float& rho, float Cd);
// Mass flow (kg/s) through node (lambda, beta) of area `area` (m2) of a pipe whose gas has
// the reference temperature Tcondotto (K) and sound speed velSuono (m/s): the flow the
// pipe itself carries there, positive towards higher node numbers (gamma = 1.4).
float PortataNodo(const Motore& mot, float lambda, float beta, float area, float Tcondotto, float velSuono);
// Gas property laws of the flowing gas (T in K).
float GammaGas(float T);
float CalorSpecificoPressione(float T);
// Nearest whole number of x, a half to the even one, for |x| below 2^22: adding and taking
// off 1.5 x 2^23 leaves no fraction bits, so the sum is rounded to the nearest (the default
// mode of the floating-point unit rounds a tie to even). Inline, without a library call:
// the time step rounds the crank position several times per step.
inline float ArrotondaPari(float x) {
  constexpr float m = 12582912.0f;
  return (x + m) - m;
}
// Rounded quarter-degree step of IndiceAngolo, checked to lie in the tables (0..1440).
inline int PassoTabella(float indice) {
  if (!(indice >= -0.5f && indice <= 1440.5f)) throw ErroreSimulazione("crank step outside the port tables");
  return static_cast<int>(ArrotondaPari(indice));
}
// cos of a fixed angle in degrees, recomputed only when the angle changes: the port and
// reed angles stay the same for a whole run, their cosines are wanted at every step.
class CosenoFisso {
public:
  float operator()(float gradi);

private:
  float gradi_ = 0.0f, valore_ = 1.0f;
  double fattore_ = 0.0;
};

} // namespace Prest
