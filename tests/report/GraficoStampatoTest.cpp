// The printed graph page through the program's printer: pages, texts, green frames,
// the questions before printing, the company logo, the general data and the plot frame.
// The graph window is a fake that draws one bar per visible test inside the plot frame.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "../tables/TabelleStampateSupport.h"
#include "ReportTestSupport.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/Rounding.h"
#include "platform/SurfacePrinter.h"
#include "platform/SurfaceRecording.h"
#include "platform/Text.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"
#include "report/GraficoStampato.h"
#include "report/PaginaStampaLayout.h"
#include "report/StampaGrafico.h"
#include "report/Stampante.h"

using namespace Grafici;

namespace {

// One horizontal bar per visible test, 1 cm apart from the top of the plot frame.
class FintaFinestra : public FinestraStampaGrafico {
public:
  void DisegnaSuPagina(Platform::Surface& s) override {
    ++disegni;
    const PaginaStampa& p = Opzioni.Stampa;
    for (int t = 1; t <= Generale::ProvaCorrente; ++t) {
      if (Opzioni.Flag.ProveNascoste[size_t(t)] != 0) continue;
      s.SetDrawWidth(30);
      const double y = p.MargineAltoStampa + t;
      s.Line(p.MargineSinistroStampa, y, p.DestraStampa, y, Opzioni.ColoriScale.ColoriProve[size_t(t)]);
    }
    s.SetDrawWidth(1);
  }
  void Ridisegna() override { ++ridisegni; }
  bool NoteVisibili() const override { return !note.empty(); }
  std::string Note() const override { return note; }
  void ConservaLogoDitta(const QImage& l) override { logo = l; }
  QImage Marchio() const override { return ImmagineMarchio(); }
  void ApriImpaginazione() override { ++impaginazioni; }
  int disegni = 0, ridisegni = 0, impaginazioni = 0;
  std::string note;
  QImage logo;
};

// A logo's path has a field of 50 characters on file, which a temporary folder's path may
// exceed: the logo is named from its own folder, made the current one while a test runs.
struct CartellaCorrenteLogo {
  QString prima = QDir::currentPath();
  explicit CartellaCorrenteLogo(const QString& cartella) { QDir::setCurrent(cartella); }
  ~CartellaCorrenteLogo() { QDir::setCurrent(prima); }
};

constexpr double Margine = 0.35; // cm of the PDF printer's margin
constexpr int Dpi = 50;

} // namespace

class PaginaGrafico : public PaginaConProva {
protected:
  void SetUp() override {
    PaginaConProva::SetUp();
    Opzioni.ColoriScale.ColoriProve = {0, 0xFF, 0xFF0000, 0xFF00, 0xFFFF, 0xFF00FF, 0xFFFF00};
    Prova(1, "porta125.zrv", "First notes");
  }
  // Prints, answering Yes to the confirmation.
  void Stampa() {
    msgs.Answer(Platform::vbYes);
    StampaGrafico(finestra);
  }
  QImage Pagina(int n) const {
    const QString base = dir_.filePath(QStringLiteral("pagina"));
    Tool("pdftoppm", {"-r", QString::number(Dpi), "-f", QString::number(n), "-l", QString::number(n), "-png",
                      "-singlefile", Pdf(), base});
    return QImage(base + ".png");
  }
  QString TestoPagina(int n) const {
    return Tool("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), "-layout", Pdf(), "-"});
  }
  // True when a pixel of the colour lies within r cm of the point.
  static bool Vicino(const QImage& img, double x, double y, QColor c, double r = 0.12) {
    const int cx = Platform::NInt((x + Margine) / 2.54 * Dpi), cy = Platform::NInt((y + Margine) / 2.54 * Dpi);
    const int d = std::max(1, Platform::NInt(r / 2.54 * Dpi));
    for (int yy = cy - d; yy <= cy + d; ++yy)
      for (int xx = cx - d; xx <= cx + d; ++xx) {
        if (!img.valid(xx, yy)) continue;
        const QColor p = img.pixelColor(xx, yy);
        if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
            std::abs(p.blue() - c.blue()) < 60)
          return true;
      }
    return false;
  }
  static bool Verde(const QImage& img, double x, double y) { return Vicino(img, x, y, QColor(0, 128, 0)); }
  TestSupport::ScriptedMessages msgs;
  FintaFinestra finestra;
};

TEST_F(PaginaGrafico, OneTestOnePageWithFileNameDataNotesAndFramesOfTheMarkedAreas) {
  PaginaStampa& p = Opzioni.Stampa;
  p.Visibile[AreaCodiceProgetto] = 0; // the file name prints all the same
  p.Visibile[AreaIntestazione] = -1;  // an empty frame
  Stampa();
  ASSERT_EQ(msgs.Shown().size(), 1u);
  EXPECT_EQ(msgs.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 12));
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(finestra.disegni, 1);
  EXPECT_EQ(finestra.ridisegni, 1);
  EXPECT_EQ(DestinazioneDisegno, 0);
  const QString t = Text();
  EXPECT_TRUE(t.contains("porta125.zrv"));
  EXPECT_TRUE(t.contains("GENERAL DATA"));
  EXPECT_TRUE(t.contains("Bore [mm]: 54.0")) << t.toStdString();
  const std::string regime = "Engine speed of the study " + LOADTXT2::Testo(LOADTXT2::Unita, 1) + ": " +
                             Generale::FormattaNumero(12500, Generale::FormatoUnita[Generale::UnitaAdimensionale]);
  EXPECT_TRUE(t.contains(QString::fromStdString(regime))) << t.toStdString();
  EXPECT_TRUE(t.contains("First notes"));

  const QImage img = Pagina(1);
  ASSERT_FALSE(img.isNull());
  const auto mezzo = [&](int a) { return (p.Superiore[size_t(a)] + p.Inferiore[size_t(a)]) / 2.0; };
  struct Caso {
    const char* cosa;
    int area;
    bool cornice;
  } casi[] = {{"header, marked and empty", AreaIntestazione, true},
              {"file name, not marked", AreaCodiceProgetto, false},
              {"general data", AreaDatiGenerali, true},
              {"notes", AreaNoteLibere, true}};
  for (const Caso& c : casi) {
    EXPECT_EQ(Verde(img, p.Sinistro[size_t(c.area)], mezzo(c.area)), c.cornice) << c.cosa;
    EXPECT_EQ(Verde(img, p.Destro[size_t(c.area)], mezzo(c.area)), c.cornice) << c.cosa;
  }
  // No frame round the graph or the logo area.
  EXPECT_FALSE(Verde(img, p.Sinistro[AreaGrafico], mezzo(AreaGrafico)));
  EXPECT_FALSE(Verde(img, p.Sinistro[AreaLogo], 1.0));
  // The test's bar inside the graph area, in its colour.
  EXPECT_TRUE(Vicino(img, 10, p.MargineAltoStampa + 1, Qt::red));
}

TEST_F(PaginaGrafico, NotesAreaWithoutNotesHasNoFrame) {
  Generale::Prove[1].Note.clear();
  Stampa();
  const QImage img = Pagina(1);
  const PaginaStampa& p = Opzioni.Stampa;
  EXPECT_FALSE(Verde(img, p.Sinistro[AreaNoteLibere], 23));
  EXPECT_TRUE(Verde(img, p.Sinistro[AreaDatiGenerali], 18));
}

TEST_F(PaginaGrafico, TwoTestsGiveASummaryPageAndOnePagePerTest) {
  Generale::ProvaCorrente = 2;
  Prova(2, "lamelle125.zrv", "Second notes");
  Stampa();
  EXPECT_EQ(Pages(), 3);
  EXPECT_EQ(finestra.disegni, 3);
  const QString riassunto = TestoPagina(1);
  EXPECT_TRUE(riassunto.contains("porta125.zrv"));
  EXPECT_TRUE(riassunto.contains("lamelle125.zrv"));
  EXPECT_FALSE(riassunto.contains("GENERAL DATA"));
  EXPECT_FALSE(riassunto.contains("First notes"));
  const QString prima = TestoPagina(2), seconda = TestoPagina(3);
  EXPECT_TRUE(prima.contains("porta125.zrv") && prima.contains("GENERAL DATA") && prima.contains("First notes"));
  EXPECT_FALSE(prima.contains("lamelle125.zrv"));
  EXPECT_TRUE(seconda.contains("lamelle125.zrv") && seconda.contains("Second notes"));

  const PaginaStampa& p = Opzioni.Stampa;
  const double x = 10, y1 = p.MargineAltoStampa + 1, y2 = p.MargineAltoStampa + 2;
  struct Caso {
    int pagina;
    bool prova1, prova2, cornici;
  } casi[] = {{1, true, true, false}, {2, true, false, true}, {3, false, true, true}};
  for (const Caso& c : casi) {
    const QImage img = Pagina(c.pagina);
    EXPECT_EQ(Vicino(img, x, y1, Qt::red), c.prova1) << c.pagina;
    EXPECT_EQ(Vicino(img, x, y2, Qt::blue), c.prova2) << c.pagina;
    EXPECT_EQ(Verde(img, p.Sinistro[AreaDatiGenerali], 18), c.cornici) << c.pagina;
  }
  // The file names of the summary in their colours: test 2's in blue.
  const QImage img = Pagina(1);
  const double mezzo2 = (p.Superiore[AreaCodiceProgetto] + p.Inferiore[AreaCodiceProgetto]) / 2.0;
  bool blu = false;
  for (double xx = 0.7; xx < 3 && !blu; xx += 0.1) blu = Vicino(img, xx, mezzo2 + 0.45, Qt::blue, 0.2);
  EXPECT_TRUE(blu);
}

// Four tests, some hidden: a hidden test prints nowhere, neither in the summary's graph
// and legend nor on a page of its own, and the user's choice survives the printout. The
// summary's names read on white: test 4's yellow is printed darker.
TEST_F(PaginaGrafico, HiddenTestsPrintNowhereAndTheLegendReadsOnWhite) {
  Generale::ProvaCorrente = 4;
  const char* file[] = {"", "porta125.zrv", "lamelle125.zrv", "rotante125.zrv", "quarta.zrv"};
  for (int t = 2; t <= 4; ++t) Prova(t, file[t], "");
  const QColor colori[] = {Qt::black, Qt::red, Qt::blue, QColor(0, 255, 0), Qt::yellow};
  struct Caso {
    std::array<int16_t, 5> nascoste;
    std::vector<int> pagine; // the tests printed on their own pages, in order
  } casi[] = {{{0, 0, 7, -1, 0}, {1, 4}}, {{0, -1, 0, -1, -1}, {2}}, {{0, 0, 0, 0, 0}, {1, 2, 3, 4}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.pagine.size());
    for (int t = 1; t <= 4; ++t) Opzioni.Flag.ProveNascoste[size_t(t)] = c.nascoste[size_t(t)];
    finestra.disegni = 0;
    Stampa();
    const bool riassunto = c.pagine.size() > 1;
    ASSERT_EQ(Pages(), static_cast<int>(c.pagine.size()) + (riassunto ? 1 : 0));
    EXPECT_EQ(finestra.disegni, Pages());
    const PaginaStampa& p = Opzioni.Stampa;
    for (int pagina = 1; pagina <= Pages(); ++pagina) {
      SCOPED_TRACE(pagina);
      const QString testo = TestoPagina(pagina);
      const QImage img = Pagina(pagina);
      const bool sommario = riassunto && pagina == 1;
      const int propria = sommario ? 0 : c.pagine[size_t(pagina - (riassunto ? 2 : 1))];
      for (int t = 1; t <= 4; ++t) {
        const bool attesa = sommario ? c.nascoste[size_t(t)] == 0 : t == propria;
        EXPECT_EQ(testo.contains(file[t]), attesa) << file[t];
        EXPECT_EQ(Vicino(img, 10, p.MargineAltoStampa + t, colori[t]), attesa) << "bar of test " << t;
      }
    }
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(Opzioni.Flag.ProveNascoste[size_t(t)] != 0, c.nascoste[size_t(t)] != 0) << t;
  }
  // The last printout showed all four: the legend's fourth line is a dark yellow, no
  // pure yellow anywhere in the legend.
  const QImage img = Pagina(1);
  const PaginaStampa& p = Opzioni.Stampa;
  int scuro = 0, puro = 0;
  const int x0 = Platform::NInt((p.Sinistro[AreaCodiceProgetto] + Margine) / 2.54 * Dpi);
  const int x1 = Platform::NInt((p.Destro[AreaCodiceProgetto] + Margine) / 2.54 * Dpi);
  const int y0 = Platform::NInt((p.Superiore[AreaCodiceProgetto] + Margine) / 2.54 * Dpi);
  const int y1 = Platform::NInt((p.Inferiore[AreaCodiceProgetto] + 2.5 + Margine) / 2.54 * Dpi);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!img.valid(x, y)) continue;
      const QColor k = img.pixelColor(x, y);
      const bool giallo = k.blue() < 80 && std::abs(k.red() - k.green()) < 40;
      puro += giallo && k.red() > 220;
      scuro += giallo && k.red() > 70 && k.red() < 180;
    }
  EXPECT_EQ(puro, 0) << "a yellow name on white";
  EXPECT_GT(scuro, 5) << "test 4's name in a darker yellow";
}

// After a printout that ended in a colour of its own (a table's green frame, a timing
// row's colour), the first page of a graph printout of four tests prints its words and
// the graph's labels in the page's font colour, not in that colour.
TEST_F(PaginaGrafico, TheFirstPageOfFourTestsDoesNotTakeTheColourThePrintoutBeforeEndedWith) {
  {
    LavoroStampa prima;
    Platform::PrinterSurface& s = prima.Pagina();
    s.SetScaleMode(Platform::vbCentimeters);
    s.ForeColor = 0xFF00FF; // magenta: no test of the four is drawn in it
    s.Print("the printout before", true);
    ASSERT_TRUE(prima.Fine());
  }
  Generale::ProvaCorrente = 4;
  const char* file[] = {"", "porta125.zrv", "lamelle125.zrv", "rotante125.zrv", "quarta.zrv"};
  for (int t = 2; t <= 4; ++t) Prova(t, file[t], "");
  Opzioni.Stampa.TestoIntestazione = "KORVA HEADER";
  Opzioni.Stampa.LogoPresente = 0;
  Stampa();
  EXPECT_EQ(Pages(), 5);
  const QImage img = Pagina(1);
  ASSERT_FALSE(img.isNull());
  int magenta = 0, scuri = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      magenta += c.red() > 150 && c.blue() > 150 && c.green() < 100;
      scuri += std::max({c.red(), c.green(), c.blue()}) < 90;
    }
  EXPECT_GT(scuri, 20) << "words printed on the page";
  EXPECT_EQ(magenta, 0) << "nothing in the colour the printout before ended with";
}

TEST_F(PaginaGrafico, RefusalsPrintNothing) {
  // The confirmation answered No: no pages, the window redrawn.
  msgs.Answer(Platform::vbNo);
  StampaGrafico(finestra);
  EXPECT_FALSE(QFile::exists(Pdf()));
  EXPECT_EQ(DestinazioneDisegno, 0);
  EXPECT_EQ(finestra.ridisegni, 1);

  // An area off the paper asks whether to open the layout: No prints nothing and does
  // not redraw; Yes opens the layout window.
  Opzioni.Stampa.Sinistro[AreaRiservata3] = -1;
  for (int risposta : {Platform::vbNo, Platform::vbYes}) {
    msgs.Clear();
    msgs.Answer(Platform::vbYes);
    msgs.Answer(risposta);
    StampaGrafico(finestra);
    ASSERT_EQ(msgs.Shown().size(), 2u);
    const std::string& domanda = msgs.Shown()[1].prompt;
    EXPECT_EQ(domanda.rfind(LOADTXT2::Testo(LOADTXT2::MsgBox, 14), 0), 0u) << domanda;
    EXPECT_NE(domanda.find(LOADTXT2::Testo(LOADTXT2::MsgBox, 88) + " 3: "), std::string::npos)
        << "it names the area: " << domanda;
    EXPECT_FALSE(QFile::exists(Pdf()));
    EXPECT_EQ(DestinazioneDisegno, 0);
  }
  EXPECT_EQ(finestra.ridisegni, 1);
  EXPECT_EQ(finestra.impaginazioni, 1);

  // From the layout window the fit is not asked.
  msgs.Clear();
  Generale::AnteprimaStampaAperta = -1;
  Stampa();
  EXPECT_EQ(msgs.Shown().size(), 1u);
  EXPECT_EQ(Pages(), 1);
}

// The graph area past the paper is asked about as every other area: named with its edges,
// and No prints nothing.
TEST_F(PaginaGrafico, AGraphAreaOffThePaperIsAskedAbout) {
  Opzioni.Stampa.Destro[AreaGrafico] = 40;
  msgs.Answer(Platform::vbYes);
  msgs.Answer(Platform::vbNo);
  StampaGrafico(finestra);
  ASSERT_EQ(msgs.Shown().size(), 2u);
  const std::string& domanda = msgs.Shown()[1].prompt;
  EXPECT_NE(domanda.find("\n" + NomeArea(AreaGrafico) + ": "), std::string::npos) << domanda;
  EXPECT_NE(domanda.find(LOADTXT2::Testo(LOADTXT2::Preview, 12) + " 40, "), std::string::npos) << domanda;
  EXPECT_FALSE(QFile::exists(Pdf()));
}

// The check before printing covers the graph area too, and the texts inside the areas: a
// graph area off the paper, or a file name's box lower than its line, is asked about by
// name, and nothing prints.
TEST_F(PaginaGrafico, AGraphAreaOffThePaperOrABoxTooSmallForItsTextIsAskedAbout) {
  PaginaStampa& p = Opzioni.Stampa;
  const PaginaStampa prima = p;
  struct Caso {
    const char* nome;
    std::function<void()> cambia;
    std::string atteso;
  } casi[] = {
      {"graph area off the paper", [&p] { p.Destro[AreaGrafico] = 40; },
       "\n" + NomeArea(AreaGrafico) + ": " + LOADTXT2::Testo(LOADTXT2::Preview, 10) + " "},
      {"file name's box too low", [&p] { p.Inferiore[AreaCodiceProgetto] = p.Superiore[AreaCodiceProgetto] + 0.1f; },
       NomeArea(AreaCodiceProgetto) + ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 129)},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    p = prima;
    caso.cambia();
    msgs.Clear();
    msgs.Answer(Platform::vbYes);
    msgs.Answer(Platform::vbNo);
    StampaGrafico(finestra);
    ASSERT_EQ(msgs.Shown().size(), 2u);
    EXPECT_NE(msgs.Shown()[1].prompt.find(caso.atteso), std::string::npos) << msgs.Shown()[1].prompt;
    EXPECT_FALSE(QFile::exists(Pdf()));
  }
}

// A logo that is not there, or a pipe in its place (never opened: it would keep the
// printout waiting for a writer), gives way to the header text with a message.
TEST_F(PaginaGrafico, ALogoThatCannotBeLoadedGivesWayToTheHeaderText) {
  PaginaStampa& p = Opzioni.Stampa;
  CartellaCorrenteLogo qui(dir_.path());
  TestSupport::TuboSorvegliato tubo(QDir(dir_.path()).filePath(QStringLiteral("pipe.bmp")));
  ASSERT_TRUE(tubo.Fatto());
  for (const std::string percorso : {"missing.bmp", "pipe.bmp"}) {
    SCOPED_TRACE(percorso);
    msgs.Clear();
    finestra.logo = QImage();
    p.LogoPresente = -1;
    p.FileLogo = Platform::FixedText(percorso, LunghezzaFileLogo);
    p.TestoIntestazione = Platform::FixedText("Motori Nord", LunghezzaTestoIntestazione);
    Platform::RecordingSurface s(800, 1100);
    s.SetScaleMode(Platform::vbCentimeters);
    StampaPaginaGrafico(finestra, s, 1, true);
    ASSERT_EQ(msgs.Shown().size(), 1u);
    EXPECT_EQ(msgs.Shown()[0].prompt, percorso + LOADTXT2::Testo(LOADTXT2::MsgBox, 13));
    EXPECT_EQ(msgs.Shown()[0].style & 0x30, Platform::vbExclamation);
    const auto testi = s.CallsOf("Print");
    const auto it = std::find_if(testi.begin(), testi.end(), [](auto& c) { return c.text == "Motori Nord"; });
    ASSERT_NE(it, testi.end());
    EXPECT_FLOAT_EQ(it->fontSize, 24);
    EXPECT_NEAR(it->args[0], p.Sinistro[AreaLogo], 1e-6);
    EXPECT_NEAR(it->args[1], p.Superiore[AreaLogo], 1e-6);
    EXPECT_TRUE(finestra.logo.isNull());
  }
  EXPECT_FALSE(tubo.Aperto()) << "the printout opened the pipe";
}

TEST_F(PaginaGrafico, ALoadedLogoPrintsSixByTwoCentimetresAtTheLogoArea) {
  QImage rosso(120, 40, QImage::Format_RGB32);
  rosso.fill(Qt::red);
  ASSERT_TRUE(rosso.save(dir_.filePath("logo.bmp"), "BMP"));
  CartellaCorrenteLogo qui(dir_.path());
  PaginaStampa& p = Opzioni.Stampa;
  p.LogoPresente = -1;
  p.FileLogo = Platform::FixedText("logo.bmp", LunghezzaFileLogo);
  Platform::RecordingSurface s(800, 1100);
  s.SetScaleMode(Platform::vbCentimeters);
  StampaPaginaGrafico(finestra, s, 1, true);
  EXPECT_TRUE(msgs.Shown().empty());
  EXPECT_EQ(finestra.logo.size(), QSize(120, 40));
  const auto immagini = s.CallsOf("Image");
  ASSERT_EQ(immagini.size(), 2u); // the company's, then the maker's
  const double dpi = s.DpiX();
  EXPECT_EQ(immagini[0].args[0], Platform::NInt(0.5 / 2.54 * dpi));
  EXPECT_EQ(immagini[0].args[1], 0);
  EXPECT_EQ(immagini[0].args[2], Platform::NInt(6 / 2.54 * dpi));
  EXPECT_EQ(immagini[0].args[3], Platform::NInt(2 / 2.54 * dpi));
}

TEST_F(PaginaGrafico, GeneralDataInTheUsersLengthUnitAndTheSpeedAsStored) {
  const std::string unita = LOADTXT2::Testo(LOADTXT2::Unita, 1);
  for (int16_t scelta : {0, 1}) {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = scelta;
    Generale::CostruisciTabellaUnita();
    Platform::RecordingSurface s(800, 1100);
    s.SetScaleMode(Platform::vbCentimeters);
    StampaPaginaGrafico(finestra, s, 1, true);
    std::vector<std::string> testi;
    for (const auto& c : s.CallsOf("Print")) testi.push_back(c.text);
    const auto f = Generale::FattoreUnita[Generale::UnitaLunghezza];
    const std::string& e = Generale::EtichettaUnita[Generale::UnitaLunghezza];
    const std::string& fm = Generale::FormatoUnita[Generale::UnitaLunghezza];
    const std::vector<std::string> attese{
        "GENERAL DATA", "Bore " + e + ": " + Generale::FormattaNumero(54 * f, fm),
        "Stroke " + e + ": " + Generale::FormattaNumero(54.5f * f, fm),
        "Connecting rod length " + e + ": " + Generale::FormattaNumero(110 * f, fm),
        "Engine speed of the study " + unita + ": " +
            Generale::FormattaNumero(12500, Generale::FormatoUnita[Generale::UnitaAdimensionale])};
    const auto inizio = std::find(testi.begin(), testi.end(), attese[0]);
    ASSERT_NE(inizio, testi.end());
    ASSERT_GE(testi.end() - inizio, 5);
    EXPECT_EQ(std::vector<std::string>(inizio, inizio + 5), attese) << scelta;
    if (scelta == 0) {
      EXPECT_EQ(attese[1], "Bore [mm]: 54.0");
    } else {
      EXPECT_NEAR(f, 1 / 25.4, 1e-6);
      EXPECT_NE(e, "[mm]");
    }
  }
}

TEST_F(PaginaGrafico, PlotFrameOfAPortraitPageAndAFrameWithoutWidth) {
  PaginaPredefinita(Opzioni.Stampa, AreaStampabile{20, 28.5});
  Platform::RecordingSurface s(800, 1100);
  s.SetScaleMode(Platform::vbCentimeters);
  finestra.note = "Window notes";
  StampaPaginaGrafico(finestra, s, 1, false);
  const PaginaStampa& p = Opzioni.Stampa;
  EXPECT_FLOAT_EQ(p.MargineAltoStampa, 3.27f);
  EXPECT_FLOAT_EQ(p.MargineSinistroStampa, 2.5f);
  EXPECT_FLOAT_EQ(p.DestraStampa, 18.25f);
  EXPECT_FLOAT_EQ(p.LarghezzaStampa, 15.75f);
  EXPECT_FLOAT_EQ(p.BassoStampa, 13.7f);
  EXPECT_NEAR(p.AltezzaStampa, 10.43f, 1e-5);
  // The window's notes at the top of the plot frame, 10 points bold.
  const auto testi = s.CallsOf("Print");
  const auto it = std::find_if(testi.begin(), testi.end(), [](auto& c) { return c.text == "Window notes"; });
  ASSERT_NE(it, testi.end());
  EXPECT_NEAR(it->args[0], 2.6, 1e-6);
  EXPECT_NEAR(it->args[1], 3.27, 1e-6);
  EXPECT_TRUE(it->bold);
  EXPECT_FLOAT_EQ(it->fontSize, 10);
  EXPECT_EQ(finestra.disegni, 1);

  // Typed limits 0.5 and 3.75 leave the plot no width: the check before printing names the
  // graph as too small and nothing prints; from the page-layout window, which asks nothing,
  // the page prints without the graph.
  Opzioni.Stampa.Destro[AreaGrafico] = 3.75f;
  msgs.Clear();
  Stampa();
  ASSERT_EQ(msgs.Shown().size(), 2u);
  EXPECT_NE(msgs.Shown()[1].prompt.find(LOADTXT2::Testo(LOADTXT2::Preview, 8) + ": " +
                                        LOADTXT2::Testo(LOADTXT2::MsgBox, 129)),
            std::string::npos)
      << msgs.Shown()[1].prompt;
  EXPECT_FALSE(QFile::exists(Pdf()));
  Generale::AnteprimaStampaAperta = -1;
  Stampa();
  Generale::AnteprimaStampaAperta = 0;
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(finestra.disegni, 1);
  EXPECT_TRUE(Text().contains("porta125.zrv"));
}

TEST_F(PaginaGrafico, AGraphAreaWithoutExtentGetsTheDefaultLayoutBeforePrinting) {
  PaginaStampa& p = Opzioni.Stampa;
  for (int a = 0; a < NumeroAreeStampa; ++a) p.Sinistro[size_t(a)] = p.Destro[size_t(a)] = 0;
  Stampa();
  EXPECT_EQ(Pages(), 1);
  EXPECT_NEAR(p.Destro[AreaGrafico], AreaStampabileStampante()->Larghezza - 0.5, 1e-4);
  EXPECT_EQ(finestra.disegni, 1);
}

TEST_F(PaginaGrafico, WrappedTextBreaksALongWordAndGoesOn) {
  Platform::RecordingSurface s(800, 1100);
  s.SetScaleMode(Platform::vbCentimeters);
  s.CurrentY = 4;
  StampaTestoACapo(s, "C:/Progetti/motori/porta125/versione_definitiva.zrv fine", 3.2, 30);
  std::vector<std::string> righe;
  for (const auto& c : s.CallsOf("Print")) {
    righe.push_back(c.text);
    EXPECT_NEAR(c.args[0], 3.2, 1e-9);
  }
  EXPECT_EQ(righe, (std::vector<std::string>{"C:/Progetti/motori/porta125/ve", "rsione_definitiva.zrv fine"}));
}

// A text longer than the room left under it (the paper's end, or an area's bottom given):
// the lines that fit print, the last of them ending with "...", and none passes the end, so
// that no printer begins a sheet the printout does not count.
TEST_F(PaginaGrafico, WrappedTextStopsAtTheEndOfItsRoom) {
  const std::string testo = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                            "fifteen sixteen seventeen eighteen nineteen twenty";
  const size_t tutte = TestoACapo(testo, 20).size();
  ASSERT_GT(tutte, 3u);
  struct Caso {
    const char* cosa;
    double inizio;         // lines above the paper's end where the text starts
    std::optional<double> fondo; // lines above the paper's end where its room ends; none: the paper's end
    size_t righe;          // lines printed; 0: all
  } casi[] = {{"the paper's end", 3.5, {}, 3}, {"an area's bottom", 3.5, 2.0, 1}, {"room for all", 50, {}, 0}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.cosa);
    Platform::RecordingSurface s(800, 1100);
    s.SetScaleMode(Platform::vbCentimeters);
    s.FontSize = 10;
    const double h = s.TextHeight("A");
    s.CurrentY = s.ScaleHeight() - caso.inizio * h;
    const double fondo = caso.fondo ? s.ScaleHeight() - *caso.fondo * h : s.ScaleHeight();
    if (caso.fondo) {
      StampaTestoACapo(s, testo, 1, 20, fondo);
    } else {
      StampaTestoACapo(s, testo, 1, 20);
    }
    const auto righe = s.CallsOf("Print");
    ASSERT_EQ(righe.size(), caso.righe ? caso.righe : tutte);
    for (const auto& c : righe) {
      EXPECT_LE(c.args[1] + h, fondo + 1e-9) << c.text;
      EXPECT_LE(c.text.size(), 20u) << c.text;
    }
    const std::string& ultima = righe.back().text;
    EXPECT_EQ(ultima.size() >= 3 && ultima.compare(ultima.size() - 3, 3, "...") == 0, caso.righe > 0) << ultima;
  }
}

// The general data in area 5 on A5 across, the area as the default layout gives it and
// shorter than its five lines take a tenth of a centimetre apart: one sheet, the heading
// and the four lines all within the area's frame.
TEST_F(PaginaGrafico, TheGeneralDataFitTheirArea) {
  StampaSuFilePdf(Pdf(), 3.5, 600, true, QPageSize::A5);
  RipristinaImpostazioniStampa();
  PaginaStampa& p = Opzioni.Stampa;
  const float predefinito = p.Inferiore[AreaDatiGenerali] - p.Superiore[AreaDatiGenerali];
  for (const float altezza : {predefinito, 1.6f}) {
    SCOPED_TRACE("an area " + std::to_string(altezza) + " cm high");
    p.Inferiore[AreaDatiGenerali] = p.Superiore[AreaDatiGenerali] + altezza;
    QFile::remove(Pdf());
    Stampa();
    ASSERT_EQ(Pages(), 1);
    const double punti = 72 / 2.54;
    const double sinistra = (p.Sinistro[AreaDatiGenerali] + Margine) * punti;
    const double destra = (p.Destro[AreaDatiGenerali] + Margine) * punti;
    const double cima = (p.Superiore[AreaDatiGenerali] + Margine) * punti;
    const double fondo = (p.Inferiore[AreaDatiGenerali] + Margine) * punti;
    const TabelleStampate::PaginaPdf pagina = TabelleStampate::PaginePdf(Pdf()).at(0);
    QString letto;
    for (const TabelleStampate::ParolaPdf& w : pagina.parole)
      if (w.sinistra >= sinistra && w.destra <= destra && w.alto >= cima - 1) {
        EXPECT_LE(w.basso, fondo + 0.5) << w.testo.toStdString() << " below the area";
        letto += w.testo + QLatin1Char(' ');
      }
    EXPECT_TRUE(letto.startsWith(QStringLiteral("GENERAL DATA"))) << letto.toStdString();
    EXPECT_TRUE(letto.contains(QStringLiteral("12500"))) << "the engine speed, its last line: " << letto.toStdString();
  }
}

TEST_F(PaginaGrafico, SlovenianPagesUseTheCeFontsOrTheirInstalledFamilies) {
  Opzioni.Stampa.FontNome = Platform::FixedText("Liberation Serif", LunghezzaFontNome);
  EXPECT_EQ(FontPagina(true), "Liberation Serif");
  EXPECT_EQ(FontPagina(false), "Liberation Serif");
  LOADTXT2::Lingua.resize(std::max<size_t>(LOADTXT2::Lingua.size(), 2));
  LOADTXT2::Lingua[1] = "Sloveno";
  const auto atteso = [](const char* ce, const char* senza) {
    return QFontDatabase::hasFamily(QString::fromLatin1(ce)) ? std::string(ce) : std::string(senza);
  };
  EXPECT_EQ(FontPagina(true), atteso("Times New Roman CE", "Times New Roman"));
  EXPECT_EQ(FontPagina(false), atteso("Liberation Serif CE", "Liberation Serif"));
}

// Six tests, the fifth saved under a name of 255 bytes in Cyrillic, the sixth under a Japanese
// one, printed on A5 landscape and read back where the words stand: every word of every page
// stands inside the paper, and the long name, on the summary's legend and on its own page,
// keeps to area 2, cut in its middle with an ellipsis, its start and its end printed.
TEST_F(PaginaGrafico, ALongNameIsCutInItsMiddleWithinTheLegendsArea) {
  StampaSuFilePdf(Pdf(), 3.5, 600, true, QPageSize::A5);
  RipristinaImpostazioniStampa();
  const QString cirillico = QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(12) +
                            QStringLiteral("\u0414\u0432\u0438\u04331_\u043a\u043e\u043d\u0435\u0446_"
                                           "\u0414\u041b\u0418\u041d\u041d\u042b\u0419.zrv");
  const QString file[] = {{}, QStringLiteral("A.zrv"), QStringLiteral("Bb.zrv"), QStringLiteral("kart.zrv"),
                          QStringLiteral("x1.zrv"), cirillico, QStringLiteral("\u8a66.zrv")};
  ASSERT_EQ(Platform::PathFromQString(cirillico).size(), 255u);
  Generale::ProvaCorrente = 6;
  struct Percorsi {
    ~Percorsi() {
      for (auto& p : LoadSaveFile::PercorsoProva) p.clear();
    }
  } percorsi;
  for (int t = 1; t <= 6; ++t) {
    Prova(t, Platform::ToLatin1(file[t]).c_str(), "");
    LoadSaveFile::PercorsoProva[size_t(t)] = Platform::PathFromQString(dir_.filePath(file[t]));
  }
  Stampa();
  const std::vector<TabelleStampate::PaginaPdf> pagine = TabelleStampate::PaginePdf(Pdf());
  ASSERT_EQ(pagine.size(), 7u) << "the summary and a page for each test";
  ASSERT_EQ(Pages(), 7);
  const PaginaStampa& p = Opzioni.Stampa;
  const double punti = 72 / 2.54;
  const double destraArea = (p.Destro[AreaCodiceProgetto] + Margine) * punti;
  const QString fine = QStringLiteral("\u0414\u041b\u0418\u041d\u041d\u042b\u0419.zrv");
  for (size_t n = 0; n < pagine.size(); ++n)
    for (const TabelleStampate::ParolaPdf& w : pagine[n].parole)
      EXPECT_TRUE(w.sinistra >= 0 && w.destra <= pagine[n].larghezza && w.alto >= 0 && w.basso <= pagine[n].altezza)
          << "\"" << w.testo.toStdString() << "\" at " << w.sinistra << ".." << w.destra << " on page " << n + 1
          << ", " << pagine[n].larghezza << " wide";
  for (int n : {1, 6}) {
    SCOPED_TRACE("page " + std::to_string(n));
    const TabelleStampate::PaginaPdf& pagina = pagine[size_t(n - 1)];
    // The long name's line, left to right.
    const auto ultima = std::find_if(pagina.parole.begin(), pagina.parole.end(),
                                     [&](const TabelleStampate::ParolaPdf& w) { return w.testo.endsWith(fine); });
    ASSERT_NE(ultima, pagina.parole.end()) << "the name's end is printed";
    std::vector<TabelleStampate::ParolaPdf> riga;
    for (const TabelleStampate::ParolaPdf& w : pagina.parole)
      if (std::abs(w.alto - ultima->alto) < 1) riga.push_back(w);
    std::sort(riga.begin(), riga.end(), [](const auto& a, const auto& b) { return a.sinistra < b.sinistra; });
    QString letta;
    for (const TabelleStampate::ParolaPdf& w : riga) {
      letta += w.testo;
      EXPECT_LE(w.destra, destraArea + 0.5) << w.testo.toStdString() << " passes area 2's right edge";
    }
    EXPECT_TRUE(letta.startsWith(cirillico.left(4))) << letta.toStdString();
    EXPECT_TRUE(letta.contains(QChar(0x2026))) << letta.toStdString();
    EXPECT_TRUE(letta.endsWith(fine)) << letta.toStdString();
  }
  // The other names print whole.
  const QString riassunto = TestoPagina(1);
  for (int t : {1, 2, 3, 4, 6}) EXPECT_TRUE(riassunto.contains(file[t])) << file[t].toStdString();
}
