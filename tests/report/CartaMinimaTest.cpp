// The least paper a printout needs: whether a paper's page holds a printout at the paper's
// own width, the least paper named in the hundredths a message shows, and the page a paper
// gives a job on the program's printer.
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "ReportTestSupport.h"
#include "platform/MessageService.h"
#include "platform/SurfacePrinter.h"
#include "platform/SurfaceRecording.h"
#include "platform/Text.h"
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
// of their paper, that much more, and on one whose pages are 0.02 cm long, that much less.
// Asked for a paper no narrower than 9 cm, the height it needs at that width.
TEST(CartaMinima, TheLeastPaperNamedIsTheLeastWhosePageHoldsThePrintout) {
  Platform::RecordingSurface s(100, 100);
  const Grafici::AreaStampata esatta = [](AreaStampabile c) { return c; };
  const Grafici::AreaStampata corta = [](AreaStampabile c) {
    return AreaStampabile{c.Larghezza - 0.02, c.Altezza - 0.02};
  };
  const Grafici::AreaStampata lunga = [](AreaStampabile c) {
    return AreaStampabile{c.Larghezza + 0.02, c.Altezza + 0.02};
  };
  const struct {
    const char* caso;
    const Grafici::AreaStampata& pagina;
    double almeno;
    QSizeF attesa;
  } casi[] = {{"pages as their paper", esatta, 0, {5.01, 9.24}},
              {"pages 0.02 cm short", corta, 0, {5.03, 9.26}},
              {"pages 0.02 cm long", lunga, 0, {4.99, 9.22}},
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

// The program's printer on a custom paper of 10 x 10 cm printable. A printout that needs
// 9.2345 cm of height at any width prints, asking nothing. One that needs 10.5 cm is refused
// before any sheet, naming its least paper: one that holds it, and a hundredth narrower or
// shorter does not. One whose least paper (5.001 x 9.2345 cm) this paper holds, but which
// needs 12 cm of height on a page wider than 8 cm, is refused naming a paper as wide as this
// one (less wide would do, but would not say what this paper lacks) and as high as it needs
// there, a hundredth less not.
TEST_F(PrintFolder, ARefusalNamesAPaperThePrintoutPrintsOn) {
  Grafici::Stampante().setPageSize(
      QPageSize(QSizeF(107, 107), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
  TestSupport::ScriptedMessages msgs;
  EXPECT_TRUE(Grafici::CartaBasta([](Platform::Surface&, double) { return QSizeF(5.001, 9.2345); }));
  EXPECT_TRUE(msgs.Shown().empty());
  const struct {
    const char* caso;
    Grafici::MisuraMinima minima;
    bool piuStretta; // a paper a hundredth narrower than the one named holds it too
  } casi[] = {{"higher than the paper", [](Platform::Surface&, double) { return QSizeF(5.001, 10.5); }, false},
              {"taller on a wider page",
               [](Platform::Surface&, double w) { return QSizeF(5.001, w <= 8 ? 9.2345 : 12); }, true}};
  const QString minimo = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 125)) + QStringLiteral(": ");
  Platform::RecordingSurface s(100, 100);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    msgs.Clear();
    EXPECT_FALSE(Grafici::CartaBasta(c.minima));
    ASSERT_EQ(msgs.Shown().size(), 1u);
    const QString testo = Platform::FromLatin1(msgs.Shown().front().prompt);
    const QStringList misura = testo.mid(testo.indexOf(minimo) + minimo.size())
                                   .section(QStringLiteral(" cm"), 0, 0)
                                   .split(QStringLiteral(" x "));
    ASSERT_EQ(misura.size(), 2) << testo.toStdString();
    const double w = misura[0].toDouble(), h = misura[1].toDouble();
    auto regge = [&](double larghezza, double altezza) {
      return Grafici::CartaBastaPer(c.minima, s,
                                    Grafici::AreaStampataSu(Grafici::Stampante(), 0, {larghezza, altezza}));
    };
    EXPECT_TRUE(regge(w, h)) << w << " x " << h << " cm";
    EXPECT_FALSE(regge(w, h - 0.01)) << w << " x " << h << " cm";
    EXPECT_EQ(regge(w - 0.01, h), c.piuStretta) << w << " x " << h << " cm";
    EXPECT_GE(w, c.piuStretta ? 9.98 : 0) << "as wide as the paper refused";
    EXPECT_FALSE(QFileInfo::exists(Pdf())) << "a sheet printed though the printout was refused";
  }
}
