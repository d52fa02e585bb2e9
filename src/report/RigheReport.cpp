/*
 * Builds the caption and value texts of a test report's rows, each row kept at the same index in
 * two Testi arrays. NomiRighe fills the captions from the localized text sections, with the length
 * or displacement unit label where the row has one. RiempiValori fills the values of the same
 * indices from a DatiProva: unit-scaled values through InUnita or ConZero, plain ones through
 * Puro. Rows 89 to 99 are rebuilt on each MostraMisura call for one port figure, their captions
 * taken from rows 100 to 110, so NomiRighe must run first. BlowdownProva and VolumeProva supply
 * MostraMisura's blowdown and volume inputs for a test number.
 */
#include "report/RigheReport.h"

#include <cmath>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "ports/AreeLuci.h"
#include "ports/ValoriLuci.h"
#include "project/Prove.h"

namespace RigheReport {

namespace {

using Generale::EtichettaUnita;
using Generale::FattoreUnita;
using Generale::FormatoUnita;
using namespace Generale; // GrandezzaUnita values
namespace L = LOADTXT2;

const std::string& T(const L::Sezione& s, int n) { return L::Testo(s, n); }
// U returns a copy of the unit label of quantity q, and P a reference to its number pattern; q
// indexes both tables without a range check.
std::string U(int q) { return EtichettaUnita[static_cast<size_t>(q)]; }
const std::string& P(int q) { return FormatoUnita[static_cast<size_t>(q)]; }
const std::string Gradi = "\xB0"; // degree sign, Latin-1

// A value shown in quantity q's unit: the product rounded to single precision.
std::string InUnita(double campo, int q) {
  // The product is computed in double and narrowed to float before formatting, so the text shows
  // only what single precision holds.
  return FormattaNumero(static_cast<float>(campo * FattoreUnita[static_cast<size_t>(q)]), P(q));
}
// The display rule: "-" when the field itself is 0.
std::string ConZero(double campo, int q) { return campo == 0 ? "-" : InUnita(campo, q); }
// A value without a factor, with quantity q's pattern.
std::string Puro(double campo, int q, bool zero = true) {
  // With zero false a 0 is formatted with the pattern instead of becoming "-"; the combustion rows
  // use this.
  return zero && campo == 0 ? "-" : FormattaNumero(campo, P(q));
}

// Dk(3) gives " 3° ", with a blank on each side so it sits between two words of a cone caption.
std::string Dk(int k) { return " " + std::to_string(k) + Gradi + " "; }

} // namespace

Testi NomiRighe() {
  Testi n;
  const auto& M = L::FrmMANOV;
  const auto& A = L::FrmAlimentazione;
  const auto& C = L::FrmConfLuci;
  const auto& R = L::FrmLamelle;
  const auto& S = L::FrmSCARICO;
  const auto& Co = L::Common;
  // Angle rows carry this bracketed degree sign where the length rows carry the length unit's
  // label.
  const std::string gradi = "[" + Gradi + "]";
  // Crank mechanism.
  n[0] = T(M, 3) + " " + U(UnitaLunghezza) + ":";
  n[1] = T(M, 4) + " " + U(UnitaLunghezza) + ":";
  n[2] = T(M, 5) + " " + U(UnitaLunghezza) + ":";
  n[3] = T(M, 6) + " " + T(L::Etichette, 1) + ":";
  n[4] = T(L::Quantity, 8) + " " + U(UnitaCilindrata) + ":";
  n[5] = T(L::Lettore, 3) + " " + T(M, 3) + " / " + T(M, 4) + ":";
  n[6] = T(M, 34) + " (" + T(M, 35) + " / " + T(M, 5) + "):";
  // Intake and transfer ducts.
  n[7] = T(A, 3) + " " + U(UnitaLunghezza) + ":";
  n[8] = T(A, 4) + " " + T(Co, 20) + " " + U(UnitaLunghezza) + ":";
  n[9] = T(A, 5) + " " + T(Co, 20) + " / " + T(A, 10) + " " + gradi + ":";
  n[10] = T(A, 6) + " " + U(UnitaCilindrata) + ":";
  n[11] = T(A, 8) + " " + T(C, 5) + " " + U(UnitaLunghezza) + ":";
  n[12] = T(A, 7) + " " + T(C, 5) + " " + T(C, 43) + " (" + T(A, 9) + ") " + U(UnitaLunghezza) + ":";
  n[13] = T(A, 5) + " " + T(C, 5) + " " + T(C, 43) + " / " + T(A, 10) + " " + gradi + ":";
  // k = 2 fills rows 14 and 15, and k = 3 fills rows 16 and 17, so each transfer order gets a
  // width row followed by an angle row.
  for (int k = 2; k <= 3; ++k) {
    const std::string ordine = std::to_string(k) + Gradi + " " + T(L::DiagrammaDistribuzione, 4);
    n[size_t(10 + 2 * k)] = T(A, 7) + " " + T(C, 5) + " " + ordine + " (" + T(A, 9) + ") " + U(UnitaLunghezza) + ":";
    n[size_t(11 + 2 * k)] = T(A, 5) + " " + T(C, 5) + " " + ordine + " / " + T(A, 10) + " " + gradi + ":";
  }
  n[18] = T(A, 5) + " " + T(C, 6) + " " + T(C, 47) + " / " + T(A, 10) + " " + gradi + ":";
  n[19] = T(A, 12) + ":";
  // Combustion.
  const auto& B = L::FrmCombustione;
  n[20] = T(B, 3) + " (" + T(B, 8) + "):";
  n[21] = T(B, 4) + " (" + T(Co, 27) + ") " + gradi + ":";
  // Rows 22 and 23 take items 5 and 6 of the combustion section.
  for (int r = 22; r <= 23; ++r) n[size_t(r)] = T(B, r - 17) + ":";
  n[24] = T(B, 7) + " [" + Generale::SiglaPotereCalorifico + "]:";
  // Exhaust pipe.
  const std::string scarico = Platform::LCase(T(Co, 21));
  n[38] = T(A, 5) + " " + scarico + " / " + T(A, 10) + " " + gradi + ":";
  n[39] = T(A, 8) + " " + scarico + " " + T(S, 19) + " " + U(UnitaLunghezza) + ":";
  n[40] = T(L::Unita, 38) + " " + T(S, 13) + " " + U(UnitaLunghezza) + ":";
  n[41] = T(S, 11) + " " + T(S, 13) + " " + U(UnitaLunghezza) + ":";
  n[42] = T(S, 12) + " " + T(S, 13) + " " + U(UnitaLunghezza) + ":";
  // k = 1 gives rows 43 and 44 and k = 8 gives rows 57 and 58: each divergent cone has a length
  // row followed by a diameter row.
  for (int k = 1; k <= 8; ++k) {
    const std::string cono = Platform::LCase(T(S, 15)) + Dk(k) + T(S, 22) + " " + U(UnitaLunghezza) + ":";
    n[size_t(41 + 2 * k)] = T(L::Unita, 38) + " " + cono;
    n[size_t(42 + 2 * k)] = T(L::Unita, 54) + " " + cono;
  }
  n[59] = T(L::Unita, 38) + " " + T(S, 17) + " " + U(UnitaLunghezza) + ":";
  // k = 1 gives rows 60 and 61 and k = 4 gives rows 66 and 67; row 59, the central section, sits
  // just before them.
  for (int k = 1; k <= 4; ++k) {
    const std::string cono = Platform::LCase(T(S, 16)) + Dk(k) + T(S, 22) + " " + U(UnitaLunghezza) + ":";
    n[size_t(58 + 2 * k)] = T(L::Unita, 38) + " " + cono;
    n[size_t(59 + 2 * k)] = T(L::Unita, 54) + " " + cono;
  }
  n[68] = T(S, 6) + " " + U(UnitaLunghezza) + ":";
  n[69] = T(L::Unita, 38) + " " + Platform::LCase(T(S, 14)) + " " + U(UnitaLunghezza) + ":";
  n[70] = T(S, 12) + " " + Platform::LCase(T(S, 14)) + " " + U(UnitaLunghezza) + ":";
  // Reed valve.
  n[25] = T(R, 8) + ":";
  n[26] = T(R, 4) + ":";
  // Pairs of row and reed-page text item for the rows that carry a length unit; rows 30 and 34 are
  // set apart because they have none.
  const int lunghezze[][2] = {{27, 15}, {28, 10}, {29, 11}, {31, 13}, {32, 12}, {33, 14}, {35, 23}, {36, 24}};
  for (const auto& [r, t] : lunghezze) n[size_t(r)] = T(R, t) + " " + U(UnitaLunghezza) + ":";
  n[30] = T(R, 9) + ":";
  n[34] = T(R, 16) + " " + gradi + ":";
  n[37] = T(R, 27) + " " + T(L::Etichette, 18) + ":";
  // Ports.
  n[87] = T(L::Quantity, 8) + " " + U(UnitaCilindrata);
  n[88] = T(M, 6) + " " + T(L::Etichette, 1);
  const std::string lucina = " " + T(C, 9) + " ";
  n[100] = T(Co, 21) + lucina + T(C, 43);
  n[101] = T(Co, 21) + lucina + T(C, 44);
  // Rows 102 to 104, one per transfer order; MostraMisura reuses rows 100 to 110 as the base of
  // the captions of rows 89 to 99.
  for (int k = 1; k <= 3; ++k)
    n[size_t(101 + k)] = T(C, 5) + " (" + std::to_string(k) + Gradi + " " + T(L::DiagrammaDistribuzione, 4) + ")";
  n[105] = T(C, 6) + " " + T(C, 47);
  n[106] = T(Co, 20) + lucina + T(C, 43);
  n[107] = T(Co, 20) + lucina + T(C, 44);
  // Rows 108 to 110 are headings, written in upper case.
  n[108] = Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 85));
  n[109] = Platform::UCase(T(C, 62));
  n[110] = Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 86));
  return n;
}

// A tab number outside the known tabs gets an empty title.
std::string TitoloScheda(int scheda) {
  switch (scheda) {
  case SchedaManovellismo:
    return T(L::Common, 11);
  case SchedaLuci:
    return T(L::Common, 12);
  case SchedaLamelle:
    return T(L::FrmLamelle, 2);
  case SchedaAlimentazione:
    return T(L::FrmAlimentazione, 2);
  // The combustion tab carries the combustion page's title (item 20 of Common names the intake).
  case SchedaCombustione:
    return T(L::FrmCombustione, 1);
  case SchedaScarico:
    return T(L::Common, 21);
  default:
    return {};
  }
}

// A tab is enabled when its section's flag is nonzero; an unknown tab is never enabled.
bool SchedaAbilitata(const DatiProva& p, int scheda) {
  switch (scheda) {
  case SchedaManovellismo:
    return p.Manovellismo.Inserito != 0;
  case SchedaLuci:
    return p.LuciInserite != 0;
  case SchedaLamelle:
    return p.Lamelle.AspirazioneLamellare != 0;
  case SchedaAlimentazione:
    return p.Alimentazione.Inserito != 0;
  case SchedaCombustione:
    return p.Combustione.Inserito != 0;
  case SchedaScarico:
    return p.Scarico.Inserito != 0;
  default:
    return false;
  }
}

// Fills the value of every row that NomiRighe captions except rows 89 to 110, which MostraMisura
// fills.
void RiempiValori(const DatiProva& p, Testi& v) {
  const auto& m = p.Manovellismo;
  v[0] = ConZero(m.Alesaggio, UnitaLunghezza);
  v[1] = ConZero(m.Corsa, UnitaLunghezza);
  v[2] = ConZero(m.LunghezzaBiella, UnitaLunghezza);
  v[3] = Puro(m.RegimeStudio, UnitaAdimensionale);
  v[4] = ConZero(m.Cilindrata, UnitaCilindrata);
  v[5] = Puro(m.RapportoAlesaggioCorsa, UnitaAdimensionale);
  v[6] = Puro(m.Lambda, UnitaAdimensionale);

  const auto& a = p.Alimentazione;
  v[7] = ConZero(a.DiametroVenturi, UnitaLunghezza);
  v[8] = ConZero(a.LunghezzaCondottoAspirazione, UnitaLunghezza);
  v[9] = Puro(a.AngoloCondottoAspirazione, UnitaAdimensionale);
  v[10] = ConZero(a.VolumeCarter, UnitaCilindrata);
  v[11] = ConZero(a.LunghezzaTravasi, UnitaLunghezza);
  // The transfer arrays are read from index 1 here; k = 1 goes to rows 12 and 13.
  for (int k = 1; k <= 3; ++k) {
    v[size_t(10 + 2 * k)] = ConZero(a.LarghezzaTravasi[size_t(k)], UnitaLunghezza);
    v[size_t(11 + 2 * k)] = Puro(a.AngoloTravasi[size_t(k)], UnitaAdimensionale);
  }
  v[18] = Puro(a.AngoloBoost, UnitaAdimensionale);
  v[19] = Puro(a.RapportoCompressioneCarter, UnitaAdimensionale);

  const auto& c = p.Combustione;
  v[20] = Puro(c.RapportoCompressione, UnitaAdimensionale, false);
  v[21] = Puro(c.AnticipoAccensione, UnitaAdimensionale, false);
  v[22] = Puro(c.RapportoAriaBenzina, UnitaAdimensionale, false);
  v[23] = Puro(c.RendimentoCombustione, UnitaAdimensionale, false);
  v[24] = Puro(c.PotereCalorifico, UnitaAdimensionale, false);

  const auto& r = p.Lamelle;
  v[25] = Puro(r.NumeroPetali, UnitaAdimensionale);
  const std::string materiale = Platform::Trim(r.Materiale);
  // A code the reed page never writes shows no value.
  v[26] = materiale == "A"   ? T(L::FrmLamelle, 5)
          : materiale == "C" ? T(L::FrmLamelle, 6)
          : materiale == "V" ? T(L::FrmLamelle, 7)
                             : "-";
  v[27] = ConZero(r.LunghezzaLibera, UnitaLunghezza);
  v[28] = ConZero(r.LarghezzaPetalo, UnitaLunghezza);
  v[29] = ConZero(r.Spessore, UnitaLunghezza);
  v[30] = Puro(r.NumeroLuci, UnitaAdimensionale);
  v[31] = ConZero(r.LunghezzaLuce, UnitaLunghezza);
  v[32] = ConZero(r.LarghezzaLuce, UnitaLunghezza);
  v[33] = ConZero(r.RaggioLuce, UnitaLunghezza);
  v[34] = Puro(r.SemiangoloCuspide, UnitaAdimensionale);
  // The stop radius and height show "-" when no stop is fitted, whatever values the record holds.
  const bool stop = r.PresenzaStop != 0;
  v[35] = stop ? ConZero(r.RaggioStop, UnitaLunghezza) : "-";
  v[36] = stop ? ConZero(r.AltezzaStop, UnitaLunghezza) : "-";
  // The natural frequency is written as a whole number with its own pattern rather than a
  // quantity's.
  v[37] = r.FrequenzaPropria == 0 ? "-" : FormattaNumero(r.FrequenzaPropria, "#####0");

  const auto& s = p.Scarico;
  v[38] = Puro(s.AngoloCondottoScarico, UnitaAdimensionale);
  v[39] = ConZero(s.LunghezzaCondottoCilindro, UnitaLunghezza);
  v[40] = ConZero(s.LunghezzaIniziale, UnitaLunghezza);
  v[41] = ConZero(s.DiametroInizialeIngresso, UnitaLunghezza);
  v[42] = ConZero(s.DiametroInizialeUscita, UnitaLunghezza);
  // Index k of the divergent arrays fills rows 41 + 2k and 42 + 2k, mirroring the captions.
  for (int k = 1; k <= 8; ++k) {
    v[size_t(41 + 2 * k)] = ConZero(s.LunghezzeDivergente[size_t(k)], UnitaLunghezza);
    v[size_t(42 + 2 * k)] = ConZero(s.DiametriDivergente[size_t(k)], UnitaLunghezza);
  }
  v[59] = ConZero(s.LunghezzaCentrale, UnitaLunghezza);
  for (int k = 1; k <= 4; ++k) {
    v[size_t(58 + 2 * k)] = ConZero(s.LunghezzeConvergente[size_t(k)], UnitaLunghezza);
    v[size_t(59 + 2 * k)] = ConZero(s.DiametriConvergente[size_t(k)], UnitaLunghezza);
  }
  v[68] = ConZero(s.LunghezzaTotale, UnitaLunghezza);
  v[69] = ConZero(s.LunghezzaFinale, UnitaLunghezza);
  // The tail pipe is the last convergent partition; a count outside the array reads nothing.
  const int n = s.PartizioniConvergente;
  v[70] = n >= 1 && n <= 4 ? ConZero(s.DiametriConvergente[size_t(n)], UnitaLunghezza) : "-";

  // Row 87 goes through InUnita, not ConZero, so a zero displacement is shown as a number rather
  // than "-".
  v[87] = InUnita(m.Cilindrata, UnitaCilindrata);
  v[88] = Puro(m.RegimeStudio, UnitaAdimensionale);
}

// The mean-area and maximum-area figures, and any other figure, use the surface unit.
int GrandezzaMisura(int misura) {
  switch (misura) {
  case MisuraAreaAngolo:
    return UnitaAngoloArea;
  case MisuraAreaAngoloSpecifica:
    return UnitaAngoloAreaSpecifica;
  case MisuraAreaTempo:
    return UnitaTempoArea;
  case MisuraAreaTempoSpecifica:
    return UnitaTempoAreaSpecifica;
  default:
    return UnitaSuperficie;
  }
}

namespace {

// Any figure other than the five named ones, the maximum area among them, reads the area at bottom
// dead centre.
float Figura(const DatiLuce& l, int misura) {
  switch (misura) {
  case MisuraAreaMedia:
    return l.AreaMediaApertura;
  case MisuraAreaAngolo:
    return l.AreaAngolo;
  case MisuraAreaAngoloSpecifica:
    return l.AreaAngoloSpecifica;
  case MisuraAreaTempo:
    return l.AreaTempo;
  case MisuraAreaTempoSpecifica:
    return l.AreaTempoSpecifica;
  default:
    return l.AreaAlPMI;
  }
}

// Figures of rows 89 to 99 (index r - 89) for one port figure. A port the cylinder does
// not have shows none and counts in no total, whatever its record still holds.
std::array<double, 11> Figure(const DatiProva& p, int misura, double blowdown) {
  // Slots 0 to NumeroTipiLuce - 1 hold one figure per port type; slot 8 is the exhaust total, 9
  // the blowdown and 10 the transfers plus boost. The sums are narrowed to float like the record's
  // values.
  std::array<double, 11> f{};
  for (size_t k = 0; k < NumeroTipiLuce; ++k)
    f[k] = LUCI::LuceCalcolata(p.Luci, static_cast<int>(k)) ? Figura(p.Luci[k], misura) : 0;
  f[8] = static_cast<float>(f[LuceScaricoPrincipale] + f[LuceScaricoAusiliario]);
  f[9] = blowdown;
  f[10] = static_cast<float>(f[LuceTravaso1] + f[LuceTravaso2] + f[LuceTravaso3] + f[LuceBoost]);
  return f;
}

} // namespace

// A figure number out of range falls back to the maximum area. The title is item 56 plus the
// figure number of the ports page section. The captions of rows 89 to 99 are rebuilt on every call
// from rows 100 to 110, the unit label and a colon.
VistaMisura MostraMisura(int misura, const DatiProva& p, const Blowdown& b, double V, double N, Testi& nomi,
                         Testi& valori) {
  if (misura < 0 || misura >= NumeroMisure) misura = MisuraAreaMassima;
  const int q = GrandezzaMisura(misura);
  VistaMisura vista;
  vista.Titolo = Platform::UCase(T(L::FrmConfLuci, 56 + misura));
  vista.SecondaColonna = misura == MisuraAreaMedia;
  for (int r = 89; r <= 99; ++r) nomi[size_t(r)] = nomi[size_t(r + 11)] + " " + U(q) + ":";

  // Blowdown angle-area: duration in degrees times each exhaust's mean open area.
  const double d = std::fabs(b.S - b.T);
  // Equal to d (M1 + M2) / 4; for example d = 20, M1 = 2 and M2 = 1 give B = 15.
  const double B = d * b.M2 / 4 + d * b.M1 / 4;
  const float scaricoTravasi = p.Luci[LuceScaricoPrincipale].AreaScaricoTravasi;
  // The mean figure fills two columns: rows 100 to 110 get the mean areas, and rows 89 to 99 get
  // each mean divided by the matching maximum, "-" where that maximum is 0. The blowdown slot
  // holds M1 + M2 among the means and the exhaust-transfer area among the maxima.
  if (misura == MisuraAreaMedia) {
    const auto medie = Figure(p, MisuraAreaMedia, static_cast<float>(b.M1 + b.M2));
    const auto massime = Figure(p, MisuraAreaMassima, scaricoTravasi);
    for (size_t i = 0; i < medie.size(); ++i) {
      const size_t r = 89 + i;
      valori[r + 11] = ConZero(medie[i], q);
      valori[r] = massime[i] == 0 ? "-" : Puro(static_cast<float>(medie[i] / massime[i]), UnitaAdimensionale);
    }
    return vista;
  }
  // A blowdown figure whose divisor is 0 has no value.
  double blowdown = 0;
  switch (misura) {
  case MisuraAreaMassima:
    blowdown = scaricoTravasi;
    break;
  case MisuraAreaAngolo:
    blowdown = B;
    break;
  case MisuraAreaAngoloSpecifica:
    blowdown = V != 0 ? B / V : 0;
    break;
  case MisuraAreaTempo:
    blowdown = N != 0 ? B / 6 / N : 0;
    break;
  case MisuraAreaTempoSpecifica:
    // For example B = 120, N = 10 and V = 2 give 120 / 6 / 10 / 2 × 1000 = 1000.
    blowdown = V != 0 && N != 0 ? B / 6 / N / V * 1000 : 0;
    break;
  default:
    break;
  }
  // An overflowing quotient, or a NaN in the inputs, shows as no value rather than as an infinite
  // number.
  if (!std::isfinite(blowdown)) blowdown = 0;
  const auto figure = Figure(p, misura, static_cast<float>(blowdown));
  // Other figures fill only rows 89 to 99; rows 100 to 110 keep what they held.
  for (size_t i = 0; i < figure.size(); ++i) valori[89 + i] = ConZero(figure[i], q);
  return vista;
}

// A test number outside 1..MassimoProve gives a default Blowdown. Slots 1 to 6 of the group flags
// mark the ports present in records 0 to 5; slots 0, 7 and 8 stay 0.
Blowdown BlowdownProva(int16_t t) {
  if (t < 1 || t > MassimoProve) return {};
  const auto& luci = Generale::Prove[size_t(t)].Luci;
  std::array<int16_t, 9> gruppi{};
  for (size_t g = 1; g <= 6; ++g) gruppi[g] = luci[g - 1].Presente != 0 ? 1 : 0;
  const LUCI::ScaricoLibero s = LUCI::CalcolaScaricoLibero(t, gruppi);
  return Blowdown{s.PassoScarico, s.PassoTravasi, s.AreaMedia[1], s.AreaMedia[2]};
}

// The swept volume is read at crank angle 180 of test t; a test number out of range gives 0.
double VolumeProva(int16_t t) {
  if (t < 1 || t > MassimoProve) return 0;
  return Generale::VolumeSpazzato[Generale::IndiceProva(180, t)];
}

std::string IntestazioneRapporto() { return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 87); }

} // namespace RigheReport
