#include "VerificaLuci.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "simulation/PrestEstremoEsatto.h"
#include "simulation/PrestFlussi.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestVolumi.h"

namespace Banco {

namespace {

constexpr double Gamma = 1.4;

// Quasi-steady isentropic orifice: mass flow (kg/s) of effective area Aeff from the
// stagnation state (p0, T0) to the downstream pressure p, choked below the critical ratio.
double Orifizio(double Aeff, double p0, double T0, double p, double R) {
  if (!(p0 > p) || Aeff <= 0) return 0.0;
  const double critico = std::pow(2.0 / (Gamma + 1.0), Gamma / (Gamma - 1.0));
  const double pr = std::max(p / p0, critico);
  return Aeff * p0 / std::sqrt(R * T0) *
         std::sqrt(2.0 * Gamma / (Gamma - 1.0) * (std::pow(pr, 2.0 / Gamma) - std::pow(pr, (Gamma + 1.0) / Gamma)));
}

// A pipe's ends: its Riemann variables, areas, reference temperature and sound speed.
struct Tubo {
  const float *lambda, *beta, *aree;
  float T, a;
};

// Mass flow towards node i+1 at a pipe end given its two variables.
double Portata(const Prest::Motore& mot, double l, double b, double area, const Tubo& t) {
  const double A = 0.5 * (l + b);
  return mot.PressioneRiferimento * std::pow(A, 5) / (mot.CostanteGas * t.T) * (l - b) * 2.5 * t.a * area;
}

// The same end solved exactly: its incident variable meets a volume at pressure p through
// the ratio phi. `primo`: the end is node 1 (incident beta), else node n (incident lambda).
double PortataEsatta(const Prest::Motore& mot, double incidente, double p, double phi, double area, const Tubo& t,
                     bool primo) {
  phi = std::min(phi, 0.95);
  const double P = std::pow(p / mot.PressioneRiferimento, 1.0 / 7.0);
  const double riflessa = 2.0 * P * Prest::EstremoEsatto::Valore(std::max(incidente / P, 0.6), phi) - incidente;
  return primo ? Portata(mot, riflessa, incidente, area, t) : Portata(mot, incidente, riflessa, area, t);
}

struct Passo {
  double tubo, esatto; // kg/s, both positive out of the volume
  double orifizio, dt;
};

// One junction's steps of the examined cycle, summed when the cycle is over.
struct Raccolta {
  std::vector<Passo> passi;
  // Adds a step at end node `i` (1 or n) of pipe t; `verso` +1 when the flow towards node
  // i+1 leaves the volume. pV, TV: the volume's state the step started from; Aeff: the
  // effective area of the orifice law.
  void Aggiungi(const Prest::Motore& mot, const Tubo& t, int i, double verso, double pV, double TV, double phi,
                double Aeff, double dt) {
    const double l = t.lambda[i], b = t.beta[i];
    const double tubo = Portata(mot, l, b, t.aree[i], t) * verso;
    const bool primo = verso > 0;
    const double esatto = PortataEsatta(mot, primo ? b : l, pV, phi, t.aree[i], t, primo) * verso;
    const double A = 0.5 * (l + b), pE = mot.PressioneRiferimento * std::pow(A, 7.0), TE = t.T * A * A;
    double orifizio;
    if (tubo >= 0) {
      orifizio = Orifizio(Aeff, pV, TV, pE, mot.CostanteGas);
    } else {
      const double u = (l - b) * 2.5 * t.a, cp = Gamma * mot.CostanteGas / (Gamma - 1.0);
      const double T0 = TE + u * u / (2.0 * cp), p0 = pE * std::pow(T0 / TE, Gamma / (Gamma - 1.0));
      orifizio = -Orifizio(Aeff, p0, T0, pV, mot.CostanteGas);
    }
    passi.push_back({tubo, esatto, orifizio, dt});
  }
  void Somma(VerificaGiunzione& g) const {
    double picco = 0;
    for (const Passo& p : passi) picco = std::max(picco, std::fabs(p.tubo));
    for (const Passo& p : passi) {
      FlussoVerso& v = g.verso[p.tubo >= 0 ? 0 : 1];
      const double m = std::fabs(p.tubo), x = std::fabs(p.esatto);
      v.tubo += m * p.dt;
      v.esatto += x * p.dt;
      v.orifizio += std::fabs(p.orifizio) * p.dt;
      if (std::fabs(m - x) <= 0.02 * x) v.entro2 += m * p.dt;
      if (m > 0.05 * picco && x > 0) {
        const double r = m / x - 1.0;
        if (std::fabs(r) > std::fabs(v.peggiore)) v.peggiore = r;
      }
      ++v.passi;
    }
  }
};

// Energy of a volume's gas with the volumes' own heat capacity.
double Energia(float T, float m) { return static_cast<double>(Prest::CalorSpecificoVolume(T)) * T * m; }

} // namespace

EsitoVerifica VerificaPunto(const Prest::Motore& mot, Prest::Stato& st, int cicli) {
  EsitoVerifica e;
  e.giunzioni[0].nome = "exhaust port";
  e.giunzioni[1].nome = "transfer port";
  e.giunzioni[2].nome = "transfer crankcase end";
  e.giunzioni[3].nome = "intake";
  e.massaRiferimento = mot.MassaRiferimento;
  std::array<Raccolta, 4> raccolte;
  const Tubo scarico{st.LambdaScarico.data(), st.BetaScarico.data(), st.AreeScarico.data(), st.TemperaturaScarico,
                     st.VelSuonoScarico};
  const Tubo travaso{st.LambdaTravaso.data(), st.BetaTravaso.data(), st.AreeTravaso.data(), st.TemperaturaTravaso,
                     st.VelSuonoTravaso};
  const Tubo aspirazione{st.LambdaAspirazione.data(), st.BetaAspirazione.data(), st.AreeAspirazione.data(),
                         st.TemperaturaAspirazione, st.VelSuonoAspirazione};
  int fatti = 0;
  bool apertoPrima = true;
  double Ucilindro0 = 0, Ucarter0 = 0;
  for (long passo = 0; passo < 50000000 && fatti < cicli; ++passo) {
    const float pCil = st.PressioneCilindro, TCil = st.TemperaturaCilindro, pCar = st.PressioneCarter,
                TCar = st.TemperaturaCarter, Vcil = st.VolumeCilindro, Vcar = st.VolumeCarter;
    const double Ucil = Energia(st.TemperaturaCilindro, st.MassaCilindroNuova);
    const int16_t ciclo = st.CicloCorrente;
    Prest::AvanzaPasso(mot, st, nullptr);
    if (st.CicloCorrente != ciclo) {
      ++fatti;
      // The examined cycle starts here; the stop rule never sees enough cycles.
      if (fatti == cicli - 1) {
        Ucilindro0 = Energia(st.TemperaturaCilindro, st.MassaCilindroNuova);
        Ucarter0 = Energia(st.TemperaturaCarter, st.MassaCarter);
        for (auto& r : raccolte) r.passi.clear();
        e.carter = {};
        e.cilindroAperto = {};
        e.caloreFaseChiusa = 0;
        e.lavoroIndicato = 0;
        e.erogataLamelleCilindro = 0;
      }
      st.CicloCorrente = 1;
      st.ContatoreCicli = 2;
      if (fatti == cicli) break;
    }
    if (fatti < cicli - 1) continue;
    const double dt = st.PassoTempo;
    e.erogataLamelleCilindro += static_cast<double>(st.PortataLamelleCilindro) * dt;
    e.carter.entrata += static_cast<double>(st.EntalpiaAspirazione) * st.PortataAspirazione * dt;
    e.carter.uscita += static_cast<double>(st.EntalpiaTravasoCarter) * st.PortataTravasoCarter * dt;
    e.carter.lavoro += static_cast<double>(pCar) * (st.VolumeCarter - Vcar);
    const bool aperto = st.CorsaPistone > st.CorsaAperturaScarico;
    if (aperto) {
      e.cilindroAperto.entrata += static_cast<double>(st.EntalpiaTravaso) * st.PortataTravaso * dt;
      e.cilindroAperto.uscita += static_cast<double>(st.EntalpiaScarico) * st.PortataScarico * dt;
      e.cilindroAperto.lavoro += static_cast<double>(pCil) * (st.VolumeCilindro - Vcil);
    } else {
      // The closed cylinder's energy change beyond its work is the heat it took.
      e.caloreFaseChiusa += Energia(st.TemperaturaCilindro, st.MassaCilindroNuova) - Ucil + st.LavoroCilindro;
      e.cilindroAperto.lavoro += st.LavoroCilindro;
    }
    e.lavoroIndicato += st.LavoroCilindro;
    if (apertoPrima && !aperto) {
      e.rendimentoLavaggio = st.RendimentoLavaggio;
      e.rapportoLavaggio = st.RapportoLavaggio;
      e.intrappolata = st.MassaCilindroNuova;
    }
    if (!aperto && st.AngoloCiclo > st.ChiusuraScarico + 5.0f) {
      e.caloreRilasciato = st.CaloreCiclo;
      e.fresca = st.CaricaFresca;
    }
    apertoPrima = aperto;
    // The mass correction rescales the end nodes after the flows: no law to compare with.
    if (st.MassaCorretta) continue;
    if (st.ScaricoApertoPasso)
      raccolte[0].Aggiungi(mot, scarico, 1, +1.0, pCil, TCil, st.RapportoAreaScarico,
                           st.RapportoAreaScarico * st.AreeScarico[1], dt);
    if (st.TravasoApertoPasso)
      raccolte[1].Aggiungi(mot, travaso, 1, +1.0, pCil, TCil, st.RapportoAreaTravaso,
                           st.RapportoAreaTravaso * mot.AreaCondottoTravaso, dt);
    {
      // The duct's crankcase end, with the step's own rule: 0.9 for flow into the
      // crankcase, 0.75 out of it.
      const int n = st.NodiTravaso;
      const float phi = st.LambdaTravaso[n] >= st.BetaTravaso[n] ? 0.9f : 0.75f;
      raccolte[2].Aggiungi(mot, travaso, n, -1.0, pCar, TCar, phi, phi * st.AreeTravaso[n], dt);
    }
    if (st.AspirazioneApertaPasso == 1)
      raccolte[3].Aggiungi(mot, aspirazione, 1, +1.0, pCar, TCar, st.RapportoAreaAspirazione,
                           st.RapportoAreaAspirazione * mot.AreaRiferimentoAspirazione, dt);
  }
  for (size_t g = 0; g < raccolte.size(); ++g) raccolte[g].Somma(e.giunzioni[g]);
  e.carter.variazione = Energia(st.TemperaturaCarter, st.MassaCarter) - Ucarter0;
  // The closed phase's heat is what its energy did beyond its work, so the cylinder's
  // residual over the cycle is its open phase's.
  e.cilindroAperto.variazione = Energia(st.TemperaturaCilindro, st.MassaCilindroNuova) - Ucilindro0;
  e.cilindroAperto.calore = e.caloreFaseChiusa;
  e.erogataAspirazione = st.MasseUltimoCiclo[Prest::Aspirazione];
  e.erogataTravaso = st.MasseUltimoCiclo[Prest::Travaso];
  return e;
}

void StampaVerifica(const EsitoVerifica& e, std::FILE* f) {
  std::fprintf(f, "port flow over the last cycle (steps of the mass correction left out), mg:\n");
  for (const auto& g : e.giunzioni)
    for (int d = 0; d < 2; ++d) {
      const FlussoVerso& v = g.verso[static_cast<size_t>(d)];
      if (v.passi == 0) continue;
      std::fprintf(f,
                   "  %-22s %-4s pipe %8.3f  exact boundary %8.3f (pipe/exact %.3f, %3.0f%% of the mass in steps "
                   "within 2%%, worst step %+5.1f%%)  orifice at the volume's temperature %8.3f (pipe/orifice %.3f)\n",
                   g.nome, d == 0 ? "out" : "in", v.tubo * 1e6, v.esatto * 1e6, v.esatto > 0 ? v.tubo / v.esatto : 0.0,
                   v.tubo > 0 ? 100.0 * v.entro2 / v.tubo : 0.0, 100.0 * v.peggiore, v.orifizio * 1e6,
                   v.orifizio > 0 ? v.tubo / v.orifizio : 0.0);
    }
  const auto bilancio = [&](const char* nome, const BilancioEnergia& b) {
    std::fprintf(f, "  %-18s in %8.3f J, out %8.3f J, work %7.3f J, closed-phase heat %7.3f J, change %7.4f J: "
                    "residual %+.4f J (%+.3f%% of the outflow)\n",
                 nome, b.entrata, b.uscita, b.lavoro, b.calore, b.variazione, b.Residuo(),
                 b.uscita != 0 ? 100.0 * b.Residuo() / b.uscita : 0.0);
  };
  std::fprintf(f, "energy over the last cycle:\n");
  bilancio("crankcase", e.carter);
  bilancio("cylinder", e.cilindroAperto);
  std::fprintf(f, "  fuel heat %.2f J, closed phase's energy change plus work %.2f J, indicated work/heat %.3f\n",
               e.caloreRilasciato, e.caloreFaseChiusa, e.caloreRilasciato > 0 ? e.lavoroIndicato / e.caloreRilasciato
                                                                                : 0.0);
  std::fprintf(f, "delivery ratio %.3f (transfer %.3f, reed into the cylinder %.3f; reference mass %.2f mg), scavenge "
                  "ratio at EC %.3f, efficiency %.3f; trapped %.2f mg, fresh %.2f mg; trapping efficiency %.3f (of "
                  "%.2f mg entering the cylinder), charging efficiency %.3f\n",
               e.RapportoErogazione(), e.erogataTravaso / e.massaRiferimento,
               e.erogataLamelleCilindro / e.massaRiferimento, e.massaRiferimento * 1e6, e.rapportoLavaggio,
               e.rendimentoLavaggio, e.intrappolata * 1e6, e.fresca * 1e6, e.RendimentoIntrappolamento(),
               e.ErogataCilindro() * 1e6, e.RendimentoCarica());
}

} // namespace Banco
