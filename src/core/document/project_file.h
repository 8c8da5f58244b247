// The .zon project file: fixed 128-byte records, one item per record.
// Version "1.22" is written; the "1.11" and the unversioned layouts are read
// and converted in place. Every write goes through a temporary file and a
// rename, and nothing is written for a file that is not a complete,
// plausible project of its layout.
#pragma once
#include <cstdint>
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

enum class ProjectLayout { Unknown, Current, V111, Unversioned };

struct ProjectIdentification {
  // True when ReadProjectFile can read the file now (after any conversion).
  bool valid = false;
  // The file's first item could not be read: the Open command shows
  // "This is not a valid Zonemark file..." / "Invalid File Format >=(" before
  // its own report.
  bool first_item_unreadable = false;
  // The layout found on disk before any conversion (Unknown when not valid).
  ProjectLayout layout = ProjectLayout::Unknown;
  // An older layout was rewritten as version "1.22".
  bool converted = false;
  // Why a valid older file could not be rewritten (the file is unchanged).
  std::string error;
};

// Identifies the file and converts an older layout on disk. A missing path,
// a folder, an empty, arbitrary or truncated file is not valid and stays
// byte-for-byte unchanged.
ProjectIdentification IdentifyProjectFile(const std::string& path);

// Fills doc.store, doc.props.default_URL, doc.props.map_name and
// doc.image_path from a current-layout file. The image item is taken
// relative to the project's folder; a Windows full path is looked for by its
// file name beside the project. When that image does not exist the store
// stays empty and the result is true (the view reports the missing image).
// False when the file is not accepted, ends early or holds an implausible
// value (the regions read whole so far are kept), or its end item is wrong
// (every region kept).
bool ReadProjectFile(const std::string& path, Document& doc);

struct WriteOutcome {
  bool ok = false;
  // Names the field and region number when a text does not fit, e.g.
  // "The URL of region 3 is longer than 126 characters."
  std::string error;
};

// Writes the document in the current layout. A text that does not fit its
// record or cannot be written in Windows-1252 is refused before anything is
// written; a failed write leaves the old file untouched.
WriteOutcome WriteProjectFile(const std::string& path, const Document& doc);

// The file's bytes for a document (what WriteProjectFile writes), or the
// refusal in `error`.
std::optional<std::string> EncodeProjectFile(const Document& doc, std::string* error = nullptr);

struct LoadedProject {
  ProjectLayout layout = ProjectLayout::Unknown;
  // store, props.default_URL, props.map_name and image_path (resolved as
  // ReadProjectFile does; the regions are kept even when the image is missing).
  Document document;
  // The image item as stored (for the unversioned layout: its file name, as
  // the conversion would store it).
  std::string image_item;
  // Every item up to the end item is present and plausible; false when the
  // file ends early (then `document` holds the regions read whole).
  bool complete = false;
  // Complete, and the end item is right (always true for the unversioned layout).
  bool end_ok = false;
};

// Reads any of the three layouts without writing anything; nullopt when the
// file is not a readable project of any layout.
std::optional<LoadedProject> LoadProjectReadOnly(const std::string& path);

// The same from bytes already in memory (the fuzzer's entry); `project_path`
// only serves to resolve the image item.
std::optional<LoadedProject> ParseProjectBytes(std::string_view bytes, const std::string& project_path);

// The image path an image item names, for a project at `project_path`.
std::string ResolveImageItem(std::string_view image_item, const std::string& project_path);

}  // namespace zm
