// The whole-test check names every value a page refuses, also past a refusal that leaves
// other rules of the page unchecked, and a value whose range follows two refused values
// names the first of them as its cause.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"
#include "shell/ControlloProva.h"

namespace {

using LOADTXT2::Testo;

struct OgniRifiuto : ShellTest::Fixture {};

std::vector<std::string> Nomi(const std::vector<Generale::ValoreRifiutato>& v) {
  std::vector<std::string> n;
  for (const auto& x : v) n.push_back(x.valore);
  return n;
}

// The names of the values the whole-test check refuses in reference engine `motore` changed
// by `cambia`; none may name a cause (each is refused on its own).
std::vector<std::string> Rifiutati(int motore, const std::function<void(DatiProva&)>& cambia) {
  DatiProva p;
  Banco::CreaMotore(motore, p);
  cambia(p);
  const auto valori = ControlloProva::ValoriRifiutati(p);
  for (const auto& v : valori) EXPECT_EQ(v.causa, "") << v.valore << " is refused on its own";
  return Nomi(valori);
}

// A refused petal count leaves the rules that read the counts unchecked, not the boxes with
// ranges of their own after it; the timing page goes on past each refused angle, among the
// transfer and exhaust angles as among the intake's.
TEST_F(OgniRifiuto, EveryValueAfterTheFirstRefusedOneIsListed) {
  using namespace LOADTXT2;
  EXPECT_EQ(Rifiutati(1,
                      [](DatiProva& p) {
                        p.Lamelle.NumeroPetali = 9;
                        p.Lamelle.Spessore = 1;
                        p.Lamelle.SemiangoloCuspide = 60;
                      }),
            (std::vector<std::string>{Testo(FrmLamelle, 8), Testo(FrmLamelle, 11), Testo(FrmLamelle, 16)}))
      << "the reed page";
  EXPECT_EQ(Rifiutati(0,
                      [](DatiProva& p) {
                        p.Luci[LuceScaricoPrincipale].AngoloApertura = 160;
                        p.Luci[LuceTravaso1].AngoloMassimaApertura = 250;
                        p.Luci[LuceAspirazione].AngoloApertura = 190;
                        p.Luci[LuceAspirazione].AngoloMassimaApertura = 250;
                      }),
            (std::vector<std::string>{Entry::NomeFasatura(0), Entry::NomeFasatura(5), Entry::NomeFasatura(12),
                                      Entry::NomeFasatura(13)}))
      << "the timing page";
}

// The crankcase volume's range follows the displacement, which the bore and the stroke give:
// with both refused (the stroke beyond what the bore takes) it names the bore, the first box
// its range follows.
TEST_F(OgniRifiuto, AValueFollowingTwoRefusedValuesNamesTheFirst) {
  using namespace LOADTXT2;
  DatiProva p;
  Banco::CreaMotore(0, p);
  p.Manovellismo.Alesaggio = 100.5f;
  p.Manovellismo.Corsa = 250;
  p.Manovellismo.LunghezzaBiella = 200; // refused too, but long enough for the crank's kinematics
  const auto valori = ControlloProva::ValoriRifiutati(p);
  SCOPED_TRACE(Generale::ElencoValoriRifiutati(valori));
  const std::string alesaggio = Testo(FrmMANOV, 3), corsa = Testo(FrmMANOV, 4), carter = Testo(FrmAlimentazione, 6);
  bool visto = false;
  for (const auto& v : valori) {
    if (v.valore != carter) continue;
    visto = true;
    ASSERT_EQ(v.segue.size(), 2u) << "the bore and the stroke";
    EXPECT_EQ(v.causa, alesaggio);
  }
  EXPECT_TRUE(visto) << "the crankcase volume is refused";
  EXPECT_EQ(Nomi(valori).front(), alesaggio);
  const std::vector<std::string> nomi = Nomi(valori);
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), corsa), nomi.end()) << "the stroke is refused";

  // The same rule on values of no page: C follows A then B, both refused and listed after it.
  auto valore = [](const char* nome, int casella, Generale::Seguite segue = {}) {
    Generale::ValoreRifiutato v;
    v.valore = nome;
    v.casella = Generale::CasellaProva(Generale::PaginaManovellismo, casella);
    v.segue = std::move(segue);
    return v;
  };
  const Generale::Riferimento a = Generale::CasellaProva(Generale::PaginaManovellismo, 0),
                              b = Generale::CasellaProva(Generale::PaginaManovellismo, 1);
  std::vector<Generale::ValoreRifiutato> elenco = {valore("C", 3, {a, b}), valore("B", 1), valore("A", 0)};
  Generale::AssegnaCause(elenco);
  EXPECT_EQ(Nomi(elenco), (std::vector<std::string>{"B", "A", "C"})) << "each value after its cause";
  EXPECT_EQ(elenco.back().causa, "A");
  EXPECT_EQ(elenco[0].causa, "");
}

} // namespace
