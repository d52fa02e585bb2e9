// The port shape dialog driven as a user would: template buttons, typing, hints,
// options, OK and the ways it closes, on the records of the current test.
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "TestiProgettoLuce.h"
#include "core/CasellaNumerica.h"
#include "core/FiltroNumerico.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/ChiaviAccesso.h"
#include "platform/FormsKit.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portlayout/SviluppoLuci.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/CalcoliVariabili.h"
#include "project/Prove.h"

namespace {

DatiLuce& Luce(int k) { return Generale::Prove[1].Luci[size_t(k)]; }

class PortShapeDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ImpostaTestiProgettoLuce();
    Calcoli::Alesaggio = Generale::Prove[1].Manovellismo.Alesaggio = 54;
    Calcoli::Corsa = Generale::Prove[1].Manovellismo.Corsa = 60;
    for (int k = 0; k < 8; ++k) {
      DatiLuce& l = Luce(k);
      l.Presente = -1;
      l.Colore = k < 2 ? 0x0000FF : k < 6 ? 0xFF0000 : 0xFFFFC0;
      l.Larghezza = 30;
      l.AltezzaSpazzata = 20;
      l.AltezzaEffettiva = 18;
    }
    SviluppoLuci::RidisegnaSviluppo = [this] { ++ridisegni_; };
    SviluppoLuci::ApriEditorLibero = [this](QWidget*) { ++editor_; }; // stands in for the outline editor
  }
  void TearDown() override { SviluppoLuci::RidisegnaSviluppo = nullptr; }

  static void Pollici() {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
    Generale::CostruisciTabellaUnita();
  }
  static std::string Testo(const QLineEdit* c) { return Platform::ToLatin1(c->text()); }
  static void Scrivi(QLineEdit* c, const QString& t) {
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, t);
  }
  static void Entra(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
  }
  // A move of the pointer without a button, delivered as the platform delivers it: a
  // control that does not take it passes it on to its parent.
  static void Muovi(QWidget* w) {
    const QPointF p(2, 2);
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  TestSupport::ScriptedMessages messages_;
  int ridisegni_ = 0;
  int editor_ = 0;
};

// The widths and the height follow the crank of the test in front, as the run's check
// reads it, not the working values another file loaded last left (bore and stroke 40 mm).
TEST_F(PortShapeDialog, LimitsFollowTheCrankOfTheTestInFront) {
  Calcoli::Alesaggio = Calcoli::Corsa = 40;
  Luce(LuceScaricoPrincipale).Lato = "C";
  {
    AREE_MENULUCI d;
    d.show();
    d.CmdForma[4]->click();
    Scrivi(d.TxtDati[0], "50");
    Scrivi(d.TxtDati[1], "45");
    d.CmdOK->click();
  }
  EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown().front().prompt;
  EXPECT_EQ(Luce(LuceScaricoPrincipale).Larghezza, 50.0f);
  EXPECT_EQ(Luce(LuceScaricoPrincipale).AltezzaEffettiva, 45.0f);
}

TEST_F(PortShapeDialog, IntakeWithItsExtensionTakesOnlyAFreeOutline) {
  Luce(LuceAspirazione).Lato = "SX";
  {
    AREE_MENULUCI d;
    d.show();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(d.CmdForma[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(d.CmdForma[6]->isEnabled());
  }
  Luce(LuceAspirazioneProlungata).Presente = 0;
  AREE_MENULUCI d;
  d.show();
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(d.CmdForma[size_t(i)]->isEnabled()) << i;
}

TEST_F(PortShapeDialog, LoaderFillsTheBoxesOfTheSelectedPort) {
  for (int k = 0; k < 8; ++k) Luce(k).AltezzaEffettiva = 0;
  Luce(0).AltezzaSpazzata = 17.5f;
  Luce(LuceAspirazione).AltezzaEffettiva = -60; // minus the stroke
  Luce(LuceAspirazione).AltezzaSpazzata = 12;
  Luce(0).Lato = "C";
  Luce(0).Quote(2) = 5.5f;
  AREE_MENULUCI d;
  d.show();
  for (int k = 0; k < 8; ++k) EXPECT_NE(Luce(k).AltezzaEffettiva, 0) << k;
  EXPECT_FLOAT_EQ(Luce(LuceAspirazione).AltezzaEffettiva, 12);
  EXPECT_EQ(Testo(d.TxtDati[1]), "17.5");
  EXPECT_EQ(Platform::ToLatin1(d.LblH->text()), "17.5");
  // The effective-height box is as wide as the swept height's label above it.
  EXPECT_EQ(d.TxtDati[1]->geometry(), QRect(Platform::Pixels(5700), Platform::Pixels(5760), Platform::Pixels(1005),
                                            Platform::Pixels(285)));
  EXPECT_EQ(d.TxtDati[1]->width(), d.LblH->width());
  EXPECT_EQ(Platform::ToLatin1(d.windowTitle()), "Test: port exhaust main");
  EXPECT_FALSE(d.TxtDati[0]->isVisible());

  d.CmdForma[2]->click();
  EXPECT_EQ(Testo(d.TxtDati[4]), "3.0");
  EXPECT_EQ(Testo(d.TxtDati[5]), "5.5");
  d.CmdForma[4]->click();
  for (auto* c : d.TxtRaccordi[4]) EXPECT_EQ(Testo(c), "2.0");
  EXPECT_TRUE(d.TxtDati[0]->isVisible());
  EXPECT_TRUE(d.PicAnteprima[4]->isVisible());
  EXPECT_FALSE(d.PicAnteprima[2]->isVisible());
  EXPECT_EQ(d.PicAnteprima[4]->geometry(), QRect(13, 32, 610, 300));

  // Typing a width, then the same template again: the stored width comes back.
  d.TxtDati[0]->setText("12");
  d.CmdForma[4]->click();
  EXPECT_EQ(Testo(d.TxtDati[0]), "30.0");
}

TEST_F(PortShapeDialog, LoaderInInches) {
  Pollici();
  Luce(0).Lato = "C";
  Luce(0).Quote(2) = 5.5f;
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[2]->click();
  // A default proposed in the unit's pattern, as the other boxes show theirs, standing for
  // the millimetres it shows: OK stores 3 mm and the radii's 2 mm.
  EXPECT_EQ(Testo(d.TxtDati[4]), "0.118");
  EXPECT_EQ(Testo(d.TxtDati[5]), "0.217");
  for (auto* c : d.TxtRaccordi[2]) EXPECT_EQ(Testo(c), "0.079");
  d.CmdOK->click();
  EXPECT_TRUE(messages_.Shown().empty());
  EXPECT_EQ(Luce(0).Quote(1), 3.0f);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Luce(0).Raggi(i), 2.0f) << i;
}

TEST_F(PortShapeDialog, TwoSelectedPortsShowTheLastOneInItsColour) {
  Luce(LuceTravaso1).Lato = "SX";
  Luce(LuceTravaso1).Larghezza = 11;
  Luce(LuceAspirazione).Lato = "DX";
  Luce(LuceAspirazione).Larghezza = 33;
  Luce(LuceAspirazioneProlungata).Presente = 0;
  AREE_MENULUCI d;
  d.show();
  // OK writes both: the caption names both, the values shown are the last one's.
  EXPECT_EQ(Platform::ToLatin1(d.windowTitle()), "Test: port transfer 1\xB0 pair left + port intake main right");
  d.CmdForma[5]->click();
  EXPECT_EQ(Testo(d.TxtDati[0]), "33.0");
  EXPECT_EQ(d.ColoreContorno, 0xFFFFC0);
  // The oval's top, in the middle of its width, is drawn in the intake's colour.
  const AnteprimaForma::Elemento& ovale = d.Schemi[5]["Forma5"];
  const auto& img = d.PicAnteprima[5]->Surface();
  const int x = int((ovale.Left + ovale.Width / 2) / 15);
  bool trovato = false;
  for (int y = int(ovale.Top / 15) - 2; y <= int(ovale.Top / 15) + 2; ++y)
    trovato = trovato || img.PixelAt(x, y) == 0xFFFFC0;
  EXPECT_TRUE(trovato);
}

TEST_F(PortShapeDialog, CaptionOfTheRightPortOfTheThirdPair) {
  Luce(LuceTravaso3).Lato = "DX";
  AREE_MENULUCI d;
  d.show();
  EXPECT_EQ(Platform::ToLatin1(d.windowTitle()), "Test: port transfer 3\xB0pair right");
}

TEST_F(PortShapeDialog, TypingIsHeldToEachBoxsRange) {
  Luce(0).Lato = "C";
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[4]->click();
  const int beeps = Platform::BeepCount();
  Scrivi(d.TxtDati[0], "55");
  EXPECT_EQ(Testo(d.TxtDati[0]), "5");
  EXPECT_EQ(Platform::BeepCount(), beeps + 1);
  Scrivi(d.TxtDati[0], "54");
  EXPECT_EQ(Testo(d.TxtDati[0]), "54");
  EXPECT_EQ(Platform::BeepCount(), beeps + 1);
  QTest::keyClick(d.TxtDati[0], Qt::Key_Return); // presses no button
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(Luce(0).Forma, 0);

  // Deleting the point of "2.5" would make 25 > 15: refused.
  QLineEdit* r = d.TxtRaccordi[4][0];
  r->setText("2.5");
  r->setCursorPosition(1);
  QTest::keyClick(r, Qt::Key_Delete);
  EXPECT_EQ(Testo(r), "2.5");

  // Hints: the inset range over template 3's "B [mm]", the caption of the swept height none.
  d.CmdForma[2]->click();
  Entra(d.LblMisura[2][0]);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "Range [0.0; 15.0] mm");
  // The caption of the swept height has no hint, nor has the frame that a move over the
  // caption passes on to: the last hint stays.
  d.Pannelli[0]->setText("last hint");
  Muovi(d.LblDati[0]);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "last hint");
  Entra(d.TxtDati[0]);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "Range [1.0; 54.0] mm");
  Entra(d.LblDati[1]);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "Range [1.0; 60.0] mm");
  Entra(d.CmdForma[3]);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "template hint");
  Entra(d.CmdOK);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "ok hint");
  Entra(d.PicAnteprima[2]);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "window hint");
}

// An inset or radius box takes by its keys no more than the room the other boxes leave it,
// as its hint shows it and OK's check takes it (not the 15 mm any such box is typed to): a
// digit beyond that room is not taken, and the refusal shows the room.
TEST_F(PortShapeDialog, InsetsAndRadiiTakeByKeyNoMoreThanTheRoomTheOtherBoxesLeave) {
  Luce(0).Lato = "C";
  AREE_MENULUCI d;
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // Typed over the whole text, key by key.
  auto digita = [](QLineEdit* c, const char* testo) {
    TestSupport::CliccaDove(c);
    QTest::keyClick(c, Qt::Key_Home);
    QTest::keyClick(c, Qt::Key_End, Qt::ShiftModifier);
    TestSupport::Digita(c, QString::fromLatin1(testo));
    return Testo(c);
  };
  auto rifiuto = [](QSignalSpy& s) { return s.isEmpty() ? std::string() : s.last().at(0).toString().toStdString(); };
  struct Caso {
    const char* nome;
    int forma;              // the template's button
    QLineEdit* altra;       // the box that takes the room
    const char* altraTesto; //   with this value
    QLineEdit* casella;     // the box typed
    const char* oltre;      //   a value beyond the room, as typed
    const char* preso;      //   what it takes of it (none: it keeps what it held)
    const char* fino;       // the room's upper end, taken whole
    const char* intervallo; // the refusal's hint
  } casi[] = {
      // H 18: R1 rounds the left side beside R2.
      {"R1 beside R2 on the left side", 4, d.TxtRaccordi[4][1], "8", d.TxtRaccordi[4][0], "12", "1", "10",
       "Range [0.0; 10.0] mm"},
      // H 18: d3 insets the right side with d4, leaving an edge.
      {"d3 beside d4 on the right side", 3, d.TxtDati[9], "14", d.TxtDati[8], "4", nullptr, "3.99",
       "Range [0.0; 3.99] mm"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ShellTest::Clicca(d.CmdForma[size_t(c.forma)]);
    ASSERT_EQ(digita(c.altra, c.altraTesto), c.altraTesto);
    auto* casella = static_cast<Generale::CasellaNumerica*>(c.casella);
    QSignalSpy rifiutati(casella->Filtro(), &Generale::FiltroNumerico::Rifiutato);
    const std::string prima = Testo(c.casella);
    EXPECT_EQ(digita(c.casella, c.oltre), c.preso ? c.preso : prima);
    EXPECT_EQ(rifiuto(rifiutati), c.intervallo);
    EXPECT_EQ(digita(c.casella, c.fino), c.fino);
    Entra(c.casella);
    EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), c.intervallo) << "the hint";
  }
}

TEST_F(PortShapeDialog, InchesTakeThreeDecimals) {
  Pollici();
  Luce(0).Lato = "C";
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[4]->click();
  Scrivi(d.TxtDati[0], "1.1234");
  EXPECT_EQ(Testo(d.TxtDati[0]), "1.123");
  Scrivi(d.TxtDati[0], "2.126"); // above 54 mm
  EXPECT_EQ(Testo(d.TxtDati[0]), "2.12");
}

TEST_F(PortShapeDialog, RedrawsFollowTheBoxesAndTheMirrors) {
  Luce(0).Lato = "C";
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[3]->click();
  const float larghezza = d.Schemi[3]["Traccia_Rettangolare3"].Width;
  d.TxtDati[2]->clear();
  d.TxtDati[0]->setText("20");
  EXPECT_EQ(d.Schemi[3]["Traccia_Rettangolare3"].Width, larghezza); // stopped
  d.Scostamenti.X = {9, 9, 9, 9};
  d.TxtRaccordi[3][0]->setText("7"); // a radius box never redraws
  EXPECT_EQ(d.Scostamenti.X[0], 9);
  d.ChkSpecchioH[2]->click(); // a mirror click redraws without the condition
  EXPECT_NE(d.Schemi[3]["Traccia_Rettangolare3"].Width, larghezza);
  EXPECT_FLOAT_EQ(d.Scostamenti.X[0], 4); // d2 under the left-right mirror
  EXPECT_TRUE(d.ChkSpecchioH[0]->isChecked());
  d.TxtDati[2]->setText("5");
  d.TxtDati[0]->setText("40");
  EXPECT_FLOAT_EQ(d.Schemi[3]["Traccia_Rettangolare3"].Width, 40 * 2445.0f / 18);
}

TEST_F(PortShapeDialog, OkStoresTheLastTemplatesOffsets) {
  Luce(0).Lato = "C";
  Luce(3).Lato = ""; // others untouched
  const DatiLuce altra = Luce(3);
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[3]->click();
  d.TxtDati[8]->setText("4");
  d.TxtDati[9]->setText("5");
  EXPECT_FLOAT_EQ(d.Scostamenti.Y[2], 5);
  d.CmdForma[2]->click();
  d.TxtDati[4]->setText("2");
  d.TxtDati[5]->setText("3");
  d.CmdOK->click();
  EXPECT_EQ(d.result(), AREE_MENULUCI::Memorizzato);
  const DatiLuce& l = Luce(0);
  EXPECT_EQ(l.Forma, FormaSmussata);
  EXPECT_EQ(l.ScostamentiX, (std::array<float, 5>{0, 2, 0, 0, 3}));
  EXPECT_EQ(l.ScostamentiY, (std::array<float, 5>{0, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(l.Quote(1), 2);
  EXPECT_FLOAT_EQ(l.Raggi(1), 2);
  EXPECT_EQ(Luce(3).Misure, altra.Misure);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

// With no template shown OK keeps the port's own template: only the width and the
// height change, the outline stays as stored.
TEST_F(PortShapeDialog, OkWithNoTemplateKeepsThePortsOwnTemplate) {
  Luce(0).Lato = "C";
  Luce(0).Forma = FormaOvale;
  Luce(0).Raggi(1) = 3;
  const DatiLuce prima = Luce(0);
  AREE_MENULUCI d;
  d.show();
  Scrivi(d.TxtDati[1], "15");
  ShellTest::Clicca(d.CmdOK);
  EXPECT_TRUE(messages_.Shown().empty());
  EXPECT_EQ(d.result(), AREE_MENULUCI::Memorizzato);
  EXPECT_EQ(Luce(0).Forma, FormaOvale);
  EXPECT_FLOAT_EQ(Luce(0).AltezzaEffettiva, 15);
  EXPECT_FLOAT_EQ(Luce(0).Larghezza, 30);
  EXPECT_EQ(Luce(0).Misure, prima.Misure);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

// A port stored before these rules (an older file, an earlier version) whose radii pass a
// side the height does not make: OK with no template shown shows the port's template, as
// its button would, with the height typed, and refuses the radius there.
TEST_F(PortShapeDialog, APortStoredOutsideItsRulesIsShownInItsTemplateAndRefused) {
  DatiLuce& l = Luce(0);
  l.Lato = "C";
  l.Forma = FormaRaccordata;
  l.Larghezza = 10;
  l.AltezzaEffettiva = 20;
  for (int i = 1; i <= 4; ++i) l.Raggi(i) = i == 2 || i == 3 ? 8 : 2; // the bottom, 10 mm, takes 16
  const DatiLuce prima = l;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    QApplication::setActiveWindow(&d);
    Scrivi(d.TxtDati[1], "19");
    messages_.Clear();
    ShellTest::Clicca(d.CmdOK);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].prompt, "Bad value: R3. Allowed: [0.0; 2.0] mm. Fix it.");
    EXPECT_TRUE(d.PicAnteprima[4]->isVisible()) << "the port's own template";
    EXPECT_EQ(Testo(d.TxtDati[1]), "19") << "the height as typed";
    TestSupport::FuocoTornato(d.TxtRaccordi[4][2]);
    d.close();
  });
  AREE_MENULUCI::Apri();
  EXPECT_EQ(l.AltezzaEffettiva, prima.AltezzaEffettiva) << "nothing stored";
  EXPECT_EQ(l.Misure, prima.Misure);
}

// A bridged port's width is both its halves and the bridge: the width box's hint starts
// above the bridge, and OK refuses a width at or below it, naming the bridge, with the focus
// back on the width; a width just above it is stored. In inches too (a 4 mm bridge, the
// distances page's greatest, beside a rounded port of 0.04 in). The boost port's halves
// likewise, its own bridge under them, and an intake an older file splits by a bridge.
TEST_F(PortShapeDialog, ABridgedPortIsWiderThanItsBridge) {
  struct Caso {
    int luce;
    const char* lato;
    int unita;
    float ponte;                    // mm
    const char *intervallo, *sotto; // the hint's range; a width at or below the bridge
    const char* messaggio;
    const char* sopra; // the least width the hint shows, stored
  } casi[] = {
      {LuceScaricoPrincipale, "SX", 0, 3, "Range [3.01; 54.0] mm", "3",
       "Bad value: B. Allowed: [3.01; 54.0] mm while Bridge width = 3 mm. Fix it.", "3.01"},
      {LuceScaricoPrincipale, "SX", 1, 4, "Range [0.158; 2.125] in", "0.04",
       "Bad value: B. Allowed: [0.158; 2.125] in while Bridge width = 0.157 in. Fix it.", "0.158"},
      {LuceBoost, "TSX", 0, 3.5f, "Range [3.51; 54.0] mm", "3.5",
       "Bad value: B. Allowed: [3.51; 54.0] mm while Bridge width = 3.5 mm. Fix it.", "3.51"},
      {LuceBoost, "TDX", 1, 2, "Range [0.079; 2.125] in", "0.078",
       "Bad value: B. Allowed: [0.079; 2.125] in while Bridge width = 0.079 in. Fix it.", "0.079"},
      {LuceAspirazione, "SX", 0, 4, "Range [4.01; 54.0] mm", "4",
       "Bad value: B. Allowed: [4.01; 54.0] mm while Bridge width = 4 mm. Fix it.", "4.01"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.lato) + " " + c.intervallo);
    TestSupport::CasoTabella caso;
    Generale::SceltaUnita[Generale::UnitaLunghezza] = int16_t(c.unita);
    Generale::CostruisciTabellaUnita();
    for (int k = 0; k < 8; ++k) Luce(k).Lato.clear();
    // An intake the boost extends takes only a free outline: this one is not extended.
    Luce(LuceAspirazioneProlungata).Presente = c.luce == LuceAspirazione ? 0 : -1;
    DatiLuce& scarico = Luce(c.luce);
    scarico.Traversino = -1;
    scarico.LarghezzaTraversino = c.ponte;
    scarico.Lato = c.lato;
    scarico.Forma = 0;
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      QApplication::setActiveWindow(&d);
      ShellTest::Clicca(d.CmdForma[4]);
      for (auto* r : d.TxtRaccordi[4]) Scrivi(r, "0"); // sharp corners, which any width takes
      Entra(d.TxtDati[0]);
      EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), c.intervallo);
      Scrivi(d.TxtDati[0], c.sotto);
      messages_.Clear();
      ShellTest::Clicca(d.CmdOK);
      ASSERT_EQ(messages_.Shown().size(), 1u) << "a width at or below its bridge stored";
      EXPECT_EQ(messages_.Shown()[0].prompt, c.messaggio);
      TestSupport::FuocoTornato(d.TxtDati[0]);
      Scrivi(d.TxtDati[0], c.sopra);
      messages_.Clear();
      ShellTest::Clicca(d.CmdOK);
      EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown().front().prompt;
      if (d.isVisible()) d.close();
    });
    EXPECT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Memorizzato);
    EXPECT_GT(scarico.Larghezza, c.ponte);
    EXPECT_EQ(scarico.Forma, FormaRaccordata);
  }
}

// A value another template left is proposed only where this template takes it: a right-
// angled trapezoid's top width of 44 mm on a 16 mm port carries over to the isosceles
// trapezoid's top width, but is no inset of the chamfered rectangle, whose boxes show their
// defaults (the short edge positive). An inset beyond the room its hint shows, as a file may
// hold it, is refused naming that same room.
TEST_F(PortShapeDialog, AnotherTemplatesLeftoverIsProposedOnlyWhereTheTemplateTakesIt) {
  DatiLuce& l = Luce(0);
  l.Lato = "C";
  l.Forma = FormaTrapezioRettangolo;
  l.Larghezza = 16;
  l.Quote(1) = 44;
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[1]->click();
  EXPECT_EQ(Testo(d.TxtDati[3]), "44.0") << "a top width on the other trapezoid";
  d.CmdForma[2]->click();
  EXPECT_EQ(Testo(d.TxtDati[4]), "3.0");
  EXPECT_EQ(Testo(d.TxtDati[5]), "4.0");
  EXPECT_EQ(Platform::ToLatin1(d.LblDati2->text()), "9.0");
  Entra(d.TxtDati[4]);
  EXPECT_EQ(Platform::ToLatin1(d.Pannelli[0]->text()), "Range [0.0; 11.99] mm");
  d.TxtDati[4]->setText("44");
  d.CmdOK->click();
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].prompt, "Bad value: d1. Allowed: [0.0; 11.99] mm. Fix it.");
  EXPECT_EQ(l.Forma, FormaTrapezioRettangolo) << "nothing stored";
}

TEST_F(PortShapeDialog, FreshOpeningInInchesPassesTheTopWidthCheck) {
  Pollici();
  Luce(0).Lato = "C";
  Luce(0).Larghezza = 30;
  AREE_MENULUCI d;
  d.show();
  EXPECT_EQ(Testo(d.TxtDati[3]), "0.787"); // never loaded in this opening, yet in inches
  d.CmdForma[2]->click();
  d.CmdOK->click();
  EXPECT_TRUE(messages_.Shown().empty());
  EXPECT_EQ(Luce(0).Forma, FormaSmussata);
  EXPECT_NEAR(Luce(0).Larghezza, 30, 0.02);
}

TEST_F(PortShapeDialog, FailedCheckKeepsTheDialogOpen) {
  Luce(0).Lato = "C";
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[0]->click();
  d.TxtDati[2]->setText("0.5");
  d.CmdOK->click();
  ASSERT_EQ(messages_.Shown().size(), 1u);
  EXPECT_EQ(messages_.Shown()[0].prompt, "Bad value: b. Allowed: [1.0; 54.0] mm. Fix it.");
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(Luce(0).Forma, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
}

TEST_F(PortShapeDialog, CircleOptionAndEqualsCopyOnce) {
  Luce(0).Lato = "C";
  Luce(0).AltezzaSpazzata = 21.25f;
  AREE_MENULUCI d;
  d.show();
  d.CmdForma[5]->click();
  d.TxtDati[1]->setText("16");
  d.ChkCerchio->click();
  EXPECT_EQ(Testo(d.TxtDati[0]), "16");
  EXPECT_FLOAT_EQ(d.Schemi[5]["Forma5"].Width, 2475);
  d.TxtDati[1]->setText("17");
  EXPECT_EQ(Testo(d.TxtDati[0]), "16");
  d.ChkCerchio->click(); // unticked: D stays
  EXPECT_EQ(Testo(d.TxtDati[0]), "16");
  d.CmdRestore->click();
  EXPECT_EQ(Testo(d.TxtDati[1]), "21.25");
}

// After a range message the box refused has the keyboard focus again.
TEST_F(PortShapeDialog, ARefusedBoxGetsTheFocusBack) {
  Luce(0).Lato = "C";
  for (int k : {1, 0}) {
    SCOPED_TRACE(k);
    bool visto = false;
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      visto = true;
      QApplication::setActiveWindow(&d);
      QTest::mouseClick(d.CmdForma[4], Qt::LeftButton);
      Scrivi(d.TxtDati[size_t(k)], "");
      messages_.Clear();
      QTest::mouseClick(d.CmdOK, Qt::LeftButton);
      EXPECT_EQ(messages_.Shown().size(), 1u);
      TestSupport::FuocoTornato(d.TxtDati[size_t(k)]);
      d.close();
    });
    AREE_MENULUCI::Apri();
    EXPECT_TRUE(visto);
  }
}

// Every rule of every template, broken in turn on a port stored valid through the dialog:
// the dialog is opened again on it, one dimension is typed so that the rule breaks (a
// radius or inset takes by its keys no more than the room the others leave it: a height or
// width typed smaller takes that room away), with
// the template's picture shown or (for the height) with none, and OK is given by a click
// and by its access key. Each time the range message names the value and the range it
// takes with the others as they stand, its box has the focus, and nothing is stored.
class RegoleModello : public PortShapeDialog, public ::testing::WithParamInterface<int> {};

// One template a case (its button's index), each its own test.
TEST_P(RegoleModello, EveryTemplatesRulesHoldAtOkByMouseAndByKeyboard) {
  Luce(0).Lato = "C";
  // The program gives every window distinct access keys; OK takes one too.
  const auto chiavi = Platform::ChiaviDistinteInOgniFinestra();
  constexpr int R = 10; // boxes from R on are the template's radius boxes R1..R4
  struct Porta {
    int modello;
    std::vector<std::pair<int, const char*>> dati;
    std::array<const char*, 4> raggi;
    bool specchioV = false;
  };
  struct Caso {
    const char* regola;
    Porta porta;
    int casella; // the box typed into: TxtDati(casella), or radius casella - R
    const char* testo;
    bool senzaModello; // typed with no template shown (the height alone)
    const char* limiti;
    int fuoco;
  };
  const std::array<const char*, 4> due = {"2", "2", "2", "2"};
  const Porta t1{0, {{0, "40"}, {1, "20"}, {2, "30"}}, due};
  const Porta t2{1, {{0, "40"}, {1, "20"}, {3, "30"}}, due};
  const Porta t3{2, {{0, "40"}, {1, "20"}, {4, "3"}, {5, "4"}}, due};
  const Porta t4{3, {{0, "40"}, {1, "20"}, {6, "3"}, {7, "4"}, {8, "3"}, {9, "4"}}, due};
  const Porta t5{4, {{0, "40"}, {1, "20"}}, due};
  const Porta t6{5, {{0, "30"}, {1, "20"}}, {}};
  auto con = [](Porta p, std::vector<std::pair<int, const char*>> dati, std::array<const char*, 4> raggi = {}) {
    for (const auto& [k, t] : dati) {
      bool sostituito = false;
      for (auto& d : p.dati)
        if (d.first == k) d.second = t, sostituito = true;
      if (!sostituito) p.dati.push_back({k, t});
    }
    if (raggi[0]) p.raggi = raggi;
    return p;
  };
  const Caso casi[] = {
      // Right-angled trapezoid.
      {"H", t1, 1, "0.5", false, "EFFECTIVE HEIGHT. Allowed: [1.0; 60.0]", 1},
      {"H, no picture", t1, 1, "0.5", true, "EFFECTIVE HEIGHT. Allowed: [4.0; 60.0]", 1},
      {"B", t1, 0, "0.5", false, "B. Allowed: [1.0; 54.0]", 0},
      {"b", t1, 2, "0.4", false, "b. Allowed: [1.0; 54.0]", 2},
      {"left", t1, 1, "3", false, "R2. Allowed: [0.0; 1.0]", R + 1},
      {"left, no picture", t1, 1, "3", true, "EFFECTIVE HEIGHT. Allowed: [4.0; 60.0]", 1},
      {"bottom", t1, 0, "3", false, "R3. Allowed: [0.0; 1.0]", R + 2},
      {"right", con(t1, {}, {"2", "2", "9", "9"}), 1, "17", false, "R4. Allowed: [0.0; 8.0]", R + 3},
      {"right, no picture", con(t1, {}, {"2", "2", "9", "9"}), 1, "17", true, "EFFECTIVE HEIGHT. Allowed: [18.0; 60.0]",
       1},
      {"top", t1, 2, "3", false, "R4. Allowed: [0.0; 1.0]", R + 3},
      // Isosceles trapezoid.
      {"H", t2, 1, "0.5", false, "EFFECTIVE HEIGHT. Allowed: [1.0; 60.0]", 1},
      {"B", t2, 0, "0.5", false, "B. Allowed: [1.0; 54.0]", 0},
      {"b", t2, 3, "0.4", false, "b. Allowed: [1.0; 54.0]", 3},
      {"left", t2, 1, "3", false, "R2. Allowed: [0.0; 1.0]", R + 1},
      {"bottom", t2, 0, "3", false, "R3. Allowed: [0.0; 1.0]", R + 2},
      {"right", con(t2, {}, {"2", "2", "9", "9"}), 1, "17", false, "R4. Allowed: [0.0; 8.0]", R + 3},
      {"top", t2, 3, "3", false, "R4. Allowed: [0.0; 1.0]", R + 3},
      {"sides, no picture", t2, 1, "3", true, "EFFECTIVE HEIGHT. Allowed: [4.0; 60.0]", 1},
      // Chamfered rectangle: insets d1, d2 leave the short edge b.
      {"H", t3, 1, "0.5", false, "EFFECTIVE HEIGHT. Allowed: [1.0; 60.0]", 1},
      {"B", t3, 0, "0.5", false, "B. Allowed: [1.0; 54.0]", 0},
      {"insets", con(t3, {{0, "10"}}, {"0.5", "2", "2", "0.5"}), 0, "7", false, "d2. Allowed: [0.0; 3.99]", 5},
      // (d2 typed before d1, which takes the room d2 leaves it.)
      {"first inset",
       {2, {{0, "10"}, {1, "20"}, {5, "0.5"}, {4, "9"}}, {"0.2", "2", "2", "0.2"}},
       0,
       "8",
       false,
       "d1. Allowed: [0.0; 7.99]",
       4},
      {"left", t3, 1, "3", false, "R2. Allowed: [0.0; 1.0]", R + 1},
      {"bottom", con(t3, {{0, "12"}, {4, "1"}, {5, "1"}}, {"2", "2", "9", "2"}), 0, "10", false,
       "R3. Allowed: [0.0; 8.0]", R + 2},
      {"right, no picture", con(t3, {}, {"2", "2", "9", "9"}), 1, "17", true, "EFFECTIVE HEIGHT. Allowed: [18.0; 60.0]",
       1},
      {"short edge", con(t3, {}, {"15", "2", "2", "15"}), 5, "8", false, "R4. Allowed: [0.0; 14.0]", R + 3},
      {"short edge mirrored",
       {2, t3.dati, {"2", "15", "15", "2"}, true},
       5,
       "8",
       false,
       "R3. Allowed: [0.0; 14.0]",
       R + 2},
      // General quadrilateral: d1, d2 inset the top, d3, d4 shorten the right side.
      {"H", t4, 1, "0.5", false, "EFFECTIVE HEIGHT. Allowed: [1.0; 60.0]", 1},
      {"LB", t4, 0, "0.5", false, "LB. Allowed: [1.0; 54.0]", 0},
      {"top insets", con(t4, {{0, "10"}}, {"1", "2", "2", "1"}), 0, "7", false, "d2. Allowed: [0.0; 3.99]", 7},
      {"side insets", con(t4, {{1, "10"}}, {"2", "2", "1", "1"}), 1, "7", false, "d4. Allowed: [0.0; 3.99]", 9},
      {"side insets, no picture", con(t4, {{1, "10"}}, {"2", "2", "1", "1"}), 1, "7", true,
       "EFFECTIVE HEIGHT. Allowed: [9.0; 60.0]", 1},
      {"left", con(t4, {}, {"10", "10", "2", "2"}), 1, "19.5", false, "R2. Allowed: [0.0; 9.5]", R + 1},
      {"bottom", con(t4, {{0, "12"}, {6, "1"}, {7, "1"}}, {"2", "2", "9", "2"}), 0, "10", false,
       "R3. Allowed: [0.0; 8.0]", R + 2},
      {"right", con(t4, {{8, "8"}, {9, "8"}}), 9, "9", false, "R4. Allowed: [0.0; 1.0]", R + 3},
      {"right, no picture", t4, 1, "10", true, "EFFECTIVE HEIGHT. Allowed: [11.0; 60.0]", 1},
      {"top", con(t4, {{8, "1"}, {9, "1"}}, {"15", "2", "2", "15"}), 7, "8", false, "R4. Allowed: [0.0; 14.0]", R + 3},
      // Rounded rectangle.
      {"H", t5, 1, "0.5", false, "EFFECTIVE HEIGHT. Allowed: [1.0; 60.0]", 1},
      {"B", t5, 0, "0.5", false, "B. Allowed: [1.0; 54.0]", 0},
      {"left", t5, 1, "3", false, "R2. Allowed: [0.0; 1.0]", R + 1},
      {"bottom", t5, 0, "3", false, "R3. Allowed: [0.0; 1.0]", R + 2},
      {"right", con(t5, {}, {"2", "2", "9", "9"}), 1, "12", false, "R4. Allowed: [0.0; 3.0]", R + 3},
      {"top", con(t5, {}, {"9", "2", "2", "9"}), 0, "17", false, "R4. Allowed: [0.0; 8.0]", R + 3},
      {"left, no picture", con(t5, {{1, "21"}}, {"10.5", "10.5", "2", "2"}), 1, "10.5", true,
       "EFFECTIVE HEIGHT. Allowed: [21.0; 60.0]", 1},
      // A radius another radius leaves no room on its side names that radius and the side.
      {"left, no room", con(t5, {{1, "12"}}, {"10", "2", "2", "2"}), 1, "10", false,
       "R2. No room beside R1 = 10.0 mm, H = 10.0", R + 1},
      {"left, no room after H", con(t5, {}, {"8", "8", "2", "2"}), 1, "8", false,
       "R2. No room beside R1 = 8.0 mm, H = 8.0", R + 1},
      {"left, both past H", con(t5, {}, {"9", "9", "2", "2"}), 1, "8", false, "R1. No room beside R2 = 9.0 mm, H = 8.0",
       R},
      // Oval.
      {"H", t6, 1, "0.5", false, "EFFECTIVE HEIGHT. Allowed: [1.0; 60.0]", 1},
      {"D", t6, 0, "0.5", false, "D. Allowed: [1.0; 54.0]", 0},
      {"H, no picture", t6, 1, "0.5", true, "EFFECTIVE HEIGHT. Allowed: [1.0; 60.0]", 1},
  };
  // A click on a check box's own box, at its left end.
  auto Spunta = [](QCheckBox* c) {
    ShellTest::Clicca(c, QPoint(c->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1, c->height() / 2));
    EXPECT_TRUE(c->isChecked());
  };
  auto riempi = [](AREE_MENULUCI& d, int k, const char* testo) {
    Scrivi(k >= R ? d.TxtRaccordi[size_t(d.FormaScelta - 1)][size_t(k - R)] : d.TxtDati[size_t(k)], testo);
  };
  int provati = 0;
  for (const Caso& c : casi) {
    if (c.porta.modello != GetParam()) continue;
    ++provati;
    SCOPED_TRACE(std::string("template ") + std::to_string(c.porta.modello + 1) + ", " + c.regola);
    // The valid port, stored through the dialog.
    Luce(0).Forma = 0;
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      QApplication::setActiveWindow(&d);
      ShellTest::Clicca(d.CmdForma[size_t(c.porta.modello)]);
      if (c.porta.specchioV) Spunta(d.ChkSpecchioV[c.porta.modello == 2 ? 0 : 1]);
      for (const auto& [k, testo] : c.porta.dati) riempi(d, k, testo);
      // The radii cleared first: each then takes the room the radii before it leave, not
      // what the port stored last left in the boxes.
      if (c.porta.raggi[0]) {
        for (int i = 0; i < 4; ++i) riempi(d, R + i, "0");
        for (int i = 0; i < 4; ++i) riempi(d, R + i, c.porta.raggi[size_t(i)]);
      }
      messages_.Clear();
      ShellTest::Clicca(d.CmdOK);
      for (const auto& m : messages_.Shown()) ADD_FAILURE() << "the valid port is refused: " << m.prompt;
      if (d.isVisible()) d.close();
    });
    AREE_MENULUCI::Apri();
    ASSERT_EQ(Luce(0).Forma, c.porta.modello + 1) << "stored";
    const DatiLuce memorizzata = Luce(0);
    Generale::ProvaSalvata[1] = -1;
    for (bool tastiera : {false, true}) {
      SCOPED_TRACE(tastiera ? "by the access key" : "by a click");
      TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
        QApplication::setActiveWindow(&d);
        if (!c.senzaModello) {
          ShellTest::Clicca(d.CmdForma[size_t(c.porta.modello)]);
          // The port's own template shows the mirror it was stored with.
          EXPECT_EQ(d.ChkSpecchioV[c.porta.modello == 2 ? 0 : 1]->isChecked(), c.porta.specchioV);
        }
        riempi(d, c.casella, c.testo);
        messages_.Clear();
        if (tastiera) {
          const QChar k = Platform::ChiaveAccesso(d.CmdOK->text());
          ASSERT_FALSE(k.isNull()) << "OK has no access key";
          QTest::keyClick(&d, static_cast<Qt::Key>(k.toUpper().unicode()), Qt::AltModifier);
          EXPECT_TRUE(QTest::qWaitFor([&] { return !messages_.Shown().empty(); }, TestSupport::Attesa()));
        } else {
          ShellTest::Clicca(d.CmdOK);
        }
        ASSERT_EQ(messages_.Shown().size(), 1u);
        EXPECT_EQ(messages_.Shown()[0].prompt, std::string("Bad value: ") + c.limiti + " mm. Fix it.");
        EXPECT_TRUE(d.isVisible());
        TestSupport::FuocoTornato(c.fuoco >= R ? static_cast<QWidget*>(d.TxtRaccordi[size_t(c.porta.modello)][size_t(c.fuoco - R)])
                                               : d.TxtDati[size_t(c.fuoco)]);
        d.close();
      });
      AREE_MENULUCI::Apri();
      const DatiLuce& ora = Luce(0);
      EXPECT_EQ(ora.Forma, memorizzata.Forma) << "nothing stored";
      EXPECT_EQ(ora.Larghezza, memorizzata.Larghezza);
      EXPECT_EQ(ora.AltezzaEffettiva, memorizzata.AltezzaEffettiva);
      EXPECT_EQ(ora.Misure, memorizzata.Misure);
      EXPECT_EQ(ora.ScostamentiX, memorizzata.ScostamentiX);
      EXPECT_EQ(ora.ScostamentiY, memorizzata.ScostamentiY);
      EXPECT_EQ(ora.SpecchioVerticale, memorizzata.SpecchioVerticale);
      EXPECT_EQ(Generale::ProvaSalvata[1], -1);
    }
  }
  EXPECT_GT(provati, 0) << "no rule of template " << GetParam() + 1 << " in the table";
}

INSTANTIATE_TEST_SUITE_P(Modelli, RegoleModello, ::testing::Range(0, 6), [](const ::testing::TestParamInfo<int>& i) {
  return "Template" + std::to_string(i.param + 1);
});

TEST_F(PortShapeDialog, ClosingAndTheFreeFormButton) {
  Luce(0).Lato = "C";
  const DatiLuce prima = Luce(0);
  TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) {
    d.CmdForma[0]->click();
    d.TxtDati[0]->setText("44");
    d.close();
  });
  // Through the road the developed view's click takes.
  AREE_MENULUCI::Installa();
  ASSERT_TRUE(SviluppoLuci::ApriProgettoLuce);
  SviluppoLuci::ApriProgettoLuce(nullptr);
  EXPECT_EQ(Luce(0).Larghezza, prima.Larghezza);
  EXPECT_EQ(Luce(0).Misure, prima.Misure);
  EXPECT_EQ(ridisegni_, 1);
  EXPECT_EQ(editor_, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);

  TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) {
    d.TxtDati[0]->setText("44");
    d.CmdForma[6]->click();
  });
  EXPECT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Libera);
  EXPECT_EQ(Luce(0).Larghezza, prima.Larghezza);
  EXPECT_EQ(Luce(0).Forma, prima.Forma);
  EXPECT_EQ(ridisegni_, 2);
  EXPECT_EQ(editor_, 1);

  TestSupport::QuandoAperta<AREE_MENULUCI>([](AREE_MENULUCI& d) {
    d.CmdForma[4]->click();
    d.CmdOK->click();
  });
  EXPECT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Memorizzato);
  EXPECT_EQ(Luce(0).Forma, FormaRaccordata);
  EXPECT_EQ(ridisegni_, 3);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

} // namespace

namespace {

// A transfer opening 8 degrees before BDC sweeps 0.2 mm: "=" proposes that height, shown to
// the box's decimals, and OK stores the swept height itself, with no template shown and on a template
// alike; the hint's range starts at the least height typed that the checks take as it.
TEST_F(PortShapeDialog, TheEqualsButtonsSweptHeightIsAcceptedByOk) {
  for (int forma : {-1, 5}) { // no template; the oval
    SCOPED_TRACE(forma);
    Luce(2).Lato = "SX";
    Luce(2).Forma = FormaRettangolo;
    Luce(2).AltezzaSpazzata = 0.2043f;
    Luce(2).AltezzaEffettiva = 18;
    AREE_MENULUCI d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    if (forma >= 0) ShellTest::Clicca(d.CmdForma[size_t(forma)]);
    ShellTest::Clicca(d.CmdRestore);
    EXPECT_EQ(Testo(d.TxtDati[1]), "0.204");
    Muovi(d.TxtDati[1]);
    EXPECT_NE(d.Pannelli[0]->text().toStdString().find("[0.2; 60.0]"), std::string::npos)
        << d.Pannelli[0]->text().toStdString();
    ShellTest::Clicca(d.CmdOK);
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown().front().prompt;
    EXPECT_EQ(d.result(), AREE_MENULUCI::Memorizzato);
    EXPECT_EQ(Luce(2).AltezzaEffettiva, 0.2043f) << "the swept height itself";
    messages_.Clear();
  }
}

} // namespace
