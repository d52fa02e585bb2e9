#include "core/GeneraleFinestre.h"

#include <algorithm>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"

namespace Generale {

std::string AbbreviaTesto(const std::string& testo, int16_t max) {
  if (max <= 9 || testo.size() <= static_cast<size_t>(max)) return testo;
  size_t n = static_cast<size_t>(max / 3);
  return testo.substr(0, n) + "..." + testo.substr(testo.size() - n);
}

Rettangolo PosizioneCentrata(const Rettangolo& owner, int formWidth, int formHeight,
                             const Rettangolo& schermo) {
  Rettangolo r{owner.left + (owner.width - formWidth) / 2, owner.top + (owner.height - formHeight) / 2,
               formWidth, formHeight};
  const int destra = schermo.left + schermo.width, basso = schermo.top + schermo.height;
  if (r.left + formWidth > destra) r.left = destra - formWidth;
  if (r.top + formHeight > basso) r.top = basso - formHeight;
  r.left = std::max(r.left, schermo.left);
  r.top = std::max(r.top, schermo.top);
  return r;
}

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

Abilitazioni CalcolaAbilitazioni(const std::vector<PagineProva>& prove, int16_t datiPresenti) {
  Abilitazioni a;
  const bool dati = datiPresenti == -1;
  auto t = [](int16_t f) { return f == -1; };
  for (const PagineProva& p : prove) {
    if (p.nascosta) continue;
    a.simulazione |= t(p.manovellismo) && t(p.distribuzione) && t(p.configurazione) && t(p.alimentazione) &&
                     t(p.combustione) && t(p.scarico);
    a.menuGrafici |= dati || t(p.combustione);
    a.menuTabelle |= dati || t(p.lamelle) || t(p.combustione);
    a.inserimento[7] |= t(p.configurazione);
    a.inserimento[8] |= t(p.manovellismo);
    a.inserimento[9] |= t(p.distribuzione);
    a.inserimento[10] |= t(p.distanze);
    a.inserimento[11] |= p.valvolaRotante == 0 && t(p.luci);
    a.inserimento[12] |= p.valvolaRotante != 0 ? t(p.luci) : t(p.lamelle);
    a.inserimento[13] |= t(p.alimentazione);
    a.inserimento[14] |= t(p.combustione);
    a.inserimento[15] |= t(p.scarico);
    a.finestraGrafici |= t(p.manovellismo);
    a.tabellaGrandezze |= t(p.manovellismo);
  }
  a.salva = dati;
  return a;
}

} // namespace Generale
