// The exhaust-pipe page in its window: loading, live partitions, drawing and the check.
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "entry/FRMINS_SCARICO.h"
#include "project/ProjectFile.h"

namespace {

using EntryTest::Scrivi;

class ExhaustPage : public ::testing::Test {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    EntryTest::ScaricoETravaso();
  }
  // Colour of the line drawn through a twips position (its pixel column, either rounding).
  static int32_t Pixel(FRMINS_SCARICO& p, int xTwips, int yTwips) {
    const auto& s = p.PicSfondo->Surface();
    const int x = xTwips / 15, y = yTwips / 15;
    const int32_t c = s.PixelAt(x, y);
    if (c == 0x202020 || c == 0x0000FF) return c;
    return s.PixelAt(x + 1, y);
  }
};

TEST_F(ExhaustPage, NewTestShowsDefaultsAndTheTotal) {
  FRMINS_SCARICO p;
  p.show();
  // The minimum phase opens with the exhaust's own timing.
  const char* attesi[6] = {"5000.0", "84.0", "10000.0", "15.0", "2.0", "1.0"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p.TxtDatiScarico[i]->text(), attesi[i]);
  EXPECT_EQ(p.TxtDI_iniz->text(), "30.0");
  EXPECT_EQ(p.TxtDF_div[2]->text(), "108.0");
  EXPECT_EQ(p.TxtDF_conv[1]->text(), "22.0");
  EXPECT_TRUE(p.OptFasaturaVariabileScarico[1]->isChecked());
  EXPECT_FALSE(p.TxtDatiScarico[0]->isEnabled());
  EXPECT_EQ(p.LblLunghezzaMarmitta->text(), "850.0");
  EXPECT_FALSE(p.TxtDF_div[3]->isVisibleTo(&p));
  EXPECT_TRUE(p.TxtDF_div[2]->isVisibleTo(&p));
  // Closing without storing leaves the record as it was.
  p.CmdChiudi_Click();
  EXPECT_EQ(Generale::Prove[1].Scarico.LunghezzaTotale, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
}

TEST_F(ExhaustPage, PartitionsDrawAndHighlight) {
  FRMINS_SCARICO p;
  p.show();
  EXPECT_EQ(Pixel(p, 4125, 1575), 0x202020);
  Scrivi(p.TxtDatiScarico[4], "3");
  EXPECT_TRUE(p.TxtDF_div[3]->isVisibleTo(&p));
  for (int x : {3150, 3800, 4450, 5100}) EXPECT_EQ(Pixel(p, x, 1575), 0x202020) << x;
  EXPECT_NE(Pixel(p, 4125, 1575), 0x202020) << "the old partition line is gone";
  for (int o : {375, 750, 1125}) EXPECT_NE(Pixel(p, 5850 + o, 1550), 0x202020) << "one convergent partition";
  Scrivi(p.TxtDatiScarico[5], "4");
  for (int o : {0, 375, 750, 1125, 1500}) EXPECT_EQ(Pixel(p, 5850 + o, 1550), 0x202020) << o;

  p.DisegnaSettori(0, 0, -1, 3); // the pointer over TxtL_div(2)
  EXPECT_EQ(Pixel(p, 3800, 1300), 0x0000FF);
  EXPECT_EQ(Pixel(p, 4450, 1300), 0x0000FF);
  EXPECT_EQ(Pixel(p, 4125, 1575), 0x0000FF) << "the length mark";
  EXPECT_EQ(p.PicSfondo->Surface().PixelAt(3800 / 15 + 1, 1300 / 15), 0x0000FF) << "3 wide";
  p.DisegnaSettori(0, 0, 0, 0);
  EXPECT_EQ(Pixel(p, 3800, 1300), 0x202020);
}

TEST_F(ExhaustPage, LiveLimitsAndCheck) {
  FRMINS_SCARICO p;
  p.show();
  p.MostraIntervallo(13);
  EXPECT_EQ(p.Pannello->text(), "[StatusBar] 26 [30.0; 54.0] mm");
  p.PartizioneDivergenteCorrente = 2;
  p.MostraIntervallo(15);
  EXPECT_EQ(p.Pannello->text(), "[StatusBar] 26 [54.0; 500.0] mm");
  p.MostraIntervallo(16);
  EXPECT_EQ(p.Pannello->text(), "[StatusBar] 26 [0.05; 107.99] mm");

  p.OptFasaturaVariabileScarico[0]->setChecked(true);
  EXPECT_TRUE(p.TxtDatiScarico[0]->isEnabled());
  Scrivi(p.TxtDatiScarico[0], "999");
  TestSupport::ScriptedMessages msg;
  p.CmdNext_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [FRMSCARICO] 3. [MsgBox] 18: [1000; 20000] RPM. [MsgBox] 2");
  Scrivi(p.TxtDatiScarico[0], "8000");
  Scrivi(p.TxtDatiScarico[2], "7999");
  p.CmdNext_Click();
  EXPECT_EQ(msg.Shown().back().prompt, "[MsgBox] 1: [FRMSCARICO] 5. [MsgBox] 18: [8000; 20000] RPM. [MsgBox] 2");
  Scrivi(p.TxtDatiScarico[2], "9000");
  p.CmdNext_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Taratura);
  const DatiScarico& d = Generale::Prove[1].Scarico;
  EXPECT_EQ(d.Inserito, -1);
  EXPECT_EQ(d.RegimeFaseMinima, 8000);
  EXPECT_FLOAT_EQ(d.LunghezzaTotale, 850);
  EXPECT_EQ(Generale::PaginaReport, 5);
}

// The header inlet's greatest diameter is 1.5 times the exhaust's width: for an exhaust
// typed 0.8 in wide that is 30.48 mm, exactly 1.2 in, which the hint shows as its end and
// the box takes typed and stores; a thousandth more is refused.
TEST_F(ExhaustPage, AnEndExactInInchesIsTheEndTyped) {
  EntryTest::Unita(1);
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
  Generale::Prove[1].Luci[LuceScaricoPrincipale].Larghezza = Generale::Lettura("0.8").Interno(f);
  FRMINS_SCARICO p;
  p.show();
  p.MostraIntervallo(12);
  EXPECT_EQ(p.Pannello->text(), "[StatusBar] 26 [0.394; 1.2] in");
  Scrivi(p.TxtDI_iniz, "1.201");
  EXPECT_EQ(p.TxtDI_iniz->text(), "1.20") << "a thousandth beyond the end";
  Scrivi(p.TxtDI_iniz, "1.2");
  EXPECT_EQ(p.TxtDI_iniz->text(), "1.2");
  TestSupport::ScriptedMessages msg;
  p.CmdNext_Click();
  for (const auto& m : msg.Shown()) ADD_FAILURE() << m.prompt;
  EXPECT_EQ(Generale::Prove[1].Scarico.DiametroInizialeIngresso, Generale::Lettura("1.2").Interno(f));
}

// The angle boxes take the decimals their hints show: an angle within its range is typed
// and stored as typed, not cut to its whole degrees by the key filter.
TEST_F(ExhaustPage, AnglesAreStoredAsTyped) {
  FRMINS_SCARICO p;
  p.show();
  QTest::mouseClick(p.OptFasaturaVariabileScarico[0], Qt::LeftButton);
  Scrivi(p.TxtDatiScarico[1], "83.75");
  Scrivi(p.TxtDatiScarico[3], "49.99");
  EXPECT_EQ(p.TxtDatiScarico[1]->text().toStdString(), "83.75");
  EXPECT_EQ(p.TxtDatiScarico[3]->text().toStdString(), "49.99");
  TestSupport::ScriptedMessages msg;
  QTest::mouseClick(p.CmdNext, Qt::LeftButton);
  EXPECT_TRUE(msg.Shown().empty());
  const DatiScarico& d = Generale::Prove[1].Scarico;
  ASSERT_EQ(d.Inserito, -1);
  EXPECT_FLOAT_EQ(d.AngoloCondottoScarico, 49.99f);
  EXPECT_FLOAT_EQ(d.AngoloFaseMinima, 83.75f);
}

// The minimum phase opens the exhaust no earlier than its own timing (84 degrees before
// BDC here): its hint says so, its key filter takes no more, and Next stores the end.
TEST_F(ExhaustPage, TheMinimumPhaseOpensNoEarlierThanTheExhaust) {
  FRMINS_SCARICO p;
  p.show();
  QTest::mouseClick(p.OptFasaturaVariabileScarico[0], Qt::LeftButton);
  p.MostraIntervallo(1);
  EXPECT_EQ(p.Pannello->text(), QString::fromUtf8("[StatusBar] 26 [0.0; 84.0] \u00B0"));
  p.TxtDatiScarico[1]->selectAll();
  QTest::keyClicks(p.TxtDatiScarico[1], "85");
  EXPECT_EQ(p.TxtDatiScarico[1]->text().toStdString(), "8");
  Scrivi(p.TxtDatiScarico[1], "84.01");
  EXPECT_EQ(p.TxtDatiScarico[1]->text().toStdString(), "84.0");
  TestSupport::ScriptedMessages msg;
  QTest::mouseClick(p.CmdNext, Qt::LeftButton);
  EXPECT_TRUE(msg.Shown().empty());
  ASSERT_EQ(Generale::Prove[1].Scarico.Inserito, -1);
  EXPECT_FLOAT_EQ(Generale::Prove[1].Scarico.AngoloFaseMinima, 84);
}

// The minimum-phase angle is stored only with variable timing on. A page stored with it
// off shows the greyed angle's default (the exhaust's own timing) again when it opens, as
// before the Save, and ticking Yes then stores that default, not a 0 nobody typed.
TEST_F(ExhaustPage, TheGreyedMinimumPhaseAngleKeepsItsDefaultAcrossASave) {
  TestSupport::ScriptedMessages msg;
  {
    FRMINS_SCARICO p;
    p.show();
    EXPECT_EQ(p.TxtDatiScarico[1]->text().toStdString(), "84.0");
    EXPECT_FALSE(p.TxtDatiScarico[1]->isEnabled());
    QTest::mouseClick(p.CmdNext, Qt::LeftButton);
    ASSERT_EQ(Generale::Prove[1].Scarico.Inserito, -1);
    EXPECT_EQ(Generale::Prove[1].Scarico.FasaturaVariabile, 0);
  }
  FRMINS_SCARICO p;
  p.show();
  EXPECT_EQ(p.TxtDatiScarico[1]->text().toStdString(), "84.0") << "the greyed box after the Save";
  QTest::mouseClick(p.OptFasaturaVariabileScarico[0], Qt::LeftButton);
  ASSERT_TRUE(p.TxtDatiScarico[1]->isEnabled());
  QTest::mouseClick(p.CmdNext, Qt::LeftButton);
  EXPECT_TRUE(msg.Shown().empty());
  EXPECT_EQ(Generale::Prove[1].Scarico.FasaturaVariabile, -1);
  EXPECT_FLOAT_EQ(Generale::Prove[1].Scarico.AngoloFaseMinima, 84);
}

// Boxes beyond the counts keep what was typed in them while the page stays loaded: the
// summary report that Data opens closes over the page, which loads its group again.
TEST_F(ExhaustPage, HiddenPartitionsKeepTheirTextsAcrossTheReport) {
  int riepiloghi = 0;
  Entry::Servizi.ApriRiepilogo = [&] { ++riepiloghi; };
  FRMINS_SCARICO p;
  p.show();
  Scrivi(p.TxtDatiScarico[4], "3");
  Scrivi(p.TxtDF_div[3], "120");
  Scrivi(p.TxtL_div[3], "90");
  Scrivi(p.TxtDatiScarico[5], "2");
  Scrivi(p.TxtDF_conv[2], "20");
  Scrivi(p.TxtL_conv[2], "80");
  Scrivi(p.TxtDatiScarico[4], "2");
  Scrivi(p.TxtDatiScarico[5], "1");
  ASSERT_FALSE(p.TxtDF_div[3]->isVisibleTo(&p));
  p.CmdDati_Click();
  ASSERT_EQ(riepiloghi, 1);
  EXPECT_EQ(p.TxtDatiScarico[4]->text(), "2") << "the stored count";
  EXPECT_FALSE(p.TxtDF_div[3]->isVisibleTo(&p));
  EXPECT_EQ(p.TxtDF_div[3]->text(), "120");
  EXPECT_EQ(p.TxtL_div[3]->text(), "90");
  EXPECT_EQ(p.TxtDF_conv[2]->text(), "20");
  EXPECT_EQ(p.TxtL_conv[2]->text(), "80");
  // Shown again, they hold the texts; a page shown afresh has them empty.
  Scrivi(p.TxtDatiScarico[4], "3");
  EXPECT_TRUE(p.TxtDF_div[3]->isVisibleTo(&p));
  EXPECT_EQ(p.TxtDF_div[3]->text(), "120");
  FRMINS_SCARICO nuova;
  nuova.show();
  EXPECT_TRUE(nuova.TxtDF_div[3]->text().isEmpty());
  EXPECT_TRUE(nuova.TxtL_conv[2]->text().isEmpty());
}

} // namespace

namespace {

// A reference engine: the page shows its pipe with two divergent partitions.
TEST_F(ExhaustPage, ReferenceEngine) {
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", nome = "porta125.zrv";
  TestSupport::UseProgramFolder();
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  const char* dir = std::getenv("ZARVEL_SCREENSHOTS");
  if (dir) LOADTXT2::CaricaLingua(); // the shipped texts, for the picture
  FRMINS_SCARICO p;
  p.show();
  EXPECT_EQ(p.LblLunghezzaMarmitta->text(), "790.0");
  for (int x : {3150, 4125, 5100}) EXPECT_EQ(Pixel(p, x, 1575), 0x202020) << x;
  // ZARVEL_SCREENSHOTS names a folder to keep a picture of the page for a person to look at.
  if (dir) p.grab().save(QString(dir) + "/exhaust-porta125.png");
}

} // namespace

namespace {
// Every caption of the pipe picture stands where nothing is drawn: no leader from a box to
// the pipe runs through one (the boxes themselves are framed and left out).
TEST_F(ExhaustPage, NoLineRunsThroughACaption) {
  FRMINS_SCARICO p;
  p.show();
  const QImage& disegno = p.PicSfondo->Surface().Image();
  int didascalie = 0;
  for (const QLabel* l : p.PicSfondo->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (l->frameShape() != QFrame::NoFrame || l->text().isEmpty() || !l->isVisible()) continue;
    ++didascalie;
    const QRect r = l->geometry().intersected(disegno.rect());
    int segnati = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) segnati += disegno.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(segnati, 0) << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
  }
  EXPECT_GE(didascalie, 6);
}
} // namespace
