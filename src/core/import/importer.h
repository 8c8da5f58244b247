// Import of an existing imagemap: reads an HTML page or a server map file,
// lets the caller pick one of its maps and gives back a new document with a
// report of what was imported, skipped or changed.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/document/region_store.h"
#include "core/import/source_map.h"

namespace zm {

enum class ImportFormat { Auto, Html, Ncsa, Cern };

// "auto", "html", "ncsa" (NCSA and Apache) and "cern".
std::optional<ImportFormat> ImportFormatNamed(std::string_view name);
std::string_view ImportFormatName(ImportFormat format);

// The format of a file by its content; Auto when it is none of them.
ImportFormat DetectImportFormat(std::string_view bytes);

// No imported file is larger than this.
inline constexpr std::size_t kMaxImportBytes = 32u << 20;

struct ImportSource {
  ImportFormat format = ImportFormat::Auto;  // the format it was read in
  SourceFile file;
  std::string error;  // why nothing can be imported (then no maps)
  bool ok() const { return error.empty(); }
};

// Parses the file's bytes. A map file's one map is named after the file
// (its name before the first dot).
ImportSource ReadImportSource(std::string_view bytes, ImportFormat format, const std::string& file_path);

// The map the page shows first: the one the first <img usemap> refers to,
// else the first map.
int DefaultMapIndex(const SourceFile& file);

// The map of that name (exactly, else ignoring ASCII case); -1 when none.
int FindMapNamed(const SourceFile& file, std::string_view name);

// "shop (3 areas)", as a chooser lists it: every <area> of the map counted,
// the one whose link becomes the default URL too.
std::string MapChoiceLabel(const SourceMap& map);

struct ImportedMap {
  // store (each region with its carried attributes); props: map name,
  // default URL and the image attributes (alt, border, hspace, vspace,
  // align, width, height), the page's reference when it says more than the
  // file name, and the carried attributes of the <img> that shows the map;
  // image_path: that image's file name, empty when there is none.
  Document document;
  std::optional<SourceImage> image;  // the <img> that shows the map
  ImportNotes notes;                 // in line order
};

// Builds the document for map `index` of an ok source.
ImportedMap BuildImportedMap(const ImportSource& source, int index);

// The file name an <img src> names: its last path segment, without query or
// fragment, percent-decoded when that gives UTF-8.
std::string ImageFileOfSrc(std::string_view src);

}  // namespace zm
