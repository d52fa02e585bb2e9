// The whole engine keeps its gas: over every speed point, settled or not, the gas it held at
// the start plus what entered at the intake mouth is what it held at the end plus what left
// by the exhaust outlet, within 1 % of what passed (of a displacement of ambient gas where
// less passed); and no point gives more power than the fuel of the charge it took in can
// (OsservatoreGas.h derives the bound). Watched from outside the run on engines the pages
// store: the rotary valve at its page's greatest ends
// over the intake page's least (which made gas: 77 to 698 kW from 125 cm3, called valid),
// each page's boxes at their ends with their neighbours', and random engines across the
// pages' ranges. A point that cannot be computed soundly ends the run naming its speed and why.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "MotoreProva.h"
#include "MotoriRiferimento.h"
#include "OsservatoreGas.h"
#include "SettoreValvola.h"
#include "TestSupport.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/RegoleDati.h"
#include "platform/VbVal.h"
#include "portlayout/EditorContorno.h"
#include "project/CalcoliCinematica.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "shell/ControlloProva.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestTabella.h"

using namespace Prest;

namespace {

// One end of a box's range as its hint shows it, in internal units (the tests' units).
float Estremo(const Generale::Ambito& a, bool minimo) {
  return static_cast<float>(Platform::Val(Generale::TestoEstremo(minimo ? a.minimo : a.massimo, minimo, a.scala)));
}

// The intake page's limits for the test in slot 1 as it stands.
Entry::LimitiAlimentazione LimitiIntake(const DatiProva& p) {
  Calcoli::TabelleCinematica k;
  const DatiManovellismo& m = p.Manovellismo;
  Calcoli::CalcolaTabelleCinematica(m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio, k);
  return Entry::CalcolaLimitiAlimentazione(m.Alesaggio, k.Cilindrata, p);
}
float EstremoIntake(const DatiProva& p, int casella, bool minimo) {
  return Estremo(Entry::AmbitoAlimentazione(casella, LimitiIntake(p), 1, 1), minimo);
}

// The intake page's boxes that shape the intake and the transfer duct at one of their ends:
// the venturi, the duct's length, the crankcase, the first transfer duct's width and the
// transfer ducts' length (the ones `quali` names: v venturi, d duct, c crankcase, t transfers).
void IntakeAgliEstremi(DatiProva& p, bool minimo, const std::string& quali = "vdct") {
  DatiAlimentazione& a = p.Alimentazione;
  if (quali.find('v') != std::string::npos) a.DiametroVenturi = EstremoIntake(p, 0, minimo);
  if (quali.find('d') != std::string::npos) a.LunghezzaCondottoAspirazione = EstremoIntake(p, 1, minimo);
  if (quali.find('c') != std::string::npos) a.VolumeCarter = EstremoIntake(p, 3, minimo);
  if (quali.find('t') != std::string::npos) {
    a.LarghezzaTravasi[1] = EstremoIntake(p, Entry::CasellaLarghezzaTravaso, minimo);
    a.LunghezzaTravasi = EstremoIntake(p, 5, minimo);
  }
}

// The rotary-valve page's greatest or least width, height and axis distance, its outline
// drawn as the page's guide draws it (an annular sector about the crankshaft).
void ValvolaAgliEstremi(DatiProva& p, bool minimo) {
  const float alesaggio = p.Manovellismo.Alesaggio;
  const float w = Estremo(EditorContorno::AmbitoValvola(0, 0, alesaggio), minimo);
  const float h = Estremo(EditorContorno::AmbitoValvola(1, w, alesaggio), minimo);
  const float d = Estremo(EditorContorno::AmbitoValvola(2, w, alesaggio), minimo);
  Banco::PortaValvola(p.Luci[LuceAspirazione], w, h, d);
}

// The most a point's balance may miss as the watcher counts it, over what passed: a sound
// point misses by the little its pipes' nodes drift between their corrections (some 0.2 %
// at the most). The watcher's own, so that loosening the run's check does not loosen it.
constexpr double BilancioOsservatoMassimo = 0.01;

// Every point of a run as the watcher saw it, held to the balance and the bound; `nome`
// names the case. Returns the highest power per litre (kW/l) of its points.
double ControllaPunti(const OsservatoreGas::Osservatore& o, const Stato& stato, const DatiProva& p,
                      const std::string& nome) {
  const Motore m = CostruisciMotore(1);
  EXPECT_FALSE(o.Punti().empty()) << nome;
  double litro = -1e30;
  for (const OsservatoreGas::Punto& punto : o.Punti()) {
    const std::string dove = nome + ", " + std::to_string(std::lround(punto.regime)) + " rpm";
    // (over what passed, or a displacement of ambient gas where less passed)
    const double bilancio = punto.Bilancio(m.MassaRiferimento);
    EXPECT_LE(std::fabs(bilancio), BilancioOsservatoMassimo)
        << dove << ": held " << punto.inizio * 1e6 << " + in " << punto.entrato * 1e6 << " - held " << punto.fine * 1e6
        << " - out " << punto.uscito * 1e6 << " mg, of " << punto.passato * 1e6 << " mg passed";
    const float potenza = stato.PotenzaRegime[size_t(punto.indice)] - m.CorrezionePotenza;
    const double carica = punto.PotenzaCarica(p);
    EXPECT_LE(potenza, carica) << dove << ": kW against what the charge's fuel can give";
    // The run's own figures, which its check reads, are the watcher's.
    EXPECT_NEAR(stato.BilancioRegime[size_t(punto.indice)], bilancio, 2e-3) << dove;
    // (the watcher reads the mouth's flow after the pipes' mass correction of every eighth
    // step, the run before it: a few per cent of a flow at the most)
    EXPECT_NEAR(stato.PotenzaCaricaRegime[size_t(punto.indice)], carica, 0.03 * std::fabs(carica) + 1e-3) << dove;
    // The point burns no more fresh gas than it held (all but the exhaust's gas may be fresh)
    // when it began and took in at the mouth since.
    double bruciato = 0, fresco = punto.frescoInizio;
    for (const auto& c : punto.cicli) {
      bruciato += c.bruciato;
      fresco += c.aspirato;
    }
    EXPECT_LE(bruciato, fresco * (1 + 1e-4)) << dove << ": fresh charge burnt against what it held and took in, mg";
    // A settled engine takes its gas in at the mouth (within the settle rule's tolerance).
    if (punto.assestato) {
      EXPECT_GE(punto.cicli.back().netto, -0.003 * m.MassaRiferimento) << dove << ": gas out of the mouth";
    }
    litro = std::max(litro, double(potenza) / (m.Cilindrata * 1000.0));
  }
  return litro;
}

// Sweeps test 1 as it stands, its port figures measured, watched; the run's message (empty
// when none), the points checked, and its results valid.
struct Esito {
  std::string messaggio;
  double picco = -1e30, litro = -1e30, peggiore = 0;
  int punti = 0;
};
Esito SweepOsservato(const std::string& nome) {
  LUCI::RicaricaProve();
  Banco::RichiesteSweep();
  const auto stato = std::make_unique<Stato>();
  Esito e;
  {
    LeggiTabellaEstremi();
    const Motore m = CostruisciMotore(1);
    OsservatoreGas::Osservatore o(*stato, m.PressioneRiferimento, m.CostanteGas);
    TestSupport::ScriptedMessages msg;
    EseguiSimulazione(nullptr, *stato);
    o.Fine();
    if (!msg.Shown().empty()) e.messaggio = msg.Shown().front().prompt;
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1) << nome << ": " << e.messaggio;
    e.litro = ControllaPunti(o, *stato, Generale::Prove[1], nome);
    for (const auto& punto : o.Punti()) {
      e.picco = std::max(e.picco, double(stato->PotenzaRegime[size_t(punto.indice)]));
      const double bilancio = punto.Bilancio(m.MassaRiferimento);
      if (std::fabs(bilancio) > std::fabs(e.peggiore)) e.peggiore = bilancio;
    }
    e.punti = static_cast<int>(o.Punti().size());
  }
  return e;
}

// An engine the pages store: none of its values is refused.
void Memorizzabile(const DatiProva& p, const std::string& nome) {
  const auto rifiutati = ControlloProva::ValoriRifiutati(p);
  EXPECT_TRUE(rifiutati.empty()) << nome << ": the pages refuse" << Generale::ElencoValoriRifiutati(rifiutati);
}

// A program folder of the test's own, with the language (a refusal names its values) and the
// boundary table.
class BilancioMotore : public ::testing::Test {
protected:
  std::unique_ptr<TestSupport::CartellaProgrammaPrivata> cartella;
  void SetUp() override {
    cartella = std::make_unique<TestSupport::CartellaProgrammaPrivata>();
    TestSupport::CopiaDalProgramma(QStringLiteral("prest.ini"), cartella->dir.filePath(QStringLiteral("prest.ini")));
    Generale::ProvaCorrente = 1;
  }
  void TearDown() override { Platform::SetYieldHandler(nullptr); }
};

} // namespace

// rotante125 with its rotary valve at the page's greatest ends (53.975 mm wide, 107.95 mm
// high, 100 mm from the axis: a window of some 7,860 mm2) over the intake page's least (a
// venturi of 10.8 mm, a duct of 15 mm, the least crankcase, transfer ducts 0.5 mm wide and
// 15 mm long), and with only the venturi and the duct at their least: the duct narrowed
// 85-fold over its one cell, its port end let out more gas than it held, and the run made
// the rest (77 and 698 kW, every point unsettled, results valid). rotante125's own valve over
// the same duct is the measure: a 125 breathing through 10.8 mm gives a few kW.
TEST_F(BilancioMotore, AValveAtItsGreatestOverTheLeastIntakeKeepsItsGas) {
  struct Caso {
    const char* nome;
    bool valvola;            // the valve at its greatest
    const char* aspirazione; // the intake boxes at their least
  };
  for (const Caso& c :
       {Caso{"valve greatest, intake least", true, "vdct"}, Caso{"valve greatest, venturi and duct least", true, "vd"},
        Caso{"rotante125's valve, venturi and duct least", false, "vd"}}) {
    DatiProva& p = Generale::Prove[1];
    Banco::CreaMotore(2, p);
    if (c.valvola) ValvolaAgliEstremi(p, false);
    IntakeAgliEstremi(p, true, c.aspirazione);
    Memorizzabile(p, c.nome);
    const Esito e = SweepOsservato(c.nome);
    EXPECT_EQ(e.punti, 29) << c.nome;
    // (rotante125 itself peaks at 14.5 kW, 116 kW/l)
    EXPECT_LT(e.picco, 14.0) << c.nome;
    std::printf("%s: %d points, peak %.2f kW (%.1f kW/l), worst balance %+.4f %%\n", c.nome, e.punti, e.picco, e.litro,
                100.0 * e.peggiore);
  }
}

// Each page's boxes at their least and greatest together with their neighbours': the
// rotary-valve page with the intake page, the reed page with the intake page, the exhaust
// pipe's boxes, the ports' sizes. Each engine is one the pages store, its sweep gives valid
// results, and every point keeps its gas and gives no more than its charge can.
struct CasoEstremi {
  const char* nome;
  int motore; // the reference engine it starts from
  std::function<void(DatiProva&)> cambia;
  float regimeIniziale, regimeFinale, passo;
};

void PrintTo(const CasoEstremi& c, std::ostream* os) { *os << c.nome; }

class EstremiPagine : public BilancioMotore, public ::testing::WithParamInterface<CasoEstremi> {};

TEST_P(EstremiPagine, KeepTheirGasAndGiveNoMoreThanTheirCharge) {
  const CasoEstremi& c = GetParam();
  DatiProva& p = Generale::Prove[1];
  Banco::CreaMotore(c.motore, p);
  LUCI::RicaricaProve();
  c.cambia(p);
  p.Simulazione.RegimeIniziale = c.regimeIniziale;
  p.Simulazione.RegimeFinale = c.regimeFinale;
  p.Simulazione.PassoRegime = c.passo;
  LUCI::RicaricaProve();
  Memorizzabile(p, c.nome);
  const Esito e = SweepOsservato(c.nome);
  std::printf("%s: %d points, peak %.2f kW (%.1f kW/l), worst balance %+.4f %%\n", c.nome, e.punti, e.picco, e.litro,
              100.0 * e.peggiore);
}

namespace {

// A reed block of the page's longest ports and petals, its stop plate as low as they let it.
void LamelleGrandi(DatiProva& p) {
  DatiLamelle& l = p.Lamelle;
  l.LunghezzaLibera = Entry::LunghezzaLiberaMassima;
  l.LunghezzaLuce = Entry::LunghezzaLuceLamelleMassima - 1.0f;
  const Entry::LimitiLamelle limiti =
      Entry::CalcolaLimitiLamelle(l.LarghezzaLuce, l.LunghezzaLuce, l.LunghezzaLibera, l.RaggioStop,
                                  l.PresenzaStop == -1, l.NumeroPetali, l.NumeroLuci, l.LarghezzaPetalo);
  l.AltezzaStop = Estremo(Entry::AmbitoLamelle(9, l.Materiale, limiti, 1), true);
}

// The widths of the exhaust, first transfer and intake ports scaled, and the first transfer
// duct with them; the header's inlet within what the exhaust's width then lets it be.
void Larghezze(DatiProva& p, float fattore) {
  for (int luce : {LuceScaricoPrincipale, LuceTravaso1, LuceAspirazione}) p.Luci[size_t(luce)].Larghezza *= fattore;
  p.Alimentazione.LarghezzaTravasi[1] *= fattore;
  Entry::LimitiScarico limiti;
  Entry::LimitiDiametroIngresso(p.Luci[LuceScaricoPrincipale], p.Luci[LuceTravaso1], limiti);
  p.Scarico.DiametroInizialeIngresso =
      std::clamp(p.Scarico.DiametroInizialeIngresso, limiti.MinimoDiametroIngresso, limiti.MassimoDiametroIngresso);
  LUCI::RicaricaProve();
}

const CasoEstremi CasiEstremi[] = {
    {"valve greatest, intake least", 2, [](DatiProva& p) { ValvolaAgliEstremi(p, false), IntakeAgliEstremi(p, true); },
     6000, 13000, 3500},
    {"valve greatest, intake greatest", 2,
     [](DatiProva& p) { ValvolaAgliEstremi(p, false), IntakeAgliEstremi(p, false); }, 6000, 13000, 3500},
    {"valve least, intake least", 2, [](DatiProva& p) { ValvolaAgliEstremi(p, true), IntakeAgliEstremi(p, true); },
     6000, 13000, 3500},
    {"valve least, intake greatest", 2, [](DatiProva& p) { ValvolaAgliEstremi(p, true), IntakeAgliEstremi(p, false); },
     6000, 13000, 3500},
    {"valve least, venturi greatest, duct least", 2,
     [](DatiProva& p) {
       ValvolaAgliEstremi(p, true);
       IntakeAgliEstremi(p, false, "v");
       IntakeAgliEstremi(p, true, "d");
     },
     6000, 13000, 3500},
    {"valve greatest, venturi least, duct greatest", 2,
     [](DatiProva& p) {
       ValvolaAgliEstremi(p, false);
       IntakeAgliEstremi(p, true, "v");
       IntakeAgliEstremi(p, false, "d");
     },
     6000, 13000, 3500},
    {"reed ports least, venturi greatest, duct least", 1,
     [](DatiProva& p) {
       MotoreProva::LamellePiccole(p.Lamelle, 8);
       IntakeAgliEstremi(p, false, "v");
       IntakeAgliEstremi(p, true, "dct");
     },
     5000, 12000, 3500},
    {"reed ports least, intake least", 1,
     [](DatiProva& p) {
       MotoreProva::LamellePiccole(p.Lamelle, 8);
       IntakeAgliEstremi(p, true);
     },
     5000, 12000, 3500},
    {"reed longest, intake least", 1,
     [](DatiProva& p) {
       LamelleGrandi(p);
       IntakeAgliEstremi(p, true);
     },
     5000, 12000, 3500},
    {"reed longest, intake greatest", 1,
     [](DatiProva& p) {
       LamelleGrandi(p);
       IntakeAgliEstremi(p, false);
     },
     5000, 12000, 3500},
    {"header inlet and tail pipe least, intake least", 0,
     [](DatiProva& p) {
       MotoreProva::StrozzaScarico(p);
       p.Scarico.DiametriConvergente[1] = 0.05f;
       IntakeAgliEstremi(p, true);
     },
     6000, 14000, 4000},
    {"header 9 mm into a 500 mm divergent", 2,
     [](DatiProva& p) {
       DatiScarico& e = p.Scarico;
       e.DiametroInizialeIngresso = e.DiametroInizialeUscita = 9;
       e.DiametriDivergente[1] = e.DiametriDivergente[2] = 500;
     },
     6000, 13000, 3500},
    {"header widening from 9 to 500 mm over 16 mm", 2,
     [](DatiProva& p) {
       DatiScarico& e = p.Scarico;
       e.DiametroInizialeIngresso = 9;
       e.DiametroInizialeUscita = e.DiametriDivergente[1] = e.DiametriDivergente[2] = 500;
       e.LunghezzaIniziale = 16;
     },
     6000, 13000, 3500},
    {"exhaust, transfer and intake ports half as wide, intake least", 0,
     [](DatiProva& p) {
       Larghezze(p, 0.5f);
       IntakeAgliEstremi(p, true);
     },
     6000, 14000, 4000},
    {"ports as wide as the bore lets them, intake greatest", 0,
     [](DatiProva& p) {
       Larghezze(p, 1.25f);
       IntakeAgliEstremi(p, false);
     },
     6000, 14000, 4000},
};

std::string NomeCaso(const ::testing::TestParamInfo<CasoEstremi>& i) { return "Caso" + std::to_string(i.index); }

} // namespace

INSTANTIATE_TEST_SUITE_P(Pagine, EstremiPagine, ::testing::ValuesIn(CasiEstremi), NomeCaso);

namespace {

// Random engines across the ranges the gas's pages show: the intake page's venturi, duct,
// crankcase and transfer ducts, the rotary-valve page's width, height and distance, the
// reed page's port count and petal count, and the ports' widths, each drawn anywhere in the
// range its page shows for the values drawn before it (log-uniform where the range spans a
// decade or more). An engine a page would refuse is drawn again.
DatiProva MotoreCasuale(std::mt19937& gen, int k) {
  auto dentro = [&](const Generale::Ambito& a) {
    const double lo = Estremo(a, true), hi = Estremo(a, false);
    if (lo > 0 && hi / lo > 10)
      return static_cast<float>(std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(gen)));
    return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(gen));
  };
  for (int volta = 0;; ++volta) {
    DatiProva p;
    Banco::CreaMotore(k, p);
    Generale::Prove[1] = p;
    LUCI::RicaricaProve();
    DatiProva& q = Generale::Prove[1];
    for (int luce : {LuceScaricoPrincipale, LuceTravaso1, LuceAspirazione})
      if (q.Luci[size_t(luce)].Presente == -1 && q.Luci[size_t(luce)].Forma != FormaLibera)
        q.Luci[size_t(luce)].Larghezza *= std::uniform_real_distribution<float>(0.4f, 1.3f)(gen);
    if (k == 2) {
      const float alesaggio = q.Manovellismo.Alesaggio;
      const float w = dentro(EditorContorno::AmbitoValvola(0, 0, alesaggio));
      const float h = dentro(EditorContorno::AmbitoValvola(1, w, alesaggio));
      Banco::PortaValvola(q.Luci[LuceAspirazione], w, h, dentro(EditorContorno::AmbitoValvola(2, w, alesaggio)));
    }
    if (k == 1) {
      q.Lamelle.NumeroPetali = static_cast<int16_t>(std::uniform_int_distribution<int>(2, 8)(gen));
      q.Lamelle.NumeroLuci = static_cast<int16_t>(std::uniform_int_distribution<int>(2, 8)(gen));
    }
    LUCI::RicaricaProve();
    DatiAlimentazione& a = q.Alimentazione;
    a.DiametroVenturi = dentro(Entry::AmbitoAlimentazione(0, LimitiIntake(q), 1, 1));
    a.LunghezzaCondottoAspirazione = dentro(Entry::AmbitoAlimentazione(1, LimitiIntake(q), 1, 1));
    a.VolumeCarter = dentro(Entry::AmbitoAlimentazione(3, LimitiIntake(q), 1, 1));
    a.LarghezzaTravasi[1] = dentro(Entry::AmbitoAlimentazione(Entry::CasellaLarghezzaTravaso, LimitiIntake(q), 1, 1));
    a.LunghezzaTravasi = dentro(Entry::AmbitoAlimentazione(5, LimitiIntake(q), 1, 1));
    DatiSimulazione& s = q.Simulazione;
    s.RegimeIniziale = std::round(std::uniform_real_distribution<float>(3000, 19000)(gen));
    s.RegimeFinale = s.RegimeIniziale + 4000;
    s.PassoRegime = 2000;
    const auto rifiutati = ControlloProva::ValoriRifiutati(q);
    if (rifiutati.empty()) return q;
    if (volta == 100) {
      ADD_FAILURE() << Banco::Motori[k].file << ": no draw the pages take, the last one refused"
                    << Generale::ElencoValoriRifiutati(rifiutati);
      return q;
    }
  }
}

class MotoriCasuali : public BilancioMotore, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(MotoriCasuali, KeepTheirGasAndGiveNoMoreThanTheirCharge) {
  std::mt19937 gen(20261214u + unsigned(GetParam()));
  double peggiore = 0, litro = -1e30;
  int punti = 0;
  for (int n = 0; n < 6; ++n) {
    const int k = n % 3;
    Generale::Prove[1] = MotoreCasuale(gen, k);
    const std::string nome =
        "seed group " + std::to_string(GetParam()) + ", engine " + std::to_string(n) + " from " + Banco::Motori[k].file;
    const Esito e = SweepOsservato(nome);
    punti += e.punti;
    litro = std::max(litro, e.litro);
    if (std::fabs(e.peggiore) > std::fabs(peggiore)) peggiore = e.peggiore;
  }
  std::printf("6 random engines, %d points: worst balance %+.4f %%, at most %.1f kW/l\n", punti, 100.0 * peggiore,
              litro);
}

INSTANTIATE_TEST_SUITE_P(Gruppi, MotoriCasuali, ::testing::Range(0, 4));

// An engine whose intake barely opens (a port of a millionth of its area) takes in next to
// nothing: over its point it burns no more fresh gas than it held when the point began and
// its mouth let in since, and its last cycles give no power.
TEST_F(BilancioMotore, AnEngineThatTakesNothingInBurnsNoMoreThanItHeld) {
  MotoreProva::Imposta(9000, 9000, 1000);
  for (int s = 0; s <= 1440; ++s) MotoreProva::Legge(7, s) *= 1e-6f;
  const Esito e = SweepOsservato("an intake of a millionth");
  EXPECT_LT(e.picco, 0.0) << "the last cycles' power";
}

// A point that makes gas (a crankcase given gas from nowhere in every attempt), or gives
// more power than its charge's fuel can (work from nowhere), is computed again at the
// smaller steps and then ends the run: a calculation error naming the speed and the cause,
// the results not valid, the points before it kept.
TEST_F(BilancioMotore, APointThatMakesGasOrEnergyEndsTheRunNamingItsSpeedAndWhy) {
  struct Caso {
    const char* nome;
    std::function<void(Stato&)> guasto;
    const char* causa;
    float aperture = 1.0f; // the ports' areas scaled
  };
  double riferimento = 0; // a displacement of ambient gas, kg
  const Caso casi[] = {
      // once, as the cycle begins
      {"gas from nowhere", [](Stato& s) { s.MassaCarter *= 1.2f; }, CausaBilancio},
      // in every step from then on: some 500 kW more
      {"work from nowhere", [](Stato& s) { s.PmiCilindroAccumulata += 20000.0f; }, CausaPotenzaCarica},
      // An engine whose ports barely open passes next to nothing: its balance is over a
      // displacement of ambient gas, and 3 % of one made from nowhere is no result.
      {"3 % of a displacement from nowhere, the ports a millionth open",
       [&riferimento](Stato& s) { s.MassaCarter += static_cast<float>(0.03 * riferimento); }, CausaBilancio, 1e-6f},
  };
  LOADTXT2::MsgBox.assign(40, "");
  LOADTXT2::MsgBox[27] = "The simulation has stopped because of a calculation error.";
  LOADTXT2::MsgBox[28] = "The results of this run are not valid.";
  LOADTXT2::Unita.assign(5, "");
  LOADTXT2::Unita[1] = "rpm";
  for (const Caso& c : casi) {
    MotoreProva::Imposta(8000, 10000, 1000);
    for (int g : {1, 3, 7})
      for (int s = 0; s <= 1440; ++s) MotoreProva::Legge(g, s) *= c.aperture;
    LeggiTabellaEstremi();
    riferimento = CostruisciMotore(1).MassaRiferimento;
    int colpi = 0;
    // From the second point's cycle 6, in every attempt of it.
    int16_t ciclo = 0;
    const bool continuo = c.causa == CausaPotenzaCarica;
    Platform::SetYieldHandler([&] {
      if (st.IndiceRegime == 2 && st.ContatoreCicli >= 6) {
        if (ciclo < 6) ++colpi;
        if (continuo || ciclo < 6) c.guasto(st);
      }
      ciclo = st.ContatoreCicli;
    });
    TestSupport::ScriptedMessages msg;
    EseguiSimulazione(nullptr, st);
    Platform::SetYieldHandler(nullptr);
    EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << c.nome;
    EXPECT_EQ(colpi, 3) << c.nome << ": the point at the program's step, half and a quarter of it";
    ASSERT_EQ(msg.Shown().size(), 1u) << c.nome;
    EXPECT_EQ(msg.Shown()[0].prompt, "The simulation has stopped because of a calculation error. 9000 rpm: " +
                                         std::string(c.causa) + ". The results of this run are not valid.")
        << c.nome;
    EXPECT_EQ(st.UltimoPuntoCalcolato, 1) << c.nome << ": the point before it kept";
  }
}

// ---- The intake duct's ends as restrictions ---------------------------------------------

namespace {

// The most mass flow (kg/s) an opening of area `area` (m2) passes in isentropic flow from
// gas at rest at p0 (Pa), T0 (K): sonic at the opening.
double PortataCritica(double area, double p0, double T0, double gamma, double R) {
  return area * p0 * std::sqrt(gamma / (R * T0)) * std::pow(2.0 / (gamma + 1.0), (gamma + 1.0) / (2.0 * (gamma - 1.0)));
}

// A flow over the most it may be, a flow that is no number past every bound.
double Rapporto(double portata, double massima) {
  const double r = std::fabs(portata) / massima;
  return std::isnan(r) ? std::numeric_limits<double>::infinity() : r;
}

// A pipe node's gas: its mass flow towards the higher nodes (kg/s) and the pressure and
// temperature it has brought to rest. Worked out from the node's two Riemann variables as
// the homentropic pipe holds them (reference state pRif at T; a pressure A^7 of it, a density
// A^5, a temperature A^2, gamma 1.4), apart from the run's own flow routines.
struct GasNodo {
  double portata = 0, p0 = 0, T0 = 0;
};
GasNodo Nodo(float lambda, float beta, float area, float T, float velSuono, double pRif, double R, double gamma) {
  const double A = 0.5 * (double(lambda) + beta);
  const double u = (double(lambda) - beta) / (gamma - 1.0) * velSuono;
  GasNodo g;
  g.portata = pRif / (R * T) * std::pow(A, 5) * u * area;
  const double t = T * A * A, cp = gamma * R / (gamma - 1.0);
  g.T0 = t + u * u / (2.0 * cp);
  g.p0 = pRif * std::pow(A, 7) * std::pow(g.T0 / t, gamma / (gamma - 1.0));
  return g;
}

// Over every step of a run, the flow through the venturi (the intake duct's mouth) and
// through the duct's port end, each over the most its own area passes from the gas that
// feeds it (at the mouth the ambient's at rest for gas entering, the mouth node's brought to
// rest for gas leaving; at the port end the node's, or the volume's behind the opening):
// the highest of each, and where.
class OsservatoreStrozzature {
public:
  OsservatoreStrozzature(const Stato& st, const Motore& m) : st_(st), m_(m) {
    Platform::SetYieldHandler([this] { Osserva(); });
  }
  ~OsservatoreStrozzature() { Platform::SetYieldHandler(nullptr); }
  OsservatoreStrozzature(const OsservatoreStrozzature&) = delete;
  OsservatoreStrozzature& operator=(const OsservatoreStrozzature&) = delete;
  double venturi = 0, ingresso = 0; // the highest ratios
  std::string doveVenturi, doveIngresso;
  int passi = 0;
  std::function<void()> spinta; // done to the state before each look (none: the run as it is)

private:
  void Osserva() {
    if (spinta) spinta();
    const Stato& s = st_;
    if (s.PassiEseguiti == passi_) return;
    passi_ = s.PassiEseguiti;
    ++passi;
    const double pRif = m_.PressioneRiferimento, R = m_.CostanteGas, g = m_.Gamma;
    const double pi = 3.14159265358979;
    const auto dove = [&s] {
      return std::to_string(std::lround(s.RegimeCorrente)) + " rpm, cycle " + std::to_string(s.ContatoreCicli) +
             ", crank step " + std::to_string(std::lround(s.IndiceAngolo));
    };
    const int n = s.NodiAspirazione;
    const GasNodo bocca = Nodo(s.LambdaAspirazione[size_t(n)], s.BetaAspirazione[size_t(n)],
                               s.AreeAspirazione[size_t(n)], s.TemperaturaAspirazione, s.VelSuonoAspirazione, pRif, R, g);
    const double areaVenturi = pi / 4.0 * double(m_.DiametroVenturi) * m_.DiametroVenturi;
    const double critica = bocca.portata < 0 ? PortataCritica(areaVenturi, pRif, s.TemperaturaAspirazione, g, R)
                                             : PortataCritica(areaVenturi, bocca.p0, bocca.T0, g, R);
    // (a flow that is no number counts as past every bound)
    if (const double r = Rapporto(bocca.portata, critica); r > venturi) {
      venturi = r;
      doveVenturi = dove();
    }
    if (s.AspirazioneApertaPasso == 0) return;
    const GasNodo porta = Nodo(s.LambdaAspirazione[1], s.BetaAspirazione[1], s.AreeAspirazione[1],
                               s.TemperaturaAspirazione, s.VelSuonoAspirazione, pRif, R, g);
    const bool carter = s.AspirazioneApertaPasso == 1;
    // The port end's own area; a reed block's, the most its petals open times its area and
    // flow factors (0.7 and, for gas entering, 0.8), when that is less.
    double areaPorta = pi / 4.0 * double(m_.DiametroAspirazione) * m_.DiametroAspirazione;
    if (m_.ModelloReed) areaPorta = std::min(areaPorta, 0.7 * 0.8 * m_.LimiteAreaLamelle);
    const double criticaPorta =
        porta.portata < 0 ? PortataCritica(areaPorta, porta.p0, porta.T0, g, R)
                          : PortataCritica(areaPorta, carter ? s.PressioneCarter : s.PressioneCilindro,
                                           carter ? s.TemperaturaCarter : s.TemperaturaCilindro, g, R);
    if (const double r = Rapporto(porta.portata, criticaPorta); r > ingresso) {
      ingresso = r;
      doveIngresso = dove();
    }
  }
  const Stato& st_;
  const Motore& m_;
  int64_t passi_ = -1;
};

// The most a step's flow may pass its opening's choked flow: the boundary table's
// interpolation between its rows, and nothing more.
constexpr double LimiteStrozzatura = 1.02;

struct CasoStrozzatura {
  const char* nome;
  int motore;          // the reference engine: 0 piston port, 1 reed valve, 2 rotary valve
  bool venturiStretto; // the venturi at its least (else at its greatest), the duct at its least
  float regime;        // the first of the two speeds swept
  float spinto = 0;    // the crankcase held at this share of the ambient pressure (0: not held)
};
void PrintTo(const CasoStrozzatura& c, std::ostream* os) { *os << c.nome; }

class StrozzatureAspirazione : public BilancioMotore, public ::testing::WithParamInterface<CasoStrozzatura> {};

} // namespace

// An intake duct too steep for its cells narrows in an area step at one end: a venturi at
// the page's least over the shortest duct, or a port under a venturi at its greatest. That
// end's opening is a restriction of its node, which is wider than the opening. On each of the
// three intakes, no step passes more gas through the venturi or through the duct's port end
// than the isentropic flow of its own area, sonic, from the gas feeding it (within the
// boundary table's interpolation); and a venturi at its least, driven to choke by a crankcase
// held at a third or half of the ambient pressure, passes within a few per cent of it.
TEST_P(StrozzatureAspirazione, EachEndPassesNoMoreThanItsOwnAreaChokes) {
  const CasoStrozzatura& c = GetParam();
  DatiProva& p = Generale::Prove[1];
  Banco::CreaMotore(c.motore, p);
  LUCI::RicaricaProve();
  IntakeAgliEstremi(p, c.venturiStretto, "v");
  IntakeAgliEstremi(p, true, "d");
  p.Simulazione.RegimeIniziale = c.regime;
  p.Simulazione.RegimeFinale = c.regime + 2000;
  p.Simulazione.PassoRegime = 2000;
  LUCI::RicaricaProve();
  Memorizzabile(p, c.nome);
  LUCI::RicaricaProve();
  Banco::RichiesteSweep();
  LeggiTabellaEstremi();
  const Motore m = CostruisciMotore(1);
  const auto stato = std::make_unique<Stato>();
  OsservatoreStrozzature o(*stato, m);
  // (a crankcase held far below the ambient makes gas from nowhere: such a run may end with
  // its calculation error, after the steps watched)
  Stato* s = stato.get();
  if (c.spinto > 0) o.spinta = [s, &m, &c] { s->PressioneCarter = c.spinto * m.PressioneRiferimento; };
  TestSupport::ScriptedMessages msg;
  EseguiSimulazione(nullptr, *stato);
  if (c.spinto == 0) {
    ASSERT_TRUE(msg.Shown().empty()) << c.nome << ": " << msg.Shown().front().prompt;
  }
  ASSERT_GT(o.passi, 100) << c.nome;
  std::printf("%s: venturi %.4f at %s, port end %.4f at %s\n", c.nome, o.venturi, o.doveVenturi.c_str(), o.ingresso,
              o.doveIngresso.c_str());
  EXPECT_LE(o.venturi, LimiteStrozzatura) << c.nome << ": the venturi's flow over its choked flow, at " << o.doveVenturi;
  EXPECT_LE(o.ingresso, LimiteStrozzatura) << c.nome << ": the port end's flow over its choked flow, at "
                                           << o.doveIngresso;
  if (c.spinto > 0) {
    EXPECT_GE(o.venturi, 0.95) << c.nome << ": a choked venturi's flow over its choked flow";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Strade, StrozzatureAspirazione,
    ::testing::Values(CasoStrozzatura{"piston port, venturi least, duct least", 0, true, 10000},
                      CasoStrozzatura{"piston port, venturi greatest, duct least", 0, false, 10000},
                      CasoStrozzatura{"reed valve, venturi least, duct least", 1, true, 9000},
                      CasoStrozzatura{"reed valve, venturi greatest, duct least", 1, false, 9000},
                      CasoStrozzatura{"rotary valve, venturi least, duct least", 2, true, 10000},
                      CasoStrozzatura{"rotary valve, venturi greatest, duct least", 2, false, 10000},
                      CasoStrozzatura{"piston port, venturi least, choked", 0, true, 10000, 0.3f},
                      CasoStrozzatura{"rotary valve, venturi least, choked", 2, true, 10000, 0.3f}),
    [](const ::testing::TestParamInfo<CasoStrozzatura>& i) { return "Caso" + std::to_string(i.index); });
