// What the exhaust page allows for the header inlet follows the ports as this test draws
// them now: a top width b the record keeps from a trapezoid the port no longer is gives no
// room, and a transfer port drawn wider before, or in another file opened earlier, leaves no
// least diameter behind. The page's hint, the list a store shows and the run's refusal name
// the same range. And a store lists every value other pages now refuse, two of one page too.
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "../entry/EntryTestSupport.h"
#include "../shell/SuggerimentoIngresso.h"
#include "StradeSviluppo.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/CommonDialog.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"
#include "shell/ControlloProva.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "timing/FRMDISTR.h"

namespace {

using LOADTXT2::Testo;

// A template as the shape dialog gives it: its button, and what is typed after its width.
struct Sagoma {
  const char* nome;
  int bottone; // CmdForma(bottone); 6 the free outline
  std::function<void(AREE_MENULUCI&, const char*)> altro = {};
};

const Sagoma sagome[] = {
    {"right trapezoid", 0, [](AREE_MENULUCI& d, const char* b) { EntryTest::Scrivi(d.TxtDati[2], b); }},
    {"symmetric trapezoid", 1, [](AREE_MENULUCI& d, const char* b) { EntryTest::Scrivi(d.TxtDati[3], b); }},
    // The insets read the dimensions the record keeps (b from the trapezoid): typed again.
    {"chamfered", 2,
     [](AREE_MENULUCI& d, const char*) {
       EntryTest::Scrivi(d.TxtDati[4], "3");
       EntryTest::Scrivi(d.TxtDati[5], "4");
     }},
    {"quadrilateral", 3,
     [](AREE_MENULUCI& d, const char*) {
       for (size_t k = 6; k <= 9; ++k) EntryTest::Scrivi(d.TxtDati[k], k % 2 == 0 ? "3" : "4");
     }},
    {"rounded", 4},
    {"oval", 5},
    {"free outline", 6},
};

class LimitiDisegnati : public StradeSviluppo {
protected:
  // Port k drawn from the developed view: template `s` (width `larghezza`, and a top width
  // of the same where it has one), stored with OK.
  void Disegna(int k, const Sagoma& s, const char* larghezza) {
    VistaSviluppata([&](AREE_FRMSVIL& v) {
      bool fatto = false;
      TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
        ShellTest::Clicca(d.CmdForma[static_cast<size_t>(s.bottone)]);
        if (s.bottone == 6) return;
        fatto = true;
        EntryTest::Scrivi(d.TxtDati[0], larghezza);
        if (s.altro) s.altro(d, larghezza);
        ShellTest::Clicca(d.CmdOK);
      });
      if (s.bottone == 6)
        TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([&](AREE_LUCIQUALSIASI& e) {
          fatto = true;
          EntryTest::Scrivi(e.TxtB, larghezza);
          ShellTest::Clicca(e.CmdOKLarghezza);
          ShellTest::Clicca(e.CmdTools[6]); // the elliptical guide
          ShellTest::Clicca(e.CmdOK);
        });
      msg_.Clear();
      CliccaLuce(v, k);
      EXPECT_TRUE(fatto) << s.nome << " on port " << k;
    });
  }
  // A symmetric trapezoid B 30, b `b` on port k.
  void Trapezio(int k, const char* b) {
    VistaSviluppata([&](AREE_FRMSVIL& v) {
      TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
        ShellTest::Clicca(d.CmdForma[1]);
        EntryTest::Scrivi(d.TxtDati[0], "30");
        EntryTest::Scrivi(d.TxtDati[3], b);
        ShellTest::Clicca(d.CmdOK);
      });
      CliccaLuce(v, k);
    });
  }
  // The inlet's hint on the exhaust page, opened from the Input menu.
  std::string Suggerimento() { return ShellTest::SuggerimentoIngresso(*f_); }
  // The run started on test 1: its refusal, which must be the one message (empty when the
  // run refuses nothing).
  std::string Esecuzione() {
    msg_.Clear();
    Prest::StatoSimulazione = 2;
    Prest::EseguiSimulazione(nullptr);
    const std::string t = Messaggi();
    return t.rfind(Testo(LOADTXT2::MsgBox, 84), 0) == 0 ? t : std::string();
  }
  static std::string Ingresso() { return Testo(LOADTXT2::FrmSCARICO, 11) + " " + Testo(LOADTXT2::FrmSCARICO, 13); }
  static std::string Refuso(const std::string& intervallo) {
    return Ingresso() + ": 36.0 mm (" + Testo(LOADTXT2::MsgBox, 18) + ": " + intervallo + ")";
  }
};

// The reed engine's exhaust (36 mm inlet) drawn a symmetric trapezoid with a top 44 mm wide,
// then each template 20 mm wide (a trapezoid's top too): the record keeps 44 beside the
// templates that do not read it, and the inlet's greatest is 1.5 x 20 whatever was drawn
// before. The store names the inlet, the page's hint and the run give the same range.
TEST_F(LimitiDisegnati, TheExhaustAsDrawnNowGivesTheGreatestInlet) {
  for (const Sagoma& s : sagome) {
    SCOPED_TRACE(s.nome);
    Apri(1);
    ASSERT_EQ(Generale::Prove[1].Scarico.DiametroInizialeIngresso, 36.0f);
    Trapezio(LuceScaricoPrincipale, "44");
    ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Quote(1), 44.0f) << Messaggi();
    Disegna(LuceScaricoPrincipale, s, "20");
    const DatiLuce& l = Generale::Prove[1].Luci[LuceScaricoPrincipale];
    ASSERT_EQ(l.Larghezza, 20.0f);
    const std::string intervallo = "[9.0; 30.0] mm";
    const std::string elenco = Messaggi();
    EXPECT_NE(elenco.find(Refuso(intervallo)), std::string::npos) << "the store's list:\n" << elenco;
    EXPECT_NE(Suggerimento().find(intervallo), std::string::npos);
    EXPECT_NE(Esecuzione().find(Refuso(intervallo)), std::string::npos) << "the run's refusal";
  }
}

// The first transfer pair drawn a symmetric trapezoid 54 mm wide at the top (half of it
// above the 20 mm inlet: named), then each template 14 mm wide: the inlet's least is 7 mm,
// the page's hint says so, and neither a store nor the run names the inlet any more.
TEST_F(LimitiDisegnati, TheFirstTransferAsDrawnNowGivesTheLeastInlet) {
  for (const Sagoma& s : sagome) {
    SCOPED_TRACE(s.nome);
    Apri(1, [](DatiProva& p) { p.Scarico.DiametroInizialeIngresso = 20; });
    Trapezio(LuceTravaso1, "54");
    ASSERT_EQ(Generale::Prove[1].Luci[LuceTravaso1].Quote(1), 54.0f) << Messaggi();
    const std::string prima = Messaggi();
    EXPECT_NE(prima.find(Ingresso() + ": 20.0 mm (" + Testo(LOADTXT2::MsgBox, 18) + ": [27.0; 60.0] mm)"),
              std::string::npos)
        << prima;
    Disegna(LuceTravaso1, s, "14");
    ASSERT_EQ(Generale::Prove[1].Luci[LuceTravaso1].Larghezza, 14.0f);
    // (The intake page's transfer duct, wider than the port now, may be named.)
    const std::string dopo = Messaggi();
    EXPECT_EQ(dopo.find(Ingresso()), std::string::npos) << dopo;
    EXPECT_NE(Suggerimento().find("[7.0; 60.0] mm"), std::string::npos);
    const std::string elenco = Generale::ElencoValoriRifiutati(Generale::ValoriRifiutati(Generale::Prove[1]));
    EXPECT_EQ(elenco.find(Ingresso()), std::string::npos) << elenco;
  }
}

// A file whose first transfer is wide at the top, then the piston-port engine (an 18 mm
// transfer, a 12.7 mm inlet) opened over it: the open names nothing, the page allows from
// 9 mm, and the run takes the inlet.
TEST_F(LimitiDisegnati, AFileOpenedEarlierLeavesNoLeastInlet) {
  Apri(1, [](DatiProva& p) {
    DatiLuce& t = p.Luci[LuceTravaso1];
    t.Forma = FormaTrapezioIsoscele;
    t.Larghezza = 30;
    t.Quote(1) = 54;
  });
  ShellTest::ScriviMotore(0, [](DatiProva& p) { p.Scarico.DiametroInizialeIngresso = 12.7f; });
  msg_.Clear();
  CommonDialog::ApriFileMultipli(LoadSaveFile::CartellaCorrente, Banco::Motori[0].file);
  ASSERT_EQ(Generale::FileCaricato, -1);
  ASSERT_EQ(Generale::Prove[1].Luci[LuceTravaso1].Forma, FormaRettangolo);
  EXPECT_EQ(Messaggi(), "") << "on opening";
  EXPECT_NE(Suggerimento().find("[9.0; 60.0] mm"), std::string::npos);
  const auto r = Generale::ValoriRifiutati(Generale::Prove[1]);
  EXPECT_TRUE(r.empty()) << Generale::ElencoValoriRifiutati(r);
}

// The rotary-valve engine: the timing page opens the exhaust later (84 -> 70 degrees), which
// the minimum phase's 78 degrees passes; then the shape dialog narrows the exhaust to
// 20 mm, which the 36 mm inlet passes. Two values of the exhaust page, each named by the
// store that refused it, and the run names both.
TEST_F(LimitiDisegnati, EveryValueAStoreRefusesIsListedAndTheRunNamesThemAll) {
  Apri(2);
  const std::string angolo = Testo(LOADTXT2::FrmSCARICO, 4);
  bool aperta = false;
  ShellTest::QuandoAperta<FRMDISTR>([&](FRMDISTR& d) {
    aperta = true;
    EntryTest::Scrivi(d.TxtDati[0], "70");
    msg_.Clear();
    ShellTest::Clicca(d.CmdOK);
    ShellTest::Clicca(d.CmdChiudi);
  });
  f_->InserimentoItem[8]->trigger();
  ASSERT_TRUE(aperta);
  ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AngoloApertura, 70.0f);
  const std::string primo = Messaggi();
  EXPECT_NE(primo.find(angolo + ": 78 "), std::string::npos) << primo;
  EXPECT_EQ(primo.find(Ingresso()), std::string::npos) << primo;

  Disegna(LuceScaricoPrincipale, {"rounded", 4, {}}, "20");
  const std::string secondo = Messaggi();
  EXPECT_NE(secondo.find(Refuso("[9.0; 30.0] mm")), std::string::npos) << secondo;
  EXPECT_EQ(secondo.find(angolo + ":"), std::string::npos) << "named already:\n" << secondo;

  const std::string run = Esecuzione();
  EXPECT_NE(run.find(angolo + ": 78 "), std::string::npos) << run;
  EXPECT_NE(run.find(Refuso("[9.0; 30.0] mm")), std::string::npos) << run;
}

// The timing page's Next lists what its angles leave other pages refusing, with the port
// figures those angles give: a first transfer opening 11 degrees before BDC sweeps some
// 0.4 mm, and the 0.5 mm window height it holds passes; opened at 62 degrees it sweeps much
// more, and 0.5 mm is below the least window height: named at once.
TEST_F(LimitiDisegnati, TheTimingPagesNextListsWhatItsAnglesLeaveRefused) {
  Apri(0, [](DatiProva& p) {
    p.Luci[LuceTravaso1].AngoloApertura = 11;
    p.Luci[LuceTravaso1].AltezzaEffettiva = 0.5f;
  });
  ASSERT_LT(Generale::Prove[1].Luci[LuceTravaso1].AltezzaSpazzata, 0.5f);
  const auto prima = Generale::ValoriRifiutati(Generale::Prove[1]);
  ASSERT_TRUE(prima.empty()) << Generale::ElencoValoriRifiutati(prima);
  bool aperta = false;
  ShellTest::QuandoAperta<FRMDISTR>([&](FRMDISTR& d) {
    aperta = true;
    EntryTest::Scrivi(d.TxtDati[4], "62");
    msg_.Clear();
    ShellTest::QuandoAperta<AREE_DISPOLUCI>([](AREE_DISPOLUCI& q) { q.close(); });
    ShellTest::Clicca(d.CmdNext);
  });
  f_->InserimentoItem[8]->trigger();
  ASSERT_TRUE(aperta);
  ASSERT_EQ(Generale::Prove[1].Luci[LuceTravaso1].AngoloApertura, 62.0f);
  const std::string elenco = Messaggi();
  EXPECT_EQ(elenco.rfind(Testo(LOADTXT2::MsgBox, 94), 0), 0u) << elenco;
  EXPECT_NE(elenco.find(" - " + Testo(LOADTXT2::FrmConfLuci, 23) + ": 0.5 mm ("), std::string::npos) << elenco;
}

} // namespace
