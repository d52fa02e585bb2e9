#include "platform/Path.h"

#include <QFile>

#include "platform/Text.h"

namespace Platform {
namespace {
// Shift Out and Shift In: control characters that neither a language text nor a name a
// user types holds.
constexpr char InizioPercorso = '\x0E';
constexpr char FinePercorso = '\x0F';

bool TuttoLatin1(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() > 0xFF) return false;
  return true;
}
} // namespace

std::string PathFromQString(const QString& percorso) { return QFile::encodeName(percorso).toStdString(); }

QString PathToQString(std::string_view percorso) {
  return QFile::decodeName(QByteArray(percorso.data(), static_cast<qsizetype>(percorso.size())));
}

std::string PathToLatin1(std::string_view percorso) { return ToLatin1(PathToQString(percorso)); }

std::string PathInText(std::string_view percorso) {
  const QString q = PathToQString(percorso);
  if (TuttoLatin1(q)) return ToLatin1(q);
  std::string t(1, InizioPercorso);
  t.append(percorso);
  t += FinePercorso;
  return t;
}

QString ShownText(std::string_view testo) {
  QString t;
  size_t da = 0;
  while (da < testo.size()) {
    const size_t inizio = testo.find(InizioPercorso, da);
    if (inizio == std::string_view::npos) break;
    const size_t fine = testo.find(FinePercorso, inizio + 1);
    if (fine == std::string_view::npos) break;
    t += FromLatin1(testo.substr(da, inizio - da));
    t += PathToQString(testo.substr(inizio + 1, fine - inizio - 1));
    da = fine + 1;
  }
  t += FromLatin1(testo.substr(da));
  return t;
}

} // namespace Platform
