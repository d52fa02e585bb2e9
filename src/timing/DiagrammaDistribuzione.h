#pragma once
// Timing diagram: angles on the diagram, the drawing on any surface, and the rules of the
// timing page (box limits, check, loading, crank-angle readout) apart from its window.
//
// Diagram angles are degrees counter-clockwise from the right-hand horizontal: TDC at
// 90, BDC at 270, the crank turning clockwise.
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GeneraleUnita.h"
#include "entry/RegoleDati.h"
#include "platform/Surface.h"
#include "project/DatiProva.h"

namespace Calcoli {
// Timing angle a relative to a dead centre ("PPMS", "DPMS", "PPMI", "DPMI", any case) as a
// diagram angle, wrapped once into 0..360; any other reference gives 0.
float ConvertiAngoloDiagramma(float angolo, std::string_view riferimento);
} // namespace Calcoli

namespace Disegno {
// Ring colours of the port groups (rows of the timing page and its printout too).
constexpr std::array<int32_t, 8> ColoriFasi{0x0000FF, 0x8080FF, 0xC00000, 0xFF0000,
                                            0xFF8080, 0xFFC0C0, 0xFFFF00, 0xFFFFC0};
// Where a page with texts of its own lets the ring labels stand (the surface's scale, down
// the page): between `alto` and `basso`, beside every box of `evitare` they meet in height.
// The boxes of `accanto`, texts at the page's sides, move up or down among the labels where
// the labels could reach them, and come back where they are to be written.
struct CampoEtichette {
  double alto = 0, basso = 0;
  std::vector<QRectF> evitare;
  std::vector<QRectF> accanto;
};
// The whole diagram of the current test: base circle of radius r x kx, one ring sector
// w wide per port group. A picture (image surface) is cleared first; a printer page is
// not. Flags -1 on, 0 off. The labels stand outside the circle, beside the ends they
// name, clear of one another, inside the target or the field `campo` gives them.
void DisegnaDiagrammaDistribuzione(Platform::Surface& s, float x, float y, float raggio, float larghezza, float kx,
                                   float ky, int16_t etichette, int16_t riempi, int16_t centrato,
                                   CampoEtichette* campo = nullptr);
// The wider of the two ring labels and their height, in the surface's scale, at scales kx, ky.
QSizeF EtichettaPiuLarga(Platform::Surface& s, float kx, float ky);
} // namespace Disegno

namespace Distribuzione {

constexpr int NumeroCaselle = 15;
using Testi = std::array<std::string, NumeroCaselle>;

// Which port groups the current record holds.
struct Gruppi {
  bool ausiliario = false, travaso2 = false, travaso3 = false, boost = false;
  bool valvola = false, aspirazione = false, prolungata = false;
};
Gruppi GruppiDi(const DatiProva& p);

// The range box k (0..14) takes, the other boxes as typed: the one description of the
// page's limits, which its check, its hint, its key filter and the run's check read. An end
// that follows another box names it with its value, so that a range another box leaves
// holding no value says which.
Generale::Ambito AmbitoFasatura(int k, const Testi& testi, const DatiProva& p);
// "[StatusBar] 26 [min; max] °" of box k: the values nearest its ends that the check takes;
// with no value between them, "[StatusBar] 26" and what Generale::NessunValore says.
std::string IntervalloAmmesso(int k, const Testi& testi, const DatiProva& p);
// What box k's key filter lets through: the ends its hint shows; none where its range holds
// no value (the check then names the value to put right).
std::optional<Generale::Digitabile> Digitabile(int k, const Testi& testi, const DatiProva& p);

// The texts loading puts into the boxes of the existing groups (others untouched); with
// `memorizzati` the stored angles themselves, a 0 too (no default stands in for it).
std::array<std::optional<std::string>, NumeroCaselle> TestiCaricati(const DatiProva& p, const Testi& attuali,
                                                                     bool memorizzati = false);

// Checks the boxes; the port records to store, or the message of the first failing rule
// (with `tutti`, every refused box is added to it, Entry::Rifiuti).
Entry::Esito<std::array<DatiLuce, NumeroTipiLuce>> Controlla(const Testi& testi, const DatiProva& p,
                                                             std::vector<Entry::Rifiuto>* tutti = nullptr);

// Crank-angle readout of the pointer at (x, y) on a picture w x h (pixels).
struct Lettura {
  double fi = 0, rho = 0;
  std::string riferimento;
  std::string testo; // the status-bar text
};
Lettura LetturaAngolo(double x, double y, double larghezza, double altezza);

// The four rotation arrows on a picture w x h: lines 0..15.
std::array<QLineF, 16> Frecce(double larghezza, double altezza);

} // namespace Distribuzione

namespace Distribuzione {
// One printed row of the table of angles: its colour and up to three columns.
struct RigaStampa {
  int32_t colore = 0;
  std::string colonna1, colonna2, colonna3;
};
// The printed timing page on a printer surface: the diagram (outlines only) centred on
// the printable area, the title centred 0.5 cm from the top (in smaller type where the
// width is short, down to 10 points, then cut in its middle), the dead-centre and quarter
// labels, and the table of angles below the circle. The rings' labels stand between the
// title and the table, clear of the circle, of the dead-centre labels and of one another;
// a quarter label moves up or down among them where they could reach it.
void ComponiStampa(Platform::Surface& s, const std::string& titolo, const std::vector<RigaStampa>& righe);
// The least printable width (cm) the page needs, and the least height on a page `larghezza`
// wide (no narrower than that least width), measured on s (in cm; nothing is drawn; its own
// width plays no part): as wide as a circle of RaggioMinimoStampa with its quarter labels
// or the rings' labels, whichever need more room, beside it and as the table of angles in
// its smallest type; as high as the title, the labels above and below the circle and the
// table's rows, laid out at that page's width,
// round a circle of that radius.
constexpr double RaggioMinimoStampa = 1.5;
QSizeF CartaMinimaStampa(Platform::Surface& s, const std::string& titolo, const std::vector<RigaStampa>& righe,
                         double larghezza);
// Where the table of angles stands on a page `larghezza` wide: its columns' left edges (cm)
// and its type size. At the surface's type size the columns stand at 0.5, 6 and 11 cm where
// every text fits before the next column and the last within the width; else side by side,
// each its longest text and a gap after the one before; else in type half a point smaller,
// and so on down to 5 points.
struct ColonneAngoli {
  std::array<double, 3> x{0.5, 6, 11};
  float corpo = 10;
};
ColonneAngoli PostiColonneAngoli(Platform::Surface& s, const std::vector<RigaStampa>& righe, double larghezza);
} // namespace Distribuzione
