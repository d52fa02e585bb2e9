/*
 * Backs the graph options dialog pages with plain functions over the shared options and test
 * tables. Page numbers map to panels and to sizes in twips. Custom axis texts are checked, bounded
 * and hinted, then stored divided by FattoreX or FattoreY; TestiScala and
 * ScalaPersonalizzataMostrata multiply them back for display. Unit ticks go to and from the
 * per-quantity choices. Closing tests runs OrdineChiusura, then OrdinaProve and ScambiaProve to
 * move kept tests to the front, clears the freed slots and reloads the per-slot working copies.
 */
#include "graphs/FunzioniGrafici.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "graphs/GraficiCostruttori.h"
#include "graphs/GraficiCurve.h"
#include "graphs/GraficiFinestra.h"
#include "platform/VbVal.h"
#include "ports/LuciTabelle.h"
#include "project/AzzeraProve.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace Grafici {

// Several pages share one panel: the three value pages use panel 1 and both scale pages use panel
// 3. Any unknown page gives 0.
int16_t PannelloPagina(int16_t pagina) {
  switch (pagina) {
  case PaginaMassimi:
  case PaginaMinimi:
  case PaginaMedie:
    return 1;
  case PaginaAsseX:
    return 2;
  case PaginaScalaX:
  case PaginaScalaY:
    return 3;
  case PaginaUnita:
    return 4;
  case PaginaNascondiProve:
    return 5;
  case PaginaChiudiProve:
    return 6;
  case PaginaDatiProve:
    return 7;
  case PaginaColori:
    return 8;
  default:
    return 0;
  }
}

// Returns the width in twips with a 120 margin. For 3 tests on the maxima page it is 3 *
// LarghezzaCellaValori + 2535 + 120. On the means page 0 or 1 test gives the fixed 4275 + 120.
double LarghezzaPaginaValori(int16_t pagina, int16_t prove) {
  double w = 0;
  if (pagina == PaginaMedie) w = prove < 2 ? 4275 : prove * LarghezzaCellaValori + 4275;
  else w = prove * LarghezzaCellaValori + 2535;
  return w + 120;
}

// For 3 tests the close page is 765 + 390 + 300 = 1455 twips high; the other test pages are 1255.
double AltezzaPaginaProve(int16_t pagina, int16_t prove) {
  return prove * 255.0 + 390 + (pagina == PaginaChiudiProve ? 300 : 100);
}

// Subtracts the scaled distance from the scale start from the bottom pixel. A zero units-per-pixel
// returns the bottom itself instead of dividing by zero.
float OrdinataMarcatore(float valore) {
  const ColoriScale& c = Opzioni.ColoriScale;
  if (c.UnitaPerPixelY == 0) return c.Basso;
  return c.Basso - (FattoreY * valore - InizioScala) / c.UnitaPerPixelY;
}

// ---- custom axes ----------------------------------------------------------------------

namespace {

// Reads a number the way Platform::Val does and narrows it to float.
float Val(const std::string& s) { return static_cast<float>(Platform::Val(s)); }
// Upper bound for the X end: one and a half times the X maximum of the last drawing.
float UnoEMezzo(float v) { return static_cast<float>(1.5f * v); }
// The Y end may be negative: its own value always passes.
float LimiteY(float ym) { return static_cast<float>(ym + 0.5f * std::fabs(ym)); }
// A zero factor leaves the value as typed instead of dividing by it.
float Dividi(float v, float f) { return f != 0 ? v / f : v; }

} // namespace

// Returns 0 and fills valori when the range on the page is valid, 25 for a bad start and 26 for a
// bad end. The comparisons are negated so a NaN fails them. On the X page "10","5" fails at the
// start with 25, and "5","5" fails at the end with 26. All four texts are converted whichever page
// is checked.
int16_t VerificaScala(const std::array<std::string, 4>& testi, int16_t pagina, ValoriScala& valori) {
  const float a = Val(testi[0]), b = Val(testi[1]), c = Val(testi[2]), d = Val(testi[3]);
  const ColoriScale& s = Opzioni.ColoriScale;
  if (pagina == PaginaScalaX) {
    if (!(a >= 0) || !(a <= b)) return 25;
    if (!(b <= UnoEMezzo(s.XMax)) || !(b > a)) return 26;
  } else {
    if (!(c >= -8000) || !(c <= d)) return 25;
    if (!(d <= LimiteY(s.YMax)) || !(d > c)) return 26;
  }
  valori = {Dividi(a, FattoreX), Dividi(b, FattoreX), Dividi(c, FattoreY), Dividi(d, FattoreY)};
  return 0;
}

// Picks the custom slot for the X quantity and the Y channel of the last graph, both clamped to
// 0..6. The stored value is rounded through its display format, then multiplied back by its factor
// and written with 7 significant digits. Boxes 0 and 1 are X and 2 and 3 are Y; any other box
// index is clamped.
Generale::Lettura ScalaPersonalizzataMostrata(int casella) {
  const ColoriScale& s = Opzioni.ColoriScale;
  const auto q = static_cast<size_t>(std::clamp<int16_t>(s.AsseX, 0, 6));
  const auto y = static_cast<size_t>(std::clamp<int16_t>(TrovaCanaleY(s.UltimoGrafico), 0, 6));
  const float valori[4] = {s.XMinPersonalizzato[q], s.XMaxPersonalizzato[q], s.YMinPersonalizzato[y],
                           s.YMaxPersonalizzato[y]};
  const float v = valori[std::clamp(casella, 0, 3)];
  const bool x = casella <= 1;
  const float mostrato = static_cast<float>(Platform::Val(Generale::FormattaNumero(v, x ? FormatoX : FormatoY)));
  return {QString::number(static_cast<double>(mostrato * (x ? FattoreX : FattoreY)), 'g', 7).toStdString(), v};
}

// 10, 100 and 1000 give 1, 2 and 3 decimals; any other multiplier gives 0.
int16_t DecimaliArrotondamento(int16_t moltiplicatore) {
  switch (moltiplicatore) {
  case 10:
    return 1;
  case 100:
    return 2;
  case 1000:
    return 3;
  default:
    return 0;
  }
}

// Box 0 is bounded above by the X end as typed, and box 2 by the Y end as typed minus 0.5. Boxes 1
// and 3 take the axis limits from the last drawing.
LimitiCasella LimitiCasellaScala(int casella, const std::array<std::string, 4>& testi) {
  const ColoriScale& s = Opzioni.ColoriScale;
  LimitiCasella l;
  switch (casella) {
  case 0:
    l = {0, Val(testi[1]), 0};
    break;
  case 1:
    l = {0, UnoEMezzo(s.XMax), 0};
    break;
  case 2:
    l = {-8000, static_cast<float>(Val(testi[3]) - 0.5f), 0};
    break;
  default:
    l = {0, LimiteY(s.YMax), 0};
    break;
  }
  l.Decimali = DecimaliArrotondamento(casella <= 1 ? ArrotondamentoX : ArrotondamentoY);
  return l;
}

// Builds the status bar hint from status bar text 26, the "[min; max]" range in the axis format
// and the axis symbol. Each start is capped by the typed end (minus 0.5 for X), and each end
// starts from the typed start.
std::string SuggerimentoScala(int casella, const std::array<std::string, 4>& testi) {
  const ColoriScale& s = Opzioni.ColoriScale;
  float minimo = 0, massimo = 0;
  switch (casella) {
  case 0:
    massimo = static_cast<float>(Val(testi[1]) - 0.5f);
    break;
  case 1:
    minimo = Val(testi[0]);
    massimo = UnoEMezzo(s.XMax);
    break;
  case 2:
    minimo = -8000;
    massimo = Val(testi[3]);
    break;
  default:
    minimo = Val(testi[2]);
    massimo = LimiteY(s.YMax);
    break;
  }
  const std::string& formato = casella <= 1 ? FormatoX : FormatoY;
  return LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [" + Generale::FormattaNumero(minimo, formato) + "; " +
         Generale::FormattaNumero(massimo, formato) + "] " + (casella <= 1 ? SimboloAsseX : SimboloAsseY);
}

// Starts from the limits the last drawing used. Each axis pair is replaced by the custom slot only
// where ScalaXApplicata or ScalaYApplicata says it applies to the graph on show.
std::array<std::string, 4> TestiScala() {
  const ColoriScale& s = Opzioni.ColoriScale;
  const int16_t q = std::clamp<int16_t>(s.AsseX, 0, 6);
  const int16_t y = std::clamp<int16_t>(TrovaCanaleY(s.UltimoGrafico), 0, 6);
  auto semplice = [](float v) { return QString::number(static_cast<double>(v), 'g', 7).toStdString(); };
  auto converti = [&semplice](float v, const std::string& formato, float fattore) {
    return semplice(static_cast<float>(Platform::Val(Generale::FormattaNumero(v, formato))) * fattore);
  };
  // What the graph on show applies: a custom range where one applies to it, otherwise
  // the axis as the last drawing scaled it.
  std::array<std::string, 4> t = {Generale::FormattaNumero(s.XMin, FormatoX), Generale::FormattaNumero(s.XMax, FormatoX),
                                  Generale::FormattaNumero(s.YMin, FormatoY), Generale::FormattaNumero(s.YMax, FormatoY)};
  if (ScalaXApplicata(q)) {
    t[0] = converti(s.XMinPersonalizzato[static_cast<size_t>(q)], FormatoX, FattoreX);
    t[1] = converti(s.XMaxPersonalizzato[static_cast<size_t>(q)], FormatoX, FattoreX);
  }
  if (ScalaYApplicata(y, GruppoDi(s.UltimoGrafico))) {
    t[2] = converti(s.YMinPersonalizzato[static_cast<size_t>(y)], FormatoY, FattoreY);
    t[3] = converti(s.YMaxPersonalizzato[static_cast<size_t>(y)], FormatoY, FattoreY);
  }
  return t;
}

// ---- units ------------------------------------------------------------------------------

SpunteUnita SpunteDaScelte(const std::array<int16_t, Generale::NumeroVociUnita>& scelte) {
  // Each unit frame takes the choice of its quantity. A choice outside 0..Opzioni-1 becomes -1, so
  // no option is ticked.
  SpunteUnita s{};
  for (size_t g = 0; g < GruppiUnita.size(); ++g) {
    const int16_t v = scelte[static_cast<size_t>(GruppiUnita[g].Grandezza)];
    s[g] = v >= 0 && v < GruppiUnita[g].Opzioni ? v : int16_t{-1};
  }
  return s;
}

// Preset 0 ticks the first option of every frame and preset 1 the listed ones; any other index
// keeps the current ticks.
SpunteUnita PresetUnita(int16_t indice, const SpunteUnita& attuali) {
  if (indice == 0) return SpunteUnita{};
  // length, speed, acceleration, power, volume, torque, temperature, pressure, area, stress
  if (indice == 1) return SpunteUnita{1, 1, 2, 2, 2, 2, 1, 1, 1, 2};
  return attuali;
}

// Returns whether any choice changed. The lambda writes only when the frame's tick equals i and
// differs from the stored choice, so each frame writes at most once. Two-option frames loop over
// 0..1 and three-option frames over 0..2.
bool ConfermaUnita(const SpunteUnita& spunte, std::array<int16_t, Generale::NumeroVociUnita>& scelte) {
  using namespace Generale;
  bool modificate = false;
  auto gruppo = [&](size_t frame, int16_t i) -> bool {
    const auto q = static_cast<size_t>(GruppiUnita[frame].Grandezza);
    if (spunte[frame] != i || scelte[q] == i) return false;
    scelte[q] = i;
    modificate = true;
    return true;
  };
  constexpr size_t lunghezza = 0, velocita = 1, accelerazione = 2, potenza = 3, cilindrata = 4, coppia = 5,
                   temperatura = 6, pressione = 7, superficie = 8, sollecitazioni = 9;
  for (int16_t i = 0; i <= 1; ++i) {
    gruppo(lunghezza, i);
    gruppo(velocita, i);
    gruppo(temperatura, i);
    // The bar pressure choice and the four angle/time area choices follow their frames only when
    // those frames change.
    if (gruppo(pressione, i)) scelte[UnitaPressioneBar] = i;
    if (gruppo(superficie, i))
      for (size_t q : {UnitaAngoloArea, UnitaAngoloAreaSpecifica, UnitaTempoArea, UnitaTempoAreaSpecifica})
        scelte[q] = i;
  }
  for (int16_t i = 0; i <= 2; ++i) {
    gruppo(accelerazione, i);
    gruppo(cilindrata, i);
    // Specific energy becomes 1 only for power option 2, and 0 for options 0 and 1.
    if (gruppo(potenza, i)) scelte[UnitaEnergiaSpecifica] = i == 2 ? 1 : 0;
    gruppo(coppia, i);
    gruppo(sollecitazioni, i);
  }
  return modificate;
}

// ---- closing tests ----------------------------------------------------------------------

namespace {

// Fold expression: swaps elements a and b in every table passed.
template <typename... A> void ScambiaElementi(size_t a, size_t b, A&... tabelle) {
  (std::swap(tabelle[a], tabelle[b]), ...);
}

} // namespace

void ScambiaProve(int16_t a, int16_t b) {
  using namespace Generale;
  // Invalid or equal slots leave everything untouched.
  if (!ProvaValida(a) || !ProvaValida(b) || a == b) return;
  const auto sa = static_cast<size_t>(a), sb = static_cast<size_t>(b);
  // The Open dialog's scratch record serves as the temporary; nothing reads it after.
  CommonDialog::ProvaAnteprima = std::move(Prove[sa]);
  Prove[sa] = std::move(Prove[sb]);
  Prove[sb] = std::move(CommonDialog::ProvaAnteprima);
  // Resets the scratch record so it holds no moved-out state.
  CommonDialog::ProvaAnteprima = DatiProva{};

  // Whole-degree crank angles hold rows 0..360, the other tables rows 0..1440.
  for (int r = 0; r <= 360; ++r) ScambiaElementi(IndiceProva(r, a), IndiceProva(r, b), AngoloManovella);
  for (int r = 0; r <= UltimaRiga; ++r) {
    ScambiaElementi(IndiceProva(r, a), IndiceProva(r, b), SpostamentoPistone, VelocitaPistone, AccelerazionePistone,
                    AccelerazionePrimoOrdine, AccelerazioneSecondoOrdine, VolumeSpazzato, RegimePrestazioni,
                    PotenzaPrestazioni, CoppiaPrestazioni);
    // Port tables also hold a row for each group 1..GruppiLuci.
    for (int g = 1; g <= GruppiLuci; ++g)
      ScambiaElementi(IndiceLuci(r, g, a), IndiceLuci(r, g, b), AreaLuciGrado, AltezzaLuciAngolo, AreaLuciAngolo);
  }
  // These per-slot arrays are indexed by the slot itself, not by row.
  ScambiaElementi(sa, sb, LUCI::CorsaPistoneQuarti, LUCI::DistanzeLuci, StatoCalcoloLuci, LoadSaveFile::PercorsoProva,
                  LoadSaveFile::NomeImportato, ProvaSalvata, Opzioni.Flag.ProveNascoste);
  using namespace Calcoli;
  ScambiaElementi(
      sa, sb, MaterialePetali, AspirazioneLamellare, PresenzaStop, NumeroPetali, NumeroLuciLamelle,
      LunghezzaLiberaPetali, LarghezzaPetali, SpessorePetali, LunghezzaLuciLamelle, LarghezzaLuciLamelle,
      RaggioLuciLamelle, SemiangoloCuspide, RaggioStop, AltezzaStop, DiametroVenturi, LunghezzaCondottoAspirazione,
      VolumeCarter, AnticipoValvolaRotante, RapportoCompressioneCarter, RapportoCompressione, AnticipoAccensione,
      AngoloFaseMinima, RegimeFaseMinima, RegimeFaseMassima, AngoloCondottoScarico, PartizioniDivergente,
      PartizioniConvergente, DiametroInizialeIngresso, DiametroInizialeUscita, DiametroDivergente1, DiametroDivergente2,
      DiametroDivergente3, DiametroDivergente4, DiametroDivergente5, DiametroDivergente6, DiametroDivergente7,
      DiametroDivergente8, DiametroUltimoDivergente, DiametroConvergente1, DiametroConvergente2, DiametroConvergente3,
      DiametroConvergente4, LunghezzaCondottoCilindro, LunghezzaIniziale, LunghezzaDivergente1, LunghezzaDivergente2,
      LunghezzaDivergente3, LunghezzaDivergente4, LunghezzaDivergente5, LunghezzaDivergente6, LunghezzaDivergente7,
      LunghezzaDivergente8, LunghezzaCentrale, LunghezzaConvergente1, LunghezzaConvergente2, LunghezzaConvergente3,
      LunghezzaConvergente4, LunghezzaFinale, LunghezzaTotale);
}

// Works over slots max(primo,1) to min(n-1,6) and swaps only when the target slot is higher. For
// ordine {2,3,1} over slots 1..3, the swaps 1<->2 and then 2<->3 leave tests 2, 3, 1.
void OrdinaProve(const SlotProve& ordine, int16_t primo, int16_t n) {
  for (int16_t i = std::max<int16_t>(primo, 1); i <= n - 1 && i <= 6; ++i)
    if (ordine[static_cast<size_t>(i)] > i) ScambiaProve(i, ordine[static_cast<size_t>(i)]);
}

// Stable bubble sort of slot numbers that moves kept slots ahead of closed ones and keeps their
// relative order. With slot 1 closed and slots 2 and 3 kept, {1,2,3} becomes {2,1,3} and then
// {2,3,1}.
SlotProve OrdineChiusura(const SlotProve& tieni, int16_t primo, int16_t n) {
  SlotProve ordine{};
  for (int16_t j = primo; j <= n; ++j) ordine[static_cast<size_t>(j)] = j;
  auto tenuta = [&tieni](int16_t slot) { return tieni[static_cast<size_t>(slot)] == 1; };
  for (bool scambi = true; scambi;) {
    scambi = false;
    for (int16_t j = primo; j <= n - 1; ++j) {
      auto& x = ordine[static_cast<size_t>(j)];
      auto& y = ordine[static_cast<size_t>(j + 1)];
      if (tenuta(y) && !tenuta(x)) {
        ScambiaValori(x, y);
        scambi = true;
      }
    }
  }
  return ordine;
}

void ChiudiProve(const SlotProve& tieni, int16_t primo) {
  using namespace Generale;
  const int16_t n = std::clamp<int16_t>(ProvaCorrente, 0, MassimoProve);
  primo = std::clamp<int16_t>(primo, 1, 6);
  int16_t tenute = 0;
  for (int16_t j = primo; j <= n; ++j) tenute += tieni[static_cast<size_t>(j)] == 1;
  if (tenute == 0) return; // the caller refuses this; nothing is closed
  OrdinaProve(OrdineChiusura(tieni, primo, n), primo, n);
  // With primo 1 and two tests kept, the last open slot becomes 2.
  ProvaCorrente = static_cast<int16_t>(primo + tenute - 1);
  // Comparison mode is switched off when only one test remains.
  if (ProvaCorrente == 1) ModoConfronto = 0;

  // A closed test leaves no file path or data behind, so nothing entered later in its
  // slot can be saved over its file.
  for (int16_t t = static_cast<int16_t>(ProvaCorrente + 1); t <= n; ++t) {
    // Clears every slot above the new last open slot, up to the old count.
    Calcoli::AzzeraProva(t);
    const auto s = static_cast<size_t>(t);
    for (int r = 0; r <= UltimaRiga; ++r)
      for (auto* tabella : {&RegimePrestazioni, &PotenzaPrestazioni, &CoppiaPrestazioni})
        (*tabella)[IndiceProva(r, t)] = 0;
    for (int r = 0; r <= 360; ++r) AngoloManovella[IndiceProva(r, t)] = 0;
    LoadSaveFile::PercorsoProva[s].clear();
    LoadSaveFile::NomeImportato[s].clear();
    ProvaSalvata[s] = 0;
    Opzioni.Flag.ProveNascoste[s] = 0;
    StatoCalcoloLuci[s] = 0;
  }
  // If every remaining test is hidden, all of them are shown again, so the graph keeps at least
  // one visible test.
  bool visibile = false;
  for (int16_t t = 1; t <= ProvaCorrente; ++t) visibile |= Opzioni.Flag.ProveNascoste[static_cast<size_t>(t)] == 0;
  if (!visibile)
    for (int16_t t = 1; t <= ProvaCorrente; ++t) Opzioni.Flag.ProveNascoste[static_cast<size_t>(t)] = 0;

  // The per-slot working copies the simulation reads follow their records. No test
  // changed, so no measuring window opens for their raster areas.
  const int16_t caricato = FileCaricato;
  LUCI::RicaricaProve(0);
  FileCaricato = caricato;
}

} // namespace Grafici
