// The main window opens the tables from its Tables menu and links them to the graph
// window, the report and the developed view; the port tables lead back to the window
// they were opened from without opening a second one.
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/CURVE.h"
#include "portlayout/SviluppoLuci.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "report/FRMREPORT.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "tables/TabelleStato.h"
#include "tables/TabelleVie.h"

namespace {

struct ShellTables : ShellTest::Fixture {
  void SetUp() override {
    Fixture::SetUp();
    Generale::ProvaCorrente = 1;
    Banco::CreaMotore(0, Generale::Prove[1]);
    LUCI::RicaricaProve();
  }
};

// What the modal windows opened while f ran did: each table window seen is answered by
// `tabella` (a button to click), each graph window is counted and closed.
struct Visti {
  int tabelle = 0, grafici = 0, righe = 0;
  QString titolo;
};
Visti Esegui(const std::function<void()>& f, const std::function<void(QDialog&)>& tabella) {
  Visti v;
  QTimer t;
  t.setInterval(20);
  QDialog* ultima = nullptr;
  QObject::connect(&t, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == ultima) return;
    if (auto* c = qobject_cast<CURVE*>(w)) {
      ++v.grafici;
      ultima = c;
      c->reject();
    } else if (auto* p = qobject_cast<FinestraTabellaLuci*>(w)) {
      ++v.tabelle;
      v.righe = p->Grid->Rows();
      v.titolo = p->windowTitle();
      ultima = p;
      tabella(*p);
    } else if (auto* k = qobject_cast<FRMTAB*>(w)) {
      ++v.tabelle;
      v.righe = k->Griglia->Rows();
      v.titolo = k->windowTitle();
      ultima = k;
      tabella(*k);
    }
  });
  t.start();
  f();
  QTest::qWait(50); // nothing may happen: no window comes up after the command
  return v;
}

void Chiudi(QDialog& d) { d.reject(); }

} // namespace

TEST_F(ShellTables, TablesMenuOpensTheCrankTableAndThePortTables) {
  FRMMENU f;
  for (size_t i : {1u, 3u, 4u}) EXPECT_TRUE(f.TabelleItem[i]->isEnabled()) << i;
  Visti v = Esegui([&f] { f.TabelleItem_Click(1); }, Chiudi);
  EXPECT_EQ(v.tabelle, 1);
  EXPECT_EQ(v.righe, 2 + 360);
  EXPECT_EQ(Generale::TipoTabella, Generale::TabellaGrandezzeCalcolate);
  v = Esegui([&f] { f.TabelleItem_Click(3); }, Chiudi);
  EXPECT_EQ(v.tabelle, 1);
  EXPECT_EQ(v.righe, 2 + 361);
  EXPECT_EQ(v.titolo.toStdString(), LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 18));
  v = Esegui([&f] { f.TabelleItem_Click(4); }, Chiudi);
  EXPECT_EQ(v.titolo.toStdString(), LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 63));
}

TEST_F(ShellTables, LinksAreInstalledAndDroppedWithTheMainWindow) {
  {
    FRMMENU f;
    EXPECT_TRUE(Grafici::Comandi.Tabella && Grafici::Comandi.TabellaAltezze && Grafici::Comandi.TabellaAree);
    EXPECT_TRUE(Grafici::MostraTabellaManovellismoDaReport && Grafici::MostraTabellaAreeLuciDaReport);
    EXPECT_TRUE(SviluppoLuci::ApriTabellaAltezze && SviluppoLuci::ApriTabellaAree);
    EXPECT_TRUE(Tabelle::Vie.Stampa && Tabelle::Vie.ApriGrafici && Tabelle::Vie.ApriSviluppo);
    // The graph window's table button opens the curve table of the graph on show.
    Visti v = Esegui([] { Grafici::Comandi.Tabella(1); }, Chiudi);
    EXPECT_EQ(v.tabelle, 1);
    EXPECT_EQ(Generale::TipoTabella, Generale::TabellaGrandezzeVisualizzate);
    v = Esegui([] { Grafici::MostraTabellaManovellismoDaReport(); }, Chiudi);
    EXPECT_EQ(Generale::TipoTabella, Generale::TabellaGrandezzeCalcolate);
  }
  EXPECT_FALSE(Grafici::Comandi.TabellaAltezze || SviluppoLuci::ApriTabellaAree || Tabelle::Vie.Stampa);
}

TEST_F(ShellTables, GraphButtonOfAPortTableReturnsToTheGraphWindowBeneath) {
  FRMMENU f;
  auto grafici = [](QDialog& d) { static_cast<FinestraTabellaLuci&>(d).CmdGrafici->click(); };
  // From the main window the graph window opens.
  Visti v = Esegui([] { Grafici::Comandi.TabellaAltezze(); }, grafici);
  EXPECT_EQ(v.tabelle, 1);
  EXPECT_EQ(v.grafici, 1);
  // From the graph window's Tables menu: the same window is in front again, no second one.
  CURVE sotto;
  sotto.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sotto));
  v = Esegui([] { Grafici::Comandi.TabellaAree(); }, grafici);
  EXPECT_EQ(v.tabelle, 1);
  EXPECT_EQ(v.grafici, 0);
  EXPECT_TRUE(sotto.isVisible());
  int finestre = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) finestre += qobject_cast<CURVE*>(w) && w->isVisible();
  EXPECT_EQ(finestre, 1);
}

TEST_F(ShellTables, DevelopedViewButtonReturnsToTheViewItWasOpenedFrom) {
  FRMMENU f;
  QDialog vista(&f);
  vista.setObjectName(QStringLiteral("AREE_FRMSVIL"));
  Visti v;
  bool ancoraAperta = false;
  QTimer::singleShot(0, &vista, [&] {
    // The view's tool 3 opens the heights table; its developed-view button closes it.
    v = Esegui([] { SviluppoLuci::ApriTabellaAltezze(); },
               [](QDialog& d) { static_cast<FinestraTabellaLuci&>(d).CmdSviluppo->click(); });
    ancoraAperta = vista.isVisible() && QApplication::activeModalWidget() == &vista;
    vista.reject();
  });
  vista.exec();
  EXPECT_EQ(v.tabelle, 1);
  EXPECT_EQ(v.grafici, 0);
  EXPECT_TRUE(ancoraAperta);
  int viste = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) viste += w->objectName() == QLatin1String("AREE_FRMSVIL");
  EXPECT_EQ(viste, 1);
}

TEST_F(ShellTables, DevelopedViewButtonOpensTheViewFromTheMainWindow) {
  FRMMENU f;
  int viste = 0;
  QTimer chiudi;
  chiudi.setInterval(20);
  QObject::connect(&chiudi, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->objectName() == QLatin1String("AREE_FRMSVIL")) {
      ++viste;
      w->close();
    }
  });
  chiudi.start();
  const Visti v = Esegui([&f] { f.TabelleItem_Click(3); },
                         [](QDialog& d) { static_cast<FinestraTabellaLuci&>(d).CmdSviluppo->click(); });
  EXPECT_EQ(v.tabelle, 1);
  EXPECT_EQ(viste, 1);
}

namespace {
// Saves a window's picture into the folder ZARVEL_SCREENSHOTS names, when it is set.
void Schermata(QWidget& w, const char* nome) {
  const QByteArray cartella = qgetenv("ZARVEL_SCREENSHOTS");
  if (!cartella.isEmpty()) w.grab().save(QString::fromLocal8Bit(cartella) + "/" + nome);
}
} // namespace

TEST_F(ShellTables, PortHeightsOfTheReferenceEnginePrintFromZeroTo360Degrees) {
  FRMMENU f;
  Generale::Prove[1].NomeFile = "porta125.zrv";
  const QString pdf = cartella->dir.filePath("heights.pdf");
  Grafici::StampaSuFilePdf(pdf);
  Visti v = Esegui(
      [&f] { f.TabelleItem_Click(3); },
      [](QDialog& d) {
        auto& t = static_cast<FinestraTabellaLuci&>(d);
        // The angle, then each port group of the piston-port engine.
        namespace L = LOADTXT2;
        std::vector<std::string> titoli;
        for (int c = 0; c < t.Grid->Cols(); ++c) titoli.push_back(t.Grid->Dati().TextMatrix(0, c));
        EXPECT_EQ(titoli, (std::vector<std::string>{L::Testo(L::Quantity, 25), L::Testo(L::Quantity, 26),
                                                    L::Testo(L::Quantity, 28) + " 1\xB0", L::Testo(L::Quantity, 29)}));
        EXPECT_EQ(t.Grid->Dati().TextMatrix(0, 0), LOADTXT2::Testo(LOADTXT2::Quantity, 25));
        Schermata(t, "port-heights-porta125.png");
        t.CmdStampa->click();
        t.reject();
      });
  Grafici::StampaSuStampanteDiSistema();
  EXPECT_EQ(v.righe, 2 + 361);
  if (const QByteArray d = qgetenv("ZARVEL_SCREENSHOTS"); !d.isEmpty())
    QFile::copy(pdf, QString::fromLocal8Bit(d) + "/port-heights-porta125.pdf");
  ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 0));
  const QString testo = TestSupport::TestoPdf(pdf);
  EXPECT_TRUE(testo.contains(QStringLiteral(" 0.00 "))) << testo.left(2000).toStdString();
  EXPECT_TRUE(testo.contains(QStringLiteral("360.00")));
}

TEST_F(ShellTables, TablesOfTheReferenceEnginesFromTheGraphWindow) {
  FRMMENU f;
  // The three reference engines loaded together, the graph window on show.
  for (int k = 1; k < 3; ++k) Banco::CreaMotore(k, Generale::Prove[size_t(k + 1)]);
  Generale::ProvaCorrente = 3;
  LUCI::RicaricaProve();
  Generale::ImpostaColoriOriginari(); // the tests' own colours
  CURVE grafici(&f);
  grafici.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grafici));
  Visti v = Esegui([&grafici] { grafici.TabelleItem_Click(1); },
                   [](QDialog& d) {
                     auto& t = static_cast<FRMTAB&>(d);
                     EXPECT_EQ(t.Griglia->Cols(), 4);
                     EXPECT_EQ(t.ComboPasso->count(), 4);
                     Schermata(t, "curve-table-three-engines.png");
                     t.reject();
                   });
  EXPECT_EQ(v.tabelle, 1);
  EXPECT_EQ(v.righe, 2 + 719); // 0.5 degrees over the curves' 0 to 359
  v = Esegui([&grafici] { grafici.TabelleItem_Click(2); },
             [](QDialog& d) {
               auto& t = static_cast<FRMTAB&>(d);
               EXPECT_TRUE(t.ComboProva->isEnabled());
               t.ComboProva->setCurrentIndex(2);
               Schermata(t, "crank-table-rotante125.png");
               t.reject();
             });
  EXPECT_EQ(v.righe, 2 + 721); // the crank-angle step remembered from the curve table
  Generale::ProvaCorrente = 3; // the areas of the test loaded last: the rotary-valve engine
  v = Esegui([&grafici] { grafici.TabelleItem_Click(5); },
             [](QDialog& d) {
               auto& t = static_cast<FinestraTabellaLuci&>(d);
               t.OptPasso[3]->click();
               Schermata(t, "port-areas-rotante125.png");
               t.reject();
             });
  EXPECT_EQ(v.righe, 2 + 361); // each opening starts at 1 degree
  grafici.reject();
}
