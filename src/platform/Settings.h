#pragma once
// Per-user settings store (application, section, key) in INI files, one per
// application name, under the user's configuration folder (XDG_CONFIG_HOME, else
// ~/.config, then KORVA-DELTI/). Each file is read once, through the program's bounded
// reader, and kept: it is read again only when it changed on disk (another running copy
// of the program wrote it). A write merges into what the file holds at that moment and
// replaces it whole (FileReplacement).
//
// A store that cannot be read (larger than the largest store the program writes, a
// folder, a pipe, a socket, a block device, links that go round in a loop, one the system
// refuses, or a damaged one: a text holding a zero byte, which no settings file holds, as
// a file a crash left filled with zeros does) is set aside: renamed beside itself with
// ".unreadable" (a number added where that name is taken), and the program goes on with
// the defaults. A store that could not be moved is held: left alone, and no setting is
// written over it for the session. A store that leads to a character device (a link to
// /dev/null) holds nothing and takes every write, which the device keeps or throws away.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BinaryIO.h"

namespace Platform {

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue = "");
void SaveSetting(const std::string& app, const std::string& section, const std::string& key, const std::string& value);
// Several keys of one section written together: the file is written once, and not at
// all when every key already holds its value.
void SaveSettings(const std::string& app, const std::string& section,
                  const std::vector<std::pair<std::string, std::string>>& keysAndValues);
// A path kept in the store (a recent file, the last folder): the store holds it as the
// name's text, so the file system's bytes come back unchanged, and an entry an earlier
// version wrote as a Latin-1 text reads as the same name.
std::string GetPathSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& defaultValue = "");
void SavePathSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& path);
// Deleting a missing key or section is not an error. An empty key deletes the section.
void DeleteSetting(const std::string& app, const std::string& section, const std::string& key = "");

// A write the store could not keep (an unwritable settings folder, a full disk, a store
// that would pass the largest the program reads) is reported to the handler once, with
// the folder and the cause; later failures of the session are not, and the program goes
// on without the settings. Installing a handler arms it again. Without a handler the
// failure goes to standard error.
using SettingsFailureHandler = std::function<void(const std::string& folder, WriteFailure why)>;
SettingsFailureHandler SetSettingsFailureHandler(SettingsFailureHandler h);

// A store set aside: its path, the name it was set aside as (empty when it could not be
// moved: the store is held), and why it was not read (the reader's failure with the
// file's size and the system's words; Damaged for a text holding a zero byte).
struct SettingsSetAside {
  std::string store;
  std::string setAsideAs;
  BinaryReader::Loaded why;
};
// A store set aside is told to the handler. One set aside while no handler is installed
// waits for TellSettingsSetAside (start-up reads the store before the texts are there,
// and tells once the main window shows).
using SettingsSetAsideHandler = std::function<void(const SettingsSetAside&)>;
SettingsSetAsideHandler SetSettingsSetAsideHandler(SettingsSetAsideHandler h);
void TellSettingsSetAside();

// The largest store the program writes, and reads: a write that would make the file
// larger is refused (WriteFailure::TooLarge), as a write the device refused is.
constexpr long long LargestSettingsStore = 1 << 20;

// Forgets every store read, held or set aside and not yet told, and the failure reported:
// the stores as a process that has just started finds them (a test's fresh start).
void ForgetSettingsStores();

} // namespace Platform
