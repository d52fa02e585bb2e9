/*
 * Draws all of the program's pictures in code with QPainter instead of loading them from files:
 * the toolbar icons chosen by number, the emblem, the icons of the companion programs, a
 * background tile, the logo picture and the window icon. Every picture shares one palette of four
 * colours. The emblem comes from DisegnaCilindro, which scales with the side it is given, so the
 * same drawing serves at 24, 64, 120 and 240 pixels. ChiaveToolbar maps a toolbar number to its
 * key name, and ImmagineToolbar treats an empty key as "no picture" and gives a null icon.
 */
#include "shell/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "core/App.h"
#include "platform/Text.h"

namespace Artwork {
namespace {

// The shared palette: ink for outlines, steel for metal parts, an accent for highlights and paper
// for light fills.
const QColor Inchiostro(30, 45, 70);
const QColor Acciaio(120, 140, 165);
const QColor Accento(215, 110, 30);
const QColor Carta(245, 247, 250);

// Returns the same painter it was given. Every picture except TileSfondo is drawn antialiased; the
// tile's one-pixel grid lines are drawn without it.
QPainter& Prepara(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  return p;
}

// Cylinder section with piston, rod and crank: the program's emblem, drawn in a square
// of side s at the origin.
void DisegnaCilindro(QPainter& p, double s, const QColor& fondo) {
  // Every measure is a fraction of s. For example, with s 24: top 1.92, bottom 13.92, and the wall
  // runs from x 5.52 with width 12.96. The pen is max(1, 24/28), which gives 1.
  const double cx = s / 2, w = s * 0.44, top = s * 0.08, bottom = s * 0.58;
  p.setPen(QPen(Inchiostro, std::max(1.0, s / 28)));
  p.setBrush(fondo);
  p.drawRect(QRectF(cx - w / 2 - s * 0.05, top, w + s * 0.1, bottom - top));
  // exhaust port window on the right wall, transfer on the left
  p.setBrush(Accento);
  p.drawRect(QRectF(cx + w / 2, top + s * 0.22, s * 0.05, s * 0.12));
  p.setBrush(Acciaio.lighter(130));
  p.drawRect(QRectF(cx - w / 2 - s * 0.05, top + s * 0.28, s * 0.05, s * 0.09));
  // piston
  p.setBrush(Acciaio);
  const double py = top + s * 0.12;
  p.drawRect(QRectF(cx - w / 2, py, w, s * 0.17));
  // rod and crank
  const double ky = s * 0.76, r = s * 0.11;
  // The crank pin lies on a circle of radius r around the crank centre, 0.9 rad above the
  // horizontal. The sine is subtracted because y grows downward.
  const QPointF pin(cx, py + s * 0.1), perno(cx + r * std::cos(0.9), ky - r * std::sin(0.9));
  p.setPen(QPen(Inchiostro, std::max(2.0, s / 14), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(pin, perno);
  p.setPen(QPen(Inchiostro, std::max(1.0, s / 28)));
  p.setBrush(fondo);
  // The disc is drawn after the rod and hides its lower end; the pin dot comes last so that it
  // stays visible.
  p.drawEllipse(QPointF(cx, ky), r * 1.6, r * 1.6);
  p.setBrush(Inchiostro);
  p.drawEllipse(QPointF(cx, ky), s / 30, s / 30);
  p.drawEllipse(perno, s / 28, s / 28);
}

// A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is drawn.
QPixmap Vuota(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  return pm;
}

// The arrowhead is two 5-pixel strokes going back from b, at ±0.5 rad from the line's direction.
void Freccia(QPainter& p, QPointF a, QPointF b) {
  p.drawLine(a, b);
  const double ang = std::atan2(b.y() - a.y(), b.x() - a.x()), l = 5;
  p.drawLine(b, b - QPointF(l * std::cos(ang - 0.5), l * std::sin(ang - 0.5)));
  p.drawLine(b, b - QPointF(l * std::cos(ang + 0.5), l * std::sin(ang + 0.5)));
}

// One 24 x 24 toolbar picture.
QPixmap Toolbar(int i) {
  QPixmap pm = Vuota(24, 24);
  QPainter p(&pm);
  Prepara(p);
  QPen penna(Inchiostro, 1.6);
  p.setPen(penna);
  // Draws a sheet with a folded top-right corner, filled with c and outlined with the current pen.
  auto foglio = [&](const QColor& c) {
    QPainterPath f;
    f.moveTo(5, 2);
    f.lineTo(15, 2);
    f.lineTo(19, 6);
    f.lineTo(19, 22);
    f.lineTo(5, 22);
    f.closeSubpath();
    p.setBrush(c);
    p.drawPath(f);
  };
  auto cartella = [&]() {
    p.setBrush(QColor(240, 200, 90));
    QPainterPath f;
    f.moveTo(2, 7);
    f.lineTo(9, 7);
    f.lineTo(11, 9);
    f.lineTo(22, 9);
    f.lineTo(22, 20);
    f.lineTo(2, 20);
    f.closeSubpath();
    p.drawPath(f);
  };
  // Numbers without a case (0, 6, 10, 12, 15 and anything above 16) return the transparent blank
  // picture.
  switch (i) {
  case 1: // new
    foglio(Carta);
    p.setPen(QPen(Accento, 2));
    p.drawLine(QPointF(12, 10), QPointF(12, 18));
    p.drawLine(QPointF(8, 14), QPointF(16, 14));
    break;
  case 2: // open
    cartella();
    break;
  case 3: // compare: two curves
    p.setBrush(Carta);
    p.drawRect(QRectF(2, 3, 20, 18));
    p.setPen(QPen(QColor(200, 40, 40), 1.8));
    p.drawPolyline(QPolygonF({{4, 18}, {9, 10}, {14, 8}, {20, 13}}));
    p.setPen(QPen(QColor(40, 90, 200), 1.8));
    p.drawPolyline(QPolygonF({{4, 16}, {9, 14}, {14, 11}, {20, 6}}));
    break;
  case 4: // save
    p.setBrush(Acciaio);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.setBrush(Carta);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(Inchiostro);
    p.drawRect(QRectF(7, 14, 10, 7));
    break;
  case 5: // exit: door and arrow
    p.setBrush(Carta);
    p.drawRect(QRectF(3, 3, 11, 18));
    p.setPen(QPen(Accento, 2));
    Freccia(p, {9, 12}, {21, 12});
    break;
  case 7: { // data entry: cylinder
    p.translate(0, 0);
    DisegnaCilindro(p, 24, Carta);
    break;
  }
  case 8: // launch a companion program
    p.setBrush(Carta);
    p.drawRect(QRectF(2, 4, 16, 16));
    p.setPen(QPen(Accento, 2));
    Freccia(p, {8, 16}, {21, 3});
    break;
  case 9: // set-up: gear
    p.setBrush(Acciaio);
    // Eight teeth, 45° apart, turn around the centre (12, 12); each is a 4 x 5 rectangle from 11
    // to 6 pixels above the centre. save/restore stops the rotations from adding up.
    for (int k = 0; k < 8; ++k) {
      p.save();
      p.translate(12, 12);
      p.rotate(k * 45);
      p.drawRect(QRectF(-2, -11, 4, 5));
      p.restore();
    }
    p.drawEllipse(QPointF(12, 12), 7, 7);
    p.setBrush(Carta);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    break;
  case 11: // graphs: axes and a power curve
    p.drawLine(QPointF(4, 3), QPointF(4, 20));
    p.drawLine(QPointF(4, 20), QPointF(22, 20));
    p.setPen(QPen(Accento, 2));
    p.drawPolyline(QPolygonF({{5, 18}, {9, 14}, {13, 8}, {17, 6}, {21, 9}}));
    break;
  case 13:   // table, rising
  case 14: { // table, falling
    p.setBrush(Carta);
    p.drawRect(QRectF(3, 3, 18, 18));
    for (int k = 1; k < 3; ++k) {
      p.drawLine(QPointF(3, 3 + 6 * k), QPointF(21, 3 + 6 * k));
      p.drawLine(QPointF(3 + 6 * k, 3), QPointF(3 + 6 * k, 21));
    }
    p.setPen(QPen(Accento, 2));
    if (i == 13) Freccia(p, {18, 18}, {18, 6});
    else Freccia(p, {18, 6}, {18, 18});
    break;
  }
  case 16: // help: book with a question mark
    p.setBrush(Carta);
    p.drawRoundedRect(QRectF(4, 2, 16, 20), 2, 2);
    p.setFont(QFont(QStringLiteral("Sans"), 11, QFont::Bold));
    p.setPen(Accento);
    p.drawText(QRectF(4, 2, 16, 20), Qt::AlignCenter, QStringLiteral("?"));
    break;
  default:
    break;
  }
  return pm;
}

} // namespace

QString ChiaveToolbar(int i) {
  // Indexed by toolbar number. The empty strings at 0, 6, 10, 12 and 15 mark numbers that have no
  // picture.
  static const std::array<const char*, 17> chiavi = {"", "Nuovo",        "Apri",         "Compara", "Salva", "Esci",
                                                     "", "Dati",         "Lancio",       "Setup",   "",      "Grafici",
                                                     "", "Tabella acc.", "Tabella dec.", "",        "Guida"};
  // The range check comes before indexing, so a negative number or one above 16 gives an empty key
  // rather than reading outside the array.
  if (i < 1 || i > 16) return {};
  return QString::fromLatin1(chiavi[static_cast<size_t>(i)]);
}

QIcon ImmagineToolbar(int i) {
  if (ChiaveToolbar(i).isEmpty()) return {};
  return QIcon(Toolbar(i));
}

QPixmap ImmagineIcona(int i, int lato) {
  QPixmap pm = Vuota(lato, lato);
  QPainter p(&pm);
  Prepara(p);
  const double s = lato;
  // Number 0 is the emblem at 80% of the side, moved 10% to the right, which centres it
  // horizontally. Any other number draws a panel with a chart.
  if (i == 0) {
    p.translate(s * 0.1, s * 0.08);
    DisegnaCilindro(p, s * 0.8, Carta);
    return pm;
  }
  // Companion programs: a panel with a distinct chart each.
  p.setPen(QPen(Inchiostro, s / 60));
  p.setBrush(Carta);
  p.drawRoundedRect(QRectF(s * 0.08, s * 0.15, s * 0.84, s * 0.7), s * 0.04, s * 0.04);
  p.setPen(QPen(Acciaio, s / 90));
  for (int k = 1; k < 5; ++k)
    p.drawLine(QPointF(s * 0.12, s * (0.12 + 0.14 * k)), QPointF(s * 0.88, s * (0.12 + 0.14 * k)));
  p.setPen(QPen(Accento, s / 40, Qt::SolidLine, Qt::RoundCap));
  QPolygonF curva;
  // Takes 41 samples of x from 0 to 1. x maps to 0.14s..0.86s and y maps upward from 0.76s to
  // 0.2s. For example, with side 120, i 1 and x 0.5: y = 0.8, so the point is (60, 37.44). Any i
  // other than 1 or 2 gets the pipe profile.
  for (int k = 0; k <= 40; ++k) {
    const double x = k / 40.0;
    double y = 0;
    if (i == 1) y = std::sin(x * 3.14159) * (0.6 + 0.4 * x);              // power curve
    else if (i == 2) y = 0.5 + 0.4 * std::sin(x * 6.28318 * 2) * (1 - x); // pressure wave
    else y = x < 0.5 ? x * 1.6 : 0.8 - (x - 0.5) * 0.6;                   // pipe profile
    curva << QPointF(s * (0.14 + 0.72 * x), s * (0.76 - 0.56 * y));
  }
  p.drawPolyline(curva);
  return pm;
}

QPixmap TileSfondo() {
  QPixmap pm(64, 64);
  pm.fill(QColor(214, 222, 232));
  QPainter p(&pm);
  p.setPen(QPen(QColor(200, 209, 221), 1));
  for (int k = 0; k < 64; k += 16) {
    p.drawLine(k, 0, k, 63);
    p.drawLine(0, k, 63, k);
  }
  return pm;
}

QPixmap ImmagineLogo() {
  QPixmap pm(560, 340);
  QPainter p(&pm);
  Prepara(p);
  // The gradient fills every pixel, so the logo needs no transparent clear.
  QLinearGradient g(0, 0, 0, 340);
  g.setColorAt(0, QColor(40, 60, 95));
  g.setColorAt(1, QColor(20, 30, 50));
  p.fillRect(pm.rect(), g);
  p.save();
  // The 240-pixel emblem spans x 30 to 270, and the text column starts at 290 to its right.
  // restore() removes the translation before the text is drawn.
  p.translate(30, 40);
  DisegnaCilindro(p, 240, QColor(225, 232, 240));
  p.restore();
  p.setPen(Carta);
  QFont titolo(QStringLiteral("Sans"));
  titolo.setPixelSize(54);
  titolo.setBold(true);
  p.setFont(titolo);
  p.drawText(QRectF(290, 90, 260, 70), Qt::AlignLeft | Qt::AlignVCenter,
             Platform::FromLatin1(Platform::UCase(App::ProductName)));
  QFont testo(QStringLiteral("Sans"));
  testo.setPixelSize(16);
  p.setFont(testo);
  p.drawText(QRectF(292, 160, 260, 24), Qt::AlignLeft, Platform::FromLatin1(App::CompanyName));
  p.setPen(Accento);
  p.drawText(QRectF(292, 190, 260, 24), Qt::AlignLeft, QStringLiteral("%1.%2").arg(App::Major).arg(App::Minor));
  p.setPen(QPen(Accento, 3));
  // The accent rule is drawn under the title and ends at 530, inside the 560-pixel width.
  p.drawLine(292, 154, 530, 154);
  return pm;
}

// The window icon is the 64-pixel emblem on a transparent background; the about box uses it too.
QIcon IconaProgramma() {
  QPixmap pm = Vuota(64, 64);
  QPainter p(&pm);
  Prepara(p);
  DisegnaCilindro(p, 64, Carta);
  return QIcon(pm);
}

} // namespace Artwork
