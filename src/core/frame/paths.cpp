/*
 * Path and file helpers: existence tests, string-level splitting and joining of paths, a 1-based
 * reverse substring search, tests for Unix and Windows full paths, and a read that is bounded in
 * size. FileNameOfPath splits on both '/' and '\\' through FindLastOccurrence. FolderOfPath and
 * JoinPath treat only '/' as a separator.
 */
#include "core/frame/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace zm {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined reads as false.
  return fs::is_regular_file(fs::path(path), ec) && !ec;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec) && !ec;
}

// Positions are 1-based and 0 means not found. A start of 0, or one past the last place the
// pattern fits, searches from the end. For "a/b/c" and "/", last_fit is 5 and the match is found
// at 4.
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
  // A path ending in a separator has no file name.
  if (static_cast<std::size_t>(p) == path.size()) return {};
  // p is 1-based, so substr(p) starts just past the separator: "a/b/c" gives p=4 and "c".
  return std::string(path.substr(static_cast<std::size_t>(p)));
}

std::string TextBeforeFirstDot(std::string_view name) {
  // With no dot, find returns npos and the whole name comes back.
  return std::string(name.substr(0, name.find('.')));
}

std::string FolderOfPath(std::string_view path) {
  std::size_t p = path.rfind('/');
  if (p == std::string_view::npos) return {};
  // A path whose only slash leads, such as "/x", has the root as its folder.
  if (p == 0) return "/";
  return std::string(path.substr(0, p));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  // A slash is added only when missing, so JoinPath("/", "a") gives "/a".
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

bool IsWindowsFullPath(std::string_view path) {
  // A UNC path "\\\\..." or a drive letter followed by ':' counts as a Windows full path.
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

bool ReadFileLimited(const std::string& path, std::size_t max_bytes, std::string& out, bool* truncated) {
  out.clear();
  if (truncated) *truncated = false;
  if (path.empty()) return false;
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // Only regular files are read; folders, devices and pipes are refused.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  // Room for the file as it is now and one byte more, which tells whether it
  // is longer than the limit; a file that grows meanwhile (or reports no
  // size, as some system files do) is read on in doubling steps.
  const std::size_t limit = max_bytes == SIZE_MAX ? max_bytes : max_bytes + 1;
  const std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // The first buffer holds at least 4096 bytes or the size plus one, but never more than the
  // limit.
  out.resize(std::min(limit, std::max<std::size_t>(size + 1, 4096)));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      // Never more than limit bytes are read. With max_bytes 100 and a 1000-byte file, 101 bytes
      // are read, then trimmed to 100 and marked truncated.
      if (out.size() >= limit) break;
      out.resize(std::min(limit, out.size() * 2));
    }
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      // On a read error the output is left empty.
      out.clear();
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (got > max_bytes) {
    got = max_bytes;
    if (truncated) *truncated = true;
  }
  out.resize(got);
  return true;
}

}  // namespace zm
