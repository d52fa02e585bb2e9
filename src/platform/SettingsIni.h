#pragma once
// The text of the settings files, read and written by the program itself. QSettings puts
// a new settings file in place of the old one by a rename, but a write that the device
// cut short (a full disk, a file-size limit) is only seen when its buffer goes out, after
// its own check: the writer here flushes and checks every byte before it lets the store
// rename, so a cut file never replaces a good one. The text is the one of Qt's INI format
// (sections, key escapes, quoted and escaped values, string lists), so a settings file
// reads the same with either.
#include <QByteArray>
#include <QSettings>

class QIODevice;

namespace Platform {

// The INI text of every key ("section/key") and value of a store.
QByteArray IniText(const QSettings::SettingsMap& map);
// Every key and value of an INI text. A line that is neither a section nor a key is
// passed over, as Qt does; nothing is refused.
QSettings::SettingsMap ParseIni(const QByteArray& text);

// The read and write functions of the settings store's format. The write is true only
// when every byte reached the device (its buffer flushed without an error).
bool ReadIni(QIODevice& device, QSettings::SettingsMap& map);
bool WriteIni(QIODevice& device, const QSettings::SettingsMap& map);

} // namespace Platform
