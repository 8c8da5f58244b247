// The work of zonemark-compile: read the project, run the chosen writer and
// put the Windows-1252 bytes on standard output or into a file.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace zm::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFindings = 3;  // --lint found errors (or warnings, with --strict)

// args excludes the program name. `out` receives the compiled bytes (when no
// -o is given) or the help and version texts; `err` warnings and errors.
int RunCompileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The map file a server map of this project is usually saved as: the
// project's file name with its last extension replaced by ".map".
std::string DefaultMapFileTitle(const std::string& project_path);

}  // namespace zm::cli
