// Accuracy checks of the pipes and of whole sweeps against refinement.
//
//   zarvel_bench --coni [bound] [plenum]
//     the 118 -> 22 mm cone over 120 mm, the 74 -> 22 mm one, the first's reverse (a
//     diffuser), both between straight pipes, every cone of the three reference exhausts and
//     two straight pipes, each alone as an exhaust between a plenum and the open air, meshed
//     and stepped as the program does at 30, 15, 7.5 and 3.75 mm cells: the outlet/inlet mass
//     flux of the settled flow, the worst node's and the largest Mach number, with the plenum at 1.05, 1.2 and 1.5
//     times the outside pressure (an outlet Mach number of some 0.25, 0.5 and 0.75 in a tail
//     pipe), or at `plenum` alone. `bound` replaces the largest area ratio of a whole cell
//     (LimiteAreaCella; 0: cells never split). Each diffuser shows the plenum above which
//     isentropic flow reaches sonic speed at its narrow inlet with its outlet at the outside
//     pressure; a row driven past it is marked choked (the diffuser carries a shock, beyond
//     what the homentropic method follows, and its figures measure nothing), as is a cell
//     whose largest Mach number reaches 0.99.
//   zarvel_bench --convergenza N [M] [bound] [cells]
//     each reference engine swept at the program's cell and margin (timed N times,
//     interleaved with the bare kernel: min / median / max and the kernel ratio), then with
//     the cell halved, the cell quartered and the margin halved: each variant's peak change
//     and worst point (points above 20 % of the program's peak); then the same table for the
//     first M engines of the convergence set (M followed by r, as 30r: of the robustness
//     set, drawn across the data pages' ranges) and how many meet the goal (each peak within
//     3 %, each such point within 5 %). `bound` and `cells` replace LimiteAreaCella and
//     CelleMinimeCondotto (0 0: the pipes' cells never split).
#include "BancoVerifica.h"
#include "CurveRiferimento.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FlussoCono.h"
#include "MotoriRiferimento.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestCondotti.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestEstremoEsatto.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

namespace {

struct Cono {
  std::string nome;
  float L, d1, d2; // mm, m, m
  bool tubi = false; // between two straight pipes of 90 mm (the joins inside the exhaust)
};

} // namespace

int BancoConi(int argc, char** argv) {
  using namespace Prest;
  if (argc >= 3) LimiteAreaCella = static_cast<float>(std::atof(argv[2]));
  std::vector<float> plenum = {1.05f, 1.2f, 1.5f};
  if (argc >= 4) plenum = {static_cast<float>(std::atof(argv[3]))};
  LeggiTabellaEstremi();
  std::vector<Cono> coni = {{"118->22/120", 120.0f, 0.118f, 0.022f},
                            {"74->22/120", 120.0f, 0.074f, 0.022f},
                            {"22->118/120", 120.0f, 0.022f, 0.118f},
                            {"118->22 +pipes", 120.0f, 0.118f, 0.022f, true},
                            {"22->118 +pipes", 120.0f, 0.022f, 0.118f, true},
                            {"straight 22/120", 120.0f, 0.022f, 0.022f},
                            {"straight 118/120", 120.0f, 0.118f, 0.118f}};
  for (int k = 0; k < 3; ++k) {
    if (!CaricaFile(QString::fromStdString(std::string(ZARVEL_BENCH_ENGINES) + "/" + Banco::Motori[k].file)))
      return 1;
    const Motore mot = CostruisciMotore(1);
    const auto& D = mot.DiametriScarico;
    const auto& L = mot.LunghezzeScarico;
    auto cono = [&](int i, float d1, float d2) {
      const float lung = L[static_cast<size_t>(i)];
      const bool nuovo = std::none_of(coni.begin(), coni.end(), [&](const Cono& c) {
        return c.L == lung && c.d1 == d1 && c.d2 == d2;
      });
      if (lung > 0.0f && d1 != d2 && nuovo)
        coni.push_back({std::string(Banco::Motori[k].file).substr(0, 6) + " s" + std::to_string(i), lung, d1, d2});
    };
    cono(2, D[1], D[2]);
    cono(3, D[2], D[3]);
    for (int j = 2; j <= 8; ++j)
      if (mot.PartizioniDivergente > j - 1) cono(2 + j, D[2 + j - 1], D[2 + j]);
    cono(11, D[10], D[11]);
    cono(12, D[11], D[12]);
    for (int j = 2; j <= 4; ++j)
      if (mot.PartizioniConvergente > j - 1) cono(11 + j, D[11 + j - 1], D[11 + j]);
  }
  for (float p : plenum) {
    std::printf("plenum %.3f, largest whole cell area ratio |ln| %.3f (split cells: twice it); per cone: L mm, "
                "d1 -> d2 mm, the plenum above which a diffuser chokes (-: none) and \"choked\" when this one "
                "exceeds it, then per cell: cells, "
                "outlet/inlet flux, worst node |ratio - 1|, largest Mach number (\"choked\" from 0.99)\n",
                p, LimiteAreaCella);
    for (const Cono& c : coni) {
      std::printf("%-16s %4.0f %5.1f -> %5.1f", c.nome.c_str(), c.L, c.d1 * 1000, c.d2 * 1000);
      // Driven past its choking plenum a diffuser carries a shock, and whatever finite
      // figures the method gives for it measure nothing, whatever Mach number they show.
      const double strozzamento = Banco::PlenumStrozzamento(std::pow(static_cast<double>(c.d2) / c.d1, 2.0));
      if (std::isfinite(strozzamento))
        std::printf(" | %6.4f%s", strozzamento, p > strozzamento ? " choked" : "       ");
      else
        std::printf(" |      -       ");
      for (float cella : {30.0f, 15.0f, 7.5f, 3.75f}) {
        try {
          const float tubo = c.tubi ? 90.0f : 0.0f;
          const Banco::EsitoCono e = Banco::FlussoCono(c.d1, c.d2, c.L, tubo, tubo, cella, p);
          std::printf(" | %5.2f: %3d %.4f %.3f M%.2f%s", cella, e.celle, e.uscita, e.peggiore, e.mach,
                      e.mach > 0.99 ? " choked" : "");
        } catch (const ErroreSimulazione& e) {
          std::printf(" | %5.2f: %s", cella, e.what());
        }
      }
      std::printf("\n");
    }
  }
  return 0;
}

namespace {

struct Variante {
  const char* nome;
  float cella, margine;
};
constexpr Variante Varianti[] = {
    {"program", 30.0f, 0.9f}, {"cell/2", 15.0f, 0.9f}, {"cell/4", 7.5f, 0.9f}, {"margin/2", 30.0f, 0.45f}};
constexpr int NumeroVarianti = 4;

// One engine's refinement: for each variant against the program's sweep, the peak change
// and the largest change of a point above 20 % of the program's peak.
struct Raffinamento {
  std::array<double, NumeroVarianti> picco{}, punto{};
  std::array<int, NumeroVarianti> dove{};
  std::array<bool, NumeroVarianti> valido{};
  double piccoBase = 0, regimeBase = 0;
  bool Riuscito() const {
    for (int v = 1; v < NumeroVarianti; ++v)
      if (!valido[static_cast<size_t>(v)] || std::fabs(picco[static_cast<size_t>(v)]) > 0.03 ||
          std::fabs(punto[static_cast<size_t>(v)]) > 0.05)
        return false;
    return valido[0];
  }
};

// The variants of test 1 as it stands in `prova` (restored before each sweep).
Raffinamento Raffina(const DatiProva& prova) {
  Raffinamento r;
  std::array<std::vector<float>, NumeroVarianti> punti;
  for (int v = 0; v < NumeroVarianti; ++v) {
    Generale::Prove[1] = prova;
    Generale::ProvaCorrente = 1;
    LUCI::RicaricaProve();
    Prest::CellaImpostata = Varianti[v].cella;
    Prest::MargineStabilita = Varianti[v].margine;
    const EsitoBanco e = SweepBanco(&punti[static_cast<size_t>(v)]);
    Prest::CellaImpostata = 30.0f;
    Prest::MargineStabilita = 0.9f;
    r.valido[static_cast<size_t>(v)] = e.valido;
    if (v == 0) {
      r.piccoBase = e.picco;
      r.regimeBase = e.regimePicco;
      continue;
    }
    r.picco[static_cast<size_t>(v)] = r.piccoBase != 0 ? e.picco / r.piccoBase - 1.0 : 0.0;
    const auto& base = punti[0];
    const auto& var = punti[static_cast<size_t>(v)];
    for (size_t i = 0; i < base.size() && i < var.size(); ++i) {
      if (std::fabs(base[i]) < 0.2 * r.piccoBase) continue; // points far below the peak say little
      const double d = var[i] / base[i] - 1.0;
      if (std::fabs(d) > std::fabs(r.punto[static_cast<size_t>(v)])) {
        r.punto[static_cast<size_t>(v)] = d;
        r.dove[static_cast<size_t>(v)] = static_cast<int>(i) + 1;
      }
    }
  }
  return r;
}

void StampaRaffinamento(const Raffinamento& r) {
  for (int v = 1; v < NumeroVarianti; ++v)
    std::printf("  %s %+5.1f/%+5.1f%%(pt %d)%s", Varianti[v].nome, 100.0 * r.picco[static_cast<size_t>(v)],
                100.0 * r.punto[static_cast<size_t>(v)], r.dove[static_cast<size_t>(v)],
                r.valido[static_cast<size_t>(v)] ? "" : " NOT VALID");
  std::printf("%s\n", r.Riuscito() ? "" : "  <- outside the goal");
}

} // namespace

int BancoConvergenza(int argc, char** argv) {
  const int volte = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 10;
  const int perturbati = argc >= 4 ? std::max(0, std::atoi(argv[3])) : 0;
  const bool robustezza = argc >= 4 && std::strchr(argv[3], 'r') != nullptr;
  if (argc >= 5) Prest::LimiteAreaCella = static_cast<float>(std::atof(argv[4]));
  if (argc >= 6) Prest::CelleMinimeCondotto = std::atoi(argv[5]);
  std::printf("largest cell area ratio |ln| %.3f, fewest duct cells %d; per engine: program peak; per variant: peak "
              "change / worst point above 20 %% of the peak\n",
              Prest::LimiteAreaCella, Prest::CelleMinimeCondotto);
  for (int k = 0; k < 3; ++k) {
    if (!CaricaFile(QString::fromStdString(std::string(ZARVEL_BENCH_ENGINES) + "/" + Banco::Motori[k].file)))
      return 1;
    const DatiProva prova = Generale::Prove[1];
    std::vector<double> tempi;
    const double rapporto = RapportoNucleo(volte, tempi);
    std::sort(tempi.begin(), tempi.end());
    // The same sweep with no cell split (neither a strong cone's nor a short duct's), timed
    // alternately with the program's.
    std::vector<double> senza, con;
    const float limite = Prest::LimiteAreaCella;
    const int celleMinime = Prest::CelleMinimeCondotto;
    double piccoSenza = 0;
    for (int r = 0; r < volte; ++r) {
      Prest::LimiteAreaCella = 0.0f;
      Prest::CelleMinimeCondotto = 0;
      const EsitoBanco e = SweepBanco();
      senza.push_back(e.secondi);
      piccoSenza = e.picco;
      Prest::LimiteAreaCella = limite;
      Prest::CelleMinimeCondotto = celleMinime;
      con.push_back(SweepBanco().secondi);
    }
    std::sort(senza.begin(), senza.end());
    std::sort(con.begin(), con.end());
    const Raffinamento r = Raffina(prova);
    std::printf("%s: peak %.2f kW @ %.0f, sweep %.4f/%.4f/%.4f s (min/median/max of %d), kernel ratio %.2f; "
                "alternately, no cell split %.4f/%.4f/%.4f s (peak %.2f kW), split %.4f/%.4f/%.4f s\n",
                Banco::Motori[k].file, r.piccoBase, r.regimeBase, tempi.front(), tempi[tempi.size() / 2], tempi.back(),
                volte, rapporto, senza.front(), senza[senza.size() / 2], senza.back(), piccoSenza, con.front(),
                con[con.size() / 2], con.back());
    StampaRaffinamento(r);
  }
  if (perturbati == 0) return 0;
  // The convergence set: engines within +-15 % of the reference engines, at their speed
  // ranges; or the robustness set.
  int riusciti = 0, validi = 0;
  std::array<double, NumeroVarianti> piccoPeggiore{}, puntoPeggiore{};
  std::array<int, NumeroVarianti> piccoFuori{}, puntoFuori{};
  for (int k = 0; k < perturbati; ++k) {
    DatiProva& p = Generale::Prove[1];
    Generale::ProvaCorrente = 1;
    if (robustezza) Banco::MotoreRegressione(3 + k, p);
    else Banco::MotoreConvergenza(k, p);
    const DatiProva prova = p;
    const Raffinamento r = Raffina(prova);
    std::printf("engine %3d (from %s, %.0f-%.0f rpm): peak %.2f kW @ %.0f", k, Banco::Motori[k % 3].file,
                prova.Simulazione.RegimeIniziale, prova.Simulazione.RegimeFinale, r.piccoBase, r.regimeBase);
    StampaRaffinamento(r);
    if (r.valido[0]) ++validi;
    if (r.Riuscito()) ++riusciti;
    for (size_t v = 1; v < NumeroVarianti; ++v) {
      if (std::fabs(r.picco[v]) > std::fabs(piccoPeggiore[v])) piccoPeggiore[v] = r.picco[v];
      if (std::fabs(r.punto[v]) > std::fabs(puntoPeggiore[v])) puntoPeggiore[v] = r.punto[v];
      if (std::fabs(r.picco[v]) > 0.03) ++piccoFuori[v];
      if (std::fabs(r.punto[v]) > 0.05) ++puntoFuori[v];
    }
  }
  std::printf("%s set: %d engines, %d valid, %d within the goal\n", robustezza ? "robustness" : "convergence",
              perturbati, validi, riusciti);
  for (size_t v = 1; v < NumeroVarianti; ++v)
    std::printf("  %-9s worst peak %+5.1f %% (%d engines over 3 %%), worst point %+5.1f %% (%d engines over 5 %%)\n",
                Varianti[v].nome, 100.0 * piccoPeggiore[v], piccoFuori[v], 100.0 * puntoPeggiore[v], puntoFuori[v]);
  return 0;
}

// ---- Wave timing through the tail cone ----------------------------------------------------
//
//   zarvel_bench --onda [amplitude] [bound]
//     a right-running pulse in a 1.2 m pipe of 110 mm closed at the port end, whose last
//     240 mm are the reference tail cone (110 -> 22 mm) open to the air, meshed and stepped as
//     the program's exhaust: the time at which the cone's reflected compression peaks at the
//     closed end, over the straight pipe's round trip, at 30 / 15 / 7.5 / 3.75 mm cells and
//     margins 0.9 / 0.45.
int BancoOnda(int argc, char** argv) {
  using namespace Prest;
  const float ampiezza = argc >= 3 ? static_cast<float>(std::atof(argv[2])) : 0.002f;
  if (argc >= 4) LimiteAreaCella = static_cast<float>(std::atof(argv[3]));
  LeggiTabellaEstremi();
  const float aRef = 500.0f, lunghezza = 1.2f;
  const double ideale = (2.0 * lunghezza - 0.25) / aRef;
  std::printf("largest cell area ratio |ln| %.3f, pulse %.3f: peak time of the reflection at the closed end / ideal round trip (%.4f ms), and its "
              "size, per cell 30 / 15 / 7.5 / 3.75 mm\n",
              LimiteAreaCella, ampiezza, ideale * 1000.0);
  for (float margine : {0.9f, 0.45f}) {
    std::printf("margin %.2f:", margine);
    MargineStabilita = margine;
    for (float cella : {30.0f, 15.0f, 7.5f, 3.75f}) {
      // The reference tail cone 110 -> 22 mm over the last 240 mm.
      const Motore mot = Banco::ScaricoSolo(0.11f, 0.022f, 240.0f, 960.0f, 0.0f, cella);
      const auto stato = std::make_unique<Stato>();
      Stato& st = *stato;
      Banco::PreparaScaricoSolo(mot, st);
      const int n = st.NodiScarico;
      int celleCorpo = 0;
      CalcolaNumeroCelle(mot, celleCorpo, 960.0f, 1.0f, 1.0f);
      const float dx = 0.96f / static_cast<float>(celleCorpo - 1);
      for (int i = 1; i < celleCorpo; ++i) {
        const float x = static_cast<float>(i - 1) * dx;
        if (x > 0.2f && x < 0.3f) st.LambdaScarico[static_cast<size_t>(i)] += ampiezza * std::sin(3.14159f * (x - 0.2f) / 0.1f);
      }
      for (int i = 1; i < st.NodiScarico; ++i) st.AttritoScarico[static_cast<size_t>(i)] = 0.0f;
      double t = 0, picco = 0, tPicco = 0;
      while (t < (2.0 * lunghezza + 0.3) / aRef) {
        Banco::PassoScaricoSolo(st);
        st.LambdaScarico[1] = st.BetaScarico[1]; // closed at the port end
        float p = mot.PressioneRiferimento, phi = 1.0f;
        CalcolaEstremoCondotto(mot, st.BetaScarico[static_cast<size_t>(n)], st.LambdaScarico[static_cast<size_t>(n)], p,
                               phi);
        t += st.PassoTempo;
        const double e = st.BetaScarico[1] - 1.0; // the returning wave at the closed end
        if (e > picco) {
          picco = e;
          tPicco = t;
        }
      }
      std::printf("  %.4f %.4f", tPicco / ideale, picco);
    }
    std::printf("\n");
  }
  MargineStabilita = 0.9f;
  return 0;
}

// ---- Pipe ends near equal pressures ------------------------------------------------------
//
//   zarvel_bench --estremi
//     the pipe end's flow, A^5 U with U = 5 (R - A), as the boundary lookup gives it against
//     the exact solution of the same equations (the volume at the reference pressure, so the
//     incident ratio R is the incident value), per cent, for area ratios 0.1 to 1 (above 0.95
//     the lookup's cap, against which the exact solution is taken too) and incident ratios
//     0.95 to 1.05; the last column is the worst over R within 0.0005 .. 0.05 of 1, and where.
int BancoEstremi() {
  using namespace Prest;
  LeggiTabellaEstremi();
  Motore mot;
  mot.PressioneRiferimento = 100000.0f;
  auto flusso = [](double R, double A) { return std::pow(A, 5) * 5.0 * (R - A); };
  // Per cent off the exact flow at incident ratio R through ratio phi.
  auto errore = [&](float R, float phi) {
    float out = 0, inc = R, p = mot.PressioneRiferimento, ph = phi;
    CalcolaEstremoCondotto(mot, out, inc, p, ph);
    const double V = 0.5 * (static_cast<double>(out) + inc);
    return 100.0 * (flusso(inc, V) / flusso(inc, EstremoEsatto::Valore(inc, ph)) - 1.0);
  };
  const float rapporti[] = {0.95f, 0.97f, 0.99f, 0.995f, 0.999f, 1.001f, 1.005f, 1.01f, 1.03f, 1.05f};
  std::printf("flow through a pipe end, lookup against the exact solution, %%; rows: area ratio, columns: incident "
              "ratio\n  phi ");
  for (float R : rapporti) std::printf(" %7.3f", R);
  std::printf("   worst\n");
  for (float phi : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f}) {
    std::printf("%5.2f ", phi);
    for (float R : rapporti) std::printf(" %+7.2f", errore(R, phi));
    double peggiore = 0;
    float dove = 1.0f;
    for (int i = 1; i <= 100; ++i)
      for (int segno : {-1, 1}) {
        const float R = 1.0f + static_cast<float>(segno * i) * 0.0005f;
        const double e = errore(R, phi);
        if (std::fabs(e) > std::fabs(peggiore)) {
          peggiore = e;
          dove = R;
        }
      }
    std::printf("  %+7.2f (R %.4f)\n", peggiore, dove);
  }
  return 0;
}
