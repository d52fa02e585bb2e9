// Building the tables: the stepped-row rule, the kind-2 crank table, the kind-1 curve
// table of several tests, the step lists and their memory, the port tables.
#include <gtest/gtest.h>

#include "TabelleTestSupport.h"
#include "core/GeneraleNumeri.h"
#include "tables/TabellaGrandezze.h"
#include "tables/TabellaLuci.h"

using namespace Tabelle;
namespace L = LOADTXT2;

namespace {
// Collects the texts of row r across every column of the grid, so a whole row can be compared with
// one expected vector.
std::vector<std::string> Riga(const DatiGriglia& g, int r) {
  std::vector<std::string> v;
  for (int c = 0; c < g.Cols(); ++c) v.push_back(g.TextMatrix(r, c));
  return v;
}
// Expected cells go through the same formatter and pattern the tables use, so a check compares
// texts rather than rounding.
std::string F(double v, const std::string& formato) { return Generale::FormattaNumero(v, formato); }
} // namespace

// Each case gives the row count and last row of a stepped range, e.g. 0 to 360 by 5 is 360 / 5 =
// 72 steps plus the start, 73 rows ending on 360, while 0 to 7 by 2 stops at 6, the last step not
// beyond the end.
TEST(TabelleRighe, SteppedRowsFollowTheSinglePrecisionRule) {
  struct Caso {
    float da, a, passo;
    size_t righe;
    float ultima;
  } casi[] = {
      {0, 360, 5, 73, 360},
      {0, 360, 0.5f, 721, 360},
      {0, 360, 1, 361, 360},
      {0, 360, 2, 181, 360},
      {0, 7, 2, 4, 6},
      {3000, 12000, 5, 1801, 12000},
      {3000, 12000, 0.5f, 18001, 12000},
  };
  // For each case the count must match before the front and back are read, since an empty result
  // would make front() and back() invalid.
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.da << " to " << c.a << " by " << c.passo);
    const std::vector<float> r = RigheAPasso(c.da, c.a, c.passo);
    ASSERT_EQ(r.size(), c.righe);
    EXPECT_EQ(r.front(), c.da);
    EXPECT_EQ(r.back(), c.ultima);
  }
  // The rows are the start plus whole steps only: 7 is not reached because 6 + 2 would pass it.
  EXPECT_EQ(RigheAPasso(0, 7, 2), (std::vector<float>{0, 2, 4, 6}));
  // A range shorter than the step still has its one row; no step, no rows.
  EXPECT_EQ(RigheAPasso(10, 10, 5), (std::vector<float>{10}));
  // A zero step yields no rows at all, not an endless list.
  EXPECT_TRUE(RigheAPasso(0, 360, 0).empty());
  // A NaN end still yields the start as its one row.
  EXPECT_EQ(RigheAPasso(0, std::numeric_limits<float>::quiet_NaN(), 1).size(), 1u);
}

// With step 0 the crank table has a row at every whole degree of one turn, read straight from the
// kinematics of test 1.
TEST_F(TabelleTest, CrankTableAtEveryPoint) {
  GraficiProva::Cinematica(1, 54, 54.5, 110);
  Generale::Prove[1].NomeProva = "Uno";
  const TabellaCostruita t = CostruisciTabella(Generale::TabellaGrandezzeCalcolate, 1, 0);
  const DatiGriglia& g = t.Griglia;
  // Two fixed header rows (titles, units) plus 360 data rows for 0 to 359 degrees; 360 itself has
  // no row at step 0.
  ASSERT_EQ(g.Rows(), 2 + 360);
  EXPECT_EQ(g.FixedRows, 2);
  EXPECT_EQ(g.FixedCols, 1);
  ASSERT_EQ(g.Cols(), 7);
  // Every column, the angle included, has the same width.
  for (int c = 0; c < 7; ++c) EXPECT_EQ(g.ColWidth(c), 1300);
  const std::string acc = L::Testo(L::Quantity, 4);
  EXPECT_EQ(Riga(g, 0),
            (std::vector<std::string>{L::Testo(L::Quantity, 6), L::Testo(L::Quantity, 1), L::Testo(L::Quantity, 2),
                                      acc + ".", acc + ". 1\xB0", acc + ". 2\xB0", L::Testo(L::Quantity, 7)}));
  EXPECT_EQ(Riga(g, 1),
            (std::vector<std::string>{"[\xB0]", "[mm]", "[m/s]", "[m/s\xB2]", "[m/s\xB2]", "[m/s\xB2]", "[CC]"}));
  EXPECT_EQ(g.TextMatrix(2, 0), "0.0");
  EXPECT_EQ(g.TextMatrix(361, 0), "359.0");
  // Data row r holds angle r - 2, so 90 degrees sits on row 92, and its value is read at the
  // kinematics index of that angle for test 1.
  const size_t i90 = Generale::IndiceProva(90, 1);
  EXPECT_EQ(g.TextMatrix(92, 1), F(Generale::SpostamentoPistone[i90], "##0.0##"));
  EXPECT_EQ(g.TextMatrix(92, 2), F(Generale::VelocitaPistone[i90], "##0.0##"));
  // Columns do not share one pattern: displacement and speed keep up to three decimals, the
  // first-order acceleration and the volume up to two.
  EXPECT_EQ(g.TextMatrix(92, 4), F(Generale::AccelerazionePrimoOrdine[i90], "##0.0#"));
  EXPECT_EQ(g.TextMatrix(92, 6), F(Generale::VolumeSpazzato[i90], "##0.0#"));
  // The title joins the table's name with the test's name after a colon.
  EXPECT_EQ(t.Titolo, L::Testo(L::Tab, 1) + ": Uno");
  // The angle column is not centred; data columns such as column 3 are.
  EXPECT_FALSE(g.Centrata(0));
  EXPECT_TRUE(g.Centrata(3));
}

// With a step the crank table runs 0 to 360 inclusive, so a step of 5 gives the same 73 rows as
// the stepped-row rule.
TEST_F(TabelleTest, SteppedCrankTableEndsOnTheValuesAt360Degrees) {
  GraficiProva::Cinematica(2, 54, 54.5, 110);
  Generale::ProvaCorrente = 2;
  // The graph's point count of 30 plays no part in the crank table's rows.
  Grafici::PuntiGrafico = 30; // a power graph built last: the crank table still covers a turn
  const DatiGriglia g = CostruisciTabella(Generale::TabellaGrandezzeCalcolate, 2, 5).Griglia;
  ASSERT_EQ(g.Rows(), 2 + 73);
  EXPECT_EQ(g.TextMatrix(2, 0), "0.0");
  EXPECT_EQ(g.TextMatrix(74, 0), "360.0");
  // Whole degrees read the kinematics themselves, 360 included.
  for (int r : {2, 3, 20, 74}) {
    // Row r holds angle (r - 2) * 5: rows 2, 3, 20 and 74 are 0, 5, 90 and 360 degrees, and each
    // must equal the cells built from that angle's kinematics row.
    const std::vector<std::string> atteso = CelleDiRiga(RigaCinematica(2, (r - 2) * 5));
    EXPECT_EQ(Riga(g, r), atteso) << "row " << r;
  }
  // Building the table leaves 361 points recorded in the archive entry of test 2.
  EXPECT_EQ(Grafici::ArchivioTabella[2][1].NumeroPunti, 361);
  // A 0.5 step doubles the rows to 721, again as the stepped-row rule gives.
  EXPECT_EQ(CostruisciTabella(Generale::TabellaGrandezzeCalcolate, 2, 0.5f).Griglia.Rows(), 2 + 721);
}

TEST_F(TabelleTest, CrankTableInInches) {
  GraficiProva::Cinematica(1, 54, 54.5, 110);
  // The length unit is switched to inches and the unit table rebuilt, so the headers and figures
  // follow the new choice.
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::CostruisciTabellaUnita();
  const DatiGriglia g = CostruisciTabella(Generale::TabellaGrandezzeCalcolate, 1, 0).Griglia;
  EXPECT_EQ(g.TextMatrix(1, 1), "[in]");
  // Only length columns change unit; the angle column stays in degrees.
  EXPECT_EQ(g.TextMatrix(1, 0), "[\xB0]");
  const float mm = Generale::SpostamentoPistone[Generale::IndiceProva(120, 1)];
  // Row 122 is 120 degrees; its figure is the millimetre value times 1 / 25.4, in the same pattern
  // as before.
  EXPECT_EQ(g.TextMatrix(122, 1), F(mm * (1 / 25.4f), "##0.0##"));
  EXPECT_EQ(g.TextMatrix(122, 0), "120.0");
}

TEST_F(TabelleTest, CurveTableOfThreeTestsWithTheSecondHidden) {
  Generale::ProvaCorrente = 3;
  const char* nomi[] = {"", "A", "B", "C"};
  for (int t = 1; t <= 3; ++t) {
    Generale::Prove[size_t(t)].NomeProva = nomi[t];
    TabelleProva::Curva(t, 360, 0, 1, float(t), 0.5f);
  }
  // Test 2 is hidden: its column stays in the grid but with width 0 and every cell empty, so
  // column indices still match test numbers.
  Grafici::Opzioni.Flag.ProveNascoste[2] = -1;
  Grafici::GraficoCorrente = Grafici::GraficoSpostamento;
  Grafici::PuntiGrafico = 360;
  Grafici::UnitaY = "[mm]";
  Grafici::FormatoY = "##0.0##";
  Grafici::FormatoX = "##0";
  // A visualized table at step 1 over the curves' own X range.
  const TabellaCostruita t = CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 1);
  const DatiGriglia& g = t.Griglia;
  ASSERT_EQ(g.Cols(), 4);
  EXPECT_EQ(g.ColWidth(0), 1500);
  EXPECT_EQ(g.ColWidth(1), 1500);
  EXPECT_EQ(g.ColWidth(2), 0);
  EXPECT_EQ(g.ColWidth(3), 1500);
  EXPECT_EQ(g.TextMatrix(0, 1), "A");
  EXPECT_EQ(g.TextMatrix(0, 3), "C");
  // Each test's title cell takes that test's colour from the scale options.
  EXPECT_EQ(g.Colore(0, 1), Grafici::Opzioni.ColoriScale.ColoriProve[1]);
  EXPECT_EQ(g.Colore(0, 3), Grafici::Opzioni.ColoriScale.ColoriProve[3]);
  EXPECT_EQ(g.TextMatrix(1, 3), "[mm]");
  EXPECT_EQ(g.TextMatrix(0, 0), L::Testo(L::Quantity, 6));
  // The title row is made taller than the others to hold the test names.
  EXPECT_EQ(g.RowHeight(0), 650);
  ASSERT_EQ(g.Rows(), 2 + 360); // X 0 to 359: the curves' own range
  for (int r = 0; r < g.Rows(); ++r) ASSERT_EQ(g.TextMatrix(r, 2), "") << r;
  EXPECT_EQ(g.TextMatrix(12, 0), "10");
  EXPECT_EQ(g.TextMatrix(12, 1), "6.0");
  EXPECT_EQ(g.TextMatrix(12, 3), "8.0");
  EXPECT_EQ(t.Titolo, L::Testo(L::Tab, 1) + " " + L::Testo(L::Quantity, 1));
}

// The rows of a speed table span from the lowest first speed of any test to the highest last
// speed, 3000 to 12000 here.
TEST_F(TabelleTest, SpeedTableOfSeveralTestsSpansTheirSpeedsAndLeavesOtherSpeedsEmpty) {
  Generale::ProvaCorrente = 2;
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::PuntiGrafico = 25; // a point count, not a speed
  Grafici::FormatoX = "##0";
  Grafici::FormatoY = "##0.0#";
  TabelleProva::Curva(1, 25, 3000, 250, 0, 0.002f, Grafici::AsseRegime); // 3000..9000 rpm
  TabelleProva::Curva(2, 33, 4000, 250, 0, 0.001f, Grafici::AsseRegime); // 4000..12000 rpm
  const DatiGriglia g = CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 5).Griglia;
  // At step 5 that is (12000 - 3000) / 5 + 1 = 1801 rows, whatever the graph's point count.
  ASSERT_EQ(g.Rows(), 2 + 1801);
  EXPECT_EQ(g.TextMatrix(2, 0), "3000");
  EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), "12000");
  EXPECT_EQ(g.TextMatrix(0, 0), L::Testo(L::FrmPrestazioni, 1)); // the speed's name and unit
  EXPECT_EQ(g.TextMatrix(1, 0), L::Testo(L::Etichette, 1));
  EXPECT_EQ(g.TextMatrix(2, 1), "6.0");
  EXPECT_EQ(g.TextMatrix(2, 2), "");                // below test 2's first speed
  // Row 2 + 200 is 3000 + 200 * 5 = 4000 rpm, test 2's first point, where 0.001 * 4000 gives 4.0.
  EXPECT_EQ(g.TextMatrix(2 + 200, 2), "4.0");       // 4000 rpm
  EXPECT_EQ(g.TextMatrix(2 + 1200, 1), "18.0");     // 9000 rpm, test 1's last point
  // At 9005 rpm test 1 has no point, so its cell stays empty rather than extending its last value.
  EXPECT_EQ(g.TextMatrix(2 + 1201, 1), "");         // beyond it
  EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 2), "12.0"); // 12000 rpm
  EXPECT_EQ(g.TextMatrix(0, 1), Generale::Prove[1].NomeProva);
}

// At every point a speed table of several tests has a row for each speed any of them
// simulated, lowest first; a test's cell is empty at a speed it did not simulate.
TEST_F(TabelleTest, SpeedTableAtEveryPointListsEverySimulatedSpeed) {
  // Test 3 is hidden, so its speeds from 1000 rpm add no rows: the first row is test 1's 3000.
  Generale::ProvaCorrente = 3;
  Grafici::Opzioni.Flag.ProveNascoste[3] = -1;
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::PuntiGrafico = 25;
  Grafici::FormatoX = "##0.0";
  Grafici::FormatoY = "##0.0#";
  TabelleProva::Curva(1, 25, 3000, 250, 0, 0.002f, Grafici::AsseRegime); // 3000..9000 by 250
  TabelleProva::Curva(2, 17, 4000, 500, 0, 0.001f, Grafici::AsseRegime); // 4000..12000 by 500
  TabelleProva::Curva(3, 5, 1000, 100, 0, 1, Grafici::AsseRegime);       // hidden
  const DatiGriglia g = CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 0).Griglia;
  // 25 speeds of test 1 plus 17 of test 2, less the 11 they share (4000, 4500 ... 9000), each
  // listed once.
  ASSERT_EQ(g.Rows(), 2 + 25 + 17 - 11) << "4000 to 9000 by 500 are shared";
  EXPECT_EQ(g.TextMatrix(0, 0), L::Testo(L::FrmPrestazioni, 1));
  EXPECT_EQ(g.TextMatrix(2, 0), "3000.0");
  EXPECT_EQ(g.TextMatrix(3, 0), "3250.0");
  EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), "12000.0");
  EXPECT_EQ(g.TextMatrix(3, 2), "") << "test 2 has no point at 3250";
  // Rows 2 to 6 are 3000, 3250, 3500, 3750 and 4000, the first speed both tests hold.
  EXPECT_EQ(g.TextMatrix(6, 0), "4000.0");
  EXPECT_EQ(g.TextMatrix(6, 1), "8.0");
  EXPECT_EQ(g.TextMatrix(6, 2), "4.0");
  EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 1), "") << "test 1 ends at 9000";
  for (int r = 0; r < g.Rows(); ++r) ASSERT_EQ(g.TextMatrix(r, 3), "") << "the hidden test, row " << r;
}

// With one visible test at step 0 the rows are that test's own points, not the graph's point
// count.
TEST_F(TabelleTest, CurveTableOfOneTestFollowsItsOwnPoints) {
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoCoppia;
  Grafici::PuntiGrafico = 360; // left by another graph
  Grafici::FormatoX = "##0";
  Grafici::FormatoY = "##0.0#";
  Grafici::UnitaY = "[kgm]";
  TabelleProva::Curva(1, 21, 5000, 250, 1, 0, Grafici::AsseRegime);
  Generale::Prove[1].NomeProva = "Uno";
  const TabellaCostruita t = CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 0);
  // 21 points from 5000 by 250 end on 5000 + 20 * 250 = 10000, the last data row 22.
  ASSERT_EQ(t.Griglia.Rows(), 2 + 21);
  EXPECT_EQ(t.Griglia.Cols(), 2);
  // A single test's column is wider than the 1500 each gets among several.
  EXPECT_EQ(t.Griglia.ColWidth(1), 2000);
  EXPECT_EQ(t.Griglia.TextMatrix(22, 0), "10000");
  EXPECT_EQ(t.Griglia.TextMatrix(0, 1), L::Testo(L::Quantity, 11) + " " + L::Testo(L::Quantity, 20) + " 1\xB0");
  EXPECT_EQ(t.Griglia.TextMatrix(1, 1), "[kgm]");
  EXPECT_EQ(t.Titolo, L::Testo(L::Tab, 1) + ": Uno");
  // At step 5 the same range gives (10000 - 5000) / 5 + 1 = 1001 rows.
  EXPECT_EQ(CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 5).Griglia.Rows(), 2 + 1001);
}

// With test 1 hidden no test is visible: the visualized table keeps just its two header rows.
TEST_F(TabelleTest, NoVisibleTest) {
  Grafici::Opzioni.Flag.ProveNascoste[1] = -1;
  TabelleProva::Curva(1, 360, 0, 1, 0, 1);
  EXPECT_TRUE(ProveVisibili().empty());
  const DatiGriglia g = CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 1).Griglia;
  EXPECT_EQ(g.Rows(), 2);
  GraficiProva::Cinematica(1, 54, 54.5, 110);
  // The crank table ignores the hidden flag and still has its 362 rows.
  EXPECT_EQ(CostruisciTabella(Generale::TabellaGrandezzeCalcolate, 1, 0).Griglia.Rows(), 362);
}

// The first entry of the step lists, where present, is the every-point text; the visualized list
// of one test has it, but with two visible tests it is dropped and only steps remain.
TEST_F(TabelleTest, StepListsAndTheirMemory) {
  EXPECT_EQ(VociPasso(Generale::TabellaGrandezzeCalcolate, 3),
            (std::vector<std::string>{L::Testo(L::Tab, 6), "0.5", "1", "2", "5"}));
  EXPECT_EQ(VociPasso(Generale::TabellaGrandezzeVisualizzate, 1).size(), 5u);
  EXPECT_EQ(VociPasso(Generale::TabellaGrandezzeVisualizzate, 2), (std::vector<std::string>{"0.5", "1", "2", "5"}));
  struct Caso {
    int16_t tipo, visibili, memoria;
    int indice;
  } casi[] = {{1, 2, 0, 0}, {1, 2, 1, 0}, {1, 2, 3, 2}, {1, 1, 3, 3}, {2, 4, 0, 0}, {2, 4, 4, 4}};
  // The memory counts the every-point entry as 0; where the list lacks it, stored steps shift down
  // one, e.g. memory 3 is index 2 with two visible tests, and memory 0 or 1 both land on index 0.
  // Kind 2 always lists it, so index equals memory.
  for (const Caso& c : casi)
    EXPECT_EQ(IndiceListaDaMemoria(c.memoria, c.tipo, c.visibili), c.indice) << c.tipo << c.visibili << c.memoria;
  // The reverse mapping adds back the shift: index 2 is memory 3 for kind 1 with two tests, but
  // stays 2 for kind 2.
  EXPECT_EQ(MemoriaDaIndiceLista(2, 1, 2), 3);
  EXPECT_EQ(MemoriaDaIndiceLista(2, 2, 2), 2);
  EXPECT_EQ(EtichettaPasso(Generale::TabellaGrandezzeVisualizzate), L::Testo(L::Tab, 5) + " [\xB0]");
  // Against engine speed: every point, whatever the number of tests, then steps in rpm.
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  // On the speed axis the every-point entry is kept for one test or four, and the steps are in
  // rpm.
  for (int16_t visibili : {1, 4})
    EXPECT_EQ(VociPasso(Generale::TabellaGrandezzeVisualizzate, visibili),
              (std::vector<std::string>{L::Testo(L::Tab, 6), "50", "100", "250", "500"}));
  // With that entry present there is no shift: index and memory are both 3.
  EXPECT_EQ(IndiceListaDaMemoria(3, Generale::TabellaGrandezzeVisualizzate, 4), 3);
  EXPECT_EQ(MemoriaDaIndiceLista(3, Generale::TabellaGrandezzeVisualizzate, 4), 3);
  EXPECT_EQ(EtichettaPasso(Generale::TabellaGrandezzeVisualizzate), L::Testo(L::Tab, 5) + " [rpm]");
  // The crank table's step label stays in degrees whatever the graph's axis.
  EXPECT_EQ(EtichettaPasso(Generale::TabellaGrandezzeCalcolate), L::Testo(L::Tab, 5) + " [\xB0]");
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseAngolo;
  // The every-point text reads as step 0, the step that asks for every point.
  EXPECT_EQ(PassoDaTesto(L::Testo(L::Tab, 6)), 0.0f);
  EXPECT_EQ(PassoDaTesto("0.5"), 0.5f);
  // Kind 2 and crank-angle graphs share one memory; the speed and time axes have their own.
  EXPECT_EQ(&MemoriaPasso(Generale::TabellaGrandezzeCalcolate), &Grafici::PassoTabellaAngolo);
  // The memory is compared by address: the same stored variable must be returned, not a copy of
  // its value.
  EXPECT_EQ(&MemoriaPasso(Generale::TabellaGrandezzeVisualizzate), &Grafici::PassoTabellaAngolo);
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  EXPECT_EQ(&MemoriaPasso(Generale::TabellaGrandezzeVisualizzate), &Grafici::PassoTabellaRegime);
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseTempo;
  EXPECT_EQ(&MemoriaPasso(Generale::TabellaGrandezzeVisualizzate), &Grafici::PassoTabellaTempo);
  EXPECT_EQ(&MemoriaPasso(Generale::TabellaGrandezzeCalcolate), &Grafici::PassoTabellaAngolo);
}

namespace {
// Marks every port of test 1 absent, then only the listed ones present; presence is stored as -1.
void Porte(std::initializer_list<int> tipi) {
  for (auto& l : Generale::Prove[1].Luci) l.Presente = 0;
  for (int t : tipi) Generale::Prove[1].Luci[size_t(t)].Presente = -1;
}
} // namespace

// Column titles of the port table follow the ports present, in a fixed order: angle, main exhaust,
// auxiliary exhaust, transfers numbered, boost, intake.
TEST_F(TabelleTest, PortTableColumns) {
  const std::string t = L::Testo(L::Quantity, 28);
  const std::string angolo = L::Testo(L::Quantity, 25), scarico = L::Testo(L::Quantity, 26);
  struct Caso {
    std::vector<int> porte;
    std::vector<std::string> titoli;
    int primo, altri;
  } casi[] = {
      {{LuceScaricoPrincipale, LuceTravaso1}, {angolo, scarico, t + " 1\xB0"}, 1500, 1000},
      {{LuceScaricoPrincipale, LuceScaricoAusiliario, LuceTravaso1, LuceTravaso2, LuceAspirazione},
       {angolo, scarico, L::Testo(L::Quantity, 27), t + " 1\xB0", t + " 2\xB0", L::Testo(L::Quantity, 29)},
       1500,
       1000},
      {{LuceScaricoPrincipale, LuceScaricoAusiliario, LuceTravaso1, LuceTravaso2, LuceTravaso3, LuceBoost,
        LuceAspirazione, LuceAspirazioneProlungata},
       {angolo, scarico, L::Testo(L::Quantity, 27), t + " 1\xB0", t + " 2\xB0", t + " 3\xB0",
        L::Testo(L::FrmConfLuci, 6), L::Testo(L::Quantity, 29)},
       1000,
       900},
      // A rotary-valve intake leaves the intake port absent; the extended intake has no column.
      {{LuceScaricoPrincipale, LuceTravaso1, LuceTravaso2, LuceAspirazioneProlungata},
       {angolo, scarico, t + " 1\xB0", t + " 2\xB0"},
       1500,
       1000},
  };
  // Every case resets the ports before setting its own, so no port leaks from the case before.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.titoli.size());
    Porte({});
    for (int p : c.porte) Generale::Prove[1].Luci[size_t(p)].Presente = -1;
    // Heights and areas share titles and widths; only the units differ, mm against mm squared.
    for (GenereLuci genere : {GenereLuci::Altezze, GenereLuci::Aree}) {
      const DatiGriglia g = CostruisciTabellaLuci(genere, 1, 4);
      EXPECT_EQ(Riga(g, 0), c.titoli);
      EXPECT_EQ(g.TextMatrix(1, 0), "[\xB0]");
      EXPECT_EQ(g.TextMatrix(1, 1), genere == GenereLuci::Altezze ? "[mm]" : "[mm\xB2]");
      // Widths shrink with many ports: eight columns take 1000 and 900 instead of 1500 and 1000.
      EXPECT_EQ(g.ColWidth(0), c.primo);
      for (int k = 1; k < g.Cols(); ++k) EXPECT_EQ(g.ColWidth(k), c.altri);
      EXPECT_EQ(g.FixedRows, 2);
      EXPECT_EQ(g.FixedCols, 1);
    }
  }
}

// Samples 0 to 1440 cover 360 degrees at a quarter degree each; the figures are written only for
// test 1, the test the tables read.
TEST_F(TabelleTest, PortTableRowsAndValues) {
  Porte({LuceScaricoPrincipale, LuceScaricoAusiliario, LuceTravaso1});
  for (int s = 0; s <= 1440; ++s) {
    Generale::AltezzaLuciAngolo[Generale::IndiceLuci(s, 1, 1)] = s / 100.0f;
    Generale::AltezzaLuciAngolo[Generale::IndiceLuci(s, 2, 1)] = 12.7f;
    Generale::AreaLuciAngolo[Generale::IndiceLuci(s, 3, 1)] = 645.16f;
    Generale::AltezzaLuciAngolo[Generale::IndiceLuci(s, 2, 2)] = 99; // another test: never read
  }
  const DatiGriglia q = CostruisciTabellaLuci(GenereLuci::Altezze, 1, 1);
  // At step 1 every sample has a row: 1441 rows after the two headers, the last at 360.00.
  ASSERT_EQ(q.Rows(), 2 + 1441);
  EXPECT_EQ(q.TextMatrix(2, 0), "0.00");
  EXPECT_EQ(q.TextMatrix(3, 0), "0.25");
  EXPECT_EQ(q.TextMatrix(4, 0), "0.50");
  EXPECT_EQ(q.TextMatrix(1442, 0), "360.00");
  // Row 402 is sample 400, 100 degrees, whose height was set to 400 / 100.
  EXPECT_EQ(q.TextMatrix(402, 1), "4.0"); // step 400
  EXPECT_EQ(q.TextMatrix(402, 2), "12.7");
  // A step of 40 samples is 10 degrees: 1440 / 40 = 36 steps plus the start, 37 rows.
  const DatiGriglia d = CostruisciTabellaLuci(GenereLuci::Altezze, 1, 40);
  ASSERT_EQ(d.Rows(), 2 + 37);
  EXPECT_EQ(d.TextMatrix(3, 0), "10.00");
  EXPECT_EQ(d.TextMatrix(38, 0), "360.00");

  // Length and area both switch to inches, so heights divide by 25.4 and areas by 645.16.
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::SceltaUnita[Generale::UnitaSuperficie] = 1;
  Generale::CostruisciTabellaUnita();
  const DatiGriglia h = CostruisciTabellaLuci(GenereLuci::Altezze, 1, 4);
  EXPECT_EQ(h.TextMatrix(1, 2), "[in]");
  // At step 4 row 10 is sample (10 - 2) * 4 = 32, 8 degrees; 12.7 mm reads 0.5 in and 645.16 mm
  // squared reads 1.0 in squared.
  EXPECT_EQ(h.TextMatrix(10, 2), "0.5");
  EXPECT_EQ(h.TextMatrix(10, 0), "8.00");
  const DatiGriglia a = CostruisciTabellaLuci(GenereLuci::Aree, 1, 4);
  EXPECT_EQ(a.TextMatrix(1, 3), "[in\xB2]");
  EXPECT_EQ(a.TextMatrix(10, 3), "1.0");
}

// With no port present the rows are still built (1440 / 20 + 1 = 73) but every cell of column 0,
// headers included, stays empty.
TEST_F(TabelleTest, PortTableWithoutPortsHasEmptyRows) {
  Porte({});
  const DatiGriglia g = CostruisciTabellaLuci(GenereLuci::Aree, 1, 20);
  ASSERT_EQ(g.Rows(), 2 + 73);
  for (int r = 0; r < g.Rows(); ++r) EXPECT_EQ(g.TextMatrix(r, 0), "");
  EXPECT_EQ(g.FixedRows, 2);
}

// A grid made with 3 columns starts with one empty row; each added text is split at tabs into
// cells, extra fields dropped and missing ones left empty.
TEST(TabelleGriglia, RowsArriveWholeFromTabSeparatedTexts) {
  DatiGriglia g(3);
  EXPECT_EQ(g.Rows(), 1);
  g.AddItem("a\tb\tc\td");
  // An index inserts the row there: "x" goes on top, pushing the first empty row to 1.
  g.AddItem("x", 0);
  g.AddItem("\t\tz");
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(Riga(g, 0), (std::vector<std::string>{"x", "", ""}));
  EXPECT_EQ(Riga(g, 2), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Riga(g, 3), (std::vector<std::string>{"", "", "z"}));
  // Removing row 1 takes out that empty row, leaving x, a-b-c and the z row.
  g.RemoveItem(1);
  g.RemoveItem(7); // no such row: nothing happens
  EXPECT_EQ(g.Rows(), 3);
  // A cell outside the grid reads as empty text.
  EXPECT_EQ(g.TextMatrix(5, 5), "");
  // Fewer columns keep each row's first cells.
  g.SetCols(2);
  EXPECT_EQ(Riga(g, 1), (std::vector<std::string>{"a", "b"}));
}
