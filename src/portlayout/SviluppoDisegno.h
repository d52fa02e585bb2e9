#pragma once
// The developed cylinder: the wall cut opposite the main exhaust and laid flat, every
// port to scale. Zoom and centre, the frame, the place of every port copy (shared by the
// drawing and by the click, so a click region is always the box that was drawn), the
// port drawing and the pointer readout. No widgets: the window passes its surface.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "project/DatiProva.h"

namespace Sviluppo {

// The view's working values: zoom, centre (engine mm), last pointer position (picture
// mm), symmetry option and the widths cached by the last port drawing.
struct Vista {
  int16_t RiduzioneScala = 0;
  float ScalaX = 0;
  float ScalaY = 0;
  float CentroX = 0;
  float CentroY = 0;
  float MouseX = 0;
  float MouseY = 0;
  int16_t LuciSimmetriche = 0;
  float SemilarghezzaScarico = 0;
  float LarghezzaScaricoAusiliario = 0;
  float LarghezzaTravaso1 = 0;
  float LarghezzaTravaso2 = 0;
  float LarghezzaTravaso3 = 0;
  float LarghezzaBoost = 0;
  float LarghezzaAspirazione = 0;
  // A zoom the frame can be drawn at (a picture far too small for the cylinder has none).
  bool ZoomValido() const { return ScalaX > 0; }
};

// First n (1, 2, ...) at which the frame, at scale (101 - n) / 100, fits the picture
// strictly, or at which that scale reaches 0; at most 101.
int16_t CalcolaScala(float semilarghezza, float semialtezza, float larghezza, float altezza, float margine);

// What the drawing reads besides the surface: the test's records and piston travel,
// bore and stroke, the distances and the intake offset.
struct Dati {
  const DatiProva* prova = nullptr;
  std::array<float, 361> spostamento{}; // piston travel from TDC per whole degree 0..360
  float alesaggio = 0;
  float corsa = 0;
  std::array<float, 7> distanze{};
  float scostamentoAspirazione = 0;
  std::string testoPMS = "TDC", testoPMI = "BDC";
};
// The current test's values, as the window draws them.
Dati DatiCorrenti();

// Zoom and centre from the surface's size (millimetres), then the frame, its centre
// lines and the dead-centre labels. Nothing is drawn when no zoom fits.
void DisegnaSviluppo(Platform::Surface& s, Vista& v, const Dati& d);

// One copy (or edge half) of a port: its horizontal extent and the code a click on it
// marks the record with.
struct Copia {
  float x1 = 0, x2 = 0;
  std::string codice;
};
// A port drawn on the view: its band (top < bottom, engine mm) and its one or two copies.
struct Posto {
  int luce = 0;
  float alto = 0, basso = 0;
  float altezza = 0; // drawn height Hk
  float scarto = 0;  // offset F of the band from the BDC line (the bands behind free outlines)
  int copie = 0;
  std::array<Copia, 2> copia{};
};
// Every drawn port of the test in drawing (and click-test) order.
std::vector<Posto> Disposizione(const Vista& v, const Dati& d);

// Caches the widths, then draws every port as Disposizione places it.
void DisegnaLuci(Platform::Surface& s, Vista& v, const Dati& d);

// A click region: the port, its rectangle in engine mm and the code of a hit.
struct Regione {
  int luce = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string codice;
};
// Every region of the drawn ports, in test order (the order the keyboard steps through
// them); none without a zoom.
std::vector<Regione> Regioni(const Vista& v, const Dati& d);
// The regions that hold the pointer (MouseX, MouseY), in test order; none without a zoom.
std::vector<Regione> RegioniColpite(const Vista& v, const Dati& d);

// Status-bar readout of a pointer at (x, y) picture mm: offset from the picture's centre,
// right and up positive, in the user's length unit with its label.
std::string LetturaPuntatore(double x, double y, double larghezza, double altezza);

} // namespace Sviluppo
