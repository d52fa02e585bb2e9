#pragma once
// Options file: the options record (680 bytes) and the spare record (22 bytes), binary,
// in the program folder under the product name followed by ".ini".
#include <string>

#include "platform/BinaryIO.h"
#include "project/OpzioniGrafici.h"

namespace LUCI {

std::string PercorsoOpzioni();
// Reads the file into Grafici::Opzioni and Generale::OpzioniRiserva; a missing or
// short file leaves what it does not hold as it was (AsseX 0 means first run).
void LeggiOpzioni();
// Writes both records; false when the file could not be written.
bool SalvaOpzioni();
// First-run defaults of the options, then writes the file.
bool OpzioniPredefinite();

// The records member by member.
void ScriviOpzioniGrafici(Platform::BinaryWriter& w, const OpzioniGrafici& o);
bool LeggiOpzioniGrafici(Platform::BinaryReader& r, OpzioniGrafici& o);
void ScriviPaginaStampa(Platform::BinaryWriter& w, const PaginaStampa& p);
bool LeggiPaginaStampa(Platform::BinaryReader& r, PaginaStampa& p);

} // namespace LUCI

namespace Generale {
// Default graph colours into Grafici::Opzioni.ColoriScale.
void ImpostaColoriOriginari();
} // namespace Generale
