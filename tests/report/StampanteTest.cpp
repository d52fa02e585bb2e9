// The program's printer: check, set-up through an answering dialog, the printer-object
// rules of a job (deferred pages, overflow, resolution, failures) on a PDF file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <vector>

#include "ReportTestSupport.h"
#include "core/App.h"
#include "graphs/CURVE.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/ProjectFile.h"
#include "shell/Avvio.h"
#include "shell/FRMMENU.h"

using Grafici::AreaStampabile;

class Printer : public PrintFolder {};

// Without an installed printer the PDF choice is the printer: the check passes, the
// set-up shows its dialog, and every job asks its own file name (the test's name with
// .pdf in the project folder first, then the folder used last); a cancelled name prints
// nothing and says nothing.
TEST_F(Printer, WithoutAPrinterEveryJobAsksForAPdfFile) {
  TestSupport::ScriptedMessages msgs;
  EXPECT_EQ(Grafici::ControllaStampante("Text"), -1);
  EXPECT_TRUE(msgs.Shown().empty());

  Grafici::StampaSuStampanteDiSistema();
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
  EXPECT_EQ(Grafici::ControllaStampante("Text"), -1);
  bool asked = false;
  Grafici::SetDialogoStampante([&](QPrinter&) { return asked = true; });
  int16_t result = 5;
  Grafici::ImpostaStampante(result);
  EXPECT_TRUE(asked);
  EXPECT_EQ(result, -1) << "the same paper";
  EXPECT_TRUE(msgs.Shown().empty());

  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(dir_.path());
  Generale::ProvaCorrente = 1;
  Generale::Prove[1].NomeFile = "porta125.zrv";
  std::vector<QString> proposti;
  QTemporaryDir altrove;
  const QString primo = altrove.filePath("first.pdf");
  std::optional<QString> risposta = primo;
  Grafici::SetChiediFilePdf([&](const QString& p) {
    proposti.push_back(p);
    return risposta;
  });
  for (int k = 0; k < 2; ++k) {
    Grafici::LavoroStampa job;
    job.Pagina().Print("page", true);
    EXPECT_EQ(job.Fine(), k == 0) << k;
    EXPECT_EQ(job.Annullato(), k == 1) << k;
    risposta = std::nullopt;
  }
  ASSERT_EQ(proposti.size(), 2u) << "once per job";
  EXPECT_EQ(QFileInfo(proposti[0]).fileName().toStdString(), "porta125.pdf");
  EXPECT_EQ(proposti[1].toStdString(), QDir(altrove.path()).filePath("porta125.pdf").toStdString())
      << "the folder used last";
  EXPECT_TRUE(QFile::exists(primo));
  EXPECT_EQ(QDir(altrove.path()).entryList(QDir::Files).size(), 1) << "the cancelled job wrote nothing";
  EXPECT_TRUE(msgs.Shown().empty());

  // A file that cannot be written is reported with its path and why.
  const QString guasto = dir_.filePath("no/such/folder/out.pdf");
  risposta = guasto;
  Grafici::LavoroStampa job;
  job.Pagina().Print("text", true);
  EXPECT_FALSE(job.Fine());
  ASSERT_EQ(msgs.Shown().size(), 1u);
  EXPECT_EQ(msgs.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 80) + " " + Platform::ToLatin1(guasto) + "\n" +
                                        LOADTXT2::Testo(LOADTXT2::MsgBox, 103));
  Grafici::SetDialogoStampante(nullptr);
}

// A test saved under a name Latin-1 cannot render: its PDF is proposed under that real name
// (the record holds only the rendering), a PDF in a folder of any script is written, and
// one that cannot be written is named by its real path.
TEST_F(Printer, PdfNamesInAnyScript) {
  TestSupport::ScriptedMessages msgs;
  Grafici::StampaSuStampanteDiSistema();
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
  const QString cartella = dir_.filePath(QStringLiteral("\u041c\u043e\u0442\u043e\u0440\u044b"));
  ASSERT_TRUE(QDir().mkpath(cartella));
  LoadSaveFile::CartellaCorrente = Platform::PathFromQString(cartella);
  Generale::ProvaCorrente = 1;
  Generale::Prove[1].NomeFile = "?ukasz.zrv";
  Generale::Prove[1].NomeProva = "?ukasz";
  LoadSaveFile::PercorsoProva[1] = Platform::PathFromQString(cartella + QStringLiteral("/\u0141ukasz.zrv"));
  QString proposto;
  std::optional<QString> risposta;
  const Grafici::ChiediFilePdf prima = Grafici::SetChiediFilePdf([&](const QString& p) {
    proposto = p;
    return risposta = cartella + "/" + QFileInfo(p).fileName();
  });
  {
    Grafici::LavoroStampa job;
    job.Pagina().Print("page", true);
    EXPECT_TRUE(job.Fine());
  }
  EXPECT_EQ(QFileInfo(proposto).fileName(), QStringLiteral("\u0141ukasz.pdf"));
  EXPECT_TRUE(QFile::exists(*risposta));
  EXPECT_TRUE(msgs.Shown().empty());

  const QString guasto = cartella + QStringLiteral("/\u65e5\u672c/out.pdf");
  Grafici::SetChiediFilePdf([&](const QString&) { return std::optional<QString>(guasto); });
  Grafici::LavoroStampa job;
  job.Pagina().Print("text", true);
  EXPECT_FALSE(job.Fine());
  ASSERT_EQ(msgs.Shown().size(), 1u);
  EXPECT_EQ(Platform::ShownText(msgs.Shown()[0].prompt),
            Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 80)) + " " + guasto + "\n" +
                Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 103)));
  LoadSaveFile::PercorsoProva[1].clear();
  Grafici::SetChiediFilePdf(prima);
}

// A default printer that the machine no longer has by the time the program makes it (its
// print server stopping meanwhile) is not taken: the printer is the PDF choice, usable at
// once and without a word.
TEST_F(Printer, ADefaultPrinterGoneAsItIsMadeGivesThePdfChoice) {
  Grafici::StampantiMacchina ferma = TestSupport::StampanteSostituta(dir_.filePath("desk.pdf"));
  ferma.ancora = [](const QPrinter&) { return false; };
  Grafici::SetStampantiMacchina(ferma);
  Grafici::StampaSuStampanteDiSistema();
  TestSupport::ScriptedMessages msgs;
  EXPECT_EQ(Grafici::ControllaStampante("Text"), -1);
  EXPECT_TRUE(msgs.Shown().empty()) << msgs.Shown().front().prompt;
  EXPECT_TRUE(Grafici::Stampante().outputFileName().isEmpty()) << "the PDF choice, whose jobs ask their names";
  Grafici::SetStampantiMacchina({});
}

TEST_F(Printer, SetUpResults) {
  PaginaStampa& p = Grafici::Opzioni.Stampa;
  p.Destro[AreaGrafico] = 12.25f; // the user's own layout
  p.Verticale = -1;
  struct Case {
    const char* what;
    std::function<bool(QPrinter&)> dialog;
    int16_t result;
    float graphRight;
    int16_t verticale;
  } cases[] = {
      {"cancel", [](QPrinter&) { return false; }, -1, 12.25f, -1},
      {"same paper", [](QPrinter&) { return true; }, -1, 12.25f, -1},
      {"other orientation",
       [](QPrinter& pr) {
         pr.setPageOrientation(QPageLayout::Landscape);
         return true;
       },
       0, 0, 0},
  };
  for (const Case& c : cases) {
    Grafici::SetDialogoStampante(c.dialog);
    int16_t result = 5;
    Grafici::ImpostaStampante(result);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(p.Verticale, c.verticale) << c.what;
    if (c.graphRight > 0) {
      EXPECT_FLOAT_EQ(p.Destro[AreaGrafico], c.graphRight) << c.what;
    }
  }
  // Landscape A4 with 3.5 mm margins: 29.0 x 20.3 cm printable.
  EXPECT_NEAR(p.Destro[AreaGrafico], 29.0 - 8, 1e-4);
  EXPECT_FLOAT_EQ(p.Inferiore[AreaIntestazione], 20.2f);
  // The choice lasts: the printer keeps the orientation for the next printout.
  EXPECT_EQ(Grafici::Stampante().pageLayout().orientation(), QPageLayout::Landscape);
}

// The paper and orientation accepted in a printer dialog are stored as settings and given
// to every printer made afterwards (as at the next start); a cancelled dialog stores
// nothing, and a stored value that is damaged leaves a new printer on its own paper.
TEST_F(Printer, TheChosenPaperIsStoredAndGivenToANewPrinter) {
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
  const std::string& app = LoadSaveFile::NomeImpostazioni;
  auto nuova = [] {
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5)));
    Grafici::ApplicaCartaMemorizzata(p);
    return std::pair{p.pageLayout().pageSize().id(), p.pageLayout().orientation()};
  };
  EXPECT_EQ(nuova(), std::pair(QPageSize::A4, QPageLayout::Portrait)) << "nothing stored";

  Grafici::SetDialogoStampante([](QPrinter&) { return false; });
  EXPECT_FALSE(Grafici::MostraDialogoStampante());
  EXPECT_EQ(Platform::GetSetting(app, Grafici::SezioneStampante, "Orientation"), "") << "cancelled";

  Grafici::SetDialogoStampante([](QPrinter& pr) {
    pr.setPageSize(QPageSize(QPageSize::Letter));
    pr.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  int16_t risultato = 5;
  Grafici::ImpostaStampante(risultato);
  EXPECT_EQ(risultato, 0);
  EXPECT_EQ(nuova(), std::pair(QPageSize::Letter, QPageLayout::Landscape));
  Grafici::SetDialogoStampante([](QPrinter& pr) {
    pr.setPageSize(QPageSize(QPageSize::A5));
    pr.setPageOrientation(QPageLayout::Portrait);
    return true;
  });
  EXPECT_TRUE(Grafici::MostraDialogoStampante()) << "the dialog accepted";
  EXPECT_EQ(nuova(), std::pair(QPageSize::A5, QPageLayout::Portrait));

  struct Caso {
    const char *larghezza, *altezza, *orientamento;
  } guasti[] = {{"abc", "297", "Landscape"}, {"210", "", "Landscape"},    {"-210", "297", "Landscape"},
                {"210", "1e9", "Landscape"}, {"nan", "297", "Landscape"}, {"210", "297", "Sideways"},
                {"210", "297", ""},          {"0", "0", "Portrait"}};
  for (const Caso& c : guasti) {
    Platform::SaveSettings(app, Grafici::SezioneStampante,
                           {{"PaperWidth", c.larghezza}, {"PaperHeight", c.altezza}, {"Orientation", c.orientamento}});
    EXPECT_EQ(nuova(), std::pair(QPageSize::A4, QPageLayout::Portrait))
        << c.larghezza << " x " << c.altezza << " " << c.orientamento;
  }
  Platform::DeleteSetting(app, Grafici::SezioneStampante);
}

TEST_F(Printer, DefaultLayoutFromThePrinter) {
  const auto area = Grafici::AreaStampabileStampante();
  ASSERT_TRUE(area);
  EXPECT_NEAR(area->Larghezza, 21.0 - 0.7, 1e-6);
  EXPECT_NEAR(area->Altezza, 29.7 - 0.7, 1e-6);
  Grafici::ImpostaPaginaPredefinita();
  EXPECT_EQ(Grafici::Opzioni.Stampa.Verticale, -1);
  EXPECT_NEAR(Grafici::Opzioni.Stampa.Destro[AreaGrafico], 19.8, 1e-5);
}

TEST_F(Printer, PageBreakIsDeferredAndEmptyJobPrintsNothing) {
  {
    Grafici::LavoroStampa job;
    Platform::PrinterSurface& s = job.Pagina();
    EXPECT_FALSE(s.IsActive()) << "the document begins with the first output";
    s.SetScaleMode(Platform::vbCentimeters);
    s.Print("First page", true);
    s.NewPage();
    EXPECT_DOUBLE_EQ(s.CurrentY, 0);
    EXPECT_TRUE(job.Fine());
  }
  EXPECT_TRUE(TestSupport::PdfIntegro(Pdf(), 1)) << "no blank sheet after the last page break";

  QFile::remove(Pdf());
  {
    Grafici::LavoroStampa job;
    EXPECT_TRUE(job.Fine());
  }
  EXPECT_FALSE(QFile::exists(Pdf())) << "a job without output makes no document";
}

TEST_F(Printer, LineThatDoesNotFitGoesToTheTopOfANewPage) {
  {
    Grafici::LavoroStampa job;
    Platform::PrinterSurface& s = job.Pagina();
    s.SetScaleMode(Platform::vbCentimeters);
    s.FontName = "Liberation Serif";
    s.FontSize = 12;
    s.Print("Top line", true);
    s.CurrentY = s.ScaleHeight() - s.TextHeight("X") / 2;
    s.CurrentX = 3;
    s.Print("Overflowing line", true);
    EXPECT_EQ(s.Pages(), 2);
    EXPECT_NEAR(s.CurrentY, s.TextHeight("X"), 1e-9) << "printed at the top of the new page";
    s.NewPage();
    s.NewPage();
    EXPECT_TRUE(job.Fine());
  }
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 2));
  const QStringList pages = Text().split('\f');
  ASSERT_GE(pages.size(), 2);
  EXPECT_FALSE(pages[0].contains("Overflowing"));
  EXPECT_TRUE(pages[0].contains("Top line"));
  EXPECT_EQ(pages[1].trimmed(), "Overflowing line");
}

TEST_F(Printer, JobAsksForItsOwnResolution) {
  EXPECT_EQ(Grafici::Stampante().resolution(), 600);
  {
    Grafici::LavoroStampa job(300);
    EXPECT_DOUBLE_EQ(job.Pagina().DpiX(), 300);
    job.Pagina().SetScaleMode(Platform::vbCentimeters);
    EXPECT_NEAR(job.Pagina().ScaleWidth(), 20.3, 0.03);
    job.Pagina().Line(0, 0, 5, 5, 0);
    EXPECT_TRUE(job.Fine());
  }
  EXPECT_EQ(Grafici::Stampante().resolution(), 600) << "given back after the job";
}

TEST_F(Printer, FailingJobIsReportedAndDiscarded) {
  Grafici::StampaSuFilePdf(dir_.filePath("no/such/folder/out.pdf"));
  TestSupport::ScriptedMessages msgs;
  EXPECT_EQ(Grafici::ControllaStampante("x"), -1);
  Grafici::LavoroStampa job;
  job.Pagina().Print("text", true);
  EXPECT_TRUE(job.Pagina().Failed());
  EXPECT_FALSE(job.Fine());
  ASSERT_EQ(msgs.Shown().size(), 1u);
  EXPECT_EQ(msgs.Shown()[0].prompt,
            LOADTXT2::Testo(LOADTXT2::MsgBox, 80) + " " +
                Platform::PathInText(Platform::PathFromQString(dir_.filePath("no/such/folder/out.pdf"))) + "\n" +
                LOADTXT2::Testo(LOADTXT2::MsgBox, 103));
  EXPECT_EQ(msgs.Shown()[0].style, Platform::vbCritical);
  EXPECT_FALSE(job.Fine()) << "reported once";
  EXPECT_EQ(msgs.Shown().size(), 1u);
}

TEST_F(Printer, CancelledJobLeavesNoFile) {
  {
    Grafici::LavoroStampa job;
    job.Pagina().Print("half a job", true);
    job.Annulla();
  }
  EXPECT_FALSE(QFile::exists(Pdf()));
}

using TestSupport::Contenuto;

// A PDF file takes the named file's place only whole: a job that fails or is dropped
// keeps the file it would have replaced byte for byte; one that prints replaces it, with
// the old file's permissions; neither leaves a temporary file behind.
TEST_F(Printer, AJobReplacesTheNamedFileOnlyWhenItPrinted) {
  const QByteArray vecchio = "%PDF-1.4 the user's earlier printout";
  ASSERT_TRUE(TestSupport::ScriviFile(Pdf(), vecchio));
  ASSERT_TRUE(QFile::setPermissions(Pdf(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  TestSupport::ScriptedMessages msgs;
  {
    Grafici::LavoroStampa job;
    job.Pagina().Print("half a job", true);
    job.Annulla();
  }
  EXPECT_EQ(Contenuto(Pdf()), vecchio) << "a dropped job";
  {
    Grafici::LavoroStampa job;
    job.Pagina().Print("a page that will not end well", true);
    // The document cannot end: its file was taken away while the job wrote it.
    for (const QString& f : QDir(dir_.path()).entryList({"out.pdf.*"}, QDir::Files)) QFile::remove(dir_.filePath(f));
    EXPECT_FALSE(job.Fine());
  }
  EXPECT_EQ(Contenuto(Pdf()), vecchio) << "a failed job";
  ASSERT_EQ(msgs.Shown().size(), 1u);
  EXPECT_EQ(msgs.Shown()[0].prompt, LOADTXT2::Testo(LOADTXT2::MsgBox, 80) + " " + Platform::ToLatin1(Pdf()));
  EXPECT_EQ(QDir(dir_.path()).entryList({"out.pdf*"}, QDir::Files), QStringList{"out.pdf"});
  {
    Grafici::LavoroStampa job;
    job.Pagina().Print("the new printout", true);
    EXPECT_TRUE(job.Fine());
  }
  EXPECT_TRUE(Platform::PdfComplete(Contenuto(Pdf())));
  // Owner, group and others (the "user" flags say what this process may do).
  EXPECT_EQ(QFileInfo(Pdf()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  EXPECT_EQ(QDir(dir_.path()).entryList({"out.pdf*"}, QDir::Files), QStringList{"out.pdf"});
  EXPECT_EQ(msgs.Shown().size(), 1u);
}

// What proves a PDF whole: a printout passes; the same cut anywhere, or with a gap, fails.
TEST_F(Printer, APdfCutShortOrWithAGapIsNotWhole) {
  {
    Grafici::LavoroStampa job;
    for (int riga = 0; riga < 60; ++riga) job.Pagina().Print("line " + std::to_string(riga) + " of the printout", true);
    job.Pagina().NewPage();
    job.Pagina().Print("second page", true);
    ASSERT_TRUE(job.Fine());
  }
  const QByteArray intero = Contenuto(Pdf());
  ASSERT_GT(intero.size(), 2000);
  EXPECT_TRUE(Platform::PdfComplete(intero));
  EXPECT_TRUE(Platform::PdfComplete(intero + "\n")) << "white space after the end marker";
  for (qsizetype n : {qsizetype(0), qsizetype(5), qsizetype(100), intero.size() / 3, intero.size() / 2,
                      intero.size() - 200, intero.size() - 7, intero.size() - 2})
    EXPECT_FALSE(Platform::PdfComplete(intero.left(n))) << "cut at " << n << " of " << intero.size();
  // A buffer's worth lost in the middle, the rest written: the end looks right, the
  // objects after the gap stand elsewhere than the table says.
  QByteArray buco = intero;
  buco.remove(intero.size() / 3, 512);
  EXPECT_FALSE(Platform::PdfComplete(buco));
  EXPECT_FALSE(Platform::PdfComplete(QByteArray(intero.size(), 'o')));
}

TEST_F(Printer, MakersLogoOnThePrintedPage) {
  {
    Grafici::LavoroStampa job;
    job.Pagina().SetScaleMode(Platform::vbCentimeters);
    Grafici::StampaMarchio(job.Pagina());
    EXPECT_TRUE(job.Fine());
  }
  ASSERT_TRUE(TestSupport::PdfIntegro(Pdf(), 1));
  const QImage page = TestSupport::PaginaPdf(Pdf(), 100);
  ASSERT_FALSE(page.isNull());
  // At 100 dpi: margin 13.8 dots, printable width 20.3 cm = 799.2 dots, logo 252 x 78.7.
  const auto dots = [](double cm) { return int(cm / 2.54 * 100); };
  const int right = dots(0.35 + 20.3), left = right - dots(6.4), top = dots(0.35), bottom = top + dots(2);
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += qGray(page.pixel(x, y)) < 200;
    return n;
  };
  EXPECT_GT(inked(left + 3, top + 3, left + dots(2), bottom - 3), 500) << "the dark tile";
  EXPECT_GT(inked(left + dots(2.2), top + 3, right - 3, bottom - 3), 100) << "the company name";
  EXPECT_EQ(inked(0, 0, left - 3, page.height()), 0) << "nothing else on the page";
  EXPECT_EQ(inked(left, bottom + 3, page.width(), page.height()), 0);
}

// Graph window > File > Print to PDF files: one written, one under a file-size limit that
// fails with its message, then two more written whole, each read back. The printer the
// session keeps must come back from the failed write.
TEST(PrinterAfterAFailedPdf, TheNextPrintoutsAreWrittenWhole) {
  TestSupport::CartellaProgrammaPrivata programma;
  Avvio::AzzeraStatoProgramma();
  Grafici::StampaSuStampanteDiSistema();
  ASSERT_TRUE(Grafici::StampaPdf()) << "the test main gives the program a machine without printers";
  FRMMENU menu; // the graph window's commands
  std::string cartella = Platform::PathFromQString(TestSupport::SourceDir() + "/bench/motori"), nome = "porta125.zrv";
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(cartella, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  Grafici::Opzioni.Flag.ProveNascoste.fill(0);
  Grafici::RipristinaImpostazioniStampa();
  CURVE c;
  c.resize(1280, 900);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));

  QTemporaryDir uscita;
  QString risposta;
  const Grafici::ChiediFilePdf prima =
      Grafici::SetChiediFilePdf([&risposta](const QString&) { return std::optional<QString>(risposta); });
  TestSupport::ScriptedMessages msgs;
  // File > Print, confirmed; the messages it showed besides the confirmation.
  auto stampa = [&](const char* file) {
    risposta = uscita.filePath(QString::fromLatin1(file));
    msgs.Clear();
    msgs.Answer(Platform::vbYes);
    c.FileItem[12]->trigger();
    std::vector<std::string> altri;
    for (size_t i = 1; i < msgs.Shown().size(); ++i) altri.push_back(msgs.Shown()[i].prompt);
    return altri;
  };
  EXPECT_TRUE(stampa("first.pdf").empty());
  EXPECT_TRUE(TestSupport::PdfIntegro(uscita.filePath("first.pdf"), 1));
  const QString testo = TestSupport::TestoPdf(uscita.filePath("first.pdf"));

  // Under a file-size limit the PDF cannot be written: its message, and no file.
  rlimit vecchio{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vecchio), 0);
  rlimit limite = vecchio;
  limite.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  const auto fallita = stampa("full.pdf");
  ::setrlimit(RLIMIT_FSIZE, &vecchio);
  ASSERT_EQ(fallita.size(), 1u);
  EXPECT_EQ(fallita[0], LOADTXT2::Testo(LOADTXT2::MsgBox, 80) + " " + Platform::PathInText(Platform::PathFromQString(uscita.filePath("full.pdf"))));
  EXPECT_FALSE(QFile::exists(uscita.filePath("full.pdf")));

  // With the limit lifted, the next two printouts are written whole, as the first was.
  for (const char* file : {"second.pdf", "third.pdf"}) {
    SCOPED_TRACE(file);
    const auto altri = stampa(file);
    EXPECT_TRUE(altri.empty()) << altri.front();
    EXPECT_TRUE(TestSupport::PdfIntegro(uscita.filePath(QString::fromLatin1(file)), 1));
    EXPECT_EQ(TestSupport::TestoPdf(uscita.filePath(QString::fromLatin1(file))).size(), testo.size())
        << "the same page";
  }
  Grafici::SetChiediFilePdf(prima);
  Grafici::StampaSuStampanteDiSistema();
}
