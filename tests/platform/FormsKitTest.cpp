// The forms kit's platform half: twips geometry, runtime fonts, control names, texts.
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/FormsKit.h"
#include "platform/SurfacePicture.h"

namespace {

TEST(FormsKit, TwipsBecomePixelsAtFifteenToOne) {
  EXPECT_EQ(Platform::Pixels(11745), 783);
  EXPECT_EQ(Platform::Pixels(14), 0); // truncated, as the runtime placed controls
  // Each field is divided by 15 and truncated: 150→10, 7830→522, 3015→201, 315→21.
  EXPECT_EQ((Platform::Twips{150, 7830, 3015, 315}.Pixels()), QRect(10, 522, 201, 21));
  QWidget w;
  auto* l = Platform::NewControlAt<QLabel>(&w, "LblDati", Platform::Twips{3180, 7770, 1125, 375});
  // The twips rectangle sets the label's geometry as pixels: 3180/15=212, 7770/15=518, 1125/15=75,
  // 375/15=25.
  EXPECT_EQ(l->geometry(), QRect(212, 518, 75, 25));
}

TEST(FormsKit, RuntimeFontsMapToInstalledFamiliesOfTheSameMetrics) {
  struct Caso {
    const char* nome;
    const char* famiglia;
  };
  // The lookup ignores case ("times new roman" still maps), and a family that is already installed
  // maps to itself.
  for (const Caso& c : {Caso{"MS Sans Serif", "Liberation Sans"}, Caso{"Arial", "Liberation Sans"},
                        Caso{"times new roman", "Liberation Serif"}, Caso{"Courier New", "Liberation Mono"},
                        Caso{"Liberation Sans", "Liberation Sans"}})
    EXPECT_EQ(Platform::FontFamily(c.nome), QString::fromLatin1(c.famiglia)) << c.nome;
  // The three flags are checked as bold, not italic, underlined; the size keeps its fraction
  // rather than rounding to a whole point.
  const QFont f = Platform::RuntimeFont("MS Sans Serif", 9.75, true, false, true);
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.75);
  EXPECT_TRUE(f.bold());
  EXPECT_FALSE(f.italic());
  EXPECT_TRUE(f.underline());
  EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans")); // installed, not a fallback
}

TEST(FormsKit, ControlsCarryTheirGivenNames) {
  QDialog d;
  auto* b = Platform::NewControl<QPushButton>(&d, "Cmd_OK");
  // Array members are named with their index in parentheses, so several members can share a base
  // name and still be found apart.
  auto* e0 = Platform::NewArrayControl<QLineEdit>(&d, "TxtDati", 0);
  auto* e7 = Platform::NewArrayControl<QLineEdit>(&d, "TxtDati", 7);
  auto* p = Platform::NewControl<Platform::PictureBox>(&d, "PicGrafico", 40, 30);
  EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("Cmd_OK")), b);
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("TxtDati(0)")), e0);
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("TxtDati(7)")), e7);
  // The index is also kept as the "Index" property for code that needs the number, not the name.
  EXPECT_EQ(e7->property("Index").toInt(), 7);
  EXPECT_EQ(d.findChild<Platform::PictureBox*>(QStringLiteral("PicGrafico")), p);
  EXPECT_EQ(p->size(), QSize(40, 30));
  EXPECT_EQ(p->Surface().Image().size(), QSize(40, 30));
}

TEST(FormsKit, OneSetterPutsALatin1TextOnEveryKindOfControl) {
  // The literal is split because a hex escape takes every hex digit after it, and "\xB0C" would be
  // one escape.
  const std::string t = "Temperatura [\xB0"
                        "C]"; // Latin-1 degree sign
  const QString atteso = QString::fromUtf8("Temperatura [\u00B0C]");
  QDialog d;
  auto* l = new QLabel(&d);
  auto* b = new QPushButton(&d);
  auto* e = new QLineEdit(&d);
  auto* g = new QGroupBox(&d);
  QAction a;
  // The same call sets a dialog's window title, a group box's title and the text of labels,
  // buttons, line edits and actions.
  for (QObject* o : std::initializer_list<QObject*>{&d, l, b, e, g, &a}) Platform::SetText(o, t);
  EXPECT_EQ(d.windowTitle(), atteso);
  EXPECT_EQ(l->text(), atteso);
  EXPECT_EQ(b->text(), atteso);
  EXPECT_EQ(e->text(), atteso);
  EXPECT_EQ(g->title(), atteso);
  EXPECT_EQ(a.text(), atteso);
  Platform::SetText(nullptr, t); // nothing to set, no crash
}

} // namespace
