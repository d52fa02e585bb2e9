// Every graph the graph window's Graphs menu offers, chosen there on the three reference
// engines opened and simulated: each test's curve shows on the plot in the test's own
// colour, and a test hidden from the graphs shows nowhere.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "graphs/GraficiCurve.h"
#include "project/AbilitaMenu.h"
#include "project/Calcoli.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "shell/FRMMENU.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

using ShellTest::Clicca;

// A graph as the menu offers it: its item, and for the port areas the port chosen with
// the option buttons the item shows.
struct Grafico {
  const char* nome;
  int voce;
  int area = -1; // the option button (0 main exhaust .. 6 intake), -1 for none
};

// The window opens on piston displacement: it comes last, so that every item changes the
// picture.
const Grafico VociGrafici[] = {
    {"piston velocity", 2},
    {"piston acceleration", 3},
    {"first-order acceleration", 4},
    {"second-order acceleration", 5},
    {"swept volume", 6},
    {"power", 7},
    {"torque", 8},
    {"main exhaust port area", 10, 0},
    {"auxiliary exhaust port area", 10, 1},
    {"first transfer port area", 10, 2},
    {"second transfer port area", 10, 3},
    {"third transfer port area", 10, 4},
    {"boost port area", 10, 5},
    {"intake area", 10, 6},
    {"piston displacement", 1},
};

constexpr int NumeroProve = 3;

// Whether test t has the port whose area option button k shows (the intake's button also
// stands for a rotary valve).
bool HaLaLuce(int t, int k) {
  const auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  return luci[static_cast<size_t>(k)].Presente != 0 || (k == 6 && luci[LuceAspirazione].ValvolaRotante == -1);
}

// The pixels of each test's colour on the plot, in one pass.
std::array<int, NumeroProve + 1> PuntiPerProva(CURVE& c) {
  std::array<int, NumeroProve + 1> n{};
  const auto& s = c.PicGrafico->Surface();
  for (int y = 0; y < s.DeviceHeight(); ++y)
    for (int x = 0; x < s.DeviceWidth(); ++x) {
      const int32_t p = s.PixelAt(x, y);
      for (int t = 1; t <= NumeroProve; ++t)
        n[static_cast<size_t>(t)] += p == Grafici::Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(t)];
    }
  return n;
}

struct ShellGraficiMenu : ::testing::Test {
  ShellTest::CartellaPrivata cartella;
  TestSupport::ScriptedMessages msg;
  void SetUp() override {
    ShellTest::StatoIniziale();
    LUCI::OpzioniPredefinite();      // the six test colours of a first start
    TestSupport::UseProgramFolder(); // the sweeps read the boundary table there
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
  }
  void TearDown() override { Platform::SetYieldHandler(nullptr); }
  // The three reference engines as a user's files, the first opened and the others
  // compared with it, each one simulated over a short sweep when it comes in. The three
  // share one crank, whose curves would lie one over the other: each gets a stroke and
  // a rod of its own.
  static void ApriESimula() {
    const std::string dir = LoadSaveFile::CartellaCorrente;
    const float corse[] = {54.5f, 50.0f, 59.0f}, bielle[] = {110.0f, 100.0f, 120.0f};
    for (int k = 0; k < NumeroProve; ++k) {
      DatiProva p;
      Banco::CreaMotore(k, p);
      p.Manovellismo.Corsa = corse[k];
      p.Manovellismo.LunghezzaBiella = bielle[k];
      Generale::Prove[1] = p;
      Generale::ProvaCorrente = 1;
      std::string d = dir, nome = Banco::Motori[k].file;
      int16_t slot = 1;
      ASSERT_TRUE(LoadSaveFile::SalvaProva(d, nome, slot)) << nome;
    }
    ShellTest::StatoIniziale();
    for (int k = 0; k < NumeroProve; ++k) {
      std::string d = dir, nome = Banco::Motori[k].file;
      Generale::ModoConfronto = k == 0 ? 0 : -1;
      Generale::ProvaCorrente = static_cast<int16_t>(k == 0 ? 1 : k + 1);
      LUCI::ApriProva(d, nome);
      ASSERT_EQ(Generale::FileCaricato, -1) << nome;
      ASSERT_EQ(Generale::ProvaCorrente, k + 1) << nome;
      const int16_t t = Generale::ProvaCorrente;
      DatiSimulazione& s = Generale::Prove[static_cast<size_t>(t)].Simulazione;
      s.RegimeIniziale = 8000;
      s.RegimeFinale = 10000;
      s.PassoRegime = 1000;
      s.Inserito = -1;
      Calcoli::CaricaDatiSimulazione(t);
      Prest::StatoSimulazione = 2;
      Prest::EseguiSimulazione(nullptr);
      ASSERT_EQ(s.RisultatiValidi, -1) << nome;
    }
  }
};

// What each graph of the menu shows, with `nascosta` hidden (0: none). Each one is
// another picture than the graph chosen before it.
void Verifica(CURVE& c, int nascosta) {
  QImage prima = c.PicGrafico->Surface().Image();
  for (const Grafico& g : VociGrafici) {
    SCOPED_TRACE(std::string(g.nome) + (nascosta ? ", test " + std::to_string(nascosta) + " hidden" : ""));
    QAction* voce = c.GraficiItem[static_cast<size_t>(g.voce)];
    ASSERT_TRUE(voce->isEnabled());
    voce->trigger();
    std::array<bool, NumeroProve + 1> disegnata{};
    for (int t = 1; t <= NumeroProve; ++t) disegnata[static_cast<size_t>(t)] = g.area < 0 || HaLaLuce(t, g.area);
    if (g.area >= 0) {
      QRadioButton* o = c.OptAree[static_cast<size_t>(g.area)];
      ASSERT_TRUE(o->isVisible()) << "the item shows the ports to choose from";
      bool qualcuna = false;
      for (int t = 1; t <= NumeroProve; ++t) qualcuna |= t != nascosta && disegnata[static_cast<size_t>(t)];
      EXPECT_EQ(o->isEnabled(), qualcuna) << "the port's button is there for the tests that have the port";
      if (!o->isEnabled()) continue;
      Clicca(o);
    }
    QApplication::processEvents();
    EXPECT_EQ(Grafici::GraficoCorrente, g.area < 0 ? g.voce : Grafici::GraficoAreaScarico1 + g.area);
    const QImage adesso = c.PicGrafico->Surface().Image();
    EXPECT_TRUE(adesso != prima) << "the graph chosen was drawn";
    prima = adesso;
    const auto n = PuntiPerProva(c);
    for (int t = 1; t <= NumeroProve; ++t) {
      const size_t i = static_cast<size_t>(t);
      if (t == nascosta) {
        EXPECT_EQ(n[i], 0) << "test " << t << " is hidden";
      } else if (disegnata[i]) {
        EXPECT_GT(n[i], 50) << "test " << t << "'s curve in its colour";
      }
    }
  }
}

TEST_F(ShellGraficiMenu, EveryGraphOfTheMenuDrawsEachTestsCurveAndNoneOfAHiddenTest) {
  ASSERT_NO_FATAL_FAILURE(ApriESimula());
  FRMMENU f;
  f.resize(1200, 800);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  Generale::AbilitaMenu();
  ASSERT_TRUE(f.GraficiItem[1]->isEnabled());
  bool vista = false;
  TestSupport::QuandoAperta<CURVE>([&](CURVE& c) {
    vista = true;
    // However the checks end, the window goes: Exit graphs, as the user leaves it.
    const std::unique_ptr<CURVE, void (*)(CURVE*)> esci(&c, [](CURVE* w) {
      if (w->isVisible()) w->FileItem[23]->trigger();
    });
    // The tests' virtual screen (800 x 800) is narrower than the window's least width:
    // the window takes the room of a designer's screen, so that its every control shows.
    c.setWindowState(Qt::WindowNoState);
    c.resize(1280, 900);
    ASSERT_TRUE(QTest::qWaitFor([&c] { return c.size() == QSize(1280, 900); }, TestSupport::Attesa()));
    // Test colours that only the curves draw with: the plot's ground, grid and axes are
    // of other colours.
    const auto& k = Grafici::Opzioni.ColoriScale;
    for (int t = 1; t <= NumeroProve; ++t)
      for (int32_t altro : {k.ColoreSfondo, k.ColoreGriglia, k.ColoreAssi})
        ASSERT_NE(k.ColoriProve[static_cast<size_t>(t)], altro) << t;
    Verifica(c, 0);
    // Test 2 hidden as the user hides it: its line on the page clicked.
    bool pagina = false;
    TestSupport::QuandoAperta<FUNZIONI>([&](FUNZIONI& p) {
      pagina = true;
      Clicca(p.LblEscludiCurva[2]);
      QTest::keyClick(&p, Qt::Key_Escape);
      if (p.isVisible()) p.reject(); // a failed click leaves nothing open
    });
    c.InfoItem[9]->trigger(); // Hide tests
    EXPECT_TRUE(pagina) << "the page that hides tests";
    EXPECT_NE(Grafici::Opzioni.Flag.ProveNascoste[2], 0) << "test 2 is hidden";
    Verifica(c, 2);
  });
  f.GraficiItem[1]->trigger();
  EXPECT_TRUE(vista) << "the graph window came up";
}

} // namespace
