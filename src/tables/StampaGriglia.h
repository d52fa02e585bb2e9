#pragma once
// The printout of a table grid: a title, then the grid (whole, or the block selected in
// it) as monospaced lines in fixed-width fields, framed and ruled in green, the two
// header rows repeated at the top of every further page and the pages numbered when
// there is more than one. Draws on any surface; the pages are laid out before they are
// drawn, each begun by the printout itself, so that every sheet is a page it counts.
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "platform/Surface.h"
#include "tables/DatiGriglia.h"

namespace Tabelle {

// The printing services the page needs of the program's printer.
struct ServiziPagina {
  // An empty line and the maker's logo at the top right corner of the page; the logo's
  // rectangle in the surface's scale, which the title keeps clear of.
  std::function<QRectF(Platform::Surface&)> Marchio;
  // The outline of a rectangle (left, top, right, bottom) in a colour.
  std::function<void(Platform::Surface&, float, float, float, float, int32_t)> Riquadro;
};

// The maker's logo's size, cm, which the least paper holds at the page's top right corner.
inline const QSizeF MisuraMarchio(6.4, 2);

// What stands above the table on page 1.
struct IntestazioneStampa {
  std::string Titolo;
  bool ConRigaFile = false; // the table window prints the file names of its tests under the title
  std::vector<std::string> RigheFile; // one line per test the table shows
};

// The block printed: rows and columns of the grid, inclusive.
struct BloccoStampa {
  int PrimaRiga = 0, UltimaRiga = -1, PrimaColonna = 0, UltimaColonna = -1;
};
// The whole grid past the fixed cells when only the current cell is selected, otherwise
// the selected block whichever way it was dragged.
BloccoStampa BloccoDaStampare(const IstantaneaGriglia& g);

// Widths and lengths here are the character cells a text shows (Platform::ShownChars), or,
// where `celle` is given, the cells the printer's font draws it in: a name in a script the
// monospaced face lacks is drawn by another font, as wide as that one makes it.
using Celle = Platform::ShownChars::Cells;

// Field widths in characters by column, fixed on the header: column 0 six characters,
// a block column ten, or one more than its row-0 text when that text reaches the width;
// wider where a printed text of the column needs it (its length and a blank). A column
// of width 0 in the grid (a hidden test's) takes no field.
std::vector<int> LarghezzeCampi(const DatiGriglia& g, const BloccoStampa& b, const Celle& celle = {});
// Narrows the block's widths of LarghezzeCampi until a line has at most `caratteri`
// characters, as far as the cells allow: the field whose header asks most beyond its
// figures gives way first, first down to the longest word of its title and a blank, then,
// where the line is still too long, down to its longest figure (rows 1 on) and a blank;
// each keeps at least 10 characters. A narrowed title wraps (RigheTitoli).
void AdattaLarghezze(std::vector<int>& larghezze, const DatiGriglia& g, const BloccoStampa& b, int caratteri,
                     const Celle& celle = {});
// The block's columns in runs that each fit a line of `caratteri` characters beside column
// 0 at their figures' width (as AdattaLarghezze narrows them): one block when they all do,
// else the first run, then the next, each printed on pages of its own. A run holds one
// column at least.
std::vector<BloccoStampa> BlocchiAffiancati(const std::vector<int>& larghezze, const DatiGriglia& g,
                                            const BloccoStampa& b, int caratteri, const Celle& celle = {});
// The printed lines of the titles (row 0): each field's title broken at its blanks into
// lines of at most its width less one, so that titles stay whole and apart; a word longer
// than that is broken where it must be. One line when every title fits its field. A title
// takes five lines at most: one that goes on past them ends with an ellipsis and its last
// characters, which tell tests of like names apart.
std::vector<std::string> RigheTitoli(const DatiGriglia& g, const BloccoStampa& b, const std::vector<int>& larghezze,
                                     const Celle& celle = {});
// The columns printed: column 0, then the block's.
std::vector<int> ColonneStampate(const BloccoStampa& b, const std::vector<int>& larghezze);
// Each printed column's title in the lines RigheTitoli gives it.
std::vector<std::vector<std::string>> TitoliACapo(const DatiGriglia& g, const BloccoStampa& b,
                                                  const std::vector<int>& larghezze, const Celle& celle = {});
// A text right-aligned in a field of n characters; a longer one keeps its first n.
std::string Campo(const std::string& testo, int n, const Celle& celle = {});
// The printed line of grid row r: column 0, then the block's columns.
std::string RigaStampata(const DatiGriglia& g, int r, const BloccoStampa& b, const std::vector<int>& larghezze);

// Fonts: the family asked for ("Times New Roman", "Courier New", with " CE" for the
// language "SLOVENO") and the installed family that prints it; a " CE" family that is
// not installed falls back to the family without " CE".
std::string FontRichiesto(const std::string& famiglia);
std::string FamigliaStampa(const std::string& richiesto);

// Whether a block's header of `righeIntestazione` lines (its titles' lines, the units' line
// and the empty line under the rule) starting at y leaves room under it for a row and the
// page number: where it does not, the header starts the next page, with its rows.
bool IntestazioneEntra(double y, double altezzaRiga, int righeIntestazione, double altezzaPagina);
// Pages of a printout whose first data row stands at yPrimaRiga (cm) on page 1, with
// lines altezzaRiga high on a printable height altezzaPagina, for `righe` data rows, each
// further page beginning with a header of `righeIntestazione` lines.
int PaginePerRighe(double altezzaRiga, double altezzaPagina, double yPrimaRiga, int righe, int righeIntestazione = 3);

// What a printout did, for the caller and the tests.
struct EsitoStampa {
  int Pagine = 1;
  double AltezzaRiga = 0, AltezzaPagina = 0, PrimaRiga = 0; // cm
  std::string FontTitolo, FontTabella;                      // the families asked for
  int Righe = 0;                                            // data rows printed (in each block)
};

// Prints the grid on s (the current page, in centimetres from the top left corner of
// the printable area), in the blocks BlocchiAffiancati gives for the page's width. The
// layout measures each text in the printed font; a line whose every field the font draws
// in its cells prints as one text, any other field by field, each text ending at its
// field's right edge, so that a name in any script ends over its figures and stays clear
// of the field before. The title keeps to the room beside the logo, or starts under it
// where that room is narrower than a word of it; the files' names and the table start
// under it. The files' names take smaller type where at their own the first header, a row
// and the page number would not fit under them, and in the smallest are cut in their middle
// to a line each; a header that still does not fit (IntestazioneEntra: on paper smaller
// than CartaMinima) starts the next page. Every page is begun by the printout (NewPage),
// never by a line the printer moves on.
EsitoStampa StampaGriglia(const IstantaneaGriglia& g, Platform::Surface& s, const IntestazioneStampa& intestazione,
                          const ServiziPagina& servizi);

// The least printable width (cm) the printout needs, and the least height on a page
// `larghezza` wide (no narrower than that least width), measured on s (nothing is drawn; its
// own width plays no part): as wide as the logo and as a line of column 0 and the widest
// column at its figures' width; as high, laid out at that page's width, as page 1 down to its
// first header with a row and the page number under it, the files' names in their smallest
// form, and as every further block's header with a row and the number.
QSizeF CartaMinima(const IstantaneaGriglia& g, Platform::Surface& s, const IntestazioneStampa& intestazione,
                   const ServiziPagina& servizi, double larghezza);

// The colour of the frame, the rule and the separators.
constexpr int32_t VerdeGriglia = 0x008000;

} // namespace Tabelle
