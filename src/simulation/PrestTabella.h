#pragma once
// Pipe-end boundary table: the reflected-wave lookup of the pipe ends and its file.
#include <array>
#include <string>

namespace Prest {

struct Motore;

// Shape of the table file "prest.ini": fields of 8 characters, column by column
// (21 columns of area ratio, 41 rows of incident ratio), every byte of a field
// stored as its plain character code plus ScostamentoTabella.
constexpr int ColonneTabella = 21;
constexpr int RigheTabella = 41;
constexpr int LarghezzaCampo = 8;
constexpr int ScostamentoTabella = 41;
constexpr int DimensioneFileTabella = ColonneTabella * RigheTabella * LarghezzaCampo; // 6888 bytes
// Row r stands for the incident ratio 0.60 + 0.02 (r - 1), column k for the area ratio 0.05 (k - 1).
constexpr double PrimaChiaveRiga = 0.60;
constexpr double PassoChiaveRiga = 0.02;
constexpr double PassoChiaveColonna = 0.05;

// Table values V(column, row); room for columns 0..21 and rows 0..45, of which
// column 0, row 0 and rows 42..45 stay 0.
inline std::array<std::array<float, 46>, 22> TabellaEstremi{};
inline std::array<float, 46> ChiaviRighe{};
inline std::array<float, 22> ChiaviColonne{};

// Reads the table from LoadSaveFile::CartellaProgramma + "prest.ini" into the three
// arrays. Throws ErroreSimulazione when the file is missing, short or holds a byte
// that does not decode to a character.
void LeggiTabellaEstremi();
// Same, from a given path (the decoding is shared).
void LeggiTabellaEstremi(const std::string& percorso);

// Pipe-end boundary: from the incident Riemann variable, the pressure p beyond the
// end (Pa, against the engine's reference pressure) and the effective area ratio phi (capped at 0.95, written back),
// the reflected variable leaving the end.
void CalcolaEstremoCondotto(const Motore& mot, float& riflessa, float& incidente, float& p, float& phi);
// The same for an end whose area ratio stays the same from step to step (a pipe's far
// end): the table's column at that ratio is interpolated once and kept.
void CalcolaEstremoFisso(const Motore& mot, float& riflessa, float& incidente, float& p, float& phi);

} // namespace Prest
