#include "platform/VbVal.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Platform {

double Val(std::string_view text) {
  // Blanks, tabs and line feeds are skipped anywhere in the number.
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
  size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) num += s[i++];
  bool digits = false, dot = false;
  while (i < s.size()) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      num += c;
      digits = true;
      ++i;
    } else if (c == '.' && !dot) {
      num += c;
      dot = true;
      ++i;
    } else break;
  }
  if (!digits) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ex += s[j++];
    size_t start = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ex += s[j++];
    if (j > start) num += ex;
  }
  // from_chars reads the point whatever the C locale says (strtod would stop at it
  // under a decimal-comma locale); it takes no plus sign. Out of range reads as 0.
  const char* first = num.data();
  if (*first == '+') ++first;
  double v = 0.0;
  if (std::from_chars(first, num.data() + num.size(), v).ec != std::errc()) return 0.0;
  if (!std::isfinite(v)) return 0.0;
  return v;
}

} // namespace Platform
