/*
 * Turns the document's region store into the Regions Panel's rows and edits them. The free
 * functions read regions by index: they turn twips extents into pixel text, give polygons a
 * bounding box over their outline vertices, and wrap navigation around the ends. RegionTable joins
 * a Document to its CanvasModel. Selection goes through the model, while link and text edits write
 * the record directly, mark the image dirty and report through on_committed. Its count() leaves
 * out a slot still being drawn.
 */
#include "core/canvas/region_table.h"

#include <algorithm>
#include <limits>

#include "core/frame/text_encoding.h"
#include "core/frame/units.h"
#include "core/links/region_text_model.h"

namespace zm {
namespace {

const char* KindName(int kind) {
  switch (kind) {
    case kKindRectangle: return "rectangle";
    case kKindCircle: return "circle";
    case kKindPolygon: return "polygon";
    default: return "unknown";
  }
}

std::string Px(std::int64_t twips) { return std::to_string(TwipsToPixels(twips)); }

}  // namespace

RegionExtent RegionExtentOf(const RegionRecord& r) {
  if (r.kind != kKindPolygon) return {r.left, r.top, r.width, r.height};
  // last_vertex indexes the finishing point, so the loop covers vertices 0..n-1 only. For example,
  // (0,0), (100,50) and (40,200) with the finishing point at index 3 give left 0, top 0, width
  // 100, height 200; an n of 0 gives an all-zero extent.
  const int n = std::clamp<int>(r.last_vertex, 0, kMaxVertexEntries - 1);
  if (n == 0) return {};
  std::int64_t l = std::numeric_limits<std::int64_t>::max(), t = l;
  std::int64_t rr = std::numeric_limits<std::int64_t>::min(), b = rr;
  for (int j = 0; j < n; ++j) {
    l = std::min<std::int64_t>(l, r.vertices[j].x);
    t = std::min<std::int64_t>(t, r.vertices[j].y);
    rr = std::max<std::int64_t>(rr, r.vertices[j].x);
    b = std::max<std::int64_t>(b, r.vertices[j].y);
  }
  return {l, t, rr - l, b - t};
}

RegionRow RegionRowOf(const Document& doc, int i, int count) {
  RegionRow row;
  // A dead slot or an index past count gives a default row numbered 0.
  if (!doc.store.IsLive(i) || i > count) return row;
  const RegionRecord& r = doc.store.region(i);
  row.number = i;
  row.kind = KindName(r.kind);
  row.url = r.url;
  row.target = r.target;
  row.alt = r.alt;
  row.title = r.title;
  const RegionExtent e = RegionExtentOf(r);
  row.position = Px(e.left) + ", " + Px(e.top);
  row.size = Px(e.width) + " \xC3\x97 " + Px(e.height);
  row.accessible = "Region " + std::to_string(i) + " of " + std::to_string(count) + ", " + row.kind +
                   ", " + (r.url.empty() ? std::string("no link") : "link " + r.url) + ", " +
                   (r.target.empty() ? std::string("no target") : "target " + r.target);
  return row;
}

std::string RegionHeading(const Document& doc, int i) {
  if (!doc.store.IsLive(i)) return {};
  const RegionRecord& r = doc.store.region(i);
  // Counts against doc.store.count(), which includes a slot still being drawn, unlike
  // RegionTable::count().
  return "Region " + std::to_string(i) + " of " + std::to_string(doc.store.count()) + ": " + KindName(r.kind) + ", " +
         (r.url.empty() ? std::string("no link") : r.url);
}

std::vector<RegionRow> RegionRowsOf(const Document& doc, int count) {
  std::vector<RegionRow> rows;
  count = std::clamp(count, 0, doc.store.count());
  rows.reserve(std::size_t(count));
  for (int i = 1; i <= count; ++i) rows.push_back(RegionRowOf(doc, i, count));
  return rows;
}

int AdjacentRegion(int current, int count, int step) {
  if (count <= 0) return -1;
  if (current < 1 || current > count) return step >= 0 ? 1 : count;
  // Any step of 0 or more moves forward one, and a negative step moves back one by adding count -
  // 1. With count 5, current 5 forward gives (4 + 1) % 5 + 1 = 1, and current 1 back gives (0 + 4)
  // % 5 + 1 = 5.
  return (current - 1 + (step >= 0 ? 1 : count - 1)) % count + 1;
}

RegionTable::RegionTable(Document& doc, CanvasModel& model) : doc_(doc), model_(model) {}

int RegionTable::count() const {
  // The slot being drawn into may hold a deleted region's old values.
  return doc_.store.count() - (model_.DrawingNewRegion() ? 1 : 0);
}

bool RegionTable::Select(int i) { return model_.SelectRegion(i); }

bool RegionTable::SelectAdjacent(int step) {
  const int next = AdjacentRegion(doc_.current_region, count(), step);
  return next != -1 && Select(next);
}

bool RegionTable::CanEdit(int i) const {
  return doc_.image_loaded && doc_.store.IsLive(i) && !model_.GestureActive() && model_.toolbars_enabled();
}

bool RegionTable::SetLink(int i, LinkField field, const std::string& text) {
  if (!CanEdit(i)) return false;
  RegionRecord& r = doc_.store.region(i);
  std::string& value = field == LinkField::Url ? r.url : r.target;
  if (value == text) return false;  // only a change counts as an edit
  value = text;
  doc_.image_dirty = true;
  // The URL box shows the selected region's URL at once, so its next
  // keystroke cannot write the old one back.
  if (field == LinkField::Url && i == doc_.current_region) model_.HighlightRegion(i);
  if (on_committed) on_committed(field == LinkField::Url ? "Edit URL" : "Edit Target", i);
  return true;
}

bool RegionTable::SetText(int i, TextField field, const std::string& text) {
  if (!CanEdit(i)) return false;
  RegionRecord& r = doc_.store.region(i);
  std::string& value = field == TextField::Alt ? r.alt : r.title;
  // The text is cut by Utf8Left before the comparison, so an overlong text whose kept part equals
  // the stored value is no change.
  std::string kept = Utf8Left(text, kMaxRegionText);
  if (value == kept) return false;
  value = std::move(kept);
  doc_.image_dirty = true;
  if (on_committed) on_committed(kRegionTextStep, i);
  return true;
}

}  // namespace zm
