// The header inlet's greatest diameter is one and a half times the main exhaust at its
// widest as drawn: its width B, the width beside its bridge, or its first template
// dimension (a trapezoid's top width b), whatever its corner radii. On every template, with
// the top wider than the bottom where the template has one: the exhaust page's hint gives
// that end, the run takes an inlet stored at it and refuses one a step beyond, with the
// same range.
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "ShellTestSupport.h"
#include "SuggerimentoIngresso.h"
#include "core/LOADTXT2.h"
#include "entry/FRMINS_SCARICO.h"
#include "platform/MessageService.h"
#include "project/CommonDialog.h"
#include "shell/ControlloProva.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

struct CasoIngresso {
  const char* nome;
  std::function<void(DatiLuce&)> forma; // the main exhaust's template and dimensions (mm)
  const char* massimo;                  // 1.5 x the widest drawn, as the hint shows it
};

std::ostream& operator<<(std::ostream& o, const CasoIngresso& c) { return o << c.nome; }

void Raggi(DatiLuce& l, float r1, float r2, float r3, float r4) {
  l.Raggi(1) = r1, l.Raggi(2) = r2, l.Raggi(3) = r3, l.Raggi(4) = r4;
}

// The reed engine's exhaust, 40 mm wide, on each template; its first transfer port, 18 mm
// wide, gives the inlet its least diameter, 9 mm.
const CasoIngresso casi[] = {
    {"Rectangle", [](DatiLuce& l) { l.Forma = FormaRettangolo; }, "60.0"},
    {"Rounded",
     [](DatiLuce& l) {
       l.Forma = FormaRaccordata;
       Raggi(l, 3, 2, 2, 5);
     },
     "60.0"},
    {"RightTrapezoid",
     [](DatiLuce& l) {
       l.Forma = FormaTrapezioRettangolo;
       l.Larghezza = 30;
       l.Quote(1) = 44;
       Raggi(l, 1, 0, 0, 2);
     },
     "66.0"},
    {"SymmetricTrapezoid",
     [](DatiLuce& l) {
       l.Forma = FormaTrapezioIsoscele;
       l.Larghezza = 30;
       l.Quote(1) = 50;
       Raggi(l, 2, 0, 0, 2);
     },
     "75.0"},
    {"Chamfered",
     [](DatiLuce& l) {
       l.Forma = FormaSmussata;
       l.Quote(1) = 3;
       l.Quote(2) = 4;
       Raggi(l, 1, 1, 1, 6);
     },
     "60.0"},
    {"Quadrilateral",
     [](DatiLuce& l) {
       l.Forma = FormaQuadrilatero;
       l.Quote(1) = 3, l.Quote(2) = 4, l.Quote(3) = 3, l.Quote(4) = 4;
       Raggi(l, 1, 1, 1, 5);
     },
     "60.0"},
    {"Oval", [](DatiLuce& l) { l.Forma = FormaOvale; }, "60.0"},
    {"Bridged",
     [](DatiLuce& l) {
       l.Traversino = -1;
       l.LarghezzaTraversino = 4;
     },
     "60.0"},
    {"BridgedSymmetricTrapezoid",
     [](DatiLuce& l) {
       l.Traversino = -1;
       l.LarghezzaTraversino = 4;
       l.Forma = FormaTrapezioIsoscele;
       l.Larghezza = 36;
       l.Quote(1) = 50;
       Raggi(l, 2, 1, 1, 2);
     },
     "75.0"},
};

class IngressoScarico : public ShellTest::Fixture, public ::testing::WithParamInterface<CasoIngresso> {};

// Whether the run's list names the inlet.
bool NominaIngresso(const std::vector<Generale::ValoreRifiutato>& r, const std::string& nome) {
  for (const auto& v : r)
    if (v.valore == nome) return true;
  return false;
}

TEST_P(IngressoScarico, TheGreatestInletIsOneAndAHalfTimesTheWidestDrawn) {
  using LOADTXT2::Testo;
  const CasoIngresso& c = GetParam();
  TestSupport::ScriptedMessages msg;
  auto f = ShellTest::FinestraPrincipale();
  // The pipe's end of the initial section and its first divergent diameter leave the inlet
  // up to its own end.
  ShellTest::ScriviMotore(1, [&c](DatiProva& p) {
    c.forma(p.Luci[LuceScaricoPrincipale]);
    p.Scarico.DiametroInizialeUscita = 80;
    p.Scarico.DiametriDivergente[1] = 90;
  });
  ShellTest::StatoIniziale();
  CommonDialog::ApriFileMultipli(LoadSaveFile::CartellaCorrente, Banco::Motori[1].file);
  ASSERT_EQ(Generale::FileCaricato, -1);
  for (const auto& m : msg.Shown()) ADD_FAILURE() << "on opening: " << m.prompt;
  const std::string intervallo = std::string("[9.0; ") + c.massimo + "] mm";

  const std::string hint = ShellTest::SuggerimentoIngresso(*f);
  EXPECT_NE(hint.find(intervallo), std::string::npos) << "the hint: " << hint;

  // The end shown passes the run's check; a step beyond it is refused by the run, naming
  // the inlet with the range the hint showed, and nothing is computed.
  const std::string nome = Testo(LOADTXT2::FrmSCARICO, 11) + " " + Testo(LOADTXT2::FrmSCARICO, 13);
  DatiScarico& s = Generale::Prove[1].Scarico;
  s.DiametroInizialeIngresso = std::stof(c.massimo);
  const auto r = ControlloProva::ValoriRifiutati(Generale::Prove[1]);
  EXPECT_FALSE(NominaIngresso(r, nome)) << Generale::ElencoValoriRifiutati(r);
  s.DiametroInizialeIngresso = std::stof(c.massimo) + 0.1f;
  msg.Clear();
  Prest::StatoSimulazione = 2;
  Prest::EseguiSimulazione(nullptr);
  ASSERT_EQ(msg.Shown().size(), 1u) << "the run's refusal";
  const std::string& rifiuto = msg.Shown()[0].prompt;
  EXPECT_NE(rifiuto.find(nome + ": "), std::string::npos) << rifiuto;
  EXPECT_NE(rifiuto.find("(" + Testo(LOADTXT2::MsgBox, 18) + ": " + intervallo + ")"), std::string::npos) << rifiuto;
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "nothing computed";
}

INSTANTIATE_TEST_SUITE_P(Sagome, IngressoScarico, ::testing::ValuesIn(casi),
                         [](const auto& i) { return std::string(i.param.nome); });

} // namespace
