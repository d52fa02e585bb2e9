#include "simulation/PrestStato.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "simulation/FinestraSimulazione.h"
#include "simulation/PrestErrore.h"

namespace Prest {

void AzzeraImpostazioni() {
  StatoSimulazione = 0;
  SimulazioneNascosta = 0;
  Interrompi = 0;
  PassoSingolo = 0;
  PannelloLamelleAttivo = 0;
  CellaImpostata = 30.0f;
  MargineStabilita = 0.9f;
  LimiteAreaCella = 0.4f;
  CelleMinimeCondotto = 0;
  CicliFissi = 0;
  DiagrammaSinistra = DiagrammaAlto = DiagrammaBasso = DiagrammaDestra = 0;
  DiagrammaDimensioni = {};
  PixelPerGrado = 0;
  ScalaPressione = 2;
  BaseScarico = BaseAspirazione = 0;
}

void StoriaCondotto::Dimensiona(int nodi) {
  Riga = nodi + 4;
  lambda.assign(static_cast<size_t>(Riga) * Livelli, 0.0f);
  beta.assign(lambda.size(), 0.0f);
  testa = validi = 0;
}

void DimensionaCondotti(Stato& st, int nodiScarico, int nodiCondotti) {
  if (nodiScarico > LimiteNodiCondotto || nodiCondotti > LimiteNodiCondotto)
    throw ErroreSimulazione("a pipe of more than " + std::to_string(LimiteNodiCondotto) + " nodes");
  nodiScarico = std::max(nodiScarico, 2);
  nodiCondotti = std::max(nodiCondotti, 2);
  // Four entries past the last node: the steps load and store four nodes at a time.
  const size_t scarico = static_cast<size_t>(nodiScarico) + 4, condotti = static_cast<size_t>(nodiCondotti) + 4;
  const size_t tutti = std::max(scarico, condotti);
  for (NodiCondotto* v : {&st.LambdaScarico, &st.BetaScarico, &st.AreeScarico, &st.DifferenzeAreeScarico,
                          &st.SorgenteScarico, &st.AttritoScarico, &st.CourantCelleScarico, &st.PesiNodiScarico})
    v->assign(scarico, 0.0f);
  for (NodiCondotto* v : {&st.LambdaTravaso, &st.BetaTravaso, &st.AreeTravaso, &st.DifferenzeAreeTravaso,
                          &st.SorgenteTravaso, &st.AttritoTravaso, &st.LambdaAspirazione, &st.BetaAspirazione,
                          &st.AreeAspirazione, &st.DifferenzeAreeAspirazione, &st.SorgenteAspirazione,
                          &st.AttritoAspirazione})
    v->assign(condotti, 0.0f);
  for (NodiCondotto* v :
       {&st.LambdaNuovo, &st.BetaNuovo, &st.MezzoLambda, &st.FattoreLambda, &st.MezzoBeta, &st.FattoreBeta,
        &st.LambdaRegione, &st.BetaRegione})
    v->assign(tutti, 0.0f);
  st.CourantUguali.assign(tutti, 1.0f);
  st.CelleLente.assign(tutti / 4 + 2, 0);
  st.StoriaScarico.Dimensiona(nodiScarico);
  st.StoriaTravaso.Dimensiona(nodiCondotti);
  st.StoriaAspirazione.Dimensiona(nodiCondotti);
}

void FinestraSimulazione::Collega(const Motore* motore, const Stato* stato) {
  // What the window marks stays with it when the run ends.
  fasatura_ = Fasatura();
  motore_ = motore;
  stato_ = stato;
}

FasaturaMostrata FinestraSimulazione::Fasatura() const {
  if (!motore_ || !stato_) return fasatura_;
  const Motore& m = *motore_;
  FasaturaMostrata f{stato_->AperturaScarico, stato_->ChiusuraScarico, m.AperturaAspirazione, m.ChiusuraAspirazione};
  if (m.ConfigAspirazione != 1 && m.ConfigValvolaRotante == 1) {
    // A rotary valve has no port angle of maximum opening: it is open from its opening
    // before TDC for its duration, where the step opens and closes it.
    f.AperturaAspirazione = 360.0f - m.AnticipoValvolaRotante;
    f.ChiusuraAspirazione = std::fmod(m.DurataValvolaRotante - m.AnticipoValvolaRotante + 360.0f, 360.0f);
  } else if (m.ConfigAspirazione == 0) {
    // Reed petals alone: they open and close with the pressures, at no fixed angle.
    f.AspirazioneFissa = false;
  } else {
    // A piston-controlled intake port is symmetric about TDC: it opens its timing angle
    // before TDC and closes as far after it, where the step opens and closes it. The
    // angle of its full opening is no closing.
    f.AperturaAspirazione = 360.0f - m.FasaturaAspirazione;
    f.ChiusuraAspirazione = m.FasaturaAspirazione;
  }
  return f;
}

} // namespace Prest
