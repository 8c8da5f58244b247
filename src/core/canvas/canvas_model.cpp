/*
 * Holds the canvas model's shared machinery: change notification, the read-outs, the pointer, the
 * URL box, tool choice, abandoning a gesture and dispatching pointer events. Changes are gathered
 * in pending_ through Touch and TouchArea. They are delivered once through on_changed by Flush,
 * when the outermost Scope or change batch ends; both share scope_depth_. A press-drag arrives as
 * a series of CanvasPointerMoved calls with only the left button held. The first call starts a
 * gesture in gesture_, later calls continue it, and CanvasButtonReleased ends or commits it.
 * doc_.current_region, tool_value and the anchors are shared with the drawing and polygon code.
 */
#include "core/canvas/canvas_model.h"

#include <algorithm>

#include "core/canvas/canvas_internal.h"

namespace zm {

using canvas_detail::Near;
using canvas_detail::Sane;

// An empty rectangle is neutral. For example, {0,0,10,10} united with {5,5,20,8} gives
// {0,0,20,10}.
void TwipsRect::Unite(const TwipsRect& other) {
  if (other.Empty()) return;
  if (Empty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}

CanvasModel::CanvasModel(Document& doc, Settings& settings, Prompts& prompts)
    : doc_(doc), settings_(settings), prompts_(prompts) {
  // Cursor style 0 selects the custom pointer; any other style selects the cross.
  cursor_value = settings_.cursor_style == 0 ? kPointerCustom : kPointerCross;
}

// ---- notifications ----------------------------------------------------------

void CanvasModel::Touch(unsigned what) { pending_.what |= what; }

void CanvasModel::TouchArea(const TwipsRect& r) {
  pending_.what |= ChangeInfo::kShapes;
  pending_.dirty.Unite(r);
}

// Batches nest with Scope. An End without a matching Begin is ignored, so the depth never goes
// below zero.
void CanvasModel::BeginChangeBatch() { ++scope_depth_; }

void CanvasModel::EndChangeBatch() {
  if (scope_depth_ > 0 && --scope_depth_ == 0) Flush();
}

void CanvasModel::Flush() {
  // gesture_changed fires only when the gesture or the ignore flag differs from what was last
  // reported.
  if (gesture_ != reported_gesture_ || ignore_until_release_ != reported_ignoring_) {
    reported_gesture_ = gesture_;
    reported_ignoring_ = ignore_until_release_;
    if (gesture_changed) gesture_changed();
  }
  if (pending_.what == 0 && !pending_.whole_canvas) return;
  // pending_ is emptied before the handler runs, so changes the handler makes go into a fresh
  // batch.
  ChangeInfo info = std::move(pending_);
  pending_ = ChangeInfo{};
  if (on_changed) on_changed(info);
}

MessageAnswer CanvasModel::Ask(const MessageRequest& req) {
  // Flushing first lets the view show the current state before the modal message.
  Flush();
  return prompts_.Message(req);
}

void CanvasModel::ShowCapacityMessage(const char* text) {
  MessageRequest m;
  m.title = kAppTitle;
  m.text = text;
  m.icon = MessageIcon::Exclamation;
  Ask(m);
}

void CanvasModel::SetToolbarsEnabled(bool on) {
  if (toolbars_enabled_ == on) return;
  toolbars_enabled_ = on;
  Touch(ChangeInfo::kToolbars);
  // The callback runs at once, even inside an open Scope.
  if (toolbars_changed) toolbars_changed();
}

// ---- read-outs, pointer and URL box -------------------------------------------

std::string CanvasModel::ReadoutText(std::int64_t a_twips, std::int64_t b_twips) {
  // Axis 0 converts horizontally and axis 1 vertically. A non-negative value gets a leading space,
  // so values of 12 and -3 pixels read " 12 , -3".
  auto part = [](std::int64_t twips, int axis) {
    std::int64_t px = TwipsToPixels(twips, axis);
    return (px >= 0 ? " " : "") + std::to_string(px);
  };
  return part(a_twips, 0) + " , " + part(b_twips, 1);
}

void CanvasModel::ShowPointReadout(std::int64_t x, std::int64_t y) {
  std::string t = ReadoutText(x, y);
  // Only a changed text marks the read-outs. lbl_posn_, set by ShowSizeReadout, holds the size.
  if (t != lbl_coords_) {
    lbl_coords_ = std::move(t);
    Touch(ChangeInfo::kReadouts);
  }
}

void CanvasModel::ShowSizeReadout(std::int64_t w, std::int64_t h) {
  std::string t = ReadoutText(w, h);
  if (t != lbl_posn_) {
    lbl_posn_ = std::move(t);
    Touch(ChangeInfo::kReadouts);
  }
}

void CanvasModel::ClearPointReadout() {
  if (lbl_coords_.empty()) return;
  lbl_coords_.clear();
  Touch(ChangeInfo::kReadouts);
}

void CanvasModel::ClearSizeReadout() {
  if (lbl_posn_.empty()) return;
  lbl_posn_.clear();
  Touch(ChangeInfo::kReadouts);
}

void CanvasModel::SetPointer(int shape) {
  if (canvas_pointer_ == shape) return;
  canvas_pointer_ = shape;
  Touch(ChangeInfo::kPointer);
}

void CanvasModel::ApplyCanvasPointer() {
  Scope scope(*this);
  SetPointer(tool_value == kToolSelect ? kPointerArrow : cursor_value);
}

void CanvasModel::SetBusy(bool busy) {
  Scope scope(*this);
  if (busy_ == busy) return;
  busy_ = busy;
  Touch(ChangeInfo::kPointer);
}

// The box's change handler: with a current region its text is that region's URL.
void CanvasModel::SetUrlText(const std::string& text) {
  // Equal text returns early and writes nothing. Otherwise a live current region's URL follows the
  // box, and the image is marked dirty.
  if (text == url_box_.text) return;
  url_box_.text = text;
  Touch(ChangeInfo::kUrlBox);
  if (doc_.current_region != -1 && Live(doc_.current_region)) {
    doc_.store.region(doc_.current_region).url = text;
    doc_.image_dirty = true;
  }
}

// Callers that deselect must first set current_region to -1, as SelectTool does; otherwise the
// empty text is written into that region's URL.
void CanvasModel::UrlBoxNoSelection() {
  SetUrlText("");
  if (url_box_.enabled || !url_box_.grey || url_box_.file_select_visible) Touch(ChangeInfo::kUrlBox);
  url_box_.enabled = false;
  url_box_.file_select_visible = false;
  url_box_.grey = true;
}

void CanvasModel::UrlBoxSelected(const std::string& text) {
  SetUrlText(text);
  if (!url_box_.enabled || url_box_.grey || !url_box_.file_select_visible) Touch(ChangeInfo::kUrlBox);
  url_box_.enabled = true;
  url_box_.file_select_visible = true;
  url_box_.grey = false;
}

void CanvasModel::StoreRegionUrl(const std::string& text) {
  Scope scope(*this);
  SetUrlText(text);
  // Keystrokes on one region make one step, until the selection or the focus changes.
  const int cur = doc_.current_region;
  // The merge key holds the region index, so typing on another region starts a new history step.
  if (Live(cur)) Commit("Change URL", cur, MergeKey{MergeKey::kUrlTyping, cur});
}

void CanvasModel::Commit(const char* label, int touched, MergeKey merge, int touched_before) {
  // Without a history, commits are dropped.
  if (history_) history_->Commit(label, touched, merge, touched_before);
}

void CanvasModel::CloseMerge() {
  if (history_) history_->CloseMerge();
}

// ---- set-up -------------------------------------------------------------------

void CanvasModel::SetCanvasSize(int width_twips, int height_twips) {
  Scope scope(*this);
  // Negative sizes become 0. The whole canvas is marked for redrawing.
  canvas_width_ = std::max(0, width_twips);
  canvas_height_ = std::max(0, height_twips);
  pending_.whole_canvas = true;
}

void CanvasModel::ResetForClearedDocument() {
  Scope scope(*this);
  for (std::size_t i = 0; i < outlines_.size(); ++i) UnloadOutline(static_cast<int>(i));
  outlines_.clear();
  hits_.clear();
  while (!sides_.empty()) UnloadSide(sides_.begin()->first);
  if (tool_value != kToolNone) Touch(ChangeInfo::kTool);
  tool_value = kToolNone;
  if (point_mode()) Touch(ChangeInfo::kPoints);
  gesture_ = Gesture::kIdle;
  ignore_until_release_ = false;
  active_vertex_ = -1;
  point_inserted_ = false;
  resize_handle = -1;
  capacity_refused_ = false;
  new_vertices_ = VertexList{};
  new_last_vertex_ = 0;
  drag_sides_.clear();
  SetToolbarsEnabled(true);
  pending_.whole_canvas = true;
}

// ---- tools ---------------------------------------------------------------------

void CanvasModel::SelectTool(int tool) {
  Scope scope(*this);
  // The choice is refused without an image, for a number outside select..polygon, during a
  // gesture, and while the toolbars are disabled.
  if (!doc_.image_loaded) return;
  if (tool < kToolSelect || tool > kToolPolygon) return;
  // A tool chosen mid-gesture (a key press on a focused tool button while the
  // mouse drags) would strand the gesture: it is ignored until the release.
  if (GestureActive() || !toolbars_enabled_) return;
  LeavePointMode();
  if (tool_value != tool) Touch(ChangeInfo::kTool);
  tool_value = tool;
  // The guide shows only when tips are set to 0. suppress_tool_guide skips it once and is cleared
  // by every accepted choice.
  if (settings_.show_tips == 0 && !suppress_tool_guide && show_tool_guide) {
    Flush();
    show_tool_guide(tool);
  }
  suppress_tool_guide = false;
  CloseMerge();
  // Unhighlight is skipped when the store is empty, even if current_region is set.
  if (doc_.current_region != -1 && doc_.store.count() != 0) Unhighlight();
  doc_.current_region = -1;
  UrlBoxNoSelection();
  ClearSizeReadout();
  ClearPointReadout();
  cursor_value = settings_.cursor_style == 0 ? kPointerCustom : kPointerCross;
  SetPointer(tool_value == kToolSelect ? kPointerArrow : cursor_value);
}

void CanvasModel::ResetTool(int tool) { SelectTool(tool); }

void CanvasModel::AbandonGesture() {
  // While the URL dialog of FinishDrawing or the text questions run, the drawn region is still in
  // use, so nothing is undone.
  if (asking_url_) return;
  Scope scope(*this);
  const int cur = doc_.current_region;
  const bool was_point_mode = point_mode();
  switch (gesture_) {
    case Gesture::kIdle:
      return;
    case Gesture::kPointMode:
      break;
    case Gesture::kPointDrag:
      AbandonPointDrag();
      break;
    case Gesture::kDrawingRectangle:
    case Gesture::kDrawingCircle: {
      // The box being drawn occupies the slot at count(); Shrink drops the slot Grow added.
      const int n = doc_.store.count();
      UnloadOutline(n);
      hits_[n] = HitShape{};
      doc_.store.Shrink();
      break;
    }
    case Gesture::kPolygonEntry:
      DiscardPolygonInProgress();
      break;
    case Gesture::kMoving:
      // Every move step is committed, so the start goes back into the store too.
      if (Live(cur) && outlines_[cur].loaded) {
        const OutlineShape& o = outlines_[cur];
        SetOutlineBox(cur, start_left_, start_top_, o.Width, o.Height);
        CommitGeometry();
      }
      break;
    case Gesture::kResizing:
      // The store still holds the box the resize started from.
      if (Live(cur) && outlines_[cur].loaded) {
        // A resize writes the store only on release, so the store still holds the size the resize
        // started from.
        const RegionRecord& r = doc_.store.region(cur);
        SetOutlineBox(cur, r.left, r.top, r.width, r.height);
      }
      break;
    case Gesture::kPolygonDrag:
    case Gesture::kPointPolygonDrag:
      // The sides go back to where the drag found them; the store and the
      // hit shape change only when a drag ends.
      if (Live(cur) && doc_.store.region(cur).kind == kKindPolygon) {
        const PolygonOutline& o = doc_.store.outline(cur);
        std::size_t e = 0;
        // The polygon's lines, from first_line to last_line, are paired in order with the saved
        // sides. Missing sides are skipped without using up a saved side.
        for (std::int32_t k = o.first_line; k <= o.last_line && e < drag_sides_.size(); ++k) {
          const SideLine* side = linPolySide(k);
          if (!side) continue;
          const SavedSide& d = drag_sides_[e++];
          SideLine back = *side;
          back.x1 = double(d.x1);
          back.y1 = double(d.y1);
          back.x2 = double(d.x2);
          back.y2 = double(d.y2);
          SetSide(k, back);
        }
      }
      break;
  }
  gesture_ = Gesture::kIdle;
  if (was_point_mode) {
    active_vertex_ = -1;
    Touch(ChangeInfo::kPoints);
  }
}

// ---- canvas events ---------------------------------------------------------------

void CanvasModel::CanvasPointerMoved(int buttons, int /*shift*/, double x, double y) {
  // NaN becomes 0, then the position is clamped to the canvas. For example, x = -5 becomes 0, and
  // x = 9000 on a canvas 7200 wide becomes 7200.
  Scope scope(*this);
  x = Sane(x);
  y = Sane(y);
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x > canvas_width_) x = canvas_width_;
  if (y > canvas_height_) y = canvas_height_;

  // After Escape the gesture's button is still down: its movements do nothing.
  if (ignore_until_release_) {
    if (buttons & kButtonLeft) return;
    ignore_until_release_ = false;  // the release went elsewhere
  }

  // Only the left button alone counts as a drag. Left together with another button falls through
  // to the hover code.
  if (buttons == kButtonLeft) {
    switch (tool_value) {
      case kToolSelect: {
        // An ongoing gesture continues first. Otherwise a press on the current region starts a
        // resize on a handle, a move elsewhere on a box, or a polygon drag. A press anywhere else
        // waits for the release and ClickSelect.
        int hit = RegionAtPoint(x, y);
        int cur = doc_.current_region;
        if (gesture_ == Gesture::kMoving) {
          MoveStep(x, y);
        } else if (gesture_ == Gesture::kPolygonDrag || gesture_ == Gesture::kPointPolygonDrag) {
          DragPolygonStep(x, y);
        } else if (gesture_ == Gesture::kResizing) {
          ResizeStep(resize_handle, x, y);
        } else if (gesture_ == Gesture::kPointDrag) {
          PointDragStep(x, y);
        } else if (gesture_ == Gesture::kPointMode) {
          PointModePress(x, y);
        } else if (hit != -1 && hit == cur) {
          int kind = doc_.store.region(cur).kind;
          if (kind == kKindRectangle || kind == kKindCircle) {
            resize_handle = HandleAtPoint(cur, x, y);
            if (resize_handle != -1) {
              dirty_at_gesture_start_ = doc_.image_dirty;
              gesture_ = Gesture::kResizing;
              BeginResize();
              anchor_x = static_cast<std::int32_t>(Near(x));
              anchor_y = static_cast<std::int32_t>(Near(y));
            } else {
              MoveStep(x, y);
            }
          } else if (kind == kKindPolygon) {
            DragPolygonStep(x, y);
          }
        }
        break;
      }
      case kToolRectangle:
        if (doc_.current_region != -1) Unhighlight();
        RectangleStep(false, x, y);
        break;
      case kToolCircle:
        if (doc_.current_region != -1) Unhighlight();
        CircleStep(false, x, y);
        break;
      default:
        break;
    }
    return;
  }

  // Hovering (no button, or any other combination).
  capacity_refused_ = false;
  switch (tool_value) {
    case kToolSelect: {
      int hit = RegionAtPoint(x, y);
      int cur = doc_.current_region;
      if (hit != -1 && hit == cur) {
        int kind = doc_.store.region(cur).kind;
        if (kind == kKindRectangle || kind == kKindCircle) {
          resize_handle = HandleAtPoint(cur, x, y);
          // The handle order follows ResizeRectangle: 0 top, 1 bottom, 2 left, 3 right, 4
          // top-left, 5 top-right, 6 bottom-left, 7 bottom-right.
          static constexpr int kByHandle[] = {kPointerSizeNs,   kPointerSizeNs,   kPointerSizeWe,   kPointerSizeWe,
                                              kPointerSizeNwSe, kPointerSizeNeSw, kPointerSizeNeSw, kPointerSizeNwSe};
          SetPointer(resize_handle == -1 ? kPointerMove : kByHandle[resize_handle]);
        } else {
          SetPointer(kPointerMove);
        }
      } else if (hit != -1) {
        SetPointer(kPointerArrow);
        // The disabled box previews a hovered region's URL only while nothing is selected.
        if (cur == -1) SetUrlText(doc_.store.region(hit).url);  // hover preview in the disabled box
      } else {
        SetPointer(kPointerArrow);
        if (!url_box_.enabled && doc_.image_loaded) SetUrlText("");
      }
      if (gesture_ == Gesture::kPointMode) PointModeHover(x, y);
      break;
    }
    case kToolPolygon:
      ShowPointReadout(Near(x), Near(y));
      if (gesture_ == Gesture::kPolygonEntry) {
        // During polygon entry, the side numbered doc_.line_count is the rubber band that follows
        // the pointer.
        auto it = sides_.find(doc_.line_count);
        if (it != sides_.end()) {
          SideLine line = it->second;
          line.x2 = x;
          line.y2 = y;
          SetSide(doc_.line_count, line);
        }
      }
      break;
    case kToolRectangle:
    case kToolCircle:
      if (doc_.image_loaded) ShowPointReadout(Near(x), Near(y));
      break;
    case kToolNone:
      if (doc_.image_loaded) ShowPointReadout(Near(x), Near(y));
      break;
    default:
      break;
  }
}

void CanvasModel::CanvasButtonReleased(int button, int /*shift*/, double x, double y) {
  Scope scope(*this);
  // Unlike moves, released positions are not clamped to the canvas.
  x = Sane(x);
  y = Sane(y);
  if (button == kButtonLeft && ignore_until_release_) {
    ignore_until_release_ = false;  // the end of the gesture Escape ended
    return;
  }
  if (button == kButtonLeft) left_pressed_ = false;
  if (button == kButtonLeft) {
    capacity_refused_ = false;
    switch (tool_value) {
      case kToolSelect:
        // A polygon drag returns to idle or to point mode, whichever it started from, before the
        // step is recorded.
        if (gesture_ == Gesture::kPolygonDrag) {
          FinishPolygonDrag();
          gesture_ = Gesture::kIdle;
          Commit("Move Region", doc_.current_region);
        } else if (gesture_ == Gesture::kPointPolygonDrag) {
          FinishPolygonDrag();
          gesture_ = Gesture::kPointMode;
          Commit("Move Region", doc_.current_region);
        } else if (gesture_ == Gesture::kPointDrag) {
          FinishPointDrag();
        } else if (gesture_ == Gesture::kMoving || gesture_ == Gesture::kResizing) {
          const bool moved = gesture_ == Gesture::kMoving;
          // The final geometry is written to the store before the history step records it.
          CommitGeometry();
          gesture_ = Gesture::kIdle;
          Commit(moved ? "Move Region" : "Resize Region", doc_.current_region);
        } else if (gesture_ == Gesture::kPointMode) {
          PointModeClick(x, y);
        } else {
          ClickSelect(x, y);
        }
        break;
      case kToolRectangle:
        if (gesture_ == Gesture::kDrawingRectangle) RectangleStep(true, x, y);
        break;
      case kToolCircle:
        if (gesture_ == Gesture::kDrawingCircle) CircleStep(true, x, y);
        break;
      case kToolPolygon:
        // A left release adds a vertex with false; a right release passes true.
        AddPolygonVertex(x, y, false);
        break;
      default:
        break;
    }
  } else if (button == kButtonRight) {
    switch (tool_value) {
      case kToolSelect:
        // A right click in the middle of a move or resize would change the
        // region the drag applies to; it is ignored until the drag ends.
        if (!GestureActive()) RightClickInfo(x, y);
        break;
      case kToolPolygon:
        AddPolygonVertex(x, y, true);
        break;
      default:
        break;
    }
  }
}

}  // namespace zm
