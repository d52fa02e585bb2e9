#include "ports/SagomaLuce.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Disegno {

double Striscia::Semilarghezza(double y) const {
  double oltre = 0;
  const double h = y - alto, u = basso - y;
  // Beside a rounded end the strip widens along the quarter circle that rounds the halves'
  // inner corners there; a window lower than both radii takes the wider of the two.
  if (raggioAlto > 0 && h < raggioAlto)
    oltre = std::max(oltre, raggioAlto - std::sqrt(std::max(0.0, h * (2 * raggioAlto - h))));
  if (raggioBasso > 0 && u < raggioBasso)
    oltre = std::max(oltre, raggioBasso - std::sqrt(std::max(0.0, u * (2 * raggioBasso - u))));
  return larghezza / 2 + oltre;
}

std::vector<Spanna> SagomaLuce::Spanne(double y) const {
  std::vector<Spanna> tutte;
  if (ellisse) {
    if (ea > 0 && eb > 0 && y > ey - eb && y <= ey + eb) {
      const double v = (y - ey) / eb;
      const double dx = ea * std::sqrt(std::max(0.0, 1 - v * v));
      tutte.push_back({ex - dx, ex + dx});
    }
  } else {
    const std::vector<double> xs = AttraversamentiContorno(tratti, y);
    for (size_t k = 0; k + 1 < xs.size(); k += 2) tutte.push_back({xs[k], xs[k + 1]});
  }
  if (!traversino) return tutte;
  // What lies under the strip is taken away: a span across it leaves a piece each side.
  const double c = striscia.centro, s = striscia.Semilarghezza(y);
  std::vector<Spanna> aperte;
  for (const Spanna& p : tutte) {
    if (p.first < c - s) aperte.push_back({p.first, std::min(p.second, c - s)});
    if (p.second > c + s) aperte.push_back({std::max(p.first, c + s), p.second});
  }
  return aperte;
}

double SagomaLuce::Larghezza(double y) const {
  double l = 0;
  for (const Spanna& p : Spanne(y)) l += p.second - p.first;
  return l;
}

namespace {

// Both ends of every stroke (a corner arc's where its neighbours meet it), y down.
std::vector<std::pair<double, double>> Estremi(const Contorno& c) {
  std::vector<std::pair<double, double>> p;
  for (const Tratto& t : c) {
    if (!t.arco) {
      p.push_back({t.x1, t.y1});
      p.push_back({t.x2, t.y2});
      continue;
    }
    const double r = std::abs(static_cast<double>(t.r));
    for (float angolo : {t.da, t.a}) {
      const int q = static_cast<int>(std::lround(angolo / 90.0)) & 3;
      p.push_back({t.cx + (q == 0 ? r : q == 2 ? -r : 0.0), t.cy + (q == 1 ? -r : q == 3 ? r : 0.0)});
    }
  }
  return p;
}

// The strokes reflected about x = 0 (left-right) and about y = yMezzo (top-bottom). A corner
// arc keeps the image of its centre and turns its quarter: left-right takes an angle a to
// 180 - a, top-bottom to 360 - a; a single reflection reverses the arc's sense, so its ends
// change places.
Contorno Riflesso(const Contorno& c, bool orizzontale, bool verticale, float yMezzo) {
  Contorno r = c;
  auto angolo = [&](float a) {
    if (orizzontale) a = 180 - a;
    if (verticale) a = 360 - a;
    return a;
  };
  for (Tratto& t : r) {
    if (orizzontale) t.x1 = -t.x1, t.x2 = -t.x2, t.cx = -t.cx;
    if (verticale) t.y1 = 2 * yMezzo - t.y1, t.y2 = 2 * yMezzo - t.y2, t.cy = 2 * yMezzo - t.cy;
    if (!t.arco) continue;
    const float da = angolo(t.da), a = angolo(t.a);
    t.da = orizzontale != verticale ? a : da;
    t.a = orizzontale != verticale ? da : a;
    while (t.da >= 360) t.da -= 360, t.a -= 360;
    while (t.da < 0) t.da += 360, t.a += 360;
  }
  return r;
}

// A template's insets (ScostamentiX and Y, corners 1 to 4) and radii R1..R4 (at 0..3) as the
// shape dialog took them, before its mirrors. Under a left-right mirror the record holds the
// radii end for end and the quadrilateral's two top insets exchanged; under a top-bottom one
// the quadrilateral's two drops exchanged and the chamfer's insets at its lower corners,
// signed by the two mirrors (s d1 bottom-left and -s d2 bottom-right, s = 1 with both
// mirrors and -1 with the top-bottom one alone).
struct Digitata {
  std::array<float, 5> X, Y;
  std::array<float, 4> R;
};
Digitata ComeDigitata(const DatiLuce& r, Specchi m) {
  Digitata d{r.ScostamentiX, r.ScostamentiY, {r.Raggi(1), r.Raggi(2), r.Raggi(3), r.Raggi(4)}};
  if (m.orizzontale) std::reverse(d.R.begin(), d.R.end());
  if (r.Forma == FormaQuadrilatero) {
    if (m.orizzontale) std::swap(d.X[1], d.X[4]);
    if (m.verticale) std::swap(d.Y[3], d.Y[4]);
  } else if (r.Forma == FormaSmussata && m.verticale) {
    const float s = m.orizzontale ? 1.0f : -1.0f;
    const auto& x = r.ScostamentiX;
    d.X = {x[0], s * x[2], s * x[1], -s * x[4], -s * x[3]};
  }
  return d;
}

} // namespace

namespace {

// Gauss-Kronrod 7-15: the nodes of the 15-point rule on [-1, 1] (the even ones are the
// 7-point Gauss rule's), its weights, and the 7-point rule's.
constexpr double NodiK[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                             0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                             0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                             0.207784955007898467600689403773245, 0.0};
constexpr double PesiK[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                             0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                             0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                             0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double PesiG[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                             0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// The integral of f over [a, b], halved until the two rules agree. The rules never read
// the ends, where an outline's width jumps (along its top edge it has none).
template <typename F> double Integrale(const F& f, double a, double b, int profondita = 0) {
  const double c = (a + b) / 2, h = (b - a) / 2;
  const double fc = f(c);
  double k = PesiK[7] * fc, g = PesiG[3] * fc;
  for (int i = 0; i < 7; ++i) {
    const double s = f(c - h * NodiK[i]) + f(c + h * NodiK[i]);
    k += PesiK[i] * s;
    if (i % 2 == 1) g += PesiG[i / 2] * s;
  }
  k *= h, g *= h;
  if (profondita >= 40 || std::abs(k - g) <= 1e-11 + 1e-12 * std::abs(k)) return k;
  return Integrale(f, a, c, profondita + 1) + Integrale(f, c, b, profondita + 1);
}

} // namespace

double SagomaLuce::Area(double y0, double y1) const {
  if (!(y1 > y0)) return 0;
  // Between two corners (or the ends of the strip's rounded ends) every edge is one stroke:
  // the width is smooth there.
  std::vector<double> ys = {y0, y1};
  if (ellisse) {
    ys.push_back(ey - eb);
    ys.push_back(ey + eb);
  } else {
    for (const auto& p : Estremi(tratti)) ys.push_back(p.second);
  }
  if (traversino) {
    ys.push_back(striscia.alto + striscia.raggioAlto);
    ys.push_back(striscia.basso - striscia.raggioBasso);
  }
  std::sort(ys.begin(), ys.end());
  double area = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const double a = std::max(ys[i], y0), b = std::min(ys[i + 1], y1);
    if (b > a) area += Integrale([this](double y) { return Larghezza(y); }, a, b);
  }
  return area;
}

double SagomaLuce::Alto() const {
  if (ellisse) return ey - eb;
  double y = std::numeric_limits<double>::infinity();
  for (const auto& p : Estremi(tratti)) y = std::min(y, p.second);
  return std::isfinite(y) ? y : 0;
}

double SagomaLuce::Basso() const {
  if (ellisse) return ey + eb;
  double y = -std::numeric_limits<double>::infinity();
  for (const auto& p : Estremi(tratti)) y = std::max(y, p.second);
  return std::isfinite(y) ? y : 0;
}

std::vector<Poligono> SagomaLuce::Poligoni(int lato, int righe) const {
  std::vector<Poligono> poligoni;
  const double a = Alto(), b = Basso();
  if (!(b > a) || righe < 1) return poligoni;
  std::vector<double> ys;
  for (int j = 0; j <= righe; ++j) ys.push_back(a + (b - a) * j / righe);
  // Rows at every corner and where the strip's rounded ends begin, so the edges bend there.
  for (const auto& p : Estremi(tratti)) ys.push_back(p.second);
  if (traversino) {
    ys.push_back(striscia.alto + striscia.raggioAlto);
    ys.push_back(striscia.basso - striscia.raggioBasso);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  const double c = striscia.centro, margine = (b - a) * 1e-6;
  Poligono sinistra, destra;
  auto chiudi = [&] {
    if (!sinistra.empty()) {
      sinistra.insert(sinistra.end(), destra.rbegin(), destra.rend());
      poligoni.push_back(std::move(sinistra));
    }
    sinistra.clear();
    destra.clear();
  };
  for (double y : ys) {
    if (y < a || y > b) continue;
    // Along the top edge the outline opens nothing: its first row lies a hair below it.
    const double riga = std::max(y, a + margine);
    double x1 = std::numeric_limits<double>::infinity(), x2 = -x1;
    for (const Spanna& p : Spanne(riga)) {
      const double da = lato == 1 ? std::max(p.first, c) : p.first;
      const double fino = lato == 0 ? std::min(p.second, c) : p.second;
      if (fino < da) continue;
      x1 = std::min(x1, da);
      x2 = std::max(x2, fino);
    }
    if (!(x2 >= x1)) {
      chiudi();
      continue;
    }
    sinistra.push_back({x1, y});
    destra.push_back({x2, y});
  }
  chiudi();
  return poligoni;
}

SagomaLuce SagomaLuce::Specchiata() const {
  SagomaLuce s = *this;
  s.tratti = Riflesso(tratti, true, false, 0);
  s.ex = -ex;
  s.striscia.centro = -striscia.centro;
  return s;
}

void SagomaLuce::Disegna(Surface& s, float dx, float dy, float kx, float ky, int32_t colore, int lato) const {
  const int16_t spessore = s.DrawWidth();
  s.SetDrawWidth(1);
  if (lato == 0 || lato == 1) {
    DisegnaPoligoni(s, Poligoni(lato), dx, dy, kx, ky, colore);
  } else if (traversino) {
    DisegnaPoligoni(s, Poligoni(0), dx, dy, kx, ky, colore);
    DisegnaPoligoni(s, Poligoni(1), dx, dy, kx, ky, colore);
  } else if (ellisse) {
    DisegnaPoligoni(s, Poligoni(), dx, dy, kx, ky, colore);
  } else {
    TracciaContorno(s, tratti, dx, dy, kx, ky, colore);
  }
  s.SetDrawWidth(spessore);
}

bool DivisaDaTraversino(int luce, const DatiLuce& r) {
  switch (luce) {
  case LuceScaricoPrincipale:
  case LuceBoost:
  case LuceAspirazione:
  case LuceAspirazioneProlungata:
    return r.Traversino != 0;
  default:
    return false;
  }
}

float TraversinoDi(int luce, const DatiLuce& r) { return DivisaDaTraversino(luce, r) ? r.LarghezzaTraversino : 0.0f; }

Specchi SpecchiDi(const DatiLuce& r) {
  switch (r.Forma) {
  case FormaTrapezioRettangolo:
  case FormaSmussata:
  case FormaQuadrilatero:
    return {r.SpecchioOrizzontale != 0, r.SpecchioVerticale != 0};
  case FormaTrapezioIsoscele:
    return {false, r.SpecchioVerticale != 0};
  default:
    return {};
  }
}

std::pair<float, float> RaggiTraversino(const DatiLuce& r) {
  if (r.Forma == FormaRaccordata) return {r.Raggi(4), r.Raggi(3)};
  return {0.0f, 0.0f};
}

SagomaLuce SagomaDiLuce(const DatiLuce& r, float H, bool traversino) {
  SagomaLuce s;
  const float B = r.Larghezza;
  const float R1 = r.Raggi(1), R2 = r.Raggi(2), R3 = r.Raggi(3), R4 = r.Raggi(4);
  switch (r.Forma) {
  case FormaTrapezioRettangolo:
  case FormaTrapezioIsoscele:
  case FormaSmussata:
  case FormaQuadrilatero: {
    const Specchi m = SpecchiDi(r);
    const Digitata d = ComeDigitata(r, m);
    s.tratti = Riflesso(ContornoQuadrilatero(-B / 2, 0, B / 2, H, d.X, d.Y, -d.R[0], -d.R[1], d.R[2], d.R[3], 0, 0, 0),
                        m.orizzontale, m.verticale, H / 2);
    break;
  }
  case FormaRaccordata:
    s.tratti = ContornoQuadrilatero(-B / 2, 0, B / 2, H, {}, {}, -R1, -R2, R3, R4, 0, 0, 0);
    break;
  case FormaOvale:
    s.ellisse = true;
    s.ex = 0;
    s.ey = H / 2.0;
    s.ea = (B > 0 ? B : H) / 2.0;
    s.eb = H / 2.0;
    break;
  default:
    s.tratti = ContornoQuadrilatero(-B / 2, 0, B / 2, H, {}, {}, 0, 0, 0, 0, 0, 0, 0);
    break;
  }
  if (traversino) {
    const auto [alto, basso] = RaggiTraversino(r);
    s.traversino = true;
    s.striscia = {0, r.LarghezzaTraversino, alto, basso, 0, H};
  }
  return s;
}

void DisegnaPoligoni(Surface& s, const std::vector<Poligono>& poligoni, float dx, float dy, float kx, float ky,
                     int32_t colore) {
  for (const Poligono& p : poligoni)
    for (size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      s.Line(static_cast<float>((dx + a.first) * kx), static_cast<float>((dy + a.second) * ky),
             static_cast<float>((dx + b.first) * kx), static_cast<float>((dy + b.second) * ky), colore);
    }
}

} // namespace Disegno
