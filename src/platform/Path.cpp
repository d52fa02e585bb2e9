#include "platform/Path.h"

#include "platform/Text.h"

namespace Platform {

std::string PathFromQString(const QString& percorso) { return ToLatin1(percorso); }

QString PathToQString(std::string_view percorso) { return FromLatin1(percorso); }

} // namespace Platform
