// A stored value named in a message reads as its box shows it: no more decimals than the
// box's pattern, and no pattern's digits added to a value that has fewer.
#include <gtest/gtest.h>

#include "core/GeneraleNumeri.h"

TEST(TestoMemorizzato, AValueReadsAsItsBoxShowsIt) {
  struct Caso {
    float valore;
    const char* formato;
    const char* atteso;
  } const casi[] = {
      {21.010937f, "##0.0##", "21.011"},   // an effective height
      {40.0f / 25.4f, "##0.0##", "1.575"}, // 40 mm in inches
      {179.8125f, "##0.0#", "179.81"},     // a timing angle
      {60.0f, "##0.0##", "60"},            // as exact as the box
      {54.5f, "##0.0##", "54.5"},
      {-31.03f, "##0.0##", "-31.03"},
      {1e30f, "##0.0##", "1e+30"},   // no 31-digit spelling
      {12.345678f, "", "12.345678"}, // no pattern: a count, as stored
  };
  for (const Caso& c : casi) EXPECT_EQ(Generale::TestoMemorizzato(c.valore, c.formato), c.atteso) << c.valore;
}
