// The measuring window: its texts, when the area computation opens it, and closing it.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "graphs/FunzioniGrafici.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portlayout/AREE_SAGOMA.h"
#include "ports/AreeLuci.h"
#include "ports/AreeSagoma.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/Avvio.h"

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
    AREE_SAGOMA::MillisecondiFotogramma = 0;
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

TEST_F(MeasuringWindow, NeitherMinimisedNorMaximised) {
  LUCI::GruppoInCalcolo = 0; // nothing to measure
  LUCI::ProvaCalcolo = 1;
  AREE_SAGOMA w;
  EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  w.show();
  QApplication::processEvents();
  // A window manager that offers the buttons all the same gets the window back.
  for (Qt::WindowState stato : {Qt::WindowMinimized, Qt::WindowMaximized}) {
    w.setWindowState(stato);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) << stato;
    EXPECT_TRUE(w.isVisible());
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
  for (int s = 0; s <= 1440; ++s) {
    const int q = s <= 720 ? s : 1440 - s;
    LUCI::AltezzaAperta(size_t(s), 1) = 24 * std::clamp((q - 400) / 320.0f, 0.0f, 1.0f);
  }
  AREE_SAGOMA::Installa();
  LUCI::MisuraAreaSagoma();
  EXPECT_EQ(closer.measurements, (std::vector<int>{1}));
  // Closed before the end: the rest was measured off-screen, so the law is whole.
  EXPECT_NEAR(LUCI::AreaLuci[LUCI::IndiceAreaLuci(1, 720)], 40 * 24, 0.02 * 40 * 24);
}

TEST_F(MeasuringWindow, ShowsTheMeasurementThePauseAndTheReplay) {
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua(); // the shipped state texts
  auto T = [](const LOADTXT2::Sezione& s, int n) { return LOADTXT2::Testo(s, n); };
  const std::string misura = T(LOADTXT2::FrmConfLuci, 65), aperta = T(LOADTXT2::FrmConfLuci, 67);
  const std::string chiusura = T(LOADTXT2::FrmConfLuci, 68), chiusa = T(LOADTXT2::FrmConfLuci, 70);
  Generale::Prove[1].Luci[LuceScaricoPrincipale] = Rettangolo(40, 24);
  LUCI::GruppoInCalcolo = 1;
  LUCI::ProvaCalcolo = 1;
  AREE_SAGOMA::MillisecondiFotogramma = 2;
  AREE_SAGOMA::SecondiAttesa = 0.2f;
  // What the window shows, read while it runs: each new state with the values beside it.
  struct Vista {
    std::string stato, valore0, valore1;
  };
  std::vector<Vista> viste;
  int fotogrammi = 0;
  QTimer sonda;
  QObject::connect(&sonda, &QTimer::timeout, [&] {
    auto* w = qobject_cast<AREE_SAGOMA*>(QApplication::activeModalWidget());
    if (!w) return;
    const Vista v{Platform::ToLatin1(w->LblDati[2]->text()), Platform::ToLatin1(w->LblValue[0]->text()),
                  Platform::ToLatin1(w->LblValue[1]->text())};
    if (viste.empty() || viste.back().stato != v.stato) viste.push_back(v);
    if (w->Terminata()) {
      fotogrammi = w->Fotogrammi();
      w->close();
    }
  });
  sonda.start(1);
  AREE_SAGOMA::Installa();
  QElapsedTimer orologio;
  orologio.start();
  LUCI::MisuraAreaSagoma();
  const qint64 durata = orologio.elapsed();
  // The measuring pass and the replay each show every crown row, each frame on screen for
  // its least time, with the pause between them.
  ASSERT_GT(fotogrammi, 2 * 100);
  EXPECT_GE(durata, fotogrammi * 2 + 200);
  std::vector<std::string> stati;
  for (const Vista& v : viste) stati.push_back(v.stato);
  auto dopo = [&](size_t da, const std::string& stato) {
    for (size_t i = da; i < stati.size(); ++i)
      if (stati[i] == stato) return i + 1;
    return size_t(0);
  };
  size_t i = 0;
  for (const std::string& stato : {misura, aperta + " " + T(LOADTXT2::Common, 25), chiusura,
                                   chiusa + "  " + T(LOADTXT2::Common, 26)}) {
    i = dopo(i, stato);
    ASSERT_GT(i, 0u) << stato << " not seen in order";
    // The values stay beside the state, also in the pause and at the end.
    EXPECT_FALSE(viste[i - 1].valore0.empty()) << stato;
    EXPECT_FALSE(viste[i - 1].valore1.empty()) << stato;
  }
  EXPECT_EQ(viste.back().valore0, "180.00");
}

// Only the test just read shows its raster areas: comparing a second test measures the
// first off-screen, and closing tests opens no window.
TEST_F(MeasuringWindow, OpensForTheTestJustReadOnly) {
  Avvio::AzzeraStatoProgramma();
  TestSupport::UseProgramFolder();
  int aperte = 0;
  LUCI::FinestraSagoma = [&aperte] {
    ++aperte;
    Platform::ImageSurface pic(LUCI::LarghezzaSagomaPixel, LUCI::AltezzaSagomaPixel);
    LUCI::MisuraGruppoSagoma(LUCI::GruppoInCalcolo, LUCI::ProvaCalcolo, pic, nullptr);
  };
  std::string motori = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", nome = "rotante125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(motori, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  const int perProva = aperte;
  EXPECT_EQ(perProva, 1); // the rotary valve
  Generale::ModoConfronto = -1;
  Generale::ProvaCorrente = 2;
  LUCI::ApriProva(motori, nome);
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_EQ(aperte, 2 * perProva);
  const float area = Generale::AreaLuciAngolo[Generale::IndiceLuci(0, 7, 1)];
  EXPECT_GT(area, 0);
  EXPECT_EQ(Generale::AreaLuciAngolo[Generale::IndiceLuci(0, 7, 2)], area);
  Grafici::ChiudiProve({0, 0, 1}, 1);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(aperte, 2 * perProva);
  EXPECT_EQ(Generale::AreaLuciAngolo[Generale::IndiceLuci(0, 7, 1)], area);
}
