#include "ports/Disegno.h"

#include <QElapsedTimer>
#include <QThread>
#include <cmath>

#include "core/PrestCostanti.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"

namespace Disegno {

namespace {

// Pen width and line style as the routine found them.
class SalvaPenna {
public:
  explicit SalvaPenna(Surface& s) : s_(s), larghezza_(s.DrawWidth()), stile_(s.DrawStyle()) {}
  ~SalvaPenna() { Ripristina(); }
  void Ripristina() {
    s_.SetDrawWidth(larghezza_);
    s_.SetDrawStyle(stile_);
  }

private:
  Surface& s_;
  int16_t larghezza_;
  int16_t stile_;
};

// Centre of an arc or ring sector in scale units.
void Centro(const Surface& s, float x, float y, int16_t centrato, double& cx, double& cy) {
  cx = x;
  cy = y;
  if (centrato == -1) {
    cx = x + s.ScaleWidth() / 2;
    cy = y + s.ScaleHeight() / 2;
  }
}

// Flood fill from a point given in scale units (the seed is converted to device pixels,
// so a fill lands inside its shape whatever the surface's scale).
void RiempiDa(Surface& s, double x, double y, int32_t riempimento, int32_t bordo) {
  s.FloodFill(Platform::NInt(s.ToDeviceX(x)), Platform::NInt(s.ToDeviceY(y)), riempimento, bordo);
}

// Arc angle for the surface: a pie needs a negative value, and -0 is no negative
// value, so a pie side at 0 degrees uses the smallest negative angle instead.
double AngoloArco(double gradi, bool torta) {
  const double r = gradi * Prest::GradoRadianti;
  if (!torta) return r;
  return r == 0 ? -1e-12 : -std::abs(r);
}

} // namespace

void DisegnaArco(Surface& s, float x, float y, float raggio, float aspetto, float inizio, float fine, float kx,
                 float /*ky*/, float spessore, int32_t colore, int32_t coloreRiempimento, int16_t torta, int16_t riempi,
                 int16_t centrato) {
  double cx, cy;
  Centro(s, x, y, centrato, cx, cy);
  const float R = raggio * kx;
  {
    SalvaPenna penna(s);
    s.SetDrawWidth(spessore);
    const bool pie = torta == -1;
    s.Arc(cx, cy, R, colore, AngoloArco(inizio, pie), AngoloArco(fine, pie), aspetto);
  }
  if (riempi != -1) return;
  if (torta == -1) {
    // The centre of a pie lies on its radii, where a fill would stop at once: seed it
    // halfway out along the slice's middle instead (in device pixels, as the arc is drawn).
    double arco = std::fmod(static_cast<double>(fine) - inizio, 360.0);
    if (arco <= 0) arco += 360.0;
    const double m = (inizio + arco / 2) * Prest::GradoRadianti;
    const double base = std::abs(R * s.PixelsPerUnitX());
    const double asp = aspetto > 0 ? aspetto : 1.0;
    const double rx = asp <= 1 ? base : base / asp, ry = asp <= 1 ? base * asp : base;
    s.FloodFill(Platform::NInt(s.ToDeviceX(cx) + rx / 2 * std::cos(m)),
                Platform::NInt(s.ToDeviceY(cy) - ry / 2 * std::sin(m)), coloreRiempimento, colore);
  } else {
    RiempiDa(s, cx, cy, coloreRiempimento, colore);
  }
}

int16_t PuntoInRettangolo(float x1, float y1, float x2, float y2, float px, float py, float kx, float ky) {
  const float l = x1 * kx, r = x2 * kx, t = y1 * ky, b = y2 * ky;
  return Platform::VbBool(l <= px && px <= r && t <= py && py <= b);
}

void RiempiArea(Surface& s, float x, float y, int32_t coloreRiempimento, int32_t coloreBordo) {
  s.FloodFill(Platform::NInt(x), Platform::NInt(y), coloreRiempimento, coloreBordo);
}

void DisegnaSettoreAnello(Surface& s, float x, float y, float raggioEsterno, float raggioInterno, float inizio,
                          float fine, float kx, float /*ky*/, float w, int32_t colore, int32_t coloreRiempimento,
                          int16_t bordo, int16_t riempi, int16_t centrato) {
  double cx, cy;
  Centro(s, x, y, centrato, cx, cy);
  const float R = raggioEsterno * kx;
  const float K = raggioInterno * kx;
  const double a0 = inizio * Prest::GradoRadianti, a1 = fine * Prest::GradoRadianti;
  {
    SalvaPenna penna(s);
    s.SetDrawWidth(2 * w);
    s.Arc(cx, cy, R - w, colore, a0, a1);
    s.Arc(cx, cy, K + w, colore, a0, a1);
    for (double a : {a0, a1}) {
      s.SetDrawWidth(2 * w);
      s.Line(cx + R * std::cos(a), cy - R * std::sin(a), cx + K * std::cos(a), cy - K * std::sin(a), colore);
      if (bordo == -1) {
        s.SetDrawWidth(1);
        s.Line(cx, cy, cx + K * std::cos(a), cy - K * std::sin(a), colore);
      }
    }
  }
  if (riempi == -1) {
    // Seed on the sector's middle direction, counted counter-clockwise from its start to
    // its end, so it lies inside the band whichever way the sector wraps round.
    double ampiezza = std::fmod(static_cast<double>(fine) - inizio, 360.0);
    if (ampiezza < 0) ampiezza += 360;
    const double m = (inizio + ampiezza / 2) * Prest::GradoRadianti;
    RiempiDa(s, cx + (R - 5) * std::cos(m), cy - (R - 5) * std::sin(m), coloreRiempimento, colore);
  }
}

void DisegnaLinea(Surface& s, float x1, float y1, float x2, float y2, float lunghezza, float angolo, float kx, float ky,
                  float spessore, int16_t stile, int32_t colore, int16_t polare) {
  SalvaPenna penna(s);
  s.SetDrawWidth(spessore);
  s.SetDrawStyle(stile);
  if (polare == -1) {
    x2 = static_cast<float>(x1 + lunghezza * std::cos(angolo * Prest::GradoRadianti));
    y2 = static_cast<float>(y1 + lunghezza * std::sin(angolo * Prest::GradoRadianti));
  }
  s.Line(x1 * kx, y1 * ky, x2 * kx, y2 * ky, colore);
}

void ScriviTesto(Surface& s, float x, float y, const std::string& testo, float kx, float ky, int32_t colore,
                 const std::string& font, float dimensione, int16_t grassetto, int16_t corsivo, int16_t barrato,
                 int16_t cornice, int16_t centrato) {
  const int32_t colorePrima = s.ForeColor;
  const Platform::FontSalvato fontPrima(s);

  s.ForeColor = colore;
  s.FontName = font;
  s.FontSize = dimensione * kx;
  s.FontStrikethru = barrato == -1;
  s.FontBold = grassetto == -1;
  s.FontItalic = corsivo == -1;

  const double X = x * kx, Y = y * ky;
  const double tw = s.TextWidth(testo), th = s.TextHeight(testo);
  if (centrato == -1) {
    s.CurrentX = X - tw / 2;
    s.CurrentY = Y - th / 2;
  } else {
    s.CurrentX = X;
    s.CurrentY = Y;
  }
  s.Print(testo);
  if (cornice == -1) {
    float l = 0, a = 0;
    DisegnaRettangolo(s, float(X - tw / 2 - tw / 10), float(Y - th / 2 - th / 10), float(X + tw / 2 + tw / 10),
                      float(Y + th / 2 + th / 10), l, a, 1, 1, 1, colore, colore, -1, 0);
  }

  s.ForeColor = colorePrima;
}

void DisegnaRettangolo(Surface& s, float x1, float y1, float x2, float y2, float& larghezza, float& altezza, float kx,
                       float ky, float spessore, int32_t colore, int32_t coloreRiempimento, int16_t angolo,
                       int16_t riempi) {
  float sx, sy, dx, dy;
  {
    SalvaPenna penna(s);
    s.SetDrawWidth(spessore);
    if (angolo == -1) {
      sx = x1, sy = y1, dx = x2, dy = y2;
      larghezza = x2 - x1;
      altezza = y2 - y1;
    } else {
      sx = x1 - larghezza / 2, sy = y1 - altezza / 2;
      dx = x1 + larghezza / 2, dy = y1 + altezza / 2;
    }
    s.Line(sx * kx, sy * ky, dx * kx, sy * ky, colore);
    s.Line(dx * kx, sy * ky, dx * kx, dy * ky, colore);
    s.Line(dx * kx, dy * ky, sx * kx, dy * ky, colore);
    s.Line(sx * kx, dy * ky, sx * kx, sy * ky, colore);
  }
  // A box without area has no inside: its fill would flood what surrounds it.
  if (riempi == -1 && larghezza != 0 && altezza != 0)
    RiempiDa(s, (sx + larghezza / 2) * kx, (sy + altezza / 2) * ky, coloreRiempimento, colore);
}

} // namespace Disegno

namespace Calcoli {

void Pausa(float secondi) {
  if (!(secondi > 0)) return;
  QElapsedTimer orologio;
  orologio.start();
  const qint64 durata = static_cast<qint64>(static_cast<double>(secondi) * 1000.0);
  while (orologio.elapsed() < durata) {
    Platform::DoEvents();
    QThread::msleep(1);
  }
}

} // namespace Calcoli
