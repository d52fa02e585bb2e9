/*
 * Joins, splits and checks file paths and extensions, and turns failed writes and refused reads
 * into the program's messages. ClasseScritturaFallita maps a write failure to a text of the MsgBox
 * table. MotivoScritturaFallita adds the writer's own words to that text. SegnalaScritturaFallita
 * shows the result as a critical message titled with the path, and ScriviOSegnala does the write
 * and that report in one call. Read refusals go the same way through MotivoLetturaRifiutata, while
 * SegnalaFileRifiutato reports only the kinds its callers leave to it.
 */
#include "project/PathHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace LUCI {

namespace {
// Every join and split here uses only '/', so a backslash stays part of a name.
constexpr char Separatore = '/';

// [MsgBox] text of a save whose file another program moved or removed as it began.
constexpr int TestoFileSpostato = 132;

bool FinisceCon(const std::string& s, const std::string& fine) {
  // The size test comes first, so compare never gets a start before the string: "a" against ".."
  // gives false at once.
  return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}
} // namespace

std::string UnisciPercorso(const std::string& cartella, const std::string& nome) {
  // A folder already ending in '/' gets no second one; an empty folder gives "/" followed by the
  // name.
  if (!cartella.empty() && cartella.back() == Separatore) return cartella + nome;
  return cartella + Separatore + nome;
}

std::string EstraiNomeFile(std::string& percorso, std::string& cartella) {
  // Each quote is stripped on its own, so a lone leading or trailing quote goes too, and the
  // caller's path is changed in place.
  if (!percorso.empty() && percorso.front() == '"') percorso.erase(0, 1);
  if (!percorso.empty() && percorso.back() == '"') percorso.pop_back();
  size_t p = percorso.rfind(Separatore);
  if (p == std::string::npos) return "";
  // The last separator splits: "a/b/c.zrv" gives folder "a/b" and name "c.zrv".
  cartella = percorso.substr(0, p);
  return percorso.substr(p + 1);
}

int16_t EsisteFile(const std::string& cartella, const std::string& nome, const std::string& estensione) {
  QString percorso = Platform::PathToQString(UnisciPercorso(cartella, nome + estensione));
  if (!QFileInfo(percorso).isFile()) return 0;
  // Not waiting on a pipe put in the file's place since.
  const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // Any open failure, such as no read permission, counts as no file.
  if (fd < 0) return 0;
  ::close(fd);
  return -1;
}

void DividiPercorso(const std::string& percorso, std::string& cartella, std::string& nome) {
  if (percorso.empty()) return;
  // A path ending in '/', ':' or ".." names only a folder: it all goes to folder and the name is
  // emptied.
  if (percorso.back() == Separatore || percorso.back() == ':' || FinisceCon(percorso, "..")) {
    cartella = percorso;
    nome.clear();
    return;
  }
  size_t nul = percorso.find('\0');
  if (nul != std::string::npos) {
    cartella = percorso.substr(0, nul);
    // The name takes everything after the first NUL, any further names and NULs included.
    nome = percorso.substr(nul + 1);
    return;
  }
  size_t p = percorso.rfind(Separatore);
  if (p == std::string::npos) {
    // Without a separator only the name is set; folder keeps what it held.
    nome = percorso;
    return;
  }
  cartella = percorso.substr(0, p);
  nome = percorso.substr(p + 1);
}

int16_t ControllaEstensione(std::string& nome, const std::string& estensione, int16_t avvisa) {
  // The last four characters are compared without case, so "PROVA.ZRV" is accepted for ".zrv".
  if (Platform::UCase(Platform::Right(nome, 4)) == Platform::UCase(estensione)) return -1;
  if (!nome.empty() && nome.back() == '.') {
    nome += Platform::Mid(estensione, 2);
    return -1;
  }
  // Another extension of three characters: counted as characters, not as the name's bytes.
  const QString caratteri = Platform::PathToQString(nome);
  // A dot fourth from the end means another three-character extension: "prova.txt" is refused with
  // 0 and left unchanged.
  if (caratteri.size() >= 4 && caratteri[caratteri.size() - 4] == u'.') {
    if (avvisa == -1)
      Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 10) + estensione + "!", Platform::vbInformation);
    return 0;
  }
  // Otherwise the extension is added: "prova" becomes "prova.zrv", and "a.b" becomes "a.b.zrv".
  nome += estensione;
  return -1;
}

namespace {
// The program's words for the class of a failed write.
std::string ClasseScritturaFallita(const std::string& percorso, Platform::WriteFailure perche) {
  // A folder where the file goes (made since the file was opened or named) refuses the file
  // whatever the system calls it.
  if (!percorso.empty() && QFileInfo(Platform::PathToQString(percorso)).isDir())
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 107);
  // Each listed class has its own text; any class not listed gets text 24, the same text as a
  // missing file on reading.
  switch (perche) {
  case Platform::WriteFailure::NoSpace:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 93);
  case Platform::WriteFailure::NoPermission:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 96);
  case Platform::WriteFailure::NameTooLong:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 97);
  case Platform::WriteFailure::NoFolder:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 103);
  case Platform::WriteFailure::FolderNotWritable:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 109);
  case Platform::WriteFailure::NotAFile:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 110);
  case Platform::WriteFailure::LinkLoop:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 114);
  case Platform::WriteFailure::Stalled:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 115);
  case Platform::WriteFailure::ReaderLeft:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 116);
  case Platform::WriteFailure::TooSlow: {
    // How far the reader got: its bytes and seconds in the text's places.
    const Platform::PipeProgress p = Platform::LastPipeProgress();
    std::string t = LOADTXT2::Testo(LOADTXT2::MsgBox, 123);
    // Only the first "%1" and "%2" are replaced. The seconds come from milliseconds with one
    // decimal: 2500 ms gives "2.5".
    if (const size_t b = t.find("%1"); b != std::string::npos) t.replace(b, 2, std::to_string(p.bytes));
    if (const size_t s = t.find("%2"); s != std::string::npos)
      t.replace(s, 2, Platform::ToLatin1(QString::number(p.ms / 1000.0, 'f', 1)));
    return t;
  }
  case Platform::WriteFailure::TooLarge:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 117);
  case Platform::WriteFailure::Moved:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, TestoFileSpostato);
  default:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 24);
  }
}
} // namespace

std::string MotivoScritturaFallita(const std::string& percorso, Platform::WriteFailure perche, const QString& parole) {
  std::string motivo = ClasseScritturaFallita(percorso, perche);
  // What the writer found, in its own words; the slow reader's figures are in the text
  // already, and said once.
  if (!parole.isEmpty() && perche != Platform::WriteFailure::TooSlow) motivo += " (" + Platform::ToLatin1(parole) + ")";
  return motivo;
}

void SegnalaScritturaFallita(const std::string& percorso, Platform::WriteFailure perche, const QString& parole) {
  Platform::MsgBox(MotivoScritturaFallita(percorso, perche, parole), Platform::vbCritical,
                   Platform::PathInText(percorso));
}

bool ScriviOSegnala(const Platform::BinaryWriter& w, const std::string& percorso) {
  Platform::WriteRefusal rifiuto;
  // On success nothing is shown; on failure the refusal's class and words become the critical
  // message.
  if (w.SaveTo(Platform::PathToQString(percorso), rifiuto)) return true;
  SegnalaScritturaFallita(percorso, rifiuto.why, rifiuto.words);
  return false;
}

std::string MotivoLetturaRifiutata(const Platform::BinaryReader::Loaded& letto, qint64 massimo) {
  using Failure = Platform::BinaryReader::Failure;
  switch (letto.failure) {
  case Failure::TooLarge:
    // Size and largest follow on a new line, as in "2000 > 1024".
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 108) + "\n" + std::to_string(letto.size) + " > " + std::to_string(massimo);
  case Failure::NotAFile:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 111);
  case Failure::LinkLoop:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 114);
  case Failure::Damaged:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 118);
  case Failure::Missing:
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 24);
  default:
    // Any other failure adds the reader's error text in brackets after text 24.
    return LOADTXT2::Testo(LOADTXT2::MsgBox, 24) + " (" + Platform::ToLatin1(letto.error) + ")";
  }
}

bool SegnalaFileRifiutato(const std::string& percorso, const Platform::BinaryReader::Loaded& letto, qint64 massimo) {
  using Failure = Platform::BinaryReader::Failure;
  // Damaged, missing and the remaining refusals are not shown here: the false result leaves them
  // to the caller's own wording.
  if (letto.failure != Failure::NotAFile && letto.failure != Failure::TooLarge && letto.failure != Failure::LinkLoop)
    return false;
  Platform::MsgBox(MotivoLetturaRifiutata(letto, massimo), Platform::vbCritical, Platform::PathInText(percorso));
  return true;
}

} // namespace LUCI
