#pragma once
// The tests held at once (slots 1..6), the run state and the per-test tables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/DatiProva.h"

namespace Generale {

constexpr int MassimoProve = 6;
constexpr int UltimaRiga = 1440;                       // last quarter-degree step / table row
constexpr int RigheTabella = UltimaRiga + 1;           // rows 0..1440
constexpr int GruppiLuci = 7;                          // port groups 1..7 of the area tables
constexpr int ColonneLuci = GruppiLuci * MassimoProve; // 42 values per row

// Slot 0 is never used.
inline std::array<DatiProva, MassimoProve + 1> Prove{};
// Number of loaded tests and slot edited by the data pages, 1..6.
inline int16_t ProvaCorrente = 1;
// Per slot 1..6: -1 when the test has no unsaved change.
inline std::array<int16_t, MassimoProve + 1> ProvaSalvata{};
inline int16_t DatiPresenti = 0;  // kinematics exist
inline int16_t FileCaricato = 0;  // the last open command loaded a file
inline int16_t ModoConfronto = 0; // loading further tests for comparison

// Row r of test t (1..6) in the tables kept per test: kinematics and performance curves.
constexpr size_t IndiceProva(int riga, int prova) {
  return static_cast<size_t>(riga) * MassimoProve + static_cast<size_t>(prova - 1);
}
// Step s (or degree), port group g (1..7), test t (1..6) in the flat port tables.
constexpr size_t IndiceLuci(int passo, int gruppo, int prova) {
  return static_cast<size_t>(passo) * ColonneLuci + static_cast<size_t>(gruppo - 1) * MassimoProve +
         static_cast<size_t>(prova - 1);
}

// Crank kinematics per test, rows 0..1440 of which 0..360 (whole degrees) are filled;
// index IndiceProva(row, test).
inline std::vector<float> AngoloManovella(361 * MassimoProve);
inline std::vector<float> SpostamentoPistone(RigheTabella* MassimoProve);
inline std::vector<float> VelocitaPistone(RigheTabella* MassimoProve);
inline std::vector<float> AccelerazionePistone(RigheTabella* MassimoProve);
inline std::vector<float> AccelerazionePrimoOrdine(RigheTabella* MassimoProve);
inline std::vector<float> AccelerazioneSecondoOrdine(RigheTabella* MassimoProve);
inline std::vector<float> VolumeSpazzato(RigheTabella* MassimoProve);

// Port tables per quarter-degree step (AreaLuciGrado: per whole degree, rows 0..360
// filled); index IndiceLuci(step, group, test).
inline std::vector<float> AreaLuciAngolo(RigheTabella* ColonneLuci);
inline std::vector<float> AltezzaLuciAngolo(RigheTabella* ColonneLuci);
inline std::vector<float> AreaLuciGrado(RigheTabella* ColonneLuci);

// Performance curves, points 0..1440 per test; index IndiceProva(point, test).
// Speed in rpm, power in CV, torque in kgm.
inline std::vector<float> RegimePrestazioni(RigheTabella* MassimoProve);
inline std::vector<float> PotenzaPrestazioni(RigheTabella* MassimoProve);
inline std::vector<float> CoppiaPrestazioni(RigheTabella* MassimoProve);

} // namespace Generale

namespace CommonDialog {
// Scratch record a project file is read into before it is accepted; the Open
// dialog's preview reads it too.
inline DatiProva ProvaAnteprima;
} // namespace CommonDialog
