#include "core/frame/command_line.h"

namespace zm {
namespace {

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
  if (args.empty()) return cl;
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    cl.action = EditorCommandLine::Action::Help;
  } else if (first == "--version") {
    cl.action = EditorCommandLine::Action::Version;
  } else if (first == "--") {
    cl.project_path = Join(args, 1);
  } else if (first.size() > 1 && first[0] == '-') {
    cl.action = EditorCommandLine::Action::Usage;
    cl.message = "unknown option '" + first + "' (put -- before a project whose name begins with a dash)";
  } else {
    // Unquoted spaces are part of the one path the command line carries.
    cl.project_path = Join(args, 0);
  }
  return cl;
}

std::string EditorHelpText() {
  return "Usage: zonemark [--] [PROJECT.zon]\n"
         "       zonemark --help | --version\n"
         "\n"
         "Zonemark, an imagemap editor for web authors. Opens PROJECT.zon when given.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "  --         end of options: the rest is the project path, even if it begins with '-'\n"
         "\n"
         "Settings live in Zonemark.ini (beside the program, or in ~/.config/zonemark/ for an\n"
         "installed copy); ZONEMARK_HOME names another folder for it.\n";
}

std::string EditorVersionText() { return std::string("zonemark ") + ZONEMARK_VERSION + "\n"; }

}  // namespace zm
