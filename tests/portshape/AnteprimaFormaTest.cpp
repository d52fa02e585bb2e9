// Schematics of the parametric outlines: positions in twips and corner offsets worked
// by hand from the template rules (scale = picture height / H twips per millimetre).
#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "portshape/AnteprimaForma.h"

using namespace AnteprimaForma;

namespace {

constexpr float kTol = 1e-3f;
const MisuraLettera kLettere = MisuraFissa(90, 195);

struct Punti {
  const char* nome;
  float x1, y1, x2, y2;
};

void Linee(const Schema& s, std::initializer_list<Punti> attese) {
  for (const auto& p : attese) {
    const Elemento& e = s[p.nome];
    EXPECT_NEAR(e.X1, p.x1, kTol) << p.nome;
    EXPECT_NEAR(e.Y1, p.y1, kTol) << p.nome;
    EXPECT_NEAR(e.X2, p.x2, kTol) << p.nome;
    EXPECT_NEAR(e.Y2, p.y2, kTol) << p.nome;
  }
}

void Sinistre(const Schema& s, const std::string& base, int primo, std::initializer_list<float> attese) {
  int i = primo;
  for (float x : attese) {
    const std::string nome = base + "(" + std::to_string(i++) + ")";
    EXPECT_NEAR(s[nome].Left, x, kTol) << nome;
  }
}

void Cime(const Schema& s, const std::string& base, int primo, std::initializer_list<float> attese) {
  int i = primo;
  for (float y : attese) {
    const std::string nome = base + "(" + std::to_string(i++) + ")";
    EXPECT_NEAR(s[nome].Top, y, kTol) << nome;
  }
}

void Offsets(const Scostamenti& sc, std::array<float, 4> x, std::array<float, 4> y) {
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(sc.X[k], x[k], 1e-6) << "X" << k;
    EXPECT_NEAR(sc.Y[k], y[k], 1e-6) << "Y" << k;
  }
}

// Positions of every element, to show that a refused redraw moved nothing.
std::vector<std::array<float, 8>> Fotografia(const Schema& s) {
  std::vector<std::array<float, 8>> v;
  for (const auto& e : s.Elementi) v.push_back({e.X1, e.Y1, e.X2, e.Y2, e.Left, e.Top, e.Width, e.Height});
  return v;
}

} // namespace

TEST(RightAngledTrapezoid, FortyByThirtyWithTopThirty) {
  Schema s = SchemaIniziale(1, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AnteprimaTrapezioRettangolo(40, 30, 30, false, s, sc));
  Linee(s, {{"Forma0(0)", 2555, 2880, 5020, 2880},
            {"Forma0(1)", 2555, 505, 4220, 505},
            {"Forma0(2)", 2310, 750, 2310, 2640},
            {"Forma0(3)", 4465, 750, 5265, 2635}});
  Sinistre(s, "Shape0", 1, {2310, 2310, 4770, 3975});
  Cime(s, "Shape0", 1, {480, 2400, 2387.5f, 505});
  // Radius lines run outwards from the edge ends by half a circle.
  Linee(s, {{"R0(1)", 2555, 750, 2310, 750}, {"R0(3)", 5020, 2640, 5267.5f, 2640}});
  // "L2" follows the longer (bottom) edge: L1 = 2310 - 180 / 2 - 150, then + 350 + 2465.
  EXPECT_NEAR(s["LblQuota0(7)"].Left, 2070, kTol);
  EXPECT_NEAR(s["LblQuota0(8)"].Left, 2070 + 350 + 2465, kTol);
  EXPECT_NEAR(s["LblQuota0(5)"].Left, (2555 + 5020) / 2.0f, kTol);
  Offsets(sc, {0, 0, 0, 10}, {0, 0, 0, 0});

  ASSERT_TRUE(AnteprimaTrapezioRettangolo(40, 30, 30, true, s, sc));
  Linee(s, {{"Forma0(0)", 7615, 2880, 5150, 2880},
            {"Forma0(1)", 7615, 505, 5950, 505},
            {"Forma0(2)", 7860, 750, 7860, 2640},
            {"Forma0(3)", 5705, 750, 4905, 2635}});
  Sinistre(s, "Shape0", 1, {7370, 7365, 4905, 5705});
  EXPECT_NEAR(s["LblQuota0(7)"].Left, 7860, kTol);
  EXPECT_NEAR(s["LblQuota0(8)"].Left, 7860 - 350 - 2465, kTol);
  Offsets(sc, {0, 0, 0, 10}, {0, 0, 0, 0}); // the mirror leaves the offsets
}

TEST(RightAngledTrapezoid, TopEqualToOrWiderThanBottom) {
  Schema s = SchemaIniziale(1, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AnteprimaTrapezioRettangolo(40, 30, 40, false, s, sc));
  Offsets(sc, {0, 0, 0, 0}, {0, 0, 0, 0});
  // Equal edges: the top is not strictly longer, so "L2" follows the bottom edge.
  const float top = s["Forma0(1)"].X2 - s["Forma0(1)"].X1, bottom = s["Forma0(0)"].X2 - s["Forma0(0)"].X1;
  EXPECT_NEAR(top, 2465, kTol);
  EXPECT_NEAR(bottom, 2465, kTol);
  EXPECT_NEAR(s["LblQuota0(8)"].Left, s["LblQuota0(7)"].Left + 350 + bottom, kTol);

  ASSERT_TRUE(AnteprimaTrapezioRettangolo(30, 30, 40, false, s, sc));
  Offsets(sc, {0, 0, 0, -10}, {0, 0, 0, 0});
  // Top 3200 - 490 - 245 = 2465 against bottom 2400 - 490 - 245 = 1665: the top leads.
  EXPECT_NEAR(s["LblQuota0(8)"].Left, s["LblQuota0(7)"].Left + 350 + 2465, kTol);
  EXPECT_GT(s["Forma0(3)"].X1, s["Forma0(3)"].X2); // the sloped side leans outward
}

// A trapezoid a file gives turned top to bottom (it has no box for it) is previewed so: every
// element of its picture reflected about the line halfway between its top edge and its
// bottom edge (y 505 and 2880, or 502.5 and 2880); redrawn the right way up it is the
// picture it was, and two redraws in the same state land in the same place.
TEST(Trapezoids, TopBottomMirrorTurnsThePictureOver) {
  for (int16_t forma : {int16_t(1), int16_t(2)}) {
    SCOPED_TRACE(forma == 1 ? "right trapezoid" : "isosceles trapezoid");
    const float somma = forma == 1 ? 505 + 2880 : 502.5f + 2880;
    std::array<Schema, 6> schemi;
    for (int16_t t = 1; t <= 6; ++t) schemi[size_t(t - 1)] = SchemaIniziale(t, kLettere);
    Scostamenti sc, capovolto;
    const Caselle v = {40, 30, 26, 24, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(AggiornaAnteprima(forma, v, true, false, schemi, sc));
    const Schema diritto = schemi[size_t(forma - 1)];
    ASSERT_TRUE(AggiornaAnteprima(forma, v, true, true, schemi, capovolto));
    const Schema& s = schemi[size_t(forma - 1)];
    for (size_t i = 0; i < s.Elementi.size(); ++i) {
      const Elemento &a = diritto.Elementi[i], &b = s.Elementi[i];
      EXPECT_NEAR(b.X1, a.X1, kTol) << a.Nome;
      EXPECT_NEAR(b.X2, a.X2, kTol) << a.Nome;
      EXPECT_NEAR(b.Left, a.Left, kTol) << a.Nome;
      if (a.Tipo == TipoElemento::Linea) {
        EXPECT_NEAR(b.Y1, somma - a.Y1, kTol) << a.Nome;
        EXPECT_NEAR(b.Y2, somma - a.Y2, kTol) << a.Nome;
      } else {
        EXPECT_NEAR(b.Top, somma - a.Top - a.Height, kTol) << a.Nome;
      }
    }
    EXPECT_EQ(capovolto.X, sc.X) << "the offsets do not follow the mirror";
    const auto una = Fotografia(s);
    ASSERT_TRUE(AggiornaAnteprima(forma, v, true, true, schemi, capovolto));
    EXPECT_EQ(Fotografia(schemi[size_t(forma - 1)]), una);
    ASSERT_TRUE(AggiornaAnteprima(forma, v, true, false, schemi, sc));
    EXPECT_EQ(Fotografia(schemi[size_t(forma - 1)]), Fotografia(diritto));
  }
}

TEST(IsoscelesTrapezoid, FortyByThirtyWithTopTwenty) {
  Schema s = SchemaIniziale(2, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AnteprimaTrapezioIsoscele(40, 30, 20, s, sc));
  Linee(s, {{"Forma1(0)", 2557.5f, 2880, 5015, 2880},
            {"Forma1(1)", 3357.5f, 502.5f, 4215, 502.5f},
            {"Forma1(2)", 3110, 750, 2310, 2632.5f},
            {"Forma1(3)", 4462.5f, 750, 5262.5f, 2632.5f}});
  Sinistre(s, "Shape1", 1, {3110, 2310, 4767.5f, 3967.5f});
  Cime(s, "Shape1", 1, {480, 2400, 2385, 502.5f});
  Offsets(sc, {10, 0, 0, 10}, {0, 0, 0, 0});

  ASSERT_TRUE(AnteprimaTrapezioIsoscele(40, 30, 40, s, sc));
  Offsets(sc, {0, 0, 0, 0}, {0, 0, 0, 0});
  ASSERT_TRUE(AnteprimaTrapezioIsoscele(30, 30, 40, s, sc));
  Offsets(sc, {-5, 0, 0, -5}, {0, 0, 0, 0});
}

TEST(ChamferedRectangle, FourMirrorStates) {
  Schema s = SchemaIniziale(3, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AnteprimaSmussata(20, 15, 3, 4, false, false, s, sc));
  EXPECT_NEAR(s["Traccia_Rettangolare2"].Width, 3260, kTol);
  Linee(s, {{"Forma2(0)", 2557.5f, 2925, 5322.5f, 2925},
            {"Forma2(1)", 3046.5f, 502.5f, 4670.5f, 502.5f},
            {"Forma2(2)", 2799, 750, 2310, 2677.5f},
            {"Forma2(3)", 4918, 750, 5570, 2677.5f}});
  Linee(s, {{"LQH2(0)", 2310, 405, 2310, 555},
            {"LQH2(1)", 2799, 405, 2799, 555},
            {"LQH2(2)", 4918, 405, 4918, 555},
            {"LQH2(3)", 5570, 405, 5570, 555}});
  EXPECT_NEAR(s.LarghezzaCorta, 13, 1e-5);
  EXPECT_NEAR(s["LblQuota2(9)"].Width, 489, kTol);  // a
  EXPECT_NEAR(s["LblQuota2(10)"].Width, 652, kTol); // c
  Offsets(sc, {3, 0, 0, 4}, {0, 0, 0, 0});

  struct Caso {
    bool h, v;
    std::array<float, 4> tick;
    float yTick;
    std::array<float, 4> x;
  } casi[] = {
      {true, false, {5570, 5081, 2962, 2310}, 480, {3, 0, 0, 4}},
      {false, true, {2310, 2799, 4918, 5570}, 2925, {0, -3, 4, 0}},
      {true, true, {5570, 5081, 2962, 2310}, 2925, {0, 3, -4, 0}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.h) + std::to_string(c.v));
    ASSERT_TRUE(AnteprimaSmussata(20, 15, 3, 4, c.h, c.v, s, sc));
    for (int i = 0; i < 4; ++i) {
      const Elemento& t = s["LQH2(" + std::to_string(i) + ")"];
      EXPECT_NEAR(t.X1, c.tick[size_t(i)], kTol);
      EXPECT_NEAR((t.Y1 + t.Y2) / 2, c.yTick, kTol);
    }
    Offsets(sc, c.x, {0, 0, 0, 0});
    // "b" stays on Forma2(1), "B" on Forma2(0), whatever the mirrors.
    EXPECT_NEAR(s["LblQuota2(6)"].Left, (s["Forma2(1)"].X1 + s["Forma2(1)"].X2) / 2, kTol);
    EXPECT_NEAR(s["LblQuota2(5)"].Left, (s["Forma2(0)"].X1 + s["Forma2(0)"].X2) / 2, kTol);
  }
}

TEST(ChamferedRectangle, InsetReadAsZeroIsAHairsBreadth) {
  std::array<Schema, 6> schemi;
  schemi[2] = SchemaIniziale(3, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AggiornaAnteprima(3, {20, 15, 0, 0, 0, 4, 0, 0, 0, 0}, false, false, schemi, sc));
  const Schema& s = schemi[2];
  EXPECT_NEAR(s["LblQuota2(9)"].Width, 0.0163f, 1e-4); // a = 2445 / (15 / 0.0001)
  EXPECT_NEAR(s["Forma2(2)"].X1 - s["Forma2(2)"].X2, 0.0163f, 1e-4);
  EXPECT_FLOAT_EQ(s.LarghezzaCorta, 20 - 0.0001f - 4);
  EXPECT_FLOAT_EQ(sc.X[0], 0.0001f);
  EXPECT_FLOAT_EQ(sc.X[3], 4);
}

TEST(Quadrilateral, UnmirroredFortyByTwenty) {
  Schema s = SchemaIniziale(4, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AnteprimaQuadrilatero(40, 20, 2, 3, 4, 5, false, false, s, sc));
  const Elemento& r = s["Traccia_Rettangolare3"];
  EXPECT_NEAR(r.Left, 2310, kTol);
  EXPECT_NEAR(r.Top, 480, kTol);
  EXPECT_NEAR(r.Width, 4890, kTol);
  EXPECT_NEAR(r.Height, 2445, kTol);
  Linee(s, {{"Forma3(0)", 2557.5f, 2925, 6952.5f, 2313.75f},
            {"Forma3(1)", 2802, 502.5f, 6585.75f, 991.5f},
            {"Forma3(2)", 2554.5f, 750, 2310, 2677.5f},
            {"Forma3(3)", 6833.25f, 1239, 7200, 2066.25f}});
  Linee(s, {{"LQH3(0)", 2310, 405, 2310, 555},
            {"LQH3(1)", 2554.5f, 405, 2554.5f, 555},
            {"LQH3(2)", 6833.25f, 405, 6833.25f, 555},
            {"LQH3(3)", 7200, 405, 7200, 555},
            {"LQH3(4)", 7200, 2850, 7200, 3000},
            {"LQV3(0)", 7125, 480, 7275, 480},
            {"LQV3(1)", 7125, 991.5f, 7275, 991.5f},
            {"LQV3(2)", 7125, 2313.75f, 7275, 2313.75f},
            {"LQV3(3)", 7125, 2925, 7275, 2925}});
  // Markers centred on their vertices, the top ones against the rectangle's top.
  Sinistre(s, "Shape3", 1, {2802 - 247.5f, 2557.5f - 247.5f, 6952.5f - 247.5f, 6585.75f - 247.5f});
  Cime(s, "Shape3", 1, {480, 2925 - 495, 2313.75f - 495, 991.5f});
  EXPECT_NEAR(s["LblQuota3(11)"].Left, 7325, kTol); // "d3" 125 beyond the far side
  Offsets(sc, {2, 0, 0, 3}, {0, 0, 5, 4});
}

TEST(Quadrilateral, MirrorStates) {
  Schema s = SchemaIniziale(4, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AnteprimaQuadrilatero(40, 20, 2, 3, 4, 5, true, true, s, sc));
  Linee(s, {{"Forma3(0)", 6952.5f, 502.5f, 2557.5f, 1113.75f}, {"Forma3(1)", 6708, 2925, 2924.25f, 2436}});
  Linee(s, {{"LQH3(0)", 7200, 2850, 7200, 3000},
            {"LQH3(1)", 6955.5f, 2850, 6955.5f, 3000},
            {"LQH3(2)", 2676.75f, 2850, 2676.75f, 3000},
            {"LQH3(3)", 2310, 2850, 2310, 3000},
            {"LQH3(4)", 2310, 405, 2310, 555}});
  Offsets(sc, {3, 0, 0, 2}, {0, 0, 4, 5});
  // Under the top-bottom mirror "b" goes below the base line and "Lb" above the top.
  EXPECT_NEAR(s["LblQuota3(6)"].Top, 2975, kTol);
  EXPECT_NEAR(s["LblQuota3(5)"].Top, 255, kTol);
  EXPECT_NEAR(s["LblQuota3(9)"].Top, 2975, kTol);
  EXPECT_NEAR(s["LblQuota3(11)"].Left, 2310 - 125, kTol);

  ASSERT_TRUE(AnteprimaQuadrilatero(40, 20, 2, 3, 4, 5, true, false, s, sc));
  Offsets(sc, {3, 0, 0, 2}, {0, 0, 5, 4});
  ASSERT_TRUE(AnteprimaQuadrilatero(40, 20, 2, 3, 4, 5, false, true, s, sc));
  Offsets(sc, {2, 0, 0, 3}, {0, 0, 4, 5});
}

TEST(Quadrilateral, WidePortAndCrossingInsets) {
  Schema s = SchemaIniziale(4, kLettere);
  Scostamenti sc;
  ASSERT_TRUE(AnteprimaQuadrilatero(60, 10, 3, 4, 3, 4, false, false, s, sc));
  EXPECT_NEAR(s["Traccia_Rettangolare3"].Width, 14670, kTol); // k = 244.5, beyond the picture
  EXPECT_NEAR(s["Forma3(0)"].X2, 2310 + 14670 - 247.5f, kTol);

  // Insets wider than the base: the inset edge runs backwards, no error, offsets as usual.
  ASSERT_TRUE(AnteprimaQuadrilatero(4, 20, 3, 3, 1, 1, false, false, s, sc));
  EXPECT_NEAR(s["Forma3(1)"].X1, 2924.25f, kTol);
  EXPECT_NEAR(s["Forma3(1)"].X2, 2184.75f, kTol);
  Offsets(sc, {3, 0, 0, 3}, {0, 0, 1, 1});
}

// The top line lies 22.5 twips inside the rectangle's top: where d3 and d4 together take the
// whole height (15 and 5 of 20 mm, the far side left no length) the inset edge's far end
// stops level with the base edge's far end instead of passing it, in every mirror state.
TEST(Quadrilateral, TheInsetEdgeNeverPassesTheBaseEdgesEnd) {
  for (int specchi = 0; specchi < 4; ++specchi) {
    const bool h = specchi & 1, v = specchi & 2;
    SCOPED_TRACE("mirrors " + std::to_string(specchi));
    Schema s = SchemaIniziale(4, kLettere);
    Scostamenti sc;
    ASSERT_TRUE(AnteprimaQuadrilatero(40, 20, 2, 3, 15, 5, h, v, s, sc));
    const Elemento& base = s["Forma3(0)"];
    const Elemento& inserto = s["Forma3(1)"];
    EXPECT_NEAR(base.Y2, v ? 502.5f + 611.25f : 2925 - 611.25f, kTol) << "the base edge's end, d4 from its line";
    EXPECT_NEAR(inserto.Y2, base.Y2, kTol) << "the inset edge's end";
    // With room left the drop is d3 from the top line, as drawn without the mirrors.
    ASSERT_TRUE(AnteprimaQuadrilatero(40, 20, 2, 3, 4, 5, h, v, s, sc));
    EXPECT_NEAR(s["Forma3(1)"].Y2, v ? 2925 - 489 : 502.5f + 489, kTol);
  }
}

TEST(RoundedRectangle, SquareAndTwiceAsWide) {
  Schema s = SchemaIniziale(5, kLettere);
  ASSERT_TRUE(AnteprimaRaccordata(20, 20, s));
  EXPECT_NEAR(s["Forma4"].Width, 2415, kTol);
  ASSERT_TRUE(AnteprimaRaccordata(40, 20, s));
  const Elemento& f = s["Forma4"];
  EXPECT_NEAR(f.Left, 2310, kTol);
  EXPECT_NEAR(f.Top, 480, kTol);
  EXPECT_NEAR(f.Width, 4830, kTol);
  Sinistre(s, "Shape4", 1, {2310, 2310, 6645, 6645});
  Cime(s, "Shape4", 1, {510, 2370, 2370, 510});
  Linee(s, {{"R4(1)", 2340, 780, 2550, 780}, {"R4(3)", 6892.5f, 2610, 7140, 2610}, {"R4(4)", 6892.5f, 750, 7140, 750}});
  Sinistre(s, "LblQuota4", 0, {4725, 2430, 2460, 6790, 6790});
  Linee(s, {{"LineaQuota4", 2310, 1620, 7140, 1620}});
}

TEST(Oval, ThirtyByFifteen) {
  Schema s = SchemaIniziale(6, kLettere);
  ASSERT_TRUE(AnteprimaOvale(30, 15, s));
  EXPECT_NEAR(s["Forma5"].Left, 2160, kTol);
  EXPECT_NEAR(s["Forma5"].Width, 4950, kTol);
  EXPECT_NEAR(s["LblQuota5"].Left, 4635, kTol);
  Linee(s, {{"LineaQuota5", 2160, 1710, 7110, 1710}});
  ASSERT_TRUE(AnteprimaOvale(15, 15, s)); // the circle option: D = H
  EXPECT_NEAR(s["Forma5"].Width, 2475, kTol);
}

TEST(Redraw, ZeroWidthOrHeightChangesNothing) {
  std::array<Schema, 6> schemi;
  for (int16_t t = 1; t <= 6; ++t) schemi[size_t(t - 1)] = SchemaIniziale(t, kLettere);
  Scostamenti sc;
  for (int16_t t = 1; t <= 6; ++t) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(AggiornaAnteprima(t, {40, 20, 30, 30, 3, 4, 2, 3, 4, 5}, true, true, schemi, sc));
    const auto prima = Fotografia(schemi[size_t(t - 1)]);
    const Scostamenti scPrima = sc;
    EXPECT_FALSE(AggiornaAnteprima(t, {0, 20, 30, 30, 3, 4, 2, 3, 4, 5}, false, false, schemi, sc));
    EXPECT_FALSE(AggiornaAnteprima(t, {40, 0, 30, 30, 3, 4, 2, 3, 4, 5}, false, false, schemi, sc));
    EXPECT_EQ(Fotografia(schemi[size_t(t - 1)]), prima);
    EXPECT_EQ(sc.X, scPrima.X);
    EXPECT_EQ(sc.Y, scPrima.Y);
    // The same values twice land exactly where the first redraw put them.
    ASSERT_TRUE(AggiornaAnteprima(t, {40, 20, 30, 30, 3, 4, 2, 3, 4, 5}, true, true, schemi, sc));
    EXPECT_EQ(Fotografia(schemi[size_t(t - 1)]), prima);
  }
  // No template chosen, or the free outline: nothing drawn, offsets kept.
  sc.X = {1, 2, 3, 4};
  for (int16_t t : {0, 7})
    EXPECT_FALSE(AggiornaAnteprima(t, {40, 20, 30, 30, 3, 4, 2, 3, 4, 5}, false, false, schemi, sc));
  EXPECT_EQ(sc.X, (std::array<float, 4>{1, 2, 3, 4}));
}
