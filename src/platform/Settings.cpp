#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>

#include "platform/BinaryIO.h"
#include "platform/Path.h"
#include "platform/SettingsIni.h"
#include "platform/Text.h"

namespace Platform {
namespace {
using Map = QSettings::SettingsMap;

// An application name that ends in ".ini" already names its file: the two application
// names "Zarvel.ini" and "Zarvel" share the one file Zarvel.ini (their sections and keys
// differ).
QString FileBase(const std::string& app) {
  QString base = FromLatin1(app);
  if (base.endsWith(QLatin1StringView(".ini"))) base.chop(4);
  return base;
}

// The company folder of the user's configuration home.
QString Folder() {
  QString home = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
  if (!home.startsWith(u'/')) home = QDir::homePath() + QStringLiteral("/.config");
  return home + QStringLiteral("/KORVA-DELTI");
}
QString FileOf(const QString& base) { return Folder() + u'/' + base + QStringLiteral(".ini"); }

SettingsFailureHandler& Handler() {
  static SettingsFailureHandler h;
  return h;
}
bool reported = false; // this session's failure has been reported

SettingsSetAsideHandler& SetAsideHandler() {
  static SettingsSetAsideHandler h;
  return h;
}
// Stores set aside before any handler was installed.
std::vector<SettingsSetAside>& SetAsideUntold() {
  static std::vector<SettingsSetAside> v;
  return v;
}
void TellSetAside(const QString& store, const QString& as, const BinaryReader::Loaded& why) {
  SettingsSetAside told{PathFromQString(store), as.isEmpty() ? std::string() : PathFromQString(as), why};
  if (SetAsideHandler()) SetAsideHandler()(told);
  else SetAsideUntold().push_back(std::move(told));
}

// Reports the first failed write of the session, with the store's folder and the cause.
void ReportFailure(const QString& file, WriteFailure why) {
  if (reported) return;
  reported = true;
  const std::string folder = PathFromQString(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
  if (Handler()) Handler()(folder, why);
  else std::fprintf(stderr, "The settings cannot be written in %s\n", folder.c_str());
}

// One store's file as last read or written: its keys, and what the file was then (a
// file changed since, by another copy of the program, is read again).
struct Cached {
  bool known = false;
  bool present = false;
  struct stat seen {};
  Map map;
  bool held = false; // an unreadable store that could not be set aside: never written over
};
std::map<QString, Cached>& Cache() {
  static std::map<QString, Cached> c;
  return c;
}
// The kept stores are the process's: one caller at a time (a handler may call in again).
std::recursive_mutex& Lock() {
  static std::recursive_mutex m;
  return m;
}

bool Same(const Cached& c, bool present, const struct stat& st) {
  if (!c.known || c.present != present) return false;
  if (!present) return true;
  return c.seen.st_dev == st.st_dev && c.seen.st_ino == st.st_ino && c.seen.st_size == st.st_size &&
         c.seen.st_mtim.tv_sec == st.st_mtim.tv_sec && c.seen.st_mtim.tv_nsec == st.st_mtim.tv_nsec &&
         c.seen.st_ctim.tv_sec == st.st_ctim.tv_sec && c.seen.st_ctim.tv_nsec == st.st_ctim.tv_nsec;
}

// Renames the unreadable store beside itself; the new name, or empty when it could not.
QString SetAside(const QString& file) {
  const QByteArray from = QFile::encodeName(file);
  for (int n = 0; n < 100; ++n) {
    const QString to = file + QStringLiteral(".unreadable") + (n == 0 ? QString() : u'-' + QString::number(n));
    const QByteArray t = QFile::encodeName(to);
    struct stat st {};
    if (::lstat(t.constData(), &st) == 0) continue; // taken: never replaced
    if (::rename(from.constData(), t.constData()) == 0) return to;
    return {};
  }
  return {};
}

// The keys of the file as it stands now, read through the bounded reader when it is new
// or changed since it was read.
Cached& Load(const QString& file) {
  Cached& c = Cache()[file];
  struct stat st {};
  const QByteArray name = QFile::encodeName(file);
  // A name that leads nowhere readable (links that go round in a loop) is a store too.
  const bool present = ::stat(name.constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
  if (c.held || Same(c, present, st)) return c;
  c = Cached{};
  c.known = true;
  c.present = present;
  c.seen = st;
  if (!present) return c;
  QByteArray text;
  BinaryReader::Loaded r = BinaryReader::Load(file, text, LargestSettingsStore);
  // No writer of the settings text writes a zero byte (Qt and the program write it as an
  // escape): one there is damage, such as the zeros a crash leaves in a file's place.
  if (r && text.contains('\0')) {
    r.failure = BinaryReader::Failure::Damaged;
    r.error = QStringLiteral("a zero byte at %1").arg(text.indexOf('\0'));
  }
  if (r) {
    c.map = ParseIni(text);
    return c;
  }
  if (r.failure == BinaryReader::Failure::Missing) return c;
  // A link to /dev/null or another character device: a store that holds nothing.
  if (r.failure == BinaryReader::Failure::NotAFile && S_ISCHR(st.st_mode)) return c;
  const QString as = SetAside(file);
  if (as.isEmpty()) c.held = true;
  else c.present = false; // the name is free: a write makes the store anew
  TellSetAside(file, as, r);
  return c;
}

// Puts the keys in the store's file in place of what it held; false when the file could
// not be written (reported once).
bool Store(const QString& file, Cached& c, const Map& map) {
  c.map = map; // the session goes on with them, written or not
  if (c.held) return false;
  const QByteArray text = IniText(map);
  // A store the program would not read back is not written.
  if (text.size() > LargestSettingsStore) {
    ReportFailure(file, WriteFailure::TooLarge);
    return false;
  }
  QDir().mkpath(QFileInfo(file).absolutePath());
  FileReplacement r(file);
  if (!(r.Ok() && r.Write(text) && r.Commit())) {
    ReportFailure(file, r.Failure());
    return false;
  }
  struct stat st {};
  c.present = ::stat(QFile::encodeName(file).constData(), &st) == 0;
  c.seen = st;
  c.known = true;
  return true;
}

// The recent files are one list, newest first, not keys of their own: RecentFile1 to
// RecentFile6 of this section.
const QString RecentSection = QStringLiteral("Recent Files");
const QString RecentKey = QStringLiteral("RecentFile");
constexpr int RecentCount = 6;
const QString NotUsed = QStringLiteral("Not Used");

QStringList RecentList(const Map& s) {
  QStringList list;
  for (int n = 1; n <= RecentCount; ++n) {
    const QString v = s.value(RecentSection + u'/' + RecentKey + QString::number(n)).toString();
    if (!v.isEmpty() && v != NotUsed) list << v;
  }
  return list;
}

// The store's recent files (the newer ones) first, then the old file's that it lacks; a
// path is the same file whatever its case, as the list itself compares them.
bool MergeRecent(Map& store, const Map& old) {
  QStringList merged = RecentList(store);
  const QStringList before = merged;
  for (const QString& v : RecentList(old))
    if (merged.size() < RecentCount && !merged.contains(v, Qt::CaseInsensitive)) merged << v;
  if (merged == before) return false;
  for (int n = 1; n <= RecentCount; ++n) {
    const QString key = RecentSection + u'/' + RecentKey + QString::number(n);
    if (n <= merged.size()) store.insert(key, merged[n - 1]);
    else store.remove(key);
  }
  return true;
}

// Earlier builds added ".ini" to a name that already ended in it (Zarvel.ini.ini). What
// such a file holds moves into the store's file once, keys the store already has
// staying as they are and the two recent-file lists merged; the old file goes when the
// move was written. An old file the reader refuses is left where it is.
void MoveOldFile(const QString& base, const QString& file, Cached& c) {
  const QString old = Folder() + u'/' + base + QStringLiteral(".ini.ini");
  struct stat st {};
  if (::lstat(QFile::encodeName(old).constData(), &st) != 0) return;
  QByteArray text;
  if (!BinaryReader::Load(old, text, LargestSettingsStore)) return;
  const Map oldStore = ParseIni(text);
  Map store = c.map;
  bool changed = MergeRecent(store, oldStore);
  for (auto it = oldStore.constBegin(); it != oldStore.constEnd(); ++it) {
    if (it.key().startsWith(RecentSection + u'/' + RecentKey) || store.contains(it.key())) continue;
    store.insert(it.key(), it.value());
    changed = true;
  }
  if (!changed || Store(file, c, store)) QFile::remove(old);
}

// The store of an application name, as its file holds it now.
Cached& StoreOf(const std::string& app, QString& file) {
  const QString base = FileBase(app);
  file = FileOf(base);
  Cached& c = Load(file);
  MoveOldFile(base, file, c);
  return c;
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

SettingsSetAsideHandler SetSettingsSetAsideHandler(SettingsSetAsideHandler h) {
  SettingsSetAsideHandler old = std::move(SetAsideHandler());
  SetAsideHandler() = std::move(h);
  return old;
}

void TellSettingsSetAside() {
  std::vector<SettingsSetAside> untold;
  SettingsSetAsideHandler handler;
  {
    const std::lock_guard lock(Lock());
    if (!SetAsideHandler()) return;
    untold = std::exchange(SetAsideUntold(), {});
    handler = SetAsideHandler();
  }
  for (const SettingsSetAside& told : untold) handler(told);
}

void ForgetSettingsStores() {
  const std::lock_guard lock(Lock());
  Cache().clear();
  SetAsideUntold().clear();
  reported = false;
}

namespace {
QVariant Read(const std::string& app, const std::string& section, const std::string& key) {
  const std::lock_guard lock(Lock());
  QString file;
  return StoreOf(app, file).map.value(Key(section, key));
}

// Changes the store with `change` (true when it changed anything) and writes it when it did.
void Change(const std::string& app, const std::function<bool(Map&)>& change) {
  const std::lock_guard lock(Lock());
  QString file;
  Cached& c = StoreOf(app, file);
  Map map = c.map;
  if (change(map)) Store(file, c, map);
}

void Write(const std::string& app, const std::string& section, const std::string& key, const QString& value) {
  Change(app, [&](Map& m) {
    m.insert(Key(section, key), value);
    return true;
  });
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
  // Only what changed is written, and the file not at all when nothing did: a safe
  // rewrite (flush to disk, rename) costs tens of milliseconds on a busy disk.
  Change(app, [&](Map& m) {
    bool cambiato = false;
    for (const auto& [key, value] : keysAndValues) {
      const QString k = Key(section, key), v = FromLatin1(value);
      const QVariant prima = m.value(k);
      if (prima.isValid() && prima.toString() == v) continue;
      m.insert(k, v);
      cambiato = true;
    }
    return cambiato;
  });
}

void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
  Change(app, [&](Map& m) {
    if (key.empty()) {
      // The section and every key in it.
      const QString prefix = FromLatin1(section) + u'/';
      const qsizetype before = m.size();
      for (auto it = m.begin(); it != m.end();) {
        if (it.key().startsWith(prefix) || it.key() == FromLatin1(section)) it = m.erase(it);
        else ++it;
      }
      return m.size() != before;
    }
    return m.remove(Key(section, key)) > 0;
  });
}

} // namespace Platform
