#pragma once
// Fixture of the printing tests: a private program folder with a copy of the shipped
// language file (loaded), the options reset, and the program's printer sent to a PDF
// file of that folder (A4, 3.5 mm margins, 600 dpi).
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "platform/Path.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "report/Stampante.h"

class PrintFolder : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    LoadSaveFile::CartellaProgramma = Platform::PathFromQString(dir_.path()) + "/";
    const QString shipped = TestSupport::ProgramDir() + "/" + QString::fromStdString(App::ProductName) + ".lng";
    ASSERT_TRUE(QFile::copy(shipped, dir_.filePath("Zarvel.lng"))) << shipped.toStdString();
    LOADTXT2::CaricaLingua();
    Grafici::Opzioni = OpzioniGrafici{};
    Generale::OpzioniRiserva = OpzioniRiserva{};
    Grafici::StampaSuFilePdf(Pdf());
    Grafici::SetDialogoStampante(nullptr);
  }
  void TearDown() override {
    Grafici::SetDialogoStampante(nullptr);
    LOADTXT2::CancellaFileLinguaTemporaneo();
  }
  QString Pdf() const { return dir_.filePath("out.pdf"); }
  // Output of a poppler tool on the PDF; empty when the tool is missing.
  static QString Tool(const QString& name, const QStringList& args) { return TestSupport::Strumento(name, args); }
  int Pages() const {
    const QString info = Tool("pdfinfo", {Pdf()});
    const qsizetype at = info.indexOf("Pages:");
    return at < 0 ? -1 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
  }
  QString Text() const { return TestSupport::TestoPdf(Pdf()); }
  QTemporaryDir dir_;
};

// The printer a start makes, which without an installed printer is the PDF choice: while
// this lives, the file name each job proposes is recorded (its name alone) and the job is
// cancelled, as the user who cancels the name.
class NomiPdfProposti {
public:
  NomiPdfProposti() {
    Grafici::StampaSuStampanteDiSistema();
    prima_ = Grafici::SetChiediFilePdf([this](const QString& proposto) {
      nomi.push_back(QFileInfo(proposto).fileName());
      return std::optional<QString>();
    });
  }
  ~NomiPdfProposti() {
    Grafici::SetChiediFilePdf(prima_);
    Grafici::StampaSuStampanteDiSistema();
  }
  NomiPdfProposti(const NomiPdfProposti&) = delete;
  NomiPdfProposti& operator=(const NomiPdfProposti&) = delete;
  std::vector<QString> nomi;

private:
  Grafici::ChiediFilePdf prima_;
};

// A print folder with the standard print styles for the printer's paper, units in their
// internal choice and test 1 loaded with a crank of 54 x 54.5 x 110 mm at 12500 rpm.
class PaginaConProva : public PrintFolder {
protected:
  void SetUp() override {
    PrintFolder::SetUp();
    Grafici::RipristinaImpostazioniStampa();
    Generale::ProvaCorrente = 1;
  }
  static void Prova(int t, const char* nome, const char* note) {
    DatiProva& d = Generale::Prove[size_t(t)];
    d.NomeFile = nome;
    d.Note = note;
    d.Manovellismo.Alesaggio = 54;
    d.Manovellismo.Corsa = 54.5f;
    d.Manovellismo.LunghezzaBiella = 110;
    d.Manovellismo.RegimeStudio = 12500;
  }
};
