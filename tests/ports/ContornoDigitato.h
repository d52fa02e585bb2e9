#pragma once
// What a template port opens, worked out in the test from the numbers typed into the shape
// dialog alone: its corners where those numbers put them, each rounded by a quarter circle
// of its radius (the sides join the quarters' ends), reflected by its mirrors, cut by the
// piston crown, less its bridge's strip. And the road those numbers take into a port record:
// the dialog's preview works out the corner offsets from the boxes and OK stores them.
#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/SurfaceImage.h"
#include "portlayout/SviluppoDisegno.h"
#include "ports/LuciTabelle.h"
#include "portshape/AnteprimaForma.h"
#include "portshape/ProgettoLuce.h"
#include "project/DatiLuce.h"
#include "project/Prove.h"

namespace ContornoDigitato {

using Punto = std::pair<double, double>;
using Poligono = std::vector<Punto>; // (x, y), y down

inline double Area(const Poligono& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    a += u.first * v.second - v.first * u.second;
  }
  return a / 2;
}

// The part of p where a x + b y <= c (one pass of the Sutherland-Hodgman clip).
inline Poligono Taglia(const Poligono& p, double a, double b, double c) {
  Poligono q;
  auto dentro = [&](const Punto& u) { return a * u.first + b * u.second <= c; };
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    if (dentro(u)) q.push_back(u);
    if (dentro(u) != dentro(v)) {
      const double fu = a * u.first + b * u.second - c, fv = a * v.first + b * v.second - c;
      const double t = fu / (fu - fv);
      q.push_back({u.first + t * (v.first - u.first), u.second + t * (v.second - u.second)});
    }
  }
  return q;
}

// The part of p inside the convex polygon k.
inline Poligono TagliaConvesso(Poligono p, const Poligono& k) {
  const double verso = Area(k) > 0 ? 1 : -1;
  for (size_t i = 0; i < k.size() && !p.empty(); ++i) {
    const auto& u = k[i];
    const auto& v = k[(i + 1) % k.size()];
    const double a = verso * (v.second - u.second), b = -verso * (v.first - u.first);
    p = Taglia(p, a, b, a * u.first + b * u.second);
  }
  return p;
}

// A quarter circle about (cx, cy) from angle da to a (degrees counter-clockwise, y down).
inline void Quarto(Poligono& p, double cx, double cy, double r, double da, double a, int passi = 360) {
  for (int i = 0; i <= passi; ++i) {
    const double f = (da + (a - da) * i / passi) * M_PI / 180;
    p.push_back({cx + r * std::cos(f), cy - r * std::sin(f)});
  }
}

// A template in millimetres as typed: its width (B, LB or D), its own numbers (b; d1, d2;
// d1 to d4) and its radii R1 to R4 (top-left, bottom-left, bottom-right, top-right of the
// unmirrored drawing), and the mirrors.
struct Misure {
  int16_t forma = 0;
  double B = 0;
  std::array<double, 4> q{};
  std::array<double, 4> R{};
  bool h = false, v = false;
};

// Its outline as a polygon, the whole port from x -B/2 to B/2, its top at 0 and its window H
// high, y down; reflected about x = 0 (left-right) and y = H / 2 (top-bottom).
inline Poligono Modello(const Misure& m, double H) {
  Poligono p;
  if (m.forma == FormaOvale) {
    const double a = (m.B > 0 ? m.B : H) / 2;
    for (int i = 0; i < 1000; ++i) p.push_back({a * std::cos(2 * M_PI * i / 1000), H / 2 + H / 2 * std::sin(2 * M_PI * i / 1000)});
    return p;
  }
  const double L = -m.B / 2, Rt = m.B / 2;
  Punto p1{L, 0}, p2{L, H}, p3{Rt, H}, p4{Rt, 0};
  switch (m.forma) {
  case FormaTrapezioRettangolo:
    p4.first = L + m.q[0];
    break;
  case FormaTrapezioIsoscele:
    p1.first = -m.q[0] / 2, p4.first = m.q[0] / 2;
    break;
  case FormaSmussata:
    p1.first = L + m.q[0], p4.first = Rt - m.q[1];
    break;
  case FormaQuadrilatero:
    p1.first = L + m.q[0];
    p4 = {Rt - m.q[1], m.q[2]};
    p3.second = H - m.q[3];
    break;
  default:
    break;
  }
  const auto& r = m.R;
  Quarto(p, p4.first - r[3], p4.second + r[3], r[3], 90, 0);
  Quarto(p, p3.first - r[2], p3.second - r[2], r[2], 0, -90);
  Quarto(p, p2.first + r[1], p2.second - r[1], r[1], -90, -180);
  Quarto(p, p1.first + r[0], p1.second + r[0], r[0], 180, 90);
  for (Punto& u : p) {
    if (m.h) u.first = -u.first;
    if (m.v) u.second = H - u.second;
  }
  return p;
}

// The bridge's strip t wide about x 0 from 0 to H, its ends flared by quarter circles of
// radius rt at the top and rb at the bottom.
inline Poligono Striscia(double t, double H, double rt, double rb) {
  Poligono p;
  Quarto(p, -t / 2 - rt, rt, rt, 90, 0);
  Quarto(p, -t / 2 - rb, H - rb, rb, 0, -90);
  Quarto(p, t / 2 + rb, H - rb, rb, 270, 180);
  Quarto(p, t / 2 + rt, rt, rt, 180, 90);
  return p;
}

// What the port opens above depth d (lato 0 or 1: left or right of x 0 only): its outline's
// area there less its strip's.
struct Riferimento {
  Poligono modello, coperta; // the outline, and the part of it the strip covers
  double Aperta(double d, int lato = -1) const {
    auto parte = [&](Poligono p) {
      p = Taglia(p, 0, 1, d);
      if (lato == 0) p = Taglia(p, 1, 0, 0);
      if (lato == 1) p = Taglia(p, -1, 0, 0);
      return std::abs(Area(p));
    };
    return parte(modello) - parte(coperta);
  }
};

// Bridge t wide (0: none); the rounded rectangle's strip ends are rounded by its R4 at the
// top and its R3 at the bottom, the halves' inner corners.
inline Riferimento RiferimentoDi(const Misure& m, double H, double t) {
  Riferimento rif{Modello(m, H), {}};
  if (t <= 0) return rif;
  const bool raccordata = m.forma == FormaRaccordata;
  const Poligono striscia = Striscia(t, H, raccordata ? m.R[3] : 0, raccordata ? m.R[2] : 0);
  // The clip takes a convex window: the plain strip, or the rounded rectangle under a strip
  // flared to round the halves' inner corners.
  rif.coperta = raccordata ? TagliaConvesso(striscia, rif.modello) : TagliaConvesso(rif.modello, striscia);
  return rif;
}

// A length as a user types it into a box of the length unit: millimetres as they are,
// inches to the thousandth.
inline std::string Testo(double mm) {
  char t[32];
  if (Generale::SceltaUnita[Generale::UnitaLunghezza] == 0) std::snprintf(t, sizeof t, "%g", mm);
  else std::snprintf(t, sizeof t, "%.3f", mm / 25.4);
  return t;
}
// The millimetres that text stands for.
inline double Mm(const std::string& testo) {
  const double v = std::stod(testo);
  return Generale::SceltaUnita[Generale::UnitaLunghezza] == 0 ? v : v * 25.4;
}

// The numbers a user types for m in the current length unit, and the millimetres they stand for.
inline Misure Digitate(const Misure& m) {
  Misure d = m;
  d.B = Mm(Testo(m.B));
  for (double& x : d.q) x = Mm(Testo(x));
  for (double& x : d.R) x = Mm(Testo(x));
  return d;
}

// The shape dialog's road for m typed in the current length unit into port record l, its
// height kept: the boxes as typed, the preview working out the corner offsets (its pictures
// left in `schemi`), OK storing. A trapezoid takes its top-bottom mirror as a file gives it:
// it has no box for one.
inline void Memorizza(DatiLuce& l, const Misure& m, std::array<AnteprimaForma::Schema, 6>& schemi) {
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  const bool casellaV = m.forma == FormaSmussata || m.forma == FormaQuadrilatero;
  ProgettoLuce::Maschera k;
  k.FormaScelta = m.forma;
  k.SpecchioOrizzontale = m.h ? -1 : 0;
  k.SpecchioVerticale = m.v && casellaV ? -1 : 0;
  k.Dati[0] = Generale::Lettura(Testo(m.B));
  // The height the record holds (a port not computed yet holds none: its offsets do not
  // follow the height, any will do).
  const float H = l.AltezzaEffettiva > 0 ? l.AltezzaEffettiva : 20;
  k.Dati[1] = Generale::Lettura(Generale::TestoEsatto(H * f), H);
  const std::array<int, 7> prima = {0, 2, 3, 4, 6, 0, 0}; // the template's first own box
  const int n = m.forma == FormaTrapezioRettangolo || m.forma == FormaTrapezioIsoscele ? 1
                : m.forma == FormaSmussata                                           ? 2
                : m.forma == FormaQuadrilatero                                        ? 4
                                                                                      : 0;
  for (int i = 0; i < n; ++i) k.Dati[size_t(prima[size_t(m.forma)] + i)] = Generale::Lettura(Testo(m.q[size_t(i)]));
  if (m.forma >= FormaTrapezioRettangolo && m.forma <= FormaRaccordata)
    for (int i = 0; i < 4; ++i) k.Raccordi[size_t(m.forma - 1)][size_t(i)] = Generale::Lettura(Testo(m.R[size_t(i)]));
  for (int i = 0; i < 6; ++i)
    schemi[size_t(i)] = AnteprimaForma::SchemaIniziale(int16_t(i + 1), AnteprimaForma::MisuraFissa(90, 195));
  AnteprimaForma::AggiornaAnteprima(m.forma, ProgettoLuce::Lunghezze(k, f), m.h, m.v, schemi, k.Scostamenti);
  l.Lato = "C";
  ProgettoLuce::MemorizzaForma(l, m.forma, k, f);
  l.Lato.clear();
  if (m.v && !casellaV) l.SpecchioVerticale = -1;
}

// The preview's outline lines of template m (the right trapezoid, the chamfer or the
// quadrilateral) on its picture s, as points in the port's millimetres (x from -B/2 to B/2, y
// from its top down), 11 along the middle half of each line, clear of the corner markers the
// lines stop short of. The right trapezoid's picture scales the widths by 2400 twips to the
// height H and lies between its top edge (505) and its bottom edge (2880); the chamfer's and
// the quadrilateral's fill their dashed rectangle.
inline std::vector<Punto> PuntiAnteprima(const AnteprimaForma::Schema& s, const Misure& m, double H) {
  const char suffisso = m.forma == FormaTrapezioRettangolo ? '0' : m.forma == FormaSmussata ? '2' : '3';
  std::function<Punto(double, double)> mm;
  if (m.forma == FormaTrapezioRettangolo) {
    const double k = 2400 / H;
    mm = [k, &m, H](double X, double Y) {
      return Punto{m.h ? m.B / 2 - (7860 - X) / k : -m.B / 2 + (X - 2310) / k, (Y - 505) / (2880 - 505) * H};
    };
  } else {
    const AnteprimaForma::Elemento& r = s[std::string("Traccia_Rettangolare") + suffisso];
    mm = [&r, &m, H](double X, double Y) {
      return Punto{-m.B / 2 + (X - r.Left) / r.Width * m.B, (Y - r.Top) / r.Height * H};
    };
  }
  std::vector<Punto> punti;
  for (int i = 0; i < 4; ++i) {
    const AnteprimaForma::Elemento& e = s[std::string("Forma") + suffisso + "(" + std::to_string(i) + ")"];
    for (int j = 0; j <= 10; ++j) {
      const double t = 0.25 + 0.05 * j;
      punti.push_back(mm(e.X1 + t * (e.X2 - e.X1), e.Y1 + t * (e.Y2 - e.Y1)));
    }
  }
  return punti;
}

// How far (mm) the preview's lines may lie from the outline: the schematic draws the right
// trapezoid's slanted side half a corner marker inside its corners.
inline double TolleranzaAnteprima(const Misure& m) { return m.forma == FormaTrapezioRettangolo ? 2.5 : 1.2; }

// At every step to BDC the run's law of the main exhaust of test 1 is `aperta`, the area a
// reference opens above the crown (depth d below the port's top), within 0.5 % of the port
// fully open (its window H high); the first three steps off are named.
inline void LeggeDelloScarico(const std::function<double(double)>& aperta, double H) {
  const double piena = aperta(H);
  int fuori = 0;
  for (int s = 0; s <= LUCI::UltimoPasso && fuori < 3; ++s) {
    const double d = std::clamp<double>(LUCI::AltezzaAperta(size_t(s), 1), 0, H);
    const double legge = Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 1, 1)];
    const double atteso = d > 0 ? aperta(d) : 0;
    if (std::abs(legge - atteso) > 0.005 * piena) {
      ++fuori;
      ADD_FAILURE() << "step " << s << " (" << s / 4.0 << " deg), crown " << d << " mm below the top: law "
                    << legge << " mm2, reference " << atteso << " mm2 (fully open " << piena << ")";
    }
  }
}

// The developed view of test 1 drawn at k pixels a millimetre on a white picture, its
// frame's left edge 20 mm in, its BDC line 70 mm down, the distances between ports 10 mm.
struct VistaDisegnata {
  Sviluppo::Dati dati;
  Sviluppo::Vista vista;
  float P = 0; // half the developed bore
  Platform::ImageSurface img;
  explicit VistaDisegnata(float k)
      : dati(Preparati()), P(float(M_PI) * dati.alesaggio / 2), img(int((2 * P + 40) * k), int(140 * k)) {
    vista.ScalaX = vista.ScalaY = k;
    vista.CentroX = P + 20;
    vista.CentroY = 70;
    img.BackColor = 0xFFFFFF;
    img.Cls();
    Sviluppo::DisegnaLuci(img, vista, dati);
  }
  // Where port `luce` is drawn.
  Sviluppo::Posto Posto(int luce) const {
    for (const Sviluppo::Posto& p : Sviluppo::Disposizione(vista, dati))
      if (p.luce == luce) return p;
    ADD_FAILURE() << "port " << luce << " is not drawn";
    return {};
  }

private:
  static Sviluppo::Dati Preparati() {
    Sviluppo::Dati d = Sviluppo::DatiCorrenti();
    d.distanze.fill(10);
    return d;
  }
};

// The length unit for the life of one, millimetres (0) or inches (1); millimetres again after.
class Unita {
public:
  explicit Unita(int u) { Imposta(u); }
  ~Unita() { Imposta(0); }
  Unita(const Unita&) = delete;
  Unita& operator=(const Unita&) = delete;

private:
  static void Imposta(int u) {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = int16_t(u);
    Generale::CostruisciTabellaUnita();
  }
};

} // namespace ContornoDigitato
