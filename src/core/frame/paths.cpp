#include "core/frame/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zm {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec) && !ec;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec) && !ec;
}

std::int32_t FindLastOccurrence(std::int32_t start, std::string_view text, std::string_view pattern) {
  if (pattern.empty() || start < 0 || pattern.size() > text.size()) return 0;
  std::int64_t last_fit = static_cast<std::int64_t>(text.size() - pattern.size()) + 1;
  std::int64_t pos = (start == 0 || start > last_fit) ? last_fit : start;
  for (; pos >= 1; --pos) {
    if (text.compare(static_cast<std::size_t>(pos - 1), pattern.size(), pattern) == 0) {
      return static_cast<std::int32_t>(pos);
    }
  }
  return 0;
}

std::string FileNameOfPath(std::string_view path) {
  if (path.empty()) return {};
  std::int32_t back = FindLastOccurrence(0, path, "\\");
  std::int32_t slash = FindLastOccurrence(0, path, "/");
  std::int32_t p = back > slash ? back : slash;
  if (p == 0) return std::string(path);
  if (static_cast<std::size_t>(p) == path.size()) return {};
  return std::string(path.substr(static_cast<std::size_t>(p)));
}

std::string TextBeforeFirstDot(std::string_view name) {
  return std::string(name.substr(0, name.find('.')));
}

std::string FolderOfPath(std::string_view path) {
  std::size_t p = path.rfind('/');
  if (p == std::string_view::npos) return {};
  if (p == 0) return "/";
  return std::string(path.substr(0, p));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

bool IsWindowsFullPath(std::string_view path) {
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
  if (path.size() >= 2 && path[1] == ':') {
    char c = path[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return false;
}

bool IsFullPath(std::string_view path) {
  return (!path.empty() && path[0] == '/') || IsWindowsFullPath(path);
}

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         bool make_folders) {
  if (path.empty()) {
    SetError(error, "No file name was given.");
    return false;
  }
  // Write through a link to the file it names, so the link survives.
  std::string target = path;
  std::error_code ec;
  if (fs::is_symlink(fs::path(path), ec)) {
    fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (!ec) target = resolved.string();
  }
  std::string folder = FolderOfPath(target);
  if (make_folders && !folder.empty() && !FolderExists(folder)) {
    fs::create_directories(fs::path(folder), ec);
  }
  if (FolderExists(target)) {
    SetError(error, "'" + target + "' is a folder.");
    return false;
  }
  // A short hidden name beside the target, so even a target name near the
  // length limit gets a temporary file on the same file system.
  std::string temp_name = JoinPath(folder.empty() ? std::string(".") : folder, ".zonemark-XXXXXX");
  int fd = mkstemp(temp_name.data());
  if (fd < 0) {
    SetError(error, "Cannot create a file in '" + (folder.empty() ? std::string(".") : folder) +
                        "': " + std::strerror(errno) + ".");
    return false;
  }
  // Keep the old file's permissions; a new file gets the usual ones.
  struct stat old_stat {};
  mode_t mode;
  if (stat(target.c_str(), &old_stat) == 0) {
    mode = old_stat.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      close(fd);
      unlink(temp_name.c_str());
      SetError(error, "Cannot write '" + target + "': " + std::strerror(saved) + ".");
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    int saved = errno;
    unlink(temp_name.c_str());
    SetError(error, "Cannot write '" + target + "': " + std::strerror(saved) + ".");
    return false;
  }
  if (rename(temp_name.c_str(), target.c_str()) != 0) {
    int saved = errno;
    unlink(temp_name.c_str());
    SetError(error, "Cannot replace '" + target + "': " + std::strerror(saved) + ".");
    return false;
  }
  return true;
}

bool ReadFileLimited(const std::string& path, std::size_t max_bytes, std::string& out, bool* truncated) {
  out.clear();
  if (truncated) *truncated = false;
  if (!FileExists(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(max_bytes);
  in.read(out.data(), static_cast<std::streamsize>(max_bytes));
  out.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    out.clear();
    return false;
  }
  if (truncated && out.size() == max_bytes) *truncated = in.peek() != std::char_traits<char>::eof();
  return true;
}

}  // namespace zm
