#include "platform/Path.h"

#include <QFile>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Text.h"

namespace Platform {
namespace {
// Shift Out and Shift In: control characters that neither a language text nor a name a
// user types holds.
constexpr char InizioPercorso = '\x0E';
constexpr char FinePercorso = '\x0F';
// Where a name is cut: U+2026, which Latin-1 lacks, so carried as a name is.
constexpr std::string_view Ellissi = "\xE2\x80\xA6";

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

bool PathIsText(std::string_view percorso) {
  return PathFromQString(PathToQString(percorso)) == percorso;
}

std::vector<std::string> NamesNotText(std::string_view cartella) {
  std::vector<std::string> nomi;
  std::error_code e;
  for (std::filesystem::directory_iterator i(std::filesystem::path(std::string(cartella)), e), fine; !e && i != fine;
       i.increment(e)) {
    std::string nome = i->path().filename().native();
    if (!PathIsText(nome)) nomi.push_back(std::move(nome));
  }
  std::sort(nomi.begin(), nomi.end());
  return nomi;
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

bool CarriesPath(std::string_view testo) { return testo.find(InizioPercorso) != std::string_view::npos; }

namespace {
// The text's Latin-1 runs and the paths carried between marks, in their order.
template <class Latin1, class Percorso> void Tratti(std::string_view testo, Latin1 latin1, Percorso percorso) {
  size_t da = 0;
  while (da < testo.size()) {
    const size_t inizio = testo.find(InizioPercorso, da);
    if (inizio == std::string_view::npos) break;
    const size_t fine = testo.find(FinePercorso, inizio + 1);
    if (fine == std::string_view::npos) break;
    latin1(testo.substr(da, inizio - da));
    percorso(testo.substr(inizio + 1, fine - inizio - 1));
    da = fine + 1;
  }
  latin1(testo.substr(da));
}
} // namespace

QString ShownText(std::string_view testo) {
  QString t;
  Tratti(
      testo, [&t](std::string_view l) { t += FromLatin1(l); }, [&t](std::string_view p) { t += PathToQString(p); });
  return t;
}

namespace {
// The length of the UTF-8 sequence that starts at s[i], 0 when it is none (a byte that
// shows as a replacement character).
size_t SequenzaUtf8(std::string_view s, size_t i, char32_t& c) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char l = b(i);
  size_t n = l < 0x80 ? 1 : (l & 0xE0) == 0xC0 ? 2 : (l & 0xF0) == 0xE0 ? 3 : (l & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  c = n == 1 ? l : n == 2 ? (l & 0x1F) : n == 3 ? (l & 0x0F) : (l & 0x07);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i + k) & 0x3F);
  }
  const char32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < minimo[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}
} // namespace

QString PathWithBytes(std::string_view percorso) {
  QString t;
  for (size_t i = 0; i < percorso.size();) {
    char32_t c = 0;
    const size_t n = SequenzaUtf8(percorso, i, c);
    if (n == 0) {
      const unsigned char b = static_cast<unsigned char>(percorso[i]);
      t += QStringLiteral("\\x") + QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper();
      ++i;
    } else {
      t += QString::fromUcs4(&c, 1);
      i += n;
    }
  }
  return t;
}

ShownChars::ShownChars(std::string_view testo, const Cells& celle) {
  auto latin1 = [this](std::string_view t) {
    for (const char b : t) {
      const char32_t c = static_cast<unsigned char>(b);
      c_.push_back({std::string(1, b), false, c, double(Celle(c))});
    }
  };
  Tratti(testo, latin1, [this](std::string_view p) { AggiungiPercorso(p); });
  if (celle) {
    for (size_t i = 0; i < c_.size(); ++i) c_[i].celle = celle(Unisci(i, i + 1));
    celle_ = celle;
    ellissi_ = celle(PathInText(Ellissi));
  }
}

void ShownChars::AggiungiPercorso(std::string_view p) {
  // The name's characters as the screen shows them, each with its bytes; a byte that is no
  // UTF-8 shows as a replacement character.
  struct Punto {
    size_t da, n; // bytes
    char32_t c;
  };
  std::vector<Punto> punti;
  QString q;
  std::vector<qsizetype> inizio; // where each character starts in q
  for (size_t i = 0; i < p.size();) {
    char32_t c = 0;
    size_t n = SequenzaUtf8(p, i, c);
    if (n == 0) c = 0xFFFD, n = 1;
    punti.push_back({i, n, c});
    inizio.push_back(q.size());
    q += QString::fromUcs4(&c, 1);
    i += n;
  }
  // A letter and the marks that go with it (an accent written as a mark of its own, the
  // parts of a syllable) are one character: they take the letter's cells, and no cut or
  // wrap parts them.
  QTextBoundaryFinder grafemi(QTextBoundaryFinder::Grapheme, q);
  size_t k = 0;
  while (k < punti.size()) {
    const qsizetype fine = grafemi.toNextBoundary();
    size_t a = k + 1;
    while (a < punti.size() && (fine < 0 || inizio[a] < fine)) ++a;
    c_.push_back({std::string(p.substr(punti[k].da, punti[a - 1].da + punti[a - 1].n - punti[k].da)), true, punti[k].c,
                  double(Celle(punti[k].c))});
    k = a;
  }
}

int ShownChars::Celle(char32_t c) {
  // A mark set on the letter before it and a character that shows nothing take no cell.
  const QChar::Category categoria = QChar::category(c);
  if (categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_Enclosing || (c >= 0x200B && c <= 0x200F) ||
      c == 0x2060 || c == 0xFEFF)
    return 0;
  const bool larga = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
                     (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                     (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                     (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
  return larga ? 2 : 1;
}

namespace {
// Sums of parts of cells: a sum a rounding error above a whole number is that number.
constexpr double Margine = 1e-6;
} // namespace

int ShownChars::CelleTratto(size_t da, size_t a) const {
  double w = 0;
  for (size_t i = da; i < a; ++i) w += c_[i].celle;
  return static_cast<int>(std::ceil(w - Margine));
}

int ShownChars::Width() const { return CelleTratto(0, c_.size()); }

QString ShownChars::Shown() const { return ShownText(Text()); }

std::string ShownChars::Unisci(size_t da, size_t a) const {
  std::string t;
  bool aperto = false;
  for (size_t i = da; i < a; ++i) {
    const Carattere& c = c_[i];
    if (c.percorso != aperto) t += c.percorso ? InizioPercorso : FinePercorso;
    aperto = c.percorso;
    t += c.testo;
  }
  if (aperto) t += FinePercorso;
  return t;
}

std::string ShownChars::Piece(size_t da, size_t n) const {
  da = std::min(da, c_.size());
  return Unisci(da, da + std::min(n, c_.size() - da));
}

size_t ShownChars::DallInizio(int celle) const {
  size_t a = 0;
  for (double w = 0; a < c_.size() && (w += c_[a].celle) <= celle + Margine;) ++a;
  return a;
}

size_t ShownChars::FinoAllaFine(int celle) const {
  size_t da = c_.size();
  for (double w = 0; da > 0 && (w += c_[da - 1].celle) <= celle + Margine;) --da;
  return c_.size() - da;
}

std::string ShownChars::Left(int celle) const { return Unisci(0, DallInizio(celle)); }

std::string ShownChars::Right(int celle) const { return Unisci(c_.size() - FinoAllaFine(celle), c_.size()); }

std::string ShownChars::Fit(int celle, Align a) const {
  if (celle <= 0) return {};
  const int w = Width();
  if (w >= celle) {
    const size_t n = DallInizio(celle);
    // A wide character that would pass the last cell leaves a blank in its place.
    return Unisci(0, n) + std::string(size_t(std::max(0, celle - CelleTratto(0, n))), ' ');
  }
  const int vuoto = celle - w;
  const int prima = a == Align::Left ? 0 : a == Align::Right ? vuoto : vuoto / 2;
  return std::string(size_t(prima), ' ') + Text() + std::string(size_t(vuoto - prima), ' ');
}

std::vector<std::string> ShownChars::Wrap(int celle, size_t massimo) const {
  std::vector<std::string> righe = Wrap(celle);
  if (righe.size() <= massimo || massimo == 0) return righe;
  if (massimo == 1) return {Middle(celle)};
  righe.resize(massimo - 1);
  // The last line ends the text: the lines it would have taken are longer than one line, so
  // its end never reaches back into the lines kept.
  const int resto = std::max(0, celle - CelleEllissi());
  size_t da = c_.size() - FinoAllaFine(resto);
  while (da < c_.size() && c_[da].mostrato == U' ') ++da;
  righe.push_back(PathInText(Ellissi) + Unisci(da, c_.size()));
  return righe;
}

std::vector<std::string> ShownChars::Wrap(int celle) const {
  std::vector<std::string> righe;
  if (celle < 1 || c_.empty()) return righe;
  if (Width() <= celle) return {Text()};
  std::string riga; // the line being filled
  double larghezza = 0;
  auto chiudi = [&] {
    if (!riga.empty()) righe.push_back(riga);
    riga.clear();
    larghezza = 0;
  };
  size_t i = 0;
  while (i < c_.size()) {
    while (i < c_.size() && c_[i].mostrato == U' ') ++i;
    size_t fine = i;
    double w = 0;
    while (fine < c_.size() && c_[fine].mostrato != U' ') w += c_[fine++].celle;
    if (fine == i) break;
    if (w > celle + Margine) {
      // A word longer than a line: its pieces on lines of their own, the last one open.
      chiudi();
      for (size_t da = i; da < fine;) {
        size_t a = da;
        double wp = 0;
        while (a < fine && wp + c_[a].celle <= celle + Margine) wp += c_[a++].celle;
        if (a == da) wp = c_[a++].celle; // a wide character in a one-cell line
        chiudi();
        riga = Unisci(da, a);
        larghezza = wp;
        da = a;
      }
    } else if (riga.empty()) {
      riga = Unisci(i, fine);
      larghezza = w;
    } else if (larghezza + 1 + w <= celle + Margine) {
      riga += " " + Unisci(i, fine);
      larghezza += 1 + w;
    } else {
      chiudi();
      riga = Unisci(i, fine);
      larghezza = w;
    }
    i = fine;
  }
  chiudi();
  return righe;
}

int ShownChars::LongestWord() const {
  double piu = 0, w = 0;
  for (const Carattere& c : c_) {
    w = c.mostrato == U' ' ? 0 : w + c.celle;
    piu = std::max(piu, w);
  }
  return static_cast<int>(std::ceil(piu - Margine));
}

std::string ShownChars::Abbreviated(int massimo) const {
  if (massimo <= 9 || c_.size() <= static_cast<size_t>(massimo)) return Text();
  const size_t n = static_cast<size_t>(massimo / 3);
  return Unisci(0, n) + "..." + Unisci(c_.size() - n, c_.size());
}

int ShownChars::CelleEllissi() const {
  return celle_ ? static_cast<int>(std::ceil(celle_(PathInText(Ellissi)) - Margine)) : 1;
}

std::string ShownChars::Middle(int celle) const {
  if (Width() <= celle) return Text();
  if (celle <= 0 || ellissi_ > celle + Margine) return {};
  // Characters are taken from both ends in turn, the end that has taken fewer cells first
  // (on a tie the start, unless its next character is the wider: a wide first character
  // would leave the end, which tells names apart as often, nothing), while they fit beside
  // the ellipsis; where the next one of that end does not, the other end's may still.
  const double spazio = celle - ellissi_ + Margine;
  size_t inizio = 0, fine = c_.size();
  double w = 0, wInizio = 0, wFine = 0;
  auto prendi = [&](bool daInizio) {
    if (inizio >= fine) return false;
    const double c = c_[daInizio ? inizio : fine - 1].celle;
    if (w + c > spazio) return false;
    w += c;
    if (daInizio) {
      wInizio += c;
      ++inizio;
    } else {
      wFine += c;
      --fine;
    }
    return true;
  };
  auto daInizio = [&] {
    if (wInizio != wFine) return wInizio < wFine;
    return !(inizio < fine && c_[inizio].celle > c_[fine - 1].celle);
  };
  while (true) {
    const bool primo = daInizio();
    if (!prendi(primo) && !prendi(!primo)) break;
  }
  return Unisci(0, inizio) + PathInText(Ellissi) + Unisci(fine, c_.size());
}

std::string NelloSpazio(std::string_view testo, const std::function<double(const std::string&)>& misura,
                        double larghezza) {
  const std::string intero(testo);
  if (misura(intero) <= larghezza) return intero;
  const ShownChars caratteri(testo, misura);
  // Each try narrows the room by what the last one took too much.
  for (double spazio = std::floor(larghezza); spazio > 0;) {
    const std::string t = caratteri.Middle(static_cast<int>(spazio));
    const double w = misura(t);
    if (w <= larghezza) return t;
    spazio -= std::max(1.0, std::ceil(w - larghezza));
  }
  return {};
}

template <class F> std::string ShownChars::Caso(F f) const {
  ShownChars r;
  for (const Carattere& c : c_) {
    const QString q = f(c.mostrato == 0xFFFD ? QString()
                        : c.percorso         ? PathToQString(c.testo)
                                             : QString::fromUcs4(&c.mostrato, 1));
    if (c.mostrato == 0xFFFD || q.isEmpty()) {
      r.c_.push_back(c);
    } else if (!c.percorso) {
      // Latin-1 keeps its own letters (the German sharp s has no capital in it).
      const char32_t m = q.size() == 1 && q[0].unicode() < 256 ? q[0].unicode() : c.mostrato;
      r.c_.push_back({std::string(1, static_cast<char>(m)), false, m});
    } else {
      // A letter with its marks changes case whole; a capital of several letters ("SS")
      // is as many characters.
      r.AggiungiPercorso(PathFromQString(q));
    }
  }
  return r.Text();
}

std::string ShownChars::Upper() const {
  return Caso([](const QString& q) { return q.toUpper(); });
}

std::string ShownChars::Lower() const {
  return Caso([](const QString& q) { return q.toLower(); });
}

} // namespace Platform
