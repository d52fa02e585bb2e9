#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "platform/Text.h"

namespace Platform {
namespace {
// One INI file per application name, under the company folder of the user's config home.
QSettings Store(const std::string& app) {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KORVA-DELTI"), FromLatin1(app));
}
QString Key(const std::string& section, const std::string& key) {
  return FromLatin1(section) + QLatin1Char('/') + FromLatin1(key);
}

SettingsFailureHandler& Handler() {
  static SettingsFailureHandler h;
  return h;
}
bool reported = false; // this session's failure has been reported

// Writes the store out and reports the first failure of the session.
void WriteOut(QSettings& s) {
  s.sync();
  // Only a refused write is reported here: a format error concerns reading a damaged file.
  if (s.status() != QSettings::AccessError || reported) return;
  reported = true;
  const std::string folder = ToLatin1(QDir::toNativeSeparators(QFileInfo(s.fileName()).absolutePath()));
  if (Handler()) Handler()(folder);
  else std::fprintf(stderr, "The settings cannot be written in %s\n", folder.c_str());
}
} // namespace

SettingsFailureHandler SetSettingsFailureHandler(SettingsFailureHandler h) {
  SettingsFailureHandler old = std::move(Handler());
  Handler() = std::move(h);
  reported = false;
  return old;
}

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  QSettings s = Store(app);
  QVariant v = s.value(Key(section, key));
  if (!v.isValid()) return defaultValue;
  return ToLatin1(v.toString());
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key, const std::string& value) {
  QSettings s = Store(app);
  s.setValue(Key(section, key), FromLatin1(value));
  WriteOut(s);
}

void SaveSettings(const std::string& app, const std::string& section,
                  const std::vector<std::pair<std::string, std::string>>& keysAndValues) {
  QSettings s = Store(app);
  // Only what changed is written, and the file not at all when nothing did: a safe
  // rewrite (lock, flush to disk, rename) costs tens of milliseconds on a busy disk.
  bool cambiato = false;
  for (const auto& [key, value] : keysAndValues) {
    const QString k = Key(section, key), v = FromLatin1(value);
    const QVariant prima = s.value(k);
    if (prima.isValid() && prima.toString() == v) continue;
    s.setValue(k, v);
    cambiato = true;
  }
  if (cambiato) WriteOut(s);
}

void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
  QSettings s = Store(app);
  if (key.empty()) s.remove(FromLatin1(section));
  else s.remove(Key(section, key));
  WriteOut(s);
}

} // namespace Platform
