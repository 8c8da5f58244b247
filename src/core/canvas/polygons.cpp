// Polygon entry, finishing, replay from a project file and dragging.
#include "core/canvas/canvas_internal.h"
#include "core/links/add_url_model.h"
#include "core/links/region_text_model.h"

namespace zm {

using canvas_detail::Near;
using canvas_detail::VertexCoord;

namespace {
SideLine PointSide(std::int32_t x, std::int32_t y, std::uint32_t colour) {
  return SideLine{double(x), double(y), double(x), double(y), true, colour};
}
}  // namespace

// The first call starts a polygon in the store's next slot and enters polygon entry. Later calls
// either append a vertex or, when closing, pass to FinishPolygon. Sides are numbered consecutively
// from doc_.line_count, so the sides drawn so far run from first_line to doc_.line_count.
void CanvasModel::AddPolygonVertex(double x, double y, bool closing) {
  const std::int32_t xi = VertexCoord(x), yi = VertexCoord(y);
  const std::uint32_t colour = static_cast<std::uint32_t>(settings_.standard_colour);
  if (gesture_ != Gesture::kPolygonEntry) {
    if (doc_.store.count() >= kMaxRegions) {
      ShowCapacityMessage(kRegionsFullText);
      return;
    }
    doc_.store.Grow();
    // After Grow the new slot is the last one, so count() is its index; FinishPolygon and
    // DiscardPolygonInProgress find it the same way.
    int i = doc_.store.count();
    ++doc_.line_count;
    doc_.store.outline(i).first_line = doc_.line_count;
    doc_.store.outline(i).last_line = doc_.line_count;
    new_last_vertex_ = 0;
    doc_.store.region(i).kind = kKindPolygon;
    new_vertices_[0] = {xi, yi};
    hits_[i] = HitShape{};
    // The slot may still hold an earlier region's outline and hit shape, so both are cleared
    // before the first side is set.
    UnloadOutline(i);
    SetSide(doc_.line_count, PointSide(xi, yi, colour));
    gesture_ = Gesture::kPolygonEntry;
    SetToolbarsEnabled(false);
    return;
  }
  if (closing) {
    FinishPolygon(x, y);
    return;
  }
  // At most 100 outline vertices; the right button still finishes the polygon.
  if (new_last_vertex_ + 1 >= kMaxVertexEntries - 1) {
    // Refused once new_last_vertex_ reaches kMaxVertexEntries - 2, so appended vertices stop at
    // that index and index kMaxVertexEntries - 1 is left for the finishing point that
    // FinishPolygon adds.
    ShowCapacityMessage(kPolygonFullText);
    return;
  }
  AppendPolygonVertex(xi, yi, colour);
}

// The last side is bent back to the first vertex, and the closing click is kept as a finishing
// point after the outline vertices. The region is kept only when it has more than one vertex and
// the URL dialog ends with Ok; otherwise its sides are removed and the slot is given back.
void CanvasModel::FinishPolygon(double x, double y) {
  const int i = doc_.store.count();
  PolygonOutline& o = doc_.store.outline(i);
  if (auto it = sides_.find(doc_.line_count); it != sides_.end()) {
    SideLine line = it->second;
    line.x2 = new_vertices_[0].x;
    line.y2 = new_vertices_[0].y;
    SetSide(doc_.line_count, line);
  }
  o.last_line = doc_.line_count;
  // The finishing point goes one past the last outline vertex: with outline vertices 0..3 it lands
  // at index 4, and n is 4.
  ++new_last_vertex_;
  new_vertices_[new_last_vertex_] = {VertexCoord(x), VertexCoord(y)};
  const int n = new_last_vertex_;

  // No side was appended since the start click, so only the first vertex exists and the polygon is
  // dropped.
  if (o.last_line == o.first_line) {
    doc_.cancel_flag = true;  // one vertex: discarded without asking
  } else {
    AddUrlModel dialog(doc_, prompts_);
    Flush();
    asking_url_ = true;
    prompts_.RunDialog(dialog);
    asking_url_ = false;
    if (dialog.outcome() != AddUrlModel::Outcome::Ok) doc_.cancel_flag = true;
  }

  if (!doc_.cancel_flag) {
    // The hit shape takes all n + 1 points including the finishing point, and last_vertex stores
    // n, the finishing point's index.
    BuildPolygonHit(i, new_vertices_.First(static_cast<std::size_t>(new_last_vertex_) + 1), n);
    RegionRecord& r = doc_.store.region(i);
    r.url = doc_.region_URL;
    r.target = doc_.region_target;
    r.last_vertex = n;
    o.last_vertex = n;
    for (int j = 0; j <= n; ++j) {
      r.vertices[j] = new_vertices_[j];
      o.vertices[j] = new_vertices_[j];
    }
    if (settings_.ask_region_text) {
      asking_url_ = true;
      EditRegionText(doc_, prompts_, i);
      asking_url_ = false;
    }
  } else {
    // Every side numbered from first_line up is removed, doc_.line_count is rewound to just before
    // them, and the store shrinks by the slot Grow added.
    for (std::int32_t k = o.first_line; k <= doc_.line_count; ++k) UnloadSide(k);
    doc_.line_count = o.first_line - 1;
    hits_[i] = HitShape{};
    doc_.store.Shrink();
  }
  gesture_ = Gesture::kIdle;
  doc_.not_compiled = true;
  SetToolbarsEnabled(true);
  if (!doc_.cancel_flag) Commit("Draw Polygon", i, {}, kNoRegion);
}

// Takes the same steps as a cancelled FinishPolygon, but runs no dialog, commits nothing and
// leaves not_compiled alone. Outside polygon entry it does nothing.
void CanvasModel::DiscardPolygonInProgress() {
  Scope scope(*this);
  if (gesture_ != Gesture::kPolygonEntry) return;
  const int i = doc_.store.count();
  const PolygonOutline& o = doc_.store.outline(i);
  for (std::int32_t k = o.first_line; k <= doc_.line_count; ++k) UnloadSide(k);
  doc_.line_count = o.first_line - 1;
  hits_[i] = HitShape{};
  doc_.store.Shrink();
  gesture_ = Gesture::kIdle;
  SetToolbarsEnabled(true);
}

// Rebuilds a loaded polygon's sides point by point into the existing slot doc_.current_region.
// Nothing here grows the store, runs a dialog, touches the toolbars or writes the record's
// vertices; closing sets only last_vertex and the hit shape.
void CanvasModel::ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing) {
  Scope scope(*this);
  const int i = doc_.current_region;
  if (!Live(i)) return;
  const std::uint32_t colour = static_cast<std::uint32_t>(settings_.standard_colour);
  PolygonOutline& o = doc_.store.outline(i);
  if (gesture_ != Gesture::kPolygonEntry) {
    ++doc_.line_count;
    o.first_line = doc_.line_count;
    o.last_line = doc_.line_count;
    new_last_vertex_ = 0;
    new_vertices_[0] = {x, y};
    UnloadOutline(i);
    SetSide(doc_.line_count, PointSide(x, y, colour));
    gesture_ = Gesture::kPolygonEntry;
    return;
  }
  if (closing) {
    if (auto it = sides_.find(doc_.line_count); it != sides_.end()) {
      SideLine line = it->second;
      line.x2 = new_vertices_[0].x;
      line.y2 = new_vertices_[0].y;
      SetSide(doc_.line_count, line);
    }
    o.last_line = doc_.line_count;
    ++new_last_vertex_;
    new_vertices_[new_last_vertex_] = {x, y};
    BuildPolygonHit(i, new_vertices_.First(static_cast<std::size_t>(new_last_vertex_) + 1), new_last_vertex_);
    doc_.store.region(i).last_vertex = new_last_vertex_;
    o.last_vertex = new_last_vertex_;
    gesture_ = Gesture::kIdle;
    return;
  }
  if (new_last_vertex_ + 1 >= kMaxVertexEntries - 1) return;  // a loader never sends more
  AppendPolygonVertex(x, y, colour);
}

// The open side ends at the new vertex, and a new zero-length side starts
// there for the rubber band (or the next vertex) to stretch.
void CanvasModel::AppendPolygonVertex(std::int32_t x, std::int32_t y, std::uint32_t colour) {
  if (auto it = sides_.find(doc_.line_count); it != sides_.end()) {
    SideLine line = it->second;
    line.x2 = x;
    line.y2 = y;
    SetSide(doc_.line_count, line);
  }
  ++doc_.line_count;
  ++new_last_vertex_;
  new_vertices_[new_last_vertex_] = {x, y};
  SetSide(doc_.line_count, PointSide(x, y, colour));
}

void CanvasModel::DragPolygonStep(double x, double y) {
  const int i = doc_.current_region;
  if (!Live(i) || doc_.store.region(i).kind != kKindPolygon) return;
  const PolygonOutline& o = doc_.store.outline(i);
  if (gesture_ != Gesture::kPolygonDrag && gesture_ != Gesture::kPointPolygonDrag) {
    drag_sides_.clear();
    // Sides missing from the map are skipped here and in the move loop alike, so each drag_sides_
    // entry lines up with the same side in order.
    for (std::int32_t k = o.first_line; k <= o.last_line; ++k) {
      const SideLine* s = linPolySide(k);
      if (!s) continue;
      drag_sides_.push_back({Near(s->x1), Near(s->y1), Near(s->x2), Near(s->y2)});
    }
    dirty_at_gesture_start_ = doc_.image_dirty;
    anchor_x = static_cast<std::int32_t>(Near(x));
    anchor_y = static_cast<std::int32_t>(Near(y));
    drag_dx_ = drag_dy_ = 0;
    ShowPointReadout(Near(x), Near(y));
    // From point mode the drag returns to it at the release.
    gesture_ = gesture_ == Gesture::kPointMode ? Gesture::kPointPolygonDrag : Gesture::kPolygonDrag;
  } else {
    // The offset is measured from the anchor and applied to the snapshot, not the last step: with
    // offset (30, -10), a saved side (0,0)-(50,0) is drawn at (30,-10)-(80,-10).
    drag_dx_ = Near(x - anchor_x);
    drag_dy_ = Near(y - anchor_y);
    std::size_t e = 0;
    for (std::int32_t k = o.first_line; k <= o.last_line && e < drag_sides_.size(); ++k) {
      const SideLine* s = linPolySide(k);
      if (!s) continue;
      const SavedSide& d = drag_sides_[e++];
      SideLine moved = *s;
      moved.x1 = double(d.x1 + drag_dx_);
      moved.y1 = double(d.y1 + drag_dy_);
      moved.x2 = double(d.x2 + drag_dx_);
      moved.y2 = double(d.y2 + drag_dy_);
      SetSide(k, moved);
    }
    ShowSizeReadout(anchor_x + drag_dx_, anchor_y + drag_dy_);
  }
  doc_.image_dirty = true;
}

// Each side starts at one outline vertex, so the start points of sides first_line..last_line give
// vertices 0..n-1 in order; for example, four sides give n = 4.
void CanvasModel::FinishPolygonDrag() {
  const int i = doc_.current_region;
  if (!Live(i) || doc_.store.region(i).kind != kKindPolygon) return;
  const PolygonOutline& o = doc_.store.outline(i);
  new_last_vertex_ = 0;
  for (std::int32_t k = o.first_line; k <= o.last_line && new_last_vertex_ < kMaxVertexEntries; ++k) {
    const SideLine* s = linPolySide(k);
    if (!s) continue;
    new_vertices_[new_last_vertex_] = {VertexCoord(s->x1), VertexCoord(s->y1)};
    ++new_last_vertex_;
  }
  const int n = new_last_vertex_;
  BuildPolygonHit(i, new_vertices_.First(static_cast<std::size_t>(new_last_vertex_) + 1), n);
  // The outline vertices take the dragged places; the finishing point stays.
  RegionRecord& r = doc_.store.region(i);
  PolygonOutline& out = doc_.store.outline(i);
  for (int j = 0; j < n; ++j) {
    r.vertices[j] = new_vertices_[j];
    out.vertices[j] = new_vertices_[j];
  }
  ShowPointReadout(anchor_x + drag_dx_, anchor_y + drag_dy_);
  ClearSizeReadout();
}

}  // namespace zm
