// The designer's path through the real main window: the menus the loaded tests enable,
// the calibration and the sweep watched to its end, the graph window's menus and curves,
// the tables and the report, printing to PDF files through the printer set-up's PDF
// choice, Save As, New and Open, and the roads between windows that must never open a
// window twice.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>

#include "platform/Path.h"
#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "graphs/CURVE.h"
#include "graphs/GraficiCurve.h"
#include "platform/ChiaviAccesso.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/AbilitaMenu.h"
#include "project/Calcoli.h"
#include "project/CommonDialogForm.h"
#include "project/ConfigurazioneLuci.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/ProveNonSalvate.h"
#include "report/FRMREPORT.h"
#include "report/Stampante.h"
#include "shell/AvvioForm.h"
#include "shell/FRMMENU.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "tables/TabellaGrandezze.h"
#include "tables/TabelleStato.h"
#include "timing/FRMDISTR.h"

namespace {

// The name of a window's class in messages (also of a window class without Qt's meta
// data of its own).
std::string NomeClasse(const std::type_info& t) {
  int stato = 0;
  char* n = abi::__cxa_demangle(t.name(), nullptr, nullptr, &stato);
  std::string r = stato == 0 && n ? n : t.name();
  std::free(n);
  return r;
}
template <class W> std::string NomeClasse() { return NomeClasse(typeid(W)); }
std::string NomeClasse(QWidget* w) { return w ? NomeClasse(typeid(*w)) : "no window"; }

// Acts on the modal windows as they come up, once each, in the order given: an action
// waits for a window of its type. It runs from a timer of its own, so an action that
// opens a modal window leaves the watch going. A window waited for that has not come up
// in time (a simulation run under way is waited for) fails the test with its name and
// the window in front; from then on, as after any failure of the test, every window
// that comes up is closed, so the test ends at once.
class Autista : public QObject {
public:
  static constexpr int AttesaMs = TestSupport::AttesaMs;
  struct Azione {
    std::string nome;
    std::function<bool(QWidget*)> prende;
    std::function<void(QWidget*)> esegui;
  };
  Autista() {
    fallimenti_ = TestSupport::FallimentiFinora();
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { Guarda(); });
    timer_.start();
  }
  template <class W> void Su(std::function<void(W*)> f) {
    azioni_.push_back({NomeClasse<W>(), [](QWidget* w) { return dynamic_cast<W*>(w) && w->isVisible(); },
                       [f](QWidget* w) { f(dynamic_cast<W*>(w)); }});
  }
  // Every window seen, by class, in order.
  std::vector<std::string> Visti;
  bool Finito() const { return azioni_.empty(); }
  // Waits until every window has been acted on, or the watch has given up and said which
  // window did not come up; true when all were acted on. The watch ends there: windows
  // that come up later are another watch's.
  bool Attendi() {
    // The watch gives up first, naming what it waited for.
    EXPECT_TRUE(TestSupport::AttendiChe([this] { return Finito(); }, "the journey's windows",
                                        TestSupport::AttesaLavoroMs + 2 * AttesaMs));
    timer_.stop();
    return Finito() && !fermo_;
  }

private:
  void Guarda() {
    QWidget* w = QApplication::activeModalWidget();
    if (!fermo_ && TestSupport::FallimentiFinora() > fallimenti_) {
      azioni_.clear();
      fermo_ = true;
    }
    if (fermo_) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else if (w) w->close();
      return;
    }
    if (azioni_.empty()) return;
    if (w && w != ultimo_.data() && azioni_.front().prende(w)) {
      Visti.push_back(NomeClasse(w));
      ultimo_ = w;
      attesa_.Avanza();
      auto esegui = azioni_.front().esegui;
      azioni_.erase(azioni_.begin());
      QPointer<QWidget> p = w;
      QTimer::singleShot(0, this, [esegui, p] {
        if (p) esegui(p.data());
      });
      return;
    }
    if (!attesa_.Scaduta()) return;
    std::string visti;
    for (const auto& v : Visti) visti += v + " ";
    ADD_FAILURE() << azioni_.front().nome << " did not come up within " << attesa_.Durata()
                  << "; in front: " << TestSupport::Davanti() << "; seen before: " << visti;
    azioni_.clear();
    fermo_ = true;
  }
  QTimer timer_;
  TestSupport::OrologioAttesa attesa_{AttesaMs};
  std::vector<Azione> azioni_;
  QPointer<QWidget> ultimo_;
  bool fermo_ = false;
  int fallimenti_ = 0; // the test's failures when the watch began
};

// A click of the left button on a control, through its window at the control's centre.
using ShellTest::Clicca;
void Clic(QWidget* b) { Clicca(b); }

using ShellTest::RispondiFile;

void Scrivi(QLineEdit* c, const char* testo) {
  c->setFocus();
  c->selectAll();
  QTest::keyClicks(c, testo);
}

using TestSupport::Strumento;

// Pixels of test 1's red inside a widget's picture.
int Rossi(QWidget* w) {
  const QImage img = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
  return n;
}

// Visible graph windows.
int FinestreGrafici() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<CURVE*>(w) && w->isVisible();
  return n;
}

struct ShellPercorso : ::testing::Test {
  ShellTest::CartellaPrivata cartella;
  TestSupport::ScriptedMessages msg;
  void SetUp() override {
    ShellTest::StatoIniziale();
    LUCI::OpzioniPredefinite();      // written in the private folder
    TestSupport::UseProgramFolder(); // the run reads the boundary table there
    Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
  }
  void TearDown() override {
    Platform::SetYieldHandler(nullptr);
    Grafici::SetDialogoStampante(nullptr);
    Grafici::StampaSuStampanteDiSistema();
  }
  // Reference engine k written into the private folder as a user's file, changed by f.
  static void ScriviMotore(int k, const std::function<void(DatiProva&)>& f = {}) {
    std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[k].file;
    DatiProva p;
    Banco::CreaMotore(k, p);
    if (f) f(p);
    Generale::Prove[1] = p;
    Generale::ProvaCorrente = 1;
    int16_t slot = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(dir, nome, slot));
    ShellTest::StatoIniziale();
  }
  // File > Open, the file named in the dialog; the graph window that follows an open is
  // closed with its File > Exit.
  static void ApriDalMenu(FRMMENU& f, const char* nome) {
    Autista a;
    a.Su<CommonDialog::DialogoFile>([nome](CommonDialog::DialogoFile* d) { RispondiFile(d, QString::fromLatin1(nome)); });
    a.Su<CURVE>([](CURVE* c) { c->FileItem[23]->trigger(); });
    f.FileItem[2]->trigger();
    EXPECT_TRUE(a.Attendi()) << "File > Open of " << nome;
  }
  // The main window shown, then reference engine k's file opened with File > Open.
  static void MostraEApri(FRMMENU& f, int k) {
    f.resize(1200, 800);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ScriviMotore(k);
    ApriDalMenu(f, Banco::Motori[k].file);
  }
  // A reference engine written into the private folder and opened into slot 1.
  void Apri(int k = 0) {
    std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[k].file;
    DatiProva p;
    Banco::CreaMotore(k, p);
    Generale::Prove[1] = p;
    Generale::ProvaCorrente = 1;
    int16_t slot = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(dir, nome, slot));
    Generale::ProvaCorrente = 1;
    LUCI::ApriProva(dir, nome);
    ASSERT_EQ(Generale::FileCaricato, -1);
  }
  // A headless sweep of test 1 over the range given.
  static void Simula(float da, float a, float passo) {
    DatiSimulazione& s = Generale::Prove[1].Simulazione;
    s.RegimeIniziale = da;
    s.RegimeFinale = a;
    s.PassoRegime = passo;
    s.Inserito = -1;
    Calcoli::CaricaDatiSimulazione(1);
    Prest::StatoSimulazione = 2;
    Prest::EseguiSimulazione(nullptr);
    ASSERT_EQ(s.RisultatiValidi, -1);
  }
};

// The simulation window of a sweep, watched from a timer (the sweep runs inside the
// window, never waited on): seen, showing its last diagram after the end and still open a
// while later; then closed with Close.
struct GuardiaSimulazione {
  bool Vista = false, ApertaDopo = false, Diagramma = false;
  QTimer guarda;
  QPointer<FrmPrestazioni> sim;
  QElapsedTimer fine;
  GuardiaSimulazione() {
    guarda.setInterval(20);
    QObject::connect(&guarda, &QTimer::timeout, [this] {
      if (!sim || !sim->Conclusa()) return;
      if (!fine.isValid()) fine.start();
      Diagramma = Diagramma || Rossi(sim->PicGrafico) > 50;
      if (!Diagramma && fine.elapsed() < TestSupport::Attesa()) return;
      // A window that closed itself at the end would be gone by now: a while with
      // nothing happening shows that it stays.
      if (fine.elapsed() < 300) return;
      guarda.stop();
      ApertaDopo = sim->isVisible();
      Clicca(sim->CmdChiudi);
    });
  }
  void Segui(FrmPrestazioni* w) {
    Vista = true;
    sim = w;
    guarda.start();
  }
};

// A stored value beside the one expected, of whatever numeric type the record holds.
struct Campo {
  const char* nome;
  double letto, atteso;
  template <class A, class B> Campo(const char* n, A l, B a)
      : nome(n), letto(static_cast<double>(l)), atteso(static_cast<double>(a)) {}
};

bool Contiene(const std::vector<Platform::MessageRequest>& v, const std::string& inizio) {
  for (const auto& r : v)
    if (r.prompt.rfind(inizio, 0) == 0) return true;
  return false;
}

} // namespace

// The Graphs and Tables menus follow the loaded tests; F8's report is reachable.
TEST_F(ShellPercorso, GraphsAndTablesMenusEnableForACompleteTest) {
  FRMMENU f;
  f.Form_Activate();
  EXPECT_FALSE(f.MenuItem[4]->isEnabled());
  EXPECT_FALSE(f.MenuItem[5]->isEnabled());
  Apri();
  f.Form_Activate();
  EXPECT_TRUE(f.MenuItem[2]->isEnabled()) << "simulation";
  EXPECT_TRUE(f.MenuItem[4]->isEnabled()) << "graphs";
  EXPECT_TRUE(f.MenuItem[5]->isEnabled()) << "tables";
  for (size_t i : {1u, 3u, 4u, 7u}) EXPECT_TRUE(f.TabelleItem[i]->isEnabled()) << i;
  EXPECT_TRUE(f.GraficiItem[1]->isEnabled());
  EXPECT_TRUE(f.GraficiItem[3]->isEnabled());
  EXPECT_EQ(f.TabelleItem[7]->shortcut(), QKeySequence(Qt::Key_F8));
  bool report = false;
  TestSupport::QuandoAperta<FRMREPORT>([&](FRMREPORT& r) {
    report = true;
    r.reject();
  });
  f.TabelleItem[7]->trigger();
  EXPECT_TRUE(report);
}

// A data page's Save writes the test through the real Save As: the test changed on the
// page is saved after it, and its file holds the change.
TEST_F(ShellPercorso, SaveOnADataPageLeavesTheTestSaved) {
  FRMMENU f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  Apri();
  ASSERT_EQ(Generale::ProvaSalvata[1], -1);
  Generale::AbilitaMenu();
  Autista a;
  a.Su<FRMINS_MANOV>([](FRMINS_MANOV* p) {
    Scrivi(p->TxtDati[3], "11500"); // the study speed
    Clic(p->CmdSalva);
  });
  a.Su<CommonDialog::DialogoFile>([](CommonDialog::DialogoFile* d) { RispondiFile(d, QStringLiteral("salvata")); });
  a.Su<FRMINS_MANOV>([](FRMINS_MANOV* p) { Clic(p->CmdChiudi); });
  ASSERT_TRUE(f.InserimentoItem[7]->isEnabled());
  f.InserimentoItem[7]->trigger();
  EXPECT_TRUE(a.Attendi());
  const QString file = Platform::PathToQString(LoadSaveFile::CartellaCorrente) + "/salvata.zrv";
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(Generale::Prove[1].Manovellismo.RegimeStudio, 11500) << "the page stored the speed typed";
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the test just saved is not unsaved";
  std::string c = LoadSaveFile::CartellaCorrente, n = "salvata.zrv";
  ShellTest::StatoIniziale();
  LUCI::ApriProva(c, n);
  ASSERT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Generale::Prove[1].Manovellismo.RegimeStudio, 11500) << "the file holds the change";
}

// The X quantity reaches the tracing: after piston travel (crank angle) the power graph
// (speed) has its curve, and piston travel after power is no vertical line.
TEST_F(ShellPercorso, FirstGraphAfterTheXQuantityChangesHasItsCurve) {
  Apri();
  Simula(8000, 10000, 500);
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseTempo; // a saved choice that differs
  CURVE c;
  c.resize(1200, 800);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  c.GraficiItem_Click(1);
  const int spostamento = Rossi(c.PicGrafico);
  c.CmdGrandezza[6]->click();
  const int potenza = Rossi(c.PicGrafico);
  c.CmdGrandezza[0]->click();
  const int dopo = Rossi(c.PicGrafico);
  EXPECT_GT(spostamento, 300);
  EXPECT_GT(potenza, 300) << "the power curve";
  EXPECT_GT(dopo, 300) << "piston travel after power";
}

// The graph window's menu bar keeps readable system colours over a black graph.
TEST_F(ShellPercorso, GraphWindowMenuBarIsReadable) {
  Apri();
  Grafici::Opzioni.ColoriScale.ColoreSfondo = 0;
  CURVE c;
  c.resize(1200, 800);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  const QImage img = c.Menu->grab().toImage();
  ASSERT_FALSE(img.isNull());
  const QColor fondo = img.pixelColor(img.width() - 3, img.height() / 2);
  int testo = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width() / 2; ++x) {
      const QColor p = img.pixelColor(x, y);
      testo +=
          std::abs(p.red() - fondo.red()) + std::abs(p.green() - fondo.green()) + std::abs(p.blue() - fondo.blue()) >
          150;
    }
  EXPECT_GT(testo, 30) << "the captions stand out of the bar";
  EXPECT_NE(c.Menu->palette().color(QPalette::Window), QColor(0, 0, 0));
}

// Every window's menus and buttons have distinct access keys; Alt+S opens the graph
// window's Scale menu, and neither it nor Esc closes the window.
TEST_F(ShellPercorso, AccessKeysAreDistinctAndEscKeepsTheGraphWindow) {
  Apri();
  FRMMENU f;
  CURVE c;
  c.resize(1200, 800);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  for (QWidget* w : {static_cast<QWidget*>(&c), static_cast<QWidget*>(&f)}) {
    const QList<QChar> chiavi = Platform::ChiaviFinestra(w);
    std::set<QChar> uniche(chiavi.begin(), chiavi.end());
    EXPECT_EQ(uniche.size(), static_cast<size_t>(chiavi.size())) << w->objectName().toStdString();
  }
  EXPECT_EQ(Platform::ChiaveAccesso(c.MenuItem[3]->menuAction()->text()), QChar(u'S'));
  EXPECT_NE(Platform::ChiaveAccesso(c.CmdPulsantiera[6]->text()), QChar(u'S'));
  QTest::keyClick(&c, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, TestSupport::Attesa()))
      << "Alt+S opens the Scale menu";
  // A button's access key clicks it about 100 ms after the key.
  QTest::qWait(300); // nothing may happen: a while with no button run shows that none was
  EXPECT_TRUE(c.isVisible()) << "Alt+S ran no button";
  if (QWidget* m = QApplication::activePopupWidget()) m->close();
  QTest::keyClick(&c, Qt::Key_Escape);
  QTest::qWait(50); // nothing may happen: Esc would reject the window at once
  EXPECT_TRUE(c.isVisible()) << "Esc keeps the graph window";
}

// Three tests, test 1 simulated: power and torque only while every test shown has
// results, so the two tests without them take the power graph away.
// A sweep 6000..14000 in steps of 200 has every speed in its curves and its table.
TEST_F(ShellPercorso, PowerButtonsWithThreeTestsAndEverySpeedInTheTable) {
  Apri();
  Simula(6000, 14000, 200);
  for (int i = 0; i <= 40; ++i)
    EXPECT_FLOAT_EQ(Generale::RegimePrestazioni[Generale::IndiceProva(i, 1)], 6000.0f + 200.0f * i) << i;
  {
    CURVE c;
    c.resize(1200, 800);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    c.CmdGrandezza[6]->click();
    const Tabelle::TabellaCostruita t = Tabelle::CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 0.0f);
    std::vector<std::string> righe;
    for (int r = 2; r < t.Griglia.Rows(); ++r) righe.push_back(Platform::Trim(t.Griglia.TextMatrix(r, 0)));
    ASSERT_GE(righe.size(), 41u) << [&] {
      std::string r;
      for (const auto& x : righe) r += x + " ";
      return r;
    }();
    for (int i = 0; i <= 40; ++i) EXPECT_EQ(std::stod(righe[static_cast<size_t>(i)]), 6000 + 200 * i) << i;
  }
  // Test 1's power graph on the screen, then two tests without results beside it (the
  // window redraws the graph it shows): not power without their curves, the piston travel.
  CURVE c;
  c.resize(1200, 800);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  c.CmdGrandezza[6]->click();
  EXPECT_GT(Rossi(c.PicGrafico), 300) << "test 1's power";
  EXPECT_TRUE(c.CmdGrandezza[6]->isEnabled());
  DatiProva p = Generale::Prove[1];
  p.Simulazione.RisultatiValidi = 0;
  Generale::Prove[2] = p;
  Generale::Prove[3] = p;
  Generale::ProvaCorrente = 3;
  c.Ridisegna();
  EXPECT_EQ(Grafici::GraficoCorrente, Grafici::GraficoSpostamento);
  EXPECT_FALSE(c.CmdGrandezza[6]->isEnabled()) << "two tests lack results";
  EXPECT_FALSE(c.CmdGrandezza[7]->isEnabled());
}

// Graph window -> port-area table -> developed view -> Graphs: back in the one graph
// window, never a second; the report and the tables are not opened twice either.
TEST_F(ShellPercorso, DevelopedViewGraphsReturnsToTheGraphWindowBeneath) {
  FRMMENU f;
  Apri();
  f.Form_Activate();
  int massimo = 0;
  QTimer conta;
  conta.setInterval(5);
  QObject::connect(&conta, &QTimer::timeout, [&] { massimo = std::max(massimo, FinestreGrafici()); });
  conta.start();
  Autista a;
  QPointer<CURVE> prima;
  bool tornata = false;
  a.Su<CURVE>([&](CURVE* c) {
    prima = c;
    c->TabelleItem_Click(5);
  });
  a.Su<FinestraTabellaLuci>([](FinestraTabellaLuci* t) { t->CmdSviluppo->click(); });
  a.Su<AREE_FRMSVIL>([](AREE_FRMSVIL* s) { s->CmdTools[2]->click(); });
  a.Su<CURVE>([&](CURVE* c) {
    tornata = c == prima.data();
    // The summary from here, and the graph button of that report: no second graph window.
    c->TabelleItem_Click(7);
  });
  a.Su<FRMREPORT>([](FRMREPORT* r) {
    Grafici::MostraGraficiDaReport();
    r->reject();
  });
  a.Su<CURVE>([](CURVE* c) { c->reject(); });
  f.GraficiItem_Click(1);
  EXPECT_TRUE(a.Attendi()) << a.Visti.size();
  EXPECT_TRUE(tornata) << "the first graph window is in front again";
  EXPECT_EQ(massimo, 1) << "graph windows open at once";
}

// The whole path as a user walks it: the engine opened with File > Open, the road from
// the exhaust page through the calibration page (speed typed, its run and question) to
// the speed page with typed values and the sweep watched to its end in a window that
// stays open; the graphs, tables and report, three printouts to PDF files named in the
// file dialog each job opens; Save As, New and Open. Every step goes through a menu item
// or a window's own controls; the machine the test main gives the program has no printer,
// so every printout asks for its PDF file.
TEST_F(ShellPercorso, JourneyThroughTheMainWindow) {
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
  Grafici::SetChiediFilePdf(nullptr); // the program's own file dialog asks each PDF's name
  QTemporaryDir uscita;
  FRMMENU f;
  f.resize(1200, 800);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // The reference engine's file, written as a test whose speed range was never entered.
  ScriviMotore(0, [](DatiProva& p) {
    p.Simulazione.RegimeIniziale = p.Simulazione.RegimeFinale = p.Simulazione.PassoRegime = 0;
  });
  ApriDalMenu(f, Banco::Motori[0].file);
  ASSERT_EQ(Generale::FileCaricato, -1);
  DatiSimulazione& s = Generale::Prove[1].Simulazione;

  // Exhaust page -> calibration page (speed typed, OK: run and question) -> speed page
  // -> sweep.
  msg.Answer(Platform::vbNo); // no bench comparison
  GuardiaSimulazione g0;
  Autista a;
  a.Su<FRMINS_SCARICO>([](FRMINS_SCARICO* p) { Clic(p->CmdNext); });
  a.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) {
    Scrivi(p->TxtDati[3], "9000");
    Clic(p->CmdOK);
  });
  a.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) {
    Scrivi(p->TxtDati[1], "10000");
    Scrivi(p->TxtDati[0], "8000");
    Scrivi(p->TxtDati[2], "500");
    Clic(p->CmdOK);
  });
  a.Su<FrmPrestazioni>([&](FrmPrestazioni* w) { g0.Segui(w); });
  f.InserimentoItem[14]->trigger();
  EXPECT_TRUE(a.Attendi()) << a.Visti.size();
  EXPECT_FALSE(Contiene(msg.Shown(), LOADTXT2::Testo(LOADTXT2::MsgBox, 1))) << "no range refused";
  EXPECT_TRUE(Contiene(msg.Shown(), LOADTXT2::Testo(LOADTXT2::MsgBox, 29))) << "the calibration question";
  EXPECT_TRUE(g0.Vista);
  EXPECT_TRUE(g0.ApertaDopo) << "the simulation window stays after the sweep";
  EXPECT_TRUE(g0.Diagramma) << "with its last diagram";
  ASSERT_EQ(s.RisultatiValidi, -1);
  EXPECT_EQ(s.RegimeTaratura, 9000);
  EXPECT_EQ(s.RegimeIniziale, 8000);
  EXPECT_EQ(s.RegimeFinale, 10000);
  ASSERT_TRUE(f.MenuItem[4]->isEnabled());
  ASSERT_TRUE(f.MenuItem[5]->isEnabled());

  // Each job's PDF file is named in the file dialog it opens.
  std::vector<QString> pdf;
  auto nomePdf = [&](QFileDialog* d) {
    pdf.push_back(uscita.filePath(QStringLiteral("stampa%1.pdf").arg(pdf.size() + 1)));
    RispondiFile(d, pdf.back());
  };

  // The graph window: the power graph drawn, then File > Print, confirmed.
  int rossi = 0;
  Autista g;
  g.Su<CURVE>([&](CURVE* c) {
    Clic(c->CmdGrandezza[6]);
    rossi = Rossi(c->PicGrafico);
    msg.Answer(Platform::vbYes); // print the graph now
    c->FileItem[12]->trigger();
  });
  g.Su<QFileDialog>(nomePdf);
  g.Su<CURVE>([](CURVE* c) { c->FileItem[23]->trigger(); });
  f.GraficiItem[1]->trigger();
  EXPECT_TRUE(g.Attendi());
  EXPECT_GT(rossi, 300) << "the power curve in red";

  // The tables menu: the quantity table printed, the port tables opened; F8's report
  // printed. Each window closed with Esc.
  Autista t;
  t.Su<FRMTAB>([](FRMTAB* w) { Clic(w->CommandStampa); });
  t.Su<QFileDialog>(nomePdf);
  t.Su<FRMTAB>([](FRMTAB* w) { QTest::keyClick(w, Qt::Key_Escape); });
  t.Su<FinestraTabellaLuci>([](FinestraTabellaLuci* w) { QTest::keyClick(w, Qt::Key_Escape); });
  t.Su<FRMREPORT>([](FRMREPORT* w) { Clic(w->CmdStampa); });
  t.Su<QFileDialog>(nomePdf);
  t.Su<FRMREPORT>([](FRMREPORT* w) { QTest::keyClick(w, Qt::Key_Escape); });
  f.TabelleItem[1]->trigger();
  f.TabelleItem[3]->trigger();
  f.TabelleItem[7]->trigger();
  EXPECT_TRUE(t.Attendi());

  // The three printouts, read back whole.
  ASSERT_EQ(pdf.size(), 3u) << "graph page, table, report";
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf[0], 1));
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf[1], 0)); // as many pages as 361 rows take
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf[2], 1));
  const QString grafico = TestSupport::TestoPdf(pdf[0]);
  EXPECT_TRUE(grafico.contains(QStringLiteral("Power"))) << grafico.left(500).toStdString();
  EXPECT_TRUE(grafico.contains(QStringLiteral("10000.0")));
  EXPECT_TRUE(TestSupport::TestoPdf(pdf[1]).contains(QStringLiteral("360")));
  const QString report = TestSupport::TestoPdf(pdf[2]);
  // The report opens on the exhaust page's tab, the page the road came from.
  EXPECT_TRUE(report.contains(QString::fromLatin1(LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 13).c_str())))
      << report.left(500).toStdString();
  // The printed graph page shows the power curve in red inside its plot frame (the test's
  // name stands in red elsewhere on the page). The page's places are in centimetres from
  // the printable area, which begins at the printer's margin.
  constexpr int dpi = 60;
  const QImage pagina = TestSupport::PaginaPdf(pdf[0], dpi);
  const double margine = Grafici::Stampante().pageLayout().margins(QPageLayout::Millimeter).left() / 10;
  const auto px = [margine](double cm) { return Platform::NInt((cm + margine) / 2.54 * dpi); };
  const PaginaStampa& ps = Grafici::Opzioni.Stampa;
  int rossiPagina = 0;
  for (int y = px(ps.MargineAltoStampa); y <= px(ps.BassoStampa); ++y)
    for (int x = px(ps.MargineSinistroStampa); x <= px(ps.DestraStampa); ++x) {
      const QColor c = pagina.valid(x, y) ? pagina.pixelColor(x, y) : QColor(Qt::white);
      rossiPagina += c.red() > 180 && c.green() < 90 && c.blue() < 90;
    }
  EXPECT_GT(rossiPagina, 30) << "the printed power curve";

  // Save As, New, Open: the values read back equal.
  const DatiProva salvata = Generale::Prove[1];
  const float potenza = Generale::PotenzaPrestazioni[Generale::IndiceProva(1, 1)];
  Autista sa;
  sa.Su<CommonDialog::DialogoFile>([](CommonDialog::DialogoFile* d) { RispondiFile(d, QStringLiteral("viaggio")); });
  f.FileItem[7]->trigger();
  EXPECT_TRUE(sa.Attendi());
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  f.FileItem[1]->trigger();
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "New empties the test";
  ApriDalMenu(f, "viaggio.zrv");
  const DatiProva& letta = Generale::Prove[1];
  EXPECT_EQ(letta.Manovellismo.Alesaggio, salvata.Manovellismo.Alesaggio);
  EXPECT_EQ(letta.Manovellismo.Corsa, salvata.Manovellismo.Corsa);
  EXPECT_EQ(letta.Scarico.Inserito, -1);
  EXPECT_EQ(letta.Simulazione.RegimeIniziale, 8000);
  EXPECT_EQ(letta.Simulazione.RegimeFinale, 10000);
  EXPECT_EQ(letta.Simulazione.RisultatiValidi, -1);
  EXPECT_FLOAT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(1, 1)], potenza);
}

// A brand-new test entered through the main window's own road: File > New, then every
// page in the order the program opens it, the engine's values typed into its boxes from
// the piston-port reference engine; the calibration run with its question, the speed
// range typed, the sweep watched to its end. What the road stored is the engine typed,
// and the Graphs menu opens on it.
TEST_F(ShellPercorso, NewTestWalkedPageByPageFromTheMainWindow) {
  DatiProva rif;
  Banco::CreaMotore(0, rif);
  // The port outlines are the developed view's own but for the exhaust's width (drawing
  // them by mouse is left to the developed view's tests); its default transfer port is
  // under 17 mm wide, and the duct is never wider than its port.
  rif.Alimentazione.LarghezzaTravasi[1] = 16.0f;
  // Where the reference engine has a page's own default, a value of its own.
  rif.Manovellismo.Alesaggio = 56.0f;
  rif.Manovellismo.LunghezzaBiella = 112.0f;
  rif.Luci[LuceScaricoPrincipale].AngoloMassimaApertura = 178.0f;
  rif.Luci[LuceAspirazione].AngoloApertura = 76.0f;
  rif.Alimentazione.LunghezzaTravasi = 75.0f;
  rif.Combustione.PotereCalorifico = 43000.0f;
  auto& e = rif.Scarico;
  e.PartizioniDivergente = 3;
  e.DiametriDivergente = {0, 70.0f, 95.0f, 115.0f, 0, 0, 0, 0, 0};
  e.LunghezzeDivergente = {0, 150.0f, 120.0f, 90.0f, 0, 0, 0, 0, 0};
  e.PartizioniConvergente = 2;
  e.DiametriConvergente = {0, 60.0f, 24.0f, 0, 0};
  e.LunghezzeConvergente = {0, 160.0f, 120.0f, 0, 0};
  rif.Simulazione.TemperaturaAmbiente = 24.0f;
  rif.Simulazione.UmiditaRelativa = 60.0f;
  constexpr float distanza = 3.5f, larghezzaScarico = 41.0f;
  Avvio::InstallaAperture(); // the port shape dialog opens from the developed view
  FRMMENU f;
  // Another engine opened first: New must leave nothing of it.
  MostraEApri(f, 1);
  ASSERT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 54);
  f.FileItem[1]->trigger();
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 0) << "New empties the test";
  ASSERT_TRUE(f.InserimentoItem[1]->isEnabled());

  // A value equal to what the box shows before typing proves nothing of the page: each
  // one typed differs from it.
  auto n = [](double v) { return QString::number(v).toLatin1(); };
  auto scrivi = [&](QLineEdit* c, double v) {
    EXPECT_NE(c->text().toDouble(), v) << c->objectName().toStdString() << " already shows " << v;
    Scrivi(c, n(v).constData());
  };
  msg.Answer(Platform::vbNo); // the calibration question: no bench comparison
  GuardiaSimulazione g;
  Autista a;
  // Port configuration: the default exhaust and first transfer pair, a click on the
  // intake half for the piston-port intake, and its extension (ticked by the page when
  // the intake appears) unticked.
  a.Su<AREE_CONFIGURAZIONE_LUCI>([](AREE_CONFIGURAZIONE_LUCI* p) {
    Clic(p->LblAsp[0]);
    Clic(p->ChkAsp);
    Clic(p->CmdNext);
  });
  a.Su<FRMINS_MANOV>([&](FRMINS_MANOV* p) {
    const auto& m = rif.Manovellismo;
    scrivi(p->TxtDati[0], m.Alesaggio);
    scrivi(p->TxtDati[1], m.Corsa);
    scrivi(p->TxtDati[2], m.LunghezzaBiella);
    scrivi(p->TxtDati[3], m.RegimeStudio);
    Clic(p->CmdNext);
  });
  // Port timing: opening and full-opening angles of the exhaust, transfer and intake.
  a.Su<FRMDISTR>([&](FRMDISTR* p) {
    const auto& l = rif.Luci;
    for (auto [k, luce] : {std::pair{0, LuceScaricoPrincipale}, {4, LuceTravaso1}, {12, LuceAspirazione}}) {
      scrivi(p->TxtDati[static_cast<size_t>(k)], l[static_cast<size_t>(luce)].AngoloApertura);
      scrivi(p->TxtDati[static_cast<size_t>(k + 1)], l[static_cast<size_t>(luce)].AngoloMassimaApertura);
    }
    Clic(p->CmdNext);
  });
  // Distances and the developed view (drawn outlines): the pages' own values.
  // Distances: the exhaust-transfer distance. The developed view: the exhaust clicked,
  // its width typed in the port shape dialog.
  a.Su<AREE_DISPOLUCI>([&](AREE_DISPOLUCI* p) {
    scrivi(p->TxtDati[4], distanza);
    Clic(p->CmdNext);
  });
  a.Su<AREE_FRMSVIL>([](AREE_FRMSVIL* s) {
    const auto& sup = s->PicSviluppo->Surface();
    const int mm = static_cast<int>(std::lround(sup.PixelsPerUnitX()));
    Clicca(s->PicSviluppo, QPoint(sup.DeviceWidth() / 2, sup.DeviceHeight() / 2 - 5 * mm));
  });
  a.Su<AREE_MENULUCI>([&](AREE_MENULUCI* d) {
    scrivi(d->TxtDati[0], larghezzaScarico);
    Clic(d->CmdOK);
  });
  a.Su<AREE_FRMSVIL>([](AREE_FRMSVIL* p) { Clic(p->CmdTools[1]); });
  a.Su<FRMINS_LAMELLE>([](FRMINS_LAMELLE* p) {
    Clic(p->OptAspLamellare[1]); // no reed valve: its petals' boxes and material go grey
    Clic(p->CmdNext);
  });
  a.Su<FRMINS_ALIMENTAZIONE>([&](FRMINS_ALIMENTAZIONE* p) {
    const auto& v = rif.Alimentazione;
    scrivi(p->TxtDatiAlimentazione[0], v.DiametroVenturi);
    scrivi(p->TxtDatiAlimentazione[1], v.LunghezzaCondottoAspirazione);
    scrivi(p->TxtDatiAlimentazione[2], v.AngoloCondottoAspirazione);
    scrivi(p->TxtDatiAlimentazione[3], v.VolumeCarter);
    scrivi(p->TxtLunghezzaTravaso, v.LunghezzaTravasi);
    scrivi(p->TxtLarghezzaTravaso[0], v.LarghezzaTravasi[1]); // the first pair's boxes
    scrivi(p->TxtAngoloTravaso[0], v.AngoloTravasi[1]);
    Clic(p->CmdNext);
  });
  a.Su<FRMINS_COMBUSTIONE>([&](FRMINS_COMBUSTIONE* p) {
    const auto& c = rif.Combustione;
    scrivi(p->TxtDatiCombustione[0], c.RapportoCompressione);
    scrivi(p->TxtDatiCombustione[1], c.AnticipoAccensione);
    scrivi(p->TxtDatiCombustione[2], c.RapportoAriaBenzina);
    scrivi(p->TxtDatiCombustione[3], c.RendimentoCombustione);
    scrivi(p->TxtDatiCombustione[4], c.PotereCalorifico);
    Clic(p->CmdNext);
  });
  a.Su<FRMINS_SCARICO>([&](FRMINS_SCARICO* p) {
    const auto& s = rif.Scarico;
    scrivi(p->TxtDatiScarico[4], s.PartizioniDivergente);
    scrivi(p->TxtDatiScarico[5], s.PartizioniConvergente);
    scrivi(p->TxtDatiScarico[3], s.AngoloCondottoScarico);
    scrivi(p->TxtL_cilindro, s.LunghezzaCondottoCilindro);
    scrivi(p->TxtDI_iniz, s.DiametroInizialeIngresso);
    scrivi(p->TxtDF_iniz, s.DiametroInizialeUscita);
    scrivi(p->TxtL_iniz, s.LunghezzaIniziale);
    for (size_t i = 1; i <= 3; ++i) {
      scrivi(p->TxtDF_div[i], s.DiametriDivergente[i]);
      scrivi(p->TxtL_div[i], s.LunghezzeDivergente[i]);
    }
    scrivi(p->TxtL_centr, s.LunghezzaCentrale);
    for (size_t i = 1; i <= 2; ++i) {
      scrivi(p->TxtDF_conv[i], s.DiametriConvergente[i]);
      scrivi(p->TxtL_conv[i], s.LunghezzeConvergente[i]);
    }
    scrivi(p->TxtL_fin, s.LunghezzaFinale);
    Clic(p->CmdNext);
  });
  a.Su<FrmDatiTaratura>([&](FrmDatiTaratura* p) {
    const auto& s = rif.Simulazione;
    scrivi(p->TxtDati[0], s.TemperaturaAmbiente);
    scrivi(p->TxtDati[1], s.PressioneAmbiente);
    scrivi(p->TxtDati[2], s.UmiditaRelativa);
    scrivi(p->TxtDati[3], s.RegimeTaratura);
    scrivi(p->TxtDati[4], s.TemperaturaScaricoTaratura);
    Clic(p->CmdOK);
  });
  a.Su<FRMDATISIMULAZIONE>([&](FRMDATISIMULAZIONE* p) {
    const auto& s = rif.Simulazione;
    scrivi(p->TxtDati[1], s.RegimeFinale);
    scrivi(p->TxtDati[0], s.RegimeIniziale);
    scrivi(p->TxtDati[2], s.PassoRegime);
    Clic(p->CmdOK);
  });
  a.Su<FrmPrestazioni>([&](FrmPrestazioni* w) { g.Segui(w); });
  f.InserimentoItem[1]->trigger();
  const bool percorsa = a.Attendi();
  std::string visti;
  for (const auto& v : a.Visti) visti += v + " ";
  for (const auto& m : msg.Shown()) visti += "| " + m.prompt;
  ASSERT_TRUE(percorsa) << "pages walked: " << visti;
  // The calibration question and no other message (a refused value would be one).
  const std::string domanda = LOADTXT2::Testo(LOADTXT2::MsgBox, 29);
  for (const auto& m : msg.Shown())
    if (m.prompt.rfind(domanda, 0) != 0) ADD_FAILURE() << "message on the way: " << m.prompt;
  EXPECT_TRUE(Contiene(msg.Shown(), domanda));
  EXPECT_TRUE(g.Vista);
  EXPECT_TRUE(g.ApertaDopo) << "the simulation window stays after the sweep";
  EXPECT_TRUE(g.Diagramma) << "with its last diagram";

  // The record the road stored is the engine typed.
  const DatiProva& d = Generale::Prove[1];
  const Campo campi[] = {
      {"bore", d.Manovellismo.Alesaggio, rif.Manovellismo.Alesaggio},
      {"stroke", d.Manovellismo.Corsa, rif.Manovellismo.Corsa},
      {"rod", d.Manovellismo.LunghezzaBiella, rif.Manovellismo.LunghezzaBiella},
      {"study speed", d.Manovellismo.RegimeStudio, rif.Manovellismo.RegimeStudio},
      {"exhaust opens", d.Luci[LuceScaricoPrincipale].AngoloApertura, rif.Luci[LuceScaricoPrincipale].AngoloApertura},
      {"exhaust full", d.Luci[LuceScaricoPrincipale].AngoloMassimaApertura,
       rif.Luci[LuceScaricoPrincipale].AngoloMassimaApertura},
      {"transfer opens", d.Luci[LuceTravaso1].AngoloApertura, rif.Luci[LuceTravaso1].AngoloApertura},
      {"transfer full", d.Luci[LuceTravaso1].AngoloMassimaApertura, rif.Luci[LuceTravaso1].AngoloMassimaApertura},
      {"intake opens", d.Luci[LuceAspirazione].AngoloApertura, rif.Luci[LuceAspirazione].AngoloApertura},
      {"intake full", d.Luci[LuceAspirazione].AngoloMassimaApertura, rif.Luci[LuceAspirazione].AngoloMassimaApertura},
      {"intake present", d.Luci[LuceAspirazione].Presente, rif.Luci[LuceAspirazione].Presente},
      {"reed", d.Lamelle.AspirazioneLamellare, rif.Lamelle.AspirazioneLamellare},
      {"venturi", d.Alimentazione.DiametroVenturi, rif.Alimentazione.DiametroVenturi},
      {"intake duct", d.Alimentazione.LunghezzaCondottoAspirazione, rif.Alimentazione.LunghezzaCondottoAspirazione},
      {"intake angle", d.Alimentazione.AngoloCondottoAspirazione, rif.Alimentazione.AngoloCondottoAspirazione},
      {"crankcase", d.Alimentazione.VolumeCarter, rif.Alimentazione.VolumeCarter},
      {"transfer duct", d.Alimentazione.LunghezzaTravasi, rif.Alimentazione.LunghezzaTravasi},
      {"transfer width", d.Alimentazione.LarghezzaTravasi[1], rif.Alimentazione.LarghezzaTravasi[1]},
      {"transfer angle", d.Alimentazione.AngoloTravasi[1], rif.Alimentazione.AngoloTravasi[1]},
      {"compression", d.Combustione.RapportoCompressione, rif.Combustione.RapportoCompressione},
      {"advance", d.Combustione.AnticipoAccensione, rif.Combustione.AnticipoAccensione},
      {"air-fuel", d.Combustione.RapportoAriaBenzina, rif.Combustione.RapportoAriaBenzina},
      {"efficiency", d.Combustione.RendimentoCombustione, rif.Combustione.RendimentoCombustione},
      {"heating value", d.Combustione.PotereCalorifico, rif.Combustione.PotereCalorifico},
      {"divergent parts", d.Scarico.PartizioniDivergente, rif.Scarico.PartizioniDivergente},
      {"convergent parts", d.Scarico.PartizioniConvergente, rif.Scarico.PartizioniConvergente},
      {"exhaust angle", d.Scarico.AngoloCondottoScarico, rif.Scarico.AngoloCondottoScarico},
      {"cylinder duct", d.Scarico.LunghezzaCondottoCilindro, rif.Scarico.LunghezzaCondottoCilindro},
      {"header in", d.Scarico.DiametroInizialeIngresso, rif.Scarico.DiametroInizialeIngresso},
      {"header out", d.Scarico.DiametroInizialeUscita, rif.Scarico.DiametroInizialeUscita},
      {"header length", d.Scarico.LunghezzaIniziale, rif.Scarico.LunghezzaIniziale},
      {"divergent 1", d.Scarico.DiametriDivergente[1], rif.Scarico.DiametriDivergente[1]},
      {"divergent 1 length", d.Scarico.LunghezzeDivergente[1], rif.Scarico.LunghezzeDivergente[1]},
      {"divergent 2", d.Scarico.DiametriDivergente[2], rif.Scarico.DiametriDivergente[2]},
      {"divergent 2 length", d.Scarico.LunghezzeDivergente[2], rif.Scarico.LunghezzeDivergente[2]},
      {"divergent 3", d.Scarico.DiametriDivergente[3], rif.Scarico.DiametriDivergente[3]},
      {"divergent 3 length", d.Scarico.LunghezzeDivergente[3], rif.Scarico.LunghezzeDivergente[3]},
      {"belly", d.Scarico.LunghezzaCentrale, rif.Scarico.LunghezzaCentrale},
      {"convergent 1", d.Scarico.DiametriConvergente[1], rif.Scarico.DiametriConvergente[1]},
      {"convergent 1 length", d.Scarico.LunghezzeConvergente[1], rif.Scarico.LunghezzeConvergente[1]},
      {"convergent 2", d.Scarico.DiametriConvergente[2], rif.Scarico.DiametriConvergente[2]},
      {"convergent 2 length", d.Scarico.LunghezzeConvergente[2], rif.Scarico.LunghezzeConvergente[2]},
      {"exhaust-transfer distance", LUCI::DistanzeProva(1)[4], distanza},
      {"exhaust width", d.Luci[LuceScaricoPrincipale].Larghezza, larghezzaScarico},
      {"tail", d.Scarico.LunghezzaFinale, rif.Scarico.LunghezzaFinale},
      {"ambient temperature", d.Simulazione.TemperaturaAmbiente, rif.Simulazione.TemperaturaAmbiente},
      {"ambient pressure", d.Simulazione.PressioneAmbiente, rif.Simulazione.PressioneAmbiente},
      {"humidity", d.Simulazione.UmiditaRelativa, rif.Simulazione.UmiditaRelativa},
      {"calibration speed", d.Simulazione.RegimeTaratura, rif.Simulazione.RegimeTaratura},
      {"exhaust temperature", d.Simulazione.TemperaturaScaricoTaratura, rif.Simulazione.TemperaturaScaricoTaratura},
      {"first speed", d.Simulazione.RegimeIniziale, rif.Simulazione.RegimeIniziale},
      {"last speed", d.Simulazione.RegimeFinale, rif.Simulazione.RegimeFinale},
      {"speed step", d.Simulazione.PassoRegime, rif.Simulazione.PassoRegime},
  };
  for (const auto& c : campi) EXPECT_NEAR(c.letto, c.atteso, 1e-3 * std::max(1.0, std::abs(c.atteso))) << c.nome;
  for (int16_t* flag : {&Generale::Prove[1].ConfigurazioneInserita, &Generale::Prove[1].Manovellismo.Inserito,
                        &Generale::Prove[1].DistribuzioneInserita, &Generale::Prove[1].DistanzeInserite,
                        &Generale::Prove[1].LuciInserite, &Generale::Prove[1].Lamelle.Inserito,
                        &Generale::Prove[1].Alimentazione.Inserito, &Generale::Prove[1].Combustione.Inserito,
                        &Generale::Prove[1].Scarico.Inserito})
    EXPECT_EQ(*flag, -1);
  EXPECT_EQ(d.Simulazione.RisultatiValidi, -1) << "the sweep stored its results";

  // The Graphs menu opens on the new test.
  ASSERT_TRUE(f.MenuItem[4]->isEnabled());
  int rossi = 0;
  Autista gr;
  gr.Su<CURVE>([&](CURVE* c) {
    Clic(c->CmdGrandezza[6]);
    rossi = Rossi(c->PicGrafico);
    c->FileItem[23]->trigger();
  });
  f.GraficiItem[1]->trigger();
  EXPECT_TRUE(gr.Attendi());
  EXPECT_GT(rossi, 300) << "the new test's power curve";
}

// The reed valve pack of the reed-valve engine, opened with File > Open and reached from
// the Input menu: every box typed with a value unlike the one it shows, another petal
// material chosen, Next; the record holds what was typed.
TEST_F(ShellPercorso, ReedPageStoresEveryDetailTyped) {
  FRMMENU f;
  MostraEApri(f, 1);
  ASSERT_EQ(Generale::Prove[1].Lamelle.AspirazioneLamellare, -1);
  ASSERT_TRUE(f.InserimentoItem[11]->isEnabled());
  // Box, value; the free length and the stop radius come before the stop height, whose
  // limits follow them.
  const std::pair<size_t, double> valori[] = {{0, 6},  {1, 6},  {2, 16}, {3, 0.35}, {4, 14}, {5, 26},
                                              {6, 1.5}, {7, 30}, {8, 22}, {10, 45},  {9, 8.5}};
  Autista a;
  a.Su<FRMINS_LAMELLE>([&](FRMINS_LAMELLE* p) {
    for (auto [k, v] : valori) {
      QLineEdit* c = p->TxtDatiPaccoLamellare[k];
      EXPECT_NE(c->text().toDouble(), v) << "box " << k << " already shows " << v;
      Scrivi(c, QByteArray::number(v).constData());
    }
    // The reference engine's petals are carbon: glass fibre instead.
    EXPECT_TRUE(p->OptMaterialePetali[1]->isChecked()) << "carbon petals shown";
    Clic(p->OptMaterialePetali[2]);
    Clic(p->CmdNext);
  });
  a.Su<FRMINS_ALIMENTAZIONE>([](FRMINS_ALIMENTAZIONE* p) { Clic(p->CmdChiudi); });
  f.InserimentoItem[11]->trigger();
  const bool percorsa = a.Attendi();
  std::string messaggi;
  for (const auto& m : msg.Shown()) messaggi += m.prompt + " | ";
  ASSERT_TRUE(percorsa) << "messages: " << messaggi;
  EXPECT_EQ(Generale::Prove[1].Lamelle.Materiale, "V") << "glass fibre";
  const DatiLamelle& l = Generale::Prove[1].Lamelle;
  const Campo campi[] = {{"petals", l.NumeroPetali, 6},         {"ports", l.NumeroLuci, 6},
                         {"petal width", l.LarghezzaPetalo, 16}, {"thickness", l.Spessore, 0.35},
                         {"port width", l.LarghezzaLuce, 14},    {"port length", l.LunghezzaLuce, 26},
                         {"port radius", l.RaggioLuce, 1.5},     {"free length", l.LunghezzaLibera, 30},
                         {"tip half-angle", l.SemiangoloCuspide, 22}, {"stop height", l.AltezzaStop, 8.5},
                         {"stop radius", l.RaggioStop, 45}};
  for (const auto& c : campi) EXPECT_NEAR(c.letto, c.atteso, 1e-4 * std::max(1.0, std::abs(c.atteso))) << c.nome;
  EXPECT_EQ(l.Inserito, -1);
}
