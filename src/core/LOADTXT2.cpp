#include "core/LOADTXT2.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>

#include "core/App.h"
#include "core/DECODWIN.h"
#include "core/Programma.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

namespace LOADTXT2 {

const std::string& Testo(const Sezione& s, int n) {
  static const std::string vuoto;
  if (n < 1 || static_cast<size_t>(n) >= s.size()) return vuoto;
  return s[static_cast<size_t>(n)];
}

const std::vector<SezioneTesti>& SezioniTesti() {
  static const std::vector<SezioneTesti> tabella = {
      {"Lingua", &Lingua},
      {"Menu", &Menu},
      {"LabelsMenu", &LabelsMenu},
      {"Common", &Common},
      {"MsgBox", &MsgBox},
      {"StatusBar", &StatusBar},
      {"FrmTastiComuni", &FrmTastiComuni},
      {"AboutBox", &AboutBox},
      {"FrmAlimentazione", &FrmAlimentazione},
      {"FrmMANOV", &FrmMANOV},
      {"FrmSCARICO", &FrmSCARICO},
      {"FrmCombustione", &FrmCombustione},
      {"FrmLamelle", &FrmLamelle},
      {"FrmConfLuci", &FrmConfLuci},
      {"ValvolaRotante", &ValvolaRotante},
      {"DiagrammaDistribuzione", &DiagrammaDistribuzione},
      {"Simulazione", &Simulazione},
      {"FrmPrestazioni", &FrmPrestazioni},
      {"ToolTip", &ToolTip},
      {"Quantity", &Quantity},
      {"Curve", &Curve},
      {"Lettore", &Lettore},
      {"Unita", &Unita},
      {"Etichette", &Etichette},
      {"FrmGRAFLUNG", &FrmGRAFLUNG},
      {"FrmGRAFREND", &FrmGRAFREND},
      {"Tab", &Tab},
      {"Preview", &Preview},
  };
  return tabella;
}

std::string FileLingua() {
  std::string file = Platform::Trim(FileLinguaTemporaneo);
  const size_t copia = file.rfind("@@.lng");
  if (copia != std::string::npos && copia + 6 == file.size()) file.erase(copia, 2);
  return file;
}

namespace {

// Ends the program after a failure of the plain copy, naming the user's language file.
// The copy goes with the program, as at every other end: a damaged one is not left behind.
[[noreturn]] void Termina(const std::string& dopoPercorso) {
  Platform::MsgBox(Platform::PathInText(FileLingua()) + ": " + dopoPercorso, Platform::vbOKOnly);
  CancellaFileLinguaTemporaneo();
  Platform::EndProgram(1);
}

// Reads the plain copy as lines (a final line without its line end counts); ends the
// program when it cannot be opened or read.
std::vector<std::string> LeggiCopia() {
  QByteArray dati;
  const auto letto =
      Platform::BinaryReader::Load(Platform::PathToQString(FileLinguaTemporaneo), dati, DimensioneMassimaFileLingua());
  using Failure = Platform::BinaryReader::Failure;
  if (letto.failure == Failure::Missing) Termina("File not Found!");
  if (letto.failure == Failure::NotAFile)
    Termina("its working copy " + Platform::PathInText(FileLinguaTemporaneo) + " is not a regular file.");
  if (!letto) Termina("Error accessing File!");

  std::vector<std::string> righe;
  qsizetype inizio = 0;
  while (inizio < dati.size()) {
    qsizetype fine = dati.indexOf('\n', inizio);
    if (fine < 0) fine = dati.size();
    qsizetype lunghezza = fine - inizio;
    if (lunghezza > 0 && dati[fine - 1] == '\r') --lunghezza;
    righe.emplace_back(dati.constData() + inizio, static_cast<size_t>(lunghezza));
    inizio = fine + 1;
  }
  return righe;
}

// Index of the line after the first one whose first 110 characters hold the header;
// a missing header ends the program.
size_t DopoIntestazione(const std::vector<std::string>& righe, const std::string& name,
                        const std::string& intestazione) {
  for (size_t k = 0; k < righe.size(); ++k)
    if (Platform::Left(righe[k], LunghezzaMassimaRiga).find(intestazione) != std::string::npos) return k + 1;
  Termina("[" + name + "] section not Found!");
}

} // namespace

void LeggiSezione(const std::string& name, Sezione& texts) {
  const std::vector<std::string> righe = LeggiCopia();
  const std::string nome = Platform::Trim(name);
  size_t k = DopoIntestazione(righe, name, "[" + nome + "]");
  texts.assign(1, std::string());
  for (; k < righe.size(); ++k) {
    std::string testo = Platform::Trim(Platform::Left(righe[k], LunghezzaMassimaRiga));
    if (testo.empty()) break;
    // Lines past the limit are read up to the end of the section and dropped.
    if (static_cast<int>(texts.size()) - 1 < MassimoTesti) texts.push_back(std::move(testo));
  }
}

qint64 DimensioneMassimaFileLingua() {
  constexpr qint64 sezioniMenu = 2; // MnuMain and MnuCurve
  const qint64 righe = qint64(SezioniTesti().size()) * (1 + MassimoTesti + 1) +
                       sezioniMenu * (1 + MassimoMenu * MassimoMenu + 1);
  return righe * DECODWIN::LunghezzaRecord;
}

void CaricaTesti() {
  for (const SezioneTesti& s : SezioniTesti()) LeggiSezione(s.Nome, *s.Testi);
}

void CaricaLingua() {
  const std::string base = LoadSaveFile::CartellaProgramma + App::ProductName;
  FileLinguaTemporaneo = base + "@@.lng";
  // The new copy takes the place of any earlier one in a single step, so a reader of the
  // folder never finds it missing (a stale copy is replaced, never read).
  DECODWIN::DecodificaFileLingua(base);
  CaricaTesti();
}

void CancellaFileLinguaTemporaneo() { QFile::remove(Platform::PathToQString(FileLinguaTemporaneo)); }

int16_t EstraiCampo(const std::string& text, const std::string& separator, int16_t& start, std::string& token) {
  token.clear();
  // The end is the length of the stripped text, while characters are taken by
  // position from the text as it stands: a leading blank shortens the reading.
  const long fine = static_cast<long>(Platform::Trim(text).size());
  // Characters are compared one at a time, so only a one-character separator can match.
  const bool unCarattere = separator.size() == 1;
  long posizione = start;
  for (;;) {
    const char c = (posizione >= 1 && posizione <= static_cast<long>(text.size()))
                       ? text[static_cast<size_t>(posizione - 1)]
                       : ' ';
    ++posizione;
    if (unCarattere && c == separator[0]) break;
    token += c;
    if (posizione > fine) break;
  }
  start = static_cast<int16_t>(posizione);
  return posizione <= fine ? Platform::VbTrue : Platform::VbFalse;
}

void LeggiMenu(const std::string& name) {
  const std::vector<std::string> righe = LeggiCopia();
  size_t k = DopoIntestazione(righe, name, "[" + name + "]");

  NumeroMenu = 0;
  int m = 0; // menus read
  int i = 0; // items of the menu being read
  for (; k < righe.size(); ++k) {
    const std::string riga = Platform::Left(righe[k], LunghezzaMassimaRiga);
    if (Platform::Trim(riga).empty()) break;
    if (m >= MassimoMenu) continue;

    int16_t inizio = 1;
    std::string titolo;
    const bool conVoci = EstraiCampo(riga, "=", inizio, titolo) != 0;
    const std::string titoloFisso = Platform::FixedText(titolo, LunghezzaVoceMenu);

    int menu = m;
    if (m == 0 || titoloFisso != TestiMenu[static_cast<size_t>(m)].Titolo) {
      // A new menu; one without items counts none, whatever an earlier parse left.
      menu = ++m;
      i = 0;
      TestiMenu[static_cast<size_t>(menu)].Titolo = titoloFisso;
      NumeroVociMenu[static_cast<size_t>(menu)] = 0;
    }
    TestoMenu& voci = TestiMenu[static_cast<size_t>(menu)];

    if (conVoci) {
      const std::string resto = Platform::Mid(riga, static_cast<long>(Platform::Trim(titolo).size()) + 2);
      int16_t posizione = 1;
      bool altre = true;
      while (altre && i < MassimoMenu) {
        std::string voce;
        altre = EstraiCampo(resto, ",", posizione, voce) != 0;
        voci.Voci[static_cast<size_t>(++i)] = Platform::FixedText(voce, LunghezzaVoceMenu);
      }
      NumeroVociMenu[static_cast<size_t>(menu)] = static_cast<int16_t>(i);
    }
    NumeroMenu = static_cast<int16_t>(menu);
  }
}

std::vector<MenuLetto> MenuLetti() {
  std::vector<MenuLetto> menu(static_cast<size_t>(std::max<int16_t>(NumeroMenu, 0)) + 1);
  for (size_t k = 1; k < menu.size(); ++k) {
    menu[k].Titolo = Platform::Trim(TestiMenu[k].Titolo);
    menu[k].Voci.assign(1, std::string());
    for (int e = 1; e <= NumeroVociMenu[k]; ++e)
      menu[k].Voci.push_back(Platform::Trim(TestiMenu[k].Voci[static_cast<size_t>(e)]));
  }
  return menu;
}

} // namespace LOADTXT2
