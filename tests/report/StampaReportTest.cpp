// Report printout: title, sections and rows on a recording surface, the exhaust sketch's
// primitives, and whole pages printed to PDF through the program's printer.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "core/GeneraleUnita.h"
#include "platform/Rounding.h"
#include "platform/SurfaceRecording.h"
#include "platform/Text.h"
#include "ports/Disegno.h"
#include "report/StampaReport.h"

using namespace ReportStampa;
using Platform::RecordingSurface;
using Platform::SurfaceCall;
namespace L = LOADTXT2;

class ReportPrint : public PrintFolder {
protected:
  void SetUp() override {
    PrintFolder::SetUp();
    c_.Nomi = RigheReport::NomiRighe();
    c_.Valori.fill("-");
    for (size_t p = 0; p < c_.Pannelli.size(); ++p) c_.Pannelli[p] = "PANEL " + std::to_string(p);
  }
  // A printable area of 20.3 x 29.0 cm at 72 dpi: one pixel per point.
  static std::unique_ptr<RecordingSurface> Page(double wCm = 20.3, double hCm = 29.0) {
    return std::make_unique<RecordingSurface>(int(wCm / 2.54 * 72), int(hCm / 2.54 * 72), 72);
  }
  // The exhaust sketch as drawn on page s, points: the box of every pixel drawn outside
  // the boxes of the page's texts (a pixel round, for their glyphs' edges) but the sketch's
  // own caption (the second text).
  static QRectF Schizzo(RecordingSurface& s) {
    const auto prints = s.CallsOf("Print");
    s.SetScaleMode(Platform::vbCentimeters);
    const double px = s.DpiX() / 2.54; // pixels a centimetre
    std::vector<QRectF> testi;
    for (size_t i = 0; i < prints.size(); ++i) {
      if (i == 1) continue;
      s.FontSize = prints[i].fontSize;
      s.FontBold = prints[i].bold;
      testi.push_back(QRectF(prints[i].args[0] * px, prints[i].args[1] * px, s.TextWidth(prints[i].text) * px,
                             s.TextHeight(prints[i].text) * px)
                          .adjusted(-1, -1, 1, 1));
    }
    QRectF schizzo;
    const QImage& img = s.Image();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF &&
            std::none_of(testi.begin(), testi.end(), [&](const QRectF& b) { return b.contains(x + 0.5, y + 0.5); }))
          schizzo |= QRectF(x, y, 1, 1);
    const double pt = 72 / s.DpiX();
    return QRectF(schizzo.x() * pt, schizzo.y() * pt, schizzo.width() * pt, schizzo.height() * pt);
  }
  static std::vector<std::string> Texts(const RecordingSurface& s) {
    std::vector<std::string> t;
    for (const SurfaceCall& c : s.CallsOf("Print")) t.push_back(c.text);
    return t;
  }
  Contenuto c_;
};

TEST_F(ReportPrint, TitleIsCentredAtTheTop) {
  auto s = Page();
  StampaScheda(*s, RigheReport::SchedaManovellismo, 0, c_, 0);
  const SurfaceCall title = s->CallsOf("Print").at(0);
  const std::string expected =
      Platform::UCase("Zarvel " + std::to_string(App::Major) + "." + std::to_string(App::Minor) + " - " +
                      L::Testo(L::Common, 4) + " " + L::Testo(L::FrmMANOV, 1));
  EXPECT_EQ(title.text, expected);
  EXPECT_EQ(title.fontSize, 14);
  EXPECT_TRUE(title.bold);
  EXPECT_DOUBLE_EQ(title.args[1], 0.5);
  s->FontSize = 14;
  s->FontBold = true;
  const double centre = title.args[0] + s->TextWidth(title.text) / 2;
  EXPECT_NEAR(centre, s->ScaleWidth() / 2, 2.54 / 72) << "within 1 pt";
}

TEST_F(ReportPrint, RowsWithoutValueTakeNoLineAndPrintInAscendingOrder) {
  c_.Valori[87] = "124.7";
  c_.Valori[88] = "-";
  c_.Valori[89] = "350.0";
  c_.Valori[99] = "";
  c_.Nomi[89] = "Main";
  c_.Nomi[99] = "Transfers";
  auto s = Page();
  StampaScheda(*s, RigheReport::SchedaLuci, RigheReport::MisuraAreaMassima, c_, 0);
  const auto prints = s->CallsOf("Print");
  const std::vector<std::string> expected = {TitoloStampa(1), "PANEL 7", c_.Nomi[87], "124.7",
                                             "Main",          "350.0",   "Transfers", ""};
  EXPECT_EQ(Texts(*s), expected);
  s->FontSize = 12;
  const double h = s->TextHeight("A");
  EXPECT_NEAR(prints[1].args[1], 1.0 + h, 1e-9) << "heading one line under the title's double top";
  EXPECT_NEAR(prints[2].args[1], 1.0 + 2 * h, 1e-9);
  EXPECT_NEAR(prints[4].args[1], 1.0 + 3 * h, 1e-9) << "the row without value took no line";
  EXPECT_DOUBLE_EQ(prints[2].args[0], 0.5);
  EXPECT_NEAR(prints[3].args[0], s->ScaleWidth() - 3.5, 1e-9);
  EXPECT_EQ(prints[2].fontSize, 12);
  EXPECT_FALSE(prints[2].bold);
}

TEST_F(ReportPrint, MeanViewPrintsTheSecondColumnUnderASecondHeading) {
  c_.Valori[91] = "0.6";
  c_.Valori[102] = "240.0";
  for (int m : {RigheReport::MisuraAreaMedia, RigheReport::MisuraAreaAngolo}) {
    auto s = Page();
    StampaScheda(*s, RigheReport::SchedaLuci, m, c_, 0);
    const auto prints = s->CallsOf("Print");
    if (m != RigheReport::MisuraAreaMedia) {
      EXPECT_EQ(prints.size(), 4u) << "rows 87 to 99 only";
      continue;
    }
    ASSERT_EQ(prints.size(), 7u);
    EXPECT_EQ(prints[4].text, "PANEL 7");
    EXPECT_TRUE(prints[4].bold);
    s->FontSize = 12;
    EXPECT_NEAR(prints[4].args[1] - prints[2].args[1], 2 * s->TextHeight("A"), 1e-9) << "one empty line";
    EXPECT_EQ(prints[5].text, c_.Nomi[102]) << "the plain name";
    EXPECT_EQ(prints[6].text, "240.0");
  }
}

TEST_F(ReportPrint, TabWithoutValuesPrintsTitleAndHeadings) {
  auto s = Page();
  StampaScheda(*s, RigheReport::SchedaLamelle, 0, c_, 0);
  EXPECT_EQ(Texts(*s), (std::vector<std::string>{TitoloStampa(2), "PANEL 5", "PANEL 6"}));
}

TEST_F(ReportPrint, ExhaustSketch) {
  auto s = Page();
  s->SetScaleMode(Platform::vbPoints);
  Disegno::DisegnaSchemaScarico(*s, 0.95f, 0.95f, 1234.5f);
  std::vector<SurfaceCall> shapes;
  for (const SurfaceCall& c : s->Calls())
    if (c.op != "Print") shapes.push_back(c);
  ASSERT_EQ(shapes.size(), 27u);
  const std::string ops[] = {"Box",  "Line", "Line", "Box",  "Line", "Line", "Box",  "BoxFilled", "BoxFilled",
                             "Line", "Arc",  "Arc",  "Arc",  "Arc",  "Arc",  "Arc",  "Line",      "Line",
                             "Arc",  "Line", "Line", "Line", "Line", "Line", "Line", "Line",      "Line"};
  for (size_t i = 0; i < 27; ++i) EXPECT_EQ(shapes[i].op, ops[i]) << "primitive " << i + 1;
  const int32_t blue = Platform::RGB(0, 0, 255);
  const SurfaceCall& wall = shapes[7];
  EXPECT_EQ(wall.colour, blue);
  EXPECT_NEAR(wall.args[0], 180.5, 1e-4);
  EXPECT_NEAR(wall.args[2], 185.25, 1e-4);
  EXPECT_NEAR(wall.args[1], 142.5, 1e-4);
  EXPECT_NEAR(wall.args[3], 332.5, 1e-4);
  const SurfaceCall& chamber = shapes[14];
  const double cx = chamber.args[0], cy = chamber.args[1], r = chamber.args[2], a = chamber.args[5];
  auto at = [&](double t) { return std::pair(cx + r * std::cos(t), cy - r * a * std::sin(t)); };
  EXPECT_NEAR(at(chamber.args[3]).first, 152.57, 0.005);
  EXPECT_NEAR(at(chamber.args[3]).second, 130.74, 0.005);
  EXPECT_NEAR(at(chamber.args[4]).first, 69.73, 0.005);
  EXPECT_NEAR(at(chamber.args[4]).second, 130.74, 0.005);
  EXPECT_NEAR(at(M_PI / 2).second, 111.77, 0.005);
  EXPECT_EQ(chamber.colour, blue);
  const SurfaceCall& dimension = shapes[20];
  EXPECT_NEAR(dimension.args[1], 386.65, 1e-4);
  EXPECT_NEAR(dimension.args[0], 185.25, 1e-4);
  EXPECT_NEAR(dimension.args[2], 560.5, 1e-4);
  EXPECT_EQ(shapes[17].args[0], shapes[16].args[2]) << "line 18 goes on from line 17";

  const auto caption = s->CallsOf("Print").at(0);
  EXPECT_EQ(caption.text, L::Testo(L::FrmSCARICO, 6) + " [mm]: 1234.5");
  EXPECT_TRUE(caption.bold);
  EXPECT_EQ(caption.fontSize, 12);
  EXPECT_NEAR(caption.args[1], 399, 1e-4);
  EXPECT_EQ(s->FontSize, 8) << "left at 8 points, not bold";
  EXPECT_FALSE(s->FontBold);
  s->FontSize = 12;
  s->FontBold = true;
  EXPECT_NEAR(caption.args[0] + s->TextWidth(caption.text) / 2, 375.25, 1e-4);
}

// The sketch as large as the paper allows, its own size at most, and set smaller as a whole:
// its outline keeps its shape (the arcs' radii and the caption come down with it) and stands
// under the title.
TEST_F(ReportPrint, TheExhaustSketchIsAsLargeAsThePaperAllowsAndKeepsItsShape) {
  constexpr double dpi = 300;
  struct Caso {
    double larghezzaCm;  // printable width
    double destraAttesa; // where the tail pipe ends, points
  } casi[] = {{29.0, 620 * 0.95}, {20.3, 20.3 / 2.54 * 72}, {19.0, 19.0 / 2.54 * 72}, {6.4, 6.4 / 2.54 * 72},
              {5.0, 5.0 / 2.54 * 72}};
  double forma = 0; // width against height at its own size
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.larghezzaCm);
    RecordingSurface s(int(c.larghezzaCm / 2.54 * dpi), int(20.3 / 2.54 * dpi), dpi);
    StampaScheda(s, RigheReport::SchedaScarico, 0, c_, 790);
    const QRectF schizzo = Schizzo(s);
    const SurfaceCall titolo = s.CallsOf("Print").at(0);
    s.FontSize = titolo.fontSize;
    s.FontBold = true;
    EXPECT_GT(schizzo.top(), (titolo.args[1] + s.TextHeight(titolo.text)) / 2.54 * 72) << "under the title";
    EXPECT_NEAR(schizzo.right(), c.destraAttesa, 0.5) << "as large as the paper allows, 0.95 at most";
    EXPECT_GE(schizzo.left(), 0);
    if (forma == 0) forma = schizzo.width() / schizzo.height();
    EXPECT_NEAR(schizzo.width() / schizzo.height(), forma, forma * 0.01) << "its shape at its own size";
  }
}

// Short rows on a narrow, tall paper print in large type with the sketch as narrow as the
// paper: the title, larger against the sketch than anywhere else, still ends above the
// sketch's top, and the rows stand under the sketch.
TEST_F(ReportPrint, TheExhaustSketchStandsUnderATitleInLargeType) {
  constexpr double dpi = 300;
  for (std::string& n : c_.Nomi) n = n.empty() ? n : "L";
  c_.Valori.fill("1");
  for (const double larghezza : {4.5, 5.0, 5.5, 6.0, 7.0, 8.0}) {
    SCOPED_TRACE(larghezza);
    RecordingSurface s(int(larghezza / 2.54 * dpi), int(40 / 2.54 * dpi), dpi);
    StampaScheda(s, RigheReport::SchedaScarico, 0, c_, 790);
    const QRectF schizzo = Schizzo(s);
    const auto prints = s.CallsOf("Print");
    const SurfaceCall titolo = prints.at(0);
    s.FontSize = titolo.fontSize;
    s.FontBold = true;
    const double sottoTitolo = (titolo.args[1] + s.TextHeight(titolo.text)) / 2.54 * 72;
    EXPECT_GT(titolo.fontSize, 14 * 0.5) << "the title in large type";
    EXPECT_GT(schizzo.top(), sottoTitolo) << "under the title";
    ASSERT_GT(prints.size(), 3u) << "the title, the caption and the rows printed";
    double primaRiga = 1e9;
    for (size_t i = 2; i < prints.size(); ++i) primaRiga = std::min(primaRiga, prints[i].args[1] / 2.54 * 72);
    EXPECT_GT(primaRiga, schizzo.bottom()) << "the rows under the sketch";
  }
}

// On a paper wide enough for the sketch at its own size.
TEST_F(ReportPrint, ExhaustTabRowsAt8PointsFrom15Cm) {
  RigheReport::Testi valori;
  DatiProva p;
  p.Scarico.LunghezzaTotale = 980;
  p.Scarico.LunghezzaIniziale = 120;
  RigheReport::RiempiValori(p, valori);
  c_.Valori = valori;
  auto s = Page(21.0, 29.0);
  StampaScheda(*s, RigheReport::SchedaScarico, 0, c_, p.Scarico.LunghezzaTotale);
  const auto prints = s->CallsOf("Print");
  // Title, caption, heading, rows 40 and 68 (name and value); rows 71 to 79, empty and
  // last, take no line.
  ASSERT_EQ(prints.size(), 3u + 4);
  EXPECT_EQ(prints[1].text, L::Testo(L::FrmSCARICO, 6) + " [mm]: " + c_.Valori[68]) << "the number row 68 shows";
  EXPECT_EQ(prints[2].text, "PANEL 8");
  EXPECT_EQ(prints[2].fontSize, 8);
  s->FontSize = 8;
  EXPECT_NEAR(prints[2].args[1], 15 + s->TextHeight("A"), 1e-9);
  EXPECT_EQ(prints[3].text, c_.Nomi[40]);
  EXPECT_EQ(prints[3].fontSize, 8);
  EXPECT_FALSE(prints[3].bold);
}

// A tab too long for the paper at its own sizes (the exhaust tab, every row with a figure,
// across A4 or on A5) is set smaller as a whole: one page, its last row on it, its names
// clear of their figures, the sketch and its caption above the rows. Paper that holds it
// prints it at its own sizes.
TEST_F(ReportPrint, ATabTooLongForThePaperIsSetSmallerOnOnePage) {
  // Every row with a figure, as the window shows it; rows without a name show nothing.
  for (size_t n = 0; n < c_.Valori.size(); ++n) c_.Valori[n] = c_.Nomi[n].empty() ? "" : "1234.5";
  struct Caso {
    double larghezza, altezza; // printable area, cm
    int scheda;
    bool ridotta;
  } casi[] = {{29.0, 20.3, RigheReport::SchedaScarico, true},
              {19.8, 13.8, RigheReport::SchedaScarico, true},
              {13.8, 19.8, RigheReport::SchedaScarico, true},
              {13.8, 19.8, RigheReport::SchedaLuci, false},
              {13.8, 6.0, RigheReport::SchedaLuci, true},
              {20.3, 29.0, RigheReport::SchedaLuci, false},
              {29.0, 20.3, RigheReport::SchedaManovellismo, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.larghezza) + " x " + std::to_string(c.altezza) + ", tab " + std::to_string(c.scheda));
    auto s = Page(c.larghezza, c.altezza);
    const double k = StampaScheda(*s, c.scheda, RigheReport::MisuraAreaMedia, c_, 980);
    EXPECT_EQ(k < 1, c.ridotta) << k;
    EXPECT_TRUE(s->CallsOf("NewPage").empty());
    double basso = 0;
    const double sottoSchizzo = c.scheda == RigheReport::SchedaScarico ? Schizzo(*s).bottom() / 72 * 2.54 : 0;
    const auto prints = s->CallsOf("Print");
    for (size_t i = 0; i < prints.size(); ++i) {
      const SurfaceCall& p = prints[i];
      s->FontSize = p.fontSize;
      s->FontBold = p.bold;
      if (c.scheda == RigheReport::SchedaScarico && i == 1) continue; // the sketch's caption
      EXPECT_LE(p.args[1] + s->TextHeight(p.text), s->ScaleHeight() + 1e-9) << p.text;
      EXPECT_LE(p.args[0] + s->TextWidth(p.text), s->ScaleWidth() + 1e-9) << p.text;
      EXPECT_GE(p.args[0], 0) << p.text;
      if (i >= 2) {
        EXPECT_GT(p.args[1], sottoSchizzo) << p.text << " under the sketch";
      }
      // A row's name ends before its figure.
      if (i + 1 < prints.size() && p.args[0] == 0.5 && prints[i + 1].args[1] == p.args[1]) {
        EXPECT_LT(p.args[0] + s->TextWidth(p.text), prints[i + 1].args[0]) << p.text;
      }
      basso = std::max(basso, p.args[1]);
    }
    int ultima = c.scheda == RigheReport::SchedaScarico ? 79 : c.scheda == RigheReport::SchedaLuci ? 110 : 6;
    while (c_.Nomi[size_t(ultima)].empty()) --ultima;
    EXPECT_EQ(prints.back().text, "1234.5");
    EXPECT_EQ(prints[prints.size() - 2].text, c_.Nomi[size_t(ultima)]) << "the last row is printed";
    if (c.ridotta) {
      EXPECT_GT(basso, s->ScaleHeight() * 0.8) << "set as large as the paper allows";
    }
  }
}

TEST_F(ReportPrint, PrintedPages) {
  RigheReport::Testi valori;
  for (auto& v : valori) v = "1.0";
  c_.Valori = valori;
  struct Case {
    int tab;
    bool landscape;
    int pages;
  } cases[] = {{RigheReport::SchedaManovellismo, false, 1},
               {RigheReport::SchedaScarico, false, 1},
               {RigheReport::SchedaScarico, true, 1}};
  for (const Case& k : cases) {
    Grafici::StampaSuFilePdf(Pdf(), 3.5, 600, k.landscape);
    {
      Grafici::LavoroStampa job;
      StampaScheda(job.Pagina(), k.tab, 0, c_, 750);
      ASSERT_TRUE(job.Fine());
    }
    EXPECT_TRUE(TestSupport::PdfIntegro(Pdf(), k.pages)) << k.tab << (k.landscape ? " landscape" : "");
    if (k.tab == RigheReport::SchedaManovellismo) {
      const QString text = Text();
      EXPECT_TRUE(text.contains(QString::fromLatin1(TitoloStampa(0).c_str()))) << text.toStdString();
      EXPECT_TRUE(text.contains("PANEL 1"));
    }
  }
}

// The least paper a tab needs holds it at the least scale: every text inside, every name
// clear of its figure. A paper a millimetre narrower or shorter does not.
TEST_F(ReportPrint, TheLeastPaperHoldsTheTabAndNoLessDoes) {
  for (size_t n = 0; n < c_.Valori.size(); ++n) c_.Valori[n] = c_.Nomi[n].empty() ? "" : "1234.5";
  // Texts off the page, or a name running into its figure (the sketch's caption, in
  // points, is the exhaust tab's second text).
  auto fuori = [](RecordingSurface& s, bool schema) {
    int n = 0;
    const auto prints = s.CallsOf("Print");
    for (size_t i = 0; i < prints.size(); ++i) {
      const SurfaceCall& p = prints[i];
      if (p.text.empty() || (schema && i == 1)) continue;
      s.FontSize = p.fontSize;
      s.FontBold = p.bold;
      if (p.args[0] < 0 || p.args[0] + s.TextWidth(p.text) > s.ScaleWidth() + 1e-9 ||
          p.args[1] + s.TextHeight(p.text) > s.ScaleHeight() + 1e-9)
        ++n;
      if (i + 1 < prints.size() && p.args[0] == 0.5 && prints[i + 1].args[1] == p.args[1] &&
          p.args[0] + s.TextWidth(p.text) + 0.2 > prints[i + 1].args[0] + 1e-9)
        ++n;
    }
    return n;
  };
  for (int scheda : {RigheReport::SchedaManovellismo, RigheReport::SchedaLuci, RigheReport::SchedaScarico}) {
    SCOPED_TRACE("tab " + std::to_string(scheda));
    QSizeF minima;
    {
      auto misura = Page();
      misura->SetScaleMode(Platform::vbCentimeters);
      minima = CartaMinima(*misura, scheda, RigheReport::MisuraAreaMedia, c_, 0);
      EXPECT_TRUE(misura->CallsOf("Print").empty()) << "measuring draws nothing";
    }
    ASSERT_GT(minima.width(), 3.5);
    ASSERT_GT(minima.height(), 1);
    const struct {
      double w, h;
      bool regge;
    } carte[] = {{minima.width() + 0.05, minima.height() + 0.05, true},
                 {minima.width() - 0.1, minima.height() + 0.05, false},
                 {minima.width() + 0.05, minima.height() - 0.1, false}};
    for (const auto& c : carte) {
      SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
      auto s = Page(c.w, c.h);
      StampaScheda(*s, scheda, RigheReport::MisuraAreaMedia, c_, 980);
      const int n = fuori(*s, scheda == RigheReport::SchedaScarico);
      EXPECT_EQ(n == 0, c.regge) << n << " texts off the paper or over their figures";
    }
  }
}
