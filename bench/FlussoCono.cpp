/*
 * Builds an engine whose only working part is its exhaust, meshes it as a run would, then steps
 * that pipe alone between a fixed plenum at the port end and the outside pressure at the far end,
 * and reads the settled mass flux node by node. PlenumStrozzamento gives, from isentropic
 * relations, the drive above which a diffuser chokes.
 */
#include "FlussoCono.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

#include "simulation/PrestCondotti.h"
#include "simulation/PrestEstremoEsatto.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

namespace Banco {

// Only exhaust segments 1, 2 and 16 get lengths; every diameter but the first is d2, so the pipe
// after the cone keeps the outlet diameter.
Prest::Motore ScaricoSolo(float d1, float d2, float L, float prima, float dopo, float cella) {
  Prest::Motore mot;
  mot.LunghezzaCellaRiferimento = cella;
  mot.PressioneRiferimento = 100000.0f;
  mot.LunghezzeScarico[1] = prima;
  mot.LunghezzeScarico[2] = L;
  mot.LunghezzeScarico[16] = dopo;
  mot.DiametriScarico.fill(d2);
  mot.DiametriScarico[1] = d1;
  return mot;
}

void PreparaScaricoSolo(const Prest::Motore& mot, Prest::Stato& st) {
  using namespace Prest;
  DimensionaCondotti(st, NodiScaricoMesh(mot), 2);
  st.TemperaturaScarico = 600.0f;
  st.RegimeCorrente = 6000;
  ImpostaMeshScarico(mot, st);
  AzzeraCondotto(st.LambdaScarico, st.BetaScarico, st.NodiScarico);
}

void PassoScaricoSolo(Prest::Stato& st) {
  using namespace Prest;
  const float aRef = 500.0f;
  const int n = st.NodiScarico;
  // Starting from 1 s lets LimitaPassoTempo alone pick the step; the margin comes after it, and
  // the Courant ratio is taken from the final step, so these lines keep this order.
  st.PassoTempo = 1.0f;
  LimitaPassoTempo(st, st.LambdaScarico, st.BetaScarico, n, aRef, st.PassoCellaScarico, 1.4f);
  st.PassoTempo *= MargineStabilita;
  st.RapportoCourant = CourantCondotto(st, aRef, st.PassoCellaScarico);
  AvanzaCondotto(st, 1, n, 1.4f, st.LambdaScarico, st.BetaScarico, st.SorgenteScarico, st.AttritoScarico,
                 st.CourantCelleScarico, &st.StoriaScarico,
                 std::span<const RegioneSottopassi>(st.RegioniScarico.data(),
                                                    static_cast<size_t>(st.NumeroRegioniScarico)));
  RisolviGradiniScarico(st);
}

EsitoCono FlussoCono(float d1, float d2, float L, float prima, float dopo, float cella, float plenum) {
  using namespace Prest;
  const Motore mot = ScaricoSolo(d1, d2, L, prima, dopo, cella);
  const auto stato = std::make_unique<Stato>();
  Stato& st = *stato;
  PreparaScaricoSolo(mot, st);
  const int n = st.NodiScarico;
  // The negated test also catches negatives and NaN; d1 = 0.04, d2 = 0.03 converges and gets 1.05.
  if (!(plenum > 0.0f)) plenum = d2 < d1 ? 1.05f : 1.005f;
  // Run time in seconds, at 300 m/s over the whole pipe plus 0.01 s: 50 + 100 + 50 mm gives 120 ×
  // 0.2 / 300 + 0.01 = 0.09 s.
  const double fine = 120.0 * (L + prima + dopo) / 1000.0 / 300.0 + 0.01;
  for (double t = 0; t < fine; t += st.PassoTempo) {
    PassoScaricoSolo(st);
    // (a cone that starts or ends in an area step has it as that end's restriction)
    float p = plenum * mot.PressioneRiferimento, phi = 0.95f * st.RapportoIngressoScarico;
    CalcolaEstremoCondotto(mot, st.LambdaScarico[1], st.BetaScarico[1], p, phi);
    p = mot.PressioneRiferimento;
    phi = st.RapportoUscitaScarico;
    // In both calls the variable arriving from the interior (β at node 1, λ at node n) is the
    // second argument.
    CalcolaEstremoCondotto(mot, st.BetaScarico[static_cast<size_t>(n)], st.LambdaScarico[static_cast<size_t>(n)], p,
                           phi);
  }
  auto flusso = [&](int i) {
    const size_t k = static_cast<size_t>(i);
    // Nondimensional mass flux: with γ = 1.4 the density ratio is A^5 and the speed is (λ −
    // β)/0.4, times the node's area.
    const double a = (st.LambdaScarico[k] + st.BetaScarico[k]) / 2.0;
    return std::pow(a, 5) * (st.LambdaScarico[k] - st.BetaScarico[k]) / 0.4 * st.AreeScarico[k];
  };
  EsitoCono e;
  e.ingresso = flusso(1);
  for (int i = 2; i <= n; ++i) e.peggiore = std::max(e.peggiore, std::fabs(flusso(i) / e.ingresso - 1.0));
  for (int i = 1; i <= n; ++i) {
    const double l = st.LambdaScarico[static_cast<size_t>(i)], b = st.BetaScarico[static_cast<size_t>(i)];
    e.mach = std::max(e.mach, 2.0 * std::fabs(l - b) / (0.4 * (l + b)));
  }
  e.uscita = flusso(n) / e.ingresso;
  e.celle = n - 1;
  e.regioni = st.NumeroRegioniScarico;
  return e;
}

double PlenumStrozzamento(double rapportoAree, double gamma) {
  // The negated test also sends NaN here.
  if (!(rapportoAree > 1.0)) return std::numeric_limits<double>::infinity();
  const double g1 = (gamma - 1.0) / 2.0;
  // A/A* at Mach M falls from infinity to 1 over the subsonic range.
  auto areaSonica = [&](double M) {
    return std::pow((1.0 + g1 * M * M) / (1.0 + g1), (gamma + 1.0) / (2.0 * (gamma - 1.0))) / M;
  };
  // A sonic inlet makes A* the inlet area, so the outlet Mach solves A/A* = rapportoAree on the
  // subsonic branch; a ratio of 2 gives M ≈ 0.306 and a plenum of about 1.067 times the outside.
  const double M =
      Prest::EstremoEsatto::Bisezione([&](double m) { return areaSonica(m) - rapportoAree; }, 0.0, 1.0, true);
  return std::pow(1.0 + g1 * M * M, gamma / (gamma - 1.0));
}

} // namespace Banco
