#pragma once
// The text of the settings files, read and written by the program itself (the store reads
// the file through the bounded reader and writes it through FileReplacement). The text is
// the one of Qt's INI format (sections, key escapes, quoted and escaped values, string
// lists), so a settings file reads the same with either.
#include <QByteArray>
#include <QSettings>

namespace Platform {

// The INI text of every key ("section/key") and value of a store.
QByteArray IniText(const QSettings::SettingsMap& map);
// Every key and value of an INI text. A line that is neither a section nor a key is
// passed over, as Qt does; nothing is refused.
QSettings::SettingsMap ParseIni(const QByteArray& text);

} // namespace Platform
