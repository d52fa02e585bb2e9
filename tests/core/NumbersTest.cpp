// Number display and the keystroke rules of numeric boxes, on plain text states.
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

#include "TestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"

using namespace Generale;

namespace {

TEST(NumbersFormat, PatternThenPointFixUps) {
  struct Caso {
    double valore;
    const char* formato;
    const char* atteso;
  } casi[] = {
      {0.5, "##0.0##", "0.5"},
      {0.85, "##.0#", "0.85"}, // a leading point gets its zero
      {14000, "##.0#", "14000.0"},
      {-0.5, "##.0#", "-.5"}, // only a text that begins with the point does
      {5, "#.##", "5"},       // a trailing point is dropped
      {0, "##.0#", "0.0"},
      {1.2345, "##0.0##", "1.235"},
      {73.5499, "0.00", "73.55"},
      {-12.25, "###0.0", "-12.3"},
      // A value that rounds to nothing shows no sign.
      {-0.001, "0.00", "0.00"},
      {-0.0, "##0.0#", "0.0"},
      {-0.004, "#.##", "0"},
      {-0.02, "0.00", "-0.02"},
      // A negative value whose decimals are zeros keeps its sign, whole or not.
      {-5, "0.00", "-5.00"},
      {-5, "##0.0#", "-5.0"},
      {-5, "#", "-5"},
      {-0.5, "0.00", "-0.50"},
      {-10, "0.0", "-10.0"},
  };
  for (const Caso& c : casi) EXPECT_EQ(FormattaNumero(c.valore, c.formato), c.atteso) << c.valore << " " << c.formato;
}

TEST(NumbersFormat, CommaSeparatorBecomesAPoint) {
  struct Caso {
    const char* grezzo;
    const char* atteso;
  } casi[] = {{"12,5", "12.5"}, {",85", "0.85"}, {"5,", "5"}, {"1,2,3", "1.2,3"}, {"", ""}, {"-,5", "-.5"}};
  for (const Caso& c : casi) EXPECT_EQ(NormalizzaNumero(c.grezzo), c.atteso) << c.grezzo;
}

TEST(NumbersFormat, DecimalCommaLocaleStillShowsPoints) {
  const QLocale prima;
  const std::string cPrima = std::setlocale(LC_ALL, nullptr);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (const char* nome : {"de_DE.UTF-8", "de_DE.utf8", "it_IT.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, nome)) break;
  const std::string a = FormattaNumero(0.85, "##.0#");
  const std::string b = FormattaNumero(14000, "##.0#");
  const std::string c = FormattaNumero(-0.5, "##.0#");
  const std::string d = FormattaNumero(1.181, "##0.0##");
  std::setlocale(LC_ALL, cPrima.c_str());
  QLocale::setDefault(prima);
  EXPECT_EQ(a, "0.85");
  EXPECT_EQ(b, "14000.0");
  EXPECT_EQ(c, "-.5");
  EXPECT_EQ(d, "1.181");
}

TEST(NumbersFormat, TextValuesAreFormattedWhenNumeric) {
  EXPECT_EQ(FormattaNumero(std::string_view("54"), "##.0#"), "54.0");
  EXPECT_EQ(FormattaNumero(std::string_view(" -0.5 "), "##0.0"), "-0.5");
  EXPECT_EQ(FormattaNumero(std::string_view("1e3"), "0.0"), "1000.0");
  EXPECT_EQ(FormattaNumero(std::string_view("n/a"), "##.0#"), "n/a");
  EXPECT_EQ(FormattaNumero(std::string_view("12abc"), "##.0#"), "12abc");
}

TEST(NumbersFormat, ShownTextWithFallbackAndFlag) {
  EXPECT_EQ(TestoNumero("old", 0, "##0.0##", 0, 54.0), "54.0");
  EXPECT_EQ(TestoNumero("old", 0, "##0.0##", 0, 0.85), "0.85");
  EXPECT_EQ(TestoNumero("old", 3.5, "##0.0##", 0, 54.0), "3.5");
  EXPECT_EQ(TestoNumero("old", 0, "##0.0##", -1, ""), "0");
  EXPECT_EQ(TestoNumero("old", 0, "##0.0##", 0, ""), "");
  EXPECT_EQ(TestoNumero("old", 0, "##0.0##", 1, ""), "old");
  EXPECT_EQ(TestoNumero("old", 0, "##0.0##", 1, "54"), "54.0");
  EXPECT_EQ(TestoNumero("old", -2.25, "##0.0#", 0, ""), "-2.25");
}

TEST(NumbersFilter, ResultingText) {
  struct Caso {
    const char* testo;
    int s, l;
    int16_t tasto;
    const char* atteso; // nullptr: nothing to check
  } casi[] = {
      {"54", 2, 0, '7', "547"},          {"54", 0, 2, '6', "6"},
      {"1.25", 1, 2, '9', "195"},        {"54", 1, 0, TastoBackspace, "4"},
      {"54", 0, 1, TastoBackspace, "4"}, {"54", 0, 0, TastoBackspace, nullptr},
      {"54", 0, 0, TastoCanc, "4"},      {"54", 1, 1, TastoCanc, "5"},
      {"54", 2, 0, TastoCanc, nullptr},  {"54", 9, 9, '1', "541"}, // caret and selection held inside the text
      {"54", 1, 0, TastoInvio, nullptr},
  };
  for (const Caso& c : casi) {
    auto r = TestoRisultante({c.testo, c.s, c.l}, c.tasto);
    SCOPED_TRACE(testing::Message() << c.testo << " s=" << c.s << " l=" << c.l << " key=" << c.tasto);
    if (c.atteso) {
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(*r, c.atteso);
    } else {
      EXPECT_FALSE(r.has_value());
    }
  }
}

struct CasoDecimale {
  const char* testo;
  int s, l;
  float minimo, massimo;
  int16_t decimali;
  int16_t tasto;
  int16_t esito;
};

TEST(NumbersFilter, DecimalKeys) {
  const CasoDecimale casi[] = {
      // The box edits in place within the range: replacing "54" by "6" would leave 6 < 30.
      {"54", 0, 2, 30, 100, 2, '6', -1},
      {"54", 2, 0, 30, 100, 2, '0', -1}, // 540 > 100
      {"54", 0, 1, 30, 100, 2, '7', 0},
      // Decimals: full after the point, free before it while in range.
      {"1.25", 4, 0, 0, 100, 2, '3', -1},
      {"1.25", 3, 0, 0, 100, 2, '3', -1},
      {"1.25", 1, 0, 0, 100, 2, '5', 0},
      {"1.25", 0, 0, 0, 100, 2, '9', 0},
      {"91.25", 0, 0, 0, 100, 2, '9', -1},
      {"1.25", 3, 1, 0, 100, 2, '7', 0}, // the selected decimal makes room
      {"1.2", 3, 0, 0, 100, 2, '7', 0},
      // The point: a first one where the decimals allow it, no range check.
      {"125", 1, 0, 0, 100, 2, '.', 0},
      {"125", 0, 0, 0, 100, 2, '.', -1}, // three decimals
      {"54", 0, 0, 30, 100, 2, '.', 0},  // .54 is below 30 yet accepted
      {"54", 2, 0, 0, 100, 0, '.', 0},
      {"54", 1, 0, 0, 100, 0, '.', -1},
      // A second point only over the first one.
      {"1.25", 4, 0, 0, 100, 2, '.', -1},
      {"1.25", 0, 1, 0, 100, 2, '.', -1},
      {"1.25", 1, 1, 0, 100, 2, '.', 0},
      {"1.25", 0, 4, 0, 100, 2, '.', 0},
      {"51.25", 1, 2, 0, 100, 2, '.', 0}, // 5.25
      // Minus: at the start only, once, and only when the minimum allows it.
      {"5", 0, 0, -10, 10, 2, '-', 0},
      {"5", 1, 0, -10, 10, 2, '-', -1},
      {"5", 0, 0, 0, 10, 2, '-', -1},
      {"-5", 0, 0, -10, 10, 2, '-', -1},
      {"-5", 0, 1, -10, 10, 2, '-', 0},
      {"50", 0, 0, -10, 10, 2, '-', -1}, // -50 < -10
      // A sign alone reads as 0: a box whose values have none takes no sign at all.
      {"", 0, 0, 0, 10, 2, '-', -1},
      {"", 0, 0, 0.5f, 10, 2, '-', -1},
      {"0", 0, 0, 0, 10, 2, '-', -1},
      {"", 0, 0, -10, 10, 2, '-', 0},
      // Deletions: checked when they change the text.
      {"54", 2, 0, 30, 100, 2, TastoCanc, 0},
      {"54", 0, 0, 30, 100, 2, TastoBackspace, 0},
      {"54", 0, 0, 30, 100, 2, TastoCanc, -1}, // 4 < 30
      {"54", 2, 0, 30, 100, 2, TastoBackspace, -1},
      {"54", 0, 2, 30, 100, 2, TastoCanc, -1}, // empty reads as 0
      {"54", 0, 2, 0, 100, 2, TastoBackspace, 0},
      {"154", 1, 0, 0, 100, 2, TastoBackspace, 0},
      {"1.5", 2, 0, 0, 10, 2, TastoBackspace, -1}, // 15 > 10
      // Enter always, anything else never.
      {"54", 1, 0, 30, 100, 2, TastoInvio, 0},
      {"54", 1, 0, 30, 100, 2, ',', -1},
      {"54", 1, 0, 30, 100, 2, 'e', -1},
      {"54", 1, 0, 30, 100, 2, ' ', -1},
      {"54", 1, 0, 30, 100, 2, '+', -1},
      {"54", 1, 0, 30, 100, 2, 0, -1},
      // Limits compare in single precision.
      {"0.", 2, 0, 0.1f, 1, 2, '1', 0},
  };
  for (const CasoDecimale& c : casi) {
    SCOPED_TRACE(testing::Message() << '"' << c.testo << "\" s=" << c.s << " l=" << c.l << " [" << c.minimo << ";"
                                    << c.massimo << "] dec=" << c.decimali << " key=" << c.tasto);
    const int beep = Platform::BeepCount();
    EXPECT_EQ(FiltraTastoDecimale({c.testo, c.s, c.l}, c.minimo, c.massimo, c.decimali, c.tasto), c.esito);
    EXPECT_EQ(Platform::BeepCount() - beep, c.esito == -1 ? 1 : 0);
  }
}

TEST(NumbersFilter, IntegerKeys) {
  struct Caso {
    const char* testo;
    int s, l;
    double minimo, massimo;
    int16_t tasto;
    int16_t esito;
  } casi[] = {
      {"1", 1, 0, 1, 10, '0', 0},
      {"5", 1, 0, 1, 10, '1', -1}, // 51 > 10
      {"5", 0, 1, 1, 10, '0', -1}, // 0 < 1
      {"5", 1, 0, 1, 10, '.', -1},
      {"5", 0, 0, -10, 10, '-', -1},
      {"15", 1, 0, 1, 10, TastoBackspace, 0},
      {"15", 2, 0, 2, 10, TastoBackspace, -1},
      {"15", 0, 0, 2, 10, TastoCanc, 0},
      {"15", 2, 0, 2, 100, TastoCanc, 0}, // nothing after the caret
      {"15", 0, 0, 2, 100, TastoBackspace, 0},
      {"5", 1, 0, 1, 10, TastoInvio, 0},
      {"5", 1, 0, 1, 10, 'x', -1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << '"' << c.testo << "\" s=" << c.s << " l=" << c.l << " key=" << c.tasto);
    const int beep = Platform::BeepCount();
    EXPECT_EQ(FiltraTastoIntero({c.testo, c.s, c.l}, c.minimo, c.massimo, c.tasto), c.esito);
    EXPECT_EQ(Platform::BeepCount() - beep, c.esito == -1 ? 1 : 0);
  }
}

TEST(NumbersFilter, InsertedTextMustLeaveANumberInRange) {
  struct Caso {
    const char* testo;
    int s, l;
    const char* inserito;
    int16_t esito;
  } decimali[] = {
      {"", 0, 0, "75", 0},     {"54", 0, 2, "75.5", 0}, {"54", 0, 2, "75.125", -1}, // three decimals
      {"54", 0, 2, "150", -1}, {"54", 0, 2, "7a", -1},  {"54", 0, 2, "1e2", -1},    {"54", 0, 2, " 75", -1},
      {"54", 0, 2, "-5", -1},  {"54", 2, 0, ".5", 0},   {"5.4", 3, 0, ".1", -1}, // a second point
      {"5", 1, 0, "2", 0},     {"5", 0, 0, "2", -1},                             // 25 < 30
      {"54", 0, 2, "", -1},                                                      // empty reads as 0, below 30
  };
  for (const Caso& c : decimali) {
    SCOPED_TRACE(c.inserito);
    EXPECT_EQ(FiltraTestoDecimale({c.testo, c.s, c.l}, c.inserito, 30, 100, 2), c.esito);
  }
  EXPECT_EQ(FiltraTestoDecimale({"", 0, 0}, "-5.5", -10, 10, 1), 0);
  EXPECT_EQ(FiltraTestoDecimale({"", 0, 0}, "5-", -10, 10, 1), -1);
  // A pasted sign where the range has none: "-" and "-0" read as 0, yet no value has a sign.
  EXPECT_EQ(FiltraTestoDecimale({"", 0, 0}, "-", 0, 10, 1), -1);
  EXPECT_EQ(FiltraTestoDecimale({"", 0, 0}, "-0", 0, 10, 1), -1);
  EXPECT_EQ(FiltraTestoDecimale({"", 0, 0}, "-", -10, 10, 1), 0);
  EXPECT_EQ(FiltraTestoIntero({"1", 1, 0}, "2", 1, 100), 0);
  EXPECT_EQ(FiltraTestoIntero({"1", 1, 0}, "2.0", 1, 100), -1);
  EXPECT_EQ(FiltraTestoIntero({"1", 1, 0}, "234", 1, 100), -1);
  EXPECT_EQ(FiltraTestoIntero({"1", 0, 1}, "-1", -5, 100), -1);
}

TEST(NumbersMessage, OutOfRangeNamesTheValue) {
  TestSupport::ScriptedMessages messaggi;
  LOADTXT2::MsgBox = {"", "Value out of range", "Please correct it."};
  const int beep = Platform::BeepCount();
  SegnalaValoreErrato("alesaggio");
  EXPECT_EQ(Platform::BeepCount() - beep, 1);
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_EQ(messaggi.Shown()[0].prompt, "Value out of range: ALESAGGIO. Please correct it.");
  EXPECT_EQ(messaggi.Shown()[0].style, Platform::vbCritical);
  EXPECT_EQ(messaggi.Shown()[0].title, "");
}

} // namespace
