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
#include <QSizeF>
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

// Places on the page, cm (and the image's rectangle in device pixels): the image from x0
// across the page's width less 3 cm, from y0 down `altezza`.
struct PostiStampaDiagramma {
  double x0 = 2, y0 = 4, larghezza = 0, altezza = 0, basso = 0;
  QRectF immagine; // device pixels, each figure rounded
};
PostiStampaDiagramma PostiStampa(double scalaLarghezzaCm, double y0, double altezza, double dpiX, double dpiY);

// The page laid out to fit one sheet of the paper. At its own sizes the image stands 4 cm
// from the top and takes half the page's height less 2 cm, and the words under it (the
// marker names, the crank-angle scale and title, the legend, the revolution and the speed)
// follow one under the other. Where they do not all fit, the legend's entries stand beside
// each other in as many columns as the page's width takes, then the type and its spacing
// are set smaller (k down to a half) until the image keeps at least four fifths of its
// height; the image takes what room is left, at most its own height.
struct ImpaginazioneDiagramma {
  double k = 1;                // the type's scale
  int colonneLegenda = 1;      // entries of the legend side by side
  double larghezzaColonna = 0; // cm, one entry's column
  PostiStampaDiagramma posti;
};
// `marchio` is the logo's rectangle (cm), which the words beside it keep clear of.
ImpaginazioneDiagramma ImpaginaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d, const QRectF& marchio);

// The least printable width (cm) the page needs, and the least height on a page `larghezza`
// wide (no narrower than that least width), measured on s (nothing is drawn; its own width
// plays no part): the logo (`marchio`, cm, at the top right corner), the image at least 2 cm
// high and wide enough for its crank-angle scale, and everything else in the type at half its
// size, the legend in as many columns as that page's width takes.
QSizeF CartaMinimaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d, QSizeF marchio, double larghezza);

// Draws the page. `marchio` prints the maker's logo (the page's set-up is done first) and
// gives its rectangle in the page's scale; the title and the test's name keep to the room
// left of it.
void StampaDiagramma(Platform::Surface& s, const DatiStampaDiagramma& d,
                     const std::function<QRectF(Platform::Surface&)>& marchio);
// The legend at the surface's current position and font: for each ticked curve an empty
// line, a 1 cm stroke in its colour and its name centred on the stroke's height; in
// `colonne` columns `larghezzaColonna` apart, row by row.
void StampaLegenda(Platform::Surface& s, const std::vector<std::pair<std::string, int32_t>>& legenda, int colonne = 1,
                   double larghezzaColonna = 0);

} // namespace Prest
