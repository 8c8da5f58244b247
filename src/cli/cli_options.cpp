#include "cli/cli_options.h"

#include <array>
#include <utility>

namespace zm::cli {
namespace {

struct StringOption {
  const char* name;
  std::optional<std::string> CliOptions::*field;
};

constexpr std::array<StringOption, 10> kStringOptions = {{
    {"--output", &CliOptions::output},
    {"--map-name", &CliOptions::map_name},
    {"--default-url", &CliOptions::default_url},
    {"--script-path", &CliOptions::script_path},
    {"--map-file-title", &CliOptions::map_file_title},
    {"--alt", &CliOptions::alt},
    {"--border", &CliOptions::border},
    {"--hspace", &CliOptions::hspace},
    {"--vspace", &CliOptions::vspace},
    {"--align", &CliOptions::align},
}};

std::optional<OutputFormat> FormatNamed(const std::string& name) {
  if (name == "client") return OutputFormat::Client;
  if (name == "ncsa") return OutputFormat::Ncsa;
  if (name == "cern") return OutputFormat::Cern;
  if (name == "apache") return OutputFormat::Apache;
  if (name == "anchor") return OutputFormat::Anchor;
  return std::nullopt;
}

ParseResult Fail(std::string error) { return ParseResult{std::nullopt, std::move(error)}; }

}  // namespace

std::string UsageLine() {
  return "Usage: zonemark-compile [--format client|ncsa|cern|apache|anchor] [-o FILE] [--map-name NAME]\n"
         "                        [--default-url URL] [--script-path PATH] [--map-file-title NAME]\n"
         "                        [--alt TEXT] [--border N] [--hspace N] [--vspace N] [--align WORD]\n"
         "                        PROJECT.zon\n";
}

std::string HelpText() {
  return UsageLine() +
         "\n"
         "Compiles a Zonemark project (.zon) to HTML or a server map file, without a display.\n"
         "The project is only read, never changed; its image need not be present.\n"
         "\n"
         "  --format FORMAT       client (default): IMG tag and MAP block for the page;\n"
         "                        ncsa, cern: server map file; apache: a map file that\n"
         "                        Apache httpd's mod_imagemap reads; anchor: the HTML\n"
         "                        anchor for a server map file\n"
         "  -o, --output FILE     write to FILE (replaced whole) instead of standard output;\n"
         "                        '-' is standard output\n"
         "  --map-name NAME       map name (default: the project's)\n"
         "  --default-url URL     URL outside every region (default: the project's)\n"
         "  --script-path PATH    map server script path for the anchor (default: empty)\n"
         "  --map-file-title NAME map file named by the anchor (default: PROJECT.map)\n"
         "  --alt TEXT, --border N, --hspace N, --vspace N, --align WORD\n"
         "                        image tag attributes; an empty value leaves one out\n"
         "                        (an empty border gives BORDER=0)\n"
         "  --help                show this help and exit\n"
         "  --version             show the version and exit\n"
         "\n"
         "Every long option takes its value as the next argument or after '=';\n"
         "'--' ends the options. Output is Windows-1252 text with the editor's line ends.\n"
         "Exit status: 0 success; 1 the project cannot be read or the output cannot be\n"
         "written; 2 bad arguments.\n";
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
  CliOptions o;
  bool have_project = false;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_done || a.empty() || a[0] != '-' || a == "-") {
      if (have_project) return Fail("only one project file can be compiled at a time: '" + a + "'");
      o.project = a;
      have_project = true;
      continue;
    }
    if (a == "--") {
      options_done = true;
      continue;
    }
    if (a == "--help") {
      o.help = true;
      continue;
    }
    if (a == "--version") {
      o.version = true;
      continue;
    }
    // -o FILE and -oFILE.
    if (a.rfind("-o", 0) == 0 && a.rfind("--", 0) != 0) {
      if (a.size() > 2) {
        o.output = a.substr(2);
      } else if (i + 1 < args.size()) {
        o.output = args[++i];
      } else {
        return Fail("option '-o' needs a file name");
      }
      continue;
    }
    std::string name = a, value;
    bool has_value = false;
    if (std::size_t eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      has_value = true;
    }
    auto take_value = [&]() -> bool {
      if (has_value) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (name == "--format") {
      if (!take_value()) return Fail("option '--format' needs a value");
      std::optional<OutputFormat> f = FormatNamed(value);
      if (!f) return Fail("unknown format '" + value + "' (use client, ncsa, cern, apache or anchor)");
      o.format = *f;
      continue;
    }
    bool known = false;
    for (const StringOption& opt : kStringOptions) {
      if (name != opt.name) continue;
      if (!take_value()) return Fail("option '" + name + "' needs a value");
      o.*opt.field = value;
      known = true;
      break;
    }
    if (!known) {
      if ((name == "--help" || name == "--version") && has_value) {
        return Fail("option '" + name + "' takes no value");
      }
      return Fail("unknown option '" + a + "'");
    }
  }
  if (!have_project && !o.help && !o.version) return Fail("no project file given");
  return ParseResult{std::move(o), {}};
}

}  // namespace zm::cli
