#include "simulation/PagineSimulazione.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/PrestValori.h"
#include "platform/Rounding.h"
#include "platform/VbVal.h"

namespace Prest {

namespace {

using Generale::FattoreUnita;
using Generale::FormatoUnita;

const std::string& Sim(int n) { return LOADTXT2::Testo(LOADTXT2::Simulazione, n); }

// Limits held in 16-bit form variables: out-of-range values are held at the ends of the
// range rather than wrapped (only a damaged record can bring them).
int16_t Intero16(double x) {
  if (std::isnan(x)) return 0;
  const double r = Platform::RoundHalfEven(x);
  return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

double ValoreDi(const std::string& testo) { return Platform::Val(testo); }

std::string Numero(double valore, const std::string& formato) { return Generale::FormattaNumero(valore, formato); }

// A box's opening text: the value, or the default for a value of 0.
std::string Apertura(double valore, const std::string& formato, double riserva) {
  return Generale::TestoNumero("", valore, formato, 0, riserva);
}

// The range hint says what the check takes: the nearest values the user can type that pass.
std::string Intervallo(const Generale::Ambito& a) {
  return Generale::TestoIntervalloAmmesso(LOADTXT2::Testo(LOADTXT2::StatusBar, 26), a);
}
using Generale::Da;
using Generale::Oltre;

float Offset() { return static_cast<float>(Generale::OffsetTemperatura); }

const std::string& Formato(int q) { return FormatoUnita[static_cast<size_t>(q)]; }
float Fattore(int q) { return FattoreUnita[static_cast<size_t>(q)]; }
int16_t Decimali(int q) { return Generale::DecimaliUnita[static_cast<size_t>(q)]; }

// What a box's key filter takes of the range its check takes (Generale::DigitabileDa): a
// range that holds no value filters nothing but the number's form.
RegolaCasellaSimulazione RegolaDa(const Generale::Ambito& a, int16_t decimali) {
  const auto d = Generale::DigitabileDa(a);
  if (!d) return {0, 1e9, 9};
  return {d->minimo, d->massimo, decimali};
}

// The speed range's ends (rpm).
constexpr int RegimeInizialeMinimo = 1000, RegimeInizialeMassimo = 22500, RegimeFinaleMassimo = 23000;

} // namespace

// ---- Speed-range page ----

namespace {
// The least step for a span d of speeds: a 43rd of the span, of 200 rpm at least.
int16_t PassoMinimo(double d) { return Intero16(Massimo3(200.0f, static_cast<float>(d), 0.0f) / 43.0f); }
} // namespace

int16_t RegimeFinaleMinimo(const std::string& testoIniziale) {
  // Equal speeds would leave the step from 5 to 0 rpm: none.
  const float iniziale = static_cast<float>(ValoreDi(testoIniziale));
  return Intero16(Massimo3(1000.0f, iniziale + PassoMinimo(0), 0.0f));
}

void LimitiPasso(const std::string& testoIniziale, const std::string& testoFinale, LimitiRegimi& limiti) {
  const double d = ValoreDi(testoFinale) - ValoreDi(testoIniziale);
  limiti.PassoMinimo = PassoMinimo(d);
  limiti.PassoMassimo = Intero16(d);
}

std::array<std::string, 3> TestiRegimi(const DatiSimulazione& d) {
  const std::string& f = Formato(Generale::UnitaAdimensionale);
  return {Apertura(d.RegimeIniziale, f, 2000), Apertura(d.RegimeFinale, f, 12000), Apertura(d.PassoRegime, f, 250)};
}

RegolaCasellaSimulazione RegolaRegimi(int i, const LimitiRegimi& limiti) {
  return RegolaDa(AmbitoRegimi(i, limiti), Decimali(Generale::UnitaAdimensionale));
}

Generale::Ambito AmbitoRegimi(int i, const LimitiRegimi& limiti) {
  const Generale::ScalaCasella regimi = Generale::ScalaNumero("RPM", true);
  if (i == 0) return {Da(RegimeInizialeMinimo), Da(RegimeInizialeMassimo), regimi};
  if (i == 1) return {Da(limiti.RegimeFinaleMinimo), Da(RegimeFinaleMassimo), regimi};
  return {Da(limiti.PassoMinimo), Da(limiti.PassoMassimo), Generale::ScalaNumero("", true)};
}

std::string IntervalloRegimi(int i, const LimitiRegimi& limiti) {
  // The step's range follows from the two speeds: while the highest speed stands too close
  // to the lowest (refused first) the step has none, and its hint names the highest speed
  // with that speed's range.
  if (i == 2 && limiti.PassoMinimo > limiti.PassoMassimo)
    return Sim(4) + " " + Sim(15) + ": " + Intervallo(AmbitoRegimi(1, limiti));
  return Intervallo(AmbitoRegimi(i, limiti));
}

EsitoRegimi ControllaRegimi(const std::array<std::string, 3>& testi, const LimitiRegimi& limiti) {
  EsitoRegimi e;
  // A value that is no 16-bit whole number (a paste beyond the filters) fails its own rule.
  const std::optional<int16_t> a = Platform::ToInt16Checked(ValoreDi(testi[0]));
  const std::optional<int16_t> b = Platform::ToInt16Checked(ValoreDi(testi[1]));
  const std::optional<int16_t> c = Platform::ToInt16Checked(ValoreDi(testi[2]));
  auto nome = [](int n) { return Sim(n) + " " + Sim(15); };
  // Each box against the range its hint gives.
  auto fuori = [&](int i, const std::optional<int16_t>& v) {
    return !v || !Generale::AmmessoDa(AmbitoRegimi(i, limiti), *v);
  };
  if (fuori(0, a)) e.nome = nome(3), e.casella = 0;
  else if (fuori(1, b)) e.nome = nome(4), e.casella = 1;
  else if (fuori(2, c)) e.nome = nome(5), e.casella = 2;
  else {
    e.iniziale = *a;
    e.finale = *b;
    e.passo = *c;
  }
  if (e.casella >= 0) e.condizione = Generale::CondizioneIntervallo(AmbitoRegimi(e.casella, limiti));
  return e;
}

bool MemorizzaRegimi(DatiSimulazione& d, const EsitoRegimi& e) {
  const DatiSimulazione prima = d;
  d.RegimeIniziale = e.iniziale;
  d.RegimeFinale = e.finale;
  d.PassoRegime = e.passo;
  return !(prima == d);
}

EsitoRegimi RegimiAccettati(const DatiSimulazione& d) {
  const std::array<std::string, 3> testi = TestiRegimi(d);
  LimitiRegimi limiti;
  limiti.RegimeFinaleMinimo = RegimeFinaleMinimo(testi[0]);
  LimitiPasso(testi[0], testi[1], limiti);
  return ControllaRegimi(testi, limiti);
}

// ---- Ambient and calibration page ----

std::array<Generale::Lettura, CaselleTaratura> TestiTaratura(const DatiSimulazione& d) {
  using namespace Generale;
  const float f8 = Fattore(UnitaTemperatura), f9 = Fattore(UnitaPressione);
  const float off = Offset();
  std::array<Lettura, CaselleTaratura> t;
  t[0] =
      LetturaNumero(off + d.TemperaturaAmbiente * f8, d.TemperaturaAmbiente, Formato(UnitaTemperatura), 20 * f8 + off);
  t[1] = LetturaNumero(d.PressioneAmbiente * f9, d.PressioneAmbiente, Formato(UnitaPressione), 1020 * f9);
  t[2] = LetturaNumero(d.UmiditaRelativa, d.UmiditaRelativa, Formato(UnitaAdimensionale), 50);
  t[3] = Apertura(d.RegimeTaratura, Formato(UnitaAdimensionale), 9750);
  t[4] = LetturaNumero(off + d.TemperaturaScaricoTaratura * f8, d.TemperaturaScaricoTaratura,
                       Formato(UnitaAdimensionale), 450 * f8 + off);
  t[5] = LetturaNumero(d.PotenzaBanco * Fattore(UnitaPotenza), d.PotenzaBanco, Formato(UnitaPotenza), 0);
  t[6] = LetturaNumero(d.CoppiaBanco * Fattore(UnitaCoppia), d.CoppiaBanco, Formato(UnitaCoppia), 0);
  return t;
}

RegolaCasellaSimulazione RegolaTaratura(int i) {
  const Generale::Ambito a = AmbitoTaratura(i);
  return RegolaDa(a, i == 3 ? Decimali(Generale::UnitaAdimensionale) : a.scala.decimali);
}

Generale::Ambito AmbitoTaratura(int i) {
  using namespace Generale;
  switch (i) {
  case 0:
    return {Oltre(-10), Oltre(40), ScalaDi(UnitaTemperatura)};
  case 1:
    return {Oltre(750), Oltre(1100), ScalaDi(UnitaPressione)};
  case 2:
    return {Da(0), Da(100), ScalaNumero("%")};
  case 3:
    return {Da(1000), Da(23000), ScalaNumero("RPM", true)};
  case 4:
    return {Oltre(200), Oltre(1000), ScalaDi(UnitaTemperatura)};
  case 5:
    return {Da(0), Da(500), ScalaDi(UnitaPotenza)};
  default:
    return {Da(0), Da(100), ScalaDi(UnitaCoppia)};
  }
}

std::string IntervalloTaratura(int i) { return Intervallo(AmbitoTaratura(i)); }

// The run holds kW and N m; the page shows them in the user's units, whose internal
// units are the metric horsepower and kgf m.
std::string TestoPotenza(float potenzaKW) {
  return Numero(potenzaKW / 0.735499 * Fattore(Generale::UnitaPotenza), Formato(Generale::UnitaPotenza));
}

std::string TestoPotenzaSimulata(const DatiSimulazione& d) {
  if (d.ConfrontoBanco != -1) return "";
  return TestoPotenza(d.PotenzaSimulata);
}

std::string TestoCoppiaSimulata(const DatiSimulazione& d) {
  if (d.ConfrontoBanco != -1) return "";
  return Numero(d.CoppiaSimulata / 9.80665 * Fattore(Generale::UnitaCoppia), Formato(Generale::UnitaCoppia));
}

EsitoTaratura ControllaTaratura(const std::array<Generale::Lettura, CaselleTaratura>& testi, int16_t confrontoBanco,
                                bool suPotenza) {
  using namespace Generale;
  EsitoTaratura e;
  const float f8 = Fattore(UnitaTemperatura), off = Offset();
  const float t = testi[0].Interno(f8, off);
  const float p = testi[1].Interno(Fattore(UnitaPressione));
  const float h = testi[2].Interno();
  const std::optional<int16_t> n = Platform::ToInt16Checked(ValoreDi(testi[3].testo));
  const float s = testi[4].Interno(f8, off);
  // Each box against the range its hint gives.
  auto fuori = [](int i, float v) { return !AmmessoDa(AmbitoTaratura(i), v); };
  if (fuori(0, t)) e.nome = Sim(6), e.casella = 0;
  else if (fuori(1, p)) e.nome = Sim(7), e.casella = 1;
  else if (fuori(2, h)) e.nome = Sim(8), e.casella = 2;
  else if (!n || fuori(3, *n)) e.nome = Sim(9), e.casella = 3;
  else if (fuori(4, s)) e.nome = LOADTXT2::Testo(LOADTXT2::Quantity, 47) + " " + Sim(16), e.casella = 4;
  else if (confrontoBanco == -1) {
    if (suPotenza) {
      e.banco = testi[5].Interno(Fattore(UnitaPotenza));
      if (fuori(5, e.banco)) e.nome = Sim(10), e.casella = 5;
    } else {
      e.banco = testi[6].Interno(Fattore(UnitaCoppia));
      if (fuori(6, e.banco)) e.nome = Sim(11), e.casella = 6;
    }
  }
  if (!e.nome.empty()) {
    e.condizione = Generale::CondizioneIntervallo(AmbitoTaratura(e.casella));
    return e;
  }
  e.temperatura = t;
  e.pressione = p;
  e.umidita = h;
  e.regime = *n;
  e.scarico = s;
  e.suPotenza = Platform::VbBool(suPotenza);
  return e;
}

bool MemorizzaTaratura(DatiSimulazione& d, const EsitoTaratura& e, int16_t confrontoBanco) {
  const DatiSimulazione prima = d;
  d.TemperaturaAmbiente = e.temperatura;
  d.PressioneAmbiente = e.pressione;
  d.UmiditaRelativa = e.umidita;
  d.RegimeTaratura = e.regime;
  d.TemperaturaScaricoTaratura = e.scarico;
  d.TaraturaSuPotenza = e.suPotenza;
  if (confrontoBanco == -1) {
    if (e.suPotenza == -1) d.PotenzaBanco = e.banco;
    else d.CoppiaBanco = e.banco;
  }
  return !(prima == d);
}

bool RipristinaTaratura(DatiSimulazione& d, const DatiSimulazione& prima) {
  const DatiSimulazione ora = d;
  d.RegimeTaratura = prima.RegimeTaratura;
  d.TemperaturaScaricoTaratura = prima.TemperaturaScaricoTaratura;
  d.PotenzaBanco = prima.PotenzaBanco;
  d.CoppiaBanco = prima.CoppiaBanco;
  d.PotenzaSimulata = prima.PotenzaSimulata;
  d.CoppiaSimulata = prima.CoppiaSimulata;
  d.TaraturaSuPotenza = prima.TaraturaSuPotenza;
  d.ConfrontoBanco = prima.ConfrontoBanco;
  return !(ora == d);
}

} // namespace Prest
