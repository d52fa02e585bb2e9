#include "project/ConfigurazioneLuci.h"

#include "platform/Rounding.h"
#include "project/Caricatori.h"
#include "project/Prove.h"

namespace LUCI {

void MemorizzaConfigurazione(const SceltaConfigurazione& s) {
  using Platform::VbBool;
  const bool boostTraversino = s.ChkBoost == 1;
  const bool aspProlungata = s.ChkAsp == 1;
  const bool valvola = s.ChkValvola == 1;

  ScaricoConTraversino = s.RaccordoScaricoVisibile ? 0 : 1;
  ScarichiAusiliari = s.ScarichiAusiliariVisibili ? 1 : 0;
  ConfigTravasi = s.Travaso3Visibile ? 3 : (s.Travaso2Visibile ? 2 : 1);
  ConfigBoost = boostTraversino ? 2 : (s.BoostVisibile ? 1 : 0);
  ConfigAspirazione = aspProlungata ? 2 : (s.AspirazioneVisibile ? 1 : 0);
  ConfigValvolaRotante = valvola ? 1 : 0;

  const int16_t t = Generale::ProvaCorrente;
  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  auto presenza = [&luci](int k, bool presente, int32_t colore) {
    luci[static_cast<size_t>(k)].Presente = VbBool(presente);
    luci[static_cast<size_t>(k)].Visibile = VbBool(presente);
    luci[static_cast<size_t>(k)].Colore = colore;
  };
  presenza(LuceScaricoPrincipale, true, ColoreLuceScarico);
  luci[LuceScaricoPrincipale].Traversino = VbBool(!s.RaccordoScaricoVisibile);
  presenza(LuceScaricoAusiliario, s.ScarichiAusiliariVisibili, ColoreLuceScarico);
  presenza(LuceTravaso1, true, ColoreLuceTravaso);
  presenza(LuceTravaso2, s.Travaso2Visibile, ColoreLuceTravaso);
  presenza(LuceTravaso3, s.Travaso3Visibile, ColoreLuceTravaso);
  presenza(LuceBoost, s.BoostVisibile, ColoreLuceTravaso);
  luci[LuceBoost].Traversino = VbBool(boostTraversino);
  presenza(LuceAspirazione, s.AspirazioneVisibile, ColoreLuceAspirazione);
  luci[LuceAspirazione].ValvolaRotante = VbBool(valvola);
  presenza(LuceAspirazioneProlungata, aspProlungata, ColoreLuceAspirazione);

  // A rotary valve is not a reed valve.
  if (luci[LuceAspirazione].ValvolaRotante == -1) {
    Generale::Prove[static_cast<size_t>(t)].Lamelle.AspirazioneLamellare = 0;
    Calcoli::SegnaAspirazioneNonLamellare(t);
  }
}

} // namespace LUCI
