// The simulation window: layout, diagram words and places, trace scale, read-out, and a
// live sweep driven by the window's buttons.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "MotoreProva.h"
#include "core/GeneraleUnita.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "simulation/DiagrammaSimulazione.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

using namespace Prest;

TEST(DiagrammaSimulazione, LayoutFollowsTheClientSize) {
  for (auto [W, H] : {std::pair{1280, 960}, std::pair{800, 600}}) {
    const LayoutSimulazione l = DisponiControlli(W, H);
    EXPECT_EQ(l.PicGrafico, QRect(8, 8, W - 16, H - 24 - 25));
    EXPECT_EQ(l.ShpGrafico, QRect(80, 64, W - 16 - 80 - 28, H - 24 - 25 - 64 - 68));
    const QRect& s = l.ShpGrafico;
    EXPECT_EQ(l.DiagrammaDestra, s.left() + s.width() - 1);
    EXPECT_EQ(l.DiagrammaBasso, s.top() + s.height() - 1);
    EXPECT_FLOAT_EQ(l.PixelPerGrado * 360, l.DiagrammaDimensioni[0]);
    for (int i = 1; i <= 15; ++i)
      EXPECT_FLOAT_EQ(l.GrigliaOrizzontale[static_cast<size_t>(i)], l.DiagrammaBasso - i * (s.height() - 1) / 16.0f);
    for (int i = 1; i <= 7; ++i)
      EXPECT_FLOAT_EQ(l.GrigliaVerticale[static_cast<size_t>(i)], l.DiagrammaSinistra + i * (s.width() - 1) / 8.0f);
    const int lefts[7] = {32, 208, 304, 400, 496, 668, 778};
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(l.Riga[i].left(), lefts[i]);
      EXPECT_EQ(l.Riga[i].top(), H - 8 - l.Riga[i].height());
    }
  }
  const LayoutSimulazione minima = DisponiControlli(10, 10);
  EXPECT_GE(minima.ShpGrafico.width(), 1);
  EXPECT_GE(minima.PicGrafico.height(), 1);
}

TEST(DiagrammaSimulazione, AxisLabelsMarkersAndScale) {
  const auto p = EtichettePressione(2, 1);
  EXPECT_EQ(p[16], "2");
  EXPECT_EQ(p[15], "1.9");
  EXPECT_EQ(p[1], "0.5");
  EXPECT_EQ(p[0], "0.4");
  const auto a = EtichetteAngoli(90);
  EXPECT_EQ(a[0], "90");
  EXPECT_EQ(a[1], "135");
  EXPECT_EQ(a[8], "450");
  const float L = 80, q = 2.5f;
  EXPECT_FLOAT_EQ(XMarcatore(360, 90, L, q), L + 270 * q); // top dead centre
  EXPECT_FLOAT_EQ(XMarcatore(180, 90, L, q), L + 90 * q);  // bottom dead centre
  EXPECT_FLOAT_EQ(XMarcatore(270, 90, L, q), L + 180 * q); // exhaust closing
  EXPECT_FLOAT_EQ(XMarcatore(0, 90, L, q), L + 270 * q);   // TDC as 0 or 360: one place
  EXPECT_FLOAT_EQ(XMarcatore(540, 90, L, q), L + 90 * q);
  // Trace baselines: with top value S ratio r lies at top + (S - r) * H / 1.6.
  for (float S : {2.0f, 3.0f}) {
    const BasiTraccia b = BasiDiagramma(64, 400, S);
    const float r2 = b.scarico - (2 - 1) * b.scala;
    EXPECT_FLOAT_EQ(r2, 64 + (S - 2) * 400 / 1.6f);
    EXPECT_FLOAT_EQ(b.aspirazione - b.scarico, 100);
  }
}

TEST(DiagrammaSimulazione, CursorReadOut) {
  const QRect plot(80, 64, 721, 401);
  auto r = LetturaCursore(80, 64, plot, 95, 2, 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->angolo, "95");
  EXPECT_EQ(r->pressione, "2");
  r = LetturaCursore(80 + 720, 64 + 400, plot, 95, 2, 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->angolo, "455");
  EXPECT_EQ(r->pressione, "0.4");
  EXPECT_EQ(LetturaCursore(80, 64, plot, 95, 3, 1)->pressione, "3");
  EXPECT_FALSE(LetturaCursore(80 + 721, 100, plot, 95, 2, 1));
  EXPECT_FALSE(LetturaCursore(100, 64 + 401, plot, 95, 2, 1));
}

namespace {

class FinestraPrestazioni : public ::testing::Test {
protected:
  ShellTest::CartellaPrivata cartella;
  void SetUp() override {
    TestSupport::UseProgramFolder();
    Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    MotoreProva::Imposta(8000, 9000, 1000);
    Platform::DeleteSetting("Zarvel", "Settings");
  }
  void TearDown() override { Platform::SetYieldHandler(nullptr); }
  // Calls f every few milliseconds while the window's run goes on; f returns false when done.
  static void Durante(std::function<bool(FrmPrestazioni*)> f) {
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, f] {
      auto* w = dynamic_cast<FrmPrestazioni*>(QApplication::activeModalWidget());
      if (w && w->isVisible() && !f(w)) t->stop();
    });
    t->start();
    FrmPrestazioni::Esegui(nullptr);
    delete t;
  }
};

} // namespace

TEST_F(FinestraPrestazioni, PauseStepAndResume) {
  int fase = 0;
  int64_t passi = 0;
  int attese = 0;
  int rossi = 0, griglia = 0;
  Durante([&](FrmPrestazioni* w) {
    switch (fase) {
    case 0:
      if (PassiEseguiti < 300) return true; // into the second revolution
      w->CmdState->click();
      EXPECT_EQ(w->CmdState->property("Tag").toString(), "STOP");
      EXPECT_EQ(Platform::ToLatin1(w->CmdState->text()), LOADTXT2::Testo(LOADTXT2::FrmPrestazioni, 21));
      EXPECT_TRUE(w->CmdStep->isEnabled());
      passi = PassiEseguiti;
      fase = 1;
      return true;
    case 1: {
      // A step the driver had already begun when the pause came may still end.
      if (++attese == 2) passi = PassiEseguiti;
      if (attese < 6) return true;
      EXPECT_EQ(PassiEseguiti, passi) << "a paused run makes no step";
      const QImage img = w->PicGrafico->grab().toImage();
      const QRect& plot = w->Layout.ShpGrafico;
      for (int y = plot.top() + 1; y < plot.bottom(); ++y)
        for (int x = plot.left() + 1; x < plot.right(); ++x) {
          const QColor c = img.pixelColor(x, y);
          if (c == QColor(255, 0, 0)) ++rossi;
        }
      const int xg = static_cast<int>(w->Layout.GrigliaVerticale[4]);
      for (int y = plot.top(); y < plot.bottom(); ++y)
        if (img.pixelColor(xg, y) == QColor(0x80, 0x80, 0x80)) ++griglia;
      w->CmdStep->click();
      w->CmdStep->click();
      EXPECT_EQ(PassoSingolo, 0) << "two presses cancel each other";
      w->CmdStep->click();
      attese = 0;
      fase = 2;
      return true;
    }
    case 2:
      if (++attese < 5) return true;
      EXPECT_EQ(PassiEseguiti, passi + 1);
      EXPECT_EQ(PassoSingolo, 0);
      w->CmdState->click();
      EXPECT_EQ(w->CmdState->property("Tag").toString(), "PLAY");
      EXPECT_FALSE(w->CmdStep->isEnabled());
      fase = 3;
      return false;
    }
    return false;
  });
  EXPECT_EQ(fase, 3);
  EXPECT_GT(rossi, 20) << "the exhaust trace shows on the plot";
  EXPECT_GT(griglia, 20) << "the grid shows under it";
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  // A normal end saves the legend settings: 30 keys.
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_NE(Platform::GetSetting("Zarvel", "Settings", "SimulationViewPlot" + n, "Not Used"), "Not Used");
    EXPECT_NE(Platform::GetSetting("Zarvel", "Settings", "SimulationTopLabel" + n, "Not Used"), "Not Used");
  }
  EXPECT_EQ(Platform::GetSetting("Zarvel", "Settings", "SimulationViewPlot0", ""), "1");
  EXPECT_EQ(Platform::GetSetting("Zarvel", "Settings", "SimulationViewPlot3", ""), "0");
}

TEST_F(FinestraPrestazioni, EscAbortsWithoutFinishOrSettings) {
  bool legenda = true;
  Durante([&](FrmPrestazioni* w) {
    legenda = w->label[0]->isVisible();
    QTest::keyClick(w, Qt::Key_Escape);
    return false;
  });
  EXPECT_FALSE(legenda) << "a first run shows no legend";
  EXPECT_EQ(Interrompi, -1);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
  EXPECT_EQ(Platform::GetSetting("Zarvel", "Settings", "SimulationViewPlot0", "Not Used"), "Not Used");
}

TEST_F(FinestraPrestazioni, SavedChoicesTickCurvesAndLabelsAndTheLayoutSetsTheGlobals) {
  Platform::SaveSetting("Zarvel", "Settings", "SimulationViewPlot5", "1");
  Platform::SaveSetting("Zarvel", "Settings", "SimulationViewPlot1", "2");
  Platform::SaveSetting("Zarvel", "Settings", "SimulationViewPlot2", "0");
  bool visto = false;
  Durante([&](FrmPrestazioni* w) {
    visto = true;
    EXPECT_TRUE(w->ChkCurve[5]->isChecked());
    EXPECT_TRUE(w->label[5]->isVisible());
    EXPECT_EQ(w->ChkCurve[1]->checkState(), Qt::Checked);
    EXPECT_FALSE(w->ChkCurve[2]->isChecked());
    EXPECT_FALSE(w->label[2]->isVisible());
    EXPECT_FLOAT_EQ(DiagrammaSinistra, 80);
    EXPECT_FLOAT_EQ(PixelPerGrado * 360, DiagrammaDimensioni[0]);
    EXPECT_EQ(Platform::ToLatin1(w->LblYData[16]->text()), "2");
    EXPECT_EQ(Platform::ToLatin1(w->LblYData[0]->text()), "0.4");
    EXPECT_TRUE(w->LblChiusScar->isVisible());
    EXPECT_FALSE(w->LblPMS[1]->isVisible());
    return false;
  });
  EXPECT_TRUE(visto);
}
