#include "project/Titoli.h"

#include "core/App.h"
#include "core/LOADTXT2.h"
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
    if (ModoConfronto == -1 || !percorso.empty()) return testo + " - " + percorso;
  }
  return testo;
}

} // namespace Generale
