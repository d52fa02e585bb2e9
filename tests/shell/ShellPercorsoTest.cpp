// The designer's path through the real main window: the menus the loaded tests enable,
// the calibration and the sweep watched to its end, the graph window's menus and curves,
// the tables and the report, printing to PDF files through the printer set-up's PDF
// choice, Save As, New and Open, and the roads between windows that must never open a
// window twice.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>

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
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "project/Calcoli.h"
#include "project/CommonDialogForm.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/ProveNonSalvate.h"
#include "report/FRMREPORT.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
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

// Acts on the modal windows as they come up, once each, in the order given: an action
// waits for a window of its type. It runs from a timer of its own, so an action that
// opens a modal window leaves the watch going.
class Autista : public QObject {
public:
  struct Azione {
    std::function<bool(QWidget*)> prende;
    std::function<void(QWidget*)> esegui;
  };
  Autista() {
    inizio_.start();
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { Guarda(); });
    timer_.start();
  }
  template <class W> void Su(std::function<void(W*)> f) {
    azioni_.push_back({[](QWidget* w) { return dynamic_cast<W*>(w) && w->isVisible(); },
                       [f](QWidget* w) { f(dynamic_cast<W*>(w)); }});
  }
  // Every window seen, by class, in order.
  std::vector<std::string> Visti;
  bool Finito() const { return azioni_.empty(); }

private:
  void Guarda() {
    QWidget* w = QApplication::activeModalWidget();
    // A window nobody answers fails the test instead of hanging it.
    if (w && inizio_.elapsed() > 90000) {
      ADD_FAILURE() << "unanswered " << w->metaObject()->className();
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      return;
    }
    if (!w || w == ultimo_.data()) return;
    if (azioni_.empty()) return;
    if (!azioni_.front().prende(w)) return;
    Visti.push_back(w->metaObject()->className());
    ultimo_ = w;
    auto esegui = azioni_.front().esegui;
    azioni_.erase(azioni_.begin());
    QPointer<QWidget> p = w;
    QTimer::singleShot(0, this, [esegui, p] {
      if (p) esegui(p.data());
    });
  }
  QTimer timer_;
  QElapsedTimer inizio_;
  std::vector<Azione> azioni_;
  QPointer<QWidget> ultimo_;
};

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

void NomeFile(CommonDialog::DialogoFile& d, const QString& nome) {
  if (auto* e = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) e->setText(nome);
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
// window, never waited on): seen, still open a while after the end, with its last
// diagram; then closed with Close.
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
      if (fine.elapsed() < 300) return; // still there a while after the end
      guarda.stop();
      ApertaDopo = sim->isVisible();
      Diagramma = Rossi(sim->PicGrafico) > 50;
      sim->CmdChiudi->click();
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

// A data page's Save writes the test through the real Save As: the test is saved after
// it, and closing asks nothing.
TEST_F(ShellPercorso, SaveOnADataPageLeavesTheTestSaved) {
  FRMMENU f;
  Apri();
  Generale::ProvaSalvata[1] = -1;
  Autista a;
  a.Su<FRMINS_MANOV>([](FRMINS_MANOV* p) { p->CmdSalva->click(); });
  a.Su<CommonDialog::DialogoFile>([](CommonDialog::DialogoFile* d) {
    NomeFile(*d, QStringLiteral("salvata"));
    d->accept();
  });
  a.Su<FRMINS_MANOV>([](FRMINS_MANOV* p) { p->CmdChiudi->click(); });
  f.ChiamaManovellismo();
  QTest::qWait(50);
  EXPECT_TRUE(a.Finito());
  EXPECT_TRUE(QFile::exists(QString::fromLatin1(LoadSaveFile::CartellaCorrente.c_str()) + "/salvata.zrv"));
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "the test just saved is not unsaved";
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
  QTest::qWait(200);
  EXPECT_TRUE(c.isVisible()) << "Alt+S ran no button";
  if (QWidget* m = QApplication::activePopupWidget()) m->close();
  QTest::keyClick(&c, Qt::Key_Escape);
  QTest::qWait(50);
  EXPECT_TRUE(c.isVisible()) << "Esc keeps the graph window";
}

// Three tests, test 1 simulated: its power graph keeps its Power and Torque buttons.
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
  // Test 1's power graph on the screen, then two tests without results compared in (the
  // window redraws the graph it shows).
  CURVE c;
  c.resize(1200, 800);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  c.CmdGrandezza[6]->click();
  DatiProva p = Generale::Prove[1];
  p.Simulazione.RisultatiValidi = 0;
  Generale::Prove[2] = p;
  Generale::Prove[3] = p;
  Generale::ProvaCorrente = 3;
  c.GraficiItem_Click(7);
  EXPECT_GT(Rossi(c.PicGrafico), 300) << "test 1's power";
  EXPECT_TRUE(c.CmdGrandezza[6]->isEnabled());
  EXPECT_TRUE(c.CmdGrandezza[7]->isEnabled());
  c.CmdGrandezza[0]->click();
  EXPECT_FALSE(c.CmdGrandezza[6]->isEnabled()) << "two tests still lack results";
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
  QTest::qWait(50);
  EXPECT_TRUE(a.Finito()) << a.Visti.size();
  EXPECT_TRUE(tornata) << "the first graph window is in front again";
  EXPECT_EQ(massimo, 1) << "graph windows open at once";
}

// The whole path: the road from the exhaust page to a calibration run with its question,
// the speed page with typed values, the sweep watched to its end in a window that stays
// open, the graphs, tables and report, three printouts to PDF files through the PDF
// choice of the printer set-up, Save As, New and Open.
TEST_F(ShellPercorso, JourneyThroughTheMainWindow) {
  QTemporaryDir uscita;
  FRMMENU f;
  f.resize(1200, 800);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  Apri();
  // A test whose speed range has never been entered, as a new test's.
  DatiSimulazione& s = Generale::Prove[1].Simulazione;
  s.RegimeIniziale = s.RegimeFinale = s.PassoRegime = 0;
  s.RegimeTaratura = 9000;
  s.ConfrontoBanco = 0;
  f.Form_Activate();

  // Exhaust page -> calibration page (OK: run and question) -> speed page -> sweep.
  msg.Answer(Platform::vbNo); // no bench comparison
  GuardiaSimulazione g0;
  Autista a;
  a.Su<FRMINS_SCARICO>([](FRMINS_SCARICO* p) { p->CmdNext->click(); });
  a.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) { p->CmdOK->click(); });
  a.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) {
    Scrivi(p->TxtDati[1], "10000");
    Scrivi(p->TxtDati[0], "8000");
    Scrivi(p->TxtDati[2], "500");
    p->CmdOK->click();
  });
  a.Su<FrmPrestazioni>([&](FrmPrestazioni* w) { g0.Segui(w); });
  f.ChiamaScarico();
  QTest::qWait(50);
  EXPECT_TRUE(a.Finito()) << a.Visti.size();
  EXPECT_FALSE(Contiene(msg.Shown(), LOADTXT2::Testo(LOADTXT2::MsgBox, 1))) << "no range refused";
  EXPECT_TRUE(Contiene(msg.Shown(), LOADTXT2::Testo(LOADTXT2::MsgBox, 29))) << "the calibration question";
  EXPECT_TRUE(g0.Vista);
  EXPECT_TRUE(g0.ApertaDopo) << "the simulation window stays after the sweep";
  EXPECT_TRUE(g0.Diagramma) << "with its last diagram";
  ASSERT_EQ(s.RisultatiValidi, -1);
  EXPECT_EQ(s.RegimeIniziale, 8000);
  EXPECT_EQ(s.RegimeFinale, 10000);

  // The graphs menu, and the power graph drawn.
  f.Form_Activate();
  ASSERT_TRUE(f.MenuItem[4]->isEnabled());
  ASSERT_TRUE(f.MenuItem[5]->isEnabled());

  // The printer set-up's PDF choice; the file names answered per job.
  Grafici::SetDialogoStampante([](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    return true;
  });
  f.FileItem_Click(10);
  ASSERT_TRUE(Grafici::StampaPdf());
  std::vector<QString> pdf;
  Grafici::SetChiediFilePdf([&](const QString&) {
    pdf.push_back(uscita.filePath(QStringLiteral("stampa%1.pdf").arg(pdf.size() + 1)));
    return std::optional<QString>(pdf.back());
  });

  int rossi = 0;
  Autista g;
  g.Su<CURVE>([&](CURVE* c) {
    c->CmdGrandezza[6]->click();
    rossi = Rossi(c->PicGrafico);
    msg.Answer(Platform::vbYes); // print the graph now
    c->FileItem_Click(12);
    c->reject();
  });
  f.GraficiItem[1]->trigger();
  QTest::qWait(50);
  EXPECT_TRUE(g.Finito());
  EXPECT_GT(rossi, 300) << "the power curve in red";

  // The tables menu: the quantity table printed, the port tables opened; F8's report printed.
  Autista t;
  t.Su<FRMTAB>([](FRMTAB* w) {
    w->CommandStampa->click();
    w->reject();
  });
  f.TabelleItem[1]->trigger();
  bool altezze = false;
  TestSupport::QuandoAperta<FinestraTabellaLuci>([&](FinestraTabellaLuci& w) {
    altezze = true;
    w.reject();
  });
  f.TabelleItem[3]->trigger();
  Autista r;
  r.Su<FRMREPORT>([](FRMREPORT* w) {
    w->CmdStampa->click();
    w->reject();
  });
  f.TabelleItem[7]->trigger();
  QTest::qWait(50);
  EXPECT_TRUE(t.Finito());
  EXPECT_TRUE(altezze);
  EXPECT_TRUE(r.Finito());
  ASSERT_EQ(pdf.size(), 3u) << "graph page, table, report";
  for (const QString& p : pdf) EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
  const QString grafico = Strumento("pdftotext", {"-layout", pdf[0], "-"});
  if (!grafico.isEmpty()) {
    EXPECT_TRUE(grafico.contains(QStringLiteral("Power"))) << grafico.left(500).toStdString();
    EXPECT_TRUE(grafico.contains(QStringLiteral("10000.0")));
    EXPECT_TRUE(Strumento("pdftotext", {"-layout", pdf[1], "-"}).contains(QStringLiteral("360")));
    EXPECT_FALSE(Strumento("pdftotext", {"-layout", pdf[2], "-"}).trimmed().isEmpty());
    // The printed graph page shows the power curve in red.
    const QString png = uscita.filePath(QStringLiteral("pagina"));
    Strumento("pdftoppm", {"-r", "60", "-png", "-singlefile", pdf[0], png});
    const QImage pagina(png + ".png");
    int rossiPagina = 0;
    for (int y = 0; y < pagina.height(); ++y)
      for (int x = 0; x < pagina.width(); ++x) {
        const QColor c = pagina.pixelColor(x, y);
        rossiPagina += c.red() > 180 && c.green() < 90 && c.blue() < 90;
      }
    EXPECT_GT(rossiPagina, 30) << "the printed power curve";
  }

  // Save As, New, Open: the values read back equal.
  const DatiProva salvata = Generale::Prove[1];
  const float potenza = Generale::PotenzaPrestazioni[Generale::IndiceProva(1, 1)];
  Autista sa;
  sa.Su<CommonDialog::DialogoFile>([](CommonDialog::DialogoFile* d) {
    NomeFile(*d, QStringLiteral("viaggio"));
    d->accept();
  });
  f.FileItem_Click(7);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
  f.FileItem_Click(1);
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, 0) << "New empties the test";
  Autista ap;
  ap.Su<CommonDialog::DialogoFile>([](CommonDialog::DialogoFile* d) {
    NomeFile(*d, QStringLiteral("viaggio.zrv"));
    d->accept();
  });
  ap.Su<CURVE>([](CURVE* c) { c->reject(); });
  f.FileItem_Click(2);
  QTest::qWait(50);
  EXPECT_TRUE(ap.Finito());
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
  // The port outlines are the developed view's own (drawing them by mouse is left to the
  // developed view's tests); its default transfer port is under 17 mm wide, and the duct
  // is never wider than its port.
  rif.Alimentazione.LarghezzaTravasi[1] = 16.0f;
  FRMMENU f;
  f.resize(1200, 800);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  Apri(1); // another engine loaded first: New must leave nothing of it
  f.FileItem[1]->trigger();
  EXPECT_EQ(Generale::Prove[1].Manovellismo.Alesaggio, 0) << "New empties the test";
  f.Form_Activate();
  ASSERT_TRUE(f.InserimentoItem[1]->isEnabled());

  auto n = [](double v) { return QString::number(v).toLatin1(); };
  auto scrivi = [&](QLineEdit* c, double v) { Scrivi(c, n(v).constData()); };
  msg.Answer(Platform::vbNo); // the calibration question: no bench comparison
  GuardiaSimulazione g;
  Autista a;
  // Port configuration: the default exhaust and first transfer pair, a click on the
  // intake half for the piston-port intake, and its extension (ticked by the page when
  // the intake appears) unticked.
  a.Su<AREE_CONFIGURAZIONE_LUCI>([](AREE_CONFIGURAZIONE_LUCI* p) {
    QTest::mouseClick(p->LblAsp[0], Qt::LeftButton);
    p->ChkAsp->click();
    p->CmdNext->click();
  });
  a.Su<FRMINS_MANOV>([&](FRMINS_MANOV* p) {
    const auto& m = rif.Manovellismo;
    scrivi(p->TxtDati[0], m.Alesaggio);
    scrivi(p->TxtDati[1], m.Corsa);
    scrivi(p->TxtDati[2], m.LunghezzaBiella);
    scrivi(p->TxtDati[3], m.RegimeStudio);
    p->CmdNext->click();
  });
  // Port timing: opening and full-opening angles of the exhaust, transfer and intake.
  a.Su<FRMDISTR>([&](FRMDISTR* p) {
    const auto& l = rif.Luci;
    for (auto [k, luce] : {std::pair{0, LuceScaricoPrincipale}, {4, LuceTravaso1}, {12, LuceAspirazione}}) {
      scrivi(p->TxtDati[static_cast<size_t>(k)], l[static_cast<size_t>(luce)].AngoloApertura);
      scrivi(p->TxtDati[static_cast<size_t>(k + 1)], l[static_cast<size_t>(luce)].AngoloMassimaApertura);
    }
    p->CmdNext->click();
  });
  // Distances and the developed view (drawn outlines): the pages' own values.
  a.Su<AREE_DISPOLUCI>([](AREE_DISPOLUCI* p) { p->CmdNext->click(); });
  a.Su<AREE_FRMSVIL>([](AREE_FRMSVIL* p) { p->CmdTools[1]->click(); });
  a.Su<FRMINS_LAMELLE>([](FRMINS_LAMELLE* p) {
    p->OptAspLamellare[1]->click(); // no reed valve
    p->OptMaterialePetali[1]->click();
    p->CmdNext->click();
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
    p->CmdNext->click();
  });
  a.Su<FRMINS_COMBUSTIONE>([&](FRMINS_COMBUSTIONE* p) {
    const auto& c = rif.Combustione;
    scrivi(p->TxtDatiCombustione[0], c.RapportoCompressione);
    scrivi(p->TxtDatiCombustione[1], c.AnticipoAccensione);
    scrivi(p->TxtDatiCombustione[2], c.RapportoAriaBenzina);
    scrivi(p->TxtDatiCombustione[3], c.RendimentoCombustione);
    scrivi(p->TxtDatiCombustione[4], c.PotereCalorifico);
    p->CmdNext->click();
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
    for (size_t i = 1; i <= 2; ++i) {
      scrivi(p->TxtDF_div[i], s.DiametriDivergente[i]);
      scrivi(p->TxtL_div[i], s.LunghezzeDivergente[i]);
    }
    scrivi(p->TxtL_centr, s.LunghezzaCentrale);
    scrivi(p->TxtDF_conv[1], s.DiametriConvergente[1]);
    scrivi(p->TxtL_conv[1], s.LunghezzeConvergente[1]);
    scrivi(p->TxtL_fin, s.LunghezzaFinale);
    p->CmdNext->click();
  });
  a.Su<FrmDatiTaratura>([&](FrmDatiTaratura* p) {
    const auto& s = rif.Simulazione;
    scrivi(p->TxtDati[0], s.TemperaturaAmbiente);
    scrivi(p->TxtDati[1], s.PressioneAmbiente);
    scrivi(p->TxtDati[2], s.UmiditaRelativa);
    scrivi(p->TxtDati[3], s.RegimeTaratura);
    scrivi(p->TxtDati[4], s.TemperaturaScaricoTaratura);
    p->CmdOK->click();
  });
  a.Su<FRMDATISIMULAZIONE>([&](FRMDATISIMULAZIONE* p) {
    const auto& s = rif.Simulazione;
    scrivi(p->TxtDati[1], s.RegimeFinale);
    scrivi(p->TxtDati[0], s.RegimeIniziale);
    scrivi(p->TxtDati[2], s.PassoRegime);
    p->CmdOK->click();
  });
  a.Su<FrmPrestazioni>([&](FrmPrestazioni* w) { g.Segui(w); });
  f.InserimentoItem[1]->trigger();
  QTest::qWait(50);
  std::string visti;
  for (const auto& v : a.Visti) visti += v + " ";
  for (const auto& m : msg.Shown()) visti += "| " + m.prompt;
  ASSERT_TRUE(a.Finito()) << "pages walked: " << visti;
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
      {"belly", d.Scarico.LunghezzaCentrale, rif.Scarico.LunghezzaCentrale},
      {"convergent 1", d.Scarico.DiametriConvergente[1], rif.Scarico.DiametriConvergente[1]},
      {"convergent 1 length", d.Scarico.LunghezzeConvergente[1], rif.Scarico.LunghezzeConvergente[1]},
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
  f.Form_Activate();
  ASSERT_TRUE(f.MenuItem[4]->isEnabled());
  int rossi = 0;
  Autista gr;
  gr.Su<CURVE>([&](CURVE* c) {
    c->CmdGrandezza[6]->click();
    rossi = Rossi(c->PicGrafico);
    c->reject();
  });
  f.GraficiItem[1]->trigger();
  QTest::qWait(50);
  EXPECT_TRUE(gr.Finito());
  EXPECT_GT(rossi, 300) << "the new test's power curve";
}
