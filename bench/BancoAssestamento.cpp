// How far a stored speed point depends on things that should not move it:
//
//   zarvel_bench --ppm [file ...]
//     each reference engine (and each file given) swept as it stands and with one input at a
//     time changed by 10 ppm (ambient pressure, ambient and calibration temperatures in
//     kelvin, bore, compression ratio, ignition advance, tail-pipe length); with a file, its
//     calibration speed too, as a point of its own. Per input: the largest change of a point
//     settled in both sweeps, and how many points changed their settling.
//   zarvel_bench --partenze N [first]
//     engines first .. first + N - 1 of the convergence set swept over their ranges, then
//     every speed point run again as a sweep of its own (a sweep that starts there): the
//     stored values of the two starts compared, for settled and for unsettled points, and for
//     the unsettled ones the mean of their last 4, 8, 12, 16 and 20 cycles from each start.
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BancoVerifica.h"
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
};

Confronto Confronta(const Sweep& a, const Sweep& b) {
  Confronto c;
  for (size_t i = 0; i < a.punti.size() && i < b.punti.size(); ++i) {
    const Punto &p = a.punti[i], &q = b.punti[i];
    if (p.potenza == 0) continue;
    const double d = q.potenza / p.potenza - 1.0;
    if (std::fabs(d) > std::fabs(c.tutti)) c.tutti = d;
    if (p.assestato != q.assestato || p.periodico != q.periodico) ++c.cambiati;
    if (p.assestato && q.assestato && std::fabs(d) > std::fabs(c.peggiore)) {
      c.peggiore = d;
      c.dove = p.regime;
    }
  }
  return c;
}

// One test's sensitivity to each input, over its sweep (from..to rpm; 0: its range).
void SensibilitaIngressi(const char* nome, const DatiProva& prova, float da, float a, double& peggiore) {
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
  for (int k = 0; k < 3; ++k) {
    if (!CaricaFile(QString::fromStdString(std::string(ZARVEL_BENCH_ENGINES) + "/" + Banco::Motori[k].file))) return 1;
    SensibilitaIngressi(Banco::Motori[k].file, Generale::Prove[1], 0, 0, peggiore);
  }
  for (int i = 2; i < argc; ++i) {
    if (!CaricaFile(QString::fromLocal8Bit(argv[i]))) return 1;
    const DatiProva prova = Generale::Prove[1];
    SensibilitaIngressi(argv[i], prova, 0, 0, peggiore);
    const float taratura = prova.Simulazione.RegimeTaratura;
    if (taratura > 0) SensibilitaIngressi(argv[i], prova, taratura, taratura, peggiore);
  }
  std::printf("worst change of a point settled in both sweeps: %.3f %%\n", 100.0 * peggiore);
  return 0;
}

int BancoPartenze(int argc, char** argv) {
  const int n = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 10;
  const int primo = argc >= 4 ? std::max(0, std::atoi(argv[3])) : 0;
  constexpr std::array<int, 5> Ultimi = {4, 8, 12, 16, 20};
  // Relative differences of the two starts: settled points, unsettled points (stored, and the
  // mean of their last cycles for each count), periodic points.
  std::vector<double> assestati, periodici, instabili;
  std::array<std::vector<double>, Ultimi.size()> medie;
  int punti = 0, cicli = 0, cicliSingoli = 0, puntiSingoli = 0;
  for (int k = primo; k < primo + n; ++k) {
    DatiProva prova;
    Banco::MotoreConvergenza(k, prova);
    const Sweep sweep = SweepPunti(prova);
    if (!sweep.valido) continue;
    for (const Punto& p : sweep.punti) {
      ++punti;
      cicli += p.cicli;
      const Sweep solo = SweepPunti(prova, p.regime, p.regime);
      if (!solo.valido || solo.punti.empty()) continue;
      const Punto& q = solo.punti[0];
      ++puntiSingoli;
      cicliSingoli += q.cicli;
      if (p.potenza == 0) continue;
      const double d = q.potenza / p.potenza - 1.0;
      if (p.assestato) assestati.push_back(d);
      else if (p.periodico) periodici.push_back(d);
      else {
        instabili.push_back(d);
        std::printf("engine %3d %6.0f rpm unsettled: swept %.3f kW, started there %.3f kW (%s, %d cycles), %+.2f %%; "
                    "last n cycles",
                    k, p.regime, p.potenza, q.potenza, Stato3(q), q.cicli, 100.0 * d);
        for (size_t j = 0; j < Ultimi.size(); ++j) {
          const double dm = q.Media(Ultimi[j]) / p.Media(Ultimi[j]) - 1.0;
          medie[j].push_back(dm);
          std::printf(" %d: %+.2f", Ultimi[j], 100.0 * dm);
        }
        std::printf("\n");
      }
    }
  }
  auto sommario = [](const char* nome, std::vector<double> v) {
    if (v.empty()) {
      std::printf("  %-22s none\n", nome);
      return;
    }
    for (double& x : v) x = std::fabs(x);
    std::sort(v.begin(), v.end());
    const auto entro = [&](double s) { return std::count_if(v.begin(), v.end(), [s](double x) { return x <= s; }); };
    std::printf("  %-22s %4zu points: |difference| median %.2f %%, 90th %.2f %%, max %.2f %%; within 0.5 %% %ld, 1 %% "
                "%ld, 3 %% %ld\n",
                nome, v.size(), 100.0 * v[v.size() / 2], 100.0 * v[v.size() * 9 / 10], 100.0 * v.back(), entro(0.005),
                entro(0.01), entro(0.03));
  };
  std::printf("convergence set engines %d..%d: %d points, %.1f cycles per point swept, %.1f started alone; stored value "
              "started there against swept:\n",
              primo, primo + n - 1, punti, punti ? static_cast<double>(cicli) / punti : 0.0,
              puntiSingoli ? static_cast<double>(cicliSingoli) / puntiSingoli : 0.0);
  sommario("settled", assestati);
  sommario("periodic", periodici);
  sommario("unsettled, stored", instabili);
  for (size_t j = 0; j < Ultimi.size(); ++j) {
    const std::string nome = "unsettled, last " + std::to_string(Ultimi[j]);
    sommario(nome.c_str(), medie[j]);
  }
  return 0;
}
