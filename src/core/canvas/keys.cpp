// The keyboard on the canvas: nudging, selecting in turn, Escape, and taking
// back a polygon's last vertex.
#include <algorithm>

#include "core/canvas/canvas_internal.h"

namespace zm {

namespace {

constexpr std::int64_t kNudgeSmall = kTwipsPerPixel;       // one image pixel
constexpr std::int64_t kNudgeLarge = 10 * kTwipsPerPixel;  // with Shift

// A shift of a doubled coordinate c2 by d (undoubled) kept so that the
// coordinate stays within 0..limit (also doubled), or at least gets no
// further outside it than it already is.
std::int64_t KeepCentreInside(std::int64_t c2, std::int64_t d, std::int64_t limit2) {
  const std::int64_t lo = std::min<std::int64_t>(0, c2), hi = std::max(limit2, c2);
  if (c2 + 2 * d < lo) d = -((c2 - lo) / 2);  // the smallest shift that stays inside
  if (c2 + 2 * d > hi) d = (hi - c2) / 2;
  return d;
}

}  // namespace

bool CanvasModel::KeyPressed(Key key, int shift, int buttons) {
  Scope scope(*this);
  if (!doc_.image_loaded || asking_url_) return false;
  if (key == Key::kEscape) return EscapeGesture(buttons);
  // Everything else waits for the select tool at rest.
  if (GestureActive() || ignore_until_release_ || tool_value != kToolSelect || !toolbars_enabled_) return false;
  const std::int64_t step = (shift & 1) ? kNudgeLarge : kNudgeSmall;
  switch (key) {
    case Key::kLeft: return Nudge(-step, 0);
    case Key::kRight: return Nudge(step, 0);
    case Key::kUp: return Nudge(0, -step);
    case Key::kDown: return Nudge(0, step);
    case Key::kTab: return SelectNeighbour(1);
    case Key::kBackTab: return SelectNeighbour(-1);
    case Key::kDelete:
      if (!Live(doc_.current_region)) return false;
      DeleteRegion();
      return true;
    case Key::kEnter:
    case Key::kContextMenu:
      RegionProperties(Live(doc_.current_region) ? doc_.current_region : -1);
      return true;
    case Key::kEscape: break;
  }
  return false;
}

bool CanvasModel::EscapeGesture(int buttons) {
  const int cur = doc_.current_region;
  switch (gesture_) {
    case Gesture::kIdle:
      if (tool_value != kToolSelect || !Live(cur)) return false;
      Deselect();
      return true;
    case Gesture::kPolygonEntry:
      // As a cancelled URL question ends it.
      DiscardPolygonInProgress();
      doc_.cancel_flag = true;
      doc_.not_compiled = true;
      // A press for the next vertex must not start a new polygon on release.
      if (buttons & kButtonLeft) ignore_until_release_ = true;
      return true;
    case Gesture::kDrawingRectangle:
    case Gesture::kDrawingCircle:
      AbandonGesture();
      ClearSizeReadout();
      ignore_until_release_ = true;
      return true;
    case Gesture::kPointMode:
      return false;  // point mode's own keys leave it
    case Gesture::kPointDrag:
    case Gesture::kPointPolygonDrag:
      // The polygon stays as it was and point mode ends, as Escape ends it
      // between drags.
      AbandonGesture();
      if (Live(cur)) ShowSelected(cur, cur);
      ignore_until_release_ = true;
      return true;
    case Gesture::kMoving:
    case Gesture::kResizing:
    case Gesture::kPolygonDrag: {
      const bool polygon = gesture_ == Gesture::kPolygonDrag;
      AbandonGesture();
      // The region is where it was: so is the changed flag.
      doc_.image_dirty = dirty_at_gesture_start_;
      if (Live(cur)) ShowSelected(cur, cur);
      if (polygon) ClearSizeReadout();
      ignore_until_release_ = true;
      return true;
    }
  }
  return false;
}

bool CanvasModel::SelectNeighbour(int step) {
  const int n = doc_.store.count();
  if (n == 0) return false;
  const int cur = Live(doc_.current_region) ? doc_.current_region : (step > 0 ? 0 : n + 1);
  const int next = ((cur - 1 + step) % n + n) % n + 1;
  SelectRegion(next);
  return true;
}

bool CanvasModel::Nudge(std::int64_t dx, std::int64_t dy) {
  const int cur = doc_.current_region;
  if (!Live(cur)) return false;
  const RegionRecord& r = doc_.store.region(cur);
  if (r.kind == kKindRectangle || r.kind == kKindCircle) {
    if (!outlines_[cur].loaded) return false;
    MoveBoxTo(cur, std::int64_t{r.left} + dx, std::int64_t{r.top} + dy);
  } else if (r.kind == kKindPolygon) {
    if (!NudgePolygon(cur, dx, dy)) return false;
  } else {
    return false;
  }
  doc_.image_dirty = true;  // as a drag sets it
  ShowSelected(cur, cur);
  // Repeats on one region make one step.
  Commit("Nudge Region", cur, MergeKey{MergeKey::kNudge, cur});
  return true;
}

// The outline vertices move, the finishing point stays (as in a drag), and
// the outline's bounding-box centre stays inside the image.
bool CanvasModel::NudgePolygon(int cur, std::int64_t dx, std::int64_t dy) {
  RegionRecord& r = doc_.store.region(cur);
  const int n = r.last_vertex;
  if (n < 1 || n >= kMaxVertexEntries) return false;
  std::int64_t min_x = r.vertices[0].x, max_x = min_x, min_y = r.vertices[0].y, max_y = min_y;
  for (int j = 1; j < n; ++j) {
    min_x = std::min<std::int64_t>(min_x, r.vertices[j].x);
    max_x = std::max<std::int64_t>(max_x, r.vertices[j].x);
    min_y = std::min<std::int64_t>(min_y, r.vertices[j].y);
    max_y = std::max<std::int64_t>(max_y, r.vertices[j].y);
  }
  dx = KeepCentreInside(min_x + max_x, dx, 2 * std::int64_t{canvas_width_});
  dy = KeepCentreInside(min_y + max_y, dy, 2 * std::int64_t{canvas_height_});
  PolygonOutline& o = doc_.store.outline(cur);
  for (int j = 0; j < n; ++j) {
    r.vertices[j].x = static_cast<std::int32_t>(r.vertices[j].x + dx);
    r.vertices[j].y = static_cast<std::int32_t>(r.vertices[j].y + dy);
    o.vertices[j] = r.vertices[j];
  }
  RebuildPolygonSides(cur);
  ColourPolygonSides(cur, static_cast<std::uint32_t>(settings_.selected_colour));
  BuildPolygonHit(cur, r.vertices.First(static_cast<std::size_t>(n)), n);
  return true;
}

bool CanvasModel::UndoPolygonVertex() {
  Scope scope(*this);
  if (gesture_ != Gesture::kPolygonEntry || asking_url_) return false;
  if (new_last_vertex_ == 0) {
    DiscardPolygonInProgress();
    return true;
  }
  // The side from the last vertex to the pointer goes; the one that ended
  // at the last vertex follows the pointer again.
  const SideLine* band = linPolySide(doc_.line_count);
  const double px = band ? band->x2 : 0, py = band ? band->y2 : 0;
  UnloadSide(doc_.line_count);
  --doc_.line_count;
  --new_last_vertex_;
  if (const SideLine* side = linPolySide(doc_.line_count); side && band) {
    SideLine line = *side;
    line.x2 = px;
    line.y2 = py;
    SetSide(doc_.line_count, line);
  }
  return true;
}

}  // namespace zm
