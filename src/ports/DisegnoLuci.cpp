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

// Corner arc of radius abs(r)*kx around (cx, cy) (unscaled), between two angles in degrees.
void ArcoAngolo(Surface& s, float cx, float cy, float r, float kx, float ky, float da, float a, int32_t colore) {
  s.Arc(cx * kx, cy * ky, std::abs(r) * kx, colore, da * Prest::GradoRadianti, a * Prest::GradoRadianti);
}

void Segmento(Surface& s, float xa, float ya, float xb, float yb, float kx, float ky, int32_t colore) {
  s.Line(xa * kx, ya * ky, xb * kx, yb * ky, colore);
}

void Riempi(Surface& s, double x, double y, int32_t riempimento, int32_t bordo) {
  s.FloodFill(Platform::NInt(s.ToDeviceX(x)), Platform::NInt(s.ToDeviceY(y)), riempimento, bordo);
}

} // namespace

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
  Segmento(s, l - r1, t, r - r4, t, kx, ky, colore);
  Segmento(s, r, t + std::abs(r4), r, b - std::abs(r3), kx, ky, colore);
  Segmento(s, r - r3, b, l - r2, b, kx, ky, colore);
  Segmento(s, l, b - std::abs(r2), l, t + std::abs(r1), kx, ky, colore);
  ArcoAngolo(s, l - r1, t + std::abs(r1), r1, kx, ky, 90, 180, colore);
  ArcoAngolo(s, r - r4, t + std::abs(r4), r4, kx, ky, 0, 90, colore);
  ArcoAngolo(s, r - r3, b - std::abs(r3), r3, kx, ky, 270, 360, colore);
  ArcoAngolo(s, l - r2, b - std::abs(r2), r2, kx, ky, 180, 270, colore);
  s.SetDrawWidth(spessorePrima);
  // A port without width or height has no inside to fill.
  if (riempi == -1 && larghezza != 0 && altezza != 0)
    Riempi(s, (l + larghezza / 2) * kx, (t + altezza / 2) * ky, coloreRiempimento, colore);
}

void DisegnaLuceQuadrilatera(Surface& s, float x1, float y1, float x2, float y2, const std::array<float, 5>& X,
                             const std::array<float, 5>& Y, float r1, float r2, float r3, float r4, float kx, float ky,
                             float t, float spessore, int32_t colore, int32_t coloreRiempimento, int16_t riempi,
                             int16_t specchio, int16_t /*specchioVerticale*/, int16_t traversino,
                             int16_t /*riservato*/) {
  const int16_t spessorePrima = s.DrawWidth();
  s.SetDrawWidth(spessore);
  const float W = x2 - x1, Hq = y2 - y1;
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
  if (traversino == 0) {
    Segmento(s, p1.x - r1, p1.y, p4.x - r4, p4.y, kx, ky, colore);
    Segmento(s, p4.x, p4.y + std::abs(r4), p3.x, p3.y - std::abs(r3), kx, ky, colore);
    Segmento(s, p3.x - r3, p3.y, p2.x - r2, p2.y, kx, ky, colore);
    Segmento(s, p2.x, p2.y - std::abs(r2), p1.x, p1.y + std::abs(r1), kx, ky, colore);
    ArcoAngolo(s, p1.x - r1, p1.y + std::abs(r1), r1, kx, ky, 90, 180, colore);
    ArcoAngolo(s, p4.x - r4, p4.y + std::abs(r4), r4, kx, ky, 0, 90, colore);
    ArcoAngolo(s, p3.x - r3, p3.y - std::abs(r3), r3, kx, ky, 270, 360, colore);
    ArcoAngolo(s, p2.x - r2, p2.y - std::abs(r2), r2, kx, ky, 180, 270, colore);
  } else {
    const float xm = p2.x + W / 2;
    // left half
    Segmento(s, p1.x - r1, p1.y, xm - t / 2, p4.y, kx, ky, colore);
    Segmento(s, xm - t / 2, p4.y, xm - t / 2, p2.y, kx, ky, colore);
    Segmento(s, xm - t / 2, p2.y, p2.x - r2, p2.y, kx, ky, colore);
    Segmento(s, p2.x, p2.y - std::abs(r2), p1.x, p1.y + std::abs(r1), kx, ky, colore);
    ArcoAngolo(s, p1.x - r1, p1.y + std::abs(r1), r1, kx, ky, 90, 180, colore);
    ArcoAngolo(s, p2.x - r2, p2.y - std::abs(r2), r2, kx, ky, 180, 270, colore);
    // right half
    Segmento(s, p4.x - r4, p4.y, xm + t / 2, p4.y, kx, ky, colore);
    Segmento(s, p4.x, p4.y + std::abs(r4), p3.x, p3.y - std::abs(r3), kx, ky, colore);
    Segmento(s, p3.x - r3, p3.y, xm + t / 2, p2.y, kx, ky, colore);
    Segmento(s, xm + t / 2, p2.y, xm + t / 2, p4.y, kx, ky, colore);
    ArcoAngolo(s, p4.x - r4, p4.y + std::abs(r4), r4, kx, ky, 0, 90, colore);
    ArcoAngolo(s, p3.x - r3, p3.y - std::abs(r3), r3, kx, ky, 270, 360, colore);
  }
  s.SetDrawWidth(spessorePrima);
  if (riempi == -1 && W != 0 && Hq != 0)
    Riempi(s, (p1.x + W / 2) * kx, (p1.y + Hq / 2) * ky, coloreRiempimento, colore);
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
