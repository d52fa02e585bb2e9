#pragma once
// What an engine's gas does over each speed point of a run, watched from outside the run
// between its time steps (it is the run's yield handler while it lives): the gas the
// engine holds (the cylinder's and the crankcase's masses, and each pipe's nodes, density
// rho_ref A^5 over the length each node stands for) and the gas in at the intake mouth and
// out of the exhaust outlet (rho u F of their end nodes over each step), per cycle and over
// the point. It is worked out here from the state's volumes and nodes, apart from the run's
// own bookkeeping, so that a test can hold the run to it.
//
// From it, the most power a point's charge can give. A point's power is the mean of its
// last cycles (12 for a settled or periodic point, 20 for one that reached the cycle limit).
// Over those cycles the fuel that can burn is at most the fuel in the gas that entered at the
// mouth (the gas it gives back may be burnt gas: an engine whose mouth breathes in and out
// in alternate cycles burns what came in), and in all the gas that may have been fresh when
// they began, the cylinder's, the crankcase's and its ducts' (a point still settling burns
// gas they held, the crankcase's first filling too, before its mouth has taken in as much):
// its heat Q = eta H_u m / AFR a cycle. The cylinder turns a
// joule of heat released at TDC into at most (gamma - 1) / (n - 1) (1 - r^(1 - n)) joules of
// work: the pressure the heat adds, (gamma - 1) dQ / V_c, follows the expansion's polytropic
// law p V^n (n = 1.35, gamma = 1.4) from the chamber V_c to the exhaust's opening, r V_c (r
// the effective compression ratio); heat released before TDC is compressed first and gives
// less, after TDC it expands less. The cycle's compression and expansion without heat
// (exponents 1.25 and 1.35) make a loop of negative work, the crankcase pumps, friction
// takes its share: a point's brake power is at most that share of Q times the cycles a
// second, n / 60. An engine that makes gas breaks it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/MessageService.h"
#include "project/DatiProva.h"
#include "simulation/PrestStato.h"

namespace OsservatoreGas {

struct Ciclo {
  double aspirato = 0; // gas that entered at the mouth over the cycle, kg
  double netto = 0;    // that less what left by the mouth, kg
  double fresco = 0;   // gas held at its end but the exhaust's, kg
  double bruciato = 0; // the fresh charge the cycle burnt, kg
};

struct Punto {
  int indice = 0;
  float regime = 0, rapportoCompressione = 0;
  double inizio = 0, fine = 0, entrato = 0, uscito = 0, passato = 0; // kg
  double frescoInizio = 0;                                           // gas held but the exhaust's at the start, kg
  std::vector<Ciclo> cicli;
  bool assestato = false, periodico = false;
  // Held at the start + in - held at the end - out, and that over what passed (the mean of
  // the gas that crossed the mouth and the outlet, either way), or over `minimo` where less
  // passed (an engine whose ports never open passes nothing, and its masses still round).
  double Scarto() const { return inizio + entrato - fine - uscito; }
  double Bilancio(double minimo) const { return Scarto() / std::max(passato, minimo); }
  // The cycles the point's power is the mean of.
  int CicliMedia() const { return std::min<int>(static_cast<int>(cicli.size()), assestato || periodico ? 12 : 20); }
  // The most brake power (kW) the charge over those cycles can give (see above), for the
  // combustion of `prova`.
  double PotenzaCarica(const DatiProva& prova) const {
    const int n = CicliMedia(), k = static_cast<int>(cicli.size());
    if (n == 0) return 0.0;
    double carica = k - n == 0 ? frescoInizio : cicli[static_cast<size_t>(k - n - 1)].fresco;
    for (int c = k - n; c < k; ++c) carica += cicli[static_cast<size_t>(c)].aspirato;
    const DatiCombustione& c = prova.Combustione;
    const double calore = double(c.RendimentoCombustione) * c.PotereCalorifico * 1000.0 * std::max(carica, 0.0) / n /
                          c.RapportoAriaBenzina;
    const double quota = 0.4 / 0.35 * (1.0 - std::pow(std::max(1.0f, rapportoCompressione), -0.35));
    return calore * quota * regime / 60.0 / 1000.0;
  }
};

class Osservatore {
public:
  // Watches the runs that step `st` on an engine of reference pressure pRif (Pa) and gas
  // constant R.
  Osservatore(const Prest::Stato& st, double pRif, double R) : st_(st), pRif_(pRif), R_(R) {
    Platform::SetYieldHandler([this] { Osserva(); });
  }
  ~Osservatore() { Platform::SetYieldHandler(nullptr); }
  Osservatore(const Osservatore&) = delete;
  Osservatore& operator=(const Osservatore&) = delete;

  // The points the runs finished (call Fine after a run first).
  const std::vector<Punto>& Punti() const { return punti_; }
  // After a run: its last point.
  void Fine() {
    if (aperto_) Chiudi();
    aperto_ = false;
    indice_ = -1;
  }
  // The gas the engine holds now, kg, and all of it but the exhaust pipe's.
  double Gas() const { return Fresco() + Scarico(); }
  double Fresco() const {
    const Prest::Stato& s = st_;
    return double(s.MassaCilindro) + s.MassaCarter +
           Tubo(s.LambdaTravaso, s.BetaTravaso, s.AreeTravaso, s.NodiTravaso, s.TemperaturaTravaso,
                Uguali{s.NodiTravaso, s.PassoCellaTravaso}) +
           Tubo(s.LambdaAspirazione, s.BetaAspirazione, s.AreeAspirazione, s.NodiAspirazione, s.TemperaturaAspirazione,
                Uguali{s.NodiAspirazione, s.PassoCellaAspirazione});
  }
  double Scarico() const {
    const Prest::Stato& s = st_;
    return Tubo(s.LambdaScarico, s.BetaScarico, s.AreeScarico, s.NodiScarico, s.TemperaturaScarico,
                [&](int i) { return double(s.PesiNodiScarico[size_t(i)]) * s.PassoCellaScarico; });
  }

private:
  // The gas of a pipe's nodes 1..n, each over the length lunghezza(i) it stands for.
  template <class L> double Tubo(const Prest::NodiCondotto& l, const Prest::NodiCondotto& b,
                                 const Prest::NodiCondotto& F, int n, float T, L lunghezza) const {
    double m = 0;
    for (int i = 1; i <= n; ++i) {
      const double A = 0.5 * (double(l[size_t(i)]) + b[size_t(i)]);
      m += std::pow(A, 5) * F[size_t(i)] * lunghezza(i);
    }
    return m * pRif_ / (R_ * T);
  }
  // A duct's cells all alike, its two end nodes half a cell.
  struct Uguali {
    int n;
    float dx;
    double operator()(int i) const { return (i == 1 || i == n ? 0.5 : 1.0) * dx; }
  };
  // The mass flow (kg/s) towards the higher nodes at node i of a pipe.
  double Flusso(const Prest::NodiCondotto& l, const Prest::NodiCondotto& b, const Prest::NodiCondotto& F, int i,
                float T, float velSuono) const {
    const double A = 0.5 * (double(l[size_t(i)]) + b[size_t(i)]);
    const double u = (double(l[size_t(i)]) - b[size_t(i)]) / 0.4 * velSuono;
    return pRif_ / (R_ * T) * std::pow(A, 5) * u * F[size_t(i)];
  }
  void Apri() {
    const Prest::Stato& s = st_;
    corrente_ = Punto{};
    corrente_.indice = s.IndiceRegime;
    corrente_.regime = s.RegimeCorrente;
    corrente_.rapportoCompressione = s.RapportoCompressioneEffettivo;
    ultimoFresco_ = corrente_.frescoInizio = Fresco();
    corrente_.inizio = ultimoGas_ = ultimoFresco_ + Scarico();
    aspirato_ = netto_ = 0;
    ciclo_ = s.CicloCorrente;
    passi_ = s.PassiEseguiti;
    indice_ = s.IndiceRegime;
    aperto_ = true;
  }
  void Chiudi() {
    // The point ended at a cycle's end, in a step that computed nothing more.
    corrente_.cicli.push_back({aspirato_, netto_, ultimoFresco_, st_.CaricaFresca});
    corrente_.fine = ultimoGas_;
    corrente_.assestato = st_.PuntoAssestato;
    corrente_.periodico = st_.PuntoPeriodico;
    punti_.push_back(corrente_);
  }
  void Osserva() {
    const Prest::Stato& s = st_;
    if (!aperto_ || s.IndiceRegime != indice_ || s.PassiEseguiti < passi_) {
      // A new point (the one before it ended), or the same started again at a smaller step.
      if (aperto_ && s.IndiceRegime != indice_) Chiudi();
      Apri();
      return;
    }
    if (s.PassiEseguiti == passi_) return; // the same step, seen at its second yield
    // A step done. A cycle that ended in it ended at its start: its flows are the new cycle's.
    if (s.CicloCorrente != ciclo_) {
      corrente_.cicli.push_back({aspirato_, netto_, ultimoFresco_, s.CaricaFresca});
      aspirato_ = netto_ = 0;
      ciclo_ = s.CicloCorrente;
    }
    const double dt = s.PassoTempo;
    const double dentro = -Flusso(s.LambdaAspirazione, s.BetaAspirazione, s.AreeAspirazione, s.NodiAspirazione,
                                  s.TemperaturaAspirazione, s.VelSuonoAspirazione);
    const double fuori =
        Flusso(s.LambdaScarico, s.BetaScarico, s.AreeScarico, s.NodiScarico, s.TemperaturaScarico, s.VelSuonoScarico);
    corrente_.entrato += dentro * dt;
    corrente_.uscito += fuori * dt;
    corrente_.passato += 0.5 * (std::fabs(dentro) + std::fabs(fuori)) * dt;
    aspirato_ += std::max(dentro, 0.0) * dt;
    netto_ += dentro * dt;
    ultimoFresco_ = Fresco();
    ultimoGas_ = ultimoFresco_ + Scarico();
    passi_ = s.PassiEseguiti;
  }

  const Prest::Stato& st_;
  double pRif_, R_;
  std::vector<Punto> punti_;
  Punto corrente_;
  bool aperto_ = false;
  int indice_ = -1;
  int16_t ciclo_ = 0;
  int64_t passi_ = 0;
  double aspirato_ = 0, netto_ = 0, ultimoGas_ = 0, ultimoFresco_ = 0;
};

} // namespace OsservatoreGas
