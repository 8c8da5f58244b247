// The project files used last, for File > Open Recent: newest first, at most
// eight, kept in the settings file's own section [Recent Files] as File1..File8.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/frame/settings_store.h"

namespace zm {

inline constexpr const char* kRecentFilesSection = "Recent Files";
inline constexpr int kMaxRecentFiles = 8;

// How the list reaches the settings file (the functions of SettingsAccess).
using SettingRead = std::function<std::string(const std::string& section, const std::string& key)>;
using SettingWriter =
    std::function<void(const std::string& section, const std::string& key, const std::string& value)>;
// Stores the values of one action together, in one write of the file.
using SettingsWriter = std::function<void(const std::vector<SettingWrite>& values)>;

// `list` with `path` put first: an earlier entry of the same path leaves,
// and the oldest entries beyond eight fall off.
std::vector<std::string> RecentListWith(std::vector<std::string> list, const std::string& path);

// True when `path` can be kept in the list: it is not empty, holds no line
// break and is short enough to be read back whole from the settings file.
bool StorableRecentPath(const std::string& path);

class RecentFiles {
 public:
  // Reads File1..File8; empty, unstorable and repeated entries are skipped.
  RecentFiles(SettingRead read, SettingsWriter write);

  const std::vector<std::string>& paths() const { return paths_; }
  // Puts `path` (made absolute) first and stores the list when it changed:
  // one write of File1..FileN for the N files there are, which also takes
  // out the keys past them.
  void Add(const std::string& path);
  // Takes `path` off the list and stores it; false when it was not there.
  bool Remove(const std::string& path);

  // Told after every change of the list (the menu rebuilds).
  std::function<void()> on_changed;

 private:
  void Store();

  SettingRead read_;
  SettingsWriter write_;
  std::vector<std::string> paths_;
};

}  // namespace zm
