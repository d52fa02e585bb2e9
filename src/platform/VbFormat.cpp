#include "platform/VbFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Decimal digits of |v| with 15 significant digits (the precision numbers are
// shown at), so that 0.85 stays 0.85 and 2.675 rounds to 2.68.
struct Decimal {
  std::vector<int> digits; // most significant first
  int pointPos = 0;        // number of digits before the decimal point
};

Decimal ToDecimal(double a) {
  Decimal d;
  if (a == 0) {
    d.digits = {0};
    d.pointPos = 1;
    return d;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", a); // d.dddddddddddddde±xx
  std::string s(buf);
  auto e = s.find('e');
  int exp = std::stoi(s.substr(e + 1));
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') d.digits.push_back(s[i] - '0');
  d.pointPos = exp + 1;
  return d;
}

// Rounds to `decimals` places, half away from zero; returns integer and fraction digits.
void RoundDigits(double a, int decimals, std::string& intPart, std::string& fracPart) {
  Decimal d = ToDecimal(a);
  // Pad so that every needed position exists.
  while (d.pointPos <= 0) {
    d.digits.insert(d.digits.begin(), 0);
    ++d.pointPos;
  }
  int keep = d.pointPos + decimals; // digits kept
  while ((int)d.digits.size() < keep + 1) d.digits.push_back(0);
  bool up = d.digits[keep] >= 5;
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0) {
      if (++d.digits[i] < 10) break;
      d.digits[i] = 0;
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), 1);
      ++d.pointPos;
    }
  }
  intPart.clear();
  fracPart.clear();
  for (int i = 0; i < d.pointPos; ++i) intPart += char('0' + d.digits[i]);
  for (int i = d.pointPos; i < (int)d.digits.size(); ++i) fracPart += char('0' + d.digits[i]);
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

bool IsDigitPlaceholder(char c) { return c == '#' || c == '0'; }

} // namespace

std::string Format(double v, std::string_view pattern) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  if (pattern.empty()) {
    // to_chars writes a point under any C locale, as %g would not.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
  }
  // Split the pattern: literal prefix, number picture, literal suffix.
  size_t first = std::string_view::npos, last = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (IsDigitPlaceholder(pattern[i]) || pattern[i] == '.') {
      if (first == std::string_view::npos) first = i;
      last = i;
    }
  }
  if (first == std::string_view::npos) return std::string(pattern);
  std::string_view prefix = pattern.substr(0, first);
  std::string_view picture = pattern.substr(first, last - first + 1);
  std::string_view suffix = pattern.substr(last + 1);

  size_t dot = picture.find('.');
  std::string_view intPic = picture.substr(0, dot);
  std::string_view fracPic = dot == std::string_view::npos ? std::string_view{} : picture.substr(dot + 1);
  int intRequired = 0;
  for (char c : intPic)
    if (c == '0') ++intRequired;
  int fracMax = 0, fracMin = 0;
  for (size_t i = 0; i < fracPic.size(); ++i) {
    if (IsDigitPlaceholder(fracPic[i])) {
      ++fracMax;
      if (fracPic[i] == '0') fracMin = fracMax; // digits up to the last '0' are required
    }
  }

  std::string ip, fp;
  RoundDigits(std::fabs(v), fracMax, ip, fp);
  while ((int)fp.size() > fracMin && !fp.empty() && fp.back() == '0') fp.pop_back();
  while ((int)ip.size() < intRequired) ip.insert(ip.begin(), '0');

  std::string out(prefix);
  if (v < 0) out += '-';
  out += ip;
  if (dot != std::string_view::npos) out += '.';
  out += fp;
  out += suffix;
  return out;
}

} // namespace Platform
