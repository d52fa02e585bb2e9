// A range that follows other boxes follows them on every change, whichever box changed and
// in whatever order: typed on the real page, the dependent box's hint gives the range of the
// boxes as they stand, the end it shows is stored, and a step beyond is cut by the key filter.
#include <QCursor>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "platform/MessageService.h"

namespace {

using EntryTest::Scrivi;

// The hint the page's status bar shows as the pointer comes onto the box and clicks it.
// The pointer goes back where it was: a page opened later under it would show the hint of
// the box it stands on.
template <class P> std::string HintDi(P& p, QLineEdit* box) {
  const QPoint prima = QCursor::pos();
  struct Ritorno {
    QPoint punto;
    ~Ritorno() { QCursor::setPos(punto); }
  } ritorno{prima};
  QTest::mouseMove(&p, QPoint(2, 2));
  p.Pannello->clear();
  QTest::mouseMove(box);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !p.Pannello->text().isEmpty(); }, TestSupport::Attesa()))
      << "the hint of " << box->objectName().toStdString();
  return p.Pannello->text().toStdString();
}

// "[StatusBar] 26 [a; b] unit": the upper end as the hint shows it.
std::string Massimo(const std::string& hint) {
  const auto i = hint.rfind("; "), j = hint.find(']', i);
  return i == std::string::npos || j == std::string::npos ? std::string() : hint.substr(i + 2, j - i - 2);
}

// One more digit after an end typed is a step beyond it, which the key filter cuts.
void StepOltreTagliato(QLineEdit* box, const std::string& estremo) {
  const std::string oltre = estremo + (estremo.find('.') == std::string::npos ? "1" : "9");
  Scrivi(box, oltre.c_str());
  EXPECT_NE(box->text().toStdString(), oltre) << "a step beyond " << estremo << " gets through the key filter";
}

template <class P> void Avanti(P& p) {
  QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, p.CmdNext->mapTo(&p, p.CmdNext->rect().center()));
}

// The dependent box's hint gives `intervallo`; a step beyond its upper end is cut by the key
// filter; that end typed, Next stores the page without a word. The end, as a number.
template <class P> float EstremoMemorizzato(P& p, QLineEdit* letta, const char* intervallo) {
  const std::string hint = HintDi(p, letta);
  EXPECT_EQ(hint, std::string("[StatusBar] 26 ") + intervallo);
  const std::string massimo = Massimo(hint);
  if (massimo.empty()) {
    ADD_FAILURE() << "no upper end in " << hint;
    return -1;
  }
  StepOltreTagliato(letta, massimo);
  Scrivi(letta, massimo.c_str());
  TestSupport::ScriptedMessages msg;
  Avanti(p);
  for (const auto& m : msg.Shown()) ADD_FAILURE() << "refused: " << m.prompt;
  return std::stof(massimo);
}

// ---------------------------------------------------------------- exhaust page

using CasellaDi = std::function<QLineEdit*(FRMINS_SCARICO&)>;
CasellaDi Dati(int i) { return [i](FRMINS_SCARICO& p) { return p.TxtDatiScarico[size_t(i)]; }; }
CasellaDi DDiv(int k) { return [k](FRMINS_SCARICO& p) { return p.TxtDF_div[size_t(k)]; }; }
CasellaDi LDiv(int k) { return [k](FRMINS_SCARICO& p) { return p.TxtL_div[size_t(k)]; }; }
CasellaDi DConv(int k) { return [k](FRMINS_SCARICO& p) { return p.TxtDF_conv[size_t(k)]; }; }
CasellaDi LConv(int k) { return [k](FRMINS_SCARICO& p) { return p.TxtL_conv[size_t(k)]; }; }
const CasellaDi DIngresso = [](FRMINS_SCARICO& p) { return p.TxtDI_iniz; };
const CasellaDi DUscita = [](FRMINS_SCARICO& p) { return p.TxtDF_iniz; };

struct CasoScarico {
  const char* nome;
  std::vector<std::pair<CasellaDi, const char*>> digitati; // in this order
  CasellaDi letta;                                          // the box whose range follows them
  const char* intervallo;                                   // its hint's range
  // The stored value of the box read, once its upper end is typed and stored.
  std::function<float(const DatiScarico&)> memorizzato;
  bool fasaturaVariabile = false;
};

std::ostream& operator<<(std::ostream& o, const CasoScarico& c) { return o << c.nome; }

// A new test as the exhaust page opens it: inlet 30, initial section's end 38, divergent 54
// and 108 mm, convergent 22 mm; an exhaust 40 mm wide and a first transfer 20 mm wide.
const CasoScarico casiScarico[] = {
    // The divergent's last diameter and count move the convergent's first diameter.
    {"TheDivergentsNewLastDiameterAfterBothCountsChanged",
     {{Dati(4), "3"}, {Dati(5), "2"}, {DConv(2), "10"}, {LConv(2), "50"}, {DDiv(3), "120"}, {LDiv(3), "20"}},
     DConv(1),
     "[0.05; 119.99] mm",
     [](const DatiScarico& d) { return d.DiametriConvergente[1]; }},
    {"TheDivergentsLastDiameter", {{DDiv(2), "60"}}, DConv(1), "[0.05; 59.99] mm",
     [](const DatiScarico& d) { return d.DiametriConvergente[1]; }},
    {"ADivergentPartitionAddedAndTyped",
     {{Dati(4), "3"}, {DDiv(3), "150"}, {LDiv(3), "100"}},
     DConv(1),
     "[0.05; 149.99] mm",
     [](const DatiScarico& d) { return d.DiametriConvergente[1]; }},
    {"TheDivergentCountLowered", {{Dati(4), "1"}}, DConv(1), "[0.05; 53.99] mm",
     [](const DatiScarico& d) { return d.DiametriConvergente[1]; }},
    {"ThePreviousConvergentDiameter",
     {{Dati(5), "2"}, {LConv(2), "50"}, {DConv(1), "30"}},
     DConv(2),
     "[0.05; 29.99] mm",
     [](const DatiScarico& d) { return d.DiametriConvergente[2]; }},
    // The divergent diameters between their neighbours.
    {"TheNextDivergentDiameter", {{DDiv(2), "70"}}, DDiv(1), "[38.0; 70.0] mm",
     [](const DatiScarico& d) { return d.DiametriDivergente[1]; }},
    {"ThePreviousDivergentDiameter", {{DDiv(1), "60"}}, DDiv(2), "[60.0; 500.0] mm",
     [](const DatiScarico& d) { return d.DiametriDivergente[2]; }},
    {"TheInitialSectionsEndDiameter", {{DUscita, "50"}}, DDiv(1), "[50.0; 108.0] mm",
     [](const DatiScarico& d) { return d.DiametriDivergente[1]; }},
    {"TheDivergentCountRaised", {{Dati(4), "3"}, {LDiv(3), "100"}}, DDiv(3), "[108.0; 500.0] mm",
     [](const DatiScarico& d) { return d.DiametriDivergente[3]; }},
    // The initial section's end between its start and the first divergent diameter.
    {"TheInletDiameter", {{DIngresso, "40"}, {DDiv(1), "56"}}, DUscita, "[40.0; 56.0] mm",
     [](const DatiScarico& d) { return d.DiametroInizialeUscita; }},
    // The maximum phase's speed from the minimum phase's up.
    {"TheMinimumPhaseSpeed", {{Dati(0), "8000"}, {Dati(2), "9000"}, {Dati(0), "12000"}}, Dati(2),
     "[12000; 20000] RPM", [](const DatiScarico& d) { return float(d.RegimeFaseMassima); }, true},
};

class LimitiScarico : public ::testing::TestWithParam<CasoScarico> {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    EntryTest::ScaricoETravaso();
  }
};

TEST_P(LimitiScarico, TheDependentRangeFollowsEveryChange) {
  const CasoScarico& c = GetParam();
  FRMINS_SCARICO p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  if (c.fasaturaVariabile) QTest::mouseClick(p.OptFasaturaVariabileScarico[0], Qt::LeftButton);
  for (const auto& [casella, testo] : c.digitati) {
    Scrivi(casella(p), testo);
    ASSERT_EQ(casella(p)->text().toStdString(), testo) << "typed into " << casella(p)->objectName().toStdString();
  }
  const float estremo = EstremoMemorizzato(p, c.letta(p), c.intervallo);
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Taratura) << "stored";
  EXPECT_FLOAT_EQ(c.memorizzato(Generale::Prove[1].Scarico), estremo);
}

// The case of the report: the divergent's last diameter typed after the counts changed and
// the convergent's first diameter left as loaded; the page stores it.
TEST_F(LimitiScarico, TheConvergentsFirstDiameterLeftAsLoadedIsStored) {
  FRMINS_SCARICO p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  for (const auto& [casella, testo] : casiScarico[0].digitati) Scrivi(casella(p), testo);
  TestSupport::ScriptedMessages msg;
  Avanti(p);
  for (const auto& m : msg.Shown()) ADD_FAILURE() << "refused: " << m.prompt;
  const DatiScarico& d = Generale::Prove[1].Scarico;
  EXPECT_EQ(d.PartizioniDivergente, 3);
  EXPECT_EQ(d.PartizioniConvergente, 2);
  EXPECT_FLOAT_EQ(d.DiametriDivergente[3], 120);
  EXPECT_FLOAT_EQ(d.DiametriConvergente[1], 22);
  EXPECT_FLOAT_EQ(d.DiametriConvergente[2], 10);
}

INSTANTIATE_TEST_SUITE_P(Casi, LimitiScarico, ::testing::ValuesIn(casiScarico),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- reed page

struct CasoLamelle {
  const char* nome;
  std::vector<std::pair<int, const char*>> digitati; // box, text
  bool senzaStop;
  int letta;
  const char* intervallo;
  std::function<float(const DatiLamelle&)> memorizzato;
};

std::ostream& operator<<(std::ostream& o, const CasoLamelle& c) { return o << c.nome; }

// A new test as the reed page opens it: 4 petals 17 mm wide over 4 ports 15 x 30 mm, a free
// length of 32 mm, a stop plate of radius 60 mm.
const CasoLamelle casiLamelle[] = {
    {"ThePortWidth", {{4, "10"}}, false, 6, "[0.0; 5.0] mm", [](const DatiLamelle& d) { return d.RaggioLuce; }},
    {"ThePortLength", {{5, "8"}}, false, 6, "[0.0; 4.0] mm", [](const DatiLamelle& d) { return d.RaggioLuce; }},
    {"TheFreeLength", {{7, "31"}}, false, 5, "[1.0; 30.99] mm",
     [](const DatiLamelle& d) { return d.LunghezzaLuce; }},
    {"TheFreeLengthForTheStopLift", {{7, "34"}}, false, 9, "[7.51; 11.5] mm",
     [](const DatiLamelle& d) { return d.AltezzaStop; }},
    {"ThePetalWidth", {{4, "8"}, {5, "20"}, {2, "10"}}, false, 7, "[5.0; 30.0] mm",
     [](const DatiLamelle& d) { return d.LunghezzaLibera; }},
    {"ThePortCount", {{4, "8"}, {5, "20"}, {9, "6"}, {1, "8"}}, false, 7, "[4.25; 25.5] mm",
     [](const DatiLamelle& d) { return d.LunghezzaLibera; }},
    // Without a stop plate the free length starts from the petals' rule alone.
    {"TheStopPlateTakenAway", {{4, "8"}, {5, "5"}, {2, "10"}}, true, 7, "[5.0; 30.0] mm",
     [](const DatiLamelle& d) { return d.LunghezzaLibera; }},
};

class LimitiLamelle : public ::testing::TestWithParam<CasoLamelle> {
protected:
  void SetUp() override {
    EntryTest::AzzeraStato();
    Generale::Prove[1].Luci[LuceAspirazione].Presente = -1;
  }
};

TEST_P(LimitiLamelle, TheDependentRangeFollowsEveryChange) {
  const CasoLamelle& c = GetParam();
  FRMINS_LAMELLE p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  auto& T = p.TxtDatiPaccoLamellare;
  if (c.senzaStop) QTest::mouseClick(p.OptStop[1], Qt::LeftButton);
  for (const auto& [k, testo] : c.digitati) {
    Scrivi(T[size_t(k)], testo);
    ASSERT_EQ(T[size_t(k)]->text().toStdString(), testo) << "typed into box " << k;
  }
  const float estremo = EstremoMemorizzato(p, T[size_t(c.letta)], c.intervallo);
  EXPECT_EQ(Generale::Prove[1].Lamelle.Inserito, -1) << "stored";
  EXPECT_FLOAT_EQ(c.memorizzato(Generale::Prove[1].Lamelle), estremo);
}

INSTANTIATE_TEST_SUITE_P(Casi, LimitiLamelle, ::testing::ValuesIn(casiLamelle),
                         [](const auto& i) { return std::string(i.param.nome); });

} // namespace

namespace {

// A box emptied is a change too: the port length, shorter than a free length typed and
// then emptied, has no range left, and its hint and the check's message say so alike,
// naming the free length with its unit.
TEST_F(LimitiLamelle, AnEmptiedBoxIsAChangeToo) {
  FRMINS_LAMELLE p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  auto& T = p.TxtDatiPaccoLamellare;
  Scrivi(T[7], "31");
  EXPECT_EQ(HintDi(p, T[5]), "[StatusBar] 26 [1.0; 30.99] mm");
  Scrivi(T[7], "");
  const std::string nessuna = "[MsgBox] 104 [MsgBox] 105 [FrmLamelle] 15 = 0 mm";
  EXPECT_EQ(HintDi(p, T[5]), "[StatusBar] 26 " + nessuna) << "the free length emptied";
  Scrivi(T[4], "");
  EXPECT_EQ(HintDi(p, T[6]), "[StatusBar] 26 [0.0; 0.0] mm") << "the port width emptied";
  Scrivi(T[4], "12");
  EXPECT_EQ(HintDi(p, T[6]), "[StatusBar] 26 [0.0; 6.0] mm");
  TestSupport::ScriptedMessages msg;
  Avanti(p);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [FRMLAMELLE] 13. [MsgBox] 18: " + nessuna + ". [MsgBox] 2");
  EXPECT_EQ(Generale::Prove[1].Lamelle.Inserito, 0) << "nothing stored";
}

} // namespace

namespace {

// ---------------------------------------------------------------- crank page

struct CasoManovella {
  const char* nome;
  std::vector<std::pair<int, const char*>> digitati; // box, text
  int letta;
  const char* intervallo;
  std::function<float(const DatiManovellismo&)> memorizzato;
};

std::ostream& operator<<(std::ostream& o, const CasoManovella& c) { return o << c.nome; }

// The stroke up to twice the bore, the rod from 1.2 to 3.5 strokes, whichever was typed last.
const CasoManovella casiManovella[] = {
    {"TheBore",
     {{0, "45"}, {1, "50"}, {2, "120"}},
     1,
     "[0.01; 90.0] mm",
     [](const DatiManovellismo& d) { return d.Corsa; }},
    {"TheBoreAfterTheStroke",
     {{1, "80"}, {2, "200"}, {0, "40"}},
     1,
     "[0.01; 80.0] mm",
     [](const DatiManovellismo& d) { return d.Corsa; }},
    {"TheStroke",
     {{0, "54"}, {1, "50"}, {2, "100"}, {1, "60"}},
     2,
     "[72.0; 210.0] mm",
     [](const DatiManovellismo& d) { return d.LunghezzaBiella; }},
};

class LimitiManovella : public ::testing::TestWithParam<CasoManovella> {
protected:
  void SetUp() override { EntryTest::AzzeraStato(); }
};

TEST_P(LimitiManovella, TheDependentRangeFollowsEveryChange) {
  const CasoManovella& c = GetParam();
  FRMINS_MANOV p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  for (const auto& [k, testo] : c.digitati) {
    Scrivi(p.TxtDati[size_t(k)], testo);
    ASSERT_EQ(p.TxtDati[size_t(k)]->text().toStdString(), testo) << "typed into box " << k;
  }
  const float estremo = EstremoMemorizzato(p, p.TxtDati[size_t(c.letta)], c.intervallo);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Inserito, -1) << "stored";
  EXPECT_FLOAT_EQ(c.memorizzato(Generale::Prove[1].Manovellismo), estremo);
}

INSTANTIATE_TEST_SUITE_P(Casi, LimitiManovella, ::testing::ValuesIn(casiManovella),
                         [](const auto& i) { return std::string(i.param.nome); });

} // namespace
