// The table windows: the lists that only move, the rebuilds they cause, the step memory,
// the least size, the port tables' steps and titles, hints, and printing from the
// windows (selected block, no printer, the port table to PDF).
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "../report/ReportTestSupport.h"
#include "TabelleTestSupport.h"
#include "core/SuggerimentiStato.h"
#include "platform/FormsKit.h"
#include "report/PaginaStampaLayout.h"
#include "report/Stampante.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "tables/TabelleVie.h"

namespace L = LOADTXT2;

namespace {

// The program's printer as the shell connects it.
void CollegaStampante() {
  Tabelle::Vie.Stampa = [](const std::function<void(Platform::Surface&)>& componi) {
    if (!Grafici::ControllaStampante(L::Testo(L::MsgBox, 11))) return false;
    Grafici::LavoroStampa lavoro;
    componi(lavoro.Pagina());
    return lavoro.Fine();
  };
  Tabelle::Vie.Pagina = {[](Platform::Surface& s) { Grafici::StampaMarchio(s); }, Grafici::StampaRiquadro};
}

class FinestreTabelle : public TabelleTest {
protected:
  void SetUp() override {
    TabelleTest::SetUp();
    for (int t = 1; t <= 2; ++t) {
      GraficiProva::Cinematica(t, 54, 54.5f + float(t), 110);
      Generale::Prove[size_t(t)].NomeProva = t == 1 ? "Uno" : "Due";
      Generale::Prove[size_t(t)].NomeFile = t == 1 ? "uno.zrv" : "due.zrv";
    }
    Generale::ProvaCorrente = 2;
    CollegaStampante();
  }
  void TearDown() override { Tabelle::Vie = Tabelle::VieTabelle{}; }
};

} // namespace

TEST_F(FinestreTabelle, ListsOnlyMoveAndEachMoveRebuildsOnce) {
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  ASSERT_EQ(w.Costruzioni, 1); // the load builds once
  EXPECT_EQ(w.Griglia->Rows(), 2 + 360);
  for (QComboBox* c : {w.ComboPasso, w.ComboProva}) {
    const int prima = c->currentIndex();
    for (int k : {Qt::Key_A, Qt::Key_5, Qt::Key_Home, Qt::Key_End, Qt::Key_Space}) QTest::keyClick(c, Qt::Key(k));
    QTest::keyClicks(c, "Due");
    EXPECT_EQ(c->currentIndex(), prima) << c->objectName().toStdString();
  }
  EXPECT_EQ(w.Costruzioni, 1);
  QTest::keyClick(w.ComboPasso, Qt::Key_Down);
  EXPECT_EQ(w.ComboPasso->currentIndex(), 1);
  EXPECT_EQ(w.Costruzioni, 2);
  EXPECT_EQ(w.Griglia->Rows(), 2 + 721);
  QTest::keyClick(w.ComboPasso, Qt::Key_Up);
  EXPECT_EQ(w.Costruzioni, 3);

  // Choosing the current test again rebuilds nothing; the other test rebuilds for it.
  w.ComboProva->setCurrentIndex(0);
  EXPECT_EQ(w.Costruzioni, 3);
  QTest::keyClick(w.ComboProva, Qt::Key_Down);
  EXPECT_EQ(w.ProvaTabella, 2);
  EXPECT_EQ(w.Costruzioni, 4);
  EXPECT_EQ(w.windowTitle().toStdString(), L::Testo(L::Tab, 1) + ": Due");
  EXPECT_TRUE(w.ComboProva->isEnabled());
}

TEST_F(FinestreTabelle, StepMemoryIsSharedByTheCrankAngleTables) {
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  {
    FRMTAB w;
    w.ComboPasso->setCurrentIndex(3); // "2"
    w.reject();
  }
  EXPECT_EQ(Grafici::PassoTabellaAngolo, 3);
  // A kind-1 table of a crank-angle graph of two visible tests: no every-point entry.
  for (int t = 1; t <= 2; ++t) TabelleProva::Curva(t, 360, 0, 1, 0, 1);
  Generale::TipoTabella = Generale::TabellaGrandezzeVisualizzate;
  {
    FRMTAB w;
    EXPECT_EQ(w.ComboPasso->count(), 4);
    EXPECT_EQ(w.ComboPasso->currentText(), "2");
    EXPECT_FALSE(w.ComboProva->isVisibleTo(&w));
    w.ComboPasso->setCurrentIndex(0); // "0.5"
    w.reject();
  }
  EXPECT_EQ(Grafici::PassoTabellaAngolo, 1);
  // A power graph keeps its own memory.
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  for (int t = 1; t <= 2; ++t) TabelleProva::Curva(t, 5, 3000, 1000, 0, 1, Grafici::AsseRegime);
  {
    FRMTAB w;
    EXPECT_EQ(w.ComboPasso->currentText(), "0.5");
    w.ComboPasso->setCurrentIndex(3);
    w.reject();
  }
  EXPECT_EQ(Grafici::PassoTabellaRegime, 4);
  EXPECT_EQ(Grafici::PassoTabellaAngolo, 1);
}

TEST_F(FinestreTabelle, TheWindowIsNeverSmallerThanItsLeastSize) {
  Generale::ProvaCorrente = 3;
  GraficiProva::Cinematica(3, 54, 54.5f, 110);
  Grafici::Opzioni.Flag.ProveNascoste[2] = -1;
  for (int t = 1; t <= 3; ++t) TabelleProva::Curva(t, 360, 0, 1, 0, 1);
  QWidget piccola;
  piccola.resize(200, 100);
  piccola.show();
  QApplication::setActiveWindow(&piccola);
  Generale::TipoTabella = Generale::TabellaGrandezzeVisualizzate;
  FRMTAB w; // 1500 x 3 + 600 = 5100 twips, raised
  EXPECT_EQ(w.width(), Platform::Pixels(5580));
  EXPECT_GE(w.height(), Platform::Pixels(6525));
  EXPECT_EQ(w.Griglia->Cols(), 4);
  EXPECT_TRUE(w.Griglia->isColumnHidden(2));
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB k;
  EXPECT_EQ(k.width(), Platform::Pixels(8080));
}

TEST_F(FinestreTabelle, HintsGoToTheBottomPanel) {
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  QTest::mouseMove(w.LblSceltaProva);
  EXPECT_EQ(w.Toolbar->text().toStdString(), L::Testo(L::StatusBar, 87));
  QTest::mouseMove(w.CommandStampa);
  EXPECT_EQ(w.Toolbar->text().toStdString(), L::Testo(L::StatusBar, 88));
}

// The crank-quantity table is wider than its window: scrolled to its right end, the
// crank-angle column still shows at the left, and clicking it selects nothing.
TEST_F(FinestreTabelle, TheFixedColumnStaysInViewAndIsNotSelectable) {
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  Tabelle::GrigliaFlex* g = w.Griglia;
  QScrollBar* h = g->horizontalScrollBar();
  ASSERT_GT(h->maximum(), 0) << "the table is wider than its window";
  h->setValue(h->maximum());
  g->verticalScrollBar()->setValue(100);
  QApplication::processEvents();
  // What the user sees at the grid's left edge, below the header.
  const QPoint punto(g->frameWidth() + 4, g->frameWidth() + g->horizontalHeader()->height() + 4);
  QWidget* sotto = g->childAt(punto);
  ASSERT_NE(sotto, nullptr);
  auto* vista = qobject_cast<QTableView*>(sotto->parentWidget());
  ASSERT_NE(vista, nullptr);
  const QPoint locale = sotto->mapFrom(g, punto);
  const QModelIndex i = vista->indexAt(locale);
  EXPECT_EQ(i.column(), 0);
  EXPECT_EQ(i.data().toString().toStdString(), g->Dati().TextMatrix(i.row() + g->Dati().FixedRows, 0));
  EXPECT_EQ(i.row(), g->rowAt(g->viewport()->mapFrom(g, punto).y())) << "the fixed column follows the rows";
  const int prima = g->Col();
  QTest::mouseClick(sotto, Qt::LeftButton, {}, locale);
  EXPECT_EQ(g->Col(), prima);
  EXPECT_GE(g->Col(), 1);
  EXPECT_FALSE(g->model()->flags(g->model()->index(5, 0)) & Qt::ItemIsSelectable);
  // Keys never bring the cursor into it.
  g->setFocus();
  g->Seleziona(10, 1, 10, 1);
  QTest::keyClick(g, Qt::Key_Left);
  EXPECT_EQ(g->Col(), 1);
}

TEST_F(FinestreTabelle, PortTableStepsTitlesAndHints) {
  auto& luci = Generale::Prove[2].Luci;
  luci[LuceScaricoPrincipale].Presente = luci[LuceTravaso1].Presente = -1;
  luci[LuceAspirazione].Presente = -1;
  for (int s = 0; s <= 1440; ++s) Generale::AltezzaLuciAngolo[Generale::IndiceLuci(s, 1, 2)] = s * 0.01f;
  QString pannello;
  Generale::PannelloPrincipale = [&pannello](const QString& t) { pannello = t; };
  AREE_TABALTEZZE w;
  w.show();
  ASSERT_EQ(w.Grid->Rows(), 2 + 361); // each opening starts at 1 degree
  EXPECT_TRUE(w.OptPasso[2]->isChecked());
  EXPECT_EQ(w.Grid->Cols(), 4);
  auto istantanea = [&w] {
    std::vector<std::string> v;
    const Tabelle::DatiGriglia& d = w.Grid->Dati();
    for (int r = 0; r < d.Rows(); ++r)
      for (int c = 0; c < d.Cols(); ++c) v.push_back(d.TextMatrix(r, c));
    return v;
  };
  w.OptPasso[0]->click();
  const auto a = istantanea();
  EXPECT_EQ(w.Grid->Rows(), 2 + 1441);
  w.OptPasso[4]->click();
  EXPECT_EQ(w.Grid->Rows(), 2 + 37);
  w.OptPasso[0]->click();
  EXPECT_EQ(istantanea(), a);

  EXPECT_EQ(w.windowTitle().toStdString(), L::Testo(L::FrmConfLuci, 18));
  EXPECT_EQ(w.IntestazioneStampa().Titolo, "ZARVEL:      " + L::Testo(L::FrmConfLuci, 18));
  EXPECT_FALSE(w.IntestazioneStampa().ConRigaFile);
  AREE_TABAREE aree;
  EXPECT_EQ(aree.IntestazioneStampa().Titolo, "ZARVEL:     " + L::Testo(L::FrmConfLuci, 63));

  QTest::mouseMove(w.CmdChiudi);
  EXPECT_EQ(pannello.toStdString(), L::Testo(L::StatusBar, 132));
  QTest::mouseMove(w.CmdSviluppo);
  EXPECT_EQ(pannello.toStdString(), L::Testo(L::StatusBar, 133));
  Generale::PannelloPrincipale = nullptr;
  // Without the roads of the shell the buttons that lead elsewhere stay disabled.
  EXPECT_FALSE(w.CmdGrafici->isEnabled());
  EXPECT_FALSE(w.CmdSviluppo->isEnabled());
  EXPECT_TRUE(w.CmdStampa->isEnabled());
}

// Without a printer the print goes to a PDF file whose name is asked; a cancelled name
// prints nothing, says nothing and leaves the window as it was.
TEST_F(FinestreTabelle, NoPrinterAsksForAPdfFileAndCancelLeavesTheWindowEnabled) {
  Grafici::StampaSuStampanteDiSistema();
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  TestSupport::ScriptedMessages msgs;
  int chiesti = 0;
  Grafici::SetChiediFilePdf([&](const QString&) {
    ++chiesti;
    return std::optional<QString>();
  });
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  w.CommandStampa->click();
  EXPECT_EQ(chiesti, 1);
  EXPECT_TRUE(msgs.Shown().empty());
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class StampaDaFinestre : public PrintFolder {
protected:
  void SetUp() override {
    PrintFolder::SetUp();
    CollegaStampante();
  }
  void TearDown() override {
    Tabelle::Vie = Tabelle::VieTabelle{};
    PrintFolder::TearDown();
  }
};

TEST_F(StampaDaFinestre, TheSelectedBlockPrintsWhicheverWayItWasDragged) {
  GraficiProva::Cinematica(1, 54, 54.5f, 110);
  Generale::Prove[1].NomeFile = "uno.zrv";
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  QString testi[2];
  for (int verso = 0; verso < 2; ++verso) {
    if (verso == 0) w.Griglia->Seleziona(10, 3, 5, 1);
    else w.Griglia->Seleziona(5, 1, 10, 3);
    const Tabelle::IstantaneaGriglia g = w.Griglia->Istantanea();
    EXPECT_EQ(verso == 0 ? std::tuple(g.Row, g.Col, g.RowSel, g.ColSel) : std::tuple(g.RowSel, g.ColSel, g.Row, g.Col),
              std::tuple(10, 3, 5, 1));
    w.CommandStampa->click();
    EXPECT_TRUE(w.isEnabled());
    ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
    testi[verso] = Text();
  }
  EXPECT_EQ(testi[0], testi[1]);
  const QString& t = testi[0];
  EXPECT_TRUE(t.contains("File: uno.zrv")) << t.toStdString();
  EXPECT_TRUE(t.contains(QString::fromLatin1(L::Testo(L::Quantity, 2).c_str())));
  EXPECT_FALSE(t.contains(QString::fromLatin1(L::Testo(L::Quantity, 7).c_str())));
  EXPECT_FALSE(t.contains(QRegularExpression("^\\s*9\\.0\\s", QRegularExpression::MultilineOption)));
  EXPECT_FALSE(t.contains(QRegularExpression("^\\s*2\\.0\\s", QRegularExpression::MultilineOption)));
  EXPECT_TRUE(t.contains(QRegularExpression("^\\s*8\\.0\\s", QRegularExpression::MultilineOption)));
  EXPECT_TRUE(t.contains(QRegularExpression("^\\s*3\\.0\\s", QRegularExpression::MultilineOption)));
}

TEST_F(StampaDaFinestre, PortHeightsPrintFromZeroTo360Degrees) {
  Generale::ProvaCorrente = 1;
  auto& luci = Generale::Prove[1].Luci;
  luci[LuceScaricoPrincipale].Presente = luci[LuceTravaso1].Presente = -1;
  AREE_TABALTEZZE w;
  w.show();
  w.CmdStampa->click();
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 0));
  const QString t = Text();
  EXPECT_TRUE(t.contains("0.00"));
  EXPECT_TRUE(t.contains("360.00"));
  EXPECT_FALSE(t.contains("File:"));
  EXPECT_GE(Pages(), 2);
}
