// A port given a template through the shape dialog, reached from the main window's
// developed view, reopened on the same template and confirmed with nothing touched: the
// dialog shows the mirrors and the radii as they were typed, and the record keeps every byte
// (and every figure read from it), on each template, mirrored either way, in millimetres
// and in inches. And a mirrored port on that road is one outline: the one previewed, drawn
// on the developed view and tabled.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../portlayout/StradeSviluppo.h"
#include "../ports/ContornoDigitato.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/TabellaLuci.h"

namespace {

constexpr int R = ProgettoLuce::CasellaRaggi;

struct Caso {
  int modello; // the template's button
  bool specchioH, specchioV;
  int unita; // 0 millimetres, 1 inches
};

std::string Nome(const Caso& c) {
  return "Template" + std::to_string(c.modello + 1) + (c.specchioH ? "LeftRight" : "") +
         (c.specchioV ? "TopBottom" : "") + (c.specchioH || c.specchioV ? "" : "Plain") +
         (c.unita ? "Inches" : "Millimetres");
}

// What is typed into the exhaust of porta125 (its height kept): the box (TxtDati(k), or the
// radius k - R) and the text, distinct radii so that a reversal shows.
std::vector<std::pair<int, const char*>> Valori(int modello, int unita) {
  const bool mm = unita == 0;
  const char* B = mm ? "40" : "1.575";
  std::vector<std::pair<int, const char*>> v = {{0, modello == 5 ? (mm ? "30" : "1.181") : B}};
  switch (modello) {
  case 0:
    v.push_back({2, mm ? "20" : "0.787"});
    break;
  case 1:
    v.push_back({3, mm ? "24" : "0.945"});
    break;
  case 2:
    v.push_back({4, mm ? "3" : "0.118"});
    v.push_back({5, mm ? "8" : "0.315"});
    break;
  case 3:
    v.push_back({6, mm ? "3" : "0.118"});
    v.push_back({7, mm ? "5" : "0.197"});
    v.push_back({8, mm ? "2" : "0.079"});
    v.push_back({9, mm ? "4" : "0.157"});
    break;
  default:
    break;
  }
  if (modello < 5) {
    const char* raggi[2][4] = {{"1", "2", "3", "4"}, {"0.04", "0.08", "0.12", "0.16"}};
    for (int r = 0; r < 4; ++r) v.push_back({R + r, raggi[unita][r]});
  }
  return v;
}

class RiapertoInvariato : public StradeSviluppo {
protected:
  static void Unita(int unita) {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = int16_t(unita);
    Generale::CostruisciTabellaUnita();
  }
  static Generale::CasellaNumerica* Box(AREE_MENULUCI& d, int modello, int k) {
    return k >= R ? d.TxtRaccordi[size_t(modello)][size_t(k - R)] : d.TxtDati[size_t(k)];
  }
  static void Digita(QLineEdit* c, const char* testo) {
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, QString::fromLatin1(testo));
  }
  // The template's mirror options of picture `modello` (its left-right box, its top-bottom box).
  static QCheckBox* SpecchioH(AREE_MENULUCI& d, int modello) {
    return modello == 0 ? d.ChkSpecchioH[0] : modello == 2 ? d.ChkSpecchioH[1] : d.ChkSpecchioH[2];
  }
  static QCheckBox* SpecchioV(AREE_MENULUCI& d, int modello) {
    return modello == 2 ? d.ChkSpecchioV[0] : d.ChkSpecchioV[1];
  }
  static DatiLuce& Scarico() { return Generale::Prove[1].Luci[LuceScaricoPrincipale]; }
  static float AreaPmi() { return Generale::AreaLuciAngolo[Generale::IndiceLuci(720, 1, 1)]; }
  // On the open view: a click on the exhaust, its template `modello` chosen, `f` on the dialog.
  void Dialogo(AREE_FRMSVIL& v, int modello, const std::function<void(AREE_MENULUCI&)>& f) {
    bool aperto = false;
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      aperto = true;
      ShellTest::Clicca(d.CmdForma[size_t(modello)]);
      f(d);
      if (d.isVisible()) {
        ADD_FAILURE() << "OK left the dialog open: " << Messaggi();
        d.close();
      }
    });
    CliccaLuce(v, LuceScaricoPrincipale);
    EXPECT_TRUE(aperto) << "the click on the exhaust opened the shape dialog";
  }
};

class RiapertoInvariatoModelli : public RiapertoInvariato, public ::testing::WithParamInterface<Caso> {};

// Typed and stored; reopened, the boxes and the mirror options show what was typed, and OK
// stores the port again byte for byte, every figure as it was, the test not marked changed.
TEST_P(RiapertoInvariatoModelli, OkOnThePortAsReopenedKeepsItsRecord) {
  const Caso c = GetParam();
  Unita(c.unita);
  const auto valori = Valori(c.modello, c.unita);
  QByteArray record;
  DatiProva prima;
  FigureLuciTest::Figure figure;
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    Dialogo(v, c.modello, [&](AREE_MENULUCI& d) {
      for (const auto& [k, testo] : valori) Digita(Box(d, c.modello, k), testo);
      if (c.specchioH) ShellTest::Clicca(SpecchioH(d, c.modello));
      if (c.specchioV) ShellTest::Clicca(SpecchioV(d, c.modello));
      ShellTest::Clicca(d.CmdOK);
    });
    ASSERT_EQ(Messaggi(), "");
    ASSERT_EQ(Scarico().Forma, c.modello + 1);
    ASSERT_EQ(Scarico().SpecchioOrizzontale != 0, c.specchioH) << "stored with the mirror ticked";
    record = LoadSaveFile::ImprontaProva(Generale::Prove[1]);
    prima = Generale::Prove[1];
    figure = FigureLuciTest::Leggi(1);
    Generale::ProvaSalvata[1] = -1;

    Dialogo(v, c.modello, [&](AREE_MENULUCI& d) {
      const std::string& formato = Generale::FormatoUnita[Generale::UnitaLunghezza];
      for (const auto& [k, testo] : valori)
        EXPECT_EQ(Platform::ToLatin1(Box(d, c.modello, k)->text()),
                  Generale::FormattaNumero(Platform::Val(testo), formato))
            << "box " << k << " as typed";
      for (QCheckBox* b : d.ChkSpecchioH) EXPECT_EQ(b->isChecked(), c.specchioH) << "left-right mirror shown";
      for (QCheckBox* b : d.ChkSpecchioV) EXPECT_EQ(b->isChecked(), c.specchioV) << "top-bottom mirror shown";
      ShellTest::Clicca(d.CmdOK);
    });
    EXPECT_EQ(Messaggi(), "");
  });
  EXPECT_EQ(FigureLuciTest::ByteDiversi(LoadSaveFile::ImprontaProva(Generale::Prove[1]), record), 0)
      << "bytes of the record OK changed:" << ShellTest::GruppiDiversi(prima, Generale::Prove[1]);
  EXPECT_TRUE(FigureLuciTest::Uguali(FigureLuciTest::Leggi(1), figure));
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "nothing changed, nothing to save";
}

std::vector<Caso> Casi() {
  std::vector<Caso> casi;
  for (int unita : {0, 1})
    for (int modello = 0; modello < 6; ++modello) {
      const bool h = modello == 0 || modello == 2 || modello == 3, v = modello == 2 || modello == 3;
      casi.push_back({modello, false, false, unita});
      if (h) casi.push_back({modello, true, false, unita});
      if (v) {
        casi.push_back({modello, false, true, unita});
        casi.push_back({modello, true, true, unita});
      }
    }
  return casi;
}

INSTANTIATE_TEST_SUITE_P(Modelli, RiapertoInvariatoModelli, ::testing::ValuesIn(Casi()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return Nome(i.param); });

// The right trapezoid of 1.575 in by 0.787 in with its radii 0.04 to 0.16 in, mirrored left to
// right on porta125's exhaust, opens 613.52 mm2 at BDC (its outline's area, worked out by
// hand from the corners and the quarter circles of its radii); reopened, its mirror is ticked and its
// radii read as typed, and OK keeps that area. Unticking the mirror turns it round: its
// mirror image, the radii in the order typed, opens the same area.
TEST_F(RiapertoInvariato, AMirroredRightTrapezoidInInchesKeepsItsArea) {
  Unita(1);
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    Dialogo(v, 0, [&](AREE_MENULUCI& d) {
      for (const auto& [k, testo] : Valori(0, 1)) Digita(Box(d, 0, k), testo);
      ShellTest::Clicca(d.ChkSpecchioH[0]);
      ShellTest::Clicca(d.CmdOK);
    });
    const std::array<float, 4> raggi = {Scarico().Raggi(1), Scarico().Raggi(2), Scarico().Raggi(3),
                                        Scarico().Raggi(4)};
    EXPECT_NEAR(raggi[0], 0.16f * 25.4f, 1e-4) << "R1 stored from the fourth box";
    EXPECT_NEAR(raggi[3], 0.04f * 25.4f, 1e-4);
    EXPECT_NEAR(AreaPmi(), 613.52, 0.005);
    const QByteArray record = LoadSaveFile::ImprontaProva(Generale::Prove[1]);

    Dialogo(v, 0, [&](AREE_MENULUCI& d) {
      EXPECT_TRUE(d.ChkSpecchioH[0]->isChecked());
      EXPECT_EQ(Platform::ToLatin1(d.TxtRaccordi[0][0]->text()), "0.04");
      EXPECT_EQ(Platform::ToLatin1(d.TxtRaccordi[0][3]->text()), "0.16");
      ShellTest::Clicca(d.CmdOK);
    });
    EXPECT_NEAR(AreaPmi(), 613.52, 0.005);
    EXPECT_EQ(FigureLuciTest::ByteDiversi(LoadSaveFile::ImprontaProva(Generale::Prove[1]), record), 0);

    Dialogo(v, 0, [&](AREE_MENULUCI& d) {
      ShellTest::Clicca(d.ChkSpecchioH[0]);
      ShellTest::Clicca(d.CmdOK);
    });
    EXPECT_EQ(Scarico().SpecchioOrizzontale, 0);
    EXPECT_NEAR(Scarico().Raggi(1), 0.04f * 25.4f, 1e-4);
    EXPECT_NEAR(AreaPmi(), 613.52, 0.005);
    EXPECT_EQ(Messaggi(), "");
  });
}

// The quadrilateral LB 40, d 2, 14, 4 and 5, radii 1 to 4 mm typed on porta125's exhaust,
// plain, then mirrored left to right, then both ways: the preview shows each state, OK stores
// it, the developed view draws the outline on which the preview's lines lie, and the port
// areas table, opened from the view, gives at BDC what the plain port gives, which is what
// the typed outline opens.
TEST_F(RiapertoInvariato, AMirroredQuadrilateralIsPreviewedDrawnAndTabledAsOneOutline) {
  using namespace ContornoDigitato;
  Unita(0);
  const Misure quadrilatero{FormaQuadrilatero, 40, {2, 14, 4, 5}, {1, 2, 3, 4}};
  const std::vector<std::pair<int, const char*>> valori = {{0, "40"},     {6, "2"},      {7, "14"},     {8, "4"},
                                                            {9, "5"},     {R, "1"},      {R + 1, "2"},  {R + 2, "3"},
                                                            {R + 3, "4"}};
  std::string piana;
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    for (int specchi : {0, 1, 3}) {
      Misure m = quadrilatero;
      m.h = specchi & 1, m.v = specchi & 2;
      SCOPED_TRACE(std::string(m.h ? "left-right " : "") + (m.v ? "top-bottom" : "") + (specchi ? "" : "plain"));
      const double H = Scarico().AltezzaEffettiva;
      std::vector<Punto> anteprima;
      Dialogo(v, 3, [&](AREE_MENULUCI& d) {
        for (const auto& [k, testo] : valori) Digita(Box(d, 3, k), testo);
        if (SpecchioH(d, 3)->isChecked() != m.h) ShellTest::Clicca(SpecchioH(d, 3));
        if (SpecchioV(d, 3)->isChecked() != m.v) ShellTest::Clicca(SpecchioV(d, 3));
        anteprima = PuntiAnteprima(d.Schemi[3], m, H);
        ShellTest::Clicca(d.CmdOK);
      });
      ASSERT_EQ(Messaggi(), "");
      ASSERT_EQ(Scarico().SpecchioOrizzontale != 0, m.h);
      ASSERT_EQ(Scarico().SpecchioVerticale != 0, m.v);

      // The preview's lines lie on the outline the view draws (the exhaust's red).
      const auto& s = v.PicSviluppo->Surface();
      float alto = 0;
      for (const Sviluppo::Posto& p : Sviluppo::Disposizione(v.Vista, Sviluppo::DatiCorrenti()))
        if (p.luce == LuceScaricoPrincipale) alto = p.alto;
      const double pixelMm = s.ToDeviceX(v.Vista.ScalaX) - s.ToDeviceX(0);
      const int r = int(std::ceil(TolleranzaAnteprima(m) * pixelMm));
      int mancanti = 0;
      for (const Punto& q : anteprima) {
        const int px = int(std::lround(s.ToDeviceX((v.Vista.CentroX + q.first) * v.Vista.ScalaX)));
        const int py = int(std::lround(s.ToDeviceY((alto + q.second) * v.Vista.ScalaY)));
        bool trovato = false;
        for (int dy = -r; dy <= r && !trovato; ++dy)
          for (int dx = -r; dx <= r && !trovato; ++dx)
            trovato = dx * dx + dy * dy <= r * r && s.PixelAt(px + dx, py + dy) == Scarico().Colore;
        mancanti += trovato ? 0 : 1;
      }
      EXPECT_EQ(mancanti, 0) << "points of the preview's lines with no outline drawn near them";

      // The port areas table at BDC.
      std::string pmi;
      TestSupport::QuandoAperta<FinestraTabellaLuci>([&](FinestraTabellaLuci& t) {
        const auto colonne = Tabelle::ColonneLuci(Tabelle::GenereLuci::Aree, 1);
        const auto scarico = std::find_if(colonne.begin(), colonne.end(), [](const auto& c) { return c.Gruppo == 1; });
        const Tabelle::DatiGriglia& g = t.Grid->Dati();
        for (int riga = 0; riga < g.Rows() && scarico != colonne.end(); ++riga)
          if (g.TextMatrix(riga, 0) == "180.00") pmi = g.TextMatrix(riga, int(scarico - colonne.begin()));
        t.CmdChiudi->click();
      });
      ShellTest::Clicca(v.CmdTools[4]);
      ASSERT_FALSE(pmi.empty()) << "the table's row at 180 degrees";
      if (specchi == 0) piana = pmi;
      EXPECT_EQ(pmi, piana) << "the area at BDC against the plain port's";
      const double atteso = RiferimentoDi(Digitate(m), H, 0).Aperta(H);
      EXPECT_NEAR(Platform::Val(pmi), atteso, 0.005 * atteso) << "mm2 the typed outline opens";
    }
  });
}

} // namespace
