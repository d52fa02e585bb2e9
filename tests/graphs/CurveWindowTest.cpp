// The graph window on a reference engine: first graph, layout, hints, zoom, reader,
// hidden tests and the notes box.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "GraficiTestSupport.h"
#include "core/App.h"
#include "graphs/CURVE.h"
#include "graphs/LETTORE.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/RecentFiles.h"
#include "shell/FRMMENU.h"

using namespace Grafici;
using GraficiProva::Pixel;

namespace {

// Runs f on the next modal dialog, then closes it.
void AlProssimoModale(std::function<void(QWidget*)> f) {
  auto* t = new QTimer;
  t->setInterval(20);
  QObject::connect(t, &QTimer::timeout, [t, f] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == "LETTORE") {
      t->stop();
      t->deleteLater();
      f(w);
      static_cast<QDialog*>(w)->reject();
    }
  });
  t->start();
}

} // namespace

class CurveWindow : public GraficiProva::Fixture {
protected:
  std::unique_ptr<TestSupport::CartellaProgrammaPrivata> cartella_;
  void SetUp() override {
    Fixture::SetUp();
    cartella_ = std::make_unique<TestSupport::CartellaProgrammaPrivata>();
    Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, "TextMemo");
    Platform::DeleteSetting(App::ProductName, "TextMemo");
    Comandi = ComandiGrafici{};
    // The reference piston-port engine, opened as the program opens it.
    std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "porta125.zrv";
    Generale::ProvaCorrente = 1;
    LUCI::ApriProva(cartella, nome);
    ASSERT_EQ(Generale::FileCaricato, -1);
  }
  // The reed-valve reference engine compared as test 2.
  void Confronta() {
    std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "lamelle125.zrv";
    Generale::ModoConfronto = -1;
    Generale::ProvaCorrente = 2;
    LUCI::ApriProva(cartella, nome);
    ASSERT_EQ(Generale::ProvaCorrente, 2);
  }
};

TEST_F(CurveWindow, OpensOnTravelWithLayoutHintsAndEnabling) {
  Opzioni.ColoriScale.UltimoGrafico = GraficoCoppia;
  CURVE c;
  c.resize(1280, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  EXPECT_EQ(GraficoCorrente, GraficoSpostamento);
  EXPECT_EQ(Opzioni.ColoriScale.UltimoGrafico, GraficoSpostamento);
  EXPECT_GT(Pixel(c, 0xFF), 300);
  EXPECT_TRUE(c.LblX[0]->isVisible());
  EXPECT_EQ(c.LblTitleGrafico->text().toStdString(), "Piston travel [mm]");
  EXPECT_EQ(c.PicGrafico->width(), c.frameGeometry().width() - (1605 + 1005 + 300) / 15);
  EXPECT_EQ(c.PicCommand->width(), 9945 / 15);
  EXPECT_EQ(c.PicTitleBottom->x(), c.PicCommand->x());
  // Power and torque wait for results; the reader is always there.
  EXPECT_FALSE(c.CmdGrandezza[6]->isEnabled());
  EXPECT_TRUE(c.CmdPulsantiera[3]->isEnabled());
  EXPECT_FALSE(c.FileItem[8]->isEnabled());
  EXPECT_FALSE(c.CmdDati->isEnabled()); // not connected
  QTest::mouseMove(c.CmdPulsantiera[3]);
  QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(c.CmdPulsantiera[3], &entra);
  EXPECT_EQ(c.Pannello->text().toStdString(), LOADTXT2::Testo(LOADTXT2::StatusBar, 30));
  // Every resize redraws.
  c.PicGrafico->Surface().Cls();
  c.resize(1300, 880);
  QApplication::processEvents();
  EXPECT_GT(Pixel(c, 0xFF), 300);
  // Hiding the only visible test beeps and changes nothing.
  const int beep = Platform::BeepCount();
  c.NascondiProva(1);
  EXPECT_EQ(Platform::BeepCount(), beep + 1);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], 0);
  TestSupport::Fotografia(c.grab().toImage(), QStringLiteral("curve-window.png"));
}

// The port list reads on the graph's ground, black or white: each caption in its port's
// colour, on a ground of its own where that colour would not read; the chosen option's
// dot stands out of its circle.
TEST_F(CurveWindow, PortListReadsOnEveryGround) {
  for (int32_t fondo : {0x000000, 0xFFFFFF}) {
    Opzioni.ColoriScale.ColoreSfondo = fondo;
    CURVE c;
    c.resize(1280, 900);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    c.GraficiItem[10]->trigger();
    QTest::mouseClick(c.OptAree[6], Qt::LeftButton);
    for (QRadioButton* o : c.OptAree) {
      const TestSupport::CaptionLetta l = TestSupport::LeggiCaption(o);
      EXPECT_GE(l.contrasto, 3.0) << o->text().toStdString() << " on " << std::hex << fondo << ": "
                                  << l.testo.name().toStdString() << " on " << l.sfondo.name().toStdString();
    }
    // The dot: the indicator's centre against the field around it.
    QStyleOptionButton opzione;
    opzione.initFrom(c.OptAree[6]);
    const QRect r = c.OptAree[6]->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opzione, c.OptAree[6]);
    const QImage img = c.OptAree[6]->grab().toImage();
    const QColor punto = img.pixelColor(r.center());
    const QColor campo = img.pixelColor(r.center() + QPoint(r.width() / 3, 0));
    EXPECT_GT(std::abs(punto.lightness() - campo.lightness()), 100)
        << "dot " << punto.name().toStdString() << " in field " << campo.name().toStdString() << " on " << std::hex
        << fondo;
  }
}

TEST_F(CurveWindow, ZoomRightClickAndReader) {
  CURVE c;
  c.resize(1280, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  const float xmax = Opzioni.ColoriScale.XMax;
  QTest::mousePress(c.PicGrafico, Qt::LeftButton, {}, QPoint(100, 50));
  QTest::mouseMove(c.PicGrafico, QPoint(300, 200));
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), c.PicGrafico->mapToGlobal(QPointF(300, 200)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(c.PicGrafico, &move);
  QTest::mouseRelease(c.PicGrafico, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_TRUE(Zoom);
  EXPECT_LT(Opzioni.ColoriScale.XMax, xmax);
  QTest::mouseClick(c.PicGrafico, Qt::RightButton, {}, QPoint(200, 100));
  EXPECT_FALSE(Zoom);
  EXPECT_EQ(Opzioni.ColoriScale.XMax, xmax);
  // A press and release without movement opens the reader at that X.
  bool aperto = false;
  AlProssimoModale([&](QWidget* w) {
    auto* l = static_cast<LETTORE*>(w);
    aperto = true;
    EXPECT_EQ(l->AltezzaTwips(), 1380);
    EXPECT_FALSE(l->LblNote->isVisible());
    EXPECT_FALSE(l->LblInfoCurva[1]->text().isEmpty());
    EXPECT_TRUE(c.PicGrafico->LineInfo[1].Visibile);
    const double x = Platform::Val(Platform::ToLatin1(l->TxTInfoCurva->text()));
    EXPECT_NEAR(x, (200 - 1) * Opzioni.ColoriScale.UnitaPerPixelX + Opzioni.ColoriScale.XMin, 1.0);
    TestSupport::Fotografia(c.grab().toImage(), QStringLiteral("curve-reader.png"));
  });
  QTest::mouseClick(c.PicGrafico, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_TRUE(aperto);
  EXPECT_FALSE(c.PicGrafico->LineInfo[1].Visibile);
}

TEST_F(CurveWindow, NotesBoxSurvivesReopeningAndHiddenFlagsDoNot) {
  {
    CURVE c;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(c.TxtLegenda->geometry(), QRect(0, 0, 129, 57));
    EXPECT_TRUE(c.TxtLegenda->toPlainText().isEmpty());
    c.TxtLegenda->setGeometry(40, 30, 200, 90);
    c.TxtLegenda->setPlainText("bench run 12");
    Opzioni.Flag.ProveNascoste[2] = -1;
    c.FileItem_Click(23);
  }
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[2], 0);
  CURVE d;
  EXPECT_EQ(d.TxtLegenda->geometry(), QRect(40, 30, 200, 90));
  EXPECT_EQ(d.TxtLegenda->toPlainText().toStdString(), "bench run 12");
}

// The notes box is kept under the product name, section "TextMemo"; notes an earlier
// build kept in the settings file named twice over (Zarvel.ini.ini, under the recent
// files' settings name) are read once and moved across.
TEST_F(CurveWindow, NotesBoxLivesUnderTheProductNameAndOldNotesMoveAcross) {
  const QString vecchio = QSettings(QSettings::IniFormat, QSettings::UserScope, "KORVA-DELTI", "Zarvel.ini").fileName();
  ASSERT_TRUE(vecchio.endsWith("/KORVA-DELTI/Zarvel.ini.ini")) << vecchio.toStdString();
  {
    QSettings s(vecchio, QSettings::IniFormat);
    const std::pair<const char*, const char*> note[] = {
        {"Left", "12"}, {"Top", "8"}, {"Width", "150"}, {"Height", "60"}, {"Text", "old notes"}};
    for (const auto& [k, v] : note) s.setValue(QStringLiteral("TextMemo/") + k, v);
  }
  {
    CURVE c;
    EXPECT_EQ(c.TxtLegenda->geometry(), QRect(12, 8, 150, 60));
    EXPECT_EQ(c.TxtLegenda->toPlainText().toStdString(), "old notes");
    EXPECT_EQ(Platform::GetSetting(App::ProductName, "TextMemo", "Text"), "old notes");
    EXPECT_FALSE(QFile::exists(vecchio));
    c.TxtLegenda->setPlainText("new notes");
    c.FileItem_Click(23);
  }
  EXPECT_EQ(Platform::GetSetting(App::ProductName, "TextMemo", "Text"), "new notes");
  EXPECT_EQ(Platform::GetSetting(App::ProductName, "TextMemo", "Width"), "150");
  CURVE d;
  EXPECT_EQ(d.TxtLegenda->toPlainText().toStdString(), "new notes");
}

#include "shell/FRMMENU.h"

TEST_F(CurveWindow, MainWindowOpensItFromItsGraphsCommandAndButton) {
  Generale::DatiPresenti = -1;
  FRMMENU f;
  int aperture = 0;
  auto* g = new QTimer(&f);
  QObject::connect(g, &QTimer::timeout, [&aperture] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == QLatin1String("CURVE")) {
      ++aperture;
      EXPECT_TRUE(w->isMaximized());
      static_cast<QDialog*>(w)->reject();
    }
  });
  g->start(20);
  Generale::AbilitaMenuPrincipale();
  ASSERT_TRUE(f.GraficiItem[1]->isEnabled());
  f.GraficiItem[1]->trigger();
  EXPECT_EQ(aperture, 1);
  ASSERT_TRUE(f.Pulsanti[11]->isEnabled());
  f.Pulsanti[11]->trigger();
  EXPECT_EQ(aperture, 2);
  // The window's Open and Compare are the main window's.
  EXPECT_TRUE(static_cast<bool>(Comandi.Apri));
  EXPECT_TRUE(static_cast<bool>(Comandi.Compara));
}

TEST_F(CurveWindow, ReaderComparesTwoTestsAndMemorises) {
  Confronta();
  CURVE c;
  c.resize(1280, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  c.GraficiItem_Click(GraficoVolume);
  bool visto = false;
  AlProssimoModale([&](QWidget* w) {
    auto* l = static_cast<LETTORE*>(w);
    visto = true;
    EXPECT_EQ(l->AltezzaTwips(), 2460);
    EXPECT_TRUE(l->LblNote->isVisibleTo(l));
    l->TxTInfoCurva->setText("120");
    const double u = Platform::Val(Platform::ToLatin1(l->LblInfoCurva[1]->text()));
    const double v = Platform::Val(Platform::ToLatin1(l->LblInfoCurva[2]->text()));
    ASSERT_NE(u, 0);
    l->LblInfoCurva_Click(2); // B first, then A
    l->LblInfoCurva_Click(1);
    EXPECT_DOUBLE_EQ(Platform::Val(Platform::ToLatin1(l->LblDifference->text())),
                     ArrotondaConfronto(u - v, ArrotondamentoY));
    EXPECT_DOUBLE_EQ(Platform::Val(Platform::ToLatin1(l->LblRatio->text())),
                     ArrotondaConfronto((u - v) / v * 100, 100));
    // A third click starts a new pair.
    l->LblInfoCurva_Click(1);
    EXPECT_TRUE(l->LblDifference->text().isEmpty());
    EXPECT_EQ(PrimaProvaScelta, 1);
    // Memo: the orange line at the X, then the change after a move.
    l->ChkMemo->click();
    EXPECT_TRUE(c.PicGrafico->LineInfo[0].Visibile);
    EXPECT_EQ(c.PicGrafico->LineInfo[0].Colore, 0x80FF);
    l->TxTInfoCurva->setText("150");
    const double u2 = Platform::Val(Platform::ToLatin1(l->LblInfoCurva[1]->text()));
    EXPECT_NEAR(Platform::Val(Platform::ToLatin1(l->LblInfoCurva[7]->text())), u2 - u, 0.02);
    EXPECT_EQ(l->HScroll1->value(), 150);
    TestSupport::Fotografia(c.grab().toImage(), QStringLiteral("curve-compare.png"));
    TestSupport::Fotografia(l->grab().toImage(), QStringLiteral("reader.png"));
  });
  c.ChiamaLettore();
  EXPECT_TRUE(visto);
  for (const auto& s : c.PicGrafico->LineInfo) EXPECT_FALSE(s.Visibile);
}

// The graph window as a user meets it: two engines compared, a zoom, then a click that
// opens the reader (under a display the whole screen is kept for a look).
TEST_F(CurveWindow, CompareZoomAndReadOnTheScreen) {
  Confronta();
  CURVE c;
  c.resize(1500, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Pixel(c, 0xFF00) > 300; }, TestSupport::Attesa()))
      << "the curves (test 2 drawn over test 1)";
  QTest::mousePress(c.PicGrafico, Qt::LeftButton, {}, QPoint(200, 80));
  QMouseEvent move(QEvent::MouseMove, QPointF(600, 400), c.PicGrafico->mapToGlobal(QPointF(600, 400)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(c.PicGrafico, &move);
  QTest::mouseRelease(c.PicGrafico, Qt::LeftButton, {}, QPoint(600, 400));
  ASSERT_TRUE(Zoom);
  bool visto = false;
  AlProssimoModale([&](QWidget* w) {
    auto* l = static_cast<LETTORE*>(w);
    visto = true;
    EXPECT_FALSE(l->LblInfoCurva[1]->text().isEmpty());
    EXPECT_FALSE(l->LblInfoCurva[2]->text().isEmpty());
    (void)QTest::qWaitForWindowExposed(l, TestSupport::Attesa()); // for the picture alone
    if (QScreen* s = QGuiApplication::primaryScreen())
      TestSupport::Fotografia(s->grabWindow(0).toImage(), QStringLiteral("graphs-screen.png"));
    TestSupport::Fotografia(c.grab().toImage(), QStringLiteral("graphs-zoomed.png"));
  });
  QTest::mouseClick(c.PicGrafico, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_TRUE(visto);
}

TEST_F(CurveWindow, RecentFileAndOptionsFromTheWindow) {
  Confronta();
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  // Grid and notes: each item toggles its flag and mark, and redraws.
  const bool griglia = Opzioni.Flag.Griglia == -1;
  c.OpzioniItem[1]->trigger();
  EXPECT_EQ(Opzioni.Flag.Griglia == -1, !griglia);
  EXPECT_EQ(c.OpzioniItem[1]->isChecked(), !griglia);
  c.OpzioniItem[2]->trigger();
  EXPECT_EQ(c.TxtLegenda->isVisible(), Opzioni.Flag.NoteVisibili == -1);
  // A cancelled recent open puts the mode flags back.
  ASSERT_TRUE(c.FileItem[16]->isVisible());
  Generale::ProvaSalvata[2] = 0;
  Generale::ModoConfronto = -1;
  Generale::FileCaricato = 0;
  {
    TestSupport::ScriptedMessages msg;
    msg.Answer(Platform::vbCancel);
    c.FileItem_Click(16);
  }
  EXPECT_EQ(Generale::ModoConfronto, -1);
  EXPECT_EQ(Generale::FileCaricato, 0);
  EXPECT_EQ(Generale::ProvaCorrente, 2);
  // Opened: the one file replaces the tests, every test shown, no zoom.
  Generale::ProvaSalvata[2] = -1;
  Opzioni.Flag.ProveNascoste[1] = -1;
  Zoom = true;
  c.FileItem_Click(16);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], 0);
  EXPECT_FALSE(Zoom);
}

TEST_F(CurveWindow, EnablingFollowsTheVisibleTestsAndTheIntake) {
  // One rotary-valve test: the intake button is named after the valve.
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "rotante125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(cartella, nome);
  {
    CURVE c;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(Platform::ToLatin1(c.OptAree[6]->text()), LOADTXT2::Testo(LOADTXT2::Quantity, 48));
  }
  Confronta();
  Generale::Prove[2].Simulazione.RisultatiValidi = -1;
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  EXPECT_EQ(Platform::ToLatin1(c.OptAree[6]->text()), LOADTXT2::Testo(LOADTXT2::Quantity, 29));
  // Power waits for test 1's results; hiding test 1 enables it.
  EXPECT_FALSE(c.CmdGrandezza[6]->isEnabled());
  c.NascondiProva(1);
  EXPECT_TRUE(c.CmdGrandezza[6]->isEnabled());
  EXPECT_TRUE(c.GraficiItem[7]->isEnabled());
  // The reader greys the hidden test and ignores a click on it.
  bool visto = false;
  AlProssimoModale([&](QWidget* w) {
    auto* l = static_cast<LETTORE*>(w);
    visto = true;
    EXPECT_EQ(l->LblInfoCurva[1]->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
    l->LblInfoCurva_Click(1);
    EXPECT_EQ(NumeroScelte, 0);
    EXPECT_FALSE(c.PicGrafico->LineInfo[1].Visibile);
    EXPECT_TRUE(c.PicGrafico->LineInfo[2].Visibile);
  });
  c.ChiamaLettore();
  EXPECT_TRUE(visto);
}

// Two tests simulated from 6000 rpm on the power graph, then a third compared that is
// not simulated: no power graph without its curve (the piston travel); with the third
// hidden, power again, its speed axis spanning the simulated speeds of the tests on show,
// not the zeros of the third's empty rows, nor a hidden test's wider sweep.
TEST_F(CurveWindow, ThePowerAxisSpansTheVisibleTestsSimulatedSpeeds) {
  Confronta();
  auto potenza = [](int i) { return 10.0f + i; };
  auto coppia = [](int) { return 1.0f; };
  GraficiProva::Prestazioni(1, 6000, 13000, 250, potenza, coppia);
  GraficiProva::Prestazioni(2, 6000, 12000, 250, potenza, coppia);
  CURVE c;
  c.resize(1280, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  c.GraficiItem[7]->trigger();
  ASSERT_EQ(GraficoCorrente, GraficoPotenza);
  EXPECT_EQ(Opzioni.ColoriScale.XMin, 6000.0f);
  EXPECT_EQ(Opzioni.ColoriScale.XMax, 13000.0f);
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "rotante125.zrv";
  Generale::ModoConfronto = -1;
  Generale::ProvaCorrente = 3;
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::ProvaCorrente, 3);
  ASSERT_GT(IntervalliRegime(3), 0) << "the third has a speed range, not its results";
  ASSERT_EQ(Generale::Prove[3].Simulazione.RisultatiValidi, 0);
  c.Ridisegna();
  EXPECT_EQ(GraficoCorrente, GraficoSpostamento) << "no power graph without the third's curve";
  EXPECT_FALSE(c.GraficiItem[7]->isEnabled());
  c.NascondiProva(3);
  ASSERT_TRUE(c.GraficiItem[7]->isEnabled());
  c.GraficiItem[7]->trigger();
  ASSERT_EQ(GraficoCorrente, GraficoPotenza);
  EXPECT_EQ(Opzioni.ColoriScale.XMin, 6000.0f);
  EXPECT_EQ(Opzioni.ColoriScale.XMax, 13000.0f);
  EXPECT_EQ(Elemento(ArchivioCurve, 3, 1).NumeroPunti, 0) << "no curve for the test not simulated";
  // Test 1 hidden with a wider sweep: the axis is test 2's.
  GraficiProva::Prestazioni(1, 6000, 16000, 250, potenza, coppia);
  c.NascondiProva(1);
  EXPECT_EQ(Opzioni.ColoriScale.XMin, 6000.0f);
  EXPECT_EQ(Opzioni.ColoriScale.XMax, 12000.0f);
}

// The reference engines carry no results: Power and Torque are grey and the status bar
// names the tests that wait for their simulation; once none does, the notice goes.
TEST_F(CurveWindow, GreyPowerSaysWhichTestWaitsForItsSimulation) {
  Confronta();
  Generale::Prove[1].NomeProva = "Porta";
  Generale::Prove[2].NomeProva = "Lamelle";
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  ASSERT_FALSE(c.CmdGrandezza[6]->isEnabled());
  ASSERT_FALSE(LOADTXT2::Testo(LOADTXT2::StatusBar, 142).empty());
  const QString avviso = c.Pannello->text();
  EXPECT_TRUE(avviso.startsWith(QString::fromLatin1(LOADTXT2::Testo(LOADTXT2::StatusBar, 142).c_str())))
      << avviso.toStdString();
  EXPECT_TRUE(avviso.contains("Porta") && avviso.contains("Lamelle")) << avviso.toStdString();
  c.NascondiProva(1);
  EXPECT_FALSE(c.Pannello->text().contains("Porta")) << "a hidden test is not waited for";
  Generale::Prove[2].Simulazione.RisultatiValidi = -1;
  c.NascondiProva(1); // shown again: it still waits
  EXPECT_TRUE(c.Pannello->text().contains("Porta"));
  EXPECT_FALSE(c.Pannello->text().contains("Lamelle"));
  c.NascondiProva(1);
  EXPECT_TRUE(c.CmdGrandezza[6]->isEnabled());
  EXPECT_TRUE(c.Pannello->text().isEmpty()) << c.Pannello->text().toStdString();
}

// The reader opens over the foot of the plot: it covers none of the window's buttons below
// the plot, and its label gives the graph's whole title.
TEST_F(CurveWindow, TheReaderLeavesTheButtonsInViewAndNamesTheWholeGraph) {
  CURVE c;
  c.resize(1280, 900);
  // Down to the screen's foot, as the program opens it maximised.
  const QRect schermo = c.screen()->availableGeometry();
  c.move(schermo.left(), schermo.bottom() + 1 - 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  c.GraficiItem[10]->trigger();
  QTest::mouseClick(c.OptAree[0]->window()->windowHandle(), Qt::LeftButton, {},
                    c.OptAree[0]->mapTo(c.OptAree[0]->window(), c.OptAree[0]->rect().center()));
  ASSERT_EQ(GraficoCorrente, GraficoAreaScarico1);
  bool aperto = false;
  AlProssimoModale([&](QWidget* w) {
    auto* l = static_cast<LETTORE*>(w);
    aperto = true;
    const QRect lettore = l->frameGeometry();
    const int fondoPiano = c.PicGrafico->mapToGlobal(QPoint(0, c.PicGrafico->height())).y();
    int pulsanti = 0;
    for (QPushButton* b : c.findChildren<QPushButton*>()) {
      if (!b->isVisible() || b->window() != &c) continue;
      const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
      if (r.top() < fondoPiano) continue;
      ++pulsanti;
      EXPECT_FALSE(lettore.intersects(r)) << b->objectName().toStdString() << " under the reader";
    }
    EXPECT_GT(pulsanti, 3) << "the buttons below the plot were looked at";
    const QString titolo = Platform::FromLatin1(TitoloGrafico);
    EXPECT_EQ(l->LblEtich[1]->text(), titolo);
    EXPECT_LE(l->LblEtich[1]->fontMetrics().horizontalAdvance(titolo), l->LblEtich[1]->width()) << "whole in its label";
  });
  QTest::mouseClick(c.PicGrafico, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_TRUE(aperto);
}

// A file opened from the graph window's recent files that is then refused: it leaves the
// stored list, and both windows' menus show the stored list. A refused file that exists
// (damaged) keeps its place, as the program's other readers keep it.
TEST_F(CurveWindow, RecentFilesOfBothWindowsFollowTheStoredList) {
  const QString dir = cartella_->dir.path();
  const std::string mancante = Platform::PathFromQString(dir + "/gone.zrv");
  const std::string danneggiato = Platform::PathFromQString(dir + "/damaged.zrv");
  {
    QFile f(Platform::PathToQString(danneggiato));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x05\0Zarv", 7); // a project file cut short
  }
  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, LoadSaveFile::SezioneRecenti);
  std::string m = mancante, d = danneggiato;
  LoadSaveFile::AggiungiRecente(d);
  LoadSaveFile::AggiungiRecente(m); // position 1: the missing file, 2: the damaged one
  FRMMENU f;
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  auto mostrati = [](const std::array<QAction*, 24>& voci) {
    std::vector<std::string> v;
    for (int i = 16; i <= 21; ++i)
      if (voci[static_cast<size_t>(i)]->isVisible()) v.push_back(voci[static_cast<size_t>(i)]->text().toStdString());
    return v;
  };
  auto memorizzati = [] {
    std::vector<std::string> v;
    for (const std::string& p : LoadSaveFile::ElencoRecenti())
      if (!p.empty()) v.push_back(p);
    return v;
  };
  auto uguali = [&](const char* quando) {
    const auto elenco = memorizzati();
    const auto principale = mostrati(f.FileItem), grafici = mostrati(c.FileItem);
    ASSERT_EQ(principale.size(), elenco.size()) << quando << ": the main window";
    ASSERT_EQ(grafici.size(), elenco.size()) << quando << ": the graph window";
    for (size_t i = 0; i < elenco.size(); ++i) {
      const std::string mostrato = Platform::PathToQString(elenco[i]).toStdString(); // as a menu shows it
      EXPECT_NE(principale[i].find(mostrato), std::string::npos) << quando << ": main window entry " << i + 1;
      EXPECT_NE(grafici[i].find(mostrato), std::string::npos) << quando << ": graph window entry " << i + 1;
    }
  };
  uguali("before");
  ASSERT_EQ(memorizzati().size(), 2u);

  TestSupport::ScriptedMessages msg;
  Generale::ProvaSalvata.fill(-1);
  c.FileItem[16]->trigger(); // the missing file: refused, and out of the list
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(mancante));
  EXPECT_EQ(memorizzati(), std::vector<std::string>{danneggiato});
  uguali("after the missing file");

  msg.Clear();
  c.FileItem[16]->trigger(); // the damaged file: refused, and kept
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].title, Platform::PathInText(danneggiato));
  EXPECT_EQ(memorizzati(), std::vector<std::string>{danneggiato}) << "a damaged file that exists keeps its place";
  uguali("after the damaged file");
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Inserito, -1) << "the test loaded stays";
}
