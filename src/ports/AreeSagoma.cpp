#include "ports/AreeSagoma.h"

#include "ports/LuciTabelle.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace LUCI {

// Without a measuring window the law of the group is 0 at every step.
void MisuraAreaSagoma() {
  const int g = GruppoInCalcolo;
  const int t = ProvaCalcolo;
  if (g < 1 || g > 7 || !Generale::ProvaValida(t)) return;
  for (int s = 0; s <= UltimoPasso; ++s) {
    AreaLuci[IndiceAreaLuci(g, s)] = 0.0f;
    Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)] = 0.0f;
    if (s <= 360) Generale::AreaLuciGrado[Generale::IndiceLuci(s, g, t)] = 0.0f;
  }
}

} // namespace LUCI
