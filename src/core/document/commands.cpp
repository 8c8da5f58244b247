#include "core/document/commands.h"

#include "core/document/project_trailer.h"
#include "core/frame/paths.h"

namespace zm {
namespace {

constexpr const char* kZonFilter = "Zonemark Files (*.zon)|*.zon";

}  // namespace

std::string FileTitleOf(const std::string& path) { return LocalFileName(path); }

DocumentCommands::DocumentCommands(Document& doc, const Settings& settings, Prompts& prompts,
                                   CompileFlow& compile, ProjectFilePort& files, DocumentViewPort& view)
    : doc_(doc), settings_(settings), prompts_(prompts), compile_(compile), files_(files), view_(view) {}

void DocumentCommands::ClearDocument() {
  std::string script_path = doc_.props.script_path;
  view_.ClearRegionDisplays();
  doc_.ClearDocumentData();
  doc_.props.script_path = script_path;
}

std::optional<MessageAnswer> DocumentCommands::OfferSave() {
  if (!doc_.image_dirty) return std::nullopt;
  auto answer = prompts_.Message(MakeMessage("Changes not saved...", "Do you want to save changes?", MessageIcon::Question,
                                     MessageButtons::YesNoCancel));
  if (answer != MessageAnswer::Yes) return answer;
  // A cancelled save dialog lets the command go on; a save that failed
  // must not let it discard the work.
  if (doc_.image_loaded && !SaveCommand() && last_save_failed_) return MessageAnswer::Cancel;
  return answer;
}

bool DocumentCommands::SaveCommand() {
  last_save_failed_ = false;
  last_save_cancelled_ = false;
  if (!doc_.image_loaded) return false;
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Save;
  request.title = "Save Zonemark File";
  request.filter = kZonFilter;
  request.filter_index = 1;
  request.default_ext = "zon";
  request.init_dir = settings_.default_zon_path;
  request.file_name = doc_.project_file_name;
  request.flags = kFlagHideReadOnly | kFlagOverwritePrompt;
  auto chosen = prompts_.FileDialog(request);
  if (!chosen) {
    last_save_cancelled_ = true;
    return false;
  }
  auto written = files_.Write(chosen->file_name, doc_);
  if (!written.ok) {
    last_save_failed_ = true;
    prompts_.Message(MakeMessage("Save Zonemark File",
                         written.error.empty() ? "The file '" + chosen->file_name + "' could not be written."
                                               : written.error,
                         MessageIcon::Exclamation));
    return false;
  }
  doc_.project_file_name = chosen->file_title;
  view_.SetCaption("Zonemark - " + chosen->file_title);
  doc_.image_dirty = false;
  return true;
}

void DocumentCommands::CreateCommand() {
  compile_.OfferCompile();
  if (OfferSave() == MessageAnswer::Cancel) return;
  if (!view_.LoadNewImage()) return;
  std::string image = doc_.image_path;
  ClearDocument();
  doc_.image_path = image;
  doc_.image_loaded = true;
  view_.SetCaption("Zonemark");
  view_.ShowDocument(true);
  view_.ResetTool(1, true);
}

void DocumentCommands::ReportNotValid() {
  prompts_.Message(MakeMessage("Opening Zonemark file.", "This is not a valid Zonemark file.", MessageIcon::Exclamation));
}

void DocumentCommands::ReportNotConverted(const std::string& path, const std::string& reason) {
  std::string name = FileTitleOf(path);
  prompts_.Message(MakeMessage("Opening Zonemark file.",
                               "'" + name + "' was made by an older version of Zonemark and could not be converted "
                               "to the current layout in place:\n" + reason +
                               "\n\nIt is open read-only and the file is unchanged. Save asks for a new name.",
                               MessageIcon::Exclamation));
}

std::optional<ProjectFilePort::Opening> DocumentCommands::OpenPath(const std::string& path) {
  // A path that names no file is reported before anything is read or converted.
  if (!view_.FileExists(path)) {
    ReportNotValid();
    return std::nullopt;
  }
  auto opening = files_.Open(path);
  if (opening.first_item_unreadable) {
    prompts_.Message(
        MakeMessage("Invalid File Format >=(", "This is not a valid Zonemark file...", MessageIcon::Exclamation));
  }
  if (opening.verdict == ProjectVerdict::NotValid) {
    ReportNotValid();
    return std::nullopt;
  }
  if (!opening.not_converted.empty()) ReportNotConverted(path, opening.not_converted);
  if (opening.texts_dropped) {
    prompts_.Message(MakeMessage("Opening Zonemark file.", kStaleTextsNotice, MessageIcon::Exclamation));
  }
  return opening;
}

void DocumentCommands::TakeContent(const ProjectFilePort::Opening& opening) {
  const Document& src = opening.content;
  doc_.image_path = src.image_path;
  image_name_ = opening.image_name;
  // Without its image the document stays empty; RebuildDocumentView reports it.
  if (doc_.image_path.empty() || !view_.FileExists(doc_.image_path)) return;
  doc_.props.default_URL = src.props.default_URL;
  doc_.props.map_name = src.props.map_name;
  doc_.extension_keys = src.extension_keys;
  for (int i = 1; i <= src.store.count(); ++i) doc_.store.Append(src.store.region(i), src.store.outline(i));
}

void DocumentCommands::OpenCommand() {
  if (OfferSave() == MessageAnswer::Cancel) return;
  compile_.OfferCompile();
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = "Open Zonemark File";
  request.filter = kZonFilter;
  request.filter_index = 1;
  request.default_ext = "zon";
  request.init_dir = settings_.default_zon_path;
  request.file_name.clear();
  request.flags = kFlagHideReadOnly;
  auto chosen = prompts_.FileDialog(request);
  if (!chosen) return;
  auto opening = OpenPath(chosen->file_name);
  if (!opening) return;
  ClearDocument();
  // A file whose end item is wrong is shown as far as it was read.
  TakeContent(*opening);
  if (!RebuildDocumentView()) return;
  view_.ShowDocument(doc_.store.count() != 0);
  doc_.image_loaded = true;
  view_.ResetTool(1, true);
  if (opening->not_converted.empty()) {
    doc_.project_file_name = chosen->file_title;
    view_.SetCaption("Zonemark - " + chosen->file_title);
  } else {
    // The file on disk is not what Save would write: Save asks for a name.
    doc_.project_file_name.clear();
    view_.SetCaption("Zonemark - " + chosen->file_title + " (read-only)");
  }
}

void DocumentCommands::OpenProjectFile(const std::string& path) {
  auto opening = OpenPath(path);
  if (!opening) return;
  ClearDocument();
  if (opening->verdict != ProjectVerdict::Sound) {
    // Half a document would sit unseen in the store; report and drop it.
    ReportNotValid();
    return;
  }
  TakeContent(*opening);
  if (!RebuildDocumentView()) return;
  view_.ShowDocument(doc_.store.count() != 0);
  doc_.image_loaded = true;
  view_.ResetTool(1, true);
}

bool DocumentCommands::RebuildDocumentView() {
  std::string name = image_name_.empty() ? FileTitleOf(doc_.image_path) : image_name_;
  image_name_.clear();
  bool ok = true;
  if (doc_.image_path.empty() || !view_.FileExists(doc_.image_path)) {
    prompts_.Message(MakeMessage("Error loading image file '" + name + "'.",
                         "The image file referenced by this zon file does not exist. Please make sure that '" + name +
                             (name.rfind('/', 0) == 0 ? std::string("' exists.")
                                                      : "' exists in the same directory as the .zon file you are opening."),
                         MessageIcon::Exclamation));
    ok = false;
  } else if (!view_.LoadImageFile(doc_.image_path)) {
    // Regions without their image cannot be edited; leave the document empty.
    prompts_.Message(MakeMessage("Error loading image file '" + name + "'.",
                         "The image file referenced by this zon file could not be loaded. Please make sure that '" +
                             name + "' is an image Zonemark can read.",
                         MessageIcon::Exclamation));
    ok = false;
  }
  if (!ok) {
    doc_.store.Clear();
    doc_.current_region = -1;
    return false;
  }
  doc_.line_count = 0;
  view_.BeginDisplayBatch();
  for (int i = 1; i <= doc_.store.count(); ++i) {
    doc_.current_region = i;
    const RegionRecord& r = doc_.store.region(i);
    switch (r.kind) {
      case kKindRectangle:
      case kKindCircle:
        view_.RebuildRegionDisplay(i);
        break;
      case kKindPolygon:
        // A polygon of a single entry would stay half-entered; it is kept unshown.
        if (r.last_vertex < 1 || r.last_vertex >= kMaxVertexEntries) break;
        for (int j = 0; j <= r.last_vertex; ++j) {
          view_.ReplayPolygonPoint(r.vertices[j].x, r.vertices[j].y, j == r.last_vertex);
        }
        break;
      default:
        break;  // an unknown kind is kept but not shown
    }
  }
  doc_.current_region = -1;
  view_.EndDisplayBatch();
  return true;
}

bool DocumentCommands::ConfirmExit() {
  last_save_cancelled_ = false;
  auto answer = OfferSave();
  if (answer == MessageAnswer::Cancel) return true;
  // The user asked to save and then cancelled the save dialog: ending now
  // would lose the work with no later chance to keep it.
  if (answer == MessageAnswer::Yes && last_save_cancelled_) return true;
  compile_.OfferCompile();
  view_.ShutDown();
  return false;
}

}  // namespace zm
