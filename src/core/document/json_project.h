// The JSON project: a text form of the .zon for people who keep sites in
// git. One canonical layout (fixed key order, one polygon point per line) so
// a diff shows the value that changed; lossless both ways with the records.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/document/region_store.h"

namespace zm {

inline constexpr std::string_view kJsonProjectFormat = "zonemark-project";
inline constexpr int kJsonProjectVersion = 1;

// The canonical text (UTF-8, LF, final newline) of the document's saved part:
// map name, default URL, regions and unknown top-level keys (under "ext").
// `image_item` is the image as the project names it, written verbatim: as
// "image" alone, or as its "file" when the picture has saved properties.
std::string WriteJsonProject(const Document& doc, std::string_view image_item);

// The same, or nullopt with the refusal in `error` when the document holds
// more than a project may (project_limits.h): what is written always opens.
std::optional<std::string> EncodeJsonProject(const Document& doc, std::string_view image_item,
                                             std::string* error = nullptr);

struct JsonProjectRead {
  bool ok = false;
  // What is wrong, starting with the JSON path of the value at fault, e.g.
  // "regions[4].points: more than 100 points (region 5)".
  std::string error;
  // store, props.map_name, props.default_URL and the picture's saved
  // properties; image_path is left empty.
  Document document;
  std::string image_item;
};

// Reads and checks a JSON project. Nothing of a project that fails a check
// is given back.
JsonProjectRead ReadJsonProject(std::string_view text);

// The file is meant as a JSON project: its first non-blank byte is '{' and its
// first 4 KiB hold no zero byte (the second byte of every .zon is zero).
bool LooksLikeJsonProject(std::string_view bytes);

}  // namespace zm
