// zonemark-compile: compiles a Zonemark project from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/compile_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return zm::cli::RunCompileCommand(args, std::cout, std::cerr);
}
