// The Compile command: checks there is a map, settles the format, shows the
// option dialog of that format, runs the writer and keeps not_compiled.
// Also the offer to compile made before a document is given up.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/document/document_history.h"
#include "core/document/region_store.h"
#include "core/frame/clipboard.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"
#include "core/image/image_size.h"

namespace zm {

// The undo step of a changed map name, image text or default URL, from any compile.
inline constexpr const char* kCompileOptionsStep = "Compile Options";

// The texts the compile produces, all UTF-8. The flow encodes map files as
// Windows-1252 itself.
struct CompileWriters {
  // Client-side HTML (CR LF line ends, the final CR LF included).
  std::function<std::string(const Document&)> client_side;
  // Whole map file contents (LF lines, closing CR LF included).
  std::function<std::string(const Document&)> ncsa_map;
  std::function<std::string(const Document&)> cern_map;
  // The anchor snippet for a map file title (CR LF line ends).
  std::function<std::string(const Document&, const std::string& map_title)> anchor;
  // The loaded image's size, for the HTML5 output ([General] Client Output=html5).
  std::function<std::optional<PixelSize>()> image_size;
};

struct FileWriteOutcome {
  bool ok = false;
  std::string error;  // a short reason when !ok
};

class CompileFlow {
 public:
  CompileFlow(Document& doc, const Settings& settings, Prompts& prompts, Clipboard& clipboard,
              CompileWriters writers);

  // The Compile command. True when something was compiled (client-side
  // text on the clipboard, or a map file written).
  bool CompileImagemap();
  // Asks "Do you want to compile this image map?" when not_compiled is set
  // and compiles on Yes; nullopt when nothing was asked.
  std::optional<MessageAnswer> OfferCompile();

  // Format of the compile in progress or of the last one (0 client, 1 server).
  int imgmap_format() const { return imgmap_format_; }

  // The history the option dialogs' OK commits to and a written map file
  // marks (none: not kept).
  void set_history(DocumentHistory* history) { history_ = history; }

  // Where the project file the document was opened from or saved to is
  // ("" for none): a map file is never written over it.
  void set_project_path(std::function<std::string()> project_path) { project_path_ = std::move(project_path); }

  // Replaces the map file writer (tests use it to simulate a full disk).
  void set_file_writer(std::function<FileWriteOutcome(const std::string&, const std::string&)> w) {
    write_file_ = std::move(w);
  }

 private:
  bool CompileClientSide();
  bool CompileServerSide();

  Document& doc_;
  const Settings& settings_;
  Prompts& prompts_;
  Clipboard& clipboard_;
  CompileWriters writers_;
  std::function<FileWriteOutcome(const std::string&, const std::string&)> write_file_;
  std::function<std::string()> project_path_;
  int imgmap_format_ = 0;
  DocumentHistory* history_ = nullptr;
};

}  // namespace zm
