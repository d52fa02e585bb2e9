// The report window: opening, test choice, tabs, measures, the buttons that lead on and
// the printout of the tab in front.
#include <QApplication>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Path.h"
#include "ReportTestSupport.h"
#include "core/GeneraleReport.h"
#include "core/GeneraleUnita.h"
#include "entry/FRMINS_SCARICO.h"
#include "entry/PercorsoDati.h"
#include "platform/ChiaviAccesso.h"
#include "platform/Text.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "report/FRMREPORT.h"
#include "shell/FRMMENU.h"

namespace L = LOADTXT2;

namespace {

// A test with crank and port data; other groups as the flags say.
DatiProva Prova(float alesaggio, float areaScarico) {
  DatiProva p;
  p.Manovellismo.Alesaggio = alesaggio;
  p.Manovellismo.Corsa = 54;
  p.Manovellismo.RegimeStudio = 9000;
  p.Manovellismo.Cilindrata = 123.7f;
  p.Manovellismo.Inserito = -1;
  p.LuciInserite = -1;
  p.Luci[LuceScaricoPrincipale].Presente = -1;
  p.Luci[LuceScaricoPrincipale].AreaAlPMI = areaScarico;
  return p;
}

// A click as the pointer gives it: on the control's window, at the control's centre.
void Clicca(QWidget* c) {
  ASSERT_TRUE(c && c->isVisible() && c->isEnabled());
  QWidget* finestra = c->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(finestra));
  QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, c->mapTo(finestra, c->rect().center()));
}

} // namespace

class ReportWindow : public PrintFolder {
protected:
  void SetUp() override {
    PrintFolder::SetUp();
    Generale::Prove[1] = Prova(54, 350);
    Generale::ProvaCorrente = 1;
  }
  // Opens the report as its opener does (or as `apri` opens it) and runs `fai` on it while
  // it is shown; the report is closed afterwards unless `fai` closed it.
  void Apri(
      const std::function<void(FRMREPORT&)>& fai,
      const std::function<void()>& apri = [] { Grafici::ChiamaRiepilogo(); }) {
    bool fatto = false;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
      auto* r = qobject_cast<FRMREPORT*>(QApplication::activeModalWidget());
      if (!r || fatto) return;
      fatto = true;
      fai(*r);
      if (r->isVisible()) r->CmdChiudi->click();
    });
    t.start();
    apri();
    EXPECT_TRUE(fatto);
  }
  static QString Valore(FRMREPORT& r, int row) { return r.LblValori[size_t(row)]->text(); }
};

TEST_F(ReportWindow, OpensOnTheTabOfThePageAndTest1) {
  struct C {
    int16_t pagina;
    bool graficoTabella;
  } cases[] = {{3, false}, {0, true}, {1, true}, {5, false}};
  // Test 1 has the intake and exhaust groups of the tabs asked for.
  Generale::Prove[1].Alimentazione.Inserito = -1;
  Generale::Prove[1].Scarico.Inserito = -1;
  Generale::Prove[2] = Prova(60, 400);
  Generale::ProvaCorrente = 2;
  for (const C& c : cases) {
    Generale::PaginaReport = c.pagina;
    Apri([&](FRMREPORT& r) {
      EXPECT_EQ(r.SSTab->currentIndex(), c.pagina);
      EXPECT_EQ(r.CmdGrafico->isEnabled(), c.graficoTabella) << c.pagina;
      EXPECT_EQ(r.CmdTabulato->isEnabled(), c.graficoTabella) << c.pagina;
      EXPECT_EQ(r.ProvaMostrata, 1);
      EXPECT_TRUE(r.ChkSceltaTest[1]->isChecked());
      EXPECT_FALSE(r.ChkSceltaTest[2]->isChecked());
      EXPECT_EQ(Valore(r, 0), "54.0");
      if (c.pagina == 1) {
        EXPECT_TRUE(r.OptSceltaArea[0]->isChecked());
        EXPECT_EQ(Valore(r, 89), "350.0") << "the maximum areas at once";
      }
      if (c.pagina == 5) {
        EXPECT_TRUE(r.PanelDati[8]->isVisible());
        EXPECT_FALSE(r.CmdPrev->isEnabled());
      }
    });
  }
}

TEST_F(ReportWindow, TestButtonsAndTestChoice) {
  Apri([&](FRMREPORT& r) {
    EXPECT_TRUE(r.ChkSceltaTest[1]->isEnabled());
    for (int i = 2; i <= 6; ++i) EXPECT_FALSE(r.ChkSceltaTest[size_t(i)]->isEnabled()) << i;
  });

  Generale::Prove[2] = Prova(60, 400);
  DatiProva terza = Prova(66, 420);
  terza.Manovellismo.Inserito = 0;
  terza.Lamelle.AspirazioneLamellare = -1;
  terza.Luci[LuceScaricoPrincipale].AreaAlPMI = 444;
  Generale::Prove[3] = terza;
  Generale::ProvaCorrente = 3;
  Generale::PaginaReport = 1;
  Apri([&](FRMREPORT& r) {
    QTest::mouseClick(r.OptSceltaArea[2], Qt::LeftButton);
    QTest::mouseClick(r.OptSceltaArea[0], Qt::LeftButton);
    QTest::mouseClick(r.ChkSceltaTest[3], Qt::LeftButton);
    EXPECT_TRUE(r.ChkSceltaTest[3]->isChecked());
    EXPECT_FALSE(r.ChkSceltaTest[1]->isChecked());
    EXPECT_EQ(r.ProvaMostrata, 3);
    EXPECT_FALSE(r.SSTab->isTabEnabled(0)) << "test 3 has no crank data";
    EXPECT_TRUE(r.SSTab->isTabEnabled(2)) << "the reed tab follows the reed intake alone";
    EXPECT_FALSE(r.SSTab->isTabEnabled(3));
    EXPECT_EQ(r.SSTab->currentIndex(), 1) << "the current tab stays";
    EXPECT_EQ(Valore(r, 0), "66.0");
    EXPECT_EQ(Valore(r, 89), "444.0") << "the chosen measure of test 3";
    QTest::mouseClick(r.ChkSceltaTest[3], Qt::LeftButton);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(r.ChkSceltaTest[size_t(i)]->isChecked()) << i;
    EXPECT_EQ(r.ProvaMostrata, 3);
    // A tab the new test lacks is not left current: the first tab it has takes its place.
    QTest::mouseClick(r.ChkSceltaTest[1], Qt::LeftButton);
    r.SSTab->setCurrentIndex(0);
    QTest::mouseClick(r.ChkSceltaTest[3], Qt::LeftButton);
    EXPECT_EQ(r.SSTab->currentIndex(), 1);
    EXPECT_TRUE(r.CmdGrafico->isEnabled()) << "the ports tab leads to its graph";
  });
}

TEST_F(ReportWindow, ExhaustPagesAndTheMeanView) {
  Generale::Prove[1].Luci[LuceTravaso1].AreaAlPMI = 400;
  Generale::Prove[1].Luci[LuceTravaso1].AreaMediaApertura = 240;
  Generale::Prove[1].Scarico.Inserito = -1;
  Generale::PaginaReport = 5;
  Apri([&](FRMREPORT& r) {
    QTest::mouseClick(r.CmdNext, Qt::LeftButton);
    EXPECT_FALSE(r.PanelDati[8]->isVisible());
    EXPECT_TRUE(r.PanelDati[9]->isVisible());
    EXPECT_FALSE(r.CmdNext->isEnabled());
    QTest::mouseClick(r.CmdPrev, Qt::LeftButton);
    EXPECT_TRUE(r.PanelDati[8]->isVisible());
    EXPECT_TRUE(r.CmdNext->isEnabled());

    r.SSTab->setCurrentIndex(1);
    QTest::mouseClick(r.OptSceltaArea[1], Qt::LeftButton);
    EXPECT_EQ(r.MisuraScelta, 1);
    EXPECT_TRUE(r.LblRapportoAree->isVisible());
    EXPECT_TRUE(r.LblValori[102]->isVisible());
    EXPECT_EQ(Valore(r, 102), "240.0");
    EXPECT_EQ(Valore(r, 91), "0.6");
    QTest::mouseClick(r.OptSceltaArea[4], Qt::LeftButton);
    EXPECT_FALSE(r.LblRapportoAree->isVisible());
    EXPECT_FALSE(r.LblValori[102]->isVisible());
    QTest::mouseClick(r.OptSceltaArea[1], Qt::LeftButton);
    EXPECT_TRUE(r.LblValori[102]->isVisible());
  });
}

TEST_F(ReportWindow, TabChangeByMouseFollowsGraphAndTable) {
  Generale::Prove[1].Lamelle.AspirazioneLamellare = -1;
  Apri([&](FRMREPORT& r) {
    QTabBar* bar = r.SSTab->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(r.SSTab->currentIndex(), 2);
    EXPECT_FALSE(r.CmdGrafico->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_TRUE(r.CmdTabulato->isEnabled());
  });
}

TEST_F(ReportWindow, ButtonsThatLeadOn) {
  int grafici = 0, tabelle = 0, aree = 0;
  bool reportAperto = true;
  Grafici::MostraGraficiDaReport = [&] {
    ++grafici;
    reportAperto = QApplication::activeModalWidget() && QApplication::activeModalWidget()->isVisible() &&
                   qobject_cast<FRMREPORT*>(QApplication::activeModalWidget());
  };
  Grafici::MostraTabellaManovellismoDaReport = [&] { ++tabelle; };
  Grafici::MostraTabellaAreeLuciDaReport = [&] { ++aree; };
  Generale::Prove[1].Lamelle.AspirazioneLamellare = -1;

  Apri([&](FRMREPORT& r) {
    r.SSTab->setCurrentIndex(2);
    r.CmdGrafico_Click();
    EXPECT_FALSE(r.isVisible()) << "closes at once";
  });
  EXPECT_EQ(grafici, 0);
  Apri([&](FRMREPORT& r) { r.CmdGrafico->click(); });
  EXPECT_EQ(grafici, 1);
  EXPECT_FALSE(reportAperto) << "the report leaves before the graphs open";
  Apri([&](FRMREPORT& r) { r.CmdTabulato->click(); });
  EXPECT_EQ(tabelle, 1);
  Generale::PaginaReport = 1;
  Apri([&](FRMREPORT& r) { r.CmdTabulato->click(); });
  EXPECT_EQ(aree, 1);
  Grafici::MostraGraficiDaReport = nullptr;
  Grafici::MostraTabellaManovellismoDaReport = nullptr;
  Grafici::MostraTabellaAreeLuciDaReport = nullptr;
  Apri([&](FRMREPORT& r) {
    r.CmdGrafico->click();
    EXPECT_FALSE(r.isVisible()) << "without a graph window the report just closes";
  });
}

TEST_F(ReportWindow, PrintPutsTheTabOnPaperAndStaysOpen) {
  Apri([&](FRMREPORT& r) {
    QTest::mouseClick(r.CmdStampa, Qt::LeftButton);
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(r.SSTab->currentIndex(), 0);
  });
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
  const QString text = Text();
  EXPECT_TRUE(text.contains(QString::fromLatin1(ReportStampa::TitoloStampa(0).c_str()))) << text.toStdString();
  EXPECT_TRUE(text.contains("54.0"));
  EXPECT_TRUE(text.contains("9000.0"));
  EXPECT_TRUE(text.contains(QString::fromLatin1(L::Testo(L::FrmMANOV, 3).c_str())));
}

// Without a printer the report goes to the PDF file the user names; no name, no file.
TEST_F(ReportWindow, PrintWithoutPrinterWritesThePdfFileNamed) {
  Grafici::StampaSuStampanteDiSistema();
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
  TestSupport::ScriptedMessages msgs;
  Apri([&](FRMREPORT& r) { r.CmdStampa->click(); });
  EXPECT_TRUE(msgs.Shown().empty());
  EXPECT_FALSE(QFile::exists(Pdf())) << "the name was not given";
  Grafici::SetChiediFilePdf([this](const QString&) { return std::optional<QString>(Pdf()); });
  Apri([&](FRMREPORT& r) { r.CmdStampa->click(); });
  EXPECT_TRUE(msgs.Shown().empty());
  // The page of the tab on show, whole and readable.
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
  const QString text = Text();
  EXPECT_TRUE(text.contains(QString::fromLatin1(ReportStampa::TitoloStampa(0).c_str()))) << text.toStdString();
  EXPECT_TRUE(text.contains("54.0"));
}

// With a printer on the machine (a stand-in the test gives the program), the printer a
// start makes is that printer: Print checks it without a word and the report goes to it,
// no file name asked. Without a printer again, the next start's printer asks the name.
TEST_F(ReportWindow, PrintWithAPrinterPrintsOnItWithoutAskingAName) {
  const QString carta = dir_.filePath(QStringLiteral("desk.pdf"));
  Grafici::SetStampantiMacchina(TestSupport::StampanteSostituta(carta));
  Grafici::StampaSuStampanteDiSistema();
  TestSupport::ScriptedMessages msgs;
  int chiesti = 0;
  Grafici::SetChiediFilePdf([&](const QString&) {
    ++chiesti;
    return std::optional<QString>();
  });
  Apri([&](FRMREPORT& r) { Clicca(r.CmdStampa); });
  EXPECT_EQ(chiesti, 0) << "a file name asked of a printer";
  EXPECT_TRUE(msgs.Shown().empty());
  ASSERT_TRUE(TestSupport::PdfIntegro(carta, 1));
  EXPECT_TRUE(TestSupport::TestoPdf(carta).contains(QString::fromLatin1(ReportStampa::TitoloStampa(0).c_str())));

  Grafici::SetStampantiMacchina({});
  Grafici::StampaSuStampanteDiSistema();
  Apri([&](FRMREPORT& r) { Clicca(r.CmdStampa); });
  EXPECT_EQ(chiesti, 1) << "without a printer, the PDF file's name is asked";
  EXPECT_TRUE(msgs.Shown().empty());
}

// Printed to the PDF choice, the report proposes the file name of the test it shows: test
// 1 chosen by its button while test 2 is the current one gives uno.pdf.
TEST_F(ReportWindow, APdfFileIsProposedUnderTheNameOfTheTestShown) {
  Generale::Prove[2] = Prova(56, 360);
  Generale::Prove[1].NomeFile = "uno.zrv";
  Generale::Prove[2].NomeFile = "due.zrv";
  Generale::ProvaCorrente = 2;
  NomiPdfProposti proposti;
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
  Apri([&](FRMREPORT& r) {
    for (int t : {2, 1}) {
      Clicca(r.ChkSceltaTest[size_t(t)]);
      ASSERT_EQ(r.ProvaMostrata, t);
      Clicca(r.CmdStampa);
    }
  });
  EXPECT_EQ(QStringList(proposti.nomi.begin(), proposti.nomi.end()).join(", ").toStdString(), "due.pdf, uno.pdf");
}

TEST_F(ReportWindow, MainWindowTablesItem7OpensTheReportOfABenchEngine) {
  LUCI::OpzioniPredefinite();
  Generale::ImpostaColoriOriginari();
  FRMMENU menu;
  menu.show();
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori/", nome = "porta125.zrv";
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::ProvaCorrente, 1);
  bool visto = false;
  QTimer t;
  t.setInterval(10);
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* r = qobject_cast<FRMREPORT*>(QApplication::activeModalWidget());
    if (!r || visto) return;
    visto = true;
    EXPECT_EQ(r->ProvaMostrata, 1);
    EXPECT_EQ(r->SSTab->currentIndex(), 0);
    EXPECT_EQ(r->LblValori[0]->text(), "54.0");
    EXPECT_NE(r->LblValori[4]->text(), "-");
    r->CmdChiudi->click();
  });
  t.start();
  ASSERT_TRUE(menu.TabelleItem[7]->isEnabled());
  menu.TabelleItem[7]->trigger();
  EXPECT_TRUE(visto);

  // The data pages' Data step opens the same report, on the tab of the page.
  ASSERT_TRUE(Entry::RiepilogoDisponibile());
  visto = false;
  int scheda = -1;
  QObject::disconnect(&t, nullptr, nullptr, nullptr);
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* r = qobject_cast<FRMREPORT*>(QApplication::activeModalWidget());
    if (!r || visto) return;
    visto = true;
    scheda = r->SSTab->currentIndex();
    r->CmdChiudi->click();
  });
  Entry::EseguiPasso(Entry::Pagina::Scarico, Entry::Passo::Dati, [] { return true; });
  EXPECT_TRUE(visto);
  EXPECT_EQ(scheda, 5);
}

// The reference engines as the program opens them, read in the report through its own
// buttons: the figures it shows are the ones the record and the data pages hold.
class ReportMotori : public ReportWindow {
protected:
  void SetUp() override {
    ReportWindow::SetUp();
    LUCI::OpzioniPredefinite();
    Generale::ImpostaColoriOriginari();
    menu_ = std::make_unique<FRMMENU>();
    menu_->show();
  }
  void TearDown() override {
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    menu_.reset();
    ReportWindow::TearDown();
  }
  void ApriMotore(const char* nome, int16_t prova = 1) {
    std::string cartella = Platform::PathFromQString(TestSupport::SourceDir()) + "/bench/motori", file = nome;
    Generale::ProvaCorrente = prova;
    LUCI::ApriProva(cartella, file);
    ASSERT_EQ(Generale::FileCaricato, -1) << nome;
  }
  // The report on tab `pagina`, opened from the main window's Tables menu.
  void Report(int16_t pagina, const std::function<void(FRMREPORT&)>& fai) {
    Generale::PaginaReport = pagina;
    ASSERT_TRUE(menu_->TabelleItem[7]->isEnabled());
    Apri(fai, [this] { menu_->TabelleItem[7]->trigger(); });
  }
  // The largest open area of the intake over the turn (mm2), as the port-area graph draws it.
  static float AreaMassimaAspirazione() {
    float massima = 0;
    for (int grado = 0; grado <= 360; ++grado)
      massima = std::max(massima, Generale::AreaLuciGrado[Generale::IndiceLuci(grado, 7, 1)]);
    return massima;
  }
  std::unique_ptr<FRMMENU> menu_;
};

TEST_F(ReportMotori, TheExhaustTotalAndTheIntakesLargestAreaOfEveryReferenceEngine) {
  for (const char* nome : {"porta125.zrv", "lamelle125.zrv", "rotante125.zrv"}) {
    SCOPED_TRACE(nome);
    ApriMotore(nome);
    const DatiProva& d = Generale::Prove[1];
    // Written as Save As writes a test: with its file name and the pipe's total length.
    EXPECT_EQ(d.NomeFile, nome);
    std::string suPagina;
    {
      FRMINS_SCARICO pagina;
      pagina.show();
      suPagina = pagina.LblLunghezzaMarmitta->text().toStdString();
    }
    Report(RigheReport::SchedaScarico, [&](FRMREPORT& r) { EXPECT_EQ(Valore(r, 68).toStdString(), suPagina); });

    const bool aspirazione = d.Luci[LuceAspirazione].Presente != 0 || d.Luci[LuceAspirazione].ValvolaRotante == -1;
    const std::string& fs = Generale::FormatoUnita[Generale::UnitaSuperficie];
    Report(RigheReport::SchedaLuci, [&](FRMREPORT& r) {
      ASSERT_TRUE(r.OptSceltaArea[0]->isChecked());
      const float massima = AreaMassimaAspirazione();
      EXPECT_EQ(Valore(r, 95).toStdString(), aspirazione ? Generale::FormattaNumero(massima, fs) : "-");
      QTest::mouseClick(r.OptSceltaArea[1], Qt::LeftButton);
      const float media = d.Luci[LuceAspirazione].AreaMediaApertura;
      EXPECT_EQ(Valore(r, 106).toStdString(), aspirazione ? Generale::FormattaNumero(media, fs) : "-");
      EXPECT_EQ(Valore(r, 95).toStdString(),
                aspirazione
                    ? Generale::FormattaNumero(media / massima, Generale::FormatoUnita[Generale::UnitaAdimensionale])
                    : "-");
    });
  }
}

TEST_F(ReportMotori, TheSpecificTimeAreaIsPerLitre) {
  ApriMotore("porta125.zrv");
  const DatiLuce& scarico = Generale::Prove[1].Luci[LuceScaricoPrincipale];
  const double cilindrata = Generale::Prove[1].Manovellismo.Cilindrata;
  // The value per litre as the record holds it: time-area x 1000 / displacement in cm3.
  const double perLitro = scarico.AreaTempo * 1000.0 / cilindrata;
  EXPECT_NEAR(scarico.AreaTempoSpecifica, perLitro, perLitro * 1e-5);
  const std::string nome = Platform::ToLatin1([] {
    FRMREPORT r;
    return r.LblDati[100]->text();
  }());
  struct Caso {
    int16_t scelta;
    const char* etichetta;
    const char* valore;
  } casi[] = {{0, " [s x mm\xB2 / lt]:", "11.31"}, {1, " [s x in\xB2 / lt]:", "0.018"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.etichetta);
    Generale::SceltaUnita[Generale::UnitaTempoAreaSpecifica] = c.scelta;
    Generale::CostruisciTabellaUnita();
    Report(RigheReport::SchedaLuci, [&](FRMREPORT& r) {
      QTest::mouseClick(r.OptSceltaArea[RigheReport::MisuraAreaTempoSpecifica], Qt::LeftButton);
      EXPECT_EQ(Platform::ToLatin1(r.LblDati[89]->text()), nome + c.etichetta);
      EXPECT_EQ(Valore(r, 89), c.valore) << "the value stays what the record holds";
      // The printout names the rows as the window does.
      if (c.scelta == 0) {
        QTest::mouseClick(r.CmdStampa, Qt::LeftButton);
        EXPECT_TRUE(Text().contains(QString::fromUtf8("[s x mm\u00B2 / lt]: "))) << Text().toStdString();
      }
    });
  }
}

namespace {
// The colour of a button's face, left of its caption.
QRgb Faccia(QWidget* b) { return b->grab().toImage().pixel(b->width() / 10, b->height() / 2); }
} // namespace

TEST_F(ReportMotori, TheButtonsOfTheLoadedTestsLookApartAndChooseTheirTest) {
  ApriMotore("porta125.zrv");
  ApriMotore("lamelle125.zrv", 2);
  ApriMotore("rotante125.zrv", 3);
  Report(RigheReport::SchedaManovellismo, [&](FRMREPORT& r) {
    const QRgb spento = Faccia(r.ChkSceltaTest[4]);
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(r.ChkSceltaTest[size_t(i)]->isEnabled(), i <= 3);
      // Every test that is not loaded looks the same, and no loaded test looks like it.
      if (i > 3) EXPECT_EQ(Faccia(r.ChkSceltaTest[size_t(i)]), spento);
      else EXPECT_NE(Faccia(r.ChkSceltaTest[size_t(i)]), spento);
    }
    for (int i : {2, 3}) {
      QTest::mouseClick(r.ChkSceltaTest[size_t(i)], Qt::LeftButton);
      EXPECT_EQ(r.ProvaMostrata, i);
      EXPECT_TRUE(r.ChkSceltaTest[size_t(i)]->isChecked());
    }
  });
}

TEST_F(ReportMotori, TheTestAndMeasureButtonsShowTheKeyboardFocus) {
  ApriMotore("porta125.zrv");
  ApriMotore("lamelle125.zrv", 2);
  Report(RigheReport::SchedaLuci, [&](FRMREPORT& r) {
    QApplication::setActiveWindow(&r);
    // Tab reaches a test button; Space chooses its test.
    const QImage senza = r.ChkSceltaTest[2]->grab().toImage();
    ASSERT_TRUE(TestSupport::TabFino(r.ChkSceltaTest[2]));
    EXPECT_TRUE(TestSupport::MarcaVisibile(senza, r.ChkSceltaTest[2]->grab().toImage())) << "a focus mark";
    QTest::keyClick(r.ChkSceltaTest[2], Qt::Key_Space);
    EXPECT_EQ(r.ProvaMostrata, 2);
    // The measures are one group: Tab reaches the one chosen, the arrows choose another.
    ASSERT_TRUE(TestSupport::TabFino(r.OptSceltaArea[0]));
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), r.OptSceltaArea[3]);
    EXPECT_EQ(r.MisuraScelta, 3);
    EXPECT_TRUE(r.OptSceltaArea[3]->isChecked());
    const QImage conFuoco = r.OptSceltaArea[3]->grab().toImage();
    QTest::keyClick(r.OptSceltaArea[3], Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), r.OptSceltaArea[3]);
    EXPECT_TRUE(TestSupport::MarcaVisibile(r.OptSceltaArea[3]->grab().toImage(), conFuoco))
        << "the focus mark goes with the focus";
  });
}

// The report by keyboard: each command button has its own access key, the long caption of
// the table button too, and Alt with it does what the click does.
TEST_F(ReportMotori, EveryCommandButtonHasItsAccessKey) {
  int tabelle = 0;
  Grafici::MostraTabellaManovellismoDaReport = [&] { ++tabelle; };
  ApriMotore("porta125.zrv");
  Report(RigheReport::SchedaManovellismo, [&](FRMREPORT& r) {
    QApplication::setActiveWindow(&r);
    QSet<QChar> chiavi;
    for (QPushButton* b : {r.CmdGrafico, r.CmdTabulato, r.CmdStampa, r.CmdChiudi}) {
      const QChar k = Platform::ChiaveAccesso(b->text());
      EXPECT_FALSE(k.isNull()) << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
      chiavi.insert(k);
    }
    EXPECT_EQ(chiavi.size(), 4) << "distinct";
    const QChar tabella = Platform::ChiaveAccesso(r.CmdTabulato->text());
    ASSERT_FALSE(tabella.isNull());
    QTest::keyClick(&r, static_cast<Qt::Key>(tabella.unicode()), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !r.isVisible(); }, TestSupport::Attesa()))
        << "the button is pressed as by a click";
  });
  EXPECT_EQ(tabelle, 1) << "Alt with the table button's key opens the table";
  Grafici::MostraTabellaManovellismoDaReport = nullptr;
}

namespace {
// A left click in the tab bar on tab i, where Qt delivers it.
void ClicScheda(FRMREPORT& r, int i) {
  QTabBar* b = r.SSTab->tabBar();
  QTest::mouseClick(r.windowHandle(), Qt::LeftButton, {}, b->mapTo(&r, b->tabRect(i).center()));
}
} // namespace

// Three tests, the first a piston-port engine, the report asked for on the reed tab: it
// opens on the first tab the shown test has, the tab bar's arrows move among the enabled
// tabs, and a test choice that disables the current tab moves to the first one enabled.
TEST_F(ReportMotori, NeverADisabledTabCurrent) {
  ApriMotore("porta125.zrv");
  ApriMotore("lamelle125.zrv", 2);
  ApriMotore("rotante125.zrv", 3);
  Report(RigheReport::SchedaLamelle, [&](FRMREPORT& r) {
    QApplication::setActiveWindow(&r);
    ASSERT_FALSE(r.SSTab->isTabEnabled(RigheReport::SchedaLamelle)) << "a piston-port engine has no reed valve";
    EXPECT_EQ(r.SSTab->currentIndex(), 0) << "the first enabled tab";
    EXPECT_TRUE(r.CmdGrafico->isEnabled());
    QTabBar* barra = r.SSTab->tabBar();
    barra->setFocus();
    QTest::keyClick(barra, Qt::Key_Right);
    EXPECT_EQ(r.SSTab->currentIndex(), 1) << "Right moves on";
    QTest::keyClick(barra, Qt::Key_Right);
    EXPECT_EQ(r.SSTab->currentIndex(), 3) << "past the disabled reed tab";
    QTest::keyClick(barra, Qt::Key_Left);
    QTest::keyClick(barra, Qt::Key_Left);
    EXPECT_EQ(r.SSTab->currentIndex(), 0) << "Left goes back";
    // The reed engine's reed tab, then the rotary-valve engine, which has none.
    QTest::mouseClick(r.ChkSceltaTest[2], Qt::LeftButton);
    ClicScheda(r, RigheReport::SchedaLamelle);
    ASSERT_EQ(r.SSTab->currentIndex(), RigheReport::SchedaLamelle);
    EXPECT_FALSE(r.CmdGrafico->isEnabled());
    QTest::mouseClick(r.ChkSceltaTest[3], Qt::LeftButton);
    EXPECT_TRUE(r.SSTab->isTabEnabled(r.SSTab->currentIndex()));
    EXPECT_EQ(r.SSTab->currentIndex(), 0);
    EXPECT_TRUE(r.CmdGrafico->isEnabled()) << "Graph and Table follow the tab";
  });
}

// The ports tab reached from another tab shows and prints the port rows at once, with
// the maximum areas chosen.
TEST_F(ReportMotori, ThePortsTabShowsAndPrintsAMeasureFromTheStart) {
  ApriMotore("porta125.zrv");
  QString riga, valore;
  Report(RigheReport::SchedaManovellismo, [&](FRMREPORT& r) {
    ClicScheda(r, RigheReport::SchedaLuci);
    ASSERT_EQ(r.SSTab->currentIndex(), RigheReport::SchedaLuci);
    EXPECT_TRUE(r.OptSceltaArea[0]->isChecked());
    EXPECT_FALSE(Valore(r, 89).isEmpty()) << "the first port row has its figure";
    EXPECT_FALSE(r.LblDati[89]->text().isEmpty());
    riga = r.LblDati[89]->text();
    valore = Valore(r, 89);
    QTest::mouseClick(r.CmdStampa, Qt::LeftButton);
  });
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
  const QString text = Text();
  const QString misura = QString::fromLatin1(L::Testo(L::FrmConfLuci, 56).c_str());
  EXPECT_TRUE(text.contains(misura, Qt::CaseInsensitive)) << text.toStdString();
  EXPECT_TRUE(text.contains(riga)) << "the first port row, " << riga.toStdString();
  EXPECT_TRUE(text.contains(valore)) << "and its figure, " << valore.toStdString();
}

namespace {
// The rows a tab prints (first and last row of each section), as the printout plans them.
std::vector<std::pair<int, int>> RigheScheda(int scheda) {
  switch (scheda) {
  case RigheReport::SchedaManovellismo:
    return {{0, 3}, {4, 6}};
  case RigheReport::SchedaLuci:
    return {{87, 99}, {100, 110}};
  case RigheReport::SchedaLamelle:
    return {{25, 36}, {37, 37}};
  case RigheReport::SchedaAlimentazione:
    return {{7, 18}, {19, 19}};
  case RigheReport::SchedaCombustione:
    return {{20, 24}};
  default:
    return {{38, 79}};
  }
}
} // namespace

// Every tab of a reed-valve engine printed through the Print button on A4 and A5 paper,
// upright and across, with the printable margins of the PDF choice: each tab is one page,
// and its last printed row, name and figure, is on it (the ports tab in the mean-area view,
// its longest).
TEST_F(ReportMotori, EveryTabPrintsOnOnePageOfAnyPaper) {
  ApriMotore("lamelle125.zrv");
  struct Carta {
    const char* nome;
    QPageSize::PageSizeId formato;
    bool orizzontale;
  } carte[] = {{"A4 portrait", QPageSize::A4, false},
               {"A4 landscape", QPageSize::A4, true},
               {"A5 portrait", QPageSize::A5, false},
               {"A5 landscape", QPageSize::A5, true}};
  for (const Carta& carta : carte) {
    SCOPED_TRACE(carta.nome);
    Grafici::StampaSuFilePdf(Pdf(), 5, 600, carta.orizzontale, carta.formato);
    Report(RigheReport::SchedaManovellismo, [&](FRMREPORT& r) {
      for (int scheda = 0; scheda < r.SSTab->count(); ++scheda) {
        SCOPED_TRACE(scheda);
        ASSERT_TRUE(r.SSTab->isTabEnabled(scheda)) << "a reed-valve engine has every tab";
        ClicScheda(r, scheda);
        ASSERT_EQ(r.SSTab->currentIndex(), scheda);
        if (scheda == RigheReport::SchedaLuci) Clicca(r.OptSceltaArea[RigheReport::MisuraAreaMedia]);
        // The first and the last row that print something.
        QString primo, ultimo, valore;
        for (const auto& [da, a] : RigheScheda(scheda))
          for (int n = da; n <= a; ++n) {
            const QString v = Valore(r, n), nome = r.LblDati[size_t(n)]->text();
            if (v == "-" || (v.isEmpty() && nome.isEmpty())) continue;
            if (primo.isEmpty()) primo = nome;
            ultimo = nome;
            valore = v;
          }
        ASSERT_FALSE(ultimo.isEmpty());
        QFile::remove(Pdf());
        Clicca(r.CmdStampa);
        ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
        const QString testo = Text().simplified();
        EXPECT_TRUE(testo.contains(primo.simplified())) << primo.toStdString() << " in " << testo.toStdString();
        EXPECT_TRUE(testo.contains(ultimo.simplified())) << ultimo.toStdString() << " in " << testo.toStdString();
        EXPECT_TRUE(testo.contains(valore.simplified())) << valore.toStdString() << " in " << testo.toStdString();
      }
    });
  }
}

// Pressed, a test button looks plainly different from its raised face, whatever its colour.
TEST_F(ReportMotori, APressedTestButtonLooksPressedInEveryTestColour) {
  for (int16_t t = 1; t <= 6; ++t) ApriMotore("porta125.zrv", t);
  Report(RigheReport::SchedaManovellismo, [&](FRMREPORT& r) {
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE(i);
      QPushButton* b = r.ChkSceltaTest[size_t(i)];
      if (b->isChecked()) QTest::mouseClick(b, Qt::LeftButton);
      ASSERT_FALSE(b->isChecked());
      const QColor su = QColor(Faccia(b));
      QTest::mouseClick(b, Qt::LeftButton);
      ASSERT_TRUE(b->isChecked());
      const QColor giu = QColor(Faccia(b));
      const int distanza =
          std::abs(su.red() - giu.red()) + std::abs(su.green() - giu.green()) + std::abs(su.blue() - giu.blue());
      EXPECT_GT(distanza, 150) << su.name().toStdString() << " raised, " << giu.name().toStdString() << " pressed";
    }
  });
}
