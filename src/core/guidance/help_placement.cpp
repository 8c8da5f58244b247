/*
 * Places the help window with rectangle arithmetic alone: beside the main frame if it fits, else
 * narrowed, else overlapping, then its top clamped onto the screen.
 */
#include "core/guidance/help_placement.h"

#include <algorithm>

namespace zm {

DesktopRect PlaceHelpWindow(const DesktopRect& screen, const DesktopRect& main_frame, int width, int height) {
  DesktopRect r;
  r.width = std::max(1, std::min(width, screen.width));
  r.height = std::max(1, std::min(height, screen.height));
  const int right_room = screen.right() - (main_frame.right() + kHelpWindowGap);
  const int left_room = (main_frame.x - kHelpWindowGap) - screen.x;
  const bool right_wider = right_room >= left_room;
  if (right_room >= r.width) {
    r.x = main_frame.right() + kHelpWindowGap;
  } else if (left_room >= r.width) {
    r.x = main_frame.x - kHelpWindowGap - r.width;
  } else if (std::max(right_room, left_room) >= kHelpWindowMinWidth) {
    // Example: screen 0-1920, main frame 100-1300, width 800: right room 612, left 92, so the
    // width becomes 612 at x 1308.
    r.width = std::max(right_room, left_room);
    r.x = right_wider ? main_frame.right() + kHelpWindowGap : screen.x;
  } else {
    r.x = right_wider ? screen.right() - r.width : screen.x;
  }
  r.y = std::clamp(main_frame.y, screen.y, screen.bottom() - r.height);
  return r;
}

}  // namespace zm
