/*
 * Draws the reed panel. ScalaPannelloLamelle turns the picture's size and the pack's geometry into
 * a plot frame and metre-to-pixel scales; DisegnaLamella then clears the surface, fills the plot
 * box, draws the grid and traces the stop plate and the petal as bands of polylines, each line one
 * pixel above the last. The Motore/Stato overload only gathers those inputs. PostoPannelloLamelle
 * places the panel, working in twips and rounding back to pixels.
 */
#include "simulation/PannelloLamelle.h"

#include <algorithm>
#include <cmath>

#include "platform/Surface.h"
#include "simulation/PrestStato.h"

namespace Prest {

namespace {
constexpr int32_t SfondoPlot = 0x404040;
constexpr int32_t ColoreGriglia = 0xC8D0D4;
constexpr int32_t ColoreStop = 0x0000FF;   // red
constexpr int32_t ColorePetalo = 0xFF0000; // blue
} // namespace

ScalaLamella ScalaPannelloLamelle(float larghezza, float altezza, float lunghezza,
                                  const std::array<float, 22>& quoteStop, const std::array<float, 22>& ascisseStop,
                                  int16_t segmentiArco, int16_t segmentoParziale, bool stop) {
  ScalaLamella k;
  // 15 px margins below and on the right; the top sits at 18 % of the bottom, so a 300 px picture
  // gives basso 285 and alto 51.3.
  k.basso = altezza - 15.0f;
  k.alto = 0.18f * k.basso;
  k.destra = larghezza - 15.0f;
  k.sinistra = 0.03f * k.destra;
  // p is held to 0..1 and the arc index to 0..21, so every read stays inside the 22-slot arrays:
  // 20 segments with p = 1 read slot 21 for both arc and tip.
  const int p = std::clamp<int>(segmentoParziale, 0, 1);
  const size_t punta = static_cast<size_t>(20 + p);
  const size_t arco = static_cast<size_t>(std::clamp<int>(segmentiArco + p, 0, 21));
  k.xmax = stop ? std::max(lunghezza, ascisseStop[punta]) : lunghezza;
  // Without a stop plate the tip slot holds the lift at which the flow area stops growing.
  k.ymax = 1.15f * std::max(quoteStop[arco], quoteStop[punta]);
  // A degenerate pack (no length, no lift) draws everything on the baseline rather than
  // scaling by infinity.
  k.ys = k.ymax > 0 ? (k.basso - k.alto) / k.ymax : 0.0f;
  // 50 px on the right of the box are left out of the horizontal scale.
  k.xs = k.xmax > 0 ? (k.destra - 50.0f - k.sinistra) / k.xmax : 0.0f;
  return k;
}

void DisegnaLamella(Platform::Surface& s, const DatiLamella& d) {
  const ScalaLamella k =
      ScalaPannelloLamelle(static_cast<float>(s.ScaleWidth()), static_cast<float>(s.ScaleHeight()), d.lunghezza,
                           d.quoteStop, d.ascisseStop, d.segmentiArco, d.segmentoParziale, d.stop);
  s.Cls();
  s.Line(k.sinistra, k.alto, k.destra, k.basso, SfondoPlot, Platform::LineBox::Filled);
  // Eleven lines each way split the box into twelfths.
  for (int i = 1; i <= 11; ++i) {
    const float x = k.sinistra + (k.destra - k.sinistra) * static_cast<float>(i) / 12.0f;
    s.Line(x, k.alto, x, k.basso, ColoreGriglia);
    const float y = k.alto + (k.basso - k.alto) * static_cast<float>(i) / 12.0f;
    s.Line(k.sinistra, y, k.destra, y, ColoreGriglia);
  }
  // A 0.2 mm petal is drawn thin; every other thickness gets the thick bands.
  const bool sottile = d.spessoreMm == 0.2f;
  // The stop band starts at the offset where the petal band ends: 0..1 and 1..7 thin, 0..3 and
  // 3..9 thick.
  const int petaloDa = 0, petaloA = sottile ? 1 : 3;
  const int stopDa = sottile ? 1 : 3, stopA = sottile ? 7 : 9;
  if (d.stop) {
    const int p = std::clamp<int>(d.segmentoParziale, 0, 1);
    // With 20 or more arc segments the stop is traced to point 20 only.
    const int m = d.segmentiArco >= 20 ? 20 : 20 + p;
    for (int o = stopDa; o <= stopA; ++o) {
      // Each line of the band starts at the root, at its offset.
      s.PSet(k.sinistra, k.basso - static_cast<float>(o), 0);
      for (int j = 1; j <= m; ++j)
        s.LineTo(k.sinistra + k.xs * d.ascisseStop[static_cast<size_t>(j)],
                 k.basso - k.ys * d.quoteStop[static_cast<size_t>(j)] - static_cast<float>(o), ColoreStop);
    }
  }
  // Point 0 is the root, already set by PSet, so tracing starts at 1 and runs to the shorter of
  // the two arrays.
  const size_t n = std::min(d.x.size(), d.y.size());
  for (int o = petaloDa; o <= petaloA; ++o) {
    s.PSet(k.sinistra, k.basso - static_cast<float>(o), 0);
    for (size_t j = 1; j < n; ++j)
      s.LineTo(k.sinistra + k.xs * d.x[j], k.basso - k.ys * d.y[j] - static_cast<float>(o), ColorePetalo);
  }
}

void DisegnaLamella(Platform::Surface& s, const Motore& mot, const Stato& st) {
  DatiLamella d;
  d.y = st.QuoteLamella;
  d.x = st.AscisseLamella;
  d.lunghezza = mot.LunghezzaLamella;
  d.quoteStop = mot.QuoteStop;
  d.ascisseStop = mot.AscisseStop;
  d.segmentiArco = mot.SegmentiArco;
  d.segmentoParziale = mot.SegmentoParziale;
  d.stop = mot.PresenzaStop == "S";
  // Metres to millimetres, so that the exact 0.2 test above can match.
  d.spessoreMm = mot.SpessoreLamella * 1000.0f;
  DisegnaLamella(s, d);
}

QRect PostoPannelloLamelle(int larghezza, int altezza, bool ingrandito) {
  // Places in twips (15 per pixel), as the window lays itself out.
  const double w = larghezza * 15.0, h = altezza * 15.0;
  auto px = [](double twip) { return static_cast<int>(std::lround(twip / 15.0)); };
  // 240 twips (16 px) less each way: an 800 x 600 window gives 784 x 584 at (8, 8).
  if (ingrandito) return QRect(8, 8, std::max(1, px(w - 240)), std::max(1, px(h - 240)));
  // Half the window wide and 0.65 of that high, 120 twips in from the right: 800 px wide gives x
  // 392, 400 x 260.
  return QRect(px(w - w / 2 - 120), 8, std::max(1, px(w / 2)), std::max(1, px(0.65 * w / 2)));
}

} // namespace Prest
