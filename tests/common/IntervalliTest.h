#pragma once
// A range hint against its box's check: the hint's ends pass the box's own rule, one typing
// step beyond each is refused, and the unit after the range is the box's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/VbVal.h"

namespace TestSupport {

// The check of a page with one box typed: the refusal message, "" when the page passes.
using ProvaCasella = std::function<std::string(const std::string& testo)>;

// hint: "... [a; b] unit"; decimali: the decimals the box lets the user type.
inline void IntervalloConcorda(const std::string& hint, const std::string& unita, int decimali,
                               const ProvaCasella& prova, const std::string& caso) {
  const auto i = hint.rfind('['), j = hint.find("; ", i), k = hint.find("] ", j);
  ASSERT_TRUE(i != std::string::npos && j != std::string::npos && k != std::string::npos) << caso << ": " << hint;
  const std::string a = hint.substr(i + 1, j - i - 1), b = hint.substr(j + 2, k - j - 2);
  EXPECT_EQ(hint.substr(k + 2), unita) << caso << ": " << hint;
  const double passo = std::pow(10.0, -decimali);
  auto testo = [&](double v) {
    char t[64];
    std::snprintf(t, sizeof t, "%.*f", decimali, v);
    return std::string(t);
  };
  const std::string sotto = prova(testo(Platform::Val(a) - passo));
  const std::string sopra = prova(testo(Platform::Val(b) + passo));
  EXPECT_NE(sotto, "") << caso << ": a step below " << hint << " passes";
  EXPECT_NE(sopra, "") << caso << ": a step above " << hint << " passes";
  // At an end the page passes, or another rule (one that ties boxes together) refuses it.
  EXPECT_NE(prova(a), sotto) << caso << ": the lower end of " << hint << " is refused: " << sotto;
  EXPECT_NE(prova(b), sopra) << caso << ": the upper end of " << hint << " is refused: " << sopra;
}

} // namespace TestSupport
