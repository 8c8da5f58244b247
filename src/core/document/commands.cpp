/*
 * Carries out the document commands (new, open, save, undo and redo, exit) on a Document. It asks
 * the user through Prompts, reads and writes files through a ProjectFilePort, and redraws through
 * a DocumentViewPort; DiskProjectFiles is the port that goes to the JSON and .zon readers and
 * writers. Each replacing command first offers to save and compile, then clears the document,
 * takes the opened content, reloads the image and replays the regions, and only then resets
 * history. project_path_ remembers where Save writes, and last_save_failed_ and
 * last_save_cancelled_ let callers tell a failed save from a cancelled dialog.
 */
#include "core/document/commands.h"

#include "core/document/any_project.h"
#include "core/document/picture_properties.h"
#include "core/document/own_files.h"
#include "core/document/project_trailer.h"
#include "core/document/zon_fit.h"
#include "core/frame/paths.h"
#include "core/frame/text_encoding.h"
#include "core/frame/recent_files.h"

namespace zm {
namespace {

// A name ending ".json" is written as a JSON project, any other as a .zon.
constexpr const char* kZonFilter =
    "Zonemark Files (*.zon)|*.zon|Zonemark JSON Project (*.zon.json)|*.zon.json";

// The name a document that does not fit a .zon is proposed under: a .zon's
// name with ".zon.json" in place of ".zon" (an empty name stays empty).
std::string JsonNameFor(const std::string& name) {
  // For example, "plan.zon" and "plan.ZON" become "plan.zon.json", and "plan" becomes
  // "plan.zon.json". A name already ending ".json" is kept, and a name of exactly ".zon" is not
  // stripped.
  if (name.empty() || IsJsonProjectName(name)) return name;
  std::string base = name;
  if (base.size() > 4 && AsciiLower(base.substr(base.size() - 4)) == ".zon") base.resize(base.size() - 4);
  return base + ".zon.json";
}

}  // namespace

std::string FileTitleOf(const std::string& path) { return LocalFileName(path); }

// Only an invalid JSON project supplies a reason; other layouts leave it empty, so a refusal then
// shows only the generic text.
ProjectFilePort::Opening DiskProjectFiles::Open(const std::string& path) {
  auto id = IdentifyAnyProjectFile(path);
  Opening o;
  o.verdict = id.project.verdict;
  o.first_item_unreadable = id.project.first_item_unreadable;
  o.not_converted = id.not_converted;
  o.content = std::move(id.project.document);
  o.image_name = id.project.image_name;
  o.texts_dropped = id.project.texts_dropped;
  o.texts_damaged = id.project.texts_damaged;
  if (id.project.layout == ProjectLayout::Json && !id.valid()) o.reason = id.project.problem;
  return o;
}

ProjectFilePort::WriteResult DiskProjectFiles::Write(const std::string& path, const Document& doc) {
  auto r = WriteAnyProjectFile(path, doc);
  return {r.ok, r.error};
}

// The compile flow asks for the project path through this lambda at call time, so it sees each
// later Save or Open. The lambda holds this, so the commands object must outlive that use.
DocumentCommands::DocumentCommands(Document& doc, const Settings& settings, Prompts& prompts,
                                   CompileFlow& compile, ProjectFilePort& files, DocumentViewPort& view)
    : doc_(doc), settings_(settings), prompts_(prompts), compile_(compile), files_(files), view_(view) {
  compile_.set_project_path([this] { return project_path_; });
}

// The script path is the one property kept across clearing. Displays are cleared before the data
// they show, and history is reset last.
void DocumentCommands::ClearDocument() {
  std::string script_path = doc_.props.script_path;
  view_.ClearRegionDisplays();
  doc_.ClearDocumentData();
  doc_.props.script_path = script_path;
  project_path_.clear();
  DocumentReplaced();
}

void DocumentCommands::Remember(const std::string& path) {
  if (recent_) recent_->Add(path);
}

void DocumentCommands::DocumentReplaced() {
  if (history_) history_->Reset();
}

void DocumentCommands::DocumentFilled() {
  if (history_) history_->ResetUnsaved();
}

// A file with damaged texts is marked as changed, so a save is offered before it is closed, and
// its history is reset as unsaved rather than as a fresh document.
void DocumentCommands::DocumentOpened(const ProjectFilePort::Opening& opening) {
  if (!opening.texts_damaged) return DocumentReplaced();
  doc_.image_dirty = true;
  DocumentFilled();
}

// Nothing is asked when the document is unchanged. No is returned as it is, so the caller goes on
// and discards the changes.
std::optional<MessageAnswer> DocumentCommands::OfferSave() {
  if (!doc_.image_dirty) return std::nullopt;
  auto answer = prompts_.Message(MakeMessage("Changes not saved...", "Do you want to save changes?", MessageIcon::Question,
                                     MessageButtons::YesNoCancel));
  if (answer != MessageAnswer::Yes) return answer;
  // A cancelled save dialog lets the command go on; a save that failed
  // must not let it discard the work.
  if (doc_.image_loaded && !SaveCommand() && last_save_failed_) return MessageAnswer::Cancel;
  // Yes is also returned when the save dialog was cancelled; ConfirmExit tells that case apart by
  // last_save_cancelled_.
  return answer;
}

// The loaded image's pixel size, when the view has one, goes into the check; a nullopt result
// means the document fits a .zon.
std::optional<std::string> DocumentCommands::ZonMisfitOfDocument() {
  std::optional<PicturePixels> picture;
  if (auto pixels = view_.LoadedImagePixels()) picture = PicturePixels{pixels->first, pixels->second};
  return ZonMisfit(doc_, picture);
}

bool DocumentCommands::SaveCommand() { return SaveAs(false); }

// Both flags are cleared first, so they describe this call only. Without a loaded image nothing is
// asked and false is returned.
bool DocumentCommands::SaveAs(bool as_json) {
  last_save_failed_ = false;
  last_save_cancelled_ = false;
  if (!doc_.image_loaded) return false;
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Save;
  request.title = "Save Zonemark File";
  request.filter = kZonFilter;
  // A JSON project is saved again as one unless another filter is chosen;
  // so is a document a .zon cannot hold.
  as_json = as_json || IsJsonProjectName(doc_.project_file_name) || ZonMisfitOfDocument();
  // Index 2 is the JSON entry and 1 the .zon entry, counted in kZonFilter's order.
  request.filter_index = as_json ? 2 : 1;
  request.default_ext = "zon";
  request.filter_exts = {"zon", "zon.json"};
  request.init_dir = settings_.default_zon_path;
  request.file_name = as_json ? JsonNameFor(doc_.project_file_name) : doc_.project_file_name;
  request.flags = kFlagHideReadOnly | kFlagOverwritePrompt;
  auto chosen = prompts_.FileDialog(request);
  if (!chosen) {
    last_save_cancelled_ = true;
    return false;
  }
  return WriteTo(chosen->file_name, chosen->file_title);
}

// The steps run in this order: refuse the picture's own file, refuse a .zon the document does not
// fit, write, and only after a successful write take on the new name, caption, path and saved
// state.
bool DocumentCommands::WriteTo(const std::string& path, const std::string& file_title) {
  // Saving over the picture would destroy it; over the project is a save.
  if (std::string own = OwnFileRefusal(path, {}, doc_.image_path); !own.empty()) {
    last_save_failed_ = true;
    prompts_.Message(MakeMessage("Save Zonemark File", own, MessageIcon::Exclamation));
    return false;
  }
  if (!IsJsonProjectName(path)) {
    if (auto misfit = ZonMisfitOfDocument()) {
      // Nothing is written; the JSON project holds what the .zon cannot.
      auto answer = prompts_.Message(MakeMessage("Save Zonemark File",
                                                 *misfit + "\n\nNothing was written. Save the imagemap as a "
                                                           "Zonemark JSON project instead?",
                                                 MessageIcon::Exclamation, MessageButtons::YesNo));
      // Yes restarts the save with the JSON filter and a .zon.json name, and that save's result
      // becomes this call's result.
      if (answer == MessageAnswer::Yes) return SaveAs(true);
      last_save_failed_ = true;
      return false;
    }
  }
  auto written = files_.Write(path, doc_);
  if (!written.ok) {
    last_save_failed_ = true;
    prompts_.Message(MakeMessage("Save Zonemark File",
                         written.error.empty() ? "The file '" + path + "' could not be written." : written.error,
                         MessageIcon::Exclamation));
    return false;
  }
  // project_file_name keeps only the title the dialog gave, while project_path_ keeps the full
  // path that Save writes to next.
  doc_.project_file_name = file_title;
  view_.SetCaption("Zonemark - " + file_title);
  doc_.image_dirty = false;
  project_path_ = path;
  Remember(path);
  if (history_) history_->MarkSaved();
  return true;
}

// With a known path the file is rewritten without a dialog; with none, this is Save with its
// dialog.
bool DocumentCommands::SaveToProjectFile() {
  if (project_path_.empty()) return SaveCommand();
  last_save_failed_ = false;
  last_save_cancelled_ = false;
  if (!doc_.image_loaded) return false;
  return WriteTo(project_path_, FileTitleOf(project_path_));
}

void DocumentCommands::CreateCommand() { Create(nullptr); }

void DocumentCommands::CreateWithImage(const std::string& image) { Create(&image); }

// A failed or cancelled image load leaves the current document as it was. After loading, the path
// in doc_.image_path is held aside across ClearDocument and put back.
void DocumentCommands::Create(const std::string* chosen_image) {
  compile_.OfferCompile();
  if (OfferSave() == MessageAnswer::Cancel) return;
  if (!(chosen_image ? view_.LoadChosenImage(*chosen_image) : view_.LoadNewImage())) return;
  std::string image = doc_.image_path;
  ClearDocument();
  doc_.image_path = image;
  doc_.image_loaded = true;
  view_.SetCaption("Zonemark");
  view_.ShowDocument(true);
  view_.ResetTool(1, true);
  DocumentReplaced();
}

void DocumentCommands::ReportNotValid(const std::string& reason) {
  std::string text = "This is not a valid Zonemark file.";
  if (!reason.empty()) text += "\n\n" + reason;
  prompts_.Message(MakeMessage("Opening Zonemark file.", text, MessageIcon::Exclamation));
}

void DocumentCommands::ReportNotConverted(const std::string& path, const std::string& reason) {
  std::string name = FileTitleOf(path);
  prompts_.Message(MakeMessage("Opening Zonemark file.",
                               "'" + name + "' was made by an older version of Zonemark and could not be converted "
                               "to the current layout in place:\n" + reason +
                               "\n\nIt is open read-only and the file is unchanged. Save asks for a new name.",
                               MessageIcon::Exclamation));
}

// A first item that cannot be read is reported but does not stop the open; only the NotValid
// verdict does. The notices for unconverted, stale and damaged texts then follow one after
// another.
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
    ReportNotValid(opening.reason);
    return std::nullopt;
  }
  if (!opening.not_converted.empty()) ReportNotConverted(path, opening.not_converted);
  if (opening.texts_dropped) {
    prompts_.Message(MakeMessage("Opening Zonemark file.", kStaleTextsNotice, MessageIcon::Exclamation));
  }
  if (opening.texts_damaged) {
    prompts_.Message(MakeMessage("Opening Zonemark file.", kDamagedTextsNotice, MessageIcon::Exclamation));
  }
  return opening;
}

// Expects a cleared document, since regions are appended after any already in the store. With the
// image missing, only image_path and image_name_ are set, and the view rebuild then reports it.
void DocumentCommands::TakeContent(const ProjectFilePort::Opening& opening) {
  const Document& src = opening.content;
  doc_.image_path = src.image_path;
  image_name_ = opening.image_name;
  // Without its image the document stays empty; RebuildDocumentView reports it.
  if (doc_.image_path.empty() || !view_.FileExists(doc_.image_path)) return;
  doc_.props.default_URL = src.props.default_URL;
  doc_.props.map_name = src.props.map_name;
  // A project without them leaves the picture's properties as they were.
  if (HasSavedPictureProperties(src.props)) TakeSavedPictureProperties(doc_.props, src.props);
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
  OpenChosen(chosen->file_name, chosen->file_title);
}

void DocumentCommands::OpenPathCommand(const std::string& path) {
  if (OfferSave() == MessageAnswer::Cancel) return;
  compile_.OfferCompile();
  OpenChosen(path, FileTitleOf(path));
}

// A missing file is dropped from the recent list before any save is offered, so the current
// document is untouched.
void DocumentCommands::OpenRecentCommand(const std::string& path) {
  if (!view_.FileExists(path)) {
    prompts_.Message(MakeMessage("Open Recent",
                                 "The file '" + path +
                                     "' could not be found. It has been removed from the list of recent files.",
                                 MessageIcon::Exclamation));
    if (recent_) recent_->Remove(path);
    return;
  }
  OpenPathCommand(path);
}

// The current document is cleared only once OpenPath has accepted the file, so a refused file
// leaves it in place. When the image cannot be loaded, the document stays empty with no project
// path, and image_loaded is not set.
void DocumentCommands::OpenChosen(const std::string& path, const std::string& file_title) {
  auto opening = OpenPath(path);
  if (!opening) return;
  ClearDocument();
  // A file whose end item is wrong is shown as far as it was read.
  TakeContent(*opening);
  if (!RebuildDocumentView()) return DocumentReplaced();
  view_.ShowDocument(doc_.store.count() != 0);
  doc_.image_loaded = true;
  view_.ResetTool(1, true);
  DocumentOpened(*opening);
  // An unconverted file gets no project path or name, so Save goes through the dialog instead of
  // overwriting it.
  if (opening->not_converted.empty()) {
    doc_.project_file_name = file_title;
    view_.SetCaption("Zonemark - " + file_title);
    project_path_ = path;
  } else {
    // The file on disk is not what Save would write: Save asks for a name.
    doc_.project_file_name.clear();
    view_.SetCaption("Zonemark - " + file_title + " (read-only)");
  }
  Remember(path);
}

// Unlike OpenChosen, any verdict other than Sound is refused, and only after the document has
// already been cleared; the project name and caption are not changed.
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
  if (!RebuildDocumentView()) return DocumentReplaced();
  view_.ShowDocument(doc_.store.count() != 0);
  doc_.image_loaded = true;
  view_.ResetTool(1, true);
  // The caption and project name stay; Save (Ctrl+S) still knows the file.
  if (opening->not_converted.empty()) project_path_ = path;
  Remember(path);
  DocumentOpened(*opening);
}

// image_name_ is used for this one report and then cleared. A name starting with '/' is absolute,
// so the hint about the .zon's directory is left out.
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
    const std::string reason = view_.ImageFailureReason();
    const std::string about_file = "The image file referenced by this zon file could not be loaded. Please make sure that '" +
                                   name + "' is an image Zonemark can read.";
    // A missing image reader is reported by its reason alone; otherwise the general text comes
    // first, followed by the reason when there is one.
    prompts_.Message(MakeMessage("Error loading image file '" + name + "'.",
                                 view_.ImageReaderMissing() ? reason
                                 : reason.empty()           ? about_file
                                                            : about_file + "\n" + reason,
                                 MessageIcon::Exclamation));
    ok = false;
  }
  if (!ok) {
    doc_.store.Clear();
    doc_.current_region = -1;
    return false;
  }
  ShowRegions();
  return true;
}

// current_region points at each region while its display is rebuilt and is -1 afterwards. Polygons
// are replayed vertex by vertex, with the last flagged as finishing: last_vertex 3 gives four
// calls, the fourth with true. Rectangles and circles are rebuilt by region number.
void DocumentCommands::ShowRegions() {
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
}

bool DocumentCommands::UndoCommand() { return RestoreStep(false); }
bool DocumentCommands::RedoCommand() { return RestoreStep(true); }

// Displays are cleared and rebuilt from the restored store inside one batch; the history names the
// region to reselect, or kNoRegion for none.
bool DocumentCommands::RestoreStep(bool redo) {
  if (!history_ || !doc_.image_loaded) return false;
  if (redo ? !history_->CanRedo() : !history_->CanUndo()) return false;
  view_.BeginDisplayBatch();
  view_.ClearRegionDisplays();
  int select = kNoRegion;
  if (redo)
    history_->Redo(&select);
  else
    history_->Undo(&select);
  ShowRegions();
  view_.ResetTool(1, true);
  if (select != kNoRegion) view_.SelectRegion(select);
  view_.EndDisplayBatch();
  // Selecting writes the region's URL back through the URL box: the flags
  // come last, from the values alone.
  history_->ApplyFlags();
  return true;
}

// Returns true to keep the program running, and false once it is shutting down.
// last_save_cancelled_ is cleared first because OfferSave may not reach SaveAs, and a value left
// over from an earlier save would otherwise block exit.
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
