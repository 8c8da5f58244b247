// Point mode: editing the current polygon's vertices one by one. A vertex
// is dragged (only its two sides follow until the release), inserted at a
// side's midpoint, deleted, nudged or made active; the store, its hit shape
// and its sides are rebuilt when an edit completes, one report per edit.
// The finishing point stays the last vertex entry and is never edited.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/canvas/canvas_internal.h"

namespace zm {

using canvas_detail::Near;
using canvas_detail::Sane;

namespace {

constexpr int kFewestPoints = 3;                      // Delete refuses below this
constexpr int kMostPoints = kMaxCorners;  // outline vertices; the finishing point comes after them

std::int32_t Twips32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min() / 2, std::numeric_limits<std::int32_t>::max() / 2));
}

// A new vertex at a side's midpoint lands on a whole image pixel.
std::int32_t WholePixel(double twips) { return Twips32(kTwipsPerPixel * Near(twips / kTwipsPerPixel)); }

// A nudge never takes a coordinate further outside the canvas than it was.
std::int32_t NudgedAxis(std::int32_t old, std::int64_t moved, std::int32_t limit) {
  if (moved < old) moved = std::max<std::int64_t>(moved, std::min<std::int32_t>(old, 0));
  if (moved > old) moved = std::min<std::int64_t>(moved, std::max(old, limit));
  return Twips32(moved);
}

}  // namespace

int CanvasModel::PointRegion() const {
  if (!point_mode()) return -1;
  const int i = doc_.current_region;
  return Live(i) && doc_.store.region(i).kind == kKindPolygon ? i : -1;
}

bool CanvasModel::CanEnterPointMode() const {
  if (!doc_.image_loaded || tool_value != kToolSelect || gesture_ != Gesture::kIdle) return false;
  const int i = doc_.current_region;
  if (!Live(i) || doc_.store.region(i).kind != kKindPolygon) return false;
  const PolygonOutline& o = doc_.store.outline(i);
  const int n = doc_.store.region(i).last_vertex;
  return n >= 2 && n <= kMostPoints && o.first_line >= 1 && o.last_line - o.first_line + 1 == n;
}

bool CanvasModel::EnterPointMode() {
  Scope scope(*this);
  if (!CanEnterPointMode()) return false;
  gesture_ = Gesture::kPointMode;
  active_vertex_ = -1;
  Touch(ChangeInfo::kPoints);
  return true;
}

void CanvasModel::LeavePointMode() {
  Scope scope(*this);
  if (gesture_ != Gesture::kPointMode) return;
  gesture_ = Gesture::kIdle;
  active_vertex_ = -1;
  Touch(ChangeInfo::kPoints);
}

void CanvasModel::SetActiveVertex(int k) {
  if (k == active_vertex_) return;
  active_vertex_ = k;
  Touch(ChangeInfo::kPoints);
}

std::vector<VertexPoint> CanvasModel::PointHandles() const {
  std::vector<VertexPoint> out;
  const int i = PointRegion();
  if (i == -1) return out;
  const PolygonOutline& o = doc_.store.outline(i);
  for (auto it = sides_.lower_bound(o.first_line); it != sides_.end() && it->first <= o.last_line; ++it)
    out.push_back({Twips32(Near(it->second.x1)), Twips32(Near(it->second.y1))});
  return out;
}

namespace {

// The handle whose zone (reach either way, strictly) holds the point,
// nearest first, earliest on a tie; -1 when none.
template <typename At>
int NearestHandle(int count, At at, double x, double y, double reach) {
  int best = -1;
  double best_distance = 0;
  for (int k = 0; k < count; ++k) {
    const auto [hx, hy] = at(k);
    const double dx = std::abs(x - hx), dy = std::abs(y - hy);
    if (!(dx < reach && dy < reach)) continue;
    const double distance = dx * dx + dy * dy;
    if (best == -1 || distance < best_distance) {
      best = k;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

int CanvasModel::VertexHandleAt(double x, double y) const {
  const std::vector<VertexPoint> h = PointHandles();
  return NearestHandle(
      int(h.size()), [&](int k) { return std::pair<double, double>(h[k].x, h[k].y); }, Sane(x), Sane(y),
      point_reach_);
}

int CanvasModel::MidpointHandleAt(double x, double y) const {
  const std::vector<VertexPoint> h = PointHandles();
  const int n = int(h.size());
  return NearestHandle(
      n,
      [&](int k) {
        const VertexPoint& a = h[k];
        const VertexPoint& b = h[(k + 1) % n];
        return std::pair<double, double>((double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2);
      },
      Sane(x), Sane(y), point_reach_);
}

void CanvasModel::LayPointSides(int i, const VertexPoint* v, int count, bool rehome) {
  PolygonOutline& o = doc_.store.outline(i);
  if (rehome) {
    // A polygon's sides stay one unbroken run of indices: with one more
    // side it moves, whole, past every index handed out so far.
    UnloadPolygonSides(i);
    o.first_line = doc_.line_count + 1;
    o.last_line = doc_.line_count + count;
    doc_.line_count = o.last_line;
  }
  const std::uint32_t colour =
      static_cast<std::uint32_t>(i == doc_.current_region ? settings_.selected_colour : settings_.standard_colour);
  for (int j = 0; j < count; ++j) {
    const VertexPoint& a = v[j];
    const VertexPoint& b = v[(j + 1) % count];
    SetSide(o.first_line + j, SideLine{double(a.x), double(a.y), double(b.x), double(b.y), true, colour});
  }
}

void CanvasModel::CommitPoints(int i, VertexList v, int last, const char* label) {
  RegionRecord& r = doc_.store.region(i);
  PolygonOutline& o = doc_.store.outline(i);
  r.vertices = v;
  o.vertices = v;
  r.last_vertex = last;
  o.last_vertex = last;
  const VertexPoint* pts = v.First(static_cast<std::size_t>(last) + 1);
  BuildPolygonHit(i, pts, last);
  const int held = o.last_line - o.first_line + 1;
  if (held > last) {
    // A deleted vertex frees the last index; it is not handed out again.
    for (std::int32_t k = o.first_line + last; k <= o.last_line; ++k) UnloadSide(k);
    o.last_line = o.first_line + last - 1;
  }
  LayPointSides(i, pts, last, held < last);
  doc_.image_dirty = true;
  Commit(label, i);
  if (on_point_committed) on_point_committed(label, i);
}

// ---- pointer -----------------------------------------------------------------

void CanvasModel::CanvasButtonPressed(int button, int /*shift*/, double x, double y) {
  if (button != kButtonLeft) return;
  left_pressed_ = true;
  press_x_ = Sane(x);
  press_y_ = Sane(y);
}

void CanvasModel::PointModePress(double x, double y) {
  const int i = PointRegion();
  if (i == -1 || capacity_refused_) return;
  const std::vector<VertexPoint> handles = PointHandles();
  const int count = int(handles.size());
  // The handles are looked for where the button went down, when that is known.
  const double moved_x = x, moved_y = y;
  if (left_pressed_) {
    x = press_x_;
    y = press_y_;
  }
  if (const int v = VertexHandleAt(x, y); v != -1) {
    point_vertex_ = v;
    point_inserted_ = false;
    point_start_ = point_now_ = handles[v];
  } else if (const int side = MidpointHandleAt(x, y); side != -1) {
    if (count >= kMostPoints) {
      capacity_refused_ = true;  // once until the button is released
      ShowCapacityMessage(kPolygonPointsFullText);
      return;
    }
    const VertexPoint& a = handles[side];
    const VertexPoint& b = handles[(side + 1) % count];
    const VertexPoint mid{WholePixel((double(a.x) + b.x) / 2), WholePixel((double(a.y) + b.y) / 2)};
    // The new vertex shows with its two sides at once; the store and the
    // hit shape take it at the release.
    std::vector<VertexPoint> shown(handles.size() + 1);
    std::copy(handles.begin(), handles.begin() + side + 1, shown.begin());
    shown[side + 1] = mid;
    std::copy(handles.begin() + side + 1, handles.end(), shown.begin() + side + 2);
    const PolygonOutline& o = doc_.store.outline(i);
    saved_first_line_ = o.first_line;
    saved_last_line_ = o.last_line;
    saved_line_count_ = doc_.line_count;
    LayPointSides(i, shown.data(), count + 1, true);
    point_vertex_ = side + 1;
    point_inserted_ = true;
    point_start_ = point_now_ = mid;
  } else {
    // Elsewhere inside the polygon: the polygon drag as ever, from the first movement.
    if (RegionAtPoint(moved_x, moved_y) == i) DragPolygonStep(moved_x, moved_y);
    return;
  }
  anchor_x = static_cast<std::int32_t>(Near(x));
  anchor_y = static_cast<std::int32_t>(Near(y));
  drag_dx_ = drag_dy_ = 0;
  gesture_ = Gesture::kPointDrag;
  SetActiveVertex(point_vertex_);
  ShowPointReadout(point_now_.x, point_now_.y);
  doc_.image_dirty = true;
  // The vertex follows the pointer from this movement on.
  if (moved_x != x || moved_y != y) PointDragStep(moved_x, moved_y);
}

void CanvasModel::PointDragStep(double x, double y) {
  const int i = PointRegion();
  if (i == -1) return;
  const PolygonOutline& o = doc_.store.outline(i);
  const int count = o.last_line - o.first_line + 1;
  drag_dx_ = Near(x - anchor_x);
  drag_dy_ = Near(y - anchor_y);
  point_now_ = {Twips32(std::int64_t{point_start_.x} + drag_dx_), Twips32(std::int64_t{point_start_.y} + drag_dy_)};
  // Only the vertex's two sides follow it: the one leaving it and the one arriving.
  const std::int32_t leaving = o.first_line + point_vertex_;
  const std::int32_t arriving = o.first_line + (point_vertex_ + count - 1) % count;
  if (const SideLine* s = linPolySide(leaving)) {
    SideLine line = *s;
    line.x1 = point_now_.x;
    line.y1 = point_now_.y;
    SetSide(leaving, line);
  }
  if (const SideLine* s = linPolySide(arriving)) {
    SideLine line = *s;
    line.x2 = point_now_.x;
    line.y2 = point_now_.y;
    SetSide(arriving, line);
  }
  ShowPointReadout(point_now_.x, point_now_.y);
  doc_.image_dirty = true;
}

void CanvasModel::FinishPointDrag() {
  gesture_ = Gesture::kPointMode;
  const int i = PointRegion();
  if (i == -1) return;
  const RegionRecord& r = doc_.store.region(i);
  const int n = r.last_vertex;
  VertexList v = r.vertices;
  if (point_inserted_) {
    // Entries k..n move up one; the finishing point becomes entry n + 1.
    const int k = point_vertex_;
    v[n + 1] = VertexPoint{};  // room first: growing the list may move its entries
    for (int j = n; j >= k; --j) v[j + 1] = v[j];
    v[k] = point_now_;
    CommitPoints(i, v, n + 1, kInsertPointLabel);
  } else if (!(point_now_ == point_start_)) {
    v[point_vertex_] = point_now_;
    CommitPoints(i, v, n, kMovePointLabel);
  }
  point_inserted_ = false;
}

void CanvasModel::AbandonPointDrag() {
  const int i = PointRegion();
  if (i == -1) return;
  PolygonOutline& o = doc_.store.outline(i);
  if (point_inserted_) {
    for (std::int32_t k = o.first_line; k <= o.last_line; ++k) UnloadSide(k);
    o.first_line = saved_first_line_;
    o.last_line = saved_last_line_;
    doc_.line_count = saved_line_count_;
    point_inserted_ = false;
  }
  const RegionRecord& r = doc_.store.region(i);
  LayPointSides(i, doc_.store.region(i).vertices.First(static_cast<std::size_t>(r.last_vertex) + 1), r.last_vertex,
                false);
}

void CanvasModel::PointModeClick(double x, double y) {
  if (const int v = VertexHandleAt(x, y); v != -1) {
    SetActiveVertex(v);
    return;
  }
  if (MidpointHandleAt(x, y) != -1 || RegionAtPoint(x, y) == doc_.current_region) return;
  ClickSelect(x, y);  // another region, or none: point mode ends
}

void CanvasModel::PointModeHover(double x, double y) {
  if (VertexHandleAt(x, y) != -1 || MidpointHandleAt(x, y) != -1) SetPointer(kPointerCross);
}

void CanvasModel::CanvasDoubleClicked(int button, int /*shift*/, double x, double y) {
  Scope scope(*this);
  if (button != kButtonLeft || gesture_ != Gesture::kIdle || tool_value != kToolSelect) return;
  const int cur = doc_.current_region;
  if (cur == -1 || RegionAtPoint(Sane(x), Sane(y)) != cur) return;
  EnterPointMode();
}

// ---- keys and their edits ---------------------------------------------------------

bool CanvasModel::InsertPointAt(int side, std::int32_t x, std::int32_t y) {
  const int i = PointRegion();
  if (i == -1) return false;
  const RegionRecord& r = doc_.store.region(i);
  const int n = r.last_vertex;
  if (n >= kMostPoints) {
    ShowCapacityMessage(kPolygonPointsFullText);
    return false;
  }
  VertexList v = r.vertices;
  const int k = side + 1;
  v[n + 1] = VertexPoint{};  // room first: growing the list may move its entries
  for (int j = n; j >= k; --j) v[j + 1] = v[j];
  v[k] = {x, y};
  CommitPoints(i, v, n + 1, kInsertPointLabel);
  SetActiveVertex(k);
  return true;
}

void CanvasModel::DeleteActivePoint() {
  const int i = PointRegion();
  const int k = active_vertex_;
  if (i == -1 || k < 0) return;
  const RegionRecord& r = doc_.store.region(i);
  const int n = r.last_vertex;
  if (n <= kFewestPoints || k >= n) return;  // a polygon keeps three corners
  VertexList v = r.vertices;
  // Entries k + 1..n move down one; the finishing point becomes entry n - 1.
  for (int j = k; j < n; ++j) v[j] = v[j + 1];
  v[n] = VertexPoint{};
  CommitPoints(i, v, n - 1, kDeletePointLabel);
  SetActiveVertex(k % (n - 1));
}

void CanvasModel::NudgeActivePoint(std::int32_t dx, std::int32_t dy) {
  const int i = PointRegion();
  const int k = active_vertex_;
  if (i == -1 || k < 0 || k >= doc_.store.region(i).last_vertex) return;
  VertexList v = doc_.store.region(i).vertices;
  const VertexPoint old = v[k];
  v[k] = {NudgedAxis(old.x, std::int64_t{old.x} + dx, canvas_width_),
          NudgedAxis(old.y, std::int64_t{old.y} + dy, canvas_height_)};
  if (v[k] == old) return;
  CommitPoints(i, v, doc_.store.region(i).last_vertex, kMovePointLabel);
  ShowPointReadout(v[k].x, v[k].y);
}

bool CanvasModel::PointModeKeyPressed(PointKey key, bool shift) {
  Scope scope(*this);
  if (!point_mode()) return key == PointKey::E && EnterPointMode();
  // During one of point mode's drags the keys wait (Escape is the
  // abandoning key's, wherever that is handled).
  if (gesture_ != Gesture::kPointMode) return key != PointKey::Escape;
  const int i = PointRegion();
  if (i == -1) {
    LeavePointMode();
    return false;
  }
  const int n = doc_.store.region(i).last_vertex;
  const std::int32_t step = (shift ? 10 : 1) * kTwipsPerPixel;
  switch (key) {
    case PointKey::Escape:
    case PointKey::E:
      LeavePointMode();
      break;
    case PointKey::Delete:
    case PointKey::Backspace:
      DeleteActivePoint();
      break;
    case PointKey::Insert:
      if (active_vertex_ >= 0 && active_vertex_ < n) {
        const VertexPoint& a = doc_.store.region(i).vertices[active_vertex_];
        const VertexPoint& b = doc_.store.region(i).vertices[(active_vertex_ + 1) % n];
        InsertPointAt(active_vertex_, WholePixel((double(a.x) + b.x) / 2), WholePixel((double(a.y) + b.y) / 2));
      }
      break;
    case PointKey::Left:
      NudgeActivePoint(-step, 0);
      break;
    case PointKey::Right:
      NudgeActivePoint(step, 0);
      break;
    case PointKey::Up:
      NudgeActivePoint(0, -step);
      break;
    case PointKey::Down:
      NudgeActivePoint(0, step);
      break;
    case PointKey::Tab:
      SetActiveVertex(active_vertex_ < 0 ? 0 : (active_vertex_ + 1) % n);
      break;
    case PointKey::Backtab:
      SetActiveVertex(active_vertex_ < 0 ? n - 1 : (active_vertex_ + n - 1) % n);
      break;
  }
  return true;
}

}  // namespace zm
