// The page-layout window: the redraw against the paper's orientation, the area boxes,
// the logo question, the ways out (each stores the layout), the notes, dragging,
// resizing and typing the graph area, and the content view.
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/BinaryIO.h"
#include "platform/Text.h"
#include "project/OptionsFile.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"
#include "report/PREVIEW.h"
#include "report/PaginaStampaLayout.h"

using namespace Grafici;

namespace {
QString T(const LOADTXT2::Sezione& s, int n) { return Platform::FromLatin1(LOADTXT2::Testo(s, n)); }
} // namespace

class Impaginazione : public PaginaConProva {
protected:
  void SetUp() override {
    PaginaConProva::SetUp();
    Prova(1, "porta125.zrv", "Line one\r\nLine two");
    Generale::ProvaSalvata[1] = -1;
    ServiziAnteprima.TogliSpuntaLogo = [this] { ++spunteTolte; };
    ServiziAnteprima.ScegliLogo = [this] { ++scelteLogo; };
  }
  void TearDown() override {
    ServiziAnteprima = ServiziImpaginazione{};
    PaginaConProva::TearDown();
  }
  QByteArray File() const {
    QFile f(QString::fromStdString(LUCI::PercorsoOpzioni()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // An options file whose every byte differs from what memory writes.
  QByteArray ScriviFixture() {
    QByteArray fixture(702, '\0');
    for (int i = 0; i < fixture.size(); ++i) fixture[i] = char(0x5A ^ (i * 7));
    QFile f(QString::fromStdString(LUCI::PercorsoOpzioni()));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixture);
    return fixture;
  }
  QByteArray LayoutInMemoria() {
    Platform::BinaryWriter w;
    LUCI::ScriviOpzioniGrafici(w, Opzioni);
    return w.Data().mid(274, 406);
  }
  TestSupport::ScriptedMessages msgs;
  int spunteTolte = 0, scelteLogo = 0;
};

TEST_F(Impaginazione, ALayoutOfTheOtherOrientationBecomesTheDefault) {
  // Portrait layout with a user's graph area, shown with a landscape printer.
  PaginaStampa& p = Opzioni.Stampa;
  p.Destro[AreaGrafico] = 12.25f;
  p.Verticale = -1;
  StampaSuFilePdf(Pdf(), 3.5, 600, true);
  {
    PREVIEW w(nullptr);
    w.show();
    EXPECT_EQ(p.Verticale, 0);
    EXPECT_NEAR(p.Destro[AreaGrafico], 29.0 - 8, 1e-4);
    // Landscape miniature at (3500, 1200) twips.
    EXPECT_EQ(w.PicPage->pos(), QPoint(3500 / 15, 1200 / 15));
    EXPECT_EQ(w.LblPage->pos(), QPoint(3620 / 15, 1320 / 15));
    EXPECT_EQ(w.TxtMargini[1]->text(), "21");
  }
  // The same layout with a portrait printer is kept.
  StampaSuFilePdf(Pdf());
  RipristinaStili(p, AreaStampabileStampante());
  p.Destro[AreaGrafico] = 12.25f;
  PREVIEW w(nullptr);
  w.show();
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 12.25f);
  EXPECT_EQ(w.PicPage->pos(), QPoint(4170 / 15, 840 / 15));
  EXPECT_EQ(w.TxtMargini[0]->text(), ".5");
  EXPECT_EQ(w.TxtMargini[2]->text(), "2.77");
  EXPECT_EQ(w.Rettangolo(AreaGrafico).left(), 0.5 * PREVIEW::Scala);
  // The restore button writes the limits with the pattern "#.##".
  w.CmdOriginali->click();
  EXPECT_EQ(w.TxtMargini[0]->text(), "0.5");
}

TEST_F(Impaginazione, AFirstRunLayoutWithoutAGraphAreaGetsTheDefault) {
  // First-run values: every edge 0 and Verticale -1, with a portrait printer.
  PaginaStampa& p = Opzioni.Stampa;
  for (int a = 0; a < NumeroAreeStampa; ++a)
    p.Sinistro[size_t(a)] = p.Destro[size_t(a)] = p.Superiore[size_t(a)] = p.Inferiore[size_t(a)] = 0;
  p.Verticale = -1;
  PREVIEW w(nullptr);
  w.show();
  EXPECT_FLOAT_EQ(p.Superiore[AreaGrafico], 2.77f);
  EXPECT_NEAR(p.Destro[AreaGrafico], AreaStampabileStampante()->Larghezza - 0.5, 1e-4);
  EXPECT_GT(w.LblAreaStampa[10]->width(), 100);
}

TEST_F(Impaginazione, AreaBoxesWithOneTestAndWithTwo) {
  PaginaStampa& p = Opzioni.Stampa;
  {
    PREVIEW w(nullptr);
    w.show();
    ASSERT_TRUE(w.ChkPaginaStampa[6]->isChecked());
    ASSERT_TRUE(w.LblAreaStampa[6]->isVisible());
    w.ChkPaginaStampa[6]->click();
    EXPECT_EQ(p.Visibile[AreaNoteLibere], 0);
    EXPECT_FALSE(w.LblAreaStampa[6]->isVisible());
    EXPECT_EQ(p.Visibile[AreaRiservata9], -1);
  }
  RipristinaStili(p, AreaStampabileStampante());
  p.Visibile[AreaRiservata11] = 0;
  Generale::ProvaCorrente = 2;
  PREVIEW w(nullptr);
  w.show();
  w.ChkPaginaStampa[6]->click();
  EXPECT_EQ(p.Visibile[AreaNoteLibere], -1);
  EXPECT_TRUE(w.LblAreaStampa[6]->isVisible());
  EXPECT_EQ(p.Visibile[AreaRiservata11], -1);
}

TEST_F(Impaginazione, TheLogoBoxWithoutALogoAsksAndNoLeavesItClear) {
  PaginaStampa& p = Opzioni.Stampa;
  p.LogoPresente = 0;
  p.FileLogo = std::string(LunghezzaFileLogo, ' ');
  PREVIEW w(nullptr);
  w.show();
  EXPECT_EQ(msgs.Shown().size(), 0u); // the redraw sets the box without asking
  msgs.Answer(Platform::vbNo);
  w.ChkPaginaStampa[0]->click();
  ASSERT_EQ(msgs.Shown().size(), 1u);
  EXPECT_EQ(msgs.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 56));
  EXPECT_FALSE(w.ChkPaginaStampa[0]->isChecked());
  EXPECT_EQ(w.LblAreaStampa[0]->text(), T(LOADTXT2::Preview, 26));
  EXPECT_EQ(p.FileLogo, std::string(LunghezzaFileLogo, ' '));
  EXPECT_EQ(p.LogoPresente, 0);
  EXPECT_EQ(spunteTolte, 1);
  EXPECT_EQ(scelteLogo, 0);
  // Yes runs the main window's logo choice.
  msgs.Answer(Platform::vbYes);
  w.ChkPaginaStampa[0]->click();
  EXPECT_EQ(scelteLogo, 1);
  EXPECT_TRUE(w.ChkPaginaStampa[0]->isChecked());
  EXPECT_EQ(w.LblAreaStampa[0]->text(), T(LOADTXT2::Preview, 30));
}

TEST_F(Impaginazione, FromTheMainWindowEveryWayOutStoresTheLayout) {
  AnteprimaDaGrafici = 0;
  struct Caso {
    const char* cosa;
    Qt::KeyboardModifiers modificatori;
    bool chiude;
  } casi[] = {{"Esc", Qt::NoModifier, true},
              {"Shift+Esc", Qt::ShiftModifier, false},
              {"Ctrl+Esc", Qt::ControlModifier, false},
              {"Alt+Esc", Qt::AltModifier, false}};
  for (const Caso& c : casi) {
    const QByteArray fixture = ScriviFixture();
    PREVIEW w(nullptr);
    w.show();
    EXPECT_FALSE(w.CmdChiudi->isEnabled());
    EXPECT_FALSE(w.CmdStampa->isEnabled());
    EXPECT_TRUE(w.CmdImposta->isEnabled());
    EXPECT_EQ(Generale::AnteprimaStampaAperta, -1);
    w.TxtSpessore->setText("7");
    QTest::keyClick(&w, Qt::Key_Escape, c.modificatori);
    EXPECT_EQ(w.isVisible(), !c.chiude) << c.cosa;
    const QByteArray b = File();
    if (c.chiude) {
      EXPECT_EQ(Opzioni.Stampa.SpessoreCurve, 7);
      EXPECT_EQ(Generale::AnteprimaStampaAperta, 0);
      EXPECT_EQ(b.left(274), fixture.left(274));
      EXPECT_EQ(b.mid(680), fixture.mid(680));
      EXPECT_EQ(b.mid(274, 406), LayoutInMemoria());
    } else {
      EXPECT_EQ(b, fixture) << c.cosa;
    }
  }
}

TEST_F(Impaginazione, NotesAreStoredWithCrLfAndMarkTheTestUnsaved) {
  PREVIEW w(nullptr);
  w.show();
  EXPECT_EQ(w.TxtNote->toPlainText(), "Line one\nLine two");
  w.CmdCambiaTxt->click();
  EXPECT_TRUE(w.FrmChange->isVisible());
  w.TxtNote->setPlainText("New one\nNew two");
  w.CmdOK->click();
  EXPECT_FALSE(w.FrmChange->isVisible());
  EXPECT_EQ(Generale::Prove[1].Note, "New one\r\nNew two");
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
}

TEST_F(Impaginazione, DraggingAnAreaMovesItsLabelAndTheNextMoveStoresIt) {
  PaginaStampa& p = Opzioni.Stampa;
  PREVIEW w(nullptr);
  w.show();
  const QRectF prima = w.Rettangolo(AreaDatiGenerali);
  w.LblAreaStampa_MouseDown(AreaDatiGenerali, 1, 300, 120);
  EXPECT_EQ(w.AreaTrascinata(), AreaDatiGenerali);
  EXPECT_FALSE(w.LblAreaStampa[5]->isVisible());
  EXPECT_TRUE(w.Box[5]->isVisible());
  EXPECT_TRUE(w.LblAreaStampa[10]->isVisible());
  w.PicPage_DragDrop(1000, 2000);
  EXPECT_EQ(w.AreaTrascinata(), -1);
  EXPECT_EQ(w.Rettangolo(AreaDatiGenerali).topLeft(), QPointF(700, 1880));
  EXPECT_EQ(w.Rettangolo(AreaDatiGenerali).size(), prima.size());
  EXPECT_TRUE(w.LblAreaStampa[5]->isVisible());
  EXPECT_FALSE(w.Box[5]->isVisible());
  // Stored only at the next move over the label.
  EXPECT_FLOAT_EQ(p.Sinistro[AreaDatiGenerali], 0.5f);
  w.LblAreaStampa_MouseMove(AreaDatiGenerali, 0, 10, 10);
  EXPECT_FLOAT_EQ(p.Sinistro[AreaDatiGenerali], float(ArrotondaCm(700 / 178.857)));
  EXPECT_FLOAT_EQ(p.Superiore[AreaDatiGenerali], float(ArrotondaCm(1880 / 178.857)));
  EXPECT_FLOAT_EQ(p.Destro[AreaDatiGenerali], float(ArrotondaCm((700 + prima.width()) / 178.857)));

  // A drag that ends off the page moves nothing.
  w.LblAreaStampa_MouseDown(AreaNoteLibere, 1, 50, 50);
  QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(5, 200));
  EXPECT_EQ(w.AreaTrascinata(), -1);
  EXPECT_TRUE(w.LblAreaStampa[6]->isVisible());
  EXPECT_FLOAT_EQ(p.Superiore[AreaNoteLibere], 20.1f);
}

TEST_F(Impaginazione, WithTwoTestsDroppingTheLogoHidesTheDataLabelsUntilTheRedraw) {
  Generale::ProvaCorrente = 2;
  PREVIEW w(nullptr);
  w.show();
  w.LblAreaStampa_MouseDown(AreaLogo, 1, 30, 30);
  EXPECT_TRUE(w.Box[0]->isVisible());
  EXPECT_FALSE(w.Box[5]->isVisible());
  w.PicPage_DragDrop(500, 300);
  EXPECT_TRUE(w.LblAreaStampa[0]->isVisible());
  for (int i : {1, 2, 5, 6}) EXPECT_FALSE(w.LblAreaStampa[size_t(i)]->isVisible()) << i;
  w.DisegnaPagina();
  for (int i : {2, 5, 6}) EXPECT_TRUE(w.LblAreaStampa[size_t(i)]->isVisible()) << i;
}

TEST_F(Impaginazione, ResizingTheGraphAreaByItsRightEdge) {
  PaginaStampa& p = Opzioni.Stampa;
  PREVIEW w(nullptr);
  w.show();
  const QRectF r = w.Rettangolo(AreaGrafico);
  // Hover on the right edge: state 8 and the horizontal size pointer; a press starts no drag.
  w.LblAreaStampa_MouseMove(AreaGrafico, 0, r.width() + 10, 300);
  EXPECT_EQ(w.StatoBordo, 8);
  EXPECT_EQ(w.LblAreaStampa[10]->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_TRUE(w.Box[12]->isVisible());
  w.LblAreaStampa_MouseDown(AreaGrafico, 1, r.width() + 10, 300);
  EXPECT_EQ(w.AreaTrascinata(), -1);
  w.LblAreaStampa_MouseMove(AreaGrafico, 1, 2000, 300);
  EXPECT_DOUBLE_EQ(w.Rettangolo(AreaGrafico).width(), 2015);
  EXPECT_EQ(w.TxtMargini[1]->text().toStdString(), TestoLimite((r.left() + 2015) / 178.857));
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], float(ArrotondaCm((r.left() + 2015) / 178.857)));
  // Left of the label's left border nothing changes.
  w.LblAreaStampa_MouseMove(AreaGrafico, 1, -5, 300);
  EXPECT_DOUBLE_EQ(w.Rettangolo(AreaGrafico).width(), 2015);
  w.LblAreaStampa_MouseUp(AreaGrafico);
  // Over the bare page the state clears.
  w.PicPage_MouseMove();
  EXPECT_EQ(w.StatoBordo, 0);
  EXPECT_FALSE(w.Box[12]->isVisible());
}

TEST_F(Impaginazione, TypedLimitsAreTakenPairByPair) {
  PaginaStampa& p = Opzioni.Stampa;
  PREVIEW w(nullptr);
  w.show();
  int beep = 0;
  auto precedente = Platform::SetBeepHandler([&] { ++beep; });
  w.TxtMargini[0]->setText("5");
  w.TxtMargini[1]->setText("3");
  w.TxtMargini[2]->setText("4");
  w.TxtMargini[3]->setText("12.25");
  w.CMDOK2->click();
  EXPECT_EQ(beep, 1);
  EXPECT_EQ(w.TxtMargini[0]->text(), ".5");
  EXPECT_EQ(w.TxtMargini[1]->text().toStdString(), TestoLimite(p.Destro[AreaGrafico]));
  EXPECT_FLOAT_EQ(p.Sinistro[AreaGrafico], 0.5f);
  EXPECT_FLOAT_EQ(p.Superiore[AreaGrafico], 4);
  EXPECT_FLOAT_EQ(p.Inferiore[AreaGrafico], 12.25f);
  EXPECT_NEAR(w.Rettangolo(AreaGrafico).top(), 4 * 178.857, 1e-3);
  // Equal limits are accepted (a graph area of no width).
  w.TxtMargini[0]->setText("3");
  w.TxtMargini[1]->setText("3");
  QTest::keyClick(w.TxtMargini[1], Qt::Key_Return);
  EXPECT_EQ(beep, 1);
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 3);
  Platform::SetBeepHandler(precedente);
}

TEST_F(Impaginazione, DoubleClickShowsAnAreasContent) {
  PREVIEW w(nullptr);
  w.show();
  w.LblAreaStampa_DblClick(AreaGrafico);
  EXPECT_FALSE(w.FrmVisu->isVisible());
  w.LblAreaStampa_DblClick(AreaNoteLibere);
  EXPECT_TRUE(w.FrmVisu->isVisible());
  EXPECT_TRUE(w.TxtVisu->isVisible());
  EXPECT_EQ(w.TxtVisu->toPlainText(), "Line one\nLine two");
  EXPECT_EQ(w.TxtVisu->size(), w.PicVisu->size());
  w.LblAreaStampa_DblClick(AreaDatiGenerali);
  EXPECT_FALSE(w.TxtVisu->isVisible());
  EXPECT_EQ(w.LblVisu[0]->text(), T(LOADTXT2::Preview, 22).toUpper());
  EXPECT_EQ(w.LblVisu[1]->text(), "Bore [mm]: 54.0");
  EXPECT_EQ(w.LblVisu[3]->text(), "Connecting rod length [mm]: 110.0");
  EXPECT_EQ(w.LblVisu[4]->text().toStdString(),
            "Engine speed of the study " + LOADTXT2::Testo(LOADTXT2::Unita, 1) + ": " +
                Generale::FormattaNumero(12500, Generale::FormatoUnita[Generale::UnitaAdimensionale]));
  EXPECT_TRUE(w.LblVisu[5]->text().isEmpty());
  w.LblAreaStampa_DblClick(AreaCodiceProgetto);
  EXPECT_EQ(w.LblVisu[0]->text(), T(LOADTXT2::Preview, 27) + ": porta125.zrv");
  w.CmdOK3->click();
  EXPECT_FALSE(w.FrmVisu->isVisible());
}

TEST_F(Impaginazione, FontAndColourDialogsChangeNothingOnCancel) {
  PaginaStampa& p = Opzioni.Stampa;
  PREVIEW w(nullptr);
  w.show();
  std::optional<FontStampa> risposta;
  FontStampa visto;
  ServiziAnteprima.DialogoFont = [&](const FontStampa& f) {
    visto = f;
    return risposta;
  };
  std::optional<int32_t> colore;
  ServiziAnteprima.DialogoColore = [&](int32_t) { return colore; };
  const PaginaStampa prima = p;
  w.CmdFont->click();
  EXPECT_EQ(visto.Nome, "Times New Roman");
  EXPECT_TRUE(visto.Grassetto);
  EXPECT_EQ(p.FontNome, prima.FontNome);
  risposta = FontStampa{"Liberation Sans", false, true, false, true, 11.5, 0x0000FF};
  w.CmdFont->click();
  EXPECT_EQ(Platform::RTrim(p.FontNome), "Liberation Sans");
  EXPECT_EQ(p.FontNome.size(), size_t(LunghezzaFontNome));
  EXPECT_EQ(p.FontGrassetto, 0);
  EXPECT_EQ(p.FontCorsivo, -1);
  EXPECT_EQ(p.FontSottolineato, -1);
  EXPECT_EQ(p.FontDimensione, 12);
  EXPECT_EQ(p.FontColore, 0x0000FF);
  // The grid colour reaches the layout when the settings are stored.
  w.LblColore_Click();
  colore = 0x00FFFF;
  w.LblColore_Click();
  EXPECT_EQ(p.ColoreGriglia, 0x808080);
  w.ComboGriglia->setCurrentIndex(1);
  w.TxtSpessoreGriglia->setText("0");
  w.TxtSpessore_LostFocus(w.TxtSpessoreGriglia);
  EXPECT_EQ(w.TxtSpessoreGriglia->text(), "1");
  w.SalvaImpostazioniStampa();
  EXPECT_EQ(p.ColoreGriglia, 0x00FFFF);
  EXPECT_EQ(p.GrigliaFitta, -1);
  EXPECT_EQ(p.SpessoreGriglia, 1);
}

TEST_F(Impaginazione, AClickOnAnAreaMovesItNot) {
  PREVIEW w(nullptr);
  w.show();
  const QRectF prima = w.Rettangolo(AreaNoteLibere);
  const QPoint punto(20, 10);
  QTest::mousePress(w.LblAreaStampa[6], Qt::LeftButton, {}, punto);
  EXPECT_EQ(w.AreaTrascinata(), AreaNoteLibere);
  QTest::mouseRelease(&w, Qt::LeftButton, {}, w.LblAreaStampa[6]->mapTo(&w, punto));
  EXPECT_EQ(w.AreaTrascinata(), -1);
  EXPECT_EQ(w.Rettangolo(AreaNoteLibere), prima);
  // A real move drops the area where the mouse went.
  QTest::mousePress(w.LblAreaStampa[6], Qt::LeftButton, {}, punto);
  QTest::mouseRelease(&w, Qt::LeftButton, {}, w.LblAreaStampa[6]->mapTo(&w, punto) + QPoint(0, -30));
  EXPECT_NEAR(w.Rettangolo(AreaNoteLibere).top(), std::floor(prima.top() / 15) * 15 - 450, 1e-9);
}
