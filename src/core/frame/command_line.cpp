/*
 * Turns the editor's arguments into an EditorCommandLine, decides from the flag and the setting
 * whether the splash shows, and supplies the help and version texts. Parsing scans left to right.
 * --help and --version return at once, --no-splash sets a flag and goes on, and the first
 * non-option, or everything after "--", ends the scan as the project path. ShowSplashAtStart hands
 * a setting to SettingToInt16 only after checking that it begins like a number.
 */
#include "core/frame/command_line.h"

#include "core/frame/settings_store.h"

namespace zm {
namespace {

// Rejoins the arguments from index `from` with single spaces, so {"My", "Map.zon"} from 0 gives
// "My Map.zon".
std::string Join(const std::vector<std::string>& args, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < args.size(); ++i) {
    if (i > from) out += ' ';
    out += args[i];
  }
  return out;
}

}  // namespace

EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args) {
  EditorCommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns at once, so later arguments go unread: "--help --bogus" gives Help, while "--bogus
    // --help" gives Usage.
    if (arg == "--help" || arg == "-h") {
      cl.action = EditorCommandLine::Action::Help;
      return cl;
    }
    if (arg == "--version") {
      cl.action = EditorCommandLine::Action::Version;
      return cl;
    }
    if (arg == "--no-splash") {
      cl.no_splash = true;
      continue;
    }
    if (arg == "--") {
      cl.project_path = Join(args, i + 1);
      return cl;
    }
    // A lone "-" has size 1, so it falls through and is taken as the path.
    if (arg.size() > 1 && arg[0] == '-') {
      cl.action = EditorCommandLine::Action::Usage;
      cl.bad_option = arg;
      cl.message = "unknown option '" + arg + "' (put -- before a project whose name begins with a dash)";
      return cl;
    }
    // Unquoted spaces are part of the one path the command line carries, so
    // everything from here on is that path.
    cl.project_path = Join(args, i);
    return cl;
  }
  // With no arguments, the result is Run with an empty path and the splash on.
  return cl;
}

bool ShowSplashAtStart(const EditorCommandLine& command_line, std::string_view show_splash_setting) {
  if (command_line.no_splash) return false;
  // Only a number turns it off: a blank or a word is no choice.
  const std::size_t first = show_splash_setting.find_first_not_of(" \t");
  if (first == std::string_view::npos) return true;
  std::string_view rest = show_splash_setting.substr(first);
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  // After at most one sign, the text must begin with a digit or '.', so "yes" or "off" keeps the
  // splash.
  if (rest.empty() || !((rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.')) return true;
  return SettingToInt16(show_splash_setting) != 0;
}

std::string EditorHelpText() {
  return "Usage: zonemark [--no-splash] [--] [PROJECT.zon]\n"
         "       zonemark --help | --version\n"
         "\n"
         "Zonemark, an imagemap editor for web authors. Opens PROJECT.zon when given.\n"
         "\n"
         "  --no-splash  open the main window at once, without the opening splash\n"
         "               (or set \"Show Splash=0\" in the [General] section of Zonemark.ini)\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "  --           end of options: the rest is the project path, even if it begins with '-'\n"
         "\n"
         "Options come before the project path.\n"
         "Settings live in Zonemark.ini (beside the program, or in ~/.config/zonemark/ for an\n"
         "installed copy); ZONEMARK_HOME names another folder for it.\n";
}

std::string EditorVersionText() { return std::string("zonemark ") + ZONEMARK_VERSION + "\n"; }

}  // namespace zm
