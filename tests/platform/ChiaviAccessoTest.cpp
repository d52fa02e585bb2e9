// A window's access keys: distinct among its menus and buttons, given to the command
// buttons without one as far as their captions' letters allow, never to an option button
// whose caption is a name, and to the buttons that mirror a menu item last.
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

#include "TestSupport.h"
#include "platform/ChiaviAccesso.h"

namespace {

QPushButton* Pulsante(QDialog& d, const char* testo) { return new QPushButton(QString::fromUtf8(testo), &d); }

} // namespace

// First come, first served, "Data" would take D and leave "Dd" without a key; chosen
// together every button gets one. The menu keeps its F; a clash is moved; a caption with
// a plain '&' keeps it.
TEST(ChiaviAccesso, EveryCommandButtonGetsAKeyWhereTheLettersAllow) {
  QDialog d;
  auto* barra = new QMenuBar(&d);
  barra->addMenu(QStringLiteral("&File"));
  QPushButton* dati = Pulsante(d, "Data");
  QPushButton* dd = Pulsante(d, "Dd");
  QPushButton* stampa = Pulsante(d, "&Fit");
  QPushButton* e = Pulsante(d, "R && D");
  Platform::ChiaviDistinte(&d);
  EXPECT_EQ(Platform::ChiaveAccesso(dd->text()), QChar(u'D'));
  EXPECT_EQ(Platform::ChiaveAccesso(dati->text()), QChar(u'A'));
  EXPECT_EQ(stampa->text(), QStringLiteral("F&it")) << "F is the menu's";
  EXPECT_EQ(e->text(), QStringLiteral("&R && D"));
  const QList<QChar> chiavi = Platform::ChiaviFinestra(&d);
  EXPECT_EQ(std::set<QChar>(chiavi.begin(), chiavi.end()).size(), static_cast<size_t>(chiavi.size()));
  // Run again (every show does): nothing moves.
  Platform::ChiaviDistinte(&d);
  EXPECT_EQ(Platform::ChiaveAccesso(dati->text()), QChar(u'A'));
  EXPECT_EQ(stampa->text(), QStringLiteral("F&it"));
}

// An option button shows a name (a test's, a file's) that the program reads back: it gets
// no key. A button marked as a menu item's mirror yields its letter to an unmarked one;
// a hidden button yields to a shown one.
TEST(ChiaviAccesso, OptionsGetNoKeyAndMirrorsAndHiddenButtonsComeLast) {
  QDialog d;
  QPushButton* opzione = Pulsante(d, "beta");
  opzione->setCheckable(true);
  QPushButton* specchio = Pulsante(d, "Save");
  Platform::ChiaveFacoltativa(specchio);
  QPushButton* nascosto = Pulsante(d, "Vary");
  nascosto->hide();
  QPushButton* comando = Pulsante(d, "Sv");
  QPushButton* mostrato = Pulsante(d, "Vv");
  d.show();
  Platform::ChiaviDistinte(&d);
  EXPECT_EQ(opzione->text(), QStringLiteral("beta"));
  EXPECT_EQ(comando->text(), QStringLiteral("&Sv"));
  EXPECT_EQ(specchio->text(), QStringLiteral("S&ave"));
  EXPECT_EQ(mostrato->text(), QStringLiteral("&Vv"));
  EXPECT_EQ(nascosto->text(), QStringLiteral("Va&ry")) << "V and A went to the shown buttons";
}

// While the returned guard lives, a window shown gets its keys once its own showing has
// set its captions; after it, windows are left alone.
TEST(ChiaviAccesso, TheGuardGivesKeysToEveryWindowAsItShows) {
  {
    auto guardia = Platform::ChiaviDistinteInOgniFinestra();
    QDialog d;
    QPushButton* b = Pulsante(d, "Close");
    d.show();
    EXPECT_TRUE(QTest::qWaitFor([b] { return b->text() == QStringLiteral("&Close"); }, TestSupport::Attesa()))
        << b->text().toStdString();
  }
  QDialog d;
  QPushButton* b = Pulsante(d, "Close");
  d.show();
  QTest::qWait(50); // nothing may happen: a guard still alive would set the key on the next turn
  EXPECT_EQ(b->text(), QStringLiteral("Close"));
}
