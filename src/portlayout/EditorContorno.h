#pragma once
// The free-form outline editor apart from its window: the working copy of the port
// record, the editor's variables (they live as long as the program), the canvas
// geometry (scales, origin, grid), the outline operations, the two guides and the
// checks. Every operation draws the whole canvas again on the surface it is given, so
// what the canvas shows is always a function of the state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GeneraleUnita.h"
#include "platform/Surface.h"
#include "project/DatiLuce.h"

namespace EditorContorno {

constexpr int UltimoIndice = NumeroPuntiContorno - 1; // points 0..400
constexpr float LatoMarcatore = 10.0f;                // control-point disc, pixels
constexpr int NumeroStrumenti = 9;

// Canvas clicks, by ModoEditor.
enum Modo : int16_t {
  ModoDisegno = 0,
  ModoChiuso = 1,
  ModoInserimento = 2,
  ModoCancellazione = 3,
  ModoLisciato = 4,
  ModoGuidaEllittica = 6,
  ModoGuidaValvola = 7,
};

// Mouse buttons as the canvas reports them (one bit each).
enum Pulsante : int { PulsanteSinistro = 1, PulsanteDestro = 2, PulsanteCentrale = 4 };

// A control-point marker: a black disc centred on its point, painted over the canvas.
struct Marcatore {
  bool esiste = false;
  bool visibile = false;
  float cx = 0;
  float cy = 0;
};

// A tool button: enabled, shown, and the picture of the tool list it shows (1-based,
// 0 for the tools whose picture never changes).
struct Strumento {
  bool abilitato = false;
  bool visibile = true;
  int immagine = 0;
};

struct Stato {
  DatiLuce LuceEditor;
  float LarghezzaMassima = 0;
  float MargineSinistro = 0, MargineSuperiore = 0;
  float LimiteDestro = 0, LimiteInferiore = 0;
  float LarghezzaUtile = 0, AltezzaUtile = 0;
  float ScalaPixelX = 0, ScalaPixelY = 0;
  float OrigineX = 0, OrigineY = 0;
  float PuntoPrecedenteX = 0, PuntoPrecedenteY = 0;
  float PuntoClickX = 0, PuntoClickY = 0;
  int16_t UltimoPuntoSalvato = 0;
  std::array<PuntoLuce, NumeroPuntiContorno> PuntiEditorSalvati{};
  std::array<PuntoLuce, NumeroPuntiContorno> PuntiContornoSalvati{};
  int16_t DisegnoAttivo = 0;
  int16_t TrascinamentoAttivo = 0;
  int16_t InserimentoAttivo = 0;
  int16_t CancellazioneAttiva = 0;
  int16_t SplineAttiva = 0;
  int16_t SalvaDopoOK = 0;
  int16_t GuidaGenerata = 0;
  int16_t ModoEditor = 0;
  int16_t PuntoSelezionato = 0;
  int16_t NumeroPunti = 0;
  float NuovaLarghezza = 0;
  float LarghezzaOriginale = 0;
  int16_t Precisione = 0;
  int16_t PrecisioneLibera = 0;
  // Canvas size in pixels the geometry was last computed for.
  float LarghezzaCanvas = 0, AltezzaCanvas = 0;
  std::array<Marcatore, NumeroPuntiContorno> Marcatori{};
  std::array<Strumento, NumeroStrumenti> Strumenti{};
  bool PannelloPrecisioneVisibile = false;
};

// The editor's state: one for the program, reset with the program state.
inline Stato Editor;
void AzzeraStato();

// ---- geometry ----

// True when the port can be shown: a width and a swept height above 0, and for a
// bridged port a width above the bridge. Without it there are no scales, no grid and
// clicks are ignored.
bool MisureValide(const DatiLuce& l);
// Usable canvas and the two scales for a canvas of w x h pixels (0 when not valid);
// the origin at the canvas centre.
void CalcolaScalaPixel(Stato& e, float w, float h);
// Canvas pixel -> port millimetres, and back.
PuntoLuce PixelInMm(const Stato& e, float px, float py);
PuntoLuce MmInPixel(const Stato& e, float x, float y);
// PuntiEditor 0..UltimoPunto again from PuntiContorno with the current scales, and the
// existing markers on their points.
void RicalcolaPuntiEditor(Stato& e);

// The millimetre grid as data: lines (pixel ends, width, colour), the port box (three
// sides), labels (text at its top-left corner).
struct Linea {
  float x1, y1, x2, y2;
  int larghezza;
  int32_t colore;
};
struct Etichetta {
  std::string testo;
  float x, y;
};
struct Griglia {
  int n = 0; // whole-millimetre lines each side of the vertical axis
  int m = 0; // and above and below the horizontal one
  std::vector<Linea> linee;
  std::vector<PuntoLuce> scatola; // top-right, bottom-right, bottom-left, top-left
  std::vector<Etichetta> etichette;
};
// a, b: width and height of "A" in the label font.
Griglia CalcolaGriglia(const Stato& e, float a, float b);
void DisegnaGriglia(Platform::Surface& s, const Stato& e);

// Readout of the mouse position: "X [mm]: 5.0", "Y [mm]: 3.0".
std::pair<std::string, std::string> Coordinate(const Stato& e, float px, float py);

// ---- tools ----

void ImpostaStrumento(Stato& e, int i, bool abilitato);
// The records selected on the developed view (Lato not empty) in TipoLuce order.
std::vector<int> Selezionati(const std::array<DatiLuce, 8>& luci);
// The working copy: the last selected record.
void CaricaLuce(Stato& e, const std::array<DatiLuce, 8>& luci);
// Entry state: editing for a stored hand outline, drawing otherwise.
void ImpostaStrumenti(Stato& e);

// ---- drawing ----

// Clears the canvas and draws the grid and the outline as the state has it (open while
// a polygon is being drawn).
void Ridisegna(Platform::Surface& s, const Stato& e);
// Draws the closed outline again and puts the editor in the closed state.
void DisegnaCurva(Stato& e, Platform::Surface& s);
void ChiudiCurva(Stato& e, Platform::Surface& s);
void CancellaCurva(Stato& e, Platform::Surface& s);
void MostraPuntiControllo(Stato& e, bool mostra);

// ---- mouse ----

// Index of the shown marker nearest (px, py), the lowest on a tie, 0 when none shown.
int TrovaPuntiControllo(const Stato& e, float px, float py);
// Drags the selected point while exactly the left button is held.
void MuoviPuntiControllo(Stato& e, Platform::Surface& s, int pulsanti, float px, float py);
// Left click while drawing: places a point; false (and a beep) when the outline holds
// 401 points already.
bool AggiungiPuntoDisegno(Stato& e, Platform::Surface& s, float px, float py);
bool InserisciPuntoControllo(Stato& e, Platform::Surface& s, float px, float py);
bool CancellaPuntoControllo(Stato& e, Platform::Surface& s);
void CalcolaSpline(Stato& e, Platform::Surface& s);
void AnnullaSpline(Stato& e, Platform::Surface& s);
// Mouse down on the canvas.
void MouseDown(Stato& e, Platform::Surface& s, int pulsante, float px, float py);
// Mouse move on the canvas (after the readout): finds the nearest point and drags it.
void MouseMove(Stato& e, Platform::Surface& s, int pulsanti, float px, float py);

// ---- guides ----

void TracciaGuidaEllittica(Stato& e, Platform::Surface& s);
// Opening and duration in degrees; markers only when asked (the tool, not the layout).
void TracciaGuidaValvolaRotante(Stato& e, Platform::Surface& s, bool marcatori, float apertura, float durata);

// ---- opening, layout, width ----

// The width working value of record k (the intake and the extended intake share one).
float& LarghezzaDiLavoro(int k);
// The values the width box and the precision panel start from: a precision never set
// becomes 1; the opening width is the last selected record's; the width working values
// follow the selected records.
void CaricaDati(Stato& e, const std::array<DatiLuce, 8>& luci);
// Opening on the records of a test, on a canvas of w x h pixels: the working copy, the
// geometry, the rotary-valve guide (without markers) for a rotary intake, the stored
// values and the entry state. Markers of an earlier opening are gone.
void Apri(Stato& e, Platform::Surface& s, const std::array<DatiLuce, 8>& luci, float w, float h, float alesaggio);
// The activation steps again (back from a dialog the editor opened): the stored values
// and the entry state on the same working copy.
void Riattiva(Stato& e, Platform::Surface& s, const std::array<DatiLuce, 8>& luci, float alesaggio);
// A new canvas size: the same outline, and the copy kept for undoing a smoothing, on
// the new grid; nothing is read again.
void Layout(Stato& e, Platform::Surface& s, float w, float h);
// The width accepted (after the question): every selected record gets it, the outline
// is cleared and the working copy read again on the new grid, without an outline.
void ApplicaLarghezza(Stato& e, Platform::Surface& s, std::array<DatiLuce, 8>& luci);
// Tool clicks (the store tool 8 is the window's).
void ClickStrumento(Stato& e, Platform::Surface& s, int i);

// ---- storing and entry ----

// Whether the outline may be stored: at least three points.
bool ContornoMemorizzabile(const Stato& e);
// Writes the outline into every selected record; true when a record changed.
bool MemorizzaForma(const Stato& e, std::array<DatiLuce, 8>& luci);

// The precision options 0..7 in degrees.
constexpr std::array<int16_t, 8> Precisioni = {1, 2, 5, 10, 15, 20, 25, 30};
// The option CaricaDati selects for a stored precision (0 becomes 1): 0..7, or 8 for "X".
int OpzionePrecisione(float passo);
// The typed precision: rounded half to even; nullopt outside 1..120 (also for values
// no 16-bit number holds).
std::optional<int16_t> LeggiPrecisione(const std::string& testo);
// The width check: 1 mm to the bore, both allowed.
bool LarghezzaValida(float w, float massima);
// The ranges of the width and of the typed precision, as their hint and refusal give them.
Generale::Ambito AmbitoLarghezza(float massima);
Generale::Ambito AmbitoPrecisione();

// The rotary valve's least width (mm), every port's least width: a narrower valve passes
// too little for the intake duct the run builds on its area.
constexpr float LarghezzaValvolaMinima = 1.0f;
// The rotary valve's greatest width (mm): narrower than the bore by a step typed in
// millimetres, an end every unit shows inward (one shown beyond it in inches was taken).
float LarghezzaValvolaMassima(float alesaggio);
// Rotary-valve page check: 0 when the three values pass, else the failing rule's text
// number in the "ValvolaRotante" section (2 width, 3 height, 4 axis distance).
int ControllaValvola(float w, float h, float d, float alesaggio);
// Every box (0 width, 1 height, 2 axis distance) of that page the check refuses, in order.
std::vector<int> ValvolaRifiutate(float w, float h, float d, float alesaggio);
// Range hint of box k (0 width, 1 height, 2 axis distance) of that page: the values the
// check takes, for the width w in the box and the bore.
// The range box k (0 width, 1 height, 2 distance) takes, which its hint and its refusal give.
Generale::Ambito AmbitoValvola(int k, float w, float alesaggio);
std::string IntervalloValvola(int k, float w, float alesaggio);

} // namespace EditorContorno
