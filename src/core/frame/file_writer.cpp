#include "core/frame/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include "core/frame/paths.h"

namespace zm {
namespace {

// Link chains longer than this are taken for a loop, as the system does.
constexpr int kMaxLinkHops = 40;
// How long a pipe is given to find a reader before the write is abandoned,
// so that neither the editor nor a script hangs on a pipe nobody reads.
constexpr auto kPipeReaderWait = std::chrono::seconds(3);
// How long a pipe's reader may leave the pipe full before the write is
// abandoned: a reader that opened the pipe but never reads would otherwise
// hold the save for ever.
constexpr int kPipeStallMilliseconds = 3000;
// Temporary files younger than this are never taken for stale: their owner
// may be a process of the same id on a machine we cannot see into.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(1);

std::string CannotWrite(const std::string& path, const std::string& why) {
  return "Cannot write '" + path + "': " + why;
}

// WriteAll's answer when a non-blocking descriptor took nothing for
// kPipeStallMilliseconds.
constexpr int kStalled = -1;

std::string Reason(int err) {
  if (err == kStalled) return "the program reading from the pipe stopped reading.";
  return std::string(std::strerror(err)) + ".";
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The descriptor number when `path` names one of this process's own open
// files (/proc/self/fd/N, /dev/fd/N): such a name must be written through
// the open file, never reopened or replaced, so that "-o /dev/stdout >> f"
// appends to f.
std::optional<int> OwnOpenFile(const std::string& path) {
  std::string name = FileNameOfPath(path);
  if (!AllDigits(name) || name.size() > 9) return std::nullopt;
  std::string folder = FolderOfPath(path);
  if (folder.empty()) return std::nullopt;
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real) == nullptr) return std::nullopt;
  const std::string own = "/proc/" + std::to_string(getpid()) + "/";
  std::string_view r = real;
  if (r.substr(0, own.size()) != own) return std::nullopt;
  r.remove_prefix(own.size());
  // "fd" or "task/<tid>/fd".
  if (r.substr(0, 5) == "task/") {
    r.remove_prefix(5);
    std::size_t slash = r.find('/');
    if (slash == std::string_view::npos || !AllDigits(r.substr(0, slash))) return std::nullopt;
    r.remove_prefix(slash + 1);
  }
  if (r != "fd") return std::nullopt;
  return std::stoi(name);
}

struct Target {
  std::string path;  // where the bytes go, links followed
  bool exists = false;
  struct stat st {};
  int own_fd = -1;  // >= 0: write into this process's open file
};

// Follows links from `given` to the file they finally name; a name that
// does not exist yet (also behind a dangling link) is where a new file goes.
bool Resolve(const std::string& given, Target& t, std::string* error) {
  std::string p = given;
  for (int hop = 0;; ++hop) {
    if (auto n = OwnOpenFile(p)) {
      t.path = p;
      t.own_fd = *n;
      return true;
    }
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        if (error) *error = CannotWrite(given, Reason(errno));
        return false;
      }
      t.path = p;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      t.path = p;
      t.exists = true;
      t.st = st;
      return true;
    }
    if (hop == kMaxLinkHops) {
      if (error) *error = CannotWrite(given, "its symbolic links form a loop.");
      return false;
    }
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    ssize_t n = readlink(p.c_str(), link.data(), link.size());
    if (n < 0) {
      if (error) *error = CannotWrite(given, Reason(errno));
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    p = (!link.empty() && link[0] == '/') ? link : JoinPath(FolderOfPath(p), link);
  }
}

// Holds SIGPIPE back on this thread while writing: a reader that leaves a
// pipe early must make the write fail (EPIPE), not end the program. A
// SIGPIPE these writes raised is taken off before the mask is restored; one
// that was already pending is left for the program.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    if (!was_pending_) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool was_pending_ = false;
};

// Writes everything, retrying short writes; 0, kStalled or the system's
// error number. With `watch_progress` (a pipe) each step first waits for
// room, at most kPipeStallMilliseconds, and writes no more than a pipe
// takes at once, so a reader that stops reading cannot hold the write for
// ever even on a blocking descriptor.
int WriteAll(int fd, std::string_view bytes, bool watch_progress = false) {
  SigpipeHeld held;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (watch_progress) {
      pollfd p{fd, POLLOUT, 0};
      int ready;
      while ((ready = poll(&p, 1, kPipeStallMilliseconds)) < 0 && errno == EINTR) {
      }
      if (ready == 0) return kStalled;
      if (ready < 0) return errno;
    }
    const std::size_t step = watch_progress ? std::min<std::size_t>(bytes.size() - done, PIPE_BUF) : bytes.size() - done;
    ssize_t n = write(fd, bytes.data() + done, step);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR || (watch_progress && (errno == EAGAIN || errno == EWOULDBLOCK))) continue;
    return errno;
  }
  return 0;
}

bool IsPipe(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Into this process's own open file, at its current position.
bool WriteToOwnFile(const std::string& given, int fd, std::string_view bytes, std::string* error) {
  if (fcntl(fd, F_GETFD) < 0) return Fail(error, CannotWrite(given, Reason(errno)));
  if (int e = WriteAll(fd, bytes, IsPipe(fd))) return Fail(error, CannotWrite(given, Reason(e)));
  return true;
}

// Into a device or a pipe as it is. A pipe must have a reader within a
// short wait: opening it would otherwise block until one comes.
bool WriteIntoSpecialFile(const std::string& given, const Target& t, std::string_view bytes, std::string* error) {
  const bool pipe = S_ISFIFO(t.st.st_mode);
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (pipe ? O_NONBLOCK : 0);
  const auto deadline = std::chrono::steady_clock::now() + kPipeReaderWait;
  int fd;
  while ((fd = open(t.path.c_str(), flags)) < 0) {
    if (errno == EINTR) continue;
    if (pipe && errno == ENXIO) {
      if (std::chrono::steady_clock::now() >= deadline)
        return Fail(error, CannotWrite(given, "no program is reading from the pipe."));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    return Fail(error, CannotWrite(given, Reason(errno)));
  }
  // WriteAll waits only while the reader reads.
  int e = WriteAll(fd, bytes, pipe);
  if (close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
  if (e) return Fail(error, CannotWrite(given, Reason(e)));
  return true;
}

// Overwrites a regular file where it is: the fallback when its folder
// cannot take a temporary file. The space is claimed first, so a full disk
// leaves the old contents as they were.
bool OverwriteInPlace(const std::string& given, const Target& t, std::string_view bytes, std::string* error) {
  int fd = open(t.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(error, CannotWrite(given, Reason(errno)));
  auto fail = [&](int e) {
    close(fd);
    return Fail(error, CannotWrite(given, Reason(e)));
  };
  if (!bytes.empty() && fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0 &&
      (errno == ENOSPC || errno == EFBIG || errno == EDQUOT))
    return fail(errno);
  if (int e = WriteAll(fd, bytes)) return fail(e);
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return fail(errno);
  if (fsync(fd) != 0) return fail(errno);
  if (close(fd) != 0) return Fail(error, CannotWrite(given, Reason(errno)));
  return true;
}

std::string RandomSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^
                                      (static_cast<std::uint64_t>(getpid()) << 32) ^
                                      static_cast<std::uint64_t>(
                                          std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string s(6, 'x');
  for (char& c : s) c = kChars[random() % (sizeof kChars - 1)];
  return s;
}

std::string TemporaryName(const std::string& folder) {
  return JoinPath(folder, std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" + ThisHostTag() + "-" +
                              RandomSuffix());
}

// The parts of a temporary file's name; host is empty in the older form
// without one.
struct TemporaryNameParts {
  std::string_view pid;
  std::string_view host;
};

std::optional<TemporaryNameParts> ParseTemporaryName(std::string_view name) {
  if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return std::nullopt;
  name.remove_prefix(kTemporaryPrefix.size());
  std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash))) return std::nullopt;
  TemporaryNameParts parts{name.substr(0, dash), {}};
  std::string_view rest = name.substr(dash + 1);
  if (rest.size() < 6) return std::nullopt;
  std::string_view suffix = rest.substr(rest.size() - 6);
  for (char c : suffix)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
  if (rest.size() == 6) return parts;
  if (rest.size() < 8 || rest[rest.size() - 7] != '-') return std::nullopt;
  parts.host = rest.substr(0, rest.size() - 7);
  for (char c : parts.host)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return std::nullopt;
  return parts;
}

// Removes temporary files that this machine's processes left and that are
// surely stale: made here (the host in the name), older than a minute and
// their process gone. A folder shared with other machines or containers
// holds their live temporaries too, whose process ids mean nothing here.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const pid_t self = getpid();
  const std::string host = ThisHostTag();
  const auto now = std::chrono::system_clock::now();
  while (dirent* e = readdir(dir)) {
    auto parts = ParseTemporaryName(e->d_name);
    if (!parts || parts->host != host || parts->pid.size() > 9) continue;
    pid_t pid = static_cast<pid_t>(std::stol(std::string(parts->pid)));
    if (pid == self || pid <= 0) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto modified = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
    if (now - modified < kStaleTemporaryAge) continue;
    unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
}

// A named temporary file in `folder`; -1 with errno set when none can be made.
int CreateNamedTemporary(const std::string& folder, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(folder);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives a complete unnamed temporary file a temporary name in `folder`.
bool LinkUnnamed(int fd, const std::string& folder, std::string& name) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(folder);
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) continue;
    // Without /proc, the direct form (it needs more privilege).
    if (errno == ENOENT && linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool IsPermissionError(int e) { return e == EACCES || e == EPERM; }

// Replaces (or creates) a regular file through a temporary file in its folder.
bool Replace(const std::string& given, const Target& t, std::string_view bytes, std::string* error,
             const WriteOptions& options) {
  const std::string folder = FolderOfPath(t.path).empty() ? std::string(".") : FolderOfPath(t.path);
  RemoveStaleTemporaries(folder);
  // A replaced file starts private and gets the old one's owner and mode
  // before it takes its place; a new one gets the usual mode.
  const mode_t mode = t.exists ? 0600 : 0666;
  std::string name;  // empty while the temporary file has no name
  int fd = -1;
  if (options.unnamed_temporary) {
    fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      const int e = errno;
      if (t.exists && IsPermissionError(e)) return OverwriteInPlace(given, t, bytes, error);
      return Fail(error, "Cannot create a file in '" + folder + "': " + Reason(e));
    }
  }
  if (fd < 0) {
    fd = CreateNamedTemporary(folder, mode, name);
    if (fd < 0) {
      const int e = errno;
      if (t.exists && IsPermissionError(e)) return OverwriteInPlace(given, t, bytes, error);
      return Fail(error, "Cannot create a file in '" + folder + "': " + Reason(e));
    }
  }
  auto fail = [&](const std::string& text) {
    if (fd >= 0) close(fd);
    if (!name.empty()) unlink(name.c_str());
    return Fail(error, text);
  };
  if (int e = WriteAll(fd, bytes)) return fail(CannotWrite(given, Reason(e)));
  if (t.exists) {
    // The owner first: changing it clears the set-user-ID bits.
    if (fchown(fd, t.st.st_uid, t.st.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), t.st.st_gid);
    fchmod(fd, t.st.st_mode & 07777);
  }
  if (fsync(fd) != 0) return fail(CannotWrite(given, Reason(errno)));
  if (name.empty() && !LinkUnnamed(fd, folder, name)) {
    name.clear();
    return fail(CannotWrite(given, Reason(errno)));
  }
  if (close(fd) != 0) {
    fd = -1;
    return fail(CannotWrite(given, Reason(errno)));
  }
  fd = -1;
  if (rename(name.c_str(), t.path.c_str()) != 0) {
    const int e = errno;
    // Another user's file in a sticky folder such as /tmp can be written
    // but not replaced.
    if (t.exists && IsPermissionError(e)) {
      unlink(name.c_str());
      return OverwriteInPlace(given, t, bytes, error);
    }
    return fail("Cannot replace '" + given + "': " + Reason(e));
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

bool IsTemporaryName(std::string_view name) { return ParseTemporaryName(name).has_value(); }

std::string ThisHostTag() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  std::string tag;
  for (const char* c = name; *c != '\0' && tag.size() < 64; ++c) {
    const char ch = *c;
    const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                       ch == '.' || ch == '-';
    tag += plain ? ch : '_';
  }
  return tag.empty() ? std::string("localhost") : tag;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const WriteOptions& options) {
  if (path.empty()) return Fail(error, "No file name was given.");
  Target t;
  if (!Resolve(path, t, error)) return false;
  if (t.own_fd >= 0) return WriteToOwnFile(path, t.own_fd, bytes, error);
  if (!t.exists) {
    std::string folder = FolderOfPath(t.path);
    if (options.make_folders && !folder.empty() && !FolderExists(folder)) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
    }
    return Replace(path, t, bytes, error, options);
  }
  const mode_t kind = t.st.st_mode & S_IFMT;
  switch (kind) {
    case S_IFREG: break;
    case S_IFDIR: return Fail(error, CannotWrite(path, "it is a folder."));
    case S_IFBLK: return Fail(error, CannotWrite(path, "it is a disk device."));
    case S_IFSOCK: return Fail(error, CannotWrite(path, "it is a socket."));
    default: return WriteIntoSpecialFile(path, t, bytes, error);
  }
  if ((t.st.st_mode & 0222) == 0) return Fail(error, CannotWrite(path, "the file is read-only."));
  if (access(t.path.c_str(), W_OK) != 0) return Fail(error, CannotWrite(path, Reason(errno)));
  return Replace(path, t, bytes, error, options);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, bool make_folders) {
  WriteOptions options;
  options.make_folders = make_folders;
  return WriteFileAtomically(path, bytes, error, options);
}

}  // namespace zm
