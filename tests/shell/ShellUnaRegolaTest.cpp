// One rule per value: every box's range as its page shows it is the range the run's check of
// the whole test takes. At each end of a box's range (and of a range that follows from
// another box, after that box moved to each of its own ends) the value stored passes the
// run's check as that box; one typing step beyond is refused by the run, naming that box with
// the value stored; no range shown is empty. Then engines made of random values, each
// stored within its box's range as the pages show it and kept only where the page's own
// rules take it, pass the run's check whole.
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "ShellTestSupport.h"
#include "TabellaCaselle.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "graphs/FunzioniGrafici.h"
#include "platform/SurfaceImage.h"
#include "platform/VbVal.h"
#include "portlayout/DistanzeRegole.h"
#include "portlayout/EditorContorno.h"
#include "portshape/AnteprimaForma.h"
#include "portshape/ProgettoLuce.h"
#include "project/CalcoliCinematica.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/DatiProva.h"
#include "project/LoadSaveFile.h"
#include "project/ValoriProva.h"
#include "shell/ControlloProva.h"
#include "simulation/PagineSimulazione.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"
#include "timing/DiagrammaDistribuzione.h"

namespace {

using Generale::Lettura;

Lettura Esatto(double v) { return Lettura(Generale::TestoEsatto(static_cast<float>(v)), static_cast<float>(v)); }

// A box of a page as the run's check reads it from the record: its range hint as the page
// shows it for the record's other values, how the record stores a value typed in it, the
// decimals typed (internal units), and the boxes of the same table its range follows from.
struct Casella {
  std::string nome;
  int motore; // the reference engine it is tried on
  std::function<std::string(const DatiProva&)> intervallo;
  std::function<void(DatiProva&, double)> memorizza;
  std::function<double(const DatiProva&)> valore;
  int decimali;
  std::vector<size_t> dipende;
  // The page's own check of the record's values of its boxes (its rules, not the window):
  // the name of the value its first failing rule refuses, empty when the page takes them.
  std::function<std::string(const DatiProva&)> pagina = nullptr;
  int gruppo = 0; // the page, numbered in the table's order
  // What a designer typing the page's boxes anew clears first (the radii, insets of another
  // template left in the record), so that each box drawn in turn has room beside the others.
  std::function<void(DatiProva&)> svuota = nullptr;
  // Whether the page shows the box for the record (an exhaust partition beyond the count
  // is hidden); none: always.
  std::function<bool(const DatiProva&)> mostrata = nullptr;
  // The pipes or ducts whose ranges the box is part of (Tubo...): the random engines draw
  // each at its ends together.
  int tubi = 0;
};

// The pipes and ducts, as bits of Casella::tubi.
constexpr int TuboScarico = 1, TuboAspirazione = 2, TuboTravasi = 4;

template <class T> std::function<void(DatiProva&, double)> Campo(T DatiProva::*gruppo, float T::*campo) {
  return [=](DatiProva& p, double v) { (p.*gruppo).*campo = static_cast<float>(v); };
}

// A box holding a float member of a record group.
template <class T> Casella Di(std::string nome, int motore, std::function<std::string(const DatiProva&)> intervallo,
                              T DatiProva::*gruppo, float T::*campo, int decimali, std::vector<size_t> dipende = {}) {
  return {std::move(nome),
          motore,
          std::move(intervallo),
          Campo(gruppo, campo),
          [=](const DatiProva& p) { return double((p.*gruppo).*campo); },
          decimali,
          std::move(dipende)};
}

struct Estremi {
  double minimo, massimo;
  bool letti;
};
// "... [a; b] unit".
Estremi Leggi(const std::string& hint) {
  const auto i = hint.rfind('['), j = hint.find("; ", i), k = hint.find(']', j);
  if (i == std::string::npos || j == std::string::npos || k == std::string::npos) return {0, 0, false};
  return {Platform::Val(hint.substr(i + 1, j - i - 1)), Platform::Val(hint.substr(j + 2, k - j - 2)), true};
}

std::array<Lettura, 4> TestiManovella(const DatiProva& p) {
  const DatiManovellismo& m = p.Manovellismo;
  return {Esatto(m.Alesaggio), Esatto(m.Corsa), Esatto(m.LunghezzaBiella), Esatto(m.RegimeStudio)};
}

Entry::LimitiLamelle LimitiReed(const DatiProva& p) {
  const DatiLamelle& d = p.Lamelle;
  return Entry::CalcolaLimitiLamelle(d.LarghezzaLuce, d.LunghezzaLuce, d.LunghezzaLibera, d.RaggioStop,
                                     d.PresenzaStop == -1, d.NumeroPetali, d.NumeroLuci, d.LarghezzaPetalo);
}

// The material the page shows: carbon or glass fibre as stored, else steel.
std::string Materiale(const DatiProva& p) {
  const std::string& m = p.Lamelle.Materiale;
  return m == "C" || m == "V" ? m : "A";
}

Entry::LimitiAlimentazione LimitiIntake(const DatiProva& p) {
  const DatiManovellismo& m = p.Manovellismo;
  Calcoli::TabelleCinematica k;
  Calcoli::CalcolaTabelleCinematica(m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio, k);
  return Entry::CalcolaLimitiAlimentazione(m.Alesaggio, k.Cilindrata, p);
}

Prest::LimitiRegimi LimitiVelocita(const DatiProva& p) {
  const DatiSimulazione& d = p.Simulazione;
  const std::string inizio = Generale::TestoEsatto(d.RegimeIniziale), fine = Generale::TestoEsatto(d.RegimeFinale);
  Prest::LimitiRegimi l;
  l.RegimeFinaleMinimo = Prest::RegimeFinaleMinimo(inizio);
  Prest::LimitiPasso(inizio, fine, l);
  return l;
}

template <class G> std::string Rifiutato(const Entry::Esito<G>& e) {
  const auto* r = std::get_if<Entry::Rifiuto>(&e);
  return r ? r->nome : std::string();
}

std::string PaginaManovella(const DatiProva& p) {
  return Rifiutato(Entry::ControllaManovellismo(TestiManovella(p), 1));
}

std::string PaginaLamelle(const DatiProva& p) {
  const DatiLamelle& d = p.Lamelle;
  const std::array<Lettura, 11> t = {Esatto(d.NumeroPetali), Esatto(d.NumeroLuci),      Esatto(d.LarghezzaPetalo),
                                     Esatto(d.Spessore),     Esatto(d.LarghezzaLuce),   Esatto(d.LunghezzaLuce),
                                     Esatto(d.RaggioLuce),   Esatto(d.LunghezzaLibera), Esatto(d.SemiangoloCuspide),
                                     Esatto(d.AltezzaStop),  Esatto(d.RaggioStop)};
  Entry::SceltaLamelle scelta;
  scelta.materiale = Materiale(p);
  return Rifiutato(Entry::ControllaLamelle(t, scelta, LimitiReed(p), 1, d));
}

std::string PaginaAlimentazione(const DatiProva& p) {
  DatiProva q = p;
  DatiAlimentazione& a = q.Alimentazione;
  a.NumeroTravasi = Entry::NumeroTravasi(p);
  Entry::TestiAlimentazione t;
  t.dati = {Esatto(a.DiametroVenturi), Esatto(a.LunghezzaCondottoAspirazione), Esatto(a.AngoloCondottoAspirazione),
            Esatto(a.VolumeCarter), Esatto(a.AnticipoValvolaRotante)};
  t.lunghezzaTravasi = Esatto(a.LunghezzaTravasi);
  t.larghezze = {Esatto(a.LarghezzaTravasi[1]), Esatto(a.LarghezzaTravasi[2]), Esatto(a.LarghezzaTravasi[3])};
  t.angoli = {Esatto(a.AngoloTravasi[1]), Esatto(a.AngoloTravasi[2]), Esatto(a.AngoloTravasi[3]),
              Esatto(a.AngoloBoost)};
  return Rifiutato(Entry::ControllaAlimentazione(t, LimitiIntake(p), q, 1, 1));
}

std::string PaginaCombustione(const DatiProva& p) {
  const DatiCombustione& d = p.Combustione;
  return Rifiutato(Entry::ControllaCombustione({Esatto(d.RapportoCompressione), Esatto(d.AnticipoAccensione),
                                                Esatto(d.RapportoAriaBenzina), Esatto(d.RendimentoCombustione),
                                                Esatto(d.PotereCalorifico)},
                                               d));
}

std::string PaginaTaratura(const DatiProva& p) {
  const DatiSimulazione& d = p.Simulazione;
  const std::array<Lettura, Prest::CaselleTaratura> t = {
      Esatto(d.TemperaturaAmbiente), Esatto(d.PressioneAmbiente),          Esatto(d.UmiditaRelativa),
      Esatto(d.RegimeTaratura),      Esatto(d.TemperaturaScaricoTaratura), Esatto(d.PotenzaBanco),
      Esatto(d.CoppiaBanco)};
  return Prest::ControllaTaratura(t, d.ConfrontoBanco, d.TaraturaSuPotenza != 0).nome;
}

std::string PaginaRegimi(const DatiProva& p) {
  const DatiSimulazione& d = p.Simulazione;
  return Prest::ControllaRegimi({Generale::TestoEsatto(d.RegimeIniziale), Generale::TestoEsatto(d.RegimeFinale),
                                 Generale::TestoEsatto(d.PassoRegime)},
                                LimitiVelocita(p))
      .nome;
}

// The timing page's boxes as it loads a record's stored angles.
Distribuzione::Testi TestiFasatura(const DatiProva& p) {
  const auto caricati = Distribuzione::TestiCaricati(p, {}, true);
  Distribuzione::Testi t{};
  for (size_t k = 0; k < t.size(); ++k) t[k] = caricati[k].value_or(std::string());
  return t;
}

// Stores a timing page's angle in its box k, and then, as the page's store does, every port
// figure of the angles stored (the swept heights the shape dialog's heights follow).
void MemorizzaFasatura(DatiProva& p, int k, double v) {
  const auto a = float(v);
  DatiLuce& asp = p.Luci[LuceAspirazione];
  switch (k) {
  case 0:
    p.Luci[LuceScaricoPrincipale].AngoloApertura = a;
    break;
  case 1:
    p.Luci[LuceScaricoPrincipale].AngoloMassimaApertura = a;
    break;
  case 2:
    p.Luci[LuceScaricoAusiliario].AngoloApertura = a;
    break;
  case 3:
    p.Luci[LuceScaricoAusiliario].AngoloMassimaApertura = a;
    break;
  case 4:
    p.Luci[LuceTravaso1].AngoloApertura = a;
    break;
  case 5:
    p.Luci[LuceTravaso1].AngoloMassimaApertura = a;
    break;
  case 6:
    p.Luci[LuceTravaso2].AngoloApertura = a;
    break;
  case 7:
    p.Luci[LuceTravaso2].AngoloMassimaApertura = a;
    break;
  case 8:
    p.Luci[LuceTravaso3].AngoloApertura = a;
    break;
  case 9:
    p.Luci[LuceTravaso3].AngoloMassimaApertura = a;
    break;
  case 10:
    p.Luci[LuceBoost].AngoloApertura = a;
    break;
  case 11:
    p.Luci[LuceBoost].AngoloMassimaApertura = a;
    break;
  case 14:
    p.Luci[LuceAspirazioneProlungata].AngoloApertura = a;
    break;
  case 12:
    (asp.ValvolaRotante == -1 ? asp.AperturaValvolaRotante() : asp.AngoloApertura) = a;
    break;
  case 13:
    (asp.ValvolaRotante == -1 ? asp.DurataValvolaRotante() : asp.AngoloMassimaApertura) = a;
    break;
  default:
    break;
  }
  Generale::Prove[1] = p;
  Calcoli::AggiornaLuci(1);
  p = Generale::Prove[1];
}
double AngoloFasatura(const DatiProva& p, int k) { return Platform::Val(TestiFasatura(p)[size_t(k)]); }

// The distances kept beside the record of the test worked on (the page stores them there,
// the run's check reads them there): a case that stores one puts them back as they were.
struct DistanzeRipristinate {
  std::array<std::array<float, 7>, 7> prima = LUCI::DistanzeLuci;
  ~DistanzeRipristinate() { LUCI::DistanzeLuci = prima; }
};

// The shape dialog as it opens on port `luce` of the record: its width and height boxes hold
// the stored values, its limits the bore, the stroke, the port's swept height and bridge,
// and the template's own boxes the values stored (a 0 too); with `forma`, on that template's
// picture (its button pressed): the port's own values where it holds that template, else
// what the loader proposes there (ProgettoLuce::CaricaDati).
ProgettoLuce::Maschera MascheraPorta(const DatiProva& p, int luce, int forma = -1) {
  const DatiLuce& l = p.Luci[size_t(luce)];
  ProgettoLuce::Maschera base;
  base.Dati[0] = Esatto(l.Larghezza);
  base.Dati[1] = Esatto(l.AltezzaEffettiva);
  base.LimiteAltezza = p.Manovellismo.Corsa;
  base.LimiteLarghezza = p.Manovellismo.Alesaggio;
  base.AltezzaSpazzata = l.AltezzaSpazzata > 0 ? l.AltezzaSpazzata : 0.0f;
  base.Traversino = ProgettoLuce::TraversinoDi(luce, l);
  base.Luce = luce;
  if (forma < 0 || l.Forma == forma) return ProgettoLuce::MascheraDellaLuce(l, base, 1);
  std::array<DatiLuce, 8> luci = p.Luci;
  for (DatiLuce& d : luci) d.Lato.clear();
  luci[size_t(luce)].Lato = luce == LuceScaricoPrincipale && l.Traversino == 0 ? "C" : "SX";
  const ProgettoLuce::Caricamento c = ProgettoLuce::CaricaDati(luci, int16_t(forma), 1, "##0.0##",
                                                                p.Manovellismo.Corsa, p.Manovellismo.Alesaggio);
  ProgettoLuce::Maschera m = base;
  m.FormaScelta = int16_t(forma);
  for (const ProgettoLuce::Scrittura& w : c.Scritture)
    (w.Casella == ProgettoLuce::CasellaRaggi ? m.Raccordi[size_t(w.Modello)][size_t(w.Raggio)]
                                             : m.Dati[size_t(w.Casella)]) = w.Testo;
  return m;
}

// The port given template `forma` as the dialog's OK stores it from what it shows there
// (its corner offsets as its picture works them out), when it holds another.
void PrendiModello(DatiProva& p, int luce, int16_t forma) {
  DatiLuce& l = p.Luci[size_t(luce)];
  if (l.Forma == forma) return;
  ProgettoLuce::Maschera m = MascheraPorta(p, luce, forma);
  std::array<AnteprimaForma::Schema, 6> schemi;
  schemi[size_t(forma - 1)] = AnteprimaForma::SchemaIniziale(forma, AnteprimaForma::MisuraFissa(100, 200));
  AnteprimaForma::AggiornaAnteprima(forma, ProgettoLuce::Lunghezze(m, 1), false, false, schemi, m.Scostamenti);
  const std::string lato = l.Lato;
  l.Lato = "C";
  ProgettoLuce::MemorizzaForma(l, forma, m, 1);
  l.Lato = lato;
}

// Every box the run's check reads, page by page. Lengths in mm (internal units).
std::vector<Casella> Caselle() {
  std::vector<Casella> c;
  // Decimals typed: lengths, plain numbers.
  const int L = Generale::DecimaliUnita[Generale::UnitaLunghezza],
            A = Generale::DecimaliUnita[Generale::UnitaAdimensionale];
  // The page whose boxes were added since `da`.
  int gruppi = 0;
  auto pagina = [&c, &gruppi](size_t da, std::function<std::string(const DatiProva&)> f) {
    ++gruppi;
    for (size_t i = da; i < c.size(); ++i) {
      c[i].pagina = f;
      c[i].gruppo = gruppi;
    }
  };
  // Crank page (0..3): the stroke's range follows from the bore, the rod's from the stroke.
  auto manovella = [](int k) {
    return [k](const DatiProva& p) { return Entry::IntervalloManovellismo(k, TestiManovella(p), 1); };
  };
  const size_t m0 = c.size();
  c.push_back({"bore",
               0,
               manovella(0),
               Campo(&DatiProva::Manovellismo, &DatiManovellismo::Alesaggio),
               [](const DatiProva& p) { return p.Manovellismo.Alesaggio; },
               L,
               {}});
  c.push_back({"stroke",
               0,
               manovella(1),
               Campo(&DatiProva::Manovellismo, &DatiManovellismo::Corsa),
               [](const DatiProva& p) { return p.Manovellismo.Corsa; },
               L,
               {m0}});
  c.push_back({"rod",
               0,
               manovella(2),
               Campo(&DatiProva::Manovellismo, &DatiManovellismo::LunghezzaBiella),
               [](const DatiProva& p) { return p.Manovellismo.LunghezzaBiella; },
               L,
               {m0 + 1}});
  c.push_back({"study speed",
               0,
               manovella(3),
               [](DatiProva& p, double v) { p.Manovellismo.RegimeStudio = static_cast<int16_t>(v); },
               [](const DatiProva& p) { return p.Manovellismo.RegimeStudio; },
               0,
               {}});

  pagina(m0, PaginaManovella);

  // The timing page of porta125 (exhaust, first transfer pair, intake port) and of
  // rotante125 (the rotary valve's opening and duration): each full opening's range follows
  // from its opening, the transfer's opening from the exhaust's.
  const size_t f0 = c.size();
  auto fasatura = [&c, A](std::string nome, int motore, int k, std::vector<size_t> dipende) {
    c.push_back({std::move(nome), motore,
                 [k](const DatiProva& p) { return Distribuzione::IntervalloAmmesso(k, TestiFasatura(p), p); },
                 [k](DatiProva& p, double v) { MemorizzaFasatura(p, k, v); },
                 [k](const DatiProva& p) { return AngoloFasatura(p, k); }, A, std::move(dipende)});
  };
  fasatura("exhaust opening", 0, 0, {});
  fasatura("exhaust full opening", 0, 1, {f0});
  fasatura("transfer opening", 0, 4, {f0});
  fasatura("transfer full opening", 0, 5, {f0 + 2});
  fasatura("intake opening", 0, 12, {});
  fasatura("intake full opening", 0, 13, {f0 + 4});
  fasatura("valve opening angle", 2, 12, {});
  fasatura("valve duration", 2, 13, {f0 + 6});
  // porta125 with auxiliary exhausts and three transfer pairs (engine 5).
  fasatura("auxiliary exhaust opening", 5, 2, {});
  fasatura("auxiliary exhaust full opening", 5, 3, {f0 + 8});
  fasatura("second transfer opening", 5, 6, {f0});
  fasatura("second transfer full opening", 5, 7, {f0 + 10});
  fasatura("third transfer opening", 5, 8, {f0});
  fasatura("third transfer full opening", 5, 9, {f0 + 12});
  // porta125 with a boost port (engine 6), and with its intake extended as boost port and
  // the reed pack that asks for (engine 7): the extension opens after the exhaust and no
  // later than the intake port closes.
  fasatura("boost opening", 6, 10, {f0});
  fasatura("boost full opening", 6, 11, {f0 + 14});
  fasatura("intake opening beside the extended intake", 7, 12, {});
  fasatura("intake full opening beside the extended intake", 7, 13, {f0 + 16});
  fasatura("extended intake opening", 7, 14, {f0, f0 + 16});
  pagina(f0, [](const DatiProva& p) { return Rifiutato(Distribuzione::Controlla(TestiFasatura(p), p)); });

  // Before the pages whose ranges follow the ports (the transfer ducts, the exhaust's inlet):
  // the shape dialog's width and effective height, on each template it stores, for the main
  // exhaust, the first transfer pair and the intake port: the width's range follows from the bore, the
  // height's from the stroke. The dialog's own check of the port as stored is its page (a
  // template's insets and radii may refuse an end of the height first, naming themselves).
  auto dialogo = [](int luce) {
    return [luce](const DatiProva& p) {
      const auto e = ProgettoLuce::ControlloVariabili(MascheraPorta(p, luce), 1);
      return e ? e->Nome : std::string();
    };
  };
  // Box k of the dialog (0 width, 1 height) of a port on a template, stored in `campo`.
  auto casellaForma = [&](int k, int luce, int16_t forma, float DatiLuce::*campo) {
    return Casella{std::string(k == 0 ? "width" : "effective height") + " of port " + std::to_string(luce) +
                       ", template " + std::to_string(forma),
                   0,
                   [k, luce](const DatiProva& p) {
                     return ProgettoLuce::TestoIntervallo(k, p.Manovellismo.Corsa, p.Manovellismo.Alesaggio,
                                                          std::max(0.0f, p.Luci[size_t(luce)].AltezzaSpazzata));
                   },
                   [luce, forma, campo](DatiProva& p, double v) {
                     p.Luci[size_t(luce)].Forma = forma;
                     p.Luci[size_t(luce)].*campo = float(v);
                   },
                   [luce, campo](const DatiProva& p) { return double(p.Luci[size_t(luce)].*campo); },
                   L,
                   k == 0 ? std::vector<size_t>{m0}
                          : std::vector<size_t>{m0 + 1, luce == LuceTravaso1      ? f0 + 2
                                                        : luce == LuceAspirazione ? f0 + 4
                                                                                  : f0},
                   dialogo(luce),
                   (k == 0 ? 200 : 100) + luce * 10 + forma};
  };
  std::array<std::array<size_t, 7>, 8> righeAltezza{}, righeLarghezza{};
  // The port widths the exhaust's inlet follows (the exhaust's and the transfers'), and the
  // ports at the ducts' ends.
  auto tubiPorta = [](int luce, bool larghezza) {
    if (luce == LuceAspirazione) return TuboAspirazione;
    const bool travaso = luce >= LuceTravaso1 && luce <= LuceBoost;
    return (larghezza && luce != LuceBoost ? TuboScarico : 0) | (travaso ? TuboTravasi : 0);
  };
  for (int16_t forma = 0; forma <= 6; ++forma)
    for (int luce : {LuceScaricoPrincipale, LuceTravaso1, LuceAspirazione}) {
      righeAltezza[size_t(luce)][size_t(forma)] = c.size();
      c.push_back(casellaForma(1, luce, forma, &DatiLuce::AltezzaEffettiva));
      c.back().tubi = tubiPorta(luce, false);
      righeLarghezza[size_t(luce)][size_t(forma)] = c.size();
      c.push_back(casellaForma(0, luce, forma, &DatiLuce::Larghezza));
      c.back().tubi = tubiPorta(luce, true);
    }
  // Engine 5's auxiliary exhaust and second and third transfer pairs, and engine 6's boost
  // port, as rectangles, quadrilaterals and rounded rectangles.
  for (int luce : {LuceScaricoAusiliario, LuceTravaso2, LuceTravaso3, LuceBoost})
    for (int16_t forma : {int16_t(FormaRettangolo), int16_t(FormaQuadrilatero), int16_t(FormaRaccordata)})
      for (int k : {1, 0}) {
        Casella r = casellaForma(k, luce, forma, k == 0 ? &DatiLuce::Larghezza : &DatiLuce::AltezzaEffettiva);
        r.motore = luce == LuceBoost ? 6 : 5;
        if (k == 1)
          r.dipende.back() = luce == LuceScaricoAusiliario ? f0 + 8
                             : luce == LuceTravaso2        ? f0 + 10
                             : luce == LuceTravaso3        ? f0 + 12
                                                           : f0 + 14;
        r.tubi = tubiPorta(luce, k == 0);
        (k == 1 ? righeAltezza : righeLarghezza)[size_t(luce)][size_t(forma)] = c.size();
        c.push_back(std::move(r));
      }
  // Engine 7's extended intake: the dialog takes its effective height with no template
  // shown (the extension takes no other), whose range follows from the stroke and from the
  // extension's timing.
  {
    Casella h = casellaForma(1, LuceAspirazioneProlungata, 0, &DatiLuce::AltezzaEffettiva);
    h.motore = 7;
    h.dipende.back() = f0 + 18;
    h.memorizza = [](DatiProva& p, double v) { p.Luci[LuceAspirazioneProlungata].AltezzaEffettiva = float(v); };
    c.push_back(std::move(h));
  }
  // The top width b of the two trapezoids, whose range follows from the bore.
  for (int luce : {LuceScaricoPrincipale, LuceTravaso1})
    for (int16_t forma : {int16_t(FormaTrapezioRettangolo), int16_t(FormaTrapezioIsoscele)}) {
      const int casella = forma == FormaTrapezioRettangolo ? 2 : 3;
      c.push_back(Casella{"b of port " + std::to_string(luce) + ", template " + std::to_string(forma),
                          0,
                          [luce, forma, casella](const DatiProva& p) {
                            return ProgettoLuce::TestoIntervalloCasella(MascheraPorta(p, luce, forma), 1, casella);
                          },
                          [luce, forma](DatiProva& p, double v) {
                            DatiLuce& l = p.Luci[size_t(luce)];
                            l.Forma = forma;
                            l.Quote(1) = float(v);
                          },
                          [luce](const DatiProva& p) { return double(p.Luci[size_t(luce)].Quote(1)); },
                          L,
                          {m0},
                          dialogo(luce),
                          500 + luce * 10 + forma});
    }
  // The insets of a port's chamfered rectangle (d1, d2) and quadrilateral (d1..d4), then
  // its corner radii R1..R4 on each template with radii: each range is the room the port's
  // other boxes leave it (the sides it rounds or insets, the radius or inset beside it), as
  // the dialog's hint shows it. The ports of engine 0 on every such template; those of
  // engines 5 and 6 on the quadrilateral and the rounded rectangle.
  struct PortaForme {
    int luce, motore;
    std::vector<int16_t> inserti, raggi;
  };
  const std::vector<int16_t> tuttiInserti = {FormaSmussata, FormaQuadrilatero},
                             tuttiRaggi = {FormaTrapezioRettangolo, FormaTrapezioIsoscele, FormaSmussata,
                                           FormaQuadrilatero, FormaRaccordata};
  const std::vector<PortaForme> porte = {{LuceScaricoPrincipale, 0, tuttiInserti, tuttiRaggi},
                                         {LuceTravaso1, 0, tuttiInserti, tuttiRaggi},
                                         {LuceAspirazione, 0, tuttiInserti, tuttiRaggi},
                                         {LuceScaricoAusiliario, 5, {FormaQuadrilatero}, {FormaRaccordata}},
                                         {LuceTravaso2, 5, {FormaQuadrilatero}, {FormaRaccordata}},
                                         {LuceTravaso3, 5, {FormaQuadrilatero}, {FormaRaccordata}},
                                         {LuceBoost, 6, {FormaQuadrilatero}, {FormaRaccordata}}};
  for (const PortaForme& porta : porte) {
    const int luce = porta.luce;
    // The row of the port's width or height on the template.
    auto riga = [&](const std::array<std::array<size_t, 7>, 8>& righe, int16_t forma) {
      return righe[size_t(luce)][size_t(forma)];
    };
    const std::string nomePorta = " of port " + std::to_string(luce) + ", template ";
    for (int16_t forma : porta.inserti)
      for (const ProgettoLuce::Quota& q : ProgettoLuce::QuoteModello(forma)) {
        std::vector<size_t> dipende = {q.casella <= 7 ? riga(righeLarghezza, forma) : riga(righeAltezza, forma)};
        // The inset it shares an edge with, set before it.
        if (q.elemento % 2 == 1) dipende.push_back(c.size() - 1);
        c.push_back(Casella{"d" + std::to_string(q.elemento + 1) + nomePorta + std::to_string(forma), porta.motore,
                            [k = q.casella, forma, luce](const DatiProva& p) {
                              return ProgettoLuce::TestoIntervalloCasella(MascheraPorta(p, luce, forma), 1, k);
                            },
                            [e = q.elemento, forma, luce](DatiProva& p, double v) {
                              PrendiModello(p, luce, forma);
                              p.Luci[size_t(luce)].Quote(ProgettoLuce::AngoloRecord(e)) = float(v);
                            },
                            [e = q.elemento, luce](const DatiProva& p) {
                              return double(p.Luci[size_t(luce)].Quote(ProgettoLuce::AngoloRecord(e)));
                            },
                            L, std::move(dipende), dialogo(luce), 400 + luce * 10 + forma,
                            [luce](DatiProva& p) {
                              // The least inset each box takes.
                              DatiLuce& l = p.Luci[size_t(luce)];
                              for (int k = 1; k <= 4; ++k) l.Quote(k) = 0;
                              for (int k = 1; k <= 4; ++k) l.Raggi(k) = 0;
                            }});
      }
    for (int16_t forma : porta.raggi) {
      const size_t r0 = c.size();
      for (int r = 0; r < 4; ++r) {
        std::vector<size_t> dipende = {riga(righeAltezza, forma), riga(righeLarghezza, forma)};
        // The radius beside it on the left or right side, set before it.
        if (r % 2 == 1) dipende.push_back(r0 + size_t(r - 1));
        c.push_back(Casella{
            "R" + std::to_string(r + 1) + nomePorta + std::to_string(forma), porta.motore,
            [r, forma, luce](const DatiProva& p) {
              return ProgettoLuce::TestoIntervalloCasella(MascheraPorta(p, luce, forma), 1, ProgettoLuce::CasellaRaggi,
                                                          r);
            },
            [r, forma, luce](DatiProva& p, double v) {
              PrendiModello(p, luce, forma);
              DatiLuce& l = p.Luci[size_t(luce)];
              l.SpecchioOrizzontale = 0;
              l.Raggi(ProgettoLuce::AngoloRecord(r)) = float(v);
            },
            [r, luce](const DatiProva& p) { return double(p.Luci[size_t(luce)].Raggi(ProgettoLuce::AngoloRecord(r))); },
            L, std::move(dipende), dialogo(luce), 300 + luce * 10 + forma,
            [forma, luce](DatiProva& p) {
              DatiLuce& l = p.Luci[size_t(luce)];
              for (int k = 1; k <= 4; ++k) l.Raggi(k) = 0;
              // A trapezoid's top width shares its record with another
              // template's inset: it is given the width the template proposes.
              if (forma == FormaTrapezioRettangolo || forma == FormaTrapezioIsoscele) l.Quote(1) = 20;
            }});
      }
    }
  }
  // The distances page of porta125: the gap between the exhaust and the transfers, whose
  // widest follows from the bore; the other gaps and the exhaust's bridge on engine 5. The
  // gaps are stored beside the record, where the run reads them, the bridge in it.
  const size_t d0 = c.size();
  auto distanza = [&c, L](std::string nome, int motore, int k, std::vector<size_t> dipende) {
    c.push_back({std::move(nome), motore,
                 [k](const DatiProva& p) {
                   return Distanze::Intervallo(k, Distanze::MassimoScaricoTravaso(p.Manovellismo.Alesaggio));
                 },
                 [k](DatiProva& p, double v) {
                   p.DistanzeInserite = -1;
                   if (k == 6) p.Luci[LuceScaricoPrincipale].LarghezzaTraversino = float(v);
                   else LUCI::DistanzeProva(Generale::ProvaCorrente)[size_t(k)] = float(v);
                 },
                 [k](const DatiProva& p) {
                   return double(k == 6 ? p.Luci[LuceScaricoPrincipale].LarghezzaTraversino
                                        : LUCI::DistanzeProva(Generale::ProvaCorrente)[size_t(k)]);
                 },
                 L, std::move(dipende)});
  };
  distanza("exhaust-transfer gap", 0, 4, {m0});
  distanza("third transfer gap", 5, 2, {});
  distanza("second transfer gap", 5, 3, {});
  distanza("auxiliary exhaust gap", 5, 5, {});
  distanza("exhaust bridge", 5, 6, {});
  pagina(d0, [](const DatiProva& p) {
    const auto t = Distanze::TestiMemorizzati(p, LUCI::DistanzeProva(Generale::ProvaCorrente));
    return Rifiutato(Distanze::Controlla(t, "", Distanze::MassimoScaricoTravaso(p.Manovellismo.Alesaggio)));
  });

  // Reed page (0..10) of lamelle125.
  auto reed = [](int k) {
    return [k](const DatiProva& p) { return Entry::IntervalloLamelle(k, Materiale(p), LimitiReed(p), 1); };
  };
  const size_t r0 = c.size();
  using DL = DatiLamelle;
  c.push_back({"petals",
               1,
               reed(0),
               [](DatiProva& p, double v) { p.Lamelle.NumeroPetali = int16_t(v); },
               [](const DatiProva& p) { return p.Lamelle.NumeroPetali; },
               0,
               {}});
  c.push_back({"reed ports",
               1,
               reed(1),
               [](DatiProva& p, double v) { p.Lamelle.NumeroLuci = int16_t(v); },
               [](const DatiProva& p) { return p.Lamelle.NumeroLuci; },
               0,
               {}});
  c.push_back(Di("petal width", 1, reed(2), &DatiProva::Lamelle, &DL::LarghezzaPetalo, L));
  c.push_back(Di("petal thickness", 1, reed(3), &DatiProva::Lamelle, &DL::Spessore, L));
  c.push_back(Di("reed port width", 1, reed(4), &DatiProva::Lamelle, &DL::LarghezzaLuce, L));
  c.push_back(Di("reed port length", 1, reed(5), &DatiProva::Lamelle, &DL::LunghezzaLuce, L));
  c.push_back(Di("reed port radius", 1, reed(6), &DatiProva::Lamelle, &DL::RaggioLuce, L, {r0 + 4, r0 + 5}));
  c.push_back(Di("free length", 1, reed(7), &DatiProva::Lamelle, &DL::LunghezzaLibera, L));
  c.push_back(Di("half-angle", 1, reed(8), &DatiProva::Lamelle, &DL::SemiangoloCuspide, A));
  c.push_back(Di("stop lift", 1, reed(9), &DatiProva::Lamelle, &DL::AltezzaStop, L, {r0 + 7, r0 + 10}));
  c.push_back(Di("stop radius", 1, reed(10), &DatiProva::Lamelle, &DL::RaggioStop, L, {r0 + 7}));

  pagina(r0, PaginaLamelle);

  // Intake and transfer-duct page of porta125: the venturi's range follows from the bore,
  // the crankcase's from the displacement.
  const size_t a0 = c.size();
  auto intake = [](int k) {
    return [k](const DatiProva& p) { return Entry::IntervalloAlimentazione(k, LimitiIntake(p), 1, 1); };
  };
  using DA = DatiAlimentazione;
  c.push_back(Di("venturi", 0, intake(0), &DatiProva::Alimentazione, &DA::DiametroVenturi, L, {m0}));
  c.push_back(Di("intake duct length", 0, intake(1), &DatiProva::Alimentazione, &DA::LunghezzaCondottoAspirazione, L));
  c.push_back(Di("intake duct angle", 0, intake(2), &DatiProva::Alimentazione, &DA::AngoloCondottoAspirazione, A));
  c.push_back(Di("crankcase", 0, intake(3), &DatiProva::Alimentazione, &DA::VolumeCarter, 0, {m0, m0 + 1}));
  c.push_back(Di("valve opening", 2, intake(4), &DatiProva::Alimentazione, &DA::AnticipoValvolaRotante, A));
  c.push_back(Di(
      "transfer length", 0, [](const DatiProva& p) { return Entry::IntervalloTravasi(3, LimitiIntake(p), 1); },
      &DatiProva::Alimentazione, &DA::LunghezzaTravasi, L));
  c.push_back({"transfer width 1",
               0,
               [](const DatiProva& p) { return Entry::IntervalloTravasi(0, LimitiIntake(p), 1); },
               [](DatiProva& p, double v) { p.Alimentazione.LarghezzaTravasi[1] = float(v); },
               [](const DatiProva& p) { return p.Alimentazione.LarghezzaTravasi[1]; },
               L,
               {}});
  c.push_back({"transfer angle 1",
               0,
               [](const DatiProva& p) { return Entry::IntervalloTravasi(4, LimitiIntake(p), 1); },
               [](DatiProva& p, double v) { p.Alimentazione.AngoloTravasi[1] = float(v); },
               [](const DatiProva& p) { return p.Alimentazione.AngoloTravasi[1]; },
               A,
               {}});
  // Engine 5's second and third pairs, whose duct widths follow their ports' widths, and
  // engine 6's boost duct angle.
  for (size_t pair : {size_t(2), size_t(3)}) {
    const int luce = pair == 2 ? LuceTravaso2 : LuceTravaso3;
    c.push_back({"transfer width " + std::to_string(pair),
                 5,
                 [pair](const DatiProva& p) { return Entry::IntervalloTravasi(int(pair) - 1, LimitiIntake(p), 1); },
                 [pair](DatiProva& p, double v) { p.Alimentazione.LarghezzaTravasi[pair] = float(v); },
                 [pair](const DatiProva& p) { return p.Alimentazione.LarghezzaTravasi[pair]; },
                 L,
                 {righeLarghezza[size_t(luce)][0]}});
    c.push_back({"transfer angle " + std::to_string(pair),
                 5,
                 [](const DatiProva& p) { return Entry::IntervalloTravasi(4, LimitiIntake(p), 1); },
                 [pair](DatiProva& p, double v) { p.Alimentazione.AngoloTravasi[pair] = float(v); },
                 [pair](const DatiProva& p) { return p.Alimentazione.AngoloTravasi[pair]; },
                 A,
                 {}});
  }
  c.push_back(Di(
      "boost duct angle", 6, [](const DatiProva& p) { return Entry::IntervalloTravasi(4, LimitiIntake(p), 1); },
      &DatiProva::Alimentazione, &DA::AngoloBoost, A));

  pagina(a0, PaginaAlimentazione);
  for (size_t i = a0; i < c.size(); ++i) {
    const std::string& n = c[i].nome;
    if (n == "venturi" || n.rfind("intake duct", 0) == 0) c[i].tubi = TuboAspirazione;
    if (n.rfind("transfer", 0) == 0 || n == "boost duct angle") c[i].tubi = TuboTravasi;
  }

  // Combustion page.
  const size_t c0 = c.size();
  auto combustione = [](int k) { return [k](const DatiProva&) { return Entry::IntervalloCombustione(k); }; };
  using DC = DatiCombustione;
  c.push_back(Di("compression", 0, combustione(0), &DatiProva::Combustione, &DC::RapportoCompressione, A));
  c.push_back(Di("advance", 0, combustione(1), &DatiProva::Combustione, &DC::AnticipoAccensione, A));
  c.push_back(Di("air-fuel", 0, combustione(2), &DatiProva::Combustione, &DC::RapportoAriaBenzina, A));
  c.push_back(Di("efficiency", 0, combustione(3), &DatiProva::Combustione, &DC::RendimentoCombustione, A));
  c.push_back({"heating value",
               0,
               combustione(4),
               [](DatiProva& p, double v) { p.Combustione.PotereCalorifico = v; },
               [](const DatiProva& p) { return p.Combustione.PotereCalorifico; },
               0,
               {}});

  pagina(c0, PaginaCombustione);

  // Ambient and calibration page (the bench boxes once a comparison is stored), and the
  // speed range, whose highest speed follows from the lowest and whose step from both.
  using DS = DatiSimulazione;
  auto taratura = [](int i) { return [i](const DatiProva&) { return Prest::IntervalloTaratura(i); }; };
  const std::array<float DS::*, 7> campiT = {
      &DS::TemperaturaAmbiente,        &DS::PressioneAmbiente, &DS::UmiditaRelativa, &DS::RegimeTaratura,
      &DS::TemperaturaScaricoTaratura, &DS::PotenzaBanco,      &DS::CoppiaBanco};
  const char* nomiT[7] = {"ambient temperature", "ambient pressure", "humidity",    "calibration speed",
                          "exhaust temperature", "bench power",      "bench torque"};
  const size_t t0 = c.size();
  auto decimali = [](int q) { return int(Generale::DecimaliUnita[size_t(q)]); };
  const int decimaliT[7] = {decimali(Generale::UnitaTemperatura),
                            decimali(Generale::UnitaPressione),
                            A,
                            0,
                            decimali(Generale::UnitaTemperatura),
                            decimali(Generale::UnitaPotenza),
                            decimali(Generale::UnitaCoppia)};
  for (int i = 0; i < 7; ++i)
    c.push_back(Di(nomiT[i],
                   i == 5   ? 3
                   : i == 6 ? 4
                            : 0,
                   taratura(i), &DatiProva::Simulazione, campiT[size_t(i)], decimaliT[i]));
  pagina(t0, PaginaTaratura);
  const size_t v0 = c.size();
  auto regimi = [](int i) { return [i](const DatiProva& p) { return Prest::IntervalloRegimi(i, LimitiVelocita(p)); }; };
  c.push_back(Di("lowest speed", 0, regimi(0), &DatiProva::Simulazione, &DS::RegimeIniziale, 0));
  c.push_back(Di("highest speed", 0, regimi(1), &DatiProva::Simulazione, &DS::RegimeFinale, 0, {v0}));
  c.push_back(Di("speed step", 0, regimi(2), &DatiProva::Simulazione, &DS::PassoRegime, 0, {v0, v0 + 1}));

  pagina(v0, PaginaRegimi);

  // The exhaust page of rotante125 (variable timing): the highest phase speed's range follows
  // from the lowest, the diameters' from the diameters beside them, as the page's live rules
  // set them when it loads the record.
  const size_t e0 = c.size();
  using DSc = DatiScarico;
  auto scarico = [](int codice) {
    return [codice](const DatiProva& p) {
      Entry::PaginaScarico pg;
      pg.f = 1;
      pg.Carica(p.Scarico, p.Luci[LuceScaricoPrincipale], p.Luci[LuceTravaso1], true);
      return Entry::IntervalloScarico(codice, pg.limiti, 1, 1, 1);
    };
  };
  c.push_back({"lowest phase speed",
               2,
               scarico(0),
               [](DatiProva& p, double v) { p.Scarico.RegimeFaseMinima = int16_t(v); },
               [](const DatiProva& p) { return p.Scarico.RegimeFaseMinima; },
               0,
               {}});
  c.push_back(Di("phase angle", 2, scarico(1), &DatiProva::Scarico, &DSc::AngoloFaseMinima, A));
  c.push_back({"highest phase speed",
               2,
               scarico(2),
               [](DatiProva& p, double v) { p.Scarico.RegimeFaseMassima = int16_t(v); },
               [](const DatiProva& p) { return p.Scarico.RegimeFaseMassima; },
               0,
               {e0}});
  c.push_back(Di("exhaust duct angle", 2, scarico(3), &DatiProva::Scarico, &DSc::AngoloCondottoScarico, A));
  c.push_back(Di("central length", 2, scarico(6), &DatiProva::Scarico, &DSc::LunghezzaCentrale, L));
  c.push_back(Di("cylinder duct length", 2, scarico(7), &DatiProva::Scarico, &DSc::LunghezzaCondottoCilindro, L));
  c.push_back(Di("initial length", 2, scarico(8), &DatiProva::Scarico, &DSc::LunghezzaIniziale, L));
  c.push_back(Di("final length", 2, scarico(9), &DatiProva::Scarico, &DSc::LunghezzaFinale, L));
  c.push_back(Di("inlet diameter", 2, scarico(12), &DatiProva::Scarico, &DSc::DiametroInizialeIngresso, L));
  c.push_back(
      Di("initial outlet diameter", 2, scarico(13), &DatiProva::Scarico, &DSc::DiametroInizialeUscita, L, {e0 + 8}));
  auto paginaScarico = [](const DatiProva& p) {
    Entry::PaginaScarico pg;
    pg.f = 1;
    pg.Carica(p.Scarico, p.Luci[LuceScaricoPrincipale], p.Luci[LuceTravaso1], true);
    return Rifiutato(Entry::ControllaScarico(pg.testi, pg.limiti, 1, p.Scarico));
  };
  pagina(e0, paginaScarico);
  // porta125's and lamelle125's inlet diameter, whose range follows the exhaust port's width
  // and the transfers' (drawn before).
  const size_t i0 = c.size();
  c.push_back(Di("inlet diameter of porta125", 0, scarico(12), &DatiProva::Scarico, &DSc::DiametroInizialeIngresso, L));
  pagina(i0, paginaScarico);
  const size_t i5 = c.size();
  c.push_back(Di("inlet diameter of engine 5", 5, scarico(12), &DatiProva::Scarico, &DSc::DiametroInizialeIngresso, L));
  pagina(i5, paginaScarico);
  const size_t i1 = c.size();
  c.push_back(
      Di("inlet diameter of lamelle125", 1, scarico(12), &DatiProva::Scarico, &DSc::DiametroInizialeIngresso, L));
  pagina(i1, paginaScarico);
  // The partitions of rotante125 with eight divergent and four convergent ones (engine 8):
  // their counts, lengths and diameters, each diameter's range following its neighbours'
  // (the first divergent's the header's outlet, the first convergent's the last divergent's);
  // the last convergent diameter is the tail pipe's. A partition beyond the count is hidden.
  const size_t x0 = c.size();
  auto partizione = [](int codice, int k) {
    return [codice, k](const DatiProva& p) {
      Entry::PaginaScarico pg;
      pg.f = 1;
      pg.Carica(p.Scarico, p.Luci[LuceScaricoPrincipale], p.Luci[LuceTravaso1], true);
      return Entry::IntervalloScarico(codice, pg.limiti, k, k, 1);
    };
  };
  c.push_back({"divergent partitions",
               8,
               scarico(4),
               [](DatiProva& p, double v) { p.Scarico.PartizioniDivergente = int16_t(v); },
               [](const DatiProva& p) { return p.Scarico.PartizioniDivergente; },
               0,
               {}});
  c.push_back({"convergent partitions",
               8,
               scarico(5),
               [](DatiProva& p, double v) { p.Scarico.PartizioniConvergente = int16_t(v); },
               [](const DatiProva& p) { return p.Scarico.PartizioniConvergente; },
               0,
               {}});
  // Element k of an array of the exhaust group: how it is stored and read.
  auto campoPartizione = [](auto DSc::*a, size_t k) {
    return std::make_pair([a, k](DatiProva& p, double v) { (p.Scarico.*a)[k] = float(v); },
                          [a, k](const DatiProva& p) { return double((p.Scarico.*a)[k]); });
  };
  const size_t dDiv0 = c.size();
  for (size_t k = 1; k <= 8; ++k) {
    const auto [m, v] = campoPartizione(&DSc::DiametriDivergente, k);
    c.push_back({"divergent diameter " + std::to_string(k),
                 8,
                 partizione(15, int(k)),
                 m,
                 v,
                 L,
                 {k == 1 ? e0 + 9 : dDiv0 + k - 2}});
    c.back().mostrata = [k](const DatiProva& p) { return int(k) <= p.Scarico.PartizioniDivergente; };
  }
  for (size_t k = 1; k <= 8; ++k) {
    const auto [m, v] = campoPartizione(&DSc::LunghezzeDivergente, k);
    c.push_back({"divergent length " + std::to_string(k), 8, partizione(10, int(k)), m, v, L, {}});
    c.back().mostrata = [k](const DatiProva& p) { return int(k) <= p.Scarico.PartizioniDivergente; };
  }
  for (size_t k = 1; k <= 4; ++k) {
    const auto [m, v] = campoPartizione(&DSc::DiametriConvergente, k);
    // (Each convergent diameter's range also follows the one before it, whose least end, the
    // range's own, leaves it none: not tried here.)
    c.push_back({"convergent diameter " + std::to_string(k), 8, partizione(16, int(k)), m, v, L,
                 k == 1 ? std::vector<size_t>{dDiv0 + 7} : std::vector<size_t>{}});
    c.back().mostrata = [k](const DatiProva& p) { return int(k) <= p.Scarico.PartizioniConvergente; };
  }
  for (size_t k = 1; k <= 4; ++k) {
    const auto [m, v] = campoPartizione(&DSc::LunghezzeConvergente, k);
    c.push_back({"convergent length " + std::to_string(k), 8, partizione(11, int(k)), m, v, L, {}});
    c.back().mostrata = [k](const DatiProva& p) { return int(k) <= p.Scarico.PartizioniConvergente; };
  }
  pagina(x0, paginaScarico);
  for (size_t i = e0; i < c.size(); ++i) c[i].tubi = TuboScarico;

  // The rotary-valve page of rotante125 (width, height, distance from the crankshaft): the
  // height's range follows from the width.
  const size_t w0 = c.size();
  auto valvola = [](int k) {
    return [k](const DatiProva& p) {
      return EditorContorno::IntervalloValvola(k, p.Luci[LuceAspirazione].Larghezza, p.Manovellismo.Alesaggio);
    };
  };
  auto luceValvola = [](float DatiLuce::*campo) {
    return [campo](DatiProva& p, double v) { p.Luci[LuceAspirazione].*campo = float(v); };
  };
  auto lettoV = [](float DatiLuce::*campo) {
    return [campo](const DatiProva& p) { return double(p.Luci[LuceAspirazione].*campo); };
  };
  c.push_back({"valve width", 2, valvola(0), luceValvola(&DatiLuce::Larghezza), lettoV(&DatiLuce::Larghezza), L, {}});
  c.push_back({"valve height",
               2,
               valvola(1),
               luceValvola(&DatiLuce::AltezzaSpazzata),
               lettoV(&DatiLuce::AltezzaSpazzata),
               L,
               {w0}});
  // The page's OK opens the outline editor on the valve's guide for the values stored, and
  // its OK stores that outline: drawn last, the distance takes the road's outline with it.
  auto distanzaEContorno = [](DatiProva& p, double v) {
    DatiLuce& l = p.Luci[LuceAspirazione];
    l.DistanzaAsse = float(v);
    for (DatiLuce& k : p.Luci) k.Lato.clear();
    l.Lato = "SX";
    EditorContorno::Stato e;
    Platform::ImageSurface tela(900, 600);
    EditorContorno::Apri(e, tela, p.Luci, 900, 600, p.Manovellismo.Alesaggio);
    EditorContorno::MemorizzaForma(e, p.Luci);
  };
  c.push_back({"valve distance", 2, valvola(2), distanzaEContorno, lettoV(&DatiLuce::DistanzaAsse), L, {}});
  pagina(w0, [](const DatiProva& p) {
    const DatiLuce& v = p.Luci[LuceAspirazione];
    const int n =
        EditorContorno::ControllaValvola(v.Larghezza, v.AltezzaSpazzata, v.DistanzaAsse, p.Manovellismo.Alesaggio);
    return n ? LOADTXT2::Testo(LOADTXT2::ValvolaRotante, n) : std::string();
  });

  return c;
}

// The reference engine a box is tried on, as the program opens it from its file (with its
// port figures): engines 3 and 4 are porta125 with a bench comparison stored on the power
// and on the torque, so that each bench box is checked; engine 5 is porta125 with a bridged
// exhaust, auxiliary exhausts and three transfer pairs, so that each timing box and gap is;
// engine 6 porta125 with a boost port, engine 7 porta125 with its intake extended as boost
// port and the reed pack the reed page then asks for.
DatiProva Motore(int k) {
  ShellTest::ApriMotore(k == 8   ? 2
                        : k >= 3 ? 0
                                 : k,
                        [k](DatiProva& p) {
                          if (k == 8) {
                            // rotante125 with eight divergent and four convergent partitions, as wide as its own
                            // cones at their ends (the first divergent wider than the header's widest inlet).
                            DatiScarico& e = p.Scarico;
                            e.PartizioniDivergente = 8;
                            e.PartizioniConvergente = 4;
                            e.DiametriDivergente = {0, 62, 68, 74, 80, 88, 96, 104, 112};
                            e.LunghezzeDivergente = {0, 40, 40, 40, 40, 40, 40, 40, 50};
                            e.DiametriConvergente = {0, 90, 65, 40, 22};
                            e.LunghezzeConvergente = {0, 60, 60, 60, 60};
                            e.LunghezzaTotale = Calcoli::TotaleScarico(e);
                            return;
                          }
                          if (k == 6) {
                            DatiLuce& boost = p.Luci[LuceBoost];
                            boost = p.Luci[LuceTravaso1];
                            boost.Presente = boost.Visibile = -1;
                            boost.Larghezza = 12;
                            boost.AngoloApertura = 55;
                            p.Alimentazione.AngoloBoost = 20;
                            p.Alimentazione.NumeroTravasi = 4;
                            return;
                          }
                          if (k == 7) {
                            DatiLuce& prolungata = p.Luci[LuceAspirazioneProlungata];
                            prolungata.Presente = prolungata.Visibile = -1;
                            prolungata.Larghezza = 30;
                            prolungata.AngoloApertura = 70;
                            prolungata.AngoloMassimaApertura = 180;
                            p.Alimentazione.AngoloCondottoAspirazioneBoost = p.Alimentazione.AngoloCondottoAspirazione;
                            Banco::PaccoLamellare(p.Lamelle);
                            return;
                          }
                          if (k == 5) {
                            // porta125 with a bridged main exhaust, auxiliary exhausts and three transfer pairs.
                            DatiLuce& scarico = p.Luci[LuceScaricoPrincipale];
                            scarico.Traversino = -1;
                            scarico.LarghezzaTraversino = 3;
                            DatiLuce& ausiliario = p.Luci[LuceScaricoAusiliario];
                            ausiliario = scarico;
                            ausiliario.Traversino = 0;
                            ausiliario.LarghezzaTraversino = 0;
                            ausiliario.Larghezza = 8;
                            ausiliario.AngoloApertura = 80;
                            ausiliario.AngoloMassimaApertura = 170;
                            for (int j : {LuceTravaso2, LuceTravaso3}) {
                              p.Luci[size_t(j)] = p.Luci[LuceTravaso1];
                              p.Luci[size_t(j)].AngoloApertura = 60;
                            }
                            for (size_t j : {size_t(2), size_t(3)}) {
                              p.Alimentazione.LarghezzaTravasi[j] = 12;
                              p.Alimentazione.AngoloTravasi[j] = 20;
                            }
                            p.Alimentazione.NumeroTravasi = 3;
                            p.DistanzeInserite = -1;
                            return;
                          }
                          if (k < 3) return;
                          p.Simulazione.ConfrontoBanco = -1;
                          p.Simulazione.TaraturaSuPotenza = k == 3 ? -1 : 0;
                          p.Simulazione.PotenzaBanco = 20;
                          p.Simulazione.CoppiaBanco = 2;
                        });
  return Generale::Prove[1];
}

// The run's refusals of a record, with the stored value each names.
std::vector<Generale::ValoreRifiutato> Rifiuti(const DatiProva& p) { return ControlloProva::ValoriRifiutati(p); }

// A value as the run names it: its page and its name.
struct Nome {
  std::string pagina, valore;
  bool operator==(const Nome&) const = default;
};
bool Tra(const std::vector<Generale::ValoreRifiutato>& r, const Nome& n) {
  for (const auto& v : r)
    if (v.pagina == n.pagina && v.valore == n.valore) return true;
  return false;
}
// `porta`: a value of that port of the shape dialog's page only.
bool SullaPagina(const std::vector<Generale::ValoreRifiutato>& r, const std::string& pagina,
                 const std::string& porta = {}) {
  for (const auto& v : r)
    if (v.pagina == pagina && v.valore.rfind(porta, 0) == 0) return true;
  return false;
}

// How the run names box c: the value it refuses showing the stored value of a value far
// outside the box's range (below it, else above it where a rule tying boxes together names
// another box first).
Nome NomeNellaProva(const Casella& c, const DatiProva& base) {
  const Estremi e = Leggi(c.intervallo(base));
  for (double v : {e.minimo - 1000, e.massimo + 1000}) {
    const DistanzeRipristinate ripristino;
    DatiProva p = base;
    c.memorizza(p, v);
    // The run names a value as its box shows it: to the decimals its unit shows.
    const double valore = c.valore(p);
    for (const auto& r : Rifiuti(p)) {
      const std::string numero = r.memorizzato.substr(0, r.memorizzato.find(' '));
      const size_t punto = numero.find('.');
      const int decimali = punto == std::string::npos ? 0 : static_cast<int>(numero.size() - punto - 1);
      char* fine = nullptr;
      const double letto = std::strtod(numero.c_str(), &fine);
      if (numero.empty() || *fine != '\0') continue;
      if (std::fabs(letto - valore) <= 0.5 * std::pow(10.0, -decimali) + 1e-6 * std::fabs(valore))
        return {r.pagina, r.valore};
    }
  }
  return {};
}

struct Conteggio {
  int caselle = 0, casi = 0;
  int dipendenti = 0, saltati = 0; // ends of the boxes a range follows; those whose ends are not tried
};

// The box's range for the record as it stands holds a value; at each end the value stored
// passes the run on the box's page wherever the page's own rules take it (where a rule tying
// boxes together refuses it, the run refuses the same value); a step beyond each end is
// refused by the page and by the run, which name the same value: the box (`nome`, as the
// run names it) unless a rule tying it to another box comes first.
void ProvaEstremi(const Casella& c, const Nome& nome, const DatiProva& base, const std::string& caso, Conteggio& n) {
  const std::string hint = c.intervallo(base);
  const Estremi e = Leggi(hint);
  ASSERT_TRUE(e.letti) << caso << ": no range in \"" << hint << "\"";
  EXPECT_LE(e.minimo, e.massimo) << caso << ": an empty range " << hint;
  const double passo = std::pow(10.0, -c.decimali);
  auto stesso = [&](const std::vector<Generale::ValoreRifiutato>& r, const std::string& pagina) {
    // The run names the value the page refuses; the shape dialog names its box alone, the
    // run the port with it.
    if (c.gruppo < 100) return Tra(r, {nome.pagina, pagina});
    return Tra(r, {nome.pagina, nome.valore.substr(0, nome.valore.rfind(" - ") + 3) + pagina});
  };
  for (double v : {e.minimo, e.massimo}) {
    const DistanzeRipristinate ripristino;
    DatiProva p = base;
    c.memorizza(p, v);
    const auto r = Rifiuti(p);
    const std::string pagina = c.pagina(p);
    // The shape dialog is one page per port: another port's width may follow the bore too.
    const std::string porta = c.gruppo >= 100 ? nome.valore.substr(0, nome.valore.rfind(" - ") + 3) : std::string();
    if (pagina.empty())
      EXPECT_FALSE(SullaPagina(r, nome.pagina, porta))
          << caso << ": the end " << v << " of " << hint
          << ", stored, is refused by the run:" << Generale::ElencoValoriRifiutati(r);
    else
      EXPECT_TRUE(stesso(r, pagina)) << caso << ": the end " << v << " the page refuses as " << pagina
                                     << " is not refused so by the run:" << Generale::ElencoValoriRifiutati(r);
    ++n.casi;
  }
  for (double v : {e.minimo - passo, e.massimo + passo}) {
    const DistanzeRipristinate ripristino;
    DatiProva p = base;
    c.memorizza(p, v);
    const auto r = Rifiuti(p);
    const std::string pagina = c.pagina(p);
    EXPECT_FALSE(pagina.empty()) << caso << ": " << v << ", a step beyond " << hint << ", passes the page";
    EXPECT_TRUE(stesso(r, pagina)) << caso << ": " << v << ", a step beyond " << hint << ", refused by the page as "
                                   << pagina << ", is not refused so by the run:" << Generale::ElencoValoriRifiutati(r);
    ++n.casi;
  }
}

class UnaRegola : public ShellTest::Fixture {
protected:
  TestSupport::ScriptedMessages msg;
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
  }
};

} // namespace

TEST_F(UnaRegola, EveryBoxsRangeIsTheRunsAtBothEndsAndAfterTheBoxesItFollows) {
  const std::vector<Casella> caselle = Caselle();
  Conteggio n;
  for (const Casella& c : caselle) {
    ++n.caselle;
    const DatiProva base = Motore(c.motore);
    ASSERT_TRUE(Rifiuti(base).empty()) << c.nome << Generale::ElencoValoriRifiutati(Rifiuti(base));
    const Nome nome = NomeNellaProva(c, base);
    ASSERT_FALSE(nome.valore.empty()) << c.nome << ": the run names no value far out of its range";
    ProvaEstremi(c, nome, base, c.nome, n);
    for (size_t d : c.dipende) {
      const Casella& altra = caselle[d];
      const Estremi e = Leggi(altra.intervallo(base));
      for (double v : {e.minimo, e.massimo}) {
        const DistanzeRipristinate ripristino;
        DatiProva p = base;
        altra.memorizza(p, v);
        // An end of the other box that its page does not store (a rule tying boxes), or one
        // after which this box's page first refuses another of its boxes, leaves nothing to
        // follow here.
        const std::string prima = c.pagina(p);
        const std::string caso = c.nome + " with " + altra.nome + " at " + Generale::TestoEsatto(float(v));
        // Whatever follows, the hint this box shows there is no empty range: where the other
        // box's page stores that end, a range holding a value; where a rule tying the boxes
        // refuses it there, a range holding a value or the value to put right first.
        const std::string hint = c.intervallo(p);
        const Estremi r = Leggi(hint);
        const bool tenuta = altra.pagina(p).empty();
        EXPECT_TRUE(r.letti ? r.minimo <= r.massimo : !tenuta && !hint.empty())
            << caso << ": an empty range, or none, in \"" << hint << "\"";
        ++n.dipendenti;
        if (!tenuta || (!prima.empty() && !(c.gruppo >= 100 || prima == nome.valore))) {
          ++n.saltati;
          continue;
        }
        ProvaEstremi(c, nome, p, caso, n);
      }
    }
  }
  std::printf("%d boxes, %d cases, %d ends of the boxes ranges follow (%d left untried); with a stop plate the free "
              "length takes %.2f to 45 mm\n",
              n.caselle, n.casi, n.dipendenti, n.saltati, Entry::LunghezzaLiberaMinimaStop());
  // Every box at both ends and a step beyond each; every end of the boxes a range follows is
  // looked at, and most have this box's ends tried after it.
  EXPECT_EQ(n.caselle, int(caselle.size()));
  EXPECT_GE(n.casi, 4 * n.caselle + 4 * (n.dipendenti - n.saltati));
  EXPECT_GE(n.dipendenti, 280);
  EXPECT_GE(n.dipendenti - n.saltati, 180);
}

namespace {

// The values of a random engine a failed run is read with.
std::string Descrizione(const DatiProva& p) {
  std::string d;
  auto v = [&d](const char* nome, double x) { d += std::string(nome) + " " + Generale::TestoEsatto(float(x)) + "; "; };
  const DatiManovellismo& m = p.Manovellismo;
  v("bore", m.Alesaggio), v("stroke", m.Corsa), v("rod", m.LunghezzaBiella), v("speed", m.RegimeStudio);
  for (int k = 0; k < NumeroTipiLuce; ++k) {
    const DatiLuce& l = p.Luci[size_t(k)];
    // The ports the run computes: the main exhaust and first pair always, the others present.
    if (k != LuceScaricoPrincipale && k != LuceTravaso1 && k != LuceAspirazione && l.Presente != -1) continue;
    d += "port " + std::to_string(k) + " template " + std::to_string(l.Forma) + ": ";
    v("B", l.Larghezza), v("H", l.AltezzaEffettiva), v("swept", l.AltezzaSpazzata), v("timing", l.AngoloApertura);
  }
  const DatiAlimentazione& a = p.Alimentazione;
  v("venturi", a.DiametroVenturi), v("intake duct", a.LunghezzaCondottoAspirazione), v("crankcase", a.VolumeCarter);
  v("transfer length", a.LunghezzaTravasi), v("transfer width", a.LarghezzaTravasi[1]);
  const DatiCombustione& c = p.Combustione;
  v("compression", c.RapportoCompressione), v("advance", c.AnticipoAccensione), v("air-fuel", c.RapportoAriaBenzina);
  v("efficiency", c.RendimentoCombustione), v("heating", c.PotereCalorifico);
  const DatiSimulazione& s = p.Simulazione;
  v("ambient", s.TemperaturaAmbiente), v("pressure", s.PressioneAmbiente), v("humidity", s.UmiditaRelativa);
  v("calibration speed", s.RegimeTaratura), v("exhaust temperature", s.TemperaturaScaricoTaratura);
  v("from", s.RegimeIniziale);
  v("inlet", p.Scarico.DiametroInizialeIngresso);
  const DatiLamelle& r = p.Lamelle;
  v("petals", r.NumeroPetali), v("reed ports", r.NumeroLuci), v("petal width", r.LarghezzaPetalo);
  v("thickness", r.Spessore), v("reed port width", r.LarghezzaLuce), v("reed port length", r.LunghezzaLuce);
  v("free length", r.LunghezzaLibera), v("stop height", r.AltezzaStop), v("stop radius", r.RaggioStop);
  return d;
}

// The short sweep of three speeds from test 1's lowest speed (at most 21,000 rpm), as the
// road's end recomputes its port figures: whether its results are valid, the run's message,
// its time per point and its speeds' mean.
struct SweepBreve {
  bool valido = false;
  std::string messaggio;
  double secondiPunto = 0, regime = 0;
  // The exhaust's length (m), and the cells the three pipes step in one time step (a cell
  // that takes sub-steps counted for each) at the last point.
  double scarico = 0;
  int celle = 0;
  // The points the run computed again at a smaller step, and the first one's cause.
  int ripresi = 0;
  std::string causa;
};
SweepBreve SimulaBreve(const DatiProva& p, TestSupport::ScriptedMessages& msg) {
  // The run reads the boundary table from the program's folder (copied there once a test).
  const QString tabella = QString::fromStdString(LoadSaveFile::CartellaProgramma) + QStringLiteral("prest.ini");
  if (!QFileInfo::exists(tabella)) TestSupport::CopiaDalProgramma(QStringLiteral("prest.ini"), tabella);
  Generale::ProvaCorrente = 1;
  Generale::Prove[1] = p;
  DatiSimulazione& sim = Generale::Prove[1].Simulazione;
  sim.RegimeIniziale = std::min(sim.RegimeIniziale, 21000.0f);
  sim.RegimeFinale = sim.RegimeIniziale + 1000;
  sim.PassoRegime = 500;
  sim.Inserito = -1;
  Calcoli::AggiornaLuci(1);
  Prest::StatoSimulazione = 2;
  Prest::SimulazioneNascosta = 0;
  Prest::Interrompi = 0;
  Prest::PassoSingolo = 0;
  msg.Clear();
  const auto st = std::make_unique<Prest::Stato>();
  const auto inizio = std::chrono::steady_clock::now();
  Prest::EseguiSimulazione(nullptr, *st);
  SweepBreve b;
  b.secondiPunto = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count() / 3.0;
  b.regime = sim.RegimeIniziale + 500.0;
  b.valido = Generale::Prove[1].Simulazione.RisultatiValidi == -1;
  b.messaggio = msg.Shown().empty() ? std::string() : msg.Shown().front().prompt;
  b.ripresi = st->PuntiRipresi;
  if (st->CausaPrimaRipresa) b.causa = st->CausaPrimaRipresa;
  b.scarico = (Calcoli::TotaleScarico(p.Scarico) + p.Scarico.LunghezzaFinale) / 1000.0;
  b.celle = st->NodiScarico - 1 + (st->NodiTravaso - 1) * st->RegioneTravaso.sottopassi +
            (st->NodiAspirazione - 1) * st->RegioneAspirazione.sottopassi;
  for (int r = 0; r < st->NumeroRegioniScarico; ++r)
    b.celle += (st->RegioniScarico[size_t(r)].ultimo - st->RegioniScarico[size_t(r)].primo) *
               (st->RegioniScarico[size_t(r)].sottopassi - 1);
  return b;
}

// The reference engine a random engine is drawn from (0 porta125, 1 lamelle125, 2 rotante125).
int Riferimento(int motore) { return motore == 1 ? 1 : motore == 2 || motore == 8 ? 2 : 0; }

// Whether box c is drawn on engine `motore`: its own engine's, and porta125's boxes on the
// engines made from porta125 (a bench comparison, a boost port, an extended intake),
// rotante125's on rotante125 with every partition.
bool DelMotore(const Casella& c, int motore) {
  if (c.motore == motore) return true;
  if (c.motore == 0) return motore == 3 || motore == 4 || motore == 6 || motore == 7;
  return c.motore == 2 && motore == 8;
}

const char* NomeTubo(int tubo) {
  return tubo == TuboScarico ? "the exhaust" : tubo == TuboAspirazione ? "the intake duct" : "the transfer ducts";
}

// Engines made of random values: page after page, every box takes a value drawn within its
// range as its page shows it for the values drawn before it (a value a range follows is
// drawn before it), and the page keeps them when its own rules take them all (a rule tying
// boxes together may refuse them: the page is drawn again). Every other round, one pipe or
// duct of each engine (the exhaust, the intake duct or the transfer ducts) has every box
// of it at one of its ends, each end alike, and so has every box those ranges follow (the
// bore, the ports' widths), the header's inlet and the tail pipe at their least together a
// quarter of the time. An engine whose page takes no draw (its rules refuse them all, or a
// range it shows is empty) is refused by that page first; any other passes the run's
// check whole and simulates a short sweep of three speeds to valid results. The slowest
// sweep's time per point is reported, against its reference engine's over three speeds
// from its own lowest (and with the speed's share taken out: a cycle takes as many steps
// more as the speed is lower). The seed is printed; ZARVEL_SEED replays one, ZARVEL_SEEDS
// runs that many seeds from it, ZARVEL_ENDS draws the ends of every range more often.
// `seme` replays one seed with `estremi` as given, whatever the environment says.
void MotoriCasuali(bool simula, TestSupport::ScriptedMessages& msg, std::optional<unsigned> seme = std::nullopt,
                   bool estremi = false) {
  const std::vector<Casella> caselle = Caselle();
  const char* dato = std::getenv("ZARVEL_SEED");
  const char* quanti = std::getenv("ZARVEL_SEEDS");
  const unsigned primo = seme ? *seme : dato ? unsigned(std::strtoul(dato, nullptr, 10)) : std::random_device{}();
  const int semi = !seme && quanti ? std::max(1, std::atoi(quanti)) : 1;
  if (!seme) estremi = std::getenv("ZARVEL_ENDS") != nullptr;
  // The reference engines' short sweeps, the quickest of three each.
  std::array<SweepBreve, 3> riferimenti{};
  if (simula)
    for (int k = 0; k < 3; ++k) {
      const DatiProva p = Motore(k);
      for (int volta = 0; volta < 3; ++volta) {
        const SweepBreve b = SimulaBreve(p, msg);
        ASSERT_TRUE(b.valido) << Banco::Motori[k].file << ": " << b.messaggio;
        if (volta == 0 || b.secondiPunto < riferimenti[size_t(k)].secondiPunto) riferimenti[size_t(k)] = b;
      }
    }
  int motori = 0, tubiAgliEstremi = 0, pagine = 0, simulati = 0, rifiutati = 0, semiFalliti = 0;
  // The sweeps that computed points again at a smaller step, their points, and the first one.
  int sweepRipresi = 0, puntiRipresi = 0;
  std::string primaRipresa;
  // The slowest sweep, and the one slowest for its cells and speed (its time per point over
  // its reference engine's, times its speed over the reference's, over its cell-steps per
  // step over the reference's: a cycle takes as many steps more as its speed is lower, and
  // a step costs as its cells).
  struct Lento {
    SweepBreve sweep;
    double rapporto = 0, rapportoPerCella = 0;
    unsigned seme = 0;
    int motore = -1, tubo = 0;
  } lento, piuLontano;
  for (int n = 0; n < semi; ++n) {
    const unsigned corrente = primo + unsigned(n);
    std::mt19937 gen(corrente);
    bool fallito = false;
    for (int volta = 0; volta < (simula ? 2 : 8) && !fallito; ++volta) {
      for (int motore : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        DatiProva p = Motore(motore);
        // The pipe or duct drawn at its ends this round, with every box its ranges follow.
        const int tubo = volta % 2 == 1 ? 1 << std::uniform_int_distribution<int>(0, 2)(gen) : 0;
        std::vector<bool> agliEstremi(caselle.size(), false);
        for (size_t k = 0; k < caselle.size(); ++k)
          if (DelMotore(caselle[k], motore) && (caselle[k].tubi & tubo)) agliEstremi[k] = true;
        for (bool aggiunte = true; aggiunte;) {
          aggiunte = false;
          for (size_t k = 0; k < caselle.size(); ++k)
            if (agliEstremi[k])
              for (size_t d : caselle[k].dipende)
                if (!agliEstremi[d]) agliEstremi[d] = aggiunte = true;
        }
        if (tubo) ++tubiAgliEstremi;
        std::string pagina; // the page that took no draw, with its first refusal
        for (size_t i = 0; i < caselle.size() && pagina.empty();) {
          size_t fine = i;
          while (fine < caselle.size() && caselle[fine].gruppo == caselle[i].gruppo) ++fine;
          bool tenuta = false, disegnata = false;
          std::string rifiuto;
          for (int prova = 0; prova < 20 && !tenuta; ++prova) {
            DatiProva q = p;
            if (caselle[i].svuota) caselle[i].svuota(q);
            disegnata = false;
            for (size_t k = i; k < fine && rifiuto.empty(); ++k) {
              const Casella& c = caselle[k];
              if (!DelMotore(c, motore) || (c.mostrata && !c.mostrata(q))) continue;
              // A hint that shows no range names the value to put right first: the page
              // takes no value here, as with an empty range.
              const std::string hint = c.intervallo(q);
              const Estremi e = Leggi(hint);
              ASSERT_FALSE(hint.empty()) << c.nome << " (seed " << corrente << ")";
              disegnata = true;
              if (!e.letti || e.minimo > e.massimo) {
                rifiuto = c.nome + ": no value in " + hint;
                break;
              }
              const double passo = std::pow(10.0, -c.decimali);
              const double passi = std::floor(std::max(0.0, e.massimo - e.minimo) / passo + 1e-6);
              // Any step of the range alike; at the pipe's ends either end alike; with
              // ZARVEL_ENDS set, either end a quarter of the time each.
              const int estremo = agliEstremi[k] ? std::uniform_int_distribution<int>(0, 1)(gen)
                                  : estremi      ? std::uniform_int_distribution<int>(0, 3)(gen)
                                                 : 2;
              const double v =
                  estremo == 0 ? e.minimo
                  : estremo == 1
                      ? e.minimo + passo * passi
                      : e.minimo + passo * std::floor(std::uniform_real_distribution<double>(0, passi + 1)(gen));
              c.memorizza(q, std::min(v, e.massimo));
              disegnata = true;
            }
            if (!disegnata || !rifiuto.empty()) break;
            rifiuto = caselle[i].pagina(q);
            if (rifiuto.empty()) {
              // The page's OK recomputes the port figures of the test, as the road does:
              // the pages after it read them (the header's least inlet follows the
              // transfer widths).
              Generale::Prove[1] = q;
              Calcoli::AggiornaLuci(1);
              p = Generale::Prove[1];
              tenuta = true;
              ++pagine;
            } else if (prova < 19) {
              rifiuto.clear();
            }
          }
          if (disegnata && !tenuta) pagina = caselle[i].nome + ": " + rifiuto;
          i = fine;
        }
        ++motori;
        if (!pagina.empty()) {
          ++rifiutati;
          continue;
        }
        const auto r = Rifiuti(p);
        EXPECT_TRUE(r.empty()) << "seed " << corrente << ", engine " << motore << ":"
                               << Generale::ElencoValoriRifiutati(r);
        if (!r.empty()) {
          fallito = true;
          break;
        }
        if (!simula) continue;
        const SweepBreve b = SimulaBreve(p, msg);
        EXPECT_TRUE(b.valido) << "seed " << corrente << ", engine " << motore
                              << (tubo ? std::string(", ") + NomeTubo(tubo) + " at its ends" : std::string())
                              << ": the run of a stored engine ends without valid results"
                              << (b.messaggio.empty() ? std::string() : ": " + b.messaggio) << "\n"
                              << Descrizione(Generale::Prove[1]);
        if (!b.valido) {
          fallito = true;
          break;
        }
        ++simulati;
        if (b.ripresi > 0) {
          if (sweepRipresi++ == 0)
            primaRipresa = "seed " + std::to_string(corrente) + ", engine " + std::to_string(motore) + ": " + b.causa;
          puntiRipresi += b.ripresi;
        }
        const SweepBreve& rif = riferimenti[size_t(Riferimento(motore))];
        const double rapporto = b.secondiPunto / rif.secondiPunto;
        const double perCella = rapporto * (b.regime / rif.regime) / (double(b.celle) / rif.celle);
        if (b.secondiPunto > lento.sweep.secondiPunto) lento = {b, rapporto, perCella, corrente, motore, tubo};
        if (perCella > piuLontano.rapportoPerCella) piuLontano = {b, rapporto, perCella, corrente, motore, tubo};
      }
    }
    if (fallito) ++semiFalliti;
  }
  std::printf("seeds %u to %u: %d random engines (%d with a pipe or duct at its ends), %d pages drawn and stored, %d "
              "refused by a page first, %d simulated to valid results, %d seeds failed\n",
              primo, primo + unsigned(semi - 1), motori, tubiAgliEstremi, pagine, rifiutati, simulati, semiFalliti);
  if (simulati > 0) {
    std::printf("%d sweeps computed %d points again at a smaller step%s%s\n", sweepRipresi, puntiRipresi,
                sweepRipresi ? "; the first " : "", primaRipresa.c_str());
    std::printf("reference engines' sweeps: %.2f, %.2f, %.2f ms per point (porta125, lamelle125, rotante125; %d, %d, "
                "%d cell-steps per step)\n",
                riferimenti[0].secondiPunto * 1e3, riferimenti[1].secondiPunto * 1e3, riferimenti[2].secondiPunto * 1e3,
                riferimenti[0].celle, riferimenti[1].celle, riferimenti[2].celle);
    for (const Lento* l : {&lento, &piuLontano})
      std::printf("%s: seed %u, engine %d%s, from %.0f rpm, exhaust %.2f m, %d cell-steps per step: %.2f ms per "
                  "point, %.1f times its reference engine's (%.1f for its cells and speed)\n",
                  l == &lento ? "slowest sweep" : "slowest for its cells and speed", l->seme, l->motore,
                  l->tubo ? (std::string(", ") + NomeTubo(l->tubo) + " at its ends").c_str() : "",
                  l->sweep.regime - 500.0, l->sweep.scarico, l->sweep.celle, l->sweep.secondiPunto * 1e3, l->rapporto,
                  l->rapportoPerCella);
  }
  EXPECT_EQ(semiFalliti, 0) << "replay one with ZARVEL_SEED=<seed>";
  EXPECT_GT(motori - rifiutati, 0);
  EXPECT_EQ(simulati > 0, simula);
}

} // namespace

// rotante125's variable exhaust timing: a minimum phase that opens the exhaust earlier than
// the exhaust's own timing (after the timing page moved it later) is refused by the run,
// naming the exhaust page's angle; at that timing it passes.
TEST_F(UnaRegola, AMinimumPhaseEarlierThanTheExhaustIsRefusedByTheRun) {
  DatiProva p = Motore(2);
  ASSERT_EQ(p.Scarico.FasaturaVariabile, -1);
  ASSERT_TRUE(Rifiuti(p).empty());
  const float scarico = p.Luci[LuceScaricoPrincipale].AngoloApertura;
  p.Scarico.AngoloFaseMinima = scarico;
  EXPECT_TRUE(Rifiuti(p).empty()) << Generale::ElencoValoriRifiutati(Rifiuti(p));
  p.Luci[LuceScaricoPrincipale].AngoloApertura = scarico - 1;
  const auto r = Rifiuti(p);
  ASSERT_EQ(r.size(), 1u) << Generale::ElencoValoriRifiutati(r);
  EXPECT_EQ(r[0].pagina, Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 1)));
  EXPECT_EQ(r[0].valore, LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 4));
}

// The header's inlet and the tail pipe at their least together on each reference engine,
// in millimetres and in inches: the exhaust page's hints show the least ends (9.0 mm and
// 0.05 mm; 0.355 in and 0.002 in), typed as shown they are what the page stores, the run's
// check takes the engine, and a short sweep gives valid results (every run of such an
// engine stopped with a calculation error, in the program and in the benchmark).
TEST_F(UnaRegola, TheHeaderInletAndTheTailPipeAtTheirLeastTogetherSimulateInEitherUnit) {
  for (bool pollici : {false, true}) {
    Generale::SceltaUnita.fill(0);
    if (pollici) Grafici::ConfermaUnita(Grafici::PresetUnita(1, {}), Generale::SceltaUnita);
    Generale::CostruisciTabellaUnita();
    const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
    for (int motore : {0, 1, 2}) {
      DatiProva p = Motore(motore);
      const std::string caso = std::string(Banco::Motori[motore].file) + (pollici ? " in inches" : " in mm");
      Entry::PaginaScarico pg;
      pg.f = f;
      pg.Carica(p.Scarico, p.Luci[LuceScaricoPrincipale], p.Luci[LuceTravaso1]);
      // The least end of a box as its hint shows it, typed into it as shown.
      auto minimo = [](const std::string& hint) {
        const auto i = hint.rfind('['), j = hint.find("; ", i);
        return i == std::string::npos || j == std::string::npos ? std::string() : hint.substr(i + 1, j - i - 1);
      };
      const std::string ingresso = minimo(Entry::IntervalloScarico(12, pg.limiti, 1, 1, f));
      pg.Imposta(Entry::CasellaScarico::DIniziale, 0, Lettura(ingresso));
      const int m = pg.m;
      const std::string coda = minimo(Entry::IntervalloScarico(16, pg.limiti, pg.n, m, f));
      pg.Imposta(Entry::CasellaScarico::DConv, m, Lettura(coda));
      EXPECT_EQ(ingresso, pollici ? "0.355" : "9.0") << caso;
      EXPECT_EQ(coda, pollici ? "0.002" : "0.05") << caso;
      const auto e = Entry::ControllaScarico(pg.testi, pg.limiti, f, p.Scarico);
      const auto* scarico = std::get_if<DatiScarico>(&e);
      ASSERT_NE(scarico, nullptr) << caso << ": the page refuses " << Rifiutato(e);
      EXPECT_NEAR(scarico->DiametroInizialeIngresso, Platform::Val(ingresso) / f, 1e-4) << caso;
      EXPECT_NEAR(scarico->DiametriConvergente[size_t(m)], Platform::Val(coda) / f, 1e-6) << caso;
      p.Scarico = *scarico;
      const auto r = Rifiuti(p);
      EXPECT_TRUE(r.empty()) << caso << Generale::ElencoValoriRifiutati(r);
      const SweepBreve b = SimulaBreve(p, msg);
      EXPECT_TRUE(b.valido) << caso << ": " << b.messaggio;
    }
  }
}

TEST_F(UnaRegola, RandomEnginesStoredWithinThePagesRangesPassTheRun) { MotoriCasuali(false, msg); }

// The same engines simulated: a short sweep of each stored engine ends with valid results
// (ZARVEL_SEED, ZARVEL_SEEDS as above).
TEST_F(UnaRegola, RandomEnginesStoredWithinThePagesRangesSimulate) { MotoriCasuali(true, msg); }

// Engines drawn at their ranges' ends, of seeds whose runs once stopped with a calculation
// error: each seed's engines simulate, or a page refuses them first. A box added to the
// table changes every seed's draws, so these no longer rebuild the engines that stopped
// (an intake port a millimetre high under a far larger venturi, reed ports of a hundredth
// of a millimetre, an exhaust opening after the transfers, reed ports of 1 mm under a wide
// venturi, a petal on its stop almost to its tip): the simulation's own tests hold those.
// Then seeds of the table as it stands whose engines stopped with a calculation error,
// drawn as any seed: a header barely narrower than its cone's step, the gas choked leaving
// it (929, 995), and a tail of 0.05 mm fed sonic gas through its step (930). Each seed is a
// test of its own, so that a busy machine stretches none beyond its limit.
namespace {
struct SemeFermato {
  unsigned seme;
  bool agliEstremi; // drawn at the ranges' ends more often (as ZARVEL_ENDS does)
};
void PrintTo(const SemeFermato& s, std::ostream* os) { *os << "seed " << s.seme << (s.agliEstremi ? " at the ends" : ""); }

class SemiFermati : public UnaRegola, public ::testing::WithParamInterface<SemeFermato> {};
} // namespace

TEST_P(SemiFermati, EnginesDrawnAtTheirRangesEndsThatStoppedRunsSimulate) {
  MotoriCasuali(true, msg, GetParam().seme, GetParam().agliEstremi);
}

INSTANTIATE_TEST_SUITE_P(UnaRegola, SemiFermati,
                         ::testing::Values(SemeFermato{1051u, true}, SemeFermato{1141u, true}, SemeFermato{1189u, true},
                                           SemeFermato{1199u, true}, SemeFermato{1036u, true}, SemeFermato{1071u, true},
                                           SemeFermato{1194u, true}, SemeFermato{929u, false},
                                           SemeFermato{930u, false}, SemeFermato{995u, false}),
                         [](const ::testing::TestParamInfo<SemeFermato>& i) {
                           return "Seed" + std::to_string(i.param.seme) + (i.param.agliEstremi ? "AtTheEnds" : "");
                         });

namespace TabellaCaselle {

std::vector<Riga> Righe() {
  std::vector<Riga> righe;
  for (const Casella& c : Caselle())
    righe.push_back({c.nome, c.motore, c.intervallo, c.memorizza, c.valore, c.decimali, c.dipende, c.pagina, c.gruppo});
  return righe;
}

DatiProva Motore(int k) { return ::Motore(k); }

} // namespace TabellaCaselle
