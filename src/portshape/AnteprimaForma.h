#pragma once
// Schematics of the six parametric port outlines: every template is a set of named
// elements (outline lines, corner circles, dimension lines and ticks, letters) placed
// in twips inside its picture. A redraw moves them to show the port's proportions and,
// for the templates with corner insets, works out the corner offsets the record keeps.
// The height always takes the same twips; the widths are scaled from it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class Surface;
}

namespace AnteprimaForma {

enum class TipoElemento : uint8_t {
  Linea,      // from (X1, Y1) to (X2, Y2)
  Cerchio,    // corner circle: Left, Top, Width, Height
  Tratteggio, // dashed frame of the template's bounding rectangle
  Raccordato, // rectangle with rounded corners
  Ovale,      // ellipse in its box
  Lettera,    // letter centred in Left..Left+Width, top at Top
};

struct Elemento {
  std::string Nome;
  TipoElemento Tipo = TipoElemento::Linea;
  bool Contorno = false; // drawn in the port's colour; the rest is black
  int16_t Spessore = 2;  // pen width in pixels
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  float Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Testo;
};

// The elements of one template's picture, as the last completed redraw left them.
struct Schema {
  std::vector<Elemento> Elementi;
  // FormaSmussata: the short edge b = B - d1 - d2 in millimetres, shown beside "b [mm]".
  float LarghezzaCorta = 0;
  // A trapezoid's picture turned top to bottom by its last redraw.
  bool Capovolto = false;

  Elemento& operator[](std::string_view nome);
  const Elemento& operator[](std::string_view nome) const;
  bool Contiene(std::string_view nome) const;
};

// Corner insets (X) and offsets (Y) in millimetres, index 0 top-left, 1 bottom-left,
// 2 bottom-right, 3 top-right.
struct Scostamenti {
  std::array<float, 4> X{};
  std::array<float, 4> Y{};
};

// Width and height in twips of a letter's text in the font the picture uses.
using MisuraLettera = std::function<std::pair<float, float>(std::string_view)>;
// A fixed size per character, for callers without a font.
MisuraLettera MisuraFissa(float larghezzaCarattere, float altezza);

// Picture of template `forma` (FormaLuce 1..6) as laid out, before any redraw.
Schema SchemaIniziale(int16_t forma, const MisuraLettera& misura);

// One redraw per template. Lengths in millimetres; each returns false, changing
// nothing, when a divisor (width or height) is zero.
// The trapezoids have no top-bottom option: their picture is turned over only for a port
// that holds that mirror (a file gives it), as the port is drawn and measured.
bool AnteprimaTrapezioRettangolo(float B, float H, float b, bool specchioH, Schema& s, Scostamenti& sc,
                                 bool specchioV = false);
bool AnteprimaTrapezioIsoscele(float B, float H, float b, Schema& s, Scostamenti& sc, bool specchioV = false);
bool AnteprimaSmussata(float B, float H, float d1, float d2, bool specchioH, bool specchioV, Schema& s,
                       Scostamenti& sc);
bool AnteprimaQuadrilatero(float LB, float H, float d1, float d2, float d3, float d4, bool specchioH, bool specchioV,
                           Schema& s, Scostamenti& sc);
bool AnteprimaRaccordata(float B, float H, Schema& s);
bool AnteprimaOvale(float B, float H, Schema& s);

// The values of the ten dimension boxes in millimetres: 0 width, 1 effective height,
// 2 and 3 the top widths of the trapezoids, 4 and 5 the insets of FormaSmussata,
// 6 to 9 the dimensions of FormaQuadrilatero.
using Caselle = std::array<float, 10>;

// A template's picture in twips: its size, and the room its drawing keeps to, within the
// picture's edges and clear of most of the row captions and boxes on its left (a narrow
// port's letters stand a little over them, as they always have).
constexpr int LarghezzaQuadro = 9155, AltezzaQuadro = 4500;
struct Zona {
  float sinistra, cima, destra, fondo;
};
constexpr Zona Spazio = {1500, 45, LarghezzaQuadro - 45, AltezzaQuadro - 45};

// The run (twips) of a picture's elements: their leftmost, top, rightmost and lowest points.
Zona Estensione(const Schema& s);

// The common redraw: insets that read exactly 0 become 0.0001 mm, then the template
// `forma` (1..6) redraws its picture schemi[forma - 1]. Any other code draws nothing.
// A port too wide for its height to fit the room (the widths are scaled from the height)
// is drawn as a higher one, as wide as the room: the offsets do not follow the height.
// True when the picture (and, for 1..4, the offsets) changed.
bool AggiornaAnteprima(int16_t forma, Caselle caselle, bool specchioH, bool specchioV, std::array<Schema, 6>& schemi,
                       Scostamenti& sc);

// Paints a schematic on a surface whose scale is twips: the outline, its circles and
// frames in the outline colour, the rest in black, letters centred in their boxes.
void DisegnaSchema(Platform::Surface& s, const Schema& schema, int32_t coloreContorno);

} // namespace AnteprimaForma
