#pragma once
// The reed panel of the simulation window: one petal drawn to scale in the seat frame,
// over the curved stop plate when the pack has one, redrawn once per revolution. Pure
// drawing on a surface in pixels, and the panel's places in the window.
#include <QRect>
#include <array>
#include <cstdint>
#include <span>

namespace Platform {
class Surface;
}

namespace Prest {

struct Motore;
struct Stato;

// Frame and scales of the panel's plot, in the picture's pixels. A seat-frame point
// (x, y), metres, maps to (sinistra + xs x, basso - ys y): root at the bottom left.
struct ScalaLamella {
  float basso = 0, alto = 0, destra = 0, sinistra = 0;
  float xmax = 0, ymax = 0, xs = 0, ys = 0;
};
// larghezza, altezza: the picture's scale size; lunghezza: free petal length, m; with a
// stop plate the plot also spans the plate's abscissa at its tip point.
ScalaLamella ScalaPannelloLamelle(float larghezza, float altezza, float lunghezza,
                                  const std::array<float, 22>& quoteStop, const std::array<float, 22>& ascisseStop,
                                  int16_t segmentiArco, int16_t segmentoParziale, bool stop);

// Clears the picture and draws the panel: dark plot box, light grid, the stop plate as
// a red band (with a stop plate only) and the petal y(x), j = 0..N, as a blue band: the
// petal of state st of a run on engine mot.
void DisegnaLamella(Platform::Surface& s, const Motore& mot, const Stato& st);

// The same with every input given (for the window and the tests alike).
struct DatiLamella {
  std::span<const float> y, x;
  float lunghezza = 0;
  std::array<float, 22> quoteStop{}, ascisseStop{};
  int16_t segmentiArco = 20, segmentoParziale = 0;
  bool stop = false;
  float spessoreMm = 0;
};
void DisegnaLamella(Platform::Surface& s, const DatiLamella& d);

// The panel's place in the window (pixels): its normal place in the top right half of a
// window of the given size, or the whole window less a margin when enlarged.
QRect PostoPannelloLamelle(int larghezza, int altezza, bool ingrandito);

} // namespace Prest
