#pragma once
// The program's printer: one QPrinter that every printout uses (the machine's default
// printer, or a PDF file), the printer check, the printer set-up and print jobs on it.
// Set-up choices last for the run, paper and orientation across starts. A PDF file is
// always one of the choices, and the default without an installed printer: each job
// printed to it asks for its file name.
// Tests answer the printer dialog through SetDialogoStampante and the file name through
// SetChiediFilePdf, or send every job to one file with StampaSuFilePdf; the machine's
// printers come to the program through SetStampantiMacchina, which the tests set.
#include <QPageSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/SurfacePrinter.h"
#include "report/PaginaStampaLayout.h"

class QPrinter;

namespace Grafici {

// Where the program finds the machine's printers: its default printer, made as a printer
// object (none when the machine has no default printer: the PDF choice is then the
// printer), and whether the machine has a given printer now (`ancora`: one it made, or a
// queue the printer set-up chose; never the PDF choice), which the program asks at every
// printout and set-up, as queues come and go and print servers stop while it runs. The
// program asks the system; tests set their own, so that no test sees or prints on a
// printer of the machine it runs on: empty functions are a machine without printers, and a
// stand-in printer a test makes is taken as the machine's (one that writes a PDF file it
// was given takes every job into that file, no name asked).
struct StampantiMacchina {
  std::function<std::unique_ptr<QPrinter>()> predefinita;
  std::function<bool(const QPrinter&)> ancora;
};
// The system's printers (Qt's print support: the default printer, the printers installed).
StampantiMacchina StampantiDelSistema();
// From the next printer made on (StampaSuStampanteDiSistema, a start) the machine's printers
// are these; returns the previous ones.
StampantiMacchina SetStampantiMacchina(StampantiMacchina s);

// The one printer. Made on first use for the machine's default printer, on the paper
// and in the orientation the user chose last.
QPrinter& Stampante();
// The paper and orientation accepted last in a printer dialog are kept across starts
// (settings application LoadSaveFile::NomeImpostazioni, this section), so that the page
// layout made for them is the one used after a restart. Every printer made for the
// user's printouts is given them here; a setting missing or damaged leaves the printer's
// own paper.
inline const std::string SezioneStampante = "Printer";
void ApplicaCartaMemorizzata(QPrinter& p);
// From now on every printout goes to this PDF file: paper of the given size (A4 unless
// said) in the given orientation, the same margin on every side (mm), the given
// resolution (dots per inch).
void StampaSuFilePdf(const QString& percorso, double margineMm = 3.5, int risoluzione = 600, bool orizzontale = false,
                     QPageSize::PageSizeId formato = QPageSize::A4);
// Back to the machine's default printer (a new printer object, default settings but the
// stored paper and orientation); with none installed, the PDF choice.
void StampaSuStampanteDiSistema();
// True when the printer prints to a PDF file.
bool StampaPdf();

// Asks the name of the PDF file of one job, proposing a path; none when cancelled. The
// default shows the save dialog; tests install one that answers. Returns the previous one.
using ChiediFilePdf = std::function<std::optional<QString>(const QString& proposto)>;
ChiediFilePdf SetChiediFilePdf(ChiediFilePdf f);

// Printable width and height of the printer's paper, cm; none when it cannot be queried.
std::optional<AreaStampabile> AreaStampabileStampante();

// The printer set-up dialog: true when the user accepted it. The dialog is shown on a copy
// of the program's printer, which becomes the program's printer only when accepted (the
// paper and orientation are then stored); a printer of the machine's chosen there is
// followed as its default printer is. The default shows QPrintDialog as a set-up (no page
// range, an OK button); tests install one that answers. Returns the previous one.
using DialogoStampante = std::function<bool(QPrinter&)>;
DialogoStampante SetDialogoStampante(DialogoStampante d);
bool MostraDialogoStampante();

// -1 when a printer is usable (the machine's printer the program prints on is still there,
// or the output is a PDF file, which it always can be); otherwise shows `messaggio`
// followed by "." as a critical message and returns 0. A printer of the machine's that the
// machine no longer has gives way first, on the same paper (its margins too, where the new
// printer takes them), to what it has now: its default printer, or the PDF choice, as a
// start would find them.
int16_t ControllaStampante(const std::string& messaggio);
// Printer set-up. risultato: -1 nothing changed (cancelled, or same printable size),
// 0 the paper changed and the default layout was applied; untouched without a printer.
void ImpostaStampante(int16_t& risultato);
// Default layout / standard styles for the paper in the printer now.
void ImpostaPaginaPredefinita();
void RipristinaImpostazioniStampa();

// One printout on the program's printer. The document begins with the first output;
// a resolution above 0 is asked of the printer for this job only (and given back).
// Printing to PDF, the job first asks its file name (the name of the test printed,
// `prova`, or of the current test when 0, with .pdf in the folder used last); a cancelled
// name drops the job quietly. Fine ends it; when anything
// of the job failed, it shows the no-printer message (for a PDF file: that the file
// could not be written, with its path) and discards the partial job; the next job then
// starts from a new printer with the same settings, as the failed one's engine may stay
// failing. A job for a printer of the machine's that the machine no longer has at its end
// (the queue removed meanwhile) reached nothing: it gets the no-printer message too.
// The destructor ends a job that was not ended.
class LavoroStampa {
public:
  explicit LavoroStampa(int risoluzione = 0, int16_t prova = 0);
  ~LavoroStampa();
  LavoroStampa(const LavoroStampa&) = delete;
  LavoroStampa& operator=(const LavoroStampa&) = delete;

  Platform::PrinterSurface& Pagina() { return *pagina_; }
  // True when the job went well (and printed), false after a reported failure.
  bool Fine();
  // Drops the job without a message (the user stopped it).
  void Annulla();
  // The user cancelled the PDF file's name: nothing is printed.
  bool Annullato() const { return annullato_; }

private:
  std::unique_ptr<QPrinter> scarto_; // what a cancelled job draws on, then drops
  std::unique_ptr<Platform::PrinterSurface> pagina_;
  QString filePdf_;
  bool finito_ = false, annullato_ = false;
  bool perso_ = false; // printed for a queue that had gone
};

} // namespace Grafici
