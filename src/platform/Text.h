#pragma once
// Texts are held as std::string of Latin-1 (CP1252) bytes, as the files store them.
#include <QString>
#include <string>
#include <string_view>

namespace Platform {

QString FromLatin1(std::string_view s);
std::string ToLatin1(const QString& s); // characters outside Latin-1 become '?'

// Fixed-length text: cut to n, or padded with blanks to n.
std::string FixedText(std::string_view s, size_t n);
std::string Trim(std::string_view s); // leading and trailing blanks
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s); // ASCII and Latin-1 letters
std::string LCase(std::string_view s);
// Left, Right, Mid (1-based start); counts past either end are clamped.
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
std::string Mid(std::string_view s, long start, long n = -1);
// InStr with 1-based result, 0 when absent; start is 1-based.
long InStr(std::string_view s, std::string_view what, long start = 1);

} // namespace Platform
