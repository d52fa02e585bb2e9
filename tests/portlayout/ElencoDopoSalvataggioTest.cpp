// A window whose store moves the range of a value another page holds (the shape dialog's
// OK, the outline editor, the configuration page) names that value at once, in the list
// the crank and timing pages give, instead of leaving the user to meet the refusal on the
// other page or at the run.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

#include "../entry/EntryTestSupport.h"
#include "StradeSviluppo.h"
#include "TestSupport.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/FRMINS_MANOV.h"
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"
#include "timing/FRMDISTR.h"

namespace {

using LOADTXT2::Testo;

class ElencoDopoSalvataggio : public StradeSviluppo {
protected:
  // The one message shown, which must be the list of values other pages now refuse; empty
  // (with a failure) when it is not.
  std::string Elenco() {
    const std::string t = Messaggi();
    const std::string testa = Testo(LOADTXT2::MsgBox, 94) + "\n";
    EXPECT_EQ(t.rfind(testa, 0), 0u) << "not the list of values other pages now refuse:\n" << t;
    return t.rfind(testa, 0) == 0 ? t : std::string();
  }
  // The shape dialog of port k from the developed view: `f` types there, then OK.
  void Forma(int k, const std::function<void(AREE_MENULUCI&)>& f) {
    VistaSviluppata([&](AREE_FRMSVIL& v) {
      bool aperta = false;
      TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
        aperta = true;
        f(d);
        ShellTest::Clicca(d.CmdOK);
      });
      msg_.Clear();
      CliccaLuce(v, k);
      EXPECT_TRUE(aperta) << "the shape dialog of port " << k;
    });
  }
  static std::string Pagina(const LOADTXT2::Sezione& s) { return Platform::UCase(Testo(s, 1)) + ": "; }
};

// The shape dialog's OK narrowing a port: the exhaust (whose width the header inlet's
// greatest diameter follows) and the first transfer pair (whose width the intake page's
// duct width follows). Each named at once, and the page's own list is the run's.
TEST_F(ElencoDopoSalvataggio, TheShapeDialogNamesWhatANarrowerPortLeavesOut) {
  struct Caso {
    const char* nome;
    int luce;
    const char* larghezza;
    const LOADTXT2::Sezione* pagina;
  };
  const Caso casi[] = {{"exhaust", LuceScaricoPrincipale, "20", &LOADTXT2::FrmSCARICO},
                       {"transfer pair", LuceTravaso1, "8", &LOADTXT2::FrmAlimentazione}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Apri(0);
    ASSERT_TRUE(Generale::ValoriRifiutati(Generale::Prove[1]).empty()) << "porta125 as shipped";
    Forma(c.luce, [&](AREE_MENULUCI& d) { EntryTest::Scrivi(d.TxtDati[0], c.larghezza); });
    ASSERT_EQ(Generale::Prove[1].Luci[static_cast<size_t>(c.luce)].Larghezza, std::strtof(c.larghezza, nullptr))
        << Messaggi();
    const std::string elenco = Elenco();
    std::cout << elenco;
    EXPECT_NE(elenco.find(Pagina(*c.pagina)), std::string::npos) << elenco;
    EXPECT_EQ(elenco, Testo(LOADTXT2::MsgBox, 94) + "\n" +
                          Generale::ElencoValoriRifiutati(Generale::ValoriRifiutati(Generale::Prove[1])) + "\n")
        << "every value now refused, as the run names them";

    // Stored again unchanged: nothing new is refused, no word.
    Forma(c.luce, [](AREE_MENULUCI&) {});
    EXPECT_EQ(Messaggi(), "");
  }
}

// The outline editor's width applied to the exhaust, its outline then stored with OK: the
// header inlet the exhaust page holds is named as the editor closes.
TEST_F(ElencoDopoSalvataggio, TheOutlineEditorNamesWhatItsWidthLeavesOut) {
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    bool editor = false;
    TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) { ShellTest::Clicca(d.CmdForma[6]); });
    TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([&](AREE_LUCIQUALSIASI& e) {
      editor = true;
      EntryTest::Scrivi(e.TxtB, "20");
      ShellTest::Clicca(e.CmdOKLarghezza);
      ShellTest::Clicca(e.CmdTools[6]); // the elliptical guide
      ShellTest::Clicca(e.CmdOK);
    });
    msg_.Clear();
    CliccaLuce(v, LuceScaricoPrincipale);
    EXPECT_TRUE(editor);
  });
  ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Larghezza, 20.0f) << Messaggi();
  const std::string elenco = Elenco();
  std::cout << elenco;
  EXPECT_NE(elenco.find(Pagina(LOADTXT2::FrmSCARICO)), std::string::npos) << elenco;
}

// A second transfer pair added on the configuration page: the intake page's duct of that
// pair holds no width yet, and is named as the page stores the ports.
TEST_F(ElencoDopoSalvataggio, TheConfigurationPageNamesWhatAPortAddedAsksFor) {
  ASSERT_EQ(Generale::Prove[1].Luci[LuceTravaso2].Presente, 0) << "porta125 has one transfer pair";
  bool aperta = false;
  ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>([&](AREE_CONFIGURAZIONE_LUCI& c) {
    aperta = true;
    ShellTest::Clicca(c.LblTra[2]);
    msg_.Clear();
    // Next opens the crank page, left as it is.
    ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
    ShellTest::Clicca(c.CmdNext);
  });
  ASSERT_TRUE(f_->InserimentoItem[1]->isEnabled());
  f_->InserimentoItem[1]->trigger();
  ASSERT_TRUE(aperta);
  ASSERT_EQ(Generale::Prove[1].Luci[LuceTravaso2].Presente, -1) << Messaggi();
  const std::string elenco = Elenco();
  std::cout << elenco;
  EXPECT_NE(elenco.find(Pagina(LOADTXT2::FrmAlimentazione)), std::string::npos) << elenco;
}

// In inches a stored value is listed as its box shows it, to the unit's decimals: porta125's
// exhaust (40 mm) beyond a bore of 1.2 in reads 1.575 in, as the shape dialog's width box
// shows it, not the stored value's every digit.
TEST_F(ElencoDopoSalvataggio, AValueIsListedAsItsBoxShowsIt) {
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::CostruisciTabellaUnita();
  bool aperta = false;
  ShellTest::QuandoAperta<FRMINS_MANOV>([&](FRMINS_MANOV& p) {
    aperta = true;
    EntryTest::Scrivi(p.TxtDati[0], "1.2");
    msg_.Clear();
    ShellTest::QuandoAperta<FRMDISTR>([](FRMDISTR& d) { ShellTest::Clicca(d.CmdChiudi); });
    ShellTest::Clicca(p.CmdNext);
  });
  ASSERT_TRUE(f_->InserimentoItem[7]->isEnabled());
  f_->InserimentoItem[7]->trigger();
  ASSERT_TRUE(aperta);
  const std::string elenco = Elenco();
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 0;
  Generale::CostruisciTabellaUnita();
  std::cout << elenco;
  EXPECT_NE(elenco.find(" - B: 1.575 in ("), std::string::npos) << elenco;
  EXPECT_EQ(elenco.find("1.5748"), std::string::npos) << elenco;
}

} // namespace
