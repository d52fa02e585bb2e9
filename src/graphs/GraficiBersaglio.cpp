/*
 * Implements the in-memory drawing target. The constructor puts the plot in pixel mode and derives
 * the strip measurements in twips from the plot size. The setters store labels, strips, titles and
 * fonts in fixed arrays, and the getters read them back for inspection.
 */
#include "graphs/GraficiBersaglio.h"

#include <algorithm>

namespace Grafici {

namespace {
constexpr double TwipsPerPixel = 15.0;
// Clamps a label index into 0..NumeroEtichette - 1, so an index outside the range writes or reads
// the first or last label instead of leaving the array.
size_t Indice(int i) { return static_cast<size_t>(std::clamp(i, 0, NumeroEtichette - 1)); }
} // namespace

BersaglioMemoria::BersaglioMemoria(int larghezza, int altezza) : grafico_(larghezza, altezza) {
  grafico_.SetScaleMode(Platform::vbPixels);
  // At 15 twips per pixel, a plot 400 pixels wide measures 6000 twips.
  misure_.LarghezzaGrafico = larghezza * TwipsPerPixel;
  misure_.AltezzaGrafico = altezza * TwipsPerPixel;
  misure_.LarghezzaEtichettaX = 855;
  misure_.AltezzaEtichettaX = 195;
  misure_.LarghezzaAsseY = 855;
  misure_.AltezzaAsseY = misure_.AltezzaGrafico + 120;
  misure_.LarghezzaEtichettaY = 855;
  misure_.AltezzaEtichettaY = 195;
}

void BersaglioMemoria::ImpostaEtichetta(Asse asse, int i, const EtichettaAsse& e) {
  (asse == Asse::X ? x_ : y_)[Indice(i)] = e;
}

void BersaglioMemoria::NascondiEtichetta(Asse asse, int i) { (asse == Asse::X ? x_ : y_)[Indice(i)].Visibile = false; }

void BersaglioMemoria::MostraStriscia(Striscia s) { strisce_[static_cast<size_t>(s)] = true; }

void BersaglioMemoria::ImpostaTitolo(Titolo t, const std::string& testo) { titoli_[static_cast<size_t>(t)] = testo; }

std::string BersaglioMemoria::TestoTitolo(Titolo t) const { return titoli_[static_cast<size_t>(t)]; }

void BersaglioMemoria::ImpostaFontTitolo(Titolo t, const std::string& famiglia) {
  font_[static_cast<size_t>(t)] = famiglia;
}

const EtichettaAsse& BersaglioMemoria::Etichetta(Asse asse, int i) const {
  return (asse == Asse::X ? x_ : y_)[Indice(i)];
}

} // namespace Grafici
