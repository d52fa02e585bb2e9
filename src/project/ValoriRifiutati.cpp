#include "project/ValoriRifiutati.h"

#include <algorithm>

#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "project/Prove.h"

namespace Generale {

std::vector<ValoreRifiutato> ValoriRifiutati(const DatiProva& p) {
  return ControlloPagine ? ControlloPagine(p) : std::vector<ValoreRifiutato>{};
}

std::string ElencoValoriRifiutati(const std::vector<ValoreRifiutato>& valori) {
  std::string elenco;
  for (const ValoreRifiutato& v : valori) {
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
    const bool noto = std::any_of(gia.begin(), gia.end(), [&v](const ValoreRifiutato& g) {
      return g.pagina == v.pagina && g.valore == v.valore;
    });
    if (!noto) nuovi.push_back(v);
  }
  if (nuovi.empty()) return;
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 94) + "\n" + ElencoValoriRifiutati(nuovi),
                   Platform::vbExclamation | Platform::vbOKOnly);
}

} // namespace Generale
