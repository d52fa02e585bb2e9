// Every window the program opens, at the size it opens at and at its least size: nothing
// lies over a control, so that a click at a control's middle reaches it (a caption laid
// over the simulation window's Pause took its clicks).
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>

#include "FinestreProgramma.h"

namespace {

// The controls a user clicks: buttons, check boxes, options, boxes, lists and sliders.
bool Controllo(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w);
}

std::string Nome(const QWidget* w) {
  if (!w) return "nothing (outside the window)";
  const QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  return n.toStdString();
}

// Each shown control, unless it is a part of another (the box of a spin box or of a list
// that can be typed in): the widget the window finds under its middle is the control
// itself or a part of it.
void NullaSuiControlli(const std::string& finestra, QWidget& f) {
  for (QWidget* c : f.findChildren<QWidget*>()) {
    if (c->window() != &f || !c->isVisible() || !Controllo(c) || c->rect().isEmpty()) continue;
    bool parte = false;
    for (QWidget* p = c->parentWidget(); p && p != &f && !parte; p = p->parentWidget()) parte = Controllo(p);
    if (parte) continue;
    const QPoint centro = c->mapTo(&f, c->rect().center());
    QWidget* sotto = f.childAt(centro);
    EXPECT_TRUE(sotto == c || (sotto && c->isAncestorOf(sotto)))
        << finestra << ": " << Nome(c) << " \"" << c->property("text").toString().toStdString() << "\" at ("
        << centro.x() << ", " << centro.y() << ") of a window of " << f.width() << " x " << f.height() << " lies under "
        << Nome(sotto);
  }
}

} // namespace

TEST(ShellControlli, NothingLiesOverAControlAtTheSizeAWindowOpensAt) {
  std::set<std::string> viste;
  FinestreProgramma::PerOgniFinestra([&](const std::string& nome, QWidget& w) {
    viste.insert(nome);
    NullaSuiControlli(nome, w);
  });
  EXPECT_EQ(viste.size(), FinestreProgramma::Nomi().size()) << "every window of the table was checked";
}

TEST(ShellControlli, NothingLiesOverAControlAtAWindowsLeastSize) {
  std::set<std::string> viste;
  FinestreProgramma::PerOgniFinestra(
      [&](const std::string& nome, QWidget& w) {
        viste.insert(nome);
        NullaSuiControlli(nome + " (least size)", w);
      },
      FinestreProgramma::Misura::Minima);
  EXPECT_EQ(viste.size(), FinestreProgramma::Nomi().size()) << "every window of the table was checked";
}
