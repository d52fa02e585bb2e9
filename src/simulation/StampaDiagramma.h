#pragma once
// The printed page of the live crank-angle diagram: logo and title, the test's name, the
// plot as it stands with its pressure and crank-angle scales and titles, the legend of the
// ticked curves, the revolution and speed, and the timing markers' names in their colours
// under the plot. Pure: everything the page shows comes in, and it is drawn on a surface
// (the printer page) in centimetres.
#include <QImage>
#include <QPointF>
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
  // The caption of the intake and crankcase baseline (at y, pixels of the diagram box),
  // printed inside the image by its line where at its printed size no trace and no marker
  // line crosses it; none when empty.
  std::string ambiente;
  float yAmbiente = 0;
  int32_t coloreAmbiente = 0;
  // What the image shows that the caption keeps clear of, pixels of the diagram box: the
  // traces (exhaust, intake, crankcase) and the x of each marker line drawn.
  std::array<std::vector<QPointF>, 3> tracce;
  std::vector<float> lineeMarcatori;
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
