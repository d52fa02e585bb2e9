// Round axes in single precision: the worked table, the helpers' examples and random
// ranges that must be covered.
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "graphs/GraficiCurve.h"
#include "graphs/GraficiScala.h"

using namespace Grafici;

namespace {
void Vicino(double atteso, double valore, const char* cosa) {
  EXPECT_NEAR(valore, atteso, 1e-6 * std::max(1.0, std::fabs(atteso))) << cosa;
}
} // namespace

TEST(GraficiScala, WorkedTable) {
  struct Riga {
    float a, b, m, inizio, passo;
    int n;
    float fine;
  };
  const Riga righe[] = {
      {0, 100, 1, 0, 10, 10, 100},
      {0, 13.7f, 10, 0, 1.5f, 10, 15},
      {0, 7, 1, 0, 1, 7, 7},
      {0, 20, 1, 0, 2.5f, 9, 22.5f},
      {0, 3000, 1, 0, 500, 7, 3500},
      {12, 87, 1, 10, 10, 8, 90},
      {5, 95, 1, 5, 10, 9, 95},
      {123.4f, 187.9f, 10, 100, 10, 9, 190},
      {-2.3f, 5.6f, 10, -2.5f, 1, 9, 6.5f},
      {3000, 12500, 1, 3000, 1000, 10, 13000},
      {0, 36000, 1, 0, 5000, 8, 40000},
      {0, 31000, 1, 0, 3500, 9, 31500},
      {0, 0.25f, 100, 0, 0.1f, 3, 0.3f},
      {7.2f, 7.2f, 10, 7, 0, 10, 7},
  };
  for (const Riga& r : righe) {
    SCOPED_TRACE(testing::Message() << r.a << " .. " << r.b << " M " << r.m);
    float inizio = -99, passo = -99;
    int16_t n = -1;
    ArrotondaScala(r.a, r.b, r.m, inizio, passo, n);
    Vicino(r.inizio, inizio, "start");
    Vicino(r.passo, passo, "step");
    EXPECT_EQ(n, r.n);
    Vicino(r.fine, n * passo + inizio, "end");
    // The Y entry takes its arguments the other way round and gives the same axis.
    ArrotondamentoX = ArrotondamentoY = static_cast<int16_t>(r.m);
    float i2, p2;
    int16_t n2;
    ArrotondaScalaY(r.b, r.a, i2, p2, n2);
    EXPECT_EQ(i2, inizio);
    EXPECT_EQ(p2, passo);
    EXPECT_EQ(n2, n);
  }
  ArrotondamentoX = ArrotondamentoY = 1;
}

TEST(GraficiScala, HelperExamples) {
  const std::pair<float, float> inizi[] = {{12, 10},       {17, 15},   {3.7f, 3.5f}, {0.37f, 0.35f},
                                           {-2.3f, -2.5f}, {-37, -40}, {10, 10},     {0, 0}};
  for (auto [v, atteso] : inizi) Vicino(atteso, TrovaInizioScala(v), "TrovaInizioScala");
  // The start of 123.4 lies a few units in the last place above 100.
  EXPECT_EQ(TrovaInizioScala(123.4f), 100.00001f);

  const std::pair<float, float> intervalli[] = {{3000, 3500}, {300, 350},   {30, 35},   {20, 25},
                                                {2500, 2500}, {2600, 3000}, {0.3f, 1},  {13.7f, 14},
                                                {-5, 0},      {5001, 6000}, {501, 600}, {51, 60}};
  for (auto [r, atteso] : intervalli) Vicino(atteso, ArrotondaIntervallo(r), "ArrotondaIntervallo");

  const std::pair<float, float> mantisse[] = {{10, 10}, {100, 10}, {0.05f, 5}, {-370, -3.7f}, {0, 0}, {1, 1}};
  for (auto [x, atteso] : mantisse) Vicino(atteso, TrovaMantissa(x), "TrovaMantissa");
  EXPECT_EQ(TrovaMantissa(INFINITY), 0.0f);
  EXPECT_EQ(TrovaMantissa(NAN), 0.0f);

  EXPECT_EQ(ArrotondaEccesso(2.1f), 3);
  EXPECT_EQ(ArrotondaEccesso(-2.9f), -2);
  EXPECT_EQ(ArrotondaEccesso(4.0f), 4);

  const float v[] = {5, 3, 8, -1, 4};
  EXPECT_EQ(TrovaMinimoVettore(v, 0, 4), -1);
  EXPECT_EQ(TrovaMassimoVettore(v, 1, 3), 8);
  EXPECT_EQ(TrovaMassimoVettore(v, 2, 1), 8);
}

TEST(GraficiScala, RandomRangesAreCovered) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> esponente(-2, 5), frazione(0, 1);
  const float moltiplicatori[] = {1, 10, 100, 1000};
  for (int k = 0; k < 20000; ++k) {
    const float scala = std::pow(10.0f, esponente(rng));
    float a = (frazione(rng) - 0.3f) * scala, b = a + frazione(rng) * scala;
    if (k % 7 == 0) a = 0;
    const float m = moltiplicatori[k % 4];
    float inizio, passo;
    int16_t n;
    ArrotondaScala(a, b, m, inizio, passo, n);
    SCOPED_TRACE(testing::Message() << a << " .. " << b << " M " << m);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 10);
    ASSERT_LE(inizio, a);
    // The end reaches the maximum at the precision of M.
    const float fine = n * passo + inizio;
    // The end is short of the maximum by less than half a unit of M.
    ASSERT_GE(static_cast<double>(fine), b - 0.5 / m - 1e-5 * std::max(1.0, std::fabs(static_cast<double>(b))))
        << "end " << fine;
  }
}

// A range the designer typed keeps both ends; the divisions are the most whose step is
// round, or a rounded axis's count when no step of the range is.
TEST(GraficiScala, ExactAxisKeepsTheTypedEnds) {
  struct Riga {
    float a, b;
    int n;
    float passo;
  };
  const Riga righe[] = {
      {0, 1200, 8, 150}, {0, 1000, 10, 100},   {0, 360, 9, 40},        {100, 200, 10, 10},
      {-5, 5, 10, 1},    {0, 0.3f, 10, 0.03f}, {6000, 13000, 7, 1000},
  };
  for (const Riga& r : righe) {
    SCOPED_TRACE(std::to_string(r.a) + ".." + std::to_string(r.b));
    float inizio = -1, passo = -1;
    int16_t n = -1;
    ScalaEsatta(r.a, r.b, 1, inizio, passo, n);
    EXPECT_EQ(inizio, r.a);
    EXPECT_EQ(n, r.n);
    Vicino(r.passo, passo, "step");
    Vicino(r.b, n * passo + inizio, "end");
  }
  // No round step: the count of the rounded axis, the ends still as typed.
  float inizio = 0, passo = 0;
  int16_t n = 0;
  ScalaEsatta(10.25f, 300.125f, 1000, inizio, passo, n);
  EXPECT_EQ(inizio, 10.25f);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 10);
  Vicino(300.125, n * passo + inizio, "end");
}
