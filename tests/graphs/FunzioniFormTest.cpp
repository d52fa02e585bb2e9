// The graph options dialog over the graph window on the reference engines: value pages
// and markers, custom axes, units, hiding and closing tests, test data and colours.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "GraficiTestSupport.h"
#include "core/App.h"
#include "core/GeneraleNumeri.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "platform/ControlliNome.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"

using namespace Grafici;
using GraficiProva::Pixel;

namespace {

int32_t ColoreTesto(const QWidget* w) {
  const QColor c = w->palette().color(QPalette::WindowText);
  return Platform::RGB(c.red(), c.green(), c.blue());
}

// Runs f on the options dialog once it is shown modally.
void AlDialogo(std::function<void(FUNZIONI*)> f) {
  TestSupport::QuandoAperta<FUNZIONI>([f](FUNZIONI& w) { f(&w); });
}

// A left click at the control's centre, sent to its window: Qt delivers it to whatever
// lies there.
void Clic(QWidget* w) {
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}
void Scrivi(QLineEdit* e, const char* testo) {
  Clic(e);
  e->selectAll();
  QTest::keyClicks(e, QString::fromLatin1(testo));
}
// A limit typed into a range box and confirmed with Enter there, which closes the dialog.
void ScriviEInvio(FUNZIONI* f, size_t casella, const char* testo) {
  Scrivi(f->TxtGestioneRange[casella], testo);
  QTest::keyClick(f->TxtGestioneRange[casella], Qt::Key_Return);
  if (f->isVisible()) {
    ADD_FAILURE() << "Enter left the dialog open";
    f->reject();
  }
}
// The custom-axis page (5 horizontal, 6 vertical) with Automatic unticked and the given
// boxes typed (nullptr leaves a box as it was), confirmed with OK.
void AsseTipizzato(CURVE& c, int pagina, std::array<const char*, 4> testi) {
  AlDialogo([testi](FUNZIONI* f) {
    if (f->ChkScalaAutomatica->isChecked()) Clic(f->ChkScalaAutomatica);
    for (size_t i = 0; i < 4; ++i)
      if (testi[i]) Scrivi(f->TxtGestioneRange[i], testi[i]);
    Clic(f->CmdOKPersonalizzaAsse);
  });
  c.ScalaItem[pagina == PaginaScalaX ? 3 : 4]->trigger();
}
// A sweep of test t from 6000 to 14000 rpm whose power falls from its first to its last
// speed (7.59 to 5.88 CV over a peak), as the sweeps that met the fault did.
void Sweep(int16_t t) {
  GraficiProva::Prestazioni(
      t, 6000, 14000, 250, [](int i) { return 7.59f + 0.9f * i - 0.0335f * i * i; }, [](int) { return 1.1f; });
}

} // namespace

class OpzioniGrafico : public GraficiProva::Fixture {
protected:
  std::unique_ptr<TestSupport::CartellaProgrammaPrivata> cartella_;
  std::unique_ptr<CURVE> c;
  void SetUp() override {
    Fixture::SetUp();
    cartella_ = std::make_unique<TestSupport::CartellaProgrammaPrivata>();
    Comandi = ComandiGrafici{};
    Comandi.Funzioni = [](int16_t p) { ChiamaFunzioni(p); };
    Apri("porta125.zrv", 1);
  }
  void TearDown() override {
    c.reset();
    ScegliColoreDialogo = nullptr;
    cartella_.reset();
  }
  void Apri(std::string nome, int16_t slot) {
    std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori");
    Generale::ModoConfronto = slot > 1 ? -1 : 0;
    Generale::ProvaCorrente = slot;
    LUCI::ApriProva(cartella, nome);
    ASSERT_EQ(Generale::ProvaCorrente, slot);
  }
  void Mostra() {
    c = std::make_unique<CURVE>();
    c->resize(1280, 900);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.get()));
  }
  // Hide on the graph window; f acts on the list of tests, made the active window. A failed
  // step leaves the dialog; it closes all the same, so the test ends.
  void Nascondi(const std::function<void(FUNZIONI*)>& f) {
    bool visto = false;
    AlDialogo([&](FUNZIONI* d) {
      visto = true;
      const std::unique_ptr<FUNZIONI, void (*)(FUNZIONI*)> chiudi(d, [](FUNZIONI* w) {
        if (w->isVisible()) w->reject();
      });
      QApplication::setActiveWindow(d);
      f(d);
    });
    QTest::mouseClick(c->CmdPulsantiera[8], Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visto; }, TestSupport::Attesa()));
  }
};

// Hide, on the graph window, opens the list of the loaded tests; the keyboard does all
// the mouse does there.
TEST_F(OpzioniGrafico, HidingTestsByKeyboard) {
  Apri("lamelle125.zrv", 2);
  Mostra();
  Nascondi([&](FUNZIONI* f) {
    QLabel* prima = f->LblEscludiCurva[1];
    QLabel* seconda = f->LblEscludiCurva[2];
    ASSERT_EQ(QApplication::focusWidget(), prima) << "the first test's line has the focus";
    const QImage senza = seconda->grab().toImage();
    QTest::keyClick(prima, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), seconda);
    EXPECT_TRUE(TestSupport::MarcaVisibile(senza, seconda->grab().toImage())) << "a focus mark";
    QTest::keyClick(seconda, Qt::Key_Space);
    EXPECT_EQ(Opzioni.Flag.ProveNascoste[2], -1);
    EXPECT_TRUE(seconda->font().strikeOut());
    QTest::keyClick(seconda, Qt::Key_Return);
    EXPECT_EQ(Opzioni.Flag.ProveNascoste[2], 0);
    QTest::keyClick(seconda, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), prima);
    QTest::keyClick(prima, Qt::Key_Space);
    EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], -1);
    QTest::keyClick(prima, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
  });
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], -1);
  Opzioni.Flag.ProveNascoste[1] = 0;
}

// Hide, with two tests of long names alike but for their end: each line shows its name cut
// in its middle within the dialog, and the line with the focus keeps its box.
TEST_F(OpzioniGrafico, HideShowsLongNamesCutInTheirMiddle) {
  Apri("lamelle125.zrv", 2);
  const std::string inizio = "kart125_exhaust_pipe_long_description_of_the_bench_run_on_the_dyno_in_march_with_";
  Generale::Prove[1].NomeProva = inizio + "the_old_chamber_variant_A";
  Generale::Prove[2].NomeProva = inizio + "the_new_chamber_variant_B";
  Mostra();
  Nascondi([&](FUNZIONI* f) {
    for (int i : {1, 2}) {
      auto* l = dynamic_cast<Platform::EtichettaNome*>(f->LblEscludiCurva[static_cast<size_t>(i)]);
      ASSERT_NE(l, nullptr);
      const QString nome = QString::fromLatin1(Generale::Prove[static_cast<size_t>(i)].NomeProva);
      const QString mostrato = l->Mostrato();
      SCOPED_TRACE(mostrato.toStdString());
      EXPECT_EQ(l->text(), nome);
      ASSERT_EQ(mostrato.count(QChar(0x2026)), 1);
      EXPECT_TRUE(nome.startsWith(mostrato.section(QChar(0x2026), 0, 0)));
      EXPECT_TRUE(nome.endsWith(mostrato.section(QChar(0x2026), 1)) && mostrato.endsWith(nome.right(9)));
      EXPECT_LE(l->fontMetrics().horizontalAdvance(mostrato), l->contentsRect().width());
      EXPECT_LE(l->mapTo(f, QPoint(l->width(), 0)).x(), f->width()) << "the line ends within the dialog";
    }
    // The second line takes the focus: its box shows around the cut name.
    QLabel* seconda = f->LblEscludiCurva[2];
    const QImage senza = seconda->grab().toImage();
    QTest::keyClick(f->LblEscludiCurva[1], Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), seconda);
    const QImage con = seconda->grab().toImage();
    EXPECT_TRUE(TestSupport::MarcaVisibile(senza, con)) << "a focus mark";
    for (const QPoint bordo : {QPoint(con.width() / 2, 0), QPoint(con.width() / 2, con.height() - 1)})
      EXPECT_EQ(con.pixelColor(bordo).name().toStdString(),
                seconda->palette().color(QPalette::WindowText).name().toStdString())
          << "the box in the test's colour";
  });
}

// The value pages show each test's figures in its colour on the grey panel: a cyan or a
// yellow test gets a ground of its own, so that every figure reads; the means page's
// range too.
TEST_F(OpzioniGrafico, ValuePagesReadInEveryTestColour) {
  for (int16_t t = 2; t <= 6; ++t) Apri("porta125.zrv", t);
  Mostra();
  for (int16_t pagina : {PaginaMassimi, PaginaMedie}) {
    FUNZIONI f(c.get());
    f.Prepara(pagina);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    std::vector<QLabel*> etichette;
    for (size_t i = 1; i <= 6; ++i) {
      etichette.push_back(f.LblValueY[i]);
      if (pagina != PaginaMedie || i <= 2) etichette.push_back(f.LblValueX[i]);
    }
    for (QLabel* l : etichette) {
      const TestSupport::CaptionLetta v = TestSupport::LeggiCaption(l);
      EXPECT_GE(v.contrasto, 3.0) << pagina << " " << l->objectName().toStdString() << ": "
                                  << v.testo.name().toStdString() << " on " << v.sfondo.name().toStdString();
    }
    f.reject();
  }
}

TEST_F(OpzioniGrafico, ValuePagesFillCellsAndMarkers) {
  Apri("lamelle125.zrv", 2);
  Mostra();
  Opzioni.Flag.ProveNascoste[2] = -1;
  FUNZIONI f(c.get());
  f.Prepara(PaginaMassimi);
  EXPECT_EQ(f.LarghezzaTwips, 2 * 855 + 2535 + 120);
  EXPECT_TRUE(f.PicFunzioni[1]->isVisibleTo(&f));
  const int16_t s = TrovaCanaleY(Opzioni.ColoriScale.UltimoGrafico);
  for (int i = 1; i <= 2; ++i) {
    const DatiCurva& d = Elemento(ArchivioCurve, i, 1);
    const PuntoCurva p = d.Massimi[static_cast<size_t>(s)][static_cast<size_t>(Opzioni.ColoriScale.AsseX)];
    EXPECT_EQ(Platform::ToLatin1(f.LblValueY[static_cast<size_t>(i)]->text()),
              Generale::FormattaNumero(FattoreY * p.Y, FormatoY));
    EXPECT_EQ(Platform::ToLatin1(f.LblValueX[static_cast<size_t>(i)]->text()),
              Generale::FormattaNumero(FattoreX * p.X, FormatoX));
    EXPECT_EQ(ColoreTesto(f.LblValueY[static_cast<size_t>(i)]), i == 2 ? 0x808080 : d.Colore);
    const auto& m = c->PicGrafico->LineInfo[static_cast<size_t>(i)];
    EXPECT_TRUE(m.Visibile && m.Punteggiato);
    EXPECT_EQ(m.Colore, d.Colore); // a hidden test's marker keeps its colour
    EXPECT_FLOAT_EQ(static_cast<float>(m.a.y()), OrdinataMarcatore(p.Y));
    EXPECT_FLOAT_EQ(static_cast<float>(m.b.x()), Opzioni.ColoriScale.Destra);
  }
  f.reject();
  for (const auto& m : c->PicGrafico->LineInfo) EXPECT_FALSE(m.Visibile);

  FUNZIONI medie(c.get());
  medie.Prepara(PaginaMedie);
  EXPECT_EQ(medie.LarghezzaTwips, 2 * 855 + 4275 + 120);
  EXPECT_FALSE(medie.LblValueX[3]->isVisibleTo(&medie));
  EXPECT_EQ(ColoreTesto(medie.LblValueX[1]), 0xFFFFFF);
  const CanaleCurva& x = Elemento(ArchivioCurve, 2, 1).Canali[static_cast<size_t>(Opzioni.ColoriScale.AsseX)];
  EXPECT_EQ(Platform::ToLatin1(medie.LblValueX[2]->text()), Generale::FormattaNumero(FattoreX * x.Massimo, FormatoX));
  medie.reject();

  FUNZIONI vuota(c.get());
  vuota.Prepara(13);
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(vuota.PicFunzioni[static_cast<size_t>(i)]->isVisibleTo(&vuota));
}

// After a range message the limit refused has the keyboard focus again.
TEST_F(OpzioniGrafico, ARefusedLimitGetsTheFocusBack) {
  TestSupport::ScriptedMessages messaggi;
  Mostra();
  struct Caso {
    int16_t pagina;
    std::vector<std::pair<int, const char*>> scritti; // box, text typed in turn
    int rifiutata;                                    // the box the message names
  } casi[] = {{PaginaScalaX, {{1, ""}}, 1}, {PaginaScalaX, {{0, "10"}, {1, ""}}, 0}, {PaginaScalaY, {{3, ""}}, 3}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.rifiutata);
    FUNZIONI f(c.get());
    f.Prepara(k.pagina);
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::mouseClick(f.ChkScalaAutomatica, Qt::LeftButton);
    for (const auto& [casella, testo] : k.scritti) {
      QLineEdit* box = f.TxtGestioneRange[size_t(casella)];
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Backspace);
      QTest::keyClicks(box, testo);
    }
    messaggi.Clear();
    QTest::mouseClick(f.CmdOKPersonalizzaAsse, Qt::LeftButton);
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    TestSupport::FuocoTornato(f.TxtGestioneRange[size_t(k.rifiutata)]);
  }
}

TEST_F(OpzioniGrafico, CustomAxisStoresInternalValuesOrTurnsOff) {
  TestSupport::ScriptedMessages messaggi;
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::CostruisciTabellaUnita();
  Mostra();
  const size_t s = static_cast<size_t>(TrovaCanaleY(GraficoSpostamento));
  {
    FUNZIONI f(c.get());
    f.Prepara(PaginaScalaY);
    EXPECT_TRUE(f.ChkScalaAutomatica->isChecked());
    EXPECT_FALSE(f.TxtGestioneRange[2]->isEnabled());
    EXPECT_FALSE(f.TxtGestioneRange[0]->isVisibleTo(&f));
    QTest::mouseClick(f.ChkScalaAutomatica, Qt::LeftButton);
    EXPECT_TRUE(f.TxtGestioneRange[3]->isEnabled());
    // An end below the start is refused by name.
    f.TxtGestioneRange[2]->setText("1");
    f.TxtGestioneRange[3]->setText("0.5");
    QTest::mouseClick(f.CmdOKPersonalizzaAsse, Qt::LeftButton);
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    EXPECT_NE(messaggi.Shown()[0].prompt.find(Platform::UCase(LOADTXT2::Testo(LOADTXT2::Curve, 25))),
              std::string::npos);
    EXPECT_EQ(Opzioni.Flag.ScalaPersonalizzata, 0);
    f.TxtGestioneRange[2]->setText("0");
    f.TxtGestioneRange[3]->setText("2.0");
    QTest::mouseClick(f.CmdOKPersonalizzaAsse, Qt::LeftButton);
    EXPECT_EQ(Opzioni.Flag.ScalaPersonalizzata, -1);
    EXPECT_FLOAT_EQ(Opzioni.ColoriScale.YMaxPersonalizzato[s], 50.8f);
    // The redraw used the custom end.
    EXPECT_FLOAT_EQ(Opzioni.ColoriScale.YMax, 2.0f);
  }
  {
    FUNZIONI f(c.get());
    f.Prepara(PaginaScalaY);
    EXPECT_FALSE(f.ChkScalaAutomatica->isChecked());
    EXPECT_EQ(f.TxtGestioneRange[3]->text().toStdString(), "2");
    QTest::mouseClick(f.ChkScalaAutomatica, Qt::LeftButton);
    f.TxtGestioneRange[3]->setText("-9999");
    QTest::mouseClick(f.CmdOKPersonalizzaAsse, Qt::LeftButton);
    EXPECT_EQ(Opzioni.Flag.ScalaPersonalizzata, 0);
    EXPECT_FLOAT_EQ(Opzioni.ColoriScale.YMaxPersonalizzato[s], 50.8f);
  }
  // Page 4: time does not survive the redraw.
  FUNZIONI f(c.get());
  f.Prepara(PaginaAsseX);
  EXPECT_TRUE(f.OptAsseX[0]->isChecked());
  f.OptAsseX[2]->setChecked(true);
  QTest::mouseClick(f.CmdOkGrandezzaAsseX, Qt::LeftButton);
  EXPECT_EQ(Opzioni.ColoriScale.AsseX, AsseAngolo);
}

// A custom vertical axis typed on the exhaust area graph belongs to it: the power and
// the piston travel, which share its flag, keep drawing their curves on their data, and
// the dialog over the power graph shows the axis the graph applies.
TEST_F(OpzioniGrafico, ACustomAreaAxisLeavesTheOtherGraphsOnTheirData) {
  Sweep(1);
  Mostra();
  const int32_t colore = Opzioni.ColoriScale.ColoriProve[1];
  c->GraficiItem[10]->trigger();
  Clic(c->OptAree[0]);
  ASSERT_EQ(GraficoCorrente, GraficoAreaScarico1);
  AsseTipizzato(*c, PaginaScalaY, {nullptr, nullptr, nullptr, "1200"});
  EXPECT_EQ(Opzioni.Flag.ScalaPersonalizzata, -1);
  EXPECT_GE(Opzioni.ColoriScale.YMax, 1200.0f) << "the exhaust area graph takes its axis";
  Clic(c->CmdGrandezza[6]);
  ASSERT_EQ(GraficoCorrente, GraficoPotenza);
  EXPECT_GT(Pixel(*c, colore), 300) << "the power curve is drawn";
  EXPECT_LT(Opzioni.ColoriScale.YMin, Opzioni.ColoriScale.YMax) << "the power axis has a height";
  EXPECT_GE(Opzioni.ColoriScale.YMax, Elemento(ArchivioCurve, 1, 1).Massimi[1][2].Y) << "and reaches the peak";
  bool visto = false;
  AlDialogo([&](FUNZIONI* f) {
    visto = true;
    const auto valore = [f](size_t i) { return Platform::Val(Platform::ToLatin1(f->TxtGestioneRange[i]->text())); };
    EXPECT_EQ(Platform::ToLatin1(f->TxtGestioneRange[2]->text()),
              Generale::FormattaNumero(Opzioni.ColoriScale.YMin, FormatoY));
    EXPECT_EQ(Platform::ToLatin1(f->TxtGestioneRange[3]->text()),
              Generale::FormattaNumero(Opzioni.ColoriScale.YMax, FormatoY));
    EXPECT_LT(valore(2), valore(3)) << "the start lies below the end";
    f->reject();
  });
  c->ScalaItem[4]->trigger();
  EXPECT_TRUE(visto);
  Clic(c->CmdGrandezza[0]);
  ASSERT_EQ(GraficoCorrente, GraficoSpostamento);
  EXPECT_GT(Pixel(*c, colore), 300) << "the piston travel is drawn";
  EXPECT_LT(Opzioni.ColoriScale.YMin, Opzioni.ColoriScale.YMax);
  c->GraficiItem[10]->trigger();
  Clic(c->OptAree[0]);
  EXPECT_GE(Opzioni.ColoriScale.YMax, 1200.0f) << "the exhaust area graph keeps its own axis";
  EXPECT_EQ(Opzioni.ColoriScale.YMinPersonalizzato[5], 0.0f) << "the start typed as 0 stays 0";
}

// A vertical axis of 0 to 1200 typed on the exhaust area graph is drawn 0 to 1200, and
// the horizontal axis of this and every other crank-angle graph stays automatic. With
// that range in force, a limit typed and confirmed by Enter is stored as OK stores it.
TEST_F(OpzioniGrafico, ACustomAxisIsDrawnAsTypedAndEnterConfirmsIt) {
  Mostra();
  c->GraficiItem[10]->trigger();
  Clic(c->OptAree[0]);
  ASSERT_EQ(GraficoCorrente, GraficoAreaScarico1);
  const ColoriScale& s = Opzioni.ColoriScale;
  EXPECT_EQ(s.XMin, 0.0f);
  EXPECT_EQ(s.XMax, 400.0f) << "the automatic crank-angle axis";
  AsseTipizzato(*c, PaginaScalaY, {nullptr, nullptr, "0", "1200"});
  EXPECT_EQ(s.YMin, 0.0f);
  EXPECT_EQ(s.YMax, 1200.0f) << "drawn as typed";
  EXPECT_EQ(s.XMax, 400.0f) << "the horizontal axis stays automatic";
  bool visto = false;
  AlDialogo([&](FUNZIONI* f) {
    visto = true;
    EXPECT_FALSE(f->ChkScalaAutomatica->isChecked()) << "the custom range is in force";
    ScriviEInvio(f, 3, "1000");
  });
  c->ScalaItem[4]->trigger();
  ASSERT_TRUE(visto);
  EXPECT_EQ(Opzioni.Flag.ScalaPersonalizzata, -1) << "Enter did not press Automatic";
  EXPECT_EQ(s.YMax, 1000.0f) << "Enter applied the limit typed";
  for (int k : {0, 1}) {
    SCOPED_TRACE(k);
    Clic(c->CmdGrandezza[static_cast<size_t>(k)]);
    EXPECT_EQ(s.XMin, 0.0f);
    EXPECT_EQ(s.XMax, 400.0f) << "another crank-angle graph keeps its automatic axis";
  }
}

// Power graph of two sweeps: a custom vertical axis of 7 to 9, then Automatic, then a
// custom horizontal axis of 8500 to 9500 rpm confirmed by Enter. The vertical axis has
// no custom range in force since Automatic: it stays on the data, the curve is drawn
// and the vertical page shows the axis as drawn. A vertical page's OK leaves the
// horizontal axis on the data, and a horizontal page's OK the vertical one.
TEST_F(OpzioniGrafico, AutomaticThenACustomXRangeKeepsTheYAxisOnTheData) {
  Sweep(1);
  Generale::ProvaCorrente = 2;
  GraficiProva::Prestazioni(2, 4000, 16000, 250, [](int) { return 7.0f; }, [](int) { return 1.0f; });
  Mostra();
  Clic(c->CmdGrandezza[6]);
  ASSERT_EQ(GraficoCorrente, GraficoPotenza);
  const ColoriScale& s = Opzioni.ColoriScale;
  const int32_t colore = s.ColoriProve[1];
  const std::array<float, 4> automatico = {s.XMin, s.XMax, s.YMin, s.YMax};
  ASSERT_LT(automatico[2], 7.0f);
  ASSERT_GT(automatico[3], 9.0f);

  AsseTipizzato(*c, PaginaScalaY, {nullptr, nullptr, "7", "9"});
  EXPECT_EQ(s.YMin, 7.0f);
  EXPECT_EQ(s.YMax, 9.0f);
  EXPECT_EQ(s.XMin, automatico[0]);
  EXPECT_EQ(s.XMax, automatico[1]);
  // Hiding the wider test narrows the horizontal axis to the narrower one's speeds: the
  // vertical page's OK left that axis on the data.
  AlDialogo([](FUNZIONI* f) {
    QApplication::setActiveWindow(f);
    QTest::keyClick(f->LblEscludiCurva[1], Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  QTest::mouseClick(c->CmdPulsantiera[8], Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([] { return Opzioni.Flag.ProveNascoste[2] == -1; }, TestSupport::Attesa()));
  EXPECT_EQ(s.XMin, 6000.0f) << "the vertical page's OK fixed the horizontal axis";
  EXPECT_EQ(s.XMax, 14000.0f) << "the vertical page's OK fixed the horizontal axis";

  // Automatic, OK: every axis back on the data.
  bool visto = false;
  AlDialogo([&](FUNZIONI* f) {
    visto = true;
    if (!f->ChkScalaAutomatica->isChecked()) Clic(f->ChkScalaAutomatica);
    Clic(f->CmdOKPersonalizzaAsse);
  });
  c->ScalaItem[4]->trigger();
  ASSERT_TRUE(visto);
  EXPECT_EQ(Opzioni.Flag.ScalaPersonalizzata, 0);
  EXPECT_EQ(s.YMin, automatico[2]);
  EXPECT_EQ(s.YMax, automatico[3]);

  // A custom horizontal axis, confirmed by Enter in its end box.
  visto = false;
  AlDialogo([&](FUNZIONI* f) {
    visto = true;
    if (f->ChkScalaAutomatica->isChecked()) Clic(f->ChkScalaAutomatica);
    Scrivi(f->TxtGestioneRange[0], "8500");
    ScriviEInvio(f, 1, "9500");
  });
  c->ScalaItem[3]->trigger();
  ASSERT_TRUE(visto);
  EXPECT_EQ(s.XMin, 8500.0f);
  EXPECT_EQ(s.XMax, 9500.0f);
  EXPECT_NE(s.YMin, 7.0f) << "the old vertical range came back";
  EXPECT_NE(s.YMax, 9.0f) << "the old vertical range came back";
  const PuntoCurva& massimo = Elemento(ArchivioCurve, 1, 1).Massimi[1][AsseRegime];
  EXPECT_LE(s.YMin, 7.59f);
  EXPECT_GE(s.YMax, massimo.Y) << "the vertical axis reaches the curve's peak";
  EXPECT_GT(Pixel(*c, colore), 100) << "the power curve is drawn";

  // The vertical page shows the axis as drawn; its OK keeps the horizontal range.
  visto = false;
  AlDialogo([&](FUNZIONI* f) {
    visto = true;
    EXPECT_EQ(Platform::ToLatin1(f->TxtGestioneRange[2]->text()), Generale::FormattaNumero(s.YMin, FormatoY));
    EXPECT_EQ(Platform::ToLatin1(f->TxtGestioneRange[3]->text()), Generale::FormattaNumero(s.YMax, FormatoY));
    Clic(f->CmdOKPersonalizzaAsse);
  });
  c->ScalaItem[4]->trigger();
  ASSERT_TRUE(visto);
  EXPECT_EQ(s.XMin, 8500.0f) << "the vertical page's OK kept the horizontal range";
  EXPECT_EQ(s.XMax, 9500.0f);
}

// Six tests, a custom horizontal axis of 0 to 100 degrees on the piston travel: the
// intake area graph takes that crank-angle range but scales its areas on their data.
TEST_F(OpzioniGrafico, ACustomAngleAxisLeavesTheIntakeAreasOnTheirData) {
  for (int16_t t = 2; t <= 6; ++t) Apri("porta125.zrv", t);
  Mostra();
  AsseTipizzato(*c, PaginaScalaX, {"0", "100", nullptr, nullptr});
  EXPECT_EQ(Opzioni.ColoriScale.XMax, 100.0f);
  c->GraficiItem[10]->trigger();
  Clic(c->OptAree[6]);
  ASSERT_EQ(GraficoCorrente, GraficoAreaAspirazione);
  EXPECT_EQ(Opzioni.ColoriScale.XMax, 100.0f) << "the angle range applies to every crank-angle graph";
  int punti = 0;
  for (int16_t t = 1; t <= 6; ++t) punti += Pixel(*c, Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(t)]);
  EXPECT_GT(punti, 100) << "the intake areas are drawn";
  const float massimo = Elemento(ArchivioCurve, 1, 1).Massimi[5][1].Y;
  EXPECT_GT(massimo, 500.0f);
  EXPECT_LE(Opzioni.ColoriScale.YMin, 0.0f);
  EXPECT_GE(Opzioni.ColoriScale.YMax, massimo);
  EXPECT_LT(Opzioni.ColoriScale.YMax, 2 * massimo) << "no range of another quantity";
}

// An options file of nothing but 0xFF bytes starts with the custom scale on and every
// range unset: every crank-angle graph is drawn on its data.
TEST_F(OpzioniGrafico, AnOptionsFileOfFFBytesDrawsEveryCrankAngleGraph) {
  {
    QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(702, '\xFF'));
  }
  Opzioni = OpzioniGrafici{};
  LUCI::LeggiOpzioni();
  ASSERT_EQ(Opzioni.Flag.ScalaPersonalizzata, -1);
  Mostra();
  const int32_t colore = Opzioni.ColoriScale.ColoriProve[1];
  for (int k = 0; k <= 5; ++k) {
    Clic(c->CmdGrandezza[static_cast<size_t>(k)]);
    EXPECT_EQ(GraficoCorrente, k + 1);
    EXPECT_GT(Pixel(*c, colore), 300) << "graph " << k + 1 << " is drawn";
    EXPECT_LT(Opzioni.ColoriScale.YMin, Opzioni.ColoriScale.YMax) << "graph " << k + 1;
  }
}

TEST_F(OpzioniGrafico, UnitsFromTheGraphWindowRedrawInTheNewUnits) {
  Platform::DeleteSetting(LoadSaveFile::NomeImpostazioni, Generale::SezioneUnita);
  Mostra();
  ASSERT_EQ(c->LblTitleGrafico->text().toStdString(), "Piston travel [mm]");
  // The close box discards the ticks.
  AlDialogo([](FUNZIONI* f) {
    QTest::mouseClick(f->CmdUnit[1], Qt::LeftButton);
    f->reject();
  });
  c->FileItem_Click(14);
  EXPECT_EQ(c->LblTitleGrafico->text().toStdString(), "Piston travel [mm]");
  // OK without a change: nothing rebuilt or written.
  Generale::FattoreUnita[Generale::UnitaLunghezza] = 7;
  {
    FUNZIONI f(c.get());
    f.Prepara(PaginaUnita);
    EXPECT_EQ(f.OptUnita[5][1]->text(), QString::fromUtf8("Newton metres [N\u00B7m]"));
    f.CmdOKUnita_Click();
  }
  EXPECT_EQ(Generale::FattoreUnita[Generale::UnitaLunghezza], 7);
  EXPECT_EQ(Platform::GetSetting(LoadSaveFile::NomeImpostazioni, Generale::SezioneUnita, "Unit1", "none"), "none");
  Generale::CostruisciTabellaUnita();
  AlDialogo([](FUNZIONI* f) {
    QTest::mouseClick(f->CmdUnit[1], Qt::LeftButton);
    QTest::mouseClick(f->CmdOKUnita, Qt::LeftButton);
  });
  c->FileItem_Click(14);
  EXPECT_EQ(Generale::SceltaUnita[Generale::UnitaLunghezza], 1);
  EXPECT_EQ(c->LblTitleGrafico->text().toStdString(), "Piston travel [in]");
  EXPECT_EQ(Platform::GetSetting(LoadSaveFile::NomeImpostazioni, Generale::SezioneUnita, "Unit1", "none"), "1");
  for (QLabel* l : c->LblY1) {
    if (!l->isVisible()) continue;
    EXPECT_LT(Platform::Val(Platform::ToLatin1(l->text())), 3) << l->text().toStdString();
  }
  TestSupport::Fotografia(c->grab().toImage(), QStringLiteral("units-inches.png"));
}

TEST_F(OpzioniGrafico, HideAndClosePages) {
  TestSupport::ScriptedMessages messaggi;
  Mostra();
  {
    FUNZIONI f(c.get());
    f.Prepara(PaginaNascondiProve);
    EXPECT_EQ(f.AltezzaTwips, 255 + 490);
    EXPECT_FALSE(f.LblEscludiCurva[2]->isVisibleTo(&f));
    const int beep = Platform::BeepCount();
    QTest::mouseClick(f.LblEscludiCurva[1], Qt::LeftButton);
    EXPECT_EQ(Platform::BeepCount(), beep + 1);
    EXPECT_FALSE(f.LblEscludiCurva[1]->font().strikeOut());
  }
  {
    FUNZIONI f(c.get());
    f.Prepara(PaginaChiudiProve);
    EXPECT_EQ(f.AltezzaTwips, 255 + 690);
    f.ChkCurva[1]->setChecked(false);
    const int beep = Platform::BeepCount();
    QTest::mouseClick(f.CmdOKChiudi, Qt::LeftButton);
    EXPECT_EQ(Platform::BeepCount(), beep + 1);
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    EXPECT_EQ(messaggi.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 34));
    EXPECT_EQ(messaggi.Shown()[0].style & Platform::vbCritical, Platform::vbCritical);
    EXPECT_EQ(Generale::ProvaCorrente, 1);
  }
  // Two tests: a hidden one is struck through; closing the first keeps the second.
  c.reset();
  Apri("lamelle125.zrv", 2);
  Mostra();
  Opzioni.Flag.ProveNascoste[2] = -1;
  {
    FUNZIONI f(c.get());
    f.Prepara(PaginaNascondiProve);
    EXPECT_TRUE(f.LblEscludiCurva[2]->font().strikeOut());
    QTest::mouseClick(f.LblEscludiCurva[2], Qt::LeftButton);
    EXPECT_EQ(Opzioni.Flag.ProveNascoste[2], 0);
    EXPECT_FALSE(f.LblEscludiCurva[2]->font().strikeOut());
  }
  const std::string percorso = LoadSaveFile::PercorsoProva[2];
  AlDialogo([](FUNZIONI* f) {
    f->ChkCurva[1]->setChecked(false);
    QTest::mouseClick(f->CmdOKChiudi, Qt::LeftButton);
  });
  c->FileItem_Click(4);
  EXPECT_EQ(Generale::ProvaCorrente, 1);
  EXPECT_EQ(LoadSaveFile::PercorsoProva[1], percorso);
  EXPECT_EQ(Generale::ModoConfronto, 0);
}

TEST_F(OpzioniGrafico, TestDataAndNotes) {
  Apri("lamelle125.zrv", 2);
  Generale::Prove[1].Manovellismo.Alesaggio = 50.8f;
  Generale::Prove[2].Note = "reed";
  Mostra();
  FUNZIONI f(c.get());
  f.Prepara(PaginaDatiProve);
  EXPECT_TRUE(f.ChkSceltaTest[2]->isEnabled());
  EXPECT_FALSE(f.ChkSceltaTest[3]->isEnabled());
  EXPECT_TRUE(f.ChkSceltaTest[1]->isChecked());
  EXPECT_EQ(f.LblValori[1]->text().toStdString(), "50.8");
  EXPECT_EQ(f.LblValori[12]->text().toStdString(), "-");
  const std::string regime = Generale::FormattaNumero(Generale::Prove[1].Manovellismo.RegimeStudio,
                                                      Generale::FormatoUnita[Generale::UnitaAdimensionale]);
  EXPECT_EQ(Platform::ToLatin1(f.LblValori[4]->text()), regime);
  QTest::mouseClick(f.ChkSceltaTest[2], Qt::LeftButton);
  EXPECT_TRUE(f.ChkSceltaTest[2]->isChecked());
  EXPECT_FALSE(f.ChkSceltaTest[1]->isChecked());
  EXPECT_EQ(f.TxtNote->toPlainText().toStdString(), "reed");
  ASSERT_EQ(Generale::ProvaSalvata[2], -1);
  QTest::keyClicks(f.TxtNote->viewport(), "!");
  f.TxtNote->setPlainText("reed!");
  EXPECT_EQ(Generale::Prove[2].Note, "reed!");
  EXPECT_EQ(Generale::ProvaSalvata[2], 0);
  // Inches.
  Generale::SceltaUnita[Generale::UnitaLunghezza] = 1;
  Generale::CostruisciTabellaUnita();
  f.ChkSceltaTest_Click(1);
  EXPECT_EQ(f.LblValori[1]->text().toStdString(), "2.0");
  EXPECT_EQ(Platform::ToLatin1(f.LblValori[4]->text()), regime);
}

// The test data page names the test's file in a line of its own: a long name shows cut in
// its middle within the line, its extension and the letters before it showing; a short one
// whole.
TEST_F(OpzioniGrafico, TestDataShowsALongFileNameCutInItsMiddle) {
  Apri("lamelle125.zrv", 2);
  const std::string lungo = "kart125_exhaust_pipe_long_description_of_the_bench_run_on_the_dyno_variant_A.zrv";
  Generale::Prove[1].NomeFile = lungo;
  Generale::Prove[2].NomeFile = "short.zrv";
  Mostra();
  FUNZIONI f(c.get());
  f.Prepara(PaginaDatiProve);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  auto* l = dynamic_cast<Platform::EtichettaNome*>(f.LblValori[0]);
  ASSERT_NE(l, nullptr);
  const QString mostrato = l->Mostrato();
  EXPECT_EQ(l->text().toStdString(), lungo);
  EXPECT_EQ(mostrato.count(QChar(0x2026)), 1) << mostrato.toStdString();
  EXPECT_TRUE(mostrato.startsWith(QStringLiteral("kart125")) && mostrato.endsWith(QStringLiteral("variant_A.zrv")))
      << mostrato.toStdString();
  EXPECT_LE(l->fontMetrics().horizontalAdvance(mostrato), l->contentsRect().width());
  QTest::mouseClick(f.ChkSceltaTest[2], Qt::LeftButton);
  EXPECT_EQ(l->Mostrato().toStdString(), "short.zrv");
}

TEST_F(OpzioniGrafico, Colours) {
  Apri("lamelle125.zrv", 2);
  Mostra();
  const OpzioniGrafici prima = Opzioni;
  std::optional<int32_t> risposta;
  ScegliColoreDialogo = [&risposta](int32_t, QWidget*) { return risposta; };
  FUNZIONI f(c.get());
  f.Prepara(PaginaColori);
  for (int i = 0; i <= 5; ++i) f.ScegliColore(static_cast<int16_t>(i));
  EXPECT_EQ(Opzioni.ColoriScale.ColoreSfondo, prima.ColoriScale.ColoreSfondo);
  EXPECT_EQ(Opzioni.ColoriScale.ColoreGriglia, prima.ColoriScale.ColoreGriglia);
  // Curves: samples of the loaded tests only; a sample changes its test's colour.
  f.ScegliColore(1);
  EXPECT_TRUE(f.LabCambiaColore[2]->isVisibleTo(&f));
  EXPECT_FALSE(f.LabCambiaColore[3]->isVisibleTo(&f));
  risposta = 0x00FF00;
  QTest::mouseClick(f.LabCambiaColore[2], Qt::LeftButton);
  EXPECT_EQ(Opzioni.ColoriScale.ColoriProve[2], 0x00FF00);
  // The background applies at once to window, plot and strips.
  risposta = 0x404040;
  f.ScegliColore(0);
  EXPECT_EQ(Opzioni.ColoriScale.ColoreSfondo, 0x404040);
  EXPECT_EQ(c->PicGrafico->Surface().BackColor, 0x404040);
  int fondo = 0;
  auto& superficie = c->PicGrafico->Surface();
  for (int y = 0; y < superficie.DeviceHeight(); y += 4)
    for (int x = 0; x < superficie.DeviceWidth(); x += 4) fondo += superficie.PixelAt(x, y) == 0x404040;
  EXPECT_GT(fondo, superficie.DeviceHeight() * superficie.DeviceWidth() / 32) << superficie.PixelAt(1, 1);
  const QColor sfondo = c->PicAsseX->palette().color(QPalette::Window);
  EXPECT_EQ(Platform::RGB(sfondo.red(), sfondo.green(), sfondo.blue()), 0x404040);
  // Default colours: samples hidden, the colours back.
  f.ScegliColore(1);
  f.ScegliColore(6);
  EXPECT_FALSE(f.LabCambiaColore[1]->isVisibleTo(&f));
  EXPECT_EQ(Opzioni.ColoriScale.ColoreSfondo, prima.ColoriScale.ColoreSfondo);
  EXPECT_EQ(Opzioni.ColoriScale.ColoriProve, prima.ColoriScale.ColoriProve);
}

// On both custom-axis pages, Automatic released by the keyboard hands Tab to the limit
// boxes it has opened, in reading order, then to OK; Shift+Tab walks back.
TEST_F(OpzioniGrafico, TabGoesFromAReleasedAutomaticToTheLimitsBeforeOk) {
  Mostra();
  const auto nome = [](const QWidget* w) { return w ? w->objectName().toStdString() + " " : std::string("none "); };
  for (int pagina : {PaginaScalaX, PaginaScalaY}) {
    SCOPED_TRACE(pagina);
    Opzioni.Flag.ScalaPersonalizzata = 0; // Automatic ticked when the page opens
    std::string avanti, indietro, attese, ritorno;
    AlDialogo([&](FUNZIONI* f) {
      const size_t primo = pagina == PaginaScalaX ? 0 : 2;
      QWidget* a = f->TxtGestioneRange[primo];
      QWidget* b = f->TxtGestioneRange[primo + 1];
      attese = nome(a) + nome(b) + nome(f->CmdOKPersonalizzaAsse) + nome(f->ChkScalaAutomatica);
      ritorno = nome(f->CmdOKPersonalizzaAsse) + nome(b) + nome(a) + nome(f->ChkScalaAutomatica);
      QApplication::setActiveWindow(f);
      // A key to the control with the keyboard focus, as the user types it.
      const auto tasto = [f](Qt::Key k) {
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : f, k);
      };
      EXPECT_TRUE(f->ChkScalaAutomatica->isChecked());
      // To Automatic by the keyboard, then released with Space.
      for (int i = 0; i < 8 && QApplication::focusWidget() != f->ChkScalaAutomatica; ++i) tasto(Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), f->ChkScalaAutomatica);
      tasto(Qt::Key_Space);
      EXPECT_FALSE(f->ChkScalaAutomatica->isChecked());
      for (int i = 0; i < 4; ++i) {
        tasto(Qt::Key_Tab);
        avanti += nome(QApplication::focusWidget());
      }
      for (int i = 0; i < 4; ++i) {
        tasto(Qt::Key_Backtab);
        indietro += nome(QApplication::focusWidget());
      }
      f->reject();
    });
    c->ScalaItem[pagina == PaginaScalaX ? 3 : 4]->trigger();
    EXPECT_EQ(avanti, attese) << "Tab from the released Automatic";
    EXPECT_EQ(indietro, ritorno) << "Shift+Tab back";
  }
}
