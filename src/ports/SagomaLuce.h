#pragma once
// One outline for each template port, read by the developed view's drawing, the area law
// and the run: the template as its strokes (or its ellipse) and, for a bridged port, that
// outline less the bridge's strip at the port's centre. A bridge never narrows the
// template: what lies under the strip is taken away, whatever side of the centre the
// template's slanted edges or top lie on.
#include <utility>
#include <vector>

#include "ports/Disegno.h"
#include "project/DatiLuce.h"

namespace Disegno {

using Spanna = std::pair<double, double>; // from x to x along a horizontal line
using Poligono = std::vector<std::pair<double, double>>;

// The strip a bridge covers: `larghezza` wide about x = centro, from the window's top edge
// (alto) to its lower edge (basso), y down; its ends widened by quarter circles of radius
// raggioAlto and raggioBasso, which round the halves' inner corners there.
struct Striscia {
  double centro = 0, larghezza = 0, raggioAlto = 0, raggioBasso = 0, alto = 0, basso = 0;
  // Half the strip's width at height y.
  double Semilarghezza(double y) const;
};

class SagomaLuce {
public:
  // The template: its strokes, or an ellipse (centre ex, ey, semi-axes ea, eb) when `ellisse`.
  Contorno tratti;
  bool ellisse = false;
  double ex = 0, ey = 0, ea = 0, eb = 0;
  // The bridge, when there is one.
  bool traversino = false;
  Striscia striscia;

  // The spans of the horizontal line at height y inside the outline, left to right; a line
  // along the outline's top edge has none, along its lowest edge that edge's width.
  std::vector<Spanna> Spanne(double y) const;
  // The outline's width at height y (the halves of a bridged port together).
  double Larghezza(double y) const;
  // Top and lowest y of the template.
  double Alto() const;
  double Basso() const;
  // The outline of one side traced as closed polygons (rows `righe` apart at most and at
  // every corner of the template): a bridged port's half, or with lato -1 the whole
  // outline as one piece per run of rows it opens. Nothing where that side opens nothing.
  std::vector<Poligono> Poligoni(int lato = -1, int righe = 400) const;
};

// The bridge's strip ends: the rounded rectangle's R4 at the top and R3 at the bottom (its
// right-hand corners, which the halves' inner corners repeat), sharp on the other templates.
std::pair<float, float> RaggiTraversino(const DatiLuce& r);

// The outline of template port r (shapes 1 to 6), its top edge at y 0, its window H high,
// the whole port from x -B/2 to B/2, y down, with its radii, insets and left-right mirror;
// bridged (`traversino`): less its bridge's strip about x 0. An oval is the ellipse of its
// width (of H when none is stored) and of H.
SagomaLuce SagomaDiLuce(const DatiLuce& r, float H, bool traversino);

// Strokes polygons of an outline, each point (x, y) drawn at ((dx + x) * kx, (dy + y) * ky).
void DisegnaPoligoni(Surface& s, const std::vector<Poligono>& poligoni, float dx, float dy, float kx, float ky,
                     int32_t colore);

} // namespace Disegno
