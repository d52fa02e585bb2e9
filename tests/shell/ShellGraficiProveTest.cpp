// The graph window as tests come and go: Compare with six tests loaded, a test compared
// beside tests with results, a hidden test kept hidden, the last test with results closed.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "graphs/GraficiCurve.h"
#include "platform/MessageService.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "shell/FRMMENU.h"

namespace {

using ShellTest::Clicca;

struct GraficiProve : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
  std::string c;

  // Files of the reference engines in the project folder, nothing loaded: "a" to "f"
  // the engines 0, 1, 2, 0, 1, 2.
  void Scrivi() {
    c = LoadSaveFile::CartellaCorrente;
    for (int k : {0, 1, 2}) ShellTest::ScriviMotore(k);
    const QString dir = Platform::PathToQString(c);
    for (int i = 0; i < 6; ++i)
      ASSERT_TRUE(QFile::copy(dir + "/" + Banco::Motori[i % 3].file, dir + "/" + QChar('a' + i) + ".zrv"));
    ShellTest::StatoIniziale();
  }
  void Apri(const std::string& nomi) {
    std::string lista;
    for (char n : nomi) {
      if (!lista.empty()) lista += '\0';
      lista += std::string(1, n) + ".zrv";
    }
    CommonDialog::ApriFileMultipli(c, lista);
    ASSERT_EQ(Generale::ProvaCorrente, static_cast<int16_t>(nomi.size()));
  }
  // Results of a sweep for test t, as the simulation leaves them.
  static void Risultati(int t) {
    DatiSimulazione& s = Generale::Prove[static_cast<size_t>(t)].Simulazione;
    s.RisultatiValidi = -1;
    for (int i = 0; i <= LoadSaveFile::PuntiPrestazioni(s); ++i) {
      const size_t k = Generale::IndiceProva(i, t);
      Generale::RegimePrestazioni[k] = s.RegimeIniziale + static_cast<float>(i) * s.PassoRegime;
      Generale::PotenzaPrestazioni[k] = 20.0f + static_cast<float>(i);
      Generale::CoppiaPrestazioni[k] = 1.5f;
    }
  }
  // The graph window opened from the main window; azione runs in it, then it closes.
  void NelleCurve(FRMMENU& f, const std::function<void(CURVE&)>& azione) {
    bool visto = false;
    TestSupport::QuandoAperta<CURVE>([&](CURVE& w) {
      visto = true;
      azione(w);
      w.close();
    });
    ASSERT_TRUE(f.GraficiItem[1]->isEnabled());
    f.GraficiItem[1]->trigger();
    EXPECT_TRUE(visto);
  }
};

// With six tests loaded there is no slot for a seventh: the graph window's Compare with
// is refused as the main window's is; closing a test gives it back.
TEST_F(GraficiProve, CompareIsRefusedWithSixTestsLoaded) {
  ASSERT_NO_FATAL_FAILURE(Scrivi());
  Apri("abcdef");
  auto f = ShellTest::FinestraPrincipale();
  EXPECT_FALSE(f->FileItem[3]->isEnabled());
  bool pieno = true, dopo = false;
  NelleCurve(*f, [&](CURVE& w) {
    pieno = w.FileItem[3]->isEnabled() || w.CmdPulsantiera[12]->isEnabled();
    TestSupport::QuandoAperta<FUNZIONI>([](FUNZIONI& d) {
      Clicca(d.ChkCurva[6]);
      Clicca(d.CmdOKChiudi);
    });
    w.FileItem[4]->trigger(); // Close tests
    dopo = w.FileItem[3]->isEnabled() && w.CmdPulsantiera[12]->isEnabled();
  });
  EXPECT_FALSE(pieno) << "Compare with is offered with six tests loaded";
  EXPECT_TRUE(dopo) << "five tests: Compare with again";
}

// Hides or shows test t through the hiding page (Info > Hide curves), as the user does.
void NascondiMostra(CURVE& w, int t) {
  TestSupport::QuandoAperta<FUNZIONI>([t](FUNZIONI& d) {
    Clicca(d.LblEscludiCurva[static_cast<size_t>(t)]);
    d.close();
  });
  w.InfoItem[9]->trigger();
}

bool PotenzaOfferta(CURVE& w) {
  return w.CmdGrandezza[6]->isEnabled() || w.CmdGrandezza[7]->isEnabled() || w.GraficiItem[7]->isEnabled() ||
         w.GraficiItem[8]->isEnabled();
}

// Compare with from the graph window showing power: the new test has no results, so power
// and torque are no longer offered (the window goes back to the piston travel), and a test
// hidden before stays hidden while the new one shows.
TEST_F(GraficiProve, CompareKeepsHiddenTestsAndOffersPowerOnlyWithResults) {
  ASSERT_NO_FATAL_FAILURE(Scrivi());
  Apri("ab");
  Risultati(1);
  Risultati(2);
  auto f = ShellTest::FinestraPrincipale();
  bool nascosta = false, nuovaVisibile = false, potenza = true, prima = false;
  int16_t grafico = 0;
  NelleCurve(*f, [&](CURVE& w) {
    NascondiMostra(w, 2);
    Clicca(w.CmdGrandezza[6]); // power
    prima = Grafici::GraficoCorrente == Grafici::GraficoPotenza && PotenzaOfferta(w);
    msg.Answer(Platform::vbNo); // add another test?
    TestSupport::QuandoAperta<CommonDialog::DialogoFile>([](CommonDialog::DialogoFile& d) {
      auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      Clicca(e);
      e->selectAll();
      QTest::keyClicks(e, QStringLiteral("c.zrv"));
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    });
    w.FileItem[3]->trigger();
    nascosta = Grafici::Opzioni.Flag.ProveNascoste[2] != 0;
    nuovaVisibile = Grafici::Opzioni.Flag.ProveNascoste[3] == 0;
    potenza = PotenzaOfferta(w);
    grafico = Grafici::GraficoCorrente;
  });
  ASSERT_TRUE(prima) << "power shown for the tests with results";
  ASSERT_EQ(Generale::ProvaCorrente, 3);
  EXPECT_TRUE(nascosta) << "the test hidden before stays hidden";
  EXPECT_TRUE(nuovaVisibile);
  EXPECT_FALSE(potenza) << "power and torque offered while a visible test has no results";
  EXPECT_EQ(grafico, Grafici::GraficoSpostamento);
}

// Closing the only test with results while power is shown: no empty power graph stays,
// the window shows the piston travel of the tests left.
TEST_F(GraficiProve, ClosingTheOnlyTestWithResultsLeavesNoEmptyPowerGraph) {
  ASSERT_NO_FATAL_FAILURE(Scrivi());
  Apri("ab");
  Risultati(1);
  auto f = ShellTest::FinestraPrincipale();
  bool prima = false, potenza = true;
  int16_t grafico = 0;
  QString titolo;
  NelleCurve(*f, [&](CURVE& w) {
    NascondiMostra(w, 2); // power needs every visible test's results
    Clicca(w.CmdGrandezza[6]);
    prima = Grafici::GraficoCorrente == Grafici::GraficoPotenza;
    TestSupport::QuandoAperta<FUNZIONI>([](FUNZIONI& d) {
      Clicca(d.ChkCurva[1]);
      Clicca(d.CmdOKChiudi);
    });
    w.FileItem[4]->trigger();
    grafico = Grafici::GraficoCorrente;
    potenza = PotenzaOfferta(w);
    titolo = w.LblTitleGrafico->text();
  });
  ASSERT_TRUE(prima) << "power shown before";
  ASSERT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(grafico, Grafici::GraficoSpostamento) << "title now: " << titolo.toStdString();
  EXPECT_FALSE(potenza);
}

// How many pixels of the plot are in test t's colour.
int PuntiDellaProva(CURVE& w, int t) {
  const auto& s = w.PicGrafico->Surface();
  const int32_t colore = Grafici::Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(t)];
  int n = 0;
  for (int y = 0; y < s.DeviceHeight(); ++y)
    for (int x = 0; x < s.DeviceWidth(); ++x) n += s.PixelAt(x, y) == colore;
  return n;
}

// Power shown for the one visible test with results; then Hide tests shows the test
// without results again: power and torque are no longer offered, and the window shows a
// graph with that test's curve (the piston travel), not power without it.
TEST_F(GraficiProve, ShowingATestWithoutResultsAgainTakesPowerAway) {
  ASSERT_NO_FATAL_FAILURE(Scrivi());
  LUCI::OpzioniPredefinite(); // the six test colours of a first start
  Apri("ab");
  Risultati(1);
  auto f = ShellTest::FinestraPrincipale();
  bool prima = false, potenza = true;
  int16_t grafico = 0;
  int curva2 = 0;
  NelleCurve(*f, [&](CURVE& w) {
    NascondiMostra(w, 2);
    Clicca(w.CmdGrandezza[6]);
    prima = Grafici::GraficoCorrente == Grafici::GraficoPotenza && PotenzaOfferta(w);
    NascondiMostra(w, 2); // shown again
    potenza = PotenzaOfferta(w);
    grafico = Grafici::GraficoCorrente;
    curva2 = PuntiDellaProva(w, 2);
  });
  ASSERT_TRUE(prima) << "power shown and offered for test 1 alone";
  EXPECT_FALSE(potenza) << "power and torque offered while test 2, shown again, has no results";
  EXPECT_EQ(grafico, Grafici::GraficoSpostamento);
  EXPECT_GT(curva2, 50) << "test 2's curve on the graph shown";
}

} // namespace
