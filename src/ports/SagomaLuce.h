#pragma once
// One outline for each template port, read by the developed view's drawing, the area law
// and the run: the template as the shape dialog took it (its insets and radii as typed,
// which its preview shows), reflected by the mirrors it holds, as its strokes (or its
// ellipse), and, for a bridged port, that outline less the bridge's strip at the port's
// centre. A bridge never narrows the template: what lies under the strip is taken away,
// whatever side of the centre the template's slanted edges or top lie on. Here too the one
// answer to which ports are split by a bridge.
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
  // The outline's area between heights y0 and y1 (nothing unless y0 < y1): its width
  // integrated piece by piece between its corners to far below what a table shows, so that
  // a mirror image opens to the last digit what the port it mirrors opens.
  double Area(double y0, double y1) const;
  // Top and lowest y of the template.
  double Alto() const;
  double Basso() const;
  // The same outline reflected left to right about x = 0 (the left copy of a pair drawn as
  // the mirror image of the right one).
  SagomaLuce Specchiata() const;
  // Draws the outline, each point (x, y) at ((dx + x) * kx, (dy + y) * ky), with a pen one
  // pixel wide: whole (a bridged port as its two halves), or with lato 0 or 1 only its part
  // left or right of x = 0, closed along that line (a port cut by the frame's edge).
  void Disegna(Surface& s, float dx, float dy, float kx, float ky, int32_t colore, int lato = -1) const;
  // The outline of one side traced as closed polygons (rows `righe` apart at most and at
  // every corner of the template): a bridged port's half, or with lato -1 the whole
  // outline as one piece per run of rows it opens. Nothing where that side opens nothing.
  std::vector<Poligono> Poligoni(int lato = -1, int righe = 400) const;
};

// Whether port `luce` (TipoLuce) is split by its bridge: the main exhaust, the boost port,
// the intake and the extended intake (the intake's only as an older file gives it) with
// their bridge flag set, any value but 0 (a 16-bit Boolean); no other port has a bridge.
bool DivisaDaTraversino(int luce, const DatiLuce& r);
// The bridge port `luce` stands above (mm): its bridge's width while it is split, else 0.
float TraversinoDi(int luce, const DatiLuce& r);

// The mirrors a template's outline takes from its record: left-right on the right
// trapezoid, the chamfer and the quadrilateral (the shape dialog's options), top-bottom on
// those and on the isosceles trapezoid (the trapezoids' only as a file gives it). The
// isosceles trapezoid is its own left-right image, and the shape dialog neither stores its
// mirrors nor turns its radii round; the rounded rectangle and the oval have none.
struct Specchi {
  bool orizzontale = false, verticale = false;
};
Specchi SpecchiDi(const DatiLuce& r);

// The bridge's strip ends: the rounded rectangle's R4 at the top and R3 at the bottom (its
// right-hand corners, which the halves' inner corners repeat), sharp on the other templates.
std::pair<float, float> RaggiTraversino(const DatiLuce& r);

// The outline of template port r (shapes 1 to 6), its top edge at y 0, its window H high,
// the whole port from x -B/2 to B/2, y down: the template with its insets and radii as
// typed, reflected about x = 0 and about y = H / 2 by the mirrors it takes (SpecchiDi), so
// that a mirror image opens the area of the port it mirrors; bridged (`traversino`): less
// its bridge's strip about x 0. An oval is the ellipse of its width (of H when none is
// stored) and of H.
SagomaLuce SagomaDiLuce(const DatiLuce& r, float H, bool traversino);

// Strokes polygons of an outline, each point (x, y) drawn at ((dx + x) * kx, (dy + y) * ky).
void DisegnaPoligoni(Surface& s, const std::vector<Poligono>& poligoni, float dx, float dy, float kx, float ky,
                     int32_t colore);

} // namespace Disegno
