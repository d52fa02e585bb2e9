#pragma once
// Qt's texts as GoogleTest prints them in a failure: the text itself, not the object's
// bytes. Every test file sees these first (the test programs' build puts this header
// before each of them), so no comparison of a QString prints otherwise.
#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Bytes: as text where they are UTF-8, each other byte (and each control) as \xNN; a long
// array (a whole file) by its first 256 bytes and its size.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
  constexpr qsizetype Mostrati = 256;
  const QByteArray inizio = b.left(Mostrati);
  const bool utf8 = QString::fromUtf8(inizio).toUtf8() == inizio;
  *os << '"';
  for (const char c : inizio) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 0x20 && u < 0x7F && c != '"' && c != '\\') || (u >= 0x80 && utf8)) *os << c;
    else {
      static const char cifre[] = "0123456789ABCDEF";
      *os << "\\x" << cifre[u >> 4] << cifre[u & 15];
    }
  }
  *os << '"';
  if (b.size() > Mostrati) *os << "... (" << b.size() << " bytes in all)";
}
