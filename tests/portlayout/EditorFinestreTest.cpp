// The outline editor window and the rotary-valve page driven as a user would: entry
// states, mouse on the canvas, storing, the width group, the precision panel, the
// rotary-valve boxes and the roads between the two windows.
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "platform/MessageService.h"
#include "platform/Text.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portlayout/AREE_SAGOMA.h"
#include "portlayout/AREE_VALVOLA_ROTANTE.h"
#include "portlayout/EditorContorno.h"
#include "portlayout/SviluppoLuci.h"
#include "ports/AreeLuci.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliVariabili.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

using EditorContorno::Editor;

// Returns a reference to record k of test 1. Every test here works on Prove[1] because SetUp makes
// test 1 the current one.
DatiLuce& Luce(int k) { return Generale::Prove[1].Luci[size_t(k)]; }

// SetUp saves the text sections and refills them with blanks plus the few strings the prompts and
// hints are checked against. It sets a 54 mm bore and gives all eight records a 20 x 12 mm port,
// coloured by index. It also hooks the redraw and main-panel callbacks so tests can count redraws
// and read hints. TearDown puts all of this back.
class Finestre : public ::testing::Test {
protected:
  void SetUp() override {
    // Copies are taken in the order Sezioni() lists them, which is the order TearDown writes them
    // back.
    for (auto* s : Sezioni()) salvate_.push_back(*s);
    // Sizes a section to n + 1 empty strings so indices 0..n exist. For example, n = 80 gives 81
    // entries, so index 71 of FrmConfLuci below is valid.
    auto sezione = [](LOADTXT2::Sezione& s, int n) { s.assign(size_t(n + 1), ""); };
    sezione(LOADTXT2::FrmConfLuci, 80);
    sezione(LOADTXT2::StatusBar, 140);
    sezione(LOADTXT2::ValvolaRotante, 5);
    sezione(LOADTXT2::FrmAlimentazione, 20);
    // Thirty-six entries: "Bad value" at 1, "Fix it." at 2 and "Clear the outline?" at 35. A
    // refusal prompt is checked as "Bad value: NAME. Allowed: range. Fix it.", and 35 is the
    // width-change question.
    LOADTXT2::MsgBox = {"", "Bad value", "Fix it.", "", "", "", "", "", "", "", "", "",
                        "", "",          "",        "", "", "", "", "", "", "", "", "",
                        "", "",          "",        "", "", "", "", "", "", "", "", "Clear the outline?"};
    // Set after the list is built: "Allowed" is the word between the field's name and its range in
    // every refusal prompt checked below.
    LOADTXT2::MsgBox[18] = "Allowed";
    // The prefix of the hints read from the main panel or the page's panels, as in "Range [1.0;
    // 54.0] mm".
    LOADTXT2::StatusBar[26] = "Range";
    LOADTXT2::FrmAlimentazione[14] = "Port width";
    // The name the precision refusal prompt upper-cases, "PRECISION".
    LOADTXT2::FrmConfLuci[71] = "Precision";
    LOADTXT2::ValvolaRotante = {"", "Rotary valve", "Width", "Height", "Axis"};
    // Sets the bore in both places, so the width range ends at 54.0 mm in the editor and the
    // rotary widths stop just under it.
    Calcoli::Alesaggio = Generale::Prove[1].Manovellismo.Alesaggio = 54;
    for (int k = 0; k < 8; ++k) {
      DatiLuce& l = Luce(k);
      l.Presente = -1;
      // Records 0 and 1 are blue 0x0000FF, 2 to 5 are 0xFF0000, and 6 and 7 are 0xFFFFC0, the
      // colour the intake guide's pixels are checked against below.
      l.Colore = k < 2 ? 0x0000FF : k < 6 ? 0xFF0000 : 0xFFFFC0;
      l.Larghezza = 20;
      l.AltezzaSpazzata = 12;
      l.PassoPunti = 1;
    }
    Generale::ProvaCorrente = 1;
    // Starts test 1 as unchanged (-1), so a store that changes a record shows up as 0 and a store
    // that changes nothing leaves -1.
    Generale::ProvaSalvata[1] = -1;
    // Counts redraws of the developed view: the pair test expects one per closing of the editor.
    SviluppoLuci::RidisegnaSviluppo = [this] { ++ridisegni_; };
    // Keeps the last text written to the main panel, where the width box's hint appears on hover.
    Generale::PannelloPrincipale = [this](const QString& t) { pannello_ = t; };
  }
  // Restores the sections and clears the callbacks, since the two lambdas capture this fixture and
  // would outlive it.
  void TearDown() override {
    auto sezioni = Sezioni();
    for (size_t i = 0; i < sezioni.size(); ++i) *sezioni[i] = salvate_[i];
    SviluppoLuci::RidisegnaSviluppo = nullptr;
    Generale::PannelloPrincipale = nullptr;
    AREE_LUCIQUALSIASI::SalvaCome = nullptr;
  }
  // The order here fixes the pairing between salvate_ and the live sections in SetUp and TearDown.
  static std::vector<LOADTXT2::Sezione*> Sezioni() {
    return {&LOADTXT2::FrmConfLuci, &LOADTXT2::StatusBar, &LOADTXT2::ValvolaRotante, &LOADTXT2::MsgBox,
            &LOADTXT2::FrmAlimentazione};
  }

  // Sends a press only, with no release: the button is both the event's button and its held state.
  static void Clic(QWidget* w, Qt::MouseButton b, QPointF p) {
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A move reports no changed button, only the held ones in buttons, so b = NoButton hovers and
  // LeftButton drags.
  static void Muovi(QWidget* w, Qt::MouseButtons b, QPointF p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, b, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // An enter event makes a box show its range hint, either on the main panel (pannello_) or on the
  // page's panel.
  static void Entra(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
  }
  // Clears the box with select-all and Backspace, then types key by key. Each key passes the box's
  // key filter, so typing "55" in the width box leaves "5".
  static void Scrivi(QLineEdit* c, const QString& t) {
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, t);
  }
  static std::string Testo(const QLineEdit* c) { return Platform::ToLatin1(c->text()); }
  // A point in port millimetres on the editor's canvas.
  static QPointF Px(float x, float y) {
    // Uses the editor's current scale and origin, so it must be called with the editor open, and
    // after a resize it gives the new positions.
    const PuntoLuce p = EditorContorno::MmInPixel(Editor, x, y);
    return {p.X, p.Y};
  }
  // Three clicks and a right click: three points are the fewest a right click closes, so the
  // editor ends closed.
  static void Triangolo(AREE_LUCIQUALSIASI& d) {
    for (QPointF p : {Px(-5, -5), Px(5, -5), Px(0, 5)}) Clic(d.PicDisegno, Qt::LeftButton, p);
    Clic(d.PicDisegno, Qt::RightButton, Px(0, 0));
  }
  // isHidden answers whether the widget itself was hidden, even while its window is not shown.
  static bool Mostrato(QWidget* w) { return !w->isHidden(); }

  // Records each message shown with its style, and answers questions with the reply set by Answer.
  TestSupport::ScriptedMessages messaggi_;
  int ridisegni_ = 0;
  QString pannello_;
  std::vector<LOADTXT2::Sezione> salvate_;
};

TEST_F(Finestre, EntryStates) {
  // A non-empty Lato marks the record as selected for the editor; "C" selects only the main
  // exhaust.
  Luce(LuceScaricoPrincipale).Lato = "C";
  {
    AREE_LUCIQUALSIASI d;
    d.show();
    // The editor opens maximised.
    EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Editor.ModoEditor, EditorContorno::ModoDisegno);
    // Drawing with no points: tools 0 to 4 and the store tool 8 are off and 5 is on. The
    // elliptical guide (6) is shown, the rotary one (7) is hidden, and the width box is shown.
    for (int i : {0, 1, 2, 3, 4, 8}) EXPECT_FALSE(d.CmdTools[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(d.CmdTools[5]->isEnabled());
    EXPECT_TRUE(Mostrato(d.CmdTools[6]));
    EXPECT_FALSE(Mostrato(d.CmdTools[7]));
    EXPECT_TRUE(Mostrato(d.TxtB));
  }
  // A stored hand outline: markers 1..last shown, marker 0 hidden; a left click inserts.
  DatiLuce& l = Luce(LuceScaricoPrincipale);
  // A 10 x 10 mm square stored as a hand outline, last point 3.
  l.Forma = FormaLibera;
  l.UltimoPunto = 3;
  l.PuntiContorno[0] = {-5, -5};
  l.PuntiContorno[1] = {5, -5};
  l.PuntiContorno[2] = {5, 5};
  l.PuntiContorno[3] = {-5, 5};
  {
    AREE_LUCIQUALSIASI d;
    d.show();
    EXPECT_FALSE(Editor.Marcatori[0].visibile);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Editor.Marcatori[size_t(i)].visibile) << i;
    // The marker is painted over the canvas at its point.
    const QImage tela = d.PicDisegno->grab().toImage();
    const QPointF m1 = Px(5, -5);
    // Two pixels below and right of point 1 the canvas grab is black: the marker is painted over
    // the outline there.
    EXPECT_EQ(tela.pixel(int(m1.x()) + 2, int(m1.y()) + 2) & 0xFFFFFF, 0u);
    // With point 1 selected, a left click on the canvas inserts a point, so the last index goes
    // from 3 to 4.
    Editor.PuntoSelezionato = 1;
    Clic(d.PicDisegno, Qt::LeftButton, Px(6, 0));
    EXPECT_EQ(Editor.LuceEditor.UltimoPunto, 4);
  }
  // A stored elliptical guide.
  l.StatoEditor() = 1;
  {
    AREE_LUCIQUALSIASI d;
    d.show();
    for (int i = 0; i <= 4; ++i) EXPECT_FALSE(d.CmdTools[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(d.CmdTools[8]->isEnabled());
  }
  // A rotary-valve intake.
  l.Lato.clear();
  DatiLuce& v = Luce(LuceAspirazione);
  v.ValvolaRotante = -1;
  v.AperturaValvolaRotante() = 80;
  v.DurataValvolaRotante() = 160;
  v.Lato = "SX";
  AREE_LUCIQUALSIASI d;
  d.show();
  EXPECT_TRUE(Mostrato(d.CmdTools[7]));
  EXPECT_FALSE(Mostrato(d.CmdTools[6]));
  // The rotary valve keeps its width on its own page, so the whole width group is hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{d.LblLarghezza, d.TxtB, d.CmdOKLarghezza, d.CmdRestore})
    EXPECT_FALSE(Mostrato(w));
  EXPECT_TRUE(d.CmdTools[8]->isEnabled());
  // Opening 80 and duration 160 give a guide generated at opening with last index 340.
  EXPECT_EQ(Editor.LuceEditor.UltimoPunto, 340);
}

TEST_F(Finestre, MouseOnTheCanvas) {
  Luce(LuceScaricoPrincipale).Lato = "C";
  AREE_LUCIQUALSIASI d;
  d.show();
  Clic(d.PicDisegno, Qt::LeftButton, Px(-5, -5));
  Clic(d.PicDisegno, Qt::LeftButton, Px(5, -5));
  // A right click after two points does not close: the editor stays in drawing mode.
  Clic(d.PicDisegno, Qt::RightButton, Px(0, 0));
  EXPECT_EQ(Editor.ModoEditor, EditorContorno::ModoDisegno);
  EXPECT_FALSE(d.CmdTools[0]->isEnabled());
  // A resize while drawing keeps the points.
  d.setWindowState(Qt::WindowNoState);
  d.resize(700, 500);
  QApplication::processEvents();
  // The two points survive the resize in millimetres; Px below already uses the new grid.
  EXPECT_EQ(Editor.NumeroPunti, 2);
  EXPECT_FLOAT_EQ(Editor.LuceEditor.PuntiContorno[1].X, 5);
  // The third point enables tool 0.
  Clic(d.PicDisegno, Qt::LeftButton, Px(0, 5));
  EXPECT_TRUE(d.CmdTools[0]->isEnabled());
  Clic(d.PicDisegno, Qt::RightButton, Px(0, 0));
  EXPECT_EQ(Editor.ModoEditor, EditorContorno::ModoChiuso);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(d.CmdTools[size_t(i)]->isEnabled()) << i;
  EXPECT_TRUE(d.CmdTools[8]->isEnabled());
  // The closing segment from point 2 to point 0 is on the canvas.
  const QPointF mezzo = (Px(0, 5) + Px(-5, -5)) / 2;
  EXPECT_EQ(d.PicDisegno->Surface().PixelAt(int(mezzo.x()), int(mezzo.y())), 0x0000FF);

  // Markers shown: moving with the right button or none only selects.
  QTest::mouseClick(d.CmdTools[1], Qt::LeftButton);
  const QPointF p2 = Px(0, 5);
  // Without the left button a move only selects the nearest marker: point 2 is selected, and its Y
  // stays at 5 mm.
  for (Qt::MouseButtons b : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton)}) {
    Muovi(d.PicDisegno, b, p2 + QPointF(2, 2));
    EXPECT_EQ(Editor.PuntoSelezionato, 2);
    EXPECT_FLOAT_EQ(Editor.LuceEditor.PuntiContorno[2].Y, 5);
  }
  EXPECT_EQ(Platform::ToLatin1(d.LblX->text()).rfind("X [mm]: ", 0), 0u);
  // The cross over the canvas; the precision panel on it keeps the default pointer.
  EXPECT_EQ(d.PicDisegno->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(d.PicAccuracy->cursor().shape(), Qt::ArrowCursor);
  // Canvas y grows downward, so dragging 10 pixels up raises point 2 above 5 mm.
  Muovi(d.PicDisegno, Qt::LeftButton, p2 + QPointF(0, -10));
  EXPECT_GT(Editor.LuceEditor.PuntiContorno[2].Y, 5);
  // After smoothing no drag until tool 1, 2 or 3.
  QTest::mouseClick(d.CmdTools[4], Qt::LeftButton);
  const float y2 = Editor.LuceEditor.PuntiContorno[2].Y;
  Muovi(d.PicDisegno, Qt::LeftButton, p2 + QPointF(0, 40));
  EXPECT_EQ(Editor.LuceEditor.PuntiContorno[2].Y, y2);
  QTest::mouseClick(d.CmdTools[1], Qt::LeftButton);
  Muovi(d.PicDisegno, Qt::LeftButton, p2 + QPointF(0, 40));
  EXPECT_LT(Editor.LuceEditor.PuntiContorno[2].Y, y2);
}

// The coordinate readout shows its whole reading: from 10 mm on, a digit more than the
// labels' design width holds in the font installed for the form's.
TEST_F(Finestre, TheCoordinateReadoutShowsWholeReadings) {
  DatiLuce& l = Luce(LuceScaricoPrincipale);
  l.Lato = "C";
  // A 50 x 30 mm port lets the readout reach 21.25 and 12.25 mm, two digits before the point.
  l.Larghezza = 50;
  l.AltezzaSpazzata = 30;
  AREE_LUCIQUALSIASI d;
  d.show();
  // Opposite corners give both signs; each label must hold its whole text, and LblY must end left
  // of the tools.
  for (QPointF p : {Px(-21.25f, -12.25f), Px(21.25f, 12.25f)}) {
    Muovi(d.PicDisegno, Qt::NoButton, p);
    for (QLabel* lettura : {d.LblX, d.LblY}) {
      const QString t = lettura->text();
      EXPECT_TRUE(t.contains(QStringLiteral("21.")) || t.contains(QStringLiteral("12."))) << t.toStdString();
      EXPECT_LE(lettura->fontMetrics().horizontalAdvance(t), lettura->contentsRect().width())
          << t.toStdString() << " is cut";
    }
    EXPECT_LE(d.LblY->geometry().right(), d.PicTools->geometry().left()) << "the readout clears the tools";
  }
}

TEST_F(Finestre, StoringIntoBothPortsOfAPair) {
  Luce(LuceTravaso1).Lato = "SX";
  Luce(LuceTravaso2).Lato = "DX";
  // Point 300 of the second record lies past any stored triangle: it must survive the store, as
  // checked further down.
  Luce(LuceTravaso2).PuntiContorno[300] = {9, 9};
  int salvaCome = 0;
  // Replaces Save As to count its calls and to check that the editor is the window that owns it.
  AREE_LUCIQUALSIASI::SalvaCome = [&salvaCome](QWidget* owner) {
    EXPECT_TRUE(qobject_cast<AREE_LUCIQUALSIASI*>(owner));
    ++salvaCome;
  };
  // Tool 8 stores, calls Save As once and stays open; OK stores and closes.
  TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([&salvaCome](AREE_LUCIQUALSIASI& d) {
    Triangolo(d);
    QTest::mouseClick(d.CmdTools[8], Qt::LeftButton);
    EXPECT_EQ(salvaCome, 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Luce(LuceTravaso1).Forma, FormaLibera);
    EXPECT_EQ(Generale::ProvaSalvata[1], 0);
    // Resets the flag so the check further down shows that OK's store of the same outline changed
    // nothing.
    Generale::ProvaSalvata[1] = -1;
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
  });
  AREE_LUCIQUALSIASI::Apri(nullptr);
  EXPECT_EQ(salvaCome, 1);
  // One redraw of the developed view for the one closing of the editor.
  EXPECT_EQ(ridisegni_, 1);
  for (int k : {LuceTravaso1, LuceTravaso2}) {
    const DatiLuce& r = Luce(k);
    EXPECT_EQ(r.Forma, FormaLibera) << k;
    EXPECT_EQ(r.UltimoPunto, 2);
    EXPECT_NEAR(r.PuntiContorno[2].Y, 5, 0.05);
    EXPECT_EQ(r.PassoPunti, 1.0f);
    EXPECT_EQ(r.StatoEditor(), 0.0f);
    EXPECT_EQ(r.GuidaValvola(), 0.0f);
  }
  EXPECT_FLOAT_EQ(Luce(LuceTravaso2).PuntiContorno[300].X, 9);
  // The third transfer was never selected, so it is not written.
  EXPECT_EQ(Luce(LuceTravaso3).Forma, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1); // the same outline again changed nothing

  // Fewer than three points: OK beeps and the editor stays; the close box stores nothing.
  Luce(LuceTravaso1).Forma = Luce(LuceTravaso2).Forma = 0;
  TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([](AREE_LUCIQUALSIASI& d) {
    QTest::mouseClick(d.CmdTools[5], Qt::LeftButton);
    Clic(d.PicDisegno, Qt::LeftButton, Px(1, 1));
    // With one point, OK refuses with a beep and the editor stays open.
    const int beep = Platform::BeepCount();
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    EXPECT_EQ(Platform::BeepCount(), beep + 1);
    EXPECT_TRUE(d.isVisible());
    // Even a closed triangle is not stored when the window's close box ends the session.
    Triangolo(d);
    d.close();
  });
  AREE_LUCIQUALSIASI::Apri(nullptr);
  // The developed view is redrawn on every closing, stored or not.
  EXPECT_EQ(ridisegni_, 2);
  EXPECT_EQ(Luce(LuceTravaso1).Forma, 0);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
}

TEST_F(Finestre, WidthGroup) {
  Luce(LuceTravaso1).Lato = "SX";
  Luce(LuceTravaso2).Lato = "DX";
  AREE_LUCIQUALSIASI d;
  d.show();
  // The width range runs from 1 mm to the 54 mm bore.
  Entra(d.TxtB);
  EXPECT_EQ(pannello_, "Range [1.0; 54.0] mm");
  // The key filter refuses the second 5, since 55 is past 54.
  Scrivi(d.TxtB, "55");
  EXPECT_EQ(Testo(d.TxtB), "5");
  // "0.5" passes the key filter, but OK refuses it; the prompt quotes the same range as the hint,
  // and the width stays 20.
  Scrivi(d.TxtB, "0.5");
  QTest::mouseClick(d.CmdOKLarghezza, Qt::LeftButton);
  ASSERT_EQ(messaggi_.Shown().size(), 1u);
  EXPECT_EQ(messaggi_.Shown()[0].prompt, "Bad value: PORT WIDTH. Allowed: [1.0; 54.0] mm. Fix it.")
      << "the range the hint shows";
  EXPECT_FLOAT_EQ(Luce(LuceTravaso1).Larghezza, 20);

  Triangolo(d);
  // With an outline drawn, a width change asks first; answering No keeps the outline and the
  // width, and the box goes back to 20.0.
  messaggi_.Answer(Platform::vbNo);
  Scrivi(d.TxtB, "30");
  QTest::mouseClick(d.CmdOKLarghezza, Qt::LeftButton);
  ASSERT_EQ(messaggi_.Shown().size(), 2u);
  EXPECT_EQ(messaggi_.Shown()[1].prompt, "Clear the outline?");
  EXPECT_EQ(messaggi_.Shown()[1].style, Platform::vbYesNo | Platform::vbCritical);
  EXPECT_FLOAT_EQ(Luce(LuceTravaso1).Larghezza, 20);
  EXPECT_EQ(Editor.LuceEditor.UltimoPunto, 2);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  EXPECT_EQ(Testo(d.TxtB), "20.0") << "the box shows the width the outline keeps, not the one refused";

  // Yes writes 30 to both selected records, clears the outline and turns store off. The scale
  // becomes canvas width / 30 pixels per mm, and the test is marked changed.
  messaggi_.Answer(Platform::vbYes);
  Scrivi(d.TxtB, "30");
  QTest::mouseClick(d.CmdOKLarghezza, Qt::LeftButton);
  EXPECT_FLOAT_EQ(Luce(LuceTravaso1).Larghezza, 30);
  EXPECT_FLOAT_EQ(Luce(LuceTravaso2).Larghezza, 30);
  EXPECT_EQ(Editor.LuceEditor.UltimoPunto, 0);
  EXPECT_FALSE(d.CmdTools[8]->isEnabled());
  EXPECT_FLOAT_EQ(Editor.ScalaPixelX, float(d.PicDisegno->width()) / 30);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);

  // "=" brings the opening width back through the same question.
  Triangolo(d);
  messaggi_.Answer(Platform::vbYes);
  QTest::mouseClick(d.CmdRestore, Qt::LeftButton);
  EXPECT_EQ(messaggi_.Shown().size(), 4u);
  EXPECT_EQ(Testo(d.TxtB), "20.0");
  EXPECT_FLOAT_EQ(Luce(LuceTravaso1).Larghezza, 20);
}

TEST_F(Finestre, PrecisionPanel) {
  DatiLuce& l = Luce(LuceScaricoPrincipale);
  l.Lato = "C";
  struct Caso {
    float passo;
    int opzione;
    bool libera;
  };
  // Precision 10 checks option 3; 7 has no option, so it uses the free option 8 and its box shows
  // "7"; 0 checks option 0, and the editor takes 1.
  for (const Caso& c : {Caso{10, 3, false}, Caso{7, 8, true}, Caso{0, 0, false}}) {
    l.PassoPunti = c.passo;
    AREE_LUCIQUALSIASI d;
    d.show();
    EXPECT_TRUE(d.OptAccuracy[size_t(c.opzione)]->isChecked()) << c.passo;
    EXPECT_EQ(d.TxtXAccuracy->isEnabled(), c.libera);
    if (c.libera) {
      EXPECT_EQ(d.TxtXAccuracy->text(), "7");
    }
    if (c.passo == 0) {
      EXPECT_EQ(Editor.LuceEditor.PassoPunti, 1.0f);
    }
  }
  l.PassoPunti = 1;
  AREE_LUCIQUALSIASI d;
  d.show();
  EXPECT_FALSE(Mostrato(d.PicAccuracy));
  // The precision panel shows only after the elliptical guide, tool 6.
  QTest::mouseClick(d.CmdTools[6], Qt::LeftButton);
  EXPECT_TRUE(Mostrato(d.PicAccuracy));
  // The free precision's range reads whole under its box, "(1-120)", with room to spare
  // for a display whose font draws a little wider.
  const QLabel* intervallo = d.LblAccuracy[1];
  EXPECT_EQ(intervallo->text(), "(1-120)");
  // Leaves 8 pixels to spare, and keeps the label inside the panel.
  EXPECT_LE(intervallo->fontMetrics().horizontalAdvance(intervallo->text()) + 8, intervallo->contentsRect().width());
  EXPECT_TRUE(d.PicAccuracy->rect().contains(intervallo->geometry()));
  d.OptAccuracy[8]->click();
  struct Tipo {
    const char* testo;
    int passo; // 0: refused
  };
  int messaggi = 0;
  // A typed precision is rounded, halves to even (2.5 gives 2, 3.5 gives 4). Values under 1 or
  // over 120, empty text or 40000 are refused with one message each, and the precision is left as
  // it was.
  for (const Tipo& t :
       {Tipo{"2.5", 2}, Tipo{"3.5", 4}, Tipo{"0.4", 0}, Tipo{"121", 0}, Tipo{"", 0}, Tipo{"40000", 0}}) {
    const float prima = Editor.LuceEditor.PassoPunti;
    d.TxtXAccuracy->setText(t.testo);
    QTest::mouseClick(d.CmdOKAccuracy, Qt::LeftButton);
    if (t.passo) {
      EXPECT_EQ(Editor.LuceEditor.PassoPunti, float(t.passo)) << t.testo;
      EXPECT_TRUE(Mostrato(d.PicAccuracy));
    } else {
      EXPECT_EQ(Editor.LuceEditor.PassoPunti, prima) << t.testo;
      ++messaggi;
    }
  }
  ASSERT_EQ(int(messaggi_.Shown().size()), messaggi);
  for (const auto& m : messaggi_.Shown()) EXPECT_EQ(m.prompt, "Bad value: PRECISION. Allowed: [1; 120]. Fix it.");
  // The panel folds to its title strip and opens again, always bottom-left.
  const int h = d.PicDisegno->height();
  // The fold button switches the panel between a 25-pixel strip and its full 273 pixels, each
  // standing on the canvas bottom-left. After a third click and a resize it stands full height at
  // the new bottom.
  QTest::mouseClick(d.CmdAccantonaAccuracy, Qt::LeftButton);
  EXPECT_EQ(d.PicAccuracy->geometry(), QRect(0, h - 25, d.PicAccuracy->width(), 25));
  QTest::mouseClick(d.CmdAccantonaAccuracy, Qt::LeftButton);
  EXPECT_EQ(d.PicAccuracy->geometry(), QRect(0, h - 273, d.PicAccuracy->width(), 273));
  QTest::mouseClick(d.CmdAccantonaAccuracy, Qt::LeftButton);
  d.setWindowState(Qt::WindowNoState);
  d.resize(700, 520);
  QApplication::processEvents();
  EXPECT_EQ(d.PicAccuracy->geometry(), QRect(0, d.PicDisegno->height() - 273, d.PicAccuracy->width(), 273));
  // Any tool hides it.
  QTest::mouseClick(d.CmdTools[5], Qt::LeftButton);
  EXPECT_FALSE(Mostrato(d.PicAccuracy));
}

TEST_F(Finestre, RotaryValvePageBoxes) {
  DatiLuce& v = Luce(LuceAspirazione);
  v.ValvolaRotante = -1;
  // With width, height and axis all 0 the page offers 15, 20 and 50 mm and marks the test changed.
  // Closing stores the height, 20, while the width stays 0.
  v.Larghezza = v.AltezzaSpazzata = v.DistanzaAsse = 0;
  {
    AREE_VALVOLA_ROTANTE p;
    p.show();
    EXPECT_EQ(Testo(p.TxtDati[0]), "15.0");
    EXPECT_EQ(Testo(p.TxtDati[1]), "20.0");
    EXPECT_EQ(Testo(p.TxtDati[2]), "50.0");
    EXPECT_EQ(Generale::ProvaSalvata[1], 0);
    QTest::mouseClick(p.CmdChiudi, Qt::LeftButton);
  }
  EXPECT_FLOAT_EQ(v.AltezzaSpazzata, 20);
  EXPECT_EQ(v.Larghezza, 0);

  // A refusal gives the range the box's hint shows (a 54 mm bore; the height's follows the width).
  struct Caso {
    const char *w, *h, *d;
    int testo; // 0: passes
    const char* ammesso = "";
  };
  // The bore itself is refused, so the width's range ends at 53.99 mm, just under 54.
  const char* larghezza = "[1.0; 53.99] mm";
  // The testo field indexes ValvolaRotante: 2 is width, 3 height, 4 axis. Empty boxes report the
  // width, the first rule checked.
  const Caso casi[] = {{"54", "20", "50", 2, larghezza},
                       {"0", "20", "50", 2, larghezza},
                       {"30", "10", "5", 0},
                       {"30", "60", "100", 0},
                       {"30", "9.99", "50", 3, "[10.0; 60.0] mm"},
                       {"30", "20", "4.99", 4, "[5.0; 100.0] mm"},
                       {"", "", "", 2, larghezza}};
  for (const Caso& c : casi) {
    AREE_VALVOLA_ROTANTE p;
    p.show();
    p.TxtDati[0]->setText(c.w);
    p.TxtDati[1]->setText(c.h);
    p.TxtDati[2]->setText(c.d);
    messaggi_.Clear();
    EXPECT_EQ(p.ControlloVariabili(), c.testo == 0) << c.w << " " << c.h << " " << c.d;
    if (c.testo) {
      ASSERT_EQ(messaggi_.Shown().size(), 1u);
      // The expected prompt is built from the same texts the page reads: upper-cased name,
      // "Allowed", range.
      const std::string atteso = "Bad value: " + Platform::UCase(LOADTXT2::ValvolaRotante[size_t(c.testo)]) + ". " +
                                 LOADTXT2::MsgBox[18] + ": " + c.ammesso + ". Fix it.";
      EXPECT_EQ(messaggi_.Shown()[0].prompt, atteso);
      EXPECT_EQ(messaggi_.Shown()[0].style, Platform::vbOKOnly);
    } else {
      EXPECT_TRUE(messaggi_.Shown().empty());
    }
  }
  // Typing above the limits is refused by the key filter; Delete before the point too.
  AREE_VALVOLA_ROTANTE p;
  p.show();
  Scrivi(p.TxtDati[0], "30");
  // With the width at 30 the height goes up to 60, so the 1 of 61 is refused, leaving "6".
  Scrivi(p.TxtDati[1], "61");
  EXPECT_EQ(Testo(p.TxtDati[1]), "6");
  Scrivi(p.TxtDati[1], "30.5");
  // Delete at position 2 would remove the point and make 305, past 60, so the text stays. At
  // position 4, the end, there is nothing to delete.
  p.TxtDati[1]->setCursorPosition(2);
  QTest::keyClick(p.TxtDati[1], Qt::Key_Delete);
  EXPECT_EQ(Testo(p.TxtDati[1]), "30.5");
  p.TxtDati[1]->setCursorPosition(4);
  QTest::keyClick(p.TxtDati[1], Qt::Key_Delete);
  EXPECT_EQ(Testo(p.TxtDati[1]), "30.5");
  Entra(p.TxtDati[1]);
  // With a 30 mm width the height's hint reads 10 to 60 mm.
  EXPECT_EQ(Platform::ToLatin1(p.Pannelli[0]->text()), "Range [10.0; 60.0] mm");
}

// After a range message the box refused has the keyboard focus again.
TEST_F(Finestre, ARefusedBoxGetsTheFocusBack) {
  Luce(LuceTravaso1).Lato = "SX";
  {
    AREE_LUCIQUALSIASI d;
    d.show();
    // The window must be active for the focus check after the message.
    QApplication::setActiveWindow(&d);
    Scrivi(d.TxtB, "0.5");
    QTest::mouseClick(d.CmdOKLarghezza, Qt::LeftButton);
    ASSERT_EQ(messaggi_.Shown().size(), 1u);
    TestSupport::FuocoTornato(d.TxtB);
    QTest::mouseClick(d.CmdTools[6], Qt::LeftButton);
    // Clicks six pixels in from the radio's left edge, at half its height.
    QTest::mouseClick(d.OptAccuracy[8], Qt::LeftButton, {}, QPoint(6, d.OptAccuracy[8]->height() / 2));
    Scrivi(d.TxtXAccuracy, "");
    QTest::mouseClick(d.CmdOKAccuracy, Qt::LeftButton);
    ASSERT_EQ(messaggi_.Shown().size(), 2u);
    TestSupport::FuocoTornato(d.TxtXAccuracy);
  }
  Luce(LuceAspirazione).ValvolaRotante = -1;
  for (int k : {0, 1, 2}) {
    SCOPED_TRACE(k);
    AREE_VALVOLA_ROTANTE p;
    p.show();
    QApplication::setActiveWindow(&p);
    // An empty width or axis, or a height of 1, below its range, is each refused with one message.
    Scrivi(p.TxtDati[size_t(k)], k == 1 ? "1" : "");
    messaggi_.Clear();
    QTest::mouseClick(p.CmdOK, Qt::LeftButton);
    ASSERT_EQ(messaggi_.Shown().size(), 1u);
    TestSupport::FuocoTornato(p.TxtDati[size_t(k)]);
  }
}

TEST_F(Finestre, RotaryValvePageInInches) {
  // Length unit 1 shows inches; a 50.8 mm bore is 2 in.
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::CostruisciTabellaUnita();
  Calcoli::Alesaggio = Generale::Prove[1].Manovellismo.Alesaggio = 50.8f;
  DatiLuce& v = Luce(LuceAspirazione);
  v.ValvolaRotante = -1;
  v.Larghezza = v.AltezzaSpazzata = v.DistanzaAsse = 0;
  AREE_VALVOLA_ROTANTE p;
  p.show();
  // The 15 mm and 50 mm defaults read 0.59 and 1.97 in.
  EXPECT_EQ(Testo(p.TxtDati[0]), "0.59");
  EXPECT_EQ(Testo(p.TxtDati[2]), "1.97");
  Entra(p.TxtDati[0]);
  // The width stops at 1.999 in, just under the 2 in bore.
  EXPECT_EQ(Platform::ToLatin1(p.Pannelli[0]->text()), "Range [0.04; 1.999] in");
  p.TxtDati[0]->setText("0.6");
  p.TxtDati[1]->setText("0.5");
  p.TxtDati[2]->setText("1.5");
  ASSERT_TRUE(p.ControlloVariabili());
  // 0.6 in is stored as 15.24 mm.
  EXPECT_NEAR(v.Larghezza, 15.24, 1e-4);
}

// The valve's greatest width on a 30 mm bore is 29.99 mm: in inches the end shown lies
// within it (1.18 in), never past it (1.181 in is 29.997 mm), and the check agrees.
TEST_F(Finestre, TheValvesGreatestWidthLiesWithinItInEveryUnit) {
  struct Caso {
    int unita;
    const char *intervallo, *fine, *oltre;
  } casi[] = {{0, "Range [1.0; 29.99] mm", "29.99", "29.991"}, {1, "Range [0.04; 1.18] in", "1.18", "1.181"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.intervallo);
    Generale::SceltaUnita[Generale::UnitaLunghezza] = int16_t(c.unita);
    Generale::CostruisciTabellaUnita();
    const float f = Generale::FattoreUnita[Generale::UnitaLunghezza];
    // On a 30 mm bore the greatest width, 29.99 mm, shows as 1.18 in, which lies within it; 1.181
    // in (29.997 mm) is refused.
    EXPECT_EQ(EditorContorno::IntervalloValvola(0, 0, 30), c.intervallo);
    const Generale::Ambito a = EditorContorno::AmbitoValvola(0, 0, 30);
    EXPECT_TRUE(Generale::AmmessoDa(a, Generale::Lettura(c.fine).Interno(f)));
    EXPECT_FALSE(Generale::AmmessoDa(a, Generale::Lettura(c.oltre).Interno(f)));
    EXPECT_LE(Generale::Lettura(c.fine).Interno(f), 29.99f);
  }
}

TEST_F(Finestre, RotaryValveRoadOpensTheEditorOnTheGuide) {
  AREE_VALVOLA_ROTANTE::Installa();
  // Every record is selected first, to show that the road leaves only the intake selected.
  for (int k = 0; k < 8; ++k) Luce(k).Lato = "DX";
  DatiLuce& v = Luce(LuceAspirazione);
  v.ValvolaRotante = -1;
  v.AperturaValvolaRotante() = 80;
  v.DurataValvolaRotante() = 160;
  bool editor = false;
  TestSupport::QuandoAperta<AREE_VALVOLA_ROTANTE>([&editor](AREE_VALVOLA_ROTANTE& p) {
    p.TxtDati[0]->setText("30");
    p.TxtDati[1]->setText("20");
    p.TxtDati[2]->setText("40");
    TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([&editor, &p](AREE_LUCIQUALSIASI& d) {
      editor = true;
      EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
      EXPECT_EQ(Editor.LuceEditor.UltimoPunto, 340);
      // The page stays open beneath the editor.
      EXPECT_TRUE(p.isVisible()); // the page waits beneath
      for (int k = 0; k < 8; ++k) EXPECT_EQ(Luce(k).Lato.empty(), k != LuceAspirazione) << k;
      // The guide in the intake colour.
      const PuntoLuce g = Editor.LuceEditor.PuntiEditor[80];
      EXPECT_EQ(d.PicDisegno->Surface().PixelAt(int(g.X), int(g.Y)), 0xFFFFC0);
      QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(p.CmdOK, Qt::LeftButton);
  });
  SviluppoLuci::ApriValvolaRotante(nullptr);
  EXPECT_TRUE(editor);
  // Both windows are closed once the road returns.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The road stores the page's width and axis and the guide as a free shape flagged as a valve
  // guide, marks the test changed and redraws twice.
  EXPECT_EQ(v.Lato, "SX");
  EXPECT_FLOAT_EQ(v.Larghezza, 30);
  EXPECT_FLOAT_EQ(v.DistanzaAsse, 40);
  EXPECT_EQ(v.Forma, FormaLibera);
  EXPECT_EQ(v.GuidaValvola(), 1.0f);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  EXPECT_EQ(ridisegni_, 2); // after the editor and after the page
}

// The outlines the editor stores measure as drawn in the raster-area window: an
// elliptical guide on a plain main exhaust and the rotary-valve guide (two halves).
TEST_F(Finestre, GuidesMeasureAsDrawnInTheRasterWindow) {
  DatiLuce& scarico = Luce(LuceScaricoPrincipale);
  scarico.Larghezza = 30;
  scarico.AltezzaSpazzata = 20;
  scarico.Lato = "C";
  {
    AREE_LUCIQUALSIASI d;
    d.show();
    QTest::mouseClick(d.CmdTools[6], Qt::LeftButton);
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
  }
  scarico.Lato.clear();
  DatiLuce& v = Luce(LuceAspirazione);
  // A fresh record, so no earlier shape or point stays in the intake.
  v = DatiLuce{};
  v.Presente = -1;
  v.Colore = 0xFFFFC0;
  v.ValvolaRotante = -1;
  v.AperturaValvolaRotante() = 80;
  v.DurataValvolaRotante() = 160;
  v.Larghezza = 30;
  v.AltezzaSpazzata = 20;
  v.DistanzaAsse = 30;
  v.Lato = "SX";
  {
    AREE_LUCIQUALSIASI d;
    d.show();
    // OK stores the guide the editor generated at opening.
    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
  }
  ASSERT_EQ(scarico.Forma, FormaLibera);
  ASSERT_EQ(v.UltimoPunto, 340);
  // Turns the other ports off so only these two outlines are measured.
  for (int k = 1; k <= 5; ++k) Luce(k).Presente = 0;
  Luce(LuceAspirazioneProlungata).Presente = 0;
  // Opening-height table for index 1: q mirrors s about 720, with 0 mm up to q = 400, then linear
  // to 20 mm at 720. For example, s = 560 gives (560 - 400) / 320 = 0.5, so 10 mm.
  for (int s = 0; s <= 1440; ++s) {
    const int q = s <= 720 ? s : 1440 - s;
    LUCI::AltezzaAperta(size_t(s), 1) = 20 * std::clamp((q - 400) / 320.0f, 0.0f, 1.0f);
  }
  // No waiting and no frame delay in the raster window.
  AREE_SAGOMA::SecondiAttesa = 0;
  AREE_SAGOMA::MillisecondiFotogramma = 0;
  AREE_SAGOMA::Installa();
  // CalcolaAreeLuci opens the raster window modally; the timer closes it every 10 ms once it
  // reports that it has finished.
  QTimer chiusura;
  QObject::connect(&chiusura, &QTimer::timeout, [] {
    auto* w = qobject_cast<AREE_SAGOMA*>(QApplication::activeModalWidget());
    if (w && w->Terminata()) w->close();
  });
  chiusura.start(10);
  LUCI::CalcolaAreeLuci(1);
  // At s = 720 the port is fully open: the ellipse's area is pi x 15 x 10, about 471.2 mm².
  EXPECT_NEAR(Generale::AreaLuciAngolo[Generale::IndiceLuci(720, 1, 1)], 471.2, 0.02 * 471.2);
  // The valve guide counts twice, 2 x 388.5 mm², as its two halves.
  EXPECT_NEAR(Generale::AreaLuciAngolo[Generale::IndiceLuci(0, 7, 1)], 2 * 388.5, 0.02 * 2 * 388.5);
}

// The reference rotary-valve engine: the developed view's road opens the page, whose OK
// opens the editor maximised on the guide, drawn in the intake colour. With ZARVEL_SHOTS
// set to a folder, pictures of both windows and of hand and elliptical outlines are kept.
TEST_F(Finestre, ReferenceEngine) {
  const QString cartella = qEnvironmentVariable("ZARVEL_SHOTS");
  TestSupport::UseProgramFolder();
  std::string motori = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "rotante125.zrv";
  LUCI::ApriProva(motori, nome);
  // -1 marks the bench file as loaded.
  ASSERT_EQ(Generale::FileCaricato, -1);
  if (!cartella.isEmpty()) {
    QDir().mkpath(cartella);
    // The shipped texts are loaded only when pictures are kept.
    LOADTXT2::CaricaLingua(); // the shipped texts, for the pictures
  }
  auto scatta = [&](QWidget* w, const char* nome) {
    if (cartella.isEmpty()) return;
    // Lets pending paints finish before the grab.
    QApplication::processEvents();
    w->grab().save(cartella + "/" + nome);
  };
  const DatiLuce& v = Luce(LuceAspirazione);
  ASSERT_EQ(v.ValvolaRotante, -1);
  AREE_VALVOLA_ROTANTE::Installa();
  int sonde = 0;
  TestSupport::QuandoAperta<AREE_VALVOLA_ROTANTE>([&](AREE_VALVOLA_ROTANTE& p) {
    scatta(&p, "rotary-page.png");
    TestSupport::QuandoAperta<AREE_LUCIQUALSIASI>([&](AREE_LUCIQUALSIASI& d) {
      EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
      const DatiLuce& g = Editor.LuceEditor;
      EXPECT_EQ(g.GuidaValvola(), 1.0f);
      const QImage tela = d.PicDisegno->grab().toImage();
      // Every 10th guide point that lies on the canvas (the inner arc's centre is the
      // port's lower edge, so half of it lies below).
      for (int i = 0; i <= g.UltimoPunto; i += 10) {
        const QPoint q(int(g.PuntiEditor[size_t(i)].X), int(g.PuntiEditor[size_t(i)].Y));
        if (!tela.rect().contains(q)) continue;
        EXPECT_EQ(tela.pixel(q) & 0xFFFFFF, 0xC0FFFFu) << i;
        ++sonde;
      }
      // The grid: a whole-millimetre line 1 mm right of the centre, away from the guide.
      EXPECT_EQ(tela.pixel(int(Editor.OrigineX + Editor.ScalaPixelX), 3) & 0xFFFFFF, 0xFF00FFu);
      scatta(&d, "editor-rotary.png");
      QTest::mouseClick(d.CmdTools[7], Qt::LeftButton);
      scatta(&d, "editor-rotary-markers.png");
      d.close();
    });
    QTest::mouseClick(p.CmdOK, Qt::LeftButton);
  });
  SviluppoLuci::ApriValvolaRotante(nullptr);
  // At least 16 checks must have fallen on the canvas.
  EXPECT_GT(sonde, 15);
  // The rest only makes pictures.
  if (cartella.isEmpty()) return;

  // Hand and elliptical outlines on transfer pair 1, for the pictures.
  for (int k = 0; k < 8; ++k) Luce(k).Lato.clear();
  Luce(LuceTravaso1).Lato = "SX";
  AREE_LUCIQUALSIASI d;
  d.show();
  QTest::mouseClick(d.CmdTools[5], Qt::LeftButton);
  // A closed hexagon with its markers shown, the mouse resting at (2, 2) mm, then the elliptical
  // guide.
  for (auto p : {Px(-6, -5), Px(6, -5), Px(8, 2), Px(3, 6), Px(-4, 5), Px(-7, 1)})
    Clic(d.PicDisegno, Qt::LeftButton, p);
  Clic(d.PicDisegno, Qt::RightButton, Px(0, 0));
  QTest::mouseClick(d.CmdTools[1], Qt::LeftButton);
  Muovi(d.PicDisegno, Qt::NoButton, Px(2, 2));
  scatta(&d, "editor-hand.png");
  QTest::mouseClick(d.CmdTools[6], Qt::LeftButton);
  scatta(&d, "editor-elliptical.png");
}

} // namespace
