/*
 * Runs the external image reader as a child process and takes a decoded RGBA picture from it.
 * FindPictureReader looks for the executable in a fixed order of places. ReadPictureFile connects
 * one pipe to the child's standard input and another to its standard output, and sends its
 * standard error to /dev/null. The child first answers "header ..." or "failed WORD". After a
 * header the parent sends "decode" and closes the input pipe. The child then answers "picture W H"
 * followed by W*H*4 raw bytes, or "failed WORD". On any failure the result holds only error text,
 * and the child is killed and then reaped.
 */
#include "cli/picture_reader.h"

#include "core/image/decoder_search.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace zm::cli {
namespace {

namespace fs = std::filesystem;

// 1 << 15 is 32768, so the largest accepted buffer is 32768*32768*4 bytes (4 GiB).
constexpr long long kMaxSide = 1 << 15;  // beyond what the reader ever sends

// Reads /proc/self/exe and returns the folder of the running executable, or an empty string when
// the link cannot be read.
std::string ProgramFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

// The answer line, without its line end; false at the end of the output.
bool ReadLine(FILE* from, std::string& line) {
  line.clear();
  for (int c; (c = std::fgetc(from)) != EOF;) {
    if (c == '\n') return true;
    // Up to 201 characters are kept; the next byte that is not a line end gives false, so a stream
    // of binary data cannot grow the line without bound.
    if (line.size() > 200) return false;  // not the reader speaking
    line += char(c);
  }
  return false;
}

// Any word it does not know, the empty word included, falls back to the text for a damaged
// picture.
std::string FailureText(const std::string& word) {
  if (word == "toolarge") return "the picture is too large.";
  if (word == "timeout") return "reading the picture took too long.";
  if (word == "unreadable") return "it is not a picture the image reader knows.";
  return "the picture is damaged.";
}

}  // namespace

std::string FindPictureReader(std::vector<std::string>* places) {
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  // The places are tried in this order. Unset environment variables give empty strings.
  DecoderSearchResult search =
      FindDecoderIn({ProgramFolder(), env("ZONEMARK_DECODER"), ZONEMARK_DECODER_FROM_BINDIR,
                     ZONEMARK_DECODER_INSTALLED, env("PATH")});
  if (places) *places = std::move(search.places);
  return search.found;
}

ReadPicture ReadPictureFile(const std::string& path) {
  ReadPicture picture;
  std::vector<std::string> places;
  const std::string reader = FindPictureReader(&places);
  if (reader.empty()) {
    picture.error = "the image reader zonemark-decode was not found";
    for (std::size_t i = 0; i < places.size(); ++i) picture.error += (i ? ", " : " ") + places[i];
    picture.error += ".";
    return picture;
  }
  int to_reader[2], from_reader[2];
  if (pipe(to_reader) != 0) {
    picture.error = "the image reader cannot be started.";
    return picture;
  }
  // If the second pipe cannot be made, both ends of the first are closed so nothing leaks.
  if (pipe(from_reader) != 0) {
    close(to_reader[0]), close(to_reader[1]);
    picture.error = "the image reader cannot be started.";
    return picture;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_reader[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_reader[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The child keeps only its duplicated 0, 1 and 2. If the write end of to_reader stayed open in
  // the child, its standard input would never reach end of file.
  for (int fd : {to_reader[0], to_reader[1], from_reader[0], from_reader[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  std::string mode = "load";
  // The arguments are the reader's path, "load" and the picture path. mode is a non-const string
  // so that data() yields a char*.
  std::vector<char*> argv{const_cast<char*>(reader.c_str()), mode.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, reader.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends. Reading from_reader[0] then sees end of file once the child
  // exits.
  close(to_reader[0]);
  close(from_reader[1]);
  if (spawned != 0) {
    close(to_reader[1]), close(from_reader[0]);
    picture.error = "the image reader " + reader + " cannot be started.";
    return picture;
  }
  // A reader that has gone away must not end this program with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  FILE* answers = fdopen(from_reader[0], "rb");
  std::string line;
  // This default stays unless a complete picture arrives, so every early exit below reports it.
  picture.error = "the image reader stopped before giving the picture.";
  if (answers && ReadLine(answers, line)) {
    if (line.rfind("failed ", 0) == 0) {
      picture.error = FailureText(line.substr(7));
    } else if (line.rfind("header ", 0) == 0) {
      const char go[] = "decode\n";
      (void)!write(to_reader[1], go, sizeof go - 1);
      // Closing right after "decode" gives the reader end of input. The -1 stops the second close
      // in the cleanup.
      close(to_reader[1]);
      to_reader[1] = -1;
      long long w = 0, h = 0;
      char extra = 0;
      // The trailing %c makes a line with extra characters count 3 and so be refused. Each side
      // must be 1..32768. For example, "picture 640 480" gives a buffer of 640*480*4 = 1228800
      // bytes.
      if (ReadLine(answers, line)) {
        if (line.rfind("failed ", 0) == 0) {
          picture.error = FailureText(line.substr(7));
        } else if (std::sscanf(line.c_str(), "picture %lld %lld%c", &w, &h, &extra) == 2 && w > 0 && h > 0 &&
                   w <= kMaxSide && h <= kMaxSide) {
          picture.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
          // A short read, for example from a reader that exits mid-picture, empties rgba and keeps
          // the error.
          if (std::fread(picture.rgba.data(), 1, picture.rgba.size(), answers) == picture.rgba.size()) {
            picture.width = int(w), picture.height = int(h);
            picture.error.clear();
          } else {
            picture.rgba.clear();
          }
        }
      }
    }
  }
  if (to_reader[1] >= 0) close(to_reader[1]);
  // fdopen owns the descriptor, so fclose closes it. The raw descriptor is closed only when fdopen
  // failed.
  if (answers) std::fclose(answers); else close(from_reader[0]);
  int status = 0;
  // The reader is killed only on failure. The wait is retried when a signal interrupts it, so the
  // child is always reaped.
  if (!picture.error.empty()) kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return picture;
}

}  // namespace zm::cli
