#include "shell/ControlloProva.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "portlayout/DistanzeRegole.h"
#include "portlayout/EditorContorno.h"
#include "portshape/ProgettoLuce.h"
#include "project/CalcoliCinematica.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "simulation/PagineSimulazione.h"
#include "timing/DiagrammaDistribuzione.h"

namespace ControlloProva {

namespace {

using Generale::Lettura;

float Fattore(int q) { return Generale::FattoreUnita[static_cast<size_t>(q)]; }

// A box showing a stored value, in the user's unit, carrying the value itself.
Lettura Memorizzato(float valore, int q) { return Lettura(Generale::TestoEsatto(valore * Fattore(q)), valore); }

// What a box of a page shows of its stored value: the unit's symbol and the number's text
// as the box shows it (a value in a unit to the unit's decimals, 1.575 in for 40 mm; a
// plain value as stored). Without the unit tables (a bare model) the internal unit,
// unnamed. `zero`: the value stored is 0, in whatever unit it shows (0 °C shows as 32 °F).
struct Mostrato {
  std::string sigla;
  std::string testo;
  bool zero = false;
};
Mostrato In(float valore, int q) {
  const float f = Fattore(q);
  if (f == 0) return {{}, Generale::TestoEsatto(valore), valore == 0};
  return {Generale::SiglaUnita[static_cast<size_t>(q)], Generale::TestoInUnita(q, valore), valore == 0};
}
// A plain number with a unit (rpm, degrees, %) to the decimals the plain pattern shows, when
// it has more; a count as stored.
Mostrato Piano(float valore, std::string sigla = {}) {
  std::string testo = sigla.empty() ? Generale::TestoEsatto(valore)
                                    : Generale::TestoMemorizzato(valore, Generale::FormatoUnita[Generale::UnitaAdimensionale]);
  return {std::move(sigla), std::move(testo), valore == 0};
}
const std::string Gradi = "\xB0", Giri = "RPM";
// A box of the page, by the number its check's refusals give it; nullopt for none.
using Caselle = std::function<std::optional<Mostrato>(int)>;
template <size_t N> Caselle Tabella(std::array<Mostrato, N> t) {
  return [t = std::move(t)](int k) -> std::optional<Mostrato> {
    if (k < 0 || static_cast<size_t>(k) >= N) return std::nullopt;
    return t[static_cast<size_t>(k)];
  };
}

// A box of a page as the check takes it from the record: the stored value (internal unit),
// the quantity whose unit the page shows it in (0: shown as stored, with `sigla`).
struct Casella {
  float valore = 0;
  int unita = 0;
  std::string sigla;
};
// The text the box would hold, carrying the value itself (a count is read from its text).
Lettura LetturaDi(const Casella& c) {
  return c.unita ? Memorizzato(c.valore, c.unita) : Lettura(Generale::TestoEsatto(c.valore), c.valore);
}
Mostrato MostratoDi(const Casella& c) { return c.unita ? In(c.valore, c.unita) : Piano(c.valore, c.sigla); }
template <size_t N> std::array<Lettura, N> Letture(const std::array<Casella, N>& c) {
  std::array<Lettura, N> l;
  std::transform(c.begin(), c.end(), l.begin(), LetturaDi);
  return l;
}
template <size_t N> Caselle Tabella(const std::array<Casella, N>& c) {
  std::array<Mostrato, N> m;
  std::transform(c.begin(), c.end(), m.begin(), MostratoDi);
  return Tabella<N>(std::move(m));
}

// The refused values, each with its box and the boxes its range follows (the page's
// number, Generale::PaginaProva, and the box's in that page's refusals): their causes are
// derived from those at the end (Generale::AssegnaCause).
struct Elenco {
  std::vector<Generale::ValoreRifiutato> valori;
  // Every value a page's check refuses, in the order it checks them.
  void Pagina(int numero, const std::string& pagina, const std::vector<Entry::Rifiuto>& tutti, const Caselle& caselle) {
    for (const Entry::Rifiuto& r : tutti) Aggiungi(numero, pagina, r.casella, r.nome, r.condizione, caselle, r.segue);
  }
  // The simulation pages' checks name the box they refuse and the range it takes.
  void Pagina(int numero, const std::string& pagina, int casella, const std::string& nome,
              const std::string& condizione, const Caselle& caselle, bool regimi = false) {
    if (casella >= 0) Aggiungi(numero, pagina, casella, nome, condizione, caselle, {}, regimi);
  }
  Generale::ValoreRifiutato& Aggiungi(int numero, const std::string& pagina, int casella, const std::string& nome,
                                      const std::string& condizione, const Caselle& caselle, Generale::Seguite segue,
                                      bool regimi = false) {
    Generale::ValoreRifiutato v;
    v.pagina = pagina;
    v.valore = nome;
    v.ammesso = condizione;
    v.regimi = regimi;
    v.casella = Generale::CasellaProva(numero, casella);
    v.segue = std::move(segue);
    if (const auto m = caselle(casella)) {
      v.memorizzato = m->testo + (m->sigla.empty() ? "" : " " + m->sigla);
      // A page shows its default in place of a stored 0.
      v.predefinito = m->zero;
    }
    valori.push_back(std::move(v));
    return valori.back();
  }
};

// The pages' names as their title bars read.
std::string Maiuscolo(const std::string& t) { return Platform::UCase(t); }

// The crank, reed, intake and combustion pages' boxes, each once, in the numbering of the
// page's boxes and refusals: the check reads them, the message shows them.
Casella Lunghezza(float v) { return {v, Generale::UnitaLunghezza, {}}; }
Casella Come(float v, std::string sigla = {}) { return {v, 0, std::move(sigla)}; }

std::array<Casella, 4> CaselleManovellismo(const DatiManovellismo& d) {
  return {Lunghezza(d.Alesaggio), Lunghezza(d.Corsa), Lunghezza(d.LunghezzaBiella), Come(d.RegimeStudio, Giri)};
}

std::array<Casella, 11> CaselleLamelle(const DatiLamelle& d) {
  return {Come(d.NumeroPetali),         Come(d.NumeroLuci),         Lunghezza(d.LarghezzaPetalo),
          Lunghezza(d.Spessore),        Lunghezza(d.LarghezzaLuce), Lunghezza(d.LunghezzaLuce),
          Lunghezza(d.RaggioLuce),      Lunghezza(d.LunghezzaLibera), Come(d.SemiangoloCuspide, Gradi),
          Lunghezza(d.AltezzaStop),     Lunghezza(d.RaggioStop)};
}

// Boxes 0..4 (venturi, duct length, duct angle, crankcase, valve opening), then the transfer
// length, the widths of pairs 1..3, the angles of pairs 1..3 and the boost's.
std::array<Casella, 13> CaselleAlimentazione(const DatiProva& p, const DatiAlimentazione& d) {
  const bool prolungata = p.Luci[LuceAspirazioneProlungata].Presente == -1;
  return {Lunghezza(d.DiametroVenturi),
          Lunghezza(d.LunghezzaCondottoAspirazione),
          Come(prolungata ? d.AngoloCondottoAspirazioneBoost : d.AngoloCondottoAspirazione, Gradi),
          {d.VolumeCarter, Generale::UnitaCilindrata, {}},
          Come(d.AnticipoValvolaRotante, Gradi),
          Lunghezza(d.LunghezzaTravasi),
          Lunghezza(d.LarghezzaTravasi[1]),
          Lunghezza(d.LarghezzaTravasi[2]),
          Lunghezza(d.LarghezzaTravasi[3]),
          Come(d.AngoloTravasi[1], Gradi),
          Come(d.AngoloTravasi[2], Gradi),
          Come(d.AngoloTravasi[3], Gradi),
          Come(d.AngoloBoost, Gradi)};
}

std::array<Casella, 5> CaselleCombustione(const DatiCombustione& d) {
  return {Come(d.RapportoCompressione), Come(d.AnticipoAccensione, Gradi), Come(d.RapportoAriaBenzina),
          Come(d.RendimentoCombustione), Come(static_cast<float>(d.PotereCalorifico))};
}

void Manovellismo(const DatiProva& p, Elenco& e) {
  const auto c = CaselleManovellismo(p.Manovellismo);
  std::vector<Entry::Rifiuto> tutti;
  Entry::ControllaManovellismo(Letture(c), Fattore(Generale::UnitaLunghezza), &tutti);
  e.Pagina(Generale::PaginaManovellismo,
           Maiuscolo(LOADTXT2::Testo(LOADTXT2::FrmMANOV, 1) + " - " + LOADTXT2::Testo(LOADTXT2::FrmMANOV, 2)), tutti,
           Tabella(c));
}

void Lamelle(const DatiProva& p, Elenco& e) {
  const DatiLamelle& d = p.Lamelle;
  const int L = Generale::UnitaLunghezza;
  const auto c = CaselleLamelle(d);
  Entry::SceltaLamelle scelta;
  // An engine whose run steps a reed needs its pack whatever the page's choice says.
  scelta.lamellare = d.AspirazioneLamellare == -1 || Entry::LamelleRichieste(p);
  scelta.stop = scelta.lamellare && d.PresenzaStop == -1;
  scelta.materiale = d.Materiale == "C" || d.Materiale == "V" ? d.Materiale : "A";
  // The limits the page's boxes set as they fill.
  const Entry::LimitiLamelle limiti =
      Entry::CalcolaLimitiLamelle(d.LarghezzaLuce, d.LunghezzaLuce, d.LunghezzaLibera, d.RaggioStop, scelta.stop,
                                  d.NumeroPetali, d.NumeroLuci, d.LarghezzaPetalo);
  std::vector<Entry::Rifiuto> tutti;
  Entry::ControllaLamelle(Letture(c), scelta, limiti, Fattore(L), d, &tutti);
  const Caselle caselle = Tabella(c);
  const std::string pagina = Maiuscolo(LOADTXT2::Testo(LOADTXT2::FrmLamelle, 1));
  e.Pagina(Generale::PaginaLamelle, pagina, tutti, caselle);
  // A radius below its least value leaves the stop height no range (the check ends there):
  // the height the run reads is named too, following the radius.
  if (!tutti.empty() && tutti.back().casella == 10)
    e.Aggiungi(Generale::PaginaLamelle, pagina, 9, LOADTXT2::Testo(LOADTXT2::FrmLamelle, 24), {}, caselle,
               {Generale::CasellaProva(Generale::PaginaLamelle, 10)});
}

void Alimentazione(const DatiProva& p, Elenco& e) {
  // The page writes the transfer count into the record as it opens.
  auto q = std::make_unique<DatiProva>(p);
  q->Alimentazione.NumeroTravasi = Entry::NumeroTravasi(p);
  const int L = Generale::UnitaLunghezza;
  const auto c = CaselleAlimentazione(p, q->Alimentazione);
  const auto l = Letture(c);
  Entry::TestiAlimentazione t;
  std::copy_n(l.begin(), t.dati.size(), t.dati.begin());
  t.lunghezzaTravasi = l[Entry::CasellaLunghezzaTravasi];
  std::copy_n(l.begin() + Entry::CasellaLarghezzaTravaso, t.larghezze.size(), t.larghezze.begin());
  std::copy_n(l.begin() + Entry::CasellaAngoloTravaso, t.angoli.size(), t.angoli.begin());
  const DatiManovellismo& m = p.Manovellismo;
  const Entry::LimitiAlimentazione limiti = Entry::CalcolaLimitiAlimentazione(
      m.Alesaggio, Calcoli::CilindrataDa(m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio), *q);
  std::vector<Entry::Rifiuto> tutti;
  Entry::ControllaAlimentazione(t, limiti, *q, Fattore(L), Fattore(Generale::UnitaCilindrata), &tutti);
  e.Pagina(Generale::PaginaAlimentazione, Maiuscolo(LOADTXT2::Testo(LOADTXT2::FrmAlimentazione, 1)), tutti, Tabella(c));
}

void Combustione(const DatiProva& p, Elenco& e) {
  const auto c = CaselleCombustione(p.Combustione);
  std::vector<Entry::Rifiuto> tutti;
  Entry::ControllaCombustione(Letture(c), p.Combustione, &tutti);
  e.Pagina(Generale::PaginaCombustione, Maiuscolo(LOADTXT2::Testo(LOADTXT2::FrmCombustione, 1)), tutti, Tabella(c));
}

void Scarico(const DatiProva& p, Elenco& e) {
  Entry::PaginaScarico pagina;
  pagina.f = Fattore(Generale::UnitaLunghezza);
  pagina.Carica(p.Scarico, p.Luci[LuceScaricoPrincipale], p.Luci[LuceTravaso1], true);
  const DatiScarico& d = p.Scarico;
  const int L = Generale::UnitaLunghezza;
  // The boxes as the exhaust check numbers them (a partition k adds k to its first).
  const Caselle caselle = [&d, L](int k) -> std::optional<Mostrato> {
    auto partizione = [k](int prima, int ultima) { return k > prima && k <= prima + ultima; };
    using namespace Entry;
    switch (k) {
    case 0: return Piano(d.RegimeFaseMinima, Giri);
    case 1: return Piano(d.AngoloFaseMinima, Gradi);
    case 2: return Piano(d.RegimeFaseMassima, Giri);
    case 3: return Piano(d.AngoloCondottoScarico, Gradi);
    case 4: return Piano(d.PartizioniDivergente);
    case 5: return Piano(d.PartizioniConvergente);
    case CasellaLCilindro: return In(d.LunghezzaCondottoCilindro, L);
    case CasellaLIniziale: return In(d.LunghezzaIniziale, L);
    case CasellaLCentrale: return In(d.LunghezzaCentrale, L);
    case CasellaLFinale: return In(d.LunghezzaFinale, L);
    case CasellaDIniziale: return In(d.DiametroInizialeIngresso, L);
    case CasellaDFinaleIniziale: return In(d.DiametroInizialeUscita, L);
    default: break;
    }
    const auto i = [k](int prima) { return static_cast<size_t>(k - prima); };
    if (partizione(CasellaLDiv, 8)) return In(d.LunghezzeDivergente[i(CasellaLDiv)], L);
    if (partizione(CasellaDDiv, 8)) return In(d.DiametriDivergente[i(CasellaDDiv)], L);
    if (partizione(CasellaLConv, 4)) return In(d.LunghezzeConvergente[i(CasellaLConv)], L);
    if (partizione(CasellaDConv, 4)) return In(d.DiametriConvergente[i(CasellaDConv)], L);
    return std::nullopt;
  };
  std::vector<Entry::Rifiuto> tutti;
  Entry::ControllaScarico(pagina.testi, pagina.limiti, pagina.f, d, &tutti);
  e.Pagina(Generale::PaginaScarico, Maiuscolo(LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 1)), tutti, caselle);
}

void Distribuzione(const DatiProva& p, Elenco& e) {
  const Distribuzione::Testi vuoti{};
  const auto caricati = Distribuzione::TestiCaricati(p, vuoti, true);
  Distribuzione::Testi t{};
  for (size_t k = 0; k < t.size(); ++k) t[k] = caricati[k].value_or(std::string());
  const Caselle caselle = [&caricati](int k) -> std::optional<Mostrato> {
    if (k < 0 || static_cast<size_t>(k) >= caricati.size() || !caricati[static_cast<size_t>(k)]) return std::nullopt;
    return Piano(static_cast<float>(Platform::Val(*caricati[static_cast<size_t>(k)])), Gradi);
  };
  // A refused angle carries the range the page's hint shows, as the page's message gives it.
  std::vector<Entry::Rifiuto> tutti;
  Distribuzione::Controlla(t, p, &tutti);
  e.Pagina(Generale::PaginaFasatura, LOADTXT2::Testo(LOADTXT2::DiagrammaDistribuzione, 1), tutti, caselle);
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
  auto temperatura = [](float v) { return In(v, Generale::UnitaTemperatura); };
  e.Pagina(Generale::PaginaTaratura,
           Maiuscolo(LOADTXT2::Testo(LOADTXT2::Simulazione, 14) + " " + LOADTXT2::Testo(LOADTXT2::Simulazione, 2)),
           taratura.casella, taratura.nome, taratura.condizione,
           Tabella<Prest::CaselleTaratura>(
               {temperatura(d.TemperaturaAmbiente), In(d.PressioneAmbiente, Generale::UnitaPressione),
                Piano(d.UmiditaRelativa, "%"), Piano(d.RegimeTaratura, Giri), temperatura(d.TemperaturaScaricoTaratura),
                In(d.PotenzaBanco, Generale::UnitaPotenza), In(d.CoppiaBanco, Generale::UnitaCoppia)}));

  // The speed range, once the record holds one.
  if (d.RegimeIniziale == 0 && d.RegimeFinale == 0 && d.PassoRegime == 0) return;
  const std::array<std::string, 3> r = {Generale::TestoEsatto(d.RegimeIniziale), Generale::TestoEsatto(d.RegimeFinale),
                                        Generale::TestoEsatto(d.PassoRegime)};
  Prest::LimitiRegimi limiti;
  limiti.RegimeFinaleMinimo = Prest::RegimeFinaleMinimo(r[0]);
  Prest::LimitiPasso(r[0], r[1], limiti);
  const Prest::EsitoRegimi regimi = Prest::ControllaRegimi(r, limiti);
  e.Pagina(Generale::PaginaRegimi, Maiuscolo(LOADTXT2::Testo(LOADTXT2::Simulazione, 1)), regimi.casella, regimi.nome,
           regimi.condizione,
           Tabella<3>({Piano(d.RegimeIniziale, Giri), Piano(d.RegimeFinale, Giri), Piano(d.PassoRegime, Giri)}), true);
}

// The rotary-valve page's check (width, height, distance from the crankshaft) of the
// valve that is the intake, reached from the developed view.
void ValvolaRotante(const DatiProva& p, Elenco& e) {
  const DatiLuce& v = p.Luci[LuceAspirazione];
  const std::array<Casella, 3> c = {Lunghezza(v.Larghezza), Lunghezza(v.AltezzaSpazzata), Lunghezza(v.DistanzaAsse)};
  // Texts 2 to 4 name boxes 0 to 2.
  const std::array<float, 3> valori = {v.Larghezza, v.AltezzaSpazzata, v.DistanzaAsse};
  for (int k : EditorContorno::ValvolaRifiutate(v.Larghezza, v.AltezzaSpazzata, v.DistanzaAsse, p.Manovellismo.Alesaggio)) {
    const Generale::Ambito a = EditorContorno::AmbitoValvola(k, v.Larghezza, p.Manovellismo.Alesaggio);
    e.Aggiungi(Generale::PaginaValvolaRotante, Maiuscolo(LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 1)), k,
               LOADTXT2::Testo(LOADTXT2::ValvolaRotante, k + 2), Generale::CondizioneIntervallo(a), Tabella(c),
               Generale::SeguiteDa(a, valori[static_cast<size_t>(k)]));
  }
}

// Every port whose area law the run reads, as the shape dialog checks it (a free outline
// and the rotary valve are measured from their outline): its width against the bore (and
// its bridge), its window height against the stroke, its top width, insets and corner radii
// against the sides they round, each as stored (the dialog shows a stored 0 as 0). The
// effective height 0 stands for the swept height, which the area calculation also writes
// in its place; the swept height itself passes however short (the dialog's "=" proposes
// it), a few thousandths of a millimetre off it too (the swept height as shown); while the
// swept height is no height (its timing refused: nothing is measured) any height passes. A
// refusal names the port and the box, with the stored value; where the height stands for
// the swept height, what a range follows through it is what the swept height follows.
void FormeLuci(const DatiProva& p, Elenco& e) {
  const float f = Fattore(Generale::UnitaLunghezza) != 0 ? Fattore(Generale::UnitaLunghezza) : 1;
  for (int k = 0; k < NumeroTipiLuce; ++k) {
    const DatiLuce& l = p.Luci[static_cast<size_t>(k)];
    // The main exhaust and the first transfer pair are computed whatever their flags say.
    const bool sempre = k == LuceScaricoPrincipale || k == LuceTravaso1;
    if ((!sempre && l.Presente != -1) || l.Forma == FormaLibera) continue;
    if (k == LuceAspirazione && l.ValvolaRotante == -1) continue;
    const bool spazzata = l.AltezzaSpazzata > 0.0f;
    const float corsa = p.Manovellismo.Corsa;
    float h = l.AltezzaEffettiva;
    // The swept height passes as the window height whatever the stroke stored beside it.
    const bool comeSpazzata =
        !spazzata || h == 0.0f || std::fabs(h - l.AltezzaSpazzata) <= ProgettoLuce::ScartoAltezzaSpazzata;
    if (comeSpazzata) {
      const Generale::Ambito a = ProgettoLuce::AmbitoAltezza(corsa, 1, spazzata ? l.AltezzaSpazzata : 0.0f);
      h = std::clamp(spazzata ? l.AltezzaSpazzata : 1.0f, float(a.minimo.limite), std::max(float(a.minimo.limite), corsa));
    }
    // A width of 0 takes its default from the bore (a fraction of it) before the run reads it.
    const float b = l.Larghezza == 0.0f ? 1.0f : l.Larghezza;
    ProgettoLuce::Maschera base;
    base.Dati[0] = Generale::Lettura(Generale::TestoEsatto(b * f), b);
    base.Dati[1] = Generale::Lettura(Generale::TestoEsatto(h * f), h);
    base.LimiteAltezza = corsa;
    base.LimiteLarghezza = p.Manovellismo.Alesaggio;
    base.AltezzaSpazzata = spazzata ? l.AltezzaSpazzata : 0.0f;
    base.Luce = k;
    base.Traversino = l.Larghezza == 0.0f ? 0.0f : ProgettoLuce::TraversinoDi(k, l);
    const ProgettoLuce::Maschera m = ProgettoLuce::MascheraDellaLuce(l, base, f);
    std::vector<ProgettoLuce::ErroreControllo> errori;
    ProgettoLuce::ControlloVariabili(m, f, &errori);
    for (const ProgettoLuce::ErroreControllo& errore : errori) {
      const float valore = errore.Casella == 0 ? l.Larghezza : errore.Casella == 1 ? l.AltezzaEffettiva : errore.Valore;
      const Mostrato mostrato = In(valore, Generale::UnitaLunghezza);
      Generale::Seguite segue;
      for (const Generale::Riferimento& r : errore.Segue)
        if (comeSpazzata && r == Generale::CasellaLuce(k, 1))
          for (const Generale::Riferimento& s : Generale::AltezzaSpazzataSegue(k)) segue.push_back(s);
        else segue.push_back(r);
      const int casella = errore.Casella >= 0 ? errore.Casella : Generale::CasellaRaggio + errore.Raggio;
      Generale::ValoreRifiutato& v =
          e.Aggiungi(Generale::PaginaLuce + k, Maiuscolo(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 17)), casella,
                     Entry::NomeLuce(k) + " - " + errore.Nome, ProgettoLuce::CondizioneErrore(errore),
                     [mostrato](int) { return std::optional<Mostrato>(mostrato); }, std::move(segue));
      // The dialog shows the stored value, a 0 too.
      v.predefinito = false;
    }
  }
}

// The distances page's check of the distances kept beside the record: those of the slot
// whose record it is, else the current test's (a copy of its record being checked). The
// widest gap follows from the bore, a bridge's range from its port's width.
void DistanzeLuci(const DatiProva& p, Elenco& e) {
  int slot = Generale::ProvaCorrente;
  for (int t = 1; t <= Generale::MassimoProve; ++t)
    if (&Generale::Prove[static_cast<size_t>(t)] == &p) slot = t;
  if (slot < 1 || slot > Generale::MassimoProve) return;
  const auto testi = Distanze::TestiMemorizzati(p, LUCI::DistanzeProva(slot));
  std::array<Casella, Distanze::NumeroCaselle> c;
  for (size_t k = 0; k < c.size(); ++k) c[k] = Lunghezza(testi[k].esatto.value_or(0.0f));
  std::vector<Entry::Rifiuto> tutti;
  Distanze::Controlla(testi, "", Distanze::LimitiDi(p), &tutti);
  e.Pagina(Generale::PaginaDistanze, Maiuscolo(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 13)), tutti, Tabella(c));
}

} // namespace

namespace {
// The pages entered, or (corsa) also every page whose group a run reads.
std::vector<Generale::ValoreRifiutato> Rifiutati(const DatiProva& p, bool corsa) {
  auto letta = [corsa](int16_t inserita) { return corsa || inserita == -1; };
  Elenco e;
  if (letta(p.Manovellismo.Inserito)) Manovellismo(p, e);
  if (letta(p.DistribuzioneInserita) || p.LuciInserite == -1) Distribuzione(p, e);
  if (p.DistanzeInserite == -1) DistanzeLuci(p, e);
  if (letta(p.LuciInserite)) {
    FormeLuci(p, e);
    if (p.Luci[LuceAspirazione].ValvolaRotante == -1) ValvolaRotante(p, e);
  }
  // The reed page is passed by when the intake is a rotary valve. A pack the run steps
  // whatever the choice is asked for once the road has passed the reed page.
  const bool pacco =
      Entry::LamelleRichieste(p) && (corsa || p.Alimentazione.Inserito == -1 || p.Scarico.Inserito == -1);
  if ((p.Lamelle.Inserito == -1 || pacco) && p.Luci[LuceAspirazione].ValvolaRotante != -1) Lamelle(p, e);
  if (letta(p.Alimentazione.Inserito)) Alimentazione(p, e);
  if (letta(p.Combustione.Inserito)) Combustione(p, e);
  if (letta(p.Scarico.Inserito)) Scarico(p, e);
  if (letta(p.Simulazione.Inserito) || p.Simulazione.RisultatiValidi == -1) Simulazione(p, e);
  // A value whose range follows a refused value names it as its cause and comes after it.
  Generale::AssegnaCause(e.valori);
  return e.valori;
}
} // namespace

std::vector<Generale::ValoreRifiutato> ValoriRifiutati(const DatiProva& p) { return Rifiutati(p, false); }

std::vector<Generale::ValoreRifiutato> ValoriRifiutatiCorsa(const DatiProva& p) { return Rifiutati(p, true); }

} // namespace ControlloProva
