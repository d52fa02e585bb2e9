// The forms kit's core half: the numeric box, the status-bar hint sink and Testo().
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/CasellaNumerica.h"
#include "core/GeneraleUnita.h"
#include "core/SuggerimentiStato.h"
#include "core/Testo.h"
#include "platform/MessageService.h"

using namespace Generale;

namespace {

class FormsKitCore : public ::testing::Test {
protected:
  static void Scegli(int16_t sceltaLunghezza) {
    SceltaUnita.fill(0);
    SceltaUnita[UnitaLunghezza] = sceltaLunghezza;
    CostruisciTabellaUnita();
  }
  static CasellaNumerica::Campo Alesaggio() {
    CasellaNumerica::Campo c;
    c.grandezza = UnitaLunghezza;
    c.minimo = 20;
    c.massimo = 150;
    c.suggerimento = "Bore";
    return c;
  }
};

TEST_F(FormsKitCore, NumericBoxShowsAndReadsInTheChosenUnit) {
  QWidget w;
  auto* box = new CasellaNumerica(&w, "TxtAlesaggio", Alesaggio());
  EXPECT_EQ(box->objectName(), QStringLiteral("TxtAlesaggio"));
  box->Mostra(54.0f);
  EXPECT_EQ(box->text(), QStringLiteral("54.0"));
  EXPECT_FLOAT_EQ(box->Valore(), 54.0f);
  EXPECT_EQ(box->Intervallo(), "Bore [20.0; 150.0] mm");

  Scegli(1); // inches: the same box now shows and reads inches
  box->Mostra(50.8f);
  EXPECT_EQ(box->text(), QStringLiteral("2.0"));
  box->setText(QStringLiteral("3"));
  EXPECT_NEAR(box->Valore(), 76.2f, 1e-4);
  EXPECT_EQ(box->Intervallo(), "Bore [0.787; 5.906] in");
}

TEST_F(FormsKitCore, NumericBoxRefusesKeysOutsideItsRangeInTheShownUnit) {
  const int beeps = Platform::BeepCount();
  CasellaNumerica box(nullptr, "TxtAlesaggio", Alesaggio());
  box.show();
  box.setFocus();
  box.setText(QStringLiteral("15"));
  box.end(false);
  QTest::keyClick(&box, Qt::Key_0); // 150 mm: at the limit
  EXPECT_EQ(box.text(), QStringLiteral("150"));
  QTest::keyClick(&box, Qt::Key_0); // 1500 mm: refused
  EXPECT_EQ(box.text(), QStringLiteral("150"));
  EXPECT_EQ(Platform::BeepCount() - beeps, 1);

  Scegli(1); // 150 mm is 5.9055 in: 6 and 5.906 are refused, three decimals at most
  box.setText(QString());
  QTest::keyClicks(&box, "6");
  EXPECT_EQ(box.text(), QString());
  QTest::keyClicks(&box, "5.9061");
  EXPECT_EQ(box.text(), QStringLiteral("5.901"));
  box.setText(QStringLiteral("5.90"));
  box.end(false);
  QTest::keyClicks(&box, "5");
  EXPECT_EQ(box.text(), QStringLiteral("5.905"));
}

TEST_F(FormsKitCore, PlainNumberBoxKeepsItsOwnPatternAndLimits) {
  CasellaNumerica::Campo c;
  c.minimo = 1;
  c.massimo = 12;
  c.intero = true;
  c.formato = "0";
  c.suggerimento = "Petals";
  CasellaNumerica box(nullptr, "TxtPetali", c);
  box.Mostra(4);
  EXPECT_EQ(box.text(), QStringLiteral("4"));
  EXPECT_EQ(box.Intervallo(), "Petals [1; 12] ");
  box.ImpostaIntervallo(2, 8);
  EXPECT_EQ(box.Intervallo(), "Petals [2; 8] ");
}

TEST_F(FormsKitCore, HintsFollowTheMouseIntoThePagesPanelOrTheMainWindows) {
  QWidget pagina;
  auto* pannello = new QLabel(&pagina);
  auto* box = new CasellaNumerica(&pagina, "TxtAlesaggio", Alesaggio());
  auto* altro = new QWidget(&pagina);
  auto* s = new SuggerimentiStato(&pagina, pannello);
  s->Aggiungi(box);
  s->Aggiungi(altro, [] { return QStringLiteral("other control"); });
  pagina.show();
  QTest::mouseMove(box, QPoint(2, 2));
  QMouseEvent mossa(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &mossa);
  EXPECT_EQ(pannello->text(), QStringLiteral("Bore [20.0; 150.0] mm"));
  QCoreApplication::sendEvent(altro, &mossa);
  EXPECT_EQ(pannello->text(), QStringLiteral("other control"));
  // A box also gives its hint when it gets the keyboard focus; another control does not.
  auto* secondo = new CasellaNumerica(&pagina, "TxtCorsa", Alesaggio());
  s->Aggiungi(secondo, [] { return QStringLiteral("stroke range"); });
  altro->setFocusPolicy(Qt::StrongFocus);
  QFocusEvent preso(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(secondo, &preso);
  EXPECT_EQ(pannello->text(), QStringLiteral("stroke range"));
  QCoreApplication::sendEvent(box, &preso);
  EXPECT_EQ(pannello->text(), QStringLiteral("Bore [20.0; 150.0] mm"));
  QCoreApplication::sendEvent(altro, &preso);
  EXPECT_EQ(pannello->text(), QStringLiteral("Bore [20.0; 150.0] mm"));

  // Without a panel of its own the page feeds the main window's.
  QString principale;
  PannelloPrincipale = [&principale](const QString& t) { principale = t; };
  SuggerimentiStato senzaPannello(&pagina);
  senzaPannello.Aggiungi(box);
  QCoreApplication::sendEvent(box, &mossa);
  EXPECT_EQ(principale, QStringLiteral("Bore [20.0; 150.0] mm"));
  PannelloPrincipale = nullptr;
  senzaPannello.Mostra(QStringLiteral("nobody listens")); // no main window: nothing happens
}

// A button takes no move of the pointer: Qt hands it on to the page beneath, whose hint
// would take the button's place. Over the button its own hint stands; off it, the page's.
TEST_F(FormsKitCore, AButtonsHintIsNotTakenByThePageBeneath) {
  QWidget pagina;
  auto* pannello = new QLabel(&pagina);
  auto* chiudi = new QPushButton(&pagina);
  chiudi->setGeometry(100, 50, 80, 30);
  auto* s = new SuggerimentiStato(&pagina, pannello);
  s->Aggiungi(&pagina, [] { return QStringLiteral("the page"); });
  s->Aggiungi(chiudi, [] { return QStringLiteral("closes the page"); });
  pagina.show();
  const QPointF sul(5, 5);
  QMouseEvent mossa(QEvent::MouseMove, sul, chiudi->mapToGlobal(sul), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(chiudi, &mossa);
  EXPECT_EQ(pannello->text().toStdString(), "closes the page");
  const QPointF fuori(10, 10);
  QMouseEvent sfondo(QEvent::MouseMove, fuori, pagina.mapToGlobal(fuori), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
  QCoreApplication::sendEvent(&pagina, &sfondo);
  EXPECT_EQ(pannello->text().toStdString(), "the page");
}

TEST(FormsKitText, TestoGivesTheLatin1TextAsAQString) {
  const LOADTXT2::Sezione sezione{"", "Pressione [\xB0]", "second"};
  EXPECT_EQ(Testo(sezione, 1), QString::fromUtf8("Pressione [\u00B0]"));
  EXPECT_EQ(Testo(sezione, 2), QStringLiteral("second"));
  EXPECT_EQ(Testo(sezione, 9), QString()); // beyond the section: empty, as LOADTXT2::Testo
}

} // namespace
