#include "entry/RegoleDati.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/PrestCostanti.h"
#include "core/PrestValori.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "ports/LuciTabelle.h"
#include "project/DatiLuce.h"
#include "project/ValoriProva.h"
#include "project/ValoriRifiutati.h"

namespace Entry {

namespace {

using LOADTXT2::Testo;
const std::string& T(const LOADTXT2::Sezione& s, int n) { return Testo(s, n); }

// The range hints say what the checks take: each end is the check's limit in the internal
// unit, and whether the limit itself passes; the hint shows the nearest value the user can
// type that passes (Generale::TestoIntervalloAmmesso).
using Generale::Da;
using Generale::Estremo;
using Generale::Oltre;
using Generale::ScalaCasella;
// A length box: the page's factor, the length unit's decimals, pattern and symbol.
ScalaCasella Lunghezze(float f) {
  ScalaCasella s = Generale::ScalaDi(Generale::UnitaLunghezza);
  s.fattore = f;
  return s;
}
ScalaCasella Numeri(std::string sigla) { return Generale::ScalaNumero(std::move(sigla)); }
// A count: the check rounds to a whole number and the box takes no decimals, so the ends
// are whole and shown without any.
ScalaCasella Conteggi() { return Generale::ScalaNumero("", true); }
ScalaCasella Regimi() { return Generale::ScalaNumero("RPM", true); }
// "[StatusBar] 26 [min; max] unit".
std::string Intervallo(Estremo minimo, Estremo massimo, const ScalaCasella& s) {
  return Generale::TestoIntervalloAmmesso(T(LOADTXT2::StatusBar, 26), minimo, massimo, s);
}
std::string IntervalloVuoto(const std::string& prefisso) { return prefisso + " [; ] "; }

// The tighter of two lower ends, and of two upper ends (at one limit the excluding one).
Estremo Maggiore(Estremo a, Estremo b) {
  if (a.limite != b.limite) return a.limite > b.limite ? a : b;
  return a.incluso ? b : a;
}
Estremo Minore(Estremo a, Estremo b) {
  if (a.limite != b.limite) return a.limite < b.limite ? a : b;
  return a.incluso ? b : a;
}
using Generale::AmbitoVuoto;

} // namespace

Rifiuto ValoreErrato(std::string_view nome, int casella) {
  return {Generale::MessaggioValoreErrato(nome), casella, std::string(nome), {}};
}

Rifiuto ValoreFuori(std::string_view nome, int casella, const Generale::Ambito& ambito, float valore) {
  return RegolaViolata(nome, casella, Generale::CondizioneIntervallo(ambito), Generale::SeguiteDa(ambito, valore));
}

Rifiuto RegolaViolata(std::string_view nome, int casella, const std::string& condizione, Generale::Seguite segue) {
  return {Generale::MessaggioValoreErrato(nome, condizione), casella, std::string(nome), condizione, std::move(segue)};
}

void MostraRifiuto(const Rifiuto& r) {
  Platform::Beep();
  Platform::MsgBox(r.messaggio, Platform::vbCritical | Platform::vbOKOnly);
}

float Numero(std::string_view testo) { return static_cast<float>(Platform::Val(testo)); }

std::optional<int16_t> Intero16(std::string_view testo) {
  return Platform::ToInt16Checked(Platform::RoundHalfEven(Platform::Val(testo)));
}

std::string NomeLuce(int k) {
  using LOADTXT2::FrmConfLuci, LOADTXT2::Quantity;
  switch (k) {
  case LuceScaricoPrincipale: return Testo(Quantity, 26);
  case LuceScaricoAusiliario: return Testo(Quantity, 27);
  case LuceTravaso1:
  case LuceTravaso2:
  case LuceTravaso3: return Testo(Quantity, 28) + " " + std::to_string(k - LuceTravaso1 + 1) + "\xB0";
  case LuceBoost: return Testo(FrmConfLuci, 6);
  case LuceAspirazione: return Testo(Quantity, 29);
  default: return Testo(Quantity, 29) + " (" + Testo(FrmConfLuci, 10) + ")";
  }
}

std::string NomeLarghezzaLuce(int k, const DatiLuce& l) {
  return NomeLuce(k) + " - " + (l.Forma == FormaQuadrilatero ? "Lb" : l.Forma == FormaOvale ? "D" : "B");
}

std::string NomeFasatura(int k, int aspirazione) {
  const auto& D = LOADTXT2::DiagrammaDistribuzione;
  const auto& C = LOADTXT2::Common;
  const auto& L = LOADTXT2::FrmConfLuci;
  // An opening names its degrees before BDC (28), a full opening after BDC (29); an intake
  // opening before TDC (27), its full opening after TDC (30).
  const std::string& apre = T(D, 7);
  const std::string& piena = T(D, 8);
  auto travaso = [&](int coppia, bool apertura) {
    return (apertura ? apre : piena) + " " + T(L, 9) + " " + T(L, 5) + " " + std::to_string(coppia) + "\xB0 " +
           T(D, 4) + " " + T(C, apertura ? 28 : 29);
  };
  switch (k) {
  case 0: return apre + " " + T(C, 21) + " " + T(C, 28);
  case 1: return piena + " " + T(C, 21) + " " + T(C, 29);
  case 2: return apre + " " + T(D, 3) + " " + T(C, 21) + " " + T(C, 28);
  case 3: return piena + " " + T(D, 3) + " " + T(C, 21) + " " + T(C, 29);
  case 4:
  case 5:
  case 6:
  case 7:
  case 8:
  case 9: return travaso((k - 4) / 2 + 1, k % 2 == 0);
  case 10: return apre + " " + T(L, 6) + " " + T(C, 28);
  case 11: return piena + " " + T(L, 6) + " " + T(C, 29);
  case 12:
    if (aspirazione == 0) return apre + " " + T(L, 7) + " " + T(C, 27);
    if (aspirazione == 2) return apre + " " + T(C, 20) + " (" + T(L, 10) + ") " + T(C, 27);
    return apre + " " + T(C, 20) + " " + T(C, 27);
  case 13:
    if (aspirazione == 0) return T(L, 11) + " " + T(L, 7);
    return piena + " " + T(C, 20) + " " + T(C, 30);
  default: return apre + " " + T(C, 20) + " (" + T(L, 6) + ") " + T(C, 27);
  }
}

// ---------------------------------------------------------------- crank page

namespace {
// The crank's ends, written here once: the range function below gives them to the check,
// the hint, the key filter and the run.
constexpr float AlesaggioMinimo = 30, AlesaggioMassimo = 100; // mm
constexpr float CorsaPerAlesaggio = 2;                         // the stroke up to twice the bore
constexpr float BiellaPerCorsaMinima = 1.2f, BiellaPerCorsaMassima = 3.5f;
constexpr int RegimeStudioMinimo = 100, RegimeStudioOltre = 23000; // RPM, the upper end excluded
} // namespace

Esito<ValoriManovellismo> ControllaManovellismo(const std::array<Lettura, 4>& t, float f,
                                                std::vector<Rifiuto>* tutti) {
  ValoriManovellismo v;
  Rifiuti r(tutti);
  // Each box against the range its hint gives (a box whose range follows an empty one has
  // none), refused with that range.
  auto rifiuta = [&](int k, float valore) {
    const auto a = AmbitoManovellismo(k, t, f);
    if (a) return ValoreFuori(T(LOADTXT2::FrmMANOV, 3 + k), k, *a, valore);
    // With the box its range follows empty, the value follows that one.
    Rifiuto e = ValoreErrato(T(LOADTXT2::FrmMANOV, 3 + k), k);
    e.segue = {Generale::CasellaProva(Generale::PaginaManovellismo, k - 1)};
    return e;
  };
  auto dentro = [&](int k, float valore) {
    const auto a = AmbitoManovellismo(k, t, f);
    return a && Generale::AmmessoDa(*a, valore);
  };
  std::array<float, 3> l{};
  for (int k = 0; k < 3; ++k) {
    l[static_cast<size_t>(k)] = t[static_cast<size_t>(k)].Interno(f);
    if (!dentro(k, l[static_cast<size_t>(k)]) && r(rifiuta(k, l[static_cast<size_t>(k)]))) return r.Primo();
  }
  v.Alesaggio = l[0], v.Corsa = l[1], v.LunghezzaBiella = l[2];
  const auto regime = Intero16(t[3].testo);
  if ((!regime || !dentro(3, *regime)) &&
      r(ValoreFuori(T(LOADTXT2::FrmMANOV, 24), 3, *AmbitoManovellismo(3, t, f), regime.value_or(0))))
    return r.Primo();
  if (r.Alcuno()) return r.Primo();
  v.RegimeStudio = *regime;
  return v;
}

void MemorizzaManovellismo(DatiManovellismo& d, const ValoriManovellismo& v) {
  d.Alesaggio = v.Alesaggio;
  d.Corsa = v.Corsa;
  d.LunghezzaBiella = v.LunghezzaBiella;
  d.RegimeStudio = v.RegimeStudio;
}

std::optional<Generale::Ambito> AmbitoManovellismo(int k, const std::array<Lettura, 4>& t, float f) {
  // The stroke's range follows the bore, the rod's the stroke: each names the value it
  // follows, and none stands while that box is empty.
  struct Segue {
    float valore;
    std::string origine;
    Generale::Seguite casella;
  };
  auto segue = [&](int j) -> std::optional<Segue> {
    if (Numero(t[static_cast<size_t>(j)].testo) == 0) return std::nullopt;
    const float v = t[static_cast<size_t>(j)].Interno(f);
    return Segue{v, Generale::Origine(T(LOADTXT2::FrmMANOV, 3 + j), v, Lunghezze(f)),
                 {Generale::CasellaProva(Generale::PaginaManovellismo, j)}};
  };
  switch (k) {
  case 0:
    return Generale::Ambito{Da(AlesaggioMinimo), Da(AlesaggioMassimo), Lunghezze(f)};
  case 1: {
    const auto alesaggio = segue(0);
    if (!alesaggio) return std::nullopt;
    return Generale::Ambito{
        Oltre(0),
        Da(static_cast<float>(CorsaPerAlesaggio * alesaggio->valore), alesaggio->origine, alesaggio->casella),
        Lunghezze(f)};
  }
  case 2: {
    const auto corsa = segue(1);
    if (!corsa) return std::nullopt;
    return Generale::Ambito{Da(BiellaPerCorsaMinima * corsa->valore, corsa->origine, corsa->casella),
                            Da(BiellaPerCorsaMassima * corsa->valore, corsa->origine, corsa->casella), Lunghezze(f)};
  }
  case 3:
    return Generale::Ambito{Da(RegimeStudioMinimo), Oltre(RegimeStudioOltre), Regimi()};
  default:
    return std::nullopt;
  }
}

std::string IntervalloManovellismo(int k, const std::array<Lettura, 4>& t, float f) {
  if (k < 0 || k > 3) return {};
  if (const auto a = AmbitoManovellismo(k, t, f)) return Intervallo(a->minimo, a->massimo, a->scala);
  // The stroke's range follows the bore, the rod's the stroke: the hint asks for that first.
  return T(LOADTXT2::MsgBox, k == 1 ? 25 : 26);
}

// ---------------------------------------------------------------- reed page

float RaggioLuceMassimo(float larghezzaLuce, float lunghezzaLuce) {
  return Prest::Minimo2(larghezzaLuce, lunghezzaLuce) / 2;
}

std::optional<std::pair<float, float>> LimitiAltezzaStop(float L, float R) {
  auto altezza = [&](float k) -> std::optional<float> {
    const float c = L * k / 20;
    const double q = static_cast<double>(R) * R - (c / 2.0) * (c / 2.0);
    if (!(q > 0)) return std::nullopt;
    const double a = std::atan(c / (2 * std::sqrt(q)));
    const float theta = static_cast<float>(40 * a);
    const auto h = Platform::ToInt16Checked(Platform::RoundHalfEven((1 - std::cos(theta)) * R * 10));
    if (!h) return std::nullopt;
    return static_cast<float>(*h / 10.0);
  };
  const auto minima = altezza(0.89f), massima = altezza(1.11f);
  if (!minima || !massima) return std::nullopt;
  return std::pair{*minima, Prest::Minimo3(*massima, R, 20)};
}

bool LimitiStopValidi(const std::optional<std::pair<float, float>>& l) { return l && l->first < l->second; }

namespace {
constexpr int PassiRaggio = static_cast<int>(RaggioStopMassimo * 100);
float Raggio(int k) { return static_cast<float>(k) / 100; }
bool RaggioValido(float L, int k) { return LimitiStopValidi(LimitiAltezzaStop(L, Raggio(k))); }
} // namespace

std::optional<std::pair<float, float>> RaggiStop(float L) {
  // The pages ask again for the same free length as their boxes change.
  static float ultimaL = -1;
  static std::optional<std::pair<float, float>> ultimo;
  if (L == ultimaL) return ultimo;
  int massimo = PassiRaggio;
  while (massimo > 0 && !RaggioValido(L, massimo)) --massimo;
  int minimo = massimo;
  while (minimo > 1 && RaggioValido(L, minimo - 1)) --minimo;
  ultimaL = L;
  ultimo = massimo > 0 ? std::optional(std::pair{Raggio(minimo), Raggio(massimo)}) : std::nullopt;
  return ultimo;
}

float LunghezzaLiberaMinimaStop() {
  static const float minima = [] {
    // A free length takes a radius when one on a 0.1 mm grid does (a point of the finer grid
    // the radius is taken on).
    auto prende = [](float L) {
      for (int k = PassiRaggio; k > 0; k -= 10)
        if (RaggioValido(L, k)) return true;
      return false;
    };
    int ultimo = static_cast<int>(LunghezzaLiberaMassima * 100);
    for (int k = ultimo; k > 0 && prende(static_cast<float>(k) / 100); --k) ultimo = k;
    return static_cast<float>(ultimo) / 100;
  }();
  return minima;
}

std::pair<float, float> LimitiAltezzaStopMostrati(float L, float R) {
  const auto raggi = RaggiStop(L);
  if (!raggi) return {0, 0};
  const auto l = LimitiAltezzaStop(L, std::clamp(R, raggi->first, raggi->second));
  return l ? *l : std::pair<float, float>{0, 0};
}

LimitiLamelle CalcolaLimitiLamelle(float larghezzaLuce, float lunghezzaLuce, float lunghezzaLibera, float raggioStop,
                                   bool stop, int petali, int luci, float larghezzaPetalo) {
  LimitiLamelle l;
  l.LunghezzaLiberaMinima = stop ? LunghezzaLiberaMinimaStop() : 0;
  l.LunghezzaLibera = lunghezzaLibera;
  if (petali > 0 && luci > 0 && luci % petali == 0 && larghezzaPetalo > 0) {
    l.LiberaPetaliMinima = static_cast<float>(larghezzaPetalo * 0.5 * petali / luci);
    l.LiberaPetaliMassima = static_cast<float>(petali * (larghezzaPetalo * 3.0) / luci);
  }
  l.RaggioLuceMassimo = RaggioLuceMassimo(larghezzaLuce, lunghezzaLuce);
  if (const auto raggi = RaggiStop(lunghezzaLibera)) std::tie(l.RaggioStopMinimo, l.RaggioStopMassimo) = *raggi;
  std::tie(l.AltezzaStopMinima, l.AltezzaStopMassima) = LimitiAltezzaStopMostrati(lunghezzaLibera, raggioStop);
  return l;
}

bool LamelleRichieste(const DatiProva& p) {
  // As the run reads the port set (a port is present unless its flag is 0).
  const DatiLuce& aspirazione = p.Luci[LuceAspirazione];
  if (aspirazione.ValvolaRotante == -1) return false;
  return p.Luci[LuceAspirazioneProlungata].Presente != 0 || aspirazione.Presente == 0;
}

namespace {
struct Spessori {
  float minimo, massimo;
};
Spessori SpessoreAmmesso(const std::string& materiale) {
  if (materiale == "C") return {0.25f, 0.6f};
  if (materiale == "V") return {0.2f, 0.6f};
  return {0.1f, 0.3f};
}
} // namespace

Esito<DatiLamelle> ControllaLamelle(const std::array<Lettura, 11>& t, const SceltaLamelle& scelta,
                                    const LimitiLamelle& lim, float f, const DatiLamelle& attuali,
                                    std::vector<Rifiuto>* tutti) {
  Rifiuti r(tutti);
  DatiLamelle d = attuali;
  if (!scelta.lamellare) {
    d.AspirazioneLamellare = 0;
    d.PresenzaStop = 0;
    return d;
  }
  const auto& L = LOADTXT2::FrmLamelle;
  const auto& M = LOADTXT2::MsgBox;
  const auto petali = Intero16(t[0].testo);
  const auto luci = Intero16(t[1].testo);
  const float larghezzaPetalo = t[2].Interno(f), spessore = t[3].Interno(f);
  const float larghezzaLuce = t[4].Interno(f), lunghezzaLuce = t[5].Interno(f);
  const float raggioLuce = t[6].Interno(f), lunghezzaLibera = t[7].Interno(f);
  const float semiangolo = t[8].Interno();
  const float altezzaStop = scelta.stop ? t[9].Interno(f) : 0.0f;
  const float raggioStop = scelta.stop ? t[10].Interno(f) : 0.0f;

  // Each box against the range its hint gives, refused with that range.
  auto ambito = [&](int k, const LimitiLamelle& l) { return AmbitoLamelle(k, scelta.materiale, l, f); };
  auto fuori = [&](int nome, int k, const LimitiLamelle& l, float v) {
    return ValoreFuori(T(L, nome), k, ambito(k, l), v);
  };
  auto dentro = [&](int k, float v, const LimitiLamelle& l) { return Generale::AmmessoDa(ambito(k, l), v); };
  auto casella = [](std::initializer_list<int> k) {
    Generale::Seguite c;
    for (int j : k) c.push_back(Generale::CasellaProva(Generale::PaginaLamelle, j));
    return c;
  };
  const bool petaliLetti = petali && dentro(0, *petali, lim);
  if (!petaliLetti && r(fuori(8, 0, lim, petali.value_or(0)))) return r.Primo();
  const bool luciLette = luci && dentro(1, *luci, lim);
  if (!luciLette && r(fuori(9, 1, lim, luci.value_or(0)))) return r.Primo();
  const bool divisibili = petaliLetti && luciLette && *luci % *petali == 0;
  if (petaliLetti && luciLette && !divisibili &&
      r(RegolaViolata(T(L, 9), 1,
                      T(M, 17) + ": " + Platform::UCase(T(L, 22)) + "(" + T(L, 9) + " / " + T(L, 8) + ") <> 0",
                      casella({0}))))
    return r.Primo();
  if (!dentro(2, larghezzaPetalo, lim) && r(fuori(10, 2, lim, larghezzaPetalo))) return r.Primo();
  if (!dentro(3, spessore, lim) && r(fuori(11, 3, lim, spessore))) return r.Primo();
  if (!dentro(4, larghezzaLuce, lim) && r(fuori(12, 4, lim, larghezzaLuce))) return r.Primo();
  // Without both counts (or with ports the petals do not share out) the rules below that
  // read them say nothing: the boxes with a range of their own are checked, and the counts'
  // refusals stand.
  if (!divisibili) {
    if (!dentro(6, raggioLuce, lim)) r(fuori(14, 6, lim, raggioLuce));
    if (!dentro(8, semiangolo, lim)) r(fuori(16, 8, lim, semiangolo));
    return r.Primo();
  }
  const float areaLuci = static_cast<float>(*luci * larghezzaLuce);
  const float areaPetali = static_cast<float>(*petali * larghezzaPetalo);
  if (!(areaLuci < areaPetali) &&
      r(RegolaViolata(T(L, 12), 4,
                      T(M, 17) + ": (" + T(L, 12) + " x " + T(L, 9) + ") < (" + T(L, 10) + " x " + T(L, 8) + ")",
                      casella({0, 1, 2}))))
    return r.Primo();
  // The port length and the free length each answer two rules, their own range and one
  // tying them to other boxes: their hints and refusals give the range both rules leave,
  // from the values read here (with a stop plate the free length is one some stop radius
  // leaves a lift for).
  LimitiLamelle letti = lim;
  {
    const LimitiLamelle l = CalcolaLimitiLamelle(larghezzaLuce, lunghezzaLuce, lunghezzaLibera, raggioStop, scelta.stop,
                                                 *petali, *luci, larghezzaPetalo);
    letti.LunghezzaLiberaMinima = l.LunghezzaLiberaMinima;
    letti.LunghezzaLibera = l.LunghezzaLibera;
    letti.LiberaPetaliMinima = l.LiberaPetaliMinima;
    letti.LiberaPetaliMassima = l.LiberaPetaliMassima;
  }
  // Where the petals' free lengths and the box's own range leave none in common, the range
  // is the box's own, and a value within it breaks the rule tying them: that rule is named.
  auto entrambe = [&](int nome, int k, float valore, const std::string& regola, Generale::Seguite segue) {
    const Generale::Ambito a = ambito(k, letti);
    return Generale::AmmessoDa(a, valore) ? RegolaViolata(T(L, nome), k, regola, std::move(segue))
                                          : ValoreFuori(T(L, nome), k, a, valore);
  };
  const Generale::ScalaCasella l = Lunghezze(f);
  // The port length, shorter than the free length: none while that holds no length.
  if (!dentro(5, lunghezzaLuce, letti) && r(fuori(13, 5, letti, lunghezzaLuce))) return r.Primo();
  if (!dentro(6, raggioLuce, lim) && r(fuori(14, 6, lim, raggioLuce))) return r.Primo();
  const Generale::Ambito petaliLibera{Da(letti.LiberaPetaliMinima), Da(letti.LiberaPetaliMassima), l};
  const bool liberaLetta = Generale::AmmessoDa(AmbitoProprioLamelle(7, letti, f), lunghezzaLibera) &&
                           Generale::AmmessoDa(petaliLibera, lunghezzaLibera);
  if (!liberaLetta &&
      r(entrambe(15, 7, lunghezzaLibera, Generale::CondizioneIntervallo(petaliLibera), casella({0, 1, 2}))))
    return r.Primo();
  if (!dentro(8, semiangolo, lim) && r(fuori(16, 8, lim, semiangolo))) return r.Primo();
  if (scelta.stop) {
    // The stop height's range follows from the free length and the radius: the radius is
    // checked first, against the least value that leaves the height a range, and the
    // height against the range of the values read here, whatever limits the page holds.
    LimitiLamelle stop = lim;
    const auto raggi = RaggiStop(lunghezzaLibera);
    // The free length's least value leaves some radius; a smaller one was refused above.
    if (raggi) std::tie(stop.RaggioStopMinimo, stop.RaggioStopMassimo) = *raggi;
    // A refused radius leaves the height no range to be checked against.
    if (!raggi || !dentro(10, raggioStop, stop)) {
      r(fuori(23, 10, stop, raggioStop));
      return r.Primo();
    }
    std::tie(stop.AltezzaStopMinima, stop.AltezzaStopMassima) = LimitiAltezzaStopMostrati(lunghezzaLibera, raggioStop);
    if (!dentro(9, altezzaStop, stop) && r(fuori(24, 9, stop, altezzaStop))) return r.Primo();
  }
  if (r.Alcuno()) return r.Primo();
  d.AspirazioneLamellare = -1;
  d.PresenzaStop = scelta.stop ? -1 : 0;
  d.Materiale = scelta.materiale;
  d.NumeroPetali = *petali;
  d.LunghezzaLibera = lunghezzaLibera;
  d.LarghezzaPetalo = larghezzaPetalo;
  d.Spessore = spessore;
  d.LunghezzaLuce = lunghezzaLuce;
  d.LarghezzaLuce = larghezzaLuce;
  d.RaggioLuce = raggioLuce;
  d.NumeroLuci = *luci;
  d.SemiangoloCuspide = semiangolo;
  d.AltezzaStop = altezzaStop;
  d.RaggioStop = raggioStop;
  return d;
}

Generale::Ambito AmbitoProprioLamelle(int k, const LimitiLamelle& lim, float f) {
  const ScalaCasella l = Lunghezze(f);
  if (k == 5) return {Da(LatoLuceLamelleMinimo), Da(LunghezzaLuceLamelleMassima), l};
  return {lim.LunghezzaLiberaMinima > 0 ? Da(lim.LunghezzaLiberaMinima) : Oltre(0), Da(LunghezzaLiberaMassima), l};
}

Generale::Ambito AmbitoLamelle(int k, const std::string& materiale, const LimitiLamelle& lim, float f) {
  const ScalaCasella l = Lunghezze(f);
  auto casella = [](std::initializer_list<int> k) {
    Generale::Seguite c;
    for (int j : k) c.push_back(Generale::CasellaProva(Generale::PaginaLamelle, j));
    return c;
  };
  const std::string libera = Generale::Origine(T(LOADTXT2::FrmLamelle, 15), lim.LunghezzaLibera, l);
  switch (k) {
  case 0:
  case 1:
    return {Da(2), Da(8), Conteggi()};
  case 2:
    return {Oltre(0), Da(50), l};
  case 4:
    return {Da(LatoLuceLamelleMinimo), Da(50), l};
  case 3: {
    const Spessori s = SpessoreAmmesso(materiale);
    return {Da(s.minimo), Da(s.massimo), l};
  }
  // The port length and the free length answer their own range and a rule tying them to
  // other boxes: the range both leave, where they leave one, else the box's own.
  case 5: {
    // Shorter than the free length too: with no free length (an empty box too), or one no
    // longer than the least port, none, and the free length is named.
    const Generale::Ambito proprio = AmbitoProprioLamelle(5, lim, f);
    return {proprio.minimo, Minore(proprio.massimo, Oltre(lim.LunghezzaLibera, libera, casella({7}))), l};
  }
  case 7: {
    // Within the free lengths the petals take too, once their counts and width give them.
    const Generale::Ambito proprio = AmbitoProprioLamelle(7, lim, f);
    const Generale::Ambito entrambi{Maggiore(proprio.minimo, Da(lim.LiberaPetaliMinima, {}, casella({0, 1, 2}))),
                                    Minore(proprio.massimo, Da(lim.LiberaPetaliMassima, {}, casella({0, 1, 2}))), l};
    return lim.LiberaPetaliMassima > 0 && !AmbitoVuoto(entrambi) ? entrambi : proprio;
  }
  case 6:
    return {Da(0), Da(lim.RaggioLuceMassimo, {}, casella({4, 5})), l};
  case 8:
    return {Oltre(0), Da(50), Numeri("\xB0")};
  case 9: {
    // A free length (an empty box too) that leaves no stop radius a lift leaves the lift no
    // range: the free length is named.
    const std::string origine = lim.AltezzaStopMassima > 0 ? std::string() : libera;
    return {Oltre(lim.AltezzaStopMinima, origine, casella({7, 10})), Da(lim.AltezzaStopMassima, origine, casella({7, 10})),
            l};
  }
  default:
    return {Da(lim.RaggioStopMinimo, {}, casella({7})), Da(lim.RaggioStopMassimo, {}, casella({7})), l};
  }
}

std::string IntervalloLamelle(int k, const std::string& materiale, const LimitiLamelle& lim, float f) {
  if (k < 0 || k > 10) return {};
  const Generale::Ambito a = AmbitoLamelle(k, materiale, lim, f);
  return Intervallo(a.minimo, a.massimo, a.scala);
}

// ---------------------------------------------------------------- intake page

LimitiAlimentazione CalcolaLimitiAlimentazione(float alesaggio, float cilindrata, const DatiProva& p) {
  LimitiAlimentazione l;
  l.Alesaggio = alesaggio;
  l.VenturiMinimo = 0.2f * alesaggio;
  l.VenturiMassimo = 0.9f * alesaggio;
  l.CilindrataCalcolata = cilindrata > 0;
  const double V = cilindrata / 1000.0;
  l.VolumeCarterMinimo = static_cast<float>(std::floor(V * (1.0 / 1.0) + 0.5));
  l.VolumeCarterMassimo = static_cast<float>(std::floor(V * (1.0 / static_cast<double>(0.1f)) + 0.5));
  for (int c = 1; c <= 3; ++c) {
    const DatiLuce& luce = p.Luci[static_cast<size_t>(LuceTravaso1 + c - 1)];
    l.LarghezzaLuciTravaso[static_cast<size_t>(c)] = luce.Larghezza;
    l.NomeLarghezzaTravaso[static_cast<size_t>(c)] = NomeLarghezzaLuce(LuceTravaso1 + c - 1, luce);
  }
  return l;
}

int16_t NumeroTravasi(const DatiProva& p) {
  int16_t n = p.Alimentazione.NumeroTravasi;
  if (p.Luci[LuceTravaso1].Presente == -1) n = 1;
  if (p.Luci[LuceTravaso2].Presente == -1) n = 2;
  if (p.Luci[LuceTravaso3].Presente == -1) n = 3;
  if (p.Luci[LuceBoost].Presente == -1) n = 4;
  return n;
}

Esito<DatiAlimentazione> ControllaAlimentazione(const TestiAlimentazione& t, const LimitiAlimentazione& lim,
                                                const DatiProva& p, float fL, float fV,
                                                std::vector<Rifiuto>* tutti) {
  Rifiuti r(tutti);
  const auto& A = LOADTXT2::FrmAlimentazione;
  const auto& C = LOADTXT2::FrmConfLuci;
  const bool valvola = p.Luci[LuceAspirazione].ValvolaRotante == -1;
  const bool boost = p.Luci[LuceBoost].Presente == -1;
  const bool prolungata = p.Luci[LuceAspirazioneProlungata].Presente == -1;

  const float venturi = t.dati[0].Interno(fL);
  const float condotto = t.dati[1].Interno(fL);
  const float angolo = t.dati[2].Interno();
  const float carter = t.dati[3].Interno(fV);
  const float apertura = valvola ? t.dati[4].Interno() : 0.0f;
  const float lunghezzaTravasi = t.lunghezzaTravasi.Interno(fL);
  std::array<float, 4> larghezza{};
  std::array<float, 5> angoli{};
  for (int c = 1; c <= 3; ++c) {
    larghezza[c] = t.larghezze[c - 1].Interno(fL);
    angoli[c] = t.angoli[c - 1].Interno();
  }
  angoli[4] = boost ? t.angoli[3].Interno() : 0.0f;

  // Each box against the range its hint gives, refused with that range.
  auto fuori = [&](const std::string& nome, int k, float v) {
    return ValoreFuori(nome, k, AmbitoAlimentazione(k, lim, fL, fV), v);
  };
  auto dentro = [&](int k, float v) { return Generale::AmmessoDa(AmbitoAlimentazione(k, lim, fL, fV), v); };
  if (!dentro(0, venturi) && r(fuori(T(A, 3) + " " + T(A, 16), 0, venturi))) return r.Primo();
  if (!dentro(1, condotto) && r(fuori(T(A, 4) + " " + T(LOADTXT2::Common, 20), 1, condotto))) return r.Primo();
  if (!dentro(2, angolo) && r(fuori(T(A, 5) + " " + T(LOADTXT2::Common, 20) + " / " + T(A, 10), 2, angolo)))
    return r.Primo();
  if (!dentro(3, carter) && r(fuori(T(A, 6), 3, carter))) return r.Primo();
  if (valvola && !dentro(4, apertura) && r(fuori(T(A, 15), 4, apertura))) return r.Primo();
  if (!dentro(CasellaLunghezzaTravasi, lunghezzaTravasi) &&
      r(fuori(T(A, 8) + " " + T(C, 5), CasellaLunghezzaTravasi, lunghezzaTravasi)))
    return r.Primo();
  const int numero = p.Alimentazione.NumeroTravasi;
  for (int c = 1; c <= std::min(numero, 3); ++c) {
    if (p.Luci[LuceTravaso1 + c - 1].Presente != -1) continue;
    if (!dentro(CasellaLarghezzaTravaso + c - 1, larghezza[c]) &&
        r(fuori(T(A, 7) + " " + T(C, 5) + " " + std::to_string(c) + " " + T(LOADTXT2::DiagrammaDistribuzione, 4),
                CasellaLarghezzaTravaso + c - 1, larghezza[c])))
      return r.Primo();
  }
  for (int c = 1; c <= std::min(numero, 4); ++c) {
    const int luce = c == 4 ? LuceBoost : LuceTravaso1 + c - 1;
    if (p.Luci[luce].Presente != -1) continue;
    if (!dentro(CasellaAngoloTravaso + c - 1, angoli[c])) {
      const std::string D = c == 4 ? T(C, 6) + " " + T(C, 47)
                                   : T(C, 5) + " " + std::to_string(c) + " " + T(LOADTXT2::DiagrammaDistribuzione, 4);
      if (r(fuori(T(A, 5) + " " + D + " / " + T(A, 10), CasellaAngoloTravaso + c - 1, angoli[c]))) return r.Primo();
    }
  }
  if (r.Alcuno()) return r.Primo();

  DatiAlimentazione d = p.Alimentazione;
  d.DiametroVenturi = venturi;
  d.LunghezzaCondottoAspirazione = condotto;
  d.AngoloCondottoAspirazione = angolo;
  if (prolungata) d.AngoloCondottoAspirazioneBoost = angolo;
  d.VolumeCarter = carter;
  if (valvola) d.AnticipoValvolaRotante = apertura;
  d.LunghezzaTravasi = lunghezzaTravasi;
  for (int c = 1; c <= 3; ++c) {
    d.LarghezzaTravasi[c] = larghezza[c];
    d.AngoloTravasi[c] = angoli[c];
  }
  if (boost) d.AngoloBoost = angoli[4];
  return d;
}

Generale::Ambito AmbitoAlimentazione(int k, const LimitiAlimentazione& lim, float fL, float fV) {
  // The angles of every transfer duct.
  if (k >= CasellaAngoloTravaso) return {Oltre(0), Da(AngoloCondottoTravasoMassimo), Numeri("\xB0")};
  // A duct as wide as its port at most, the port's width named where it leaves none.
  if (k >= CasellaLarghezzaTravaso) {
    const auto c = static_cast<size_t>(k - CasellaLarghezzaTravaso) + 1;
    return {Oltre(0.5f),
            Da(lim.LarghezzaLuciTravaso[c],
               Generale::Origine(lim.NomeLarghezzaTravaso[c], lim.LarghezzaLuciTravaso[c], Lunghezze(fL)),
               {Generale::CasellaLuce(LuceTravaso1 + static_cast<int>(c) - 1, 0)}),
            Lunghezze(fL)};
  }
  switch (k) {
  case 0: {
    // Between a fifth and nine tenths of the bore.
    const std::string alesaggio = Generale::Origine(T(LOADTXT2::FrmMANOV, 3), lim.Alesaggio, Lunghezze(fL));
    return {Oltre(lim.VenturiMinimo, alesaggio, {Generale::Alesaggio}),
            Oltre(lim.VenturiMassimo, alesaggio, {Generale::Alesaggio}), Lunghezze(fL)};
  }
  case 1:
    return {Oltre(15), Oltre(500), Lunghezze(fL)};
  case 2:
    return {Da(0), Da(AngoloCondottoAspirazioneMassimo), Numeri("\xB0")};
  case 3: {
    ScalaCasella v = Generale::ScalaDi(Generale::UnitaCilindrata);
    v.fattore = fV;
    // The displacement the bore and stroke give, when the crank's kinematics can be worked
    // out (a connecting rod shorter than half the stroke gives none).
    Generale::Seguite cilindrata = {Generale::Alesaggio, Generale::Corsa};
    if (!lim.CilindrataCalcolata) cilindrata.push_back(Generale::LunghezzaBiella);
    return {Da(lim.VolumeCarterMinimo, {}, cilindrata), Da(lim.VolumeCarterMassimo, {}, cilindrata), v};
  }
  case 4:
    return {Oltre(0), Da(200), Numeri("")};
  default: // the transfer ducts' length
    return {Da(15), Da(200), Lunghezze(fL)};
  }
}

std::string IntervalloAlimentazione(int k, const LimitiAlimentazione& lim, float fL, float fV) {
  if (k == 5) return IntervalloVuoto(T(LOADTXT2::StatusBar, 26));
  if (k < 0 || k > 5) return {};
  const Generale::Ambito a = AmbitoAlimentazione(k, lim, fL, fV);
  return Intervallo(a.minimo, a.massimo, a.scala);
}

std::string IntervalloTravasi(int codice, const LimitiAlimentazione& lim, float fL) {
  // Codes 0..2 the pairs' widths, 3 the ducts' length, 4 the angles.
  if (codice < 0 || codice > 4) return IntervalloVuoto(T(LOADTXT2::StatusBar, 26));
  const int k =
      codice <= 2 ? CasellaLarghezzaTravaso + codice : (codice == 3 ? CasellaLunghezzaTravasi : CasellaAngoloTravaso);
  const Generale::Ambito a = AmbitoAlimentazione(k, lim, fL, 1);
  return Intervallo(a.minimo, a.massimo, a.scala);
}

// ---------------------------------------------------------------- combustion page

Esito<DatiCombustione> ControllaCombustione(const std::array<Lettura, 5>& t, const DatiCombustione& attuali,
                                            std::vector<Rifiuto>* tutti) {
  Rifiuti r(tutti);
  const auto& C = LOADTXT2::FrmCombustione;
  const float rapporto = t[0].Interno(), anticipo = t[1].Interno(), afr = t[2].Interno();
  const float rendimento = t[3].Interno(), potere = t[4].Interno();
  // Each box against the range its hint gives, refused with that range.
  const std::array<float, 5> v = {rapporto, anticipo, afr, rendimento, potere};
  const std::array<std::string, 5> nomi = {T(C, 3) + " (" + T(C, 8) + ")", T(C, 4) + " " + T(LOADTXT2::Common, 27),
                                           T(C, 5), T(C, 6), T(C, 7)};
  for (int k = 0; k < 5; ++k)
    if (!Generale::AmmessoDa(AmbitoCombustione(k), v[static_cast<size_t>(k)]) &&
        r(ValoreFuori(nomi[static_cast<size_t>(k)], k, AmbitoCombustione(k), v[static_cast<size_t>(k)])))
      return r.Primo();
  if (r.Alcuno()) return r.Primo();
  DatiCombustione d = attuali;
  d.RapportoCompressione = rapporto;
  d.AnticipoAccensione = anticipo;
  d.RapportoAriaBenzina = afr;
  d.RendimentoCombustione = rendimento;
  d.PotereCalorifico = potere;
  return d;
}

Generale::Ambito AmbitoCombustione(int k) {
  switch (k) {
  case 0:
    return {Oltre(4), Oltre(15), Numeri("")};
  case 1:
    return {Da(-10), Da(40), Numeri("\xB0")};
  case 2:
    return {Da(10), Da(16), Numeri("")};
  // The efficiency is a plain fraction: no unit.
  case 3:
    return {Da(0.7f), Da(1), Numeri("")};
  // The heating value is never converted: it keeps the internal unit's symbol.
  default:
    return {Da(30000), Da(50000), Numeri(Generale::SiglaPotereCalorifico)};
  }
}

std::string IntervalloCombustione(int k) {
  if (k == 5 || k == 6) return IntervalloVuoto(T(LOADTXT2::StatusBar, 26));
  if (k < 0 || k > 4) return {};
  const Generale::Ambito a = AmbitoCombustione(k);
  return Intervallo(a.minimo, a.massimo, a.scala);
}

Lancetta PuntaIndicatore(double larghezza, double altezza, float lunghezza, float inizio, float fondoScala,
                         float valore) {
  Lancetta l{};
  l.cx = static_cast<int32_t>(Platform::RoundHalfEven(larghezza / 2));
  l.cy = static_cast<int32_t>(Platform::RoundHalfEven(altezza / 2));
  const float theta = valore * 360 / fondoScala + inizio;
  l.x = static_cast<int32_t>(Platform::RoundHalfEven(lunghezza * std::cos(theta * Prest::GradoRadianti) + l.cx));
  l.y = static_cast<int32_t>(Platform::RoundHalfEven(l.cy - lunghezza * std::sin(theta * Prest::GradoRadianti)));
  return l;
}

// ---------------------------------------------------------------- exhaust page

namespace {
// The header inlet's diameter: from half the widest of the first transfer pair's widths to
// one and a half times the exhaust port's width.
constexpr float IngressoPerLarghezzaTravaso = 0.5f, IngressoPerLarghezzaScarico = 1.5f;
// The highest a partition's diameter takes where no wider one follows it (mm).
constexpr float DiametroPartizioneMassimo = 500;
// A convergent partition narrower than a few hundredths of a millimetre stops the run's pipe
// calculation: with no wider neighbour to follow, its diameter starts at that least value.
constexpr float DiametroConvergenteMinimo = 0.05f;
// The straight parts' and the cones' partitions' lengths (mm), both ends excluded.
constexpr float TrattoMinimo = 15, TrattoOltre = 2000;
// The duct from the cylinder (mm, the upper end excluded) and the duct's angle (degrees,
// the upper end excluded).
constexpr float CondottoCilindroOltre = 200, AngoloCondottoScaricoOltre = 50;

// The exhaust page's box k, in the numbering of its refusals, as they name it.
std::string NomeScarico(int k) {
  const auto& S = LOADTXT2::FrmSCARICO;
  const std::string& lunghezza = T(LOADTXT2::Unita, 38);
  auto partizione = [k](int prima, int ultima) { return k > prima && k <= prima + ultima; };
  // A partition's name keeps its number as written ("n°2").
  auto numerata = [&](int a, int b, int prima) {
    return T(S, a) + " " + T(S, b) + " n\xB0" + std::to_string(k - prima);
  };
  if (partizione(CasellaLDiv, 8)) return numerata(20, 15, CasellaLDiv);
  if (partizione(CasellaDDiv, 8)) return numerata(21, 15, CasellaDDiv);
  if (partizione(CasellaLConv, 4)) return numerata(20, 16, CasellaLConv);
  if (partizione(CasellaDConv, 4)) return numerata(21, 16, CasellaDConv);
  switch (k) {
  case 3: return NomeAngoloCondottoScarico();
  case CasellaLCilindro: return lunghezza + " " + T(S, 18) + " " + T(S, 19);
  case CasellaLIniziale: return lunghezza + " " + T(S, 13);
  case CasellaLCentrale: return lunghezza + " " + T(S, 17);
  case CasellaLFinale: return lunghezza + " " + T(S, 14);
  case CasellaDIniziale: return T(S, 11) + " " + T(S, 13);
  case CasellaDFinaleIniziale: return T(S, 12) + " " + T(S, 13);
  default: return T(S, 3 + k); // the data boxes 0..5
  }
}
// "name = value mm" of box k holding the length l (mm).
std::string OrigineScarico(int k, float l, float f) { return Generale::Origine(NomeScarico(k), l, Lunghezze(f)); }
Generale::Seguite SegueScarico(int k) { return {Generale::CasellaProva(Generale::PaginaScarico, k)}; }
float Oppure500(const Lettura& l, float f) {
  return Numero(l.testo) == 0 ? DiametroPartizioneMassimo : l.Interno(f);
}
// The upper end a divergent partition's diameter takes from the one after it, named unless
// no box stands there.
std::string OrigineOppure500(int k, const Lettura& l, float f) {
  return Numero(l.testo) == 0 ? std::string() : OrigineScarico(k, l.Interno(f), f);
}
} // namespace

float LarghezzaDisegnata(const DatiLuce& l) {
  const bool trapezio = l.Forma == FormaTrapezioRettangolo || l.Forma == FormaTrapezioIsoscele;
  return trapezio ? std::max(l.Larghezza, l.Quote(1)) : l.Larghezza;
}

namespace {
// The name of the dimension that gives a port's widest drawn width, as the shape dialog
// names it: a trapezoid's top width b where it is the wider.
bool TopDisegnato(const DatiLuce& l, float larghezza) { return larghezza == l.Quote(1) && larghezza > l.Larghezza; }
std::string NomeLarghezzaDisegnata(int k, const DatiLuce& l, float larghezza) {
  return TopDisegnato(l, larghezza) ? NomeLuce(k) + " - b" : NomeLarghezzaLuce(k, l);
}
// Its box on the port's page: the width, or the trapezoid's top width.
Generale::Seguite SegueLarghezzaDisegnata(int k, const DatiLuce& l, float larghezza) {
  return {Generale::CasellaLuce(k, !TopDisegnato(l, larghezza) ? 0 : l.Forma == FormaTrapezioRettangolo ? 2 : 3)};
}
} // namespace

void LimitiDiametroIngresso(const DatiLuce& scarico, const DatiLuce& travaso, LimitiScarico& lim) {
  lim.MassimoAngoloFase = scarico.AngoloApertura;
  lim.OrigineAngoloFase = Generale::Origine(NomeFasatura(0), scarico.AngoloApertura, Generale::ScalaNumero("\xB0"));
  lim.SegueAngoloFase = {Generale::CasellaProva(Generale::PaginaFasatura, 0)};
  // Both ends read the ports as this test draws them now: the first transfer's widest drawn
  // width, the exhaust's widest of its width, the width beside the bridge and its drawn top.
  const float primo = LarghezzaDisegnata(travaso);
  const float disegnata = LarghezzaDisegnata(scarico);
  const float luce = std::max(disegnata, scarico.Larghezza - scarico.LarghezzaTraversino);
  lim.MinimoDiametroIngresso = IngressoPerLarghezzaTravaso * primo;
  lim.MassimoDiametroIngresso = IngressoPerLarghezzaScarico * luce;
  const Generale::ScalaCasella l = Lunghezze(
      Generale::FattoreUnita[Generale::UnitaLunghezza] != 0 ? Generale::FattoreUnita[Generale::UnitaLunghezza] : 1.0f);
  lim.OrigineIngressoMinimo = Generale::Origine(NomeLarghezzaDisegnata(LuceTravaso1, travaso, primo), primo, l);
  lim.OrigineIngressoMassimo =
      Generale::Origine(NomeLarghezzaDisegnata(LuceScaricoPrincipale, scarico, luce), luce, l);
  lim.SegueIngressoMinimo = SegueLarghezzaDisegnata(LuceTravaso1, travaso, primo);
  lim.SegueIngressoMassimo = SegueLarghezzaDisegnata(LuceScaricoPrincipale, scarico, luce);
}

void CalcolaLimitiScarico(const TestiScarico& t, int n, float f, LimitiScarico& lim) {
  // The maximum phase from the minimum phase's speed up, and never below 1000 rpm.
  lim.MinimoRegimeFaseMassima = 1000;
  lim.OrigineRegimeFaseMassima.clear();
  if (const float v = Numero(t.dati[0].testo); v != 0) {
    const double r = Platform::RoundHalfEven(std::min(Prest::Massimo3(1000, v, 0), 32767.0f));
    lim.MinimoRegimeFaseMassima = static_cast<int16_t>(r);
    lim.OrigineRegimeFaseMassima = Generale::Origine(NomeScarico(0), lim.MinimoRegimeFaseMassima, Regimi());
  }
  lim.SegueRegimeFaseMassima = SegueScarico(0);
  // The initial section's end diameter between its start diameter and the first divergent
  // one; each divergent diameter between the one before it and the one after it (a box
  // that reads 0 leaves 500 mm, and a hidden box beyond the count is no neighbour of the
  // last shown partition).
  lim.MinimoDiametroUscita = t.dIniziale.Interno(f);
  lim.OrigineUscitaMinimo = OrigineScarico(CasellaDIniziale, lim.MinimoDiametroUscita, f);
  lim.MassimoDiametroUscita = Oppure500(t.dDiv[1], f);
  lim.OrigineUscitaMassimo = OrigineOppure500(CasellaDDiv + 1, t.dDiv[1], f);
  lim.SegueUscitaMinimo = SegueScarico(CasellaDIniziale);
  lim.SegueUscitaMassimo = SegueScarico(CasellaDDiv + 1);
  for (int j = 1; j <= 8; ++j) {
    const auto i = static_cast<size_t>(j);
    const int prima = j == 1 ? CasellaDFinaleIniziale : CasellaDDiv + j - 1;
    lim.MinimoDiametroDivergente[i] = (j == 1 ? t.dFinaleIniziale : t.dDiv[i - 1]).Interno(f);
    lim.OrigineDivergenteMinimo[i] = OrigineScarico(prima, lim.MinimoDiametroDivergente[i], f);
    lim.SegueDivergenteMinimo[i] = SegueScarico(prima);
    const bool ultima = j == 8 || j == n;
    lim.MassimoDiametroDivergente[i] = ultima ? DiametroPartizioneMassimo : Oppure500(t.dDiv[i + 1], f);
    lim.OrigineDivergenteMassimo[i] = ultima ? std::string() : OrigineOppure500(CasellaDDiv + j + 1, t.dDiv[i + 1], f);
    lim.SegueDivergenteMassimo[i] = ultima ? Generale::Seguite{} : SegueScarico(CasellaDDiv + j + 1);
  }
  // The convergent's first partition is narrower than the divergent's last shown (none
  // passes while that box reads 0), each other narrower than the one before it.
  const bool mostrata = n >= 1 && n <= 8;
  lim.MassimoDiametroConvergente[1] = mostrata ? t.dDiv[static_cast<size_t>(n)].Interno(f) : 0.0f;
  lim.OrigineConvergenteMassimo[1] =
      mostrata ? OrigineScarico(CasellaDDiv + n, lim.MassimoDiametroConvergente[1], f) : std::string();
  lim.SegueConvergenteMassimo[1] = mostrata ? SegueScarico(CasellaDDiv + n) : SegueScarico(4);
  for (size_t i = 2; i <= 4; ++i) {
    lim.MassimoDiametroConvergente[i] = Oppure500(t.dConv[i - 1], f);
    lim.OrigineConvergenteMassimo[i] = OrigineOppure500(CasellaDConv + static_cast<int>(i) - 1, t.dConv[i - 1], f);
    lim.SegueConvergenteMassimo[i] = SegueScarico(CasellaDConv + static_cast<int>(i) - 1);
  }
  lim.MinimoDiametroConvergente.fill(0);
}

std::optional<int16_t> ConteggioPartizioni(std::string_view testo, int massimo) {
  const float v = Numero(testo);
  if (v == 0 || v > massimo) return std::nullopt;
  const auto n = Intero16(testo);
  // A value that rounds to no partition (or below) is ignored: count, boxes and lines stay.
  if (!n || *n < 1) return std::nullopt;
  return n;
}

float LunghezzaTotale(const TestiScarico& t, int n, int m, float f) {
  DatiScarico d;
  d.LunghezzaIniziale = t.lIniziale.Interno(f);
  d.LunghezzaCentrale = t.lCentrale.Interno(f);
  d.PartizioniDivergente = static_cast<int16_t>(n);
  d.PartizioniConvergente = static_cast<int16_t>(m);
  for (size_t k = 1; k <= 8; ++k) d.LunghezzeDivergente[k] = t.lDiv[k].Interno(f);
  for (size_t k = 1; k <= 4; ++k) d.LunghezzeConvergente[k] = t.lConv[k].Interno(f);
  return Calcoli::TotaleScarico(d);
}

std::string NomeAngoloCondottoScarico() {
  return T(LOADTXT2::FrmAlimentazione, 5) + " " + T(LOADTXT2::Common, 21) + " / " + T(LOADTXT2::FrmAlimentazione, 10);
}

Esito<DatiScarico> ControllaScarico(const TestiScarico& t, const LimitiScarico& lim, float f,
                                    const DatiScarico& attuali, std::vector<Rifiuto>* tutti) {
  Rifiuti r(tutti);
  // Each box against the range its hint gives, refused with that range and named as the
  // page names it (a partition's name as written).
  auto fuori = [&](int k, float valore) {
    const std::string nome = NomeScarico(k);
    const Generale::Ambito ambito = AmbitoScarico(k, lim, f);
    const std::string condizione = Generale::CondizioneIntervallo(ambito);
    // A partition's number keeps its "n°" as written when the message puts the name in
    // upper case.
    const size_t numero = k > CasellaLDiv ? nome.rfind(" n\xB0") : std::string::npos;
    const std::string mostrato =
        numero == std::string::npos ? nome : Platform::UCase(nome.substr(0, numero)) + nome.substr(numero);
    return Rifiuto{Generale::MessaggioValoreErrato(mostrato, condizione, numero == std::string::npos), k, nome,
                   condizione, Generale::SeguiteDa(ambito, valore)};
  };
  auto dentro = [&](int k, float v) { return Generale::AmmessoDa(AmbitoScarico(k, lim, f), v); };
  // A refused box stops the check unless every refusal is wanted; a box that reads no
  // whole number where it takes one is refused too.
  auto rifiutata = [&](int k, std::optional<float> v) { return !(v && dentro(k, *v)) && r(fuori(k, v.value_or(0))); };
  auto intero = [](const std::optional<int16_t>& v) { return v ? std::optional<float>(*v) : std::nullopt; };
  std::optional<int16_t> regimeMinimo, regimeMassimo;
  float angoloFase = 0;
  if (t.fasaturaVariabile) {
    regimeMinimo = Intero16(t.dati[0].testo);
    if (rifiutata(0, intero(regimeMinimo))) return r.Primo();
    angoloFase = t.dati[1].Interno();
    if (rifiutata(1, angoloFase)) return r.Primo();
    regimeMassimo = Intero16(t.dati[2].testo);
    if (rifiutata(2, intero(regimeMassimo))) return r.Primo();
  }
  const float angoloCondotto = t.dati[3].Interno();
  if (rifiutata(3, angoloCondotto)) return r.Primo();
  // A refused count leaves its cone's partitions unchecked: which of them it shows is not
  // known (nor, for the divergent cone, the last one the convergent's first follows).
  auto n = Intero16(t.dati[4].testo);
  const bool divergente = n && dentro(4, *n);
  if (!divergente) {
    if (r(fuori(4, n.value_or(0)))) return r.Primo();
    n = 0;
  }
  auto m = Intero16(t.dati[5].testo);
  if (!m || !dentro(5, *m)) {
    if (r(fuori(5, m.value_or(0)))) return r.Primo();
    m = 0;
  }
  const float lCilindro = t.lCilindro.Interno(f);
  if (rifiutata(CasellaLCilindro, lCilindro)) return r.Primo();
  const float lIniziale = t.lIniziale.Interno(f);
  if (rifiutata(CasellaLIniziale, lIniziale)) return r.Primo();
  const float lCentrale = t.lCentrale.Interno(f);
  if (rifiutata(CasellaLCentrale, lCentrale)) return r.Primo();
  const float lFinale = t.lFinale.Interno(f);
  if (rifiutata(CasellaLFinale, lFinale)) return r.Primo();
  const float dIngresso = t.dIniziale.Interno(f);
  if (rifiutata(CasellaDIniziale, dIngresso)) return r.Primo();
  const float dUscita = t.dFinaleIniziale.Interno(f);
  if (rifiutata(CasellaDFinaleIniziale, dUscita)) return r.Primo();
  for (int k = 1; k <= *n; ++k)
    if (rifiutata(CasellaLDiv + k, t.lDiv[k].Interno(f))) return r.Primo();
  for (int k = 1; k <= *n; ++k)
    if (rifiutata(CasellaDDiv + k, t.dDiv[k].Interno(f))) return r.Primo();
  for (int k = 1; k <= *m; ++k)
    if (rifiutata(CasellaLConv + k, t.lConv[k].Interno(f))) return r.Primo();
  for (int k = divergente ? 1 : 2; k <= *m; ++k)
    if (rifiutata(CasellaDConv + k, t.dConv[k].Interno(f))) return r.Primo();
  if (r.Alcuno()) return r.Primo();

  DatiScarico d = attuali;
  d.FasaturaVariabile = t.fasaturaVariabile ? -1 : 0;
  if (t.fasaturaVariabile) {
    d.RegimeFaseMinima = *regimeMinimo;
    d.RegimeFaseMassima = *regimeMassimo;
    d.AngoloFaseMinima = angoloFase;
  }
  d.AngoloCondottoScarico = angoloCondotto;
  d.PartizioniDivergente = *n;
  d.PartizioniConvergente = *m;
  d.LunghezzaCondottoCilindro = lCilindro;
  d.DiametroInizialeIngresso = dIngresso;
  d.DiametroInizialeUscita = dUscita;
  d.LunghezzaIniziale = lIniziale;
  d.LunghezzaCentrale = lCentrale;
  d.LunghezzaFinale = lFinale;
  for (int k = 1; k <= *n; ++k) {
    d.LunghezzeDivergente[k] = t.lDiv[k].Interno(f);
    d.DiametriDivergente[k] = t.dDiv[k].Interno(f);
  }
  for (int k = 1; k <= *m; ++k) {
    d.LunghezzeConvergente[k] = t.lConv[k].Interno(f);
    d.DiametriConvergente[k] = t.dConv[k].Interno(f);
  }
  // Derived from what is stored, so a store of the same lengths gives the same total.
  d.LunghezzaTotale = Calcoli::TotaleScarico(d);
  return d;
}

Generale::Ambito AmbitoScarico(int k, const LimitiScarico& lim, float f) {
  const ScalaCasella l = Lunghezze(f);
  auto partizione = [k](int prima, int ultima) { return k > prima && k <= prima + ultima; };
  if (partizione(CasellaLDiv, 8) || partizione(CasellaLConv, 4)) k = CasellaLIniziale;
  if (partizione(CasellaDDiv, 8)) {
    const auto j = static_cast<size_t>(k - CasellaDDiv);
    return {Da(lim.MinimoDiametroDivergente[j], lim.OrigineDivergenteMinimo[j], lim.SegueDivergenteMinimo[j]),
            Da(lim.MassimoDiametroDivergente[j], lim.OrigineDivergenteMassimo[j], lim.SegueDivergenteMassimo[j]), l};
  }
  if (partizione(CasellaDConv, 4)) {
    const auto i = static_cast<size_t>(k - CasellaDConv);
    const float minimo = lim.MinimoDiametroConvergente[i];
    return {minimo < DiametroConvergenteMinimo ? Da(DiametroConvergenteMinimo) : Oltre(minimo),
            Oltre(lim.MassimoDiametroConvergente[i], lim.OrigineConvergenteMassimo[i], lim.SegueConvergenteMassimo[i]),
            l};
  }
  switch (k) {
  case 0:
    return {Da(1000), Da(RegimeFaseScaricoMassimo), Regimi()};
  case 1:
    return {Da(0), Da(lim.MassimoAngoloFase, lim.OrigineAngoloFase, lim.SegueAngoloFase), Numeri("\xB0")};
  case 2:
    return {Da(lim.MinimoRegimeFaseMassima, lim.OrigineRegimeFaseMassima, lim.SegueRegimeFaseMassima),
            Da(RegimeFaseScaricoMassimo), Regimi()};
  case 3:
    return {Da(0), Oltre(AngoloCondottoScaricoOltre), Numeri("\xB0")};
  case 4:
    return {Da(1), Da(8), Conteggi()};
  case 5:
    return {Da(1), Da(4), Conteggi()};
  case CasellaLCilindro:
    return {Da(0), Oltre(CondottoCilindroOltre), l};
  case CasellaDIniziale:
    return {Da(lim.MinimoDiametroIngresso, lim.OrigineIngressoMinimo, lim.SegueIngressoMinimo),
            Da(lim.MassimoDiametroIngresso, lim.OrigineIngressoMassimo, lim.SegueIngressoMassimo), l};
  case CasellaDFinaleIniziale:
    return {Da(lim.MinimoDiametroUscita, lim.OrigineUscitaMinimo, lim.SegueUscitaMinimo),
            Da(lim.MassimoDiametroUscita, lim.OrigineUscitaMassimo, lim.SegueUscitaMassimo), l};
  default: // the cones' and the straight parts' lengths
    return {Oltre(TrattoMinimo), Oltre(TrattoOltre), l};
  }
}

std::string IntervalloScarico(int codice, const LimitiScarico& lim, int dc, int cc, float f) {
  dc = std::clamp(dc, 1, 8);
  cc = std::clamp(cc, 1, 4);
  // The hints' codes: 0..5 the data boxes, then the lengths of the central, cylinder,
  // initial and final parts, of the divergent and convergent partitions, the initial part's
  // two diameters, the tail (no range) and the shown partitions' diameters.
  // clang-format off
  static constexpr std::array<int, 17> casella = {
      0, 1, 2, 3, 4, 5, CasellaLCentrale, CasellaLCilindro, CasellaLIniziale, CasellaLFinale, CasellaLDiv + 1,
      CasellaLConv + 1, CasellaDIniziale, CasellaDFinaleIniziale, -1, CasellaDDiv, CasellaDConv};
  // clang-format on
  if (codice < 0 || codice >= static_cast<int>(casella.size())) return {};
  if (codice == 14) return IntervalloVuoto(T(LOADTXT2::StatusBar, 26));
  int k = casella[static_cast<size_t>(codice)];
  if (codice == 15) k += dc;
  if (codice == 16) k += cc;
  const Generale::Ambito a = AmbitoScarico(k, lim, f);
  return Intervallo(a.minimo, a.massimo, a.scala);
}

std::array<int16_t, 11> OffsetLinee(int n, float passo) {
  std::array<int16_t, 11> o{};
  int16_t c = 0;
  for (int i = 1; i <= n + 1 && i <= 10; ++i) {
    o[i] = c;
    c = static_cast<int16_t>(Platform::RoundHalfEven(c + passo));
  }
  return o;
}

} // namespace Entry

namespace Entry {

std::vector<QLineF> LineeDivergente(int n) {
  std::vector<QLineF> l(1);
  if (n < 1 || n > 8) return l;
  const auto o = OffsetLinee(n, 1950.0f / static_cast<float>(n));
  const double t = std::tan(10 * Prest::PiGreco / 180);
  for (int i = 1; i <= n + 1; ++i) {
    const double x = 3150 + o[static_cast<size_t>(i)], c = o[static_cast<size_t>(i)] * t;
    l.emplace_back(x, 1300 - c, x, 1850 + c);
  }
  return l;
}

std::vector<QLineF> LineeConvergente(int m) {
  std::vector<QLineF> l(1);
  if (m < 1 || m > 4) return l;
  const auto o = OffsetLinee(m, 1500.0f / static_cast<float>(m));
  const double t = std::tan(20 * Prest::PiGreco / 180);
  for (int i = 1; i <= m + 1; ++i) {
    const double x = 5850 + o[static_cast<size_t>(i)], d = o[static_cast<size_t>(i)] * t;
    l.emplace_back(x, 950 + d, x, 2150 - d);
  }
  return l;
}

void PaginaScarico::Imposta(CasellaScarico c, int k, const Lettura& testo) {
  auto& t = testi;
  bool lunghezza = false;
  switch (c) {
  case CasellaScarico::Dati:
    if (k < 0 || k > 5) return;
    t.dati[static_cast<size_t>(k)] = testo;
    if (k == 4) {
      if (auto nuovo = ConteggioPartizioni(testo.testo, 8)) {
        n = *nuovo;
        ridisegna = true;
        lunghezza = true;
      }
    }
    if (k == 5) {
      if (auto nuovo = ConteggioPartizioni(testo.testo, 4)) {
        m = *nuovo;
        ridisegna = true;
        lunghezza = true;
      }
    }
    break;
  case CasellaScarico::LCilindro:
    t.lCilindro = testo;
    break;
  case CasellaScarico::DIniziale:
    t.dIniziale = testo;
    break;
  case CasellaScarico::DFinaleIniziale:
    t.dFinaleIniziale = testo;
    break;
  case CasellaScarico::LIniziale:
    t.lIniziale = testo, lunghezza = true;
    break;
  case CasellaScarico::LCentrale:
    t.lCentrale = testo, lunghezza = true;
    break;
  case CasellaScarico::LFinale:
    t.lFinale = testo;
    break;
  case CasellaScarico::DDiv:
    if (k < 1 || k > 8) return;
    t.dDiv[static_cast<size_t>(k)] = testo;
    break;
  case CasellaScarico::LDiv:
    if (k < 1 || k > 8) return;
    t.lDiv[static_cast<size_t>(k)] = testo;
    lunghezza = Numero(testo.testo) != 0;
    break;
  case CasellaScarico::DConv:
    if (k < 1 || k > 4) return;
    t.dConv[static_cast<size_t>(k)] = testo;
    if (Numero(testo.testo) != 0 && k == m) coda = testo.testo;
    break;
  case CasellaScarico::LConv:
    if (k < 1 || k > 4) return;
    t.lConv[static_cast<size_t>(k)] = testo;
    lunghezza = Numero(testo.testo) != 0;
    break;
  }
  if (lunghezza) totale = LunghezzaTotale(t, n, m, f);
  // Every range follows the boxes as they stand, whichever box changed.
  CalcolaLimitiScarico(t, n, f, limiti);
}

void PaginaScarico::Carica(const DatiScarico& d, const DatiLuce& scarico, const DatiLuce& travaso, bool memorizzati) {
  const std::string& fa = Generale::FormatoUnita[Generale::UnitaAdimensionale];
  const std::string& fl = Generale::FormatoUnita[Generale::UnitaLunghezza];
  const bool inserito = d.Inserito == -1;
  auto testo = [&](double valore, const std::string& formato, double riserva) {
    if (memorizzati) return Lettura(Generale::TestoEsatto(static_cast<float>(valore)));
    return Lettura(Generale::TestoNumero(std::string(), valore, formato, 0, riserva));
  };
  // A length or diameter: its text in the user's unit, carrying the stored value.
  auto lunghezza = [&](float mm, double riserva) {
    if (memorizzati) return Lettura(Generale::TestoEsatto(mm * f), mm);
    return Generale::LetturaNumero(mm * f, mm, fl, riserva);
  };
  // A stored group keeps a stored 0 where 0 passes the rule, when the user stored it: the
  // minimum-phase angle is stored only with variable timing on, and a 0 left from a group
  // stored with it off shows the default as before, not a value nobody typed.
  auto angolo = [&](float valore, double riserva, bool memorizzato = true) {
    if (memorizzati) return Lettura(Generale::TestoEsatto(valore), valore);
    if (inserito && memorizzato && valore == 0) return Lettura(Generale::FormattaNumero(0.0, fa), 0.0f);
    return Generale::LetturaNumero(valore, valore, fa, riserva);
  };
  const TestiScarico prima = testi;
  testi = TestiScarico{};
  limiti = LimitiScarico{};
  n = d.PartizioniDivergente != 0 ? d.PartizioniDivergente : 2;
  m = d.PartizioniConvergente != 0 ? d.PartizioniConvergente : 1;
  n = std::clamp<int16_t>(n, 1, 8);
  m = std::clamp<int16_t>(m, 1, 4);
  // The loading fills the partitions within the counts only: boxes beyond them keep what
  // the user typed while the page stays loaded.
  for (size_t k = static_cast<size_t>(n) + 1; k <= 8; ++k) {
    testi.dDiv[k] = prima.dDiv[k];
    testi.lDiv[k] = prima.lDiv[k];
  }
  for (size_t k = static_cast<size_t>(m) + 1; k <= 4; ++k) {
    testi.dConv[k] = prima.dConv[k];
    testi.lConv[k] = prima.lConv[k];
  }
  testi.fasaturaVariabile = d.FasaturaVariabile == -1;
  Imposta(CasellaScarico::Dati, 0, testo(d.RegimeFaseMinima, fa, 5000));
  // A minimum phase not yet typed opens with the exhaust's own timing (no variation yet),
  // the earliest its range takes.
  Imposta(CasellaScarico::Dati, 1,
          angolo(d.AngoloFaseMinima, std::min(180.0f, scarico.AngoloApertura), testi.fasaturaVariabile));
  Imposta(CasellaScarico::Dati, 2, testo(d.RegimeFaseMassima, fa, 10000));
  Imposta(CasellaScarico::Dati, 3, angolo(d.AngoloCondottoScarico, 15));
  Imposta(CasellaScarico::Dati, 4, testo(d.PartizioniDivergente, "0", 2));
  Imposta(CasellaScarico::Dati, 5, testo(d.PartizioniConvergente, "0", 1));
  Imposta(CasellaScarico::LCilindro, 0, lunghezza(d.LunghezzaCondottoCilindro, 0));
  Imposta(CasellaScarico::DIniziale, 0, lunghezza(d.DiametroInizialeIngresso, 30 * f));
  Imposta(CasellaScarico::DFinaleIniziale, 0, lunghezza(d.DiametroInizialeUscita, 38 * f));
  Imposta(CasellaScarico::LIniziale, 0, lunghezza(d.LunghezzaIniziale, 150 * f));
  Imposta(CasellaScarico::LCentrale, 0, lunghezza(d.LunghezzaCentrale, 150 * f));
  coda = testo(d.DiametriConvergente[static_cast<size_t>(m)] * f, fl, 110 * f).testo;
  Imposta(CasellaScarico::LFinale, 0, lunghezza(d.LunghezzaFinale, 200 * f));
  for (int k = 1; k <= n; ++k) {
    Imposta(CasellaScarico::DDiv, k, lunghezza(d.DiametriDivergente[static_cast<size_t>(k)], 54.0 * k * f));
    Imposta(CasellaScarico::LDiv, k, lunghezza(d.LunghezzeDivergente[static_cast<size_t>(k)], 200 * f));
  }
  for (int k = 1; k <= m; ++k) {
    Imposta(CasellaScarico::DConv, k, lunghezza(d.DiametriConvergente[static_cast<size_t>(k)], 22.0 / k * f));
    Imposta(CasellaScarico::LConv, k, lunghezza(d.LunghezzeConvergente[static_cast<size_t>(k)], 150 * f));
  }
  totale = LunghezzaTotale(testi, n, m, f);
  LimitiDiametroIngresso(scarico, travaso, limiti);
}

} // namespace Entry
