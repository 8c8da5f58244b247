// Rectangles and circles: drawing, moving, resizing and committing geometry.
#include <algorithm>

#include "core/canvas/canvas_internal.h"
#include "core/links/add_url_model.h"
#include "core/links/region_text_model.h"

namespace zm {

using canvas_detail::Near;

namespace {
// A circle may reach past the picture up to the .zon file's 16-bit twips, so
// a drawing on a picture the .zon holds always fits it; on a larger picture
// it reaches the picture's far edge.
constexpr std::int64_t kClassicBoxMax = 32767;
}

bool CanvasModel::StartDrawing(int kind, double x, double y) {
  if (doc_.store.count() >= kMaxRegions) {
    // Once per gesture, not at every movement while the button is held.
    if (!capacity_refused_) {
      capacity_refused_ = true;
      ShowCapacityMessage(kRegionsFullText);
    }
    return false;
  }
  anchor_x = static_cast<std::int32_t>(Near(x));
  anchor_y = static_cast<std::int32_t>(Near(y));
  doc_.store.Grow();
  int n = doc_.store.count();
  hits_[n] = HitShape{};
  OutlineShape s;
  s.kind = kind;
  s.Left = anchor_x;
  s.Top = anchor_y;
  s.visible = false;
  s.colour = static_cast<std::uint32_t>(settings_.standard_colour);
  SetOutline(n, s);
  gesture_ = kind == kKindRectangle ? Gesture::kDrawingRectangle : Gesture::kDrawingCircle;
  return true;
}

void CanvasModel::FinishDrawing(int kind) {
  int n = doc_.store.count();
  {
    // A box with no width or no height (a click with a pixel of jitter) could
    // never be seen, picked or deleted: it goes as a plain click does.
    const OutlineShape& s = outlines_[n];
    const std::int64_t l = Near(s.Left), t = Near(s.Top);
    if (Near(s.Width) <= 0 || Near(s.Height) <= 0 || Near(s.Left + s.Width) <= l || Near(s.Top + s.Height) <= t) {
      UnloadOutline(n);
      hits_[n] = HitShape{};
      doc_.store.Shrink();
      gesture_ = Gesture::kIdle;
      return;
    }
  }
  AddUrlModel dialog(doc_, prompts_);
  Flush();
  asking_url_ = true;
  prompts_.RunDialog(dialog);
  asking_url_ = false;
  if (dialog.outcome() != AddUrlModel::Outcome::Ok) doc_.cancel_flag = true;
  if (!doc_.cancel_flag) {
    const OutlineShape& s = outlines_[n];
    RegionRecord& r = doc_.store.region(n);
    r.kind = static_cast<std::int16_t>(kind);
    r.left = RoundToTwips32(s.Left);
    r.top = RoundToTwips32(s.Top);
    r.width = RoundToTwips32(s.Width);
    r.height = RoundToTwips32(s.Height);
    r.url = doc_.region_URL;
    r.target = doc_.region_target;
    r.last_vertex = 0;
    BuildBoxHit(n, kind, Near(s.Left), Near(s.Top), Near(s.Left + s.Width), Near(s.Top + s.Height));
    if (settings_.ask_region_text) {
      // The region is stored; its texts are asked for as part of the drawing.
      asking_url_ = true;
      EditRegionText(doc_, prompts_, n);
      asking_url_ = false;
    }
  } else {
    UnloadOutline(n);
    doc_.store.Shrink();
  }
  gesture_ = Gesture::kIdle;  // only now: the URL question belongs to the drawing
  doc_.not_compiled = true;
  if (!doc_.cancel_flag) Commit(kind == kKindCircle ? "Draw Circle" : "Draw Rectangle", n, {}, kNoRegion);
}

void CanvasModel::RectangleStep(bool finish, double x, double y) {
  if (finish) {
    FinishDrawing(kKindRectangle);
    return;
  }
  if (gesture_ != Gesture::kDrawingRectangle) {
    StartDrawing(kKindRectangle, x, y);
    return;
  }
  int n = doc_.store.count();
  ShowPointReadout(Near(x), Near(y));
  std::int64_t w = Near(x - anchor_x), h = Near(y - anchor_y);
  OutlineShape s = outlines_[n];
  if (w < 0) {
    s.Left = x;
    s.Width = anchor_x - x;
  } else {
    s.Width = double(w);
    s.Left = anchor_x;
  }
  if (h < 0) {
    s.Top = y;
    s.Height = anchor_y - y;
  } else {
    s.Height = double(h);
    s.Top = anchor_y;
  }
  s.visible = true;
  SetOutline(n, s);
  ShowSizeReadout(Near(s.Width), Near(s.Height));
}

void CanvasModel::CircleStep(bool finish, double x, double y) {
  if (finish) {
    FinishDrawing(kKindCircle);
    return;
  }
  if (gesture_ != Gesture::kDrawingCircle) {
    StartDrawing(kKindCircle, x, y);
    return;
  }
  int n = doc_.store.count();
  ShowPointReadout(Near(x), Near(y));
  std::int64_t dx = Near(x - anchor_x), dy = Near(y - anchor_y);
  // The box is the square of half-side |m| around the centre, m being the
  // signed larger offset, whichever way the pointer goes: up and to the left
  // too, so the stored circle is the one drawn (never a flat ellipse box).
  std::int64_t m = std::max(dx, dy);
  std::int64_t half = m < 0 ? -m : m;
  // The box stops growing at the largest one within that reach.
  const std::int64_t box_max = std::max<std::int64_t>({kClassicBoxMax, canvas_width_, canvas_height_});
  auto limit = [box_max](std::int64_t anchor) {
    return std::max<std::int64_t>(0, std::min(box_max / 2, box_max - anchor));
  };
  half = std::min({half, limit(anchor_x), limit(anchor_y)});
  OutlineShape s = outlines_[n];
  s.Width = double(2 * half);
  s.Left = double(anchor_x - half);
  s.Height = double(2 * half);
  s.Top = double(anchor_y - half);
  s.visible = true;
  SetOutline(n, s);
  ShowSizeReadout(Near(s.Width), Near(s.Height));
}

void CanvasModel::MoveStep(double x, double y) {
  int cur = doc_.current_region;
  if (gesture_ != Gesture::kMoving) {
    if (cur != -1 && RegionAtPoint(x, y) == cur) {
      dirty_at_gesture_start_ = doc_.image_dirty;
      gesture_ = Gesture::kMoving;
      anchor_x = static_cast<std::int32_t>(Near(x));
      anchor_y = static_cast<std::int32_t>(Near(y));
      start_left_ = doc_.store.region(cur).left;
      start_top_ = doc_.store.region(cur).top;
    }
  } else if (Live(cur) && outlines_[cur].loaded) {
    drag_dx_ = Near(x - anchor_x);
    drag_dy_ = Near(y - anchor_y);
    MoveBoxTo(cur, start_left_ + drag_dx_, start_top_ + drag_dy_);
  }
  doc_.image_dirty = true;
}

// The clamps of a move: a rectangle stays inside the image, a circle's
// centre does.
void CanvasModel::MoveBoxTo(int cur, std::int64_t L, std::int64_t T) {
  const OutlineShape& s = outlines_[cur];
  if (s.kind == kKindRectangle) {
    std::int64_t R = Near(L + s.Width), B = Near(T + s.Height);
    if (L < 0) L = 0;
    if (T < 0) T = 0;
    if (B > canvas_height_) T = Near(canvas_height_ - s.Height);
    if (R > canvas_width_) L = Near(canvas_width_ - s.Width);
    SetOutlineBox(cur, double(L), double(T), s.Width, s.Height);
    CommitGeometry();
  } else if (s.kind == kKindCircle) {
    std::int64_t cx = Near(L + s.Width / 2), cy = Near(T + s.Height / 2);
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    if (cy > canvas_height_) cy = canvas_height_;
    if (cx > canvas_width_) cx = canvas_width_;
    SetOutlineBox(cur, cx - s.Width / 2, cy - s.Height / 2, s.Width, s.Height);
    CommitGeometry();
  }
}

void CanvasModel::BeginResize() {
  int cur = doc_.current_region;
  if (!Live(cur)) return;
  const OutlineShape& s = outlines_[cur];
  start_left_ = static_cast<std::int32_t>(Near(s.Left));
  start_top_ = static_cast<std::int32_t>(Near(s.Top));
  start_width_ = static_cast<std::int32_t>(Near(s.Width));
  start_height_ = static_cast<std::int32_t>(Near(s.Height));
}

void CanvasModel::ResizeStep(int handle, double x, double y) {
  int cur = doc_.current_region;
  if (!Live(cur) || !outlines_[cur].loaded) return;
  std::int64_t dx = Near(x - anchor_x), dy = Near(y - anchor_y);
  drag_dx_ = dx;
  drag_dy_ = dy;
  if (outlines_[cur].kind == kKindRectangle)
    ResizeRectangle(handle, dx, dy);
  else if (outlines_[cur].kind == kKindCircle)
    ResizeCircle(handle, dx, dy);
  doc_.image_dirty = true;
}

void CanvasModel::ResizeRectangle(int handle, std::int64_t dx, std::int64_t dy) {
  const int cur = doc_.current_region;
  OutlineShape s = outlines_[cur];
  const std::int64_t L0 = start_left_, T0 = start_top_, W0 = start_width_, H0 = start_height_;
  const std::int64_t MIN = kResizeMinimum;
  // A top or left edge dragged past the image stops at its edge, and the
  // opposite edge stays where it was (the box grows by what the edge gained).
  if (handle == 0 || handle == 4 || handle == 5) dy = std::max(dy, -T0);
  if (handle == 2 || handle == 4 || handle == 6) dx = std::max(dx, -L0);
  auto at_least = [MIN](std::int64_t v) { return double(v < MIN ? MIN : v); };
  // A moving top (left) edge: below the minimum only the size is held.
  auto corner_top = [&](std::int64_t H, std::int64_t T) {
    if (H < MIN) {
      s.Height = double(MIN);
    } else {
      s.Height = double(H);
      s.Top = double(T);
    }
  };
  auto corner_left = [&](std::int64_t W, std::int64_t L) {
    if (W < MIN) {
      s.Width = double(MIN);
    } else {
      s.Width = double(W);
      s.Left = double(L);
    }
  };
  switch (handle) {
    case 0:
      corner_top(H0 - dy, T0 + dy);
      break;
    case 1:
      s.Height = at_least(H0 + dy);
      break;
    case 2:
      corner_left(W0 - dx, L0 + dx);
      break;
    case 3:
      s.Width = at_least(W0 + dx);
      break;
    case 4:
      corner_top(H0 - dy, T0 + dy);
      corner_left(W0 - dx, L0 + dx);
      break;
    case 5:
      corner_top(H0 - dy, T0 + dy);
      s.Width = at_least(W0 + dx);
      break;
    case 6:
      s.Height = at_least(H0 + dy);
      corner_left(W0 - dx, L0 + dx);
      break;
    case 7:
      s.Height = at_least(H0 + dy);
      s.Width = at_least(W0 + dx);
      break;
    default:
      return;
  }
  SetOutlineBox(cur, s.Left, s.Top, s.Width, s.Height);
  ShowSizeReadout(Near(s.Width), Near(s.Height));
  ShowPointReadout(Near(s.Left), Near(s.Top));
}

void CanvasModel::ResizeCircle(int handle, std::int64_t dx, std::int64_t dy) {
  const int cur = doc_.current_region;
  const std::int64_t L0 = start_left_, T0 = start_top_, W0 = start_width_, H0 = start_height_;
  if (handle >= 0 && handle <= 3) {
    std::int64_t d = handle <= 1 ? dy : dx;
    std::int64_t sign = (handle == 0 || handle == 2) ? -1 : 1;
    std::int64_t H = H0 + sign * 2 * d, W = W0 + sign * 2 * d;
    std::int64_t T = T0 - sign * d, L = L0 - sign * d;
    if (T > 0 && T + H < canvas_height_ && L > 0 && L + W < canvas_width_) {
      if (H < kResizeMinimum) {
        std::int64_t S = handle <= 1 ? H0 : W0;
        H = W = kResizeMinimum;
        T = Near(T0 + (S - kResizeMinimum) / 2.0);
        L = Near(L0 + (S - kResizeMinimum) / 2.0);
      }
      SetOutlineBox(cur, double(L), double(T), double(W), double(H));
    }
  }
  const OutlineShape& s = outlines_[cur];
  ShowSizeReadout(Near(s.Width), Near(s.Height));
}

void CanvasModel::CommitGeometry() {
  int cur = doc_.current_region;
  if (!Live(cur) || !outlines_[cur].loaded) return;
  const OutlineShape& s = outlines_[cur];
  if (s.kind != kKindRectangle && s.kind != kKindCircle) return;
  std::int64_t l = Near(s.Left), t = Near(s.Top), w = Near(s.Width), h = Near(s.Height);
  std::int64_t r = Near(l + s.Width), b = Near(t + s.Height);
  RegionRecord& rec = doc_.store.region(cur);
  rec.left = RoundToTwips32(double(l));
  rec.top = RoundToTwips32(double(t));
  rec.width = RoundToTwips32(double(w));
  rec.height = RoundToTwips32(double(h));
  ShowPointReadout(l, t);
  BuildBoxHit(cur, s.kind, l, t, r, b);
}

}  // namespace zm
