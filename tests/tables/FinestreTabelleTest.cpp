// The table windows: the lists that only move, the rebuilds they cause, the step memory,
// the least size, the port tables' steps and titles, hints, and printing from the
// windows (selected block, no printer, the port table to PDF).
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

#include "../report/ReportTestSupport.h"
#include "TabelleStampateSupport.h"
#include "TabelleTestSupport.h"
#include "core/SuggerimentiStato.h"
#include "platform/ChiaviAccesso.h"
#include "platform/ControlliNome.h"
#include "platform/FormsKit.h"
#include "platform/Path.h"
#include "report/CartaMinima.h"
#include "report/PaginaStampaLayout.h"
#include "report/Stampante.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "tables/TabelleVie.h"

namespace L = LOADTXT2;

namespace {

// The program's printer as the shell connects it.
void CollegaStampante() {
  Tabelle::Vie.Stampa = [](const std::function<void(Platform::Surface&)>& componi, int16_t prova,
                           const Grafici::MisuraMinima& minima) {
    if (!Grafici::ControllaStampante(L::Testo(L::MsgBox, 11))) return false;
    if (!Grafici::CartaBasta(minima)) return false;
    Grafici::LavoroStampa lavoro(0, prova);
    componi(lavoro.Pagina());
    return lavoro.Fine();
  };
  Tabelle::Vie.Pagina = {[](Platform::Surface& s) { return Grafici::StampaMarchio(s); }, Grafici::StampaRiquadro};
}

// The table of the Power graph (engine speed across) as the table window shows it.
void TabellaPotenza() {
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::FormatoX = "##0.0";
  Grafici::FormatoY = "##0.00";
  Generale::TipoTabella = Generale::TabellaGrandezzeVisualizzate;
}
// The table window's Print button, clicked as the pointer clicks it.
void ClicStampa(FRMTAB& w) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.CommandStampa->mapTo(&w, w.CommandStampa->rect().center()));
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

// The crank table's test list with the second test saved under 251 bytes of Cyrillic, chosen
// by its key: the list's box shows the name cut in its middle with an ellipsis, its start and
// its end kept, no wider than the box's edit field as the style lays it out; the list itself
// keeps the whole name.
TEST_F(FinestreTabelle, TheTestListShowsALongNameCutInItsMiddleWithItsEnd) {
  const QString nome = QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(12) +
                       QStringLiteral("\u0414\u0432\u0438\u04331_\u043a\u043e\u043d\u0435\u0446_"
                                      "\u0414\u041b\u0418\u041d\u041d\u042b\u0419");
  Generale::Prove[2].NomeProva = Platform::ToLatin1(nome);
  Generale::Prove[2].NomeFile = Platform::ToLatin1(nome + QStringLiteral(".zrv"));
  struct Percorso {
    explicit Percorso(const QString& n) { LoadSaveFile::PercorsoProva[2] = Platform::PathFromQString("/dati/" + n + ".zrv"); }
    ~Percorso() { LoadSaveFile::PercorsoProva[2].clear(); }
  } percorso(nome);
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::keyClick(w.ComboProva, Qt::Key_Down);
  ASSERT_EQ(w.ProvaTabella, 2);
  EXPECT_EQ(w.ComboProva->currentText(), nome) << "the list holds the whole name";
  auto* elenco = dynamic_cast<Platform::ElencoNome*>(w.ComboProva);
  ASSERT_NE(elenco, nullptr);
  const QString mostrato = elenco->Mostrato();
  EXPECT_TRUE(mostrato.startsWith(nome.left(4))) << mostrato.toStdString();
  EXPECT_TRUE(mostrato.contains(QChar(0x2026))) << mostrato.toStdString();
  EXPECT_TRUE(mostrato.endsWith(nome.right(7))) << mostrato.toStdString();
  // The cut name fits the box's edit field (where the style draws the text, left of the
  // arrow), measured as the style lays the box out.
  QStyleOptionComboBox opzione;
  opzione.initFrom(w.ComboProva);
  opzione.editable = w.ComboProva->isEditable();
  opzione.frame = w.ComboProva->hasFrame();
  opzione.subControls = QStyle::SC_All;
  const QRect campo = w.ComboProva->style()->subControlRect(QStyle::CC_ComboBox, &opzione,
                                                            QStyle::SC_ComboBoxEditField, w.ComboProva);
  ASSERT_GT(campo.width(), 0);
  EXPECT_LE(QFontMetrics(w.ComboProva->font()).horizontalAdvance(mostrato), campo.width())
      << "the cut name against the edit field of " << campo.width() << " px";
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
  // A power graph keeps its own memory, in its own list.
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  for (int t = 1; t <= 2; ++t) TabelleProva::Curva(t, 5, 3000, 1000, 0, 1, Grafici::AsseRegime);
  {
    FRMTAB w;
    EXPECT_EQ(w.ComboPasso->currentText().toStdString(), L::Testo(L::Tab, 6));
    w.ComboPasso->setCurrentIndex(3); // "250"
    w.reject();
  }
  EXPECT_EQ(Grafici::PassoTabellaRegime, 3);
  EXPECT_EQ(Grafici::PassoTabellaAngolo, 1);
}

// Four tests swept over speeds of their own, Power on show: the table lists their speeds
// from the lowest first one, under the speed's name and unit, every point or in steps of
// rpm chosen by keys.
TEST_F(FinestreTabelle, FourTestSpeedTableListsTheSimulatedSpeeds) {
  Generale::ProvaCorrente = 4;
  for (int t = 3; t <= 4; ++t) Generale::Prove[size_t(t)].NomeProva = t == 3 ? "Tre" : "Quattro";
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::PuntiGrafico = 33;
  Grafici::FormatoX = "##0.0";
  Grafici::FormatoY = "##0.00";
  TabelleProva::Curva(1, 33, 6000, 250, 5, 0.001f, Grafici::AsseRegime); // 6000..14000
  TabelleProva::Curva(2, 33, 6000, 250, 6, 0.001f, Grafici::AsseRegime);
  TabelleProva::Curva(3, 21, 8000, 250, 7, 0.001f, Grafici::AsseRegime); // 8000..13000
  TabelleProva::Curva(4, 9, 7000, 500, 8, 0.001f, Grafici::AsseRegime);  // 7000..11000
  Generale::TipoTabella = Generale::TabellaGrandezzeVisualizzate;
  FRMTAB w;
  w.show();
  EXPECT_EQ(w.LblPasso->text().remove(QLatin1Char('&')).toStdString(), L::Testo(L::Tab, 5) + " [rpm]");
  std::vector<std::string> voci;
  for (int i = 0; i < w.ComboPasso->count(); ++i) voci.push_back(w.ComboPasso->itemText(i).toStdString());
  EXPECT_EQ(voci, (std::vector<std::string>{L::Testo(L::Tab, 6), "50", "100", "250", "500"}));
  const Tabelle::DatiGriglia* g = &w.Griglia->Dati();
  EXPECT_EQ(g->TextMatrix(0, 0), L::Testo(L::FrmPrestazioni, 1));
  EXPECT_EQ(g->TextMatrix(1, 0), "[rpm]");
  ASSERT_EQ(g->Rows(), 2 + 33) << "every simulated speed once";
  EXPECT_EQ(g->TextMatrix(2, 0), "6000.0");
  EXPECT_EQ(g->TextMatrix(34, 0), "14000.0");
  EXPECT_EQ(g->TextMatrix(10, 3), "15.00") << "test 3 at 8000 rpm";
  QTest::keyClick(w.ComboPasso, Qt::Key_Down);
  ASSERT_EQ(w.ComboPasso->currentText(), "50");
  g = &w.Griglia->Dati();
  ASSERT_EQ(g->Rows(), 2 + 161);
  EXPECT_EQ(g->TextMatrix(3, 0), "6050.0");
  EXPECT_EQ(g->TextMatrix(3, 1), "11.05");
  EXPECT_EQ(g->TextMatrix(162, 0), "14000.0");
  EXPECT_EQ(g->TextMatrix(162, 4), "") << "test 4 ends at 11000";
}

// Tab, Shift+Tab and Ctrl+Tab leave the grid as in any dialog, so that Step, Test and
// Print are reached by keyboard (the arrows still move the cell); Alt and the key of
// "Test:" goes to the test list. The port tables' grid lets Tab go the same way.
TEST_F(FinestreTabelle, TabLeavesTheGridAndTheTestCaptionHasItsKey) {
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  Tabelle::GrigliaFlex* g = w.Griglia;
  struct Caso {
    Qt::Key tasto;
    Qt::KeyboardModifiers modi;
  } casi[] = {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Tab, Qt::ControlModifier}};
  for (const Caso& c : casi) {
    g->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), g);
    const int riga = g->Row(), colonna = g->Col();
    QTest::keyClick(g, c.tasto, c.modi);
    EXPECT_NE(QApplication::focusWidget(), g) << c.tasto << " " << c.modi;
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(riga, colonna)) << "the cell stays";
  }
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), g) << "an arrow moves the cell";
  std::set<QWidget*> raggiunti;
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    raggiunti.insert(QApplication::focusWidget());
  }
  for (QWidget* c : std::initializer_list<QWidget*>{w.ComboPasso, w.ComboProva, w.CommandStampa, g})
    EXPECT_TRUE(raggiunti.count(c)) << c->objectName().toStdString() << " reached by Tab";
  g->setFocus();
  EXPECT_EQ(Platform::ChiaveAccesso(w.LblSceltaProva->text()), QChar(u'T'));
  QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), w.ComboProva) << "Alt+T goes to the test list";
  const QList<QChar> chiavi = Platform::ChiaviFinestra(&w);
  EXPECT_EQ(QSet<QChar>(chiavi.begin(), chiavi.end()).size(), chiavi.size()) << "access keys are distinct";
  w.reject();

  AREE_TABALTEZZE luci;
  luci.show();
  QApplication::setActiveWindow(&luci);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&luci));
  luci.Grid->setFocus();
  QTest::keyClick(luci.Grid, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), luci.Grid) << "the port table's grid lets Tab go";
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
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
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
public:
  // The power table printed from its window's Print button, and the file it went to.
  void StampaTabellaPotenza() { TestoTabellaPotenza(); }
  QString FilePdf() const { return Pdf(); }

protected:
  // The power table printed from its window's Print button: the text of its one page.
  QString TestoTabellaPotenza() {
    TabellaPotenza();
    FRMTAB w;
    w.show();
    ClicStampa(w);
    EXPECT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
    return Text();
  }
};

// The printed four-test speed table, from the window's Print: whole speeds, each after
// a blank, and the visible tests' values.
TEST_F(StampaDaFinestre, SpeedTablePrintsWholeSpeedsAndNoHiddenTest) {
  Generale::ProvaCorrente = 4;
  const char* nomi[] = {"", "Uno", "Due", "Tre", "Quattro"};
  for (int t = 1; t <= 4; ++t) {
    Generale::Prove[size_t(t)].NomeProva = nomi[t];
    TabelleProva::Curva(t, 33, 6000, 250, float(t), 0.001f, Grafici::AsseRegime); // 6000..14000
  }
  Grafici::Opzioni.Flag.ProveNascoste[3] = -1;
  TabellaPotenza();
  FRMTAB w;
  w.show();
  ClicStampa(w);
  const QString t = Text();
  ASSERT_FALSE(t.isEmpty()) << "pdftotext read nothing";
  for (const char* v : {"6000.0", "9000.0", "10000.0", "14000.0"})
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("(^|\\s)%1\\s").arg(QRegularExpression::escape(v)),
                                              QRegularExpression::MultilineOption)))
        << v << " printed whole\n"
        << t.toStdString();
  EXPECT_FALSE(t.contains(QLatin1String("Tre"))) << "the hidden test";
  // Every speed row holds the speed and the three visible tests' values.
  const QRegularExpression riga(QStringLiteral("^\\s*(\\d+\\.\\d)((\\s+\\d+\\.\\d\\d)+)\\s*$"),
                                QRegularExpression::MultilineOption);
  int righe = 0;
  for (auto m = riga.globalMatch(t); m.hasNext();) {
    const QRegularExpressionMatch r = m.next();
    ++righe;
    EXPECT_EQ(r.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 3) << r.captured(0).toStdString();
  }
  EXPECT_EQ(righe, 33);
}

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

// A test saved as "Łukasz.zrv" keeps only its name's Latin-1 rendering in its record: the
// table window's caption and the printed file line name the real file.
TEST_F(StampaDaFinestre, ATestSavedUnderANameBeyondLatin1IsNamedByItsFile) {
  GraficiProva::Cinematica(1, 54, 54.5f, 110);
  Generale::Prove[1].NomeFile = "?ukasz.zrv";
  Generale::Prove[1].NomeProva = "?ukasz";
  LoadSaveFile::PercorsoProva[1] = Platform::PathFromQString(QStringLiteral("/dati/\u0141ukasz.zrv"));
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(": \u0141ukasz"))) << w.windowTitle().toStdString();
  w.Griglia->Seleziona(5, 1, 6, 2);
  TestSupport::CliccaDove(w.CommandStampa);
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
  const QString t = Text();
  EXPECT_TRUE(t.contains(QStringLiteral("File: \u0141ukasz.zrv"))) << t.toStdString();
  LoadSaveFile::PercorsoProva[1].clear();
}

// Three tests saved under two-word Cyrillic names (their records hold only the names'
// renderings), the power table printed from its window: every name prints whole on one
// header line, ending where its column's figures end, and no mark, '?' or byte of a name
// stands anywhere on the page.
TEST_F(StampaDaFinestre, TestsNamedInCyrillicHeadTheirColumnsWholeOverTheirFigures) {
  const QString nomi[] = {QStringLiteral("\u0418\u0441\u043f\u044b\u0442\u0430\u043d\u0438\u0435 "
                                         "\u0434\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044f"),
                          QStringLiteral("\u0412\u0442\u043e\u0440\u043e\u0435 "
                                         "\u0438\u0441\u043f\u044b\u0442\u0430\u043d\u0438\u0435"),
                          QStringLiteral("\u0422\u0440\u0435\u0442\u0438\u0439 "
                                         "\u0432\u0430\u0440\u0438\u0430\u043d\u0442")};
  Generale::ProvaCorrente = 3;
  for (int t = 1; t <= 3; ++t) {
    const QString& n = nomi[t - 1];
    Generale::Prove[size_t(t)].NomeProva = Platform::ToLatin1(n);
    Generale::Prove[size_t(t)].NomeFile = Platform::ToLatin1(n + ".zrv");
    LoadSaveFile::PercorsoProva[size_t(t)] = Platform::PathFromQString("/dati/" + n + ".zrv");
    TabelleProva::Curva(t, 9, 7000, 500, float(t) * 11.0f, 0.001f, Grafici::AsseRegime);
  }
  const QString t = TestoTabellaPotenza();
  for (int k = 1; k <= 3; ++k) LoadSaveFile::PercorsoProva[size_t(k)].clear();
  const QStringList righe = t.split(QLatin1Char('\n'));
  for (const QString& n : nomi) EXPECT_TRUE(t.contains("File: " + n + ".zrv")) << t.toStdString();
  EXPECT_FALSE(t.contains(QLatin1Char('?')) || t.contains(QLatin1Char('\x0E')) || t.contains(QLatin1Char('\x0F')) ||
               t.contains(QChar(0xFFFD)) || t.contains(QChar(0xD0)) || t.contains(QChar(0xD1)))
      << t.toStdString();
  // One header line names the three tests; each name ends where its column's first figure
  // does (within the column pdftotext may add or take placing a line's first word).
  int intestazione = -1;
  for (int i = 0; i < righe.size() && intestazione < 0; ++i)
    if (righe[i].contains(nomi[0]) && righe[i].contains(nomi[1]) && righe[i].contains(nomi[2])) intestazione = i;
  ASSERT_GE(intestazione, 0) << t.toStdString();
  const QString& h = righe[intestazione];
  int cifre = intestazione + 1;
  while (cifre < righe.size() && !righe[cifre].contains(QStringLiteral("7000.0"))) ++cifre;
  ASSERT_LT(cifre, righe.size()) << t.toStdString();
  const QStringList figure = righe[cifre].split(QLatin1Char(' '), Qt::SkipEmptyParts);
  ASSERT_EQ(figure.size(), 4) << righe[cifre].toStdString();
  int da = 0;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(nomi[k].toStdString());
    const int nome = h.indexOf(nomi[k]);
    ASSERT_GE(nome, 0) << h.toStdString();
    da = righe[cifre].indexOf(QLatin1Char(' ') + figure[k + 1], da) + 1;
    EXPECT_LE(std::abs(nome + nomi[k].size() - (da + figure[k + 1].size())), 1)
        << h.toStdString() << "\n" << righe[cifre].toStdString();
    da += figure[k + 1].size();
  }
}

namespace {

using TabelleStampate::ParolaPdf;

// The words of page 1 of the PDF.
std::vector<ParolaPdf> ParolePdf(const QString& pdf) {
  std::vector<TabelleStampate::PaginaPdf> pagine = TabelleStampate::PaginePdf(pdf, 1, 1);
  return pagine.empty() ? std::vector<ParolaPdf>{} : std::move(pagine[0].parole);
}

// Four tests under the given names, the power table printed from its window and its glyphs
// read back where they stand. For each name, its words on the header line (the reader may
// part a name into several words where the font drawing it changes) must spell it and end
// where its column's figures end (a point, a sixth of the table's cell, being what a font's
// rounding may leave); `controllo` then checks the name's first word against the right end of
// the figures of the column before (the speed's for the first name).
void NomiSopraLeFigure(StampaDaFinestre& prova, const std::array<QString, 4>& nomi,
                       const std::function<void(const ParolaPdf& primaParola, const ParolaPdf& figuraPrima)>& controllo) {
  Generale::ProvaCorrente = 4;
  for (int t = 1; t <= 4; ++t) {
    const QString& n = nomi[size_t(t - 1)];
    Generale::Prove[size_t(t)].NomeProva = Platform::ToLatin1(n);
    Generale::Prove[size_t(t)].NomeFile = Platform::ToLatin1(n + ".zrv");
    LoadSaveFile::PercorsoProva[size_t(t)] = Platform::PathFromQString("/dati/" + n + ".zrv");
    TabelleProva::Curva(t, 9, 7000, 500, float(t) * 11.0f, 0.001f, Grafici::AsseRegime);
  }
  prova.StampaTabellaPotenza();
  for (int k = 1; k <= 4; ++k) LoadSaveFile::PercorsoProva[size_t(k)].clear();
  const std::vector<ParolaPdf> parole = ParolePdf(prova.FilePdf());
  // The first row of figures: the speed, then the four tests' powers, left to right.
  std::vector<ParolaPdf> figure;
  for (const ParolaPdf& p : parole)
    if (p.testo == QLatin1String("7000.0"))
      for (const ParolaPdf& q : parole)
        if (std::abs(q.alto - p.alto) < 1) figure.push_back(q);
  std::sort(figure.begin(), figure.end(),
            [](const ParolaPdf& a, const ParolaPdf& b) { return a.sinistra < b.sinistra; });
  ASSERT_EQ(figure.size(), 5u) << "the first row: the speed and four figures";
  // The header line, above the units ("[rpm]" under the speed), left to right; the tests'
  // names follow the speed's title.
  const auto unita = std::find_if(parole.begin(), parole.end(), [](const ParolaPdf& p) { return p.testo == "[rpm]"; });
  ASSERT_NE(unita, parole.end());
  const auto seconda =
      std::find_if(parole.begin(), parole.end(), [](const ParolaPdf& p) { return p.testo == "7500.0"; });
  ASSERT_NE(seconda, parole.end());
  const double riga = seconda->alto - figure[0].alto; // a line's height
  std::vector<ParolaPdf> titoli;
  for (const ParolaPdf& p : parole)
    if (p.alto < unita->alto - riga / 2 && p.alto > unita->alto - 1.5 * riga && p.sinistra > figure[0].destra)
      titoli.push_back(p);
  std::sort(titoli.begin(), titoli.end(),
            [](const ParolaPdf& a, const ParolaPdf& b) { return a.sinistra < b.sinistra; });
  size_t prossima = 0;
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(nomi[k].toStdString());
    const QString daLeggere = nomi[k].normalized(QString::NormalizationForm_C).remove(QLatin1Char(' '));
    QString letto;
    const size_t prima = prossima;
    while (prossima < titoli.size() && letto.size() < daLeggere.size()) letto += titoli[prossima++].testo;
    ASSERT_EQ(letto, daLeggere) << "the name is printed whole, in its place";
    EXPECT_NEAR(titoli[prossima - 1].destra, figure[k + 1].destra, 1.0) << "the name ends where its figures end";
    controllo(titoli[prima], figure[k]);
  }
}

} // namespace

// Four tests named in Cyrillic, Japanese and Polish, and in Polish written with its accents
// as marks apart (as files from some systems name it): each name ends where its column's
// figures end and starts right of the rule before its column, whatever font draws it.
TEST_F(StampaDaFinestre, NamesInAnyScriptEndOverTheirFiguresAndClearTheRuleBefore) {
  // A field's rule stands a millimetre right of its figures' end (the frame's inset).
  const double millimetro = 72 / 25.4;
  NomiSopraLeFigure(*this,
                    {QStringLiteral("\u041c\u043e\u0449\u043d\u044b\u0439 "
                                    "\u0434\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c"),
                     QStringLiteral("\u8a66\u9a13\u30a8\u30f3\u30b8\u30f3"),
                     QStringLiteral("\u0141\u00f3d\u017a \u017c\u00f3\u0142\u0107"),
                     QStringLiteral("Lo\u0301dz\u0301 e\u0301")},
                    [millimetro](const ParolaPdf& nome, const ParolaPdf& figuraPrima) {
                      EXPECT_GT(nome.sinistra, figuraPrima.destra + millimetro)
                          << "the name starts right of the rule before its column";
                    });
}

// Names a fallback font draws a little narrower than the cells counted for them (one and two
// Japanese characters: a third of a cell short each), between names in the table's own font:
// a line holding such a name is printed field by field, so each name still ends where its
// column's figures end, and every column after it too. Printed as one text, the line would
// leave each such name and all that follows short of its place by what the font lacks.
TEST_F(StampaDaFinestre, NamesAFallbackFontDrawsNarrowerStillEndOverTheirFigures) {
  NomiSopraLeFigure(*this,
                    {QStringLiteral("\u8a66"), QStringLiteral("Uno"), QStringLiteral("\u8a66\u9a13"),
                     QStringLiteral("Due")},
                    [](const ParolaPdf&, const ParolaPdf&) {});
}

namespace {

// Tests named as their files are, at length.
enum class NomiLunghi {
  Varianti,   // four one-word names of 25 characters, alike but for their last one
  Lungo255,   // six tests, the third named in 255 bytes, the others as the variants
  UltimoGiro, // four names of 251 bytes: Polish, Japanese, Cyrillic, accents written apart
  // Six tests: four short Latin names, one of 251 bytes in Cyrillic and one Japanese character
  // (the table's font has neither script: another font draws them).
  Scritture,
  ScrittureLunghe, // as Scritture, the Japanese name of 251 bytes too
};
struct CasoNomiLunghi {
  const char* nome;
  NomiLunghi nomi;
  QPageSize::PageSizeId carta;
  bool orizzontale;
};
void PrintTo(const CasoNomiLunghi& c, std::ostream* os) { *os << c.nome; }

std::vector<QString> NomiDelCaso(NomiLunghi n) {
  std::vector<QString> v;
  for (char c = 'A'; c <= (n == NomiLunghi::Varianti ? 'D' : 'E'); ++c)
    v.push_back(QStringLiteral("kart125_exhaust_variant_") + QLatin1Char(c));
  if (n == NomiLunghi::Lungo255) {
    QString lungo = QStringLiteral("piston_travel_");
    while (lungo.size() < 255) lungo += QStringLiteral("long_pipe_");
    v.insert(v.begin() + 2, lungo.left(249) + QStringLiteral("_LAST6"));
  } else if (n == NomiLunghi::Scritture || n == NomiLunghi::ScrittureLunghe) {
    QString cirillico = QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(12) +
                        QStringLiteral("\u0414\u0432\u0438\u04331_\u043a\u043e\u043d\u0435\u0446_"
                                       "\u0414\u041b\u0418\u041d\u041d\u042b\u0419");
    v = {QStringLiteral("A"), QStringLiteral("Bb"), QStringLiteral("kart"), QStringLiteral("x1"), cirillico,
         n == NomiLunghi::Scritture ? QStringLiteral("\u8a66")
                                    : QString(83, QChar(0x8a66)) + QStringLiteral("ab")};
  } else if (n == NomiLunghi::UltimoGiro) {
    v = {QString(125, QChar(0x0141)) + QStringLiteral("a"), QString(83, QChar(0x8a66)) + QStringLiteral("ab"),
         QString(125, QChar(0x0414)) + QStringLiteral("b"), QStringLiteral("e\u0301").repeated(83) + QStringLiteral("ab")};
  }
  return v;
}

} // namespace

class StampaNomiLunghi : public StampaDaFinestre, public ::testing::WithParamInterface<CasoNomiLunghi> {};

// Tests named at length, the table of the graph on show printed from the table window on
// paper of each size, either way up, and read back where its words stand: every word
// stands inside its page; every test's figures stand, all of them, in one column under a
// header that names that test (whole, or its start and end about an ellipsis) and starts
// right of the column before; every page of figures holds the speed or angle column. The
// window's captions tell the tests apart by their ends too.
TEST_P(StampaNomiLunghi, EveryTestsFiguresStandUnderItsOwnHeaderInsideThePage) {
  const CasoNomiLunghi& caso = GetParam();
  Grafici::StampaSuFilePdf(Pdf(), 3.5, 600, caso.orizzontale, caso.carta);
  const std::vector<QString> nomi = NomiDelCaso(caso.nomi);
  const int n = static_cast<int>(nomi.size());
  Generale::ProvaCorrente = static_cast<int16_t>(n);
  // The piston travel against crank angle: pages of it.
  const bool angolo = caso.nomi == NomiLunghi::Lungo255 || caso.nomi == NomiLunghi::Scritture ||
                      caso.nomi == NomiLunghi::ScrittureLunghe;
  for (int t = 1; t <= n; ++t) {
    const QString& nome = nomi[size_t(t - 1)];
    Generale::Prove[size_t(t)].NomeProva = Platform::ToLatin1(nome);
    Generale::Prove[size_t(t)].NomeFile = Platform::ToLatin1(nome.left(251) + QStringLiteral(".zrv"));
    // A name beyond Latin-1 is its file's: the record holds its rendering.
    if (Platform::ToLatin1(nome) != Platform::PathFromQString(nome)) {
      ASSERT_LE(Platform::PathFromQString(nome + QStringLiteral(".zrv")).size(), 255u);
      LoadSaveFile::PercorsoProva[size_t(t)] = Platform::PathFromQString("/dati/" + nome + ".zrv");
    }
    // Test t's figures read t00.00 to t99.99: their first digit names their test.
    if (angolo) {
      TabelleProva::Curva(t, 361, 0, 1, 100.0f * float(t), 0.001f);
    } else {
      TabelleProva::Curva(t, 9, 7000, 500, 100.0f * float(t), 0.001f, Grafici::AsseRegime);
    }
  }
  TabellaPotenza();
  if (angolo) {
    Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseAngolo;
    Grafici::GraficoCorrente = Grafici::GraficoSpostamento;
  }
  Grafici::UnitaY = "[u]";
  int righe = 0;
  QString colonna0; // its title
  {
    FRMTAB w;
    w.show();
    righe = w.Griglia->Rows() - 2;
    ASSERT_GT(righe, 0);
    colonna0 = Platform::ShownText(w.Griglia->Dati().TextMatrix(0, 0));
    std::set<QString> didascalie;
    for (int t = 1; t <= n; ++t) {
      QStringList linee = w.Griglia->model()->headerData(t, Qt::Horizontal).toString().split(QLatin1Char('\n'));
      linee.removeLast(); // the unit
      const QString d = linee.join(QString()).normalized(QString::NormalizationForm_C);
      EXPECT_TRUE(d.endsWith(nomi[size_t(t - 1)].normalized(QString::NormalizationForm_C).right(2)))
          << "the caption of test " << t << " shows its end: " << d.toStdString();
      didascalie.insert(d);
    }
    EXPECT_EQ(didascalie.size(), size_t(n)) << "the captions tell the tests apart";
    ClicStampa(w);
    ASSERT_FALSE(colonna0.isEmpty());
  }
  for (int t = 1; t <= n; ++t) LoadSaveFile::PercorsoProva[size_t(t)].clear();
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 0));
  // t00.00 to t99.99: test t's.
  const auto prova = [](const QString& cifra) {
    static const QRegularExpression tre(QStringLiteral("^\\d{3}\\.\\d{2}$"));
    return tre.match(cifra).hasMatch() ? cifra[0].digitValue() : 0;
  };
  const TabelleStampate::TabellaAttesa attesa{nomi, colonna0, QStringLiteral("[u]"), prova};
  const std::vector<TabelleStampate::PaginaPdf> pagine = TabelleStampate::PaginePdf(Pdf());
  ASSERT_EQ(Pages(), static_cast<int>(pagine.size()));
  EXPECT_EQ(Pages(), TabelleStampate::FogliComePagine(pagine)) << "the sheets of the PDF against the pages counted";
  const std::vector<int> contate = TabelleStampate::FigureSottoLeIntestazioni(pagine, attesa);
  for (int t = 1; t <= n; ++t) EXPECT_EQ(contate[size_t(t)], righe) << "figures of test " << t << " printed";
}

INSTANTIATE_TEST_SUITE_P(
    CartaEVerso, StampaNomiLunghi,
    ::testing::Values(CasoNomiLunghi{"VariantsA4Portrait", NomiLunghi::Varianti, QPageSize::A4, false},
                      CasoNomiLunghi{"VariantsA4Landscape", NomiLunghi::Varianti, QPageSize::A4, true},
                      CasoNomiLunghi{"VariantsA5Portrait", NomiLunghi::Varianti, QPageSize::A5, false},
                      CasoNomiLunghi{"VariantsA5Landscape", NomiLunghi::Varianti, QPageSize::A5, true},
                      CasoNomiLunghi{"VariantsLetterPortrait", NomiLunghi::Varianti, QPageSize::Letter, false},
                      CasoNomiLunghi{"VariantsLetterLandscape", NomiLunghi::Varianti, QPageSize::Letter, true},
                      CasoNomiLunghi{"Name255A4Portrait", NomiLunghi::Lungo255, QPageSize::A4, false},
                      CasoNomiLunghi{"Name255A5Portrait", NomiLunghi::Lungo255, QPageSize::A5, false},
                      CasoNomiLunghi{"Name255LetterLandscape", NomiLunghi::Lungo255, QPageSize::Letter, true},
                      CasoNomiLunghi{"LastRoundA4Portrait", NomiLunghi::UltimoGiro, QPageSize::A4, false},
                      CasoNomiLunghi{"LastRoundA5Portrait", NomiLunghi::UltimoGiro, QPageSize::A5, false},
                      CasoNomiLunghi{"LastRoundLetterLandscape", NomiLunghi::UltimoGiro, QPageSize::Letter, true},
                      CasoNomiLunghi{"ScriptsA4Portrait", NomiLunghi::Scritture, QPageSize::A4, false},
                      CasoNomiLunghi{"ScriptsA5Landscape", NomiLunghi::Scritture, QPageSize::A5, true},
                      CasoNomiLunghi{"LongScriptsLetterPortrait", NomiLunghi::ScrittureLunghe, QPageSize::Letter,
                                     false}),
    [](const ::testing::TestParamInfo<CasoNomiLunghi>& i) { return std::string(i.param.nome); });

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

// Two tests, the first saved as "Łukasz.zrv" (its record holds "?ukasz"): its column's
// header and the test list name it by its file.
TEST_F(FinestreTabelle, AColumnOfATestSavedBeyondLatin1IsHeadedByItsFilesName) {
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::PuntiGrafico = 9;
  Generale::TipoTabella = Generale::TabellaGrandezzeVisualizzate;
  for (int t = 1; t <= 2; ++t) TabelleProva::Curva(t, 9, 7000, 500, float(4 + t), 0.001f, Grafici::AsseRegime);
  Generale::Prove[1].NomeProva = "?ukasz";
  LoadSaveFile::PercorsoProva[1] = Platform::PathFromQString(QStringLiteral("/dati/\u0141ukasz.zrv"));
  FRMTAB w;
  w.show();
  const QString intestazione = w.Griglia->model()->headerData(1, Qt::Horizontal).toString();
  LoadSaveFile::PercorsoProva[1].clear();
  EXPECT_TRUE(intestazione.startsWith(QStringLiteral("\u0141ukasz"))) << intestazione.toStdString();
}

// Under a test name long enough to wrap in its column, the header still shows the unit
// line below it, on screen, in tables of two and of six tests: the header is as high as
// the lines the name is drawn in and the unit's; a name too long for five lines is cut
// short with an ellipsis, never the unit.
TEST_F(FinestreTabelle, ALongTestNameLeavesTheUnitLineInItsHeader) {
  struct Caso {
    int prove;
    const char* nome;
    bool tagliato; // more than the lines a name may take, or a word wider than its column
    bool aCapo;    // in more lines than one
  } casi[] = {{2, "Scarico lungo con espansione da competizione", false, true},
              {2, "125 cm3 piston-port intake, expansion chamber", false, true},
              {6, "125 cm3 piston-port intake, expansion chamber", false, true},
              {6, "125 cm3 piston-port intake with a long expansion chamber and a second silencer of the race kit",
               true, true},
              {2, "Aspirazioneconespansioneprolungatadacompetizione", true, false}};
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::PuntiGrafico = 9;
  Grafici::FormatoX = "##0.0";
  Grafici::FormatoY = "##0.00";
  Grafici::UnitaY = "[Hp]";
  Generale::TipoTabella = Generale::TabellaGrandezzeVisualizzate;
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::to_string(k.prove) + " tests, " + k.nome);
    Generale::ProvaCorrente = static_cast<int16_t>(k.prove);
    for (int t = 1; t <= k.prove; ++t) {
      Generale::Prove[size_t(t)].NomeProva = t == 1 ? k.nome : "Prova " + std::to_string(t);
      TabelleProva::Curva(t, 9, 7000, 500, float(4 + t), 0.001f, Grafici::AsseRegime);
    }
    FRMTAB w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QHeaderView* h = w.Griglia->horizontalHeader();
    // The long name's column shows its unit on the last line of its header, and the name
    // in no more than five lines above it.
    const QStringList righe = w.Griglia->model()->headerData(1, Qt::Horizontal).toString().split(QLatin1Char('\n'));
    EXPECT_EQ(righe.back().toStdString(), "[Hp]");
    EXPECT_LE(righe.size(), 6);
    EXPECT_EQ(righe.join(QLatin1Char(' ')).contains(QStringLiteral("\u2026")), k.tagliato) << righe.join('|').toStdString();
    // How high a section's text stands: from its first to its last row with ink (a pixel
    // far from the section's ground, its commonest colour), the section's frame left out.
    auto altezzaTesto = [&](const QImage& img, int colonna) {
      const QRect sezione(h->sectionViewportPosition(colonna) + 2, 1, h->sectionSize(colonna) - 4, img.height() - 2);
      std::map<QRgb, int> conti;
      for (int y = sezione.top(); y <= sezione.bottom(); ++y)
        for (int x = sezione.left(); x <= sezione.right(); ++x) ++conti[img.pixel(x, y)];
      const QColor fondo = QColor::fromRgb(
          std::max_element(conti.begin(), conti.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
      int primo = INT_MAX, ultimo = -1;
      for (int y = sezione.top(); y <= sezione.bottom(); ++y)
        for (int x = sezione.left(); x <= sezione.right(); ++x) {
          const QColor c = img.pixelColor(x, y);
          if (std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) + std::abs(c.blue() - fondo.blue()) > 90) {
            primo = std::min(primo, y);
            ultimo = std::max(ultimo, y);
          }
        }
      return ultimo - primo;
    };
    // The header as it stands, and the same header given all the height it could want: each
    // section shows as much text in the one as in the other.
    const QImage mostrata = h->grab().toImage();
    const int altezza = h->height(), linea = QFontMetrics(h->font()).lineSpacing();
    h->setFixedHeight(altezza + 20 * linea);
    const QImage intera = h->grab().toImage();
    h->setFixedHeight(altezza);
    if (const char* d = std::getenv("ZARVEL_SHOTS")) {
      const QString n = QString::fromLocal8Bit(d) + QStringLiteral("/intestazione-%1-%2").arg(k.prove).arg(righe.size());
      mostrata.save(n + ".png");
      intera.save(n + "-intera.png");
    }
    for (int c = 0; c <= k.prove; ++c)
      EXPECT_EQ(altezzaTesto(mostrata, c), altezzaTesto(intera, c)) << "column " << c << " loses lines of its header";
    EXPECT_EQ(altezzaTesto(intera, 1) >= altezzaTesto(intera, 2) + 2 * linea, k.aCapo) << "the long name wraps over lines";
    w.reject();
  }
}

// A table of two tests printed from its Print button names the file of each test it
// shows under its title, not the current test's alone.
TEST_F(StampaDaFinestre, ATableOfTwoTestsNamesTheFilesOfBoth) {
  Generale::ProvaCorrente = 2;
  const char* file[] = {"", "uno.zrv", "due.zrv"};
  for (int t = 1; t <= 2; ++t) {
    Generale::Prove[size_t(t)].NomeProva = t == 1 ? "Uno" : "Due";
    Generale::Prove[size_t(t)].NomeFile = file[t];
    TabelleProva::Curva(t, 9, 7000, 500, float(t), 0.001f, Grafici::AsseRegime);
  }
  const QString t = TestoTabellaPotenza();
  const QString etichetta = QString::fromLatin1(L::Testo(L::Preview, 27).c_str()) + ": ";
  for (int p = 1; p <= 2; ++p)
    EXPECT_TRUE(t.contains(etichetta + QString::fromLatin1(file[p]))) << file[p] << " in\n" << t.toStdString();
}

// Printed to the PDF choice, a table proposes the file name of the test it shows: the
// crank table of test 1, chosen in its list while test 2 is the current one, is proposed
// as uno.pdf; a table of two tests under the first one's name.
TEST_F(FinestreTabelle, APdfFileIsProposedUnderTheNameOfTheTestTheTableShows) {
  NomiPdfProposti proposti;
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  {
    FRMTAB w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.ProvaTabella, 1);
    QTest::keyClick(w.ComboProva, Qt::Key_Down);
    ASSERT_EQ(w.ProvaTabella, 2);
    QTest::keyClick(w.ComboProva, Qt::Key_Up);
    ASSERT_EQ(w.ProvaTabella, 1);
    ClicStampa(w);
  }
  for (int t = 1; t <= 2; ++t) TabelleProva::Curva(t, 360, 0, 1, 0, 1);
  Generale::TipoTabella = Generale::TabellaGrandezzeVisualizzate;
  {
    FRMTAB w;
    w.show();
    ClicStampa(w);
  }
  EXPECT_EQ(QStringList(proposti.nomi.begin(), proposti.nomi.end()).join(", ").toStdString(), "uno.pdf, uno.pdf");
}

// The crank table of two tests of unlike strokes, the test chosen in the window's list by its
// keys (the second, then the first again) and a block printed each time from Print: the page
// holds the figures the window shows for the test chosen, under its file's name, never the
// figures of the test shown before.
TEST_F(StampaDaFinestre, PrintPrintsTheTableOfTheTestChosenInTheList) {
  const char* file[] = {"", "uno.zrv", "due.zrv"};
  for (int t = 1; t <= 2; ++t) {
    GraficiProva::Cinematica(t, 54, 50.0f + 10.0f * float(t), 110);
    Generale::Prove[size_t(t)].NomeProva = t == 1 ? "Uno" : "Due";
    Generale::Prove[size_t(t)].NomeFile = file[t];
  }
  Generale::ProvaCorrente = 2;
  Generale::TipoTabella = Generale::TabellaGrandezzeCalcolate;
  FRMTAB w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_EQ(w.ProvaTabella, 1);
  // The figures of rows 40 to 42, columns 1 and 2, as the window shows them.
  auto figure = [&w] {
    const Tabelle::IstantaneaGriglia g = w.Griglia->Istantanea();
    QStringList f;
    for (int r = 40; r <= 42; ++r)
      for (int c = 1; c <= 2; ++c) f << QString::fromStdString(Platform::Trim(g.Celle.TextMatrix(r, c)));
    return f;
  };
  QStringList mostrate[3];
  mostrate[1] = figure();
  for (int scelta : {2, 1}) {
    SCOPED_TRACE(std::string("test ") + std::to_string(scelta) + " chosen");
    QTest::keyClick(w.ComboProva, scelta == 2 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(w.ProvaTabella, scelta);
    mostrate[scelta] = figure();
    w.Griglia->Seleziona(40, 1, 42, 2);
    ClicStampa(w);
    ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 0));
    const QString t = Text();
    const int altra = 3 - scelta;
    EXPECT_EQ(Pages(), 1) << "the block of three rows";
    EXPECT_TRUE(t.contains(QStringLiteral("File: ") + file[scelta])) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("File: ") + file[altra])) << t.toStdString();
    const QStringList parole = t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (int i = 0; i < mostrate[scelta].size(); ++i) {
      const QString& f = mostrate[scelta][i];
      EXPECT_TRUE(parole.contains(f)) << "the chosen test's figure " << f.toStdString() << " printed\n" << t.toStdString();
    }
  }
  // The two strokes give other figures in every cell of the block.
  for (int i = 0; i < mostrate[1].size(); ++i)
    ASSERT_NE(mostrate[1][i], mostrate[2][i]) << "cell " << i << " reads alike for both tests";
  for (const QString& f : mostrate[2])
    EXPECT_FALSE(Text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).contains(f))
        << "the second test's figure " << f.toStdString() << " printed for the first";
}
