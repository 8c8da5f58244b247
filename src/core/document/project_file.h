// The .zon project file: fixed 128-byte records, one item per record.
// Version "1.22" is written; the "1.11" and the unversioned layouts are read
// and converted in place. Every write goes through a temporary file and a
// rename, and nothing is written for a file that is not a complete,
// plausible project of its layout.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/document/region_store.h"

namespace zm {

inline constexpr std::size_t kRecordBytes = 128;
inline constexpr std::size_t kMaxItemTextBytes = 126;
inline constexpr std::string_view kCurrentVersion = "1.22";
inline constexpr std::string_view kBeginBanner = "Begin Zonemark File. >=)";
inline constexpr std::string_view kEndBanner = "End Zonemark File. >=)";

// Json: a JSON project (json_project.h), read by content, never rewritten.
enum class ProjectLayout { Unknown, Current, V111, Unversioned, Json };

// The one verdict on a project file, shared by Open, the command line and
// zonemark-compile.
enum class ProjectVerdict {
  Sound,         // every item read in full and the end item is right
  WrongEndItem,  // every item before the end item read in full; the end item is wrong
  NotValid,      // no project of any layout, cut short, or holding an implausible value
};

// A project read into memory, without writing anything.
struct LoadedProject {
  ProjectVerdict verdict = ProjectVerdict::NotValid;
  ProjectLayout layout = ProjectLayout::Unknown;
  // The file's first item could not be read (and item 2 is no begin banner):
  // Open shows "This is not a valid Zonemark file..." / "Invalid File Format >=("
  // before its own report.
  bool first_item_unreadable = false;
  // For a file that is not valid: what is wrong, e.g. "it ends before its end item".
  std::string problem;
  // store, props.default_URL, props.map_name and image_path (resolved with
  // ResolveImageItem; the regions are kept even when the image is missing).
  // Empty unless the verdict is Sound or WrongEndItem.
  Document document;
  // The image item as stored (for the unversioned layout: its file name, as
  // the conversion would store it).
  std::string image_item;
  // The image file as looked for, relative to the project's folder when it
  // lies there ("pics/shop.gif"), otherwise its full path.
  std::string image_name;
  // The file carried region texts written for other records (kStaleTextsNotice):
  // they were not loaded.
  bool texts_dropped = false;
  // The file's region texts are damaged (kDamagedTextsNotice): they were not loaded.
  bool texts_damaged = false;

  bool valid() const { return verdict != ProjectVerdict::NotValid; }
};

// Reads any of the three layouts from bytes already in memory. `longer` tells
// that the file went on beyond `bytes`; `project_path` serves to resolve the
// image item.
LoadedProject ParseProjectBytes(std::string_view bytes, const std::string& project_path, bool longer = false);

// The same from a file, without writing anything; a path that names no
// readable regular file is not valid.
LoadedProject LoadProjectReadOnly(const std::string& path);

struct ProjectIdentification {
  // The verdict and the document read (an older layout already converted in memory).
  LoadedProject project;
  // An older layout was rewritten on disk as version "1.22".
  bool converted = false;
  // Why an older layout could not be rewritten (the system's reason): the
  // file is unchanged and the document is open read-only.
  std::string not_converted;

  bool valid() const { return project.valid(); }
};

// Rewrites a project file whole, or leaves it untouched and says why.
using ProjectRewriter = std::function<bool(const std::string& path, std::string_view bytes, std::string* error)>;

// Identifies the file and converts an older layout on disk through `rewrite`
// (by default WriteFileAtomically). Nothing is written unless the file is a
// whole, plausible project of an older layout: a missing path, a folder, an
// empty, arbitrary or truncated file stays byte-for-byte unchanged.
ProjectIdentification IdentifyProjectFile(const std::string& path, const ProjectRewriter& rewrite = {});

// The same on a file already in memory (the fuzzer's entry).
ProjectIdentification IdentifyProjectBytes(std::string_view bytes, bool longer, const std::string& path,
                                           const ProjectRewriter& rewrite);

// Fills doc.store, doc.props.default_URL, doc.props.map_name and
// doc.image_path from a project file of any layout, without writing. When the
// image does not exist the store stays empty. True only for a Sound file; a
// file with a wrong end item is filled all the same, one that is not valid
// leaves the store empty.
bool ReadProjectFile(const std::string& path, Document& doc);

struct WriteOutcome {
  bool ok = false;
  // Names the field and region number when a text does not fit, e.g.
  // "The URL of region 3 is longer than 126 characters."
  std::string error;
};

// Writes the document in the current layout, followed by the extension
// trailer when a region has an alt, title or unknown keys (project_trailer.h).
// A text that does not fit its record or cannot be written in Windows-1252 is
// refused before anything is written; a failed write leaves the old file
// untouched, and a successful one replaces it whole (no stale trailer stays).
WriteOutcome WriteProjectFile(const std::string& path, const Document& doc);

// The file's bytes for a document (what WriteProjectFile writes), or the
// refusal in `error`.
std::optional<std::string> EncodeProjectFile(const Document& doc, std::string* error = nullptr);

// The same with the image item given as the project names it, kept verbatim
// (a JSON project's "image"); EncodeProjectFile stores the image's file name.
std::optional<std::string> EncodeProjectWithImageItem(const Document& doc, std::string_view image_item,
                                                      std::string* error = nullptr);

// The image as the user should look for it: relative to the project's folder
// when it lies there ("pics/shop.gif"), otherwise its full path.
std::string ImageNameAsLookedFor(const std::string& image_path, const std::string& project_path);

// The image path an image item names, for a project at `project_path`. A
// name that exists beside the project as written is taken as it is (a
// backslash is an ordinary character in a name here); otherwise backslashes
// are folder separators of an older Windows project.
std::string ResolveImageItem(std::string_view image_item, const std::string& project_path);

// The file name of a path picked on this system: the part after its last
// '/'. Only a Windows full path ("C:\web\map.gif") is split at its backslashes.
std::string LocalFileName(std::string_view path);

}  // namespace zm
