// The reed-valve pack page in its window.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "TestSupport.h"
#include "entry/FRMINS_LAMELLE.h"

namespace {

using EntryTest::Scrivi;

class ReedPage : public ::testing::Test {
protected:
  void SetUp() override { EntryTest::AzzeraStato(); }
  // The shipped texts and a cylinder with an intake port, for a page made after.
  static void TestiEAspirazione() {
    TestSupport::UseProgramFolder();
    LOADTXT2::CaricaLingua();
    Generale::Prove[1].Luci[LuceAspirazione].Presente = -1;
  }
};

TEST_F(ReedPage, DefaultsPassAndNextLeadsToTheIntake) {
  FRMINS_LAMELLE p;
  p.show();
  EXPECT_EQ(p.TxtDatiPaccoLamellare[3]->text(), "0.25");
  EXPECT_TRUE(p.OptAspLamellare[0]->isChecked());
  EXPECT_TRUE(p.OptStop[0]->isChecked());
  EXPECT_FALSE(p.PicSfondo[1]->isVisibleTo(&p)) << "no intake port: the reed question is hidden";
  EXPECT_FLOAT_EQ(p.Limiti.AltezzaStopMinima, 6.6f);
  EXPECT_FLOAT_EQ(p.Limiti.RaggioLuceMassimo, 7.5f);
  p.CmdNext_Click();
  EXPECT_EQ(p.Prossima(), Entry::Pagina::Alimentazione);
  EXPECT_EQ(Generale::Prove[1].Lamelle.Inserito, -1);
  EXPECT_EQ(Generale::Prove[1].Lamelle.AspirazioneLamellare, -1);
  EXPECT_EQ(Generale::PaginaReport, 2);
}

// With the shipped texts the half-angle's label carries its unit once and the check's
// message names the value without it.
TEST_F(ReedPage, HalfAngleUnitIsInTheLabelOnly) {
  TestSupport::UseProgramFolder();
  LOADTXT2::CaricaLingua();
  FRMINS_LAMELLE p;
  p.show();
  EXPECT_EQ(p.LblDatiPaccoLamellare[8]->text(), QString::fromUtf8("Reed-block half-angle [\u00B0]: "));
  p.ImpostaTestoCasella(p.TxtDatiPaccoLamellare[8], "60");
  TestSupport::ScriptedMessages msg;
  p.CmdNext_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt,
            "Value out of range: REED-BLOCK HALF-ANGLE. Allowed: [0.01; 50.0] \xB0. Please correct it.");
}

// The stop plate's lift takes a range that follows from the free length and the stop
// radius: its refusal gives that range, the one the box's hint shows, and the range moves
// with the free length typed.
TEST_F(ReedPage, TheStopLiftsRefusalGivesTheRangeThatFollowsFromTheOthers) {
  TestiEAspirazione();
  FRMINS_LAMELLE p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  struct Caso {
    const char* libera;
    const char* stop;
    const char* intervallo;
  } casi[] = {{nullptr, "5", "[6.61; 10.2]"}, {"34", "12", "[7.51; 11.5]"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.intervallo);
    if (c.libera) Scrivi(p.TxtDatiPaccoLamellare[7], c.libera);
    Scrivi(p.TxtDatiPaccoLamellare[9], c.stop);
    TestSupport::ScriptedMessages msg;
    QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, p.CmdNext->mapTo(&p, p.CmdNext->rect().center()));
    ASSERT_EQ(msg.Shown().size(), 1u);
    EXPECT_EQ(msg.Shown()[0].prompt, "Value out of range: STOP-PLATE LIFT AT THE PETAL TIP. Allowed: " +
                                         std::string(c.intervallo) + " mm. Please correct it.");
    // The refused box takes the focus back, and with it shows its hint.
    const std::string atteso = std::string(c.intervallo) + " mm";
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.Pannello->text().toStdString().find(atteso) != std::string::npos; },
                                TestSupport::Attesa()))
        << "the hint gives the same range: " << p.Pannello->text().toStdString();
    EXPECT_TRUE(p.isVisible());
  }
}

// The free length answers its own range and the petals' rule (from half to three times the
// petal width a port has), the port length its own range and the free length: each box's
// key filter, refusal and hint give the range both its rules leave, as typed.
TEST_F(ReedPage, TheFreeAndPortLengthsShowBothTheirRules) {
  TestiEAspirazione();
  FRMINS_LAMELLE p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  auto& T = p.TxtDatiPaccoLamellare;
  Scrivi(T[2], "10"); // petal width: with 4 petals over 4 ports, free lengths 5 to 30 mm
  Scrivi(T[4], "8");
  Scrivi(T[5], "2");
  Scrivi(T[7], "31");
  EXPECT_EQ(T[7]->text(), "3") << "the key filter stops at 30";
  TestSupport::ScriptedMessages msg;
  QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, p.CmdNext->mapTo(&p, p.CmdNext->rect().center()));
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt,
            "Value out of range: FREE PETAL LENGTH. Allowed: [5.0; 30.0] mm. Please correct it.");
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return p.Pannello->text().toStdString().find("[5.0; 30.0] mm") != std::string::npos; },
                      TestSupport::Attesa()))
      << "the free length's hint: " << p.Pannello->text().toStdString();
  // The port length is shorter than the free length typed.
  QTest::mouseClick(T[5], Qt::LeftButton);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return p.Pannello->text().toStdString().find("[1.0; 2.99] mm") != std::string::npos; },
                      TestSupport::Attesa()))
      << "the port length's hint: " << p.Pannello->text().toStdString();
  Scrivi(T[5], "4");
  EXPECT_EQ(T[5]->text(), "") << "the key filter stops below the free length";
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(Generale::Prove[1].Lamelle.Inserito, 0) << "nothing stored";
}

TEST_F(ReedPage, StopLimitsFollowTheFreeLength) {
  FRMINS_LAMELLE p;
  p.show();
  Scrivi(p.TxtDatiPaccoLamellare[9], "12");
  EXPECT_EQ(p.TxtDatiPaccoLamellare[9]->text(), "1") << "the filter holds the stop below 10.2";
  p.ImpostaTestoCasella(p.TxtDatiPaccoLamellare[9], "12");
  TestSupport::ScriptedMessages msg;
  p.CmdSalva_Click();
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [FRMLAMELLE] 24. [MsgBox] 18: [6.61; 10.2] mm. [MsgBox] 2");
  Scrivi(p.TxtDatiPaccoLamellare[7], "40");
  p.CmdPrevious_Click();
  EXPECT_EQ(msg.Shown().size(), 1u) << (msg.Shown().size() > 1 ? msg.Shown()[1].prompt : "");
  EXPECT_EQ(p.Prossima(), Entry::Pagina::SviluppoLuci);
  EXPECT_FLOAT_EQ(Generale::Prove[1].Lamelle.AltezzaStop, 12);
}

// A square port corner (radius 0) is within the box's range: stored, it shows again as
// 0, not as the new pack's 0.5 mm.
TEST_F(ReedPage, ASquareCornerShowsAgainAsStored) {
  TestSupport::ScriptedMessages msg;
  {
    FRMINS_LAMELLE p;
    p.show();
    Scrivi(p.TxtDatiPaccoLamellare[4], "1");
    Scrivi(p.TxtDatiPaccoLamellare[6], "0");
    QTest::mouseClick(p.CmdNext, Qt::LeftButton);
    ASSERT_TRUE(msg.Shown().empty()) << msg.Shown()[0].prompt;
    ASSERT_EQ(Generale::Prove[1].Lamelle.Inserito, -1);
    ASSERT_EQ(Generale::Prove[1].Lamelle.RaggioLuce, 0.0f);
  }
  FRMINS_LAMELLE q;
  q.show();
  EXPECT_EQ(q.TxtDatiPaccoLamellare[6]->text().toStdString(), "0.0");
  QTest::mouseClick(q.CmdSalva, Qt::LeftButton);
  EXPECT_TRUE(msg.Shown().empty()) << (msg.Shown().empty() ? "" : msg.Shown()[0].prompt);
  EXPECT_EQ(Generale::Prove[1].Lamelle.RaggioLuce, 0.0f);
}

// The pack's ports are at least 1 mm wide and long: a smaller one is refused naming its
// range. With a stop plate the free length's own range starts where some stop radius
// leaves the plate a lift, but the free length must also exceed the port length: a free
// length at that least value leaves the port length none, refused on Next naming the free
// length, and nothing is stored.
TEST_F(ReedPage, PortsOfAMillimetreAtLeastAndAFreeLengthBeyondThem) {
  FRMINS_LAMELLE p;
  p.show();
  ASSERT_TRUE(p.OptStop[0]->isChecked());
  TestSupport::ScriptedMessages msg;
  Scrivi(p.TxtDatiPaccoLamellare[4], "0.99");
  QTest::mouseClick(p.CmdNext, Qt::LeftButton);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt, "[MsgBox] 1: [FRMLAMELLE] 12. [MsgBox] 18: [1.0; 50.0] mm. [MsgBox] 2");
  msg.Clear();
  const std::pair<int, const char*> pacco[] = {{4, "1"}, {5, "1"}, {6, "0"}, {7, "0.14"}};
  for (auto [k, testo] : pacco) Scrivi(p.TxtDatiPaccoLamellare[static_cast<size_t>(k)], testo);
  EXPECT_EQ(p.Limiti.LunghezzaLiberaMinima, Entry::LunghezzaLiberaMinimaStop());
  EXPECT_FLOAT_EQ(Entry::LunghezzaLiberaMinimaStop(), 0.14f);
  QTest::mouseClick(p.CmdNext, Qt::LeftButton);
  ASSERT_EQ(msg.Shown().size(), 1u);
  EXPECT_EQ(msg.Shown()[0].prompt,
            "[MsgBox] 1: [FRMLAMELLE] 13. [MsgBox] 18: [MsgBox] 104 [MsgBox] 105 [FrmLamelle] 15 = 0.14 mm. [MsgBox] 2");
  EXPECT_NE(Generale::Prove[1].Lamelle.Inserito, -1);
}

TEST_F(ReedPage, StoredChoicesShowAgainOnceTheGroupIsStored) {
  Generale::Prove[1].Luci[LuceAspirazione].Presente = -1;
  {
    FRMINS_LAMELLE p;
    p.show();
    EXPECT_TRUE(p.PicSfondo[1]->isVisibleTo(&p));
    p.OptStop[1]->setChecked(true);
    EXPECT_FALSE(p.TxtDatiPaccoLamellare[9]->isEnabled());
    p.CmdNext_Click();
    EXPECT_EQ(Generale::Prove[1].Lamelle.PresenzaStop, 0);
    EXPECT_EQ(Generale::Prove[1].Lamelle.AltezzaStop, 0);
  }
  FRMINS_LAMELLE q;
  q.show();
  EXPECT_TRUE(q.OptStop[1]->isChecked()) << "the stored 'no stop' is shown, not replaced by a 7 mm stop";
  q.OptAspLamellare[1]->setChecked(true);
  EXPECT_FALSE(q.TxtDatiPaccoLamellare[0]->isEnabled());
  EXPECT_FALSE(q.CmdDati->isEnabled());
  Scrivi(q.TxtDatiPaccoLamellare[0], "99");
  q.CmdNext_Click();
  EXPECT_EQ(Generale::Prove[1].Lamelle.AspirazioneLamellare, 0);
  EXPECT_EQ(Generale::Prove[1].Lamelle.NumeroPetali, 4);
}

} // namespace

namespace {

// The counts take whole numbers only: their range hints show whole numbers, as typed.
TEST_F(ReedPage, CountHintsShowWholeNumbers) {
  FRMINS_LAMELLE p;
  p.show();
  for (size_t k : {0u, 1u}) {
    QWidget* casella = p.TxtDatiPaccoLamellare[k];
    const QPointF punto(5, 5);
    QMouseEvent e(QEvent::MouseMove, punto, casella->mapToGlobal(punto), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(casella, &e);
    EXPECT_EQ(p.Pannello->text().toStdString(), "[StatusBar] 26 [2; 8] ") << "box " << k;
  }
}

} // namespace

namespace {

// A stop-plate radius of 0.5 mm with a free length of 32 mm is not larger than half the
// petal's chord: no lift can rest on it. Every road out of the page refuses the radius at
// its first check, naming it with its least value (from 18.12 mm on, every radius leaves
// the lift a range), stores nothing and gives the radius the focus; its hint gives the same
// range, and the lift's hint a range that holds a value.
TEST_F(ReedPage, AStopRadiusThatLeavesTheLiftNoRangeIsRefusedOnEveryRoad) {
  TestiEAspirazione();
  FRMINS_LAMELLE p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  const std::string intervallo = "[18.12; 200.0] mm";
  const std::string atteso = "Value out of range: STOP-PLATE RADIUS. Allowed: " + intervallo + ". Please correct it.";
  struct Caso {
    const char* via;
    QPushButton* tasto;
  } casi[] = {{"Next", p.CmdNext}, {"Previous", p.CmdPrevious}, {"Save", p.CmdSalva}}; // Data: the shell's test
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.via);
    Scrivi(p.TxtDatiPaccoLamellare[10], "0.5");
    TestSupport::ScriptedMessages msg;
    QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, c.tasto->mapTo(&p, c.tasto->rect().center()));
    ASSERT_EQ(msg.Shown().size(), 1u);
    EXPECT_EQ(msg.Shown()[0].prompt, atteso);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(Generale::Prove[1].Lamelle.Inserito, 0) << "nothing stored";
    EXPECT_EQ(Generale::Prove[1].Lamelle.RaggioStop, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.Pannello->text().toStdString().find(intervallo) != std::string::npos; },
                                TestSupport::Attesa()))
        << "the radius's hint gives the same range: " << p.Pannello->text().toStdString();
  }
  EXPECT_TRUE(p.Limiti.AltezzaStopMinima < p.Limiti.AltezzaStopMassima)
      << p.Limiti.AltezzaStopMinima << " " << p.Limiti.AltezzaStopMassima;
  // The least radius itself passes, and the lift within the range it gives.
  Scrivi(p.TxtDatiPaccoLamellare[10], "18.12");
  const QByteArray alzata = QByteArray::number(p.Limiti.AltezzaStopMassima, 'f', 2);
  Scrivi(p.TxtDatiPaccoLamellare[9], alzata.constData());
  TestSupport::ScriptedMessages msg;
  QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, p.CmdNext->mapTo(&p, p.CmdNext->rect().center()));
  EXPECT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
  EXPECT_FLOAT_EQ(Generale::Prove[1].Lamelle.RaggioStop, 18.12f);
}

} // namespace

namespace {

// An intake extended by the boost port, or a cylinder without an intake port, is a reed
// intake whatever the stored choice says (a piston-port engine's group stores "no reed"
// and an empty pack): the page asks for the pack as a reed intake does, with no choice to
// pass it empty. A box left empty is refused by every road out of the page; the pack typed
// in is stored as a reed intake's.
TEST_F(ReedPage, AnEngineWhoseRunStepsAReedIsAskedForItsPack) {
  TestiEAspirazione();
  struct Caso {
    const char* nome;
    bool aspirazione, prolungata;
  } casi[] = {{"extended intake", true, true}, {"no intake port", false, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DatiProva& prova = Generale::Prove[1];
    prova.Luci[LuceAspirazione].Presente = c.aspirazione ? -1 : 0;
    prova.Luci[LuceAspirazioneProlungata].Presente = c.prolungata ? -1 : 0;
    prova.Lamelle = DatiLamelle{};
    prova.Lamelle.Inserito = -1; // stored as the piston-port engine stores it: no reed
    Generale::FileCaricato = -1;
    FRMINS_LAMELLE p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    EXPECT_FALSE(p.PicSfondo[1]->isVisibleTo(&p)) << "no choice to pass the page without a pack";
    for (size_t k = 0; k <= 8; ++k) EXPECT_TRUE(p.TxtDatiPaccoLamellare[k]->isEnabled()) << "box " << k;
    Scrivi(p.TxtDatiPaccoLamellare[0], "");
    for (QPushButton* tasto : {p.CmdNext, p.CmdPrevious, p.CmdSalva}) {
      TestSupport::ScriptedMessages msg;
      QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, tasto->mapTo(&p, tasto->rect().center()));
      ASSERT_EQ(msg.Shown().size(), 1u);
      EXPECT_EQ(msg.Shown()[0].prompt, "Value out of range: NUMBER OF PETALS. Allowed: [2; 8]. Please correct it.");
      EXPECT_TRUE(p.isVisible());
      EXPECT_EQ(Generale::Prove[1].Lamelle.NumeroPetali, 0) << "nothing stored";
    }
    Scrivi(p.TxtDatiPaccoLamellare[0], "4");
    TestSupport::ScriptedMessages msg;
    QTest::mouseClick(p.windowHandle(), Qt::LeftButton, {}, p.CmdNext->mapTo(&p, p.CmdNext->rect().center()));
    EXPECT_TRUE(msg.Shown().empty()) << msg.Shown().front().prompt;
    EXPECT_EQ(prova.Lamelle.AspirazioneLamellare, -1);
    EXPECT_EQ(prova.Lamelle.NumeroPetali, 4);
    EXPECT_GT(prova.Lamelle.LunghezzaLibera, 0);
    EXPECT_EQ(p.Prossima(), Entry::Pagina::Alimentazione);
  }
}

} // namespace
