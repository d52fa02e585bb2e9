#include "portlayout/DistanzeRegole.h"

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"

namespace Distanze {

namespace {
constexpr float Minimo = 0.2f;
float Fattore() { return Generale::FattoreUnita[Generale::UnitaLunghezza]; }
} // namespace

std::array<bool, NumeroCaselle> Aperte(const DatiProva& p) {
  const auto& l = p.Luci;
  return {l[LuceBoost].Presente != 0 && l[LuceBoost].Traversino != 0,
          false,
          l[LuceTravaso3].Presente == -1,
          l[LuceTravaso2].Presente == -1,
          true,
          l[LuceScaricoAusiliario].Presente != 0,
          l[LuceScaricoPrincipale].Traversino != 0};
}

float Predefinito(int k) {
  static constexpr float v[NumeroCaselle] = {3.5f, 2, 2, 2, 2, 2, 3};
  return v[k];
}

float MassimoScaricoTravaso(float alesaggio) { return alesaggio / 3; }

float Massimo(int k, float m) {
  switch (k) {
  case 0:
  case 6:
    return 4;
  case 4:
    return m;
  default:
    return 3;
  }
}

Limiti LimitiDi(const DatiProva& p) {
  Limiti l(MassimoScaricoTravaso(p.Manovellismo.Alesaggio));
  const DatiLuce &scarico = p.Luci[LuceScaricoPrincipale], &boost = p.Luci[LuceBoost];
  if (scarico.Traversino != 0) l.larghezzaScarico = scarico.Larghezza;
  if (boost.Traversino != 0) l.larghezzaBoost = boost.Larghezza;
  l.nomeScarico = Entry::NomeLarghezzaLuce(LuceScaricoPrincipale, scarico);
  l.nomeBoost = Entry::NomeLarghezzaLuce(LuceBoost, boost);
  return l;
}

Generale::Ambito AmbitoDistanza(int k, const Limiti& l) {
  const Generale::ScalaCasella s = Generale::ScalaDi(Generale::UnitaLunghezza);
  Generale::Estremo massimo = Generale::Da(Massimo(k, l.massimoScaricoTravaso));
  if (k == 4) massimo.segue = {Generale::Alesaggio};
  // A bridge narrower than the port it splits, once that port has a width.
  const bool ponte = k == 0 || k == 6;
  const float porta = k == 0 ? l.larghezzaBoost : l.larghezzaScarico;
  if (ponte && porta > 0 && porta <= massimo.limite)
    massimo = Generale::Oltre(porta, Generale::Origine(k == 0 ? l.nomeBoost : l.nomeScarico, porta, s),
                              {Generale::CasellaLuce(k == 0 ? LuceBoost : LuceScaricoPrincipale, 0)});
  return {Generale::Da(Minimo), massimo, s};
}

std::string Intervallo(int k, const Limiti& l) {
  return Generale::TestoIntervalloAmmesso(LOADTXT2::Testo(LOADTXT2::StatusBar, 26), AmbitoDistanza(k, l));
}

std::string TestoScostamento(const DatiProva& p) {
  const auto& l = p.Luci;
  return l[LuceAspirazione].Presente == -1 || l[LuceAspirazioneProlungata].Presente == -1 ? "0" : "";
}

Generale::Lettura TestoApertura(int k, const DatiProva& p, const Valori& memorizzate) {
  const float f = Fattore();
  const auto& formato = Generale::FormatoUnita[Generale::UnitaLunghezza];
  // Every opening once proposed the defaults again, so a walk through the page put back
  // whatever the designer had typed: a test whose distances were entered shows its own.
  // A distance of 0 is one the test holds none of (the reference engines hold no gap for
  // their main pair): the box shows it empty, as it reads back, never a value below its range.
  if (p.DistanzeInserite == -1) {
    const float d = memorizzate[static_cast<size_t>(k)];
    if (d == 0) return Generale::Lettura(std::string(), 0.0f);
    return Generale::LetturaNumero(d * f, d, formato, 0);
  }
  return Proposta(k, p);
}

Generale::Lettura Proposta(int k, const DatiProva& p) {
  // A bridge's default may be as wide as a narrow port, or wider: the end the hint shows
  // nearest to it is proposed instead, as typed. With no value left, the default stands and
  // the check names the port's width.
  const Generale::Ambito a = AmbitoDistanza(k, LimitiDi(p));
  const float d = Predefinito(k);
  if (!Generale::AmmessoDa(a, d) && !Generale::AmbitoVuoto(a)) {
    const bool sotto = !Generale::EntroEstremo(a.minimo, true, d, a.scala);
    return Generale::Lettura(Generale::TestoEstremo(sotto ? a.minimo : a.massimo, sotto, a.scala));
  }
  return Generale::Lettura(Generale::FormattaNumero(d * Fattore(), Generale::FormatoUnita[Generale::UnitaLunghezza]));
}

std::array<Generale::Lettura, NumeroCaselle> TestiMemorizzati(const DatiProva& p, const Valori& memorizzate) {
  const float f = Fattore() != 0 ? Fattore() : 1;
  const auto aperte = Aperte(p);
  Valori d = memorizzate;
  d[0] = p.Luci[LuceBoost].LarghezzaTraversino;
  d[6] = p.Luci[LuceScaricoPrincipale].LarghezzaTraversino;
  std::array<Generale::Lettura, NumeroCaselle> t;
  for (size_t k = 0; k < t.size(); ++k)
    if (aperte[k] && d[k] != 0) t[k] = Generale::Lettura(Generale::TestoEsatto(d[k] * f), d[k]);
  return t;
}

Entry::Esito<Letti> Controlla(const std::array<Generale::Lettura, NumeroCaselle>& testi, const std::string& etichetta,
                              const Limiti& l, std::vector<Entry::Rifiuto>* tutti) {
  Entry::Rifiuti rifiuti(tutti);
  Letti r;
  const float f = Fattore();
  for (int i = 0; i < NumeroCaselle; ++i) r.distanze[static_cast<size_t>(i)] = testi[static_cast<size_t>(i)].Interno(f);
  r.distanze[1] = 2; // the spare distance is always 2 mm
  r.scostamento = Entry::Numero(etichetta) / f;
  // Bridges (0, 6) take text 15, gaps text 16. An empty box holds no distance (a closed
  // box, or one the test holds none of); any value given, 0 too, lies within the box's range.
  for (int i : {0, 2, 3, 4, 5, 6}) {
    const auto k = static_cast<size_t>(i);
    const float d = r.distanze[k];
    const bool vuota = testi[k].testo.find_first_not_of(' ') == std::string::npos;
    const Generale::Ambito a = AmbitoDistanza(i, l);
    if (vuota || Generale::AmmessoDa(a, d)) continue;
    Entry::Rifiuto e = Entry::ValoreFuori(
        i == 0 || i == 6 ? LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 15) : LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 16), i,
        a, d);
    // A bridge as wide as its port or wider names the port's width.
    const std::string condizione = Generale::CondizioneIntervallo(a, d);
    e.messaggio = Generale::MessaggioValoreErrato(e.nome, condizione);
    e.condizione = condizione;
    if (rifiuti(std::move(e))) return rifiuti.Primo();
  }
  if (rifiuti.Alcuno()) return rifiuti.Primo();
  return r;
}

void ProponiNuove(const std::array<bool, NumeroCaselle>& aperte, const DatiProva& p, Valori& distanze) {
  const auto ora = Aperte(p);
  for (size_t k = 0; k < ora.size(); ++k)
    if (ora[k] && !aperte[k] && distanze[k] == 0) distanze[k] = Proposta(static_cast<int>(k), p).Interno(Fattore());
}

void Memorizza(const Letti& l) {
  const int16_t t = Generale::ProvaCorrente;
  LUCI::DistanzeProva(t) = l.distanze;
  LUCI::ScostamentoAspirazione = l.scostamento;
  auto& luci = Generale::Prove[static_cast<size_t>(t)].Luci;
  luci[LuceScaricoPrincipale].LarghezzaTraversino = l.distanze[6];
  luci[LuceBoost].LarghezzaTraversino = l.distanze[0];
}

} // namespace Distanze
