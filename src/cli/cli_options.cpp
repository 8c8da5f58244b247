/*
 * Turns the argument list of zonemark-compile into a CliOptions, or into an error message for the
 * usage line. Long options that take text are found in a table of pointers to CliOptions members,
 * and bare flags in a second table. A single pass over the arguments fills the fields, then a
 * series of checks rejects combinations that cannot go together. The same file holds the parsers
 * for the trace option values, and it builds the help and usage texts from the list of output
 * formats.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/image/image_size.h"

namespace zm::cli {
namespace {

// Ties an option name to the optional string member it fills; ParseArguments assigns the value
// through o.*field.
struct StringOption {
  const char* name;
  std::optional<std::string> CliOptions::*field;
};

// The declared count must stay equal to the number of entries listed, so that every element has a
// name to compare against.
constexpr std::array<StringOption, 17> kStringOptions = {{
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
    {"--map", &CliOptions::map},
    {"--image", &CliOptions::image},
    {"--image-size", &CliOptions::image_size},
    {"--trace", &CliOptions::trace},
    {"--trace-all", &CliOptions::trace_all},
    {"--min-size", &CliOptions::min_size},
    {"--tolerance", &CliOptions::tolerance},
}};

// Ties a flag name to the bool member that becomes true when the flag appears without a value.
struct FlagOption {
  const char* name;
  bool CliOptions::*field;
};

// These flags take no value, so a form such as "--help=1" ends in the "takes no value" error
// inside ParseArguments.
constexpr std::array<FlagOption, 4> kFlagOptions = {{
    {"--help", &CliOptions::help},
    {"--version", &CliOptions::version},
    {"--lint", &CliOptions::lint},
    {"--strict", &CliOptions::strict},
}};

// Exact, case-sensitive match against the --format names, tried in list order; an unknown name
// gives nullopt.
std::optional<OutputFormat> FormatNamed(const std::string& name) {
  for (const FormatName& f : OutputFormats())
    if (name == f.name) return f.format;
  return std::nullopt;
}

// "client|ncsa|..." or "client, ncsa, ... or zon".
std::string FormatList(const char* separator, const char* last_separator) {
  // With (", ", " or ") and the ten formats this gives "client, ncsa, ..., json or zon". Only the
  // gap before the final name uses last_separator.
  const auto& all = OutputFormats();
  std::string s;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The test i + 1 == size is true only for the final name, so last_separator appears at most
    // once.
    if (i > 0) s += i + 1 == all.size() ? last_separator : separator;
    s += all[i].name;
  }
  return s;
}

// Builds a ParseResult with no options and the given message as its error.
ParseResult Fail(std::string error) { return ParseResult{std::nullopt, std::move(error)}; }

}  // namespace

// Accepts only plain decimal digits, with no sign, spaces or '+', and leading zeros are allowed
// ("007" gives 7). The 12-character cap keeps v below 10^12, so the accumulation cannot overflow
// long long. It also means no value above 999999999999 is returned, whatever high says. Empty text
// gives nullopt.
std::optional<long long> ParseWhole(const std::string& text, long long low, long long high) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return std::nullopt;
  return v;
}

// Splits at the first comma only: "12,34" gives (12, 34), while "1,2,3" fails because "2,3" is not
// all digits. The bound 1 << 30 keeps both numbers within int.
std::optional<std::pair<int, int>> ParseTracePoint(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto x = ParseWhole(text.substr(0, comma), 0, 1 << 30), y = ParseWhole(text.substr(comma + 1), 0, 1 << 30);
  if (!x || !y) return std::nullopt;
  return std::pair<int, int>(int(*x), int(*y));
}

// Wants exactly '#' plus six hex digits, in either case. Characters i and i+1 form the channel i /
// 2, so "#ff8000" gives {255, 128, 0}.
std::optional<std::array<int, 3>> ParseTraceColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<int, 3> rgb{};
  for (int i = 0; i < 6; ++i) {
    const char c = text[std::size_t(i) + 1];
    // A character that is not a hex digit maps to -1, which rejects the whole colour.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    rgb[std::size_t(i / 2)] = rgb[std::size_t(i / 2)] * 16 + d;
  }
  return rgb;
}

// Built once on first use. Its order sets both the usage synopsis and the "use ..." list in the
// unknown-format error.
const std::vector<FormatName>& OutputFormats() {
  static const std::vector<FormatName> kFormats = {
      {"client", OutputFormat::Client}, {"ncsa", OutputFormat::Ncsa}, {"cern", OutputFormat::Cern},
      {"apache", OutputFormat::Apache}, {"anchor", OutputFormat::Anchor}, {"html5", OutputFormat::Html5},
      {"html5-responsive", OutputFormat::Html5Responsive}, {"svg", OutputFormat::Svg}, {"json", OutputFormat::Json},
      {"zon", OutputFormat::Zon},
  };
  return kFormats;
}

// The format list is joined with '|' on both sides, giving "client|ncsa|...|zon".
std::string UsageLine() {
  return "Usage: zonemark-compile [--format " + FormatList("|", "|") + "] [-o FILE]\n"
         "                        [--map-name NAME] [--default-url URL] [--script-path PATH]\n"
         "                        [--map-file-title NAME] [--alt TEXT] [--border N] [--hspace N]\n"
         "                        [--vspace N] [--align WORD] [--image-size WxH]\n"
         "                        [--from auto|html|ncsa|cern [--map NAME] [--image NAME]]\n"
         "                        PROJECT | FILE\n"
         "       zonemark-compile --lint [--strict] [options] PROJECT\n"
         "       zonemark-compile --trace X,Y | --trace-all #RRGGBB [--min-size N]\n"
         "                        [--tolerance N] [options] PICTURE\n";
}

// The help text opens with the same synopsis that a usage error prints, followed by the option
// descriptions and exit statuses.
std::string HelpText() {
  return UsageLine() +
         "\n"
         "Compiles a Zonemark project (.zon or JSON project) to HTML or a server map file,\n"
         "without a display. The project is only read, never changed; its image need not\n"
         "be present. With --from it imports an existing imagemap instead.\n"
         "\n"
         "  --format FORMAT       client (default): IMG tag and MAP block for the page;\n"
         "                        ncsa, cern: server map file; apache: a map file that\n"
         "                        Apache httpd's mod_imagemap reads; anchor: the HTML\n"
         "                        anchor for a server map file; html5: img and map\n"
         "                        elements for an HTML5 page (UTF-8), with each region's\n"
         "                        alternative text and the checker's findings on\n"
         "                        standard error; html5-responsive: the same, with an\n"
         "                        image that shrinks to its container and a script that\n"
         "                        rescales the areas; svg: the image under an SVG\n"
         "                        drawing of the regions that scales without a script\n"
         "                        (needs the image's size); json: the project as a JSON\n"
         "                        project; zon: the project as a .zon (needs -o)\n"
         "  -o, --output FILE     write to FILE (replaced whole) instead of standard output;\n"
         "                        '-' is standard output\n"
         "  --map-name NAME       map name (default: the project's)\n"
         "  --default-url URL     URL outside every region (default: the project's)\n"
         "  --script-path PATH    map server script path for the anchor (default: empty)\n"
         "  --map-file-title NAME map file named by the anchor (default: PROJECT.map)\n"
         "  --alt TEXT, --border N, --hspace N, --vspace N, --align WORD\n"
         "                        image tag attributes; an empty value leaves one out\n"
         "                        (an empty border gives BORDER=0)\n"
         "  --from FORMAT         import FILE, an imagemap in an HTML page (html), an\n"
         "                        NCSA or Apache map file (ncsa) or a CERN map file\n"
         "                        (cern); auto tells them apart by content. What was\n"
         "                        skipped or changed is reported on standard error\n"
         "  --map NAME            the map of an HTML page to import (default: the one\n"
         "                        the first <img usemap> shows, else the first)\n"
         "  --image NAME          the image the imported map belongs to (default: the\n"
         "                        <img src> that shows it)\n"
         "  --image-size WxH      the image's size in pixels for html5, html5-responsive,\n"
         "                        svg and --lint (default: read from the image beside\n"
         "                        the project)\n"
         "  --lint                check the imagemap instead: one line per finding on\n"
         "                        standard output, '{file}: region {n} ({kind}): {severity}\n"
         "                        {code}: {message} (help: check-{code})', the last part\n"
         "                        naming the finding's page in the editor's help\n"
         "  --strict              with --lint, warnings fail the check as errors do\n"
         "  --trace X,Y           trace PICTURE instead: the area of pixels like the one\n"
         "                        at X,Y, holes filled, becomes a polygon region with an\n"
         "                        empty URL of a new project (json unless --format says\n"
         "                        otherwise); one line per shape on standard error\n"
         "  --trace-all #RRGGBB   the same for every area of that colour\n"
         "  --min-size N          with --trace-all, areas under N pixels are left out\n"
         "                        (default: 16)\n"
         "  --tolerance N         largest channel difference a like pixel may have, 0 to\n"
         "                        255 (default: 32)\n"
         "  --help                show this help and exit\n"
         "  --version             show the version and exit\n"
         "\n"
         "Every long option takes its value as the next argument or after '=';\n"
         "'--' ends the options. The client, ncsa, cern, apache and anchor outputs are\n"
         "Windows-1252 text with the editor's line ends; html5, html5-responsive, svg\n"
         "and json are UTF-8.\n"
         "Exit status: 0 success; 1 the project cannot be read or the output cannot be\n"
         "written, or nothing was traced; 2 bad arguments; 3 --lint found errors (or\n"
         "warnings, with --strict).\n";
}

// Each argument is tried in a fixed order: project or positional, "--", exact flag, -o, name=value
// split, --format, --from, the string table, and finally an error. The cross-option checks run
// only after every argument has been read.
ParseResult ParseArguments(const std::vector<std::string>& args) {
  CliOptions o;
  bool have_project = false;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // After "--", or for an empty argument, one not starting with '-', or a lone "-", the argument
    // is the project. A second such argument fails at once.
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
    // Flags match only the whole argument, so "--lint=x" falls through to the unknown-option
    // branch further down.
    if (auto flag = std::find_if(kFlagOptions.begin(), kFlagOptions.end(),
                                 [&a](const FlagOption& f) { return a == f.name; });
        flag != kFlagOptions.end()) {
      o.*flag->field = true;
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
    // The split is at the first '=': "--alt=a=b" gives the value "a=b". "--alt=" gives an empty
    // value with has_value set, which is how an attribute is left out.
    std::string name = a, value;
    bool has_value = false;
    if (std::size_t eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      has_value = true;
    }
    // A value given after '=' wins. Otherwise the next argument is consumed whatever it looks
    // like, which moves i past it.
    auto take_value = [&]() -> bool {
      if (has_value) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (name == "--format") {
      if (!take_value()) return Fail("option '--format' needs a value");
      std::optional<OutputFormat> f = FormatNamed(value);
      if (!f) return Fail("unknown format '" + value + "' (use " + FormatList(", ", " or ") + ")");
      o.format = *f;
      // Records that --format was given, so that a trace defaults to JSON only when no format was
      // chosen.
      o.format_given = true;
      continue;
    }
    if (name == "--from") {
      if (!take_value()) return Fail("option '--from' needs a value");
      std::optional<ImportFormat> f = ImportFormatNamed(value);
      if (!f) return Fail("unknown import format '" + value + "' (use auto, html, ncsa or cern)");
      o.from = *f;
      continue;
    }
    // A repeated string option overwrites the earlier value, so the last occurrence counts.
    bool known = false;
    for (const StringOption& opt : kStringOptions) {
      if (name != opt.name) continue;
      if (!take_value()) return Fail("option '" + name + "' needs a value");
      o.*opt.field = value;
      known = true;
      break;
    }
    if (!known) {
      // Only tells apart the two error messages: a known flag given a value, or an unknown name.
      // Either way the parse fails.
      const bool flag = std::any_of(kFlagOptions.begin(), kFlagOptions.end(),
                                    [&name](const FlagOption& f) { return name == f.name; });
      if (flag && has_value) return Fail("option '" + name + "' takes no value");
      return Fail("unknown option '" + a + "'");
    }
  }
  // --help and --version need no project. For these two the remaining checks only matter when they
  // apply to other options also given.
  if (!have_project && !o.help && !o.version) return Fail(o.from ? "no file to import given" : "no project file given");
  if (!o.from && (o.map || o.image)) return Fail("options '--map' and '--image' belong to an import (--from)");
  // Any -o satisfies this check, including "-o -".
  if (o.format == OutputFormat::Zon && !o.output && !o.help && !o.version)
    return Fail("format 'zon' writes a binary file: name it with -o FILE");
  if (o.strict && !o.lint) return Fail("option '--strict' goes with '--lint'");
  if (o.lint && o.output) return Fail("'--lint' prints its findings on standard output; it takes no '-o'");
  // The trace values are parsed here only to validate them; CliOptions keeps them as strings for
  // the trace code to parse again.
  if (o.trace || o.trace_all) {
    if (o.trace && o.trace_all) return Fail("'--trace' and '--trace-all' cannot go together");
    if (o.from || o.lint) return Fail("'--trace' and '--trace-all' take a picture, not an imagemap to import or check");
    if (o.trace && !ParseTracePoint(*o.trace))
      return Fail("'--trace' takes a pixel as X,Y (whole numbers from 0), not '" + *o.trace + "'");
    if (o.trace_all && !ParseTraceColour(*o.trace_all))
      return Fail("'--trace-all' takes a colour as #rrggbb, not '" + *o.trace_all + "'");
    if (o.min_size && !o.trace_all) return Fail("option '--min-size' goes with '--trace-all'");
    if (o.min_size && !ParseWhole(*o.min_size, 0, kMaxTraceMinSize))
      return Fail("'--min-size' takes a number of pixels, not '" + *o.min_size + "'");
    if (o.tolerance && !ParseWhole(*o.tolerance, 0, 255))
      return Fail("'--tolerance' takes a number from 0 to 255, not '" + *o.tolerance + "'");
    // A trace writes a new project, so without --format the output becomes JSON instead of the
    // client default.
    if (!o.format_given) o.format = OutputFormat::Json;
  } else if (o.min_size || o.tolerance) {
    return Fail("options '--min-size' and '--tolerance' belong to a trace (--trace, --trace-all)");
  }
  // Checked in every mode, not only where the size is used.
  if (o.image_size && !ParsePixelSize(*o.image_size))
    return Fail("'--image-size' takes a width and a height in pixels, e.g. 640x480, not '" + *o.image_size + "'");
  // On success the error string is left empty.
  return ParseResult{std::move(o), {}};
}

}  // namespace zm::cli
