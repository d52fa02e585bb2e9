#pragma once
// Paths as the program holds them (std::string): the file system's own bytes for the name
// (QFile::encodeName, UTF-8 here), never a text of the program's Latin-1 code page. Every
// folder or file name the program makes from a QString, and every one it hands back to Qt,
// goes through the first two, so that one rule describes what a path's bytes are. Texts
// (captions, record fields, language texts) stay Latin-1 (platform/Text.h).
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

std::string PathFromQString(const QString& percorso);
QString PathToQString(std::string_view percorso);

// Whether a name's bytes are a text Qt can hold (UTF-8): Qt names, lists and opens a file
// only by such a name. The entries of a folder whose names are not, in the order of their
// bytes; and a name shown with each byte that is no UTF-8 as \xHH.
bool PathIsText(std::string_view percorso);
std::vector<std::string> NamesNotText(std::string_view cartella);
QString PathWithBytes(std::string_view percorso);

// The Latin-1 rendering of a path, for a Latin-1 field of a stored record (a test's file
// name): characters beyond Latin-1 become '?'. A rendering names no file: nothing is ever
// opened, written or offered by it.
std::string PathToLatin1(std::string_view percorso);

// A path inside a Latin-1 text the program shows (a message, a caption). A path that
// Latin-1 renders whole is its Latin-1 text; any other is carried whole, its bytes between
// two marks no language text holds, so that ShownText shows its real name.
std::string PathInText(std::string_view percorso);
// Whether the text holds a path PathInText carried between marks.
bool CarriesPath(std::string_view testo);
// The QString a Latin-1 text shows, with the paths PathInText put into it.
QString ShownText(std::string_view testo);

// A text that may carry paths (PathInText), laid out by the characters it shows. Every
// layout that measures, cuts, pads, wraps, aligns or changes the case of such a text (grids,
// printed tables, captions, legends, the report, the page layout, messages) does it here:
// a name counts as the characters it shows, not its bytes, and a mark is never split (each
// piece of a name cut or wrapped is carried between marks of its own). Widths are in
// character cells: a character takes one, a wide one (CJK, fullwidth forms) two, as a
// monospaced printout draws it, a mark set on a letter (an accent written apart, as names
// from some systems come) none: the letter and its marks are one character, which no cut
// or wrap parts.
class ShownChars {
public:
  enum class Align { Left, Right, Centre };
  // The cells one character (its text, as Piece gives it) takes where a font draws it
  // otherwise than the cells count (a printer's font whose face lacks a script draws it in
  // another font, as wide as that one makes it); a part of a cell counts as such.
  using Cells = std::function<double(const std::string& carattere)>;

  explicit ShownChars(std::string_view testo, const Cells& celle = {});
  size_t Count() const { return c_.size(); } // characters shown
  char32_t operator[](size_t i) const { return c_[i].mostrato; }
  int Width() const; // character cells (a part of one counts whole)
  std::string Text() const { return Piece(0, c_.size()); }
  QString Shown() const;
  // Characters [da, da + n) as a text (clamped to the ends).
  std::string Piece(size_t da, size_t n) const;
  // The longest run of characters that fits `celle` cells, from the start or from the end.
  std::string Left(int celle) const;
  std::string Right(int celle) const;
  // Cut to `celle` cells (its first ones), or padded with blanks to them, aligned as asked;
  // where characters take parts of cells, to the most blanks that keep it within them.
  std::string Fit(int celle, Align a) const;
  // Lines of at most `celle` cells, broken at blanks; a longer word is cut where it must be.
  // A text that fits is one line; an empty one none.
  std::vector<std::string> Wrap(int celle) const;
  // At most `righe` lines: where the text goes on past them, the last is an ellipsis and
  // the text's end (a single line: Middle).
  std::vector<std::string> Wrap(int celle, size_t righe) const;
  int LongestWord() const; // cells
  // Its first and last thirds of `massimo` characters around "..." when longer (massimo > 9).
  std::string Abbreviated(int massimo) const;
  // Cut to `celle` cells in its middle where longer, an ellipsis (one character, "\u2026")
  // where characters are left out, so that both ends show: names that differ at their start
  // or at their end stay apart. The ends share the room, the start taking the odd character;
  // the ellipsis takes the cells the Cells given measure for it. A text that fits is whole;
  // where not even the ellipsis fits, nothing.
  std::string Middle(int celle) const;
  std::string Upper() const;
  std::string Lower() const;

private:
  struct Carattere {
    std::string testo; // its Latin-1 byte, or its bytes in a path (a letter and its marks)
    bool percorso = false;
    char32_t mostrato = 0; // the (first) character shown
    double celle = 1;
  };
  ShownChars() = default;
  // The characters of a name carried in the text (its bytes), each letter with its marks.
  void AggiungiPercorso(std::string_view p);
  static int Celle(char32_t c);
  std::string Unisci(size_t da, size_t a) const;
  // How many characters from the start, and how many up to the end, fit `celle` cells.
  size_t DallInizio(int celle) const;
  size_t FinoAllaFine(int celle) const;
  // The cells of characters [da, a), a part of one counting whole.
  int CelleTratto(size_t da, size_t a) const;
  template <class F> std::string Caso(F f) const;
  // The cells of the ellipsis a cut puts in, measured only when a cut needs it.
  int CelleEllissi() const;
  std::vector<Carattere> c_;
  Cells celle_;
  double ellissi_ = 1; // cells of the ellipsis a middle cut puts in
};

// A text that may carry paths as it fits `larghezza` units, `misura` giving the units a text
// takes drawn whole (a control's or a printer's pixels in its font): whole where it fits, else
// cut in its middle with an ellipsis (ShownChars::Middle, each character measured alone), so
// that both ends of a name show; made narrower until the whole fits, since characters drawn
// together may take a unit or two more than apart. Nothing where not even the ellipsis fits.
std::string NelloSpazio(std::string_view testo, const std::function<double(const std::string&)>& misura,
                        double larghezza);

} // namespace Platform
