#pragma once
// What the port shape dialog does with its boxes, apart from the widgets: reading the
// lengths, checking them before OK, storing a template into a port record, the range
// hints and the texts the loader puts into the boxes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "ports/SagomaLuce.h"
#include "portshape/AnteprimaForma.h"
#include "project/DatiLuce.h"

namespace ProgettoLuce {

// The dialog numbers the corners 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right;
// the record keeps the same corners at 1 to 4 (Raggi, Quote, ScostamentiX/Y).
constexpr int AngoloRecord(int angolo) { return angolo + 1; }

constexpr int NumeroCaselleDati = 10; // TxtDati(0..9)
constexpr int NumeroModelli = 5;      // radius box sets TxtRaccordi0..TxtRaccordi4
constexpr int CasellaRaggi = 10;      // the box number of every radius box in the range hints

// The dialog's boxes and form-level values that checking and storing read. A box still
// showing a stored length gives that length exactly.
struct Maschera {
  std::array<Generale::Lettura, NumeroCaselleDati> Dati;                // TxtDati(0..9), Latin-1
  std::array<std::array<Generale::Lettura, 4>, NumeroModelli> Raccordi; // TxtRaccordiN(1..4) at 0..3
  int16_t FormaScelta = 0;
  int16_t SpecchioOrizzontale = 0;
  int16_t SpecchioVerticale = 0;
  AnteprimaForma::Scostamenti Scostamenti;
  float LimiteAltezza = 0;   // the stroke, mm
  float LimiteLarghezza = 0; // the bore, mm
  float AltezzaSpazzata = 0; // the swept height the dialog shows (its "=" proposes it), mm; 0 none
  // The bridge of a bridged port (mm; 0 none): its width is both halves and the bridge.
  float Traversino = 0;
  // The port (TipoLuce) whose boxes these are, as what their ranges follow names them
  // (Generale::CasellaLuce); -1 names none.
  int Luce = -1;
};

// A box's length in millimetres: the stored length it still shows, else the number at
// the start of its text (0 when there is none) divided by the length factor, in single
// precision.
float Lunghezza(const Generale::Lettura& testo, float fattore);
// The ten dimension boxes in millimetres, for the preview.
AnteprimaForma::Caselle Lunghezze(const Maschera& m, float fattore);

// Stores the dialog's shape (code 0..7) into one record; a record whose Lato is empty
// is left alone. True when a stored value changed.
bool MemorizzaForma(DatiLuce& luce, int16_t codice, const Maschera& m, float fattore);

// The first check that OK fails: the name the message gives, the range the refused box
// takes with the other boxes as they stand, and that box, which takes the focus.
struct ErroreControllo {
  std::string Nome;
  bool NomeComeScritto = false; // the name kept as written (b, d1..d4), not in upper case
  int Casella = -1;             // the box refused: TxtDati(Casella)
  int Raggio = -1;              // or the template's radius box R1..R4 at 0..3
  Generale::Ambito Ambito;      // what the message gives as the allowed range
  // Where another box leaves the refused one no room (a radius beside another that takes
  // the whole side), that box and the side with their values ("R2 = 12.0 mm, H = 12.0 mm"):
  // the message names them in place of a range that holds nothing.
  std::string Causa = {};
  float Valore = 0;             // the value refused, mm
  Generale::Seguite Segue = {}; // the boxes the end that refuses it follows
};
// The range box `casella` (0..9, or CasellaRaggi with its radius `raggio` 0..3) takes with
// the other boxes of m as they stand, as the check reads it: widths against the bore (a
// bridged port's above its bridge), the height against the stroke, insets up to 15 mm
// leaving an edge with the other inset of their pair, radii up to 15 mm leaving room beside
// the other radius on each side they round. Each end that follows another box says so
// (Generale::Estremo::segue, on m.Luce's page). With no room left, `Causa` names the box
// that takes it (as ErroreControllo's). nullopt for a box the template does not read.
struct AmbitoCasella {
  Generale::Ambito Ambito;
  std::string Causa = {};
};
std::optional<AmbitoCasella> AmbitoDellaCasella(const Maschera& m, float fattore, int casella, int raggio = -1);
// What a refusal gives after the box's name: the allowed range (a width at or below its
// bridge naming the bridge), or, when another box leaves it none, "[FrmConfLuci] 91" and
// that box with its value.
std::string CondizioneErrore(const ErroreControllo& e);
// The hint of box `casella` (or radius `raggio`) with m's other boxes as they stand: the
// range AmbitoDellaCasella gives, or the box that leaves it none; empty for a box the
// template does not read.
std::string TestoIntervalloCasella(const Maschera& m, float fattore, int casella, int raggio = -1);
// The rules of the template the dialog stores (m.FormaScelta): height, width and top width
// within their limits; insets that leave an edge between them; and corner radii that fit
// the sides they round, so that no outline crosses or loops over itself. nullopt when OK
// may store. With `tutti` every refused box is added to it once (the first refusal of each)
// and the check goes on; the result is still the first.
std::optional<ErroreControllo> ControlloVariabili(const Maschera& m, float fattore,
                                                  std::vector<ErroreControllo>* tutti = nullptr);
// Beep and the critical message of a failed check, with the range it gives.
void SegnalaErrore(const ErroreControllo& e);
// The same check followed by its message: the check refused, nullopt when OK may store.
std::optional<ErroreControllo> ControlloVariabiliSegnalato(const Maschera& m, float fattore);

// What OK stores into a port whose own template no picture shows: the template it holds,
// its dimensions and radii as stored (the radii in the order they were typed, whatever the
// mirror), the mirrors it holds, and the width and height of the dialog's boxes.
Maschera MascheraDellaLuce(const DatiLuce& luce, const Maschera& m, float fattore);
// With no template shown OK keeps each selected port's own template: it stores the width
// and the height of the boxes and leaves the rest as it is. True when a value changed.
bool MemorizzaAltezza(DatiLuce& luce, const Maschera& m, float fattore);
// The refusal of a height typed with no template shown, when the port's own template (m,
// as MascheraDellaLuce gives it) takes no such height with the rest as stored: it names
// the height with the heights that template takes. nullopt when the height fits them.
std::optional<ErroreControllo> AltezzaFuori(const Maschera& m, float fattore);

// The effective heights H the dialog stores, in the length scale f: from 1 mm (the stroke,
// or the swept height, when shorter: the "=" proposes the swept height) to the stroke.
// A window may reach below the piston crown at BDC: the piston then uncovers at most the
// swept height, and the part below is never open. The run's check reads the same range.
// With `luce`, its ends name what they follow: the stroke, and the port's swept height's
// timing and crank.
Generale::Ambito AmbitoAltezza(float corsa, float fattore, float spazzata = 0, int luce = -1);
using ::ScartoAltezzaSpazzata;
// Whether a length lies within a range as its check takes it (the ends as they pass).
bool DentroAmbito(const Generale::Ambito& a, double v);

// Range hint of box k (0..9 TxtDati(k), 10 any radius box); empty for other k.
std::string TestoIntervallo(int k, float limiteAltezza, float limiteLarghezza, float spazzata = 0);

// Caption of the dialog for record k (TipoLuce) with side code lato; nullopt when the
// code is not one that kind of port takes.
std::optional<std::string> TitoloLuce(int k, const std::string& lato);

// The dimension boxes of template `forma` the record keeps as Quote(elemento + 1): the box,
// the element, and the default (mm) the dialog proposes where the port holds none of that
// template.
struct Quota {
  int casella, elemento;
  float difetto;
};
std::vector<Quota> QuoteModello(int16_t forma);

// One text the loader writes into a box: TxtDati(casella) for 0..9, the radius box
// (raggio 0..3) of set `modello` for casella == CasellaRaggi.
struct Scrittura {
  int Casella = 0;
  int Modello = 0;
  int Raggio = 0;
  Generale::Lettura Testo; // with the stored length it shows
};
struct Caricamento {
  std::optional<std::string> Titolo;
  std::optional<std::string> AltezzaSpazzata; // caption of LblH
  float AltezzaSpazzataMm = 0;                // the swept height it shows, mm
  std::vector<Scrittura> Scritture;           // in the order the loader writes them
  int Luce = -1;                              // the port shown (TipoLuce)
  float Traversino = 0;                       // its bridge, mm (0: none)
  // The mirrors the template's options show after loading (-1 set, 0 clear): the port's own
  // where the template is the one it holds, else those the dialog had.
  int16_t SpecchioOrizzontale = 0, SpecchioVerticale = 0;
};
// A default (mm) as a box proposes it: in the unit's pattern, carrying the millimetres it
// stands for, so that OK stores the default itself.
Generale::Lettura Proposta(float mm, float fattore, const std::string& formato);
// The corner radii's default (mm).
constexpr float RaggioProposto = 2;
// Completes the effective heights of the eight records (0 becomes the swept height,
// the intake's minus the stroke too) and builds what the boxes show for the selected
// records and template `forma`; the last selected record wins. f is the length factor.
// The port's own template shows what it stores, a 0 too (a sharp corner, a chamfer flush
// with its edge): what OK took reopens as it was stored. Another template proposes the
// port's values where they have that template's meaning and the template takes them (the
// radii of another template with radii; a trapezoid's top width on the other trapezoid),
// else its defaults: a value another template left, or a 0 it does not take, is no
// proposal. `alesaggio` is the bore the widths are held to. The port's own mirrorable
// template takes the mirrors it holds (any other keeps `specchioH` and `specchioV`, the
// dialog's), and under a left-right mirror the radii show in the order they were typed
// (the record holds them end for end): OK on what was loaded stores the port as it was.
// The trapezoids, which have no top-bottom option, take the top-bottom mirror their port
// holds when it is theirs (a file may give one: their preview shows it), else none.
Caricamento CaricaDati(std::array<DatiLuce, 8>& luci, int16_t forma, float fattore, const std::string& formato,
                       float corsa, float alesaggio = 0, int16_t specchioH = 0, int16_t specchioV = 0);
// Whether template `forma` has mirror options (and stores the mirrors and its radii by them).
bool ConSpecchio(int16_t forma);
// The bridge a port's width stands above (mm): its bridge's while the port is split by one
// (as the area law and the developed view split it), else 0.
using Disegno::TraversinoDi;

} // namespace ProgettoLuce
