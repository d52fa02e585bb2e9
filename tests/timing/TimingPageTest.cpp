// The timing page in its window: loading and storing on opening, the buttons, view
// mode, the readout and the printout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../entry/EntryTestSupport.h"
#include "TestSupport.h"
#include "project/Calcoli.h"
#include "project/ProjectFile.h"
#include "report/Stampante.h"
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

TEST_F(TimingPage, ButtonsAndRules) {
  FRMDISTR p;
  Apri(p, 1);
  p.TxtDati[0]->clear();
  TestSupport::ScriptedMessages msg;
  p.CmdOK_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [DIAGRAMMADISTRIBUZIONE] 7 [COMMON] 21 [COMMON] 28. [MsgBox] 2");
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

TEST_F(TimingPage, ReadoutAndHint) {
  FRMDISTR p;
  Apri(p, 1);
  const auto& s = p.PicDiagramma->Surface();
  const double cx = s.ScaleWidth() / 2, cy = s.ScaleHeight() / 2;
  p.PicDiagramma_MouseMove(cx + 50, cy - 50);
  EXPECT_EQ(p.Pannello->text().toStdString(),
            "[DiagrammaDistribuzione] 10: 45.0 \xC2\xB0;    [DiagrammaDistribuzione] 9: 45.0 \xC2\xB0  DPMS");
  p.TxtDati[0]->clear();
  p.CalcolaLimiti(1);
  EXPECT_EQ(Distribuzione::Intervallo(1, p.Limiti), "[StatusBar] 26 [180.1; 180.0] \xB0");
  // With box 0 empty, box 6's maximum is 0: every key is taken.
  Generale::Prove[1].Luci[LuceTravaso2].Presente = -1;
  FRMDISTR q;
  Apri(q, 1);
  q.TxtDati[0]->clear();
  EntryTest::Scrivi(q.TxtDati[6], "999");
  EXPECT_EQ(q.TxtDati[6]->text(), "999");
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
  QProcess testo;
  testo.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(testo.waitForFinished(20000));
  const QString t = QString::fromUtf8(testo.readAllStandardOutput());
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
}

} // namespace

namespace {

// A reference engine with a rotary valve: the valve ring in the outer band at the top.
TEST_F(TimingPage, ReferenceEngine) {
  std::string cartella = TestSupport::SourceDir().toStdString() + "/bench/motori", nome = "rotante125.zrv";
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
