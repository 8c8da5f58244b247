// Runs a program as a child process and gives back its exit status and
// everything it wrote, for the command-line compiler's tests.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zm::test {

struct ProcessResult {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd = {}) {
  char out_name[] = "/tmp/zm_cli_outXXXXXX";
  char err_name[] = "/tmp/zm_cli_errXXXXXX";
  int out_fd = mkstemp(out_name);
  int err_fd = mkstemp(err_name);
  ProcessResult r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  close(out_fd);
  close(err_fd);
  r.out = ReadWholeFile(out_name);
  r.err = ReadWholeFile(err_name);
  std::remove(out_name);
  std::remove(err_name);
  return r;
}

}  // namespace zm::test
