#pragma once
// The data-entry road. Pages never open one another: each page's step ends by naming the
// next page (or none), and one loop shows each named page in turn, so walking back and
// forth never stacks modal loops. The frame steps every page shares (Next, Previous,
// Save, Data) are here too, table-driven, apart from the windows.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/GeneraleReport.h" // Generale::PaginaReport, the report tab of the page left last

namespace Entry {

enum class Pagina {
  Nessuna,
  Configurazione, // port configuration
  Manovellismo,   // crank mechanism
  Distribuzione,  // port timing (opened in edit mode)
  DistanzeLuci,   // distances between ports
  SviluppoLuci,   // developed view
  Lamelle,        // reed-valve pack
  Alimentazione,  // intake and transfer ducts
  Combustione,
  Scarico,  // exhaust pipe
  Taratura, // calibration
};

// Shows a page modally (centred over the main window) and returns the page its closing
// step named, Nessuna when it was closed or the road leaves the data pages.
using Apertura = std::function<Pagina()>;
void RegistraPagina(Pagina p, Apertura apri);
void RimuoviPagina(Pagina p);
bool PaginaRegistrata(Pagina p);

// Walks the road from page `prima`. A page that is not built ends the road. When a page
// is named that is already open beneath this road (an inner road opened over it), the
// inner road ends and uncovers it. Runs AlTermine when the outermost road ends.
void Percorri(Pagina prima);
// Pages open now, outermost first (for tests and the inner-road rule).
int PagineAperte();
// Main window refresh after a road (caption and menus).
inline std::function<void()> AlTermine;

// ---- frame steps ----
enum class Passo { Avanti, Indietro, Salva, Dati };

// Services the steps call; the main window installs them, tests install fakes.
struct ServiziPasso {
  std::function<void()> AbilitaMenu;   // empty: Generale::AbilitaMenu
  std::function<void()> SalvaCome;     // Save As over the page, owned by the main window
  std::function<void()> ApriRiepilogo; // the summary report; empty while it does not exist
};
inline ServiziPasso Servizi;
// Whether the Data button can work (the report exists).
bool RiepilogoDisponibile();

// Runs step s of page p: the check (false ends the step, the page stays open), then the
// flag, report tab, default file name, recomputation and menus as the wizard table
// gives them for the page, and Save As or the report. Returns the page to open next when
// the page closes, nullopt when it stays open. The test is marked unsaved when the step
// changed its record.
std::optional<Pagina> EseguiPasso(Pagina p, Passo s, const std::function<bool()>& controllo);

// Default file name of a test: the word for test and its number, "Test # 02".
void NomeFilePredefinito(int16_t prova);
// The bytes of a test record, to tell whether a step changed it.
QByteArray Impronta(int16_t prova);
void SegnaSeCambiata(int16_t prova, const QByteArray& prima);

} // namespace Entry
