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
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "GraficiTestSupport.h"
#include "core/App.h"
#include "core/GeneraleNumeri.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"

using namespace Grafici;

namespace {

int32_t ColoreTesto(const QWidget* w) {
  const QColor c = w->palette().color(QPalette::WindowText);
  return Platform::RGB(c.red(), c.green(), c.blue());
}

// Runs f on the options dialog once it is shown modally.
void AlDialogo(std::function<void(FUNZIONI*)> f) {
  TestSupport::QuandoAperta<FUNZIONI>([f](FUNZIONI& w) { f(&w); });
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
    std::string cartella = Platform::ToLatin1(TestSupport::SourceDir() + "/bench/motori");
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
};

// Hide, on the graph window, opens the list of the loaded tests; the keyboard does all
// the mouse does there.
TEST_F(OpzioniGrafico, HidingTestsByKeyboard) {
  Apri("lamelle125.zrv", 2);
  Mostra();
  bool visto = false;
  AlDialogo([&](FUNZIONI* f) {
    visto = true;
    QApplication::setActiveWindow(f);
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
  QTest::mouseClick(c->CmdPulsantiera[8], Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return visto; }, 3000));
  EXPECT_EQ(Opzioni.Flag.ProveNascoste[1], -1);
  Opzioni.Flag.ProveNascoste[1] = 0;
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
    int rifiutata; // the box the message names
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
  c->grab().save(QDir::temp().filePath("zarvel-units-inches.png"));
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
