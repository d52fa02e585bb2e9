#pragma once
// The rules of the engine data pages, apart from their windows: each check takes the
// texts of the page's boxes and the limits the page holds, and gives either the message
// of the first rule that fails or the group to store. The dependent limits are pure
// functions too. Numbers are read as the box shows them and compared in single precision
// in internal units (typed value / unit factor); a box still showing a stored value gives
// that value exactly (Generale::Lettura), so a page confirmed unchanged stores what it
// loaded.
#include <QLineF>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "project/DatiProva.h"

namespace Entry {

// A refused check: the whole message, shown after a beep with the critical icon, the
// box refused (in the page's own numbering; -1 when no one box is to blame), which takes
// the focus back after the message, and the name of the value refused.
struct Rifiuto {
  std::string messaggio;
  int casella = -1;
  std::string nome;
  // What the message says the value must be: the range the box's check takes ("Allowed:
  // [a; b] unit", as its hint shows it) or the rule tying it to other boxes ("Condition:
  // ..."). Lists of refused values give it beside the value.
  std::string condizione;
  // The boxes the range or rule that refuses the value follows (Generale::SeguiteDa): a
  // whole test's list names the first of them that is refused too as the value's cause.
  Generale::Seguite segue = {};
};
template <class G> using Esito = std::variant<Rifiuto, G>;

// The refusals a page's check meets. Without a list the check stops at the first, which the
// page shows (the focus goes back to its box); with one every refused box is added to it and
// the check goes on, so that a store's list and the run name them all. The check still gives
// the first as its result.
class Rifiuti {
public:
  explicit Rifiuti(std::vector<Rifiuto>* tutti) : tutti_(tutti) {}
  // Records r; true when the check stops here.
  bool operator()(Rifiuto r) {
    if (!primo_) primo_ = r;
    if (tutti_) tutti_->push_back(std::move(r));
    return tutti_ == nullptr;
  }
  bool Alcuno() const { return primo_.has_value(); }
  const Rifiuto& Primo() const { return *primo_; }

private:
  std::vector<Rifiuto>* tutti_;
  std::optional<Rifiuto> primo_;
};

// The refusal of a value out of its range, naming it (Generale::MessaggioValoreErrato), and
// the box refused.
Rifiuto ValoreErrato(std::string_view nome, int casella = -1);
// The same refusal giving the range the box's check takes (Generale::CondizioneIntervallo),
// and the boxes the end that refuses `valore` follows.
Rifiuto ValoreFuori(std::string_view nome, int casella, const Generale::Ambito& ambito, float valore);
// The refusal of a rule tying the box to others, given as the condition it breaks, and the
// boxes it ties it to.
Rifiuto RegolaViolata(std::string_view nome, int casella, const std::string& condizione,
                      Generale::Seguite segue = {});
// Beep and the critical message of a refused check.
void MostraRifiuto(const Rifiuto& r);

// The number a box's text starts with (0 when none), as a 32-bit float.
float Numero(std::string_view testo);
// The number rounded half-to-even to a 16-bit integer; nullopt beyond 16 bits.
std::optional<int16_t> Intero16(std::string_view testo);

// ---- crank page ----
struct ValoriManovellismo {
  float Alesaggio = 0, Corsa = 0, LunghezzaBiella = 0;
  int16_t RegimeStudio = 0;
};
// Boxes 0..3: bore, stroke, rod, speed; f the length factor.
using Generale::Lettura;
Esito<ValoriManovellismo> ControllaManovellismo(const std::array<Lettura, 4>& testi, float f,
                                                std::vector<Rifiuto>* tutti = nullptr);
void MemorizzaManovellismo(DatiManovellismo& d, const ValoriManovellismo& v);
// The range box k takes, the one description of the page's limits: its check, its hint,
// its key filter and the run's check read it. nullopt where the box its range follows is
// empty (the stroke's the bore, the rod's the stroke).
std::optional<Generale::Ambito> AmbitoManovellismo(int k, const std::array<Lettura, 4>& testi, float f);
// Range hint of box k; empty when k is not a box.
std::string IntervalloManovellismo(int k, const std::array<Lettura, 4>& testi, float f);

// A port's name as the tables of port heights and areas head its column, and the run's
// refusals name the port's values; its width's name as the shape dialog gives it ("B", "D"
// of an oval, "Lb" of a quadrilateral), after the port's.
std::string NomeLuce(int luce);
std::string NomeLarghezzaLuce(int luce, const DatiLuce& l);

// The timing page's box k (0..14) as its refusals name it; the intake's boxes 12 and 13 by
// the intake they time: 0 the rotary valve, 1 the intake port, 2 the intake port beside the
// extended intake (whose own opening is box 14).
std::string NomeFasatura(int k, int aspirazione = 1);

// ---- reed page ----
struct LimitiLamelle {
  float RaggioLuceMassimo = 0;
  float AltezzaStopMinima = 0;
  float AltezzaStopMassima = 0;
  float RaggioStopMinimo = 0, RaggioStopMassimo = 200; // the stop radii the free length shown takes
  float LunghezzaLiberaMinima = 0;                     // with a stop plate: the least free length; 0 any above 0
  // The free length the boxes hold (0: none yet): a port is shorter than it.
  float LunghezzaLibera = 0;
  // The free lengths the petals take over each port, from half to three times the petal
  // width a port has (mm); both 0 while the counts and the width give none.
  float LiberaPetaliMinima = 0, LiberaPetaliMassima = 0;
};
// The reed page's dependent limits from the port width and length, the free length and the
// stop radius its boxes hold (mm): what its hints show and its check reads.
// With the petal and port counts and the petal width, the free lengths the petals take too.
LimitiLamelle CalcolaLimitiLamelle(float larghezzaLuce, float lunghezzaLuce, float lunghezzaLibera, float raggioStop,
                                   bool stop, int petali = 0, int luci = 0, float larghezzaPetalo = 0);
// Half the smaller of port width and port length (mm).
float RaggioLuceMassimo(float larghezzaLuce, float lunghezzaLuce);
// Stop height limits for free length L and stop radius R (mm); nullopt when the stop
// radius is too small for the petal's chord (the limits then stay as they were).
std::optional<std::pair<float, float>> LimitiAltezzaStop(float L, float R);
// Whether the stop-height limits leave a height that passes (the lower limit itself fails).
bool LimitiStopValidi(const std::optional<std::pair<float, float>>& l);
// The stop radii (mm) a free length L takes: the radii, on a 0.01 mm grid, that leave the
// stop height a range holding a value, in one run from the greatest such radius up to 200 mm
// down. A radius not larger than half the petal's chord leaves none, nor does one around
// which the petal wraps past a quarter of its circle (its rise passes the radius), nor a
// large one under a short petal (the rise rounds to the same tenth of a millimetre at both
// ends of the lift). nullopt when no radius does.
std::optional<std::pair<float, float>> RaggiStop(float L);
constexpr float RaggioStopMassimo = 200;
// The least free length (mm) of a pack with a stop plate: from it up to the free length's
// maximum some radius leaves the stop height a range.
float LunghezzaLiberaMinimaStop();
// The stop-height limits the page shows for L and R: those of R, or of the nearest radius L
// takes while R is outside them (the radius is then refused first).
std::pair<float, float> LimitiAltezzaStopMostrati(float L, float R);
// Whether the engine's intake is a reed valve whatever the reed page's choice says: the
// simulation steps a reed pack for an intake extended by the boost port and for a cylinder
// without an intake port (the reed feeds the crankcase), unless the intake is a rotary
// valve. Such an engine needs a pack: the reed page asks for one and the run refuses an
// empty one.
bool LamelleRichieste(const DatiProva& p);
struct SceltaLamelle {
  bool lamellare = true;
  bool stop = true;
  std::string materiale = "A"; // "A", "C", "V"
};
// Boxes 0..10 of the reed page.
Esito<DatiLamelle> ControllaLamelle(const std::array<Lettura, 11>& testi, const SceltaLamelle& scelta,
                                    const LimitiLamelle& limiti, float f, const DatiLamelle& attuali,
                                    std::vector<Rifiuto>* tutti = nullptr);
// The range box k takes (0..10), the one description of the page's limits: its check, its
// hint, its key filter and the run's check read it.
Generale::Ambito AmbitoLamelle(int k, const std::string& materiale, const LimitiLamelle& limiti, float f);
// The port length's (k 5) and the free length's (k 7) own range, before the rule tying each
// to other boxes (AmbitoLamelle gives the range both leave).
Generale::Ambito AmbitoProprioLamelle(int k, const LimitiLamelle& limiti, float f);
// The reed block's ports are at least this wide and long (mm), as every port is wide: a
// smaller one passes too little for the intake duct the run builds on their area.
constexpr float LatoLuceLamelleMinimo = 1.0f;
// The longest reed port and free length (mm).
constexpr float LunghezzaLuceLamelleMassima = 45, LunghezzaLiberaMassima = 45;
std::string IntervalloLamelle(int k, const std::string& materiale, const LimitiLamelle& limiti, float f);

// ---- intake and transfer-duct page ----
struct LimitiAlimentazione {
  float Alesaggio = 0; // mm, the venturi's range follows it
  float VenturiMinimo = 0, VenturiMassimo = 0;
  float VolumeCarterMinimo = 0, VolumeCarterMassimo = 0;
  bool CilindrataCalcolata = false; // the crankcase's range follows a displacement
  std::array<float, 4> LarghezzaLuciTravaso{}; // elements 1..3
  std::array<std::string, 4> NomeLarghezzaTravaso{}; // the port widths' names, as the run names them
};
// The intake duct's greatest angle to the cylinder plane (degrees). The run takes the
// duct's flow area as the port's times the cosine of this angle: at 90 degrees it would
// have none and past it a negative one, so the duct keeps within the transfer ducts' 80.
constexpr float AngoloCondottoAspirazioneMassimo = 80.0f;
// The transfer ducts' greatest angle to the cylinder plane (degrees).
constexpr float AngoloCondottoTravasoMassimo = 80.0f;
// Limits from the bore (mm), the displacement (mm3) and the transfer port widths.
LimitiAlimentazione CalcolaLimitiAlimentazione(float alesaggio, float cilindrata, const DatiProva& p);
// Transfer count of the last present port (1..3 pairs, 4 boost); the stored one when none.
int16_t NumeroTravasi(const DatiProva& p);
struct TestiAlimentazione {
  std::array<Lettura, 5> dati; // venturi, duct length, duct angle, crankcase, valve opening
  Lettura lunghezzaTravasi;
  std::array<Lettura, 3> larghezze; // pairs 1..3
  std::array<Lettura, 4> angoli;    // pairs 1..3, boost
};
// The intake page's boxes in its refusals: 0..4 the data boxes, then these (pair c
// adds c - 1; the boost's angle is the fourth).
constexpr int CasellaLunghezzaTravasi = 5, CasellaLarghezzaTravaso = 6, CasellaAngoloTravaso = 9;
Esito<DatiAlimentazione> ControllaAlimentazione(const TestiAlimentazione& t, const LimitiAlimentazione& lim,
                                                const DatiProva& p, float fL, float fV,
                                                std::vector<Rifiuto>* tutti = nullptr);
// The range box k's check takes (in the numbering of its refusals), which its hint and its
// refusal give.
Generale::Ambito AmbitoAlimentazione(int k, const LimitiAlimentazione& lim, float fL, float fV);
std::string IntervalloAlimentazione(int k, const LimitiAlimentazione& lim, float fL, float fV);
std::string IntervalloTravasi(int codice, const LimitiAlimentazione& lim, float fL);

// ---- combustion page ----
Esito<DatiCombustione> ControllaCombustione(const std::array<Lettura, 5>& testi, const DatiCombustione& attuali,
                                            std::vector<Rifiuto>* tutti = nullptr);
// The range box k (0..4) takes, which its hint and its refusal give.
Generale::Ambito AmbitoCombustione(int k);
std::string IntervalloCombustione(int k);
// End of the air-fuel needle for a picture w x h (own units): hub centre and tip.
struct Lancetta {
  int32_t cx, cy, x, y;
};
Lancetta PuntaIndicatore(double larghezza, double altezza, float lunghezza, float inizio, float fondoScala,
                         float valore);

// ---- exhaust page ----
struct LimitiScarico {
  int16_t MinimoRegimeFaseMassima = 1000;
  // The minimum phase opens the exhaust at most as early as its own timing (degrees before
  // BDC): an earlier opening would leave the run no stroke to compress in.
  float MassimoAngoloFase = 0;
  float MinimoDiametroIngresso = 0, MassimoDiametroIngresso = 0;
  float MinimoDiametroUscita = 0, MassimoDiametroUscita = 0;
  std::array<float, 9> MinimoDiametroDivergente{}, MassimoDiametroDivergente{};   // 1..8
  std::array<float, 5> MinimoDiametroConvergente{}, MassimoDiametroConvergente{}; // 1..4
  // The box (or the port, the timing) each limit above follows, "name = value unit", which
  // a range that holds no value names; empty for a fixed end.
  std::string OrigineAngoloFase, OrigineRegimeFaseMassima, OrigineIngressoMinimo, OrigineIngressoMassimo,
      OrigineUscitaMinimo, OrigineUscitaMassimo;
  std::array<std::string, 9> OrigineDivergenteMinimo{}, OrigineDivergenteMassimo{}; // 1..8
  std::array<std::string, 5> OrigineConvergenteMassimo{};                            // 1..4
  // The same boxes, as the whole test's check refers to them (Generale::Riferimento).
  Generale::Seguite SegueAngoloFase, SegueRegimeFaseMassima, SegueIngressoMinimo, SegueIngressoMassimo,
      SegueUscitaMinimo, SegueUscitaMassimo;
  std::array<Generale::Seguite, 9> SegueDivergenteMinimo{}, SegueDivergenteMassimo{}; // 1..8
  std::array<Generale::Seguite, 5> SegueConvergenteMassimo{};                         // 1..4
};
struct TestiScarico {
  std::array<Lettura, 6> dati; // min-phase speed, angle, max-phase speed, duct angle, counts
  Lettura lCilindro, dIniziale, dFinaleIniziale, lIniziale, lCentrale, lFinale;
  std::array<Lettura, 9> dDiv, lDiv;   // 1..8
  std::array<Lettura, 5> dConv, lConv; // 1..4
  bool fasaturaVariabile = false;
};
// The highest speed either phase speed of a variable exhaust timing takes: the minimum
// phase's too, so that the maximum phase, which takes the speeds from the minimum's up,
// always has one.
constexpr int16_t RegimeFaseScaricoMassimo = 20000;
// The widest a port is drawn as its template stands now: its width, and a trapezoid's top
// width b (the record keeps b after another template is chosen; it is no width then).
float LarghezzaDisegnata(const DatiLuce& l);
// Start-diameter limits from the first transfer port and the main exhaust port of the test
// (their widest drawn widths), and the minimum-phase angle's from the main exhaust port's
// timing.
void LimitiDiametroIngresso(const DatiLuce& scarico, const DatiLuce& travaso, LimitiScarico& lim);
// The limits of the pipe boxes that follow other boxes, from the boxes as they stand (n: the
// divergent count shown, whose last partition has no upper neighbour).
void CalcolaLimitiScarico(const TestiScarico& t, int n, float f, LimitiScarico& lim);
// Count box changes: the new count, or nullopt when the box's value is ignored.
std::optional<int16_t> ConteggioPartizioni(std::string_view testo, int massimo);
// Length from the cylinder face to the end of the convergent cone, in mm, counting the
// shown partitions only.
float LunghezzaTotale(const TestiScarico& t, int n, int m, float f);
// Name of the duct-angle failure: its label without unit and colon.
std::string NomeAngoloCondottoScarico();
// The exhaust page's boxes in its refusals: 0..5 the data boxes, then these (partition k
// adds k).
constexpr int CasellaLCilindro = 6, CasellaLIniziale = 7, CasellaLCentrale = 8, CasellaLFinale = 9,
              CasellaDIniziale = 10, CasellaDFinaleIniziale = 11, CasellaLDiv = 20, CasellaDDiv = 30,
              CasellaLConv = 40, CasellaDConv = 50;
Esito<DatiScarico> ControllaScarico(const TestiScarico& t, const LimitiScarico& lim, float f,
                                    const DatiScarico& attuali, std::vector<Rifiuto>* tutti = nullptr);
// The range box k takes (in the numbering of the refusals: a partition k adds k), which its
// hint and its refusal give.
Generale::Ambito AmbitoScarico(int k, const LimitiScarico& lim, float f);
std::string IntervalloScarico(int codice, const LimitiScarico& lim, int divergenteCorrente, int convergenteCorrente,
                              float f);
// x offsets (twips from each cone's start) of the partition lines of n partitions.
std::array<int16_t, 11> OffsetLinee(int n, float passo);

// Partition lines of a cone in twips of the pipe picture: lines 1..count + 1 (element 0
// unused). Divergent cone from x 3150, convergent from x 5850.
std::vector<QLineF> LineeDivergente(int n);
std::vector<QLineF> LineeConvergente(int m);

// The exhaust page's boxes and the live rules that follow them, apart from the window:
// every text set here runs the box's change rule, as the page's boxes do.
enum class CasellaScarico {
  Dati,
  LCilindro,
  DIniziale,
  DFinaleIniziale,
  LIniziale,
  LCentrale,
  LFinale,
  DDiv,
  LDiv,
  DConv,
  LConv
};
struct PaginaScarico {
  float f = 1;
  TestiScarico testi;
  LimitiScarico limiti;
  int16_t n = 2, m = 1;   // partition counts shown
  std::string coda;       // tail diameter label
  float totale = 0;       // mm
  bool ridisegna = false; // the partition lines must be drawn again
  // Sets box c (index k for the arrays) and runs its rule.
  void Imposta(CasellaScarico c, int k, const Lettura& testo);
  // Fills every box from the group in the page's loading order (defaults for zeros; a
  // stored group shows a stored 0 where 0 passes its rule) and the start-diameter limits.
  // Partition boxes beyond the counts keep their texts. With `memorizzati` every box shows
  // the stored value itself, a 0 too, as a run would take it.
  void Carica(const DatiScarico& d, const DatiLuce& scarico, const DatiLuce& travaso, bool memorizzati = false);
};

} // namespace Entry
