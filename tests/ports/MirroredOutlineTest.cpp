// A template with mirror options is one outline wherever it is read, plain, mirrored left to
// right, top to bottom or both, bridged or not, typed in millimetres or in inches into the
// shape dialog's boxes on porta125's main exhaust (the preview working out the offsets, OK
// storing them; the right trapezoid's top-bottom mirror as a file gives it): every mirror
// image opens at BDC what the plain port opens; at every crank angle the run's law is the
// area of the typed outline, reflected and less the bridge's strip, worked out here from the
// typed numbers alone; and the lines of the dialog's preview lie on the outline the developed
// view draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ContornoDigitato.h"
#include "MotoriRiferimento.h"
#include "platform/SurfaceImage.h"
#include "portlayout/SviluppoDisegno.h"
#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

using namespace ContornoDigitato;

// Distinct radii, so that a radius read at the wrong corner shows.
const Misure Modelli[] = {
    {FormaTrapezioRettangolo, 40, {26}, {1, 2, 3, 4}},
    {FormaSmussata, 40, {3, 8}, {1, 2, 3, 4}},
    {FormaQuadrilatero, 40, {2, 14, 4, 5}, {1, 2, 3, 4}},
};

struct Caso {
  size_t modello;
  int unita;
};

std::string Nome(const Caso& c) {
  const char* nomi[] = {"RightTrapezoid", "Chamfer", "Quadrilateral"};
  return std::string(nomi[c.modello]) + (c.unita ? "Inches" : "Millimetres");
}

class Scarico125 : public ::testing::Test {
protected:
  static DatiLuce& Scarico() { return Generale::Prove[1].Luci[LuceScaricoPrincipale]; }
  static void Motore(float ponte) {
    Generale::Prove = {};
    Banco::CreaMotore(0, Generale::Prove[1]);
    Generale::ProvaCorrente = 1;
    LUCI::RicaricaProve();
    if (ponte > 0) {
      Scarico().Traversino = -1;
      Scarico().LarghezzaTraversino = ponte;
    }
  }
};

class MirroredOutline : public Scarico125, public ::testing::WithParamInterface<Caso> {};

TEST_P(MirroredOutline, EveryMirrorIsTheTypedOutlineReflected) {
  const Caso c = GetParam();
  const Unita unita(c.unita);
  for (float ponte : {0.0f, 4.0f}) {
    double piana = 0;
    std::vector<Punto> puntiPiani;
    for (int specchi = 0; specchi < 4; ++specchi) {
      Misure m = Modelli[c.modello];
      m.h = specchi & 1, m.v = specchi & 2;
      SCOPED_TRACE(Nome(c) + (m.h ? ", left-right" : "") + (m.v ? ", top-bottom" : "") +
                   (ponte > 0 ? ", bridge 4 mm" : ", no bridge"));
      Motore(ponte);
      std::array<AnteprimaForma::Schema, 6> schemi;
      Memorizza(Scarico(), m, schemi);
      LUCI::RicaricaProve();
      const DatiLuce& l = Scarico();
      const double H = l.AltezzaEffettiva;
      ASSERT_GT(H, 0);

      // The mirror image opens what the plain port opens.
      if (specchi == 0) piana = l.AreaAlPMI;
      EXPECT_NEAR(l.AreaAlPMI, piana, 1e-6 * piana) << "area at BDC against the plain port's";

      // The law against the typed outline reflected, less the strip, at every step.
      const Riferimento rif = RiferimentoDi(Digitate(m), H, ponte);
      LeggeDelloScarico([&](double d) { return rif.Aperta(d); }, H);

      // The developed view, and the preview's lines laid on it.
      constexpr float k = 10; // pixels a millimetre
      const VistaDisegnata vista(k);
      const float alto = vista.Posto(LuceScaricoPrincipale).alto;
      const double tolleranza = TolleranzaAnteprima(m);
      auto mancanti = [&](const std::vector<Punto>& punti) {
        int n = 0;
        for (const Punto& q : punti) {
          if (ponte > 0 && std::abs(q.first) < ponte / 2 + tolleranza) continue; // over the bridge
          const int px = int(std::lround((vista.vista.CentroX + q.first) * k));
          const int py = int(std::lround((alto + q.second) * k));
          const int r = int(std::ceil(tolleranza * k));
          bool trovato = false;
          for (int dy = -r; dy <= r && !trovato; ++dy)
            for (int dx = -r; dx <= r && !trovato; ++dx)
              trovato = dx * dx + dy * dy <= r * r && vista.img.PixelAt(px + dx, py + dy) == l.Colore;
          n += trovato ? 0 : 1;
        }
        return n;
      };
      EXPECT_EQ(mancanti(PuntiAnteprima(schemi[size_t(m.forma - 1)], m, H)), 0)
          << "points of the preview's lines with no outline drawn near them";
      if (specchi == 0) {
        puntiPiani = PuntiAnteprima(schemi[size_t(m.forma - 1)], m, H);
      } else {
        // The comparison sees a mirror: the plain preview does not lie on this outline.
        EXPECT_GT(mancanti(puntiPiani), 0) << "the plain preview's lines lie on the mirrored outline";
      }
    }
  }
}

// A top-bottom flag a file gives an isosceles trapezoid (no box sets one) turns it over, as
// its preview shows it; a left-right flag there changes nothing: the trapezoid is its own
// image, and the dialog neither stores its mirrors nor turns its radii round.
TEST_F(Scarico125, AnIsoscelesTrapezoidAFileTurnsOverIsMeasuredTurnedOver) {
  const Misure isoscele{FormaTrapezioIsoscele, 40, {16}, {1, 2, 3, 4}};
  std::array<double, 2> pmi{};
  for (bool capovolto : {false, true}) {
    SCOPED_TRACE(capovolto ? "top-bottom flag" : "no top-bottom flag");
    Motore(0);
    Misure m = isoscele;
    m.v = capovolto;
    std::array<AnteprimaForma::Schema, 6> schemi;
    Memorizza(Scarico(), m, schemi);
    Scarico().SpecchioOrizzontale = -1; // a flag the file holds, which the trapezoid ignores
    LUCI::RicaricaProve();
    const double H = Scarico().AltezzaEffettiva;
    const Riferimento rif = RiferimentoDi(m, H, 0);
    LeggeDelloScarico([&](double d) { return rif.Aperta(d); }, H);
    pmi[capovolto] = Scarico().AreaAlPMI;
  }
  EXPECT_NEAR(pmi[1], pmi[0], 1e-4 * pmi[0]) << "turned over, it opens at BDC what it opens the right way up";
}

std::vector<Caso> Casi() {
  std::vector<Caso> casi;
  for (int unita : {0, 1})
    for (size_t i = 0; i < std::size(Modelli); ++i) casi.push_back({i, unita});
  return casi;
}

INSTANTIATE_TEST_SUITE_P(EveryMirrorableTemplate, MirroredOutline, ::testing::ValuesIn(Casi()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return Nome(i.param); });

} // namespace
