#pragma once
// Cylinder and crankcase as volumes of uniform gas, advanced once per time step.

namespace Prest {

struct Motore;
struct Stato;

// Cylinder with the exhaust port covered: polytropic change of the trapped mass m plus
// the heat released by combustion. p1, T1, V1 are the start values and become the end
// values; p2, T2 are returned; V2 is the end volume; W the work of the step (J).
void CalcolaCilindroChiuso(const Motore& mot, Stato& st, float& p1, float& p2, float& T1, float& T2, float& V1,
                           float& V2, float& m, float& W);
// Volume exchanging gas through its openings: mass and energy balance with cv(T).
// mIn enters at hIn, mOut leaves at hOut (kg/s and J/kg, signed).
void CalcolaVolumeAperto(const Motore& mot, const Stato& st, float& p1, float& p2, float& T1, float& T2, float& V1,
                         float& V2, float& m1, float& m2, float& mIn, float& mOut, float& hIn, float& hOut, float& W);
// Specific heat at constant volume of the gas in a volume, J/(kg K).
float CalorSpecificoVolume(float T);

} // namespace Prest
