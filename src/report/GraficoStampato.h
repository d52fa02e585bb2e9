#pragma once
// The printed graph page: company logo or header text, maker's logo, the graph, the
// graph window's notes, and the test's file name, general data and free notes in the
// page areas of the print page layout, with green frames round the marked areas.
// Pure code on a Platform::Surface in centimetres; the graph window is reached through
// FinestraStampaGrafico, so the page can be composed without the window's folder.
#include <QImage>
#include <QSizeF>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "project/OpzioniGrafici.h"
#include "report/PaginaStampaLayout.h"

namespace Grafici {

// What the graph printout needs of the graph window.
class FinestraStampaGrafico {
public:
  virtual ~FinestraStampaGrafico() = default;
  // Draws the shown graph on the page (the renderer's printer destination) inside the
  // graph area; the page is in centimetres.
  virtual void DisegnaSuPagina(Platform::Surface& pagina) = 0;
  // Draws the graph on the screen again.
  virtual void Ridisegna() = 0;
  // The window's notes box: shown, and its text with CR LF line breaks.
  virtual bool NoteVisibili() const = 0;
  virtual std::string Note() const = 0;
  // Keeps the company logo picture (the window's hidden picture box).
  virtual void ConservaLogoDitta(const QImage& logo) = 0;
  // The maker's logo the window carries.
  virtual QImage Marchio() const = 0;
  // Opens the page-layout window as the window's File menu does.
  virtual void ApriImpaginazione() = 0;
  // Hourglass pointer on and off.
  virtual void Attesa(bool) {}
};

// Green of the frames round the marked areas, RGB(0, 128, 0).
constexpr int32_t ColoreRiquadroArea = 0x008000;

// One graph page of test `prova` up to, not including, the next page. Without data
// only the top of the page, the graph and the window's notes (the summary page).
void StampaPaginaGrafico(FinestraStampaGrafico& f, Platform::Surface& s, int16_t prova, bool conDati);
// The company logo picture at the top left corner of area 0, 6 x 2 cm.
void StampaLogoDitta(Platform::Surface& s, const QImage& logo);
// The header text at 24 points at the top left corner of area 0.
void StampaTestoIntestazione(Platform::Surface& s);
// A text in lines of at most n characters, each starting at x, downwards from the
// current vertical position, as far as `fondo` (cm) and the paper go: where lines are
// left out, the last one printed ends with "...".
void StampaTestoACapo(Platform::Surface& s, const std::string& testo, double x, int n,
                      double fondo = std::numeric_limits<double>::infinity());
// The ink of a test's name on white paper: its colour, darkened where it would not read.
int32_t InchiostroProva(int16_t prova);
// A test's file name in its ink at the left of area 2, on the current line: cut in its middle
// with an ellipsis where it would pass the area's right edge or the paper's, its end kept.
void StampaNomeProva(Platform::Surface& s, int16_t prova);
// The file names of the tests given (StampaNomeProva), one under the other, the first
// centred on the middle of area 2 (the summary page's legend).
void StampaLegendaProve(Platform::Surface& s, const std::vector<int16_t>& prove);
// What of a graph page laid out by `p` would not read on printable paper `carta` (cm), for
// `prove` tests on the summary page, measured on s (centimetres; nothing is drawn): an area
// off the paper (areas 0 to 6 whether they print or not, and the graph area); the graph's
// frame too small for its curves and figures; the file name's box lower than its line, or
// too low on the paper for the summary page's legend; the general data's box too small for
// its five lines in the least type; the notes' box lower than a line; what prints under the
// maker's logo (the marked areas, the file name's box, the graph area with its title, the
// company logo or header text); a paper narrower than the maker's logo (area -1).
struct DifettoPagina {
  enum Tipo { FuoriCarta, TroppoPiccola, SulMarchio };
  int area = 0;
  Tipo tipo = FuoriCarta;
};
std::vector<DifettoPagina> DifettiPagina(const PaginaStampa& p, AreaStampabile carta, Platform::Surface& s, int prove);
// The question asked before printing a page that would not read: whether to open the page
// layout, then each area off the paper with its edges (DomandaAreeFuoriCarta), each other
// area that would not read and why, and the printable size of the paper.
std::string DomandaPaginaIlleggibile(const PaginaStampa& p, const std::vector<DifettoPagina>& difetti,
                                     AreaStampabile carta);
// The default layout for paper `carta` (PaginaPredefinita), the areas it does not place
// emptied: the layout the least paper is judged by.
PaginaStampa PaginaPredefinitaPer(const PaginaStampa& p, AreaStampabile carta);
// The least printable area (cm, in hundredths) on which the default layout reads, for
// `prove` tests on the summary page: the least width on which it reads on a paper of any
// height, then the least height at that width.
QSizeF CartaMinimaPagina(Platform::Surface& s, int prove);
// The least size of the graph's frame, cm.
constexpr double LarghezzaMinimaGrafico = 2, AltezzaMinimaGrafico = 1.5;

// The page font's family: the layout's font, or its "CE" variant for the Slovenian
// language; a "CE" family that is not installed falls back to the family without it.
std::string FontPagina(bool intestazione);

} // namespace Grafici
