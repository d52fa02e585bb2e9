#pragma once
// Import of an older project file into slot Generale::ProvaCorrente.
#include <QByteArray>
#include <cstdint>
#include <string>

namespace LUCI {
// -1 when the file was read and converted, 0 when it could not be.
int16_t ImportaVersionePrecedente(std::string& cartella, std::string& nome);

// Whether the name is an older project file's (it ends in ".zrp", in any case).
bool NomeVersionePrecedente(const std::string& nome);

// The largest file Open reads under the name `nome`: an older file (".zrp") by its own
// bound, larger than this format's, since the signature alone tells which it is.
qint64 DimensioneMassimaFileAperto(const std::string& nome);

// The bytes of an older file named `nome`, read whole, checked and converted into test
// `t`, whose record changes only when they were read whole; the import's reading alone,
// with no message, no setting and no recent file (the benchmark's). True when done, with
// `prese` holding what the import took where the file or the test had nothing (as the
// program tells it, empty when nothing); else false, with `rifiuto` holding the refusal in
// the program's words.
bool ConvertiVersionePrecedente(const QByteArray& dati, const std::string& nome, int16_t t, std::string& prese,
                                std::string& rifiuto);
} // namespace LUCI
