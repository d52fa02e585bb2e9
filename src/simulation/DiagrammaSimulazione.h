#pragma once
// Geometry and words of the live crank-angle diagram of the simulation window: the
// layout of the window from its client size, the axis labels, the marker places, the
// trace baselines and the cursor read-out. Pure: sizes and angles in, places and texts out.
#include <QPointF>
#include <QRect>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Prest {

// Design sizes of the window's controls, twips (15 per pixel).
constexpr int TwipPerPixel = 15;
constexpr int AltezzaPulsantiTwip = 375; // bottom-row buttons
constexpr int AltezzaCursoreTwip = 255;  // the speed slider
constexpr int SinistraPlotPixel = 80;    // ShpGrafico's design place in PicGrafico (0)
constexpr int AltoPlotPixel = 64;
constexpr int BandaSottoPixel = 68;       // below the plot
constexpr int BandaDestraPixel = 28;      // right of the plot
constexpr int AltezzaEtichettaPixel = 17; // axis and marker labels
constexpr int LarghezzaEtichettaXPixel = 40;

// Bottom-row controls in order: HScVelocita, CmdState, CmdStampa, CmdChiudi, CmdCurve,
// CmdLamelle, CmdStep; their design lefts, twips.
constexpr std::array<int, 7> SinistraRigaTwip = {480, 3120, 4560, 6000, 7440, 10020, 11670};

struct LayoutSimulazione {
  QRect PicGrafico;            // in the window, pixels
  QRect ShpGrafico;            // in PicGrafico (0), pixels
  std::array<QRect, 7> Riga{}; // bottom row, in the window, pixels
  // Plot geometry (the Prest globals of the same names).
  float DiagrammaSinistra = 0, DiagrammaAlto = 0, DiagrammaBasso = 0, DiagrammaDestra = 0;
  std::array<float, 2> DiagrammaDimensioni{};
  float PixelPerGrado = 0;
  std::array<float, 16> GrigliaOrizzontale{}; // y of line i (1..15)
  std::array<float, 8> GrigliaVerticale{};    // x of line i (1..7)
  std::array<float, 17> TopEtichetteY{};      // LblYData (i).Top (16 keeps the plot top)
  std::array<float, 9> CentroEtichetteX{};    // centre x of LblXData (i)
  std::array<float, 9> TopEtichetteX{};       // LblXData (i).Top
};

// The window's layout for a client area of the given size (pixels). Every size stays at
// least 1 pixel, however small the window. The bottom row keeps its design places where
// the window is wide enough and moves left to stay inside a narrower one.
LayoutSimulazione DisponiControlli(int larghezza, int altezza);
// The least client size at which every control of the window lies inside it, clear of
// the others.
constexpr int LarghezzaMinimaFinestra = 760, AltezzaMinimaFinestra = 560;

// The animation slider and its two words ("Slow" left of it, "Fast" right of it), each
// word as wide as its text. The slider keeps its place where the words fit beside it;
// otherwise it moves right of the window's edge and narrows, so that neither word lies
// over the window's edge or over the Pause button, whose left edge is pausa.
struct PostoCursore {
  QRect minimo, cursore, massimo;
};
PostoCursore DisponiCursore(const QRect& cursore, int pausa, int larghezzaMinimo, int larghezzaMassimo);

// Labels along one line (the markers' names under the plot): the lefts nearest those
// wished for at which no two labels come closer than `spazio` and all lie within
// [minimo, massimo] where they fit. Labels that would overlap form a group centred where
// its members wish to stand. Lefts and widths in any one unit, in the labels' order.
std::vector<float> SpaziaEtichette(const std::vector<float>& sinistre, const std::vector<float>& larghezze,
                                   float spazio, float minimo, float massimo);

// Where a caption of size w x h stands for a line at height y, between sinistra and
// destra: clear of every line that would cross it with its margin (`margine` each side,
// half of it above and below): the traces' segments (a long one crosses where none of its
// points falls) and the marker lines, upright at the x of `linee`. Just above or just
// below its line, the rightmost such place, above first; where the line leaves no room,
// the nearest clear place further from it within [cima, fondo] (none beyond the line when
// fondo is not below cima); where nothing is clear, on its line where the fewest lines
// cross it. Returns its top-left corner.
QPointF PostoDidascalia(float y, float sinistra, float destra, float w, float h,
                        const std::array<std::vector<QPointF>, 3>& tracce, const std::vector<float>& linee = {},
                        float margine = 2, float cima = 0, float fondo = 0);
// The same place where it is clear; none where nothing is.
std::optional<QPointF> PostoDidascaliaLibero(float y, float sinistra, float destra, float w, float h,
                                             const std::array<std::vector<QPointF>, 3>& tracce,
                                             const std::vector<float>& linee, float margine, float cima, float fondo);

// Pressure labels 0 (bottom) .. 16 (top) for top value scala bar, in the unit of factor.
std::array<std::string, 17> EtichettePressione(float scala, float fattore);
// Crank-angle labels 0..8: the angle at each vertical grid line, one revolution from the
// exhaust opening.
std::array<std::string, 9> EtichetteAngoli(float aperturaScarico);
// x of a marker at crank angle theta: the angle is brought into the plotted revolution
// [opening, opening + 360) by whole turns, so a marker stands where the trace passes it.
float XMarcatore(float theta, float aperturaScarico, float sinistra, float pixelPerGrado);

struct BasiTraccia {
  float scarico = 0, aspirazione = 0, scala = 0;
};
// Baselines (y of pressure ratio 1) and pixels per unit of ratio for a plot at top with
// height, the axis topped at scala bar: ratio r of the exhaust trace lies at
// top + (scala - r) * height / 1.6; intake and crankcase a quarter height lower.
BasiTraccia BasiDiagramma(float top, float altezza, float scala);

// Cursor read-out at (x, y) in the plot's box: angle ("###.#") and pressure ("#.##" in the
// unit of factor), or nothing outside the plot.
struct Lettura {
  std::string angolo, pressione;
};
std::optional<Lettura> LetturaCursore(float x, float y, const QRect& plot, float aperturaScarico, float scala,
                                      float fattore);

} // namespace Prest
