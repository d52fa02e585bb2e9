#pragma once
// The one entry of all graph drawing, and its parts: axis scaling with the plot frame,
// tick labels and titles, grid, and the clipped tracing of each test's curve, on a
// window's plot (pixels) or on a printed page (centimetres).
#include <cstdint>
#include <string>
#include <vector>

#include "graphs/GraficiBersaglio.h"
#include "graphs/GraficiCurve.h"
#include "project/DatiProva.h"

namespace Platform {
class Surface;
}

namespace Grafici {

// Draws GraficoCorrente for every loaded test that is not hidden, on the destination
// DestinazioneDisegno says. The printer destination draws on stampante, a surface in
// centimetre scale that the caller has set up (nothing is drawn without one); the
// window and the preview draw on form.Grafico().
void DisegnaGrafico(BersaglioGrafico& form, int16_t& puntoIniziale, int16_t& puntoFinale, int16_t& asseX,
                    Platform::Surface* stampante = nullptr);

// Scales the X axis over the loaded tests, sets the plot frame from target, draws X labels
// and title. primo/ultimo receive 1 and PuntiGrafico.
void ScalaAsseX(BersaglioGrafico& form, Platform::Surface& target, int16_t& primo, int16_t& ultimo);
// Scales the Y axis of slot s, then draws grid and Y labels.
void ScalaAsseY(BersaglioGrafico& form, Platform::Surface& target, int16_t slot);
void DisegnaAsseX(BersaglioGrafico& form, Platform::Surface& target);
void DisegnaGriglia(Platform::Surface& target, float inizio, float passo);
void DisegnaAsseY(float inizio, float passo, const std::string& formato, BersaglioGrafico& form,
                  Platform::Surface& target);
// Traces curve (test, curve) in its colour, clipped to the axis window.
void TracciaCurva(BersaglioGrafico& form, Platform::Surface& target, int16_t prova, int16_t curva, int16_t slot,
                  int16_t asseX);

// ---- pure pieces ----

// Axis window in the curve's units (X as stored, Y in display units).
struct FinestraCurva {
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};
// A dot (x1, y1) or a line to (x2, y2), in the window's units.
struct PrimitivaCurva {
  bool Punto = false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Clips the polyline (x[i], yd[i]), i = 0..n-1, to the window: inside runs become lines,
// a run entering from outside starts with a dot on the edge, a segment with both ends
// outside is left out. Appends to out.
void ClippaCurva(const float* x, const float* yd, int n, const FinestraCurva& w, std::vector<PrimitivaCurva>& out);
// Tick value i of an axis from start s0 and step ps, rounded half up at the decimals of the
// start and the step (their single-precision noise left out), at most those of multiplier M.
double ValoreTacca(int i, float inizio, float passo, int arrotondamento);
// Title font of the language: "Times New Roman", its CE variant for Slovene.
std::string FontTitoli();

} // namespace Grafici

namespace Generale {
// Printed plot frame (PaginaStampa ...Stampa fields) from page area AreaGrafico.
void ImpostaRiquadroStampa();
} // namespace Generale

namespace Grafici {
// The Open dialog's travel preview of a crank: its kinematics computed apart from the
// loaded tests, drawn on panel as destination 1; the X quantity, the kind drawn last and
// the destination are as before afterwards. False (nothing drawn) for a crank that
// cannot turn.
bool DisegnaAnteprimaCorsa(BersaglioGrafico& panel, const DatiManovellismo& manovellismo);
} // namespace Grafici
