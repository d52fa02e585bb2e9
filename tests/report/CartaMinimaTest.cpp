// The least paper a printout needs: whether a paper's page holds a printout at the paper's
// own width, the least paper named in the hundredths a message shows, and the page a paper
// gives a job on the program's printer.
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "platform/SurfacePrinter.h"
#include "platform/SurfaceRecording.h"
#include "report/CartaMinima.h"

using Grafici::AreaStampabile;

namespace {
// A printout at least 5.001 cm wide that needs 9.2345 cm of height on a page up to 8 cm wide
// and 6 cm on a wider one (its title then on one line).
QSizeF Bisogno(Platform::Surface&, double larghezza) { return QSizeF(5.001, larghezza <= 8 ? 9.2345 : 6); }
} // namespace

TEST(CartaMinima, APageHoldsThePrintoutAtItsOwnWidth) {
  Platform::RecordingSurface s(100, 100);
  const struct {
    AreaStampabile pagina;
    bool regge;
  } casi[] = {{{5.001, 9.2345}, true}, {{5.0, 20}, false}, {{5.001, 9.23}, false},
              {{8, 9.23}, false},      {{8.01, 6}, true},  {{20, 5.99}, false}};
  for (const auto& c : casi)
    EXPECT_EQ(Grafici::CartaBastaPer(Bisogno, s, c.pagina), c.regge)
        << c.pagina.Larghezza << " x " << c.pagina.Altezza << " cm";
}

// The least paper is the least in hundredths whose page holds the printout: its least width,
// then the height it needs on that page's width; on a printer whose pages are 0.02 cm short
// of their paper, that much more. Asked for a paper no narrower than 9 cm, the height it
// needs at that width.
TEST(CartaMinima, TheLeastPaperNamedIsTheLeastWhosePageHoldsThePrintout) {
  Platform::RecordingSurface s(100, 100);
  const Grafici::AreaStampata esatta = [](AreaStampabile c) { return c; };
  const Grafici::AreaStampata corta = [](AreaStampabile c) {
    return AreaStampabile{c.Larghezza - 0.02, c.Altezza - 0.02};
  };
  const struct {
    const char* caso;
    const Grafici::AreaStampata& pagina;
    double almeno;
    QSizeF attesa;
  } casi[] = {{"pages as their paper", esatta, 0, {5.01, 9.24}},
              {"pages 0.02 cm short", corta, 0, {5.03, 9.26}},
              {"at least 9 cm wide", esatta, 9, {9, 6}}};
  for (const auto& c : casi) {
    const QSizeF n = Grafici::CartaMinimaNominata(Bisogno, s, c.pagina, c.almeno);
    EXPECT_NEAR(n.width(), c.attesa.width(), 1e-9) << c.caso;
    EXPECT_NEAR(n.height(), c.attesa.height(), 1e-9) << c.caso;
  }
}

// The page a paper gives is the one a job on the printer lays out on: for papers of several
// sizes and margins, at the resolutions the printouts ask for.
TEST(CartaMinima, ThePageOfAPaperIsTheOneAJobOnItLaysOutOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const AreaStampabile carte[] = {{6.4, 9.12}, {6.42, 9.13}, {20.3, 29}, {7.77, 5.55}, {1.6, 2.7}};
  for (const double margine : {3.5, 5.0})
    for (const int dpi : {600, 300})
      for (const AreaStampabile& c : carte) {
        SCOPED_TRACE(std::to_string(c.Larghezza) + " x " + std::to_string(c.Altezza) + " cm, margins " +
                     std::to_string(margine) + " mm, " + std::to_string(dpi) + " dpi");
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("pagina.pdf")));
        p.setPageLayout(QPageLayout(QPageSize(QSizeF(c.Larghezza * 10 + 2 * margine, c.Altezza * 10 + 2 * margine),
                                              QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                    QPageLayout::Portrait, QMarginsF(margine, margine, margine, margine),
                                    QPageLayout::Millimeter));
        const AreaStampabile pagina = Grafici::AreaStampataSu(p, dpi, c);
        Platform::PrinterSurface lavoro(p, dpi);
        lavoro.SetScaleMode(Platform::vbCentimeters);
        EXPECT_NEAR(pagina.Larghezza, lavoro.ScaleWidth(), 1e-9);
        EXPECT_NEAR(pagina.Altezza, lavoro.ScaleHeight(), 1e-9);
      }
}
