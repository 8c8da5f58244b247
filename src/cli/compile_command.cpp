#include "cli/compile_command.h"

#include <filesystem>
#include <system_error>

#include "cli/cli_options.h"
#include "core/compile/anchor_snippet.h"
#include "core/compile/client_writer.h"
#include "core/compile/map_writer.h"
#include "core/document/project_file.h"
#include "core/frame/paths.h"

namespace zm::cli {
namespace {

constexpr const char* kProgram = "zonemark-compile";

void Warn(std::ostream& err, const std::string& text) { err << kProgram << ": warning: " << text << "\n"; }

// True when `output` names the very file the project was read from.
bool SameFile(const std::string& output, const std::string& project) {
  std::error_code ec;
  return std::filesystem::equivalent(output, project, ec) && !ec;
}

}  // namespace

std::string DefaultMapFileTitle(const std::string& project_path) {
  std::string name = FileNameOfPath(project_path);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name + ".map";
}

int RunCompileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParseResult parsed = ParseArguments(args);
  if (!parsed.options) {
    err << kProgram << ": " << parsed.error << "\n" << UsageLine() << "Try '" << kProgram << " --help'.\n";
    return kExitUsage;
  }
  const CliOptions& o = *parsed.options;
  if (o.help) {
    out << HelpText();
    return out.flush() ? kExitOk : kExitFailure;
  }
  if (o.version) {
    out << kProgram << " " << ZONEMARK_VERSION << "\n";
    return out.flush() ? kExitOk : kExitFailure;
  }

  std::optional<LoadedProject> project = LoadProjectReadOnly(o.project);
  // A file that ends before its end item is not a project; a wrong end item
  // only earns a warning.
  if (!project || !project->complete) {
    err << "This is not a valid Zonemark file.\n";
    return kExitFailure;
  }
  if (!project->end_ok) {
    Warn(err, "'" + o.project + "' does not end as a Zonemark file should; compiling the " +
                  std::to_string(project->document.store.count()) + " region(s) read.");
  }

  const Document& doc = project->document;
  ImagemapProperties props = doc.props;
  if (o.map_name) props.map_name = *o.map_name;
  if (o.default_url) props.default_URL = *o.default_url;
  props.script_path = o.script_path.value_or("");
  props.img_alt_description = o.alt.value_or("");
  props.img_border_width = o.border.value_or("");
  props.img_horz_space = o.hspace.value_or("");
  props.img_vert_space = o.vspace.value_or("");
  props.img_alignment = o.align.value_or("");
  std::string image_file = FileNameOfPath(project->image_item);

  CompileText compiled;
  std::vector<std::string> warnings;
  switch (o.format) {
    case OutputFormat::Client:
      if (props.map_name.empty()) Warn(err, "the map name is empty; the IMG tag's USEMAP names no map.");
      compiled = WriteClientSide(doc.store, props, image_file);
      break;
    case OutputFormat::Ncsa:
    case OutputFormat::Cern:
    case OutputFormat::Apache: {
      if (props.default_URL.empty()) Warn(err, "the default URL is empty; the map has no default line.");
      MapFormat f = o.format == OutputFormat::Ncsa   ? MapFormat::Ncsa
                    : o.format == OutputFormat::Cern ? MapFormat::Cern
                                                     : MapFormat::Apache;
      compiled = WriteMapFile(doc.store, props, f, &warnings);
      break;
    }
    case OutputFormat::Anchor:
      compiled = WriteAnchorSnippet(props, image_file, o.map_file_title.value_or(DefaultMapFileTitle(o.project)));
      break;
  }
  for (const std::string& w : warnings) Warn(err, w);

  std::optional<std::string> bytes = ToFileBytes(compiled);
  if (!bytes) {
    err << kProgram << ": "
        << (compiled.encoding_error.empty() ? std::string("the text cannot be written in Windows-1252.")
                                            : compiled.encoding_error)
        << " Nothing was written.\n";
    return kExitFailure;
  }

  if (o.output) {
    if (SameFile(*o.output, o.project)) {
      err << kProgram << ": the output file is the project itself; it was left unchanged.\n";
      return kExitFailure;
    }
    std::string why;
    if (!WriteFileAtomically(*o.output, *bytes, &why)) {
      err << kProgram << ": cannot write '" << *o.output << "'" << (why.empty() ? "" : ": " + why) << "\n";
      return kExitFailure;
    }
    return kExitOk;
  }
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  if (!out.flush()) {
    err << kProgram << ": cannot write to standard output.\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace zm::cli
