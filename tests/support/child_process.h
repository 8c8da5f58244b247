// Helpers for tests that need a second process: one that runs a piece of
// the program under another user, and one that kills a writer at random
// moments.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace zm::test {

// The unprivileged user a root test drops to, so that file permissions apply.
inline constexpr uid_t kNobody = 65534;

// Runs `body` in a child process (as kNobody when the test runs as root and
// `as_nobody` is set) and gives back what it returned: empty text for
// success, otherwise what went wrong; "child did not finish" when it crashed.
inline std::string InChild(const std::function<std::string()>& body, bool as_nobody = true) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    if (as_nobody && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) result = "cannot drop to nobody";
    if (result.empty()) result = body();
    std::size_t done = 0;
    while (done < result.size()) {
      ssize_t n = write(fds[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "child did not finish";
  return result;
}

// `rounds` times: starts `write_forever` in a child process, lets it run
// for a random moment of up to `longest`, kills it with SIGKILL and calls
// `after_kill` once the child is gone.
inline void KillDuringWrites(int rounds, std::chrono::microseconds longest, const std::function<void()>& write_forever,
                             const std::function<void(int round)>& after_kill) {
  std::mt19937 random(20261215);
  for (int round = 0; round < rounds; ++round) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      write_forever();
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (longest.count() + 1)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    after_kill(round);
  }
}

}  // namespace zm::test
