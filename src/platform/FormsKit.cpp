#include "platform/FormsKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <array>
#include <utility>

#include "platform/Text.h"

namespace Platform {

void PlaceTwips(QWidget* control, const Twips& r) {
  if (control) control->setGeometry(r.Pixels());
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
  const std::string chiave = UCase(Trim(runtimeName));
  for (const auto& [nome, famiglia] : famiglie)
    if (chiave == nome) return QString::fromLatin1(famiglia);
  return FromLatin1(runtimeName);
}

QFont RuntimeFont(std::string_view runtimeName, double points, bool bold, bool italic, bool underline) {
  QFont f(FontFamily(runtimeName));
  const QString famiglia = f.family();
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
  if (index >= 0) n += QStringLiteral("(%1)").arg(index);
  return n;
}

void SetText(QObject* control, std::string_view latin1) {
  if (!control) return;
  const QString t = FromLatin1(latin1);
  if (auto* a = qobject_cast<QAction*>(control)) a->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(t);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) p->setPlainText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(t);
  else if (auto* w = qobject_cast<QWidget*>(control)) w->setWindowTitle(t);
}

} // namespace Platform
