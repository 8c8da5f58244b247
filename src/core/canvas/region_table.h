// The regions as a table (the Regions Panel): one row per region in store
// order, front-most first, with its kind, link, target and extent in
// pixels; choosing a row selects the region as a click would, and the URL
// and target cells edit the region as the properties dialog does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/canvas/canvas_model.h"
#include "core/document/region_store.h"

namespace zm {

struct RegionRow {
  int number = 0;          // 1 = front-most
  std::string kind;        // "rectangle", "circle", "polygon"
  std::string url;
  std::string target;
  std::string alt;         // alternative text, and the tool tip (title)
  std::string title;
  std::string position;    // left, top of the region's extent, pixels ("10, 20")
  std::string size;        // width x height of its extent, pixels ("60 × 40")
  std::string accessible;  // "Region 3 of 3, polygon, link map.htm, target main"
  bool operator==(const RegionRow&) const = default;
};

// Where a region lies, in twips: a box region's stored box; a polygon's
// bounding box over its outline vertices (the finishing point is not part
// of the outline).
struct RegionExtent {
  std::int64_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const RegionExtent&) const = default;
};
RegionExtent RegionExtentOf(const RegionRecord& r);

// Names live region i for a dialog that edits it: "Region 3 of 12:
// polygon, catalogue.html" ("no link" when it has none); "" when not live.
std::string RegionHeading(const Document& doc, int i);

// Row i (1..count) of the document's first `count` regions.
RegionRow RegionRowOf(const Document& doc, int i, int count);
std::vector<RegionRow> RegionRowsOf(const Document& doc, int count);

// The region after (step 1) or before (step -1) `current` in store order,
// wrapping round; the first (or last) when nothing is selected; -1 when
// there are no regions.
int AdjacentRegion(int current, int count, int step);

class RegionTable {
 public:
  enum class LinkField { Url, Target };
  enum class TextField { Alt, Title };

  RegionTable(Document& doc, CanvasModel& model);

  // The finished regions: a region still being drawn has no row.
  int count() const;
  RegionRow Row(int i) const { return RegionRowOf(doc_, i, count()); }
  std::vector<RegionRow> Rows() const { return RegionRowsOf(doc_, count()); }
  int selected() const { return doc_.current_region; }

  // Selects region i (-1: nothing) through the canvas model; false when refused.
  bool Select(int i);
  // Select Next / Previous Region.
  bool SelectAdjacent(int step);

  // True when the cell can be edited now: a live region, an image, no
  // gesture under way and the toolbars enabled.
  bool CanEdit(int i) const;
  // Stores `text` as region i's URL or target by the properties dialog's
  // rules: only a change counts, and a change marks the document changed;
  // the URL box follows when i is selected. True when the value changed,
  // and then on_committed has been called once.
  bool SetLink(int i, LinkField field, const std::string& text);

  // Stores `text` as region i's alternative text or title by the Region
  // Text dialog's rules: at most kMaxRegionText characters are kept, only a
  // change counts and marks the document changed. True when the value
  // changed, and then on_committed has been called once ("Region Text").
  bool SetText(int i, TextField field, const std::string& text);

  // Called after every completed change of a region's values made here,
  // with a name for the step ("Edit URL", "Edit Target", "Region Text") and
  // the region.
  std::function<void(const std::string& label, int region)> on_committed;

 private:
  Document& doc_;
  CanvasModel& model_;
};

}  // namespace zm
