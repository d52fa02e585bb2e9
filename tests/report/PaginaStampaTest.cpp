// Print page layout: default layout, standard styles, miniature, rectangle outline,
// maker's logo and the saving of the layout into the options file.
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "ReportTestSupport.h"
#include "core/GeneraleUnita.h"
#include "platform/BinaryIO.h"
#include "platform/Rounding.h"
#include "platform/SurfaceRecording.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/OptionsFile.h"
#include "report/PaginaStampaLayout.h"

using Grafici::AreaStampabile;

namespace {

// One expected area: its index and its left, right, top and bottom edges, in centimetres like the
// printable areas passed in.
struct Rect {
  int area;
  float l, r, t, b;
};

// Only the areas listed are compared, each edge with float tolerance, and every failure names the
// area index so a wrong area is easy to find among the six.
void ExpectAreas(const PaginaStampa& p, std::initializer_list<Rect> rects) {
  for (const Rect& e : rects) {
    EXPECT_FLOAT_EQ(p.Sinistro[e.area], e.l) << "area " << e.area;
    EXPECT_FLOAT_EQ(p.Destro[e.area], e.r) << "area " << e.area;
    EXPECT_FLOAT_EQ(p.Superiore[e.area], e.t) << "area " << e.area;
    EXPECT_FLOAT_EQ(p.Inferiore[e.area], e.b) << "area " << e.area;
  }
}

// A layout whose every field holds a recognisable value.
PaginaStampa Marked() {
  PaginaStampa p;
  for (int a = 0; a < NumeroAreeStampa; ++a) {
    // Each field is a base plus the area index (left 100 + a, right 200 + a, top 300 + a, bottom
    // 400 + a), so a later value such as 210 can only be area 10's untouched right edge;
    // visibility alternates 0 and -1.
    p.Sinistro[a] = 100 + a;
    p.Destro[a] = 200 + a;
    p.Superiore[a] = 300 + a;
    p.Inferiore[a] = 400 + a;
    p.Visibile[a] = a % 2 ? -1 : 0;
  }
  p.FileLogo = "logo.bmp";
  p.LogoPresente = -1;
  p.TestoIntestazione = "Header";
  p.SpessoreCurve = 7;
  return p;
}

} // namespace

TEST(PaginaStampa, DefaultLayoutPortrait) {
  PaginaStampa p = Marked();
  // Height greater than width, so the default picks the upright layout.
  Grafici::PaginaPredefinita(p, AreaStampabile{20, 28.5});
  // Trace: area 0 is the logo strip, 0.5 to 10 across and 0 to 2 down. The others run 0.5 cm in
  // from each side of the 20 cm width and are stacked down in the order 10, 2, 5, 6, 1, ending at
  // 27.7, under the 28.5 cm height.
  ExpectAreas(p, {{0, 0.5f, 10, 0, 2},
                  {10, 0.5f, 19.5f, 2.77f, 14.7f},
                  {2, 0.5f, 19.5f, 15.2f, 16.1f},
                  {5, 0.5f, 19.5f, 16.2f, 20},
                  {6, 0.5f, 19.5f, 20.1f, 26.5f},
                  {1, 0.5f, 19.5f, 26.6f, 27.7f}});
  // Only these seven flags are set: 0, 2, 5 and 6 shown, 1, 3 and 4 hidden. Areas 7 to 11 keep
  // Marked's values.
  for (int a : {0, 2, 5, 6}) EXPECT_EQ(p.Visibile[a], -1) << a;
  for (int a : {1, 3, 4}) EXPECT_EQ(p.Visibile[a], 0) << a;
  const PaginaStampa before = Marked();
  for (int a = 7; a <= 11; ++a) EXPECT_EQ(p.Visibile[a], before.Visibile[a]) << a;
  // Marked's left edges survive on areas 3, 4, 7, 8, 9 and 11, so the default places only areas 0,
  // 1, 2, 5, 6 and 10.
  for (int a : {3, 4, 7, 8, 9, 11}) EXPECT_EQ(p.Sinistro[a], before.Sinistro[a]) << a;
  EXPECT_EQ(p.Verticale, -1);
  // Curve thickness and the logo file are styles; the layout default leaves them alone.
  EXPECT_EQ(p.SpessoreCurve, 7);
  EXPECT_EQ(p.FileLogo, "logo.bmp");
}

TEST(PaginaStampa, DefaultLayoutLandscapeAndSquare) {
  PaginaStampa p = Marked();
  // Landscape trace: the graph spans 0.5 to 20, leaving 20.1 to 27.5 for areas 2 and 6. That
  // column ends 0.5 cm inside the 28 cm width, so the graph's right edge is width − 8.
  Grafici::PaginaPredefinita(p, AreaStampabile{28, 20.3});
  ExpectAreas(p, {{0, 0.5f, 10, 0, 2},
                  {10, 0.5f, 20, 2.5f, 15},
                  {2, 20.1f, 27.5f, 2.5f, 3.5f},
                  {5, 0.5f, 20, 15.5f, 19},
                  {6, 20.1f, 27.5f, 3.6f, 19},
                  {1, 0.5f, 27.5f, 19, 20.2f}});
  EXPECT_EQ(p.Verticale, 0);

  PaginaStampa q = Marked();
  // Equal sides count as landscape, and the graph's right edge is 21 − 8 = 13, as 28 − 8 = 20
  // above.
  Grafici::PaginaPredefinita(q, AreaStampabile{21, 21});
  EXPECT_EQ(q.Verticale, 0) << "equal sizes give landscape";
  EXPECT_FLOAT_EQ(q.Destro[AreaGrafico], 13);
}

// On paper shorter than the layout's fixed edges (A4 across with the PDF choice's 5 mm
// margins, A5 either way, Letter upright) the default layout ends at the printable height:
// its own fit check passes it. The logo strip keeps its place and its 2 cm, the areas keep
// their order and their gaps in proportion, and the graph area keeps most of the page.
TEST(PaginaStampa, DefaultLayoutFitsPaperShorterThanItsEdges) {
  // Each case gives a name for the trace, the printable area, and whether the default must choose
  // upright.
  struct Caso {
    const char* carta;
    AreaStampabile area;
    bool verticale;
  } casi[] = {{"A4 landscape", {28.7, 20.0}, false},
              {"A5 landscape", {20.0, 13.8}, false},
              {"A5 portrait", {13.8, 20.0}, true},
              {"Letter portrait", {20.59, 26.94}, true},
              {"A6 portrait", {9.5, 13.8}, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.carta);
    PaginaStampa p; // as a first run leaves it: the areas the default does not place at 0
    Grafici::PaginaPredefinita(p, c.area);
    EXPECT_EQ(p.Verticale, c.verticale ? -1 : 0);
    // A result of -1 means no area lies off the paper.
    EXPECT_EQ(Grafici::AreaFuoriCarta(p, c.area), -1);
    EXPECT_LE(p.Inferiore[AreaGrafico], c.area.Altezza) << "the graph area too";
    // The lowest bottom edge must reach the printable height, within 0.011 cm.
    EXPECT_NEAR(std::max(p.Inferiore[AreaIntestazione], p.Inferiore[AreaNoteLibere]), c.area.Altezza, 0.011)
        << "down to the printable height";
    EXPECT_FLOAT_EQ(p.Superiore[AreaLogo], 0);
    EXPECT_FLOAT_EQ(p.Inferiore[AreaLogo], 2);
    // The graph's top keeps its fixed place (2.77 upright, 2.5 across), so only what lies below it
    // is squeezed.
    EXPECT_FLOAT_EQ(p.Superiore[AreaGrafico], c.verticale ? 2.77f : 2.5f);
    for (int a : {AreaGrafico, AreaCodiceProgetto, AreaDatiGenerali, AreaNoteLibere, AreaIntestazione})
      EXPECT_LT(p.Superiore[a], p.Inferiore[a]) << "area " << a;
    // The areas follow one another as on A4.
    if (c.verticale) {
      EXPECT_LT(p.Inferiore[AreaGrafico], p.Superiore[AreaCodiceProgetto]);
      EXPECT_LT(p.Inferiore[AreaCodiceProgetto], p.Superiore[AreaDatiGenerali]);
      EXPECT_LT(p.Inferiore[AreaDatiGenerali], p.Superiore[AreaNoteLibere]);
      EXPECT_LT(p.Inferiore[AreaNoteLibere], p.Superiore[AreaIntestazione]);
    } else {
      // Across, the header area starts exactly where the general data ends, with no gap.
      EXPECT_LT(p.Inferiore[AreaGrafico], p.Superiore[AreaDatiGenerali]);
      EXPECT_FLOAT_EQ(p.Superiore[AreaIntestazione], p.Inferiore[AreaDatiGenerali]);
      EXPECT_LT(p.Inferiore[AreaCodiceProgetto], p.Superiore[AreaNoteLibere]);
    }
    // Worked number: on A6 upright the graph must be taller than 0.4 × (13.8 − 2.77) ≈ 4.41 cm.
    EXPECT_GT(p.Inferiore[AreaGrafico] - p.Superiore[AreaGrafico], 0.4 * (c.area.Altezza - 2.77));
  }
  // Paper that holds the fixed edges keeps them.
  PaginaStampa a4;
  // A height of 20.2 is enough, so the bottoms stay at their fixed 20.2 and the graph ends at 15,
  // as on the 20.3 paper above.
  Grafici::PaginaPredefinita(a4, AreaStampabile{28.7, 20.2});
  EXPECT_FLOAT_EQ(a4.Inferiore[AreaIntestazione], 20.2f);
  EXPECT_FLOAT_EQ(a4.Inferiore[AreaGrafico], 15);
}

TEST(PaginaStampa, DefaultLayoutWithoutPrinterKeepsWidthEdges) {
  PaginaStampa p = Marked();
  // With no printer the width is unknown. 210 and 206 are Marked's 200 + area values for areas 10
  // and 6, so right edges stay as they were, while the top at 2.77, the logo strip and the upright
  // flag are still set.
  Grafici::PaginaPredefinita(p, std::nullopt);
  EXPECT_EQ(p.Verticale, -1);
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 210);
  EXPECT_FLOAT_EQ(p.Destro[AreaNoteLibere], 206);
  EXPECT_FLOAT_EQ(p.Superiore[AreaGrafico], 2.77f);
  EXPECT_FLOAT_EQ(p.Destro[AreaLogo], 10);
}

TEST(PaginaStampa, RestoreStylesKeepsLogoAndMakesGridGrey) {
  PaginaStampa p = Marked();
  p.FontNome = "Arial";
  p.FontDimensione = 22;
  p.FontCorsivo = -1;
  p.FontColore = 0x123456;
  p.GrigliaFitta = -1;
  p.SpessoreGriglia = 5;
  // Resets font, grid and curve styles, then lays out the default page. The logo flag, logo file
  // and header text survive.
  Grafici::RipristinaStili(p, AreaStampabile{20, 28.5});
  // The font name is padded with spaces to 50 characters, the same 50 bytes found at offset 498 of
  // the saved file.
  EXPECT_EQ(p.FontNome, "Times New Roman" + std::string(35, ' '));
  EXPECT_EQ(p.FontDimensione, 10);
  EXPECT_EQ(p.FontGrassetto, -1);
  EXPECT_EQ(p.FontCorsivo, 0);
  EXPECT_EQ(p.FontColore, 0);
  EXPECT_EQ(p.GrigliaFitta, 0);
  EXPECT_EQ(p.SpessoreCurve, 2);
  EXPECT_EQ(p.SpessoreGriglia, 2);
  EXPECT_EQ(p.ColoreGriglia, 0x808080);
  EXPECT_EQ(p.LogoPresente, -1);
  EXPECT_EQ(p.FileLogo, "logo.bmp");
  EXPECT_EQ(p.TestoIntestazione, "Header");
  EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], 19.5f) << "then the default layout";
}

TEST(PaginaStampa, DegenerateGraphArea) {
  PaginaStampa p;
  // A fresh layout has every edge 0, and zero width counts as degenerate.
  EXPECT_TRUE(Grafici::AreaGraficoDegenere(p)) << "first run: every edge 0";
  Grafici::PaginaPredefinita(p, AreaStampabile{20, 28.5});
  EXPECT_FALSE(Grafici::AreaGraficoDegenere(p));
  // Left equal to right leaves zero width. A NaN bottom below must also count as degenerate, even
  // though every comparison with NaN is false.
  p.Destro[AreaGrafico] = p.Sinistro[AreaGrafico];
  EXPECT_TRUE(Grafici::AreaGraficoDegenere(p));
  p.Destro[AreaGrafico] = 19.5f;
  p.Inferiore[AreaGrafico] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(Grafici::AreaGraficoDegenere(p));
}

TEST(PaginaStampa, MiniaturePage) {
  // Worked numbers: the miniature keeps the paper's shape, 3577.14 / 5097.42 ≈ 0.7018 ≈ 20 / 28.5.
  // Its shadow sits 120 units right of and below the page (4170 → 4290, 840 → 960).
  const auto v = Grafici::DimensioniMiniatura(0, AreaStampabile{20, 28.5});
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(v->PaginaLeft, 4170);
  EXPECT_DOUBLE_EQ(v->PaginaTop, 840);
  EXPECT_NEAR(v->Larghezza, 3577.14, 0.005);
  EXPECT_NEAR(v->Altezza, 5097.42, 0.005);
  EXPECT_DOUBLE_EQ(v->OmbraLeft, 4290);
  EXPECT_DOUBLE_EQ(v->OmbraTop, 960);
  // Orientation 1 places the page at 3500, 1200, again with the shadow 120 units off.
  const auto o = Grafici::DimensioniMiniatura(1, AreaStampabile{28.5, 20});
  ASSERT_TRUE(o);
  EXPECT_DOUBLE_EQ(o->PaginaLeft, 3500);
  EXPECT_DOUBLE_EQ(o->PaginaTop, 1200);
  EXPECT_DOUBLE_EQ(o->OmbraLeft, 3620);
  EXPECT_DOUBLE_EQ(o->OmbraTop, 1320);
  // Any other orientation value gives no dimensions at all.
  EXPECT_FALSE(Grafici::DimensioniMiniatura(2, AreaStampabile{20, 28.5})) << "orientation 2 moves nothing";
}

TEST(PaginaStampa, RectangleOutlineDrawsFourLinesInOrder) {
  Platform::RecordingSurface s(400, 400);
  s.SetScaleMode(Platform::vbCentimeters);
  // The box runs from (1, 2) to (5, 4) cm. The four lines must come top, right, left, bottom, each
  // in the colour given.
  Grafici::StampaRiquadro(s, 1, 2, 5, 4, Platform::RGB(0, 128, 0));
  const auto lines = s.CallsOf("Line");
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::vector<double>> expected = {{1, 2, 5, 2}, {5, 2, 5, 4}, {1, 2, 1, 4}, {1, 4, 5, 4}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].args, expected[i]) << "line " << i;
    EXPECT_EQ(lines[i].colour, Platform::RGB(0, 128, 0));
  }
}

TEST(PaginaStampa, MakersLogoRectangle) {
  // Worked numbers at 600 dpi on a 20 cm width: the right end 3213 + 1512 = 4725 ≈ 20 / 2.54 × 600
  // = 4724.4. The box is 1512 × 472 dots, about 6.4 × 2 cm, at the top.
  const QRect r = Grafici::RettangoloMarchio(20, 600, 600);
  EXPECT_EQ(r, QRect(3213, 0, 1512, 472));
  // At 300 dpi the box halves to 756 × 236. Its right edge, 27.7 / 2.54 × 300 ≈ 3271.7, becomes
  // 3272.
  const QRect q = Grafici::RettangoloMarchio(27.7, 300, 300);
  EXPECT_EQ(q.right() + 1, 3272) << "right edge at the printable width";
  EXPECT_EQ(q.size(), QSize(756, 236));
  const QImage& logo = Grafici::ImmagineMarchio();
  // Comparing 10 × width with 32 × height checks 3.2 : 1 in integers, with no division.
  EXPECT_EQ(logo.width() * 10, logo.height() * 32) << "3.2 : 1";
  // A second call must return the same object, so the image is built once and then reused.
  EXPECT_EQ(&logo, &Grafici::ImmagineMarchio()) << "made once";
}

TEST(PaginaStampa, MakersLogoPrintsALineThenTheImageAtTheTopRight) {
  // 10 x 5 cm at 254 dpi: 1000 x 500 dots.
  Platform::RecordingSurface s(1000, 500, 254);
  s.SetScaleMode(Platform::vbCentimeters);
  // First an empty line is printed, then the image is drawn; exactly two calls are recorded.
  Grafici::StampaMarchio(s);
  ASSERT_EQ(s.Calls().size(), 2u);
  EXPECT_EQ(s.Calls()[0].op, "Print");
  EXPECT_EQ(s.Calls()[0].text, "");
  EXPECT_GT(s.CurrentY, 0) << "the position moved down one line";
  const auto& img = s.Calls()[1];
  ASSERT_EQ(img.op, "Image");
  // At 254 dpi there are 100 dots per cm, so the image is 640 × 200 dots (6.4 × 2 cm). It starts
  // at 360 so it ends at the 1000-dot width, and it sits at y 0 even though the printed line moved
  // the position down.
  EXPECT_EQ(img.args, (std::vector<double>{360, 0, 640, 200}));
  // The logo's dark tile is at the left of its rectangle; the page left of it is blank.
  EXPECT_NE(s.Image().pixel(380, 40), qRgb(255, 255, 255));
  EXPECT_EQ(s.Image().pixel(300, 100), qRgb(255, 255, 255));
}

class PaginaStampaFile : public PrintFolder {
protected:
  // Gives an empty array when the file can't be opened, so a missing file shows up as size 0 in
  // the checks.
  QByteArray File() const {
    QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(PaginaStampaFile, SavingRewritesOnlyTheLayoutBytes) {
  // A file whose every byte differs from what memory would write (as long as an options
  // file may be: a longer one is no options file, see below).
  QByteArray fixture(702, '\0');
  // Each byte is 0x5A XORed with 7 times its position, so neighbouring bytes differ.
  for (int i = 0; i < fixture.size(); ++i) fixture[i] = char(0x5A ^ (i * 7));
  {
    QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixture);
  }
  // The save writes the layout held in the global options, so the record is prepared here, in
  // place.
  PaginaStampa& p = Grafici::Opzioni.Stampa;
  Grafici::RipristinaStili(p, AreaStampabile{20, 28.5});
  p.FileLogo = Platform::FixedText("/home/u/logo.bmp", LunghezzaFileLogo);
  p.TestoIntestazione = Platform::FixedText("Bench team", LunghezzaTestoIntestazione);
  p.UnitaPerCmY = 12.5f;
  ASSERT_TRUE(LUCI::SalvaPaginaStampa());

  const QByteArray b = File();
  // The file keeps its 702 bytes, and only bytes 274 to 679 (406 of them) are rewritten.
  // Everything before 274 and from 680 on stays the fixture's.
  ASSERT_EQ(b.size(), fixture.size());
  EXPECT_EQ(b.left(274), fixture.left(274));
  EXPECT_EQ(b.mid(680), fixture.mid(680));
  // The font name sits at 498 as 50 bytes. Offset 558 holds the font size 10 set by the reset,
  // stored low byte first (0x0A, 0x00).
  EXPECT_EQ(b.mid(498, 50), QByteArray("Times New Roman") + QByteArray(35, ' '));
  EXPECT_EQ(b.mid(558, 2), QByteArray("\x0A\x00", 2));
  PaginaStampa back;
  // Reading the 406-byte record and writing it again must give the same bytes, so reader and
  // writer agree on every field.
  Platform::BinaryReader r(b.mid(274, 406));
  ASSERT_TRUE(LUCI::LeggiPaginaStampa(r, back));
  Platform::BinaryWriter again;
  LUCI::ScriviPaginaStampa(again, back);
  EXPECT_EQ(again.Data(), b.mid(274, 406)) << "the 406 bytes round-trip";
  EXPECT_EQ(back.FileLogo, p.FileLogo);
  EXPECT_FLOAT_EQ(back.UnitaPerCmY, 12.5f);
  EXPECT_FLOAT_EQ(back.Inferiore[AreaIntestazione], 27.7f);
}

TEST_F(PaginaStampaFile, SavingWithoutAWholeRecordWritesTheWholeOptions) {
  Grafici::Opzioni.Flag.Griglia = -1;
  Grafici::Opzioni.ColoriScale.AsseX = 3;
  // The options get values other than the defaults, so a file written from defaults would not
  // match memory.
  Grafici::PaginaPredefinita(Grafici::Opzioni.Stampa, AreaStampabile{20, 28.5});
  Platform::BinaryWriter memory;
  LUCI::ScriviOpzioniGrafici(memory, Grafici::Opzioni);
  // Missing, too short to hold record 1, longer than any options file (not read).
  for (int size : {-1, 500, 703}) {
    // The file is removed first, so the -1 case runs with no file at all.
    QFile::remove(Platform::PathToQString(LUCI::PercorsoOpzioni()));
    if (size > 0) {
      QFile f(Platform::PathToQString(LUCI::PercorsoOpzioni()));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(size, '\x11'));
    }
    ASSERT_TRUE(LUCI::SalvaPaginaStampa());
    const QByteArray b = File();
    // In every case the file ends up 702 bytes long, and its first 680 bytes are the whole
    // in-memory options. The 703-byte file is not kept as it was.
    ASSERT_EQ(b.size(), 702) << size;
    EXPECT_EQ(b.left(680), memory.Data()) << size;
  }
}

TEST_F(PaginaStampaFile, FailedSaveShowsTheFileMessage) {
  // The program folder points to a folder that does not exist, so opening the options file fails
  // with ENOENT.
  LoadSaveFile::CartellaProgramma = Platform::PathFromQString(dir_.path()) + "/missing/folder/";
  TestSupport::ScriptedMessages msgs;
  EXPECT_FALSE(LUCI::SalvaPaginaStampa());
  ASSERT_EQ(msgs.Shown().size(), 1u);
  // The message is language text 103 followed by the system's error text in parentheses. It is
  // shown once, as critical, with the file's path as its title.
  EXPECT_EQ(msgs.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 103) + " (" + std::strerror(ENOENT) + ")")
      << "the folder is not there, in the program's words and the system's";
  EXPECT_EQ(msgs.Shown()[0].style, Platform::vbCritical);
  EXPECT_EQ(msgs.Shown()[0].title, Platform::PathInText(LUCI::PercorsoOpzioni()));
}

// The fit check looks at areas 0 to 6, marked or not, and at the graph area, each edge
// against the range the page layout's limit boxes take on that paper.
TEST(PaginaStampa, FitCheckLooksAtAreas0To6AndTheGraphArea) {
  PaginaStampa p;
  Grafici::PaginaPredefinita(p, AreaStampabile{20, 28.5});
  // The upright default fits 20 × 28.5. On a height of 27.1, the header area's bottom at 27.7 is
  // off the paper and is the area returned.
  EXPECT_EQ(Grafici::AreaFuoriCarta(p, AreaStampabile{20, 28.5}), -1);
  EXPECT_EQ(Grafici::AreaFuoriCarta(p, AreaStampabile{20, 27.1}), AreaIntestazione) << "bottom 27.7";
  p.Destro[AreaGrafico] = 99;
  // Only one area is returned here. AreeFuoriCarta below lists each offending area, and here the
  // reserved area comes before the graph.
  EXPECT_EQ(Grafici::AreaFuoriCarta(p, AreaStampabile{20, 28.5}), AreaGrafico) << "right 99";
  p.Sinistro[AreaRiservata4] = -0.01f; // not marked: checked all the same
  EXPECT_EQ(Grafici::AreeFuoriCarta(p, AreaStampabile{20, 28.5}), (std::vector<int>{AreaRiservata4, AreaGrafico}));
  // One entry per edge off the paper, giving its area, which edge it is, and the stored value.
  const auto bordi = Grafici::BordiFuoriCarta(p, AreaStampabile{20, 28.5});
  ASSERT_EQ(bordi.size(), 2u);
  EXPECT_EQ(bordi[1].area, AreaGrafico);
  EXPECT_EQ(bordi[1].bordo, Grafici::BordoDestro);
  EXPECT_FLOAT_EQ(bordi[1].valore, 99);
  // An edge stored in single precision at the paper's edge is on the paper.
  PaginaStampa q;
  // float(13.8) rounds to just above 13.8 as a double. It must still count as on the paper, so the
  // comparison allows for single precision.
  q.Inferiore[AreaIntestazione] = float(13.8);
  ASSERT_GT(double(q.Inferiore[AreaIntestazione]), 13.8);
  EXPECT_EQ(Grafici::AreaFuoriCarta(q, AreaStampabile{20, 13.8}), -1);
}

// The range of an edge on the paper: 0 to the printable width across, to the height down,
// its upper end shown to the hundredth inside the paper and naming the paper's size; every
// end shown is taken as typed, a hundredth beyond is not.
TEST_F(PaginaStampaFile, AnEdgesRangeFollowsThePaper) {
  struct Caso {
    const char* carta;
    AreaStampabile area;
    const char* larghezza;
    const char* altezza;
  } casi[] = {{"A5 Extra landscape, 5 mm margins", {22.5, 16.4}, "22.5", "16.4"},
              {"Letter portrait, 4.23 mm margins", {20.7492, 27.0908}, "20.74", "27.09"},
              {"A4 portrait, 3.5 mm margins", {20.3, 29.0}, "20.3", "29.0"}};
  namespace L = LOADTXT2;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.carta);
    for (int b = Grafici::BordoSinistro; b <= Grafici::BordoInferiore; ++b) {
      // Left and right edges range over 0 to the width, top and bottom over 0 to the height.
      const Generale::Ambito a = Grafici::AmbitoBordo(b, c.area);
      const bool largo = b <= Grafici::BordoDestro;
      // Worked numbers: 20.7492 shows as 20.74 and 27.0908 as 27.09. Both are cut to the
      // hundredth, not rounded up to 20.75, so the shown end lies inside the paper.
      const std::string fine = largo ? c.larghezza : c.altezza;
      EXPECT_EQ(Generale::TestoIntervalloAmmesso("Limit", a), "Limit [0.0; " + fine + "] cm") << b;
      // The shown end is accepted exactly as typed. One hundredth more, and −0.01, are refused.
      EXPECT_TRUE(Generale::AmmessoDa(a, float(Platform::Val(fine)))) << b;
      EXPECT_TRUE(Generale::AmmessoDa(a, 0)) << b;
      EXPECT_FALSE(Generale::AmmessoDa(a, float(Platform::Val(fine) + 0.01))) << b;
      EXPECT_FALSE(Generale::AmmessoDa(a, -0.01f)) << b;
      // The origin text gives the paper size from both shown ends, for example 22.5 x 16.4 cm.
      EXPECT_EQ(a.massimo.origine, L::Testo(L::MsgBox, 90) + ": " + Grafici::TestoLimite(Platform::Val(c.larghezza)) +
                                       " x " + Grafici::TestoLimite(Platform::Val(c.altezza)) + " cm");
      // The out-of-range condition is text 18, the range, text 105, then the origin.
      EXPECT_EQ(Generale::CondizioneIntervallo(a, 99),
                L::Testo(L::MsgBox, 18) + ": [0.0; " + fine + "] cm " + L::Testo(L::MsgBox, 105) + " " +
                    a.massimo.origine);
      // The range offered for typing runs from 0 to the shown end, not to the exact printable
      // size.
      const auto d = Generale::DigitabileDa(a);
      ASSERT_TRUE(d);
      EXPECT_DOUBLE_EQ(d->minimo, 0);
      EXPECT_DOUBLE_EQ(d->massimo, Platform::Val(fine));
    }
  }
}

// The fit check's question names every area off the paper, with its edges, says when it
// is not printed (and so not shown in the layout), and gives the printable size.
TEST_F(PaginaStampaFile, TheFitQuestionNamesTheAreasOffThePaper) {
  PaginaStampa p;
  // On 20.3 cm paper the landscape bottoms sit at 20.2, so on paper 20 cm high they fall off it.
  Grafici::PaginaPredefinita(p, AreaStampabile{28.7, 20.3});
  ASSERT_FLOAT_EQ(p.Inferiore[AreaIntestazione], 20.2f);
  // Reserved area 3 is moved off the left of the paper.
  p.Sinistro[AreaRiservata3] = -1;
  const std::string domanda = Grafici::DomandaAreeFuoriCarta(p, AreaStampabile{28.7, 20});
  namespace L = LOADTXT2;
  // An rfind at position 0 is a prefix test: the question must begin with text 14.
  EXPECT_EQ(domanda.rfind(L::Testo(L::MsgBox, 14), 0), 0u) << domanda;
  // Area 1 is listed with its four edges: 0.5, 28.2 (28.7 − 0.5), 19 and 20.2. Text 89 in
  // parentheses follows because the default layout hides area 1.
  EXPECT_NE(domanda.find("\n" + L::Testo(L::Preview, 18) + ": " + L::Testo(L::Preview, 10) + " 0.5, " +
                         L::Testo(L::Preview, 12) + " 28.2, " + L::Testo(L::Preview, 11) + " 19, " +
                         L::Testo(L::Preview, 13) + " 20.2 cm (" + L::Testo(L::MsgBox, 89) + ")"),
            std::string::npos)
      << domanda;
  // A reserved area is named by text 88 and its number, followed by its edges.
  EXPECT_NE(domanda.find("\n" + L::Testo(L::MsgBox, 88) + " 3: " + L::Testo(L::Preview, 10) + " -1,"), std::string::npos)
      << domanda;
  // The printable size closes the question.
  EXPECT_NE(domanda.find(L::Testo(L::MsgBox, 90) + ": 28.7 x 20 cm."), std::string::npos) << domanda;
  EXPECT_EQ(domanda.find(L::Testo(L::Preview, 24)), std::string::npos) << "the notes are on the paper";
}

TEST(PaginaStampa, WordWrapAt30) {
  const std::string parola30 = "abcdefghij abcdefghij abcdefgh"; // 30 characters ending a word
  struct C {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {parola30 + " 12345678", {parola30, "12345678"}},
      {"short notes", {"short notes", ""}},
      {parola30, {parola30, ""}},
      {"abc\r\ndef", {"abc", "def"}},
      {std::string(35, 'x'), {std::string(30, 'x'), std::string(5, 'x')}},
      {"see /home/user/projects/engines/a125/porta125.zrv for the data",
       {"see", "/home/user/projects/engines/a1", "25/porta125.zrv for the data"}},
      {"", {"", ""}},
      {"first line of the notes here and more\r\nlast", {"first line of the notes here", "and more", "last"}},
  };
  // Rules traced from the cases. A line breaks at the last space within 30 characters, and the
  // space is dropped. A word longer than 30 is cut at 30. CR LF always breaks. Text that fits on
  // one line gets an empty second line, so at least two lines come back.
  for (const C& c : cases) EXPECT_EQ(Grafici::TestoACapo(c.text, 30), c.lines) << c.text;
}

TEST(PaginaStampa, LimitTextAndRounding) {
  const std::pair<double, const char*> cases[] = {{12, "12"}, {2.77, "2.77"}, {0.5, "0.5"}, {-0.25, "-0.25"},
                                                  {0, "0"},   {19.996, "20"}, {3.1, "3.1"}, {-1, "-1"}};
  // Up to two decimals, with trailing zeros dropped. 19.996 rounds to 20, and 0 prints as 0.
  for (const auto& [v, t] : cases) EXPECT_EQ(Grafici::TestoLimite(v), t) << v;
  // Worked numbers: the portrait miniature has 3577.14 / 20 ≈ 178.857 units per cm. So 3577 → 20,
  // a width of 178.857 → 1 cm, and 495.43 → 2.77. A zero height gives top equal to bottom.
  const Grafici::RettangoloCm r = Grafici::RettangoloDaMiniatura(QRectF(3577, 495.43, 178.857, 0));
  EXPECT_FLOAT_EQ(r.Sinistro, 20.0f);
  EXPECT_FLOAT_EQ(r.Destro, 21.0f);
  EXPECT_FLOAT_EQ(r.Superiore, 2.77f);
  EXPECT_FLOAT_EQ(r.Inferiore, 2.77f);
}

TEST(PaginaStampa, ResizeZonesAndRules) {
  struct Z {
    double x, y;
    int16_t stato, puntatore;
  } zones[] = {{30, 30, 1, 8},  {31, 0, 5, 7},    {1030, 300, 8, 9}, {1031, 300, 0, 0}, {-30, 630, 2, 6},
               {1000, 0, 3, 6}, {500, 600, 6, 7}, {0, 300, 7, 9},    {500, 300, 0, 0}};
  // On a 1000 × 600 box, a point within 30 units of an edge, inside or out, picks that edge, and
  // 31 away picks nothing. Near two edges it picks a corner: 1 top-left, 2 bottom-left, 3
  // top-right, 5 top, 6 bottom, 7 left, 8 right, 0 elsewhere. The pointer is 8 or 6 on corners, 7
  // on top and bottom, and 9 on left and right.
  for (const Z& z : zones) {
    const Grafici::ZonaBordo b = Grafici::ZonaSottoMouse(z.x, z.y, 1000, 600);
    EXPECT_EQ(b.Stato, z.stato) << z.x << "," << z.y;
    EXPECT_EQ(b.Puntatore, z.puntatore) << z.x << "," << z.y;
  }
  const QRectF r(100, 200, 1000, 600);
  // Traced: state 8 with x 2000 gives width 2015, and state 4 with 300, 400 gives 315 × 415, so
  // the new size is the argument + 15. State 1 moves left by 100 and top by −50, and the size
  // follows (900 × 650). State 8 with x 0, state 5 with y 600, and state 0 all leave the box as it
  // was.
  EXPECT_EQ(Grafici::RidimensionaArea(8, 2000, 50, r), QRectF(100, 200, 2015, 600));
  EXPECT_EQ(Grafici::RidimensionaArea(8, 0, 50, r), r) << "no move past the left edge";
  EXPECT_EQ(Grafici::RidimensionaArea(1, 100, -50, r), QRectF(200, 150, 900, 650));
  EXPECT_EQ(Grafici::RidimensionaArea(4, 300, 400, r), QRectF(100, 200, 315, 415));
  EXPECT_EQ(Grafici::RidimensionaArea(5, 0, 600, r), r);
  EXPECT_EQ(Grafici::RidimensionaArea(0, 10, 10, r), r);
}
