// The document commands of the main toolbar (Create, Open, Save, Exit), the
// offers that protect unsaved or uncompiled work, opening a project named
// on the command line, and rebuilding the canvas after a project is read.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/compile/compile_flow.h"
#include "core/document/document_history.h"
#include "core/document/project_file.h"
#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"

namespace zm {

class RecentFiles;

// What the commands need from the project file layer.
class ProjectFilePort {
 public:
  struct Opening {
    ProjectVerdict verdict = ProjectVerdict::NotValid;
    bool first_item_unreadable = false;  // the old-layout first item could not be read
    // An older layout that could not be rewritten in place, and why (the
    // system's reason): the file is unchanged and the document opens read-only.
    std::string not_converted;
    // What the file holds: store, default URL, map name and image_path.
    Document content;
    // The image as looked for, for the missing-image message ("pics/shop.gif").
    std::string image_name;
    // A JSON project that is not valid: what is wrong, shown after the
    // usual report (a .zon's report stays as it is).
    std::string reason;
    // Region texts written for other records were dropped (kStaleTextsNotice).
    bool texts_dropped = false;
    // The file's region texts are damaged (kDamagedTextsNotice): the
    // document opens changed, so that it is saved whole again.
    bool texts_damaged = false;
  };
  struct WriteResult {
    bool ok = false;
    std::string error;  // the message to show when !ok
  };
  virtual ~ProjectFilePort() = default;
  // Identifies and reads the file, converting an old layout on disk first
  // when it can; nothing is written for a file that is not valid.
  virtual Opening Open(const std::string& path) = 0;
  // Writes the whole document or nothing.
  virtual WriteResult Write(const std::string& path, const Document& doc) = 0;
};

// The project file layer on disk: a JSON project or a .zon of any layout,
// told apart by content when opened and by name when saved.
class DiskProjectFiles : public ProjectFilePort {
 public:
  Opening Open(const std::string& path) override;
  WriteResult Write(const std::string& path, const Document& doc) override;
};

// What the commands need from the canvas, the image view and the window.
class DocumentViewPort {
 public:
  virtual ~DocumentViewPort() = default;
  // LoadNewImage: asks for an image and loads it into the canvas; on success
  // doc.image_path names it. False when nothing was loaded.
  virtual bool LoadNewImage() = 0;
  // The same dialog starting in `folder` with `file_name` proposed (Import);
  // a view that cannot start elsewhere shows Create's dialog as it is.
  virtual bool LoadNewImageFrom(const std::string& /*folder*/, const std::string& /*file_name*/) {
    return LoadNewImage();
  }
  // The loaded image's size in pixels, when the view knows it.
  virtual std::optional<std::pair<int, int>> LoadedImagePixels() { return std::nullopt; }
  // The same with `path` taken as if chosen in the image dialog.
  virtual bool LoadChosenImage(const std::string& path) = 0;
  // Loads `path` into the canvas; false when it cannot be loaded.
  virtual bool LoadImageFile(const std::string& path) = 0;
  // Why the last LoadImageFile failed, for a line under its message (may be empty).
  virtual std::string ImageFailureReason() { return {}; }
  // True when it failed for want of the image reader, not for the file:
  // the reason is then the whole message.
  virtual bool ImageReaderMissing() { return false; }
  virtual bool FileExists(const std::string& path) = 0;
  // The canvas part of ClearDocument: unload every region display and reset
  // the drawing state (tool -1, nothing being drawn or dragged).
  virtual void ClearRegionDisplays() = 0;
  // Re-creates the outline and hit shape of rectangle or circle region i.
  virtual void RebuildRegionDisplay(int i) = 0;
  // One stored polygon point, in order; `closing` for the finishing point.
  virtual void ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing) = 0;
  // Display changes between the two are shown once, at the end.
  virtual void BeginDisplayBatch() {}
  virtual void EndDisplayBatch() {}
  // Suppresses the tool guide once and selects the tool.
  virtual void ResetTool(int tool, bool suppress_guide) = 0;
  // Selects live region i as a click on it would (the select tool is current).
  virtual void SelectRegion(int /*i*/) {}
  // Shows the canvas with the keyboard focus and enables the region
  // toolbars; tlbDelete only when `enable_delete` (otherwise it keeps its state).
  virtual void ShowDocument(bool enable_delete) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Ends the program (ShutDown).
  virtual void ShutDown() = 0;
};

class DocumentCommands {
 public:
  DocumentCommands(Document& doc, const Settings& settings, Prompts& prompts, CompileFlow& compile,
                   ProjectFilePort& files, DocumentViewPort& view);

  // "Do you want to save changes?" when image_dirty; nullopt when nothing
  // was asked. A save that fails answers Cancel so the caller stops; a Yes
  // whose save dialog was cancelled stays Yes.
  std::optional<MessageAnswer> OfferSave();
  void CreateCommand();
  void OpenCommand();
  // True when the document was written.
  bool SaveCommand();

  // ---- commands of the menu bar and the window ----------------------------
  // Save (Ctrl+S): writes the current project file at once, no dialog; with
  // no current file it is SaveCommand. True when the document was written.
  bool SaveToProjectFile();
  // Open's questions and steps with `path` in place of the open dialog
  // (Open Recent, a project dropped on the window).
  void OpenPathCommand(const std::string& path);
  // Open Recent: a path that no longer names a file is reported and taken
  // off the recent list; otherwise OpenPathCommand.
  void OpenRecentCommand(const std::string& path);
  // Create's questions and steps with `image` in place of the image dialog
  // (an image dropped on the window).
  void CreateWithImage(const std::string& image);
  // The project file the document was last opened from or saved to (its
  // full path); empty for a new imagemap and for one opened read-only.
  const std::string& project_path() const { return project_path_; }
  // The list every project opened or saved joins (none when null; not owned).
  void SetRecentFiles(RecentFiles* recent) { recent_ = recent; }
  // True only when the user cancelled (the save question, or the save
  // dialog after a Yes); otherwise the program has ended.
  bool ConfirmExit();
  // Opens a project named on the command line (caption and project name stay).
  void OpenProjectFile(const std::string& path);
  // After a read: loads the image and re-creates every region's display.
  bool RebuildDocumentView();
  // Re-creates every region's display over the image already loaded.
  void ShowRegions();
  // Empties the document and the canvas (script_path survives: it is not
  // part of the document).
  void ClearDocument();
  // Another command (Import) has filled the cleared document: the history
  // starts from it, with nothing saved yet.
  void DocumentFilled();

  // The history that Create, Open and Save keep up to date (none: not kept).
  void set_history(DocumentHistory* history) { history_ = history; }
  // Undo and Redo: the earlier (later) values go in place of the displays,
  // which are rebuilt as after loading a project; the select tool is chosen
  // and the region the step touched selected; then the flags follow the
  // values. The caller makes sure no gesture is under way. False when
  // there was nothing to do.
  bool UndoCommand();
  bool RedoCommand();
 private:
  // Identifies and reads the file; nullopt (after the reports) when it is
  // not valid.
  std::optional<ProjectFilePort::Opening> OpenPath(const std::string& path);
  // Fills the cleared document from what the file holds (nothing but the
  // image path when the image is missing).
  void TakeContent(const ProjectFilePort::Opening& opening);
  void Create(const std::string* image);
  // Open's steps after the file was chosen.
  void OpenChosen(const std::string& path, const std::string& file_title);
  // The save dialog, proposing the JSON project type when `as_json` (or
  // when the document is one, or does not fit a .zon).
  bool SaveAs(bool as_json);
  // What of the document and its picture a .zon cannot hold (nullopt: it fits).
  std::optional<std::string> ZonMisfitOfDocument();
  // Writes the document to `path`; reports a failure. A document that does
  // not fit a .zon is not written to one: the user is offered Save As with
  // the JSON project type instead.
  bool WriteTo(const std::string& path, const std::string& file_title);
  void Remember(const std::string& path);
  void ReportNotValid(const std::string& reason = {});
  // The document was replaced (or emptied): the history starts again.
  void DocumentReplaced();
  // The same after an Open: a document whose texts were damaged opens
  // changed, as nothing saved yet.
  void DocumentOpened(const ProjectFilePort::Opening& opening);
  bool RestoreStep(bool redo);
  void ReportNotConverted(const std::string& path, const std::string& reason);

  Document& doc_;
  const Settings& settings_;
  Prompts& prompts_;
  CompileFlow& compile_;
  ProjectFilePort& files_;
  DocumentViewPort& view_;
  DocumentHistory* history_ = nullptr;
  bool last_save_failed_ = false;
  bool last_save_cancelled_ = false;
  // The image name the missing-image message gives (empty: the file title).
  std::string image_name_;
  std::string project_path_;
  RecentFiles* recent_ = nullptr;
};

// The file title of a path (the part after its last slash or backslash).
std::string FileTitleOf(const std::string& path);

}  // namespace zm
