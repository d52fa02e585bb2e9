#pragma once
// Options file: the options record (680 bytes) and the spare record (22 bytes), binary,
// in the program folder under the product name followed by ".ini".
#include <string>

#include "platform/BinaryIO.h"
#include "project/OpzioniGrafici.h"

namespace LUCI {

std::string PercorsoOpzioni();
// The options file's length: both records. A longer file is no options file and is not read.
qint64 DimensioneFileOpzioni();
// Reads the file into Grafici::Opzioni and Generale::OpzioniRiserva; a missing or
// short file leaves what it does not hold as it was (AsseX 0 means first run). A value
// out of its range takes its first-run value, without a message.
void LeggiOpzioni();
// Writes both records; false when the file could not be written.
bool SalvaOpzioni();
// First-run defaults of the options, then writes the file.
bool OpzioniPredefinite();
// The options a first run gives (the fields it does not set 0).
OpzioniGrafici OpzioniPrimoAvvio();
// Gives every field out of its valid range its first-run value: colours 0 to 0xFFFFFF,
// flags 0 or -1 (not every test hidden), the X quantity and graph kind of their tables,
// line widths and font size, page-area edges on the A4 page, printable texts, finite
// scales and plot frame, custom scales in order. AsseX 0 (first run) and the reserved
// words stay as they are.
void CorreggiOpzioni(OpzioniGrafici& o);

// The records member by member.
void ScriviOpzioniGrafici(Platform::BinaryWriter& w, const OpzioniGrafici& o);
bool LeggiOpzioniGrafici(Platform::BinaryReader& r, OpzioniGrafici& o);
void ScriviPaginaStampa(Platform::BinaryWriter& w, const PaginaStampa& p);
bool LeggiPaginaStampa(Platform::BinaryReader& r, PaginaStampa& p);

} // namespace LUCI

namespace Generale {
// Default graph colours into Grafici::Opzioni.ColoriScale.
void ImpostaColoriOriginari();
void ImpostaColoriOriginari(ColoriScale& c);
} // namespace Generale
