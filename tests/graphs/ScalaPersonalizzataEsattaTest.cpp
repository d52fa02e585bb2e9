// The custom axes dialog confirmed without an edit keeps the stored ends bit for bit,
// whatever unit shows them rounded.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "GraficiTestSupport.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "graphs/FunzioniGrafici.h"
#include "graphs/GraficiFinestra.h"
#include "project/ProjectFile.h"

using namespace Grafici;

namespace {

// Each test runs with its own program folder, fresh graph commands and the reference file
// porta125.zrv opened.
struct ScalaEsatta : GraficiProva::Fixture {
  std::unique_ptr<TestSupport::CartellaProgrammaPrivata> cartella;
  void SetUp() override {
    Fixture::SetUp();
    cartella = std::make_unique<TestSupport::CartellaProgrammaPrivata>();
    Comandi = ComandiGrafici{};
    std::string dir = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "porta125.zrv";
    LUCI::ApriProva(dir, nome);
  }
  // The private folder is released after each test.
  void TearDown() override { cartella.reset(); }
};

TEST_F(ScalaEsatta, OkWithoutAnEditKeepsTheCustomEnds) {
  struct Caso {
    const char* unita;
    int16_t lunghezza, velocita; // unit choices
    int16_t grafico, pagina;
  } casi[] = {
      {"mm", 0, 0, GraficoSpostamento, PaginaScalaY},         {"in", 1, 1, GraficoSpostamento, PaginaScalaY},
      {"m/s", 0, 0, GraficoVelocita, PaginaScalaY},           {"ft/s", 1, 1, GraficoVelocita, PaginaScalaY},
      {"in, X page", 1, 1, GraficoSpostamento, PaginaScalaX},
  };
  // Each case picks length and speed units, then rebuilds the unit table so displays use them.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.unita);
    Generale::SceltaUnita.fill(0);
    Generale::SceltaUnita[Generale::UnitaLunghezza] = c.lunghezza;
    Generale::SceltaUnita[Generale::UnitaVelocita] = c.velocita;
    Generale::CostruisciTabellaUnita();
    Opzioni.ColoriScale.UltimoGrafico = c.grafico;
    // A fresh window per case, shown before the dialog opens on it.
    CURVE w;
    w.resize(1280, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Ends with more decimals than the axis pattern shows.
    ColoriScale& s = Opzioni.ColoriScale;
    // `q` is the X axis in use and `y` is the Y channel of the chosen graph, so the ends below are
    // the ones this dialog edits.
    const auto q = static_cast<size_t>(s.AsseX);
    const auto y = static_cast<size_t>(TrovaCanaleY(s.UltimoGrafico));
    // Ends with more decimals than the display shows. In inches or ft/s they are shown converted
    // and rounded, so a rewrite from the boxes would change them.
    s.XMinPersonalizzato[q] = 10.25f;
    s.XMaxPersonalizzato[q] = 300.125f;
    s.YMinPersonalizzato[y] = 1.2345f;
    s.YMaxPersonalizzato[y] = 47.0625f;
    // Set for this graph, as the dialog's OK marks them.
    Opzioni.Flag.ScalaPersonalizzata = -1;
    ImpostaScalaX(Opzioni.Flag, static_cast<int>(q), true);
    ImpostaGruppoScalaY(Opzioni.Flag, static_cast<int>(y), GruppoDi(s.UltimoGrafico));
    // A copy of the scale block taken before the dialog opens.
    const ColoriScale prima = s;
    FUNZIONI f(&w);
    // Opens the dialog on the Y or X axis page of the case.
    f.Prepara(c.pagina);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The automatic box must be clear, or OK would not be confirming custom ends.
    ASSERT_FALSE(f.ChkScalaAutomatica->isChecked());
    // Clicks OK at its centre with no edit made.
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {},
                      f.CmdOKPersonalizzaAsse->mapTo(&f, f.CmdOKPersonalizzaAsse->rect().center()));
    EXPECT_FALSE(f.isVisible());
    // `EXPECT_EQ` on floats compares bit for bit, so even a round trip through the rounded text
    // would fail.
    EXPECT_EQ(s.XMinPersonalizzato[q], prima.XMinPersonalizzato[q]);
    EXPECT_EQ(s.XMaxPersonalizzato[q], prima.XMaxPersonalizzato[q]);
    EXPECT_EQ(s.YMinPersonalizzato[y], prima.YMinPersonalizzato[y]);
    EXPECT_EQ(s.YMaxPersonalizzato[y], prima.YMaxPersonalizzato[y]);
  }
}

} // namespace
