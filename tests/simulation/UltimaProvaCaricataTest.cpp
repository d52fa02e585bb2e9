// Single working values describe the test loaded last; the default port widths and the
// simulation's geometry must still take each test's own bore, so two loaded tests of
// different sizes each get their own.
#include <cmath>
#include <tuple>
#include <gtest/gtest.h>

#include "MotoreProva.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

void Manovella(int t, float alesaggio, float corsa, float biella) {
  DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  p.Manovellismo.Alesaggio = alesaggio;
  p.Manovellismo.Corsa = corsa;
  p.Manovellismo.LunghezzaBiella = biella;
  p.Manovellismo.RegimeStudio = 12000;
  p.Manovellismo.Inserito = -1;
  p.LuciInserite = -1;
}

TEST(TestLoadedLast, EachTestGetsWidthsAndGeometryFromItsOwnBore) {
  Manovella(1, 54, 54.5f, 110);
  Manovella(2, 72, 60, 120);
  Generale::ProvaCorrente = 2;
  LUCI::RicaricaProve();

  // Widths of ports left at 0 come from the bore of their own test: a fifth of the
  // circumference for the main exhaust, a tenth for a transfer port.
  const double pi = 3.14159265358979;
  for (const auto& [t, d] : {std::pair{1, 54.0}, std::pair{2, 72.0}}) {
    const auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
    EXPECT_NEAR(luci[LuceScaricoPrincipale].Larghezza, 2 * pi * d / 10, 1e-3) << t;
    EXPECT_NEAR(luci[LuceTravaso1].Larghezza, pi * d / 10, 1e-3) << t;
  }

  // Each engine takes its own test's crank, whichever test was loaded last (test 2).
  for (const auto& [t, d, s] : {std::tuple{1, 0.054, 0.0545}, std::tuple{2, 0.072, 0.060}}) {
    mot = Prest::Motore{};
    Prest::CopiaDatiProva(Generale::Prove[static_cast<size_t>(t)], Prest::LeggeAreeProva(t), mot);
    mot.RapportoCompressioneCarter = 1.4f;
    Prest::CalcolaGeometria(mot);
    const double area = pi * d * d / 4;
    EXPECT_NEAR(mot.AreaPistone, area, 1e-7) << t;
    EXPECT_NEAR(mot.Cilindrata, area * s, 1e-9) << t;
  }
}

} // namespace
