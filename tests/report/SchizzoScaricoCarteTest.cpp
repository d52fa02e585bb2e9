// The report's exhaust tab, the tab with the engine-and-pipe sketch, printed through the
// report's Print button (the report reached from the main window) on A7 upright, A6 and A4
// either way up, for the reference engines, and read back from the PDF: the sketch's drawn
// pixels (all that is drawn outside the words of the title and of the rows; its caption is
// the sketch's own) stand on the printable area between the title and the rows' heading,
// with no wider gap above the heading than the sketch leaves on its own paper.
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "../tables/TabelleStampateSupport.h"
#include "TestSupport.h"
#include "core/GeneraleReport.h"
#include "core/GeneraleUnita.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "report/FRMREPORT.h"
#include "report/RigheReport.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"

namespace {

using TabelleStampate::PaginaPdf;
using TabelleStampate::ParolaPdf;

constexpr double MargineMm = 3.5;

// What the page shows, points from the paper's top left corner.
struct Pagina {
  QRectF titolo, schizzo, righe;
  double passo = 0; // from one row to the next
  int pixelBlu = 0; // the cylinder's blue, drawn
};

// The page printed, its rows under the heading `intestazione`.
Pagina Leggi(const QString& pdf, const QString& intestazione) {
  Pagina p;
  const std::vector<PaginaPdf> pagine = TabelleStampate::PaginePdf(pdf);
  EXPECT_EQ(pagine.size(), 1u);
  if (pagine.empty()) return p;
  const PaginaPdf& pagina = pagine[0];
  const std::vector<ParolaPdf>& parole = pagina.parole;
  // The title is the top line, the heading's the first line of the rows; the sketch's
  // caption is the line above it that names the length unit (as the row of the total length
  // under it does).
  const QString unita = QString::fromStdString(Generale::EtichettaUnita[size_t(Generale::UnitaLunghezza)]) + ':';
  const QString primaParola = intestazione.section(QLatin1Char(' '), 0, 0);
  double cima = 1e9, testa = -1, didascalia = -1;
  for (const ParolaPdf& w : parole) {
    cima = std::min(cima, w.alto);
    if (w.testo == primaParola && testa < 0) testa = w.alto;
  }
  EXPECT_GE(testa, 0) << "the heading \"" << intestazione.toStdString() << "\" printed";
  for (const ParolaPdf& w : parole)
    if (w.testo == unita && w.alto < testa) didascalia = w.alto;
  EXPECT_GE(didascalia, 0) << "the sketch's caption, \"" << unita.toStdString() << "\", printed above the rows";
  std::vector<QRectF> testi; // the title's and the rows' words
  std::vector<double> linee;
  for (const ParolaPdf& w : parole) {
    const QRectF b(QPointF(w.sinistra, w.alto), QPointF(w.destra, w.basso));
    if (std::abs(w.alto - didascalia) < 0.5) continue;
    testi.push_back(b);
    if (std::abs(w.alto - cima) < 0.5) p.titolo |= b;
    else {
      p.righe |= b;
      linee.push_back(w.alto);
    }
  }
  std::sort(linee.begin(), linee.end());
  linee.erase(std::unique(linee.begin(), linee.end(), [](double a, double b) { return b - a < 0.5; }), linee.end());
  std::vector<double> passi;
  for (size_t k = 1; k < linee.size(); ++k) passi.push_back(linee[k] - linee[k - 1]);
  EXPECT_GE(passi.size(), 3u) << "the heading and rows printed";
  if (passi.empty()) return p;
  std::nth_element(passi.begin(), passi.begin() + long(passi.size() / 2), passi.end());
  p.passo = passi[passi.size() / 2];
  // The sketch: every pixel drawn outside those words.
  const int dpi = std::min(300, static_cast<int>(1600 * 72 / std::max(pagina.larghezza, pagina.altezza)));
  const QImage img = TestSupport::PaginaPdf(pdf, dpi).convertToFormat(QImage::Format_RGB32);
  EXPECT_FALSE(img.isNull());
  const double px = dpi / 72.0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235) continue;
      const QRectF pixel(x / px, y / px, 1 / px, 1 / px);
      if (std::any_of(testi.begin(), testi.end(), [&](const QRectF& b) { return b.intersects(pixel); })) continue;
      p.schizzo |= pixel;
      if (qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100) ++p.pixelBlu;
    }
  return p;
}

class SchizzoScaricoCarte : public ShellTest::Fixture, public ::testing::WithParamInterface<int> {};

TEST_P(SchizzoScaricoCarte, TheSketchStandsBetweenTheTitleAndTheRowsOnEveryPaper) {
  ShellTest::ApriMotore(GetParam());
  FRMMENU m;
  Generale::AbilitaMenu();
  TestSupport::ScriptedMessages msgs;
  const QString pdf = cartella->dir.filePath(QStringLiteral("scarico.pdf"));
  Generale::PaginaReport = RigheReport::SchedaScarico;
  bool aperto = false;
  TestSupport::QuandoAperta<FRMREPORT>([&](FRMREPORT& r) {
    aperto = true;
    ASSERT_EQ(r.SSTab->currentIndex(), RigheReport::SchedaScarico);
    const struct {
      const char* nome;
      QPageSize::PageSizeId formato;
      bool orizzontale;
    } carte[] = {{"A7 upright", QPageSize::A7, false}, {"A6 upright", QPageSize::A6, false},
                 {"A6 across", QPageSize::A6, true},   {"A4 upright", QPageSize::A4, false},
                 {"A4 across", QPageSize::A4, true}};
    for (const auto& carta : carte) {
      SCOPED_TRACE(carta.nome);
      TestSupport::CasoTabella caso;
      msgs.Clear();
      QFile::remove(pdf);
      Grafici::StampaSuFilePdf(pdf, MargineMm, 600, carta.orizzontale, carta.formato);
      ShellTest::Clicca(r.CmdStampa);
      ASSERT_TRUE(msgs.Shown().empty()) << msgs.Shown().front().prompt;
      ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 1));
      const Pagina p = Leggi(pdf, r.PanelDati[8]->title());
      const double margine = MargineMm / 25.4 * 72;
      const QSizeF foglio = QPageSize(carta.formato).size(QPageSize::Point);
      const QSizeF lati = carta.orizzontale ? foglio.transposed() : foglio;
      const QRectF area(margine, margine, lati.width() - 2 * margine, lati.height() - 2 * margine);
      EXPECT_GT(p.pixelBlu, 20) << "the cylinder drawn";
      EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p.schizzo))
          << "the sketch at " << p.schizzo.left() << ".." << p.schizzo.right() << ", " << p.schizzo.top() << ".."
          << p.schizzo.bottom() << " pt, off the printable area";
      EXPECT_GT(p.schizzo.top(), p.titolo.bottom()) << "the sketch crosses the title";
      EXPECT_LT(p.schizzo.bottom(), p.righe.top()) << "the sketch crosses the rows";
      EXPECT_LE(p.righe.top() - p.schizzo.bottom(), 3 * p.passo)
          << "the gap above the rows, against a row's step of " << p.passo << " pt";
    }
    r.CmdChiudi->click();
  });
  ASSERT_TRUE(m.TabelleItem[7]->isEnabled());
  m.TabelleItem[7]->trigger();
  EXPECT_TRUE(aperto);
}

INSTANTIATE_TEST_SUITE_P(MotoriRiferimento, SchizzoScaricoCarte, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == 0 ? "PortIntake" : i.param == 1 ? "ReedValve" : "RotaryValve");
                         });

} // namespace
