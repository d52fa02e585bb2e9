#pragma once
// The printed page of the live crank-angle diagram: logo and title, the test's name, the
// plot as it stands with its pressure and crank-angle scales and titles, the legend of the
// ticked curves, the revolution and speed, and the timing markers' names in their colours
// under the plot. Pure: everything the page shows comes in, and it is drawn on a surface
// (the printer page) in centimetres.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {
class Surface;
}

namespace Prest {

struct MarcatoreStampa {
  std::string testo;
  float sinistra = 0; // the on-screen label's Left, pixels of the diagram box
  int32_t colore = 0;
  bool puntoMorto = false; // dead centres print one text height below the plot, ports a quarter
};

struct DatiStampaDiagramma {
  QImage immagine; // the plot rectangle as it stands
  QRect plot;      // that rectangle in the diagram box, pixels
  std::string titolo, nomeProva, titoloPressione, titoloAngolo;
  std::array<std::string, 17> etichetteY; // bottom to top
  std::array<std::string, 9> etichetteX;
  std::vector<std::pair<std::string, int32_t>> legenda; // ticked curves: name, colour
  // The caption of the intake and crankcase baseline, printed inside the image at its
  // right end above the line (at y, pixels of the diagram box); none when empty.
  std::string ambiente;
  float yAmbiente = 0;
  // Where the caption stands on screen, pixels of the diagram box: its left (below 0: at the
  // line's right end) and whether it hangs under the line.
  float xAmbiente = -1;
  bool ambienteSotto = false;
  int32_t coloreAmbiente = 0;
  std::string ciclo, regime; // the two closing lines
  std::vector<MarcatoreStampa> marcatori;
};

// Places on the page, cm (and the image's rectangle in device pixels).
struct PostiStampaDiagramma {
  double x0 = 2, y0 = 4, larghezza = 0, altezza = 0, basso = 0;
  QRectF immagine; // device pixels, each figure rounded
};
PostiStampaDiagramma PostiStampa(double scalaLarghezzaCm, double scalaAltezzaCm, double dpiX, double dpiY);

// Draws the page. `marchio` prints the maker's logo (the page's set-up is done first).
void StampaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d,
                     const std::function<void(Platform::Surface&)>& marchio);
// The legend at the surface's current position and font: for each ticked curve an empty
// line, a 1 cm stroke in its colour and its name centred on the stroke's height.
void StampaLegenda(Platform::Surface& s, const std::vector<std::pair<std::string, int32_t>>& legenda);

} // namespace Prest
