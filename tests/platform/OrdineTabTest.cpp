// The keyboard order of a window: which widgets are controls, the reading order of a form
// with a button row, a column of tool buttons beside two frames side by side, a panel with
// a button lying over it, and the Tab order and first focus the kit sets from it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/OrdineTab.h"

namespace {

template <class W> W* Metti(QWidget* genitore, const char* nome, QRect r) {
  auto* w = new W(genitore);
  w->setObjectName(nome);
  w->setGeometry(r);
  return w;
}

std::vector<std::string> Nomi(const std::vector<QWidget*>& v) {
  std::vector<std::string> n;
  for (const QWidget* w : v) n.push_back(w->objectName().toStdString());
  return n;
}

// A form as the program's windows are built: absolute places, frames and panels.
struct Modulo {
  QWidget finestra;
  Modulo() {
    finestra.resize(400, 330);
    // A row of buttons along the top, given right to left.
    Metti<QPushButton>(&finestra, "B", {100, 5, 80, 20});
    Metti<QPushButton>(&finestra, "A", {10, 5, 80, 20});
    // A column of tool buttons at the left, beside two frames side by side.
    for (int i = 2; i >= 0; --i)
      Metti<QToolButton>(&finestra, ("T" + std::to_string(i + 1)).c_str(), {5, 40 + 30 * i, 30, 25});
    auto* g1 = Metti<QGroupBox>(&finestra, "G1", {50, 35, 150, 100});
    auto* g2 = Metti<QGroupBox>(&finestra, "G2", {210, 35, 150, 100});
    Metti<QLineEdit>(g1, "F2", {10, 60, 100, 20});
    Metti<QLineEdit>(g1, "F1", {10, 25, 100, 20});
    Metti<QSpinBox>(g2, "F3", {10, 25, 100, 20});
    Metti<QComboBox>(g2, "Scelta", {10, 60, 100, 20}); // a list to choose from, no field
    // A panel below with a check box, and a window's button lying over the panel.
    auto* pannello = Metti<QWidget>(&finestra, "Pannello", {0, 150, 200, 120});
    Metti<QPushButton>(&finestra, "Sopra", {10, 230, 80, 25});
    Metti<QCheckBox>(pannello, "C1", {10, 10, 100, 20});
    // Not controls, or not now: a label, a hidden and a disabled button, a read-only line
    // that takes no focus. A read-only line that does is one, but no field.
    Metti<QLabel>(&finestra, "Etichetta", {220, 160, 100, 20});
    Metti<QPushButton>(&finestra, "Nascosto", {220, 190, 80, 20})->hide();
    Metti<QPushButton>(&finestra, "Spento", {220, 220, 80, 20})->setEnabled(false);
    auto* muta = Metti<QLineEdit>(&finestra, "Muta", {300, 190, 80, 20});
    muta->setReadOnly(true);
    muta->setFocusPolicy(Qt::NoFocus);
    Metti<QLineEdit>(&finestra, "SoloLettura", {300, 160, 80, 20})->setReadOnly(true);
    // The bottom row: back and forth.
    Metti<QPushButton>(&finestra, "Avanti", {300, 290, 80, 25});
    Metti<QPushButton>(&finestra, "Indietro", {5, 290, 80, 25});
    finestra.show();
  }
};

TEST(OrdineTab, ControlsAndFields) {
  Modulo m;
  const auto c = [&](const char* n) { return Platform::ControlloUtente(m.finestra.findChild<QWidget*>(n)); };
  const auto f = [&](const char* n) { return Platform::CampoDiTesto(m.finestra.findChild<QWidget*>(n)); };
  EXPECT_TRUE(c("A"));
  EXPECT_TRUE(c("T1"));
  EXPECT_TRUE(c("F3"));
  EXPECT_TRUE(c("Scelta"));
  EXPECT_FALSE(c("Etichetta"));
  EXPECT_FALSE(c("Nascosto"));
  EXPECT_FALSE(c("Spento"));
  EXPECT_FALSE(c("Muta"));
  EXPECT_TRUE(c("SoloLettura"));
  EXPECT_FALSE(c("G1"));
  // The spin box's own line is part of it.
  EXPECT_FALSE(Platform::ControlloUtente(m.finestra.findChild<QSpinBox*>("F3")->findChild<QLineEdit*>()));
  EXPECT_TRUE(f("F1"));
  EXPECT_TRUE(f("F3"));
  EXPECT_FALSE(f("Scelta"));
  EXPECT_FALSE(f("C1"));
  EXPECT_FALSE(f("SoloLettura"));
  // A scroll bar standing alone is worked as a slider; a text box's bars are part of it.
  QWidget altra;
  auto* barra = Metti<QScrollBar>(&altra, "Barra", {10, 10, 150, 16});
  auto* testo = Metti<QPlainTextEdit>(&altra, "Testo", {10, 40, 150, 60});
  testo->setPlainText(QString(40, u'\n'));
  altra.show();
  EXPECT_TRUE(Platform::ControlloUtente(barra));
  ASSERT_TRUE(testo->verticalScrollBar()->isVisible());
  EXPECT_FALSE(Platform::ControlloUtente(testo->verticalScrollBar()));
}

TEST(OrdineTab, ReadingOrder) {
  Modulo m;
  // The top row left to right; the tool column before the frames beside it, each frame
  // read whole, top to bottom; the panel with the button over it; the bottom row.
  EXPECT_EQ(Nomi(Platform::ControlliInOrdine(&m.finestra)),
            (std::vector<std::string>{"A", "B", "T1", "T2", "T3", "F1", "F2", "F3", "Scelta", "C1", "Sopra",
                                      "SoloLettura", "Indietro", "Avanti"}));
}

TEST(OrdineTab, TabFollowsItAndTheFocusStartsInTheFirstField) {
  Modulo m;
  QApplication::setActiveWindow(&m.finestra);
  Platform::OrdinaTab(&m.finestra);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), m.finestra.findChild<QWidget*>("F1"));
  std::vector<std::string> visti{"F1"};
  for (int i = 0; i < 13; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visti.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(visti, (std::vector<std::string>{"F1", "F2", "F3", "Scelta", "C1", "Sopra", "SoloLettura", "Indietro",
                                             "Avanti", "A", "B", "T1", "T2", "T3"}));
  // Without a field, the first control.
  QWidget sola;
  Metti<QPushButton>(&sola, "Due", {10, 40, 50, 20});
  Metti<QPushButton>(&sola, "Uno", {10, 10, 50, 20});
  sola.show();
  QApplication::setActiveWindow(&sola);
  Platform::OrdinaTab(&sola);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), sola.findChild<QWidget*>("Uno"));
}

} // namespace
