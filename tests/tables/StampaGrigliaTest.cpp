// The grid printout: field widths, the printed block, the pagination, the frame and
// separators on a recording surface, and whole printouts to PDF read back page by page.
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

#include "../report/ReportTestSupport.h"
#include "TabelleStampateSupport.h"
#include "TabelleTestSupport.h"
#include "platform/Path.h"
#include "platform/SurfaceRecording.h"
#include "platform/Text.h"
#include "report/PaginaStampaLayout.h"
#include "tables/StampaGriglia.h"
#include "tables/TabellaGrandezze.h"

using namespace Tabelle;
namespace L = LOADTXT2;

namespace {

DatiGriglia Griglia(int righeDati, int colonne, const std::string& titolo0 = "Angle") {
  DatiGriglia g(colonne);
  for (int c = 0; c < colonne; ++c) g.SetColWidth(c, 1000); // a width of 0 hides a column
  g.SetRows(0);
  std::string t = titolo0, u = "[deg]";
  for (int c = 1; c < colonne; ++c) {
    t += "\tC" + std::to_string(c);
    u += "\t[u]";
  }
  g.AddItem(t);
  g.AddItem(u);
  for (int r = 0; r < righeDati; ++r) {
    std::string riga = std::to_string(r);
    for (int c = 1; c < colonne; ++c) riga += "\t" + std::to_string(r * 10 + c);
    g.AddItem(riga);
  }
  g.FixedRows = 2;
  g.FixedCols = 1;
  return g;
}

IstantaneaGriglia Intera(DatiGriglia g) {
  IstantaneaGriglia s{std::move(g)};
  s.Row = s.RowSel = 2;
  s.Col = s.ColSel = 1;
  return s;
}

struct Riquadro {
  float l, t, r, b;
  int32_t colore;
};

// The power table of the named tests (nomi[1..n]), as the table window builds it.
DatiGriglia TabellaPotenza(const std::vector<std::string>& nomi) {
  const int n = static_cast<int>(nomi.size()) - 1;
  Generale::ProvaCorrente = static_cast<int16_t>(n);
  for (int t = 1; t <= n; ++t) {
    Generale::Prove[size_t(t)].NomeProva = nomi[size_t(t)];
    TabelleProva::Curva(t, 3, 9000, 1000, float(t), 0, Grafici::AsseRegime);
  }
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::FormatoX = "##0.0";
  Grafici::FormatoY = "##0.00";
  Grafici::UnitaY = "[CV]";
  return CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 0).Griglia;
}

} // namespace

TEST(StampaGrigliaCampi, WidthsAndFields) {
  EXPECT_EQ(Campo("123456789012", 10), "1234567890");
  EXPECT_EQ(Campo("1.5", 6), "   1.5");
  EXPECT_EQ(Campo("", 3), "   ");
  struct Caso {
    std::string titolo0, titolo1;
    int w0, w1;
  } casi[] = {{"Angle", "C", 6, 10},
              {"Angle.", "123456789", 7, 10},
              {"Crank angle!", "1234567890", 13, 11},
              {"", "Exhaust (aux.) 1", 6, 17}};
  for (const Caso& c : casi) {
    DatiGriglia g(2);
    g.SetColWidth(1, 1000);
    g.SetTextMatrix(0, 0, c.titolo0);
    g.SetTextMatrix(0, 1, c.titolo1);
    const std::vector<int> w = LarghezzeCampi(g, BloccoStampa{2, 5, 1, 1});
    EXPECT_EQ(w[0], c.w0) << c.titolo0;
    EXPECT_EQ(w[1], c.w1) << c.titolo1;
  }
  // A longer text widens its field, so that nothing is cut and a blank stands before it.
  DatiGriglia g = Griglia(3, 3);
  g.SetTextMatrix(2, 1, "123456789012");
  const BloccoStampa b{2, 4, 1, 2};
  EXPECT_EQ(RigaStampata(g, 2, b, LarghezzeCampi(g, b)), "     0 123456789012         2");
  // Speeds: "9000.0" and "14000.0" in column 0 with an empty header, a hidden column 2.
  DatiGriglia v = Griglia(3, 4, "");
  v.SetTextMatrix(2, 0, "9000.0");
  v.SetTextMatrix(4, 0, "14000.0");
  v.SetColWidth(2, 0);
  const std::vector<int> w = LarghezzeCampi(v, BloccoStampa{2, 4, 1, 3});
  EXPECT_EQ(w[0], 8);
  EXPECT_EQ(w[2], 0);
  EXPECT_EQ(RigaStampata(v, 2, BloccoStampa{2, 4, 1, 3}, w), "  9000.0         1         3");
  EXPECT_EQ(RigaStampata(v, 4, BloccoStampa{2, 4, 1, 3}, w), " 14000.0        21        23");
}

TEST(StampaGrigliaCampi, TheBlockIsTheSelectionWhicheverWayItWasDragged) {
  IstantaneaGriglia s{Griglia(20, 5)};
  s.Row = s.RowSel = 7;
  s.Col = s.ColSel = 2;
  BloccoStampa b = BloccoDaStampare(s);
  EXPECT_EQ(std::tie(b.PrimaRiga, b.UltimaRiga, b.PrimaColonna, b.UltimaColonna), std::tuple(2, 21, 1, 4));
  for (auto [r, c, rs, cs] : {std::tuple{10, 3, 5, 1}, std::tuple{5, 1, 10, 3}, std::tuple{5, 3, 10, 1}}) {
    s.Row = r;
    s.Col = c;
    s.RowSel = rs;
    s.ColSel = cs;
    b = BloccoDaStampare(s);
    EXPECT_EQ(std::tie(b.PrimaRiga, b.UltimaRiga, b.PrimaColonna, b.UltimaColonna), std::tuple(5, 10, 1, 3));
  }
}

TEST(StampaGrigliaCampi, Pagination) {
  // A continuation page: two header lines and an empty line, then 51 rows of 0.5 cm.
  EXPECT_EQ(PaginePerRighe(0.5, 27.8, 1.5, 51), 1);
  EXPECT_EQ(PaginePerRighe(0.5, 27.8, 1.5, 52), 2);
  EXPECT_EQ(PaginePerRighe(0.5, 27.8, 1.5, 102), 2);
  EXPECT_EQ(PaginePerRighe(0.5, 27.8, 1.5, 103), 3);
  EXPECT_EQ(PaginePerRighe(0.5, 27.8, 6.0, 0), 1);
}

class StampaGrigliaSuperficie : public TabelleTest {
protected:
  void SetUp() override {
    TabelleTest::SetUp();
    servizi_.Marchio = [](Platform::Surface& s) { return Grafici::StampaMarchio(s); };
    servizi_.Riquadro = [this](Platform::Surface&, float l, float t, float r, float b, int32_t c) {
      riquadri_.push_back({l, t, r, b, c});
    };
  }
  // A4 at 96 dpi, printable 20 x 28.7 cm.
  Platform::RecordingSurface s_{756, 1085};
  ServiziPagina servizi_;
  std::vector<Riquadro> riquadri_;
};

TEST_F(StampaGrigliaSuperficie, OnePageFramedWithoutPageNumber) {
  const IntestazioneStampa t{"ZARVEL:    Tables", true, {"File: a.zrv"}};
  const EsitoStampa e = StampaGriglia(Intera(Griglia(5, 4)), s_, t, servizi_);
  EXPECT_EQ(e.Pagine, 1);
  EXPECT_EQ(e.Righe, 5);
  std::vector<std::string> testi;
  for (const auto& c : s_.CallsOf("Print")) testi.push_back(c.text);
  ASSERT_EQ(testi.size(), 13u);
  EXPECT_EQ(testi[0], ""); // the logo's empty line
  EXPECT_EQ(testi[1], "ZARVEL:    Tables");
  EXPECT_EQ(testi[3], "File: a.zrv");
  EXPECT_EQ(testi[5], " Angle        C1        C2        C3");
  EXPECT_EQ(testi[6], " [deg]       [u]       [u]       [u]");
  EXPECT_EQ(testi[8], "     0         1         2         3");
  EXPECT_EQ(testi.back(), "     4        41        42        43");
  for (const auto& c : s_.CallsOf("Print")) EXPECT_EQ(c.text.find("- 1 -"), std::string::npos);
  EXPECT_EQ(s_.CallsOf("Image").size(), 1u);

  // Frame from 0.1 to W + 0.2; the rule under the header and the separators in green.
  const double w = s_.TextWidth(testi.back());
  ASSERT_EQ(riquadri_.size(), 1u);
  EXPECT_FLOAT_EQ(riquadri_[0].l, 0.1f);
  EXPECT_NEAR(riquadri_[0].r, w + 0.2, 1e-4);
  EXPECT_NEAR(riquadri_[0].b, s_.CurrentY, 1e-4);
  EXPECT_EQ(riquadri_[0].colore, 0x008000);
  const auto linee = s_.CallsOf("Line");
  ASSERT_EQ(linee.size(), 1u + 3u); // the rule, then edges of columns 0, 1 and 2
  EXPECT_NEAR(linee[0].args[0], 0.1, 1e-6);
  EXPECT_NEAR(linee[0].args[2], w + 0.2, 1e-4);
  const double cw = s_.TextWidth("0");
  for (size_t k = 1; k < linee.size(); ++k) {
    EXPECT_NEAR(linee[k].args[0], cw * (6 + 10 * double(k - 1)) + 0.1, 1e-6);
    EXPECT_NEAR(linee[k].args[1], riquadri_[0].t, 1e-6);
    EXPECT_EQ(linee[k].colour, 0x008000);
    EXPECT_EQ(linee[k].drawWidth, 4);
  }
}

// A speed table of four tests with the third hidden, as the table window builds it: the
// printout has no field and no separator for the hidden test.
TEST_F(StampaGrigliaSuperficie, AHiddenTestTakesNoColumn) {
  Grafici::Opzioni.Flag.ProveNascoste[3] = -1;
  const DatiGriglia g = TabellaPotenza({"", "Uno", "Due", "Tre", "Quattro"});
  StampaGriglia(Intera(g), s_, {"T", false, {}}, servizi_);
  std::vector<std::string> testi;
  for (const auto& c : s_.CallsOf("Print")) testi.push_back(c.text);
  ASSERT_GE(testi.size(), 7u);
  const size_t h = testi.size() - 6; // header, units, empty line, three speeds
  EXPECT_EQ(testi[h], " Engine speed       Uno       Due   Quattro");
  EXPECT_EQ(testi[h + 1], "        [rpm]      [CV]      [CV]      [CV]");
  EXPECT_EQ(testi[h + 3], "       9000.0      1.00      2.00      4.00");
  EXPECT_EQ(testi[h + 5], "      11000.0      1.00      2.00      4.00");
  EXPECT_EQ(s_.CallsOf("Line").size(), 1u + 3u) << "the rule, then after columns 0, 1 and 2 (none for the hidden one)";
}

// Titles too long for the page's line: the narrowed fields wrap their titles, each title
// whole (its pieces read back in order give it) and apart (a blank opens every field of
// every title line), and the lines keep to the line length.
TEST(StampaGrigliaCampi, NarrowedTitlesWrapWholeAndApart) {
  DatiGriglia g = Griglia(3, 4, "Crank angle");
  const std::string nomi[] = {"Crank angle", "125 cm3 piston-port intake, expansion chamber",
                              "125 cm3 reed valve with stop plate into the crankcase",
                              "125 cm3 rotary valve, variable exhaust timing"};
  for (int c = 1; c < 4; ++c) g.SetTextMatrix(0, c, nomi[c]);
  const BloccoStampa b{2, 4, 1, 3};
  for (int caratteri : {60, 80, 300}) {
    SCOPED_TRACE(caratteri);
    std::vector<int> w = LarghezzeCampi(g, b);
    AdattaLarghezze(w, g, b, caratteri);
    const std::vector<std::string> linee = RigheTitoli(g, b, w);
    EXPECT_EQ(linee.size() == 1, caratteri == 300) << "wrapped only when the page is narrow";
    int inizio = 0;
    for (int k = 0; k < 4; ++k) {
      std::string letto;
      for (const std::string& l : linee) {
        EXPECT_LE(static_cast<int>(l.size()), caratteri) << l;
        const std::string campo = l.substr(size_t(inizio), size_t(w[size_t(k)]));
        EXPECT_EQ(campo[0], ' ') << "\"" << l << "\"";
        const size_t p = campo.find_first_not_of(' ');
        if (p == std::string::npos) continue;
        letto += (letto.empty() ? "" : " ") + campo.substr(p);
      }
      EXPECT_EQ(letto, nomi[k]);
      inizio += w[size_t(k)];
    }
  }
}

// Four tests named at length: the header fields give way, so that every line of the
// table stays within the page and every figure prints whole; the names wrap.
TEST_F(StampaGrigliaSuperficie, LongTestNamesGiveWaySoTheTableFitsThePage) {
  DatiGriglia g = Griglia(3, 5, "Engine speed");
  const char* nomi[] = {"", "125 cm3 reed valve with stop plate into the crankcase",
                        "125 cm3 piston-port intake, expansion chamber", "my125",
                        "125 cm3 rotary valve, variable exhaust timing"};
  for (int c = 1; c < 5; ++c) g.SetTextMatrix(0, c, nomi[c]);
  g.SetTextMatrix(2, 0, "14000.0");
  g.SetTextMatrix(3, 4, "12345.678");
  StampaGriglia(Intera(g), s_, {"T", false, {}}, servizi_);
  std::vector<std::string> testi;
  for (const auto& c : s_.CallsOf("Print")) testi.push_back(c.text);
  ASSERT_GE(testi.size(), 8u);
  for (size_t i = 0; i < testi.size(); ++i)
    EXPECT_LE(s_.TextWidth(testi[i]) + 0.2, s_.ScaleWidth()) << "\"" << testi[i] << "\" runs off the page";
  // The titles' lines stand above the units: every word of every name is printed.
  std::string titoli;
  for (size_t i = 0; i + 5 < testi.size(); ++i) titoli += testi[i] + "\n";
  for (int c = 1; c < 5; ++c)
    for (const char* parola : {"125", "cm3", "reed", "crankcase", "expansion", "chamber", "my125", "timing"})
      if (std::string(nomi[c]).find(parola) != std::string::npos) {
        EXPECT_NE(titoli.find(parola), std::string::npos) << parola << " in\n" << titoli;
      }
  EXPECT_NE(testi[testi.size() - 3].find(" 14000.0 "), std::string::npos) << testi[testi.size() - 3];
  EXPECT_NE(testi[testi.size() - 2].find(" 12345.678"), std::string::npos) << testi[testi.size() - 2];
  for (const char* v : {" 21", " 22", " 23", " 24"}) EXPECT_NE(testi.back().find(v), std::string::npos) << v;
}

// Twelve columns that cannot stand beside each other on the page's line at their figures'
// width: the first ones print down the pages, then the rest on pages of their own, each
// line again after its column 0; every line stays within the page, every figure prints
// once, and every page is numbered.
TEST_F(StampaGrigliaSuperficie, ColumnsBeyondTheLineContinueOnPagesOfTheirOwn) {
  constexpr int righe = 80, colonne = 13;
  DatiGriglia g = Griglia(righe, colonne);
  for (int r = 0; r < righe; ++r) {
    g.SetTextMatrix(2 + r, 0, "a" + std::to_string(r));
    for (int c = 1; c < colonne; ++c) g.SetTextMatrix(2 + r, c, std::to_string(1000 + r * 100 + c));
  }
  const int caratteri = static_cast<int>((s_.ScaleWidth() - 0.3) / s_.TextWidth("0"));
  ASSERT_LT(caratteri, 6 + 10 * (colonne - 1)) << "the columns at their least do not fit the line";
  const EsitoStampa e = StampaGriglia(Intera(g), s_, {"T", false, {}}, servizi_);
  EXPECT_EQ(static_cast<int>(s_.CallsOf("NewPage").size()), e.Pagine - 1) << "every further page begun by the printout";
  // The second block (the last column's) starts a page.
  const auto& chiamate = s_.Calls();
  const auto seconda = std::find_if(chiamate.begin(), chiamate.end(), [&](const Platform::SurfaceCall& c) {
    return c.op == "Print" && c.text.find("C" + std::to_string(colonne - 1)) != std::string::npos;
  });
  ASSERT_NE(seconda, chiamate.end());
  ASSERT_NE(seconda, chiamate.begin());
  EXPECT_EQ(std::prev(seconda)->op, "NewPage") << "the second block starts a page";
  std::map<std::string, int> volte;
  std::string testi;
  for (const auto& c : s_.CallsOf("Print")) {
    EXPECT_LE(s_.TextWidth(c.text) + 0.2, s_.ScaleWidth()) << "\"" << c.text << "\" runs off the page";
    std::istringstream parole(c.text);
    for (std::string p; parole >> p;) ++volte[p];
    testi += c.text + "\n";
  }
  for (int r = 0; r < righe; ++r) {
    EXPECT_EQ(volte["a" + std::to_string(r)], 2) << "row " << r << " in each block";
    for (int c = 1; c < colonne; ++c) EXPECT_EQ(volte[std::to_string(1000 + r * 100 + c)], 1) << r << ", " << c;
  }
  EXPECT_EQ(e.Righe, righe);
  ASSERT_GE(e.Pagine, 2);
  for (int p = 1; p <= e.Pagine; ++p) EXPECT_NE(testi.find("- " + std::to_string(p) + " -"), std::string::npos) << p;
  EXPECT_EQ(testi.find("- " + std::to_string(e.Pagine + 1) + " -"), std::string::npos);
}

// Six tests named with 251 bytes of Japanese or Cyrillic (headers of five lines), their
// files' lines under the title, on the printable areas of A4, A5 and Letter either way up:
// every line printed stands whole on its page (none would make a printer begin a sheet of
// its own), every page after the first is begun by the printout and counted, a header
// never stands at a page's foot without a row under it, and what prints beside the logo
// ends left of it. Files' lines too many for any type to leave the header room under them
// fill page 1, which is counted, and the table starts page 2.
TEST(StampaGrigliaPagine, EveryPageIsBegunAndCountedAndNoHeaderStandsAloneAtItsFoot) {
  TabelleProva::AzzeraStato();
  const QString giapponese = QStringLiteral("\u6392\u6c17\u7ba1\u8a66\u9a13\u7b2c").repeated(14).left(83);
  const QString cirillico = QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(14).left(125);
  std::vector<std::string> nomi, righeFile;
  for (int t = 1; t <= 6; ++t) {
    const QString n = (t % 2 ? giapponese + QStringLiteral("a") : cirillico) + QString::number(t);
    nomi.push_back(Platform::PathInText(Platform::PathFromQString(n)));
    righeFile.push_back("File: " + Platform::PathInText(Platform::PathFromQString(n + QStringLiteral(".zrv"))));
  }
  DatiGriglia g = Griglia(300, 7, "Crank angle");
  for (int c = 1; c < 7; ++c) g.SetTextMatrix(0, c, nomi[size_t(c - 1)]);
  struct Caso {
    const char* carta;
    double larghezza, altezza; // printable, cm
    std::vector<std::string> file;
    bool tabellaSullaPrima;
  } casi[] = {
      {"A4 portrait, no file line", 20.3, 29.0, {}, true},
      {"A4 portrait", 20.3, 29.0, righeFile, true},
      {"A4 landscape", 29.0, 20.3, righeFile, true},
      {"A5 portrait", 14.1, 20.3, righeFile, true},
      {"A5 landscape", 20.3, 14.1, righeFile, true},
      {"A5 landscape, no file line", 20.3, 14.1, {}, true},
      {"Letter portrait", 20.89, 27.24, righeFile, true},
      {"Letter landscape", 27.24, 20.89, righeFile, true},
      {"A5 landscape, 60 files' lines", 20.3, 14.1, std::vector<std::string>(60, "File: kart125.zrv"), false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.carta);
    Platform::RecordingSurface s(static_cast<int>(caso.larghezza / 2.54 * 96), static_cast<int>(caso.altezza / 2.54 * 96));
    const ServiziPagina servizi{[](Platform::Surface& p) { return Grafici::StampaMarchio(p); }, {}};
    const IntestazioneStampa intestazione{"ZARVEL:    Displayed quantities", !caso.file.empty(), caso.file};
    // The least paper holds the page where page 1 holds the table, and only there.
    const QSizeF minima = CartaMinima(Intera(g), s, intestazione, servizi, s.ScaleWidth());
    EXPECT_EQ(minima.width() <= caso.larghezza && minima.height() <= s.ScaleHeight(), caso.tabellaSullaPrima)
        << "the least paper " << minima.width() << " x " << minima.height();
    const EsitoStampa e = StampaGriglia(Intera(g), s, intestazione, servizi);
    EXPECT_EQ(e.Righe, 300);
    const auto immagini = s.CallsOf("Image");
    ASSERT_EQ(immagini.size(), 1u);
    const double cm = 2.54 / 96;
    const QRectF logo(immagini[0].args[0] * cm, immagini[0].args[1] * cm, immagini[0].args[2] * cm,
                      immagini[0].args[3] * cm);
    // The pages as the printout drew them, each its printed lines in order.
    std::vector<std::vector<Platform::SurfaceCall>> pagine(1);
    for (const Platform::SurfaceCall& c : s.Calls()) {
      if (c.op == "NewPage") pagine.emplace_back();
      if (c.op != "Print") continue;
      s.FontName = c.fontName;
      s.FontSize = c.fontSize;
      s.FontBold = c.bold;
      EXPECT_LE(c.args[1] + s.TextHeight(c.text), s.ScaleHeight() + 1e-9)
          << "page " << pagine.size() << ": \"" << c.text << "\" passes the page's end";
      if (pagine.size() == 1 && c.args[1] < logo.bottom() && !Platform::Trim(c.text).empty()) {
        EXPECT_LE(c.args[0] + s.TextWidth(c.text), logo.left()) << "\"" << c.text << "\" runs beside the logo into it";
      }
      pagine.back().push_back(c);
    }
    ASSERT_EQ(static_cast<int>(pagine.size()), e.Pagine) << "every page after the first begun by the printout";
    for (size_t p = 0; p < pagine.size(); ++p) {
      const std::string numero = "- " + std::to_string(p + 1) + " -";
      EXPECT_TRUE(std::any_of(pagine[p].begin(), pagine[p].end(), [&](const auto& c) { return c.text == numero; }))
          << "page " << p + 1 << " is not numbered";
      // The header's unit line, then a row on the same page.
      const auto unita = std::find_if(pagine[p].begin(), pagine[p].end(),
                                      [](const auto& c) { return c.text.find("[deg]") != std::string::npos; });
      if (p == 0) {
        EXPECT_EQ(unita != pagine[p].end(), caso.tabellaSullaPrima) << "the table on page 1";
      }
      if (unita == pagine[p].end()) {
        // A page without the table holds files' lines alone.
        for (const auto& c : pagine[p])
          EXPECT_TRUE(c.text.empty() || c.text.rfind("File: ", 0) == 0 || c.text == numero || c.text.rfind("ZARVEL", 0) == 0)
              << "page " << p + 1 << " holds \"" << c.text << "\" and no header";
        continue;
      }
      EXPECT_TRUE(std::any_of(unita + 1, pagine[p].end(), [](const auto& c) {
        const std::string t = Platform::Trim(c.text);
        return !t.empty() && t[0] >= '0' && t[0] <= '9';
      })) << "the header of page " << p + 1 << " stands without a row under it";
    }
  }
}

TEST_F(StampaGrigliaSuperficie, HeadersOnlyPrintTheRuleAnEmptyLineAndTheFrame) {
  const EsitoStampa e = StampaGriglia(Intera(Griglia(0, 3)), s_, {"T", false, {}}, servizi_);
  EXPECT_EQ(e.Righe, 0);
  EXPECT_EQ(e.Pagine, 1);
  const auto testi = s_.CallsOf("Print");
  EXPECT_EQ(testi.back().text, "");
  EXPECT_EQ(testi[testi.size() - 2].text, " [deg]       [u]       [u]");
  EXPECT_EQ(riquadri_.size(), 1u);
  EXPECT_EQ(s_.CallsOf("Line").size(), 1u + 2u);
}

TEST_F(StampaGrigliaSuperficie, SlovenianAsksForTheCeFontsAndPrintsInTheLiberationFamilies) {
  L::Lingua.assign({"", "Sloveno"});
  const EsitoStampa e = StampaGriglia(Intera(Griglia(2, 2)), s_, {"T", false, {}}, servizi_);
  EXPECT_EQ(e.FontTitolo, "Times New Roman CE");
  EXPECT_EQ(e.FontTabella, "Courier New CE");
  const auto testi = s_.CallsOf("Print");
  EXPECT_EQ(testi[1].fontName, "Liberation Serif");
  EXPECT_TRUE(testi[1].bold);
  EXPECT_EQ(testi.back().fontName, "Liberation Mono");
  L::Lingua.assign({"", "ENGLISH"});
  EXPECT_EQ(StampaGriglia(Intera(Griglia(2, 2)), s_, {"T", false, {}}, servizi_).FontTitolo, "Times New Roman");
}

class StampaGrigliaPdf : public PrintFolder {
protected:
  QString Pagina(int n) const { return TestSupport::TestoPdf(Pdf(), n, n); }
  static ServiziPagina Servizi() {
    return {[](Platform::Surface& s) { return Grafici::StampaMarchio(s); }, Grafici::StampaRiquadro};
  }
};

TEST_F(StampaGrigliaPdf, CrankTableOfSeveralPages) {
  GraficiProva::Cinematica(1, 54, 54.5, 110);
  IstantaneaGriglia g = Intera(CostruisciTabella(Generale::TabellaGrandezzeCalcolate, 1, 0).Griglia);
  EsitoStampa e;
  {
    Grafici::LavoroStampa lavoro;
    e = StampaGriglia(g, lavoro.Pagina(), {"ZARVEL:    " + L::Testo(L::Curve, 3), true, {"File: uno.zrv"}}, Servizi());
    ASSERT_TRUE(lavoro.Fine());
  }
  ASSERT_GT(e.Pagine, 2);
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), e.Pagine));
  EXPECT_EQ(PaginePerRighe(e.AltezzaRiga, e.AltezzaPagina, e.PrimaRiga, 360), e.Pagine);
  const QString p1 = Pagina(1);
  // The text tool squeezes the title's blanks.
  EXPECT_TRUE(p1.contains(QString::fromLatin1(("ZARVEL: " + L::Testo(L::Curve, 3)).c_str()))) << p1.toStdString();
  EXPECT_TRUE(p1.contains("File: uno.zrv"));
  EXPECT_TRUE(p1.contains("- 1 -"));
  const QString p2 = Pagina(2);
  const QString prima = p2.trimmed().section('\n', 0, 0);
  EXPECT_TRUE(prima.contains(QString::fromLatin1(L::Testo(L::Quantity, 6).c_str()))) << prima.toStdString();
  EXPECT_TRUE(p2.contains("- 2 -"));
  EXPECT_FALSE(p2.contains("ZARVEL"));
  const QString ultima = Pagina(e.Pagine);
  EXPECT_TRUE(ultima.contains(QStringLiteral("- %1 -").arg(e.Pagine)));
  EXPECT_TRUE(ultima.contains("359.0"));
  // The maker's logo on page 1 only.
  auto immagini = [this](int n) {
    const QString l = Tool("pdfimages", {"-list", "-f", QString::number(n), "-l", QString::number(n), Pdf()});
    return l.isEmpty() ? -1 : int(l.trimmed().split('\n').size()) - 2;
  };
  EXPECT_EQ(immagini(1), 1);
  EXPECT_EQ(immagini(2), 0);
  // The last number stands at the bottom edge: nothing follows it.
  EXPECT_TRUE(ultima.trimmed().endsWith(QStringLiteral("- %1 -").arg(e.Pagine))) << ultima.toStdString();
}

// The speed table of three tests named at length, printed and read back: the names are
// whole and apart, none run into the column before.
TEST_F(StampaGrigliaPdf, LongTestNamesPrintWholeAndApart) {
  const std::vector<std::string> nomi = {"", "125 cm3 piston-port intake", "125 cm3 reed valve with stop plate",
                                        "125 cm3 rotary valve, variable exhaust"};
  const DatiGriglia g = TabellaPotenza(nomi);
  {
    Grafici::LavoroStampa lavoro;
    StampaGriglia(Intera(g), lavoro.Pagina(), {"T", false, {}}, Servizi());
    ASSERT_TRUE(lavoro.Fine());
  }
  const QString p1 = Pagina(1);
  EXPECT_FALSE(p1.contains(QRegularExpression(QStringLiteral("[a-z]125")))) << p1.toStdString();
  for (int t = 1; t <= 3; ++t)
    for (const QString& parola : QString::fromLatin1(nomi[size_t(t)].c_str()).split(' '))
      EXPECT_TRUE(p1.contains(parola)) << parola.toStdString() << " of test " << t << " in\n" << p1.toStdString();
  EXPECT_TRUE(p1.contains("11000.0"));
}

// A table of pages whose header names tests in scripts the table's font lacks (251 bytes of
// Cyrillic over five lines, one Japanese character), so that its header lines print field by
// field: at every page break the header goes whole to the top of the new page, and the PDF
// has as many sheets as the printout counts pages, each holding figures and its own number.
TEST_F(StampaGrigliaPdf, NamesInScriptsTheFontLacksTakeTheSheetsThePagesCount) {
  const QString cirillico = QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(12) +
                            QStringLiteral("\u0414\u0432\u0438\u04331_\u043a\u043e\u043d\u0435\u0446_\u0414\u041b\u0418\u041d\u041d\u042b\u0419");
  const QString nomi[] = {QStringLiteral("A"), QStringLiteral("Bb"), cirillico, QStringLiteral("\u8a66")};
  DatiGriglia g = Griglia(150, 5, "Crank angle");
  for (int c = 1; c < 5; ++c) g.SetTextMatrix(0, c, Platform::PathInText(Platform::PathFromQString(nomi[c - 1])));
  for (int r = 0; r < 150; ++r)
    for (int c = 1; c < 5; ++c) g.SetTextMatrix(2 + r, c, std::to_string(c) + "." + std::to_string(100 + r));
  struct Carta {
    QPageSize::PageSizeId formato;
    bool orizzontale;
  };
  for (const Carta carta : {Carta{QPageSize::A4, false}, Carta{QPageSize::A5, true}, Carta{QPageSize::Letter, false}}) {
    SCOPED_TRACE(QPageSize::name(carta.formato).toStdString() + (carta.orizzontale ? " landscape" : " portrait"));
    Grafici::StampaSuFilePdf(Pdf(), 3.5, 600, carta.orizzontale, carta.formato);
    EsitoStampa e;
    {
      Grafici::LavoroStampa lavoro;
      e = StampaGriglia(Intera(g), lavoro.Pagina(), {"T", false, {}}, Servizi());
      ASSERT_TRUE(lavoro.Fine());
    }
    ASSERT_GT(e.Pagine, 2);
    EXPECT_EQ(Pages(), e.Pagine) << "the sheets of the PDF against the pages counted";
    EXPECT_EQ(TabelleStampate::FogliComePagine(TabelleStampate::PaginePdf(Pdf())), e.Pagine) << "the last page's number";
  }
}

// The header's fit counts its lines, a row and the page number's line under the frame:
// with lines 0.5 cm high on a page 10 cm high, a header of 3 lines from 7.5 cm leaves just
// a row and the number (7.5 + 5 x 0.5 = 10); from 7.6 cm, or 8, a row but no number.
TEST(StampaGrigliaPagine, TheHeaderFitsOnlyWithARowAndThePageNumberUnderIt) {
  EXPECT_TRUE(IntestazioneEntra(7.5, 0.5, 3, 10));
  EXPECT_FALSE(IntestazioneEntra(7.6, 0.5, 3, 10));
  EXPECT_FALSE(IntestazioneEntra(8, 0.5, 3, 10));
}

// Six files of 255 bytes of Japanese and Cyrillic under the title. On A6 upright their
// lines fit above the table only in 8-point type: they take it, whole. On A7 upright not
// even that leaves the table room on page 1: each name takes one line, cut in its middle
// with an ellipsis, its end kept; and the room left of the logo is narrower than a word of
// the title, which starts under the logo, whole on one line. Either way page 1 holds the
// header and rows under it.
TEST(StampaGrigliaPagine, FilesLinesTakeSmallerTypeOrAreCutWhereTheyWouldFillAPage) {
  const QString giapponese = QStringLiteral("\u6392\u6c17\u7ba1\u8a66\u9a13\u7b2c").repeated(14).left(83);
  const QString cirillico =
      QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(14).left(125);
  std::vector<std::string> righeFile;
  for (int t = 1; t <= 6; ++t) {
    const QString n = (t % 2 ? giapponese + QStringLiteral("a") : cirillico) + QString::number(t);
    righeFile.push_back("File: " + Platform::PathInText(Platform::PathFromQString(n + QStringLiteral(".zrv"))));
  }
  const DatiGriglia g = Griglia(40, 2, "Crank angle");
  struct Caso {
    const char* carta;
    double larghezza, altezza; // printable, cm
    bool tagliate;
  } casi[] = {{"A6 portrait", 9.8, 14.1, false}, {"A7 portrait", 6.7, 9.8, true}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.carta);
    Platform::RecordingSurface s(static_cast<int>(caso.larghezza / 2.54 * 300),
                                 static_cast<int>(caso.altezza / 2.54 * 300), 300);
    const ServiziPagina servizi{[](Platform::Surface& p) { return Grafici::StampaMarchio(p); }, {}};
    const IntestazioneStampa intestazione{"ZARVEL:    Tables", true, righeFile};
    s.SetScaleMode(Platform::vbCentimeters);
    const QSizeF minima = CartaMinima(Intera(g), s, intestazione, servizi, s.ScaleWidth());
    EXPECT_LE(minima.width(), s.ScaleWidth());
    EXPECT_LE(minima.height(), s.ScaleHeight());
    StampaGriglia(Intera(g), s, intestazione, servizi);
    QString lette;
    int linee = 0;
    bool unitaSullaPrima = false;
    std::vector<Platform::SurfaceCall> titolo;
    for (const auto& c : s.Calls()) {
      if (c.op == "NewPage") break;
      if (c.op != "Print") continue;
      if (c.fontSize == 18) titolo.push_back(c);
      unitaSullaPrima = unitaSullaPrima || c.text.find("[deg]") != std::string::npos;
      // The files' lines: the only texts not in bold.
      if (c.bold || c.text.empty()) continue;
      EXPECT_EQ(c.fontSize, 8) << c.text;
      lette += Platform::Surface::ToQString(c.text);
      ++linee;
    }
    EXPECT_TRUE(unitaSullaPrima) << "page 1 holds the table's header";
    QString intere;
    for (const std::string& r : righeFile) intere += Platform::Surface::ToQString(r);
    if (caso.tagliate) {
      ASSERT_EQ(titolo.size(), 1u) << "the title on one line";
      EXPECT_EQ(titolo[0].text, "ZARVEL:    Tables");
      EXPECT_GE(titolo[0].args[1], 2 - 0.01) << "under the logo, 2 cm high (to its last whole dot)";
      EXPECT_EQ(linee, 6) << "a line a name";
      EXPECT_TRUE(lette.contains(QChar(0x2026))) << "cut with an ellipsis";
      for (const std::string& r : righeFile) {
        const QString fine = Platform::Surface::ToQString(r).right(8);
        EXPECT_TRUE(lette.contains(fine)) << "its end kept: " << fine.toStdString();
      }
    } else {
      EXPECT_EQ(lette.remove(QLatin1Char(' ')), intere.remove(QLatin1Char(' '))) << "the names whole";
      EXPECT_GT(linee, 6) << "wrapped over several lines each";
    }
  }
}

// The least paper is the printout's own, whatever the paper it is measured on: on a surface
// as narrow as A10 and on one as wide as A4 it is the same. On a page of exactly that area
// (to its last whole dot) page 1 holds the title, the six files' lines of 255 bytes, the
// first header and a row above the page number; on a page a hundredth shorter page 1 is
// left without the table.
TEST(StampaGrigliaPagine, TheLeastPaperIsThePrintoutsOwnAndHoldsPageOnesHeaderWithARow) {
  const QString giapponese = QStringLiteral("\u6392\u6c17\u7ba1\u8a66\u9a13\u7b2c").repeated(14).left(83);
  const QString cirillico =
      QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(14).left(125);
  std::vector<std::string> righeFile;
  DatiGriglia g = Griglia(40, 7, "Crank angle");
  for (int t = 1; t <= 6; ++t) {
    const QString n = (t % 2 ? giapponese + QStringLiteral("a") : cirillico) + QString::number(t);
    g.SetTextMatrix(0, t, Platform::PathInText(Platform::PathFromQString(n)));
    righeFile.push_back("File: " + Platform::PathInText(Platform::PathFromQString(n + QStringLiteral(".zrv"))));
  }
  const ServiziPagina servizi{[](Platform::Surface& p) { return Grafici::StampaMarchio(p); }, {}};
  const IntestazioneStampa intestazione{"ZARVEL:    Displayed quantities", true, righeFile};
  constexpr double dpi = 300;
  auto pagina = [&](double larghezza, double altezza) {
    auto s =
        std::make_unique<Platform::RecordingSurface>(static_cast<int>(std::ceil(larghezza / 2.54 * dpi - 1e-6)),
                                                     static_cast<int>(std::ceil(altezza / 2.54 * dpi - 1e-6)), dpi);
    s->SetScaleMode(Platform::vbCentimeters);
    return s;
  };
  const QSizeF minima = CartaMinima(Intera(g), *pagina(1.9, 3.0), intestazione, servizi, 0);
  const QSizeF suA4 = CartaMinima(Intera(g), *pagina(20.3, 29), intestazione, servizi, 0);
  EXPECT_TRUE(minima == suA4) << "measured on A10 " << minima.width() << " x " << minima.height() << ", on A4 "
                              << suA4.width() << " x " << suA4.height();
  for (const double meno : {0.0, 0.01}) {
    SCOPED_TRACE("a page " + std::to_string(minima.width()) + " x " + std::to_string(minima.height() - meno));
    auto s = pagina(minima.width(), minima.height() - meno);
    StampaGriglia(Intera(g), *s, intestazione, servizi);
    bool tabella = false;
    for (const auto& c : s->Calls()) {
      if (c.op == "NewPage") break;
      tabella = tabella || (c.op == "Print" && c.text.find("[deg]") != std::string::npos);
    }
    EXPECT_EQ(tabella, meno == 0) << "the table's header on page 1";
  }
}
