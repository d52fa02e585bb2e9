#pragma once
// Paths as the program holds them (std::string): the file system's own bytes for the name
// (QFile::encodeName, UTF-8 here), never a text of the program's Latin-1 code page. Every
// folder or file name the program makes from a QString, and every one it hands back to Qt,
// goes through the first two, so that one rule describes what a path's bytes are. Texts
// (captions, record fields, language texts) stay Latin-1 (platform/Text.h).
#include <QString>
#include <string>
#include <string_view>

namespace Platform {

std::string PathFromQString(const QString& percorso);
QString PathToQString(std::string_view percorso);

// The Latin-1 rendering of a path, for a Latin-1 field of a stored record (a test's file
// name): characters beyond Latin-1 become '?'. A rendering names no file: nothing is ever
// opened, written or offered by it.
std::string PathToLatin1(std::string_view percorso);

// A path inside a Latin-1 text the program shows (a message, a caption). A path that
// Latin-1 renders whole is its Latin-1 text; any other is carried whole, its bytes between
// two marks no language text holds, so that ShownText shows its real name.
std::string PathInText(std::string_view percorso);
// The QString a Latin-1 text shows, with the paths PathInText put into it.
QString ShownText(std::string_view testo);

} // namespace Platform
