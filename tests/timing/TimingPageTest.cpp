// The timing page in its window: loading and storing on opening, the buttons, view
// mode, the readout and the printout.
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "../entry/EntryTestSupport.h"
#include "FigureLuciTest.h"
#include "TestSupport.h"
#include "entry/FRMINS_MANOV.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "project/Calcoli.h"
#include "project/CommonDialogForm.h"
#include "project/ProjectFile.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "timing/FRMDISTR.h"

namespace {

class TimingPage : public ::testing::Test {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    DatiProva& p = Generale::Prove[1];
    p.Manovellismo.Corsa = 54;
    p.Manovellismo.LunghezzaBiella = 110;
    p.Manovellismo.Alesaggio = 54;
    p.Manovellismo.RegimeStudio = 14000;
    Calcoli::CaricaDatiManovellismo(1);
    Calcoli::AggiornaCinematica(1);
  }
  static void Apri(FRMDISTR& p, int16_t modo) {
    p.AttivaDati(modo);
    p.resize(900, 600);
    p.show();
    QApplication::processEvents();
  }
};

TEST_F(TimingPage, OpeningShowsAndStoresTheDefaults) {
  Generale::ProvaSalvata[1] = -1;
  FRMDISTR p;
  Apri(p, 1);
  EXPECT_EQ(p.TxtDati[0]->text(), "90.0");
  EXPECT_EQ(p.TxtDati[1]->text(), "180.0");
  EXPECT_EQ(p.TxtDati[4]->text(), "70.0");
  EXPECT_EQ(p.TxtDati[2]->text(), "") << "no auxiliary exhaust";
  EXPECT_FALSE(p.TxtDati[2]->isEnabled());
  EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AngoloApertura, 90);
  EXPECT_EQ(Generale::Prove[1].DistribuzioneInserita, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "the defaults were stored";
  const auto& s = p.PicDiagramma->Surface();
  const int cx = static_cast<int>(s.ScaleWidth() / 2), cy = static_cast<int>(s.ScaleHeight() / 2);
  const int r = static_cast<int>(std::min(s.ScaleWidth(), s.ScaleHeight()) * 0.4);
  EXPECT_EQ(s.PixelAt(cx, cy + r - r / 10 - 3), 0x0000FF) << "the exhaust ring at the bottom";
  EXPECT_EQ(s.PixelAt(cx + 20, 18), 0xFFFFFF) << "the top arrow";

  // A stored test looked at again stays saved.
  Generale::ProvaSalvata[1] = -1;
  FRMDISTR q;
  Apri(q, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  EXPECT_FALSE(q.TxtDati[0]->isEnabled());
  EXPECT_FALSE(q.CmdOK->isEnabled());
  EXPECT_FALSE(q.CmdNext->isVisibleTo(&q));
}

// Every row's caption reads on its ring's colour when its ports exist: the boost row's
// cyan on pale blue gives way to black.
TEST_F(TimingPage, EveryPortRowCaptionReadsOnItsRingColour) {
  auto& luci = Generale::Prove[1].Luci;
  for (int l : {LuceScaricoAusiliario, LuceTravaso2, LuceTravaso3, LuceBoost, LuceAspirazione})
    luci[static_cast<size_t>(l)].Presente = -1;
  FRMDISTR p;
  Apri(p, 1);
  ASSERT_TRUE(p.LblFasi[5]->isEnabled()) << "the boost row";
  for (size_t r = 0; r < 7; ++r) {
    if (!p.LblFasi[r]->isEnabled()) continue;
    const TestSupport::CaptionLetta c = TestSupport::LeggiCaption(p.LblFasi[r]);
    EXPECT_GE(c.contrasto, 3.0) << "row " << r << ": " << c.testo.name().toStdString() << " on "
                                << c.sfondo.name().toStdString();
  }
}

// In view mode as in edit mode, the caption of a port group the engine lacks is greyed
// and reads unlike the captions of the groups it has: engines with the optional groups
// present one by one, each row looked at in both modes.
TEST_F(TimingPage, ViewModeGreysTheCaptionsOfAbsentGroupsAsEditModeDoes) {
  struct Caso {
    const char* motore;
    std::vector<int> luci;
  };
  const Caso casi[] = {{"main exhaust and first pair only", {}},
                       {"auxiliary exhaust and boost", {LuceScaricoAusiliario, LuceBoost}},
                       {"three pairs, intake and extension", {LuceTravaso2, LuceTravaso3, LuceAspirazione, LuceAspirazioneProlungata}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.motore);
    auto& luci = Generale::Prove[1].Luci;
    for (auto& l : luci) l.Presente = 0;
    for (int l : {LuceScaricoPrincipale, LuceTravaso1}) luci[static_cast<size_t>(l)].Presente = -1;
    for (int l : c.luci) luci[static_cast<size_t>(l)].Presente = -1;
    FRMDISTR modifica, vista;
    Apri(modifica, 1);
    Apri(vista, 0);
    for (size_t r : {1u, 3u, 4u, 5u, 6u, 7u}) {
      EXPECT_EQ(vista.LblFasi[r]->isEnabled(), modifica.LblFasi[r]->isEnabled()) << "row " << r;
      const TestSupport::CaptionLetta a = TestSupport::LeggiCaption(modifica.LblFasi[r]);
      const TestSupport::CaptionLetta b = TestSupport::LeggiCaption(vista.LblFasi[r]);
      EXPECT_EQ(b.testo.name().toStdString(), a.testo.name().toStdString()) << "row " << r << " in view mode";
    }
  }
}

TEST_F(TimingPage, ButtonsAndRules) {
  FRMDISTR p;
  Apri(p, 1);
  p.TxtDati[0]->clear();
  TestSupport::ScriptedMessages msg;
  p.CmdOK_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(
      msg.Shown()[0].prompt,
      "[MsgBox] 1: [DIAGRAMMADISTRIBUZIONE] 7 [COMMON] 21 [COMMON] 28. [MsgBox] 18: [4.03; 149.99] \xB0. [MsgBox] 2");
  // A typed angle comes back as stored after a real resize.
  p.TxtDati[0]->setText("95");
  p.resize(950, 640);
  QApplication::processEvents();
  EXPECT_EQ(p.TxtDati[0]->text(), "90.0");
  EXPECT_EQ(msg.Shown().size(), 1u);

  p.TxtDati[0]->setText("100");
  p.CmdPrevious_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Manovellismo);
  EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AngoloApertura, 100);
  EXPECT_EQ(Generale::Prove[1].DistribuzioneInserita, 0);

  FRMDISTR q;
  Apri(q, 1);
  q.CmdNext_Click();
  EXPECT_EQ(q.Prossima(), Entry::Pagina::DistanzeLuci);
  EXPECT_EQ(Generale::Prove[1].DistribuzioneInserita, -1);
  EXPECT_GT(Generale::Prove[1].Luci[LuceScaricoPrincipale].AltezzaSpazzata, 0);
}

// An angle typed below its range and refused by OK is named with the range its hint shows,
// as every page's refusal gives it.
TEST_F(TimingPage, ARefusedAngleIsNamedWithTheRangeItsHintShows) {
  FRMDISTR p;
  Apri(p, 1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  QLineEdit* c = p.TxtDati[4];
  TestSupport::CliccaDove(c);
  QTest::keyClick(c, Qt::Key_Home);
  QTest::keyClick(c, Qt::Key_End, Qt::ShiftModifier);
  TestSupport::Digita(c, "0");
  ASSERT_EQ(c->text(), "0");
  const std::string hint = Platform::ToLatin1(p.Pannello->text());
  ASSERT_EQ(hint, "[StatusBar] 26 [4.02; 89.99] \xB0");
  TestSupport::ScriptedMessages msg;
  TestSupport::CliccaDove(p.CmdOK);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt,
            "[MsgBox] 1: [DIAGRAMMADISTRIBUZIONE] 7 [FRMCONFLUCI] 9 [FRMCONFLUCI] 5 1\xB0 "
            "[DIAGRAMMADISTRIBUZIONE] 4 [COMMON] 28. [MsgBox] 18: [4.02; 89.99] \xB0. [MsgBox] 2");
  EXPECT_TRUE(p.isVisible());
}

// After a range message the angle refused has the keyboard focus again, whichever it is.
TEST_F(TimingPage, ARefusedAngleGetsTheFocusBack) {
  TestSupport::ScriptedMessages msg;
  for (int k : {0, 1, 4, 5}) {
    SCOPED_TRACE(k);
    FRMDISTR p;
    Apri(p, 1);
    QApplication::setActiveWindow(&p);
    EntryTest::Scrivi(p.TxtDati[size_t(k)], "");
    msg.Clear();
    QTest::mouseClick(p.CmdOK, Qt::LeftButton);
    ASSERT_EQ(msg.Shown().size(), 1u);
    TestSupport::FuocoTornato(p.TxtDati[size_t(k)]);
  }
}

// The page's boxes as its check reads them.
Distribuzione::Testi TestiDi(const FRMDISTR& f) {
  Distribuzione::Testi t;
  for (size_t k = 0; k < t.size(); ++k) t[k] = Platform::ToLatin1(f.TxtDati[k]->text());
  return t;
}

TEST_F(TimingPage, ReadoutAndHint) {
  FRMDISTR p;
  Apri(p, 1);
  const auto& s = p.PicDiagramma->Surface();
  const double cx = s.ScaleWidth() / 2, cy = s.ScaleHeight() / 2;
  p.PicDiagramma_MouseMove(cx + 50, cy - 50);
  EXPECT_EQ(p.Pannello->text().toStdString(),
            "[DiagrammaDistribuzione] 10: 45.0 \xC2\xB0;    [DiagrammaDistribuzione] 9: 45.0 \xC2\xB0  DPMS");
  // With the exhaust's opening empty its full opening's range holds nothing: the hint
  // names the box to put right and the value it holds.
  EntryTest::Scrivi(p.TxtDati[0], "");
  p.TxtDati[1]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Platform::ToLatin1(p.Pannello->text()),
            "[StatusBar] 26 [MsgBox] 104 [MsgBox] 105 [DiagrammaDistribuzione] 7 [Common] 21 [Common] 28 = 0 \xB0");
  // With box 0 empty, box 6's range holds nothing: every key is taken.
  Generale::Prove[1].Luci[LuceTravaso2].Presente = -1;
  FRMDISTR q;
  Apri(q, 1);
  q.TxtDati[0]->clear();
  EntryTest::Scrivi(q.TxtDati[6], "999");
  EXPECT_EQ(q.TxtDati[6]->text(), "999");
}

// The key filter lets through every value the hint shows and the check takes: with the
// exhaust opening at 149.99 the transfer takes up to 149.98, the auxiliary exhaust's full
// opening up to 179.99; a value past the hint's end is cut at its last key.
TEST_F(TimingPage, TheKeyFilterTakesTheHintsWholeRange) {
  Generale::Prove[1].Luci[LuceScaricoAusiliario].Presente = -1;
  FRMDISTR p;
  Apri(p, 1);
  QApplication::setActiveWindow(&p);
  EntryTest::Scrivi(p.TxtDati[0], "149.99");
  p.TxtDati[4]->setFocus(Qt::TabFocusReason);
  // From the least opening that gives the port a window (0.05 mm at BDC for a 54 mm stroke).
  EXPECT_EQ(p.Pannello->text().toStdString(), "[StatusBar] 26 [4.02; 149.98] \xC2\xB0");
  struct Caso {
    int box;
    const char* testo, *atteso;
  } casi[] = {{4, "149.9", "149.9"}, {4, "149.98", "149.98"}, {4, "149.99", "149.9"},
              {3, "179.99", "179.99"}, {3, "180", "18"}};
  for (const Caso& c : casi) {
    EntryTest::Scrivi(p.TxtDati[static_cast<size_t>(c.box)], c.testo);
    EXPECT_EQ(p.TxtDati[static_cast<size_t>(c.box)]->text().toStdString(), c.atteso) << c.box << " " << c.testo;
  }
  EntryTest::Scrivi(p.TxtDati[4], "149.98");
  EntryTest::Scrivi(p.TxtDati[2], "100");
  EntryTest::Scrivi(p.TxtDati[3], "179.99");
  TestSupport::ScriptedMessages msg;
  QTest::mouseClick(p.CmdOK, Qt::LeftButton);
  EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_FLOAT_EQ(Generale::Prove[1].Luci[LuceTravaso1].AngoloApertura, 149.98f);
  EXPECT_FLOAT_EQ(Generale::Prove[1].Luci[LuceScaricoAusiliario].AngoloMassimaApertura, 179.99f);
}

// A timing box gives its range hint when it gets the keyboard focus, as under the pointer.
TEST_F(TimingPage, ABoxGivesItsRangeHintOnFocus) {
  FRMDISTR p;
  Apri(p, 1);
  QApplication::setActiveWindow(&p);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  p.Pannello->clear();
  p.TxtDati[1]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Platform::ToLatin1(p.Pannello->text()),
            Distribuzione::IntervalloAmmesso(1, TestiDi(p), Generale::Prove[1]));
  EXPECT_FALSE(p.Pannello->text().isEmpty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  auto* dopo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(dopo, nullptr);
  const auto it = std::find(p.TxtDati.begin(), p.TxtDati.end(), dopo);
  ASSERT_NE(it, p.TxtDati.end());
  const int k = static_cast<int>(it - p.TxtDati.begin());
  ASSERT_NE(k, 1);
  EXPECT_EQ(Platform::ToLatin1(p.Pannello->text()),
            Distribuzione::IntervalloAmmesso(k, TestiDi(p), Generale::Prove[1]));
}

TEST_F(TimingPage, PrintsTheDiagramWithItsTable) {
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/timing.pdf";
  Grafici::StampaSuFilePdf(pdf);
  FRMDISTR::StampaPagina = [](int risoluzione, const std::function<void(Platform::Surface&)>& componi) {
    if (!Grafici::ControllaStampante(LOADTXT2::Testo(LOADTXT2::MsgBox, 11))) return false;
    Grafici::LavoroStampa lavoro(risoluzione);
    componi(lavoro.Pagina());
    return lavoro.Fine();
  };
  Generale::Prove[1].Luci[LuceAspirazione].Presente = -1;
  FRMDISTR p;
  Apri(p, 1);
  p.CmdStampa_Click();
  FRMDISTR::StampaPagina = nullptr;
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 1));
  const QString t = TestSupport::TestoPdf(pdf);
  EXPECT_TRUE(t.contains("MORDAX:")) << t.toStdString();
  EXPECT_TRUE(t.contains("[Common] 25 = 0")) << t.toStdString();
  EXPECT_TRUE(t.contains("[Common] 26 = 180")) << t.toStdString();
  EXPECT_TRUE(t.contains("90")) << t.toStdString();
  // Rows 0, 2 and 6 one under the other: exhaust, transfers, intake.
  const int r0 = t.indexOf("[COMMON] 21"), r2 = t.indexOf("[FRMCONFLUCI] 5"), r6 = t.indexOf("[COMMON] 20");
  EXPECT_GE(r0, 0) << t.toStdString();
  EXPECT_GT(r2, r0);
  EXPECT_GT(r6, r2);
  EXPECT_TRUE(t.contains("= 90.0")) << t.toStdString();
  EXPECT_TRUE(t.contains("= 160.0"));

  // The page as printed, at the printer's own 300 dpi.
  QImage img = TestSupport::PaginaPdf(pdf, 300);
  ASSERT_FALSE(img.isNull());
  img = img.convertToFormat(QImage::Format_RGB32);
  if (const char* d = std::getenv("ZARVEL_SCREENSHOTS")) img.save(QString(d) + "/timing-printout.png");
  const double margine = 3.5 / 25.4 * 300; // the PDF printer's margin in pixels
  const double larghezza = img.width() - 2 * margine, altezza = img.height() - 2 * margine;
  const double atteso = 0.4 * larghezza;
  const int xc = img.width() / 2, yc = static_cast<int>(margine + altezza / 2);
  auto bianco = [&](int x, int y) { return qGray(img.pixel(x, y)) > 245; };
  // Top and bottom of the circle, scanned in from the gaps to the dead-centre lines
  // above and below it.
  int alto = yc - static_cast<int>(atteso) - 25, basso = yc + static_cast<int>(atteso) + 25;
  ASSERT_TRUE(bianco(xc, alto));
  ASSERT_TRUE(bianco(xc, basso));
  while (alto < yc && bianco(xc, alto)) ++alto;
  while (basso > yc && bianco(xc, basso)) --basso;
  const double raggio = (basso - alto) / 2.0, cy = (alto + basso) / 2.0;
  EXPECT_NEAR(raggio, atteso, 2.0) << "top " << alto << " bottom " << basso;
  // Its sides on a line well above the ring ends and their labels.
  const int dy = static_cast<int>(0.7 * raggio), yl = static_cast<int>(cy) - dy;
  int sx = static_cast<int>(margine) + 5, dx = img.width() - static_cast<int>(margine) - 5;
  while (sx < xc && bianco(sx, yl)) ++sx;
  while (dx > xc && bianco(dx, yl)) --dx;
  const double corda = (dx - sx) / 2.0;
  EXPECT_NEAR(std::sqrt(corda * corda + double(dy) * dy), atteso, 2.0) << "left " << sx << " right " << dx;
  const double cx = (sx + dx) / 2.0;
  EXPECT_NEAR(cx, margine + larghezza / 2, 2.0);
  // The centre is not filled: round it only the thin lines to the ring ends.
  int pieni = 0, tutti = 0;
  const int rc = static_cast<int>(0.3 * raggio);
  for (int y = -rc; y <= rc; ++y)
    for (int x = -rc; x <= rc; ++x)
      if (x * x + y * y <= rc * rc) {
        ++tutti;
        if (!bianco(static_cast<int>(cx) + x, static_cast<int>(cy) + y)) ++pieni;
      }
  EXPECT_LT(pieni, tutti / 50) << pieni << " of " << tutti;
  // Under the circle each row prints in its ring's colour, rows 0, 2 and 6 in that order.
  auto riga = [&](int32_t colore) {
    const QColor c(Platform::ColorRed(colore), Platform::ColorGreen(colore), Platform::ColorBlue(colore));
    int primo = -1, conta = 0;
    for (int y = static_cast<int>(cy + raggio) + 20; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb q = img.pixel(x, y);
        if (std::abs(qRed(q) - c.red()) < 24 && std::abs(qGreen(q) - c.green()) < 24 &&
            std::abs(qBlue(q) - c.blue()) < 24) {
          if (primo < 0) primo = y;
          ++conta;
        }
      }
    return std::pair{primo, conta};
  };
  const auto [y0, n0] = riga(Disegno::ColoriFasi[0]);
  const auto [y2, n2] = riga(Disegno::ColoriFasi[2]);
  const auto [y6, n6] = riga(Disegno::ColoriFasi[6]);
  EXPECT_GT(n0, 200) << "the exhaust row in red";
  EXPECT_GT(n2, 200) << "the first pair's row in blue";
  EXPECT_GT(n6, 200) << "the intake row in cyan";
  EXPECT_LT(y0, y2);
  EXPECT_LT(y2, y6);
}

// On paper across (A4 and A5, with the PDF choice's margins) and on A5 upright, with every
// port group present (eight rows of angles), the Print button's page stays one page: the
// circle is as large as leaves room for the title, the labels and the table, which come
// in their order on that page.
TEST_F(TimingPage, OnPaperAcrossThePrintoutStaysOnePage) {
  auto& luci = Generale::Prove[1].Luci;
  for (int l : {LuceScaricoAusiliario, LuceTravaso2, LuceTravaso3, LuceBoost, LuceAspirazione,
                LuceAspirazioneProlungata})
    luci[static_cast<size_t>(l)].Presente = -1;
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/timing.pdf";
  FRMDISTR::StampaPagina = [](int risoluzione, const std::function<void(Platform::Surface&)>& componi) {
    if (!Grafici::ControllaStampante(LOADTXT2::Testo(LOADTXT2::MsgBox, 11))) return false;
    Grafici::LavoroStampa lavoro(risoluzione);
    componi(lavoro.Pagina());
    return lavoro.Fine();
  };
  struct Carta {
    const char* nome;
    QPageSize::PageSizeId formato;
    bool orizzontale;
  } carte[] = {{"A4 landscape", QPageSize::A4, true},
               {"A5 landscape", QPageSize::A5, true},
               {"A5 portrait", QPageSize::A5, false}};
  for (const Carta& c : carte) {
    SCOPED_TRACE(c.nome);
    Grafici::StampaSuFilePdf(pdf, 5, 600, c.orizzontale, c.formato);
    FRMDISTR p;
    Apri(p, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, p.CmdStampa->mapTo(&p, p.CmdStampa->rect().center()));
    ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 1));
    const QString t = TestSupport::TestoPdf(pdf);
    int dove = t.indexOf("MORDAX:");
    EXPECT_GE(dove, 0) << t.toStdString();
    for (const char* testo : {"[Common] 25 = 0", "[Common] 26 = 180"}) {
      const int qui = t.indexOf(testo);
      EXPECT_GT(qui, dove) << testo << " in\n" << t.toStdString();
      dove = qui;
    }
    // Eight rows, the last the extended intake with its one angle.
    EXPECT_EQ(t.count(QStringLiteral("= 90.0")) + t.count(QStringLiteral("= 70.0")) >= 2, true) << t.toStdString();
    const int ultima = t.lastIndexOf("[COMMON] 20");
    EXPECT_GT(ultima, dove) << "the intake rows under the circle\n" << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("[COMMON] 20")), 2) << "the intake and the extended intake";
  }
  FRMDISTR::StampaPagina = nullptr;
}

// A restored window dragged smaller than its least size snaps back to it; the side
// panels keep their size at the right edge and leave the diagram's panel clear.
TEST_F(TimingPage, RestoredWindowKeepsItsLeastSize) {
  FRMDISTR p;
  Apri(p, 1);
  p.setWindowState(Qt::WindowNoState);
  const QSize lato0 = p.PanelLaterale[0]->size(), lato1 = p.PanelLaterale[1]->size();
  for (const QSize richiesta : {QSize(300, 200), QSize(640, 900), QSize(1000, 300)}) {
    p.resize(richiesta);
    QApplication::processEvents();
    const QSize minimo = p.minimumSize();
    // The least outer size is 9690 x 6705 twips (646 x 447 px) with the frame, taller
    // only where the side panels would otherwise overlap.
    EXPECT_EQ(minimo.width() + 8, 646);
    EXPECT_GE(minimo.height() + 30, 447);
    EXPECT_LE(minimo.height() + 30, 447 + 20);
    EXPECT_EQ(p.width(), std::max(richiesta.width(), minimo.width()));
    EXPECT_EQ(p.height(), std::max(richiesta.height(), minimo.height()));
    for (auto* l : p.PanelLaterale) EXPECT_EQ(l->geometry().right(), p.width() - 1);
    EXPECT_EQ(p.PanelLaterale[0]->size(), lato0);
    EXPECT_EQ(p.PanelLaterale[1]->size(), lato1);
    EXPECT_LE(p.Panel->geometry().right(), p.PanelLaterale[0]->x());
    EXPECT_LE(p.PanelLaterale[0]->geometry().bottom(), p.PanelLaterale[1]->y());
    EXPECT_LE(p.PanelLaterale[1]->geometry().bottom(), p.StatusBar->y());
  }
  if (const char* d = std::getenv("ZARVEL_SCREENSHOTS")) {
    p.resize(p.minimumSize());
    QApplication::processEvents();
    p.grab().save(QString(d) + "/timing-least-size.png");
  }
}

} // namespace

namespace {

// A reference engine with a rotary valve: the valve ring in the outer band at the top.
TEST_F(TimingPage, ReferenceEngine) {
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", nome = "rotante125.zrv";
  TestSupport::UseProgramFolder();
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  const char* dir = std::getenv("ZARVEL_SCREENSHOTS");
  if (dir) LOADTXT2::CaricaLingua(); // the shipped texts, for the picture
  FRMDISTR p;
  Apri(p, 1);
  ASSERT_TRUE(Distribuzione::GruppiDi(Generale::Prove[1]).valvola);
  const auto& s = p.PicDiagramma->Surface();
  const int cx = static_cast<int>(s.ScaleWidth() / 2), cy = static_cast<int>(s.ScaleHeight() / 2);
  const int r = static_cast<int>(std::min(s.ScaleWidth(), s.ScaleHeight()) * 0.4);
  EXPECT_EQ(s.PixelAt(cx, cy - r + r / 20), 0xFFFF00) << "the valve ring at the top";
  if (dir) p.grab().save(QString(dir) + "/timing-rotante125.png");
}

} // namespace

namespace {

// Triggers a main-window item and hands the timing page it shows to f once it stands
// on the screen (the page has no meta-object of its own to be waited for by type);
// whether it came up.
bool AllaPagina(QAction* voce, const std::function<void(FRMDISTR&)>& f) {
  bool vista = false;
  QTimer attesa;
  attesa.setInterval(10);
  QObject::connect(&attesa, &QTimer::timeout, [&] {
    auto* p = dynamic_cast<FRMDISTR*>(QApplication::activeModalWidget());
    if (!p || !p->isVisible() || vista) return;
    vista = true;
    f(*p);
  });
  attesa.start();
  voce->trigger();
  return vista;
}

// The page reached from the main window's input item 8 on the rotary-valve engine.
TEST_F(TimingPage, OpensFromTheMainWindow) {
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", nome = "rotante125.zrv";
  TestSupport::UseProgramFolder();
  const char* dir = std::getenv("ZARVEL_SCREENSHOTS");
  LOADTXT2::CaricaLingua(); // the main window builds its menus from the language file
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  FRMMENU menu;
  menu.resize(1024, 768);
  menu.show();
  EXPECT_TRUE(AllaPagina(menu.InserimentoItem[8], [&](FRMDISTR& pagina) {
    FRMDISTR* p = &pagina;
    // Every resize (a window manager maximizes the page after it shows) clears the
    // diagram, which is drawn again once the events of the resize are through: the
    // rings are waited for.
    const auto& s = p->PicDiagramma->Surface();
    struct Punti {
      int32_t valvola, scarico, freccia;
    };
    const auto leggi = [&s] {
      const int cx = static_cast<int>(s.ScaleWidth() / 2), cy = static_cast<int>(s.ScaleHeight() / 2);
      const int r = static_cast<int>(std::min(s.ScaleWidth(), s.ScaleHeight()) * 0.4);
      return Punti{s.PixelAt(cx, cy - r + r / 20), s.PixelAt(cx, cy + r - r / 10 - r / 20), s.PixelAt(cx + 20, 18)};
    };
    (void)QTest::qWaitFor([&] { return leggi().valvola == 0xFFFF00 && leggi().scarico == 0x0000FF; },
                          TestSupport::Attesa());
    const Punti letti = leggi();
    EXPECT_EQ(letti.valvola, 0xFFFF00) << "the valve ring at the top";
    EXPECT_EQ(letti.scarico, 0x0000FF) << "the exhaust ring at the bottom";
    EXPECT_EQ(letti.freccia, 0xFFFFFF) << "the top arrow";
    EXPECT_TRUE(p->LblPuntiMorti[0]->isVisible());
    EXPECT_TRUE(p->LblPuntiMorti[1]->isVisible());
    if (dir) p->grab().save(QString(dir) + "/timing-from-menu.png");
    p->CmdChiudi->click();
  }));
}

} // namespace

namespace {

// rotante125's exhaust opened later (84 -> 70) through the page reached from the main
// window: whichever way the page stores it (OK, Next, Previous), the store lists at once what
// another page now refuses, the exhaust page's minimum-phase angle 78 beyond the new timing,
// as the crank page lists such values; storing the same angles again lists nothing more.
TEST_F(TimingPage, AChangeListsTheValuesOtherPagesNowRefuse) {
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", nome = "rotante125.zrv";
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua();
  FRMMENU menu;
  menu.resize(1024, 768);
  menu.show();
  for (const char* uscita : {"OK", "Next", "Previous"}) {
    SCOPED_TRACE(uscita);
    LUCI::ApriProva(cartella, nome);
    ASSERT_EQ(Generale::FileCaricato, -1);
    ASSERT_FLOAT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AngoloApertura, 84);
    ASSERT_FLOAT_EQ(Generale::Prove[1].Scarico.AngoloFaseMinima, 78);
    TestSupport::ScriptedMessages msg;
    const std::string via = uscita;
    EXPECT_TRUE(AllaPagina(menu.InserimentoItem[8], [&](FRMDISTR& p) {
      EntryTest::Scrivi(p.TxtDati[0], "70");
      if (via == "OK") {
        TestSupport::CliccaDove(p.CmdOK);
      } else if (via == "Next") {
        // The distances page that follows is left by its close box.
        ShellTest::QuandoAperta<AREE_DISPOLUCI>([](AREE_DISPOLUCI& d) { d.close(); });
        TestSupport::CliccaDove(p.CmdNext);
      } else {
        ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
        TestSupport::CliccaDove(p.CmdPrevious);
      }
      EXPECT_FLOAT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AngoloApertura, 70);
      ASSERT_EQ(msg.Shown().size(), 1u) << "no list of the values other pages now refuse";
      const std::string& m = msg.Shown()[0].prompt;
      const std::string scarico = Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 1));
      EXPECT_EQ(m.rfind(LOADTXT2::Testo(LOADTXT2::MsgBox, 94), 0), 0u) << m;
      EXPECT_NE(m.find(scarico + ": " + LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 4) + ": 78 \xB0"), std::string::npos) << m;
      EXPECT_NE(m.find("[0.0; 70.0] \xB0"), std::string::npos) << m;
      if (via != "OK") return;
      TestSupport::CliccaDove(p.CmdOK);
      EXPECT_EQ(msg.Shown().size(), 1u) << "the same values listed again";
      p.CmdChiudi->click();
    }));
  }
}

// The reference engines without optional ports, opened as a user opens them, their page
// reached from the main window in edit mode (input item 8) and in view mode (Graphs item
// 3): the caption of every port group the engine lacks is greyed alike, reading faintly
// on its ring's colour (the second pair's deep blue too), and every group it has reads.
TEST_F(TimingPage, TheCaptionsOfAbsentGroupsAreGreyedOnEveryRingColour) {
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua(); // the main window builds its menus from the language file
  const std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori";
  for (const char* nome : {"rotante125.zrv", "lamelle125.zrv"}) {
    std::string dir = cartella, file = nome;
    LUCI::ApriProva(dir, file);
    ASSERT_EQ(Generale::FileCaricato, -1) << nome;
    const Distribuzione::Gruppi g = Distribuzione::GruppiDi(Generale::Prove[1]);
    ASSERT_FALSE(g.travaso2 || g.travaso3 || g.boost || g.ausiliario) << nome;
    const bool esiste[8] = {
        true, g.ausiliario, true, g.travaso2, g.travaso3, g.boost, g.valvola || g.aspirazione, g.prolungata};
    FRMMENU menu;
    menu.resize(1024, 768);
    menu.show();
    for (QAction* voce : {menu.InserimentoItem[8], menu.GraficiItem[3]}) {
      SCOPED_TRACE(std::string(nome) + (voce == menu.InserimentoItem[8] ? ", edit mode" : ", view mode"));
      std::array<TestSupport::CaptionLetta, 8> righe;
      ASSERT_TRUE(voce->isEnabled());
      ASSERT_TRUE(AllaPagina(voce, [&](FRMDISTR& p) {
        for (size_t r = 0; r < 8; ++r) righe[r] = TestSupport::LeggiCaption(p.LblFasi[r]);
        p.CmdChiudi->click();
      })) << "the timing page came up";
      for (size_t r = 0; r < 8; ++r) {
        const TestSupport::CaptionLetta& c = righe[r];
        const std::string colori = c.testo.name().toStdString() + " on " + c.sfondo.name().toStdString();
        if (esiste[r]) EXPECT_GE(c.contrasto, 3.0) << "row " << r << " present, reads: " << colori;
        else EXPECT_LT(c.contrasto, 2.0) << "row " << r << " absent, greyed: " << colori;
      }
    }
  }
}

} // namespace

namespace {

// porta125 in the main window, its timing page opened from the Input menu (edit mode).
class TimingRoads : public FigureLuciTest::Strade {
protected:
  // The exhaust's opening typed over the one shown, then `uscita` on the page.
  void Fasatura(const char* scarico, const std::function<void(FRMDISTR&)>& uscita) {
    bool aperta = false;
    ShellTest::QuandoAperta<FRMDISTR>([&](FRMDISTR& p) {
      aperta = true;
      EntryTest::Scrivi(p.TxtDati[0], scarico);
      uscita(p);
    });
    ASSERT_TRUE(f_->InserimentoItem[8]->isEnabled());
    f_->InserimentoItem[8]->trigger();
    EXPECT_TRUE(aperta);
  }
};

// Whichever way the angles are stored (OK, Next, Previous, Save), every port figure that the
// graphs, tables, report and file read is that of the angles stored: the same as the file's
// reopened in a fresh program.
TEST_F(TimingRoads, EveryStoreLeavesThePortFiguresOfTheAnglesStored) {
  struct Caso {
    const char* nome;
    std::function<void(FRMDISTR&)> uscita;
  };
  const Caso casi[] = {
      {"OK",
       [](FRMDISTR& p) {
         ShellTest::Clicca(p.CmdOK);
         ShellTest::Clicca(p.CmdChiudi);
       }},
      {"Next",
       [](FRMDISTR& p) {
         // The distances page that follows is left by its close box.
         ShellTest::QuandoAperta<AREE_DISPOLUCI>([](AREE_DISPOLUCI& d) { d.close(); });
         ShellTest::Clicca(p.CmdNext);
       }},
      {"Previous",
       [](FRMDISTR& p) {
         ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
         ShellTest::Clicca(p.CmdPrevious);
       }},
      {"Save",
       [](FRMDISTR& p) {
         TestSupport::QuandoAperta<CommonDialog::DialogoFile>(
             [](CommonDialog::DialogoFile& d) { ShellTest::RispondiFile(&d, QStringLiteral("strada")); });
         ShellTest::Clicca(p.CmdSalva);
         ShellTest::Clicca(p.CmdChiudi);
       }},
  };
  // Each way a case of its own: a way that fails leaves the next ones to run as the first.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TestSupport::CasoTabella caso;
    [&] {
      Apri(0);
      Fasatura("88", c.uscita);
      ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AngoloApertura, 88.0f) << "the angle stored";
      Confronta("strada.zrv");
    }();
  }
}

} // namespace

namespace {

// The height the piston uncovers of a port opening `anticipo` degrees before BDC: the
// stroke less the piston's travel from TDC at that crank angle (crank radius r, rod L).
double Spazzata(double corsa, double biella, double anticipo) {
  const double r = corsa / 2, a = (180 - anticipo) * 3.14159265358979323846 / 180;
  const double x = r * (1 - std::cos(a)) + biella - std::sqrt(biella * biella - r * r * std::sin(a) * std::sin(a));
  return corsa - x;
}

// Next on the timing page (a click, after angles typed into the boxes) leaves every stored
// port's swept height that of the angle typed, and the figures that follow from it (the
// angle-area) moved with it: on porta125 whose port design was entered, and on the same
// engine before its port design was entered (the developed view that follows draws from
// those heights).
TEST_F(TimingRoads, NextLeavesEachPortsSweptHeightThatOfTheAngleTyped) {
  for (const bool entrate : {true, false}) {
    SCOPED_TRACE(entrate ? "port design entered" : "port design not entered");
    Apri(0, [entrate](DatiProva& p) {
      if (!entrate) p.LuciInserite = 0;
    });
    const DatiProva prima = Generale::Prove[1];
    const double corsa = prima.Manovellismo.Corsa, biella = prima.Manovellismo.LunghezzaBiella;
    bool aperta = false;
    ShellTest::QuandoAperta<FRMDISTR>([&](FRMDISTR& p) {
      aperta = true;
      EntryTest::Scrivi(p.TxtDati[0], "92");
      EntryTest::Scrivi(p.TxtDati[4], "64");
      ShellTest::QuandoAperta<AREE_DISPOLUCI>([](AREE_DISPOLUCI& d) { d.close(); });
      ShellTest::Clicca(p.CmdNext);
    });
    ASSERT_TRUE(f_->InserimentoItem[8]->isEnabled());
    f_->InserimentoItem[8]->trigger();
    ASSERT_TRUE(aperta);
    const auto& luci = Generale::Prove[1].Luci;
    ASSERT_EQ(luci[LuceScaricoPrincipale].AngoloApertura, 92.0f);
    ASSERT_EQ(luci[LuceTravaso1].AngoloApertura, 64.0f);
    for (const auto& [luce, anticipo] : {std::pair{LuceScaricoPrincipale, 92.0}, std::pair{LuceTravaso1, 64.0}}) {
      const DatiLuce& l = luci[size_t(luce)];
      const double attesa = Spazzata(corsa, biella, anticipo);
      ASSERT_GT(std::fabs(attesa - prima.Luci[size_t(luce)].AltezzaSpazzata), 0.5) << "port " << luce;
      EXPECT_NEAR(l.AltezzaSpazzata, attesa, 0.01) << "port " << luce << ": the swept height after Next";
      if (entrate) {
        EXPECT_NE(l.AreaAngolo, prima.Luci[size_t(luce)].AreaAngolo) << "port " << luce << ": the angle-area";
      }
    }
  }
}

} // namespace
