/*
 * Draws a fixed sketch of a cylinder with its piston and exhaust port and the pipe leading off it
 * (header, cones, tail pipe) on a Surface. All coordinates are in a fixed drawing space scaled by
 * sx and sy. Below the pipe it adds a dimension line and a bold caption giving the total length in
 * the chosen length unit.
 */
#include <cmath>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/PrestCostanti.h"
#include "ports/Disegno.h"

namespace Disegno {

void DisegnaSchemaScarico(Surface& s, float sx, float sy, float lunghezzaTotale, float corpoDidascalia) {
  using Platform::LineBox;
  constexpr int32_t nero = 0x000000, blu = 0xFF0000; // &HBBGGRR
  const double pi = Prest::PiGreco;
  auto linea = [&](double x1, double y1, double x2, double y2, int32_t c, LineBox b = LineBox::None) {
    s.Line(x1 * sx, y1 * sy, x2 * sx, y2 * sy, c, b);
  };
  auto arco = [&](double x, double y, double r, double inizio, double fine, int32_t c, double aspetto = 1.0) {
    // Only the centre is scaled; the radius passes unscaled, so arcs keep their size when sx and
    // sy differ.
    s.Arc(x * sx, y * sy, r, c, inizio, fine, aspetto);
  };
  // Tail pipe, convergent cone, central section, divergent cone, header.
  linea(620, 250, 590, 270, nero, LineBox::Box);
  linea(590, 270, 520, 320, nero);
  linea(590, 250, 520, 200, nero);
  linea(520, 200, 420, 320, nero, LineBox::Box);
  linea(420, 200, 270, 230, nero);
  linea(420, 320, 270, 290, nero);
  linea(270, 230, 195, 290, nero, LineBox::Box);
  // Cylinder walls, base and head.
  linea(190, 150, 195, 350, blu, LineBox::Filled);
  linea(40, 150, 45, 350, blu, LineBox::Filled);
  linea(40, 350, 190, 350, blu);
  arco(70, 182, 40, pi / 2, pi / 2 + 0.7, blu);
  arco(165, 182, 40, pi / 2 - 0.7, pi / 2, blu);
  arco(68, 129, 10, 3 * pi / 2, 3 * pi / 2 + 0.7, blu);
  arco(166, 129, 10, 3 * pi / 2 - 0.7, 3 * pi / 2, blu);
  arco(117, 153, 46, 0.45, pi - 0.45, blu, 0.73);
  // Piston crown and the exhaust port.
  arco(117, 200, 90, 0.6, pi - 0.6, nero, 0.5);
  linea(190, 290, 160, 290, nero);
  s.LineTo(160 * sx, 240 * sy, nero);
  arco(170, 240, 10, pi / 2, pi, nero);
  linea(170, 230, 190, 230, nero);
  // Dimension line with its arrowheads and extension lines.
  linea(195, 407, 590, 407, nero);
  // Each arrowhead is two 5-unit strokes back from the tip of the line at y = 407.
  linea(195, 407, 200, 402, nero);
  linea(195, 407, 200, 412, nero);
  linea(590, 407, 585, 402, nero);
  linea(590, 407, 585, 412, nero);
  // Extension lines run from just below the dimension line up to the tail pipe's end (590, 270)
  // and the cylinder's lower corner (195, 350).
  linea(590, 415, 590, 270, nero);
  linea(195, 415, 195, 350, nero);

  s.FontSize = corpoDidascalia;
  s.FontBold = true;
  // The current length unit picks the label, conversion factor and number format from the parallel
  // unit tables.
  const auto q = static_cast<size_t>(Generale::UnitaLunghezza);
  const std::string didascalia =
      LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 6) + " " + Generale::EtichettaUnita[q] + ": " +
      Generale::FormattaNumero(static_cast<float>(lunghezzaTotale * Generale::FattoreUnita[q]),
                               Generale::FormatoUnita[q]);
  // Font size and bold are set first so TextWidth measures the caption as printed, centring it on
  // x = 395.
  s.CurrentX = 395 * sx - s.TextWidth(didascalia) / 2;
  s.CurrentY = 420 * sy;
  s.Print(didascalia, true);
  // Restores regular weight and size 8 for whatever is drawn next.
  s.FontBold = false;
  s.FontSize = 8;
}

} // namespace Disegno
