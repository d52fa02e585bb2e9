/*
 * Shared pieces of the curve store. These cover bounded access to elements, clearing values and
 * statistics, folding a series number onto a Y slot, and naming the Y channels of the current
 * group. ImpostaUnitaCanale copies a quantity's factor, label, format and rounding into a channel,
 * and ImpostaCanali applies it to each channel it names.
 */
#include "graphs/GraficiCurve.h"

#include <algorithm>

#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "project/DatiLuce.h"
#include "project/Prove.h"

namespace Grafici {

namespace {

// Clamping maps a test or curve index outside the range to element 0 or to the last element.
size_t Indice(int v, int massimo) { return static_cast<size_t>(std::clamp(v, 0, massimo)); }

const std::string& Q(int n) { return LOADTXT2::Testo(LOADTXT2::Quantity, n); }
const std::string& Luci(int n) { return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, n); }

// Name of the intake area channel: the rotary valve only while the one loaded test has one.
std::string NomeAspirazione() {
  const auto& aspirazione = Generale::Prove[1].Luci[LuceAspirazione];
  // Uses the rotary-valve name only when the current test is 1 and test 1's intake has
  // ValvolaRotante set to -1.
  if (Generale::ProvaCorrente == 1 && aspirazione.ValvolaRotante == -1) return Q(32) + ": " + Luci(7);
  return Q(32) + ": " + Luci(9) + " " + LOADTXT2::Testo(LOADTXT2::Common, 20);
}

} // namespace

DatiCurva& Elemento(ArchivioDati& a, int t, int c) { return a[Indice(t, 6)][Indice(c, MassimoCurvePerProva)]; }
const DatiCurva& Elemento(const ArchivioDati& a, int t, int c) {
  return a[Indice(t, 6)][Indice(c, MassimoCurvePerProva)];
}

// Clears values, statistics and counts for tests 1..6 and curves 1..MassimoCurvePerProva. Channel
// names, units, limits and colours are left as they are.
void AzzeraCurve() {
  for (int t = 1; t <= 6; ++t)
    for (int c = 1; c <= MassimoCurvePerProva; ++c) {
      DatiCurva& e = Elemento(ArchivioCurve, t, c);
      for (int k = 1; k <= NumeroCanali; ++k) e.Canali[static_cast<size_t>(k)].Valori.fill(0.0f);
      for (size_t s = 1; s <= NumeroSlotY; ++s)
        for (size_t q = 1; q <= NumeroGrandezzeX; ++q) {
          e.Massimi[s][q] = PuntoCurva{};
          e.Minimi[s][q] = PuntoCurva{};
          e.Medie[s][q].Y = 0.0f; // the X of a mean is never used
        }
      e.NumeroCicli = 0;
      e.NumeroPunti = 0;
    }
}

// Folds a series number in blocks of six, so 8, 14 and 20 all give 2. Values up to 6, 0 and
// negatives included, come back unchanged. Values above 24 stay above 6.
int16_t TrovaCanaleY(int16_t v) {
  if (v <= 6) return v;
  if (v <= 12) return static_cast<int16_t>(v - 6);
  if (v <= 18) return static_cast<int16_t>(v - 12);
  return static_cast<int16_t>(v - 18);
}

void ImpostaUnitaCanale(CanaleCurva& c, int q) {
  const size_t i = static_cast<size_t>(q);
  c.FattoreUnita = Generale::FattoreUnita[i];
  c.Unita = Generale::EtichettaUnita[i];
  c.Formato = Generale::FormatoUnita[i];
  // The rounding is stored as the text of the number.
  c.Arrotondamento = std::to_string(Generale::ArrotondamentoUnita[i]);
}

void ImpostaCanali(int16_t prova, int16_t curva) {
  using namespace Generale;
  DatiCurva& e = Elemento(ArchivioCurve, prova, curva);
  auto scrivi = [&e](int canale, std::string nome, int q) {
    CanaleCurva& c = e.Canali[static_cast<size_t>(canale)];
    c.Nome = std::move(nome);
    ImpostaUnitaCanale(c, q);
  };
  const std::string area = Q(32) + ": ";
  // Each group names only its own channels. The other channels keep their earlier names and units.
  switch (GruppoCorrente) {
  case GruppoCinematica:
    scrivi(4, Q(1), UnitaLunghezza);
    scrivi(5, Q(2), UnitaVelocita);
    scrivi(6, Q(3), UnitaAccelerazione);
    scrivi(7, Q(3) + " " + Q(9), UnitaAccelerazione);
    scrivi(8, Q(3) + " " + Q(10), UnitaAccelerazione);
    scrivi(9, Q(7) + " " + Q(19), UnitaCilindrata);
    break;
  case GruppoPrestazioni:
    scrivi(4, Q(43), UnitaPotenza);
    scrivi(5, Q(44), UnitaCoppia);
    break;
  case GruppoAreeScarico: {
    const std::string scarico = area + LOADTXT2::Testo(LOADTXT2::Common, 21) + " " + Luci(9) + " ";
    scrivi(8, scarico + Luci(43), UnitaSuperficie);
    scrivi(9, scarico + Luci(44), UnitaSuperficie);
    break;
  }
  case GruppoAreeTravasi: {
    const std::string& coppia = LOADTXT2::Testo(LOADTXT2::DiagrammaDistribuzione, 4);
    scrivi(4, area + Luci(5) + " 1\xB0 " + coppia, UnitaSuperficie);
    scrivi(5, area + Luci(5) + " 2\xB0 " + coppia, UnitaSuperficie);
    scrivi(6, area + Luci(5) + " 3\xB0 " + coppia, UnitaSuperficie);
    scrivi(7, area + Luci(6) + " " + Luci(47), UnitaSuperficie);
    scrivi(8, NomeAspirazione(), UnitaSuperficie);
    break;
  }
  default:
    break;
  }
}

} // namespace Grafici
