#pragma once
// Small path and file-name helpers shared by the file routines and dialogs.
#include <cstdint>
#include <string>

#include "platform/BinaryIO.h"

namespace LUCI {

// File name of a full path; folder receives the text before the last separator.
// Enclosing double quotes are removed from path first. Without a separator the
// result is empty and folder is unchanged.
std::string EstraiNomeFile(std::string& percorso, std::string& cartella);
// -1 when folder/name+extension is a regular file that can be opened for reading, else 0
// (a pipe or a device is never opened: it could keep the program waiting).
int16_t EsisteFile(const std::string& cartella, const std::string& nome, const std::string& estensione);
// Splits a path (or a multiple-selection buffer: folder NUL name NUL name) into folder and name.
void DividiPercorso(const std::string& percorso, std::string& cartella, std::string& nome);
// Makes name carry extension (".zrv"); 0 when it carries another three-letter one
// (with warn -1 the user is told).
int16_t ControllaEstensione(std::string& nome, const std::string& estensione, int16_t avvisa);

// folder joined to name with one separator.
std::string UnisciPercorso(const std::string& cartella, const std::string& nome);

// Why the file at the path could not be written, in the user's language and in words a user
// can act on (free some room, save where writing is allowed, give a shorter name, choose a
// folder that is there, move the folder that stands where the file goes, mend the links
// that go round in a loop, save as a file rather than into a pipe whose reader stalled or
// left, keep less, save again a file another program moved away); any other failure is
// the file that cannot be written. The writer's own words for what it found (`parole`,
// WriteRefusal::words) follow in brackets, but for a reader too slow to wait for, whose
// figures the text gives.
std::string MotivoScritturaFallita(const std::string& percorso, Platform::WriteFailure perche,
                                   const QString& parole = {});
// The critical message of a write that failed: the reason, the file's path as its title.
void SegnalaScritturaFallita(const std::string& percorso, Platform::WriteFailure perche, const QString& parole = {});
// Writes the bytes of `w` at the path as a save replaces a file; true when written, else
// false after the critical message of the failure.
bool ScriviOSegnala(const Platform::BinaryWriter& w, const std::string& percorso);

// A file its reader refused: one longer than the largest file of its kind (`massimo`
// bytes) is told in a critical message naming it, its size and that largest; one that is
// no regular file (a folder, a pipe, a device, a socket), or whose links go round in a
// loop, in a critical message naming it; the result is then true. Any other refusal is the
// caller's to tell (false).
// The words of those messages for a refusal: too large (with the size and the largest),
// not a regular file, a loop of links, damaged (a caller's finding), missing or unreadable
// (the program's "cannot be opened", with the system's words).
std::string MotivoLetturaRifiutata(const Platform::BinaryReader::Loaded& letto, qint64 massimo);
bool SegnalaFileRifiutato(const std::string& percorso, const Platform::BinaryReader::Loaded& letto, qint64 massimo);

} // namespace LUCI
