// Printing stays within reach whatever the machine's print queues do while the program
// runs. The machine's printers come to the program through the layer the tests set
// (Grafici::SetStampantiMacchina); its queues are stand-ins, each writing into a file of
// its own. A queue removed with another remaining, every queue removed, the print server
// stopped and back with a default, a queue made default, a queue or a paper chosen in the
// set-up: after each, every Printer set-up shows its dialog and every Print either sends
// its job to a queue the machine has (no name asked) or writes the PDF choice's file under
// the name it asks; never nothing, and never a word of a missing printer.
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "graphs/CURVE.h"
#include "platform/MessageService.h"
#include "report/FRMREPORT.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmPrestazioni.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "timing/FRMDISTR.h"

namespace {

namespace L = LOADTXT2;

const std::string SceltaPdf = "PDF choice";

struct ShellCodeStampa : ShellTest::Fixture {
  void TearDown() override {
    g.reset();
    m.reset();
    Grafici::SetStampantiMacchina({});
    Grafici::SetDialogoStampante(nullptr);
    Grafici::SetChiediFilePdf(nullptr);
    Grafici::StampaSuStampanteDiSistema();
    ShellTest::Fixture::TearDown();
  }
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    q1 = File("q1.pdf");
    q2 = File("q2.pdf");
    scelto = File("chosen.pdf");
  }
  QString File(const char* nome) const { return cartella->dir.filePath(QString::fromLatin1(nome)); }
  // The program started on a machine with queues q1, its default, and q2; the first
  // reference engine open in the graph window.
  void Avvia();
  // The files of the machine's two queues, q1 and q2, and the name given to the PDF choice.
  QString q1, q2, scelto;
  std::unique_ptr<FRMMENU> m;
  std::unique_ptr<CURVE> g;
};

// A machine with these queues, the one named `predefinita` its default (none: no default).
// A queue takes every job into its file, on A4 upright with 3.5 mm margins.
Grafici::StampantiMacchina Macchina(const QStringList& code, const QString& predefinita = {}) {
  Grafici::StampantiMacchina m;
  if (!predefinita.isEmpty()) m.predefinita = TestSupport::StampanteSostituta(predefinita).predefinita;
  m.ancora = [code](const QPrinter& p) { return code.contains(p.outputFileName()); };
  return m;
}

// What a printer prints to: one of these queues' files, or the PDF choice (a file named by
// each job).
std::string Uscita(const QPrinter& p, const QStringList& code) {
  if (p.outputFormat() != QPrinter::PdfFormat) return "printer " + p.printerName().toStdString();
  return code.contains(p.outputFileName()) ? p.outputFileName().toStdString() : SceltaPdf;
}

// Those of the files that exist, which then go.
QStringList Scritti(const QStringList& file) {
  QStringList scritti;
  for (const QString& f : file)
    if (QFile::exists(f)) scritti << f;
  for (const QString& f : scritti) QFile::remove(f);
  return scritti;
}

// A PDF's first page, in points.
QSize Foglio(const QString& pdf) { return TestSupport::PaginaPdf(pdf, 72).size(); }
// A paper: its sheet in points, and its printable area in cm with the queues' 3.5 mm margins.
struct Carta {
  QSize foglio;
  double larghezza, altezza;
};
const Carta A4{{595, 842}, 20.3, 29.0}, A5Orizzontale{{595, 420}, 20.3, 14.1};

void ShellCodeStampa::Avvia() {
  Grafici::SetStampantiMacchina(Macchina({q1, q2}, q1));
  Grafici::StampaSuStampanteDiSistema();
  m = ShellTest::FinestraPrincipale();
  ShellTest::ApriMotore(0);
  g = std::make_unique<CURVE>();
  g->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
}

// A road to a printout: it opens its window and presses its Print.
using Strada = std::function<void(FRMMENU&, CURVE&)>;
// The window of the graph window's Tables menu item `voce`, its Print pressed.
template <class W> Strada DaTabelle(int voce, QPushButton* W::*stampa) {
  return [voce, stampa](FRMMENU&, CURVE& g) {
    ShellTest::QuandoApertaPoiChiudi<W>([stampa](W& w) { ShellTest::Clicca(w.*stampa); });
    g.TabelleItem[voce]->trigger();
  };
}

} // namespace

// One run of the program through the changes of the print server, in order. After
// each change: the main window's and the graph window's Printer setup..., the page layout's
// Printer set-up (each shown as the system's dialog shows it, its list of printers moved on
// to q2 and another paper, then cancelled), then the page layout's Print and the graph
// window's Print. Each prints on the queue the program follows or to the PDF choice, on the
// paper chosen last; the cancelled set-ups change nothing.
TEST_F(ShellCodeStampa, EverySetUpAndPrintFollowsTheQueuesAsTheyChange) {
  // A set-up accepted through the main window's File > Printer setup....
  auto accetta = [](std::function<void(QPrinter&)> scelta) {
    return [scelta](FRMMENU& m) {
      Grafici::SetDialogoStampante([scelta](QPrinter& p) {
        scelta(p);
        return true;
      });
      m.FileItem[10]->trigger();
    };
  };
  struct Passo {
    const char* cosa;
    std::function<void(FRMMENU&)> sceltaUtente; // a set-up accepted first
    std::optional<Grafici::StampantiMacchina> macchina;
    QString coda; // where the jobs go: a queue's file, or empty for the PDF choice
    Carta carta;
  } passi[] = {
      {"q1 the default at the start", {}, std::nullopt, q1, A4},
      {"q1 removed, q2 remaining without a default", {}, Macchina({q2}), {}, A4},
      {"the print server stopped", {}, Macchina({}), {}, A4},
      {"the server back with q1 the default", {}, Macchina({q1, q2}, q1), {}, A4},
      {"q2 chosen in the set-up", accetta([this](QPrinter& p) { p.setOutputFileName(q2); }), std::nullopt, q2, A4},
      // The system's dialog leaves the path in its file box on the printer.
      {"the PDF choice chosen in the set-up", accetta([this](QPrinter& p) { p.setOutputFileName(File("print.pdf")); }),
       std::nullopt, {}, A4},
      {"q2 chosen again", accetta([this](QPrinter& p) { p.setOutputFileName(q2); }), std::nullopt, q2, A4},
      {"q1 made the default", {}, Macchina({q1, q2}, q1), q2, A4},
      {"A5 across chosen, then q2 removed",
       accetta([](QPrinter& p) {
         p.setPageSize(QPageSize(QPageSize::A5));
         p.setPageOrientation(QPageLayout::Landscape);
       }),
       Macchina({q1}, q1), q1, A5Orizzontale},
      {"q1 removed and q2 back as the default", {}, Macchina({q2}, q2), q2, A5Orizzontale},
      {"every queue removed", {}, Macchina({}), {}, A5Orizzontale},
  };

  ASSERT_NO_FATAL_FAILURE(Avvia());
  TestSupport::ScriptedMessages msgs;
  int nomiChiesti = 0;
  Grafici::SetChiediFilePdf([&](const QString&) {
    ++nomiChiesti;
    return std::optional<QString>(scelto);
  });

  for (const Passo& passo : passi) {
    SCOPED_TRACE(passo.cosa);
    TestSupport::CasoTabella caso;
    if (passo.sceltaUtente) passo.sceltaUtente(*m);
    if (passo.macchina) Grafici::SetStampantiMacchina(*passo.macchina);
    msgs.Clear();
    nomiChiesti = 0;
    std::vector<std::string> dialoghi;
    // The system's dialog moves the printer it shows as its list moves, cancelled or not.
    Grafici::SetDialogoStampante([&](QPrinter& p) {
      dialoghi.push_back(Uscita(p, {q1, q2}));
      p.setOutputFileName(q2);
      p.setPageSize(QPageSize(QPageSize::Letter));
      return false;
    });
    const std::string attesa = passo.coda.isEmpty() ? SceltaPdf : passo.coda.toStdString();
    const QString stampato = passo.coda.isEmpty() ? scelto : passo.coda;
    // A Print's job: into the file expected, on the paper expected, and nowhere else.
    auto verifica = [&](const char* strada) {
      SCOPED_TRACE(strada);
      EXPECT_TRUE(TestSupport::PdfIntegro(stampato, 1)) << stampato.toStdString();
      EXPECT_EQ(Foglio(stampato), passo.carta.foglio);
      EXPECT_EQ(Scritti({q1, q2, scelto}), QStringList{stampato}) << "the files printed into";
    };

    m->FileItem[10]->trigger();
    g->FileItem[10]->trigger();
    bool vista = false;
    TestSupport::QuandoAperta<PREVIEW>([&](PREVIEW& w) {
      vista = true;
      ShellTest::Clicca(w.CmdImposta);
      msgs.Answer(Platform::vbYes); // Print the graph now?
      ShellTest::Clicca(w.CmdStampa);
      verifica("the page layout's Print");
      w.CmdChiudi->click();
    });
    g->FileItem[11]->trigger();
    EXPECT_TRUE(vista);
    msgs.Answer(Platform::vbYes);
    g->FileItem[12]->trigger();
    verifica("the graph window's Print");

    EXPECT_EQ(dialoghi, std::vector<std::string>(3, attesa)) << "every set-up showed its dialog";
    std::vector<std::string> detti;
    for (const Platform::MessageRequest& r : msgs.Shown()) detti.push_back(r.prompt);
    EXPECT_EQ(detti, std::vector<std::string>(2, L::Testo(L::MsgBox, 12))) << "only the question before each Print";
    EXPECT_EQ(nomiChiesti, passo.coda.isEmpty() ? 2 : 0) << "the PDF choice asks each job's file name";
    // The margins go with the paper to a printer that replaces a queue gone: the layout made
    // for the printable area still fits.
    const auto area = Grafici::AreaStampabileStampante();
    ASSERT_TRUE(area);
    EXPECT_NEAR(area->Larghezza, passo.carta.larghezza, 1e-6);
    EXPECT_NEAR(area->Altezza, passo.carta.altezza, 1e-6);
  }
}

// The queue the program prints on removed while "Print the graph now?" waits for its answer:
// the job reached nothing, which the program says; the next Print writes the PDF choice's
// file.
TEST_F(ShellCodeStampa, AQueueRemovedDuringAPrintIsSaidAndTheNextPrintIsWritten) {
  ASSERT_NO_FATAL_FAILURE(Avvia());
  Grafici::SetChiediFilePdf([&](const QString&) { return std::optional<QString>(scelto); });
  std::vector<std::string> detti;
  const Platform::MessagePresenter prima = Platform::SetMessagePresenter([&](const Platform::MessageRequest& r) {
    detti.push_back(r.prompt);
    if (r.prompt != L::Testo(L::MsgBox, 12)) return Platform::DefaultAnswer(r.style);
    if (detti.size() == 1) Grafici::SetStampantiMacchina(Macchina({q2}));
    return int(Platform::vbYes);
  });
  g->FileItem[12]->trigger();
  EXPECT_EQ(detti, (std::vector<std::string>{L::Testo(L::MsgBox, 12), L::Testo(L::MsgBox, 11) + "."}));
  EXPECT_FALSE(QFile::exists(scelto));
  g->FileItem[12]->trigger();
  Platform::SetMessagePresenter(prima);
  EXPECT_EQ(detti.size(), 3u) << detti.back();
  EXPECT_TRUE(TestSupport::PdfIntegro(scelto, 1));
}

// Every Print with the default queue gone, q2 remaining, and no set-up before it: the
// printout is written to the PDF choice under the name it asks, without a word.
TEST_F(ShellCodeStampa, EveryPrintFollowsAQueueThatWent) {
  TestSupport::CopiaDalProgramma(QStringLiteral("prest.ini"), File("prest.ini"));
  TestSupport::ScriptedMessages msgs;
  const std::pair<const char*, Strada> strade[] = {
      {"the graph window's Print",
       [&](FRMMENU&, CURVE& g) {
         msgs.Answer(Platform::vbYes);
         g.FileItem[12]->trigger();
       }},
      {"the page layout's Print",
       [&](FRMMENU&, CURVE& g) {
         ShellTest::QuandoApertaPoiChiudi<PREVIEW>([&](PREVIEW& w) {
           msgs.Answer(Platform::vbYes);
           ShellTest::Clicca(w.CmdStampa);
         });
         g.FileItem[11]->trigger();
       }},
      {"the displayed quantities table", DaTabelle<FRMTAB>(1, &FRMTAB::CommandStampa)},
      {"the kinematics table", DaTabelle<FRMTAB>(2, &FRMTAB::CommandStampa)},
      {"the port heights table", DaTabelle<FinestraTabellaLuci>(4, &FinestraTabellaLuci::CmdStampa)},
      {"the report", DaTabelle<FRMREPORT>(7, &FRMREPORT::CmdStampa)},
      {"the timing diagram",
       [](FRMMENU& m, CURVE&) {
         ShellTest::QuandoAperta<FRMDISTR>([](FRMDISTR& w) {
           ShellTest::Clicca(w.CmdStampa);
           w.close();
         });
         m.GraficiItem[3]->trigger();
       }},
      {"the simulation diagram",
       [](FRMMENU& m, CURVE&) {
         // A run of two speeds from the main window's Simulation menu, printed when it is over
         // (Print stays greyed while it runs).
         DatiSimulazione& s = Generale::Prove[1].Simulazione;
         s.RegimeIniziale = 10000;
         s.RegimeFinale = 10200;
         s.PassoRegime = 200;
         bool stampato = false;
         QTimer finita;
         finita.setInterval(5);
         QObject::connect(&finita, &QTimer::timeout, [&] {
           auto* w = dynamic_cast<FrmPrestazioni*>(QApplication::activeModalWidget());
           if (stampato || !w || !w->isVisible() || !w->CmdStampa->isEnabled()) return;
           stampato = true;
           ShellTest::Clicca(w->CmdStampa);
           ShellTest::Clicca(w->CmdChiudi);
         });
         finita.start();
         ShellTest::QuandoApertaPoiChiudi<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE& p) { ShellTest::Clicca(p.CmdOK); });
         m.MenuItem[2]->trigger();
         EXPECT_TRUE(stampato) << "the run ended and was printed";
       }},
  };

  ASSERT_NO_FATAL_FAILURE(Avvia());
  int nomiChiesti = 0;
  Grafici::SetChiediFilePdf([&](const QString&) {
    ++nomiChiesti;
    return std::optional<QString>(scelto);
  });
  for (const auto& [cosa, strada] : strade) {
    SCOPED_TRACE(cosa);
    TestSupport::CasoTabella caso;
    // The program printing on q1, the default; then q1 removed.
    Grafici::SetStampantiMacchina(Macchina({q1, q2}, q1));
    Grafici::StampaSuStampanteDiSistema();
    Grafici::SetStampantiMacchina(Macchina({q2}));
    msgs.Clear();
    nomiChiesti = 0;
    strada(*m, *g);
    EXPECT_EQ(nomiChiesti, 1) << "the PDF choice asked the file's name";
    EXPECT_TRUE(TestSupport::PdfIntegro(scelto, 0));
    EXPECT_EQ(Scritti({q1, q2, scelto}), QStringList{scelto}) << "the files printed into";
    std::vector<std::string> detti;
    for (const Platform::MessageRequest& r : msgs.Shown())
      if (r.prompt != L::Testo(L::MsgBox, 12)) detti.push_back(r.prompt);
    EXPECT_EQ(detti, std::vector<std::string>{}) << "besides the graph's question before printing";
  }
}
