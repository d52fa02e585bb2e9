// The measuring window: its texts, when the area computation opens it, and closing it.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/LOADTXT2.h"
#include "platform/SurfacePicture.h"
#include "portlayout/AREE_SAGOMA.h"
#include "ports/AreeLuci.h"
#include "ports/AreeSagoma.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace {

DatiLuce Rettangolo(float B, float H) {
  DatiLuce l;
  l.Forma = FormaLibera;
  l.PassoPunti = 1;
  l.UltimoPunto = 3;
  l.PuntiContorno[0] = {-B / 2, H / 2};
  l.PuntiContorno[1] = {B / 2, H / 2};
  l.PuntiContorno[2] = {B / 2, -H / 2};
  l.PuntiContorno[3] = {-B / 2, -H / 2};
  l.Larghezza = B;
  l.AltezzaSpazzata = H;
  return l;
}

class MeasuringWindow : public ::testing::Test {
protected:
  void SetUp() override {
    for (auto* s : {&LOADTXT2::Common, &LOADTXT2::FrmConfLuci, &LOADTXT2::DiagrammaDistribuzione, &LOADTXT2::Quantity})
      savedTexts_.push_back(*s);
    LOADTXT2::Common.assign(40, "");
    LOADTXT2::FrmConfLuci.assign(80, "");
    LOADTXT2::DiagrammaDistribuzione.assign(10, "");
    LOADTXT2::Quantity.assign(10, "");
    AREE_SAGOMA::SecondiAttesa = 0;
  }
  void TearDown() override {
    LOADTXT2::Common = savedTexts_[0];
    LOADTXT2::FrmConfLuci = savedTexts_[1];
    LOADTXT2::DiagrammaDistribuzione = savedTexts_[2];
    LOADTXT2::Quantity = savedTexts_[3];
  }
  std::vector<LOADTXT2::Sezione> savedTexts_;
};

// Closes each measuring window once its measurement has ended (or after a number of
// frames), noting the group it measured.
struct AutoClose {
  std::vector<int> groups;
  std::vector<int> measurements;
  QTimer timer;
  explicit AutoClose(std::function<bool(AREE_SAGOMA&)> ready) {
    QObject::connect(&timer, &QTimer::timeout, [this, ready] {
      auto* w = qobject_cast<AREE_SAGOMA*>(QApplication::activeModalWidget());
      if (!w || !ready(*w)) return;
      groups.push_back(LUCI::GruppoInCalcolo);
      measurements.push_back(w->Misurazioni());
      w->close();
    });
    timer.start(10);
  }
};

} // namespace

TEST_F(MeasuringWindow, CaptionNamesTheGroup) {
  LOADTXT2::FrmConfLuci[64] = "Raster";
  LOADTXT2::FrmConfLuci[35] = "area";
  LOADTXT2::FrmConfLuci[36] = "of port";
  LOADTXT2::FrmConfLuci[5] = "Transfer";
  LOADTXT2::FrmConfLuci[7] = "Rotary valve";
  LOADTXT2::FrmConfLuci[9] = "exhaust";
  LOADTXT2::FrmConfLuci[43] = "main";
  LOADTXT2::Common[20] = "Intake";
  LOADTXT2::Common[21] = "Port";
  LOADTXT2::DiagrammaDistribuzione[4] = "pair";
  LOADTXT2::Quantity[5] = "Crank angle";
  LUCI::ProvaCalcolo = 1;
  struct Case {
    int g;
    int16_t valve;
    QString caption;
  } cases[] = {
      {3, 0, QString::fromUtf8("RASTER AREA OF PORT: TRANSFER (1° PAIR)")},
      {5, 0, QString::fromUtf8("RASTER AREA OF PORT: TRANSFER (3° PAIR)")},
      {1, 0, "RASTER AREA OF PORT: PORT EXHAUST MAIN"},
      {7, -1, "RASTER AREA OF PORT: ROTARY VALVE"},
      {7, 0, "RASTER AREA OF PORT: INTAKE"},
      {9, 0, "RASTER AREA OF PORT: "},
  };
  for (const auto& c : cases) {
    LUCI::GruppoInCalcolo = static_cast<int16_t>(c.g);
    Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = c.valve;
    AREE_SAGOMA w;
    EXPECT_EQ(w.windowTitle(), c.caption);
    EXPECT_EQ(w.LblDati[0]->text(), QString::fromUtf8("Crank angle [°]:"));
    EXPECT_TRUE(w.LblDati[1]->text().isEmpty());
    EXPECT_EQ(w.PicSviluppo->Surface().DeviceWidth(), 770);
    EXPECT_EQ(w.PicSviluppo->Surface().DeviceHeight(), 493);
  }
}

TEST_F(MeasuringWindow, OpensOncePerFreeOutlineAndForTheValve) {
  auto& L = Generale::Prove[1].Luci;
  L[LuceScaricoPrincipale] = Rettangolo(40, 24);
  DatiLuce valvola = Rettangolo(30, 20);
  valvola.ValvolaRotante = -1;
  valvola.DistanzaAsse = 30;
  L[LuceAspirazione] = valvola;
  for (int s = 0; s <= 1440; ++s) {
    const int q = s <= 720 ? s : 1440 - s;
    LUCI::AltezzaAperta(size_t(s), 1) = 24 * std::clamp((q - 400) / 320.0f, 0.0f, 1.0f);
  }
  AREE_SAGOMA::Installa();
  AutoClose closer([](AREE_SAGOMA& w) { return w.Terminata(); });
  LUCI::CalcolaAreeLuci(1);
  // One window for the free-outline exhaust, one for the valve, each measured once; the
  // computation went on only after each was closed, with its law in the tables.
  EXPECT_EQ(closer.groups, (std::vector<int>{1, 7}));
  EXPECT_EQ(closer.measurements, (std::vector<int>{1, 1}));
  EXPECT_NEAR(Generale::AreaLuciAngolo[Generale::IndiceLuci(720, 1, 1)], 40 * 24, 0.02 * 40 * 24);
  EXPECT_NEAR(Generale::AreaLuciAngolo[Generale::IndiceLuci(0, 7, 1)], 2 * 30 * 20, 0.02 * 2 * 30 * 20);
}

TEST_F(MeasuringWindow, ClosingStopsTheMeasurementAndRepaintsDoNotRestartIt) {
  Generale::Prove[1].Luci[LuceScaricoPrincipale] = Rettangolo(40, 24);
  LUCI::GruppoInCalcolo = 1;
  LUCI::ProvaCalcolo = 1;
  LUCI::AreaLuci[LUCI::IndiceAreaLuci(1, 720)] = 123;
  int repaints = 0;
  AutoClose closer([&](AREE_SAGOMA& w) {
    if (w.Misurazioni() == 0) return false;
    w.PicSviluppo->repaint(); // a repaint while measuring only shows the picture
    return ++repaints == 5;
  });
  AREE_SAGOMA::Installa();
  LUCI::MisuraAreaSagoma();
  EXPECT_EQ(closer.measurements, (std::vector<int>{1}));
  // Closed before the end: the law is left as it was.
  EXPECT_EQ(LUCI::AreaLuci[LUCI::IndiceAreaLuci(1, 720)], 123);
}
