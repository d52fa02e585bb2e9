#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <memory>

#include "platform/Path.h"
#include "platform/SettingsIni.h"
#include "platform/Text.h"

namespace Platform {
namespace {
// The store's own format: Qt's INI text, written by a writer that checks every byte
// before the store puts the new file in place of the old one.
QSettings::Format Format() {
  static const QSettings::Format f = QSettings::registerFormat(QStringLiteral("ini"), ReadIni, WriteIni);
  return f;
}

// An application name that ends in ".ini" already names its file: the two application
// names "Zarvel.ini" and "Zarvel" share the one file Zarvel.ini (their sections and keys
// differ).
QString FileBase(const std::string& app) {
  QString base = FromLatin1(app);
  if (base.endsWith(QLatin1StringView(".ini"))) base.chop(4);
  return base;
}

SettingsFailureHandler& Handler() {
  static SettingsFailureHandler h;
  return h;
}
bool reported = false; // this session's failure has been reported

// Writes the store out and reports the first failure of the session.
bool WriteOut(QSettings& s) {
  s.sync();
  // Only a refused write is reported here: a format error concerns reading a damaged file.
  if (s.status() != QSettings::AccessError) return true;
  if (reported) return false;
  reported = true;
  const std::string folder = PathFromQString(QDir::toNativeSeparators(QFileInfo(s.fileName()).absolutePath()));
  if (Handler()) Handler()(folder);
  else std::fprintf(stderr, "The settings cannot be written in %s\n", folder.c_str());
  return false;
}

// The recent files are one list, newest first, not keys of their own: RecentFile1 to
// RecentFile6 of this section.
const QString RecentSection = QStringLiteral("Recent Files");
const QString RecentKey = QStringLiteral("RecentFile");
constexpr int RecentCount = 6;
const QString NotUsed = QStringLiteral("Not Used");

QStringList RecentList(const QSettings& s) {
  QStringList list;
  for (int n = 1; n <= RecentCount; ++n) {
    const QString v = s.value(RecentSection + u'/' + RecentKey + QString::number(n)).toString();
    if (!v.isEmpty() && v != NotUsed) list << v;
  }
  return list;
}

// The store's recent files (the newer ones) first, then the old file's that it lacks; a
// path is the same file whatever its case, as the list itself compares them.
bool MergeRecent(QSettings& store, const QSettings& old) {
  QStringList merged = RecentList(store);
  const QStringList before = merged;
  for (const QString& v : RecentList(old))
    if (merged.size() < RecentCount && !merged.contains(v, Qt::CaseInsensitive)) merged << v;
  if (merged == before) return false;
  for (int n = 1; n <= RecentCount; ++n) {
    const QString key = RecentSection + u'/' + RecentKey + QString::number(n);
    if (n <= merged.size()) store.setValue(key, merged[n - 1]);
    else store.remove(key);
  }
  return true;
}

// Earlier builds added ".ini" to a name that already ended in it (Zarvel.ini.ini). What
// such a file holds moves into the store's file once, keys the store already has
// staying as they are and the two recent-file lists merged; the old file goes when the
// move was written.
void MoveOldFile(const QString& base) {
  QSettings store(Format(), QSettings::UserScope, QStringLiteral("KORVA-DELTI"), base);
  store.setFallbacksEnabled(false);
  const QString old = QFileInfo(store.fileName()).absolutePath() + u'/' + base + QStringLiteral(".ini.ini");
  if (!QFileInfo::exists(old)) return;
  QSettings oldStore(old, Format());
  bool changed = MergeRecent(store, oldStore);
  for (const QString& key : oldStore.allKeys()) {
    if (key.startsWith(RecentSection + u'/' + RecentKey) || store.contains(key)) continue;
    store.setValue(key, oldStore.value(key));
    changed = true;
  }
  if (!changed || WriteOut(store)) QFile::remove(old);
}

// One INI file per application name (the names above sharing theirs), under the company
// folder of the user's config home. A key is read from that file alone: left to itself the
// store would also look in the company-wide file, so a value another name wrote there
// would stand in for one this name does not hold (a deleted recent-files list came back).
std::unique_ptr<QSettings> Store(const std::string& app) {
  const QString base = FileBase(app);
  MoveOldFile(base);
  auto s = std::make_unique<QSettings>(Format(), QSettings::UserScope, QStringLiteral("KORVA-DELTI"), base);
  s->setFallbacksEnabled(false);
  return s;
}
QString Key(const std::string& section, const std::string& key) {
  return FromLatin1(section) + QLatin1Char('/') + FromLatin1(key);
}
} // namespace

SettingsFailureHandler SetSettingsFailureHandler(SettingsFailureHandler h) {
  SettingsFailureHandler old = std::move(Handler());
  Handler() = std::move(h);
  reported = false;
  return old;
}

namespace {
QVariant Read(const std::string& app, const std::string& section, const std::string& key) {
  const auto store = Store(app);
  return store->value(Key(section, key));
}

void Write(const std::string& app, const std::string& section, const std::string& key, const QString& value) {
  const auto store = Store(app);
  QSettings& s = *store;
  s.setValue(Key(section, key), value);
  WriteOut(s);
}
} // namespace

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  const QVariant v = Read(app, section, key);
  return v.isValid() ? ToLatin1(v.toString()) : defaultValue;
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key, const std::string& value) {
  Write(app, section, key, FromLatin1(value));
}

std::string GetPathSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& defaultValue) {
  const QVariant v = Read(app, section, key);
  return v.isValid() ? PathFromQString(v.toString()) : defaultValue;
}

void SavePathSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& path) {
  Write(app, section, key, PathToQString(path));
}

void SaveSettings(const std::string& app, const std::string& section,
                  const std::vector<std::pair<std::string, std::string>>& keysAndValues) {
  const auto store = Store(app);
  QSettings& s = *store;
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
  const auto store = Store(app);
  QSettings& s = *store;
  if (key.empty()) s.remove(FromLatin1(section));
  else s.remove(Key(section, key));
  WriteOut(s);
}

} // namespace Platform
