// The port distances page: which boxes open, the defaults in either unit, the checks
// and their messages, what Next and Previous store, and each test's own distances.
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "../entry/EntryTestSupport.h"
#include "FigureLuciTest.h"
#include "TestSupport.h"
#include "core/FiltroNumerico.h"
#include "entry/FRMINS_MANOV.h"
#include "platform/Path.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portlayout/DistanzeRegole.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

class DistancesPage : public ::testing::Test {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    Generale::Prove[1].Manovellismo.Alesaggio = 54;
    // The bore another test loaded last left: the page's ranges follow the test in front.
    Calcoli::Alesaggio = 90;
    auto& l = Generale::Prove[1].Luci;
    l[LuceScaricoPrincipale].Presente = -1;
    l[LuceScaricoPrincipale].Traversino = -1;
    for (int k : {1, 3, 4, 5}) l[static_cast<size_t>(k)].Presente = -1;
    l[LuceBoost].Traversino = -1;
  }
  static std::array<Generale::Lettura, 7> Testi(std::initializer_list<std::pair<int, const char*>> v) {
    std::array<Generale::Lettura, 7> t{"3.5", "2", "2", "2", "2", "2", "3"};
    for (auto [k, s] : v) t[static_cast<size_t>(k)] = s;
    return t;
  }
};

TEST_F(DistancesPage, ChecksTakeEachBoxAgainstItsOwnRange) {
  const float m = 54.0f / 3;
  struct Caso {
    int box;
    const char* testo;
    int messaggio; // 0 passes, else the FrmConfLuci text named, with the box's range
  } casi[] = {
      {4, "18", 0},    {4, "18.5", 16}, {0, "0.2", 0},   {0, "4", 0}, {0, "0.19", 15},
      {0, "4.01", 15}, {6, "0.19", 15}, {6, "4.01", 15}, {2, "3", 0}, {2, "3.01", 16},
      {3, "3.01", 16}, {5, "3.01", 16}, {5, "0", 16},    {4, "0.0", 16}, {3, "", 0},
  };
  for (const Caso& c : casi) {
    const auto e = Distanze::Controlla(Testi({{c.box, c.testo}}), "0", m);
    if (c.messaggio == 0) {
      EXPECT_TRUE(std::holds_alternative<Distanze::Letti>(e)) << c.box << " " << c.testo;
    } else {
      ASSERT_TRUE(std::holds_alternative<Entry::Rifiuto>(e)) << c.box << " " << c.testo;
      const char* ammesso = c.box == 4 ? "[0.2; 18.0] mm" : (c.messaggio == 15 ? "[0.2; 4.0] mm" : "[0.2; 3.0] mm");
      EXPECT_EQ(std::get<Entry::Rifiuto>(e).messaggio,
                EntryTest::Messaggio("[FRMCONFLUCI] " + std::to_string(c.messaggio), ammesso))
          << c.box << " " << c.testo;
      EXPECT_EQ(std::get<Entry::Rifiuto>(e).casella, c.box);
    }
  }
  // The hint's ends are values the check takes, a widest gap a bore gives with more
  // decimals than the box takes too.
  const float terzo = 50.0f / 3;
  EXPECT_EQ(Distanze::Intervallo(4, terzo), "[StatusBar] 26 [0.2; 16.66] mm");
  EXPECT_TRUE(std::holds_alternative<Distanze::Letti>(Distanze::Controlla(Testi({{4, "16.66"}}), "0", terzo)));
  EXPECT_TRUE(std::holds_alternative<Entry::Rifiuto>(Distanze::Controlla(Testi({{4, "16.67"}}), "0", terzo)));
  // The first failure ends the check.
  const auto e = Distanze::Controlla(Testi({{0, "5"}, {2, "10"}}), "", m);
  ASSERT_TRUE(std::holds_alternative<Entry::Rifiuto>(e));
  EXPECT_EQ(std::get<Entry::Rifiuto>(e).messaggio, EntryTest::Messaggio("[FRMCONFLUCI] 15", "[0.2; 4.0] mm"));
}

// The gap's keys take the range its hint shows and its check takes: at a bore of 50 mm the
// widest gap is 16.66 mm, and a digit beyond it is not taken; a refused key shows that
// range, from its least gap. (A key cannot refuse the "0" that "0.3" starts with: a gap
// typed below the least is refused by the check, NoGapBelowItsRangeIsShownOrStored.)
TEST_F(DistancesPage, KeysTakeTheRangeItsHintShows) {
  Generale::Prove[1].Manovellismo.Alesaggio = 50;
  AREE_DISPOLUCI p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  auto* c = p.TxtDati[4];
  auto digita = [c](const char* testo) {
    TestSupport::CliccaDove(c);
    QTest::keyClick(c, Qt::Key_Home);
    QTest::keyClick(c, Qt::Key_End, Qt::ShiftModifier);
    TestSupport::Digita(c, QString::fromLatin1(testo));
    return c->text().toStdString();
  };
  QSignalSpy rifiutati(c->Filtro(), &Generale::FiltroNumerico::Rifiutato);
  EXPECT_EQ(digita("16.67"), "16.6");
  ASSERT_EQ(rifiutati.size(), 1);
  EXPECT_EQ(rifiutati.last().at(0).toString().toStdString(), "[StatusBar] 26 [0.2; 16.66] mm");
  EXPECT_EQ(digita("16.66"), "16.66");
  EXPECT_EQ(rifiutati.size(), 1);
}

// A bridge is narrower than the port it splits, which is both halves and the bridge: over a
// main exhaust 3.01 mm wide (a boost port 2 mm wide) the bridge's hint ends below that
// width, its keys take no more, and a bridge as wide as the port, stored beside it, is
// refused naming the port's width. A port with no width yet leaves the bridge its own range.
TEST_F(DistancesPage, ABridgeIsNarrowerThanItsPort) {
  auto& l = Generale::Prove[1].Luci;
  l[LuceScaricoPrincipale].Larghezza = 3.01f;
  l[LuceBoost].Larghezza = 2;
  AREE_DISPOLUCI p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  struct Caso {
    int box;
    const char *intervallo, *digitato, *preso, *largo, *messaggio;
  } casi[] = {
      {6, "[StatusBar] 26 [0.2; 3.0] mm", "3.5", "3.", "3.01",
       "[MsgBox] 1: [FRMCONFLUCI] 15. [MsgBox] 18: [0.2; 3.0] mm [MsgBox] 105 [Quantity] 26 - B = 3.01 mm. [MsgBox] 2"},
      {0, "[StatusBar] 26 [0.2; 1.99] mm", "2", "", "2",
       "[MsgBox] 1: [FRMCONFLUCI] 15. [MsgBox] 18: [0.2; 1.99] mm [MsgBox] 105 [FrmConfLuci] 6 - B = 2 mm. [MsgBox] 2"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.box);
    auto* box = p.TxtDati[size_t(c.box)];
    EXPECT_EQ(Distanze::Intervallo(c.box, p.Limiti), c.intervallo);
    EntryTest::Scrivi(box, c.digitato);
    EXPECT_EQ(box->text().toStdString(), c.preso) << "the keys take no width at or beyond the port's";
    const auto e = Distanze::Controlla(Testi({{0, "1"}, {6, "1"}, {c.box, c.largo}}), "0", p.Limiti);
    ASSERT_TRUE(std::holds_alternative<Entry::Rifiuto>(e));
    EXPECT_EQ(std::get<Entry::Rifiuto>(e).messaggio, c.messaggio);
  }
  l[LuceScaricoPrincipale].Larghezza = 0;
  EXPECT_EQ(Distanze::Intervallo(6, Distanze::LimitiDi(Generale::Prove[1])), "[StatusBar] 26 [0.2; 4.0] mm");
}

TEST_F(DistancesPage, ARefusedDistanceGetsTheFocusBack) {
  TestSupport::ScriptedMessages messaggi;
  AREE_DISPOLUCI p;
  p.show();
  QApplication::setActiveWindow(&p);
  EntryTest::Scrivi(p.TxtDati[6], "0.1");
  QTest::mouseClick(p.CmdNext, Qt::LeftButton);
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_TRUE(p.isVisible());
  TestSupport::FuocoTornato(p.TxtDati[6]);
}

TEST_F(DistancesPage, DefaultsInEitherUnitComeBackInMillimetres) {
  for (int unita : {0, 1}) {
    SCOPED_TRACE(unita);
    EntryTest::Unita(unita);
    AREE_DISPOLUCI p;
    p.show();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(p.Limiti.massimoScaricoTravaso, 18);
    const char* attesi[2][3] = {{"3.5", "3.0", "2.0"}, {"0.138", "0.118", "0.079"}};
    EXPECT_EQ(p.TxtDati[0]->text(), attesi[unita][0]);
    EXPECT_EQ(p.TxtDati[6]->text(), attesi[unita][1]);
    for (int k : {2, 3, 4, 5}) EXPECT_EQ(p.TxtDati[static_cast<size_t>(k)]->text(), attesi[unita][2]) << k;
    ASSERT_TRUE(p.ControlloVariabili());
    const auto& d = LUCI::DistanzeProva(1);
    EXPECT_NEAR(d[0], 3.5, unita ? 0.01 : 1e-6);
    EXPECT_NEAR(d[6], 3.0, unita ? 0.01 : 1e-6);
    EXPECT_NEAR(d[4], 2.0, unita ? 0.01 : 1e-6);
    EXPECT_EQ(d[1], 2.0f) << "the spare distance";
    EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].LarghezzaTraversino, d[6]);
    EXPECT_EQ(Generale::Prove[1].Luci[LuceBoost].LarghezzaTraversino, d[0]);
  }
}

TEST_F(DistancesPage, ClosedBoxesAreGreyEmptyAndStoreNothing) {
  auto& l = Generale::Prove[1].Luci;
  l[LuceScaricoAusiliario].Presente = 0;
  l[LuceScaricoPrincipale].Traversino = 0;
  l[LuceBoost].Traversino = 0;
  LUCI::ScostamentoAspirazione = 4;
  AREE_DISPOLUCI p;
  p.show();
  QApplication::processEvents();
  for (int k : {0, 5, 6}) {
    EXPECT_FALSE(p.TxtDati[static_cast<size_t>(k)]->isEnabled()) << k;
    EXPECT_EQ(p.TxtDati[static_cast<size_t>(k)]->text(), "") << k;
  }
  // A typed value is dropped by the filter at its last key.
  EntryTest::Scrivi(p.TxtDati[4], "18.5");
  EXPECT_EQ(p.TxtDati[4]->text(), "18.");
  p.TxtDati[5]->setEnabled(true);
  TestSupport::ScriptedMessages msg;
  p.TxtDati[2]->setText("3.01");
  p.CmdNext_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(Generale::Prove[1].DistanzeInserite, 0);
  EXPECT_EQ(LUCI::DistanzeProva(1)[2], 0.0f) << "nothing stored";
  p.TxtDati[2]->setText("2.5");
  p.CmdNext_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::SviluppoLuci);
  EXPECT_EQ(Generale::Prove[1].DistanzeInserite, -1);
  const auto& d = LUCI::DistanzeProva(1);
  EXPECT_EQ(d[5], 0.0f);
  EXPECT_EQ(d[6], 0.0f);
  EXPECT_EQ(d[2], 2.5f);
  EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].LarghezzaTraversino, 0.0f);
  EXPECT_EQ(LUCI::ScostamentoAspirazione, 0.0f);

  // Previous names the timing page and sets no flag.
  Generale::Prove[1].DistanzeInserite = 0;
  AREE_DISPOLUCI q;
  q.show();
  QApplication::processEvents();
  EXPECT_EQ(q.TxtDati[2]->text(), "2.0") << "the defaults are proposed again";
  q.CmdPrevious_Click();
  EXPECT_EQ(q.Prossima(), Entry::Pagina::Distribuzione);
  EXPECT_EQ(Generale::Prove[1].DistanzeInserite, 0);
}

TEST_F(DistancesPage, EachTestSavesItsOwnDistances) {
  TestSupport::UseProgramFolder();
  QTemporaryDir dir;
  std::string cartella = Platform::PathFromQString(dir.path());
  Generale::Prove[1].NomeProva = "A";
  LUCI::DistanzeProva(1) = {1, 2, 1, 1, 1, 1, 1};
  std::string nome = "a.zrv";
  int16_t t = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, t));
  const QByteArray primo = LoadSaveFile::ContenutoFileProva(1);
  Generale::Prove[2] = Generale::Prove[1];
  Generale::Prove[2].NomeProva = "B";
  LUCI::DistanzeProva(2) = {3, 2, 3, 3, 3, 3, 3};
  nome = "b.zrv";
  t = 2;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, t));

  // Test A open, B compared in slot 2: saving A writes A's gaps, not those read last.
  Generale::ProvaCorrente = 2;
  Generale::ModoConfronto = -1;
  nome = "b.zrv";
  LUCI::ApriProva(cartella, nome);
  EXPECT_EQ(LUCI::DistanzeProva(2)[0], 3.0f);
  EXPECT_EQ(LUCI::DistanzeProva(1)[0], 1.0f);
  EXPECT_EQ(LoadSaveFile::ContenutoFileProva(1), primo);
}

} // namespace

namespace {

// porta125 in the main window (distances entered, a gap of 0 stored where the engine has
// none), changed through its configuration and distances pages.
class DistancesRoads : public FigureLuciTest::Strade {
protected:
  // The configuration page from the Input menu: a second transfer pair and a boost port
  // added (its bridge ticks itself); Next, and the crank page that follows left as it is.
  void AggiungiTravasoEBoost() {
    ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>([](AREE_CONFIGURAZIONE_LUCI& c) {
      ShellTest::Clicca(c.LblTra[2]);
      ShellTest::Clicca(c.LblBoost[0]);
      ASSERT_EQ(c.ChkBoost->checkState(), Qt::Checked) << "the boost port with its bridge";
      ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
      ShellTest::Clicca(c.CmdNext);
    });
    f_->InserimentoItem[1]->trigger();
    ASSERT_EQ(Generale::Prove[1].Luci[LuceTravaso2].Presente, -1);
    ASSERT_EQ(Generale::Prove[1].Luci[LuceBoost].Traversino, -1);
  }
  // Input > Distances between ports: `f` on the page.
  void Distanze(const std::function<void(AREE_DISPOLUCI&)>& f) {
    bool aperta = false;
    ShellTest::QuandoAperta<AREE_DISPOLUCI>([&](AREE_DISPOLUCI& d) {
      aperta = true;
      f(d);
    });
    ASSERT_TRUE(f_->InserimentoItem[9]->isEnabled());
    f_->InserimentoItem[9]->trigger();
    EXPECT_TRUE(aperta);
  }
};

// A port added since the distances were stored offers its gap and bridge defaults, as a
// new test's page does; the distances stored for the ports there before stay.
TEST_F(DistancesRoads, APortAddedOffersItsDefaults) {
  AggiungiTravasoEBoost();
  std::array<std::string, Distanze::NumeroCaselle> testi;
  Distanze([&testi](AREE_DISPOLUCI& d) {
    for (size_t k = 0; k < testi.size(); ++k) testi[k] = Platform::ToLatin1(d.TxtDati[k]->text());
    d.close();
  });
  EXPECT_EQ(testi[0], "3.5") << "the boost bridge";
  EXPECT_EQ(testi[3], "2.0") << "the gap of the second pair";
  EXPECT_EQ(testi[4], "") << "the main pair's gap the file holds none of";
  EXPECT_EQ(testi[2], "") << "no third pair";
}

// The page never shows nor stores a distance below its range: porta125 holds no gap for its
// main pair, and the box shows it empty; a 0 or a value below the least is refused by ▶▶
// and leaves the stored distances as they were; the box left empty keeps the file's none.
TEST_F(DistancesRoads, NoGapBelowItsRangeIsShownOrStored) {
  const auto prima = LUCI::DistanzeProva(1);
  ASSERT_EQ(prima[4], 0.0f) << "the fixture holds no main gap";
  std::vector<std::string> rifiuti;
  Distanze([&](AREE_DISPOLUCI& d) {
    EXPECT_EQ(d.TxtDati[4]->text().toStdString(), "");
    for (const char* testo : {"0", "0.0", "0.1", "0.19"}) {
      TestSupport::ScriptedMessages msg;
      EntryTest::Scrivi(d.TxtDati[4], testo);
      ShellTest::Clicca(d.CmdNext);
      EXPECT_TRUE(d.isVisible()) << testo;
      rifiuti.push_back(msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
    }
    d.close();
  });
  for (const auto& r : rifiuti)
    EXPECT_EQ(r, "Value out of range: DISTANCE BETWEEN PORTS. Allowed: [0.2; 18.0] mm. Please correct it.");
  EXPECT_EQ(LUCI::DistanzeProva(1), prima);
  Distanze([](AREE_DISPOLUCI& d) {
    ShellTest::QuandoAperta<AREE_FRMSVIL>([](AREE_FRMSVIL& s) { s.close(); });
    ShellTest::Clicca(d.CmdNext);
  });
  EXPECT_EQ(LUCI::DistanzeProva(1), prima) << "the box left empty";
  Distanze([](AREE_DISPOLUCI& d) {
    EntryTest::Scrivi(d.TxtDati[4], "0.2");
    ShellTest::QuandoAperta<AREE_FRMSVIL>([](AREE_FRMSVIL& s) { s.close(); });
    ShellTest::Clicca(d.CmdNext);
  });
  EXPECT_FLOAT_EQ(LUCI::DistanzeProva(1)[4], 0.2f);
}

// A boost port designed without a bridge given one on the configuration page, the
// bridge's width stored on the distances page and the developed view after it left by
// its close box: every figure is that of the bridge stored, as the file's reopened.
TEST_F(DistancesRoads, ABridgeWidthStoredLeavesTheFiguresOfTheFile) {
  Apri(0, FigureLuciTest::Travaso2EBoost);
  ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>([](AREE_CONFIGURAZIONE_LUCI& c) {
    ShellTest::Clicca(c.ChkBoost);
    ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
    ShellTest::Clicca(c.CmdNext);
  });
  f_->InserimentoItem[1]->trigger();
  ASSERT_EQ(Generale::Prove[1].Luci[LuceBoost].Traversino, -1) << "the boost port with a bridge";
  Distanze([](AREE_DISPOLUCI& d) {
    EXPECT_EQ(d.TxtDati[0]->text().toStdString(), "3.5") << "the new bridge's default";
    EntryTest::Scrivi(d.TxtDati[0], "4");
    ShellTest::QuandoAperta<AREE_FRMSVIL>([](AREE_FRMSVIL& s) { s.close(); });
    ShellTest::Clicca(d.CmdNext);
  });
  ASSERT_EQ(Generale::Prove[1].Luci[LuceBoost].LarghezzaTraversino, 4.0f);
  Confronta("strada.zrv");
}

} // namespace
