/*
 * Builds controls the way the forms runtime laid them out. It places them from twips rectangles,
 * maps the runtime's font names to installed families and names controls for look-ups. It also
 * turns &HBBGGRR colours into QColor, puts texts that may carry path marks on any control, cuts
 * names to a width in their middle, and builds a status bar whose date and time panels a timer
 * keeps current.
 */
#include "platform/FormsKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

namespace Platform {

void PlaceTwips(QWidget* control, const Twips& r) {
  // A null control is ignored; each field is truncated on its own, so a left of 1000 twips lands
  // at pixel 66.
  if (control) control->setGeometry(r.Pixels());
}

void TornaAllaCasella(QWidget* casella) {
  if (!casella) return;
  casella->setFocus(Qt::OtherFocusReason);
  // Only a line edit gets its text selected; any other control just takes the focus.
  if (auto* t = qobject_cast<QLineEdit*>(casella)) t->selectAll();
}

void MostraSuggerimento(QWidget* controllo, const QPoint& globale, const QString& testo, int ms) {
  QToolTip::showText(globale, testo, controllo, QRect(), ms);
  // The tooltip takes no click of its own: let the window system pass it on.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible() && w->windowHandle())
      w->windowHandle()->setFlag(Qt::WindowTransparentForInput, true);
}

QString FontFamily(std::string_view runtimeName) {
  // Metric-compatible families for the names the forms runtime offered.
  static const std::array<std::pair<std::string_view, const char*>, 8> famiglie{{
      {"MS SANS SERIF", "Liberation Sans"},
      {"ARIAL", "Liberation Sans"},
      {"HELVETICA", "Liberation Sans"},
      {"SMALL FONTS", "Liberation Sans"},
      {"TAHOMA", "Liberation Sans"},
      {"TIMES NEW ROMAN", "Liberation Serif"},
      {"MS SERIF", "Liberation Serif"},
      {"COURIER NEW", "Liberation Mono"},
  }};
  // The key is the name trimmed and in capitals, so " arial " matches ARIAL.
  const std::string chiave = UCase(Trim(runtimeName));
  for (const auto& [nome, famiglia] : famiglie)
    if (chiave == nome) return QString::fromLatin1(famiglia);
  // An unknown name goes to QFont as it stands, and the style hint set by RuntimeFont then guides
  // the fallback.
  return FromLatin1(runtimeName);
}

QFont RuntimeFont(std::string_view runtimeName, double points, bool bold, bool italic, bool underline) {
  QFont f(FontFamily(runtimeName));
  const QString famiglia = f.family();
  // The kind is read from the family name: "Liberation Serif" gives Serif, "Liberation Mono" gives
  // Monospace, and any other name gives SansSerif.
  f.setStyleHint(famiglia.contains(QStringLiteral("Serif"))  ? QFont::Serif
                 : famiglia.contains(QStringLiteral("Mono")) ? QFont::Monospace
                                                             : QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  return f;
}

QString ControlName(std::string_view name, int index) {
  QString n = FromLatin1(name);
  // The default index -1 leaves the plain name; index 2 gives "Name(2)".
  if (index >= 0) n += QStringLiteral("(%1)").arg(index);
  return n;
}

QColor RuntimeColor(int32_t colour) { return QColor(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)); }

QString TestoNelloSpazio(const QString& testo, const QFontMetrics& fm, int larghezza) {
  // A text that fits is returned untouched. Otherwise it is carried as a path text so that
  // characters outside Latin-1 survive cutting, and each candidate is measured as drawn.
  if (fm.horizontalAdvance(testo) <= larghezza) return testo;
  return ShownText(NelloSpazio(
      PathInText(PathFromQString(testo)),
      [&fm](const std::string& t) { return double(fm.horizontalAdvance(ShownText(t))); }, larghezza));
}

void SetText(QObject* control, std::string_view latin1) {
  if (!control) return;
  const QString t = ShownText(latin1); // a path PathInText put in shows its real name
  // The first matching type wins, so an action, label or button gets its caption before the
  // QWidget fallback sets a window title. A QObject of none of these types is left unchanged.
  if (auto* a = qobject_cast<QAction*>(control)) a->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(t);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) p->setPlainText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(t);
  else if (auto* w = qobject_cast<QWidget*>(control)) w->setWindowTitle(t);
}

std::array<QLabel*, 3> PannelliStato(QStatusBar* barra) {
  std::array<QLabel*, 3> pannelli{};
  for (int p = 0; p < 3; ++p) {
    auto* l = new QLabel(barra);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Only panel 0 has stretch 1, so it takes all the width the fixed date and time panels leave.
    barra->addPermanentWidget(l, p == 0 ? 1 : 0);
    pannelli[static_cast<size_t>(p)] = l;
  }
  // The two label pointers are captured by value and stay usable after the array is returned.
  auto orologio = [data = pannelli[1], ora = pannelli[2]] {
    const QDateTime adesso = QDateTime::currentDateTime();
    data->setText(adesso.toString("dd/MM/yyyy"));
    ora->setText(adesso.toString("HH:mm"));
  };
  // This first call fills the panels before the timer's first tick.
  orologio();
  auto* timer = new QTimer(barra);
  // The bar owns the timer and is the connection's context, so the clock stops along with the bar.
  // A 10 s period shows a new minute within 10 s.
  QObject::connect(timer, &QTimer::timeout, barra, orologio);
  timer->start(10000);
  return pannelli;
}

} // namespace Platform
