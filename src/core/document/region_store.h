// The imagemap document in memory: the region table (index 1 front-most),
// the imagemap-wide properties and the document flags.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zm {

// What an imagemap holds in memory and in every format but the .zon file,
// whose own, smaller limits are in zon_fit.h.
inline constexpr int kMaxRegions = 10000;
inline constexpr int kMaxCorners = 10000;                   // outline vertices of one polygon
inline constexpr int kMaxVertexEntries = kMaxCorners + 1;  // the finishing point included
inline constexpr std::int64_t kMaxDocumentCorners = 1000000;
inline constexpr std::size_t kMaxRegionText = 1000;  // alt and title, in characters

enum RegionKind : std::int16_t {
  kKindEmpty = -1,
  kKindRectangle = 2,
  kKindCircle = 3,
  kKindPolygon = 4,
};

struct VertexPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const VertexPoint&) const = default;
};

// A polygon's vertex entries. An entry never written reads as (0, 0) and
// writing one makes room for it, as in the fixed slots of the .zon records;
// two lists are equal when they differ only in such (0, 0) entries.
// Writing an entry past those held may move the others, so an entry copied
// to a new index goes through a local (`VertexPoint p = v[k]; v[n] = p;`).
class VertexList {
 public:
  const VertexPoint& operator[](std::size_t j) const { return j < points_.size() ? points_[j] : Zero(); }
  VertexPoint& operator[](std::size_t j) {
    if (j >= points_.size()) points_.resize(j + 1);
    return points_[j];
  }
  // Entries 0..n-1 in one block (room made for those not held yet).
  const VertexPoint* First(std::size_t n) {
    if (points_.size() < n) points_.resize(n);
    return points_.data();
  }
  std::size_t held() const { return points_.size(); }
  // The entries held, in order.
  std::vector<VertexPoint>::const_iterator begin() const { return points_.begin(); }
  std::vector<VertexPoint>::const_iterator end() const { return points_.end(); }
  const VertexPoint* data() const { return points_.data(); }
  bool operator==(const VertexList& other) const;

 private:
  static const VertexPoint& Zero();
  std::vector<VertexPoint> points_;
};

struct RegionRecord {
  std::string url;
  std::string target;
  std::int16_t kind = kKindEmpty;
  std::int32_t top = -1;
  std::int32_t left = -1;
  std::int32_t height = -1;
  std::int32_t width = -1;
  // Polygons: entries 0..last_vertex-1 are the outline, entry last_vertex the finishing point.
  std::int32_t last_vertex = 0;
  VertexList vertices;
  // Texts the .zon records have no room for (kept in the file's extension
  // trailer): alternative text and tool tip, UTF-8, at most kMaxRegionText
  // characters each, and the region's unknown trailer keys as the text of a JSON
  // object ("" when there are none), written back unchanged.
  std::string alt;
  std::string title;
  std::string ext;
  bool operator==(const RegionRecord&) const = default;
};

// Display bookkeeping of a polygon: a copy of its vertices and the indices
// of its side lines. Side indices only ever grow within a document, so they
// are 32-bit.
struct PolygonOutline {
  VertexList vertices;
  std::int32_t last_vertex = 0;
  std::int32_t first_line = 0;
  std::int32_t last_line = 0;
  bool operator==(const PolygonOutline&) const = default;
};

// HTML attributes as a page wrote them: names in lower case, in page order.
using HtmlAttributeList = std::vector<std::pair<std::string, std::string>>;

// Imagemap-wide properties. The .zon records save map_name and default_URL;
// the picture's alt, border, hspace, vspace, align, page reference and
// attributes are saved in its trailer and in the JSON project
// (picture_properties.h).
struct ImagemapProperties {
  std::string map_name;
  std::string default_URL;
  std::string img_alt_description;
  std::string img_alignment;
  std::string img_border_width;
  std::string img_horz_space;
  std::string img_vert_space;
  std::string img_width;
  std::string img_height;
  std::string script_path;
  // The picture as the page referred to it ("images/x.gif"); "" when the
  // page named it by its file name alone or there was no page.
  std::string img_src;
  // The picture's attributes carried over from a page (carried_attributes.h).
  HtmlAttributeList img_attributes;
  bool operator==(const ImagemapProperties&) const = default;
};

// The region table with its polygon outlines. Slot 0 is never used; slots
// 1..region_count are live. Slots 0..kMaxRegions exist; the table holds only
// those ever used (a slot past them reads as cleared, and writing to it
// makes room). The operations refuse what would break the table (a region
// past kMaxRegions, an index out of range) and report it by returning false.
class RegionStore {
 public:
  RegionStore() { Clear(); }

  int count() const { return region_count_; }
  RegionRecord& region(int i) { return Slot(i).record; }
  const RegionRecord& region(int i) const;
  PolygonOutline& outline(int i) { return Slot(i).outline; }
  const PolygonOutline& outline(int i) const;
  bool IsLive(int i) const { return i >= 1 && i <= region_count_; }
  // Slots held: 1 + the highest index ever used since the last Clear.
  int slots_held() const { return static_cast<int>(slots_.size()); }

  // Appends at index count()+1 (the back). False when the table is full or
  // the record's last_vertex is out of 0..kMaxVertexEntries-1.
  bool Append(const RegionRecord& record, const PolygonOutline& outline = {});
  // Raises or lowers the count (used while a rectangle, circle or polygon is
  // being drawn into the next slot). Grow leaves the slot's geometry as it
  // was but empties its texts: a new region never inherits a deleted one's.
  bool Grow();
  bool Shrink();
  bool RemoveAt(int index);
  bool MoveToFront(int index);
  bool MoveToBack(int index);
  // Every slot back to its cleared state (kind, box -1; last_vertex 0).
  void Clear();
  // Restoring an earlier state: any slot 0..kMaxRegions (stale ones too)
  // and the count. False for an index or count out of range.
  bool SetSlot(int index, const RegionRecord& record, const PolygonOutline& outline);
  bool SetCount(int count);
  // Drops the slots from `held` on (they read as cleared again).
  void TrimSlots(int held);

 private:
  struct Entry {
    RegionRecord record;
    PolygonOutline outline;
  };
  Entry& Slot(int i);
  // Slot 0 is always held.
  std::vector<Entry> slots_;
  int region_count_ = 0;
};

// The document: store, properties, hand-over fields and flags.
struct Document {
  RegionStore store;
  int current_region = -1;
  std::int32_t line_count = 0;  // highest polygon side index handed out
  ImagemapProperties props;
  std::string region_URL;
  std::string region_target;
  std::string image_path;
  std::string project_file_name;
  // Top-level keys of the project's extension trailer this program does not
  // know, as a JSON object text ("" when none), written back unchanged.
  std::string extension_keys;
  bool image_loaded = false;
  bool image_dirty = false;
  bool not_compiled = false;
  bool cancel_flag = false;
  int server_format = -1;

  // Empties the store and resets properties and flags (the image path and
  // image_loaded's image stay; image_loaded itself becomes false).
  void ClearDocumentData();
};

}  // namespace zm
