// The port-layout windows on the reference engines, reached from the main window as a
// designer reaches them: the configuration page (input item 1), the distances page
// (item 9) and the developed view (item 10). ZARVEL_SCREENSHOTS names a folder to keep
// pictures of them.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "../entry/EntryTestSupport.h"
#include "TestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portlayout/AREE_VALVOLA_ROTANTE.h"
#include "portlayout/SviluppoLuci.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/FRMMENU.h"

namespace {

// Opens the window an input item shows, runs `guarda` on it once it is up, then closes it.
template <class W> bool Apri(const std::function<void()>& apri, const std::function<void(W&)>& guarda) {
  bool visto = false;
  QTimer attesa;
  attesa.setInterval(10);
  QObject::connect(&attesa, &QTimer::timeout, [&] {
    auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible() || visto) return;
    visto = true;
    // A window manager may maximize it after showing: each resize lays it out and draws
    // it again before the next event, so whatever size it has now, it is whole.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, TestSupport::Attesa()));
    guarda(*w);
    w->reject();
  });
  attesa.start();
  apri();
  attesa.stop();
  return visto;
}
template <class W> bool DaMenu(FRMMENU& menu, int voce, const std::function<void(W&)>& guarda) {
  return Apri<W>([&menu, voce] { menu.InserimentoItem[static_cast<size_t>(voce)]->trigger(); }, guarda);
}

// Whether a pixel of colour c lies within 2 px of (x, y).
bool Vicino(const Platform::ImageSurface& s, double x, double y, int32_t c) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (s.PixelAt(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy) == c) return true;
  return false;
}

TEST(ReferenceLayout, WindowsOpenFromTheMainWindowOnEachEngine) {
  const char* dir = std::getenv("ZARVEL_SCREENSHOTS");
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua(); // the main window builds its menus from the language file
  AREE_VALVOLA_ROTANTE::Installa(); // as the start-up does: the view's rotary-valve button
  for (const char* file : {"porta125.zrv", "lamelle125.zrv", "rotante125.zrv"}) {
    SCOPED_TRACE(file);
    std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", nome = file;
    const QString radice = QString(file).section('.', 0, 0);
    LUCI::ApriProva(cartella, nome);
    ASSERT_EQ(Generale::FileCaricato, -1);
    FRMMENU menu;
    menu.resize(1280, 900);
    menu.show();

    EXPECT_TRUE(DaMenu<AREE_CONFIGURAZIONE_LUCI>(menu, 1, [&](AREE_CONFIGURAZIONE_LUCI& p) {
      EXPECT_TRUE(p.Stato().LuceTra[0]);
      if (dir) p.grab().save(QString(dir) + "/configuration-" + radice + ".png");
    }));
    EXPECT_TRUE(DaMenu<AREE_DISPOLUCI>(menu, 9, [&](AREE_DISPOLUCI& p) {
      EXPECT_TRUE(p.TxtDati[4]->isEnabled());
      // The engine's own distances: they were entered with it; where it holds none (0,
      // below the box's range) the box is empty.
      const float d = LUCI::DistanzeProva(1)[4];
      EXPECT_EQ(p.TxtDati[4]->text().toStdString(),
                d == 0 ? "" : Generale::FormattaNumero(d, Generale::FormatoUnita[Generale::UnitaLunghezza]));
      if (dir) p.grab().save(QString(dir) + "/distances-" + radice + ".png");
    }));
    EXPECT_TRUE(DaMenu<AREE_FRMSVIL>(menu, 10, [&](AREE_FRMSVIL& f) {
      const auto& s = f.PicSviluppo->Surface();
      const auto& v = f.Vista;
      auto px = [&](double x) { return s.ToDeviceX(x * v.ScalaX); };
      auto py = [&](double y) { return s.ToDeviceY(y * v.ScalaY); };
      ASSERT_TRUE(v.ZoomValido());
      EXPECT_EQ(f.CmdValvolaRotante->isVisible(), Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante == -1);
      EXPECT_NEAR(px(v.CentroX), s.DeviceWidth() / 2.0, 1) << "the frame is centred";
      const auto posti = Sviluppo::Disposizione(v, Sviluppo::DatiCorrenti());
      for (const auto& p : posti) {
        const int32_t c = Generale::Prove[1].Luci[static_cast<size_t>(p.luce)].Colore;
        if (Generale::Prove[1].Luci[static_cast<size_t>(p.luce)].Forma != FormaRettangolo) continue;
        // Each rectangle's top edge, at the middle of each copy.
        for (int i = 0; i < p.copie; ++i) {
          const auto& k = p.copia[static_cast<size_t>(i)];
          EXPECT_TRUE(Vicino(s, px((k.x1 + k.x2) / 2), py(p.alto), c)) << "port " << p.luce << " copy " << i;
        }
        if (p.luce == LuceScaricoPrincipale) {
          EXPECT_LE(p.basso, v.CentroY) << "the exhaust is above the BDC line";
          EXPECT_LT(p.copia[0].x1, v.CentroX);
        }
        if (p.luce == LuceAspirazione) {
          EXPECT_GE(p.alto, v.CentroY) << "the intake is below it";
        }
      }
      if (dir) f.grab().save(QString(dir) + "/developed-" + radice + ".png");
    }));
    // The other openers of the road's first page: input item 6, the first large icon and
    // the toolbar's data button.
    auto configurazione = [](AREE_CONFIGURAZIONE_LUCI&) {};
    EXPECT_TRUE(DaMenu<AREE_CONFIGURAZIONE_LUCI>(menu, 6, configurazione));
    EXPECT_TRUE(Apri<AREE_CONFIGURAZIONE_LUCI>([&menu] { menu.IcnMenu[0]->click(); }, configurazione));
    EXPECT_TRUE(Apri<AREE_CONFIGURAZIONE_LUCI>([&menu] { menu.Pulsanti[7]->trigger(); }, configurazione));
  }
}

} // namespace
