// Timing diagram geometry and drawing, and the timing page's rules without its window.
#include <QApplication>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "../entry/EntryTestSupport.h"
#include "IntervalliTest.h"
#include "TestSupport.h"
#include "platform/SurfaceRecording.h"
#include "timing/DiagrammaDistribuzione.h"
#include "timing/FRMDISTR.h"

using Platform::ImageSurface;
using Platform::RecordingSurface;

namespace {

constexpr int32_t Grigio = 0x808080, Nero = 0, Rosso = 0x0000FF, Ciano = 0xFFFF00;

class TimingDiagram : public ::testing::Test {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    DatiProva& p = Prova();
    p.Luci[LuceScaricoPrincipale].AngoloApertura = 90;
    p.Luci[LuceTravaso1].AngoloApertura = 60;
  }
  static DatiProva& Prova() { return Generale::Prove[1]; }
  // The page's drawing request on a picture of w x h pixels.
  static void Disegna(ImageSurface& s, int16_t etichette = -1, int16_t riempi = -1) {
    s.BackColor = Grigio;
    const float r = static_cast<float>(std::min(s.ScaleWidth(), s.ScaleHeight()) * 5 / 375);
    Disegno::DisegnaDiagrammaDistribuzione(s, 0, 0, r, r / 10, 30, 30, etichette, riempi, -1);
  }
  // Colour at distance d from the centre of a 375 x 375 picture, at diagram angle a.
  static int32_t A(const ImageSurface& s, double d, double gradi) {
    const double a = gradi * M_PI / 180;
    return s.PixelAt(static_cast<int>(std::lround(187.5 + d * std::cos(a) - 0.5)),
                     static_cast<int>(std::lround(187.5 - d * std::sin(a) - 0.5)));
  }
};

TEST_F(TimingDiagram, ConvertsTimingAnglesToDiagramAngles) {
  EXPECT_EQ(Calcoli::ConvertiAngoloDiagramma(90, "PPMI"), 360);
  EXPECT_EQ(Calcoli::ConvertiAngoloDiagramma(91, "PPMI"), 1);
  EXPECT_EQ(Calcoli::ConvertiAngoloDiagramma(100, "dpms"), 350);
  EXPECT_EQ(Calcoli::ConvertiAngoloDiagramma(5, "X"), 0);
  EXPECT_EQ(Calcoli::ConvertiAngoloDiagramma(30, "PPMS"), 120);
  EXPECT_EQ(Calcoli::ConvertiAngoloDiagramma(30, "DPMI"), 240);
}

TEST_F(TimingDiagram, RingsTakeTheirBands) {
  Prova().Luci[LuceAspirazione].Presente = -1;
  Prova().Luci[LuceAspirazione].AngoloApertura = 70;
  ImageSurface s(375, 375);
  Disegna(s);
  EXPECT_EQ(A(s, 150.5 - 15, 0), Nero) << "black disc inside the base circle";
  EXPECT_EQ(A(s, 160, 45), Grigio);
  EXPECT_EQ(A(s, 142, 90), Ciano);     // intake 135..150 at the top
  EXPECT_EQ(A(s, 127, 270), Rosso);    // exhaust 120..135 at the bottom
  EXPECT_EQ(A(s, 112, 270), 0xC00000); // pair 1 105..120
  EXPECT_EQ(A(s, 97, 270), Nero);

  // With an auxiliary exhaust, pair 1 moves one band in.
  Prova().Luci[LuceScaricoAusiliario].Presente = -1;
  Prova().Luci[LuceScaricoAusiliario].AngoloApertura = 60;
  Disegna(s);
  EXPECT_EQ(A(s, 112, 270), 0x8080FF);
  EXPECT_EQ(A(s, 97, 270), 0xC00000);

  // All seven BDC-side rings: the extended intake is innermost, 30..45.
  for (int l : {LuceTravaso2, LuceTravaso3, LuceBoost, LuceAspirazioneProlungata}) {
    Prova().Luci[static_cast<size_t>(l)].Presente = -1;
    Prova().Luci[static_cast<size_t>(l)].AngoloApertura = 50;
  }
  Disegna(s);
  EXPECT_EQ(A(s, 37, 270), 0xFFFFC0);
  EXPECT_EQ(A(s, 52, 270), 0xFFC0C0);
}

TEST_F(TimingDiagram, SectorsFillInsideThemselvesHoweverWideTheyOpen) {
  ImageSurface s(375, 375);
  for (float t : {100.0f, 140.0f}) {
    Prova().Luci[LuceScaricoPrincipale].AngoloApertura = t;
    Disegna(s);
    EXPECT_EQ(A(s, 127, 270), Rosso) << t;
    EXPECT_EQ(A(s, 127, 90), Nero) << t;
    EXPECT_EQ(s.PixelAt(5, 5), Grigio) << t << ": the fill stays inside its sector";
  }
}

TEST_F(TimingDiagram, RotaryValveRing) {
  DatiLuce& v = Prova().Luci[LuceAspirazione];
  v.ValvolaRotante = -1;
  v.AperturaValvolaRotante() = 80;
  v.DurataValvolaRotante() = 160;
  ImageSurface s(375, 375);
  Disegna(s);
  EXPECT_EQ(A(s, 142, 90), Ciano);
  EXPECT_NE(A(s, 142, 270), Ciano);

  v.AperturaValvolaRotante() = 30;
  v.DurataValvolaRotante() = 300;
  Disegna(s);
  EXPECT_EQ(A(s, 142, 270), Ciano);
  EXPECT_NE(A(s, 142, 150), Ciano);
  EXPECT_EQ(s.PixelAt(5, 5), Grigio);

  // A duration equal to the opening: the vertical is the sector's edge, still filled.
  v.AperturaValvolaRotante() = 90;
  v.DurataValvolaRotante() = 90;
  Disegna(s);
  EXPECT_EQ(A(s, 142, 135), Ciano);
  EXPECT_EQ(s.PixelAt(5, 5), Grigio);
}

TEST_F(TimingDiagram, PrinterCaseAndLabels) {
  RecordingSurface s(375, 375);
  Disegna(s, -1, 0);
  EXPECT_TRUE(s.CallsOf("FloodFill").empty());
  EXPECT_EQ(A(s, 5, 0), Grigio) << "no black disc";
  const auto stampe = s.CallsOf("Print");
  ASSERT_EQ(stampe.size(), 4u) << "two labels for each of two rings";
  EXPECT_EQ(stampe[0].text, "[Common] 32");
  EXPECT_EQ(stampe[0].colour, Rosso);
  EXPECT_TRUE(stampe[0].bold);
  s.ClearCalls();
  Disegna(s, 0, -1);
  EXPECT_TRUE(s.CallsOf("Print").empty());
}

// Every label is whole inside the picture, clear of the circle and of the other labels,
// on the side of the end it names, for the reference engines' timings at the page's
// least picture and at a wide one.
TEST_F(TimingDiagram, LabelsAreWholeAndApart) {
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua(); // the shipped "Opening" and "Closing"
  // The picture of the timing page at its least size.
  int pw = 0, ph = 0;
  {
    FRMDISTR pagina;
    pagina.AttivaDati(1);
    pagina.resize(pagina.minimumSize());
    pagina.show();
    QApplication::processEvents();
    pw = pagina.PicDiagramma->width();
    ph = pagina.PicDiagramma->height();
  }
  ASSERT_GT(pw, 100);
  struct Caso {
    int w, h;
    float scarico, travaso, aspirazione, ausiliario;
    bool valvola;
  };
  // Timings of the reference engines and one with every BDC-side ring.
  const Caso casi[] = {{pw, ph, 95, 63, 70, 0, false},
                       {900, 600, 95, 63, 70, 0, false},
                       {pw, ph, 96, 64, 0, 86, false},
                       {pw, ph, 95, 62, 0, 0, true},
                       {pw, ph, 100, 66, 75, 90, false}};
  for (const Caso& c : casi) {
    DatiProva& p = Prova();
    p = DatiProva{};
    p.Luci[LuceScaricoPrincipale].AngoloApertura = c.scarico;
    p.Luci[LuceTravaso1].AngoloApertura = c.travaso;
    if (c.aspirazione > 0) {
      p.Luci[LuceAspirazione].Presente = -1;
      p.Luci[LuceAspirazione].AngoloApertura = c.aspirazione;
    }
    if (c.ausiliario > 0) {
      p.Luci[LuceScaricoAusiliario].Presente = -1;
      p.Luci[LuceScaricoAusiliario].AngoloApertura = c.ausiliario;
    }
    if (c.valvola) {
      p.Luci[LuceAspirazione].ValvolaRotante = -1;
      p.Luci[LuceAspirazione].AperturaValvolaRotante() = 140;
      p.Luci[LuceAspirazione].DurataValvolaRotante() = 210;
    }
    RecordingSurface s(c.w, c.h);
    Disegna(s);
    const auto stampe = s.CallsOf("Print");
    ASSERT_GE(stampe.size(), 4u);
    const double cx = c.w / 2.0, cy = c.h / 2.0, raggio = std::min(c.w, c.h) * 5 / 375.0 * 30;
    std::vector<QRectF> scatole;
    for (const auto& st : stampe) {
      s.FontName = st.fontName;
      s.FontSize = st.fontSize;
      s.FontBold = st.bold;
      const QRectF b(st.args[0], st.args[1], s.TextWidth(st.text), s.TextHeight(st.text));
      const std::string dove = std::to_string(c.w) + "x" + std::to_string(c.h) + " " + st.text;
      EXPECT_GE(b.left(), 0) << dove;
      EXPECT_GE(b.top(), 0) << dove;
      EXPECT_LE(b.right(), c.w + 1e-9) << dove;
      EXPECT_LE(b.bottom(), c.h + 1e-9) << dove;
      // Clear of the circle: the nearest point of the box is outside it.
      const double nx = std::clamp(cx, b.left(), b.right()), ny = std::clamp(cy, b.top(), b.bottom());
      EXPECT_GE(std::hypot(nx - cx, ny - cy), raggio) << dove;
      for (const QRectF& altra : scatole) EXPECT_FALSE(b.intersects(altra)) << dove;
      scatole.push_back(b);
    }
  }
}

// ---------------------------------------------------------------- timing page rules

using Distribuzione::Testi;

Testi Difetti() {
  Testi t{};
  const auto c = Distribuzione::TestiCaricati(Generale::Prove[1], t);
  for (size_t k = 0; k < t.size(); ++k)
    if (c[k]) t[k] = *c[k];
  return t;
}

std::string Rifiuto(const Entry::Esito<std::array<DatiLuce, NumeroTipiLuce>>& e) {
  return std::holds_alternative<Entry::Rifiuto>(e) ? std::get<Entry::Rifiuto>(e).messaggio : "(passed)";
}

TEST_F(TimingDiagram, AllZeroTestShowsAndStoresTheDefaults) {
  for (auto& l : Prova().Luci) l.AngoloApertura = 0;
  Prova().Luci[LuceScaricoAusiliario].Presente = -1;
  Prova().Luci[LuceAspirazione].Presente = -1;
  const Testi t = Difetti();
  EXPECT_EQ(t[0], "90.0");
  EXPECT_EQ(t[1], "180.0");
  EXPECT_EQ(t[2], "60.0");
  EXPECT_EQ(t[3], "160.0");
  EXPECT_EQ(t[4], "70.0");
  EXPECT_EQ(t[5], "170.0");
  EXPECT_EQ(t[6], "");
  EXPECT_EQ(t[12], "80.0");
  EXPECT_EQ(t[13], "160.0");
  const auto e = Distribuzione::Controlla(t, Prova());
  ASSERT_FALSE(std::holds_alternative<Entry::Rifiuto>(e)) << Rifiuto(e);
  const auto& l = std::get<std::array<DatiLuce, NumeroTipiLuce>>(e);
  EXPECT_EQ(l[LuceScaricoPrincipale].AngoloApertura, 90);
  EXPECT_EQ(l[LuceAspirazione].AngoloMassimaApertura, 160);
}

TEST_F(TimingDiagram, PageRules) {
  DatiProva& p = Prova();
  const std::string m1 = "[MsgBox] 1: ", m2 = ". [MsgBox] 2";
  auto prova = [&](std::initializer_list<std::pair<int, std::string>> caselle) {
    Testi t = Difetti();
    for (const auto& [k, v] : caselle) t[static_cast<size_t>(k)] = v;
    return Rifiuto(Distribuzione::Controlla(t, p));
  };
  // Each refusal names the angle with the range its hint shows.
  auto ammesso = [](const char* r) { return std::string(". [MsgBox] 18: ") + r + " \xB0"; };
  EXPECT_EQ(prova({{0, ""}}),
            m1 + "[DIAGRAMMADISTRIBUZIONE] 7 [COMMON] 21 [COMMON] 28" + ammesso("[0.01; 149.99]") + m2);
  EXPECT_EQ(prova({{0, "60"}, {1, "120"}}),
            m1 + "[DIAGRAMMADISTRIBUZIONE] 8 [COMMON] 21 [COMMON] 29" + ammesso("[120.01; 180.0]") + m2);
  EXPECT_EQ(prova({{0, "60"}, {1, "120.1"}, {4, "50"}}), "(passed)");
  EXPECT_EQ(prova({{0, "60"}, {1, "180"}, {4, "50"}}), "(passed)");
  EXPECT_EQ(
      prova({{4, "90"}}),
      m1 + "[DIAGRAMMADISTRIBUZIONE] 7 [FRMCONFLUCI] 9 [FRMCONFLUCI] 5 1\xB0 [DIAGRAMMADISTRIBUZIONE] 4 [COMMON] 28" +
          ammesso("[0.01; 89.99]") + m2);

  p.Luci[LuceScaricoAusiliario].Presente = -1;
  EXPECT_EQ(prova({{3, "180"}}), m1 + "[DIAGRAMMADISTRIBUZIONE] 8 [DIAGRAMMADISTRIBUZIONE] 3 [COMMON] 21 [COMMON] 29" +
                                     ammesso("[120.01; 179.99]") + m2);
  EXPECT_EQ(prova({{3, "179.9"}}), "(passed)");
  for (int l : {LuceTravaso2, LuceTravaso3, LuceBoost}) p.Luci[static_cast<size_t>(l)].Presente = -1;
  EXPECT_EQ(prova({{6, "90"}, {8, "90"}, {10, "90"}}), "(passed)") << "equal to the exhaust passes";

  // Intake port with a boost port of 70.
  p.Luci[LuceAspirazione].Presente = -1;
  EXPECT_EQ(prova({{10, "70"}, {12, "110"}, {13, "150"}}), "(passed)");
  EXPECT_EQ(prova({{10, "70"}, {12, "110.1"}, {13, "150"}}),
            m1 + "[DIAGRAMMADISTRIBUZIONE] 7 [COMMON] 20 [COMMON] 27" + ammesso("[0.01; 110.0]") + m2);
  Testi t = Difetti();
  t[10] = "70";
  EXPECT_EQ(Distribuzione::IntervalloAmmesso(12, t, p), "[StatusBar] 26 [0.01; 110.0] \xB0");
}

// Every box's hint says what the check takes, the other boxes as loaded: both ends pass,
// a typed step beyond either is refused. Every group of ports present, with an intake port,
// a rotary valve or an extended intake.
TEST_F(TimingDiagram, EveryRangeHintSaysWhatItsCheckTakes) {
  DatiProva& p = Prova();
  for (int l : {LuceScaricoAusiliario, LuceTravaso2, LuceTravaso3, LuceBoost})
    p.Luci[static_cast<size_t>(l)].Presente = -1;
  p.Luci[LuceScaricoAusiliario].AngoloApertura = 60;
  p.Luci[LuceBoost].AngoloApertura = 50;
  // The intake: a port, a rotary valve, an extended intake alone or with its port; each
  // with and without the boost port that limits an intake port's opening.
  enum Aspirazione { Luce, Valvola, Prolungata, LuceProlungata };
  for (int caso = 0; caso < 8; ++caso) {
    const auto a = static_cast<Aspirazione>(caso % 4);
    DatiProva q = p;
    q.Luci[LuceBoost].Presente = caso < 4 ? -1 : 0;
    DatiLuce& asp = q.Luci[LuceAspirazione];
    asp.Presente = a == Luce || a == LuceProlungata ? -1 : 0;
    asp.ValvolaRotante = a == Valvola ? -1 : 0;
    const bool prolungata = a == Prolungata || a == LuceProlungata;
    q.Luci[LuceAspirazioneProlungata].Presente = prolungata ? -1 : 0;
    if (prolungata) q.Luci[LuceAspirazioneProlungata].AngoloApertura = 40;
    Generale::Prove[1] = q;
    const Testi t = Difetti();
    ASSERT_EQ(Rifiuto(Distribuzione::Controlla(t, q)), "(passed)") << "as loaded, case " << caso;
    // Both intake rules read box 12: the port's takes 180, the extended intake's does not.
    if (a == LuceProlungata && caso >= 4) {
      EXPECT_EQ(Distribuzione::IntervalloAmmesso(12, t, q), "[StatusBar] 26 [0.01; 179.99] \xB0");
    }
    for (int k = 0; k < Distribuzione::NumeroCaselle; ++k) {
      const auto g = Distribuzione::GruppiDi(q);
      if ((k == 2 || k == 3) && !g.ausiliario) continue;
      if ((k == 10 || k == 11) && !g.boost) continue;
      if (k == 13 && a == Prolungata) continue; // no rule reads it
      if (k == 14 && !prolungata) continue;
      const std::string hint = Distribuzione::IntervalloAmmesso(k, t, q);
      TestSupport::IntervalloConcorda(
          hint, "\xB0", Generale::DecimaliUnita[Generale::UnitaAdimensionale],
          [&](const std::string& testo) {
            Testi u = t;
            u[static_cast<size_t>(k)] = testo;
            const std::string r = Rifiuto(Distribuzione::Controlla(u, q));
            return r == "(passed)" ? std::string() : r;
          },
          "case " + std::to_string(caso) + ", box " + std::to_string(k));
    }
  }
}

TEST_F(TimingDiagram, RotaryValveAndExtendedIntake) {
  DatiProva& p = Prova();
  p.Luci[LuceAspirazione].ValvolaRotante = -1;
  Testi t = Difetti();
  t[12] = "200";
  t[13] = "200";
  auto e = Distribuzione::Controlla(t, p);
  ASSERT_FALSE(std::holds_alternative<Entry::Rifiuto>(e)) << Rifiuto(e);
  EXPECT_EQ(std::get<1>(e)[LuceAspirazione].DurataValvolaRotante(), 200);
  t[12] = "200.1";
  EXPECT_EQ(Rifiuto(Distribuzione::Controlla(t, p)),
            "[MsgBox] 1: [DIAGRAMMADISTRIBUZIONE] 7 [FRMCONFLUCI] 7 [COMMON] 27. [MsgBox] 18: [0.01; 200.0] \xB0. "
            "[MsgBox] 2");

  DatiProva q;
  q.Luci[LuceScaricoPrincipale].AngoloApertura = 90;
  q.Luci[LuceTravaso1].AngoloApertura = 60;
  q.Luci[LuceAspirazione].Presente = -1;
  q.Luci[LuceAspirazioneProlungata].Presente = -1;
  Generale::Prove[1] = q;
  t = Difetti();
  EXPECT_EQ(t[13], "180.0");
  EXPECT_EQ(t[14], "70.0");
  e = Distribuzione::Controlla(t, q);
  ASSERT_FALSE(std::holds_alternative<Entry::Rifiuto>(e)) << Rifiuto(e);
  EXPECT_EQ(std::get<1>(e)[LuceAspirazioneProlungata].AngoloMassimaApertura, 180);
}

TEST_F(TimingDiagram, LimitsWithEmptyBoxes) {
  Testi t{};
  // With the exhaust's opening empty its full opening, and the transfers' openings that
  // follow it, take nothing: their filters take every key, and the hint names the exhaust's
  // opening and the value it holds, never an empty range.
  for (int k : {1, 6, 8, 10}) {
    EXPECT_FALSE(Distribuzione::Digitabile(k, t, Prova())) << k;
    EXPECT_EQ(Distribuzione::IntervalloAmmesso(k, t, Prova()),
              "[StatusBar] 26 [MsgBox] 104 [MsgBox] 105 [DiagrammaDistribuzione] 7 [Common] 21 [Common] 28 = 0 \xB0")
        << k;
  }
  const auto r = Distribuzione::Controlla(t, Prova());
  ASSERT_TRUE(std::holds_alternative<Entry::Rifiuto>(r));
  EXPECT_EQ(std::get<Entry::Rifiuto>(r).casella, 0);
  EXPECT_EQ(Distribuzione::Digitabile(99, t, Prova()), std::nullopt); // outside the boxes: nothing
}

TEST_F(TimingDiagram, CrankAngleReadout) {
  const double W = 400, H = 300, cx = 200, cy = 150;
  auto l = Distribuzione::LetturaAngolo(cx + 50, cy - 50, W, H);
  EXPECT_EQ(l.testo, "[DiagrammaDistribuzione] 10: 45.0 \xB0;    [DiagrammaDistribuzione] 9: 45.0 \xB0  DPMS");
  l = Distribuzione::LetturaAngolo(cx + 100, cy + 1, W, H);
  EXPECT_GT(l.fi, 90);
  EXPECT_LT(l.rho, 90);
  EXPECT_EQ(l.riferimento, "PPMI");
  l = Distribuzione::LetturaAngolo(cx - 1, cy + 100, W, H);
  EXPECT_GT(l.fi, 180);
  EXPECT_GT(l.rho, 0);
  EXPECT_EQ(l.riferimento, "DPMI");
  l = Distribuzione::LetturaAngolo(cx - 1, cy - 100, W, H);
  EXPECT_LT(l.fi, 360);
  EXPECT_GT(l.fi, 359);
  EXPECT_GT(l.rho, 0);
  EXPECT_LT(l.rho, 1);
  EXPECT_EQ(l.riferimento, "PPMS");
  l = Distribuzione::LetturaAngolo(cx, cy - 100, W, H);
  EXPECT_EQ(l.testo, "[DiagrammaDistribuzione] 10: 0.0 \xB0;    [DiagrammaDistribuzione] 9: 0.0 \xB0  ");

  const auto f = Distribuzione::Frecce(W, H);
  EXPECT_EQ(f[0], QLineF(cx, 18, cx + 42, 18));
  EXPECT_EQ(f[3], QLineF(W - 10, cy, W - 10, cy + 42));
}

} // namespace

// The printed table of angles on the widths of A4 and A5 upright and of a page narrower
// still: on A4 its columns stand at 0.5, 6 and 11 cm in 10-point type; where a row would
// pass the width they close up, then the type is set smaller; every row's texts end
// before the next column and the last within the width.
TEST(TimingDiagramStampa, TheTableOfAnglesStaysWithinThePaperWidth) {
  const std::vector<Distribuzione::RigaStampa> righe = {
      {0, "EXHAUST Main", "Opens before BDC = 84.0\xB0", "Fully open after TDC = 180.0\xB0"},
      {0, "TRANSFER PORTS Main", "Opens before BDC = 62.0\xB0", "Fully open after TDC = 180.0\xB0"},
      {0, "INTAKE Main", "Opens before TDC = 140.0\xB0", "Duration Total = 210.0\xB0"},
      {0, "INTAKE Extended", "Opens before BDC = 70.0\xB0", ""}};
  struct Caso {
    const char* carta;
    double larghezza; // cm
    bool dovePropri;
    int corpo; // 10: its own; 0: smaller; -1: either
  } casi[] = {{"A4 portrait", 20.3, true, 10}, {"A5 portrait", 14.1, false, -1}, {"9 cm", 9, false, 0}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.carta);
    ImageSurface s(static_cast<int>(caso.larghezza / 2.54 * 300), 3000, 300);
    s.SetScaleMode(Platform::vbCentimeters);
    s.FontName = "Arial";
    s.FontSize = 10;
    const Distribuzione::ColonneAngoli c = Distribuzione::PostiColonneAngoli(s, righe, s.ScaleWidth());
    EXPECT_EQ(s.FontSize, 10) << "the surface's type is left as it was";
    EXPECT_EQ(c.x == (std::array<double, 3>{0.5, 6, 11}), caso.dovePropri);
    if (caso.corpo >= 0) {
      EXPECT_EQ(c.corpo == 10, caso.corpo == 10) << c.corpo;
    }
    s.FontSize = c.corpo;
    for (const auto& r : righe) {
      EXPECT_LT(c.x[0] + s.TextWidth(r.colonna1), c.x[1]) << r.colonna1;
      EXPECT_LT(c.x[1] + s.TextWidth(r.colonna2), c.x[2]) << r.colonna2;
      EXPECT_LE(c.x[2] + s.TextWidth(r.colonna3), s.ScaleWidth()) << r.colonna3;
    }
  }
}

namespace {
// Every text the timing page printed, with its box in centimetres: the rings' labels are
// written in pixels.
struct Scritta {
  std::string testo;
  QRectF box;
};
std::vector<Scritta> ScritteStampate(RecordingSurface& s, double dpi) {
  std::vector<Scritta> scritte;
  for (const auto& c : s.CallsOf("Print")) {
    const bool pixel = c.fontName == "MS Sans Serif";
    const double k = pixel ? 2.54 / dpi : 1;
    s.FontName = c.fontName;
    s.FontSize = c.fontSize;
    s.FontBold = c.bold;
    scritte.push_back({c.text, QRectF(c.args[0] * k, c.args[1] * k, s.TextWidth(c.text), s.TextHeight(c.text))});
  }
  return scritte;
}
} // namespace

// The printed page on A5 either way up and A4 upright with every port group, the exhausts
// opening beside the 90-degree mark: the quarter labels stand clear of every ring's label,
// every text on the paper, and the least paper the page names is no larger than those
// papers and larger than A10 (whose width holds no circle with its quarter labels).
TEST_F(TimingDiagram, QuarterLabelsStandClearOfTheRingsLabelsOnTheLeastPaper) {
  Generale::ProvaCorrente = 1;
  auto& luci = Prova().Luci;
  for (int l :
       {LuceScaricoAusiliario, LuceTravaso2, LuceTravaso3, LuceBoost, LuceAspirazione, LuceAspirazioneProlungata})
    luci[static_cast<size_t>(l)].Presente = -1;
  luci[LuceScaricoAusiliario].AngoloApertura = 86;
  luci[LuceAspirazione].AngoloApertura = 70;
  const std::vector<Distribuzione::RigaStampa> righe = {
      {0, "EXHAUST Main", "Opening = 90.0\xB0", "Fully open = 180.0\xB0"},
      {0, "EXHAUST Auxiliary", "Opening = 86.0\xB0", "Fully open = 180.0\xB0"},
      {0, "TRANSFER PORTS Main", "Opening = 60.0\xB0", "Fully open = 180.0\xB0"},
      {0, "INTAKE Main", "Opening = 70.0\xB0", "Fully open = 180.0\xB0"}};
  const std::string titolo = "MORDAX:    Port timing diagram";
  constexpr double dpi = 300;
  struct Carta {
    const char* nome;
    double larghezza, altezza; // printable, cm
  } carte[] = {{"A5 across", 20.3, 14.1}, {"A5 upright", 14.1, 20.3}, {"A4 upright", 20.3, 29}};
  for (const Carta& carta : carte) {
    SCOPED_TRACE(carta.nome);
    RecordingSurface s(static_cast<int>(carta.larghezza / 2.54 * dpi), static_cast<int>(carta.altezza / 2.54 * dpi),
                       dpi);
    s.SetScaleMode(Platform::vbCentimeters);
    const QSizeF minima = Distribuzione::CartaMinimaStampa(s, titolo, righe, s.ScaleWidth());
    EXPECT_LE(minima.width(), s.ScaleWidth());
    EXPECT_LE(minima.height(), s.ScaleHeight());
    Distribuzione::ComponiStampa(s, titolo, righe);
    const std::vector<Scritta> scritte = ScritteStampate(s, dpi);
    for (const Scritta& w : scritte) {
      EXPECT_TRUE(w.box.left() >= 0 && w.box.top() >= 0 && w.box.right() <= s.ScaleWidth() + 1e-9 &&
                  w.box.bottom() <= s.ScaleHeight() + 1e-9)
          << "\"" << w.testo << "\" off the paper";
      if (w.testo != "90\xB0" && w.testo != "270\xB0") continue;
      for (const Scritta& e : scritte)
        if (&e != &w && !e.testo.empty()) {
          EXPECT_FALSE(w.box.intersects(e.box)) << "\"" << w.testo << "\" over \"" << e.testo << "\"";
        }
    }
  }
  RecordingSurface a10(static_cast<int>(1.9 / 2.54 * dpi), static_cast<int>(3.0 / 2.54 * dpi), dpi);
  a10.SetScaleMode(Platform::vbCentimeters);
  const QSizeF piccola = Distribuzione::CartaMinimaStampa(a10, titolo, righe, a10.ScaleWidth());
  EXPECT_GT(piccola.width(), a10.ScaleWidth());
}

// The least paper the page names is the page's own, the same measured on A10 or on A4, and
// holds it: on a page of exactly that area (to its last whole dot) every text stands on the
// page, the table of angles too, whose rows in their
// smallest type are wider than the circle with its quarter labels, and the circle has its
// least radius, no less and hardly more. The height it needs on that width is the height
// named.
TEST(TimingDiagramStampa, ThePageStandsOnTheLeastPaperItNames) {
  const std::vector<Distribuzione::RigaStampa> righe = {
      {0, "EXHAUST Main", "Opens before BDC = 84.0\xB0", "Fully open after TDC = 180.0\xB0"},
      {0, "TRANSFER PORTS Main", "Opens before BDC = 62.0\xB0", "Fully open after TDC = 180.0\xB0"},
      {0, "INTAKE Main", "Opens before TDC = 140.0\xB0", "Duration Total = 210.0\xB0"}};
  const std::string titolo = "MORDAX:    Port timing diagram";
  constexpr double dpi = 300;
  QSizeF minima;
  {
    // Measured on A10's printable area, which refuses the page.
    RecordingSurface misura(static_cast<int>(1.9 / 2.54 * dpi), static_cast<int>(3.0 / 2.54 * dpi), dpi);
    minima = Distribuzione::CartaMinimaStampa(misura, titolo, righe, 0);
    EXPECT_TRUE(misura.Calls().empty()) << "measuring draws nothing";
    EXPECT_DOUBLE_EQ(Distribuzione::CartaMinimaStampa(misura, titolo, righe, minima.width()).height(), minima.height());
    RecordingSurface a4(static_cast<int>(20.3 / 2.54 * dpi), static_cast<int>(29 / 2.54 * dpi), dpi);
    const QSizeF suA4 = Distribuzione::CartaMinimaStampa(a4, titolo, righe, 0);
    EXPECT_TRUE(suA4 == minima) << "measured on A10 " << minima.width() << " x " << minima.height() << ", on A4 "
                                << suA4.width() << " x " << suA4.height();
  }
  SCOPED_TRACE("the least paper " + std::to_string(minima.width()) + " x " + std::to_string(minima.height()));
  RecordingSurface s(static_cast<int>(std::ceil(minima.width() / 2.54 * dpi)),
                     static_cast<int>(std::ceil(minima.height() / 2.54 * dpi)), dpi);
  Distribuzione::ComponiStampa(s, titolo, righe);
  s.SetScaleMode(Platform::vbCentimeters);
  const QRectF pagina = QRectF(0, 0, s.ScaleWidth(), s.ScaleHeight()).adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
  for (const Scritta& w : ScritteStampate(s, dpi))
    if (!w.testo.empty()) {
      EXPECT_TRUE(pagina.contains(w.box))
          << "\"" << w.testo << "\" at " << w.box.left() << ".." << w.box.right() << ", " << w.box.top() << ".."
          << w.box.bottom() << " off the page " << s.ScaleWidth() << " x " << s.ScaleHeight();
    }
  // The radius, from the dead-centre labels half a centimetre and a line above the circle
  // and a line under it.
  auto cima = [&](const std::string& fine) {
    for (const auto& c : s.CallsOf("Print"))
      if (c.fontName == "Arial" && c.text.size() >= fine.size() &&
          c.text.compare(c.text.size() - fine.size(), fine.size(), fine) == 0)
        return c.args[1];
    ADD_FAILURE() << "no label ending \"" << fine << "\"";
    return 0.0;
  };
  s.FontName = "Arial";
  s.FontSize = 10;
  s.FontBold = false;
  const double raggio = (cima(" = 180\xB0") - cima(" = 0\xB0") - 2 * s.TextHeight("A") - 0.5) / 2;
  EXPECT_NEAR(raggio, Distribuzione::RaggioMinimoStampa, 0.02);
}

// The printed page with ring labels wider than the shipped ones (the texts' stand-ins, as a
// language with longer words gives them), eight rings or a rotary valve opening late, on the
// least paper the page names, that width much taller, and A5 and A4: every ring's label
// stands on the paper outside the circle, clear of every other text.
TEST_F(TimingDiagram, WideRingLabelsStandClearOnEveryPaperThePageTakes) {
  Generale::ProvaCorrente = 1;
  struct Motore {
    const char* nome;
    bool tutti, prolungata, valvola;
  } motori[] = {{"every ring", true, true, false}, {"late rotary valve", true, false, true}, {"three rings", false, false, false}};
  const std::string titolo = "MORDAX:    Port timing diagram";
  constexpr double dpi = 300;
  for (const Motore& m : motori) {
    auto& luci = Prova().Luci;
    float angolo = 84;
    for (int l : {LuceScaricoPrincipale, LuceScaricoAusiliario, LuceTravaso1, LuceTravaso2, LuceTravaso3, LuceBoost}) {
      luci[static_cast<size_t>(l)].Presente = m.tutti || l == LuceScaricoPrincipale || l == LuceTravaso1 ? -1 : 0;
      luci[static_cast<size_t>(l)].AngoloApertura = angolo;
      angolo -= 4;
    }
    luci[LuceAspirazione].Presente = m.valvola ? 0 : -1;
    luci[LuceAspirazione].AngoloApertura = 70;
    luci[LuceAspirazione].ValvolaRotante = m.valvola ? -1 : 0;
    luci[LuceAspirazione].AperturaValvolaRotante() = 155;
    luci[LuceAspirazione].DurataValvolaRotante() = 225;
    luci[LuceAspirazioneProlungata].Presente = m.prolungata ? -1 : 0;
    luci[LuceAspirazioneProlungata].AngoloApertura = 60;
    const std::vector<Distribuzione::RigaStampa> righe(m.tutti ? (m.prolungata ? 8 : 7) : 3,
                                                        {0, "TRANSFER PORTS 2\xB0 pair", "Opening = 62.0\xB0",
                                                         "Fully open = 180.0\xB0"});
    RecordingSurface grande(static_cast<int>(29 / 2.54 * dpi), static_cast<int>(29 / 2.54 * dpi), dpi);
    grande.SetScaleMode(Platform::vbCentimeters);
    const QSizeF l = Distribuzione::CartaMinimaStampa(grande, titolo, righe, 0);
    const QSizeF carte[] = {l, {l.width(), 2 * l.height()}, {l.width(), 4 * l.height()}, {l.width() + 1, l.height()},
                            {14.1, 20.3}, {20.3, 14.1}, {20.3, 29}};
    for (const QSizeF& carta : carte) {
      SCOPED_TRACE(std::string(m.nome) + ", " + std::to_string(carta.width()) + " x " +
                   std::to_string(carta.height()) + " cm");
      RecordingSurface s(static_cast<int>(std::ceil(carta.width() / 2.54 * dpi)),
                         static_cast<int>(std::ceil(carta.height() / 2.54 * dpi)), dpi);
      s.SetScaleMode(Platform::vbCentimeters);
      const QSizeF minima = Distribuzione::CartaMinimaStampa(s, titolo, righe, s.ScaleWidth());
      ASSERT_LE(minima.width(), s.ScaleWidth() + 1e-3);
      ASSERT_LE(minima.height(), s.ScaleHeight() + 1e-3);
      Distribuzione::ComponiStampa(s, titolo, righe);
      // The base circle, in centimetres.
      const auto archi = s.CallsOf("Arc");
      const auto cerchio = std::find_if(archi.begin(), archi.end(), [](const auto& a) { return a.colour == 0xC0C0C0; });
      ASSERT_NE(cerchio, archi.end());
      const double cx = cerchio->args[0] * 2.54 / dpi, cy = cerchio->args[1] * 2.54 / dpi;
      const double raggio = cerchio->args[2] * 2.54 / dpi;
      struct Scritta {
        std::string testo;
        QRectF box;
        bool anello;
      };
      std::vector<Scritta> scritte;
      for (const auto& c : s.CallsOf("Print")) {
        const bool anello = c.fontName == "MS Sans Serif"; // written in pixels
        const double k = anello ? 2.54 / dpi : 1;
        s.FontName = c.fontName;
        s.FontSize = c.fontSize;
        s.FontBold = c.bold;
        scritte.push_back(
            {c.text, QRectF(c.args[0] * k, c.args[1] * k, s.TextWidth(c.text), s.TextHeight(c.text)), anello});
      }
      for (const Scritta& w : scritte) {
        if (!w.anello) continue;
        const QRectF& b = w.box;
        EXPECT_TRUE(QRectF(0, 0, s.ScaleWidth(), s.ScaleHeight()).adjusted(-1e-4, -1e-4, 1e-4, 1e-4).contains(b))
            << "\"" << w.testo << "\" off the paper";
        const double nx = std::clamp(cx, b.left(), b.right()), ny = std::clamp(cy, b.top(), b.bottom());
        EXPECT_GE(std::hypot(nx - cx, ny - cy), raggio) << "\"" << w.testo << "\" over the circle";
        for (const Scritta& e : scritte)
          if (&e != &w && !e.testo.empty()) {
            EXPECT_FALSE(b.adjusted(1e-4, 1e-4, -1e-4, -1e-4).intersects(e.box))
                << "\"" << w.testo << "\" over \"" << e.testo << "\"";
          }
      }
    }
  }
}
