// The distances page proposes a bridge its range takes: beside an exhaust 3 mm wide the
// default of 3 mm is the port itself, and the page proposes the end its hint shows instead,
// which Next stores with no message; beside a wider port the default stands. Both where the
// test's distances were never entered and where the configuration page adds the bridge.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "FigureLuciTest.h"
#include "ShellTestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleUnita.h"
#include "entry/FRMINS_MANOV.h"
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portlayout/DistanzeRegole.h"
#include "project/Prove.h"

namespace {

class PonteProposto : public FigureLuciTest::Strade {
protected:
  static void Unita(int unita) {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = int16_t(unita);
    Generale::CostruisciTabellaUnita();
  }
  // Input > Distances between ports: the exhaust bridge's box and the greatest end its hint
  // shows, then Next (the developed view after it closed).
  struct Visto {
    std::string testo, massimo, messaggi;
  };
  Visto Distanze() {
    Visto v;
    ShellTest::QuandoAperta<AREE_DISPOLUCI>([&](AREE_DISPOLUCI& d) {
      v.testo = Platform::ToLatin1(d.TxtDati[6]->text());
      const std::string hint = Distanze::Intervallo(6, d.Limiti);
      const size_t a = hint.find("; "), b = hint.find(']');
      if (a != std::string::npos && b != std::string::npos) v.massimo = hint.substr(a + 2, b - a - 2);
      ShellTest::QuandoAperta<AREE_FRMSVIL>([](AREE_FRMSVIL& s) { s.close(); });
      msg_.Clear();
      ShellTest::Clicca(d.CmdNext);
      for (const auto& m : msg_.Shown()) v.messaggi += m.prompt + "\n";
      if (d.isVisible()) d.close();
    });
    EXPECT_TRUE(f_->InserimentoItem[9]->isEnabled());
    f_->InserimentoItem[9]->trigger();
    return v;
  }
  static float Ponte() { return Generale::Prove[1].Luci[LuceScaricoPrincipale].LarghezzaTraversino; }
};

TEST_F(PonteProposto, ATestWhoseDistancesWereNeverEntered) {
  struct Caso {
    int unita;
    float larghezza;       // the exhaust's, mm
    const char* proposto;  // what the bridge's box shows
    bool estremo;          // the hint's greatest end, or the default
  } casi[] = {{0, 3, "2.99", true}, {1, 3, "0.118", true}, {0, 40, "3.0", false}, {1, 40, "0.118", false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.unita) + " " + std::to_string(c.larghezza));
    TestSupport::CasoTabella caso;
    Apri(0, [&c](DatiProva& p) {
      DatiLuce& l = p.Luci[LuceScaricoPrincipale];
      l.Larghezza = c.larghezza;
      l.Traversino = -1;
      l.LarghezzaTraversino = 0;
      p.DistanzeInserite = 0;
    });
    Unita(c.unita);
    const Visto v = Distanze();
    EXPECT_EQ(v.testo, c.proposto);
    EXPECT_EQ(v.testo == v.massimo, c.estremo) << "the hint's end " << v.massimo;
    EXPECT_EQ(v.messaggi, "") << "Next stores what the page proposed";
    EXPECT_GT(Ponte(), 0.0f);
    EXPECT_LT(Ponte(), c.larghezza);
  }
}

// porta125's exhaust narrowed to 3 mm, its distances entered, given a bridge on the
// configuration page: the distances page proposes the bridge its range takes.
TEST_F(PonteProposto, ABridgeAddedOnTheConfigurationPage) {
  Apri(0, [](DatiProva& p) {
    DatiLuce& l = p.Luci[LuceScaricoPrincipale];
    l.Larghezza = 3;
    l.Traversino = 0;
    l.LarghezzaTraversino = 0;
  });
  ASSERT_EQ(Generale::Prove[1].DistanzeInserite, -1);
  ShellTest::QuandoAperta<AREE_CONFIGURAZIONE_LUCI>([](AREE_CONFIGURAZIONE_LUCI& c) {
    ShellTest::Clicca(c.LblLuceSca[0]);
    ShellTest::QuandoAperta<FRMINS_MANOV>([](FRMINS_MANOV& m) { ShellTest::Clicca(m.CmdChiudi); });
    ShellTest::Clicca(c.CmdNext);
  });
  f_->InserimentoItem[1]->trigger();
  ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Traversino, -1) << "the exhaust with a bridge";
  const Visto v = Distanze();
  EXPECT_EQ(v.testo, "2.99");
  EXPECT_EQ(v.massimo, "2.99");
  EXPECT_EQ(v.messaggi, "");
  EXPECT_FLOAT_EQ(Ponte(), 2.99f);
}

} // namespace
