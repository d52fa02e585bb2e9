// Build tool: compiles the English language source (one numbered text file per
// section, in the order of sections.txt) into the scrambled language file.
//
//   lngc <source folder> <language file>
//
// Every section becomes a "[Name]" line, its texts in order and one empty line. Any
// fault of the source is reported as file:line and fails the build; the language
// file is then left as it was.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/DECODWIN.h"

namespace {

struct Errore {
  std::string testo;
};

std::string Dove(const QString& file, int riga) {
  return file.toStdString() + ":" + std::to_string(riga) + ": ";
}

// Source files are UTF-8; a file that is not valid UTF-8 is taken as Latin-1.
// Returns the lines as Latin-1 bytes; characters outside Latin-1 are refused.
std::vector<std::string> LeggiRighe(const QString& percorso) {
  QFile file(percorso);
  if (!file.open(QIODevice::ReadOnly))
    throw Errore{percorso.toStdString() + ": cannot be read: " + file.errorString().toStdString()};
  const QByteArray dati = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString testo = utf8(dati);
  if (utf8.hasError()) testo = QString::fromLatin1(dati);

  std::vector<std::string> righe;
  const QStringList parti = testo.split('\n');
  for (int n = 0; n < parti.size(); ++n) {
    QString riga = parti[n];
    if (riga.endsWith('\r')) riga.chop(1);
    std::string latin1;
    for (QChar c : riga) {
      if (c.unicode() > 255)
        throw Errore{Dove(percorso, n + 1) + "character U+" + QString::number(c.unicode(), 16).toUpper().toStdString() +
                     " has no Latin-1 code"};
      latin1 += static_cast<char>(c.unicode());
    }
    righe.push_back(std::move(latin1));
  }
  if (!righe.empty() && righe.back().empty()) righe.pop_back(); // the final line end
  return righe;
}

bool DaSaltare(const std::string& riga) {
  return riga.find_first_not_of(" \t") == std::string::npos || riga[0] == '#';
}

std::vector<std::string> LeggiSezioni(const QString& cartella) {
  const QString percorso = cartella + "/sections.txt";
  std::vector<std::string> sezioni;
  std::set<std::string> viste;
  const std::vector<std::string> righe = LeggiRighe(percorso);
  for (size_t n = 0; n < righe.size(); ++n) {
    if (DaSaltare(righe[n])) continue;
    const std::string nome = righe[n];
    if (nome.find_first_of(" \t[]") != std::string::npos)
      throw Errore{Dove(percorso, static_cast<int>(n + 1)) + "bad section name \"" + nome + "\""};
    if (!viste.insert(nome).second)
      throw Errore{Dove(percorso, static_cast<int>(n + 1)) + "section " + nome + " listed twice"};
    sezioni.push_back(nome);
  }
  if (sezioni.empty()) throw Errore{percorso.toStdString() + ": no sections listed"};
  return sezioni;
}

// The texts of one section, checked against what a record and the reader allow.
std::vector<std::string> LeggiTesti(const QString& cartella, const std::string& sezione,
                                    const std::vector<std::string>& sezioni) {
  const QString percorso = cartella + "/" + QString::fromStdString(sezione) + ".txt";
  const size_t massimo = DECODWIN::LunghezzaRecord - 1; // the end marker takes one byte
  std::vector<std::string> testi;
  const std::vector<std::string> righe = LeggiRighe(percorso);
  for (size_t n = 0; n < righe.size(); ++n) {
    const std::string& riga = righe[n];
    if (DaSaltare(riga)) continue;
    const std::string dove = Dove(percorso, static_cast<int>(n + 1));
    const size_t barra = riga.find('|');
    const std::string numero = barra == std::string::npos ? std::string() : riga.substr(0, barra);
    if (numero.empty() || numero.size() > 4 || numero.find_first_not_of("0123456789") != std::string::npos)
      throw Errore{dove + "expected a line \"N|text\""};
    const size_t atteso = testi.size() + 1;
    if (std::stoul(numero) != atteso)
      throw Errore{dove + "text " + numero + " found where text " + std::to_string(atteso) +
                   " was expected (texts are numbered 1, 2, 3 ... without gaps)"};
    const std::string testo = riga.substr(barra + 1);
    if (testo.size() > massimo)
      throw Errore{dove + "text of " + std::to_string(testo.size()) + " characters; at most " +
                   std::to_string(massimo) + " fit a record"};
    if (testo.find_first_not_of(' ') == std::string::npos)
      throw Errore{dove + "empty text: an empty line ends its section"};
    if (testo.find(static_cast<char>(DECODWIN::MarcatoreFineRiga)) != std::string::npos)
      throw Errore{dove + "the character of code 145 marks the end of a record"};
    // The reader takes the first line holding a section's bracketed name as its header.
    for (const std::string& altra : sezioni)
      if (testo.find("[" + altra + "]") != std::string::npos)
        throw Errore{dove + "text holds the section header [" + altra + "]"};
    testi.push_back(testo);
  }
  return testi;
}

QByteArray Record(const std::string& riga, const std::string& chiave) {
  std::string record = riga;
  record += static_cast<char>(DECODWIN::MarcatoreFineRiga);
  record.resize(DECODWIN::LunghezzaRecord, '\0');
  const std::string scritto = DECODWIN::XorStringhe(record, chiave);
  return QByteArray(scritto.data(), static_cast<qsizetype>(scritto.size()));
}

void Compila(const QString& cartella, const QString& destinazione) {
  const std::vector<std::string> sezioni = LeggiSezioni(cartella);
  const std::string chiave = DECODWIN::CostruisciChiave();
  QByteArray uscita;
  for (const std::string& sezione : sezioni) {
    uscita += Record("[" + sezione + "]", chiave);
    for (const std::string& testo : LeggiTesti(cartella, sezione, sezioni)) uscita += Record(testo, chiave);
    uscita += Record("", chiave);
  }
  QSaveFile file(destinazione);
  if (!file.open(QIODevice::WriteOnly) || file.write(uscita) != uscita.size() || !file.commit())
    throw Errore{destinazione.toStdString() + ": cannot be written: " + file.errorString().toStdString()};
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lngc <source folder> <language file>\n");
    return 2;
  }
  try {
    Compila(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  } catch (const Errore& e) {
    std::fprintf(stderr, "lngc: %s\n", e.testo.c_str());
    return 1;
  }
  return 0;
}
