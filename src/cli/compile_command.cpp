#include "cli/compile_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/cli_options.h"
#include "cli/trace_input.h"
#include "core/check/imagemap_checker.h"
#include "core/compile/anchor_snippet.h"
#include "core/compile/client_writer.h"
#include "core/compile/compile_gate.h"
#include "core/compile/html5_compile.h"
#include "core/compile/map_writer.h"
#include "core/document/any_project.h"
#include "core/document/json_project.h"
#include "core/document/own_files.h"
#include "core/document/picture_properties.h"
#include "core/document/project_file.h"
#include "core/import/importer.h"
#include "core/document/project_trailer.h"
#include "core/frame/paths.h"
#include "core/guidance/help_topics.h"
#include "core/image/image_size.h"
#include "core/document/zon_fit.h"

namespace zm::cli {
namespace {

constexpr const char* kProgram = "zonemark-compile";

void Warn(std::ostream& err, const std::string& text) { err << kProgram << ": warning: " << text << "\n"; }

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

// What is compiled: a document and the image item a project names.
struct Input {
  Document document;
  std::string image_item;
  std::string image_name;  // as the messages name it
};

// The editor's verdict: a file that ends before its end item or holds an
// implausible value is not a project; a wrong end item only earns a warning.
// A JSON project is told by its content.
std::optional<Input> ProjectInput(const std::string& path, std::ostream& err) {
  LoadedProject project = LoadAnyProjectReadOnly(path);
  if (!project.valid()) {
    std::string problem = project.problem;
    if (!problem.empty() && problem.back() != '.') problem += '.';
    err << kProgram << ": '" << path << "' is not a valid Zonemark project: " << problem << "\n";
    return std::nullopt;
  }
  if (project.texts_dropped) Warn(err, kStaleTextsNotice);
  if (project.texts_damaged) Warn(err, kDamagedTextsNotice);
  if (project.verdict == ProjectVerdict::WrongEndItem) {
    Warn(err, "'" + path + "' does not end as a Zonemark file should; compiling the " +
                  std::to_string(project.document.store.count()) + " region(s) read.");
  }
  return Input{std::move(project.document), project.image_item, project.image_name};
}

// An imagemap of another program: parsed, one map chosen, converted; what
// was skipped or changed is reported with its line.
// The output names the picture (a server map file does not).
bool NamesThePicture(OutputFormat format) {
  return format != OutputFormat::Ncsa && format != OutputFormat::Cern && format != OutputFormat::Apache;
}

// `code` is the exit code when nothing is given back.
std::optional<Input> ImportInput(const CliOptions& o, std::ostream& err, int& code) {
  code = kExitFailure;
  const std::string& path = o.project;
  std::string bytes;
  bool longer = false;
  if (!ReadFileLimited(path, kMaxImportBytes, bytes, &longer) || longer) {
    err << kProgram << ": cannot import '" << path << "': "
        << (longer ? "it is larger than 32 MiB." : "it is not a readable regular file.") << "\n";
    return std::nullopt;
  }
  ImportSource source = ReadImportSource(bytes, *o.from, path);
  if (!source.ok()) {
    err << kProgram << ": cannot import '" << path << "': " << source.error
        << (*o.from == ImportFormat::Auto ? " (name its format with --from html, ncsa or cern)." : ".") << "\n";
    return std::nullopt;
  }
  int index = DefaultMapIndex(source.file);
  if (o.map) {
    index = FindMapNamed(source.file, *o.map);
    if (index < 0) {
      std::string names;
      for (const SourceMap& m : source.file.maps) names += (names.empty() ? "" : ", ") + MapChoiceLabel(m);
      err << kProgram << ": '" << path << "' has no map named '" << *o.map << "'; it has " << names << ".\n";
      return std::nullopt;
    }
  } else if (source.file.maps.size() > 1) {
    Warn(err, "'" + path + "' holds " + std::to_string(source.file.maps.size()) + " maps; importing " +
                  MapChoiceLabel(source.file.maps[static_cast<std::size_t>(index)]) + " (choose one with --map).");
  }
  ImportedMap imported = BuildImportedMap(source, index);
  for (const ImportNote& note : imported.notes) {
    if (note.kind == NoteKind::Imported) continue;
    err << kProgram << ": " << path << (note.line > 0 ? ":" + std::to_string(note.line) : std::string()) << ": "
        << (note.kind == NoteKind::Skipped ? "skipped: " : "changed: ") << note.text << "\n";
  }
  if (imported.document.store.count() == 0) {
    err << kProgram << ": cannot import '" << path << "': it yields no region.\n";
    return std::nullopt;
  }
  Input input{std::move(imported.document), {}};
  if (o.image) input.document.image_path = *o.image;
  // A map file names no picture; an output that shows one cannot do without it.
  const bool map_file = source.format == ImportFormat::Ncsa || source.format == ImportFormat::Cern;
  if (input.document.image_path.empty() && map_file && NamesThePicture(o.format)) {
    err << kProgram << ": '" << path << "' names no image; give one with --image NAME.\n";
    code = kExitUsage;
    return std::nullopt;
  }
  if (input.document.image_path.empty()) Warn(err, "no image names the map; give one with --image NAME.");
  input.image_item = LocalFileName(input.document.image_path);
  return input;
}

// A picture traced into a new document that names it as its image.
std::optional<Input> TraceInput(const CliOptions& o, std::ostream& err) {
  std::optional<Document> doc = TracePicture(o, err);
  if (!doc) return std::nullopt;
  Input input{std::move(*doc), {}, {}};
  input.image_item = LocalFileName(input.document.image_path);
  return input;
}

// What the compile gate checks for a format.
OutputForm GateForm(OutputFormat format) {
  switch (format) {
    case OutputFormat::Client: return OutputForm::Classic;
    case OutputFormat::Html5:
    case OutputFormat::Html5Responsive:
    case OutputFormat::Svg: return OutputForm::Web;
    case OutputFormat::Ncsa: return OutputForm::Ncsa;
    case OutputFormat::Cern: return OutputForm::Cern;
    case OutputFormat::Apache: return OutputForm::Apache;
    default: return OutputForm::Unchecked;
  }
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

  if (std::string why = CannotRead(o.project); !why.empty()) {
    err << kProgram << ": cannot read '" << o.project << "': " << why << "\n";
    return kExitFailure;
  }
  int input_code = kExitFailure;
  std::optional<Input> input = o.trace || o.trace_all ? TraceInput(o, err)
                               : o.from                ? ImportInput(o, err, input_code)
                                                       : ProjectInput(o.project, err);
  if (!input) return input_code;

  Document& doc = input->document;
  ImagemapProperties props = doc.props;
  if (o.map_name) props.map_name = *o.map_name;
  if (o.default_url) props.default_URL = *o.default_url;
  if (o.script_path) props.script_path = *o.script_path;
  if (o.alt) props.img_alt_description = *o.alt;
  if (o.border) props.img_border_width = *o.border;
  if (o.hspace) props.img_horz_space = *o.hspace;
  if (o.vspace) props.img_vert_space = *o.vspace;
  if (o.align) props.img_alignment = *o.align;
  // The image's name as the editor compiles it (a backslash of a name saved
  // here stays, a stored Windows path gives its last part).
  std::string image_file = LocalFileName(doc.image_path);
  if (input->image_name.empty()) input->image_name = image_file;

  // The HTML5 forms and the checker need the image's size in pixels; the
  // overlay cannot be drawn without it.
  const bool html5 = o.format == OutputFormat::Html5 || o.format == OutputFormat::Html5Responsive ||
                     o.format == OutputFormat::Svg;
  std::optional<PixelSize> image_size;
  if (o.lint || html5) {
    image_size = o.image_size ? ParsePixelSize(*o.image_size) : ReadImageSizeOfFile(doc.image_path);
    if (!image_size && o.format == OutputFormat::Svg && !o.lint) {
      err << kProgram << ": format 'svg' needs the size of the image '" << input->image_name
          << "', which cannot be read; give it with --image-size WxH. Nothing was written.\n";
      return kExitUsage;
    }
    if (!image_size) {
      Warn(err, "the size of the image '" + input->image_name + "' is unknown (give --image-size WxH); " +
                    (o.lint ? std::string("the image's edges are not checked.")
                            : std::string("the img element has no width and height.")));
    }
  }
  if (o.lint) {
    // The findings of the gate of the format named (client by default), so
    // the check fails where that compile would.
    const CheckReport report = CheckImagemap(doc.store, props, image_size, GateForm(o.format));
    for (const Finding& f : report.findings)
      out << FormatFinding(o.project, f, doc.store) << " (help: " << FindingHelpName(f.code) << ")\n";
    if (!out.flush()) {
      err << kProgram << ": cannot write to standard output.\n";
      return kExitFailure;
    }
    return report.errors > 0 || (o.strict && report.warnings > 0) ? kExitFindings : kExitOk;
  }

  // What the format cannot hold (a line break that would split a map line
  // or the HTML, a quote that would end an attribute, ...) stops the compile.
  const OutputForm form = GateForm(o.format);
  if (const std::vector<GateFinding> refused = GateFindings(doc.store, props, form); !refused.empty()) {
    err << kProgram << ": cannot compile '" << o.project << "': " << CommandLineRefusal(refused.front(), form)
        << ". Nothing was written.\n";
    return kExitFailure;
  }

  CompileText compiled;
  std::vector<std::string> warnings;
  std::optional<std::string> raw;  // output that is not Windows-1252 text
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
    case OutputFormat::Json:
    case OutputFormat::Zon: {
      // Only what a project holds is written: map name, default URL, the
      // picture's saved properties, regions.
      doc.props.map_name = props.map_name;
      doc.props.default_URL = props.default_URL;
      TakeSavedPictureProperties(doc.props, props);
      std::string why;
      if (o.format == OutputFormat::Json) {
        raw = EncodeJsonProject(doc, input->image_item, &why);
      } else {
        // The picture counts too, when its size is known.
        std::optional<PicturePixels> picture;
        if (auto size = o.image_size ? ParsePixelSize(*o.image_size) : ReadImageSizeOfFile(doc.image_path))
          picture = PicturePixels{size->width, size->height};
        if (auto misfit = ZonMisfit(doc, picture))
          why = *misfit;
        else
          raw = EncodeProjectWithImageItem(doc, input->image_item, &why);
      }
      if (!raw) {
        err << kProgram << ": the project cannot be written as " << (o.format == OutputFormat::Json ? "JSON" : "a .zon")
            << ": " << why << " Nothing was written.\n";
        return kExitFailure;
      }
      break;
    }
    case OutputFormat::Html5:
    case OutputFormat::Html5Responsive:
    case OutputFormat::Svg:
      // UTF-8 text: every character can be written. The overlay's image size
      // was required above.
      compiled.text = *WriteWebForm(o.format == OutputFormat::Html5 ? WebForm::Html5
                                    : o.format == OutputFormat::Svg ? WebForm::SvgOverlay
                                                                    : WebForm::Html5Responsive,
                                    doc.store, props, image_file, image_size);
      for (const Finding& f : CheckImagemap(doc.store, props, image_size).findings)
        err << FormatFinding(o.project, f, doc.store) << "\n";
      break;
  }
  for (const std::string& w : warnings) Warn(err, w);

  std::optional<std::string> bytes = raw     ? raw
                                     : html5 ? std::optional<std::string>(compiled.text)
                                             : ToFileBytes(compiled);
  if (!bytes) {
    err << kProgram << ": "
        << (compiled.encoding_error.empty() ? std::string("the text cannot be written in Windows-1252.")
                                            : compiled.encoding_error)
        << " Nothing was written.\n";
    return kExitFailure;
  }

  // "-o -" is standard output.
  if (o.output && *o.output != "-") {
    if (SameFile(*o.output, o.project)) {
      err << kProgram << ": the output file is the project itself; it was left unchanged.\n";
      return kExitFailure;
    }
    if (SameFile(*o.output, doc.image_path)) {
      err << kProgram << ": the output file is the project's picture; it was left unchanged.\n";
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
