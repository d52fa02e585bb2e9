#pragma once
// The distances page's rules apart from its window: which boxes are open, their
// defaults and limits, the range hint, and the check that stores the seven distances.
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "entry/RegoleDati.h"
#include "project/DatiProva.h"

namespace Distanze {

constexpr int NumeroCaselle = 7;
using Valori = std::array<float, NumeroCaselle>;

// Whether box k is open for the test's configuration (box 1 never is).
std::array<bool, NumeroCaselle> Aperte(const DatiProva& p);
// Proposed value of box k, mm.
float Predefinito(int k);
// The widest gap between the exhaust and the transfers (box 4) a bore takes, mm.
float MassimoScaricoTravaso(float alesaggio);
// Upper limit of box k, mm; box 4's depends on the bore (massimoScaricoTravaso).
float Massimo(int k, float massimoScaricoTravaso);
// What the ranges follow: the widest gap the bore gives box 4, and the widths of the ports
// the bridges split (0 where the port has no bridge): a bridge is narrower than its port,
// which is its two halves and the bridge together.
struct Limiti {
  Limiti(float massimoScaricoTravaso = 0) : massimoScaricoTravaso(massimoScaricoTravaso) {}
  float massimoScaricoTravaso;
  float larghezzaScarico = 0, larghezzaBoost = 0;
  std::string nomeScarico, nomeBoost; // their widths' names, as the shape dialog gives them
};
Limiti LimitiDi(const DatiProva& p);
// The range box k takes, in the user's length unit: its hint and its refusal give it.
Generale::Ambito AmbitoDistanza(int k, const Limiti& limiti);
// Range hint of box k in the user's length unit.
std::string Intervallo(int k, const Limiti& limiti);
// The label under the intake's dimension line: "0" with an intake port, else empty.
std::string TestoScostamento(const DatiProva& p);

struct Letti {
  Valori distanze{};
  float scostamento = 0;
};
// Reads the boxes (texts in the user's unit, a box still showing a stored distance gives
// it exactly; box 1 always gives 2 mm) and checks them in order; the first value out of
// range refuses with its message (with `tutti`, every refused box is added to it,
// Entry::Rifiuti). An empty box holds no distance (0); a value given, 0 too, lies within
// its range.
Entry::Esito<Letti> Controlla(const std::array<Generale::Lettura, NumeroCaselle>& testi, const std::string& etichetta,
                              const Limiti& limiti, std::vector<Entry::Rifiuto>* tutti = nullptr);
// The seven boxes as the page shows a test's stored distances (a closed box, and one
// holding no distance, empty): the bridges as the record holds them, the gaps as kept beside it.
std::array<Generale::Lettura, NumeroCaselle> TestiMemorizzati(const DatiProva& p, const Valori& memorizzate);
// What box k opens with: the test's stored distance once its distances were entered
// (empty where it holds none), else the default; in the user's unit, carrying the stored value.
Generale::Lettura TestoApertura(int k, const DatiProva& p, const Valori& memorizzate);
// What box k proposes where the test holds no distance: its default in the user's unit, or,
// where its range no longer takes the default (a bridge beside a narrow port), the end of
// the range its hint shows nearest to it.
Generale::Lettura Proposta(int k, const DatiProva& p);
// After the port configuration changed from one whose open boxes were `aperte`: a box the
// change opens (a port added) that holds no distance takes its default, which the page
// then shows as a new test's boxes show theirs.
void ProponiNuove(const std::array<bool, NumeroCaselle>& aperte, const DatiProva& p, Valori& distanze);
// Stores a passed check into the current test: its distances, the intake offset and the
// bridge widths of the main exhaust and of the boost port.
void Memorizza(const Letti& l);

} // namespace Distanze
