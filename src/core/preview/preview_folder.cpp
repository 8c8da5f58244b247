/*
 * Manages the preview folder: Ensure makes it with mkdtemp and reuses it while it is still a
 * directory, the destructor deletes it, and PlacePicture links or copies the picture in.
 */
#include "core/preview/preview_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zm {

namespace fs = std::filesystem;

PreviewFolder::~PreviewFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);  // a link goes, never the picture it names
}

std::string PreviewFolder::Ensure(std::string* why) {
  struct stat st {};
  // lstat does not follow links, so a link at the saved path leads to a new folder.
  if (!path_.empty() && lstat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path_;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zonemark-preview-XXXXXX";
  // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder readable by its owner alone (0700).
  if (!mkdtemp(name.data())) {
    if (why) *why = std::string(std::strerror(errno));
    return {};
  }
  path_ = name.data();
  return path_;
}

bool PlacePicture(const std::string& source, const std::string& folder, const std::string& name, std::string* why) {
  const fs::path target = fs::path(folder) / name;
  std::error_code ec;
  // Clearing the old name first lets create_symlink succeed, as it fails on an existing file.
  fs::remove(target, ec);
  const fs::path absolute = fs::absolute(source, ec);
  if (!ec) {
    fs::create_symlink(absolute, target, ec);
    if (!ec) return true;
  }
  ec.clear();
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec && why) *why = ec.message();
  return !ec;
}

}  // namespace zm
