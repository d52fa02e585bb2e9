#include "report/Stampante.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <cmath>

#include "core/LOADTXT2.h"
#include "core/Percorsi.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "project/CommonDialogForm.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"
#include "project/Titoli.h"

namespace Grafici {

namespace {

std::unique_ptr<QPrinter>& Istanza() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

StampantiMacchina& Macchina() {
  static StampantiMacchina s = StampantiDelSistema();
  return s;
}

// A job on a PDF printer asks its file name, unless one file was given for every job.
bool NomeFisso = false;
// The printer is one of the machine's (made for its default printer, or a queue chosen in
// the set-up), not the PDF choice nor a file given: it is followed while the program runs.
bool DellaMacchina = false;
// The folder of the last PDF file written; empty: the project folder.
QString CartellaPdf;

QString ConPdf(const QString& nome) {
  return nome.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? nome : nome + QStringLiteral(".pdf");
}

// The PDF file's name, asked as Save As asks a project's: a name the file system cannot hold
// is refused saying so, before the print begins.
class DialogoPdf : public QFileDialog {
public:
  DialogoPdf(QWidget* owner, const QString& proposto)
      : QFileDialog(owner, Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 82)),
                    QFileInfo(proposto).absolutePath(), QStringLiteral("PDF (*.pdf)")) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    CommonDialog::TieniAccettaPerNomiLunghi(this);
    selectFile(QFileInfo(proposto).fileName());
  }
  void accept() override {
    const QString percorso = CommonDialog::PercorsoNelNome(this);
    if (!percorso.isEmpty() && !QFileInfo(percorso).isDir() && !CommonDialog::NomeScrivibile(ConPdf(percorso))) return;
    QFileDialog::accept();
  }
};

std::optional<QString> ChiediConDialogo(const QString& proposto) {
  DialogoPdf d(QApplication::activeWindow(), proposto);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty() || d.selectedFiles().first().isEmpty())
    return std::nullopt;
  return ConPdf(d.selectedFiles().first());
}

ChiediFilePdf& Chiedi() {
  static ChiediFilePdf f = ChiediConDialogo;
  return f;
}

// The PDF choice: A4 portrait, the file named by each job.
std::unique_ptr<QPrinter> NuovaStampantePdf() {
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
  return p;
}

// The printed test's name with .pdf, in the folder used last.
QString FileProposto(int16_t stampata) {
  const int numero = stampata >= 1 && stampata <= Generale::MassimoProve ? stampata : Generale::ProvaCorrente;
  const auto t = static_cast<int16_t>(std::clamp<int>(numero, 1, Generale::MassimoProve));
  QString nome = QFileInfo(Platform::ShownText(Generale::NomeFileMostrato(t)).trimmed()).completeBaseName();
  if (nome.isEmpty()) nome = Platform::ShownText(Generale::NomeProvaMostrato(t)).trimmed();
  if (nome.isEmpty()) nome = QStringLiteral("Zarvel");
  const QString cartella =
      CartellaPdf.isEmpty() ? Platform::PathToQString(Generale::CartellaOppureDocumenti(LoadSaveFile::CartellaCorrente))
                            : CartellaPdf;
  return QDir(cartella).filePath(nome + QStringLiteral(".pdf"));
}

// The printer set-up: the printer, its paper and orientation. Nothing is printed by it,
// so it offers no page range and no selection, it is named as its menu item is, and its
// accept button reads OK, not Print.
bool DialogoPredefinito(QPrinter& printer) {
  QPrintDialog dialogo(&printer, QApplication::activeWindow());
  dialogo.setWindowTitle(Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Preview, 2)));
  dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (auto* bottoni = dialogo.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = bottoni->button(QDialogButtonBox::Ok))
      ok->setText(QStringLiteral("&") + Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Common, 1)));
  return dialogo.exec() == QDialog::Accepted;
}

DialogoStampante& Dialogo() {
  static DialogoStampante d = DialogoPredefinito;
  return d;
}

// A job that failed can leave the printer's engine failing every later job (the PDF
// writer keeps the error of a short write for good): the next job then starts from a new
// printer with the same settings.
bool Guasta = false;

std::unique_ptr<QPrinter> StessaStampante(const QPrinter& v) {
  const bool nativa = v.outputFormat() == QPrinter::NativeFormat;
  auto n = nativa ? std::make_unique<QPrinter>(QPrinterInfo::printerInfo(v.printerName()), QPrinter::HighResolution)
                  : std::make_unique<QPrinter>(QPrinter::HighResolution);
  n->setOutputFormat(v.outputFormat());
  if (!v.outputFileName().isEmpty()) n->setOutputFileName(v.outputFileName());
  n->setResolution(v.resolution());
  n->setPageLayout(v.pageLayout());
  n->setFullPage(v.fullPage());
  n->setColorMode(v.colorMode());
  n->setCopyCount(v.copyCount());
  n->setCollateCopies(v.collateCopies());
  n->setDuplex(v.duplex());
  n->setPageOrder(v.pageOrder());
  n->setDocName(v.docName());
  n->setCreator(v.creator());
  n->setPdfVersion(v.pdfVersion());
  n->setFontEmbeddingEnabled(v.fontEmbeddingEnabled());
  return n;
}

// Printable size in twips, whole: the set-up compares it before and after the dialog.
std::pair<long, long> AreaTwips(const QPrinter& printer) {
  const QRectF r = printer.pageRect(QPrinter::Point);
  return {std::lround(r.width() * 20), std::lround(r.height() * 20)};
}

} // namespace

void ApplicaCartaMemorizzata(QPrinter& p) {
  const std::string& app = LoadSaveFile::NomeImpostazioni;
  if (app.empty()) return;
  auto leggi = [&app](const char* chiave) {
    return QString::fromStdString(Platform::GetSetting(app, SezioneStampante, chiave));
  };
  bool okL = false, okA = false;
  const double larghezza = leggi("PaperWidth").toDouble(&okL), altezza = leggi("PaperHeight").toDouble(&okA);
  const QString orientamento = leggi("Orientation");
  // Anything but a paper a printer could hold, and a known orientation, is ignored.
  const auto plausibile = [](double mm) { return std::isfinite(mm) && mm >= 10 && mm <= 5000; };
  if (!okL || !okA || !plausibile(larghezza) || !plausibile(altezza)) return;
  if (orientamento != QLatin1String("Portrait") && orientamento != QLatin1String("Landscape")) return;
  const QPageSize carta(QSizeF(larghezza, altezza), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  if (carta.isValid()) p.setPageSize(carta);
  p.setPageOrientation(orientamento == QLatin1String("Landscape") ? QPageLayout::Landscape : QPageLayout::Portrait);
}

namespace {
// What the user chose in a printer dialog, kept for the next start.
void MemorizzaCarta(const QPrinter& p) {
  if (LoadSaveFile::NomeImpostazioni.empty()) return;
  const QPageLayout l = p.pageLayout();
  const QSizeF mm = l.pageSize().size(QPageSize::Millimeter);
  Platform::SaveSettings(LoadSaveFile::NomeImpostazioni, SezioneStampante,
                         {{"PaperWidth", QString::number(mm.width()).toStdString()},
                          {"PaperHeight", QString::number(mm.height()).toStdString()},
                          {"Orientation", l.orientation() == QPageLayout::Landscape ? "Landscape" : "Portrait"}});
}
} // namespace

StampantiMacchina StampantiDelSistema() {
  return {[]() -> std::unique_ptr<QPrinter> {
            const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
            if (predefinita.isNull()) return nullptr;
            return std::make_unique<QPrinter>(predefinita, QPrinter::HighResolution);
          },
          [](const QPrinter& p) {
            return p.outputFormat() == QPrinter::NativeFormat &&
                   QPrinterInfo::availablePrinterNames().contains(p.printerName());
          }};
}

StampantiMacchina SetStampantiMacchina(StampantiMacchina s) {
  StampantiMacchina prima = std::move(Macchina());
  Macchina() = std::move(s);
  return prima;
}

namespace {
// Whether the machine has this printer now.
bool MacchinaLaTiene(const QPrinter& p) { return Macchina().ancora && Macchina().ancora(p); }

// The program's printer from now on; `dellaMacchina`: one of the machine's printers. One of
// them that writes a file it was given (a stand-in) takes every job into it.
void Adotta(std::unique_ptr<QPrinter> p, bool dellaMacchina) {
  DellaMacchina = dellaMacchina;
  NomeFisso = dellaMacchina && p->outputFormat() == QPrinter::PdfFormat && !p->outputFileName().isEmpty();
  Istanza() = std::move(p);
}
} // namespace

QPrinter& Stampante() {
  auto& p = Istanza();
  if (!p) {
    std::unique_ptr<QPrinter> predefinita = Macchina().predefinita ? Macchina().predefinita() : nullptr;
    // A default printer the machine no longer has by the time it is made (its server
    // stopping meanwhile) is no printer.
    if (predefinita && !MacchinaLaTiene(*predefinita)) predefinita.reset();
    const bool dellaMacchina = predefinita != nullptr;
    Adotta(predefinita ? std::move(predefinita) : NuovaStampantePdf(), dellaMacchina);
    ApplicaCartaMemorizzata(*p);
  }
  return *p;
}

namespace {
// A printer of the machine's that has gone gives way to what the machine has now, keeping
// the paper set up in this run: its size, orientation and margins, so that the page layout
// made for it still fits (a printer that cannot keep those margins keeps the rest).
void SeguiLaMacchina() {
  auto& p = Istanza();
  if (!p || !DellaMacchina || MacchinaLaTiene(*p)) return;
  const QPageLayout carta = p->pageLayout();
  p.reset();
  QPrinter& nuova = Stampante();
  if (!nuova.setPageLayout(carta)) {
    nuova.setPageSize(carta.pageSize());
    nuova.setPageOrientation(carta.orientation());
  }
}
} // namespace

bool StampaPdf() { return Stampante().outputFormat() == QPrinter::PdfFormat; }

ChiediFilePdf SetChiediFilePdf(ChiediFilePdf f) {
  ChiediFilePdf prima = std::move(Chiedi());
  Chiedi() = f ? std::move(f) : ChiediFilePdf(ChiediConDialogo);
  return prima;
}

void StampaSuFilePdf(const QString& percorso, double margineMm, int risoluzione, bool orizzontale,
                     QPageSize::PageSizeId formato) {
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setOutputFileName(percorso);
  p->setResolution(risoluzione);
  p->setPageLayout(QPageLayout(QPageSize(formato), orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(margineMm, margineMm, margineMm, margineMm), QPageLayout::Millimeter));
  Istanza() = std::move(p);
  NomeFisso = true;
  DellaMacchina = false;
}

void StampaSuStampanteDiSistema() {
  Istanza().reset();
  Stampante();
}

std::optional<AreaStampabile> AreaStampabileStampante() {
  const QRectF r = Stampante().pageRect(QPrinter::Millimeter);
  if (!(r.width() > 0) || !(r.height() > 0)) return std::nullopt;
  return AreaStampabile{r.width() / 10.0, r.height() / 10.0};
}

DialogoStampante SetDialogoStampante(DialogoStampante d) {
  DialogoStampante prima = std::move(Dialogo());
  Dialogo() = d ? std::move(d) : DialogoStampante(DialogoPredefinito);
  return prima;
}

bool MostraDialogoStampante() {
  // The dialog works on a copy: the system's printer dialog sets the printer it is shown on
  // as its list of printers moves (to another queue when the PDF choice is shown), whether
  // it is then accepted or not. Only an accepted choice becomes the program's printer.
  const QPrinter& attuale = Stampante();
  std::unique_ptr<QPrinter> scelta = StessaStampante(attuale);
  if (!Dialogo()(*scelta)) return false;
  const bool stessaUscita = scelta->outputFormat() == attuale.outputFormat() &&
                            scelta->printerName() == attuale.printerName() &&
                            scelta->outputFileName() == attuale.outputFileName();
  // A queue of the machine's chosen is followed as the machine's default is; anything else
  // newly chosen is the PDF choice, whose jobs ask their file names. The same output keeps
  // what it was (a file given for every job stays so).
  if (MacchinaLaTiene(*scelta)) Adotta(std::move(scelta), true);
  else if (!stessaUscita) Adotta(std::move(scelta), false);
  else Istanza() = std::move(scelta);
  MemorizzaCarta(Stampante());
  return true;
}

int16_t ControllaStampante(const std::string& messaggio) {
  SeguiLaMacchina();
  const QPrinter& p = Stampante();
  // The PDF choice and a file given can always be written; a printer of the machine's while
  // the machine has it.
  const bool usabile = DellaMacchina ? (p.outputFormat() == QPrinter::PdfFormat || p.isValid()) && MacchinaLaTiene(p)
                                     : p.outputFormat() == QPrinter::PdfFormat;
  if (usabile) return -1;
  Platform::MsgBox(messaggio + ".", Platform::vbCritical);
  return 0;
}

void ImpostaStampante(int16_t& risultato) {
  if (!ControllaStampante(LOADTXT2::Testo(LOADTXT2::MsgBox, 11))) return;
  const auto prima = AreaTwips(Stampante());
  // The dialog sets paper, orientation and output on the program's printer itself.
  if (!MostraDialogoStampante() || AreaTwips(Stampante()) == prima) {
    risultato = -1;
    return;
  }
  ImpostaPaginaPredefinita();
  risultato = 0;
}

void ImpostaPaginaPredefinita() { PaginaPredefinita(Opzioni.Stampa, AreaStampabileStampante()); }

void RipristinaImpostazioniStampa() { RipristinaStili(Opzioni.Stampa, AreaStampabileStampante()); }

LavoroStampa::LavoroStampa(int risoluzione, int16_t prova) {
  if (Guasta) {
    Istanza() = StessaStampante(Stampante());
    Guasta = false;
  }
  QPrinter& p = Stampante();
  if (p.outputFormat() == QPrinter::PdfFormat && !NomeFisso) {
    const std::optional<QString> nome = Chiedi()(FileProposto(prova));
    if (nome) {
      filePdf_ = *nome;
      p.setOutputFileName(filePdf_);
      CartellaPdf = QFileInfo(filePdf_).absolutePath();
    } else {
      // Drawn on a printer of its own that never writes, so the callers run as always.
      annullato_ = true;
      scarto_ = NuovaStampantePdf();
      scarto_->setOutputFileName(
          QDir(QDir::tempPath())
              .filePath(QStringLiteral("zarvel-scarto-%1.pdf").arg(QCoreApplication::applicationPid())));
      pagina_ = std::make_unique<Platform::PrinterSurface>(*scarto_, risoluzione);
      return;
    }
  } else if (p.outputFormat() == QPrinter::PdfFormat) {
    filePdf_ = p.outputFileName();
  }
  pagina_ = std::make_unique<Platform::PrinterSurface>(p, risoluzione);
}

LavoroStampa::~LavoroStampa() {
  if (!finito_) Fine();
}

bool LavoroStampa::Fine() {
  if (finito_) return !annullato_ && !perso_ && !pagina_->Failed();
  finito_ = true;
  if (annullato_) {
    pagina_->Abort();
    return false;
  }
  const bool riuscito = pagina_->EndDoc();
  if (!riuscito) {
    pagina_->Abort(); // removes what was half written
    Guasta = true;
  }
  // The PDF choice keeps the file named last: the next job asks its own name anyway, and
  // a printer given no file name turns to the machine's first queue.
  // A queue that went while the job was made takes nothing, and its print system says
  // nothing of it: the job is reported, and the next printout follows the machine.
  if (riuscito && DellaMacchina && !MacchinaLaTiene(Stampante())) {
    perso_ = true;
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 11) + ".", Platform::vbCritical);
    return false;
  }
  if (riuscito) return true;
  if (!filePdf_.isEmpty()) {
    // The cause, where it is known, in words the user can act on.
    const std::string percorso = Platform::PathFromQString(filePdf_);
    std::string testo = LOADTXT2::Testo(LOADTXT2::MsgBox, 80) + " " + Platform::PathInText(percorso);
    const std::string motivo = LUCI::MotivoScritturaFallita(percorso, pagina_->PdfFailure());
    if (motivo != LOADTXT2::Testo(LOADTXT2::MsgBox, 24)) testo += "\n" + motivo;
    Platform::MsgBox(testo, Platform::vbCritical);
  } else Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 11) + ".", Platform::vbCritical);
  return false;
}

void LavoroStampa::Annulla() {
  finito_ = true;
  pagina_->Abort();
  if (!annullato_) Guasta = true; // the printer's own job was aborted
}

} // namespace Grafici
