/*
 * Builds, lays out and draws to-scale schematics of six port templates, each a list of named
 * elements (lines, circles, ovals, dashed boxes, rounded boxes and letters). SchemaIniziale
 * creates a template's elements in their default layout. AggiornaAnteprima hands the box values to
 * that template's Anteprima function, which copies the schema, moves its elements by name, writes
 * the copy back and fills the Scostamenti offsets; it then enlarges the height until the drawing
 * fits Spazio. DisegnaSchema paints the elements in list order. The layout functions look elements
 * up by name and throw std::out_of_range for any the schema lacks, so they need a schema that
 * SchemaIniziale built for the same template.
 */
#include "portshape/AnteprimaForma.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "platform/Surface.h"

namespace AnteprimaForma {

// Linear search by name; when names repeat, the first element wins. Callers that may lack a name
// should test Contiene first, because this lookup throws.
Elemento& Schema::operator[](std::string_view nome) {
  for (auto& e : Elementi)
    if (e.Nome == nome) return e;
  throw std::out_of_range("schematic element " + std::string(nome));
}

// Reuses the mutable search, which changes nothing, so one lookup serves both overloads.
const Elemento& Schema::operator[](std::string_view nome) const { return const_cast<Schema&>(*this)[nome]; }

// Lets a caller test for an element without the exception that operator[] raises.
bool Schema::Contiene(std::string_view nome) const {
  return std::any_of(Elementi.begin(), Elementi.end(), [&](const Elemento& e) { return e.Nome == nome; });
}

// A measurer that gives every character the same width: with larghezzaCarattere 60, "R1" is 120
// wide, and every text is altezza high. Both values are captured by copy.
MisuraLettera MisuraFissa(float larghezzaCarattere, float altezza) {
  return [=](std::string_view testo) {
    return std::pair<float, float>(larghezzaCarattere * static_cast<float>(testo.size()), altezza);
  };
}

namespace {

// Indexed element names: Nome("Forma0", 2) is "Forma0(2)", the form every lookup below builds.
std::string Nome(std::string_view base, int i) { return std::string(base) + "(" + std::to_string(i) + ")"; }

// A line drawn in the outline colour when contorno is set and in colour 0 otherwise; spessore is 2
// unless given (the dimension ticks use 1).
void Linea(Schema& s, std::string nome, bool contorno, float x1, float y1, float x2, float y2, int16_t spessore = 2) {
  Elemento e;
  e.Spessore = spessore;
  e.Nome = std::move(nome);
  e.Tipo = TipoElemento::Linea;
  e.Contorno = contorno;
  e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
  s.Elementi.push_back(std::move(e));
}

// Box-shaped elements are always outline-coloured and are described by Left/Top/Width/Height,
// while lines use X1..Y2.
void Riquadro(Schema& s, std::string nome, TipoElemento tipo, float left, float top, float width, float height) {
  Elemento e;
  e.Nome = std::move(nome);
  e.Tipo = tipo;
  e.Contorno = true;
  e.Left = left, e.Top = top, e.Width = width, e.Height = height;
  s.Elementi.push_back(std::move(e));
}

void Cerchio(Schema& s, std::string nome, float left, float top, float diametro) {
  Riquadro(s, std::move(nome), TipoElemento::Cerchio, left, top, diametro, diametro);
}

// The letter's box is measured once, here; later layouts move Left and Top, and sometimes widen
// Width to span a dimension, but never remeasure.
void Lettera(Schema& s, std::string nome, std::string testo, float left, float top, const MisuraLettera& misura) {
  Elemento e;
  e.Nome = std::move(nome);
  e.Tipo = TipoElemento::Lettera;
  const auto [w, h] = misura(testo);
  e.Left = left, e.Top = top, e.Width = w, e.Height = h;
  e.Testo = std::move(testo);
  s.Elementi.push_back(std::move(e));
}

void Posa(Elemento& e, float x1, float y1, float x2, float y2) { e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2; }

// The x midpoint of a line. Letters get it as their Left, so their box starts there rather than
// centring on it.
float Medio(const Elemento& linea) { return (linea.X1 + linea.X2) / 2; }

// The laid-out pictures of the two trapezoids differ only in their numbers.
struct DisposizioneTrapezio {
  std::array<std::array<float, 4>, 4> lati; // bottom, top, side, side: x1, y1, x2, y2
  // Left and top of circles Shape(1)..Shape(4); diametri holds their sizes in the same order.
  std::array<std::array<float, 2>, 4> cerchi;
  std::array<float, 4> diametri;
  std::array<std::array<float, 2>, 4> raggi; // x from, x to
  // Left of the eight letters R1..R4, B, b, L1, L2, in that order.
  std::array<float, 8> sinistre;
  float cimaL = 0; // top of "L1" and "L2"
};

// Creates a trapezoid in a fixed default layout: four outline edges, four corner circles each with
// a radius stroke, and eight letters. The names carry the suffix, so both trapezoids share this
// builder. Circles 1 and 4 and their strokes sit on the top row, and 2 and 3 on the bottom row, as
// cimeR and cime show.
Schema SchemaTrapezio(char suffisso, const DisposizioneTrapezio& d, const MisuraLettera& misura) {
  Schema s;
  const std::string f = std::string("Forma") + suffisso, c = std::string("Shape") + suffisso,
                    r = std::string("R") + suffisso, l = std::string("LblQuota") + suffisso;
  for (int i = 0; i < 4; ++i) {
    const auto& p = d.lati[size_t(i)];
    Linea(s, Nome(f, i), true, p[0], p[1], p[2], p[3]);
  }
  const std::array<float, 4> cimeR = {750, 2640, 2640, 750};
  for (int i = 1; i <= 4; ++i) {
    const size_t k = size_t(i - 1);
    Cerchio(s, Nome(c, i), d.cerchi[k][0], d.cerchi[k][1], d.diametri[k]);
    Linea(s, Nome(r, i), false, d.raggi[k][0], cimeR[k], d.raggi[k][1], cimeR[k]);
  }
  const std::array<const char*, 8> testi = {"R1", "R2", "R3", "R4", "B", "b", "L1", "L2"};
  const std::array<float, 8> cime = {540, 2430, 2430, 540, 2910, 240, d.cimaL, d.cimaL};
  for (int i = 1; i <= 8; ++i)
    Lettera(s, Nome(l, i), testi[size_t(i - 1)], d.sinistre[size_t(i - 1)], cime[size_t(i - 1)], misura);
  return s;
}

// Radius lines and letters of a trapezoid, read from its edges just placed.
void AngoliTrapezio(Schema& n, char suffisso, float x0, float sg, const std::array<float, 4>& dm, bool l1AlLato) {
  const std::string r = std::string("R") + suffisso, l = std::string("LblQuota") + suffisso;
  const Elemento& base = n[std::string("Forma") + suffisso + "(0)"];
  const Elemento& cima = n[std::string("Forma") + suffisso + "(1)"];
  auto raggio = [&](int i, float da, float verso) {
    Elemento& e = n[Nome(r, i)];
    e.X1 = da;
    e.X2 = da + verso;
  };
  raggio(1, cima.X1, -sg * dm[0] / 2);
  n[Nome(l, 1)].Left = cima.X1 - dm[0] / 2 + 100;
  raggio(2, base.X1, -sg * dm[1] / 2);
  n[Nome(l, 2)].Left = base.X1 - dm[1] / 2 + 100;
  raggio(3, base.X2, sg * dm[2] / 2);
  n[Nome(l, 3)].Left = base.X2 + dm[2] / 2 - 350;
  raggio(4, cima.X2, sg * dm[3] / 2);
  n[Nome(l, 4)].Left = cima.X2 + dm[3] / 2 - 350;
  n[Nome(l, 6)].Left = Medio(cima);
  n[Nome(l, 5)].Left = Medio(base);
  Elemento& l1 = n[Nome(l, 7)];
  // When l1AlLato is set, L1 starts at x0 itself; otherwise it sits left of x0 by half its width
  // plus 150.
  l1.Left = l1AlLato ? x0 : x0 - l1.Width / 2 - 150;
  // "L2" follows the longer edge; the top edge counts only when strictly longer.
  const float lungCima = std::fabs(cima.X2 - cima.X1);
  const float lungBase = std::fabs(base.X2 - base.X1);
  const float D = lungCima > lungBase ? lungCima : lungBase;
  // Example with sg 1, a top edge 1830 long and a bottom edge 2640 long: D is 2640, so L2 starts
  // 2990 right of L1, beyond the far side.
  n[Nome(l, 8)].Left = l1.Left + sg * (350 + D);
}

// Left of a circle covering [u, u + D] from the reference side, mirrored about the
// rectangle's centre line when the drawing is mirrored left-right.
struct Specchio {
  // L and W are the rectangle's left and width, and sH is its sign (-1 when mirrored). X measures
  // u from the right side when mirrored.
  float L, W, sH;
  float X(float u) const { return sH > 0 ? L + u : L + W - u; }
  // Example with L 2310, W 3260, D 495 and u 0: unmirrored, Left is 2310; mirrored, it is 2310 +
  // 3260 - 495 = 5075, so the circle's right side meets L + W.
  float Cerchio(float u, float D) const { return sH > 0 ? L + u : L + W - u - D; }
};

// A trapezoid turned top to bottom (a mirror only a file gives it), or back: every element
// reflected about the middle of its outline, from its top edge to its bottom edge (the same
// line in both states).
void Capovolgi(Schema& n, char suffisso) {
  // The flag records the state so a later layout can undo the flip first. The axis sum is read
  // before any element moves. The flip swaps the two edges' y values, so their sum stays the same
  // and a second call restores every element.
  n.Capovolto = !n.Capovolto;
  const Elemento& base = n[std::string("Forma") + suffisso + "(0)"];
  const Elemento& cima = n[std::string("Forma") + suffisso + "(1)"];
  const float somma = base.Y1 + cima.Y1;
  for (Elemento& e : n.Elementi) {
    if (e.Tipo == TipoElemento::Linea) {
      e.Y1 = somma - e.Y1;
      e.Y2 = somma - e.Y2;
    } else {
      // Boxes reflect as a whole: the new Top is the reflected bottom, so Height is kept.
      e.Top = somma - e.Top - e.Height;
    }
  }
}

} // namespace

// Right trapezoid of base B, height H and top b, drawn 2400 high with its widths scaled to match.
// Works on a copy, so a zero size returns false and leaves s and sc untouched. x0 is the straight
// side's x and sg the direction the edges run from it: 2310 and +1 normally, 7860 and -1 when
// mirrored left-right.
bool AnteprimaTrapezioRettangolo(float B, float H, float b, bool specchioH, Schema& s, Scostamenti& sc,
                                 bool specchioV) {
  if (B == 0 || H == 0 || b == 0) return false;
  Schema n = s;
  // The laid-out heights the redraw keeps are those of the picture the right way up.
  if (n.Capovolto) Capovolgi(n, '0');
  const float x0 = specchioH ? 7860.f : 2310.f;
  const float sg = specchioH ? -1.f : 1.f;
  const float altezza = 2400;
  float rapporto = H / B;
  // Drawn widths keep the port's proportions: B 20 and H 15 give LB = 2400 / 0.75 = 3200, and b 10
  // gives Lb 1600.
  const float LB = altezza / rapporto;
  rapporto = H / b;
  const float Lb = altezza / rapporto;
  // Diameters are taken from the schema as it stands, so any size already given the circles
  // survives the redraw. The first diameter, m, sets how far the edges stop short of the corners.
  const std::array<float, 4> dm = {n["Shape0(1)"].Width, n["Shape0(2)"].Width, n["Shape0(3)"].Width,
                                   n["Shape0(4)"].Width};
  const float m = dm[0];
  // The bottom edge lies at y 2880 and the top edge at 750 - m/2; the straight side runs at x0
  // from 750 to 2640. The slanted side joins the top edge's far end to the bottom edge's far end.
  Posa(n["Forma0(0)"], x0 + sg * m / 2, 2880, x0 + sg * (LB - m), 2880);
  Posa(n["Forma0(1)"], x0 + sg * m / 2, 750 - m / 2, x0 + sg * (Lb - m), 750 - m / 2);
  Posa(n["Forma0(2)"], x0, 750, x0, 2640);
  Elemento& obliquo = n["Forma0(3)"];
  Posa(obliquo, x0 + sg * (Lb - m / 2), 750, x0 + sg * (LB - m / 2), 2880 - m / 2);
  // Read after Posa so that circles 3 and 4 follow the slanted side's lower and upper ends.
  const float xT = obliquo.X1, xF = obliquo.X2, yF = obliquo.Y2;
  // Each circle lies on the inner side of its reference x.
  n["Shape0(1)"].Left = specchioH ? x0 - dm[0] : x0;
  n["Shape0(2)"].Left = specchioH ? x0 - dm[1] : x0;
  Elemento& c3 = n["Shape0(3)"];
  c3.Left = specchioH ? xF : xF - dm[2];
  c3.Top = yF - dm[2] / 2;
  Elemento& c4 = n["Shape0(4)"];
  c4.Left = specchioH ? xT : xT - dm[3];
  c4.Top = 750 - dm[3] / 2;
  AngoliTrapezio(n, '0', x0, sg, dm, specchioH);
  // The flip comes only after the upright layout. Capovolgi sets the flag that the next redraw
  // reads to undo it.
  if (specchioV) Capovolgi(n, '0');
  s = std::move(n);
  // Offsets start cleared each time. A right trapezoid sets only index 3, to B - b (10 for B 20
  // and b 10).
  sc = Scostamenti{};
  sc.X[3] = B - b;
  return true;
}

// Isosceles trapezoid of base B, height H and top b. It is symmetric, so it has no left-right
// mirror and always starts at x0 2310.
bool AnteprimaTrapezioIsoscele(float B, float H, float b, Schema& s, Scostamenti& sc, bool specchioV) {
  if (B == 0 || H == 0 || b == 0) return false;
  Schema n = s;
  if (n.Capovolto) Capovolgi(n, '1');
  const float x0 = 2310;
  const float altezza = 2400;
  float rapporto = H / B;
  const float LB = altezza / rapporto;
  rapporto = H / b;
  const float Lb = altezza / rapporto;
  const float m = n["Shape1(1)"].Width;
  // DB and DT are the edges' drawn lengths once the corner circles take 1.5 m. Example with B 20,
  // H 15, b 10 and m 495: LB 3200, DB 2457.5, c 3786.25 and DT 857.5, so the top edge runs from
  // 3357.5 to 4215.
  const float DB = LB - 3 * m / 2;
  const float DT = Lb - 3 * m / 2;
  // The top edge is centred on the bottom edge's centre line.
  const float c = x0 + m / 2 + std::fabs(DB) / 2;
  Posa(n["Forma1(0)"], x0 + m / 2, 2880, x0 + LB - m, 2880);
  Posa(n["Forma1(1)"], c - DT / 2, 750 - m / 2, c + DT / 2, 750 - m / 2);
  Posa(n["Forma1(2)"], c - DT / 2 - m / 2, 750, x0, 2880 - m / 2);
  Posa(n["Forma1(3)"], c + DT / 2 + m / 2, 750, x0 + LB - m / 2, 2880 - m / 2);
  n["Shape1(1)"].Left = c - DT / 2 - m / 2;
  n["Shape1(2)"].Left = x0;
  Elemento& c3 = n["Shape1(3)"];
  c3.Left = x0 + LB - 3 * m / 2;
  c3.Top = 2880 - m;
  Elemento& c4 = n["Shape1(4)"];
  c4.Left = c + DT / 2 - m / 2;
  c4.Top = 750 - m / 2;
  // All four circles share m's diameter, and L1 goes to the left of x0.
  AngoliTrapezio(n, '1', x0, 1, {m, m, m, m}, false);
  if (specchioV) Capovolgi(n, '1');
  s = std::move(n);
  sc = Scostamenti{};
  // B - b is split evenly between indices 0 and 3: 5 each for B 20 and b 10.
  sc.X[0] = (B - b) / 2;
  sc.X[3] = (B - b) / 2;
  return true;
}

// Chamfered rectangle B by H whose short edge is B - d1 - d2, scaled into Traccia_Rettangolare2;
// the rectangle keeps its height and gets its width here. Example from SchemaIniziale, with B 20,
// H 15, d1 3, d2 4 and height 2445: W is 3260, a 489, c 652, and LarghezzaCorta 13.
bool AnteprimaSmussata(float B, float H, float d1, float d2, bool specchioH, bool specchioV, Schema& s,
                       Scostamenti& sc) {
  if (B == 0 || H == 0) return false;
  Schema n = s;
  const float sH = specchioH ? -1.f : 1.f;
  const float sV = specchioV ? -1.f : 1.f;
  Elemento& rett = n["Traccia_Rettangolare2"];
  const float T = rett.Top, Hp = rett.Height, L = rett.Left;
  rett.Width = Hp / (H / B);
  const float W = rett.Width;
  // Stored with the schema in the port's own units, not drawn ones.
  n.LarghezzaCorta = B - d1 - d2;
  const float a = Hp / (H / d1);
  const float c = Hp / (H / d2);
  const float D = n["Shape2(1)"].Width;
  // D, the first circle's diameter, is used for all four corners.
  const float r = D / 2;
  const float Yb = T + Hp;
  const Specchio m{L, W, sH};

  Elemento& base = n["Forma2(0)"];
  Elemento& cima = n["Forma2(1)"];
  // Letter heights are read up front so that each R letter can sit on top of its stroke.
  const float hR1 = n["LblQuota2(1)"].Height, hR2 = n["LblQuota2(2)"].Height, hR3 = n["LblQuota2(3)"].Height,
              hR4 = n["LblQuota2(4)"].Height;
  // Upright, the short edge and its insets lie at y 750 - r and the full edge at Yb. The slanted
  // sides run from the short edge's ends to the full edge's corners.
  if (!specchioV) {
    Posa(base, m.X(r), Yb, m.X(W - r), Yb);
    Posa(cima, m.X(a + r), 750 - r, m.X(W - c - r), 750 - r);
    Posa(n["Forma2(2)"], m.X(a), 750, m.X(0), Yb - r);
    Posa(n["Forma2(3)"], m.X(W - c), 750, m.X(W), Yb - r);
    n["Shape2(1)"].Left = m.Cerchio(a, D);
    Posa(n["R2(1)"], m.X(a + r), 750, m.X(a), 750);
    n["LblQuota2(1)"].Left = m.Cerchio(a, D) + 100;
    n["LblQuota2(1)"].Top = 750 - hR1;
    n["Shape2(2)"].Left = m.Cerchio(0, D);
    Posa(n["R2(2)"], m.X(r), Yb - r, m.X(0), Yb - r);
    n["LblQuota2(2)"].Left = m.Cerchio(0, D) + 100;
    n["LblQuota2(2)"].Top = Yb - r - hR2;
    n["Shape2(3)"].Left = m.Cerchio(W - D, D);
    n["Shape2(3)"].Top = Yb - D;
    Posa(n["R2(3)"], m.X(W - r), Yb - r, m.X(W), Yb - r);
    n["LblQuota2(3)"].Left = m.Cerchio(W - D, D) + D - 350;
    n["LblQuota2(3)"].Top = Yb - r - hR3;
    n["Shape2(4)"].Left = m.Cerchio(W - c - D, D);
    n["Shape2(4)"].Top = 750 - r;
    Posa(n["R2(4)"], m.X(W - c - r), 750, m.X(W - c), 750);
    n["LblQuota2(4)"].Left = m.Cerchio(W - c - D, D) + D - 350;
    n["LblQuota2(4)"].Top = 750 - hR4;
  } else {
    // The short edge and its insets lie at the bottom; the circles keep their rows.
    Posa(base, m.X(a + r), Yb, m.X(W - c - r), Yb);
    Posa(cima, m.X(r), 750 - r, m.X(W - r), 750 - r);
    Posa(n["Forma2(2)"], m.X(0), 750, m.X(a), Yb - r);
    Posa(n["Forma2(3)"], m.X(W), 750, m.X(W - c), Yb - r);
    n["Shape2(1)"].Left = m.Cerchio(0, D);
    Posa(n["R2(1)"], m.X(a + r), Yb - r, m.X(a), Yb - r);
    n["LblQuota2(1)"].Left = m.Cerchio(a, D) + 100;
    n["LblQuota2(1)"].Top = Yb - r - hR1;
    n["Shape2(2)"].Left = m.Cerchio(a, D);
    Posa(n["R2(2)"], m.X(r), 750, m.X(0), 750);
    n["LblQuota2(2)"].Left = m.Cerchio(0, D) + 100;
    n["LblQuota2(2)"].Top = 750 - hR2;
    n["Shape2(3)"].Left = m.Cerchio(W - c - D, D);
    n["Shape2(3)"].Top = Yb - D;
    Posa(n["R2(3)"], m.X(W - r), 750, m.X(W), 750);
    n["LblQuota2(3)"].Left = m.Cerchio(W - D, D) + D - 350;
    n["LblQuota2(3)"].Top = 750 - hR3;
    n["Shape2(4)"].Left = m.Cerchio(W - D, D);
    n["Shape2(4)"].Top = 750 - r;
    Posa(n["R2(4)"], m.X(W - c - r), Yb - r, m.X(W - c), Yb - r);
    n["LblQuota2(4)"].Left = m.Cerchio(W - c - D, D) + D - 350;
    n["LblQuota2(4)"].Top = Yb - r - hR4;
  }

  // Ticks of the dimension row d1, b, d2, kept at their own length.
  Elemento& primo = n["LQH2(0)"];
  // t keeps the ticks' length, 150 as SchemaIniziale makes them. The ticks mark 0, a, W - c and W
  // along the top row, or along the bottom row when flipped.
  const float t = std::fabs(primo.Y2 - primo.Y1);
  const float yd = specchioV ? Yb : T;
  const std::array<float, 4> u = {0, a, W - c, W};
  for (int i = 0; i < 4; ++i) Posa(n[Nome("LQH2", i)], m.X(u[size_t(i)]), yd - t / 2, m.X(u[size_t(i)]), yd + t / 2);

  // "b" always names Forma2(1) and "B" Forma2(0); only their tops follow the mirror.
  Elemento& lb = n["LblQuota2(6)"];
  lb.Left = Medio(cima);
  lb.Top = specchioV ? Yb + 50 : 750 - D;
  Elemento& lB = n["LblQuota2(5)"];
  lB.Left = Medio(base);
  lB.Top = specchioV ? 750 - D : Yb + 50;
  Elemento& l1 = n["LblQuota2(7)"];
  // L1 and L2 stand outside the rectangle's sides and swap sides when mirrored left-right.
  l1.Left = specchioH ? L + W + l1.Width / 2 : L - l1.Width / 2;
  Elemento& l2 = n["LblQuota2(8)"];
  l2.Left = specchioH ? L - l2.Width / 2 : L + W + l2.Width / 2;
  // "d1" and "d2" span the interval between their ticks.
  const float cimaD = specchioV ? Yb + 50 : T - t - 50;
  Elemento& ld1 = n["LblQuota2(9)"];
  // min finds the left tick under either mirror. Setting Width to the interval lets DisegnaSchema
  // centre the text over it.
  ld1.Left = std::min(n["LQH2(0)"].X1, n["LQH2(1)"].X1);
  ld1.Width = a;
  ld1.Top = cimaD;
  Elemento& ld2 = n["LblQuota2(10)"];
  ld2.Left = std::min(n["LQH2(2)"].X1, n["LQH2(3)"].X1);
  ld2.Width = c;
  ld2.Top = cimaD;

  s = std::move(n);
  sc = Scostamenti{};
  // Upright, d1 and d2 go to indices 0 and 3 whatever the left-right mirror. Flipped, they go to
  // indices 1 and 2 with opposite signs taken from sH * sV. Without a left-right mirror this gives
  // -d1 and +d2 (-3 and 4 for the defaults); with one it gives +d1 and -d2.
  if (!specchioV) {
    sc.X[0] = d1;
    sc.X[3] = d2;
  } else {
    const int16_t segno = static_cast<int16_t>(sH * sV);
    sc.X[1] = static_cast<float>(segno) * d1;
    sc.X[2] = static_cast<float>(static_cast<int16_t>(-segno)) * d2;
  }
  return true;
}

// General quadrilateral of base length LB and height H with insets d1..d4, scaled by k = HT / H
// into Traccia_Rettangolare3. Example from SchemaIniziale, 40 by 20 with insets 3, 4, 3, 4 and HT
// 2445: k is 122.25 and WT 4890; D1 and D3 are 366.75, and D2 and D4 are 489.
bool AnteprimaQuadrilatero(float LB, float H, float d1, float d2, float d3, float d4, bool specchioH, bool specchioV,
                           Schema& s, Scostamenti& sc) {
  if (LB == 0 || H == 0) return false;
  Schema n = s;
  Elemento& rett = n["Traccia_Rettangolare3"];
  const float L0 = rett.Left, T0 = rett.Top, HT = rett.Height;
  const float k = HT / H;
  const float WT = k * LB;
  rett.Width = WT;
  const float D1 = k * d1, D2 = k * d2, D3 = k * d3, D4 = k * d4;
  // r is the marker circle's full width and is used as a diameter below.
  const float r = n["Shape3(1)"].Width;
  const float yT = 750 - r / 2;
  const float yB = T0 + HT;

  const float sH = specchioH ? -1.f : 1.f;
  const float sV = specchioV ? -1.f : 1.f;
  // xN and xF are the near and far sides and swap when mirrored left-right. yI (inset edge) and yL
  // (base edge) swap when flipped. yR is the rectangle edge on the inset edge's side, and yR2 the
  // opposite edge.
  const float xN = specchioH ? L0 + WT : L0;
  const float xF = specchioH ? L0 : L0 + WT;
  const float yI = specchioV ? yB : yT;
  const float yL = specchioV ? yT : yB;
  const float yR = specchioV ? T0 + HT : T0;
  const float yR2 = specchioV ? T0 : T0 + HT;

  // V1 and V2 are the base edge's ends, with V2 moved D4 toward the inset edge. V3 is the inset
  // edge's near end, D1 in from the near side.
  const float V1x = xN + sH * r / 2, V1y = yL;
  const float V2x = xF - sH * r / 2, V2y = yL - sV * D4;
  const float V3x = xN + sH * (D1 + r / 2), V3y = yI;
  // The top line lies a little inside the rectangle: a far side as short as d3 and d4 leave
  // it would put the inset edge's end past the base edge's.
  const float V4x = xF - sH * (D2 + r / 2);
  // Upright with the defaults: yI is 502.5 and V2y is 2925 - 489 = 2436, so V4y = min(869.25,
  // 2436) = 869.25.
  const float V4y = sV > 0 ? std::min(yI + D3, V2y) : std::max(yI - D3, V2y);

  // The far side's markers sit against their vertices on its inner side, R4 never past the
  // base edge, both within the rectangle; the side runs between their centres.
  auto dentro = [&](float cima) { return std::clamp(cima, T0, T0 + HT - r); };
  const float cima3 = dentro(sV > 0 ? V2y - r : V2y);
  const float cima4 = dentro(sV > 0 ? std::min(V4y, V2y - r) : std::max(V4y - r, V2y));

  Posa(n["Forma3(0)"], V1x, V1y, V2x, V2y);
  Posa(n["Forma3(1)"], V3x, V3y, V4x, V4y);
  Posa(n["Forma3(2)"], xN + sH * D1, yI + sV * r / 2, xN, yL - sV * r / 2);
  // The far side joins the two far markers' centres, not V4 and V2 themselves.
  Posa(n["Forma3(3)"], xF - sH * D2, cima4 + r / 2, xF, cima3 + r / 2);

  // Markers centred on their vertices; strokes run outwards by r/2; letters sit on them.
  auto angolo = [&](int i, float vx, float cimaCerchio, float yTratto, float verso, float lettera) {
    Elemento& cerchio = n[Nome("Shape3", i)];
    cerchio.Left = vx - r / 2;
    cerchio.Top = cimaCerchio;
    Elemento& tratto = n[Nome("R3", i)];
    Posa(tratto, vx, yTratto, vx + verso * r / 2, yTratto);
    Elemento& l = n[Nome("LblQuota3", i)];
    l.Left = lettera;
    l.Top = tratto.Y1 - l.Height;
  };
  // The R1 and R2 letters start 100 right of their circle's left side; the R3 and R4 letters start
  // 350 left of its right side, as in the trapezoids.
  angolo(1, V3x, sV > 0 ? T0 : T0 + HT - r, V3y + sV * r / 2, -sH, V3x - r / 2 + 100);
  angolo(2, V1x, sV > 0 ? T0 + HT - r : T0, V1y - sV * r / 2, -sH, V1x - r / 2 + 100);
  angolo(3, V2x, cima3, cima3 + r / 2, sH, V2x + r / 2 - 350);
  angolo(4, V4x, cima4, cima4 + r / 2, sH, V4x + r / 2 - 350);

  Elemento& primo = n["LQH3(0)"];
  // t, the ticks' length, comes from the first row tick (150 as created). Row ticks mark the near
  // side, both insets and the far side on yR, plus the far corner on yR2. Column ticks mark, on
  // the far side, both rectangle corners and the rows of V4 and V2.
  const float t = std::fabs(primo.Y2 - primo.Y1);
  auto riga = [&](int i, float x, float y) { Posa(n[Nome("LQH3", i)], x, y - t / 2, x, y + t / 2); };
  auto colonna = [&](int i, float x, float y) { Posa(n[Nome("LQV3", i)], x - t / 2, y, x + t / 2, y); };
  riga(0, xN, yR);
  riga(1, xN + sH * D1, yR);
  riga(2, xF - sH * D2, yR);
  riga(3, xF, yR);
  riga(4, xF, yR2);
  colonna(0, xF, yR);
  colonna(1, xF, V4y);
  colonna(2, xF, V2y);
  colonna(3, xF, yR2);

  Elemento& lb = n["LblQuota3(6)"];
  lb.Left = (V3x + V4x) / 2;
  lb.Top = sV > 0 ? 750 - r : T0 + HT + 50;
  Elemento& lLb = n["LblQuota3(5)"];
  lLb.Left = (V1x + V2x) / 2;
  lLb.Top = sV > 0 ? T0 + HT + 50 : 750 - r;
  Elemento& l1 = n["LblQuota3(7)"];
  l1.Left = xN - sH * l1.Width / 2;
  Elemento& l2 = n["LblQuota3(8)"];
  l2.Left = xF + sH * l2.Width / 2;
  // Upright this is T0 - t - 50, above the row ticks; flipped it is T0 + HT + 50, below them.
  const float cimaRiga = yR - t / 2 - sV * (t / 2 + 50);
  auto quotaRiga = [&](int lettera, int a, int b) {
    Elemento& l = n[Nome("LblQuota3", lettera)];
    const float xa = n[Nome("LQH3", a)].X1, xb = n[Nome("LQH3", b)].X1;
    l.Left = std::min(xa, xb);
    l.Width = std::fabs(xb - xa);
    l.Top = cimaRiga;
  };
  quotaRiga(9, 0, 1);
  quotaRiga(10, 2, 3);
  // d3 sits beside the far side, centred between the inset-edge corner and V4's row; d4 is centred
  // between V2's row and the opposite corner.
  auto quotaColonna = [&](int lettera, int a, int b) {
    Elemento& l = n[Nome("LblQuota3", lettera)];
    l.Left = xF + sH * (t / 2 + 50);
    l.Top = (n[Nome("LQV3", a)].Y1 + n[Nome("LQV3", b)].Y1) / 2 - l.Height / 2;
  };
  quotaColonna(11, 0, 1);
  quotaColonna(12, 2, 3);

  s = std::move(n);
  sc = Scostamenti{};
  // A left-right mirror swaps d1 and d2 between X indices 0 and 3; a flip swaps d3 and d4 between
  // Y indices 2 and 3.
  sc.X[0] = specchioH ? d2 : d1;
  sc.X[3] = specchioH ? d1 : d2;
  sc.Y[2] = specchioV ? d3 : d4;
  sc.Y[3] = specchioV ? d4 : d3;
  return true;
}

// Rounded rectangle: only its width follows B / H, while the left side and the height stay fixed.
// So only the right-hand circles, strokes and letters and the dimension line move. It fills no
// offsets. Example: with Forma4 2415 high, B 30 and H 15, W is 4830.
bool AnteprimaRaccordata(float B, float H, Schema& s) {
  if (B == 0 || H == 0) return false;
  Schema n = s;
  Elemento& forma = n["Forma4"];
  const float X0 = forma.Left;
  const float W = forma.Height / (H / B);
  forma.Width = W;
  // The right-hand corner circles, markers and letters follow the right edge.
  const float w = n["Shape4(4)"].Width;
  // Both right circles take circle 4's width and circle 3's height.
  const float h = n["Shape4(3)"].Height;
  for (int i : {4, 3}) {
    Elemento& c = n[Nome("Shape4", i)];
    c.Left = X0 + W - w;
    c.Height = h;
    c.Width = w;
  }
  Elemento& quota = n["LineaQuota4"];
  quota.X1 = X0;
  quota.X2 = quota.X1 + W;
  n["LblQuota4(0)"].Left = X0 + W / 2;
  for (int i : {4, 3}) {
    Elemento& r = n[Nome("R4", i)];
    // Each right stroke runs from its circle's centre x to the right edge.
    r.X1 = X0 + W - w / 2;
    r.X2 = X0 + W;
    n[Nome("LblQuota4", i)].Left = X0 + W - 350;
  }
  s = std::move(n);
  return true;
}

// Oval: as with the rounded rectangle, its width is Height * B / H from a fixed left, and the
// dimension line and the letter D follow it.
bool AnteprimaOvale(float B, float H, Schema& s) {
  if (B == 0 || H == 0) return false;
  Schema n = s;
  Elemento& forma = n["Forma5"];
  const float X0 = forma.Left;
  const float W = forma.Height / (H / B);
  forma.Width = W;
  Elemento& quota = n["LineaQuota5"];
  quota.X1 = X0;
  quota.X2 = quota.X1 + W;
  n["LblQuota5"].Left = X0 + W / 2;
  s = std::move(n);
  return true;
}

// Builds the default schematic of template forma, numbered 1..6 as AggiornaAnteprima numbers them;
// any other number gives an empty schema. The trapezoids and the rounded and oval shapes come in
// fixed coordinates. The chamfered and quadrilateral shapes create their elements at zero, then
// run their own layout on default sizes and discard its offsets.
Schema SchemaIniziale(int16_t forma, const MisuraLettera& misura) {
  Schema s;
  switch (forma) {
  case 1:
    return SchemaTrapezio(
        '0',
        {{{{{2550, 2880, 5190, 2880}}, {{2550, 480, 4380, 480}}, {{2310, 750, 2310, 2640}}, {{4650, 720, 5460, 2640}}}},
         {{{{2310, 480}}, {{2310, 2400}}, {{4980, 2400}}, {{4170, 480}}}},
         {{490, 495, 495, 490}},
         {{{{2340, 2550}}, {{2340, 2520}}, {{5190, 5430}}, {{4410, 4620}}}},
         {{2430, 2460, 5070, 4320, 3660, 3465, 2040, 5220}},
         1650},
        misura);
  case 2:
    return SchemaTrapezio(
        '1',
        {{{{{2550, 2880, 5190, 2880}}, {{2820, 480, 4770, 480}}, {{2550, 720, 2310, 2640}}, {{5070, 720, 5460, 2610}}}},
         {{{{2550, 480}}, {{2310, 2400}}, {{4980, 2400}}, {{4590, 480}}}},
         {{495, 495, 495, 495}},
         {{{{2580, 2790}}, {{2340, 2520}}, {{5190, 5430}}, {{4830, 5040}}}},
         {{2670, 2460, 5070, 4740, 3660, 3450, 2160, 5340}},
         1620},
        misura);
  case 3: {
    Riquadro(s, "Traccia_Rettangolare2", TipoElemento::Tratteggio, 2310, 480, 3260, 2445);
    for (int i = 0; i < 4; ++i) Linea(s, Nome("Forma2", i), true, 0, 0, 0, 0);
    // The layout moves only circles 3 and 4 vertically, so circles 1 and 2 keep these tops.
    const std::array<float, 4> cime = {480, 2430, 2430, 502.5f};
    for (int i = 1; i <= 4; ++i) {
      Cerchio(s, Nome("Shape2", i), 0, cime[size_t(i - 1)], 495);
      Linea(s, Nome("R2", i), false, 0, 0, 0, 0);
    }
    const std::array<const char*, 10> testi = {"R1", "R2", "R3", "R4", "B", "b", "L1", "L2", "d1", "d2"};
    // L1 and L2 get only a Left from the layout, so they keep the top 1440 set here.
    for (int i = 1; i <= 10; ++i) Lettera(s, Nome("LblQuota2", i), testi[size_t(i - 1)], 0, 1440, misura);
    // Ticks are 150 long (420 to 570) and 1 thick; the layout reads that length back as t.
    for (int i = 0; i < 4; ++i) Linea(s, Nome("LQH2", i), false, 0, 420, 0, 570, 1);
    // The form's own drawing: the default insets on a 20 x 15 port.
    Scostamenti sc;
    AnteprimaSmussata(20, 15, 3, 4, false, false, s, sc);
    return s;
  }
  case 4: {
    Riquadro(s, "Traccia_Rettangolare3", TipoElemento::Tratteggio, 2310, 480, 4890, 2445);
    for (int i = 0; i < 4; ++i) Linea(s, Nome("Forma3", i), true, 0, 0, 0, 0);
    for (int i = 1; i <= 4; ++i) {
      Cerchio(s, Nome("Shape3", i), 0, 0, 495);
      Linea(s, Nome("R3", i), false, 0, 0, 0, 0);
    }
    const std::array<const char*, 12> testi = {"R1", "R2", "R3", "R4", "Lb", "b", "L1", "L2", "d1", "d2", "d3", "d4"};
    for (int i = 1; i <= 12; ++i) Lettera(s, Nome("LblQuota3", i), testi[size_t(i - 1)], 0, 1440, misura);
    for (int i = 0; i <= 4; ++i) Linea(s, Nome("LQH3", i), false, 0, 420, 0, 570, 1);
    // LQV3 ticks are horizontal and also 150 long, but the layout takes t for them from LQH3(0).
    for (int i = 0; i <= 3; ++i) Linea(s, Nome("LQV3", i), false, 0, 0, 150, 0, 1);
    Scostamenti sc;
    AnteprimaQuadrilatero(40, 20, 3, 4, 3, 4, false, false, s, sc);
    return s;
  }
  case 5: {
    // Corner circles 1 and 2 sit on the left edge and never move; the layout moves circles 3 and 4
    // to the right edge.
    Riquadro(s, "Forma4", TipoElemento::Raccordato, 2310, 480, 3135, 2415);
    const std::array<std::array<float, 2>, 4> cerchi = {{{{2310, 510}}, {{2310, 2370}}, {{4950, 2370}}, {{4950, 510}}}};
    const std::array<std::array<float, 3>, 4> raggi = {
        {{{2340, 2550, 780}}, {{2340, 2520, 2610}}, {{5190, 5430, 2610}}, {{5190, 5400, 750}}}};
    const std::array<std::array<float, 2>, 4> lettere = {
        {{{2430, 570}}, {{2460, 2400}}, {{5010, 2400}}, {{5040, 540}}}};
    for (int i = 1; i <= 4; ++i) {
      const size_t k = size_t(i - 1);
      Cerchio(s, Nome("Shape4", i), cerchi[k][0], cerchi[k][1], 495);
      Linea(s, Nome("R4", i), false, raggi[k][0], raggi[k][2], raggi[k][1], raggi[k][2]);
      Lettera(s, Nome("LblQuota4", i), "R" + std::to_string(i), lettere[k][0], lettere[k][1], misura);
    }
    Linea(s, "LineaQuota4", false, 2310, 1620, 5400, 1620);
    Lettera(s, "LblQuota4(0)", "B", 3840, 1710, misura);
    return s;
  }
  case 6:
    Riquadro(s, "Forma5", TipoElemento::Ovale, 2160, 480, 2355, 2475);
    Linea(s, "LineaQuota5", false, 2160, 1710, 4530, 1710);
    Lettera(s, "LblQuota5", "D", 3285, 1770, misura);
    return s;
  default:
    return s;
  }
}

// The box around every element: lines by their endpoints, the others by Left..Left+Width and
// Top..Top+Height, letters included at their measured size. An empty schema yields the inverted
// starting box.
Zona Estensione(const Schema& s) {
  constexpr float M = std::numeric_limits<float>::max();
  Zona r{M, M, -M, -M};
  for (const Elemento& e : s.Elementi) {
    const bool linea = e.Tipo == TipoElemento::Linea;
    const float x1 = linea ? e.X1 : e.Left, x2 = linea ? e.X2 : e.Left + e.Width;
    const float y1 = linea ? e.Y1 : e.Top, y2 = linea ? e.Y2 : e.Top + e.Height;
    r = {std::min({r.sinistra, x1, x2}), std::min({r.cima, y1, y2}), std::max({r.destra, x1, x2}),
         std::max({r.fondo, y1, y2})};
  }
  return r;
}

namespace {

// Picks the boxes each template reads: 0 and 1 as the base and height, 2 as the right trapezoid's
// top, 3 as the isosceles trapezoid's top, 4 and 5 as the chamfer insets, and 6..9 as the
// quadrilateral's insets. Only the chosen template's schema changes, and the rounded and oval
// shapes leave sc alone.
bool Ridisegna(int16_t forma, const Caselle& v, bool specchioH, bool specchioV, std::array<Schema, 6>& schemi,
               Scostamenti& sc) {
  switch (forma) {
  case 1:
    return AnteprimaTrapezioRettangolo(v[0], v[1], v[2], specchioH, schemi[0], sc, specchioV);
  case 2:
    return AnteprimaTrapezioIsoscele(v[0], v[1], v[3], schemi[1], sc, specchioV);
  case 3:
    return AnteprimaSmussata(v[0], v[1], v[4], v[5], specchioH, specchioV, schemi[2], sc);
  case 4:
    return AnteprimaQuadrilatero(v[0], v[1], v[6], v[7], v[8], v[9], specchioH, specchioV, schemi[3], sc);
  case 5:
    return AnteprimaRaccordata(v[0], v[1], schemi[4]);
  case 6:
    return AnteprimaOvale(v[0], v[1], schemi[5]);
  default:
    return false;
  }
}

} // namespace

// v is taken by value, so the substitutions and height changes below never reach the caller's
// boxes. Returns false for a template outside 1..6, or when the first layout refuses a zero size;
// in that case the schema stays as it was.
bool AggiornaAnteprima(int16_t forma, Caselle v, bool specchioH, bool specchioV, std::array<Schema, 6>& schemi,
                       Scostamenti& sc) {
  // An inset that reads 0 is drawn a hair's breadth wide; negative ones stay.
  for (size_t i = 4; i <= 9; ++i)
    if (v[i] == 0) v[i] = 0.0001f;
  if (forma < 1 || forma > 6) return false;
  Schema& schema = schemi[size_t(forma - 1)];
  // Each scaled retry restarts from this copy, so every retry lays out from the same starting
  // state as the first.
  const Schema prima = schema;
  if (!Ridisegna(forma, v, specchioH, specchioV, schemi, sc)) return false;
  // The widths (and a quadrilateral's vertical insets) drawn shrink as the height drawn
  // grows, about the template's fixed side or its centre: a few steps bring the drawing
  // into the room.
  auto scala = [](float da, float a, float limite) { return (a - da) / std::max(limite - da, 1.0f); };
  for (int passo = 0; passo < 40; ++passo) {
    const Zona e = Estensione(schema);
    float f = 1;
    if (e.destra > Spazio.destra) f = std::max(f, scala(e.sinistra, e.destra, Spazio.destra));
    if (e.sinistra < Spazio.sinistra) f = std::max(f, scala(-e.destra, -e.sinistra, -Spazio.sinistra));
    if (e.fondo > Spazio.fondo) f = std::max(f, scala(e.cima, e.fondo, Spazio.fondo));
    if (e.cima < Spazio.cima) f = std::max(f, scala(-e.fondo, -e.cima, -Spazio.cima));
    // The offsets depend on the insets and the base and top, not on H, so the retries leave them
    // as the first layout gave them.
    if (f == 1) break;
    v[1] *= f * 1.02f;
    schema = prima;
    Ridisegna(forma, v, specchioH, specchioV, schemi, sc);
  }
  return true;
}

// Paints the elements in list order: outline elements in coloreContorno, all others in colour 0.
void DisegnaSchema(Platform::Surface& s, const Schema& schema, int32_t coloreContorno) {
  constexpr double pi = std::numbers::pi;
  for (const Elemento& e : schema.Elementi) {
    const int32_t colore = e.Contorno ? coloreContorno : 0;
    // Width and solid style are reset for every element because a dashed box leaves them at 1 and
    // dashed.
    s.SetDrawWidth(e.Spessore);
    s.SetDrawStyle(Platform::vbSolid);
    switch (e.Tipo) {
    case TipoElemento::Linea:
      s.Line(e.X1, e.Y1, e.X2, e.Y2, colore);
      break;
    case TipoElemento::Cerchio:
    case TipoElemento::Ovale: {
      // Empty or inverted circles are skipped. The radius is the larger half-size and Height /
      // Width is the aspect, so a 495-by-495 circle has radius 247.5 and aspect 1.
      if (e.Width <= 0 || e.Height <= 0) break;
      const double raggio = std::max(e.Width, e.Height) / 2.0;
      s.Circle(e.Left + e.Width / 2.0, e.Top + e.Height / 2.0, raggio, colore, double(e.Height) / e.Width);
      break;
    }
    case TipoElemento::Tratteggio:
      s.SetDrawWidth(1);
      s.SetDrawStyle(Platform::vbDash);
      s.Line(e.Left, e.Top, e.Left + e.Width, e.Top + e.Height, colore, Platform::LineBox::Box);
      break;
    case TipoElemento::Raccordato: {
      // Corners rounded by the corner circles' radius, within half the shorter side.
      const double r = std::min({247.5, e.Width / 2.0, e.Height / 2.0});
      const double l = e.Left, t = e.Top, rr = e.Left + e.Width, b = e.Top + e.Height;
      s.Line(l + r, t, rr - r, t, colore);
      s.Line(l + r, b, rr - r, b, colore);
      s.Line(l, t + r, l, b - r, colore);
      s.Line(rr, t + r, rr, b - r, colore);
      // Each corner gets one quarter arc; with r at 0 only the four lines are drawn.
      if (r > 0) {
        s.Arc(l + r, t + r, r, colore, pi / 2, pi);
        s.Arc(l + r, b - r, r, colore, pi, 3 * pi / 2);
        s.Arc(rr - r, b - r, r, colore, 3 * pi / 2, 2 * pi);
        s.Arc(rr - r, t + r, r, colore, 0, pi / 2);
      }
      break;
    }
    case TipoElemento::Lettera:
      s.ForeColor = 0;
      // The text is centred in the letter's box using the surface's own text width, which may
      // differ from the width the schema measured.
      s.CurrentX = e.Left + (e.Width - s.TextWidth(e.Testo)) / 2;
      s.CurrentY = e.Top;
      s.Print(e.Testo);
      break;
    }
  }
}

} // namespace AnteprimaForma
