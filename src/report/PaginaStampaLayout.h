#pragma once
// The print page layout and the small printing services every printout uses: the
// default layout for the paper in use, the standard print styles, the miniature page
// of the page-layout window, the rectangle outline and the maker's logo. Pure code:
// the printer is reached through a Platform::Surface and the printable size passed in.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GeneraleUnita.h"
#include "platform/Surface.h"
#include "project/OpzioniGrafici.h"

namespace Grafici {

// Printable width and height of the paper, cm.
struct AreaStampabile {
  double Larghezza = 0;
  double Altezza = 0;
};

// Default layout for paper whose printable area is `carta`: portrait when it is taller
// than wide (equal sizes give landscape), areas 0, 10, 2, 5, 6, 1 placed, areas 0, 2, 5, 6
// marked to print and 1, 3, 4 not, Verticale set. Other areas, flags 7 to 11 and every
// other field keep their values. Without a printable size (printer not reachable) the
// portrait layout is used and the edges that depend on the width keep their values.
void PaginaPredefinita(PaginaStampa& p, std::optional<AreaStampabile> carta);

// Standard print styles (font, colours, grid, line widths), then the default layout.
// The company logo choice and the header text are not touched.
void RipristinaStili(PaginaStampa& p, std::optional<AreaStampabile> carta);

// True when area 10 has no extent (right <= left or bottom <= top): a first run, or
// typed limits. Such a layout must be replaced by the default before it is used.
bool AreaGraficoDegenere(const PaginaStampa& p);

// Miniature of the paper in the page-layout window, twips: 178.857 twips per cm of paper.
constexpr double TwipsPerCmMiniatura = 178.857;
struct MiniaturaPagina {
  double PaginaLeft = 0, PaginaTop = 0; // PicPage
  double OmbraLeft = 0, OmbraTop = 0;   // LblPage, its shadow
  double Larghezza = 0, Altezza = 0;    // both
};
// Placement of the miniature for orientation 0 (portrait) or 1 (landscape); any other
// orientation places nothing.
std::optional<MiniaturaPagina> DimensioniMiniatura(int orientamento, AreaStampabile carta);

// Outline of the rectangle in the surface's scale and pen width: top, right, left, bottom.
void StampaRiquadro(Platform::Surface& s, float sinistro, float superiore, float destro, float inferiore,
                    int32_t colore);

// The maker's logo, 6.4 x 2 cm in printer dots with its right edge at the right edge of
// a printable area `larghezzaCm` wide and its top at the top of the page.
QRect RettangoloMarchio(double larghezzaCm, double dpiX, double dpiY);
// The maker's logo artwork (3.2 : 1), made once. Every printing window shows it.
const QImage& ImmagineMarchio();
// Prints an empty line (which begins the page when none is open) and the logo at the
// top right corner of the page, whatever the surface's scale; returns the logo's rectangle
// in that scale, which what a page prints beside it keeps clear of.
QRectF StampaMarchio(Platform::Surface& s, const QImage& logo = ImmagineMarchio());

// The edges of a page area, in the order of the page-layout window's limit boxes.
enum BordoArea : int { BordoSinistro = 0, BordoDestro = 1, BordoSuperiore = 2, BordoInferiore = 3 };
// The range an edge of a page area may take on paper of this printable size: from the
// paper's top left corner to its printable width (left and right edges) or height (top and
// bottom), in cm to hundredths, the upper end naming the paper's size. The one rule of the
// graph area's limit boxes (their hint, key filter and OK) and of the fit check before a
// printout. Without a printable size only a negative edge is refused.
Generale::Ambito AmbitoBordo(int bordo, std::optional<AreaStampabile> carta);
// The paper's printable size as the page layout names it: [MsgBox] 90, ": ", width, " x ",
// height, " cm", each to the hundredth inside the paper (the largest edge its range takes).
std::string TestoCarta(AreaStampabile carta);
// The edge value of area a (0..11) in the order of BordoArea.
float ValoreBordo(const PaginaStampa& p, int area, int bordo);

// An edge of a page area that paper of this size refuses.
struct BordoFuoriCarta {
  int area = 0;
  int bordo = 0;
  float valore = 0;
};
// Fit check of the graph page: every edge of areas 0 to 6 (marked or not) and of the graph
// area that its range (AmbitoBordo) refuses on paper of this size, area by area.
std::vector<BordoFuoriCarta> BordiFuoriCarta(const PaginaStampa& p, AreaStampabile carta);
// The first area with an edge off the paper, -1 when all fit; AreeFuoriCarta lists them all.
int AreaFuoriCarta(const PaginaStampa& p, AreaStampabile carta);
std::vector<int> AreeFuoriCarta(const PaginaStampa& p, AreaStampabile carta);
// The name of a page area as the page-layout window shows it.
std::string NomeArea(int area);
// The name of an edge of an area: the area's name, a blank and the edge's caption.
std::string NomeBordo(int area, int bordo);
// Each edge off the paper on a line of its own, "\n" name ": " value " cm" (and whether the
// area prints, as one that does not is not shown in the layout), then the paper's size.
std::string ElencoBordiFuoriCarta(const PaginaStampa& p, AreaStampabile carta);
// The fit check's question: whether to open the page layout, then each area off the paper
// by name with its edges (and whether it prints, as one that does not is not shown in
// the layout), and the printable size of the paper.
std::string DomandaAreeFuoriCarta(const PaginaStampa& p, AreaStampabile carta);

// A text wrapped into lines of at most n characters for printing: a CR LF (or a lone
// CR) breaks a line; a line breaks at its last blank; a word longer than the line
// breaks after n characters and the text goes on. The last piece is always a line of
// its own, possibly empty (a text that fits prints as that line and an empty line).
std::vector<std::string> TestoACapo(const std::string& testo, int n);

// Centimetres rounded to hundredths: Int(v x 100 + 0.5) / 100.
double ArrotondaCm(double v);
// A value in cm as the page-layout window writes it into a limit box: rounded to
// hundredths, shortest text, point separator, a 0 before the point ("0.5", "-0.25"), as
// the restore button writes the same boxes.
std::string TestoLimite(double cm);

// Resize zones of the graph-area label on the miniature page (twips), with the mouse
// pointer each shows: 0 none, 1-4 corners (top-left, bottom-left, top-right,
// bottom-right), 5-8 edges (top, bottom, left, right).
constexpr double MargineBordo = 30;
enum PuntatoreBordo : int16_t {
  PuntatoreNormale = 0,
  PuntatoreNESO = 6,
  PuntatoreNS = 7,
  PuntatoreNOSE = 8,
  PuntatoreOE = 9
};
struct ZonaBordo {
  int16_t Stato = 0;
  int16_t Puntatore = PuntatoreNormale;
};
// The zone under (x, y) inside a label w x h; state 0 outside every zone.
ZonaBordo ZonaSottoMouse(double x, double y, double w, double h);
// The label's rectangle after a move to (x, y) (inside the label) while resizing in
// `stato`: a dragged top or left edge goes to the mouse, a bottom or right edge 15 twips
// beyond it; a move past the opposite edge changes nothing.
QRectF RidimensionaArea(int16_t stato, double x, double y, QRectF r);
// Area rectangle in cm from a label on the miniature page (twips within the page).
struct RettangoloCm {
  float Sinistro = 0, Destro = 0, Superiore = 0, Inferiore = 0;
};
RettangoloCm RettangoloDaMiniatura(const QRectF& twips);
// The rectangle with every edge brought into the range AmbitoBordo gives it on this paper
// (what the mouse makes on the miniature page never lies off the paper).
RettangoloCm SullaCarta(RettangoloCm r, std::optional<AreaStampabile> carta);

} // namespace Grafici

namespace LUCI {
// Rewrites the print page layout (bytes 274 to 679 of the options file) from memory,
// leaving every other byte of the file as it is. When the file does not hold the whole
// options record, the whole options file is written from memory. A failed write shows
// the file message with the path as its title; false then.
bool SalvaPaginaStampa();
} // namespace LUCI
