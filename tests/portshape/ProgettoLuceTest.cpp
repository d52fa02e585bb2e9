// Storing a template into the port records, the checks before OK, the range hints,
// the captions and what the loader writes into the boxes.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "TestiProgettoLuce.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "portshape/ProgettoLuce.h"

using namespace ProgettoLuce;

namespace {

class PortShapeModel : public ::testing::Test {
protected:
  void SetUp() override { ImpostaTestiProgettoLuce(); }

  // A dialog holding valid values for every template: B 40, H 20, b 30.
  static Maschera Valida(int16_t forma) {
    Maschera m;
    m.Dati = {"40", "20", "30", "30", "3", "4", "2", "3", "4", "5"};
    for (auto& r : m.Raccordi) r = {"1", "2", "3", "4"};
    m.FormaScelta = forma;
    m.LimiteAltezza = 60;
    m.LimiteLarghezza = 54;
    return m;
  }

  static DatiLuce Selezionata() {
    DatiLuce l;
    l.Lato = "C";
    for (int i = 1; i <= 4; ++i) {
      l.Raggi(i) = 9;
      l.Quote(i) = 8;
      l.ScostamentiX[size_t(i)] = 7;
      l.ScostamentiY[size_t(i)] = 6;
    }
    l.SpecchioOrizzontale = -1;
    l.SpecchioVerticale = -1;
    return l;
  }

  TestSupport::ScriptedMessages messages_;
};

TEST_F(PortShapeModel, StoringByTemplate) {
  // Right-angled trapezoid mirrored: radii reversed, offsets and flags from the dialog.
  Maschera m = Valida(1);
  m.SpecchioOrizzontale = -1;
  m.Scostamenti.X = {0, 0, 0, 10}; // B - b, as the preview left it
  DatiLuce l = Selezionata();
  EXPECT_TRUE(MemorizzaForma(l, 1, m, 1));
  EXPECT_EQ(l.Forma, 1);
  EXPECT_FLOAT_EQ(l.Larghezza, 40);
  EXPECT_FLOAT_EQ(l.AltezzaEffettiva, 20);
  EXPECT_EQ((std::array<float, 4>{l.Raggi(1), l.Raggi(2), l.Raggi(3), l.Raggi(4)}), (std::array<float, 4>{4, 3, 2, 1}));
  EXPECT_FLOAT_EQ(l.Quote(1), 30);
  EXPECT_FLOAT_EQ(l.Quote(2), 8); // not named by this template
  EXPECT_FLOAT_EQ(l.ScostamentiX[4], 10);
  EXPECT_FLOAT_EQ(l.ScostamentiX[1], 0);
  EXPECT_FLOAT_EQ(l.ScostamentiY[1], 0);
  EXPECT_EQ(l.SpecchioOrizzontale, -1);
  EXPECT_EQ(l.SpecchioVerticale, 0);

  // Isosceles: radii in order even with the mirror set, the record's left-right flag stays
  // (its own image), its top-bottom one is the one its preview showed: none here.
  l = Selezionata();
  MemorizzaForma(l, 2, m, 1);
  EXPECT_EQ((std::array<float, 4>{l.Raggi(1), l.Raggi(2), l.Raggi(3), l.Raggi(4)}), (std::array<float, 4>{1, 2, 3, 4}));
  EXPECT_EQ(l.SpecchioOrizzontale, -1);
  EXPECT_EQ(l.SpecchioVerticale, 0);

  // Rounded rectangle: all eight offsets 0, Quote untouched.
  l = Selezionata();
  MemorizzaForma(l, 5, m, 1);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(l.ScostamentiX[size_t(i)], 0);
    EXPECT_FLOAT_EQ(l.ScostamentiY[size_t(i)], 0);
    EXPECT_FLOAT_EQ(l.Quote(i), 8);
    EXPECT_FLOAT_EQ(l.Raggi(i), float(i));
  }
  // Oval: radii 0.
  l = Selezionata();
  MemorizzaForma(l, 6, m, 1);
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(l.Raggi(i), 0);

  // Plain rectangle: width, height and code only.
  l = Selezionata();
  MemorizzaForma(l, 0, m, 1);
  EXPECT_EQ(l.Forma, 0);
  EXPECT_FLOAT_EQ(l.Larghezza, 40);
  EXPECT_FLOAT_EQ(l.Raggi(1), 9);
  EXPECT_FLOAT_EQ(l.ScostamentiX[4], 7);
  EXPECT_EQ(l.SpecchioOrizzontale, -1);

  // Quadrilateral in inches: boxes divided by the factor; d1..d4 at Quote(1..4).
  m = Valida(4);
  m.Dati[6] = "0.1";
  l = Selezionata();
  MemorizzaForma(l, 4, m, 1 / 25.4f);
  EXPECT_NEAR(l.Quote(1), 2.54f, 1e-4);
  EXPECT_NEAR(l.Larghezza, 1016, 1e-2);
}

TEST_F(PortShapeModel, OnlySelectedRecordsChange) {
  const Maschera m = Valida(3);
  DatiLuce l = Selezionata();
  l.Lato.clear();
  const DatiLuce prima = l;
  EXPECT_FALSE(MemorizzaForma(l, 3, m, 1));
  EXPECT_EQ(l.Misure, prima.Misure);
  EXPECT_EQ(l.Larghezza, prima.Larghezza);
  // Storing the values the record already holds is no change.
  l.Lato = "SX";
  EXPECT_TRUE(MemorizzaForma(l, 3, m, 1));
  EXPECT_FALSE(MemorizzaForma(l, 3, m, 1));
}

TEST_F(PortShapeModel, ChecksReportTheFirstFailingRule) {
  struct Caso {
    int16_t forma;
    int casella;
    const char* testo;
    const char* nome; // nullptr: passes
    bool comeScritto;
    int raggio = -1; // the radius box refused (R1..R4 at 0..3) instead of TxtDati(casella)
  } casi[] = {
      {0, 1, "0.5", "Effective height", false},
      {0, 0, "", "B", false}, // the plain rectangle's width too (a port's own, with no template shown)
      {5, 1, "61", "Effective height", false},
      {4, 0, "0", "Lb", false},
      {6, 0, "55", "D", false},
      {2, 0, "0.9", "B", false},
      // A top width is taken as typed, within the range its hint shows.
      {1, 2, "0.4", "b", true},
      {1, 2, "0.99", "b", true},
      {1, 2, "54.01", "b", true},
      {2, 3, "0.4", "b", true},
      {1, 3, "54.6", nullptr, true}, // a template's own top width only: the other's box is not its
      {3, 3, "54.6", nullptr, true},
      {4, 3, "", nullptr, true},
      {5, 3, "", nullptr, false},
      // Insets that leave no edge between them: the outline would cross itself. The inset
      // typed last is named, or the first when it alone takes the whole edge.
      {3, 5, "37", "d2", true},      // chamfered: b = 40 - 3 - 37 = 0
      {3, 0, "7.2", "R1", false, 0}, // an edge of 0.2 mm, too short for its radii
      {3, 5, "15.01", "d2", true},   // insets are typed up to 15 mm, and stored so
      {3, 4, "40", "d1", true},
      {4, 7, "38", "d2", true},      // quadrilateral: inset edge 40 - 2 - 38
      {4, 9, "16", "d4", true},      // quadrilateral: far side 20 - 4 - 16
      {4, 1, "9.1", "R3", false, 2}, // far side 9.1 - 4 - 5, too short for its radii
  };
  for (const auto& c : casi) {
    Maschera m = Valida(c.forma);
    m.Dati[size_t(c.casella)] = c.testo;
    const auto e = ControlloVariabili(m, 1);
    SCOPED_TRACE(std::to_string(c.forma) + " " + c.testo);
    if (!c.nome) {
      EXPECT_FALSE(e);
      continue;
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Nome, c.nome);
    EXPECT_EQ(e->NomeComeScritto, c.comeScritto);
    EXPECT_EQ(e->Casella, c.raggio >= 0 ? -1 : c.casella) << "the box the message is about";
    EXPECT_EQ(e->Raggio, c.raggio);
  }
  // Height and width both wrong: only the height is reported, once, after one beep.
  Maschera m = Valida(4);
  m.Dati[0] = "0";
  m.Dati[1] = "0";
  const int beeps = Platform::BeepCount();
  EXPECT_TRUE(ControlloVariabiliSegnalato(m, 1));
  EXPECT_EQ(Platform::BeepCount(), beeps + 1);
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].prompt, "Bad value: EFFECTIVE HEIGHT. Allowed: [1.0; 60.0] mm. Fix it.");
  EXPECT_EQ(messages_.Shown()[0].style, Platform::vbCritical);
  messages_.Clear();
  m.Dati[1] = "20";
  EXPECT_TRUE(ControlloVariabiliSegnalato(m, 1));
  EXPECT_EQ(messages_.Shown().at(0).prompt, "Bad value: LB. Allowed: [1.0; 54.0] mm. Fix it.");
  messages_.Clear();
  m.Dati[0] = "40";
  m.Dati[7] = "38";
  EXPECT_TRUE(ControlloVariabiliSegnalato(m, 1));
  EXPECT_EQ(messages_.Shown().at(0).prompt, "Bad value: d2. Allowed: [0.0; 15.0] mm. Fix it."); // as its row reads
}

// A port stored mirrored left-right keeps its radii end for end; OK with no template shown
// checks its own template with them back in the order typed, and names the height with
// the heights that template takes when that is what no longer fits.
TEST_F(PortShapeModel, APortsOwnTemplateIsCheckedAsTyped) {
  Maschera m = Valida(FormaQuadrilatero);
  m.Dati[8] = "5";
  m.Dati[9] = "5";
  m.Raccordi[FormaQuadrilatero - 1] = {"10", "10", "4", "4"}; // left 20 of 20, right 8 of 10
  m.SpecchioOrizzontale = -1;
  ASSERT_FALSE(ControlloVariabili(m, 1));
  DatiLuce l = Selezionata();
  MemorizzaForma(l, FormaQuadrilatero, m, 1);
  ASSERT_FLOAT_EQ(l.Raggi(1), 4);

  Maschera aperta = Valida(0);
  aperta.Dati[1] = "20";
  const Maschera propria = MascheraDellaLuce(l, aperta, 1);
  EXPECT_EQ(propria.FormaScelta, FormaQuadrilatero);
  EXPECT_FALSE(ControlloVariabili(propria, 1));
  EXPECT_FALSE(AltezzaFuori(propria, 1));

  aperta.Dati[1] = "15";
  const Maschera bassa = MascheraDellaLuce(l, aperta, 1);
  const auto e = ControlloVariabili(bassa, 1);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Nome, "R2") << "left side: 10 + 10 > 15";
  const auto h = AltezzaFuori(bassa, 1);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Casella, 1);
  EXPECT_EQ(Generale::CondizioneIntervallo(h->Ambito), "Allowed: [20.0; 60.0] mm");

  // OK then stores the width and the height alone.
  aperta.Dati[0] = "41";
  const DatiLuce prima = l;
  EXPECT_TRUE(MemorizzaAltezza(l, aperta, 1));
  EXPECT_FLOAT_EQ(l.Larghezza, 41);
  EXPECT_FLOAT_EQ(l.AltezzaEffettiva, 15);
  EXPECT_EQ(l.Forma, FormaQuadrilatero);
  EXPECT_EQ(l.Misure, prima.Misure);
  EXPECT_EQ(l.ScostamentiX, prima.ScostamentiX);
}

// A radius box's and an inset box's hint are the range the check takes with the other
// boxes as they stand: the room beside the other radius on each side it rounds, up to
// 15 mm; where another box takes it all, that box and the side, never an empty range.
TEST_F(PortShapeModel, ARadiusOrInsetHintIsTheRoomTheOtherBoxesLeaveIt) {
  struct Caso {
    int16_t forma;
    std::vector<std::pair<int, const char*>> dati;
    std::array<const char*, 4> raggi;
    int casella, raggio;
    const char* suggerimento;
  } casi[] = {
      {FormaRaccordata, {}, {"1", "2", "3", "4"}, CasellaRaggi, 0, "Range [0.0; 15.0] mm"},
      {FormaRaccordata, {{1, "10"}}, {"1", "6", "3", "4"}, CasellaRaggi, 0, "Range [0.0; 4.0] mm"},
      {FormaRaccordata,
       {{1, "10"}},
       {"10", "2", "3", "4"},
       CasellaRaggi,
       1,
       "No room beside R1 = 10.0 mm, H = 10.0 mm"},
      {FormaRaccordata, {{0, "8"}}, {"1", "2", "9", "4"}, CasellaRaggi, 1, "No room beside R3 = 9.0 mm, B = 8.0 mm"},
      {FormaTrapezioIsoscele,
       {{3, "5"}},
       {"1", "2", "3", "5"},
       CasellaRaggi,
       0,
       "No room beside R4 = 5.0 mm, b = 5.0 mm"},
      {FormaSmussata, {{0, "10"}}, {"0", "0", "0", "0"}, 5, -1, "Range [0.0; 6.99] mm"},
      // d1 takes the whole edge: OK refuses d1 and takes d2 short of the edge.
      {FormaSmussata, {{0, "10"}, {4, "10"}}, {"0", "0", "0", "0"}, 5, -1, "Range [0.0; 9.99] mm"},
      {FormaQuadrilatero,
       {{1, "12"}, {8, "4"}, {9, "5"}},
       {"0", "0", "3", "1"},
       CasellaRaggi,
       2,
       "Range [0.0; 2.0] mm"},
  };
  for (const auto& c : casi) {
    Maschera m = Valida(c.forma);
    for (const auto& [k, t] : c.dati) m.Dati[size_t(k)] = t;
    for (size_t i = 0; i < 4; ++i) m.Raccordi[size_t(c.forma - 1)][i] = c.raggi[i];
    SCOPED_TRACE(c.suggerimento);
    EXPECT_EQ(TestoIntervalloCasella(m, 1, c.casella, c.raggio), c.suggerimento);
  }
}

// An inset's hint and OK agree: the value OK refuses lies outside the range the hint shows,
// and the hint of one OK takes names a range, whichever inset takes the edge (in inches too: the chamfer 4 mm
// wide at the bottom, shown 0.157 in, and d2 typed 0.16 in).
TEST_F(PortShapeModel, AnInsetsHintAndOKAgree) {
  struct Caso {
    float f;
    const char *B, *d1, *d2;
  } casi[] = {
      {1, "10", "0", "10"},  {1, "10", "10", "0"}, {1, "10", "10", "10"},    {1, "10", "6", "6"},
      {1, "10", "3", "4"},   {1, "10", "0", "12"}, {1 / 25.4f, "0.157", "0", "0.16"},
      {1 / 25.4f, "0.157", "0.05", "0.16"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.B) + " " + c.d1 + " " + c.d2);
    Maschera m = Valida(FormaSmussata);
    m.Dati[0] = c.B;
    m.Dati[1] = c.f == 1 ? "20" : "0.8";
    m.Dati[4] = c.d1;
    m.Dati[5] = c.d2;
    for (auto& r : m.Raccordi) r = {"0", "0", "0", "0"};
    const auto errore = ControlloVariabili(m, c.f);
    for (int k : {4, 5}) {
      const auto a = AmbitoDellaCasella(m, c.f, k);
      ASSERT_TRUE(a);
      // A box OK refuses lies outside its hint's range; one it takes has a range to lie in.
      const std::string hint = TestoIntervalloCasella(m, c.f, k);
      if (errore && errore->Casella == k)
        EXPECT_FALSE(a->Causa.empty() && DentroAmbito(a->Ambito, Lunghezza(m.Dati[size_t(k)], c.f))) << hint;
      else EXPECT_TRUE(a->Causa.empty() && !Generale::AmbitoVuoto(a->Ambito)) << "d" << k - 3 << ": " << hint;
    }
  }
}

// The rounded template's radii round the sides in pairs: R1 and R2 the left side, R2 and
// R3 the bottom, R3 and R4 the right, R4 and R1 the top. A pair may meet, not pass.
TEST_F(PortShapeModel, RoundedRadiiMayMeetButNotPassTheirSide) {
  struct Caso {
    std::array<const char*, 4> raggi;
    const char* B;
    const char* H;
    float f;
    const char* nome; // nullptr: passes
    int raggio;
  } casi[] = {
      {{"15", "15", "0", "0"}, "40", "21", 1, "R2", 1},
      {{"10", "10", "10", "10"}, "20", "20", 1, nullptr, -1}, // a circle's corners meet
      {{"0", "10", "10.01", "0"}, "20", "30", 1, "R3", 2},
      {{"0", "0", "10", "10.01"}, "40", "20", 1, "R4", 3},
      {{"10.01", "0", "0", "10"}, "20", "30", 1, "R4", 3},
      {{"15", "15", "15", "15"}, "20", "20", 1, "R2", 1}, // the first side round the corners
      // In inches (3 decimals): a sum that equals its side as typed passes.
      {{"0.295", "0.295", "0", "0"}, "2", "0.59", 1 / 25.4f, nullptr, -1},
      {{"0.295", "0.296", "0", "0"}, "2", "0.59", 1 / 25.4f, "R2", 1},
      // Radii are typed up to 15 mm, and stored so, whatever room the sides leave.
      {{"15.01", "0", "0", "0"}, "54", "60", 1, "R1", 0},
  };
  for (const auto& c : casi) {
    Maschera m = Valida(FormaRaccordata);
    m.Dati[0] = c.B;
    m.Dati[1] = c.H;
    for (size_t i = 0; i < 4; ++i) m.Raccordi[FormaRaccordata - 1][i] = c.raggi[i];
    SCOPED_TRACE(std::string(c.raggi[0]) + " " + c.raggi[1] + " " + c.raggi[2] + " " + c.raggi[3]);
    const auto e = ControlloVariabili(m, c.f);
    if (!c.nome) {
      EXPECT_FALSE(e);
      continue;
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Nome, c.nome);
    EXPECT_FALSE(e->NomeComeScritto) << "the range message";
    EXPECT_EQ(e->Raggio, c.raggio);
    EXPECT_EQ(e->Casella, -1);
  }
  // Another template's radius boxes are not this template's.
  Maschera m = Valida(FormaTrapezioRettangolo);
  m.Raccordi[FormaRaccordata - 1] = {"15", "15", "15", "15"};
  EXPECT_FALSE(ControlloVariabili(m, 1));
}

TEST_F(PortShapeModel, RangeHints) {
  EXPECT_EQ(TestoIntervallo(0, 60, 54), "Range [1.0; 54.0] mm");
  EXPECT_EQ(TestoIntervallo(1, 60, 54), "Range [1.0; 60.0] mm");
  EXPECT_EQ(TestoIntervallo(4, 60, 54), "Range [0.0; 15.0] mm");
  EXPECT_EQ(TestoIntervallo(10, 60, 54), "Range [0.0; 15.0] mm");
  EXPECT_EQ(TestoIntervallo(11, 60, 54), "");
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::CostruisciTabellaUnita();
  // Ends shown inward: 0.039 in is short of 1 mm, 2.126 in beyond 54 mm.
  EXPECT_EQ(TestoIntervallo(0, 60, 54), "Range [0.04; 2.125] " + Generale::SiglaUnita[Generale::UnitaLunghezza]);
}

TEST_F(PortShapeModel, Captions) {
  EXPECT_EQ(TitoloLuce(0, "C"), "Test: port exhaust main");
  EXPECT_EQ(TitoloLuce(0, "DX"), "Test: port exhaust main right");
  EXPECT_EQ(TitoloLuce(1, "SX"), "Test: port exhaust aux left");
  EXPECT_EQ(TitoloLuce(2, "SX"), "Test: port transfer 1\xB0 pair left");
  EXPECT_EQ(TitoloLuce(4, "SX"), "Test: port transfer 3\xB0 pair left");
  EXPECT_EQ(TitoloLuce(4, "DX"), "Test: port transfer 3\xB0pair right");
  EXPECT_EQ(TitoloLuce(5, "TDX"), "Test: boost port right");
  EXPECT_EQ(TitoloLuce(7, "SX"), "Test: port intake aux left");
  EXPECT_FALSE(TitoloLuce(1, "C"));
  EXPECT_FALSE(TitoloLuce(2, "TSX"));
}

TEST_F(PortShapeModel, LoaderCompletesHeightsAndFillsTheChosenTemplate) {
  std::array<DatiLuce, 8> luci{};
  for (auto& l : luci) l.AltezzaSpazzata = 17.5f;
  luci[6].AltezzaEffettiva = -54; // minus the stroke
  luci[3].AltezzaEffettiva = -54;
  luci[2].Lato = "SX";
  luci[2].Larghezza = 12;
  luci[6].Lato = "DX";
  luci[6].Larghezza = 30;
  luci[6].Quote(1) = 0;
  luci[6].Quote(2) = 5.5f;
  const std::string fmt = "##0.0##";
  Caricamento c = CaricaDati(luci, 3, 1, fmt, 54);
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(luci[size_t(k)].AltezzaEffettiva, k == 3 ? -54 : 17.5f) << k;
  // Both records are written: the caption names both; the boxes show the last one's values.
  EXPECT_EQ(c.Titolo, "Test: port transfer 1\xB0 pair left + port intake main right");
  EXPECT_EQ(c.AltezzaSpazzata, "17.5");
  std::map<std::tuple<int, int, int>, std::string> ultimo;
  for (const auto& s : c.Scritture) ultimo[{s.Casella, s.Modello, s.Raggio}] = s.Testo.testo;
  EXPECT_EQ((ultimo[{0, 0, 0}]), "30.0");
  EXPECT_EQ((ultimo[{1, 0, 0}]), "17.5");
  EXPECT_EQ((ultimo[{4, 0, 0}]), "3.0");
  EXPECT_EQ((ultimo[{5, 0, 0}]), "5.5");
  for (int i = 0; i < 4; ++i) EXPECT_EQ((ultimo[{CasellaRaggi, 2, i}]), "2.0");
  EXPECT_EQ(ultimo.size(), 8u);

  // Inches: the defaults and values converted to the unit, in its pattern; a default
  // proposed stands for its millimetres, which OK stores (2 mm stays 2 mm).
  c = CaricaDati(luci, 3, 1 / 25.4f, fmt, 54);
  std::map<std::tuple<int, int, int>, Generale::Lettura> letture;
  for (const auto& s : c.Scritture) letture[{s.Casella, s.Modello, s.Raggio}] = s.Testo;
  EXPECT_EQ((letture[{4, 0, 0}].testo), "0.118");
  EXPECT_EQ((letture[{4, 0, 0}].Interno(1 / 25.4f)), 3.0f);
  EXPECT_EQ((letture[{5, 0, 0}].testo), "0.217");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((letture[{CasellaRaggi, 2, i}].testo), "0.079");
    EXPECT_EQ((letture[{CasellaRaggi, 2, i}].Interno(1 / 25.4f)), 2.0f);
  }
  Maschera m = Valida(FormaSmussata);
  for (int i = 0; i < 4; ++i) m.Raccordi[2][size_t(i)] = letture[{CasellaRaggi, 2, i}];
  DatiLuce l = Selezionata();
  MemorizzaForma(l, FormaSmussata, m, 1 / 25.4f);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(l.Raggi(i), 2.0f) << i;

  // No template: caption, width and heights only.
  c = CaricaDati(luci, 0, 1, fmt, 54);
  EXPECT_EQ(c.Scritture.size(), 4u);
  // A side code the kind does not take: no caption, no width, but template boxes still load.
  for (auto& l : luci) l.Lato.clear();
  luci[1].Lato = "C";
  c = CaricaDati(luci, 5, 1, fmt, 54);
  EXPECT_FALSE(c.Titolo);
  EXPECT_EQ(c.Scritture.size(), 4u);
}

// A port stored mirrored left-right holds its radii end for end. Its own template loads the
// mirrors it holds and shows the radii as typed; a template without mirrors shows them by
// the corners they round; another mirrorable template keeps the dialog's mirror and shows
// them in the order its OK puts back into the same corners.
TEST_F(PortShapeModel, LoaderShowsTheMirrorsHeldAndTheRadiiAsTyped) {
  std::array<DatiLuce, 8> luci{};
  DatiLuce& l = luci[0];
  l.Lato = "C";
  l.Larghezza = 40;
  l.AltezzaSpazzata = l.AltezzaEffettiva = 20;
  l.Forma = FormaTrapezioRettangolo;
  l.SpecchioOrizzontale = -1;
  l.SpecchioVerticale = -1;
  for (int i = 1; i <= 4; ++i) l.Raggi(i) = float(5 - i); // typed 1, 2, 3, 4
  l.Quote(1) = 20;
  auto raggi = [](const Caricamento& c, int modello) {
    std::vector<std::string> r;
    for (const auto& s : c.Scritture)
      if (s.Casella == CasellaRaggi && s.Modello == modello) r.push_back(s.Testo.testo);
    return r;
  };
  const std::vector<std::string> digitati = {"1.0", "2.0", "3.0", "4.0"}, angoli = {"4.0", "3.0", "2.0", "1.0"};
  Caricamento c = CaricaDati(luci, FormaTrapezioRettangolo, 1, "##0.0##", 54, 54);
  EXPECT_EQ(c.SpecchioOrizzontale, -1);
  EXPECT_EQ(c.SpecchioVerticale, -1);
  EXPECT_EQ(raggi(c, 0), digitati);
  // OK on what was loaded stores the record's radii back.
  Maschera m = Valida(FormaTrapezioRettangolo);
  for (const auto& s : c.Scritture)
    if (s.Casella == CasellaRaggi) m.Raccordi[0][size_t(s.Raggio)] = s.Testo;
  m.SpecchioOrizzontale = c.SpecchioOrizzontale;
  DatiLuce dopo = l;
  MemorizzaForma(dopo, FormaTrapezioRettangolo, m, 1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(dopo.Raggi(i), l.Raggi(i)) << i;

  c = CaricaDati(luci, FormaRaccordata, 1, "##0.0##", 54, 54);
  EXPECT_EQ(c.SpecchioOrizzontale, 0) << "the dialog's, cleared";
  EXPECT_EQ(raggi(c, 4), angoli);
  c = CaricaDati(luci, FormaSmussata, 1, "##0.0##", 54, 54, -1, 0);
  EXPECT_EQ(c.SpecchioOrizzontale, -1);
  EXPECT_EQ(c.SpecchioVerticale, 0) << "another template keeps the dialog's mirrors";
  EXPECT_EQ(raggi(c, 2), digitati);
  c = CaricaDati(luci, FormaSmussata, 1, "##0.0##", 54, 54, 0, -1);
  EXPECT_EQ(raggi(c, 2), angoli);

  // No box sets a trapezoid's top-bottom mirror: it takes its port's own (this one a file
  // gave), and none from the dialog on another port's template.
  c = CaricaDati(luci, FormaTrapezioRettangolo, 1, "##0.0##", 54, 54, 0, 0);
  EXPECT_EQ(c.SpecchioVerticale, -1);
  c = CaricaDati(luci, FormaTrapezioIsoscele, 1, "##0.0##", 54, 54, 0, -1);
  EXPECT_EQ(c.SpecchioVerticale, 0);
  l.Forma = FormaTrapezioIsoscele;
  c = CaricaDati(luci, FormaTrapezioIsoscele, 1, "##0.0##", 54, 54, 0, 0);
  EXPECT_EQ(c.SpecchioVerticale, -1);
  l.SpecchioVerticale = 0;
  c = CaricaDati(luci, FormaTrapezioRettangolo, 1, "##0.0##", 54, 54, -1, -1);
  EXPECT_EQ(c.SpecchioVerticale, 0);
}

} // namespace
