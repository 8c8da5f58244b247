#include "core/frame/recent_files.h"

#include <algorithm>
#include <filesystem>

#include "core/frame/settings_store.h"
#include "core/frame/text_encoding.h"

namespace zm {
namespace {

std::string KeyOf(int n) { return "File" + std::to_string(n); }

// A relative path (a command-line project) is kept as the full path it
// names now, so it opens from any working folder later.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  auto full = std::filesystem::absolute(p, ec);
  return ec ? path : full.lexically_normal().string();
}

}  // namespace

bool StorableRecentPath(const std::string& path) {
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return false;
  // Blanks at either end would be trimmed away when read back.
  if (path.front() == ' ' || path.front() == '\t' || path.back() == ' ' || path.back() == '\t') return false;
  return Utf8Left(path, kMaxSettingChars) == path;
}

std::vector<std::string> RecentListWith(std::vector<std::string> list, const std::string& path) {
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  list.insert(list.begin(), path);
  if (list.size() > std::size_t(kMaxRecentFiles)) list.resize(kMaxRecentFiles);
  return list;
}

RecentFiles::RecentFiles(SettingRead read, SettingsWriter write) : read_(std::move(read)), write_(std::move(write)) {
  if (!read_) return;
  for (int n = 1; n <= kMaxRecentFiles; ++n) {
    std::string path = read_(kRecentFilesSection, KeyOf(n));
    if (!StorableRecentPath(path)) continue;
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) continue;
    paths_.push_back(std::move(path));
  }
}

void RecentFiles::Add(const std::string& path) {
  const std::string full = Absolute(path);
  if (!StorableRecentPath(full)) return;
  auto updated = RecentListWith(paths_, full);
  if (updated == paths_) return;
  paths_ = std::move(updated);
  Store();
}

bool RecentFiles::Remove(const std::string& path) {
  auto it = std::find(paths_.begin(), paths_.end(), path);
  if (it == paths_.end()) return false;
  paths_.erase(it);
  Store();
  return true;
}

void RecentFiles::Store() {
  // One write for the whole list, so an interrupted program leaves the old
  // list or the new one. The keys past the list are taken out, so no stale
  // entry outlives it and no empty ones are left.
  if (write_) {
    std::vector<SettingWrite> writes;
    for (int n = 1; n <= kMaxRecentFiles; ++n) {
      if (n <= int(paths_.size()))
        writes.push_back({kRecentFilesSection, KeyOf(n), paths_[n - 1]});
      else
        writes.push_back({kRecentFilesSection, KeyOf(n), {}, /*remove=*/true});
    }
    write_(writes);
  }
  if (on_changed) on_changed();
}

}  // namespace zm
