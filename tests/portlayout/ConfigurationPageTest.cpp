// The port configuration page: the schematic's rules on its state, what Next stores,
// and the page itself under the pointer.
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "../entry/EntryTestSupport.h"
#include "FigureLuciTest.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/SchemaConfigurazione.h"
#include "project/CalcoliVariabili.h"
#include "project/CommonDialogForm.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "report/FRMREPORT.h"
#include "simulation/FrmDatiTaratura.h"

namespace {

using SchemaLuci::Stato;

class ConfigurationPage : public ::testing::Test {
protected:
  void SetUp() override { EntryTest::AzzeraStato(); }
  static std::array<DatiLuce, 8>& Luci() { return Generale::Prove[1].Luci; }
  static void Presente(int k, bool p) {
    Luci()[static_cast<size_t>(k)].Presente = Luci()[static_cast<size_t>(k)].Visibile = p ? -1 : 0;
  }
};

TEST_F(ConfigurationPage, ANewTestShowsTheMainPortsOnlyAndNextStoresThem) {
  Stato s = SchemaLuci::Carica(Luci());
  EXPECT_TRUE(s.LuceSca[0]) << "no exhaust bridge";
  EXPECT_FALSE(s.LuceSca[4]);
  EXPECT_TRUE(s.LuceTra[0] && s.LuceTra[1]);
  EXPECT_FALSE(s.LuceTra[2] || s.LuceTra[4]);
  EXPECT_EQ(s.ChkBoost.valore, 2);
  EXPECT_FALSE(s.ChkBoost.abilitata);
  EXPECT_EQ(s.ChkAsp.valore, 2);
  EXPECT_TRUE(s.ChkValvola.abilitata);
  EXPECT_EQ(s.ChkValvola.valore, 0);
  EXPECT_FALSE(s.LblTra3Abilitate);
  EXPECT_TRUE(s.LblAspVisibili);

  LUCI::MemorizzaConfigurazione(SchemaLuci::Scelta(s));
  EXPECT_EQ(Luci()[0].Presente, -1);
  EXPECT_EQ(Luci()[2].Presente, -1);
  for (int k : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(Luci()[static_cast<size_t>(k)].Presente, 0) << k;
  EXPECT_EQ(Luci()[0].Traversino, 0);
  EXPECT_EQ(LUCI::ConfigAspirazione, 0);
  EXPECT_EQ(LUCI::ConfigValvolaRotante, 0);
}

TEST_F(ConfigurationPage, ClicksToggleTheirPortsAndKeepTheRules) {
  Stato s = SchemaLuci::Carica(Luci());
  SchemaLuci::ClickScarico(s);
  EXPECT_FALSE(s.LuceSca[0]) << "the bridge added";
  SchemaLuci::ClickScarico(s);
  EXPECT_TRUE(s.LuceSca[0]) << "and removed";
  SchemaLuci::ClickAusiliari(s, 5);
  EXPECT_TRUE(s.LuceSca[4] && s.LuceSca[5]);
  SchemaLuci::ClickAusiliari(s, 4);
  EXPECT_FALSE(s.LuceSca[4] || s.LuceSca[5]);

  SchemaLuci::ClickTravaso3(s, 4);
  EXPECT_FALSE(s.LuceTra[4]) << "the third pair needs the second";
  SchemaLuci::ClickTravaso2(s, 2);
  SchemaLuci::ClickTravaso3(s, 5);
  EXPECT_TRUE(s.LuceTra[2] && s.LuceTra[3] && s.LuceTra[4] && s.LuceTra[5]);
  SchemaLuci::ClickTravaso2(s, 3);
  for (int i = 2; i <= 5; ++i) EXPECT_FALSE(s.LuceTra[static_cast<size_t>(i)]) << i;
  EXPECT_FALSE(s.LblTra3Abilitate);
  SchemaLuci::ClickTravaso2(s, 2);
  EXPECT_TRUE(s.LuceTra[2]);
  EXPECT_FALSE(s.LuceTra[4]) << "the second pair comes back alone";
}

TEST_F(ConfigurationPage, BoostAndExtendedIntakeTakeTheSamePlace) {
  Presente(LuceAspirazione, true);
  Stato s = SchemaLuci::Carica(Luci());
  ASSERT_EQ(s.ChkAsp.valore, 0);
  ASSERT_TRUE(s.ChkAsp.abilitata);

  SchemaLuci::ClickBoost(s, 0);
  EXPECT_TRUE(s.Boost[0] && s.Boost[1]);
  EXPECT_EQ(s.ChkAsp.valore, 2);
  EXPECT_EQ(s.ChkBoost.valore, 1) << "a possible bridge is ticked";
  EXPECT_TRUE(s.Boost[2] && s.Boost[3]) << "the bridge strips";

  SchemaLuci::ClickBoost(s, 1);
  EXPECT_FALSE(s.Boost[0] || s.Boost[1]);
  EXPECT_EQ(s.ChkBoost.valore, 2);
  EXPECT_EQ(s.ChkAsp.valore, 1);
  EXPECT_TRUE(s.LuceAsp[2] && s.LuceAsp[3]) << "the extension shown";
  EXPECT_FALSE(s.LblBoostAbilitate);
  SchemaLuci::ClickBoost(s, 0);
  EXPECT_FALSE(s.Boost[0]) << "the boost areas no longer respond";

  // A designer's click goes between 0 and 1 only.
  SchemaLuci::CliccaAsp(s);
  EXPECT_EQ(s.ChkAsp.valore, 0);
  EXPECT_TRUE(s.LblBoostAbilitate);
  SchemaLuci::CliccaAsp(s);
  EXPECT_EQ(s.ChkAsp.valore, 1);
  SchemaLuci::CliccaBoost(s);
  EXPECT_EQ(s.ChkBoost.valore, 2) << "a greyed box does not respond";

  // Removing the intake takes the extension with it and ticks the rotary valve.
  SchemaLuci::ClickAspirazione(s, 1);
  for (bool v : s.LuceAsp) EXPECT_FALSE(v);
  EXPECT_EQ(s.ChkAsp.valore, 2);
  EXPECT_EQ(s.ChkValvola.valore, 1);
  EXPECT_FALSE(s.LblAspVisibili);
  LUCI::MemorizzaConfigurazione(SchemaLuci::Scelta(s));
  EXPECT_EQ(Luci()[LuceAspirazione].ValvolaRotante, -1);
  EXPECT_EQ(Luci()[LuceAspirazione].Presente, 0);
  EXPECT_EQ(Generale::Prove[1].Lamelle.AspirazioneLamellare, 0);
  EXPECT_EQ(Calcoli::AspirazioneLamellare[1], "N");
}

TEST_F(ConfigurationPage, StoredTestsReopenAsTheyWereStored) {
  Presente(LuceBoost, true);
  Stato s = SchemaLuci::Carica(Luci());
  EXPECT_EQ(s.ChkBoost.valore, 0) << "a boost without bridge stays without";
  EXPECT_FALSE(s.Boost[2]);
  LUCI::MemorizzaConfigurazione(SchemaLuci::Scelta(s));
  EXPECT_EQ(Luci()[LuceBoost].Traversino, 0);
  EXPECT_EQ(Luci()[LuceBoost].Presente, -1);

  Luci()[LuceAspirazione].ValvolaRotante = -1;
  s = SchemaLuci::Carica(Luci());
  EXPECT_EQ(s.ChkValvola.valore, 1);
  EXPECT_TRUE(s.ChkValvola.abilitata);
  EXPECT_FALSE(s.LuceAsp[0]);
  EXPECT_FALSE(s.LblAspVisibili);
}

TEST_F(ConfigurationPage, ThePageTakesClicksAndNextNamesTheCrankPage) {
  Generale::ProvaSalvata[1] = -1;
  AREE_CONFIGURAZIONE_LUCI p;
  p.show();
  QApplication::processEvents();
  EXPECT_EQ(p.ChkBoost->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(p.ChkBoost->isEnabled());
  EXPECT_FALSE(p.LblTra[4]->isEnabled());

  QTest::mouseClick(p.LblLuceSca[0], Qt::LeftButton);
  EXPECT_FALSE(p.Stato().LuceSca[0]);
  QTest::mouseClick(p.LblAsp[0], Qt::LeftButton);
  EXPECT_TRUE(p.Stato().LuceAsp[0]);
  EXPECT_TRUE(p.ChkAsp->isEnabled());
  EXPECT_EQ(p.ChkAsp->checkState(), Qt::Checked) << "the greyed extension became possible";
  QTest::mouseClick(p.ChkAsp, Qt::LeftButton);
  EXPECT_EQ(p.ChkAsp->checkState(), Qt::Unchecked);
  QTest::mouseClick(p.ChkAsp, Qt::LeftButton);
  EXPECT_EQ(p.ChkAsp->checkState(), Qt::Checked) << "never through the greyed value";

  p.CmdNext_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Manovellismo);
  EXPECT_EQ(Generale::Prove[1].ConfigurazioneInserita, -1);
  EXPECT_EQ(Luci()[0].Traversino, -1);
  EXPECT_EQ(LUCI::ConfigAspirazione, 2);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0) << "the changed test is marked unsaved";
}

// The page by keyboard alone: it opens with the focus on the schematic and a mark shown,
// the arrows move the mark through the ports offered now, Space or Enter adds or
// removes the marked one, Tab goes on to the boxes and buttons, and Space there presses
// Next. The road: auxiliary exhausts, second and third transfer pair, boost port,
// intake port; then the mark skips the third pair once the second is gone.
TEST_F(ConfigurationPage, ThePageByKeyboardAlone) {
  // The hints reach the main window's status bar; here they are kept.
  QString suggerimento;
  Generale::PannelloPrincipale = [&suggerimento](const QString& t) { suggerimento = t; };
  const std::unique_ptr<int, void (*)(int*)> ripristina(new int, [](int* x) {
    Generale::PannelloPrincipale = nullptr;
    delete x;
  });
  auto Barra = [](int n) { return Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::StatusBar, n)); };
  AREE_CONFIGURAZIONE_LUCI p;
  QWidget* schema = p.findChild<QWidget*>(QStringLiteral("Schema"));
  ASSERT_TRUE(schema);
  const QImage senza = [&] {
    const Qt::FocusPolicy politica = schema->focusPolicy();
    schema->setFocusPolicy(Qt::NoFocus); // as it stands unfocused: nothing to mark
    QImage i = schema->grab().toImage();
    schema->setFocusPolicy(politica);
    return i;
  }();
  p.show();
  QApplication::setActiveWindow(&p);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  ASSERT_EQ(QApplication::focusWidget(), schema) << "the page opens on the schematic";
  EXPECT_TRUE(TestSupport::MarcaVisibile(senza, schema->grab().toImage())) << "with its mark shown";

  auto tasto = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
  // Marked first: the exhaust bridge. Right: the auxiliary exhausts; Space adds them.
  const QImage primo = schema->grab().toImage();
  tasto(Qt::Key_Right);
  EXPECT_TRUE(TestSupport::MarcaVisibile(primo, schema->grab().toImage())) << "the mark moved";
  tasto(Qt::Key_Space);
  EXPECT_TRUE(p.Stato().LuceSca[4] && p.Stato().LuceSca[5]) << "auxiliary exhausts added";
  EXPECT_TRUE(p.Stato().LuceSca[0]) << "the exhaust bridge left as it was";
  // Right: the second pair (Enter adds it), Right: the third pair, now offered.
  tasto(Qt::Key_Right);
  tasto(Qt::Key_Return);
  EXPECT_TRUE(p.Stato().LuceTra[2] && p.Stato().LuceTra[3]);
  tasto(Qt::Key_Right);
  tasto(Qt::Key_Space);
  EXPECT_TRUE(p.Stato().LuceTra[4] && p.Stato().LuceTra[5]);
  // Right: the boost port, Right: the intake port.
  tasto(Qt::Key_Right);
  tasto(Qt::Key_Space);
  EXPECT_TRUE(p.Stato().Boost[0] && p.Stato().Boost[1]);
  EXPECT_EQ(p.ChkBoost->checkState(), Qt::Checked) << "the boost bridge becomes possible";
  tasto(Qt::Key_Right);
  tasto(Qt::Key_Space);
  EXPECT_TRUE(p.Stato().LuceAsp[0]);
  // Round from the intake to the exhaust bridge, which Enter adds and removes.
  tasto(Qt::Key_Right);
  tasto(Qt::Key_Return);
  EXPECT_FALSE(p.Stato().LuceSca[0]) << "the bridge added";
  tasto(Qt::Key_Return);
  EXPECT_TRUE(p.Stato().LuceSca[0]) << "and removed";
  // Left twice from the bridge: the intake, then the boost port. Removing the boost port
  // ticks the intake's extension, which takes its place: the boost port is no longer
  // offered and the mark passes on to the intake, as the status bar says.
  tasto(Qt::Key_Left);
  tasto(Qt::Key_Left);
  EXPECT_EQ(suggerimento, Barra(112)) << "the boost port marked";
  tasto(Qt::Key_Space);
  EXPECT_FALSE(p.Stato().Boost[0]) << "the boost port removed";
  EXPECT_EQ(p.ChkAsp->checkState(), Qt::Checked);
  EXPECT_EQ(suggerimento, Barra(111)) << "the mark passed to the intake";
  // Tab to the extension's box, Space unticks it, Shift+Tab back: the boost port again.
  tasto(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), p.ChkAsp);
  tasto(Qt::Key_Space);
  EXPECT_EQ(p.ChkAsp->checkState(), Qt::Unchecked);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), schema);
  tasto(Qt::Key_Left);
  tasto(Qt::Key_Space);
  EXPECT_TRUE(p.Stato().Boost[0]) << "the boost port added again";
  // Up to the third pair, up to the second, which Space removes with the third: the
  // third pair is no longer offered, so Down goes from the second to the boost port.
  tasto(Qt::Key_Up);
  tasto(Qt::Key_Up);
  EXPECT_EQ(suggerimento, Barra(115));
  tasto(Qt::Key_Space);
  EXPECT_FALSE(p.Stato().LuceTra[2] || p.Stato().LuceTra[4]);
  tasto(Qt::Key_Down);
  EXPECT_EQ(suggerimento, Barra(112)) << "Down skipped the third pair";
  tasto(Qt::Key_Up);
  tasto(Qt::Key_Space);
  tasto(Qt::Key_Down);
  tasto(Qt::Key_Space);
  EXPECT_TRUE(p.Stato().LuceTra[2] && p.Stato().LuceTra[4]) << "the third pair offered again";

  // Tab leaves the schematic (the mark goes) for the boxes and on to Next.
  const QImage marcata = schema->grab().toImage();
  tasto(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), schema);
  EXPECT_TRUE(TestSupport::MarcaVisibile(marcata, schema->grab().toImage())) << "the mark went with the focus";
  for (int i = 0; i < 8 && QApplication::focusWidget() != p.CmdNext; ++i) tasto(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), p.CmdNext);
  tasto(Qt::Key_Space);
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Manovellismo);
  EXPECT_EQ(Luci()[LuceScaricoAusiliario].Presente, -1);
  EXPECT_EQ(Luci()[LuceTravaso2].Presente, -1);
  EXPECT_EQ(Luci()[LuceTravaso3].Presente, -1);
  EXPECT_EQ(Luci()[LuceBoost].Presente, -1);
  EXPECT_EQ(Luci()[LuceAspirazione].Presente, -1);
  EXPECT_EQ(Luci()[LuceScaricoPrincipale].Traversino, 0);
}

} // namespace

namespace {

// A designed engine in the main window, its configuration page opened from the Input menu.
class ConfigurationRoads : public FigureLuciTest::Strade {
protected:
  void Configura(const std::function<void(AREE_CONFIGURAZIONE_LUCI&)>& scelte) {
    bool aperta = false;
    ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>([&](AREE_CONFIGURAZIONE_LUCI& c) {
      aperta = true;
      scelte(c);
      // Next opens the crank page, left as it is.
      ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
      ShellTest::Clicca(c.CmdNext);
    });
    ASSERT_TRUE(f_->InserimentoItem[1]->isEnabled());
    f_->InserimentoItem[1]->trigger();
    EXPECT_TRUE(aperta);
  }
  // Rows 89 to 99 of the report's ports tab in the maximum-area measure, as the window
  // shows them once the tab and the measure are clicked.
  std::vector<std::string> Porte() {
    std::vector<std::string> righe;
    TestSupport::QuandoAperta<FRMREPORT>([&](FRMREPORT& r) {
      QTabBar* schede = r.SSTab->tabBar();
      ShellTest::Clicca(schede, schede->tabRect(RigheReport::SchedaLuci).center());
      ShellTest::Clicca(r.OptSceltaArea[RigheReport::MisuraAreaMassima]);
      for (int i = 89; i <= 99; ++i) righe.push_back(Platform::ToLatin1(r.LblValori[static_cast<size_t>(i)]->text()));
      ShellTest::Clicca(r.CmdChiudi);
    });
    f_->Form_Activate();
    EXPECT_TRUE(f_->TabelleItem[7]->isEnabled());
    f_->TabelleItem[7]->trigger();
    EXPECT_EQ(righe.size(), 11u) << "the report was not shown";
    righe.resize(11);
    return righe;
  }
};

// A second transfer pair and a boost port designed and saved, then removed on the page:
// they read "-" in the report and count in no total, before and after the file is saved
// and reopened, and every figure the program keeps is the reopened file's.
TEST_F(ConfigurationRoads, RemovedPortsShowNoFigureAndCountInNoTotal) {
  Apri(0, FigureLuciTest::Travaso2EBoost);
  std::vector<std::string> righe = Porte();
  ASSERT_NE(righe[92 - 89], "-") << "the second pair as designed";
  ASSERT_NE(righe[94 - 89], "-") << "the boost port as designed";

  Configura([](AREE_CONFIGURAZIONE_LUCI& c) {
    ShellTest::Clicca(c.LblTra[2]);   // the second pair goes
    ShellTest::Clicca(c.LblBoost[0]); // the boost port goes, and the intake's extension takes its place
    ShellTest::Clicca(c.ChkAsp);      // which the designer does not want
  });
  const auto& luci = Generale::Prove[1].Luci;
  ASSERT_EQ(luci[LuceTravaso2].Presente, 0);
  ASSERT_EQ(luci[LuceBoost].Presente, 0);
  ASSERT_EQ(luci[LuceAspirazioneProlungata].Presente, 0);
  for (int riaperta = 0; riaperta <= 1; ++riaperta) {
    SCOPED_TRACE(riaperta ? "saved and reopened" : "after Next");
    righe = Porte();
    EXPECT_EQ(righe[92 - 89], "-") << "the second pair";
    EXPECT_EQ(righe[94 - 89], "-") << "the boost port";
    EXPECT_EQ(righe[96 - 89], "-") << "no extended intake";
    EXPECT_EQ(righe[99 - 89], righe[91 - 89]) << "the transfer total is the main pair's";
    if (!riaperta) Confronta("strada.zrv");
  }
}

} // namespace

namespace {

// The whole data-entry road walked from the main window's first input item: the
// configuration page's extended-intake box clicked once, then Next on every page (taking
// what each proposes) up to the calibration page, which is closed. What the reed page
// showed: whether it asked its question, and the answer it showed.
struct Lamellare {
  bool vista = false, domanda = false, si = false;
};
// `angolo`, when given, is typed into the intake page's duct angle box over what it shows.
Lamellare PercorriCliccandoLaProlungata(FRMMENU& f, const char* angolo = nullptr) {
  auto stato = std::make_shared<Lamellare>();
  auto fine = std::make_shared<bool>(false);
  ShellTest::Guida guida([fine, stato, angolo](QWidget* w) {
    if (auto* c = dynamic_cast<AREE_CONFIGURAZIONE_LUCI*>(w)) ShellTest::Clicca(c->ChkAsp);
    if (auto* a = dynamic_cast<FRMINS_ALIMENTAZIONE*>(w); a && angolo) EntryTest::Scrivi(a->TxtDatiAlimentazione[2], angolo);
    if (auto* l = dynamic_cast<FRMINS_LAMELLE*>(w)) {
      stato->vista = true;
      stato->domanda = l->OptAspLamellare[0]->isVisible();
      stato->si = l->OptAspLamellare[0]->isChecked();
    }
    if (qobject_cast<FrmDatiTaratura*>(w)) {
      *fine = true;
      return ShellTest::Clicca(w->findChild<QPushButton*>("CmdChiudi"));
    }
    if (*fine) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      return;
    }
    auto* avanti = w->findChild<QPushButton*>("CmdNext");
    if (!avanti) avanti = w->findChild<QPushButton*>("CmdTools(1)"); // the developed view's
    ShellTest::Clicca(avanti);
  });
  f.InserimentoItem[1]->trigger();
  EXPECT_TRUE(*fine) << "the road's end";
  return *stato;
}

// File > Save As from the main window, the file named `nome` in the project folder (an
// existing one replaced, as the program asks).
void SalvaCome(FRMMENU& f, TestSupport::ScriptedMessages& msg, const std::string& nome) {
  TestSupport::QuandoAperta<CommonDialog::DialogoFile>(
      [nome](CommonDialog::DialogoFile& d) { ShellTest::RispondiFile(&d, QString::fromStdString(nome)); });
  msg.Answer(Platform::vbYes);
  ASSERT_TRUE(f.FileItem[7]->isEnabled());
  f.FileItem[7]->trigger();
}

// porta125 (its intake duct at an angle of its own): the intake extended as boost port and
// every page's proposal taken but the intake page's, where the boost duct's angle shown in the
// duct angle's box is typed over (the first walk) or taken (the second); then the extension
// removed and the road walked again: the reed page asks its question and answers no, as
// before the tick, the angles typed while the intake was extended are gone, and the file
// saved is byte for byte the one opened.
TEST_F(ConfigurationRoads, UntickingTheExtendedIntakeLeavesTheEngineAsItWas) {
  Apri(0, [](DatiProva& p) { p.Alimentazione.AngoloCondottoAspirazione = 10; });
  // The file as the program saves it (Save As names the test after its file).
  SalvaCome(*f_, msg_, Banco::Motori[0].file);
  const QString file = Platform::PathToQString(LoadSaveFile::CartellaCorrente + "/" + Banco::Motori[0].file);
  const QByteArray aperto = TestSupport::Contenuto(file);
  ASSERT_FALSE(aperto.isEmpty());
  const DatiProva& p = Generale::Prove[1];

  const float boostPrima = p.Alimentazione.AngoloCondottoAspirazioneBoost;
  ASSERT_NE(boostPrima, 25.0f);
  // Each walk a case of its own: a walk that fails leaves the next to run as the first.
  for (const char* angolo : {"25", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(angolo ? "a duct angle typed while extended" : "the proposals taken");
    TestSupport::CasoTabella caso;
    [&] {
      const Lamellare spuntata = PercorriCliccandoLaProlungata(*f_, angolo);
      ASSERT_EQ(p.Luci[LuceAspirazioneProlungata].Presente, -1) << "the extension stored";
      EXPECT_TRUE(spuntata.vista && spuntata.si && !spuntata.domanda) << "the reed page asks for a pack";
      ASSERT_EQ(p.Lamelle.AspirazioneLamellare, -1);
      const float mostrato = angolo ? 25.0f : boostPrima; // the typed angle, or the boost duct's shown in the box
      EXPECT_EQ(p.Alimentazione.AngoloCondottoAspirazione, mostrato);
      EXPECT_EQ(p.Alimentazione.AngoloCondottoAspirazioneBoost, mostrato);

      const Lamellare tolta = PercorriCliccandoLaProlungata(*f_);
      EXPECT_EQ(p.Luci[LuceAspirazioneProlungata].Presente, 0);
      EXPECT_TRUE(tolta.vista && tolta.domanda && !tolta.si) << "the reed page asks, and shows no reed valve";
      EXPECT_EQ(p.Lamelle.AspirazioneLamellare, 0);
      EXPECT_EQ(p.Alimentazione.AngoloCondottoAspirazione, 10) << "the intake duct's own angle";
      EXPECT_EQ(p.Alimentazione.AngoloCondottoAspirazioneBoost, boostPrima) << "the boost duct's angle as before the tick";
    }();
  }

  // The file saved after both walks: a case of its own too, so that a failed walk closes
  // nothing of it.
  SCOPED_TRACE("saved after both walks");
  TestSupport::CasoTabella salvataggio;
  SalvaCome(*f_, msg_, Banco::Motori[0].file);
  const QByteArray salvato = TestSupport::Contenuto(file);
  EXPECT_EQ(FigureLuciTest::ByteDiversi(aperto, salvato), 0) << "bytes of the file changed";
  EXPECT_EQ(aperto.size(), salvato.size());
  Confronta("strada.zrv");
}

} // namespace
