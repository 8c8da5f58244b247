// The editor's command line: options first, then at most one project path,
// which may hold unquoted spaces; --help and --version answer and end the
// program before any window opens; --no-splash opens the main window at
// once; "--" lets a path begin with a dash.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zm {

struct EditorCommandLine {
  enum class Action { Run, Help, Version, Usage } action = Action::Run;
  std::string project_path;  // Run: the path to open, empty for none
  bool no_splash = false;    // --no-splash was given
  std::string message;       // Usage: what was wrong
  std::string bad_option;    // Usage: the argument that was not understood
};

// `args` are the arguments after the program name.
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args);

// The settings key of our own that turns the splash off: General, Show Splash.
inline constexpr const char* kShowSplashSection = "General";
inline constexpr const char* kShowSplashKey = "Show Splash";

// Whether the start shows the splash: not with --no-splash, nor when the
// Show Splash setting holds the number 0 ("0", " 0"); an absent, blank or
// other value keeps it.
bool ShowSplashAtStart(const EditorCommandLine& command_line, std::string_view show_splash_setting);

std::string EditorHelpText();
std::string EditorVersionText();

}  // namespace zm
