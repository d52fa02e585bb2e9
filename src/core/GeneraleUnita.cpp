#include "core/GeneraleUnita.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "core/Programma.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/VbVal.h"

namespace Generale {
namespace {

// One display row of a quantity. Texts are Latin-1 ("\xB2" is the superscript two,
// "\xB3" three, "\xB0" the degree sign, "\xB7" the middle dot).
struct RigaUnita {
  const char* etichetta; // bracketed label, or nullptr when it is a language text
  int testoEtichette;    // line of the "Etichette" section holding the label
  const char* sigla;
  double fattore; // worked out in double, held in single
  const char* formato;
  int16_t decimali;
  int16_t arrotondamento;
  int16_t offset; // temperature only
};

constexpr double Pollice = 25.4;      // mm per inch
constexpr double Piede = 0.3048;      // m per foot
constexpr double Gravita = 9.80665;   // m/s² per g
constexpr double Libbra = 0.45359237; // kg per pound
constexpr double PolliceQuadro = (1 / Pollice) * (1 / Pollice);

// Rows per quantity, choice 0 first; index 0 unused.
const std::vector<std::vector<RigaUnita>>& Righe() {
  static const std::vector<std::vector<RigaUnita>> righe = {
      {},
      {// 1 length
       {"[mm]", 0, "mm", 1, "##0.0##", 2, 100, 0},
       {"[in]", 0, "in", 1 / Pollice, "##0.0##", 3, 1000, 0}},
      {// 2 speed
       {"[m/s]", 0, "m", 1, "##0.0##", 2, 100, 0},
       {"[ft/s]", 0, "ft", 1 / Piede, "##0.0##", 3, 1000, 0}},
      {// 3 acceleration
       {"[m/s\xB2]", 0, "m/s\xB2", 1, "##0.0#", 2, 100, 0},
       {"[G]", 0, "G", 1 / Gravita, "##0.0#", 2, 100, 0},
       {"[ft/s\xB2]", 0, "ft/s\xB2", 1 / Piede, "##0.0##", 3, 1000, 0}},
      {// 4 mass
       {"[g]", 0, "g", 1, "##0.0", 2, 100, 0},
       {"[oz]", 0, "oz", 1 / 28.35, "##0.0", 2, 100, 0}},
      {// 5 force
       {"[DaN]", 0, "N", 1, "##0.0##", 0, 1, 0},
       {"[Kg]", 0, "Kg", 10 / Gravita, "##0.0#", 2, 100, 0},
       {"[Lb]", 0, "Lb", 10 / Gravita / Libbra, "##0.0##", 3, 1000, 0}},
      {// 6 area
       {"[mm\xB2]", 0, "mm\xB2", 1, "##0.0#", 2, 100, 0},
       {"[in\xB2]", 0, "in\xB2", PolliceQuadro, "##0.0##", 3, 1000, 0}},
      {// 7 volume
       {"[CC]", 0, "CC", 1, "##0.0#", 1, 10, 0},
       {"[lt]", 0, "lt", 1.0 / 1000, "##0.0#", 2, 100, 0},
       {"[in\xB3]", 0, "in\xB3", (10 / Pollice) * (10 / Pollice) * (10 / Pollice), "##0.0#", 2, 100, 0}},
      {// 8 temperature
       {"[\xB0"
        "C]",
        0,
        "\xB0"
        "C",
        1, "##0.0##", 2, 100, 0},
       {"[\xB0"
        "F]",
        0,
        "\xB0"
        "F",
        1.8, "##0.0", 2, 100, 32}},
      {// 9 pressure in millibar
       {"[mBar]", 0, "mBar", 1, "###0.0", 1, 10, 0},
       {"[psi]", 0, "psi", 0.0145038, "##0.0##", 3, 1000, 0}},
      {// 10 dimensionless
       {"[adm]", 0, "adm", 1, "##0.0#", 2, 100, 0}},
      {// 11 stress
       {"[DaN/mm\xB2]", 0, "N/mm\xB2", 1, "##0.0##", 0, 1, 0},
       {"[Kg/mm\xB2]", 0, "Kg/mm\xB2", 10 / Gravita, "##0.0#", 2, 100, 0},
       {"[Lb/in\xB2]", 0, "Lb/in\xB2", (10 / Gravita / Libbra) / PolliceQuadro, "##0.0##", 3, 1000, 0}},
      {// 12 torque
       {"[Kg\xB7m]", 0, "Kg\xB7m", 1, "##0.0#", 2, 100, 0},
       {"[N\xB7m]", 0, "N\xB7m", Gravita, "##0.0##", 0, 1, 0},
       {"[Lb\xB7"
        "ft]",
        0,
        "Lb\xB7"
        "ft",
        7.23301, "##0.0##", 3, 1000, 0}},
      {// 13 pressure in bar
       {"[Bar]", 0, "Bar", 1, "###0.0##", 0, 10, 0},
       {"[psi]", 0, "psi", 14.5038, "##0.0##", 3, 1000, 0}},
      {// 14 angle-area
       {nullptr, 2, "\xB0 x mm\xB2", 1, "##0.0#", 2, 100, 0},
       {nullptr, 3, "\xB0 x in\xB2", PolliceQuadro, "##0.0##", 3, 1000, 0}},
      {// 15 angle-area per volume
       {nullptr, 4, "\xB0 x mm\xB2 / CC", 1, "##0.0#", 2, 100, 0},
       {nullptr, 5, "\xB0 x in\xB2 / CC", PolliceQuadro, "##0.0##", 3, 1000, 0}},
      {// 16 time-area
       {nullptr, 10, "s x mm\xB2", 1, "##0.0###", 2, 100, 0},
       {nullptr, 11, "s x in\xB2", PolliceQuadro, "##0.0####", 3, 1000, 0}},
      {// 17 time-area per litre of displacement (time-area x 1000 / cm3); the imperial
       // choice converts the area alone, so its value is per litre too
       {nullptr, 12, "s x mm\xB2 / lt", 1, "##0.0#", 2, 100, 0},
       {nullptr, 13, "s x in\xB2 / lt", PolliceQuadro, "##0.0##", 3, 1000, 0}},
      {// 18 specific energy
       {"[kJ/kg]", 0, "kJ/kg", 1, "##0.0", 1, 10, 0},
       {"[Lb\xB7"
        "ft\xB2/s\xB2 / Lb]",
        0,
        "Lb\xB7"
        "ft/s\xB2/Lb",
        (1 / Piede) * (1 / Piede), "##0.0", 1, 10, 0}},
      {// 19 power
       {"[Cv]", 0, "Cv", 1, "0.00", 2, 100, 0},
       {"[Kw]", 0, "Kw", 0.735499, "0.00", 2, 100, 0},
       {"[Hp]", 0, "Hp", 0.98632, "0.00", 2, 100, 0}},
  };
  return righe;
}

bool VoceValida(int grandezza) { return grandezza >= PrimaVoceUnita && grandezza <= UltimaVoceUnita; }

// Entries without a row (outside 1 to 19, or before the tables are built) have no
// factor: their values pass unconverted rather than collapse to 0 or divide by it.
float Fattore(int grandezza) {
  if (!VoceValida(grandezza) || FattoreUnita[grandezza] == 0) return 1;
  return FattoreUnita[grandezza];
}

} // namespace

void InizializzaUnita() {
  LeggiUnita();
  CostruisciTabellaUnita();
}

void UnitaInterne() {
  SceltaUnita.fill(0);
  CostruisciTabellaUnita();
}

void LeggiUnita() {
  for (int i = PrimaVoceUnita; i <= UltimaVoceUnita; ++i) {
    std::string testo =
        Platform::GetSetting(LoadSaveFile::NomeImpostazioni, SezioneUnita, ChiaveUnita + std::to_string(i), "Not Used");
    if (testo == "Not Used") {
      SceltaUnita[i] = 0;
      continue;
    }
    // A text that is no number reads as 0; one beyond 16 bits is as good as absent.
    SceltaUnita[i] = Platform::ToInt16Checked(Platform::Val(testo)).value_or(0);
  }
}

void SalvaUnita() {
  for (int i = PrimaVoceUnita; i <= UltimaVoceUnita; ++i)
    Platform::SaveSetting(LoadSaveFile::NomeImpostazioni, SezioneUnita, ChiaveUnita + std::to_string(i),
                          std::to_string(SceltaUnita[i]));
}

void CostruisciTabellaUnita() {
  const auto& righe = Righe();
  for (int q = UnitaLunghezza; q <= UnitaPotenza; ++q) {
    const auto& scelte = righe[q];
    // A choice the quantity does not offer would leave its factor at 0 and make every
    // typed value divide by zero: it falls back to the internal unit.
    if (SceltaUnita[q] < 0 || SceltaUnita[q] >= (int)scelte.size()) SceltaUnita[q] = 0;
    const RigaUnita& r = scelte[SceltaUnita[q]];
    EtichettaUnita[q] = r.etichetta ? std::string(r.etichetta) : LOADTXT2::Testo(LOADTXT2::Etichette, r.testoEtichette);
    SiglaUnita[q] = r.sigla;
    FattoreUnita[q] = static_cast<float>(r.fattore);
    FormatoUnita[q] = r.formato;
    DecimaliUnita[q] = r.decimali;
    ArrotondamentoUnita[q] = r.arrotondamento;
    if (q == UnitaTemperatura) OffsetTemperatura = r.offset;
  }
}

float ValoreInUnita(int grandezza, float interno) {
  float v = interno * Fattore(grandezza);
  if (grandezza == UnitaTemperatura) v += OffsetTemperatura;
  return v;
}

float ValoreInterno(int grandezza, float mostrato) {
  if (grandezza == UnitaTemperatura) mostrato -= OffsetTemperatura;
  return mostrato / Fattore(grandezza);
}

std::string TestoInUnita(int grandezza, float interno) {
  const std::string formato = VoceValida(grandezza) ? FormatoUnita[grandezza] : std::string();
  return FormattaNumero(ValoreInUnita(grandezza, interno), formato);
}

std::string TestoIntervallo(std::string_view suggerimento, int grandezza, float minimo, float massimo) {
  std::string sigla = VoceValida(grandezza) ? SiglaUnita[grandezza] : std::string();
  return std::string(suggerimento) + " [" + TestoInUnita(grandezza, minimo) + "; " + TestoInUnita(grandezza, massimo) +
         "] " + sigla;
}

ScalaCasella ScalaDi(int g) {
  if (!VoceValida(g)) return {};
  return {Fattore(g), g == UnitaTemperatura ? static_cast<float>(OffsetTemperatura) : 0.0f, DecimaliUnita[g],
          FormatoUnita[g], SiglaUnita[g]};
}

ScalaCasella ScalaNumero(std::string sigla, bool intero) {
  ScalaCasella s = ScalaDi(UnitaAdimensionale);
  s.sigla = std::move(sigla);
  // A whole number is shown whole: an end shown "100.0" could not be typed in a box that
  // takes no decimals.
  if (intero) s.decimali = 0, s.formato = "##0";
  return s;
}

bool EntroEstremo(const Estremo& e, bool minimo, float v, const ScalaCasella& s) {
  const auto limite = static_cast<float>(e.limite);
  if (minimo ? v > limite : v < limite) return true;
  if (v == limite) return e.incluso;
  if (!e.incluso || !std::isfinite(v) || !std::isfinite(limite) || s.fattore == 0) return false;
  // A limit worked out in single precision a few units of its last place from a value the
  // box's grid shows exactly stands for that value, and so does the value typed there.
  const double passo = std::pow(10.0, -s.decimali);
  const double mostratoLimite = static_cast<double>(limite * s.fattore + s.offset);
  const double mostratoValore = static_cast<double>(v * s.fattore + s.offset);
  const double griglia = std::round(mostratoLimite / passo) * passo;
  // A few units of the last place, far inside the grid's step.
  const double scarto = std::min(std::ldexp(std::max(std::fabs(griglia), passo), -20), passo / 100);
  return std::fabs(mostratoLimite - griglia) <= scarto && std::fabs(mostratoValore - griglia) <= scarto;
}

std::string TestoEstremo(const Estremo& e, bool minimo, const ScalaCasella& s) {
  // The end is the value on the typing grid nearest the limit that the check takes: one the
  // user's unit shows exactly where the limit stands for it.
  auto prende = [&](const std::string& t) {
    return EntroEstremo(e, minimo, Lettura(t).Interno(s.fattore, s.offset), s);
  };
  const double passo = std::pow(10.0, -s.decimali);
  // A pattern that shows fewer decimals than the user may type would round the end outward
  // or hide the nearest value that passes: the end shows the decimals typed.
  std::string formato = s.formato;
  const size_t punto = formato.find('.');
  const int mostrati = punto == std::string::npos ? 0 : static_cast<int>(formato.size() - punto - 1);
  if (s.decimali > mostrati)
    formato += (punto == std::string::npos ? "." : "") + std::string(static_cast<size_t>(s.decimali - mostrati), '#');
  const double mostrato = static_cast<double>(static_cast<float>(e.limite) * s.fattore + s.offset);
  // Single precision may put the limit a hair either side of the typed value nearest it:
  // start a step outside that value and move in to the first one the check takes.
  const double dentro = minimo ? passo : -passo;
  double x = (std::round(mostrato / passo) - (minimo ? 1 : -1)) * passo;
  std::string t = FormattaNumero(x, formato);
  for (int i = 0; i < 4 && !prende(t); ++i) {
    x += dentro;
    t = FormattaNumero(x, formato);
  }
  return t;
}

std::string TestoIntervalloAmmesso(std::string_view suggerimento, const Estremo& minimo, const Estremo& massimo,
                                   const ScalaCasella& s) {
  const Ambito a{minimo, massimo, s};
  if (AmbitoVuoto(a)) return std::string(suggerimento) + " " + NessunValore(a);
  return std::string(suggerimento) + " [" + TestoEstremo(minimo, true, s) + "; " + TestoEstremo(massimo, false, s) +
         "] " + s.sigla;
}

std::string TestoIntervalloAmmesso(std::string_view suggerimento, const Ambito& a) {
  return TestoIntervalloAmmesso(suggerimento, a.minimo, a.massimo, a.scala);
}

bool AmmessoDa(const Ambito& a, float v) {
  return EntroEstremo(a.minimo, true, v, a.scala) && EntroEstremo(a.massimo, false, v, a.scala);
}

Seguite SeguiteDa(const Ambito& a, float v) {
  const bool sotto = !EntroEstremo(a.minimo, true, v, a.scala), sopra = !EntroEstremo(a.massimo, false, v, a.scala);
  Seguite s;
  auto aggiungi = [&s](const Estremo& e) {
    for (const Riferimento& r : e.segue)
      if (std::find(s.begin(), s.end(), r) == s.end()) s.push_back(r);
  };
  const bool entrambi = AmbitoVuoto(a) || sotto == sopra;
  if (sotto || entrambi) aggiungi(a.minimo);
  if (sopra || entrambi) aggiungi(a.massimo);
  return s;
}

bool AmbitoVuoto(const Ambito& a) {
  const ScalaCasella& s = a.scala;
  return Platform::Val(TestoEstremo(a.minimo, true, s)) > Platform::Val(TestoEstremo(a.massimo, false, s));
}

std::string CondizioneIntervallo(const Ambito& a) {
  const ScalaCasella& s = a.scala;
  if (AmbitoVuoto(a)) return LOADTXT2::Testo(LOADTXT2::MsgBox, 18) + ": " + NessunValore(a);
  return LOADTXT2::Testo(LOADTXT2::MsgBox, 18) + ": [" + TestoEstremo(a.minimo, true, s) + "; " +
         TestoEstremo(a.massimo, false, s) + "]" + (s.sigla.empty() ? "" : " " + s.sigla);
}

std::string CondizioneIntervallo(const Ambito& a, float v) {
  std::string c = CondizioneIntervallo(a);
  if (AmbitoVuoto(a)) return c;
  const bool sotto = !EntroEstremo(a.minimo, true, v, a.scala);
  const Estremo& e = sotto ? a.minimo : a.massimo;
  if ((sotto || !EntroEstremo(a.massimo, false, v, a.scala)) && !e.origine.empty())
    c += " " + LOADTXT2::Testo(LOADTXT2::MsgBox, 105) + " " + e.origine;
  return c;
}

std::string NessunValore(const Ambito& a) {
  std::string t = LOADTXT2::Testo(LOADTXT2::MsgBox, 104);
  std::vector<std::string> origini;
  for (const Estremo* e : {&a.minimo, &a.massimo})
    if (!e->origine.empty() && std::find(origini.begin(), origini.end(), e->origine) == origini.end())
      origini.push_back(e->origine);
  for (size_t i = 0; i < origini.size(); ++i)
    t += " " + (i == 0 ? LOADTXT2::Testo(LOADTXT2::MsgBox, 105) : LOADTXT2::Testo(LOADTXT2::MsgBox, 106)) + " " +
         origini[i];
  return t;
}

std::string Origine(std::string_view nome, double valore, const ScalaCasella& s) {
  // As the box shows it: a value with more decimals than its pattern shows, rounded to them.
  return std::string(nome) + " = " + TestoMemorizzato(static_cast<float>(valore * s.fattore + s.offset), s.formato) +
         (s.sigla.empty() ? "" : " " + s.sigla);
}

std::optional<Digitabile> DigitabileDa(const Ambito& a) {
  if (AmbitoVuoto(a)) return std::nullopt;
  const double minimo = Platform::Val(TestoEstremo(a.minimo, true, a.scala));
  return Digitabile{std::min(0.0, minimo), Platform::Val(TestoEstremo(a.massimo, false, a.scala))};
}

} // namespace Generale
