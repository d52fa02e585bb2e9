/*
 * Keeps one port's outline in the shared Stato: every point is held both in millimetres
 * (PuntiContorno) and in canvas pixels (PuntiEditor), and each edit sets one form and derives the
 * other. A separate marker array gives each point a hit area. Apri and Riattiva load the selected
 * record, set the scale and the tools. Mouse events and tool clicks then draw a polygon, insert or
 * delete points, drag them, smooth or un-smooth them, or replace the outline with an elliptical or
 * rotary-valve guide. Layout rescales the outline when the canvas changes size, and MemorizzaForma
 * writes the result back into the selected records. Most editing calls end in Ridisegna, so the
 * canvas always shows the current state.
 */
#include "portlayout/EditorContorno.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/VbVal.h"
#include "ports/Disegno.h"
#include "ports/LuciTabelle.h"
#include "project/ValoriRifiutati.h"

namespace EditorContorno {

namespace {

// Colour of the axes and of the grid's number labels.
constexpr int32_t kNero = 0x000000;
// Colour of the millimetre and half-millimetre grid lines.
constexpr int32_t kColoreGriglia = 0xFF00FF;
// Guides are traced at whole-degree angles; this converts those degrees to the radians that
// std::cos and std::sin take.
constexpr double kGradoRadianti = 3.14159265358979323846 / 180.0;

// Turns an int index into an array subscript; it does no range check, so callers clamp first.
size_t Z(int i) { return static_cast<size_t>(i); }

// CalcolaScalaPixel zeroes both scales when the port's measures or the canvas are unusable, so
// this check guards every conversion and drawing step.
bool ScaleValide(const Stato& e) { return e.ScalaPixelX > 0 && e.ScalaPixelY > 0; }

// Point i in millimetres and in canvas pixels.
void ImpostaPunto(Stato& e, int i, float px, float py) {
  // Here the pixel position is the source and the millimetres follow; with invalid scales
  // PixelInMm yields the origin.
  e.LuceEditor.PuntiEditor[Z(i)] = {px, py};
  e.LuceEditor.PuntiContorno[Z(i)] = PixelInMm(e, px, py);
}

// The reverse of ImpostaPunto: the millimetres are the source and the pixels are derived, as the
// guides need.
void ImpostaPuntoMm(Stato& e, int i, float x, float y) {
  e.LuceEditor.PuntiContorno[Z(i)] = {x, y};
  e.LuceEditor.PuntiEditor[Z(i)] = MmInPixel(e, x, y);
}

// Reads the point's current pixel position, so the point must be set before its marker is created.
void CreaMarcatore(Stato& e, int i, bool visibile) {
  Marcatore& m = e.Marcatori[Z(i)];
  m.esiste = true;
  m.visibile = visibile;
  m.cx = e.LuceEditor.PuntiEditor[Z(i)].X;
  m.cy = e.LuceEditor.PuntiEditor[Z(i)].Y;
}

// Markers 1..ultimo go; marker 0 always exists.
void RimuoviMarcatori(Stato& e, int ultimo) {
  // An ultimo of 0 or below removes nothing, and the cap keeps the loop inside the marker array.
  for (int i = 1; i <= std::min(ultimo, UltimoIndice); ++i) e.Marcatori[Z(i)] = {};
}

// Semi-axes of a guide: one window of a bridged port.
std::pair<float, float> Semiassi(const DatiLuce& l) {
  // With a bridge, the width minus the bridge is two windows, and a is half of one window. For
  // example, width 40 and bridge 4 give a = (40 - 4) / 4 = 9; width 40 without a bridge gives a =
  // 20.
  const float a = l.Traversino != 0 ? (l.Larghezza - l.LarghezzaTraversino) / 4.0f : l.Larghezza / 2.0f;
  return {a, l.AltezzaSpazzata / 2.0f};
}

// The points an outline drawer joins: 0, every p-th point, and the last point when the
// steps stop short of it (so a precision that does not divide the outline still closes).
std::vector<int> IndiciUniti(const DatiLuce& l) {
  // For example, step 3 with last point 10 matches at i = 3, 6 and 9, since k only advances on a
  // match. The result is {0, 3, 6, 9, 10}, with 10 appended to close the outline.
  std::vector<int> v{0};
  const int ultimo = std::clamp<int>(l.UltimoPunto, 0, UltimoIndice);
  int k = 1, unito = 0;
  for (int i = 1; i <= ultimo; ++i)
    if (static_cast<float>(static_cast<float>(k) * l.PassoPunti) == static_cast<float>(i)) {
      v.push_back(i);
      unito = i;
      ++k;
    }
  if (unito != ultimo) v.push_back(ultimo);
  return v;
}

void DisegnaContorno(Platform::Surface& s, const Stato& e, bool chiuso) {
  const DatiLuce& l = e.LuceEditor;
  const auto& p = l.PuntiEditor;
  // The outline is drawn three pixels wide. PSet places the pen on point 0, and each LineTo
  // continues from the previous point.
  s.SetDrawWidth(3);
  s.PSet(p[0].X, p[0].Y, l.Colore);
  // A polygon being drawn, and a guide just generated, show every point in order: the
  // precision only chooses which points of a guide carry markers.
  const bool guida = e.ModoEditor == ModoGuidaEllittica || e.ModoEditor == ModoGuidaValvola;
  // A polygon still being drawn is left open, with no closing line back to point 0.
  if (!chiuso || guida) {
    for (int i = 1; i <= l.UltimoPunto; ++i) s.LineTo(p[Z(i)].X, p[Z(i)].Y, l.Colore);
    if (chiuso) s.LineTo(p[0].X, p[0].Y, l.Colore);
  } else {
    const std::vector<int> v = IndiciUniti(l);
    for (size_t j = 1; j < v.size(); ++j) s.LineTo(p[Z(v[j])].X, p[Z(v[j])].Y, l.Colore);
    // A single joined index would be point 0 alone, so no closing line is drawn.
    if (v.size() > 1) s.LineTo(p[0].X, p[0].Y, l.Colore);
  }
  // Restores the width that the later grid and label drawing expect.
  s.SetDrawWidth(1);
}

} // namespace

// Resets the one shared editor state to its defaults.
void AzzeraStato() { Editor = Stato{}; }

bool MisureValide(const DatiLuce& l) {
  // Written as negations so that a NaN width or height is refused too.
  if (!(l.Larghezza > 0) || !(l.AltezzaSpazzata > 0)) return false;
  // A bridge as wide as the port or wider would leave no window.
  return l.Traversino == 0 || l.Larghezza > l.LarghezzaTraversino;
}

// The margins are zero, so the usable area is the whole canvas and the origin is its centre.
void CalcolaScalaPixel(Stato& e, float w, float h) {
  e.LarghezzaCanvas = w;
  e.AltezzaCanvas = h;
  e.MargineSinistro = 0;
  e.MargineSuperiore = 0;
  e.LimiteDestro = w - e.MargineSinistro;
  e.LarghezzaUtile = e.LimiteDestro - e.MargineSinistro;
  e.LimiteInferiore = h - e.MargineSuperiore;
  e.AltezzaUtile = e.LimiteInferiore - e.MargineSuperiore;
  e.OrigineX = w / 2;
  e.OrigineY = h / 2;
  const DatiLuce& l = e.LuceEditor;
  if (!MisureValide(l) || w <= 0 || h <= 0) {
    e.ScalaPixelX = 0;
    e.ScalaPixelY = 0;
    return;
  }
  // Pixels per millimetre. For a canvas 400 wide and a port 40 wide without a bridge, the scale is
  // 10, and the canvas spans -20..20 mm. With a bridge of 4, one window of 18 mm fills the canvas
  // at about 22.2 px/mm, matching the semi-axis a = 9 of Semiassi.
  e.ScalaPixelX = l.Traversino == 0 ? e.LarghezzaUtile / l.Larghezza
                                    : e.LarghezzaUtile / ((l.Larghezza - l.LarghezzaTraversino) / 2.0f);
  // The canvas height spans the swept height, from -H/2 to H/2 about the centre.
  e.ScalaPixelY = e.AltezzaUtile / l.AltezzaSpazzata;
}

PuntoLuce PixelInMm(const Stato& e, float px, float py) {
  if (!ScaleValide(e)) return {};
  // The y sign flips because pixel rows grow downwards while millimetres grow upwards.
  return {(px - e.OrigineX) / e.ScalaPixelX, (e.OrigineY - py) / e.ScalaPixelY};
}

PuntoLuce MmInPixel(const Stato& e, float x, float y) {
  // Has no guard: with zero scales every point lands on the canvas centre.
  return {e.OrigineX + x * e.ScalaPixelX, e.OrigineY - y * e.ScalaPixelY};
}

// After a scale change the millimetres are the source; the pixels, and the markers that exist,
// follow them.
void RicalcolaPuntiEditor(Stato& e) {
  const int ultimo = std::clamp<int>(e.LuceEditor.UltimoPunto, 0, UltimoIndice);
  for (int i = 0; i <= ultimo; ++i) {
    const PuntoLuce& c = e.LuceEditor.PuntiContorno[Z(i)];
    e.LuceEditor.PuntiEditor[Z(i)] = MmInPixel(e, c.X, c.Y);
    Marcatore& m = e.Marcatori[Z(i)];
    if (m.esiste) {
      m.cx = e.LuceEditor.PuntiEditor[Z(i)].X;
      m.cy = e.LuceEditor.PuntiEditor[Z(i)].Y;
    }
  }
}

// a and b are the width and height of one character. They offset the number labels so that each
// label sits beside its line rather than on it.
Griglia CalcolaGriglia(const Stato& e, float a, float b) {
  Griglia g;
  if (!ScaleValide(e)) return g;
  const DatiLuce& l = e.LuceEditor;
  const float W = e.LarghezzaCanvas, V = e.AltezzaCanvas;
  const float ox = e.OrigineX, oy = e.OrigineY, sx = e.ScalaPixelX, sy = e.ScalaPixelY;
  const float L = l.Larghezza, H = l.AltezzaSpazzata;
  g.linee.push_back({0, oy, W, oy, 2, kNero});
  g.linee.push_back({ox, 0, ox, V, 2, kNero});
  // Lines per side reach one past the half extent. For example, L = 40 without a bridge gives
  // floor(20) + 1 = 21, with one line per millimetre.
  g.n = static_cast<int>(std::floor(l.Traversino != 0 ? L / 4 : L / 2)) + 1;
  g.m = static_cast<int>(std::floor(H / 2)) + 1;
  for (int k = 1; k <= g.n; ++k) g.linee.push_back({ox + k * sx, 0, ox + k * sx, V, 2, kColoreGriglia});
  for (int k = 1; k <= g.n; ++k) g.linee.push_back({ox - k * sx, 0, ox - k * sx, V, 2, kColoreGriglia});
  for (int k = 1; k <= g.m; ++k) g.linee.push_back({0, oy + k * sy, W, oy + k * sy, 2, kColoreGriglia});
  for (int k = 1; k <= g.m; ++k) g.linee.push_back({0, oy - k * sy, W, oy - k * sy, 2, kColoreGriglia});
  // Odd j gives j / 2 = 0.5, 1.5, …: thin half-millimetre lines between the whole-millimetre ones.
  for (int j = 1; j <= 2 * g.n; j += 2) {
    g.linee.push_back({ox + j / 2.0f * sx, 0, ox + j / 2.0f * sx, V, 1, kColoreGriglia});
    g.linee.push_back({ox - j / 2.0f * sx, 0, ox - j / 2.0f * sx, V, 1, kColoreGriglia});
  }
  for (int j = 1; j <= 2 * g.m; j += 2) {
    g.linee.push_back({0, oy + j / 2.0f * sy, W, oy + j / 2.0f * sy, 1, kColoreGriglia});
    g.linee.push_back({0, oy - j / 2.0f * sy, W, oy - j / 2.0f * sy, 1, kColoreGriglia});
  }
  const float destra = ox + L / 2 * sx, sinistra = ox - L / 2 * sx;
  const float alto = oy - H / 2 * sy, basso = oy + H / 2 * sy;
  // The corners of the full L by H port box, centred on the origin, in the order DisegnaGriglia
  // joins them.
  g.scatola = {{destra, alto}, {destra, basso}, {sinistra, basso}, {sinistra, alto}};
  auto numero = [](int k) { return Generale::FormattaNumero(k, "0"); };
  for (int k = 1; k <= g.n; ++k) g.etichette.push_back({numero(k), ox + k * sx - a / 2, oy + b / 2});
  for (int k = 1; k <= g.n; ++k) g.etichette.push_back({numero(-k), ox - k * sx - a / 2, oy + b / 2});
  // The y labels are set two character widths left of the vertical axis. Positive numbers go above
  // the origin, because pixel y decreases upwards.
  for (int k = 1; k <= g.m; ++k) g.etichette.push_back({numero(k), ox - 2 * a, oy - k * sy - b / 2});
  for (int k = 1; k <= g.m; ++k) g.etichette.push_back({numero(-k), ox - 2 * a, oy + k * sy - b / 2});
  g.etichette.push_back({"0", ox - a, oy + b / 2});
  return g;
}

void DisegnaGriglia(Platform::Surface& s, const Stato& e) {
  // The font is set before measuring "A", since the label offsets depend on it.
  s.FontSize = 6;
  s.FontBold = true;
  const Griglia g = CalcolaGriglia(e, float(s.TextWidth("A")), float(s.TextHeight("A")));
  for (const Linea& l : g.linee) {
    s.SetDrawWidth(l.larghezza);
    s.Line(l.x1, l.y1, l.x2, l.y2, l.colore);
  }
  if (g.scatola.size() == 4) {
    s.SetDrawWidth(3);
    const int32_t c = e.LuceEditor.Colore;
    s.PSet(g.scatola[0].X, g.scatola[0].Y, c);
    for (size_t i = 1; i < 4; ++i) s.LineTo(g.scatola[i].X, g.scatola[i].Y, c);
  }
  s.SetDrawWidth(1);
  s.ForeColor = kNero;
  for (const Etichetta& t : g.etichette) {
    s.CurrentX = t.x;
    s.CurrentY = t.y;
    s.Print(t.testo);
  }
  // Restores the font the rest of the canvas uses.
  s.FontBold = false;
  s.FontSize = 8;
}

// The millimetre position under the cursor, to one decimal.
std::pair<std::string, std::string> Coordinate(const Stato& e, float px, float py) {
  const PuntoLuce p = PixelInMm(e, px, py);
  return {"X [mm]: " + Generale::FormattaNumero(p.X, "0.0"), "Y [mm]: " + Generale::FormattaNumero(p.Y, "0.0")};
}

void ImpostaStrumento(Stato& e, int i, bool abilitato) {
  Strumento& t = e.Strumenti[Z(i)];
  t.abilitato = abilitato;
  // Tools 0..4 have pictures 3..12, tool 8 pictures 13 and 14: enabled, then disabled.
  if (i <= 4) t.immagine = 3 + 2 * i + (abilitato ? 0 : 1);
  // Tools other than 0..4 and 8 keep the picture they have.
  if (i == 8) t.immagine = abilitato ? 13 : 14;
}

// A record counts as selected when its Lato is non-empty; the indices come out in ascending order.
std::vector<int> Selezionati(const std::array<DatiLuce, 8>& luci) {
  std::vector<int> v;
  for (int k = 0; k < 8; ++k)
    if (!luci[Z(k)].Lato.empty()) v.push_back(k);
  return v;
}

void CaricaLuce(Stato& e, const std::array<DatiLuce, 8>& luci) {
  // With several records selected the last one wins; with none, LuceEditor keeps what it held.
  for (int k : Selezionati(luci)) e.LuceEditor = luci[Z(k)];
  // An outline read from a file holds at most 401 points.
  e.LuceEditor.UltimoPunto = static_cast<int16_t>(std::clamp<int>(e.LuceEditor.UltimoPunto, 0, UltimoIndice));
}

void ImpostaStrumenti(Stato& e) {
  const DatiLuce& l = e.LuceEditor;
  // A guide is a record whose editor-state flag or rotary-valve-guide flag is 1.
  const bool guida = l.StatoEditor() == 1.0f || l.GuidaValvola() == 1.0f;
  // Tool 6 (the elliptical guide) shows only for a port without a rotary valve, and tool 7 only
  // for one whose flag is -1.
  e.Strumenti[6].visibile = l.ValvolaRotante == 0;
  e.Strumenti[7].visibile = l.ValvolaRotante == -1;
  e.Strumenti[5].abilitato = true;
  e.Strumenti[6].abilitato = true;
  e.Strumenti[7].abilitato = true;
  // A stored free outline reopens ready to edit: drawing is off, and the close tool is disabled.
  if (!guida && l.UltimoPunto != 0) {
    e.DisegnoAttivo = 0;
    // These flags use -1 for on and 0 for off.
    e.TrascinamentoAttivo = e.InserimentoAttivo = e.CancellazioneAttiva = e.SplineAttiva = -1;
    e.GuidaGenerata = 0;
    ImpostaStrumento(e, 0, false);
    for (int i : {1, 2, 3, 4, 8}) ImpostaStrumento(e, i, true);
    // The markers are recreated at the current pixels, keeping their earlier visibility until
    // MostraPuntiControllo shows them all.
    for (int i = 0; i <= l.UltimoPunto; ++i) CreaMarcatore(e, i, e.Marcatori[Z(i)].visibile);
    // As tool 2: the markers shown, insertion on.
    MostraPuntiControllo(e, true);
    e.InserimentoAttivo = -1;
    e.ModoEditor = ModoInserimento;
  } else {
    // Otherwise drawing starts afresh; tool 8 is enabled only when a guide is stored.
    e.NumeroPunti = 0;
    e.DisegnoAttivo = -1;
    e.TrascinamentoAttivo = e.InserimentoAttivo = e.CancellazioneAttiva = e.SplineAttiva = 0;
    e.GuidaGenerata = 0;
    for (int i = 0; i <= 4; ++i) ImpostaStrumento(e, i, false);
    ImpostaStrumento(e, 8, guida);
    e.ModoEditor = ModoDisegno;
  }
  // Marker 0 always exists but starts hidden.
  e.Marcatori[0].esiste = true;
  e.Marcatori[0].visibile = false;
  e.PannelloPrecisioneVisibile = false;
}

void Ridisegna(Platform::Surface& s, const Stato& e) {
  // Switches to pixel scale mode, since all coordinates here are canvas pixels.
  if (s.ScaleMode() != Platform::vbPixels) s.SetScaleMode(Platform::vbPixels);
  s.Cls();
  // Without valid scales the canvas is left clear.
  if (!ScaleValide(e)) return;
  DisegnaGriglia(s, e);
  const DatiLuce& l = e.LuceEditor;
  // Only a polygon being drawn is shown open; any other outline with points is shown closed.
  const bool inDisegno = e.DisegnoAttivo == -1 && e.ModoEditor == ModoDisegno && e.NumeroPunti > 0;
  if (inDisegno) {
    DisegnaContorno(s, e, false);
  } else if (l.UltimoPunto > 0) {
    DisegnaContorno(s, e, true);
  }
}

// Ends drawing. Tools 1..4 are enabled only when no guide was just generated, because a guide's
// points are not edited one by one.
void ChiudiCurva(Stato& e, Platform::Surface& s) {
  e.DisegnoAttivo = 0;
  ImpostaStrumento(e, 0, false);
  for (int i = 1; i <= 4; ++i) ImpostaStrumento(e, i, e.GuidaGenerata == 0);
  ImpostaStrumento(e, 5, true);
  Marcatore& m0 = e.Marcatori[0];
  m0.esiste = true;
  // Marker 0 is moved onto the first point, so it can be found for dragging.
  m0.cx = e.LuceEditor.PuntiEditor[0].X;
  m0.cy = e.LuceEditor.PuntiEditor[0].Y;
  e.ModoEditor = ModoChiuso;
  ImpostaStrumento(e, 8, true);
  Ridisegna(s, e);
}

void DisegnaCurva(Stato& e, Platform::Surface& s) {
  // Any outline with points goes through ChiudiCurva, so every edit that ends here leaves the
  // editor in ModoChiuso.
  if (e.LuceEditor.UltimoPunto != 0) ChiudiCurva(e, s);
  else Ridisegna(s, e);
}

void CancellaCurva(Stato& e, Platform::Surface& s) {
  DatiLuce& l = e.LuceEditor;
  // Markers go before UltimoPunto is zeroed, while it still bounds them.
  RimuoviMarcatori(e, l.UltimoPunto);
  for (int i = 0; i <= l.UltimoPunto; ++i) l.PuntiContorno[Z(i)] = l.PuntiEditor[Z(i)] = {};
  l.UltimoPunto = 0;
  l.PassoPunti = 1.0f;
  // With UltimoPunto now 0, ImpostaStrumenti takes its fresh-drawing branch.
  ImpostaStrumenti(e);
  // Tool 8 is disabled even when a guide flag is stored in the record.
  ImpostaStrumento(e, 8, false);
  Ridisegna(s, e);
}

void MostraPuntiControllo(Stato& e, bool mostra) {
  // Only existing markers change, so points without a marker stay unhittable.
  for (int i = 0; i <= e.LuceEditor.UltimoPunto; ++i)
    if (e.Marcatori[Z(i)].esiste) e.Marcatori[Z(i)].visibile = mostra;
  // Dragging goes on and off with the markers' visibility.
  e.TrascinamentoAttivo = mostra ? -1 : 0;
  ImpostaStrumento(e, 2, mostra && e.GuidaGenerata == 0);
  ImpostaStrumento(e, 3, mostra && e.GuidaGenerata == 0);
}

// Returns the nearest shown marker with no distance cut-off, so the nearest one is picked however
// far the cursor is. It returns 0 when no marker is shown. A equals B, so this is plain squared
// distance over a constant.
int TrovaPuntiControllo(const Stato& e, float px, float py) {
  const float A = (LatoMarcatore / 2) * (LatoMarcatore / 2);
  const float B = A;
  float migliore = 1.0e38f;
  int risultato = 0;
  for (int i = 0; i <= e.LuceEditor.UltimoPunto; ++i) {
    const Marcatore& m = e.Marcatori[Z(i)];
    if (!m.esiste || !m.visibile) continue;
    const float d = (px - m.cx) * (px - m.cx) / A + (py - m.cy) * (py - m.cy) / B;
    if (d < migliore) {
      migliore = d;
      risultato = i;
    }
  }
  return risultato;
}

void MuoviPuntiControllo(Stato& e, Platform::Surface& s, int pulsanti, float px, float py) {
  // Only a drag with the left button alone moves a point.
  if (pulsanti != PulsanteSinistro) return;
  // The clamp keeps a stale selection inside the outline.
  const int i = std::clamp<int>(e.PuntoSelezionato, 0, e.LuceEditor.UltimoPunto);
  Marcatore& m = e.Marcatori[Z(i)];
  // Only a shown marker can be dragged.
  if (!m.esiste || !m.visibile) return;
  m.cx = px;
  m.cy = py;
  ImpostaPunto(e, i, px, py);
  DisegnaCurva(e, s);
}

// Adds one click to the polygon being drawn, refusing with a beep once NumeroPuntiContorno points
// exist.
bool AggiungiPuntoDisegno(Stato& e, Platform::Surface& s, float px, float py) {
  DatiLuce& l = e.LuceEditor;
  if (e.NumeroPunti >= NumeroPuntiContorno) {
    Platform::Beep();
    return false;
  }
  if (e.NumeroPunti == 0) {
    // A new polygon starts from an empty outline, also over a stored guide; the guide
    // flags stay with the record.
    RimuoviMarcatori(e, l.UltimoPunto);
    for (int i = 0; i <= l.UltimoPunto; ++i) l.PuntiContorno[Z(i)] = l.PuntiEditor[Z(i)] = {};
    if (l.UltimoPunto != 0) ImpostaStrumento(e, 8, false);
    l.UltimoPunto = 0;
    l.PassoPunti = 1.0f;
    ImpostaPunto(e, 0, px, py);
  } else {
    // The new point's index is the count so far. For example, the third click, with NumeroPunti 2,
    // sets point 2 and UltimoPunto 2; NumeroPunti becomes 3, which enables the close tool.
    l.UltimoPunto = e.NumeroPunti;
    ImpostaPunto(e, e.NumeroPunti, px, py);
    // The marker of a point being drawn stays hidden until the outline is closed and shown.
    CreaMarcatore(e, e.NumeroPunti, false);
  }
  e.PuntoPrecedenteX = px;
  e.PuntoPrecedenteY = py;
  ++e.NumeroPunti;
  ImpostaStrumento(e, 0, e.NumeroPunti >= 3);
  Ridisegna(s, e);
  return true;
}

bool InserisciPuntoControllo(Stato& e, Platform::Surface& s, float px, float py) {
  DatiLuce& l = e.LuceEditor;
  const int n = l.UltimoPunto;
  // Refused when one more point would pass the last index the arrays hold.
  if (n + 1 > UltimoIndice) {
    Platform::Beep();
    return false;
  }
  const int sel = std::clamp<int>(e.PuntoSelezionato, 0, n);
  // Inserts after the selected point. For example, with n = 5 and sel = 2, points 3..5 move to
  // 4..6 and the click becomes point 3. The loop runs from the top down so that no point is
  // overwritten before it is moved.
  for (int i = n; i >= sel + 1; --i) {
    l.PuntiContorno[Z(i + 1)] = l.PuntiContorno[Z(i)];
    l.PuntiEditor[Z(i + 1)] = l.PuntiEditor[Z(i)];
  }
  ImpostaPunto(e, sel + 1, px, py);
  // The markers from the new point onwards are recreated, because their points moved.
  for (int i = sel + 1; i <= n + 1; ++i) CreaMarcatore(e, i, true);
  l.UltimoPunto = static_cast<int16_t>(n + 1);
  // NumeroPunti stays one more than UltimoPunto.
  e.NumeroPunti = static_cast<int16_t>(n + 2);
  DisegnaCurva(e, s);
  return true;
}

bool CancellaPuntoControllo(Stato& e, Platform::Surface& s) {
  DatiLuce& l = e.LuceEditor;
  const int n = l.UltimoPunto;
  // An outline keeps the three points a polygon needs.
  if (n - 1 < 2) {
    Platform::Beep();
    return false;
  }
  const int sel = std::clamp<int>(e.PuntoSelezionato, 0, n);
  // Removes the selected point by shifting the points above it down. For example, with n = 5 and
  // sel = 2, points 3..5 move to 2..4.
  for (int i = sel; i <= n - 1; ++i) {
    l.PuntiContorno[Z(i)] = l.PuntiContorno[Z(i + 1)];
    l.PuntiEditor[Z(i)] = l.PuntiEditor[Z(i + 1)];
  }
  // The last marker's point has gone.
  e.Marcatori[Z(n)] = {};
  for (int i = sel; i <= n - 1; ++i) CreaMarcatore(e, i, true);
  l.UltimoPunto = static_cast<int16_t>(n - 1);
  e.NumeroPunti = static_cast<int16_t>(n);
  // Keeps the selection on a point that still exists.
  e.PuntoSelezionato = static_cast<int16_t>(std::min<int>(e.PuntoSelezionato, n - 1));
  DisegnaCurva(e, s);
  return true;
}

void CalcolaSpline(Stato& e, Platform::Surface& s) {
  DatiLuce& l = e.LuceEditor;
  for (int i = 0; i <= l.UltimoPunto; ++i) {
    // Keeps a copy of the outline for AnnullaSpline, hides the markers and stops dragging.
    e.PuntiEditorSalvati[Z(i)] = l.PuntiEditor[Z(i)];
    e.PuntiContornoSalvati[Z(i)] = l.PuntiContorno[Z(i)];
    e.Marcatori[Z(i)].visibile = false;
  }
  e.UltimoPuntoSalvato = l.UltimoPunto;
  e.TrascinamentoAttivo = 0;
  // The same smoothing runs on the pixel copy and on the millimetre copy.
  Disegno::LisciaContorno(e.PuntiEditorSalvati, l.PuntiEditor, 1, 2, l.UltimoPunto);
  Disegno::LisciaContorno(e.PuntiContornoSalvati, l.PuntiContorno, 1, 2, l.UltimoPunto);
  DisegnaCurva(e, s);
  // Set after DisegnaCurva, which would otherwise leave ModoChiuso.
  e.ModoEditor = ModoLisciato;
}

void AnnullaSpline(Stato& e, Platform::Surface& s) {
  DatiLuce& l = e.LuceEditor;
  // Restores the outline as it was before CalcolaSpline.
  l.UltimoPunto = e.UltimoPuntoSalvato;
  for (int i = 0; i <= l.UltimoPunto; ++i) {
    l.PuntiEditor[Z(i)] = e.PuntiEditorSalvati[Z(i)];
    l.PuntiContorno[Z(i)] = e.PuntiContornoSalvati[Z(i)];
    // The marker goes back with its point (a resize may have moved it with the
    // smoothed one).
    Marcatore& m = e.Marcatori[Z(i)];
    m.visibile = false;
    if (m.esiste) {
      m.cx = l.PuntiEditor[Z(i)].X;
      m.cy = l.PuntiEditor[Z(i)].Y;
    }
  }
  e.TrascinamentoAttivo = 0;
  DisegnaCurva(e, s);
  e.ModoEditor = ModoChiuso;
}

void MouseDown(Stato& e, Platform::Surface& s, int pulsante, float px, float py) {
  // The click position is kept even when the click is then ignored.
  e.PuntoClickX = px;
  e.PuntoClickY = py;
  // Without scales there is no grid to place points on.
  if (!ScaleValide(e)) return;
  if (pulsante == PulsanteSinistro) {
    // A left click acts by mode: it adds a drawing point, inserts after the selected point, or
    // deletes the selected point.
    if (e.ModoEditor == ModoDisegno && e.DisegnoAttivo == -1) AggiungiPuntoDisegno(e, s, px, py);
    else if (e.ModoEditor == ModoInserimento) InserisciPuntoControllo(e, s, px, py);
    else if (e.ModoEditor == ModoCancellazione) CancellaPuntoControllo(e, s);
  } else if (pulsante == PulsanteDestro) {
    switch (e.ModoEditor) {
    case ModoDisegno:
      // A right click closes a polygon only once it has at least three points.
      if (e.NumeroPunti > 2 && e.DisegnoAttivo == -1) ChiudiCurva(e, s);
      break;
    case ModoChiuso:
    case ModoInserimento:
    case ModoCancellazione:
      // In the edit modes a right click hides the markers, which also stops dragging.
      MostraPuntiControllo(e, false);
      DisegnaCurva(e, s);
      break;
    // In the smoothed mode a right click undoes the smoothing.
    case ModoLisciato:
      AnnullaSpline(e, s);
      break;
    default:
      break;
    }
  }
}

void MouseMove(Stato& e, Platform::Surface& s, int pulsanti, float px, float py) {
  // Acts only while dragging is on.
  if (e.TrascinamentoAttivo != -1 || !ScaleValide(e)) return;
  // The nearest marker is picked again on every move, so the point that moves is whichever marker
  // is closest to the cursor.
  e.PuntoSelezionato = static_cast<int16_t>(TrovaPuntiControllo(e, px, py));
  MuoviPuntiControllo(e, s, pulsanti, px, py);
}

void TracciaGuidaEllittica(Stato& e, Platform::Surface& s) {
  DatiLuce& l = e.LuceEditor;
  RimuoviMarcatori(e, l.UltimoPunto);
  const auto [a, b] = Semiassi(l);
  // Traces one point per degree, 361 in all, with points 0 and 360 at the same place.
  for (int i = 0; i <= 360; ++i)
    ImpostaPuntoMm(e, i, static_cast<float>(a * std::cos(i * kGradoRadianti)),
                   static_cast<float>(b * std::sin(i * kGradoRadianti)));
  CreaMarcatore(e, 0, true);
  e.NumeroPunti = 0;
  int k = 1;
  for (int i = 0; i <= 360; ++i) {
    // Markers go on every PassoPunti-th degree; for example, step 10 puts them at 0, 10, …, 360.
    if (static_cast<float>(static_cast<float>(k) * l.PassoPunti) == static_cast<float>(i)) {
      CreaMarcatore(e, i, true);
      ++k;
    }
    ++e.NumeroPunti;
  }
  e.ModoEditor = ModoGuidaEllittica;
  e.TrascinamentoAttivo = -1;
  l.UltimoPunto = 360;
  // Flags the record as holding an elliptical guide, which ImpostaStrumenti reads when the page
  // reopens.
  l.StatoEditor() = 1.0f;
  ImpostaStrumento(e, 8, true);
  Ridisegna(s, e);
}

void TracciaGuidaValvolaRotante(Stato& e, Platform::Surface& s, bool marcatori, float apertura, float durata) {
  DatiLuce& l = e.LuceEditor;
  if (!std::isfinite(apertura) || !std::isfinite(durata)) return; // no timing, no guide
  // Clamps before rounding half to even, so that a huge timing value cannot overflow the int cast.
  auto R = [](double v) { return static_cast<int>(Platform::RoundHalfEven(std::clamp(v, -1.0e6, 1.0e6))); };
  // Angles in degrees from the port's right, 90 at its top. The outer arc of the port
  // ellipse runs over the top from 90 less the closing angle to 90 plus the opening
  // angle; the inner arc, on the ellipse 0.3 as large centred on the middle of the lower
  // edge, runs back from 9 degrees past the outer arc's end to 15 degrees short of its
  // start. Seen from the middle of the lower edge, a point of the port ellipse at angle t
  // lies in the direction (t + 90) / 2 at 2 sin((t + 90) / 2) half-heights, and the inner
  // arc at 0.3 half-heights in the direction of its own angle. So that the outline never
  // crosses itself and stays within the port's box (the editor's canvas and the measured
  // picture end at its edges), for any timing:
  // - the outer arc's ends stay within -65..245 degrees, where the port ellipse lies
  //   further from the edge's middle (0.43 at least) than the inner arc;
  // - the inner arc stays on its upper half (0..180), never reaching round below the
  //   edge, and spans at least the directions of the outer arc's ends (12.5..167.5 at
  //   most), so each joining line runs outwards from the inner arc to the outer one
  //   without cutting either.
  const int fine = std::clamp(R(90.0 + apertura), -64, 245);
  // Kept at least one degree below fine, so the outer arc has two ends. For example, opening 30
  // and duration 150 give fine = 120 and inizio = -30.
  const int inizio = std::clamp(R(90.0 - durata + apertura), -65, fine - 1);
  const double versoInizio = (inizio + 90) / 2.0, versoFine = (fine + 90) / 2.0;
  // Continuing the example: the directions are 30 and 105, so the inner arc runs from max(129,
  // 105) = 129 back to max(min(-45, 30), 0) = 0.
  const int internoDa = std::min(std::max(fine + 9, static_cast<int>(std::ceil(versoFine))), 180);
  const int internoA = std::max(std::min(inizio - 15, static_cast<int>(std::floor(versoInizio))), 0);
  // Angles of one arc at a step of `passo` degrees, both ends always included.
  auto angoli = [](int da, int a, int passo) {
    std::vector<int> v;
    for (int i = da; i <= a; i += passo) v.push_back(i);
    if (!v.empty() && v.back() != a) v.push_back(a);
    return v;
  };
  std::vector<int> esterno, interno;
  // The step grows from 1 until both arcs fit the point arrays together. In the example, step 1
  // gives 151 outer and 130 inner angles, 281 points in all.
  for (int passo = 1;; ++passo) {
    esterno = angoli(inizio, fine, passo);
    interno = angoli(internoA, internoDa, passo);
    if (esterno.size() + interno.size() <= size_t(NumeroPuntiContorno)) break;
  }
  // Reversed so that the outline runs along the outer arc and then back along the inner one,
  // forming a single loop.
  std::reverse(interno.begin(), interno.end());
  const size_t N = esterno.size() + interno.size();
  RimuoviMarcatori(e, l.UltimoPunto);
  const auto [a, b] = Semiassi(l);
  // The inner arc is centred H/2 below the origin, on the middle of the lower edge.
  const float H = l.AltezzaSpazzata;
  int j = 0;
  for (int ang : esterno)
    ImpostaPuntoMm(e, j++, static_cast<float>(a * std::cos(ang * kGradoRadianti)),
                   static_cast<float>(b * std::sin(ang * kGradoRadianti)));
  for (int ang : interno)
    ImpostaPuntoMm(e, j++, static_cast<float>(0.3 * a * std::cos(ang * kGradoRadianti)),
                   static_cast<float>(0.3 * b * std::sin(ang * kGradoRadianti) - H / 2));
  e.NumeroPunti = static_cast<int16_t>(N);
  if (marcatori)
    for (int i = 0; i < int(N); ++i) CreaMarcatore(e, i, true);
  // Flags the record as holding a rotary-valve guide, which ImpostaStrumenti reads when the page
  // reopens.
  l.GuidaValvola() = 1.0f;
  // The outline drawers join every point of the guide, whatever precision an earlier
  // outline left in the record.
  l.PassoPunti = 1.0f;
  e.ModoEditor = ModoGuidaValvola;
  e.TrascinamentoAttivo = -1;
  ImpostaStrumento(e, 8, true);
  // The last index is one below the count of points, as elsewhere.
  l.UltimoPunto = static_cast<int16_t>(N - 1);
  Ridisegna(s, e);
}

// Maps a port index to the shared working width it edits. Any index not listed maps to the
// intake's width.
float& LarghezzaDiLavoro(int k) {
  switch (k) {
  case LuceScaricoPrincipale:
    return LUCI::LarghezzaLuceScarico;
  case LuceScaricoAusiliario:
    return LUCI::LarghezzaLuceScaricoAusiliario;
  case LuceTravaso1:
    return LUCI::LarghezzaLuceTravaso1;
  case LuceTravaso2:
    return LUCI::LarghezzaLuciTravasi[1];
  case LuceTravaso3:
    return LUCI::LarghezzaLuciTravasi[2];
  case LuceBoost:
    return LUCI::LarghezzaLuceBoost;
  default:
    return LUCI::LarghezzaLuceAspirazione;
  }
}

void CaricaDati(Stato& e, const std::array<DatiLuce, 8>& luci) {
  // The width box starts at the current width.
  e.NuovaLarghezza = e.LuceEditor.Larghezza;
  // A step of 0 would match no point in IndiciUniti, so it is read as 1.
  if (e.LuceEditor.PassoPunti == 0) e.LuceEditor.PassoPunti = 1.0f;
  for (int k : Selezionati(luci)) {
    LarghezzaDiLavoro(k) = luci[Z(k)].Larghezza;
    // With several records selected, LarghezzaOriginale ends as the last record's width.
    e.LarghezzaOriginale = luci[Z(k)].Larghezza;
  }
}

void Apri(Stato& e, Platform::Surface& s, const std::array<DatiLuce, 8>& luci, float w, float h, float alesaggio) {
  // The order matters. Load the record, size the scale to its measures, then rebuild the pixels
  // from the millimetres, because the stored pixels belong to whatever canvas saved them.
  e.Marcatori = {};
  e.Marcatori[0].esiste = true;
  CaricaLuce(e, luci);
  CalcolaScalaPixel(e, w, h);
  RicalcolaPuntiEditor(e);
  DatiLuce& l = e.LuceEditor;
  // A rotary-valve port's guide is retraced from its timing, without markers, whenever its
  // measures allow.
  if (l.ValvolaRotante != 0 && MisureValide(l))
    TracciaGuidaValvolaRotante(e, s, false, l.AperturaValvolaRotante(), l.DurataValvolaRotante());
  Riattiva(e, s, luci, alesaggio);
}

// Also the re-entry point when the page is shown again without a new layout.
void Riattiva(Stato& e, Platform::Surface& s, const std::array<DatiLuce, 8>& luci, float alesaggio) {
  CaricaDati(e, luci);
  ImpostaStrumenti(e);
  e.SalvaDopoOK = 0;
  e.LarghezzaMassima = alesaggio;
  Ridisegna(s, e);
}

// Called when the canvas size changes: the scale is rebuilt, and every point follows its
// millimetres.
void Layout(Stato& e, Platform::Surface& s, float w, float h) {
  CalcolaScalaPixel(e, w, h);
  RicalcolaPuntiEditor(e);
  // The copy the smoothing keeps for its undo follows the new grid too, or the undo
  // would bring back the old canvas's pixels.
  const int salvati = std::clamp<int>(e.UltimoPuntoSalvato, 0, UltimoIndice);
  for (int i = 0; i <= salvati; ++i) {
    const PuntoLuce& c = e.PuntiContornoSalvati[Z(i)];
    e.PuntiEditorSalvati[Z(i)] = MmInPixel(e, c.X, c.Y);
  }
  Ridisegna(s, e);
}

void ApplicaLarghezza(Stato& e, Platform::Surface& s, std::array<DatiLuce, 8>& luci) {
  // The new width goes into the records first, so that CaricaLuce reloads LuceEditor with it.
  for (int k : Selezionati(luci)) luci[Z(k)].Larghezza = e.NuovaLarghezza;
  ClickStrumento(e, s, 5);
  CaricaLuce(e, luci);
  // The old outline was drawn for the old width, so it is emptied.
  e.LuceEditor.UltimoPunto = 0;
  e.LuceEditor.PassoPunti = 1.0f;
  // The scale is recomputed for the new width on the same canvas.
  CalcolaScalaPixel(e, e.LarghezzaCanvas, e.AltezzaCanvas);
  Ridisegna(s, e);
}

void ClickStrumento(Stato& e, Platform::Surface& s, int i) {
  // Every tool click clears the guide flag and the precision panel; tools 6 and 7 set them again
  // after tracing.
  e.GuidaGenerata = 0;
  e.PannelloPrecisioneVisibile = false;
  switch (i) {
  case 0:
    ChiudiCurva(e, s);
    break;
  case 1:
    MostraPuntiControllo(e, true);
    break;
  case 2:
    MostraPuntiControllo(e, true);
    e.InserimentoAttivo = -1;
    e.ModoEditor = ModoInserimento;
    break;
  case 3:
    MostraPuntiControllo(e, true);
    e.CancellazioneAttiva = -1;
    e.ModoEditor = ModoCancellazione;
    break;
  case 4:
    e.SplineAttiva = -1;
    e.ModoEditor = ModoLisciato;
    CalcolaSpline(e, s);
    break;
  case 5:
    e.SplineAttiva = 0;
    CancellaCurva(e, s);
    break;
  case 6:
    // Without valid measures the guide tools do nothing.
    if (!MisureValide(e.LuceEditor)) break;
    TracciaGuidaEllittica(e, s);
    e.PannelloPrecisioneVisibile = true;
    e.GuidaGenerata = -1;
    break;
  case 7:
    if (!MisureValide(e.LuceEditor)) break;
    TracciaGuidaValvolaRotante(e, s, true, e.LuceEditor.AperturaValvolaRotante(), e.LuceEditor.DurataValvolaRotante());
    e.GuidaGenerata = -1;
    break;
  default:
    break;
  }
}

// Three points are the fewest a polygon needs.
bool ContornoMemorizzabile(const Stato& e) { return e.LuceEditor.UltimoPunto >= 2; }

// Copies the editor's outline into every selected record and reports whether any value differed.
// Only points 0..UltimoPunto are compared and copied, so points past them keep their old values.
bool MemorizzaForma(const Stato& e, std::array<DatiLuce, 8>& luci) {
  const DatiLuce& w = e.LuceEditor;
  bool cambiato = false;
  auto metti = [&cambiato](auto& campo, const auto& valore) {
    if (!(campo == valore)) {
      campo = valore;
      cambiato = true;
    }
  };
  for (int k : Selezionati(luci)) {
    DatiLuce& r = luci[Z(k)];
    // A stored outline makes the record's shape a free shape.
    metti(r.Forma, int16_t(FormaLibera));
    metti(r.UltimoPunto, w.UltimoPunto);
    for (int i = 0; i <= w.UltimoPunto; ++i) {
      metti(r.PuntiContorno[Z(i)].X, w.PuntiContorno[Z(i)].X);
      metti(r.PuntiContorno[Z(i)].Y, w.PuntiContorno[Z(i)].Y);
      metti(r.PuntiEditor[Z(i)].X, w.PuntiEditor[Z(i)].X);
      metti(r.PuntiEditor[Z(i)].Y, w.PuntiEditor[Z(i)].Y);
    }
    metti(r.PassoPunti, w.PassoPunti);
    metti(r.StatoEditor(), w.StatoEditor());
    metti(r.GuidaValvola(), w.GuidaValvola());
  }
  return cambiato;
}

int OpzionePrecisione(float passo) {
  // A step of 0 selects the first option.
  if (passo == 0) return 0;
  for (size_t i = 0; i < Precisioni.size(); ++i)
    if (passo == static_cast<float>(Precisioni[i])) return static_cast<int>(i);
  // Any step not in Precisioni selects option 8.
  return 8;
}

std::optional<int16_t> LeggiPrecisione(const std::string& testo) {
  // Checked as a whole number before any narrowing, so no typed value can overflow.
  const double v = Platform::RoundHalfEven(Platform::Val(testo));
  // The rounding is half to even, so "2.5" reads as 2 and "3.5" as 4, then the value is checked
  // against the range 1..120.
  if (!Generale::AmmessoDa(AmbitoPrecisione(), static_cast<float>(v))) return std::nullopt;
  return static_cast<int16_t>(v);
}

bool LarghezzaValida(float w, float massima) { return Generale::AmmessoDa(AmbitoLarghezza(massima), w); }

// From 1 mm up to massima, in the user's length unit.
Generale::Ambito AmbitoLarghezza(float massima) {
  return {Generale::Da(1), Generale::Da(massima), Generale::ScalaDi(Generale::UnitaLunghezza)};
}

Generale::Ambito AmbitoPrecisione() {
  // A whole-number scale shown without decimals.
  Generale::ScalaCasella s = Generale::ScalaNumero("", true);
  s.formato = "##0";
  return {Generale::Da(1), Generale::Da(120), s};
}

// Checks the width, height and distance in that order; the height is judged by the range that the
// width w gives it.
std::vector<int> ValvolaRifiutate(float w, float h, float d, float alesaggio) {
  const std::array<float, 3> v = {w, h, d};
  std::vector<int> rifiutate;
  for (int k = 0; k < 3; ++k)
    if (!Generale::AmmessoDa(AmbitoValvola(k, w, alesaggio), v[static_cast<size_t>(k)])) rifiutate.push_back(k);
  return rifiutate;
}

int ControllaValvola(float w, float h, float d, float alesaggio) {
  const std::vector<int> rifiutate = ValvolaRifiutate(w, h, d, alesaggio);
  // Gives 0 when all pass, else the first refused index plus 2: width 2, height 3, distance 4.
  return rifiutate.empty() ? 0 : rifiutate.front() + 2;
}

// Just below the bore; for example, a bore of 54 gives 53.99.
float LarghezzaValvolaMassima(float alesaggio) { return alesaggio - 0.01f; }

Generale::Ambito AmbitoValvola(int k, float w, float alesaggio) {
  using Generale::Da, Generale::Oltre;
  const Generale::ScalaCasella l = Generale::ScalaDi(Generale::UnitaLunghezza);
  // The upper end is marked as following the bore.
  if (k == 0) return {Da(LarghezzaValvolaMinima), Da(LarghezzaValvolaMassima(alesaggio), {}, {Generale::Alesaggio}), l};
  // The height's range follows the width; a width the check refuses sets none, and the
  // range is the heights some width it takes allows.
  const Generale::Seguite larghezza = {Generale::CasellaProva(Generale::PaginaValvolaRotante, 0)};
  if (k == 1 && !Generale::AmmessoDa(AmbitoValvola(0, w, alesaggio), w))
    return {Da(LarghezzaValvolaMinima / 3, {}, larghezza), Da(2 * LarghezzaValvolaMassima(alesaggio), {}, larghezza),
            l};
  // The height runs from a third of the width to twice it; for example, w = 30 allows 10..60.
  if (k == 1) return {Da(w / 3, {}, larghezza), Da(2 * w, {}, larghezza), l};
  // The distance to the crankshaft centre runs from 5 to 100.
  return {Da(5), Da(100), l};
}

std::string IntervalloValvola(int k, float w, float alesaggio) {
  // Gives box k's range hint, from text 26 of the status-bar texts and AmbitoValvola.
  return Generale::TestoIntervalloAmmesso(LOADTXT2::Testo(LOADTXT2::StatusBar, 26), AmbitoValvola(k, w, alesaggio));
}

} // namespace EditorContorno
