// The data pages by keyboard: after a range message the box it names has the focus again,
// its text selected (a transfer pair not shown is chosen first), and boxes that a page
// shows later take their places in the Tab order.
#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "project/CalcoliVariabili.h"

namespace {

using EntryTest::Scrivi;

class FocusPagine : public ::testing::Test {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    EntryTest::ManovellaETravasi();
    Generale::Prove[1].Luci[LuceScaricoPrincipale].Larghezza = 40;
  }
};

// A click where the pointer puts it: on the window, at the control's centre.
void Clicca(QWidget* w) {
  QWidget* f = w->window();
  QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, w->mapTo(f, w->rect().center()));
}

// The page shown and active, as the road opens it.
template <class P> std::unique_ptr<P> Apri() {
  auto p = std::make_unique<P>();
  p->show();
  QApplication::setActiveWindow(p.get());
  QApplication::processEvents();
  return p;
}

} // namespace

TEST_F(FocusPagine, ARangeMessageGivesTheFocusBackToItsBox) {
  struct Caso {
    const char* nome;
    std::function<void()> prova;
  };
  TestSupport::ScriptedMessages msg;
  auto dopo = [&](QWidget* pagina, QWidget* avanti, QLineEdit* casella, const char* nome) {
    msg.Clear();
    Clicca(avanti);
    ASSERT_EQ(msg.Shown().size(), 1u) << nome << ": the range message";
    EXPECT_TRUE(pagina->isVisible()) << nome;
    EXPECT_EQ(QApplication::focusWidget(), casella) << nome << ": focus on "
                                                    << (QApplication::focusWidget()
                                                            ? QApplication::focusWidget()->objectName().toStdString()
                                                            : std::string("nothing"));
    EXPECT_TRUE(casella->isVisible() && casella->hasSelectedText()) << nome << ": the text selected to type anew";
  };
  {
    auto p = Apri<FRMINS_MANOV>();
    Scrivi(p->TxtDati[2], "60"); // below 1.2 x the stroke
    dopo(p.get(), p->CmdNext, p->TxtDati[2], "crank rod");
  }
  {
    auto p = Apri<FRMINS_ALIMENTAZIONE>();
    Scrivi(p->TxtDatiAlimentazione[0], "1");
    dopo(p.get(), p->CmdNext, p->TxtDatiAlimentazione[0], "intake venturi");
    Scrivi(p->TxtDatiAlimentazione[0], "32");
    // The second pair's width refused while the first pair is shown.
    Clicca(p->OptSceltaCoppiaTravasi[1]);
    Scrivi(p->TxtLarghezzaTravaso[1], "0.2");
    Clicca(p->OptSceltaCoppiaTravasi[0]);
    dopo(p.get(), p->CmdNext, p->TxtLarghezzaTravaso[1], "second transfer pair's width");
    EXPECT_TRUE(p->OptSceltaCoppiaTravasi[1]->isChecked());
  }
  {
    auto p = Apri<FRMINS_SCARICO>();
    Scrivi(p->TxtL_div[2], "10");
    dopo(p.get(), p->CmdNext, p->TxtL_div[2], "exhaust divergent length 2");
  }
}

TEST_F(FocusPagine, BoxesShownLaterTakeTheirPlacesInTheTabOrder) {
  auto p = Apri<FRMINS_SCARICO>();
  Scrivi(p->TxtDatiScarico[4], "4"); // four divergent partitions instead of two
  ASSERT_TRUE(p->TxtL_div[4]->isVisible());
  // Options of one group are one stop (named here by the group's place).
  std::vector<QWidget*> lettura;
  for (QWidget* w : Platform::ControlliInOrdine(p.get()))
    if (auto* o = qobject_cast<QRadioButton*>(w); !o || o->isChecked()) lettura.push_back(w);
  p->TxtDatiScarico[4]->setFocus();
  // Tab from the count box round the page: each control once, in the reading order.
  std::vector<QWidget*> visitate{QApplication::focusWidget()};
  for (size_t i = 0; i < lettura.size() + 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == visitate.front()) break;
    visitate.push_back(QApplication::focusWidget());
  }
  std::vector<QWidget*> attese = lettura;
  std::rotate(attese.begin(), std::find(attese.begin(), attese.end(), visitate.front()), attese.end());
  auto nomi = [](const std::vector<QWidget*>& v) {
    std::string s;
    for (QWidget* w : v)
      s += (qobject_cast<QRadioButton*>(w) ? std::string("options") : w->objectName().toStdString()) + " ";
    return s;
  };
  EXPECT_EQ(nomi(visitate), nomi(attese));
  EXPECT_NE(std::find(visitate.begin(), visitate.end(), p->TxtDF_div[4]), visitate.end());
}

// The tail pipe's diameter is a caption: the last convergent partition's diameter gives it.
// A click on it from the tail pipe's length box puts the cursor in that diameter's box, the
// text selected, so what is typed next changes the diameter and never the length left behind.
TEST_F(FocusPagine, AClickOnTheTailPipesDiameterGoesToTheBoxThatGivesIt) {
  auto p = Apri<FRMINS_SCARICO>();
  Scrivi(p->TxtDatiScarico[5], "2"); // two convergent partitions: the second gives the tail
  Scrivi(p->TxtDF_conv[2], "20");
  Clicca(p->TxtL_fin);
  ASSERT_EQ(QApplication::focusWidget(), p->TxtL_fin);
  p->TxtL_fin->selectAll();
  const QString lunghezza = p->TxtL_fin->text();
  Clicca(p->LblDF_fin);
  EXPECT_EQ(QApplication::focusWidget(), p->TxtDF_conv[2])
      << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  EXPECT_TRUE(p->TxtDF_conv[2]->hasSelectedText());
  QTest::keyClicks(QApplication::focusWidget(), "18");
  EXPECT_EQ(p->TxtL_fin->text(), lunghezza) << "the tail pipe's length typed over";
  EXPECT_EQ(p->TxtDF_conv[2]->text(), "18");
  EXPECT_EQ(p->LblDF_fin->text(), "18") << "the caption shows the diameter typed";
}

// A key the bore box refuses is seen, not only heard: the box's range hint shows as a
// tooltip under the box and in the page's status bar, while the box keeps what it had.
TEST_F(FocusPagine, ARefusedKeyShowsTheBoxsRange) {
  auto p = Apri<FRMINS_MANOV>();
  QLineEdit* alesaggio = p->TxtDati[0];
  Clicca(alesaggio);
  alesaggio->selectAll();
  QToolTip::hideText();
  ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, TestSupport::Attesa()));
  p->Pannello->clear();
  const int beep = Platform::BeepCount();
  QTest::keyClicks(alesaggio, "99999");
  EXPECT_GT(Platform::BeepCount(), beep) << "the beep stays";
  const std::string resta = alesaggio->text().toStdString();
  EXPECT_LT(resta.size(), 5u) << "the box refused a key: " << resta;
  ASSERT_TRUE(QToolTip::isVisible()) << "the refusal is seen";
  const std::string segno = QToolTip::text().toStdString();
  EXPECT_EQ(segno, p->Pannello->text().toStdString()) << "the same hint in the status bar";
  EXPECT_NE(segno.find('['), std::string::npos) << "the range: " << segno;
  QToolTip::hideText();
}

// The keyboard focus shows where the pages' option buttons stand on their coloured grounds:
// the intake page's transfer-pair options (white on dark blue) and the exhaust page's
// variable-timing options (on green), each group reached by Tab.
TEST_F(FocusPagine, TheFocusShowsOnTheColouredOptions) {
  auto vista = [](QWidget* pagina, const std::vector<QRadioButton*>& gruppo, const char* nome) {
    SCOPED_TRACE(nome);
    QApplication::setActiveWindow(pagina);
    std::vector<QImage> senza;
    for (QRadioButton* o : gruppo) senza.push_back(o->grab().toImage());
    // Tab round the page until the group takes the focus.
    QRadioButton* fuoco = nullptr;
    for (int i = 0; i < 200 && !fuoco; ++i) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pagina, Qt::Key_Tab);
      for (QRadioButton* o : gruppo)
        if (QApplication::focusWidget() == o) fuoco = o;
    }
    ASSERT_TRUE(fuoco) << "Tab reaches the options";
    const size_t k = static_cast<size_t>(std::find(gruppo.begin(), gruppo.end(), fuoco) - gruppo.begin());
    EXPECT_TRUE(TestSupport::MarcaVisibile(senza[k], fuoco->grab().toImage())) << "a focus mark";
  };
  {
    auto p = Apri<FRMINS_ALIMENTAZIONE>();
    vista(p.get(), {p->OptSceltaCoppiaTravasi.begin(), p->OptSceltaCoppiaTravasi.end()}, "transfer pairs");
  }
  {
    auto p = Apri<FRMINS_SCARICO>();
    vista(p.get(), {p->OptFasaturaVariabileScarico.begin(), p->OptFasaturaVariabileScarico.end()},
          "variable timing");
  }
}
