#pragma once
// The language file is stored scrambled: fixed records, each combined byte by byte
// with a key that is rebuilt identically on every run and stored nowhere.
#include <string>

namespace DECODWIN {

// Record length of the language file; a record holds one line, its end marker and filler.
constexpr int LunghezzaRecord = 110;
// Byte that ends the text of a descrambled record.
constexpr unsigned char MarcatoreFineRiga = 145;

// The 110-character scrambling key, shared by the build tool that writes the
// language file and by the program that reads it.
std::string CostruisciChiave();

// Character i of the result is (text[i] XOR key[i]). The key must be at least as
// long as the text; characters past the key's end are returned unchanged.
std::string XorStringhe(const std::string& text, const std::string& key);

// Decodes base + ".lng" into the plain copy base + "@@.lng", one line per record
// that holds the end marker. Any failure shows its message and ends the program.
void DecodificaFileLingua(const std::string& base);

} // namespace DECODWIN
