// The developed view: zoom and frame, the place and outline of every port, the click
// that selects ports, and the window's tools, steps and rotary-valve guard.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "../entry/EntryTestSupport.h"
#include "CurveRiferimento.h"
#include "FigureLuciTest.h"
#include "StradeSviluppo.h"
#include "TestSupport.h"
#include "core/GeneraleUnita.h"
#include "entry/PaginaDati.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/SurfaceImage.h"
#include "platform/SurfaceRecording.h"
#include "platform/Text.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portlayout/AREE_VALVOLA_ROTANTE.h"
#include "portlayout/SviluppoDisegno.h"
#include "portlayout/SviluppoLuci.h"
#include "ports/AltezzeLuci.h"
#include "portshape/AREE_MENULUCI.h"
#include "portshape/ProgettoLuce.h"
#include "project/Calcoli.h"
#include "project/CalcoliVariabili.h"
#include "project/Caricatori.h"
#include "project/CommonDialogForm.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"
#include "simulation/PrestSimulazione.h"

namespace {

using Sviluppo::Dati;
using Sviluppo::Vista;

// Piston travel of a crank with rod 2.2 strokes, per whole degree.
std::array<float, 361> Spostamento(float corsa) {
  std::array<float, 361> t{};
  const double r = corsa / 2.0, l = 2.2 * corsa;
  for (int g = 0; g <= 360; ++g) {
    const double a = g * M_PI / 180;
    t[static_cast<size_t>(g)] =
        static_cast<float>(r + l - (r * std::cos(a) + std::sqrt(l * l - std::pow(r * std::sin(a), 2))));
  }
  return t;
}

struct Motore {
  DatiProva prova;
  Dati dati;
  Motore() {
    dati.prova = &prova;
    dati.alesaggio = 54;
    dati.corsa = 54.5f;
    dati.spostamento = Spostamento(54.5f);
    dati.distanze = {3.5f, 2, 2, 2, 2, 2, 3.5f};
    for (auto& l : prova.Luci) {
      l.AngoloMassimaApertura = 180;
      l.Colore = 0x0000FF;
    }
    Luce(LuceScaricoPrincipale, 40, 28);
    Luce(LuceTravaso1, 15, 12);
  }
  DatiLuce& Luce(int k, float w = 0, float h = 0) {
    DatiLuce& l = prova.Luci[static_cast<size_t>(k)];
    l.Presente = l.Visibile = -1;
    if (w) l.Larghezza = w;
    if (h) l.AltezzaSpazzata = h;
    return l;
  }
};

Vista Zoom1() {
  Vista v;
  v.ScalaX = v.ScalaY = 1;
  v.CentroX = 150;
  v.CentroY = 100;
  return v;
}

// Extent of the lines drawn in a colour (picture units).
QRectF Estensione(const Platform::RecordingSurface& s, int32_t colore) {
  QRectF r;
  bool primo = true;
  for (const auto& c : s.CallsOf("Line")) {
    if (c.colour != colore) continue;
    const QRectF l = QRectF(QPointF(c.args[0], c.args[1]), QPointF(c.args[2], c.args[3])).normalized();
    r = primo ? l : r.united(l);
    primo = false;
  }
  return r;
}

Platform::RecordingSurface Superficie() {
  Platform::RecordingSurface s(1200, 800);
  s.SetScaleMode(Platform::vbMillimeters);
  return s;
}

TEST(DevelopedViewScale, ZoomIsOneStepBelowTheFirstFit) {
  struct Caso {
    float sw, sh, alesaggio, corsa;
    int n;
  } casi[] = {
      {300, 150, 54, 54.5f, 1}, {229.4f, 128.9f, 54, 54.5f, 2}, {229.4f, 128.9f, 80, 80, 30}, {1, 1, 54, 54.5f, 101}};
  for (const Caso& c : casi)
    EXPECT_EQ(Sviluppo::CalcolaScala(c.sw / 2, c.sh / 2, static_cast<float>(M_PI) * c.alesaggio, 2 * c.corsa, 10), c.n)
        << c.sw << " x " << c.sh << " bore " << c.alesaggio;
  // A fit that comes out exactly 0 does not fit.
  EXPECT_EQ(Sviluppo::CalcolaScala(50, 100, 100, 10, 0), 2);
}

TEST(DevelopedViewScale, RepaintCentresTheFrameAndTheReadoutMeasuresFromTheCentre) {
  EntryTest::AzzeraStato();
  Motore m;
  auto s = Superficie();
  Vista v;
  Sviluppo::DisegnaSviluppo(s, v, m.dati);
  EXPECT_FLOAT_EQ(v.CentroX * v.ScalaX, static_cast<float>(s.ScaleWidth() / 2));
  EXPECT_FLOAT_EQ(v.CentroY * v.ScalaY, static_cast<float>(s.ScaleHeight() / 2));
  const QRectF telaio = Estensione(s, 0x0000FF);
  EXPECT_NEAR(telaio.center().x(), s.ScaleWidth() / 2, 0.01);
  EXPECT_NEAR(telaio.width(), M_PI * 54 * v.ScalaX, 0.01);

  const std::string u = Generale::EtichettaUnita[Generale::UnitaLunghezza];
  EXPECT_EQ(Sviluppo::LetturaPuntatore(100, 50, 200, 100), "0.000;  0.000  " + u);
  EntryTest::Unita(1);
  EXPECT_EQ(Sviluppo::LetturaPuntatore(125.4, 50, 200, 100),
            "1.000;  0.000  " + Generale::EtichettaUnita[Generale::UnitaLunghezza]);

  // A picture far too small has no zoom: nothing drawn, nothing hit.
  Platform::RecordingSurface piccola(4, 4);
  piccola.SetScaleMode(Platform::vbMillimeters);
  Vista w;
  Sviluppo::DisegnaSviluppo(piccola, w, m.dati);
  Sviluppo::DisegnaLuci(piccola, w, m.dati);
  EXPECT_FALSE(w.ZoomValido());
  EXPECT_TRUE(piccola.CallsOf("Line").empty());
  EXPECT_TRUE(Sviluppo::RegioniColpite(w, m.dati).empty());
}

TEST(DevelopedViewPorts, BandsAndBoxesFollowHeightsAnglesAndDistances) {
  Motore m;
  m.Luce(LuceScaricoAusiliario, 8, 20);
  m.Luce(LuceTravaso3, 10, 12);
  m.Luce(LuceAspirazione, 30, 15);
  const Vista v = Zoom1();
  const float cx = 150, cy = 100;
  auto posto = [&](int k) {
    for (const auto& p : Sviluppo::Disposizione(v, m.dati))
      if (p.luce == k) return p;
    ADD_FAILURE() << "no port " << k;
    return Sviluppo::Posto{};
  };
  auto p0 = posto(0);
  EXPECT_FLOAT_EQ(p0.alto, cy - 28);
  EXPECT_FLOAT_EQ(p0.basso, cy);
  EXPECT_FLOAT_EQ(p0.copia[0].x1, cx - 20);
  EXPECT_FLOAT_EQ(p0.copia[0].x2, cx + 20);
  EXPECT_EQ(p0.copia[0].codice, "C");
  auto p1 = posto(1);
  EXPECT_FLOAT_EQ(p1.alto, cy - 28);
  EXPECT_FLOAT_EQ(p1.basso, cy - 8);
  // Pair 2 absent: pair 3 starts D2 outside pair 1.
  auto p4 = posto(4);
  EXPECT_FLOAT_EQ(p4.copia[0].x2, cx - 20 - 2 - 15 - 2);
  EXPECT_FLOAT_EQ(p4.copia[1].x1, cx + 20 + 2 + 15 + 2);
  auto p6 = posto(6);
  EXPECT_FLOAT_EQ(p6.alto, cy);
  EXPECT_FLOAT_EQ(p6.basso, cy + 15);
  const float P = static_cast<float>(M_PI) * 54 / 2;
  EXPECT_FLOAT_EQ(p6.copia[0].x1, cx - P);
  EXPECT_FLOAT_EQ(p6.copia[1].x2, cx + P);

  // An effective height raises the lower edge; an earlier full opening lifts the band.
  m.prova.Luci[0].AltezzaEffettiva = 25;
  EXPECT_FLOAT_EQ(posto(0).alto, cy - 28);
  EXPECT_FLOAT_EQ(posto(0).basso, cy - 3);
  m.prova.Luci[0].AltezzaEffettiva = 0;
  m.prova.Luci[0].AngoloMassimaApertura = 170;
  EXPECT_FLOAT_EQ(posto(0).basso, cy - (54.5f - m.dati.spostamento[170]));

  // Bridges: the exhaust's halves beside its bridge, the boost's halves inside the edges.
  m.prova.Luci[0].AngoloMassimaApertura = 180;
  m.prova.Luci[0].Traversino = -1;
  m.prova.Luci[0].LarghezzaTraversino = 3.5f;
  DatiLuce& b = m.Luce(LuceBoost, 30, 10);
  b.Traversino = -1;
  b.LarghezzaTraversino = 3.5f;
  p0 = posto(0);
  EXPECT_FLOAT_EQ(p0.copia[0].x1, cx - 20);
  EXPECT_FLOAT_EQ(p0.copia[0].x2, cx - 1.75f);
  EXPECT_FLOAT_EQ(p0.copia[1].x1, cx + 1.75f);
  EXPECT_EQ(p0.copia[1].codice, "DX");
  auto p5 = posto(5);
  EXPECT_FLOAT_EQ(p5.copia[0].x1, cx - P + 1.75f);
  EXPECT_FLOAT_EQ(p5.copia[0].x2, cx - P + 15);
  EXPECT_EQ(p5.copia[0].codice, "TSX");
  EXPECT_FLOAT_EQ(p5.copia[1].x2, cx + P - 1.75f);

  // The extended intake takes the boost's width.
  m.Luce(LuceAspirazioneProlungata, 40, 20);
  auto p7 = posto(7);
  EXPECT_FLOAT_EQ(p7.copia[0].x2 - p7.copia[0].x1, 15);
}

TEST(DevelopedViewPorts, RectanglesAndOvalsAreDrawnAtTheirSizes) {
  Motore m;
  m.prova.Luci[LuceTravaso1].Colore = 0xFF0000;
  Vista v = Zoom1();
  auto s = Superficie();
  Sviluppo::DisegnaLuci(s, v, m.dati);
  QRectF r = Estensione(s, 0x0000FF);
  EXPECT_FLOAT_EQ(static_cast<float>(r.left()), 130);
  EXPECT_FLOAT_EQ(static_cast<float>(r.right()), 170);
  EXPECT_FLOAT_EQ(static_cast<float>(r.top()), 72);
  EXPECT_FLOAT_EQ(static_cast<float>(r.bottom()), 100);
  EXPECT_FLOAT_EQ(v.SemilarghezzaScarico, 20);

  // Ovals: semi-axes W/2 and H/2 whichever is larger; width 0 draws nothing.
  struct Caso {
    float w, h;
  } casi[] = {{20, 10}, {10, 20}, {0, 10}};
  for (const Caso& c : casi) {
    Motore o;
    o.prova.Luci[0].Forma = FormaOvale;
    o.prova.Luci[0].Larghezza = c.w;
    o.prova.Luci[0].AltezzaSpazzata = c.h;
    auto t = Superficie();
    Sviluppo::DisegnaLuci(t, v, o.dati);
    std::vector<Platform::SurfaceCall> archi;
    for (const auto& a : t.CallsOf("Arc"))
      if (a.colour == 0x0000FF) archi.push_back(a);
    if (c.w == 0) {
      EXPECT_TRUE(archi.empty());
      continue;
    }
    ASSERT_EQ(archi.size(), 1u) << c.w << " x " << c.h;
    const double R = archi[0].args[2], asp = archi[0].args[5];
    const double sx = asp <= 1 ? R : R / asp, sy = asp <= 1 ? R * asp : R;
    EXPECT_NEAR(2 * sx, c.w, 1e-4) << c.w << " x " << c.h;
    EXPECT_NEAR(2 * sy, c.h, 1e-4) << c.w << " x " << c.h;
  }
}

// Under the symmetry option a pair's left copy is drawn as the mirror image of its right
// copy, pixel for pixel; without it as the same outline. A port opposite the exhaust is one
// outline cut by the frame's edges whatever the option: its right half at the left edge, its
// left half at the right edge (a quadrilateral 30 wide with its top inset 2 at the left and 9
// at the right: its top from the left edge to 6 mm in, and from 13 mm in to the right edge).
TEST(DevelopedViewPorts, SymmetryMirrorsTheLeftCopies) {
  constexpr float k = 10; // pixels a millimetre
  for (int16_t simmetria : {0, -1}) {
    SCOPED_TRACE(simmetria ? "symmetry on" : "symmetry off");
    Motore m;
    DatiLuce& t = m.Luce(LuceTravaso1, 15, 12);
    t.Forma = FormaTrapezioRettangolo;
    t.ScostamentiX[4] = 6;
    t.Raggi(1) = 1, t.Raggi(2) = 2, t.Raggi(3) = 0.5f, t.Raggi(4) = 3;
    t.Colore = 0x00C000;
    DatiLuce& b = m.Luce(LuceBoost, 30, 10);
    b.Forma = FormaQuadrilatero;
    b.ScostamentiX[1] = 2, b.ScostamentiX[4] = 9;
    b.Colore = 0xC00000;
    Vista v;
    v.ScalaX = v.ScalaY = k;
    const float P = static_cast<float>(M_PI) * m.dati.alesaggio / 2;
    v.CentroX = P + 20;
    v.CentroY = 70;
    v.LuciSimmetriche = simmetria;
    Platform::ImageSurface img(int((2 * P + 40) * k), int(140 * k));
    img.BackColor = 0xFFFFFF;
    img.Cls();
    Sviluppo::DisegnaLuci(img, v, m.dati);
    auto di = [&](int x, int y, int32_t c) { return img.PixelAt(x, y) == c; };
    // Near a pixel of the colour (within one pixel): the same line drawn the other way round.
    auto vicino = [&](int x, int y, int32_t c) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (di(x + dx, y + dy, c)) return true;
      return false;
    };
    for (const Sviluppo::Posto& p : Sviluppo::Disposizione(v, m.dati)) {
      if (p.luce == LuceTravaso1) {
        const float sx = (p.copia[0].x1 + p.copia[0].x2) / 2, dx = (p.copia[1].x1 + p.copia[1].x2) / 2;
        // The right copy's pixels seen in the left copy: reflected about its middle, or moved.
        int specchio = 0, spostata = 0, tutti = 0;
        for (int y = int((p.alto - 1) * k); y <= int((p.basso + 1) * k); ++y)
          for (int x = int((p.copia[1].x1 - 1) * k); x <= int((p.copia[1].x2 + 1) * k); ++x) {
            if (!di(x, y, t.Colore)) continue;
            ++tutti;
            specchio += !vicino(int(std::lround((sx + dx) * k)) - x, y, t.Colore);
            spostata += !vicino(x - int(std::lround((dx - sx) * k)), y, t.Colore);
          }
        ASSERT_GT(tutti, 100) << "the right copy is drawn";
        if (simmetria) {
          EXPECT_EQ(specchio, 0) << "right copy's pixels missing from the left copy's mirror image";
          EXPECT_GT(spostata, tutti / 10) << "the left copy is no plain copy of the right one";
        } else {
          EXPECT_EQ(spostata, 0) << "right copy's pixels missing from the left copy";
          EXPECT_GT(specchio, tutti / 10) << "the left copy is no mirror image of the right one";
        }
      }
      if (p.luce == LuceBoost) {
        // A row a little below the boost's top edge (its sides slant 9 and 2 mm over 10 mm):
        // where each piece spans.
        const int y = int(std::lround((p.alto + 0.3f) * k));
        const float giu = y / k - p.alto;
        int sx1 = 1 << 30, sx2 = -1, dx1 = 1 << 30, dx2 = -1;
        for (int x = 0; x < img.DeviceWidth(); ++x) {
          if (!di(x, y, b.Colore)) continue;
          int& a = x < v.CentroX * k ? sx1 : dx1;
          int& z = x < v.CentroX * k ? sx2 : dx2;
          a = std::min(a, x), z = std::max(z, x);
        }
        EXPECT_NEAR(sx1 / k - (v.CentroX - P), 0, 0.15) << "left-edge piece starts at the edge";
        EXPECT_NEAR(sx2 / k - (v.CentroX - P), 6 + 0.9 * giu, 0.15) << "left-edge piece is the right half, set in 9";
        EXPECT_NEAR(dx1 / k - (v.CentroX + P), -13 - 0.2 * giu, 0.15) << "right-edge piece is the left half, set in 2";
        EXPECT_NEAR(dx2 / k - (v.CentroX + P), 0, 0.15) << "right-edge piece ends at the edge";
      }
    }
  }
}

TEST(DevelopedViewSelection, RegionsAreTheDrawnBoxes) {
  Motore m;
  Vista v;
  v.ScalaX = v.ScalaY = 0.99f;
  v.CentroX = 150 / 0.99f;
  v.CentroY = 100 / 0.99f;
  const float y = (v.CentroY - 10) * 0.99f; // inside the exhaust's band
  auto codici = [&](float x) {
    v.MouseX = x;
    v.MouseY = y;
    std::string r;
    for (const auto& g : Sviluppo::RegioniColpite(v, m.dati)) r += std::to_string(g.luce) + g.codice + " ";
    return r;
  };
  EXPECT_EQ(codici(150 + 19), "0C ");
  EXPECT_EQ(codici(150 + 20), "");
  m.prova.Luci[0].Traversino = -1;
  m.prova.Luci[0].LarghezzaTraversino = 3.5f;
  EXPECT_EQ(codici(150 + 1), "") << "the bridge selects nothing";
  EXPECT_EQ(codici(150 - 10), "0SX ");
  EXPECT_EQ(codici(150 + 10), "0DX ");

  // A boost overlapping the extended intake at the edge: both in one click.
  const float P = static_cast<float>(M_PI) * 54 / 2;
  DatiLuce& b = m.Luce(LuceBoost, 30, 20);
  m.Luce(LuceAspirazioneProlungata, 30, 20);
  const float bordo = (v.CentroX + P - 5) * 0.99f;
  EXPECT_EQ(codici(bordo), "5DX 7DX ");
  b.Traversino = -1;
  b.LarghezzaTraversino = 3.5f;
  EXPECT_EQ(codici(bordo), "5TDX 7DX ");
}

class DevelopedViewWindow : public ::testing::Test {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    // The view under test is shown directly, not from the road; an opener that an earlier
    // test's main window registered would open a second, modal view when the road
    // comes back to it.
    Entry::RimuoviPagina(Entry::Pagina::SviluppoLuci);
    DatiProva& p = Generale::Prove[1];
    p.Manovellismo.Alesaggio = 54;
    p.Manovellismo.Corsa = 54.5f;
    p.Manovellismo.LunghezzaBiella = 110;
    p.Manovellismo.RegimeStudio = 12000;
    Calcoli::CaricaDatiManovellismo(1);
    Calcoli::AggiornaCinematica(1);
    for (auto& l : p.Luci) l.AngoloMassimaApertura = 180;
    auto luce = [&p](int k, float w, float h, float apertura) {
      DatiLuce& l = p.Luci[static_cast<size_t>(k)];
      l.Presente = l.Visibile = -1;
      l.Larghezza = w;
      l.AltezzaSpazzata = h;
      l.AngoloApertura = apertura;
      l.Colore = k == 0 ? 0x0000FF : 0xFF0000;
    };
    luce(LuceScaricoPrincipale, 40, 28, 90);
    luce(LuceTravaso1, 15, 14, 62);
  }
  void TearDown() override { Entry::RimuoviPagina(Entry::Pagina::Alimentazione); }
  static void Mostra(AREE_FRMSVIL& f) {
    f.show();
    QApplication::processEvents();
  }
  // A boost port and an extended intake, as wide, overlapping at the frame's edges.
  static std::array<DatiLuce, 8>& BoostSuProlungata() {
    auto& luci = Generale::Prove[1].Luci;
    for (int k : {LuceBoost, LuceAspirazioneProlungata}) {
      luci[static_cast<size_t>(k)].Presente = -1;
      luci[static_cast<size_t>(k)].Larghezza = 30;
      luci[static_cast<size_t>(k)].AltezzaSpazzata = 20;
    }
    return luci;
  }
  // The shape dialog stands in as a recorder of the marks it opens with ("C,,,,,,,,").
  std::vector<std::string> aperture_;
  void RegistraAperture() {
    SviluppoLuci::ApriProgettoLuce = [this](QWidget*) {
      std::string s;
      for (const auto& l : Generale::Prove[1].Luci) s += l.Lato + ",";
      aperture_.push_back(s);
    };
  }
};

TEST_F(DevelopedViewWindow, ClickMarksFramesAndOpensTheShapeDialog) {
  RegistraAperture();
  const std::vector<std::string>& visti = aperture_;
  AREE_FRMSVIL f;
  f.resize(1200, 800);
  Mostra(f);
  const auto& s = f.PicSviluppo->Surface();
  const QPoint centro(s.DeviceWidth() / 2, s.DeviceHeight() / 2);
  const int mm = static_cast<int>(std::lround(s.PixelsPerUnitX()));
  QTest::mouseClick(f.PicSviluppo, Qt::LeftButton, {}, centro - QPoint(0, 5 * mm));
  ASSERT_EQ(visti.size(), 1u);
  EXPECT_EQ(visti[0], "C,,,,,,,,");
  QTest::mouseClick(f.PicSviluppo, Qt::LeftButton, {}, centro + QPoint(0, 5 * mm));
  EXPECT_EQ(visti.size(), 1u) << "below the BDC line there is no exhaust";
  EXPECT_EQ(Generale::Prove[1].Luci[0].Lato, "");

  // Without the dialog the hit region stays framed in black until the next click.
  SviluppoLuci::ApriProgettoLuce = nullptr;
  const QPoint sopra = centro - QPoint(0, 5 * mm);
  QTest::mouseClick(f.PicSviluppo, Qt::LeftButton, {}, sopra);
  const int bordoX = centro.x() + static_cast<int>(std::lround(20 * f.Vista.ScalaX * s.PixelsPerUnitX()));
  bool nero = false;
  for (int dx = -2; dx <= 2; ++dx) nero = nero || s.PixelAt(bordoX + dx, sopra.y()) == 0;
  EXPECT_TRUE(nero) << "the region's right edge is framed";
  QTest::mouseClick(f.PicSviluppo, Qt::LeftButton, {}, centro + QPoint(0, 5 * mm));
  nero = false;
  for (int dx = -2; dx <= 2; ++dx) nero = nero || s.PixelAt(bordoX + dx, sopra.y()) == 0;
  EXPECT_FALSE(nero) << "the next click repaints first";
}

// A window manager stacks a dialog over the window it belongs to: the shape dialog and the
// outline editor opened from the view belong to the view, at every size of it, so the
// port picked stays in sight behind them and the main window is not raised over it.
TEST_F(DevelopedViewWindow, TheShapeDialogAndTheOutlineEditorBelongToTheView) {
  QWidget principale; // stands in for the main window
  principale.resize(900, 600);
  principale.show();
  Entry::FinestraPrincipale = &principale;
  AREE_MENULUCI::Installa();
  AREE_LUCIQUALSIASI::Installa();
  TestSupport::ScriptedMessages messaggi;
  const auto proprietario = [](QWidget& finestra, QWidget& vista) {
    EXPECT_EQ(finestra.parentWidget(), &vista);
    ASSERT_TRUE(finestra.windowHandle());
    EXPECT_EQ(finestra.windowHandle()->transientParent(), vista.windowHandle());
  };
  struct Caso {
    const char* nome;
    std::function<void(AREE_FRMSVIL&)> mostra;
  } casi[] = {{"maximised", [](AREE_FRMSVIL& f) { f.showMaximized(); }},
              {"1200 x 800",
               [](AREE_FRMSVIL& f) {
                 f.resize(1200, 800);
                 f.show();
               }},
              {"its least size", [](AREE_FRMSVIL& f) {
                 f.resize(f.minimumSizeHint().expandedTo(QSize(1, 1)));
                 f.show();
               }}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    AREE_FRMSVIL f;
    c.mostra(f);
    QApplication::processEvents();
    bool dialogo = false, editor = false;
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      dialogo = true;
      proprietario(d, f);
      QTest::mouseClick(d.CmdForma[6], Qt::LeftButton); // the free outline
    });
    TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([&](AREE_LUCIQUALSIASI& e) {
      editor = true;
      proprietario(e, f);
      QTest::keyClick(&e, Qt::Key_Escape);
    });
    const auto& s = f.PicSviluppo->Surface();
    const int mm = static_cast<int>(std::lround(s.PixelsPerUnitX()));
    QTest::mouseClick(f.PicSviluppo, Qt::LeftButton, {},
                      QPoint(s.DeviceWidth() / 2, s.DeviceHeight() / 2) - QPoint(0, 5 * mm));
    EXPECT_TRUE(dialogo);
    EXPECT_TRUE(editor);
  }
  Entry::FinestraPrincipale = nullptr;
  SviluppoLuci::ApriProgettoLuce = nullptr;
  SviluppoLuci::ApriEditorLibero = nullptr;
}

// The ports are picked by keyboard too: Tab reaches the picture, which marks a port; the
// arrows move the mark from port to port and Enter opens the marked port's shape dialog.
TEST_F(DevelopedViewWindow, APortIsPickedByKeyboard) {
  RegistraAperture();
  const std::vector<std::string>& visti = aperture_;
  AREE_FRMSVIL f;
  f.resize(1200, 800);
  Mostra(f);
  QApplication::setActiveWindow(&f);
  const auto& s = f.PicSviluppo->Surface();
  const auto regioni = Sviluppo::Regioni(f.Vista, Sviluppo::DatiCorrenti());
  ASSERT_EQ(regioni.size(), 3u); // the exhaust, the transfer pair's two copies
  // Black pixels along the line 1 mm above region k, where the mark's top side runs.
  auto marcata = [&](size_t k) {
    const auto& r = regioni[k];
    const int y = static_cast<int>(std::lround(s.ToDeviceY(r.y1 * f.Vista.ScalaY - 1)));
    const int x1 = static_cast<int>(std::lround(s.ToDeviceX(r.x1 * f.Vista.ScalaX)));
    const int x2 = static_cast<int>(std::lround(s.ToDeviceX(r.x2 * f.Vista.ScalaX)));
    int neri = 0;
    for (int x = x1; x <= x2; ++x)
      for (int dy = -1; dy <= 1; ++dy) neri += s.PixelAt(x, y + dy) == 0;
    return neri;
  };
  // The picture, first in the reading order, has the focus as the window opens; Tab leaves
  // it and comes back round to it.
  EXPECT_EQ(QApplication::focusWidget(), f.PicSviluppo);
  QTest::keyClick(f.PicSviluppo, Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), f.PicSviluppo);
  const int vuota = marcata(0);
  ASSERT_TRUE(TestSupport::TabFino(f.PicSviluppo)) << "Tab reaches the picture";
  EXPECT_GT(marcata(0), vuota + 10) << "the first port is marked";
  QTest::keyClick(f.PicSviluppo, Qt::Key_Right);
  EXPECT_LT(marcata(0), vuota + 4) << "the mark has left the exhaust";
  EXPECT_GT(marcata(1), vuota + 10) << "and marks the next port";
  EXPECT_TRUE(visti.empty());
  QTest::keyClick(f.PicSviluppo, Qt::Key_Return);
  ASSERT_EQ(visti.size(), 1u);
  EXPECT_EQ(visti[0], ",,SX,,,,,,") << "the marked copy of the transfer pair alone";
  QTest::keyClick(f.PicSviluppo, Qt::Key_Left);
  QTest::keyClick(f.PicSviluppo, Qt::Key_Left); // round to the last
  QTest::keyClick(f.PicSviluppo, Qt::Key_Enter);
  ASSERT_EQ(visti.size(), 2u);
  EXPECT_EQ(visti[1], ",,DX,,,,,,");
  SviluppoLuci::ApriProgettoLuce = nullptr;
}

// One click on two overlapping ports opens the dialog once for each, each time with the
// port it shows marked alone; the marks are the record's again once the click is over.
TEST_F(DevelopedViewWindow, OneClickOnOverlappingPortsOpensTheDialogForEachApart) {
  auto& luci = BoostSuProlungata();
  luci[LuceAspirazione].Lato = "0"; // a mark a new test's record holds
  std::vector<std::string> visti;
  SviluppoLuci::ApriProgettoLuce = [&visti](QWidget*) {
    std::string s;
    for (const auto& l : Generale::Prove[1].Luci) s += l.Lato + ",";
    visti.push_back(s);
  };
  AREE_FRMSVIL f;
  Mostra(f);
  const auto& s = f.PicSviluppo->Surface();
  const auto& v = f.Vista;
  const double P = M_PI * Calcoli::Alesaggio / 2;
  const QPoint punto(static_cast<int>(std::lround(s.ToDeviceX((v.CentroX + P - 5) * v.ScalaX))),
                     static_cast<int>(std::lround(s.ToDeviceY((v.CentroY - 10) * v.ScalaY))));
  QTest::mouseClick(f.PicSviluppo, Qt::LeftButton, {}, punto);
  ASSERT_EQ(visti.size(), 2u);
  EXPECT_EQ(visti[0], ",,,,,DX,,,") << "the boost alone";
  EXPECT_EQ(visti[1], ",,,,,,,DX,") << "the extended intake alone";
  std::string dopo;
  for (const auto& l : luci) dopo += l.Lato + ",";
  EXPECT_EQ(dopo, ",,,,,,0,,") << "the marks as the record held them";
  SviluppoLuci::ApriProgettoLuce = nullptr;
}

// Each opening of that click is captioned with the port it edits: the bridged boost's half,
// then the extended intake alone.
TEST_F(DevelopedViewWindow, EachOpeningOverTwoPortsNamesThePortItWrites) {
  auto& luci = BoostSuProlungata();
  luci[LuceBoost].Traversino = -1;
  luci[LuceBoost].LarghezzaTraversino = 3.5f;
  QWidget principale;
  principale.resize(900, 600);
  principale.show();
  Entry::FinestraPrincipale = &principale;
  AREE_MENULUCI::Installa();
  std::vector<std::string> titoli;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    titoli.push_back(Platform::ToLatin1(d.windowTitle()));
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& e) {
      titoli.push_back(Platform::ToLatin1(e.windowTitle()));
      QTest::keyClick(&e, Qt::Key_Escape);
    });
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  AREE_FRMSVIL f;
  Mostra(f);
  const auto& s = f.PicSviluppo->Surface();
  const auto& v = f.Vista;
  const double P = M_PI * Calcoli::Alesaggio / 2;
  QTest::mouseClick(f.PicSviluppo, Qt::LeftButton, {},
                    QPoint(static_cast<int>(std::lround(s.ToDeviceX((v.CentroX + P - 5) * v.ScalaX))),
                           static_cast<int>(std::lround(s.ToDeviceY((v.CentroY - 10) * v.ScalaY)))));
  ASSERT_EQ(titoli.size(), 2u) << "one opening for each port under the pointer";
  EXPECT_EQ(titoli[0], *ProgettoLuce::TitoloLuce(LuceBoost, "TDX"));
  EXPECT_EQ(titoli[1], *ProgettoLuce::TitoloLuce(LuceAspirazioneProlungata, "DX"));
  Entry::FinestraPrincipale = nullptr;
  SviluppoLuci::ApriProgettoLuce = nullptr;
}

TEST_F(DevelopedViewWindow, ForwardBackAndSave) {
  int salvataggi = 0;
  Entry::Servizi.SalvaCome = [&salvataggi] { ++salvataggi; };
  {
    AREE_FRMSVIL f;
    Mostra(f);
    EXPECT_TRUE(f.ChkConfSimmetria->isChecked());
    EXPECT_EQ(f.Vista.LuciSimmetriche, -1);
    EXPECT_FALSE(f.CmdValvolaRotante->isVisible());
    f.CmdSalva_Click();
    EXPECT_EQ(salvataggi, 1);
    EXPECT_TRUE(f.isVisible()) << "Save leaves the window open";
    EXPECT_EQ(Generale::Prove[1].LuciInserite, -1);
    EXPECT_EQ(Generale::PaginaReport, 1);
    // The whole recomputation ran: the heights follow the crank and the timing (not the
    // height the record was given), and the area computation filled the effective one.
    const DatiLuce& scarico = Generale::Prove[1].Luci[0];
    EXPECT_NEAR(scarico.AltezzaSpazzata, 54.5f - Grafici::CorsaPistone(54.5f, 110, 90), 1e-4);
    EXPECT_EQ(scarico.AltezzaEffettiva, scarico.AltezzaSpazzata) << "the area computation ran (it fills the height)";
    f.CmdTools_Click(1);
    EXPECT_EQ(f.Prossima(), Entry::Pagina::Lamelle);
    EXPECT_FALSE(f.isVisible());
  }
  Generale::PaginaReport = 3;
  AREE_FRMSVIL g;
  Mostra(g);
  g.CmdTools_Click(0);
  EXPECT_EQ(g.Prossima(), Entry::Pagina::DistanzeLuci);
  EXPECT_EQ(Generale::PaginaReport, 1);
}

// Maximized on an 800-pixel screen, the strip of commands once lay over Next: a click on
// the arrows reached Data. Each command is the widget under its own centre, at that width
// and at the window's least size.
TEST_F(DevelopedViewWindow, TheCommandStripLeavesTheArrowsClear) {
  for (int larghezza : {800, Platform::Pixels(13320)}) {
    SCOPED_TRACE(larghezza);
    AREE_FRMSVIL f;
    f.setWindowState(Qt::WindowMaximized);
    f.setGeometry(0, 0, larghezza, 600);
    Mostra(f);
    ASSERT_LE(f.width(), larghezza);
    for (QWidget* b : {static_cast<QWidget*>(f.CmdTools[0]), static_cast<QWidget*>(f.CmdTools[1]),
                       static_cast<QWidget*>(f.ChkConfSimmetria), static_cast<QWidget*>(f.CmdTools[2]),
                       static_cast<QWidget*>(f.CmdTools[3]), static_cast<QWidget*>(f.CmdTools[4]),
                       static_cast<QWidget*>(f.CmdTools[5])}) {
      const QPoint centro = b->mapTo(&f, b->rect().center());
      EXPECT_EQ(f.childAt(centro), b) << b->objectName().toStdString();
      EXPECT_GT(b->width(), 20) << b->objectName().toStdString();
    }
  }
}

TEST_F(DevelopedViewWindow, GraphsToolClosesTheViewBeforeTheGraphWindowOpens) {
  bool chiusa = false;
  SviluppoLuci::ApriGrafici = [&chiusa] { chiusa = AREE_FRMSVIL::Aperta() == nullptr; };
  QTimer guarda; // for the view the command opens modally
  guarda.setInterval(10);
  QObject::connect(&guarda, &QTimer::timeout, [&guarda] {
    auto* f = AREE_FRMSVIL::Aperta();
    if (!f || !f->isVisible()) return;
    guarda.stop();
    EXPECT_TRUE(static_cast<bool>(SviluppoLuci::RidisegnaSviluppo)) << "the open view repaints on request";
    f->CmdTools[2]->click();
  });
  guarda.start();
  EXPECT_EQ(AREE_FRMSVIL::Apri(), Entry::Pagina::Nessuna);
  SviluppoLuci::ApriGrafici = nullptr;
  EXPECT_TRUE(chiusa);
  EXPECT_EQ(Generale::Prove[1].LuciInserite, -1) << "the ports were recomputed first";
  EXPECT_FALSE(static_cast<bool>(SviluppoLuci::RidisegnaSviluppo));
}

TEST_F(DevelopedViewWindow, SymmetryIsTickedAgainWhenTheViewIsActivated) {
  AREE_FRMSVIL f;
  Mostra(f);
  QTest::mouseClick(f.ChkConfSimmetria, Qt::LeftButton);
  EXPECT_EQ(f.Vista.LuciSimmetriche, 0);
  f.Attiva();
  EXPECT_TRUE(f.ChkConfSimmetria->isChecked());
  EXPECT_EQ(f.Vista.LuciSimmetriche, -1);
}

TEST_F(DevelopedViewWindow, RotaryValveGuardAndIntakeRoad) {
  DatiProva& p = Generale::Prove[1];
  p.Luci[LuceAspirazione].ValvolaRotante = -1;
  p.Lamelle.AspirazioneLamellare = -1;
  p.Lamelle.PresenzaStop = -1;
  p.Lamelle.Inserito = -1;
  int pagine = 0;
  QWidget* proprietario = nullptr;
  SviluppoLuci::ApriValvolaRotante = [&](QWidget* owner) {
    ++pagine;
    proprietario = owner;
  };
  int aspirazione = 0;
  Entry::RegistraPagina(Entry::Pagina::Alimentazione, [&aspirazione] {
    ++aspirazione;
    return Entry::Pagina::SviluppoLuci; // its Previous: back to the view beneath
  });
  int salvataggi = 0;
  Entry::Servizi.SalvaCome = [&salvataggi] { ++salvataggi; };

  AREE_FRMSVIL f;
  Mostra(f);
  EXPECT_TRUE(f.CmdValvolaRotante->isVisible());
  TestSupport::ScriptedMessages msg;
  const int beep = Platform::BeepCount();
  f.CmdTools_Click(1);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[FRMCONFLUCI] 7: [MsgBox] 91");
  EXPECT_EQ(Platform::BeepCount(), beep + 1);
  EXPECT_EQ(aspirazione, 0);
  f.CmdSalva_Click();
  EXPECT_EQ(salvataggi, 1) << "Save does not pass the guard";

  p.Luci[0].Lato = "C";
  QTest::mouseClick(f.CmdValvolaRotante, Qt::LeftButton);
  EXPECT_EQ(pagine, 1);
  EXPECT_EQ(proprietario, &f) << "the page belongs to the view it is opened from";
  EXPECT_EQ(p.Luci[0].Lato, "");
  QTest::mouseClick(f.ChkConfSimmetria, Qt::LeftButton);
  f.CmdTools_Click(1);
  EXPECT_EQ(aspirazione, 1);
  EXPECT_TRUE(f.isVisible()) << "the view stays open beneath the intake page";
  EXPECT_EQ(p.Lamelle.AspirazioneLamellare, 0);
  EXPECT_EQ(p.Lamelle.PresenzaStop, 0);
  EXPECT_EQ(p.Lamelle.Inserito, 0);
  EXPECT_EQ(Calcoli::AspirazioneLamellare[1], "N");
  EXPECT_TRUE(f.ChkConfSimmetria->isChecked()) << "activated again";

  // A real resize locks the tools again.
  f.resize(f.width() + 40, f.height() + 40);
  QApplication::processEvents();
  EXPECT_EQ(f.ValvolaRotanteInserita, 0);
  msg.Clear();
  f.CmdTools_Click(0);
  EXPECT_EQ(msg.Shown().size(), 1u);
  EXPECT_TRUE(f.isVisible());
}

// Before the rotary valve's page was opened, a tool clicked is held back by a message that
// says to open that page, not that a value is out of range: no value has been typed yet.
TEST_F(DevelopedViewWindow, TheRotaryValveGuardSaysToOpenItsPage) {
  Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = -1;
  SviluppoLuci::ApriValvolaRotante = [](QWidget*) {};
  Entry::RegistraPagina(Entry::Pagina::Alimentazione, [] { return Entry::Pagina::Nessuna; });
  AREE_FRMSVIL f;
  Mostra(f);
  ASSERT_TRUE(f.CmdValvolaRotante->isVisible());
  TestSupport::ScriptedMessages msg;
  QWidget* avanti = f.CmdTools[1];
  QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, avanti->mapTo(&f, avanti->rect().center()));
  ASSERT_EQ(msg.Shown().size(), 1u);
  const std::string& detto = msg.Shown()[0].prompt;
  EXPECT_EQ(detto.find(LOADTXT2::Testo(LOADTXT2::MsgBox, 1)), std::string::npos) << detto;
  EXPECT_NE(detto.find(Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 7))), std::string::npos) << detto;
  EXPECT_NE(detto.find(LOADTXT2::Testo(LOADTXT2::MsgBox, 91)), std::string::npos) << "open its page: " << detto;
  EXPECT_EQ(f.CmdValvolaRotante->text().toStdString(), LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 7))
      << "the button the message names";
  EXPECT_TRUE(f.isVisible());
}

TEST_F(DevelopedViewWindow, WithoutTheRotaryValvePageTheGuardIsOff) {
  Generale::Prove[1].Luci[LuceAspirazione].ValvolaRotante = -1;
  Entry::RegistraPagina(Entry::Pagina::Alimentazione, [] { return Entry::Pagina::Nessuna; });
  AREE_FRMSVIL f;
  Mostra(f);
  EXPECT_FALSE(f.CmdValvolaRotante->isVisible());
  TestSupport::ScriptedMessages msg;
  f.CmdTools_Click(0);
  EXPECT_TRUE(msg.Shown().empty());
  EXPECT_EQ(f.Prossima(), Entry::Pagina::DistanzeLuci);
}

TEST_F(DevelopedViewWindow, RestoredWindowGrowsToItsLeastSize) {
  AREE_FRMSVIL f;
  f.resize(13200 / 15, 9780 / 15);
  Mostra(f);
  EXPECT_EQ(f.width(), 13320 / 15);
  EXPECT_EQ(f.height(), 10290 / 15);
  EXPECT_NEAR(f.Panel->height() * 15, 7681, 15);
  EXPECT_NEAR(f.Panel->width() * 15, 13260, 15);
  // Tools whose windows are not installed stay disabled.
  EXPECT_FALSE(f.CmdTools[3]->isEnabled());
  EXPECT_FALSE(f.CmdTools[4]->isEnabled());
}

} // namespace

namespace {

// A reference engine in the main window, its developed view opened from the Input menu,
// the port windows installed as at start-up.
class DevelopedViewRoads : public StradeSviluppo {
protected:
  // The exhaust's outline made the editor's elliptical guide, stored by `memorizza`.
  void ContornoEllittico(AREE_FRMSVIL& v, const std::function<void(AREE_LUCIQUALSIASI&)>& memorizza) {
    bool editor = false;
    TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) { ShellTest::Clicca(d.CmdForma[6]); });
    TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([&](AREE_LUCIQUALSIASI& e) {
      editor = true;
      ShellTest::Clicca(e.CmdTools[6]); // the elliptical guide
      memorizza(e);
    });
    CliccaLuce(v, LuceScaricoPrincipale);
    EXPECT_TRUE(editor);
    EXPECT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Forma, FormaLibera);
  }
};

// The exhaust's effective height changed in the shape dialog (OK): while the view is still
// open every figure is already that of the height stored, and stays so once the view is
// left by its close box, as the file's reopened.
TEST_F(DevelopedViewRoads, AShapeStoredLeavesTheFiguresOfTheFile) {
  const FigureLuciTest::Figure prima = FigureLuciTest::Leggi(1);
  FigureLuciTest::Figure aperta;
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) {
      ASSERT_TRUE(d.TxtDati[1]->isVisible()) << "the effective height's box";
      EntryTest::Scrivi(d.TxtDati[1], "18");
      ShellTest::Clicca(d.CmdOK);
    });
    CliccaLuce(v, LuceScaricoPrincipale);
    aperta = FigureLuciTest::Leggi(1);
  });
  ASSERT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].AltezzaEffettiva, 18.0f);
  EXPECT_NE(prima.aree, aperta.aree) << "a lower window opens less area";
  EXPECT_TRUE(FigureLuciTest::Uguali(aperta, FigureLuciTest::Leggi(1))) << "the figures while the view was open";
  Confronta("strada.zrv");
}

// rotante125's main exhaust (a rectangle) given no template and an effective height of
// 30 mm, beyond its swept height and within the stroke the dialog takes: stored with no
// message, its figures those of the file reopened; the run's check takes
// the engine, whose power is that of the port whose height is its swept height (the piston
// uncovers no more of it; the area law is the same).
TEST_F(DevelopedViewRoads, AHeightBeyondTheSweptHeightIsStoredShownAndRun) {
  Apri(2);
  DatiLuce& scarico = Generale::Prove[1].Luci[LuceScaricoPrincipale];
  ASSERT_EQ(scarico.Forma, 0) << "a plain rectangle";
  const float spazzata = scarico.AltezzaSpazzata;
  ASSERT_LT(spazzata, 30.0f);
  ASSERT_GE(Calcoli::Corsa, 30.0f);
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) {
      for (auto* p : d.PicAnteprima) EXPECT_FALSE(p->isVisible()) << "no template shown";
      EntryTest::Scrivi(d.TxtDati[1], "30");
      ShellTest::Clicca(d.CmdOK);
    });
    msg_.Clear();
    CliccaLuce(v, LuceScaricoPrincipale);
    EXPECT_TRUE(msg_.Shown().empty()) << msg_.Shown().front().prompt;
  });
  ASSERT_EQ(scarico.AltezzaEffettiva, 30.0f);
  EXPECT_TRUE(Generale::ValoriRifiutati(Generale::Prove[1]).empty())
      << Generale::ElencoValoriRifiutati(Generale::ValoriRifiutati(Generale::Prove[1]));
  EXPECT_TRUE(Prest::RifiutiSimulazione(1, Generale::ValoriRifiutati(Generale::Prove[1])).empty());
  if (const char* dir = std::getenv("ZARVEL_SALVA_IN")) {
    std::string cartella = dir, nome = "rotante125-h30.zrv";
    int16_t uno = 1;
    EXPECT_TRUE(LoadSaveFile::SalvaProva(cartella, nome, uno));
  }

  // Three speeds, with the height typed and with the swept height.
  TestSupport::UseProgramFolder(); // the run reads the boundary table there
  auto potenza = [this](float H) {
    DatiProva& p = Generale::Prove[1];
    p.Luci[LuceScaricoPrincipale].AltezzaEffettiva = H;
    p.Simulazione.RegimeIniziale = 9000;
    p.Simulazione.RegimeFinale = 11000;
    p.Simulazione.PassoRegime = 1000;
    Calcoli::RicalcolaLuci(1);
    msg_.Clear();
    const Banco::CurvaRegressione c = Banco::SimulaCurva();
    EXPECT_EQ(c.valido, -1) << (msg_.Shown().empty() ? std::string() : msg_.Shown().front().prompt);
    return c;
  };
  const Banco::CurvaRegressione h30 = potenza(30), hs = potenza(spazzata);
  ASSERT_EQ(h30.punti.size(), 3u);
  ASSERT_EQ(hs.punti.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(h30.punti[i][0]);
    std::printf("rpm %.0f: power %.4f kW with H 30 mm, %.4f kW with H %.3f mm (swept)\n", h30.punti[i][0],
                h30.punti[i][1], hs.punti[i][1], spazzata);
    EXPECT_NEAR(h30.punti[i][1], hs.punti[i][1], 0.001 * std::fabs(hs.punti[i][1]));
  }
  potenza(30);
  Confronta("strada.zrv");
}

// A free outline stored with the editor's OK, the view left by its close box; or stored by
// the editor's store-and-save tool into a file: every figure is that of the outline stored,
// as the file's reopened, and a save after reopening changes no byte.
TEST_F(DevelopedViewRoads, AnOutlineStoredLeavesTheFiguresOfTheFile) {
  VistaSviluppata(
      [this](AREE_FRMSVIL& v) { ContornoEllittico(v, [](AREE_LUCIQUALSIASI& e) { ShellTest::Clicca(e.CmdOK); }); });
  Confronta("strada.zrv");

  Apri(0);
  VistaSviluppata([this](AREE_FRMSVIL& v) {
    ContornoEllittico(v, [](AREE_LUCIQUALSIASI& e) {
      ASSERT_TRUE(e.CmdTools[8]->isEnabled());
      TestSupport::QuandoAperta<CommonDialog::DialogoFile>(
          [](CommonDialog::DialogoFile& d) { ShellTest::RispondiFile(&d, QStringLiteral("strada")); });
      ShellTest::Clicca(e.CmdTools[8]);
      e.close();
    });
  });
  ASSERT_TRUE(QFile::exists(File("strada.zrv"))) << "saved from the editor";
  Confronta("strada.zrv");
}

// rotante125: the valve's width stored on the rotary-valve page, its guide stored by the
// editor's OK, the view left by its close box: the figures are the file's reopened.
TEST_F(DevelopedViewRoads, ARotaryValveStoredLeavesTheFiguresOfTheFile) {
  Apri(2);
  VistaSviluppata([](AREE_FRMSVIL& v) {
    TestSupport::QuandoAperta<AREE_VALVOLA_ROTANTE>([](AREE_VALVOLA_ROTANTE& r) {
      EntryTest::Scrivi(r.TxtDati[0], "38");
      TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([](AREE_LUCIQUALSIASI& e) { ShellTest::Clicca(e.CmdOK); });
      ShellTest::Clicca(r.CmdOK);
    });
    ShellTest::Clicca(v.CmdValvolaRotante);
  });
  ASSERT_EQ(Generale::Prove[1].Luci[LuceAspirazione].Larghezza, 38.0f);
  Confronta("strada.zrv");
}

// Where two ports overlap on the view, a click opens the shape dialog for each in turn:
// each opening shows, names and writes its own port, so OKs on what was not touched leave
// every record byte for byte, its figures and its saved state; a width typed in one
// opening goes to its port alone. On porta125: a bridged boost made rounded with a
// 40 mm window, which reaches over the intake; an auxiliary exhaust over the first
// transfer's left copy, in inches.
struct Sovrapposte {
  const char* nome;
  int unita;        // 0 millimetres, 1 inches
  int prima, dopo;  // the ports under the pointer, in the order the dialog opens on them
  float larghezza;  // the first port's width as stored, mm
  const char* nuova; // a width typed into the first opening, in the unit shown
  float nuovaMm;
};

void PrintTo(const Sovrapposte& c, std::ostream* o) { *o << c.nome; }

class DevelopedViewOverlap : public DevelopedViewRoads, public ::testing::WithParamInterface<Sovrapposte> {
protected:
  void TearDown() override {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = 0;
    Generale::CostruisciTabellaUnita();
    DevelopedViewRoads::TearDown();
  }
  // A point inside a region of each of the two ports.
  static std::optional<QPoint> Dentro(AREE_FRMSVIL& v, int a, int b) {
    const auto& s = v.PicSviluppo->Surface();
    for (const auto& r : Sviluppo::Regioni(v.Vista, Sviluppo::DatiCorrenti()))
      for (const auto& q : Sviluppo::Regioni(v.Vista, Sviluppo::DatiCorrenti())) {
        if (r.luce != a || q.luce != b) continue;
        const float x1 = std::max(r.x1, q.x1), x2 = std::min(r.x2, q.x2);
        const float y1 = std::max(r.y1, q.y1), y2 = std::min(r.y2, q.y2);
        if (x2 - x1 < 2 || y2 - y1 < 2) continue;
        return QPoint(static_cast<int>(std::lround(s.ToDeviceX((x1 + x2) / 2 * v.Vista.ScalaX))),
                      static_cast<int>(std::lround(s.ToDeviceY((y1 + y2) / 2 * v.Vista.ScalaY))));
      }
    return std::nullopt;
  }
};

TEST_P(DevelopedViewOverlap, AClickOverTwoPortsEditsEachApart) {
  const Sovrapposte c = GetParam();
  Apri(0, [&c](DatiProva& p) {
    DatiLuce& l = p.Luci[static_cast<size_t>(c.prima)];
    l.Presente = l.Visibile = -1;
    l.Larghezza = c.larghezza;
    l.AngoloMassimaApertura = 180;
    if (c.prima == LuceBoost) {
      l.AngoloApertura = 62;
      l.Traversino = -1;
      l.LarghezzaTraversino = 4;
    } else {
      l.AngoloApertura = 84;
    }
  });
  Generale::SceltaUnita[Generale::UnitaLunghezza] = int16_t(c.unita);
  Generale::CostruisciTabellaUnita();
  auto& luci = Generale::Prove[1].Luci;
  std::vector<std::string> titoli, larghezze;
  // Each opening: its caption and the width it shows, then `f`.
  auto apertura = [&](AREE_MENULUCI& d, const std::function<void(AREE_MENULUCI&)>& f) {
    titoli.push_back(Platform::ToLatin1(d.windowTitle()));
    larghezze.push_back(Platform::ToLatin1(d.TxtDati[0]->text()));
    f(d);
    if (d.isVisible()) {
      ADD_FAILURE() << "OK left the dialog open: " << Messaggi();
      d.close();
    }
  };
  auto ok = [](AREE_MENULUCI& d) { ShellTest::Clicca(d.CmdOK); };
  // The click over both, with `prima` on the first opening and an untouched OK on the second.
  auto clic = [&](AREE_FRMSVIL& v, const std::function<void(AREE_MENULUCI&)>& prima) {
    const auto punto = Dentro(v, c.prima, c.dopo);
    ASSERT_TRUE(punto) << "the ports overlap on the view";
    titoli.clear();
    larghezze.clear();
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& e) { apertura(e, ok); });
      apertura(d, prima);
    });
    ShellTest::Clicca(v.PicSviluppo, *punto);
    ASSERT_EQ(titoli.size(), 2u) << "an opening for each port under the pointer";
  };
  const std::string& formato = Generale::FormatoUnita[Generale::UnitaLunghezza];
  const float fattore = Generale::FattoreUnita[Generale::UnitaLunghezza];
  auto mostrata = [&](int k) { return Generale::FormattaNumero(double(luci[size_t(k)].Larghezza * fattore), formato); };
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    if (c.prima == LuceBoost) {
      // Its outline rounded, its window 40 mm: it reaches below the crown at BDC.
      TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) {
        ShellTest::Clicca(d.CmdForma[4]);
        EntryTest::Scrivi(d.TxtDati[1], "40");
        ShellTest::Clicca(d.CmdOK);
      });
      CliccaLuce(v, LuceBoost);
      ASSERT_EQ(Messaggi(), "");
      ASSERT_EQ(luci[LuceBoost].Forma, FormaRaccordata);
      ASSERT_EQ(luci[LuceBoost].AltezzaEffettiva, 40.0f);
    }
    const DatiProva prima = Generale::Prove[1];
    const FigureLuciTest::Figure figure = FigureLuciTest::Leggi(1);
    const float area = luci[size_t(c.prima)].AreaAlPMI, areaDopo = luci[size_t(c.dopo)].AreaAlPMI;
    Generale::ProvaSalvata[1] = -1;

    ASSERT_NO_FATAL_FAILURE(clic(v, ok));
    EXPECT_EQ(titoli[0].substr(0, titoli[0].find(" + ")), titoli[0]) << "one port named";
    EXPECT_EQ(titoli[1].substr(0, titoli[1].find(" + ")), titoli[1]) << "one port named";
    EXPECT_EQ(larghezze[0], mostrata(c.prima)) << titoli[0];
    EXPECT_EQ(larghezze[1], mostrata(c.dopo)) << titoli[1];
    EXPECT_EQ(Messaggi(), "");
    EXPECT_EQ(luci[size_t(c.prima)].Larghezza, prima.Luci[size_t(c.prima)].Larghezza);
    EXPECT_EQ(luci[size_t(c.prima)].AltezzaEffettiva, prima.Luci[size_t(c.prima)].AltezzaEffettiva);
    EXPECT_EQ(luci[size_t(c.prima)].AreaAlPMI, area) << "mm2 at BDC";
    EXPECT_EQ(luci[size_t(c.dopo)].AreaAlPMI, areaDopo) << "mm2 at BDC";
    EXPECT_EQ(FigureLuciTest::ByteDiversi(LoadSaveFile::ImprontaProva(Generale::Prove[1]), figure.record), 0)
        << "bytes of the record the OKs changed:" << ShellTest::GruppiDiversi(prima, Generale::Prove[1]);
    EXPECT_TRUE(FigureLuciTest::Uguali(FigureLuciTest::Leggi(1), figure));
    EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "nothing changed, nothing to save";

    // A width typed in the first opening is its port's alone.
    ASSERT_NO_FATAL_FAILURE(clic(v, [&](AREE_MENULUCI& d) {
      EntryTest::Scrivi(d.TxtDati[0], c.nuova);
      ShellTest::Clicca(d.CmdOK);
    }));
    EXPECT_EQ(Messaggi(), "");
    EXPECT_NEAR(luci[size_t(c.prima)].Larghezza, c.nuovaMm, 1e-3);
    const DatiLuce& altra = luci[size_t(c.dopo)];
    EXPECT_EQ(altra.Larghezza, prima.Luci[size_t(c.dopo)].Larghezza) << "the other port as it was";
    EXPECT_EQ(altra.AltezzaEffettiva, prima.Luci[size_t(c.dopo)].AltezzaEffettiva);
    EXPECT_EQ(altra.Forma, prima.Luci[size_t(c.dopo)].Forma);
    EXPECT_EQ(larghezze[1], mostrata(c.dopo)) << "the second opening shows its own port";
  });
  Confronta("strada.zrv");
}

INSTANTIATE_TEST_SUITE_P(Porta125, DevelopedViewOverlap,
                         ::testing::Values(Sovrapposte{"BoostOverIntake", 0, LuceBoost, LuceAspirazione, 30, "32", 32},
                                           Sovrapposte{"AuxiliaryExhaustOverTransferInches", 1, LuceScaricoAusiliario,
                                                       LuceTravaso1, 20, "0.866", 0.866f * 25.4f}),
                         [](const ::testing::TestParamInfo<Sovrapposte>& i) { return std::string(i.param.nome); });

} // namespace
