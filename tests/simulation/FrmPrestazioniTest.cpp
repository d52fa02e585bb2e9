// The simulation window: layout, diagram words and places, trace scale, read-out, and a
// live sweep driven by the window's buttons.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "MotoreProva.h"
#include "MotoriRiferimento.h"
#include "core/GeneraleUnita.h"
#include "platform/ChiaviAccesso.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "ports/ValoriLuci.h"
#include "project/Calcoli.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "simulation/DiagrammaSimulazione.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PannelloLamelle.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "timing/DiagrammaDistribuzione.h"
#include "timing/FRMDISTR.h"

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
    // Pause 1095 and Curves 2445 twips wide, so the 2415-twip selector opens inside its button's width.
    const int widths[7] = {137, 73, 89, 89, 163, 101, 89};
    for (size_t i = 0; i < 7; ++i) {
      // The design places where the window is wide enough (Step ends at 867).
      if (W >= 875) {
        EXPECT_EQ(l.Riga[i].left(), lefts[i]);
      }
      EXPECT_EQ(l.Riga[i].width(), widths[i]) << i;
      EXPECT_EQ(l.Riga[i].top(), H - 8 - l.Riga[i].height());
      // Inside the window and clear of the next control, at every width.
      EXPECT_LE(l.Riga[i].left() + l.Riga[i].width(), W - 8) << i;
      if (i >= 1 && i < 6) {
        EXPECT_LE(l.Riga[i].left() + l.Riga[i].width() + 4, l.Riga[i + 1].left()) << i;
      }
    }
  }
  // The slider keeps its place while its words fit beside it, and narrows rather than let
  // "Fast" reach Pause or "Slow" the window's edge.
  const QRect cursore(32, 500, 137, 17);
  for (auto [wMin, wMax, pausa] : {std::tuple{24, 24, 208}, std::tuple{60, 90, 208}, std::tuple{24, 24, 168}}) {
    const PostoCursore p = DisponiCursore(cursore, pausa, wMin, wMax);
    EXPECT_GE(p.minimo.left(), 4);
    EXPECT_EQ(p.minimo.width(), wMin);
    EXPECT_EQ(p.minimo.left() + wMin + 4, p.cursore.left());
    EXPECT_EQ(p.cursore.left() + p.cursore.width() + 4, p.massimo.left());
    EXPECT_LE(p.massimo.left() + p.massimo.width(), pausa - 8) << wMax;
    if (wMin == 24 && pausa == 208) {
      EXPECT_EQ(p.cursore, cursore) << "the design place when the words fit";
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

// Steps and revolutions of the run a window shows (0 before the run has built its state).
int64_t Passi(const FrmPrestazioni* w) { return w->StatoCorsa() ? w->StatoCorsa()->PassiEseguiti : 0; }
int16_t Giri(const FrmPrestazioni* w) { return w->StatoCorsa() ? w->StatoCorsa()->ContatoreCicli : 0; }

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
  // Calls f every few milliseconds while the window's run goes on; f returns false when
  // done. The animation slider slows the run to 0.5 ms a step, so that the checks come
  // during the sweep; with propria the window is the run's own, at full speed.
  // A sweep that ends stays on the screen: it is closed as a user would. A run that goes
  // on after its window closed, or longer than a run may, fails the test, naming it and
  // what is in front, and is stopped.
  static void Durante(std::function<bool(FrmPrestazioni*)> f, bool propria = false) {
    auto* t = new QTimer;
    t->setInterval(5);
    auto fatto = std::make_shared<bool>(false);
    auto vista = std::make_shared<bool>(false);
    auto orologi = std::make_shared<std::pair<QElapsedTimer, QElapsedTimer>>(); // the run's; since its window went
    orologi->first.start();
    QObject::connect(t, &QTimer::timeout, [f, fatto, vista, orologi] {
      auto* w = dynamic_cast<FrmPrestazioni*>(QApplication::activeModalWidget());
      const bool corsa = EsecuzioneInCorso::Attiva();
      if (!w || !w->isVisible()) {
        if (!*vista || !corsa) return;
        if (!orologi->second.isValid()) orologi->second.start();
        if (orologi->second.elapsed() < TestSupport::Attesa() || Interrompi == -1) return;
        ADD_FAILURE() << "the run went on " << orologi->second.elapsed() / 1000.0
                      << " s after its window closed; in front: " << TestSupport::Davanti();
        Interrompi = -1;
        return;
      }
      *vista = true;
      orologi->second.invalidate();
      if (orologi->first.elapsed() >= TestSupport::AttesaLavoroMs && Interrompi != -1) {
        ADD_FAILURE() << "the run of the simulation window did not end within " << TestSupport::AttesaLavoroMs / 1000
                      << " s; in front: " << TestSupport::Davanti();
        Interrompi = -1;
        w->CmdChiudi->click();
        return;
      }
      if (!*fatto && !f(w)) *fatto = true;
      else if (w->Conclusa()) w->CmdChiudi->click();
    });
    t->start();
    if (propria) {
      FrmPrestazioni::Esegui(nullptr);
    } else {
      FrmPrestazioni w;
      w.HScVelocita->setValue(19500);
      FrmPrestazioni::Esegui(nullptr, &w);
    }
    delete t;
  }
};

} // namespace

namespace {
// A left click as the user makes it: at the control's centre, sent to its window, so that
// Qt delivers it to whatever widget lies there.
QPoint Centro(QWidget* c) { return c->mapTo(c->window(), c->rect().center()); }
void Clic(QWidget* c) { QTest::mouseClick(c->window()->windowHandle(), Qt::LeftButton, {}, Centro(c)); }
float Angolo(const FrmPrestazioni* w) { return w->StatoCorsa() ? w->StatoCorsa()->AngoloGiro : 0; }
QString SenzaChiave(QString s) { return s.remove(QLatin1Char('&')); }
// The printer set up as the user sets it for PDF files, each job naming its own file, in
// the printer dialog (which calls dialogo); whether printing goes to PDF.
bool StampaSuFilePdf(const std::function<void()>& dialogo = {}) {
  Grafici::SetDialogoStampante([dialogo](QPrinter& p) {
    if (dialogo) dialogo();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString());
    return true;
  });
  int16_t esito = 0;
  Grafici::ImpostaStampante(esito);
  return Grafici::StampaPdf();
}
} // namespace

// Pause, Step and Run clicked where they stand on the screen while the sweep runs: the
// revolution counter and the crank angle stand still while paused, Step makes one step,
// Run goes on. Nothing lies over the bottom row's controls.
TEST_F(FinestraPrestazioni, PauseStepAndResume) {
  int fase = 0;
  int64_t passi = 0;
  int16_t giri = 0;
  float angolo = 0;
  int attese = 0;
  int rossi = 0, griglia = 0;
  QElapsedTimer orologio; // since the phase's last change
  // Whether a phase has waited long enough for something that must not happen: some
  // turns of the timer and some time both.
  const auto fermo = [&](int turni) { return ++attese >= turni && orologio.elapsed() >= 100; };
  Durante([&](FrmPrestazioni* w) {
    switch (fase) {
    case 0:
      if (Passi(w) < 300) return true; // into the second revolution
      for (QWidget* c : std::initializer_list<QWidget*>{w->HScVelocita, w->CmdState, w->CmdStampa, w->CmdChiudi,
                                                        w->CmdCurve, w->CmdLamelle, w->CmdStep})
        EXPECT_EQ(w->childAt(Centro(c)), c) << c->objectName().toStdString() << " lies under another widget";
      Clic(w->CmdState);
      EXPECT_EQ(w->CmdState->property("Tag").toString().toStdString(), "STOP") << "the click reached Pause";
      EXPECT_EQ(Platform::ToLatin1(SenzaChiave(w->CmdState->text())), LOADTXT2::Testo(LOADTXT2::FrmPrestazioni, 21));
      EXPECT_TRUE(w->CmdStep->isEnabled());
      fase = 1;
      return true;
    case 1: {
      // A step the driver had already begun when the pause came may still end by the next
      // turn; from then on nothing may happen.
      if (attese == 1) {
        passi = Passi(w);
        giri = Giri(w);
        angolo = Angolo(w);
        orologio.start();
      }
      if (!fermo(6)) return true;
      EXPECT_EQ(Passi(w), passi) << "a paused run makes no step";
      EXPECT_EQ(Giri(w), giri) << "the revolution counter stands";
      EXPECT_EQ(Angolo(w), angolo) << "the crank angle stands";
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
      Clic(w->CmdStep);
      Clic(w->CmdStep);
      EXPECT_EQ(PassoSingolo, 0) << "two presses cancel each other";
      Clic(w->CmdStep);
      attese = 0;
      orologio.start();
      fase = 2;
      return true;
    }
    case 2:
      // The step is waited for; then nothing more may happen.
      if (Passi(w) == passi && orologio.elapsed() < TestSupport::Attesa()) return true;
      if (attese == 0) orologio.start();
      if (!fermo(4)) return true;
      EXPECT_EQ(Passi(w), passi + 1) << "Step makes one step";
      EXPECT_NE(Angolo(w), angolo) << "and the crank angle moves with it";
      EXPECT_EQ(PassoSingolo, 0);
      Clic(w->CmdState);
      EXPECT_EQ(w->CmdState->property("Tag").toString().toStdString(), "PLAY");
      EXPECT_FALSE(w->CmdStep->isEnabled());
      passi = Passi(w);
      orologio.start();
      fase = 3;
      return true;
    case 3:
      if (Passi(w) <= passi + 1 && orologio.elapsed() < TestSupport::Attesa()) return true;
      EXPECT_GT(Passi(w), passi + 1) << "Run goes on";
      fase = 4;
      w->HScVelocita->setValue(20000); // the rest of the sweep at full speed
      return false;
    }
    return false;
  });
  EXPECT_EQ(fase, 4);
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

// The same by keyboard: focus starts on Pause, Space pauses, each button has its own
// access key, Tab reaches the buttons.
TEST_F(FinestraPrestazioni, PauseStepAndRunByKeyboard) {
  int fase = 0;
  int64_t passi = 0;
  int attese = 0;
  auto alt = [](FrmPrestazioni* w, QPushButton* b) {
    const QChar k = Platform::ChiaveAccesso(b->text());
    EXPECT_FALSE(k.isNull()) << b->objectName().toStdString() << " has no access key";
    QTest::keyClick(w, static_cast<Qt::Key>(k.unicode()), Qt::AltModifier);
  };
  Durante([&](FrmPrestazioni* w) {
    switch (fase) {
    case 0: {
      if (Passi(w) < 300) return true;
      EXPECT_EQ(QApplication::focusWidget(), w->CmdState);
      const QList<QChar> chiavi = Platform::ChiaviFinestra(w);
      EXPECT_EQ(QSet<QChar>(chiavi.begin(), chiavi.end()).size(), chiavi.size()) << "access keys are distinct";
      for (QPushButton* b : {w->CmdState, w->CmdStampa, w->CmdChiudi, w->CmdCurve, w->CmdLamelle, w->CmdStep})
        EXPECT_EQ(b->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << b->objectName().toStdString();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      EXPECT_EQ(w->CmdState->property("Tag").toString().toStdString(), "STOP") << "Space on Pause pauses";
      fase = 1;
      return true;
    }
    case 1:
      if (++attese == 3) passi = Passi(w);
      if (attese < 6) return true;
      EXPECT_EQ(Passi(w), passi);
      alt(w, w->CmdStep);
      attese = 0;
      fase = 2;
      return true;
    case 2:
      // A mnemonic clicks its button about 100 ms later.
      if (Passi(w) == passi && ++attese < 100) return true;
      EXPECT_EQ(Passi(w), passi + 1) << "the access key of Step steps";
      alt(w, w->CmdState);
      attese = 0;
      fase = 3;
      return true;
    case 3:
      if (w->CmdState->property("Tag").toString() != "PLAY" && ++attese < 100) return true;
      EXPECT_EQ(w->CmdState->property("Tag").toString().toStdString(), "PLAY") << "the access key of Run runs";
      QTest::keyClick(w, Qt::Key_Escape);
      fase = 4;
      return false;
    }
    return false;
  });
  EXPECT_EQ(fase, 4);
}

TEST_F(FinestraPrestazioni, EscAbortsWithoutFinishOrSettings) {
  bool legenda = true;
  Durante(
      [&](FrmPrestazioni* w) {
        legenda = w->label[0]->isVisible();
        QTest::keyClick(w, Qt::Key_Escape);
        return false;
      },
      true);
  EXPECT_TRUE(legenda) << "a first run shows the pressures' names";
  EXPECT_EQ(Interrompi, -1);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
  EXPECT_EQ(Platform::GetSetting("Zarvel", "Settings", "SimulationViewPlot0", "Not Used"), "Not Used");
}

TEST_F(FinestraPrestazioni, SpeedRangeLabelsAreTheCurrentTestsEvenWhenAnotherWasLoadedLast) {
  MotoreProva::Imposta(5000, 6000, 500, 2);
  Calcoli::CaricaDatiSimulazione(2); // the working values are test 2's
  Generale::ProvaCorrente = 1;
  std::string da, a;
  Durante(
      [&](FrmPrestazioni* w) {
        da = Platform::ToLatin1(w->LblGiriIniz->text());
        a = Platform::ToLatin1(w->LblGiriFin->text());
        QTest::keyClick(w, Qt::Key_Escape);
        return false;
      },
      true);
  EXPECT_EQ(da, "8000");
  EXPECT_EQ(a, "9000");
}

TEST_F(FinestraPrestazioni, SavedChoicesTickCurvesAndLabelsAndTheLayoutSetsTheGlobals) {
  Platform::SaveSetting("Zarvel", "Settings", "SimulationViewPlot5", "1");
  Platform::SaveSetting("Zarvel", "Settings", "SimulationViewPlot1", "2");
  Platform::SaveSetting("Zarvel", "Settings", "SimulationViewPlot2", "0");
  bool visto = false;
  Durante([&](FrmPrestazioni* w) {
    if (Passi(w) < 200) return true; // into the first revolution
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
    EXPECT_FALSE(w->CmdLamelle->isEnabled()) << "a piston-port intake has no reed panel";
    // The intake markers stand on this run's intake timing, worked out after the set-up:
    // the port opens 75 degrees before TDC.
    const FasaturaMostrata f = w->Fasatura();
    EXPECT_FLOAT_EQ(f.AperturaAspirazione, 285);
    EXPECT_FLOAT_EQ(f.ChiusuraAspirazione, 75);
    EXPECT_NEAR(w->LblApertAsp->x() + w->LblApertAsp->width() / 2.0,
                XMarcatore(f.AperturaAspirazione, f.AperturaScarico, DiagrammaSinistra, PixelPerGrado), 1);
    EXPECT_NEAR(w->LblChiusAsp->x() + w->LblChiusAsp->width() / 2.0,
                XMarcatore(f.ChiusuraAspirazione, f.AperturaScarico, DiagrammaSinistra, PixelPerGrado), 1);
    for (QLabel* l : w->LetturaDiagnostica) EXPECT_FALSE(l->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    return false;
  });
  EXPECT_TRUE(visto);
}

namespace {

using TestSupport::Strumento;

int32_t Pixel(const QImage& img, int x, int y) {
  const QRgb c = img.pixel(x, y);
  return qRed(c) | qGreen(c) << 8 | qBlue(c) << 16;
}

int Conta(const QImage& img, int32_t colore) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += Pixel(img, x, y) == colore;
  return n;
}

} // namespace

TEST_F(FinestraPrestazioni, ReedPanelShowsAtTheNextRevolutionEnlargesClosesAndReopens) {
  Banco::CreaMotore(1, Generale::Prove[1]); // reed valve with stop plate
  Generale::ProvaCorrente = 1;
  LUCI::RicaricaProve();
  int fase = 0;
  int16_t ciclo = 0;
  Durante([&](FrmPrestazioni* w) {
    const QRect normale = PostoPannelloLamelle(w->width(), w->height(), false);
    const QRect grande = PostoPannelloLamelle(w->width(), w->height(), true);
    switch (fase) {
    case 0:
      EXPECT_TRUE(w->CmdLamelle->isEnabled());
      EXPECT_FALSE(w->PicLamelle->isVisible());
      w->CmdLamelle->click();
      EXPECT_EQ(PannelloLamelleAttivo, -1);
      w->CmdLamelle->click();
      EXPECT_EQ(PannelloLamelleAttivo, -1) << "a second request changes nothing";
      ciclo = Giri(w);
      fase = 1;
      return true;
    case 1: {
      if (!w->PicLamelle->isVisible()) return true;
      EXPECT_GT(Giri(w), ciclo) << "shown at the next revolution";
      // Twips: top 120, left W - W/2 - 120, W/2 wide, 0.65 W/2 high.
      const double W = w->width() * 15.0;
      EXPECT_EQ(w->PicLamelle->geometry(), normale);
      EXPECT_EQ(normale,
                QRect(static_cast<int>(std::lround((W - W / 2 - 120) / 15)), 8,
                      static_cast<int>(std::lround(W / 2 / 15)), static_cast<int>(std::lround(0.65 * W / 2 / 15))));
      const QImage img = w->PicLamelle->Surface().Image();
      EXPECT_GT(Conta(img, 0xFF0000), 50) << "the blue petal";
      EXPECT_GT(Conta(img, 0x0000FF), 50) << "the red stop plate";
      EXPECT_GT(Conta(img, 0x404040), 1000) << "the dark plot box";
      EXPECT_EQ(w->LblLamelle->geometry(), QRect(0, 0, normale.width(), 25));
      EXPECT_EQ(w->CmdCloseLamelle->x() + w->CmdCloseLamelle->width(), normale.width());
      EXPECT_EQ(w->CmdDimension->x() + w->CmdDimension->width(), w->CmdCloseLamelle->x());
      w->CmdDimension->click();
      EXPECT_EQ(w->PicLamelle->geometry(), grande);
      EXPECT_EQ(w->PannelloIngrandito, -1);
      w->CmdCloseLamelle->click();
      EXPECT_FALSE(w->PicLamelle->isVisible());
      EXPECT_EQ(PannelloLamelleAttivo, 0);
      EXPECT_EQ(w->PannelloIngrandito, 0);
      w->CmdCloseLamelle->click(); // not requested: nothing happens
      w->CmdLamelle->click();
      fase = 2;
      return true;
    }
    case 2:
      if (!w->PicLamelle->isVisible()) return true;
      EXPECT_EQ(w->PicLamelle->geometry(), grande) << "reopened as it was closed, enlarged";
      EXPECT_EQ(w->PannelloIngrandito, 0);
      w->CmdDimension->click();
      EXPECT_EQ(w->PicLamelle->geometry(), grande);
      EXPECT_EQ(w->PannelloIngrandito, -1);
      w->CmdDimension->click();
      EXPECT_EQ(w->PicLamelle->geometry(), normale);
      EXPECT_EQ(w->PannelloIngrandito, 0);
      QTest::keyClick(w, Qt::Key_Escape);
      fase = 3;
      return false;
    }
    return false;
  });
  EXPECT_EQ(fase, 3);
  EXPECT_EQ(PannelloLamelleAttivo, 0);
}

// Print in the paused window asks one thing, as every other printout does: the PDF
// file's name (a cancelled name prints nothing, and no printer dialog comes first). The
// page sets its own colours: after the timing diagram, whose page ends in the colour of
// its last row, the title and the scales still print in black.
TEST_F(FinestraPrestazioni, PausedDiagramPrintsToPdfWithItsTraces) {
  FRMMENU menu; // the program's printing services, as the main window installs them
  MotoreProva::ComeDallePagine(); // and its checks of the engine run
  // Saved as "Łukasz.zrv": its record holds only the name's rendering, "?ukasz".
  Generale::Prove[1].NomeProva = "?ukasz";
  LoadSaveFile::PercorsoProva[1] = Platform::PathFromQString(QStringLiteral("/dati/\u0141ukasz.zrv"));
  QTemporaryDir cartellaPdf;
  const QString pdf = cartellaPdf.filePath("diagramma.pdf");
  const QString fasatura = cartellaPdf.filePath("fasatura.pdf");
  int dialoghi = 0, nomi = 0;
  std::optional<QString> risposta = fasatura;
  // The printer set-up as the user makes it: printing to PDF files, each job naming its own.
  Grafici::StampaSuStampanteDiSistema();
  ASSERT_TRUE(StampaSuFilePdf([&] { ++dialoghi; }));
  dialoghi = 0;
  Grafici::SetChiediFilePdf([&](const QString&) {
    ++nomi;
    return risposta;
  });
  ASSERT_TRUE(FRMDISTR::StampaPagina(0, [](Platform::Surface& s) {
    Distribuzione::ComponiStampa(s, "Timing", {{0xFFFF00, "Intake", "100", ""}}); // cyan last
  }));
  ASSERT_TRUE(QFile::exists(fasatura));
  nomi = 0;
  risposta.reset();
  bool stampato = false;
  Durante([&](FrmPrestazioni* w) {
    if (Passi(w) < 900) return true;
    EXPECT_FALSE(w->CmdStampa->isEnabled()) << "no printout while running";
    Clic(w->CmdState);
    EXPECT_TRUE(w->CmdStampa->isEnabled());
    Clic(w->CmdStampa);
    EXPECT_EQ(nomi, 1) << "the file's name is asked";
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled name prints nothing";
    risposta = pdf;
    Clic(w->CmdStampa);
    EXPECT_EQ(nomi, 2);
    stampato = QFile::exists(pdf);
    QTest::keyClick(w, Qt::Key_Escape);
    return false;
  });
  Grafici::SetDialogoStampante(nullptr);
  Grafici::SetChiediFilePdf(nullptr);
  Grafici::StampaSuStampanteDiSistema();
  EXPECT_EQ(dialoghi, 0) << "no printer dialog before the name";
  ASSERT_TRUE(stampato);
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 1));
  const QString testo = TestSupport::TestoPdf(pdf);
  for (const char* t :
       {"EO", "EC", "IO", "TDC", "BDC", "Exhaust pressure", "Crankcase pressure", "Ambient pressure:", "1.01"})
    EXPECT_TRUE(testo.contains(QLatin1String(t))) << t;
  EXPECT_FALSE(testo.contains(QLatin1String("Wiebe")));
  EXPECT_TRUE(testo.contains(QStringLiteral("\u0141ukasz"))) << "the test by its file's real name: " << testo.toStdString();
  EXPECT_FALSE(testo.contains(QLatin1String("?ukasz")));
  // The page rendered: the red exhaust trace lies inside the image (2 cm from the left,
  // 4 cm from the top, the width less 3 cm, half the height less 2 cm).
  const QImage pagina = TestSupport::PaginaPdf(pdf, 150);
  ASSERT_FALSE(pagina.isNull());
  const double pxCm = 150 / 2.54, margine = 0.35 * pxCm;
  const QRect immagine(static_cast<int>(margine + 2 * pxCm), static_cast<int>(margine + 4 * pxCm),
                       static_cast<int>((21 - 0.7 - 3) * pxCm), static_cast<int>(((29.7 - 0.7) / 2 - 2) * pxCm));
  int rossi = 0, blu = 0;
  for (int y = immagine.top() + 3; y < immagine.bottom() - 3; ++y)
    for (int x = immagine.left() + 3; x < immagine.right() - 3; ++x) {
      const QColor c = pagina.pixelColor(x, y);
      rossi += c.red() - std::max(c.green(), c.blue()) > 50;
      blu += c.blue() - std::max(c.green(), c.red()) > 50;
    }
  EXPECT_GT(rossi, 30) << "the exhaust trace";
  EXPECT_GT(blu, 10) << "the intake trace";
  // The title (top left, left of the logo) and the pressure scale (left of the image):
  // ink, none of it coloured.
  auto inchiostro = [&](const QRect& r, int& neri, int& colorati) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = pagina.pixelColor(x, y);
        const int alto = std::max({c.red(), c.green(), c.blue()}), basso = std::min({c.red(), c.green(), c.blue()});
        neri += alto < 90;
        colorati += alto - basso > 80;
      }
  };
  for (const QRect& zona : {QRect(static_cast<int>(margine), static_cast<int>(margine), static_cast<int>(8 * pxCm),
                                  static_cast<int>(1.3 * pxCm)),
                            QRect(static_cast<int>(margine), immagine.top(),
                                  immagine.left() - static_cast<int>(margine) - 4, immagine.height())}) {
    int neri = 0, colorati = 0;
    inchiostro(zona, neri, colorati);
    EXPECT_GT(neri, 100) << "text printed there";
    EXPECT_EQ(colorati, 0) << "printed in black, not in the colour the timing page ended with";
  }
  if (const char* d = std::getenv("ZARVEL_SHOTS")) pagina.save(QString::fromLocal8Bit(d) + "/printout-page.png");
}

namespace {
// The window shown, laid out and labelled as at the start of a run, without a run: it
// reads the timing of the run it is handed (exhaust from 90 to 270 degrees).
bool Attiva(FrmPrestazioni& w) {
  w.resize(1280, 960);
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return false;
  mot = Motore{};
  mot.ConfigAspirazione = 1; // a piston-port intake: its two markers stand
  st = Stato{};
  st.AperturaScarico = 90;
  st.ChiusuraScarico = 270;
  w.Collega(&mot, &st);
  w.Form_Activate();
  return true;
}
} // namespace

// The window laid out and labelled as at the start of a run, without a run: the plot's
// clears, the marker tooltip, the cursor read-out and a legend drop.
TEST_F(FinestraPrestazioni, ClearsTooltipReadOutAndLegendDrop) {
  FrmPrestazioni w;
  ASSERT_TRUE(Attiva(w));
  mot.FasaturaAspirazione = 60; // the intake's names away from TDC's: IO at 300, IC at 60
  w.PosizionaMarcatori();
  PianoDiagramma* piano = w.PicGrafico;
  const QRect& plot = w.Layout.ShpGrafico;
  // TDC at + 270 degrees, BDC at + 90, exhaust closing at + 180.
  auto centro = [](QLabel* l) { return l->x() + l->width() / 2.0; };
  EXPECT_NEAR(centro(w.LblPMS[0]), DiagrammaSinistra + 270 * PixelPerGrado, 1);
  EXPECT_NEAR(centro(w.LblPMI[0]), DiagrammaSinistra + 90 * PixelPerGrado, 1);
  EXPECT_NEAR(centro(w.LblChiusScar), DiagrammaSinistra + 180 * PixelPerGrado, 1);
  const int y = plot.top() + plot.height() / 3;
  w.PreparaDiagramma(false);
  w.Linea(plot.left() + 5, y, plot.right() - 5, y, 0x0000FF);
  auto rossi = [&] {
    const QImage img = piano->grab().toImage();
    int n = 0;
    const float chiusura = piano->Marcatori[0].x; // the red exhaust-closing marker crosses the row
    for (int x = plot.left() + 1; x < plot.right(); ++x)
      if (std::abs(x - chiusura) > 1.5f) n += img.pixelColor(x, y) == QColor(255, 0, 0);
    return n;
  };
  auto griglia = [&] {
    const QImage img = piano->grab().toImage();
    const int xg = static_cast<int>(w.Layout.GrigliaVerticale[1]);
    int n = 0;
    for (int yy = plot.top(); yy < plot.bottom(); ++yy)
      for (int x = xg - 1; x <= xg + 1; ++x) n += img.pixelColor(x, yy) == QColor(0x80, 0x80, 0x80);
    return n;
  };
  EXPECT_GT(rossi(), plot.width() / 2);
  w.PreparaDiagramma(false);
  EXPECT_GT(rossi(), plot.width() / 2) << "the first revolution of the first point clears nothing";
  w.PreparaDiagramma(true);
  EXPECT_EQ(rossi(), 0) << "a later revolution clears the traces";
  EXPECT_GT(griglia(), 20) << "and leaves the grid";
  EXPECT_TRUE(w.LblChiusScar->isVisible());
  EXPECT_FALSE(w.LblXData[4]->text().isEmpty());

  // Tooltip: hovering a marker starts the 500 ms timer; its tick shows the text at the
  // label's right; moving over the plot hides it.
  QMouseEvent sopra(QEvent::MouseMove, QPointF(2, 2), w.LblChiusScar->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.LblChiusScar, &sopra);
  EXPECT_TRUE(w.Timer1.isActive());
  EXPECT_EQ(w.Timer1.interval(), 500);
  EXPECT_FALSE(w.lblToolTip->isVisible());
  w.Timer1_Timer();
  EXPECT_TRUE(w.lblToolTip->isVisible());
  EXPECT_EQ(w.lblToolTip->pos(), QPoint(w.LblChiusScar->x() + w.LblChiusScar->width(), w.LblChiusScar->y()));
  EXPECT_EQ(Platform::ToLatin1(w.lblToolTip->text()), LOADTXT2::Testo(LOADTXT2::ToolTip, 3));
  w.MostraLettura(QPoint(plot.left(), plot.top()));
  EXPECT_FALSE(w.lblToolTip->isVisible());
  EXPECT_FALSE(w.Timer1.isActive());
  EXPECT_EQ(piano->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(Platform::ToLatin1(w.LblAngoloXData->text()), "90");
  w.MostraLettura(QPoint(plot.left() + plot.width(), plot.top()));
  EXPECT_EQ(piano->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(w.LblAngoloXData->text().isEmpty());
  EXPECT_TRUE(w.LblPressioneYData->text().isEmpty());

  // A dropped legend label centres on the drop point.
  QLabel* l = w.label[0];
  l->show();
  l->move(300, 200);
  QTest::mousePress(l, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(53, 43));
  EXPECT_EQ(l->pos(), QPoint(353 - l->width() / 2, 243 - l->height() / 2));
  w.hide();
}

// A window whose size changes after its layout (a screen of another size) is laid out
// again: every control of the bottom row inside it and clear, the traces drawn so far
// carried to the new plot.
TEST_F(FinestraPrestazioni, AResizedWindowIsLaidOutAgainWithItsTraces) {
  FrmPrestazioni w;
  ASSERT_TRUE(Attiva(w));
  EXPECT_LE(w.LblPotenzaData->x() + w.LblPotenzaData->width(), w.PicGrafico->width()) << "the power read-out whole";
  w.PreparaDiagramma(false);
  const QRect prima = w.Layout.ShpGrafico;
  w.Linea(prima.left(), prima.top() + 10, prima.left() + prima.width() / 2, prima.bottom() - 10, 0x0000FF);
  w.resize(LarghezzaMinimaFinestra, AltezzaMinimaFinestra);
  QApplication::processEvents();
  const QRect dopo = w.Layout.ShpGrafico;
  EXPECT_EQ(dopo, DisponiControlli(LarghezzaMinimaFinestra, AltezzaMinimaFinestra).ShpGrafico);
  for (QWidget* c : std::initializer_list<QWidget*>{w.HScVelocita, w.CmdState, w.CmdStampa, w.CmdChiudi, w.CmdCurve,
                                                    w.CmdLamelle, w.CmdStep})
    EXPECT_EQ(w.childAt(Centro(c)), c) << c->objectName().toStdString();
  const auto& t = w.PicGrafico->Tracce[0];
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[0].x(), dopo.left(), 0.5);
  EXPECT_NEAR(t[1].x(), dopo.left() + dopo.width() / 2.0, 1.0) << "halfway across, as before";
  EXPECT_NEAR(t[1].y(), dopo.top() + (prima.height() - 11) * dopo.height() / static_cast<double>(prima.height()), 1.0);
  w.hide();
}

// A dotted line marks the ambient pressure where the pressure axis (the exhaust trace's)
// reads it, captioned with its value: 1.01 and 0.75 bar stand at their own heights, each
// between the axis labels around it; at a scale whose axis starts at 1.4 bar neither shows.
TEST_F(FinestraPrestazioni, TheAmbientPressureLineStandsWhereTheAxisReadsIt) {
  struct Caso {
    float mbar;
    const char* testo;
    size_t sotto, sopra; // the axis labels around it (0 at the bottom), at a scale of 2 bar
  };
  const Caso casi[] = {{1010, "Ambient pressure: 1.01 [Bar]", 6, 7}, {750, "Ambient pressure: 0.75 [Bar]", 3, 4}};
  std::vector<int> righe;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    Generale::Prove[1].Simulazione.PressioneAmbiente = c.mbar;
    FrmPrestazioni w;
    ASSERT_TRUE(Attiva(w));
    const QRect& plot = w.Layout.ShpGrafico;
    for (auto [testo, scala] : {std::pair{"3", 3.0f}, std::pair{"2", 2.0f}}) {
      w.TxtScalaV->show();
      w.TxtScalaV->selectAll();
      QTest::keyClicks(w.TxtScalaV, QString::fromLatin1(testo));
      const QImage img = w.PicGrafico->grab().toImage();
      // The rows of the plot the dotted line's colour runs across.
      std::vector<int> trovate;
      for (int y = plot.top() + 1; y < plot.bottom() && y < img.height(); ++y) {
        int punti = 0;
        for (int x = plot.left() + 1; x < plot.right(); ++x) punti += img.pixelColor(x, y) == QColor(0, 0, 0x80);
        if (punti > plot.width() / 3) trovate.push_back(y);
      }
      if (scala == 3.0f) {
        EXPECT_TRUE(trovate.empty()) << "the ambient pressure lies below an axis from 1.4 to 3 bar";
        EXPECT_FALSE(w.LblAmbiente->isVisible());
        continue;
      }
      ASSERT_EQ(trovate.size(), 1u) << "one dotted line across the plot";
      const int riga = trovate[0];
      righe.push_back(riga);
      // Where the axis reads the pressure: between the centres of its labels, in proportion.
      const double bar = c.mbar / 1000.0, vSotto = Platform::Val(Platform::ToLatin1(w.LblYData[c.sotto]->text())),
                   vSopra = Platform::Val(Platform::ToLatin1(w.LblYData[c.sopra]->text()));
      const double ySotto = w.LblYData[c.sotto]->geometry().center().y() + 0.5,
                   ySopra = w.LblYData[c.sopra]->geometry().center().y() + 0.5;
      ASSERT_TRUE(vSotto < bar && bar < vSopra) << vSotto << " " << vSopra;
      EXPECT_NEAR(riga, ySotto + (bar - vSotto) / (vSopra - vSotto) * (ySopra - ySotto), 1.5);
      ASSERT_TRUE(w.LblAmbiente->isVisible());
      EXPECT_EQ(Platform::ToLatin1(w.LblAmbiente->text()), c.testo);
      EXPECT_NEAR(w.LblAmbiente->y() + w.LblAmbiente->height(), riga, 1) << "the caption stands on its line";
      EXPECT_LE(w.LblAmbiente->x() + w.LblAmbiente->width(), plot.right());
    }
    w.hide();
  }
  ASSERT_EQ(righe.size(), 2u);
  EXPECT_GT(righe[1] - righe[0], 10) << "0.75 bar below 1.01 bar";
}

// The curve selector shows each curve's name in its colour where it reads on the panel,
// on a ground of its own where it would not (the cylinder temperature's yellow); the
// legend labels over the white plot likewise.
TEST_F(FinestraPrestazioni, CurveNamesReadInTheSelectorAndTheLegend) {
  FrmPrestazioni w;
  ASSERT_TRUE(Attiva(w));
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.CmdCurve->mapTo(&w, w.CmdCurve->rect().center()));
  ASSERT_TRUE(w.PicSelCurve->isVisible());
  for (QCheckBox* c : w.ChkCurve) {
    const TestSupport::CaptionLetta l = TestSupport::LeggiCaption(c);
    EXPECT_GE(l.contrasto, 3.0) << c->text().toStdString() << ": " << l.testo.name().toStdString() << " on "
                                << l.sfondo.name().toStdString();
  }
  for (QLabel* l : w.label) {
    l->show();
    const TestSupport::CaptionLetta v = TestSupport::LeggiCaption(l);
    EXPECT_GE(v.contrasto, 3.0) << l->text().toStdString() << ": " << v.testo.name().toStdString() << " on "
                                << v.sfondo.name().toStdString();
  }
  w.hide();
}

namespace {
// Runs the window's own sweep and calls f once on the window when the sweep has finished
// and the window waits for the user; f closes it. True when f ran.
bool AllaFine(const std::function<void(FrmPrestazioni*)>& f) {
  bool visto = false;
  QTimer t;
  t.setInterval(10);
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* w = dynamic_cast<FrmPrestazioni*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible() || !w->Conclusa() || visto) return;
    visto = true;
    f(w);
  });
  t.start();
  FrmPrestazioni::Esegui(nullptr);
  return visto;
}
} // namespace

// A sweep that runs to its end leaves the window on its last diagram, saying so, with
// Print and Close usable and pause and step not; Close then leaves and keeps the
// settings; the legend stands at its places, never at the box's corner, and the slider
// comes back where it was left.
TEST_F(FinestraPrestazioni, FinishedSweepStaysOnItsDiagramUntilClosed) {
  int rossi = 0, rossiFine = 0;
  QPoint legenda0, legenda2;
  const bool visto = AllaFine([&](FrmPrestazioni* w) {
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1) << "the results are stored at once";
    EXPECT_FALSE(w->CmdState->isEnabled());
    EXPECT_FALSE(w->CmdStep->isEnabled());
    EXPECT_TRUE(w->CmdStampa->isEnabled());
    EXPECT_TRUE(w->CmdChiudi->isEnabled());
    EXPECT_TRUE(w->LblTiTolo->text().endsWith(Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::FrmPrestazioni, 26))));
    QTest::qWait(100); // nothing may happen: the window would close itself at once
    EXPECT_TRUE(w->isVisible()) << "the window waits for the user";
    const QImage img = w->PicGrafico->grab().toImage();
    const QRect& plot = w->Layout.ShpGrafico;
    for (int y = plot.top() + 1; y < plot.bottom(); ++y)
      for (int x = plot.left() + 1; x < plot.right(); ++x) rossi += img.pixelColor(x, y) == QColor(255, 0, 0);
    // A whole revolution: the exhaust trace reaches the plot's last quarter.
    for (int y = plot.top() + 1; y < plot.bottom(); ++y)
      for (int x = plot.left() + plot.width() * 3 / 4; x < plot.right(); ++x)
        rossiFine += img.pixelColor(x, y) == QColor(255, 0, 0);
    w->HScVelocita->setValue(18000);
    legenda0 = w->label[0]->pos();
    legenda2 = w->label[2]->pos();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  ASSERT_TRUE(visto);
  EXPECT_EQ(Interrompi, 0) << "closing a finished run aborts nothing";
  EXPECT_GT(rossi, 50) << "the last point's exhaust trace stays drawn";
  EXPECT_GT(rossiFine, 5) << "over a whole revolution";
  EXPECT_NE(legenda0, QPoint(0, 0));
  EXPECT_NE(legenda0, legenda2) << "the legend labels lie apart";
  const std::string top0 = Platform::GetSetting("Zarvel", "Settings", "SimulationTopLabel0", "Not Used");
  const std::string left0 = Platform::GetSetting("Zarvel", "Settings", "SimulationLeftLabel0", "Not Used");
  EXPECT_NE(Platform::Val(top0), 0) << top0;
  EXPECT_NE(Platform::Val(left0), 0) << left0;
  EXPECT_NE(Platform::GetSetting("Zarvel", "Settings", "SimulationTopLabel1", ""), top0);
  FrmPrestazioni dopo;
  EXPECT_EQ(dopo.HScVelocita->value(), 18000) << "the slider comes back where it was left";
}

// Once the run has ended Close has the focus, and Tab goes round the buttons then
// enabled (Print among them) in reading order.
TEST_F(FinestraPrestazioni, AFinishedRunTabsInReadingOrderFromClose) {
  const bool visto = AllaFine([&](FrmPrestazioni* w) {
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->CmdChiudi);
    std::vector<QWidget*> attese = Platform::ControlliInOrdine(w);
    const auto da = std::find(attese.begin(), attese.end(), w->CmdChiudi);
    ASSERT_NE(da, attese.end());
    std::rotate(attese.begin(), da, attese.end());
    ASSERT_NE(std::find(attese.begin(), attese.end(), w->CmdStampa), attese.end());
    std::vector<QWidget*> visitate{w->CmdChiudi};
    for (size_t i = 1; i < attese.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visitate.push_back(QApplication::focusWidget());
    }
    const auto nomi = [](const std::vector<QWidget*>& v) {
      std::string n;
      for (const QWidget* x : v) n += (x ? x->objectName().toStdString() : std::string("nothing")) + " ";
      return n;
    };
    EXPECT_EQ(nomi(visitate), nomi(attese));
    QTest::keyClick(w, Qt::Key_Escape);
  });
  ASSERT_TRUE(visto);
}

// After the sweep no revolution comes: the reed panel asked for then shows the petal
// as the run left it, and redraws when enlarged.
TEST_F(FinestraPrestazioni, FinishedReedSweepShowsItsPetalOnRequest) {
  Banco::CreaMotore(1, Generale::Prove[1]); // reed valve with stop plate
  Generale::ProvaCorrente = 1;
  LUCI::RicaricaProve();
  EXPECT_TRUE(AllaFine([](FrmPrestazioni* w) {
    EXPECT_FALSE(w->PicLamelle->isVisible());
    EXPECT_TRUE(w->CmdLamelle->isEnabled());
    w->CmdLamelle->click();
    EXPECT_TRUE(w->PicLamelle->isVisible());
    EXPECT_GT(Conta(w->PicLamelle->Surface().Image(), 0xFF0000), 50) << "the petal";
    w->CmdDimension->click();
    EXPECT_GT(Conta(w->PicLamelle->Surface().Image(), 0xFF0000), 50) << "the petal, enlarged";
    QTest::keyClick(w, Qt::Key_Escape);
  }));
}

// Places saved as (0, 0) by runs that never placed their legend count as none.
TEST_F(FinestraPrestazioni, LegendSavedAtTheCornerComesBackAtItsDesignPlace) {
  for (int i = 0; i < 10; ++i) {
    Platform::SaveSetting("Zarvel", "Settings", "SimulationTopLabel" + std::to_string(i), "0");
    Platform::SaveSetting("Zarvel", "Settings", "SimulationLeftLabel" + std::to_string(i), "0");
  }
  FrmPrestazioni w;
  w.resize(1280, 960);
  w.DisponiControlli();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GT(w.label[i]->x(), w.Layout.ShpGrafico.left()) << i;
    EXPECT_GT(w.label[i]->y(), w.Layout.ShpGrafico.top()) << i;
    EXPECT_LT(w.label[i]->x(), w.Layout.ShpGrafico.right()) << i;
  }
  EXPECT_LT(w.label[0]->y(), w.label[1]->y());
  EXPECT_LT(w.label[1]->y(), w.label[2]->y());
}

namespace {
QRect Posto(const QWidget* l, const QWidget* w) { return QRect(l->mapTo(w, QPoint(0, 0)), l->size()); }
} // namespace

// At the size of a 1366 x 768 screen, of the same screen at 125 % and at the least size:
// the three pressures' names stand on the plot from a first run, and the markers' names
// stand apart under their lines, an intake opening 6 degrees after TDC and a closing
// 5 degrees before the exhaust's included, none over the pressure labels on the left.
TEST_F(FinestraPrestazioni, MarkerNamesAndLegendStandApartAtEverySize) {
  for (QSize dimensioni : {QSize(1366, 700), QSize(1093, 560), QSize(760, 560)}) {
    SCOPED_TRACE(dimensioni.width());
    FrmPrestazioni w;
    ASSERT_TRUE(Attiva(w));
    mot.AperturaAspirazione = 6;
    mot.ChiusuraAspirazione = 265;
    w.resize(dimensioni);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == dimensioni; }));
    w.PosizionaMarcatori();
    const QRect plot{QPoint{int(DiagrammaSinistra), int(DiagrammaAlto)},
                     QPoint{int(DiagrammaDestra), int(DiagrammaBasso)}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(w.label[i]->isVisible()) << "legend " << i << " on a first run";
      EXPECT_TRUE(Posto(w.label[i], w.PicGrafico).intersects(plot)) << "legend " << i << " on the plot";
    }
    const std::vector<QLabel*> nomi = {w.LblApertScar, w.LblChiusScar, w.LblApertAsp,
                                       w.LblChiusAsp,  w.LblPMI[0],    w.LblPMS[0]};
    for (size_t a = 0; a < nomi.size(); ++a) {
      const QRect ra = Posto(nomi[a], w.PicGrafico);
      EXPECT_TRUE(nomi[a]->isVisible());
      EXPECT_GE(ra.left(), plot.left() - 1) << nomi[a]->text().toStdString();
      EXPECT_LE(ra.right(), plot.right() + 1) << nomi[a]->text().toStdString();
      for (QLabel* y : w.LblYData)
        EXPECT_FALSE(ra.intersects(Posto(y, w.PicGrafico)))
            << nomi[a]->text().toStdString() << " over " << y->text().toStdString();
      for (size_t b = a + 1; b < nomi.size(); ++b)
        EXPECT_FALSE(ra.intersects(Posto(nomi[b], w.PicGrafico)))
            << nomi[a]->text().toStdString() << " over " << nomi[b]->text().toStdString();
    }
    w.hide();
  }
}

// Running, paused and finished, every command of the window has its own access key, and
// each keeps its key through the states: Pause and Run are one button under one key, so
// that a key pressed as the run pauses never reaches another command. Alt with that key
// pauses the run, and again goes on; no printout is asked.
TEST_F(FinestraPrestazioni, EveryStateKeepsDistinctAccessKeys) {
  FRMMENU menu; // the program's printing services, as the main window installs them
  MotoreProva::ComeDallePagine(); // and its checks of the engine run
  int nomi = 0;
  Grafici::SetChiediFilePdf([&](const QString&) {
    ++nomi;
    return std::optional<QString>();
  });
  std::map<std::string, QChar> prime;
  auto chiavi = [&](FrmPrestazioni* w, const char* stato) {
    const QList<QChar> tutte = Platform::ChiaviFinestra(w);
    EXPECT_EQ(QSet<QChar>(tutte.begin(), tutte.end()).size(), tutte.size()) << stato << ": distinct";
    for (QPushButton* b : {w->CmdState, w->CmdStampa, w->CmdChiudi, w->CmdCurve, w->CmdLamelle, w->CmdStep}) {
      const QChar k = Platform::ChiaveAccesso(b->text());
      const std::string nome = b->objectName().toStdString();
      EXPECT_FALSE(k.isNull()) << stato << ": " << nome;
      auto [it, nuova] = prime.emplace(nome, k);
      EXPECT_EQ(it->second, k) << stato << ": " << nome << " changed its key, " << b->text().toStdString();
    }
  };
  auto alt = [](FrmPrestazioni* w, QPushButton* b) {
    QTest::keyClick(w, static_cast<Qt::Key>(Platform::ChiaveAccesso(b->text()).unicode()), Qt::AltModifier);
  };
  auto tag = [](FrmPrestazioni* w) { return w->CmdState->property("Tag").toString(); };
  int fase = 0, attese = 0;
  bool finita = false;
  Durante([&](FrmPrestazioni* w) {
    switch (fase) {
    case 0:
      if (Passi(w) < 300) return true;
      chiavi(w, "running");
      QApplication::setActiveWindow(w);
      alt(w, w->CmdState);
      fase = 1;
      return true;
    case 1:
      // A mnemonic clicks its button about 100 ms later.
      if (tag(w) != QLatin1String("STOP") && ++attese < 400) return true;
      EXPECT_EQ(tag(w).toStdString(), "STOP") << "Alt with Pause's key pauses";
      chiavi(w, "paused");
      alt(w, w->CmdState);
      attese = 0;
      fase = 2;
      return true;
    case 2:
      if (tag(w) != QLatin1String("PLAY") && ++attese < 400) return true;
      EXPECT_EQ(tag(w).toStdString(), "PLAY") << "the same key runs on";
      EXPECT_EQ(nomi, 0) << "no printout was asked";
      w->HScVelocita->setValue(20000);
      fase = 3;
      return true;
    default:
      if (!w->Conclusa()) return true;
      chiavi(w, "finished");
      finita = true;
      return false;
    }
  });
  EXPECT_TRUE(finita);
  Grafici::SetChiediFilePdf(nullptr);
}

namespace {
// Reference engine k in test 1, as the program loads it, to be swept at one point.
void MotoreDiRiferimento(int k) {
  Banco::CreaMotore(k, Generale::Prove[1]);
  Generale::ProvaCorrente = 1;
  LUCI::RicaricaProve();
  DatiSimulazione& sim = Generale::Prove[1].Simulazione;
  sim.RegimeIniziale = sim.RegimeFinale = 9000;
}

// Pixels of a trace's or a marker line's colour in the rectangle of an image: exhaust and
// exhaust markers red, intake bright blue, crankcase and dead centres green, also where a
// scaled image blends them with the white. The navy of the ambient line and its caption
// (never as bright a blue), the grey grid and black text are none of them.
int PixelTracce(const QImage& img, const QRect& r) {
  int n = 0;
  const QRect zona = r.intersected(img.rect());
  for (int y = zona.top(); y <= zona.bottom(); ++y)
    for (int x = zona.left(); x <= zona.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      const int rosso = c.red(), verde = c.green(), blu = c.blue();
      n += rosso - std::max(verde, blu) >= 50 || verde - std::max(rosso, blu) >= 40 ||
           (blu >= 240 && blu - std::max(rosso, verde) >= 50);
    }
  return n;
}
} // namespace

// The ambient line's caption on each reference engine's finished diagram, in windows of
// 1366 x 768 and 1600 x 1000 and on its printout on A4 upright and across: no trace and no
// marker line runs through it, on the screen under the label and on paper under the
// printed words, whose font is not the screen's; and on paper as on the screen it stands
// by the line it names, just above or below it.
TEST_F(FinestraPrestazioni, TheAmbientCaptionStandsClearOfTracesAndMarkersOnScreenAndPaper) {
  FRMMENU menu; // the program's printing services, as the main window installs them
  QTemporaryDir cartellaPdf;
  ASSERT_TRUE(StampaSuFilePdf());
  struct Caso {
    QSize finestra;
    QPageLayout::Orientation carta;
  } casi[] = {{QSize(1366, 768), QPageLayout::Portrait},
              {QSize(1600, 1000), QPageLayout::Portrait},
              {QSize(1600, 1000), QPageLayout::Landscape}};
  // What the screen showed when a page was printed.
  struct Stampata {
    QString pdf, didascalia;
    QRect plot;
    float linea = -1;
    int sulloSchermo = -1;
    double altezza = 0, margine = 0; // the printable height and the top margin, cm
  };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(Banco::Motori[k].file);
    MotoreDiRiferimento(k);
    std::vector<Stampata> stampate;
    QString prossimo;
    Grafici::SetChiediFilePdf([&prossimo](const QString&) { return std::optional<QString>(prossimo); });
    ASSERT_TRUE(AllaFine([&](FrmPrestazioni* w) {
      for (const Caso& c : casi) {
        // The paper chosen in the printer set-up.
        Grafici::SetDialogoStampante([&c](QPrinter& p) {
          p.setOutputFormat(QPrinter::PdfFormat);
          p.setOutputFileName(QString());
          p.setPageOrientation(c.carta);
          return true;
        });
        int16_t esito = 0;
        Grafici::ImpostaStampante(esito);
        w->showNormal();
        w->resize(c.finestra);
        EXPECT_TRUE(QTest::qWaitFor([w, &c] { return w->size() == c.finestra; }, TestSupport::Attesa()));
        QApplication::processEvents();
        EXPECT_TRUE(w->LblAmbiente->isVisible());
        Stampata s;
        s.pdf = prossimo = cartellaPdf.filePath(QStringLiteral("ambiente%1-%2.pdf").arg(k).arg(stampate.size()));
        s.didascalia = w->LblAmbiente->text();
        s.plot = w->Layout.ShpGrafico;
        s.linea = w->PicGrafico->BaseAmbiente;
        const auto area = Grafici::AreaStampabileStampante();
        ASSERT_TRUE(area);
        s.altezza = area->Altezza;
        s.margine = Grafici::Stampante().pageLayout().margins(QPageLayout::Millimeter).top() / 10;
        const QRect sotto = w->LblAmbiente->geometry().translated(-w->PicGrafico->Plot.topLeft());
        s.sulloSchermo = PixelTracce(w->PicGrafico->ImmaginePlot(), sotto);
        if (const char* d = std::getenv("ZARVEL_SHOTS"))
          w->grab().save(QString::fromLocal8Bit(d) + QStringLiteral("/ambiente-schermo%1-%2.png").arg(k).arg(stampate.size()));
        Clic(w->CmdStampa);
        stampate.push_back(s);
      }
      QTest::keyClick(w, Qt::Key_Escape);
    }));
    ASSERT_EQ(stampate.size(), std::size(casi));
    for (const Stampata& st : stampate) {
      SCOPED_TRACE(st.pdf.toStdString());
      EXPECT_EQ(st.sulloSchermo, 0) << "trace or marker pixels under the caption on the screen";
      ASSERT_TRUE(TestSupport::PdfIntegro(st.pdf, 1));
      // The printed caption's box, from its words' boxes (points) on the page.
      const QString parole =
          TestSupport::Strumento(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), st.pdf, QStringLiteral("-")});
      const QRegularExpression parola(
          QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
      std::vector<std::pair<QRectF, QString>> caselle;
      for (auto it = parola.globalMatch(parole); it.hasNext();) {
        const auto m = it.next();
        caselle.push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                           m.captured(5)});
      }
      const QStringList cercate = st.didascalia.split(u' ', Qt::SkipEmptyParts);
      QRectF scatola;
      for (size_t i = 0; i + cercate.size() <= caselle.size() && scatola.isNull(); ++i) {
        bool uguali = true;
        for (qsizetype j = 0; j < cercate.size(); ++j)
          uguali = uguali && caselle[i + static_cast<size_t>(j)].second == cercate[j];
        if (!uguali) continue;
        for (qsizetype j = 0; j < cercate.size(); ++j) scatola |= caselle[i + static_cast<size_t>(j)].first;
      }
      ASSERT_FALSE(scatola.isNull()) << "the caption \"" << st.didascalia.toStdString() << "\" is not on the page";
      // The line on paper: the plot's image stands 4 cm below the top of the printable
      // area and is half its height less 2 cm high.
      const double lineaCm = st.margine + 4 + (st.linea - st.plot.top()) / st.plot.height() * (st.altezza / 2 - 2);
      const double lineaPt = lineaCm / 2.54 * 72;
      EXPECT_LT(std::abs(scatola.center().y() - lineaPt), scatola.height())
          << "the caption's middle at " << scatola.center().y() << " pt, its line at " << lineaPt << " pt";
      const QImage pagina = TestSupport::PaginaPdf(st.pdf, 150);
      ASSERT_FALSE(pagina.isNull());
      const double px = 150.0 / 72;
      const QRect suCarta(QPoint(static_cast<int>(scatola.left() * px) + 1, static_cast<int>(scatola.top() * px) + 1),
                          QPoint(static_cast<int>(scatola.right() * px) - 1, static_cast<int>(scatola.bottom() * px) - 1));
      EXPECT_EQ(PixelTracce(pagina, suCarta), 0) << "trace or marker pixels under the printed caption";
      if (const char* d = std::getenv("ZARVEL_SHOTS"))
        pagina.save(QString::fromLocal8Bit(d) + "/" + QFileInfo(st.pdf).completeBaseName() + ".png");
    }
  }
  Grafici::SetDialogoStampante(nullptr);
  Grafici::SetChiediFilePdf(nullptr);
  Grafici::StampaSuStampanteDiSistema();
}

// The intake markers of the live diagram stand where the intake opens and closes. A
// rotary valve opens its opening angle before TDC and closes its duration later: two
// lines that far apart. Reed petals alone open with the pressures, at no fixed angle:
// no intake line and no intake name. A piston-port intake opens its timing angle before
// TDC and closes as far after it, IO left of the TDC line and IC right of it.
TEST_F(FinestraPrestazioni, IntakeMarkersStandWhereEachIntakeOpensAndCloses) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(Banco::Motori[k].file);
    MotoreDiRiferimento(k);
    std::vector<PianoDiagramma::LineaMarcatore> linee;
    bool nomeIO = false, nomeIC = false;
    ASSERT_TRUE(AllaFine([&](FrmPrestazioni* w) {
      linee = w->PicGrafico->Marcatori;
      nomeIO = w->LblApertAsp->isVisible();
      nomeIC = w->LblChiusAsp->isVisible();
      QTest::keyClick(w, Qt::Key_Escape);
    }));
    ASSERT_GE(linee.size(), 3u);
    const PianoDiagramma::LineaMarcatore &io = linee[1], &ic = linee[2];
    if (k == 1) {
      ASSERT_EQ(LUCI::ConfigAspirazione, 0) << "the reed engine has no intake port";
      EXPECT_FALSE(io.visibile || ic.visibile) << "reed petals open at no fixed angle";
      EXPECT_FALSE(nomeIO || nomeIC);
      continue;
    }
    EXPECT_TRUE(io.visibile && ic.visibile && nomeIO && nomeIC);
    const double gradi = std::fmod((ic.x - io.x) / PixelPerGrado + 720.0, 360.0);
    const LUCI::FasatureLuci f = LUCI::FasatureDaLuci(Generale::Prove[1].Luci);
    if (k == 2) {
      ASSERT_EQ(LUCI::ConfigValvolaRotante, 1);
      EXPECT_NEAR(gradi, f.DurataValvolaRotante, 0.5) << "open for its duration";
      EXPECT_NEAR(io.x, linee[4].x - Generale::Prove[1].Alimentazione.AnticipoValvolaRotante * PixelPerGrado, 0.5)
          << "opening its angle before the TDC line";
    } else {
      ASSERT_EQ(LUCI::ConfigAspirazione, 1);
      // Degrees after TDC of a line on the plot's one revolution.
      const auto dopoPms = [&](float x) { return std::fmod((x - linee[4].x) / PixelPerGrado + 720.0, 360.0); };
      EXPECT_NEAR(dopoPms(io.x), 360 - f.FasaturaAspirazione, 0.5) << "IO before TDC by the port's timing angle";
      EXPECT_NEAR(dopoPms(ic.x), f.FasaturaAspirazione, 0.5) << "IC after TDC by the port's timing angle";
      EXPECT_NEAR(gradi, 2 * f.FasaturaAspirazione, 0.5) << "open twice its timing angle";
    }
  }
}

// The animation-speed slider shows when Tab gives it the keyboard focus.
TEST_F(FinestraPrestazioni, TheSpeedSliderShowsTheKeyboardFocus) {
  const bool visto = AllaFine([&](FrmPrestazioni* w) {
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    const QImage senza = w->HScVelocita->grab().toImage();
    ASSERT_TRUE(TestSupport::TabFino(w->HScVelocita));
    EXPECT_TRUE(TestSupport::MarcaVisibile(senza, w->HScVelocita->grab().toImage())) << "a focus mark";
    QTest::keyClick(w, Qt::Key_Escape);
  });
  ASSERT_TRUE(visto);
}

// Esc with the curve list open closes the list only: the window and its paused run stay.
// With the list closed, Esc is Close again and aborts the run.
TEST_F(FinestraPrestazioni, EscWithTheCurveListOpenClosesTheListOnly) {
  int fase = 0;
  bool listaAperta = false, listaChiusa = false, finestraRimasta = false, ancoraInPausa = false;
  int16_t interrotta = 0;
  Durante([&](FrmPrestazioni* w) {
    switch (fase) {
    case 0:
      if (Passi(w) < 200) return true;
      Clic(w->CmdState); // paused
      Clic(w->CmdCurve);
      listaAperta = w->PicSelCurve->isVisible();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      fase = 1;
      return true;
    case 1:
      listaChiusa = !w->PicSelCurve->isVisible();
      finestraRimasta = w->isVisible();
      ancoraInPausa = w->CmdState->property("Tag").toString() == QLatin1String("STOP");
      interrotta = Interrompi;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      fase = 2;
      return false;
    }
    return false;
  });
  ASSERT_EQ(fase, 2) << "the window went before its second turn";
  EXPECT_TRUE(listaAperta) << "Curves opened the list";
  EXPECT_TRUE(listaChiusa) << "Esc closed the list";
  EXPECT_TRUE(finestraRimasta) << "Esc with the list open closed the window";
  EXPECT_TRUE(ancoraInPausa) << "the paused run stays paused";
  EXPECT_EQ(interrotta, 0) << "the run was aborted";
  EXPECT_EQ(Interrompi, -1) << "with the list closed, Esc closes and aborts";
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
}

// The pressure-scale box shows over the top pressure label under the pointer and takes
// the top value in bar, whatever unit the labels read: in psi it reads "2" over "29.01",
// and 3 typed there gives a top of 3 bar, "43.51" psi.
TEST_F(FinestraPrestazioni, TheScaleBoxShowsOverTheTopLabelAndTakesTheTopInBar) {
  Generale::SceltaUnita[Generale::UnitaPressioneBar] = 1; // psi
  Generale::CostruisciTabellaUnita();
  std::string scatola, alto, altoDopo;
  bool visibile = false, nascostaSulGrafico = false;
  float scala = 0, scalaDopo = 0;
  Durante([&](FrmPrestazioni* w) {
    if (Passi(w) < 50) return true;
    scatola = Platform::ToLatin1(w->TxtScalaV->text());
    alto = Platform::ToLatin1(w->LblYData[16]->text());
    scala = ScalaPressione;
    // The pointer over the plot first, which hides the box.
    const QPointF centro = QRectF(w->PicGrafico->rect()).center();
    QMouseEvent sulGrafico(QEvent::MouseMove, centro, w->PicGrafico->mapToGlobal(centro), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
    QCoreApplication::sendEvent(w->PicGrafico, &sulGrafico);
    nascostaSulGrafico = !w->TxtScalaV->isVisible();
    QMouseEvent sopra(QEvent::MouseMove, QPointF(3, 3), w->LblYData[16]->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->LblYData[16], &sopra);
    visibile = w->TxtScalaV->isVisible();
    Clic(w->TxtScalaV);
    QTest::keyClick(w->TxtScalaV, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->TxtScalaV, QStringLiteral("3"));
    altoDopo = Platform::ToLatin1(w->LblYData[16]->text());
    scalaDopo = ScalaPressione;
    QTest::keyClick(w, Qt::Key_Escape);
    return false;
  });
  Generale::SceltaUnita.fill(0);
  Generale::CostruisciTabellaUnita();
  EXPECT_TRUE(nascostaSulGrafico) << "the pointer over the plot hides the box";
  EXPECT_TRUE(visibile) << "the pointer over the top label shows the box";
  EXPECT_EQ(scatola, "2");
  EXPECT_EQ(alto, "29.01");
  EXPECT_FLOAT_EQ(scala, 2);
  EXPECT_FLOAT_EQ(scalaDopo, 3) << "the typed top value taken in bar";
  EXPECT_EQ(altoDopo, "43.51");
}

// A run the engine's checks refuse says so before its window comes up: the message never
// stands behind the empty window that covers the screen. The road: the main window's
// Simulation menu, the speed-range page's OK.
TEST_F(FinestraPrestazioni, ARefusedRunSaysSoWithNoWindowOverTheMessage) {
  MotoreDiRiferimento(0);
  Generale::Prove[1].Simulazione.RegimeFinale = 10000;
  Generale::Prove[1].Simulazione.PassoRegime = 500;
  Generale::Prove[1].Simulazione.PressioneAmbiente = 0; // the ambient page refuses it
  // The main window installs the engine's checks.
  FRMMENU f;
  f.show();
  std::vector<std::string> messaggi;
  bool finestraSopra = false;
  Platform::MessagePresenter prima = Platform::SetMessagePresenter([&](const Platform::MessageRequest& r) {
    messaggi.push_back(r.prompt);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<FrmPrestazioni*>(w) && w->isVisible()) finestraSopra = true;
    return Platform::vbOK;
  });
  TestSupport::QuandoAperta<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE& p) { Clic(p.CmdOK); });
  ASSERT_TRUE(f.MenuItem[2]->isEnabled());
  f.MenuItem[2]->trigger();
  Platform::SetMessagePresenter(std::move(prima));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].rfind(LOADTXT2::Testo(LOADTXT2::MsgBox, 84), 0), 0u) << messaggi[0];
  EXPECT_FALSE(finestraSopra) << "the simulation window stood over the message";
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0);
}
