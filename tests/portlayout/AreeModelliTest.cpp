// Every port template's area as the developed view draws it, measured on its picture,
// against the area its width law opens fully: what the run computes is the shape the
// designer sees.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>

#include "../shell/ShellTestSupport.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/LOADTXT2.h"
#include "portshape/AREE_MENULUCI.h"
#include "platform/SurfaceImage.h"
#include "portlayout/SviluppoDisegno.h"
#include "portshape/AnteprimaForma.h"
#include "portshape/ProgettoLuce.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

// A template as the designer types it into the shape dialog: its boxes 2 to 9 (mm; the top
// widths of the trapezoids given as what they leave off the width), its radii R1..R4, its
// mirrors.
struct Modello {
  const char* nome;
  int16_t forma;
  std::array<float, 8> quote;
  std::array<float, 4> raggi;
  bool specchioH = false, specchioV = false;
};

QString Testo(float v) { return QString::number(double(v), 'f', 1); }

void Scrivi(QLineEdit* c, const QString& t) {
  ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << (c ? c->objectName().toStdString() : "no box");
  c->setFocus();
  c->selectAll();
  QTest::keyClick(c, Qt::Key_Backspace);
  QTest::keyClicks(c, t);
  ASSERT_EQ(c->text(), t) << c->objectName().toStdString() << " takes what is typed";
}

// A click on a check box's own box, at its left end.
void Spunta(QCheckBox* c) {
  ShellTest::Clicca(c, QPoint(c->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1, c->height() / 2));
  EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
}

// Port `luce` of test 1 stored through the shape dialog as the designer stores template m:
// its button clicked (none for the plain rectangle, the port's own shape, whose width its
// page stores), its mirrors ticked, width B and effective height H typed (H the swept height proposed by "=" when `spazzata`),
// its dimensions and radii typed, and OK clicked; then given a bridge 3 mm wide when asked.
void Memorizza(DatiProva& p, int luce, const Modello& m, float B, float H, bool spazzata, bool ponte) {
  for (DatiLuce& l : p.Luci) l.Lato.clear();
  DatiLuce& l = p.Luci[size_t(luce)];
  // The port the developed view's click chose: the main exhaust, or a pair's left port.
  l.Lato = luce == LuceScaricoPrincipale ? "C" : "SX";
  if (m.forma == FormaRettangolo) {
    // The port's own shape, which OK keeps: a plain port, its width stored by its page.
    l.Forma = FormaRettangolo;
    l.Larghezza = B;
  }
  TestSupport::ScriptedMessages messaggi;
  bool vista = false;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    vista = true;
    QApplication::setActiveWindow(&d);
    if (m.forma != FormaRettangolo) ShellTest::Clicca(d.CmdForma[size_t(m.forma - 1)]);
    if (m.specchioH) Spunta(d.ChkSpecchioH[m.forma == FormaTrapezioRettangolo ? 0 : m.forma == FormaSmussata ? 1 : 2]);
    if (m.specchioV) Spunta(d.ChkSpecchioV[m.forma == FormaSmussata ? 0 : 1]);
    if (m.forma != FormaRettangolo) Scrivi(d.TxtDati[0], Testo(B));
    if (spazzata) ShellTest::Clicca(d.CmdRestore);
    else Scrivi(d.TxtDati[1], Testo(H));
    switch (m.forma) {
    case FormaTrapezioRettangolo:
      Scrivi(d.TxtDati[2], Testo(B - m.quote[0]));
      break;
    case FormaTrapezioIsoscele:
      Scrivi(d.TxtDati[3], Testo(B - m.quote[1]));
      break;
    case FormaSmussata:
      for (size_t k = 4; k <= 5; ++k) Scrivi(d.TxtDati[k], Testo(m.quote[k - 2]));
      break;
    case FormaQuadrilatero:
      for (size_t k = 6; k <= 9; ++k) Scrivi(d.TxtDati[k], Testo(m.quote[k - 2]));
      break;
    default:
      break;
    }
    // The radii cleared first: each then takes the room the radii before it leave.
    if (m.forma != FormaRettangolo && m.forma != FormaOvale) {
      auto& raggi = d.TxtRaccordi[size_t(m.forma - 1)];
      for (size_t i = 0; i < 4; ++i) Scrivi(raggi[i], Testo(0));
      for (size_t i = 0; i < 4; ++i) Scrivi(raggi[i], Testo(m.raggi[i]));
    }
    ShellTest::Clicca(d.CmdOK);
    for (const auto& mes : messaggi.Shown()) ADD_FAILURE() << "the dialog refuses the port: " << mes.prompt;
    EXPECT_FALSE(d.isVisible()) << "OK closed the dialog";
    if (d.isVisible()) d.close();
  });
  AREE_MENULUCI::Apri();
  ASSERT_TRUE(vista) << "the shape dialog came up";
  ASSERT_EQ(l.Forma, m.forma) << "the template stored";
  ASSERT_NEAR(l.Larghezza, B, 0.05f) << "the width stored";
  if (spazzata) ASSERT_EQ(l.AltezzaEffettiva, l.AltezzaSpazzata) << "the swept height stored";
  else ASSERT_NEAR(l.AltezzaEffettiva, H, 0.05f) << "the height stored";
  l.Traversino = ponte ? -1 : 0;
  l.LarghezzaTraversino = ponte ? 3.0f : 0.0f;
}

// The area of port `luce` as the developed view draws it at k pixels a millimetre, above
// the piston crown at BDC (the view's BDC line): each copy's outline filled, the pixels of
// the port's colour above the crown's row counted, those on the outline's edge as half.
double AreaDisegnata(const DatiProva& p, int luce, float k) {
  Sviluppo::Dati d = Sviluppo::DatiCorrenti();
  d.prova = &p;
  d.distanze.fill(10); // the ports clear of each other
  Sviluppo::Vista v;
  v.ScalaX = v.ScalaY = k;
  v.CentroX = 70;
  v.CentroY = 70;
  Platform::ImageSurface s(static_cast<int>(140 * k), static_cast<int>(140 * k));
  s.BackColor = 0xFFFFFF;
  s.Cls();
  Sviluppo::DisegnaLuci(s, v, d);
  const int32_t colore = p.Luci[size_t(luce)].Colore;
  for (const Sviluppo::Posto& posto : Sviluppo::Disposizione(v, d)) {
    if (posto.luce != luce) continue;
    const float fondo = std::min(posto.basso, v.CentroY);
    for (int i = 0; i < posto.copie; ++i) {
      const Sviluppo::Copia& c = posto.copia[size_t(i)];
      const int x = static_cast<int>(std::lround((c.x1 + c.x2) / 2 * k));
      const int y = static_cast<int>(std::lround((posto.alto + fondo) / 2 * k));
      if (s.PixelAt(x, y) != colore) s.FloodFill(x, y, colore, colore);
    }
  }
  const int corona = static_cast<int>(std::lround(v.CentroY * k));
  double interni = 0, bordo = 0;
  for (int y = 0; y < corona; ++y)
    for (int x = 0; x < s.DeviceWidth(); ++x) {
      if (s.PixelAt(x, y) != colore) continue;
      bool lato = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        lato = lato || s.PixelAt(x + dx, y + dy) != colore;
      (lato ? bordo : interni) += 1;
    }
  return (interni + 0.5 * bordo) / (double(k) * k);
}

const Modello Modelli[] = {
    {"rectangle", FormaRettangolo, {}, {}},
    {"right trapezoid", FormaTrapezioRettangolo, {6}, {}},
    {"right trapezoid, rounded, mirrored", FormaTrapezioRettangolo, {6}, {2, 3, 1, 2}, true},
    {"isosceles trapezoid", FormaTrapezioIsoscele, {0, 8}, {}},
    {"isosceles trapezoid, rounded", FormaTrapezioIsoscele, {0, 8}, {2, 3, 3, 2}},
    {"chamfered", FormaSmussata, {0, 0, 3, 3}, {}},
    {"chamfered, rounded", FormaSmussata, {0, 0, 3, 3}, {1, 2, 2, 1}},
    {"chamfered, mirrored both ways", FormaSmussata, {0, 0, 3, 3}, {}, true, true},
    {"quadrilateral", FormaQuadrilatero, {0, 0, 0, 0, 3, 4, 3, 4}, {}},
    {"quadrilateral, rounded", FormaQuadrilatero, {0, 0, 0, 0, 2, 2, 2, 2}, {1, 1, 1, 1}},
    {"rounded rectangle", FormaRaccordata, {}, {3, 3, 3, 3}},
    {"rounded rectangle, uneven radii", FormaRaccordata, {}, {2, 4, 1, 3}},
    {"oval", FormaOvale, {}, {}},
};
struct Porta {
  const char* nome;
  int luce;
  bool ponte;
  float larghezza;
};
const Porta Porte[] = {
    {"main exhaust 40 wide", LuceScaricoPrincipale, false, 40},
    {"main exhaust 14 wide", LuceScaricoPrincipale, false, 14},
    {"main exhaust 40 wide with a bridge", LuceScaricoPrincipale, true, 40},
    {"first transfer pair 18 wide", LuceTravaso1, false, 18},
};

class TemplateAreas : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
protected:
  void SetUp() override {
    TestSupport::UseProgramFolder();
    LOADTXT2::CaricaLingua(); // the dialog's captions and messages
  }
  void TearDown() override { TestSupport::LeaveProgramFolder(); }
};

// Every template, stored through the shape dialog's OK on porta125's main exhaust (whole and
// split by a bridge) and its first transfer pair (two ports): width and height unequal, the
// window below, at and beyond the swept height. Fully open, the area the run computes is the
// area of the outline the developed view draws (within what a picture of 10 pixels a
// millimetre measures). One case a port and template, each its own test.
TEST_P(TemplateAreas, EveryTemplateOpensTheAreaTheDevelopedViewDraws) {
  const Porta& porta = Porte[std::get<0>(GetParam())];
  const Modello& m = Modelli[std::get<1>(GetParam())];
  for (float fattore : {0.6f, 1.0f, 1.3f}) {
    DatiProva p;
    Banco::CreaMotore(0, p);
    Generale::Prove = {};
    Generale::Prove[1] = p;
    Generale::ProvaCorrente = 1;
    LUCI::RicaricaProve();
    const float hS = Generale::Prove[1].Luci[size_t(porta.luce)].AltezzaSpazzata;
    const float H = fattore == 1.0f ? hS : fattore * hS;
    SCOPED_TRACE(std::string(porta.nome) + ", " + m.nome + ", H " + std::to_string(H) + " (swept " +
                 std::to_string(hS) + ")");
    ASSERT_NE(porta.larghezza, H);
    ASSERT_NO_FATAL_FAILURE(
        Memorizza(Generale::Prove[1], porta.luce, m, porta.larghezza, H, fattore == 1.0f, porta.ponte));
    LUCI::RicaricaProve();
    const double legge = Generale::AreaLuciAngolo[Generale::IndiceLuci(720, GruppoDiLuce(porta.luce), 1)];
    const double disegnata = AreaDisegnata(Generale::Prove[1], porta.luce, 10);
    EXPECT_GT(disegnata, 0);
    EXPECT_NEAR(legge, disegnata, 0.006 * disegnata + 0.3) << "mm2 fully open against mm2 drawn";
  }
}

std::string NomeCaso(const std::string& s) {
  std::string n;
  bool maiuscola = true;
  for (char c : s) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      n += maiuscola ? char(std::toupper(static_cast<unsigned char>(c))) : c;
      maiuscola = false;
    } else {
      maiuscola = true;
    }
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(PortsAndTemplates, TemplateAreas,
                         ::testing::Combine(::testing::Range(size_t(0), std::size(Porte)),
                                            ::testing::Range(size_t(0), std::size(Modelli))),
                         [](const auto& info) {
                           return NomeCaso(Porte[std::get<0>(info.param)].nome) + "_" +
                                  NomeCaso(Modelli[std::get<1>(info.param)].nome);
                         });

} // namespace
