// The shape dialog on a reference engine: the main exhaust of porta125.zrv given the
// general quadrilateral mirrored both ways, stored, and shown again at the next opening.
// With ZARVEL_SCREENSHOT set the dialog is saved there as a PNG.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "../shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/ChiaviAccesso.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/Caricatori.h"
#include "project/CalcoliVariabili.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

// The English source of a language section, text n at element n.
void CaricaSezione(const char* nome, LOADTXT2::Sezione& testi) {
  QFile f(TestSupport::SourceDir() + "/data/lang/" + nome + ".txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString tutto = utf8(f.readAll());
  testi = {""};
  for (QString riga : tutto.split('\n')) {
    const qsizetype barra = riga.indexOf('|');
    if (riga.startsWith('#') || barra < 0) continue;
    testi.push_back(Platform::ToLatin1(riga.mid(barra + 1).trimmed()));
  }
}

// True when a pixel within one of (x, y) twips has the colour.
bool Colore(const Platform::ImageSurface& s, float x, float y, int32_t colore) {
  const int px = int(x / 15), py = int(y / 15);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (s.PixelAt(px + dx, py + dy) == colore) return true;
  return false;
}

} // namespace

TEST(PortShapeReferenceEngine, MainExhaustQuadrilateralMirroredBothWays) {
  CaricaSezione("FrmConfLuci", LOADTXT2::FrmConfLuci);
  CaricaSezione("Common", LOADTXT2::Common);
  CaricaSezione("StatusBar", LOADTXT2::StatusBar);
  CaricaSezione("Tab", LOADTXT2::Tab);
  CaricaSezione("DiagrammaDistribuzione", LOADTXT2::DiagrammaDistribuzione);
  CaricaSezione("MsgBox", LOADTXT2::MsgBox);
  TestSupport::ScriptedMessages messaggi;
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori");
  std::string nome = "porta125.zrv";
  LUCI::ApriProva(cartella, nome);
  ASSERT_TRUE(messaggi.Shown().empty());
  auto& luci = Generale::Prove[size_t(Generale::ProvaCorrente)].Luci;
  DatiLuce& scarico = luci[LuceScaricoPrincipale];
  ASSERT_EQ(scarico.Presente, -1);
  // What a click on the exhaust leaves for the dialog.
  for (auto& l : luci) l.Lato.clear();
  scarico.Lato = scarico.Traversino ? "SX" : "C";

  AnteprimaForma::Scostamenti atteso;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    d.CmdForma[3]->click();
    d.ChkSpecchioH[2]->click();
    d.ChkSpecchioV[1]->click();
    // The drawing is the layout function's, on the box values, in the exhaust's colour.
    const AnteprimaForma::Caselle v = ProgettoLuce::Lunghezze(d.Maschera(), 1);
    AnteprimaForma::Schema schema = AnteprimaForma::SchemaIniziale(4, AnteprimaForma::MisuraFissa(90, 195));
    ASSERT_TRUE(AnteprimaForma::AnteprimaQuadrilatero(v[0], v[1], v[6], v[7], v[8], v[9], true, true, schema, atteso));
    const auto& pic = d.PicAnteprima[3]->Surface();
    EXPECT_EQ(d.ColoreContorno, scarico.Colore);
    for (const char* lato : {"Forma3(0)", "Forma3(1)"}) {
      const AnteprimaForma::Elemento& e = schema[lato];
      EXPECT_NEAR(d.Schemi[3][lato].X1, e.X1, 1e-3);
      EXPECT_NEAR(d.Schemi[3][lato].Y2, e.Y2, 1e-3);
      EXPECT_TRUE(Colore(pic, e.X1, e.Y1, scarico.Colore)) << lato;
      EXPECT_TRUE(Colore(pic, e.X2, e.Y2, scarico.Colore)) << lato;
      EXPECT_TRUE(Colore(pic, (e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2, scarico.Colore)) << lato;
    }
    if (const char* file = std::getenv("ZARVEL_SCREENSHOT")) d.grab().save(QString::fromLocal8Bit(file));
    d.CmdOK->click();
  });
  EXPECT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Memorizzato);
  EXPECT_EQ(scarico.Forma, FormaQuadrilatero);
  EXPECT_EQ(scarico.SpecchioOrizzontale, -1);
  EXPECT_EQ(scarico.SpecchioVerticale, -1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(scarico.ScostamentiX[size_t(k + 1)], atteso.X[size_t(k)]);
    EXPECT_FLOAT_EQ(scarico.ScostamentiY[size_t(k + 1)], atteso.Y[size_t(k)]);
  }

  // The next opening starts cleared and shows the stored values on the template's click.
  scarico.Quote(3) = 4.5f;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    EXPECT_FALSE(d.ChkSpecchioH[2]->isChecked());
    d.CmdForma[3]->click();
    // The port's own template shows the mirrors it was stored with.
    EXPECT_TRUE(d.ChkSpecchioH[2]->isChecked());
    EXPECT_TRUE(d.ChkSpecchioV[1]->isChecked());
    EXPECT_EQ(Platform::ToLatin1(d.TxtDati[8]->text()), "4.5");
    EXPECT_EQ(Platform::ToLatin1(d.TxtDati[0]->text()),
              Generale::FormattaNumero(double(scarico.Larghezza), Generale::FormatoUnita[Generale::UnitaLunghezza]));
    d.close();
  });
  EXPECT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Chiuso);
}

namespace {

// A box's text typed key by key over what it held.
void Digita(QLineEdit* c, const char* testo) {
  c->selectAll();
  QTest::keyClick(c, Qt::Key_Backspace);
  QTest::keyClicks(c, QString::fromLatin1(testo));
}

class PortShapeOnRotante : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* s : {"FrmConfLuci", "Common", "StatusBar", "Tab", "DiagrammaDistribuzione", "MsgBox"})
      CaricaSezione(s, *Sezione(s));
    std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori");
    std::string nome = "rotante125.zrv";
    LUCI::ApriProva(cartella, nome);
    ASSERT_TRUE(messaggi.Shown().empty());
    for (auto& l : Luci()) l.Lato.clear();
    Scarico().Lato = Scarico().Traversino ? "SX" : "C";
  }
  static LOADTXT2::Sezione* Sezione(const std::string& s) {
    if (s == "FrmConfLuci") return &LOADTXT2::FrmConfLuci;
    if (s == "Common") return &LOADTXT2::Common;
    if (s == "StatusBar") return &LOADTXT2::StatusBar;
    if (s == "Tab") return &LOADTXT2::Tab;
    if (s == "DiagrammaDistribuzione") return &LOADTXT2::DiagrammaDistribuzione;
    return &LOADTXT2::MsgBox;
  }
  // The effective height as the range message names it.
  static std::string Altezza() { return Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 23)); }
  static std::array<DatiLuce, 8>& Luci() { return Generale::Prove[size_t(Generale::ProvaCorrente)].Luci; }
  static DatiLuce& Scarico() { return Luci()[LuceScaricoPrincipale]; }
  static std::string Swept() {
    return Generale::FormattaNumero(double(Scarico().AltezzaSpazzata), Generale::FormatoUnita[Generale::UnitaLunghezza]);
  }
  // The exhaust's template chosen, its boxes typed, OK clicked: true when stored.
  // `poi`: boxes typed after the radii (a radius takes by its keys only the room the boxes
  // typed before it leave).
  bool Memorizza(int modello, const std::vector<std::pair<int, const char*>>& dati,
                 const std::vector<std::pair<int, const char*>>& raggi,
                 const std::vector<std::pair<int, const char*>>& poi = {}) {
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      QApplication::setActiveWindow(&d);
      ShellTest::Clicca(d.CmdForma[size_t(modello)]);
      for (const auto& [k, t] : dati) Digita(d.TxtDati[size_t(k)], t);
      for (const auto& [k, t] : raggi) Digita(d.TxtRaccordi[size_t(modello)][size_t(k)], t);
      for (const auto& [k, t] : poi) Digita(d.TxtDati[size_t(k)], t);
      messaggi.Clear();
      ShellTest::Clicca(d.CmdOK);
      if (d.isVisible()) d.close();
    });
    return AREE_MENULUCI::Apri() == AREE_MENULUCI::Memorizzato;
  }
  // The greatest open area of the exhaust, as the port areas table and the report give it.
  static float AreaMassima() {
    Calcoli::RicalcolaLuci(Generale::ProvaCorrente);
    return Scarico().AreaAlPMI;
  }
  TestSupport::ScriptedMessages messaggi;
};

} // namespace

// The dialog opened again on a stored port shows no template; a height typed there that
// the port's own template refuses (radii that meet at 21 mm given 10.5 mm) is refused, and
// the port keeps its outline and its area, never above what a port of its width and
// swept height can open.
TEST_F(PortShapeOnRotante, AHeightTypedWithNoTemplateShownKeepsThePortsRules) {
  ASSERT_TRUE(Memorizza(4, {{1, "21.011"}}, {{0, "10.5"}, {1, "10.5"}})) << "the radii meet: a valid port";
  ASSERT_TRUE(messaggi.Shown().empty());
  const DatiLuce valida = Scarico();
  const float area = AreaMassima();
  EXPECT_LE(area, valida.Larghezza * valida.AltezzaSpazzata);
  enum Via { Clic, Chiave, Spazio };
  for (Via via : {Clic, Chiave, Spazio}) {
    SCOPED_TRACE(via == Chiave ? "OK by its access key" : via == Spazio ? "Space on OK" : "OK clicked");
    const auto chiavi = Platform::ChiaviDistinteInOgniFinestra();
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      QApplication::setActiveWindow(&d);
      for (auto* p : d.PicAnteprima) EXPECT_FALSE(p->isVisible()) << "no template shown";
      Digita(d.TxtDati[1], "10.5");
      messaggi.Clear();
      if (via == Chiave) {
        QTest::keyClick(&d, static_cast<Qt::Key>(Platform::ChiaveAccesso(d.CmdOK->text()).toUpper().unicode()),
                        Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messaggi.Shown().empty() || !d.isVisible(); }, TestSupport::Attesa()));
      } else if (via == Spazio) {
        // Tab from the height box to OK, then Space (Enter presses no button of this dialog).
        ShellTest::Clicca(d.TxtDati[1]);
        for (int i = 0; i < 40 && QApplication::focusWidget() != d.CmdOK; ++i) {
          QWidget* w = QApplication::focusWidget();
          QTest::keyClick(w ? w : static_cast<QWidget*>(&d), Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), d.CmdOK) << "OK is not reached by Tab";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messaggi.Shown().empty() || !d.isVisible(); }, TestSupport::Attesa()));
      } else {
        ShellTest::Clicca(d.CmdOK);
      }
      ASSERT_EQ(messaggi.Shown().size(), 1u) << "stored, the port now a plain rectangle of 10.5 mm";
      EXPECT_EQ(messaggi.Shown()[0].prompt, "Value out of range: " + Altezza() + ". Allowed: [21.0; " +
                                                 Generale::FormattaNumero(double(Calcoli::Corsa), "##0.0##") +
                                                 "] mm. Please correct it.");
      TestSupport::FuocoTornato(d.TxtDati[1]);
      d.close();
    });
    AREE_MENULUCI::Apri();
    EXPECT_EQ(Scarico().Forma, FormaRaccordata);
    EXPECT_EQ(Scarico().AltezzaEffettiva, valida.AltezzaEffettiva);
    EXPECT_EQ(Scarico().Misure, valida.Misure);
    EXPECT_FLOAT_EQ(AreaMassima(), area);
  }
}

// The quadrilateral whose right side d3 and d4 leave 1.011 mm once typed after corner radii
// of 2 mm there: the outline would loop, and they are refused: R3 alone passes the side, so
// it is named, with no room left beside R4 as it stands; with 0.5 mm (R3 typed 0 first, so
// that R4 has the side's room) it is stored, and a height of 19 mm typed with no template
// shown, which would make its sides cross, is refused.
TEST_F(PortShapeOnRotante, AQuadrilateralWhoseSidesCrossOrLoopIsRefused) {
  const std::vector<std::pair<int, const char*>> dati = {{1, "21.011"}, {6, "3"}, {7, "4"}, {8, "10"}, {9, "10"}};
  EXPECT_FALSE(Memorizza(3, {{1, "21.011"}, {6, "3"}, {7, "4"}}, {{2, "2"}, {3, "2"}}, {{8, "10"}, {9, "10"}}));
  ASSERT_EQ(messaggi.Shown().size(), 1u) << "R3 = R4 = 2 on a side of 1.011 mm stored";
  EXPECT_EQ(messaggi.Shown()[0].prompt,
            "Value out of range: R3. No room beside R4 = 2.0 mm, H - d3 - d4 = 1.01 mm. Please correct it.");
  EXPECT_NE(Scarico().Forma, FormaQuadrilatero);

  ASSERT_TRUE(Memorizza(3, dati, {{2, "0"}, {3, "0.5"}, {2, "0.5"}}));
  EXPECT_EQ(Scarico().Raggi(3), 0.5f);
  EXPECT_EQ(Scarico().Raggi(4), 0.5f);
  ASSERT_TRUE(messaggi.Shown().empty());
  const DatiLuce valida = Scarico();
  const float area = AreaMassima();
  EXPECT_LE(area, valida.Larghezza * valida.AltezzaSpazzata);
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    QApplication::setActiveWindow(&d);
    Digita(d.TxtDati[1], "19");
    messaggi.Clear();
    ShellTest::Clicca(d.CmdOK);
    ASSERT_EQ(messaggi.Shown().size(), 1u) << "stored, the sides crossing";
    EXPECT_EQ(messaggi.Shown()[0].prompt.rfind("Value out of range: " + Altezza() + ". Allowed: [21.0; ", 0), 0u)
        << messaggi.Shown()[0].prompt;
    d.close();
  });
  AREE_MENULUCI::Apri();
  EXPECT_EQ(Scarico().Forma, FormaQuadrilatero);
  EXPECT_EQ(Scarico().AltezzaEffettiva, valida.AltezzaEffettiva);
  EXPECT_FLOAT_EQ(AreaMassima(), area);
}
