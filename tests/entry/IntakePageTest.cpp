// The intake and transfer-duct page in its window.
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "project/CalcoliVariabili.h"

namespace {

using EntryTest::Scrivi;

class IntakePage : public ::testing::Test {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    EntryTest::ManovellaETravasi();
    DatiProva& p = Generale::Prove[1];
    p.Luci[LuceBoost].Presente = -1;
    p.Luci[LuceBoost].Larghezza = 15;
    // The working values another test loaded last left (a 250 cm3 engine of 66.4 mm bore):
    // the page's ranges follow the test in front, as the run's check does.
    Calcoli::Alesaggio = 66.4f;
    Calcoli::Cilindrata = 250e3f;
  }
};

TEST_F(IntakePage, PairsKeepTheirTypedValuesAndAreStored) {
  FRMINS_ALIMENTAZIONE p;
  p.show();
  EXPECT_EQ(Generale::Prove[1].Alimentazione.NumeroTravasi, 4);
  EXPECT_EQ(p.TxtLarghezzaTravaso[0]->text(), "18.0");
  EXPECT_FALSE(p.TxtDatiAlimentazione[4]->isVisibleTo(&p)) << "no rotary valve";
  p.OptSceltaCoppiaTravasi[1]->click();
  Scrivi(p.TxtLarghezzaTravaso[1], "16");
  Scrivi(p.TxtAngoloTravaso[1], "25");
  p.OptSceltaCoppiaTravasi[2]->click();
  EXPECT_FALSE(p.TxtLarghezzaTravaso[1]->isVisibleTo(&p));
  p.OptSceltaCoppiaTravasi[1]->click();
  EXPECT_EQ(p.TxtLarghezzaTravaso[1]->text(), "16");
  p.OptSceltaCoppiaTravasi[3]->click();
  EXPECT_TRUE(p.TxtLarghezzaTravaso[0]->isVisibleTo(&p));
  EXPECT_FALSE(p.TxtLarghezzaTravaso[0]->isEnabled()) << "the boost port shows pair 1's width greyed";
  EXPECT_EQ(p.LblLarghezzaLuce->text(), "15.0");
  p.CmdNext_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Combustione);
  const DatiAlimentazione& d = Generale::Prove[1].Alimentazione;
  EXPECT_EQ(d.LarghezzaTravasi[2], 16);
  EXPECT_EQ(d.AngoloTravasi[2], 25);
  EXPECT_EQ(d.Inserito, -1);
  EXPECT_EQ(Generale::PaginaReport, 3);
}

// An absent pair's option refuses clicks and looks it: its caption is not drawn in the
// white of the options that can be chosen.
TEST_F(IntakePage, AnAbsentPairsOptionLooksDisabled) {
  Generale::Prove[1].Luci[LuceTravaso3].Presente = 0;
  FRMINS_ALIMENTAZIONE p;
  p.show();
  ASSERT_FALSE(p.OptSceltaCoppiaTravasi[2]->isEnabled());
  ASSERT_TRUE(p.OptSceltaCoppiaTravasi[1]->isEnabled());
  // White pixels of the caption, right of the indicator.
  auto bianchi = [](QWidget* o) {
    const QImage img = o->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 22; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return n;
  };
  EXPECT_GT(bianchi(p.OptSceltaCoppiaTravasi[1]), 20);
  EXPECT_EQ(bianchi(p.OptSceltaCoppiaTravasi[2]), 0);
  p.OptSceltaCoppiaTravasi[2]->click();
  EXPECT_TRUE(p.OptSceltaCoppiaTravasi[0]->isChecked());
}

TEST_F(IntakePage, VenturiLimitsAndPrevious) {
  FRMINS_ALIMENTAZIONE p;
  p.show();
  p.MostraIntervallo(3);
  EXPECT_EQ(p.Pannello->text(), "[StatusBar] 26 [125.0; 1246.0] CC");
  p.ImpostaTestoCasella(p.TxtDatiAlimentazione[0], "10.8");
  TestSupport::ScriptedMessages msg;
  p.CmdPrevious_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt,
            "[MsgBox] 1: [FRMALIMENTAZIONE] 3 [FRMALIMENTAZIONE] 16. [MsgBox] 18: [10.81; 48.59] mm. [MsgBox] 2");
  Scrivi(p.TxtDatiAlimentazione[0], "10.81");
  p.CmdPrevious_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Lamelle);
}

} // namespace

namespace {
// The captions beside the transfer duct stand clear of its drawing.
TEST_F(IntakePage, TheTransferCaptionsStandClearOfTheDuct) {
  FRMINS_ALIMENTAZIONE p;
  p.show();
  QWidget* disegno = p.PicSfondo[2];
  ASSERT_TRUE(disegno);
  QImage sfondo(disegno->size(), QImage::Format_RGB32);
  disegno->render(&sfondo, QPoint(), QRegion(), QWidget::DrawWindowBackground); // without its controls
  const QRgb fondo = sfondo.pixel(1, 1);
  for (const QLabel* l : {p.LblDatiTravaso[0], p.LblDatiTravaso[1], p.LblDatiTravaso[4]}) {
    const QRect r = l->geometry().intersected(sfondo.rect());
    int segnati = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) segnati += sfondo.pixel(x, y) != fondo;
    EXPECT_EQ(segnati, 0) << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
  }
}
} // namespace
