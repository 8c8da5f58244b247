// Where the help window opens: beside the main window, so the user can read
// a page and work at the same time.
#pragma once

namespace zm {

// A rectangle on the desktop, in pixels; right() and bottom() are exclusive.
struct DesktopRect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool operator==(const DesktopRect&) const = default;
};

inline constexpr int kHelpWindowGap = 8;         // between the two windows
inline constexpr int kHelpWindowMinWidth = 320;  // narrower than this, overlap instead

// The help window's frame for a preferred `width` x `height`, next to
// `main_frame` on the `screen` (its available area): on the right where it
// fits, else on the left; else narrowed to the wider side's room down to
// kHelpWindowMinWidth; else against the screen edge on the wider side,
// overlapping the main window as little as the screen allows. Its top
// follows the main window's, kept on the screen.
DesktopRect PlaceHelpWindow(const DesktopRect& screen, const DesktopRect& main_frame, int width, int height);

}  // namespace zm
