#pragma once
// Project file: one test record, its performance curve when valid, the port-layout distances.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/BinaryIO.h"
#include "project/DatiProva.h"

namespace LoadSaveFile {

// Writes test slot of Generale::Prove to folder/name. Returns false (after a message
// naming the path) when nothing was written; the test is then neither marked saved
// nor entered in the recent files.
bool SalvaProva(std::string& cartella, std::string& nome, int16_t& prova);
// Makes the folder holding the file of path (one level only). False when it fails.
bool CreaCartella(std::string& percorso);

// Version stamp of a saved record: " 7. 0" for version 7.0.6.
std::string VersioneFile();
// Number of the last point of block 2 for a record, or -1 when the block is empty.
int PuntiPrestazioni(const DatiSimulazione& s);

// Block 1 member by member.
void ScriviDatiProva(Platform::BinaryWriter& w, const DatiProva& p);
// Block 1 of a record as the file holds it: two records are the same test exactly when
// these bytes are.
QByteArray ImprontaProva(const DatiProva& p);
bool LeggiDatiProva(Platform::BinaryReader& r, DatiProva& p);
// Only the two header members, enough to check the signature.
bool LeggiIntestazioneProva(Platform::BinaryReader& r, DatiProva& p);
bool FirmaValida(const DatiProva& p);
// False when any floating member other than reserved space is NaN or infinite.
bool ValoriFiniti(const DatiProva& p);
// Puts a value in place of every such member that is no finite number: `nan` where it is
// no number, `piu` and `meno` where it is an infinity.
void SostituisciNonFiniti(DatiProva& p, float nan, float piu, float meno);

// A project file's content as Open takes it: the record, its performance curve (speed,
// power, torque per point) and the port distances, each read whole and checked.
struct FileProva {
  DatiProva prova;
  std::vector<float> curve;
  std::array<float, 7> distanze{};
};
enum class EsitoFileProva {
  Letto,
  SenzaFirma,  // not a project file of this format (an older one may be)
  Troncato,    // ends before its last value (cut short), or a text's count runs past its end
  TroppiPunti, // its speed range gives more curve points than a test has
  NonFinito,   // a value that is not a finite number: no measure of an engine
};
// Reads `dati` into f as Open does, before anything loaded changes.
EsitoFileProva LeggiFileProva(const QByteArray& dati, FileProva& f);
// Why a file LeggiFileProva refused is not opened, in the program's words (SenzaFirma,
// Troncato, TroppiPunti; a value that is no number is named with the values).
std::string MotivoFileProvaRifiutato(EsitoFileProva esito);

// The largest record (block 1) and the largest project file: every text at the longest
// its count holds, the most curve points a test has and the distances. A longer file is
// no project file and is not read.
qint64 DimensioneMassimaRecordProva();
qint64 DimensioneMassimaFileProva();

// The three blocks for test slot, its record as it stands.
void ScriviFileProva(Platform::BinaryWriter& w, int prova);
QByteArray ContenutoFileProva(int prova);

} // namespace LoadSaveFile

namespace LUCI {
// Reads folder/name into slot Generale::ProvaCorrente and reloads every loaded test.
// A file that fails any check changes nothing and is reported; only one that cannot be
// read leaves the recent files.
void ApriProva(std::string& cartella, std::string& nome);
// Reload chain after a file was accepted: every loaded test, group by group. Only test
// 'mostrata' (the one just read; 0 for none) shows its raster areas in the measuring
// window; the others, whose records did not change, are measured off-screen.
void RicaricaProve(int16_t mostrata = 0);
// The same for test d alone; measured in the measuring window when mostrata.
void RicaricaProva(int16_t d, bool mostrata);
// A variation of test da in slot a: a copy of its data and port distances, without its
// results, name or file, recomputed; unsaved.
void CopiaVariazione(int16_t da, int16_t a);
} // namespace LUCI
