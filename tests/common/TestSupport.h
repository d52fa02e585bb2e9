#pragma once
// Helpers shared by the tests: scripted message boxes, the program folder, temp files.
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/MessageService.h"

namespace Grafici {
struct StampantiMacchina;
}

namespace TestSupport {

// How long a test waits for what the program does (a window coming up, a picture drawn)
// before it fails: far beyond what that takes on a busy machine, so that only a fault
// reaches it. A wait for a condition returns as soon as it holds.
constexpr int AttesaMs = 20000;
// Once the running test has failed, a wait gives up after this: a failing check ends its
// test within seconds, so that a table of cases whose rows all fail keeps within the
// test's time limit and its messages are seen.
constexpr int AttesaDopoFallimentoMs = 2000;
// The wait for what the program does now: AttesaMs, or AttesaDopoFallimentoMs once the
// running test has failed.
int Attesa();
// Each test's time limit, in seconds (ctest's: 300, 900 under the sanitizers).
constexpr int LimiteProvaS = ZARVEL_LIMITE_PROVA_S;
// The limit the near-limit stop keeps, in ms: LimiteProvaS, or ZARVEL_LIMITE_PROVA_MS (the
// support's own checks shorten it for a run of their own).
int LimiteProvaMs();
// The longest a wait counts work the program goes on with (a simulation run, a modal
// window that draws anew as it measures) as progress while nobody answers: a whole sweep
// on a busy machine, two fifths of the test's limit, so that a run or a window that never
// ends fails its test naming it and the test ends well within its limit.
constexpr int AttesaLavoroMs = LimiteProvaS * 1000 / 5 * 2;

// What is in front, for a failure's message: the modal window (its class, name and title),
// else the active window, else "no window"; with ", a simulation run going on" when one is.
std::string Davanti();

// Waits until `condizione` holds, for `attesaMs` at most (Attesa() unless said); failure
// names what was waited for (`cosa`), for how long, and what is in front.
::testing::AssertionResult AttendiChe(const std::function<bool()>& condizione, const std::string& cosa,
                                      int attesaMs = -1);

// The clock of a wait for the program's next window along a road: Avanza when one came.
// A simulation run that goes on keeps the wait open, for AttesaLavoroMs at most since the
// last window came; Scaduta (asked at every look) tells when it is over, and Durata says
// for how long it waited and why.
class OrologioAttesa {
public:
  explicit OrologioAttesa(int attesaMs = AttesaMs, int lavoroMs = AttesaLavoroMs);
  void Avanza();
  bool Scaduta();
  std::string Durata() const;

private:
  int attesaMs_, lavoroMs_;
  QElapsedTimer fermo_, avanzato_;
  bool corsa_ = false;
};

// Failures the running test has recorded so far (within a CasoTabella, those of the case
// running): a watch that drives windows notes it when it starts, and once a failure has
// come closes whatever comes up instead of waiting on it, so that a failing test (or
// case) ends in seconds.
int FallimentiFinora();

// The failures recorded while f runs, each one's message, kept out of the running test's
// result: the way a test shows that a check of the test support fails.
std::vector<std::string> FallimentiDurante(const std::function<void()>& f);

// What the test support needs and cannot have (a folder it cannot see, a file it cannot
// copy): thrown, it ends the running test at once with one message naming the path and
// the cause, where carrying on would fail hundreds of checks for a reason none names.
struct SupportoMancante : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void Interrompi(const std::string& perche);
// The built program's folder (ProgramDir), or Interrompi when this process cannot see it.
QString CartellaProgrammaVisibile();
// Copies the program folder's file `nome` to `destinazione`, or Interrompi naming why not.
void CopiaDalProgramma(const QString& nome, const QString& destinazione);
// The path of the build's program `nome` (lngc, zarvel_bench) in the program folder, or
// Interrompi naming it when the build has not made it there.
QString ProgrammaCostruito(const QString& nome);

// Called by the test main: message boxes answer with their default button and are logged.
void InstallDefaults();
// The state every test starts from, whatever the tests before it in the same process did,
// as a process under ctest finds it: no settings (the paper stored, the last folder, the
// recent files, the file dialog's own; no store held or set aside from before, no failed
// write of the store said), the options and page layout not yet read from any
// options file, every module's state and the windows' openers as the program starts, a
// machine without printers whose PDF choice asks each job's file name (a test that does
// not answer cancels it). The test main makes it as each test starts.
void StatoDiPartenza();
// Folder holding the built program and its generated data files.
QString ProgramDir();
QString SourceDir();
// Sets the path globals as the start-up does, with a program folder of the running test's
// own that holds copies of the build's data files (language file, boundary table,
// manual; each copy checked, Interrompi when one fails): what the program writes there (its options file, the plain copy of the
// language file) neither lands beside the built program nor meets another test process.
// The folder goes when the test ends.
void UseProgramFolder();
// Called by the test main when a test ends: its program folder goes.
void LeaveProgramFolder();

// A program folder of the test's own, holding a copy of the built language file, loaded;
// the current project folder is the same folder. Parallel test processes then never
// share the decoded plain copy of the language file or the options file.
struct CartellaProgrammaPrivata {
  QTemporaryDir dir;
  CartellaProgrammaPrivata();
  ~CartellaProgrammaPrivata();
  std::string Percorso(const char* nome) const;
};

// Records every message box and answers from a queue (default answer when empty).
class ScriptedMessages {
public:
  ScriptedMessages();
  ~ScriptedMessages();
  void Answer(int result) { answers_.push_back(result); }
  const std::vector<Platform::MessageRequest>& Shown() const { return shown_; }
  void Clear() { shown_.clear(); }

private:
  std::deque<int> answers_;
  std::vector<Platform::MessageRequest> shown_;
  Platform::MessagePresenter previous_;
};

// A file's bytes (empty when it cannot be read), and a file written with the given bytes
// (false when it cannot be).
QByteArray Contenuto(const QString& percorso);
bool ScriviFile(const QString& percorso, const QByteArray& byte);

// A named pipe made at `percorso` (Fatto() tells whether it was) and watched while the
// object lives: whoever opens it to read is found by a writer's open, which lets the reader
// go (it reads an end of file). Aperto() stops the watch and tells whether anyone did.
class TuboSorvegliato {
public:
  explicit TuboSorvegliato(const QString& percorso);
  ~TuboSorvegliato();
  TuboSorvegliato(const TuboSorvegliato&) = delete;
  TuboSorvegliato& operator=(const TuboSorvegliato&) = delete;
  bool Fatto() const { return fatto_; }
  bool Aperto();

private:
  QByteArray percorso_;
  bool fatto_ = false;
  std::atomic<bool> fine_{false}, aperto_{false};
  std::thread guardia_;
};

// A character device that takes bytes and throws them away (major 1, minor 3) at
// `percorso`, where one can be opened: a node of the test's own where the process may make
// one and open it there (each test process's private /tmp is mounted nodev, where a node
// can be made and not opened); else a link at `percorso` to the machine's /dev/null, which
// a process that may not use a node of its own may not replace either. The device the
// path ends at, which must stay what it is; why no node of the test's own serves is
// recorded with the test's result.
QString DispositivoNullo(const QString& percorso);

// A reader of the named pipe at `percorso`: a process of its own, started here and ended
// by the object at the latest, that opens the pipe at once (so that a writer finds a
// reader) and holds it to one page (4,096 bytes). With `leggi` >= 0 it takes that many
// bytes once the first come (within AttesaMs) and leaves, closing the pipe early; with -1
// it never reads, and stays until the object goes (a reader that stalls).
class LettoreTubo {
public:
  LettoreTubo(const QString& percorso, int leggi);
  ~LettoreTubo();
  LettoreTubo(const LettoreTubo&) = delete;
  LettoreTubo& operator=(const LettoreTubo&) = delete;
  // The reader holds the pipe open (else why not, for the failure's message).
  ::testing::AssertionResult Pronto() const;
  // Waits (AttesaMs at most) until the reader has left; true when it took its bytes and
  // left as it should.
  bool Lasciato();

private:
  pid_t lettore_ = -1;
  int uscita_ = -1; // the ready pipe's end here: at its end of file the reader has ended
  std::string errore_;
};

// A caption as it stands on the screen: its ground (the commonest colour where its text
// is drawn: a label's inside, the caption part of a check box or an option), its text
// (the colour there furthest in luminance from the ground: the core of the strokes) and
// the contrast ratio of the two (1 to 21; 3 and more reads).
struct CaptionLetta {
  QColor testo, sfondo;
  double contrasto = 1;
};
CaptionLetta LeggiCaption(QWidget* w);

// A picture of what a test looked at, saved as `nome` into the folder ZARVEL_SCREENSHOTS
// names when it is set (to look at by eye); nothing otherwise.
void Fotografia(const QImage& immagine, const QString& nome);

// Standard output of a tool (the PDF readers), run to its end; empty when the tool is
// not installed.
QString Strumento(const QString& nome, const QStringList& argomenti);

// A printout read back through poppler's readers (pdfinfo, pdftotext, pdftoppm). The
// readers are tried once on a PDF written here that is known to be good; when they are
// missing or fail on it, every check below fails and says so (the test command installs
// them), so a bad printout never passes as a skipped test.
// Success when the file is a whole PDF of that many pages (0: one or more): there, not
// empty, ending in its end-of-file mark and read by pdfinfo.
::testing::AssertionResult PdfIntegro(const QString& file, int pagine);
// The text of the file's pages (all, or from..to), laid out as on the page.
QString TestoPdf(const QString& file, int da = 0, int a = 0);
// One page drawn at a resolution (dots per inch); a null image when it cannot be drawn.
QImage PaginaPdf(const QString& file, int dpi, int pagina = 1);

// Whether image b shows a mark that a, the same widget, lacks, plainly enough for an eye:
// as many pixels as half its rim at least in a colour far from the one they had.
bool MarcaVisibile(const QImage& a, const QImage& b);
// After a message that refused box c: c has the keyboard focus, its text all selected.
void FuocoTornato(const QWidget* c);
// A click as the window system gives it: at the centre of w, to the window uppermost
// there that takes input (a tooltip or popup standing over w takes the click, unless it
// lets the pointer through), else to w's own window, which finds w under the pointer.
void CliccaDove(QWidget* w);
// The same at a point of w (its own coordinates).
void CliccaDove(QWidget* w, QPoint punto);
// Types `testo` key by key, as a keyboard gives it: into w, or into the window (to the
// control with the focus, or the completer's list while it is open). A character with a key
// of its own (ASCII) comes by that key; any other (é, Ł, Ж, 日) as the text a keyboard
// layout or an input method delivers, which QTest's own typing refuses.
void Digita(QWidget* w, const QString& testo);
void Digita(QWindow* w, const QString& testo);
// Presses Tab on the widget that has the focus, as often as it takes (200 at most), until
// w has it; whether it came.
bool TabFino(QWidget* w);

// A stand-in for a printer of the machine, which tests give the program as its printers
// (Grafici::SetStampantiMacchina; the test main gives every test a machine without
// printers): the default printer, on A4 upright with 3.5 mm margins at 600 dots per inch,
// takes every job into the PDF file `pdf`, which a test reads back. The machine has a
// printer while it writes to that file (its queue, as a set-up may choose it).
Grafici::StampantiMacchina StampanteSostituta(const QString& pdf);

// The one driver of modal windows: runs f once on the first modal window shown from now
// on whose class is `tipo` or derives from it (the way a test answers a window that a
// command opens with exec()). When none has come within attesaMs, the test fails naming
// the window waited for and the one in front, and from then until the test ends every
// modal window that comes up is closed, so that the test ends in seconds. A wait still
// open when its test ends fails that test, and never answers a later test's window.
void AllaFinestraModale(const QMetaObject& tipo, std::function<void(QWidget*)> f, int attesaMs = AttesaMs);
// Called by the test main when a test ends: its waits end, each whose window never came
// failing it.
void FineAttese();
// Called by the test main around each test: while it runs, once it has failed, every modal
// window that comes up is closed, each a failure naming it, so that no failed test waits
// on a question nobody will answer. Before, a modal window is closed, a failure naming it,
// when nobody has answered it (no key or click, no step of the test) for AttesaMs while it
// did no work, or for AttesaLavoroMs while it did (drew anew, ran a simulation): one that
// redraws itself for ever closes too. Once the near-limit stop has come (below), the test
// fails naming what is in front, and every modal window closes.
void GuardiaModali(bool attiva);

// One case of a table of cases within a test, while it lives (declared in the case's body,
// after its SCOPED_TRACE): FallimentiFinora, and so the waits and the modal guard, count
// the failures of this case alone, so that a case after a failed one runs as the first did.
// When it ends, its waits end (one whose window never came fails it, and none answers a
// window of the next case); when it has failed, every window it showed and left open (a
// modal window, a page shown on its own, a tooltip) closes, each a failure naming it, so
// that the next case meets nothing of it and each failure message belongs to its own case.
class CasoTabella {
public:
  CasoTabella();
  ~CasoTabella();
  CasoTabella(const CasoTabella&) = delete;
  CasoTabella& operator=(const CasoTabella&) = delete;

private:
  int fallimentiPrima_;
  std::vector<const void*> attesePrima_;
  std::vector<const QWidget*> finestrePrima_;
};

// The near-limit stop, a thread with a clock of its own that needs no event loop: near the
// test's time limit (nine tenths of LimiteProvaMs, counted from the process's start for its
// first test and from its own start for each later one) the test fails naming itself and
// what goes on (a simulation run: its engine, speed and cycle) and the run is asked to
// stop; where an event loop runs, GuardiaModali closes every window. A test that has still
// not ended at nineteen twentieths of its limit (a loop no stop reaches, a run paused where
// Stop cannot reach it) is reported failed, naming it, as GoogleTest reports a failure, and
// the process ends there: it always ends within the limit, saying why. The test main starts
// it (after the private folders, which want a process of one thread) and tells it of each
// test's start and end.
void SentinellaAvvia();
void SentinellaInizio(const ::testing::TestInfo& prova);
void SentinellaFine();
// Whether the stop has come in the running test.
bool SentinellaScattata();

// AllaFinestraModale for a window of type W, handed to f as a W.
template <class W> void QuandoAperta(std::type_identity_t<std::function<void(W&)>> f, int attesaMs = AttesaMs) {
  AllaFinestraModale(W::staticMetaObject, [f](QWidget* w) { f(*qobject_cast<W*>(w)); }, attesaMs);
}

} // namespace TestSupport
