#pragma once
// What a window must offer for a graph to be drawn on it: the plot surface (pixels),
// the sizes that place the tick labels, the tick labels, the two titles and the strips
// that carry them. The graph window, the Open dialog's preview panel and the tests'
// recording target implement it; a printed page draws on the surface its caller passes.
#include <functional>
#include <string>

#include "project/DatiProva.h"

namespace Platform {
class Surface;
}

namespace Grafici {

// Sizes in form twips (15 per pixel).
struct MisureGrafico {
  double LarghezzaGrafico = 0; // PicGrafico
  double AltezzaGrafico = 0;
  double LarghezzaEtichettaX = 0; // LblX(0)
  double AltezzaEtichettaX = 0;
  double LarghezzaAsseY = 0; // PicAsseY
  double AltezzaAsseY = 0;
  double LarghezzaEtichettaY = 0; // LblY1(0)
  double AltezzaEtichettaY = 0;
};

// One tick label: caption, bold, place and size in twips inside its strip.
struct EtichettaAsse {
  std::string Testo;
  bool Grassetto = false;
  double Sinistra = 0, Alto = 0, Larghezza = 0, Altezza = 0;
  bool Visibile = false;
};

enum class Asse { X, Y };
enum class Striscia { AsseX, AsseY, TitoloGrafico, TitoloBottom };
enum class Titolo { Grafico, Bottom };

constexpr int NumeroEtichette = 11; // LblX / LblY1 0..10

class BersaglioGrafico {
public:
  virtual ~BersaglioGrafico() = default;
  // PicGrafico's drawing surface, in pixel scale.
  virtual Platform::Surface& Grafico() = 0;
  virtual MisureGrafico Misure() const = 0;
  // Sets caption, bold, place and shows the label (i 0..10).
  virtual void ImpostaEtichetta(Asse asse, int i, const EtichettaAsse& e) = 0;
  virtual void NascondiEtichetta(Asse asse, int i) = 0;
  virtual void MostraStriscia(Striscia s) = 0;
  virtual void ImpostaTitolo(Titolo t, const std::string& testo) = 0;
  virtual std::string TestoTitolo(Titolo t) const = 0;
  // Font family of a title label; a family the system lacks is ignored.
  virtual void ImpostaFontTitolo(Titolo t, const std::string& famiglia) = 0;
  // The graph window enables its commands for what the loaded tests hold; others ignore it.
  virtual void AbilitaComandiGrafico() {}
  // Hourglass pointer on and off around a drawing.
  virtual void Attesa(bool) {}
};

// Draws the Open dialog preview's piston-travel graph of a crank on a panel; set at
// start-up to the graph renderer's preview (a hook, since the panel lives below the
// graphs). Without it the panel shows the legend only.
inline std::function<bool(BersaglioGrafico&, const DatiManovellismo&)> DisegnaGraficoAnteprima;

} // namespace Grafici
