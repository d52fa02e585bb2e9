// Benchmark of the cycle simulation: the three reference engines kept in bench/motori
// are simulated headless over their whole speed range.
//
//   zarvel_bench [folder]          simulate the engines of folder (default: bench/motori)
//   zarvel_bench --scrivi folder   write the three reference project files into folder
//   zarvel_bench --grafici         time one full graph redraw of six tests
//   zarvel_bench --file f.zrv ...  simulate the given project files
//   zarvel_bench --robustezza N    simulate N perturbed reference engines from a fixed seed
//   zarvel_bench --salti N         jumps over 30 % between adjacent points of the first N perturbed
//                                  engines, at the program's settings, cell/2, margin/2, 40 cycles
//   zarvel_bench --finestra [dir]  the piston-port sweep live in the simulation window
//   zarvel_bench --sensibilita     sweep the reference engines with the cell or the time step halved
//   zarvel_bench --coni [bound] [plenum]
//                                  steady flux through strong cones at 30 / 15 / 7.5 / 3.75 mm cells,
//                                  driven from a plenum at 1.05, 1.2 and 1.5 times the outside pressure
//   zarvel_bench --convergenza N [M] [bound]
//                                  refinement table of the reference engines (sweeps timed N
//                                  times) and of M engines within +-15 % of them
//   zarvel_bench --onda [pulse] [bound]
//                                  timing of the tail cone's reflection at 30 / 15 / 7.5 / 3.75 mm cells
//   zarvel_bench --estremi         pipe-end flow near equal pressures against the exact solution,
//                                  per area ratio and incident ratio
//   zarvel_bench --ppm [file ...]  each reference engine (and file) with one input at a time changed by
//                                  10 ppm: the largest change of a settled point
//   zarvel_bench --partenze N [first]
//                                  every point of N engines of the convergence set swept and started
//                                  alone: the stored values of the two starts
//   zarvel_bench --serie k rpm [file]
//                                  engine k of the convergence set (or the file) at one speed for the
//                                  whole cycle limit: the power of each cycle
//   zarvel_bench --profilo N [bound]
//                                  sweep each reference engine N times, quietly (for a profiler)
//   zarvel_bench --luci k rpm [cell margin]
//                                  reference engine k (0..2) at one speed for 25 cycles: over the
//                                  last, each port's mass per step against the exact pipe-end
//                                  solution and the orifice law, the volumes' energy balances,
//                                  delivery, trapping and charging
//   zarvel_bench --diagnosi k rpm [cell margin]
//                                  reference engine k (0..2) at one speed for 30 cycles: the mass
//                                  through each exhaust node over the last three, per port mass
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "BancoVerifica.h"
#include "CaricaProva.h"
#include "MotoriRiferimento.h"
#include "VerificaLuci.h"
#include "core/App.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/Avanzi.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Signals.h"
#include "platform/SurfaceImage.h"
#include "platform/Text.h"
#include "ports/LuciTabelle.h"
#include "project/Calcoli.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestFlussi.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"
#include "timing/DiagrammaDistribuzione.h"

// Allocation counter: the time step must allocate nothing.
namespace {
std::atomic<long> Allocazioni{0};
bool ContaAllocazioni = false;
} // namespace

void* operator new(std::size_t n) {
  if (ContaAllocazioni) ++Allocazioni;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

long PiccoMemoriaKB() {
  std::ifstream f("/proc/self/status");
  std::string riga;
  while (std::getline(f, riga))
    if (riga.rfind("VmHWM:", 0) == 0) return std::strtol(riga.c_str() + 6, nullptr, 10);
  return -1;
}

int Scrivi(const std::string& cartella) {
  for (int k = 0; k < 3; ++k) {
    Generale::ProvaCorrente = 1;
    Banco::CreaMotore(k, Generale::Prove[1]);
    LUCI::RicaricaProve();
    LUCI::DistanzeProva(1) = Banco::DistanzeMotore(k);
    Platform::BinaryWriter w;
    LoadSaveFile::ScriviFileProva(w, 1);
    const QString percorso = QString::fromStdString(cartella + "/" + Banco::Motori[k].file);
    // Refused as the program refuses it: its words, then the writer's.
    Platform::WriteRefusal rifiuto;
    if (!w.SaveTo(percorso, rifiuto)) {
      const std::string nome = Platform::PathFromQString(percorso);
      std::fprintf(stderr, "%s: %s\n", Terminale(Platform::PathInText(nome)).c_str(),
                   Terminale(LUCI::MotivoScritturaFallita(nome, rifiuto.why, rifiuto.words)).c_str());
      return 1;
    }
    std::printf("wrote %s\n", percorso.toStdString().c_str());
  }
  return 0;
}

} // namespace

namespace {

using Orologio = std::chrono::steady_clock;

// A minimal characteristics kernel: foot-of-characteristic interpolation and update of
// every interior node, closed ends, no sources; the bare arithmetic of the method.
struct Nucleo {
  std::vector<float> l, b, ln, bn;
  void Dimensiona(int n) {
    for (auto* v : {&l, &b, &ln, &bn}) v->assign(static_cast<size_t>(n) + 1, 1.0f);
    l[3] = 1.01f;
  }
  void Passo(int n, float C) {
    const float k1 = 3.0f, k2 = 2.0f; // gamma = 1.4
    for (int i = 1; i <= n - 1; ++i) {
      const float l0 = l[i], l1 = l[i + 1], b0 = b[i], b1 = b[i + 1];
      const float ab = C * (l1 * b0 - l0 * b1);
      const float DR = 1.0f + C * (k1 * (l1 - l0) - k2 * (b1 - b0));
      const float DS = 1.0f + C * (k1 * (b0 - b1) - k2 * (l0 - l1));
      ln[i + 1] = (l1 + k2 * ab) / DR;
      bn[i] = (b0 + k2 * ab) / DS;
    }
    for (int i = 1; i <= n - 1; ++i) {
      l[i + 1] = ln[i + 1];
      b[i] = bn[i];
    }
    l[1] = b[1];
    b[n] = l[n];
  }
};

// Node counts and steps of each speed point of a sweep, for the kernel.
struct PuntoNucleo {
  int nodi[3];
  int64_t passi;
};

struct EsitoSweep {
  bool valido = false, negativa = false;
  double secondi = 0, picco = 0, regimePicco = 0;
  int punti = 0, instabili = 0, periodici = 0;
  // The worst whole-engine balance of the sweep's points (over what passed) and its speed.
  double peggiorBilancio = 0, regimePeggiorBilancio = 0;
  // The highest power of a point over the most its charge can give, its speed, and the
  // highest power per litre of displacement (kW/l).
  double massimoCarica = 0, regimeMassimoCarica = 0, massimoLitro = -1e30;
  // Settled points whose last cycle's fresh charge the delivery bound held down, and
  // cycles anywhere in the sweep where it did.
  int vincolatiAssestati = 0, cicliVincolati = 0;
  int64_t nodiPassi = 0;
  std::array<PuntoNucleo, 1500> puntiNucleo{};
};

struct TempiNucleo {
  double nsSweep = 0, nsNucleo = 0;
  float verifica = 0;
  std::vector<double> sweep; // seconds of each sweep
};

TempiNucleo MisuraNucleo(const EsitoSweep& e, int volte);

// The benchmark's runs step this state object: it shows their progress and what they left.
Prest::Stato& StatoBanco() {
  static const auto stato = std::make_unique<Prest::Stato>();
  return *stato;
}

// Simulates test 1 as loaded over its speed range; prints each point when `stampa`.
EsitoSweep Simula(bool stampa) {
  EsitoSweep e;
  Prest::Stato& st = StatoBanco();
  if (stampa)
    std::printf("%8s %7s %8s %9s %9s %8s %9s %9s %9s\n", "rpm", "cycles", "steps", "ms", "kW", "settled", "dP3 kW",
                "gas %", "kW/charge");
  Prest::StatoSimulazione = 2;
  Prest::SimulazioneNascosta = 0;
  Prest::Interrompi = 0;
  // Per speed point: its revolutions, steps and wall time, seen from the yields.
  int32_t punto = -1;
  int16_t cicli = 0;
  float regime = 0;
  int64_t passiInizio = 0;
  // A point the run computes again at a smaller step starts over from the state it began
  // with (its step count falls back): the steps of the attempt it dropped still count.
  int64_t ultimiPassi = 0, passiRipresi = 0;
  int ripresePunto = 0; // the times the point was started again at a smaller step
  int nodi[3] = {0, 0, 0};
  auto inizioPunto = Orologio::now();
  e.picco = -1e30;
  // The junction masses of the last settled point, and of the last point whatever its state
  // (a sweep none of whose points settled reports that one, saying so).
  struct MassePunto {
    std::array<double, Prest::NumeroGiunzioni> masse{};
    float regime = 0;
    const char* stato = nullptr; // none: no such point
  } assestato, ultimo;
  bool vincolato = false, finestraCattura = false;
  // The engine as the run builds it: its calibration offset and displacement.
  // (an engine the run cannot build ends on its error path: nothing of it is read)
  const Prest::Motore motore = [] {
    try {
      return Prest::CostruisciMotore(1);
    } catch (const std::exception&) {
      return Prest::Motore{};
    }
  }();
  auto chiudiPunto = [&] {
    if (punto < 0) return;
    const double ms = std::chrono::duration<double, std::milli>(Orologio::now() - inizioPunto).count();
    const float kW = st.PotenzaRegime[static_cast<size_t>(punto)];
    const int64_t passi = st.PassiEseguiti - passiInizio + passiRipresi;
    // The point's whole-engine balance (held at its start + in - held at its end - out, over
    // what passed) and its power over the most its charge can give.
    const double bilancio = st.BilancioRegime[static_cast<size_t>(punto)];
    const double carica = st.PotenzaCaricaRegime[static_cast<size_t>(punto)];
    // (the calibration's offset, added to a swept point's power, is no part of the engine's)
    const double simulata = kW - motore.CorrezionePotenza;
    const double rapportoCarica = carica > 0 ? simulata / carica : 0;
    if (std::fabs(bilancio) > std::fabs(e.peggiorBilancio)) {
      e.peggiorBilancio = bilancio;
      e.regimePeggiorBilancio = regime;
    }
    if (rapportoCarica > e.massimoCarica) {
      e.massimoCarica = rapportoCarica;
      e.regimeMassimoCarica = regime;
    }
    e.massimoLitro = std::max(e.massimoLitro, simulata / (motore.Cilindrata * 1000.0));
    if (stampa)
      std::printf("%8.0f %7d %8lld %9.2f %9.2f %8s %9.3f %9.4f %9.3f%s\n", regime, cicli, static_cast<long long>(passi),
                  ms, kW,
                  st.PuntoAssestato   ? "yes"
                  : st.PuntoPeriodico ? "periodic"
                                      : "NO",
                  st.VariazionePotenzaPunto, 100.0 * bilancio, rapportoCarica,
                  ripresePunto == 0   ? ""
                  : ripresePunto == 1 ? "  computed again at half the step"
                                      : "  computed again at a quarter of the step");
    if (kW > e.picco) {
      e.picco = kW;
      e.regimePicco = regime;
    }
    if (kW < 0.0f) e.negativa = true;
    ultimo = {st.MasseUltimoCiclo, regime, st.PuntoPeriodico ? "periodic" : "not settled"};
    if (st.PuntoPeriodico) ++e.periodici;
    else if (!st.PuntoAssestato) ++e.instabili;
    else {
      if (vincolato) ++e.vincolatiAssestati;
      assestato = {st.MasseUltimoCiclo, regime, "settled"};
    }
    e.nodiPassi += passi * (nodi[0] + nodi[1] + nodi[2]);
    if (e.punti < static_cast<int>(e.puntiNucleo.size()))
      e.puntiNucleo[static_cast<size_t>(e.punti)] = {{nodi[0], nodi[1], nodi[2]}, passi};
    ++e.punti;
  };
  // The fresh charge is set in the first steps after the exhaust closes: there the step
  // left it below the scavenging efficiency's share of the trapped mass only when the
  // delivery bound held it down.
  Platform::SetYieldHandler([&] {
    const bool cattura = st.CorsaPistone <= st.CorsaAperturaScarico && st.AngoloCiclo <= st.ChiusuraScarico + 5.0f &&
                         st.AngoloCiclo > st.ChiusuraScarico - 5.0f;
    if (cattura) {
      if (!finestraCattura) vincolato = false;
      if (st.CaricaFresca < st.RendimentoLavaggio * st.MassaCilindroNuova * (1.0f - 1e-6f)) {
        if (!vincolato) ++e.cicliVincolati;
        vincolato = true;
      }
    }
    finestraCattura = cattura;
    if (st.IndiceRegime == punto && st.PassiEseguiti < ultimiPassi) {
      passiRipresi += ultimiPassi - st.PassiEseguiti;
    } else if (st.IndiceRegime != punto || st.ContatoreCicli < cicli) {
      chiudiPunto();
      punto = st.IndiceRegime;
      passiInizio = st.PassiEseguiti;
      passiRipresi = 0;
      nodi[0] = st.NodiScarico;
      nodi[1] = st.NodiTravaso;
      nodi[2] = st.NodiAspirazione;
      inizioPunto = Orologio::now();
      ContaAllocazioni = true; // set-up done: from here on only time steps run
    }
    cicli = st.ContatoreCicli;
    regime = st.RegimeCorrente;
    ultimiPassi = st.PassiEseguiti;
    ripresePunto = st.RipresePunto;
  });
  Allocazioni = 0;
  const auto inizio = Orologio::now();
  Prest::EseguiSimulazione(nullptr, st);
  ContaAllocazioni = false;
  e.secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
  chiudiPunto();
  Platform::SetYieldHandler(nullptr);
  e.valido = Generale::Prove[1].Simulazione.RisultatiValidi == -1;
  if (!stampa) return e;
  // A run refused before its first point has nothing to show or to time again.
  if (e.punti == 0) {
    std::printf("not simulated\n");
    return e;
  }
  std::printf("sweep: %d points, %.3f s, %.0f steps/s, %ld allocations in the time steps, peak memory %ld kB, %s\n",
              e.punti, e.secondi, st.PassiEseguiti / e.secondi, Allocazioni.load(), PiccoMemoriaKB(),
              e.valido ? "results valid" : "RESULTS NOT VALID");
  std::printf("peak %.2f kW at %.0f rpm; %d points periodic, %d unsettled at the cycle limit\n", e.picco,
              e.regimePicco, e.periodici, e.instabili);
  // The points whose state left what the program's step follows, which the run computed
  // again at a smaller one: a change that adds some shows here.
  if (st.PuntiRipresi > 0) {
    std::printf("%d point%s computed again at a smaller step, the first at %.0f rpm (%s)\n", st.PuntiRipresi,
                st.PuntiRipresi == 1 ? "" : "s", st.RegimePrimaRipresa,
                st.CausaPrimaRipresa ? st.CausaPrimaRipresa : "");
  } else {
    std::printf("no point computed again at a smaller step\n");
  }
  // Mass per cycle through each junction of the last settled point (of the last point, named
  // as such, when none settled), mg.
  const MassePunto& bilancio = assestato.stato ? assestato : ultimo;
  const auto mg = [&](int g) { return bilancio.masse[static_cast<size_t>(g)] * 1e6; };
  if (assestato.stato) std::printf("mass balance of the last settled point, %.0f rpm", bilancio.regime);
  else std::printf("no point settled; mass balance of the last point, %.0f rpm (%s)", bilancio.regime, bilancio.stato);
  std::printf(", mg/cycle: intake mouth %.2f, intake port %.2f, crankcase->transfer %.2f, transfer->cylinder %.2f, "
              "exhaust port %.2f, exhaust outlet %.2f; ",
              mg(Prest::Imbocco), mg(Prest::Aspirazione), mg(Prest::TravasoCarter), mg(Prest::Travaso),
              mg(Prest::Scarico), mg(Prest::UscitaScarico));
  if (mg(Prest::Imbocco) != 0) std::printf("outlet/mouth %.4f\n", mg(Prest::UscitaScarico) / mg(Prest::Imbocco));
  else std::printf("no gas at the mouth\n");
  std::printf("whole engine, every point (held at start + in - held at end - out, over what passed): worst %+.4f %% "
              "at %.0f rpm; ",
              100.0 * e.peggiorBilancio, e.regimePeggiorBilancio);
  if (e.massimoCarica > 0)
    std::printf("power at most %.3f of what its charge can give (%.0f rpm), ", e.massimoCarica, e.regimeMassimoCarica);
  else std::printf("no point gives power, ");
  std::printf("%.1f kW/l at most\n", e.massimoLitro);
  // The machine is shared: the sweep and the kernel are each timed five times, alternately,
  // and the fastest of each counts (the printed sweep above includes its printing and is not used).
  const TempiNucleo t = MisuraNucleo(e, 5);
  std::printf("per node-step (best of %d): sweep %.2f ns, bare kernel %.2f ns, ratio %.2f (kernel check %.4f)\n", 5,
              t.nsSweep, t.nsNucleo, t.nsSweep / t.nsNucleo, t.verifica);
  return e;
}

// The bare kernel over the same pipes, node counts and steps as the sweep `e` of test 1,
// and the sweep again, each timed `volte` times alternately.
TempiNucleo MisuraNucleo(const EsitoSweep& e, int volte) {
  static Nucleo tubi[3];
  TempiNucleo t;
  double secondiSweep = 1e30, secondiNucleo = 1e30;
  for (int r = 0; r < volte; ++r) {
    const double s = Simula(false).secondi;
    t.sweep.push_back(s);
    secondiSweep = std::min(secondiSweep, s);
    for (int j = 0; j < 3; ++j) {
      int nodi = 4;
      for (int k = 0; k < e.punti && k < static_cast<int>(e.puntiNucleo.size()); ++k)
        nodi = std::max(nodi, e.puntiNucleo[static_cast<size_t>(k)].nodi[j]);
      tubi[j].Dimensiona(nodi);
    }
    const auto inizioNucleo = Orologio::now();
    for (int k = 0; k < e.punti && k < static_cast<int>(e.puntiNucleo.size()); ++k) {
      const auto& pn = e.puntiNucleo[static_cast<size_t>(k)];
      for (int64_t s = 0; s < pn.passi; ++s)
        for (int j = 0; j < 3; ++j) tubi[j].Passo(pn.nodi[j], 0.9f);
    }
    secondiNucleo = std::min(secondiNucleo, std::chrono::duration<double>(Orologio::now() - inizioNucleo).count());
  }
  t.nsSweep = secondiSweep * 1e9 / static_cast<double>(e.nodiPassi);
  t.nsNucleo = secondiNucleo * 1e9 / static_cast<double>(e.nodiPassi);
  t.verifica = tubi[0].l[2] + tubi[1].l[2] + tubi[2].l[2];
  return t;
}

} // namespace

EsitoBanco SweepBanco(std::vector<float>* punti) {
  const EsitoSweep e = Simula(false);
  if (punti) {
    punti->assign(static_cast<size_t>(e.punti), 0.0f);
    for (int i = 0; i < e.punti; ++i)
      (*punti)[static_cast<size_t>(i)] = StatoBanco().PotenzaRegime[static_cast<size_t>(i + 1)];
  }
  return {e.picco, e.regimePicco, e.secondi, e.valido, e.punti, e.instabili};
}

double RapportoNucleo(int volte, std::vector<double>& tempi) {
  const EsitoSweep e = Simula(false);
  const TempiNucleo t = MisuraNucleo(e, volte);
  tempi = t.sweep;
  return t.nsSweep / t.nsNucleo;
}

namespace {

// Robustness: engines perturbed from the reference engines within the data pages' ranges,
// each swept over a random speed range up to 23,000 rpm, from a fixed seed.
int Robustezza(int n) {
  std::mt19937 gen(Banco::SemeRobustezza);
  int errori = 0;
  Platform::SetMessagePresenter([&](const Platform::MessageRequest& m) {
    ++errori;
    return Platform::DefaultAnswer(m.style);
  });
  int validi = 0, negativi = 0, percorsiErrore = 0;
  double peggiorBilancio = 0, massimoCarica = 0, massimoLitro = -1e30;
  double lento = 0;
  int lentoK = -1;
  int punti = 0, periodici = 0, instabili = 0, vincolati = 0, cicliVincolati = 0;
  for (int k = 0; k < n; ++k) {
    DatiProva& p = Generale::Prove[1];
    Generale::ProvaCorrente = 1;
    Banco::CreaMotore(k % 3, p);
    Banco::PerturbaMotore(gen, p);
    const auto& sim = p.Simulazione;
    LUCI::RicaricaProve();
    const int prima = errori;
    const EsitoSweep e = Simula(false);
    punti += e.punti;
    periodici += e.periodici;
    instabili += e.instabili;
    vincolati += e.vincolatiAssestati;
    cicliVincolati += e.cicliVincolati;
    if (e.valido) ++validi;
    if (std::fabs(e.peggiorBilancio) > std::fabs(peggiorBilancio)) peggiorBilancio = e.peggiorBilancio;
    massimoCarica = std::max(massimoCarica, e.massimoCarica);
    massimoLitro = std::max(massimoLitro, e.massimoLitro);
    if (errori != prima || !e.valido) {
      ++percorsiErrore;
      std::printf("engine %d (from %s, %.0f-%.0f rpm): error path\n", k, Banco::Motori[k % 3].file, sim.RegimeIniziale,
                  sim.RegimeFinale);
    }
    if (e.valido && e.negativa) ++negativi;
    if (e.secondi > lento) {
      lento = e.secondi;
      lentoK = k;
    }
  }
  std::printf("robustness: %d engines, %d stored valid results, %d took the error path, %d valid with negative power, "
              "slowest run %.3f s (engine %d)\n",
              n, validi, percorsiErrore, negativi, lento, lentoK);
  std::printf("points: %d, %d settled, %d periodic, %d unsettled at the cycle limit; the fresh-charge bound held %d "
              "settled points' last cycle, and %d cycles in all\n",
              punti, punti - periodici - instabili, periodici, instabili, vincolati, cicliVincolati);
  std::printf("whole engine, every point: worst balance %+.4f %% of what passed; power at most %.3f of what its charge "
              "can give; %.1f kW/l at most\n",
              100.0 * peggiorBilancio, massimoCarica, massimoLitro);
  return percorsiErrore == 0 ? 0 : 1;
}

// Adjacent speed points that jump by more than 30 % (both above 20 % of the peak) in the
// first n engines of the robustness set, and whether each jump survives the cell halved,
// the margin halved and 40 fixed revolutions per point.
int Salti(int n) {
  std::mt19937 gen(Banco::SemeRobustezza);
  struct Variante {
    const char* nome;
    float cella, margine;
    int16_t cicli;
  };
  constexpr Variante varianti[] = {
      {"program", 30.0f, 0.9f, 0}, {"cell/2", 15.0f, 0.9f, 0}, {"margin/2", 30.0f, 0.45f, 0}, {"40 cycles", 30.0f, 0.9f, 40}};
  constexpr int V = 4;
  int salti = 0, sopravvissuti = 0, svaniti = 0;
  std::array<int, V> falliti{};
  for (int k = 0; k < n; ++k) {
    Generale::ProvaCorrente = 1;
    Banco::CreaMotore(k % 3, Generale::Prove[1]);
    Banco::PerturbaMotore(gen, Generale::Prove[1]);
    const DatiProva copia = Generale::Prove[1];
    std::array<std::vector<float>, V> punti;
    std::vector<float> regimi;
    for (int v = 0; v < V; ++v) {
      Generale::Prove[1] = copia;
      LUCI::RicaricaProve();
      Prest::CellaImpostata = varianti[v].cella;
      Prest::MargineStabilita = varianti[v].margine;
      Prest::CicliFissi = varianti[v].cicli;
      const EsitoSweep e = Simula(false);
      Prest::AzzeraImpostazioni();
      // A variant that ends on the error path has no curve to compare: its jumps read n/a.
      if (!e.valido) {
        ++falliti[static_cast<size_t>(v)];
        std::printf("engine %d (from %s): %s takes the error path\n", k, Banco::Motori[k % 3].file, varianti[v].nome);
      }
      for (int i = 0; i < e.punti && e.valido; ++i)
        punti[v].push_back(StatoBanco().PotenzaRegime[static_cast<size_t>(i + 1)]);
      if (v == 0)
        for (int i = 0; i < e.punti; ++i)
          regimi.push_back(std::min(copia.Simulazione.RegimeIniziale + copia.Simulazione.PassoRegime * static_cast<float>(i),
                                    copia.Simulazione.RegimeFinale));
    }
    // max/min - 1 of points i and i+1 of variant v; -1 when either is below 20 % of the
    // peak or the variant has no curve.
    auto salto = [&](int v, size_t i) {
      const auto& p = punti[static_cast<size_t>(v)];
      if (i + 1 >= p.size()) return -1.0f;
      const float picco = *std::max_element(p.begin(), p.end());
      if (!(picco > 0) || p[i] < 0.2f * picco || p[i + 1] < 0.2f * picco) return -1.0f;
      return std::max(p[i], p[i + 1]) / std::min(p[i], p[i + 1]) - 1.0f;
    };
    for (size_t i = 0; i + 1 < punti[0].size(); ++i) {
      const float s0 = salto(0, i);
      if (s0 <= 0.3f) continue;
      ++salti;
      std::array<float, V> s{};
      bool resta = true, svanisce = false;
      for (int v = 1; v < V; ++v) {
        s[static_cast<size_t>(v)] = salto(v, i);
        if (punti[static_cast<size_t>(v)].empty()) continue; // judged on the variants that ran
        resta = resta && s[static_cast<size_t>(v)] > 0.3f;
        // Shrinking below half its size under a refinement (both points still above 20 %
        // of the peak) marks a jump of the numerics, not of the engine.
        svanisce = svanisce || (s[static_cast<size_t>(v)] >= 0 && s[static_cast<size_t>(v)] < 0.5f * s0);
      }
      if (resta) ++sopravvissuti;
      if (svanisce) ++svaniti;
      auto testo = [&](int v) {
        if (punti[static_cast<size_t>(v)].empty()) return std::string("n/a");
        if (s[static_cast<size_t>(v)] < 0) return std::string("(below 20 %)");
        char t[32];
        std::snprintf(t, sizeof t, "%+.0f %%", 100.0 * s[static_cast<size_t>(v)]);
        return std::string(t);
      };
      std::printf("engine %d (from %s) %.0f -> %.0f rpm: %.2f -> %.2f kW (%+.0f %%); cell/2 %s, margin/2 %s, "
                  "40 cycles %s: %s\n",
                  k, Banco::Motori[k % 3].file, regimi[i], regimi[i + 1], punti[0][i], punti[0][i + 1], 100.0 * s0,
                  testo(1).c_str(), testo(2).c_str(), testo(3).c_str(),
                  resta ? (svanisce ? "survives, halved by one" : "survives") : svanisce ? "VANISHES" : "borderline");
    }
  }
  std::printf("jumps over 30 %%: %d in %d engines, %d survive every refinement that ran, %d shrink below half under "
              "one; "
              "runs on the error path: cell/2 %d, margin/2 %d, 40 cycles %d\n",
              salti, n, sopravvissuti, svaniti, falliti[1], falliti[2], falliti[3]);
  return 0;
}

} // namespace

namespace {

// Mesh and time-step refinement: each reference engine swept at the program's cell and
// stability margin, with the cell halved and with the margin halved; prints the peak of
// each and the largest change of any speed point.
int Sensibilita(const std::string& cartella) {
  struct Variante {
    const char* nome;
    float cella, margine;
  };
  constexpr Variante varianti[] = {{"program", 30.0f, 0.9f}, {"cell/2", 15.0f, 0.9f}, {"margin/2", 30.0f, 0.45f}};
  for (int k = 0; k < 3; ++k) {
    std::printf("\n%s\n", Banco::Motori[k].file);
    std::array<std::array<float, 64>, 3> punti{};
    int n = 0;
    double picchi[3] = {0, 0, 0};
    for (int v = 0; v < 3; ++v) {
      if (!CaricaFile(QString::fromStdString(cartella + "/" + Banco::Motori[k].file))) return 1;
      Prest::CellaImpostata = varianti[v].cella;
      Prest::MargineStabilita = varianti[v].margine;
      const EsitoSweep e = Simula(false);
      Prest::CellaImpostata = 30.0f;
      Prest::MargineStabilita = 0.9f;
      n = std::min(e.punti, 64);
      for (int i = 0; i < n; ++i)
        punti[static_cast<size_t>(v)][static_cast<size_t>(i)] = StatoBanco().PotenzaRegime[static_cast<size_t>(i + 1)];
      picchi[v] = e.picco;
      std::printf("  %-9s peak %6.2f kW at %5.0f rpm, %s, %.2f s\n", varianti[v].nome, e.picco, e.regimePicco,
                  e.valido ? "valid" : "NOT VALID", e.secondi);
    }
    for (int v = 0; v < 3; ++v) {
      std::printf("  %-9s", varianti[v].nome);
      for (int i = 0; i < n; ++i) std::printf(" %5.2f", punti[static_cast<size_t>(v)][static_cast<size_t>(i)]);
      std::printf("\n");
    }
    for (int v = 1; v < 3; ++v) {
      double peggiore = 0;
      int dove = 0;
      for (int i = 0; i < n; ++i) {
        const double base = punti[0][static_cast<size_t>(i)];
        if (std::fabs(base) < 0.2 * picchi[0]) continue; // points far below the peak say little
        const double d = punti[static_cast<size_t>(v)][static_cast<size_t>(i)] / base - 1.0;
        if (std::fabs(d) > std::fabs(peggiore)) {
          peggiore = d;
          dove = i;
        }
      }
      std::printf("  %-9s peak %+6.1f %%, largest point change %+6.1f %% (point %d)\n", varianti[v].nome,
                  100.0 * (picchi[v] / picchi[0] - 1.0), 100.0 * peggiore, dove + 1);
    }
  }
  return 0;
}

} // namespace

namespace {

// One speed point of reference engine argv[2] at argv[3] rpm, optionally at cell argv[4]
// and margin argv[5], set up to be stepped by hand.
struct PuntoSingolo {
  Prest::Motore mot;
  Prest::Stato st;
};
std::unique_ptr<PuntoSingolo> PreparaPunto(int argc, char** argv) {
  const int k = std::atoi(argv[2]);
  if (k < 0 || k > 2 || !(std::atof(argv[3]) > 0)) {
    std::fprintf(stderr, "%s: engine 0, 1 or 2 and a speed in rpm\n", argv[1]);
    return nullptr;
  }
  if (argc == 6) {
    Prest::CellaImpostata = static_cast<float>(std::atof(argv[4]));
    Prest::MargineStabilita = static_cast<float>(std::atof(argv[5]));
  }
  if (!CaricaFile(QString::fromStdString(std::string(ZARVEL_BENCH_ENGINES) + "/" + Banco::Motori[k].file)))
    return nullptr;
  auto& sim = Generale::Prove[1].Simulazione;
  sim.RegimeIniziale = sim.RegimeFinale = static_cast<float>(std::atof(argv[3]));
  LUCI::RicaricaProve();
  Prest::StatoSimulazione = 2;
  Prest::LeggiTabellaEstremi();
  auto punto = std::make_unique<PuntoSingolo>();
  punto->mot = Prest::CostruisciMotore(1);
  Prest::IniziaStato(punto->mot, punto->st);
  Prest::ImpostaRegime(punto->mot, punto->st);
  return punto;
}

} // namespace

int BancoGrafici(int argc, char** argv);
int BancoTabelle();
int BancoSviluppo();
int BancoFinestra(int argc, char** argv, const std::string& cartella);

// The language file beside the benchmark, decoded as start-up decodes it but in a folder of
// its own: the plain copy would otherwise appear, for a while, in the program folder that
// the tests running beside the benchmark watch (and that another benchmark decodes into).
void CaricaTesti() {
  const std::string cartella = LoadSaveFile::CartellaProgramma;
  QTemporaryDir privata;
  const QString lingua = QString::fromStdString(App::ProductName + ".lng");
  const QString origine = Platform::PathToQString(cartella) + lingua;
  // Read by the program's reader, to the largest language file: a pipe or a huge file in
  // its place is refused, never waited on.
  QByteArray dati;
  QFile copia(privata.filePath(lingua));
  if (!privata.isValid() || !Platform::BinaryReader::Load(origine, dati, LOADTXT2::DimensioneMassimaFileLingua()) ||
      !copia.open(QIODevice::WriteOnly) || copia.write(dati) != dati.size() || !copia.flush()) {
    std::fprintf(stderr, "the language file %s cannot be read: values are named without their texts\n",
                 origine.toLocal8Bit().constData());
    return;
  }
  LoadSaveFile::CartellaProgramma = Platform::PathFromQString(privata.path() + "/");
  LOADTXT2::CaricaLingua();
  LOADTXT2::CancellaFileLinguaTemporaneo();
  LoadSaveFile::CartellaProgramma = cartella;
}

// The benchmark's own folder, where the build puts the data files beside it, as the
// program holds a folder: the file system's name of it, converted as every path is.
std::string CartellaEseguibile(const char* argv0) {
  return Platform::PathFromQString(QFileInfo(QFile::decodeName(argv0)).absolutePath() + u'/');
}

int main(int argc, char** argv) {
  // A write into a pipe whose reader left, or past a file-size limit, fails with the
  // program's message instead of ending the run.
  Platform::InstallSignalHandling();
  // Every temporary file and folder of the run lies in one folder of its own, which goes
  // with the run; the next run removes one a killed run left.
  Platform::OwnTemporaryFolder temporanea(QStringLiteral("zarvel_bench-"));
  if (temporanea.IsValid()) qputenv("TMPDIR", QFile::encodeName(temporanea.Path()));
  // Text on the timing diagram needs the font database of a GUI application.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc >= 2 && std::strcmp(argv[1], "--finestra") == 0) {
    LoadSaveFile::CartellaProgramma = CartellaEseguibile(argv[0]);
    return BancoFinestra(argc, argv, argc >= 3 ? argv[2] : ZARVEL_BENCH_ENGINES);
  }
  QGuiApplication applicazione(argc, argv);
  // The pages' checks of a loaded engine read its values through the unit tables, built at
  // the program's start: without them every length converts by 0 and the exhaust is refused.
  Generale::UnitaInterne();
  Platform::SetMessagePresenter([](const Platform::MessageRequest& m) {
    std::fprintf(stderr, "message: %s\n", Terminale(m.prompt).c_str());
    return Platform::DefaultAnswer(m.style);
  });
  LoadSaveFile::CartellaProgramma = CartellaEseguibile(argv[0]);
  // The program's texts, as its start-up loads them: a refusal names the page and the value.
  CaricaTesti();
  if (argc == 3 && std::strcmp(argv[1], "--scrivi") == 0) return Scrivi(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "--grafici") == 0) return BancoGrafici(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--tabelle") == 0) return BancoTabelle();
  if (argc == 2 && std::strcmp(argv[1], "--sviluppo") == 0) return BancoSviluppo();
  if (argc >= 3 && std::strcmp(argv[1], "--file") == 0) {
    int esito = 0;
    for (int i = 2; i < argc; ++i) {
      std::printf("\n%s\n", Terminale(Platform::PathInText(argv[i])).c_str());
      if (!CaricaFile(std::string(argv[i]))) {
        std::printf("not simulated\n");
        esito = 1;
        continue;
      }
      if (!Simula(true).valido) esito = 1;
    }
    return esito;
  }
  if (argc == 3 && std::strcmp(argv[1], "--robustezza") == 0) return Robustezza(std::atoi(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--salti") == 0) return Salti(std::atoi(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "--sensibilita") == 0) return Sensibilita(ZARVEL_BENCH_ENGINES);
  if (argc >= 2 && std::strcmp(argv[1], "--coni") == 0) return BancoConi(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--convergenza") == 0) return BancoConvergenza(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--onda") == 0) return BancoOnda(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--estremi") == 0) return BancoEstremi();
  if (argc >= 2 && std::strcmp(argv[1], "--ppm") == 0) return BancoPpm(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--partenze") == 0) return BancoPartenze(argc, argv);
  if (argc >= 4 && std::strcmp(argv[1], "--serie") == 0) return BancoSerie(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--tardi") == 0) return BancoTardi(argc, argv);
  if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "--luci") == 0) {
    auto punto = PreparaPunto(argc, argv);
    if (!punto) return 1;
    std::printf("%s at %s rpm, cell %.1f mm, margin %.2f, 25 cycles\n", Banco::Motori[std::atoi(argv[2])].file, argv[3],
                Prest::CellaImpostata, Prest::MargineStabilita);
    Banco::StampaVerifica(Banco::VerificaPunto(punto->mot, punto->st, 25), stdout);
    return 0;
  }
  if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "--diagnosi") == 0) {
    auto punto = PreparaPunto(argc, argv);
    if (!punto) return 1;
    const Prest::Motore& mot = punto->mot;
    Prest::Stato& st = punto->st;
    std::vector<double> flusso(static_cast<size_t>(st.NodiScarico) + 2, 0.0);
    int16_t ciclo = st.CicloCorrente;
    int fatti = 0;
    for (long passo = 0; passo < 2000000 && fatti < 30; ++passo) {
      Prest::AvanzaPasso(mot, st, nullptr);
      if (st.CicloCorrente != ciclo) {
        ++fatti;
        st.CicloCorrente = ciclo = 1;
        st.ContatoreCicli = 2;
      }
      if (fatti >= 27)
        for (int i = 1; i <= st.NodiScarico; ++i)
          flusso[static_cast<size_t>(i)] +=
              Prest::PortataNodo(mot, st.LambdaScarico[static_cast<size_t>(i)], st.BetaScarico[static_cast<size_t>(i)],
                                 st.AreeScarico[static_cast<size_t>(i)], st.TemperaturaScarico, st.VelSuonoScarico) *
              st.PassoTempo;
    }
    for (int i = 1; i <= st.NodiScarico; ++i)
      std::printf("%3d D %6.1f mm flux %.3f\n", i,
                  std::sqrt(st.AreeScarico[static_cast<size_t>(i)] * 4 / 3.14159) * 1000,
                  flusso[static_cast<size_t>(i)] / flusso[1]);
    return 0;
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--profilo") == 0) {
    if (argc == 4) Prest::LimiteAreaCella = static_cast<float>(std::atof(argv[3]));
    for (int k = 0; k < 3; ++k) {
      if (!CaricaFile(QString::fromStdString(std::string(ZARVEL_BENCH_ENGINES) + "/" + Banco::Motori[k].file)))
        return 1;
      for (int i = 0; i < std::atoi(argv[2]); ++i) Simula(false);
    }
    return 0;
  }
  const std::string cartella = argc >= 2 ? argv[1] : ZARVEL_BENCH_ENGINES;
  int esito = 0;
  for (int k = 0; k < 3; ++k) {
    double ms = 0;
    if (!CaricaFile(QString::fromStdString(cartella + "/" + Banco::Motori[k].file), &ms)) {
      std::fprintf(stderr, "cannot read %s/%s\n", cartella.c_str(), Banco::Motori[k].file);
      return 1;
    }
    std::printf("\n%s: %s\nopened and measured in %.1f ms\n", Banco::Motori[k].file, Banco::Motori[k].descrizione, ms);
    if (!Simula(true).valido) esito = 1;
    // Every resize of the timing page redraws the whole diagram: clear, disc, rings, labels.
    Platform::ImageSurface diagramma(1600, 1000);
    diagramma.BackColor = 0x808080;
    const float raggio = 1000 * 5 / 375.0f;
    constexpr int Volte = 20;
    const auto inizioDiagramma = std::chrono::steady_clock::now();
    for (int i = 0; i < Volte; ++i)
      Disegno::DisegnaDiagrammaDistribuzione(diagramma, 0, 0, raggio, raggio / 10, 30, 30, -1, -1, -1);
    std::printf("timing diagram 1600 x 1000: %.2f ms per drawing\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizioDiagramma).count() /
                    Volte);
  }
  return esito;
}
