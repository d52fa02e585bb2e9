// The drawing surface: scales, arcs, pixels, flood fill, and the printed page
// matching the image.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DrawingTestSupport.h"
#include "TestSupport.h"
#include "platform/Rounding.h"
#include "platform/SurfaceImage.h"
#include "platform/SurfacePrinter.h"
#include "platform/SurfaceRecording.h"
#include "ports/Disegno.h"

using namespace Platform;

using namespace DrawingTest;

TEST(DrawingSurface, ScaleModesMapToDevicePixels) {
  ImageSurface s(960, 480, 96.0);
  struct Case {
    int16_t mode;
    double unitsAcross; // ScaleWidth for 960 pixels at 96 dpi (10 inches)
  } cases[] = {{vbPixels, 960}, {vbTwips, 14400},     {vbPoints, 720},
               {vbInches, 10},  {vbMillimeters, 254}, {vbCentimeters, 25.4}};
  for (const auto& c : cases) {
    s.SetScaleMode(c.mode);
    EXPECT_NEAR(s.ScaleWidth(), c.unitsAcross, 1e-9) << c.mode;
    EXPECT_NEAR(s.ScaleHeight(), c.unitsAcross / 2, 1e-9) << c.mode;
    EXPECT_NEAR(s.ToDeviceX(c.unitsAcross / 2), 480, 1e-9) << c.mode;
  }
  // Setting a width switches to the user scale and keeps the origin.
  s.SetScaleMode(vbMillimeters);
  s.SetScaleWidth(100);
  EXPECT_EQ(s.ScaleMode(), vbUser);
  EXPECT_NEAR(s.ToDeviceX(50), 480, 1e-9);
  // User scale by factors with a centred origin and y growing upwards.
  s.ScaleFactors(10, -10, true);
  EXPECT_NEAR(s.ToDeviceX(0), 480, 1e-9);
  EXPECT_NEAR(s.ToDeviceY(0), 240, 1e-9);
  EXPECT_NEAR(s.ToDeviceY(5), 190, 1e-9);
  // A zero extent is ignored instead of dividing by zero.
  s.Scale(0, 0, 0, 10);
  EXPECT_TRUE(std::isfinite(s.ToDeviceX(1)));
}

TEST(DrawingSurface, LinePointAndCurrentPosition) {
  RecordingSurface s(100, 100);
  s.Cls();
  s.Line(10, 10, 40, 10, kBlack);
  EXPECT_EQ(s.CurrentX, 40);
  s.LineTo(40, 30, kRed);
  EXPECT_EQ(s.Point(10, 10), kBlack);
  EXPECT_EQ(s.Point(40, 10), kRed); // the second line starts where the first ended
  EXPECT_EQ(s.Point(40, 30), kRed);
  EXPECT_EQ(s.Point(-1, 5), -1);
  EXPECT_EQ(s.Point(100, 5), -1);
  s.Line(50, 50, 60, 60, kRed, LineBox::Filled);
  EXPECT_EQ(CountColour(s, kRed), 21 + 121);
  s.SetDrawWidth(5);
  s.PSet(80, 80, kBlack);
  EXPECT_EQ(s.Point(82, 80), kBlack);
  EXPECT_EQ(s.CurrentX, 80);
  ASSERT_EQ(s.Calls().size(), 5u);
  EXPECT_EQ(s.Calls()[2].op, "Line");
  EXPECT_EQ(s.Calls()[2].args, (std::vector<double>{40, 10, 40, 30}));
  EXPECT_EQ(s.Calls()[3].op, "BoxFilled");
  EXPECT_EQ(s.Calls()[4].drawWidth, 5);
}

TEST(DrawingSurface, ArcAnglesRadiiAndAspect) {
  ImageSurface s(200, 200);
  // Negative angles draw the radii: 90..270 closes the left half with its diameter.
  s.Arc(100, 100, 50, kBlack, -M_PI / 2, -3 * M_PI / 2);
  EXPECT_EQ(s.PixelAt(100, 100), kBlack);
  EXPECT_EQ(s.PixelAt(100, 75), kBlack);
  EXPECT_EQ(s.PixelAt(100, 125), kBlack);
  EXPECT_EQ(s.PixelAt(50, 100), kBlack);
  EXPECT_EQ(s.PixelAt(150, 100), kWhite);
  s.Cls();
  s.Arc(100, 100, 50, kBlack, M_PI / 2, 3 * M_PI / 2);
  EXPECT_EQ(s.PixelAt(100, 100), kWhite);
  EXPECT_EQ(s.PixelAt(50, 100), kBlack);
  // An end angle below the start wraps through 0: 270..90 is the right half.
  s.Cls();
  s.Arc(100, 100, 50, kBlack, 3 * M_PI / 2, M_PI / 2);
  EXPECT_EQ(s.PixelAt(150, 100), kBlack);
  EXPECT_EQ(s.PixelAt(50, 100), kWhite);
  s.Cls();
  s.Circle(100, 100, 60, kBlack, 0.5);
  EXPECT_EQ(Extent(s, kBlack), QRect(40, 70, 121, 61));
  s.Cls();
  s.Circle(100, 100, 60, kBlack, 2.0); // above 1 the radius is the vertical one
  EXPECT_EQ(Extent(s, kBlack), QRect(70, 40, 61, 121));
}

TEST(DrawingSurface, FloodFillStopsAtExactBorderColour) {
  ImageSurface s(60, 60);
  s.Cls();
  // A diamond of one-pixel diagonal lines is closed for a 4-connected fill.
  s.Line(30, 5, 55, 30, kBlack);
  s.LineTo(30, 55, kBlack);
  s.LineTo(5, 30, kBlack);
  s.LineTo(30, 5, kBlack);
  s.FloodFill(30, 30, kRed, kBlack);
  EXPECT_EQ(s.PixelAt(30, 30), kRed);
  EXPECT_EQ(s.PixelAt(30, 50), kRed);
  EXPECT_EQ(s.PixelAt(2, 2), kWhite);
  EXPECT_EQ(s.PixelAt(57, 57), kWhite);
  const int inside = CountColour(s, kRed);
  EXPECT_GT(inside, 900);
  EXPECT_LT(inside, 1300);

  // A colour one step away from the border is no border: the fill runs through it.
  s.Cls();
  s.Line(10, 10, 50, 50, 0x000001, LineBox::Box);
  s.FloodFill(30, 30, kRed, kBlack);
  EXPECT_EQ(CountColour(s, kRed), 60 * 60);

  // A seed on the border or outside the picture fills nothing; an area already in the
  // fill colour is filled without looping.
  s.Cls();
  s.Line(10, 10, 50, 50, kBlack, LineBox::Box);
  s.FloodFill(10, 30, kRed, kBlack);
  s.FloodFill(-1, 30, kRed, kBlack);
  EXPECT_EQ(CountColour(s, kRed), 0);
  s.Line(20, 20, 40, 40, kRed, LineBox::Filled);
  s.FloodFill(30, 30, kRed, kBlack);
  EXPECT_EQ(CountColour(s, kRed), 39 * 39);
}

TEST(DrawingSurface, TextSizeAndPosition) {
  RecordingSurface s(400, 200);
  s.Cls();
  s.FontSize = 12;
  const double w = s.TextWidth("WWWW"), h = s.TextHeight("W");
  EXPECT_GT(w, 20);
  EXPECT_GT(h, 10);
  s.FontSize = 24;
  EXPECT_GT(s.TextWidth("WWWW"), 1.8 * w);
  s.CurrentX = 10;
  s.CurrentY = 20;
  s.Print("WWWW");
  EXPECT_NEAR(s.CurrentX, 10 + s.TextWidth("WWWW"), 1e-9);
  EXPECT_EQ(s.CurrentY, 20);
  s.Print("x", true);
  EXPECT_EQ(s.CurrentX, 0);
  EXPECT_NEAR(s.CurrentY, 20 + s.TextHeight("x"), 1e-9);
  const QRect ink = Extent(s, kBlack);
  EXPECT_GE(ink.left(), 10);
  EXPECT_GE(ink.top(), 20);
  // Text in millimetres keeps its size in points.
  s.SetScaleMode(vbMillimeters);
  EXPECT_NEAR(s.TextHeight("W") * 96 / 25.4, h * 2, h * 0.3);
}

namespace {

// One routine drawn on any surface: a frame, a grid of lines, a circle and a filled box.
void DrawSample(Surface& s) {
  s.SetScaleMode(vbMillimeters);
  s.Line(10, 10, 150, 10, kBlack);
  s.Line(10, 10, 10, 200, kBlack);
  s.Line(30.3, 40, 120.7, 40, kBlack);
  s.Line(60, 20, 60, 180, kBlack);
  s.Circle(100, 120, 30, kBlack);
  float w = 0, h = 0;
  Disegno::DisegnaRettangolo(s, 20, 150, 50, 190, w, h, 1, 1, 1, kBlack, kRed, -1, -1);
}

int FirstDarkRow(const QImage& img, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    if (qGray(img.pixel(x, y)) < 100) return y;
  return -1;
}
int FirstDarkColumn(const QImage& img, int y, int x0, int x1) {
  for (int x = x0; x <= x1; ++x)
    if (qGray(img.pixel(x, y)) < 100) return x;
  return -1;
}

} // namespace

TEST(DrawingSurface, PrintedPageMatchesImage) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("page.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setResolution(96);
  printer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  QRect paint;
  int devW = 0, devH = 0;
  {
    PrinterSurface page(printer);
    devW = page.DeviceWidth();
    devH = page.DeviceHeight();
    paint = printer.pageLayout().paintRectPixels(96);
    DrawSample(page);
    ASSERT_TRUE(page.IsActive());
    ASSERT_TRUE(page.EndDoc());
  }
  ImageSurface image(devW, devH, 96);
  image.Cls();
  DrawSample(image);

  ASSERT_TRUE(TestSupport::PdfIntegro(pdf, 1));
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {"-r", "96", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf, dir.filePath("page")});
  ASSERT_TRUE(p.waitForFinished(30000));
  QImage rendered(dir.filePath("page.png"));
  ASSERT_FALSE(rendered.isNull());
  const QImage printed = rendered.copy(paint.left(), paint.top(), devW, devH);
  const QImage& drawn = image.Image();

  auto mm = [](double v) { return static_cast<int>(v * 96 / 25.4); };
  // Horizontal lines, probed in a column; vertical lines and the circle, probed in a row.
  struct Probe {
    bool column;
    int at, from, to;
  } probes[] = {
      {true, mm(80), 0, mm(30)},        // line at y = 10
      {true, mm(90), mm(30), mm(50)},   // line at y = 40
      {true, mm(100), mm(60), mm(100)}, // top of the circle at y = 90
      {false, mm(100), 0, mm(30)},      // line at x = 10
      {false, mm(30), mm(50), mm(70)},  // line at x = 60
      {false, mm(120), mm(62), mm(80)}, // left of the circle at x = 70
      {false, mm(170), mm(15), mm(40)}, // left side of the box at x = 20
  };
  for (const auto& pr : probes) {
    const int a =
        pr.column ? FirstDarkRow(drawn, pr.at, pr.from, pr.to) : FirstDarkColumn(drawn, pr.at, pr.from, pr.to);
    const int b =
        pr.column ? FirstDarkRow(printed, pr.at, pr.from, pr.to) : FirstDarkColumn(printed, pr.at, pr.from, pr.to);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_LE(std::abs(a - b), 1) << pr.column << " " << pr.at;
  }
  // The filled box is red inside on both.
  const QPoint inside(mm(35), mm(170));
  EXPECT_EQ(drawn.pixel(inside), qRgb(255, 0, 0));
  EXPECT_EQ(printed.pixel(inside), qRgb(255, 0, 0));
  EXPECT_NE(printed.pixel(mm(35), mm(140)), qRgb(255, 0, 0));
}

TEST(DrawingSurface, SavedFontComesBackAtTheEndOfItsScope) {
  Platform::ImageSurface s(40, 40);
  s.FontName = "Liberation Serif";
  s.FontSize = 12;
  s.FontItalic = true;
  {
    const Platform::FontSalvato salvato(s);
    s.FontName = "Liberation Mono";
    s.FontSize = 6;
    s.FontBold = s.FontStrikethru = s.FontUnderline = true;
    s.FontItalic = false;
  }
  EXPECT_EQ(s.FontName, "Liberation Serif");
  EXPECT_EQ(s.FontSize, 12.0f);
  EXPECT_TRUE(s.FontItalic);
  EXPECT_FALSE(s.FontBold || s.FontStrikethru || s.FontUnderline);
}

// One printer serves every job of a run: a document's black text prints black, whatever
// colour the document before it ended with.
TEST(DrawingSurface, EachDocumentStartsFromBlack) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm is part of the build's tools";
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(96);
  printer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  for (auto [nome, colore] : {std::pair{"prima.pdf", 0xFFFF00}, std::pair{"seconda.pdf", 0}}) {
    printer.setOutputFileName(dir.filePath(QLatin1String(nome)));
    PrinterSurface page(printer);
    page.SetScaleMode(vbPixels);
    page.FontSize = 36;
    page.FontBold = true;
    page.ForeColor = colore;
    page.CurrentX = 10;
    page.CurrentY = 10;
    page.Print("MWMW");
    ASSERT_TRUE(page.EndDoc());
  }
  QProcess p;
  p.start(pdftoppm, {"-r", "96", "-png", "-singlefile", dir.filePath("seconda.pdf"), dir.filePath("seconda")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QImage pagina(dir.filePath("seconda.png"));
  ASSERT_FALSE(pagina.isNull());
  int neri = 0, colorati = 0;
  for (int y = 0; y < pagina.height() / 4; ++y)
    for (int x = 0; x < pagina.width(); ++x) {
      const QColor c = pagina.pixelColor(x, y);
      const int alto = std::max({c.red(), c.green(), c.blue()}), basso = std::min({c.red(), c.green(), c.blue()});
      neri += alto < 90;
      colorati += alto - basso > 80;
    }
  EXPECT_GT(neri, 200) << "the text";
  EXPECT_EQ(colorati, 0) << "in black, not in the first document's cyan";
}
