// The reed panel's drawing and places, and the printed page of the live diagram, on
// recording surfaces.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "platform/Path.h"
#include "platform/SurfaceRecording.h"
#include "simulation/DiagrammaSimulazione.h"
#include "simulation/PannelloLamelle.h"
#include "simulation/StampaDiagramma.h"

using namespace Prest;

namespace {

constexpr int32_t Rosso = 0x0000FF, Blu = 0xFF0000, Griglia = 0xC8D0D4, Sfondo = 0x404040;

// A 30 mm petal of 8 points and a stop plate rising to 8 mm at 32 mm.
struct Pacco {
  std::vector<float> x, y;
  DatiLamella d;
  explicit Pacco(bool aperto = true, bool stop = true) {
    for (int j = 0; j <= 8; ++j) {
      x.push_back(0.030f * j / 8);
      y.push_back(aperto ? 0.006f * (j / 8.0f) * (j / 8.0f) : 0.0f);
    }
    for (size_t j = 0; j < 22; ++j) {
      d.ascisseStop[j] = 0.032f * static_cast<float>(j) / 21;
      d.quoteStop[j] = 0.008f * (static_cast<float>(j) / 21) * (static_cast<float>(j) / 21);
    }
    d.x = x;
    d.y = y;
    d.lunghezza = 0.030f;
    d.stop = stop;
    d.spessoreMm = 0.25f;
  }
};

// The rows (offsets from the baseline) at which each band starts: the black dot that
// sets the current point before a band's segments.
std::vector<double> InizioBande(const Platform::RecordingSurface& s, double basso) {
  std::vector<double> o;
  for (const auto& c : s.CallsOf("PSet")) o.push_back(basso - c.args[1]);
  return o;
}

} // namespace

TEST(PannelloLamelle, FrameBackgroundAndGrid) {
  Platform::RecordingSurface s(415, 265);
  Pacco p;
  DisegnaLamella(s, p.d);
  const ScalaLamella k = ScalaPannelloLamelle(415, 265, p.d.lunghezza, p.d.quoteStop, p.d.ascisseStop, 20, 0, true);
  EXPECT_FLOAT_EQ(k.basso, 250);
  EXPECT_FLOAT_EQ(k.alto, 0.18f * 250);
  EXPECT_FLOAT_EQ(k.destra, 400);
  EXPECT_FLOAT_EQ(k.sinistra, 12);
  const auto box = s.CallsOf("BoxFilled");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].colour, Sfondo);
  EXPECT_DOUBLE_EQ(box[0].args[0], 12);
  EXPECT_DOUBLE_EQ(box[0].args[3], 250);
  int griglia = 0;
  for (const auto& c : s.CallsOf("Line")) griglia += c.colour == Griglia;
  EXPECT_EQ(griglia, 22);
  // Pixels: the dark box inside, the panel's own background outside it, a grid line.
  EXPECT_EQ(s.PixelAt(20, 60), Sfondo);
  EXPECT_EQ(s.PixelAt(5, 60), 0xFFFFFF);
  EXPECT_EQ(s.PixelAt(static_cast<int>(12 + (400 - 12) * 6 / 12.0), 100), Griglia);
}

TEST(PannelloLamelle, ThinStrokesOnlyForExactlyTwoTenths) {
  struct Caso {
    float spessore;
    std::vector<double> bande; // petal offsets, then stop-plate offsets
  };
  // The stop plate is drawn first, then the petal.
  const Caso casi[] = {{0.2f, {1, 2, 3, 4, 5, 6, 7, 0, 1}},
                       {0.25f, {3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}},
                       {0.15f, {3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}}};
  for (const Caso& c : casi) {
    Platform::RecordingSurface s(415, 265);
    Pacco p;
    p.d.spessoreMm = c.spessore;
    DisegnaLamella(s, p.d);
    EXPECT_EQ(InizioBande(s, 250), c.bande) << c.spessore;
  }
}

TEST(PannelloLamelle, WithoutStopPlateNoRedAndTheHeightFollowsTheLiftAtTheAreaLimit) {
  Platform::RecordingSurface s(415, 265);
  Pacco p(true, false);
  DisegnaLamella(s, p.d);
  for (const auto& c : s.CallsOf("Line")) EXPECT_NE(c.colour, Rosso);
  const ScalaLamella k = ScalaPannelloLamelle(415, 265, p.d.lunghezza, p.d.quoteStop, p.d.ascisseStop, 20, 0, false);
  EXPECT_FLOAT_EQ(k.ymax, 1.15f * p.d.quoteStop[20]);
  EXPECT_FLOAT_EQ(k.xmax, p.d.lunghezza);
  // With the plate the width spans the plate's tip abscissa, and the height its highest arc point.
  const ScalaLamella c = ScalaPannelloLamelle(415, 265, p.d.lunghezza, p.d.quoteStop, p.d.ascisseStop, 12, 1, true);
  EXPECT_FLOAT_EQ(c.xmax, p.d.ascisseStop[21]);
  EXPECT_FLOAT_EQ(c.ymax, 1.15f * p.d.quoteStop[21]);
  // A pack with no lift at all draws on the baseline instead of dividing by zero.
  Pacco vuoto(false, false);
  vuoto.d.quoteStop.fill(0);
  const ScalaLamella z = ScalaPannelloLamelle(415, 265, 0.03f, vuoto.d.quoteStop, vuoto.d.ascisseStop, 20, 0, false);
  EXPECT_EQ(z.ys, 0.0f);
}

TEST(PannelloLamelle, PartialSegmentArcAndClosedPetal) {
  // A petal shorter than the arc with a partial last segment: 21 arc points per band.
  Platform::RecordingSurface s(415, 265);
  Pacco p(false);
  p.d.segmentiArco = 12;
  p.d.segmentoParziale = 1;
  p.d.spessoreMm = 0.2f;
  DisegnaLamella(s, p.d);
  int rossi = 0, blu = 0;
  for (const auto& c : s.CallsOf("Line")) {
    rossi += c.colour == Rosso;
    if (c.colour == Blu) {
      ++blu;
      EXPECT_DOUBLE_EQ(c.args[1], c.args[3]) << "a closed petal is a flat band";
    }
  }
  EXPECT_EQ(rossi, 7 * 21);
  EXPECT_EQ(blu, 2 * 8);
  const int xm = static_cast<int>(12 + 200);
  EXPECT_EQ(s.PixelAt(xm, 250), Blu);
  EXPECT_EQ(s.PixelAt(xm, 249), Blu);
}

TEST(PannelloLamelle, Places) {
  EXPECT_EQ(PostoPannelloLamelle(1280, 960, false), QRect(632, 8, 640, 416));
  EXPECT_EQ(PostoPannelloLamelle(1280, 960, true), QRect(8, 8, 1264, 944));
  EXPECT_GE(PostoPannelloLamelle(1, 1, true).width(), 1);
}

namespace {

DatiStampaDiagramma Pagina() {
  DatiStampaDiagramma d;
  d.immagine = QImage(400, 300, QImage::Format_RGB32);
  d.immagine.fill(Qt::white);
  d.plot = QRect(80, 64, 400, 300);
  d.titolo = "Zarvel v1.0";
  d.nomeProva = "Test";
  d.titoloPressione = "Pressure [bar]";
  d.titoloAngolo = "Crank angle [\xB0]";
  for (size_t i = 0; i < 17; ++i) d.etichetteY[i] = "P" + std::to_string(i);
  for (size_t i = 0; i < 9; ++i) d.etichetteX[i] = "A" + std::to_string(i);
  d.ciclo = "Revolution 4";
  d.regime = "Engine speed [rpm]: 8000";
  d.marcatori = {{"EC", 180, Rosso, false}, {"TDC", 380, 0x008000, true}};
  return d;
}

const Platform::SurfaceCall* Testo(const std::vector<Platform::SurfaceCall>& v, const std::string& t) {
  auto it = std::find_if(v.begin(), v.end(), [&](const auto& c) { return c.text == t; });
  return it == v.end() ? nullptr : &*it;
}

} // namespace

TEST(StampaDiagramma, ImageScalesAndMarkersStandWhereThePageSays) {
  // 20 x 28 cm at 254 dpi: one device pixel is 0.1 mm.
  Platform::RecordingSurface s(2000, 2800, 254);
  DatiStampaDiagramma d = Pagina();
  d.legenda = {{"Exhaust pressure", Rosso}, {"Crankcase pressure", 0x008000}};
  bool marchio = false;
  StampaDiagramma(s, d, [&](Platform::Surface& p) {
    marchio = true;
    EXPECT_EQ(p.ScaleMode(), Platform::vbCentimeters) << "the logo comes after the set-up";
    return QRectF();
  });
  EXPECT_TRUE(marchio);
  const double Wd = 17, Hd = 12, Yb = 16, x0 = 2;
  const auto immagini = s.CallsOf("Image");
  ASSERT_EQ(immagini.size(), 1u);
  EXPECT_EQ(immagini[0].args, (std::vector<double>{200, 400, 1700, 1200}));
  const auto stampe = s.CallsOf("Print");
  s.FontName = "Courier New";
  s.FontSize = 12;
  s.FontBold = false;
  for (int i : {0, 8, 16}) {
    const auto* c = Testo(stampe, "P" + std::to_string(i));
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->args[0] + s.TextWidth(c->text), x0 - 0.5, 1e-9);
    EXPECT_NEAR(c->args[1], Yb - i * Hd / 16 - s.TextHeight(c->text) / 2, 1e-9);
  }
  for (int i : {0, 4, 8}) {
    const auto* c = Testo(stampe, "A" + std::to_string(i));
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->args[0] + s.TextWidth(c->text) / 2, x0 + i * Wd / 8, 1e-9);
    EXPECT_NEAR(c->args[1], Yb + 1, 1e-9);
  }
  // Legend: a 1 cm stroke in each ticked curve's colour, its name centred on it.
  std::vector<int32_t> tratti;
  for (const auto& c : s.CallsOf("Line")) {
    EXPECT_DOUBLE_EQ(c.args[0], 0);
    EXPECT_DOUBLE_EQ(c.args[2], 1);
    tratti.push_back(c.colour);
  }
  EXPECT_EQ(tratti, (std::vector<int32_t>{Rosso, 0x008000}));
  const auto* ec = Testo(stampe, "EC");
  const auto* pms = Testo(stampe, "TDC");
  ASSERT_TRUE(ec && pms);
  EXPECT_NEAR(ec->args[0], x0 + (180.0 - 80) / 400 * Wd, 1e-9);
  EXPECT_NEAR(ec->args[1], Yb + s.TextHeight("EC") / 4, 1e-9);
  EXPECT_EQ(ec->colour, Rosso);
  EXPECT_NEAR(pms->args[1], Yb + s.TextHeight("TDC"), 1e-9);
  EXPECT_EQ(s.ForeColor, 0) << "the fore colour is given back";
  const auto* titolo = Testo(stampe, "Zarvel v1.0");
  ASSERT_TRUE(titolo);
  EXPECT_EQ(titolo->args, (std::vector<double>{0, 0}));
  EXPECT_EQ(titolo->fontSize, 28);
  EXPECT_TRUE(titolo->bold);
}

TEST(StampaDiagramma, NothingTickedPrintsNoLegend) {
  Platform::RecordingSurface s(2000, 2800, 254);
  StampaDiagramma(s, Pagina(), nullptr);
  EXPECT_TRUE(s.CallsOf("Line").empty());
  const auto stampe = s.CallsOf("Print");
  const auto* angolo = Testo(stampe, "Crank angle [\xB0]");
  const auto* ciclo = Testo(stampe, "Revolution 4");
  ASSERT_TRUE(angolo && ciclo);
  s.FontName = "Courier New";
  s.FontSize = 12;
  s.FontBold = true;
  const double titolo = s.TextHeight("X");
  s.FontBold = false;
  // The cycle line follows the angle title after one empty line.
  EXPECT_NEAR(ciclo->args[1] - angolo->args[1], titolo + s.TextHeight("X"), 1e-6);
}

// Names along the marker line: where they fit they stand where wished; close ones are set
// apart about the middle of their wishes; the ends keep them inside the bounds.
TEST(StampaDiagramma, MarkerNamesStandApart) {
  struct Caso {
    const char* cosa;
    std::vector<float> sinistre, larghezze, attese;
  } casi[] = {
      {"apart already", {10, 50, 90}, {8, 8, 8}, {10, 50, 90}},     {"two on one place", {50, 50}, {20, 10}, {38, 62}},
      {"three in a row", {50, 55, 60}, {10, 10, 10}, {41, 55, 69}}, {"at the left bound", {-5, 0}, {10, 10}, {0, 14}},
      {"at the right bound", {95, 98}, {10, 10}, {76, 90}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cosa);
    const std::vector<float> posti = SpaziaEtichette(c.sinistre, c.larghezze, 4, 0, 100);
    ASSERT_EQ(posti.size(), c.attese.size());
    for (size_t i = 0; i < posti.size(); ++i) EXPECT_NEAR(posti[i], c.attese[i], 1e-4) << i;
  }
}

// On paper the names of an opening and a closing a few degrees apart, as the intake's
// closing and the exhaust's, print apart on their line; the dead centres on theirs.
TEST(StampaDiagramma, CloseMarkersPrintApart) {
  Platform::RecordingSurface s(2000, 2800, 254);
  DatiStampaDiagramma d = Pagina();
  d.marcatori = {{"IC", 250, Blu, false},
                 {"EC", 252, Rosso, false},
                 {"TDC", 380, 0x008000, true},
                 {"IO", 383, Blu, false},
                 {"BDC", 200, 0x008000, true}};
  StampaDiagramma(s, d, nullptr);
  const auto stampe = s.CallsOf("Print");
  s.FontName = "Courier New";
  s.FontSize = 12;
  s.FontBold = false;
  auto campo = [&](const char* t) {
    const auto* c = Testo(stampe, t);
    EXPECT_TRUE(c) << t;
    return c ? std::pair{c->args[0], c->args[0] + s.TextWidth(t)} : std::pair{0.0, 0.0};
  };
  const auto ic = campo("IC"), ec = campo("EC");
  EXPECT_TRUE(ic.second <= ec.first || ec.second <= ic.first) << "IC and EC overlap";
  const auto tdc = campo("TDC"), io = campo("IO");
  EXPECT_NEAR(tdc.first, 2 + (380.0 - 80) / 400 * 17, 1e-4) << "TDC is alone on its line";
  EXPECT_NEAR(io.first, 2 + (383.0 - 80) / 400 * 17, 1e-4) << "and IO alone on its";
}

// The ambient line's caption: at the right end above its line while nothing is drawn;
// below it where a trace runs above; along the line to where the traces leave room; off
// a marker line and off a trace's long segment, whose points all lie outside it.
TEST(DiagrammaSimulazione, TheBaselineCaptionStandsClearOfTheTraces) {
  const float y = 100, w = 40, h = 10;
  std::array<std::vector<QPointF>, 3> tracce;
  EXPECT_EQ(PostoDidascalia(y, 0, 200, w, h, tracce), QPointF(160, 90));
  for (int x = 0; x <= 200; ++x) tracce[1].push_back(QPointF(x, 95)); // just above the line
  EXPECT_EQ(PostoDidascalia(y, 0, 200, w, h, tracce), QPointF(160, 100));
  for (int x = 60; x <= 200; ++x) tracce[0].push_back(QPointF(x, 105)); // and below, right of 60
  const QPointF p = PostoDidascalia(y, 0, 200, w, h, tracce);
  EXPECT_LE(p.x() + w, 60) << "left of the traces below";
  EXPECT_EQ(p.y(), 100);

  // Nothing drawn but marker lines: the caption stands between them, with its margin.
  const std::array<std::vector<QPointF>, 3> nessuna;
  const std::vector<float> linee = {185, 120, 70};
  const QPointF m = PostoDidascalia(y, 0, 200, w, h, nessuna, linee);
  for (float l : linee) EXPECT_FALSE(l >= m.x() - 2 && l <= m.x() + w + 2) << "the line at " << l << " crosses it at " << m.x();
  EXPECT_EQ(m.y(), 90);
  // A steep segment whose two points lie far above and below the line (a pressure wave's
  // front, a step of the trace): it crosses the caption at the right end.
  std::array<std::vector<QPointF>, 3> ripida;
  ripida[2] = {QPointF(170, 20), QPointF(180, 180)};
  const QPointF r = PostoDidascalia(y, 0, 200, w, h, ripida);
  // The segment runs right as it goes down: at the top of the caption's margin it is
  // furthest left.
  EXPECT_LT(r.x() + w + 2, 170 + (r.y() - 1 - 20) / 16.0) << "the segment crosses the caption at " << r.x();
}

// The ambient line's caption prints at its printed size, which is not the screen's: placed
// on the page clear of the marker lines and the traces the image shows, on its line.
TEST(StampaDiagramma, TheBaselineCaptionPrintsClearOfTheMarkersAtItsPrintedSize) {
  Platform::RecordingSurface s(2000, 2800, 254);
  DatiStampaDiagramma d = Pagina();
  d.ambiente = "Intake and crankcase: ambient 1.01 [Bar]";
  d.yAmbiente = 214; // half-way down the plot: 6 cm below its top at 4 cm
  // The printed caption (in the page's small type, some 5 cm: 120 pixels of the image's
  // 400) fits only between the two marker lines 250 pixels apart, under its line: a trace
  // runs along its upper side.
  d.lineeMarcatori = {150, 400, 470};
  for (int x = 80; x <= 480; ++x) d.tracce[1].push_back(QPointF(x, 210));
  StampaDiagramma(s, d, nullptr);
  const auto stampe = s.CallsOf("Print");
  const auto* c = Testo(stampe, d.ambiente);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->fontName, "Times New Roman") << "the page's small type";
  EXPECT_EQ(c->fontSize, 8);
  s.FontName = c->fontName;
  s.FontSize = c->fontSize;
  s.FontBold = c->bold;
  const double sinistra = c->args[0], destra = sinistra + s.TextWidth(d.ambiente);
  const double alto = c->args[1], basso = alto + s.TextHeight(d.ambiente);
  auto cmX = [&](double px) { return 2 + (px - 80) / 400 * 17; };
  auto cmY = [&](double px) { return 4 + (px - 64) / 300 * 12; };
  for (float l : d.lineeMarcatori)
    EXPECT_FALSE(cmX(l) >= sinistra && cmX(l) <= destra) << "the marker line at " << l << " crosses the caption at "
                                                          << sinistra << ".." << destra << " cm";
  EXPECT_FALSE(cmY(210) >= alto && cmY(210) <= basso) << "the trace crosses the caption";
  EXPECT_NEAR(alto, cmY(214), 1e-3) << "under its line";
  EXPECT_GE(sinistra, 2.0);
  EXPECT_LE(destra, 2 + 17.0);
  EXPECT_TRUE(std::fabs(alto - cmY(214)) < 1e-3 || std::fabs(basso - cmY(214)) < 1e-3) << "on its line: " << alto;
}

// Where its line leaves the caption no clear room at any size, in one line or two, it still
// stands by its line (where the fewest traces cross it), never at a clear place higher up
// the plot, where it would name another pressure.
TEST(StampaDiagramma, TheBaselineCaptionNeverLeavesItsLine) {
  Platform::RecordingSurface s(2000, 2800, 254);
  DatiStampaDiagramma d = Pagina();
  d.ambiente = "Intake and crankcase: ambient 1.01 [Bar]";
  d.yAmbiente = 214;
  // Traces along both sides of the line, all the plot's width; nothing in its upper half.
  for (int x = 80; x <= 480; ++x)
    for (int y : {200, 206, 210, 218, 222, 228}) d.tracce[x % 3].push_back(QPointF(x, y));
  StampaDiagramma(s, d, nullptr);
  const auto stampe = s.CallsOf("Print");
  const auto* c = Testo(stampe, d.ambiente);
  ASSERT_TRUE(c) << "in one line";
  s.FontName = c->fontName;
  s.FontSize = c->fontSize;
  s.FontBold = c->bold;
  auto cmY = [&](double px) { return 4 + (px - 64) / 300 * 12; };
  const double alto = c->args[1], basso = alto + s.TextHeight(d.ambiente);
  EXPECT_TRUE(std::fabs(alto - cmY(214)) < 1e-3 || std::fabs(basso - cmY(214)) < 1e-3)
      << "on its line at " << cmY(214) << " cm: " << alto << ".." << basso;
}

// A test named in 251 bytes of Cyrillic, under the title of a page 13 cm wide: its line is cut
// in its middle to the paper's width with an ellipsis, its start and its end printed; a short
// name prints as it is.
TEST(StampaDiagramma, ALongTestNameKeepsBothEndsOnThePaper) {
  const QString nome = QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(12) +
                       QStringLiteral("\u0414\u0432\u0438\u04331_\u043a\u043e\u043d\u0435\u0446_"
                                      "\u0414\u041b\u0418\u041d\u041d\u042b\u0419");
  for (const QString& n : {nome, QStringLiteral("kart125")}) {
    Platform::RecordingSurface s(1300, 2000, 254);
    DatiStampaDiagramma d = Pagina();
    d.nomeProva = Platform::PathInText(Platform::PathFromQString(n));
    StampaDiagramma(s, d, nullptr);
    const auto stampe = s.CallsOf("Print");
    const auto riga = std::find_if(stampe.begin(), stampe.end(), [](const auto& c) { return c.fontSize == 8; });
    ASSERT_NE(riga, stampe.end());
    const QString stampato = Platform::ShownText(riga->text);
    s.FontName = riga->fontName;
    s.FontSize = 8;
    s.FontBold = riga->bold;
    EXPECT_LE(riga->args[0] + s.TextWidth(riga->text), s.ScaleWidth()) << stampato.toStdString();
    if (n != nome) {
      EXPECT_EQ(stampato, n);
      continue;
    }
    EXPECT_TRUE(stampato.startsWith(nome.left(4))) << stampato.toStdString();
    EXPECT_TRUE(stampato.contains(QChar(0x2026))) << stampato.toStdString();
    EXPECT_TRUE(stampato.endsWith(nome.right(8))) << stampato.toStdString();
  }
}

// The page on the printable areas of A4, A5 and Letter either way up, with no curve, three
// or all nine in the legend and a test named in 251 bytes of Cyrillic, the maker's logo at
// the top right: every word stands on the one sheet (none would make a printer begin
// another) and within its width, the title and the name end left of the logo, the marker
// names stand under the image, and the image keeps at least four fifths of its own height
// (half the page's less 2 cm).
TEST(StampaDiagramma, ThePageFitsOneSheetOfEveryPaperClearOfTheLogo) {
  const std::string nome = Platform::PathInText(Platform::PathFromQString(
      QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(14).left(125) +
      QStringLiteral("1")));
  const std::vector<std::pair<std::string, int32_t>> nove = {
      {"Exhaust pressure", Rosso},  {"Intake pressure", Blu},        {"Crankcase pressure", 0x008000},
      {"Cylinder pressure", 0},     {"Transfer pressure", 0x808000}, {"Boost pressure", 0x800080},
      {"Exhaust temperature", 0x80}, {"Reed lift", 0x8080},          {"Delivery ratio", 0x404040}};
  struct Carta {
    const char* nome;
    double larghezza, altezza; // printable, cm
  } carte[] = {{"A4 portrait", 20.3, 29.0},     {"A4 landscape", 29.0, 20.3},       {"A5 portrait", 14.1, 20.3},
               {"A5 landscape", 20.3, 14.1},    {"Letter portrait", 20.89, 27.24}, {"Letter landscape", 27.24, 20.89}};
  for (const Carta& carta : carte)
    for (size_t voci : {size_t(0), size_t(3), size_t(9)}) {
      SCOPED_TRACE(std::string(carta.nome) + ", " + std::to_string(voci) + " curves in the legend");
      Platform::RecordingSurface s(static_cast<int>(carta.larghezza / 2.54 * 100),
                                   static_cast<int>(carta.altezza / 2.54 * 100), 100);
      DatiStampaDiagramma d = Pagina();
      d.nomeProva = nome;
      d.legenda.assign(nove.begin(), nove.begin() + static_cast<std::ptrdiff_t>(voci));
      d.marcatori = {{"EO", 120, Rosso, false}, {"BDC", 280, 0x008000, true}, {"TDC", 470, 0x008000, true}};
      // The logo's place, cm, as the maker's logo stands: what the page prints beside it keeps clear.
      s.SetScaleMode(Platform::vbCentimeters);
      const QRectF logo(s.ScaleWidth() - 6.4, 0, 6.4, 2);
      StampaDiagramma(s, d, [&](Platform::Surface&) { return logo; });
      const auto immagini = s.CallsOf("Image");
      ASSERT_EQ(immagini.size(), 1u);
      const double cm = 2.54 / 100;
      const double cima = immagini[0].args[1] * cm, fondo = (immagini[0].args[1] + immagini[0].args[3]) * cm;
      EXPECT_GE(fondo - cima, 0.8 * (carta.altezza / 2 - 2) - 0.02) << "the image's height";
      for (const auto& c : s.CallsOf("Print")) {
        if (c.text.empty()) continue;
        s.FontName = c.fontName;
        s.FontSize = c.fontSize;
        s.FontBold = c.bold;
        const double destra = c.args[0] + s.TextWidth(c.text), basso = c.args[1] + s.TextHeight(c.text);
        const std::string cosa = "\"" + c.text + "\" at " + std::to_string(c.args[0]) + ".." + std::to_string(destra) +
                                 ", " + std::to_string(c.args[1]) + ".." + std::to_string(basso) + " cm";
        EXPECT_LE(basso, s.ScaleHeight() + 1e-9) << cosa << " passes the sheet's end";
        EXPECT_GE(c.args[0], 0) << cosa;
        EXPECT_LE(destra, s.ScaleWidth() + 1e-9) << cosa;
        if (c.args[1] < logo.bottom()) {
          EXPECT_LE(destra, logo.left()) << cosa << " runs into the logo";
        }
        if (c.text == "EO" || c.text == "BDC" || c.text == "TDC") {
          EXPECT_GE(c.args[1], fondo - 1e-9) << cosa << " stands over the image's bottom";
        }
      }
    }
}

// The least paper the page names is the page's own, the same measured on A10 or on A4, and
// holds it: on a page of exactly that area (to the page's last whole dot) the maker's logo
// (6.4 x 2 cm at the top right, wider than the rest of a page of short labels) and the image
// stand on the page, and every word stands on it clear of the logo; with the legend of three
// curves or none, and a long test name.
TEST(StampaDiagramma, ThePageStandsOnTheLeastPaperItNames) {
  constexpr double dpi = 100;
  for (size_t voci : {size_t(0), size_t(3)}) {
    SCOPED_TRACE(std::to_string(voci) + " curves in the legend");
    DatiStampaDiagramma d = Pagina();
    d.nomeProva = std::string(120, 'n');
    const std::vector<std::pair<std::string, int32_t>> tre = {
        {"Exhaust pressure", Rosso}, {"Intake pressure", Blu}, {"Crankcase pressure", 0x008000}};
    d.legenda.assign(tre.begin(), tre.begin() + static_cast<std::ptrdiff_t>(voci));
    QSizeF minima;
    {
      // Measured on A10's printable area, which refuses the page.
      Platform::RecordingSurface misura(static_cast<int>(1.9 / 2.54 * dpi), static_cast<int>(3.0 / 2.54 * dpi), dpi);
      minima = CartaMinimaDiagramma(misura, d, QSizeF(6.4, 2), 0);
      EXPECT_TRUE(misura.Calls().empty()) << "measuring draws nothing";
      // Laid out on a page of its least width, the height it needs there.
      EXPECT_DOUBLE_EQ(CartaMinimaDiagramma(misura, d, QSizeF(6.4, 2), minima.width()).height(), minima.height());
      Platform::RecordingSurface a4(static_cast<int>(20.3 / 2.54 * dpi), static_cast<int>(29 / 2.54 * dpi), dpi);
      const QSizeF suA4 = CartaMinimaDiagramma(a4, d, QSizeF(6.4, 2), 0);
      EXPECT_TRUE(suA4 == minima) << "measured on A10 " << minima.width() << " x " << minima.height() << ", on A4 "
                                  << suA4.width() << " x " << suA4.height();
    }
    SCOPED_TRACE("the least paper " + std::to_string(minima.width()) + " x " + std::to_string(minima.height()));
    Platform::RecordingSurface s(static_cast<int>(std::ceil(minima.width() / 2.54 * dpi)),
                                 static_cast<int>(std::ceil(minima.height() / 2.54 * dpi)), dpi);
    QRectF logo;
    StampaDiagramma(s, d, [&](Platform::Surface& p) {
      // As the maker's logo prints: an image at the page's top right corner.
      const double larghezza = p.DeviceWidth() / p.DpiX() * 2.54;
      const QRectF punti((larghezza - 6.4) / 2.54 * p.DpiX(), 0, 6.4 / 2.54 * p.DpiX(), 2 / 2.54 * p.DpiY());
      p.StretchImage(QImage(64, 20, QImage::Format_RGB32), punti);
      logo = QRectF(p.FromDeviceX(punti.left()), 0, 6.4, 2);
      return logo;
    });
    const auto immagini = s.CallsOf("Image");
    ASSERT_EQ(immagini.size(), 2u) << "the logo and the image";
    for (const auto& c : immagini) {
      EXPECT_GE(c.args[0], -1e-9) << "an image starts left of the page";
      EXPECT_GE(c.args[1], -1e-9) << "an image starts above the page";
      EXPECT_LE(c.args[0] + c.args[2], s.DeviceWidth() + 1e-9) << "an image passes the page's right edge";
      EXPECT_LE(c.args[1] + c.args[3], s.DeviceHeight() + 1e-9) << "an image passes the page's end";
    }
    for (const auto& c : s.CallsOf("Print")) {
      if (c.text.empty()) continue;
      s.FontName = c.fontName;
      s.FontSize = c.fontSize;
      s.FontBold = c.bold;
      const QRectF parola(c.args[0], c.args[1], s.TextWidth(c.text), s.TextHeight(c.text));
      EXPECT_TRUE(QRectF(0, 0, s.ScaleWidth(), s.ScaleHeight()).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(parola))
          << "\"" << c.text << "\" off the page";
      EXPECT_FALSE(parola.intersects(logo.adjusted(1e-9, 1e-9, -1e-9, -1e-9))) << "\"" << c.text << "\" over the logo";
    }
  }
}
