// The Open dialog's preview panel draws the browsed file's piston travel.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "GraficiTestSupport.h"
#include "graphs/GraficiDisegno.h"
#include "platform/SurfacePicture.h"
#include "project/CommonDialog.h"
#include "project/FCD.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"

using namespace Grafici;

// The preview draw hook is set to the travel drawing for each test and cleared in `TearDown`, so
// no other test sees it.
class PreviewPanel : public GraficiProva::Fixture {
protected:
  QTemporaryDir dir;
  void SetUp() override {
    Fixture::SetUp();
    Grafici::DisegnaGraficoAnteprima = DisegnaAnteprimaCorsa;
    LoadSaveFile::ModoSalvaCome = 0;
  }
  void TearDown() override { Grafici::DisegnaGraficoAnteprima = nullptr; }
  // Saves slot 1 as a .zrv file in the temporary folder, with or without crank data. Slot 1 is
  // then cleared, so any crank the preview shows must come from the file.
  void Progetto(const char* nome, bool manovella) {
    Generale::Prove[1] = DatiProva{};
    Generale::Prove[1].NomeProva = nome;
    if (manovella) {
      DatiManovellismo& m = Generale::Prove[1].Manovellismo;
      m.Alesaggio = 54, m.Corsa = 54.5f, m.LunghezzaBiella = 110, m.RegimeStudio = 12000, m.Inserito = -1;
    }
    std::string c = Platform::PathFromQString(dir.path()), n = std::string(nome) + ".zrv";
    int16_t uno = 1;
    // The slot number is passed as an `int16_t` lvalue.
    ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, uno));
    Generale::Prove[1] = DatiProva{};
  }
};

TEST_F(PreviewPanel, DrawsTheTravelOfTheBrowsedFileAndKeepsTheLoadedTests) {
  Progetto("preview", true);
  Progetto("nocrank", false);
  // A loaded test of another crank, with its own tables, shown last as torque.
  GraficiProva::Cinematica(1, 60, 70, 120);
  const std::vector<float> tabelle = Generale::SpostamentoPistone;
  // A speed axis and the torque graph are set, so the preview must restore them after it draws
  // travel.
  Opzioni.ColoriScale.AsseX = AsseRegime;
  Opzioni.ColoriScale.UltimoGrafico = GraficoCoppia;
  FCD p;
  p.resize(300, 420);
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  p.MostraAnteprima(Platform::PathFromQString(dir.path()), "preview.zrv");
  // The 54.5 mm travel gives a 0 to 60 axis in six steps of 10, labelled with one decimal. The
  // seventh step's label, index 7, is hidden.
  EXPECT_EQ(DivisioniY, 6);
  for (int i = 0; i <= 6; ++i)
    EXPECT_EQ(p.LblY1[static_cast<size_t>(i)]->text().toStdString(), std::to_string(10 * i) + ".0");
  EXPECT_FALSE(p.LblY1[7]->isVisible());
  // Crank angle runs 0 to 400 in eight divisions of 50.
  EXPECT_EQ(DivisioniX, 8);
  EXPECT_EQ(p.LblX[0]->text(), QStringLiteral("0.0"));
  EXPECT_EQ(p.LblX[8]->text(), QStringLiteral("400.0"));
  EXPECT_EQ(p.LblTitleGrafico->text().toStdString(), "Piston travel [mm]");
  // Red at 180 degrees, 54.5 mm up the 60 mm axis.
  const auto& s = p.PicGrafico->Surface();
  // x skips a one-pixel border at each side, 180 of 400 along the rest. y counts down from the
  // top: 54.5 of 60 up the axis.
  const double x = 1 + (s.DeviceWidth() - 2) * 180.0 / 400, y = s.DeviceHeight() * (1 - 54.5 / 60);
  bool rosso = false;
  // A 5 x 5 window around the point absorbs rounding of the curve's position; 0xFF is the red the
  // curve is drawn in.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) rosso |= s.PixelAt(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == 0xFF;
  EXPECT_TRUE(rosso);
  // Axis, last graph, current graph and drawing target are all back as they were before the
  // preview.
  EXPECT_EQ(Opzioni.ColoriScale.AsseX, AsseRegime);
  EXPECT_EQ(Opzioni.ColoriScale.UltimoGrafico, GraficoCoppia);
  EXPECT_EQ(GraficoCorrente, GraficoCoppia);
  EXPECT_EQ(DestinazioneDisegno, DisegnoSuFinestra);
  EXPECT_EQ(Generale::SpostamentoPistone, tabelle);
  TestSupport::Fotografia(p.grab().toImage(), QStringLiteral("preview-panel.png"));
  // A file without crank data leaves the panel empty.
  p.MostraAnteprima(Platform::PathFromQString(dir.path()), "nocrank.zrv");
  EXPECT_TRUE(p.LblX[0]->text().isEmpty());
  int rossi = 0;
  for (int yy = 0; yy < s.DeviceHeight(); ++yy)
    for (int xx = 0; xx < s.DeviceWidth(); ++xx) rossi += s.PixelAt(xx, yy) == 0xFF;
  EXPECT_EQ(rossi, 0);
}

#include "project/CommonDialogForm.h"

// The Open dialog on the reference engines with porta125.zrv chosen (a screenshot is
// kept in the temporary folder for a look).
TEST_F(PreviewPanel, OpenDialogShowsTheTravelBesideTheLegend) {
  // Sets the text at index 1 of the `Quantity` section for this test.
  LOADTXT2::Quantity[1] = "Piston travel";
  CommonDialog::DialogoFile d(nullptr, false, "Apri");
  d.setDirectory(TestSupport::SourceDir() + "/bench/motori");
  d.selectFile("porta125.zrv");
  d.resize(1000, 560);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // The preview is called directly, so the test does not depend on the dialog's selection signal
  // having fired.
  d.Pannello()->MostraAnteprima(Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), "porta125.zrv");
  QApplication::processEvents();
  EXPECT_FALSE(d.Pannello()->LblX[0]->text().isEmpty());
  // The bottom title is compared in Latin-1, where \xB0 is the degree sign.
  EXPECT_EQ(Platform::ToLatin1(d.Pannello()->LblTitleBottom->text()), "Crank angle [\xB0]");
  TestSupport::Fotografia(d.grab().toImage(), QStringLiteral("open-dialog.png"));
}
