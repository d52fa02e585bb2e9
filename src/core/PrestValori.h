#pragma once
// Small numeric helpers shared by the simulation, the loaders and the data pages.

namespace Prest {

float Massimo3(float a, float b, float c);
float Massimo2(float a, float b);
float Minimo3(float a, float b, float c);
float Minimo2(float a, float b);
// The least whole number not below x.
float ArrotondaEccesso(float x);

} // namespace Prest
