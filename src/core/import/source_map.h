// An imagemap as a source file states it, in pixels, before it becomes a
// document: what the HTML, NCSA and CERN parsers give the converter.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/document/region_store.h"
#include "core/import/import_report.h"

namespace zm {

enum class AreaShape { Rect, Circle, Poly };

struct SourceArea {
  AreaShape shape = AreaShape::Rect;
  // Pixels: rect x1 y1 x2 y2; circle cx cy r; poly x y pairs (an outline,
  // perhaps closed by a repeat of its first point).
  std::vector<double> coords;
  std::string url;
  std::string target;
  std::string alt;
  std::string title;
  HtmlAttributeList attributes;  // carried over (carried_attributes.h), in page order
  int line = 0;
};

struct SourceMap {
  std::string name;
  std::vector<SourceArea> areas;
  // A page's <area> elements in the map, every one counted: the default
  // area and those skipped too (0 for a map file).
  std::size_t area_elements = 0;
  std::string default_url;
  int line = 0;
};

// The <img> that shows a map: the image attributes the document takes over.
struct SourceImage {
  std::string src;
  std::string usemap;  // the map name it refers to, without '#'
  std::optional<std::string> alt, border, hspace, vspace, align, width, height;
  HtmlAttributeList attributes;  // carried over (carried_attributes.h), in page order
  ImportNotes notes;             // its attributes that are not carried over
  int line = 0;
};

// A parser keeps at most this many areas of a map, maps of a page and
// images that show a map (only the first 100 regions are ever imported).
inline constexpr std::size_t kMaxSourceAreas = 10000;
inline constexpr std::size_t kMaxSourceMaps = 1000;
inline constexpr std::size_t kMaxSourceImages = 1000;

// Everything a parser found in one file.
struct SourceFile {
  std::vector<SourceMap> maps;
  std::vector<SourceImage> images;  // each <img usemap>, in document order
  ImportNotes notes;                // notes that belong to no one map
  // Per map (same index as maps): notes made while parsing its areas.
  std::vector<ImportNotes> map_notes;
};

}  // namespace zm
