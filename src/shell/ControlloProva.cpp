#include "shell/ControlloProva.h"

#include <array>
#include <memory>
#include <string>
#include <variant>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "project/CalcoliCinematica.h"
#include "simulation/PagineSimulazione.h"
#include "timing/DiagrammaDistribuzione.h"

namespace ControlloProva {

namespace {

using Generale::Lettura;

float Fattore(int q) { return Generale::FattoreUnita[static_cast<size_t>(q)]; }

// A box showing a stored value, in the user's unit, carrying the value itself.
Lettura Memorizzato(float valore, int q) { return Lettura(Generale::TestoEsatto(valore * Fattore(q)), valore); }
Lettura Intero(int16_t valore) { return Lettura(std::to_string(valore)); }
Lettura Numero(float valore) { return Memorizzato(valore, Generale::UnitaAdimensionale); }

struct Elenco {
  std::vector<Generale::ValoreRifiutato> valori;
  template <class G> void Pagina(const std::string& pagina, const Entry::Esito<G>& e) {
    if (const auto* r = std::get_if<Entry::Rifiuto>(&e)) valori.push_back({pagina, r->nome});
  }
  // The simulation pages' checks name the box they refuse.
  void Pagina(const std::string& pagina, int casella, const std::string& nome, bool regimi = false) {
    if (casella >= 0) valori.push_back({pagina, nome, regimi});
  }
};

void Manovellismo(const DatiProva& p, Elenco& e) {
  const DatiManovellismo& d = p.Manovellismo;
  const std::array<Lettura, 4> t = {Memorizzato(d.Alesaggio, Generale::UnitaLunghezza),
                                    Memorizzato(d.Corsa, Generale::UnitaLunghezza),
                                    Memorizzato(d.LunghezzaBiella, Generale::UnitaLunghezza),
                                    Intero(d.RegimeStudio)};
  e.Pagina(LOADTXT2::Testo(LOADTXT2::FrmMANOV, 1),
           Entry::ControllaManovellismo(t, Fattore(Generale::UnitaLunghezza)));
}

void Lamelle(const DatiProva& p, Elenco& e) {
  const DatiLamelle& d = p.Lamelle;
  const int L = Generale::UnitaLunghezza;
  const std::array<Lettura, 11> t = {
      Intero(d.NumeroPetali),                  Intero(d.NumeroLuci),
      Memorizzato(d.LarghezzaPetalo, L),       Memorizzato(d.Spessore, L),
      Memorizzato(d.LarghezzaLuce, L),         Memorizzato(d.LunghezzaLuce, L),
      Memorizzato(d.RaggioLuce, L),            Memorizzato(d.LunghezzaLibera, L),
      Numero(d.SemiangoloCuspide),             Memorizzato(d.AltezzaStop, L),
      Memorizzato(d.RaggioStop, L)};
  Entry::SceltaLamelle scelta;
  scelta.lamellare = d.AspirazioneLamellare == -1;
  scelta.stop = scelta.lamellare && d.PresenzaStop == -1;
  scelta.materiale = d.Materiale == "C" || d.Materiale == "V" ? d.Materiale : "A";
  // The limits the page's boxes set as they fill.
  Entry::LimitiLamelle limiti;
  limiti.RaggioLuceMassimo = Entry::RaggioLuceMassimo(d.LarghezzaLuce, d.LunghezzaLuce);
  if (d.LunghezzaLibera != 0 && d.RaggioStop != 0)
    if (const auto l = Entry::LimitiAltezzaStop(d.LunghezzaLibera, d.RaggioStop)) {
      limiti.AltezzaStopMinima = l->first;
      limiti.AltezzaStopMassima = l->second;
    }
  e.Pagina(LOADTXT2::Testo(LOADTXT2::FrmLamelle, 1),
           Entry::ControllaLamelle(t, scelta, limiti, Fattore(L), d));
}

void Alimentazione(const DatiProva& p, Elenco& e) {
  // The page writes the transfer count into the record as it opens.
  auto q = std::make_unique<DatiProva>(p);
  q->Alimentazione.NumeroTravasi = Entry::NumeroTravasi(p);
  const DatiAlimentazione& d = q->Alimentazione;
  const int L = Generale::UnitaLunghezza;
  const bool prolungata = p.Luci[LuceAspirazioneProlungata].Presente == -1;
  Entry::TestiAlimentazione t;
  t.dati = {Memorizzato(d.DiametroVenturi, L), Memorizzato(d.LunghezzaCondottoAspirazione, L),
            Numero(prolungata ? d.AngoloCondottoAspirazioneBoost : d.AngoloCondottoAspirazione),
            Memorizzato(d.VolumeCarter, Generale::UnitaCilindrata), Numero(d.AnticipoValvolaRotante)};
  t.lunghezzaTravasi = Memorizzato(d.LunghezzaTravasi, L);
  for (size_t c = 1; c <= 3; ++c) {
    t.larghezze[c - 1] = Memorizzato(d.LarghezzaTravasi[c], L);
    t.angoli[c - 1] = Numero(d.AngoloTravasi[c]);
  }
  t.angoli[3] = Numero(d.AngoloBoost);
  const DatiManovellismo& m = p.Manovellismo;
  Calcoli::TabelleCinematica k;
  Calcoli::CalcolaTabelleCinematica(m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio, k);
  const Entry::LimitiAlimentazione limiti = Entry::CalcolaLimitiAlimentazione(m.Alesaggio, k.Cilindrata, *q);
  e.Pagina(LOADTXT2::Testo(LOADTXT2::FrmAlimentazione, 1),
           Entry::ControllaAlimentazione(t, limiti, *q, Fattore(L), Fattore(Generale::UnitaCilindrata)));
}

void Combustione(const DatiProva& p, Elenco& e) {
  const DatiCombustione& d = p.Combustione;
  const std::array<Lettura, 5> t = {Numero(d.RapportoCompressione), Numero(d.AnticipoAccensione),
                                    Numero(d.RapportoAriaBenzina), Numero(d.RendimentoCombustione),
                                    Numero(static_cast<float>(d.PotereCalorifico))};
  e.Pagina(LOADTXT2::Testo(LOADTXT2::FrmCombustione, 1), Entry::ControllaCombustione(t, d));
}

void Scarico(const DatiProva& p, Elenco& e) {
  Entry::PaginaScarico pagina;
  pagina.f = Fattore(Generale::UnitaLunghezza);
  pagina.Carica(p.Scarico, p.Luci[LuceScaricoPrincipale], true);
  e.Pagina(LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 1),
           Entry::ControllaScarico(pagina.testi, pagina.limiti, pagina.f, p.Scarico));
}

void Distribuzione(const DatiProva& p, Elenco& e) {
  const Distribuzione::Testi vuoti{};
  const auto caricati = Distribuzione::TestiCaricati(p, vuoti, true);
  Distribuzione::Testi t{};
  for (size_t k = 0; k < t.size(); ++k) t[k] = caricati[k].value_or(std::string());
  e.Pagina(LOADTXT2::Testo(LOADTXT2::DiagrammaDistribuzione, 1), Distribuzione::Controlla(t, p));
}

void Simulazione(const DatiProva& p, Elenco& e) {
  const DatiSimulazione& d = p.Simulazione;
  // Ambient and calibration: a box whose stored value the page would show as its default
  // takes the value itself.
  std::array<Lettura, Prest::CaselleTaratura> t = Prest::TestiTaratura(d);
  const float off = static_cast<float>(Generale::OffsetTemperatura);
  const float f8 = Fattore(Generale::UnitaTemperatura);
  const std::array<float, Prest::CaselleTaratura> valori = {
      d.TemperaturaAmbiente, d.PressioneAmbiente, d.UmiditaRelativa, d.RegimeTaratura, d.TemperaturaScaricoTaratura,
      d.PotenzaBanco,        d.CoppiaBanco};
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].esatto) continue;
    const bool temperatura = i == 0 || i == 4;
    t[i] = Lettura(Generale::TestoEsatto(temperatura ? off + valori[i] * f8 : valori[i]), valori[i]);
  }
  const Prest::EsitoTaratura taratura = Prest::ControllaTaratura(t, d.ConfrontoBanco, d.TaraturaSuPotenza != 0);
  e.Pagina(LOADTXT2::Testo(LOADTXT2::Simulazione, 14) + " " + LOADTXT2::Testo(LOADTXT2::Simulazione, 2),
           taratura.casella, taratura.nome);

  // The speed range, once the record holds one.
  if (d.RegimeIniziale == 0 && d.RegimeFinale == 0 && d.PassoRegime == 0) return;
  const std::array<std::string, 3> r = {Generale::TestoEsatto(d.RegimeIniziale), Generale::TestoEsatto(d.RegimeFinale),
                                        Generale::TestoEsatto(d.PassoRegime)};
  Prest::LimitiRegimi limiti;
  limiti.RegimeFinaleMinimo = Prest::RegimeFinaleMinimo(r[0]);
  Prest::LimitiPasso(r[0], r[1], limiti);
  const Prest::EsitoRegimi regimi = Prest::ControllaRegimi(r, limiti);
  e.Pagina(LOADTXT2::Testo(LOADTXT2::Simulazione, 1), regimi.casella, regimi.nome, true);
}

} // namespace

std::vector<Generale::ValoreRifiutato> ValoriRifiutati(const DatiProva& p) {
  Elenco e;
  if (p.Manovellismo.Inserito == -1) Manovellismo(p, e);
  if (p.DistribuzioneInserita == -1 || p.LuciInserite == -1) Distribuzione(p, e);
  // The reed page is passed by when the intake is a rotary valve.
  if (p.Lamelle.Inserito == -1 && p.Luci[LuceAspirazione].ValvolaRotante != -1) Lamelle(p, e);
  if (p.Alimentazione.Inserito == -1) Alimentazione(p, e);
  if (p.Combustione.Inserito == -1) Combustione(p, e);
  if (p.Scarico.Inserito == -1) Scarico(p, e);
  if (p.Simulazione.Inserito == -1 || p.Simulazione.RisultatiValidi == -1) Simulazione(p, e);
  return e.valori;
}

} // namespace ControlloProva
