#pragma once
// A disc-valve intake port as a designer draws it: an annular sector about the
// crankshaft centre, which lies 'distanza' below the port's lower edge. The outer arc
// touches the port's top and its two ends give the greatest width; the inner corners
// stand on the lower edge. Shared by the reference engine and the tests that check the
// measured valve law against the sector's exact area.
#include <cmath>
#include <cstddef>

#include "project/DatiLuce.h"

namespace Banco {

struct SettoreValvola {
  double esterno; // outer radius about the crankshaft centre, mm
  double interno; // inner radius, mm
  double beta;    // half the angle the port spans, radians
  double centroY; // crankshaft centre below the port centre, mm (negative)

  SettoreValvola(float larghezza, float altezza, float distanza)
      : esterno(double(distanza) + altezza), beta(std::asin(larghezza / 2.0 / esterno)),
        centroY(-altezza / 2.0 - distanza) {
    interno = distanza / std::cos(beta);
  }
  double Area() const { return beta * (esterno * esterno - interno * interno); }
};

// Writes the valve port's dimensions and its outline (free outline, every point drawn)
// into the intake record v, in port millimetres about the port centre, y up.
inline void PortaValvola(DatiLuce& v, float larghezza, float altezza, float distanza) {
  const SettoreValvola s(larghezza, altezza, distanza);
  v.Forma = FormaLibera;
  v.Larghezza = larghezza;
  v.AltezzaSpazzata = altezza;
  v.DistanzaAsse = distanza;
  v.PassoPunti = 1.0f;
  constexpr int lati = 100; // segments per arc
  const double meta = std::acos(-1.0) / 2;
  int i = 0;
  for (int k = 0; k <= lati; ++k, ++i) { // outer arc, right to left
    const double a = meta - s.beta + 2 * s.beta * k / lati;
    v.PuntiContorno[size_t(i)] = {float(s.esterno * std::cos(a)), float(s.centroY + s.esterno * std::sin(a))};
  }
  for (int k = 0; k <= lati; ++k, ++i) { // inner arc, left to right
    const double a = meta + s.beta - 2 * s.beta * k / lati;
    v.PuntiContorno[size_t(i)] = {float(s.interno * std::cos(a)), float(s.centroY + s.interno * std::sin(a))};
  }
  v.UltimoPunto = static_cast<int16_t>(i - 1);
}

} // namespace Banco
