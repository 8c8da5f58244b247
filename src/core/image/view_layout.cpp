#include "core/image/view_layout.h"

#include "core/frame/units.h"

namespace zm {
namespace {

// Margin taken off the frame when centring and for a lone bar.
constexpr int kMargin = 40;
// Added to every scroll range.
constexpr int kRangeExtra = 55;
// The both-bars lengths (6935 and 3815 in the 7215 x 4095 frame).
constexpr int kBothBarsHorzShort = 7215 - 6935;
constexpr int kBothBarsVertShort = 4095 - 3815;

void SetSteps(ScrollBarLayout& bar) {
  bar.large_step = static_cast<int>(DivideHalfEven(bar.maximum, 5));
  bar.small_step = static_cast<int>(DivideHalfEven(bar.maximum, 10));
}

}  // namespace

ViewLayout ComputeViewLayout(int frame_width, int frame_height, int canvas_width, int canvas_height) {
  ViewLayout v;
  // Strictly less: an image exactly as wide as the frame scrolls.
  const bool need_h = !(canvas_width < frame_width);
  const bool need_v = !(canvas_height < frame_height);
  if (!need_h) v.canvas_left = static_cast<int>(DivideHalfEven(frame_width - kMargin - canvas_width, 2));
  if (!need_v) v.canvas_top = static_cast<int>(DivideHalfEven(frame_height - kMargin - canvas_height, 2));
  v.corner_shown = need_h && need_v;
  if (need_h) {
    v.canvas_left = 0;
    v.horz.shown = true;
    if (need_v) {
      v.horz.length = frame_width - kBothBarsHorzShort;
      v.horz.maximum = canvas_width - frame_width + kScrollVertWidth + kRangeExtra;
    } else {
      v.horz.length = frame_width - kMargin;
      v.horz.maximum = canvas_width - frame_width + kRangeExtra;
    }
    SetSteps(v.horz);
  }
  if (need_v) {
    v.canvas_top = 0;
    v.vert.shown = true;
    if (need_h) {
      v.vert.length = frame_height - kBothBarsVertShort;
      v.vert.maximum = canvas_height - frame_height + kScrollHorzHeight + kRangeExtra;
    } else {
      v.vert.length = frame_height - kMargin;
      v.vert.maximum = canvas_height - frame_height + kRangeExtra;
    }
    SetSteps(v.vert);
  }
  return v;
}

}  // namespace zm
