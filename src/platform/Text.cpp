/*
 * Latin-1 text helpers in the manner of BASIC string functions, working on std::string bytes:
 * conversion to and from QString, fixed-length padding, trimming of blanks, case changes, and
 * 1-based Left/Right/Mid/InStr with clamped counts. Texts for which CarriesPath holds change case
 * through ShownChars instead of byte by byte.
 */
#include "platform/Text.h"

#include <algorithm>

#include "platform/Path.h"

namespace Platform {

QString FromLatin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

std::string ToLatin1(const QString& s) {
  std::string out;
  out.reserve(s.size());
  // A UTF-16 unit above 255 can't be one Latin-1 byte, so it becomes '?'; a character held as a
  // surrogate pair gives two '?'.
  for (QChar c : s) out += c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
  return out;
}

std::string FixedText(std::string_view s, size_t n) {
  // Example: FixedText("abc", 5) gives "abc  ", and FixedText("abcdef", 3) gives "abc".
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

std::string LTrim(std::string_view s) {
  // Only the space character counts as a blank, so tabs stay; a text made only of blanks gives an
  // empty string.
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

static unsigned char UpperLatin1(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Latin-1 lower-case letters 0xE0-0xFE lie 32 above their capitals; 0xF7 (the division sign) is
  // left out, and 0xFF lies outside the range, so it stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}
static unsigned char LowerLatin1(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // Mirror of UpperLatin1: 0xD7 (the multiplication sign) is left out, and 0xDF lies outside the
  // range, so it stays lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

std::string UCase(std::string_view s) {
  // A path PathInText put into the text changes case in the characters it shows.
  if (CarriesPath(s)) return ShownChars(s).Upper();
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(UpperLatin1(static_cast<unsigned char>(c)));
  return out;
}

std::string LCase(std::string_view s) {
  if (CarriesPath(s)) return ShownChars(s).Lower();
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(LowerLatin1(static_cast<unsigned char>(c)));
  return out;
}

std::string Left(std::string_view s, long n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, std::min<size_t>(static_cast<size_t>(n), s.size())));
}

std::string Right(std::string_view s, long n) {
  if (n <= 0) return {};
  size_t k = std::min<size_t>(static_cast<size_t>(n), s.size());
  // Right("hello", 2): k = 2 and substr(3) gives "lo"; an n larger than the size gives the whole
  // text.
  return std::string(s.substr(s.size() - k));
}

std::string Mid(std::string_view s, long start, long n) {
  if (start < 1) start = 1;
  // Mid("hello", 2, 3): b = 1 and the result is "ell"; a start of 0 or less acts as 1, a start
  // past the end gives empty, and a negative n takes the rest.
  size_t b = static_cast<size_t>(start - 1);
  if (b >= s.size()) return {};
  if (n < 0) return std::string(s.substr(b));
  return std::string(s.substr(b, static_cast<size_t>(n)));
}

long InStr(std::string_view s, std::string_view what, long start) {
  if (start < 1) start = 1;
  size_t b = static_cast<size_t>(start - 1);
  // b equal to the size is still searched, so an empty `what` there returns size + 1; a start
  // beyond that returns 0. Example: InStr("abcabc", "c", 4) finds index 5 and returns 6.
  if (b > s.size()) return 0;
  size_t p = s.find(what, b);
  return p == std::string_view::npos ? 0 : static_cast<long>(p + 1);
}

} // namespace Platform
