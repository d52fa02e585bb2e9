// The File menus reach the printer set-up, the page-layout window and the graph
// printout: a reference engine in the graph window, its layout window opened from File
// item 11 and its Print button, redirected to a PDF file, give one page with the curve
// inside the graph area and green frames round the marked areas.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <cstring>
#include <memory>

#include "platform/Path.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/CURVE.h"
#include "graphs/GraficiCurve.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "project/StatoEsecuzione.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"

namespace {

struct ShellStampaGrafico : ShellTest::Fixture {
  void SetUp() override {
    Fixture::SetUp();
    Grafici::StampaSuFilePdf(Pdf());
    Grafici::RipristinaImpostazioniStampa();
  }
  QString Pdf() const { return cartella->dir.filePath(QStringLiteral("grafico.pdf")); }
};

// Runs f on the page-layout window once it is shown modally; f closes it.
void AllaFinestra(const std::function<void(PREVIEW&)>& f) { TestSupport::QuandoAperta<PREVIEW>(f); }

// A folder for screenshots when ZARVEL_SHOTS names one.
QString Cartellafoto() { return qEnvironmentVariable("ZARVEL_SHOTS"); }

// A session of the user's: reference engine 0 opened in the main window, the graph window
// shown, f run on it.
void Sessione(const std::function<void(CURVE&)>& f) {
  FRMMENU m;
  ShellTest::ApriMotore(0);
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  f(c);
}

// Landscape paper chosen in the graph window's printer set-up (File item 10).
void CartaOrizzontale(CURVE& c) {
  Grafici::SetDialogoStampante([](QPrinter& pr) {
    pr.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  c.FileItem[10]->trigger();
  Grafici::SetDialogoStampante(nullptr);
}

// File > Print in the graph window (File item 12): the confirmation answered Yes, and no
// question after it (one about areas off the paper would be answered No); a whole PDF page.
void StampaConLaSolaConferma(CURVE& c, const QString& pdf) {
  TestSupport::ScriptedMessages msgs;
  msgs.Answer(Platform::vbYes);
  msgs.Answer(Platform::vbNo);
  c.FileItem[12]->trigger();
  ASSERT_EQ(msgs.Shown().size(), 1u) << msgs.Shown().back().prompt;
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 1));
}

} // namespace

TEST_F(ShellStampaGrafico, MainWindowFileItem11OpensTheLayoutOnly) {
  FRMMENU m;
  EXPECT_TRUE(static_cast<bool>(Grafici::Comandi.ImpostaStampante));
  EXPECT_TRUE(static_cast<bool>(Grafici::Comandi.Anteprima));
  EXPECT_TRUE(static_cast<bool>(Grafici::Comandi.Stampa));
  bool vista = false;
  AllaFinestra([&](PREVIEW& w) {
    vista = true;
    EXPECT_FALSE(w.CmdChiudi->isEnabled());
    EXPECT_FALSE(w.CmdStampa->isEnabled());
    EXPECT_EQ(Generale::AnteprimaStampaAperta, -1);
    w.close();
  });
  ASSERT_TRUE(m.FileItem[11]->isEnabled()) << "File 11 is a command of the main window";
  m.FileItem[11]->trigger();
  EXPECT_TRUE(vista);
  EXPECT_EQ(Grafici::AnteprimaDaGrafici, 0);
  EXPECT_EQ(Generale::AnteprimaStampaAperta, 0);
  EXPECT_TRUE(QFile::exists(Platform::PathToQString(LUCI::PercorsoOpzioni())));
}

TEST_F(ShellStampaGrafico, GraphWindowPrintsFromItsLayoutWindow) {
  FRMMENU m;
  std::string dir = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "porta125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(dir, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  Generale::Prove[1].Note = "Piston-port reference engine";
  Generale::Prove[1].NomeFile = nome; // as a test saved under that name carries it
  Grafici::Opzioni.ColoriScale.ColoriProve[1] = 0xFF;
  CURVE c;
  c.resize(1280, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  EXPECT_TRUE(c.FileItem[11]->isEnabled());
  EXPECT_TRUE(c.FileItem[12]->isEnabled());
  EXPECT_TRUE(c.CmdPulsantiera[14]->isEnabled());

  TestSupport::ScriptedMessages msgs;
  msgs.Answer(Platform::vbYes);
  AllaFinestra([&](PREVIEW& w) {
    EXPECT_TRUE(w.CmdChiudi->isEnabled());
    EXPECT_TRUE(w.CmdStampa->isEnabled());
    EXPECT_TRUE(w.LblAreaStampa[5]->isVisible());
    if (!Cartellafoto().isEmpty()) {
      const QDir foto(Cartellafoto());
      w.grab().save(foto.filePath("page-layout-window.png"));
      w.SSTabGrafico->setCurrentIndex(1);
      w.LblAreaStampa_DblClick(AreaDatiGenerali);
      w.grab().save(foto.filePath("page-layout-grid-tab-and-content-view.png"));
      w.CmdOK3_Click();
      w.SSTabGrafico->setCurrentIndex(0);
      w.CmdCambiaTxt_Click();
      w.grab().save(foto.filePath("page-layout-change-notes.png"));
      w.FrmChange->hide();
    }
    w.CmdStampa->click();
    w.CmdChiudi->click();
  });
  c.FileItem_Click(11);
  EXPECT_EQ(Grafici::AnteprimaDaGrafici, 1);
  ASSERT_EQ(msgs.Shown().size(), 1u); // the confirmation only: no fit question from the window
  EXPECT_EQ(Grafici::DestinazioneDisegno, 0);

  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
  constexpr int dpi = 60;
  const QImage img = TestSupport::PaginaPdf(Pdf(), dpi);
  ASSERT_FALSE(img.isNull());
  if (!Cartellafoto().isEmpty()) img.save(QDir(Cartellafoto()).filePath("printed-graph-page.png"));
  const QString t = TestSupport::TestoPdf(Pdf());
  EXPECT_TRUE(t.contains("porta125.zrv"));
  EXPECT_TRUE(t.contains("Piston-port reference engine"));

  const PaginaStampa& p = Grafici::Opzioni.Stampa;
  auto px = [&](double cm) { return Platform::NInt((cm + 0.35) / 2.54 * dpi); };
  auto conta = [&](double x0, double y0, double x1, double y1, auto pred) {
    int n = 0;
    for (int y = px(y0); y <= px(y1); ++y)
      for (int x = px(x0); x <= px(x1); ++x)
        if (img.valid(x, y) && pred(img.pixelColor(x, y))) ++n;
    return n;
  };
  // Test 1's curve (red) inside the plot frame, its file name in its colour in area 2,
  // no red below.
  auto rosso = [](QColor q) { return q.red() > 180 && q.green() < 90 && q.blue() < 90; };
  EXPECT_GT(conta(p.MargineSinistroStampa, p.MargineAltoStampa, p.DestraStampa, p.BassoStampa, rosso), 40);
  EXPECT_GT(
      conta(p.Sinistro[AreaCodiceProgetto], p.Superiore[AreaCodiceProgetto], 8, p.Inferiore[AreaCodiceProgetto], rosso),
      3);
  EXPECT_EQ(conta(0, p.Superiore[AreaDatiGenerali], 20, 27, rosso), 0);
  // Green frames round the general data and the notes.
  auto verde = [](QColor q) { return q.green() > 90 && q.red() < 80 && q.blue() < 80; };
  for (int a : {AreaDatiGenerali, AreaNoteLibere})
    EXPECT_GT(conta(p.Sinistro[size_t(a)] - 0.1, p.Superiore[size_t(a)], p.Sinistro[size_t(a)] + 0.1,
                    p.Inferiore[size_t(a)], verde),
              10)
        << a;
}

namespace {

// Reference engine k written into the project folder with a sweep of its own from n0 to
// n1 rpm by passo (power rising with speed), as a swept test is saved.
void MotoreSpazzato(int k, float n0, float n1, float passo) {
  DatiProva p;
  Banco::CreaMotore(k, p);
  p.Simulazione.RegimeIniziale = n0;
  p.Simulazione.RegimeFinale = n1;
  p.Simulazione.PassoRegime = passo;
  p.Simulazione.RisultatiValidi = -1;
  Generale::Prove[1] = p;
  for (int i = 0; i <= LoadSaveFile::PuntiPrestazioni(p.Simulazione); ++i) {
    const size_t r = Generale::IndiceProva(i, 1);
    Generale::RegimePrestazioni[r] = n0 + passo * static_cast<float>(i);
    Generale::PotenzaPrestazioni[r] = 10.0f + static_cast<float>(i);
    Generale::CoppiaPrestazioni[r] = 1.2f;
  }
  LUCI::DistanzeProva(1) = Banco::DistanzeMotore(k);
  std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[k].file;
  int16_t slot = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(dir, nome, slot));
}

// The numbers of the line of a page's text that holds `primo` as a word, in order.
std::vector<double> NumeriDellaRiga(const QString& pagina, const QString& primo) {
  for (const QString& riga : pagina.split('\n')) {
    const QStringList parole = riga.split(' ', Qt::SkipEmptyParts);
    if (!parole.contains(primo)) continue;
    std::vector<double> v;
    for (const QString& p : parole) v.push_back(p.toDouble());
    return v;
  }
  return {};
}

} // namespace

// Two tests swept over different speed ranges, compared on the Power graph and printed
// through the graph window's File > Print: every page prints under its plot the speed
// numbers of the axis it draws. The summary spans both sweeps, each test's own page its
// own sweep (the other test hidden there widens nothing).
TEST_F(ShellStampaGrafico, EveryPagePrintsTheSpeedNumbersOfItsOwnAxis) {
  MotoreSpazzato(0, 5000, 12000, 250);
  MotoreSpazzato(1, 5000, 7000, 1000);
  ShellTest::StatoIniziale();
  Grafici::StampaSuFilePdf(Pdf());
  Grafici::RipristinaImpostazioniStampa();
  for (int16_t t = 1; t <= 2; ++t) {
    Generale::ProvaCorrente = t;
    std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[t - 1].file;
    LUCI::ApriProva(dir, nome);
    ASSERT_EQ(Generale::FileCaricato, -1) << nome;
  }
  ASSERT_EQ(Generale::ProvaCorrente, 2);
  FRMMENU m;
  CURVE c;
  c.resize(1280, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  ShellTest::Clicca(c.CmdGrandezza[6]); // Power
  ASSERT_EQ(Grafici::GraficoCorrente, Grafici::GraficoPotenza);
  TestSupport::ScriptedMessages msgs;
  msgs.Answer(Platform::vbYes);
  c.FileItem[12]->trigger();
  ASSERT_EQ(msgs.Shown().size(), 1u) << "the confirmation alone";
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 3));

  // The tick labels: from the first speed by the step, one per division.
  auto tacche = [](double da, double a, double passo) {
    std::vector<double> v;
    for (double x = da; x <= a + 0.5; x += passo) v.push_back(x);
    return v;
  };
  struct Caso {
    int pagina;
    std::vector<double> etichette;
  } casi[] = {{1, tacche(5000, 12000, 1000)}, {2, tacche(5000, 12000, 1000)}, {3, tacche(5000, 7250, 250)}};
  for (const Caso& k : casi) {
    const QString testo = TestSupport::TestoPdf(Pdf(), k.pagina, k.pagina);
    EXPECT_EQ(NumeriDellaRiga(testo, QStringLiteral("5000.0")), k.etichette) << "page " << k.pagina << ":\n"
                                                                               << testo.toStdString();
  }
}

// The user's landscape page survives a restart: Printer setup > Landscape, Print page
// setup with the graph area's top typed as 3, Esc; the program ends and starts again (its
// options file written and read back, a new printer made): Print page setup shows the
// same landscape layout, and Print prints it at once (its areas fit the printable area
// the PDF choice's margins leave on A4 across: no question about areas outside the
// paper); the options file keeps that layout.
TEST_F(ShellStampaGrafico, TheLandscapeLayoutSurvivesARestart) {
  Grafici::StampaSuStampanteDiSistema(); // the printer a start makes
  ASSERT_TRUE(Grafici::StampaPdf()) << "the paper is the PDF choice's: the test main gives the program a machine "
                                       "without printers";
  const PaginaStampa& p = Grafici::Opzioni.Stampa;
  // The user's sessions: the graph window's File menu, the dialogs answered as a user does.
  Sessione([&](CURVE& c) {
    CartaOrizzontale(c);
    ASSERT_EQ(p.Verticale, 0);
    AllaFinestra([](PREVIEW& w) {
      QLineEdit* alto = w.TxtMargini[2]; // the graph area's top
      ShellTest::Clicca(alto);
      QTest::keyClick(alto, Qt::Key_Home);
      QTest::keyClick(alto, Qt::Key_End, Qt::ShiftModifier);
      QTest::keyClicks(alto, "3");
      QTest::keyClick(alto, Qt::Key_Return);
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    c.FileItem[11]->trigger();
  });
  ASSERT_FLOAT_EQ(p.Superiore[AreaGrafico], 3.0f);
  ASSERT_EQ(p.Verticale, 0);
  const PaginaStampa utente = p;

  // The end writes the options file; a start reads it and makes its printer anew.
  ASSERT_TRUE(LUCI::SalvaOpzioni());
  ShellTest::StatoIniziale();
  Grafici::StampaSuStampanteDiSistema();
  LUCI::LeggiOpzioni();
  EXPECT_EQ(Grafici::Stampante().pageLayout().orientation(), QPageLayout::Landscape);
  Sessione([&](CURVE& c) {
    std::vector<std::string> alti;
    auto guarda = [&alti](PREVIEW& w) {
      alti.push_back(w.TxtMargini[2]->text().toStdString());
      QTest::keyClick(&w, Qt::Key_Escape);
    };
    AllaFinestra(guarda);
    c.FileItem[11]->trigger();
    EXPECT_EQ(alti, (std::vector<std::string>{"3"})) << "the page setup shows the user's layout";
    // Print: the confirmation alone (a question would be answered No), the file's name
    // asked as the PDF choice asks it.
    TestSupport::ScriptedMessages msgs;
    msgs.Answer(Platform::vbYes);
    msgs.Answer(Platform::vbNo);
    const auto chiedi = Grafici::SetChiediFilePdf([this](const QString&) { return std::optional<QString>(Pdf()); });
    c.FileItem[12]->trigger();
    Grafici::SetChiediFilePdf(chiedi);
    ASSERT_EQ(msgs.Shown().size(), 1u) << msgs.Shown().back().prompt;
    ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
    const QImage pagina = TestSupport::PaginaPdf(Pdf(), 20);
    EXPECT_GT(pagina.width(), pagina.height()) << "the page across";
  });
  // Read back from the file, the layout is the user's.
  LUCI::LeggiOpzioni();
  EXPECT_EQ(0, std::memcmp(&p.Sinistro, &utente.Sinistro, sizeof p.Sinistro));
  EXPECT_EQ(0, std::memcmp(&p.Destro, &utente.Destro, sizeof p.Destro));
  EXPECT_EQ(0, std::memcmp(&p.Superiore, &utente.Superiore, sizeof p.Superiore));
  EXPECT_EQ(0, std::memcmp(&p.Inferiore, &utente.Inferiore, sizeof p.Inferiore));
  EXPECT_EQ(p.Verticale, 0);
}

// A test after one that chose landscape paper and made its layout (the options, the paper
// stored in the settings) starts, as every test, from the state a fresh program has: its
// graph printout on upright A4 asks nothing but the confirmation. (Carried over, the
// landscape layout lies off the upright paper: the printout asks whether to correct it and
// opens the page layout, which nobody in that test answers.)
TEST_F(ShellStampaGrafico, APrintoutAfterALandscapeLayoutTestAsksOnlyItsConfirmation) {
  // The earlier test: landscape paper chosen in the printer set-up, its layout made.
  Grafici::StampaSuStampanteDiSistema();
  Sessione(CartaOrizzontale);
  ASSERT_EQ(Grafici::Opzioni.Stampa.Verticale, 0) << "the earlier test's landscape layout";

  // The next test, from its start as the test main makes it, in a program folder of its own:
  // its printouts go to a PDF file on upright A4, the layout as it finds it.
  cartella.reset();
  TestSupport::StatoDiPartenza();
  ShellTest::Fixture::SetUp();
  Grafici::StampaSuFilePdf(Pdf());
  Sessione([this](CURVE& c) {
    ASSERT_NO_FATAL_FAILURE(StampaConLaSolaConferma(c, Pdf()));
    const QImage pagina = TestSupport::PaginaPdf(Pdf(), 20);
    EXPECT_LT(pagina.width(), pagina.height()) << "the page upright";
  });
}

// A layout made for A4 across with 5 mm margins, then a printer whose margins are 15 mm:
// File > Print asks whether to correct the layout, and the question names each area that
// lies outside, with its edges, and the printable size the user has to fit them in. No
// prints nothing.
TEST_F(ShellStampaGrafico, TheQuestionAboutAreasOffThePaperNamesThem) {
  Grafici::StampaSuFilePdf(Pdf(), 5, 600, false, QPageSize::A4);
  FRMMENU m;
  ShellTest::ApriMotore(0);
  CURVE c;
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  Grafici::SetDialogoStampante([](QPrinter& pr) {
    pr.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  c.FileItem[10]->trigger();
  Grafici::SetDialogoStampante(nullptr);
  const PaginaStampa& p = Grafici::Opzioni.Stampa;
  ASSERT_EQ(p.Verticale, 0);
  const float notesBottom = p.Inferiore[AreaNoteLibere];
  // Another printer, whose margins are wider; the layout is the one made above.
  Grafici::StampaSuFilePdf(Pdf(), 15, 600, true, QPageSize::A4);
  QFile::remove(Pdf());
  const auto area = Grafici::AreaStampabileStampante();
  ASSERT_TRUE(area);
  ASSERT_GT(notesBottom, area->Altezza) << "the notes area is off the new paper";

  TestSupport::ScriptedMessages msgs;
  msgs.Answer(Platform::vbYes);
  msgs.Answer(Platform::vbNo);
  c.FileItem[12]->trigger();
  ASSERT_EQ(msgs.Shown().size(), 2u);
  const std::string domanda = msgs.Shown().back().prompt;
  namespace L = LOADTXT2;
  EXPECT_EQ(domanda.rfind(L::Testo(L::MsgBox, 14), 0), 0u) << domanda;
  EXPECT_NE(domanda.find("\n" + L::Testo(L::Preview, 24) + ": "), std::string::npos) << "the notes area: " << domanda;
  EXPECT_NE(domanda.find(L::Testo(L::Preview, 13) + " " + Grafici::TestoLimite(notesBottom) + " cm"), std::string::npos)
      << "its bottom edge: " << domanda;
  EXPECT_NE(domanda.find(L::Testo(L::MsgBox, 90) + ": " + Grafici::TestoLimite(area->Larghezza) + " x " +
                         Grafici::TestoLimite(area->Altezza) + " cm."),
            std::string::npos)
      << domanda;
  EXPECT_EQ(domanda.find(L::Testo(L::Preview, 17)), std::string::npos) << "the logo is on the paper: " << domanda;
  EXPECT_FALSE(QFile::exists(Pdf())) << "No prints nothing";
}

// Landscape paper chosen in the printer set-up (A4 and A5, with the PDF choice's 5 mm
// margins) gets the default layout for it; File > Print then asks nothing but the
// confirmation, and every marked area's green frame is on the page, whole.
TEST_F(ShellStampaGrafico, ALandscapeDefaultLayoutPrintsWithoutAQuestion) {
  struct Carta {
    const char* nome;
    QPageSize::PageSizeId formato;
  } carte[] = {{"A4 landscape", QPageSize::A4}, {"A5 landscape", QPageSize::A5}};
  for (const Carta& carta : carte) {
    SCOPED_TRACE(carta.nome);
    Grafici::StampaSuFilePdf(Pdf(), 5, 600, false, QPageSize::A4);
    QFile::remove(Pdf());
    FRMMENU m;
    ShellTest::ApriMotore(0);
    Generale::Prove[1].Note = "Piston-port reference engine"; // notes to frame
    CURVE c;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    Grafici::SetDialogoStampante([&carta](QPrinter& pr) {
      pr.setPageSize(QPageSize(carta.formato));
      pr.setPageOrientation(QPageLayout::Landscape);
      return true;
    });
    c.FileItem[10]->trigger();
    Grafici::SetDialogoStampante(nullptr);
    const PaginaStampa& p = Grafici::Opzioni.Stampa;
    ASSERT_EQ(p.Verticale, 0) << "the default layout for landscape paper";
    const auto area = Grafici::AreaStampabileStampante();
    ASSERT_TRUE(area);

    ASSERT_NO_FATAL_FAILURE(StampaConLaSolaConferma(c, Pdf()));

    constexpr int dpi = 100;
    const QImage img = TestSupport::PaginaPdf(Pdf(), dpi);
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.width(), img.height()) << "landscape";
    auto px = [&](double cm) { return Platform::NInt((cm + 0.5) / 2.54 * dpi); };
    auto verde = [](QColor q) { return q.green() > 90 && q.red() < 80 && q.blue() < 80; };
    // Along each edge of a frame, most of its length is green.
    auto bordo = [&](double x0, double y0, double x1, double y1) {
      int n = 0, tutti = 0;
      for (int y = px(y0); y <= px(y1); ++y)
        for (int x = px(x0); x <= px(x1); ++x) {
          ++tutti;
          for (int dy = -2; dy <= 2; ++dy)
            if (img.valid(x, y + dy) && verde(img.pixelColor(x, y + dy))) {
              ++n;
              break;
            }
        }
      return double(n) / std::max(1, tutti);
    };
    for (int a : {AreaCodiceProgetto, AreaDatiGenerali, AreaNoteLibere}) {
      SCOPED_TRACE(a);
      const size_t i = size_t(a);
      ASSERT_EQ(p.Visibile[i], -1);
      EXPECT_LE(p.Inferiore[i], area->Altezza + 1e-4);
      EXPECT_LE(p.Destro[i], area->Larghezza + 1e-4);
      EXPECT_GT(bordo(p.Sinistro[i], p.Inferiore[i], p.Destro[i], p.Inferiore[i]), 0.9) << "bottom edge";
      EXPECT_GT(bordo(p.Sinistro[i], p.Superiore[i], p.Destro[i], p.Superiore[i]), 0.9) << "top edge";
    }
  }
}
