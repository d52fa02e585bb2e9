/*
 * Fills the curve store for the graph on show. CalcolaCurve copies one test's rows from the shared
 * tables into a DatiCurva element: crank angle in channel 1, speed in channel 2, and Y slot s in
 * channel s + 3. It then computes the maxima, minima and means of the element and sets each filled
 * slot's Y limits from the zoom window, a custom range or the data. Custom limits left at 0 are
 * seeded from the test's first and last rows first. CalcolaCurvaAnteprima builds the same kind of
 * element for the previewed file's travel, and CaricaCurvaTabella fills the table store.
 */
#include "graphs/GraficiCostruttori.h"

#include <algorithm>
#include <cmath>

#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "graphs/GraficiStatistiche.h"
#include "platform/Rounding.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"

namespace Grafici {

// Both the target and the curve number are ignored. A test outside 1..6 gets colour 0.
int32_t TrovaColoreCurva(BersaglioGrafico*, int16_t prova, int16_t) {
  if (prova < 1 || prova > 6) return 0;
  return Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(prova)];
}

int16_t IntervalliRegime(int16_t prova) {
  if (prova < 1 || prova > 6) return 0;
  const auto& s = Generale::Prove[static_cast<size_t>(prova)].Simulazione;
  // A zero step would make the division below meaningless, so it yields no intervals.
  if (!(s.PassoRegime != 0.0f)) return 0;
  // Rounds the count half to even. For example, a sweep from 1000 to 12000 in steps of 500 gives
  // 22 intervals.
  const double n = Platform::RoundHalfEven((static_cast<double>(s.RegimeFinale) - s.RegimeIniziale) / s.PassoRegime);
  // The condition is written negated so that a NaN count also fails. A negative count, from a
  // final speed below the initial one, fails as well.
  if (!(n >= 1 && n <= MassimoPuntiCurva)) return 0;
  return static_cast<int16_t>(n);
}

namespace {

// Reads row riga of test prova from a table shared by all tests, through IndiceProva.
float Riga(const std::vector<float>& tabella, int riga, int prova) {
  return tabella[Generale::IndiceProva(riga, prova)];
}
float AreaGrado(int riga, int gruppo, int prova) {
  return Generale::AreaLuciGrado[Generale::IndiceLuci(riga, gruppo, prova)];
}

// Slots a group fills and the unit quantity of each (0: not filled).
std::array<int, 7> UnitaSlot(int gruppo) {
  using namespace Generale;
  // The index is the Y slot 1..6, and element 0 is unused. A slot holding 0 gets no Y limits in
  // CalcolaCurve.
  switch (gruppo) {
  case GruppoCinematica:
    return {
        0, UnitaLunghezza, UnitaVelocita, UnitaAccelerazione, UnitaAccelerazione, UnitaAccelerazione, UnitaCilindrata};
  case GruppoPrestazioni:
    return {0, UnitaPotenza, UnitaCoppia, 0, 0, 0, 0};
  case GruppoAreeScarico:
    return {0, 0, 0, 0, 0, UnitaSuperficie, UnitaSuperficie};
  case GruppoAreeTravasi:
    return {0, UnitaSuperficie, UnitaSuperficie, UnitaSuperficie, UnitaSuperficie, UnitaSuperficie, 0};
  default:
    return {};
  }
}

float& Valore(DatiCurva& e, int canale, int punto) {
  return e.Canali[static_cast<size_t>(canale)].Valori[static_cast<size_t>(punto)];
}

// Works on the element as stored in ArchivioCurve, so the channel values must already be written.
// Results are kept for every Y slot against every X quantity.
void Statistiche(DatiCurva& e, int prova, int curva, int n) {
  for (int16_t s = 1; s <= NumeroSlotY; ++s)
    for (int16_t q = 1; q <= NumeroGrandezzeX; ++q) {
      const auto p = static_cast<int16_t>(prova), c = static_cast<int16_t>(curva);
      e.Massimi[static_cast<size_t>(s)][static_cast<size_t>(q)] =
          Generale::TrovaMassimoCurva(ArchivioCurve, 0, static_cast<int16_t>(n), p, c, s, q);
      e.Minimi[static_cast<size_t>(s)][static_cast<size_t>(q)] =
          Generale::TrovaMinimoCurva(ArchivioCurve, 0, static_cast<int16_t>(n), p, c, s, q);
      e.Medie[static_cast<size_t>(s)][static_cast<size_t>(q)].Y =
          Generale::CalcolaMediaCurva(ArchivioCurve, 1.0f, static_cast<float>(n), p, c, s, q);
    }
}

// Y limits of slot s of a graph of the group: zoom window, custom range, or the data's
// extremes, in display units.
void LimitiY(DatiCurva& e, int s, int q, int gruppo) {
  const auto& cs = Opzioni.ColoriScale;
  CanaleCurva& c = e.Canali[static_cast<size_t>(s + 3)];
  // The custom range and the data extremes are held in internal units and multiplied by the
  // quantity's factor for display. Zoom limits are used as they stand.
  const float f = Generale::FattoreUnita[static_cast<size_t>(q)];
  if (Zoom) {
    c.Minimo = ZoomYMin;
    c.Massimo = ZoomYMax;
  } else if (ScalaYApplicata(s, gruppo)) {
    c.Minimo = cs.YMinPersonalizzato[static_cast<size_t>(s)] * f;
    c.Massimo = cs.YMaxPersonalizzato[static_cast<size_t>(s)] * f;
  } else {
    // The data limits come from the statistics taken against X quantity 3 of the slot.
    c.Minimo = e.Minimi[static_cast<size_t>(s)][3].Y * f;
    c.Massimo = e.Massimi[static_cast<size_t>(s)][3].Y * f;
  }
}

void TestataX(DatiCurva& e) {
  CanaleCurva& angolo = e.Canali[1];
  angolo.Nome = LOADTXT2::Testo(LOADTXT2::Quantity, 5);
  ImpostaUnitaCanale(angolo, Generale::UnitaAdimensionale);
  // Replaces the unit label set just above with a degree sign.
  angolo.Unita = "[\xB0]";
  CanaleCurva& regime = e.Canali[2];
  regime.Nome = LOADTXT2::Testo(LOADTXT2::FrmMANOV, 24);
  ImpostaUnitaCanale(regime, Generale::UnitaAdimensionale);
  regime.Unita = LOADTXT2::Testo(LOADTXT2::Unita, 1);
}

// Missing custom limits (exactly 0) of ranges nobody set take the values of test t at
// rows 1 and n. A range the user set keeps what was typed, a start of 0 included.
void DefaultPersonalizzati(int t, int n) {
  auto& cs = Opzioni.ColoriScale;
  auto se0 = [](float& v, float nuovo) {
    if (v == 0.0f) v = nuovo;
  };
  // Row n exists in the per-degree tables only up to 360, so the angle end is seeded only then.
  // The speed end is seeded for any n.
  if (n <= 360 && !ScalaXImpostata(Opzioni.Flag, AsseAngolo))
    se0(cs.XMaxPersonalizzato[1], Riga(Generale::AngoloManovella, n, t));
  if (!ScalaXImpostata(Opzioni.Flag, AsseRegime))
    se0(cs.XMaxPersonalizzato[2], Riga(Generale::RegimePrestazioni, n, t));
  auto coppia = [&](size_t s, float minimo, float massimo, bool conMinimo) {
    // A slot whose range was set for any group keeps what was typed.
    if (GruppoScalaY(Opzioni.Flag, static_cast<int>(s)) != 0) return;
    if (conMinimo) se0(cs.YMinPersonalizzato[s], minimo);
    se0(cs.YMaxPersonalizzato[s], massimo);
  };
  // Minima come from row 1. Slots marked false seed only their maximum and keep a start of 0.
  const int r1 = 1;
  switch (GruppoCorrente) {
  case GruppoCinematica:
    // More than 360 rows lie past the per-degree tables, so this group seeds nothing.
    if (n > 360) break;
    coppia(1, 0, Riga(Generale::SpostamentoPistone, n, t), false);
    coppia(2, 0, Riga(Generale::VelocitaPistone, n, t), false);
    coppia(3, Riga(Generale::AccelerazionePistone, r1, t), Riga(Generale::AccelerazionePistone, n, t), true);
    coppia(4, Riga(Generale::AccelerazionePrimoOrdine, r1, t), Riga(Generale::AccelerazionePrimoOrdine, n, t), true);
    coppia(5, Riga(Generale::AccelerazioneSecondoOrdine, r1, t), Riga(Generale::AccelerazioneSecondoOrdine, n, t),
           true);
    coppia(6, 0, Riga(Generale::VolumeSpazzato, n, t), false);
    break;
  case GruppoPrestazioni:
    coppia(1, Riga(Generale::PotenzaPrestazioni, r1, t), Riga(Generale::PotenzaPrestazioni, n, t), true);
    coppia(2, Riga(Generale::CoppiaPrestazioni, r1, t), Riga(Generale::CoppiaPrestazioni, n, t), true);
    break;
  case GruppoAreeScarico:
    if (n > 360) break;
    coppia(5, 0, AreaGrado(n, 1, t), false);
    coppia(6, AreaGrado(r1, 2, t), AreaGrado(n, 2, t), true);
    break;
  case GruppoAreeTravasi:
    if (n > 360) break;
    for (size_t s = 1; s <= 5; ++s)
      coppia(s, AreaGrado(r1, static_cast<int>(s) + 2, t), AreaGrado(n, static_cast<int>(s) + 2, t), true);
    break;
  default:
    break;
  }
}

// An upward range of finite limits.
bool Crescente(float minimo, float massimo) {
  // Rejects NaN and infinite ends. Equal ends do not count as upward.
  return std::isfinite(minimo) && std::isfinite(massimo) && minimo < massimo;
}

} // namespace

bool ScalaYApplicata(int s, int gruppo) {
  // Applies only while ScalaPersonalizzata is -1 and the slot is within 1..NumeroSlotY.
  if (Opzioni.Flag.ScalaPersonalizzata != -1 || s < 1 || s > NumeroSlotY) return false;
  const auto& cs = Opzioni.ColoriScale;
  const auto i = static_cast<size_t>(s);
  // The range must have been set for this same group. A range set while another group was on show
  // leaves the slot scaled on the data.
  return GruppoScalaY(Opzioni.Flag, s) == gruppo && Crescente(cs.YMinPersonalizzato[i], cs.YMaxPersonalizzato[i]);
}

bool ScalaXApplicata(int q) {
  if (Opzioni.Flag.ScalaPersonalizzata != -1 || q < 1 || q > NumeroGrandezzeX) return false;
  const auto& cs = Opzioni.ColoriScale;
  const auto i = static_cast<size_t>(q);
  return ScalaXImpostata(Opzioni.Flag, q) && Crescente(cs.XMinPersonalizzato[i], cs.XMaxPersonalizzato[i]);
}

// Kinematics table of quantity k (1 displacement .. 6 volume).
const std::vector<float>* TabellaCinematica(int k) {
  switch (k) {
  case 1:
    return &Generale::SpostamentoPistone;
  case 2:
    return &Generale::VelocitaPistone;
  case 3:
    return &Generale::AccelerazionePistone;
  case 4:
    return &Generale::AccelerazionePrimoOrdine;
  case 5:
    return &Generale::AccelerazioneSecondoOrdine;
  case 6:
    return &Generale::VolumeSpazzato;
  default:
    return nullptr;
  }
}

// Channel 1 holds the point numbers 1..n. Channel grandezza + 3 holds the kinematics rows. The
// point count is clamped to 0..MassimoPuntiCurva, and an unknown quantity leaves only channel 1
// written.
void CaricaCurvaTabella(int16_t prova, int16_t colonna, int16_t grandezza, int16_t punti) {
  if (prova < 1 || prova > 6) return;
  DatiCurva& T = Elemento(ArchivioTabella, prova, colonna);
  const int n = std::clamp<int>(punti, 0, MassimoPuntiCurva);
  T.NumeroPunti = static_cast<int16_t>(n);
  T.NumeroCicli = 1;
  CanaleCurva& x = T.Canali[1];
  for (int i = 1; i <= n; ++i) x.Valori[static_cast<size_t>(i)] = static_cast<float>(i);
  x.FattoreUnita = 10.0f;
  x.Arrotondamento = std::to_string(Generale::ArrotondamentoUnita[Generale::UnitaAdimensionale]);
  x.Unita = "[\xB0]";
  x.Formato = Generale::FormatoUnita[Generale::UnitaSuperficie];
  x.Nome.clear();
  const std::vector<float>* tabella = TabellaCinematica(grandezza);
  if (!tabella) return;
  CanaleCurva& y = T.Canali[static_cast<size_t>(grandezza + 3)];
  // Point i shows row i - 1, so point 1 is 0 degrees. From point 362 on, no row exists and the
  // value is 0.
  for (int i = 1; i <= n; ++i) y.Valori[static_cast<size_t>(i)] = i - 1 <= 360 ? Riga(*tabella, i - 1, prova) : 0.0f;
  ImpostaUnitaCanale(y, UnitaCinematica[grandezza]);
  y.Nome.clear();
}

} // namespace Grafici

namespace Generale {

using namespace Grafici;

// The order of steps matters. The X values come before the X limits that read them. The Y values
// come before the statistics that read them back from the store, and LimitiY uses those
// statistics.
void CalcolaCurve(BersaglioGrafico* form, int16_t t, int16_t j, int16_t) {
  if (t < 1 || t > 6) return;
  Opzioni.Flag.Marcatori = 0;
  RaggioMarcatore = 1;
  DatiCurva& E = Elemento(ArchivioCurve, t, j);
  const bool prestazioni = GraficoCorrente == GraficoPotenza || GraficoCorrente == GraficoCoppia;
  // A test not simulated has no power or torque: no curve, and no speeds of its range
  // (rows of zeros) in the axis.
  const bool simulata = Prove[static_cast<size_t>(t)].Simulazione.RisultatiValidi != 0;
  // Power and torque graphs run over the speed sweep. Every other graph runs over 360 degree
  // intervals.
  const int intervalli = prestazioni ? (simulata ? IntervalliRegime(t) : 0) : 360;
  // Every simulated speed is a point of the curve: rows 0..N, N + 1 points, while the
  // store holds them (a curve of N points would leave one computed speed out).
  const int n = prestazioni && intervalli > 0 ? std::min(intervalli + 1, MassimoPuntiCurva) : intervalli;
  E.NumeroPunti = static_cast<int16_t>(n);
  PuntiGrafico = E.NumeroPunti;
  // Point i reads row i - 1, so point 1 is row 0.
  auto rigaPrestazioni = [](int i) { return i - 1; };

  // Seeding receives the interval count as its last row. For a 22-interval sweep this is row 22,
  // the speed of the last point.
  if (n > 0 && Opzioni.Flag.ScalaPersonalizzata == -1) DefaultPersonalizzati(t, intervalli);

  TestataX(E);
  if (n > 0) {
    // Point 1 of both X channels is always written. Only the channel the graph plots over receives
    // the remaining points.
    Valore(E, 1, 1) = Riga(AngoloManovella, 0, t);
    Valore(E, 2, 1) = Riga(RegimePrestazioni, 0, t);
    if (prestazioni)
      for (int i = 2; i <= n; ++i) Valore(E, 2, i) = Riga(RegimePrestazioni, rigaPrestazioni(i), t);
    else
      for (int i = 2; i <= n; ++i) Valore(E, 1, i) = Riga(AngoloManovella, i - 1, t);
  }
  // X limits.
  const auto& cs = Opzioni.ColoriScale;
  CanaleCurva& c1 = E.Canali[1];
  CanaleCurva& c2 = E.Canali[2];
  // The zoom window applies to both X channels alike.
  if (Zoom) {
    c1.Minimo = c2.Minimo = ZoomXMin;
    c1.Massimo = c2.Massimo = ZoomXMax;
  } else {
    // Each X channel its own custom range where one applies, otherwise the data's.
    if (ScalaXApplicata(AsseAngolo)) {
      c1.Minimo = cs.XMinPersonalizzato[AsseAngolo];
      c1.Massimo = cs.XMaxPersonalizzato[AsseAngolo];
    } else if (n > 0) {
      c1.Minimo = 0;
      // Only the channel the graph plots over takes a data maximum. The other keeps whatever
      // maximum it held before.
      if (!prestazioni) c1.Massimo = Valore(E, 1, n);
    }
    if (ScalaXApplicata(AsseRegime)) {
      c2.Minimo = cs.XMinPersonalizzato[AsseRegime];
      c2.Massimo = cs.XMaxPersonalizzato[AsseRegime];
    } else if (n > 0) {
      c2.Minimo = Riga(RegimePrestazioni, 0, t);
      if (prestazioni) c2.Massimo = Valore(E, 2, n);
    }
  }
  E.Colore = TrovaColoreCurva(form, t, j);
  // Records the colour of curve 1 of the test, whichever curve j is being built.
  Opzioni.ColoriScale.ColoriCurve[static_cast<size_t>(t)] = Elemento(ArchivioCurve, t, 1).Colore;
  ImpostaCanali(t, j);

  switch (GruppoCorrente) {
  case GruppoCinematica:
    for (int k = 1; k <= 6; ++k) {
      // k runs 1..6, for which TabellaCinematica returns a table.
      const std::vector<float>& tab = *TabellaCinematica(k);
      for (int i = 1; i <= n; ++i) Valore(E, k + 3, i) = Riga(tab, i - 1, t);
    }
    break;
  case GruppoPrestazioni:
    for (int i = 1; i <= n; ++i) {
      Valore(E, 4, i) = Riga(PotenzaPrestazioni, rigaPrestazioni(i), t);
      Valore(E, 5, i) = Riga(CoppiaPrestazioni, rigaPrestazioni(i), t);
    }
    break;
  case GruppoAreeScarico:
    for (int i = 1; i <= n; ++i) {
      // The exhaust group fills slots 5 and 6 (channels 8 and 9) from area groups 1 and 2,
      // matching UnitaSlot.
      Valore(E, 8, i) = AreaGrado(i - 1, 1, t);
      Valore(E, 9, i) = AreaGrado(i - 1, 2, t);
    }
    break;
  case GruppoAreeTravasi:
    for (int s = 1; s <= 5; ++s)
      for (int i = 1; i <= n; ++i) Valore(E, s + 3, i) = AreaGrado(i - 1, s + 2, t);
    break;
  default:
    break;
  }
  Statistiche(E, t, j, n);
  const auto unita = UnitaSlot(GruppoCorrente);
  for (int s = 1; s <= NumeroSlotY; ++s)
    if (unita[static_cast<size_t>(s)] != 0) LimitiY(E, s, unita[static_cast<size_t>(s)], GruppoCorrente);
}

// Always builds 361 points, for 0..360 degrees. While the custom scale is on, it seeds an unset
// angle start of 0 with 1 and an unset slot-1 start of 0 with the travel at row 1.
void CalcolaCurvaAnteprima(BersaglioGrafico*, int16_t t, int16_t j, int16_t) {
  if (t < 1 || t > 6) return;
  Opzioni.Flag.Marcatori = 0;
  RaggioMarcatore = 1;
  DatiCurva& E = Elemento(ArchivioCurve, t, j);
  const Calcoli::TabelleCinematica& k = CinematicaAnteprima;
  E.NumeroCicli = 1;
  E.NumeroPunti = 361;
  auto& cs = Opzioni.ColoriScale;
  if (Opzioni.Flag.ScalaPersonalizzata == -1) {
    if (cs.XMinPersonalizzato[1] == 0.0f && !ScalaXImpostata(Opzioni.Flag, AsseAngolo)) cs.XMinPersonalizzato[1] = 1.0f;
    if (cs.YMinPersonalizzato[1] == 0.0f && GruppoScalaY(Opzioni.Flag, 1) == 0)
      cs.YMinPersonalizzato[1] = k.Spostamento[1];
  }
  CanaleCurva& x = E.Canali[1];
  x.Nome = LOADTXT2::Testo(LOADTXT2::Quantity, 5);
  ImpostaUnitaCanale(x, UnitaAdimensionale);
  x.Unita = "[\xB0]";
  // Point i is degree i - 1, so the data maximum below is 360.
  for (int i = 1; i <= 361; ++i) x.Valori[static_cast<size_t>(i)] = static_cast<float>(i - 1);
  if (Zoom) {
    x.Minimo = ZoomXMin;
    x.Massimo = ZoomXMax;
  } else if (ScalaXApplicata(AsseAngolo)) {
    x.Minimo = cs.XMinPersonalizzato[AsseAngolo];
    x.Massimo = cs.XMaxPersonalizzato[AsseAngolo];
  } else {
    x.Minimo = 0;
    x.Massimo = x.Valori[361];
  }
  CanaleCurva& y = E.Canali[4];
  y.Nome = LOADTXT2::Testo(LOADTXT2::Quantity, 1);
  ImpostaUnitaCanale(y, UnitaLunghezza);
  // Point 1 is forced to 0. Points 2..361 take the travel rows 1..360.
  y.Valori[1] = 0.0f;
  for (int i = 2; i <= 361; ++i) y.Valori[static_cast<size_t>(i)] = k.Spostamento[static_cast<size_t>(i - 1)];
  Statistiche(E, t, j, 361);
  // The preview scales its Y channel as slot 1 of the kinematics group.
  LimitiY(E, 1, UnitaLunghezza, GruppoCinematica);
}

} // namespace Generale
