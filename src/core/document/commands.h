// The document commands of the main toolbar (Create, Open, Save, Exit), the
// offers that protect unsaved or uncompiled work, opening a project named
// on the command line, and rebuilding the canvas after a project is read.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/compile/compile_flow.h"
#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"

namespace zm {

// What the commands need from the project file layer.
class ProjectFilePort {
 public:
  struct Identity {
    bool valid = false;
    bool first_item_unreadable = false;  // the old-layout first item could not be read
  };
  struct WriteResult {
    bool ok = false;
    std::string error;  // the message to show when !ok
  };
  virtual ~ProjectFilePort() = default;
  // True when the file can be read, converting an old layout on disk first.
  virtual Identity Identify(const std::string& path) = 0;
  // Fills the cleared document; false when the end item is wrong.
  virtual bool Read(const std::string& path, Document& doc) = 0;
  // Writes the whole document or nothing.
  virtual WriteResult Write(const std::string& path, const Document& doc) = 0;
};

// What the commands need from the canvas, the image view and the window.
class DocumentViewPort {
 public:
  virtual ~DocumentViewPort() = default;
  // LoadNewImage: asks for an image and loads it into the canvas; on success
  // doc.image_path names it. False when nothing was loaded.
  virtual bool LoadNewImage() = 0;
  // Loads `path` into the canvas; false when it cannot be loaded.
  virtual bool LoadImageFile(const std::string& path) = 0;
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
  // Shows the canvas and enables the region toolbars; tlbDelete only when
  // `enable_delete` (otherwise it keeps its state).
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
  // was asked. A save that fails answers Cancel so the caller stops.
  std::optional<MessageAnswer> OfferSave();
  void CreateCommand();
  void OpenCommand();
  // True when the document was written.
  bool SaveCommand();
  // True only when the user cancelled; otherwise the program has ended.
  bool ConfirmExit();
  void OpenProjectFile(const std::string& path);
  // After a read: loads the image and re-creates every region's display.
  bool RebuildDocumentView();
  // Empties the document and the canvas (script_path survives: it is not
  // part of the document).
  void ClearDocument();

 private:
  bool OpenPath(const std::string& path);
  void ReportNotValid();

  Document& doc_;
  const Settings& settings_;
  Prompts& prompts_;
  CompileFlow& compile_;
  ProjectFilePort& files_;
  DocumentViewPort& view_;
  bool last_save_failed_ = false;
};

// The file title of a path (the part after its last slash or backslash).
std::string FileTitleOf(const std::string& path);

}  // namespace zm
