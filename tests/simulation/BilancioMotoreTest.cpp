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
    EXPECT_LE(std::fabs(bilancio), BilancioPuntoMassimo)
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
  };
  const Caso casi[] = {
      // once, as the cycle begins
      {"gas from nowhere", [](Stato& s) { s.MassaCarter *= 1.2f; }, CausaBilancio},
      // in every step from then on: some 500 kW more
      {"work from nowhere", [](Stato& s) { s.PmiCilindroAccumulata += 20000.0f; }, CausaPotenzaCarica},
  };
  LOADTXT2::MsgBox.assign(40, "");
  LOADTXT2::MsgBox[27] = "The simulation has stopped because of a calculation error.";
  LOADTXT2::MsgBox[28] = "The results of this run are not valid.";
  LOADTXT2::Unita.assign(5, "");
  LOADTXT2::Unita[1] = "rpm";
  for (const Caso& c : casi) {
    MotoreProva::Imposta(8000, 10000, 1000);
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
