#pragma once
// Graph and print options kept in the options file between runs.
#include <array>
#include <cstdint>
#include <string>

// Page areas of the printed graph page: index of the PaginaStampa arrays.
enum AreaStampa : int16_t {
  AreaLogo = 0,
  AreaIntestazione = 1,
  AreaCodiceProgetto = 2,
  AreaRiservata3 = 3,
  AreaRiservata4 = 4,
  AreaDatiGenerali = 5,
  AreaNoteLibere = 6,
  AreaRiservata7 = 7,
  AreaRiservata8 = 8,
  AreaRiservata9 = 9,
  AreaGrafico = 10,
  AreaRiservata11 = 11,
};
constexpr int NumeroAreeStampa = 12;

// 46 bytes on file; the reserved words are kept as read.
// The custom axis ranges hold one flag for both axes (ScalaPersonalizzata) and share
// their slots between graphs: Y slot 1 is the piston travel, the power and the first
// transfer port's area. What each range was set for is kept in ScaleImpostate, three
// words that earlier files hold as 0: word 0 the graph group of Y slots 1 to 4, word 1
// that of slots 5 and 6 (four bits a slot, the lowest first), word 2 one bit per X
// quantity 1 to 3 whose range was set. See GruppoScalaY and ScalaXImpostata.
struct FlagGrafici {
  int16_t Griglia = 0;
  int16_t NoteVisibili = 0;
  int16_t RipresaTraccia = 0;
  std::array<int16_t, 2> Riservati1{};
  int16_t ScalaPersonalizzata = 0;
  std::array<int16_t, 6> Riservati2{};
  std::array<int16_t, 7> ProveNascoste{}; // elements 1..6: test hidden; 0 unused but stored
  int16_t Marcatori = 0;
  std::array<int16_t, 3> ScaleImpostate{};
};

// The graph group (1 to 4) that the custom range of Y slot s (1 to 6) was set for; 0
// when none was.
inline int16_t GruppoScalaY(const FlagGrafici& f, int s) {
  if (s < 1 || s > 6) return 0;
  const int parola = s <= 4 ? 0 : 1, bit = 4 * ((s - 1) % 4);
  return static_cast<int16_t>((static_cast<uint16_t>(f.ScaleImpostate[static_cast<size_t>(parola)]) >> bit) & 0xF);
}
inline void ImpostaGruppoScalaY(FlagGrafici& f, int s, int16_t gruppo) {
  if (s < 1 || s > 6) return;
  const int parola = s <= 4 ? 0 : 1, bit = 4 * ((s - 1) % 4);
  auto w = static_cast<uint16_t>(f.ScaleImpostate[static_cast<size_t>(parola)]);
  w = static_cast<uint16_t>((w & ~(0xFu << bit)) | ((static_cast<unsigned>(gruppo) & 0xFu) << bit));
  f.ScaleImpostate[static_cast<size_t>(parola)] = static_cast<int16_t>(w);
}
// True when the custom range of X quantity q (1 to 3) was set.
inline bool ScalaXImpostata(const FlagGrafici& f, int q) {
  return q >= 1 && q <= 3 && (static_cast<uint16_t>(f.ScaleImpostate[2]) >> (q - 1) & 1u) != 0;
}
inline void ImpostaScalaX(FlagGrafici& f, int q, bool impostata) {
  if (q < 1 || q > 3) return;
  auto w = static_cast<uint16_t>(f.ScaleImpostate[2]);
  w = static_cast<uint16_t>(impostata ? w | (1u << (q - 1)) : w & ~(1u << (q - 1)));
  f.ScaleImpostate[2] = static_cast<int16_t>(w);
}

// 228 bytes on file. Colours &HBBGGRR; arrays "1..6" keep element 0 unused (not on file).
struct ColoriScale {
  int32_t ColoreSfondo = 0;
  int32_t ColoreGriglia = 0;
  int32_t ColoreAssi = 0;
  int32_t ColoreEtichette = 0;
  int32_t ColoreTitoli = 0;
  std::array<int32_t, 7> ColoriProve{};
  std::array<int32_t, 7> ColoriCurve{};
  int16_t PassoTonalita = 0;
  int16_t Riservato = 0;
  float XMin = 0;
  float XMax = 0;
  std::array<float, 2> Riservati{};
  float YMin = 0;
  float YMax = 0;
  int16_t AsseX = 0; // 0 only before the first run's defaults
  int16_t UltimoGrafico = 0;
  float MargineAlto = 0;
  float MargineSinistro = 0;
  float Destra = 0;
  float Larghezza = 0;
  float Basso = 0;
  float Altezza = 0;
  float UnitaPerPixelX = 0;
  float UnitaPerPixelY = 0;
  std::array<float, 7> XMinPersonalizzato{};
  std::array<float, 7> XMaxPersonalizzato{};
  std::array<float, 7> YMinPersonalizzato{};
  std::array<float, 7> YMaxPersonalizzato{};
};

// Print page layout, 406 bytes on file; positions in cm.
struct PaginaStampa {
  std::array<float, NumeroAreeStampa> Sinistro{};
  std::array<float, NumeroAreeStampa> Destro{};
  std::array<float, NumeroAreeStampa> Superiore{};
  std::array<float, NumeroAreeStampa> Inferiore{};
  std::array<int16_t, NumeroAreeStampa> Visibile{};
  int16_t GrigliaFitta = 0;
  int16_t Verticale = 0;
  int16_t SpessoreCurve = 0;
  int16_t SpessoreGriglia = 0;
  std::string FontNome; // fixed text of 50 characters on file
  int32_t FontColore = 0;
  int16_t FontGrassetto = 0;
  int16_t FontCorsivo = 0;
  int16_t FontBarrato = 0;
  int16_t FontDimensione = 0;
  int16_t FontSottolineato = 0;
  int32_t ColoreGriglia = 0;
  int16_t LogoPresente = 0;
  std::string FileLogo;          // fixed text of 50 characters on file
  std::string TestoIntestazione; // fixed text of 30 characters on file
  float MargineAltoStampa = 0;
  float MargineSinistroStampa = 0;
  float DestraStampa = 0;
  float LarghezzaStampa = 0;
  float BassoStampa = 0;
  float AltezzaStampa = 0;
  float UnitaPerCmX = 0;
  float UnitaPerCmY = 0;
};

// The printed plot frame inside the graph area (the ...Stampa fields): 0.5 cm below its
// top, 2 cm in from its left, its right edge in by half the left margin, 1 cm above its
// bottom. The graph renderer and the graph page both set it from here.
inline void CalcolaRiquadroStampa(PaginaStampa& p) {
  p.MargineAltoStampa = p.Superiore[AreaGrafico] + 0.5f;
  p.MargineSinistroStampa = p.Sinistro[AreaGrafico] + 2.0f;
  p.DestraStampa = p.Destro[AreaGrafico] - p.MargineSinistroStampa / 2.0f;
  p.LarghezzaStampa = p.DestraStampa - p.MargineSinistroStampa;
  p.BassoStampa = p.Inferiore[AreaGrafico] - 1.0f;
  p.AltezzaStampa = p.BassoStampa - p.MargineAltoStampa;
}

constexpr int LunghezzaFontNome = 50;
constexpr int LunghezzaFileLogo = 50;
constexpr int LunghezzaTestoIntestazione = 30;

struct OpzioniGrafici {
  FlagGrafici Flag;
  struct ColoriScale ColoriScale;
  PaginaStampa Stampa;
};

// Spare record stored after the options: 12 reserved bytes, three values that are
// never assigned (each only its 16-bit type code, 0 = empty), 4 reserved bytes.
struct OpzioniRiserva {
  std::array<uint8_t, 12> Riservati1{};
  std::array<int16_t, 3> TipiValori{};
  std::array<uint8_t, 4> Riservati2{};
};

constexpr int DimensioneOpzioniGraficiFile = 680;
constexpr int DimensioneOpzioniRiservaFile = 22;
constexpr int OffsetPaginaStampaFile = 274;

namespace Grafici {
inline OpzioniGrafici Opzioni;
} // namespace Grafici

namespace Generale {
inline OpzioniRiserva OpzioniRiserva;
} // namespace Generale
