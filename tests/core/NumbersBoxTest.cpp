// Numeric boxes: the filter attached to a real line edit, driven by keys.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

#include "TestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/FiltroNumerico.h"
#include "core/SuggerimentiStato.h"
#include "platform/MessageService.h"

using namespace Generale;

namespace {

class NumbersBox : public ::testing::Test {
protected:
  std::unique_ptr<QLineEdit> box = std::make_unique<QLineEdit>();
  int beep0 = Platform::BeepCount();

  // The filter is attached before the text is set, and the box is shown and focused so that QTest
  // key clicks reach a visible widget holding the focus, as real typing would.
  void Decimale(const char* testo, float minimo, float massimo, int16_t decimali) {
    FiltroNumerico::Decimale(box.get(), minimo, massimo, decimali);
    box->setText(testo);
    box->show();
    box->setFocus();
  }
  // Counts only the beeps since this test's fixture was built. Each refused edit in these tests is
  // expected to add exactly one.
  int Beeps() const { return Platform::BeepCount() - beep0; }
  QString Testo() const { return box->text(); }
};

// Trace for the range [30; 100]: "6" over the whole text would be 6 < 30, so it is refused (beep
// 1). A point inside gives 5.4, which is accepted.
TEST_F(NumbersBox, TypedDigitsStayInRange) {
  Decimale("54", 30, 100, 2);
  box->selectAll();
  QTest::keyClick(box.get(), Qt::Key_6);
  EXPECT_EQ(Testo(), "54");
  EXPECT_EQ(Beeps(), 1);
  box->setCursorPosition(1);
  QTest::keyClick(box.get(), Qt::Key_Period); // 5.4 is not checked against the range
  EXPECT_EQ(Testo(), "5.4");
  box->setText("54");
  box->setCursorPosition(2);
  // A 0 at the end would make 540 > 100, so it is refused (beep 2).
  QTest::keyClicks(box.get(), "0");
  EXPECT_EQ(Testo(), "54");
  // Replacing only the 4 gives 57, which is in range, so there is no beep.
  box->setSelection(1, 1);
  QTest::keyClicks(box.get(), "7");
  EXPECT_EQ(Testo(), "57");
  EXPECT_EQ(Beeps(), 2);
}

// With two decimals already after the point, a 3 at the end is refused (beep 1). A 5 before the
// point gives 15.25, which is in range.
TEST_F(NumbersBox, DecimalsAfterThePointAreLimited) {
  Decimale("1.25", 0, 100, 2);
  box->end(false);
  QTest::keyClick(box.get(), Qt::Key_3);
  EXPECT_EQ(Testo(), "1.25");
  box->setCursorPosition(1);
  QTest::keyClick(box.get(), Qt::Key_5);
  EXPECT_EQ(Testo(), "15.25");
  // The caret now sits after the typed 5. A second point is refused (beep 2).
  QTest::keyClick(box.get(), Qt::Key_Period);
  EXPECT_EQ(Testo(), "15.25");
  box->setSelection(2, 1); // the point itself
  // A point typed over the selected point only replaces it, so it is accepted without a beep.
  QTest::keyClick(box.get(), Qt::Key_Period);
  EXPECT_EQ(Testo(), "15.25");
  EXPECT_EQ(Beeps(), 2);
}

// In [-10; 10], a minus is refused at the end (beep 1), taken at the start, and refused again once
// a sign is already there (beep 2).
TEST_F(NumbersBox, MinusOnlyAtTheStartAndWhenAllowed) {
  Decimale("5", -10, 10, 1);
  box->end(false);
  QTest::keyClick(box.get(), Qt::Key_Minus);
  EXPECT_EQ(Testo(), "5");
  box->home(false);
  QTest::keyClick(box.get(), Qt::Key_Minus);
  EXPECT_EQ(Testo(), "-5");
  box->home(false);
  QTest::keyClick(box.get(), Qt::Key_Minus);
  EXPECT_EQ(Testo(), "-5");
  EXPECT_EQ(Beeps(), 2);

  // This second box has a minimum of 0, so a minus is refused even at the start. Its beeps come
  // after the count checked above.
  auto other = std::make_unique<QLineEdit>("5");
  FiltroNumerico::Decimale(other.get(), 0, 10, 1);
  other->home(false);
  QTest::keyClick(other.get(), Qt::Key_Minus);
  EXPECT_EQ(other->text(), "5");
  // A sign alone would be read as 0: an empty box whose values have no sign takes none.
  other->clear();
  QTest::keyClick(other.get(), Qt::Key_Minus);
  EXPECT_EQ(other->text(), "");
}

TEST_F(NumbersBox, DeleteAndBackspace) {
  Decimale("54", 30, 100, 2);
  box->end(false);
  // Delete at the end and Backspace at the start change nothing, so they pass without a beep.
  QTest::keyClick(box.get(), Qt::Key_Delete); // nothing after the caret
  box->home(false);
  QTest::keyClick(box.get(), Qt::Key_Backspace); // nothing before it
  EXPECT_EQ(Testo(), "54");
  EXPECT_EQ(Beeps(), 0);
  // Refused because 4 < 30 (beep 1).
  QTest::keyClick(box.get(), Qt::Key_Delete); // would leave 4
  EXPECT_EQ(Testo(), "54");
  box->setText("154");
  box->setCursorPosition(1);
  QTest::keyClick(box.get(), Qt::Key_Backspace);
  EXPECT_EQ(Testo(), "54");
  box->setText("154");
  box->setCursorPosition(0);
  QTest::keyClick(box.get(), Qt::Key_Delete);
  EXPECT_EQ(Testo(), "54");
  // Word-wise deletions are held to the one-character rule.
  box->setText("100");
  box->end(false);
  // Control+Backspace removes the 0 before the caret, which is refused (beep 2).
  QTest::keyClick(box.get(), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(Testo(), "100"); // 10 < 30
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(NumbersBox, CaretKeysAreNeverFiltered) {
  Decimale("54", 30, 100, 2);
  box->end(false);
  QTest::keyClick(box.get(), Qt::Key_Left);
  EXPECT_EQ(box->cursorPosition(), 1);
  QTest::keyClick(box.get(), Qt::Key_Home);
  EXPECT_EQ(box->cursorPosition(), 0);
  QTest::keyClick(box.get(), Qt::Key_End);
  EXPECT_EQ(box->cursorPosition(), 2);
  QTest::keyClick(box.get(), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(box->selectedText(), "4");
  EXPECT_EQ(Testo(), "54");
  EXPECT_EQ(Beeps(), 0);
  // Each of these three keys is refused, for three beeps, and the text stays "54".
  QTest::keyClick(box.get(), Qt::Key_A);
  QTest::keyClick(box.get(), Qt::Key_Space);
  QTest::keyClick(box.get(), Qt::Key_Comma);
  EXPECT_EQ(Testo(), "54");
  EXPECT_EQ(Beeps(), 3);
}

TEST_F(NumbersBox, PasteCutAndInputMethodAreChecked) {
  Decimale("54", 30, 100, 2);
  QClipboard* appunti = QGuiApplication::clipboard();
  box->selectAll();
  appunti->setText("150");
  // 150 is above 100 (beep 1), "7x" is not a number (beep 2), and 75.125 has three decimals (beep
  // 3). Each time the whole text is replaced.
  QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Testo(), "54");
  appunti->setText("7x");
  QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Testo(), "54");
  appunti->setText("75.125");
  QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Testo(), "54");
  EXPECT_EQ(Beeps(), 3);
  appunti->setText("75.5");
  box->selectAll();
  QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Testo(), "75.5");

  box->setSelection(0, 1); // cutting the 7 would leave 5.5
  QTest::keyClick(box.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Testo(), "75.5");
  EXPECT_EQ(Beeps(), 4);
  // Selects ".5". Cutting it leaves 75, which is in range, and the cut text reaches the clipboard.
  box->setSelection(2, 2);
  QTest::keyClick(box.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Testo(), "75");
  EXPECT_EQ(appunti->text(), ".5");

  // A committed input-method string is checked like typed text. Adding 9 at the end would give 759
  // > 100 (beep 5).
  QInputMethodEvent commit;
  commit.setCommitString("9");
  box->setCursorPosition(2);
  QApplication::sendEvent(box.get(), &commit);
  EXPECT_EQ(Testo(), "75");
  EXPECT_EQ(Beeps(), 5);
  QInputMethodEvent sostituzione;
  sostituzione.setCommitString("80");
  // A commit over the whole selection replaces it, and 80 is in range.
  box->selectAll();
  QApplication::sendEvent(box.get(), &sostituzione);
  EXPECT_EQ(Testo(), "80");
}

// Opens the box's context menu and triggers the entry whose caption starts with `voce`.
bool DalMenu(QLineEdit* box, const QString& voce) {
  // trovato is captured by reference, so the timer's callback sets the value returned. The
  // zero-delay timer is queued before the event is sent, so it fires while the menu opened by that
  // event is showing.
  bool trovato = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    // Captions are compared as they stand, with their & marks. Every matching entry is triggered,
    // not only the first. The menu is closed even when none matches.
    for (QAction* a : menu->actions())
      if (a->text().startsWith(voce)) {
        trovato = true;
        a->trigger();
      }
    menu->close();
  });
  // A keyboard-reason context menu event at a point inside the box opens the same menu a user
  // would get.
  QContextMenuEvent evento(QContextMenuEvent::Keyboard, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(box, &evento);
  return trovato;
}

// Menu edits go through the same checks: pasting 500 (beep 1), then Delete and Cut of the 5, each
// leaving 4 < 30 (beeps 2 and 3).
TEST_F(NumbersBox, ContextMenuEditsAreChecked) {
  Decimale("54", 30, 100, 2);
  box->selectAll();
  QGuiApplication::clipboard()->setText("500");
  ASSERT_TRUE(DalMenu(box.get(), "&Paste"));
  EXPECT_EQ(Testo(), "54");
  EXPECT_EQ(Beeps(), 1);
  box->setSelection(0, 1);
  ASSERT_TRUE(DalMenu(box.get(), "Delete"));
  ASSERT_TRUE(DalMenu(box.get(), "Cu&t"));
  EXPECT_EQ(Testo(), "54");
  EXPECT_EQ(Beeps(), 3);
  QGuiApplication::clipboard()->setText("75");
  box->selectAll();
  ASSERT_TRUE(DalMenu(box.get(), "&Paste"));
  EXPECT_EQ(Testo(), "75");
  EXPECT_EQ(Beeps(), 3);
}

// Integer box in [1; 10]: the point is refused (beep 1), 0 gives 10, and 5 would give 105 (beep
// 2).
TEST_F(NumbersBox, IntegerBox) {
  FiltroNumerico::Intero(box.get(), 1, 10);
  box->setText("1");
  box->end(false);
  QTest::keyClicks(box.get(), ".05");
  EXPECT_EQ(Testo(), "10");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(NumbersBox, RuleMayFollowOtherValues) {
  float massimo = 10;
  // The rule is a callable, and massimo is captured by reference, so the limits are read again at
  // each key. With a maximum of 10, 50 is refused; after the change it is accepted.
  new FiltroNumerico(box.get(), [&] { return FiltroNumerico::Regola{0, massimo, 1, false}; });
  box->setText("5");
  box->end(false);
  QTest::keyClick(box.get(), Qt::Key_0);
  EXPECT_EQ(Testo(), "5");
  massimo = 100;
  QTest::keyClick(box.get(), Qt::Key_0);
  EXPECT_EQ(Testo(), "50");
}

TEST_F(NumbersBox, FiltersCalledDirectlyOnABox) {
  box->setText("54");
  box->setSelection(0, 2);
  // The results are -1 for refused and 0 for accepted, as in the plain-state tests.
  EXPECT_EQ(FiltraTastoDecimale(box.get(), 30, 100, 2, '6'), -1);
  box->setSelection(1, 1);
  EXPECT_EQ(FiltraTastoDecimale(box.get(), 30, 100, 2, '7'), 0);
  box->setSelection(2, -2); // selected backwards: the caret is at its start
  EXPECT_EQ(StatoDi(box.get()).cursore, 0);
  EXPECT_EQ(StatoDi(box.get()).selezione, 2);
  // Deleting the whole selection would leave an empty text, which reads as 0 < 1.
  EXPECT_EQ(FiltraTastoIntero(box.get(), 1, 10, TastoCanc), -1);
}

// A refused edit beeps, and also shows a sign a user sees with the sound off: the box's
// hint as a tooltip just under the box, and in the page's status bar. Without a hint
// the tooltip gives the box's range. Accepted keys show nothing.
TEST_F(NumbersBox, ARefusedEditShowsTheBoxsHint) {
  QToolTip::hideText();
  QWidget pagina;
  pagina.resize(300, 120);
  QLabel pannello(&pagina);
  pannello.setGeometry(0, 90, 300, 30);
  CasellaNumerica::Campo campo;
  campo.minimo = 0; // typing starts from nothing: the page's check takes 30
  campo.massimo = 150;
  campo.decimali = 2;
  auto* alesaggio = new CasellaNumerica(&pagina, "TxtAlesaggio", campo);
  alesaggio->setGeometry(10, 10, 100, 24);
  auto* margine = new QLineEdit(&pagina);
  margine->setGeometry(10, 50, 100, 24);
  // This box has no hint registered, so its tooltip falls back to the range.
  FiltroNumerico::Intero(margine, 0, 10);
  auto* suggerimenti = new SuggerimentiStato(&pagina, &pannello);
  // Only alesaggio is registered with the status helper, so only it writes into pannello.
  suggerimenti->Aggiungi(alesaggio, [] { return QStringLiteral("Bore [30; 150] mm"); });
  pagina.show();
  QApplication::setActiveWindow(&pagina);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina));

  struct Caso {
    QLineEdit* casella;
    const char* scritto;
    const char* resta;
    int beep;
    const char* segno; // nullptr: none
  } casi[] = {
      {alesaggio, "54", "54", 0, nullptr},
      {alesaggio, "99999", "99", 3, "Bore [30; 150] mm"},
      {margine, "250", "2", 2, "[0; 10]"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.scritto);
    QToolTip::hideText();
    // Waits for any earlier tooltip to go, so a visible one afterwards belongs to this case.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, TestSupport::Attesa()));
    pannello.clear();
    c.casella->setFocus();
    c.casella->clear();
    // The beep count is taken per case because the loop reuses the boxes.
    const int prima = Platform::BeepCount();
    QTest::keyClicks(c.casella, c.scritto);
    EXPECT_EQ(c.casella->text().toStdString(), c.resta);
    EXPECT_EQ(Platform::BeepCount() - prima, c.beep) << "the beep stays";
    if (!c.segno) {
      EXPECT_FALSE(QToolTip::isVisible()) << "an accepted key shows nothing";
      continue;
    }
    EXPECT_TRUE(QToolTip::isVisible()) << "a refused key is seen";
    EXPECT_EQ(QToolTip::text().toStdString(), c.segno);
    if (c.casella == alesaggio) {
      EXPECT_EQ(pannello.text().toStdString(), c.segno) << "and in the status bar";
    }
  }
  // A refused paste and a refused Delete are seen the same way.
  QToolTip::hideText();
  ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, TestSupport::Attesa()));
  QGuiApplication::clipboard()->setText(QStringLiteral("500"));
  alesaggio->setFocus();
  alesaggio->selectAll();
  // 500 is over 150, so the paste is refused and the text stays 99.
  QTest::keyClick(alesaggio, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(alesaggio->text().toStdString(), "99");
  EXPECT_TRUE(QToolTip::isVisible());
  QToolTip::hideText();
  ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, TestSupport::Attesa()));
  alesaggio->setText("99.5");
  alesaggio->setCursorPosition(2);
  QTest::keyClick(alesaggio, Qt::Key_Delete); // 995 is past 150
  EXPECT_EQ(alesaggio->text().toStdString(), "99.5");
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "Bore [30; 150] mm");
}

// The hint a refused key shows stands under its box, over the next box of the column; a
// click on that box, where the pointer puts it, reaches the box beneath the hint: it takes
// the focus and the keys typed next.
TEST_F(NumbersBox, TheRefusalsHintTakesNoClickFromTheBoxBeneath) {
  QToolTip::hideText();
  ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, TestSupport::Attesa()));
  QWidget pagina;
  pagina.resize(300, 120);
  CasellaNumerica::Campo campo;
  // With one decimal and a maximum of 8999.5, 999 fits and 9999 does not.
  campo.massimo = 8999.5f;
  campo.decimali = 1;
  auto* inizio = new CasellaNumerica(&pagina, "TxtInizio", campo);
  // Where the axis dialog's start and end boxes stand (150 and 630 twips down).
  inizio->setGeometry(10, 10, 61, 21);
  auto* fine = new CasellaNumerica(&pagina, "TxtFine", campo);
  fine->setGeometry(10, 42, 61, 21);
  auto* suggerimenti = new SuggerimentiStato(&pagina);
  suggerimenti->Aggiungi(inizio, [] { return QStringLiteral("Allowed range: [0.0; 8999.5] RPM"); });
  pagina.show();
  QApplication::setActiveWindow(&pagina);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina));

  TestSupport::CliccaDove(inizio);
  ASSERT_EQ(QApplication::focusWidget(), inizio);
  inizio->selectAll();
  // Keys sent to the window go to whichever box has the focus, as with a real keyboard.
  for (char c : {'9', '9', '9', '9'}) QTest::keyClick(pagina.windowHandle(), c); // the last is refused
  ASSERT_EQ(inizio->text().toStdString(), "999");
  ASSERT_TRUE(QToolTip::isVisible()) << "the refusal is seen";
  // The hint does lie over the next box: the click below goes through it.
  QWidget* suggerimento = nullptr;
  // The visible tooltip is found as a top-level widget of Qt's QTipLabel class.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) suggerimento = w;
  ASSERT_TRUE(suggerimento);
  // Without this overlap, the click below would not test whether the hint lets clicks through.
  ASSERT_TRUE(suggerimento->geometry().contains(fine->mapToGlobal(fine->rect().center())))
      << "the hint stands over the next box's centre";

  TestSupport::CliccaDove(fine);
  EXPECT_EQ(QApplication::focusWidget(), fine) << "the click reached the box beneath the hint";
  for (char c : {'4', '5', '0', '0'}) QTest::keyClick(pagina.windowHandle(), c);
  EXPECT_EQ(fine->text().toStdString(), "4500");
  // The first box keeps its text: the keys went to the box beneath the hint.
  EXPECT_EQ(inizio->text().toStdString(), "999");
  QToolTip::hideText();
}

TEST_F(NumbersBox, ShowNumber) {
  box->setText("12");
  // With flag 0 and a text the value is shown by the pattern. Flag -1 shows 0, and flag 0 without
  // a text empties the box.
  MostraNumero(box.get(), 0, "##0.0##", 0, 54.0);
  EXPECT_EQ(Testo(), "54.0");
  MostraNumero(box.get(), 0, "##0.0##", -1);
  EXPECT_EQ(Testo(), "0");
  MostraNumero(box.get(), 0, "##0.0##", 0);
  EXPECT_EQ(Testo(), "");
  box->setText("12");
  // Flag 3 leaves the box's own text in place. A nonzero value is formatted, and its leading point
  // gets a zero.
  MostraNumero(box.get(), 0, "##0.0##", 3);
  EXPECT_EQ(Testo(), "12");
  MostraNumero(box.get(), 0.85, "##.0#", 0);
  EXPECT_EQ(Testo(), "0.85");
}

} // namespace
