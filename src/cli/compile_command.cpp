#include "cli/compile_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/cli_options.h"
#include "core/check/imagemap_checker.h"
#include "core/compile/anchor_snippet.h"
#include "core/compile/client_writer.h"
#include "core/compile/html5_writer.h"
#include "core/compile/map_writer.h"
#include "core/document/project_file.h"
#include "core/document/project_trailer.h"
#include "core/frame/paths.h"
#include "core/image/image_size.h"

namespace zm::cli {
namespace {

constexpr const char* kProgram = "zonemark-compile";

void Warn(std::ostream& err, const std::string& text) { err << kProgram << ": warning: " << text << "\n"; }

// True when `output` names the very file the project was read from.
bool SameFile(const std::string& output, const std::string& project) {
  std::error_code ec;
  return std::filesystem::equivalent(output, project, ec) && !ec;
}

// The system's reason when the project cannot be opened for reading, or "".
std::string CannotRead(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return {};
}

// The writer's reason already names the file; say it once, after the
// program's name.
std::string WriteFailure(const std::string& path, std::string why) {
  if (why.empty()) return "cannot write '" + path + "'.";
  if (why.find('\'') == std::string::npos) return "cannot write '" + path + "': " + why;
  if (why.rfind("Cannot ", 0) == 0) why[0] = 'c';
  return why;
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

  // The editor's verdict: a file that ends before its end item or holds an
  // implausible value is not a project; a wrong end item only earns a warning.
  if (std::string why = CannotRead(o.project); !why.empty()) {
    err << kProgram << ": cannot read '" << o.project << "': " << why << "\n";
    return kExitFailure;
  }
  const LoadedProject project = LoadProjectReadOnly(o.project);
  if (!project.valid()) {
    err << kProgram << ": '" << o.project << "' is not a valid Zonemark project: " << project.problem << ".\n";
    return kExitFailure;
  }
  if (project.texts_dropped) Warn(err, kStaleTextsNotice);
  if (project.verdict == ProjectVerdict::WrongEndItem) {
    Warn(err, "'" + o.project + "' does not end as a Zonemark file should; compiling the " +
                  std::to_string(project.document.store.count()) + " region(s) read.");
  }

  const Document& doc = project.document;
  ImagemapProperties props = doc.props;
  if (o.map_name) props.map_name = *o.map_name;
  if (o.default_url) props.default_URL = *o.default_url;
  props.script_path = o.script_path.value_or("");
  props.img_alt_description = o.alt.value_or("");
  props.img_border_width = o.border.value_or("");
  props.img_horz_space = o.hspace.value_or("");
  props.img_vert_space = o.vspace.value_or("");
  props.img_alignment = o.align.value_or("");
  // The image's name as the editor compiles it (a backslash of a name saved
  // here stays, a stored Windows path gives its last part).
  std::string image_file = LocalFileName(doc.image_path);

  // The HTML5 output and the checker need the image's size in pixels.
  std::optional<PixelSize> image_size;
  if (o.lint || o.format == OutputFormat::Html5) {
    image_size = o.image_size ? ParsePixelSize(*o.image_size) : ReadImageSizeOfFile(doc.image_path);
    if (!image_size) {
      Warn(err, "the size of the image '" + project.image_name + "' is unknown (give --image-size WxH); " +
                    (o.lint ? std::string("the image's edges are not checked.")
                            : std::string("the img element has no width and height.")));
    }
  }
  if (o.lint) {
    const CheckReport report = CheckImagemap(doc.store, props, image_size);
    for (const Finding& f : report.findings) out << FormatFinding(o.project, f, doc.store) << "\n";
    if (!out.flush()) {
      err << kProgram << ": cannot write to standard output.\n";
      return kExitFailure;
    }
    return report.errors > 0 || (o.strict && report.warnings > 0) ? kExitFindings : kExitOk;
  }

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
    case OutputFormat::Html5:
      // UTF-8 text: every character can be written.
      compiled.text = WriteHtml5(doc.store, props, image_file, image_size);
      for (const Finding& f : CheckImagemap(doc.store, props, image_size).findings)
        err << FormatFinding(o.project, f, doc.store) << "\n";
      break;
  }
  for (const std::string& w : warnings) Warn(err, w);

  std::optional<std::string> bytes =
      o.format == OutputFormat::Html5 ? std::optional<std::string>(compiled.text) : ToFileBytes(compiled);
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
      err << kProgram << ": " << WriteFailure(*o.output, why) << "\n";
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
