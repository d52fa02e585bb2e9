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

#include "ShellTestSupport.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "graphs/GraficiCurve.h"
#include "platform/MessageService.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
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
    const QString dir = Platform::FromLatin1(c);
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
  std::unique_ptr<FRMMENU> Finestra() {
    auto f = std::make_unique<FRMMENU>();
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get(), TestSupport::AttesaMs));
    return f;
  }
};

// With six tests loaded there is no slot for a seventh: the graph window's Compare with
// is refused as the main window's is; closing a test gives it back.
TEST_F(GraficiProve, CompareIsRefusedWithSixTestsLoaded) {
  ASSERT_NO_FATAL_FAILURE(Scrivi());
  Apri("abcdef");
  auto f = Finestra();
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

} // namespace
