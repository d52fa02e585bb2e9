#pragma once
// Paths as the program holds them (std::string), from and to Qt's strings. Every folder
// or file name the program makes from a QString, and every one it hands back to Qt, goes
// through these two, so that one rule describes what a path's bytes are.
#include <QString>
#include <string>
#include <string_view>

namespace Platform {

std::string PathFromQString(const QString& percorso);
QString PathToQString(std::string_view percorso);

} // namespace Platform
