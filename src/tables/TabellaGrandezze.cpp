/*
 * Builds the two kinds of quantity table shown in a grid. Kind 1 lists the quantity of the graph
 * on show against the graph's X axis for the visible tests; kind 2 lists one test's crank-angle
 * kinematics over a turn. CostruisciTabella clamps the test and picks KindOne or KindTwo, which
 * fill the TabellaCostruita's grid with two fixed header rows, then add data rows as tab-separated
 * lines. A step of 0 or less gives every stored point; a positive step gives rows from
 * RigheAPasso, filled by interpolation. VociPasso, MemoriaPasso and the two index functions keep
 * the step list and the stored step in line when the first entry is left out.
 */
#include "tables/TabellaGrandezze.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "graphs/GraficiCostruttori.h"
#include "graphs/GraficiCurve.h"
#include "graphs/GraficiFinestra.h"
#include "graphs/GraficiStatistiche.h"
#include "platform/VbVal.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "project/Titoli.h"
#include "tables/TabelleStato.h"

namespace Tabelle {

namespace L = LOADTXT2;
using Generale::FormattaNumero;

namespace {

// Column widths in the grid's width units: each kinematics column, a single test's column, and
// each test's column when several are visible.
constexpr int LarghezzaCinematica = 1300;
constexpr int LarghezzaUnaProva = 2000;
constexpr int LarghezzaPiuProve = 1500;
// Height of header row 0 in kind 1.
constexpr int AltezzaIntestazione = 650;
// The crank-angle table always covers a whole turn.
constexpr int GradiGiro = 360;
const char* const Gradi = "[\xB0]";

// Reads the hidden flag by test number, so t is 1-based like the columns.
bool Nascosta(int t) { return Grafici::Opzioni.Flag.ProveNascoste[size_t(t)] != 0; }

// Scales a stored value by its unit's factor, then formats it in that unit's format.
std::string Valore(float v, int unita) {
  return FormattaNumero(v * Generale::FattoreUnita[size_t(unita)], Generale::FormatoUnita[size_t(unita)]);
}
std::string Angolo(float gradi) { return FormattaNumero(gradi, Generale::FormatoUnita[Generale::UnitaAdimensionale]); }

// Each acceleration name is the same quantity text with a different ending: ".", ". 1°" or ". 2°".
std::string NomeAccelerazione(const char* coda) { return L::Testo(L::Quantity, 4) + coda; }

// The two header rows of the kind-2 table.
std::string IntestazioneCinematica() {
  return L::Testo(L::Quantity, 6) + "\t" + L::Testo(L::Quantity, 1) + "\t" + L::Testo(L::Quantity, 2) + "\t" +
         NomeAccelerazione(".") + "\t" + NomeAccelerazione(". 1\xB0") + "\t" + NomeAccelerazione(". 2\xB0") + "\t" +
         L::Testo(L::Quantity, 7);
}
// Column 0 is degrees; columns 1 to 6 take the unit labels of kinematic quantities 1 to 6, in the
// order IntestazioneCinematica names them.
std::string UnitaCinematica() {
  std::string r = Gradi;
  for (int q = 1; q <= 6; ++q) r += "\t" + Generale::EtichettaUnita[size_t(Grafici::UnitaCinematica[q])];
  return r;
}

// Name of the quantity of the graph on show.
std::string NomeGrandezza(int16_t grafico) {
  switch (grafico) {
  case Grafici::GraficoSpostamento:
    return L::Testo(L::Quantity, 1);
  case Grafici::GraficoVelocita:
    return L::Testo(L::Quantity, 2);
  case Grafici::GraficoAccelerazione:
    return NomeAccelerazione(".");
  case Grafici::GraficoAccelerazione1:
    return NomeAccelerazione(". 1\xB0");
  case Grafici::GraficoAccelerazione2:
    return NomeAccelerazione(". 2\xB0");
  case Grafici::GraficoVolume:
    return L::Testo(L::Quantity, 7);
  case Grafici::GraficoPotenza:
    return L::Testo(L::Quantity, 11) + " " + L::Testo(L::Quantity, 20);
  case Grafici::GraficoCoppia:
    return L::Testo(L::Quantity, 11) + " " + L::Testo(L::Quantity, 20) + " 1\xB0";
  default:
    // Any other graph gives an empty name, so the header cells stay blank.
    return {};
  }
}

std::string TitoloProva(int16_t prova) {
  // The test is clamped to 1..6, so an out-of-range number still names a test.
  return L::Testo(L::Tab, 1) + ": " + Generale::NomeProvaMostrato(static_cast<int16_t>(std::clamp<int>(prova, 1, 6)));
}

int16_t AsseX() {
  const int16_t q = Grafici::Opzioni.ColoriScale.AsseX;
  // An axis setting outside the angle-to-time range counts as the angle axis.
  return q >= Grafici::AsseAngolo && q <= Grafici::AsseTempo ? q : int16_t(Grafici::AsseAngolo);
}

const Grafici::DatiCurva& Curva(int16_t prova) { return Grafici::Elemento(Grafici::ArchivioCurve, prova, 1); }
// Points are read from index 1 to this count; clamping keeps a bad count within the curve's
// storage.
int Punti(const Grafici::DatiCurva& c) { return std::clamp<int>(c.NumeroPunti, 0, Grafici::MassimoPuntiCurva); }
float ValoreCanale(const Grafici::DatiCurva& c, int canale, int punto) {
  return c.Canali[size_t(canale)].Valori[size_t(punto)];
}

void KindOne(TabellaCostruita& t, int16_t prova, float passo) {
  DatiGriglia& g = t.Griglia;
  // Column c stands for test c, so there are one more columns than loaded tests, and two when only
  // one test is loaded.
  const int16_t caricate = std::clamp<int16_t>(Generale::ProvaCorrente, 1, 6);
  const std::vector<int16_t> visibili = ProveVisibili();
  const int colonne = caricate <= 1 ? 2 : caricate + 1;
  const int larghezza = visibili.size() <= 1 ? LarghezzaUnaProva : LarghezzaPiuProve;
  g = DatiGriglia(colonne);
  // A hidden test's column gets width 0 only when several tests are loaded, so the single-test
  // layout is never hidden.
  for (int c = 0; c < colonne; ++c) g.SetColWidth(c, caricate > 1 && c > 0 && Nascosta(c) ? 0 : larghezza);
  const int16_t asse = AsseX();
  const std::string nome = NomeGrandezza(Grafici::GraficoCorrente);
  // One loaded test: the title names the test and row 0 the quantity. Several: the title names the
  // quantity and row 0 each test, in its colour.
  if (caricate <= 1) {
    t.ConTitolo = true;
    t.Titolo = TitoloProva(prova);
  } else {
    t.ConTitolo = true;
    t.Titolo = L::Testo(L::Tab, 1) + " " + nome;
  }

  // Header rows: the X column, then one column per visible test.
  g.SetRows(2);
  g.FixedRows = 2;
  g.FixedCols = 1;
  g.SetRowHeight(0, AltezzaIntestazione);
  // On the time axis column 0's header stays empty.
  if (asse == Grafici::AsseAngolo) {
    g.SetTextMatrix(0, 0, L::Testo(L::Quantity, 6));
    g.SetTextMatrix(1, 0, Gradi);
  } else if (asse == Grafici::AsseRegime) {
    g.SetTextMatrix(0, 0, L::Testo(L::FrmPrestazioni, 1));
    g.SetTextMatrix(1, 0, L::Testo(L::Etichette, 1));
  }
  // The tests to fill: every visible one, or the given one when it is the only one.
  std::vector<int16_t> prove = visibili;
  // With one visible test or none, only the requested test is filled: no visible test gives an
  // empty list, so only the headers are built.
  if (visibili.size() <= 1) prove = visibili.empty() ? std::vector<int16_t>{} : std::vector<int16_t>{prova};
  for (int16_t i : prove) {
    // A test whose column is not in the grid is skipped.
    if (i >= colonne) continue;
    if (caricate <= 1) {
      g.SetTextMatrix(0, i, nome);
    } else {
      g.SetTextMatrix(0, i, Generale::NomeProvaMostrato(i));
      g.SetColore(0, i, Grafici::Opzioni.ColoriScale.ColoriProve[size_t(i)]);
      g.SfondoColorato = Grafici::Opzioni.ColoriScale.ColoreSfondo;
    }
    g.SetTextMatrix(1, i, Grafici::UnitaY);
  }
  if (prove.empty()) return;

  const int16_t slot = Grafici::TrovaCanaleY(Grafici::GraficoCorrente);
  const int canaleY = slot + 3;
  // X and Y texts use the graph's own scale factors and formats, so the table shows the same units
  // as the graph.
  auto testoX = [](float x) { return FormattaNumero(x * Grafici::FattoreX, Grafici::FormatoX); };
  auto testoY = [](float y) { return FormattaNumero(y * Grafici::FattoreY, Grafici::FormatoY); };

  // Each row must hold `colonne` cells; they are joined by tabs into one grid line.
  auto aggiungi = [&](const std::vector<std::vector<std::string>>& celle) {
    for (const auto& riga : celle) {
      std::string testo = riga[0];
      for (int k = 1; k < colonne; ++k) testo += "\t" + riga[size_t(k)];
      g.AddItem(testo);
    }
  };

  // On the speed axis, "every point" merges the tests. Map keys are the speeds themselves, so two
  // tests share a row only at exactly equal speeds, and rows come out sorted ascending.
  if (passo <= 0 && asse == Grafici::AsseRegime) {
    // Every simulated speed of the visible tests, lowest first; each test's column holds
    // its own points, and stays empty at the speeds it did not simulate.
    std::map<float, std::vector<std::string>> righe;
    for (int16_t i : prove) {
      const Grafici::DatiCurva& c = Curva(i);
      for (int j = 1; j <= Punti(c); ++j) {
        // The first time a speed appears it gets a row of empty cells, one per column.
        auto& riga =
            righe.try_emplace(ValoreCanale(c, asse, j), std::vector<std::string>(size_t(colonne))).first->second;
        riga[size_t(i)] = testoY(ValoreCanale(c, canaleY, j));
      }
    }
    std::vector<std::vector<std::string>> celle;
    for (auto& [x, riga] : righe) {
      riga[0] = testoX(x);
      celle.push_back(std::move(riga));
    }
    aggiungi(celle);
    return;
  }

  // Every point of the requested test only. VociPasso leaves this choice out when several tests
  // are visible off the speed axis.
  if (passo <= 0) {
    // Every stored point of the one visible test.
    const Grafici::DatiCurva& c = Curva(prova);
    const int n = Punti(c);
    for (int j = 1; j <= n; ++j) {
      std::vector<std::string> riga(static_cast<size_t>(colonne));
      riga[0] = testoX(ValoreCanale(c, asse, j));
      riga[size_t(prova)] = testoY(ValoreCanale(c, canaleY, j));
      std::string testo = riga[0];
      for (int k = 1; k < colonne; ++k) testo += "\t" + riga[size_t(k)];
      g.AddItem(testo);
    }
    return;
  }

  // Stepped rows over the X range of the visible tests' curves.
  float xIniziale = 0, xFinale = 0;
  bool primo = true;
  for (int16_t i : prove) {
    const Grafici::DatiCurva& c = Curva(i);
    const int n = Punti(c);
    if (n < 1) continue;
    const float a = ValoreCanale(c, asse, 1), b = ValoreCanale(c, asse, n);
    xIniziale = primo ? a : std::min(xIniziale, a);
    xFinale = primo ? b : std::max(xFinale, b);
    primo = false;
  }
  // No test has any point, so no data row is added.
  if (primo) return;
  const std::vector<float> xs = RigheAPasso(xIniziale, xFinale, passo);
  std::vector<std::vector<std::string>> celle(xs.size(), std::vector<std::string>(size_t(colonne)));
  for (size_t k = 0; k < xs.size(); ++k) celle[k][0] = testoX(xs[k]);
  for (int16_t i : prove) {
    const Grafici::DatiCurva& c = Curva(i);
    const int n = Punti(c);
    if (n < 1) continue;
    // A row beyond the test's own curve stays empty rather than reading 0.
    const float a = ValoreCanale(c, asse, 1), b = ValoreCanale(c, asse, n);
    // The margin scales with the curve's span: for a curve from 0 to 360 it is 1e-4 × 360 = 0.036,
    // so a rounded step landing just past 360 still gets a value.
    const float tolleranza = 1e-4f * std::max(1.0f, std::fabs(b - a));
    for (size_t k = 0; k < xs.size(); ++k) {
      if (xs[k] < a - tolleranza || xs[k] > b + tolleranza) continue;
      int16_t indice = 0;
      celle[k][size_t(i)] = testoY(Generale::InterpolaCurva(Grafici::ArchivioCurve, xs[k], indice, i, 1, slot, asse));
    }
  }
  aggiungi(celle);
}

void KindTwo(TabellaCostruita& t, int16_t prova, float passo) {
  DatiGriglia& g = t.Griglia;
  // Seven columns: the crank angle, then kinematic quantities 1 to 6. Both header rows are added
  // as ordinary lines after clearing the grid, then fixed.
  g = DatiGriglia(7);
  for (int c = 0; c < 7; ++c) g.SetColWidth(c, LarghezzaCinematica);
  t.ConTitolo = true;
  t.Titolo = TitoloProva(prova);
  g.SetRows(0);
  g.AddItem(IntestazioneCinematica());
  g.AddItem(UnitaCinematica());
  g.FixedRows = 2;
  g.FixedCols = 1;
  if (passo <= 0) {
    // Every point means one row per whole degree, 0 to 359.
    for (int a = 0; a < GradiGiro; ++a) g.AddItem(RigaCinematica(prova, a));
    return;
  }
  // The table store holds degrees 0 to 360, so the last stepped row has its own values.
  for (int16_t q = 1; q <= 6; ++q) Grafici::CaricaCurvaTabella(prova, 1, q, GradiGiro + 1);
  for (float w : RigheAPasso(0.0f, float(GradiGiro), passo)) {
    std::string riga = Angolo(w);
    for (int16_t q = 1; q <= 6; ++q) {
      int16_t indice = 0;
      // Each quantity is interpolated in the table store at X = w + 1 on channel 1, then scaled to
      // its unit like the unstepped rows.
      const float v = Generale::InterpolaCurva(Grafici::ArchivioTabella, w + 1.0f, indice, prova, 1, q, 1);
      riga += "\t" + Valore(v, Grafici::UnitaCinematica[q]);
    }
    g.AddItem(riga);
  }
}

} // namespace

// Rows start at xIniziale and go up by passo, at most MassimoRighePasso of them. A row is added
// before the test, so the last row is the first one past xFinale - passo. Example: 0 to 360 by 5
// gives 0, 5, …, 360 (73 rows). A step that is not positive, or is NaN, gives no rows. An end
// below the start gives one row.
std::vector<float> RigheAPasso(float xIniziale, float xFinale, float passo) {
  std::vector<float> righe;
  if (!(passo > 0)) return righe;
  const float limite = 10.0f * (xFinale - passo);
  for (int k = 0; k < MassimoRighePasso; ++k) {
    const float x = xIniziale + static_cast<float>(k) * passo;
    righe.push_back(x);
    const float dieci = 10.0f * x;
    if (!(dieci <= limite)) break;
  }
  return righe;
}

namespace {
// A kind-1 table against engine speed: its rows are speeds, its steps in rpm.
bool TabellaRegimi(int16_t tipo) {
  return tipo == Generale::TabellaGrandezzeVisualizzate && AsseX() == Grafici::AsseRegime;
}
} // namespace

// The every-points entry is dropped for kind 1 with several visible tests off the speed axis,
// since that choice would show only one test.
bool SenzaTuttiIPunti(int16_t tipo, int16_t proveVisibili) {
  return tipo == Generale::TabellaGrandezzeVisualizzate && proveVisibili > 1 && !TabellaRegimi(tipo);
}

std::vector<std::string> VociPasso(int16_t tipo, int16_t proveVisibili) {
  std::vector<std::string> voci;
  if (!SenzaTuttiIPunti(tipo, proveVisibili)) voci.push_back(L::Testo(L::Tab, 6));
  // Steps that fit a sweep of speeds, or fractions of a degree.
  static const std::array<const char*, 4> regimi = {"50", "100", "250", "500"}, gradi = {"0.5", "1", "2", "5"};
  // Speed tables step in rpm; every other table steps in degrees or axis units.
  for (const char* v : TabellaRegimi(tipo) ? regimi : gradi) voci.emplace_back(v);
  return voci;
}

std::string EtichettaPasso(int16_t tipo) {
  return L::Testo(L::Tab, 5) + " " + (TabellaRegimi(tipo) ? L::Testo(L::Etichette, 1) : std::string(Gradi));
}

// The stored choice runs 0..4, with 0 as the every-points entry. When that entry is dropped,
// choices above 0 move down one: stored 3 shows as list item 2, and a stored 0 shows as item 0.
int IndiceListaDaMemoria(int16_t memoria, int16_t tipo, int16_t proveVisibili) {
  int i = std::clamp<int>(memoria, 0, 4);
  if (SenzaTuttiIPunti(tipo, proveVisibili) && i > 0) --i;
  return i;
}

int16_t MemoriaDaIndiceLista(int indice, int16_t tipo, int16_t proveVisibili) {
  // The reverse of IndiceListaDaMemoria: with the first entry dropped, list item 2 is stored as 3.
  // The result is capped at 4.
  const int i = std::max(0, indice) + (SenzaTuttiIPunti(tipo, proveVisibili) ? 1 : 0);
  return static_cast<int16_t>(std::min(i, 4));
}

// Returns the stored step by reference, so callers can write it back. Kind 2 and kind-1 angle
// tables share one stored value; speed and time tables each keep their own.
int16_t& MemoriaPasso(int16_t tipo) {
  if (tipo != Generale::TabellaGrandezzeVisualizzate) return Grafici::PassoTabellaAngolo;
  switch (AsseX()) {
  case Grafici::AsseRegime:
    return Grafici::PassoTabellaRegime;
  case Grafici::AsseTempo:
    return Grafici::PassoTabellaTempo;
  default:
    return Grafici::PassoTabellaAngolo;
  }
}

// A text that reads as no positive number gives a step of 0 or less, which the builders treat as
// every point.
float PassoDaTesto(std::string_view testo) { return static_cast<float>(Platform::Val(testo)); }

std::vector<int16_t> ProveVisibili() {
  std::vector<int16_t> v;
  // Only tests up to both the current test count and 6 are considered.
  for (int16_t i = 1; i <= Generale::ProvaCorrente && i <= 6; ++i)
    if (!Nascosta(i)) v.push_back(i);
  return v;
}

std::string RigaCinematica(int16_t prova, int grado) {
  const int t = std::clamp<int>(prova, 1, 6);
  // Test and degree are clamped (degree to 0..360), so a row is always read inside the kinematics
  // table.
  const int a = std::clamp(grado, 0, GradiGiro);
  std::string riga = Angolo(Generale::AngoloManovella[Generale::IndiceProva(a, t)]);
  for (int q = 1; q <= 6; ++q)
    riga += "\t" + Valore((*Grafici::TabellaCinematica(q))[Generale::IndiceProva(a, t)], Grafici::UnitaCinematica[q]);
  return riga;
}

TabellaCostruita CostruisciTabella(int16_t tipo, int16_t prova, float passo) {
  // A zero point count is set to a full turn before either kind is built.
  if (Grafici::PuntiGrafico == 0) Grafici::PuntiGrafico = GradiGiro;
  prova = std::clamp<int16_t>(prova, 1, 6);
  TabellaCostruita t;
  if (tipo == Generale::TabellaGrandezzeVisualizzate) KindOne(t, prova, passo);
  else KindTwo(t, prova, passo);
  // Column 0 keeps its default alignment; every other column is centred.
  for (int c = 0; c < t.Griglia.Cols(); ++c) t.Griglia.SetCentrata(c, c > 0);
  return t;
}

} // namespace Tabelle
