#include "core/DECODWIN.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <optional>

#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rnd.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

namespace DECODWIN {

std::string CostruisciChiave() {
  std::string chiave(LunghezzaRecord, '\0');
  Platform::Rnd rnd;
  for (int posizione = 1; posizione <= LunghezzaRecord; ++posizione) {
    // The generator is re-seeded from the position alone, so the key never depends
    // on earlier draws, on the run or on the machine. The seed is a mixed hash of the
    // position: a seed linear in the position would give a key of a few evenly spaced codes.
    uint32_t seme = static_cast<uint32_t>(posizione) * 0x9E3779B1u;
    seme ^= seme >> 15;
    seme *= 0x85EBCA77u;
    seme ^= seme >> 13;
    rnd.Seed(seme);
    const int codice = Platform::NInt(rnd.Next() * 255.0);
    chiave[static_cast<size_t>(posizione - 1)] = static_cast<char>(codice);
  }
  return chiave;
}

std::string XorStringhe(const std::string& text, const std::string& key) {
  std::string out = text;
  const size_t n = std::min(text.size(), key.size());
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(key[i]));
  return out;
}

namespace {

[[noreturn]] void Termina(const std::string& messaggio) {
  Platform::MsgBox(messaggio, Platform::vbOKOnly);
  Platform::EndProgram(1);
}

// Writes the plain copy; the failure's message, or nothing when the copy stands. The
// partial copy is gone when this returns, so the end that follows leaves nothing behind.
// The message names the user's file and the folder the copy could not be written in: the
// copy itself is no file the user knows.
std::optional<std::string> ScriviCopia(QFile& lingua, const std::string& nomeLingua, const std::string& nomeCopia) {
  const std::string chiave = CostruisciChiave();
  const std::string cartella =
      Platform::PathFromQString(QDir::toNativeSeparators(QFileInfo(Platform::PathToQString(nomeCopia)).absolutePath()));
  QByteArray copia;
  for (;;) {
    const QByteArray record = lingua.read(LunghezzaRecord);
    // A short read is the end of the file: a trailing partial record is skipped.
    if (record.size() < LunghezzaRecord) break;
    const std::string testo = XorStringhe(record.toStdString(), chiave);
    const size_t fine = testo.find(static_cast<char>(MarcatoreFineRiga));
    if (fine == std::string::npos) continue; // no marker, no line
    copia.append(testo.data(), static_cast<qsizetype>(fine));
    copia.append('\n');
  }
  if (lingua.error() != QFileDevice::NoError) return std::string("Language file format error");
  // The plain copy appears only once it is complete. The language is not read yet: the
  // reason is the system's own.
  Platform::FileReplacement scrittura(Platform::PathToQString(nomeCopia));
  if (scrittura.Ok() && scrittura.Write(copia) && scrittura.Commit()) return std::nullopt;
  return Platform::PathInText(nomeLingua) + ": its working copy cannot be written in " +
         Platform::PathInText(cartella) + " (" + Platform::ToLatin1(scrittura.ErrorString()) + ").";
}

} // namespace

void DecodificaFileLingua(const std::string& base) {
  const std::string nomeLingua = base + ".lng";
  const QString percorsoLingua = Platform::PathToQString(nomeLingua);

  // A missing file is reported as such; nothing is created in its place.
  const QFileInfo info(percorsoLingua);
  if (!info.exists()) Termina(Platform::PathInText(nomeLingua) + ": File not Found!");

  QFile lingua(percorsoLingua);
  if (info.isDir() || !lingua.open(QIODevice::ReadOnly)) Termina("Language file format error");

  if (const std::optional<std::string> errore = ScriviCopia(lingua, nomeLingua, base + "@@.lng")) Termina(*errore);
}

} // namespace DECODWIN
