// The options dialog's rules without widgets: page sizes, markers, the custom-axis
// check, the unit choice and closing tests.
#include <gtest/gtest.h>
#include <memory>

#include "platform/Path.h"
#include "CurveRiferimento.h"
#include "GraficiTestSupport.h"
#include "graphs/FunzioniGrafici.h"
#include "ports/AreeSagomaMisura.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

using namespace Grafici;

namespace {

// Each test below sets only the globals its rule reads (options, scale factors, unit choices, slot
// tables) before calling the function under test.
class FunzioniGrafici : public GraficiProva::Fixture {};

// Widths depend on both the page and the number of tests: with one test, pages 1 and 2 share 3510
// and page 3 takes 4395. Six tests widen them to 7785 and 9525, and two tests on page 3 give 6105.
TEST_F(FunzioniGrafici, PageWidthsHeightsAndPanels) {
  struct Caso {
    int16_t pagina, prove;
    double larghezza;
  };
  for (const Caso& c : {Caso{1, 1, 3510}, Caso{2, 1, 3510}, Caso{3, 1, 4395}, Caso{1, 6, 7785}, Caso{2, 6, 7785},
                        Caso{3, 6, 9525}, Caso{3, 2, 6105}})
    EXPECT_EQ(LarghezzaPaginaValori(c.pagina, c.prove), c.larghezza) << c.pagina << " " << c.prove;
  // With one test, the height is 255 plus a part set by the page: 490 on the hide page and 690 on
  // the close page.
  EXPECT_EQ(AltezzaPaginaProve(PaginaNascondiProve, 1), 255 + 490);
  EXPECT_EQ(AltezzaPaginaProve(PaginaChiudiProve, 1), 255 + 690);
  // Page numbers are not panel indices: pages 0, 12 and 13 all give panel 0, page 3 gives 1 and
  // page 7 gives 4.
  EXPECT_EQ(PannelloPagina(0), 0);
  EXPECT_EQ(PannelloPagina(13), 0);
  EXPECT_EQ(PannelloPagina(12), 0);
  EXPECT_EQ(PannelloPagina(3), 1);
  EXPECT_EQ(PannelloPagina(7), 4);
}

// FattoreY and InizioScala are the values the last drawing left behind. The marker row is Basso
// minus the scaled value's distance from the scale start, in pixels. For 20: 20 × 2 = 40, 40 − 10
// = 30, 30 / 0.5 = 60, and 300 − 60 = 240.
TEST_F(FunzioniGrafici, MarkerRowFromTheLastDrawing) {
  Opzioni.ColoriScale.Basso = 300;
  Opzioni.ColoriScale.UnitaPerPixelY = 0.5f;
  FattoreY = 2;
  InizioScala = 10;
  EXPECT_FLOAT_EQ(OrdinataMarcatore(20), 300 - (40 - 10) / 0.5f);
}

// VerificaScala returns 0 when every rule passes, otherwise the code of the first rule that fails.
// 25 covers a start out of range or a start after the end, and 26 covers equal limits or an end
// beyond 1.5 × the axis end. XMax 360 makes the X ceiling 540, and YMax 100 makes the Y ceiling
// 150.
TEST_F(FunzioniGrafici, CustomAxisCheckNamesTheFirstFailingRule) {
  Opzioni.ColoriScale.XMax = 360;
  Opzioni.ColoriScale.YMax = 100;
  struct Caso {
    int16_t pagina;
    std::array<std::string, 4> testi;
    int16_t atteso;
  };
  // Page 5 checks only the X pair (boxes 0 and 1) and page 6 only the Y pair (boxes 2 and 3). The
  // Y start has a floor of −8000, while the X start may not be negative.
  const Caso casi[] = {
      {5, {"-1", "100", "0", "1"}, 25},     // negative X start
      {5, {"50", "40", "0", "1"}, 25},      // start after end
      {5, {"50", "50", "0", "1"}, 26},      // equal X limits
      {5, {"0", "540", "0", "1"}, 0},       // exactly 1.5 x the axis end
      {5, {"0", "540.1", "0", "1"}, 26},    // above it
      {5, {"", "", "0", "1"}, 26},          // empty boxes read 0 and fail the last X rule
      {5, {"12abc", "100", "0", "1"}, 0},   // leading number only
      {5, {"0", "100", "-99999", "7"}, 0},  // page 5 checks only its pair
      {6, {"-5", "0", "-8000", "10"}, 0},   // -8000 itself passes; page 6 ignores X
      {6, {"0", "1", "-8000.5", "10"}, 25}, // below it fails
      {6, {"0", "1", "20", "10"}, 25},      // start after end
      {6, {"0", "1", "5", "5"}, 26},        // equal Y limits
      {6, {"0", "1", "0", "150"}, 0},       // 1.5 x the Y end
      {6, {"0", "1", "0", "150.5"}, 26},
  };
  // A fresh ValoriScala for each case, so no parsed value carries over from the case before.
  for (const Caso& c : casi) {
    ValoriScala v;
    EXPECT_EQ(VerificaScala(c.testi, c.pagina, v), c.atteso)
        << c.testi[0] << " " << c.testi[1] << " " << c.testi[2] << " " << c.testi[3];
  }
  // A passing check also stores the parsed numbers: "12abc" is read as its leading 12 and lands in
  // XMin.
  ValoriScala v;
  ASSERT_EQ(VerificaScala({"12abc", "100", "0", "1"}, 5, v), 0);
  EXPECT_EQ(v.XMin, 12);
  // A negative Y end passes its own value.
  Opzioni.ColoriScale.YMax = -10;
  // 1.5 × −10 is −15, which the end −10 exceeds, yet the check passes: a negative axis end still
  // admits the end's own value.
  EXPECT_EQ(VerificaScala({"0", "1", "-20", "-10"}, 6, v), 0);
}

TEST_F(FunzioniGrafici, CustomAxisChecksInDisplayUnitsAndStoresInternalOnes) {
  // Acceleration in G: the automatic axis of a fast engine passes, both pages.
  Generale::SceltaUnita[Generale::UnitaAccelerazione] = 1;
  // FattoreUnita is read from the table that CostruisciTabellaUnita builds, so the table is
  // rebuilt after every change to SceltaUnita.
  Generale::CostruisciTabellaUnita();
  FattoreY = Generale::FattoreUnita[Generale::UnitaAccelerazione];
  Opzioni.ColoriScale.XMax = 360;
  Opzioni.ColoriScale.YMax = 5000; // G
  ValoriScala v;
  // Limits typed in G are checked against the G axis end of 5000. The −8000 floor does not stop
  // −4500, and 5000 is within 1.5 × 5000.
  EXPECT_EQ(VerificaScala({"0", "360", "-4500", "5000"}, 6, v), 0);
  // The stored start is in internal units: the displayed −4500 divided by the G factor.
  EXPECT_NEAR(v.YMin, -4500 / FattoreY, 1);
  // Metres per second squared: the automatic start -45,000 is no obstacle on page 5.
  Generale::SceltaUnita[Generale::UnitaAccelerazione] = 0;
  Generale::CostruisciTabellaUnita();
  FattoreY = 1;
  Opzioni.ColoriScale.YMax = 50000;
  // Page 5 does not check the Y pair, so a Y start of −45000, far below −8000, does not stop the
  // check.
  EXPECT_EQ(VerificaScala({"0", "360", "-45000", "50000"}, 5, v), 0);
  // 2.0 typed in inches is stored as 50.8 mm.
  FattoreY = 1 / 25.4f;
  Opzioni.ColoriScale.YMax = 2.5f;
  ASSERT_EQ(VerificaScala({"0", "360", "0", "2.0"}, 6, v), 0);
  EXPECT_FLOAT_EQ(v.YMax, 50.8f);
}

TEST_F(FunzioniGrafici, KeyLimitsAndDecimals) {
  // Powers of ten from 10 to 1000 give 1 to 3 decimals, while 1, 5 and 10000 give none.
  for (auto [m, d] : {std::pair{10, 1}, {100, 2}, {1000, 3}, {1, 0}, {5, 0}, {10000, 0}})
    EXPECT_EQ(DecimaliArrotondamento(static_cast<int16_t>(m)), d) << m;
  Opzioni.ColoriScale.XMax = 360;
  Opzioni.ColoriScale.YMax = 100;
  ArrotondamentoX = 10;
  ArrotondamentoY = 100;
  const std::array<std::string, 4> t{"10", "200", "-5", "50"};
  // Each box gets its own limits. Box 0 (X start) runs up to the typed X end of 200, with 1
  // decimal from ArrotondamentoX 10. Box 1 runs up to 1.5 × 360 = 540. Box 2 (Y start) runs from
  // −8000 to 49.5. Box 3 runs up to 1.5 × 100 = 150, with 2 decimals from ArrotondamentoY 100.
  const LimitiCasella l0 = LimitiCasellaScala(0, t), l1 = LimitiCasellaScala(1, t), l2 = LimitiCasellaScala(2, t),
                      l3 = LimitiCasellaScala(3, t);
  EXPECT_EQ(l0.Massimo, 200);
  EXPECT_EQ(l0.Decimali, 1);
  EXPECT_EQ(l1.Massimo, 540);
  EXPECT_EQ(l2.Minimo, -8000);
  EXPECT_EQ(l2.Massimo, 49.5f);
  EXPECT_EQ(l3.Massimo, 150);
  EXPECT_EQ(l3.Decimali, 2);
}

// ---- units ----------------------------------------------------------------------------

using Scelte = std::array<int16_t, Generale::NumeroVociUnita>;

// Two choices start at their second unit. The imperial preset (1) is applied to the ticks the
// choices give, and ConfermaUnita writes them back, returning true because something changed.
TEST_F(FunzioniGrafici, ImperialPresetFromInternalUnits) {
  Scelte s{};
  s[Generale::UnitaMassa] = 1;
  s[Generale::UnitaForza] = 1;
  ASSERT_TRUE(ConfermaUnita(PresetUnita(1, SpunteDaScelte(s)), s));
  // Quantities 0 and 10 are absent from the list and so must stay at their first unit after the
  // imperial preset.
  Scelte atteso{};
  for (auto [q, v] : {std::pair{1, 1},
                      {2, 1},
                      {3, 2},
                      {6, 1},
                      {14, 1},
                      {15, 1},
                      {16, 1},
                      {17, 1},
                      {7, 2},
                      {8, 1},
                      {9, 1},
                      {13, 1},
                      {11, 2},
                      {12, 2},
                      {19, 2},
                      {18, 1},
                      {4, 1},
                      {5, 1}})
    atteso[static_cast<size_t>(q)] = static_cast<int16_t>(v);
  EXPECT_EQ(s, atteso);
}

TEST_F(FunzioniGrafici, MetricPresetFromImperialAndUnchangedChoices) {
  Scelte s{};
  // The imperial preset first, so the metric preset (0) has choices to change; metric brings every
  // choice back to 0.
  ConfermaUnita(PresetUnita(1, SpunteDaScelte(s)), s);
  ASSERT_TRUE(ConfermaUnita(PresetUnita(0, SpunteDaScelte(s)), s));
  EXPECT_EQ(s, Scelte{});
  // Confirming what is shown changes nothing.
  EXPECT_FALSE(ConfermaUnita(SpunteDaScelte(s), s));
  // Any other preset leaves the ticks.
  const SpunteUnita t = SpunteDaScelte(s);
  // Only presets 0 and 1 change ticks; preset 2 returns them unchanged.
  EXPECT_EQ(PresetUnita(2, t), t);
}

// Energy-specific units have no tick of their own: ConfermaUnita derives them from the power tick
// (index 3). Tick 1 gives 0 and tick 2 gives 1, overwriting the 1 set just before.
TEST_F(FunzioniGrafici, FollowersOnlyFollowAChangedLeader) {
  Scelte s{};
  SpunteUnita t = SpunteDaScelte(s);
  t[3] = 1; // power, second unit
  s[Generale::UnitaEnergiaSpecifica] = 1;
  ASSERT_TRUE(ConfermaUnita(t, s));
  EXPECT_EQ(s[Generale::UnitaEnergiaSpecifica], 0);
  t[3] = 2;
  ASSERT_TRUE(ConfermaUnita(t, s));
  EXPECT_EQ(s[Generale::UnitaEnergiaSpecifica], 1);
  // A follower set apart keeps its value while its leader stays.
  s[Generale::UnitaPressioneBar] = 1;
  s[Generale::UnitaAngoloArea] = 1;
  EXPECT_FALSE(ConfermaUnita(SpunteDaScelte(s), s));
  EXPECT_EQ(s[Generale::UnitaPressioneBar], 1);
  EXPECT_EQ(s[Generale::UnitaAngoloArea], 1);
  // A stored choice outside its group ticks nothing and is kept.
  s[Generale::UnitaLunghezza] = 5;
  EXPECT_EQ(SpunteDaScelte(s)[0], -1);
  EXPECT_FALSE(ConfermaUnita(SpunteDaScelte(s), s));
  EXPECT_EQ(s[Generale::UnitaLunghezza], 5);
}

// ---- closing tests --------------------------------------------------------------------

// A value that tells slot and row apart.
float Marca(int slot, int riga) { return static_cast<float>(slot * 10000 + riga); }

// Fills every per-test table of slot t with values that name t, so a later check can tell which
// test's data sits in which slot. The saved flag alternates: −1 for even slots and 0 for odd ones.
void MarcaSlot(int t) {
  using namespace Generale;
  const auto s = static_cast<size_t>(t);
  Prove[s].NomeProva = "T" + std::to_string(t);
  LoadSaveFile::PercorsoProva[s] = "/p/T" + std::to_string(t) + ".zrv";
  ProvaSalvata[s] = static_cast<int16_t>(t % 2 == 0 ? -1 : 0);
  LUCI::DistanzeProva(t).fill(static_cast<float>(t));
  for (int r = 0; r <= 360; ++r) AngoloManovella[IndiceProva(r, t)] = Marca(t, r);
  for (int r = 0; r <= UltimaRiga; ++r) {
    for (auto* v :
         {&SpostamentoPistone, &VelocitaPistone, &AccelerazionePistone, &AccelerazionePrimoOrdine,
          &AccelerazioneSecondoOrdine, &VolumeSpazzato, &RegimePrestazioni, &PotenzaPrestazioni, &CoppiaPrestazioni})
      (*v)[IndiceProva(r, t)] = Marca(t, r);
    // Port tables are indexed by row, group (1..GruppiLuci) and slot. Their mark uses r + g, so
    // different groups of one row also differ.
    for (int g = 1; g <= GruppiLuci; ++g)
      for (auto* v : {&AreaLuciGrado, &AltezzaLuciAngolo, &AreaLuciAngolo}) (*v)[IndiceLuci(r, g, t)] = Marca(t, r + g);
  }
  LUCI::CorsaPistoneQuarti[s][1440] = Marca(t, 1440);
  StatoCalcoloLuci[s] = static_cast<int16_t>(t);
  Calcoli::DiametroVenturi[s] = static_cast<float>(t);
  Calcoli::LunghezzaTotale[s] = static_cast<float>(t);
  Calcoli::MaterialePetali[s] = "M" + std::to_string(t);
}

// Slot t holds everything test k had.
void VerificaSlot(int t, int k) {
  using namespace Generale;
  const auto s = static_cast<size_t>(t);
  SCOPED_TRACE("slot " + std::to_string(t) + " holds test " + std::to_string(k));
  EXPECT_EQ(Prove[s].NomeProva, "T" + std::to_string(k));
  EXPECT_EQ(LoadSaveFile::PercorsoProva[s], "/p/T" + std::to_string(k) + ".zrv");
  EXPECT_EQ(ProvaSalvata[s], k % 2 == 0 ? -1 : 0);
  // Mismatches across the large tables are counted rather than reported one by one, so a wrong
  // slot gives one failure with a count.
  int errori = 0;
  for (int r = 0; r <= 360; ++r) errori += AngoloManovella[IndiceProva(r, t)] != Marca(k, r);
  for (int r = 0; r <= UltimaRiga; ++r) {
    for (auto* v :
         {&SpostamentoPistone, &VelocitaPistone, &AccelerazionePistone, &AccelerazionePrimoOrdine,
          &AccelerazioneSecondoOrdine, &VolumeSpazzato, &RegimePrestazioni, &PotenzaPrestazioni, &CoppiaPrestazioni})
      errori += (*v)[IndiceProva(r, t)] != Marca(k, r);
    for (int g = 1; g <= GruppiLuci; ++g)
      for (auto* v : {&AreaLuciGrado, &AltezzaLuciAngolo, &AreaLuciAngolo})
        errori += (*v)[IndiceLuci(r, g, t)] != Marca(k, r + g);
  }
  EXPECT_EQ(errori, 0);
  EXPECT_EQ(LUCI::CorsaPistoneQuarti[s][1440], Marca(k, 1440));
  EXPECT_EQ(StatoCalcoloLuci[s], k);
  // Only entry 6 of the port distances is compared; MarcaSlot filled the whole array with the slot
  // number.
  EXPECT_EQ(LUCI::DistanzeProva(static_cast<int>(s))[6], static_cast<float>(k)); // the port gaps are the test's own
  EXPECT_EQ(Calcoli::DiametroVenturi[s], static_cast<float>(k));
  EXPECT_EQ(Calcoli::LunghezzaTotale[s], static_cast<float>(k));
  EXPECT_EQ(Calcoli::MaterialePetali[s], "M" + std::to_string(k));
}

// All six slots are marked, and slot 2 is hidden. After swapping 2 and 5, slots 2 and 5 must hold
// each other's data, and slot 1 must be untouched.
TEST_F(FunzioniGrafici, ExchangeCarriesEveryTableWhole) {
  for (int t = 1; t <= 6; ++t) MarcaSlot(t);
  Opzioni.Flag.ProveNascoste[2] = -1;
  const auto colori = Opzioni.ColoriScale.ColoriProve;
  ScambiaProve(2, 5);
  VerificaSlot(2, 5);
  VerificaSlot(5, 2);
  VerificaSlot(1, 1);
  // The hidden flag travels with its test from slot 2 to slot 5.
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[5], -1);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[2], 0);
  // Colours stay with the slot numbers.
  EXPECT_EQ(Opzioni.ColoriScale.ColoriProve, colori);
}

// A nonzero tieni entry keeps a test. OrdineChiusura lists the kept tests first, then the closed
// ones, each in slot order. OrdinaProve only guarantees the kept prefix: in the first case the
// closed tail ends up 3, 1 rather than 1, 3.
TEST_F(FunzioniGrafici, OrderAndExchangesOfTheCompaction) {
  struct Caso {
    std::vector<int16_t> tieni;
    std::vector<int> ordine;    // OrdineChiusura 1..n
    std::vector<int> contenuto; // tests in slots 1..n after OrdinaProve
  };
  const Caso casi[] = {
      {{0, 1, 0, 1}, {2, 4, 1, 3}, {2, 4, 3, 1}},
      {{0, 0, 0, 1, 1, 1}, {4, 5, 6, 1, 2, 3}, {4, 5, 6, 1, 2, 3}},
      {{1, 0, 1}, {1, 3, 2}, {1, 3, 2}},
      {{1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
      {{0, 1}, {2, 1}, {2, 1}},
  };
  for (const Caso& c : casi) {
    const auto n = static_cast<int16_t>(c.tieni.size());
    for (int t = 1; t <= 6; ++t) MarcaSlot(t);
    SlotProve tieni{};
    // Slots are 1-based; index 0 of tieni stays 0.
    for (size_t i = 0; i < c.tieni.size(); ++i) tieni[i + 1] = c.tieni[i];
    const SlotProve ordine = OrdineChiusura(tieni, 1, n);
    for (size_t i = 0; i < c.ordine.size(); ++i) EXPECT_EQ(ordine[i + 1], c.ordine[i]) << i + 1;
    OrdinaProve(ordine, 1, n);
    for (size_t i = 0; i < c.contenuto.size(); ++i)
      EXPECT_EQ(Generale::Prove[i + 1].NomeProva, "T" + std::to_string(c.contenuto[i])) << i + 1;
  }
}

// ProvaCorrente 4 acts as the count of open tests. Keeping slots 2 and 4 moves T2 and T4 to slots
// 1 and 2, and the count drops to 2. Comparison mode stays on, because more than one test remains.
TEST_F(FunzioniGrafici, ClosingLeavesEmptySlotsAboveTheCount) {
  for (int t = 1; t <= 6; ++t) MarcaSlot(t);
  Generale::ProvaCorrente = 4;
  Generale::ModoConfronto = -1;
  ChiudiProve({0, 0, 1, 0, 1}, 1);
  EXPECT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_EQ(Generale::ModoConfronto, -1);
  EXPECT_EQ(Generale::Prove[1].NomeProva, "T2");
  EXPECT_EQ(Generale::Prove[2].NomeProva, "T4");
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], "/p/T2.zrv");
  EXPECT_EQ(Generale::RegimePrestazioni[Generale::IndiceProva(0, 1)], Marca(2, 0));
  // Slots 3 and 4, freed by the compaction, are emptied: no path, no name of a closed test, and
  // zero power at row 0.
  for (size_t t : {3u, 4u}) {
    EXPECT_TRUE(LoadSaveFile::PercorsoProva[t].empty()) << t;
    EXPECT_NE(Generale::Prove[t].NomeProva, "T1") << t;
    EXPECT_NE(Generale::Prove[t].NomeProva, "T3") << t;
    EXPECT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(0, static_cast<int>(t))], 0) << t;
  }
  // Slots above the old count are not touched.
  EXPECT_EQ(Generale::Prove[5].NomeProva, "T5");
}

// Closing test 1 of three moves the hidden test 2 into slot 1, and its flag goes with it; slots 2
// and 3 end up shown.
TEST_F(FunzioniGrafici, HiddenFlagsMoveWithTheirTests) {
  for (int t = 1; t <= 3; ++t) MarcaSlot(t);
  Generale::ProvaCorrente = 3;
  Opzioni.Flag.ProveNascoste[2] = -1;
  ChiudiProve({0, 0, 1, 1}, 1);
  EXPECT_EQ(Generale::ProvaCorrente, 2);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], -1);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[2], 0);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[3], 0);
  // The only test left is shown, hidden or not.
  Generale::ProvaCorrente = 2;
  Opzioni.Flag.ProveNascoste = {0, 0, -1, 0, 0, 0, 0};
  Generale::ModoConfronto = -1;
  // Closing down to one test also turns comparison mode off (0) and clears that test's hidden
  // flag.
  ChiudiProve({0, 0, 1}, 1);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::ModoConfronto, 0);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], 0);
}

} // namespace

// The moved test's working copies follow it: the reed engine closed down to slot 1
// keeps its own path, saved flag, curves and reed values.
class ChiusuraMotori : public GraficiProva::Fixture {};

// The port engine opens in slot 1 and the reed engine in slot 2, with comparison mode on. Closing
// slot 1 must carry slot 2's file, path, saved flag, curves and reed working values into slot 1.
TEST_F(ChiusuraMotori, MovedTestKeepsItsFileCurvesAndWorkingCopies) {
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori");
  std::string porta = "porta125.zrv", lamelle = "lamelle125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(cartella, porta);
  Generale::ModoConfronto = -1;
  Generale::ProvaCorrente = 2;
  LUCI::ApriProva(cartella, lamelle);
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  // Power in row i is 10 + i, so row 3 holds the 13 checked after the move.
  GraficiProva::Prestazioni(
      2, 6000, 12000, 500, [](int i) { return 10.0f + i; }, [](int i) { return 1.0f + i; });
  const DatiProva reed = Generale::Prove[2];
  const std::string percorso = LoadSaveFile::PercorsoProva[2];
  const float angolo0 = Generale::AngoloManovella[Generale::IndiceProva(0, 2)];
  Opzioni.Flag.ProveNascoste[2] = -1;
  Generale::FileCaricato = 0;
  const std::string lamellare = Calcoli::AspirazioneLamellare[2];
  const int16_t petali = Calcoli::NumeroPetali[2];
  const float venturi = Calcoli::DiametroVenturi[2];
  // The two engines must differ in this reed value, or the copy check below could pass with slot
  // 1's own value.
  ASSERT_NE(lamellare, Calcoli::AspirazioneLamellare[1]);

  // ProvaSalvata, FileCaricato and the hidden flag are checked after the close: the saved flag
  // comes with the reed engine, FileCaricato stays 0, and the hidden flag is cleared because one
  // test is left.
  ChiudiProve({0, 0, 1}, 1);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(Generale::ModoConfronto, 0);
  EXPECT_EQ(Generale::FileCaricato, 0);
  EXPECT_EQ(Generale::Prove[1].NomeFile, reed.NomeFile);
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], percorso);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  EXPECT_EQ(Generale::AngoloManovella[Generale::IndiceProva(0, 1)], angolo0);
  EXPECT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(3, 1)], 13.0f);
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], 0);
  // The simulation reads the working copies of slot 1: they are the reed engine's.
  EXPECT_EQ(Calcoli::AspirazioneLamellare[1], lamellare);
  EXPECT_EQ(Calcoli::NumeroPetali[1], petali);
  EXPECT_EQ(Calcoli::DiametroVenturi[1], venturi);
  EXPECT_TRUE(LoadSaveFile::PercorsoProva[2].empty());
}

namespace {

// Power at the one speed of a headless run of slot 1.
float PotenzaSlot1() {
  auto& s = Generale::Prove[1].Simulazione;
  s.RegimeIniziale = 10000.0f;
  s.RegimeFinale = 10000.0f;
  s.PassoRegime = 250.0f;
  Generale::ProvaCorrente = 1;
  const auto st = std::make_unique<Prest::Stato>();
  Banco::SimulaSenzaFinestra(*st);
  return Generale::PotenzaPrestazioni[Generale::IndiceProva(0, 1)];
}

} // namespace

// No shape window is set, so nothing is drawn. The reed engine's power when simulated alone is the
// reference for the power after the move.
TEST_F(ChiusuraMotori, MovedTestSimulatesAsItselfAlone) {
  TestSupport::UseProgramFolder();
  LUCI::FinestraSagoma = nullptr;
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori");
  std::string porta = "porta125.zrv", lamelle = "lamelle125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(cartella, lamelle);
  const float sola = PotenzaSlot1();
  ASSERT_GT(sola, 1.0f);

  // The state is reset, so the second run starts from the port engine alone in slot 1.
  GraficiProva::AzzeraStato();
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(cartella, porta);
  const float pistone = PotenzaSlot1();
  Generale::ModoConfronto = -1;
  Generale::ProvaCorrente = 2;
  LUCI::ApriProva(cartella, lamelle);
  ChiudiProve({0, 0, 1}, 1);
  const float spostata = PotenzaSlot1();
  // The two engines must give different power, so that equality after the move shows slot 1
  // simulates the reed engine and not leftovers of the port engine.
  EXPECT_NE(pistone, sola);
  EXPECT_EQ(spostata, sola);
}
