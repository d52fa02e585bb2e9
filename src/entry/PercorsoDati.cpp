/*
 * Keeps a registry of page openers and walks the data road. Percorri opens each page modally and
 * follows the page it returns, stopping at Nessuna, at an unregistered page, or at a page already
 * open beneath a nested road. EseguiPasso carries out a page's step for the current test: it runs
 * the page's check, then sets the page flag, report tab, default file name and recomputations, and
 * gives the next or previous page, or nothing for Save and Data. A fingerprint of the test taken
 * before the step is compared on every exit to mark the test modified.
 */
#include "entry/PercorsoDati.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "ports/AltezzeLuci.h"
#include "project/AbilitaMenu.h"
#include "project/Calcoli.h"
#include "project/Caricatori.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"

namespace Entry {

namespace {

std::map<Pagina, Apertura>& Registro() {
  static std::map<Pagina, Apertura> r;
  return r;
}
std::vector<Pagina>& Aperte() {
  static std::vector<Pagina> a;
  return a;
}

// Every function here that indexes Generale::Prove rejects test 0 and numbers above MassimoProve
// first.
bool ProvaValida(int16_t t) { return t >= 1 && t <= Generale::MassimoProve; }

// The page flag the wizard table gives each page.
int16_t* Flag(Pagina p, DatiProva& d) {
  switch (p) {
  case Pagina::Configurazione:
    return &d.ConfigurazioneInserita;
  case Pagina::Manovellismo:
    return &d.Manovellismo.Inserito;
  case Pagina::Distribuzione:
    return &d.DistribuzioneInserita;
  case Pagina::DistanzeLuci:
    return &d.DistanzeInserite;
  case Pagina::SviluppoLuci:
    return &d.LuciInserite;
  case Pagina::Lamelle:
    return &d.Lamelle.Inserito;
  case Pagina::Alimentazione:
    return &d.Alimentazione.Inserito;
  case Pagina::Combustione:
    return &d.Combustione.Inserito;
  case Pagina::Scarico:
    return &d.Scarico.Inserito;
  default:
    return nullptr;
  }
}

// Report tab of a page; -1 for the pages that record none.
int16_t Scheda(Pagina p) {
  switch (p) {
  case Pagina::Manovellismo:
    return 0;
  case Pagina::SviluppoLuci:
    return 1;
  case Pagina::Lamelle:
    return 2;
  case Pagina::Alimentazione:
    return 3;
  case Pagina::Combustione:
    return 4;
  case Pagina::Scarico:
    return 5;
  default:
    return -1;
  }
}

// The engine pages with all five frame buttons: name, menus, Previous sets the flag.
bool PaginaMotore(Pagina p) {
  return p == Pagina::Manovellismo || p == Pagina::Lamelle || p == Pagina::Alimentazione || p == Pagina::Combustione ||
         p == Pagina::Scarico;
}

Pagina Successiva(Pagina p) {
  switch (p) {
  case Pagina::Configurazione:
    return Pagina::Manovellismo;
  case Pagina::Manovellismo:
    return Pagina::Distribuzione;
  case Pagina::Distribuzione:
    return Pagina::DistanzeLuci;
  case Pagina::DistanzeLuci:
    return Pagina::SviluppoLuci;
  case Pagina::SviluppoLuci:
    return Pagina::Lamelle;
  case Pagina::Lamelle:
    return Pagina::Alimentazione;
  case Pagina::Alimentazione:
    return Pagina::Combustione;
  case Pagina::Combustione:
    return Pagina::Scarico;
  case Pagina::Scarico:
    return Pagina::Taratura;
  default:
    return Pagina::Nessuna;
  }
}

Pagina Precedente(Pagina p, const DatiProva& d) {
  switch (p) {
  case Pagina::Manovellismo:
    return Pagina::Configurazione;
  case Pagina::Distribuzione:
    return Pagina::Manovellismo;
  case Pagina::DistanzeLuci:
    return Pagina::Distribuzione;
  case Pagina::SviluppoLuci:
    return Pagina::DistanzeLuci;
  case Pagina::Lamelle:
    return Pagina::SviluppoLuci;
  case Pagina::Alimentazione:
    // With a rotary valve on the intake port, the petals page is skipped: Previous from
    // Alimentazione goes to SviluppoLuci.
    return d.Luci[LuceAspirazione].ValvolaRotante != 0 ? Pagina::SviluppoLuci : Pagina::Lamelle;
  case Pagina::Combustione:
    return Pagina::Alimentazione;
  case Pagina::Scarico:
    return Pagina::Combustione;
  case Pagina::Taratura:
    return Pagina::Scarico;
  default:
    return Pagina::Nessuna;
  }
}

void Menu() {
  // A menu service installed by the shell takes the place of the default menu update.
  if (Servizi.AbilitaMenu) Servizi.AbilitaMenu();
  else Generale::AbilitaMenu();
}

} // namespace

void RegistraPagina(Pagina p, Apertura apri) { Registro()[p] = std::move(apri); }
void RimuoviPagina(Pagina p) { Registro().erase(p); }
bool PaginaRegistrata(Pagina p) { return Registro().count(p) != 0; }
int PagineAperte() { return static_cast<int>(Aperte().size()); }

void Percorri(Pagina prima) {
  auto& aperte = Aperte();
  // Only the outermost call starts with no open pages, so AlTermine runs once per whole road.
  const bool esterno = aperte.empty();
  Pagina p = prima;
  while (p != Pagina::Nessuna) {
    // A page open beneath this inner road: ending the road uncovers it.
    if (std::find(aperte.begin(), aperte.end(), p) != aperte.end()) break;
    auto it = Registro().find(p);
    if (it == Registro().end()) break;
    const Apertura apri = it->second; // the registry may change while the page is open
    aperte.push_back(p);
    Pagina dopo = Pagina::Nessuna;
    // On an exception the page is popped before rethrowing, so Aperte never keeps a page whose
    // dialog is gone.
    try {
      dopo = apri();
    } catch (...) {
      aperte.pop_back();
      throw;
    }
    aperte.pop_back();
    p = dopo;
  }
  // AlTermine runs however the outer road stopped: at Nessuna, at an unregistered page, or at a
  // page already open.
  if (esterno && AlTermine) AlTermine();
}

bool RiepilogoDisponibile() { return static_cast<bool>(Servizi.ApriRiepilogo); }

void NomeFilePredefinito(int16_t t) {
  if (!ProvaValida(t)) return;
  auto& nome = Generale::Prove[static_cast<size_t>(t)].NomeFile;
  // Only an empty name is replaced. For test 3 the name is the Tab text number 3, a space, then
  // "03".
  if (nome.empty()) nome = LOADTXT2::Testo(LOADTXT2::Tab, 3) + " " + Generale::FormattaNumero(t, "00");
}

QByteArray Impronta(int16_t t) {
  if (!ProvaValida(t)) return {};
  return LoadSaveFile::ImprontaProva(Generale::Prove[static_cast<size_t>(t)]);
}

void SegnaSeCambiata(int16_t t, const QByteArray& prima) {
  if (ProvaValida(t) && Impronta(t) != prima) Generale::SegnaProvaModificata(t);
}

std::optional<Pagina> EseguiPasso(Pagina p, Passo s, const std::function<bool()>& controllo) {
  const int16_t t = Generale::ProvaCorrente;
  if (!ProvaValida(t)) return std::nullopt;
  QByteArray prima = Impronta(t);
  // The destructor runs on every return, including a refused check. It holds prima by reference,
  // so after the reassignment below, the exit compares against the fingerprint taken after Save
  // As.
  struct Segna {
    int16_t t;
    const QByteArray& prima;
    ~Segna() { SegnaSeCambiata(t, prima); }
  } segna{t, prima};

  if (!controllo()) return std::nullopt;
  DatiProva& d = Generale::Prove[static_cast<size_t>(t)];
  const int16_t scheda = Scheda(p);
  auto flag = [&] {
    // -1 marks the page as entered for this test.
    if (int16_t* f = Flag(p, d)) *f = -1;
  };

  switch (s) {
  case Passo::Avanti:
  case Passo::Salva: {
    flag();
    if (scheda >= 0) Generale::PaginaReport = scheda;
    // The crank page fixes the cycle at 360 degrees before the kinematics are recomputed.
    if (p == Pagina::Manovellismo) d.GradiCiclo = 360;
    if (PaginaMotore(p)) NomeFilePredefinito(t);
    if (p == Pagina::Manovellismo) Calcoli::AggiornaCinematica(t);
    if (p == Pagina::Lamelle) Calcoli::CalcolaFrequenzaLamelle(t);
    if (p == Pagina::Distribuzione) {
      // Entered ports: every figure follows the angles, as the reopening computes them;
      // a new test's ports get their heights for the developed view that comes next.
      if (d.LuciInserite == -1) Calcoli::AggiornaLuci(t);
      else Grafici::CalcolaAltezzeLuci(t);
    }
    if (PaginaMotore(p)) Menu();
    if (s == Passo::Salva) {
      // Marked before Save As: the file it writes and the names it gives the record are
      // saved, not a change left to save.
      SegnaSeCambiata(t, prima);
      if (Servizi.SalvaCome) Servizi.SalvaCome();
      prima = Impronta(t);
      return std::nullopt;
    }
    return Successiva(p);
  }
  case Passo::Indietro: {
    // Going back from any engine page except the crank page still records it as entered, with the
    // same report tab, name and menus as going forward.
    if (PaginaMotore(p) && p != Pagina::Manovellismo) {
      flag();
      Generale::PaginaReport = scheda;
      NomeFilePredefinito(t);
      // The petals' natural frequency follows the pack stored, whichever way the page is left.
      if (p == Pagina::Lamelle) Calcoli::CalcolaFrequenzaLamelle(t);
      Menu();
    }
    // The developed-ports page has no flag, but going back still sets its report tab.
    if (p == Pagina::SviluppoLuci) Generale::PaginaReport = scheda;
    return Precedente(p, d);
  }
  case Passo::Dati: {
    if (!RiepilogoDisponibile()) return std::nullopt;
    flag();
    if (p == Pagina::Manovellismo) d.GradiCiclo = 360;
    if (PaginaMotore(p)) NomeFilePredefinito(t);
    if (p == Pagina::Manovellismo) Calcoli::AggiornaCinematica(t);
    // Unlike Next, Data also recomputes the petals' frequency from the feeding page.
    if (p == Pagina::Lamelle || p == Pagina::Alimentazione) Calcoli::CalcolaFrequenzaLamelle(t);
    if (PaginaMotore(p) && p != Pagina::Manovellismo) Menu();
    if (scheda >= 0) Generale::PaginaReport = scheda;
    // The change is marked before the report opens, so the report sees the test already flagged as
    // modified.
    SegnaSeCambiata(t, prima);
    Servizi.ApriRiepilogo();
    return std::nullopt;
  }
  }
  // Reached only by a Passo value outside the four handled cases.
  return std::nullopt;
}

} // namespace Entry
