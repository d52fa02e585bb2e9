// The shape dialog's pictures keep to their frame whatever the boxes hold within their
// ends (the widths are drawn scaled from the height: a port far wider than high, or a top
// far wider than its bottom, would run off), and each row names the unit its box holds.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "TestiProgettoLuce.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleUnita.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portshape/AREE_MENULUCI.h"
#include "portshape/AnteprimaForma.h"
#include "project/CalcoliVariabili.h"
#include "project/Prove.h"

using namespace AnteprimaForma;

namespace {

const MisuraLettera kLettere = MisuraFissa(90, 195);

std::string Fuori(const Zona& e) {
  std::string r;
  if (e.sinistra < Spazio.sinistra) r += " left " + std::to_string(e.sinistra);
  if (e.cima < Spazio.cima) r += " top " + std::to_string(e.cima);
  if (e.destra > Spazio.destra) r += " right " + std::to_string(e.destra);
  if (e.fondo > Spazio.fondo) r += " bottom " + std::to_string(e.fondo);
  return r;
}

std::vector<std::array<float, 8>> Fotografia(const Schema& s) {
  std::vector<std::array<float, 8>> v;
  for (const auto& e : s.Elementi) v.push_back({e.X1, e.Y1, e.X2, e.Y2, e.Left, e.Top, e.Width, e.Height});
  return v;
}

// Every template at the ends of its boxes (a bore and a stroke of 100 mm: widths and the
// height from 1 to 100 mm, insets 0, or 15 mm where the sides leave room for them),
// mirrored either way: the drawing stays in the room, and the offsets kept are those of the
// values typed, whatever height it was drawn at.
TEST(TemplatePictures, EveryTemplateKeepsToItsFrameAtTheBoxesEnds) {
  const float estremi[] = {1, 100};
  for (int16_t forma = 1; forma <= 6; ++forma)
    for (float B : estremi)
      for (float H : estremi)
        for (float b : estremi)
          for (float d : {0.0f, 15.0f})
            for (int specchi = 0; specchi < 4; ++specchi) {
              if (d > 0 && (B < 100 || H < 100)) continue; // no room for such insets
              const bool sH = specchi & 1, sV = specchi & 2;
              const Caselle v = {B, H, b, b, d, d, d, d, d, d};
              std::array<Schema, 6> schemi;
              schemi[size_t(forma - 1)] = SchemaIniziale(forma, kLettere);
              std::array<Schema, 6> diretti = schemi;
              Scostamenti sc, attesi;
              ASSERT_TRUE(AggiornaAnteprima(forma, v, sH, sV, schemi, sc));
              const std::string caso = "template " + std::to_string(forma) + " B " + std::to_string(B) + " H " +
                                       std::to_string(H) + " b " + std::to_string(b) + " inset " + std::to_string(d) +
                                       " mirrors " + std::to_string(specchi);
              EXPECT_EQ(Fuori(Estensione(schemi[size_t(forma - 1)])), "") << caso;
              // The same values drawn at any height give the same offsets.
              Caselle alta = v;
              alta[1] = 1e4f;
              AggiornaAnteprima(forma, alta, sH, sV, diretti, attesi);
              for (size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(sc.X[k], attesi.X[k]) << caso;
                EXPECT_EQ(sc.Y[k], attesi.Y[k]) << caso;
              }
            }
}

// A port whose picture fits is drawn in its own proportions, as the template's rules give
// it: the fit moves nothing (the dialog's sample ports and a tall narrow one).
TEST(TemplatePictures, APortThatFitsIsDrawnInItsProportions) {
  const std::array<Caselle, 6> campioni = {{{40, 25, 28, 0, 0, 0, 0, 0, 0, 0},
                                            {40, 25, 0, 24, 0, 0, 0, 0, 0, 0},
                                            {32, 22, 0, 0, 5, 6, 0, 0, 0, 0},
                                            {40, 22, 0, 0, 0, 0, 5, 6, 4, 7},
                                            {36, 22, 0, 0, 0, 0, 0, 0, 0, 0},
                                            {34, 22, 0, 0, 0, 0, 0, 0, 0, 0}}};
  for (int16_t forma = 1; forma <= 6; ++forma)
    for (float scala : {1.0f, 0.25f}) {
      Caselle v = campioni[size_t(forma - 1)];
      v[1] /= scala;
      const Schema iniziale = SchemaIniziale(forma, kLettere);
      std::array<Schema, 6> schemi;
      schemi[size_t(forma - 1)] = iniziale;
      Scostamenti sc;
      ASSERT_TRUE(AggiornaAnteprima(forma, v, false, false, schemi, sc));
      Schema diretto = iniziale;
      Scostamenti d;
      switch (forma) {
      case 1:
        AnteprimaTrapezioRettangolo(v[0], v[1], v[2], false, diretto, d);
        break;
      case 2:
        AnteprimaTrapezioIsoscele(v[0], v[1], v[3], diretto, d);
        break;
      case 3:
        AnteprimaSmussata(v[0], v[1], v[4], v[5], false, false, diretto, d);
        break;
      case 4:
        AnteprimaQuadrilatero(v[0], v[1], v[6], v[7], v[8], v[9], false, false, diretto, d);
        break;
      case 5:
        AnteprimaRaccordata(v[0], v[1], diretto);
        break;
      default:
        AnteprimaOvale(v[0], v[1], diretto);
        break;
      }
      EXPECT_EQ(Fotografia(schemi[size_t(forma - 1)]), Fotografia(diretto)) << "template " << forma << " H " << v[1];
    }
}

class TemplatePicturesInTheDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ImpostaTestiProgettoLuce();
    Calcoli::Alesaggio = Generale::Prove[1].Manovellismo.Alesaggio = 100;
    Calcoli::Corsa = Generale::Prove[1].Manovellismo.Corsa = 100;
    DatiLuce& l = Generale::Prove[1].Luci[LuceScaricoPrincipale];
    l.Presente = -1;
    l.Colore = 0x0000FF;
    l.Larghezza = 30;
    l.AltezzaSpazzata = 20;
    l.AltezzaEffettiva = 18;
    l.Lato.assign(1, 'C'); // the port the dialog opens on
  }
  void TearDown() override {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = 0;
    Generale::CostruisciTabellaUnita();
  }
  static void Scrivi(QLineEdit* c, const QString& t) {
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, t);
  }
  TestSupport::ScriptedMessages messages_;
};

// The rounded and the oval template, and a trapezoid whose top is the widest the box
// takes over a bottom of 1 mm, at a height of 1 mm: no stroke of the picture reaches its
// edges (the two outermost columns and rows hold the ground alone), and the outline is
// drawn (the probe sees it in the picture's right half).
TEST_F(TemplatePicturesInTheDialog, APortAtTheBoxesEndsIsDrawnWithinThePicture) {
  struct Caso {
    int modello;
    const char* B;
    const char* b; // the trapezoid's top, or nothing
  };
  const Caso casi[] = {{4, "100", nullptr}, {5, "100", nullptr}, {0, "1", "100"}, {1, "100", "1"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE("template " + std::to_string(c.modello + 1));
    AREE_MENULUCI d;
    d.show();
    ShellTest::Clicca(d.CmdForma[size_t(c.modello)]);
    Scrivi(d.TxtDati[0], c.B);
    if (c.b) Scrivi(d.TxtDati[size_t(c.modello + 2)], c.b);
    Scrivi(d.TxtDati[1], "1");
    const QImage img = d.PicAnteprima[size_t(c.modello)]->Surface().Image();
    const QRgb fondo = img.pixel(0, 0); // under the row captions, which are controls of their own
    int bordo = 0, destra = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        if (img.pixel(x, y) == fondo) continue;
        if (x < 2 || y < 2 || x >= img.width() - 2 || y >= img.height() - 2) ++bordo;
        if (x > img.width() / 2) ++destra;
      }
    EXPECT_EQ(bordo, 0) << "pixels drawn on the picture's edges";
    EXPECT_GT(destra, 0) << "the outline is not drawn";
  }
}

// In inches every row names inches, as its box and its hint do.
TEST_F(TemplatePicturesInTheDialog, EveryRowNamesTheUnitItsBoxHolds) {
  for (int scelta : {0, 1}) {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = scelta;
    Generale::CostruisciTabellaUnita();
    const QString u = QString::fromLatin1(Generale::EtichettaUnita[Generale::UnitaLunghezza]);
    ASSERT_EQ(u, scelta ? "[in]" : "[mm]");
    AREE_MENULUCI d;
    d.show();
    const char* nomi[6][5] = {{"B", "b"}, {"B", "b"}, {"B", "d1", "d2", "b"}, {"LB", "d1", "d2", "d3", "d4"},
                              {"B"},      {"D"}};
    for (size_t i = 0; i < 6; ++i) {
      ASSERT_FALSE(d.LblMisura[i].empty());
      for (size_t r = 0; r < d.LblMisura[i].size(); ++r)
        EXPECT_EQ(d.LblMisura[i][r]->text(), QString::fromLatin1(nomi[i][r]) + " " + u) << "template " << i + 1;
    }
    for (size_t i = 0; i < d.LblRaccordi.size(); ++i)
      for (size_t r = 0; r < 4; ++r) EXPECT_EQ(d.LblRaccordi[i][r]->text(), QString("R%1 ").arg(r + 1) + u);
    // The box beside "B" holds the width in that unit: 30 mm.
    EXPECT_EQ(d.TxtDati[0]->text(), scelta ? "1.181" : "30.0");
  }
}

} // namespace
