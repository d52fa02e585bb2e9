#pragma once
// Drawing routines shared by the timing diagram, the developed view, the outline
// editor and the raster area measurement. Each one restores the surface settings it
// changes (pen width, line style, colour, font), so callers can mix them freely.
// Coordinates are in the surface's scale units; most routines multiply them by kx, ky.
// Angles are degrees counter-clockwise with y pointing down; flags are -1 for yes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "project/DatiLuce.h"

namespace Disegno {

using Platform::Surface;

// Arc, pie or ellipse around (x, y) (offset from the surface's middle when centred);
// radius is multiplied by kx; ky is accepted for symmetry and not used.
void DisegnaArco(Surface& s, float x, float y, float raggio, float aspetto, float inizio, float fine, float kx,
                 float ky, float spessore, int32_t colore, int32_t coloreRiempimento, int16_t torta, int16_t riempi,
                 int16_t centrato);

// -1 when (px, py) lies in the rectangle (x1*kx, y1*ky)-(x2*kx, y2*ky), edges included.
int16_t PuntoInRettangolo(float x1, float y1, float x2, float y2, float px, float py, float kx, float ky);

// Flood fill from (x, y) in device pixels up to the border colour.
void RiempiArea(Surface& s, float x, float y, int32_t coloreRiempimento, int32_t coloreBordo);

// Band between two concentric arcs, drawn with a pen 2w wide.
void DisegnaSettoreAnello(Surface& s, float x, float y, float raggioEsterno, float raggioInterno, float inizio,
                          float fine, float kx, float ky, float w, int32_t colore, int32_t coloreRiempimento,
                          int16_t bordo, int16_t riempi, int16_t centrato);

// Line between two points, or from (x1, y1) by length and angle with the polar flag.
void DisegnaLinea(Surface& s, float x1, float y1, float x2, float y2, float lunghezza, float angolo, float kx, float ky,
                  float spessore, int16_t stile, int32_t colore, int16_t polare);

// Text at (x*kx, y*ky) (its top-left corner, or its centre with the centred flag),
// optionally in a frame one tenth larger than the text.
void ScriviTesto(Surface& s, float x, float y, const std::string& testo, float kx, float ky, int32_t colore,
                 const std::string& font, float dimensione, int16_t grassetto, int16_t corsivo, int16_t barrato,
                 int16_t cornice, int16_t centrato);

// Rectangle by its corners (corner flag -1; width and height are written back) or by
// its centre and size.
void DisegnaRettangolo(Surface& s, float x1, float y1, float x2, float y2, float& larghezza, float& altezza, float kx,
                       float ky, float spessore, int32_t colore, int32_t coloreRiempimento, int16_t angolo,
                       int16_t riempi);

// Rectangle with four corner radii (signed: the arc's centre lies at the corner's x
// minus the value; callers negate the two left radii).
void DisegnaLuceRaccordata(Surface& s, float x1, float y1, float x2, float y2, float& larghezza, float& altezza,
                           float r1, float r2, float r3, float r4, float kx, float ky, float spessore, int32_t colore,
                           int32_t coloreRiempimento, int16_t angolo, int16_t riempi);

// Quadrilateral with corner insets X1..X4, Y1..Y4 (index 1..4: top-left, bottom-left,
// bottom-right, top-right) and radii, optionally mirrored left-right and split by a
// bridge of width t. The vertical mirror flag and the last argument are not used.
void DisegnaLuceQuadrilatera(Surface& s, float x1, float y1, float x2, float y2, const std::array<float, 5>& X,
                             const std::array<float, 5>& Y, float r1, float r2, float r3, float r4, float kx, float ky,
                             float t, float spessore, int32_t colore, int32_t coloreRiempimento, int16_t riempi,
                             int16_t specchio, int16_t specchioVerticale, int16_t traversino, int16_t riservato = 0);

// One stroke of a port outline as DisegnaLuceRaccordata and DisegnaLuceQuadrilatera lay
// it, unscaled: a segment from (x1, y1) to (x2, y2), or a corner arc of radius abs(r)
// around (cx, cy) from angle `da` to `a` (degrees, a quarter turn). Each stroke begins
// where another ends: the strokes close the outline, or the two halves of a bridged one.
struct Tratto {
  bool arco = false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float cx = 0, cy = 0, r = 0, da = 0, a = 0;
};
using Contorno = std::vector<Tratto>;
// The outline DisegnaLuceQuadrilatera draws, stroke by stroke in its order; with no insets
// it is the outline DisegnaLuceRaccordata draws for the same corners.
Contorno ContornoQuadrilatero(float x1, float y1, float x2, float y2, const std::array<float, 5>& X,
                              const std::array<float, 5>& Y, float r1, float r2, float r3, float r4, float t,
                              int16_t specchio, int16_t traversino);
// Strokes an outline in the order it was laid, each point (x, y) at ((dx + x) * kx,
// (dy + y) * ky), a corner arc of radius abs(r) * kx.
void TracciaContorno(Surface& s, const Contorno& c, float dx, float dy, float kx, float ky, int32_t colore);
// How much of the horizontal line at height y lies inside the outline (the halves of a
// bridged one together), by the even-odd rule: the port's open width there.
double LarghezzaContorno(const Contorno& c, double y);
// Where the horizontal line at height y crosses the outline, left to right: each pair of
// crossings bounds a span inside it.
std::vector<double> AttraversamentiContorno(const Contorno& c, double y);

// Free outline of a port record around (cx, cy): point (px, py) goes to
// (cx + px*kx, cy - py*ky); points PassoPunti apart are joined and the outline closed.
void DisegnaContornoLuce(Surface& s, const DatiLuce& luce, float cx, float cy, float kx, float ky, int32_t colore,
                         int16_t riservato = 0);

// Smooths a point list (method 2, half window 1: three-point moving average).
void LisciaContorno(const std::array<PuntoLuce, NumeroPuntiContorno>& sorgente,
                    std::array<PuntoLuce, NumeroPuntiContorno>& destinazione, int16_t p, int16_t metodo,
                    int16_t ultimo);
// Moving average of half window p over values 0..ultimo; values 0, 1 and ultimo stay.
// Last indices above 400 are taken as 400.
void MediaMobile(std::array<float, NumeroPuntiContorno>& valori, int16_t ultimo, int16_t p, int16_t colonna = 0);

// Sketch of a cylinder with its expansion-chamber exhaust and a dimension line whose
// caption gives the total exhaust length (mm, shown in the user's length unit). Fixed
// coordinates in the surface's scale (points on paper) times sx, sy; at its own scale
// (ScalaPropriaSchemaScarico) the radii are in the surface's units and the caption 12
// points, at any other they and the caption's type scale with it, so that a smaller sketch
// is the same drawing. Leaves the font at 8 points, not bold.
void DisegnaSchemaScarico(Surface& s, float sx, float sy, float lunghezzaTotale);
constexpr double ScalaPropriaSchemaScarico = 0.95;
// Where the sketch ends on the right (the tail pipe's end) at scale 1.
constexpr double LarghezzaSchemaScarico = 620;

} // namespace Disegno

namespace Calcoli {
// Waits the given seconds on a monotonic clock while yielding to the event loop.
void Pausa(float secondi);
} // namespace Calcoli
