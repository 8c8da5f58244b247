// The editor's command line: at most one project path, which may hold
// unquoted spaces; --help and --version answer and end the program before
// any window opens; "--" lets a path begin with a dash.
#pragma once
#include <string>
#include <vector>

namespace zm {

struct EditorCommandLine {
  enum class Action { Run, Help, Version, Usage } action = Action::Run;
  std::string project_path;  // Run: the path to open, empty for none
  std::string message;       // Usage: what was wrong
};

// `args` are the arguments after the program name.
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args);

std::string EditorHelpText();
std::string EditorVersionText();

}  // namespace zm
