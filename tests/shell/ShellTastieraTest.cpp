// A new engine entered by keyboard alone through the real main window: File > New and
// the input menu by their keys, then every page of the road worked with the keys a user
// has (typing into the box that has the focus, Tab, the arrows, Space, Esc), from the
// port configuration to the calibration page.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "platform/MessageService.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "shell/AvvioForm.h"
#include "shell/FRMMENU.h"
#include "simulation/FrmDatiTaratura.h"
#include "timing/FRMDISTR.h"

namespace {

// A key where Qt delivers it: to the widget that has the focus.
void Tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_TRUE(w) << "no widget has the focus";
  QTest::keyClick(w, k, m);
}
// Whether the keyboard is in a window (a widget of it has the focus), waited for as a
// user waits for a window to come up: a window manager activates it a moment after it is
// shown, and may pass the focus about meanwhile.
bool FuocoIn(QWidget* finestra) {
  return QTest::qWaitFor(
      [finestra] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == finestra; },
      TestSupport::Attesa());
}
// Presses Tab until w has the focus, each key going where Qt delivers it.
bool TabFino(QWidget* w) {
  for (int i = 0; i < 200; ++i) {
    if (!FuocoIn(w->window())) return false;
    QWidget* f = QApplication::focusWidget();
    if (f == w) return true;
    QTest::keyClick(f, Qt::Key_Tab);
  }
  return QApplication::focusWidget() == w;
}
// Typed into the box that has the focus: the box must be the one meant, its old text
// selected, so that the keys replace it.
void Scrivi(QLineEdit* c, const char* testo) {
  ASSERT_EQ(QApplication::focusWidget(), c) << "typing for " << c->objectName().toStdString() << " goes elsewhere";
  EXPECT_EQ(c->selectedText().toStdString(), c->text().toStdString())
      << c->objectName().toStdString() << ": the old text not selected";
  QTest::keyClicks(c, QString::fromLatin1(testo));
}
// Tab to a control, then typing into it or Space on it.
void TabEScrivi(QLineEdit* c, const char* testo) {
  ASSERT_TRUE(TabFino(c)) << "Tab never reaches " << c->objectName().toStdString();
  Scrivi(c, testo);
}
void TabEPremi(QAbstractButton* b) {
  ASSERT_TRUE(TabFino(b)) << "Tab never reaches " << b->objectName().toStdString();
  Tasto(Qt::Key_Space);
}

// A page is worked once the keyboard is in it.
::testing::AssertionResult Attiva(QWidget* w) {
  if (FuocoIn(w)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the keyboard never came into " << w->objectName().toStdString();
}

// The step of the road at page P (the window named finestra): once the keyboard is in
// it, its name is kept in order and f works it.
template <class P> ShellTest::Guida::Passo Pagina(std::vector<std::string>& pagine, const char* finestra,
                                                  const char* nome, std::function<void(P*)> f) {
  return {finestra, [&pagine, nome, f](QWidget* w) {
            pagine.push_back(nome);
            ASSERT_TRUE(Attiva(w));
            f(static_cast<P*>(w));
          }};
}

struct ShellTastiera : ShellTest::Fixture {
  TestSupport::ScriptedMessages msg;
};

} // namespace

// A piston-port engine with three transfer pairs, a boost port and an auxiliary exhaust,
// from File > New to the calibration page without the mouse.
TEST_F(ShellTastiera, ANewEngineByKeyboardAloneToTheCalibrationPage) {
  Avvio::InstallaAperture();
  FRMMENU f;
  f.resize(1200, 800);
  f.show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

  // Timing angles, box by box: opening and full opening of the main exhaust, auxiliary
  // exhaust, transfer pairs 1 to 3, boost port and intake port; none a page's default.
  const std::array<const char*, 14> angoli = {"88",  "178", "64",  "164", "66",  "176", "65",
                                              "175", "63",  "173", "61",  "171", "75",  "155"};
  std::vector<std::string> pagine; // the pages worked, in order
  ShellTest::Guida g({
      Pagina<AREE_CONFIGURAZIONE_LUCI>(pagine, "AREE_CONFIGURAZIONE_LUCI", "configuration",
                                       [&](AREE_CONFIGURAZIONE_LUCI* p) {
                                         ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), "Schema")
                                             << "the page opens on its schematic";
                                         // The mark starts on the exhaust bridge: each Right passes to the next port,
                                         // Space adds it: auxiliary exhausts, second and third pair, boost, intake.
                                         for (int i = 0; i < 5; ++i) {
                                           Tasto(Qt::Key_Right);
                                           Tasto(Qt::Key_Space);
                                         }
                                         TabEPremi(p->CmdNext);
                                       }),
      Pagina<FRMINS_MANOV>(pagine, "FRMINS_MANOV", "crank",
                           [&](FRMINS_MANOV* p) {
                             Scrivi(p->TxtDati[0], "56");
                             TabEScrivi(p->TxtDati[1], "54.5");
                             TabEScrivi(p->TxtDati[2], "112");
                             TabEPremi(p->CmdNext);
                           }),
      Pagina<FRMDISTR>(pagine, "FRMDISTR", "timing",
                       [&](FRMDISTR* p) {
                         // Opening and full-opening angles of every port: the boxes of the ports chosen
                         // are open to the keyboard.
                         Scrivi(p->TxtDati[0], angoli[0]);
                         for (size_t k = 1; k < angoli.size(); ++k) TabEScrivi(p->TxtDati[k], angoli[k]);
                         TabEPremi(p->CmdNext);
                       }),
      Pagina<AREE_DISPOLUCI>(pagine, "AREE_DISPOLUCI", "distances",
                             [&](AREE_DISPOLUCI* p) {
                               TabEScrivi(p->TxtDati[4], "3.5");
                               TabEPremi(p->CmdNext);
                             }),
      Pagina<AREE_FRMSVIL>(pagine, "AREE_FRMSVIL", "developed view",
                           [&](AREE_FRMSVIL* p) { TabEPremi(p->CmdTools[1]); }),
      Pagina<FRMINS_LAMELLE>(pagine, "FRMINS_LAMELLE", "reed",
                             [&](FRMINS_LAMELLE* p) {
                               // A piston-port intake: the arrow takes the options from "yes" to "no".
                               ASSERT_TRUE(p->OptAspLamellare[0]->isChecked());
                               ASSERT_TRUE(TabFino(p->OptAspLamellare[0]));
                               Tasto(Qt::Key_Right);
                               EXPECT_TRUE(p->OptAspLamellare[1]->isChecked()) << "no reed valve";
                               TabEPremi(p->CmdNext);
                             }),
      Pagina<FRMINS_ALIMENTAZIONE>(pagine, "FRMINS_ALIMENTAZIONE", "intake",
                                   [&](FRMINS_ALIMENTAZIONE* p) {
                                     Scrivi(p->TxtDatiAlimentazione[0], "31");
                                     // The third transfer pair's width: its option chosen by the arrows.
                                     ASSERT_TRUE(TabFino(p->OptSceltaCoppiaTravasi[0]));
                                     Tasto(Qt::Key_Down);
                                     Tasto(Qt::Key_Down);
                                     ASSERT_TRUE(p->OptSceltaCoppiaTravasi[2]->isChecked());
                                     TabEScrivi(p->TxtLarghezzaTravaso[2], "12");
                                     TabEPremi(p->CmdNext);
                                   }),
      Pagina<FRMINS_COMBUSTIONE>(pagine, "FRMINS_COMBUSTIONE", "combustion",
                                 [&](FRMINS_COMBUSTIONE* p) {
                                   Scrivi(p->TxtDatiCombustione[0], "13.5");
                                   TabEPremi(p->CmdNext);
                                 }),
      Pagina<FRMINS_SCARICO>(pagine, "FRMINS_SCARICO", "exhaust",
                             [&](FRMINS_SCARICO* p) {
                               TabEScrivi(p->TxtL_cilindro, "95");
                               TabEPremi(p->CmdNext);
                             }),
      Pagina<FrmDatiTaratura>(
          pagine, "FrmDatiTaratura", "calibration",
          [&](FrmDatiTaratura* p) {
            // The calibration page takes the first key typed into its first box.
            EXPECT_EQ(QApplication::focusWidget(), p->TxtDati[0]);
            EXPECT_EQ(p->TxtDati[0]->selectedText().toStdString(), p->TxtDati[0]->text().toStdString())
                << "its text selected";
            Tasto(Qt::Key_Escape);
          }),
  });
  const int fallimenti = TestSupport::FallimentiFinora();
  QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier); // File > New
  QTest::keyClick(&f, Qt::Key_M, Qt::ControlModifier); // Input > port configuration
  // The road ends at the calibration page's Esc, or at a failure (the watch then closes
  // whatever comes up).
  const bool finita = QTest::qWaitFor(
      [&] {
        return (g.Finita() || TestSupport::FallimentiFinora() > fallimenti) && !QApplication::activeModalWidget();
      },
      60000);
  std::string viste;
  for (const auto& v : g.Viste()) viste += v + " ";
  for (const auto& m : msg.Shown()) viste += "| " + m.prompt;
  EXPECT_TRUE(finita && g.Finita()) << "windows seen: " << viste;
  std::string tutte;
  for (const auto& v : pagine) tutte += v + " ";
  EXPECT_EQ(tutte, "configuration crank timing distances developed view reed intake combustion exhaust calibration ");
  EXPECT_TRUE(msg.Shown().empty()) << "a message on the way: " << viste;

  // The record holds the engine entered.
  const DatiProva& d = Generale::Prove[1];
  for (int k : {LuceScaricoPrincipale, LuceScaricoAusiliario, LuceTravaso1, LuceTravaso2, LuceTravaso3, LuceBoost,
                LuceAspirazione})
    EXPECT_EQ(d.Luci[static_cast<size_t>(k)].Presente, -1) << "port " << k;
  EXPECT_EQ(d.Luci[LuceAspirazioneProlungata].Presente, 0);
  EXPECT_EQ(d.Luci[LuceAspirazione].ValvolaRotante, 0) << "a piston-port intake";
  const int luci[7] = {LuceScaricoPrincipale, LuceScaricoAusiliario, LuceTravaso1,
                       LuceTravaso2,          LuceTravaso3,          LuceBoost,
                       LuceAspirazione};
  for (size_t i = 0; i < 7; ++i) {
    const DatiLuce& l = d.Luci[static_cast<size_t>(luci[i])];
    EXPECT_FLOAT_EQ(l.AngoloApertura, std::stof(angoli[2 * i])) << "port " << luci[i];
    EXPECT_FLOAT_EQ(l.AngoloMassimaApertura, std::stof(angoli[2 * i + 1])) << "port " << luci[i];
  }
  EXPECT_FLOAT_EQ(d.Manovellismo.Alesaggio, 56);
  EXPECT_FLOAT_EQ(d.Manovellismo.Corsa, 54.5f);
  EXPECT_FLOAT_EQ(d.Manovellismo.LunghezzaBiella, 112);
  EXPECT_FLOAT_EQ(LUCI::DistanzeProva(1)[4], 3.5f);
  EXPECT_EQ(d.Lamelle.AspirazioneLamellare, 0) << "no reed valve";
  EXPECT_FLOAT_EQ(d.Alimentazione.DiametroVenturi, 31);
  EXPECT_FLOAT_EQ(d.Alimentazione.LarghezzaTravasi[3], 12);
  EXPECT_FLOAT_EQ(d.Combustione.RapportoCompressione, 13.5f);
  EXPECT_FLOAT_EQ(d.Scarico.LunghezzaCondottoCilindro, 95);
  for (int16_t flag :
       {d.ConfigurazioneInserita, d.Manovellismo.Inserito, d.DistribuzioneInserita, d.DistanzeInserite, d.LuciInserite,
        d.Lamelle.Inserito, d.Alimentazione.Inserito, d.Combustione.Inserito, d.Scarico.Inserito})
    EXPECT_EQ(flag, -1);
}
