// File > Import Image Map: the editor's flow from an existing imagemap (an
// HTML page or a server map file) to a new, untitled document over its image,
// with a report of what was imported, skipped or changed.
#pragma once
#include <string>

#include "core/document/commands.h"
#include "core/import/importer.h"

namespace zm {

inline constexpr const char* kImportTitle = "Import Image Map";
inline constexpr const char* kImportFilter =
    "HTML Files (*.htm;*.html)|*.htm;*.html|Map Files (*.map)|*.map|All Files (*.*)|*.*";

class ImportCommand {
 public:
  ImportCommand(Document& doc, const Settings& settings, Prompts& prompts, CompileFlow& compile,
                DocumentCommands& commands, DocumentViewPort& view);

  // The compile and save offers in Create's order (a cancel stops), the
  // open dialog, the choice of map, the image (Create's dialog in the map's
  // folder, the <img src> name proposed when that file exists), an offer to
  // scale the regions when the <img> declares another size, then the new
  // document and the report.
  void Run();

  // The offers, then `path` in place of the open dialog (a dropped file).
  void RunWith(const std::string& path);

  // The same from a chosen file onward (the command line, a dropped file).
  void ImportFile(const std::string& path);

 private:
  // The compile and save offers; false when the user cancelled.
  bool Offers();
  void Report(const std::string& text);

  Document& doc_;
  const Settings& settings_;
  Prompts& prompts_;
  CompileFlow& compile_;
  DocumentCommands& commands_;
  DocumentViewPort& view_;
};

// Scales every region by the factors (x by sx, y by sy, twips rounded half
// to even); a circle's centre likewise, its radius by the smaller factor,
// with a note when the two differ. A region that would leave the 16-bit box
// range is dropped with a note.
void ScaleRegions(RegionStore& store, double sx, double sy, ImportNotes& notes);

}  // namespace zm
