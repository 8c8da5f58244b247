// Arguments of zonemark-compile: every long option takes its value as the
// next argument or after '=', so a value may begin with '-'.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/import/importer.h"

namespace zm::cli {

// Html5: img and map for an HTML5 page (UTF-8); Html5Responsive: the same with
// a rescaling script; Svg: the image under an SVG overlay (needs the image's
// size); Json: the JSON project (UTF-8); Zon: the .zon records (needs -o).
enum class OutputFormat { Client, Ncsa, Cern, Apache, Anchor, Html5, Html5Responsive, Svg, Json, Zon };

// The --format names, in the order the usage lists them.
struct FormatName {
  const char* name;
  OutputFormat format;
};
const std::vector<FormatName>& OutputFormats();

struct CliOptions {
  OutputFormat format = OutputFormat::Client;
  std::optional<std::string> output;  // -o FILE; standard output when absent
  // Values given on the command line; absent ones take the project's own
  // (map name, default URL) or the editor's empty defaults.
  std::optional<std::string> map_name;
  std::optional<std::string> default_url;
  std::optional<std::string> script_path;
  std::optional<std::string> map_file_title;
  std::optional<std::string> alt;
  std::optional<std::string> border;
  std::optional<std::string> hspace;
  std::optional<std::string> vspace;
  std::optional<std::string> align;
  // --from FORMAT: the input is an imagemap to import, not a project;
  // --map picks a map of an HTML page, --image names the image.
  std::optional<ImportFormat> from;
  std::optional<std::string> map;
  std::optional<std::string> image;
  // --image-size WxH: the image's size for the HTML5 output and the checker
  // when the image beside the project cannot be read.
  std::optional<std::string> image_size;
  // --trace X,Y or --trace-all #rrggbb: the input is a picture to trace
  // into a new project; --min-size and --tolerance tune the trace.
  std::optional<std::string> trace;
  std::optional<std::string> trace_all;
  std::optional<std::string> min_size;
  std::optional<std::string> tolerance;
  bool format_given = false;
  std::string project;  // the project, or the file to import
  bool help = false;
  bool version = false;
  bool lint = false;    // --lint: check the imagemap instead of compiling it
  bool strict = false;  // --strict: warnings fail the check too
};

struct ParseResult {
  std::optional<CliOptions> options;  // absent on a usage error
  std::string error;                  // what was wrong with the arguments
};

// args excludes the program name.
ParseResult ParseArguments(const std::vector<std::string>& args);

// Whole decimal numbers low..high, "X,Y" pixels and "#rrggbb" colours of
// the trace options; absent when the text is not one.
inline constexpr long long kMaxTraceMinSize = 1ll << 40;
std::optional<long long> ParseWhole(const std::string& text, long long low, long long high);
std::optional<std::pair<int, int>> ParseTracePoint(const std::string& text);
std::optional<std::array<int, 3>> ParseTraceColour(const std::string& text);

// The full --help text and the one-line usage synopsis.
std::string HelpText();
std::string UsageLine();

}  // namespace zm::cli
