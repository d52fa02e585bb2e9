#include "entry/RegoleDati.h"

#include <algorithm>
#include <cmath>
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

namespace Entry {

namespace {

using LOADTXT2::Testo;
const std::string& T(const LOADTXT2::Sezione& s, int n) { return Testo(s, n); }

const std::string& FormatoLunghezza() { return Generale::FormatoUnita[Generale::UnitaLunghezza]; }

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
ScalaCasella Conteggi() {
  ScalaCasella s = Generale::ScalaNumero("", true);
  s.formato = "##0";
  return s;
}
ScalaCasella Regimi() { return Generale::ScalaNumero("RPM", true); }
// "[StatusBar] 26 [min; max] unit".
std::string Intervallo(Estremo minimo, Estremo massimo, const ScalaCasella& s) {
  return Generale::TestoIntervalloAmmesso(T(LOADTXT2::StatusBar, 26), minimo, massimo, s);
}
std::string IntervalloVuoto(const std::string& prefisso) { return prefisso + " [; ] "; }

std::string Lunghezza(float mm, float f) { return Generale::FormattaNumero(mm * f, FormatoLunghezza()); }

// The tighter of two lower ends, and of two upper ends (at one limit the excluding one).
Estremo Maggiore(Estremo a, Estremo b) {
  if (a.limite != b.limite) return a.limite > b.limite ? a : b;
  return {a.limite, a.incluso && b.incluso};
}
Estremo Minore(Estremo a, Estremo b) {
  if (a.limite != b.limite) return a.limite < b.limite ? a : b;
  return {a.limite, a.incluso && b.incluso};
}
// A range no value passes.
bool AmbitoVuoto(const Generale::Ambito& a) {
  return a.minimo.limite > a.massimo.limite ||
         (a.minimo.limite == a.massimo.limite && !(a.minimo.incluso && a.massimo.incluso));
}

} // namespace

Rifiuto ValoreErrato(std::string_view nome, int casella) {
  return {Generale::MessaggioValoreErrato(nome), casella, std::string(nome), {}};
}

Rifiuto ValoreFuori(std::string_view nome, int casella, const Generale::Ambito& ambito) {
  return RegolaViolata(nome, casella, Generale::CondizioneIntervallo(ambito));
}

Rifiuto RegolaViolata(std::string_view nome, int casella, const std::string& condizione) {
  return {Generale::MessaggioValoreErrato(nome, condizione), casella, std::string(nome), condizione};
}

void MostraRifiuto(const Rifiuto& r) {
  Platform::Beep();
  Platform::MsgBox(r.messaggio, Platform::vbCritical | Platform::vbOKOnly);
}

float Numero(std::string_view testo) { return static_cast<float>(Platform::Val(testo)); }

std::optional<int16_t> Intero16(std::string_view testo) {
  return Platform::ToInt16Checked(Platform::RoundHalfEven(Platform::Val(testo)));
}

// ---------------------------------------------------------------- crank page

Esito<ValoriManovellismo> ControllaManovellismo(const std::array<Lettura, 4>& t, float f) {
  ValoriManovellismo v;
  // A value out of its box's range is refused with the range the box's hint gives.
  auto fuori = [&](int nome, int k) {
    const auto a = AmbitoManovellismo(k, t, f);
    return a ? ValoreFuori(T(LOADTXT2::FrmMANOV, nome), k, *a) : ValoreErrato(T(LOADTXT2::FrmMANOV, nome), k);
  };
  v.Alesaggio = t[0].Interno(f);
  if (v.Alesaggio == 0 || v.Alesaggio < 30 || v.Alesaggio > 100) return fuori(3, 0);
  v.Corsa = t[1].Interno(f);
  if (v.Corsa == 0 || v.Corsa < 0 || v.Corsa > static_cast<float>(2 * v.Alesaggio)) return fuori(4, 1);
  v.LunghezzaBiella = t[2].Interno(f);
  const float minimo = 1.2f * v.Corsa, massimo = 3.5f * v.Corsa;
  if (v.LunghezzaBiella == 0 || v.LunghezzaBiella < minimo || v.LunghezzaBiella > massimo) return fuori(5, 2);
  const auto regime = Intero16(t[3].testo);
  if (!regime || *regime < 100 || *regime >= 23000) return fuori(24, 3);
  v.RegimeStudio = *regime;
  return v;
}

void MemorizzaManovellismo(DatiManovellismo& d, const ValoriManovellismo& v) {
  d.Alesaggio = v.Alesaggio;
  d.Corsa = v.Corsa;
  d.LunghezzaBiella = v.LunghezzaBiella;
  d.RegimeStudio = v.RegimeStudio;
}

float MassimoManovellismo(int k, const std::array<Lettura, 4>& t, float f) {
  switch (k) {
  case 0:
    return 100 * f;
  case 1:
    return 2 * Numero(t[0].testo);
  case 2:
    return 3.5f * Numero(t[1].testo);
  case 3:
    return 23000;
  default:
    return 0;
  }
}

std::optional<Generale::Ambito> AmbitoManovellismo(int k, const std::array<Lettura, 4>& t, float f) {
  switch (k) {
  case 0:
    return Generale::Ambito{Da(30), Da(100), Lunghezze(f)};
  case 1:
    if (Numero(t[0].testo) == 0) return std::nullopt;
    return Generale::Ambito{Oltre(0), Da(static_cast<float>(2 * t[0].Interno(f))), Lunghezze(f)};
  case 2: {
    if (Numero(t[1].testo) == 0) return std::nullopt;
    const float corsa = t[1].Interno(f);
    return Generale::Ambito{Da(1.2f * corsa), Da(3.5f * corsa), Lunghezze(f)};
  }
  case 3:
    return Generale::Ambito{Da(100), Oltre(23000), Regimi()};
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
    int ultimo = 45 * 100;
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
                                    const LimitiLamelle& lim, float f, const DatiLamelle& attuali) {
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

  // A value out of its box's range is refused with the range the box's hint gives.
  auto fuori = [&](int nome, int k) { return ValoreFuori(T(L, nome), k, AmbitoLamelle(k, scelta.materiale, lim, f)); };
  if (!petali || *petali < 2 || *petali > 8) return fuori(8, 0);
  if (!luci || *luci < 2 || *luci > 8) return fuori(9, 1);
  if (*luci % *petali != 0)
    return RegolaViolata(T(L, 9), 1,
                         T(M, 17) + ": " + Platform::UCase(T(L, 22)) + "(" + T(L, 9) + " / " + T(L, 8) + ") <> 0");
  if (!(larghezzaPetalo > 0 && larghezzaPetalo <= 50)) return fuori(10, 2);
  const Spessori s = SpessoreAmmesso(scelta.materiale);
  if (!(spessore >= s.minimo && spessore <= s.massimo)) return fuori(11, 3);
  if (!(larghezzaLuce >= LatoLuceLamelleMinimo && larghezzaLuce <= 50)) return fuori(12, 4);
  const float areaLuci = static_cast<float>(*luci * larghezzaLuce);
  const float areaPetali = static_cast<float>(*petali * larghezzaPetalo);
  if (!(areaLuci < areaPetali))
    return RegolaViolata(T(L, 12), 4,
                         T(M, 17) + ": (" + T(L, 12) + " x " + T(L, 9) + ") < (" + T(L, 10) + " x " + T(L, 8) + ")");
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
  // Where the other box's value leaves the two rules no common range, the range is the
  // box's own, and a value within it breaks the rule tying them: that rule is named.
  auto entrambe = [&](int nome, int k, float valore, const std::string& regola) {
    const Generale::Ambito a = AmbitoLamelle(k, scelta.materiale, letti, f);
    return Generale::AmmessoDa(a, valore) ? RegolaViolata(T(L, nome), k, regola) : ValoreFuori(T(L, nome), k, a);
  };
  const std::string regolaLuce = T(M, 17) + ": " + T(L, 13) + " < " + Lunghezza(lunghezzaLibera, f);
  if (!(lunghezzaLuce >= LatoLuceLamelleMinimo && lunghezzaLuce <= 45 && lunghezzaLuce < lunghezzaLibera))
    return entrambe(13, 5, lunghezzaLuce, regolaLuce);
  if (!(raggioLuce >= 0 && raggioLuce <= lim.RaggioLuceMassimo)) return fuori(14, 6);
  const float V = letti.LiberaPetaliMinima, W = letti.LiberaPetaliMassima;
  const bool sopraMinima =
      letti.LunghezzaLiberaMinima > 0 ? lunghezzaLibera >= letti.LunghezzaLiberaMinima : lunghezzaLibera > 0;
  if (!(sopraMinima && lunghezzaLibera <= 45 && lunghezzaLibera >= V && lunghezzaLibera <= W))
    return entrambe(15, 7, lunghezzaLibera, T(M, 18) + ": [" + Lunghezza(V, f) + "; " + Lunghezza(W, f) + "]");
  if (!(semiangolo > 0 && semiangolo <= 50)) return fuori(16, 8);
  if (scelta.stop) {
    // The stop height's range follows from the free length and the radius: the radius is
    // checked first, against the least value that leaves the height a range, and the
    // height against the range of the values read here, whatever limits the page holds.
    LimitiLamelle stop = lim;
    const auto raggi = RaggiStop(lunghezzaLibera);
    // The free length's least value leaves some radius; a smaller one was refused above.
    if (raggi) std::tie(stop.RaggioStopMinimo, stop.RaggioStopMassimo) = *raggi;
    if (!raggi || !(raggioStop >= stop.RaggioStopMinimo && raggioStop <= stop.RaggioStopMassimo))
      return ValoreFuori(T(L, 23), 10, AmbitoLamelle(10, scelta.materiale, stop, f));
    std::tie(stop.AltezzaStopMinima, stop.AltezzaStopMassima) = LimitiAltezzaStopMostrati(lunghezzaLibera, raggioStop);
    if (!(altezzaStop > stop.AltezzaStopMinima && altezzaStop <= stop.AltezzaStopMassima))
      return ValoreFuori(T(L, 24), 9, AmbitoLamelle(9, scelta.materiale, stop, f));
  }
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

float MassimoLamelle(int k, const std::string& materiale, const LimitiLamelle& lim, float f) {
  switch (k) {
  case 0:
  case 1:
    return 8;
  case 2:
  case 4:
    return 50 * f;
  case 3:
    return SpessoreAmmesso(materiale).massimo * f;
  case 5:
  case 7: {
    // The upper end the hint shows, both rules in it.
    const Generale::Ambito a = AmbitoLamelle(k, materiale, lim, f);
    return Numero(Generale::TestoEstremo(a.massimo, false, a.scala));
  }
  case 6:
    return lim.RaggioLuceMassimo * f;
  case 8:
    return 50;
  case 9:
    return lim.AltezzaStopMassima * f;
  case 10:
    return lim.RaggioStopMassimo * f;
  default:
    return 0;
  }
}

Generale::Ambito AmbitoLamelle(int k, const std::string& materiale, const LimitiLamelle& lim, float f) {
  const ScalaCasella l = Lunghezze(f);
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
    // Shorter than the free length too, once there is one.
    const Generale::Ambito proprio{Da(LatoLuceLamelleMinimo), Da(45), l};
    const Generale::Ambito entrambi{proprio.minimo, Minore(proprio.massimo, Oltre(lim.LunghezzaLibera)), l};
    return lim.LunghezzaLibera > 0 && !AmbitoVuoto(entrambi) ? entrambi : proprio;
  }
  case 7: {
    // Within the free lengths the petals take too, once their counts and width give them.
    const Generale::Ambito proprio{lim.LunghezzaLiberaMinima > 0 ? Da(lim.LunghezzaLiberaMinima) : Oltre(0), Da(45), l};
    const Generale::Ambito entrambi{Maggiore(proprio.minimo, Da(lim.LiberaPetaliMinima)),
                                    Minore(proprio.massimo, Da(lim.LiberaPetaliMassima)), l};
    return lim.LiberaPetaliMassima > 0 && !AmbitoVuoto(entrambi) ? entrambi : proprio;
  }
  case 6:
    return {Da(0), Da(lim.RaggioLuceMassimo), l};
  case 8:
    return {Oltre(0), Da(50), Numeri("\xB0")};
  case 9:
    return {Oltre(lim.AltezzaStopMinima), Da(lim.AltezzaStopMassima), l};
  default:
    return {Da(lim.RaggioStopMinimo), Da(lim.RaggioStopMassimo), l};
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
  l.VenturiMinimo = 0.2f * alesaggio;
  l.VenturiMassimo = 0.9f * alesaggio;
  const double V = cilindrata / 1000.0;
  l.VolumeCarterMinimo = static_cast<float>(std::floor(V * (1.0 / 1.0) + 0.5));
  l.VolumeCarterMassimo = static_cast<float>(std::floor(V * (1.0 / static_cast<double>(0.1f)) + 0.5));
  for (int c = 1; c <= 3; ++c) l.LarghezzaLuciTravaso[c] = p.Luci[LuceTravaso1 + c - 1].Larghezza;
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
                                                const DatiProva& p, float fL, float fV) {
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

  // A value out of its box's range is refused with the range the box's hint gives.
  auto fuori = [&](const std::string& nome, int k) {
    return ValoreFuori(nome, k, AmbitoAlimentazione(k, lim, fL, fV));
  };
  if (!(venturi > lim.VenturiMinimo && venturi < lim.VenturiMassimo)) return fuori(T(A, 3) + " " + T(A, 16), 0);
  if (!(condotto > 15 && condotto < 500)) return fuori(T(A, 4) + " " + T(LOADTXT2::Common, 20), 1);
  if (!(angolo >= 0 && angolo <= AngoloCondottoAspirazioneMassimo))
    return fuori(T(A, 5) + " " + T(LOADTXT2::Common, 20) + " / " + T(A, 10), 2);
  if (!(carter >= lim.VolumeCarterMinimo && carter <= lim.VolumeCarterMassimo)) return fuori(T(A, 6), 3);
  if (valvola && !(apertura > 0 && apertura <= 200)) return fuori(T(A, 15), 4);
  if (!(lunghezzaTravasi >= 15 && lunghezzaTravasi <= 200))
    return fuori(T(A, 8) + " " + T(C, 5), CasellaLunghezzaTravasi);
  const int numero = p.Alimentazione.NumeroTravasi;
  for (int c = 1; c <= std::min(numero, 3); ++c) {
    if (p.Luci[LuceTravaso1 + c - 1].Presente != -1) continue;
    if (!(larghezza[c] > 0.5f && larghezza[c] <= lim.LarghezzaLuciTravaso[c]))
      return fuori(T(A, 7) + " " + T(C, 5) + " " + std::to_string(c) + " " + T(LOADTXT2::DiagrammaDistribuzione, 4),
                   CasellaLarghezzaTravaso + c - 1);
  }
  for (int c = 1; c <= std::min(numero, 4); ++c) {
    const int luce = c == 4 ? LuceBoost : LuceTravaso1 + c - 1;
    if (p.Luci[luce].Presente != -1) continue;
    if (!(angoli[c] > 0 && angoli[c] <= 80)) {
      const std::string D = c == 4 ? T(C, 6) + " " + T(C, 47)
                                   : T(C, 5) + " " + std::to_string(c) + " " + T(LOADTXT2::DiagrammaDistribuzione, 4);
      return fuori(T(A, 5) + " " + D + " / " + T(A, 10), CasellaAngoloTravaso + c - 1);
    }
  }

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
  if (k >= CasellaAngoloTravaso) return {Oltre(0), Da(80), Numeri("\xB0")};
  if (k >= CasellaLarghezzaTravaso)
    return {Oltre(0.5f), Da(lim.LarghezzaLuciTravaso[static_cast<size_t>(k - CasellaLarghezzaTravaso) + 1]),
            Lunghezze(fL)};
  switch (k) {
  case 0:
    return {Oltre(lim.VenturiMinimo), Oltre(lim.VenturiMassimo), Lunghezze(fL)};
  case 1:
    return {Oltre(15), Oltre(500), Lunghezze(fL)};
  case 2:
    return {Da(0), Da(AngoloCondottoAspirazioneMassimo), Numeri("\xB0")};
  case 3: {
    ScalaCasella v = Generale::ScalaDi(Generale::UnitaCilindrata);
    v.fattore = fV;
    return {Da(lim.VolumeCarterMinimo), Da(lim.VolumeCarterMassimo), v};
  }
  case 4:
    return {Oltre(0), Da(200), Numeri("")};
  default:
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

Esito<DatiCombustione> ControllaCombustione(const std::array<Lettura, 5>& t, const DatiCombustione& attuali) {
  const auto& C = LOADTXT2::FrmCombustione;
  const float rapporto = t[0].Interno(), anticipo = t[1].Interno(), afr = t[2].Interno();
  const float rendimento = t[3].Interno(), potere = t[4].Interno();
  // A value out of its box's range is refused with the range the box's hint gives.
  auto fuori = [](const std::string& nome, int k) { return ValoreFuori(nome, k, AmbitoCombustione(k)); };
  if (!(rapporto > 4 && rapporto < 15)) return fuori(T(C, 3) + " (" + T(C, 8) + ")", 0);
  if (!(anticipo >= -10 && anticipo <= 40)) return fuori(T(C, 4) + " " + T(LOADTXT2::Common, 27), 1);
  if (!(afr >= 10 && afr <= 16)) return fuori(T(C, 5), 2);
  if (!(rendimento >= 0.7f && rendimento <= 1)) return fuori(T(C, 6), 3);
  if (!(potere >= 30000 && potere <= 50000)) return fuori(T(C, 7), 4);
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

void LimitiDiametroIngresso(const DatiLuce& scarico, LimitiScarico& lim) {
  lim.MassimoAngoloFase = scarico.AngoloApertura;
  lim.MinimoDiametroIngresso = 0.5f * Prest::Massimo3(LUCI::LarghezzaLuceTravaso1, LUCI::SecondaLarghezzaLuceTravaso1,
                                                      LUCI::TerzaLarghezzaLuceTravaso1);
  lim.MassimoDiametroIngresso =
      1.5f * Prest::Massimo3(scarico.Larghezza, scarico.Larghezza - scarico.LarghezzaTraversino, scarico.Quote(0));
}

void CambioDiametroIngresso(const TestiScarico& t, float f, LimitiScarico& lim) {
  lim.MinimoDiametroUscita = t.dIniziale.Interno(f);
}

void CambioDiametroUscita(const TestiScarico& t, float f, LimitiScarico& lim) {
  lim.MinimoDiametroDivergente[1] = t.dFinaleIniziale.Interno(f);
}

namespace {
float Oppure500(const Lettura& l, float f) { return Numero(l.testo) == 0 ? 500.0f : l.Interno(f); }
} // namespace

void CambioDiametroDivergente(int k, int n, const TestiScarico& t, float f, LimitiScarico& lim) {
  if (Numero(t.dDiv[k].testo) == 0) return;
  if (k == 1) lim.MassimoDiametroUscita = t.dDiv[1].Interno(f);
  for (int j = 1; j <= 7; ++j) lim.MassimoDiametroDivergente[j] = Oppure500(t.dDiv[j + 1], f);
  for (int j = 2; j <= 8; ++j) lim.MinimoDiametroDivergente[j] = t.dDiv[j - 1].Interno(f);
  lim.MassimoDiametroDivergente[8] = 500;
  // A hidden box beyond the count is no neighbour of the last shown partition.
  if (n >= 1 && n <= 8) lim.MassimoDiametroDivergente[n] = 500;
}

void CambioDiametroConvergente(int k, int n, const TestiScarico& t, float f, LimitiScarico& lim) {
  if (Numero(t.dConv[k].testo) == 0) return;
  lim.MinimoDiametroConvergente[1] = 0;
  lim.MassimoDiametroConvergente[1] = n >= 1 && n <= 8 ? t.dDiv[n].Interno(f) : 0.0f;
  for (int j = 2; j <= 4; ++j) {
    lim.MinimoDiametroConvergente[j] = 0;
    lim.MassimoDiametroConvergente[j] = Oppure500(t.dConv[j - 1], f);
  }
}

std::optional<int16_t> ConteggioPartizioni(std::string_view testo, int massimo) {
  const float v = Numero(testo);
  if (v == 0 || v > massimo) return std::nullopt;
  const auto n = Intero16(testo);
  // A value that rounds to no partition (or below) is ignored: count, boxes and lines stay.
  if (!n || *n < 1) return std::nullopt;
  return n;
}

void CambioNumeroDivergente(int n, const TestiScarico& t, float f, LimitiScarico& lim) {
  lim.MinimoDiametroDivergente[n] = (n == 1 ? t.dFinaleIniziale : t.dDiv[n - 1]).Interno(f);
  lim.MassimoDiametroDivergente[n] = 500;
}

void CambioNumeroConvergente(int m, int n, const TestiScarico& t, float f, LimitiScarico& lim) {
  lim.MinimoDiametroConvergente[m] = 0;
  if (m == 1) lim.MassimoDiametroConvergente[m] = n >= 1 && n <= 8 ? t.dDiv[n].Interno(f) : 0.0f;
  else lim.MassimoDiametroConvergente[m] = Oppure500(t.dConv[m - 1], f);
}

void CambioRegimeFaseMinima(const TestiScarico& t, LimitiScarico& lim) {
  const float v = Numero(t.dati[0].testo);
  if (v == 0) return;
  const auto r = Platform::ToInt16Checked(Platform::RoundHalfEven(Prest::Massimo3(1000, v, 0)));
  if (r) lim.MinimoRegimeFaseMassima = *r;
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

namespace {
// A convergent partition narrower than a few hundredths of a millimetre stops the run's pipe
// calculation: with no wider neighbour to follow, its diameter starts at that least value.
constexpr float DiametroConvergenteMinimo = 0.05f;
Estremo MinimoConvergente(const LimitiScarico& lim, int k) {
  const float m = lim.MinimoDiametroConvergente[static_cast<size_t>(k)];
  return m < DiametroConvergenteMinimo ? Da(DiametroConvergenteMinimo) : Oltre(m);
}
bool DentroMinimoConvergente(const LimitiScarico& lim, int k, float d) {
  const Estremo e = MinimoConvergente(lim, k);
  return e.incluso ? d >= e.limite : d > e.limite;
}
} // namespace

Esito<DatiScarico> ControllaScarico(const TestiScarico& t, const LimitiScarico& lim, float f,
                                    const DatiScarico& attuali) {
  const auto& S = LOADTXT2::FrmSCARICO;
  const std::string& lunghezza = T(LOADTXT2::Unita, 38);
  // A value out of its box's range is refused with the range the box's hint gives.
  auto fuori = [&](const std::string& nome, int k) { return ValoreFuori(nome, k, AmbitoScarico(k, lim, f)); };
  std::optional<int16_t> regimeMinimo, regimeMassimo;
  float angoloFase = 0;
  if (t.fasaturaVariabile) {
    regimeMinimo = Intero16(t.dati[0].testo);
    if (!regimeMinimo || *regimeMinimo < 1000 || *regimeMinimo > RegimeFaseScaricoMassimo) return fuori(T(S, 3), 0);
    angoloFase = t.dati[1].Interno();
    if (!(angoloFase >= 0 && angoloFase <= lim.MassimoAngoloFase)) return fuori(T(S, 4), 1);
    regimeMassimo = Intero16(t.dati[2].testo);
    if (!regimeMassimo || *regimeMassimo < lim.MinimoRegimeFaseMassima || *regimeMassimo > RegimeFaseScaricoMassimo)
      return fuori(T(S, 5), 2);
  }
  const float angoloCondotto = t.dati[3].Interno();
  if (!(angoloCondotto >= 0 && angoloCondotto < 50)) return fuori(NomeAngoloCondottoScarico(), 3);
  const auto n = Intero16(t.dati[4].testo);
  if (!n || *n < 1 || *n > 8) return fuori(T(S, 7), 4);
  const auto m = Intero16(t.dati[5].testo);
  if (!m || *m < 1 || *m > 4) return fuori(T(S, 8), 5);
  const float lCilindro = t.lCilindro.Interno(f);
  if (!(lCilindro >= 0 && lCilindro < 200)) return fuori(lunghezza + " " + T(S, 18) + " " + T(S, 19), CasellaLCilindro);
  auto tratto = [](float v) { return v > 15 && v < 2000; };
  const float lIniziale = t.lIniziale.Interno(f);
  if (!tratto(lIniziale)) return fuori(lunghezza + " " + T(S, 13), CasellaLIniziale);
  const float lCentrale = t.lCentrale.Interno(f);
  if (!tratto(lCentrale)) return fuori(lunghezza + " " + T(S, 17), CasellaLCentrale);
  const float lFinale = t.lFinale.Interno(f);
  if (!tratto(lFinale)) return fuori(lunghezza + " " + T(S, 14), CasellaLFinale);
  const float dIngresso = t.dIniziale.Interno(f);
  if (!(dIngresso >= lim.MinimoDiametroIngresso && dIngresso <= lim.MassimoDiametroIngresso))
    return fuori(T(S, 11) + " " + T(S, 13), CasellaDIniziale);
  const float dUscita = t.dFinaleIniziale.Interno(f);
  if (!(dUscita >= lim.MinimoDiametroUscita && dUscita <= lim.MassimoDiametroUscita))
    return fuori(T(S, 12) + " " + T(S, 13), CasellaDFinaleIniziale);
  // A partition's name keeps its number as written ("n°2").
  auto partizione = [&](int a, int b, int k) {
    const int prima = a == 20 ? (b == 15 ? CasellaLDiv : CasellaLConv) : (b == 15 ? CasellaDDiv : CasellaDConv);
    const std::string numero = " n\xB0" + std::to_string(k);
    const std::string condizione = Generale::CondizioneIntervallo(AmbitoScarico(prima + k, lim, f));
    return Rifiuto{
        Generale::MessaggioValoreErrato(Platform::UCase(T(S, a) + " " + T(S, b)) + numero, condizione, false),
        prima + k, T(S, a) + " " + T(S, b) + numero, condizione};
  };
  for (int k = 1; k <= *n; ++k)
    if (!tratto(t.lDiv[k].Interno(f))) return partizione(20, 15, k);
  for (int k = 1; k <= *n; ++k) {
    const float d = t.dDiv[k].Interno(f);
    if (!(d >= lim.MinimoDiametroDivergente[k] && d <= lim.MassimoDiametroDivergente[k])) return partizione(21, 15, k);
  }
  for (int k = 1; k <= *m; ++k)
    if (!tratto(t.lConv[k].Interno(f))) return partizione(20, 16, k);
  for (int k = 1; k <= *m; ++k) {
    const float d = t.dConv[k].Interno(f);
    if (!(DentroMinimoConvergente(lim, k, d) && d < lim.MassimoDiametroConvergente[k])) return partizione(21, 16, k);
  }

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
    return {Da(lim.MinimoDiametroDivergente[j]), Da(lim.MassimoDiametroDivergente[j]), l};
  }
  if (partizione(CasellaDConv, 4)) {
    const int i = k - CasellaDConv;
    return {MinimoConvergente(lim, i), Oltre(lim.MassimoDiametroConvergente[static_cast<size_t>(i)]), l};
  }
  switch (k) {
  case 0:
    return {Da(1000), Da(RegimeFaseScaricoMassimo), Regimi()};
  case 1:
    return {Da(0), Da(lim.MassimoAngoloFase), Numeri("\xB0")};
  case 2:
    return {Da(lim.MinimoRegimeFaseMassima), Da(RegimeFaseScaricoMassimo), Regimi()};
  case 3:
    return {Da(0), Oltre(50), Numeri("\xB0")};
  case 4:
    return {Da(1), Da(8), Conteggi()};
  case 5:
    return {Da(1), Da(4), Conteggi()};
  case CasellaLCilindro:
    return {Da(0), Oltre(200), l};
  case CasellaDIniziale:
    return {Da(lim.MinimoDiametroIngresso), Da(lim.MassimoDiametroIngresso), l};
  case CasellaDFinaleIniziale:
    return {Da(lim.MinimoDiametroUscita), Da(lim.MassimoDiametroUscita), l};
  default: // the cones' and the straight parts' lengths
    return {Oltre(15), Oltre(2000), l};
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
    if (k == 0) CambioRegimeFaseMinima(t, limiti);
    if (k == 4) {
      if (auto nuovo = ConteggioPartizioni(testo.testo, 8)) {
        n = *nuovo;
        ridisegna = true;
        CambioNumeroDivergente(n, t, f, limiti);
        lunghezza = true;
      }
    }
    if (k == 5) {
      if (auto nuovo = ConteggioPartizioni(testo.testo, 4)) {
        m = *nuovo;
        ridisegna = true;
        CambioNumeroConvergente(m, n, t, f, limiti);
        lunghezza = true;
      }
    }
    break;
  case CasellaScarico::LCilindro:
    t.lCilindro = testo;
    break;
  case CasellaScarico::DIniziale:
    t.dIniziale = testo;
    CambioDiametroIngresso(t, f, limiti);
    break;
  case CasellaScarico::DFinaleIniziale:
    t.dFinaleIniziale = testo;
    CambioDiametroUscita(t, f, limiti);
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
    CambioDiametroDivergente(k, n, t, f, limiti);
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
    CambioDiametroConvergente(k, n, t, f, limiti);
    break;
  case CasellaScarico::LConv:
    if (k < 1 || k > 4) return;
    t.lConv[static_cast<size_t>(k)] = testo;
    lunghezza = Numero(testo.testo) != 0;
    break;
  }
  if (lunghezza) totale = LunghezzaTotale(t, n, m, f);
}

void PaginaScarico::Carica(const DatiScarico& d, const DatiLuce& scarico, bool memorizzati) {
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
  LimitiDiametroIngresso(scarico, limiti);
}

} // namespace Entry
