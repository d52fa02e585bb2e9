#include "project/Titoli.h"

#include "core/App.h"
#include "core/GeneraleFinestre.h"
#include "core/LOADTXT2.h"
#include "platform/Path.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"

namespace Generale {

std::string IntestazioneTitolo() {
  return App::CompanyName + " " + App::ProductName + " " + std::to_string(App::Major) + "." +
         std::to_string(App::Minor);
}

std::string TitoloFinestra(const std::string& testo) {
  std::string t = IntestazioneTitolo() + "   " + LOADTXT2::Testo(LOADTXT2::Menu, 2) + " - [" + testo;
  return TitoloProve(t) + "]";
}

std::string TitoloProve(const std::string& testo) {
  const int16_t n = ProvaCorrente;
  if (n >= 2) return testo + " - " + std::to_string(n) + " " + LOADTXT2::Testo(LOADTXT2::Common, 34);
  if (n == 1) {
    const std::string& percorso = LoadSaveFile::PercorsoProva[1];
    if (ModoConfronto == -1 || !percorso.empty()) return testo + " - " + Platform::PathInText(percorso);
  }
  return testo;
}

namespace {
// The name of the file at percorso when the record's text is that name's rendering (empty
// otherwise); `estensione`: the text keeps the file's extension.
std::string NomeDelFile(const std::string& percorso, const std::string& nome, bool estensione) {
  const size_t barra = percorso.rfind('/');
  std::string file = barra == std::string::npos ? percorso : percorso.substr(barra + 1);
  if (!estensione) file.resize(file.size() > 4 ? file.size() - 4 : 0); // as Save As names the test
  return !file.empty() && Platform::PathToLatin1(file) == nome ? file : std::string();
}

// The record's text, or the real name of the test's file when the text is its rendering.
std::string NomeMostrato(int16_t t, const std::string& nome, bool estensione) {
  // A test with no file of its own yet, imported from an older one, takes that one's name.
  const auto s = static_cast<size_t>(t);
  const std::string& percorso =
      LoadSaveFile::PercorsoProva[s].empty() ? LoadSaveFile::NomeImportato[s] : LoadSaveFile::PercorsoProva[s];
  const std::string file = NomeDelFile(percorso, nome, estensione);
  return file.empty() ? nome : Platform::PathInText(file);
}
} // namespace

std::string NomeAbbreviatoMostrato(const std::string& percorso, const std::string& nome, int16_t massimo) {
  const std::string file = NomeDelFile(percorso, nome, false);
  return AbbreviaTesto(file.empty() ? nome : Platform::PathInText(file), massimo);
}

std::string NomeProvaMostrato(int16_t t) {
  if (t < 1 || t > MassimoProve) return {};
  return NomeMostrato(t, Prove[static_cast<size_t>(t)].NomeProva, false);
}

std::string NomeFileMostrato(int16_t t) {
  if (t < 1 || t > MassimoProve) return {};
  return NomeMostrato(t, Prove[static_cast<size_t>(t)].NomeFile, true);
}

} // namespace Generale
