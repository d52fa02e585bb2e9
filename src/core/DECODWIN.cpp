#include "core/DECODWIN.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <optional>

#include "core/LOADTXT2.h"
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
std::optional<std::string> ScriviCopia(const QByteArray& lingua, const std::string& nomeLingua,
                                       const std::string& nomeCopia) {
  const std::string chiave = CostruisciChiave();
  const std::string cartella =
      Platform::PathFromQString(QDir::toNativeSeparators(QFileInfo(Platform::PathToQString(nomeCopia)).absolutePath()));
  QByteArray copia;
  // A trailing partial record is skipped.
  for (qsizetype inizio = 0; inizio + LunghezzaRecord <= lingua.size(); inizio += LunghezzaRecord) {
    const std::string testo = XorStringhe(std::string(lingua.constData() + inizio, LunghezzaRecord), chiave);
    const size_t fine = testo.find(static_cast<char>(MarcatoreFineRiga));
    if (fine == std::string::npos) continue; // no marker, no line
    copia.append(testo.data(), static_cast<qsizetype>(fine));
    copia.append('\n');
  }
  // The plain copy appears only once it is complete. The language is not read yet: the
  // reason is the system's own.
  // The copy is read back at once: only a regular file serves, never a device it would
  // be written to.
  Platform::FileReplacement scrittura(Platform::PathToQString(nomeCopia), Platform::FileReplacement::Ends::RegularOnly);
  if (scrittura.Ok() && scrittura.Write(copia) && scrittura.Commit()) return std::nullopt;
  return Platform::PathInText(nomeLingua) + ": its working copy cannot be written in " +
         Platform::PathInText(cartella) + " (" + Platform::ToLatin1(scrittura.ErrorString()) + ").";
}

} // namespace

void DecodificaFileLingua(const std::string& base) {
  const std::string nomeLingua = base + ".lng";
  const QString percorsoLingua = Platform::PathToQString(nomeLingua);

  // A missing file is reported as such; nothing is created in its place. Only a regular
  // file no longer than the largest language file is read (a pipe would never end).
  QByteArray lingua;
  const qint64 massimo = LOADTXT2::DimensioneMassimaFileLingua();
  const auto letto = Platform::BinaryReader::Load(percorsoLingua, lingua, massimo);
  using Failure = Platform::BinaryReader::Failure;
  if (letto.failure == Failure::Missing) Termina(Platform::PathInText(nomeLingua) + ": File not Found!");
  if (letto.failure == Failure::TooLarge)
    Termina(Platform::PathInText(nomeLingua) + ": larger than any language file (" + std::to_string(letto.size) +
            " > " + std::to_string(massimo) + " bytes): it is not read.");
  if (letto.failure == Failure::NotAFile)
    Termina(Platform::PathInText(nomeLingua) + ": not a regular file (a folder, a pipe, a device, a socket): it is not read.");
  if (!letto) Termina(Platform::PathInText(nomeLingua) + ": " + Platform::ToLatin1(letto.error));

  if (const std::optional<std::string> errore = ScriviCopia(lingua, nomeLingua, base + "@@.lng")) Termina(*errore);
}

} // namespace DECODWIN
