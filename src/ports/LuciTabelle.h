#pragma once
// Port working values of the test being computed: timing angles loaded from the
// records, the quarter-degree tables of open height, width and area, and the area
// figures. Step s is a quarter degree after TDC (0..1440, BDC at 720); groups are
// GruppoLuce 1..7 (slot 8 where a table has it: the extended intake on its own).
#include <array>
#include <cstdint>
#include <string>

#include "platform/VbArray2.h"

namespace LUCI {

constexpr int UltimoPasso = 1440;
constexpr int PassoPMI = 720;
constexpr int NumeroPassi = 1441;

// Timing angles (degrees before the dead centre the port is symmetric about) and
// angles of maximum opening; element 0 and 1 of the arrays: transfer pairs 2 and 3.
inline float FasaturaScarico = 0.0f, MassimaAperturaScarico = 0.0f;
inline float FasaturaScaricoAusiliario = 0.0f, MassimaAperturaScaricoAusiliario = 0.0f;
inline float FasaturaTravaso1 = 0.0f, MassimaAperturaTravaso1 = 0.0f;
inline std::array<float, 2> FasaturaTravasi{}, MassimaAperturaTravasi{};
inline float FasaturaBoost = 0.0f, MassimaAperturaBoost = 0.0f;
inline float AperturaValvolaRotante = 0.0f, DurataValvolaRotante = 0.0f;
inline float MassimaAperturaAspirazione = 0.0f;
inline float FasaturaAspirazioneProlungata = 0.0f;
inline float FasaturaAspirazione = 0.0f;

// Crank angle after TDC at which each BDC port opens (180 minus its timing angle).
inline float AngoloInizioScarico = 0.0f, AngoloInizioScaricoAusiliario = 0.0f, AngoloInizioTravaso1 = 0.0f,
             AngoloInizioTravaso2 = 0.0f, AngoloInizioTravaso3 = 0.0f, AngoloInizioBoost = 0.0f,
             AngoloInizioAspirazioneProlungata = 0.0f;

// Piston travel from TDC (mm): CorsaPistoneQuarti[test 0..6][step].
inline std::array<std::array<float, NumeroPassi>, 7> CorsaPistoneQuarti{};
// Open height (depth of the crown below the port's top edge, 0 when closed) and open
// width of all equal ports of the group together, by (step, group). The open area of
// each group is LUCI::AreaLuci (project/ConfigurazioneLuci.h).
inline Platform::VbArray2<float, NumeroPassi, 8> AltezzaAperta;
inline Platform::VbArray2<float, NumeroPassi, 8> LarghezzaAperta;
// Port height of each group at BDC (group 7: intake height at TDC plus extension at BDC).
inline std::array<float, 8> AltezzaLuci{};
// Effective window height of the port being computed, by group.
inline std::array<float, 9> AltezzaEffettivaLuci{};
// Presence count of each group 1..8 of the test being computed.
inline std::array<int16_t, 9> NumeroLuciGruppo{};

// Area figures of the test computed last.
inline std::array<float, 9> AreaMediaLuci{};          // groups 1..8
inline std::array<float, 3> AreaMediaScaricoLibero{}; // 1 main, 2 auxiliary exhausts
inline float PassoAperturaScarico = 0.0f;
inline float PassoAperturaTravasi = 0.0f;
inline int16_t GruppoInCalcolo = 0;
inline int16_t ProvaCalcolo = 0;

// Intake-port values of a rotary valve, copied for the rotary-valve page.
inline float LarghezzaValvolaRotante = 0.0f;
inline float AltezzaValvolaRotante = 0.0f;
inline float DistanzaAsseValvolaRotante = 0.0f;

// Values in the older file format's terms, kept for the conversion of older files.
// Shape code per entry 1..8 (8: extended intake).
inline std::array<int16_t, 9> FormaVersionePrecedente{};
// Outline sampling step per group 1..7 and the number of outline points.
inline std::array<float, 8> PassoPuntiVersionePrecedente{};
inline float NumeroPuntiContorno = 0.0f;
// Outline points per group: column 2g - 1 holds x, column 2g holds y, rows 1..1440.
inline Platform::VbArray2<float, NumeroPassi, 15> ContorniVersionePrecedente;
// Widths of each group in the older terms.
inline float LarghezzaLuceScarico = 0.0f, LarghezzaLuceScaricoAusiliario = 0.0f;
inline float LarghezzaLuceTravaso1 = 0.0f, SecondaLarghezzaLuceTravaso1 = 0.0f, TerzaLarghezzaLuceTravaso1 = 0.0f;
inline std::array<float, 3> LarghezzaLuciTravasi{}, SecondaLarghezzaLuciTravasi{},
    TerzaLarghezzaLuciTravasi{}; // elements 1 and 2: transfer pairs 2 and 3
inline float LarghezzaLuceBoost = 0.0f, LarghezzaLuceAspirazione = 0.0f;
// The other dimensions in the older terms, per group 1..7.
struct QuoteVersionePrecedente {
  float w = 0, w2 = 0, b = 0, r1 = 0, r2 = 0, t = 0, t1 = 0, t2 = 0, d = 0;
};
inline std::array<QuoteVersionePrecedente, 8> QuoteGruppoVersionePrecedente{};
// Rotary-valve angle read from an older file.
inline int16_t AngoloValvolaVersionePrecedente = 0;

} // namespace LUCI

namespace Generale {
// Port-calculation state of each test 1..6: 2 once its areas are computed.
inline std::array<int16_t, 7> StatoCalcoloLuci{};
// Per test 1..6: its record (block 1 of its file) as it stood when its port figures were
// last computed whole, so that a road ending with no change computes nothing again.
inline std::array<std::string, 7> ImprontaCalcoloLuci{};
// A test slot that holds a test: 1..6.
constexpr bool ProvaValida(int t) { return t >= 1 && t <= 6; }
} // namespace Generale
