// The page-layout window: the redraw against the paper's orientation, the area boxes,
// the logo question, the ways out (each stores the layout), the notes, dragging,
// resizing and typing the graph area, and the content view. The mouse on the miniature
// page moves as a hand moves it (through the window, to the widget under the pointer).
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QPageLayout>
#include <QPrinter>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "ReportTestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/BinaryIO.h"
#include "platform/FormsKit.h"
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
    QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // An options file whose every byte differs from what memory writes.
  QByteArray ScriviFixture() {
    QByteArray fixture(702, '\0');
    for (int i = 0; i < fixture.size(); ++i) fixture[i] = char(0x5A ^ (i * 7));
    QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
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
  EXPECT_EQ(w.TxtMargini[0]->text(), "0.5");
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
  // Yes runs the main window's logo choice; one that sets no logo (cancelled, or a path
  // refused with its reason) leaves the box clear.
  msgs.Answer(Platform::vbYes);
  w.ChkPaginaStampa[0]->click();
  EXPECT_EQ(scelteLogo, 1);
  EXPECT_FALSE(w.ChkPaginaStampa[0]->isChecked());
  EXPECT_EQ(w.LblAreaStampa[0]->text(), T(LOADTXT2::Preview, 26));
  EXPECT_EQ(p.LogoPresente, 0);
  // One that sets a logo leaves it ticked.
  ServiziAnteprima.ScegliLogo = [&] {
    ++scelteLogo;
    p.FileLogo = Platform::FixedText("/img/logo.bmp", LunghezzaFileLogo);
    p.LogoPresente = -1;
  };
  msgs.Answer(Platform::vbYes);
  w.ChkPaginaStampa[0]->click();
  EXPECT_EQ(scelteLogo, 2);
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
  // Past the page's right edge the area stops at it (A4 upright with 3.5 mm margins).
  w.LblAreaStampa_MouseMove(AreaGrafico, 1, 9000, 300);
  EXPECT_NEAR(w.Rettangolo(AreaGrafico).right(), 20.3 * 178.857, 1e-6);
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 20.3f);
  EXPECT_EQ(w.TxtMargini[1]->text(), "20.3");
  w.LblAreaStampa_MouseMove(AreaGrafico, 1, 2000, 300);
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
  EXPECT_EQ(w.TxtMargini[0]->text(), "0.5");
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

// A limit past the paper left in a box (A4 upright, 3.5 mm margins: 20.3 x 29 cm
// printable) is refused at OK naming the box, the range its hint shows and the paper's
// size: nothing of the four is taken, the refused box has the focus back.
TEST_F(Impaginazione, ALimitPastThePaperIsRefusedAtOkNamingThePaper) {
  PaginaStampa& p = Opzioni.Stampa;
  const PaginaStampa prima = p;
  PREVIEW w(nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.TxtMargini[0]->setText("1");
  w.TxtMargini[1]->setText("20.31");
  w.TxtMargini[2]->setText("3");
  w.TxtMargini[3]->setText("12");
  w.CMDOK2->click();
  ASSERT_EQ(msgs.Shown().size(), 1u);
  namespace L = LOADTXT2;
  EXPECT_EQ(msgs.Shown()[0].prompt,
            Generale::MessaggioValoreErrato(L::Testo(L::Preview, 8) + " " + L::Testo(L::Preview, 12),
                                            L::Testo(L::MsgBox, 18) + ": [0.0; 20.3] cm " + L::Testo(L::MsgBox, 105) +
                                                " " + L::Testo(L::MsgBox, 90) + ": 20.3 x 29 cm"));
  EXPECT_TRUE(p.Sinistro == prima.Sinistro && p.Destro == prima.Destro && p.Superiore == prima.Superiore &&
              p.Inferiore == prima.Inferiore)
      << "nothing taken";
  EXPECT_TRUE(w.TxtMargini[1]->hasFocus());
  // The end itself is taken, with the others.
  w.TxtMargini[1]->setText("20.3");
  w.CMDOK2->click();
  EXPECT_EQ(msgs.Shown().size(), 1u);
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 20.3f);
  EXPECT_FLOAT_EQ(p.Superiore[AreaGrafico], 3);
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

namespace {
// A click as the pointer gives it: on the control's window, at the control's centre.
void Clic(QWidget* c) {
  ASSERT_TRUE(c && c->isVisible() && c->isEnabled());
  QWidget* finestra = c->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(finestra));
  QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, c->mapTo(finestra, c->rect().center()));
}
// The OK button of a Qt dialog.
QAbstractButton* Ok(QDialog& d) {
  auto* b = d.findChild<QDialogButtonBox*>();
  return b ? b->button(QDialogButtonBox::Ok) : nullptr;
}
} // namespace

// The print font dialog (Qt's own, as the user gets it) opens on the stored font: the
// installed family that stands for Times New Roman, bold, 10 points. OK without a change,
// and OK on the colour dialog that follows, store nothing new; a size typed there changes
// the size alone and keeps the font's stored name.
TEST_F(Impaginazione, FontDialogOpensOnTheStoredFontAndOkWithoutAChangeStoresNothing) {
  PaginaStampa& p = Opzioni.Stampa;
  ASSERT_EQ(Platform::RTrim(p.FontNome), "Times New Roman");
  ASSERT_EQ(p.FontGrassetto, -1);
  PREVIEW w(nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  struct Caso {
    const char* dimensione; // typed in the dialog's size box; none: OK at once
    int16_t attesa;
  } casi[] = {{nullptr, 10}, {"12", 12}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.dimensione ? c.dimensione : "unchanged");
    const PaginaStampa prima = p;
    QFont aperto;
    bool colore = false;
    TestSupport::QuandoAperta<QFontDialog>([&](QFontDialog& d) {
      aperto = d.currentFont();
      TestSupport::QuandoAperta<QColorDialog>([&colore](QColorDialog& cd) {
        colore = true;
        Clic(Ok(cd));
      });
      if (c.dimensione) {
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
          if (!e->isReadOnly() && e->isVisible()) {
            Clic(e);
            QTest::keyClick(e, Qt::Key_Home);
            QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(e, QString::fromLatin1(c.dimensione));
          }
      }
      Clic(Ok(d));
    });
    Clic(w.CmdFont);
    EXPECT_TRUE(colore) << "the colour dialog followed";
    EXPECT_EQ(aperto.family().toStdString(), Platform::FontFamily("Times New Roman").toStdString());
    EXPECT_TRUE(aperto.bold());
    EXPECT_FALSE(aperto.italic());
    EXPECT_EQ(aperto.pointSize(), prima.FontDimensione);
    EXPECT_EQ(p.FontNome, prima.FontNome) << "the stored name stays";
    EXPECT_EQ(p.FontGrassetto, -1);
    EXPECT_EQ(p.FontCorsivo, 0);
    EXPECT_EQ(p.FontSottolineato, 0);
    EXPECT_EQ(p.FontBarrato, 0);
    EXPECT_EQ(p.FontColore, prima.FontColore);
    EXPECT_EQ(p.FontDimensione, c.attesa);
  }
}

namespace {
// A list view of the font dialog (families, styles or sizes), by the order Qt builds them.
QListView* ListaFont(QFontDialog& d, int i) {
  const QList<QListView*> liste = d.findChildren<QListView*>();
  return i < liste.size() ? liste[i] : nullptr;
}
// Clicks the row of a list view that reads `testo`; false when there is none.
bool ClicRiga(QListView* l, const QString& testo) {
  if (!l) return false;
  for (int r = 0; r < l->model()->rowCount(); ++r) {
    const QModelIndex i = l->model()->index(r, 0);
    if (i.data().toString() != testo) continue;
    l->scrollTo(i);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(i).center());
    return true;
  }
  return false;
}
// The row a list view shows as chosen.
QString RigaScelta(QListView* l) { return l && l->currentIndex().isValid() ? l->currentIndex().data().toString() : QString(); }

// A family whose regular face goes by another name than "Regular" ("Book", "Roman") and
// that has a slanted face: the kind the font dialog got wrong. DejaVu Sans Mono where it
// is installed; else the first such family, or the first with a regular and a slanted
// face where none has another name for it.
std::pair<QString, QString> FamigliaDaProvare() {
  std::pair<QString, QString> scelta, altra;
  for (const QString& f : QFontDatabase::families()) {
    // A family of one foundry among several is listed with it in brackets: not a name a
    // user stores.
    if (QFontDatabase::isPrivateFamily(f) || f.size() > LunghezzaFontNome || f.contains(QLatin1Char('['))) continue;
    QString regolare;
    bool corsivo = false;
    for (const QString& st : QFontDatabase::styles(f)) {
      const QFont q = QFontDatabase::font(f, st, 10);
      if (q.italic()) corsivo = true;
      else if (q.weight() == QFont::Normal && regolare.isEmpty()) regolare = st;
    }
    if (regolare.isEmpty() || !corsivo) continue;
    if (regolare != QLatin1String("Regular") && regolare != QLatin1String("Normal")) {
      if (f == QLatin1String("DejaVu Sans Mono")) return {f, regolare};
      if (scelta.first.isEmpty()) scelta = {f, regolare};
    }
    if (altra.first.isEmpty()) altra = {f, regolare};
  }
  return scelta.first.isEmpty() ? altra : scelta;
}
} // namespace

// The print font chosen in Qt's font dialog, a family's regular face whatever it is called
// ("DejaVu Sans Mono", "Book", 9 points), is what is stored, what the dialog opens on after
// the program ends and starts again, and OK there without a change stores nothing new: the
// options file stays byte for byte as it was.
TEST_F(Impaginazione, TheFontChosenIsTheOneTheDialogOpensOnAfterARestart) {
  LUCI::OpzioniPredefinite();
  const std::pair<QString, QString> daProvare = FamigliaDaProvare();
  const QString famiglia = daProvare.first, regolare = daProvare.second;
  ASSERT_FALSE(famiglia.isEmpty()) << "no family with a regular and an italic face";
  SCOPED_TRACE(famiglia.toStdString() + " " + regolare.toStdString());
  PaginaStampa& p = Opzioni.Stampa;
  QString apertoSu;
  auto sessione = [&](bool scegli) {
    PREVIEW w(nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TestSupport::QuandoAperta<QFontDialog>([&](QFontDialog& d) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
      apertoSu = RigaScelta(ListaFont(d, 1));
      if (scegli) {
        EXPECT_TRUE(ClicRiga(ListaFont(d, 0), famiglia));
        EXPECT_TRUE(ClicRiga(ListaFont(d, 1), regolare));
        EXPECT_TRUE(ClicRiga(ListaFont(d, 2), QStringLiteral("9")));
      }
      TestSupport::QuandoAperta<QColorDialog>([](QColorDialog& cd) { Clic(Ok(cd)); });
      Clic(Ok(d));
    });
    Clic(w.CmdFont);
    QTest::keyClick(&w, Qt::Key_Escape);
    // The program's end writes the options file.
    ASSERT_TRUE(LUCI::SalvaOpzioni());
  };
  sessione(true);
  EXPECT_EQ(Platform::RTrim(p.FontNome), Platform::ToLatin1(famiglia));
  EXPECT_EQ(p.FontGrassetto, 0);
  EXPECT_EQ(p.FontCorsivo, 0);
  EXPECT_EQ(p.FontDimensione, 9);
  const QByteArray scritto = File();
  // A start reads it back.
  Opzioni = OpzioniGrafici{};
  LUCI::LeggiOpzioni();
  ASSERT_EQ(Platform::RTrim(p.FontNome), Platform::ToLatin1(famiglia));
  sessione(false);
  EXPECT_EQ(apertoSu.toStdString(), regolare.toStdString()) << "the dialog opens on the face stored";
  EXPECT_EQ(p.FontCorsivo, 0);
  EXPECT_EQ(p.FontGrassetto, 0);
  EXPECT_EQ(File(), scritto);
}

// Every installed family's regular, bold and italic faces: stored, the program started
// again, the print font dialog opened and OK pressed without a change (and OK on the
// colour dialog after it), the window and the program left: the options file is byte for
// byte what it was. A family without a bold or italic face keeps the stored choice too.
TEST_F(Impaginazione, OkWithoutAChangeStoresNothingNewForEveryInstalledFace) {
  LUCI::OpzioniPredefinite();
  RipristinaImpostazioniStampa(); // a layout for the paper, which the window keeps
  PaginaStampa& p = Opzioni.Stampa;
  struct Faccia {
    const char* nome;
    bool grassetto, corsivo;
  } facce[] = {{"regular", false, false}, {"bold", true, false}, {"italic", false, true}};
  int provate = 0;
  for (const QString& famiglia : QFontDatabase::families()) {
    // A name the record cannot hold, or that is not Latin-1, is never stored.
    if (QFontDatabase::isPrivateFamily(famiglia) || famiglia.size() > LunghezzaFontNome ||
        Platform::FromLatin1(Platform::ToLatin1(famiglia)) != famiglia)
      continue;
    for (const Faccia& f : facce) {
      SCOPED_TRACE(famiglia.toStdString() + ", " + f.nome);
      p.FontNome = Platform::FixedText(Platform::ToLatin1(famiglia), LunghezzaFontNome);
      p.FontGrassetto = f.grassetto ? -1 : 0;
      p.FontCorsivo = f.corsivo ? -1 : 0;
      p.FontDimensione = 10;
      ASSERT_TRUE(LUCI::SalvaOpzioni());
      const QByteArray prima = File();
      Opzioni = OpzioniGrafici{};
      LUCI::LeggiOpzioni();
      {
        PREVIEW w(nullptr);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        TestSupport::QuandoAperta<QFontDialog>([](QFontDialog& d) {
          TestSupport::QuandoAperta<QColorDialog>([](QColorDialog& cd) { Clic(Ok(cd)); });
          Clic(Ok(d));
        });
        Clic(w.CmdFont);
        QTest::keyClick(&w, Qt::Key_Escape);
      }
      ASSERT_TRUE(LUCI::SalvaOpzioni());
      const QByteArray dopo = File();
      qsizetype diversi = 0;
      while (diversi < std::min(dopo.size(), prima.size()) && dopo[diversi] == prima[diversi]) ++diversi;
      EXPECT_EQ(dopo, prima) << "first byte changed: " << diversi << "; stored: " << Platform::RTrim(p.FontNome)
                             << " bold " << p.FontGrassetto << " italic " << p.FontCorsivo << " size "
                             << p.FontDimensione;
      ++provate;
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GE(provate, 3);
}

// The printer set-up prints nothing: its dialog (Qt's, as the user gets it from the
// page-layout window's button) is named as the button, accepts with OK, not Print, and
// offers no page range. Cancel changes nothing.
TEST_F(Impaginazione, ThePrinterSetUpAcceptsWithOk) {
  PaginaStampa& p = Opzioni.Stampa;
  const PaginaStampa prima = p;
  PREVIEW w(nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::vector<QString> testi;
  bool pagine = true;
  QString titolo;
  TestSupport::QuandoAperta<QPrintDialog>([&](QPrintDialog& d) {
    titolo = d.windowTitle();
    for (QAbstractButton* b : d.findChildren<QDialogButtonBox*>().value(0)->buttons())
      testi.push_back(b->text().remove(QLatin1Char('&')));
    pagine = d.testOption(QAbstractPrintDialog::PrintPageRange);
    d.reject();
  });
  Clic(w.CmdImposta);
  const QString ok = T(LOADTXT2::Common, 1);
  EXPECT_NE(std::find(testi.begin(), testi.end(), ok), testi.end()) << "an OK button";
  for (const QString& t : testi) EXPECT_NE(t, QStringLiteral("Print")) << "no Print button";
  EXPECT_FALSE(pagine) << "no page range";
  EXPECT_EQ(titolo.toStdString(), T(LOADTXT2::Preview, 2).toStdString());
  EXPECT_EQ(0, std::memcmp(&p.Destro, &prima.Destro, sizeof p.Destro));
}

// The window's own Printer set-up onto a paper that not even the default layout fits (A8
// across, 6.7 x 4.5 cm printable: narrower than the graph and the column beside it) lists at
// once every edge off the paper, as opening the window on that paper would.
TEST_F(Impaginazione, ASetUpOntoAPaperTheLayoutDoesNotFitListsTheEdgesOffIt) {
  PREVIEW w(nullptr);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  msgs.Clear();
  SetDialogoStampante([](QPrinter& p) {
    p.setPageSize(QPageSize(QPageSize::A8));
    p.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  Clic(w.CmdImposta);
  ASSERT_EQ(msgs.Shown().size(), 1u);
  const std::string detto = msgs.Shown()[0].prompt;
  namespace L = LOADTXT2;
  EXPECT_EQ(detto.rfind(L::Testo(L::Preview, 42), 0), 0u) << detto;
  EXPECT_NE(detto.find("\n" + NomeBordo(AreaGrafico, BordoDestro) + ": -1.3 cm"), std::string::npos) << detto;
  EXPECT_NE(detto.find("\n" + L::Testo(L::MsgBox, 90) + ": 6.7 x 4.5 cm."), std::string::npos) << detto;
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

// A line width left below 1 becomes 1 however the window is left, not only when the box
// loses the focus: by Esc and by the close box, for the curves and for the grid.
TEST_F(Impaginazione, AWidthLeftAtZeroIsStoredAsOneWhicheverWayTheWindowCloses) {
  struct Caso {
    const char* via;
    bool esc;
    bool griglia;
  };
  for (const Caso& c : {Caso{"Esc", true, false}, Caso{"Esc", true, true}, Caso{"close box", false, false},
                        Caso{"close box", false, true}}) {
    SCOPED_TRACE(std::string(c.via) + (c.griglia ? ", grid" : ", curves"));
    Opzioni.Stampa.SpessoreCurve = 2;
    Opzioni.Stampa.SpessoreGriglia = 2;
    PREVIEW w(nullptr);
    w.show();
    QLineEdit* casella = c.griglia ? w.TxtSpessoreGriglia : w.TxtSpessore;
    casella->setText("0");
    if (c.esc) QTest::keyClick(&w, Qt::Key_Escape);
    else w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(c.griglia ? Opzioni.Stampa.SpessoreGriglia : Opzioni.Stampa.SpessoreCurve, 1);
    EXPECT_EQ(c.griglia ? Opzioni.Stampa.SpessoreCurve : Opzioni.Stampa.SpessoreGriglia, 2);
    EXPECT_EQ(File().mid(274, 406), LayoutInMemoria()) << "the file holds what memory holds";
  }
}

// The mouse as a hand moves it: every event goes to the window, which hands it to the
// widget under the pointer, or to the widget that holds the mouse since the press.
class Mano {
public:
  explicit Mano(QWidget& finestra) : f_(finestra), w_(finestra.windowHandle()) {}
  QPoint Su(const QWidget* c, QPoint p) const { return c->mapTo(&f_, p); }
  QPoint Centro(const QWidget* c) const { return Su(c, c->rect().center()); }
  // Moves in steps of a few pixels, with the buttons held as they are.
  void Muovi(QPoint verso) {
    const QPoint da = pos_;
    const int passi = std::max(1, (verso - da).manhattanLength() / 4);
    for (int i = 1; i <= passi; ++i) QTest::mouseMove(w_, da + (verso - da) * i / passi);
    pos_ = verso;
  }
  void Premi(QPoint p) {
    Muovi(p);
    QTest::mousePress(w_, Qt::LeftButton, {}, p);
  }
  void Rilascia() { QTest::mouseRelease(w_, Qt::LeftButton, {}, pos_); }
  void Clic(QPoint p) {
    Premi(p);
    Rilascia();
  }
  void DoppioClic(QPoint p) {
    Muovi(p);
    QTest::mouseDClick(w_, Qt::LeftButton, {}, p);
  }

private:
  QWidget& f_;
  QWindow* w_;
  QPoint pos_{1, 1};
};

class ImpaginazioneAMano : public Impaginazione {
protected:
  // The window shown afresh on the standard layout.
  std::unique_ptr<PREVIEW> Apri() {
    RipristinaStili(Opzioni.Stampa, AreaStampabileStampante());
    auto w = std::make_unique<PREVIEW>(nullptr);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  // No drag goes on and area k stands where it stood.
  static void Ferma(const PREVIEW& w, int k, const QRectF& prima) {
    EXPECT_EQ(w.AreaTrascinata(), -1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(w.Rettangolo(k), prima);
    EXPECT_TRUE(w.LblAreaStampa[size_t(k)]->isVisible());
  }
  // Where to release the press at presa (window pixels) on label k so that the label lands
  // on the white paper with the released point on it, under no label that stands above it
  // (the next move there must reach it; later labels lie above earlier ones).
  static QPoint Meta(const PREVIEW& w, int k, QPoint presa) {
    const QRect r = w.LblAreaStampa[size_t(k)]->geometry();
    const QPoint inPagina = presa - w.PicPage->pos();
    const auto libero = [&](QPoint d) {
      if (!w.PicPage->rect().contains(r.translated(d))) return false;
      for (int i : {0, 2, 5, 6, 10})
        if (i > k && w.LblAreaStampa[size_t(i)]->geometry().contains(inPagina + d + QPoint(1, 0))) return false;
      return true;
    };
    for (const QPoint d : {QPoint(0, 24), QPoint(6, 4), QPoint(-6, -4)})
      if (libero(d)) return presa + d;
    ADD_FAILURE() << "no room to move area " << k;
    return presa;
  }
};

TEST_F(ImpaginazioneAMano, ADraggedAreaLandsWhereTheMouseIsReleased) {
  const PaginaStampa& p = Opzioni.Stampa;
  for (int prove : {1, 2})
    for (int k : {AreaLogo, AreaCodiceProgetto, AreaDatiGenerali, AreaNoteLibere, AreaGrafico}) {
      SCOPED_TRACE(testing::Message() << prove << " tests, area " << k);
      Generale::ProvaCorrente = int16_t(prove);
      auto w = Apri();
      Mano mano(*w);
      QLabel* l = w->LblAreaStampa[size_t(k)];
      ASSERT_TRUE(l->isVisible());
      const QRectF prima = w->Rettangolo(k);
      const QPoint dentro(l->width() / 2, l->height() / 2);
      const QPoint presa = mano.Su(l, dentro);
      const QPoint rilascio = Meta(*w, k, presa);
      mano.Premi(presa);
      EXPECT_EQ(w->AreaTrascinata(), k);
      EXPECT_EQ(l->isVisible(), k == AreaGrafico);
      mano.Muovi(rilascio);
      mano.Rilascia();
      // The drag is over and the area stands where the pressed point was let go.
      EXPECT_EQ(w->AreaTrascinata(), -1);
      EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
      const QPoint suPagina = rilascio - w->PicPage->pos() - dentro;
      EXPECT_DOUBLE_EQ(w->Rettangolo(k).left(), suPagina.x() * 15);
      EXPECT_DOUBLE_EQ(w->Rettangolo(k).top(), suPagina.y() * 15);
      EXPECT_EQ(w->Rettangolo(k).size(), prima.size());
      // Every area shows as before the drag, the outlines are gone.
      for (int i : {0, 2, 5, 6, 10})
        EXPECT_EQ(w->LblAreaStampa[size_t(i)]->isVisible(), i == 10 || p.Visibile[size_t(i)] != 0) << i;
      for (int i : {0, 1, 2, 5, 6}) EXPECT_FALSE(w->Box[size_t(i)]->isVisible()) << i;
      // The next move over the area stores where it stands.
      mano.Muovi(rilascio + QPoint(1, 0));
      EXPECT_FLOAT_EQ(p.Sinistro[size_t(k)], float(ArrotondaCm(suPagina.x() * 15 / PREVIEW::Scala)));
      EXPECT_FLOAT_EQ(p.Superiore[size_t(k)], float(ArrotondaCm(suPagina.y() * 15 / PREVIEW::Scala)));
      // And the next click reaches its button.
      mano.Clic(mano.Centro(w->CmdCambiaTxt));
      EXPECT_TRUE(w->FrmChange->isVisible());
    }
}

TEST_F(ImpaginazioneAMano, ADragLeavingThePage) {
  const PaginaStampa& p = Opzioni.Stampa;
  auto w = Apri();
  Mano mano(*w);
  QLabel* note = w->LblAreaStampa[AreaNoteLibere];
  const QRectF prima = w->Rettangolo(AreaNoteLibere);
  const QPoint dentro(20, 10);
  // Let go on the page's shadow, beside the page: nothing moves.
  const QPoint ombra(w->LblPage->geometry().right() - 2, mano.Su(note, dentro).y());
  mano.Premi(mano.Su(note, dentro));
  mano.Muovi(ombra);
  mano.Rilascia();
  Ferma(*w, AreaNoteLibere, prima);
  EXPECT_FLOAT_EQ(p.Superiore[AreaNoteLibere], 20.1f);
  // Crossing the grey background ends the drag where the pointer met it, at the page's
  // edge: no area lies off the paper.
  const QPoint grigio(w->PicPage->x() - 4, mano.Su(note, dentro).y());
  ASSERT_EQ(w->childAt(grigio), nullptr);
  mano.Premi(mano.Su(note, dentro));
  mano.Muovi(grigio);
  EXPECT_EQ(w->AreaTrascinata(), -1);
  EXPECT_TRUE(note->isVisible());
  EXPECT_DOUBLE_EQ(w->Rettangolo(AreaNoteLibere).left(), 0);
  mano.Rilascia();
  mano.Muovi(mano.Su(note, dentro));
  EXPECT_FLOAT_EQ(p.Sinistro[AreaNoteLibere], 0);
  mano.Clic(mano.Centro(w->CmdCambiaTxt));
  EXPECT_TRUE(w->FrmChange->isVisible());
}

TEST_F(ImpaginazioneAMano, AClickOnAnAreaMovesNothingAndADoubleClickShowsItsContent) {
  auto w = Apri();
  Mano mano(*w);
  const QRectF prima = w->Rettangolo(AreaNoteLibere);
  // Whole pixels would shift the area by a fraction of a millimetre: a click moves nothing.
  mano.Clic(mano.Centro(w->LblAreaStampa[AreaNoteLibere]));
  Ferma(*w, AreaNoteLibere, prima);
  mano.DoppioClic(mano.Centro(w->LblAreaStampa[AreaNoteLibere]));
  Ferma(*w, AreaNoteLibere, prima);
  EXPECT_TRUE(w->FrmVisu->isVisible());
  EXPECT_TRUE(w->TxtVisu->isVisible());
  EXPECT_EQ(w->TxtVisu->toPlainText(), "Line one\nLine two");
  mano.Clic(mano.Centro(w->CmdOK3));
  EXPECT_FALSE(w->FrmVisu->isVisible());
}

// The graph area's bottom edge dragged below the page stops at the page's bottom while the
// mouse is still held: the outline and the Bottom box show the paper's printable height
// (A4 upright with 3.5 mm margins: 29 cm), and letting go there stores it.
TEST_F(ImpaginazioneAMano, TheBottomEdgeDraggedPastThePageStopsAtItsBottom) {
  const PaginaStampa& p = Opzioni.Stampa;
  auto w = Apri();
  Mano mano(*w);
  QLabel* g = w->LblAreaStampa[AreaGrafico];
  const QPoint bordo = mano.Su(g, QPoint(g->width() / 2, g->height() - 1));
  mano.Muovi(bordo);
  EXPECT_EQ(g->cursor().shape(), Qt::SizeVerCursor);
  mano.Premi(bordo);
  const int sottoLaPagina = w->PicPage->geometry().bottom() + 30;
  ASSERT_LT(sottoLaPagina, w->height());
  mano.Muovi(QPoint(bordo.x(), sottoLaPagina));
  const double fondo = 29.0 * PREVIEW::Scala;
  EXPECT_NEAR(w->Rettangolo(AreaGrafico).bottom(), fondo, 1e-6);
  EXPECT_NEAR(w->Rettangolo(100 + 12).bottom(), fondo, 1e-6) << "the resize outline";
  EXPECT_EQ(w->TxtMargini[3]->text().toStdString(), "29");
  mano.Rilascia();
  mano.Muovi(mano.Centro(g));
  EXPECT_FLOAT_EQ(p.Inferiore[AreaGrafico], 29);
}

TEST_F(ImpaginazioneAMano, TheGraphAreasEdgeResizesItAndStartsNoDrag) {
  const PaginaStampa& p = Opzioni.Stampa;
  auto w = Apri();
  Mano mano(*w);
  QLabel* g = w->LblAreaStampa[AreaGrafico];
  const QRectF prima = w->Rettangolo(AreaGrafico);
  // On the right edge, inside the label: the resize pointer; a press there starts no drag.
  const int larghezza = g->width();
  const QPoint bordo = mano.Su(g, QPoint(larghezza - 1, g->height() / 2));
  mano.Muovi(bordo);
  EXPECT_EQ(w->StatoBordo, 8);
  EXPECT_EQ(g->cursor().shape(), Qt::SizeHorCursor);
  mano.Premi(bordo);
  EXPECT_EQ(w->AreaTrascinata(), -1);
  mano.Muovi(bordo - QPoint(30, 0));
  mano.Rilascia();
  // The right border ends 15 twips beyond the mouse.
  const double destra = prima.left() + (larghezza - 1 - 30) * 15 + 15;
  EXPECT_DOUBLE_EQ(w->Rettangolo(AreaGrafico).right(), destra);
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], float(ArrotondaCm(destra / PREVIEW::Scala)));
  EXPECT_EQ(w->TxtMargini[1]->text().toStdString(), TestoLimite(destra / PREVIEW::Scala));
  EXPECT_TRUE(g->isVisible());
  // The resize outline goes when the pointer leaves the area, also in one quick move that
  // never touches the bare page.
  ASSERT_TRUE(w->Box[12]->isVisible());
  QTest::mouseMove(w->windowHandle(), mano.Centro(w->TxtMargini[0]));
  EXPECT_FALSE(w->Box[12]->isVisible()) << "no outline left over the page";
  EXPECT_EQ(w->StatoBordo, 0);
}
