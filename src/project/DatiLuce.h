#pragma once
// Port record of a test: one per kind of cylinder port, always in TipoLuce order.
#include <array>
#include <cstdint>
#include <string>

// Index of a port record in DatiProva::Luci.
enum TipoLuce : int16_t {
  LuceScaricoPrincipale = 0,
  LuceScaricoAusiliario = 1,
  LuceTravaso1 = 2,
  LuceTravaso2 = 3,
  LuceTravaso3 = 4,
  LuceBoost = 5,
  LuceAspirazione = 6,
  LuceAspirazioneProlungata = 7,
};

// Port groups of the area tables (1..7); slot 8 exists only in the per-group counts
// and mean areas, for the extended intake on its own.
enum GruppoLuce : int16_t {
  GruppoScaricoPrincipale = 1,
  GruppoScaricoAusiliario = 2,
  GruppoTravaso1 = 3,
  GruppoTravaso2 = 4,
  GruppoTravaso3 = 5,
  GruppoBoost = 6,
  GruppoAspirazione = 7,
  GruppoAspirazioneProlungata = 8,
};

// Outline of a port (DatiLuce::Forma).
enum FormaLuce : int16_t {
  FormaRettangolo = 0,
  FormaTrapezioRettangolo = 1,
  FormaTrapezioIsoscele = 2,
  FormaSmussata = 3,
  FormaQuadrilatero = 4,
  FormaRaccordata = 5,
  FormaOvale = 6,
  FormaLibera = 7,
};

// Port group fed by record k (the extended intake shares the intake's group).
constexpr int16_t GruppoDiLuce(int k) { return static_cast<int16_t>(k < 7 ? k + 1 : 7); }

constexpr int NumeroPuntiContorno = 401; // points 0..400 of a free outline
constexpr int LunghezzaTestoRiservatoLuce = 80;
// The rotary-valve page's defaults for a valve port without dimensions, mm.
constexpr float LarghezzaValvolaPredefinita = 15.0f;
constexpr float AltezzaValvolaPredefinita = 20.0f;
// The distances from the port's lower edge to the crankshaft centre that the rotary-valve
// page takes, mm (both ends included).
constexpr float DistanzaValvolaMinima = 5.0f;
// The least height a piston port's timing may give its window (mm): the shape dialog shows,
// types and stores it in every length unit (a thousandth of an inch is 0.0254 mm), its "="
// proposes it, and the run measures an opening from it.
constexpr float AltezzaSpazzataMinima = 0.05f;
// A window height this near the swept height (the swept height as the shape dialog shows
// it, to the hundredth) is the swept height: the dialog's check, the run's check and the
// port areas take it so.
constexpr float ScartoAltezzaSpazzata = 0.005f;
constexpr float DistanzaValvolaMassima = 100.0f;

// Colours the configuration gives the records (&HBBGGRR).
constexpr int32_t ColoreLuceScarico = 0x0000FF;
constexpr int32_t ColoreLuceTravaso = 0xFF0000;
constexpr int32_t ColoreLuceAspirazione = 0xFFFFC0;

struct PuntoLuce {
  float X = 0;
  float Y = 0;
};

// Members in file order; reserved members keep their place and width on file.
struct DatiLuce {
  int16_t Presente = 0;
  float Riservato = 0;
  int32_t Colore = 0;
  // 0 rotary-valve opening, 1 rotary-valve duration, 3 editor state, 4 valve guide;
  // the others are reserved.
  std::array<float, 21> Parametri{};
  float DistanzaAsse = 0;
  int16_t Forma = 0;
  float PassoApertura = 0;
  float Larghezza = 0;
  float LarghezzaTraversino = 0;
  std::string Lato;
  float AngoloMassimaApertura = 0;
  // 1..4 corner radii, 5..8 template dimensions; 0, 9, 10 reserved.
  std::array<float, 11> Misure{};
  float PassoPunti = 0;
  std::array<float, 101> Riservati1{};
  std::array<float, 101> Riservati2{};
  std::string TestoRiservato; // fixed text of 80 characters on file
  int16_t Traversino = 0;
  int16_t ValvolaRotante = 0;
  int16_t Visibile = 0;
  std::array<float, 5> ScostamentiX{}; // elements 1..4: top-left, bottom-left, bottom-right, top-right
  std::array<float, 5> ScostamentiY{}; // elements 1..4, same corners
  int16_t SpecchioOrizzontale = 0;
  int16_t SpecchioVerticale = 0;
  int16_t UltimoPunto = 0;
  std::array<PuntoLuce, NumeroPuntiContorno> PuntiContorno{};
  std::array<PuntoLuce, NumeroPuntiContorno> PuntiEditor{};
  float AltezzaSpazzata = 0;
  float AltezzaEffettiva = 0;
  float AngoloApertura = 0;
  float AreaAlPMI = 0;
  float AreaMediaApertura = 0;
  float AreaAngolo = 0;
  float AreaAngoloSpecifica = 0;
  float AreaTempo = 0;
  float AreaTempoSpecifica = 0;
  float AreaScaricoTravasi = 0;

  // Named elements of Parametri and Misure.
  float& AperturaValvolaRotante() { return Parametri[0]; }
  float& DurataValvolaRotante() { return Parametri[1]; }
  float& StatoEditor() { return Parametri[3]; }
  float& GuidaValvola() { return Parametri[4]; }
  float AperturaValvolaRotante() const { return Parametri[0]; }
  float DurataValvolaRotante() const { return Parametri[1]; }
  float StatoEditor() const { return Parametri[3]; }
  float GuidaValvola() const { return Parametri[4]; }
  // Corner radii R1..R4 (i 1..4) and template dimensions d1..d4 (i 1..4).
  float& Raggi(int i) { return Misure[static_cast<size_t>(i)]; }
  float& Quote(int i) { return Misure[static_cast<size_t>(4 + i)]; }
  float Raggi(int i) const { return Misure[static_cast<size_t>(i)]; }
  float Quote(int i) const { return Misure[static_cast<size_t>(4 + i)]; }
};

// Bytes of a port record on file, without the characters of Lato.
constexpr int DimensioneDatiLuceFile = 7554;
