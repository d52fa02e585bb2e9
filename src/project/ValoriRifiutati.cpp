/*
 * Collects the values of a test that the installed page checks refuse, and turns them into message
 * text. The checks are the ControlloPagine and ControlloCorsa hooks, and an empty hook refuses
 * nothing. AssegnaCause links each refusal to the refused box its range follows, and puts each
 * cause before its dependents. ValoriNonNumeri reruns the checks on copies of the record with its
 * non-finite values replaced. The Segnala functions and PrimaDelSalvataggio show the results after
 * a test is opened, imported or stored.
 */
#include "project/ValoriRifiutati.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace Generale {

// Every port follows the stroke and the rod. A port k from the main exhaust through the boost also
// follows timing boxes 2k and 2k+1, so k = 3 gives boxes 6 and 7. A port outside every branch
// follows only the crank.
Seguite AltezzaSpazzataSegue(int luce) {
  Seguite s = {Corsa, LunghezzaBiella};
  auto fasatura = [&s](std::initializer_list<int> caselle) {
    for (int k : caselle) s.push_back(CasellaProva(PaginaFasatura, k));
  };
  if (luce >= LuceScaricoPrincipale && luce <= LuceBoost) fasatura({2 * luce, 2 * luce + 1});
  else if (luce == LuceAspirazione) fasatura({12, 13});
  else if (luce == LuceAspirazioneProlungata) fasatura({12, 13, 14});
  return s;
}

// causa[i] == n marks a value with no cause. The first reference in i's segue that names another
// refused box wins, and among duplicates the lowest j. References to page 0 are skipped, and a j
// whose chain leads back to i is refused, so no cycle can form.
void AssegnaCause(std::vector<ValoreRifiutato>& v) {
  const size_t n = v.size();
  std::vector<size_t> causa(n, n);
  // Whether value i is j's cause, or its cause's, and so on.
  auto risale = [&](size_t j, size_t i) {
    for (size_t k = j, passi = 0; k < n && passi <= n; k = causa[k], ++passi)
      if (k == i) return true;
    return false;
  };
  for (size_t i = 0; i < n; ++i)
    for (const Riferimento& r : v[i].segue) {
      for (size_t j = 0; j < n && causa[i] == n; ++j)
        if (j != i && v[j].casella == r && r.pagina != 0 && !risale(j, i)) causa[i] = j;
      // Later references are tried only when this one matched no refused box.
      if (causa[i] < n) break;
    }
  for (size_t i = 0; i < n; ++i) v[i].causa = causa[i] < n ? v[causa[i]].valore : std::string();
  // Each value after its cause, the others in their order.
  std::vector<ValoreRifiutato> ordinati;
  ordinati.reserve(n);
  // Works depth-first from each value that has no cause. Each value has one cause and there are no
  // cycles, so every value is placed exactly once. For example, if B follows A, the order is A
  // then B.
  std::function<void(size_t)> metti = [&](size_t i) {
    ordinati.push_back(v[i]);
    for (size_t j = 0; j < n; ++j)
      if (causa[j] == i) metti(j);
  };
  for (size_t i = 0; i < n; ++i)
    if (causa[i] == n) metti(i);
  v = std::move(ordinati);
}

std::vector<ValoreRifiutato> ValoriRifiutati(const DatiProva& p) {
  return ControlloPagine ? ControlloPagine(p) : std::vector<ValoreRifiutato>{};
}

std::vector<ValoreRifiutato> ValoriRifiutatiCorsa(const DatiProva& p) {
  return ControlloCorsa ? ControlloCorsa(p) : std::vector<ValoreRifiutato>{};
}

std::string ElencoValoriRifiutati(const std::vector<ValoreRifiutato>& valori) {
  std::string elenco;
  for (const ValoreRifiutato& v : valori) {
    // Each entry starts with a line break, so the list follows whatever heading is put before it.
    elenco += "\n" + v.pagina + ": " + SenzaRipetizioni(v.valore);
    if (!v.memorizzato.empty()) elenco += ": " + v.memorizzato;
    // A range that follows from a refused value says nothing until that one is corrected.
    if (!v.ammesso.empty() && v.causa.empty()) elenco += " (" + SenzaRipetizioni(v.ammesso) + ")";
    if (v.predefinito) elenco += " (" + LOADTXT2::Testo(LOADTXT2::MsgBox, 85) + ")";
    if (!v.causa.empty())
      elenco += " (" + LOADTXT2::Testo(LOADTXT2::MsgBox, 86) + " " + SenzaRipetizioni(v.causa) + ": " +
                LOADTXT2::Testo(LOADTXT2::MsgBox, 87) + ")";
  }
  return elenco;
}

std::vector<ValoreRifiutato> ValoriNonNumeri(const DatiProva& p, const Controllo& controllo) {
  // Numbers no page takes stand in their place; a value whose refusal reads otherwise when
  // the stand-in of one kind changes is a value of that kind. The refusal's text is the
  // page's own (the stand-in in the user's unit), so only the change tells.
  constexpr float Uno = 1.0e30f, Due = 2.0e30f;
  auto rifiuti = [&](float nan, float piu, float meno) {
    auto copia = std::make_unique<DatiProva>(p);
    LoadSaveFile::SostituisciNonFiniti(*copia, nan, piu, meno);
    return controllo ? controllo(*copia) : ValoriRifiutati(*copia);
  };
  // The base run puts 1e30 in place of every non-finite kind. Each of the other three runs raises
  // one kind to 2e30, in the order NaN, plus infinity, minus infinity, matching messages 99 to 101
  // in nomi.
  const std::vector<ValoreRifiutato> base = rifiuti(Uno, Uno, Uno);
  const std::vector<ValoreRifiutato> tipi[] = {rifiuti(Due, Uno, Uno), rifiuti(Uno, Due, Uno), rifiuti(Uno, Uno, Due)};
  const int nomi[] = {99, 100, 101};
  std::vector<ValoreRifiutato> trovati;
  for (const ValoreRifiutato& v : base)
    for (size_t k = 0; k < std::size(tipi); ++k) {
      // Refusals are matched by page and value name, and only a change in the stored text reveals
      // the kind. The first kind that changes wins.
      const bool cambiato = std::any_of(tipi[k].begin(), tipi[k].end(), [&v](const ValoreRifiutato& w) {
        return w.pagina == v.pagina && w.valore == v.valore && w.memorizzato != v.memorizzato;
      });
      if (!cambiato) continue;
      ValoreRifiutato n = v;
      n.memorizzato = LOADTXT2::Testo(LOADTXT2::MsgBox, nomi[k]);
      n.causa.clear();
      n.predefinito = false;
      trovati.push_back(std::move(n));
      break;
    }
  return trovati;
}

std::string ElencoValoriNonNumeri(const DatiProva& p, const Controllo& controllo) {
  const std::vector<ValoreRifiutato> valori = ValoriNonNumeri(p, controllo);
  // When no value is found, message 102 is given alone on its own line.
  return valori.empty() ? "\n" + LOADTXT2::Testo(LOADTXT2::MsgBox, 102) : ElencoValoriRifiutati(valori);
}

void SegnalaValoriRifiutati(int16_t t, const std::string& percorso) {
  if (t < 1 || t > MassimoProve) return;
  const auto valori = ValoriRifiutati(Prove[static_cast<size_t>(t)]);
  if (valori.empty()) return;
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 83) + "\n" + ElencoValoriRifiutati(valori),
                   Platform::vbExclamation | Platform::vbOKOnly, Platform::PathInText(percorso));
}

void SegnalaNuoviValoriRifiutati(int16_t t, const DatiProva& prima) {
  if (t < 1 || t > MassimoProve || !ControlloPagine) return;
  const auto gia = ValoriRifiutati(prima);
  std::vector<ValoreRifiutato> nuovi;
  for (const ValoreRifiutato& v : ValoriRifiutati(Prove[static_cast<size_t>(t)])) {
    // A value counts as known when its page and name match, whatever its stored text, so a value
    // refused before is not reported again after it changes.
    const bool noto = std::any_of(gia.begin(), gia.end(), [&v](const ValoreRifiutato& g) {
      return g.pagina == v.pagina && g.valore == v.valore;
    });
    if (!noto) nuovi.push_back(v);
  }
  if (nuovi.empty()) return;
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 94) + "\n" + ElencoValoriRifiutati(nuovi),
                   Platform::vbExclamation | Platform::vbOKOnly);
}

PrimaDelSalvataggio::PrimaDelSalvataggio(int16_t t) : t_(t) {
  // Only a valid t gets a snapshot; otherwise Segnala does nothing. Construct this before the
  // store and call Segnala after it.
  if (t >= 1 && t <= MassimoProve) prima_ = std::make_unique<DatiProva>(Prove[static_cast<size_t>(t)]);
}

void PrimaDelSalvataggio::Segnala() const {
  if (prima_) SegnalaNuoviValoriRifiutati(t_, *prima_);
}

} // namespace Generale
