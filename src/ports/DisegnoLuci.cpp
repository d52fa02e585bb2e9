// Port outlines: rounded rectangle, quadrilateral with insets, mirror and bridge, free
// outline; and the smoothing of a free outline's points.
#include <algorithm>
#include <cmath>

#include "core/PrestCostanti.h"
#include "platform/Rounding.h"
#include "ports/Disegno.h"

namespace Disegno {

namespace {

struct P {
  float x, y;
};

void Riempi(Surface& s, double x, double y, int32_t riempimento, int32_t bordo) {
  s.FloodFill(Platform::NInt(s.ToDeviceX(x)), Platform::NInt(s.ToDeviceY(y)), riempimento, bordo);
}

} // namespace

void TracciaContorno(Surface& s, const Contorno& c, float dx, float dy, float kx, float ky, int32_t colore) {
  for (const Tratto& t : c)
    if (t.arco)
      s.Arc((dx + t.cx) * kx, (dy + t.cy) * ky, std::abs(t.r) * kx, colore, t.da * Prest::GradoRadianti,
            t.a * Prest::GradoRadianti);
    else
      s.Line((dx + t.x1) * kx, (dy + t.y1) * ky, (dx + t.x2) * kx, (dy + t.y2) * ky, colore);
}

void DisegnaLuceRaccordata(Surface& s, float x1, float y1, float x2, float y2, float& larghezza, float& altezza,
                           float r1, float r2, float r3, float r4, float kx, float ky, float spessore, int32_t colore,
                           int32_t coloreRiempimento, int16_t angolo, int16_t riempi) {
  const int16_t spessorePrima = s.DrawWidth();
  s.SetDrawWidth(spessore);
  float l, t, r, b;
  if (angolo == -1) {
    l = x1, t = y1, r = x2, b = y2;
    larghezza = x2 - x1;
    altezza = y2 - y1;
  } else {
    l = x1 - larghezza / 2, r = x1 + larghezza / 2;
    t = y1 - altezza / 2, b = y1 + altezza / 2;
  }
  TracciaContorno(s, ContornoQuadrilatero(l, t, r, b, {}, {}, r1, r2, r3, r4, 0, 0, 0), 0, 0, kx, ky, colore);
  s.SetDrawWidth(spessorePrima);
  // A port without width or height has no inside to fill.
  if (riempi == -1 && larghezza != 0 && altezza != 0)
    Riempi(s, (l + larghezza / 2) * kx, (t + altezza / 2) * ky, coloreRiempimento, colore);
}

Contorno ContornoQuadrilatero(float x1, float y1, float x2, float y2, const std::array<float, 5>& X,
                              const std::array<float, 5>& Y, float r1, float r2, float r3, float r4, float t,
                              int16_t specchio, int16_t traversino) {
  const float W = x2 - x1;
  P p1, p2, p3, p4;
  if (specchio != 0) {
    p1 = {x1 + X[4], y1 + Y[4]};
    p2 = {x1 - X[3], y2 - Y[3]};
    p3 = {x2 - X[2], y2 - Y[2]};
    p4 = {x2 - X[1], y1 + Y[1]};
  } else {
    p1 = {x1 + X[1], y1 - Y[1]};
    p2 = {x1 - X[2], y2 - Y[2]};
    p3 = {x2 - X[3], y2 - Y[3]};
    p4 = {x2 - X[4], y1 + Y[4]};
  }
  Contorno c;
  auto segmento = [&c](float xa, float ya, float xb, float yb) { c.push_back({false, xa, ya, xb, yb}); };
  auto arco = [&c](float cx, float cy, float r, float da, float a) {
    c.push_back({true, 0, 0, 0, 0, cx, cy, r, da, a});
  };
  if (traversino == 0) {
    segmento(p1.x - r1, p1.y, p4.x - r4, p4.y);
    segmento(p4.x, p4.y + std::abs(r4), p3.x, p3.y - std::abs(r3));
    segmento(p3.x - r3, p3.y, p2.x - r2, p2.y);
    segmento(p2.x, p2.y - std::abs(r2), p1.x, p1.y + std::abs(r1));
    arco(p1.x - r1, p1.y + std::abs(r1), r1, 90, 180);
    arco(p4.x - r4, p4.y + std::abs(r4), r4, 0, 90);
    arco(p3.x - r3, p3.y - std::abs(r3), r3, 270, 360);
    arco(p2.x - r2, p2.y - std::abs(r2), r2, 180, 270);
  } else {
    const float xm = p2.x + W / 2;
    // left half
    segmento(p1.x - r1, p1.y, xm - t / 2, p4.y);
    segmento(xm - t / 2, p4.y, xm - t / 2, p2.y);
    segmento(xm - t / 2, p2.y, p2.x - r2, p2.y);
    segmento(p2.x, p2.y - std::abs(r2), p1.x, p1.y + std::abs(r1));
    arco(p1.x - r1, p1.y + std::abs(r1), r1, 90, 180);
    arco(p2.x - r2, p2.y - std::abs(r2), r2, 180, 270);
    // right half
    segmento(p4.x - r4, p4.y, xm + t / 2, p4.y);
    segmento(p4.x, p4.y + std::abs(r4), p3.x, p3.y - std::abs(r3));
    segmento(p3.x - r3, p3.y, xm + t / 2, p2.y);
    segmento(xm + t / 2, p2.y, xm + t / 2, p4.y);
    arco(p4.x - r4, p4.y + std::abs(r4), r4, 0, 90);
    arco(p3.x - r3, p3.y - std::abs(r3), r3, 270, 360);
  }
  return c;
}

std::vector<double> AttraversamentiContorno(const Contorno& c, double y) {
  std::vector<double> xs;
  // A corner arc's end, exactly where the stroke beside it ends (y down).
  auto fine = [](const Tratto& t, float angolo, double& x, double& yy) {
    const int q = static_cast<int>(std::lround(angolo / 90.0)) & 3;
    const double r = std::abs(static_cast<double>(t.r));
    x = t.cx + (q == 0 ? r : q == 2 ? -r : 0.0);
    yy = t.cy + (q == 1 ? -r : q == 3 ? r : 0.0);
  };
  for (const Tratto& t : c) {
    double xa = t.x1, ya = t.y1, xb = t.x2, yb = t.y2;
    if (t.arco) {
      fine(t, t.da, xa, ya);
      fine(t, t.a, xb, yb);
    }
    // Every stroke rises or falls all along: it crosses the line once or not at all. A
    // stroke's lower end counts, its upper end not: the line along the outline's lowest
    // edge has that edge's width, along its top none (a port opens from there).
    if ((ya >= y) == (yb >= y)) continue;
    if (!t.arco) {
      xs.push_back(xa + (y - ya) * (xb - xa) / (yb - ya));
      continue;
    }
    const double r = std::abs(static_cast<double>(t.r)), dy = y - t.cy;
    const double dx = std::sqrt(std::max(0.0, r * r - dy * dy));
    // The quarter's side of its centre: left for the arcs from 90 to 270 degrees.
    const double medio = (t.da + t.a) / 2.0;
    xs.push_back(medio > 90.0 && medio < 270.0 ? t.cx - dx : t.cx + dx);
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

double LarghezzaContorno(const Contorno& c, double y) {
  const std::vector<double> xs = AttraversamentiContorno(c, y);
  double l = 0;
  for (size_t k = 0; k + 1 < xs.size(); k += 2) l += xs[k + 1] - xs[k];
  return l;
}

void DisegnaLuceQuadrilatera(Surface& s, float x1, float y1, float x2, float y2, const std::array<float, 5>& X,
                             const std::array<float, 5>& Y, float r1, float r2, float r3, float r4, float kx, float ky,
                             float t, float spessore, int32_t colore, int32_t coloreRiempimento, int16_t riempi,
                             int16_t specchio, int16_t /*specchioVerticale*/, int16_t traversino,
                             int16_t /*riservato*/) {
  const int16_t spessorePrima = s.DrawWidth();
  s.SetDrawWidth(spessore);
  const float W = x2 - x1, Hq = y2 - y1;
  TracciaContorno(s, ContornoQuadrilatero(x1, y1, x2, y2, X, Y, r1, r2, r3, r4, t, specchio, traversino), 0, 0, kx,
                  ky, colore);
  s.SetDrawWidth(spessorePrima);
  // The fill starts from the top-left corner's point, as the outline places it.
  const float p1x = specchio != 0 ? x1 + X[4] : x1 + X[1];
  const float p1y = specchio != 0 ? y1 + Y[4] : y1 - Y[1];
  if (riempi == -1 && W != 0 && Hq != 0) Riempi(s, (p1x + W / 2) * kx, (p1y + Hq / 2) * ky, coloreRiempimento, colore);
}

void DisegnaContornoLuce(Surface& s, const DatiLuce& luce, float cx, float cy, float kx, float ky, int32_t colore,
                         int16_t /*riservato*/) {
  // The record holds points 0..400: a larger last index cannot be drawn beyond them.
  const int ultimo = std::clamp<int>(luce.UltimoPunto, 0, NumeroPuntiContorno - 1);
  auto px = [&](int i) { return cx + luce.PuntiContorno[size_t(i)].X * kx; };
  auto py = [&](int i) { return cy - luce.PuntiContorno[size_t(i)].Y * ky; };
  s.PSet(px(0), py(0), colore);
  int a = 1;
  int unito = 0;
  for (int i = 1; i <= ultimo; ++i) {
    if (static_cast<float>(a * luce.PassoPunti) == static_cast<float>(i)) {
      s.LineTo(px(i), py(i), colore);
      unito = i;
      ++a;
    }
  }
  // When the step does not reach the last point, join it all the same: otherwise the
  // outline stays open there and a fill of its inside leaks out.
  if (unito != ultimo) s.LineTo(px(ultimo), py(ultimo), colore);
  s.Line(px(0), py(0), px(ultimo), py(ultimo), colore);
}

void MediaMobile(std::array<float, NumeroPuntiContorno>& valori, int16_t ultimo, int16_t p, int16_t /*colonna*/) {
  const int last = std::min<int>(ultimo, NumeroPuntiContorno - 1);
  if (last < 3 || p < 1) return;
  std::array<float, NumeroPuntiContorno> media = valori;
  for (int i = p + 1; i <= last - p; ++i) {
    float somma = 0;
    for (int k = i - p; k <= i + p; ++k) somma += valori[size_t(k)];
    media[size_t(i)] = somma / static_cast<float>(2 * p + 1);
  }
  for (int i = p + 1; i <= last - p; ++i) valori[size_t(i)] = media[size_t(i)];
}

void LisciaContorno(const std::array<PuntoLuce, NumeroPuntiContorno>& sorgente,
                    std::array<PuntoLuce, NumeroPuntiContorno>& destinazione, int16_t p, int16_t /*metodo*/,
                    int16_t ultimo) {
  const int last = std::clamp<int>(ultimo, 0, NumeroPuntiContorno - 1);
  std::array<float, NumeroPuntiContorno> xs{}, ys{};
  for (int i = 0; i <= last; ++i) {
    xs[size_t(i)] = sorgente[size_t(i)].X;
    ys[size_t(i)] = sorgente[size_t(i)].Y;
  }
  MediaMobile(xs, static_cast<int16_t>(last), p, 1);
  MediaMobile(ys, static_cast<int16_t>(last), p, 2);
  for (int i = 0; i <= last; ++i) destinazione[size_t(i)] = {xs[size_t(i)], ys[size_t(i)]};
}

} // namespace Disegno
