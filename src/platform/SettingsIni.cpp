#include "platform/SettingsIni.h"

#include <QMap>
#include <QStringList>
#include <vector>

namespace Platform {

namespace {

bool Hex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
int OctValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }
bool Blank(char c) { return c == ' ' || c == '\t'; }

// ---- writing ---------------------------------------------------------------------------

// Letters, digits, '_', '-' and '.' stand as they are; '/' becomes '\'; any other
// character is written as %XX, or %UXXXX beyond Latin-1.
void EscapeKey(QStringView key, QByteArray& out) {
  static const char digits[] = "0123456789ABCDEF";
  for (const QChar q : key) {
    const char16_t c = q.unicode();
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                       c == u'-' || c == u'.';
    if (c == u'/') {
      out += '\\';
    } else if (plain) {
      out += static_cast<char>(c);
    } else if (c <= 0xFF) {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 0xF];
    } else {
      out += "%U";
      for (int shift = 12; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
    }
  }
}

// A text value: control characters, quotes and backslashes escaped, the rest in UTF-8;
// in quotes when it holds a separator (',' ';' '=') or starts or ends with a blank. A
// character written as a number is followed by no hex digit that would join it.
void EscapeString(const QString& s, QByteArray& out) {
  const qsizetype start = out.size();
  bool quotes = false;
  bool afterNumber = false; // the last character went out as \x.. or \0
  QString run;              // ordinary characters waiting to go out as UTF-8
  auto flush = [&] {
    out += run.toUtf8();
    run.clear();
  };
  for (const QChar q : s) {
    const char16_t c = q.unicode();
    if (c == u';' || c == u',' || c == u'=') quotes = true;
    if (afterNumber && Hex(c)) {
      flush();
      out += "\\x" + QByteArray::number(c, 16);
      continue;
    }
    afterNumber = false;
    const char* escape = nullptr;
    switch (c) {
    case u'\a':
      escape = "\\a";
      break;
    case u'\b':
      escape = "\\b";
      break;
    case u'\f':
      escape = "\\f";
      break;
    case u'\n':
      escape = "\\n";
      break;
    case u'\r':
      escape = "\\r";
      break;
    case u'\t':
      escape = "\\t";
      break;
    case u'\v':
      escape = "\\v";
      break;
    case u'"':
      escape = "\\\"";
      break;
    case u'\\':
      escape = "\\\\";
      break;
    default:
      break;
    }
    if (escape) {
      flush();
      out += escape;
    } else if (c == 0) {
      flush();
      out += "\\0";
      afterNumber = true;
    } else if (c <= 0x1F) {
      flush();
      out += "\\x" + QByteArray::number(c, 16);
      afterNumber = true;
    } else {
      run += q;
    }
  }
  flush();
  if (quotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
    out.insert(start, '"');
    out += '"';
  }
}

// The text a value is stored as. A text that starts with '@' gets a second one, which
// reading takes away again; the program stores only texts.
QString ValueText(const QVariant& v) {
  if (!v.isValid()) return QStringLiteral("@Invalid()");
  if (v.metaType().id() == QMetaType::QByteArray)
    return QStringLiteral("@ByteArray(") + QLatin1StringView(v.toByteArray()) + u')';
  QString s = v.toString();
  if (s.contains(QChar::Null)) return QStringLiteral("@String(") + s + u')';
  if (s.startsWith(u'@')) s.prepend(u'@');
  return s;
}

void EscapeValue(const QVariant& v, QByteArray& out) {
  const int type = v.metaType().id();
  if (type == QMetaType::QStringList || type == QMetaType::QVariantList) {
    const QVariantList items = v.toList();
    if (items.isEmpty()) out += "@Invalid()";
    for (qsizetype i = 0; i < items.size(); ++i) {
      if (i > 0) out += ", ";
      EscapeString(ValueText(items[i]), out);
    }
    return;
  }
  EscapeString(ValueText(v), out);
}

// ---- reading ---------------------------------------------------------------------------

QString UnescapeKey(QByteArrayView raw) {
  const QString s = QString::fromUtf8(raw);
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size();) {
    const QChar c = s[i];
    if (c == u'\\') {
      out += u'/';
      ++i;
      continue;
    }
    if (c == u'%' && i + 1 < s.size()) {
      const bool wide = s[i + 1] == u'U';
      const qsizetype first = i + (wide ? 2 : 1), count = wide ? 4 : 2;
      if (first + count <= s.size()) {
        bool ok = false;
        const ushort code = QStringView(s).sliced(first, count).toUShort(&ok, 16);
        if (ok) {
          out += QChar(code);
          i = first + count;
          continue;
        }
      }
    }
    out += c;
    ++i;
  }
  return out;
}

QVariant TextValue(const QString& s) {
  if (!s.startsWith(u'@')) return s;
  if (s.endsWith(u')')) {
    if (s.startsWith(QLatin1StringView("@ByteArray("))) return QStringView(s).sliced(11).chopped(1).toLatin1();
    if (s.startsWith(QLatin1StringView("@String("))) return QStringView(s).sliced(8).chopped(1).toString();
    if (s == QLatin1StringView("@Invalid()")) return QVariant();
  }
  if (s.startsWith(QLatin1StringView("@@"))) return s.sliced(1);
  return s;
}

QVariant ListValue(const QStringList& items) {
  // A list with a typed item ("@...") is a list of values; otherwise a list of texts.
  for (const QString& item : items)
    if (item.startsWith(u'@') && !item.startsWith(QLatin1StringView("@@"))) {
      QVariantList values;
      for (const QString& i : items) values.append(TextValue(i));
      return values;
    }
  QStringList texts = items;
  for (QString& t : texts)
    if (t.startsWith(QLatin1StringView("@@"))) t.remove(0, 1);
  return texts;
}

// A value as written after '=': quotes group, backslashes escape, unquoted commas part
// the items of a list, blanks around an unquoted item are dropped.
QVariant UnescapeValue(QByteArrayView v) {
  const qsizetype n = v.size();
  QString cur;
  QStringList items;
  bool list = false, inQuotes = false, quoted = false;
  qsizetype i = 0;
  qsizetype keep = 0; // blanks of cur before this index are never dropped
  auto skipBlanks = [&] {
    while (i < n && Blank(v[i])) ++i;
    keep = cur.size();
  };
  auto dropBlanks = [&] {
    qsizetype k = cur.size();
    while (k > keep && (cur[k - 1] == u' ' || cur[k - 1] == u'\t')) --k;
    cur.truncate(k);
  };
  skipBlanks();
  while (i < n) {
    const char c = v[i];
    if (c == '\\') {
      if (++i >= n) break;
      const char e = v[i++];
      static const char simple[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                       {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      bool done = false;
      for (const auto& s : simple)
        if (e == s[0]) {
          cur += QLatin1Char(s[1]);
          done = true;
          break;
        }
      if (!done && e == 'x' && i < n && HexValue(v[i]) >= 0) {
        char16_t code = 0;
        for (int h; i < n && (h = HexValue(v[i])) >= 0; ++i) code = static_cast<char16_t>((code << 4) + h);
        cur += QChar(code);
      } else if (!done && OctValue(e) >= 0) {
        char16_t code = static_cast<char16_t>(OctValue(e));
        for (int o; i < n && (o = OctValue(v[i])) >= 0; ++i) code = static_cast<char16_t>((code << 3) + o);
        cur += QChar(code);
      } else if (!done && (e == '\n' || e == '\r')) {
        // A line end after a backslash continues the value; its pair goes with it.
        if (i < n && (v[i] == '\n' || v[i] == '\r') && v[i] != e) ++i;
      }
      keep = cur.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipBlanks();
    } else if (c == ',' && !inQuotes) {
      if (!quoted) dropBlanks();
      list = true;
      items.append(cur);
      cur.clear();
      quoted = false;
      ++i;
      skipBlanks();
    } else {
      qsizetype j = i + 1;
      while (j < n && v[j] != '\\' && v[j] != '"' && v[j] != ',') ++j;
      cur += QString::fromUtf8(v.sliced(i, j - i));
      i = j;
    }
  }
  if (!quoted) dropBlanks();
  if (!list) return TextValue(cur);
  items.append(cur);
  return ListValue(items);
}

// One logical line of the text from `i`: blank lines and comments (';' first) are
// skipped; a line ends at an unquoted line end or ';'; a backslash keeps the next
// character (a line end too). False at the end of the text.
bool NextLine(const QByteArray& d, qsizetype& i, qsizetype& start, qsizetype& end, qsizetype& equals) {
  const qsizetype n = d.size();
  for (;;) {
    while (i < n && (Blank(d[i]) || d[i] == '\n' || d[i] == '\r')) ++i;
    if (i >= n) return false;
    if (d[i] != ';') break;
    while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
  }
  start = i;
  equals = -1;
  bool inQuotes = false;
  for (; i < n; ++i) {
    const char c = d[i];
    if (c == '=' && !inQuotes && equals < 0) {
      equals = i;
    } else if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) {
      break;
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else if (c == '\\' && i + 1 < n) {
      ++i;
      if (i + 1 < n && ((d[i] == '\n' && d[i + 1] == '\r') || (d[i] == '\r' && d[i + 1] == '\n'))) ++i;
    }
  }
  end = i;
  return true;
}

} // namespace

QByteArray IniText(const QSettings::SettingsMap& map) {
  // Keys without a section belong to [General]; a section of that very name is written
  // "%General" so that it stays a section of its own.
  QMap<QString, std::vector<std::pair<QString, QVariant>>> sections;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    const qsizetype slash = it.key().indexOf(u'/');
    const QString section = slash < 0 ? QString() : it.key().left(slash);
    sections[section].emplace_back(slash < 0 ? it.key() : it.key().mid(slash + 1), it.value());
  }
  QByteArray out;
  for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) {
    if (!out.isEmpty()) out += '\n';
    if (s.key().isEmpty()) {
      out += "[General]";
    } else if (s.key().compare(QLatin1StringView("general"), Qt::CaseInsensitive) == 0) {
      out += "[%General]";
    } else {
      out += '[';
      EscapeKey(s.key(), out);
      out += ']';
    }
    out += '\n';
    for (const auto& [key, value] : s.value()) {
      EscapeKey(key, out);
      out += '=';
      EscapeValue(value, out);
      out += '\n';
    }
  }
  return out;
}

QSettings::SettingsMap ParseIni(const QByteArray& text) {
  QSettings::SettingsMap map;
  qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  QString section; // with its trailing '/', empty for [General]
  qsizetype start = 0, end = 0, equals = -1;
  while (NextLine(text, i, start, end, equals)) {
    if (text[start] == '[') {
      const qsizetype close = text.indexOf(']', start);
      const qsizetype last = close < 0 || close >= end ? end : close;
      const QByteArray name = text.mid(start + 1, last - start - 1).trimmed();
      if (name.compare("general", Qt::CaseInsensitive) == 0) section.clear();
      else if (name.compare("%general", Qt::CaseInsensitive) == 0) section = QLatin1StringView(name.mid(1)) + u'/';
      else section = UnescapeKey(name) + u'/';
      continue;
    }
    if (equals < 0) continue; // neither a section nor a key
    qsizetype keyEnd = equals;
    while (keyEnd > start && Blank(text[keyEnd - 1])) --keyEnd;
    const QString key = section + UnescapeKey(QByteArrayView(text).sliced(start, keyEnd - start));
    map.insert(key, UnescapeValue(QByteArrayView(text).sliced(equals + 1, end - equals - 1)));
  }
  return map;
}

} // namespace Platform
