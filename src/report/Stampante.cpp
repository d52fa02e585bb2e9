#include "report/Stampante.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "core/LOADTXT2.h"
#include "platform/MessageService.h"

namespace Grafici {

namespace {

std::unique_ptr<QPrinter>& Istanza() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

// The next dialog offers the printer alone: no print to file, no page range, no selection.
bool SoloStampante = false;

bool DialogoPredefinito(QPrinter& printer) {
  QPrintDialog dialogo(&printer, QApplication::activeWindow());
  if (SoloStampante) {
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  }
  return dialogo.exec() == QDialog::Accepted;
}

DialogoStampante& Dialogo() {
  static DialogoStampante d = DialogoPredefinito;
  return d;
}

// Printable size in twips, whole: the set-up compares it before and after the dialog.
std::pair<long, long> AreaTwips(const QPrinter& printer) {
  const QRectF r = printer.pageRect(QPrinter::Point);
  return {std::lround(r.width() * 20), std::lround(r.height() * 20)};
}

} // namespace

QPrinter& Stampante() {
  auto& p = Istanza();
  if (!p) {
    const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
    p = predefinita.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                             : std::make_unique<QPrinter>(predefinita, QPrinter::HighResolution);
  }
  return *p;
}

void StampaSuFilePdf(const QString& percorso, double margineMm, int risoluzione, bool orizzontale) {
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setOutputFileName(percorso);
  p->setResolution(risoluzione);
  p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(margineMm, margineMm, margineMm, margineMm), QPageLayout::Millimeter));
  Istanza() = std::move(p);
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

bool MostraDialogoStampante(bool soloStampante) {
  SoloStampante = soloStampante;
  const bool esito = Dialogo()(Stampante());
  SoloStampante = false;
  return esito;
}

int16_t ControllaStampante(const std::string& messaggio) {
  const QPrinter& p = Stampante();
  const bool pdf = p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty();
  const bool installata =
      p.outputFormat() == QPrinter::NativeFormat && p.isValid() && !QPrinterInfo::availablePrinterNames().isEmpty();
  if (pdf || installata) return -1;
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

LavoroStampa::LavoroStampa(int risoluzione)
    : pagina_(std::make_unique<Platform::PrinterSurface>(Stampante(), risoluzione)) {}

LavoroStampa::~LavoroStampa() {
  if (!finito_) Fine();
}

bool LavoroStampa::Fine() {
  if (finito_) return !pagina_->Failed();
  finito_ = true;
  if (pagina_->EndDoc()) return true;
  pagina_->Abort();
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 11) + ".", Platform::vbCritical);
  return false;
}

void LavoroStampa::Annulla() {
  finito_ = true;
  pagina_->Abort();
}

} // namespace Grafici
