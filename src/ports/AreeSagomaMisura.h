#pragma once
// Raster measurement of the open area of a port with a free outline (the piston crown
// uncovers it from the top) and of the rotary-valve intake (the edge of the disc turns
// about the disc centre). The outline is drawn to scale on a 770 x 493 picture, the
// uncovered part is flood-filled red and the red samples along the edge are counted,
// frame by frame. The measurement runs on an off-screen image; a window that shows it
// follows through an observer and may stop it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/SurfaceImage.h"
#include "ports/LuciTabelle.h"
#include "project/DatiLuce.h"

namespace LUCI {

// Picture units per port millimetre, horizontally and vertically.
inline float ScalaX = 0.0f;
inline float ScalaY = 0.0f;

// The measuring picture as laid out: millimetres across and down, and pixels.
constexpr float LarghezzaSagomaMm = 203.994f;
constexpr float AltezzaSagomaMm = 130.9689f;
constexpr int LarghezzaSagomaPixel = 770;
constexpr int AltezzaSagomaPixel = 493;
constexpr int32_t ColoreFondoSagoma = 0xFFC0C0;
constexpr int32_t ColoreRiempimentoSagoma = 0x0000FF;

// Picture units to pixels: a * c / b horizontally, a * c / 130.9689 vertically.
float MmInPixelX(float a, float b, float c);
float MmInPixelY(float a, float c);

// Sets the picture to 203.994 x 130.9689 mm and ScalaX, ScalaY from the record. False
// (nothing to measure) when the record has no width or no swept height.
bool ImpostaScalaSagoma(Platform::Surface& pic, const DatiLuce& r);

// What a window showing the measurement gets to see and say.
class OsservatoreSagoma {
public:
  virtual ~OsservatoreSagoma() = default;
  // The labels: the second value's caption, the state text and the two values.
  virtual void Etichette(const std::string& dati1, const std::string& stato, const std::string& valore0,
                         const std::string& valore1) = 0;
  // A frame has been drawn on the picture; the window may show it and yield.
  virtual void Fotogramma(const Platform::ImageSurface& pic) = 0;
  // True once the window is closed: nothing more is shown; a measuring pass still
  // running goes on off-screen to its end, so the law is still written.
  virtual bool Interrotta() const = 0;
  // Waits between the measuring pass and the replay.
  virtual void Attendi(float secondi) = 0;
};

// Area of the outline above the crown against the crown's depth below the outline's
// top (mm, mm^2, one outline; rising depth).
struct ProfiloSagoma {
  std::vector<float> profondita;
  std::vector<float> area;
  // Area above depth d, by linear interpolation; 0 above the top, the whole below.
  float AreaA(float d) const;
  float AreaTotale() const { return area.empty() ? 0.0f : area.back(); }
};

// Measures a piston port with a free outline on the picture. Returns false when there
// is nothing to measure. With a null observer (or once it is closed) nothing is shown
// and there is no replay.
bool MisuraProfiloContorno(Platform::ImageSurface& pic, const DatiLuce& r, ProfiloSagoma& profilo,
                           OsservatoreSagoma* oss);

// Measures the rotary valve: A(n), n 0..720, the area of the outline the disc edge has
// passed when it stands n / 4 degrees from its start (one outline, mm^2).
bool MisuraPassaggioValvola(Platform::ImageSurface& pic, const DatiLuce& r, std::array<float, 721>& passata,
                            OsservatoreSagoma* oss);
// Without an observer, an outline measured lately (the same drawing, points, scale and disc
// distance) gives its figures without being measured again; this forgets them all.
void DimenticaPassaggiValvola();

// Law of a piston port: halves x the area above the crown at each step's open height
// (steps 0..720 of the open-height table of group g, mirrored about BDC). With a window
// [da, a] of crank degrees only the steps inside it are set; the others stay as they are.
void LeggeContorno(const ProfiloSagoma& profilo, int gruppo, int mezzi, std::array<float, NumeroPassi>& legge,
                   float da = 0.0f, float a = 360.0f);
// Law of the rotary valve: halves x (A(720) - A(s)), mirrored about BDC.
void LeggeValvola(const std::array<float, 721>& passata, int mezzi, std::array<float, NumeroPassi>& legge);

// One measurement of the measuring window: a piston port with a free outline (its
// steps inside [da, a] crank degrees) or the rotary valve, measured on the picture and
// set into the group's law with the halves it stands for. Always true: a window closed
// early only stops the showing.
bool MisuraAreaContorno(Platform::ImageSurface& pic, const DatiLuce& r, int gruppo, int mezzi,
                        std::array<float, NumeroPassi>& legge, OsservatoreSagoma* oss, float da = 0.0f,
                        float a = 180.0f);
bool MisuraAreaValvola(Platform::ImageSurface& pic, const DatiLuce& r, int mezzi, std::array<float, NumeroPassi>& legge,
                       OsservatoreSagoma* oss);

// The measurements of group g of test t as the measuring window runs them: the records
// measured, their halves and kinds.
struct MisuraSagoma {
  int record;   // TipoLuce
  int mezzi;    // halves: equal ports or bridge halves the outline stands for
  bool valvola; // rotary valve instead of a piston port
};
std::vector<MisuraSagoma> MisureGruppo(int gruppo, int prova);

// Measures group g of test t (records of Generale::Prove) and writes its law into
// LUCI::AreaLuci, Generale::AreaLuciAngolo and Generale::AreaLuciGrado, also when the
// window was closed before the end. Returns true.
bool MisuraGruppoSagoma(int gruppo, int prova, Platform::ImageSurface& pic, OsservatoreSagoma* oss);

// The measuring window: when set, LUCI::MisuraAreaSagoma opens it (modally) instead of
// measuring off-screen. The forms library installs it.
inline std::function<void()> FinestraSagoma;

} // namespace LUCI
