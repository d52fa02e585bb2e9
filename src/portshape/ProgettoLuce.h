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

// The first check that OK fails: the name the message gives and whether the message
// is the range message of every page (name in upper case) or the top-width message.
struct ErroreControllo {
  std::string Nome;
  bool LarghezzaSuperiore = false; // the top-width rule: name kept as it stands
  int Casella = -1;                // the box refused: TxtDati(Casella)
  int Raggio = -1;                 // or the rounded template's radius box R1..R4 at 0..3
};
// Height, width and both top widths against their limits, and insets and the rounded
// template's radii that would make the outline cross itself; nullopt when OK may store.
std::optional<ErroreControllo> ControlloVariabili(const Maschera& m, float fattore);
// Beep and the critical message of a failed check.
void SegnalaErrore(const ErroreControllo& e);
// The same check followed by its message: the check refused, nullopt when OK may store.
std::optional<ErroreControllo> ControlloVariabiliSegnalato(const Maschera& m, float fattore);

// Range hint of box k (0..9 TxtDati(k), 10 any radius box); empty for other k.
std::string TestoIntervallo(int k, float limiteAltezza, float limiteLarghezza);

// Caption of the dialog for record k (TipoLuce) with side code lato; nullopt when the
// code is not one that kind of port takes.
std::optional<std::string> TitoloLuce(int k, const std::string& lato);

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
  std::vector<Scrittura> Scritture;           // in the order the loader writes them
};
// Completes the effective heights of the eight records (0 becomes the swept height,
// the intake's minus the stroke too) and builds what the boxes show for the selected
// records and template `forma`; the last selected record wins. f is the length factor.
Caricamento CaricaDati(std::array<DatiLuce, 8>& luci, int16_t forma, float fattore, const std::string& formato,
                       float corsa);

} // namespace ProgettoLuce
