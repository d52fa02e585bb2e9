// The main window opens the tables from its Tables menu and links them to the graph
// window, the report and the developed view; the port tables lead back to the window
// they were opened from without opening a second one.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "graphs/CURVE.h"
#include "portlayout/SviluppoLuci.h"
#include "project/ProjectFile.h"
#include "report/FRMREPORT.h"
#include "shell/FRMMENU.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "tables/TabelleStato.h"
#include "tables/TabelleVie.h"

namespace {

struct ShellTables : ::testing::Test {
  std::unique_ptr<ShellTest::CartellaPrivata> cartella;
  void SetUp() override {
    cartella = std::make_unique<ShellTest::CartellaPrivata>();
    ShellTest::StatoIniziale();
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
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
  QTest::qWait(50);
  return v;
}

void Chiudi(QDialog& d) { d.reject(); }

} // namespace

TEST_F(ShellTables, TablesMenuOpensTheCrankTableAndThePortTables) {
  FRMMENU f;
  for (size_t i : {1u, 3u, 4u}) EXPECT_TRUE(FRMMENU::Disponibile(f.TabelleItem[i])) << i;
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
