// Every language text the code reads with a literal number exists in the English
// source with a real text: "(Section n)" placeholders and empty lines are not texts.
// The reads are found in the sources themselves, so a new read is checked as written.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "TestSupport.h"
#include "core/LOADTXT2.h"

namespace {

// Texts of one section's source file, element n = text n ("" past the end).
std::vector<QString> Testi(const QString& sezione) {
  std::vector<QString> testi{QString()};
  QFile f(TestSupport::SourceDir() + "/data/lang/" + sezione + ".txt");
  if (!f.open(QIODevice::ReadOnly)) return testi;
  QStringDecoder utf8(QStringDecoder::Utf8);
  for (QString riga : QString(utf8(f.readAll())).split('\n')) {
    if (riga.endsWith('\r')) riga.chop(1);
    const qsizetype barra = riga.indexOf('|');
    if (riga.startsWith('#') || barra < 0) continue;
    testi.push_back(riga.mid(barra + 1).trimmed());
  }
  return testi;
}

struct Lettura {
  QString sezione;
  int numero;
  QString dove; // file:line
};

// Reads with a literal number: Testo(Section, n), LOADTXT2::Testo(LOADTXT2::Section, n)
// and any other call that passes LOADTXT2::Section, n (the hint sink, for one).
std::vector<Lettura> LettureLetterali() {
  static const QRegularExpression lettura(
      QStringLiteral(R"((?:\bTesto\(\s*(?:LOADTXT2::)?|\bLOADTXT2::)(\w+)\s*,\s*(\d+)\s*\))"));
  std::vector<Lettura> letture;
  QDirIterator it(TestSupport::SourceDir() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString percorso = it.next();
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString testo = QString::fromLatin1(f.readAll());
    // A section named through a local reference: const auto& fcl = LOADTXT2::FrmConfLuci;
    static const QRegularExpression alias(QStringLiteral(R"(\b(\w+)\s*=\s*LOADTXT2::(\w+)\s*;)"));
    std::map<QString, QString> alias_;
    for (auto m = alias.globalMatch(testo); m.hasNext();) {
      const auto c = m.next();
      alias_[c.captured(1)] = c.captured(2);
    }
    const QStringList righe = testo.split('\n');
    for (qsizetype r = 0; r < righe.size(); ++r)
      for (auto m = lettura.globalMatch(righe[r].section(QStringLiteral("//"), 0, 0)); m.hasNext();) {
        const auto c = m.next();
        const auto a = alias_.find(c.captured(1));
        letture.push_back({a != alias_.end() ? a->second : c.captured(1), c.captured(2).toInt(),
                           percorso.mid(TestSupport::SourceDir().size() + 1) + ":" + QString::number(r + 1)});
      }
  }
  return letture;
}

TEST(LanguageReads, EveryTextReadWithALiteralNumberIsWritten) {
  std::set<QString> sezioni;
  for (const auto& s : LOADTXT2::SezioniTesti()) sezioni.insert(QString::fromLatin1(s.Nome));
  static const QRegularExpression segnaposto(QStringLiteral(R"(^\(\w+ \d+\)$)"));
  std::map<QString, std::vector<QString>> cache;
  const auto letture = LettureLetterali();
  EXPECT_GT(letture.size(), 50u); // the scan finds the reads at all
  for (const Lettura& l : letture) {
    if (!sezioni.count(l.sezione)) {
      ADD_FAILURE() << l.dove.toStdString() << ": no section " << l.sezione.toStdString();
      continue;
    }
    auto& testi = cache[l.sezione];
    if (testi.empty()) testi = Testi(l.sezione);
    const QString t = l.numero >= 1 && static_cast<size_t>(l.numero) < testi.size() ? testi[l.numero] : QString();
    EXPECT_TRUE(!t.isEmpty() && !segnaposto.match(t).hasMatch())
        << l.dove.toStdString() << ": [" << l.sezione.toStdString() << "] " << l.numero << " is \"" << t.toStdString()
        << "\"";
  }
}

} // namespace
