// How far a stored speed point depends on things that should not move it:
//
//   zarvel_bench --ppm [file ...]
//     each reference engine (and each file given) swept as it stands and with one input at a
//     time changed by 10 ppm (ambient pressure, ambient and calibration temperatures in
//     kelvin, bore, compression ratio, ignition advance, tail-pipe length); with a file, its
//     calibration speed too, as a point of its own. Per input: the largest change of a point
//     settled in both sweeps, and how many points changed their settling; over all inputs,
//     how many points changed by more than 0.3, 1 and 3 %.
//   zarvel_bench --serie k rpm [file]
//     engine k of the convergence set (or the file's test) at one speed for the whole cycle
//     limit: the power of each cycle.
//   zarvel_bench --partenze N [first] [r]
//     engines first .. first + N - 1 of the convergence set (r: of the robustness set) swept
//     over their ranges, then every speed point run again as a sweep of its own (a sweep that
//     starts there), and alone for the whole cycle limit: per settling of the swept point, the
//     stored values of the two starts, and the stored value against the mean of the last 24
//     cycles of the long run; for the points unsettled in the sweep, the mean of their last 4
//     to 24 cycles of the long run with the ambient pressure changed by 10 ppm. Points more
//     than 3 % off are listed.
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BancoVerifica.h"
#include "CurveRiferimento.h"
#include "MotoriRiferimento.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

namespace {

using namespace Prest;

struct Punto {
  float regime = 0, potenza = 0;
  float correzione = 0; // the calibration's power offset, in `potenza` and not in the cycles
  int cicli = 0;
  bool assestato = false, periodico = false;
  std::array<float, LimiteCicli + 2> potenze{}; // each cycle's power, 2..cicli
  // The mean of the last n cycles (all of them when fewer ran).
  double Media(int n) const {
    const int primo = std::max(2, cicli - n + 1);
    double s = 0;
    for (int c = primo; c <= cicli; ++c) s += potenze[static_cast<size_t>(c)];
    return s / (cicli - primo + 1);
  }
};

struct Sweep {
  bool valido = false;
  std::vector<Punto> punti;
};

// Test slot 1 set to `prova` swept headless as the program sweeps it, from `primo` to
// `ultimo` rpm (0: the record's range), each point's cycles kept.
Sweep SweepPunti(const DatiProva& prova, float primo = 0, float ultimo = 0) {
  Sweep s;
  Generale::Prove[1] = prova;
  if (primo > 0) Generale::Prove[1].Simulazione.RegimeIniziale = primo;
  if (ultimo > 0) Generale::Prove[1].Simulazione.RegimeFinale = ultimo;
  Generale::ProvaCorrente = 1;
  LUCI::RicaricaProve();
  StatoSimulazione = 2;
  Interrompi = 0;
  try {
    LeggiTabellaEstremi();
    const Motore mot = CostruisciMotore(1);
    const auto stato = std::make_unique<Stato>();
    Stato& st = *stato;
    IniziaStato(mot, st);
    st.IndiceRegime = 1;
    for (;;) {
      ImpostaRegime(mot, st);
      while (!AvanzaPasso(mot, st, nullptr)) {
      }
      Punto p;
      p.regime = st.RegimeCorrente;
      p.cicli = st.ContatoreCicli;
      p.potenze = st.PotenzaCiclo;
      MediaUltimiCicli(mot, st, nullptr);
      p.potenza = st.PotenzaRegime[static_cast<size_t>(st.IndiceRegime)];
      p.correzione = mot.CorrezionePotenza;
      p.assestato = st.PuntoAssestato;
      p.periodico = st.PuntoPeriodico;
      s.punti.push_back(p);
      // The next speed as the driver takes it: a whole step on, the last exactly at the end.
      st.RegimeCorrente += mot.PassoRegime;
      if (st.RegimeCorrente > mot.RegimeFinale) {
        if (st.RegimeCorrente >= mot.RegimeFinale + mot.PassoRegime || mot.PassoRegime <= 0) break;
        st.RegimeCorrente = mot.RegimeFinale;
      }
      st.IndiceRegime += 1;
      CalcolaTemperature(mot, st);
    }
    s.valido = true;
  } catch (const std::exception& e) {
    std::printf("  (error path: %s)\n", e.what());
  }
  return s;
}

const char* Stato3(const Punto& p) { return p.assestato ? "settled" : p.periodico ? "periodic" : "unsettled"; }

struct Ingresso {
  const char* nome;
  void (*cambia)(DatiProva&);
};
constexpr double Ppm = 1e-5;
const Ingresso Ingressi[] = {
    {"ambient pressure", [](DatiProva& p) { p.Simulazione.PressioneAmbiente *= static_cast<float>(1 + Ppm); }},
    {"ambient pressure -", [](DatiProva& p) { p.Simulazione.PressioneAmbiente *= static_cast<float>(1 - Ppm); }},
    {"ambient temperature",
     [](DatiProva& p) { p.Simulazione.TemperaturaAmbiente += static_cast<float>(Ppm * (p.Simulazione.TemperaturaAmbiente + 273.15)); }},
    {"calibration exhaust temperature",
     [](DatiProva& p) {
       p.Simulazione.TemperaturaScaricoTaratura +=
           static_cast<float>(Ppm * (p.Simulazione.TemperaturaScaricoTaratura + 273.15));
     }},
    {"bore", [](DatiProva& p) { p.Manovellismo.Alesaggio *= static_cast<float>(1 + Ppm); }},
    {"compression ratio", [](DatiProva& p) { p.Combustione.RapportoCompressione *= static_cast<float>(1 + Ppm); }},
    {"ignition advance", [](DatiProva& p) { p.Combustione.AnticipoAccensione *= static_cast<float>(1 + Ppm); }},
    {"tail-pipe length", [](DatiProva& p) { p.Scarico.LunghezzaFinale *= static_cast<float>(1 + Ppm); }},
};

struct Confronto {
  double peggiore = 0; // largest relative change of a point settled in both
  float dove = 0;
  int cambiati = 0;   // points whose settling changed
  double tutti = 0;   // largest relative change of any point
  // Points settled in both, and of them those changed by more than 0.3, 1 and 3 %; the
  // same of all points.
  int assestati = 0, punti = 0;
  std::array<int, 3> oltreAssestati{}, oltreTutti{};
  Confronto& operator+=(const Confronto& c) {
    assestati += c.assestati;
    punti += c.punti;
    for (size_t i = 0; i < 3; ++i) {
      oltreAssestati[i] += c.oltreAssestati[i];
      oltreTutti[i] += c.oltreTutti[i];
    }
    return *this;
  }
};
constexpr std::array<double, 3> SoglieCambio = {0.003, 0.01, 0.03};

Confronto Confronta(const Sweep& a, const Sweep& b) {
  Confronto c;
  for (size_t i = 0; i < a.punti.size() && i < b.punti.size(); ++i) {
    const Punto &p = a.punti[i], &q = b.punti[i];
    if (p.potenza == 0) continue;
    const double d = q.potenza / p.potenza - 1.0;
    if (std::fabs(d) > std::fabs(c.tutti)) c.tutti = d;
    if (p.assestato != q.assestato || p.periodico != q.periodico) ++c.cambiati;
    const bool assestati = p.assestato && q.assestato;
    ++c.punti;
    c.assestati += assestati;
    for (size_t j = 0; j < SoglieCambio.size(); ++j) {
      c.oltreTutti[j] += std::fabs(d) > SoglieCambio[j];
      c.oltreAssestati[j] += assestati && std::fabs(d) > SoglieCambio[j];
    }
    if (assestati && std::fabs(d) > std::fabs(c.peggiore)) {
      c.peggiore = d;
      c.dove = p.regime;
    }
  }
  return c;
}

// One test's sensitivity to each input, over its sweep (from..to rpm; 0: its range). `prova`
// must not be the slot the sweeps load.
void SensibilitaIngressi(const char* nome, const DatiProva& prova, float da, float a, double& peggiore,
                         Confronto& somma) {
  const Sweep base = SweepPunti(prova, da, a);
  int assestati = 0, periodici = 0, cicli = 0;
  for (const Punto& p : base.punti) {
    assestati += p.assestato;
    periodici += p.periodico;
    cicli += p.cicli;
  }
  const int n = static_cast<int>(base.punti.size());
  std::printf("%s, %.0f-%.0f rpm: %d points (%d settled, %d periodic, %d unsettled), %.1f cycles per point%s\n", nome,
              da > 0 ? da : prova.Simulazione.RegimeIniziale, a > 0 ? a : prova.Simulazione.RegimeFinale, n, assestati,
              periodici, n - assestati - periodici, n ? static_cast<double>(cicli) / n : 0.0,
              base.valido ? "" : ", NOT VALID");
  if (n == 1)
    std::printf("  the point: %.3f kW (%.2f CV) after %d cycles, %s\n", base.punti[0].potenza,
                base.punti[0].potenza / 0.735499, base.punti[0].cicli, Stato3(base.punti[0]));
  for (const Ingresso& ingresso : Ingressi) {
    DatiProva cambiata = prova;
    ingresso.cambia(cambiata);
    const Sweep s = SweepPunti(cambiata, da, a);
    const Confronto c = Confronta(base, s);
    somma += c;
    peggiore = std::max(peggiore, std::fabs(c.peggiore));
    std::printf("  %-32s settled in both: worst %+7.3f %% (%5.0f rpm); any point %+7.3f %%; %d changed their settling",
                ingresso.nome, 100.0 * c.peggiore, c.dove, 100.0 * c.tutti, c.cambiati);
    if (n == 1)
      std::printf("; %.3f kW after %d cycles, %s", s.punti.empty() ? 0.0f : s.punti[0].potenza,
                  s.punti.empty() ? 0 : s.punti[0].cicli, s.punti.empty() ? "-" : Stato3(s.punti[0]));
    std::printf("\n");
  }
}

} // namespace

int BancoPpm(int argc, char** argv) {
  double peggiore = 0;
  Confronto somma;
  for (int k = 0; k < 3; ++k) {
    if (!CaricaFile(QString::fromStdString(std::string(ZARVEL_BENCH_ENGINES) + "/" + Banco::Motori[k].file))) return 1;
    const DatiProva prova = Generale::Prove[1];
    SensibilitaIngressi(Banco::Motori[k].file, prova, 0, 0, peggiore, somma);
  }
  for (int i = 2; i < argc; ++i) {
    if (!CaricaFile(QString::fromLocal8Bit(argv[i]))) return 1;
    const DatiProva prova = Generale::Prove[1];
    SensibilitaIngressi(argv[i], prova, 0, 0, peggiore, somma);
    const float taratura = prova.Simulazione.RegimeTaratura;
    if (taratura > 0) SensibilitaIngressi(argv[i], prova, taratura, taratura, peggiore, somma);
  }
  std::printf("worst change of a point settled in both sweeps: %.3f %%\n", 100.0 * peggiore);
  std::printf("points changed by more than 0.3 / 1 / 3 %%: of %d settled in both sweeps %d / %d / %d; of all %d "
              "%d / %d / %d\n",
              somma.assestati, somma.oltreAssestati[0], somma.oltreAssestati[1], somma.oltreAssestati[2], somma.punti,
              somma.oltreTutti[0], somma.oltreTutti[1], somma.oltreTutti[2]);
  return 0;
}

int BancoPartenze(int argc, char** argv) {
  const int n = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 10;
  const int primo = argc >= 4 ? std::max(0, std::atoi(argv[3])) : 0;
  const bool robustezza = argc >= 5 && argv[4][0] == 'r';
  constexpr std::array<int, 6> Ultimi = {4, 8, 12, 16, 20, 24};
  enum { Assestati, Periodici, Instabili, Classi };
  const char* nomi[Classi] = {"settled", "periodic", "unsettled"};
  // Per class of the swept point: started there against swept; stored against the mean of
  // the last 24 of 40 cycles of the point run alone (what it settles to in the long run).
  std::array<std::vector<double>, Classi> partenze, lunghe;
  // Points unsettled in the sweep: the mean of their last n cycles of 40, ambient pressure
  // changed by 10 ppm against as it stands.
  std::array<std::vector<double>, Ultimi.size()> medie;
  int punti = 0, cicli = 0, cicliSingoli = 0, puntiSingoli = 0;
  for (int k = primo; k < primo + n; ++k) {
    DatiProva prova;
    if (robustezza) Banco::MotoreRegressione(3 + k, prova);
    else Banco::MotoreConvergenza(k, prova);
    const Sweep sweep = SweepPunti(prova);
    if (!sweep.valido) continue;
    float picco = 0;
    for (const Punto& p : sweep.punti) picco = std::max(picco, p.potenza);
    for (const Punto& p : sweep.punti) {
      ++punti;
      cicli += p.cicli;
      const Sweep solo = SweepPunti(prova, p.regime, p.regime);
      CicliFissi = LimiteCicli;
      const Sweep lungo = SweepPunti(prova, p.regime, p.regime);
      DatiProva cambiata = prova;
      Ingressi[0].cambia(cambiata);
      const Sweep lungoCambiato = p.assestato || p.periodico ? Sweep{} : SweepPunti(cambiata, p.regime, p.regime);
      CicliFissi = 0;
      if (!solo.valido || solo.punti.empty() || !lungo.valido || lungo.punti.empty()) continue;
      const Punto& q = solo.punti[0];
      ++puntiSingoli;
      cicliSingoli += q.cicli;
      // Points far below the engine's peak say little in per cent.
      if (!(p.potenza > 0.2f * picco)) continue;
      const int classe = p.assestato ? Assestati : p.periodico ? Periodici : Instabili;
      const double d = q.potenza / p.potenza - 1.0, l = p.potenza / lungo.punti[0].Media(24) - 1.0;
      partenze[static_cast<size_t>(classe)].push_back(d);
      lunghe[static_cast<size_t>(classe)].push_back(l);
      if (std::fabs(d) > 0.03 || std::fabs(l) > 0.03)
        std::printf("engine %3d %6.0f rpm %s after %d cycles: %.3f kW; started there %.3f kW (%s, %d cycles), %+.2f "
                    "%%; the long run's mean %+.2f %% off\n",
                    k, p.regime, nomi[classe], p.cicli, p.potenza, q.potenza, Stato3(q), q.cicli, 100.0 * d,
                    100.0 * l);
      if (classe == Instabili && lungoCambiato.valido && !lungoCambiato.punti.empty())
        for (size_t j = 0; j < Ultimi.size(); ++j)
          medie[j].push_back(lungoCambiato.punti[0].Media(Ultimi[j]) / lungo.punti[0].Media(Ultimi[j]) - 1.0);
    }
  }
  auto sommario = [](const std::string& nome, std::vector<double> v) {
    if (v.empty()) {
      std::printf("  %-26s none\n", nome.c_str());
      return;
    }
    for (double& x : v) x = std::fabs(x);
    std::sort(v.begin(), v.end());
    const auto entro = [&](double s) { return std::count_if(v.begin(), v.end(), [s](double x) { return x <= s; }); };
    std::printf("  %-26s %4zu points: median %.2f %%, 90th %.2f %%, max %.2f %%; within 0.3 %% %ld, 1 %% %ld, 3 %% "
                "%ld\n",
                nome.c_str(), v.size(), 100.0 * v[v.size() / 2], 100.0 * v[v.size() * 9 / 10], 100.0 * v.back(),
                entro(0.003), entro(0.01), entro(0.03));
  };
  std::printf("%s set engines %d..%d: %d points, %.1f cycles per point swept, %.1f started alone; points above 20 %% "
              "of the engine's peak:\n",
              robustezza ? "robustness" : "convergence", primo, primo + n - 1, punti,
              punti ? static_cast<double>(cicli) / punti : 0.0,
              puntiSingoli ? static_cast<double>(cicliSingoli) / puntiSingoli : 0.0);
  std::printf(" |stored started there / stored swept - 1|:\n");
  for (int c = 0; c < Classi; ++c) sommario(nomi[c], partenze[static_cast<size_t>(c)]);
  std::printf(" |stored / mean of the last 24 of 40 cycles run alone - 1|:\n");
  for (int c = 0; c < Classi; ++c) sommario(nomi[c], lunghe[static_cast<size_t>(c)]);
  std::printf(" unsettled points run alone for 40 cycles, the mean of their last n, ambient pressure changed by 10 ppm:\n");
  for (size_t j = 0; j < Ultimi.size(); ++j) sommario("last " + std::to_string(Ultimi[j]), medie[j]);
  return 0;
}

int BancoSerie(int argc, char** argv) {
  DatiProva prova;
  if (argc >= 5) {
    if (!CaricaFile(QString::fromLocal8Bit(argv[4]))) return 1;
    prova = Generale::Prove[1];
  } else {
    Banco::MotoreConvergenza(std::atoi(argv[2]), prova);
  }
  const float regime = static_cast<float>(std::atof(argv[3]));
  CicliFissi = LimiteCicli;
  const Sweep s = SweepPunti(prova, regime, regime);
  CicliFissi = 0;
  for (const Punto& p : s.punti) {
    std::printf("%.0f rpm, the power of each cycle, kW:", p.regime);
    for (int c = 2; c <= p.cicli; ++c) std::printf(" %.3f", p.potenze[static_cast<size_t>(c)]);
    std::printf("\n");
  }
  return s.valido ? 0 : 1;
}

// Where each stored point lies against where its own cycles go.
//
//   zarvel_bench --tardi [N [first] [r]] [file ...] [--csv path]
//     the reference engines and the files given, or (N) engines first .. first + N - 1 of the
//     convergence set (r: of the robustness set), swept as the program sweeps them; every point then run alone for the
//     whole cycle limit. Per engine and over all of them, for the points above a fifth of the
//     engine's peak: the stored power against the mean of that run's cycles 21-40 (worst,
//     90th percentile, counts beyond 0.5 and 2 %), the cycles per point and the points'
//     settling. With --csv, each point's cycles (as swept, and alone) go to that file.
namespace {

struct Scarto {
  std::string motore;
  float regime = 0;
  double scarto = 0; // stored / late mean - 1
  const char* stato = "";
  int cicli = 0;
};

void SommarioScarti(const char* titolo, std::vector<Scarto> v, int punti, int cicli) {
  std::printf("%s: %d points swept, %.2f cycles per point", titolo, punti, punti ? double(cicli) / punti : 0.0);
  if (v.empty()) {
    std::printf("; no point above a fifth of the peak\n");
    return;
  }
  std::sort(v.begin(), v.end(), [](const Scarto& a, const Scarto& b) { return std::fabs(a.scarto) < std::fabs(b.scarto); });
  const auto oltre = [&](double s) { return std::count_if(v.begin(), v.end(), [s](const Scarto& x) { return std::fabs(x.scarto) > s; }); };
  const Scarto& w = v.back();
  std::printf("; %zu points above a fifth of the peak: stored against the mean of cycles 21-40 run alone: median %.2f %%, "
              "90th percentile %.2f %%, worst %+.2f %% (%s %.0f rpm, %s), beyond 0.5 %% %ld, beyond 2 %% %ld\n",
              v.size(), 100.0 * std::fabs(v[v.size() / 2].scarto), 100.0 * std::fabs(v[(v.size() * 9 + 9) / 10 - 1].scarto),
              100.0 * w.scarto, w.motore.c_str(), w.regime, w.stato, oltre(0.005), oltre(0.02));
}

} // namespace

int BancoTardi(int argc, char** argv) {
  std::vector<std::pair<std::string, DatiProva>> motori;
  std::FILE* csv = nullptr;
  int n = 0, primo = 0, i = 2;
  bool robustezza = false;
  if (i < argc && std::isdigit(static_cast<unsigned char>(argv[i][0]))) {
    n = std::atoi(argv[i++]);
    if (i < argc && std::isdigit(static_cast<unsigned char>(argv[i][0]))) primo = std::atoi(argv[i++]);
  }
  std::vector<std::string> files;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "r") == 0) {
      robustezza = true;
    } else if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
      csv = std::fopen(argv[++i], "w");
      if (!csv) {
        std::fprintf(stderr, "cannot write %s\n", argv[i]);
        return 1;
      }
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (n > 0) {
    for (int k = primo; k < primo + n; ++k) {
      DatiProva prova;
      if (robustezza) Banco::MotoreRegressione(3 + k, prova);
      else Banco::MotoreConvergenza(k, prova);
      motori.emplace_back((robustezza ? "wide " : "near ") + std::to_string(k), prova);
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      if (!CaricaFile(QString::fromStdString(std::string(ZARVEL_BENCH_ENGINES) + "/" + Banco::Motori[k].file))) return 1;
      motori.emplace_back(Banco::Motori[k].file, Generale::Prove[1]);
    }
  }
  for (const std::string& f : files) {
    if (!CaricaFile(QString::fromLocal8Bit(f.c_str()))) return 1;
    motori.emplace_back(f, Generale::Prove[1]);
  }
  std::vector<Scarto> tutti;
  int puntiTutti = 0, cicliTutti = 0;
  const auto serie = [&](const char* tipo, const std::string& nome, const Punto& p) {
    if (!csv) return;
    std::fprintf(csv, "%s,%s,%.0f,%.6g,%d,%s", tipo, nome.c_str(), p.regime, p.potenza - p.correzione, p.cicli,
                 Stato3(p));
    for (int c = 2; c <= p.cicli; ++c) std::fprintf(csv, ",%.6g", p.potenze[static_cast<size_t>(c)]);
    std::fprintf(csv, "\n");
  };
  for (const auto& [nome, prova] : motori) {
    const Sweep sweep = SweepPunti(prova);
    if (!sweep.valido) {
      std::printf("%s: the sweep failed\n", nome.c_str());
      continue;
    }
    if (csv) {
      CicliFissi = LimiteCicli;
      const Sweep lungo = SweepPunti(prova);
      CicliFissi = 0;
      for (const Punto& p : lungo.punti) serie("C", nome, p);
    }
    float picco = 0;
    for (const Punto& p : sweep.punti) picco = std::max(picco, p.potenza);
    std::vector<Scarto> scarti;
    int cicli = 0, assestati = 0, periodici = 0;
    for (const Punto& p : sweep.punti) {
      cicli += p.cicli;
      assestati += p.assestato;
      periodici += p.periodico;
      serie("S", nome, p);
      CicliFissi = LimiteCicli;
      const Sweep solo = SweepPunti(prova, p.regime, p.regime);
      CicliFissi = 0;
      if (!solo.valido || solo.punti.empty()) continue;
      serie("A", nome, solo.punti[0]);
      if (!(p.potenza > 0.2f * picco)) continue;
      const double d = (p.potenza - p.correzione) / solo.punti[0].Media(20) - 1.0;
      scarti.push_back({nome, p.regime, d, Stato3(p), p.cicli});
      if (std::fabs(d) > 0.02)
        std::printf("  %s %.0f rpm, %s after %d cycles: %.3f kW, %+.2f %% off the mean of cycles 21-40 run alone\n",
                    nome.c_str(), p.regime, Stato3(p), p.cicli, p.potenza, 100.0 * d);
    }
    const int np = static_cast<int>(sweep.punti.size());
    std::printf("  (%d settled, %d periodic, %d unsettled)\n", assestati, periodici, np - assestati - periodici);
    SommarioScarti(nome.c_str(), scarti, np, cicli);
    tutti.insert(tutti.end(), scarti.begin(), scarti.end());
    puntiTutti += np;
    cicliTutti += cicli;
    std::fflush(stdout);
  }
  if (motori.size() > 1) SommarioScarti("all", tutti, puntiTutti, cicliTutti);
  if (csv) std::fclose(csv);
  return 0;
}
