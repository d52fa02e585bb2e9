#pragma once
// Per-user settings store (application, section, key) in INI files, one per
// application name, under the user's configuration folder.
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// A write the store could not keep (an unwritable settings folder, a full disk) is
// reported to the handler once, with the folder; later failures of the session are not,
// and the program goes on without the settings. Installing a handler arms it again.
// Without a handler the failure goes to standard error.
using SettingsFailureHandler = std::function<void(const std::string& folder)>;
SettingsFailureHandler SetSettingsFailureHandler(SettingsFailureHandler h);

} // namespace Platform
