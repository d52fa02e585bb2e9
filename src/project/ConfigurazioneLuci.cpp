#include "project/ConfigurazioneLuci.h"

#include <memory>

#include "platform/Rounding.h"
#include "project/Calcoli.h"
#include "project/Caricatori.h"
#include "project/Prove.h"

namespace LUCI {

namespace {

// The extension removed: the reed pack it asked for, its own record and the duct angles go
// back to what they were before it was added (the engine's intake as its designer left it,
// no reed valve nobody chose), the presence and colour just set kept.
void RipristinaAspirazione(DatiProva& prova, int16_t t, bool prolungataPrima) {
  if (!prolungataPrima || !prova.AspirazionePrimaDellaProlungata) {
    prova.AspirazionePrimaDellaProlungata.reset();
    return;
  }
  const AspirazioneSenzaProlungata prima = *prova.AspirazionePrimaDellaProlungata;
  prova.AspirazionePrimaDellaProlungata.reset();
  DatiLuce& l = prova.Luci[LuceAspirazioneProlungata];
  const DatiLuce configurata = l;
  l = prima.Prolungata;
  l.Presente = configurata.Presente;
  l.Visibile = configurata.Visibile;
  l.Colore = configurata.Colore;
  prova.Lamelle = prima.Lamelle;
  prova.Alimentazione.AngoloCondottoAspirazione = prima.AngoloCondottoAspirazione;
  prova.Alimentazione.AngoloCondottoAspirazioneBoost = prima.AngoloCondottoAspirazioneBoost;
  Calcoli::CaricaDatiLamelle(t);
  Calcoli::CaricaDatiAlimentazione(t);
}

} // namespace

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
  DatiProva& prova = Generale::Prove[static_cast<size_t>(t)];
  auto& luci = prova.Luci;
  // The intake as it stands before the extension is added, to give back when it goes again.
  const bool prolungataPrima = luci[LuceAspirazioneProlungata].Presente != 0;
  if (aspProlungata && !prolungataPrima && !prova.AspirazionePrimaDellaProlungata)
    prova.AspirazionePrimaDellaProlungata =
        std::make_shared<const AspirazioneSenzaProlungata>(AspirazioneSenzaProlungata{
            prova.Lamelle, luci[LuceAspirazioneProlungata], prova.Alimentazione.AngoloCondottoAspirazione,
            prova.Alimentazione.AngoloCondottoAspirazioneBoost});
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
  if (!aspProlungata) RipristinaAspirazione(prova, t, prolungataPrima);

  // A rotary valve is not a reed valve.
  if (luci[LuceAspirazione].ValvolaRotante == -1) {
    Generale::Prove[static_cast<size_t>(t)].Lamelle.AspirazioneLamellare = 0;
    Calcoli::SegnaAspirazioneNonLamellare(t);
  }
}

} // namespace LUCI
